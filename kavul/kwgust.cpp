// The gust spectra, their frequency bands and reference peaks, the
// coherence of the wind-loaded nodes, and the load spectra and spectral
// moments of the analysis joints (see kwgust.h).
//
// Every band is bounded where the shape f S(f) of the spectrum has fallen
// to 1/SPCUT (NPD: 1/SPCUTN) of its value at the true peak of f S(f); the
// reference peak frequency ZCFREQ is that peak.  The ends are the positive
// real roots of a polynomial in the scaled frequency, found by KWPRTS; the
// upper end of the Harris band comes from FUN instead, since the series
// there does not reach it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <new>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numlb.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "kavul/kavul.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"
#include "kavul/kwthreads.h"

namespace kavul {

using notika::MSGADI;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

// ln TRATIO of the run's wind profile, 0 without a usable ratio.
float GustLnTratio() { return kavulState.TRATIO > 0.0f ? std::log(kavulState.TRATIO) : 0.0f; }

// NORSOK extreme profile constants of wind state speed U.
float GustCs(float u) { return 0.0573f * std::sqrt(1.0f + 0.148f * u); }
float GustIs(float u) { return 0.06f * (1.0f + 0.043f * u); }

// z of a point above sea level (0 below it).
float GustZplus(float z) { return std::max(0.0f, z + kavulState.ZBASE); }

int GustNodeColumn(int wl) { return kavulState.WLNODE.holds(wl) ? kavulState.WLNODE(wl) : 0; }

float GustCoord(int c, int column) {
  return kavulState.COORD.holds(c, column) ? kavulState.COORD(c, column) : 0.0f;
}

}  // namespace

void KavulGustResetForTest() { kavulGust = KavulGust{}; }

// ---- gust spectra ------------------------------------------------------------------------------

float KWGSPC(float f) {
  if (f == 0.0f) return 0.0f;
  const KavulGust& g = kavulGust;
  const auto& b = kavulState.BSPEC;
  const float a = g.WSPARC[1], lp = g.WSPARC[2], bz = g.WSPARC[4], d = g.WSPARC[5], c = g.WSPARC[6];
  const int term = kavulState.IGUST;
  if (term == 1 || term == 2) {
    switch (kavulState.ISPEC) {
      case 1: {  // Harris
        const float x = lp * f;
        return 4.0f * a * lp / std::pow(2.0f + x * x, b[5]);
      }
      case 2: {  // Davenport
        const float x2 = (lp * f) * (lp * f);
        return 4.0f * a * x2 / std::pow(1.0f + x2, b[3]) / f;
      }
      case 3:  // NPD
        return d / std::pow(1.0f + std::pow(c * f, b[1]), b[2]);
      default:
        return 0.0f;
    }
  }
  if (term == 3) return 15.0f * a * bz / std::pow(1.0f + 9.5f * f * bz, b[4]);              // Panofsky lateral
  if (term == 4) return 3.36f * a * bz / (1.0f + 10.0f * std::pow(f * bz, b[4]));           // Panofsky vertical
  return 0.0f;
}

// ---- polynomial roots ------------------------------------------------------------------------------

namespace {

using Cplx = std::complex<double>;

// P(z) and P'(z) of the polynomial with descending coefficients P[0 .. n].
void PrtsEval(std::span<const double> p, int n, Cplx z, Cplx& value, Cplx& slope) {
  value = p[0];
  slope = 0.0;
  for (int k = 1; k <= n; ++k) {
    slope = slope * z + value;
    value = value * z + p[static_cast<std::size_t>(k)];
  }
}

// Newton iteration from Z on the polynomial of degree N: 1 converged, 0
// not within 500 steps (Z the last iterate), -1 a zero derivative met.
int PrtsNewton(std::span<const double> p, int n, Cplx& z) {
  for (int it = 0; it < 500; ++it) {
    Cplx value, slope;
    PrtsEval(p, n, z, value, slope);
    if (std::norm(slope) == 0.0) return -1;
    const Cplx dz = value / slope;
    z -= dz;
    if (std::fabs(dz.real()) + std::fabs(dz.imag()) < 1.0e-5) return 1;
  }
  return 0;
}

}  // namespace

void KWPRTS(std::span<const double> xcof, std::span<double> cof, int m, std::span<double> rootr,
            std::span<double> rooti, int& ier) {
  if (m >= 0 && static_cast<std::size_t>(m) < xcof.size() && xcof[static_cast<std::size_t>(m)] == 0.0) {
    ier = 4;
    return;
  }
  if (m < 1) {
    ier = 1;
    return;
  }
  if (m > 36) {
    ier = 2;
    return;
  }
  const auto need = static_cast<std::size_t>(m);
  if (xcof.size() < need + 1 || cof.size() < need + 1 || rootr.size() < need || rooti.size() < need) {
    ier = 1;
    return;
  }
  ier = 0;
  // Descending order: COF[0] the leading coefficient, COF[n] the constant.
  for (std::size_t i = 0; i <= need; ++i) cof[need - i] = xcof[i];
  std::vector<double> full(cof.begin(), cof.begin() + static_cast<std::ptrdiff_t>(need + 1));
  int n = m;
  std::size_t stored = 0;
  while (n > 0) {
    if (cof[static_cast<std::size_t>(n)] == 0.0) {
      rootr[stored] = 0.0;
      rooti[stored] = 0.0;
      ++stored;
      --n;
      continue;
    }
    double sx = 0.00500101, sy = 0.01000101;
    Cplx z;
    bool found = false;
    for (int start = 0; start < 5 && !found; ++start) {
      const double x = sx;
      sx = -10.0 * sy;
      sy = -10.0 * x;
      z = Cplx(sx, sy);
      found = PrtsNewton(cof, n, z) == 1;
    }
    if (!found) {
      ier = 3;
      return;
    }
    Cplx refined = z;
    if (PrtsNewton(full, m, refined) != -1) z = refined;
    double x = z.real(), y = z.imag();
    if (n == 1 || std::fabs(y) < 1.0e-4 * std::fabs(x)) {
      rootr[stored] = x;
      rooti[stored] = 0.0;
      ++stored;
      // Synthetic division by (x - root).
      for (int k = 1; k < n; ++k)
        cof[static_cast<std::size_t>(k)] += x * cof[static_cast<std::size_t>(k - 1)];
      --n;
      continue;
    }
    rootr[stored] = x;
    rooti[stored] = y;
    rootr[stored + 1] = x;
    rooti[stored + 1] = -y;
    stored += 2;
    // Division by x^2 + p x + q.
    const double p = -2.0 * x, q = x * x + y * y;
    cof[1] -= p * cof[0];
    for (int k = 2; k <= n - 2; ++k)
      cof[static_cast<std::size_t>(k)] -= p * cof[static_cast<std::size_t>(k - 1)] + q * cof[static_cast<std::size_t>(k - 2)];
    n -= 2;
  }
}

double FUN(double x, double r) {
  const double p = std::pow(x * x + 2.0, 5.0 / 6.0);
  const double g = r * p - x;
  const double a = 5.0 * x / (3.0 * (x + 2.0));
  const double b = x * a - 1.0;
  const double d = b * b - 4.0 * a * g;
  if (d >= 0.0) return x + (std::sqrt(d) - b) / (2.0 * a);
  KWECHO("ERROR IN FUN - VALUE SET TO -9999.999");
  return -9999.999;
}

// ---- band limits and reference peak ----------------------------------------------------------------

int KWSLIM() {
  KavulGust& g = kavulGust;
  const KavulState& s = kavulState;
  std::array<double, 6> xcof{}, cof{};
  std::array<double, 5> rootr{}, rooti{};
  const double u = g.WSCUR, l = g.XLU;
  auto solve = [&](int degree) {
    int ier = 0;
    KWPRTS(xcof, cof, degree, rootr, rooti, ier);
  };
  double lower = 1.0e31, upper = 0.0;
  auto select = [&]() {
    for (std::size_t i = 0; i < rootr.size(); ++i) {
      if (rooti[i] != 0.0 || rootr[i] <= 0.0) continue;
      lower = std::min(lower, rootr[i]);
      upper = std::max(upper, rootr[i]);
    }
  };
  const bool along = s.IGUST == 1 || s.IGUST == 2;
  if (along && s.ISPEC == 1) {  // Harris: x/(2 + x^2)^(5/6), peak at x^2 = 3
    const double sc = u / l;
    g.ZCFREQ = static_cast<float>(1.7320508 * sc);
    const double r = (1.7320508 / std::pow(5.0, 5.0 / 6.0)) / g.SPCUT;
    xcof = {-std::pow(2.0, 5.0 / 6.0) * r, 1.0, 0.0, -5.0 / 12.0, 0.0, 0.1909722222};
    solve(5);
    select();
    g.RATE1 = static_cast<float>(lower * sc);
    double x = 1.0 / (std::sqrt(r) * r);
    for (int k = 0; k < 3; ++k) x = FUN(x, r);
    g.RATE2 = static_cast<float>(x * sc);
    return lower < 1.0e31 ? 0 : 1;
  }
  if (along && s.ISPEC == 2) {  // Davenport: x^2/(1 + x^2)^(4/3), peak at x^2 = 3
    const double sc = u / l;
    g.ZCFREQ = static_cast<float>(1.7320508 * sc);
    // The peak value cubed, 3^3/4^4, over SPCUT^3: c (1 + y)^4 = y^3.
    const double c = (27.0 / 256.0) / std::pow(static_cast<double>(g.SPCUT), 3);
    xcof = {c, 4.0 * c, 6.0 * c, 4.0 * c - 1.0, c, 0.0};
    solve(4);
    select();
    g.RATE1 = static_cast<float>(std::sqrt(lower) * sc);
    g.RATE2 = static_cast<float>(sc * std::sqrt(upper));
    return lower < 1.0e31 && upper > 0.0 ? 0 : 1;
  }
  if (along && s.ISPEC == 3) {  // NPD in y = (C f)^0.468, peak at y = 1.5
    g.RATE1 = 1.0e-6f;
    g.RATE2 = 100.0f;
    const double un = u / 10.0, h = std::max(0.0, static_cast<double>(s.ZJOINT) / 10.0);
    if (h <= 0.0) {
      g.ZCFREQ = 0.0f;
      return 0;
    }
    const double cn = 172.0 * std::pow(un, -0.75) * std::pow(h, 2.0 / 3.0);
    const double w = std::pow(cn, 0.468);
    g.ZCFREQ = static_cast<float>(std::pow(1.5, 1.0 / 0.468) / cn);
    const double t = 1.5 / w;
    const double c = t * t * t / (97.65625 * std::pow(static_cast<double>(g.SPCUTN), 1.404));
    xcof = {c, 5.0 * c * w, 10.0 * c * w * w, 10.0 * c * w * w * w - 1.0, 5.0 * c * std::pow(w, 4),
            c * std::pow(w, 5)};
    solve(5);
    select();
    g.RATE1 = static_cast<float>(std::pow(lower, 1.0 / 0.468));
    g.RATE2 = static_cast<float>(std::pow(upper, 1.0 / 0.468));
    return lower < 1.0e31 && upper > 0.0 ? 0 : 1;
  }
  if (s.IGUST == 3 || s.IGUST == 4) {  // n/(1 + 9.5 n)^(5/3) and n/(1 + 10 n)^(5/3)
    const double sc = u * static_cast<double>(g.VFAC) / static_cast<double>(s.ZJOINT);
    const double spcut3 = std::pow(static_cast<double>(g.SPCUT), 3);
    if (s.IGUST == 3) {
      g.ZCFREQ = static_cast<float>(0.1578947368 * sc);
      const double c = 0.003936433882 / (97.65625 * spcut3);
      xcof = {c, 47.5 * c, 902.5 * c, 8573.75 * c - 1.0, 40725.3125 * c, 77378.09375 * c};
    } else {
      g.ZCFREQ = static_cast<float>(0.15 * sc);
      const double c = 3.456e-5 / spcut3;
      xcof = {c, 50.0 * c, 1000.0 * c, 10000.0 * c - 1.0, 50000.0 * c, 100000.0 * c};
    }
    solve(5);
    select();
    g.RATE1 = static_cast<float>(lower * sc);
    g.RATE2 = static_cast<float>(upper * sc);
    return lower < 1.0e31 && upper > 0.0 ? 0 : 1;
  }
  return 0;
}

// ---- coherence and load spectra of one direction -----------------------------------------------------

void KwLetKeptPairsGo() {
  KavulGust& g = kavulGust;
  g.COHKOK = false;
  g.COHKVOK = false;
  decltype(g.COHKEP)().swap(g.COHKEP);
  std::vector<float, KwOwnPages<float>>().swap(g.COHKVL);
  std::vector<std::size_t>().swap(g.COHKVA);
}

namespace {

// A node's part in the mean-velocity factor of its pairs in wind state
// STATE, for a node at height Z (above the base): GustPairVp makes the
// pair's factor of the parts of its two nodes.
float GustNodeVp(int profile, float z, int state) {
  const KavulState& s = kavulState;
  const KavulGust& g = kavulGust;
  const float r = GustZplus(z) / s.ZREF;
  const float r1 = std::max(r, 1.0e-6f);
  if (profile == 0) return std::pow(r, g.HEXP);
  if (profile == 1) return std::log(r1);
  const float lnt = GustLnTratio();
  const float u = s.WSPEED[static_cast<std::size_t>(std::clamp(state, 0, kMaxSpeeds))];
  const float cs = GustCs(u), is = GustIs(u);
  return (1.0f + cs * std::log(r1)) * (1.0f - 0.41f * is * lnt * std::pow(r, -0.22f));
}

// The mean-velocity factor of the pair of nodes whose parts (GustNodeVp)
// are VI and VJ; LNT as GustLnTratio gives it.
float GustPairVp(int profile, float vi, float vj, float lnt) {
  if (profile == 0) return std::max(1.0e-6f, (vi + vj) * kavulGust.GUSTF / 2.0f);
  if (profile == 1) return std::max(1.0e-6f, 0.0685f * (vi + vj) + 1.0f - 0.047f * lnt);
  return std::max(1.0e-6f, 0.5f * (vi + vj));
}

// The coherence of every pair of wind-loaded nodes.  The geometry of a
// pair and its decay length in each matrix and wind state are formed
// once, pair by pair; the matrices are then written column by column, so
// that each column is one run through memory.
void GustCoherence(float angle) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  g.EPSCOH = g.EPSCOH <= 0.0f ? 1.0e-20f : std::min(g.EPSCOH, 1.0f);
  const float lcut = std::log(g.EPSCOH);
  const float a = angle * static_cast<float>(std::numbers::pi / 180.0);
  const float ca = std::cos(a), sa = std::sin(a);
  const int profile = Nint(g.WPROF);
  const int nw = std::max(0, s.NWLDOF), ncoh = std::max(0, s.NCOH), nspd = std::max(0, s.NWSPD);
  const std::size_t npair = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nw + 1) / 2;
  // A cell that no column below writes holds 1; where the columns below
  // cover the whole matrix, each of them writes every cell it holds.
  const std::array<int, 4>& ext = s.COHMAT.ext;
  const bool covered = s.COHMAT.allocated && npair > 0 && s.NMODE >= 1 &&
                       static_cast<std::size_t>(ext[0]) <= npair && ext[1] == s.NMODE * nspd && ext[2] == ncoh &&
                       ext[3] == 1;
  if (!covered) std::fill(s.COHMAT.v.begin(), s.COHMAT.v.end(), 1.0f);
  // The pairs kept per matrix and state, for the block lists.
  KwLetKeptPairsGo();
  g.COHKEP.assign(static_cast<std::size_t>(ncoh) * static_cast<std::size_t>(nspd), {});
  const bool record = npair <= std::numeric_limits<std::uint32_t>::max();
  const bool anyNpd = s.ICOHF == 3 || s.ISPEC == 3;
  // Per pair (packed index less 1): the NPD terms T1 and T2, and the decay
  // length E of matrix k and wind state st, in the run of that matrix and
  // state (k - 1) NWSPD + st - 1, so that each is read as one run.
  // Every pair off the diagonal is written below, and only those are read:
  // their memory is first touched by the threads that write them.
  std::vector<float, KwOwnPages<float>> t1(anyNpd ? npair : 0), t2(anyNpd ? npair : 0);
  const std::size_t states = static_cast<std::size_t>(ncoh) * static_cast<std::size_t>(nspd);
  // Every word of it is written below, row by row: its memory is first
  // touched by the threads that write it.
  std::vector<float, KwOwnPages<float>> decay(npair * states);
  const int threads = kolvanter::session::RunWorkersQuiet();
  // Each node's place along and across the wind, its height above the
  // base and its parts in the velocity factors of its pairs (one part
  // serves every state but with the extreme profile), formed once.
  const std::size_t nodes = static_cast<std::size_t>(nw) + 1;
  const int vpStates = profile == 2 ? nspd : std::min(nspd, 1);
  const float lnt = GustLnTratio();
  std::vector<float> along(nodes), across(nodes), zplus(nodes);
  std::vector<float> vpPart(nodes * static_cast<std::size_t>(std::max(vpStates, 1)));
  for (int i = 1; i <= nw; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int ni = GustNodeColumn(i);
    const float xi = GustCoord(1, ni), yi = GustCoord(2, ni), zi = GustCoord(3, ni);
    along[at] = xi * ca + yi * sa;
    across[at] = yi * ca - xi * sa;
    zplus[at] = GustZplus(zi);
    for (int st = 1; st <= vpStates; ++st)
      vpPart[at * static_cast<std::size_t>(vpStates) + static_cast<std::size_t>(st - 1)] = GustNodeVp(profile, zi, st);
  }
  // The decay length of matrix K at velocity factor VP, for a pair DX, DY
  // and DZ apart.
  const auto decayOf = [&](int k, float dx, float dy, float dz, float vp) {
    if (s.ICOHF == 0) {
      if (s.ISPEC == 1 && k == 1 && (profile == 0 || profile == 1)) return g.CCOH * dz;
      const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
      return g.CCOH * (2.0f * r - dz) / vp;
    }
    if (s.ICOHF == 1) return g.CCOH * std::sqrt((256.0f / (g.CCOH * g.CCOH)) * (dx * dx + dy * dy) + dz * dz) / vp;
    if (s.ICOHF == 2) {
      const auto set = static_cast<std::size_t>(std::clamp(s.ICOHS[static_cast<std::size_t>(k)], 1, 3));
      const float cx = s.CGEN[1][set], cy = s.CGEN[2][set], cz = s.CGEN[3][set];
      return std::sqrt((cx * dx) * (cx * dx) + (cy * dy) * (cy * dy) + (cz * dz) * (cz * dz)) / vp;
    }
    return 0.0f;
  };
  // Node I's row of pairs, its diagonal pair last (no decay, 0); each row
  // written by one thread.
  KwInThreads(static_cast<std::size_t>(nw), threads, [&](std::size_t r) {
    const int i = static_cast<int>(r) + 1;
    const auto ai = static_cast<std::size_t>(i);
    const std::size_t row = static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2;
    for (std::size_t ke = 0; ke < states; ++ke) decay[ke * npair + row + static_cast<std::size_t>(i) - 1] = 0.0f;
    const float ui = along[ai], wi = across[ai], zpi = zplus[ai];
    const float* vpi = vpPart.data() + ai * static_cast<std::size_t>(vpStates);
    for (int j = 1; j < i; ++j) {
      const auto aj = static_cast<std::size_t>(j);
      const std::size_t pair = row + static_cast<std::size_t>(j) - 1;
      const float dx = std::fabs(ui - along[aj]);
      const float dy = std::fabs(wi - across[aj]);
      const float zpj = zplus[aj];
      const float dz = std::fabs(zpi - zpj);
      if (anyNpd) {
        const float zg = std::sqrt(zpi * zpj) / 10.0f;
        t1[pair] = ((2.9f * dx) * (2.9f * dx) + (45.0f * dy) * (45.0f * dy)) * std::pow(zg, 0.8f);
        const float t = 13.0f * std::pow(dz, 1.25f);
        t2[pair] = t * t * zg;
      }
      float* e = decay.data() + pair;
      const float* vpj = vpPart.data() + aj * static_cast<std::size_t>(vpStates);
      const auto put = [&](int k, int st, float ek) {
        e[(static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nspd) + static_cast<std::size_t>(st - 1)) *
          npair] = ek;
      };
      if (vpStates != nspd) {
        // Only the extreme profile's velocity factor depends on the
        // state: every state takes the decay lengths of the first.
        const float vp = GustPairVp(profile, vpi[0], vpj[0], lnt);
        for (int k = 1; k <= ncoh; ++k) {
          const float ek = decayOf(k, dx, dy, dz, vp);
          for (int st = 1; st <= nspd; ++st) put(k, st, ek);
        }
        continue;
      }
      for (int st = 1; st <= nspd; ++st) {
        const float vp = GustPairVp(profile, vpi[st - 1], vpj[st - 1], lnt);
        for (int k = 1; k <= ncoh; ++k) put(k, st, decayOf(k, dx, dy, dz, vp));
      }
    }
  });

  // The lowest eigenfrequency: with decay lengths and frequencies not
  // negative, a pair's exponent -E f / U is largest there, so a pair cut
  // off at the lowest frequency is cut off in every column of the state.
  float fmin = 0.0f;
  bool ordered = s.NMODE >= 1;
  for (int m = 1; m <= s.NMODE; ++m) {
    const float f = s.EIGFRQ.holds(m) ? s.EIGFRQ(m) : 0.0f;
    fmin = m == 1 ? f : std::min(fmin, f);
    ordered = ordered && f >= 0.0f;
  }
  // The pairs of each matrix and state not cut off at the lowest
  // frequency, and the columns to write.
  std::vector<std::vector<std::size_t, KwOwnPages<std::size_t>>> kept(static_cast<std::size_t>(ncoh) *
                                                                       static_cast<std::size_t>(nspd));
  struct Column {
    int k, st, m;
  };
  std::vector<Column> columns;
  const auto speed = [&](int st) { return s.WSPEED[static_cast<std::size_t>(std::clamp(st, 0, kMaxSpeeds))]; };
  const auto npdOf = [&](int k) { return s.ICOHF == 3 || (s.ISPEC == 3 && k == 1); };
  const auto stateOf = [nspd](int k, int st) {
    return static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(nspd) + static_cast<std::size_t>(st - 1);
  };
  // Mode by mode, each mode's columns state after state: the threads take
  // the columns in this order, so that those at work at once write far
  // apart (each state's values lie together, a mode's after another's)
  // and their first writes of fresh pages do not queue for the lock of
  // one page table.
  for (int m = 1; m <= s.NMODE; ++m)
    for (int k = 1; k <= ncoh; ++k)
      for (int st = 1; st <= nspd; ++st)
        if (npair != 0 && s.COHMAT.holds(1, m + s.NMODE * (st - 1), k)) columns.push_back({k, st, m});
  // Where the columns cover the matrix, only their kept pairs are written,
  // apart from it (COHKVL), mode by mode after each state's.
  const bool apart = covered && record;
  // Each state's kept pairs found by one thread, with their decay lengths
  // beside them where they are written apart (but for the NPD model's), so
  // that each column of the state reads those in one run instead of from
  // all pairs.
  std::vector<std::vector<float, KwOwnPages<float>>> keptDecay(kept.size());
  KwInThreads(states, threads, [&](std::size_t ke) {
    const int k = static_cast<int>(ke / static_cast<std::size_t>(nspd)) + 1;
    const int st = static_cast<int>(ke % static_cast<std::size_t>(nspd)) + 1;
    const bool npd = npdOf(k);
    const float us = speed(st);
    const float* run = decay.data() + ke * npair;
    const bool prune = !npd && ordered && us > 0.0f;
    // The lists grow in vectors of this thread's own: the vectors of the
    // states lie side by side, and a thread that moved the end of its
    // state's at every pair would take the cache line of the others' from
    // them each time.
    auto keep = std::move(kept[ke]);
    auto lengths = std::move(keptDecay[ke]);
    const bool besides = apart && !npd;
    keep.reserve(npair - static_cast<std::size_t>(nw));  // every pair off the diagonal at most
    if (besides) lengths.reserve(npair - static_cast<std::size_t>(nw));
    for (int i = 2; i <= nw; ++i) {
      const std::size_t row = static_cast<std::size_t>(i) * static_cast<std::size_t>(i - 1) / 2;
      for (std::size_t pair = row; pair < row + static_cast<std::size_t>(i - 1); ++pair) {
        const float e = npd ? 0.0f : run[pair];
        if (prune && !(e < 0.0f) && !(-e * fmin / us > lcut)) continue;
        keep.push_back(pair);
        if (besides) lengths.push_back(e);
      }
    }
    kept[ke] = std::move(keep);
    keptDecay[ke] = std::move(lengths);
  });
  // Each column written by one thread, over as many as the run has workers.
  const std::size_t held = std::min(npair, static_cast<std::size_t>(std::max(s.COHMAT.ext[0], 0)));
  if (apart) {
    g.COHKVA.assign(states, 0);
    std::size_t n = 0;
    for (std::size_t ke = 0; ke < states; ++ke) {
      g.COHKVA[ke] = n;
      n += kept[ke].size() * static_cast<std::size_t>(s.NMODE);
    }
    // Every value is written by the threads of the columns below: the
    // cells are made without one.
    g.COHKVL.resize(n);
  }
  KwInThreads(columns.size(), threads, [&](std::size_t at) {
    const auto [k, st, m] = columns[at];
    const bool npd = npdOf(k);
    const float us = speed(st);
    const std::size_t ke = stateOf(k, st);
    const float* run = decay.data() + ke * npair;
    const float f = s.EIGFRQ.holds(m) ? s.EIGFRQ(m) : 0.0f;
    const float p184 = npd ? std::pow(f, 1.84f) : 0.0f, p17 = npd ? std::pow(f, 1.7f) : 0.0f;
    // The coherence of a pair from its decay length E (NPD: from the
    // pair's terms).
    const auto coherence = [&](float v) { return v > lcut ? std::exp(v) : 0.0f; };
    const auto ofDecay = [&](float e) { return coherence(-e * f / us); };
    const auto value = [&](std::size_t pair) {
      return npd ? coherence(-(0.5f / us) * std::sqrt(t1[pair] * p184 + t2[pair] * p17)) : ofDecay(run[pair]);
    };
    if (apart) {
      const auto& pairs = kept[ke];
      float* out = g.COHKVL.data() + g.COHKVA[ke] + static_cast<std::size_t>(m - 1) * pairs.size();
      if (npd) {
        for (const std::size_t pair : pairs) *out++ = pair < held ? value(pair) : 0.0f;
        return;
      }
      const float* lengths = keptDecay[ke].data();
      for (std::size_t n = 0; n < pairs.size(); ++n) out[n] = pairs[n] < held ? ofDecay(lengths[n]) : 0.0f;
      return;
    }
    float* out = &s.COHMAT(1, m + s.NMODE * (st - 1), k);
    // Every pair off the diagonal is cut off but those kept; the
    // diagonal holds 1.
    std::fill(out, out + held, 0.0f);
    for (int i = 1; i <= nw; ++i) {
      const std::size_t diagonal = static_cast<std::size_t>(i) * static_cast<std::size_t>(i + 1) / 2 - 1;
      if (diagonal < held) out[diagonal] = 1.0f;
    }
    for (const std::size_t pair : kept[ke]) {
      if (pair >= held) break;
      out[pair] = value(pair);
    }
  });
  // Each state's list in the narrower words of the record, by one thread.
  if (record)
    KwInThreads(kept.size(), threads, [&](std::size_t ke) { g.COHKEP[ke].assign(kept[ke].begin(), kept[ke].end()); });
  g.COHKNM = s.NMODE;
  g.COHKNS = nspd;
  g.COHKNW = nw;
  g.COHKOK = record;
  g.COHKHL = held;
  g.COHKVOK = apart;
}

// The band, moments and ordinates of gust term TERM at the current joint
// height and wind state, as GustComponent stores them, with the band's
// ends and reference peak as KWSLIM left them.
struct GustTermValues {
  float rate1 = 0.0f, rate2 = 0.0f, zcfreq = 0.0f;
  float m0 = 0.0f, m2 = 0.0f, m4 = 0.0f, peak = 0.0f;
  std::vector<float> modes;  // the modal ordinates, mode by mode from 1
  bool quiet = false;        // nothing was printed in forming them
};

// Forms them; false when the band is not found.  Every term asked for
// here (the along-wind term of a known spectrum, the lateral and the
// vertical term) has KWSLIM set all three of the band's values, so what
// is formed depends on the joint's height and the wind state alone.
bool GustTermOf(int term, GustTermValues& v) {
  KavulState& k = kavulState;
  KavulGust& g = kavulGust;
  const std::uint64_t echoes = KwEchoCount();
  k.IGUST = term;
  if (KWSLIM() != 0) return false;
  // KWMOMS reports limits that are not positive.
  v.quiet = g.RATE1 > 0.0f && g.RATE2 > 0.0f;
  // Moments that cannot be formed (non-positive limits) are stored as 0.
  double xm0 = 0.0, xm2 = 0.0, xm4 = 0.0;
  KWMOMS(g.RATE1, g.RATE2, xm0, xm2, xm4);
  v.rate1 = g.RATE1;
  v.rate2 = g.RATE2;
  v.zcfreq = g.ZCFREQ;
  v.m0 = static_cast<float>(xm0);
  v.m2 = static_cast<float>(xm2);
  v.m4 = static_cast<float>(xm4);
  v.peak = KWLSPC(g.ZCFREQ);
  v.modes.assign(static_cast<std::size_t>(std::max(0, k.NMODE)), 0.0f);
  for (int m = 1; m <= k.NMODE; ++m)
    v.modes[static_cast<std::size_t>(m - 1)] =
        std::max(0.0f, g.SLFAC * KWGSPC(k.EIGFRQ.holds(m) ? k.EIGFRQ(m) : 0.0f));
  v.quiet = v.quiet && KwEchoCount() == echoes;
  return true;
}

// Term TERM's values into column C of joint I, wind state S.
void GustTermStore(const GustTermValues& v, int c, int s, int i) {
  KavulState& k = kavulState;
  if (k.DSTAJ.holds(7, s, c, i)) {
    k.DSTAJ(1, s, c, i) = v.rate1;
    k.DSTAJ(2, s, c, i) = v.rate2;
    k.DSTAJ(3, s, c, i) = v.zcfreq;
    k.DSTAJ(4, s, c, i) = v.m0;
    k.DSTAJ(5, s, c, i) = v.m2;
    k.DSTAJ(6, s, c, i) = v.m4;
    k.DSTAJ(7, s, c, i) = v.peak;
  }
  for (int m = 1; m <= k.NMODE; ++m)
    if (k.DMODJ.holds(m, s, c, i)) k.DMODJ(m, s, c, i) = v.modes[static_cast<std::size_t>(m - 1)];
}

// The values of the gust terms formed at the joint heights met so far, by
// the height's bits, the wind state and the term: the joints of one level
// of a frame share them.  Those whose forming printed anything are formed
// again at every joint, so that each prints as it did.
using GustTermsMet = std::unordered_map<std::uint64_t, GustTermValues>;

// The band, moments and ordinates of gust term TERM into column C of
// joint I, wind state S, taken from an earlier joint at the same height
// where one formed them; false when the band is not found.
bool GustComponent(int term, int c, int s, int i, GustTermsMet& met) {
  KavulState& k = kavulState;
  KavulGust& g = kavulGust;
  const std::uint64_t key = std::uint64_t{std::bit_cast<std::uint32_t>(k.ZJOINT)} << 16 |
                            static_cast<std::uint64_t>(s) << 4 | static_cast<std::uint64_t>(term);
  if (const auto known = met.find(key); known != met.end()) {
    const GustTermValues& v = known->second;
    k.IGUST = term;
    g.RATE1 = v.rate1;
    g.RATE2 = v.rate2;
    g.ZCFREQ = v.zcfreq;
    GustTermStore(v, c, s, i);
    return true;
  }
  GustTermValues v;
  if (!GustTermOf(term, v)) return false;
  GustTermStore(v, c, s, i);
  if (v.quiet) met.emplace(key, std::move(v));
  return true;
}

void GustJointSpectra(int& ierr) {
  KavulState& s = kavulState;
  KavulGust& g = kavulGust;
  const int profile = Nint(g.WPROF);
  const float lnt = GustLnTratio();
  GustTermsMet met;
  for (int i = 1; i <= std::max(1, s.NJCHK); ++i) {
    const int node = static_cast<std::size_t>(i) < s.JNODES.size() ? s.JNODES[static_cast<std::size_t>(i)] : 0;
    int p = -1;
    const auto nodes = ModelNodeNumbers();
    KWIFND(nodes, static_cast<int>(nodes.size()), node, 1, p);
    if (p < 1 || !s.NODTAB.holds(p, 2)) continue;
    const int column = s.NODTAB(p, 2);
    s.ZJOINT = GustCoord(3, column) + s.ZBASE;
    s.HREL = s.ZREF > 0.0f ? std::max(0.0f, s.ZJOINT / s.ZREF) : 0.0f;
    if (s.HREL == 0.0f) continue;
    if (profile == 0) g.VFAC = std::pow(s.HREL, g.HEXP) * g.GUSTF;
    if (profile == 1) g.VFAC = std::max(0.0f, 0.137f * std::log(s.HREL) + 1.0f - 0.047f * lnt);
    for (int st = 1; st <= s.NWSPD; ++st) {
      const float us = s.WSPEED[static_cast<std::size_t>(std::clamp(st, 0, kMaxSpeeds))];
      g.SLFAC = 4.0f * us * us;
      g.IWSPD = st;
      g.WSCUR = us;
      if (us <= 0.0f) continue;
      if (profile == 2)
        g.VFAC = std::max(0.0f, (1.0f + GustCs(us) * std::log(s.HREL)) *
                                    (1.0f - 0.41f * GustIs(us) * lnt * std::pow(s.HREL, -0.22f)));
      g.WSPARC[1] = g.ROUGH * us * us;
      g.WSPARC[2] = g.XLU / us;
      g.WSPARC[3] = g.VFAC;
      // No mean wind at the point (VFAC 0) leaves no cross-wind gusts.
      g.WSPARC[4] = g.VFAC > 0.0f ? s.ZJOINT / (us * g.VFAC) : 0.0f;
      for (int r = 1; r <= 4; ++r)
        if (s.DSUMJ.holds(r, st, i)) s.DSUMJ(r, st, i) = g.WSPARC[static_cast<std::size_t>(r)];
      if (s.ISPEC == 3) {
        g.U10R = us / 10.0f;
        g.WSPARC[5] = 320.0f * std::pow(g.U10R, s.ASPEC[1]) * std::pow(s.HREL, s.ASPEC[2]);
        g.WSPARC[6] = 172.0f * std::pow(g.U10R, s.ASPEC[3]) * std::pow(s.HREL, s.ASPEC[4]);
        for (int r = 5; r <= 6; ++r)
          if (s.DSUMJ.holds(r, st, i)) s.DSUMJ(r, st, i) = g.WSPARC[static_cast<std::size_t>(r)];
      }
      s.SCFCUR = 1.0f;
      bool ok = true;
      if (s.ISPEC >= 1 && s.ISPEC <= 3) ok = GustComponent(1, 1, st, i, met);
      if (ok && s.IGUSTL == 0) ok = GustComponent(3, 2, st, i, met);
      if (ok && s.IGUSTV == 0) ok = GustComponent(4, 3, st, i, met);
      if (!ok) {
        MSGPUT("/KWSPCO/ NO FREQUENCY BAND FOUND FOR THE GUST SPECTRUM OF COMPONENT");
        notika::MSGADI(1, s.IGUST);
        notika::MSGADT(1, "AT JOINT");
        MSGADI(1, node);
        MSGUSE(2);
        ierr = 1;
        return;
      }
    }
  }
}

}  // namespace

void KWSPCO(float angle, int& ierr) {
  ierr = 0;
  const int profile = Nint(kavulGust.WPROF);
  if (profile < 0 || profile > 2) {
    MSGPUT("/KWSPCO/ WIND PROFILE CODE");
    MSGADI(1, profile);
    notika::MSGADT(1, "IS NOT 0, 1 OR 2");
    MSGUSE(2);
    ierr = 1;
    return;
  }
  try {
    GustCoherence(angle);
  } catch (const std::bad_alloc&) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    ierr = -6;
    return;
  }
  if (kavulState.IWDIR == kavulState.IWDIRF) GustJointSpectra(ierr);
}

// ---- load spectra and moments ---------------------------------------------------------------------------

float KWLSPC(float f) { return kavulGust.SLFAC * KWGSPC(f); }

namespace {

// The 32-point Gauss-Legendre rule on (-1, 1), from the library's
// quadrature: its nodes ascending and their weights.
struct Gauss32 {
  std::array<double, 32> t{}, w{};
  Gauss32() {
    std::array<double, 32> scratch{};
    const std::array<double, 2> ends{};
    numlb::GAUSSQ(1, 32, 0.0, 0.0, 0, ends, scratch, t, w);
  }
};

}  // namespace

void KWGAUS(double a, double b, const std::function<double(double)>& f, double& res) {
  const double mid = (a + b) / 2.0, h = b - a;
  double sum = 0.0;
  static const Gauss32 rule;
  // Symmetric pairs, outermost first.
  for (std::size_t k = 0; k < 16; ++k) {
    const double x = rule.t[31 - k], w = rule.w[31 - k];
    sum += (w / 2.0) * (f(mid + h * x / 2.0) + f(mid - h * x / 2.0));
  }
  res = h * sum;
}

float KWIM0(double t) {
  const float f = std::pow(10.0f, static_cast<float>(t));
  return f * KWLSPC(f) * 2.3025851f;
}
float KWIM2(double t) {
  const float f = std::pow(10.0f, static_cast<float>(t));
  return f * f * f * KWLSPC(f) * 2.3025851f;
}
float KWIM4(double t) {
  const float f = std::pow(10.0f, static_cast<float>(t));
  return f * f * f * f * f * KWLSPC(f) * 2.3025851f;
}

void KWMOMS(double flo, double fhi, double& xm0, double& xm2, double& xm4) {
  if (flo <= 0.0 || fhi <= 0.0) {
    namespace fio = platform::fio;
    fio::WriteLine(KwOutputUnit(), "ILLEGAL LIMITS OF INTEGRATION" + fio::EditG(flo, 12, 4, 0, 1) + " AND" +
                            fio::EditG(fhi, 12, 4, 0, 1));
    return;
  }
  const double t1 = std::log10(flo), t2 = std::log10(fhi);
  KWGAUS(t1, t2, KWIM0, xm0);
  KWGAUS(t1, t2, KWIM2, xm2);
  KWGAUS(t1, t2, KWIM4, xm4);
}

}  // namespace kavul
