// The element-type tables: node count, dimension and shape code per type,
// the boundary lists of line and surface types and the faces of solids.
//
// Types 1 ... 70 are entries of the validity table (an entry with no nodes
// and no dimension is a gap: unknown); 100 ... 163 share entry 71, whose
// node count grows by the bits set in (type - 100).
#include <array>
#include <bit>
#include <span>

#include "startup/msg/notika.h"
#include "velkor/recdef/recdef.h"

namespace recdef {

namespace {

// How the boundary list of a type of dimension 2 or less is made.
enum class Boundary : int { None = 0, InOrder = 1, Interleaved = 2, TwoSides = 3, AllButLast = 4 };

struct Entry {
  // A separate flag, since the numbers cannot tell a gap: type 22 is known with 0 nodes, and type
  // 70 is known with -1 for both nodes and dimension.
  bool valid;
  int nodes;
  int dim;
  int shape;  // the shape table's code (solids), 0 when it holds none
  Boundary boundary;
};

constexpr int kFamilyEntry = 71;
constexpr int kFamilyFirst = 100;
constexpr int kFamilyLast = 163;
constexpr int kFamilyBase = 21;
// Longest list ELBNSD gives, and the size of a Face node array. Types 57, 58 and 61 reach it: 16 /
// 2, 18 / 2 - 1 and 9 - 1 are each 8.
constexpr int kMaxList = 8;

// Value initialization leaves every entry invalid, so a type without a set call, and the unused
// index 0, remain gaps. As the table is built in a constant expression, an index beyond 71 would
// not compile.
constexpr std::array<Entry, kFamilyEntry + 1> MakeTable() {
  std::array<Entry, kFamilyEntry + 1> t{};
  auto set = [&](int type, int nodes, int dim, int shape, Boundary b) {
    t[static_cast<std::size_t>(type)] = {true, nodes, dim, shape, b};
  };
  using B = Boundary;
  set(2, 2, 1, 0, B::None);
  set(3, 3, 2, 0, B::InOrder);
  set(5, 4, 2, 0, B::None);
  set(6, 6, 2, 0, B::Interleaved);
  set(8, 8, 2, 0, B::Interleaved);
  set(9, 4, 2, 0, B::InOrder);
  set(10, 2, 1, 0, B::None);
  set(11, 1, 0, 0, B::None);
  set(12, 2, 1, 0, B::None);
  set(13, 2, 1, 0, B::None);
  set(15, 2, 1, 0, B::None);
  set(16, 2, 1, 0, B::None);
  set(17, 2, 1, 0, B::None);
  set(18, 1, 0, 0, B::None);
  set(19, 1, 0, 0, B::None);
  set(20, 20, 3, 6, B::None);
  set(21, 8, 3, 6, B::None);
  set(22, 0, 3, 0, B::None);
  set(23, 3, 1, 0, B::None);
  set(24, 4, 2, 0, B::InOrder);
  set(25, 3, 2, 0, B::InOrder);
  set(26, 6, 2, 0, B::Interleaved);
  set(27, 6, 2, 0, B::Interleaved);
  set(28, 8, 2, 0, B::InOrder);
  set(29, 8, 2, 0, B::InOrder);
  set(30, 15, 3, 5, B::None);
  set(31, 10, 3, 4, B::None);
  set(32, 6, 3, 5, B::None);
  set(33, 4, 3, 4, B::None);
  set(34, 6, 2, 0, B::Interleaved);
  set(35, 8, 2, 0, B::InOrder);
  set(36, 18, 3, 6, B::None);
  set(37, 15, 3, 5, B::None);
  set(38, 12, 3, 4, B::None);
  set(40, 2, 1, 0, B::None);
  set(41, 3, 2, 0, B::InOrder);
  set(42, 4, 2, 0, B::InOrder);
  set(43, 6, 2, 0, B::Interleaved);
  set(44, 8, 2, 0, B::Interleaved);
  set(45, 1, 1, 0, B::None);
  set(46, 2, 1, 0, B::None);
  set(47, 1, 1, 0, B::None);
  set(51, 2, 1, 0, B::None);
  set(52, 4, 1, 0, B::None);
  set(55, 6, 1, 0, B::None);
  set(56, 8, 2, 0, B::TwoSides);
  set(57, 16, 2, 0, B::TwoSides);
  set(58, 18, 2, 0, B::TwoSides);
  set(59, 3, 2, 0, B::InOrder);
  set(60, 4, 2, 0, B::InOrder);
  set(61, 9, 2, 0, B::AllButLast);
  set(70, -1, -1, 0, B::None);
  set(kFamilyEntry, kFamilyBase, 3, 6, B::None);
  return t;
}

constexpr std::array<Entry, kFamilyEntry + 1> kTable = MakeTable();

struct Face {
  int type;  // basic type (100 for the family)
  int face;
  // Shorter faces are filled with zeros by the initializer, which works as an end mark because
  // node numbers start at 1.
  std::array<int, kMaxList> nodes;  // local node numbers, 0 after the last
};

// The order of the nodes within a face is the order ELBNSD returns. The six rows of type 100
// repeat those of type 20, so nodes above 20 of the family appear in no face.
const Face kFaces[] = {
    {20, 1, {7, 8, 1, 9, 13, 20, 19, 12}},   {20, 2, {5, 11, 17, 16, 15, 10, 3, 4}},
    {20, 3, {1, 2, 3, 10, 15, 14, 13, 9}},   {20, 4, {7, 12, 19, 18, 17, 11, 5, 6}},
    {20, 5, {7, 6, 5, 4, 3, 2, 1, 8}},       {20, 6, {19, 20, 13, 14, 15, 16, 17, 18}},
    {21, 1, {5, 6, 7, 8}},                   {21, 2, {1, 2, 6, 5}},
    {21, 3, {2, 3, 7, 6}},                   {21, 4, {3, 4, 8, 7}},
    {21, 5, {4, 1, 5, 8}},                   {21, 6, {1, 4, 3, 2}},
    {30, 1, {3, 4, 5, 9, 14, 13, 12, 8}},    {30, 2, {5, 6, 1, 7, 10, 15, 14, 9}},
    {30, 3, {1, 2, 3, 8, 12, 11, 10, 7}},    {30, 4, {1, 6, 5, 4, 3, 2}},
    {30, 5, {10, 11, 12, 13, 14, 15}},       {31, 1, {3, 4, 5, 9, 10, 8}},
    {31, 2, {5, 6, 1, 7, 10, 9}},            {31, 3, {1, 2, 3, 8, 10, 7}},
    {31, 4, {1, 6, 5, 4, 3, 2}},             {32, 1, {2, 3, 6, 5}},
    {32, 2, {3, 1, 4, 6}},                   {32, 3, {1, 2, 5, 4}},
    {32, 4, {1, 3, 2}},                      {32, 5, {6, 4, 5}},
    {33, 1, {3, 2, 4}},                      {33, 2, {1, 3, 4}},
    {33, 3, {2, 1, 4}},                      {33, 4, {1, 2, 3}},
    {36, 1, {1, 8, 12, 18, 17, 11, 6, 7}},   {36, 2, {4, 10, 15, 14, 9, 3}},
    {36, 3, {1, 2, 9, 13, 12, 8}},           {36, 4, {4, 5, 6, 11, 17, 16, 15, 10}},
    {36, 5, {1, 7, 6, 5, 4, 3, 9, 2}},       {36, 6, {9, 14, 15, 16, 17, 18, 12, 13}},
    {37, 1, {1, 6, 11, 15, 14, 10, 4, 5}},   {37, 2, {11, 12, 7, 8, 9, 13, 14, 15}},
    {37, 3, {1, 2, 7, 12, 11, 6}},           {37, 4, {4, 10, 14, 13, 9, 3}},
    {37, 5, {4, 3, 9, 8, 7, 2, 1, 5}},       {38, 1, {1, 4, 10, 12, 9, 3}},
    {38, 2, {5, 2, 1, 3, 9, 8, 7, 6}},       {38, 3, {1, 2, 5, 11, 10, 4}},
    {38, 4, {10, 11, 5, 6, 7, 8, 9, 12}},    {100, 1, {7, 8, 1, 9, 13, 20, 19, 12}},
    {100, 2, {5, 11, 17, 16, 15, 10, 3, 4}}, {100, 3, {1, 2, 3, 10, 15, 14, 13, 9}},
    {100, 4, {7, 12, 19, 18, 17, 11, 5, 6}}, {100, 5, {7, 6, 5, 4, 3, 2, 1, 8}},
    {100, 6, {19, 20, 13, 14, 15, 16, 17, 18}},
};

// The types 100 to 163 share one entry, so its node count is just the base of 21; ELNNOD adds the
// rest.
const Entry* Lookup(int type) {
  int index = 0;
  int status = 0;
  ELTIDX(type, index, status);
  return status == 0 ? &kTable[static_cast<std::size_t>(index)] : nullptr;
}

// The element tables disagree with each other or with the caller: the
// program cannot go on.
[[noreturn]] void Inconsistent(int type) {
  notika::MSGPUT("RECDEF INCONSISTENT - ELEMENT TYPE $$$$$$");
  notika::MSGFIN(type);
  notika::MSGSYS("ELBNSD");
}

void Put(std::span<int> list, int at, int value) {
  // Entries that do not fit are dropped silently while ELBNSD still reports the full NNOD, so NNOD
  // can exceed the size of a short LIST.
  if (at < kMaxList && static_cast<std::size_t>(at) < list.size())
    list[static_cast<std::size_t>(at)] = value;
}

}  // namespace

void ELTIDX(int TYPE, int& INDEX, int& IERR) {
  IERR = 0;
  // The range is tested first because it guards the table access. The bound is 70, not 71: entry
  // 71 is valid but is reached just through the family, and type 71 itself is unknown.
  if (TYPE >= 1 && TYPE <= 70 && kTable[static_cast<std::size_t>(TYPE)].valid) {
    INDEX = TYPE;
    return;
  }
  if (TYPE >= kFamilyFirst && TYPE <= kFamilyLast) {
    INDEX = kFamilyEntry;
    return;
  }
  IERR = -1;
}

void ELTCHK(int TYPE, int& IERR) {
  int index = 0;
  ELTIDX(TYPE, index, IERR);
}

void ELBTYP(int TYPE, int& BASIC) {
  // No check is made: an unknown type such as 164 passes through unchanged and has to be caught by
  // a later lookup.
  BASIC = TYPE >= kFamilyFirst && TYPE <= kFamilyLast ? kFamilyFirst : TYPE;
}

void ELNNOD(int TYPE, int& NNOD, int& IERR) {
  NNOD = 0;
  const Entry* e = Lookup(TYPE);
  if (e == nullptr) {
    IERR = -1;
    return;
  }
  IERR = 0;
  NNOD = e->nodes;
  // Lookup has already refused types above 163, so the lower bound is enough. Type 105 gives 5,
  // binary 101, with two bits set and so 23 nodes; type 163 has six bits set and gives 27.
  if (TYPE >= kFamilyFirst)
    NNOD += std::popcount(static_cast<unsigned>(TYPE - kFamilyFirst));
}

void ELDIMN(int TYPE, int& NDIM, int& IERR) {
  NDIM = 0;
  const Entry* e = Lookup(TYPE);
  if (e == nullptr) {
    IERR = -1;
    return;
  }
  IERR = 0;
  NDIM = e->dim;
}

void ELSHTB(int TYPE, int& SHAPE, int& IERR) {
  SHAPE = 0;
  const Entry* e = Lookup(TYPE);
  if (e == nullptr) {
    IERR = -1;
    return;
  }
  SHAPE = e->shape;
  // Tells a known type without a solid shape (-2) from an unknown one (-1); SHAPE is 0 in both
  // cases.
  IERR = SHAPE == 0 ? -2 : 0;
}

void ELSHAP(int TYPE, int& SHAPE) {
  SHAPE = 0;
  int dim = 0;
  int status = 0;
  ELDIMN(TYPE, dim, status);
  // Also takes out type 70, whose dimension of -1 comes with a good status.
  if (status != 0 || dim <= 1) return;
  if (dim == 2) {
    SHAPE = TYPE >= 56 && TYPE <= 58 ? 2 : 1;
    return;
  }
  if (dim != 3) return;
  // The three codes given here equal those in the table, so a change to one place needs the same
  // change in the other. Type 22 goes to the default and keeps shape 0.
  switch (TYPE) {
    case 36: SHAPE = 6; return;
    case 37: SHAPE = 5; return;
    case 38: SHAPE = 4; return;
    default: ELSHTB(TYPE, SHAPE, status); return;
  }
}

// SIDE is used for solids and for types 56 to 58; the other types give the same list for any SIDE.
void ELBNSD(int TYPE, int SIDE, int& NNOD, std::span<int> LIST, int& IERR) {
  int basic = 0;
  ELBTYP(TYPE, basic);
  int dim = 0;
  ELDIMN(basic, dim, IERR);
  if (IERR < 0) return;
  NNOD = 0;
  // Without this return type 70 would run into Boundary::None and come back with NNOD -1 and IERR
  // 1 instead of 0 and 0.
  if (TYPE == 70) return;
  if (dim == 3) {
    // A solid without nodes has no faces: a type a results file may hold,
    // so it is reported, not taken for an inconsistency of the tables.
    if (basic == 22) {
      IERR = -1;
      return;
    }
    for (const Face& f : kFaces) {
      if (f.type != basic || f.face != SIDE) continue;
      int at = 0;
      for (const int node : f.nodes)
        if (node != 0) Put(LIST, at++, node);
      NNOD = at;
      return;
    }
    // Reached when a solid has no row for SIDE, for instance face 5 of type 33, which has four.
    // The message shows the caller's TYPE, not the basic type.
    Inconsistent(TYPE);
  }
  int n = 0;
  ELNNOD(basic, n, IERR);
  // Indexing directly is possible because the type is known and the family, being solid, has been
  // dealt with above.
  const Entry& e = kTable[static_cast<std::size_t>(basic)];
  switch (e.boundary) {
    case Boundary::TwoSides: {
      const int h = n / 2;
      // Type 58 has 9 nodes per side and leaves out the last of each: side 1 gives 1 to 8 and side
      // 2 gives 10 to 17. Type 56 gives 1 to 4 and 5 to 8.
      const int count = basic == 58 ? h - 1 : h;
      // Any SIDE other than 1 selects the second half.
      const int first = SIDE == 1 ? 1 : h + 1;
      for (int k = 0; k < count; ++k) Put(LIST, k, first + k);
      NNOD = count;
      return;
    }
    case Boundary::AllButLast:
      for (int k = 0; k < n - 1; ++k) Put(LIST, k, k + 1);
      NNOD = n - 1;
      return;
    case Boundary::InOrder:
      for (int k = 0; k < n; ++k) Put(LIST, k, k + 1);
      NNOD = n;
      return;
    case Boundary::Interleaved: {
      // The first half of the nodes alternates with the second: the 6 nodes of type 6 come out as
      // 1, 4, 2, 5, 3, 6.
      const int h = n / 2;
      for (int k = 0; k < h; ++k) {
        Put(LIST, 2 * k, k + 1);
        Put(LIST, 2 * k + 1, h + k + 1);
      }
      NNOD = n;
      return;
    }
    case Boundary::None:
      break;
  }
  // NNOD is here the node count of the whole type, not a list length, so callers must look at IERR
  // before reading LIST. Type 5 ends here with 4 although it is a surface.
  NNOD = n;
  IERR = 1;
}

}  // namespace recdef
