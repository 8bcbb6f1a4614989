// The HP-GL pen-plotter driver: one body for the plotters of device types
// 83 (7440), 9 (7470), 4 (7475), 80 (7550) and 18 (7580 family), told apart
// by the device type at initialisation.
//
// Offline (integer option 3 not 0) the instruction stream goes to a file
// and nothing is read.  Online the driver talks with a plotter on a line:
// it reads its answers (status, hard-clip limits, digitised points) one
// line at a time, polls its status every 500 ms while the operator changes
// a sheet or a pen or digitises a point, and switches the plotter on and
// off with ESC ".(" / ESC ".)".  A plotter that stops answering, whose line
// closes, or whose status never becomes ready ends the wait: the driver
// leaves the driver-error code for the kernel and goes on offline.
#pragma once

#include <array>
#include <cstdint>

#include "krux/drivers/krxdplt.h"

namespace krux {

int KRXDHPGL(int& code);

// How long the driver waits for one answer line, and how many status
// polls a wait for the operator makes at most.
inline constexpr int kHpAnswerWaitMs = 5000;
inline constexpr int kHpStatusPolls = 600;
// The driver-error code (error 23, severity 2) left for the kernel when
// the plotter fails to answer.
inline constexpr int kHpNoAnswer = 232;

// What an answer line holds.
struct HpAnswer {
  enum Kind { Nothing, Status, Point, Limits } kind = Nothing;
  std::array<std::int32_t, 4> v{};
};
HpAnswer HpParseAnswer(std::span<const std::int32_t> chars);

struct HpglState {
  int model = 0;
  int pens = 0;
  bool offline = true;
  PlotBuffer out;
  bool plotterOn = false;
  bool arcs = false, pageAdvance = false, penWait = false;
  bool patternOption = true;
  int paper = 3;
  std::array<int, 4> limits{};      // x1, y1, x2, y2
  float ox = 0, oy = 0;
  int s = 7649;
  float xExtent = 1.0f, yExtent = 1.0f;
  float unit = 2.5e-5f;
  float patternFactor = 2.0f;
  PlotMap map;
  float prevX = 0, prevY = 0;
  int curX = 0, curY = 0;
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  int lastX = 0, lastY = 0;
  int digX = 0, digY = 0, digPen = 0;
  int mode = 1;                     // 1 absolute next, 2 open a relative list, 0 list open
  bool penDown = false;
  int movePending = 0;
  int pen = 1, penWr = -1;
  int ltype = 1, ltypeWr = -1;
  float ltScale = 1.0f;
  bool newSheet = false, pageUpdateDue = false, penUpdateDue = false;
  float fx = 0.67f, fy = 0.5f;
  float markerSize = 80.0f;
  int national = 0;
  HpLabelWritten label;
  float esS = 0, esL = 0;
  int csWr = -1;
  bool altSet = false;
  bool firstCharTable = false;
  int pending = 0;                  // the error code for control 67
  bool initialised = false;
};
inline HpglState hpglState;

void HpglResetForTest();

}  // namespace krux
