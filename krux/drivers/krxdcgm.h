// The CGM metafile driver (devices 35/235 character encoding, 335 binary,
// 435 clear text).  The drawing library opens the plot file (a descriptor
// for the byte encodings, a formatted unit for clear text) and closes it;
// the driver writes the metafile header and defaults at initialisation, one
// picture per clear command, and END METAFILE at the clear with mode 255.
// Nothing is written after END METAFILE until the next initialisation.
//
// Binary elements: the big-endian word class*4096 + id*32 + length; a
// length below 31 is preceded by the no-op element 00 00, a longer one is
// written as 31 and a 16-bit length word; an odd length is padded with one
// 0 byte.  Reals and VDC are 16.16 fixed point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "krux/drivers/krxdplt.h"

namespace krux {

int KRXDCGM(int& code);

// The encoders, exposed for their tables of cases.
std::string CgmCharInt(std::int32_t v);  // character-encoded integer
std::string CgmCharReal(float v);        // character-encoded real
std::string CgmCharColour(int r, int g, int b);

inline constexpr int kCgmPolylinePoints = 128;

struct CgmPoint {
  float x = 0, y = 0;
};

struct CgmState {
  // Encoding and output.
  int encoding = 2;         // 2 character, 3 binary, 4 clear text
  int channel = 1;          // descriptor (2, 3) or unit (4)
  std::vector<unsigned char> buf;
  std::size_t hdrPos = 0, parPos = 0;
  bool lenKnown = false;
  int curLen = 0;
  bool inDefaults = false;
  std::size_t defHdrPos = 0, defParPos = 0;
  int lastClass = 0, lastId = 0;
  std::string line;         // clear text: the line being built
  bool ended = true;        // no metafile open
  // Picture.
  bool metric = true;
  float w = 27.0f, h = 19.0f, s = 19.0f;
  bool extent = true;       // VDC EXTENT in the defaults (a negative size turns it off)
  int cx = 512, cy = 512;
  PlotMap map;
  CgmPoint cur, p1, p2;
  std::vector<CgmPoint> list;   // pending polyline
  std::vector<CgmPoint> polygon;
  bool filling = false;
  int pen = 2;                  // 0 drawing, 1 after text, 2 lifted
  int kernelType = 1, mfType = 1, colour = 1;
  float widthReq = 1.0f, markerSize = -1.0f, fx = 0.7f, fy = 1.0f;
  int charSet = 2, font = 1;
  std::array<std::array<int, 2>, 9> patSize{};  // columns, rows by pattern index 1..8
  int patReceiving = 0, patLeft = 0;
  std::array<std::array<int, 3>, 2> c01{};      // colours 0 and 1 of the defaults
  std::array<int, 3> background{};
  // Last written.
  int wType = 1, wLineColour = 1, wMarkerType = 3, wMarkerColour = 1, wFont = 1, wCharSet = 2;
  int wTextColour = 1, wStyle = 1, wFillColour = 1, wPattern = 1;
  float wWidth = 1.0f, wMarkerSize = -1.0f, wHeight = -1.0f, wSpacing = 0.0f, wExpansion = 1.0f;
  std::array<float, 4> wOrient = {0.0f, 1.0f, 1.0f, 0.0f};
  std::array<int, 2> wPatSize = {-1, -1};
  int pictures = 0;
  bool pictureOpen = false;
};
inline CgmState cgmState;

void CgmResetForTest();

}  // namespace krux
