// The SN damage of one hot spot over the wind states of a direction, with
// its SN curve read from table SNC of a small model database made in the
// test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efsnc.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/kavul/kavul_fixture.h"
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

class Fat2Test : public acctest::AccessTest, public ModelTables {
 protected:
  void SetUp() override {
    acctest::AccessTest::SetUp();
    kavul::KavulResetForTest();
    kavul::KavulScfResetForTest();
    for (int u : {15, 16}) fio::OpenMemory(u, fio::Form::Formatted);
    out = kavul::KwOutputUnit();
    fio::OpenMemory(out, fio::Form::Formatted);
  }
  void TearDown() override {
    kavul::KavulScfResetForTest();
    kavul::KavulResetForTest();
    fio::Close(15);
    fio::Close(16);
    acctest::AccessTest::TearDown();
  }

  // A curve NAME of TYPE with parameters PAR (1 ... 10 at 0 ... 9) and
  // thickness data THI in table SNC of the common directory.
  void Curve(std::string_view name, std::string_view type, std::array<float, 10> par, std::array<float, 3> thi) {
    Dir(1);
    sealb::SncHandles h;
    ASSERT_TRUE(sealb::SncResolve(h));
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(h.tab, rec, st);
    ASSERT_EQ(st, 0);
    strlib::FText<16> n(name);
    strlib::FText<72> t(type), text("A curve of the test");
    std::int32_t n16 = 16, n72 = 72, n72b = 72, np = 10, nt = 3;
    ds::DSCV01(ds::JPUT, h.tab, rec, h.nam, n.span(), n16);
    ds::DSCV01(ds::JPUT, h.tab, rec, h.txt, text.span(), n72);
    ds::DSCV01(ds::JPUT, h.tab, rec, h.typ, t.span(), n72b);
    ds::DSRA01(ds::JPUT, h.tab, rec, h.par, par, 10, np);
    ds::DSRA01(ds::JPUT, h.tab, rec, h.thi, thi, 3, nt);
    Dir(2);
    Lines();
  }

  // One wind state (10 m/s, probability 0.1) of the along-wind component:
  // background variance 3 at the reference peak 0.05 Hz, one mode at 0.5 Hz
  // of variance 1.
  void OneState(std::string_view curve) {
    KavulState& s = kavulState;
    s.NWSPD = 1;
    s.NMODE = 1;
    s.WSPEED[1] = 10.0f;
    s.WPRCUR[1] = 0.1f;
    s.DRGCOR[1] = 1.0f;
    s.IGSPK = s.IGC2 = 1;
    s.IGCF = s.IGCL = s.IGCS = 1;
    s.ICOHC = {0, 1, 1, 1};
    s.SCFSQ = 1.0f;
    s.UNITF = 1.0f;
    s.PRTMOD.assign("PRINT");
    s.SUMMOD = kavul::SumMode::NotSummed;
    s.IHSPOS = 3;
    s.IWSIDE = 1;
    s.DSUM.allocate({6, 1, 1, 1});
    s.DSTA.allocate({7, 1, 3, 1});
    const std::array<float, 7> a{0.01f, 0.2f, 0.05f, 3.0f, 0.0f, 0.0f, 0.0f};
    for (int r = 1; r <= 7; ++r) s.DSTA(r, 1, 1) = a[static_cast<std::size_t>(r - 1)];
    s.DMOD.allocate({1, 1, 3, 1});
    s.DMOD(1, 1, 1) = 1.0f;
    s.MODCOH.allocate({1, 1, 3, 1});
    s.MODCOH(1, 1, 1, 1) = 1.0f;
    freq.allocate({1, 1, 1, 1});
    freq(1) = 0.5f;
    s.EIGFRQ = freq.view();
    kavulScf.SNCNAM.assign(curve);
    kavulScf.EBDATA = {0.0f, 0.02f, 0.6f, 2.1e11f};
    kavulFat.EBRACE = {0, 105, 210, 21, 1};
  }

  kavul::KArray<float> freq;
  int out = 6;
};

// m1 = 3 down to S1 = 2 sqrt 2 at 10^10.645365 cycles (log10 a1 = 12), cut off below.
constexpr std::array<float, 10> kCutOff{3, 2.828427f, 10.645365f, 0, 0, 0, 0, 0, 0, 0};

TEST_F(Fat2Test, DamageOfOneStatePrintedWhole) {
  Curve("OWN-CURVE", "OWN", kCutOff, {0, 0, 0});
  OneState("OWN-CURVE");
  int st = 9;
  const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Lines().empty());
  // Per cycle 2.55419e-11 at variance 3/3 = 1 and at 1: the background
  // takes 315576000 x 0.1 x 0.05 cycles, the mode 31557600 x 0.1 x 0.5.
  EXPECT_NEAR(life.value_or(kavul::DirectionLife{}).total / 8.06040e-5f, 1.0f, 2e-5f);
  EXPECT_NEAR(kavulFat.DMGALG(1) / 4.03020e-5f, 1.0f, 2e-5f);
  EXPECT_FLOAT_EQ(kavulFat.SNPAR[4], 12.0f);
  const std::vector<std::string> want{
      "",
      "",
      "                  FATIGUE DATA TABLE",
      "                  ======= ==== =====",
      "          MODE    FREQUENCY    ANNUAL DAMAGE",
      "          ----------------------------------",
      "            0      0.0500     4.0302E-05",
      "            1      0.5000     4.0302E-05",
      "",
      " TOTAL LIFE CONSUMED FOR ONE YEAR FOR WIND STATE  1 =  8.06041135E-05",
      " WIND STATE     WIND SPEED     WIND PROB.      PROPORTION OF LIFE",
      "                                               CONSUMED IN A YEAR",
      "---------------------------------------------------------------",
      "    1            10.00          0.1000            8.0604E-05",
      "",
      " PROPORTION OF LIFE CONSUMED IN ONE YEAR =  8.0604E-05",
      "",
      "                          EXPECTED LIFE =INFINITE     YEARS"};
  EXPECT_EQ(ModelTables::Records(15), want);
  EXPECT_EQ(ModelTables::Records(out), want);
  // The stored spectrum values of position 3, chord side.
  EXPECT_FLOAT_EQ(kavulFat.STRES7(1, 3, 1, 1), 0.05f);
  EXPECT_FLOAT_EQ(kavulFat.STRES7(5, 3, 1, 1), 3.0f);
  EXPECT_FLOAT_EQ(kavulFat.STRESM(3, 1, 1, 1), 1.0f);
}

TEST_F(Fat2Test, BuiltInCurvesTakeTheModulusOwnCurvesAreKept) {
  // The stresses and the member's modulus are in the model's unit of
  // stress.  A built-in curve (N/m^2 for 2.1e11) is shifted by E / 2.1e11:
  // halved for E = 1.05e11, brought to N/mm^2 by E = 2.1e5 in a millimetre
  // model.  A curve of the model's own is in the model's unit and kept, the
  // unit length factor playing no part.
  Curve("LIB-CURVE", "LIBRARY-TEST", kCutOff, {0, 0, 0});
  Curve("OWN-CURVE", "OWN", kCutOff, {0, 0, 0});
  struct Case {
    const char* curve;
    float e, unitf, s1;
  };
  const Case cases[] = {
      {"LIB-CURVE", 1.05e11f, 1.0f, 1.4142135f},
      {"OWN-CURVE", 1.05e11f, 1.0f, 2.828427f},
      {"LIB-CURVE", 2.1e5f, 0.001f, 2.828427e-6f},
      {"OWN-CURVE", 2.1e5f, 0.001f, 2.828427f},
      {"OWN-CURVE", 2.1e11f, 0.5f, 2.828427f},
  };
  for (const Case& c : cases) {
    OneState(c.curve);
    kavulState.PRTMOD.assign("NO_PRINT");
    kavulState.UNITF = c.unitf;
    kavulScf.EBDATA[3] = c.e;
    int st = 9;
    kavul::KWDWST(st);
    EXPECT_EQ(st, 0) << c.curve << " " << c.e;
    EXPECT_NEAR(kavulFat.SNPAR[2] / c.s1, 1.0f, 1e-6f) << c.curve << " " << c.e;
    // The intercept follows S1: log10 a1 = 3 log10 S1 + log10 N1.
    EXPECT_NEAR(kavulFat.SNPAR[4], 3.0f * std::log10(c.s1) + 10.645365f, 1e-5f) << c.curve << " " << c.e;
  }
}

TEST_F(Fat2Test, AnOwnCurveGivesTheSameDamageInKilonewtons) {
  // The same member and curve in newtons and metres (stresses of some 1e6
  // N/m^2, E = 2.1e11) and in kilonewtons and metres (stresses, curve and
  // E a thousandth): the damage is the same.
  auto run = [&](float unit) {
    std::array<float, 10> par = kCutOff;
    par[1] *= 1.0e6f * unit;
    Curve(unit == 1.0f ? "OWN-N" : "OWN-KN", "OWN", par, {0, 0, 0});
    OneState(unit == 1.0f ? "OWN-N" : "OWN-KN");
    kavulState.PRTMOD.assign("NO_PRINT");
    kavulState.SCFSQ = 1.0e12f * unit * unit;
    kavulState.DMOD(1, 1, 1) = 1.0e12f * unit * unit;
    kavulScf.EBDATA[3] = 2.1e11f * unit;
    int st = 9;
    const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
    EXPECT_EQ(st, 0) << unit;
    return life.value_or(kavul::DirectionLife{}).total;
  };
  const float newtons = run(1.0f);
  EXPECT_NEAR(newtons / 8.06040e-5f, 1.0f, 1e-4f);
  EXPECT_NEAR(run(0.001f) / newtons, 1.0f, 1e-4f);
}

TEST_F(Fat2Test, SummedBookkeepingPerPositionAndSide) {
  Curve("OWN-CURVE", "OWN", kCutOff, {0, 0, 0});
  OneState("OWN-CURVE");
  kavulState.PRTMOD.assign("NO_PRINT");
  kavulState.SUMMOD = kavul::SumMode::Summed;
  kavulState.JTYPE.assign("BC");
  kavulState.DSPD.allocate({1, 8, 2, 1});
  kavulState.DSPDM.allocate({2, 1, 8, 2});
  int st = 9;
  kavul::KWDWST(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(ModelTables::Records(15).empty());  // no summary when summed
  for (int side : {1, 2}) {  // a bent can books side 1 on side 2 as well
    EXPECT_NEAR(kavulState.DSPDM(1, 1, 3, side) / 4.03020e-5f, 1.0f, 2e-5f);
    EXPECT_NEAR(kavulState.DSPDM(2, 1, 3, side) / 4.03020e-5f, 1.0f, 2e-5f);
    EXPECT_NEAR(kavulState.DSPD(1, 3, side) / 8.06040e-5f, 1.0f, 2e-5f);
  }
  EXPECT_FLOAT_EQ(kavulFat.FRQWS(1), 0.05f);
  EXPECT_FLOAT_EQ(kavulFat.FRQT(2), 0.5f);
  // The stored spectrum values and modal variance of position 3 on both sides.
  for (int h : {3, 11}) {
    EXPECT_FLOAT_EQ(kavulFat.STRES7(5, h, 1, 1), 3.0f) << h;
    EXPECT_FLOAT_EQ(kavulFat.STRESM(h, 1, 1, 1), 1.0f) << h;
  }
}

TEST_F(Fat2Test, AModeOutsideItsOwnGroupStillBooksTheState) {
  // Mode 1 belongs to the group ending at mode 2: group 1 has no mode.
  Curve("OWN-CURVE", "OWN", kCutOff, {0, 0, 0});
  OneState("OWN-CURVE");
  KavulState& s = kavulState;
  s.NMODE = 2;
  freq.allocate({2, 1, 1, 1});
  freq(1) = 0.5f;
  freq(2) = 0.5f;
  s.EIGFRQ = freq.view();
  s.DMOD.allocate({2, 1, 3, 1});
  s.DMOD(1, 1, 1) = s.DMOD(2, 1, 1) = 0.5f;
  s.MODCOH.allocate({2, 1, 3, 2});
  s.MODCOH(1, 1, 1, 1) = s.MODCOH(2, 1, 1, 2) = 1.0f;
  kavulFat.MODLST.allocate({2, 1, 1, 1});
  kavulFat.MODLST(1) = kavulFat.MODLST(2) = 2;
  s.PRTMOD.assign("NO_PRINT");
  int st = 9;
  const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
  EXPECT_EQ(st, 0);
  // Group 2: variance 0.5 + 0.5 at the mean frequency 0.5, as one mode of 1.
  EXPECT_NEAR(life.value_or(kavul::DirectionLife{}).total / 8.06040e-5f, 1.0f, 2e-5f);
}

TEST_F(Fat2Test, ACurveThatCannotBeUsed) {
  struct Case {
    const char* name;
    std::array<float, 10> par;
    int status;
    std::string text;
  } cases[] = {
      {"NO-SUCH-CURVE", kCutOff, -1, "SN-curve named NO-SUCH-CURVE does not exist. Cannot get SN-curve data"},
      {"FLAT", {0, 2.8f, 10, 0, 0, 0, 0, 0, 0, 0}, 1,
       "Slope of first segment is negative or null for SN curve FLAT joint   105"},
      {"NO-STRESS", {3, 0, 10, 0, 0, 0, 0, 0, 0, 0}, 1,
       "Stress at end of first segment is negative or null for SN curve NO-STRESS"},
  };
  Curve("FLAT", "OWN", cases[1].par, {0, 0, 0});
  Curve("NO-STRESS", "OWN", cases[2].par, {0, 0, 0});
  for (const Case& c : cases) {
    OneState(c.name);
    std::int32_t before = 0;
    kolvanter::session::GETDIR(before);
    int st = 0;
    kavul::KWDWST(st);
    EXPECT_EQ(st, c.status) << c.name;
    std::int32_t after = 0;
    kolvanter::session::GETDIR(after);
    EXPECT_EQ(after, before) << c.name;
    const std::vector<std::string> lines = Lines();
    std::string all;
    for (const std::string& l : lines) all += l + "|";
    EXPECT_NE(all.find(c.text), std::string::npos) << all;
    EXPECT_NE(all.find("Error return from FAT2"), std::string::npos) << all;
  }
}

TEST_F(Fat2Test, ThicknessCorrectionOfTheMember) {
  // Reference 0.01, limit 0.01, exponent 0.25, member wall 0.02: factor
  // tf = 2^0.25, so the cut-off moves to S1 / tf (y1 = 1 / tf^2) and K1
  // grows by tf^3.
  Curve("THICK", "OWN", kCutOff, {0.01f, 0.01f, 0.25f});
  OneState("THICK");
  kavulState.PRTMOD.assign("NO_PRINT");
  kavulState.NMODE = 0;
  int st = 9;
  const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
  EXPECT_EQ(st, 0);
  // Gamma(2.5, 2^-0.5) (2 sqrt 2)^3 2^0.75 1e-12 per cycle, 1577880 cycles.
  EXPECT_NEAR(life.value_or(kavul::DirectionLife{}).total / 7.36551e-5f, 1.0f, 2e-5f);
}

TEST_F(Fat2Test, ThicknessDataOfBuiltInCurvesComeToModelUnits) {
  // The built-in curves NO-D-S and RYX2010_D-AIR (two library groups, only
  // the first named by EFSNLB) hold reference and limit thickness 0.025 m,
  // exponent 0.2.  A model in millimetres (UNITF = 0.001, wall 50 mm) must
  // see 25 mm and get the damage of the same member in a model in metres
  // (wall 0.05 m); a curve of the model's own keeps its data in model units.
  Curve("OWN-THICK", "OWN", kCutOff, {25.0f, 25.0f, 0.2f});
  auto run = [&](const char* curve, float unitf, float wall) {
    OneState(curve);
    kavulState.PRTMOD.assign("NO_PRINT");
    kavulState.NMODE = 0;
    kavulState.SCFSQ = 1.0e15f;  // stress ranges of some 1e7 N/m^2
    kavulState.UNITF = unitf;
    kavulScf.EBDATA[1] = wall;
    int st = 9;
    const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
    EXPECT_EQ(st, 0) << curve;
    return life.value_or(kavul::DirectionLife{}).total;
  };
  for (const char* c : {"NO-D-S", "RYX2010_D-AIR"}) {
    const float metres = run(c, 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(kavulFat.SNTHK[1], 0.025f) << c;
    EXPECT_GT(metres, 1e-10f) << c;
    const float millimetres = run(c, 0.001f, 50.0f);
    EXPECT_NEAR(kavulFat.SNTHK[1], 25.0f, 1e-3f) << c;
    EXPECT_NEAR(kavulFat.SNTHK[2], 25.0f, 1e-3f) << c;
    EXPECT_NEAR(millimetres / metres, 1.0f, 1e-4f) << c;
  }
  run("OWN-THICK", 0.001f, 50.0f);
  EXPECT_FLOAT_EQ(kavulFat.SNTHK[1], 25.0f);
  EXPECT_FLOAT_EQ(kavulFat.SNTHK[2], 25.0f);
}

// The curves a run keeps: each member, unit and curve gets what a read of
// its own gives, whichever was read before it; a read that reports does so
// at every state; a curve changed in the database is read again once the
// kept curves are dropped.
TEST_F(Fat2Test, KeptCurvesAreThoseOfTheirOwnMemberAndCurve) {
  Curve("THICK", "OWN", kCutOff, {0.01f, 0.01f, 0.25f});
  Curve("THICK-B", "OWN", kCutOff, {0.01f, 0.01f, 0.3f});
  struct Case {
    const char* curve;
    float wall, e, unitf, scfsq;
  };
  // Each differs from the one before in one thing the read depends on.
  const Case cases[] = {
      {"THICK", 0.02f, 2.1e11f, 1.0f, 1.0f},     {"THICK", 0.04f, 2.1e11f, 1.0f, 1.0f},
      {"THICK-B", 0.04f, 2.1e11f, 1.0f, 1.0f},   {"NO-D-S", 0.05f, 2.1e11f, 1.0f, 1.0e15f},
      {"NO-D-S", 0.05f, 1.05e11f, 1.0f, 1.0e15f}, {"NO-D-S", 0.05f, 1.05e11f, 0.5f, 1.0e15f},
  };
  struct Read {
    float total = 0.0f;
    std::array<float, 11> par{};
    std::array<float, 4> thi{};
  };
  auto run = [&](const Case& c) {
    OneState(c.curve);
    kavulState.PRTMOD.assign("NO_PRINT");
    kavulState.NMODE = 0;
    kavulState.SCFSQ = c.scfsq;
    kavulState.UNITF = c.unitf;
    kavulScf.EBDATA[1] = c.wall;
    kavulScf.EBDATA[3] = c.e;
    int st = 9;
    const std::optional<kavul::DirectionLife> life = kavul::KWDWST(st);
    EXPECT_EQ(st, 0) << c.curve;
    return Read{life.value_or(kavul::DirectionLife{}).total, kavulFat.SNPAR, kavulFat.SNTHK};
  };
  std::vector<Read> fresh;
  for (const Case& c : cases) fresh.push_back(run(c));
  for (std::size_t k = 1; k < fresh.size(); ++k) EXPECT_NE(fresh[k].total, fresh[k - 1].total) << k;

  kavul::KwKeepSnCurves(true);
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      const Read r = run(cases[k]);
      EXPECT_EQ(r.total, fresh[k].total) << "case " << k << " pass " << pass;
      EXPECT_EQ(r.par, fresh[k].par) << "case " << k << " pass " << pass;
      EXPECT_EQ(r.thi, fresh[k].thi) << "case " << k << " pass " << pass;
    }
  Lines();

  // No wall: the missing thickness is told at every state.
  for (int k = 0; k < 2; ++k) run({"THICK", 0.0f, 2.1e11f, 1.0f, 1.0f});
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("SN curve with thickness correction, but no nominal thickness") !=
                                   std::string::npos;
                          }),
            2);

  // THICK's slope becomes 4: kept, the run before still sees 3; dropped,
  // the next reads 4.
  std::array<float, 10> steeper = kCutOff;
  steeper[0] = 4.0f;
  Dir(1);
  sealb::SncHandles h;
  ASSERT_TRUE(sealb::SncResolve(h));
  const std::int32_t rec = sealb::SncFind(h, "THICK");
  std::int32_t np = 10;
  ds::DSRA01(ds::JPUT, h.tab, rec, h.par, steeper, 10, np);
  Dir(2);
  EXPECT_FLOAT_EQ(run(cases[0]).par[1], 3.0f);
  kavul::KwKeepSnCurves(true);
  EXPECT_FLOAT_EQ(run(cases[0]).par[1], 4.0f);
  kavul::KwKeepSnCurves(false);
}

}  // namespace
}  // namespace kavultest
