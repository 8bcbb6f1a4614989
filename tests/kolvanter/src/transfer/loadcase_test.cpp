// The load-case step of the transfer: names by the naming convention,
// the case fields, file combinations and their basic cases, and time
// histories.
#include "kolvanter/src/transfer/kvfati.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;

// Checks the load-case step by writing result cases as records, running KVCLCS over them and
// comparing the RES records, session settings and message lines it leaves. Each test queues its
// records with Case, Put and Text, then calls Transfer, which reads them back before the step
// runs, so a record added after that call would not be seen. Settings such as the naming
// convention must also be in place by then. The time-history tests look at the global kvfati as
// well, which outlives a single test.
class LoadCaseTransfer : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // Without this reset the dirlc entries of one time-history test could reach the next, and
    // ShortSeriesLeaveTheCheckType expects dirlc to be empty.
    kolvanter::transfer::KvfatiResetForTest();
    Table("RDRESREF", {200});
  }
  // A result case RC of load case LC and TYPE with its triplets.
  static void Case(int rc, int lc, int type, std::vector<float> triplets = {}) {
    // The sixth word counts whole triplets, so six values give 2. The division drops a remainder:
    // pass values in threes, or the count will not match the data.
    std::vector<float> w = {static_cast<float>(rc), 0, static_cast<float>(lc),
                            static_cast<float>(type), 0,
                            static_cast<float>(triplets.size() / 3)};
    w.insert(w.end(), triplets.begin(), triplets.end());
    Put("RDRESREF", w);
  }
  // The -1 defaults differ from the statuses 0 and 1 and the counts expected below, so an output
  // that KVCLCS leaves unset fails the test.
  struct Run {
    std::int32_t nlc = -1, status = -1;
    std::vector<std::int32_t> recs;
    std::vector<std::string> lines;
  };
  static Run Transfer() {
    ReadBack();
    Dir(1);
    Lines();
    Run r;
    kolvanter::transfer::KVCLCS(1, r.nlc, r.recs, r.status);
    r.lines = Lines();
    return r;
  }
};

// Result cases 17 and 18 differ from their load cases 1 and 2, which shows that the name and
// RES.IRS come from the result case number.
TEST_F(LoadCaseTransfer, StaticCasesNamedByNumber) {
  Case(17, 1, 0);
  Case(18, 2, 0);
  const Run r = Transfer();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.nlc, 2);
  ASSERT_EQ(r.recs.size(), 2u);
  EXPECT_TRUE(Has(r.lines, "Number of Loadcases Transferred...... :      2"));
  EXPECT_EQ(Txt("RES.NAM", r.recs[0], 8), "      17");
  EXPECT_EQ(Txt("RES.NAM", r.recs[1], 8), "      18");
  for (std::int32_t res : r.recs) {
    EXPECT_EQ(Txt("RES.LIM", res, 6), "NORMAL");
    EXPECT_EQ(dbx::GetReal(dbx::Resolve("RES.FAC"), res), 1.0f);
    EXPECT_EQ(strlib::Trimmed(Txt("RES.TXT", res, 72)), "NONE");
    EXPECT_EQ(GetInt("RES.RIF", res), 1);
  }
  EXPECT_EQ(GetInt("RES.IRS", r.recs[1]), 18);
  EXPECT_EQ(Int("ELEMENT LOADS EXIST"), 0);
  EXPECT_EQ(Int("TIME HISTORY LOAD CASES"), 0);
}

TEST_F(LoadCaseTransfer, NoResultCases) {
  Put("GNODE", {1, 1, 6, 0});
  const Run r = Transfer();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.nlc, 0);
  EXPECT_TRUE(Has(r.lines, "Number of Loadcases Transferred...... :      0"));
}

TEST_F(LoadCaseTransfer, NamesFromResultTextRecords) {
  Case(1, 1, 0);
  Case(2, 2, 0);
  Text("TDRESREF", 1, "wave", {"Wave from north"});
  // These 19 characters do not fit the 8 of RES.NAM, so the case falls back to its number, 2, with
  // a message.
  Text("TDRESREF", 2, "storm-from-the-west");
  Setting("LOAD NAME CONV", 2);
  const Run r = Transfer();
  ASSERT_EQ(r.recs.size(), 2u);
  EXPECT_EQ(Txt("RES.NAM", r.recs[0], 8), "    WAVE");
  EXPECT_EQ(strlib::Trimmed(Txt("RES.TXT", r.recs[0], 72)), "Wave from north");
  EXPECT_EQ(Txt("RES.NAM", r.recs[1], 8), "       2");
  EXPECT_TRUE(Has(r.lines, "Result       2 has name longer than 8 characters."))
      << ::testing::PrintToString(r.lines);
}

TEST_F(LoadCaseTransfer, CombinationWithALaterBasicCase) {
  Table("RDRESCMB", {200});
  // The file walks its result cases in number order: case 4 follows the
  // combination 3 that uses it.
  Case(1, 1, 0);
  Case(3, 3, 100);
  Case(4, 4, 0);
  // After the count 2 come the terms as case, factor and phase: (1, 1.5, 0) and (4, 0.5, 0.25).
  // Case 4 has no record yet when combination 3 is made, so its reference becomes -1 while its
  // factor and phase are kept.
  Put("RDRESCMB", {3, 0, 2, 1, 1.5f, 0, 4, 0.5f, 0.25f});
  const Run r = Transfer();
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.recs.size(), 3u);
  EXPECT_TRUE(Has(r.lines, "Error in load combination from Results file."));
  EXPECT_TRUE(Has(r.lines, "Combination:        3  Resultcase:        4"))
      << ::testing::PrintToString(r.lines);
  const std::int32_t c = r.recs[1];
  EXPECT_EQ(GetInt("RES.CNB", c), 2);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RES.CNM"), c), (std::vector<std::int32_t>{r.recs[0], -1}));
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("RES.CFC"), c), (std::vector<float>{1.5f, 0.5f}));
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("RES.CPH"), c), (std::vector<float>{0.0f, 0.25f}));
}

TEST_F(LoadCaseTransfer, TimeSeriesMakeATimeHistoryCheck) {
  // Three series of 12 time steps: triplets (2, step, time) and (5, series, 0).
  int rc = 0;
  for (int s = 1; s <= 3; ++s)
    for (int step = 1; step <= 12; ++step) {
      ++rc;
      // Case 13 opens the second series: step 1, time 0.5, series number 12.
      Case(rc, rc, 0, {2, static_cast<float>(step), 0.5f * static_cast<float>(step), 5,
                       static_cast<float>(10 + s), 0});
    }
  const Run r = Transfer();
  EXPECT_EQ(r.nlc, 36);
  EXPECT_EQ(Int("TIME HISTORY LOAD CASES"), 3);
  EXPECT_EQ(Int("RAINFLOW NOF STEPS TIME"), 12);
  EXPECT_EQ(sesstest::SessionTest::Text("FATIGUE CHECK"), "TIME HISTORY");
  EXPECT_EQ(Int("RAINFLOW OPTION"), 1);
  // Stops the test before dirlc[1] is indexed if the list is too short.
  ASSERT_EQ(kolvanter::transfer::kvfati.dirlc.size(), 3u);
  EXPECT_THAT(kolvanter::transfer::kvfati.dirlc[1], ElementsAre(13, 13));
  EXPECT_THAT(Ints("RES.ATR", r.recs[0]), ElementsAre(2, 5));
}

TEST_F(LoadCaseTransfer, ShortSeriesLeaveTheCheckType) {
  // One series of ten steps: it is still counted, but the check type stays AUTO and dirlc gets no
  // entries.
  for (int rc = 1; rc <= 10; ++rc)
    Case(rc, rc, 0, {2, static_cast<float>(rc), 0.0f, 5, 7, 0});
  const Run r = Transfer();
  EXPECT_EQ(Int("TIME HISTORY LOAD CASES"), 1);
  EXPECT_EQ(Int("RAINFLOW NOF STEPS TIME"), 10);
  EXPECT_EQ(sesstest::SessionTest::Text("FATIGUE CHECK"), "AUTO");
  EXPECT_TRUE(kolvanter::transfer::kvfati.dirlc.empty());
}

}  // namespace
}  // namespace trxtest
