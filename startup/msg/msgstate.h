// The message state: buffer, thresholds, suppression counters, status record
// and the misuse-report switches.  One process-global record.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace notika {

inline constexpr int kMaxLines = 24;
inline constexpr int kLineWidth = 80;
inline constexpr int kBufferSize = kMaxLines * kLineWidth;  // 1920
inline constexpr int kMaxStarLevel = 10;
inline constexpr int kOutputWidth = 100;  // an emitted line

struct MsgState {
  int unit = 6;
  int lineCount = 0;
  int fieldPos = 1;  // counted from 1 over the whole buffer
  int nstars = 5;
  int mstaru = 2;
  int defaultLevel = 0;
  int iwar = 2;
  int ierr = 4;
  // One counter per level 0..10, so that every level up to the largest
  // MSTARU has its own.
  std::array<int, kMaxStarLevel + 1> suppressed{};
  bool initialised = false;
  std::array<char, kBufferSize> buffer = [] {
    std::array<char, kBufferSize> b{};
    b.fill(' ');
    return b;
  }();

  // Status record and trace.
  int statusNumber = 0;
  int statusClass = 0;
  strlib::FText<40> statusModule;
  strlib::FText<40> statusRoutine;
  int traceSwitch = 0;

  // Misuse reports: armed means the next report ends the program.
  bool illArmed = true;
  // Set while a windup started by a misuse report runs; a second armed
  // report then stops at once instead of starting the windup again.
  bool illWindupRunning = false;

  // Set while MSGUSE shows the buffer; the messages that arrived meanwhile
  // (MsgTellAfter), each with its level, shown after it.
  bool showing = false;
  std::vector<std::pair<std::string, int>> after;

  // Registered by the program at start.
  OutputRoutine output = nullptr;
  WindupRoutine windup = nullptr;
};

inline MsgState msgState;

// Back to the state before MSGINI; for tests only.
void MsgResetForTest();

}  // namespace notika
