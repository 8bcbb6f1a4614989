// The local axes of a beam element from the results interface file: its
// end nodes and the unit vector of its local-axis reference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "numlib/veklib.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"

namespace kolvanter {
namespace {

// Value K of a record: its K-th data word, the buffer's word K + 1 (word 1
// is the record's length).
float V(const std::vector<float>& b, int k) {
  return k >= 1 && static_cast<std::size_t>(k) < b.size() ? b[static_cast<std::size_t>(k)] : 0.0f;
}

bool Get(std::string_view group, int key, std::vector<float>& b) {
  b.assign(200, 0.0f);
  int nwg = 0, ierr = 0;
  const int k[1] = {key};
  velkor::GRES73(group, nwg, k, 1, b, static_cast<int>(b.size()), ierr);
  if (ierr != 0 && ierr != 7304) return false;
  b.resize(static_cast<std::size_t>(std::clamp(nwg, 0, 200)));
  return true;
}

int Nint(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void ELMCOS(std::int32_t elem, std::span<float> cos, std::int32_t& status) {
  status = 0;
  float tol = 0.0001f;
  std::vector<float> el, c1, c2, ref, uv;
  if (!Get("GELMNT1", elem, el)) {
    status = -1;
    return;
  }
  int nnod = 0, ierr = 0;
  recdef::ELNNOD(Nint(V(el, 3)), nnod, ierr);
  if (ierr != 0) {
    status = -1;
    return;
  }
  if (nnod < 2) {
    status = 1;
    return;
  }
  if (!Get("GCOORD", Nint(V(el, 5)), c1) || !Get("GCOORD", Nint(V(el, 6)), c2)) {
    status = -1;
    return;
  }
  const std::array<float, 3> x1 = {V(c1, 2), V(c1, 3), V(c1, 4)}, x2 = {V(c2, 2), V(c2, 3), V(c2, 4)};
  float s = 0.0f;
  for (int k = 0; k < 3; ++k) s += (x2[static_cast<std::size_t>(k)] - x1[static_cast<std::size_t>(k)]) *
                                   (x2[static_cast<std::size_t>(k)] - x1[static_cast<std::size_t>(k)]);
  const float len = std::sqrt(s);
  if (!Get("GELREF1", elem, ref)) {
    status = -1;
    return;
  }
  int t = Nint(V(ref, 12));
  if (t == 0) {
    status = -1;
    return;
  }
  if (t < 0) {
    // One reference per node at the end of the record: the first positive
    // of the last four values.
    t = 0;
    const int n = static_cast<int>(ref.size()) - 1;
    for (int k = n; k > n - 4 && k >= 1 && t <= 0; --k) t = Nint(V(ref, k));
    if (t <= 0) {
      status = -1;
      return;
    }
  }
  if (!Get("GUNIVEC", t, uv)) {
    status = -1;
    return;
  }
  std::array<float, 3> p3{};
  for (int k = 0; k < 3; ++k) p3[static_cast<std::size_t>(k)] = x1[static_cast<std::size_t>(k)] + len * V(uv, 2 + k);
  if (len < 1.0f) tol = 0.0001f * std::max(0.0001f, len);
  std::array<float, 12> ax{};
  strlib::Logical err = strlib::kFalse;
  veklib::MTAXES(x1, x2, p3, tol, ax, err);
  if (strlib::IsTrue(err)) {
    status = 1;
    return;
  }
  // Rows of the axes: x, e2, e3; local y = -e3, local z = e2.
  std::array<float, 12> out{};
  for (int k = 0; k < 3; ++k) {
    out[static_cast<std::size_t>(k)] = ax[static_cast<std::size_t>(3 * k)];
    out[static_cast<std::size_t>(3 + k)] = -ax[static_cast<std::size_t>(3 * k + 2)];
    out[static_cast<std::size_t>(6 + k)] = ax[static_cast<std::size_t>(3 * k + 1)];
  }
  std::copy_n(out.begin(), std::min<std::size_t>(12, cos.size()), cos.begin());
}

}  // namespace kolvanter
