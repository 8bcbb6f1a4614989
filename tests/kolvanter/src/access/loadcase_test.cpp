// Load-case data, load combinations and the forces and node results of a
// result case, on load cases whose results are stored in the database.
#include <cmath>

#include "ds/src/dstabdef.h"
#include "kolvanter/src/access/kvcset.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {


class LoadCases : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    kolvanter::access::ResultsCacheReset();
    Dir(1);
    lst = -1;
    std::int32_t st = 0;
    ds::DERECN(dbx::Resolve("LST").tab, lst, st);
    dbx::PutText(dbx::Resolve("LST.NAM"), lst, "LS1", 16);
    Dir(2);
  }
  // A basic load case NAME in directory 1 with type CAL and complex flag
  // CPX, whose results are stored in directory 2 under number IRS.
  std::int32_t Case(std::string_view name, std::int32_t irs, std::int32_t cal, std::int32_t cpx) {
    const std::int32_t rec = BasicCase(std::string(8 - name.size(), ' ') + std::string(name), cpx);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.IRS"), rec, irs);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, cal);
    dbx::PutInt(dbx::Resolve("RES.RIF"), rec, -2);
    return rec;
  }
  // Stored forces of element EL for case IRS at positions XS.
  static void Forces(std::int32_t irs, std::int32_t el, std::vector<float> xs, std::vector<float> v) {
    const dbx::Fld key = dbx::Resolve("FRC.KEY"), pos = dbx::Resolve("FRC.POS"),
                   vec = dbx::Resolve("FRC.VEC");
    const std::int32_t sizes[] = {static_cast<std::int32_t>(xs.size()),
                                  static_cast<std::int32_t>(v.size())};
    const std::int32_t fields[] = {pos.fld, vec.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(key.tab, 2, sizes, fields, rec, st);
    std::array<std::int32_t, 2> k = {irs, el};
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, key.tab, rec, key.fld, k, 2, n);
    n = sizes[0];
    ds::DSRA01(ds::JPUT, pos.tab, rec, pos.fld, xs, n, n);
    n = sizes[1];
    ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, v, n, n);
  }
  std::int32_t lst = -1;
};

TEST_F(LoadCases, LimitStateSetsItsFactor) {
  const std::int32_t rec = Case("LC1", 1, 0, 0);
  std::string lim = "STORM ", name(8, ' ');
  float f = 0;
  std::int32_t cpx = 0;
  kolvanter::access::RESDAT("PUT", rec, lim, f, cpx, name);
  EXPECT_EQ(f, 1.3333334f);
  lim = "OTHER ";
  f = 2.5f;
  kolvanter::access::RESDAT("PUT", rec, lim, f, cpx, name);
  std::string back(6, ' ');
  float g = 0;
  kolvanter::access::RESDAT("GET", rec, back, g, cpx, name);
  EXPECT_EQ(back, "OTHER ");
  EXPECT_EQ(g, 2.5f);
  EXPECT_EQ(name, "     LC1");
  EXPECT_EQ(Current(), 2);
}

TEST_F(LoadCases, RecordManager) {
  Dir(1);
  std::string text = strlib::Padded("storm case", 72), lim = "STORM ";
  std::int32_t cpx = 0, n = 3, st = 9;
  float f = 1.0f;
  kolvanter::access::KVMANR("CREATE", "    COMB", text, cpx, lim, f, n, st);
  EXPECT_EQ(st, 0);
  const std::int32_t rec = dbx::FindByName(dbx::Resolve("RES.NAM"), "    COMB");
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.IRS"), rec), -1);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.RIF"), rec), 0);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CAL"), rec), -1);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.TAG"), rec), 1);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CNB"), rec), 3);
  Lines();
  kolvanter::access::KVMANR("CREATE", "    COMB", text, cpx, lim, f, n, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Load/Resultcase already exist, cannot create."}));
  std::string user = "USER";
  kolvanter::access::KVMANR("CHANGE", "    COMB", text, cpx, user, f, n, st);
  EXPECT_EQ(dbx::GetText(dbx::Resolve("RES.LIM"), rec, 6), "USER  ");
  std::string t40(40, '?'), l6(6, '?');
  kolvanter::access::KVMANR("READ", "    COMB", t40, cpx, l6, f, n, st);
  EXPECT_EQ(strlib::Trimmed(t40), "storm case");
  std::int32_t before = n;
  kolvanter::access::KVMANR("READ", "   NONE", t40, cpx, l6, f, n, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(n, before);
}

TEST_F(LoadCases, QuasiStaticCombinationOfRealAndComplex) {
  const std::int32_t a = Case("LC1", 1, 0, 0), b = Case("WAVE", 2, 0, 1);
  const std::int32_t recs[] = {a, b};
  const float facs[] = {1.0f, 1.0f};
  float phases[] = {90.0f, 0.0f};
  std::int32_t st = 9;
  kolvanter::access::CRTCMB("    QS01", strlib::Padded("quasi", 72), 1, 2, recs, facs, phases, lst, st);
  EXPECT_EQ(st, 0);
  Dir(1);
  const std::int32_t c = dbx::FindByName(dbx::Resolve("RES.NAM"), "    QS01");
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CPX"), c), 0);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CAL"), c), 100);
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("RES.CPH"), c), (std::vector<float>{1.5707964f, 0.0f}));
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RES.CNM"), c), (std::vector<std::int32_t>{a, b}));
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("LST.REC"), lst), (std::vector<std::int32_t>{c}));
  EXPECT_EQ(Lines().back(), "Load combination created and assigned OPERATING condition");
}

TEST_F(LoadCases, RefusedCombinationChangesNothing) {
  const std::int32_t a = Case("LC1", 1, 0, 0), q1 = Case("EQ1", 2, 10, 0), q2 = Case("EQ2", 3, 10, 0);
  Lines();
  Dir(1);
  const std::int32_t before = Records("RES");
  Dir(2);
  const std::int32_t recs[] = {a, q1, q2};
  const float facs[] = {1, 1, 1};
  float phases[] = {30.0f, 45.0f, 0.0f};
  std::int32_t st = 0;
  kolvanter::access::CRTCMB("    ST01", strlib::Padded("", 72), 0, 3, recs, facs, phases, lst, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "It is not possible to combine two earthquake loadcases.",
                         "First earthquake loadcase......................      EQ1",
                         "Second earthquake loadcase.....................      EQ2"}));
  Dir(1);
  EXPECT_EQ(Records("RES"), before);
  EXPECT_TRUE(dbx::GetDynInts(dbx::Resolve("LST.REC"), lst).empty());
  // The caller's degrees stay degrees, so that a retry converts them once.
  EXPECT_EQ(phases[0], 30.0f);
  EXPECT_EQ(phases[1], 45.0f);
}

TEST_F(LoadCases, CombinationFlags) {
  const std::int32_t a = Case("LC1", 1, 0, 0), b = Case("LC2", 2, 3, 0), q = Case("EQ1", 3, 10, 0),
                     w = Case("WAVE", 4, 0, 1), w2 = Case("WAVE2", 5, 0, 1);
  struct Row {
    std::string_view name;
    std::int32_t type;
    std::vector<std::int32_t> recs;
    std::int32_t status, cpx;
  } rows[] = {{"     C01", 0, {a, b, q}, 0, 3}, {"     C02", 2, {w}, 0, 1},
              {"     C03", 2, {w, a}, 0, 2},    {"     C04", 2, {w, w2}, -2, 0},
              {"     C05", 0, {a, w}, -2, 0},   {"     C06", 2, {q}, -2, 0}};
  for (const Row& r : rows) {
    std::vector<float> f(r.recs.size(), 1.0f), p(r.recs.size(), 0.0f);
    std::int32_t st = 9;
    kolvanter::access::CRTCMB(r.name, strlib::Padded("", 72), r.type, static_cast<std::int32_t>(r.recs.size()),
                      r.recs, f, p, lst, st);
    EXPECT_EQ(st, r.status) << r.name;
    if (st != 0) continue;
    dbx::DirGuard g;
    g.set(1);
    const std::int32_t c = dbx::FindByName(dbx::Resolve("RES.NAM"), r.name);
    EXPECT_EQ(dbx::GetInt(dbx::Resolve("RES.CPX"), c), r.cpx) << r.name;
  }
}

TEST(Combine, LayoutsAndFactors) {
  std::array<float, 4> out = {5, 5, 5, 5};
  std::array<float, 2> in = {3, 4};
  std::int32_t st = 0;
  kolvanter::access::CMBADD(0, 0, in, 1.0f, 0.0f, 0, out, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(out[0], 5.0f);
  kolvanter::access::CMBADD(1, 3, in, 1.0f, 0.0f, 0, out, st);
  EXPECT_EQ(st, -2);
  kolvanter::access::CMBADD(1, 0, in, 1.0f, 0.0f, -1, out, st);
  EXPECT_EQ(st, -3);
  std::array<float, 2> split{};
  kolvanter::access::CMBADD(1, 1, in, 1.0f, kPi / 2.0f, 2, split, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(split[0], -4.0f, 1e-6);
  EXPECT_NEAR(split[1], 3.0f, 1e-6);
  std::array<float, 1> r{};
  kolvanter::access::CMBADD(1, 0, in, 2.0f, kPi / 2.0f, 0, r, st);
  EXPECT_NEAR(r[0], 0.0f, 1e-6);
}

TEST(Combine, PolynomialThroughThreePoints) {
  const std::array<float, 3> x = {-1, 0, 1}, y = {2, 5, 3};
  std::array<float, 3> c{};
  std::int32_t st = 0;
  kolvanter::access::POLFIT(2, x, y, c, st);
  EXPECT_EQ(st, 0);
  const float at[1] = {0.5f};
  float v[1];
  kolvanter::access::POLVAL(2, c, 1, at, v);
  EXPECT_NEAR(v[0], -0.125f * 2 + 0.75f * 5 + 0.375f * 3, 1e-5);
  std::array<float, 7> big{};
  kolvanter::access::POLFIT(6, big, big, big, st);
  EXPECT_EQ(st, -1);
}

class MemberForces : public LoadCases {
 protected:
  void SetUp() override {
    LoadCases::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    mem = Member("      M1", Joint("J1", {0, 0, 0}), Joint("J2", {10, 0, 0}),
                 {{7, 10, "      P1", "    S355"}});
    Cosines(mem, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    a = Case("LC1", 1, 0, 0);
    b = Case("LC2", 2, 0, 0);
    Forces(1, 7, {-1, 1}, {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60});
    Forces(2, 7, {-1, 1}, {2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4});
  }
  std::int32_t Combine(std::string_view name, std::int32_t type, std::vector<std::int32_t> recs,
                       std::vector<float> f) {
    std::vector<float> p(recs.size(), 0.0f);
    std::int32_t st = 0;
    kolvanter::access::CRTCMB(name, strlib::Padded("", 72), type, static_cast<std::int32_t>(recs.size()), recs,
                      f, p, lst, st);
    EXPECT_EQ(st, 0);
    dbx::DirGuard g;
    g.set(1);
    return dbx::FindByName(dbx::Resolve("RES.NAM"), name);
  }
  std::int32_t mem = 0, a = 0, b = 0;
};

TEST_F(MemberForces, StaticCombinationSumsTheFactoredCases) {
  const std::int32_t c = Combine("    ST01", 0, {a, b}, {1.0f, -0.5f});
  const std::array<std::int32_t, 2> el = {7, 7};
  const std::array<float, 2> xi = {-1.0f, 1.0f};
  std::array<float, 12> rf{};
  std::array<float, 24> cf;
  cf.fill(9.0f);
  std::int32_t cal = 0, cpx = 0, st = 9;
  std::string name(8, ' ');
  kolvanter::access::KVGRES(2, el, xi, mem, c, cal, cpx, name, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(cal, 100);
  EXPECT_EQ(name, "    ST01");
  const std::array<float, 12> want = {0, 1, 2, 3, 4, 5, 8, 18, 28, 38, 48, 58};
  for (std::size_t k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(rf[k], want[k]) << k;
  EXPECT_TRUE(std::all_of(cf.begin(), cf.end(), [](float v) { return v == 0.0f; }));
}

TEST_F(MemberForces, StoredForcesInterpolatedOrTakenAtTheLastPosition) {
  const std::array<std::int32_t, 2> el = {7, 7};
  const std::array<float, 2> xi = {0.0f, 0.5f};
  std::array<float, 12> rf{};
  std::array<float, 24> cf{};
  std::int32_t cal = 0, cpx = 0, st = 9;
  std::string name(8, ' ');
  kolvanter::access::KVGRES(2, el, xi, mem, a, cal, cpx, name, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(rf[0], 5.5f);        // halfway between 1 and 10
  EXPECT_FLOAT_EQ(rf[6], 7.75f);       // three quarters of the way
  // Positions -0.5 and 0.5 stored: a request at 0.9 takes 0.5's values.
  Forces(3, 8, {-0.5f, 0.5f}, {1, 1, 1, 1, 1, 1, 7, 7, 7, 7, 7, 7});
  const std::int32_t c3 = Case("LC3", 3, 0, 0);
  const std::array<std::int32_t, 2> e8 = {8, 9};
  const std::array<float, 2> x9 = {0.9f, 0.0f};
  kolvanter::access::KVGRES(2, e8, x9, mem, c3, cal, cpx, name, rf, cf, st);
  EXPECT_EQ(st, 1);  // element 9 has no record
  EXPECT_FLOAT_EQ(rf[0], 7.0f);
  EXPECT_FLOAT_EQ(rf[6], 0.0f);
}

TEST_F(MemberForces, MissingForcesOfABasicCaseReachTheCaller) {
  const std::int32_t empty = Case("LC4", 4, 0, 0);  // nothing stored for it
  const std::int32_t comb = Combine("    ST02", 0, {a, empty}, {1.0f, 1.0f});
  const std::array<std::int32_t, 1> el = {7};
  const std::array<float, 1> xi = {-1.0f};
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
  std::int32_t cal = 0, cpx = 0, st = 9;
  std::string name(8, ' ');
  // All positions missing in a basic case: its status 2 stops the sum.
  kolvanter::access::KVGRES(1, el, xi, mem, comb, cal, cpx, name, rf, cf, st);
  EXPECT_EQ(st, 2);
  // One of two positions missing: status 1 reaches the caller.
  const std::array<std::int32_t, 2> el2 = {7, 99};
  const std::array<float, 2> xi2 = {-1.0f, 0.0f};
  std::array<float, 12> rf2{};
  std::array<float, 24> cf2{};
  const std::int32_t only = Combine("    ST03", 0, {a}, {2.0f});
  kolvanter::access::KVGRES(2, el2, xi2, mem, only, cal, cpx, name, rf2, cf2, st);
  EXPECT_EQ(st, 1);
  EXPECT_FLOAT_EQ(rf2[0], 2.0f);
}

TEST_F(MemberForces, CaseThatCannotEnterIsRefused) {
  // A complex basic case in a combination whose flag fits no rule would
  // otherwise be dropped from the sum.
  const std::int32_t w = Case("WAVE", 5, 0, 1);
  Forces(5, 7, {-1, 1}, std::vector<float>(24, 1.0f));
  const std::int32_t c = Combine("    QS02", 1, {a, w}, {1.0f, 1.0f});
  {
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.CPX"), c, 7);
  }
  const std::array<std::int32_t, 1> el = {7};
  const std::array<float, 1> xi = {-1.0f};
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
  std::int32_t cal = 0, cpx = 0, st = 0;
  std::string name(8, ' ');
  Lines();
  kolvanter::access::KVGRES(1, el, xi, mem, c, cal, cpx, name, rf, cf, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Illegal load combination detected:",
                                               "Load combination:     QS02",
                                               "Basic loadcase:       WAVE"}));
}

TEST_F(MemberForces, NodeResultsOfStoredCases) {
  const dbx::Fld key = dbx::Resolve("DIS.KEY"), vec = dbx::Resolve("DIS.VEC");
  const std::int32_t sizes[] = {6}, fields[] = {vec.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(key.tab, 1, sizes, fields, rec, st);
  std::array<std::int32_t, 2> k = {1, 101};
  std::int32_t n = 2;
  ds::DSIA01(ds::JPUT, key.tab, rec, key.fld, k, 2, n);
  std::array<float, 6> v = {1, 2, 3, 4, 5, 6};
  n = 6;
  ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, v, 6, n);
  std::array<float, 6> r{};
  std::array<float, 12> c{};
  std::int32_t cal = 0, cpx = 0;
  std::string name(8, ' ');
  kolvanter::access::GTRES(101, a, 1, cal, cpx, name, r, c, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r, v);
  kolvanter::access::GTRES(102, a, 1, cal, cpx, name, r, c, st);
  EXPECT_EQ(st, 1);
  const std::int32_t comb = Combine("    ND01", 0, {a, a}, {1.0f, 0.5f});
  kolvanter::access::GTRES(101, comb, 1, cal, cpx, name, r, c, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(r[5], 9.0f);
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// Extreme member forces: M1 (element 7, positions 0, 0.5, 1) and M2
// (element 8, positions 0 and 1) under LC1 and LC2.
class ForceExtremes : public MemberForces {
 protected:
  void SetUp() override {
    MemberForces::SetUp();
    kolvanter::access::KvcsetResetForTest();
    m2 = Member("      M2", Joint("J3", {0, 5, 0}), Joint("J4", {5, 5, 0}), {{8, 5, "      P1", "    S355"}});
    Cosines(m2, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    Forces(1, 8, {-1, 1}, {-50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 70});
    Forces(2, 8, {-1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -80});
    kolvanter::access::PositionOptions ends;
    ends.end1 = ends.end2 = true;
    Positions(mem, 10, 7, ends, true);
    Positions(m2, 5, 8, ends, false);
  }
  static void Positions(std::int32_t m, float len, std::int32_t el, kolvanter::access::PositionOptions o, bool mid) {
    o.midspan = mid;
    const std::array<std::int32_t, 1> e = {el};
    const std::array<float, 1> l = {len};
    const std::array<std::string, 1> sc = {"      P1"}, mt = {"    S355"};
    std::int32_t st = 9;
    kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.CHK").fld, len, e, l, sc, mt, 1, o, 0.1f, 100.0f, st);
    EXPECT_EQ(st, 0);
  }
  // The current load-case selection holding RECS.
  static void Select(std::vector<std::int32_t> recs) {
    kolvanter::access::kvcset.isres = CaseSet(recs);
  }
  struct Extremes {
    std::array<float, 12> lo, hi;
    std::int32_t n = 0, status = 0, ires = 0;
  };
  static Extremes Run(std::int32_t ires, std::int32_t room = 12) {
    Extremes x;
    x.lo.fill(9.0f);
    x.hi.fill(9.0f);
    x.ires = ires;
    kolvanter::access::XTRFRC(x.ires, room, x.lo, x.hi, x.n, x.status);
    return x;
  }
  std::int32_t m2 = 0;
};

TEST_F(ForceExtremes, OverEveryMemberAndPositionOfOneOrAllLoadCases) {
  // LC1: M1 from (1 ... 6) at its start through (10 ... 60) at its end,
  // M2 (-50, 0 ...) and (0, ..., 70).  Values 7-12 of a real case are 0.
  Extremes x = Run(a);
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.n, 12);
  EXPECT_EQ(x.lo, (std::array<float, 12>{-50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(x.hi, (std::array<float, 12>{10, 20, 30, 40, 50, 70, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Current(), 2);
  // Every case of the selection: LC2 adds M2's -80 in Mz; the argument
  // is left at the last case.
  Select({a, b});
  x = Run(-99);
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.lo, (std::array<float, 12>{-50, 0, 0, 0, 0, -80, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(x.hi, (std::array<float, 12>{10, 20, 30, 40, 50, 70, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(x.ires, b);
  EXPECT_EQ(Current(), 2);
  // Room for ten: those are delivered, with status 1.
  x = Run(a, 10);
  EXPECT_EQ(x.status, 1);
  EXPECT_EQ(x.n, 10);
  EXPECT_EQ(x.hi[5], 70.0f);
  EXPECT_EQ(x.hi[10], 9.0f);
}

TEST_F(ForceExtremes, UnreadableForcesAndNoSelection) {
  // A case with nothing stored for its elements.
  const std::int32_t empty = Case("LC4", 4, 0, 0);
  Extremes x = Run(empty);
  EXPECT_EQ(x.status, -1);
  Select({a, empty});
  x = Run(-99);
  EXPECT_EQ(x.status, -1);
  // Without a load-case selection nothing is touched.
  kolvanter::access::kvcset.isres = 0;
  Lines();
  x = Run(-99);
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.lo[0], 9.0f);
  EXPECT_EQ(x.hi[0], 9.0f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE."}));
  EXPECT_EQ(Current(), 2);
}

// Two model databases opened one after the other in one process, as the
// session opens them.  The second holds other names and values and has
// another layout: a table defined first in each directory moves every
// other table up by one.  Nothing read from the first may answer for the
// second: neither a field handle nor a record the result readers keep.
class SecondDatabase : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    // The hook the program installs for the session's database open.
    kolvanter::session::sessionHooks.databaseOpened = kolvanter::access::ResultsCacheReset;
  }
  void TearDown() override {
    kolvanter::session::sessionHooks.databaseOpened = nullptr;
    AccessTest::TearDown();
  }

  static void Padding(std::int32_t& status) {
    static constexpr ds::DsFieldDef kFields[] = {{"NUM", ds::JIVAR, ds::JNONE, ds::JNONE, "Padding"}};
    ds::DsDefineTable("PAD", "Padding table name is PAD", kFields, status);
  }
  static void PaddedCommonTables(std::int32_t& status) {
    Padding(status);
    if (status == 0) kolvanter::session::KVICST(status);
  }

  // The first database closed; T.MOD made the way the session makes a new
  // one, with the padding table first in directories 1 and 2, and its
  // directory 2 current.
  void OpenSecond() {
    std::int32_t e = 0;
    ds::DSDBFS(9, 3, e);
    ASSERT_EQ(e, 0);
    ASSERT_EQ(Create("t.MOD"), 0);
    kolvanter::session::DatabaseOpened();
    CommonDirectory(dir_, "t", true, PaddedCommonTables);
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = 0, st = 0;
    ds::DSDIRO(9, 2, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    Padding(st);
    kolvanter::session::KVIUST(st);
    ASSERT_EQ(st, 0);
    ds::DSDIRU(9, 2, 0, 0, e);
    ASSERT_EQ(e, 0);
    ds::DEDCID(e);
    ASSERT_EQ(e, 0);
    Lines();
  }

  // The records of the model a database holds.
  struct Records {
    std::int32_t joint = 0, loadCase = 0;
    bool operator==(const Records&) const = default;
  };
  // What the access layer tells of the database: the name of joint
  // record JOINT, the outer diameter of section T1 and the name of
  // load-case record LOADCASE.
  struct Seen {
    std::string joint;
    float diameter = 0.0f;
    std::string loadCase;
  };
  static Seen Look(const Records& recs) {
    Seen s;
    s.joint.assign(8, '?');
    kolvanter::access::GTJNAM(recs.joint, s.joint);
    std::array<float, 80> work{};
    std::string type(8, ' '), text(72, ' '), names(24 * 2, ' ');
    std::int32_t idir = 0, iadr = 0, igeo = 0, ngeo = 0, ipro = 0, npro = 0, ihsc = 0, nhs = 0,
                 isess = 0, units = 0, vis = 0, st = 0;
    kolvanter::access::SCTGET("      T1", type, text, idir, iadr, work, 80, igeo, ngeo, ipro,
                              npro, ihsc, nhs, ds::DsTexts{names, 2}, isess, units, vis, st);
    EXPECT_EQ(st, 0);
    if (igeo >= 1) s.diameter = work[static_cast<std::size_t>(igeo)];  // geometry value 2
    std::array<float, 6> r{};
    std::array<float, 12> c{};
    std::int32_t cal = 0, cpx = 0;
    s.loadCase.assign(8, '?');
    kolvanter::access::GTRES(1, recs.loadCase, 1, cal, cpx, s.loadCase, r, c, st);
    return s;
  }

  // Joints P1 and P2, the tube T1 of diameter D and the load cases N1 and
  // N2: the records of P2 and N2.
  static Records Model(std::string_view p1, std::string_view p2, float d, std::string_view n1,
                       std::string_view n2) {
    Records recs;
    Joint(p1, {1.5f, -2.5f, 3.25f});
    recs.joint = Joint(p2, {-4.5f, 6.5f, 7.75f});
    Tube("      T1", d, 0.025f);
    BasicCase(n1);
    recs.loadCase = BasicCase(n2);
    return recs;
  }
};

TEST_F(SecondDatabase, NothingOfTheFirstAnswersForTheSecond) {
  const std::int32_t jntTab = dbx::Resolve("JNT.NAM").tab;
  const Records first = Model("JA1", "JA2", 0.9f, "  CASEA1", "  CASEA2");
  const Seen a = Look(first);
  EXPECT_EQ(a.joint, "JA2     ");
  EXPECT_FLOAT_EQ(a.diameter, 0.9f);
  EXPECT_EQ(a.loadCase, "  CASEA2");

  OpenSecond();
  ASSERT_NE(dbx::Resolve("JNT.NAM").tab, jntTab);
  const Records second = Model("JB1", "JB2", 1.4f, "  CASEB1", "  CASEB2");
  ASSERT_EQ(second, first);  // the same record numbers, other contents
  const Seen b = Look(second);
  EXPECT_EQ(b.joint, "JB2     ");
  EXPECT_FLOAT_EQ(b.diameter, 1.4f);
  EXPECT_EQ(b.loadCase, "  CASEB2");
}

}  // namespace
}  // namespace acctest
