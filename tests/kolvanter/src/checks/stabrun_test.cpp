// The WSD stability check of tubes through the member check run: tube T
// with its own buckling data (Ky = Kz = 1, Ly = Lz = 60 r, so KL/r = 60;
// Cm kind "API-A"), the rows, the usage records and the summary texts of a
// failing, an all-tension and an Euler-failed run.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

// r of tube T: sqrt(I/A), I = pi (1000^4 - 950^4)/64.
constexpr double kStabRunRadius = 344.82808;

class StabilityRun : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    Settings("STABILITY", "API-AISC-WSD");
    const float l = static_cast<float>(60.0 * kStabRunRadius);
    Buckling(mem, {2000, 10000, 1, 1, 1, l, l, 0, 0, 0, 0}, {"", "", "", "", "", "", "API-A"});
  }
  // Load case NAME (stored as IRS) of the fixture's forces with the axial
  // force giving FA; the run RUN over it alone.
  std::vector<std::string> RunWithAxial(std::string_view run, std::string_view name, std::int32_t irs, float fa) {
    std::array<float, 6> f = kTubeForces;
    f[0] = fa * 76576.32f;
    const std::int32_t rec = StoredCase(name, irs, 0);
    Forces(irs, 1, f);
    Select({mem}, {rec});
    setlb::DACHTC("RUN NAME", run);
    runs::RUNCCK();
    return Lines();
  }
  static std::int32_t Run(std::string_view name) { return dbx::FindByName(dbx::Resolve("RUN.NAM"), name); }
  static std::vector<std::int32_t> Rows(std::string_view run, std::string_view list = "RUN.RES") {
    return dbx::GetDynInts(dbx::Resolve(list), Run(run));
  }
};

TEST_F(StabilityRun, AFailingTubeAllInTensionAndTheEulerStress) {
  // fa -100: UsfTot = 100/158.426 + sqrt(0.30538^2 + 0.40717^2) = 1.14017.
  runs::RUNCCK();
  std::vector<std::string> lines = Lines();
  EXPECT_TRUE(Has(lines, "|  MEMB0001   |  LCASE001   |     1.140   |  ** Fail **   |"))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), Run("RUN00001")), 1);
  auto rows = Rows("RUN00001");
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<float> rrs = RowValues(rows[0]);
  ASSERT_GE(rrs.size(), 18u);
  EXPECT_NEAR(rrs[0], 1.14017f, 1e-4f);
  EXPECT_NEAR(rrs[1], 0.63121f, 1e-4f);
  EXPECT_NEAR(rrs[8], 0.30538f, 1e-4f);
  EXPECT_NEAR(rrs[15], 0.40717f, 1e-4f);

  // fa +10: every position in tension, no usage record.
  lines = RunWithAxial("RUN00002", "LCASE002", 3, 10.0f);
  const std::vector<std::string> tension = {"", "Each member checked for each loadcase is under axial tension",
                                            "and Stability usage factors were not necessary to compute"};
  const auto at = std::search(lines.begin(), lines.end(), tension.begin(), tension.end());
  EXPECT_NE(at, lines.end()) << ::testing::PrintToString(lines);
  rows = Rows("RUN00002");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), 0.0f);
  EXPECT_TRUE(Rows("RUN00002", "RUN.RWS").empty());

  // fa -310, at or above F'e 300.379: the Euler mark in the row and the
  // summary, counted as a failure.
  lines = RunWithAxial("RUN00003", "LCASE003", 4, -310.0f);
  EXPECT_TRUE(Has(lines, "|  MEMB0001   |  LCASE003   | ** Euler stress exceeded ** |"))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), Run("RUN00003")), 1);
  rows = Rows("RUN00003");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]), -99.0f);
  const std::vector<float> ufa = dbx::GetReals(dbx::Resolve("CHK.UFA"), rows[0], 300);
  ASSERT_EQ(ufa.size(), 3u);
  for (float u : ufa) EXPECT_EQ(u, -99.0f);
}

TEST_F(StabilityRun, TheEulerMarkRanksAboveEveryUsage) {
  // Two members: the fixture's at fa -100 (1.14017) and a second one at
  // fa -310.  The Euler mark's key -2U/U (2000000000) ranks it first.
  const std::int32_t other = CheckMember("MEMB0002", "   TUBET", 50.0f, 2);
  const float l = static_cast<float>(60.0 * kStabRunRadius);
  Buckling(other, {2000, 10000, 1, 1, 1, l, l, 0, 0, 0, 0}, {"", "", "", "", "", "", "API-A"});
  std::array<float, 6> f = kTubeForces;
  f[0] = -310.0f * 76576.32f;
  Forces(1, 2, f);
  Select({mem, other}, {lc});
  runs::RUNCCK();
  const auto lines = Lines();
  const std::vector<std::string> table = {"|  MEMB0002   |  LCASE001   | ** Euler stress exceeded ** |",
                                          "|  MEMB0001   |  LCASE001   |     1.140   |  ** Fail **   |"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), table.begin(), table.end()), lines.end())
      << ::testing::PrintToString(lines);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), RunRecord()), 2);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(RunList("RUN.RWS"), (std::vector<std::int32_t>{rows[1], rows[0]}));
}

TEST_F(StabilityRun, ABoxMemberIsCheckedUnderStabilityAndMember) {
  // A box HZ 400, TY 10, TT = TB 20, BY 300 under compression and bending:
  // both runs reach the box stability check and store a row.
  Section("   BOX01", "GBOX", {400, 10, 20, 20, 300, 1, 1});
  const std::int32_t box = CheckMember("MEMB0002", "   BOX01", 50.0f, 2);
  Buckling(box, {2000, 10000, 1, 1, 1, 9792.0f, 6728.0f, 0.85f, 0.85f, 0, 0}, {"", "", "", "", "", "", "MANUAL"});
  Forces(1, 2, std::array<float, 6>{-960000.0f, 0, 0, 0, 2.5568e8f, 3.2192e7f});
  struct Case {
    std::string_view type, run;
    std::int32_t slots;
  };
  for (const Case k : {Case{"STABILITY", "RUN00002", 18}, Case{"MEMBER", "RUN00003", 24}}) {
    SCOPED_TRACE(k.type);
    Select({box}, {lc});
    Settings(k.type, "API-AISC-WSD");
    setlb::DACHTC("RUN NAME", k.run);
    runs::RUNCCK();
    const auto lines = Lines();
    EXPECT_FALSE(Has(lines, "SAAWBX: not in this build")) << ::testing::PrintToString(lines);
    const auto rows = Rows(k.run);
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<std::int32_t> idx = ValueCounts(rows[0]);
    ASSERT_EQ(idx.size(), 3u);
    for (std::int32_t n : idx) EXPECT_EQ(n, k.slots);
    const float usf = dbx::GetReal(dbx::Resolve("CHK.USF"), rows[0]);
    EXPECT_GT(usf, 0.0f);
    EXPECT_LT(usf, 2.0f);
  }
}

}  // namespace
}  // namespace chktest
