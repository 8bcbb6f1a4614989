// Extreme node displacements over a result case, and the design forces
// of a result case made of a static part and a dynamic amplitude.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "velkor/results/results.h"

namespace kolvanter {

void XTRDIS(std::int32_t ires, std::int32_t room, std::span<float> vmin, std::span<float> vmax,
            std::int32_t& ndel, std::int32_t& status) {
  constexpr std::int32_t kValues = 14;
  ndel = std::min(room, kValues);
  if (room < kValues) status = 1;
  int nrec = 0, nref = 0, st = 0;
  std::array<int, 10> iref{};
  velkor::GNRC73("GNODE", nrec, iref, nref, st);
  if (st != 0 || nrec <= 0) return void(status = -2);
  // Node numbers may leave gaps: the walk runs to the highest one in use;
  // a number without a node has no displacements and is passed over.
  const int last = std::max(nrec, nref >= 1 ? iref[0] : 0);
  bool first = true;
  for (int node = 1; node <= last; ++node) {
    std::array<float, 6> r{};
    std::array<float, 12> c{};
    std::string name(12, ' ');
    std::int32_t ical = 0, icpx = 0, s = 0;
    GTRES(node, ires, 1, ical, icpx, name, r, c, s);
    if (s < 0) return void(status = -1);
    if (s > 0) continue;
    std::array<float, kValues> v{};
    if (icpx == 0) {
      std::copy(r.begin(), r.end(), v.begin());
    } else {
      std::copy(c.begin(), c.end(), v.begin());
    }
    v[12] = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[13] = std::sqrt(v[6] * v[6] + v[7] * v[7] + v[8] * v[8]);
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(ndel, 0)); ++k) {
      if (first) {
        vmin[k] = vmax[k] = v[k];
      } else {
        vmin[k] = std::min(vmin[k], v[k]);
        vmax[k] = std::max(vmax[k], v[k]);
      }
    }
    first = false;
  }
}

void STADYN(std::string_view alt, std::int32_t kind, std::span<const float> s, std::span<const float> d,
            std::span<float> r) {
  const bool stab = !alt.empty() && alt[0] == 'S';
  if (kind == 3 && d[0] == 0.0f && stab)
    r[0] = -std::fabs(s[0]);
  else if (stab)
    r[0] = d[0] >= 0.0f ? s[0] - d[0] : s[0] + d[0];
  else
    r[0] = s[0] >= 0.0f ? s[0] + d[0] : s[0] - d[0];
  for (std::size_t k = 1; k < 6; ++k) r[k] = s[k] >= 0.0f ? s[k] + d[k] : s[k] - d[k];
}

}  // namespace kolvanter
