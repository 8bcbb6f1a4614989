// The session start and end driven through the program in line mode: a new
// database with its tables and defaults, the same database opened again,
// the settings that go back to their defaults, and the databases and files
// the start refuses.  The database files are read back in this process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "tests/ds/src/ds_fixture.h"
#include "tests/kolvanter/src/session/session_fixture.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "startup/registry/regstate.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace sesstest {
namespace {

using namespace dstest;

std::string ReadFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ProgramRun {
  std::string out;
  int code = -1;
};

class SessionProgram : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    setlb::SetlbResetForTest();
  }
  void TearDown() override {
    DsTest::TearDown();
    setlb::SetlbResetForTest();
  }

  // The program on database NAME with STATUS, reading the command file
  // "cmd" (COMMANDS) and the standard input INPUT.
  ProgramRun Start(const std::string& name, const std::string& status, const std::string& input = "",
                   const std::string& commands = "EXIT\n") {
    std::ofstream(Path("cmd.JNL")) << commands;
    std::ofstream(Path("input.txt")) << input;
    const std::string cmd = "cd '" + dir_ + "' && '" + KOLVANTER_EXE + "' /INTERFACE=LINE /PREFIX='" +
                            dir_ + "/' /NAME=" + name + " /STATUS=" + status +
                            " /COMMAND-FILE=cmd <input.txt >out.txt 2>&1";
    const int st = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadFile(Path("out.txt"));
    return r;
  }

  // Each of LINES appears in the output, in this order, as the start of an
  // output line (after the message indentation).
  static void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& l : lines) {
      const std::size_t p = out.find(l, at);
      ASSERT_NE(p, std::string::npos) << "missing after offset " << at << ": " << l << "\n" << out;
      at = p + l.size();
    }
  }

  // The database opened in this process, directory 1 current and the
  // settings store installed.
  void Open(const std::string& name) {
    DsResetForTest();
    setlb::SetlbResetForTest();
    StartApp(1048576);
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld(name, mxdir), 0);
    ASSERT_EQ(OldDir(9, 1).ierr, 0);
    std::int32_t one = 1;
    setlb::DASDIR("INSTALL", one);
  }
  void Close() {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
  }

  using Ids = SessionTest::Ids;
  static Ids Find(std::string_view name) { return SessionTest::Find(name); }
  // The texts of field NAME of every record of its table, in record order.
  static std::vector<std::string> Texts(std::string_view name, std::size_t len) {
    const Ids i = Find(name);
    std::vector<std::string> v;
    std::int32_t rec = -1;
    for (DSADAD(i.tab, JALLNX, rec); rec != -1; DSADAD(i.tab, JALLNX, rec)) {
      std::string t(len, ' ');
      std::int32_t nchr = static_cast<std::int32_t>(len);
      DSCV01(JGET, i.tab, rec, i.fld, t, nchr);
      v.emplace_back(strlib::Trimmed(t));
    }
    return v;
  }

  // A database of one common directory with the settings tables and one
  // administration record naming PROGRAM, VERSION and DBVERSION.
  void Foreign(const std::string& name, std::string_view program, std::string_view version,
               std::int32_t dbversion) {
    DsResetForTest();
    StartApp(1048576);
    ASSERT_EQ(Create(name), 0);
    ASSERT_EQ(NewDir(9, 1, 144, 432, 0).ierr, 0);
    std::int32_t e = 0;
    DEDIDT(e);
    DEDYDT(e);
    setlb::DADADM(e);
    setlb::DADCTB(e);
    DSDIRU(9, 1, 0, 0, e);
    DEDCID(e);
    strlib::FText<16> p(program), v(version);
    strlib::FText<72> title("Made elsewhere");
    std::int32_t st = 0;
    setlb::DACADM("INIT", p.span(), v.span(), dbversion, title.span(), st);
    ASSERT_EQ(st, 0);
    Close();
  }
};

TEST_F(SessionProgram, NewDatabaseThenOpenedAgain) {
  const ProgramRun first = Start("T1", "New");
  EXPECT_EQ(first.code, 0);
  ExpectInOrder(first.out, {"|............ Please wait...............|\n",
                            "| Initializing the KOLVANTER model file |\n",
                            "Initialization completed correctly\n", "NEW journal file created\n",
                            "Step 1 :........ Read a Results Interface File\n",
                            "                 First use : FILE OPEN\n", "Current defaults\n",
                            "Code of practice :........ API-AISC-WSD",
                            "Fatigue check    :........ AUTO",
                            "Your KOLVANTER session is terminated\n"});
  EXPECT_TRUE(std::ifstream(Path("T1.MOD")).good());
  // The journal is closed with its footer.
  EXPECT_NE(ReadFile(Path("T1.JNL")).find("%% Closed   : "), std::string::npos);

  // The schema, read back through the file's dictionary.
  Open("T1.MOD");
  std::int32_t last = Find("DCA").tab;
  for (const char* t : {"DWD", "FUN", "FWD", "SNC", "WST", "EQD", "RES", "LST", "MAT", "RIF", "SEC",
                        "SUP", "WLD", "EQR"}) {
    const Ids i = Find(t);
    ASSERT_EQ(i.e, 0) << t;
    EXPECT_GT(i.tab, last) << t;
    last = i.tab;
  }
  const std::vector<std::pair<const char*, std::int32_t>> res = {
      {"NAM", 127}, {"TXT", 123}, {"RIF", 101}, {"IRS", 105}, {"CAL", 101}, {"CPX", 101},
      {"TAG", 101}, {"LIM", 123}, {"FAC", 115}, {"ATR", 103}, {"IDR", 103}, {"REF", 117},
      {"CNB", 101}, {"CNM", 104}, {"CFC", 118}, {"CPH", 118}};
  std::int32_t prev = 0;
  for (const auto& [field, kind] : res) {
    const Ids i = Find(std::string("RES.") + field);
    ASSERT_EQ(i.e, 0) << field;
    EXPECT_GT(i.fld, prev) << field;
    prev = i.fld;
    EXPECT_EQ(i.kind == -1 ? Fld(i.fld, kKdfld) : i.kind, kind) << field;
  }
  EXPECT_EQ(Fld(Find("RIF.LSN").fld, kLsfld), 16);
  EXPECT_EQ(Fld(Find("RIF.LSN").fld, kKdfld), JCKEY);
  // Two settings to see at the next start: one that goes back to its
  // default and one that keeps its value.
  setlb::DACHIC("MEMBERS SO FAR", 7);
  setlb::DACHRC("FATIGUE LIFE", 25.0f);
  Close();

  const ProgramRun again = Start("T1", "Old");
  EXPECT_EQ(again.code, 0);
  ExpectInOrder(again.out, {"|      Accessing an OLD model file      |\n", "OLD journal file opened\n",
                            "This database contains no superelements\n",
                            "Please use the commands: FILE OPEN and FILE TRANSFER\n",
                            "Current defaults\n", "Your KOLVANTER session is terminated\n"});
  EXPECT_EQ(again.out.find("WARNING: Database was created by KOLVANTER version:"), std::string::npos);

  Open("T1.MOD");
  const std::vector<std::string> ends = Texts("ADM.DTE", 24);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NE(ends[0], "*** NOT CLOSED ***");
  EXPECT_NE(ends[1], "*** NOT CLOSED ***");
  EXPECT_EQ(Texts("ADM.APN", 16), (std::vector<std::string>{"KOLVANTER", "KOLVANTER"}));
  std::int32_t members = -1;
  float life = -1.0f;
  setlb::DAGEIC("MEMBERS SO FAR", members);
  setlb::DAGERC("FATIGUE LIFE", life);
  EXPECT_EQ(members, 0);
  EXPECT_EQ(life, 25.0f);
  std::int32_t device = -1;
  setlb::DAGEIC("DISP DEVICE", device);
  EXPECT_GT(device, 0);
  // A database made by another version of the program opens with a warning.
  const Ids apv = Find("ADM.APV");
  std::int32_t oldest = -1;
  DSADAD(apv.tab, JALLNX, oldest);
  std::string other = std::string(strlib::FText<16>("3.5-01").view());
  std::int32_t nchr = 16;
  DSCV01(JPUT, apv.tab, oldest, apv.fld, other, nchr);
  Close();
  const ProgramRun older = Start("T1", "Old");
  EXPECT_EQ(older.code, 0);
  ExpectInOrder(older.out, {"WARNING: Database was created by KOLVANTER version: 3.5-01\n",
                            "This version of KOLVANTER : 3.6-02\n", "Current defaults\n"});
}

TEST_F(SessionProgram, RefusedDatabasesStayAsTheyWere) {
  struct Case {
    const char* program;
    const char* version;
    std::int32_t dbversion;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"KOLVANTER", "2.3-01", 2,
       {"ERROR: Cannot use this database.\n", "This version of KOLVANTER : 3.6-02\n", "requires\n",
        "KOLVANTER database version 2.4-xx or higher\n", "Database was created by: KOLVANTER\n",
        "Program version        : 2.3-01\n"}},
      {"OTHERPROG", "3.6-02", 2,
       {"ERROR: Cannot use this database.\n", "KOLVANTER database version: 2\n",
        "Database was created by: OTHERPROG\n", "Database title         : Made elsewhere\n"}},
      {"KOLVANTER", "3.6-02", 1,
       {"ERROR: Cannot use this database.\n", "Database version       : 1\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + std::string(" ") + c.version);
    Foreign("F.MOD", c.program, c.version, c.dbversion);
    const std::string before = ReadFile(Path("F.MOD"));
    const ProgramRun r = Start("F", "Old");
    std::vector<std::string> expected = c.lines;
    // The dialog stays for a new try.
    expected.push_back("Database File Prefix?");
    ExpectInOrder(r.out, expected);
    EXPECT_EQ(r.out.find("Current defaults"), std::string::npos);
    Open("F.MOD");
    EXPECT_EQ(Texts("ADM.APV", 16), std::vector<std::string>{c.version});
    EXPECT_EQ(Texts("ADM.DTE", 24), std::vector<std::string>{"*** NOT CLOSED ***"});
    EXPECT_NE(Find("RES").e, 0);
    Close();
    EXPECT_EQ(ReadFile(Path("F.MOD")).size(), before.size());
  }
}

TEST_F(SessionProgram, AMissingDatabaseIsAFailedAttemptUntilTheEleventh) {
  const ProgramRun once = Start("MISS", "Old");
  ExpectInOrder(once.out, {"29:FILE NOT FOUND\n", "Database file does not exist\n",
                           "Database File Prefix?"});
  EXPECT_EQ(once.out.find("Max number of file open attempts exceeded"), std::string::npos);

  std::string retries;
  for (int i = 0; i < 10; ++i) retries += dir_ + "/\nMISS\nOld\n";
  const ProgramRun many = Start("MISS", "Old", retries);
  std::size_t failures = 0;
  for (std::size_t p = many.out.find("Database file does not exist"); p != std::string::npos;
       p = many.out.find("Database file does not exist", p + 1))
    ++failures;
  EXPECT_EQ(failures, 11u);
  ExpectInOrder(many.out, {"Max number of file open attempts exceeded\n"});
  EXPECT_FALSE(std::ifstream(Path("MISS.MOD")).good());
}

// A load set that cannot be made current at the start (its results file
// does not hold the superelement of the database) is reported, and the
// database is closed again, so that the start-up dialog can be accepted
// once more and meets the same report, not a database still open.
TEST_F(SessionProgram, LoadSetThatCannotBeSetLeavesTheDatabaseClosedForANewTry) {
  // A results file whose only superelement is 3.
  std::vector<unsigned char> qin(2 * 8192, 0);
  std::int64_t at = 1;
  const auto s = [&](std::int32_t v) {
    std::memcpy(&qin[static_cast<std::size_t>(4 * (at - 1))], &v, 4);
    ++at;
  };
  const auto name = [&](const char* text) {
    s(2051);
    char chars[8];
    std::memset(chars, ' ', 8);
    std::memcpy(chars, text, std::strlen(text));
    std::int32_t w[2];
    std::memcpy(w, chars, 8);
    s(w[0]);
    s(w[1]);
  };
  name("VELKOR");
  for (const std::int32_t v : {7, 0, 1, 2, 2048, 0, 0}) s(v);
  name("RESULTS");
  for (const std::int32_t v : {5, 3, 200, 0, 0}) s(v);
  name("IEND");
  for (const std::int32_t v : {5, 0, 0, 0, 0}) s(v);
  std::ofstream(Path("R1.QIN"), std::ios::binary)
      .write(reinterpret_cast<const char*>(qin.data()), static_cast<std::streamsize>(qin.size()));

  // A database whose superelement JACKET (number 7) and load set LOADS,
  // read from that file, are the current ones.
  DsResetForTest();
  StartApp(1048576);
  ASSERT_EQ(Create("L.MOD"), 0);
  SessionTest::CommonDirectory(dir_, "L", true);
  strlib::FText<16> program("KOLVANTER"), version("3.6-02");
  strlib::FText<72> title("Load set test");
  std::int32_t dbversion = 2, st = 0, e = 0;
  setlb::DACADM("INIT", program.span(), version.span(), dbversion, title.span(), st);
  ASSERT_EQ(st, 0);
  SessionTest::SuperelementDirectory(2);
  DSDIRC(9, 1, e);
  ASSERT_EQ(e, 0);
  SessionTest::Superelement("JACKET", 2, 7);
  SessionTest::Loadset("LOADS", 1, "R1", dir_ + "/");
  setlb::DACHTC("SUPERELEMENT", "JACKET");
  setlb::DACHTC("LOADSET", "LOADS");
  Close();

  // Refused, and refused the same way when the dialog is accepted again.
  const ProgramRun r = Start("L", "Old", dir_ + "/\nL\nOld\n");
  const std::string refused = "An error occured during The Loadset setting";
  std::size_t reports = 0;
  for (std::size_t p = r.out.find(refused); p != std::string::npos; p = r.out.find(refused, p + 1)) ++reports;
  EXPECT_EQ(reports, 2u) << r.out;
  ExpectInOrder(r.out, {refused, "Call to SELSUP", "Database File Prefix?", refused});
  EXPECT_EQ(r.out.find("An error occured during initialization"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Current defaults"), std::string::npos);
}

TEST_F(SessionProgram, FileMenuOfANewDatabaseIsJournalledAndReplays) {
  // A results file to open and interrogate.
  invoka::RegistryResetForTest();
  velkor::VkResetForTest();
  velkor::QifResetForTest();
  velkor::VkrsltResetForTest();
  ASSERT_EQ(smallfile::StartToolkit(), 0);
  ::testing::internal::CaptureStdout();
  const int written = smallfile::Write(smallfile::Model(), Path("R1"));
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(written, 0);

  // Interrogate lists the file's superelements; Open connects it, after
  // which neither is offered again.
  const std::string commands =
      "FILE INTERROGATE ./ R1 QIN-DIRECT-ACCESS\n"
      "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n";
  const std::vector<std::string> calls = {
      "|         THE CONTENTS OF YOUR RESULTS FILE IS AS FOLLOWS     |\n",
      "|    1      1   N/A   First level superelement     |     0    |\n",
      "Use command FILE TRANSFER in order to select ONE superelement\n",
      "Your KOLVANTER session is terminated\n"};
  const ProgramRun first = Start("T1", "New", "", commands + "EXIT\n");
  EXPECT_EQ(first.code, 0);
  ExpectInOrder(first.out, calls);
  const std::string journal = ReadFile(Path("T1.JNL"));
  EXPECT_NE(journal.find("\n%% \n" + commands + "%% \n%% Closed   : "), std::string::npos) << journal;

  // The journal, replayed on another new database, does the same.
  std::ofstream(Path("R.JNL")) << journal;
  const ProgramRun replay = Start("T2", "New", "", "@ R\nEXIT\n");
  EXPECT_EQ(replay.code, 0);
  ExpectInOrder(replay.out, calls);

  // An old database without superelements offers the File menu's Open and
  // Interrogate as a new one does.
  EXPECT_EQ(Start("T4", "New").code, 0);
  const ProgramRun old = Start("T4", "Old", "", commands + "EXIT\n");
  EXPECT_EQ(old.code, 0);
  ExpectInOrder(old.out, {"This database contains no superelements\n"});
  ExpectInOrder(old.out, calls);

  // Transfer is offered only after an Open has succeeded.
  const ProgramRun transfer = Start("T3", "New", "", "FILE TRANSFER\n");
  EXPECT_EQ(transfer.code, 2);
  ExpectInOrder(transfer.out, {"TRANSFER does not match alternative list\n",
                               "Your KOLVANTER session is terminated\n"});
}

}  // namespace
}  // namespace sesstest
