// The result readers where they need the model database beside the
// results file: element loads under the setting "ELEMENT LOADS EXIST",
// and node displacement extremes of a load case.
#include <cmath>

#include "kolvanter/src/access/access.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"

namespace acctest {
namespace {

// Result case 1 of element 7 (length 10 along x) under two load cases:
// load case 1 (factor 1, phase 0) a uniform load of 2 along z over the
// whole element; load case 2 (factor 2, phase pi) a uniform load of 1
// along y.
void ElementLoads() {
  Elements();
  Geometry(10.0f, {0, 0, 0, 5});
  Table("RBLODCMB", {2});
  Put("RBLODCMB", {1, 0, 2, 1, 1.0f, 0.0f, 2, 2.0f, 3.14159274f});
  Table("BELOAD1", {3, 10});
  // Load case, type 1, -, offsets used 0, element, d1, d2, six values, -,
  // start and end vectors.
  Put("BELOAD1", {1, 1, 0, 0, 7, 0, 0, 6, 0, 0, 0, 2, 0, 0, 2});
  Put("BELOAD1", {2, 1, 0, 0, 7, 0, 0, 6, 0, 0, 1, 0, 0, 1, 0});
}

TEST_F(ModelResults, ElementLoadsServeBetweenTheResultPoints) {
  ElementLoads();
  ReadBack();
  // At xi = 0.5 (x = 7.5) from the end-1 forces 11 ... 16: F3 = 13 -
  // 2*7.5, F5 = 15 - 13*7.5 + 2*7.5*7.5/2; the second case counts -2:
  // F2 = 12 - 2*7.5, F6 = 16 + 12*7.5 - 2*7.5*7.5/2.  Within 0.001 of a
  // result point its values stand, loads or not.
  const std::array<std::int32_t, 3> el = {7, 7, 7};
  const std::array<float, 3> xi = {0.5f, 0.0005f, -1.0f};
  std::array<float, 18> rf{};
  std::array<float, 36> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(3, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 0);
  const std::array<float, 6> mid = {11, -3, -2, 14, -26.25f, 49.75f};
  for (std::size_t c = 0; c < 6; ++c) {
    EXPECT_NEAR(rf[c], mid[c], 1e-4) << c;
    EXPECT_FLOAT_EQ(rf[6 + c], 21.0f + static_cast<float>(c)) << c;
    EXPECT_FLOAT_EQ(rf[12 + c], 11.0f + static_cast<float>(c)) << c;
  }
  // Without the setting the quadratic through the points serves.
  setlb::DACHIC("ELEMENT LOADS EXIST", 0);
  kolvanter::access::KVGBLC(1, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_NEAR(rf[2], -0.125f * 13 + 0.75f * 23 + 0.375f * 33, 1e-4);
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// Element 8 of type 23 (nodes 1, 3, 2: its ends at the origin and at
// (10, 0, 0)) with complex forces under result case 2, and a load of
// element type 23 under load case 1 of that case's combination.
void ComplexBeamOfThreeNodes() {
  Elements();
  Geometry(10.0f, {0, 0, 0, 5});
  Put("GCOORD", {3, 5, 0, 0});
  Put("GELMNT1", {108, 8, 23, 0, 1, 3, 2});
  Put("GELREF1", {8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5});
  Put("RDRESREF", {2, 0, 0, 0, 1});
  std::vector<float> v = {2, 8, 1, 1};
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= 6; ++c)
      for (int part = 0; part < 2; ++part) v.push_back(static_cast<float>(10 * p + c) * (part == 0 ? 1.0f : -1.0f));
  Put("RVFORCES", v);
  std::vector<float> pts = {1, 8, 1, 0, 0, 10103, 1, 0};
  for (int k = 0; k < 12; ++k) pts.push_back(0.0f);
  for (float t : kIdentity) pts.push_back(t);
  Put("RDPOINTS", pts);
  Table("RBLODCMB", {3});
  Put("RBLODCMB", {2, 0, 1, 1, 1.0f, 0.0f});
  Table("BELLO2", {3, 10});
  // Load case, -, -, -, element, nine values, -, -, -, three vectors.
  Put("BELLO2", {1, 0, 0, 0, 8, 9, 0, 0, 0, 0, 0, 5, 0, 0, 5, 0, 0, 5});
}

TEST_F(ModelResults, ComplexLoadsOnAThreeNodeBeamAreNotUsed) {
  ComplexBeamOfThreeNodes();
  ReadBack();
  std::int32_t typ = 0, st = 9;
  std::array<float, 6> x{};
  std::array<float, 9> axes{};
  float len = 0, lflex = 0, e1 = 0, e2 = 0;
  kolvanter::access::GTELGM(8, typ, x, len, lflex, e1, e2, axes, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(typ, 23);
  EXPECT_FLOAT_EQ(len, 10.0f);  // from node 1 to the third node
  EXPECT_FLOAT_EQ(x[3], 10.0f);
  // Its load makes two line loads of a real case, but a complex case
  // leaves the loads unusable: the quadratic through the three points
  // gives both parts.
  std::array<float, 100> comb{};
  int nwg = 0, ierr = 0;
  const int key[1] = {2};
  velkor::GRES73("RBLODCMB", nwg, key, 1, comb, 100, ierr);
  kolvanter::access::ElementLoads loads;
  kolvanter::access::ELMLOD(8, comb, 0, loads, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(loads.lines.size(), 2u);
  kolvanter::access::ELMLOD(8, comb, 1, loads, st);
  EXPECT_EQ(st, -1);
  const std::array<std::int32_t, 1> el = {8};
  const std::array<float, 1> xi = {0.5f};
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
  kolvanter::access::KVGBLC(1, el, xi, kIdentity, 1, 2, rf, cf, st);
  EXPECT_EQ(st, 0);
  const float q3 = -0.125f * 13 + 0.75f * 23 + 0.375f * 33;
  EXPECT_NEAR(cf[2], q3, 1e-4);
  EXPECT_NEAR(cf[8], -q3, 1e-4);
  EXPECT_EQ(rf, (std::array<float, 6>{}));
}

// A basic load case NAME in directory 1 of result case IRS of results
// file 1.
std::int32_t FileCase(std::string_view name, std::int32_t irs) {
  const std::int32_t rec = ModelResults::BasicCase(name);
  dbx::DirGuard g;
  g.set(1);
  dbx::PutInt(dbx::Resolve("RES.IRS"), rec, irs);
  dbx::PutInt(dbx::Resolve("RES.RIF"), rec, 1);
  return rec;
}

TEST_F(ModelResults, DisplacementExtremesOverTheNodes) {
  // Nodes 1, 2 and 4 (number 3 unused); node 1 has no displacements.
  Table("RVNODDIS", {2, 10});
  Table("RDNODRES", {3});
  Table("RDRESREF", {2});
  Put("RDRESREF", {1, 0, 0, 0, 0});
  Put("RDNODRES", {2, 3, 1, 2, 3});
  for (float node : {1, 2, 4}) {
    Put("GNODE", {100 + node, node, 6, 0});
    Put("BNDOF", {node, 0, 0});
  }
  Put("RVNODDIS", {1, 2, 2, 0, 1, -2, 2});
  Put("RVNODDIS", {1, 4, 2, 0, 0.5f, 1, -3});
  ReadBack();
  const std::int32_t lc = FileCase("     LC1", 1);
  std::array<float, 14> lo, hi;
  lo.fill(9.0f);
  hi.fill(9.0f);
  std::int32_t n = 0, st = 0;
  kolvanter::access::XTRDIS(lc, 14, lo, hi, n, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 14);
  EXPECT_EQ(std::vector<float>(lo.begin(), lo.begin() + 12),
            (std::vector<float>{0.5f, -2, -3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<float>(hi.begin(), hi.begin() + 12),
            (std::vector<float>{1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(lo[12], 3.0f);
  EXPECT_FLOAT_EQ(hi[12], std::sqrt(10.25f));
  EXPECT_EQ(lo[13], 0.0f);
  EXPECT_EQ(hi[13], 0.0f);
  // Room for ten: those are delivered, with status 1.
  std::array<float, 10> l10{}, h10{};
  st = 0;
  kolvanter::access::XTRDIS(lc, 10, l10, h10, n, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(l10[2], -3.0f);
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

class ModeShapes : public ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    kolvanter::access::KvcsetResetForTest();
    Table("RDMLFACT", {4});
    Table("RDNODRES", {4});
    // Definition 3 names all six degrees of freedom, definition 4 only
    // x and rotation about z.
    Put("RDNODRES", {3, 6, 1, 2, 3, 4, 5, 6});
    Put("RDNODRES", {4, 2, 1, 6});
    Put("RDMLFACT", {1, 3, 10, 20, 30, 40, 50, 60});
    Put("RDMLFACT", {2, 4, 0.5f, 0.25f});
    ReadBack();
    mode1 = Mode("    MOD1", 1, 2.5f);
    mode2 = Mode("    MOD2", 2, 1.25f);
    mode3 = Mode("    MOD3", 3, 0.5f);  // not on the results file
  }
  void TearDown() override {
    kolvanter::access::KvcsetResetForTest();
    ModelResults::TearDown();
  }
  // A mode shape NAME: result case IRS of results file 1, period T.
  static std::int32_t Mode(std::string_view name, std::int32_t irs, float t) {
    const std::int32_t rec = FileCase(name, irs);
    dbx::DirGuard g;
    g.set(1);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, 1);
    const dbx::Fld atr = dbx::Resolve("RES.ATR"), ref = dbx::Resolve("RES.REF");
    std::array<std::int32_t, 1> code = {1};
    std::array<float, 1> value = {t};
    std::int32_t n = 1;
    ds::DSIA01(ds::JPUT, atr.tab, rec, atr.fld, code, 1, n);
    n = 1;
    ds::DSRA01(ds::JPUT, ref.tab, rec, ref.fld, value, 1, n);
    return rec;
  }
  // The mode-shape selection of level 1 holding RECS.
  static void Select(std::vector<std::int32_t> recs) {
    kolvanter::access::kvcset.ismod[0] = CaseSet(recs);
  }
  std::int32_t mode1 = 0, mode2 = 0, mode3 = 0;
};

TEST_F(ModeShapes, PeriodsAndFactorsInNameOrder) {
  Select({mode2, mode3, mode1});
  std::int32_t n = 0;
  std::array<float, 3> period{};
  std::array<float, 18> mlf;
  mlf.fill(9.0f);
  kolvanter::access::MODRES("        ", 3, n, period, mlf);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(period, (std::array<float, 3>{2.5f, 1.25f, 0.5f}));
  // MLF by columns: MLF(mode, dof) = mlf[(dof - 1) * 3 + mode - 1].
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(mlf[static_cast<std::size_t>((c - 1) * 3)], 10.0f * c) << c;
  // Mode 2 names x and rotation z only: the others keep what they held.
  EXPECT_EQ(mlf[1], 0.5f);
  EXPECT_EQ(mlf[16], 0.25f);
  EXPECT_EQ(mlf[4], 9.0f);
  EXPECT_EQ(mlf[13], 9.0f);
  // Mode 3 has no factors on the file: a row of zeros, reported.
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(mlf[static_cast<std::size_t>((c - 1) * 3 + 2)], 0.0f) << c;
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Mode shape     MOD3 has no modal load factors"}));
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // The loop walks the same order.
  std::int32_t st = 9, rec = 0;
  kolvanter::access::KSTMOD(" CURRENT", 1, st);
  EXPECT_EQ(st, 0);
  std::vector<std::int32_t> order;
  for (kolvanter::access::MODSEL(rec); rec > 0; kolvanter::access::MODSEL(rec)) order.push_back(rec);
  kolvanter::access::MODEND();
  EXPECT_EQ(order, (std::vector<std::int32_t>{mode1, mode2, mode3}));
}

TEST_F(ModeShapes, ModesOfOneFileSwitchToItOnce) {
  Select({mode1, mode2});
  kolvanter::access::ResultsCacheReset();
  const std::int32_t before = kolvanter::access::ResultsFileSwitches();
  std::int32_t n = 0;
  std::array<float, 2> period{};
  std::array<float, 12> mlf{};
  kolvanter::access::MODRES(" CURRENT", 2, n, period, mlf);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(kolvanter::access::ResultsFileSwitches(), before + 1);
  // The file is still current for the next walk; once another file has
  // been made current behind the readers' backs, they switch back.
  kolvanter::access::MODRES(" CURRENT", 2, n, period, mlf);
  EXPECT_EQ(kolvanter::access::ResultsFileSwitches(), before + 1);
  kolvanter::access::ResultsCacheReset();
  kolvanter::access::MODRES(" CURRENT", 2, n, period, mlf);
  EXPECT_EQ(kolvanter::access::ResultsFileSwitches(), before + 2);
}

TEST_F(ModeShapes, SingleModeAndMissingSelection) {
  std::int32_t n = 0;
  std::array<float, 2> period = {7, 7};
  std::array<float, 12> mlf{};
  kolvanter::access::MODRES("    MOD2", 2, n, period, mlf);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(period[0], 1.25f);
  EXPECT_EQ(mlf[0], 0.5f);
  EXPECT_EQ(mlf[10], 0.25f);
  // One named mode shape is handed out once.
  std::int32_t st = 0, rec = 0;
  kolvanter::access::KSTMOD("    MOD2", 1, st);
  EXPECT_EQ(st, mode2);
  kolvanter::access::MODSEL(rec);
  EXPECT_EQ(rec, mode2);
  kolvanter::access::MODSEL(rec);
  EXPECT_EQ(rec, -1);
  kolvanter::access::MODEND();
  Lines();
  kolvanter::access::MODRES("     All", 2, n, period, mlf);
  EXPECT_EQ(n, 0);
  kolvanter::access::MODRES("    NONE", 2, n, period, mlf);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Mode Shapes is not defined.", "Select them first with SELECT MODE-SHAPE.",
                                               "Mode Shape     NONE does not exist."}));
}

TEST_F(ModeShapes, MoreModesThanRowsFillTheRows) {
  Select({mode1, mode2});
  std::int32_t n = 0;
  std::array<float, 1> period{};
  std::array<float, 6> mlf{};
  kolvanter::access::MODRES(" Current", 1, n, period, mlf);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(mlf[5], 60.0f);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Only the first    1 mode shapes are used."}));
}

}  // namespace
}  // namespace acctest
