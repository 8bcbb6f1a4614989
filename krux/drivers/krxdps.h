// The PostScript driver (device 90): the kernel's commands into an
// encapsulated PostScript file on a descriptor that the drawing library
// opened (KRXPFO) and closes itself.
//
// The file:
//   lines 1-8     header comments; creator, date and user from KrxFileStamp;
//                 in a file that can seek, line 7 ("%%BoundingBox: (atend)"
//                 padded with blanks to kPsBoxWidth) is written over at the
//                 end with the trailer's bounding box, padded the same way
//   lines 9-136   the fixed prologue (123 lines in all for grey output),
//                 with the margins in line 11, the page eject in line 12
//                 and the pixel resolution in line 93
//   per page      "%%Page: ? n", "PgSta", "0 SlC 0 SlJ 2.613 SmL", the
//                 body, "PgEnd"
//   trailer       "%%Trailer", "Kr$End Kr$Ps restore", "%%BoundingBox: ..."
//                 over everything drawn on all pages ("0 0 0 0" when nothing
//                 was), "%%Pages: n"
//
// The body works in dots of 1/300 inch (the page procedure scales by 0.24);
// one unit of normalised device coordinates is S dots, S the shorter side
// of the plot area.  Lines end with a line feed only; every number token
// ends with one space; a line feed is never written on an empty line.
// Output collects in the driver's own 300-character buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "krux/drivers/krxdplt.h"

namespace krux {

int KRXDPS(int& code);

// The real token with d (1..3) decimals: the value plus half a unit of the
// last decimal, trailing zero decimals dropped, a minus sign whenever the
// value is negative ("-0 "), and one space.
std::string PsReal(float v, int d);

inline constexpr int kPsColourLines = 128;  // lines 9..136
inline constexpr int kPsGreyTailLines = 23;  // grey lines 101..123
extern const std::array<std::string_view, kPsColourLines> kPsColourPrologue;
extern const std::array<std::string_view, kPsGreyTailLines> kPsGreyTail;

inline constexpr std::string_view kPsBoxAtEnd = "%%BoundingBox: (atend)";
inline constexpr std::size_t kPsBoxWidth = 48;
// The header's bounding-box line padded with blanks to its fixed width.
inline std::string PsBoxLine(std::string_view line) {
  std::string padded(line);
  if (padded.size() < kPsBoxWidth) padded.append(kPsBoxWidth - padded.size(), ' ');
  return padded;
}

// What the report-format driver draws as this driver does: the width and
// spacing factors of font f (0..19), the ISO Latin-1 code that national set
// n (2..11) puts for `code` (0 when it keeps the character), and colour i
// (0..15) of the default table.
std::array<float, 2> PsFontScale(int f);
int PsNationalCode(int n, int code);
std::array<int, 3> PsDefaultColour(int i);

inline constexpr int kPsPathPoints = 100;
inline constexpr int kPsPatternValues = 1024;

struct PsPattern {
  int nx = 0;
  int ny = 0;
  std::vector<int> values;
  bool defined = false;   // on this page
  bool receiving = false; // a definition is under way
};

struct PsState {
  // Output.
  int fd = 1;
  std::string out;
  int column = 0;
  // Options.
  bool colour = false;
  bool eject = true;
  bool rotated = true;
  float paperW = 297.0f, paperH = 210.0f;
  int m1 = 20, m2 = 25;
  float pixel = 2.0f;
  // Geometry.
  int wp = 0, hp = 0, s = 0;
  PlotMap map;
  // Points in dots.
  float penX = 0, penY = 0;
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  int pathState = 0;           // 0 continued, 1 after unjustified text, 2 new path needed
  bool pixelOpen = false;
  int pixelBytes = 0;
  // Polyline buffer.
  std::array<float, kPsPathPoints> bufX{}, bufY{};
  int n = 0;
  int kind = -1;               // -1 none, 0 new, 1 continue, 2 after a move, 10/11 polygon
  int sinceStroke = 0;
  float endX = 0, endY = 0;
  // Attributes: requested and written.
  int colourReq = 1, colourWr = -1;
  int styleReq = 1, styleWr = 999;
  float widthReq = 1.5f, widthWr = -1.0f;
  float styleScale = 1.0f;
  float markerHalf = 14.7f;
  // Text.
  int font = 0;
  int national = 0;
  float just = 0;
  float fx = 0, fy = 0;
  int lastFont = -1;
  float lastSx = 0, lastH = 0, lastSlant = 0;
  float lastAngle = 0;
  std::array<bool, 20> fontDefined{};
  // Colour table: red, green, blue; grey 30R + 59G + 11B.
  std::array<std::array<int, 3>, 256> rgb{};
  std::array<int, 256> grey{};
  // Area fill and user patterns 3..7.
  int fillState = 0;
  float fxmin = 0, fxmax = 0, fymin = 0, fymax = 0;
  std::array<PsPattern, 5> patterns{};
  // Pages and the extent of everything drawn.
  int pages = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool initialised = false;
  long long boxAt = -1;  // the header's bounding-box line in the file; -1 none
};
inline PsState psState;

void PsResetForTest();

}  // namespace krux
