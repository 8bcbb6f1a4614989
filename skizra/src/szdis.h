// SZDIS, the drawing library's one shared state area: the library state,
// the display table, the colour table, the device list and the plot-file
// state.  The model display code reads SELKND, SELIDX, ACTVPT, CURWIN,
// CHRWID, CHRHGT, LABALN, the node-label alignment switch, NODFAC, ELMFAC,
// the label slots, the hidden-line switch and the object colours directly;
// everything else is written only by the library's routines.
//
// Invariants:
//   * displays are numbered per kind from 1 in creation order; 1..nxtidx-1
//     exist, none is deleted; GRAPH display `residx` is "SKIZRA RESERVED";
//   * selknd/selidx name an existing display, or are 0 and 0;
//   * drwknd is -1 outside a drawing, 0 inside one with no display being
//     drawn, and the kind of the selected display while it is being drawn;
//   * colour entry k (from 1) is kernel colour index k - 1; entries 1 and 2
//     are the device's own background and foreground;
//   * the device list holds 1..10 codes, the current device among them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace skizra {

// Display kinds, as the routines number them.
enum class DisKind : int { Graph = 1, TwoD = 2, ThreeD = 3 };

inline constexpr int kDisplaySlots = 6;                       // storage per kind
inline constexpr std::array<int, 3> kDisplayCapacity = {6, 4, 4};  // GRAPH, 2D, 3D
inline constexpr int kColourEntries = 256;
inline constexpr int kDeviceListLen = 10;
inline constexpr int kEdges = 10;
inline constexpr int kLabelSlots = 31;
inline constexpr int kStartDevice = 21;  // the placeholder device of the start

// Colour value of an object: -1 DEFAULT, otherwise a kernel colour index.
inline constexpr int kDefaultColour = -1;

inline constexpr int kGraphEntries = 50;  // curve entries of a graph

// The options of one axis of a graph.
struct SzAxisOptions {
  int format = 0;  // label format option
  bool fixed = false;
  float low = 0.0F, high = 1.0F, step = 0.1F;
  bool log = false;
  bool titleLocked = false;  // the title comes from the settings
  strlib::FText<60> title;
};

// The options of a GRAPH display's graph that the display settings set.
struct SzGraphOptions {
  int grid = 0;
  std::array<int, kGraphEntries> lineTypes{}, markerTypes{};  // by entry position
  bool markers = false;
  float markerSize = 2.0F;
  std::array<SzAxisOptions, 3> axes{};  // X, Y, Z
  strlib::FText<60> explode;            // the pie segment to explode, blank none
  bool pieLabels = true, pieValues = true;
  int pieRotate = 0, pieInside = 1;
};

// One display.
struct SzDisplay {
  strlib::FText<40> name;
  std::array<float, 4> vpt{0.0F, 1.0F, 0.0F, 1.0F};
  std::array<float, 6> defwin{}, frmwin{}, tmpwin{};
  std::array<float, 16> trn{};
  std::array<float, 3> cen{};
  float chrfac = 1.0F;
  int font = 0, lintyp = 1, filtyp = 1;
  std::array<int, kEdges> edgtyp{};
  // Object colours: POINT, LINE, POLYGON-SURFACE, TEXT, the ten edges and
  // the three element kinds.
  int point = kDefaultColour, line = kDefaultColour, surface = kDefaultColour, text = kDefaultColour;
  std::array<int, kEdges> edge{};
  int centroid = kDefaultColour, node = kDefaultColour, elementEdge = kDefaultColour;
  // 2D and 3D only.
  std::array<float, 3> eye{0.6F, -1.0F, 0.5F};
  bool eyeNew = true;
  float nodfac = 1.0F, elmfac = 1.0F;
  // GRAPH only.
  SzGraphOptions graph{};
};

// One colour of the colour table: hue in the table's own degrees (blue 0,
// red 120), lightness and saturation in percent.
struct SzColour {
  strlib::FText<20> name;
  float hue = 0.0F, lightness = 0.0F, saturation = 0.0F;
};

// The extents of what is drawn into the display being drawn: the box of
// all points added and the box of those inside the current window in x and
// y, each with its count (-1 before the first "SET" or "RESET").
struct SzExtents {
  bool gathering = true;
  int all = -1, visible = -1;
  std::array<float, 6> allBox{}, visibleBox{}, frame{};
};

// One record of the polygon store: a polygon (kind 1) or a line (kind 2).
// A line keeps its colour in FILL and its line type in STYLE.  EDGES holds
// the edge colours and ETYPES the edge line types (0, 1 or N entries each);
// PICK is present (HASPICK) when the record was stored while picking.
struct SzRecord {
  int kind = 1;
  int style = 0;
  int n = 0;
  int fill = 0;
  std::vector<int> edges, etypes;
  std::vector<float> x, y, z;
  bool hasPick = false;
  int pick = 0;
};

// The polygon store for picking and the hidden display.
//   * 0 <= count <= capacity; keys[i] and refs[i] for i < count are the
//     Z key and the record (index into records) in storing order until the
//     build sorts them;
//   * capacity 0 means the key and reference arrays are not allocated;
//   * the picture buffer, when held, is the retained pick picture's memory,
//     handed to the kernel: it does not move while held.
struct SzStore {
  int count = 0, capacity = 0, initial = 0, growth = 0;
  std::vector<std::int32_t> keys, refs;
  std::vector<SzRecord> records;
  float lowZ = 0.0F, zExtent = 0.0F;
  std::vector<std::int32_t> picture;  // empty: no picture buffer
  float accuracy = 0.0F;              // hidden-display accuracy
  // Shading: the shade split, the light point, the second reference point
  // and the plane tolerances.
  int shades = 0, front = 0, back = 0;
  std::array<float, 3> light{}, second{};
  float distTol = 0.0F, lineTol = 1.0E-5F;
  // Allocations that may still succeed before the next fails; -1 no limit
  // (tests of the memory shortage paths).
  int allocations = -1;
};

struct SzDis {
  bool initialised = false;
  bool kernelStarted = false;  // KRUX once per process
  int drwknd = -1;
  int selknd = 0, selidx = 0;
  std::array<int, 3> nxtidx{1, 1, 1};
  int residx = 1;
  std::array<std::array<SzDisplay, kDisplaySlots>, 3> dis{};

  std::array<float, 6> curwin{};
  std::array<float, 4> devvpt{0.0F, 1.0F, 0.0F, 1.0F};
  std::array<float, 4> actvpt{0.0F, 1.0F, 0.0F, 1.0F};
  std::array<float, 2> vptscl{1.0F, 0.97F};
  float chrwid = 0.0F, chrhgt = 0.0F;
  SzExtents extents{};

  int labaln = 0;          // label alignment 0/1
  int nodaln = 1;          // node-label alignment 0/1
  float labelAngle = 0.0F;
  int multiLine = 0;
  std::array<int, kLabelSlots> slotLines{};  // lines in each element label slot
  std::array<std::array<strlib::FText<30>, 2>, kLabelSlots> slotText{};
  int slotElement = -1;  // the labelled element, -1 none
  std::array<float, 2> labelJust{};  // the aligned labels' justification
  // The model labels drawn so far in the display being drawn: their text,
  // and their window boxes (x0, x1, y0, y1) at their own point and where
  // they were drawn; and the labels left out because every place near
  // their point was taken.
  struct PlacedLabel {
    std::string text;
    std::array<float, 4> own{}, drawn{};
  };
  std::vector<PlacedLabel> labelBoxes;
  int labelsLeftOut = 0;
  int pickState = 0, hiddenState = 0;  // -1, 0 off, 1 on
  float mapLength = 0.0F, mapShare = 0.45F;  // ring placement of the solids
  // The beam interpolation of the deformed bodies, handed over by the
  // program (SetBeamInterpolation); none until then.
  void (*beamShape)(float, float, std::string_view, std::span<float>, std::span<float>, std::span<float>) = nullptr;
  void (*beamDeflection)(std::span<const float>, std::span<const float>, std::span<const float>,
                         std::span<const float>, std::span<float>) = nullptr;
  SzStore store{};

  strlib::FText<50> progName, progVersion;
  strlib::FText<60> idTemplate, company;
  std::array<strlib::FText<60>, 8> titles{};

  // Display settings with their start values.
  bool dispColour = true, plotColour = false, drawFrame = false;
  int softChars = 1;  // software characters, handed to the kernel
  int fontMode = 2;
  float fontMm = 2.0F, fontFactor = 1.0F;
  std::array<int, 3> defaultFills{-1, -1, -1};  // histograms, bars, pies

  // Colours.
  bool colourOn = true;  // the drawing in hand is in colour
  int ncol = 0;
  std::array<SzColour, kColourEntries> ctab{};
  int markA = -1, markB = -1;
  int fgIndex = 1, bgIndex = 0;
  // Colour source per display number and primitive (POINT, LINE,
  // POLYGON-SURFACE, POLYGON-EDGE, TEXT): -1 own colour, 5..7 an element kind.
  std::array<std::array<int, 5>, kDisplaySlots> csource{};

  // The values of the View dialogs' fields, one per view action and
  // parameter, last accepted (the defaults until the first use).
  bool viewValuesSet = false;
  std::array<std::array<float, 4>, 17> viewValues{};

  // Options.
  char escape = '@';
  int pageSize = 4;
  std::array<int, 4> wsWindow{50, 120, 30, 100};

  // Devices and plot output.
  std::array<int, kDeviceListLen> devices{kStartDevice};
  std::array<bool, kDeviceListLen> ready{};
  int ndevices = 1;
  int current = kStartDevice;
  bool hardcopy = false;
  int plotUnit = 77;
  strlib::FText<72> plotPrefix, plotName, openPlot;
  int plotHandle = 0;
  int openPlotDevice = 0;
  bool plotToFile = false, plotOnUnit = false;
};
inline SzDis szdis;

// The display record of kind KIND (1..3) and number N (1..6).
inline SzDisplay& Display(int kind, int n) {
  return szdis.dis[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(n - 1)];
}

// The state area as before the library's start (tests).
void SzdisResetForTest();

}  // namespace skizra
