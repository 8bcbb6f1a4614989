// The member summary of the member result print: the worst load case of
// every check position of a member, or the worst position of each element
// by falling usage factor, from the rows of a NORSOK member run.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/kolvanter/src/prints/result_rows.h"

namespace printstest {
namespace {

class MemberSummary : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::runs::RunsResetForTest();
    Material("    S355", 355.0f);
    Tube("      P1", 1.0f, 0.05f);
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {10, 0, 0});
    member = Member("      M1", j1, j2, {{1, 10.0f, "      P1", "    S355"}});
    lc1 = BasicCase("     LC1");
    lc2 = BasicCase("     LC2");
    kolvanter::access::KvcsetResetForTest();
    MemberSet(" DEFAULT", {member});
    kolvanter::access::kvcset.isres = CaseSet({lc1, lc2});
    irun = StoredRun("NORSOK01", "NORSOK", "MEMBER");
  }
  void TearDown() override {
    kolvanter::runs::RunsResetForTest();
    PrintsTest::TearDown();
  }

  // A row of the four positions 0, 0.3, 0.6 and 1 in elements 11, 11, 12
  // and 12 with the usages U: each position stores its usage as Usfac and
  // its element number as its 25th value.
  std::int32_t Row(std::int32_t lc, const std::vector<float>& u) {
    const float rel[] = {0.0f, 0.3f, 0.6f, 1.0f}, element[] = {11.0f, 11.0f, 12.0f, 12.0f};
    std::vector<StoredPosition> ps;
    for (std::size_t k = 0; k < 4; ++k) {
      std::vector<float> v(25, 0.0f);
      v[0] = u[k];
      v[24] = element[k];
      ps.push_back({rel[k], u[k], "", v});
    }
    return StoredMemberRow(member, lc, ps, 3, {1, 1}, {});
  }

  // A row of the same four positions with 0.1 everywhere but at the
  // failing positions FAILS (index, usage, flag); the largest governs.
  struct Failing {
    std::size_t at;
    float u;
    std::string_view flag;
  };
  std::int32_t FailingRow(std::int32_t lc, const std::vector<Failing>& fails) {
    const float rel[] = {0.0f, 0.3f, 0.6f, 1.0f}, element[] = {11.0f, 11.0f, 12.0f, 12.0f};
    std::vector<StoredPosition> ps;
    std::size_t worst = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      std::vector<float> v(25, 0.0f);
      v[0] = 0.1f;
      std::string flag;
      for (const Failing& f : fails) {
        if (f.at != k) continue;
        v[0] = f.u;
        flag = f.flag;
      }
      v[24] = element[k];
      ps.push_back({rel[k], v[0], flag, v});
      if (v[0] > ps[worst].usage) worst = k;
    }
    return StoredMemberRow(member, lc, ps, static_cast<std::int32_t>(worst) + 1, {1, 1}, {});
  }

  // The summary of the rows ROWS (one per load case, LC1 first) under
  // "MEL" and "ABOVE" 0, reduced when REDUCE.
  void Print(const std::vector<std::int32_t>& rows, bool reduce) {
    const std::vector<float> lim = {0.0f, 0.0f};
    std::int32_t m = member, l = lc1, walk = 0;
    int s = 0, stop = 0;
    kolvanter::access::MEMFST("        ", walk);
    const auto call = [&](int mode, std::int32_t lc, std::int32_t row) {
      m = member;
      l = lc;
      prints::PRTMCR(mode, "SUMMARY", "MEL", "ABOVE", lim, "NORSOK01", "NORSOK", "MEMBER", m, l,
                     row, s);
      EXPECT_EQ(s, 0) << mode;
    };
    call(1, 0, 0);
    prints::WSTUSE(1, stop);
    call(4, lc1, rows[0]);
    call(4, lc2, rows[1]);
    if (reduce) prints::WSTUSE(3, stop);
    call(5, 0, 0);
    call(3, 0, 0);
    kolvanter::access::MEMEND();
  }

  // The body rows: the lines after the heading's underline.
  std::vector<std::string> Body() {
    const std::vector<std::string> t = TableLines();
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t[k].starts_with("--------")) return {t.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.end()};
    return {};
  }

  std::int32_t member = 0, lc1 = 0, lc2 = 0, irun = 0;
};

// The two load cases tie at position 2 (0.5); LC2 is worst at position 4.
constexpr float kSummaryLc1[] = {0.3f, 0.5f, 0.9f, 0.2f};
constexpr float kSummaryLc2[] = {0.1f, 0.5f, 0.4f, 0.4f};

TEST_F(MemberSummary, AllPositionsShowEachPositionsWorstLoadCase) {
  const std::int32_t r1 = Row(lc1, {kSummaryLc1, kSummaryLc1 + 4});
  const std::int32_t r2 = Row(lc2, {kSummaryLc2, kSummaryLc2 + 4});
  Print({r1, r2}, false);
  // The whole print file: the table's heading page with its nomenclature,
  // then one row per position with the load case of its highest usage
  // (LC1 kept at the tie of position 2), its section and element.
  const std::vector<std::string> expected = {
      "                                   MEMBER check: NORSOK N-004, Rev.2, Oct. 2004",
      "                                   Run:      Superelement:     Loadset:",
      "                                   NORSOK01  $NONE             $NONE",
      "                                   Priority....: Selected Members and Loadcases",
      "                                   Usage factor: Above   0.00                                                      SUB PAGE:     1",
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Member      Name of member",
      "LoadCase    Name of loadcase",
      "CND         Operational, storm or earthquake condition",
      "Type        Section type",
      "Joint/Po    Joint name or position within the member",
      "Outcome     Outcome message from the code check",
      "Usfac       Total usage factor",
      "fy          Material yield strength",
      "Gamma-m     Material factor",
      "Phase       Phase angle in degrees",
      "SctNam      Section name",
      "EleNum      Element number",
      "UsfaN       Usage factor due to axial force",
      "Nsd         Design axial force (stress when hydrostatic pressure)",
      "fc          Characteristic axial compressive strength",
      "UsfaM       Usage factor due to bending moment",
      "MySd        Design bending moment about y axis (stress when hydr. pressure)",
      "MzSd        Design bending moment about z axis (stress when hydr. pressure)",
      "\f",
      "                                   MEMBER check: NORSOK N-004, Rev.2, Oct. 2004",
      "                                   Run:      Superelement:     Loadset:",
      "                                   NORSOK01  $NONE             $NONE",
      "                                   Priority....: Selected Members and Loadcases",
      "                                   Usage factor: Above   0.00                                                      SUB PAGE:     2",
      "",
      "Member   LoadCase CND Type     Joint/Po Outcome   Usfac     fy      Gamma-m",
      "          Phase       SctNam   EleNum             UsfaN     Nsd       fc",
      "                                                  UsfaM    MySd      MzSd",
      "----------------------------------------------------------------------------",
      "M1       LC1          PIPE     J1                  0.300",
      "                      P1       11",
      "",
      "         LC1          PIPE     0.30                0.500",
      "                      P1       11",
      "",
      "         LC1          PIPE     0.60                0.900",
      "                      P1       12",
      "",
      "         LC2          PIPE     J2                  0.400",
      "                      P1       12",
      "",
      "",
  };
  EXPECT_EQ(TableLines(), expected);
}

TEST_F(MemberSummary, MaxPerElementShowsEachElementsWorstFirst) {
  const std::int32_t r1 = Row(lc1, {kSummaryLc1, kSummaryLc1 + 4});
  const std::int32_t r2 = Row(lc2, {kSummaryLc2, kSummaryLc2 + 4});
  Print({r1, r2}, true);
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 7u);
  EXPECT_EQ(body[0], "M1       LC1          PIPE     0.60                0.900");
  EXPECT_EQ(body[1], "                      P1       12");
  EXPECT_EQ(body[3], "         LC1          PIPE     0.30                0.500");
  EXPECT_EQ(body[4], "                      P1       11");
}

TEST_F(MemberSummary, AnEntryOfAnEarlierMemberIsNotShown) {
  // The first member fills all four positions; the second gives a usage at
  // positions 1 and 2 only.
  const std::int32_t r1 = Row(lc1, {kSummaryLc1, kSummaryLc1 + 4});
  const std::int32_t r2 = Row(lc2, {kSummaryLc2, kSummaryLc2 + 4});
  Print({r1, r2}, false);
  TableLines();
  const std::int32_t r3 = Row(lc1, {0.6f, 0.2f, 0.0f, 0.0f});
  const std::int32_t r4 = Row(lc2, {0.0f, 0.0f, 0.0f, 0.0f});
  Print({r3, r4}, false);
  const std::vector<std::string> body = Body();
  // Positions 3 and 4 of this member gave no usage: nothing of the first
  // member's rows shows there.
  ASSERT_EQ(body.size(), 7u);
  EXPECT_EQ(body[0], "M1       LC1          PIPE     J1                  0.600");
  EXPECT_EQ(body[3], "         LC1          PIPE     0.30                0.200");
}

TEST_F(MemberSummary, TheDialogPrintsTheSummaryThatTheSettingAsks) {
  const std::int32_t r1 = Row(lc1, {kSummaryLc1, kSummaryLc1 + 4});
  const std::int32_t r2 = Row(lc2, {kSummaryLc2, kSummaryLc2 + 4});
  StoredRunList("RUN.MEM", irun, {member});
  StoredRunList("RUN.LCS", irun, {lc1, lc2});
  StoredRunList("RUN.RES", irun, {r1, r2});
  setlb::DACHIC("RESULT PRINT SUM", 2);
  int st = 0;
  Field("RunNam", strlib::Padded("NORSOK01", 8));
  lorvix::XSPTXA("Format", "Summary", st);
  lorvix::XSPTXA("Priority", "Selected Members and Loadcases", st);
  lorvix::XSPTXA("Range", "Above", st);
  lorvix::XSPREA("Above", 0.0f, st);
  int istat = 77;
  prints::KCPRIU("Pri+Ucf+Acc", istat);
  EXPECT_EQ(istat, 0);
  std::int32_t sum = 0;
  setlb::DAGEIC("RESULT PRINT SUM", sum);
  EXPECT_EQ(sum, 2);
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 7u);
  EXPECT_EQ(body[0], "M1       LC1          PIPE     0.60                0.900");
}


// The usages the NORSOK check stores where the wall has no resistance left
// print as numbers under their flags: the hoop failure code 996 of a tube
// in compression beyond its hoop strength; the torsion's own usage sqrt(3)
// 2E8 / (3.55E8 / 1.15) = 1.122172 past the wall's capacity; the shear's
// own usage past 1.4 V_Rd, sqrt(3) 1.15 x 3E8 / 3.55E8 = 1.683261; and
// with torsion 4E8 as well the torsion's larger own usage sqrt(3) 4E8 /
// (3.55E8 / 1.15) = 2.244348.
TEST_F(MemberSummary, UsagesPastTheWallsCapacityPrintAsFailingNumbers) {
  Print({FailingRow(lc1, {{1, 996.0f, "*Fai6.43"}, {0, 1.683261f, "*Fai6.31"}}),
         FailingRow(lc2, {{2, 1.122172f, "*Fai6.33"}, {3, 2.244348f, "*Fai6.33"}})},
        false);
  const std::vector<std::string> body = Body();
  ASSERT_GE(body.size(), 10u);
  EXPECT_EQ(body[0], "M1       LC1          PIPE     J1       *Fai6.31   1.683");
  EXPECT_EQ(body[3], "         LC1          PIPE     0.30     *Fai6.43 996.000");
  EXPECT_EQ(body[6], "         LC2          PIPE     0.60     *Fai6.33   1.122");
  EXPECT_EQ(body[9], "         LC2          PIPE     J2       *Fai6.33   2.244");
  const std::vector<std::string> all = TableLines();
  for (const std::string& l : all) EXPECT_EQ(l.find("***"), std::string::npos) << l;
}

}  // namespace
}  // namespace printstest
