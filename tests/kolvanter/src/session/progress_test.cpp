// The progress reporter of the long runs, on a clock and a terminal test of
// the test's own: nothing while a run is short, a line that overwrites
// itself on a terminal and is cleared at the end, and the message log's
// lines at the interval.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kolvanter/src/session/kvprog.h"
#include "startup/msg/notika.h"

namespace {

namespace ks = kolvanter::session;

struct Case {
  const char* name;
  bool terminal;
  const char* interval;  // KOLVANTER_PROGRESS_INTERVAL; nullptr: not set
  const char* what;
  std::int32_t total;
  double begin;
  std::vector<double> steps;
  double end;
  std::vector<std::string> shown;  // what the terminal got, in order
  std::vector<std::string> logged;
};

// The line cleared: back to its start, blanks over its WIDTH, back again.
std::string Cleared(const std::string& line) { return "\r" + std::string(line.size(), ' ') + "\r"; }

const std::string kTwoOfFour = "Progress: 2 of 4 members done, elapsed 0:00:04, about 0:00:04 left";
const std::string kNoneYet = "Progress: 0 of 3 joints done, elapsed 0:00:05, time left not known yet";
const std::string kOneOfThree = "Progress: 1 of 3 joints done, elapsed 0:00:07, about 0:00:14 left";

std::vector<Case> Cases() {
  return {
      // Every step under three seconds from the start: nothing, not even a
      // clearing at the end.
      {"QuietOnATerminal", true, nullptr, "members", 10, 100.0, {100.0, 101.0, 102.9}, 103.0, {}, {}},
      // At 4 s two of four are done in 4 s: 2 s each, 4 s for the other two.
      // The step at 4.5 s comes within a second of the line and is not drawn.
      {"ALineOnATerminalAndClearedAtTheEnd", true, nullptr, "members", 4, 0.0, {0.0, 2.0, 4.0, 4.5}, 6.0,
       {"\r" + kTwoOfFour, Cleared(kTwoOfFour)}, {}},
      // At 5 s nothing is done yet; at 7 s one of three in 7 s leaves two at
      // 7 s each, 14 s; the shorter line is padded with the 5 blanks by
      // which "time left not known yet" is longer than "about 0:00:14 left",
      // and the clearing covers the longer one.
      {"AShorterLineCoversTheLongerOne", true, nullptr, "joints", 3, 10.0, {15.0, 17.0}, 18.0,
       {"\r" + kNoneYet, "\r" + kOneOfThree + "     ", Cleared(kNoneYet)}, {}},
      // Without a terminal, a line every 30 s: at 31 s two of a hundred are
      // done, 31 / 2 * 98 = 1519 s = 25 min 19 s left; the next line is due
      // at 61 s, when four are done: 61 / 4 * 96 = 1464 s = 24 min 24 s.
      {"TheLogEveryThirtySeconds", false, nullptr, "members", 100, 0.0, {10.0, 29.9, 31.0, 45.0, 61.0}, 62.0, {},
       {"Progress: 2 of 100 members done, elapsed 0:00:31, about 0:25:19 left",
        "Progress: 4 of 100 members done, elapsed 0:01:01, about 0:24:24 left"}},
      // An interval of 5 s from the environment, and a total that proves too
      // small: at 6 s one of three in 6 s leaves 12 s; at 11.2 s (due at 11 s)
      // the fourth member starts and the count stays at the total.
      {"TheLogAtTheIntervalOfTheEnvironment", false, "5", "members", 3, 0.0, {4.0, 6.0, 8.0, 11.2}, 12.0, {},
       {"Progress: 1 of 3 members done, elapsed 0:00:06, about 0:00:12 left",
        "Progress: 3 of 3 members done, elapsed 0:00:11, about 0:00:00 left"}},
      // An interval of 0: a line at every step, from the first.
      {"TheLogAtEveryStepForAnIntervalOfNought", false, "0", "joints", 2, 0.0, {0.2, 0.4}, 0.6, {},
       {"Progress: 0 of 2 joints done, elapsed 0:00:00, time left not known yet",
        "Progress: 1 of 2 joints done, elapsed 0:00:00, about 0:00:00 left"}},
      // An interval that is not a number of seconds leaves the default 30 s.
      {"ABadIntervalLeavesTheDefault", false, "-2", "joints", 2, 0.0, {1.0, 29.0}, 30.0, {}, {}},
      {"ATextIntervalLeavesTheDefault", false, "5s", "joints", 2, 0.0, {1.0, 29.0}, 30.0, {}, {}},
  };
}

class Progress : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ks::KvprogResetForTest();
    ks::kvprog.hooks.clock = [this] { return now_; };
    ks::kvprog.hooks.terminal = [this] { return terminal_; };
    ks::kvprog.hooks.show = [this](std::string_view t) { shown_.emplace_back(t); };
    ks::kvprog.hooks.log = [this](std::string_view t) { logged_.emplace_back(t); };
    ::unsetenv("KOLVANTER_PROGRESS_INTERVAL");
  }
  void TearDown() override {
    ks::KvprogResetForTest();
    ::unsetenv("KOLVANTER_PROGRESS_INTERVAL");
  }

  double now_ = 0.0;
  bool terminal_ = false;
  std::vector<std::string> shown_, logged_;
};

TEST_P(Progress, ShowsWhatTheClockCalls) {
  const Case& c = GetParam();
  terminal_ = c.terminal;
  if (c.interval != nullptr) ::setenv("KOLVANTER_PROGRESS_INTERVAL", c.interval, 1);
  now_ = c.begin;
  ks::ProgressBegin(c.what, c.total);
  for (const double at : c.steps) {
    now_ = at;
    ks::ProgressStep();
  }
  now_ = c.end;
  ks::ProgressEnd();
  EXPECT_EQ(shown_, c.shown);
  EXPECT_EQ(logged_, c.logged);
  // A second end, and steps after it, show nothing more.
  ks::ProgressEnd();
  ks::ProgressStep();
  EXPECT_EQ(shown_.size(), c.shown.size());
  EXPECT_EQ(logged_.size(), c.logged.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Progress, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(ProgressLine, TakesHoursPastTheDay) {
  // 3725 s = 1 h 2 min 5 s for one joint; 2000 more at that pace are
  // 7,450,000 s = 2069 h (7,448,400 s) and 1600 s = 26 min 40 s.
  EXPECT_EQ(ks::ProgressLine("joints", 1, 2001, 3725.0),
            "Progress: 1 of 2001 joints done, elapsed 1:02:05, about 2069:26:40 left");
}

TEST(ProgressLine, BeginningAgainClearsTheLineOfTheRunBefore) {
  ks::KvprogResetForTest();
  double now = 0.0;
  std::vector<std::string> shown;
  ks::kvprog.hooks.clock = [&now] { return now; };
  ks::kvprog.hooks.terminal = [] { return true; };
  ks::kvprog.hooks.show = [&shown](std::string_view t) { shown.emplace_back(t); };
  ks::ProgressBegin("members", 4);
  now = 4.0;
  ks::ProgressStep();
  ks::ProgressStep();
  ks::ProgressStep();
  ks::ProgressBegin("joints", 2);
  const std::string line = "Progress: 0 of 4 members done, elapsed 0:00:04, time left not known yet";
  EXPECT_EQ(shown, (std::vector<std::string>{"\r" + line, Cleared(line)}));
  ks::KvprogResetForTest();
}

// The terminal as a message output and the reporter's line see it, in order.
std::vector<std::string> terminal;
void Screen(int level, int, std::string_view text) {
  if (level == -1) terminal.emplace_back(text);
}

TEST(ProgressLine, AMessageDuringTheRunClearsTheLineFirst) {
  ks::KvprogResetForTest();
  terminal.clear();
  notika::MsgSetOutput(Screen);
  double now = 0.0;
  bool onTerminal = true;
  ks::kvprog.hooks.clock = [&now] { return now; };
  ks::kvprog.hooks.terminal = [&onTerminal] { return onTerminal; };
  ks::kvprog.hooks.show = [](std::string_view t) { terminal.emplace_back(t); };
  // 4 s for the first of three: 8 s for the other two.  The step after the
  // message, half a second later, draws the line again at once (the
  // message took its row): 4.5 s (shown rounded, as 5) for two, 2.25 s
  // (shown as 2) for the last.
  const std::string first = "Progress: 1 of 3 members done, elapsed 0:00:04, about 0:00:08 left";
  const std::string again = "Progress: 2 of 3 members done, elapsed 0:00:05, about 0:00:02 left";
  ks::ProgressBegin("members", 3);
  ks::ProgressStep();
  now = 4.0;
  ks::ProgressStep();
  notika::MsgOutput(-1, -1, "Member 101 is not checked");
  now = 4.5;
  ks::ProgressStep();
  ks::ProgressEnd();
  EXPECT_EQ(terminal, (std::vector<std::string>{"\r" + first, Cleared(first), "Member 101 is not checked",
                                                "\r" + again, Cleared(again)}));
  // The output is the program's again after the run; without a terminal
  // the reporter never stands in front of it.
  EXPECT_EQ(notika::MsgGetOutput(), &Screen);
  onTerminal = false;
  ks::ProgressBegin("members", 3);
  EXPECT_EQ(notika::MsgGetOutput(), &Screen);
  ks::ProgressEnd();
  ks::KvprogResetForTest();
  notika::MsgSetOutput(nullptr);
}

}  // namespace
