// The number of coherence matrices, and the buffeting run walking the
// directions, joints, planes and braces of a small K joint down to its
// hot spots (the later steps of the run stand in), with the booking of
// its connections; and the analysis of one run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "tests/kavul/kjoint_fixture.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavultest {
namespace {

using kavul::kavulState;

struct CoherenceCase {
  int icohf, ispec, along, lateral, vertical;
  std::array<std::array<float, 3>, 3> columns;  // CGEN columns: along, lateral, vertical
  int ncoh;
  std::array<int, 3> icohc, icohs;
};

class CoherenceTest : public KavulTest, public ::testing::WithParamInterface<CoherenceCase> {};

TEST_P(CoherenceTest, OneMatrixPerDistinctSetOfConstants) {
  const CoherenceCase& c = GetParam();
  kavulState.ICOHF = c.icohf;
  kavulState.ISPEC = c.ispec;
  kavulState.IGUSTA = c.along;
  kavulState.IGUSTL = c.lateral;
  kavulState.IGUSTV = c.vertical;
  kavulState.ICOHS = {0, 9, 9, 9};
  for (std::size_t k = 0; k < 3; ++k)
    for (std::size_t r = 0; r < 3; ++r) kavulState.CGEN[r + 1][k + 1] = c.columns[k][r];
  kavul::KWNCOH();
  EXPECT_EQ(kavulState.NCOH, c.ncoh);
  EXPECT_EQ((std::array<int, 3>{kavulState.ICOHC[1], kavulState.ICOHC[2], kavulState.ICOHC[3]}), c.icohc);
  EXPECT_EQ((std::array<int, 3>{kavulState.ICOHS[1], kavulState.ICOHS[2], kavulState.ICOHS[3]}), c.icohs);
}

constexpr std::array<float, 3> kA = {10, 8, 6}, kB = {9, 7, 5}, kC = {4, 4, 2};

INSTANTIATE_TEST_SUITE_P(
    Models, CoherenceTest,
    ::testing::Values(
        // General model, along-wind spectrum 1 or 2, all components on.
        CoherenceCase{2, 1, 0, 0, 0, {kA, kA, kA}, 1, {1, 1, 1}, {1, 1, 1}},
        CoherenceCase{2, 2, 0, 0, 0, {kA, kB, kB}, 2, {1, 2, 2}, {1, 2, 2}},
        CoherenceCase{2, 1, 0, 0, 0, {kA, kA, kB}, 2, {1, 1, 2}, {1, 3, 3}},
        CoherenceCase{2, 1, 0, 0, 0, {kA, kB, kA}, 2, {1, 2, 1}, {1, 2, 1}},
        CoherenceCase{2, 1, 0, 0, 0, {kA, kB, kC}, 3, {1, 2, 3}, {1, 2, 3}},
        CoherenceCase{2, 1, 1, 0, 1, {kA, kB, kC}, 1, {1, 1, 1}, {2, 2, 2}},
        CoherenceCase{2, 1, 1, 1, 1, {kA, kB, kC}, 3, {1, 2, 3}, {1, 2, 3}},
        CoherenceCase{2, 1, 2, 0, 0, {kA, kA, kA}, 3, {1, 2, 3}, {1, 2, 3}},
        // General model with the NPD spectrum.
        CoherenceCase{2, 3, 0, 0, 0, {kA, kB, kB}, 2, {1, 2, 2}, {2, 2, 2}},
        CoherenceCase{2, 3, 0, 0, 0, {kA, kB, kC}, 3, {1, 2, 3}, {2, 2, 3}},
        CoherenceCase{2, 3, 0, 1, 0, {kA, kB, kC}, 2, {1, 2, 2}, {3, 3, 3}},
        // The other models leave the columns alone.
        CoherenceCase{0, 1, 0, 1, 0, {kA, kB, kC}, 2, {1, 2, 2}, {9, 9, 9}},
        CoherenceCase{0, 2, 0, 0, 0, {kA, kB, kC}, 1, {1, 1, 1}, {9, 9, 9}},
        CoherenceCase{1, 3, 0, 1, 1, {kA, kB, kC}, 1, {1, 1, 1}, {9, 9, 9}},
        CoherenceCase{3, 3, 0, 0, 0, {kA, kB, kC}, 1, {1, 1, 1}, {9, 9, 9}}));

TEST_F(KavulTest, TheCoherenceNoteShowsTheNumberInColumns76And77) {
  kavulState.ICOHF = 2;
  kavulState.ISPEC = 2;
  for (std::size_t k = 1; k <= 3; ++k) kavulState.CGEN[k][1] = 1.0f;
  kavul::KWNCOH();
  const std::vector<std::string> r = Records(15);
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0], "");
  EXPECT_EQ(r[1], " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS : 2");
  EXPECT_EQ(r[1].substr(75), "2");
  EXPECT_EQ(r[2], " Note! 1,2 or 3 coherence matrices are formed depending on the choice of");
  EXPECT_EQ(r[5], "");
  EXPECT_EQ(r[6], " " + std::string(75, '*'));
  // The line is written in its full width of 131 characters.
  const std::string all = fio::MemoryContents(15);
  EXPECT_NE(all.find(" : 2" + std::string(131 - 76, ' ') + "\n"), std::string::npos);
}

// The K joint 105 in the buffeting run alone.
class BuffetingRunTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    joint.SetUp(*this);
    kavulState.ICOHF = 0;
    kavulState.ISPEC = 2;
    kavulState.LOADTY = 2;
  }
  KJointRun joint;
};

TEST_F(BuffetingRunTest, TheRunWalksBothDirectionsAndBooksTheConnection) {
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::string m = Joined(Messages());
  EXPECT_NE(m.find("Wind buffeting fatigue analysis started."), std::string::npos) << m;
  EXPECT_NE(m.find("- Wind direction 1, angle ="), std::string::npos) << m;
  EXPECT_NE(m.find("- Wind direction 2, angle ="), std::string::npos) << m;
  EXPECT_NE(m.find("Processing joint 105, Analysis plane 1: 4 elements connected"), std::string::npos) << m;
  EXPECT_EQ(kavulState.NCON, 4);
  EXPECT_EQ(kavulState.NANPAS, 1);
  EXPECT_EQ(kavulState.NCEVAL, 2);  // both braces of the K joint
  // The connection over all directions: joint, brace end, plane; no damage
  // yet, so position 1 and side 1.
  EXPECT_EQ(kavulState.JCONA(1, 1), 105);
  EXPECT_EQ(kavulState.JCONA(2, 1), 201);
  EXPECT_EQ(kavulState.JCONA(3, 1), 1);
  EXPECT_EQ(kavulState.JCONA(4, 1), 1);
  EXPECT_EQ(kavulState.JCONA(5, 1), 1);
  EXPECT_EQ(kavulState.DAMA(1), 0.0f);
  EXPECT_EQ(kavulState.JCONW(2, 1), 201);
  // The fields the run changes are back; the joint entry is in the list.
  EXPECT_EQ(kavulState.IWDIR, 2);
  EXPECT_EQ(kavulState.NJENT, 1);
  EXPECT_EQ(kavulState.JENT[1].joint, 105);
  EXPECT_EQ(Records(16).front(), " NO OF MODES                             2");
  EXPECT_TRUE(Has(Records(16), "Jnt 105     Pln 1: 2 chord elements and  2 braces meet at the joint within the "
                               "analysis plane (K joint tried)."));
  EXPECT_FALSE(kavulState.COHMAT.allocated);
}

TEST_F(BuffetingRunTest, AFirstDirectionOutOfRangeEndsTheRun) {
  kavulState.IWDIRF = 0;
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 1);
  EXPECT_EQ(Joined(Messages()), "ASSIGN RUN SCENARIO: First wind direction 0 to be analysed is out of range.");
  int st = 0;
  kavul::DAMAGE(4, st);
  EXPECT_EQ(st, 1);
  EXPECT_NE(Joined(Messages()).find("ASSIGN RUN SCENARIO: First wind direction 0 to be analysed is out of range"),
            std::string::npos);
  kavulState.IWDIRF = 2;
  kavulState.IWDIRL = 1;
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 1);
  EXPECT_EQ(Joined(Messages()),
            "ASSIGN RUN SCENARIO: Last wind direction 1 to be analysed is less than first wind direction 2");
}

TEST_F(BuffetingRunTest, ARejectedJointEntryOrNoConnectionEndsTheRun) {
  kavulState.IHSPOS = 3;  // a position with every brace
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 1);
  EXPECT_TRUE(Has(Records(15), " WHEN END NODE = 0"));
  kavulState.IHSPOS = 0;
  Plane(1, {1, 0, 0});  // no element of the joint lies in the plane
  EXPECT_EQ(kavul::AnalyseWindFatigue(), -1);
  EXPECT_NE(Joined(Messages()).find("No connections found"), std::string::npos);
}

TEST_F(BuffetingRunTest, ASingleBraceOutsideThePlaneEndsTheRunWithStatusZero) {
  kavulState.IANCAS = 1;
  kavulState.IWDIRL = 1;
  kavulState.JNODO = 104;  // a chord element: its column exists
  kavulState.IHSPOS = 1;
  kavulState.IWSIDE = 1;
  int ncon = 0, st = 0;
  kavul::KWNCON(ncon, st);
  kavulState.JCON.allocate({5, ncon, 1, 1});
  kavulState.NJENT = 1;
  kavulState.JENT[1] = {105, 999, 105, 1, 1, 2, 1, 1};
  kavulState.LPROGR = 0;
  kavul::DAMAGE(ncon, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kavulState.IWDIR, 0);
  EXPECT_EQ(Joined(Messages()).find("is not in the analysis plane"), std::string::npos);
  // With the progress shown the brace is named.
  kavulState.LPROGR = -1;
  kavulState.IBRACE = 31;
  kavul::DAMAGE(ncon, st);
  EXPECT_EQ(st, 0);
  EXPECT_NE(Joined(Messages()).find("Processing joint 105, Analysis plane 1: Brace 31 is not in the analysis plane"),
            std::string::npos);
}

// The run sizes its applied SCF table for its connections and starts it
// empty, so that a run never lists the SCFs of an earlier one; the rows
// its braces filled are handed out in order.
TEST_F(BuffetingRunTest, TheRunFillsAnAppliedScfTableOfItsOwn) {
  kavul::kavulScf.applied.assign(1, kavul::ScfApplied{});
  kavul::kavulScf.applied[0].joint = 999;  // a row of an earlier run
  kavul::kavulScf.NSCFAP = 1;
  ASSERT_EQ(kavul::AnalyseWindFatigue(), 0);
  EXPECT_EQ(kavul::kavulScf.NSCFMX(), 4);
  const std::vector<kavul::AppliedScf> rows = kavul::AppliedScfTable();
  ASSERT_FALSE(rows.empty());
  for (const kavul::AppliedScf& r : rows) {
    EXPECT_EQ(r.joint, 105);
    EXPECT_EQ(r.plane, 1);
    EXPECT_TRUE(r.brace == 201 || r.brace == 202) << r.brace;
    EXPECT_EQ(r.sncurve.trimmed(), "DOE-T");
  }
  EXPECT_EQ(rows.front().brace, 201);
}

// When the connection limit ends the walk in the first of two directions,
// the connections evaluated still get their totals over the directions
// walked: the joint listed three times gives six brace evaluations in a
// direction against a limit of four connections.
TEST_F(BuffetingRunTest, TheConnectionLimitStillBooksTheTotalsOverDirections) {
  Joints({105, 105, 105});
  const int ncon = 4;
  ASSERT_EQ(Connections(1, 1), 12);
  for (auto* a : {&kavulState.JCONW, &kavulState.JCONA}) a->allocate({5, ncon, 1, 1});
  for (auto* a : {&kavulState.DAMW, &kavulState.DAMA}) a->allocate({ncon, 1, 1, 1});
  for (auto* a : {&kavulState.DAMHS, &kavulState.DAMHSA}) a->allocate({16, ncon, 1, 1});
  kavulState.NJENT = 1;
  kavulState.JENT[1] = {105, 0, 0, 0, 0, 2, 1, 1};
  int st = 0;
  kavul::DAMAGE(ncon, st);
  ASSERT_EQ(st, 0);
  EXPECT_TRUE(Has(Records(15), "THE LIMIT OF     4JOINT CONNECTIONS OVER ALL ANALYSIS PLANES IS EXCEEDED. REMAINING "
                               "CONNECTIONS ARE NOT EVALUATED"));
  EXPECT_EQ(Joined(Messages()).find("- Wind direction 2"), std::string::npos) << "the walk ends at the limit";
  ASSERT_EQ(kavulState.NCEVAL, ncon);
  for (int e = 1; e <= ncon; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(kavulState.JCONA(1, e), 105);
    EXPECT_EQ(kavulState.JCONA(2, e), e % 2 == 1 ? 201 : 202);
    EXPECT_EQ(kavulState.JCONA(3, e), 1);
    EXPECT_EQ(kavulState.JCONA(4, e), 1);  // no damage yet: position 1, side 1
    EXPECT_EQ(kavulState.JCONA(5, e), 1);
  }
}

// The run's input handed over by the wind module: the wind field, the SCF
// scheme, the brace SCF pairs up to the first free entry and the bent-can
// SCFs per plane and component.
TEST_F(KavulTest, TheRunInputReachesTheAnalysis) {
  kavul::KArray<std::int32_t> pairjt, bentjt;
  kavul::KArray<float> pairsc, bentsc;
  kavul::KArray<strlib::FText<16>> pairrl;
  kavul::KArray<strlib::FText<4>> paircd;
  pairjt.allocate({2, 3, 1, 1});
  paircd.allocate({3, 1, 1, 1});
  pairsc.allocate({8, 3, 1, 1});
  pairrl.allocate({3, 1, 1, 1});
  for (int r = 1; r <= 3; ++r) {
    pairjt(1, r) = r == 2 ? 0 : 105;  // the second entry ends the list
    pairjt(2, r) = 200 + r;
    for (int k = 1; k <= 8; ++k) pairsc(k, r) = static_cast<float>(10 * r + k);
    pairrl(r).assign("LOCAL");
    paircd(r).assign("EFT");
  }
  bentjt.allocate({2, 1, 1, 1});
  bentsc.allocate({10, 2, 4, 1});
  bentjt(1) = 7;
  bentsc(3, 1, 2) = 2.5f;
  bentsc(10, 1, 4) = 3.25f;
  kavul::RunInput in;
  in.XLU = 1800.0f;
  in.ROUGH = 0.002f;
  in.CCOH = 7.0f;
  in.EPSCOH = 0.01f;
  in.DAMPR = 0.02f;
  in.WSCAL = 1.0f;
  in.SPCUT = 90.0f;
  in.SPCUTN = 80.0f;
  in.UMEAN = 25.0f;
  in.HEXP = 0.125f;
  in.GUSTF = 1.1f;
  in.WPROF = 1.0f;
  in.SCFTYP = "READ      ";
  in.SCFDEF = "LLOYDS    ";
  in.CHDRAT = 12.0f;
  in.NPAIRS = 3;
  in.PAIRJT = pairjt.view();
  in.PAIRSC = pairsc.view();
  in.PAIRRL = pairrl.view();
  in.NBENT = 2;
  in.BENTJT = bentjt.view();
  in.BENTSC = bentsc.view();
  in.PAIRCD = paircd.view();
  in.NDMPLN = 1234;
  in.IPWDF = 2;
  in.IPWDL = 3;
  in.IPJNF = 101;
  in.IPJNL = 108;
  in.IPPLF = 1;
  in.IPPLL = 4;
  in.IPHSF = 5;
  in.IPHSL = 12;
  kavul::TakeRunInput(in);
  const kavul::KavulGust& g = kavul::kavulGust;
  EXPECT_EQ((std::array<float, 8>{g.XLU, g.ROUGH, g.CCOH, g.EPSCOH, g.DAMPR, g.WSCAL, g.SPCUT, g.SPCUTN}),
            (std::array<float, 8>{1800.0f, 0.002f, 7.0f, 0.01f, 0.02f, 1.0f, 90.0f, 80.0f}));
  EXPECT_EQ((std::array<float, 4>{g.UMEAN, g.HEXP, g.GUSTF, g.WPROF}),
            (std::array<float, 4>{25.0f, 0.125f, 1.1f, 1.0f}));
  const kavul::KavulScf& c = kavul::kavulScf;
  EXPECT_EQ(c.SCFTYP.trimmed(), "READ");
  EXPECT_EQ(c.SCFDEF.trimmed(), "LLOYDS");
  EXPECT_EQ(c.CHDRAT, 12.0f);
  EXPECT_EQ(c.UMEAN, 25.0f);
  ASSERT_EQ(c.userPairs.size(), 1u);
  EXPECT_EQ(c.userPairs[0].joint, 105);
  EXPECT_EQ(c.userPairs[0].brace, 201);
  EXPECT_EQ(c.userPairs[0].scf[1], 11.0f);
  EXPECT_EQ(c.userPairs[0].scf[8], 18.0f);
  EXPECT_EQ(c.userPairs[0].scope.trimmed(), "LOCAL");
  ASSERT_EQ(c.bentCanScfs.size(), 1u) << "a joint 0 ends the bent cans";
  EXPECT_EQ(c.bentCanScfs[0].joint, 7);
  EXPECT_EQ(c.bentCanScfs[0].scf[3][2], 2.5f);
  EXPECT_EQ(c.bentCanScfs[0].scf[10][4], 3.25f);
  // The lives file finds the joint-type code of a brace's assignment by its
  // two joints; the dump continues the session's line count in its ranges.
  const kavul::KavulFat& f = kavul::kavulFat;
  const std::vector<kavul::AssignedScf>& assigned = kavul::kavulVortex.assignedScf;
  ASSERT_EQ(assigned.size(), 1u);
  EXPECT_EQ(assigned[0].joint, 105);
  EXPECT_EQ(assigned[0].end, 201);
  EXPECT_EQ(assigned[0].code.view(), "EFT ");
  EXPECT_EQ(kavul::DumpLineCount(), 1234);
  EXPECT_EQ((std::array<int, 8>{f.IPWDF, f.IPWDL, f.IPJNF, f.IPJNL, f.IPPLF, f.IPPLL, f.IPHSF, f.IPHSL}),
            (std::array<int, 8>{2, 3, 101, 108, 1, 4, 5, 12}));
  // A run without a mean velocity keeps the static pass unscaled.
  in.UMEAN = 0.0f;
  kavul::TakeRunInput(in);
  EXPECT_EQ(kavul::kavulScf.UMEAN, 1.0f);
  EXPECT_EQ(kavul::kavulGust.UMEAN, 0.0f);
}

}  // namespace
}  // namespace kavultest
