// What the load-and-resistance-factor checks of plated sections share: the
// reference modulus, the flange class, the lateral-torsional and plate-
// girder rules their capacities have in common, the point loops of the
// yield checks, the beam-column interaction of the stability checks and
// the classification table of the buckling-length dump.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/lrfdcaps.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

namespace fio = platform::fio;

bool LrfdDumpOn() { return strlib::IsTrue(session::kvunit.dump1); }

void LrfdDumpLine(std::string_view text) { fio::WriteLine(session::kvunit.scratch2, text); }

}  // namespace

// The value 30458 goes into the settings lookup as the default and is returned if the lookup
// leaves it alone.
float LrfdEref() {
  float eref = 30458.0f;
  setlb::DAGERC("REF EMOD KSI", eref);
  return eref;
}

// "MANUAL" returns the factor stored in the member data. Otherwise CBFACT derives it from
// component 4 of the section forces at the first, last and MID positions in phase K.
float LrfdMomentGradient(const rowstore::MemberRunContext& c, int mid, int k) {
  if (strlib::EqualFixed(c.mtxt[8].view(), "MANUAL")) return c.Mdat(3);
  std::array<float, 6> f1{}, fn{}, fm{};
  stress::PHSFRC(1, k, f1);
  stress::PHSFRC(c.npos, k, fn);
  stress::PHSFRC(mid, k, fm);
  float cb = 1.0f;
  CBFACT(f1[4], fn[4], fm[4], cb);
  return cb;
}

float LrfdAxialForce(int mid, int k) {
  std::array<float, 6> fm{};
  stress::PHSFRC(mid, k, fm);
  return fm[0];
}

// Finds the flange point in compression with the largest ratio of slenderness to LP, and returns
// that flange's size with its class. BFC and TFC keep the caller's values when no point is in
// compression, so ITENS must be looked at before they are used.
void LrfdFlangeScan(int jpos, int jphase, std::span<const std::string_view> points, float ratio, float b1,
                    float t1, float b2, float t2, float lp, float lr, float& bfc, float& tfc,
                    std::span<float> fslend, ClassText& fclass, bool& itens) {
  float g = 0.0f;
  std::fill_n(fslend.begin(), 3, 0.0f);
  itens = true;
  fclass.assign("COMPACT");
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (std::size_t n = 0; n < points.size(); ++n) {
    stress::CODSTR("YIELD", jpos, points[n], jphase, s, ipnt);
    if (!(s[6] < 0.0f)) continue;
    itens = false;
    // The order of POINTS carries meaning: the first two belong to flange 1 and the rest to flange
    // 2.
    const float b = n < 2 ? b1 : b2, t = n < 2 ? t1 : t2;
    const float lam = ratio * b / t;
    // Strictly greater, so of two equal points the first one stays.
    if (!(lam / lp > g)) continue;
    g = lam / lp;
    fslend[0] = lam;
    fslend[1] = lp;
    fslend[2] = lr;
    bfc = b;
    tfc = t;
    if (lam >= lr)
      fclass.assign("SLENDER");
    else if (lp < lam)
      fclass.assign("NON COMPACT");
  }
}

// Prepares what LrfdCompactMoment needs: the limit length xlr, the moment xmr there and the pass
// or fail class. LSLEND gets the actual, plastic and elastic limits as slendernesses.
void LrfdLtbConstants(int jpos, float a, float iz, float sy, float j, float cw, float xlb,
                      std::string_view fab, float& x1, float& x2, float& rz, std::span<float> lslend,
                      ClassText& ltbcls, float& xlr, float& xmr) {
  const float e = LrSmat(1, jpos), fy = LrSmat(6, jpos);
  // Shear modulus for a Poisson ratio of 0.3, as 2 * (1 + 0.3) = 2.6.
  const float g = e / 2.6f;
  x1 = (numlb::kPiSingle / sy) * std::sqrt(e * g * j * a / 2.0f);
  const float q = sy / (g * j);
  x2 = 4.0f * (cw / iz) * q * q;
  rz = std::sqrt(iz / a);
  // The residual stress is given for the reference modulus and scaled by E, which puts it in the
  // units of the model. With E = 210000 and a reference of 30458, the rolled value 10 becomes
  // about 69.
  const float fr = (strlib::EqualFixed(fab, "ROLLED") ? 10.0f : 16.5f) * e / LrfdEref();
  // FL divides in the next formula, so the yield stress has to exceed the residual stress.
  const float fl = fy - fr;
  xlr = (rz * x1 / fl) * std::sqrt(1.0f + std::sqrt(1.0f + x2 * fl * fl));
  xmr = fl * sy;
  ltbcls.assign(xlb > xlr ? "FAIL" : "PASS");
  lslend[0] = xlb / rz;
  lslend[1] = 1.76f * std::sqrt(e / fy);
  lslend[2] = xlr / rz;
}

// Lateral-torsional moment strength, never above MP. PASS must come from the same xlr, so that xlb
// lies between lp and xlr on the sloping part. With mp 1000, xmr 600, lp 2, xlr 10 and xlb 6, the
// line gives 800; a cb of 1.5 would make 1200 and is cut to 1000.
float LrfdCompactMoment(bool pass, float mp, float lp, float xlb, float xlr, float xmr, float cb, float e,
                        float iz, float j, float cw) {
  if (pass) return xlb > lp ? std::min(cb * (mp - (mp - xmr) * (xlb - lp) / (xlr - lp)), mp) : mp;
  const float pe = numlb::kPiSingle * e / xlb;
  // Elastic moment from a torsion term with G = e / 2.6 and a warping term with cw; both fall as
  // xlb grows.
  const float mcr = cb * (numlb::kPiSingle / xlb) * std::sqrt(e * iz * (e / 2.6f) * j + pe * pe * iz * cw);
  return std::min(mcr, mp);
}

// The lower of the web and flange local buckling moments. A compact part contributes MP and so
// does not govern.
float LrfdLocalMoment(bool wcompact, std::string_view fclass, float mp, float xmr, float sy,
                      std::span<const float> wslend, std::span<const float> fslend, bool rolled, float kc,
                      float e, float fy) {
  // The web is given fy * sy as its reduced moment, while the flange below uses XMR, which callers
  // can set lower for residual stress.
  const float m2 = wcompact ? mp : LrfdInelastic(mp, fy * sy, wslend);
  float m3 = mp;
  if (strlib::EqualFixed(fclass, "NON COMPACT")) {
    m3 = LrfdInelastic(mp, xmr, fslend);
  } else if (strlib::EqualFixed(fclass, "SLENDER")) {
    const float lf = fslend[0];
    // Elastic flange buckling falls with the square of the slenderness. KC enters only for
    // sections that are not rolled.
    const float fc = rolled ? 0.69f * e / (lf * lf) : 0.9f * e * kc / (lf * lf);
    m3 = std::min(sy * fc, mp);
  }
  return std::min(m2, m3);
}

// One plate-girder strength with three ranges: yield, a sloping part and elastic buckling. CLOSED
// decides to which range a slenderness exactly on a limit belongs. With lp 50, lr 100 and lam 75
// the middle range gives 0.75 * cb * fy.
float LrfdGirderPart(float lam, float lp, float lr, float cpg, float cb, float fy, bool closed) {
  const bool low = closed ? lam <= lp : lam < lp;
  const bool high = closed ? lam > lr : lam >= lr;
  if (low) return fy;
  if (high) return cpg / (lam * lam);
  return cb * fy * (1.0f - 0.5f * (lam - lp) / (lr - lp));
}

float LrfdGirderReduction(float ar, float htw, float e, float fc) {
  // A web below the slenderness 5.70 * sqrt(e / fc) would give a factor above 1, so it is capped.
  // With ar 1, htw 200 and a limit of 150 the result is 1 - 50 / 1500 = 0.967.
  return std::min(1.0f - ar / (1200.0f + 300.0f * ar) * (htw - 5.70f * std::sqrt(e / fc)), 1.0f);
}

// Returns false and leaves Q untouched when the flange is stocky enough to need no reduction, so
// the caller supplies the unreduced value.
bool LrfdSlenderFlangeQ(float lf, bool rolled, float kc, float e, float fy, float& q) {
  const float sq = std::sqrt(e / fy);
  const float l1 = rolled ? 0.56f * sq : 0.64f * std::sqrt(e * kc / fy);
  const float l2 = rolled ? 1.03f * sq : 1.17f * std::sqrt(e * kc / fy);
  if (lf < l1) return false;
  // The pieces nearly join. For a rolled flange the sloping form gives 1.415 - 0.74 * 0.56 = 1.00
  // at the first limit and 0.653 at the second, where the elastic form gives 0.650.
  if (lf <= l2)
    q = rolled ? 1.415f - 0.74f * lf * std::sqrt(fy / e) : 1.415f - 0.65f * lf * std::sqrt(fy / (kc * e));
  else
    q = rolled ? 0.69f * e / (fy * lf * lf) : 0.90f * e * kc / (fy * lf * lf);
  return true;
}

// Raises the shear part of ROW if a point is worse than what it already holds. Successive calls
// therefore build up one maximum, and the caller must set row.us beforehand.
void LrfdWebShear(int p, int k, std::span<const std::string_view> points, float phiv, float fv, float fvmax,
                  float floor, PlateYieldRow& row) {
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (std::string_view point : points) {
    stress::CODSTR("YIELD", p, point, k, s, ipnt);
    // Only s[2] is measured against the strength FV; s[3] goes against FVMAX. A nonzero FLOOR adds
    // a second test on the plain sum of both, and zero turns it off.
    float u = std::fabs(s[2]) / (phiv * fv) + std::fabs(s[3]) / (phiv * fvmax);
    if (floor != 0.0f) u = std::max(u, (std::fabs(s[2]) + std::fabs(s[3])) / floor);
    if (!(u > row.us)) continue;
    row.us = u;
    // The stored stress adds the magnitudes but keeps the sign of s[2]: -30 with 10 is reported as
    // -40.
    row.fv = s[2] < 0.0f ? s[2] - std::fabs(s[3]) : s[2] + std::fabs(s[3]);
    row.nameShear = PlatePointName(point);
  }
}

// Raises shear and normal usage in ROW separately, so the two may come from different points or
// phases. Like LrfdWebShear, it relies on the caller to start both values.
void LrfdFlangePoints(const rowstore::MemberRunContext& c, int p, int k, std::span<const std::string_view> points,
                      const LrfdCompressed& n, float fv, float fvmax, bool h2, PlateYieldRow& row) {
  const float phit = c.resfac[5], phic = c.resfac[6], phib = c.resfac[7], phiv = c.resfac[8];
  const float fy = LrSmat(6, p), floor = phiv * 0.6f * fy;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (std::string_view point : points) {
    stress::CODSTR("YIELD", p, point, k, s, ipnt);
    const float tv = std::fabs(s[1]) + std::fabs(s[2]);
    float us = tv / (phiv * fv) + std::fabs(s[3]) / (phiv * fvmax);
    // H2 adds a yield test on the plain sum, so that a high buckling strength cannot hide
    // yielding.
    if (h2) us = std::max(us, (tv + std::fabs(s[3])) / floor);
    if (us > row.us) {
      row.us = us;
      row.fv = s[1] < 0.0f ? s[1] - std::fabs(s[2]) - std::fabs(s[3]) : s[1] + std::fabs(s[2]) + std::fabs(s[3]);
      row.nameShear = PlatePointName(point);
    }
    // The ratios keep their signs: opposite stresses offset each other.
    const float ra = s[0] / ((s[0] < 0.0f ? phic : phit) * n.fcr);
    float un = std::fabs(LrfdInteraction(ra, s[4] / (phib * n.fby), s[5] / (phib * n.fbz)));
    if (h2) un = std::max(un, std::fabs(s[0] + s[4] + s[5]) / (phit * fy));
    if (!(un > row.un)) continue;
    // Stresses and strengths are stored together with the usage, so the printed row belongs to one
    // point.
    row.un = un;
    row.fa = s[0];
    row.fby = s[4];
    row.fbz = s[5];
    row.allowA = n.fcr;
    row.allowBy = n.fby;
    row.allowBz = n.fbz;
    row.nameNorm = PlatePointName(point);
  }
}

// Beam-column check of one position and phase over its corner points. BEST, EULER and WRITTEN are
// kept by the caller and carry over between calls; false means that Euler failure stopped the
// check.
bool LrfdCornerInteraction(rowstore::MemberRunContext& c, int p, int k,
                           std::initializer_list<std::string_view> points, const LrfdCompressed& n,
                           bool h2, bool& euler, float& best, bool& written) {
  const float phic = c.resfac[6], phib = c.resfac[7];
  const float e = LrSmat(1, p);
  // Euler stresses about both axes from the slendernesses in member data 12 and 13, which must be
  // set for this position and phase and must not be zero.
  const float fey = numlb::kPiSingle * numlb::kPiSingle * e / (c.Mdat(12) * c.Mdat(12));
  const float fez = numlb::kPiSingle * numlb::kPiSingle * e / (c.Mdat(13) * c.Mdat(13));
  const bool manualCm = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (std::string_view point : points) {
    stress::CODSTR("STABILITY", p, point, k, s, ipnt);
    const float fa = s[0], fby = s[4], fbz = s[5], afa = std::fabs(fa);
    // Leaves before the amplifiers are formed: at the Euler stress 1 - afa / fey reaches zero. The
    // value -99 marks the member as failed in place of a usage.
    if (afa >= std::min(fey, fez)) {
      TubeNote(c, p, rowstore::kEulerFailure, -99.0f);
      c.ufmax = -99.0f;
      euler = true;
      return false;
    }
    // The stored factors stand only for "MANUAL"; otherwise CMFACL replaces both from the end
    // moments of the phase.
    float cmy = c.Mdat(8), cmz = c.Mdat(9);
    if (!manualCm) {
      std::array<float, 6> f1{}, fn{};
      stress::PHSFRC(1, k, f1);
      stress::PHSFRC(c.npos, k, fn);
      CMFACL(c.Mtxt(7).view(), f1[4], fn[4], fa, fey, phic, cmy);
      CMFACL(c.Mtxt(7).view(), f1[5], fn[5], fa, fez, phic, cmz);
    }
    const float ra = afa / (phic * n.fcr);
    // The amplifier never lowers a moment. With cm 0.85, a stress of 0.1 fey gives 0.94, raised to
    // 1; 0.5 fey gives 1.7.
    const float b1y = std::max(cmy / (1.0f - afa / fey), 1.0f);
    const float rby = b1y * std::fabs(fby) / (phib * n.fby);
    const float b1z = std::max(cmz / (1.0f - afa / fez), 1.0f);
    const float rbz = b1z * std::fabs(fbz) / (phib * n.fbz);
    float u = LrfdInteraction(ra, rby, rbz);
    if (h2) u = std::max(u, std::fabs(fa + fby + fbz) / (phic * n.fcr));
    // After an Euler failure at any earlier position the mark in ufmax must survive, so later
    // usages no longer replace it.
    if (rowstore::UsageGoverns(u, c.ufmax) && !euler) {
      c.ufmax = u;
      c.iworst = p;
    }
    if (!(u > best)) continue;
    best = u;
    // The order of these values must match the cells in LrfdStabilityFields, entry by entry.
    const float slots[20] = {u,   ra,        fa,        fby,       fbz,       fey,       c.Mdat(4),
                             c.Mdat(6),     rby,       n.fcr,     n.fby,     n.fbz,     fez,
                             c.Mdat(5),     c.Mdat(7), rbz,       cmy,       cmz,       n.cb,
                             c.Mdat(1)};
    PutTubeRow(c, p, k, slots, u);
    c.Pmsg(p).assign(u > 1.0f ? "**Fail**" : "");
    written = true;
  }
  return true;
}

void LrfdStabilityFields(rowstore::MemberRunContext& c) {
  // Cell n receives slot n of LrfdCornerInteraction: the ninth value, rby, goes to {2, 2}. Adding
  // or moving a slot means changing both lists.
  static constexpr std::int32_t kCells[20][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                 {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
                                                 {2, 8}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {3, 8}};
  PutTubeFields(c, kCells);
}

void LrfdClassHeading(rowstore::MemberRunContext& c, std::string_view what, std::string_view lead) {
  if (!LrfdDumpOn()) return;
  LrfdDumpLine(lead);
  LrfdDumpLine(" Member: " + std::string(c.Mtxt(12).view().substr(0, 8)) + " (type " + std::string(what) +
               ") Loadcase" + std::string(c.Mtxt(13).view().substr(0, 8)));
  LrfdDumpLine(std::string(77, '-'));
  LrfdDumpLine("Pos FLclass      FLwtr  FLlam_p FLlam_r  Webclass    Webwtr Weblam_p Weblam_r");
}

void LrfdClassPhase(const rowstore::MemberRunContext& c, int phase) {
  // A phase line is of use only when there are several phases, so a single one prints none.
  if (!LrfdDumpOn() || c.nphase <= 1) return;
  LrfdDumpLine(" Phase no. " + fio::EditI(phase, 3));
}

void LrfdClassRow(int jpos, std::string_view fclass, std::span<const float> fslend,
                  std::string_view wclass, std::span<const float> wslend) {
  if (!LrfdDumpOn()) return;
  const auto f = [](float v) { return fio::EditF(v, 6, 2); };
  // The widths follow the column heading written by LrfdClassHeading; change them together.
  LrfdDumpLine(" " + fio::EditI(jpos, 2) + "  " + fio::EditA(fclass, 11) + " " + f(fslend[0]) + "   " +
               f(fslend[1]) + "  " + f(fslend[2]) + "  " + fio::EditA(wclass, 11) + " " + f(wslend[0]) +
               "   " + f(wslend[1]) + "   " + f(wslend[2]));
}

}  // namespace kolvanter::checks
