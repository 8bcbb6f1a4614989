// The progress of a long run (the shared area kvprog).  A run loop over
// members or joints announces its total, takes one step per member or joint
// and ends; the reporter shows nothing while the run is short.
//
// - On a terminal (standard output a terminal), once the run has taken
//   kProgressQuiet seconds: one progress line that overwrites itself
//   (carriage return, at most once a second), cleared at the end of the run.
//   A message shown meanwhile would follow the line on the same row: the
//   reporter stands in front of the message output for the run and clears
//   the line first; the next step draws it again.
// - Otherwise: a line in the message log each time the run has taken
//   another interval of run time (kProgressLogInterval seconds, or the
//   number of seconds in the environment variable KOLVANTER_PROGRESS_INTERVAL;
//   0 gives a line at every step).  Standard output, the journal and the
//   print files never see it.
//
// The line: "Progress: 120 of 2000 members done, elapsed 0:01:05, about
// 0:09:37 left" ("time left not known yet" before the first is done).
//
// A step marks the start of the next member or joint: the one before it is
// done.  The clock, the terminal test and the two outputs are hooks, empty
// for the real ones, so that a test drives the reporter without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "startup/msg/notika.h"

namespace kolvanter::session {

inline constexpr double kProgressQuiet = 3.0;
inline constexpr double kProgressLogInterval = 30.0;
inline constexpr double kProgressRedraw = 1.0;

struct ProgressHooks {
  std::function<double()> clock;                  // seconds; empty: a steady clock
  std::function<bool()> terminal;                 // empty: standard output is a terminal
  std::function<void(std::string_view)> show;     // text to the terminal; empty: standard output
  std::function<void(std::string_view)> log;      // one line of the message log; empty: MSGLOG
};

struct Kvprog {
  ProgressHooks hooks;
  bool active = false;
  bool terminal = false;
  std::string what;            // "members", "joints"
  std::int32_t total = 0;
  std::int32_t steps = 0;
  double start = 0.0;
  double interval = kProgressLogInterval;
  double nextLog = 0.0;
  double lastShown = 0.0;
  std::size_t shownWidth = 0;  // of the line on the terminal; 0 none shown
  notika::OutputRoutine output = nullptr;  // the message output stood in front of
  bool standing = false;
};
inline Kvprog kvprog;

void KvprogResetForTest();

// A run over TOTAL objects named WHAT begins (a run still open is ended).
void ProgressBegin(std::string_view what, std::int32_t total);
// The same with the total from the integer setting SETTING (the size of
// the current selection, "MEMBERS SO FAR" or "JOINTS SO FAR").
void ProgressBeginSelection(std::string_view what, std::string_view setting);
// The next object begins.
void ProgressStep();
// The run ends: the terminal line is cleared.
void ProgressEnd();

// The progress line after DONE of TOTAL objects WHAT in ELAPSED seconds.
std::string ProgressLine(std::string_view what, std::int32_t done, std::int32_t total, double elapsed);

}  // namespace kolvanter::session
