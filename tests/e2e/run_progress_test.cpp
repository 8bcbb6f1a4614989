// The progress of a member and a joint run on the sample jacket and of a
// fatigue run on a generated one, in batch runs from a command file:
// without a terminal the progress goes to the message log only, at the
// interval of KOLVANTER_PROGRESS_INTERVAL, and the standard output and the
// print file are those of a run that reports none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <string>

#include "tests/e2e/e2e_fixture.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace run_progress {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Read;

// The interval in the environment of the runs of one test, taken away
// again at its end.
class Interval {
 public:
  explicit Interval(const char* seconds) {
    if (seconds != nullptr) ::setenv(kName, seconds, 1);
  }
  ~Interval() { ::unsetenv(kName); }
  Interval(const Interval&) = delete;
  Interval& operator=(const Interval&) = delete;

 private:
  static constexpr const char* kName = "KOLVANTER_PROGRESS_INTERVAL";
};

class RunProgress : public e2e::JacketProgramTest {
 protected:
  // A yield check of every member and a punching check of every joint,
  // both printed to JACKET.LIS, with the interval SECONDS (nullptr: none
  // set); the message log read back into LOG.
  Outcome Run(const char* seconds, std::string& log) {
    const Interval interval(seconds);
    const Outcome r = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                   "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                                   "SELECT LOAD-SET LOADS\n"
                                   "SELECT LOAD-CASE ONLY ALL ;\n"
                                   "SET PRINT FILE LANDSCAPE ./ JACKET\n"
                                   "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                                   "SELECT MEMBERS ONLY ALL ;\n"
                                   "RUN YIELD-CHECK Y1 'Yield check'\n"
                                   "SELECT JOINTS ONLY ALL ;\n"
                                   "RUN PUNCH-CHECK P1 'Punching shear check'\n"
                                   "PRINT RUN\n"
                                   "EXIT\n"},
                                  {.print = "JACKET.LIS", .journal = true, .fresh = true});
    log = Read(dir_ / "KOLVANTER.MLG");
    return r;
  }

  // TEXT with its clock times (hh:mm:ss) and dates (dd-MMM-yyyy) blanked
  // out: two runs differ in nothing else.
  static std::string Timeless(const std::string& text) {
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}:[0-9]{2}");
    static const std::regex date("[0-9]{1,2}-[A-Za-z]{3}-[0-9]{2,4}");
    return std::regex_replace(std::regex_replace(text, clock, "hh:mm:ss"), date, "dd-mmm-yyyy");
  }
};

TEST_F(RunProgress, ABatchRunShowsAndPrintsTheSameWithProgressInTheLog) {
  std::string quietLog, busyLog;
  const Outcome quiet = Run(nullptr, quietLog);
  const Outcome busy = Run("0", busyLog);
  ASSERT_EQ(quiet.code, 0) << quiet.out;
  ASSERT_EQ(busy.code, 0) << busy.out;
  ASSERT_NE(quiet.print.find("Y1"), std::string::npos) << quiet.print;
  EXPECT_EQ(Timeless(busy.out), Timeless(quiet.out));
  EXPECT_EQ(Timeless(busy.print), Timeless(quiet.print));
  EXPECT_EQ(busy.body, quiet.body);
  for (const Outcome* r : {&quiet, &busy}) {
    EXPECT_EQ(r->out.find("Progress:"), std::string::npos) << r->out;
    EXPECT_EQ(r->out.find('\r'), std::string::npos) << r->out;
    EXPECT_EQ(r->print.find("Progress:"), std::string::npos) << r->print;
  }
  // The default interval of 30 s is far beyond these runs.
  EXPECT_EQ(quietLog.find("Progress:"), std::string::npos) << quietLog;
}

TEST_F(RunProgress, AShortIntervalPutsProgressLinesInTheMessageLog) {
  std::string log;
  const Outcome r = Run("0", log);
  ASSERT_EQ(r.code, 0) << r.out;
  // The sample jacket has 8 members (4 legs, 4 braces) and 8 joints; an
  // interval of 0 gives a line as each begins, the first before any is done.
  e2e::ExpectInOrder(log, {"Performing code check", "Progress: 0 of 8 members done, elapsed ",
                           "Progress: 7 of 8 members done, elapsed ", "Performing code check",
                           "Progress: 0 of 8 joints done, elapsed ", "Progress: 7 of 8 joints done, elapsed "});
  EXPECT_EQ(log.find("Progress: 8 of 8"), std::string::npos) << log;
}

TEST_F(RunProgress, AFatigueRunPutsProgressLinesInTheMessageLog) {
  // A generated jacket of 40 members with the wave heights of two
  // directions (1E8 waves on the log-linear line of each) and an SN curve
  // on every member: a deterministic fatigue run over all 40.
  ASSERT_EQ(e2e::ExitCode(GenerateJacket("--size 40 2 --wave-heights 2 3 4")), 0);
  std::string commands =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
      "ASSIGN INDIVIDUAL-WAVE 0 LINEAR 1E8\nASSIGN INDIVIDUAL-WAVE 180 LINEAR 1E8\n"
      "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  for (int m = 1; m <= 40; ++m) commands += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  commands += "SELECT MEMBERS ONLY ALL ;\nRUN FATIGUE-CHECK FAT1 'Fatigue with progress'\nEXIT\n";
  const Interval interval("0");
  const Outcome r = RunCommands({commands});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("Progress:"), std::string::npos) << r.out;
  e2e::ExpectInOrder(Read(dir_ / "KOLVANTER.MLG"),
                     {"Performing fatigue check", "Progress: 0 of 40 members done, elapsed ",
                      "Progress: 39 of 40 members done, elapsed ", "Fatigue check completed"});
}

// A full print of a member run of 10,000 rows (200 members under 50 load
// cases, the size at which the run's lists are read in more than one
// piece) is whole, without a database error, and shows its progress member
// by member in the message log after the run's own.
TEST_F(RunProgress, ALongMemberPrintIsWholeAndShowsItsProgress) {
  ASSERT_EQ(e2e::ExitCode(GenerateJacket("--size 200 50")), 0);
  const Interval interval("0");
  const Outcome r = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                 "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                                 "SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\nSELECT MEMBERS ONLY ALL ;\n"
                                 "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK Y1 'Yield check'\n"
                                 "SET PRINT FILE LANDSCAPE ./ BIG\n"
                                 "PRINT CODE-CHECK-RESULTS Y1 FULL SELECTED-MEMBERS-AND-LOADCASES ABOVE 0.0 1.0 0.0 1.0\n"
                                 "EXIT\n"},
                                {.print = "BIG.LIS", .fresh = true});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("REQUESTED LENGTH OF DATA IS TOO BIG"), std::string::npos) << r.out;
  // One row per member and load case, the last member's last case at the end.
  static const std::regex row("\n [0-9]+ +[0-9]+ +OPR ");
  std::size_t rows = 0;
  std::string last;
  for (auto it = std::sregex_iterator(r.print.begin(), r.print.end(), row); it != std::sregex_iterator(); ++it) {
    ++rows;
    last = it->str();
  }
  EXPECT_EQ(rows, 10000U);
  EXPECT_TRUE(std::regex_match(last, std::regex("\\n 200 +50 +OPR "))) << last;
  e2e::ExpectInOrder(Read(dir_ / "KOLVANTER.MLG"),
                     {"Performing code check", "Progress: 199 of 200 members done", "PRINT CODE-CHECK-RESULTS Y1 FULL",
                      "Progress: 0 of 200 members done", "Progress: 199 of 200 members done"});
}

}  // namespace run_progress
