// The punching-shear result print (table JCODRS) on hand-made punch rows
// of an API-AISC-WSD punch run: the joint, brace and chord shown once per
// brace, the joint types with their shares, the usage-factor range and the
// end of a worst-load-case print at the first row under the limit.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/kolvanter/src/prints/result_rows.h"

namespace printstest {
namespace {

class PunchPrint : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::runs::RunsResetForTest();
    Material("    S355", 355.0f);
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("      J1", {0, 0, 0});
    const std::int32_t j2 = Joint("      J2", {10, 0, 0}), j3 = Joint("      J3", {5, 5, 0});
    chord = Member("     C12", j1, j2, {{1, 10.0f, "      P1", "    S355"}});
    brace = Member("     B13", j1, j3, {{2, 7.0f, "      P1", "    S355"}});
    lc1 = BasicCase("     LC1");
    lc2 = BasicCase("     LC2", 1);
    kolvanter::access::KvcsetResetForTest();
    std::int32_t iset = 0;
    ds::DMCRES(iset);
    const std::int32_t tab = kolvanter::dbx::Resolve("JNT").tab;
    ds::DMADDT(iset, 2, 0, tab);
    ds::DMADDO(iset, 2, 0, tab, j1);
    kolvanter::access::kvcset.isjnt = iset;
    kolvanter::access::kvcset.isres = CaseSet({lc1, lc2});
    irun = StoredRun("PUNCH001", "API-AISC-WSD", "PUNCH");
  }
  void TearDown() override {
    kolvanter::runs::RunsResetForTest();
    PrintsTest::TearDown();
  }

  // A row of the brace under LC with usage U: Usfac1 (field 1), Usfac2
  // (field 9, line 2 place 1) and Method (field 18, line 3 place 2).
  std::int32_t Row(std::int32_t lc, float u, std::vector<std::string> types = {"K", "KT", "X"},
                   std::vector<float> shares = {60.0f, 39.6f, 0.4f}, std::string outcome = "") {
    StoredPunch p;
    p.joint = j1;
    p.brace = brace;
    p.loadcase = lc;
    p.chord = chord;
    p.usage = u;
    p.phase = 0.5f;
    p.outcome = std::move(outcome);
    p.types = std::move(types);
    p.shares = std::move(shares);
    p.values = {u, u / 2.0f, 2.0f};
    p.ipf = {1, 1, 2, 1, 3, 2};
    return StoredPunchRow(irun, p);
  }

  // Modes 1, 2 for each (joint, brace, load case) or row and 3: the
  // status of each call.
  std::vector<int> Print(std::string_view level, std::string_view priority, std::string_view range,
                         std::vector<float> lim, const std::vector<std::array<std::int32_t, 3>>& rows) {
    lim.resize(2, 0.0f);
    std::vector<int> st;
    int s = 0;
    std::int32_t walk = 0;
    kolvanter::access::JNTFST("        ", walk);
    prints::PRTJCR(1, level, priority, range, lim, "PUNCH001", "API-AISC-WSD", 0, 0, 0, s);
    st.push_back(s);
    for (const auto& r : rows) {
      prints::PRTJCR(2, level, priority, range, lim, "PUNCH001", "API-AISC-WSD", r[0], r[1], r[2], s);
      st.push_back(s);
      if (s != 0) break;
    }
    prints::PRTJCR(3, level, priority, range, lim, "PUNCH001", "API-AISC-WSD", 0, 0, 0, s);
    st.push_back(s);
    kolvanter::access::JNTEND();
    return st;
  }

  std::vector<std::string> Body() {
    const std::vector<std::string> t = TableLines();
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t[k].starts_with("--------")) return {t.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.end()};
    return {};
  }

  std::int32_t j1 = 0, chord = 0, brace = 0, lc1 = 0, lc2 = 0, irun = 0;
};

TEST_F(PunchPrint, SelectedJointsAndLoadcases) {
  Row(lc1, 0.8f);
  Row(lc2, 1.2f);
  EXPECT_EQ(Print("SUMMARY", "JEL", "ABOVE", {0.5f},
                  {{j1, brace, lc1}, {j1, brace, lc2}, {j1, chord, lc1}}),
            (std::vector<int>{0, 0, 0, 0, 0}));
  // The whole print file.  The second row of the same brace shows no joint,
  // brace or chord; its load case is complex and shows its phase (0.5
  // radians, 29 degrees).  The 0.4 percent X type has a line of its own.
  const std::vector<std::string> expected = {
      "                                   PUNCH Results, API/AISC-WSD, 21th/9th",
      "                                   Run:      Superelement:     Loadset:",
      "                                   PUNCH001  $NONE             $NONE",
      "                                   Priority....: Selected Joints and Loadcases",
      "                                   Usage factor: Above   0.50                                                      SUB PAGE:     1",
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Joint       Name of joint",
      "Brace       Member name of the brace",
      "LoadCase    Name of loadcase",
      "CND         Operational, storm or earthquake condition",
      "Jnt/Per     Joint type",
      "Outcome     Outcome message from the code check",
      "Usfac1      Usage factor according to API 4.1-1",
      "Chord       Member name of the corresponding chord",
      "Phase       Phase angle in degrees",
      "Usfac2      Usage factor according to API 4.3.1-5a or API 4.3.2-2",
      "Usfac3      Usage factor according to API 4.3.1-5b",
      "\f",
      "                                   PUNCH Results, API/AISC-WSD, 21th/9th",
      "                                   Run:      Superelement:     Loadset:",
      "                                   PUNCH001  $NONE             $NONE",
      "                                   Priority....: Selected Joints and Loadcases",
      "                                   Usage factor: Above   0.50                                                      SUB PAGE:     2",
      "",
      "Joint    Brace    LoadCase CND Jnt/Per  Outcome  Usfac1",
      "         Chord     Phase                         Usfac2",
      "                                                 Usfac3",
      "--------------------------------------------------------",
      "J1       B13      LC1      OPE K  /60              0.800",
      "         C12                   KT /40              0.400",
      "                               X  /0",
      "",
      "                  LC2      OPE K  /60              1.200",
      "                      29       KT /40              0.600",
      "                               X  /0",
      "",
  };
  EXPECT_EQ(TableLines(), expected);
}

TEST_F(PunchPrint, JointTypesOfATwoLineRecord) {
  // Twelve fields a line: two record lines, so the three types share two
  // lines and the type under one percent gives way.
  const kolvanter::dbx::Fld mfl = kolvanter::dbx::Resolve("CTB.MFL");
  kolvanter::dbx::PutInt(mfl, kolvanter::dbx::FindByName(kolvanter::dbx::Resolve("CTB.NAM"), "PUNCH001"), 12);
  Row(lc1, 0.8f);
  Row(lc2, 0.9f, {"T"}, {100.0f});
  Print("SUMMARY", "JEL", "ABOVE", {0.5f}, {{j1, brace, lc1}, {j1, brace, lc2}});
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 6u);
  const auto has = [&](std::size_t k, std::string_view text) {
    return body[k].find(text) != std::string::npos;
  };
  EXPECT_TRUE(has(0, "K  /60 ")) << body[0];
  EXPECT_TRUE(has(1, "KT /40")) << body[1];
  for (const std::string& l : body) EXPECT_EQ(l.find("X  /"), std::string::npos) << l;
  // A single type has the whole share.
  EXPECT_TRUE(has(3, "T  /100 ")) << body[3];
}

TEST_F(PunchPrint, UsageRangesAndTheEndOfAWorstPrint) {
  const std::int32_t a = Row(lc1, 1.3f), b = Row(lc2, 0.9f), c = Row(lc1, 1.2f);
  const struct {
    std::string_view priority, range;
    std::vector<float> lim;
    std::vector<int> status;
    std::size_t printed;
  } cases[] = {
      // The worst list falls: under "ABOVE" the first row below the limit
      // ends the print.
      {"JWL", "ABOVE", {1.0f}, {0, 0, -1, 0}, 1},
      // Another priority passes over it and goes on.
      {"JWS", "ABOVE", {1.0f}, {0, 0, 0, 0, 0}, 2},
      // "BELOW" and "BETWEEN" take their bounds.
      {"JWS", "BELOW", {1.2f}, {0, 0, 0, 0, 0}, 2},
      {"JWS", "BETWEEN", {0.9f, 1.2f}, {0, 0, 0, 0, 0}, 2},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Print("SUMMARY", k.priority, k.range, k.lim, {{a, 0, 0}, {b, 0, 0}, {c, 0, 0}}),
              k.status)
        << k.priority << " " << k.range;
    std::size_t rows = 0;
    for (const std::string& l : Body()) rows += l.find("/60") != std::string::npos;
    EXPECT_EQ(rows, k.printed) << k.priority << " " << k.range;
  }
}

TEST_F(PunchPrint, MethodWordsAndLongOutcomes) {
  Row(lc1, 0.8f);
  Row(lc2, 0.9f, {"K"}, {100.0f}, "Brace diameter larger than chord diameter");
  Print("FULL", "JEL", "ABOVE", {0.0f}, {{j1, brace, lc1}, {j1, brace, lc2}});
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 8u);
  // Method value 2 of line 3 place 2.
  EXPECT_NE(body[2].find("GEOMETRY"), std::string::npos) << body[2];
  // The long outcome runs over the value columns, and the next row follows.
  EXPECT_EQ(body[4].substr(40), "Brace diameter larger than chord diameter");
}

TEST_F(PunchPrint, TheDialogHandsTheWorstListOver) {
  const std::int32_t a = Row(lc1, 1.3f), b = Row(lc2, 0.9f);
  StoredRunList("RUN.RWS", irun, {a, b});
  int st = 0;
  Field("RunNam", strlib::Padded("PUNCH001", 8));
  lorvix::XSPTXA("Format", "Summary", st);
  lorvix::XSPTXA("Priority", "Worst Loadcase", st);
  lorvix::XSPTXA("Range", "Above", st);
  lorvix::XSPREA("Above", 1.0f, st);
  int istat = 77;
  prints::KCPRIU("Pri+Ucf+Acc", istat);
  EXPECT_EQ(istat, 0);
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 4u);
  EXPECT_TRUE(body[0].starts_with("J1       B13      LC1")) << body[0];
}

TEST_F(PunchPrint, TheThirdModeFreesTheTableAndAnotherModeStops) {
  const std::array<float, 2> lim = {0.0f, 0.0f};
  int s = 77;
  prints::PRTJCR(1, "SUMMARY", "JEL", "ABOVE", lim, "PUNCH001", "API-AISC-WSD", 0, 0, 0, s);
  EXPECT_EQ(s, 0);
  EXPECT_TRUE(TableExists("JCODRS"));
  prints::PRTJCR(3, "SUMMARY", "JEL", "ABOVE", lim, "PUNCH001", "API-AISC-WSD", 0, 0, 0, s);
  EXPECT_EQ(s, 0);
  EXPECT_FALSE(TableExists("JCODRS"));
  for (int mode : {0, 4, -1}) {
    s = 77;
    prints::PRTJCR(mode, "SUMMARY", "JEL", "ABOVE", lim, "PUNCH001", "API-AISC-WSD", j1, brace, lc1, s);
    EXPECT_EQ(s, -1) << mode;
  }
  EXPECT_FALSE(TableExists("JCODRS"));
}

}  // namespace
}  // namespace printstest
