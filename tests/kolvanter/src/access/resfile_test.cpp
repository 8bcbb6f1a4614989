// The result readers over a small results file written in the test:
// element forces at result points (and what is told when the element's
// axes cannot be formed), node motions turned to global axes and external
// element numbers; what the force reader reads once and keeps.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "tests/kolvanter/src/access/results_records.h"
#include "tests/velkor/results/results_fixture.h"

namespace acctest {
namespace {

// An irregular value of component C (1 ... 6) at result point P (from 0).
float PointValue(std::size_t p, int c) {
  const float x = static_cast<float>(p) + 0.37f;
  return 1.7f * static_cast<float>(c) * x * x * x - 31.3f * x + 113.9f * static_cast<float>(c) + 0.013f * x * x;
}

class ResultsFile : public velkor::test::ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    kolvanter::access::ResultsCacheReset();
    Qiftol(1);
    ASSERT_EQ(Open73(1, "r.qin", "NEW"), "EMPTY");
    ClearOut();
  }
  void TearDown() override {
    kolvanter::access::ResultsCacheReset();
    ResultsTest::TearDown();
  }
};

TEST_F(ResultsFile, ExactPointAndQuadraticBetweenThreePoints) {
  Elements();
  ReadBack();
  const std::array<std::int32_t, 3> el = {7, 7, 7};
  const std::array<float, 3> xi = {-1.0f, 0.0005f, 0.5f};
  std::array<float, 18> rf{};
  std::array<float, 36> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(3, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 0);
  for (int c = 1; c <= 6; ++c) {
    EXPECT_FLOAT_EQ(rf[static_cast<std::size_t>(c - 1)], 10.0f + c) << c;
    EXPECT_FLOAT_EQ(rf[static_cast<std::size_t>(6 + c - 1)], 20.0f + c) << c;
    const float q = -0.125f * (10 + c) + 0.75f * (20 + c) + 0.375f * (30 + c);
    EXPECT_NEAR(rf[static_cast<std::size_t>(12 + c - 1)], q, 1e-4) << c;
  }
  EXPECT_TRUE(std::all_of(cf.begin(), cf.end(), [](float v) { return v == 0.0f; }));
  std::array<std::int32_t, 1> none{};
  std::array<float, 1> x0{};
  kolvanter::access::KVGBLC(0, none, x0, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 2);
}

// Element 7 of result case 1 with its result points at XS (none at the
// three points of the quadratic form) and irregular values at them, in
// axes that turn nothing: KVGBLC hands over between the points what the
// polynomial of POLFIT through them gives at POLVAL, to the last bit.
void PointsAt(const std::vector<float>& xs) {
  Table("RVFORCES", {2, 10});
  Table("RDPOINTS", {3, 10});
  Table("RDIELCOR", {3});
  Table("RDFORCES", {3});
  Table("RDRESREF", {2});
  Put("RDRESREF", {1, 0, 0, 0, 0});
  std::vector<float> v = {1, 7, 1, 1};
  for (std::size_t p = 0; p < xs.size(); ++p)
    for (int c = 1; c <= 6; ++c) v.push_back(PointValue(p, c));
  Put("RVFORCES", v);
  const float n = static_cast<float>(xs.size());
  std::vector<float> pts = {1, 7, 1, 0, 0, 10100 + n, 1, 0};
  for (std::size_t k = 0; k < 4 * xs.size(); ++k) pts.push_back(0.0f);
  for (float t : kIdentity) pts.push_back(t);
  Put("RDPOINTS", pts);
  std::vector<float> cor = {1, 0, 0, 0};
  cor.insert(cor.end(), xs.begin(), xs.end());
  Put("RDIELCOR", cor);
  Put("RDFORCES", {1, 6, 1, 2, 3, 10, 11, 12});
}

TEST_F(ResultsFile, ForcesBetweenThePointsAreThePolynomialFitsToTheBit) {
  const std::vector<std::vector<float>> layouts = {
      {-1.0f, 1.0f}, {-1.0f, -0.3f, 0.4f, 1.0f}, {-1.0f, -0.55f, 0.1f, 0.6f, 1.0f}, {-0.8f, 0.25f, 0.9f}};
  const std::array<float, 7> at = {-0.95f, -0.61f, -0.2f, 0.07f, 0.33f, 0.71f, 0.9985f};
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    const std::vector<float>& xs = layouts[k];
    // Each layout in a file of its own, in place of the one before.
    int ierr = -1;
    velkor::CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    kolvanter::access::ResultsCacheReset();
    ASSERT_EQ(Open73(1, "f" + std::to_string(k) + ".qin", "NEW"), "EMPTY");
    PointsAt(xs);
    ReadBack();
    const std::int32_t degree = static_cast<std::int32_t>(xs.size()) - 1;
    for (const float xi : at) {
      const std::array<std::int32_t, 1> el = {7};
      const std::array<float, 1> x = {xi};
      std::array<float, 6> rf{};
      std::array<float, 12> cf{};
      std::int32_t st = 9;
      kolvanter::access::KVGBLC(1, el, x, kIdentity, 1, 1, rf, cf, st);
      ASSERT_EQ(st, 0) << xs.size() << " points, xi " << xi;
      for (int c = 1; c <= 6; ++c) {
        std::vector<float> y, coef(xs.size());
        for (std::size_t p = 0; p < xs.size(); ++p) y.push_back(PointValue(p, c));
        std::int32_t fit = 9;
        kolvanter::access::POLFIT(degree, xs, y, coef, fit);
        ASSERT_EQ(fit, 0);
        std::array<float, 1> want{};
        kolvanter::access::POLVAL(degree, coef, 1, x, want);
        EXPECT_EQ(rf[static_cast<std::size_t>(c - 1)], want[0]) << xs.size() << " points, xi " << xi << ", component " << c;
      }
    }
  }
}

// The fit between the points is formed once for the positions of an
// element under one case: a case or an element read in between has its
// own, each what it is when read alone.
TEST_F(ResultsFile, AFitBetweenThePointsIsTheCaseAndTheElementsOwn) {
  const std::vector<float> xs = {-1.0f, -0.3f, 0.4f, 1.0f};
  PointsAt(xs);
  // Case 2 of element 7, and case 1 of element 9 at the same points.
  Put("RDRESREF", {2, 0, 0, 0, 0});
  std::vector<float> second = {2, 7, 1, 1}, nine = {1, 9, 1, 1};
  for (std::size_t p = 0; p < xs.size(); ++p)
    for (int c = 1; c <= 6; ++c) {
      second.push_back(-2.5f * PointValue(p, c) + static_cast<float>(c));
      nine.push_back(PointValue(xs.size() - 1 - p, c));
    }
  Put("RVFORCES", second);
  Put("RVFORCES", nine);
  std::vector<float> pts = {1, 9, 1, 0, 0, 10100 + static_cast<float>(xs.size()), 1, 0};
  for (std::size_t k = 0; k < 4 * xs.size(); ++k) pts.push_back(0.0f);
  for (float t : kIdentity) pts.push_back(t);
  Put("RDPOINTS", pts);
  ReadBack();
  struct Case {
    std::int32_t el, irs;
  };
  const std::array<float, 3> xi = {-0.61f, 0.07f, 0.71f};
  const auto forces = [&xi](Case k, std::array<float, 18>& rf) {
    const std::array<std::int32_t, 3> els = {k.el, k.el, k.el};
    std::array<float, 36> cf{};
    std::int32_t st = 9;
    kolvanter::access::KVGBLC(3, els, xi, kIdentity, 1, k.irs, rf, cf, st);
    return st;
  };
  const std::array<Case, 3> cases = {{{7, 1}, {7, 2}, {9, 1}}};
  std::array<std::array<float, 18>, 3> alone{};
  for (std::size_t k = 0; k < cases.size(); ++k) {
    kolvanter::access::ResultsCacheReset();
    ASSERT_EQ(forces(cases[k], alone[k]), 0) << k;
  }
  EXPECT_NE(alone[0], alone[1]);
  EXPECT_NE(alone[0], alone[2]);
  kolvanter::access::ResultsCacheReset();
  for (const std::size_t k : {0, 1, 2, 0, 2, 1, 1, 0}) {
    SCOPED_TRACE("element " + std::to_string(cases[k].el) + " case " + std::to_string(cases[k].irs));
    std::array<float, 18> rf{};
    ASSERT_EQ(forces(cases[k], rf), 0);
    EXPECT_EQ(rf, alone[k]);
  }
}

TEST_F(ResultsFile, ComplexCaseFillsOnlyTheSplitOutput) {
  Elements(1);
  ReadBack();
  const std::array<std::int32_t, 1> el = {7};
  const std::array<float, 1> xi = {1.0f};
  std::array<float, 6> rf;
  rf.fill(5.0f);
  std::array<float, 12> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(1, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rf[0], 5.0f);
  EXPECT_FLOAT_EQ(cf[0], 31.0f);
  EXPECT_FLOAT_EQ(cf[6], -31.0f);
  EXPECT_FLOAT_EQ(cf[11], -36.0f);
}

TEST_F(ResultsFile, FlippedAxesAndMissingElement) {
  Elements();
  ReadBack();
  // The member runs against the element: TM diag(-1, -1, 1) is used as
  // diag(1, 1, -1); the same element again gives the same result.
  const std::array<float, 9> tm = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  const std::array<std::int32_t, 2> el = {7, 9};
  const std::array<float, 2> xi = {-1.0f, 0.0f};
  for (int pass = 0; pass < 2; ++pass) {
    std::array<float, 12> rf{};
    std::array<float, 24> cf{};
    std::int32_t st = 9;
    kolvanter::access::KVGBLC(2, el, xi, tm, 1, 1, rf, cf, st);
    EXPECT_EQ(st, 1) << pass;
    EXPECT_EQ(std::vector<float>(rf.begin(), rf.begin() + 6),
              (std::vector<float>{11, 12, -13, 14, 15, -16}))
        << pass;
    EXPECT_EQ(rf[6], 0.0f);
  }
}

TEST_F(ResultsFile, ElementAxesFromTheUnitVector) {
  Geometry(10.0f, {0, 0, 0, 5});
  ReadBack();
  std::array<float, 12> cos;
  cos.fill(9.0f);
  std::int32_t st = 9;
  kolvanter::access::ELMCOS(7, cos, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(cos, (std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  kolvanter::access::ELMCOS(8, cos, st);
  EXPECT_EQ(st, -1);
  // The same axes as rows of the beam geometry.
  std::int32_t typ = 0;
  std::array<float, 6> x{};
  std::array<float, 9> axes{};
  float len = 0, lflex = 0, e1 = 0, e2 = 0;
  kolvanter::access::GTELGM(7, typ, x, len, lflex, e1, e2, axes, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(axes, kIdentity);
}

TEST_F(ResultsFile, ShortElementScalesTheAxisTolerance) {
  // A unit vector 0.00015 rad off the axis of an element of length 0.5
  // leaves 0.000075 across it: enough for the tolerance 0.00005 of that
  // length, not for 0.0001; 0.00005 rad leaves too little.
  struct Case {
    float off;
    std::int32_t status;
  };
  for (const Case c : {Case{0.00015f, 0}, Case{0.00005f, 1}}) {
    kolvanter::access::ResultsCacheReset();
    velkor::VkrsltResetForTest();
    Qiftol(1);
    ASSERT_EQ(Open73(1, "t.qin", "NEW"), "EMPTY");
    Geometry(0.5f, {0, 0, 0, 8});
    Put("GUNIVEC", {8, 1, c.off, 0});
    ReadBack();
    std::array<float, 12> cos{};
    std::int32_t st = 9;
    kolvanter::access::ELMCOS(7, cos, st);
    EXPECT_EQ(st, c.status) << c.off;
    velkor::test::FileTest::TearDown();
    velkor::test::FileTest::SetUp();
  }
}

TEST_F(ResultsFile, ElementGeometryWithAxialEccentricities) {
  // Eccentricity 3: 0.5 along the axis at both nodes (per node, value 11
  // negative: the list starts at value 13).
  Geometry(10.0f, {0, 0, -1, 5, 3, 4});
  Put("GECCEN", {3, 0.5f, 0, 0});
  Put("GECCEN", {4, 0, 0, 0.2f});
  ReadBack();
  std::int32_t typ = 0, st = 9;
  std::array<float, 6> x{};
  std::array<float, 9> axes{};
  float len = 0, lflex = 0, e1 = 0, e2 = 0;
  kolvanter::access::GTELGM(7, typ, x, len, lflex, e1, e2, axes, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(typ, 15);
  EXPECT_FLOAT_EQ(len, 10.0f);
  EXPECT_FLOAT_EQ(x[0], 0.5f);
  EXPECT_FLOAT_EQ(x[5], 0.2f);
  EXPECT_NEAR(e1, 0.5f, 1e-3);  // the node lies before the eccentric end
  EXPECT_NEAR(e2, 0.0f, 1e-2);   // a transverse offset gives almost none
  EXPECT_NEAR(axes[0], 1.0f, 1e-3);
  kolvanter::access::GTELGM(9, typ, x, len, lflex, e1, e2, axes, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(len, -1.0f);
}

TEST_F(ResultsFile, NodeReferencesAtTheRecordsEnd) {
  // Local-axis reference -1: the last values 0, 0, 7 name unit vector 7,
  // which puts local z along global y.
  Geometry(0.5f, {0, 0, 0, -1, 0, 0, 7});
  Put("GUNIVEC", {7, 0, 1, 0});
  ReadBack();
  std::array<float, 12> cos{};
  std::int32_t st = 9;
  kolvanter::access::ELMCOS(7, cos, st);
  EXPECT_EQ(st, 0);
  EXPECT_FLOAT_EQ(cos[7], 1.0f);  // z = (0, 1, 0)
  EXPECT_FLOAT_EQ(cos[5], -1.0f); // y = z x x = (0, 0, -1)
}

TEST_F(ResultsFile, ForcesInTheElementsOwnAxes) {
  Elements();
  Geometry(10.0f, {0, 0, 0, 5});
  // Result case 2 of element 7: result points without a matrix of their
  // own, so the element's axes turn the forces.
  Put("RDPOINTS", {2, 7, 1, 0, 0, 10103, 0, 0});
  std::vector<float> v = {2, 7, 2, 1};
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= 6; ++c) v.push_back(static_cast<float>(10 * p + c));
  Put("RVFORCES", v);
  Put("RDRESREF", {2, 0, 0, 0, 0});
  ReadBack();
  const std::array<std::int32_t, 1> el = {7};
  const std::array<float, 1> xi = {1.0f};
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(1, el, xi, kIdentity, 1, 2, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rf, (std::array<float, 6>{31, 32, 33, 34, 35, 36}));
}

// Element 9 of result case 1: three points at -1, 0, +1 as element 7's
// (NTR as given), and forces 100 p + c of NC components under component
// definition DID.
void ElementNine(int ntr, int did, int nc) {
  std::vector<float> pts = {1, 9, 1, 0, 0, 10103, static_cast<float>(ntr), 0};
  pts.resize(pts.size() + 12, 0.0f);
  pts.insert(pts.end(), kIdentity.begin(), kIdentity.end());
  Put("RDPOINTS", pts);
  std::vector<float> v = {1, 9, 1, static_cast<float>(did)};
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= nc; ++c) v.push_back(static_cast<float>(100 * p + c));
  Put("RVFORCES", v);
}

// The lines of OUT that hold TEXT.
int Lines(const std::vector<std::string>& out, const std::string& text) {
  return static_cast<int>(std::count_if(out.begin(), out.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The real forces of element EL at XI under result case IRS of results
// file 1 into RF, the member axes those of the element; the status.
std::int32_t ForcesAt(std::int32_t el, float xi, std::int32_t irs, std::array<float, 6>& rf) {
  const std::array<std::int32_t, 1> els = {el};
  const std::array<float, 1> xis = {xi};
  std::array<float, 12> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(1, els, xis, kIdentity, 1, irs, rf, cf, st);
  return st;
}

// The results file made current as the readers make it, then its reads
// traced (level 4: a line for each record asked for).
void TraceReads() {
  std::array<float, 6> rf{};
  ASSERT_EQ(ForcesAt(7, -1.0f, 1, rf), 0);
  int in = 1, out = 1, ierr = -1;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 4, ierr);
}

// Elements() with a result case 2 of element 7: twice the forces of case 1.
void TwoCases() {
  Elements();
  std::vector<float> v = {2, 7, 1, 1};
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= 6; ++c) v.push_back(2.0f * static_cast<float>(10 * p + c));
  Put("RVFORCES", v);
  Put("RDRESREF", {2, 0, 0, 0, 0});
}

// The cases of element 7 in turn at its three points, PASSES times, as a
// run over the element's positions reads them once for each position.
void ReadTheCasesInTurn(int passes) {
  const std::array<std::int32_t, 3> el = {7, 7, 7};
  const std::array<float, 3> xi = {-1.0f, 0.0f, 1.0f};
  for (int pass = 0; pass < passes; ++pass)
    for (const int irs : {1, 2}) {
      SCOPED_TRACE(std::to_string(pass) + " case " + std::to_string(irs));
      std::array<float, 18> rf{};
      std::array<float, 36> cf{};
      std::int32_t st = 9;
      kolvanter::access::KVGBLC(3, el, xi, kIdentity, 1, irs, rf, cf, st);
      ASSERT_EQ(st, 0);
      for (int p = 1; p <= 3; ++p)
        for (int c = 1; c <= 6; ++c)
          EXPECT_EQ(rf[static_cast<std::size_t>(6 * (p - 1) + c - 1)], static_cast<float>(irs * (10 * p + c)));
    }
}

TEST_F(ResultsFile, TheCasesOfAnElementReadInTurnAreReadFromTheFileOnce) {
  TwoCases();
  ReadBack();
  kolvanter::access::ResultsCacheReset();
  TraceReads();
  ClearOut();
  ReadTheCasesInTurn(3);
  // Case 1 was read before the trace began.
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RVFORCES"), 1) << ::testing::PrintToString(Out());
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RDRESREF"), 1) << ::testing::PrintToString(Out());
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RBLODCMB"), 1) << ::testing::PrintToString(Out());
  // Forgotten, they are read again.
  kolvanter::access::ResultsCacheReset();
  TraceReads();
  ClearOut();
  ReadTheCasesInTurn(1);
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RVFORCES"), 1) << ::testing::PrintToString(Out());
}

// A results file opened for reading only is read out of its map, where
// a record read again costs no more than a copy of it kept: each read goes
// to the file and gives what the kept copy of a file open for writing
// gives.
TEST_F(ResultsFile, TheRecordsOfAFileOpenedForReadingOnlyAreReadAgainNotKept) {
  TwoCases();
  const struct {
    bool readOnly;
    int reads;  // of RVFORCES once traced (case 1 in hand from before)
  } cases[] = {{false, 1}, {true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readOnly ? "read only" : "open for writing");
    if (c.readOnly) {
      int ref = 1, ierr = -1;
      velkor::PSEL73(ref, ierr);
      ASSERT_EQ(ierr, 0);
      velkor::CLOS73(0, ierr);
      ASSERT_EQ(ierr, 0);
      // Opened by a later session, as this one's pool took its writes.
      velkor::QifResetForTest();
      invoka::RegistryResetForTest();
      velkor::VkResetForTest();
      velkor::VkrsltResetForTest();
      Qiftol(1);
      ASSERT_EQ(Open73(1, "r.qin", "READ"), "RESULTS");
      ref = 0;
      velkor::CSEL73(ref, ierr);
      ASSERT_EQ(ierr, 0);
    } else {
      ReadBack();
    }
    kolvanter::access::ResultsCacheReset();
    TraceReads();
    ClearOut();
    ReadTheCasesInTurn(3);
    EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RVFORCES"), c.reads) << ::testing::PrintToString(Out());
  }
}

TEST_F(ResultsFile, ARecordKeptIsNotTakenForTheFileOpenedUnderItsIndexLater) {
  Elements();
  ReadBack();
  std::array<float, 6> rf{};
  ASSERT_EQ(ForcesAt(7, -1.0f, 1, rf), 0);
  EXPECT_EQ(rf, (std::array<float, 6>{11, 12, 13, 14, 15, 16}));
  // Another file under index 1: its case 1 is complex, so the real
  // forces stay as they were and the split ones come.
  int ierr = -1;
  velkor::CLOS73(0, ierr);
  ASSERT_EQ(Open73(1, "other.qin", "NEW"), "EMPTY");
  Elements(1);
  ReadBack();
  rf.fill(5.0f);
  const std::array<std::int32_t, 1> el = {7};
  const std::array<float, 1> xi = {-1.0f};
  std::array<float, 12> cf{};
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(1, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(rf, (std::array<float, 6>{5, 5, 5, 5, 5, 5}));
  EXPECT_EQ(cf[0], 11.0f);
  EXPECT_EQ(cf[6], -11.0f);
}

TEST_F(ResultsFile, ElementsTakenInTurnHaveTheirPointsAndAxesReadOnce) {
  // Element 7 along x and element 9 along y, both with their forces in
  // their own axes (the local z from unit vector 5).
  Elements(0, 0);
  Geometry(10.0f, {0, 0, 0, 5});
  Put("GELMNT1", {109, 9, 15, 0, 1, 3});
  Put("GCOORD", {3, 0, 10, 0});
  Put("GELREF1", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5});
  ElementNine(0, 1, 6);
  ReadBack();
  // Each element alone, nothing of the other in hand.
  const float xi = 0.5f;
  std::array<std::array<float, 6>, 2> alone{};
  for (std::size_t k = 0; k < 2; ++k) {
    kolvanter::access::ResultsCacheReset();
    ASSERT_EQ(ForcesAt(k == 0 ? 7 : 9, xi, 1, alone[k]), 0);
  }
  EXPECT_NE(alone[0], alone[1]);
  kolvanter::access::ResultsCacheReset();
  TraceReads();
  ClearOut();
  // As a joint check asks for the members at a joint in turn.
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(std::to_string(pass) + " element " + std::to_string(k));
      std::array<float, 6> rf{};
      ASSERT_EQ(ForcesAt(k == 0 ? 7 : 9, xi, 1, rf), 0);
      EXPECT_EQ(rf, alone[k]);
    }
  // Element 7 was read before the trace began.
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RDPOINTS"), 1) << ::testing::PrintToString(Out());
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: GELMNT1"), 1) << ::testing::PrintToString(Out());
  EXPECT_EQ(Lines(Out(), "GRES73, IDGR: RVFORCES"), 1) << ::testing::PrintToString(Out());
}

// Element 7 as Elements() writes it; element 8 with seven result points
// (forces 100 p + c at point p) under component definition 2, which lacks
// torsion (code 10: N, Qy, Qz, My, Mz); element 9 with three points as
// element 7, under definition 2.
void SevenPointElement() {
  Elements();
  Put("RDFORCES", {2, 5, 1, 2, 3, 11, 12});
  Put("RDIELCOR", {2, 0, 0, 0, -1, -0.6666667f, -0.3333333f, 0, 0.3333333f, 0.6666667f, 1});
  std::vector<float> pts = {2, 8, 2, 0, 0, 10107, 1, 0};
  pts.resize(pts.size() + 28, 0.0f);
  pts.insert(pts.end(), kIdentity.begin(), kIdentity.end());
  Put("RDPOINTS", pts);
  std::vector<float> v8 = {1, 8, 2, 2};
  for (int p = 1; p <= 7; ++p)
    for (int c = 1; c <= 5; ++c) v8.push_back(static_cast<float>(100 * p + c));
  Put("RVFORCES", v8);
  ElementNine(1, 2, 5);
}

TEST_F(ResultsFile, SevenPointsAndADefinitionWithoutTorsion) {
  SevenPointElement();
  ReadBack();
  ClearOut();
  // Element 7 has torsion; element 9 after it has none, and its moments
  // come from places 4 and 5.  Element 8 at one of its points gives that
  // point, between two of them nothing: seven points cannot be fitted.
  const std::array<std::int32_t, 4> el = {7, 9, 8, 8};
  const std::array<float, 4> xi = {-1.0f, -1.0f, 0.3333333f, 0.1f};
  std::array<float, 24> rf;
  rf.fill(5.0f);
  std::array<float, 48> cf;
  cf.fill(5.0f);
  std::int32_t st = 9;
  kolvanter::access::KVGBLC(4, el, xi, kIdentity, 1, 1, rf, cf, st);
  EXPECT_EQ(st, 1);
  EXPECT_FLOAT_EQ(rf[3], 14.0f);
  EXPECT_EQ(std::vector<float>(rf.begin() + 6, rf.begin() + 12),
            (std::vector<float>{101, 102, 103, 0, 104, 105}));
  EXPECT_EQ(std::vector<float>(rf.begin() + 12, rf.begin() + 18),
            (std::vector<float>{501, 502, 503, 0, 504, 505}));
  EXPECT_TRUE(std::all_of(rf.begin() + 18, rf.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(std::all_of(cf.begin() + 36, cf.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(velkor::test::Contains(Out(), "KVGBLC Result point not matching.")) << ::testing::PrintToString(Out());
  EXPECT_TRUE(velkor::test::Contains(Out(), "Element        8 Position    4 coordinate"))
      << ::testing::PrintToString(Out());
}

// The forces at one position alone: that position's are those of a read
// of all, the others as the caller's arrays held them, and the status and
// what is told the same.
TEST_F(ResultsFile, ForcesAtOnePositionAloneAreThoseOfAReadOfAll) {
  struct Layout {
    std::vector<float> points;  // none: seven points beside element 7
    std::array<std::int32_t, 5> el;
    std::int32_t unserved;  // the position without forces, always set to 0
  };
  // Element 5 has no forces; element 8 cannot be fitted between its seven
  // points, which is told.
  const std::vector<Layout> layouts = {{{-1.0f, 0.0f, 1.0f}, {7, 7, 5, 7, 7}, 3},
                                       {{-1.0f, -0.3f, 0.4f, 1.0f}, {7, 7, 5, 7, 7}, 3},
                                       {{}, {7, 8, 9, 8, 7}, 2}};
  const std::array<float, 5> xi = {-1.0f, 0.2f, 0.5f, 0.3333333f, 0.55f};
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    int ierr = -1;
    velkor::CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    kolvanter::access::ResultsCacheReset();
    ASSERT_EQ(Open73(1, "one" + std::to_string(l) + ".qin", "NEW"), "EMPTY");
    if (layouts[l].points.empty()) SevenPointElement();
    else PointsAt(layouts[l].points);
    ReadBack();
    const auto read = [&](std::int32_t at, std::array<float, 30>& rf, std::string& told) {
      std::array<float, 60> cf{};
      std::int32_t st = 9;
      ClearOut();
      kolvanter::access::KVGBLC(5, layouts[l].el, xi, kIdentity, 1, 1, rf, cf, st, at);
      for (const std::string& line : Out()) told += line + "\n";
      return st;
    };
    std::array<float, 30> all{};
    std::string toldAll;
    const std::int32_t stAll = read(0, all, toldAll);
    EXPECT_EQ(stAll, 1);
    EXPECT_EQ(toldAll.empty(), l < 2) << toldAll;
    for (std::int32_t at = 1; at <= 5; ++at) {
      SCOPED_TRACE(testing::Message() << "layout " << l << ", position " << at);
      std::array<float, 30> rf{};
      rf.fill(7.0f);
      std::string told;
      EXPECT_EQ(read(at, rf, told), stAll);
      EXPECT_EQ(told, toldAll);
      for (std::size_t k = 0; k < rf.size(); ++k) {
        const std::int32_t p = static_cast<std::int32_t>(k / 6) + 1;
        EXPECT_EQ(rf[k], p == at ? all[k] : p == layouts[l].unserved ? 0.0f : 7.0f) << k;
      }
    }
  }
}

TEST_F(ResultsFile, NodeValuesTurnedToGlobalAxes) {
  Put("BNDOF", {5, 3, 0});
  Put("BNDOF", {6, 0, 0});
  Put("BNTRCOS", {3, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  ReadBack();
  const std::array<std::int32_t, 3> dof = {1, 2, 3};
  std::array<float, 3> v = {1, 2, 3};
  std::int32_t st = 9;
  kolvanter::access::TRNDIS(5, 0, dof, 3, v, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(v, (std::array<float, 3>{2, -1, 3}));
  // Only degrees of freedom 3 and 6 given: the others count as 0.
  const std::array<std::int32_t, 2> d36 = {3, 6};
  std::array<float, 2> w = {4, 5};
  kolvanter::access::TRNDIS(5, 0, d36, 2, w, st);
  EXPECT_EQ(w, (std::array<float, 2>{4, 5}));
  std::array<float, 3> keep = {0.1f, 0.2f, 0.3f};
  kolvanter::access::TRNDIS(6, 0, dof, 3, keep, st);
  EXPECT_EQ(keep, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
  // A node without its record is an error for the caller, not a stop.
  kolvanter::access::TRNDIS(77, 0, dof, 3, keep, st);
  EXPECT_NE(st, 0);
}

TEST_F(ResultsFile, NodeMotionsAndReactionsThroughTheirDefinitions) {
  Table("RVNODDIS", {2, 10});
  Table("RVNODVEL", {2, 10});
  Table("RVNODREA", {2, 10});
  Table("RDNODRES", {3});
  Table("RDNODREA", {3});
  Table("RDRESREF", {2});
  Put("RDRESREF", {1, 0, 0, 0, 0});
  // Definition 2 lists the translations only.
  Put("RDNODRES", {2, 3, 1, 2, 3});
  Put("RVNODDIS", {1, 4, 2, 0, 0.1f, 0.2f, 0.3f});
  Put("RVNODVEL", {1, 9, 2, 0, 1, 1, 1});
  // Reactions: result case, node, definition, -, transformation flag,
  // values from word 7.
  Put("RDNODREA", {1, 6, 1, 2, 3, 4, 5, 6});
  Put("RVNODREA", {1, 4, 1, 0, 0, 1, 2, 3, 4, 5, 6});
  ReadBack();
  std::array<float, 6> r;
  r.fill(7.0f);
  std::array<float, 12> c{};
  std::int32_t st = 0;
  kolvanter::access::NODRES(4, 1, 1, 1, r, c, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r, (std::array<float, 6>{0.1f, 0.2f, 0.3f, 0, 0, 0}));
  ClearOut();
  // Displacements of a node without a record: status 1 and no message;
  // velocities: the warning.
  kolvanter::access::NODRES(5, 1, 1, 1, r, c, st);
  EXPECT_EQ(st, 1);
  notika::MSGCLR();
  st = 0;
  kolvanter::access::NODRES(5, 2, 1, 1, r, c, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(velkor::test::Contains(Out(), "Node without Velocities:")) << ::testing::PrintToString(Out());
  st = 0;
  kolvanter::access::NODRES(4, 4, 1, 1, r, c, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
  kolvanter::access::NODRES(5, 4, 1, 1, r, c, st);  // a node without reactions
  EXPECT_EQ(st, 1);
}

TEST_F(ResultsFile, ExternalElementNumbers) {
  Put("GELMNT1", {101, 1, 15, 0});
  Put("GELMNT1", {103, 3, 15, 0});
  ReadBack();
  std::int32_t ext = 0, st = 9;
  kolvanter::access::GTEEXT(3, ext, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ext, 103);
  ClearOut();
  kolvanter::access::GTEEXT(9, ext, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(ext, -1);
  EXPECT_TRUE(velkor::test::Contains(Out(), "GTEEXT: Error from QIFTOOL:")) << ::testing::PrintToString(Out());
}

// Inside a run's scope the numbers come from one table of the element
// records, with the answers of the walk: a gap in the internal numbers and
// a number beyond the last are not found.  The table stands until the
// readers are told of another file (ResultsCacheReset) or the last scope
// ends: an element written meanwhile is found only then, and after the
// scope every call reads the records again.
TEST_F(ResultsFile, ExternalElementNumbersOfARun) {
  Put("GELMNT1", {101, 1, 15, 0});
  Put("GELMNT1", {103, 3, 15, 0});
  Put("GELMNT1", {107, 7, 15, 0});
  ReadBack();
  struct Want {
    std::int32_t internal, external, status;
  };
  const auto check = [&](const std::vector<Want>& wants) {
    for (const Want& w : wants) {
      std::int32_t ext = 0, st = 9;
      ClearOut();
      kolvanter::access::GTEEXT(w.internal, ext, st);
      EXPECT_EQ(ext, w.external) << w.internal;
      EXPECT_EQ(st, w.status) << w.internal;
      EXPECT_EQ(velkor::test::Contains(Out(), "GTEEXT: Error from QIFTOOL:"), w.status != 0)
          << w.internal << ::testing::PrintToString(Out());
    }
  };
  const std::vector<Want> written = {{3, 103, 0}, {1, 101, 0}, {7, 107, 0}, {2, -1, -1}, {9, -1, -1}};
  check(written);
  {
    const kolvanter::access::ElementNumberScope run;
    check(written);
    check(written);
    {
      const kolvanter::access::ElementNumberScope inner;
      check({{7, 107, 0}});
    }
    // The element 2 written into the gap.
    Put("GELMNT1", {102, 2, 15, 0});
    check({{2, -1, -1}, {3, 103, 0}});
    kolvanter::access::ResultsCacheReset();
    check({{2, 102, 0}, {3, 103, 0}, {9, -1, -1}});
  }
  check({{2, 102, 0}, {7, 107, 0}, {9, -1, -1}});
}

// The readers' first force read of a run declares the file that was
// current already (as in a worker process of the run): that switch keeps
// the run's table, while another file opened under the same index makes
// it again from that file's records.
TEST_F(ResultsFile, ARunsElementNumbersOutlastASwitchToTheSameFile) {
  Elements();
  Geometry(10.0f, {0, 0, 0, 5});
  Put("GELMNT1", {101, 1, 15, 0});
  ReadBack();
  const auto external = [](std::int32_t internal) {
    std::int32_t ext = 0, st = 9;
    kolvanter::access::GTEEXT(internal, ext, st);
    return ext;
  };
  const kolvanter::access::ElementNumberScope run;
  EXPECT_EQ(external(1), 101);
  // Written after the table was made: not in it while it stands.
  Put("GELMNT1", {102, 2, 15, 0});
  ReadBack();
  const std::int32_t switches = kolvanter::access::ResultsFileSwitches();
  std::array<float, 6> rf{};
  ASSERT_EQ(ForcesAt(7, -1.0f, 1, rf), 0);
  EXPECT_EQ(rf, (std::array<float, 6>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(kolvanter::access::ResultsFileSwitches(), switches + 1);
  EXPECT_EQ(external(2), -1);
  EXPECT_EQ(external(7), 107);
  // Another file under index 1, with no switch of the readers.
  int ierr = -1;
  velkor::CLOS73(0, ierr);
  ASSERT_EQ(Open73(1, "other.qin", "NEW"), "EMPTY");
  Put("GELMNT1", {202, 2, 15, 0});
  ReadBack();
  EXPECT_EQ(external(2), 202);
  EXPECT_EQ(external(1), -1);
  EXPECT_EQ(kolvanter::access::ResultsFileSwitches(), switches + 1);
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// Forces between result points from the end-1 forces and the loads.
TEST(ElementLoadForces, UniformLoadAlongZ) {
  kolvanter::access::ElementLoads loads;
  const float le = 4.0f, q = 3.0f;
  kolvanter::access::LineLoad l;
  l.x1 = 0.0f;
  l.x2 = le;
  l.qs = {0, 0, q};
  l.qe = {0, 0, q};
  loads.lines.push_back(l);
  const std::array<float, 6> f1 = {1, 2, 5, 7, 11, 13};
  std::array<float, 6> out{};
  kolvanter::access::LODFRC(0, f1, 0.0f, le, loads, out);
  const float h = le / 2.0f;
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[2], 5.0f - q * h);
  EXPECT_FLOAT_EQ(out[3], 7.0f);
  EXPECT_FLOAT_EQ(out[4], 11.0f - 5.0f * h + q * h * h / 2.0f);
  EXPECT_FLOAT_EQ(out[5], 13.0f + 2.0f * h);
}

TEST(ElementLoadForces, PointLoadsAndASignChange) {
  const float le = 10.0f;
  const std::array<float, 6> zero{};
  std::array<float, 6> out{};
  // A point load exactly at end 1 counts half, at the arm x - Le/200.
  kolvanter::access::ElementLoads at0;
  at0.points.push_back({0.0f, {0, 4, 0}, {}});
  kolvanter::access::LODFRC(0, zero, 0.0f, le, at0, out);
  EXPECT_FLOAT_EQ(out[1], 2.0f);
  EXPECT_FLOAT_EQ(out[5], 2.0f * (5.0f - 0.05f));
  // A point load at or beyond the position has no effect.
  kolvanter::access::ElementLoads beyond;
  beyond.points.push_back({5.0f, {0, 4, 0}, {}});
  kolvanter::access::LODFRC(0, zero, 0.0f, le, beyond, out);
  EXPECT_EQ(out, zero);
  // A line load from +2 to -2 over the first half: two triangles of
  // resultants +-2.5 each at a third of their own length from the loaded
  // end; the total force is zero.
  kolvanter::access::ElementLoads tri;
  kolvanter::access::LineLoad l;
  l.x1 = 0.0f;
  l.x2 = 5.0f;
  l.qs = {0, 2, 0};
  l.qe = {0, -2, 0};
  tri.lines.push_back(l);
  kolvanter::access::LODFRC(0, zero, 0.0f, le, tri, out);
  EXPECT_NEAR(out[1], 0.0f, 1e-6);
  // Moments at x = 5: +2.5 at 2.5 + 2.5*2/3, -2.5 at 2.5/3.
  EXPECT_NEAR(out[5], 2.5f * (2.5f * 2.0f / 3.0f + 2.5f) - 2.5f * (2.5f / 3.0f), 1e-4);
}

TEST_F(ResultsFile, AxesThatCannotBeFormedAreToldWithoutAResultsFileStatus) {
  struct Case {
    const char* what;
    bool geometry;  // the element's two nodes, both at the origin, and its axis reference written
    int status;     // of the read
    bool placed;    // the element and result data named
  };
  // Without the element record its axes are not known (-1); with its two
  // nodes at one place the axes have no direction (1).
  const Case cases[] = {{"no element record", false, -1, true}, {"nodes at one place", true, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kolvanter::access::ResultsCacheReset();
    velkor::VkrsltResetForTest();
    Qiftol(1);
    ASSERT_EQ(Open73(1, std::string(c.geometry ? "g" : "n") + ".qin", "NEW"), "EMPTY");
    ClearOut();
    Elements(0, 0);
    if (c.geometry) Geometry(0.0f, {0, 0, 0, 5});
    ReadBack();
    std::array<float, 6> rf{};
    EXPECT_EQ(ForcesAt(7, -1.0f, 1, rf), c.status);
    const auto out = Out();
    EXPECT_TRUE(velkor::test::Contains(out, "Result transformation not defined.")) << ::testing::PrintToString(out);
    EXPECT_TRUE(velkor::test::Contains(out, "Using element transformation failed.")) << ::testing::PrintToString(out);
    EXPECT_FALSE(velkor::test::Contains(out, "ERROR MESSAGE NOT DEFINED")) << ::testing::PrintToString(out);
    EXPECT_EQ(velkor::test::Contains(out, "Element        7"), c.placed) << ::testing::PrintToString(out);
    EXPECT_EQ(std::vector<float>(rf.begin(), rf.end()), std::vector<float>(6, 0.0f));
    velkor::test::FileTest::TearDown();
    velkor::test::FileTest::SetUp();
  }
}

}  // namespace
}  // namespace acctest
