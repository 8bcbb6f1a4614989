// Internal to the fatigue library.  The parametric SCF routines the SCF
// step calls: the load-path pre-step of a joint, the chord length, the
// butt-weld and cone-transition SCF, and the rules EFTHYMIOU, LLOYDS and
// KUANG/WORDSWORTH.  They answer from scfrules.cpp, the one place that
// stands in for them: every rule reports that it is not available and
// returns a negative status, so that a position whose SCF record names a
// parametric rule keeps zero SCFs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"

namespace kolvanter::fatigue {

// The joint-type list of a brace end: COUNT types of 3 characters with
// their shares in percent.
struct JointTypes {
  std::int32_t count = 0;
  std::array<std::array<char, 3>, 5> type{};
  std::array<float, 5> share{};
};

// The braces of a joint as the classification gives them.
struct JointBraces {
  std::int32_t count = 0;
  std::span<const std::int32_t> member, code;
  std::span<const float> theta, azimuth;
};

// Load-path pre-step of JOINT for load case LOADCASE: the types, shares
// and gap data (7) of brace BRACE from the braces' forces; gaps below the
// minimum reset as GAPCONTROL says.
void SCFPRE(std::int32_t joint, std::int32_t loadCase, std::int32_t brace, const JointBraces& braces,
            JointTypes& types, std::span<float, 7> gap, std::string_view gapControl, float minimumGap,
            bool influence);
// The chord length for the SCF parameter of CHORD (in: the member length)
// and its larger effective-length factor.
void CHDLEN(std::int32_t chord, float& length, float& factor);
// Butt-weld or cone-transition SCF of member IMEM at position P: SCF in the
// global axial SCF, out the result; R1, R2 the two further results; STATUS
// 1 when the global axial SCF is kept (reported).
void SCFBUT(std::int32_t imem, std::int32_t npos, std::span<const float> rel, std::int32_t p,
            std::string_view rule, std::string_view symmetry, float fabTol, float v1, float v2,
            float& scf, float& r1, float& r2, std::int32_t& status);

// What the EFTHYMIOU and LLOYDS rules work from.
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
// out-of-plane saddle, then the brace side; STATUS below 0 a failure, above
// 0 a warning.
void SCFEFT(const RuleInput& in, std::array<float, 8>& result, std::int32_t& status);
void SCFLLO(const RuleInput& in, std::array<float, 8>& result, std::int32_t& status);
// KUANG and WORDSWORTH: axial, in-plane and out-of-plane SCF and the
// brace-side reduction factor.
void SCFRUL(std::string_view rule, std::string_view side, const JointTypes& types, bool notes,
            float marshall, std::span<const float, 3> minimumScf, std::span<const float> jointPar,
            std::array<float, 3>& scf, float& reduction, std::int32_t& status);

}  // namespace kolvanter::fatigue
