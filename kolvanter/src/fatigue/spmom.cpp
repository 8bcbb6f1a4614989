// The response moments of a hot spot in closed form for the spectra of the
// gamma form S = A w^-l exp(-B w^-n): GAMMAF tabulates the complete and
// upper incomplete gamma values of a spectrum, INTP turns the squared
// transfer amplitudes into differenced piecewise polynomial coefficients,
// and SPCLL sums the two into one moment.
//
// With t = B w^-n the integral of A w^(i+q-l) exp(-B w^-n) from 0 to w_k is
// (A/n) B^((i+1-l)/n) B^(q/n) G((l-i-1-q)/n, x_k), x_k = B w_k^-n, so that
// the moment of the piecewise polynomial over the intervals becomes a sum
// of the differenced coefficients times those incomplete gamma values; the
// tail above the last frequency, Y(NOMG) (w(NOMG)/w)^p, adds the complete
// minus the incomplete value at the last frequency.
//
// Every check failure is an impossible state of the caller: the run's
// set-up refuses more frequencies than the tables hold before it comes
// here, and the runs ask for order 1 and moments 0 to 4 only.
#include <cmath>

#include "kolvanter/src/fatigue/stochastic.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"

namespace kolvanter::fatigue {

namespace {

// The highest interpolation order the tables are laid out for.
constexpr int kSpmomMaxPol = 3;

[[noreturn]] void SpmomStop(std::string_view routine) { notika::MSGSYS(routine); }

// The frequency limit and the order limit shared by the three routines.
void SpmomLimits(std::string_view routine, int nomg, int mxomg, int npol) {
  if (nomg >= mxomg) {
    notika::MSGPUT(" TO MANY FREQUENCIES $$$");
    notika::MSGFIN(nomg);
    notika::MSGPUT(" WHILE ARRAY LIMITATION IS $$$");
    notika::MSGFIN(mxomg - 1);
    notika::MSGPUT(std::string(" REMEDY : CHANGE MXOMG IN ").append(routine));
    SpmomStop(routine);
  }
  if (npol > kSpmomMaxPol) {
    notika::MSGPUT(" TO HIGH ORDER OF INTERPOLATION $$");
    notika::MSGFIN(npol);
    notika::MSGPUT(" WHILE   ARRAY   LIMITATION  IS $$");
    notika::MSGFIN(kSpmomMaxPol);
    notika::MSGPUT(std::string(" REMEDY : CHANGE MXPOL IN ").append(routine));
    SpmomStop(routine);
  }
}

}  // namespace

void GAMMAF(int nmom, int mxomg, int nomg, int npol, double l, double n, std::span<const double> omega,
            double b, std::span<double> g1, std::span<double> g2, std::span<double> g3) {
  SpmomLimits("GAMMAF", nomg, mxomg, npol);
  const double xLast = b * std::pow(omega[static_cast<std::size_t>(nomg)], -n);
  for (int i = 0; i <= nmom; ++i) {
    const double a = (l - i - 1) / n;
    g1[GammaAt(nmom, i, 0)] = 0.0;
    for (int j = 1; j <= npol; ++j) g1[GammaAt(nmom, i, j)] = numlb::DGAMMA(a + j);
    for (int j = 0; j <= npol; ++j) g2[GammaAt(nmom, i, j)] = numlb::DGAMIC(a + j, xLast);
  }
  for (int k = 1; k <= nomg; ++k) {
    const double x = b * std::pow(omega[static_cast<std::size_t>(k)], -n);
    for (int j = 1; j <= nmom + 1 + npol; ++j) g3[FreqGammaAt(nmom, j, k)] = numlb::DGAMIC((l - j) / n, x);
  }
}

void INTP(double p, int npol, int nomg, int mxomg, std::span<const double> omega, std::span<const double> y,
          std::span<double> c) {
  SpmomLimits("INTP", nomg, mxomg, npol);
  if (npol < 1) {
    notika::MSGPUT(" ORDER OF INTERPOLATION $$");
    notika::MSGFIN(npol);
    notika::MSGPUT(" <= 0 has no meaning ");
    SpmomStop("INTP");
  }
  // Order 2 is no caller's: refused as the cubic one is.
  if (npol == 2) {
    notika::MSGPUT(" QUADRATIC INTERPOLATION IS NOT INCLUDED");
    SpmomStop("INTP");
  }
  if (npol == 3) {
    notika::MSGPUT(" QUBIC SPLINES IS NOT INCLUDED");
    SpmomStop("INTP");
  }
  const bool guard = kvfati.sto.equalFrequencies;
  const auto w = [&](int k) { return omega[static_cast<std::size_t>(k)]; };
  const auto v = [&](int k) { return y[static_cast<std::size_t>(k)]; };
  const auto at = [&](int q, int k) -> double& { return c[CoefAt(q, k)]; };
  // From 0 to w(1) the line through 0 and Y(1).
  at(0, 1) = 0.0;
  at(1, 1) = guard && w(1) == 0.0 ? 0.0 : v(1) / w(1);
  for (int k = 2; k <= nomg; ++k) {
    const double d = w(k - 1) - w(k);
    const double f = guard && d == 0.0 ? 0.0 : 1.0 / d;
    at(0, k) = (w(k - 1) * v(k) - w(k) * v(k - 1)) * f;
    at(1, k) = (v(k - 1) - v(k)) * f;
  }
  // The tail Y(NOMG) (w(NOMG)/w)^p: its coefficient multiplies w^-p.
  at(0, nomg + 1) = 0.0;
  at(1, nomg + 1) = v(nomg) * std::pow(w(nomg), p);
  // Each interval's integral as the difference of two integrals from 0.
  for (int k = 1; k <= nomg - 1; ++k) {
    at(0, k) -= at(0, k + 1);
    at(1, k) -= at(1, k + 1);
  }
}

namespace {

// The sums of SPCLL's steps 1 and 2 for moment I, with BQ(q) = B^(q/n)
// and BTAIL(q) = B^-q.
double SpcllSum(int i, int nmom, int npol, int nomg, std::span<const double> c, std::span<const double> g1,
                std::span<const double> g2, std::span<const double> g3, const double* bq, const double* btail) {
  double sum = 0.0;
  for (int k = 1; k <= nomg; ++k) {
    const double* ck = c.data() + CoefAt(0, k);
    const double* gk = g3.data() + FreqGammaAt(nmom, i + 1, k);
    for (int q = 0; q <= npol; ++q) sum += ck[q] * bq[q] * gk[q];
  }
  for (int q = 0; q <= npol; ++q)
    sum += c[CoefAt(q, nomg + 1)] * btail[q] * (g1[GammaAt(nmom, i, q)] - g2[GammaAt(nmom, i, q)]);
  return sum;
}

}  // namespace

void SPCLL(double& m, int i, int nmom, double l, double n, int npol, int nomg, int mxomg, double a, double b,
           std::span<const double> c, std::span<const double> g1, std::span<const double> g2,
           std::span<const double> g3) {
  if (i < 0 || i > nmom) {
    notika::MSGPUT(" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED");
    notika::MSGPUT(" REQUESTED SPECTRAL MOMENT IS $$");
    notika::MSGFIN(i);
    SpmomStop("SPCLL");
  }
  SpmomLimits("SPCLL", nomg, mxomg, npol);
  if (npol < 1) return;
  double bq[kSpmomMaxPol + 1], btail[kSpmomMaxPol + 1];
  for (int q = 0; q <= npol; ++q) {
    bq[q] = std::pow(b, q / n);
    btail[q] = std::pow(b, -q);
  }
  m = SpcllSum(i, nmom, npol, nomg, c, g1, g2, g3, bq, btail) * a / n * std::pow(b, (i + 1 - l) / n);
}

bool ClosedFormShape(const PeriodPair& p) { return std::nearbyint(p.n) != 0.0; }

void PairClosedForm(int nomg, std::span<const double> omega, PeriodPair& p) {
  p.g1.assign(GammaAt(kRunMoments, 0, kSpmomMaxPol + 1), 0.0);
  p.g2.assign(p.g1.size(), 0.0);
  p.g3.assign(FreqGammaAt(kRunMoments, 1, nomg + 1), 0.0);
  GAMMAF(kRunMoments, kStoFrequencies, nomg, 1, p.l, p.n, omega, p.b, p.g1, p.g2, p.g3);
  for (int q = 0; q <= 1; ++q) {
    p.bq[static_cast<std::size_t>(q)] = std::pow(p.b, q / p.n);
    p.btail[static_cast<std::size_t>(q)] = std::pow(p.b, -q);
  }
  for (int i = 0; i <= kRunMoments; ++i)
    p.bscale[static_cast<std::size_t>(i)] = p.a / p.n * std::pow(p.b, (i + 1 - p.l) / p.n);
}

Moments PairClosedMoments(const PeriodPair& p, int nomg, std::span<const double> c) {
  // SPCLL's sums of moments 0, 1, 2 and 4 in one pass over the
  // frequencies: moment i reads G3 rows i + 1 and i + 2.
  // The four sums are named apart so that they stay in registers over the
  // frequencies.
  constexpr int kRows[4] = {0, 1, 2, 4};
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s4 = 0.0;
  const double b1 = p.bq[1];
  for (int k = 1; k <= nomg; ++k) {
    const double c0 = c[CoefAt(0, k)], c1 = c[CoefAt(1, k)] * b1;
    const double* g = p.g3.data() + FreqGammaAt(kRunMoments, 1, k);
    s0 += c0 * g[0] + c1 * g[1];
    s1 += c0 * g[1] + c1 * g[2];
    s2 += c0 * g[2] + c1 * g[3];
    s4 += c0 * g[4] + c1 * g[5];
  }
  const double sum[4] = {s0, s1, s2, s4};
  float m[4];
  for (int r = 0; r < 4; ++r) {
    const int i = kRows[r];
    double tail = 0.0;
    for (int q = 0; q <= 1; ++q)
      tail += c[CoefAt(q, nomg + 1)] * p.btail[static_cast<std::size_t>(q)] *
              (p.g1[GammaAt(kRunMoments, i, q)] - p.g2[GammaAt(kRunMoments, i, q)]);
    m[r] = static_cast<float>((sum[r] + tail) * p.bscale[static_cast<std::size_t>(i)]);
  }
  return Moments{m[0], m[1], m[2], m[3]};
}

}  // namespace kolvanter::fatigue
