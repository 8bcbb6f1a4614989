// The section properties of an I or H section with unequal flanges, for
// the full section or a web with an ineffective zone.  A pure function of
// its arguments, in single precision.
#include <algorithm>
#include <span>

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

namespace {

// The height of the plastic neutral axis above the bottom face: where the
// area below is half the section's.  The web form holds while the axis lies
// in the web; a flange of more than half the area holds it instead.
float IhPlasticAxis(float hz, float ty, float bt, float tt, float bb, float tb, float a) {
  const float half = a / 2.0f, abot = bb * tb, atop = bt * tt;
  if (abot > half) return half / bb;
  if (atop > half) return hz - half / bt;
  return (half - abot) / ty + tb;
}

// The plastic modulus about y of the parts about the axis at height ZP.
float IhPlasticModulus(float hz, float ty, float bt, float tt, float bb, float tb, float zp) {
  const float hw = hz - tt - tb;
  // The first moment of a band from Z1 to Z2 of width B about the axis.
  const auto band = [zp](float b, float z1, float z2) {
    float m = 0.0f;
    if (zp > z1) {
      const float top = std::min(zp, z2);
      m += b * (top - z1) * (zp - (z1 + top) / 2.0f);
    }
    if (zp < z2) {
      const float bottom = std::max(zp, z1);
      m += b * (z2 - bottom) * ((bottom + z2) / 2.0f - zp);
    }
    return m;
  };
  if (zp >= tb && zp <= tb + hw) {
    const float dt = hz - zp;
    return bt * tt * (dt - tt / 2.0f) + bb * tb * (zp - tb / 2.0f) + ty * (zp - tb) * (zp - tb) / 2.0f +
           ty * (dt - tt) * (dt - tt) / 2.0f;
  }
  return band(bb, 0.0f, tb) + band(ty, tb, tb + hw) + band(bt, tb + hw, hz);
}

}  // namespace

void IHPROP(float hz, float ty, float bt, float tt, float bb, float tb, float /*rt*/, float /*rb*/,
            float hwt, float hwn, std::span<float> prop) {
  std::fill_n(prop.begin(), 22, 0.0f);
  const float hw = hz - tt - tb;
  const float zt = tb + hw + tt / 2.0f, zw = tb + hw / 2.0f, zb = tb / 2.0f;
  const bool reduced = hwn > 0.0f;
  float a = ty * hw + bt * tt + bb * tb;
  if (reduced) a = a - ty * hwn;
  float zc = 0.0f, z1 = 0.0f, z2 = 0.0f, h2 = 0.0f;
  if (!reduced) {
    zc = (bt * tt * zt + hw * ty * zw + bb * tb * zb) / a;
  } else {
    z1 = hz - tt - hwt / 2.0f;
    h2 = hw - hwt - hwn;
    z2 = tb + h2 / 2.0f;
    zc = (bt * tt * zt + ty * hwt * z1 + ty * h2 * z2 + bb * tb * zb) / a;
  }
  float ix = 0.0f, wx = 0.0f;
  if (tt == ty && ty == tb) {
    const float t = tt;
    ix = t * t * t * (hw + bt + bb - 1.2f * t) / 3.0f;
    wx = ix / t;
  } else {
    ix = 1.3f * (bt * tt * tt * tt + hw * ty * ty * ty + bb * tb * tb * tb) / 3.0f;
    wx = ix / std::max({tt, ty, tb});
  }
  float iy = bt * tt * tt * tt / 12.0f + bt * tt * (hz - tt / 2.0f - zc) * (hz - tt / 2.0f - zc) +
             bb * tb * tb * tb / 12.0f + bb * tb * (tb / 2.0f - zc) * (tb / 2.0f - zc);
  if (!reduced) {
    iy += ty * hw * hw * hw / 12.0f + ty * hw * (zw - zc) * (zw - zc);
  } else {
    iy += ty * hwt * hwt * hwt / 12.0f + ty * hwt * (z1 - zc) * (z1 - zc);
    iy += ty * h2 * h2 * h2 / 12.0f + ty * h2 * (zc - z2) * (zc - z2);
  }
  const float hwz = reduced ? hwt + h2 : hw;
  const float iz = (tb * bb * bb * bb + hwz * ty * ty * ty + tt * bt * bt * bt) / 12.0f;
  const float wtop = iy / (hz - zc), wbot = iy / zc;
  prop[0] = a;
  prop[1] = ix;
  prop[2] = iy;
  prop[3] = iz;
  prop[5] = wx;
  prop[6] = std::min(wtop, wbot);
  prop[7] = 2.0f * iz / std::max(bt, bb);
  prop[14] = bb / 2.0f;
  prop[15] = zc;
  prop[16] = hz - zc;
  prop[20] = wtop;
  prop[21] = wbot;
  if (reduced) return;
  const float sy = 0.5f * (bb * tb * (zc - tb / 2.0f) + ty * (zc - tb) * (zc - tb) / 2.0f +
                           bt * tt * (zt - zc) + ty * (tb + hw - zc) * (tb + hw - zc) / 2.0f);
  const float sz = (tt * bt * bt + tb * bb * bb + hw * ty * ty) / 8.0f;
  const float bt3 = bt * bt * bt, bb3 = bb * bb * bb;
  prop[8] = iz * (tt + tb) / sz;
  prop[9] = iy * ty / sy;
  prop[11] = ((hz - tt / 2.0f) * tt * bt3 + tb * tb * bb3 / 2.0f) / (tt * bt3 + tb * bb3) - zc;
  prop[12] = sy;
  prop[13] = sz;
  const float zp = IhPlasticAxis(hz, ty, bt, tt, bb, tb, a);
  prop[17] = IhPlasticModulus(hz, ty, bt, tt, bb, tb, zp);
  prop[18] = (tt * bt * bt + tb * bb * bb + hw * ty * ty) / 4.0f;
  prop[19] = 2.0f * std::min(bt * tt, bb * tb) * (hz / 2.0f - std::min(tt, tb) / 2.0f);
}

}  // namespace kolvanter::checks
