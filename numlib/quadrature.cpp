// Gauss quadrature rules of the classical weight functions, by the
// Golub-Welsch method: the Jacobi matrix of the three-term recurrence of
// the orthonormal polynomials, an optional Radau or Lobatto modification of
// its last diagonal element, and an implicit QL solution that yields the
// nodes (eigenvalues) and, from the first components of the eigenvectors,
// the weights.  Also the two vector kernels SSCAL and DCOPY.
//
// A QL step that does not converge is reported through SETERR: the nodes
// and weights would otherwise be unfinished values.  A rule of one point
// takes no end-point modification (it has no off-diagonal element to
// change); a rule of no points is left alone.
#include <cmath>
#include <cstdint>
#include <utility>

#include "numlib/internal.h"
#include "numlib/numlb.h"

namespace numlb {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiHalf = 1.5707963267948966;
constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kSqrtHalf = 0.7071067811865476;

}  // namespace

void CLASS(std::int32_t kind, std::int32_t n, double alpha, double beta, std::span<double> b,
           std::span<double> a, double& muzero) {
  if (n < 1) return;
  const std::int32_t nm1 = n - 1;
  switch (kind) {
    case 2:  // Chebyshev, first kind
      muzero = kPi;
      for (std::int32_t i = 1; i <= nm1; ++i) {
        a[i - 1] = 0.0;
        b[i - 1] = 0.5;
      }
      b[0] = kSqrtHalf;
      a[n - 1] = 0.0;
      return;
    case 3:  // Chebyshev, second kind
      muzero = kPiHalf;
      for (std::int32_t i = 1; i <= nm1; ++i) {
        a[i - 1] = 0.0;
        b[i - 1] = 0.5;
      }
      a[n - 1] = 0.0;
      return;
    case 4:  // Hermite
      muzero = kSqrtPi;
      for (std::int32_t i = 1; i <= nm1; ++i) {
        a[i - 1] = 0.0;
        b[i - 1] = std::sqrt(i / 2.0);
      }
      a[n - 1] = 0.0;
      return;
    case 5: {  // Jacobi
      const double ab = alpha + beta;
      double abi = 2.0 + ab;
      muzero = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) / DGAMMA(abi);
      a[0] = (beta - alpha) / abi;
      b[0] = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((abi + 1.0) * abi * abi));
      const double a2b2 = beta * beta - alpha * alpha;
      for (std::int32_t i = 2; i <= nm1; ++i) {
        abi = 2.0 * i + ab;
        a[i - 1] = a2b2 / ((abi - 2.0) * abi);
        b[i - 1] = std::sqrt(4.0 * i * (i + alpha) * (i + beta) * (i + ab) /
                             ((abi * abi - 1.0) * abi * abi));
      }
      // For one point A(1) above is already the diagonal; the general
      // formula would divide 0 by 0 when ALPHA + BETA = 0.
      if (n >= 2) {
        abi = 2.0 * n + ab;
        a[n - 1] = a2b2 / ((abi - 2.0) * abi);
      }
      return;
    }
    case 6:  // generalised Laguerre
      muzero = DGAMMA(alpha + 1.0);
      for (std::int32_t i = 1; i <= nm1; ++i) {
        a[i - 1] = 2.0 * i - 1.0 + alpha;
        b[i - 1] = std::sqrt(i * (i + alpha));
      }
      a[n - 1] = 2.0 * n - 1.0 + alpha;
      return;
    default:  // Legendre
      muzero = 2.0;
      for (std::int32_t i = 1; i <= nm1; ++i) {
        a[i - 1] = 0.0;
        const double abi = i;
        b[i - 1] = abi / std::sqrt(4.0 * abi * abi - 1.0);
      }
      a[n - 1] = 0.0;
      return;
  }
}

double SOLVE(double shift, std::int32_t n, std::span<const double> a, std::span<const double> b) {
  double alpha = a[0] - shift;
  for (std::int32_t i = 2; i <= n - 1; ++i)
    alpha = a[i - 1] - shift - b[i - 2] * b[i - 2] / alpha;
  return 1.0 / alpha;
}

void GBTQL2(std::int32_t n, std::span<double> d, std::span<double> e, std::span<double> z,
            std::int32_t& ierr) {
  const double machep = DMCONS(4);
  ierr = 0;
  if (n <= 1) return;
  // 1-based views of the arrays.
  auto D = [&](std::int32_t i) -> double& { return d[i - 1]; };
  auto E = [&](std::int32_t i) -> double& { return e[i - 1]; };
  auto Z = [&](std::int32_t i) -> double& { return z[i - 1]; };

  E(n) = 0.0;
  for (std::int32_t l = 1; l <= n; ++l) {
    std::int32_t j = 0;
    for (;;) {
      std::int32_t m = l;
      for (; m < n; ++m)
        if (std::fabs(E(m)) <= machep * (std::fabs(D(m)) + std::fabs(D(m + 1)))) break;
      if (m == l) break;
      if (j == 30) {
        ierr = l;
        return;
      }
      ++j;
      // Shift.
      double p = D(l);
      double g = (D(l + 1) - p) / (2.0 * E(l));
      double r = std::sqrt(g * g + 1.0);
      g = D(m) - p + E(l) / (g + (g >= 0.0 ? r : -r));
      double s = 1.0, c = 1.0;
      p = 0.0;
      for (std::int32_t i = m - 1; i >= l; --i) {
        double f = s * E(i);
        const double bb = c * E(i);
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          E(i + 1) = f * r;
          s = 1.0 / r;
          c = c * s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          E(i + 1) = g * r;
          c = 1.0 / r;
          s = s * c;
        }
        g = D(i + 1) - p;
        r = (D(i) - g) * s + 2.0 * c * bb;
        p = s * r;
        D(i + 1) = g + p;
        g = c * r - bb;
        // First components of the eigenvectors.
        f = Z(i + 1);
        Z(i + 1) = s * Z(i) + c * f;
        Z(i) = c * Z(i) - s * f;
      }
      D(l) = D(l) - p;
      E(l) = g;
      E(m) = 0.0;
    }
  }
  detail::SortEigenvalues(n, d, [&](std::int32_t i, std::int32_t k) { std::swap(Z(i), Z(k)); });
}

void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            std::span<const double> endpts, std::span<double> b, std::span<double> t,
            std::span<double> w) {
  if (n < 1) return;
  double muzero = 0.0;
  CLASS(kind, n, alpha, beta, b, t, muzero);

  if (kpts != 0 && n >= 2) {
    if (kpts == 2) {
      // Lobatto: both end points are nodes.
      const double gam = SOLVE(endpts[0], n, t, b);
      const double t1 = (endpts[0] - endpts[1]) / (SOLVE(endpts[1], n, t, b) - gam);
      b[n - 2] = std::sqrt(t1);
      t[n - 1] = endpts[0] + gam * t1;
    } else {
      // Radau: ENDPTS(1) is a node.
      t[n - 1] = SOLVE(endpts[0], n, t, b) * b[n - 2] * b[n - 2] + endpts[0];
    }
  }

  w[0] = 1.0;
  for (std::int32_t i = 2; i <= n; ++i) w[i - 1] = 0.0;

  std::int32_t ierr = 0;
  GBTQL2(n, t, b, w, ierr);
  if (ierr != 0) detail::Fail("GAUSSQ  NO CONVERGENCE IN 30 ITERATIONS OF GBTQL2", 1, 2);

  for (std::int32_t i = 1; i <= n; ++i) w[i - 1] = muzero * w[i - 1] * w[i - 1];
}

void SSCAL(std::int32_t n, float sa, std::span<float> sx, std::int32_t incx) {
  if (n < 1 || sa == 1.0f) return;
  if (incx <= 0) return;  // outside the contract: every caller passes a positive stride
  if (incx != 1) {
    const std::int64_t nincx = static_cast<std::int64_t>(n) * incx;
    for (std::int64_t i = 1; i <= nincx; i += incx) {
      float& v = sx[static_cast<std::size_t>(i - 1)];
      if (sa == 0.0f)
        v = 0.0f;
      else if (sa == -1.0f)
        v = -v;
      else
        v = sa * v;
    }
    return;
  }
  const std::int32_t group = (sa == 0.0f || sa == -1.0f) ? 7 : 5;
  const std::int32_t lead = n % group;
  auto apply = [&](std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < to; ++i) {
      if (sa == 0.0f)
        sx[i] = 0.0f;
      else if (sa == -1.0f)
        sx[i] = -sx[i];
      else
        sx[i] = sa * sx[i];
    }
  };
  apply(0, lead);
  for (std::int32_t i = lead; i < n; i += group) apply(i, i + group);
}

void DCOPY(std::int32_t n, std::span<const double> dx, std::int32_t incx, std::span<double> dy,
           std::int32_t incy) {
  if (n < 1) return;
  if (incx == 1 && incy == 1) {
    const std::int32_t lead = n % 7;
    for (std::int32_t i = 0; i < lead; ++i) dy[i] = dx[i];
    for (std::int32_t i = lead; i < n; i += 7) {
      dy[i] = dx[i];
      dy[i + 1] = dx[i + 1];
      dy[i + 2] = dx[i + 2];
      dy[i + 3] = dx[i + 3];
      dy[i + 4] = dx[i + 4];
      dy[i + 5] = dx[i + 5];
      dy[i + 6] = dx[i + 6];
    }
    return;
  }
  std::int64_t ix = incx < 0 ? static_cast<std::int64_t>(1 - n) * incx + 1 : 1;
  std::int64_t iy = incy < 0 ? static_cast<std::int64_t>(1 - n) * incy + 1 : 1;
  for (std::int32_t i = 0; i < n; ++i) {
    dy[static_cast<std::size_t>(iy - 1)] = dx[static_cast<std::size_t>(ix - 1)];
    ix += incx;
    iy += incy;
  }
}

}  // namespace numlb
