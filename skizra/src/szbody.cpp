// Deformed member bodies: a stretch of a member meshed as rings of flat
// facets (the plates of its section outline, or a circle, or a cone's
// circles), each ring moved by the beam element's interpolated
// displacements and turned by its twist, every facet handed to SZDPOL.
// The section stays at right angles to the undeformed axis.
//
// Frame: a = unit(P2 - P1), w = unit(V x a), v = unit(a x w); a local
// point (x, y, z) lies at P1 + x a + y w + z v, and the end displacements
// are turned into it (axial, y, z, then the twist and the rotations about
// y and z).  The beam interpolation belongs to the stress recovery, above
// this library: the program hands it over at start (SetBeamInterpolation).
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
using internal::Dot;
using internal::Unit;
using internal::Vec3;

int Nearest(float v, int low, int high) {
  if (!std::isfinite(v)) return v > 0.0F ? high : low;
  return std::clamp(static_cast<int>(std::lround(std::clamp(v, -1.0E9F, 1.0E9F))), low, high);
}

// The displacements of one ring: along the member, along w and v, and the
// twist.
struct Ring {
  float s = 0, u = 0, v = 0, w = 0, twist = 0;
};

}  // namespace

void SetBeamInterpolation(BeamShapeFn shape, BeamDeflectionFn deflection) {
  szdis.beamShape = shape;
  szdis.beamDeflection = deflection;
}

void KVDBED(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> orient, float ra, float rb, int np, std::span<const float> yp,
            std::span<const float> zp, std::span<const float> /*t*/, std::string_view mode,
            std::span<const float, 2> xi, std::span<const float, 12> d, float resolution, int& status) {
  status = 0;
  const float q = std::sqrt(std::max(resolution, 1.0E-10F));
  const bool walled = ra <= 0.0F, cone = !walled && rb > 0.0F;
  const auto plates = static_cast<std::size_t>(
      std::clamp<std::ptrdiff_t>(np, 0, static_cast<std::ptrdiff_t>(std::min(yp.size(), zp.size()) / 2)));
  if (walled && plates == 0) {
    // A section without an outline (a type the outlines do not know): the
    // body is left out rather than ending the program.
    notika::MSGPUT("KVDBED: Section without plates. The deformed body is not drawn.");
    notika::MSGUSE(1);
    return;
  }
  if (szdis.beamShape == nullptr || szdis.beamDeflection == nullptr) {
    notika::MSGPUT("Programming error using Skizra routine KVDBED");
    notika::MSGPUT("No beam interpolation has been handed over");
    notika::MSGUSE(2);
    return;
  }
  float size = cone ? 0.5F * (ra + rb) : ra;
  if (walled) {
    size = 0.0F;
    for (std::size_t i = 0; i < plates; ++i) {
      const float my = std::max(yp[2 * i], yp[2 * i + 1]), mz = std::max(zp[2 * i], zp[2 * i + 1]);
      size = std::max(size, std::sqrt(my * my + mz * mz));
    }
  }
  const Vec3 p1{x[0], y[0], z[0]}, dv{x[1] - x[0], y[1] - y[0], z[1] - z[0]};
  const float len = std::sqrt(Dot(dv, dv));
  const Vec3 a = Unit(dv), w = Unit(Cross({orient[0], orient[1], orient[2]}, a)), v = Unit(Cross(a, w));
  // The twelve end values in the local frame.
  std::array<float, 12> local{};
  for (std::size_t e = 0; e < 2; ++e)
    for (std::size_t part = 0; part < 2; ++part) {
      const std::size_t at = 6 * e + 3 * part;
      const Vec3 g{d[at], d[at + 1], d[at + 2]};
      local[at] = Dot(g, a);
      local[at + 1] = Dot(g, w);
      local[at + 2] = Dot(g, v);
    }
  // The segments around: pairs of section points.
  std::vector<std::array<float, 4>> segments;
  int rings = 0;
  if (walled) {
    for (std::size_t i = 0; i < plates; ++i) segments.push_back({yp[2 * i], zp[2 * i], yp[2 * i + 1], zp[2 * i + 1]});
    rings = std::clamp(2 * Nearest(size > 0.0F ? q * len / size : 0.0F, 0, 1000000000), 8, 200);
  } else {
    std::array<float, 6> tw{};
    SZWIND("GETtemp", tw);
    const float wd = std::sqrt((tw[1] - tw[0]) * (tw[1] - tw[0]) + (tw[3] - tw[2]) * (tw[3] - tw[2]));
    rings = Nearest(q * 200.0F * 0.5F * len / wd, 8, 200);
    const int around = Nearest(cone ? q * 1000.0F * (ra + rb) / wd : q * 2000.0F * ra / wd, 12, 120);
    const float dphi = 2.0F * numlb::kPiSingle / static_cast<float>(around), f = cone ? 1.0F : ra;
    for (int k = 0; k < around; ++k) {
      const float p0 = static_cast<float>(k) * dphi, p = static_cast<float>(k + 1) * dphi;
      segments.push_back({f * std::sin(p0), f * std::cos(p0), f * std::sin(p), f * std::cos(p)});
    }
  }
  float mapped = size;
  SZWMAP(0, len, mapped);
  const float le = (xi[1] - xi[0]) != 0.0F ? len / ((xi[1] - xi[0]) / 2.0F) : len;
  const auto ring = [&](float s) {
    std::array<float, 2> nlin{};
    std::array<float, 4> dher{}, her{};
    std::array<float, 6> def{};
    szdis.beamShape(xi[0] + 2.0F * s / le, le, mode, nlin, dher, her);
    szdis.beamDeflection(local, nlin, dher, her, def);
    return Ring{s, def[0], def[1], def[2], def[3]};
  };
  const auto radius = [&](float s) { return cone ? ra - (ra - rb) * s / len : 1.0F; };
  Ring before = ring(0.0F);
  for (int j = 1; j <= rings; ++j) {
    float s = 0.0F;
    SZWMAP(1, static_cast<float>(j) / static_cast<float>(rings), s);
    const Ring now = ring(s);
    const float r0 = radius(before.s), r1 = radius(now.s);
    const float c0 = std::cos(before.twist), d0 = std::sin(before.twist), c1 = std::cos(now.twist),
                d1 = std::sin(now.twist);
    for (const auto& g : segments) {
      const float seg = std::hypot(g[2] - g[0], g[3] - g[1]) * (cone ? std::min(r0, r1) : 1.0F);
      if (seg == 0.0F) continue;
      const auto corner = [&](const Ring& rg, float r, float c, float sn, float py, float pz) {
        const float lx = rg.s + rg.u, ly = r * (py * c - pz * sn) + rg.v, lz = r * (pz * c + py * sn) + rg.w;
        return Vec3{p1[0] + lx * a[0] + ly * w[0] + lz * v[0], p1[1] + lx * a[1] + ly * w[1] + lz * v[1],
                    p1[2] + lx * a[2] + ly * w[2] + lz * v[2]};
      };
      const std::array<Vec3, 4> c = {corner(before, r0, c0, d0, g[0], g[1]), corner(before, r0, c0, d0, g[2], g[3]),
                                     corner(now, r1, c1, d1, g[2], g[3]), corner(now, r1, c1, d1, g[0], g[1])};
      std::array<float, 4> fx{}, fy{}, fz{};
      for (std::size_t i = 0; i < 4; ++i) {
        fx[i] = c[i][0];
        fy[i] = c[i][1];
        fz[i] = c[i][2];
      }
      int st = 0;
      SZDPOL(pick, 0, {}, fx, fy, fz, 4, 1, st);
      if (st == -1) {
        status = -1;
        return;
      }
    }
    before = now;
  }
}

}  // namespace skizra
