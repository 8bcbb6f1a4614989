// The spectral fatigue damage of one hot spot: the response moments of
// every period/shape pair and direction from the hot spot's stress
// transfer amplitudes, the short-crested combination of every sea state
// with its spreading weights and Hs^2, and the damage of the sea state in
// closed form for Rayleigh-distributed ranges or by rainflow counting of a
// series simulated from its response spectrum.
//
// A pair of the gamma form takes its moments in closed form from the
// interpolated squared amplitudes, unless the run simulates its series;
// every other pair integrates its response spectrum on the grid by the
// trapezoidal rule.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

constexpr float kMomentCap = 1e18f;
constexpr float kCoreTwoPi = 2.0f * numlb::kPiSingle;

}  // namespace

namespace {

// The squared transfer amplitudes H^2 at the grid frequencies, H
// interpolated linearly over the wave frequencies (0 beyond them).
void GridSquares(const StochasticTables& t, std::span<const float> h, std::span<float> h2) {
  static const std::vector<float> unit(kStoGrid, 1.0f);
  sealb::EFRSPS(t.nomg, t.omega, h, kStoGrid, t.grid, unit, h2);
}

// The moments of the response of pair J to the squared amplitudes H2 on the
// grid; R receives the response ordinates.
Moments GridMoments(const StochasticTables& t, int j, std::span<const float> h2, std::span<float> r) {
  const PeriodPair& p = t.periods[static_cast<std::size_t>(j - 1)];
  for (std::size_t g = 0; g < static_cast<std::size_t>(kStoGrid); ++g) r[g] = p.ordinates[g] * h2[g];
  Moments m;
  float sig = 0.0f, tz = 0.0f, eps = 0.0f;
  sealb::EFMOMS(kStoGrid, t.grid, t.grid, r, m.m0, m.m1, m.m2, m.m4, sig, tz, eps);
  return m;
}

}  // namespace

Moments PairMoments(const StochasticTables& t, int j, std::span<const float> h, std::span<float> r) {
  std::vector<float> h2(kStoGrid);
  GridSquares(t, h, h2);
  return GridMoments(t, j, h2, r);
}

std::int32_t HotSpotDamage(const StochasticTables& t, std::span<const float> h, const HotSpotData& in,
                           float& d, float& n) {
  HotSpotWork work;
  return HotSpotDamage(t, h, in, work, d, n);
}

namespace {

// The prepared SN curve of IN, prepared again only when its ten values
// differ, bit for bit, from those of the last hot spot.
const NarrowBandCurve& CurveOf(const HotSpotData& in, HotSpotWork& work) {
  const std::span<const float> par = in.snPar;
  const bool same = work.curveKnown && work.curvePar.size() == par.size() &&
                    (par.empty() || std::memcmp(work.curvePar.data(), par.data(), par.size_bytes()) == 0);
  if (!same) {
    work.curve = NarrowBandPrepare(par);
    work.curvePar.assign(par.begin(), par.end());
    work.curveKnown = true;
  }
  return work.curve;
}

}  // namespace

std::int32_t HotSpotDamage(const StochasticTables& t, std::span<const float> h, const HotSpotData& in,
                           HotSpotWork& work, float& d, float& n) {
  const std::size_t npair = t.periods.size(), ndir = static_cast<std::size_t>(t.ndir),
                    nomg = static_cast<std::size_t>(t.nomg), grid = kStoGrid;
  d = in.partDamage;
  n = 0.0f;
  // An amplitude, moment or damage that is not a number would leave the
  // sums as NaN, which no comparison of damages ever takes as the worst.
  const auto notFinite = [&d, &n] {
    d = std::numeric_limits<float>::quiet_NaN();
    n = 0.0f;
    return kHotSpotNotFinite;
  };
  if (rowstore::NotFiniteCount(h.first(std::min(h.size(), ndir * nomg))) > 0) return notFinite();
  // Every moment and response ordinate is written before it is read.
  std::vector<Moments>& moments = work.moments;
  moments.resize(npair * ndir);
  std::vector<float>& spectra = work.spectra;
  spectra.resize(in.rainflow ? npair * ndir * grid : grid);
  // The squared amplitudes on the grid serve every numerical pair of the
  // direction, the coefficients of their interpolation every closed-form
  // pair of the same tail exponent.
  std::vector<float>& h2 = work.h2;
  h2.assign(grid, 0.0f);
  std::vector<double>& y = work.y;
  std::vector<double>& c = work.c;
  y.assign(nomg + 1, 0.0);
  c.assign(CoefAt(0, static_cast<int>(nomg) + 2), 0.0);
  for (std::size_t di = 0; di < ndir; ++di) {
    const std::span<const float> hd = h.subspan(di * nomg, nomg);
    bool gridDone = false, coefDone = false;
    double coefN = 0.0;
    for (std::size_t j = 0; j < npair; ++j) {
      const PeriodPair& p = t.periods[j];
      if (!in.rainflow && !p.g3.empty()) {
        if (!coefDone || p.n != coefN) {
          y[0] = 0.0;
          for (std::size_t f = 0; f < nomg; ++f) y[f + 1] = static_cast<double>(hd[f]) * static_cast<double>(hd[f]);
          INTP(p.n, 1, t.nomg, kStoFrequencies, t.omegaDouble, y, c);
          coefDone = true;
          coefN = p.n;
        }
        moments[j * ndir + di] = PairClosedMoments(p, t.nomg, c);
        continue;
      }
      if (!gridDone) GridSquares(t, hd, h2);
      gridDone = true;
      std::span<float> r(spectra.data() + (in.rainflow ? (j * ndir + di) * grid : 0), grid);
      moments[j * ndir + di] = GridMoments(t, static_cast<int>(j + 1), h2, r);
    }
  }
  const double seconds = static_cast<double>(in.life) * kSecondsPerYear;
  const float t2 = in.thickness * in.thickness;
  std::vector<float>& r = work.r;
  r.assign(in.rainflow ? grid : 0, 0.0f);
  // The sea states of one period pair and spreading pair differ in Hs
  // alone: their directions are combined once, and each takes Hs^2 times
  // that combination.
  const std::size_t nspread = t.spreads.size();
  std::vector<Moments>& combined = work.combined;
  combined.assign(npair * nspread, Moments{});
  std::vector<bool>& combinedDone = work.combinedDone;
  combinedDone.assign(combined.size(), false);
  static const NarrowBandCurve none;
  const NarrowBandCurve& curve = in.rainflow ? none : CurveOf(in, work);
  double dsum = d, nsum = 0.0;
  for (const SeaStateRef& s : t.seaStates) {
    const std::size_t i = static_cast<std::size_t>(s.direction - 1), j = static_cast<std::size_t>(s.period - 1),
                      k = static_cast<std::size_t>(s.spread - 1);
    if (t.probability[i] < numlb::kEpsSingle) continue;
    const SpreadPair& spread = t.spreads[k];
    const float hs2 = s.hs * s.hs;
    if (!combinedDone[j * nspread + k]) {
      Moments& c = combined[j * nspread + k];
      for (std::size_t di = 0; di < ndir; ++di) {
        const float w = spread.weight[di];
        if (w == 0.0f) continue;
        const Moments& q = moments[j * ndir + di];
        c.m0 += w * q.m0;
        c.m1 += w * q.m1;
        c.m2 += w * q.m2;
        c.m4 += w * q.m4;
      }
      combinedDone[j * nspread + k] = true;
    }
    const Moments& c = combined[j * nspread + k];
    Moments m{hs2 * c.m0, hs2 * c.m1, hs2 * c.m2, hs2 * c.m4};
    if (in.rainflow) {
      std::fill(r.begin(), r.end(), 0.0f);
      for (std::size_t di = 0; di < ndir; ++di) {
        const float w = spread.weight[di] * hs2;
        if (w == 0.0f) continue;
        for (std::size_t g = 0; g < grid; ++g) r[g] += w * spectra[(j * ndir + di) * grid + g];
      }
    }
    if (std::isnan(m.m0) || std::isnan(m.m2)) return notFinite();
    m.m0 = std::min(m.m0, kMomentCap);
    m.m2 = std::min(m.m2, kMomentCap);
    const float tz = m.m2 > numlb::kEpsSingle ? kCoreTwoPi * std::sqrt(m.m0 / m.m2) : 0.0f;
    if (in.seaState) in.seaState(static_cast<int>(&s - t.seaStates.data()) + 1, m, tz);
    // The SN thickness factor scales every stress.
    m.m0 *= t2;
    m.m1 *= t2;
    m.m2 *= t2;
    for (float& v : r) v *= t2;  // empty without the rainflow option
    float ds = 0.0f;
    std::int32_t st = 0;
    if (!in.rainflow) {
      NarrowBandDamage(curve, in.life, m.m0, m.m2, ds, st);
      if (st == kNarrowBandRefused) {
        // No damage of this hot spot can be known: it is not checked,
        // not left with the damage of the sea states before.
        notFinite();
        return kHotSpotRefused;
      }
      if (st == -1) {
        ds = 0.0f;
      } else if (st != 0 && st != 1) {
        notika::MSGPUT("Error from DELDAM :");
        notika::MSGADI(1, st);
        notika::MSGUSE(2);
      }
    } else {
      std::array<float, sealb::kSnSegments> seg{};
      std::array<float, sealb::kSnParams> par{};
      std::copy_n(in.snPar.begin(), std::min<std::size_t>(in.snPar.size(), par.size()), par.begin());
      std::int32_t nseg = 0, nc = 0;
      sealb::EFSNSG(par, seg, nseg);
      float rate = 0.0f;
      std::vector<float> ranges;
      sealb::fd_rfcdam(r, t.grid, kStoGrid, in.rainflowSeed, in.rainflowPower, in.rainflowStep, nseg, seg, 1.0f,
                       rate, nc, 0, ranges, st);
      if (st == 1) return 1;
      ds = static_cast<float>(seconds * rate);
    }
    if (!std::isfinite(ds)) return notFinite();
    dsum += static_cast<double>(ds) * s.probability;
    if (tz > 1.0f) nsum += seconds / tz * s.probability;
  }
  if (!std::isfinite(dsum)) return notFinite();
  d = static_cast<float>(dsum);
  n = static_cast<float>(nsum);
  return 0;
}

std::int32_t StochasticPositions(const DamageInput& in, const DamageOutputs& out, const StochasticTables& t,
                                 const RainflowSettings& rainflow, const std::function<int(int)>& nhot,
                                 const std::function<bool(int, int)>& active, const TransferFunctions& transfer,
                                 const PositionHooks& hooks) {
  const std::size_t perHot = static_cast<std::size_t>(t.nomg) * static_cast<std::size_t>(t.ndir);
  std::vector<float> h(perHot * session::kMaxHotSpots);
  HotSpotWork work;
  RefusedHotSpots refused;
  for (int p = 1; p <= std::min(in.npos, session::kMaxPositions); ++p) {
    const std::size_t pi = static_cast<std::size_t>(p - 1);
    stress::kvfsar.ipos = p;
    std::int32_t worst = 1;
    float worstDamage = 0.0f, worstCycles = 0.0f;
    bool positionRefused = false;
    if (strlib::Trimmed(TextAt(in.posText, p)) != "$NONE") {
      const float safety = pi < in.safety.size() ? in.safety[pi] : 0.0f;
      HotSpotData hot;
      hot.life = safety > numlb::kEpsSingle ? safety * in.life : in.life;
      hot.snPar = in.snPar.subspan(ParAt(1, p), kSnPar);
      hot.thickness = pi < in.tcf.size() ? in.tcf[pi] : 1.0f;
      hot.rainflow = rainflow.on;
      hot.rainflowStep = rainflow.step;
      hot.rainflowPower = rainflow.power;
      hot.rainflowSeed = rainflow.seed;
      if (hooks.start) hooks.start(p);
      if (const std::int32_t st = transfer(p, h); st != 0) return st;
      StoppedHotSpots stopped;
      for (int k = 1; k <= std::min(nhot(p), session::kMaxHotSpots); ++k) {
        float d = in.partDamage[HotAt(k, p)], n = 0.0f;
        if (active(k, p)) {
          hot.partDamage = d;
          hot.seaState = nullptr;
          if (hooks.hotSpot) hooks.hotSpot(p, k, hot);
          const std::span<const float> hk(h.data() + perHot * static_cast<std::size_t>(k - 1), perHot);
          const std::int32_t st = HotSpotDamage(t, hk, hot, work, d, n);
          if (st == kHotSpotNotFinite) {
            stopped.Add(k);
          } else if (st == kHotSpotRefused) {
            refused.Add(TextAt(in.snName, p), NarrowBandRefusal(work.curve), p, k);
            positionRefused = true;
          } else if (st != 0) {
            return st;
          }
          // Told of every active hot spot, so that a dump of the position
          // holds as many as it announced; NaN marks the stopped one.
          if (hooks.hotSpotDone) hooks.hotSpotDone(p, k, hot, d, n);
        }
        if (rowstore::UsageGoverns(d, worstDamage)) {
          worst = k;
          worstDamage = d;
          worstCycles = n;
        }
      }
      HotSpotsNotFinite(in.member, p, stopped);
    }
    out.damage[pi] = worstDamage;
    out.cycles[pi] = worstCycles;
    out.worstHot[pi] = worst;
    if (pi < out.refused.size()) out.refused[pi] = positionRefused ? 1 : 0;
  }
  HotSpotsRefused(in, refused);
  return 0;
}

}  // namespace kolvanter::fatigue
