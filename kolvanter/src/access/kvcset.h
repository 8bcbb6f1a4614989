// The current selections and the state of the selection iterators, the
// mode-shape loops and the walk over a joint's members (the shared area
// kvcset).  Zero at program start; logicals are integers, true -1 and
// false 0, tested on the lowest bit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kolvanter::access {

// The walk of GTJMPR over the members at one joint.
struct PairWalk {
  std::vector<std::int32_t> members;
  std::size_t next = 0;
  std::int32_t found = 0;
  bool allMembers = false;
};

struct Kvcset {
  std::int32_t isjnt = 0;   // set of the current joint selection (0 none known, -1 failed)
  std::int32_t ismem = 0;   // set of the current member selection (0 all, -1 undefined)
  std::int32_t isres = 0;   // set of the current load-case selection
  std::array<std::int32_t, 3> ismod{};  // mode-shape selection per loop level
  std::int32_t irjnt = 0;   // joint iterator: the single record, or the walk's cursor
  std::int32_t irmem = 0;   // member iterator
  std::int32_t irres = 0;   // load-case iterator
  std::int32_t irmod = 0;   // mode-shape loop
  std::int32_t lojnt = 0;   // the joint iterator walks a set or all joints
  std::int32_t lomem = 0;
  std::int32_t lores = 0;
  std::int32_t levmod = 0;  // mode-shape loops open
  // Name fields of the tables the member, joint, load-case and mode-shape
  // iterators walk, as found when each was opened.
  std::int32_t memNameFld = 0;
  std::int32_t jntNameFld = 0;
  std::int32_t resNameFld = 0;
  std::int32_t modNameFld = 0;
  PairWalk pairWalk;
};
inline Kvcset kvcset;

inline void KvcsetResetForTest() { kvcset = Kvcset{}; }

}  // namespace kolvanter::access
