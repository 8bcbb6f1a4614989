// The generalised symmetric eigenvalue solver against problems with known
// solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "numlib/numlb.h"

namespace {


// Runs RSG on pairs A z = lambda B z whose solutions are known and checks values, vectors, status
// and what becomes of the arguments. Problem stores both matrices by columns with leading
// dimension nm and order n, and Solve passes a copy of it to RSG. Tests that look at the arrays
// after the call use RSG directly, because the changes made to Solve's copy are lost. Chain and
// ChainEigenvalue belong together: one builds the matrices, the other gives their eigenvalues.
struct Problem {
  int nm, n;
  std::vector<double> a, b;
  Problem(int nm_, int n_) : nm(nm_), n(n_), a(nm_ * nm_, 0.0), b(nm_ * nm_, 0.0) {}
  // Indices count from 1 and columns are nm apart: with nm = 4, A(2, 3) is a[2 * 4 + 1] = a[9].
  double& A(int i, int j) { return a[(j - 1) * nm + (i - 1)]; }
  double& B(int i, int j) { return b[(j - 1) * nm + (i - 1)]; }
};

struct Solution {
  std::vector<double> w, z;
  // RSG has to replace the -1; no test expects it as a status.
  int ierr = -1;
};

// p is taken by value since RSG writes into a and b; the caller can still use its own matrices for
// residuals.
Solution Solve(Problem p, int matz) {
  Solution s;
  s.w.assign(p.n, 0.0);
  s.z.assign(p.nm * p.nm, 0.0);
  std::vector<double> fv1(p.n), fv2(p.n);
  numlb::RSG(p.nm, p.n, p.a, p.b, s.w, matz, s.z, fv1, fv2, s.ierr);
  return s;
}

// Stiffness (2, -1) and consistent mass (4, 1)/6 of n linear elements share
// the eigenvectors sin(j k theta): lambda_k = 6 (1 - cos t)/(2 + cos t),
// t = k pi/(n + 1).  Only the upper triangles are filled.
Problem Chain(int nm, int n) {
  Problem p(nm, n);
  for (int i = 1; i <= n; ++i) {
    p.A(i, i) = 2.0;
    p.B(i, i) = 4.0 / 6.0;
    // The last row has no right-hand neighbour.
    if (i < n) {
      p.A(i, i + 1) = -1.0;
      p.B(i, i + 1) = 1.0 / 6.0;
    }
  }
  return p;
}

// The cosine falls as k goes from 1 to n, so the values rise, in the order in which w is compared.
// Check for n = 1: c = 0 gives 3, which is 2 / (4/6).
double ChainEigenvalue(int n, int k) {
  const double c = std::cos(k * std::numbers::pi / (n + 1));
  return 6.0 * (1.0 - c) / (2.0 + c);
}

// Full symmetric matrix from an upper triangle.
double Sym(Problem& p, bool isA, int i, int j) {
  // Entries below the diagonal are zero in Chain's storage, so they are fetched from their mirror
  // position.
  if (i > j) std::swap(i, j);
  return isA ? p.A(i, j) : p.B(i, j);
}

TEST(Rsg, DiagonalPair) {
  Problem p(2, 2);
  p.A(1, 1) = 2.0;
  p.A(2, 2) = 8.0;
  p.B(1, 1) = 1.0;
  p.B(2, 2) = 2.0;
  const Solution s = Solve(p, 1);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(s.w[0], 2.0, 1e-15);
  EXPECT_NEAR(s.w[1], 4.0, 1e-15);
  // The sign of an eigenvector is free, hence the absolute value.
  EXPECT_NEAR(std::fabs(s.z[0]), 1.0, 1e-15);
  EXPECT_NEAR(s.z[1], 0.0, 1e-15);
  EXPECT_NEAR(s.z[2], 0.0, 1e-15);
  // Vectors are scaled so that z' B z = 1: 2 z^2 = 1 gives 1/sqrt(2).
  EXPECT_NEAR(std::fabs(s.z[3]), 1.0 / std::sqrt(2.0), 1e-15);
}

TEST(Rsg, OrderOne) {
  Problem p(1, 1);
  p.A(1, 1) = 6.0;
  p.B(1, 1) = 4.0;
  const Solution s = Solve(p, 1);
  ASSERT_EQ(s.ierr, 0);
  EXPECT_NEAR(s.w[0], 1.5, 1e-15);
  EXPECT_NEAR(s.z[0], 0.5, 1e-15);
}

TEST(Rsg, ChainOfElementsClosedForm) {
  // nm differs from n so that a mix-up of leading dimension and order would show.
  const int nm = 12, n = 10;
  Problem p = Chain(nm, n);
  const Solution s = Solve(p, 1);
  ASSERT_EQ(s.ierr, 0);
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(s.w[k - 1], ChainEigenvalue(n, k), 1e-13) << k;
  // A z = lambda B z and z' B z = I.
  auto Z = [&](int i, int j) { return s.z[(j - 1) * nm + (i - 1)]; };
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i <= n; ++i) {
      double az = 0.0, bz = 0.0;
      for (int j = 1; j <= n; ++j) {
        az += Sym(p, true, i, j) * Z(j, k);
        bz += Sym(p, false, i, j) * Z(j, k);
      }
      EXPECT_NEAR(az, s.w[k - 1] * bz, 1e-12) << "residual " << i << "," << k;
    }
    // Orthogonality holds with respect to B, not in the plain dot product.
    for (int l = 1; l <= n; ++l) {
      double zbz = 0.0;
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) zbz += Z(i, k) * Sym(p, false, i, j) * Z(j, l);
      EXPECT_NEAR(zbz, k == l ? 1.0 : 0.0, 1e-13) << k << "," << l;
    }
  }
}

TEST(Rsg, EigenvaluesOnlyAgreeAndLeaveZAlone) {
  const int n = 10;
  const Solution withVectors = Solve(Chain(n, n), 1);
  Problem p = Chain(n, n);
  // z is filled with 42 so that a write to it on the values-only path is noticed.
  std::vector<double> w(n), z(n * n, 42.0), fv1(n), fv2(n);
  int ierr = -1;
  numlb::RSG(n, n, p.a, p.b, w, 0, z, fv1, fv2, ierr);
  ASSERT_EQ(ierr, 0);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(w[k], withVectors.w[k], 1e-13);
  for (double v : z) EXPECT_EQ(v, 42.0);
}

TEST(Rsg, LowerTrianglesAreNotRead) {
  const int n = 6;
  Problem clean = Chain(n, n);
  Problem dirty = Chain(n, n);
  for (int j = 1; j <= n; ++j)
    for (int i = j + 1; i <= n; ++i) {
      dirty.A(i, j) = 1e3 * i - j;
      dirty.B(i, j) = -77.0;
    }
  for (int matz : {0, 1}) {
    const Solution a = Solve(clean, matz);
    const Solution b = Solve(dirty, matz);
    EXPECT_EQ(a.ierr, 0);
    // Equal bit patterns are not needed, but equal values are: junk below the diagonal must not
    // even alter the rounding.
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.z, b.z);
  }
}

TEST(Rsg, StorageConventionsOnReturn) {
  const int n = 4;
  Problem p = Chain(n, n);
  // Taken before the call, because RSG works in place on p.
  const Problem input = p;
  std::vector<double> w(n), z(n * n), fv1(n), fv2(n);
  int ierr = -1;
  numlb::RSG(n, n, p.a, p.b, w, 1, z, fv1, fv2, ierr);
  ASSERT_EQ(ierr, 0);
  // The upper triangle of b and the strict upper triangle of a are kept;
  // L L' rebuilds B from the strict lower triangle of b and fv2.
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= j; ++i) {
      EXPECT_EQ(p.b[(j - 1) * n + i - 1], input.b[(j - 1) * n + i - 1]);
      // The diagonal of a is left out: RSG may overwrite it, whereas b keeps its diagonal.
      if (i < j) {
        EXPECT_EQ(p.a[(j - 1) * n + i - 1], input.a[(j - 1) * n + i - 1]);
      }
    }
  // The diagonal of L sits in fv2 because b still holds its own; for this chain L(1, 1) is
  // sqrt(4/6) = 0.816.
  auto L = [&](int i, int j) {
    if (i == j) return fv2[i - 1];
    return i > j ? p.b[(j - 1) * n + i - 1] : 0.0;
  };
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j) {
      double llt = 0.0;
      for (int k = 1; k <= n; ++k) llt += L(i, k) * L(j, k);
      EXPECT_NEAR(llt, input.b[(j - 1) * n + i - 1], 1e-15);
    }
}

TEST(Rsg, StatusForBadProblems) {
  // B not positive definite: 7n + 1, a unchanged.
  for (double b11 : {0.0, -1.0}) {
    Problem p = Chain(3, 3);
    p.B(1, 1) = b11;
    const std::vector<double> a0 = p.a;
    std::vector<double> w(3), z(9), fv1(3), fv2(3);
    int ierr = -1;
    numlb::RSG(3, 3, p.a, p.b, w, 1, z, fv1, fv2, ierr);
    // 7 * 3 + 1 = 22.
    EXPECT_EQ(ierr, 22);
    EXPECT_EQ(p.a, a0);
  }
  // A value that is not finite in the upper triangle of B (7n + 1) or of A
  // (8n + 1), on either path, in a pivot or off the diagonal: no
  // eigenvalue, nothing touched.  The lower triangles are not read.
  struct Bad {
    bool inA;
    int i, j;
    double v;
    int ierr;
  };
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // With n = 3 a bad B gives 7 * 3 + 1 = 22 and a bad A gives 8 * 3 + 1 = 25.
  for (const Bad c : {Bad{false, 1, 1, nan, 22}, Bad{false, 2, 3, nan, 22},
                      Bad{false, 3, 3, inf, 22}, Bad{false, 1, 2, -inf, 22},
                      Bad{true, 1, 1, nan, 25}, Bad{true, 2, 3, nan, 25},
                      Bad{true, 3, 3, -inf, 25}}) {
    for (int matz : {0, 1}) {
      SCOPED_TRACE(testing::Message() << (c.inA ? "A(" : "B(") << c.i << "," << c.j << ") = "
                                      << c.v << " matz " << matz);
      Problem p = Chain(3, 3);
      (c.inA ? p.A(c.i, c.j) : p.B(c.i, c.j)) = c.v;
      const std::vector<double> a0 = p.a, b0 = p.b;
      std::vector<double> w(3, 5.0), z(9), fv1(3), fv2(3);
      int ierr = -1;
      numlb::RSG(3, 3, p.a, p.b, w, matz, z, fv1, fv2, ierr);
      EXPECT_EQ(ierr, c.ierr);
      EXPECT_EQ(w, std::vector<double>(3, 5.0));
      EXPECT_EQ(p.a.size(), a0.size());
      for (std::size_t k = 0; k < a0.size(); ++k) {
        // NaN does not equal itself, so the planted NaN needs the second test to count as
        // unchanged.
        EXPECT_TRUE(p.a[k] == a0[k] || (std::isnan(p.a[k]) && std::isnan(a0[k])));
        EXPECT_TRUE(p.b[k] == b0[k] || (std::isnan(p.b[k]) && std::isnan(b0[k])));
      }
    }
  }
  {
    Problem p = Chain(3, 3);
    p.A(3, 1) = nan;
    p.B(2, 1) = nan;
    EXPECT_EQ(Solve(p, 1).ierr, 0);
  }
  // n = nm + 1: 10 n, nothing touched.
  {
    // The arrays are built for nm = 4 although 3 is passed below, so they are large enough for
    // order 4.
    Problem p = Chain(4, 3);
    std::vector<double> a0 = p.a, b0 = p.b, w(4, 5.0), z(16, 5.0), fv1(4), fv2(4);
    int ierr = -1;
    numlb::RSG(3, 4, p.a, p.b, w, 1, z, fv1, fv2, ierr);
    // 10 * 4 = 40, with n = 4.
    EXPECT_EQ(ierr, 40);
    EXPECT_EQ(p.a, a0);
    EXPECT_EQ(p.b, b0);
    EXPECT_EQ(w, std::vector<double>(4, 5.0));
  }
  // No unknowns: status 0, nothing touched.
  {
    std::vector<double> a{3.0}, b{1.0}, w{5.0}, z{5.0}, fv1{5.0}, fv2{5.0};
    int ierr = -1;
    numlb::RSG(1, 0, a, b, w, 1, z, fv1, fv2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(w[0], 5.0);
    EXPECT_EQ(a[0], 3.0);
  }
}

TEST(Pythag, Values) {
  double r = -1.0;
  numlb::PYTHAG(3.0, 4.0, r);
  // Leaves room for an error of one unit in the last place of 5.
  EXPECT_NEAR(r, 5.0, 5.0 * 2.3e-16);
  numlb::PYTHAG(-4.0, 3.0, r);
  EXPECT_NEAR(r, 5.0, 5.0 * 2.3e-16);
  numlb::PYTHAG(0.0, 0.0, r);
  EXPECT_EQ(r, 0.0);
  // 1e-20 squared is 1e-40, far below the rounding of 1, so the result is exactly 1.
  numlb::PYTHAG(1e-20, 1.0, r);
  EXPECT_EQ(r, 1.0);
  // The plain squares would be 1e600 and overflow; a finite result needs scaling.
  numlb::PYTHAG(1e300, 1e300, r);
  EXPECT_NEAR(r, 1e300 * std::sqrt(2.0), 1e285);
  numlb::PYTHAG(std::nan(""), 1.0, r);
  EXPECT_TRUE(std::isnan(r));
}

}  // namespace
