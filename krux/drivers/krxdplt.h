// What the plot-file drivers (PostScript, CGM, HP-GL/2, HP-GL) share: the
// descriptor they write to, their character buffers, the map from
// normalised device coordinates to device units, the device-data answer,
// and the number and marker forms of the two HP-GL drivers.
//
// Each driver keeps its own buffer, so that two plot devices open at once
// never mix their output.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "krux/krxcom.h"

namespace krux {

// The descriptor a plot-file driver writes to, from the initialisation
// request: the low 8 bits of its first parameter word (the device variant)
// when they are at least max(option 1, 1), else option 1 when above 0,
// else 1.
int PlotDescriptor(KrxControl& c);

// The page of the PostScript and report-format drivers, from the options of
// the initialisation request: 1 the descriptor, 2 no page eject when 1, 3
// colour when 1, 4 the paper (0 A4 landscape, 1 A4 portrait, 2 A3
// landscape, 3 A3 portrait; landscape papers are turned), 5 the pixel
// resolution per inch (default 150), 6 and 7 the paper's width and height
// in millimetres (both above 0, else the paper's), 8 and 9 the margins in
// millimetres (default 20 and 25 points).  The plot area is the paper less
// twice the margins, wp by hp points; S dots of 1/300 inch are its shorter
// side.
struct PlotPaper {
  int fd = 1;
  bool eject = true;
  bool colour = false;
  bool rotated = true;
  float widthMm = 297.0f, heightMm = 210.0f;
  int m1 = 20, m2 = 25;
  float pixel = 2.0f;
  int wp = 0, hp = 0, s = 0;
};
PlotPaper PlotPaperOf(KrxControl& c);
// The device-data answer (control 65) of those drivers.
void PlotPaperData(KrxControl& c, bool colour, int wp, int hp, int s, float pixel);

// Write the characters of `text` to fd (one byte each) and empty it.
void PlotWrite(int fd, std::string& text);

// A character buffer written out when it holds `limit` characters and on
// every explicit flush.
struct PlotBuffer {
  int fd = 1;
  std::size_t limit = 228;
  std::string text;
  void Put(char c) {
    text.push_back(c);
    if (text.size() >= limit) Flush();
  }
  void Put(std::string_view t) {
    for (char c : t) Put(c);
  }
  void Flush() { PlotWrite(fd, text); }
  int Held() const { return static_cast<int>(text.size()); }
};

// Viewport and window (width and centre per axis) and the map they give:
// device = ndc * a + b per axis, S device units to one normalised unit,
// plus an origin offset.
struct PlotMap {
  std::array<float, 4> vp = {1.0f, 0.5f, 1.0f, 0.5f};   // width x, centre x, width y, centre y
  std::array<float, 4> win = {1.0f, 0.5f, 1.0f, 0.5f};
  float ax = 0, bx = 0, ay = 0, by = 0;
  bool valid = false;
  void Compute(float s, float ox = 0.0f, float oy = 0.0f) {
    ax = vp[0] / win[0] * s;
    ay = vp[2] / win[2] * s;
    bx = vp[1] * s - win[1] * ax + ox;
    by = vp[3] * s - win[3] * ay + oy;
    valid = true;
  }
  void Reset() { *this = PlotMap{}; }
};

// A command word taken apart: class a (word mod 16), sub-code b, and the
// value v (word div 256; class 10 carries its value in word div 16).
struct PlotWord {
  int a = 0, b = 0, v = 0;
  explicit PlotWord(std::int32_t word) : a(word & 15), b((word >> 4) & 15), v(word >> 8) {}
};
// The character count of a text command, bounded by the record.
inline int PlotTextCount(int v) { return v < 0 ? 0 : v > 2 * (kCmdWords - 1) ? 2 * (kCmdWords - 1) : v; }

// The viewport (4/9, map stale) and window (4/11, map recomputed with S
// and the offsets) commands; false for any other sub-code of class 4.
bool PlotView(PlotMap& map, KrxCommand& c, int sub, float s, float ox = 0.0f, float oy = 0.0f);

// What a plot-file driver that draws with a pen and fills does with each
// request of the kernel's command record: the record's words are taken
// apart once, by PlotCommand, and each request handed to the driver's
// own routine with the values it needs.
struct PlotPen {
  void (*justify)(float along);                      // 4/4
  void (*markerHalf)(float half);                    // 4/6: half the marker size, in dots
  void (*textFactors)(float fx, float fy);           // 4/7
  void (*view)(KrxCommand& c, int sub);              // every other request of class 4
  void (*point)(int sub, float x, float y);          // class 5
  void (*text)(const KrxCommand& c, int count);      // 7/1
  void (*marker)(int type);                          // 8/0
  void (*lineStyle)(int style);                      // 8/1: 1 to 9
  void (*clear)(int mode);                           // 8/4
  void (*fill)(int pattern);                         // 8/11: ends an area under way, else begins one
  void (*national)(int set);                         // 8/12: at most 11
  void (*font)(int font);                            // 8/13: 0 to 19
  void (*picture)(bool begin);                       // class 10
  void (*colour)(std::int32_t index);                // 11/0, as given
  void (*colourTable)(const KrxCommand& c);          // 11/1
  void (*pattern)(const KrxCommand& c);              // 11/2
  void (*pixels)(const KrxCommand& c);               // 11/6
  void (*width)(float scale);                        // 12/2: the line width factor
  // The control record:
  void (*initialise)();                              // 64
  void (*paper)(KrxControl& c);                      // 65: the device data
  void (*update)(int request);                       // 71 (and flush) or 73: end the path under way
};
// Hand the request of C to the routine of PEN; S is the driver's device
// units in one normalised unit.  A record whose first word is 0 holds no
// request.
void PlotCommand(const PlotPen& pen, float s, KrxCommand& c);
// The same for the control record C; 67 answers 0 for the driver.
void PlotControl(const PlotPen& pen, KrxControl& c);

// The entry of a plot-file driver: 2 the command record, 3 the release, 4
// the control record; any other code returns at once.
int PlotEntry(int code, void (*command)(), void (*control)(), void (*release)() = nullptr);

// Answer a device-data request (control 65): as many of `ints` as its
// first parameter asks for into the integer exchange area, as many of
// `reals` as its third asks for into the real exchange area.
void PlotDeviceData(KrxControl& c, std::span<const std::int32_t> ints, std::span<const float> reals);

// The decimal digits of a whole number with its sign.
std::string PlotIntText(long long v);

// A colour as the plot files put it on paper: yellow and its near
// neighbours (red and green strong, blue weak) are too light to read on
// white and are drawn as a darker yellow; every other colour as it is.
std::array<int, 3> PlotInk(int r, int g, int b);

// HP-GL integers: an optional "-" and at most the eight least significant
// digits.
std::string HpInt(long long v);
// HP-GL reals: the absolute value plus 0.0005, its whole part only when 1
// or more, ".", the tenths, then the hundredths and thousandths only as far
// as the rest is not zero (0.2 ".2", 1.0 "1.0", 0.36 ".36").
std::string HpReal(float v);

// The label settings of the HP-GL drivers, from the baseline B and the up
// vector U (both from the label's reference point, in plotter units) and
// the character count: character width |B|/count*fx/400 and height
// |B x U|/|B|*fy/400 (centimetres), direction B (its larger component at
// most 127), slant (U.B)/(B x U).  Each is written ("SI", "DI", "SL") only
// when it differs from the last written: size by more than `sizeTolerance`,
// direction by more than 1 in a component.
struct HpLabelWritten {
  float width = 0, height = 0;
  bool direction = false;     // a direction was written
  float dx = 0, dy = 0;
  float slant = 0;
};
struct HpLabelShape {
  float length = 0;           // |B|
  float width = 0, height = 0, dx = 0, dy = 0, slant = 0;
};
HpLabelShape HpLabel(float bx, float by, float ux, float uy, int count, float fx, float fy);
void HpLabelSize(PlotBuffer& out, HpLabelWritten& w, float width, float height, float sizeTolerance);
void HpLabelDirection(PlotBuffer& out, HpLabelWritten& w, float dx, float dy);
void HpLabelSlant(PlotBuffer& out, HpLabelWritten& w, float slant);
// The characters of a text command (two a word, high byte first, 7 bits
// each) through `put`.
template <typename Put>
void HpLabelChars(const KrxCommand& c, int count, Put put) {
  for (int i = 0; i < count; ++i) {
    const std::int32_t w = c.words[static_cast<std::size_t>(1 + i / 2)];
    put(i % 2 == 0 ? (w / 256) % 128 : w % 128);
  }
}

// The stroke markers of the pen drivers: per type 0..8, pen-up (u) and
// pen-down (d) strokes to points of a 5 by 5 grid; type 8 is types 3 and 4.
struct MarkerStroke {
  bool down;
  int x, y;
};
std::span<const MarkerStroke> MarkerStrokes(int type);

}  // namespace krux
