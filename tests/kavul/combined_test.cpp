// The combined buffeting and vortex-shedding damage of three connection
// entries (the whole print and the lives file), and the checks of the
// vortex-shedding data that stop the vortex run before any member.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/kavul/vortex_fixture.h"
#include "kavul/kwvort.h"

namespace kavultest {
namespace {

using kavul::kavulState;
using kavul::kavulVortex;

class CombinedTest : public VortexTablesTest {
 protected:
  void SetUp() override {
    VortexTablesTest::SetUp();
    kavulState.IANCAS = 2;
  }
  // Buffeting entries (105, 202), (105, 201), (105, 203) and vortex
  // entries (105, 201), (105, 202), all in plane 1: the vortex entries meet
  // their buffeting partners out of order, and the third buffeting entry
  // has no vortex partner.
  void Entries() {
    kavulState.JCONA.allocate({5, 3, 1, 1});
    kavulState.DAMA.allocate({3, 1, 1, 1});
    kavulState.DAMHSA.allocate({16, 3, 1, 1});
    const int ends[3] = {202, 201, 203};
    for (int m = 1; m <= 3; ++m) {
      kavulState.JCONA(1, m) = 105;
      kavulState.JCONA(2, m) = ends[m - 1];
      kavulState.JCONA(3, m) = 1;
    }
    kavulState.DAMA(1) = 4e-4f;
    kavulState.DAMHSA(5, 1) = 1.0f;
    kavulState.DAMA(2) = 2e-4f;
    kavulState.DAMHSA(1, 2) = 1.0f;
    kavulState.DAMHSA(9, 2) = 0.5f;
    kavulState.DAMA(3) = 5e-5f;
    kavulState.DAMHSA(16, 3) = 1.0f;
    kavulState.DAMHSA(8, 3) = 0.4f;
    kavulVortex.IVCON.allocate({7, 3, 1, 1});
    kavulVortex.VDMAX.allocate({3, 1, 1, 1});
    kavulVortex.VDAM.allocate({16, 5, 5, 3});
    for (int n = 1; n <= 2; ++n) {
      kavulVortex.IVCON(1, n) = 105;
      kavulVortex.IVCON(2, n) = n == 1 ? 201 : 202;
      kavulVortex.IVCON(3, n) = 1;
    }
    kavulVortex.VDMAX(1) = 1e-3f;
    kavulVortex.VDAM(3, 3, 5, 1) = 1.0f;
    kavulVortex.VDAM(11, 3, 5, 1) = 0.25f;
    kavulVortex.VDMAX(2) = 1e-4f;
    kavulVortex.VDAM(13, 1, 1, 2) = 1.0f;
    kavulVortex.assignedScf = {{105, 201, strlib::FText<4>("AB12")}, {105, 203, strlib::FText<4>("CD34")}};
  }
  static std::vector<std::string> Rows() {
    const std::string zeros5 = "   0.0   0.0   0.0   0.0   0.0";
    return {"     105     201 1 3 1 50100 1.0000E-03  20.0   0.0 100.0" + zeros5 + "  10.0   0.0  25.0" + zeros5,
            "     105     202 1 5 1100100 4.0000E-04   0.0   0.0   0.0   0.0 100.0   0.0   0.0   0.0" + zeros5 +
                "   0.0   0.0   0.0",
            "     105     203 1 8 2100100 5.0000E-05   0.0   0.0   0.0   0.0   0.0   0.0   0.0  40.0" + zeros5 +
                "   0.0   0.0 100.0"};
  }
};

TEST_F(CombinedTest, TheCombinedTableWorstListAndLives) {
  Entries();
  int st = 9;
  kavul::COMDAM(3, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> expected = {
      "", "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      std::string(114, '=')};
  Append(expected, EndHeader(true));
  Append(expected, Rows());
  for (const std::string& l :
       {std::string(""),
        std::string("20 WORST TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGES - ALL WIND DIRECTIONS (PRINT OF "
                    "DAMAGE > 1.000E-10)"),
        std::string(116, '='), std::string("")})
    expected.push_back(l);
  Append(expected, EndHeader(true));
  Append(expected, Rows());
  ExpectLines(expected);
  // The governing place and the absolute damages left behind.
  EXPECT_EQ(kavulVortex.ICCON(4, 2), 5);
  EXPECT_EQ(kavulVortex.ICCON(6, 2), 5);
  EXPECT_FLOAT_EQ(kavulState.DAMHSA(1, 2), 2e-4f);
  EXPECT_FLOAT_EQ(kavulVortex.VDAM(3, 3, 5, 1), 1e-3f);
  // Lives: brace side then chord side of entries 1 and 3; entry 2 has no
  // assigned-SCF record.
  struct Rec {
    std::int32_t joint, end;
    char side[4];
    std::int32_t pos;
    float value;
    char code[4];
  };
  const std::string bytes = fio::MemoryContents(27);
  ASSERT_EQ(bytes.size(), 4u * 32u);
  const Rec want[4] = {{105, 201, {'B', 'R', 'C', 'E'}, 3, 250.0f, {'A', 'B', '1', '2'}},
                       {105, 201, {'C', 'H', 'R', 'D'}, 3, 1000.0f, {'A', 'B', '1', '2'}},
                       {105, 203, {'B', 'R', 'C', 'E'}, 0, 20000.0f, {'C', 'D', '3', '4'}},
                       {105, 203, {'C', 'H', 'R', 'D'}, 0, 8000.0f, {'C', 'D', '3', '4'}}};
  for (std::size_t r = 0; r < 4; ++r) {
    std::int32_t head = 0, tail = 0;
    Rec got_{};
    std::memcpy(&head, bytes.data() + 32 * r, 4);
    std::memcpy(&got_, bytes.data() + 32 * r + 4, 24);
    std::memcpy(&tail, bytes.data() + 32 * r + 28, 4);
    EXPECT_EQ(head, 24);
    EXPECT_EQ(tail, 24);
    EXPECT_EQ(got_.joint, want[r].joint) << r;
    EXPECT_EQ(got_.end, want[r].end) << r;
    EXPECT_EQ(std::string(got_.side, 4), std::string(want[r].side, 4)) << r;
    EXPECT_EQ(got_.pos, want[r].pos) << r;
    EXPECT_NEAR(got_.value, want[r].value, want[r].value * 1e-5f) << r;
    EXPECT_EQ(std::string(got_.code, 4), std::string(want[r].code, 4)) << r;
  }
}

TEST_F(CombinedTest, ASingleBraceWithComprehensiveOutputCombinesSilently) {
  Entries();
  kavulState.IANCAS = 1;
  kavulState.IOUTPR = 2;
  int st = 9;
  kavul::COMDAM(3, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Records(15).empty());
  EXPECT_TRUE(fio::MemoryContents(27).empty());
  EXPECT_FLOAT_EQ(kavulVortex.CDMAX(1), 1e-3f);
}

TEST_F(CombinedTest, NoEntryPrintsTheHeadingsAndNoResults) {
  int st = 9;
  kavul::COMDAM(0, st);
  EXPECT_EQ(st, 0);
  const std::vector<std::string> r = Records(15);
  const std::string noResults =
      " No results! All damages are < 1.000E-10, or braces considered are not aligned with applied analysis planes, "
      "or unable to calculate";
  ASSERT_EQ(r.size(), 2u * (3 + 6 + 3) + 1);
  EXPECT_EQ(r[9], noResults);
  EXPECT_EQ(r[10], " damages for the joint connections.");
  EXPECT_EQ(r[11], "");
  EXPECT_EQ(r[22], noResults);
  EXPECT_TRUE(fio::MemoryContents(27).empty());
}

TEST_F(CombinedTest, TheWorstListStopsAtTheEntriesAboveTheLimit) {
  Entries();
  kavulState.PRDLIM = 1e-4f;  // only entries 1 and 2 lie above
  int st = 9;
  kavul::COMDAM(3, st);
  const std::vector<std::string> r = Records(15);
  const std::vector<std::string> rows = Rows();
  std::size_t count1 = 0, count3 = 0;
  for (const std::string& l : r) {
    count1 += l == rows[0];
    count3 += l == rows[2];
  }
  EXPECT_EQ(count1, 2u);
  EXPECT_EQ(count3, 0u);
  EXPECT_EQ(r.back(), rows[1]);
  EXPECT_FLOAT_EQ(kavulVortex.CDMAX(1), 1e-3f);  // the picked entries are positive again
}

class VortexDataTest : public CombinedTest {
 protected:
  void SetUp() override {
    CombinedTest::SetUp();
    kavulState.LOADTY = 1;
    kavulVortex.RHOST = 7850.0f;
    kavulState.NWDIR = 1;
    kavulState.WDIRAN = {0, 45, 0};
  }
};

TEST_F(VortexDataTest, TooManyFixityStepsStopTheRun) {
  kavulVortex.NFIXST = 7;
  int st = 0;
  kavul::VORDAM(4, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Records(15), (std::vector<std::string>{"", " NUMBER OF VALUES FOR FIXITY CALCULATION MUST",
                                                   " LIE BETWEEN 1 AND 5     7 VALUES REQUESTED",
                                                   " RUN TERMINATED DUE TO ERRORS IN VORTEX SHEDDING DATA"}));
  EXPECT_NE(Joined(Messages()).find("Errors in VORDAM. Run terminated due to errors in vortex shedding data."),
            std::string::npos);
}

TEST_F(VortexDataTest, EveryFailedCheckIsListedBeforeTheStop) {
  kavulVortex.RHOST = 0.0f;
  kavulVortex.NFIXST = 1;
  kavulVortex.FIXLO = 0.2f;
  kavulVortex.FIXHI = 0.8f;
  kavulState.WDIRAN[1] = 400.0f;
  kavulVortex.NVFIX = 1;
  kavulVortex.IVFXND = {{}, {0, 105, 105, 2}};
  kavulVortex.VFXBND = {{}, {0, -1, -1, 1, 1}};  // free-fixed, but with two steps
  kavulState.IPLANE = 3;
  kavulState.IWDIR = 2;
  int st = 0;
  kavul::VORDAM(4, st);
  EXPECT_EQ(st, 1);
  const std::vector<std::string> r = Records(15);
  for (const char* line :
       {" *** WARNING *** STRUCTURAL DENSITY  0.000000000E+00", " WIND APPROACH ANGLE INVALID     4.0000E+02 DEGREES",
        " UPPER BOUND FIXITY IGNORED AS ONLY ONE", " FOR A FREE - FIXED MEMBER ONLY ONE FIXITY VALID",
        " NODES ARE      105     105       2 FIXITIES REQUESTED", " FIXITY INVALID -1.000000000E+00",
        " NODE     105 SPECIFIED TWICE IN DEFINING", " RUN TERMINATED DUE TO ERRORS IN VORTEX SHEDDING DATA"})
    EXPECT_TRUE(Has(r, line)) << line;
  EXPECT_EQ(kavulVortex.FIXHI, 0.2f);  // one step: the upper bound follows the lower
  EXPECT_EQ(kavulState.IPLANE, 3);
  EXPECT_EQ(kavulState.IWDIR, 2);
}

}  // namespace
}  // namespace kavultest
