// Internal to the checks library: the automatic buckling lengths of a
// tubular member.  The member's finite elements form a chain; each node of
// the chain is held by springs that stand for the rest of the structure,
// laterally and in rotation, in the member's reference plane (the plane of
// its axis and local z axis, "in plane", giving k_y) and across it ("out
// of plane", k_z).  An elastic buckling analysis of the chain under the
// axial forces of a load case and phase gives each element's Euler length;
// its ratio to the element length is the element's factor.
//
// A lateral spring between 0.999 and 1.001 means a laterally fixed node;
// a negative stored stiffness means "not given", so that all four blocks
// are then computed from the members meeting at the nodes.
//
// The buckling-length dump (switch LBDU, kvunit.dump1) goes to the dump
// unit (kvunit.scratch2) that the member driver opens.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::checks {

inline constexpr int kChainStiffness = 4 * (session::kMaxSegments + 1);

// The chain of a member: element I (1..N) runs from node I to node I+1.
struct BucklingChain {
  int n = 0;
  std::array<std::int32_t, session::kMaxSegments> members{};  // one-element member, -1 none
  std::array<std::int32_t, session::kMaxSegments + 1> nodes{};
  std::array<std::int32_t, session::kMaxSegments> elements{};  // external numbers
  std::array<float, session::kMaxSegments> lengths{};
  std::array<float, 3> ref{};                           // the reference point
  int longest = 0;
  std::int32_t longestMember = 0;
  float longestLength = 0.0f;
  // MEM.STF: four blocks of N+1 node values; missing values count as -1.
  std::array<float, kChainStiffness> stf{};
};

// The four node arrays of a chain: lateral and rotational, in and out of
// the reference plane.
struct NodeSprings {
  std::array<float, session::kMaxSegments + 1> latIn{}, latOut{}, rotIn{}, rotOut{};
};

// One plane of the eigen analysis: per element E, I, L and axial force N
// (tension positive), per node the lateral and rotational springs.
struct ChainPlane {
  int n = 0;
  std::span<const float> e, in, len, force;
  std::span<const float> lateral, rotational;
};

// The factors K (N) of one plane; the solver's status (0 success), -6 no
// working storage.  K is left as it was unless the status is 0.
std::int32_t BCKEIG(const ChainPlane& plane, std::span<float> k);

// The chain of member IMEM; 0, or -1 when the model database lacks the
// member and joint fields (the chain is then empty).
std::int32_t BCKDAT(std::int32_t imem, BucklingChain& chain);

// The factors KY, KZ (150 each) of every element of CHAIN for load case
// IRES at phase IPHASE, with the lateral-support method LATSUP; FY serves
// the capacities of restraining members.  Status 0 or positive (factors
// computed, positive: the out-of-plane analysis failed), -6 no storage,
// -7, -8 size guards, -9 a restraining member not tubular, -10 a chain
// element not tubular (factors member length over element length).
std::int32_t BUCKLF(std::int32_t imem, std::int32_t ires, int iphase, const BucklingChain& chain,
                    bool latsup, float fy, std::span<float> ky, std::span<float> kz);

// The analysis of the chain with the node springs S.
std::int32_t CMPBCK(std::int32_t imem, std::int32_t ires, int iphase, const BucklingChain& chain,
                    const NodeSprings& s, std::span<float> ky, std::span<float> kz);

// The lateral and rotational springs of every node from the members
// meeting there (angle tolerance ANGTOL degrees); 0, or -9.
std::int32_t LATSTF(const BucklingChain& chain, float angtol, std::int32_t ires, int iphase, float fy,
                    NodeSprings& s);
std::int32_t ROTSTF(const BucklingChain& chain, float angtol, std::int32_t ires, int iphase, float fy,
                    NodeSprings& s);

// ---- member data --------------------------------------------------------------------
// The member's name, 8 characters.
std::string GTMNML(std::int32_t imem);
// E, thermal expansion, density and Poisson's ratio of the member's first
// material.
std::array<float, 4> GTMMAT(std::int32_t imem);
// D and T of the member's first section: 0, or -10 (told) when it is not
// a "GPIPE".
std::int32_t GTPIPE(std::int32_t imem, float& d, float& t);
// The axial force at relative position P for load case IRES, phase IPHASE.
float AXFPHS(std::int32_t imem, float p, std::int32_t ires, int iphase);
// The load case's name, 8 characters.
std::string GTRNAM(std::int32_t ires);
// The characteristic capacity (a stress) of a column E, L, I, A, FY.
float CHRCAP(float e, float l, float i, float a, float fy);

// ---- the dump -----------------------------------------------------------------------
bool BucklingDumpOn();
void BucklingDumpLine(std::string_view text);

}  // namespace kolvanter::checks
