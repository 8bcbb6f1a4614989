// The buffeting run end to end: a K joint with two wind-loaded brace ends,
// one eigenmode and two wind directions, analysed for buffeting alone, on a
// small model database that holds the run's SN curve; the print file and
// the fatigue lives file are compared whole.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efsnc.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/kavul/kavul_fixture.h"
#include "tests/kavul/kjoint_fixture.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavultest {
namespace {

using kavul::kavulFat;
using kavul::kavulGust;
using kavul::kavulScf;
using kavul::KavulState;
using kavul::kavulState;

// The TEXTS appear in ALL in this order.
void e2eOrder(const std::string& all, const std::vector<std::string>& texts) {
  std::size_t at = 0;
  for (const std::string& t : texts) {
    const std::size_t p = all.find(t, at);
    EXPECT_NE(p, std::string::npos) << t << "\n" << all;
    if (p == std::string::npos) return;
    at = p + t.size();
  }
}

// The two records of the lives file of one brace end: the brace side,
// then the chord side. Both of brace 105-201 with the code EFT, the side's
// largest relative damage at POSITION.
struct LivesRecord {
  std::int32_t head, joint, end;
  char side[4];
  std::int32_t position;
  float value;
  char code[4];
  std::int32_t tail;
};
static_assert(sizeof(LivesRecord) == 32);

std::array<LivesRecord, 2> LivesOfBrace201(int position) {
  std::array<LivesRecord, 2> r{};
  const std::string frs = fio::MemoryContents(27);
  EXPECT_EQ(frs.size(), 64u);
  if (frs.size() != 64u) return r;
  std::memcpy(r.data(), frs.data(), 64);
  for (const LivesRecord& k : r) {
    EXPECT_EQ(k.head, 24);
    EXPECT_EQ(k.tail, 24);
    EXPECT_EQ(k.joint, 105);
    EXPECT_EQ(k.end, 201);
    EXPECT_EQ(k.position, position);
    EXPECT_EQ(std::string(k.code, 4), "EFT ");
  }
  EXPECT_EQ(std::string(r[0].side, 4), "BRCE");
  EXPECT_EQ(std::string(r[1].side, 4), "CHRD");
  return r;
}

class BuffetingEndToEnd : public acctest::AccessTest, public ModelTables {
 protected:
  void SetUp() override {
    acctest::AccessTest::SetUp();
    // The analysis in the test's own process (see kavul_fixture.h).
    ::setenv("KOLVANTER_WORKERS", "1", 1);
    kavul::KavulResetForTest();
    kavul::KavulScfResetForTest();
    for (int u : {15, 16}) fio::OpenMemory(u, fio::Form::Formatted);
    fio::OpenMemory(27, fio::Form::Unformatted);
    fio::OpenMemory(kavul::KwOutputUnit(), fio::Form::Formatted);
    Curve("WIND-CURVE");
    Scenario();
  }
  void TearDown() override {
    ::unsetenv("KOLVANTER_WORKERS");
    kavul::KavulScfResetForTest();
    kavul::KavulResetForTest();
    for (int u : {15, 16, 27}) fio::Close(u);
    acctest::AccessTest::TearDown();
  }

  // The curve NAME in table SNC of the common directory: slope 3 down to
  // S1 = 1e7 N/m^2 at 10^7 cycles, cut off below.
  void Curve(std::string_view name) {
    Dir(1);
    sealb::SncHandles h;
    ASSERT_TRUE(sealb::SncResolve(h));
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(h.tab, rec, st);
    ASSERT_EQ(st, 0);
    strlib::FText<16> n(name);
    strlib::FText<72> t("OWN"), text("Curve of the run");
    std::int32_t n16 = 16, n72 = 72, n72b = 72, np = 10, nt = 3;
    std::array<float, 10> par{3, 1.0e7f, 7, 0, 0, 0, 0, 0, 0, 0};
    std::array<float, 3> thi{};
    ds::DSCV01(ds::JPUT, h.tab, rec, h.nam, n.span(), n16);
    ds::DSCV01(ds::JPUT, h.tab, rec, h.txt, text.span(), n72);
    ds::DSCV01(ds::JPUT, h.tab, rec, h.typ, t.span(), n72b);
    ds::DSRA01(ds::JPUT, h.tab, rec, h.par, par, 10, np);
    ds::DSRA01(ds::JPUT, h.tab, rec, h.thi, thi, 3, nt);
    Dir(2);
    Lines();
  }

  void Scenario() {
    KavulState& s = kavulState;
    s.ANGTOL = 1.0f;
    Plane(1, {0, 0, 1});
    const float c = std::cos(2.0943951f), sn = std::sin(2.0943951f);
    Model({{105, {0, 0, 0}}, {104, {-5, 0, 0}}, {106, {5, 0, 0}}, {201, {-4 * c, 4 * sn, 0}}, {202, {-3, 3, 0}}},
          {{11, 104, 105, 1.2f, 0.05f}, {12, 105, 106, 1.2f, 0.05f}, {21, 105, 201, 0.6f, 0.02f},
           {22, 202, 105, 0.6f, 0.02f}});
    Joints({105});
    Cases(2);
    s.WDIRAN = {0, 30, 120};
    s.NWSPD = 1;
    s.WSPEED[1] = 20.0f;
    for (int d = 1; d <= 2; ++d) {
      s.WPROB[1][static_cast<std::size_t>(d)] = 0.1f;
      s.WDRAGF[1][static_cast<std::size_t>(d)] = 1.0f;
    }
    s.NEIGP1 = 3;
    s.ICOHF = 0;
    s.ISPEC = 2;
    s.IGUSTL = s.IGUSTV = 1;
    s.IGCF = s.IGCL = s.IGCS = 1;
    s.IANCAS = 2;
    s.LOADTY = 2;
    s.IWDIRF = 1;
    s.IWDIRL = 2;
    s.JNODEF = 105;
    s.NMODE = 2;
    s.IPLANF = s.IPLANL = s.IPLANE = 1;
    s.PRDLIM = 1e-10f;
    s.UNITF = 1.0f;
    kavulGust.XLU = 1200.0f;
    kavulGust.ROUGH = 0.0025f;
    kavulGust.CCOH = 8.0f;
    kavulGust.EPSCOH = 0.01f;
    kavulGust.DAMPR = 0.02f;
    // Eigenmodes at 0.5 and 1.2 Hz (the input asks for two at least); the
    // brace far ends 201 and 202 (columns 4 and 5) carry one wind-load
    // component each, along Y.
    eig.allocate({2, 1, 1, 1});
    eig(1) = 0.5f;
    eig(2) = 1.2f;
    s.EIGFRQ = eig.view();
    phi.allocate({30, 2, 1, 1});
    phi(6 * 3 + 2, 1) = 1.0f;
    phi(6 * 4 + 2, 1) = 0.8f;
    phi(6 * 3 + 2, 2) = 0.3f;
    phi(6 * 4 + 2, 2) = -0.3f;
    s.PHI = phi.view();
    s.NWLDOF = 2;
    s.NMDOF = 2;
    s.WLNODE.allocate({2, 1, 1, 1});
    s.WLNODE(1) = 4;
    s.WLNODE(2) = 5;
    s.NWLCMP.allocate({2, 1, 1, 1});
    s.NWLCMP(1) = s.NWLCMP(2) = 1;
    s.LCDOF.allocate({2, 1, 1, 1});
    s.LCDOF(1) = 6 * 3 + 2;
    s.LCDOF(2) = 6 * 4 + 2;
    s.FMAX = 1000.0f;
    s.EPSWF = 1e-3f;
    // Axial forces of the braces at both ends per unit mode; brace 22 a
    // third less.
    modfrc.allocate({12, 4, 2, 1});
    for (int e : {3, 4}) {
      const float f = e == 3 ? 1.0f : 2.0f / 3.0f;
      for (int w : {1, 7}) {
        const float sign = w == 1 ? 1.0f : -1.0f;
        modfrc(w, e, 1) = sign * 5.0e2f * f;
        modfrc(w, e, 2) = sign * 1.0e2f * f;
      }
    }
    s.MODFRC = modfrc.view();
    kavulScf.DEFWSN.assign("WIND-CURVE");
    kavul::AssignedScf a;
    a.joint = 105;
    a.end = 201;
    a.code.assign("EFT ");
    kavul::kavulVortex.assignedScf = {a};
  }

  // The static wind-load cases of NDIR directions, the angles of the
  // directions aside: gust component g of direction d in slot g + 3 (d - 1);
  // the first case carries the wind profile.  The wind loads at the two
  // nodes and the static axial forces of the braces at both ends (brace 22
  // a third less) are the same in every case.
  void Cases(int ndir) {
    KavulState& s = kavulState;
    const int n = 3 * ndir;
    lctab.allocate({13, n, 1, 1});
    lcnum.allocate({n, 1, 1, 1});
    wload.allocate({2, n, 1, 1});
    stwlc.allocate({12, 4, n, 1});
    for (int k = 1; k <= n; ++k) {
      lcnum(k) = k;
      lctab(1, k) = static_cast<float>(k + 2);
      lctab(4, k) = 30.0f + 90.0f * static_cast<float>((k - 1) / 3);
      lctab(8, k) = static_cast<float>(k);
      wload(1, k) = 1000.0f;
      wload(2, k) = 800.0f;
      for (int e : {3, 4})
        for (int w : {1, 7}) stwlc(w, e, k) = (w == 1 ? 1.0e2f : -1.0e2f) * (e == 3 ? 1.0f : 2.0f / 3.0f);
    }
    lctab(5, 1) = 20.0f;   // mean wind speed
    lctab(6, 1) = 10.0f;   // reference level
    lctab(7, 1) = 0.12f;   // profile exponent
    lctab(10, 1) = 10.0f;  // base level
    lctab(11, 1) = 1.0f;
    lctab(12, 1) = 0.5f;
    s.LCTAB = lctab.view();
    s.LCNUM = lcnum.view();
    s.NSTLC = n;
    s.NWDIR = ndir;
    s.WLOADV = wload.view();
    s.STWLC = stwlc.view();
  }

  // Position 3 of the brace side of brace 105-201, printed in detail,
  // over the directions FIRST to LAST.
  void OnePosition(int first, int last) {
    KavulState& s = kavulState;
    s.JNODO = 201;
    s.IWDIRF = first;
    s.IWDIRL = last;
    s.IHSPOS = 3;
    s.IWSIDE = 2;
  }

  kavul::KArray<float> lctab, eig, phi, wload, stwlc, modfrc;
  kavul::KArray<std::int32_t> lcnum;
};

// The print file of the run as it stands; the damages follow from the
// kernel, the hot-spot stresses and the SN curve, and any change of a
// column, a title or a value shows here.
const std::vector<std::string> kPrint{
      "",
      " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS : 1",
      " Note! 1,2 or 3 coherence matrices are formed depending on the choice of",
      "       wind spectrum and coherence model. The execution time increases",
      "       with the number of coherence matrices applied in the run.",
      "",
      " ***************************************************************************",
      "",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "====================================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       7.1275E-02  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       2.2135E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "=====================================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       7.1275E-02  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       2.2135E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "============================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       1.4255E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       4.4270E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "20 WORST BUFFETING DAMAGES - ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "==============================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       1.4255E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       4.4270E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "---------------------------------------------------------------------------",
      ""};

TEST_F(BuffetingEndToEnd, PrintAndLivesOfTheRun) {
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::vector<std::string> lis = ModelTables::Records(15);
  ASSERT_EQ(lis.size(), kPrint.size());
  for (std::size_t i = 0; i < kPrint.size(); ++i) EXPECT_EQ(lis[i], kPrint[i]) << "line " << i + 1;
  // Both braces evaluated, each over both directions: the run's total
  // is the sum of the two direction tables.
  ASSERT_EQ(kavulState.NCEVAL, 2);
  EXPECT_NEAR(kavulState.DAMA(1) / (2.0f * kavulState.DAMW(1)), 1.0f, 1e-6f);
  // The lives file: brace 201 only (the one with an assigned SCF rule),
  // its brace side (largest relative damage 1 at position 1) and then its
  // chord side, each value r / DAMA.
  const float dama = kavulState.DAMA(1);
  const std::array<LivesRecord, 2> r = LivesOfBrace201(1);
  EXPECT_FLOAT_EQ(r[0].value, 1.0f * (1.0f / dama));
  EXPECT_FLOAT_EQ(r[1].value, kavulState.DAMHSA(1, 1) * (1.0f / dama));
  EXPECT_NEAR(kavulState.DAMHSA(1, 1), 0.868f, 5e-4f);
}

// A joint of the list of analysis joints that is not in the model before
// joint 105 leaves 105's evaluation as it is: its gust spectra are those
// of its own place in the list, not of the place it would have among the
// joints found.
TEST_F(BuffetingEndToEnd, AJointNotInTheModelLeavesTheNextJointsSpectra) {
  Joints({999, 105});
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::vector<std::string> lis = ModelTables::Records(15);
  ASSERT_EQ(lis.size(), kPrint.size());
  for (std::size_t i = 0; i < kPrint.size(); ++i) EXPECT_EQ(lis[i], kPrint[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace kavultest

namespace kavultest {
namespace {

// With the other end node given, the run prints the damage evaluation of
// that brace in detail before it books it.
TEST_F(BuffetingEndToEnd, OneBracePrintedInDetail) {
  kavulState.JNODO = 201;
  kavulState.JNODEL = 105;
  kavulState.IWDIRL = 1;
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::vector<std::string> lis = ModelTables::Records(15);
  auto find = [&](std::string_view text, std::size_t from = 0) {
    for (std::size_t i = from; i < lis.size(); ++i)
      if (lis[i] == text) return i;
    return lis.size();
  };
  const std::size_t head = find(" DAMAGE EVALUATION");
  ASSERT_LT(head, lis.size());
  EXPECT_EQ(lis[head + 3], " JOINT NUMBER IS                       105");
  EXPECT_EQ(lis[head + 4], " SCF'S AT ALL POSITIONS");
  EXPECT_EQ(lis[head + 7], " OTHER END NODE IS                     201");
  // Per wind state and side the static and the two modal rows, then the
  // totals per state, the totals and the lives, each for both sides.
  const std::size_t state = find("  BUFFETING DAMAGE TABLE FOR WIND STATE  1  CHORDSIDE", head);
  ASSERT_LT(state, lis.size());
  EXPECT_EQ(lis[state + 3].substr(0, 19), "        0    STATIC");
  EXPECT_EQ(lis[state + 4].substr(0, 19), "        1    0.5000");
  EXPECT_EQ(lis[state + 5].substr(0, 19), "        2    1.2000");
  EXPECT_LT(find("  BUFFETING DAMAGE TABLE FOR WIND STATE  1  BRACESIDE", state), lis.size());
  const std::size_t totals = find("  TOTAL BUFFETING DAMAGE - CHORDSIDE", state);
  ASSERT_LT(totals, lis.size());
  const std::size_t lives = find("  TOTAL FATIGUE LIFE IN YEARS - BRACESIDE", totals);
  ASSERT_LT(lives, lis.size());
  EXPECT_EQ(lis[lives + 2], "  (IGNORING THE EFFECT OF VORTEX SHEDDING)");
  // The chord-side total is the state's static plus modal damages, and
  // the brace-side life is 1 / its total; the table books the same.
  const float dloc = kavulState.DLOC[1][2], life = kavulState.DLIFE[1][2];
  EXPECT_NEAR(life * dloc, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(kavulState.DAMW(1), dloc);
  EXPECT_EQ(kavulState.NCEVAL, 1);
}

// One position of one brace: the run prints, per gust component and for
// their combination, the headings, the fatigue data of the wind state and
// the proportion of life consumed.
TEST_F(BuffetingEndToEnd, OnePositionOfOneBrace) {
  OnePosition(1, 1);
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::vector<std::string> lis = ModelTables::Records(15);
  std::string all;
  for (const std::string& l : lis) all += l + "\n";
  e2eOrder(all, {" UU': STATIC AND MODAL HSS'S", " DAMAGE EVALUATION", " BRACESIDE SCF'S AT POSITION             3",
                 " UU': HSS INTEGRATIONS AND DAMAGE CALCULATIONS", "FATIGUE DATA TABLE",
                 " TOTAL LIFE CONSUMED FOR ONE YEAR FOR WIND STATE  1 =", " PROPORTION OF LIFE CONSUMED IN ONE YEAR =",
                 " COMBINED UU', UV' &  UW' DAMAGE CALCULATIONS", "FATIGUE DATA TABLE",
                 " PROPORTION OF LIFE CONSUMED IN ONE YEAR ="});
  // Along the wind only there is nothing to combine: the combined state
  // repeats the along-wind damage.
  const std::size_t first = all.find(" TOTAL LIFE CONSUMED FOR ONE YEAR FOR WIND STATE  1 =");
  const std::size_t second = all.find(" TOTAL LIFE CONSUMED FOR ONE YEAR FOR WIND STATE  1 =", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(all.substr(first, 70), all.substr(second, 70));
}

// The run over directions 2 and 3 of three.  Direction 3 is direction 2
// with three times its probability, so it consumes three times the life.
class DirectionTotals : public BuffetingEndToEnd {
 protected:
  void SetUp() override {
    BuffetingEndToEnd::SetUp();
    KavulState& s = kavulState;
    Cases(3);
    s.WDIRAN = {0, 30, 120, 210};
    s.WPROB[1][3] = 3.0f * s.WPROB[1][2];
    s.WDRAGF[1][3] = 1.0f;
    OnePosition(2, 3);
  }
  // The lives of the print file: each summary gives the life its direction
  // consumed (OWN), then the totals over the directions run so far
  // (TOTALS): twice per direction, for the gust component and for the
  // combination.
  static void Lives(std::vector<double>& own, std::vector<double>& totals) {
    const std::string consumed = " PROPORTION OF LIFE CONSUMED IN ONE YEAR =";
    own.clear();
    totals.clear();
    bool total = false;
    for (const std::string& l : ModelTables::Records(15)) {
      if (l == " TOTALS FOR ALL  2 DIRECTIONS") total = true;
      if (l.rfind(consumed, 0) != 0) continue;
      (total ? totals : own).push_back(std::stod(l.substr(consumed.size())));
      total = false;
    }
  }
};

// The totals for all directions add the life consumed in each direction of
// the run, whatever number the first one has.
TEST_F(DirectionTotals, TheTotalsOfARunFromTheSecondDirectionAddBothDirections) {
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  std::vector<double> own, totals;
  Lives(own, totals);
  ASSERT_EQ(own.size(), 4u);
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_NEAR(own[3] / own[0], 3.0, 1e-3);
  // After direction 2 the totals are its own life, after direction 3 the
  // sum of both (to the four digits printed).
  EXPECT_EQ(totals[0], own[0]);
  EXPECT_NEAR(totals[3] / (own[0] + own[3]), 1.0, 1e-3);
}

// A second run of the scenario prints the lives of the first: after its
// first direction the totals are that direction's alone, without the life
// the first run left for its second direction.
TEST_F(DirectionTotals, ASecondRunTotalsOnlyTheDirectionsItRan) {
  ASSERT_EQ(kavul::AnalyseWindFatigue(), 0);
  std::vector<double> own, totals;
  Lives(own, totals);
  ASSERT_EQ(totals.size(), 4u);
  fio::OpenMemory(15, fio::Form::Formatted);
  ASSERT_EQ(kavul::AnalyseWindFatigue(), 0);
  std::vector<double> own2, totals2;
  Lives(own2, totals2);
  EXPECT_EQ(own2, own);
  EXPECT_EQ(totals2, totals);
}

}  // namespace
}  // namespace kavultest

namespace kavultest {
namespace {

// The whole run on the same K joint: buffeting, then vortex shedding on
// the long brace 105-201, then the two combined; the print file and the
// lives file are compared whole.
class WholeRunEndToEnd : public BuffetingEndToEnd {
 protected:
  void SetUp() override {
    kavul::KavulVortexResetForTest();
    BuffetingEndToEnd::SetUp();
    KavulState& s = kavulState;
    s.LOADTY = 1;
    LongBraceVortexData();
    for (int d = 1; d <= 2; ++d) s.WDRAGF[2][static_cast<std::size_t>(d)] = 1.0f;
  }
  void TearDown() override {
    kavul::KavulVortexResetForTest();
    BuffetingEndToEnd::TearDown();
  }
};

// The print file of the whole run: the buffeting tables, the vortex tables
// of each direction and of all, and the combined tables.
const std::vector<std::string> kWholePrint{
      "",
      " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS : 1",
      " Note! 1,2 or 3 coherence matrices are formed depending on the choice of",
      "       wind spectrum and coherence model. The execution time increases",
      "       with the number of coherence matrices applied in the run.",
      "",
      " ***************************************************************************",
      "",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "====================================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       1.4255E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       4.4270E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "=====================================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       1.4255E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       4.4270E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "============================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       2.8510E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       8.8540E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "20 WORST BUFFETING DAMAGES - ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "==============================================================================",
      "       N       N P P S",
      "       O       O L O I                                                <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D                    | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E                    POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E              DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2       2.8510E-01  86.8  86.8  86.8  86.8  86.8  86.8  86.8  86.8 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "     105     202 1 1 1       8.8540E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "BUFFETING DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "---------------------------------------------------------------------------",
      "",
      "",
      "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "====================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 5.4384E+02  74.9  26.5   0.0  26.5  74.9  26.5   0.0  26.5 100.0  35.3   0.0  35.3 100.0  35.3   0.0  35.3",
      "",
      "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "=======================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X",
      "       E       E N N E  1  2",
      "       1       2 E      %  %    DAMAGE           1           2           3           4           5           6           7           8",
      "",
      "     105     201 1 3 1 50 50 5.6087E+02         0.0        35.3       100.0        35.3         0.0        35.3       100.0        35.3",
      "",
      "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "=====================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 2.8396E+02  75.0  26.5   0.0  26.5  75.0  26.5   0.0  26.5 100.0  35.3   0.0  35.3 100.0  35.3   0.0  35.3",
      "",
      "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
      "========================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X",
      "       E       E N N E  1  2",
      "       1       2 E      %  %    DAMAGE           1           2           3           4           5           6           7           8",
      "",
      "     105     201 1 3 1 50 50 2.9286E+02         0.0        35.3       100.0        35.3         0.0        35.3       100.0        35.3",
      "",
      "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "============================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 8.2781E+02  74.9  26.5   0.0  26.5  74.9  26.5   0.0  26.5 100.0  35.3   0.0  35.3 100.0  35.3   0.0  35.3",
      "",
      "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "===============================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X",
      "       E       E N N E  1  2",
      "       1       2 E      %  %    DAMAGE           1           2           3           4           5           6           7           8",
      "",
      "     105     201 1 3 1 50 50 8.5373E+02         0.0        35.3       100.0        35.3         0.0        35.3       100.0        35.3",
      "",
      "20 WORST VORTEX INDUCED MEMBER END DAMAGES - ALL WIND  DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "===============================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points        --> | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 8.2781E+02  74.9  26.5   0.0  26.5  74.9  26.5   0.0  26.5 100.0  35.3   0.0  35.3 100.0  35.3   0.0  35.3",
      "",
      "20 WORST VORTEX INDUCED MEMBER CENTRE DAMAGES - ALL WIND  DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "==================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X",
      "       E       E N N E  1  2",
      "       1       2 E      %  %    DAMAGE           1           2           3           4           5           6           7           8",
      "",
      "     105     201 1 3 1 50 50 8.5373E+02         0.0        35.3       100.0        35.3         0.0        35.3       100.0        35.3",
      "",
      "VORTEX INDUCED DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "--------------------------------------------------------------------------------",
      "",
      "",
      "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "==================================================================================================================",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points       -->  | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 8.2809E+02  74.9  26.5   0.0  26.5  74.9  26.5   0.0  26.5 100.0  35.4   0.0  35.4 100.0  35.4   0.0  35.4",
      "     105     202 1 1 1 50 50 8.8540E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
      "",
      "20 WORST TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGES - ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
      "====================================================================================================================",
      "",
      "       N       N P P S  F  F",
      "       O       O L O I  I  I                                          <==RELATIVE DAMAGES AROUND THE WELD ====>",
      "       D       D A S D  X  X              | <--     Side 1: Chordside points       -->  | <--     Side 2: Braceside points        --> |",
      "       E       E N N E  1  2              POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS",
      "       1       2 E      %  %    DAMAGE     1     2     3     4     5     6     7     8     1     2     3     4     5     6     7     8",
      "",
      "     105     201 1 1 2 50 50 8.2809E+02  74.9  26.5   0.0  26.5  74.9  26.5   0.0  26.5 100.0  35.4   0.0  35.4 100.0  35.4   0.0  35.4",
      "     105     202 1 1 1 50 50 8.8540E-03 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0 100.0",
};

// The damage column of the table row of END under TITLE, read back from
// the print.
double PrintedDamage(const std::vector<std::string>& lis, std::string_view title, std::string_view end) {
  std::size_t i = 0;
  while (i < lis.size() && lis[i] != title) ++i;
  // The rows end at the next title.
  for (i += 2; i < lis.size() && (lis[i].empty() || lis[i][0] == ' '); ++i)
    if (lis[i].size() > 40 && lis[i].substr(8, 8) == end) return std::stod(lis[i].substr(29, 10));
  ADD_FAILURE() << "no row " << end << " under " << title;
  return 0.0;
}

TEST_F(WholeRunEndToEnd, PrintAndLivesOfTheRun) {
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::string m = Joined(Messages());
  EXPECT_NE(m.find("Wind buffeting fatigue analysis started."), std::string::npos) << m;
  EXPECT_NE(m.find("Vortex shedding wind fatigue analysis started."), std::string::npos) << m;
  EXPECT_EQ(m.find("Error"), std::string::npos) << m;
  const std::vector<std::string> lis = ModelTables::Records(15);
  ASSERT_EQ(lis.size(), kWholePrint.size());
  for (std::size_t i = 0; i < kWholePrint.size(); ++i) EXPECT_EQ(lis[i], kWholePrint[i]) << "line " << i + 1;

  // The totals worked again from the parts. The vortex damage over all
  // directions is the sum of the two direction tables, as printed.
  const std::string tail = " (PRINT OF DAMAGE > 1.000E-10)";
  const double v1 = PrintedDamage(lis, "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG." + tail,
                                  "     201"),
               v2 = PrintedDamage(lis, "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG." + tail,
                                  "     201"),
               vall = PrintedDamage(lis, "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail,
                                    "     201");
  EXPECT_NEAR(v1 + v2, vall, vall * 2e-4);
  // A combined entry is, hot spot by hot spot, its vortex damage plus its
  // buffeting damage (both absolute once combined); an entry the vortex
  // run did not evaluate keeps its buffeting damage alone.
  kavul::KavulVortex& v = kavul::kavulVortex;
  ASSERT_EQ(kavulState.NCEVAL, 2);
  for (int e = 1; e <= 2; ++e) {
    const float vmax = e == 1 ? v.VDMAX(1) : 0.0f;
    EXPECT_NEAR(v.CDMAX(e), vmax + kavulState.DAMA(e), v.CDMAX(e) * 1e-6f) << e;
    for (int h = 1; h <= 16; ++h) {
      const float vor = e == 1 ? v.VDAM(h, 1, 1, 1) : 0.0f;
      EXPECT_NEAR(v.CDAM(h, 1, 1, e) * v.CDMAX(e), vor + kavulState.DAMHSA(h, e), v.CDMAX(e) * 1e-6f) << e << " " << h;
    }
  }
  const std::string ctitle =
      "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail;
  const double ball = PrintedDamage(lis, "BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail, "     201");
  EXPECT_NEAR(PrintedDamage(lis, ctitle, "     201"), vall + ball, (vall + ball) * 2e-4);
  EXPECT_NEAR(PrintedDamage(lis, ctitle, "     202"),
              PrintedDamage(lis, "BUFFETING DAMAGE TABLE FOR ALL WIND DIRECTIONS" + tail, "     202"), 1e-7);

  // The lives file holds the combined damage of brace 201 alone (the one
  // with an assigned SCF rule): its brace side, then its chord side, each
  // the side's largest relative damage over the combined total.
  const float total = v.CDMAX(1);
  const std::array<LivesRecord, 2> r = LivesOfBrace201(1);
  EXPECT_FLOAT_EQ(r[0].value, 1.0f * (1.0f / total));
  EXPECT_FLOAT_EQ(r[1].value, v.CDAM(1, 1, 1, 1) * (1.0f / total));
  EXPECT_NEAR(v.CDAM(1, 1, 1, 1), 0.749f, 5e-4f);
}

}  // namespace
}  // namespace kavultest
