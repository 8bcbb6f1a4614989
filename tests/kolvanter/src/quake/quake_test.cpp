// The earthquake run: the correlation of two modes, the five combination
// methods, the rows of a computed result case, and the run from its
// settings to the stored result case, its run and EQR records.
#include <cmath>

#include "kolvanter/src/quake/quake.h"
#include "tests/kolvanter/src/quake/quake_fixture.h"

namespace quaketest {
namespace {

// ---- correlation and methods -------------------------------------------------------

TEST(QuakeCorrelation, WorkedByHand) {
  struct Case {
    float wi, wj, xii, xij, rho, tol;
  };
  // (1, 2): w = 3, s = 0.1: 2 * 0.05 * 0.9 / (4 + 0.09) = 0.0220.
  // (1, 1.1): 0.0441 / 0.0841 = 0.524376; with 0.02 and 0.05:
  // 2 sqrt(0.001) (4.41 * 0.07 + 0.21 * 0.03) / (0.04 + 0.0049 * 4.41) =
  // 0.32337 in either order.  Frequencies within 1e-8 correlate fully.
  for (const Case& c : {Case{1, 2, 0.05f, 0.05f, 0.0220049f, 1e-6f},
                        Case{1, 1.1f, 0.05f, 0.05f, 0.524376f, 1e-5f},
                        Case{1, 1.1f, 0.02f, 0.05f, 0.32337f, 1e-5f},
                        Case{1.1f, 1, 0.05f, 0.02f, 0.32337f, 1e-5f},
                        Case{3, 3, 0.01f, 0.2f, 1.0f, 0.0f}}) {
    float rho = -1;
    quake::CQCCOR(c.wi, c.wj, c.xii, c.xij, rho);
    EXPECT_NEAR(rho, c.rho, c.tol) << c.wi << " " << c.wj << " " << c.xii << " " << c.xij;
  }
}

// One response over modes given by their amplitudes per direction.
float Combined(std::string_view method, std::vector<std::array<float, 3>> amp,
               std::vector<float> r, std::vector<float> omega = {}, float xi = 0.05f) {
  quake::ModalCombination c(method, 1);
  for (std::size_t i = 0; i < amp.size(); ++i) {
    const std::array<float, 1> ri = {r[i]};
    if (!c.pairs()) {
      c.addMode(amp[i], ri);
      continue;
    }
    for (std::size_t j = 0; j < amp.size(); ++j) {
      std::array<float, 3> rho{};
      float rr = 1.0f;
      if (!omega.empty()) quake::CQCCOR(omega[i], omega[j], xi, xi, rr);
      for (std::size_t d = 0; d < 3; ++d) rho[d] = amp[i][d] != 0.0f ? rr : 0.0f;
      const std::array<float, 1> rj = {r[j]};
      c.addPair(rho, amp[i], amp[j], ri, rj);
    }
  }
  std::array<float, 1> out = {-1};
  c.result(out);
  return out[0];
}

TEST(QuakeMethods, OneModeAndDirections) {
  // One mode, one direction: abs(A r) whatever the method.
  for (std::string_view m : {"SRSS", "ABS ", "NRL ", "CQC ", "APIC"})
    EXPECT_FLOAT_EQ(Combined(m, {{-2.5f, 0, 0}}, {4}), 10.0f) << m;
  // Two directions with terms 3 and -4: SRSS 5, ABS and NRL 7, CQC and
  // APIC sqrt(9 + 16).
  const std::vector<std::array<float, 3>> two = {{3, 0, -4}};
  EXPECT_FLOAT_EQ(Combined("SRSS", two, {1}), 5.0f);
  EXPECT_FLOAT_EQ(Combined("ABS", two, {1}), 7.0f);
  EXPECT_FLOAT_EQ(Combined("NRL", two, {1}), 7.0f);
  EXPECT_FLOAT_EQ(Combined("CQC", two, {1}), 5.0f);
  EXPECT_FLOAT_EQ(Combined("APIC", two, {1}), 5.0f);
  // NRL with the terms 3, 4, 1: M = 4, Q = 9 + 1, 4 + sqrt(10).
  EXPECT_FLOAT_EQ(Combined("NRL", {{3, 4, 1}}, {1}), 4.0f + std::sqrt(10.0f));
  // A later term equal to the largest goes into the sum: 4, 4, 3 gives
  // 4 + sqrt(16 + 9) = 9.
  EXPECT_FLOAT_EQ(Combined("NRL", {{4, 4, 3}}, {1}), 9.0f);
  // Another method text stores 0.
  EXPECT_EQ(Combined("RMS ", two, {1}), 0.0f);
}

TEST(QuakeMethods, TwoCloseModes) {
  // Terms 3 and 4 of modes at 1.0 and 1.1 rad/s with 5 % damping:
  // CQC sqrt(9 + 16 + 2 * 0.524376 * 12) = 6.13066; SRSS 5; ABS 7.
  const std::vector<std::array<float, 3>> amp = {{1, 0, 0}, {1, 0, 0}};
  EXPECT_NEAR(Combined("CQC", amp, {3, 4}, {1.0f, 1.1f}), 6.13066f, 1e-4);
  EXPECT_NEAR(Combined("APIC", amp, {3, 4}, {1.0f, 1.1f}), 6.13066f, 1e-4);
  EXPECT_FLOAT_EQ(Combined("SRSS", amp, {3, 4}), 5.0f);
  EXPECT_FLOAT_EQ(Combined("ABS", amp, {3, -4}), 7.0f);
  // Modes at 1 and 2 rad/s correlate by 0.022: the cross pairs drop out.
  EXPECT_FLOAT_EQ(Combined("CQC", amp, {3, 4}, {1.0f, 2.0f}), 5.0f);
  // Equal frequencies correlate fully: abs(t1 + t2).
  EXPECT_FLOAT_EQ(Combined("CQC", amp, {3, -4}, {2.0f, 2.0f}), 1.0f);
}

TEST(QuakeMethods, ACoefficientOfExactlyOneTenthCounts) {
  quake::ModalCombination apic("APIC", 1), cqc("CQC", 1);
  const std::array<float, 3> rho = {0.1f, std::nextafter(0.1f, 0.0f), 1.0f};
  const std::array<float, 3> a = {10, 10, 0};
  const std::array<float, 1> r = {1};
  apic.addPair(rho, a, a, r, r);
  cqc.addPair(rho, a, a, r, r);
  std::array<float, 1> out{};
  apic.result(out);
  EXPECT_FLOAT_EQ(out[0], std::sqrt(0.1f * 100.0f));
  cqc.result(out);
  EXPECT_FLOAT_EQ(out[0], std::sqrt(0.1f * 100.0f));
}

// ---- rows of a computed result case ---------------------------------------------------

class QuakeRows : public QuakeTest {
 protected:
  // A computed result case (RES.CPX CPX) kept in directory 2: its IRS.
  static std::int32_t Computed(std::string_view name, std::int32_t cpx = 0) {
    const std::int32_t rec = BasicCase(name, cpx);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, -rec);
    dbx::PutInt(dbx::Resolve("RES.RIF"), rec, -2);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, 10);
    return -rec;
  }
  static std::vector<float> Ramp(std::size_t n, float from) {
    std::vector<float> v(n);
    for (std::size_t k = 0; k < n; ++k) v[k] = from + static_cast<float>(k);
    return v;
  }
};

TEST_F(QuakeRows, PositionsGoToOneRowPerElement) {
  const std::int32_t irs = Computed("    EQ01");
  const std::vector<std::int32_t> el = {7, 7, 7, 8, 8};
  const std::vector<float> xi = {-1, 0, 1, -1, 0.5f};
  const std::vector<float> v = Ramp(30, 1), cv = Ramp(60, 100);
  std::int32_t st = 77;
  quake::KVPBLC(5, el, xi, -2, irs, v, cv, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  const Row r7 = FrcRow(irs, 7), r8 = FrcRow(irs, 8);
  EXPECT_EQ(r7.pos, (std::vector<float>{-1, 0, 1}));
  EXPECT_EQ(r7.vec, Ramp(18, 1));
  EXPECT_EQ(r8.pos, (std::vector<float>{-1, 0.5f}));
  EXPECT_EQ(r8.vec, Ramp(12, 19));
  EXPECT_EQ(Rows("FRC"), 2);
  EXPECT_EQ(Lines(), std::vector<std::string>{});

  // The access layer reads the rows back for the member positions.
  std::array<float, 12> rf{};
  std::array<float, 24> cf{};
  access::KVGBLC(2, std::vector<std::int32_t>{7, 8}, std::vector<float>{0, 0.5f}, acctest::kIdentity,
                 -2, irs, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::vector<float>(rf.begin(), rf.end()),
            (std::vector<float>{7, 8, 9, 10, 11, 12, 25, 26, 27, 28, 29, 30}));

  // A complex case stores the twelve values of each position.
  const std::int32_t cirs = Computed("    EQ02", 1);
  quake::KVPBLC(2, el, xi, -2, cirs, v, cv, st);
  EXPECT_EQ(FrcRow(cirs, 7).vec, Ramp(24, 100));
}

TEST_F(QuakeRows, AnExistingElementRowIsMergedByCoordinate) {
  const std::int32_t irs = Computed("    EQ01");
  std::int32_t st = 0;
  quake::KVPBLC(2, std::vector<std::int32_t>{7, 7}, std::vector<float>{-1, 1}, -2, irs,
               Ramp(12, 1), {}, st);
  // The second store meets the row: the position at +1 takes its slot,
  // the one at 0 finds none and is left out.
  quake::KVPBLC(2, std::vector<std::int32_t>{7, 7}, std::vector<float>{1, 0}, -2, irs,
               Ramp(12, 50), {}, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Level("KVPBLC Results for element already exists."), 1);
  EXPECT_EQ(Level("KVPBLC Result point not matching."), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"KVPBLC Results for element already exists.",
                                               "Element      7 Loadcase " +
                                                   std::string(9 - std::to_string(irs).size(), ' ') +
                                                   std::to_string(irs) + ".",
                                               "KVPBLC Result point not matching.",
                                               "Element      7 Position  2 coordinate         0."}));
  const Row r = FrcRow(irs, 7);
  EXPECT_EQ(r.pos, (std::vector<float>{-1, 1}));
  EXPECT_EQ(r.vec, (std::vector<float>{1, 2, 3, 4, 5, 6, 50, 51, 52, 53, 54, 55}));
  EXPECT_EQ(Rows("FRC"), 1);
}

TEST_F(QuakeRows, RefusalsAndLimits) {
  const std::int32_t irs = Computed("    EQ01");
  // A case of a results interface file is not stored into.
  for (std::int32_t rif : {0, 3}) {
    std::int32_t st = 77;
    quake::KVPBLC(1, std::vector<std::int32_t>{7}, std::vector<float>{0}, rif, irs, Ramp(6, 1), {},
                 st);
    EXPECT_EQ(st, 77);
    quake::KVPBND(4, 1, rif, irs, Ramp(6, 1), {}, st);
    EXPECT_EQ(st, 77);
    EXPECT_EQ(Level("Storage of Results in Results Interface File,"), 3);
    const std::string file = "Results File" + std::string(rif == 0 ? "    0" : "    3");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Storage of Results in Results Interface File,",
                                                 "is not implemented in Kolvanter.", file,
                                                 "Storage of Results in Results Interface File,",
                                                 "is not implemented in Kolvanter.", file}));
  }
  EXPECT_EQ(Rows("FRC"), 0);
  EXPECT_EQ(Rows("DIS"), 0);
  // More positions in one element than a row holds: refused.
  const std::vector<std::int32_t> el(301, 9);
  const std::vector<float> xi = Ramp(301, -1);
  std::int32_t st = 0;
  quake::KVPBLC(301, el, xi, -2, irs, std::vector<float>(6 * 301, 1.0f), {}, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Level("KVPBLC Too many result positions in element."), 3);
  EXPECT_EQ(FrcRow(irs, 9).rec, -1);
  Lines();
  // A motion type outside 1 to 3.
  quake::KVPBND(4, 4, -2, irs, Ramp(6, 1), {}, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Level("KVPBND: Error in input argument MTYP:    4"), 3);
}

TEST_F(QuakeRows, ANodeStoredTwiceKeepsTheSecondVector) {
  const std::int32_t irs = Computed("    EQ01");
  std::int32_t st = 9;
  quake::KVPBND(12, 2, -2, irs, Ramp(6, 1), {}, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  quake::KVPBND(12, 2, -2, irs, Ramp(6, 40), {}, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Level("KVPBND: Results for Node already exists."), 1);
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_EQ(Rows("VEL"), 1);
  EXPECT_EQ(Rows("DIS"), 0);
  // The access layer reads the velocities back.
  std::array<float, 6> r{};
  std::array<float, 12> c{};
  access::NODRES(12, 2, -2, irs, r, c, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::vector<float>(r.begin(), r.end()), Ramp(6, 40));
  // A complex case stores its twelve values.
  const std::int32_t cirs = Computed("    EQ02", 1);
  quake::KVPBND(12, 3, -2, cirs, Ramp(6, 1), Ramp(12, 70), st);
  access::NODRES(12, 3, -2, cirs, r, c, st);
  EXPECT_EQ(std::vector<float>(c.begin(), c.end()), Ramp(12, 70));
}

}  // namespace
}  // namespace quaketest
