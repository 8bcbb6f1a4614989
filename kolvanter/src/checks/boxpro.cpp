// The section properties of a rectangular box with two equal webs, for
// the full section, a narrowed flange or a web with an ineffective zone.
// A pure function of its arguments, in single precision.
#include <algorithm>
#include <span>

#include "kolvanter/src/checks/checks.h"

namespace kolvanter::checks {

// Heights are measured from the outer bottom face. BT or BB below BY selects narrowed flanges, and
// a positive HWN selects webs with an ineffective zone.
void BOXPRO(float hz, float ty, float tt, float tb, float by, float bt, float bb, float hwt,
            float hwn, std::span<float> prop) {
  // PROP must hold at least 22 values; slots not assigned below stay zero.
  std::fill_n(prop.begin(), 22, 0.0f);
  const float zb = tb / 2.0f, zw = (hz + tb - tt) / 2.0f, zt = hz - tt / 2.0f;
  const float hw = hz - tt - tb;
  float ab = by * tb, at = by * tt;
  if (bt < by || bb < by) {
    ab = bb * tb;
    at = bt * tt;
  }
  const float t2 = 2.0f * ty, aw = ty * hw;
  float a = ab + at + 2.0f * aw;
  float zc = (ab * zb + at * zt + 2.0f * aw * zw) / a;
  const bool reduced = hwn > 0.0f;
  float z1 = 0.0f, z2 = 0.0f, h2 = 0.0f;
  // Both webs lose a strip HWN below the effective upper part HWT, and h2 remains above the bottom
  // flange. With hw = 70, hwt = 20 and hwn = 15, h2 is 35.
  if (reduced) {
    a = a - t2 * hwn;
    z1 = hz - tt - hwt / 2.0f;
    h2 = hw - hwt - hwn;
    z2 = tb + h2 / 2.0f;
    zc = (ab * zb + at * zt + t2 * hwt * z1 + t2 * h2 * z2) / a;
  }
  const float hm = hz - (tt + tb) / 2.0f, bm = by - ty;
  // Bredt's formula for a closed thin-walled cell on the wall midlines, using the full walls even
  // when the section is reduced.
  const float ix = 4.0f * (hm * bm) * (hm * bm) / (bm / tb + bm / tt + 2.0f * hm / ty);
  // With one wall thickness t this equals 2 hm bm t.
  const float wx = ix * (bm + hm) / (hm * bm);
  float iy = (bb * tb * tb * tb + bt * tt * tt * tt) / 12.0f + ab * (zc - zb) * (zc - zb) +
             at * (zt - zc) * (zt - zc);
  if (reduced) {
    iy += t2 * hwt * hwt * hwt / 12.0f + t2 * hwt * (z1 - zc) * (z1 - zc);
    iy += t2 * h2 * h2 * h2 / 12.0f + t2 * h2 * (zc - z2) * (zc - z2);
  } else {
    iy += t2 * hw * hw * hw / 12.0f + 2.0f * aw * (zw - zc) * (zw - zc);
  }
  const float wtop = iy / (hz - zc), wbot = iy / zc;
  prop[0] = a;
  prop[1] = ix;
  prop[2] = iy;
  prop[5] = wx;
  prop[6] = std::min(wtop, wbot);
  prop[14] = by / 2.0f;
  prop[15] = zc;
  prop[16] = hz - zc;
  prop[20] = wtop;
  prop[21] = wbot;
  // With an ineffective web zone the later slots, among them iz and the plastic moduli, stay zero.
  if (reduced) return;
  const float iz = ((tb + tt) * by * by * by + 2.0f * hw * ty * ty * ty) / 12.0f + aw * bm * bm / 2.0f;
  const float sy = ab * (zc - zb) + ty * (zc - tb) * (zc - tb);
  const float sz = (tb + tt) * by * by / 8.0f + aw * bm / 2.0f;
  // The plastic axis halves the area. With by = 60, hz = 100, tb = 10, tt = 20 and ty = 5, a is
  // 2500 and zp is 650 / 10 + 10 = 75.
  const float zp = (a / 2.0f - by * tb) / t2 + tb, dt = hz - zp;
  prop[3] = iz;
  prop[7] = 2.0f * iz / by;
  prop[8] = iz * (tb + tt) / sz;
  prop[9] = iy * t2 / sy;
  prop[11] = (zt - zc) - tb * hm / (tb + tt);
  prop[12] = sy;
  prop[13] = sz;
  prop[17] = at * (dt - tt / 2.0f) + ab * (zp - tb / 2.0f) + t2 * (zp - tb) * (zp - tb) / 2.0f +
             t2 * (dt - tt) * (dt - tt) / 2.0f;
  prop[18] = (tt + tb) * by * by / 4.0f + 2.0f * aw * (by - ty) / 2.0f;
  prop[19] = std::min(by * tb, by * tt) * (hz - std::min(tb, tt));
}

}  // namespace kolvanter::checks
