// The three-dimensional diagram view, and the value matrices made from
// scattered points and from irregular grids.
//
// A diagram point P is drawn at
//   T(page centre) S(f) T(-projected centre) Proj T(-box centre) R S(s) P,
// divided by its fourth component: the axis view scales s, the turn R that
// makes z point up, the axonometric or perspective projection, and the fit
// of the projected box into the page box with one factor f.
#include <algorithm>
#include <cmath>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr std::size_t Ix(int d) { return static_cast<std::size_t>(d - 1); }

}  // namespace

void KRXVUC() {
  KrxDiagram& g = D();
  for (std::size_t d = 0; d < 3; ++d) {
    if (!g.viewScaleSet[d]) g.viewScale[d] = 1.0f;
  }
  const std::array<float, 3>& s = g.viewScale;
  if (g.viewType == 0) {
    g.eye = {1.0f, -1.0f, 1.0f};
    g.viewType = 2;
  }
  std::array<float, 3> v = g.eye;
  if (g.viewType == 2) v = {s[0] * g.eye[0], s[2] * g.eye[2], -s[1] * g.eye[1]};
  std::array<float, 3> c{};
  for (int d = 1; d <= 3; ++d) c[Ix(d)] = 0.5f * (g.as[Ix(d)] + g.ae[Ix(d)]);

  BGNTRN();
  MODTRN(0);
  IDEN();
  g.axonometric = g.viewType != 3;
  if (g.axonometric) {
    AXON(v[0], v[1], v[2]);
  } else {
    PERS(v[0], v[1], v[2]);
  }
  XLAT3(-s[0] * c[0], -s[2] * c[2], s[1] * c[1]);
  ROTAD(-90.0f, 1);
  for (int d = 1; d <= 3; ++d) {
    if (g.viewScaleSet[Ix(d)]) SCAL(s[Ix(d)], d);
  }
  Matrix view{};
  SAVTRN(view);

  Matrix inverse = view;
  int status = 0;
  KRXINV(inverse, status);
  if (status != 0) {
    ENDTRN();
    DgError(754, 0, 0);
    return;
  }
  std::array<float, 4> e{};
  KRXMXV({0.0f, 0.0f, 1.0f, 0.0f}, inverse, e);
  const float w = 1.0f + e[3];
  for (float& x : e) x /= w;
  g.eyePoint = e;

  std::array<float, 3> lo = {1.0e30f, 1.0e30f, 1.0e30f}, hi = {-1.0e30f, -1.0e30f, -1.0e30f};
  for (int corner = 0; corner < 8; ++corner) {
    std::array<float, 4> p{};
    for (int d = 1; d <= 3; ++d) p[Ix(d)] = (corner >> (d - 1)) & 1 ? g.ae[Ix(d)] : g.as[Ix(d)];
    p[3] = 1.0f;
    std::array<float, 4> q{};
    KRXMXV(p, view, q);
    for (std::size_t k = 0; k < 3; ++k) {
      const float x = q[3] != 0.0f ? q[k] / q[3] : q[k];
      lo[k] = std::min(lo[k], x);
      hi[k] = std::max(hi[k], x);
    }
  }
  IDEN();
  MODTRN(0);
  XLAT3(0.5f * (g.plo[0] + g.phi[0]), 0.5f * (g.plo[1] + g.phi[1]), 0.5f * (g.plo[2] + g.phi[2]));
  float f = 1.0e30f;
  for (std::size_t k = 0; k < 3; ++k) {
    const float range = hi[k] - lo[k];
    if (range > 0.0f) f = std::min(f, (g.phi[k] - g.plo[k]) / range);
  }
  g.fit = f;
  SCAL(f, 0);
  XLAT3(-0.5f * (lo[0] + hi[0]), -0.5f * (lo[1] + hi[1]), -0.5f * (lo[2] + hi[2]));
  COMP(view);
  SAVTRN(g.view);
  ENDTRN();
  g.viewValid = true;
}

void VUANG(float a, float b, float p) {
  KRXD3E(723);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(3);
  if (p < 0.0f) {
    DgError(112, -1, 3);
    p = 0.0f;
  }
  KRXDGA(0);
  float q = 0.001f;
  g.viewType = 4;
  if (p != 0.0f) {
    q = p;
    g.viewType = 3;
  }
  g.eye = {std::cos(b) * std::sin(a) / q, std::sin(b) / q, std::cos(b) * std::cos(a) / q};
  g.viewValid = false;
}

void VUAND(float a, float b, float p) {
  KRXD3E(724);
  DgExit exit;
  if (p < 0.0f) {
    DgError(112, -1, 3);
    p = 0.0f;
  }
  VUANG(a * 0.017453292f, b * 0.017453292f, p);
}

void VUSCA(float scale, int iax) {
  KRXD3E(725);
  DgExit exit;
  KRXDGA(2);
  iax = KRXRNG(iax, 1, 3);
  KRXDGA(0);
  D().viewScale[Ix(iax)] = scale;
  D().viewScaleSet[Ix(iax)] = true;
  D().viewValid = false;
}

void M3TRN() {
  KRXD3E(706);
  DgExit exit;
  if (!D().viewValid) KRXVUC();
  COMP(D().view);
}

void KRXM3T() { M3TRN(); }

void PTSMAT(std::span<const float> xp, std::span<const float> yp, std::span<const float> vp, int np,
            std::span<float> z, int nx, int ny, std::span<float> w, float x1, float x2, float y1, float y2) {
  KRXD3E(730);
  DgExit exit;
  KrxDiagram& g = D();
  float u = 0.0f;
  UNDEF(u);
  const auto nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  std::fill_n(z.begin(), nodes, 0.0f);
  std::fill_n(w.begin(), nodes, 0.0f);
  const float dx = (x2 - x1) / static_cast<float>(nx - 1);
  const float dy = (y2 - y1) / static_cast<float>(ny - 1);
  for (std::size_t k = 0; k < static_cast<std::size_t>(np); ++k) {
    if (vp[k] >= u) continue;
    const int c = static_cast<int>(std::trunc((xp[k] - x1) / dx));
    const int r = static_cast<int>(std::trunc((yp[k] - y1) / dy));
    const int i0 = std::max(1, c - g.shepardRx + 2), i1 = std::min(nx, c + 1 + g.shepardRx);
    const int j0 = std::max(1, r - g.shepardRy + 2), j1 = std::min(ny, r + 1 + g.shepardRy);
    for (int j = j0; j <= j1; ++j) {
      for (int i = i0; i <= i1; ++i) {
        const float ex = (x1 + static_cast<float>(i - 1) * dx - xp[k]) / dx;
        const float ey = (y1 + static_cast<float>(j - 1) * dy - yp[k]) / dy;
        const float d = std::sqrt(ex * ex + ey * ey);
        const float weight = d < 0.005f ? 1.0e6f : 1.0f / std::pow(d, g.shepardPower);
        const auto at = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx);
        w[at] += weight;
        z[at] += weight * vp[k];
      }
    }
  }
  for (std::size_t at = 0; at < nodes; ++at) z[at] = w[at] != 0.0f ? z[at] / w[at] : u;
}

void IRRMAT(std::span<const float> xi, int nxi, std::span<const float> yi, int nyi, std::span<const float> zi,
            std::span<float> z, int nx, int ny, std::span<std::int32_t> iw, float x1, float x2, float y1,
            float y2) {
  KRXD3E(731);
  DgExit exit;
  const float dx = (x2 - x1) / static_cast<float>(nx - 1);
  const float dy = (y2 - y1) / static_cast<float>(ny - 1);
  // Interval of each regular position among the irregular ones, from 1.
  auto intervals = [](std::span<const float> a, int na, int n, float start, float step, std::span<std::int32_t> out) {
    out[0] = 1;
    int p = 1;
    for (int k = 2; k <= n - 1; ++k) {
      const float x = start + static_cast<float>(k - 1) * step;
      while (p < na - 1 && a[static_cast<std::size_t>(p)] <= x) ++p;
      out[static_cast<std::size_t>(k - 1)] = p;
    }
    out[static_cast<std::size_t>(n - 1)] = na - 1;
  };
  intervals(xi, nxi, nx, x1, dx, iw.subspan(0, static_cast<std::size_t>(nx)));
  intervals(yi, nyi, ny, y1, dy, iw.subspan(static_cast<std::size_t>(nx), static_cast<std::size_t>(ny)));
  auto zAt = [&](int p, int q) {
    return zi[static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(q - 1) * static_cast<std::size_t>(nxi)];
  };
  for (int k = 1; k <= nx; ++k) {
    const int p = iw[static_cast<std::size_t>(k - 1)];
    const float xk = x1 + static_cast<float>(k - 1) * dx;
    const float tx = (xk - xi[static_cast<std::size_t>(p - 1)]) /
                     (xi[static_cast<std::size_t>(p)] - xi[static_cast<std::size_t>(p - 1)]);
    for (int l = 1; l <= ny; ++l) {
      const int q = iw[static_cast<std::size_t>(nx + l - 1)];
      const float yl = y1 + static_cast<float>(l - 1) * dy;
      const float ty = (yl - yi[static_cast<std::size_t>(q - 1)]) /
                       (yi[static_cast<std::size_t>(q)] - yi[static_cast<std::size_t>(q - 1)]);
      const float a = zAt(p, q) + (zAt(p, q + 1) - zAt(p, q)) * ty;
      const float b = zAt(p + 1, q) + (zAt(p + 1, q + 1) - zAt(p + 1, q)) * ty;
      z[static_cast<std::size_t>(k - 1) + static_cast<std::size_t>(l - 1) * static_cast<std::size_t>(nx)] =
          a + (b - a) * tx;
    }
  }
}

}  // namespace krux
