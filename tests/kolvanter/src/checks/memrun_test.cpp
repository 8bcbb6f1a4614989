// The member check run end to end on one tube: the run body's refusals and
// announcement, the driver's rows, the usage records and the summary.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

// The hand results of tube T under the fixture's forces (WSD yield,
// NORMAL): FA = 0.6 Fy, FB = (0.84 - 1.74 Fy D/(E t)) Fy, FV = 0.4 Fy.
constexpr float kFa = 207.0f, kFb = 250.3517f, kFv = 138.0f;
constexpr float kUsfNorm = 100.0f / kFa + 100.0f / kFb;  // 0.88253
constexpr float kUsfSher = 60.0f / kFv;                  // 0.43478

struct Row {
  std::int32_t imem = 0, ilcs = 0, npos = 0, wst = 0, status = 0;
  std::vector<float> pvl = std::vector<float>(300), pha = std::vector<float>(300),
                     rrs = std::vector<float>(15000), ufa = std::vector<float>(300);
  std::string ltp = std::string(3, ' '), stp = std::string(8 * 300, ' '),
              snm = std::string(8 * 300, ' '), crs = std::string(16 * 300, ' '),
              cms = std::string(72 * 300, ' ');
  std::vector<std::int32_t> idx = std::vector<std::int32_t>(300), ipf = std::vector<std::int32_t>(100);
};

Row ReadRow(std::int32_t irow) {
  Row r;
  runs::CHKGET("MWL", r.imem, r.ilcs, irow, r.npos, r.pvl, r.pha, r.ltp, ds::DsTexts{r.stp, 8},
               ds::DsTexts{r.snm, 8}, r.idx, r.rrs, ds::DsTexts{r.crs, 16}, ds::DsTexts{r.cms, 72},
               r.wst, r.ufa, r.ipf, r.status);
  return r;
}

float Usf(std::int32_t irow) { return dbx::GetReal(dbx::Resolve("CHK.USF"), irow); }

std::int32_t UsageRecords() {
  std::int32_t n = 0;
  ds::DSNREC(dbx::Resolve("USE").tab, n);
  return n;
}

TEST_F(CheckRun, TheTubeHasTheHandSectionProperties) {
  std::array<float, 20 * 1> pro{};
  std::int32_t n = 20, st = 0;
  const std::array<float, 1> mid = {0.5f};
  access::KGTMRM("PRO", mem, 1, mid, n, pro, st);
  EXPECT_NEAR(pro[1], 76576.32f, 0.05f);       // A
  EXPECT_NEAR(pro[7], 1.821081e7f, 20.0f);     // WYMIN
  EXPECT_NEAR(pro[8], 1.821081e7f, 20.0f);     // WZMIN
  EXPECT_NEAR(pro[6], 3.642161e7f, 40.0f);     // WXMIN
  EXPECT_NEAR(pro[9], 38288.16f, 0.05f);       // SHARY
  EXPECT_NEAR(pro[10], 38288.16f, 0.05f);      // SHARZ
}

TEST_F(CheckRun, WsdYieldRunOfOneTube) {
  runs::RUNCCK();
  const std::vector<std::string> lines = Lines();
  const std::vector<std::string> head = {
      "",
      "The Type of Check you Selected is...........: YIELD",
      "Your Current Code of Practice is............: API-AISC-WSD",
      "Your Current Loadset is.....................: LOADS",
      "",
      "The number of members to be checked is......:      1",
      "The number of loadcases to be checked is... :      1",
      "",
      "Performing code check.......................: Please Wait",
      "",
      "Code check completed - Sorting Results......: Please Wait",
  };
  ASSERT_GE(lines.size(), head.size()) << ::testing::PrintToString(lines);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(head.size())), head)
      << ::testing::PrintToString(lines);
  const std::vector<std::string> summary(lines.begin() + static_cast<long>(head.size()), lines.end());
  const std::vector<std::string> wantSummary = {
      "",
      "----------------------------------------------------------",
      "|         H I G H E S T  U S A G E  F A C T O R S         |",
      "|---------------------------------------------------------|",
      "|   Member         Worst        Usage        Conclusion   |",
      "|                 Loadcase      Factor                    |",
      "|---------------------------------------------------------|",
      "|  MEMB0001   |  LCASE001   |     0.883   |     Pass      |",
      "|---------------------------------------------------------|",
      "",
      "All members that have been checked have passed the Code check",
      "",
      "To print the results from the Run RUN00001, use command:",
      "PRINT CODE-CHECK-RESULTS <run name> and select sorting method",
      "",
  };
  EXPECT_EQ(summary, wantSummary) << ::testing::PrintToString(lines);

  const std::int32_t irun = RunRecord();
  ASSERT_GT(irun, 0);
  const auto rows = RunList("RUN.RES");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(RunList("RUN.RWS"), rows);
  EXPECT_EQ(RunList("RUN.WST"), rows);
  EXPECT_EQ(RunList("RUN.MEM"), (std::vector<std::int32_t>{mem}));
  EXPECT_EQ(RunList("RUN.LCS"), (std::vector<std::int32_t>{lc}));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RUN.NFL"), irun), 0);
  EXPECT_EQ(UsageRecords(), 0);

  const Row r = ReadRow(rows[0]);
  EXPECT_EQ(r.imem, mem);
  EXPECT_EQ(r.ilcs, lc);
  ASSERT_EQ(r.npos, 3);
  EXPECT_EQ(r.wst, 1);  // equal usage everywhere: the first position governs
  EXPECT_EQ(r.ltp, "OPR");
  EXPECT_NEAR(Usf(rows[0]), kUsfNorm, 2e-5f);
  EXPECT_EQ(r.crs.substr(0, 48), std::string(48, ' '));  // three blank texts of slot 7
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(r.idx[static_cast<std::size_t>(p)], 11);
    EXPECT_EQ(r.pha[static_cast<std::size_t>(p)], 0.0f);
    EXPECT_EQ(r.stp.substr(8 * static_cast<std::size_t>(p), 8), "GPIPE   ");
    EXPECT_EQ(r.snm.substr(8 * static_cast<std::size_t>(p), 8), "   TUBET");
    EXPECT_EQ(strlib::Trimmed(std::string_view(r.cms).substr(72 * static_cast<std::size_t>(p), 72)), "");
    EXPECT_NEAR(r.ufa[static_cast<std::size_t>(p)], kUsfNorm, 2e-5f);
    const std::vector<float> want = {kUsfNorm, kUsfSher, -100, 60, 80, 60, static_cast<float>(p + 1),
                                     kFa,      kFb,      kFb,  kFv};
    for (std::size_t j = 0; j < want.size(); ++j)
      EXPECT_NEAR(r.rrs[11 * static_cast<std::size_t>(p) + j], want[j], 2e-4f * std::max(1.0f, std::fabs(want[j])))
          << "slot " << j + 1;
  }
  EXPECT_EQ(r.pvl[0], 0.0f);
  EXPECT_EQ(r.pvl[1], 0.5f);
  EXPECT_EQ(r.pvl[2], 1.0f);
  const std::vector<std::int32_t> ipf(r.ipf.begin(), r.ipf.begin() + 22);
  EXPECT_EQ(ipf, (std::vector<std::int32_t>{1, 1, 1, 2, 1, 4, 1, 5, 1, 6, 1, 7, 2, 1, 2, 4, 2, 5, 2, 6,
                                            2, 7}));
}

}  // namespace
}  // namespace chktest
