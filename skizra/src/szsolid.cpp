// Member solids: a straight stretch of a member drawn as a closed body of
// flat four-sided facets in the 3D display being drawn: a cylinder, a cone
// frustum, or a thin-walled section of plates swept along the member.  The
// rings of facets are placed closer together near both ends (SZWMAP); the
// number of facets follows the body's size in the window and the
// hidden-display accuracy h (at least 7 around and 1 ring while h is 0).
// Every facet goes to SZDPOL with the member's pick number.
//
// Frames: for the round bodies the reference axis is the coordinate axis
// along which the member axis a has its smallest component (x on a tie with
// y, z only when strictly smaller than both), u1 = unit(a x e) and
// u2 = unit(a x u1); a local point (x, y, z) lies at P1 + x u1 + y u2 + z a.
// For the thin-walled section w = unit(V x a), v = unit(a x w) and a local
// point (x, y, z) lies at P1 + x a + y w + z v.
#include <algorithm>
#include <array>
#include <cmath>

#include "numlib/numconst.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

using internal::Cross;
using internal::Unit;
using internal::Vec3;

// A local frame: origin and three axes for the local x, y and z.
struct Frame {
  Vec3 o{}, ex{}, ey{}, ez{};
  Vec3 At(float x, float y, float z) const {
    return {o[0] + x * ex[0] + y * ey[0] + z * ez[0], o[1] + x * ex[1] + y * ey[1] + z * ez[1],
            o[2] + x * ex[2] + y * ey[2] + z * ez[2]};
  }
};

// The diagonal in x and y of the selected display's current window.
float WindowDiagonal() {
  std::array<float, 6> w{};
  SZWIND("GETtemp", w);
  return std::sqrt((w[1] - w[0]) * (w[1] - w[0]) + (w[3] - w[2]) * (w[3] - w[2]));
}

// NINT(value) within LOW..HIGH; a window without extent gives LOW.
int Count(float value, int low, int high) {
  if (!std::isfinite(value)) return value > 0.0F ? high : low;
  return std::clamp(static_cast<int>(std::lround(std::clamp(value, -1.0E9F, 1.0E9F))), low, high);
}

// Hands the facet of four local corners to the polygon store: the status
// of SZDPOL.
int Facet(int pick, const Frame& f, const std::array<Vec3, 4>& local) {
  std::array<float, 4> x{}, y{}, z{};
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 p = f.At(local[i][0], local[i][1], local[i][2]);
    x[i] = p[0];
    y[i] = p[1];
    z[i] = p[2];
  }
  int st = 0;
  SZDPOL(pick, 0, {}, x, y, z, 4, 1, st);
  return st;
}

// The round body of radii R1 at P1 and R2 at P2.
void Round(int pick, std::span<const float, 2> px, std::span<const float, 2> py, std::span<const float, 2> pz, float r1,
           float r2, int& status) {
  if (r1 <= 0.0F || r2 <= 0.0F) {
    status = -3;
    return;
  }
  const Vec3 d{px[1] - px[0], py[1] - py[0], pz[1] - pz[0]};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (!(len > 0.0F)) {
    status = -2;
    return;
  }
  status = 0;
  const Vec3 a = Unit(d);
  const float ax = std::fabs(a[0]), ay = std::fabs(a[1]), az = std::fabs(a[2]);
  const Vec3 e = az < ax && az < ay ? Vec3{0, 0, 1} : ax <= ay ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  Frame f;
  f.o = {px[0], py[0], pz[0]};
  f.ex = Unit(Cross(a, e));
  f.ey = Unit(Cross(a, f.ex));
  f.ez = a;
  std::array<float, 8> bx{}, by{}, bz{};
  for (std::size_t i = 0; i < 8; ++i) {
    const float h = 1.42F * (i < 4 ? r1 : r2);
    const Vec3 p = f.At((i & 1U) != 0 ? h : -h, (i & 2U) != 0 ? h : -h, i < 4 ? 0.0F : len);
    bx[i] = p[0];
    by[i] = p[1];
    bz[i] = p[2];
  }
  int eight = 8;
  SZWCTR("ADD", eight, bx, by, bz);
  if (SZWOUT(1, 8, bx, by, bz)) return;
  const float h = szdis.store.accuracy, w = WindowDiagonal(), mean = 0.5F * (r1 + r2);
  const int n = Count(2000.0F * h * mean / w, 7, 250);
  const int m = Count(75.0F * len * h / w, 1, 150);
  float unused = mean;
  SZWMAP(0, len, unused);
  std::vector<float> s(static_cast<std::size_t>(m) + 1, 0.0F);
  for (int j = 1; j <= m; ++j) SZWMAP(1, static_cast<float>(j) / static_cast<float>(m), s[static_cast<std::size_t>(j)]);
  std::vector<float> c(static_cast<std::size_t>(n) + 1), sn(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const float t = 2.0F * numlb::kPiSingle * static_cast<float>(k) / static_cast<float>(n);
    c[static_cast<std::size_t>(k)] = std::cos(t);
    sn[static_cast<std::size_t>(k)] = std::sin(t);
  }
  const auto radius = [&](float at) { return r1 - (r1 - r2) * at / len; };
  for (std::size_t j = 1; j <= static_cast<std::size_t>(m); ++j) {
    const float s0 = s[j - 1], s1 = s[j], q0 = radius(s0), q1 = radius(s1);
    for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
      const std::array<Vec3, 4> corners = {Vec3{q0 * c[k - 1], q0 * sn[k - 1], s0}, Vec3{q0 * c[k], q0 * sn[k], s0},
                                           Vec3{q1 * c[k], q1 * sn[k], s1}, Vec3{q1 * c[k - 1], q1 * sn[k - 1], s1}};
      const int st = Facet(pick, f, corners);
      if (st < 0) {
        status = st;
        return;
      }
    }
  }
}

}  // namespace

void SZWMAP(int mode, float a, float& b) {
  SzDis& s = szdis;
  if (mode == 0) {
    const float r = b != 0.0F ? a / b : 0.0F;
    s.mapShare = r <= 3.0F ? 0.45F : r < 6.0F ? 0.7F - r / 12.0F : 0.2F;
    s.mapLength = a;
    return;
  }
  const float f = s.mapShare, t = a;
  if (t <= 0.45F) b = s.mapLength * t * (f / 0.45F);
  else if (t <= 0.55F) b = s.mapLength * (f + (t - 0.45F) * (1.0F - 2.0F * f) / 0.1F);
  else b = s.mapLength * (1.0F - (1.0F - t) * (f / 0.45F));
}

void SZDSOL(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float r, int& status) {
  Round(pick, x, y, z, r, r, status);
}

void SZDTUB(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float r1, float r2, int& status) {
  Round(pick, x, y, z, r1, r2, status);
}

void SZDTWS(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> v, int np, std::span<const float> yp, std::span<const float> zp,
            std::span<const float> t, int& status) {
  status = 0;
  const auto plates = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(np, 0, static_cast<std::ptrdiff_t>(std::min({yp.size() / 2, zp.size() / 2, t.size()}))));
  std::vector<float> len(plates);
  float sw = 0, sy = 0, sz = 0, lmax = 0;
  for (std::size_t i = 0; i < plates; ++i) {
    const float dy = yp[2 * i + 1] - yp[2 * i], dz = zp[2 * i + 1] - zp[2 * i];
    len[i] = std::sqrt(dy * dy + dz * dz);
    const float w = t[i] * len[i];
    sw += w;
    sy += w * 0.5F * (yp[2 * i] + yp[2 * i + 1]);
    sz += w * 0.5F * (zp[2 * i] + zp[2 * i + 1]);
    lmax = std::max(lmax, len[i]);
  }
  if (!(lmax > 0.0F)) return;  // no plate of any length: nothing to draw
  if (!(sw > 0.0F)) {
    // Plates without thickness have no centroid to place them about.
    notika::MSGPUT("SZDTWS: Section plates without thickness. The body is not drawn.");
    notika::MSGUSE(1);
    return;
  }
  const float yc = sy / sw, zc = sz / sw;
  const Vec3 d{x[1] - x[0], y[1] - y[0], z[1] - z[0]};
  const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  Frame f;
  f.o = {x[0], y[0], z[0]};
  f.ex = Unit(d);
  f.ey = Unit(Cross({v[0], v[1], v[2]}, f.ex));
  f.ez = Unit(Cross(f.ex, f.ey));
  float size = lmax;
  SZWMAP(0, l, size);
  const int m = std::max(2, 2 * Count(szdis.store.accuracy * l / lmax, 0, 1000000000));
  std::vector<float> s(static_cast<std::size_t>(m) + 1, 0.0F);
  for (int j = 1; j <= m; ++j) SZWMAP(1, static_cast<float>(j) / static_cast<float>(m), s[static_cast<std::size_t>(j)]);
  for (std::size_t i = 0; i < plates; ++i) {
    if (len[i] == 0.0F) continue;
    const float y1 = yp[2 * i] - yc, z1 = zp[2 * i] - zc, y2 = yp[2 * i + 1] - yc, z2 = zp[2 * i + 1] - zc;
    for (std::size_t j = 1; j <= static_cast<std::size_t>(m); ++j) {
      const std::array<Vec3, 4> corners = {Vec3{s[j - 1], y1, z1}, Vec3{s[j - 1], y2, z2}, Vec3{s[j], y2, z2},
                                           Vec3{s[j], y1, z1}};
      if (Facet(pick, f, corners) == -1) {
        status = -1;
        return;
      }
    }
  }
}

}  // namespace skizra
