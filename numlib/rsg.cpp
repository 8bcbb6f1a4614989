// The generalised symmetric eigenvalue solver: A x = lambda B x with B
// symmetric and positive definite, in double precision.
//
// RSG reduces the problem to the standard one by a Cholesky factorisation
// B = L L' (REDUC: C = inv(L) A inv(L)'), reduces C to tridiagonal form by
// Householder transformations (TRED1 without, TRED2 with the accumulated
// transformation), finds the eigenvalues by the rational QL method (TQLRAT)
// or the eigenvalues and eigenvectors by the implicit QL method (TQL2), and
// back-transforms the eigenvectors (REBAK: z = inv(L)' y), so that
// z' B z = I.  These are the published 1983 algorithms with their storage
// conventions:
//   * only the upper triangle (with the diagonal) of a and b is read;
//   * the strict lower triangle of b receives L below the diagonal, and
//     dl (fv2 on the eigenvector path) its diagonal;
//   * the lower triangle and the diagonal of a are overwritten by C.
// Two differences: PYTHAG returns its result in its third argument and
// returns the larger magnitude at once when the ratio of the two is below
// 1.0e-17; TQLRAT takes its tolerance from EPSLON.
//
// Nothing is printed and no state survives a call.  An order n below 1 is
// a problem without unknowns: RSG returns status 0 and touches nothing.
#include <cmath>
#include <cstdint>
#include <utility>

#include "numlib/internal.h"
#include "numlib/numlb.h"

namespace numlb {

namespace {

using detail::Sign;

// Column-major 1-based element (i, j) of a matrix with nm rows.
struct Mat {
  double* p;
  std::int32_t nm;
  double& operator()(std::int32_t i, std::int32_t j) const {
    return p[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nm) +
             static_cast<std::size_t>(i - 1)];
  }
};

struct CMat {
  const double* p;
  std::int32_t nm;
  double operator()(std::int32_t i, std::int32_t j) const {
    return p[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nm) +
             static_cast<std::size_t>(i - 1)];
  }
};

double Pythag(double a, double b) {
  double r = 0.0;
  PYTHAG(a, b, r);
  return r;
}

}  // namespace

void PYTHAG(double a, double b, double& r) {
  if (std::isnan(a) || std::isnan(b)) {
    r = a + b;  // the iteration below would never end on a NaN
    return;
  }
  const double p = std::fmax(std::fabs(a), std::fabs(b));
  r = p;
  if (p == 0.0) return;
  double q = std::fmin(std::fabs(a), std::fabs(b)) / p;
  if (q < static_cast<double>(1.0e-17f)) return;
  q = q * q;
  for (;;) {
    const double t = 4.0 + q;
    if (t == 4.0) break;
    const double s = q / t;
    const double u = 1.0 + 2.0 * s;
    r = u * r;
    const double su = s / u;
    q = su * su * q;
  }
}

void REDUC(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> b,
           std::span<double> dl, std::int32_t& ierr) {
  const Mat A{a.data(), nm}, B{b.data(), nm};
  ierr = 0;
  // L in the strict lower triangle of b and in dl.
  double y = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = i; j <= n; ++j) {
      double x = B(i, j);
      for (std::int32_t k = 1; k <= i - 1; ++k) x = x - B(i, k) * B(j, k);
      if (j == i) {
        // A pivot that is not above 0 - NaN included - ends the factorisation.
        if (!(x > 0.0)) {
          ierr = 7 * n + 1;
          return;
        }
        y = std::sqrt(x);
        dl[i - 1] = y;
      } else {
        B(j, i) = x / y;
      }
    }
  }
  // The transpose of the upper triangle of inv(L) A in the lower triangle
  // of a.
  for (std::int32_t i = 1; i <= n; ++i) {
    y = dl[i - 1];
    for (std::int32_t j = i; j <= n; ++j) {
      double x = A(i, j);
      for (std::int32_t k = 1; k <= i - 1; ++k) x = x - B(i, k) * A(j, k);
      A(j, i) = x / y;
    }
  }
  // Pre-multiply by inv(L) and overwrite.
  for (std::int32_t j = 1; j <= n; ++j) {
    for (std::int32_t i = j; i <= n; ++i) {
      double x = A(i, j);
      for (std::int32_t k = j; k <= i - 1; ++k) x = x - A(k, j) * B(i, k);
      for (std::int32_t k = 1; k <= j - 1; ++k) x = x - A(j, k) * B(i, k);
      A(i, j) = x / dl[i - 1];
    }
  }
}

void TRED1(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> d,
           std::span<double> e, std::span<double> e2) {
  const Mat A{a.data(), nm};
  auto D = [&](std::int32_t i) -> double& { return d[i - 1]; };
  auto E = [&](std::int32_t i) -> double& { return e[i - 1]; };
  for (std::int32_t i = 1; i <= n; ++i) {
    D(i) = A(n, i);
    A(n, i) = A(i, i);
  }
  for (std::int32_t i = n; i >= 1; --i) {
    const std::int32_t l = i - 1;
    double h = 0.0;
    double scale = 0.0;
    if (l >= 1) {
      for (std::int32_t k = 1; k <= l; ++k) scale = scale + std::fabs(D(k));
    }
    if (l < 1 || scale == 0.0) {
      for (std::int32_t j = 1; j <= l; ++j) {
        D(j) = A(l, j);
        A(l, j) = A(i, j);
        A(i, j) = 0.0;
      }
      E(i) = 0.0;
      e2[i - 1] = 0.0;
      continue;
    }
    for (std::int32_t k = 1; k <= l; ++k) {
      D(k) = D(k) / scale;
      h = h + D(k) * D(k);
    }
    e2[i - 1] = scale * scale * h;
    double f = D(l);
    double g = -Sign(std::sqrt(h), f);
    E(i) = scale * g;
    h = h - f * g;
    D(l) = f - g;
    if (l != 1) {
      // A u.
      for (std::int32_t j = 1; j <= l; ++j) E(j) = 0.0;
      for (std::int32_t j = 1; j <= l; ++j) {
        f = D(j);
        g = E(j) + A(j, j) * f;
        for (std::int32_t k = j + 1; k <= l; ++k) {
          g = g + A(k, j) * D(k);
          E(k) = E(k) + A(k, j) * f;
        }
        E(j) = g;
      }
      // p.
      f = 0.0;
      for (std::int32_t j = 1; j <= l; ++j) {
        E(j) = E(j) / h;
        f = f + E(j) * D(j);
      }
      h = f / (h + h);
      // q.
      for (std::int32_t j = 1; j <= l; ++j) E(j) = E(j) - h * D(j);
      // Reduced a.
      for (std::int32_t j = 1; j <= l; ++j) {
        f = D(j);
        g = E(j);
        for (std::int32_t k = j; k <= l; ++k) A(k, j) = A(k, j) - f * E(k) - g * D(k);
      }
    }
    for (std::int32_t j = 1; j <= l; ++j) {
      f = D(j);
      D(j) = A(l, j);
      A(l, j) = A(i, j);
      A(i, j) = f * scale;
    }
  }
}

void TQLRAT(std::int32_t n, std::span<double> d, std::span<double> e2, std::int32_t& ierr) {
  auto D = [&](std::int32_t i) -> double& { return d[i - 1]; };
  auto E2 = [&](std::int32_t i) -> double& { return e2[i - 1]; };
  ierr = 0;
  if (n <= 1) return;
  for (std::int32_t i = 2; i <= n; ++i) E2(i - 1) = E2(i);
  double f = 0.0, t = 0.0, b = 0.0, c = 0.0;
  E2(n) = 0.0;
  for (std::int32_t l = 1; l <= n; ++l) {
    std::int32_t j = 0;
    double h = std::fabs(D(l)) + std::sqrt(E2(l));
    if (t <= h) {
      t = h;
      b = EPSLON(t);
      c = b * b;
    }
    // Small squared subdiagonal element; e2(n) is 0, so the search ends.
    std::int32_t m = l;
    for (; m < n; ++m)
      if (E2(m) <= c) break;
    if (m != l) {
      for (;;) {
        if (j == 30) {
          ierr = l;
          return;
        }
        ++j;
        // Shift.
        const std::int32_t l1 = l + 1;
        double s = std::sqrt(E2(l));
        double g = D(l);
        double p = (D(l1) - g) / (2.0 * s);
        double r = Pythag(p, 1.0);
        D(l) = s / (p + Sign(r, p));
        h = g - D(l);
        for (std::int32_t i = l1; i <= n; ++i) D(i) = D(i) - h;
        f = f + h;
        // Rational QL transformation.
        g = D(m);
        if (g == 0.0) g = b;
        h = g;
        s = 0.0;
        for (std::int32_t i = m - 1; i >= l; --i) {
          p = g * h;
          r = p + E2(i);
          E2(i + 1) = s * r;
          s = E2(i) / r;
          D(i + 1) = h + s * (h + D(i));
          g = D(i) - E2(i) / g;
          if (g == 0.0) g = b;
          h = g * p / r;
        }
        E2(l) = s * g;
        D(l) = h;
        // Guard against underflow in the convergence test.
        if (h == 0.0) break;
        if (std::fabs(E2(l)) <= std::fabs(c / h)) break;
        E2(l) = h * E2(l);
        if (E2(l) == 0.0) break;
      }
    }
    // Insert the eigenvalue after every earlier one that is not larger.
    const double p = D(l) + f;
    std::int32_t i = l;
    for (; i >= 2; --i) {
      if (p >= D(i - 1)) break;
      D(i) = D(i - 1);
    }
    D(i) = p;
  }
}

void TRED2(std::int32_t nm, std::int32_t n, std::span<const double> a, std::span<double> d,
           std::span<double> e, std::span<double> z) {
  const CMat A{a.data(), nm};
  const Mat Z{z.data(), nm};
  auto D = [&](std::int32_t i) -> double& { return d[i - 1]; };
  auto E = [&](std::int32_t i) -> double& { return e[i - 1]; };
  for (std::int32_t i = 1; i <= n; ++i) {
    for (std::int32_t j = i; j <= n; ++j) Z(j, i) = A(j, i);
    D(i) = A(n, i);
  }
  if (n > 1) {
    for (std::int32_t i = n; i >= 2; --i) {
      const std::int32_t l = i - 1;
      double h = 0.0;
      double scale = 0.0;
      if (l >= 2) {
        for (std::int32_t k = 1; k <= l; ++k) scale = scale + std::fabs(D(k));
      }
      if (l < 2 || scale == 0.0) {
        E(i) = D(l);
        for (std::int32_t j = 1; j <= l; ++j) {
          D(j) = Z(l, j);
          Z(i, j) = 0.0;
          Z(j, i) = 0.0;
        }
        D(i) = h;
        continue;
      }
      for (std::int32_t k = 1; k <= l; ++k) {
        D(k) = D(k) / scale;
        h = h + D(k) * D(k);
      }
      double f = D(l);
      double g = -Sign(std::sqrt(h), f);
      E(i) = scale * g;
      h = h - f * g;
      D(l) = f - g;
      // A u.
      for (std::int32_t j = 1; j <= l; ++j) E(j) = 0.0;
      for (std::int32_t j = 1; j <= l; ++j) {
        f = D(j);
        Z(j, i) = f;
        g = E(j) + Z(j, j) * f;
        for (std::int32_t k = j + 1; k <= l; ++k) {
          g = g + Z(k, j) * D(k);
          E(k) = E(k) + Z(k, j) * f;
        }
        E(j) = g;
      }
      // p.
      f = 0.0;
      for (std::int32_t j = 1; j <= l; ++j) {
        E(j) = E(j) / h;
        f = f + E(j) * D(j);
      }
      const double hh = f / (h + h);
      // q.
      for (std::int32_t j = 1; j <= l; ++j) E(j) = E(j) - hh * D(j);
      // Reduced a.
      for (std::int32_t j = 1; j <= l; ++j) {
        f = D(j);
        g = E(j);
        for (std::int32_t k = j; k <= l; ++k) Z(k, j) = Z(k, j) - f * E(k) - g * D(k);
        D(j) = Z(l, j);
        Z(i, j) = 0.0;
      }
      D(i) = h;
    }
    // Accumulation of the transformation matrices.
    for (std::int32_t i = 2; i <= n; ++i) {
      const std::int32_t l = i - 1;
      Z(n, l) = Z(l, l);
      Z(l, l) = 1.0;
      const double h = D(i);
      if (h != 0.0) {
        for (std::int32_t k = 1; k <= l; ++k) D(k) = Z(k, i) / h;
        for (std::int32_t j = 1; j <= l; ++j) {
          double g = 0.0;
          for (std::int32_t k = 1; k <= l; ++k) g = g + Z(k, i) * Z(k, j);
          for (std::int32_t k = 1; k <= l; ++k) Z(k, j) = Z(k, j) - g * D(k);
        }
      }
      for (std::int32_t k = 1; k <= l; ++k) Z(k, i) = 0.0;
    }
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    D(i) = Z(n, i);
    Z(n, i) = 0.0;
  }
  Z(n, n) = 1.0;
  E(1) = 0.0;
}

void TQL2(std::int32_t nm, std::int32_t n, std::span<double> d, std::span<double> e,
          std::span<double> z, std::int32_t& ierr) {
  const Mat Z{z.data(), nm};
  auto D = [&](std::int32_t i) -> double& { return d[i - 1]; };
  auto E = [&](std::int32_t i) -> double& { return e[i - 1]; };
  ierr = 0;
  if (n <= 1) return;
  for (std::int32_t i = 2; i <= n; ++i) E(i - 1) = E(i);
  double f = 0.0, tst1 = 0.0;
  E(n) = 0.0;
  for (std::int32_t l = 1; l <= n; ++l) {
    std::int32_t j = 0;
    const double h0 = std::fabs(D(l)) + std::fabs(E(l));
    if (tst1 < h0) tst1 = h0;
    // Small subdiagonal element; e(n) is 0, so the search ends.
    std::int32_t m = l;
    for (; m < n; ++m) {
      const double tst2 = tst1 + std::fabs(E(m));
      if (tst2 == tst1) break;
    }
    if (m != l) {
      for (;;) {
        if (j == 30) {
          ierr = l;
          return;
        }
        ++j;
        // Shift.
        const std::int32_t l1 = l + 1;
        const std::int32_t l2 = l1 + 1;
        double g = D(l);
        double p = (D(l1) - g) / (2.0 * E(l));
        double r = Pythag(p, 1.0);
        D(l) = E(l) / (p + Sign(r, p));
        D(l1) = E(l) * (p + Sign(r, p));
        const double dl1 = D(l1);
        double h = g - D(l);
        for (std::int32_t i = l2; i <= n; ++i) D(i) = D(i) - h;
        f = f + h;
        // QL transformation.
        p = D(m);
        double c = 1.0;
        double c2 = c;
        double c3 = c;
        const double el1 = E(l1);
        double s = 0.0;
        double s2 = 0.0;
        for (std::int32_t i = m - 1; i >= l; --i) {
          c3 = c2;
          c2 = c;
          s2 = s;
          g = c * E(i);
          h = c * p;
          r = Pythag(p, E(i));
          E(i + 1) = s * r;
          s = E(i) / r;
          c = p / r;
          p = c * D(i) - s * g;
          D(i + 1) = h + s * (c * g + s * D(i));
          // Vector.
          for (std::int32_t k = 1; k <= n; ++k) {
            h = Z(k, i + 1);
            Z(k, i + 1) = s * Z(k, i) + c * h;
            Z(k, i) = c * Z(k, i) - s * h;
          }
        }
        p = -s * s2 * c3 * el1 * E(l) / dl1;
        E(l) = s * p;
        D(l) = c * p;
        const double tst2 = tst1 + std::fabs(E(l));
        if (!(tst2 > tst1)) break;
      }
    }
    D(l) = D(l) + f;
  }
  // Order eigenvalues and eigenvectors.
  detail::SortEigenvalues(n, d, [&](std::int32_t i, std::int32_t k) {
    for (std::int32_t j = 1; j <= n; ++j) std::swap(Z(j, i), Z(j, k));
  });
}

void REBAK(std::int32_t nm, std::int32_t n, std::span<const double> b, std::span<const double> dl,
           std::int32_t m, std::span<double> z) {
  const CMat B{b.data(), nm};
  const Mat Z{z.data(), nm};
  for (std::int32_t j = 1; j <= m; ++j) {
    for (std::int32_t i = n; i >= 1; --i) {
      double x = Z(i, j);
      for (std::int32_t k = i + 1; k <= n; ++k) x = x - B(k, i) * Z(k, j);
      Z(i, j) = x / dl[i - 1];
    }
  }
}

namespace {

// Are the upper triangle and the diagonal of the n x n matrix m finite?
bool UpperFinite(const Mat& m, std::int32_t n) {
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= j; ++i)
      if (!std::isfinite(m(i, j))) return false;
  return true;
}

}  // namespace

void RSG(std::int32_t nm, std::int32_t n, std::span<double> a, std::span<double> b,
         std::span<double> w, std::int32_t matz, std::span<double> z, std::span<double> fv1,
         std::span<double> fv2, std::int32_t& ierr) {
  ierr = 0;
  if (n < 1) return;
  if (n > nm) {
    ierr = 10 * n;
    return;
  }
  // A value that is not finite gives no eigenvalue; the matrices stay as
  // they are.
  if (!UpperFinite(Mat{b.data(), nm}, n)) {
    ierr = 7 * n + 1;
    return;
  }
  if (!UpperFinite(Mat{a.data(), nm}, n)) {
    ierr = 8 * n + 1;
    return;
  }
  REDUC(nm, n, a, b, fv2, ierr);
  if (ierr != 0) return;
  if (matz == 0) {
    // Eigenvalues only.
    TRED1(nm, n, a, w, fv1, fv2);
    TQLRAT(n, w, fv2, ierr);
    return;
  }
  TRED2(nm, n, a, w, fv1, z);
  TQL2(nm, n, w, fv1, z, ierr);
  if (ierr != 0) return;
  REBAK(nm, n, b, fv2, n, z);
}

}  // namespace numlb
