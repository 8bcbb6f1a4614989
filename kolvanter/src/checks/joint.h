// The tubular-joint leaves of the punching-shear checks: the split of a
// brace end's joint type into shares by the way its normal force is
// balanced (load path), and the strength, chord-action and resistance
// factors of each code, mixed over the brace's joint types.
//
// A joint-type list holds NJT names of 3 characters out of "YT", "X",
// "K", "KTK", "KTT" with one share in percent each.  The factors of a
// mixed type are the share-weighted means of the factors of its types;
// a name none of the formulas knows counts as YT.  Sums of shares of 0
// or less, and lists the classification cannot use, are impossible
// states and end the program.  Everything is in single precision.
#pragma once

#include <cstdint>
#include <span>

#include "startup/text/ftext.h"

namespace kolvanter::checks {

using JointName = strlib::FText<3>;

// ---- classification by load path -----------------------------------------------------
// The shares JPER of the list NAMES from the normal force QCURR of the
// brace under check, those of its near braces QNEAR2, QNEAR3 and the sum
// QFAR of its far braces.  QCHORD is not used.
void JBALAN(float qcurr, float qnear2, float qnear3, float qfar, float qchord, std::int32_t njt,
            std::span<const JointName> names, std::span<float> jper);
// The share of the type at the 1-based index K from the balancing force
// QB: R, the part of QCURR not yet balanced, loses the contribution C.
void QBALAN(std::int32_t njt, std::span<const JointName> names, std::span<float> jper,
            std::int32_t k, float qcurr, float qb, float& r, float& c);

// ---- strength factors ----------------------------------------------------------------
// The API factors for brace tension, compression, in-plane and
// out-of-plane bending; GAP the first value of the gap record.  T is not
// used.
void APIFQU(float d, float t, float dc, float tc, std::int32_t njt, std::span<const JointName> names,
            std::span<const float> shares, float gap, float& qut, float& quc, float& quip,
            float& quop);
// The LRFD resistance factors for the brace axial force N (tension above
// 0) from the 23 values LRFD of "LRFD RES FACTORS".
void APIPHI(std::int32_t njt, std::span<const JointName> names, std::span<const float> shares,
            float n, std::span<const float> lrfd, float& phiax, float& phiip, float& phiop);
// The NPD-NS3472 strength factors.
void NPDFQU(float d, float dc, float tc, std::int32_t njt, std::span<const JointName> names,
            std::span<const float> shares, float gap, float& quax, float& quip, float& quop);
// The NORSOK chord-action factors from the chord stress terms A and B of
// the two chord sides; QFAXT the axial factor of each listed type, A2 the
// combined chord-action value.  BETA is not used.
void NSOFQF(float a1, float b1, float a2, float b2, std::int32_t njt,
            std::span<const JointName> names, std::span<const float> shares, float beta,
            float& qfax, float& qfip, float& qfop, std::span<float> qfaxt, float& a2c);
// The NORSOK strength factors; PHI = t Fy,brace / (T Fy,chord), N the
// brace axial force (compression below 0); QUAXT the axial factor of each
// listed type.
void NSOFQU(float d, float dc, float tc, float phi, float n, std::int32_t njt,
            std::span<const JointName> names, std::span<const float> shares, float gap,
            float& quax, float& quip, float& quop, std::span<float> quaxt);
// The NORSOK axial capacity BASE * Qu * Qf mixed over the types, the
// types "X" and "YT" times CHORDFAC.
void NSOFRN(float base, float chordfac, std::int32_t njt, std::span<const JointName> names,
            std::span<const float> shares, std::span<const float> qfaxt,
            std::span<const float> quaxt, float& nrd);

// The geometry factor Q_beta of the brace-to-chord diameter ratio BETA.
float JointQbeta(float beta);

}  // namespace kolvanter::checks
