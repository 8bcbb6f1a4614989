// The NOR-EURO member check: per check position and phase a von Mises
// check, a shear check and the cross-section interaction, and at the
// middle position the stability check (flexural buckling with lateral-
// torsional buckling, or lateral-torsional buckling under tension).  The
// largest usage factor of the enabled checks over all phases is the
// position's row, labelled by the check that governs.  Four settings of the
// member check parameters choose the checks; the member-code-check dump,
// when on, gets a block of labelled values per position and phase.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/eurocode.h"
#include "kolvanter/src/checks/keptset.h"
#include "kolvanter/src/checks/torsion.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;
namespace fio = platform::fio;

// Goes into Pmsg together with Nres 0 and Ufpos 0, so a position without a row is told apart by
// its result count as well as by its text.
constexpr std::string_view kEurNoCheck = "No check performed, no data stored";

// The switches of the member check parameters.
struct EurSwitches {
  // Zero switches a check on. For vmis, 1 is off and 2 drops the other checks; for sect, 1 is off,
  // 2 keeps shear alone and 3 the interaction alone; for stab, 1 is off and 2 skips buckling at
  // low slenderness. Geometry 1 turns a slenderness above 250 into a failing usage instead of a
  // label.
  std::int32_t geometry = 0, vmis = 0, elast = 0, sect = 0, stab = 0;
  float unitLen = 1.0f;
  bool VmisOn() const { return vmis == 0 || vmis == 2; }
  bool VmisOnly() const { return vmis == 2; }
  bool ShearOn() const { return sect == 0 || sect == 2; }
  bool InteractionOn() const { return sect == 0 || sect == 3; }
  bool Auto() const { return stab == 2; }
};

// The switches and the reference modulus in MPa (EREF), kept over the
// calls of a run.
EurSwitches EurReadSwitches(float& eref) {
  // The order is binding: the five plain keys match ints from the front and the two marked true
  // match reals. A key added or moved here needs the same change in both arrays and in the
  // unpacking below.
  static constexpr std::array<KeptKey, 7> kKeys{{{"GEOMETRY VALIDITY"},
                                                 {"INCL VMIS CHECK"},
                                                 {"ELAST CAPA ONLY"},
                                                 {"SECT CAPA CHECK"},
                                                 {"STABIL CAP CHECK"},
                                                 {"UNIT LEN FACTOR", true},
                                                 {"REF EMOD MPA", true}}};
  EurSwitches w;
  // The arrays start from the defaults of EurSwitches and the caller's eref, and both are read
  // back after the call.
  std::array<std::int32_t, 5> ints{w.geometry, w.vmis, w.elast, w.sect, w.stab};
  std::array<float, 2> reals{w.unitLen, eref};
  ReadKeptSettings(keptSettingsArea.eurocode, kKeys, ints, reals);
  w.geometry = ints[0];
  w.vmis = ints[1];
  w.elast = ints[2];
  w.sect = ints[3];
  w.stab = ints[4];
  w.unitLen = reals[0];
  eref = reals[1];
  // With the stability check alone on AUTO the section checks come back.
  if (w.stab == 2 && w.sect == 1 && w.vmis == 1) w.sect = 0;
  return w;
}

// What the governing check of a position puts into the row.
struct EurGoverning {
  // The start at -1 lets a check with usage 0 govern, so an unloaded phase still gets a label and
  // a row.
  float u = -1.0f, ax = 0.0f, uy = 0.0f, uz = 0.0f;
  float ny = 0.0f, nz = 0.0f, my = 0.0f, mz = 0.0f, mdy = 0.0f, mdz = 0.0f;
  strlib::FText<8> label;
  // A check of usage U governs when strictly above the running usage.
  bool Take(float use, std::string_view text) {
    // Written as a negated comparison so that a NaN usage is refused too. On a tie the check taken
    // first keeps the row.
    if (!(use > u)) return false;
    u = use;
    label.assign(text);
    return true;
  }
  // The caller passes the two axial resistances, as they differ by check: tension and compression
  // capacity for von Mises and shear, the same value twice for the interaction.
  void Resistances(const EurForces& f, const EurSection& s, float nty, float ntz) {
    ny = nty;
    nz = ntz;
    my = f[4];
    mz = f[5];
    mdy = s.R(3);
    mdz = s.R(4);
  }
};

// The values of the stability step that the dump shows: Mcr, then
// lambda_LT, phi_LT, chi_LT, mu_LT, kLT, and per axis lambda, phi, chi,
// beta_M, mu and k.
struct EurStability {
  float mcr = 0, lbLT = 0, phiLT = 0, chiLT = 0, muLT = 0, kLT = 0;
  float lby = 0, phiy = 0, chiy = 0, lbz = 0, phiz = 0, chiz = 0;
  float bMy = 0, muy = 0, ky = 0, bMz = 0, muz = 0, kz = 0;
};

// With alpha 0.49 and lbar 1.0 this gives 0.5 * (1 + 0.392 + 1) = 1.196. The value goes to the
// dump; EurChi does not take it as input.
float EurPhi(float alpha, float lbar) { return 0.5f * (1.0f + alpha * (lbar - 0.2f) + lbar * lbar); }
// The cap at 1 keeps a stocky member, with lbar below 0.2, from gaining resistance above that of
// its section.
float EurChi(float alpha, float lbar) { return std::min(BucklingChi(alpha, lbar), 1.0f); }

// The letter of a curve text as the curve text of a row shows it.
std::string_view EurCurveLetter(std::string_view curve) {
  // Two characters are enough to tell A0 from A. Text that matches none of the four listed curves
  // reads as C. The result views a literal, so it stays valid after the curve text is changed.
  const std::string_view c = curve.substr(0, 2);
  for (std::string_view k : {"A0", "A", "B", "D"})
    if (strlib::EqualFixed(c, k)) return k;
  return "C";
}

// The member constants of a call.
struct EurCall {
  MemberRunContext* c = nullptr;
  EurSwitches sw;
  EurMember m;
  std::string fab;
  // Middle, first and last check position; EURCHK fills them from NpdMemberPositions before any
  // position is checked.
  int im = 1, i0 = 1, i1 = 1;
  // The section type's kind: the open and plated types with the torsion
  // warning, the tube, the types with shear along y, the plated types.
  bool warnType = false, pipe = false, yShear = false, plated = false;
  float gm = 1.15f, alphaY = 0.49f, alphaZ = 0.49f, alphaLT = 0.49f, ney = 0.0f, nez = 0.0f;
  float lky = 0.0f, lkz = 0.0f;
  std::string curves;
  // Becomes 995 when the middle position is too slender but the geometry switch is not 1. It
  // changes the message of a row and leaves the usage as computed.
  float marker = 0.0f;
  // Cleared by the first torsion warning, which limits the warning to one for a call of EURCHK,
  // whatever the number of positions and phases.
  bool warn = true, dump = false;
  // The text of the section classes last stored (a member's positions
  // mostly share their classes), formed again only when they change.
  std::array<int, 2> classes{};
  std::string classText;
};

// ---- the member-code-check dump -----------------------------------------------------------

std::string EurDumpValue(float v) {
  // A fixed-point edit that overflows its 12 characters comes back as asterisks. 210000000 with
  // four decimals needs 14 characters, so it is written with an exponent instead.
  std::string t = fio::EditF(v, 12, 4);
  if (t.find('*') != std::string::npos) t = fio::EditE(v, 12, 4, 0, 1);
  return t;
}

void EurDumpLine(EurCall& k, std::string_view text) {
  if (!k.dump) return;
  // A nonzero result is a failed write. The flag is cleared before the message, so the remaining
  // lines of this call are skipped and the message comes once; the check itself goes on.
  if (fio::WriteLine(session::kvunit.scratch1, text) == 0) return;
  k.dump = false;
  notika::MSGPUT("Member code check dump could not be written, dump stopped");
  notika::MSGUSE(1);
}

// Six labelled values in two lines of three.
void EurDumpSix(EurCall& k, const std::array<std::string_view, 6>& labels, const std::array<float, 6>& v) {
  for (std::size_t line = 0; line < 2; ++line) {
    std::string t;
    for (std::size_t i = 3 * line; i < 3 * line + 3; ++i) t += std::string(labels[i]) + EurDumpValue(v[i]);
    EurDumpLine(k, t);
  }
}

void EurDumpBlock(EurCall& k, int p, const EurForces& f, const EurSection& s, const std::array<float, 6>& usec,
                  const EurStability& st) {
  // Without the dump its lines would be formed for nothing.
  if (!k.dump) return;
  MemberRunContext& c = *k.c;
  const int im = k.im;
  EurDumpLine(k, "");
  EurDumpLine(k, " Member: " + std::string(c.Mtxt(12).view().substr(0, 8)) + " Scttyp: " +
                     std::string(k.m.type) + " Loadcase: " + std::string(c.Mtxt(13).view().substr(0, 8)) +
                     " Position: " + strlib::IntText(p));
  EurDumpLine(k, " " + std::string(65, '-'));
  EurDumpSix(k, {" Fx       =", " Fy       =", " Fz       =", " Mx       =", " My       =", " Mz       ="}, f);
  EurDumpSix(k, {" Area     =", " Wymin    =", " Wzmin    =", " E-mod    =", " Fy       =", " Gamma_m  ="},
             {kvmpro.spro[Kvmpro::At(2, p)], kvmpro.spro[Kvmpro::At(8, im)], kvmpro.spro[Kvmpro::At(9, im)],
              kvmpro.smat[Kvmpro::At(1, p)], kvmpro.smat[Kvmpro::At(6, p)], k.gm});
  EurDumpSix(k, {" Ndtens   =", " Ndcomp   =", " Mycap    =", " Mzcap    =", " Vcapa    =", " a-ratio  ="},
             {s.R(1), s.R(2), s.R(3), s.R(4), s.R(5), s.R(6)});
  EurDumpSix(k, {" betaA    =", " betaWpy  =", " Wpy      =", " betaWpz  =", " Wpz      =", " Mpf      ="},
             {s.R(7), s.R(8), s.R(9), s.R(10), s.R(11), s.R(12)});
  // With von Mises alone EURINT has not run and usec holds zeros, so neither the shares nor the
  // stability values are shown.
  if (!k.sw.VmisOnly()) {
    std::string t = std::string(" n        =") + EurDumpValue(usec[1]) + " my       =" + EurDumpValue(usec[2]) +
                    " mz       =" + EurDumpValue(usec[3]);
    EurDumpLine(k, t);
    // Values the stability step did not reach, for instance after an early return, show as zero.
    if (p == im) {
      EurDumpSix(k, {" Mcr      =", " lamdab_LT=", " phi_LT   =", " chi_LT   =", " mu_LT    =", " kLT      ="},
                 {st.mcr, st.lbLT, st.phiLT, st.chiLT, st.muLT, st.kLT});
      EurDumpSix(k, {" lamdab_y =", " phi_y    =", " chi_y    =", " lamdab_z =", " phi_z    =", " chi_z    ="},
                 {st.lby, st.phiy, st.chiy, st.lbz, st.phiz, st.chiz});
      EurDumpSix(k, {" beta_My  =", " mu_y     =", " ky       =", " beta_Mz  =", " mu_z     =", " kz       ="},
                 {st.bMy, st.muy, st.ky, st.bMz, st.muz, st.kz});
    }
  }
  EurDumpLine(k, "");
}

// ---- the stability step at the middle position ------------------------------------------------

// The moments at the member's ends and middle, and the extremes along it,
// of one phase.
struct EurMoments {
  std::array<float, 3> my{}, mz{};
  float mymax = 0.0f, mzmax = 0.0f;
};

EurMoments EurPhaseMoments(const EurCall& k, int j) {
  EurMoments m;
  EurForces f{};
  // Start, middle, end: EURMCR and EURBTM receive the three moments in this order.
  const int at[3] = {k.i0, k.im, k.i1};
  for (std::size_t q = 0; q < 3; ++q) {
    stress::PHSFRC(at[q], j, f);
    m.my[q] = f[4];
    m.mz[q] = f[5];
  }
  for (int q = 1; q <= k.c->npos; ++q) {
    stress::PHSFRC(q, j, f);
    // The largest magnitude is kept with its sign, which the stability step compares with the
    // local moment. Moments of -80, 50 and 60 give -80. The first position seeds the value, so a
    // moment of zero everywhere stays zero.
    if (q == 1 || std::fabs(f[4]) > std::fabs(m.mymax)) m.mymax = f[4];
    if (q == 1 || std::fabs(f[5]) > std::fabs(m.mzmax)) m.mzmax = f[5];
  }
  return m;
}

bool EurLtbApplies(const EurCall& k) {
  const std::string_view t = k.m.type;
  // Lateral-torsional buckling is limited to these three types, and to sections whose second
  // moment about z is below that about y. A value near zero in Rbk 1 or 3 switches it off.
  const bool type = strlib::EqualFixed(t, "GIORHR") || strlib::EqualFixed(t, "GCHANR") || strlib::EqualFixed(t, "GBOX");
  return type && kvmpro.spro[Kvmpro::At(5, k.im)] < kvmpro.spro[Kvmpro::At(4, k.im)] && !(k.m.Rbk(1) < 1.0e-5f) &&
         !(k.m.Rbk(3) < 1.0e-5f);
}

float EurMomentFactor(const EurCall& k, const std::array<float, 3>& m, int manualSlot) {
  // A manual factor is taken as entered, from slot 8 for the y moments and 9 for the z moments;
  // otherwise it follows from the shape of the three moments.
  if (strlib::EqualFixed(k.c->Mtxt(7).view(), "MANUAL")) return k.m.Rbk(manualSlot);
  float b = 0.0f;
  EURBTM(m[0], m[1], m[2], b);
  return b;
}

// The relative slenderness of lateral-torsional buckling, with C1 and Mcr.
float EurLtbSlenderness(const EurCall& k, const EurMoments& mo, const EurSection& s, float fyp, float& c1,
                        EurStability& st) {
  EURMCR(mo.my[0], mo.my[1], mo.my[2], k.im, k.m, strlib::EqualFixed(k.c->Mtxt(9).view(), "MANUAL"), c1, st.mcr);
  // The square root of section moment capacity over Mcr: a capacity of 400 against an Mcr of 100
  // gives 2. The product of slots 8 and 9 is the effective modulus about y, reduced by the section
  // class.
  st.lbLT = std::sqrt(s.R(8) * s.R(9) * fyp / st.mcr);
  return st.lbLT;
}

// Returns false when the tension branch found nothing to check.
bool EurStabilityStep(EurCall& k, const EurMoments& mo, bool tension, float fyp, EurForces& f, EurSection& s,
                      std::array<float, 6>& usec, float& c1, EurStability& st, EurGoverning& g) {
  // The forces, section values and shares come in by reference and are overwritten here with those
  // for the extreme moments. The caller then dumps and stores the changed values.
  const int im = k.im;
  if (std::fabs(mo.mymax) >= 1.0e-10f) {
    // The section class found for the local moment is kept when the extreme has the opposite sign
    // and is more than about half as large. With 40 at the middle and -100 as extreme, the class
    // stays and only the moment changes.
    const bool keep = mo.mymax * f[4] < 0.0f && std::fabs(mo.mymax) > 0.499f * std::fabs(f[4]);
    f[4] = mo.mymax;
    if (!keep) EURCLS(im, k.m, f, k.fab, k.sw.elast, s);
  } else {
    EURCLS(im, k.m, f, k.fab, k.sw.elast, s);
  }
  // Done after the classification, which thus saw the local z moment; the resistances and shares
  // below use the extreme.
  if (std::fabs(mo.mzmax) >= 1.0e-10f) f[5] = mo.mzmax;
  // Brings back the strength the caller read after its own EURCLS, so that the resistances and the
  // slenderness rest on the same value even after a new classification.
  s.fyred = fyp;
  EURRES(im, k.m, f, k.gm, s);
  strlib::FText<8> lab;
  // Refills usec for the extreme moments. The label is dropped, because this step sets its own.
  EURINT(k.m.type, f, s, usec, lab);
  const float a = kvmpro.spro[Kvmpro::At(2, im)];
  const bool ltb = EurLtbApplies(k);
  if (tension) {
    const float w = s.R(8) * s.R(9);
    // Stress left at the compressed edge once 0.8 of the axial tension is taken off. Tension 100
    // and bending 200 give 80 - 200 = -120, and meff is then 120 times the modulus. A positive sum
    // means no compression, hence nothing to buckle.
    const float sm = 0.8f * f[0] / a - std::fabs(f[4] / w);
    bool applies = ltb && sm <= 0.0f;
    const float meff = std::fabs(sm) * w;
    if (!applies) return false;
    const float lb = EurLtbSlenderness(k, mo, s, fyp, c1, st);
    if (k.sw.Auto() && lb <= 0.4f) return false;
    st.phiLT = EurPhi(k.alphaLT, lb);
    st.chiLT = EurChi(k.alphaLT, lb);
    const float mb = st.chiLT * w * fyp / k.gm;
    if (g.Take(meff / mb + usec[3], "    Lbck")) {
      g.ax = 0.0f;
      g.uy = meff / mb;
      g.uz = usec[3];
      g.ny = g.nz = s.R(1);
      g.my = meff;
      g.mz = f[5];
      g.mdy = mb;
      g.mdz = s.R(4);
    }
    return true;
  }
  const float e = kvmpro.smat[Kvmpro::At(1, im)], fy = kvmpro.smat[Kvmpro::At(6, im)];
  // The slenderness at which the Euler stress equals yield: E 210000 and fy 235 give about 93.9.
  // Dividing by it makes the slenderness relative.
  const float l1 = numlb::kPiSingle * std::sqrt(e / fy);
  const float ly = k.lky / std::sqrt(kvmpro.spro[Kvmpro::At(4, im)] / a);
  const float lz = k.lkz / std::sqrt(kvmpro.spro[Kvmpro::At(5, im)] / a);
  const float ba = std::sqrt(s.R(7));
  st.lby = ly / l1 * ba;
  st.lbz = lz / l1 * ba;
  // The floor from slot 15 is applied to the more slender axis alone; equal values count as y.
  if (st.lbz <= st.lby) st.lby = std::max(st.lby, s.R(15));
  else st.lbz = std::max(st.lbz, s.R(15));
  // Returns true because the section checks may still have a row to store. The Euler and
  // slenderness limits at the end are passed over as well.
  if (k.sw.Auto() && st.lby < 0.2f && st.lbz < 0.2f) return true;
  st.phiy = EurPhi(k.alphaY, st.lby);
  st.chiy = EurChi(k.alphaY, st.lby);
  st.phiz = EurPhi(k.alphaZ, st.lbz);
  st.chiz = EurChi(k.alphaZ, st.lbz);
  const float nb = std::min(st.chiy * s.R(2), st.chiz * s.R(2));
  // Axial share before buckling; the factors below divide it by the chi of their own axis.
  const float np = std::fabs(f[0]) / s.R(2);
  // Stays zero where lateral-torsional buckling does not apply or AUTO skips it, leaving a
  // positive ky in force.
  float kltchi = 0.0f;
  if (ltb) {
    const float lb = EurLtbSlenderness(k, mo, s, fyp, c1, st);
    if (!(k.sw.Auto() && lb <= 0.4f)) {
      st.phiLT = EurPhi(k.alphaLT, lb);
      st.chiLT = EurChi(k.alphaLT, lb);
      const float blt = EurMomentFactor(k, mo.my, 8);
      // With a z slenderness of 1.2 and a factor of 1.3 this is 0.15 * 0.56 = 0.084. At an axial
      // share of 0.5 and gm 1.15, kLT becomes about 0.963.
      st.muLT = std::min(0.15f * (st.lbz * blt - 1.0f), 0.9f);
      st.kLT = std::min(1.0f - st.muLT * (np / st.chiz) / k.gm, 1.0f);
      kltchi = st.kLT / st.chiLT;
    }
  }
  const bool plastic = s.iclass[2] <= 2;
  st.bMy = EurMomentFactor(k, mo.my, 8);
  // Classes 1 and 2 add the plastic reserve. Slenderness 0.8, factor 1.3 and a modulus ratio of
  // 1.14 give -1.12 + 0.14 = -0.98; an axial share of 0.4 then gives ky = 1 + 0.98 * 0.4 / 1.15,
  // about 1.34. A negative mu thus amplifies the moment.
  st.muy = std::min(st.lby * (2.0f * st.bMy - 4.0f) +
                        (plastic ? s.R(9) / kvmpro.spro[Kvmpro::At(8, im)] - 1.0f : 0.0f), 0.9f);
  st.ky = std::min(1.0f - st.muy * (np / st.chiy) / k.gm, 1.5f);
  st.bMz = EurMomentFactor(k, mo.mz, 9);
  st.muz = std::min(st.lbz * (2.0f * st.bMz - 4.0f) +
                        (plastic ? s.R(11) / kvmpro.spro[Kvmpro::At(9, im)] - 1.0f : 0.0f), 0.9f);
  st.kz = std::min(1.0f - st.muz * (np / st.chiz) / k.gm, 1.5f);
  // Both modes multiply the same share usec[2], so comparing ky with kLT / chiLT is enough to pick
  // the worse one. The copy leaves st.ky unchanged for the dump.
  float ky = st.ky;
  bool ltbGoverns = false;
  if (ky <= kltchi) {
    ky = kltchi;
    ltbGoverns = true;
  }
  const float tax = std::fabs(f[0]) / nb, ty = std::fabs(ky * usec[2]), tz = std::fabs(st.kz * usec[3]);
  const bool stal = ltbGoverns && ty > 1.0e-6f;
  if (g.Take(tax + ty + tz, stal ? "    StaL" : "    Stab")) {
    g.ax = tax;
    g.uy = ty;
    g.uz = tz;
    g.ny = st.chiy * s.R(2);
    g.nz = st.chiz * s.R(2);
    // With the StaL label the moment carries kLT and the resistance carries chiLT, so that their
    // quotient matches the usage share stored in uy.
    g.my = (stal ? st.kLT : ky) * f[4];
    g.mz = st.kz * f[5];
    g.mdy = stal ? st.chiLT * s.R(3) : s.R(3);
    g.mdz = s.R(4);
  }
  // An axial force above either Euler load replaces the usage by the code 997, which EurStore
  // turns into the Euler message. It is assigned directly, past Take, so it overrides the check
  // that governed.
  if (std::fabs(f[0]) / k.ney > 1.0f || std::fabs(f[0]) / k.nez > 1.0f) {
    g.u = 997.0f;
    g.ny = k.ney;
    g.nz = k.nez;
  }
  // These are the plain slendernesses, length over radius of gyration, not the relative ones.
  // Coming last, the 995 replaces a 997 when the geometry switch is 1.
  if (ly > 250.0f || lz > 250.0f) {
    if (k.sw.geometry == 1) g.u = 995.0f;
    else k.marker = 995.0f;
  }
  return true;
}

// ---- one position ---------------------------------------------------------------------------

void EurTorsionWarning(EurCall& k, float tau, float fyp) {
  // The limit is half the design strength: 355 with gm 1.15 gives about 154.
  if (!k.warn || !(tau > 0.5f * fyp / k.gm)) return;
  k.warn = false;
  notika::MSGPUT("Warning: Torsion stress in member $$$$$$$$, load case $$$$$$$$");
  notika::MSGFTX(k.c->Mtxt(12).view().substr(0, 8));
  notika::MSGFTX(k.c->Mtxt(13).view().substr(0, 8));
  notika::MSGPUT("exceeds 50% of material strength (fy/ym)");
  notika::MSGUSE(2);
}

void EurStore(EurCall& k, int p, int j, const EurForces& f, const EurSection& s, const EurGoverning& g, float svm,
              float c1, float& retained) {
  MemberRunContext& c = *k.c;
  const float u = g.u;
  // The member's maximum is updated before the test on the row, since it spans positions while
  // retained covers one position.
  if (rowstore::UsageGoverns(u, c.ufmax)) {
    c.ufmax = u;
    c.iworst = p;
  }
  // A later phase replaces the row only with a strictly larger usage, so the earliest of equal
  // phases stays.
  if (!(u > retained)) return;
  retained = u;
  // Slot n goes to Resv(n), and the Ipf table set in EURCHK relies on this order. Slots 21 and 22
  // are zero here because their content is text, stored in Rtxt just below.
  const float slots[23] = {u,        g.ax,  f[0],  g.ny,      g.my,      g.mdy,  k.m.Rbk(4), k.m.Rbk(6),
                           g.uy,     kvmpro.smat[Kvmpro::At(6, p)], g.nz, g.mz, g.mdz, k.m.Rbk(5),
                           k.m.Rbk(7), g.uz, k.gm, svm, k.m.Rbk(1), c1, 0.0f, 0.0f,
                           static_cast<float>(c.iext[MemberRunContext::Pos(p)])};
  for (int n = 1; n <= 23; ++n) c.Resv(n, p) = slots[n - 1];
  c.Rtxt(21, p).assign(k.curves);
  if (k.classText.empty() || k.classes[0] != s.iclass[0] || k.classes[1] != s.iclass[1]) {
    k.classes = {s.iclass[0], s.iclass[1]};
    k.classText = strlib::IntText(s.iclass[0]) + " , " + strlib::IntText(s.iclass[1]);
  }
  c.Rtxt(22, p).assign(k.classText);
  c.Iphase(p) = j;
  c.Nres(p) = 23;
  c.Ufpos(p) = u;
  std::string label(g.label.view());
  if (u > 1.0f || k.marker > 900.0f) {
    // The codes are tested before the plain failure, as both exceed 1. The mark overwrites three
    // of the label's leading blanks, so "    Stab" becomes "*Fa Stab" or "*Sl Stab".
    if (std::fabs(u - 997.0f) < 1.0e-4f) label = "*Euler!*";
    else if (std::fabs(u - 995.0f) < 1.0e-4f || k.marker == 995.0f) label.replace(0, 3, "*Sl");
    else if (u > 1.0f) label.replace(0, 3, "*Fa");
  }
  c.Pmsg(p).assign(label);
}

void EurPosition(EurCall& k, int p) {
  MemberRunContext& c = *k.c;
  const bool mid = p == k.im;
  c.Pmsg(p).assign("");
  const float a = kvmpro.spro[Kvmpro::At(2, p)], fy = kvmpro.smat[Kvmpro::At(6, p)];
  const bool warnType = k.warnType, pipe = k.pipe, yShear = k.yShear, plated = k.plated;
  EurGoverning g;
  float retained = -1.0f;
  std::array<float, 7> s7{};
  std::array<std::int32_t, 2> ipnt{};
  for (int j = 1; j <= c.nphase; ++j) {
    EurForces f{};
    stress::PHSFRC(p, j, f);
    // With icpx 3 the phase is checked twice: first with its own forces, then with the axial force
    // from the stability stress. Both passes compete for the same row through retained.
    bool tension = false, second = c.icpx == 3;
    for (;;) {
      // Moments near zero become +1e-10, whatever their sign, so the classification and the checks
      // after it do not start from a zero moment.
      for (std::size_t q : {std::size_t{4}, std::size_t{5}})
        if (std::fabs(f[q]) < 1.0e-10f) f[q] = 1.0e-10f;
      if (f[0] / a > 0.0f) tension = true;
      EurSection s;
      EURCLS(p, k.m, f, k.fab, k.sw.elast, s);
      const float fyp = s.fyred;
      EURRES(p, k.m, f, k.gm, s);
      float svm = 0.0f, c1 = 0.0f;
      std::array<float, 6> usec{};
      EurStability st;
      // The torsion warning reads s7[3], so the stresses are needed for the warning types even
      // with the von Mises check off.
      if (k.sw.VmisOn() || warnType) stress::CODSTR("YIELD", p, "EQU", j, s7, ipnt);
      if (k.sw.VmisOn()) {
        svm = s7[6];
        // Uses the unreduced strength: a stress of 200 with fy 355 and gm 1.15 gives 200 / 308.7,
        // about 0.65.
        if (g.Take(svm / (fy / k.gm), "    vMis")) {
          g.ax = g.uy = g.uz = 0.0f;
          g.Resistances(f, s, s.R(1), s.R(2));
        }
      }
      if (warnType) EurTorsionWarning(k, s7[3], fyp);
      bool store = true;
      if (!k.sw.VmisOnly()) {
        if (k.sw.ShearOn()) {
          // Shear along z is the base case. The tube takes the resultant of both forces, so 3 and
          // 4 act as 5, and the types with shear along y take the worse of the two directions.
          float uv = std::fabs(f[2] / s.R(5));
          if (pipe) uv = std::sqrt(f[1] * f[1] + f[2] * f[2]) / s.R(5);
          else if (yShear) uv = std::max(uv, std::fabs(f[1] / s.R(6)));
          if (g.Take(uv, "    Shea")) {
            g.ax = g.uy = g.uz = 0.0f;
            g.Resistances(f, s, s.R(1), s.R(2));
          }
        }
        strlib::FText<8> lab;
        // Runs even with the interaction off, because the dump shows its shares.
        EURINT(k.m.type, f, s, usec, lab);
        if (k.sw.InteractionOn() && g.Take(usec[0], lab.view())) {
          // Plated sections of class 1 or 2 report the shares in usec 4 and 5 in place of 2 and 3.
          const bool pl = plated && s.iclass[2] <= 2;
          g.ax = usec[1];
          g.uy = pl ? usec[4] : usec[2];
          g.uz = pl ? usec[5] : usec[3];
          // Compression is negative: it is set against the compression capacity, tension and zero
          // force against the tension capacity.
          const float nd = f[0] < 0.0f ? s.R(2) : s.R(1);
          g.Resistances(f, s, nd, nd);
        }
        const bool sectionsOff = k.sw.vmis == 1 && k.sw.sect == 1;
        // The switches hold for the whole call, so the first phase already settles this and the
        // position can be left.
        if (sectionsOff && (!mid || k.sw.stab == 1)) {
          c.Pmsg(p).assign(kEurNoCheck);
          c.Nres(p) = 0;
          c.Ufpos(p) = 0.0f;
          return;
        }
        if (mid && k.sw.stab != 1) {
          // The moments along the member serve the stability step alone.
          const EurMoments mo = EurPhaseMoments(k, j);
          // The call stands on the left so that it runs in either case. Its false result matters
          // only when no section check has produced a usage worth storing.
          store = EurStabilityStep(k, mo, tension, fyp, f, s, usec, c1, st, g) || !sectionsOff;
          // A phase with nothing to check leaves the row of an earlier
          // phase as it is.
          if (!store && retained < 0.0f) {
            // Provisional: a later phase that does store overwrites the message, the count and the
            // usage.
            c.Pmsg(p).assign(kEurNoCheck);
            c.Nres(p) = 0;
            c.Ufpos(p) = 0.0f;
          }
        }
      }
      if (store) {
        // Torsion past the wall's capacity leaves the checks formed with the
        // reduced strength no meaning: the torsion's own usage stands for
        // them, the von Mises check keeping its unreduced strength.
        if (TorsionUsage(fy, s.tau) > 1.0f)
          g.u = std::max(TorsionFailingUsage(g.u, fy, s.tau), k.sw.VmisOn() ? svm / (fy / k.gm) : 0.0f);
        EurDumpBlock(k, p, f, s, usec, st);
        EurStore(k, p, j, f, s, g, svm, c1, retained);
      }
      if (!second) break;
      second = false;
      // The forces are read afresh, as the stability step may have replaced the moments by the
      // extremes. The axial stress times the area then gives the force of the second pass.
      stress::PHSFRC(p, j, f);
      stress::CODSTR("STABILITY", p, "MAX", j, s7, ipnt);
      f[0] = s7[0] * a;
    }
  }
}

}  // namespace

void EURCHK(MemberRunContext& c) {
  c.ufmax = 0.0f;
  c.iworst = 0;
  c.status = 0;
  EurCall k;
  k.c = &c;
  // The section leaves take the reference modulus at every position and
  // phase: one read serves the member's check.
  float eref = 210000.0f;
  k.sw = EurReadSwitches(eref);
  // Dumping needs both the setting and an open unit; EurDumpLine may still switch it off during
  // the call.
  k.dump = strlib::IsTrue(session::kvunit.dump2) && fio::IsOpen(session::kvunit.scratch1);
  const NpdPositions at = NpdMemberPositions(c);
  k.i0 = at.p1;
  k.im = at.pm;
  k.i1 = at.p2;
  const int im = k.im;
  k.fab = std::string(c.Mtxt(3).view().substr(0, 11));
  k.m = EurMember{c.Mtxt(14).view().substr(0, 8), k.fab, c.mdat};
  k.warnType = strlib::EqualFixed(k.m.type, "GIORHR") || strlib::EqualFixed(k.m.type, "GCHANR");
  k.pipe = strlib::EqualFixed(k.m.type, "GPIPE");
  k.yShear = strlib::EqualFixed(k.m.type, "GBEAMG") || strlib::EqualFixed(k.m.type, "GBARM");
  k.plated = strlib::EqualFixed(k.m.type, "GIORHR") || strlib::EqualFixed(k.m.type, "GBOX");
  k.m.refEmod = eref;
  const float e = kvmpro.smat[Kvmpro::At(1, im)], fy = kvmpro.smat[Kvmpro::At(6, im)];
  for (int axis = 1; axis <= 2; ++axis) {
    const std::string_view opt = c.Mtxt(axis).view();
    if (!strlib::EqualFixed(opt, "AUTO") && !strlib::EqualFixed(opt, "Auto")) continue;
    strlib::FText<2> cy, cz;
    EURBCV(im, k.m.type, k.sw.unitLen, k.fab, fy, e, cy, cz);
    // The chosen curve is written back over AUTO, and the letters and imperfection factors below
    // are read from there. This loop therefore has to come before them.
    c.Mtxt(axis).assign((axis == 1 ? cy : cz).trimmed());
  }
  const std::string_view ly = EurCurveLetter(c.Mtxt(1).view()), lz = EurCurveLetter(c.Mtxt(2).view());
  // The first letter is padded to two characters to keep the columns aligned: " A , C" beside "A0
  // , C".
  k.curves = std::string(2 - ly.size(), ' ') + std::string(ly) + " , " + std::string(lz);
  k.alphaY = EurCurveAlpha(c.Mtxt(1).view());
  k.alphaZ = EurCurveAlpha(c.Mtxt(2).view());
  k.alphaLT = EurRolled(k.fab) ? 0.21f : 0.49f;
  // Has to be set before the Euler loads below and before the positions, which divide by it.
  k.gm = c.Mdat(15);
  k.lky = c.Mdat(4) * c.Mdat(6);
  k.lkz = c.Mdat(5) * c.Mdat(7);
  const float pi2e = numlb::kPiSingle * numlb::kPiSingle * e;
  // Euler load divided by gm. In N and mm, E 210000, a second moment of 1e8 and a length of 10000
  // give about 2.07e6 / 1.15 = 1.80e6.
  k.ney = pi2e * kvmpro.spro[Kvmpro::At(4, im)] / (k.lky * k.lky * k.gm);
  k.nez = pi2e * kvmpro.spro[Kvmpro::At(5, im)] / (k.lkz * k.lkz * k.gm);
  for (int p = 1; p <= c.npos; ++p) EurPosition(k, p);
  for (int n = 1; n <= 22; ++n) {
    // Slots 1 to 8 form the first group, 9 to 15 the second and 16 to 22 the third. The later
    // groups start at 2, so slot 9 gets the pair 2, 2 and slot 22 the pair 3, 8. Slot 23 is stored
    // but gets no pair.
    c.Ipf(1, n) = n <= 8 ? 1 : n <= 15 ? 2 : 3;
    c.Ipf(2, n) = n <= 8 ? n : n <= 15 ? n - 7 : n - 14;
  }
}

}  // namespace kolvanter::checks
