// The program run in line mode on a command file that opens the small
// results file and transfers its superelement: the messages of the whole
// road in their order, the database read back by a second session and by
// the database library, and files that cannot be used refused with the
// database left without a results file.
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/folder.h"
#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace {

namespace fs = std::filesystem;
namespace dbx = kolvanter::dbx;

class TransferRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("road_");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  void Write(const std::string& name, const smallfile::File& file) {
    ASSERT_EQ(smallfile::WriteFresh(file, (dir_ / name).string()), 0) << name;
  }

  // The program on database MODEL (STATUS New or Old) with the command
  // file COMMANDS; the lines of its standard output without their
  // indentation and level stars.
  // ENV, when given, holds variable assignments the program is started with.
  std::vector<std::string> Run(const std::string& status, const std::string& commands,
                               int* code = nullptr, const std::string& env = "") {
    std::ofstream(dir_ / "commands.jnl") << commands;
    const std::string cmd = "cd '" + dir_.string() + "' && " + env + " '" + KOLVANTER_EXE +
                            "' /INTERFACE=LINE /PREFIX=./ /NAME=MODEL /STATUS=" + status +
                            " /COMMAND-FILE=commands.jnl </dev/null >out.txt 2>err.txt";
    const int rc = std::system(cmd.c_str());
    if (code != nullptr) *code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(dir_ / "out.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
      std::size_t i = 0;
      while (i < l.size() && (l[i] == ' ' || l[i] == '*')) ++i;
      std::string t = l.substr(i);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      lines.push_back(t);
    }
    return lines;
  }

  std::string Prefix() const { return dir_.string() + "/"; }

  // The transfer of the small file killed at each step of its saves, or
  // (TORN) half way through each of its writes, and what it left.
  void KillTheTransferAtEachStep(bool torn);

  fs::path dir_;
};

std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether WANTED appear in LINES in their order.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& w : wanted) {
    at = std::find(at, lines.end(), w);
    if (at == lines.end())
      return ::testing::AssertionFailure() << "missing or out of order: \"" << w << "\"\n"
                                           << ::testing::PrintToString(lines);
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// The database written by the program, opened by the database library.
class Database {
 public:
  explicit Database(const fs::path& file) {
    if (!ds::dsstate.started) ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 0, e = 0;
    ds::DSDBFO(9, ds::JOLD, file.string(), mxdir, e);
    EXPECT_EQ(e, 0);
    kolvanter::session::kvunit.dbunit = 9;
    Open(1);
    std::int32_t one = 1;
    setlb::DASDIR("INSTALL", one);
  }
  ~Database() {
    std::int32_t e = 0;
    ds::DSDBFS(9, 3, e);
  }
  void Open(std::int32_t dir) {
    strlib::FText<80> title;
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0, e = 0;
    ds::DSDIRO(9, dir, ds::JOLDR, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    EXPECT_EQ(e, 0) << dir;
  }
  static std::vector<std::int32_t> Records(std::string_view field) {
    std::vector<std::int32_t> v;
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t rec = -1;
    for (ds::DSADAD(f.tab, ds::JALLNX, rec); rec > 0; ds::DSADAD(f.tab, ds::JALLNX, rec)) v.push_back(rec);
    return v;
  }
  static std::string Text(std::string_view field, std::int32_t rec, std::size_t len) {
    return dbx::GetText(dbx::Resolve(field), rec, len);
  }
  static std::int32_t Int(std::string_view field, std::int32_t rec) {
    return dbx::GetInt(dbx::Resolve(field), rec);
  }
};

TEST_F(TransferRoad, OpenTransferAndReadBack) {
  Write("R1", smallfile::Model());
  int code = -1;
  const auto lines = Run("New",
                         "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\n"
                         "FILE TRANSFER 1 JACKET LOADS 'Test'\n"
                         "EXIT\n",
                         &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(lines, {
      "Use command FILE TRANSFER in order to select ONE superelement",
      "|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |",
      "|    1      1   N/A   First level superelement     |     0    |",
      "Transferring Geometry of Superelement JACKET",
      "Number of Materials Transferred...... :      1",
      "Number of Joints Transferred......... :      3",
      "Number of Elements Transferred........ :      2",
      "Superelement consists entirely of non-tubular",
      "members. Chords/braces may only be assigned to",
      "tubular connections. No assignments possible",
      "No Member Concepts Transferred",
      "No Sets Transferred",
      "Transfer of Superelement Geometry Completed",
      "Your current superelement is......... : JACKET",
      "Number of Loadcases Transferred...... :      2",
      "You may NOT perform a fatigue analysis",
      "Fatigue check type is set to ........ : NONE",
      "Your current loadset is.............. : LOADS",
      "I M P O R T A N T  I N F O R M A T I O N",
      "Your KOLVANTER session is terminated",
  }));

  // A second session finds the superelement and the load set.
  const auto again = Run("Old", "EXIT\n", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(again, {"Current Superelement is..... JACKET",
                              "Current Loadset is ......... LOADS"}));

  Database db(dir_ / "MODEL.MOD");
  const auto sups = Database::Records("SUP.NAM");
  ASSERT_EQ(sups.size(), 1u);
  EXPECT_EQ(Database::Int("SUP.DDS", sups[0]), 2);
  EXPECT_EQ(Database::Int("SUP.RIF", sups[0]), 1);
  EXPECT_EQ(strlib::Trimmed(Database::Text("SUP.TXT", sups[0], 72)), "NONE");
  EXPECT_EQ(strlib::Trimmed(Database::Text("SUP.DAT", sups[0], 72)), "UNKNOWN");
  const auto rifs = Database::Records("RIF.IDX");
  ASSERT_EQ(rifs.size(), 1u);
  EXPECT_EQ(Database::Int("RIF.IDX", rifs[0]), 1);
  EXPECT_EQ(strlib::Trimmed(Database::Text("RIF.LSN", rifs[0], 16)), "LOADS");
  EXPECT_EQ(Database::Text("RIF.DAT", rifs[0], 10), " Unknown  ");
  const auto res = Database::Records("RES.NAM");
  ASSERT_EQ(res.size(), 2u);
  EXPECT_EQ(Database::Text("RES.NAM", res[0], 8), "      17");
  EXPECT_EQ(Database::Text("RES.NAM", res[1], 8), "      18");
  for (const std::int32_t r : res) {
    EXPECT_EQ(strlib::Trimmed(Database::Text("RES.LIM", r, 16)), "NORMAL");
    EXPECT_EQ(dbx::GetReal(dbx::Resolve("RES.FAC"), r), 1.0f);
    EXPECT_EQ(strlib::Trimmed(Database::Text("RES.TXT", r, 72)), "NONE");
  }
  const auto lst = Database::Records("LST.NAM");
  ASSERT_EQ(lst.size(), 1u);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("LST.REC"), lst[0]), res);
  EXPECT_EQ(Database::Int("LST.USE", lst[0]), 0);
  std::int32_t loads = -1;
  setlb::DAGEIC("ELEMENT LOADS EXIST", loads);
  EXPECT_EQ(loads, 0);

  db.Open(2);
  const std::int32_t mat = dbx::FindByName(dbx::Resolve("MAT.NAM"), "       1");
  ASSERT_GT(mat, 0);
  EXPECT_EQ(strlib::Trimmed(Database::Text("MAT.TYP", mat, 72)), "MISOSEL");
  const auto pro = dbx::GetReals(dbx::Resolve("MAT.PRO"), mat, 8);
  ASSERT_GE(pro.size(), 7u);
  EXPECT_FLOAT_EQ(pro[5], 2.0e8f);
  EXPECT_FLOAT_EQ(pro[6], 2.22e8f);
  const std::int32_t sec = dbx::FindByName(dbx::Resolve("SEC.NAM"), "       1");
  ASSERT_GT(sec, 0);
  EXPECT_EQ(strlib::Trimmed(Database::Text("SEC.TYP", sec, 8)), "GPIPE");
  EXPECT_EQ(dbx::GetDynTexts(dbx::Resolve("SEC.HSN"), sec, 2).size(), 24u);
}

// A file the program cannot use: its message, and a database that a
// second session finds without a results file or superelement.
TEST_F(TransferRoad, AFileWithoutJointsIsNotConnected) {
  Write("N1", smallfile::Model({.nodes = true}));
  const auto lines = Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " N1\nEXIT\n");
  EXPECT_TRUE(InOrder(lines, {"Results File does not contain any Results", "You cannot use this File"}));
  const auto again = Run("Old", "EXIT\n");
  EXPECT_TRUE(InOrder(again, {"This database contains no superelements"}));
  Database db(dir_ / "MODEL.MOD");
  EXPECT_TRUE(Database::Records("RIF.IDX").empty());
  EXPECT_TRUE(Database::Records("SUP.NAM").empty());
}

// A results file opened in one session and transferred in the next: the
// second session offers FILE TRANSFER on the file the first registered.
TEST_F(TransferRoad, AFileOpenedInAnEarlierSessionIsTransferredInTheNext) {
  Write("R1", smallfile::Model());
  int code = -1;
  const auto first = Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\nEXIT\n", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(first, {"Use command FILE TRANSFER in order to select ONE superelement"}));
  const auto second = Run("Old", "FILE TRANSFER 1 JACKET LOADS 'Test'\nEXIT\n", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(second, {"This database contains no superelements",
                               "Transferring Geometry of Superelement JACKET",
                               "Transfer of Superelement Geometry Completed",
                               "Your current loadset is.............. : LOADS",
                               "Your KOLVANTER session is terminated"}));
  Database db(dir_ / "MODEL.MOD");
  EXPECT_EQ(Database::Records("RIF.IDX").size(), 1u);
  EXPECT_EQ(Database::Records("SUP.NAM").size(), 1u);
  EXPECT_EQ(Database::Records("LST.NAM").size(), 1u);
}

// What a program that stops now leaves behind: the database library forgets
// everything without closing.
void StopHere() {
  ds::DsResetForTest();
  setlb::SetlbResetForTest();
  platform::fio::FioResetForTest();
}

// Two programs on one database: the second is refused at once and writes
// nothing, and the first's model stays whole.
TEST_F(TransferRoad, ASecondProgramIsRefusedTheDatabaseTheFirstHasOpen) {
  Write("R1", smallfile::Model());
  int code = -1;
  Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\nFILE TRANSFER 1 JACKET LOADS 'Test'\nEXIT\n",
      &code);
  ASSERT_EQ(code, 0);
  const std::string before = [&] {
    std::ifstream in(dir_ / "MODEL.MOD", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }();

  // The first program waits at its prompt with the database open.
  const std::string first = "cd '" + dir_.string() + "' && '" + KOLVANTER_EXE +
                            "' /INTERFACE=LINE /PREFIX=./ /NAME=MODEL /STATUS=Old >first.txt 2>&1";
  FILE* holder = ::popen(first.c_str(), "w");
  ASSERT_NE(holder, nullptr);
  bool ready = false;
  for (int i = 0; i < 600 && !ready; ++i) {
    std::ifstream in(dir_ / "first.txt");
    std::stringstream b;
    b << in.rdbuf();
    ready = b.str().find("Current defaults") != std::string::npos;
    if (!ready) ::usleep(100000);
  }
  EXPECT_TRUE(ready);

  const auto second = Run("Old", "FILE TRANSFER 1 JACKET LOADS 'Test'\nEXIT\n", &code);
  EXPECT_NE(code, 0);
  EXPECT_TRUE(InOrder(second, {"%DS--------INFO:  Failed to OPEN DATABASE file", "./MODEL.MOD",
                               "DATABASE file is IN USE: another program has it open"}));
  EXPECT_TRUE(std::find(second.begin(), second.end(), "Transferring Geometry of Superelement JACKET") ==
              second.end());

  std::fputs("EXIT\n", holder);
  const int rc = ::pclose(holder);
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
  const auto again = Run("Old", "EXIT\n", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(again, {"Current Superelement is..... JACKET"}));
  Database db(dir_ / "MODEL.MOD");
  EXPECT_EQ(Database::Records("SUP.NAM").size(), 1u);
  EXPECT_EQ(Database::Records("RES.NAM").size(), 2u);
}

// A program stopped during a transfer, after the superelement directory was
// saved and before its SUP record: the next transfer removes the directory
// and works.
TEST_F(TransferRoad, ATransferCutByAStopIsDoneAgain) {
  Write("R1", smallfile::Model());
  int code = -1;
  Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\nEXIT\n", &code);
  ASSERT_EQ(code, 0);
  {
    StopHere();
    ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 1048576);
    std::int32_t mxdir = 0, e = 0;
    ds::DSDBFO(9, ds::JOLD, (dir_ / "MODEL.MOD").string(), mxdir, e);
    ASSERT_EQ(e, 0);
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 96, mxfld = 288, msdir = 0;
    ds::DSDIRO(9, 2, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    ds::DSDIRU(9, 2, 0, 0, e);
    ASSERT_EQ(e, 0);
    StopHere();
  }
  const auto lines = Run("Old", "FILE TRANSFER 1 JACKET LOADS 'Test'\nEXIT\n", &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(InOrder(lines, {"has previously NOT BEEN CLOSED properly",
                              "This database contains no superelements",
                              "Superelement directory  2 of an interrupted transfer removed",
                              "Transfer of Superelement Geometry Completed",
                              "Your current loadset is.............. : LOADS",
                              "Your KOLVANTER session is terminated"}));
  for (const std::string& l : lines) EXPECT_EQ(l.find("PROGRAMMING ERROR"), std::string::npos) << l;
  Database db(dir_ / "MODEL.MOD");
  const auto sups = Database::Records("SUP.NAM");
  ASSERT_EQ(sups.size(), 1u);
  EXPECT_EQ(Database::Int("SUP.DDS", sups[0]), 2);
}

// What a killed program left in the database MODEL, read as the next
// session reads it, in a child process of its own (a database that the
// library finds damaged ends the process that reads it).
// (Exit statuses of their own: the library's fatal stop ends with 1.)
constexpr int kAbsent = 20;  // no superelement and no load set
constexpr int kWhole = 21;   // the superelement with every table, and the load set
constexpr int kNeither = 22;
int Left(const fs::path& model) {
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(::open("/dev/null", O_WRONLY), 1);  // the library's report of the stop
    Database db(model);
    const std::size_t sups = Database::Records("SUP.NAM").size(), sets = Database::Records("LST.NAM").size();
    if (sups == 0 && sets == 0) ::_exit(kAbsent);
    if (sups != 1 || sets != 1 || Database::Records("RES.NAM").size() != 2) ::_exit(kNeither);
    db.Open(2);
    const bool tables = Database::Records("MAT.NAM").size() == 1 && Database::Records("SEC.NAM").size() == 1 &&
                        Database::Records("JNT.NAM").size() == 3 && Database::Records("MEM.NAM").size() == 2 &&
                        dbx::Resolve("SET.NAM").ok();
    ::_exit(tables ? kWhole : kNeither);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A transfer killed by SIGKILL at any step of its saves (a write, sync or
// truncation of the database file or of its rollback file; a write also
// half way through, TORN) leaves the model whole or absent: the next session
// finds the superelement with every table of it and the load set, or
// neither, and no load set or superelement record without the other.  (In
// which order the saves at the end take the directories is not fixed: the
// common directory may come first.)
void TransferRoad::KillTheTransferAtEachStep(bool torn) {
  Write("R1", smallfile::Model());
  int code = -1;
  Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\nEXIT\n", &code);
  ASSERT_EQ(code, 0);
  const fs::path model = dir_ / "MODEL.MOD", images = dir_ / "MODEL.MOD.rbk";
  ASSERT_FALSE(fs::exists(images));
  const std::string opened = Bytes(model);
  const std::string transfer = "FILE TRANSFER 1 JACKET LOADS 'Test'\nEXIT\n";
  const std::string watch = std::string("LD_PRELOAD='") + STOP_AT_WRITE_LIB +
                            "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"" +
                            " KV_STOP_FILES=.MOD:.MOD.rbk";
  // The steps of the whole transfer and of the saves at its end.
  Run("Old", transfer, &code, watch + " KV_STOP_COUNT=steps.txt");
  ASSERT_EQ(code, 0);
  const std::string steps = Bytes(dir_ / "steps.txt");
  ASSERT_GT(steps.size(), 10u);
  int whole = 0, absent = 0;
  for (std::size_t at = 1; at <= steps.size(); ++at) {
    if (torn && steps[at - 1] != 'w') continue;
    SCOPED_TRACE("killed at step " + std::to_string(at) + " '" + steps[at - 1] + "'");
    std::ofstream(model, std::ios::binary | std::ios::trunc) << opened;
    fs::remove(images);
    Run("Old", transfer, &code, watch + " KV_STOP_AT=" + std::to_string(at) + (torn ? " KV_STOP_TORN=1" : ""));
    // The steps of a run are not always as many as those counted: a run
    // that ended before its step came ended whole, and is judged as any.
    ASSERT_TRUE(code == 128 + SIGKILL || code == 0) << code;
    const int left = Left(model);
    EXPECT_TRUE(left == kAbsent || left == kWhole) << left;
    ++(left == kWhole ? whole : absent);
  }
  // Kills came both before and after the model was saved whole.
  EXPECT_GT(whole, 0);
  EXPECT_GT(absent, 0);
}

// (The results file's folder name holds at most 80 characters: the test
// names are short.)
TEST_F(TransferRoad, KilledBeforeEachStepOfItsSaves) {
  KillTheTransferAtEachStep(false);
}

TEST_F(TransferRoad, KilledHalfWayThroughEachWrite) {
  KillTheTransferAtEachStep(true);
}

// A new database whose first session stopped before its first save is named
// incomplete, not of another version, and the program ends with a failure.
TEST_F(TransferRoad, ADatabaseStoppedBeforeItsFirstSaveIsIncomplete) {
  struct Case {
    const char* what;
    bool common;   // the common directory and its tables were saved
  };
  for (const Case c : {Case{"header only", false}, Case{"no administration record", true}}) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "MODEL.MOD");
    fs::remove(dir_ / "MODEL.MOD.rbk");
    StopHere();
    ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 1048576);
    std::int32_t mxdir = 10, e = 0;
    ds::DSDBFO(9, ds::JNEW, (dir_ / "MODEL.MOD").string(), mxdir, e);
    ASSERT_EQ(e, 0);
    if (c.common) {
      strlib::FText<80> title("Directory 1 for Common Superelement Data");
      std::int32_t mxtab = 144, mxfld = 432, msdir = 0;
      ds::DSDIRO(9, 1, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
      ds::DEDIDT(e);
      ds::DEDYDT(e);
      setlb::DADADM(e);
      setlb::DADCTB(e);
      ds::DSDIRU(9, 1, 0, 0, e);
      ASSERT_EQ(e, 0);
    }
    StopHere();
    int code = 0;
    const auto lines = Run("Old", "EXIT\n", &code);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(InOrder(lines, {"ERROR: Cannot use this database.",
                                "The database was never completed: create it again with /STATUS=New",
                                "Your KOLVANTER session is terminated"}));
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find("PROGRAMMING ERROR"), std::string::npos) << l;
      EXPECT_EQ(l.find("requires"), std::string::npos) << l;
    }
  }
}

// A second transfer in the session is refused with its message, and the
// session goes on; a batch run that had a command refused ends with 2.
TEST_F(TransferRoad, ASecondTransferIsRefusedAndTheSessionGoesOn) {
  Write("R1", smallfile::Model());
  int code = -1;
  const auto lines = Run("New",
                         "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " R1\n"
                         "FILE TRANSFER 1 JACKET LOADS 'Test'\n"
                         "FILE TRANSFER 1 JACKET LOADS 'Test'\n"
                         "EXIT\n",
                         &code);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(InOrder(lines, {"Transfer of Superelement Geometry Completed",
                              "A Superelement is already present in database.",
                              "Your KOLVANTER session is terminated"}));
  Database db(dir_ / "MODEL.MOD");
  EXPECT_EQ(Database::Records("SUP.NAM").size(), 1u);
}

// A results file that cannot be opened: the results library's reason
// reaches the screen before the refusal, and the database is left without
// a results file.
TEST_F(TransferRoad, AResultsFileThatCannotBeOpenedIsRefusedWithItsReason) {
  Write("R1", smallfile::Model());
  const fs::path whole = dir_ / "R1.QIN";
  const auto size = fs::file_size(whole);
  std::string bytes(size, '\0');
  std::ifstream(whole, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
  struct Case {
    std::string name, contents, reason;
  };
  std::string damagedHead = bytes;
  for (std::size_t k = 0; k < 16; ++k) damagedHead[k] = static_cast<char>(0x5A);
  const std::vector<Case> cases{
      {"CUT", bytes.substr(0, size / 2), "MD-file       1 is shorter than its written length."},
      {"HEAD", damagedHead, "MD-file       1 has no identification record."},
      {"TEXT", std::string(4096, 'x'), "MD-file       1 has no identification record."},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / (c.name + ".QIN"), std::ios::binary) << c.contents;
    fs::remove(dir_ / "MODEL.MOD");
    fs::remove(dir_ / "MODEL.JNL");
    int code = -1;
    const auto lines =
        Run("New", "FILE OPEN QIN-DIRECT-ACCESS " + Prefix() + " " + c.name + "\nEXIT\n", &code);
    // The file name's line goes on in the next one where it is too wide.
    const std::string named = "File name: " + Prefix() + c.name + ".QIN";
    std::vector<std::string> wanted{c.reason, "Error from OPEN73: Could not open file."};
    for (std::size_t k = 0; k < named.size(); k += 72) wanted.push_back(named.substr(k, 72));
    wanted.push_back("Results file cannot be found");
    EXPECT_TRUE(InOrder(lines, wanted)) << c.name;
    Database db(dir_ / "MODEL.MOD");
    EXPECT_TRUE(Database::Records("RIF.IDX").empty()) << c.name;
  }
}

}  // namespace
