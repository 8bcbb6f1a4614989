// The progress reporter of the long runs (see kvprog.h).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvprog.h"
#include "platform/sys/sys.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace kolvanter::session {
namespace {

double Now() {
  if (kvprog.hooks.clock) return kvprog.hooks.clock();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool OnTerminal() {
  if (kvprog.hooks.terminal) return kvprog.hooks.terminal();
  return ::isatty(STDOUT_FILENO) == 1;
}

void Show(std::string_view text) {
  if (kvprog.hooks.show) return kvprog.hooks.show(text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Log(std::string_view line) {
  if (kvprog.hooks.log) return kvprog.hooks.log(line);
  notika::MSGLOG(line);
}

// The log interval: the environment's number of seconds when it is one
// (not negative), else the default.
double LogInterval() {
  const std::optional<std::string> text = platform::sys::GetEnv("KOLVANTER_PROGRESS_INTERVAL");
  if (!text || text->empty()) return kProgressLogInterval;
  char* end = nullptr;
  const double v = std::strtod(text->c_str(), &end);
  if (end == text->c_str() || *end != '\0' || !std::isfinite(v) || v < 0.0) return kProgressLogInterval;
  return v;
}

// H:MM:SS of whole SECONDS.
std::string Clock(double seconds) {
  const long long s = std::llround(std::clamp(seconds, 0.0, 3.6e8));
  const auto two = [](long long v) {
    std::string t = strlib::IntText(static_cast<std::int32_t>(v));
    return t.size() < 2 ? "0" + t : t;
  };
  return strlib::IntText(static_cast<std::int32_t>(s / 3600)) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
}

std::int32_t Done() {
  const Kvprog& p = kvprog;
  const std::int32_t done = std::max(p.steps - 1, 0);
  return p.total > 0 ? std::min(done, p.total) : done;
}

// Blanks over the terminal line and back to its start.
void ClearShown() {
  Kvprog& p = kvprog;
  if (p.shownWidth == 0) return;
  Show("\r" + std::string(p.shownWidth, ' ') + "\r");
  p.shownWidth = 0;
}

// The message output while the line stands on the terminal.
void OutputAfterClearing(int level, int device, std::string_view text) {
  ClearShown();
  if (kvprog.output != nullptr) kvprog.output(level, device, text);
}

void StandAside() {
  Kvprog& p = kvprog;
  if (!p.standing) return;
  notika::MsgSetOutput(p.output);
  p.standing = false;
  p.output = nullptr;
}

}  // namespace

void KvprogResetForTest() {
  StandAside();
  kvprog = Kvprog{};
}

std::string ProgressLine(std::string_view what, std::int32_t done, std::int32_t total, double elapsed) {
  total = std::max(total, done);
  std::string line = "Progress: " + strlib::IntText(done) + " of " + strlib::IntText(total) + " " +
                     std::string(what) + " done, elapsed " + Clock(elapsed) + ", ";
  if (done <= 0) return line + "time left not known yet";
  const double left = elapsed / done * (total - done);
  return line + "about " + Clock(left) + " left";
}

void ProgressBegin(std::string_view what, std::int32_t total) {
  ProgressEnd();
  Kvprog& p = kvprog;
  p.active = true;
  p.terminal = OnTerminal();
  p.what.assign(what);
  p.total = std::max(total, 0);
  p.steps = 0;
  p.start = Now();
  p.interval = LogInterval();
  p.nextLog = p.start + p.interval;
  p.lastShown = p.start;
  p.shownWidth = 0;
  // Without a registered output the messages go straight to the standard
  // output, where nothing can stand in front of them.
  p.output = p.terminal ? notika::MsgGetOutput() : nullptr;
  if (p.output != nullptr && p.output != OutputAfterClearing) {
    notika::MsgSetOutput(OutputAfterClearing);
    p.standing = true;
  }
}

void ProgressBeginSelection(std::string_view what, std::string_view setting) {
  std::int32_t total = 0;
  setlb::DAGEIC(setting, total);
  ProgressBegin(what, total);
}

void ProgressStep() {
  Kvprog& p = kvprog;
  if (!p.active) return;
  ++p.steps;
  const double now = Now();
  const double elapsed = now - p.start;
  if (p.terminal) {
    if (elapsed < kProgressQuiet || (p.shownWidth > 0 && now - p.lastShown < kProgressRedraw)) return;
    const std::string line = ProgressLine(p.what, Done(), p.total, elapsed);
    // Blanks over what is left of a longer line before.
    const std::size_t pad = p.shownWidth > line.size() ? p.shownWidth - line.size() : 0;
    Show("\r" + line + std::string(pad, ' '));
    p.shownWidth = std::max(line.size(), p.shownWidth);
    p.lastShown = now;
    return;
  }
  if (now < p.nextLog) return;
  Log(ProgressLine(p.what, Done(), p.total, elapsed));
  // The next line one interval on from now: a long step gives one line,
  // not one for each interval it took.
  p.nextLog = now + p.interval;
}

void ProgressEnd() {
  Kvprog& p = kvprog;
  if (!p.active) return;
  ClearShown();
  StandAside();
  p.active = false;
}

}  // namespace kolvanter::session
