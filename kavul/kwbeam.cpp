// The first bending mode of a uniform beam with rotational springs at its
// ends: boundary rows, basis functions, the frequency determinant and its
// root, the mode coefficients by inverse iteration and the mode's peak and
// mode factor (see kwvort.h for the conventions).
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fio/edit.h"
#include "kavul/kwvort.h"
#include "startup/msg/notika.h"

namespace kavul {

namespace {

// KWBCON compares with this value exactly, so only this very float selects the fixed rows; another
// large stiffness takes the elastic branch, where atan near pi/2 gives almost the same condition.
constexpr float kFixedSpring = 1.0e20f;
constexpr double kBeamTol = 1.0e-6;
constexpr int kBeamPasses = 100;

// Indices are 1-based and storage runs column by column: row 2, column 3 of a 4 x 4 matrix is
// element 1 + 4 * 2 = 9.
double& BeamAt(Mat44& m, int r, int c) { return m[static_cast<std::size_t>((r - 1) + 4 * (c - 1))]; }
double BeamAt(const Mat44& m, int r, int c) { return m[static_cast<std::size_t>((r - 1) + 4 * (c - 1))]; }
double& BeamAt(Mat24& m, int r, int c) { return m[static_cast<std::size_t>((r - 1) + 2 * (c - 1))]; }
double BeamAt(const Mat24& m, int r, int c) { return m[static_cast<std::size_t>((r - 1) + 2 * (c - 1))]; }

// BeamRows FIRST, FIRST + 1 of M = BC times P.
void BeamRows(const Mat24& bc, const Mat44& p, int first, Mat44& m) {
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 4; ++c) {
      double sum = 0.0;
      for (int k = 1; k <= 4; ++k) sum += BeamAt(bc, r, k) * BeamAt(p, k, c);
      BeamAt(m, first + r - 1, c) = sum;
    }
}

// The frequency matrix of the two ends at LAMBDA.
void BeamFrequencyMatrix(const Mat24& bc1, const Mat24& bc2, double lambda, Mat44& m) {
  Mat44 p{};
  KWBFUN(0.0, lambda, p);
  // End 1 fills rows 1 and 2, end 2 rows 3 and 4, so M times the four basis coefficients is zero
  // when both ends' conditions hold.
  BeamRows(bc1, p, 1, m);
  KWBFUN(1.0, lambda, p);
  BeamRows(bc2, p, 3, m);
}

double BeamDeterminant(const Mat24& bc1, const Mat24& bc2, double lambda) {
  Mat44 m{};
  BeamFrequencyMatrix(bc1, bc2, lambda, m);
  return KWDET4(m);
}

}  // namespace

// The columns of BC stand for phi, phi', phi'' and phi''', the row order of KWBFUN's matrix. IEND
// matters only for an elastic spring.
void KWBCON(float kap, Mat24& bc, int iend) {
  bc.fill(0.0);
  if (kap == 0.0f) {
    BeamAt(bc, 1, 1) = 1.0;
    BeamAt(bc, 2, 3) = 1.0;
  } else if (kap == kFixedSpring) {
    BeamAt(bc, 1, 1) = 1.0;
    BeamAt(bc, 2, 2) = 1.0;
  } else if (kap == -1.0f) {
    BeamAt(bc, 1, 3) = 1.0;
    BeamAt(bc, 2, 4) = 1.0;
  } else {
    // phi = 0 and phi'' = kappa phi' at end 1, phi'' = -kappa phi' at end 2.
    const double t = std::atan(iend == 1 ? static_cast<double>(kap) : -static_cast<double>(kap));
    BeamAt(bc, 1, 1) = 1.0;
    // The row reads -sin(t) phi' + cos(t) phi'' = 0, with coefficients bounded by 1 however stiff
    // the spring. For kap = 1 at end 1, t = pi/4 and the row gives phi'' = phi'; at end 2 the sign
    // of t turns.
    BeamAt(bc, 2, 2) = -std::sin(t);
    BeamAt(bc, 2, 3) = std::cos(t);
  }
}

// Each column is one basis function, in the order sin, cos, cosh, sinh, and its rows are the value
// and first three derivatives by xi, hence the powers of lambda. KWMODE relies on the same column
// order.
void KWBFUN(double xi, double lambda, Mat44& p) {
  const double a = lambda * xi, s = std::sin(a), c = std::cos(a), ch = std::cosh(a), sh = std::sinh(a);
  const double l = lambda, l2 = l * l, l3 = l2 * l;
  p = {s, l * c, -l2 * s, -l3 * c, c, -l * s, -l2 * c, l3 * s, ch, l * sh, l2 * ch, l3 * sh, sh, l * ch, l2 * sh, l3 * ch};
}

// Rows are the first to fourth derivatives by x itself, in KWBFUN's column order, so no powers of
// lambda appear.
void KWBDER(double x, Mat44& q) {
  const double s = std::sin(x), c = std::cos(x), sh = std::sinh(x), ch = std::cosh(x);
  q = {c, -s, -c, s, -s, -c, s, c, sh, ch, sh, ch, ch, sh, ch, sh};
}

double KWCDET(const Vec4& c1, const Vec4& c2, const Vec4& c3, const Vec4& c4) {
  Mat44 m{};
  for (std::size_t r = 0; r < 4; ++r) {
    m[r] = c1[r];
    m[4 + r] = c2[r];
    m[8 + r] = c3[r];
    m[12 + r] = c4[r];
  }
  return KWDET4(m);
}

double KWDET4(const Mat44& m) {
  // Expansion along the first column by 3 x 3 minors.
  auto minor3 = [&](int skip) {
    // The three rows left after SKIP stay in ascending order, which the alternating signs of the
    // expansion rely on: skipping 2 leaves 1, 3, 4.
    int rows[3], k = 0;
    for (int r = 1; r <= 4; ++r)
      if (r != skip) rows[k++] = r;
    auto e = [&](int i, int c) { return BeamAt(m, rows[i], c); };
    return e(0, 2) * (e(1, 3) * e(2, 4) - e(1, 4) * e(2, 3)) - e(0, 3) * (e(1, 2) * e(2, 4) - e(1, 4) * e(2, 2)) +
           e(0, 4) * (e(1, 2) * e(2, 3) - e(1, 3) * e(2, 2));
  };
  double det = 0.0;
  for (int r = 1; r <= 4; ++r) det += ((r % 2 == 1) ? 1.0 : -1.0) * BeamAt(m, r, 1) * minor3(r);
  return det;
}

void KWFREQ(float kap1, float kap2, double& lambda, Mat24& bc1, Mat24& bc2, Mat44& m) {
  auto start = [](float kap) {
    const double a = std::atan(static_cast<double>(kap));
    return 22.3729 * std::sin(a) + 9.869605 * std::cos(a);  // 4.73^2 fixed, pi^2 pinned
  };
  // The start averages the squared roots of the two ends: pinned and fixed give sqrt((9.87 +
  // 22.37) / 2) = 4.015. A free end bypasses this, as its -1 is a marker and not a stiffness.
  double l = (kap1 == -1.0f || kap2 == -1.0f) ? 1.875 : std::sqrt((start(kap1) + start(kap2)) / 2.0);
  KWBCON(kap1, bc1, 1);
  KWBCON(kap2, bc2, 2);
  // Newton's method on the frequency determinant with its slope taken by
  // central differences.
  double change = 0.0;
  for (int pass = 0;; ++pass) {
    const double f = BeamDeterminant(bc1, bc2, l);
    // The step scales with the root, so the difference keeps the same relative width: about
    // 0.00047 at 4.73.
    const double h = 1.0e-4 * l;
    const double slope = (BeamDeterminant(bc1, bc2, l + h) - BeamDeterminant(bc1, bc2, l - h)) / (2.0 * h);
    if (std::fabs(slope) < kBeamTol && std::fabs(f) < kBeamTol) break;  // the current value stands
    // With a zero slope the value stays, change becomes 0 and the loop ends at the test below.
    const double next = slope != 0.0 ? l - f / slope : l;
    change = next != 0.0 ? (next - l) / next : 0.0;
    l = next;
    if (std::fabs(change) < kBeamTol) break;
    if (pass + 1 >= kBeamPasses) {
      VortexPrint(" ** WARNING ** MAX NO ITERATIONS (" + platform::fio::EditI(kBeamPasses, 4) +
                  ") REACHED - NOT CONVERGED WITHIN RELATIVE");
      VortexPrint(" TOLERANCE OF " + VortexE16(kBeamTol));
      VortexPrint(" RELATIVE TOLERANCE ACHIEVED IS " + VortexE16(std::fabs(change)));
      break;
    }
  }
  lambda = l;
  // The loop's matrices are local to BeamDeterminant, so M is built again at the final root; after
  // the warning too, with the last value reached.
  BeamFrequencyMatrix(bc1, bc2, l, m);
}

void VECITR(const Mat44& m, Vec4& v, int& status) {
  status = 0;
  v = {1.0, 1.0, 1.0, 1.0};
  double s = 0.0;
  for (int i = 1; i <= 4; ++i) s = std::max(s, std::fabs(BeamAt(m, i, i)));
  Mat44 w = m;
  // At the root M is nearly singular. Adding the same small amount to each diagonal term lets the
  // system be solved and leaves the eigenvectors unchanged, while the eigenvalue nearest zero
  // still dominates the iteration.
  for (int i = 1; i <= 4; ++i) BeamAt(w, i, i) += s * 1.0e-6;
  const double d = KWDET4(w);
  if (d == 0.0) {
    VortexPrint(" *** ERROR *** DETERMINANT ZERO IN VECITR");
    status = 1;
    notika::MSGPUT("Error in VECITR. Determinant of frequency equation");
    notika::MSGADT(1, "matrix is zero");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  auto column = [&](int c) { return Vec4{BeamAt(w, 1, c), BeamAt(w, 2, c), BeamAt(w, 3, c), BeamAt(w, 4, c)}; };
  int pick = -1;
  Vec4 x{};
  for (int pass = 1; pass <= kBeamPasses; ++pass) {
    Vec4 cols[4] = {column(1), column(2), column(3), column(4)};
    for (std::size_t i = 0; i < 4; ++i) {
      Vec4 keep = cols[i];
      cols[i] = v;
      // Cramer's rule: the solution of W x = v has as component i the determinant with column i
      // replaced by v, over D. The column is put back before the next one is replaced.
      x[i] = KWCDET(cols[0], cols[1], cols[2], cols[3]) / d;
      cols[i] = keep;
    }
    // The largest component, a later one winning ties; below the floor the
    // previous pass's pick, and in the first pass the largest component.
    double big = 1.0e-6;
    int found = -1;
    for (int i = 0; i < 4; ++i)
      if (std::fabs(x[static_cast<std::size_t>(i)]) >= big) {
        big = std::fabs(x[static_cast<std::size_t>(i)]);
        found = i;
      }
    if (found < 0) found = pick;
    if (found < 0) {
      found = 0;
      for (int i = 1; i < 4; ++i)
        if (std::fabs(x[static_cast<std::size_t>(i)]) >= std::fabs(x[static_cast<std::size_t>(found)])) found = i;
    }
    pick = found;
    // A copy is needed, because the loop also divides the picked component itself. That component
    // becomes 1, which fixes the sign and size of the iterate between passes.
    const double by = x[static_cast<std::size_t>(pick)];
    if (by != 0.0)
      for (double& c : x) c /= by;
    bool any = false, converged = true;
    for (std::size_t i = 0; i < 4; ++i) {
      if (v[i] == 0.0) continue;
      any = true;
      // Written as a negated test so that a NaN counts as not converged.
      if (!(std::fabs((v[i] - x[i]) / v[i]) < kBeamTol)) converged = false;
    }
    if (any && converged) {
      v = x;
      return;
    }
    v = x;
  }
  // STATUS stays 0 here and V holds the last iterate.
  VortexPrint(" ** WARNING ** ITERATION FOR EIGENVECTOR NOT CONVERGED");
  VortexPrint("               MAXITS = " + platform::fio::EditI(kBeamPasses, 4) + "RELATIVE TOLERANCE");
  VortexPrint("               OF " + VortexE16(kBeamTol) + " EXCEEDED");
}

void KWMODE(Vec4& v, int& ipeak, double lambda, double& gamma) {
  double y = 0.0, s2 = 0.0, s4 = 0.0;
  ipeak = 0;
  for (int k = 0; k <= 100; ++k) {
    const double a = lambda * k / 100.0;
    const double phi = v[0] * std::sin(a) + v[1] * std::cos(a) + v[2] * std::cosh(a) + v[3] * std::sinh(a);
    // With >= the later of equal peaks wins; a zero mode leaves ipeak at 100.
    if (std::fabs(phi) >= y) {
      y = std::fabs(phi);
      ipeak = k;
    }
    // Simpson weights 1, 4, 2, ..., 4, 1 over 100 intervals; their common factor cancels in the
    // ratio s2 / s4.
    const double wgt = (k == 0 || k == 100) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
    s2 += wgt * phi * phi;
    s4 += wgt * phi * phi * phi * phi;
  }
  if (y > 0.0)
    for (double& c : v) c /= y;
  // The sums use the mode before scaling, so the factor y makes gamma that of the mode with peak
  // 1. A half sine has mean square 1/2 and mean fourth power 3/8, giving sqrt(4/3) = 1.155.
  gamma = s4 > 0.0 ? y * std::sqrt(s2 / s4) : 0.0;
}

}  // namespace kavul
