// The diagram package's one state record and the internal routines its
// files share.
//
// Coordinate systems: plot coordinates are data values along the axes;
// page coordinates are the kernel's user coordinates in which the diagram
// is drawn, the plot area being a rectangle of the page.  A direction d is
// 1 for x, 2 for y, 3 for z; arrays below are indexed by d - 1.
//
// Invariants:
//   * the routine stack holds depth (0..5) routine numbers, the innermost
//     last; every diagram routine pushes on entry (KRXDGE) and pops on exit
//     (KRXDGX), also on its error paths;
//   * while mapsValid is set, scale and offset of directions 1 and 2 (the
//     plot-to-page matrix elements (1,1), (2,2), (1,4), (2,4)) and the tick
//     fields VT, NT, SP, OF agree with the axis and page definitions;
//   * curDir is 0 (no current axis) or 1..3; curSide is 0 (an axis through
//     the current point), 1 (bottom or left) or 2 (top or right).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "krux/krxcom.h"

namespace krux {

inline constexpr float kDgUndefined = 1.0e30f;
inline constexpr int kDgStackDepth = 5;

// The current axis: copies of its definition and scale results.
struct DgAxisRecord {
  float as = 0.0f, ae = 0.0f, ts = 0.0f, vt = 0.0f;
  int nt = 0;
  float sp = 0.0f, of = 0.0f, length = 0.0f;
};

// Pie options, set by keyword; the defaults are those of KRXGPD.
struct DgPieOptions {
  int ins = 1;                       // 0 outside, 1 inside when it fits, 2 inside or none
  int rot = 0;
  float explode = 0.0f;
  float boxGap = 0.5f;               // character heights
  int arrow = 1;                     // 0 none, 1 filled head, 2 open head
  int angMode = 1;
  float startAngle = 0.0f;           // radians
  int jus = 0;
  float jusDist = 0.0f;
  int dat = 0;
  std::array<char, 20> datText{};
  int datLen = 1;
  int per = 1;
  std::array<char, 20> perText{};
  int perLen = 1;
  std::array<char, 20> pre{};
  int preLen = 1;
  int textColour = -1, boxColour = 0, frameColour = -1;
  int textBox = 1, frameBox = 1, sum = 0, outline = -1;
  float inside = 1.0f, outside = 1.0f;   // PIEDI1, PIEDI2 in character heights
  int arrowColour = -1, segBlank = 1;
  std::array<int, 3> dataFormat{};       // kind 0: automatic
  std::array<int, 3> percentFormat = {2, 3, 1};
  int justify = 2;
  int arrLenMode = 0;
  float arrLen1 = 0.0f, arrLen2 = 0.0f;
  int boxWidthMode = 0;
  float boxWidth = 0.0f;
  float arrowSize = 0.3f;
  int boxPos = 0;
};

inline constexpr int kPieSegments = 30;

struct KrxDiagram {
  // 0 neither package has set its defaults, 2 the 2-D package has.
  int initState = 0;
  bool initialised = false;          // KRXGIN has run in this program run
  std::array<int, 4> dirTable = {3, 1, 2, 3};
  std::array<float, 3> plo = {0.15f, 0.15f, 0.15f};
  std::array<float, 3> phi = {0.85f, 0.85f, 0.85f};
  std::array<float, 3> as{}, ae{}, ts{};
  std::array<int, 3> kind{};
  Matrix map = kIdentity;            // plot to page
  bool mapsValid = false;
  std::array<bool, 3> valuesChanged{};
  std::array<bool, 3> pageChanged = {true, true, true};
  std::array<bool, 3> defined{};
  std::array<float, 3> vt{}, sp{}, of{};
  std::array<int, 3> nt{};
  float undefined = kDgUndefined;
  float epsilon = 1.0e-6f;
  std::array<int, kDgStackDepth> stack{};
  int depth = 0;
  std::int32_t savedCalls = 0;

  // Axes.
  int curDir = 0;
  int curSide = 0;
  float sideFactor = 1.0f;
  float offset = 0.0f;               // annotation offset
  std::array<std::array<float, 3>, 2> savedOffset{};
  std::array<std::array<bool, 3>, 2> drawn{};
  std::array<int, 3> annMode{};
  Matrix axisMatrix = kIdentity;
  DgAxisRecord axis;
  int flag3d = 1;
  int axisPen = 1;

  // Curves.
  std::array<int, 3> dataAxis = {1, 2, 3};
  std::array<float, 3> lastValue{};
  std::array<float, 2> penPoint{};
  int framePen = 1;
  float hatchSpacingMm = 2.0f;
  float fineSpacingMm = 0.3f;
  // Hatch repetition: N1 lines over R1 * spacing, N2 over R2 * spacing.
  int hatchN1 = 1;
  float hatchR1 = 0.0f;
  int hatchN2 = 0;
  float hatchR2 = 0.0f;

  // Pies.
  std::array<float, 2> pieCentre = {0.5f, 0.5f};
  float pieRadius = 0.35f;
  int pieOptionsState = 0;
  DgPieOptions pie;
  int pieCount = 0;                  // 0: no pie defined
  float pieScale = 0.0f;             // sum of the absolute values / 2 pi
  std::array<float, kPieSegments + 1> pieAngles{};
  std::array<float, kPieSegments> piePercent{};
  std::array<int, 3> pieDataFormat{};

  // Three-dimensional package.
  int d3State = 0;                   // 1: the 3-D defaults are set
  int viewType = 0;
  std::array<float, 3> eye{};
  std::array<float, 3> viewScale = {1.0f, 1.0f, 1.0f};
  std::array<bool, 3> viewScaleSet{};
  float fit = 1.0f;
  Matrix view = kIdentity;
  std::array<float, 4> eyePoint{};
  bool viewValid = false;
  bool axonometric = true;
  bool hidden = true;
  int visibleSide = 0;
  std::array<bool, 2> curtain{};
  int shepardRx = 2, shepardRy = 2;
  float shepardPower = 2.0f;
  int surfacePen = 1;
  // The current surface of PLOMA3.
  int c1 = 1, c2 = 1, r1 = 1, r2 = 1;
  float x1 = 0.0f, x2 = 1.0f, y1 = 0.0f, y2 = 1.0f;
  float dx = 1.0f, dy = 1.0f;
  float zlo = 0.0f, zhi = 1.0f, tolerance = 0.0f, base = 0.0f;
  std::array<float, 3> prevPoint{};
  int prevCode = 1;
};
inline KrxDiagram krxdia;

// Forget the package state (tests only).
void KrxDiagramResetForTest();

// Frame.
void KRXGIN();
// The 3-D view transformation, its fit and eye point.
void KRXVUC();
// Entry bookkeeping of the three-dimensional routines.
void KRXD3E(int routine);
void KRXDGE(int routine);
void KRXDGX();
void KRXDGA(int argument);
// Leaves the diagram routine in hand on every path (KRXDGX at scope end).
struct DgExit {
  DgExit() = default;
  DgExit(const DgExit&) = delete;
  DgExit& operator=(const DgExit&) = delete;
  ~DgExit() { KRXDGX(); }
};
// Reports an error of the diagram routine in hand: its routine number,
// argument and user-call number, whatever kernel routines it called before.
int DgError(int code, int value, int argument);
void KRXDSC();
// The scale update when the maps are not valid.
void DgMapsCurrent();
// Keeps the annotation offset of the current edge axis for its side, before
// the current axis changes.
void DgSaveEdgeOffset();
int KRXKEY(std::string_view table, int count, std::string_view text, int entryLength);
void KRXGPL(std::span<const float> x, std::span<const float> y, int n, bool closed, int pen);
float DgScale(int d);
float DgOffset(int d);
// The page length along x and y that makes one millimetre on the current
// device (MMLENG "PAG" without its bookkeeping).
void DgPageMm(float& fx, float& fy);

// The code arrays of surfaces and contours: two bits per node, node k (from
// 0) in bits 2k and 2k + 1 counted from bit 0 of the first word.
inline int DgNodeBits(std::span<const std::int32_t> iw, int k) {
  return static_cast<int>((static_cast<std::uint32_t>(iw[static_cast<std::size_t>(k / 16)]) >> (2 * (k % 16))) & 3u);
}
inline void DgSetNodeBits(std::span<std::int32_t> iw, int k, int bits) {
  auto& word = iw[static_cast<std::size_t>(k / 16)];
  const int shift = 2 * (k % 16);
  const auto u = static_cast<std::uint32_t>(word);
  word = static_cast<std::int32_t>((u & ~(3u << shift)) | (static_cast<std::uint32_t>(bits & 3) << shift));
}

// Area routines: the ten-argument contract of hatching and filling.
struct DgArea {
  std::span<const float> x, y;       // read only
  int n = 0;
  std::span<const int> ringStarts;   // first vertices (1-based) of further rings
  int rings = 0;
  float cx = 0.0f, cy = 0.0f;
  float spacing = 0.0f;              // page units
  float angle = 0.0f;                // radians
  int param = 0;
};
using DgAreaFn = int (*)(DgArea& area);
int KRXGHA(DgArea& area);
int KRXGFL(DgArea& area);

// Curves and markers.
float KRXGVL(int axis, std::span<const float> values, int i);
void KRXGMV(float x, float y, int pen);
void KRXGCE();
void KRXGMK(int marker, float x, float y, float& size);
void KRXGTX(float x, float y, std::string_view text);

// A legend entry at the current point, drawn with the text unturned and
// unjustified: its place, the character width H that sizes its symbol, the
// character height S that steps to the next entry, and the text direction
// and justification that DgLegendEnd gives back.
struct DgLegend {
  float x0 = 0.0f, y0 = 0.0f;
  float h = 0.0f, s = 0.0f;
  float angle = 0.0f, jh = 0.0f, jv = 0.0f;
};
DgLegend DgLegendBegin();
// Writes the entry's TEXT at (X, y0), moves the pen to the next entry's
// place and restores the text direction and justification.
void DgLegendEnd(const DgLegend& e, float x, std::string_view text);

// Pie options: every option to its default (and, before the first pie
// call, no pie).
void KRXGPD();

// Number formats and labels.
int KRXFMF(float x, char letter, int decimals, std::span<char> field);
int KRXFMI(std::int32_t n, int radix, std::span<char> field);
// Formats one label into the buffer; returns the first written position
// (or -1) and the text width in WIDTH.
int KRXLBF(float value, int kind, int widthArg, int decimals, std::span<char> buffer, float& width);

}  // namespace krux
