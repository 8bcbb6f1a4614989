// TUBLIB, the parametric SCF library for tubular joints.
//
// Stateless single-precision equations of simple T/Y, X, K and KT joints
// (Efthymiou: axial load, in-plane bending IPB and out-of-plane bending
// OPB, chord and brace side, saddle and crown, with chord-end fixity terms,
// the short-chord factors F1 to F4 and the carry-over terms under OPB), the
// overlap classification of a brace pair, and the validity checks and
// influence routines of gapped K and KT joints used by the LLOYDS rule.
//
// Parameters: beta = d/D, gamma = D/(2T), tau = t/T, theta the brace angle in
// radians, alpha = 2L/D, c the chord-end fixity (0.5 ... 1.0), zeta = gap/D
// (negative for an overlap).  Every equation is evaluated once, in single
// precision, in the order written: base value, short-chord factor, the
// opposite-brace factor (1 - 0.26x^3), then the floor.  The equations guard
// nothing: parameters outside the validity ranges are the caller's.
//
// Trace lines go through the message library at level 1.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tublib {

// ---- short-chord factors (the callers test alpha < 12) -------------------
float SCESCF1(float beta, float gamma, float alpha);
float SCESCF2(float beta, float gamma, float alpha);
float SCESCF3(float beta, float gamma, float alpha);
float SCESCF4(float beta, float gamma, float alpha);

// The axial-load equations of a T/Y joint before the short-chord factor
// and the lower limits that the routines below apply: the brace saddle,
// the chord crown (with the fixity c) and the brace crown's part without
// the fixity term, the last one also that of an X joint's brace crown.
float TyBraceSaddle(float gamma, float tau, float beta, float theta, float alpha);
float TyChordCrown(float gamma, float tau, float beta, float theta, float alpha, float c);
float CrownBase(float gamma, float beta);

// ---- T/Y joints ----------------------------------------------------------
// sc switches the short-chord factor on (applied only when alpha < 12; F1
// when c < 0.8, else F2); x is the opposite-brace beta of the factor
// (1 - 0.26x^3), 0 for none.  SCETACS sets a beta above 1 to 1 in the
// caller's variable before it evaluates.
float SCETACS(float gamma, float tau, float& beta, float theta, float alpha, bool sc, float c,
              float x);
float SCETACC(float gamma, float tau, float beta, float theta, float alpha, float c);
float SCETABS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c,
              float x);
float SCETABC(float gamma, float tau, float beta, float alpha, float c);
float SCETICC(float gamma, float tau, float beta, float theta);
float SCETIBC(float gamma, float tau, float beta, float theta);
// Without F3; the callers apply it.
float SCETOCS(float gamma, float tau, float beta, float theta);
float SCETOBS(float gamma, float tau, float beta, float theta, float alpha, bool sc);

// ---- X joints ------------------------------------------------------------
float SCEXACS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c);
// The T/Y forms take F2 whatever the fixity; SCEXYCS sets a beta above 1 to
// 1 in the caller's variable.
float SCEXYCS(float gamma, float tau, float& beta, float theta, float alpha, bool sc, float c,
              float x);
float SCEXACC(float gamma, float tau, float beta, float theta);
float SCEXABS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float c);
float SCEXYBS(float gamma, float tau, float beta, float theta, float alpha, bool sc, float x);
float SCEXABC(float gamma, float beta);
float SCEXOCS(float gamma, float tau, float beta, float theta, float alpha, bool sc);
float SCEXOBS(float gamma, float tau, float beta, float theta, float alpha, bool sc);

// ---- K joints (A the brace considered, B the other brace) ---------------
float SCEKACH(float beta, float tau, float zeta, float gamma, float theta, float thetaMin,
              float thetaMax, float betaMin, float betaMax);
float SCEKABR(float beta, float tau, float zeta, float gamma, float theta, float thetaMin,
              float thetaMax, float betaMin, float betaMax, float cov);
float SCEKOCO(float gamma, float tauA, float betaA, float betaB, float thetaA, float alpha,
              float zeta, bool sc);
float SCEKOBO(float gamma, float tauA, float betaA, float betaB, float thetaA, float alpha,
              float zeta, bool sc);
// alpha is not used.
float SCEKOCS(float betaA, float betaB, float tauA, float tauB, float zeta, float alpha,
              float gamma, float thetaA, float thetaB, float betaMax);
float SCEKOBS(float betaA, float betaB, float tauA, float tauB, float zeta, float alpha, bool sc,
              float gamma, float thetaA, float thetaB, float betaMax);

// ---- KT joints (B the central brace, A and C the outer braces) ----------
// Own terms only; the carry-over of the other braces is the caller's.
float SCEKTCS(float betaA, float betaB, float betaC, float tauB, float zetaAB, float zetaBC,
              float alpha, bool sc, float gamma, float thetaB);
float SCEKTOS(float betaA, float betaB, float betaC, float tauA, float zetaAB, float zetaBC,
              float alpha, bool sc, float gamma, float thetaA);

// ---- overlap classification ---------------------------------------------
// Brace considered (t1, d1) against its neighbour (t2, d2) at a negative
// gap g.  Option 1: overlapping brace (class 1, cov 0.5); option 2: through
// brace (class 2, cov 1.0); option 0: chosen from the thicknesses and, inside
// the band 0.99 ... 1.01 of t1/t2, the diameters.  Then, when
// -(g/d1) cos(theta) > 0.3, the factor becomes 1.2; otherwise it keeps the
// value it came with.  Any other option is a programming error: the message
// and the system-error exit.
void OVLAP(int option, float theta, float g, float t1, float t2, float d1, float d2,
           int& overlapClass, float& cov, float& factor);

// One 80-column message line at level 1: the label, then each value after
// one blank in the "Pretty" form.
void SCEPRNV(std::string_view label, std::span<const float> values);

// ---- validity of the K and KT joint routines ----------------------------
// One parameter against its range, shared by the validity checks of the
// parametric rules: below the lower bound the status becomes statusBelow,
// above the upper bound (none when upper is negative) statusAbove, and the
// value takes the bound; with trace on "NAME = value below lower limit of
// bound" (or "above upper limit of") is reported at level 1.  A value that
// is not a number, or infinite with no upper bound, counts as below.
void ScfLimit(std::string_view name, float& value, float lower, int statusBelow, float upper,
              int statusAbove, bool trace, int& status);
// Nothing happens unless check is true.  A violated parameter takes its
// bound and sets the status (the last violation counts); with trace on the
// value and the bound are reported at level 1.
void SCIVAL(bool check, bool trace, float& beta, float& gamma, float& tau, float& theta,
            float& alpha, int& status);
void SCIZET(bool check, bool trace, float& beta, float& theta, float& zeta, int& status);

// ---- K and KT joint influence SCFs --------------------------------------
// Eight results in the library's order.
enum LibSlot : int {
  kChAxSa = 0,  // chord axial saddle
  kChAxCr,      // chord axial crown
  kBrAxSa,      // brace axial saddle
  kBrAxCr,      // brace axial crown
  kChIpbCr,     // chord IPB crown
  kBrIpbCr,     // brace IPB crown
  kChOpbSa,     // chord OPB saddle
  kBrOpbSa      // brace OPB saddle
};
using Scf8 = std::array<float, 8>;

// K joint, brace A loaded alone / both braces loaded.
void SCIKSB(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float zeta, float alpha, float c, bool trace, Scf8& scf);
void SCIKBB(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float zeta, float alpha, float c, bool trace, Scf8& scf);
// KT joint, outer brace A loaded alone; zetaAC between the outer braces.
void SCIKTK(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float alpha, float c,
            float betaB, float thetaB, bool trace, Scf8& scf);
// KT joint, outer brace A with all braces loaded.
void SCIKTO(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float zetaBC, float alpha,
            float c, float betaB, float thetaB, bool trace, Scf8& scf);
// KT joint, central brace B loaded alone.
void SCIKTT(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaBC, float alpha, float c,
            float betaB, float thetaB, bool trace, Scf8& scf);
// KT joint, central brace B with all braces loaded.
void SCIKTC(float betaA, float betaC, float gamma, float tauA, float tauB, float tauC,
            float thetaA, float thetaC, float zetaAB, float zetaAC, float zetaBC, float alpha,
            float c, float betaB, float thetaB, bool trace, Scf8& scf);

// Base SCFs of a simple T/Y joint in the order chord axial saddle, chord
// axial crown, brace axial saddle, brace axial crown, chord OPB saddle,
// brace OPB saddle, chord IPB crown, brace IPB crown.
void SCITYB(float beta, float gamma, float tau, float theta, Scf8& base);
// Saddle and crown factors of brace X beside brace Y.
void SCIRDF(float betaX, float betaY, float gamma, float tauX, float tauY, float thetaX,
            float thetaY, float zeta, float& s, float& c);
// Influence of loaded brace Y on brace X, in the order of SCITYB.
void SCIIFN(float betaX, float betaY, float gamma, float tauX, float tauY, float thetaX,
            float thetaY, float zeta, Scf8& influence);

// Version routine, registered as VERSION_23.
void VERSION_23(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace tublib
