// The code checks of members and cones (API-AISC and the others): the
// leaves every check shares, the check routines of the member driver's
// dispatch table, and their installation into that table.
//
// Stresses are positive in tension.  Force and stress components keep one
// order everywhere: 1 axial, 2 shear along local y, 3 shear along local z,
// 4 torsion, 5 bending about local y, 6 bending about local z.  The checks
// compute in single precision with the constants as written: branch
// boundaries depend on it.  Texts are fixed and blank-padded.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {


using rowstore::MemberRunContext;

// ---- WSD allowables ---------------------------------------------------------------------
// Allowable axial, bending and shear stress of the tube at JPOS: CKIND
// "YIELD", any other text the buckling form; scaled by FACLIM.
void ALTUBE(std::string_view ckind, float faclim, int jpos, std::span<const float> mdat, float& fa,
            float& fb, float& fv);
// Allowable axial compressive stress of a column (no limit-state factor).
void ALCOMP(float fye, float e, float klr, float q, float& fa);
// The moment reduction factor of the Cm kind CMKIND ("API-A", "API-B",
// otherwise the amplification form).
void CMFACT(std::string_view cmkind, float m1, float m2, float fact, float fe, float& cm);

// ---- LRFD leaves ------------------------------------------------------------------------
// Nominal axial, bending and shear strength of the tube at JPOS; CKIND
// "YIELD" gives FCN = Fy and leaves FXC, any other text the column
// strength from MDAT(14) with the local buckling strength FXC.
void NSTUBE(std::string_view ckind, int jpos, std::span<const float> mdat, float& fcn, float& fbn,
            float& fvn, float& fxc);
// Nominal shear strength of a web of depth H and thickness TW, stiffeners
// A apart (0: none); FVMAX = 0.6 FY.
void FVWEB(float a, float h, float tw, float fy, float e, float& fv, float& fvmax);
// The class of a web of slenderness WTR under the stresses at the points
// HSLIST of JPOS at phase JPHASE: "COMPACT", "NON COMPACT" or "SLENDER",
// with the governing (WTR, lambda_p, lambda_r) in SLEND.
void WEBCLS(int jpos, int jphase, std::span<const std::string_view> hslist, float phib, float fy,
            float e, float wtr, std::string_view limsta, std::span<float> slend,
            strlib::FText<11>& wclass);
// Nominal compressive strength FCR of a general section from MDAT(12),
// MDAT(13) and, unless OPT is "USEFC", its bending strength FBN as a
// stress for the lateral-torsional class LTBCLS.
void NSGEN(std::string_view opt, int jpos, float rz, float xlr, float xmr, float xlb, float cb,
           std::string_view ltbcls, std::span<const float> mdat, float& fcr, float& fbn);
// The lateral-torsional limits of a general section for the unbraced
// length XLB: RZ, SLEND (Lb, Lp, Lr over RZ), "PASS" or "FAIL", Lr, Mr.
void LTBLIM(int jpos, float xlb, float& rz, std::span<float> slend, strlib::FText<11>& ltbcls,
            float& xlr, float& xmr);
// The moment reduction factor of the LRFD checks.
void CMFACL(std::string_view cmkind, float xm1, float xm2, float fa, float fe, float phic, float& cm);
// Hoop buckling of a tube with ring stiffeners XLH apart: critical and
// elastic hoop buckling stress and elastic local buckling stress.
void HOOPBK(float xlh, float fy, float e, float d, float t, float& fhc, float& fhe, float& fxe);
// Plate buckling factor and stress ratio of a plate element with edge
// stresses S1, S2 (compression negative); KIND 2 an outstand (S1 at the
// free edge), any other an internal element.
void KSIGMA(float s1, float s2, int kind, float& xksig, float& psi);

// ---- check routines ---------------------------------------------------------------------
void YAAWPI(MemberRunContext& c);

// ---- tubular stability, hydrostatic and LRFD tube checks ----------------------------------
void SAAWPI(MemberRunContext& c);
void HAAWPI(MemberRunContext& c);
void YAALPI(MemberRunContext& c);
void SAALPI(MemberRunContext& c);
void HAALPI(MemberRunContext& c);

// ---- cone checks --------------------------------------------------------------------------
// The junction stresses of one side of a cylinder/cone junction: the
// localized bending FBM, the total FTOT and the hoop stress FH (tension
// positive, with the pressure term FHP) of a cylinder D, T meeting a cone
// TC at ALPHA, the side of wall TS checked; the ring's buckling stress FE
// and its bending FDELTA from the out-of-roundness DELTA (0 when DELTA is
// 0, the largest float with the sign of FH when |FH| reaches FE).
void CONJNC(float d, float t, float tc, float ts, float fa, float fb, float fhp, float alpha, float e,
            float delta, bool small, float& fbm, float& ftot, float& fh, float& fdelta, float& fe);
// The junction of a cone check, as the cone driver hands it over.
using runs::ConeJunction;
// The WSD and LRFD checks of one junction (positions 1 and 2) for one
// load case.
void CAAWPI(MemberRunContext& c, const ConeJunction& junction);
void CAALPI(MemberRunContext& c, const ConeJunction& junction);

// The moment-gradient factor Cb (1.0 to 2.3) from the moments at the first
// and last position and nearest mid-length.
void CBFACT(float m1, float m2, float mmid, float& cb);
// The 22 properties of a box of height HZ, web thickness TY, flange
// thicknesses TT (top) and TB, width BY with the flange widths BT and BB
// counted, and an ineffective web zone of height HWN (HWT the effective
// part next to the top flange) when HWN > 0; the slots not computed then
// are zero.
void BOXPRO(float hz, float ty, float tt, float tb, float by, float bt, float bb, float hwt,
            float hwn, std::span<float> prop);
// The box rules whose form is the system's own: the unsupported length
// Lc of a box flange from the end moments Msmall/Mbig as the section
// forces give them (SSQ = E/Fy), and the effective width of a wall of
// width W and thickness T under the stress F (C 0.288 or 0.254).
float BoxLc(float msmall, float mbig, float b, float ssq, float eref);
float BoxEffectiveWidth(float f, float t, float w, float e, float s, float c);
// The WSD yield and stability checks of box sections.
void YAAWBX(MemberRunContext& c);
void SAAWBX(MemberRunContext& c);
// The WSD yield and stability checks of I/H sections.
void YAAWIH(MemberRunContext& c);
void SAAWIH(MemberRunContext& c);
// The WSD yield and stability checks of unsymmetric I sections.
void YAAWUI(MemberRunContext& c);
void SAAWUI(MemberRunContext& c);
// The WSD yield and stability checks of channel sections.
void YAAWCH(MemberRunContext& c);
void SAAWCH(MemberRunContext& c);
// The WSD yield and stability checks of general beam and bar sections.
void YAAWGE(MemberRunContext& c);
void SAAWGE(MemberRunContext& c);
// The WSD member check: yield, stability and hydrostatic sub-checks of the
// section type at mid-length, the governing row per position in the member
// layout.  The sub-checks are those of the dispatch table.
void WSDCHK(MemberRunContext& c);

// The 22 properties of an I or H section of height HZ, web thickness TY,
// top flange BT by TT and bottom flange BB by TB (RT, RB not read), with an
// ineffective web zone of height HWN below the effective part HWT next to
// the top flange when HWN > 0; the slots not computed then are zero.
void IHPROP(float hz, float ty, float bt, float tt, float bb, float tb, float rt, float rb, float hwt,
            float hwn, std::span<float> prop);
// The LRFD yield and stability checks of general beam and bar, I/H,
// channel and box sections, and the LRFD member check: the sub-checks of
// the section type at mid-length, the governing row per position in the
// member layout.
void YAALGE(MemberRunContext& c);
void SAALGE(MemberRunContext& c);
void YAALIH(MemberRunContext& c);
void SAALIH(MemberRunContext& c);
void YAALCH(MemberRunContext& c);
void SAALCH(MemberRunContext& c);
void YAALBX(MemberRunContext& c);
void SAALBX(MemberRunContext& c);
void LRFCHK(MemberRunContext& c);
// ---- NPD-NS3472 leaves and checks --------------------------------------------------------
// The equivalent moment MEQ and the largest moment MMAX of the moments M
// (3) at end 1, mid-length and end 2 about one axis.
void EQVMOM(std::span<const float> m, float& meq, float& mmax);
// Elastic buckling stresses of the wall of a tube D, T of length L under
// axial compression FEA, bending FEM and hydrostatic pressure FEH.
void CYLBUC(float e, float fy, float nu, float d, float t, float l, float& fea, float& fem, float& feh);
// The buckling curve's reduction factor at the relative slenderness LBAR
// for the imperfection factor ALPHA: 1 below 0.2.
float BucklingChi(float alpha, float lbar);
// The yield checks of tubes and of the other section types.
void YNPDPI(MemberRunContext& c);
void YNPDGE(MemberRunContext& c);
// The stability checks of tubes and of the other section types: one row.
void SNPDPI(MemberRunContext& c);
void SNPDGE(MemberRunContext& c);
// The cone check of one junction.
void CNPDPI(MemberRunContext& c, const ConeJunction& junction);
// ---- NOR-EURO ------------------------------------------------------------------------------
// The member check of every section type: von Mises, shear and section
// interaction per position, stability at mid-length, one row per position.
void EURCHK(MemberRunContext& c);
// ---- NORSOK N-004 checks -------------------------------------------------------------------
// The member check of tubes, one row per position, and the cone check of
// one junction.
void NSOKPI(MemberRunContext& c);
void CNSOPI(MemberRunContext& c, const ConeJunction& junction);

// Every routine of the member driver's dispatch table into its entry.
void InstallCheckRoutines();

}  // namespace kolvanter::checks
