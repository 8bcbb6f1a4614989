// The member code-check result print (table MCODRS) on hand-made result
// rows of a WSD yield run, and the Code Check Results dialogs that drive
// it: the run proposed, the sorting options checked against the check
// type, and the rows handed over in the order of the priority.
#include <string>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/kolvanter/src/prints/result_rows.h"
#include "tests/startup/msg/msg_hooks.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
namespace runs = kolvanter::runs;
namespace prints = kolvanter::prints;

// One check position of a hand-made result row.
struct ResultPosition {
  float rel, usage;
  std::string outcome;
  std::vector<float> values;  // UsfNorm, then the text index of Hot-Norm
};

// What the member result print recorder saw.
struct ResultCall {
  int mode;
  std::string priority, range;
  float lim1, lim2;
  std::int32_t member, loadcase, row;
};
std::vector<ResultCall> resultCalls;

class ResultPrint : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    runs::RunsResetForTest();
    resultCalls.clear();
    Material("    S355", 355.0f);
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    member = Member("      M1", j1, j2, {{1, 10.0f, "      P1", "    S355"}});
    lc = BasicCase("     LC1");
    SelectResults({member}, {lc});
  }
  void TearDown() override {
    runs::RunsResetForTest();
    PrintsTest::TearDown();
  }

  static void SelectResults(const std::vector<std::int32_t>& members,
                            const std::vector<std::int32_t>& cases) {
    kolvanter::access::KvcsetResetForTest();
    MemberSet(" DEFAULT", members);
    kolvanter::access::kvcset.isres = CaseSet(cases);
  }

  // A run NAME of CODE and TYPE with its layout: its record.
  static std::int32_t Run(std::string_view name, std::string_view code, std::string_view type) {
    return StoredRun(name, code, type);
  }
  static void RunList(std::string_view field, std::int32_t irun, std::vector<std::int32_t> v) {
    StoredRunList(field, irun, std::move(v));
  }

  // A result row of member MEM under load case LCS whose positions all lie
  // in the pipe section "P1" and carry UsfNorm (field 1) and Hot-Norm
  // (field 9, line 2 place 1 of the 8 fields a line).
  static std::int32_t Row(std::int32_t mem, std::int32_t lcs, const std::vector<ResultPosition>& ps,
                          std::int32_t worst) {
    std::vector<StoredPosition> stored;
    for (const ResultPosition& p : ps) stored.push_back({p.rel, p.usage, p.outcome, p.values});
    return StoredMemberRow(mem, lcs, stored, worst, {1, 1, 2, 1}, {"OUTSIDE"});
  }

  // The positions 0, 0.5 and 1 of the usages 0.2, 1.1 and 0.9.
  std::int32_t ThreePositionRow() {
    return Row(member, lc,
               {{0.0f, 0.2f, "", {0.2f, 1.0f}},
                {0.5f, 1.1f, "**Fail**", {1.1f, 1.0f}},
                {1.0f, 0.9f, "", {0.9f, 1.0f}}},
               2);
  }

  // Modes 1, 2 for every row and 3 of the print: the status of each call.
  std::vector<int> Print(std::string_view level, std::string_view priority, std::string_view range,
                         std::vector<float> lim, const std::vector<std::int32_t>& rows,
                         std::string_view type = "YIELD") {
    lim.resize(2, 0.0f);
    std::vector<int> st;
    std::int32_t m = member, l = lc, walk = 0;
    int s = 0;
    // The rows are printed under an open member walk, as the dialogs give
    // them.
    kolvanter::access::MEMFST("        ", walk);
    prints::PRTMCR(1, level, priority, range, lim, "RUN00001", "API-AISC-WSD", type, m, l, 0, s);
    st.push_back(s);
    for (std::int32_t r : rows) {
      m = member, l = lc;
      prints::PRTMCR(2, level, priority, range, lim, "RUN00001", "API-AISC-WSD", type, m, l, r, s);
      st.push_back(s);
    }
    prints::PRTMCR(3, level, priority, range, lim, "RUN00001", "API-AISC-WSD", type, m, l, 0, s);
    st.push_back(s);
    kolvanter::access::MEMEND();
    return st;
  }

  // The body rows of the table: the lines after the heading's underline.
  std::vector<std::string> Body() {
    const std::vector<std::string> t = TableLines();
    // The rows follow the underline of the heading on the table's second
    // page.
    for (std::size_t k = 0; k < t.size(); ++k)
      if (t[k].starts_with("--------")) return {t.begin() + static_cast<std::ptrdiff_t>(k) + 1, t.end()};
    return {};
  }

  static std::string Messages() {
    std::string all;
    for (const auto& c : msgtest::record.calls) all += c.second + "\n";
    return all;
  }

  static void RecordResultPrint() {
    prints::printRoutines.prtmcr = [](int mode, std::string_view, std::string_view priority,
                                      std::string_view range, std::span<const float> lim,
                                      std::string_view, std::string_view, std::string_view,
                                      std::int32_t& m, std::int32_t& l, std::int32_t row, int& s) {
      resultCalls.push_back({mode, std::string(strlib::Trimmed(priority)),
                             std::string(strlib::Trimmed(range)), lim[0], lim[1], m, l, row});
      s = 0;
    };
  }
  static void Dialog(std::string_view run, std::string_view priority, std::string_view range = "Above") {
    int st = 0;
    Field("RunNam", strlib::Padded(run, 8));
    lorvix::XSPTXA("Format", "Summary", st);
    lorvix::XSPTXA("Priority", priority, st);
    lorvix::XSPTXA("Range", range, st);
  }
  static int Kcpriu(std::string_view action) {
    int istat = 77;
    prints::KCPRIU(action, istat);
    return istat;
  }

  std::int32_t j1 = 0, j2 = 0, member = 0, lc = 0;
};

TEST_F(ResultPrint, SelectedMembersPrintThePositionsAboveTheLimit) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  const std::int32_t row = ThreePositionRow();
  EXPECT_EQ(Print("SUMMARY", "MEL", "ABOVE", {0.8f}, {row}), (std::vector<int>{0, 0, 0}));
  const std::vector<std::string> heading = {
      TitleLine("YIELD Check Results, API/AISC-WSD, 21th/9th", false),
      TitleLine("Run:      Superelement:     Loadset:", false),
      TitleLine("RUN00001  $NONE             $NONE", false),
      TitleLine("Priority....: Selected Members and Loadcases", false),
  };
  std::vector<std::string> expected = heading;
  expected.push_back(TitleLine("Usage factor: Above   0.80"));
  for (std::string_view l :
       {"", "", "", "NOMENCLATURE:", "", "Member      Name of member",
        "LoadCase    Name of loadcase", "CND         Operational, storm or earthquake condition",
        "Type        Section type", "Joint/Po    Joint name or position within the member",
        "Outcome     Outcome message from the code check",
        "UsfNorm     Usage factor due to acting normal stress",
        "UsfSher     Usage factor due to acting shear stress",
        "UsfComb     Usage factor due to combined stress (general sections only)",
        "Phase       Phase angle in degrees", "SctNam      Section name",
        "Hot-Norm    Hotspot name corresponding to UsfNorm",
        "Hot-Sher    Hotspot name corresponding to UsfSher",
        "Hot-Comb    Hotspot name corresponding to UsfComb", "\f"})
    expected.emplace_back(l);
  expected.insert(expected.end(), heading.begin(), heading.end());
  std::string last = TitleLine("Usage factor: Above   0.80");
  last.back() = '2';
  expected.push_back(last);
  // Position 1 is below the limit; the member, load case, condition and
  // section show on the first printed row only, and the fields that the
  // level hides take no column.
  for (std::string_view l :
       {"", "Member   LoadCase CND Type     Joint/Po Outcome   UsfNorm   UsfSher   UsfComb",
        "          Phase       SctNam                     Hot-Norm  Hot-Sher  Hot-Comb",
        "------------------------------------------------------------------------------",
        "M1       LC1      OPE PIPE     0.50     **Fail**    1.100",
        "                      P1                         OUTSIDE",
        "                               J2                   0.900",
        "                                                 OUTSIDE", ""})
    expected.emplace_back(l);
  EXPECT_EQ(TableLines(), expected);
}

TEST_F(ResultPrint, RangeBoundsAndPositionLabels) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  // A usage of exactly 0 is below the limit for the worst position only.
  const std::int32_t zero = Row(member, lc, {{0.999f, 0.0f, "", {0.0f, 1.0f}}}, 1);
  const struct {
    std::string_view priority, range;
    std::vector<float> lim;
    bool shown;
  } cases[] = {
      {"MEL", "BELOW", {0.5f}, false},
      {"MWL", "BELOW", {0.5f}, true},
      {"MEL", "ABOVE", {0.5f}, false},
      {"MEL", "BETWEEN", {0.0f, 0.5f}, true},
  };
  for (const auto& c : cases) {
    Print("SUMMARY", c.priority, c.range, c.lim, {zero});
    const std::vector<std::string> body = Body();
    if (!c.shown) {
      // Nothing at all, not even the separator line.
      EXPECT_TRUE(body.empty()) << c.priority << " " << c.range;
      continue;
    }
    ASSERT_EQ(body.size(), 3u) << c.priority << " " << c.range;
    // 0.999 is a position, not the end joint.
    EXPECT_EQ(body[0].substr(31, 8), "1.00    ") << c.priority << " " << c.range;
  }
}

TEST_F(ResultPrint, TitleLinesAndRecordLines) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  const std::int32_t row = ThreePositionRow();
  const struct {
    std::string_view type, level, priority, range;
    std::vector<float> lim;
    std::string_view priorityLine, rangeLine;
    std::size_t rowLines;  // lines of the first printed record
  } cases[] = {
      {"YIELD", "SUMMARY", "MWS", "ABOVE", {1.0f}, "Priority....: Member and Worst Loadcase",
       "Usage factor: Above   1.00", 2},
      {"YIELD", "SUMMARY", "MEL", "BETWEEN", {0.5f, 1.0f},
       "Priority....: Selected Members and Loadcases", "Usage factor: Between   0.50 and   1.00", 2},
      {"YIELD", "SUMMARY", "MEL", "BELOW", {0.3f}, "Priority....: Selected Members and Loadcases",
       "Usage factor: Below   0.30", 1},
  };
  for (const auto& c : cases) {
    Print(c.level, c.priority, c.range, c.lim, {row}, c.type);
    const std::vector<std::string> t = TableLines();
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[3], TitleLine(c.priorityLine, false)) << c.priority;
    EXPECT_EQ(t[4], TitleLine(c.rangeLine)) << c.range;
  }
}

TEST_F(ResultPrint, FatigueRunTitleAndOneLineSummary) {
  Run("RUN00001", "DETERMINISTIC", "FATIGUE");
  Print("SUMMARY", "MWL", "ABOVE", {0.0f}, {}, "FATIGUE");
  const std::vector<std::string> t = TableLines();
  bool priority = false;
  for (const std::string& l : t) priority = priority || l == TitleLine("Priority....: Worst Usage factor", false);
  EXPECT_TRUE(priority);
  // One record line: no second heading row under the underline's heading.
  std::size_t under = 0;
  for (std::size_t k = 0; k < t.size(); ++k)
    if (t[k].starts_with("-----")) under = k;
  ASSERT_GT(under, 1u);
  EXPECT_TRUE(t[under - 1].starts_with("Member ")) << t[under - 1];
}

TEST_F(ResultPrint, ALongOutcomeDoesNotShiftTheNextValues) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  const std::int32_t row =
      Row(member, lc,
          {{0.5f, 0.5f, "Member under axial tensile stress - No stability check performed", {0.5f, 1.0f}},
           {1.0f, 0.9f, "", {0.9f, 1.0f}}},
          2);
  Print("SUMMARY", "MEL", "ABOVE", {0.8f}, {row});
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 5u);
  // The outcome runs to the end of the record line.
  EXPECT_EQ(body[0], "M1       LC1      OPE PIPE     0.50     Member under axial tensile stress - N");
  EXPECT_EQ(body[2], "                               J2                   0.900");
}

TEST_F(ResultPrint, ALayoutWithoutFieldsPerLinePrintsOneFieldALine) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  const dbx::Fld mfl = dbx::Resolve("CTB.MFL");
  dbx::PutInt(mfl, dbx::FindByName(dbx::Resolve("CTB.NAM"), "RUN00001"), 0);
  const std::int32_t row = ThreePositionRow();
  // Eight lines of one field each, the hidden ones blank: UsfNorm alone on
  // line 1, and the values stored for line 2 place 1 land in field 2,
  // UsfSher.
  EXPECT_EQ(Print("SUMMARY", "MEL", "ABOVE", {0.8f}, {row}), (std::vector<int>{0, 0, 0}));
  const std::vector<std::string> body = Body();
  ASSERT_EQ(body.size(), 17u);
  EXPECT_EQ(body[0], "M1       LC1      OPE PIPE     0.50     **Fail**   1.100");
  EXPECT_EQ(body[1], "                      P1                           1.000");
  EXPECT_EQ(body[8], "                               J2                  0.900");
}

TEST_F(ResultPrint, AStopOnTheScreenEndsThePrint) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  const std::int32_t row = ThreePositionRow();
  // The page break after the heading asks the user, who stops.
  Screen(60);
  screenRecord.answer = 2;
  const std::vector<int> st = Print("SUMMARY", "MEL", "ABOVE", {0.8f}, {row});
  EXPECT_EQ(st.front(), -1);
  EXPECT_EQ(screenRecord.pageEnds, 1);
}

TEST_F(ResultPrint, AnUnknownModeAndAMissingRowPrintNothing) {
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  std::int32_t m = 0, l = 0;
  int s = 5;
  const std::vector<float> lim = {0.0f, 0.0f};
  prints::PRTMCR(6, "FULL", "MEL", "ABOVE", lim, "RUN00001", "API-AISC-WSD", "YIELD", m, l, 0, s);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(Print("FULL", "MEL", "ABOVE", {0.0f}, {0}), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(Body().empty());
}

TEST_F(ResultPrint, DialogsProposeARunOfTheirKind) {
  Run("FATIGUE1", "", "FATIGUE");
  EXPECT_EQ(Kcpriu("Pri+Ucf+Upd"), 1);
  EXPECT_NE(Messages().find("No Code Check Results exist."), std::string::npos);
  Run("RUN00001", "API-AISC-WSD", "YIELD");
  EXPECT_EQ(Kcpriu("Pri+Ucf+Upd"), 0);
  strlib::FText<8> name;
  int st = 0;
  kolvanter::access::GTTXTR("RunNam", name.span(), st);
  EXPECT_EQ(name.trimmed(), "RUN00001");
  EXPECT_EQ(Kcpriu("Dis+Fcr+Upd"), 0);
  kolvanter::access::GTTXTR("RunNam", name.span(), st);
  EXPECT_EQ(name.trimmed(), "FATIGUE1");
}

TEST_F(ResultPrint, WorstListsAreHandedOverInOrder) {
  RecordResultPrint();
  const std::int32_t irun = Run("HYDRO001", "API-AISC-WSD", "HYDROSTATIC");
  RunList("RUN.WST", irun, {11, 12, 13});
  Dialog("HYDRO001", "Member and Worst Loadcase", "Between");
  int st = 0;
  lorvix::XSPREA("Minimum", 0.5f, st);
  lorvix::XSPREA("Maximum", 0.8f, st);
  EXPECT_EQ(Kcpriu("Pri+Ucf+Acc"), 0);
  ASSERT_EQ(resultCalls.size(), 5u);
  EXPECT_EQ(resultCalls[0].mode, 1);
  EXPECT_EQ(resultCalls[0].priority, "MWS");
  EXPECT_EQ(resultCalls[0].range, "BETWEEN");
  EXPECT_EQ(resultCalls[0].lim1, 0.5f);
  EXPECT_EQ(resultCalls[0].lim2, 0.8f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(resultCalls[k].mode, 2);
    EXPECT_EQ(resultCalls[k].row, 10 + k);
    EXPECT_EQ(resultCalls[k].member, 0);
    EXPECT_EQ(resultCalls[k].loadcase, 0);
  }
  EXPECT_EQ(resultCalls[4].mode, 3);

  // A worst list longer than one stretch arrives whole and in order.
  resultCalls.clear();
  std::vector<std::int32_t> many(25000);
  for (std::size_t k = 0; k < many.size(); ++k) many[k] = static_cast<std::int32_t>(k + 1);
  RunList("RUN.RWS", irun, many);
  Dialog("HYDRO001", "Worst Loadcase", "Below");
  lorvix::XSPREA("Below", 0.5f, st);
  EXPECT_EQ(Kcpriu("Pri+Ucf+Acc"), 0);
  ASSERT_EQ(resultCalls.size(), 25002u);
  EXPECT_EQ(resultCalls[0].range, "BELOW");
  EXPECT_EQ(resultCalls[0].lim1, 0.5f);
  for (std::size_t k = 0; k < many.size(); ++k)
    if (resultCalls[k + 1].row != many[k]) FAIL() << k;
  EXPECT_EQ(resultCalls.back().mode, 3);
}

TEST_F(ResultPrint, SelectedMembersAndLoadCasesFindTheirRows) {
  RecordResultPrint();
  const std::int32_t other = Member("      M2", j1, j2, {{2, 10.0f, "      P1", "    S355"}});
  const std::int32_t lc2 = BasicCase("     LC2");
  const std::int32_t irun = Run("RUN00001", "API-AISC-WSD", "YIELD");
  // The run checked M2 and M1 under LC2 and LC1; the selection holds M1
  // and LC1 only.
  RunList("RUN.MEM", irun, {other, member});
  RunList("RUN.LCS", irun, {lc2, lc});
  RunList("RUN.RES", irun, {101, 102, 103, 104});
  Dialog("RUN00001", "Selected Members and Loadcases");
  EXPECT_EQ(Kcpriu("Pri+Ucf+Acc"), 0);
  ASSERT_EQ(resultCalls.size(), 3u);
  EXPECT_EQ(resultCalls[1].mode, 2);
  EXPECT_EQ(resultCalls[1].member, member);
  EXPECT_EQ(resultCalls[1].loadcase, lc);
  EXPECT_EQ(resultCalls[1].row, 104);
  EXPECT_NE(Messages().find("Only the MEMBERs that are within your current MEMBER selection"),
            std::string::npos);
}

TEST_F(ResultPrint, RefusedAccepts) {
  RecordResultPrint();
  Run("PUNCH001", "API-AISC-WSD", "PUNCH");
  Run("FATIGUE1", "", "FATIGUE");
  const struct {
    std::string_view run, priority, action, message;
  } cases[] = {
      {"PUNCH001", "Member and Worst Loadcase", "Pri+Ucf+Acc", "SELECTED-JOINTS-AND-LOADCASES"},
      {"PUNCH001", "Member and Worst Loadcase", "Pri+Ucf+Acc", "You have requested a print of joint"},
      {"FATIGUE1", "Worst Loadcase", "Pri+Ucf+Acc", "Please use command : PRINT FATIGUE-CHECK-RESULTS"},
      {"NORUN", "Worst Loadcase", "Pri+Ucf+Acc",
       "The Run Name you have given does not exist. Please try again"},
      {"FATIGUE1", "Worst Loadcase", "Pri+Xyz+Acc", "Callback to S/R KCPRIU is illegal. Action code:"},
  };
  for (const auto& c : cases) {
    msgtest::record.calls.clear();
    Dialog(c.run, c.priority);
    EXPECT_EQ(Kcpriu(c.action), 1) << c.message;
    EXPECT_NE(Messages().find(c.message), std::string::npos) << c.message << "\n" << Messages();
  }
  EXPECT_TRUE(resultCalls.empty());
}

}  // namespace
}  // namespace printstest
