// Extreme node displacements and member forces over a result case, and the design forces
// of a result case made of a static part and a dynamic amplitude.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "velkor/results/results.h"

namespace kolvanter::access {

namespace {
// The first set of values starts the extremes, every later one widens
// them, value by value over the NDEL values delivered.
void Widen(std::span<const float> v, std::int32_t ndel, bool& first, std::span<float> vmin,
           std::span<float> vmax) {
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
}  // namespace

namespace {
// The displacements of every node under result case IRES, in node order,
// through SEEN(real parts, complex parts, complex): a number without a
// node has none and is passed over.  SEEN returns false to stop the walk.
// 0 done, -1 a node's displacements cannot be read, -2 no nodes.
template <typename Seen>
int WalkNodeDisplacements(std::int32_t ires, Seen seen) {
  int nrec = 0, nref = 0, st = 0;
  std::array<int, 10> iref{};
  velkor::GNRC73("GNODE", nrec, iref, nref, st);
  if (st != 0 || nrec <= 0) return -2;
  // Node numbers may leave gaps: the walk runs to the highest one in use.
  const int last = std::max(nrec, nref >= 1 ? iref[0] : 0);
  for (int node = 1; node <= last; ++node) {
    std::array<float, 6> r{};
    std::array<float, 12> c{};
    std::string name(12, ' ');
    std::int32_t ical = 0, icpx = 0, s = 0;
    GTRES(node, ires, 1, ical, icpx, name, r, c, s);
    if (s < 0) return -1;
    if (s > 0) continue;
    if (!seen(r, c, icpx != 0)) break;
  }
  return 0;
}
}  // namespace

void XTRDIS(std::int32_t ires, std::int32_t room, std::span<float> vmin, std::span<float> vmax,
            std::int32_t& ndel, std::int32_t& status) {
  constexpr std::int32_t kValues = 14;
  ndel = std::min(room, kValues);
  if (room < kValues) status = 1;
  bool first = true;
  const int walked = WalkNodeDisplacements(
      ires, [&](const std::array<float, 6>& r, const std::array<float, 12>& c, bool complex) {
        std::array<float, kValues> v{};
        if (!complex) {
          std::copy(r.begin(), r.end(), v.begin());
        } else {
          std::copy(c.begin(), c.end(), v.begin());
        }
        v[12] = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        v[13] = std::sqrt(v[6] * v[6] + v[7] * v[7] + v[8] * v[8]);
        Widen(v, ndel, first, vmin, vmax);
        return true;
      });
  if (walked != 0) status = walked;
}

bool HasNodeDisplacements(std::int32_t ires) {
  bool found = false;
  WalkNodeDisplacements(ires, [&](const std::array<float, 6>&, const std::array<float, 12>&, bool) {
    found = true;
    return false;
  });
  return found;
}

void XTRFRC(std::int32_t& ires, std::int32_t room, std::span<float> vmin, std::span<float> vmax,
            std::int32_t& ndel, std::int32_t& status) {
  constexpr std::int32_t kValues = 12;
  ndel = std::min(room, kValues);
  if (room < kValues) status = 1;
  const bool allCases = ires == -99;
  // Every load case is read from the directory the caller was in.
  dbx::DirGuard guard;
  const std::int32_t saved = guard.saved();
  std::int32_t st = 0;
  MEMFST("     ALL", st);
  if (st < 0) return;
  std::array<float, session::kMaxPositions> rel{}, xi{};
  std::array<std::int32_t, session::kMaxPositions> el{};
  std::vector<std::int32_t> useEl;
  std::vector<float> useXi, rf(6 * session::kMaxPositions), cf(12 * session::kMaxPositions);
  std::string name(8, ' ');
  bool first = true;
  // The forces of the member's positions under load case REC, taken into
  // the extremes; false when they cannot be read.
  const auto take = [&](std::int32_t mem, std::int32_t rec) {
    guard.set(saved);
    std::int32_t ical = 0, icpx = 0, s = 0;
    const std::int32_t n = static_cast<std::int32_t>(useEl.size());
    KVGRES(n, useEl, useXi, mem, rec, ical, icpx, name, rf, cf, s);
    if (s != 0) return false;
    for (std::size_t j = 0; j < useEl.size(); ++j) {
      std::array<float, kValues> v{};
      if (icpx == 0 || icpx == 3)
        std::copy_n(rf.begin() + static_cast<std::ptrdiff_t>(6 * j), 6, v.begin());
      else
        std::copy_n(cf.begin() + static_cast<std::ptrdiff_t>(12 * j), 12, v.begin());
      Widen(v, ndel, first, vmin, vmax);
    }
    return true;
  };
  for (std::int32_t mem = 0;;) {
    MEMNXT(mem);
    if (mem == -1) break;
    std::int32_t np = 0;
    GTMPOS(mem, np, rel);
    if (np < 1) continue;
    KVMPOS(mem, np, rel, el, xi);
    // Positions that lie in no element have no forces to read.
    useEl.clear();
    useXi.clear();
    for (std::size_t p = 0; p < static_cast<std::size_t>(np); ++p)
      if (el[p] > 0) {
        useEl.push_back(el[p]);
        useXi.push_back(xi[p]);
      }
    if (useEl.empty()) continue;
    if (!allCases) {
      if (!take(mem, ires)) {
        status = -1;
        break;
      }
      continue;
    }
    guard.set(saved);
    RESFST("        ", st);
    if (st < 0) break;
    bool ok = true;
    for (std::int32_t rec = 0; ok;) {
      guard.set(saved);
      RESNXT(rec);
      if (rec == -1) break;
      ires = rec;
      ok = take(mem, rec);
    }
    RESEND();
    if (!ok) {
      status = -1;
      break;
    }
  }
  MEMEND();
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

}  // namespace kolvanter::access
