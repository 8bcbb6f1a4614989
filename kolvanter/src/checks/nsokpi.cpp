// The NORSOK N-004 check of tubular members: per position the
// characteristic resistances of the tube (local buckling, bending, column
// buckling, hoop buckling under external pressure), per phase (and, for a
// static case with a dynamic amplitude, per stress combination) every
// interaction equation of the code that applies, and the governing one
// with its clause label in the position's row of 25 values.  Single
// precision with the constants as written.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/buckling.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/keptset.h"
#include "kolvanter/src/checks/norsok.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/checks/torsion.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr float kCodeThin = 999.0f, kCodeSlender = 998.0f, kCodeEuler = 997.0f, kCodeHoop = 996.0f;

// The shear usage V_Sd / V_Rd at which the moment resistance is spent.
constexpr float kShearLimit = 1.4f;

bool NsoIsCode(float v, float code) { return std::fabs(v - code) < 1.0e-4f; }

// A usage whose resistance has vanished fails plainly instead of becoming
// NaN (shear and torsion past the wall's capacity have readable usages of
// their own, below).
float NsoFiniteUsage(float num, float den) {
  const float u = num / den;
  return std::isfinite(u) ? u : std::numeric_limits<float>::max();
}

// The Euler values of the buckling data in force: forces about y and z,
// their smaller value and the stresses.
struct NsoEuler {
  float ney = 0, nez = 0, nemin = 0, fey = 0, fez = 0;
};

NsoEuler NsoEulerFromSlenderness(float e, float a, float klry, float klrz) {
  const float pi2 = numlb::kPiSingle * numlb::kPiSingle;
  NsoEuler x;
  x.fey = pi2 * e / (klry * klry);
  x.fez = pi2 * e / (klrz * klrz);
  x.ney = x.fey * a;
  x.nez = x.fez * a;
  x.nemin = std::min(x.ney, x.nez);
  return x;
}

// What one position carries over its phases and combinations.
struct NsoPosition {
  int i = 0;
  float e = 0, fy = 0, a = 0, in = 0, wy = 0, wz = 0, w = 0, asy = 0, asz = 0, d = 0, t = 0;
  float fcle = 0, fcl = 0, fm = 0, lambda = 0, fc = 0, nc = 0;
  float nrk = 0, nclrk = 0, mrk = 0, vrk = 0;
  float sp = 0, sq = 0, fhe = 0, fh = 0;
  bool pressure = false;
  NsoEuler eu;
  float umax = -1.0f, best = -1.0f, code = 0.0f;
  bool invalid = false;
  float gm = 0.0f, cmy = 1.0f, cmz = 1.0f;
  std::array<float, 10> eq{};
  strlib::FText<8> label;
};

// The member-level values of a call.  The positions nearest the ends
// and the middle come from the member's stored positions, read when first
// used.
struct NsoMember {
  bool prismatic = true, userFactor = false, methodA = false;
  float nclmin = 0.0f;
  std::int32_t validity = 0;
  NsoEuler own;
  std::optional<NpdPositions> at;

  const NpdPositions& Positions(const MemberRunContext& c) {
    if (!at) at = NpdMemberPositions(c);
    return *at;
  }
};

// True when the modulus and the area are the same, bit for bit, at every
// position: the middle position's own Euler values are then those of any
// position.
bool NsoUniformSection(const MemberRunContext& c) {
  const auto& pro = kvmpro.spro;
  const auto& mat = kvmpro.smat;
  const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (int i = 2; i <= c.npos; ++i)
    if (bits(mat[Kvmpro::At(1, i)]) != bits(mat[Kvmpro::At(1, 1)]) ||
        bits(pro[Kvmpro::At(2, i)]) != bits(pro[Kvmpro::At(2, 1)]))
      return false;
  return true;
}

// The column resistance of position P with slenderness LAMBDA: f_c and
// N_c.
float NsoAt(int slot, int i, const decltype(Kvmpro::spro)& v) { return v[Kvmpro::At(slot, i)]; }

void NsoColumnResistance(const NsoMember& m, NsoPosition& p) {
  const float l2 = p.lambda * p.lambda;
  if (m.prismatic) {
    p.fc = p.lambda <= 1.34f ? (1.0f - 0.28f * l2) * p.fcl : (0.9f / l2) * p.fcl;
    p.nc = p.fc * p.a;
    return;
  }
  const float lm = std::sqrt(m.nclmin / p.eu.nemin);
  p.nc = lm <= 1.34f ? m.nclmin * (1.0f - 0.28f * lm * lm) : 0.9f * p.eu.nemin;
  p.fc = p.nc / p.a;
}

void NsoGovern(NsoPosition& p, float u, std::string_view label, const std::array<float, 10>& v) {
  // A usage whose resistances have vanished fails plainly.
  if (!std::isfinite(u)) u = std::numeric_limits<float>::max();
  if (!(u > p.umax)) return;
  p.umax = u;
  p.eq = v;
  p.label.assign(label);
}

// The pair of equations U1, U2 of one clause group: the larger governs
// when either exceeds the running maximum, the first on a tie.
void NsoGovernPair(NsoPosition& p, float u1, std::string_view label1, const std::array<float, 10>& v1,
                   float u2, std::string_view label2, const std::array<float, 10>& v2) {
  if (!(u1 > p.umax || u2 > p.umax)) return;
  if (u2 > u1) {
    NsoGovern(p, u2, label2, v2);
  } else {
    NsoGovern(p, u1, label1, v1);
  }
}

// The moment of largest magnitude (sign kept) about y and z over all
// positions of the member at phase K.
void NsoMaximumMoments(const MemberRunContext& c, int k, float& mymax, float& mzmax) {
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  mymax = mzmax = 0.0f;
  for (int i = 1; i <= c.npos; ++i) {
    stress::CODSTR("YIELD", i, "MAX", k, s, ipnt);
    const float my = s[4] * kvmpro.spro[Kvmpro::At(8, i)], mz = s[5] * kvmpro.spro[Kvmpro::At(9, i)];
    if (std::fabs(my) > std::fabs(mymax)) mymax = my;
    if (std::fabs(mz) > std::fabs(mzmax)) mzmax = mz;
  }
}

// The maximum moments of each phase of one member and load case, formed
// at the first compressed position that asks for them: they are the same
// for every position and combination, and forming them takes the stresses
// at every position.
struct NsoPhaseMoments {
  std::array<bool, session::kMaxPhases> known{};
  std::array<float, session::kMaxPhases> my, mz;

  void Get(const MemberRunContext& c, int k, float& mymax, float& mzmax) {
    if (k < 1 || k > session::kMaxPhases) {
      NsoMaximumMoments(c, k, mymax, mzmax);
      return;
    }
    const std::size_t at = static_cast<std::size_t>(k - 1);
    if (!known[at]) {
      NsoMaximumMoments(c, k, my[at], mz[at]);
      known[at] = true;
    }
    mymax = my[at];
    mzmax = mz[at];
  }
};

// The usage of the hoop interaction of the pressure equations with the
// axial stress SX.
float NsoHoopInteraction(const NsoPosition& p, float sx) {
  const float half = 0.5f * p.fhe / p.gm;
  const float r = p.sp / (p.fhe / p.gm);
  return (sx - half) / (p.fcle / p.gm - half) + r * r;
}

// Every interaction equation of one combination with the stresses S.
void NsoEquations(const MemberRunContext& c, NsoMember& m, NsoPosition& p, int k,
                  const std::array<float, 7>& s, NsoPhaseMoments& moments) {
  const float sa = s[0], tauy = s[1], tauz = s[2], taut = s[3], smy = s[4], smz = s[5];
  const bool tension = sa >= 0.0f;
  const float sax = p.pressure ? std::fabs(sa) : 0.0f;
  const float nsd = std::fabs(sa) * p.a;
  const float mysd = smy * p.wy, mzsd = smz * p.wz;
  const float sm = std::sqrt(smy * smy + smz * smz);
  const float msd = sm * p.w;
  const float vy = std::fabs(tauy) * p.asy, vz = std::fabs(tauz) * p.asz;
  const float vsd = std::sqrt(vy * vy + vz * vz);
  const float mres = std::sqrt(mysd * mysd + mzsd * mzsd);
  float sx = std::fabs(sa - mres / p.w);

  // The material factor from the shell slenderness.
  float ls = (sx / p.fcl) * std::sqrt(p.fy / p.fcle);
  if (p.fh > 0.0f) ls += (p.sp / p.fh) * (p.sp / p.fh) * std::sqrt(p.fy / p.fhe);
  if (m.userFactor) {
    p.gm = c.Mdat(15);
  } else {
    p.gm = ls < 0.5f ? 1.15f : ls <= 1.0f ? 0.85f + 0.60f * ls : 1.45f;
  }
  const float gm = p.gm;
  const float ncrd = p.nc / gm, nclrd = p.nclrk / gm, mrd = p.mrk / gm;
  const float plain = m.userFactor ? gm : 1.15f;
  const float ntrd = p.nrk / plain, vrd = p.vrk / plain;
  p.cmy = p.cmz = 1.0f;
  const NsoEuler& eu = p.eu;

  // The pressure resistances.
  float etah = 0.0f, fthrd = 0.0f, fmhrd = 0.0f, fclrd = p.fcl / gm, fchrd = 0.0f;
  if (p.pressure) {
    const float fhrd = p.fh / gm;
    etah = p.sp / fhrd;
    NsoGovern(p, etah, "Hyd 6.15", {etah, 0, sax, eu.fey, eu.fez, p.fcl / gm, 0, smy, smz, p.fm / gm});
    const float eta = 5.0f - 4.0f * p.fh / p.fy;
    const float b = std::min(p.sp / fhrd, 1.0f);
    // Phi vanishes where the hoop stress reaches its resistance (B = 1):
    // exactly, not as the rounding residue of the formula.
    const float phi =
        b >= 1.0f ? 0.0f : std::max(std::sqrt(1.0f + 0.09f * b * b - std::pow(b, 2.0f * eta)) - 0.3f * b, 0.0f);
    fthrd = (p.fy / gm) * phi;
    fmhrd = (p.fm / gm) * phi;
    const float xi = 1.0f - 0.28f * p.lambda * p.lambda;
    const float q2 = 2.0f * p.sq / p.fcl;
    const bool parabola = q2 == 1.0f || (q2 < 1.0f && p.lambda < 1.34f / std::sqrt(1.0f - q2));
    if (parabola) {
      fchrd = (p.fcl / (2.0f * gm)) *
              (xi - q2 + std::sqrt(xi * xi + 1.12f * p.lambda * p.lambda * p.sq / p.fcl));
    } else {
      fchrd = (0.9f / (p.lambda * p.lambda)) * (p.fcl / gm);
    }
  }

  // Where the hoop stress alone fails the wall, Phi and with it f_th,Rd and
  // f_mh,Rd are 0: an equation with pressure whose usage runs away then
  // marks the position with the hoop failure code, and the code, not the
  // runaway number, is the usage it governs with.
  const auto hoop = [&](float u) {
    if (!(etah >= 1.0f && !(u <= 100.0f))) return u;
    p.code = kCodeHoop;
    p.invalid = true;
    return kCodeHoop;
  };

  if (!tension) {
    if (nsd / eu.ney >= 1.0f || nsd / eu.nez >= 1.0f) {
      p.code = kCodeEuler;
      p.invalid = true;
    }
    float mymax = mysd, mzmax = mzsd, smymax = smy, smzmax = smz;
    if (!strlib::EqualFixed(c.mtxt[6].view(), "NONE")) {
      moments.Get(c, k, mymax, mzmax);
      smymax = mymax / p.wy;
      smzmax = mzmax / p.wz;
      if (strlib::EqualFixed(c.mtxt[6].view(), "MANUAL")) {
        p.cmy = c.Mdat(8);
        p.cmz = c.Mdat(9);
      } else {
        std::array<float, 6> f1{}, fm{}, f2{};
        const NpdPositions& at = m.Positions(c);
        stress::PHSFRC(at.p1, k, f1);
        stress::PHSFRC(at.pm, k, fm);
        stress::PHSFRC(at.p2, k, f2);
        NSOCMF(c.mtxt[6].view(), {f1[4], fm[4], f2[4]}, nsd, eu.ney, p.cmy);
        NSOCMF(c.mtxt[6].view(), {f1[5], fm[5], f2[5]}, nsd, eu.nez, p.cmz);
      }
    }
    if (!p.pressure) {
      const float ay = p.cmy * mymax / (1.0f - nsd / eu.ney), az = p.cmz * mzmax / (1.0f - nsd / eu.nez);
      const float b27 = std::sqrt(ay * ay + az * az) / mrd;
      const float u27 = nsd / ncrd + b27;
      const float b28 = mres / mrd;
      const float u28 = nsd / nclrd + b28;
      NsoGovernPair(p, u27, "Cmp 6.27", {u27, nsd / ncrd, -nsd, eu.ney, eu.nez, ncrd, b27, mymax, mzmax, mrd},
                    u28, "Cmp 6.28", {u28, nsd / nclrd, -nsd, eu.ney, eu.nez, nclrd, b28, mysd, mzsd, mrd});
    } else if (m.methodA) {
      const float ay = p.cmy * smymax / (1.0f - sax / eu.fey), az = p.cmz * smzmax / (1.0f - sax / eu.fez);
      const float b43 = NsoFiniteUsage(std::sqrt(ay * ay + az * az), fmhrd);
      const float u43 = hoop(sax / fchrd + b43);
      const float b44 = NsoFiniteUsage(sm, fmhrd);
      const float u44 = hoop((sax + p.sq) / fclrd + b44);
      NsoGovernPair(p, u43, "C+H 6.43", {u43, sax / fchrd, -sax, eu.fey, eu.fez, fchrd, b43, smymax, smzmax, fmhrd},
                    u44, "C+H 6.44",
                    {u44, (sax + p.sq) / fclrd, -sax, eu.fey, eu.fez, fclrd, b44, smy, smz, fmhrd});
      sx += p.sq;
      if (sx > 0.5f * p.fhe / gm && 0.5f * p.fhe < p.fcle) {
        const float u41 = NsoHoopInteraction(p, sx);
        NsoGovern(p, u41, "CHA 6.41", {u41, 0, -sax, eu.fey, eu.fez, fclrd, 0, smy, smz, fmhrd});
      }
    } else {
      float u50 = 0.0f, a50 = 0.0f, b50 = 0.0f;
      if (sax > p.sq) {
        const float sn = sax - p.sq;
        const float ay = p.cmy * smymax / (1.0f - sn / eu.fey), az = p.cmz * smzmax / (1.0f - sn / eu.fez);
        a50 = sn / fchrd;
        b50 = NsoFiniteUsage(std::sqrt(ay * ay + az * az), fmhrd);
        u50 = hoop(a50 + b50);
      }
      const float b51 = NsoFiniteUsage(sm, fmhrd);
      const float u51 = hoop(sax / fclrd + b51);
      NsoGovernPair(p, u50, "C+H 6.50", {u50, a50, -sax, eu.fey, eu.fez, fchrd, b50, smymax, smzmax, fmhrd},
                    u51, "C+H 6.51", {u51, sax / fclrd, -sax, eu.fey, eu.fez, fclrd, b51, smy, smz, fmhrd});
      if (0.5f * p.fhe / gm < sx && 0.5f * p.fhe / gm < p.fcle / gm) {
        sx = sm + sax;
        const float u41 = NsoHoopInteraction(p, sx);
        NsoGovern(p, u41, "CHB 6.41", {u41, 0, -sax, eu.fey, eu.fez, fclrd, 0, smy, smz, fmhrd});
      }
    }
  } else if (!p.pressure) {
    const float a26 = std::pow(nsd / ntrd, 1.75f), b26 = mres / mrd;
    const float u26 = a26 + b26;
    NsoGovern(p, u26, "Tns 6.26", {u26, a26, nsd, eu.ney, eu.nez, ntrd, b26, mysd, mzsd, mrd});
    const float u1 = nsd / ntrd;
    NsoGovern(p, u1, "Tns 6.1", {u1, u1, nsd, eu.ney, eu.nez, ntrd, 0, mysd, mzsd, mrd});
  } else {
    const float sat = sax, bm = NsoFiniteUsage(sm, fmhrd);
    if (m.methodA && sat < p.sq) {
      const float a39 = NsoFiniteUsage(std::fabs(sat - p.sq), fclrd), u39 = hoop(a39 + bm);
      NsoGovern(p, u39, "T+H 6.39", {u39, a39, sat, eu.fey, eu.fez, fclrd, bm, smy, smz, fmhrd});
      sx += p.sq;
      if (sx > 0.5f * p.fhe / gm && 0.5f * p.fhe < p.fcle) {
        const float u41 = NsoHoopInteraction(p, sx);
        NsoGovern(p, u41, "THA 6.41", {u41, 0, sat, eu.fey, eu.fez, fclrd, 0, smy, smz, fmhrd});
      }
    } else if (m.methodA) {
      const float a34 = NsoFiniteUsage(sat - p.sq, fthrd), u34 = hoop(a34 + bm);
      NsoGovern(p, u34, "T+H 6.34", {u34, a34, sat, eu.fey, eu.fez, fthrd, bm, smy, smz, fmhrd});
    } else {
      const float a42 = NsoFiniteUsage(sat, fthrd), u42 = hoop(a42 + bm);
      NsoGovern(p, u42, "T+H 6.42", {u42, a42, sat, eu.fey, eu.fez, fthrd, bm, smy, smz, fmhrd});
    }
  }

  if (p.pressure) return;
  // Shear and torsion with bending.
  const float v = vsd / vrd;
  const float naxial = tension ? nsd : -nsd, raxial = tension ? ntrd : ncrd;
  // Shear from 1.4 V_Rd on leaves no moment resistance (the factor
  // sqrt(1.4 - V_Sd / V_Rd) vanishes): a usage formed with it means nothing
  // there, so the shear's own usage V_Sd / V_Rd, a number above 1 that a
  // print shows, stands for it, as the torsion's own usage does for a
  // vanished torsion-reduced strength; past both, the larger of the two.
  const bool shearGone = v >= kShearLimit;
  const float reduce = std::sqrt(std::max(kShearLimit - v, 0.0f));
  if (v >= 0.4f) {
    const float u31 = shearGone ? v : NsoFiniteUsage(msd, mrd * reduce);
    NsoGovern(p, u31, "S+B 6.31", {u31, 0, naxial, eu.ney, eu.nez, raxial, u31, mysd, mzsd, mrd});
  }
  const float fyd = p.fy / gm;
  const float mredrd = p.w * p.fm * (TorsionReducedStrength(fyd, taut) / fyd) / gm;
  const float u33 =
      shearGone ? std::max(v, TorsionUsage(fyd, taut))
                : TorsionFailingUsage(v < 0.4f ? NsoFiniteUsage(msd, mredrd) : NsoFiniteUsage(msd, mredrd * reduce),
                                      fyd, taut);
  NsoGovern(p, u33, "SBT 6.33", {u33, 0, naxial, eu.ney, eu.nez, raxial, u33, mysd, mzsd, mredrd});
}

// The row of position P after a combination of phase K.
void NsoStore(MemberRunContext& c, NsoPosition& p, int k) {
  if (p.invalid) {
    p.eq[0] = p.code;
    c.ufmax = p.code;
    c.iworst = p.i;
  }
  if (rowstore::UsageGoverns(p.umax, c.ufmax)) {
    c.ufmax = p.umax;
    c.iworst = p.i;
  }
  if (!(p.umax > p.best)) return;
  p.best = p.umax;
  const int i = p.i;
  const float slots[25] = {p.eq[0],   p.fy,     p.gm,  c.Mdat(4) * c.Mdat(6), c.Mdat(5) * c.Mdat(7),
                           p.fcle,    p.fhe,    p.sp,  p.eq[1],  p.eq[2],  p.fc,   p.fcl,  p.eq[3],
                           p.eq[4],   p.eq[5],  p.fh,  p.eq[6],  p.eq[7],  p.eq[8], p.cmy, p.cmz,
                           p.fm,      p.eq[9],  p.sq,  static_cast<float>(c.iext[MemberRunContext::Pos(i)])};
  PutTubeRow(c, i, k, slots, p.umax);
  strlib::FText<72>& flag = c.Pmsg(i);
  flag.assign(p.label.view());
  if (c.Resv(1, i) > 1.0f || p.code > 900.0f) {
    std::string_view mark = "*Fai";
    if (NsoIsCode(p.code, kCodeThin)) mark = "*Thk";
    if (NsoIsCode(p.code, kCodeSlender)) mark = "*D/t";
    if (NsoIsCode(p.code, kCodeEuler)) {
      mark = "*Euler!*";
      c.Resv(9, i) = c.Resv(17, i) = 0.0f;
    }
    if (NsoIsCode(p.code, kCodeHoop)) {
      for (int j : {9, 17})
        if (c.Resv(j, i) > 999.0f) c.Resv(j, i) = 0.0f;
    }
    std::copy(mark.begin(), mark.end(), flag.c.begin());
  }
  if (p.invalid) c.Ufpos(i) = p.code;
}

}  // namespace

float NorsokLocalBuckling(float fy, float fcle) {
  const float r = fy / fcle;
  if (r <= 0.170f) return fy;
  if (r <= 1.911f) return (1.047f - 0.274f * r) * fy;
  return fcle;
}

float NorsokBending(float d, float t, float w, float fy, float e) {
  const float di = d - 2.0f * t;
  const float z = (d * d * d - di * di * di) / 6.0f;
  const float q = fy * d / (e * t);
  if (q <= 0.0517f) return (z / w) * fy;
  if (q <= 0.1034f) return (1.13f - 2.58f * q) * (z / w) * fy;
  return (0.94f - 0.76f * q) * (z / w) * fy;
}

float NorsokHoopCoefficient(float l, float d, float t) {
  const float mu = (l / d) * std::sqrt(2.0f * d / t);
  const float dt = d / t;
  if (mu >= 1.6f * dt) return 0.44f * t / d;
  if (mu >= 0.825f * dt) return 0.44f * t / d + 0.21f * dt * dt * dt / (mu * mu * mu * mu);
  if (mu >= 1.5f) return 0.737f / (mu - 0.579f);
  return 0.80f;
}

float NorsokHoopStrength(float fhe, float fy) {
  if (fhe > 2.44f * fy) return fy;
  if (fhe > 0.55f * fy) return 0.7f * fy * std::pow(fhe / fy, 0.4f);
  return fhe;
}

void NSOCMF(std::string_view kind, const std::array<float, 3>& m, float nsd, float ne, float& cm) {
  const float m1 = m[0], mmid = m[1], m2 = m[2];
  // The end moment of smaller magnitude over the larger; no moments at
  // either end count as r = 0.
  float r = 0.0f;
  if (std::fabs(m1) > std::fabs(m2)) {
    r = m2 / m1;
  } else if (m2 != 0.0f) {
    r = m1 / m2;
    if (std::fabs(m1) == std::fabs(m2)) r = m2 / m1;
  }
  const bool same = (m1 >= 0.0f) == (m2 >= 0.0f);
  r = same ? -std::fabs(r) : std::fabs(r);
  const float classB = 0.6f - 0.4f * r;
  const float classC = std::min(1.0f - 0.4f * nsd / ne, 0.85f);
  if (strlib::EqualFixed(kind, "NORSOK-A")) {
    cm = 0.85f;
  } else if (strlib::EqualFixed(kind, "NORSOK-B")) {
    cm = classB;
  } else if (strlib::EqualFixed(kind, "NORSOK-C")) {
    cm = classC;
  } else if (strlib::EqualFixed(kind, "NORSOK-B-C")) {
    cm = std::fabs(mmid - (m1 + m2) / 2.0f) < std::fabs(mmid) / 100.0f ? classB : classC;
  } else {
    cm = 1.0f;
  }
}

void NSOKPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  c.iworst = 0;
  NsoMember m;
  static constexpr std::array<KeptKey, 3> kKeys{
      {{"GEOMETRY VALIDITY"}, {"UNIT LEN FACTOR", true}, {"CALC HYDRO METHOD"}}};
  std::array<std::int32_t, 2> ints{m.validity, 1};
  std::array<float, 1> reals{1.0f};
  ReadKeptSettings(keptSettingsArea.norsok, kKeys, ints, reals);
  m.validity = ints[0];
  const float unitLen = reals[0];
  const std::int32_t hydro = ints[1];
  m.methodA = hydro == 0;
  m.userFactor = std::fabs(c.Mdat(15) - 1.15f) >= 1.0e-4f;
  const auto& pro = kvmpro.spro;
  const auto& geo = kvmpro.sgeo;
  const auto& mat = kvmpro.smat;

  // A member is prismatic by option or when its area keeps within a
  // thousandth over its positions.
  m.prismatic = c.Mdat(16) == 1.0f;
  float fyChain = mat[Kvmpro::At(6, 1)];
  if (!m.prismatic) {
    m.nclmin = std::numeric_limits<float>::max();
    for (int i = 1; i <= c.npos; ++i) {
      const float fy = mat[Kvmpro::At(6, i)], e = mat[Kvmpro::At(1, i)];
      const float fcle = 2.0f * 0.3f * e * geo[Kvmpro::At(3, i)] / geo[Kvmpro::At(2, i)];
      m.nclmin = std::min(m.nclmin, NorsokLocalBuckling(fy, fcle) * NsoAt(2, i, pro));
      fyChain = fy;
    }
    m.prismatic = true;
    for (int i = 2; i <= c.npos; ++i)
      if (std::fabs(NsoAt(2, i, pro) - NsoAt(2, i - 1, pro)) > NsoAt(2, i, pro) / 1000.0f) m.prismatic = false;
  }

  // The member's own Euler values at its middle position: at any position
  // when the section is the same along the member.
  const int pm = NsoUniformSection(c) ? 1 : m.Positions(c).pm;
  m.own = NsoEulerFromSlenderness(mat[Kvmpro::At(1, pm)], NsoAt(2, pm, pro), c.Mdat(12), c.Mdat(13));

  TubeLengths lengths;
  if (!lengths.Start(c, fyChain)) {
    for (int i = 1; i <= c.npos; ++i) TubeNote(c, i, "", -99.0f);
    c.ufmax = -99.0f;
    return;
  }

  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  NsoPhaseMoments moments;
  for (int i = 1; i <= c.npos; ++i) {
    lengths.Locate(c, i);
    NsoPosition p;
    p.i = i;
    c.Pmsg(i).assign("");
    c.Nres(i) = 0;
    c.Ufpos(i) = 0.0f;
    p.e = mat[Kvmpro::At(1, i)];
    p.fy = mat[Kvmpro::At(6, i)];
    p.a = NsoAt(2, i, pro);
    p.in = std::min(NsoAt(4, i, pro), NsoAt(5, i, pro));
    p.wy = NsoAt(8, i, pro);
    p.wz = NsoAt(9, i, pro);
    p.w = std::min(p.wy, p.wz);
    p.asy = NsoAt(10, i, pro);
    p.asz = NsoAt(11, i, pro);
    p.d = geo[Kvmpro::At(2, i)];
    p.t = geo[Kvmpro::At(3, i)];
    p.fcle = 2.0f * 0.3f * p.e * p.t / p.d;
    p.fcl = NorsokLocalBuckling(p.fy, p.fcle);
    p.fm = NorsokBending(p.d, p.t, p.w, p.fy, p.e);
    p.eu = m.own;
    lengths.Restore(c);
    p.lambda = (c.Mdat(14) / numlb::kPiSingle) * std::sqrt(p.fcl / p.e);
    NsoColumnResistance(m, p);
    const float ownLambda = p.lambda, ownFc = p.fc, ownNc = p.nc;
    p.nrk = p.a * p.fy;
    p.nclrk = p.a * p.fcl;
    p.mrk = p.fm * p.w;
    p.vrk = p.a * p.fy / (2.0f * std::sqrt(3.0f));
    const float pres = stress::kvwpre.hpres[MemberRunContext::Pos(i)];
    p.sp = pres * p.d / (2.0f * p.t);
    p.sq = p.sp / 2.0f;
    p.pressure = p.sp >= 1.0e-4f * p.fy;
    if (p.pressure) {
      p.fhe = 2.0f * NorsokHoopCoefficient(c.Mdat(2), p.d, p.t) * p.e * p.t / p.d;
      p.fh = NorsokHoopStrength(p.fhe, p.fy);
    }
    if (p.t < 0.006f * unitLen) {
      p.code = kCodeThin;
    } else if (p.d / p.t >= 120.0f) {
      p.code = kCodeSlender;
    }
    p.invalid = p.code != 0.0f && m.validity == 1;

    for (int k = 1; k <= c.nphase; ++k) {
      if (lengths.PhaseOk(k)) {
        lengths.Apply(c, k, std::sqrt(p.in / p.a));
        const float ley = c.Mdat(4) * c.Mdat(6), lez = c.Mdat(5) * c.Mdat(7);
        const float pi2 = numlb::kPiSingle * numlb::kPiSingle;
        p.eu.ney = pi2 * p.e * p.in / (ley * ley);
        p.eu.nez = pi2 * p.e * p.in / (lez * lez);
        p.eu.nemin = std::min(p.eu.ney, p.eu.nez);
        p.eu.fey = p.eu.ney / p.a;
        p.eu.fez = p.eu.nez / p.a;
        p.lambda = (c.Mdat(14) / numlb::kPiSingle) * std::sqrt(p.fcl / p.e);
        NsoColumnResistance(m, p);
      } else {
        lengths.Restore(c);
        p.eu = m.own;
        p.lambda = ownLambda;
        p.fc = ownFc;
        p.nc = ownNc;
      }
      p.label.assign("");
      stress::CODSTR("YIELD", i, "MAX", k, s, ipnt);
      NsoEquations(c, m, p, k, s, moments);
      NsoStore(c, p, k);
      if (c.icpx == 3) {
        stress::CODSTR("STABILITY", i, "MAX", k, s, ipnt);
        NsoEquations(c, m, p, k, s, moments);
        NsoStore(c, p, k);
      }
    }
  }
  std::int32_t fields[24][2];
  for (int f = 1; f <= 24; ++f) {
    fields[f - 1][0] = (f - 1) / 8 + 1;
    fields[f - 1][1] = (f - 1) % 8 + 1;
  }
  PutTubeFields(c, fields);
}

}  // namespace kolvanter::checks
