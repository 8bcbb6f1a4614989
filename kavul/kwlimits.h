// The limits of the wind-induced fatigue code: the sizes of the analysis's
// fixed lists and of the lists the module's commands fill for it.  The
// module and the analysis dimension the lists they hand to one another by
// these names, so this is the only place their numbers are written; the
// limits of the application's per-member and per-joint arrays are those of
// the application's limits header.  Limits only: no state lives here.
#pragma once

namespace kavul {

inline constexpr int kMaxPlanes = 10;      // analysis planes
inline constexpr int kMaxJointElems = 10;  // in-plane elements of a joint
inline constexpr int kMaxHsBraces = 6;     // braces evaluated per joint
inline constexpr int kMaxDirs = 6;         // wind directions of a run
inline constexpr int kMaxSpeeds = 12;      // wind states (speeds) per direction
inline constexpr int kJointEntries = 2;    // room of the analysis joint list
inline constexpr int kHotSpots = 16;       // hot spots of a connection
inline constexpr int kMaxModes = 16;       // eigenmodes held per member
inline constexpr int kLoadBuffer = 60;     // record buffer of the load file
inline constexpr int kMaxSegments = 5;     // pressure segments of an element
inline constexpr int kMaxPoints = 13;      // points of a point-load record (60-value buffer)

}  // namespace kavul
