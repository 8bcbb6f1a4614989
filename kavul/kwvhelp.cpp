// Small helpers of the vortex-shedding and combined runs: the fixity
// bounds and percentages of a member, vector copy, sum and scale, the
// largest damage of an entry, the SCF blocks of the joint's braces and the
// member dimension records.
#include <algorithm>
#include <cmath>

#include "numlib/numconst.h"
#include "kavul/kwscf.h"
#include "kavul/kwvort.h"

namespace kavul {

// Bounds come back in the order of the caller's nodes: f1 belongs to nod1 and f2 to nod2,
// whichever way round the record names them. The first matching record wins; without one, both
// ends take flo and fhi with nstd steps.
void KWVFIX(float flo, float fhi, int nstd, int nrec, int nod1, int nod2, float& f1lo, float& f2lo, float& f1hi,
            float& f2hi, int& nfix) {
  const KavulVortex& v = kavulVortex;
  // Records start at index 1, so the last usable index is the size less one. An empty table gives
  // -1 and the loop is skipped.
  nrec = std::min(nrec, static_cast<int>(std::min(v.IVFXND.size(), v.VFXBND.size())) - 1);
  for (int r = 1; r <= nrec; ++r) {
    const auto& n = v.IVFXND[static_cast<std::size_t>(r)];
    const auto& b = v.VFXBND[static_cast<std::size_t>(r)];
    if (n[1] == nod1 && n[2] == nod2) {
      f1lo = b[1], f1hi = b[2], f2lo = b[3], f2hi = b[4];
    } else if (n[1] == nod2 && n[2] == nod1) {
      f1lo = b[3], f1hi = b[4], f2lo = b[1], f2hi = b[2];
    } else {
      continue;
    }
    nfix = n[3];
    return;
  }
  f1lo = f2lo = flo;
  f1hi = f2hi = fhi;
  nfix = nstd;
}

void KWFXPC(float f1lo, float f2lo, float f1hi, float f2hi, int nfix, int j, int k, int& p1, int& p2) {
  float f1 = f1lo, f2 = f2lo;
  // A single step would divide by zero, so it takes the lower bounds. With bounds 0.2 and 0.8,
  // nfix 4 and j 2, f1 is 0.2 + 0.6 * 1 / 3 = 0.4 and p1 is 40.
  if (nfix != 1) {
    const float steps = static_cast<float>(nfix - 1);
    f1 = f1lo + (f1hi - f1lo) * static_cast<float>(j - 1) / steps;
    f2 = f2lo + (f2hi - f2lo) * static_cast<float>(k - 1) / steps;
  }
  p1 = static_cast<int>(100.0f * f1 + 0.5f);
  p2 = static_cast<int>(100.0f * f2 + 0.5f);
}

void KWICPY(std::span<const float> a, std::span<float> b, int n) {
  // Tested before the cast, since a negative n would become a huge unsigned count.
  if (n < 1) return;
  const auto m = std::min({static_cast<std::size_t>(n), a.size(), b.size()});
  std::copy_n(a.begin(), m, b.begin());
}

// c may be the same array as a, as in VORDAM's running sums, because each element depends only on
// its own index.
void KWVADD(std::span<const float> a, std::span<const float> b, int n, std::span<float> c) {
  if (n < 1) return;
  const auto m = std::min({static_cast<std::size_t>(n), a.size(), b.size(), c.size()});
  for (std::size_t i = 0; i < m; ++i) c[i] = a[i] + b[i];
}

void KWSCAL(std::span<float> x, float s, int n) {
  if (n < 1) return;
  const auto m = std::min(static_cast<std::size_t>(n), x.size());
  for (std::size_t i = 0; i < m; ++i) x[i] *= s;
}

// Stores the largest damage in dmax and its place in id, then divides the array by it in place.
// Run it once per filled array: a second run would find about 1 and overwrite the absolute value
// in dmax.
void KWDMAX(float& dmax, std::span<float> dam, int ns, std::span<std::int32_t> id) {
  float big = 0.0f;
  int pos = 1, side = 1, jj = kFixLevels, kk = kFixLevels;
  const std::size_t n = std::min(dam.size(), static_cast<std::size_t>(8 * ns * kFixLevels * kFixLevels));
  auto at = [&](int p, int s, int j, int k) {
    return static_cast<std::size_t>((p - 1) + 8 * ((s - 1) + ns * ((j - 1) + kFixLevels * (k - 1))));
  };
  // Levels run downwards and the test is strict, so among equal damages the highest k, then the
  // highest j, then the lowest side and point is kept.
  for (int k = kFixLevels; k >= 1; --k)
    for (int j = kFixLevels; j >= 1; --j)
      for (int s = 1; s <= ns; ++s)
        for (int p = 1; p <= 8; ++p) {
          const std::size_t i = at(p, s, j, k);
          if (i < n && dam[i] > big) {
            big = dam[i];
            pos = p, side = s, jj = j, kk = k;
          }
        }
  if (id.size() >= 7) {
    id[3] = pos;
    id[4] = side;
    id[5] = jj;
    id[6] = kk;
  }
  dmax = big;
  // Without damage there is nothing to divide by; id then holds point 1, side 1 and the top
  // levels.
  if (big == 0.0f) return;
  const float r = 1.0f / big;
  for (std::size_t i = 0; i < n; ++i) dam[i] *= r;
}

void KWSCFB(std::array<std::array<float, 16>, kMaxJointElems + 1>& scfipb,
            std::array<std::array<float, 16>, kMaxJointElems + 1>& scfopb) {
  const KavulScf& c = kavulScf;
  const int nb = std::clamp(kavulState.NOBRV, 0, kMaxJointElems);
  for (int b = 1; b <= nb; ++b) {
    const auto bb = static_cast<std::size_t>(b);
    // The weld points as the buffeting analysis numbers them, so that the
    // two damages add at the same place: point p at phi = (p - 1) 45
    // degrees from the saddle, the in-plane bending as sine(phi) (crowns
    // at points 3 and 7), the out-of-plane bending as cosine(phi)
    // (saddles at points 1 and 5).
    for (int p = 1; p <= 8; ++p) {
      const float a = static_cast<float>(p - 1) * numlb::kPiSingle / 4.0f, cs = std::cos(a), sn = std::sin(a);
      // Each brace has 16 values, chord side in 0 to 7 and brace side in 8 to 15, so point 3 goes
      // to 2 and 10.
      const auto i = static_cast<std::size_t>(p - 1), j = static_cast<std::size_t>(p + 7);
      scfipb[bb][i] = c.SCIPCH[bb] * sn;
      scfipb[bb][j] = c.SCIPBR[bb] * sn;
      scfopb[bb][i] = c.SCOPCH[bb] * cs;
      scfopb[bb][j] = c.SCOPBR[bb] * cs;
    }
  }
}

void KWVLEN(std::array<float, 6>& xyz, float& d, float& t, int nod1, int nod2) {
  const KavulVortex& v = kavulVortex;
  const int nrec = std::min(v.NVLEN, static_cast<int>(std::min(v.IVLNND.size(), v.VLNDIM.size())) - 1);
  for (int r = 1; r <= nrec; ++r) {
    const auto& n = v.IVLNND[static_cast<std::size_t>(r)];
    if (!((n[1] == nod1 && n[2] == nod2) || (n[1] == nod2 && n[2] == nod1))) continue;
    const auto& dim = v.VLNDIM[static_cast<std::size_t>(r)];
    // A zero in the record leaves the caller's value as it is.
    if (dim[2] != 0.0f) d = dim[2];
    if (dim[3] != 0.0f) t = dim[3];
    // The member is resized about its midpoint along its own axis: ends at 0 and 10 with a length
    // of 6 become 2 and 8. A member of zero length has no direction and keeps its ends.
    if (dim[1] != 0.0f) {
      float axis[3], len = 0.0f;
      for (std::size_t c = 0; c < 3; ++c) {
        axis[c] = xyz[c + 3] - xyz[c];
        len += axis[c] * axis[c];
      }
      len = std::sqrt(len);
      if (len > 0.0f)
        for (std::size_t c = 0; c < 3; ++c) {
          const float mid = (xyz[c] + xyz[c + 3]) / 2.0f, half = 0.5f * dim[1] * axis[c] / len;
          xyz[c] = mid - half;
          xyz[c + 3] = mid + half;
        }
    }
    return;
  }
}

}  // namespace kavul
