// The numerical services of the environment and fatigue library for the
// stochastic, time-history and wind fatigue runs: wave spectra, spectral
// moments, response spectra and the weights of wave directions, rainflow
// counting of a stress series and its fatigue damage, and the library's
// gamma functions.  None of them touches the model database.
//
// Angular frequencies are in rad/s, directions in radians, wave heights in
// m; values are single precision unless a routine says double.  Arrays are
// spans whose first element is element 1 of the system's arrays.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

namespace sealb {

// ---- gamma functions (double precision) ---------------------------------------
// Gamma(x) for 1e-38 <= x <= 34.  CODE 0 computed, 1 x too small, 2 x too
// large; on an error VALUE is not changed.
void EFGAMA(double x, double& value, std::int32_t& code);
// The upper incomplete gamma function Gamma(a, x).  CODE 0 computed, 1
// a <= 0, 2 x <= 0, 3 an exponent out of range (VALUE 0), 6 or 7 Gamma(a)
// failed in the series range; on codes 1, 2, 6 and 7 VALUE is not changed.
void EFGAMI(double a, double x, double& value, std::int32_t& code);
// The same with Gamma(a) and its EFGAMA code already at hand, for callers
// that take one a at many x.
void EFGAMI(double a, double x, double gammaA, std::int32_t gammaCode, double& value, std::int32_t& code);
// What Gamma(a, x) takes from x alone, for callers that take several a at
// one x: log x, e^-x and, in the quadrature range, the logarithms of the
// shifted nodes.  EFGAMI on it gives the values and codes of EFGAMI on x,
// to the last bit.
struct GammaAtX {
  double x = 0.0, logX = 0.0, expMinusX = 0.0;
  std::array<double, 20> logNodes;  // log(t_i + x) for 5 < x <= 25, set by EFGAMX
};
void EFGAMX(double x, GammaAtX& at);
void EFGAMI(double a, const GammaAtX& at, double gammaA, std::int32_t gammaCode, double& value,
            std::int32_t& code);
// The binary exponent e of x = f 2^e, 0.5 <= f < 1, as frexp gives it:
// from the bits for a positive normal x.
inline int BinaryExponent(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (x > 0.0 && biased != 0 && biased != 0x7ff) return biased - 1022;
  int e = 0;
  static_cast<void>(std::frexp(x, &e));
  return e;
}

// The quadrature range of Gamma(a, x) without logarithms, for callers that
// need EFGAMI's value only inside a result rounded to single precision and
// test that rounding themselves.  Where 4 (a - 1) is a whole number from 0
// to 64 the terms w_i (t_i + x)^(a - 1) of the quadrature are formed by
// products and square roots of the shifted nodes; EFGAMI's value, from the
// logarithms and exponentials, lies within BOUND of VALUE (EFGAMI's code is
// then 0: no exponent of that range reaches its limit).  EFGAMR prepares x
// for every such a; EFGAMQ returns false, VALUE and BOUND not set, for an x
// outside 5 < x <= 25 or another a.
struct GammaRootsAtX {
  double x = 0.0, expMinusX = 0.0;
  bool quadrature = false;          // 5 < x <= 25
  bool fourthRoots = false;         // FOURTH set
  std::array<double, 20> shifted;   // t_i + x
  std::array<double, 20> roots;     // sqrt(t_i + x)
  std::array<double, 20> fourth;    // sqrt(sqrt(t_i + x)), when an a asks for them
};
void EFGAMR(double x, GammaRootsAtX& at);
bool EFGAMQ(double a, GammaRootsAtX& at, double& value, double& bound);
// The series range of Gamma(a, x) the same way: EFGAMK prepares an a
// (Gamma(a) and its code, the reciprocals 1 / (n + a) of the series), and
// EFGAMS gives, for 0 < x <= 5 with E = e^-x as EFGAMX forms it, EFGAMI's
// code (0) and its value to within BOUND, the series summed with the
// reciprocals, x^a by products and a root where 2a is a whole number.  It
// returns false, nothing set, where it cannot be sure of EFGAMI's code, of
// where EFGAMI's series stops, or that EFGAMI does not take Gamma(a)
// itself.
struct GammaOfA {
  double a = 0.0, gamma = 0.0;
  std::int32_t code = 1;                // EFGAMA's code for a
  int halves = -1;                      // 2a where it is a whole number from 2 to 66
  std::array<double, 200> reciprocals{};  // 1 / (n + a), n = 1 .. 200
};
void EFGAMK(double a, GammaOfA& g);
bool EFGAMS(const GammaOfA& g, double x, double expMinusX, double& value, double& bound);

// ---- wave spectra ----------------------------------------------------------------
// Spectrum S(omega) of one sea state by CODE: 1 Pierson-Moskowitz from Hs,
// Tz (returns omega_p); 11 Pierson-Moskowitz from the wind speed U (returns
// omega_p, Hs, alpha); 2 JONSWAP from Hs, Tz, gamma, the sigmas and g
// (returns alpha, omega_p); 12 JONSWAP from alpha and omega_p (returns Hs,
// Tz); 4 ISSC from Hs, Tz (returns omega_p); 3, 5 and 6 the two-peak
// spectrum (full form, simplified form, on a uniform grid) from Hs, omega_p
// and g (return Tz).  STATUS -1 for another code (S untouched), 0 from the
// two-peak codes, otherwise as the caller set it.
void EFSPEC(std::int32_t code, std::int32_t n, std::span<const float> omega, std::span<float> s,
            float& hs, float& tz, float& alpha, float& omegap, float u, float gamma, float sigmaa,
            float sigmab, float g, std::int32_t& status);
// Ochi-Hubble spectrum of two components (height, peak period, shape each);
// returns the Hs and Tz of the sum.
void EFSPOH(std::int32_t n, std::span<const float> omega, float hs1, float tp1, float lambda1,
            float hs2, float tp2, float lambda2, float& hs, float& tz, std::span<float> s);
// General gamma-type spectrum A omega^-l exp(-B omega^-n) of height Hs and
// zero up-crossing period Tz.
void EFSPGM(std::int32_t n, std::span<const float> omega, float hs, float tz, float l, float nexp,
            std::span<float> s);
// The constants A and B of that form for a unit wave height.
void EFGAMP(double tz, double l, double n, double& a, double& b);

// ---- two-peak spectrum helpers -------------------------------------------------
// Parameters of the two components (height, peak period, gamma, N, M, G0
// each) of the full form (EFTHP1) and the simplified form (EFTHP2).
void EFTHP1(float hs, float tp, float g, std::span<float, 12> par, std::int32_t& status);
void EFTHP2(float hs, float tp, float g, std::span<float, 12> par, std::int32_t& status);
// Add one component to S; with SIMPLE the analytic normalisation of the
// simplified form is applied, otherwise the shape is left for EFSPNZ.
void EFSPTC(bool simple, std::span<const float, 6> par, std::int32_t n,
            std::span<const float> omega, std::span<float> s, std::int32_t& status);
// Scale S so that its significant height over omega is HS; TZ from the
// moments over the normalised frequency omega Tp / 2 pi.
void EFSPNZ(std::int32_t n, std::span<const float> omega, float hs, float tp, std::span<float> s,
            float& tz, std::int32_t& status);
// The full-form spectrum at N frequencies OMEGA1, OMEGA1 + STEP, ...; with
// START the component parameters are formed anew, otherwise those of the
// last start are used.
void EFSPT3(float g, bool start, std::int32_t n, float omega1, float step, std::span<float> s,
            float hs, float tp);

// ---- moments, response spectra, directions ---------------------------------------
// Spectral moments by the trapezoidal rule over X, weighted with powers of
// W; significant value, zero up-crossing period and bandwidth.
void EFMOMS(std::int32_t n, std::span<const float> x, std::span<const float> w,
            std::span<const float> s, float& m0, float& m1, float& m2, float& m4, float& sig,
            float& tz, float& eps);
// Response spectrum R = S H^2 on the grid of the wave spectrum.
void EFRSPS(std::int32_t nt, std::span<const float> tfreq, std::span<const float> h,
            std::int32_t nw, std::span<const float> grid, std::span<const float> s,
            std::span<float> r);
// Shares W of the wave directions of one sea state from main direction
// MAIN, by the spreading kind NSPR (0 cosine power, 1 none, > 1 user
// function of NSPR points).  Status 0, or -1 (reported) on a mismatch.
void EFDIRM(std::int32_t nspr, std::int32_t power, std::span<const float> reldir,
            std::span<const float> relwgt, std::int32_t nd, std::span<const float> dirs, float main,
            float tol, std::span<float> w, std::int32_t& status);
// Weights of K ascending relative directions under cos^n spreading (the
// directions are clamped in place to [-pi/2, pi/2]); SUM the sum before
// the weights are scaled to 1.
void EFCOSW(std::int32_t power, std::span<float> rel, std::int32_t k, std::span<float> w,
            float& sum);

// ---- rainflow counting and damage --------------------------------------------------
// SN segments as EFSNSG gives them: 1 log10 a1, 2 m1, 3 log10 a2, 4 m2,
// 5 S1, 6 log10 a3, 7 m3, 8 S2, 9 cut-off range.
inline constexpr int kRfSegments = 9;

// Damage per unit time D of series X (N samples at step DT) by rainflow
// counting, ranges scaled by F; NC ranges, with OPTION 1 also returned
// unscaled in RANGES.  STATUS 0, 1 (reported, D untouched) when memory is
// exhausted, or -1 (reported, D untouched, NC 0) when a sample, F or DT is
// not finite.
void rfcdam(std::span<const float> x, std::int32_t n, float dt, std::int32_t nseg,
            std::span<const float, kRfSegments> seg, float f, float& d, std::int32_t& nc,
            std::int32_t option, std::span<float> ranges, std::int32_t& status);
// The same for a series of 2^NEXP samples simulated from the response
// spectrum S at the ascending frequencies FREQ by random phases from SEED;
// a spectrum that is not finite gives a series that the count refuses.
void fd_rfcdam(std::span<const float> s, std::span<const float> freq, std::int32_t nf,
               std::int32_t seed, std::int32_t nexp, float dt, std::int32_t nseg,
               std::span<const float, kRfSegments> seg, float f, float& d, std::int32_t& nc,
               std::int32_t option, std::span<float> ranges, std::int32_t& status);

// Turning points of a series: x(i) with (x(i-1) - x(i)) (x(i+1) - x(i)) > 0;
// a run of equal samples that is a top or a bottom is one turning point, at
// its first sample.  The first and last samples never turn.
void EFTPTS(std::span<const float> x, std::int32_t n, std::span<float> tp, std::int32_t& ntp);
// Rainflow ranges of NP turning points (each a full cycle); the last point
// takes no part, the residue is closed by feeding the start again.
void EFRFCT(std::span<const float> p, std::int32_t np, std::span<float> ranges, std::int32_t& nr);
// Means over all NR ranges of r^m within each SN segment (double).  With no
// range the sums are left as they are.
void EFDSG1(std::span<const float> r, std::int32_t nr, float m, float cut, double& e1);
void EFDSG2(std::span<const float> r, std::int32_t nr, float s1, float m1, float m2, float cut,
            double& e1, double& e2);
void EFDSG3(std::span<const float> r, std::int32_t nr, float s1, float s2, float m1, float m2,
            float m3, float cut, double& e1, double& e2, double& e3);
// Linear interpolation in a table; outside it option 1 extrapolates, 2
// holds the end ordinate, any other gives the fill value of that side.
void EFSPIN(std::span<const float> xt, std::span<const float> yt, std::int32_t n, float x,
            float lowfill, float highfill, std::int32_t lowopt, std::int32_t highopt, float& value);
// K phases uniform on [0, 2 pi) from SEED (the seed itself unchanged): one
// initialising draw with the negated seed is thrown away, then the K draws
// start the congruential sequence from the seed.
void EFRPHS(std::int32_t k, std::int32_t seed, std::span<float> phases);
// Interleaved coefficients a_k (cos, sin) of phase k, a_k the amplitude
// sqrt(S_k delta_omega (2K - 2) / 2).
void EFFCOF(std::int32_t k, float domega, std::span<const float> phases, std::span<const float> s,
            std::span<float> coef);
// OPTION 0: the M/2 + 1 interleaved coefficients in DATA (M + 2 reals)
// become a real series of M samples, x_j = sum_k X_k exp(+2 pi i jk / M) /
// sqrt(M) over the whole Hermitian spectrum; OPTION 1 the forward
// transform with sign -1 and the same scaling.  M a power of two.
void EFIFFT(std::span<float> data, std::int32_t m, std::int32_t option);
// The library's uniform random numbers on (0, 1); a negative STATE (or the
// first call) starts the generator anew.
float RAN2(std::int32_t& state);
// LOW + r (HIGH - LOW) for a draw r of RAN2: with FLAG below 1 the draw is
// made with a negated copy of SEED (SEED untouched), otherwise with SEED,
// which the draw advances.
float EFRUNI(float low, float high, std::int32_t flag, std::int32_t& seed);

// The counting kernels under the names the rainflow damage uses: EFTURN
// is EFTPTS, EFRFLW is EFRFCT, EFRDM1..3 are EFDSG1..3 and EFINTX is EFSPIN.
void EFTURN(std::span<const float> x, std::int32_t n, std::span<float> tp, std::int32_t& ntp);
void EFRFLW(std::span<const float> p, std::int32_t np, std::span<float> ranges, std::int32_t& nr);
void EFRDM1(std::span<const float> r, std::int32_t nr, float m, float cut, double& sum);
void EFRDM2(std::span<const float> r, std::int32_t nr, float s0, float m0, float m1, float cut,
            double& sum1, double& sum2);
void EFRDM3(std::span<const float> r, std::int32_t nr, float s0, float s1, float m0, float m1,
            float m2, float cut, double& sum1, double& sum2, double& sum3);
void EFINTX(std::span<const float> xt, std::span<const float> yt, std::int32_t n, float x,
            float below, float above, std::int32_t modeBelow, std::int32_t modeAbove,
            float& result);
// Bisection in a table of N values, ascending when XT(N) > XT(1): the J with
// XT(J) <= x < XT(J+1), 0 below the table and N at or beyond its end (the
// mirror rule for a descending table).
std::int32_t EFLOCT(std::span<const float> xt, std::int32_t n, float x);
// Linear interpolation between (X1, Y1) and (X2, Y2); Y1 when X1 = X2.
float EFLINT(float x1, float y1, float x2, float y2, float x);
// In-place transform of an array of NDIM dimensions of lengths NN (powers
// of two): sum_j data(j) exp(ISIGN 2 pi i jk / N) / sqrt(N) along each.
// IFORM 1 complex in and out (interleaved); 0 real in, the half transform
// out (N(1)/2 + 1 values along the first dimension, N(1) + 2 reals); -1
// such a half transform in, real out.  Illegal arguments or a length that
// is not a power of two are written to the output unit and leave DATA as
// it was.
void FOUR2(std::span<float> data, std::span<const std::int32_t> nn, std::int32_t ndim,
           std::int32_t isign, std::int32_t iform);

// Make the next K allocations of the rainflow routines fail (tests).
void EfFailAllocationsForTest(int k);

}  // namespace sealb
