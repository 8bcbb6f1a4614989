// The member and joint checks split over worker processes
// (KOLVANTER_WORKERS): on a
// generated jacket whose forces are not numbers on a few members, so that
// members far apart tell something during the run, a run with four workers
// shows the same messages in the same order, leaves the same message log,
// prints the same rows and leaves the same database, word for word but
// for the clock, as a run in one process; a worker killed during
// the run stops it, the program ends with a failure status, and the
// database keeps nothing of the run and opens again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/ds/src/file_compare.h"
#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

using e2e::Outcome;
namespace fs = std::filesystem;

// The elements whose end forces are made not numbers, and in which case.
struct Spoiled {
  float element, loadCase;
};
constexpr Spoiled kSpoiled[] = {{7, 2}, {41, 4}, {88, 1}};

class WorkerRuns : public e2e::ProgramTest {
 protected:
  // A generated jacket of MEMBERS members and CASES load cases as
  // JACKET.QIN with the wave-frequency, wave-height or time-series cases of WAVES, NaN as the axial
  // force of the elements of kSpoiled: in their static load case, or in
  // every wave case when there are wave cases.
  void WriteJacket(int members, int cases, bool spoil, const jacket::Dynamics& waves = {}) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::Generate(members, cases, waves, model, error)) << error;
    const bool wave = waves.frequencies > 0 || waves.heights > 0 || waves.seriesSteps > 0;
    int changed = 0;
    for (jacket::Record& r : model.records) {
      if (!spoil || r.group != "RVFORCES" || r.words.size() < 17) continue;
      for (const Spoiled& s : kSpoiled) {
        if (r.words[2] != s.element || (wave ? r.words[1] <= cases : r.words[1] != s.loadCase)) continue;
        r.words[5] = std::numeric_limits<float>::quiet_NaN();
        ++changed;
      }
    }
    if (spoil) {
      const int waveCases = waves.frequencyDirections * waves.frequencies +
                            waves.heightDirections * waves.heights * waves.heightSteps +
                            waves.seriesDirections * waves.seriesSteps;
      ASSERT_EQ(changed, wave ? 3 * waveCases : 3);
    }
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }

  // The session of RUN (a RUN command and its print) at WORKERS workers.
  Outcome Session(const std::string& run, int workers, const std::string& setUp = "") {
    ::setenv("KOLVANTER_WORKERS", std::to_string(workers).c_str(), 1);
    const Outcome r = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                   "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                                   "SELECT LOAD-SET LOADS\n"
                                   "SELECT LOAD-CASE ONLY ALL ;\n"
                                   "SELECT MEMBERS ONLY ALL ;\n"
                                   "SET PRINT FILE LANDSCAPE ./ T\n",
                                   setUp, run, "EXIT\n"},
                                  {.print = "T.LIS", .fresh = true});
    ::unsetenv("KOLVANTER_WORKERS");
    return r;
  }
};

// TEXT without the clock: the date and time of a print page or session
// head, and the progress lines of the log.
std::string WithoutClock(const std::string& text) {
  static const std::regex clock("[0-9]{2}-[A-Z]{3}-[0-9]{4}[ A-Z:]*[0-9]{2}:[0-9]{2}:[0-9]{2}");
  static const std::regex elapsed("Progress: .*\n");
  return std::regex_replace(std::regex_replace(text, clock, "<clock>"), elapsed, "");
}

// OUT from the banner of the open of an old database on: without the
// program's head and what the library tells of the file's last close.
std::string FromOldOpen(const std::string& out) {
  const std::size_t at = out.find("Accessing an OLD model file");
  return at == std::string::npos ? "<not opened>\n" + out : out.substr(at);
}

// The hydrostatic data of the generated jacket of MEMBERS members and
// CASES load cases: still water at z = 0 over its deepest node.
std::string HydrostaticSetUp(int members, int cases) {
  jacket::Model model;
  std::string error;
  if (!jacket::Generate(members, cases, {}, model, error)) return "! no jacket: " + error + "\n";
  float depth = 0;
  for (const jacket::Record& r : model.records)
    if (r.group == "GCOORD" && r.words.size() > 4) depth = std::max(depth, -r.words[4]);
  return "DEFINE HYDROSTATIC-DATA WATER-DEPTH " + std::to_string(depth) +
         "\nDEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP\n";
}

// One SN curve on every one of MEMBERS members, and the fatigue check
// type TYPE.
std::string CurveAndType(int members, const std::string& type) {
  std::string s = "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  for (int m = 1; m <= members; ++m) s += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  return s + "SELECT FATIGUE-CHECK-TYPE " + type + "\n";
}

// The set-up of a stochastic fatigue run on the generated jacket of
// MEMBERS members: a sea of six sea states from each of the twelve
// directions of its wave cases, each as likely, and one SN curve on
// every member.
std::string StochasticSetUp(int members) {
  std::string s = "CREATE WAVE-STATISTICS WS1 'Six sea states' SCATTER-DIAGRAM PROBABILITY ( ONLY"
                  " 0.5 4.0 0.2 1.5 5.0 0.2 2.5 6.0 0.15 3.5 7.0 0.15 4.5 8.0 0.15 5.5 9.0 0.15 )\n";
  for (int d = 0; d < 12; ++d) {
    const std::string dir = std::to_string(30 * d);
    s += "ASSIGN WAVE-STATISTICS " + dir + " WS1\nASSIGN WAVE-DIRECTION-PROBABILITY " + dir + " 0.0833333\n";
  }
  return s + CurveAndType(members, "STOCHASTIC");
}

// The set-up of a deterministic fatigue run on the generated jacket of
// MEMBERS members with wave-height cases from 0 and 180 degrees: 1E8 waves
// on the log-linear line of each direction, one SN curve on every member.
std::string DeterministicSetUp(int members) {
  return "ASSIGN INDIVIDUAL-WAVE 0 LINEAR 1E8\nASSIGN INDIVIDUAL-WAVE 180 LINEAR 1E8\n" +
         CurveAndType(members, "DETERMINISTIC");
}

// The dynamic results of the fatigue runs' jackets: wave frequencies over
// 12 directions, wave heights in steps over 2, time series over 2.
struct FatigueDynamics {
  jacket::Dynamics waves, heights, series;
};
FatigueDynamics FatigueJackets() {
  FatigueDynamics d;
  d.waves.frequencyDirections = 12;
  d.waves.frequencies = 4;
  d.heights.heightDirections = 2;
  d.heights.heights = 3;
  d.heights.heightSteps = 4;
  d.series.seriesDirections = 2;
  d.series.seriesSteps = 24;
  return d;
}

TEST_F(WorkerRuns, FourWorkersGiveTheMessagesLogAndRowsOfOneProcess) {
  const std::string print = "PRINT CODE-CHECK-RESULTS R1 FULL MEMBER ABOVE 0.0 1.0 0.0 1.0\nPRINT RUN\n";
  // SPOILED, when given, the row of member 88 in the print: the load case
  // it could not check carries none of the values of the check before it
  // (another member's element number, say), so its element number shows as
  // the 0 of a value the row does not have.  WAVES the wave cases of the
  // jacket, SETUP the commands before the run, CODE the program's status.
  struct Case {
    std::string name, run, spoiled;
    jacket::Dynamics waves{};
    std::string setUp;
    int code = 2;
    std::vector<std::string> told;
  };
  const std::vector<std::string> spoiledCases = {"Member        7, load case        2",
                                                 "Member       41, load case        4",
                                                 "Member       88, load case        1"};
  const auto [waves, heights, series] = FatigueJackets();
  const std::string fatiguePrint =
      "PRINT FATIGUE-CHECK-RESULTS R1 FULL MEMBER WORST-USAGE-FACTOR SELECTED-JOINTS ABOVE 0.0 1.0 0.0 1.0\n"
      "PRINT RUN\n";
  const std::vector<Case> cases = {
      {"yield", "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK R1 'Yield check'\n" + print, "", {}, "", 2,
       spoiledCases},
      {"WSD member", "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN MEMBER-CHECK R1 'Member check'\n" + print, "", {}, "",
       2, spoiledCases},
      {"LRFD member", "SELECT CODE-OF-PRACTICE API-AISC-LRFD\nRUN MEMBER-CHECK R1 'Member check'\n" + print, "",
       {}, "", 2, spoiledCases},
      {"Eurocode member", "SELECT CODE-OF-PRACTICE EUROCODE-NS3472\nRUN MEMBER-CHECK R1 'Member check'\n" + print,
       "", {}, "", 2, spoiledCases},
      {"NPD yield", "SELECT CODE-OF-PRACTICE NPD-NS3472\nRUN YIELD-CHECK R1 'Yield check'\n" + print, "", {}, "",
       2, spoiledCases},
      {"stability", "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN STABILITY-CHECK R1 'Stability check'\n" + print, "",
       {}, "", 2, spoiledCases},
      {"hydrostatic", "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN HYDROSTATIC-CHECK R1 'Hydrostatic check'\n" + print,
       "", {}, HydrostaticSetUp(96, 5), 2, spoiledCases},
      {"NORSOK member", "SELECT CODE-OF-PRACTICE NORSOK\nRUN MEMBER-CHECK R1 'Member check'\n" + print,
       "\n 88       1            PIPE     43       *Not finite*\n                       GIRDER   0\n", {}, "", 2,
       spoiledCases},
      {"punching", "SELECT CODE-OF-PRACTICE API-AISC-WSD\nSELECT JOINTS ONLY ALL ;\nRUN PUNCH-CHECK R1 'Punching check'\n"
       "PRINT CODE-CHECK-RESULTS R1 FULL WORST-LOADCASE-ALL-BRACES ABOVE 0.0 1.0 0.0 1.0\nPRINT RUN\n", "", {}, "", 2,
       {"forces not finite, not checked"}},
      // Every member tells that it starts; the spoiled ones have damages
      // that are not numbers, and the command file fails.
      {"stochastic", "RUN FATIGUE-CHECK R1 'Stochastic run'\n" + fatiguePrint, "", waves, StochasticSetUp(96), 2,
       {"process member        1\n", "Member        7, position   1, hot spot  1: stress or damage not finite",
        "Member       41, position   1", "Member       88, position   1", "process member       96\n",
        "Members not checked, forces or stresses not finite:      3"}},
      {"deterministic", "RUN FATIGUE-CHECK R1 'Deterministic run'\n" + fatiguePrint, "", heights,
       DeterministicSetUp(96), 2,
       {"process member        1\n", "Member        7, position   1", "Member       41, position   1",
        "Member       88, position   1", "process member       96\n"}},
      {"time history", "RUN FATIGUE-CHECK R1 'Time-history run'\n" + fatiguePrint, "", series,
       CurveAndType(96, "TIME-HISTORY"), 2,
       {"process member        1\n", "Member        7, position   1", "Member       41, position   1",
        "Member       88, position   1", "process member       96\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJacket(96, 5, true, c.waves);
    const Outcome one = Session(c.run, 1, c.setUp);
    const std::string logOne = e2e::Read(dir_ / "KOLVANTER.MLG");
    const std::string databaseOne = e2e::Read(dir_ / "T.MOD");
    const Outcome four = Session(c.run, 4, c.setUp);
    const std::string logFour = e2e::Read(dir_ / "KOLVANTER.MLG");
    // The database too, word for word.
    EXPECT_EQ(dstest::DatabaseDifference(databaseOne, e2e::Read(dir_ / "T.MOD")), "");
    // The members whose forces are not numbers fail the command file.
    EXPECT_EQ(one.code, c.code) << one.out;
    EXPECT_EQ(four.code, one.code) << four.out;
    // What the members tell comes in member (or joint) order.
    e2e::ExpectInOrder(one.out, c.told);
    EXPECT_EQ(WithoutClock(four.out), WithoutClock(one.out));
    EXPECT_EQ(WithoutClock(logFour), WithoutClock(logOne));
    ASSERT_NE(one.print.find("R1 "), std::string::npos) << one.print;
    EXPECT_EQ(WithoutClock(four.print), WithoutClock(one.print));
    if (!c.spoiled.empty()) {
      EXPECT_NE(one.print.find(c.spoiled), std::string::npos) << one.print;
    }
  }
}

// A row keeps nothing of the check before it, which at several workers is
// another member's: the database is the one-process file.  Two ways the
// check before showed: member 88, whose forces in load case 1 are not
// numbers, as a rule the first member its worker checks (the one process
// checked member 87 before it); and I-section members among the tubes,
// whose checks give more results than a tube's, so that a tube's row after
// one of them kept the print fields of the I-section's extra results.
TEST_F(WorkerRuns, ARowKeepsNothingOfTheCheckBefore) {
  std::string sections = "CREATE SECTION HEB500 'Symmetric I' SYMMETRIC-I 0.5 0.3 0.03 0.02 0.0\n";
  for (const int m : {5, 17, 29, 30, 44, 58, 71, 83, 90}) sections += "ASSIGN SECTION HEB500 " + std::to_string(m) + "\n";
  struct Case {
    std::string name;
    bool spoil;
    std::string setUp, run;
    int workers;
  };
  const std::vector<Case> cases = {
      {"not checked", true, "SELECT MEMBERS ONLY 87 ;\nSELECT MEMBERS INCLUDE 88 ;\n",
       "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK R1 'Yield check'\n", 2},
      {"I-sections", false, sections,
       "SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK R1 'Yield check'\nRUN MEMBER-CHECK R2 'Member check'\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJacket(96, 5, c.spoil);
    const Outcome one = Session(c.run, 1, c.setUp);
    if (c.spoil) {
      ASSERT_NE(one.out.find("Member       88, load case        1: "), std::string::npos) << one.out;
    }
    const std::string databaseOne = e2e::Read(dir_ / "T.MOD");
    const Outcome several = Session(c.run, c.workers, c.setUp);
    EXPECT_EQ(several.code, one.code) << several.out;
    EXPECT_EQ(dstest::DatabaseDifference(databaseOne, e2e::Read(dir_ / "T.MOD")), "");
  }
}

// The processes whose parent is PID.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command name may hold blanks.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == pid)
      children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

// The state of process PID as /proc gives it ('R', 'S', 'T', 'Z', ...), 0
// when it has gone.
char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  const std::size_t close = line.rfind(')');
  char state = 0;
  if (close == std::string::npos || std::sscanf(line.c_str() + close + 1, " %c", &state) != 1) return 0;
  return state;
}

// Whether process PID is there and not yet ended (a zombie has ended).
bool Running(pid_t pid) {
  const char state = StateOf(pid);
  return state != 0 && state != 'Z' && state != 'X';
}

// The pipe that process PID waits to read from, as its descriptors name it
// ("pipe:[N]"); empty when it waits in no read or reads no pipe.
std::string PipeWaitedOn(pid_t pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream call(proc + "/syscall");
  long number = -1;
  std::string fd;
  // A process that runs shows "running" there.
  if (!(call >> number >> fd) || number != SYS_read) return {};
  std::error_code ec;
  const fs::path target = fs::read_symlink(proc + "/fd/" + std::to_string(std::stol(fd, nullptr, 16)), ec);
  return !ec && target.string().rfind("pipe:", 0) == 0 ? target.string() : std::string();
}

// The bytes process PID has written so far, -1 when that cannot be read.
long long BytesWritten(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    long long n = -1;
    if (!(io >> n)) break;
    if (key == "wchar:") return n;
  }
  return -1;
}

// Whether process PID holds the pipe PIPE open.
bool HoldsPipe(pid_t pid, const std::string& pipe) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code link;
    if (fs::read_symlink(e.path(), link).string() == pipe && !link) return true;
  }
  return false;
}

// The program started in DIR on its command file run.jnl with four
// workers, on a new database T or (OLD) the one there, its screen output
// in out.txt; -1 when it cannot be started.
pid_t StartWithFourWorkers(const fs::path& dir, bool old = false) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    std::FILE* out = std::freopen("out.txt", "w", stdout);
    if (out == nullptr || ::dup2(::fileno(stdout), 2) < 0) _exit(127);
    if (std::freopen("/dev/null", "r", stdin) == nullptr) _exit(127);
    // Below the test's own priority: on a loaded machine the test's look at
    // the workers, every 200 microseconds, still comes before they have
    // taken and sent every object of the run.
    errno = 0;
    if (::nice(10) == -1 && errno != 0) _exit(127);
    ::setenv("KOLVANTER_WORKERS", "4", 1);
    ::execl(KOLVANTER_EXE, KOLVANTER_EXE, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=T",
            old ? "/STATUS=Old" : "/STATUS=New", "/COMMAND-FILE=run.jnl", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits for program PID, started with four workers, to end (its wait
// status in STATUS), having killed one of its workers in the middle of the
// run; whether it killed one.  Each worker is stopped as soon as it is
// seen, and the run's process once all four are; each worker then goes on
// alone until it has sent something (it has taken an object then, and is
// far from the end of its share), and is stopped again.  With all four
// stopped, the run's process goes on and takes the records sent, up to the
// first object whose record it cannot have: it waits on the pipe of the
// worker that took it, which is killed there.  Should it wait instead for
// an object no worker has taken yet (each stopped between its objects),
// the workers go on for a moment and are stopped again.  Should all four
// end first, the next four the run forks are watched instead (a wind run
// forks workers for each direction).  A program still running two minutes
// after its start is killed: it hangs.
bool KillAWorker(pid_t pid, int& status) {
  bool killed = false;
  std::vector<pid_t> workers, gone;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  const auto overdue = [&] { return std::chrono::steady_clock::now() > until; };
  // The four watched have all ended: the next four are watched.
  const auto watchTheNext = [&] {
    gone.insert(gone.end(), workers.begin(), workers.end());
    workers.clear();
  };
  for (int idle = 0;; std::this_thread::sleep_for(std::chrono::microseconds(200))) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return killed;
    if (overdue()) {
      for (const pid_t p : workers) ::kill(p, SIGCONT);
      ::kill(pid, SIGCONT);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program still runs two minutes after its start";
      return killed;
    }
    if (killed) continue;
    if (workers.size() < 4) {
      for (const pid_t w : ChildrenOf(pid)) {
        if (std::find(gone.begin(), gone.end(), w) != gone.end() ||
            std::find(workers.begin(), workers.end(), w) != workers.end())
          continue;
        ::kill(w, SIGSTOP);
        workers.push_back(w);
      }
      if (workers.size() < 4) continue;
      ::kill(pid, SIGSTOP);
      for (const pid_t w : workers) {
        if (!Running(w)) continue;
        ::kill(w, SIGCONT);
        while (Running(w) && BytesWritten(w) <= 0 && !overdue())
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        ::kill(w, SIGSTOP);
      }
      if (std::none_of(workers.begin(), workers.end(), Running)) watchTheNext();
      ::kill(pid, SIGCONT);
      continue;
    }
    if (!std::all_of(workers.begin(), workers.end(), [](pid_t w) { return !Running(w) || StateOf(w) == 'T'; }))
      continue;
    // The four sent all they had before they were stopped, and the run's
    // process has taken it: it waits for none of them.
    if (std::none_of(workers.begin(), workers.end(), Running)) {
      watchTheNext();
      continue;
    }
    const std::string pipe = PipeWaitedOn(pid);
    const auto victim =
        std::find_if(workers.begin(), workers.end(), [&](pid_t w) { return !pipe.empty() && HoldsPipe(w, pipe); });
    if (victim != workers.end()) {
      killed = ::kill(*victim, SIGKILL) == 0;
      for (const pid_t w : workers) ::kill(w, SIGCONT);
    } else if (++idle == 20) {
      idle = 0;
      for (const pid_t w : workers) ::kill(w, SIGCONT);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      for (const pid_t w : workers) ::kill(w, SIGSTOP);
    }
  }
}

// A worker killed during the run: the member and joint checks keep
// nothing of the run; a fatigue run ends as when the database cannot take a row,
// keeping the members stored before, listed under the run, which stays.
TEST_F(WorkerRuns, AKilledWorkerStopsTheRunAndTheDatabaseKeepsNothingHalfWritten) {
  struct Case {
    std::string name;
    int members, cases;
    jacket::Dynamics waves;
    std::string run;
    std::vector<std::string> told;
    bool kept;
  };
  const auto [waves, heights, series] = FatigueJackets();
  const std::string members =
      "SELECT LOAD-CASE ONLY ALL ;\n"
      "SELECT MEMBERS ONLY ALL ;\n"
      "ASSIGN POSITIONS ALL CODE-CHECK OPTIONS ON OFF ON OFF OFF ON 0.4 0.112\n"
      "SELECT CODE-OF-PRACTICE API-AISC-WSD\n";
  const std::vector<std::string> memberStopped = {
      "** Worker process ended by signal   9 at member", "the run is stopped", "Code check stopped - Sorting Results",
      "The code check stopped before its end: no conclusion for the run", "M1 is not kept: its results are deleted"};
  const std::vector<Case> cases = {
      {"member", 1200, 30, {}, members + "RUN MEMBER-CHECK M1 'Member check'\n", memberStopped, false},
      {"yield", 1200, 30, {}, members + "RUN YIELD-CHECK M1 'Yield check'\n", memberStopped, false},
      {"punching",
       1200,
       30,
       {},
       "SELECT LOAD-CASE ONLY ALL ;\n"
       "SELECT JOINTS ONLY ALL ;\n"
       "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
       "RUN PUNCH-CHECK M1 'Punching check'\n",
       {"** Worker process ended by signal   9 at joint", "the run is stopped", "Code check stopped - Sorting Results",
        "The code check stopped before its end: no conclusion for the run", "M1 is not kept: its results are deleted"},
       false},
      {"stochastic", 600, 2, waves, StochasticSetUp(600) + "SELECT MEMBERS ONLY ALL ;\nRUN FATIGUE-CHECK M1 'Stochastic run'\n",
       {"** Worker process ended by signal   9 at member", "the run is stopped", "Fatigue check aborted"}, true},
      {"deterministic", 600, 2, heights,
       DeterministicSetUp(600) + "SELECT MEMBERS ONLY ALL ;\nRUN FATIGUE-CHECK M1 'Deterministic run'\n",
       {"** Worker process ended by signal   9 at member", "the run is stopped", "Fatigue check aborted"}, true},
      {"time history", 600, 2, series,
       CurveAndType(600, "TIME-HISTORY") + "SELECT MEMBERS ONLY ALL ;\nRUN FATIGUE-CHECK M1 'Time-history run'\n",
       {"** Worker process ended by signal   9 at member", "the run is stopped", "Fatigue check aborted"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJacket(c.members, c.cases, false, c.waves);
    std::ofstream(dir_ / "run.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                                       "SELECT LOAD-SET LOADS\n"
                                    << c.run << "EXIT\n";
    const pid_t pid = StartWithFourWorkers(dir_);
    ASSERT_GE(pid, 0);
    // A worker is killed while the run's process waits for its record
    // (the records before it are taken).
    int status = 0;
    const bool killed = KillAWorker(pid, status);
    const std::string out = e2e::Read(dir_ / "out.txt");
    ASSERT_TRUE(killed) << out;
    EXPECT_NE(e2e::ExitCode(status), 0) << out;
    e2e::ExpectInOrder(out, c.told);

    // The database opens again and knows the run only when it is kept.
    const Outcome again = RunCommands({"PRINT RUN\nEXIT\n"}, {.status = "Old", .file = "print.jnl"});
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(again.out.find("Run Name : M1\n") != std::string::npos, c.kept) << again.out;
  }
}

// ---- the wind fatigue run ---------------------------------------------------------------

// A generated jacket of MEMBERS members with MODES eigenmodes and the static
// wind cases of two directions (0 and 180 degrees) as JACKET.QIN in DIR.
void WriteWindJacket(const fs::path& dir, int members, int modes) {
  jacket::Model model;
  jacket::Dynamics d;
  d.modes = modes;
  d.windDirections = 2;
  std::string error;
  ASSERT_TRUE(jacket::Generate(members, 2, d, model, error)) << error;
  ASSERT_EQ(jacket::WriteFile(model, (dir / "JACKET").string(), 6, error), 0) << error;
}

// The commands that transfer the jacket and give the wind input: the two
// wind speeds of SPEEDS, the planes of PLANES, then SETUP (the wind type
// and the run scenario).
std::string WindInput(const std::string& planes, const std::string& setUp, const std::string& speeds = "5 10") {
  return "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
         "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
         "DEFINE WIND-FATIGUE WIND-SPEEDS ( " +
         speeds +
         " )\n"
         "DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES 0.25\n"
         "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1\n"
         "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY " +
         planes + " )\n" + setUp;
}

// The files a wind run WIND1 writes.
constexpr const char* kWindFiles[] = {"Wind1Kolvanter.lis", "Wind1Diagnostics.txt", "Wind1Lives.frs"};

// The wind run at four workers shows the same messages in the same order,
// leaves the same message log and database (word for word but for the
// clock), writes the same run files (the print, the diagnostics with the
// once-only notes of the first direction, the lives file) and lists the
// same SCFs applied afterwards as the run in one
// process: over every joint in one plane and in two, in one direction and
// in two, from buffeting alone and with vortex shedding and the combined
// damage; and over the joints 96 to 112 of a jacket of 600 members in
// winds strong enough for a print of most connections, where a joint
// evaluated from what the joint before it left shows in the print.
TEST_F(WorkerRuns, FourWorkersGiveTheWindRunOfOneProcess) {
  struct Case {
    std::string name;
    int members;
    std::string planes, setUp, speeds = "5 10";
  };
  const std::string all = "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 2 1 100000 1 1 4 ON\n";
  const std::vector<Case> cases = {
      {"buffeting, two directions", 40, "9 10 14", all},
      {"buffeting, one direction, two planes", 40, "9 10 14 1 2 5",
       "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 1 100000 1 2 4 ON\n"},
      {"buffeting and vortex shedding", 40, "9 10 14",
       "ASSIGN WIND-FATIGUE WIND-TYPE WIND-BUFFETING-AND-VORTEX-SHEDDING BROAD-AND-NARROW\n" + all},
      {"buffeting, 600 members", 600, "1 2 5", "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 2 96 112 1 1 4 ON\n",
       "30 60"},
  };
  const std::string run = "RUN WIND-FATIGUE-CHECK WIND1 'Wind on the generated jacket'\n"
                          "PRINT WIND-FATIGUE INPUT ALL ALL ALL ALL ALL OFF OFF OFF OFF ON ON OFF OFF OFF OFF OFF OFF "
                          "OFF OFF\nEXIT\n";
  int members = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.members != members) WriteWindJacket(dir_, members = c.members, 4);
    std::vector<std::string> one, four;
    std::string database[2];
    for (const int workers : {1, 4}) {
      for (const char* f : kWindFiles) fs::remove(dir_ / f);
      ::setenv("KOLVANTER_WORKERS", std::to_string(workers).c_str(), 1);
      const Outcome r = RunCommands({WindInput(c.planes, c.setUp, c.speeds), run}, {.fresh = true});
      ::unsetenv("KOLVANTER_WORKERS");
      EXPECT_EQ(r.code, 0) << r.out;
      database[workers == 4] = e2e::Read(dir_ / "T.MOD");
      std::vector<std::string>& got = workers == 1 ? one : four;
      got.push_back(WithoutClock(r.out));
      got.push_back(WithoutClock(e2e::Read(dir_ / "KOLVANTER.MLG")));
      for (const char* f : kWindFiles) got.push_back(WithoutClock(e2e::Read(dir_ / f)));
    }
    e2e::ExpectInOrder(e2e::Unwrapped(one[0]), {"Wind buffeting fatigue analysis started.",
                                                "elements connected",
                                                "Run: WIND1. Wind fatigue analysis completed.",
                                                "SCFs applied in last wind fatigue analysis run:"});
    EXPECT_NE(one[2].find("BUFFETING DAMAGE EVALUATED FOR"), std::string::npos) << one[2];
    EXPECT_NE(one[3].find("BrcEnds"), std::string::npos) << one[3];
    const char* what[] = {"screen", "message log", "print", "diagnostics", "lives"};
    for (std::size_t k = 0; k < one.size(); ++k) EXPECT_EQ(four[k], one[k]) << what[k];
    EXPECT_EQ(dstest::DatabaseDifference(database[0], database[1]), "");
  }
}

// The damages of a joint do not depend on the joint evaluated before it:
// on a generated jacket of 600 members the brace ends of joint 106 take
// the same damages in a run over joints 105 and 106 as in a run of joint
// 106 alone (the wind speeds high enough for damages above the print
// limit), the hot spot of largest damage among them.
TEST_F(WorkerRuns, AJointsDamagesDoNotDependOnTheJointBefore) {
  WriteWindJacket(dir_, 600, 4);
  const auto rowsOf106 = [&](const std::string& joints) {
    ::setenv("KOLVANTER_WORKERS", "1", 1);
    const Outcome r = RunCommands(
        {WindInput("1 2 5", "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 " + joints + " 1 1 4 OFF\n", "30 60"),
         "RUN WIND-FATIGUE-CHECK WIND1 'Wind on the generated jacket'\nEXIT\n"},
        {.fresh = true});
    ::unsetenv("KOLVANTER_WORKERS");
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string print = e2e::Read(dir_ / "Wind1Kolvanter.lis");
    // The rows of the direction's damage table that start at joint 106.
    std::string rows;
    const std::size_t table = print.find("BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1");
    std::istringstream in(table == std::string::npos ? "" : print.substr(table));
    for (std::string line; std::getline(in, line) && line.find("20 WORST") == std::string::npos;)
      if (line.rfind("     106 ", 0) == 0) rows += line + "\n";
    return rows;
  };
  const std::string alone = rowsOf106("106 106");
  ASSERT_NE(alone.find("     106     105 1 1 1 "), std::string::npos) << alone;
  EXPECT_EQ(rowsOf106("105 106"), alone);
}

// A worker of the wind run killed during its walk over the joints: the run
// stops there with the failure of the run, the program ends with a failure
// status and does not hang, and the database opens again.
TEST_F(WorkerRuns, AKilledWorkerStopsTheWindRun) {
  WriteWindJacket(dir_, 600, 8);
  std::ofstream(dir_ / "run.jnl") << WindInput("1 2 5", "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 2 1 "
                                                        "100000 1 1 8 OFF\n")
                                  << "RUN WIND-FATIGUE-CHECK WIND1 'Wind on the generated jacket'\nEXIT\n";
  const pid_t pid = StartWithFourWorkers(dir_);
  ASSERT_GE(pid, 0);
  // A worker of the first direction is killed while the run's process
  // waits for its record.
  int status = 0;
  const bool killed = KillAWorker(pid, status);
  const std::string out = e2e::Unwrapped(e2e::Read(dir_ / "out.txt"));
  ASSERT_TRUE(killed) << out;
  EXPECT_NE(e2e::ExitCode(status), 0) << out;
  e2e::ExpectInOrder(out, {"Wind buffeting fatigue analysis started.", "** Worker process ended by signal   9 at joint",
                           "the run is stopped", "Error return from DAMAGE.",
                           "Error return from KUKAVUL. Error detected in run execution."});
  EXPECT_EQ(out.find("Wind fatigue analysis completed."), std::string::npos) << out;
  const Outcome again = RunCommands({"PRINT RUN\nEXIT\n"}, {.status = "Old", .file = "print.jnl"});
  EXPECT_EQ(again.code, 0) << again.out;
}

// The run's process killed during a run (a member check, a wind run) of
// a session on a database that an earlier session saved: its workers end
// with it, none works on alone, and the database opens again as that
// session left it, as after a killed run in one process: nothing of the
// killed session stays, neither the transfer nor the run's set-up.
TEST_F(WorkerRuns, WorkersEndWithAKilledRunProcess) {
  struct Case {
    std::string name;
    bool wind;
    std::string commands;
  };
  const std::vector<Case> cases = {
      {"member check", false,
       "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
       "SELECT LOAD-SET LOADS\n"
       "SELECT LOAD-CASE ONLY ALL ;\n"
       "SELECT MEMBERS ONLY ALL ;\n"
       "ASSIGN POSITIONS ALL CODE-CHECK OPTIONS ON OFF ON OFF OFF ON 0.4 0.112\n"
       "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
       "RUN MEMBER-CHECK M1 'Member check'\n"
       "EXIT\n"},
      {"wind run", true,
       WindInput("1 2 5", "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 2 1 100000 1 1 8 OFF\n") +
           "RUN WIND-FATIGUE-CHECK WIND1 'Wind on the generated jacket'\nEXIT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wind) WriteWindJacket(dir_, 600, 8);
    else WriteJacket(1200, 30, false, {});
    ASSERT_EQ(RunCommands({"EXIT\n"}, {.file = "open.jnl", .fresh = true}).code, 0);
    const Outcome saved = RunCommands({"EXIT\n"}, {.status = "Old", .file = "open.jnl"});
    ASSERT_EQ(saved.code, 0) << saved.out;
    std::ofstream(dir_ / "run.jnl") << c.commands;
    const pid_t pid = StartWithFourWorkers(dir_, true);
    ASSERT_GE(pid, 0);
    std::vector<pid_t> workers;
    int status = 0;
    bool ended = false;
    while (workers.size() < 4) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
      workers = ChildrenOf(pid);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(ended) << "the run ended before its workers were seen";
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const pid_t w : workers) {
      while (Running(w) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_FALSE(Running(w)) << "worker " << w << " works on after the run's process";
    }
    // What the open tells of the database (its superelement and load set,
    // none yet) is what it told before the killed session.
    const Outcome again = RunCommands({"EXIT\n"}, {.status = "Old", .file = "open.jnl"});
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(FromOldOpen(again.out), FromOldOpen(saved.out));
  }
}

}  // namespace
