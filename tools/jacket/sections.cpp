// The constants of the cross sections a description can give, worked out
// from their dimensions as thin plates (tube, box) or as rectangles put
// together (I/H, channel, bar).  Local z runs along a section's height,
// so that I and W are those of bending about y, the strong axis of an
// I-beam.  Torsion constants: a tube's polar moment; a box's closed wall
// by Bredt, 4 Am^2 / sum(s / t); open sections sum(b t^3 / 3); a solid
// bar Saint-Venant's rectangle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/jacket/internal.h"

namespace jacket::detail {

namespace {

// A rectangle of width B (along y) and height H (along z) whose middle
// stands at height ZC: its area and its second moment about z = 0.
struct Part {
  double b, h, zc;
};

PipeConstants Tube(double dy, double t) {
  const double ro = dy / 2, ri = ro - t;
  const double pi = std::numbers::pi;
  PipeConstants c{};
  c.area = pi * (ro * ro - ri * ri);
  c.i = pi / 4 * (ro * ro * ro * ro - ri * ri * ri * ri);
  c.ix = 2 * c.i;
  c.wx = c.ix / ro;
  c.w = c.i / ro;
  c.shear = c.area / 2;
  c.s = 2.0 / 3.0 * (ro * ro * ro - ri * ri * ri);
  c.iz = c.i, c.wz = c.w, c.shearZ = c.shear, c.sz = c.s;
  return c;
}

// The area, the second moments about the centroid's y and z, and the
// first moment of the part of the section above the centroid (about y),
// of PARTS set side by side about y = 0, each symmetric about it.
void Moments(std::initializer_list<Part> parts, PipeConstants& c, double& zc, double& height) {
  double a = 0, az = 0, top = -1e300, bottom = 1e300;
  for (const Part& p : parts) {
    a += p.b * p.h;
    az += p.b * p.h * p.zc;
    top = std::max(top, p.zc + p.h / 2);
    bottom = std::min(bottom, p.zc - p.h / 2);
  }
  zc = az / a;
  height = top - bottom;
  double iy = 0, iz = 0, s = 0;
  for (const Part& p : parts) {
    const double d = p.zc - zc;
    iy += p.b * p.h * p.h * p.h / 12 + p.b * p.h * d * d;
    iz += p.h * p.b * p.b * p.b / 12;
    // The part above the centroid.
    const double lo = std::max(p.zc - p.h / 2, zc), hi = p.zc + p.h / 2;
    if (hi > lo) s += p.b * (hi - lo) * ((hi + lo) / 2 - zc);
  }
  c.area = a;
  c.i = iy;
  c.iz = iz;
  c.w = iy / std::max(top - zc, zc - bottom);
  c.s = s;
}

}  // namespace

PipeConstants Constants(const Pipe& p) {
  const std::array<double, 6>& g = p.g;
  PipeConstants c{};
  double zc = 0, height = 0;
  switch (p.kind) {
    case SectionKind::kTube:
      return Tube(p.dy, p.t);
    case SectionKind::kCone:
      // The stiffness and the weight of the tube halfway along.
      return Tube((p.dy + g[0]) / 2, p.t);
    case SectionKind::kIBeam: {
      const double h = g[0], tw = g[1], bt = g[2], tt = g[3], bb = g[4], tb = g[5];
      const double web = h - tt - tb;
      Moments({{bb, tb, tb / 2}, {tw, web, tb + web / 2}, {bt, tt, h - tt / 2}}, c, zc, height);
      c.ix = (bt * tt * tt * tt + bb * tb * tb * tb + web * tw * tw * tw) / 3;
      c.wx = c.ix / std::max({tt, tb, tw});
      c.wz = c.iz / (std::max(bt, bb) / 2);
      c.shear = 5.0 / 6.0 * (bt * tt + bb * tb);
      c.shearZ = web * tw;
      c.sz = (tt * bt * bt + tb * bb * bb + web * tw * tw) / 8;
      return c;
    }
    case SectionKind::kBox: {
      const double h = g[0], tw = g[1], tb = g[2], tt = g[3], b = g[4];
      const double web = h - tt - tb;
      Moments({{b, tb, tb / 2}, {2 * tw, web, tb + web / 2}, {b, tt, h - tt / 2}}, c, zc, height);
      // About z the webs stand at the sides, not on the axis.
      const double arm = (b - tw) / 2;
      c.iz = (tt + tb) * b * b * b / 12 + 2 * (web * tw * tw * tw / 12 + web * tw * arm * arm);
      const double bm = b - tw, hm = h - (tt + tb) / 2;
      c.ix = 4 * bm * bm * hm * hm / (bm / tt + bm / tb + 2 * hm / tw);
      c.wx = 2 * bm * hm * std::min({tw, tt, tb});
      c.wz = c.iz / (b / 2);
      c.shear = b * (tt + tb);
      c.shearZ = 2 * web * tw;
      c.sz = (tt + tb) * b * b / 8 + web * tw * (b - tw);
      return c;
    }
    case SectionKind::kChannel: {
      const double h = g[0], tw = g[1], b = g[2], tf = g[3];
      const double web = h - 2 * tf;
      Moments({{b, tf, tf / 2}, {tw, web, h / 2}, {b, tf, h - tf / 2}}, c, zc, height);
      // About z the flanges reach out to one side of the web: the
      // centroid stands off the web's back by YC.
      const double a = c.area;
      const double yc = (2 * b * tf * b / 2 + web * tw * tw / 2) / a;
      c.iz = 2 * (tf * b * b * b / 12 + b * tf * (b / 2 - yc) * (b / 2 - yc)) + web * tw * tw * tw / 12 +
             web * tw * (tw / 2 - yc) * (tw / 2 - yc);
      c.wz = c.iz / std::max(yc, b - yc);
      c.ix = (2 * b * tf * tf * tf + web * tw * tw * tw) / 3;
      c.wx = c.ix / std::max(tf, tw);
      c.shear = 5.0 / 6.0 * 2 * b * tf;
      c.shearZ = web * tw;
      c.sz = tf * (b - yc) * (b - yc) + web * tw * yc / 2;
      return c;
    }
    case SectionKind::kBar: {
      const double h = g[0], b = g[1];
      const double lo = std::min(h, b), hi = std::max(h, b), r = lo / hi;
      c.area = b * h;
      c.i = b * h * h * h / 12;
      c.iz = h * b * b * b / 12;
      c.w = b * h * h / 6;
      c.wz = h * b * b / 6;
      c.ix = hi * lo * lo * lo * (1.0 / 3.0 - 0.21 * r * (1 - r * r * r * r / 12));
      c.wx = c.ix / lo;
      c.shear = c.shearZ = 5.0 / 6.0 * c.area;
      c.s = b * h * h / 8;
      c.sz = h * b * b / 8;
      return c;
    }
    case SectionKind::kGeneral:
      c.area = g[0];
      c.ix = g[1];
      c.i = g[2];
      c.iz = g[3];
      // The moduli of a solid of the width the waves see.
      c.w = c.i / (p.dy / 2);
      c.wz = c.iz / (p.dy / 2);
      c.wx = c.ix / (p.dy / 2);
      c.shear = c.shearZ = c.area / 2;
      return c;
  }
  return c;
}

}  // namespace jacket::detail
