// Named lists follow the database within one session: after a create or a
// delete the dialogs of the same command file offer the names as they now
// are.  And a selection of every load case, closed with ";", is journalled
// so that the journal read back selects the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::ExpectInOrder;
using e2e::Outcome;
using e2e::Read;

const char* kOpenAndTransfer =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";

class ListRefresh : public e2e::JacketProgramTest {
 protected:
  // A new database NAME running the command file FILE.
  Outcome Run(const std::string& name, const std::string& file) {
    return RunCommandFile({.name = name, .file = file, .fresh = true});
  }
  // The jacket transferred into database T, then COMMANDS.
  Outcome Commands(const std::string& commands) {
    return RunCommands({kOpenAndTransfer, commands, "EXIT\n"}, {.fresh = true});
  }
};

std::string Curve(const std::string& name) {
  return "CREATE SN-CURVE " + name + " USER 'Slope 3 through 100 MPa at 1E7 cycles' 3 100E6 7 "
         "DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
}

TEST_F(ListRefresh, CreatesAndDeletesReachTheNextDialogs) {
  struct Case {
    const char* what;
    std::string commands;
    int code;
    std::vector<std::string> said;  // in this order
  };
  const Case cases[] = {
      {"a curve left by a delete is changed and printed",
       Curve("USER-C1") + Curve("USER-C2") + "DELETE SN-CURVE USER-C1\n"
           "CHANGE SN-CURVE USER-C2 USER 'Changed' 3 100E6 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 8\n"
           "DELETE SN-CURVE USER-C2\n" + Curve("USER-C3") + "PRINT SN-CURVE USER-C3\n",
       0,
       {"SN-curve USER-C1 deleted", "SN-curve USER-C2 modified", "SN-curve USER-C2 deleted",
        "SN-curve USER-C3 created", "USER-C3"}},
      // Before, the stale list let the second delete pass without deleting
      // anything and the run end with success.
      {"a deleted curve is no longer offered",
       Curve("USER-C1") + "DELETE SN-CURVE USER-C1\nDELETE SN-CURVE USER-C1\n",
       2,
       {"SN-curve USER-C1 deleted", "DELETE SN-CURVE USER-C1", "Cannot match: USER-C1",
        "INPUT FILE ERROR"}},
      // The create dialog's list is filled before the first curve is made:
      // each new curve is offered to the next change at once.
      {"a curve made after a change is changed and deleted",
       Curve("USER-C1") + "CHANGE SN-CURVE USER-C1 USER 'Changed' 3 100E6 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 8\n" +
           Curve("USER-C2") +
           "CHANGE SN-CURVE USER-C2 USER 'Changed' 3 100E6 7 ARBITRARY-TAIL 5 HORISONTAL-TAIL 8\n"
           "DELETE SN-CURVE USER-C2\n",
       0,
       {"SN-curve USER-C1 modified", "SN-curve USER-C2 created", "SN-curve USER-C2 modified",
        "SN-curve USER-C2 deleted"}},
      {"a spectrum made after a delete is deleted in turn",
       "CREATE EARTHQUAKE-SPECTRUM EQS1 'First' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
       "DELETE EARTHQUAKE-SPECTRUM EQS1\n"
       "CREATE EARTHQUAKE-SPECTRUM EQS2 'Second' ACCELERATION ( 2.5 0.4 1.5 0.2 ) ;\n"
       "DELETE EARTHQUAKE-SPECTRUM EQS2\n"
       "CREATE EARTHQUAKE-SPECTRUM EQS1 'Again' ACCELERATION ( 2.0 0.5 ) ;\n",
       0,
       {"DELETE EARTHQUAKE-SPECTRUM EQS1", "DELETE EARTHQUAKE-SPECTRUM EQS2",
        "CREATE EARTHQUAKE-SPECTRUM EQS1 'Again'"}},
      {"a spectrum's name is refused for a second spectrum at once",
       "CREATE EARTHQUAKE-SPECTRUM EQS1 'First' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
       "CREATE EARTHQUAKE-SPECTRUM EQS1 'Twice' ACCELERATION ( 2.0 0.5 ) ;\n",
       2,
       {"CREATE EARTHQUAKE-SPECTRUM EQS1 'Twice'",
        "Spectrum Name: EQS1 matches the name of an existing Earthquake Spectrum."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome s = Commands(c.commands);
    EXPECT_EQ(s.code, c.code) << s.out;
    ExpectInOrder(s.out, c.said);
    if (c.code == 0) {
      EXPECT_EQ(s.out.find("does not match alternative list"), std::string::npos) << s.out;
      EXPECT_EQ(s.out.find("Cannot match"), std::string::npos) << s.out;
    }
  }
}

TEST_F(ListRefresh, AllLoadCasesClosedBySemicolonReplayFromTheJournal) {
  const Outcome first = Commands("SELECT LOAD-CASE ONLY ALL ;\nSELECT LOAD-CASE EXCLUDE 2 ;\n"
                                 "SELECT LOAD-CASE ONLY ALL ;\nPRINT LOAD-CASE BRIEF\n");
  ASSERT_EQ(first.code, 0) << first.out;
  const std::string body = Body("T");
  EXPECT_NE(body.find("\nSELECT LOAD-CASE ONLY ALL\nSELECT LOAD-CASE EXCLUDE 2\n"
                      "SELECT LOAD-CASE ONLY ALL\n"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("ALL ALL"), std::string::npos) << body;
  // The journal read back as a command file gives the same selections.
  std::ofstream(dir_ / "replay.jnl") << body << "EXIT\n";
  const Outcome again = Run("R", "replay.jnl");
  ASSERT_EQ(again.code, 0) << again.out;
  const auto counts = [](const std::string& out) {
    std::vector<std::string> n;
    const std::string key = "Number of Loadcases selected so far is";
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
      n.push_back(out.substr(at, out.find('\n', at) - at));
    return n;
  };
  EXPECT_EQ(counts(again.out), counts(first.out));
  EXPECT_EQ(counts(first.out).size(), 3u) << first.out;
  EXPECT_EQ(Body("R"), body);
}

}  // namespace
