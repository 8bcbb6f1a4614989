// Internal to the checks library: the frame that the punching checks of
// every code share for one brace end and one load case.
//
// The brace is found in the joint-call's member list; its angles are
// those of the same index: PunchCall::phi the turn of the brace axes into
// its plane, theta the angle to the chord, psi the angle of the brace
// plane about the chord axis.  Per phase the frame gives the brace forces
// in the brace plane and the stresses of the chord on each side, and in
// load-path mode the shares and the gap of that phase.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/runs/punch.h"

namespace kolvanter::checks {

inline constexpr float kPunchDegrees = 57.295776f;

struct PunchFrame {
  runs::PunchCall* call = nullptr;
  std::size_t k = 0;  // the brace's index in the member list
  JointBraces joint;
  bool loadpath = false;  // reclassified at every phase
  std::int32_t njt = 0;
  std::array<JointName, runs::kJntTypes> names{};
  std::array<float, runs::kJntTypes> shares{};  // those of the phase at hand
  // The gap record's values 1 to 5 (g, t_w, l_1, L, l_2).
  float g = 0.0f, tw = 0.0f, l1 = 0.0f, len = 0.0f, l2 = 0.0f;
  std::int32_t validity = 0;  // "GEOMETRY VALIDITY"

  bool Overlap() const;
  float Rot() const { return call->phi[k]; }
  float Theta() const { return call->theta[k]; }
};

// The forces of one phase: the brace's N, M_ip and M_op and, for each
// chord side, the axial and the two bending stresses (side B all 0 and
// HASB false without a second chord member).
struct PunchPhase {
  float n = 0.0f, mip = 0.0f, mop = 0.0f;
  std::array<float, 3> a{}, b{};
  bool hasB = false;
};

// The frame of the call; a brace missing from the member list ends the
// program naming ROUTINE.
PunchFrame PunchBegin(runs::PunchCall& c, std::string_view routine);
// Load-path shares and gap of phase P, then the phase's forces on the
// chord of area AREA and section modulus Z.
PunchPhase PunchForces(PunchFrame& f, std::int32_t p, float area, float z);
// The chord stress that enters the chord factor, from the combined
// stress f and the axial stress less the bending stress s of each side:
// 0 when both sides are in net tension, the f of the other side when one
// is, else the larger f.
float PunchChordStress(const PunchPhase& ph);
// The chord factor 1 - LAMBDA GAMMA A^2, at least 0.0001.
float PunchQf(float lambda, float gamma, float a);
// The code of the classification mode (1 "MANUAL", 2 "GEOMETRY", 3
// "LOADPATH", 4 "OVERLAP" when OVERLAP counts, else 0).
float PunchModeCode(std::string_view jdf, bool overlap);
// The result row V with the print position of each value, AT row times
// 10 plus column; an empty AT lays the values out one after the other
// over rows of 8 columns.
void PunchPutRow(runs::PunchCall& c, std::span<const float> v, std::span<const int> at);
// The first 8 characters of the message text.
void PunchFlag(runs::PunchCall& c, std::string_view flag);
// NUM / DEN for a usage term, 999 when DEN is not positive and NUM is.
float PunchRatio(float num, float den);
// The worst phase so far: its usage (-1 before the first), index and
// shares.
struct PunchKept {
  float u = -1.0f;
  std::int32_t phase = 1;
  std::array<float, runs::kJntTypes> shares{};
  // Keeps phase P when U exceeds the usage kept.
  bool Take(float u1, std::int32_t p, const PunchFrame& f);
};
// The shares of the kept phase written back, its index and the usage UF.
void PunchEnd(PunchFrame& f, const PunchKept& kept, float uf);

}  // namespace kolvanter::checks
