// Parametric SCF equation groups of the rules EFTHYMIOU and LLOYDS.
//
// One small function per published Efthymiou equation of simple T/Y, X, K
// and KT joints (SCQ...), and one group function per joint type and load
// mode (SCG...) that evaluates its equations, applies the short-chord
// correction and hands back the hot-spot SCFs.  The groups neither check
// validity ranges nor apply ring-stiffener ratios: the caller does both
// (scfpar.h).  Single precision; angles in radians; no state.
//
// Parameters: beta = d/D, gamma = D/(2T), tau = t/T, theta the brace angle,
// alpha = 2L/D, c the chord-end fixity (already limited to 0.5 ... 1.0),
// zeta = gap/D (negative for an overlap), cov the overlap coefficient of the
// K brace equation (0 ... 1), ring true for a ring-stiffened joint.  In the K
// and KT groups brace A is the brace whose SCFs are computed (in SCGKTC the
// central brace B); in a KT joint B is the central brace.
//
// Short-chord factor of a group: F1 when c < 0.8, else F2 (axial groups);
// F3 (T/Y and X OPB); F4 (K and KT OPB).  Each is 1 when alpha >= 12, and
// the groups take 1 for a ring-stiffened joint.
#pragma once

namespace scf {

// ---- groups -----------------------------------------------------------------
void SCGTYA(float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
            float& chordSaddle, float& chordCrown, float& braceSaddle, float& braceCrown);
void SCGTYI(float beta, float gamma, float tau, float theta, float& chordCrown,
            float& braceCrown);
void SCGTYO(float beta, float gamma, float tau, float theta, float alpha, bool ring,
            float& chordSaddle, float& braceSaddle);
void SCGXJA(float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
            float& chordSaddle, float& chordCrown, float& braceSaddle, float& braceCrown);
void SCGXJO(float beta, float gamma, float tau, float theta, float alpha, bool ring,
            float& chordSaddle, float& braceSaddle);
void SCGKJA(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
            float zeta, float cov, float& chordSaddle, float& chordCrown, float& braceSaddle,
            float& braceCrown);
void SCGKJI(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
            float zeta, float& chordCrown, float& braceCrown);
void SCGKJO(float betaA, float betaB, float gamma, float tauA, float tauB, float thetaA,
            float thetaB, float alpha, float zeta, bool ring, float& chordSaddle,
            float& braceSaddle);
// KT joint under OPB: outer brace A (SCGKTO) and central brace B (SCGKTC).
void SCGKTO(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB,
            float tauC, float thetaA, float thetaB, float thetaC, float alpha, float zetaAB,
            float zetaBC, bool ring, float& chordSaddle, float& braceSaddle);
void SCGKTC(float betaA, float betaB, float betaC, float gamma, float tauA, float tauB,
            float tauC, float thetaA, float thetaB, float thetaC, float alpha, float zetaAB,
            float zetaBC, bool ring, float& chordSaddle, float& braceSaddle);

// ---- short-chord factors (1 when alpha >= 12) ---------------------------------
float SCQF1(float beta, float gamma, float alpha);
float SCQF2(float beta, float gamma, float alpha);
float SCQF3(float beta, float gamma, float alpha);
float SCQF4(float beta, float gamma, float alpha);

// ---- single-brace equations ---------------------------------------------------
// T/Y chord saddle under axial load with fixed ends, and that value plus the
// fixity term with c1 = 2(c - 0.5).
float SCQTCS(float beta, float gamma, float tau, float theta);
float SCQTCF(float beta, float tau, float theta, float alpha, float c1, float base);
// T/Y chord crown with c2 = c/2, brace saddle, brace crown with c3 = c/5.
float SCQTCC(float beta, float gamma, float tau, float theta, float alpha, float c2);
float SCQTBS(float beta, float gamma, float tau, float theta, float alpha);
float SCQTBC(float beta, float gamma, float tau, float alpha, float c3);
// Chord and brace crown under IPB.
float SCQICC(float beta, float gamma, float tau, float theta);
float SCQIBC(float beta, float gamma, float tau, float theta);
// T/Y chord saddle under OPB, and the brace saddle OPB SCF from a chord
// saddle OPB SCF x.
float SCQTOC(float beta, float gamma, float tau, float theta);
float SCQOBS(float beta, float gamma, float tau, float x);
// X joints: chord saddle, chord crown, brace saddle, brace crown (axial),
// chord saddle OPB.
float SCQXCS(float beta, float gamma, float tau, float theta);
float SCQXCC(float beta, float gamma, float tau, float theta);
float SCQXBS(float beta, float gamma, float tau, float theta);
float SCQXBC(float beta, float gamma);
float SCQXOC(float beta, float gamma, float tau, float theta);

// ---- K and KT equations ----------------------------------------------------------
// K chord and brace under balanced axial load (chord the chord SCF).
float SCQKCA(float betaA, float betaB, float gamma, float tauA, float thetaA, float thetaB,
             float zeta);
float SCQKBA(float betaA, float gamma, float tauA, float thetaA, float thetaB, float zeta,
             float chord, float cov);
// Chord OPB with carry-over from the T/Y chord OPB SCFs xA, xB (xC) of the
// braces: K joint, KT outer brace A, KT central brace B.
float SCQKOC(float betaA, float betaB, float gamma, float thetaA, float zeta, float xA,
             float xB);
float SCQKTA(float betaA, float betaB, float betaC, float gamma, float thetaA, float thetaB,
             float zetaAB, float zetaBC, float xA, float xB, float xC);
float SCQKTB(float betaA, float betaB, float betaC, float gamma, float thetaB, float zetaAB,
             float zetaBC, float xA, float xB, float xC);

}  // namespace scf
