// The array limits of the application (kvpara): the sizes of the per-member,
// per-position and per-joint arrays that the access layer, the result rows,
// the stress recovery, the checks, the fatigue runs and the prints pass to
// one another.  An array filled by one library and indexed by another is
// dimensioned by these names on both sides, so they are the only place the
// numbers are written.  They are limits only: no state lives here.
#pragma once

#include <cstdint>

namespace kolvanter::session {

inline constexpr std::int32_t kMaxPositions = 300;   // check positions of a member
inline constexpr std::int32_t kMaxHotSpots = 24;     // stress points (hot spots) at a position
inline constexpr std::int32_t kMaxJointMembers = 80; // members (chords and braces) at a joint
inline constexpr std::int32_t kMaxSegments = 150;    // segments (elements) of a member
inline constexpr std::int32_t kMaxResults = 50;      // result slots of a check at a position
inline constexpr std::int32_t kMaxPhases = 50;       // phase angles of a complex load case
inline constexpr std::int32_t kVectorLength = 20;    // geometry, property, material vectors

}  // namespace kolvanter::session
