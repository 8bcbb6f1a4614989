// The working-stress (API-AISC-WSD) yield and stability checks of I
// sections: web and flange classes, lateral support of the compression
// flange, the allowable stresses of the AISC rules at each flange point,
// and the yield usages or the amplified stability interaction.  The ksi
// rules are written as multiples of sqrt(E/Fy) and of the reference
// modulus; single precision with the constants as written.
#include "kolvanter/src/checks/iframe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr std::int32_t kIStabFields[20][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                              {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},
                                              {2, 8}, {3, 2}, {3, 4}, {3, 5}, {3, 6}, {3, 8}};

// One flange at a position: width, +y outstand and thickness.
struct IFlange {
  float b = 0.0f, plus = 0.0f, t = 0.0f;
  float Area() const { return b * t; }
  float Outstand(bool plusSide) const { return plusSide ? plus : b - plus; }
};

IFlange FlangeAt(const IFlangeFields& f, int p) {
  IFlange r;
  r.b = kvmpro.sgeo[Kvmpro::At(f.width, p)];
  r.t = kvmpro.sgeo[Kvmpro::At(f.thickness, p)];
  r.plus = f.plus > 0 ? kvmpro.sgeo[Kvmpro::At(f.plus, p)] : r.b / 2.0f;
  return r;
}

// What a call reads once: the reference modulus, Lb, the fabrication, the
// limit state, the Cb and Cm kinds, the symmetry of position 1 and the
// mid position.
struct ICall {
  float eref = 0.0f, lb = 0.0f;
  bool rolled = false, welded = false, quake = false, manualCb = false, manualCm = false;
  bool symmetric = false;
  std::int32_t mid = 1;
};

// Doubly symmetric: flanges alike (the same width and offset, or both
// centred on the web) of the same width and thickness; EXACT compares
// the dimensions exactly, else within 1/1000.
bool DoublySymmetric(const IFlange& top, const IFlange& bot, bool exact) {
  const float eps = numlb::SMCONS(4);
  const bool centred = std::fabs(top.b / 2.0f - top.plus) <= eps && std::fabs(bot.b / 2.0f - bot.plus) <= eps;
  if (exact) {
    const bool alike = (top.b == bot.b && top.plus == bot.plus) || centred;
    return alike && top.b == bot.b && top.t == bot.t;
  }
  const bool sameWidth = std::fabs(top.b - bot.b) < bot.b / 1000.0f;
  const bool alike = (sameWidth && std::fabs(top.plus - bot.plus) < bot.plus / 1000.0f) || centred;
  return alike && sameWidth && std::fabs(top.t - bot.t) < bot.t / 1000.0f;
}

ICall CallOf(MemberRunContext& c, const IFlanges& k, bool exactSymmetry) {
  ICall r;
  setlb::DAGERC("REF EMOD KSI", r.eref);
  r.lb = c.Mdat(1);
  std::string fab(c.Mtxt(3).view().substr(0, 11));
  if (fab.compare(0, 4, "WELD") == 0) fab = "WELDED";
  r.rolled = strlib::EqualFixed(fab, "ROLLED"), r.welded = strlib::EqualFixed(fab, "WELDED");
  r.quake = strlib::EqualFixed(c.limsta.view().substr(0, 5), "QUAKE");
  r.manualCb = strlib::EqualFixed(c.Mtxt(9).view(), "MANUAL");
  r.manualCm = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  if (c.npos >= 1) r.symmetric = DoublySymmetric(FlangeAt(k.top, 1), FlangeAt(k.bottom, 1), exactSymmetry);
  std::int32_t st = 0;
  access::CHKPOS(c.imem, 0.5f, r.mid, st);
  return r;
}

// The section and material of a position and what the rules derive from
// them: the clear web depth h, h/tw, d/tw, the web area, s = sqrt(E/Fy),
// Fy in ksi and the welded buckling coefficient kc.
struct ISection {
  float d = 0.0f, tw = 0.0f, e = 0.0f, fy = 0.0f;
  IFlange top, bot;
  float h = 0.0f, htw = 0.0f, dtw = 0.0f, aw = 0.0f, sq = 0.0f, fyk = 0.0f, kc = 1.0f;
};

ISection SectionAt(const IFlanges& k, const ICall& call, int p) {
  ISection g;
  g.d = kvmpro.sgeo[Kvmpro::At(1, p)], g.tw = kvmpro.sgeo[Kvmpro::At(2, p)];
  g.top = FlangeAt(k.top, p), g.bot = FlangeAt(k.bottom, p);
  g.e = kvmpro.smat[Kvmpro::At(1, p)], g.fy = kvmpro.smat[Kvmpro::At(6, p)];
  g.h = g.d - (g.top.t + g.bot.t), g.htw = g.h / g.tw, g.dtw = g.d / g.tw, g.aw = g.h * g.tw;
  g.sq = std::sqrt(g.e / g.fy), g.fyk = g.fy * call.eref / g.e;
  g.kc = call.welded && g.htw > 70.0f ? 4.05f / std::pow(g.htw, 0.46f) : 1.0f;
  return g;
}

enum class IClass { Compact, NonCompact, Slender };

// The working state of a call.
struct IFlangeState {
  float b = 0.0f, t = 0.0f, b2t = 0.0f, af = 0.0f;
  float afc = 0.0f, afo = 0.0f;
  IClass flange = IClass::Compact;
};

// The lateral support of both flanges (LCF the constant of the Af/d
// limit); the current flange becomes the bottom one and its class
// "COMPACT".
bool Supported(const ISection& g, float lb, float lcf, IFlangeState& st) {
  bool pass = true;
  for (const IFlange& f : {g.top, g.bot}) {
    const float a = f.b * f.t;
    const float lc = std::min(f.b / 2.296f * g.sq, lcf * (a / g.d) * g.sq * g.sq);
    if (lb > lc) pass = false;
  }
  st.b = g.bot.b, st.t = g.bot.t, st.af = g.bot.Area();
  st.flange = IClass::Compact;
  return pass;
}

// The stress point name as CODSTR takes it (two characters).
std::string PointText(std::string_view pt) { return pt.size() == 1 ? std::string(pt) + " " : std::string(pt); }

// The shear usage at point PT: component FIRST of S (1 TauXY, 2 TauXZ)
// and, with the torsion, the later ones up to TauTX, each added with the
// sign of the first for the signed shear stress FVS.
void ShearAt(std::span<const float> s, int first, bool withTorsion, float fv, std::string_view pt,
             float& usMax, float& fvs, std::string& name) {
  const int last = withTorsion ? 3 : first;
  float sum = std::fabs(s[first]);
  for (int m = first + 1; m <= last; ++m) sum += std::fabs(s[m]);
  const float us = sum / fv;
  if (!(us > usMax)) return;
  usMax = us;
  fvs = s[first];
  for (int m = first + 1; m <= last; ++m) fvs = s[first] >= 0.0f ? fvs + std::fabs(s[m]) : fvs - std::fabs(s[m]);
  name = PlatePointName(pt);
}

// The allowable bending stresses of a flange point (with FACLIM), the
// plate reduction Qs and the Cb they used.
struct IBending {
  float qs = 1.0f, fby = 0.0f, fbz = 0.0f, cb = 0.0f;
};

// Flange point PT of position P, phase J, with the stresses S: the
// compression flange and its class, Cb, Fby with the lateral-torsional
// buckling and the web reduction, and Fbz.
IBending FlangePoint(MemberRunContext& c, const ICall& call, const ISection& g, const IRules& rules,
                     const IPoint& pt, int j, bool pass, bool webCompact, std::span<const float> s,
                     IFlangeState& st) {
  IBending r;
  const IFlange& own = pt.top ? g.top : g.bot;
  const IFlange& other = pt.top ? g.bot : g.top;
  const float sq = g.sq, fy = g.fy, fyk = g.fyk, e = g.e, lb = call.lb;
  const float fb = s[4] + s[5];
  if (fb < 0.0f) {
    st.b = own.b, st.t = own.t, st.b2t = own.Outstand(pt.plus) / own.t;
    st.af = st.b * st.t;
    st.afc = st.af;
    st.afo = other.Area();
    if (st.b2t <= (call.quake ? 0.3f : 0.37245f) * sq)
      st.flange = IClass::Compact;
    else if (call.rolled && st.b2t <= 0.54434f * sq)
      st.flange = IClass::NonCompact;
    else if (call.welded && st.b2t <= 95.0f / std::sqrt(fyk / g.kc))
      st.flange = IClass::NonCompact;
    else
      st.flange = IClass::Slender;
  }
  r.cb = c.Mdat(3);
  if (!call.manualCb) {
    std::array<float, 6> f1{}, fm{}, fn{};
    stress::PHSFRC(1, j, f1);
    stress::PHSFRC(call.mid, j, fm);
    stress::PHSFRC(c.npos, j, fn);
    CBFACT(f1[4], fn[4], fm[4], r.cb);
  }
  const float cb = r.cb, b2t = st.b2t;
  const IClass flange = st.flange;
  float fby = 0.0f;
  if (!pass && (rules.zeroByTension ? s[4] >= 0.0f : s[4] > 0.0f)) {
    fby = 0.6f * fy;
  } else if (webCompact && flange == IClass::Compact && pass) {
    fby = 0.66f * fy;
  } else if (webCompact && flange == IClass::NonCompact && pass && call.rolled) {
    fby = (0.79f - 0.349f * b2t / sq) * fy;
  } else if (flange == IClass::NonCompact && pass && call.welded) {
    fby = (0.79f - 0.002f * b2t * std::sqrt(fyk / g.kc)) * fy;
  } else if (pass) {
    fby = 0.6f * fy;
  } else {
    if (flange == IClass::Slender) {
      const float kc2 = g.htw <= 70.0f ? 1.0f : 4.05f / std::pow(g.htw, 0.46f);
      const float q = std::sqrt(fyk / kc2);
      r.qs = b2t <= 195.0f / q ? 1.293f - 0.00309f * b2t * q : 26200.0f * kc2 / (fyk * b2t * b2t);
      r.qs = std::min(r.qs, 1.0f);
    }
    const float qs = r.qs, b = st.b, t = st.t, af = st.af, h = g.h, tw = g.tw;
    float f3 = 0.0f;
    if (st.afc >= st.afo || (rules.f3WhenSymmetric && call.symmetric))
      f3 = (12000.0f / call.eref) * e * cb / (lb * g.d / af);
    const float l1 = std::sqrt(3.34888f * cb) * sq, l2 = std::sqrt(16.7445f * cb) * sq;
    const float it = (b * b * b * t + (h / 6.0f) * tw * tw * tw) / 12.0f;
    const float atf = af + tw * h / 6.0f;
    const float lam = lb / std::sqrt(it / atf);
    if (lam < l1)
      fby = qs * 0.6f * fy;
    else
      fby = qs * (2.0f / 3.0f - (lam * lam / cb) * 0.01991f / (sq * sq)) * fy;
    if (lam >= l2) fby = qs * (170000.0f / call.eref) * e * cb / (lam * lam);
    fby = std::min(std::max(fby, f3), 0.6f * fy * qs);
  }
  const float lg = 760.0f / std::sqrt(fby * call.eref / e);
  if (g.dtw > lg && fb < 0.0f) fby *= std::min(1.0f - (g.aw / st.afc) * (g.dtw - lg) * 0.0005f, 1.0f);
  if (rules.pointKeepsFlange) {
    st.b2t = own.Outstand(pt.plus) / own.t;
    st.b = own.b, st.t = own.t, st.af = st.b * st.t;
  } else {
    st.b2t = (own.b / 2.0f) / own.t;
  }
  const float qs = r.qs;
  if (!call.symmetric || flange == IClass::Slender)
    r.fbz = qs * 0.6f * fy;
  else if (flange == IClass::Compact)
    r.fbz = 0.75f * fy * qs;
  else
    r.fbz = (1.075f - 0.87261f * st.b2t / sq) * fy * qs;
  r.fby = fby * c.faclim;
  r.fbz *= c.faclim;
  return r;
}

// The allowable shear stress of a position, with FACLIM.
float ShearAllowable(const MemberRunContext& c, const ICall& call, const ISection& g) {
  float fv = 0.4f * g.fy;
  if (g.htw > 2.1774f * g.sq) {
    const float ah = c.Mdat(2) / g.h, htw = g.htw, sq = g.sq;
    const float kv = ah < 1.0f ? 4.0f + 5.34f / (ah * ah) : 5.34f + 4.0f / (ah * ah);
    float cv = 45000.0f * kv * sq * sq / (htw * htw * call.eref);
    if (cv > 0.8f) cv = (190.0f / htw) * std::sqrt(kv) * sq / std::sqrt(call.eref);
    fv = std::min(g.fy / 2.89f * cv, 0.4f * g.fy);
  }
  return fv * c.faclim;
}

}  // namespace

void IYieldCheck(MemberRunContext& c, const IFlanges& k) {
  c.ufmax = 0.0f;
  const ICall call = CallOf(c, k, false);
  IFlangeState st;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int p = 1; p <= c.npos; ++p) {
    const ISection g = SectionAt(k, call, p);
    const float fv = ShearAllowable(c, call, g);
    c.Pmsg(p).assign("");
    std::string nameNorm(8, ' '), nameShear(8, ' ');
    float best = -1.0f;
    for (int j = 1; j <= c.nphase; ++j) {
      float unMax = -1.0f, usMax = -1.0f, fvs = 0.0f;
      bool webCompact = true;
      for (std::string_view pt : {"4", "5", "6"}) {
        stress::CODSTR("YIELD", p, PointText(pt), j, s, ipnt);
        ShearAt(s, 2, k.shearWithTorsion, fv, pt, usMax, fvs, nameShear);
        if (s[6] < 0.0f && g.dtw > PlateWebLimit(s[0] / g.fy, g.sq, call.quake)) webCompact = false;
      }
      const bool pass = Supported(g, call.lb, 0.6566f, st);
      float sxx = 0.0f, sby = 0.0f, sbz = 0.0f, ra = 0.0f, rby = 0.0f, rbz = 0.0f;
      for (const IPoint& pt : k.yieldPoints) {
        stress::CODSTR("YIELD", p, PointText(pt.name), j, s, ipnt);
        ShearAt(s, 1, k.shearWithTorsion, fv, pt.name, usMax, fvs, nameShear);
        const IBending a = FlangePoint(c, call, g, k.yield, pt, j, pass, webCompact, s, st);
        const float fa = 0.6f * g.fy * c.faclim * a.qs;
        const float u = call.symmetric ? std::fabs(s[0]) / fa + std::fabs(s[4]) / a.fby + std::fabs(s[5]) / a.fbz
                                       : std::fabs(s[0] / fa + s[4] / a.fby + s[5] / a.fbz);
        if (u > unMax) {
          unMax = u;
          sxx = s[0], sby = s[4], sbz = s[5], ra = fa, rby = a.fby, rbz = a.fbz;
          nameNorm = PlatePointName(pt.name);
        }
      }
      PlateYieldRow row;
      row.un = unMax, row.us = usMax, row.fa = sxx, row.fby = sby, row.fbz = sbz, row.fv = fvs;
      row.allowA = ra, row.allowBy = rby, row.allowBz = rbz, row.allowV = fv;
      row.nameNorm = nameNorm, row.nameShear = nameShear;
      PlateYieldPhase(c, p, j, row, best);
    }
  }
  PlateYieldFields(c);
}

void IStabilityCheck(MemberRunContext& c, const IFlanges& k) {
  c.ufmax = 0.0f;
  bool euler = false;
  const ICall call = CallOf(c, k, true);
  IFlangeState st;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int p = 1; p <= c.npos; ++p) {
    const ISection g = SectionAt(k, call, p);
    c.Pmsg(p).assign("");
    float best = -1.0f;
    bool stored = false, nextPosition = false;
    for (int j = 1; j <= c.nphase && !nextPosition; ++j) {
      bool webCompact = true, tension = false;
      for (std::string_view pt : {"4", "5", "6"}) {
        stress::CODSTR("STABILITY", p, PointText(pt), j, s, ipnt);
        if (s[0] >= 0.0f) {
          if (!stored) {
            c.Pmsg(p).assign("Member under axial tensile stress - No stability check performed");
            c.Nres(p) = 0;
            c.Ufpos(p) = 0.0f;
          }
          tension = true;
          break;
        }
        if (s[6] < 0.0f && g.dtw > PlateWebLimit(s[0] / g.fy, g.sq, call.quake)) {
          webCompact = false;
          break;
        }
      }
      if (tension) continue;
      const bool pass = Supported(g, call.lb, 0.6571429f, st);
      for (const IPoint& pt : k.stabilityPoints) {
        stress::CODSTR("STABILITY", p, PointText(pt.name), j, s, ipnt);
        const IBending a = FlangePoint(c, call, g, k.stability, pt, j, pass, webCompact, s, st);
        float fa = 0.0f;
        ALCOMP(g.fy, g.e, c.Mdat(14), a.qs, fa);
        fa *= c.faclim;
        PlateStability r;
        if (!PlateStabilityAt(c, p, j, g.e, s[0], s[4], s[5], fa, a.fby, a.fbz, call.manualCm, r)) {
          euler = true;
          nextPosition = true;
          break;
        }
        if (rowstore::UsageGoverns(r.u, c.ufmax) && !euler) {
          c.ufmax = r.u;
          c.iworst = p;
        }
        if (!(r.u > best)) continue;
        best = r.u;
        const float slots[20] = {r.u,   r.ufa, s[0],  s[4],  s[5],  r.fey,     c.Mdat(4), c.Mdat(6), r.ufy, fa,
                                 a.fby, a.fbz, r.fez, c.Mdat(5), c.Mdat(7), r.ufz, r.cmy, r.cmz, a.cb, call.lb};
        for (int m = 1; m <= 20; ++m) c.Resv(m, p) = slots[m - 1];
        c.Iphase(p) = j;
        c.Nres(p) = 20;
        c.Pmsg(p).assign(r.u > 1.0f ? "**Fail**" : "");
        c.Ufpos(p) = r.u;
        stored = true;
      }
    }
  }
  for (int m = 1; m <= 20; ++m) {
    c.Ipf(1, m) = kIStabFields[m - 1][0];
    c.Ipf(2, m) = kIStabFields[m - 1][1];
  }
}

}  // namespace kolvanter::checks
