// The Run command after a run that stopped before its end: where no
// terminal drives the session the command was not carried out (a command
// file goes no further and the program ends with the status 2 of a failed
// command); at a terminal the dialog closes as after any run.
#include <string>
#include <vector>

#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/runs/runs_fixture.h"
#include "lorvix/start/lorvix.h"
#include "lorvix/tty/tty.h"

namespace runstest {
namespace {

class StoppedRunCommand : public RunsTest {
 protected:
  void TearDown() override {
    lorvix::startState = {};
    lorvix::TtyResetForTest();
    RunsTest::TearDown();
  }
};

TEST_F(StoppedRunCommand, AStoppedRunIsACommandNotCarriedOutInABatchRunOnly) {
  struct Case {
    const char* what;
    bool lineMode, interactive, stops;
    int status, exitCode;
  };
  const Case cases[] = {
      {"command file, run finished", true, false, false, 0, 0},
      {"command file, run stopped", true, false, true, 1, 2},
      {"terminal, run stopped", true, true, true, 0, 0},
      {"window front end, run stopped", false, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lorvix::TtyResetForTest();
    lorvix::startState = {};
    lorvix::startState.lineMode = c.lineMode;
    lorvix::tty.interactive = c.interactive;
    // The body makes its run and, when asked, stops as a run does that
    // the database cannot hold.
    runs::runBodies.codeCheck = c.stops ? [] {
      CodeCheckDouble();
      runs::RunStopped();
    } : CodeCheckDouble;
    const std::string name = std::string("R") + (c.stops ? "S" : "F") + (c.interactive ? "T" : "B") +
                             (c.lineMode ? "L" : "W");
    Field("Run", name);
    Field("Txt", "Stopped or not");
    EXPECT_EQ(Callback(runs::KCRUNC, "Run+Yld+Acc"), c.status);
    EXPECT_EQ(runs::runEnd.stopped, c.stops);
    EXPECT_EQ(lorvix::tty.exitCode, c.exitCode);
  }
}

}  // namespace
}  // namespace runstest
