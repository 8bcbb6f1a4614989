// Internal to the checks library: the load-and-resistance-factor
// capacities of plated sections (I/H, channel, box) that their yield and
// stability checks call per position and phase, the column strength and
// beam-column interaction those checks share, and the classification table
// they write to the buckling-length dump.
//
// Classes are "COMPACT", "NON COMPACT" and "SLENDER"; a lateral-torsional
// class "PASS" or "FAIL".  Slenderness triples are (value, lambda_p,
// lambda_r).  A check kind is "YIELD", "USEFC" (a yield check that takes
// the column strength) or "STABILITY"; the box adds "YIELDBEZ" and
// "STABILBEZ" for bending about z of the turned box.  The kind is read,
// never rewritten.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <initializer_list>
#include <span>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/plate.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

using ClassText = strlib::FText<11>;

// ---- I/H sections ------------------------------------------------------------------------
// The class of the compressed flange at JPOS, phase JPHASE (corners 10 to
// 13), with its width BFC and thickness TFC (left as they are when no
// corner is compressed, ITENS true then).
void FLCLIH(int jpos, int jphase, float fy, float e, std::string_view fab, std::string_view limsta,
            float bt, float tt, float bb, float tb, float wtr, float& bfc, float& tfc,
            std::span<float> fslend, ClassText& fclass, bool& itens);
// The lateral-torsional constants of the I/H section at JPOS for the
// unbraced length XLB.
void LTBLIH(int jpos, float xlb, std::string_view fab, float& cw, float& x1, float& x2, float& rz,
            std::span<float> lslend, ClassText& ltbcls, float& xlr, float& xmr);
// The nominal axial strength FCR and bending strengths FBY, FBZ (stresses).
void NSIORH(std::string_view ckind, std::string_view fab, int jpos, float rz, float xlr, float xmr,
            float xlb, float cb, std::string_view wclass, std::string_view fclass,
            std::string_view ltbcls, float cw, float tfc, float bfc, bool isym,
            std::span<const float> mdat, bool itens, float x1, float x2,
            std::span<const float> wslend, std::span<const float> fslend,
            std::span<const float> lslend, float& fcr, float& fby, float& fbz);

// ---- channel sections ----------------------------------------------------------------------
void FLCLCH(int jpos, int jphase, float fy, float e, std::string_view fab, std::string_view limsta,
            float b1, float t1, float b2, float t2, float& bfc, float& tfc, std::span<float> fslend,
            ClassText& fclass, bool& itens);
void LTBLCH(int jpos, float xlb, std::string_view fab, float& cw, float& x1, float& x2, float& rz,
            std::span<float> lslend, ClassText& ltbcls, float& xlr, float& xmr);
void NSCHAN(std::string_view ckind, std::string_view fab, int jpos, float rz, float xlr, float xmr,
            float xlb, float cb, std::string_view wclass, std::string_view fclass,
            std::string_view ltbcls, float cw, float tfc, float bfc, std::span<const float> mdat,
            bool itens, float x1, float x2, std::span<const float> wslend,
            std::span<const float> fslend, std::span<const float> lslend, float& fcr, float& fby);

// ---- box sections --------------------------------------------------------------------------
void FLCLBX(int jpos, int jphase, float fy, float e, std::string_view limsta, float b1, float t1,
            float b2, float t2, float& bfc, float& tfc, std::span<float> fslend, ClassText& fclass,
            bool& itens);
// AXSTXT "WEAK" for bending about z, any other text about y.
void LTBLBX(int jpos, float xlb, std::string_view axstxt, float& rz, std::span<float> lslend,
            ClassText& ltbcls, float& xlr, float& xmr);
// FBY about the bending axis of the kind, FBZ about the other.
void NSBOX(std::string_view ckind, std::string_view fab, int jpos, int jphase, float rz, float xlr,
           float xmr, float xlb, float cb, std::string_view wclass, std::string_view fclass,
           std::string_view ltbcls, float tfc, float bfc, std::span<const float> mdat, bool itens,
           std::span<const float> wslend, std::span<const float> fslend,
           std::span<const float> lslend, float& fcr, float& fby, float& fbz);
// The effective width BE of a stiffened element of width B, thickness T
// and ratio b/t RATIO under the normal stress F (compression negative).
void EFFWID(float ratio, float f, float e, float b, float t, float& be);

// ---- shared by the plated checks -----------------------------------------------------------
// The geometry, material and property values K of position JPOS.
inline float LrSgeo(int k, int jpos) { return access::kvmpro.sgeo[access::Kvmpro::At(k, jpos)]; }
inline float LrSmat(int k, int jpos) { return access::kvmpro.smat[access::Kvmpro::At(k, jpos)]; }
inline float LrSpro(int k, int jpos) { return access::kvmpro.spro[access::Kvmpro::At(k, jpos)]; }

// The reference modulus in ksi that turns the ksi constants into the
// model's units.
float LrfdEref();

// The column strength of slenderness parameter LAM with the form factor Q.
inline float LrfdColumnStrength(float lam, float q, float fy) {
  if (lam * std::sqrt(q) > 1.5f) return 0.877f * fy / (lam * lam);
  return q * fy * std::pow(0.658f, q * lam * lam);
}

// The value between TOP and the limit ML over the triple T (value,
// lambda_p, lambda_r), by linear interpolation.
inline float LrfdInelastic(float top, float ml, std::span<const float> t) {
  return top - (top - ml) * (t[0] - t[1]) / (t[2] - t[1]);
}

// The beam-column interaction of an axial usage RA (|RA| judged) with the
// bending usages RBY and RBZ.
inline float LrfdInteraction(float ra, float rby, float rbz) {
  if (std::fabs(ra) >= 0.2f) return ra + 0.8888889f * (rby + rbz);
  return ra / 2.0f + rby + rbz;
}

// True when the limit state is a seismic one ("QUAKE " or "QUAKEB").
inline bool LrfdSeismic(std::string_view limsta) {
  return limsta.size() >= 5 && limsta.substr(0, 5) == "QUAKE";
}

// The lateral buckling factor at phase K: MDAT(3) for a "MANUAL" kind,
// otherwise from the moments about y at the first and last positions and
// at MID.
float LrfdMomentGradient(const rowstore::MemberRunContext& c, int mid, int k);
// The axial force at position MID, phase K.
float LrfdAxialForce(int mid, int k);

// The amplified beam-column interaction of a compressed position P at
// phase K, point by point of POINTS (stress point names, or "MAX"), with
// the nominal strengths FCR, FBY, FBZ and the lateral buckling factor CB;
// H2 the floor of the combined-stress ratio.  Keeps the member's and the
// position's governing usage and writes the twenty stability slots.
// False when the position failed by the Euler stress (EULER set): its
// other points and phases are not checked.
struct LrfdCompressed {
  float fcr = 0.0f, fby = 0.0f, fbz = 0.0f, cb = 1.0f;
};
bool LrfdCornerInteraction(rowstore::MemberRunContext& c, int p, int k,
                           std::initializer_list<std::string_view> points, const LrfdCompressed& n,
                           bool h2, bool& euler, float& best, bool& written);
// The print fields of the twenty stability slots.
void LrfdStabilityFields(rowstore::MemberRunContext& c);

// The class of the compressed flange from the corners POINTS (the first
// two on flange 1 of B1 by T1, the others on flange 2), a corner counting
// when its normal stresses sum below zero: the ratio RATIO times b/t
// against the limits LP and LR, the corner of the largest ratio over LP
// governing (the first on ties).
void LrfdFlangeScan(int jpos, int jphase, std::span<const std::string_view> points, float ratio, float b1,
                    float t1, float b2, float t2, float lp, float lr, float& bfc, float& tfc,
                    std::span<float> fslend, ClassText& fclass, bool& itens);
// The lateral-torsional constants of an I/H or channel section of area A,
// Iz, Sy, torsion constant J and warping constant CW for the unbraced
// length XLB.
void LrfdLtbConstants(int jpos, float a, float iz, float sy, float j, float cw, float xlb,
                      std::string_view fab, float& x1, float& x2, float& rz, std::span<float> lslend,
                      ClassText& ltbcls, float& xlr, float& xmr);
// The moment of compact web and flange: inside Lr (PASS) the plastic moment
// down to Mr over Lp to Lr, beyond it the elastic buckling moment; at most
// MP.
float LrfdCompactMoment(bool pass, float mp, float lp, float xlb, float xlr, float xmr, float cb, float e,
                        float iz, float j, float cw);
// The smaller of the moments of web and flange local buckling of an I/H
// or channel section (elastic modulus SY, web triple WSLEND, flange class
// FCLASS and triple FSLEND), at most MP.
float LrfdLocalMoment(bool wcompact, std::string_view fclass, float mp, float xmr, float sy,
                      std::span<const float> wslend, std::span<const float> fslend, bool rolled, float kc,
                      float e, float fy);
// One buckling part of the plate-girder rules: FY up to LP, the inelastic
// form with CB to LR, CPG/lambda^2 beyond; CLOSED puts LP and LR in the
// lower range, otherwise in the upper one.
float LrfdGirderPart(float lam, float lp, float lr, float cpg, float cb, float fy, bool closed);
// The plate-girder bending reduction of a web of slenderness HTW with the
// web-to-flange area ratio AR at the critical stress FC.
float LrfdGirderReduction(float ar, float htw, float e, float fc);
// The form factor Q of a slender flange of ratio LF, rolled or welded with
// the buckling factor KC; false (Q untouched) below the first limit.
bool LrfdSlenderFlangeQ(float lf, bool rolled, float kc, float e, float fy, float& q);
// The shear at the web points POINTS of position P, phase K (web shear
// strength FV, torsion FVMAX), with the combined-stress floor FLOOR when it
// is not zero, into ROW when larger.
void LrfdWebShear(int p, int k, std::span<const std::string_view> points, float phiv, float fv, float fvmax,
                  float floor, PlateYieldRow& row);
// The shear and the axial-and-bending interaction at the flange points
// POINTS with the strengths N (FBZ also shown in the row); H2 the
// combined-stress floors of shear (FLOOR) and of normal stress.
void LrfdFlangePoints(const rowstore::MemberRunContext& c, int p, int k, std::span<const std::string_view> points,
                      const LrfdCompressed& n, float fv, float fvmax, bool h2, PlateYieldRow& row);

// The buckling-length dump of the classifications, when it is switched on:
// the heading of member and load case for the check named WHAT ("I/H,
// yield check"); LEAD the first line (blank, or five blanks).
void LrfdClassHeading(rowstore::MemberRunContext& c, std::string_view what, std::string_view lead);
// The phase line of a load case of more than one phase.
void LrfdClassPhase(const rowstore::MemberRunContext& c, int phase);
// One row: position, flange class and triple, web class and triple.
void LrfdClassRow(int jpos, std::string_view fclass, std::span<const float> fslend,
                  std::string_view wclass, std::span<const float> wslend);

// The positions of a stability check of a plated section: a phase whose
// axial stress at the point TEST is compressive is checked at the CORNERS
// with the strengths STRENGTHS(p, k) gives (BEGIN(p) starts a position),
// a position never compressed carries the tension note; H2 as for
// LrfdCornerInteraction.
template <class Begin, class Strengths>
void LrfdStabilityPositions(rowstore::MemberRunContext& c, std::string_view test,
                            std::initializer_list<std::string_view> corners, bool h2, Begin begin,
                            Strengths strengths) {
  c.ufmax = 0.0f;
  bool euler = false;
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  for (int p = 1; p <= c.npos; ++p) {
    begin(p);
    c.Pmsg(p).assign("");
    bool written = false;
    float best = -1.0f;
    for (int k = 1; k <= c.nphase; ++k) {
      LrfdClassPhase(c, k);
      stress::CODSTR("STABILITY", p, test, k, s, ipnt);
      if (s[0] >= 0.0f) {
        if (!written) TubeNote(c, p, kTubeTension, 0.0f);
        continue;
      }
      if (!LrfdCornerInteraction(c, p, k, corners, strengths(p, k), h2, euler, best, written)) break;
    }
  }
  LrfdStabilityFields(c);
}

// The positions of a yield check of a plated section: BEGIN(p) starts a
// position and gives its web depth and thickness for the web shear
// strength, STRENGTHS(p, k) the strengths of a phase; then shear at the
// WEB points, shear and interaction at the FLANGE points (H2 the combined-
// stress floors), the phase of the largest usage kept.
template <class Begin, class Strengths>
void LrfdYieldPositions(rowstore::MemberRunContext& c, std::span<const std::string_view> web,
                        std::span<const std::string_view> flange, bool h2, Begin begin, Strengths strengths) {
  c.ufmax = 0.0f;
  const float phiv = c.resfac[8];
  for (int p = 1; p <= c.npos; ++p) {
    const auto [h, tw] = begin(p);
    const float e = LrSmat(1, p), fy = LrSmat(6, p);
    float fv = 0.0f, fvmax = 0.0f;
    FVWEB(c.Mdat(2), h, tw, fy, e, fv, fvmax);
    c.Pmsg(p).assign("");
    float best = -1.0f;
    for (int k = 1; k <= c.nphase; ++k) {
      LrfdClassPhase(c, k);
      PlateYieldRow row;
      const LrfdCompressed n = strengths(p, k);
      LrfdWebShear(p, k, web, phiv, fv, fvmax, h2 ? phiv * 0.6f * fy : 0.0f, row);
      LrfdFlangePoints(c, p, k, flange, n, fv, fvmax, h2, row);
      row.allowV = fv;
      PlateYieldPhase(c, p, k, row, best);
    }
  }
  PlateYieldFields(c);
}

}  // namespace kolvanter::checks
