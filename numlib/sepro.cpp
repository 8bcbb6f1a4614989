// Beam section properties: the formulas of each section kind, evaluated in
// single precision in the order written.
#include "numlib/numconst.h"
#include "numlib/sepro.h"

#include <algorithm>
#include <cmath>

#include "startup/text/ftext.h"

namespace sepro {

namespace {

// Positions in the section property record.
enum Prop : int {
  // The values run from 0 to 15, so a formula that fills the whole record needs a span of at least
  // 16 elements. Shear centres are offsets from the centroid, while kCentY and kCentZ, where set,
  // give the centroid itself from the outer edges.
  kArea = 0, kIx, kIy, kIz, kIyz, kWxmin, kWymin, kWzmin, kShary, kSharz,
  kShceny, kShcenz, kSy, kSz, kCentY, kCentZ
};

inline float Sq(float x) { return x * x; }
inline float Cube(float x) { return x * x * x; }
inline float Max3(float a, float b, float c) { return std::max(std::max(a, b), c); }

}  // namespace

// Closed box: two flanges of full width by with two webs of height hw between them, so no corner
// is counted twice. Everything is built from zc, the centroid height above the bottom face, so it
// has to be computed before the inertias and moments.
void SPBOX(std::span<const float> g, std::span<float> p) {
  const float hz = g[0], ty = g[1], tb = g[2], tt = g[3], by = g[4], sfy = g[5], sfz = g[6];
  const float hw = hz - tb - tt;
  const float ab = tb * by;
  const float at = tt * by;
  const float aw = ty * hw;
  const float hm = hz - (tb + tt) / 2.0f;
  const float bm = by - ty;
  const float area = ab + at + 2.0f * aw;
  const float zc = (ab * tb / 2.0f + at * (hz - tt / 2.0f) + 2.0f * aw * (hz + tb - tt) / 2.0f) / area;
  // Torsion of a closed thin wall: four times the squared area inside the wall centre lines,
  // divided by the sum of wall length over thickness.
  const float ix = 4.0f * Sq(hm * bm) / (2.0f * hm / ty + bm / tb + bm / tt);
  const float iy = (2.0f * ty * Cube(hw) + (Cube(tb) + Cube(tt)) * by) / 12.0f +
                   Sq(zc - tb / 2.0f) * ab + Sq(hz - tt / 2.0f - zc) * at +
                   2.0f * aw * Sq((hz + tb - tt) / 2.0f - zc);
  const float iz = (Cube(by) * (tb + tt) + 2.0f * hw * Cube(ty)) / 12.0f + Sq(bm) * aw / 2.0f;
  // First moment of the part below the centroid. Two webs of thickness ty give 2 * ty * (zc -
  // tb)^2 / 2, hence no factor on the first term.
  const float sy = Sq(zc - tb) * ty + ab * (zc - tb / 2.0f);
  const float sz = Sq(by) * (tb + tt) / 8.0f + bm * aw / 2.0f;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = 0.0f;
  // With one thickness t on all walls this reduces to 2 * hm * bm * t.
  p[kWxmin] = ix * (hm + bm) / (hm * bm);
  p[kWymin] = std::min(iy / (hz - zc), iy / zc);
  p[kWzmin] = 2.0f * iz / by;
  // Shear areas follow I * width / S, with the width cut at the centroid: both flanges here, both
  // webs (2 * ty) for the z direction.
  p[kShary] = iz / sz * (tb + tt) * sfy;
  p[kSharz] = 2.0f * iy / sy * ty * sfz;
  p[kShceny] = 0.0f;
  // Starts at the mid-line of the top flange and goes down by a share of hm. With tb == tt the
  // share is hm / 2, halfway between the flanges.
  p[kShcenz] = (hz - tt / 2.0f - zc) - tb * hm / (tb + tt);
  p[kSy] = sy;
  p[kSz] = sz;
  p[kCentY] = by / 2.0f;
  p[kCentZ] = zc;
}

// Channel with two equal flanges; yc is measured from the outer face of the web. The section is
// worked out in one orientation and k only mirrors it at the end, which affects the y results
// alone. g[6] is not read.
void SPCHAN(std::span<const float> g, std::span<float> p) {
  const float hz = g[0], ty = g[1], by = g[2], tz = g[3], sfy = g[4], sfz = g[5], k = g[7];
  const float h1 = hz - tz;
  const float hw = hz - 2.0f * tz;
  const float area = 2.0f * by * tz + ty * hw;
  const float yc = (2.0f * tz * Sq(by) + hw * Sq(ty)) / (2.0f * area);
  // The comparison is exact and the two torsion rules do not meet at equality. With hz = 200, by =
  // 100 and both thicknesses 10, the equal rule gives ix = 118000; a hair of difference in tz
  // moves it to about 141867.
  const bool equal = tz == ty;
  float ix, wxmin;
  if (!equal) {
    ix = 1.12f * (2.0f * by * Cube(tz) + hw * Cube(ty)) / 3.0f;
    wxmin = ix / std::max(tz, ty);
  } else {
    ix = Cube(ty) * (2.0f * by - 2.6f * ty + hw) / 3.0f;
    wxmin = ix / ty;
  }
  const float iy = Cube(hw) * ty / 12.0f +
                   2.0f * (Cube(tz) * by / 12.0f + Sq((hw + tz) / 2.0f) * by * tz);
  const float iz = 2.0f * (Cube(by) * tz / 12.0f + Sq(by / 2.0f - yc) * by * tz) +
                   hw * Cube(ty) / 12.0f + ty * hw * Sq(yc - ty / 2.0f);
  const float sy = (hw + tz) * by * tz / 2.0f + Sq(hw) * ty / 8.0f;
  const float sz = Sq(by - yc) * tz;
  const float bp = by - ty / 2.0f;
  // Distance from the web mid-line to the shear centre. Both forms are the same thin-wall
  // expression: the first has the centre-line inertia h1^2 / 4 * (2 * bp * tz + ty * h1 / 3)
  // already cancelled, the second divides by the computed iy.
  const float e = !equal ? Sq(bp) * tz / (2.0f * bp * tz + ty * h1 / 3.0f)
                         : Sq(bp) * Sq(h1) * tz / (4.0f * iy);
  const float shceny = (yc - ty / 2.0f) + e;
  const bool upper = k >= 0.5f;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = 0.0f;
  p[kWxmin] = wxmin;
  p[kWymin] = 2.0f * iy / hz;
  p[kWzmin] = std::min(iz / yc, iz / (by - yc));
  p[kShary] = iz / sz * 2.0f * tz * sfy;
  p[kSharz] = iy / sy * ty * sfz;
  // Mirroring flips the sign of the shear centre offset, and kCentY must change with it from yc to
  // by - yc.
  p[kShceny] = upper ? shceny : -shceny;
  p[kShcenz] = 0.0f;
  p[kSy] = sy;
  p[kSz] = sz;
  p[kCentY] = upper ? by - yc : yc;
  p[kCentZ] = hz / 2.0f;
}

void SPIORH(std::span<const float> g, std::span<float> p) {
  const float hz = g[0], ty = g[1], bt = g[2], tt = g[3], bb = g[4], tb = g[5], sfy = g[6],
              sfz = g[7];
  const float hw = hz - tt - tb;
  const float at = bt * tt;
  const float ab = bb * tb;
  const float aw = ty * hw;
  const float area = at + ab + aw;
  const float zc = ((hz - tt / 2.0f) * at + (tb + hw / 2.0f) * aw + ab * tb / 2.0f) / area;
  float ix, wxmin;
  if (tt == ty && ty == tb) {
    const float t = tt;
    ix = Cube(t) * (bt - 1.2f * t + bb + hw) / 3.0f;
    wxmin = ix / t;
  } else {
    ix = 1.3f * (bt * Cube(tt) + Cube(ty) * hw + bb * Cube(tb)) / 3.0f;
    wxmin = ix / Max3(tt, ty, tb);
  }
  const float iy = bt * Cube(tt) / 12.0f + Sq(hz - tt / 2.0f - zc) * at + Cube(hw) * ty / 12.0f +
                   aw * Sq(tb + hw / 2.0f - zc) + Cube(tb) * bb / 12.0f + Sq(tb / 2.0f - zc) * ab;
  const float iz = (Cube(ty) * hw + tb * Cube(bb) + tt * Cube(bt)) / 12.0f;
  // Mean of the first moments below and above the centroid. The two are equal in exact arithmetic,
  // so halving their sum evens out the rounding.
  const float sy = ty * (Sq(zc - tb) + Sq(tb + hw - zc)) / 4.0f +
                   (ab * (zc - tb / 2.0f) + at * (hz - tt / 2.0f - zc)) / 2.0f;
  const float sz = (Sq(bt) * tt + Sq(bb) * tb + hw * Sq(ty)) / 8.0f;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = 0.0f;
  p[kWxmin] = wxmin;
  p[kWymin] = std::min(iy / zc, iy / (hz - zc));
  p[kWzmin] = 2.0f * iz / std::max(bt, bb);
  p[kShary] = (tb + tt) * iz / sz * sfy;
  p[kSharz] = ty * iy / sy * sfz;
  p[kShceny] = 0.0f;
  // Height of the shear centre as the mean of the flange mid-heights weighted by thickness times
  // width cubed, then taken relative to zc. The wider flange therefore draws it strongly.
  p[kShcenz] = (tt * (hz - tt / 2.0f) * Cube(bt) + Sq(tb) * Cube(bb) / 2.0f) /
                   (Cube(bb) * tb + Cube(bt) * tt) -
               zc;
  p[kSy] = sy;
  p[kSz] = sz;
  p[kCentY] = bb / 2.0f;
  p[kCentZ] = zc;
}

// Angle section: a flange of full width by and a web of height hv standing on it, with a fillet of
// radius r. The inertias and the numerators of yc and zc sum the two rectangles only; r acts
// directly on area, d and ix.
void SPLSEC(std::span<const float> g, std::span<float> p) {
  const float hz = g[0], ty = g[1], by = g[2], tz = g[3], sfy = g[4], sfz = g[5], k = g[6],
              r = g[7];
  const float hv = hz - tz;
  const float af = by * tz;
  const float aw = ty * hv;
  const float area = af + aw + 0.21460181f * Sq(r);
  const float yc = (tz * Sq(by) + hv * Sq(ty)) / (2.0f * area);
  const float zc = (hv * (hv / 2.0f + tz) * ty + af * tz / 2.0f) / area;
  // Thickness measure at the corner, used to the fourth power in ix and as the divisor of wxmin.
  // With r = 0 and ty = tz = 10 it is 2 * (20 - sqrt(200)), about 11.72.
  const float d =
      2.0f * ((tz + ty) - std::sqrt(2.0f * ty * tz + 4.0f * r * (2.0f * r + tz + ty))) + 6.0f * r;
  float ta, ba, tb, bb;
  // The thicker leg becomes leg a and takes the corner at its full length; the other leg is
  // shortened so the corner counts once. Equal thicknesses go to the second branch. This keeps tb
  // / ta at or below 1.
  if (tz > ty) {
    ta = tz;
    ba = by;
    tb = ty;
    bb = hv;
  } else {
    ta = ty;
    ba = hz;
    tb = tz;
    bb = by - ty;
  }
  const float qa = ta / ba;
  const float qb = tb / bb;
  const float ix = Cube(ta) * (ba - 0.63f * ta * (1.0f - Sq(Sq(qa)) / 12.0f)) / 3.0f +
                   Cube(tb) * (bb - 0.315f * tb * (1.0f - Sq(Sq(qb)) / 192.0f)) / 3.0f +
                   (0.076f * r / ta + 0.07f) * (tb / ta) * Sq(Sq(d));
  const float iy = (Cube(hv) * ty + Cube(tz) * by) / 12.0f + Sq(hv / 2.0f + tz - zc) * aw +
                   Sq(zc - tz / 2.0f) * af;
  const float iz = (hv * Cube(ty) + Cube(by) * tz) / 12.0f + aw * Sq(yc - ty / 2.0f) +
                   af * Sq(by / 2.0f - yc);
  // Integral of y * z about the centroid, one term for each leg. Mirroring the section reverses y,
  // so the sign changes when upper is set.
  const float pyz = (tz * (zc - tz / 2.0f) * (Sq(yc) - Sq(by - yc)) -
                     ty * (yc - ty / 2.0f) * (Sq(hz - zc) - Sq(zc - tz))) /
                    2.0f;
  // These take the part beyond the centroid as a single leg, which holds as long as zc is not
  // below tz and yc is not below ty.
  const float sy = Sq(hz - zc) * ty / 2.0f;
  const float sz = Sq(by - yc) * tz / 2.0f;
  const bool upper = k >= 0.5f;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = upper ? -pyz : pyz;
  p[kWxmin] = ix / d;
  p[kWymin] = iy / std::max(zc, hz - zc);
  p[kWzmin] = iz / std::max(yc, by - yc);
  p[kShary] = tz * iz / sz * sfy;
  p[kSharz] = ty * iy / sy * sfz;
  // The shear centre lies where the mid-lines of the two legs cross, since the shear flow of both
  // legs passes through that point.
  p[kShceny] = upper ? yc - ty / 2.0f : -(yc - ty / 2.0f);
  p[kShcenz] = tz / 2.0f - zc;
  p[kSy] = sy;
  p[kSz] = sz;
  p[kCentY] = upper ? by - yc : yc;
  p[kCentZ] = zc;
}

// Circular tube from outer diameter dy and wall t; g[0] is not read. ix is the polar inertia and
// iy half of it. With dy = 100 and t = 10, d is 80, ix about 5.796e6 and iy about 2.898e6. The
// wall must be above zero, because ix and sy vanish together and the shear areas divide one by the
// other.
void SPPIPE(std::span<const float> g, std::span<float> p) {
  const float dy = g[1], t = g[2], sfy = g[3], sfz = g[4];
  const float d = dy - 2.0f * t;
  const float ix = numlb::kPiSingle * (Sq(Sq(dy)) - Sq(Sq(d))) / 32.0f;
  const float iy = ix / 2.0f;
  const float sy = (Cube(dy) - Cube(d)) / 12.0f;
  p[kArea] = numlb::kPiSingle * t * (dy - t);
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iy;
  p[kIyz] = 0.0f;
  p[kWxmin] = ix / (dy / 2.0f);
  p[kWymin] = iy / (dy / 2.0f);
  p[kWzmin] = iy / (dy / 2.0f);
  // I * width / S with two walls cut: 2 * t * iy equals t * ix, so no factor 2 appears.
  p[kShary] = sfy * t * ix / sy;
  p[kSharz] = sfz * t * ix / sy;
  p[kShceny] = 0.0f;
  p[kShcenz] = 0.0f;
  p[kSy] = sy;
  p[kSz] = sy;
}

void SPUSYI(std::span<const float> g, std::span<float> p) {
  const float hz = g[0], ty = g[1], bt = g[2], b1 = g[3], tt = g[4], bb = g[5], b2 = g[6],
              tb = g[7], sfy = g[8], sfz = g[9];
  const float hw = hz - tt - tb;
  const float at = bt * tt;
  const float ab = bb * tb;
  const float aw = ty * hw;
  const float area = at + ab + aw;
  // Flange centres relative to the web. A flange with bt = 100 and b1 = 70 spans -30 to 70 and has
  // its centre at 20.
  const float ct = b1 - bt / 2.0f;
  const float cb = b2 - bb / 2.0f;
  const float yc = (ct * at + cb * ab) / area;
  const float zc = ((hz - tt / 2.0f) * at + ab * tb / 2.0f + (hw / 2.0f + tb) * aw) / area;
  float ix, wxmin;
  if (tt == ty && ty == tb) {
    const float t = tt;
    ix = (bt - 2.6f * t + bb + hw) * Cube(t) / 3.0f;
    wxmin = ix / t;
  } else {
    ix = 1.1f * (Cube(tt) * bt + Cube(ty) * hw + Cube(tb) * bb) / 3.0f;
    wxmin = ix / Max3(tt, ty, tb);
  }
  const float iy = (Cube(tt) * bt + Cube(hw) * ty + Cube(tb) * bb) / 12.0f +
                   Sq(hz - tt / 2.0f - zc) * at + Sq(zc - tb / 2.0f) * ab +
                   Sq(hw / 2.0f + tb - zc) * aw;
  const float iz = (Cube(bt) * tt + Cube(ty) * hw + Cube(bb) * tb) / 12.0f + Sq(yc - ct) * at +
                   Sq(yc - cb) * ab + Sq(yc) * aw;
  // Only the transfer terms to the centroid appear, because a rectangle has no product of inertia
  // about its own axes.
  const float iyz = -(yc * aw * (hw / 2.0f + tb - zc) - ab * (zc - tb / 2.0f) * (yc - cb) +
                      (yc - ct) * at * (hz - tt / 2.0f - zc));
  const float sy = at * (hz - tt / 2.0f - zc) + Sq(hz - tt - zc) * ty / 2.0f;
  // Negative while the centroid lies within the web thickness. With ty = 10 and yc = 3, a is -2: a
  // web strip 2 wide lies beyond the centroid and adds hw * 4 / 2 to sz.
  const float a = std::fabs(yc) - ty / 2.0f;
  const float f = Sq(b1 - yc) * tt + Sq(b2 - yc) * tb;
  float sz;
  if (a < 0.0f)
    sz = (f + hw * Sq(a)) / 2.0f;
  else if (yc >= 0.0f)
    sz = f / 2.0f;
  else
    sz = f / 2.0f + a * aw;
  const float hf = (hz - (tt + tb) / 2.0f) / 2.0f;
  // Determinant of the inertia tensor, needed because bending about y and z is coupled when iyz is
  // not zero. It divides both shear centre terms.
  const float nn = iy * iz - Sq(iyz);
  const float rt = bt - b1;
  const float rb = bb - b2;
  const float qt = b1 - yc;
  const float qb = b2 - yc;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = iyz;
  p[kWxmin] = wxmin;
  p[kWymin] = std::min(iy / (hz - zc), iy / zc);
  // The extreme fibre on each side may belong to either flange, so the farther reach is taken
  // before shifting by yc.
  p[kWzmin] = std::min(iz / (std::max(b1, b2) - yc), iz / (std::max(bt - b1, bb - b2) + yc));
  p[kShary] = iz / sz * (tt + tb) * sfy;
  p[kSharz] = iy / sy * ty * sfz;
  // Shear centre from the flange forces, moved to the centroid by the final -yc. For equal flanges
  // centred on the web, iyz, yc and the difference of squares vanish, giving zero.
  p[kShceny] = tb * hf / nn *
                   (((Cube(b2) + Cube(rb)) / 3.0f - qb * Sq(b2) - (bb - qb) * Sq(rb)) * iyz -
                    iz * (zc - tb / 2.0f) * (Sq(b2) - Sq(rb))) -
               yc;
  p[kShcenz] = -(zc - tb / 2.0f) -
               tt * hf / nn *
                   (((Cube(b1) + Cube(rt)) / 3.0f - qt * Sq(b1) - (bt - qt) * Sq(rt)) * iy +
                    (hz - tt / 2.0f - zc) * iyz * (Sq(b1) - Sq(rt)));
  p[kSy] = sy;
  p[kSz] = sz;
  // Moves the origin from the web mid-line to the negative end of the bottom flange.
  p[kCentY] = yc + (bb - b2);
  p[kCentZ] = zc;
}

// Solid trapezium, split into a rectangle of width bb and two side triangles of base d. With bt <
// bb, d is negative and the same formulas subtract the triangles. With bt == bb it is a plain
// rectangle, with zc = h / 2 and bm = bt.
void SPBARM(std::span<const float> g, std::span<float> p) {
  const float h = g[0], bb = g[1], bt = g[2], sfy = g[3], sfz = g[4];
  const float d = (bt - bb) / 2.0f;
  const float area = h * (bb + bt) / 2.0f;
  const float zc = (4.0f * d / 3.0f + bb) * h / (bb + bt);
  // Half the width at centroid height; sy and the z shear area both rely on it.
  const float e = bt / 2.0f - (h - zc) * d / h;
  const float bm = 2.0f * e * Sq(h) / (Sq(h) + Sq(d));
  const float iy = (Sq(h / 2.0f - zc) * bb + Sq(2.0f * h / 3.0f - zc) * d) * h +
                   bb * Cube(h) / 12.0f + 2.0f * d * Cube(h) / 36.0f;
  const float iz = Cube(bb) * h / 12.0f + Cube(d) * h / 18.0f + h * d * Sq(d / 3.0f + bb / 2.0f);
  // Torsion of the equivalent rectangle h by bm.
  float ix, wxmin;
  // A square takes fixed coefficients. Otherwise lo is the longer side and sh the shorter, so r is
  // above 1. With h = 100 and bm = 50, r is 2, c about 0.2289 and ix about 2.861e6.
  if (h == bm) {
    ix = 0.141f * Sq(Sq(h));
    wxmin = 0.208f * Cube(h);
  } else {
    const float lo = std::max(h, bm);
    const float sh = std::min(h, bm);
    const float r = lo / sh;
    const float c = (0.052f / (Sq(Sq(r)) * r) + 1.0f - 0.63f / r) / 3.0f;
    ix = c * lo * Cube(sh);
    wxmin = c / (1.0f - 0.63f / (Cube(r) + 1.0f)) * lo * Sq(sh);
  }
  const float sy = bb * Sq(zc) / 2.0f + (e - bb / 2.0f) * Sq(zc) / 3.0f;
  const float sz = (Sq(bb) / 8.0f + d * (bb / 4.0f + d / 6.0f)) * h;
  p[kArea] = area;
  p[kIx] = ix;
  p[kIy] = iy;
  p[kIz] = iz;
  p[kIyz] = 0.0f;
  p[kWxmin] = wxmin;
  p[kWymin] = iy / std::max(zc, h - zc);
  p[kWzmin] = 2.0f * iz / std::max(bb, bt);
  p[kShary] = h * iz * sfy / sz;
  p[kSharz] = 2.0f * iy * e * sfz / sy;
  p[kShceny] = 0.0f;
  p[kShcenz] = h / 2.0f + 0.354f * h * (bt - bb) / (bb + bt) - zc;
  p[kSy] = sy;
  p[kSz] = sz;
  p[kCentY] = bb / 2.0f;
  p[kCentZ] = zc;
}

void VERSION_21(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date) {
  // The texts are listed in the order of the output spans, so a change to one list has to be
  // matched in the other.
  strlib::FillVersion({"SEPRO", "QUELM PUT/GET application routines", "7.5-03", " ", " ", "30-MAY-2011"},
                      name, descr, version, note1, note2, date);
}

}  // namespace sepro
