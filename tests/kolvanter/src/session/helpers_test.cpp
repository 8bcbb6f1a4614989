// The directory, superelement and load-set helpers, the time-history
// damage file dialog and the number of a run's workers.
#include <sched.h>
#include <stdlib.h>

#include <algorithm>

#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/session.h"
#include "tests/kolvanter/src/session/session_fixture.h"

namespace sesstest {
namespace {

using kolvanter::session::CHKSUP;
using kolvanter::session::JNTBOX;
using kolvanter::session::SELLST;
using kolvanter::session::SELSUP;
using kolvanter::session::SUPDIR;
using kolvanter::session::Say;

class Helpers : public SessionTest {
 protected:
  // A joint at P in the current directory.
  static void Joint(std::string_view name, std::array<float, 3> p) {
    const Ids tab = Find("JNT"), mem = Find("JNT.MEM"), me2 = Find("JNT.ME2");
    const std::int32_t sizes[] = {0, 0}, fields[] = {mem.fld, me2.fld};
    std::int32_t rec = -1, st = 0;
    DERECV(tab.tab, 2, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    PutText("JNT.NAM", rec, name, 8);
    const Ids xyz = Find("JNT.XYZ");
    std::int32_t n = 3;
    DSRA01(JPUT, xyz.tab, rec, xyz.fld, p, 3, n);
  }
};

TEST_F(Helpers, CheckSuperelementWarnsWhileTheCommonDirectoryIsCurrent) {
  std::int32_t st = 9;
  CHKSUP(st);
  EXPECT_EQ(st, 1);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "WARNING - This database does not contain any superelements.")) << lines.size();
  EXPECT_TRUE(Has(lines, "Use commands FILE OPEN and FILE TRANSFER to read .QIN file."));
  SuperelementDirectory(2);
  CHKSUP(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Helpers, SuperelementDirectoryByName) {
  SuperelementDirectory(2);
  std::int32_t e = 0;
  DSDIRC(9, 1, e);
  Superelement("JACKET", 2, 7);
  // Not found: reported, the current directory unchanged, status 1.
  DSDIRC(9, 2, e);
  std::int32_t idir = -5, st = 0;
  SUPDIR("GET", "NOSUCH", idir, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Current(), 2);
  const std::vector<std::string> lines = Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "I Cannot Find Superelement NOSUCH");
  EXPECT_TRUE(Has(lines, "stored in your database, use : PRINT SUPERELEMENTS"));

  // "GET" restores the caller's directory; "SET" makes the superelement's
  // directory and name current.
  DSDIRC(9, 1, e);
  SUPDIR("GET", "JACKET", idir, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(idir, 2);
  EXPECT_EQ(Current(), 1);
  SUPDIR("SET", "JACKET", idir, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Text("SUPERELEMENT"), "JACKET");

  // SELSUP with a blank name takes the current superelement; with no
  // results file as input the selection there has nothing to do.
  std::int32_t ihie = 0;
  SELSUP("", ihie, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ihie, 7);
  EXPECT_EQ(Current(), 2);
  SELSUP("NOSUCH", ihie, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Lines().empty());
}

// The message helper fills the fields it is given, in order, and a name
// that is given but empty fills its field with blanks instead of leaving
// the field's "$" characters in the line.
TEST_F(Helpers, SayFillsTheGivenFieldsAndShowsTheLineAtItsLevel) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> a, b;
    int level;
    std::string_view line;
  } cases[] = {
      {"No Joints located.", {}, {}, 1, "No Joints located."},
      {"Joint $$$$$$$$ does not exist.", "J12", {}, 1, "Joint J12      does not exist."},
      {"Member $$$$$$$$ is not connected to Joint $$$$$$$$.", "M7", "J3", 0,
       "Member M7       is not connected to Joint J3      ."},
      {"Section $$$$$$$$ deleted.", "", {}, 2, "Section          deleted."},
  };
  for (const Case& c : cases) {
    Say(c.text, c.a, c.b, c.level);
    EXPECT_EQ(Level(c.line), c.level) << c.text;
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0], c.line);
  }
  Say({"No frequency wave directions found", "Cannot perform a fatigue analysis"}, 2);
  EXPECT_EQ(Level("No frequency wave directions found"), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"No frequency wave directions found",
                                               "Cannot perform a fatigue analysis"}));
}

using HelpersDeathTest = Helpers;

void ToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void UnknownOperation() {
  notika::MsgSetOutput(ToStderr);
  std::int32_t idir = 0, st = 0;
  SUPDIR("PUT", "JACKET", idir, st);
}

TEST_F(HelpersDeathTest, SuperelementDirectoryWithAnUnknownOperationStopsTheProgram) {
  Superelement("JACKET", 2, 7);
  EXPECT_DEATH(UnknownOperation(),
               "Routine SUPDIR with a PUT argument\\.(.|\n)*SYSTEM ERROR IN ROUTINE: SUPDIR");
}

TEST_F(Helpers, JointBoxIsACubeOverTheJoints) {
  std::array<float, 6> box{};
  std::int32_t st = 0;
  // No joint table in the common directory: the starting extents.
  JNTBOX(box, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(kolvanter::session::kvdisp.xlo, 1.0e10f);
  EXPECT_EQ(kolvanter::session::kvdisp.zhi, -1.0e10f);

  SuperelementDirectory(2);
  JNTBOX(box, st);
  EXPECT_EQ(st, 1);
  Joint("J1", {1.0f, 2.0f, 3.0f});
  JNTBOX(box, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(box, (std::array<float, 6>{1, 1, 2, 2, 3, 3}));
  // Joints 3 by 4 by 12 apart: a cube of side 13 about the middle.
  Joint("J2", {4.0f, 6.0f, 15.0f});
  JNTBOX(box, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(box, (std::array<float, 6>{-4.0f, 9.0f, -2.5f, 10.5f, 2.5f, 15.5f}));
  EXPECT_EQ(kolvanter::session::kvdisp.xlo, 1.0f);
  EXPECT_EQ(kolvanter::session::kvdisp.yhi, 6.0f);
  EXPECT_EQ(kolvanter::session::kvdisp.zhi, 15.0f);
}

TEST_F(Helpers, LoadSetWhoseResultsFileIsMissingCannotBeMadeCurrent) {
  const std::int32_t lst = Loadset("LOADS", 1, "MISSING");
  PutInt("LST.USE", lst, 0);
  SuperelementDirectory(2);
  std::int32_t e = 0;
  DSDIRC(9, 2, e);

  // A blank name only refreshes the usability of every load set.
  strlib::FText<16> name;
  std::int32_t st = 9;
  SELLST(name.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(name.blank());
  EXPECT_EQ(Current(), 2);
  DSDIRC(9, 1, e);
  EXPECT_EQ(GetInt("LST.USE", lst), 1);
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "I Cannot Find Results File associated with Loadset LOADS");
  EXPECT_EQ(lines[1], "The Results File details are as follows:");
  EXPECT_EQ(lines[2], "Prefix  : /no/such/folder/");
  EXPECT_EQ(lines[3], "Name    : MISSING");
  EXPECT_EQ(lines[4], "Created : 15-DEC-2026");
  EXPECT_TRUE(Has(lines, "IMPORTANT : You cannot use Loadset LOADS"));

  name.assign("LOADS");
  SELLST(name.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.trimmed(), "** None **");
  Lines();

  // A load set that is not in the database.
  name.assign("OTHER");
  SELLST(name.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.trimmed(), "** None **");
  lines = Lines();
  EXPECT_TRUE(Has(lines, "I cannot Find Loadset OTHER"));
  EXPECT_TRUE(Has(lines, "Your database is corrupted. You are advised to re-create"));
}

TEST_F(Helpers, DamageFileDialogProposesTheResultsFileOnce) {
  setlb::DACHTC("FIL RIF PRFX", "/jobs/");
  setlb::DACHTC("FIL RIF NAME", "R1");
  int st = 9;
  kolvanter::session::THDSET("Def+THD+Upd", st);
  EXPECT_EQ(st, 0);
  strlib::FText<80> text;
  int xs = 0;
  lorvix::XSGTXT("Name", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "F1");
  lorvix::XSGTXT("Prefix", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "/jobs/");
  lorvix::XSGALT("THToFile", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "Off");
  EXPECT_EQ(Int("FIL THD FRST"), 1);
  EXPECT_EQ(Text("FIL THD NAME"), "F1");

  // Later calls show the stored names, whatever results file came since.
  setlb::DACHTC("FIL RIF NAME", "R2");
  kolvanter::session::THDSET("Def+THD+Upd", st);
  lorvix::XSGTXT("Name", text.span(), xs);
  EXPECT_EQ(text.trimmed(), "F1");

  // Accepted with "On": stored and switched on; with "Off": switched off,
  // the names kept.
  lorvix::XSPTXA("THToFile", "On", xs);
  lorvix::XSPTXT("Name", "DAMAGE", xs);
  kolvanter::session::THDSET("Def+THD+Acc", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Text("FIL THD NAME"), "DAMAGE");
  EXPECT_TRUE(strlib::IsTrue(kolvanter::session::kvunit.lthfil));
  lorvix::XSPTXA("THToFile", "Off", xs);
  lorvix::XSPTXT("Name", "OTHER", xs);
  kolvanter::session::THDSET("Def+THD+Acc", st);
  EXPECT_FALSE(strlib::IsTrue(kolvanter::session::kvunit.lthfil));
  EXPECT_EQ(Text("FIL THD NAME"), "DAMAGE");
}

TEST_F(Helpers, StartUpCallbackRefusesAnotherActionText) {
  int st = 0;
  kolvanter::session::KCINIT("Initiate+Fil", st);
  EXPECT_EQ(st, 1);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Illegal action text in S/R KCINIT: Initiate+Fil");
}

TEST_F(Helpers, DamageFileDialogKeepsANameThatDoesNotBeginWithR) {
  setlb::DACHTC("FIL RIF NAME", "JACKET1");
  int st = 0;
  kolvanter::session::THDSET("Def+THD+Upd", st);
  EXPECT_EQ(Text("FIL THD NAME"), "JACKET1");
}

TEST_F(Helpers, ScratchDirectoryTakesTheFirstFreeNumberAndGoesAgain) {
  // Directory 2 is a superelement; the scratch directory is 3, titled, and
  // the superelement directory current before stays current.
  SuperelementDirectory(2);
  std::int32_t dirno = -5, st = 9, unit = 0, cur = 0;
  kolvanter::session::SCRDIR(dirno, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(dirno, 3);
  DSCURR(unit, cur);
  EXPECT_EQ(cur, 2);
  strlib::FText<80> title;
  std::int32_t idef = 5, mxdir = 0, e = 0;
  DSDIRI(9, 3, title.span(), idef, mxdir, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(idef, 0);
  EXPECT_EQ(title.trimmed(), "Scratch Directory");
  // A second one while the first is open takes the next number.
  std::int32_t second = 0;
  kolvanter::session::SCRDIR(second, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(second, 4);
  kolvanter::session::SCRDEL(second, st);
  EXPECT_EQ(st, 0);

  kolvanter::session::SCRDEL(dirno, st);
  EXPECT_EQ(st, 0);
  DSDIRI(9, 3, title.span(), idef, mxdir, e);
  EXPECT_EQ(idef, -1);
  DSCURR(unit, cur);
  EXPECT_EQ(cur, 2);
  // A free number holds nothing to delete; the next scratch directory
  // takes the freed number again.
  kolvanter::session::SCRDEL(3, st);
  EXPECT_EQ(st, -67);
  kolvanter::session::SCRDIR(dirno, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dirno, 3);
}

TEST_F(Helpers, ScratchDirectoryOfAFullFileIsRefused) {
  // The file allows ten directories: with 1 to 10 taken none is free.
  SuperelementDirectory(2);
  for (std::int32_t d = 3; d <= 10; ++d) ASSERT_EQ(NewDir(9, d, 0, 0, 0).ierr, 0) << d;
  std::int32_t st = 0;
  DSDIRC(9, 2, st);
  std::int32_t dirno = -5;
  kolvanter::session::SCRDIR(dirno, st);
  EXPECT_EQ(st, -64);
  EXPECT_EQ(dirno, 0);
  std::int32_t unit = 0, cur = 0;
  DSCURR(unit, cur);
  EXPECT_EQ(cur, 2);
}

// The workers of a run: the count given, or one per processor the program
// may run on, of which a run that stores many rows leaves a quarter to its
// own process; for what is not a whole number from 1 to the most a run
// starts, a warning naming the variable and the value, and 1.
TEST_F(Helpers, RunWorkersAreTheCountGivenOrOnePerProcessorTheProgramMayUse) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  const std::int32_t cores = std::min<std::int32_t>(CPU_COUNT(&all), kolvanter::session::kMaxRunWorkers);
  struct Case {
    const char* text;  // nullptr: not set
    std::int32_t workers;
    bool refused;  // told as a value the program cannot take
  };
  const Case cases[] = {
      {nullptr, cores, false}, {"", cores, false},   {"CORES", cores, false}, {"cores", cores, false},
      {"1", 1, false},         {"3", 3, false},      {"64", 64, false},       {"0064", 64, false},
      {"65", 1, true},         {"1000", 1, true},    {"0", 1, true},          {"-1", 1, true},
      {"-2", 1, true},         {"+4", 1, true},      {"four", 1, true},       {"abc", 1, true},
      {"4x", 1, true},         {"2x", 1, true},      {"1e9", 1, true},        {"4.0", 1, true},
      {"99999999999", 1, true}, {"99999999999999999999999", 1, true},       {"4 4", 1, true},
      {" 4", 1, true},         {"4 ", 1, true},      {"Cores", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text == nullptr ? "(not set)" : c.text);
    if (c.text == nullptr) ::unsetenv("KOLVANTER_WORKERS");
    else ::setenv("KOLVANTER_WORKERS", c.text, 1);
    EXPECT_EQ(kolvanter::session::RunWorkers(), c.workers);
    const std::string first = "The environment variable KOLVANTER_WORKERS is \"" +
                              std::string(c.text != nullptr ? c.text : "") + "\":";
    const int level = Level(first);
    const std::vector<std::string> told = Lines();
    if (c.refused) {
      EXPECT_EQ(level, 1);  // a warning
      EXPECT_EQ(told, (std::vector<std::string>{
                          first,
                          "not a whole number of workers from 1 to 64 or CORES; the run uses one worker"}));
    } else {
      EXPECT_EQ(told, std::vector<std::string>{});
    }
    // Only a count by the processors leaves some to the run's process.
    const bool byCores = c.text == nullptr || c.text[0] == '\0' || c.text[0] == 'C' || c.text[0] == 'c';
    const std::int32_t besideRows = byCores && !c.refused ? kolvanter::session::WorkersBesideRows(cores) : c.workers;
    EXPECT_EQ(kolvanter::session::RunWorkersBesideRows(), besideRows);
    Lines();
  }
  // Held to one processor, the program takes one worker without a count.
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int k = 0; k < CPU_SETSIZE; ++k)
    if (CPU_ISSET(k, &all)) {
      CPU_SET(k, &one);
      break;
    }
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  ::unsetenv("KOLVANTER_WORKERS");
  EXPECT_EQ(kolvanter::session::RunWorkers(), 1);
  EXPECT_EQ(kolvanter::session::RunWorkersBesideRows(), 1);
  ::setenv("KOLVANTER_WORKERS", "3", 1);
  EXPECT_EQ(kolvanter::session::RunWorkers(), 3);
  EXPECT_EQ(kolvanter::session::RunWorkersBesideRows(), 3);
  ::unsetenv("KOLVANTER_WORKERS");
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

// A code check, whose own process stores every row, leaves a quarter of
// the processors to it, and up to three processors none.
TEST_F(Helpers, ACodeCheckByTheProcessorsLeavesAQuarterOfThemToItsOwnProcess) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 1},  {2, 2},   {3, 3},   {4, 3},  {7, 6},
                                                         {8, 6},  {12, 9},  {15, 12}, {16, 12}, {64, 48}};
  for (const auto& [cores, workers] : cases) EXPECT_EQ(kolvanter::session::WorkersBesideRows(cores), workers) << cores;
}

}  // namespace
}  // namespace sesstest
