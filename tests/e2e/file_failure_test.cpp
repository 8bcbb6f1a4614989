// Files that cannot be opened or written, tried with the real program on
// the sample jacket: a print file in a folder that does not exist, a disk
// that fills while the program writes each of its files, and a database
// that may not be written.  Every such failure is told with the file and
// the reason, the run ends with 1 (the database could not be opened or
// saved) or 2 (a command failed), and the database reopens with what was
// last saved.
//
// The full disk comes from a small library loaded into the program with
// LD_PRELOAD (FAILDISK_LIB): writes to the files whose path holds a given
// text fail with ENOSPC once a given number of bytes has been written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;

constexpr const char* kOpenAndTransfer =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";

// A yield check of every member, its results and the member data printed
// into X.LIS, the export journal asked for, and the end: every kind of
// file the program writes in a session, but the fatigue reports.
constexpr const char* kWork =
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SELECT MEMBERS ONLY ALL ;\n"
    "RUN YIELD-CHECK YIELD1 'Yield check'\n"
    "SET PRINT FILE LANDSCAPE ./ X\n"
    "PRINT CODE-CHECK-RESULTS YIELD1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
    "PRINT MEMBER GEOMETRY-AND-MATERIAL ALL\n"
    "DEFINE TORNELUX-INPUT ON\n"
    "EXIT\n";

constexpr const char* kNoSpace = ": 608:NO SPACE LEFT ON DEVICE";

class FileFailure : public e2e::JacketProgramTest {
 protected:
  // The program in line mode with ARGS, its writes failing as ENV says
  // (variables of the failing disk, "" for none).  A program built with a
  // dynamically linked address sanitizer checks that its runtime comes
  // first; the failing disk stands in front of it on purpose.
  Outcome Run(const std::string& env, const std::string& args) const {
    std::string cmd = "cd '";
    cmd += dir_.string();
    cmd += "' && ";
    if (!env.empty()) {
      cmd += "env ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='";
      cmd += FAILDISK_LIB;
      cmd += "' ";
      cmd += env;
      cmd += " ";
    }
    cmd += LineCommand(args);
    cmd += " </dev/null >out.txt 2>&1";
    Outcome r;
    r.code = e2e::ExitCode(std::system(cmd.c_str()));
    r.out = e2e::Read(dir_ / "out.txt");
    return r;
  }

  // The program on COMMANDS, on the database T of status STATUS.
  Outcome Session(const std::string& commands, const std::string& status = "Old",
                  const std::string& env = "") const {
    std::ofstream(dir_ / "session.jnl") << commands;
    return Run(env, "/PREFIX=./ /NAME=T /STATUS=" + status + " /COMMAND-FILE=session.jnl");
  }

  // The database T with the sample jacket transferred, saved and closed;
  // kept as BASE.MOD.
  void MakeBase() {
    const Outcome base = Session(std::string(kOpenAndTransfer) + "EXIT\n", "New");
    ASSERT_EQ(base.code, 0) << base.out;
    fs::copy_file(dir_ / "T.MOD", dir_ / "BASE.MOD", fs::copy_options::overwrite_existing);
  }

  // The database T opened again without a failing disk: what it says of
  // its superelement and its runs.
  Outcome Reopened() const {
    return Session("PRINT SUPERELEMENT\nPRINT RUN\nEXIT\n");
  }

  // The failing disk's variables: writes to the files whose path holds
  // FILE fail once BYTES more have been written.  Built by appending: g++ 12
  // warns, at -O2, of bounds it cannot see in a chain of "+" on temporaries.
  static std::string Full(const std::string& file, const std::string& bytes) {
    std::string env = "KV_FAILDISK_PATH='";
    env += file;
    env += "' KV_FAILDISK_BYTES=";
    env += bytes;
    return env;
  }

  static bool Has(const Outcome& r, const std::string& text) {
    return r.out.find(text) != std::string::npos;
  }
  static std::size_t Count(const std::string& out, const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
    return n;
  }
  // No end of the program that is a fault of its own.
  static void ExpectNoWalkback(const Outcome& r) {
    EXPECT_FALSE(Has(r, "WALKBACK")) << r.out;
    EXPECT_FALSE(Has(r, "ILLEGAL USE")) << r.out;
    EXPECT_FALSE(Has(r, "FATAL")) << r.out;
    EXPECT_FALSE(Has(r, "Programming error")) << r.out;
  }
};

// The print file is opened when the first table of a print is written: a
// folder that does not exist, or one where no file can be made, loses the
// print.  It is said once, at the print, with the file and the reason; the
// print was not carried out, so the rest of the command file is dropped
// and the run ends with 2.
TEST_F(FileFailure, APrintFileThatCannotBeOpenedFailsItsPrint) {
  // The curves, statistics and functions of the environment and fatigue
  // library's prints, which print through the same module.
  const std::string library =
      "CREATE SN-CURVE LOW USER 'Low' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
      "CREATE WAVE-STATISTICS WS1 'One sea state' SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 1.0 )\n"
      "CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4\n"
      "CREATE EARTHQUAKE-SPECTRUM EQS1 'Design spectrum' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
      "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD1 'Five percent' CONSTANT 0.05\n";
  struct Case {
    const char* folder;
    const char* print;
  };
  const Case cases[] = {
      {"./nosuchdir/", "PRINT CODE-OF-PRACTICE"},
      {"./nosuchdir/", "PRINT MEMBER GEOMETRY-AND-MATERIAL ALL"},
      {"/proc/", "PRINT CODE-OF-PRACTICE"},
      {"/proc/", "PRINT MEMBER GEOMETRY-AND-MATERIAL ALL"},
      {"./nosuchdir/", "PRINT SN-CURVE LOW"},
      {"/proc/", "PRINT SN-CURVE LOW"},
      {"./nosuchdir/", "PRINT WAVE-STATISTICS WS1"},
      {"./nosuchdir/", "PRINT WAVE-SPREADING-FUNCTION COS4 30"},
      {"./nosuchdir/", "PRINT EARTHQUAKE-SPECTRUM EQS1"},
      {"./nosuchdir/", "PRINT EARTHQUAKE-DAMPING-FUNCTION EQD1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.print);
    fs::remove(dir_ / "T.MOD");
    fs::remove(dir_ / "T.JNL");
    const Outcome r = Session(std::string(kOpenAndTransfer) + library + "SET PRINT FILE LANDSCAPE " +
                                  c.folder + " X\n" + c.print + "\nPRINT SUPERELEMENT\nEXIT\n",
                              "New");
    EXPECT_EQ(r.code, 2) << r.out;
    const std::string told = std::string("Error during open of print file ") + c.folder + "X.LIS: ";
    EXPECT_EQ(Count(r.out, told), 1u) << r.out;
    // A folder that does not exist: the file is not found.
    if (std::string(c.folder) == "./nosuchdir/") {
      EXPECT_TRUE(Has(r, told + "29:FILE NOT FOUND")) << r.out;
    }
    // The print and what follows it were not carried out.
    const std::string body = Body("T");
    EXPECT_NE(body.find("SET PRINT FILE"), std::string::npos) << body;
    EXPECT_EQ(Count(body, "PRINT "), 1u) << body;
    EXPECT_FALSE(Has(r, "Superelement Name : JACKET")) << r.out;
  }
}

// A disk that fills while the program writes one of its files.  Each write
// path is tried with no room at all and, for the database, with room for
// its open but not for the session's save.  Every failure names the file
// and the reason; a database that could not be opened or saved ends the run
// with 1, any other file with 2; no run ends in a walkback; and the
// database opens again afterwards, with the session's save when it could
// be made and with the one before it when not.
TEST_F(FileFailure, EveryWritePathOnAFullDiskIsToldAndTheDatabaseReopens) {
  MakeBase();
  struct Case {
    const char* file;   // the path text whose writes fail
    const char* bytes;  // what may still be written
    int code;
    std::string told;   // the message that names the file and the reason
    bool saved;         // the session's save reached the database
  };
  const Case cases[] = {
      // The database: its open, a page put out during the session, its save.
      {"T.MOD$", "0", 1, std::string("Error writing file ./T.MOD") + kNoSpace, false},
      {"T.MOD$", "20000", 1, std::string("Error writing file ./T.MOD") + kNoSpace, false},
      {"T.MOD$", "100000", 1, std::string("Error writing file ./T.MOD") + kNoSpace, false},
      // The rollback file, at the first page kept and later.
      {"T.MOD.rbk", "0", 1, std::string("Error writing file ./T.MOD.rbk") + kNoSpace, false},
      {"T.MOD.rbk", "100000", 1, std::string("Error writing file ./T.MOD.rbk") + kNoSpace, false},
      // The scratch files of the data handling system, made at the start.
      {"SCR00", "0", 1, std::string("SCR0010") + kNoSpace, false},
      // The print file, the journal, the message log, the export journal.
      {"X.LIS", "0", 2, std::string("Error writing file ./X.LIS") + kNoSpace, true},
      {"T.JNL", "0", 2, std::string("Cannot write journal file: ./T.JNL") + kNoSpace, true},
      {"KOLVANTER.MLG", "0", 2, std::string("Error writing file KOLVANTER.MLG") + kNoSpace, true},
      {"KV2TX.JNL", "0", 2, std::string("Error writing file ./KV2TX.JNL") + kNoSpace, true},
      // Room for the first lines: the disk fills in the middle of a write.
      {"X.LIS", "3000", 2, std::string("Error writing file ./X.LIS") + kNoSpace, true},
      {"T.JNL", "400", 2, std::string("Cannot write journal file: ./T.JNL") + kNoSpace, true},
      {"KOLVANTER.MLG", "3000", 2, std::string("Error writing file KOLVANTER.MLG") + kNoSpace, true},
      {"KV2TX.JNL", "500", 2, std::string("Error writing file ./KV2TX.JNL") + kNoSpace, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + c.bytes + " bytes free");
    fs::copy_file(dir_ / "BASE.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    for (const char* f : {"X.LIS", "KV2TX.JNL", "T.JNL", "T.MOD.rbk"}) fs::remove(dir_ / f);
    const Outcome r = Session(kWork, "Old", Full(c.file, c.bytes));
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_EQ(Count(r.out, c.told), 1u) << r.out;
    ExpectNoWalkback(r);

    const Outcome again = Reopened();
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(Has(again, "Superelement Name : JACKET")) << again.out;
    EXPECT_EQ(Has(again, "YIELD1"), c.saved) << again.out;
  }
}

// A code check at four workers on a disk that fills during the run: the
// run's process stores the workers' rows and a thread of it writes the
// filled pages behind them, so the disk's end is met in the middle of the
// run.  The row that could not be stored is told once, the run ends and
// is not kept, and the database reopens as it was saved before the run.
// No usage record is tried after the first the database refuses: the
// joint check once wrote those of every joint checked before it stopped,
// several hundred, each refused with the database's message.
TEST_F(FileFailure, ADiskThatFillsDuringAWorkerRunStopsItOnceAndTheDatabaseReopens) {
  ASSERT_EQ(GenerateJacket("--size 1200 30"), 0);
  const Outcome base = Session(std::string(kOpenAndTransfer) + "EXIT\n", "New");
  ASSERT_EQ(base.code, 0) << base.out;
  fs::copy_file(dir_ / "T.MOD", dir_ / "BASE.MOD", fs::copy_options::overwrite_existing);
  const std::string selected =
      "SELECT LOAD-SET LOADS\n"
      "SELECT LOAD-CASE ONLY ALL ;\n"
      "SELECT MEMBERS ONLY ALL ;\n"
      "SELECT JOINTS ONLY ALL ;\n"
      "ASSIGN POSITIONS ALL CODE-CHECK OPTIONS ON OFF ON OFF OFF ON 0.4 0.112\n"
      "SELECT CODE-OF-PRACTICE API-AISC-WSD\n";
  for (const char* run : {"YIELD-CHECK", "MEMBER-CHECK", "PUNCH-CHECK"}) {
    SCOPED_TRACE(run);
    fs::copy_file(dir_ / "BASE.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    fs::remove(dir_ / "T.MOD.rbk");
    // 3 MB: past what the session writes before the run; each run's
    // rows fill 9 MB or more of pages, and the thread writing them is
    // never more than 4 MiB behind, however slow the machine.
    const Outcome r = Session(selected + "RUN " + run + " M1 'Full disk'\nEXIT\n", "Old",
                              "KOLVANTER_WORKERS=4 " + Full("T.MOD$", "3000000"));
    EXPECT_EQ(r.code, 1) << r.out;
    // The first write that meets the full disk is told once: a row, or an
    // entry of the run's message list, which stops the run as a row does.
    EXPECT_EQ(Count(r.out, "could not be stored") + Count(r.out, "The database could not take the run's list of"), 1u)
        << r.out;
    // The database's reason at that write, and at most twice more around
    // it (the first usage record tried after it, for one).  Which write
    // meets the full disk first depends on when the thread writing the
    // pages behind finds it; before the mend every record after the row
    // told it again, hundreds of times.
    EXPECT_LE(Count(r.out, "Failed to ALLOCATE DISC SPACE for DATABASE file"), 3u) << r.out;
    EXPECT_EQ(Count(r.out, "M1 is not kept"), 1u) << r.out;
    ExpectNoWalkback(r);

    const Outcome again = Reopened();
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(Has(again, "Superelement Name : JACKET")) << again.out;
    EXPECT_FALSE(Has(again, "Run Name : M1")) << again.out;
  }
}

// The fatigue dump: a deterministic fatigue run of a generated jacket with
// wave heights writes its hot-spot stress ranges into FD.DMP, and with a
// full disk says which file it could not write and fails the run's
// command.  The dump choices of the run's type are given one per command,
// after the word of their group.
TEST_F(FileFailure, AFatigueDumpOnAFullDiskIsTold) {
  ASSERT_EQ(e2e::ExitCode(GenerateJacket("--size 40 2 --wave-heights 2 3 4")), 0);
  const std::string work = std::string(kOpenAndTransfer) +
                           "CREATE SN-CURVE LOW USER 'Low' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
                           "ASSIGN INDIVIDUAL-WAVE 0 LINEAR 1E8\n"
                           "ASSIGN INDIVIDUAL-WAVE 180 LINEAR 1E8\n"
                           "DEFINE FATIGUE-DUMP DUMP-FILE-NAME 'FD'\n"
                           "DEFINE FATIGUE-DUMP DETERMINISTIC HOT-SPOT-STRESS-RANGE ON\n"
                           "SELECT MEMBERS ONLY ALL ;\n"
                           "RUN FATIGUE-CHECK FAT1 'Fatigue with a dump'\n"
                           "EXIT\n";
  const Outcome written = Session(work, "New");
  EXPECT_EQ(written.code, 0) << written.out;
  ASSERT_TRUE(fs::exists(dir_ / "FD.DMP")) << written.out;
  EXPECT_GT(fs::file_size(dir_ / "FD.DMP"), 0u);
  e2e::ExpectInOrder(e2e::Read(dir_ / "T.JNL"), {"DEFINE FATIGUE-DUMP DUMP-FILE-NAME", "DEFINE FATIGUE-DUMP DETERMINISTIC"});

  for (const char* f : {"T.MOD", "T.JNL", "FD.DMP"}) fs::remove(dir_ / f);
  const Outcome full = Session(work, "New", Full("FD.DMP", "0"));
  EXPECT_EQ(full.code, 2) << full.out;
  EXPECT_EQ(Count(full.out, std::string("FD.DMP") + kNoSpace), 1u) << full.out;
  ExpectNoWalkback(full);

  // A dump that cannot be opened (a folder of its name is in the way) is
  // told with its reason, and the run does not start.
  for (const char* f : {"T.MOD", "T.JNL"}) fs::remove(dir_ / f);
  fs::remove(dir_ / "FD.DMP");
  fs::create_directory(dir_ / "FD.DMP");
  const Outcome refused = Session(work, "New");
  EXPECT_EQ(refused.code, 2) << refused.out;
  e2e::ExpectInOrder(refused.out, {"Error when opening FD.DMP, Ensure that the file is not in use\n",
                                   "43:FILE NAME SPECIFICATION ERROR\n", "Fatigue check aborted"});
  ExpectNoWalkback(refused);
}

// The fatigue reports on a full disk: the stochastic run's exceedance
// dump (.PEX), and the time-history run's damage dump (.DMP), stress time
// series (.TMS) and damage file (.QIN), with no room at all and with room
// for a part of them.  Each is told with the file and the reason, the run
// ends with 2, and the database opens again.
TEST_F(FileFailure, EveryFatigueReportOnAFullDiskIsTold) {
  const std::string curve = "CREATE SN-CURVE LOW USER 'Low' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  const std::string stochastic =
      "CREATE WAVE-STATISTICS WS1 'One sea state' SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 1.0 )\n"
      "ASSIGN WAVE-STATISTICS 0 WS1\n"
      "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
      "DEFINE FATIGUE-DUMP DUMP-FILE-NAME 'FS'\n"
      "DEFINE FATIGUE-DUMP STOCHASTIC PROBABILITY-OF-EXCEEDANCE ON\n";
  const std::string timeHistory =
      "DEFINE FATIGUE-DAMAGE-TO-FILE ON ./ DAM QIN-DIRECT-ACCESS\n"
      "DEFINE FATIGUE-DUMP DUMP-FILE-NAME 'FD'\n"
      "DEFINE FATIGUE-DUMP TIME-HISTORY TIME-HISTORY-FATIGUE-DAMAGE ON\n"
      "DEFINE FATIGUE-DUMP TIME-HISTORY FATIGUE-STRESS-TIME-SERIES WORST-HOTSPOT\n";
  struct Case {
    const char* jacket;  // the generator's options for the run's results
    const std::string& commands;
    const char* file;
    const char* bytes;
    const char* told;  // the file as the message names it
  };
  const char* kWaves = "--wave-frequencies 4 12 --modes 2";
  const char* kHistories = "--time-histories 2 24 --modes 2";
  const Case cases[] = {
      {kWaves, stochastic, "FS.PEX", "0", "FS.PEX"},
      {kWaves, stochastic, "FS.PEX", "10000", "FS.PEX"},
      {kHistories, timeHistory, "FD.DMP", "0", "FD.DMP"},
      {kHistories, timeHistory, "FD.DMP", "10000", "FD.DMP"},
      {kHistories, timeHistory, "FD.TMS", "0", "FD.TMS"},
      {kHistories, timeHistory, "FD.TMS", "10000", "FD.TMS"},
      {kHistories, timeHistory, "DAM.QIN", "0", "./DAM.QIN"},
      {kHistories, timeHistory, "DAM.QIN", "10000", "./DAM.QIN"},
  };
  std::string made;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + c.bytes + " bytes free");
    if (made != c.jacket) {
      std::string options = "--size 40 2 ";
      options += c.jacket;
      ASSERT_EQ(e2e::ExitCode(GenerateJacket(options)), 0);
      made = c.jacket;
    }
    for (const char* f : {"T.MOD", "T.JNL", "FS.PEX", "FD.DMP", "FD.TMS", "DAM.QIN"}) fs::remove(dir_ / f);
    const Outcome r = Session(std::string(kOpenAndTransfer) + curve + c.commands +
                                  "SELECT MEMBERS ONLY ALL ;\n"
                                  "RUN FATIGUE-CHECK FAT1 'Fatigue with its reports'\nEXIT\n",
                              "New", Full(c.file, c.bytes));
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(Count(r.out, std::string("Error writing file ") + c.told + kNoSpace), 1u) << r.out;
    ExpectNoWalkback(r);
    const Outcome again = Reopened();
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(Has(again, "Superelement Name : JACKET")) << again.out;
  }
}

// Files opened on the way that cannot be opened: a folder of their name
// stands where each would be made.  Each is told with the file and the
// reason; the work it belongs to goes on without it (the check run is
// kept, the session is saved), and the run ends with 2.
TEST_F(FileFailure, AFileThatCannotBeOpenedIsToldAndTheRunEndsWithTwo) {
  MakeBase();
  struct Case {
    const char* what;
    const char* folder;       // made where the file would be
    const char* commands;     // before the check run and the exit
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"buckling length dump", "YIELD1BUCK.TMP", "DEFINE BUCKLING-LENGTH-DUMP ON\n",
       {"Error when opening dump file YIELD1BUCK.TMP:\n", "43:FILE NAME SPECIFICATION ERROR\n"}},
      {"export journal", "KV2TX.JNL", "DEFINE TORNELUX-INPUT ON\n",
       {"KV2TX: The journal file could not be opened:\n", "./KV2TX.JNL\n",
        "43:FILE NAME SPECIFICATION ERROR\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(dir_ / "BASE.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    fs::remove_all(dir_ / c.folder);
    fs::create_directory(dir_ / c.folder);
    const Outcome r = Session(std::string("SELECT LOAD-SET LOADS\nSELECT LOAD-CASE ONLY ALL ;\n"
                                          "SELECT MEMBERS ONLY ALL ;\n") +
                              c.commands + "RUN YIELD-CHECK YIELD1 'Yield check'\nEXIT\n");
    EXPECT_EQ(r.code, 2) << r.out;
    e2e::ExpectInOrder(r.out, c.told);
    ExpectNoWalkback(r);
    fs::remove_all(dir_ / c.folder);
    const Outcome again = Reopened();
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(Has(again, "YIELD1")) << again.out;
  }
}

// A journal that cannot be opened (the failing disk refuses it as the
// system refuses a file without write permission): the session says why,
// never that the journal was opened, and ends with 1 before any command;
// an old database is closed and saved as it was, a new one is not left
// half made.
TEST_F(FileFailure, AJournalThatCannotBeOpenedEndsTheSessionWithItsDatabaseSaved) {
  MakeBase();
  for (const char* status : {"Old", "New"}) {
    SCOPED_TRACE(status);
    fs::copy_file(dir_ / "BASE.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
    fs::remove(dir_ / "T.MOD.rbk");
    const Outcome r = Session("PRINT SUPERELEMENT\nEXIT\n", status, "KV_FAILDISK_OPEN=/T.JNL");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_EQ(Count(r.out, std::string("Cannot open journal file: ./T.JNL with status: ") + status +
                               ": 600:ACCESS NOT ALLOWED\n"),
              1u)
        << r.out;
    EXPECT_FALSE(Has(r, "journal file opened")) << r.out;
    EXPECT_FALSE(Has(r, "journal file created")) << r.out;
    EXPECT_FALSE(Has(r, "Superelement Name")) << r.out;
    ExpectNoWalkback(r);
    EXPECT_FALSE(fs::exists(dir_ / "T.MOD.rbk"));
    if (std::string(status) == "New") {
      EXPECT_FALSE(fs::exists(dir_ / "T.MOD"));
      continue;
    }
    const Outcome again = Reopened();
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_TRUE(Has(again, "OLD journal file opened")) << again.out;
    EXPECT_TRUE(Has(again, "Superelement Name : JACKET")) << again.out;
  }
}

// The first session of a new database on a disk with little room left (all
// files of the test folder share it): the scratch files at the start, or
// the new database itself, cannot be written.  The run says which and why
// and ends with 1; no empty database is left behind to be opened later.
TEST_F(FileFailure, ANewDatabaseOnAFullDiskIsToldAndLeftNoTrace) {
  std::string commands = kOpenAndTransfer;
  commands += "EXIT\n";
  std::string folder = dir_.string();
  folder += "/";
  for (const char* bytes : {"8192", "49152", "163840"}) {
    SCOPED_TRACE(bytes);
    fs::remove(dir_ / "T.MOD");
    const Outcome r = Session(commands, "New", Full(folder, bytes));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_TRUE(Has(r, "Error writing file ")) << r.out;
    EXPECT_TRUE(Has(r, kNoSpace)) << r.out;
    EXPECT_FALSE(Has(r, "Database file does not exist")) << r.out;
    ExpectNoWalkback(r);
    EXPECT_FALSE(fs::exists(dir_ / "T.MOD"));
  }
}

// A database of mode 444: it exists, and it cannot be written.  A session
// opens its database for writing (every open counts itself in the file),
// so it is refused as what it is, the run ends with 1, and the file is as
// it was.  Root may write any file: there the failing disk refuses the
// open for writing as the system refuses it to any other user.
TEST_F(FileFailure, AReadOnlyDatabaseIsRefusedAsOneThatCannotBeWritten) {
  MakeBase();
  fs::permissions(dir_ / "T.MOD", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = e2e::Read(dir_ / "T.MOD");
  const std::string env = ::geteuid() == 0 ? "KV_FAILDISK_OPEN=/T.MOD" : "";
  const Outcome r = Session("PRINT SUPERELEMENT\nEXIT\n", "Old", env);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_TRUE(Has(r, "Database file exists but cannot be written: ./T.MOD")) << r.out;
  EXPECT_FALSE(Has(r, "Database file does not exist")) << r.out;
  EXPECT_FALSE(Has(r, "Superelement Name")) << r.out;
  EXPECT_EQ(e2e::Read(dir_ / "T.MOD"), before);
  fs::permissions(dir_ / "T.MOD", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
