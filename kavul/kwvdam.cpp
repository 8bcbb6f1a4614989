// The annual vortex-shedding damage of a member: the wind-speed bins of a
// direction, the damage of one stress cycle on a segmented SN curve, the
// damage sum over the bins and the member's fixity grid.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "envfat/efsnparse.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "kavul/kwscf.h"
#include "kavul/kwvort.h"

namespace kavul {

namespace {

constexpr double kVortexYear = 31557600.0;

}  // namespace

void KWSPDB(std::span<const float> v, std::span<const float> p, int n, std::span<float> u, std::span<float> pb,
            int nb, float vmax) {
  nb = std::min({nb, static_cast<int>(u.size()), static_cast<int>(pb.size())});
  n = std::min({n, static_cast<int>(v.size()), static_cast<int>(p.size())});
  auto at = [](std::span<float> a, int i) -> float& { return a[static_cast<std::size_t>(i - 1)]; };
  auto in = [](std::span<const float> a, int i) { return a[static_cast<std::size_t>(i - 1)]; };
  if (nb < 1) return;
  const float width = vmax / static_cast<float>(nb);
  at(u, 1) = 0.5f * width;
  for (int j = 1; j < nb; ++j) at(u, j + 1) = at(u, j) + width;
  std::fill(pb.begin(), pb.begin() + nb, 0.0f);
  if (n < 1) return;  // no wind speeds: no time in any bin
  std::vector<float> lo(static_cast<std::size_t>(n) + 1), hi(static_cast<std::size_t>(n) + 1);
  lo[1] = 0.0f;
  for (int i = 1; i < n; ++i) lo[static_cast<std::size_t>(i + 1)] = hi[static_cast<std::size_t>(i)] = (in(v, i) + in(v, i + 1)) / 2.0f;
  hi[static_cast<std::size_t>(n)] = vmax;
  // A class without width (equal or falling neighbouring speeds, or speeds
  // that are all 0) holds no spread of speeds, so it lends no time to any
  // bin; its density is taken as 0 rather than 0 / 0.
  auto density = [&](int k) {
    const float w = hi[static_cast<std::size_t>(k)] - lo[static_cast<std::size_t>(k)];
    return w > 0.0f ? in(p, k) / w : 0.0f;
  };
  auto classOf = [&](float x) {
    for (int k = 1; k <= n; ++k)
      if (lo[static_cast<std::size_t>(k)] <= x && x <= hi[static_cast<std::size_t>(k)]) return k;
    return n + 1;
  };
  float blo = 0.0f;
  for (int j = 1; j <= nb; ++j) {
    const float bhi = j < nb ? (at(u, j) + at(u, j + 1)) / 2.0f : vmax;
    const int k1 = classOf(blo), k2 = classOf(bhi);
    float sum = 0.0f;
    if (k1 <= n) {
      if (k1 == k2) {
        sum = (bhi - blo) * density(k1);
      } else if (k2 > k1) {
        sum = (hi[static_cast<std::size_t>(k1)] - blo) * density(k1);
        if (k2 <= n) sum += (bhi - lo[static_cast<std::size_t>(k2)]) * density(k2);
        for (int k = k1 + 1; k < k2 && k <= n; ++k) sum += in(p, k);
      }
    }
    at(pb, j) = sum;
    blo = bhi;
  }
}

void KWSNDM(std::span<const float, 10> snpar, double ds, double tf, double& g, int& status) {
  status = 0;
  g = 0.0;
  if (ds <= 0.0) return;
  const sealb::SnSegments sn = sealb::SnCurveSegments(snpar, tf);
  tf = sn.tf;
  const std::array<double, 4>& m = sn.slope;
  const std::array<double, 4>& la = sn.loga;
  const std::array<double, 3>& sk = sn.limit;
  const int n = sn.n;
  const bool cutoff = sn.cutoff;
  if (sn.refusal == sealb::SnRefusal::Slope) {
    status = -1;
    notika::MSGPUT("Slope of SN-curve is negative or null");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  if (sn.refusal == sealb::SnRefusal::Intersection) {
    status = -1;
    notika::MSGPUT("S at intersection of SN-curve segments is");
    notika::MSGADT(1, "negative or null.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  if (cutoff && ds <= sk[n - 1]) return;
  int seg = 1;
  if (n == 1) {
    seg = 1;
  } else if (!cutoff && ds <= sk[n - 1]) {
    seg = n;
  } else if (n == 3) {
    for (int k = 1; k <= n - 2; ++k)
      if (sk[k] >= ds) {
        seg = k + 1;
        break;
      }
  }
  g = std::pow(10.0, -(la[seg] - m[seg] * std::log10(ds * tf)));
  if (g < 1.0e-25) g = 0.0;
}

void VortexDamageSum(std::span<const float> s, int np, int nb, std::span<float> dam, std::span<const float> pb,
                     float tf, float fn, float ucrit, std::span<const float> u, int& status) {
  status = 0;
  np = std::min(np, static_cast<int>(dam.size()));
  std::fill_n(dam.begin(), std::max(np, 0), 0.0f);
  if (!(ucrit > 0.0f)) return;  // no lock-in speed: no shedding cycles
  const std::span<const float, 10> par(kavulVortex.SNPAR.data() + 1, 10);
  for (int j = 0; j < nb; ++j) {
    const auto jj = static_cast<std::size_t>(j);
    for (int i = 0; i < np; ++i) {
      const std::size_t at = jj * static_cast<std::size_t>(np) + static_cast<std::size_t>(i);
      if (at >= s.size()) continue;
      const double ds = 2.0 * std::fabs(static_cast<double>(s[at]));
      if (!(ds > 0.0)) continue;
      double g = 0.0;
      KWSNDM(par, ds, tf, g, status);
      if (status != 0) return;
      // Yearly shedding cycles in the bin, FN U / UCRIT = ST U / Dc, times
      // the damage of one cycle.
      if (g != 0.0)
        dam[static_cast<std::size_t>(i)] += static_cast<float>(pb[jj] * kVortexYear * g * fn * u[jj] / ucrit);
    }
  }
}

void VDAMCL(std::span<const float> s, int np, int nb, std::span<float> dam, std::span<const float> pb, float t,
            float fn, float ucrit, std::span<const float> u, int& status) {
  KavulVortex& v = kavulVortex;
  const KavulState& k = kavulState;
  const std::string_view name = kavulScf.SNCNAM.view();
  status = 0;
  std::int32_t saved = 0, dirStatus = 0, st = 0;
  kolvanter::session::GETDIR(saved);
  kolvanter::session::SETDIR(1, dirStatus);
  float tf = 1.0f;
  if (dirStatus == 0) {
    // The stresses are in N/m^2 and T in metres (the member's wall thickness
    // times UNITF), whatever the model's units.
    const sealb::SnUnitRule rule{sealb::SnUnits::Metric, v.EVORT, k.UNITF};
    sealb::SnCurveRead curve;
    st = sealb::SnReadCurve(name, rule, curve);
    if (st == 0) {
      std::copy(curve.par.begin(), curve.par.end(), v.SNPAR.begin() + 1);
      st = sealb::SnReadThickness(name, rule, t, curve);
    }
    if (st == 0) {
      std::copy(curve.thi.begin(), curve.thi.end(), v.SNTHK.begin() + 1);
      tf = curve.tf;
    }
  }
  // The directory of the caller comes back whatever happened.
  std::int32_t back = 0;
  kolvanter::session::SETDIR(saved, back);
  status = st;
  if (status == 0 && dirStatus == 0 && back == 0)
    VortexDamageSum(s, np, nb, dam, pb, tf, fn, ucrit, u, status);
  if (dirStatus != 0 || back != 0) status = 1;
  if (status != 0) {
    notika::MSGPUT("Error return from VDAMCL");
    notika::MSGUSE(2);
  }
}

float SpringOfFixity(float f) {
  if (f == 1.0f) return 1.0e20f;
  if (f == 1.0e20f || f == -1.0f) return f;
  return std::tan(f * numlb::kPiSingle / 2.0f);
}

void KWVMEM(const VortexMember& m, float fx1lo, float fx2lo, float fx1hi, float fx2hi, int nfix,
            std::span<const float> wspd, std::span<const float> prob, int nwspd, EndDamage& dmend,
            CentreDamage& dmcen, bool& lnarr, int& status) {
  status = 0;
  float vmax = 0.0f;
  for (int i = 0; i < nwspd && static_cast<std::size_t>(i) < wspd.size(); ++i)
    vmax = std::max(vmax, wspd[static_cast<std::size_t>(i)]);
  std::array<float, kSpeedBins> ubin{}, pbin{};
  KWSPDB(wspd, prob, nwspd, ubin, pbin, kSpeedBins, vmax);
  lnarr = false;
  for (auto& a : dmend)
    for (auto& b : a) b.fill(0.0f);
  for (auto& a : dmcen)
    for (auto& b : a) b.fill(0.0f);
  nfix = std::clamp(nfix, 0, kFixLevels);
  auto level = [nfix](float lo, float hi, int i) {
    return nfix == 1 ? lo : lo + (hi - lo) * static_cast<float>(i - 1) / static_cast<float>(nfix - 1);
  };
  VortexStress st;
  for (int i1 = 1; i1 <= nfix; ++i1)
    for (int i2 = 1; i2 <= nfix; ++i2) {
      const float k1 = SpringOfFixity(level(fx1lo, fx1hi, i1)), k2 = SpringOfFixity(level(fx2lo, fx2hi, i2));
      float fn = 0.0f, ucrit = 0.0f;
      VORFAT(m, k1, k2, ubin, kSpeedBins, st, fn, ucrit, lnarr, status);
      if (status != 0) return;
      auto& de = dmend[static_cast<std::size_t>(i2 - 1)][static_cast<std::size_t>(i1 - 1)];
      auto& dc = dmcen[static_cast<std::size_t>(i2 - 1)][static_cast<std::size_t>(i1 - 1)];
      VDAMCL({st.strend[0].data(), 16 * kSpeedBins}, 16, kSpeedBins, de, pbin, m.t, fn, ucrit, st.umem, status);
      if (status != 0) return;
      VDAMCL({st.strcen[0].data(), 8 * kSpeedBins}, 8, kSpeedBins, dc, pbin, m.t, fn, ucrit, st.umem, status);
      if (status != 0) return;
    }
}

}  // namespace kavul
