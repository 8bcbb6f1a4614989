// Kuang and Wordsworth joint SCF equations.
//
// One routine per joint type gives the SCFs of one brace end for axial load
// (scfx), in-plane bending (scfy) and out-of-plane bending (scfz), at the
// chord side (iboc 0), the brace side (1) or the larger of both (2): T/Y,
// K and KT joints after Kuang, X joints after Wordsworth.
//
//   SCTYJ "YT"   SCKJ "K"   SCTKTJ "KTT" (central KT brace)
//   SCTKKJ "KTK" (outer KT brace)   SCXJ "X"
//
// The geometry vector is the joint geometry vector of a brace end (1-based
// entries: 1 D, 2 T, 3 L, 5..7 brace A d, t, theta, 8..10 brace B, 14 and
// 15 the gaps between A and B).  The minimum SCFs scfam, scfbym, scfbzm
// below 1e-9 mean none, and 2.5 is then the floor.  The caller sets the
// results to zero; a routine that meets a zero dimension leaves them so, as
// it does, with a level-2 message, for a negative brace thickness or gap.
// Single precision throughout.
#pragma once

#include <array>
#include <span>

namespace scf {

inline constexpr int kGeometryWords = 18;
using Geometry = std::span<const float, kGeometryWords>;

// Validity flags of one call, in the order Gamma, Beta, Tau, Gap, Theta,
// Alpha: 0 not violated, 1 violated and not yet reported, 2 reported.
using ValidityFlags = std::array<int, 6>;

void SCTYJ(int iboc, Geometry geometry, float scfam, float scfbym, float scfbzm, bool messages,
           bool reset, float& scfx, float& scfy, float& scfz);
void SCKJ(int iboc, Geometry geometry, float scfam, float scfbym, float scfbzm, bool messages,
          bool reset, float& scfx, float& scfy, float& scfz);
void SCTKTJ(int iboc, Geometry geometry, float scfam, float scfbym, float scfbzm, bool messages,
            bool reset, float& scfx, float& scfy, float& scfz);
void SCTKKJ(int iboc, Geometry geometry, float scfam, float scfbym, float scfbzm, bool messages,
            bool reset, float& scfx, float& scfy, float& scfz);
void SCXJ(int iboc, Geometry geometry, float scfam, float scfbym, float scfbzm, bool messages,
          bool reset, float& scfx, float& scfy, float& scfz);

// The validity step: Gamma (T/D), Beta, Tau, Gap, Alpha (D/L) and Theta (in
// degrees) against the range of the equations.  A negative Gamma, Tau, Gap
// or Alpha is not checked; one that is not a number is out of range and is
// never reset.  With reset on an offending value takes the
// nearer limit (Theta is never reset) with a message when messages is on;
// otherwise the status becomes 1 and its flag 1.  Beta class 1/2/3 for Beta
// below/above/at 0.55, angle class likewise for Theta and 45 degrees.
void FARATO(float& gamma, float& beta, float& tau, float& gap, float& alpha, float theta,
            int& betaClass, int& angleClass, int& status, ValidityFlags& flags, bool messages,
            bool reset);

// The second candidate governs only when strictly larger than the first;
// the governing value is raised to the minimum (2.5 when none) with status
// 3 when it was 1, else 2.
void SCTBU(float minimum, float first, int firstStatus, float second, int secondStatus,
           float& scf, int& status);

}  // namespace scf
