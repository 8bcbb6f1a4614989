// Internal to the checks library: the effective lengths a tube check uses
// per position and phase, either the member's own data or, for the
// automatic buckling length methods, the factors of the member's finite
// elements from the buckling-length analysis.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::checks {

class TubeLengths {
 public:
  // Set-up for the member and load case of C: keeps the member's own
  // data and, for "AUTO"/"LATE" methods, asks for the element factors of
  // every phase; a phase whose analysis fails is reported and falls back
  // to the member's own data.  False when the analysis ran out of memory
  // and the member is not to be checked for this load case.
  // FY is the yield strength of the restraining members' capacities
  // (the first position's by default).
  bool Start(MemberRunContext& c);
  bool Start(MemberRunContext& c, float fy);
  // The element of position I (automatic lengths only).
  void Locate(const MemberRunContext& c, int i);
  // MDAT(4..7, 12..14) for phase P with radius of gyration R.
  void Apply(MemberRunContext& c, int p, float r) const;
  // True when phase P has element factors of its own.
  bool PhaseOk(int p) const;
  // MDAT(4..7, 12..14) back to the member's own data.
  void Restore(MemberRunContext& c) const;

 private:
  bool automatic_ = false;
  std::array<float, 7> own_{};
  std::array<bool, session::kMaxPhases> ok_{};
  int nel_ = 0, element_ = 0;
  // The tables of the automatic methods, some 60 kB: Start clears what
  // an automatic member uses (the phases of its load case), so that a
  // member of its own lengths, checked at every load case, clears none.
  std::array<std::int32_t, session::kMaxSegments> elements_;
  std::array<float, session::kMaxSegments> lengths_;
  std::array<float, session::kMaxSegments * session::kMaxPhases> ky_, kz_;
};

}  // namespace kolvanter::checks
