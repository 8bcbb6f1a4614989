// The joint fatigue result print (table JFATRS) on hand-made member rows of
// a fatigue run, driven by the Fatigue Check Results dialog: per joint,
// each brace's check position at that joint.
#include <array>
#include <string>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/kolvanter/src/prints/result_rows.h"

namespace printstest {
namespace {

// Stores a chord, two braces and a fatigue run, fills in the dialog fields, runs the print and
// compares the lines that come out. SetUp builds the model and selects joint J1. Three tests then
// add rows with Row, hang them on the run with StoredRunList and print through Dialog; the last
// test calls PRTJFA directly to check its modes. The joint selection and the run state live
// outside the fixture object, so SetUp resets both before it fills them.
class JointFatigue : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::runs::RunsResetForTest();
    // Names are stored eight characters wide and padded on the left, and a reference such as the
    // section or material of a member has to repeat the same padded text. The print shows them
    // from the left, without the padding.
    Material("    S355", 355.0f);
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("      J1", {0, 0, 0});
    const std::int32_t j2 = Joint("      J2", {10, 0, 0}), j3 = Joint("      J3", {3, 5, 0}),
                       j4 = Joint("      J4", {-3, 5, 0});
    chord = Member("     C12", j1, j2, {{1, 10.0f, "      P1", "    S355"}});
    // B13 meets the chord with its end 1, B41 with its end 2.
    b13 = Member("     B13", j1, j3, {{2, 6.0f, "      P1", "    S355"}}, {2, -1});
    b41 = Member("     B41", j4, j1, {{3, 6.0f, "      P1", "    S355"}}, {-1, 2});
    // One chord per member end, with -1 at the end that meets none. The places match the end roles
    // given to Member: {2, -1} for B13, {-1, 2} for B41.
    SetInts("MEM.CHO", b13, {chord, -1});
    SetInts("MEM.CHO", b41, {-1, chord});
    kolvanter::access::KvcsetResetForTest();
    std::int32_t iset = 0;
    ds::DMCRES(iset);
    const std::int32_t tab = kolvanter::dbx::Resolve("JNT").tab;
    ds::DMADDT(iset, 2, 0, tab);
    // Only J1 goes into the set, so the far ends of the braces at J3 and J4 must not appear in the
    // print.
    ds::DMADDO(iset, 2, 0, tab, j1);
    // Set after KvcsetResetForTest, so that the selection does not depend on what the reset
    // clears.
    kolvanter::access::kvcset.isjnt = iset;
    // Dialog enters the same run name in RunNam; change both together, or the print no longer asks
    // for this run.
    irun = StoredRun("FATIGUE1", "DETERMINISTIC", "FATIGUE");
  }
  void TearDown() override {
    kolvanter::runs::RunsResetForTest();
    PrintsTest::TearDown();
  }

  // A fatigue row of MEM at the positions 0, 0.5 and 1 with the usages U:
  // Damage (field 1), Life (2), SNcurve (9, a character result) and
  // DiaCho (22, line 3 place 4).
  std::int32_t Row(std::int32_t mem, const std::vector<float>& u) {
    std::vector<StoredPosition> ps;
    const float rel[] = {0.0f, 0.5f, 1.0f};
    // U needs three values, none of them zero, since Life is 25 / u: a usage of 0.2 gives a life
    // of 125, printed as 1.25E+02.
    for (std::size_t k = 0; k < 3; ++k) ps.push_back({rel[k], u[k], "", {u[k], 25.0f / u[k], 1.0f, 1.2f}});
    return StoredMemberRow(mem, 0, ps, 1, {1, 1, 1, 2, 1, 9, 3, 4}, {"T-CURVE"});
  }

  int Dialog(std::string_view format, std::string_view range, std::vector<float> lim) {
    int st = 0;
    Field("RunNam", strlib::Padded("FATIGUE1", 8));
    lorvix::XSPTXA("Format", format, st);
    lorvix::XSPTXA("Print", "Joint", st);
    lorvix::XSPTXA("JntPriority", "Selected Joints", st);
    lorvix::XSPTXA("Range", range, st);
    // Only "Between" reads a second limit. For "Above" and "Below" the range's own name is also
    // the id of its value field, so LIM may then hold a single value.
    if (range == "Between") {
      lorvix::XSPREA("Minimum", lim[0], st);
      lorvix::XSPREA("Maximum", lim[1], st);
    } else {
      lorvix::XSPREA(range, lim[0], st);
    }
    // Starts at a value that no test expects, so a print that leaves the status unset fails the
    // check for 0.
    int istat = 77;
    prints::KCPRIU("Pri+Fcf+Acc", istat);
    return istat;
  }

  std::vector<std::string> Body() {
    const std::vector<std::string> t = TableLines();
    // Everything after the first rule line is a record line. A print without a rule gives an empty
    // result, which the range test takes as "nothing shown".
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t[k].starts_with("--------")) return {t.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.end()};
    return {};
  }

  std::int32_t j1 = 0, chord = 0, b13 = 0, b41 = 0, irun = 0;
};

TEST_F(JointFatigue, SelectedJointsPrintEachBracesEndAtTheJoint) {
  const std::int32_t r13 = Row(b13, {0.2f, 0.9f, 0.4f}), r41 = Row(b41, {0.1f, 0.8f, 0.5f});
  // The two run lists go in step: the row at a place in RUN.RES belongs to the member at the same
  // place in RUN.MEM.
  StoredRunList("RUN.MEM", irun, {b13, b41});
  StoredRunList("RUN.RES", irun, {r13, r41});
  // A limit of 0 lets both braces through. The larger damages at mid-length, 0.9 and 0.8, must not
  // show, because that position is not at the joint.
  EXPECT_EQ(Dialog("Summary", "Above", {0.0f}), 0);
  // The whole print file: one record line at level "SUMMARY", so no chord
  // column; B13's position 1 and B41's position 3 lie at J1, whose name
  // shows once.
  const std::vector<std::string> expected = {
      "                                   DETERMINISTIC    fatigue check results",
      "                                   Run:      Superelement:     Loadset:",
      "                                   FATIGUE1  $NONE             $NONE",
      "                                   Priority....: Selected Joints",
      "                                   Usage factor: Above   0.00                                                      SUB PAGE:     1",
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Joint       Name of joint",
      "Brace       Member name of the brace",
      "Outcome     Outcome message from the code check",
      "Damage      Accumulated damage",
      "Life        Fatigue life",
      "WeldSide    Side of weld",
      "Hot         Hotspot (stress point) with maximum damage",
      "SCFrule     Method used for SCF calculation",
      "SCFax       SCF for axial force",
      "SCFipb      SCF for in plane bending",
      "SCFopb      SCF for out of plane bending",
      "SNcurve     SN curve name",
      "\f",
      "                                   DETERMINISTIC    fatigue check results",
      "                                   Run:      Superelement:     Loadset:",
      "                                   FATIGUE1  $NONE             $NONE",
      "                                   Priority....: Selected Joints",
      "                                   Usage factor: Above   0.00                                                      SUB PAGE:     2",
      "",
      "Joint    Brace          Outcome   Damage     Life    WeldSide        Hot SCFrule   SCFax  SCFipb SCFopb SNcurve",
      "------------------------------------------------------------------------------------------------------------------------",
      "J1       B13                      2.00E-01  1.25E+02                                                    T-CURVE",
      "",
      "         B41                      5.00E-01  5.00E+01                                                    T-CURVE",
      "",
  };
  EXPECT_EQ(TableLines(), expected);
}

TEST_F(JointFatigue, FullLevelShowsTheChordAndEveryLine) {
  const std::int32_t r13 = Row(b13, {0.2f, 0.9f, 0.4f});
  StoredRunList("RUN.MEM", irun, {b13});
  StoredRunList("RUN.RES", irun, {r13});
  EXPECT_EQ(Dialog("Full", "Above", {0.0f}), 0);
  const std::vector<std::string> body = Body();
  // Checked before the lines are indexed; a shorter body would be read past its end.
  ASSERT_EQ(body.size(), 4u);
  EXPECT_TRUE(body[0].starts_with("J1       B13 ")) << body[0];
  EXPECT_TRUE(body[1].starts_with("         C12")) << body[1];
  // DiaCho, line 3 place 4, holds the fourth value.
  EXPECT_NE(body[2].find("1.20E+00"), std::string::npos) << body[2];
}

TEST_F(JointFatigue, BracesOutsideTheRunAndTheRangeBounds) {
  // Only B41 is in the run: B13 prints nothing.
  const std::int32_t r41 = Row(b41, {0.1f, 0.8f, 0.5f});
  StoredRunList("RUN.MEM", irun, {b41});
  StoredRunList("RUN.RES", irun, {r41});
  // B41 meets J1 with its end 2, so the tested usage is 0.5. "Above 0.6" therefore shows nothing,
  // although the usage of 0.8 at mid-length would pass.
  const struct {
    std::string_view range;
    std::vector<float> lim;
    bool shown;
  } cases[] = {
      {"Between", {0.5f, 0.8f}, true},   // the lower bound is in
      {"Between", {0.2f, 0.5f}, false},  // the upper bound is not
      {"Below", {0.6f}, true},
      {"Above", {0.6f}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dialog("Summary", c.range, c.lim), 0);
    const std::vector<std::string> body = Body();
    if (!c.shown) {
      EXPECT_TRUE(body.empty()) << c.range << " " << c.lim[0];
      continue;
    }
    // The record line and the blank line that follows it.
    ASSERT_EQ(body.size(), 2u) << c.range << " " << c.lim[0];
    EXPECT_TRUE(body[0].starts_with("J1       B41 ")) << body[0];
  }
}

TEST_F(JointFatigue, TheThirdModeFreesTheTableAndAnotherModeStops) {
  const std::array<float, 2> lim = {0.0f, 0.0f};
  int s = 77;
  prints::PRTJFA(1, "SUMMARY", "FEL", "ABOVE", lim, "FATIGUE1", j1, b13, chord, 0, 1, s);
  EXPECT_EQ(s, 0);
  // Mode 1 leaves the table in place; without this check the later test for its absence would
  // prove nothing.
  EXPECT_TRUE(TableExists("JFATRS"));
  prints::PRTJFA(3, "SUMMARY", "FEL", "ABOVE", lim, "FATIGUE1", j1, b13, chord, 0, 1, s);
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(TableExists("JFATRS"));
  for (int mode : {0, 4, -1}) {
    // Reset in each pass, so that the -1 has to come from this call and not from the one before.
    s = 77;
    prints::PRTJFA(mode, "SUMMARY", "FEL", "ABOVE", lim, "FATIGUE1", j1, b13, chord, 0, 1, s);
    EXPECT_EQ(s, -1) << mode;
  }
  // A refused mode must not bring the table back either.
  EXPECT_FALSE(TableExists("JFATRS"));
}

}  // namespace
}  // namespace printstest
