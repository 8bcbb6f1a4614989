// The earthquake functions of table FUN evaluated at mode frequencies.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

class QuakeFunctions : public EnvfatTest {
 protected:
  bool WithLibrary() const override { return false; }

  // A FUN record NAME of TYPE with FUN.PAR(1) = P and the points F, A.
  static std::int32_t Function(std::string_view name, std::string_view type, float p,
                               std::vector<float> f = {}, std::vector<float> a = {}) {
    std::int32_t tab = 0, nam = 0, typ = 0, par = 0, frq = 0, amp = 0, kind = 0, e = 0;
    DSFLID("FUN.NAM", tab, nam, kind, e);
    DSFLID("FUN.TYP", tab, typ, kind, e);
    DSFLID("FUN.PAR", tab, par, kind, e);
    DSFLID("FUN.FRQ", tab, frq, kind, e);
    DSFLID("FUN.AMP", tab, amp, kind, e);
    const std::int32_t sizes[] = {1}, ids[] = {par};
    std::int32_t rec = -1, st = 0;
    DERECV(tab, 1, sizes, ids, rec, st);
    EXPECT_EQ(st, 0);
    std::string n = strlib::Padded(name, 8), t = strlib::Padded(type, 16);
    std::int32_t nc = 8;
    DSCV01(JPUT, tab, rec, nam, n, nc);
    nc = 16;
    DSCV01(JPUT, tab, rec, typ, t, nc);
    std::array<float, 1> pv = {p};
    std::int32_t one = 1;
    DSRA01(JPUT, tab, rec, par, pv, 1, one);
    if (!f.empty()) {
      std::int32_t nf = static_cast<std::int32_t>(f.size()), na = static_cast<std::int32_t>(a.size());
      DEDYAR(JPUT, tab, rec, frq, 1, nf, f);
      DEDYAR(JPUT, tab, rec, amp, 1, na, a);
    }
    return rec;
  }

  struct Evaluated {
    std::string kind;
    std::vector<float> values;
  };
  static Evaluated At(std::int32_t rec, std::vector<float> omega, std::string_view kindIn = "?") {
    Evaluated r{strlib::Padded(kindIn, 12), std::vector<float>(omega.size(), -7.0f)};
    sealb::EFGEQF(rec, static_cast<std::int32_t>(omega.size()), omega, r.kind, r.values);
    return r;
  }
};

TEST_F(QuakeFunctions, SpectrumIsLogLogAndZeroOutsideItsRange) {
  const std::int32_t spc = Function("EQACC", "EQU-SPC-ACC", 2, {1, 10}, {1, 100});
  // 10^(0 + 2 * log10(3.1623)) = 10; at f(1) the first interval gives
  // a(1); at f(n) a(n); just above and below the range 0.
  const Evaluated e = At(spc, {std::sqrt(10.0f), 1.0f, 10.0f, 10.001f, 0.999f, 2.0f});
  EXPECT_EQ(e.kind, "ACCELERATION");
  EXPECT_NEAR(e.values[0], 10.0f, 1e-4);
  EXPECT_FLOAT_EQ(e.values[1], 1.0f);
  EXPECT_FLOAT_EQ(e.values[2], 100.0f);
  EXPECT_EQ(e.values[3], 0.0f);
  EXPECT_EQ(e.values[4], 0.0f);
  EXPECT_NEAR(e.values[5], 4.0f, 1e-4);  // 10^(2 log10 2)
}

TEST_F(QuakeFunctions, DampingFunctionsAndTheKindWords) {
  // A frequency-dependent damping with the same points is linear:
  // 1 + 99 * 4.5 / 9 = 50.5.
  const std::int32_t frq = Function("EQFRQ", "EQU-DMP-FRQ", 2, {1, 10}, {1, 100});
  const Evaluated lin = At(frq, {5.5f, 10.0f, 11.0f});
  EXPECT_EQ(lin.kind, "FREQ_DEP    ");
  EXPECT_FLOAT_EQ(lin.values[0], 50.5f);
  EXPECT_FLOAT_EQ(lin.values[1], 100.0f);
  EXPECT_EQ(lin.values[2], 0.0f);
  // A constant damping gives PAR(1) everywhere, 0 and far outside included.
  const std::int32_t con = Function("EQCON", "EQU-DMP-CON", 0.05f);
  const Evaluated c = At(con, {0.0f, 3.0f, 1e6f});
  EXPECT_EQ(c.kind, "CONSTANT    ");
  EXPECT_EQ(c.values, (std::vector<float>{0.05f, 0.05f, 0.05f}));
  // The spectra's kind words; another type leaves the kind as passed and
  // is interpolated linearly.
  struct Case {
    std::string_view type, kind, name;
  };
  for (const Case& k : {Case{"EQU-SPC-DIS", "DISPLACEMENT", "EQDIS"},
                        Case{"EQU-SPC-VEL", "VELOCITY", "EQVEL"}, Case{"WAV-SPC", "?", "WAVE"}}) {
    const std::int32_t rec = Function(k.name, k.type, 2, {1, 10}, {1, 100});
    const Evaluated e = At(rec, {5.5f});
    EXPECT_EQ(e.kind, strlib::Padded(k.kind, 12)) << k.type;
    EXPECT_FLOAT_EQ(e.values[0], k.kind == "?" ? 50.5f : std::pow(10.0f, 2 * std::log10(5.5f)))
        << k.type;
  }
}

TEST_F(QuakeFunctions, PointsCountedByTheParameterAndEmptyIntervals) {
  // Three points stored, PAR(1) = 2.4 uses two of them: 10 lies at f(n).
  const std::int32_t two = Function("EQTWO", "EQU-SPC-DIS", 2.4f, {1, 10, 100}, {1, 100, 5});
  EXPECT_EQ(At(two, {10.0f, 50.0f}).values, (std::vector<float>{100.0f, 0.0f}));
  // 2.5 rounds away from zero: three points.
  const std::int32_t three = Function("EQTHR", "EQU-SPC-DIS", 2.5f, {1, 10, 100}, {1, 100, 1000});
  EXPECT_NEAR(At(three, {std::sqrt(1000.0f)}).values[0], std::sqrt(1e5f), 0.5f);
  // Two equal neighbouring frequencies make an empty interval, skipped:
  // at 2 the second interval (2, 4) serves.
  const std::int32_t step = Function("EQSTP", "EQU-DMP-FRQ", 3, {1, 2, 2, 4}, {0, 1, 3, 5});
  // PAR(1) 3 keeps the first three points: 2 is then f(n), a(n) = 3.
  EXPECT_EQ(At(step, {2.0f, 1.5f}).values, (std::vector<float>{3.0f, 0.5f}));
  const std::int32_t four = Function("EQST4", "EQU-DMP-FRQ", 4, {1, 2, 2, 4}, {0, 1, 3, 5});
  EXPECT_EQ(At(four, {2.0f, 3.0f}).values, (std::vector<float>{3.0f, 4.0f}));
}

TEST_F(QuakeFunctions, ANonPositiveOrdinateGivesNoNaN) {
  // A spectrum that reaches 0 has no logarithm there: that interval is
  // interpolated linearly, the others still log-log.
  const std::int32_t rec = Function("EQZER", "EQU-SPC-ACC", 3, {1, 10, 100}, {0, 10, 1000});
  const Evaluated e = At(rec, {5.5f, std::sqrt(1000.0f)});
  EXPECT_FLOAT_EQ(e.values[0], 5.0f);
  EXPECT_NEAR(e.values[1], 100.0f, 1e-3);
  EXPECT_FALSE(std::isnan(e.values[0]));
}

}  // namespace
}  // namespace eftest
