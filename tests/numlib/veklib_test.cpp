// Vector, matrix and geometry routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "numlib/veklib.h"

namespace {

using namespace veklib;
using strlib::kFalse;
using strlib::kTrue;
using V = std::vector<float>;
using IV = std::vector<std::int32_t>;

// Exercises the veklib routines on small inputs whose results can be worked out by hand: vectors,
// matrices, planes and lines, sorting and fills. Matrices are stored by columns, and the index and
// pivot arrays count from 1. Outputs are often preset to a marker, which shows whether a routine
// wrote them or left them alone. Several calls in a test share outputs and work arrays, so their
// order matters.
TEST(Vectors, DotNormDistanceAndEmptyCounts) {
  const V a{1, 2, 3}, b{4, -5, 6};
  float d = -1;
  MTDOT(a, b, 3, d);
  EXPECT_EQ(d, 12.0f);
  // An empty sum must still be written, replacing the 12 left by the call before.
  MTDOT(a, b, 0, d);
  EXPECT_EQ(d, 0.0f);
  EXPECT_EQ(MTNORM(2, V{3, 4}), 5.0f);
  EXPECT_EQ(MTNORM(0, a), 0.0f);
  // The differences 2, 3, 6 give sqrt(4 + 9 + 36) = 7.
  EXPECT_EQ(MTDIST(3, V{1, 1, 1}, V{3, 4, 7}), 7.0f);
  EXPECT_EQ(MTDIST(0, a, b), 0.0f);
}

TEST(Vectors, UnitAndCross) {
  V v{3, 0, 4};
  // Input and output are the same vector, so the length must be complete before the first
  // component is replaced.
  MTUNIT(v, 3, v);  // in place
  EXPECT_EQ(v, (V{0.6f, 0.0f, 0.8f}));
  V zero{0, 0, 0}, u{9, 9, 9};
  // A zero vector yields zeros, not the NaN of 0/0.
  MTUNIT(zero, 3, u);
  EXPECT_EQ(u, zero);
  V a{1, 0, 0}, b{0, 1, 0};
  // The third component needs the old a[0] and a[1], so storing results as they are formed would
  // spoil it.
  MTCROS(a, b, a);  // the result may overwrite an input
  EXPECT_EQ(a, (V{0, 0, 1}));
}

TEST(Vectors, UnitDirection) {
  strlib::Logical ok = 0;
  V dir(4, 9.0f);
  MTUVEC(V{1, 2, 3}, V{1, 2, 5}, 1e-3f, ok, dir);
  EXPECT_EQ(ok, kTrue);
  // The fourth entry is 3, the direction times the first point; the distance between the points
  // would be 2.
  EXPECT_EQ(dir, (V{0, 0, 1, 3}));
  MTUVEC(V{1, 2, 3}, V{1, 2, 3}, 1e-3f, ok, dir);
  EXPECT_EQ(ok, kFalse);
  // A refusal clears all four entries, so the earlier direction does not linger.
  EXPECT_EQ(dir, (V{0, 0, 0, 0}));
  MTUVEC(V{1, 2, 3}, V{1, 2, 5}, 0.0f, ok, dir);  // no tolerance: refused
  EXPECT_EQ(ok, kFalse);
}

TEST(Matrices, MultiplyTransposeCopy) {
  // a = [1 2; 3 4; 5 6] (3 x 2), b = [1 0 2; 0 1 3] (2 x 3), by columns.
  const V a{1, 3, 5, 2, 4, 6}, b{1, 0, 0, 1, 2, 3};
  V c(9, -1.0f);
  // The sizes are rows of a, the shared dimension, and columns of b. Entry (1, 3) is 1 * 2 + 2 * 3
  // = 8 and lands at index 6.
  MTMULT(a, b, c, 3, 2, 3);
  EXPECT_EQ(c, (V{1, 3, 5, 2, 4, 6, 8, 18, 28}));
  V c0(9, -1.0f);
  // With a shared dimension of 0 each sum is empty, and zeros must replace the -1 marks.
  MTMULT(a, b, c0, 3, 0, 3);
  EXPECT_EQ(c0, V(9, 0.0f));
  V m{1, 2, 3, 4};
  MTTRAN(m, 2);
  EXPECT_EQ(m, (V{1, 3, 2, 4}));
  V copy(6, 0.0f);
  MTCOPY(a, copy, 3, 2);
  EXPECT_EQ(copy, a);
}

TEST(Matrices, InverseAndItsStatuses) {
  V w(3 * 5), ainv(9);
  IV ip(3);
  std::int32_t status = 1;
  V one{4}, oneInv{0};
  MTINV(one, 1, oneInv, w, ip, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(oneInv[0], 0.25f);

  // A permutation is needed at the first column.
  const V a{0, 1, 2, 2, 1, 0, 1, 3, 1};
  MTINV(a, 3, ainv, w, ip, status);
  ASSERT_EQ(status, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = 0;
      // Row i, column k of a is a[k * 3 + i]; the product is checked against the unit matrix.
      for (int k = 0; k < 3; ++k) s += a[k * 3 + i] * ainv[j * 3 + k];
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-6f) << i << "," << j;
    }

  // In place.
  V b = a;
  MTINV(b, 3, b, w, ip, status);
  EXPECT_EQ(status, 0);
  // Exact equality: inverting in place must follow the same arithmetic as inverting into another
  // array.
  EXPECT_EQ(b, ainv);

  // By columns this is the rows (1, 2) and (1, 2). The singular matrix gives -2 and leaves the
  // output as it was.
  V equalRows{1, 1, 2, 2}, untouched(4, 7.0f);
  MTINV(equalRows, 2, untouched, w, ip, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(untouched, V(4, 7.0f));
  MTINV(one, 0, oneInv, w, ip, status);
  EXPECT_EQ(status, -1);
}

TEST(Matrices, FactorAndSolveLeaveThePermutedSolution) {
  V a{0, 1, 2, 2, 1, 0, 1, 3, 1};  // rows [0 2 1; 1 1 3; 2 0 1]
  IV ip(3);
  std::int32_t status = 1;
  // The factors replace a, and MTLUBS below needs both them and ip.
  MTLUDC(a, ip, 3, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ip[0], 3);  // largest |a(i,1)| is in row 3
  // Solve for x = (1, 2, 3): b = A x = (7, 12, 5).
  const V b{7, 12, 5};
  V x(3);
  MTLUBS(a, ip, 3, x, b, status);
  ASSERT_EQ(status, 0);
  // Unknown j is found at position ip(j), not j. As ip(1) is 3, the first unknown is in x[2].
  for (int j = 1; j <= 3; ++j) EXPECT_NEAR(x[ip[j - 1] - 1], static_cast<float>(j), 1e-5f);
  MTLUDC(a, ip, 0, status);
  EXPECT_EQ(status, -1);
}

TEST(Geometry, PlaneThroughThreePoints) {
  strlib::Logical ok = 0;
  V plane(4, 9.0f);
  MTPLAN(V{0, 0, 0}, V{1, 0, 0}, V{0, 1, 0}, 1e-3f, 1e-2f, ok, plane);
  EXPECT_EQ(ok, kTrue);
  // (p3 - p1) x (p2 - p1) = (0, 1, 0) x (1, 0, 0) = (0, 0, -1); swapping p2 and p3 would turn the
  // normal round.
  EXPECT_EQ(plane, (V{0, 0, -1, 0}));

  // The angle at p3 is too sharp; the retry with (V1, V3) succeeds.
  MTPLAN(V{0, 0, 0}, V{1, 0, 0}, V{0.5f, 1000, 0}, 1e-3f, 1e-2f, ok, plane);
  EXPECT_EQ(ok, kTrue);
  EXPECT_NEAR(plane[0], 0.0f, 1e-6f);
  EXPECT_NEAR(plane[1], 0.0f, 1e-6f);
  EXPECT_NEAR(plane[2], -1.0f, 1e-6f);
  EXPECT_NEAR(plane[3], 0.0f, 1e-6f);

  // Offset plane z = 2, normal along (p3 - p1) x (p2 - p1).
  MTPLAN(V{0, 0, 2}, V{0, 1, 2}, V{1, 0, 2}, 1e-3f, 1e-2f, ok, plane);
  EXPECT_EQ(ok, kTrue);
  // The fourth entry is the normal times a point of the plane, here 2.
  EXPECT_EQ(plane, (V{0, 0, 1, 2}));

  const V bad[][3] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}},   // two equal points
                      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},   // on one line
                      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}};  // one point
  for (const auto& pts : bad) {
    // Refilled on each pass, so the zeros expected below must come from this call.
    plane.assign(4, 9.0f);
    MTPLAN(pts[0], pts[1], pts[2], 1e-3f, 1e-2f, ok, plane);
    EXPECT_EQ(ok, kFalse);
    EXPECT_EQ(plane, (V{0, 0, 0, 0}));
  }
  // The points are good; the zero distance tolerance alone causes the refusal.
  MTPLAN(V{0, 0, 0}, V{1, 0, 0}, V{0, 1, 0}, 0.0f, 1e-2f, ok, plane);
  EXPECT_EQ(ok, kFalse);
}

TEST(Geometry, LocalAxes) {
  V t(12, 9.0f);
  strlib::Logical err = 0;
  // The third point only fixes the plane: its x part of 5 is dropped, and local y is still (0, 1,
  // 0).
  MTAXES(V{0, 0, 0}, V{2, 0, 0}, V{5, 3, 0}, 1e-4f, t, err);
  EXPECT_EQ(err, kFalse);
  EXPECT_EQ(t, (V{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));

  // Origin at (1, 2, 3), local x along global y, local y along -x.
  MTAXES(V{1, 2, 3}, V{1, 5, 3}, V{-4, 2, 3}, 1e-4f, t, err);
  ASSERT_EQ(err, kFalse);
  // t is a 3 x 4 matrix by columns, the rotation followed by the shift. Here the shift is (-2, 1,
  // -3), so the origin (1, 2, 3) maps to zero.
  auto local = [&](const V& x) {
    V r(3);
    for (int i = 0; i < 3; ++i) r[i] = t[i] * x[0] + t[3 + i] * x[1] + t[6 + i] * x[2] + t[9 + i];
    return r;
  };
  EXPECT_EQ(local(V{1, 2, 3}), (V{0, 0, 0}));
  EXPECT_EQ(local(V{1, 3, 3}), (V{1, 0, 0}));
  EXPECT_EQ(local(V{0, 2, 3}), (V{0, 1, 0}));
  EXPECT_EQ(local(V{1, 2, 4}), (V{0, 0, 1}));

  MTAXES(V{0, 0, 0}, V{2, 0, 0}, V{4, 0, 0}, 1e-4f, t, err);
  // err is true on failure, the reverse of ok in MTPLAN and MTUVEC.
  EXPECT_EQ(err, kTrue);
  // The first two points coincide, so there is no local x direction.
  MTAXES(V{0, 0, 0}, V{0, 0, 0}, V{4, 1, 0}, 1e-4f, t, err);
  EXPECT_EQ(err, kTrue);
}

TEST(Geometry, ProjectionOnALine) {
  V foot(3);
  float dist = -1, s = -1;
  MTPRJL(V{1, 1, 0}, V{0, 0, 0}, V{2, 0, 0}, 3, foot, dist, s);
  EXPECT_EQ(foot, (V{1, 0, 0}));
  EXPECT_EQ(dist, 1.0f);
  // s is the fraction of the way from a to b: 1 out of 2.
  EXPECT_EQ(s, 0.5f);
  MTPRJL(V{5, 0, 0}, V{0, 0, 0}, V{2, 0, 0}, 3, foot, dist, s);  // beyond b
  // s is not limited to 0..1: 5 / 2 = 2.5, and the foot lies beyond b.
  EXPECT_EQ(s, 2.5f);
  EXPECT_EQ(foot, (V{5, 0, 0}));
  EXPECT_EQ(dist, 0.0f);
  // Without a direction the foot is a itself, at distance 5 from (3, 4, 0).
  MTPRJL(V{3, 4, 0}, V{0, 0, 0}, V{0, 0, 0}, 3, foot, dist, s);  // a = b
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(foot, (V{0, 0, 0}));
  EXPECT_EQ(dist, 5.0f);
}

TEST(Geometry, ProjectionOnAPlane) {
  V foot(3);
  float dist = -1, side = 0;
  // The plane is normal . x = fourth entry. The distance carries no sign; side tells which side
  // the point is on.
  MTPRJP(V{0, 0, -2}, V{0, 0, 1, 0}, 3, foot, dist, side);
  EXPECT_EQ(foot, (V{0, 0, 0}));
  EXPECT_EQ(dist, 2.0f);
  EXPECT_EQ(side, -1.0f);
  MTPRJP(V{1, 2, 3}, V{0, 0, 2, 6}, 3, foot, dist, side);  // on the plane, normal not unit
  EXPECT_EQ(foot, (V{1, 2, 3}));
  EXPECT_EQ(dist, 0.0f);
  // A point on the plane counts as the positive side.
  EXPECT_EQ(side, 1.0f);
  MTPRJP(V{0, 0, 5}, V{0, 0, 2, 6}, 3, foot, dist, side);
  EXPECT_EQ(foot, (V{0, 0, 3}));
  // Divided by the length of the normal: (2 * 5 - 6) / 2 = 2.
  EXPECT_EQ(dist, 2.0f);
  EXPECT_EQ(side, 1.0f);
  MTPRJP(V{1, 2, 3}, V{0, 0, 0, 6}, 3, foot, dist, side);  // no normal
  EXPECT_EQ(foot, (V{1, 2, 3}));
  EXPECT_EQ(dist, 0.0f);
  EXPECT_EQ(side, 1.0f);
}

TEST(Sorting, IndexSortTies) {
  IV idx(3, 0);
  MTISRT(3, V{2, 1, 2}, idx);
  EXPECT_EQ(idx, (IV{2, 1, 3}));
  // A negative count sorts downwards. Ties come out reversed too, 3 before 1, so this is the
  // upward order read backwards.
  MTISRT(-3, V{2, 1, 2}, idx);
  EXPECT_EQ(idx, (IV{3, 1, 2}));
  IV untouched{7};
  MTISRT(0, V{1}, untouched);
  EXPECT_EQ(untouched, IV{7});
  // Every index exactly once, also with keys no finite bound exceeds.
  IV five(5);
  MTISRT(5, V{INFINITY, 1, INFINITY, -INFINITY, 0}, five);
  EXPECT_EQ(five, (IV{4, 5, 2, 1, 3}));
}

TEST(Sorting, RadixSortIsStableAndKeepsCompanions) {
  IV keys{3, 1, 3}, comp{10, 20, 30}, wk(3), wc(3);
  std::int32_t status = 1;
  MTRSRT(3, keys, comp, wk, wc, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(keys, (IV{1, 3, 3}));
  // The equal keys 3 keep their companions in input order, 10 before 30.
  EXPECT_EQ(comp, (IV{20, 10, 30}));

  // Full 31-bit keys (eight passes) and keys of every digit position.
  IV big{2147483647, 0, 65536, 255, 16777216, 256, 2147483647, 15, 1};
  IV bigComp{1, 2, 3, 4, 5, 6, 7, 8, 9}, wk9(9), wc9(9);
  MTRSRT(9, big, bigComp, wk9, wc9, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(big, (IV{0, 1, 15, 255, 256, 65536, 16777216, 2147483647, 2147483647}));
  EXPECT_EQ(bigComp, (IV{2, 9, 8, 4, 6, 3, 5, 1, 7}));

  IV neg{5, -1, 3}, negComp{1, 2, 3};
  // A negative key is refused with both arrays intact, although it is not the first one.
  MTRSRT(3, neg, negComp, wk, wc, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(neg, (IV{5, -1, 3}));
  EXPECT_EQ(negComp, (IV{1, 2, 3}));
  IV none{4};
  MTRSRT(0, none, none, wk, wc, status);
  EXPECT_EQ(status, 0);
}

TEST(Fills, FillsAndExtremes) {
  V r(3, 0.0f);
  MTFILL(3, 2.5f, r);
  EXPECT_EQ(r, V(3, 2.5f));
  IV ia(2, 0);
  MTSETI(2, -4, ia);
  EXPECT_EQ(ia, IV(2, -4));
  MTFILL(0, 1.0f, r);
  EXPECT_EQ(r, V(3, 2.5f));
  const V v{3, -1, 7, -9, 5, 8};
  EXPECT_EQ(MTVMIN(6, v, 1), -9.0f);
  EXPECT_EQ(MTVMAX(6, v, 1), 8.0f);
  // The count is the number of elements visited, not the length of v.
  EXPECT_EQ(MTVMIN(3, v, 2), 3.0f);  // 3, 7, 5
  EXPECT_EQ(MTVMAX(3, v, 2), 7.0f);
  EXPECT_EQ(MTVMIN(0, v, 1), 0.0f);
  EXPECT_EQ(MTVMAX(0, v, 1), 0.0f);
  // A stride of zero or less returns the first element, 3, not an extreme of the vector.
  EXPECT_EQ(MTVMIN(6, v, 0), 3.0f);
  EXPECT_EQ(MTVMAX(6, v, -2), 3.0f);
}

TEST(Version, VeklibIdentifiesItself) {
  strlib::FText<8> name, version;
  strlib::FText<30> descr;
  strlib::FText<8> note;
  strlib::FText<1> one;
  strlib::FText<11> date;
  VERSION_13(name.span(), descr.span(), version.span(), note.span(), one.span(), date.span());
  EXPECT_EQ(name.trimmed(), "VEKLIB");
  EXPECT_EQ(descr.trimmed(), "RYXS Mathematical Library");
  EXPECT_EQ(version.trimmed(), "5.3-10");
  EXPECT_TRUE(note.blank());
  // view() keeps blanks, so this expects the one-character field to hold a blank.
  EXPECT_EQ(one.view(), " ");
  EXPECT_EQ(date.view(), "30-MAY-2011");
}

}  // namespace
