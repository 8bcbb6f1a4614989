// Internal to the fatigue library.  The parametric SCF routines the SCF
// step calls: the load-path pre-step of a joint and the chord length
// (scfpre.cpp), the butt-weld and cone-transition SCF (scfbut.cpp), and
// the rules EFTHYMIOU (scfeft.cpp, with the influence functions of
// scfinf.cpp), LLOYDS (scfllo.cpp) and KUANG/WORDSWORTH (scfrul.cpp).
// The two hot-spot rules share the pass logic of "PARAM SCF LIMITS" and
// the share-weighted mix of the joint types (rulemix.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "scf/hotspot.h"
#include "scf/scfpar.h"

namespace kolvanter::fatigue {

// The joint-type list of a brace end: COUNT types of 3 characters with
// their shares in percent.
struct JointTypes {
  std::int32_t count = 0;
  std::array<std::array<char, 3>, 5> type{};
  std::array<float, 5> share{};
};

// The braces of a joint as the classification gives them: member record,
// class code (1 the brace at hand, 2 and 3 its near braces, 4 a brace on
// the opposite side in the plane, 0 out of the plane), angle to the chord
// and around it; the pre-step also needs the rotation of each brace's
// axes and the relative position of its end at the joint.
struct JointBraces {
  std::int32_t count = 0;
  std::span<const std::int32_t> member, code;
  std::span<const float> theta, azimuth;
  std::span<const float> rotation = {}, rel = {};
};

// Load-path pre-step of JOINT for load case LOADCASE: the end forces of
// the joint's braces and chords, then the types' shares and the gap data
// (7) of the brace at hand (BRACE, its member record) from the braces'
// forces, gaps below the minimum reset as GAPCONTROL says, and the brace
// forces in their planes in kvjbal.  NOCLASS leaves the shares and the
// gap data alone and only fills kvjbal.  A failed force read ends it with
// the data as they came; a joint without a chord member gets its forces
// read and nothing more.
void SCFPRE(std::int32_t joint, std::int32_t loadCase, std::int32_t brace, const JointBraces& braces,
            JointTypes& types, std::span<float, 7> gap, std::string_view gapControl, float minimumGap,
            bool noClass);
// The chord length for the SCF parameter of CHORD from its buckling
// lengths (the larger), a "LENGTH-BETWEEN-JOINTS" method taking the member
// length with its eccentricities, and its larger effective-length factor.
// Without buckling lengths LENGTH keeps what it came with, without factors
// the factor is 1.
void CHDLEN(std::int32_t chord, float& length, float& factor);
// Butt-weld or cone-transition SCF of member IMEM at position P (1-based
// in REL; NPOS not used): SCF in the global axial SCF, out the result; R1,
// R2 the values used (eccentricity and length of a butt weld, the two
// parameters of a cone); STATUS 1 when the global axial SCF is kept
// (reported at level 1).
void SCFBUT(std::int32_t imem, std::int32_t npos, std::span<const float> rel, std::int32_t p,
            std::string_view rule, std::string_view symmetry, float fabTol, float v1, float v2,
            float& scf, float& r1, float& r2, std::int32_t& status);

// What the EFTHYMIOU and LLOYDS rules work from.  The ring values hold
// web thickness, web height, flange thickness and flange width of each
// ring in turn; braceFoot is the ring spacing (below -1: the rings spread
// over that per cent of the brace footprint).  The rules clear ringFlag
// when "RING STIFF EFF" neglects the rings.
struct RuleInput {
  const JointTypes* types = nullptr;
  std::array<float, 8> minimumScf{};
  std::span<const float> jointPar;  // 18
  std::int32_t rings = 0;
  std::array<float, 16> ringValues{};
  float braceFoot = 0.0f;
  bool ringFlag = false, unstiffSaddle = false, saddleCrownMax = false, goOn = true, notes = false;
  float overlapRole = 0.0f, farRatio = 0.0f;
  JointBraces braces;
  bool influence1 = false, influence2 = false;
};
// Results: chord side axial crown, axial saddle, in-plane crown,
// out-of-plane saddle, then the brace side; STATUS 0, or the last
// violation met (1 ... 10 a parameter, 11 and 12 the gap, 13 an unknown
// joint type; 1 also a refused influence method).
void SCFEFT(RuleInput& in, std::array<float, 8>& result, std::int32_t& status);
void SCFLLO(RuleInput& in, std::array<float, 8>& result, std::int32_t& status);
// KUANG and WORDSWORTH: axial, in-plane and out-of-plane SCF and the
// brace-side reduction factor; STATUS left as it came.
void SCFRUL(std::string_view rule, std::string_view side, const JointTypes& types, bool notes,
            float marshall, std::span<const float, 3> minimumScf, std::span<const float> jointPar,
            std::array<float, 3>& scf, float& reduction, std::int32_t& status);

// ---- shared by EFTHYMIOU and LLOYDS ---------------------------------------------
// The passes of "PARAM SCF LIMITS" and the ring switches of "RING STIFF
// EFF" and "RNG STIFF PAR"; ringFlag is cleared when the rings are
// neglected.
struct RulePasses {
  int passes = 2;
  bool limits = false, ringGeometry = true, ringParameters = true;
};
RulePasses ReadRulePasses(bool& ringFlag);
// The switches of pass K (1 or 2).
struct PassSwitches {
  bool limits = false, ringGeometry = false, ringParameters = false;
};
PassSwitches SwitchesOfPass(const RulePasses& p, int k);
// The gap parameter of a brace pair from its two gap values: the smaller
// when either is negative, else the larger, over D.
float PairZeta(float g1, float g2, float D);
// "Negative gap detected, Efthymiou will be used".
void NegativeGap();
// "Unknown joint-type:" and the type, status 13.
void UnknownJointType(std::string_view type, std::int32_t& status);
// The share-weighted mix of the joint types' SCF sets.
struct ScfMix {
  std::array<float, 8> sum{};
  float shares = 0.0f;
};
// Adds the set SCF (result order) of a share, raised to the minima first
// (with the ring floors for a ring-stiffened brace).
void AddShare(ScfMix& mix, const std::array<float, 8>& scf, const std::array<float, 8>& minimum,
              bool ringFlag, float share);
// The mean of the mix, or the minima with "Sum of JPER = 0.0, Minimum SCFs
// used" when the shares sum to 0 or less.
void MixResult(const ScfMix& mix, const std::array<float, 8>& minimum, std::array<float, 8>& result);
// The rings of the rule's input.
scf::RingSections RuleRings(const RuleInput& in);
// The Efthymiou groups of a T/Y (X false) or X joint.
void SingleGroups(bool x, float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
                  scf::HotSpots& h);
// One brace of the joint geometry: diameter, wall thickness, angle.
struct BraceGeo {
  float d = 0, t = 0, theta = 0;
};
// What one pass of one joint type works with: the chord's D, T and L for
// alpha, the limited fixity, braces A, B, C and the pass's switches.
struct PassInput {
  const RuleInput* in = nullptr;
  std::string_view type;
  float D = 0, T = 0, L = 0, c = 1;
  BraceGeo a, b, cc;
  PassSwitches sw;
};
enum class PassEnd { kDone, kStop, kUnknown };
// The SCFs of one pass (ring correction included); kStop when a violation
// ends the rule, kUnknown for a joint type the rule has no case for.
using PassFn = PassEnd (*)(const PassInput& p, scf::HotSpots& h, std::int32_t& status);
// The rule over the joint types of the mix: the passes of each type whose
// share is at least 0.001, the larger value of each slot after two
// passes, the minima, the mean, and the closing lines.
void MixRule(RuleInput& in, PassFn pass, std::array<float, 8>& result, std::int32_t& status);

// The equation groups of the central brace B of a KT joint with outer
// braces A and C (beta, tau, theta each; gaps ZAB and ZBC, chord D, T):
// the balanced axial SCFs against the brace across the larger gap, or the
// larger brace saddle of both pairs when the gaps differ by less than
// min(D/20, T); then in-plane and out-of-plane bending.
void KtCentralGroups(float bA, float bB, float bC, float gamma, float tA, float tB, float tC, float thA, float thB,
                     float thC, float alpha, float zab, float zbc, float cov, bool ring, float D, float T,
                     scf::HotSpots& h);

}  // namespace kolvanter::fatigue
