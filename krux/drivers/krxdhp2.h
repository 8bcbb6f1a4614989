// The HP-GL/2 driver (device 93): the kernel's commands as an HP-GL/2
// instruction stream for a plotter or, wrapped in PCL escape sequences, for
// a PCL printer, on a descriptor that the drawing library opened (KRXPFO)
// and closes itself.
//
// The stream:
//   job start   [PCL: ESC E, ESC &l26a{0|1}o{1|2}h0E, ESC *p0x0Y,
//               ESC *c<X>x<Y>y0T, ESC %0B] "IN" ["RO90;IP;" when rotated
//               without PCL] "NP8"/"NP256" "TR0AC" ";DT" 07 and the pen
//               colours 0-7 ("PC...")
//   drawing     "PA x,y" after each reposition, otherwise relative steps
//               in polyline-encoded 7-bit form ("PE7"; a pen-up step is
//               "<" dx dy "__")
//   page end    PCL: ESC %0A, form feed, ESC %0B; plain: a pen-up step to
//               (0,0), ";", "PG;"; the job end (clear 255) puts the pen
//               away ("SP") or resets the printer (ESC E); both end with
//               CR LF
//
// Plotter units are 0.025 mm; one normalised unit is S, the shorter side
// of the plot area.  Attributes and character settings are written only
// when they change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "krux/drivers/krxdplt.h"

namespace krux {

int KRXDHP2(int& code);

// One coordinate step of the 7-bit polyline encoding: v = 2|d| (+1 when d
// is negative); while v >= 32 the character v mod 32 + 63, v = v div 32;
// then the character v + 95.
std::string Hp2Encoded(int d);

struct Hp2State {
  PlotBuffer out;
  // Options.
  bool pcl = false;
  int penMode = 0;
  bool rotated = false;
  int source = 1;
  // Geometry.
  int width = 11200, height = 7800, s = 7800;
  float xExtent = 1.0f, yExtent = 1.0f;
  PlotMap map;
  // Points.
  float prevX = 0, prevY = 0;
  int curX = 0, curY = 0;
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  int lastX = 0, lastY = 0;
  // Output state.
  bool peOpen = false;
  bool penDown = false;
  bool reposition = false;
  bool updateDue = false;
  int movePending = 0;            // 0 none, 1 after text, 2 after a move
  // Attributes, requested and written (-1 unset).
  int pen = 1, penWr = -1;
  int grey = 1;
  int style = 1, styleWr = -1;
  float scale = 1.0f, scaleWr = -1.0f;
  float widthNominal = 0.2f, widthWr = -1.0f;
  int fillType = 0, fillParam = 0;   // 0 no fill, 1 solid, 10 shading
  int fillWr = -1;
  int font = 0, national = 0;
  float markerSize = 80.0f;
  float fx = 0.67f, fy = 0.5f;
  HpLabelWritten label{0, 0, true, -1, -1, 0};
  float es = 0;
  std::array<int, 4> fontWr = {-1, -1, -1, -1};   // symbol set, typeface, weight, posture
  // Pens and the grey table of pen mode 0 (percent).
  int pens = 1, greys = 255;
  std::array<int, 256> greyTable{};
  bool initialised = false;
};
inline Hp2State hp2State;

void Hp2ResetForTest();

}  // namespace krux
