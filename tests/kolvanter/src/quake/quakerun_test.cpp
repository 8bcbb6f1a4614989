// The earthquake run from the settings the Run command leaves to the
// stored result case, worked by hand on one mode: omega = 10 rad/s,
// Gamma_X = 0.5, an acceleration spectrum of 2 everywhere: the spectral
// displacement A = 0.5 * 2 / 10^2 = 0.01 turns the modal axial force
// 1000 into 10 with every method.
#include <cstdio>

#include "kolvanter/src/quake/quake.h"
#include "tests/kolvanter/src/quake/quake_fixture.h"

namespace quaketest {
namespace {

class QuakeRun : public QuakeTest {
 protected:
  // One mode MODE1 with Gamma_X 0.5 at 10 rad/s and forces N = 1000 on
  // element 5; the member QM on element 5.
  void OneMode() {
    FileMode(1, {0.5f, 0.2f, 0, 0, 0, 0}, {1000, 0, 0, 0, 0, 0});
    Back();
    mode1 = Mode("   MODE1", 1, 10.0f);
    SelectModes({mode1});
    mem = QuakeMember("      QM", 5);
    OneModeData();
    Lines();
  }
  std::int32_t mode1 = 0, mem = 0;
};

TEST_F(QuakeRun, OneModeStoresTheCombinedForces) {
  OneMode();
  quake::RUNEQK();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "The type of EARTHQUAKE check you selected is: CQC",
                "The type of output you selected is..........: FORCE",
                "",
                "The number of members to be checked is......:      1",
                "",
                "Direction X   has response spectrum ........: EQACC",
                "and damping function .........: EQDMP",
                "",
                "Performing earthquake check..................: Please Wait",
                "",
                "The FORCE         results of the earthquake check is saved",
                "as a loadcase with name QUAKE1    ."}));
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // The result case.
  const std::int32_t rc = CaseRecord("QUAKE1");
  ASSERT_GT(rc, 0);
  {
    dbx::DirGuard g;
    g.set(1);
    auto txt = [&](std::string_view f, std::size_t n) { return dbx::GetText(dbx::Resolve(f), rc, n); };
    auto num = [&](std::string_view f) { return dbx::GetInt(dbx::Resolve(f), rc); };
    EXPECT_EQ(txt("RES.TXT", 72), strlib::Padded("Earthquake of the test", 72));
    EXPECT_EQ(txt("RES.LIM", 6), "QUAKE ");
    EXPECT_FLOAT_EQ(dbx::GetReal(dbx::Resolve("RES.FAC"), rc), 1.7f);
    EXPECT_EQ(num("RES.CPX"), 0);
    EXPECT_EQ(num("RES.CNB"), 0);
    EXPECT_EQ(num("RES.TAG"), 1);
    EXPECT_EQ(num("RES.CAL"), 10);
    EXPECT_EQ(num("RES.RIF"), -2);
    EXPECT_EQ(num("RES.IRS"), -rc);
  }
  EXPECT_EQ(LoadsetCases(lst), std::vector<std::int32_t>{rc});
  // One row of element 5 with the two positions, N = 10 at both.
  const Row r = FrcRow(-rc, 5);
  EXPECT_EQ(r.pos, (std::vector<float>{-1, 1}));
  ASSERT_EQ(r.vec.size(), 12u);
  for (std::size_t k = 0; k < 12; ++k) EXPECT_NEAR(r.vec[k], k % 6 == 0 ? 10.0f : 0.0f, 1e-5) << k;
  EXPECT_EQ(Rows("FRC"), 1);
  // The run and its EQR record.
  const std::int32_t run = RunRecord("QUAKE1");
  ASSERT_GT(run, 0);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.COD"), run, 16), strlib::Padded("CQC", 16));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.TYP"), run, 16), strlib::Padded("FORCE", 16));
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RUN.LSN"), run, 16), strlib::Padded("LOADS", 16));
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("RUN.STR"), run), 0.0f);
  const std::int32_t eqr = EqrRecord("QUAKE1");
  ASSERT_GT(eqr, 0);
  {
    dbx::DirGuard g;
    g.set(1);
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("EQR.DIR"), eqr, 3, 8),
              (std::vector<std::string>{"X       ", "        ", "        "}));
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("EQR.SPC"), eqr, 3, 8),
              (std::vector<std::string>{"EQACC   ", "        ", "        "}));
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("EQR.DMP"), eqr, 3, 8),
              (std::vector<std::string>{"EQDMP   ", "        ", "        "}));
    EXPECT_EQ(dbx::GetReals(dbx::Resolve("EQR.SCL"), eqr, 3), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ(dbx::GetText(dbx::Resolve("EQR.MET"), eqr, 4), "CQC ");
    EXPECT_EQ(dbx::GetText(dbx::Resolve("EQR.TYP"), eqr, 12), "FORCE       ");
  }
  // The access layer reads the new case back like any load case.
  std::array<std::int32_t, 2> el = {5, 5};
  std::array<float, 2> xi = {-1, 1};
  std::array<float, 12> rf{};
  std::array<float, 24> cf{};
  std::int32_t ical = 0, icpx = 0, st = 9;
  std::string name(8, ' ');
  access::KVGRES(2, el, xi, mem, rc, ical, icpx, name, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ical, 10);
  EXPECT_NEAR(rf[0], 10.0f, 1e-5);
  EXPECT_NEAR(rf[6], 10.0f, 1e-5);
}

TEST_F(QuakeRun, EveryMethodGivesTheSameForOneMode) {
  OneMode();
  for (std::string_view method : {"SRSS", "ABS", "NRL", "APIC"}) {
    const std::string run = "EQ" + std::string(method);
    setlb::DACHTC("RUN NAME", run);
    setlb::DACHTC("EARTHQUAKE CHECK", method);
    quake::RUNEQK();
    const std::int32_t rc = CaseRecord(run);
    ASSERT_GT(rc, 0) << method;
    const Row r = FrcRow(-rc, 5);
    ASSERT_EQ(r.vec.size(), 12u) << method;
    EXPECT_NEAR(r.vec[0], 10.0f, 1e-5) << method;
    EXPECT_NEAR(r.vec[6], 10.0f, 1e-5) << method;
    EXPECT_GT(EqrRecord(run), 0);
  }
}

TEST_F(QuakeRun, BlankDirectionsReadNoDirectionAndStoreZeros) {
  OneMode();
  Flags(" ", " ", " ");
  // No EQD or FUN record is read: their absence does not matter.
  {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld nam = dbx::Resolve("EQD.NAM");
    ds::DSRECD(nam.tab, dbx::FindByName(nam, "X       "));
  }
  quake::RUNEQK();
  const std::vector<std::string> lines = Lines();
  for (const std::string& l : lines) EXPECT_EQ(l.find("Direction"), std::string::npos) << l;
  const std::int32_t rc = CaseRecord("QUAKE1");
  ASSERT_GT(rc, 0);
  EXPECT_EQ(FrcRow(-rc, 5).vec, std::vector<float>(12, 0.0f));
  const std::int32_t eqr = EqrRecord("QUAKE1");
  ASSERT_GT(eqr, 0);
  dbx::DirGuard g;
  g.set(1);
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("EQR.DIR"), eqr, 3, 8), std::vector<std::string>(3, "        "));
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("EQR.SCL"), eqr, 3), std::vector<float>(3, 0.0f));
}

TEST_F(QuakeRun, ARunNameUsedBeforeIsRefusedFirst) {
  OneMode();
  quake::RUNEQK();
  Lines();
  // The second run of that name stops before any selection is looked at:
  // even without mode shapes it reports only the name.
  access::kvcset.ismod[0] = 0;
  quake::RUNEQK();
  EXPECT_EQ(Level("Earthquake analysis name QUAKE1"), 2);
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Earthquake analysis name QUAKE1", "used before. Analysis terminated"}));
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(Rows("FRC"), 1);
}

TEST_F(QuakeRun, DirectionsThatCannotBeServed) {
  OneMode();
  Function("EQNOT", "EQU-DMP-CON", 0.05f);
  struct Case {
    std::string_view spc, dmp, first, second;
  };
  // A damping or spectrum missing from FUN, named "UNDEFINE" or "$NONE",
  // or a record of the other kind named in its place.
  for (const Case& c : {Case{"EQACC", "UNDEFINE", "No earthquake damping function", ""},
                        Case{"EQACC", "$NONE", "No earthquake damping function", ""},
                        Case{"EQACC", "DMPX", "Missing earthquake damping function DMPX", ""},
                        Case{"EQACC", "EQACC", "Missing earthquake damping function EQACC", ""},
                        Case{"$NONE", "EQDMP", "No earthquake spectrum", ""},
                        Case{"EQNOT", "EQDMP", "Missing earthquake spectrum EQNOT", ""}}) {
    {
      dbx::DirGuard g;
      g.set(1);
      const std::int32_t x = dbx::FindByName(dbx::Resolve("EQD.NAM"), "Y       ");
      if (x > 0) ds::DSRECD(dbx::Resolve("EQD").tab, x);
    }
    Direction("Y", c.spc, c.dmp);
    Flags("X", "Y", " ");
    quake::RUNEQK();
    EXPECT_EQ(Level(c.first), 3) << c.first;
    const std::vector<std::string> lines = Lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{std::string(c.first), "has been assigned to direction Y",
                                        "Earthquake analysis terminated"}))
        << c.first;
    // X was read and printed before Y failed.
    EXPECT_TRUE(Has(lines, "Direction X   has response spectrum ........: EQACC"));
    EXPECT_EQ(CaseRecord("QUAKE1"), -1);
    EXPECT_EQ(EqrRecord("QUAKE1"), -1);
  }
  // A direction without an EQD record, reported after X and Y were read.
  Flags("X", "Y", "Z");
  {
    dbx::DirGuard g;
    g.set(1);
    const std::int32_t x = dbx::FindByName(dbx::Resolve("EQD.NAM"), "Y       ");
    ds::DSRECD(dbx::Resolve("EQD").tab, x);
  }
  Direction("Y", "EQACC", "EQDMP");
  quake::RUNEQK();
  EXPECT_EQ(Level("No earthquake spectrum or damping function"), 3);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "Direction Y   has response spectrum ........: EQACC"));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"No earthquake spectrum or damping function",
                                      "has been assigned to direction Z",
                                      "Earthquake analysis terminated"}));
  EXPECT_EQ(CaseRecord("QUAKE1"), -1);
}

TEST_F(QuakeRun, EmptySelections) {
  OneMode();
  access::kvcset.ismod[0] = 0;
  quake::RUNEQK();
  EXPECT_EQ(Level("No mode shapes selected."), 1);
  EXPECT_TRUE(Has(Lines(), "Earthquake analysis terminated"));
  SelectModes({mode1});
  Field("MemNam", "    NONE");
  quake::RUNEQK();
  EXPECT_EQ(Level("No members selected."), 1);
  Lines();
  setlb::DACHTC("EARTHQUAKE TYPE ", "DISPLACEMENT");
  Field("JntNam", "    NONE");
  quake::RUNEQK();
  EXPECT_EQ(Level("No joints selected."), 1);
  Lines();
  EXPECT_EQ(CaseRecord("QUAKE1"), -1);
}

TEST_F(QuakeRun, ASpectrumCoveringPartOfTheModes) {
  // Five modes at 0.5, 1, 5, 10 and 150 rad/s; the spectrum spans 1 to
  // 100, so three are covered.  The scale factor 0 comes after the count.
  for (std::int32_t i = 1; i <= 5; ++i) FileMode(i, {0.5f, 0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0, 0});
  Back();
  std::vector<std::int32_t> modes;
  const float w[5] = {0.5f, 1, 5, 10, 150};
  for (std::int32_t i = 1; i <= 5; ++i) modes.push_back(Mode("   MODE" + std::to_string(i), i, w[i - 1]));
  SelectModes(modes);
  QuakeMember("      QM", 5);
  Function("EQACC", "EQU-SPC-ACC", 2, {1, 100}, {2, 2});
  Function("EQDMP", "EQU-DMP-CON", 0.05f);
  Direction("X", "EQACC", "EQDMP", 0.0f);
  setlb::DACHTC("EARTHQUAKE CHECK", "SRSS");
  Lines();
  quake::RUNEQK();
  EXPECT_EQ(Level("Spectrum EQACC    covers only    3 of the    5 frequencies"), 1);
  const std::int32_t rc = CaseRecord("QUAKE1");
  ASSERT_GT(rc, 0);
  EXPECT_EQ(FrcRow(-rc, 5).vec, std::vector<float>(12, 0.0f));
}

TEST_F(QuakeRun, AFailedReadRemovesTheResultCase) {
  // The member lies on element 6, which has no forces on the file: the
  // combination stops, and its result case goes again.
  FileMode(1, {0.5f, 0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0, 0});
  Back();
  SelectModes({Mode("   MODE1", 1, 10.0f)});
  QuakeMember("      QM", 5);
  QuakeMember("      QN", 6);
  OneModeData();
  Lines();
  quake::RUNEQK();
  EXPECT_EQ(Level("Error reading member forces from the Results Interface"), 2);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "File for modeshape    MODE1."));
  EXPECT_TRUE(Has(lines, "Loadcase QUAKE1   of the failed earthquake check is deleted."));
  EXPECT_FALSE(Has(lines, "as a loadcase with name QUAKE1    ."));
  EXPECT_EQ(CaseRecord("QUAKE1"), -1);
  EXPECT_EQ(Rows("FRC"), 0);
  EXPECT_EQ(LoadsetCases(lst), std::vector<std::int32_t>{});
  EXPECT_EQ(RunRecord("QUAKE1"), -1);
  EXPECT_EQ(EqrRecord("QUAKE1"), -1);
  // The run can be repeated once the member is left out.
  SelectMembers({members[0]});
  quake::RUNEQK();
  EXPECT_GT(EqrRecord("QUAKE1"), 0);
}

TEST_F(QuakeRun, AResultCaseOfTheRunNameIsRefusedByTheCombination) {
  OneMode();
  BasicCase("QUAKE1");
  quake::RUNEQK();
  EXPECT_EQ(Level("Load/Resultcase already exist, cannot create."), 1);
  Lines();
  EXPECT_EQ(RunRecord("QUAKE1"), -1);
  EXPECT_EQ(EqrRecord("QUAKE1"), -1);
  EXPECT_EQ(Rows("FRC"), 0);
}

}  // namespace
}  // namespace quaketest

namespace quaketest {
namespace {

// The joint path: the node of joint J102 moves by (3, -4, 0, 0, 0, 0.5)
// in the one mode.  The spectral displacement 0.01 times the motion factor
// omega^2 = 100 gives the accelerations (3, 4, 0, 0, 0, 0.5); times omega =
// 10 the velocities (0.3, 0.4, 0, 0, 0, 0.05).
class QuakeJoints : public QuakeTest {
 protected:
  void SetUp() override {
    QuakeTest::SetUp();
    FileMode(1, {0.5f, 0, 0, 0, 0, 0});
    acctest::Table("RVNODDIS", {10, 10});
    for (float node : {2, 3}) {
      acctest::Put("GNODE", {100 + node, node, 6, 0});
      acctest::Put("BNDOF", {node, 0, 0});
    }
    acctest::Put("RVNODDIS", {1, 2, 3, 0, 3, -4, 0, 0, 0, 0.5f});
    Back();
    SelectModes({Mode("   MODE1", 1, 10.0f)});
    dbx::PutInt(dbx::Resolve("JNT.INT"), j2, 2);
    j3 = Joint("    J103", {10, 10, 0});
    dbx::PutInt(dbx::Resolve("JNT.INT"), j3, 3);
    OneModeData();
    Field("JntNam", "    J102");
    Lines();
  }
  std::int32_t j3 = 0;
};

TEST_F(QuakeJoints, MotionsOfTheNodeAreStoredByType) {
  struct Case {
    std::string_view type, table;
    std::int32_t kind;
    float factor;
  };
  for (const Case& c : {Case{"ACCELERATION", "ACC", 3, 1.0f}, Case{"VELOCITY", "VEL", 2, 0.1f},
                        Case{"DISPLACEMENT", "DIS", 1, 0.01f}}) {
    const std::string run = "EQ" + std::string(c.table);
    setlb::DACHTC("RUN NAME", run);
    setlb::DACHTC("EARTHQUAKE TYPE ", c.type);
    quake::RUNEQK();
    const std::vector<std::string> lines = Lines();
    EXPECT_TRUE(Has(lines, "The number of joints to be checked is.......:      0")) << c.type;
    const std::int32_t rc = CaseRecord(run);
    ASSERT_GT(rc, 0) << c.type;
    EXPECT_EQ(Rows(c.table), 1) << c.type;
    std::array<float, 6> r{};
    std::array<float, 12> cx{};
    std::int32_t ical = 0, icpx = 0, st = 9;
    std::string name(8, ' ');
    access::GTRES(2, rc, c.kind, ical, icpx, name, r, cx, st);
    EXPECT_EQ(st, 0) << c.type;
    const std::array<float, 6> want = {3, 4, 0, 0, 0, 0.5f};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(r[k], want[k] * c.factor, 1e-5) << c.type << k;
    const std::int32_t eqr = EqrRecord(run);
    ASSERT_GT(eqr, 0);
    dbx::DirGuard g;
    g.set(1);
    EXPECT_EQ(dbx::GetText(dbx::Resolve("EQR.TYP"), eqr, 12), strlib::Padded(c.type, 12));
  }
}

TEST_F(QuakeJoints, ANodeWithoutDisplacementsEndsTheRun) {
  setlb::DACHTC("EARTHQUAKE TYPE ", "DISPLACEMENT");
  Field("JntNam", "    J103");
  quake::RUNEQK();
  EXPECT_EQ(Level("Error reading displacements from the Results Interface"), 2);
  const std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "File for modeshape    MODE1. Illegal motion type."));
  EXPECT_TRUE(Has(lines, "Earthquake run check is terminated."));
  EXPECT_EQ(CaseRecord("QUAKE1"), -1);
  EXPECT_EQ(EqrRecord("QUAKE1"), -1);
  EXPECT_EQ(Rows("DIS"), 0);
}

}  // namespace
}  // namespace quaketest

namespace quaketest {
namespace {

TEST_F(QuakeTest, AModeOfFrequencyZeroContributesNothing) {
  // An acceleration spectrum that reaches down to 0 rad/s gives the mode
  // at 0 its ordinate 2, but no spectral displacement: the mode is left
  // out of the direction, said once, and nothing becomes NaN.
  FileMode(1, {0.5f, 0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0, 0});
  Back();
  SelectModes({Mode("   MODE0", 1, 0.0f)});
  QuakeMember("      QM", 5);
  Function("EQACC", "EQU-SPC-ACC", 2, {0, 100}, {2, 2});
  Function("EQDMP", "EQU-DMP-CON", 0.05f);
  Direction("X", "EQACC", "EQDMP");
  Lines();
  quake::RUNEQK();
  EXPECT_EQ(Level("Mode    1 has frequency 0: it contributes nothing"), 1);
  EXPECT_TRUE(Has(Lines(), "in direction X of the earthquake check."));
  const std::int32_t rc = CaseRecord("QUAKE1");
  ASSERT_GT(rc, 0);
  EXPECT_EQ(FrcRow(-rc, 5).vec, std::vector<float>(12, 0.0f));
}

TEST_F(QuakeTest, MoreModeShapesThanTheTablesHoldAreRefused) {
  std::vector<std::int32_t> modes;
  for (std::int32_t i = 1; i <= quake::kMaxModes + 1; ++i)
    modes.push_back(BasicCase("M" + std::to_string(i)));
  SelectModes(modes);
  QuakeMember("      QM", 5);
  OneModeData();
  Lines();
  quake::RUNEQK();
  EXPECT_EQ(Level("More than 1001 mode shapes selected."), 2);
  EXPECT_TRUE(Has(Lines(), "Earthquake analysis terminated"));
  EXPECT_EQ(CaseRecord("QUAKE1"), -1);
  // One mode shape fewer passes: the run goes on to the members (none
  // here, so that it ends there).
  modes.pop_back();
  SelectModes(modes);
  Field("MemNam", "    NONE");
  quake::RUNEQK();
  EXPECT_EQ(Level("No members selected."), 1);
  EXPECT_FALSE(Has(Lines(), "More than 1001 mode shapes selected."));
}

}  // namespace
}  // namespace quaketest

namespace quaketest {
namespace {

void QuakeToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

using QuakeDeathTest = QuakeTest;

TEST_F(QuakeDeathTest, AnUnknownJointOutputEndsTheProgram) {
  // Any output type but FORCE and STRESS takes the joint path; one that
  // names no motion is an impossible state of the run.
  FileMode(1, {0.5f, 0, 0, 0, 0, 0});
  Back();
  SelectModes({Mode("   MODE1", 1, 10.0f)});
  OneModeData();
  setlb::DACHTC("EARTHQUAKE TYPE ", "MOMENT");
  Field("JntNam", "    J102");
  EXPECT_DEATH(
      {
        notika::MsgSetOutput(QuakeToStderr);
        quake::RUNEQK();
      },
      "Unknown motion type MOMENT(.|\n)*SYSTEM ERROR IN ROUTINE: EQUJNT");
}

}  // namespace
}  // namespace quaketest
