// The shared areas of the set library GRUPS: the identifiers of the node
// table "D1BTRE" with the search path of the last B-tree descent, and the
// identifiers of the set table "DM" with the three open-set slots.  Both
// belong to the current directory of the model database; "INIT" and
// "RESTART" fill the identifiers again.  With them, the steps of a B-tree
// descent.  Not for callers outside the library.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "ds/src/dsgrups.h"

namespace ds {

// ---- B-trees (dsbtree.cpp) ---------------------------------------------------------

// Descent to the leaf: LEAF and POS, the entry after which (KEY, TB) belongs
// (0: before the first).
void D1BSRC(std::int32_t root, std::span<const std::int32_t> key, std::int32_t tb,
            std::int32_t& leaf, std::int32_t& pos, std::int32_t& found);
// Binary search among the first N entries of W words each: the last entry
// not larger than (KEY, TB), 1 when even the first is larger.
std::int32_t D1BBIN(std::span<const std::int32_t> entries, std::span<const std::int32_t> key,
                    std::int32_t k, std::int32_t t, std::int32_t tb, std::int32_t n);
// Compare entry E with (KEY, TB): 1 when E is smaller, -1 larger, 0 equal.
std::int32_t D1BCMP(std::span<const std::int32_t> e, std::span<const std::int32_t> key,
                    std::int32_t tb, std::int32_t k, std::int32_t t);

// Identifiers of the node table in the current directory.
struct D1bIds {
  bool known = false;
  std::int32_t idtab = 0;
  std::int32_t lev = 0, num = 0, lky = 0, typ = 0;
  std::int32_t apr = 0, asu = 0, ipr = 0, isu = 0;
  std::int32_t aky = 0, aad = 0;
};

// One level of the search path: the node, its entry count and the position
// taken in it.
struct D1bPathStep {
  std::int32_t node = -1, n = 0, pos = 0;
};

struct D1bState {
  D1bIds ids;
  D1bPathStep path[kD1bLevels + 1];   // level 1 is the root
  std::int32_t depth = 0;
  std::int32_t t = 0, k = 1;          // type and key length of the tree in work
  bool damaged = false;               // a node of the tree in work did not read as one
};

inline D1bState d1bstate;

// ---- sets (dsset.cpp) ---------------------------------------------------------------

// Identifiers of the set table and of the set name field "SET.NAM".
struct DmIds {
  bool known = false;
  std::int32_t idtab = 0;
  std::int32_t ntyp = 0, typs = 0, idir = 0, idr2 = 0, narr = 0, cmpl = 0, tyid = 0;
  std::int32_t btre = 0, sbtr = 0, styp = 0, nkey = 0, ubtr = 0, utyp = 0;
  bool namKnown = false;
  std::int32_t namTab = 0, namFld = 0;
};

// A set being read, or worked on for the length of one call (iset -1: free).
struct DmSlot {
  std::int32_t iset = -1;
  std::int32_t nlists = 0;
  bool listsRead = false;
  std::int32_t loaded = 0;
  std::int32_t type = 0, dir = 0, dir2 = 0;
  bool cmpl = false;
  std::int32_t ident = 0;
  std::int32_t btre = -1, sbtr = -1, styp = 0, nkey = 0, ubtr = -1, utyp = 0;
  bool sorted = false;
  // Iteration state.
  std::int32_t last = -1, cur = -1, narr = 0, step = 1;
  std::array<std::int32_t, kDmMaxKey> lastKey{};
  std::int32_t lastSeq = 0;
  bool sortStart = true;   // the sorted walk has not returned an entry yet
  std::array<std::int32_t, kDmMaxKey> keys{};
};

struct DmState {
  DmIds ids;
  DmSlot slot[kDmSlots + 1];   // element 0 unused
};

inline DmState dmstate;

}  // namespace ds
