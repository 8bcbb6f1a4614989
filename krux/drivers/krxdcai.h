// The report-format driver (device 91): the kernel's commands drawn through
// the cairo graphics library into a PDF (option 10 = 1; the drawing
// library's code 191), SVG (2, code 291) or PNG (3, code 391) file on a
// descriptor that the drawing library opened (KRXPFO) and closes itself.
//
// The picture is the PostScript driver's: the same options (descriptor,
// colour, paper and its width and height in millimetres), the same plot
// area (the paper less margins of 20 and 25 points), the same unit of
// normalised device coordinates (S dots of 1/300 inch, S the shorter side of
// the plot area), line widths, dash patterns, markers, fonts (the metric
// twins of the PostScript faces), colours (PlotInk; grey levels 30R + 59G +
// 11B without colour), fills and pixel rows.  The page is the paper upright:
// a landscape paper gives a landscape page, not a turned one.
//
// Texts are the library's glyphs in a PDF or PNG file; an SVG file gets
// them as text elements of their face, size and colour (searchable and
// selectable in a reader), in their place among the drawing: the drawing
// between two texts is a run of its own.
//
// A PDF file gets every page with a drawing on it.  An SVG or PNG file has
// one page, so it keeps every picture drawn into it one below the other,
// the first at the top, each the paper's size, written when the file is
// ended (clear with mode 255).  A PNG's pictures are drawn onto recording
// surfaces and painted at kCairoPngDpi on white; a PNG higher than the
// library's largest image goes on in further columns to the right.  An
// SVG's runs are each drawn into a document of the library's own, whose
// body goes into the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace krux {

int KRXDCAI(int& code);

inline constexpr int kCairoPdf = 1;
inline constexpr int kCairoSvg = 2;
inline constexpr int kCairoPng = 3;
inline constexpr double kCairoPngDpi = 100.0;
inline constexpr int kCairoImageMax = 32767;  // pixels on a side

struct CairoPattern {
  int nx = 0;
  int ny = 0;
  std::vector<int> values;
  bool receiving = false;
};

// One piece of a page: a PNG's run of drawing on a recording surface, or
// an SVG's run of drawing or text element as it goes into the file.
struct CairoItem {
  cairo_surface_t* run = nullptr;
  std::string text;
};

struct CairoState {
  int fd = 1;
  int format = kCairoPdf;
  bool colour = false;
  double pageW = 0, pageH = 0;        // points
  double marginX = 0, marginY = 0;    // points
  int wp = 0, hp = 0, s = 0;          // plot area in points, S in dots
  float pixel = 2.0f;
  // Geometry of the normalised device coordinates.
  std::array<float, 4> vp = {1.0f, 0.5f, 1.0f, 0.5f};
  std::array<float, 4> win = {1.0f, 0.5f, 1.0f, 0.5f};
  float ax = 0, bx = 0, ay = 0, by = 0;
  bool mapValid = false;
  // The PDF file's surface; or, for an SVG or PNG file, the run of drawing
  // being recorded, the runs and texts of the page so far, and the pages
  // with a drawing.
  cairo_surface_t* target = nullptr;
  cairo_surface_t* page = nullptr;
  std::vector<CairoItem> items;
  std::string run;                    // the SVG run's document so far
  int runs = 0;
  std::vector<std::vector<CairoItem>> pictures;
  cairo_t* cr = nullptr;
  int pages = 0;
  bool drawn = false;                 // something is on the page
  // Pen and path.
  double penX = 0, penY = 0;
  double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  bool pathOpen = false;              // a polyline is being collected
  int pathPoints = 0;
  bool afterText = false;             // the pen stands after unjustified text
  double nextX = 0, nextY = 0;        // where that text ended
  float lastAngle = 0;
  // Attributes.
  int colourIndex = 1;
  int style = 1;
  float width = 1.5f;
  float styleScale = 1.0f;
  std::vector<double> dashes;
  float markerHalf = 14.7f;
  int font = 0;
  int national = 0;
  float just = 0;
  float fx = 0, fy = 0;
  std::array<std::array<int, 3>, 256> rgb{};
  // Area fill and user patterns 3..7.
  int fillState = 0;
  std::array<CairoPattern, 5> patterns{};
  bool initialised = false;
  bool failed = false;                // the library refused a surface
};
inline CairoState cairoState;

void CairoResetForTest();

}  // namespace krux
