// Set member B-trees: vectors of integers kept in key order in the records
// of the node table "D1BTRE" of the current directory.
//
// Layout and invariants of a tree:
//   * A node holds up to 22 entries of W = K + T words (K key integers, then
//     for type 1 a sequence number) in D1BAKY and one address per entry in
//     D1BAAD; only the first D1BNUM entries count.  Vacated key words are 0
//     and vacated addresses -1.
//   * Every entry sits in a leaf (level 1); an internal node holds for each
//     child a copy of the child's first entry and the child's address, and
//     a child is one level below its parent.  Entry 1 of an internal root is
//     W words of -2147483646 and points to the leftmost child.
//   * The root keeps its address for the tree's life and anchors two rings:
//     the all-nodes ring (D1BAPR, D1BASU) of every node, and the leaf ring
//     (D1BIPR, D1BISU) of the leaves in key order.  Internal nodes other
//     than the root point to themselves in the leaf ring.
//   * Between operations an internal node holds at most 21 entries; a leaf
//     at most 22.  Nodes are split when full and removed when empty, never
//     merged.  Only the root may be empty.
//
// A node is read into memory as a whole, changed there and written back
// through the typed field access, so that no page needs to stay fixed and
// every access is checked against the record.  A node that does not read as
// a node of this tree (not a record of the table, a count or level out of
// range, arrays too short) is reported and the operation ends as if the key
// were not stored; nothing is written.
#include <algorithm>
#include <array>
#include <cstring>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsgrstate.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "startup/msg/notika.h"

namespace ds {
namespace {

constexpr std::int32_t kN = kD1bEntries;
constexpr std::int32_t kMaxW = kD1bMaxKey + 1;

struct Node {
  std::int32_t addr = -1;
  std::int32_t lev = 0, num = 0, lky = 0, typ = 0;
  std::array<std::int32_t, kN * kMaxW> key{};
  std::array<std::int32_t, kN> adr{};
  std::int32_t w = 1;   // words of an entry

  std::span<std::int32_t> Entry(std::int32_t i) {   // i from 1
    return std::span<std::int32_t>(key).subspan(static_cast<std::size_t>((i - 1) * w),
                                                static_cast<std::size_t>(w));
  }
  std::span<const std::int32_t> Entries() const {
    return std::span<const std::int32_t>(key).first(static_cast<std::size_t>(kN * w));
  }
};

// The whole layer ends the program through the message library when a
// caller's tree cannot be consistent.
[[noreturn]] void SystemError(std::string_view routine, std::string_view text) {
  notika::MSGPUT(text);
  notika::MSGSYS(routine);
}

void Damaged(std::int32_t addr) {
  d1bstate.damaged = true;
  notika::MSGPUT("DAMAGED B-TREE NODE IN THE DATABASE, ADDRESS");
  notika::MSGADI(1, addr);
  notika::MSGUSE(-1);
}

void NeedIds() {
  if (!d1bstate.ids.known) SystemError("D1BINI", "B-TREE TABLE NOT INITIALISED");
}

bool IsNode(std::int32_t a) { return a != -1 && DSRECX(a, d1bstate.ids.idtab) == -1; }

// Read node A; false (and reported) when it is no node of a tree of entry
// length W.
bool Load(std::int32_t a, std::int32_t w, Node& n) {
  const D1bIds& id = d1bstate.ids;
  if (!IsNode(a)) {
    Damaged(a);
    return false;
  }
  n.addr = a;
  DSIV04(JGET, id.idtab, a, id.lev, n.lev, id.num, n.num, id.lky, n.lky, id.typ, n.typ);
  std::int32_t nk = 0, na = 0;
  DSIA02(JGET, id.idtab, a, id.aky, n.key, static_cast<std::int32_t>(n.key.size()), nk, id.aad,
         n.adr, kN, na);
  n.w = w;
  if (n.lev < 1 || n.lev > kD1bLevels || n.num < 0 || n.num > kN || n.lky < 1 ||
      n.lky > kD1bMaxKey || n.lky + n.typ != w || nk < kN * w || na < kN) {
    Damaged(a);
    return false;
  }
  return true;
}

void Store(Node& n) {
  const D1bIds& id = d1bstate.ids;
  DSIV02(JPUT, id.idtab, n.addr, id.lev, n.lev, id.num, n.num);
  std::int32_t nk = kN * n.w, na = kN;
  DSIA02(JPUT, id.idtab, n.addr, id.aky, n.key, nk, nk, id.aad, n.adr, kN, na);
}

std::int32_t Link(std::int32_t a, std::int32_t f) {
  std::int32_t v = -1;
  DSIV01(JGET, d1bstate.ids.idtab, a, f, v);
  return v;
}
void SetLink(std::int32_t a, std::int32_t f, std::int32_t v) { DSIV01(JPUT, d1bstate.ids.idtab, a, f, v); }

// Type and key length of a tree from its root; false when the root is no
// node.
bool ReadRoot(std::int32_t root) {
  NeedIds();
  d1bstate.damaged = false;
  if (!IsNode(root)) {
    Damaged(root);
    return false;
  }
  std::int32_t t = 0, k = 0;
  DSIV02(JGET, d1bstate.ids.idtab, root, d1bstate.ids.typ, t, d1bstate.ids.lky, k);
  if ((t != 0 && t != 1) || k < 1 || k > kD1bMaxKey) {
    Damaged(root);
    return false;
  }
  d1bstate.t = t;
  d1bstate.k = k;
  return true;
}

std::int32_t W() { return d1bstate.k + d1bstate.t; }

// A new node of the table with arrays for 22 entries of W words, cleared
// (keys 0, addresses -1).  -1 when the database cannot make the record.
std::int32_t NewNode(std::int32_t lev, std::int32_t w, Node& n) {
  const D1bIds& id = d1bstate.ids;
  const std::int32_t size[2] = {kN * w, kN};
  const std::int32_t fld[2] = {id.aky, id.aad};
  std::int32_t a = -1, st = 0;
  DSRECV(id.idtab, 2, size, fld, a, st);
  if (st != 0 || a == -1) return -1;
  n = Node{};
  n.addr = a;
  n.lev = lev;
  n.lky = d1bstate.k;
  n.typ = d1bstate.t;
  n.w = w;
  n.adr.fill(-1);
  DSIV04(JPUT, id.idtab, a, id.lev, n.lev, id.num, n.num, id.lky, n.lky, id.typ, n.typ);
  Store(n);
  return a;
}

void CopyEntry(Node& to, std::int32_t i, Node& from, std::int32_t j) {
  std::ranges::copy(from.Entry(j), to.Entry(i).begin());
  to.adr[static_cast<std::size_t>(i - 1)] = from.adr[static_cast<std::size_t>(j - 1)];
}

// Entries from..num of N are vacated: key words 0, addresses -1.
void Vacate(Node& n, std::int32_t from) {
  for (std::int32_t i = from; i <= kN; ++i) {
    std::ranges::fill(n.Entry(i), 0);
    n.adr[static_cast<std::size_t>(i - 1)] = -1;
  }
}

// Entries first..last move one place up.
void ShiftUp(Node& n, std::int32_t first, std::int32_t last) {
  for (std::int32_t i = last; i >= first; --i) CopyEntry(n, i + 1, n, i);
}

std::int32_t Seq(Node& n, std::int32_t i) { return d1bstate.t == 1 ? n.Entry(i)[static_cast<std::size_t>(d1bstate.k)] : 0; }

// Split of the root with N entries into two new children.
bool SplitRoot() {
  const std::int32_t w = W();
  const D1bIds& id = d1bstate.ids;
  Node r, y1, y2;
  if (!Load(d1bstate.path[1].node, w, r)) return false;
  const std::int32_t n = r.num, keep = (n + 1) / 2, move = n - keep;
  if (NewNode(r.lev, w, y1) == -1) return false;
  if (NewNode(r.lev, w, y2) == -1) {
    // The first new node belongs to no ring yet: give it back.
    DSRECD(id.idtab, y1.addr);
    return false;
  }
  const std::int32_t pred = Link(r.addr, id.apr);
  SetLink(pred, id.asu, y1.addr);
  SetLink(y1.addr, id.apr, pred);
  SetLink(y1.addr, id.asu, y2.addr);
  SetLink(y2.addr, id.apr, y1.addr);
  SetLink(y2.addr, id.asu, r.addr);
  SetLink(r.addr, id.apr, y2.addr);
  if (r.lev == 1) {
    SetLink(r.addr, id.isu, y1.addr);
    SetLink(y1.addr, id.ipr, r.addr);
    SetLink(y1.addr, id.isu, y2.addr);
    SetLink(y2.addr, id.ipr, y1.addr);
    SetLink(y2.addr, id.isu, r.addr);
    SetLink(r.addr, id.ipr, y2.addr);
  } else {
    for (std::int32_t a : {y1.addr, y2.addr}) {
      SetLink(a, id.ipr, a);
      SetLink(a, id.isu, a);
    }
  }
  for (std::int32_t i = 1; i <= keep; ++i) CopyEntry(y1, i, r, i);
  for (std::int32_t i = 1; i <= move; ++i) CopyEntry(y2, i, r, keep + i);
  y1.num = keep;
  y2.num = move;
  Vacate(r, 1);
  r.lev += 1;
  r.num = 2;
  std::ranges::fill(r.Entry(1), kD1bLow);
  r.adr[0] = y1.addr;
  std::ranges::copy(y2.Entry(1), r.Entry(2).begin());
  r.adr[1] = y2.addr;
  Store(y1);
  Store(y2);
  Store(r);
  return true;
}

// Split of the full node at path level D (above 1) into a new right
// sibling; the separator goes into the parent, which is split in turn when
// that fills it.  False when nothing could be split.
bool SplitNode(std::int32_t d) {
  if (d <= 1) return SplitRoot();
  const std::int32_t w = W();
  const D1bIds& id = d1bstate.ids;
  Node x, y, p;
  if (!Load(d1bstate.path[d].node, w, x) || !Load(d1bstate.path[d - 1].node, w, p)) return false;
  // A parent left full by an earlier failed split is split first.
  if (p.num >= kN) return SplitNode(d - 1);
  const std::int32_t root = d1bstate.path[1].node;
  const std::int32_t n = x.num, keep = (n + 1) / 2, move = n - keep;
  if (NewNode(x.lev, w, y) == -1) return false;
  const std::int32_t pred = Link(root, id.apr);
  SetLink(pred, id.asu, y.addr);
  SetLink(y.addr, id.apr, pred);
  SetLink(y.addr, id.asu, root);
  SetLink(root, id.apr, y.addr);
  if (x.lev == 1) {
    const std::int32_t s = Link(x.addr, id.isu);
    SetLink(y.addr, id.ipr, x.addr);
    SetLink(y.addr, id.isu, s);
    SetLink(x.addr, id.isu, y.addr);
    SetLink(s, id.ipr, y.addr);
  } else {
    SetLink(y.addr, id.ipr, y.addr);
    SetLink(y.addr, id.isu, y.addr);
  }
  for (std::int32_t i = 1; i <= move; ++i) CopyEntry(y, i, x, keep + i);
  y.num = move;
  x.num = keep;
  Vacate(x, keep + 1);

  // The separator: a copy of Y's first entry.
  std::array<std::int32_t, kMaxW> s{};
  std::ranges::copy(y.Entry(1), s.begin());
  const std::int32_t tb = d1bstate.t == 1 ? s[static_cast<std::size_t>(d1bstate.k)] : 0;
  const std::int32_t m = p.num;
  const std::int32_t q = D1BBIN(p.Entries(), std::span<const std::int32_t>(s).first(static_cast<std::size_t>(d1bstate.k)),
                                d1bstate.k, d1bstate.t, tb, m);
  if (q < 1 || q > m || p.adr[static_cast<std::size_t>(q - 1)] != x.addr) {
    Store(x);
    Store(y);
    SystemError("D1BPUT", "INCONSISTENT B-TREE: PARENT DOES NOT POINT TO THE SPLIT NODE");
  }
  ShiftUp(p, q + 1, m);
  std::ranges::copy(std::span<const std::int32_t>(s).first(static_cast<std::size_t>(w)), p.Entry(q + 1).begin());
  p.adr[static_cast<std::size_t>(q)] = y.addr;
  p.num = m + 1;
  Store(x);
  Store(y);
  Store(p);
  if (p.num == kN) SplitNode(d - 1);
  return true;
}

// The first leaf entry at or after path level D's recorded position plus
// one, climbing and descending through entry 1; false at the end.
bool Advance(std::int32_t d, Node& leaf) {
  const std::int32_t w = W();
  while (d >= 1) {
    D1bPathStep& st = d1bstate.path[d];
    if (st.pos + 1 > st.n) {
      --d;
      continue;
    }
    st.pos += 1;
    Node n;
    if (!Load(st.node, w, n)) return false;
    if (n.lev == 1) {
      leaf = n;
      return true;
    }
    const std::int32_t child = n.adr[static_cast<std::size_t>(st.pos - 1)];
    if (d >= kD1bLevels) return false;
    Node c;
    if (!Load(child, w, c) || c.lev != n.lev - 1) {
      Damaged(child);
      return false;
    }
    d1bstate.path[d + 1] = {child, c.num, 0};
    d1bstate.depth = d + 1;
    ++d;
  }
  return false;
}

// Key vector padded to K words: a short caller's vector counts its missing
// values as 0.
std::array<std::int32_t, kMaxW> KeyOf(std::span<const std::int32_t> key) {
  std::array<std::int32_t, kMaxW> v{};
  std::copy_n(key.begin(), std::min<std::size_t>(key.size(), static_cast<std::size_t>(d1bstate.k)), v.begin());
  return v;
}

void Deliver(Node& leaf, std::int32_t pos, std::span<std::int32_t> keyout, std::int32_t& tb,
             std::int32_t& adr) {
  const auto e = leaf.Entry(pos);
  std::copy_n(e.begin(), std::min<std::size_t>(keyout.size(), static_cast<std::size_t>(d1bstate.k)), keyout.begin());
  if (d1bstate.t == 1) tb = e[static_cast<std::size_t>(d1bstate.k)];
  adr = leaf.adr[static_cast<std::size_t>(pos - 1)];
}

}  // namespace

std::int32_t D1BCMP(std::span<const std::int32_t> e, std::span<const std::int32_t> key,
                    std::int32_t tb, std::int32_t k, std::int32_t t) {
  for (std::int32_t i = 0; i < k; ++i) {
    const std::int32_t a = e[static_cast<std::size_t>(i)], b = key[static_cast<std::size_t>(i)];
    if (a < b) return 1;
    if (a > b) return -1;
  }
  if (tb == 0) return 0;
  if (tb == -2) return -1;
  if (tb == -1) return 1;
  if (t == 0) return 0;
  const std::int32_t seq = e[static_cast<std::size_t>(k)];
  if (seq == tb) return 0;
  return seq < tb ? 1 : -1;
}

std::int32_t D1BBIN(std::span<const std::int32_t> entries, std::span<const std::int32_t> key,
                    std::int32_t k, std::int32_t t, std::int32_t tb, std::int32_t n) {
  if (n < 2) return 1;
  const std::size_t w = static_cast<std::size_t>(k + t);
  std::int32_t lo = 1, hi = n + 1;
  while (hi - lo > 1) {
    const std::int32_t mid = (lo + hi) / 2;
    if (D1BCMP(entries.subspan(static_cast<std::size_t>(mid - 1) * w, w), key, tb, k, t) == -1)
      hi = mid;
    else
      lo = mid;
  }
  return lo;
}

void D1BINI(std::string_view mode) {
  D1bIds& id = d1bstate.ids;
  struct F {
    std::int32_t D1bIds::*id;
    const char* name;
    std::int32_t kind;
    const char* text;
  };
  const F fields[] = {
      {&D1bIds::lev, "D1BLEV", JIVAR, "Level of the node in the tree"},
      {&D1bIds::num, "D1BNUM", JIVAR, "Number of records in this node"},
      {&D1bIds::lky, "D1BLKY", JIVAR, "Length of the key"},
      {&D1bIds::typ, "D1BTYP", JIVAR, "B-tree type"},
      {&D1bIds::apr, "D1BAPR", JAVAR, "All-nodes two way list. Pre pointer"},
      {&D1bIds::asu, "D1BASU", JAVAR, "All-nodes two way list. Suc pointer"},
      {&D1bIds::ipr, "D1BIPR", JAVAR, "Info two way list. Pre pointer"},
      {&D1bIds::isu, "D1BISU", JAVAR, "Info two way list. Suc pointer"},
      {&D1bIds::aky, "D1BAKY", JIARV, "Array of keys"},
      {&D1bIds::aad, "D1BAAD", JAARV, "Addresses of either other nodes, or objects"},
  };
  if (mode == "INIT") {
    id = D1bIds{};
    DSTAB(id.idtab, "D1BTRE", JINIT, "B-Tree for key sort");
    for (const F& f : fields) {
      std::int32_t iktab = JNONE;
      DSFLD(id.*f.id, f.name, f.kind, iktab, JNONE, JNONE, JNONE, f.text);
    }
    id.known = true;
  } else if (mode == "RESTART") {
    // A database without the node table keeps the trees unknown: every
    // later call then ends as an internal error rather than touching
    // another table's records.
    D1bIds found;
    bool all = true;
    for (const F& f : fields) all = GrupsField(f.name, f.kind, found.idtab, found.*f.id) && all;
    found.known = all;
    id = found;
  }
}

bool GrupsField(std::string_view name, std::int32_t kind, std::int32_t& idtab, std::int32_t& idfld) {
  std::int32_t t = -1, f = -1, dyn = 0, ierr = 0;
  DSFLID(name, t, f, dyn, ierr);
  // A dictionary that names something else is not the table sought.
  if (ierr != 0 || f < 1 || f > CurMxfld() || Fld(f, kKdfld) != kind || t < 1 ||
      t > CurMxtab() || Fld(f, kIdtbf) != t || (idtab != 0 && t != idtab))
    return false;
  idtab = t;
  idfld = f;
  return true;
}

void D1BCRE(std::int32_t t, std::int32_t k, std::int32_t& root) {
  NeedIds();
  root = -1;
  if ((t != 0 && t != 1) || k < 1 || k > kD1bMaxKey) return;
  d1bstate.t = t;
  d1bstate.k = k;
  Node n;
  const std::int32_t a = NewNode(1, k + t, n);
  if (a == -1) return;
  const D1bIds& id = d1bstate.ids;
  for (std::int32_t f : {id.apr, id.asu, id.ipr, id.isu}) SetLink(a, f, a);
  root = a;
}

void D1BFRE(std::int32_t root) {
  if (!ReadRoot(root)) return;
  const D1bIds& id = d1bstate.ids;
  std::int32_t nrec = 0;
  DSNREC(id.idtab, nrec);
  std::int32_t node = Link(root, id.asu);
  // A ring that does not come back within the table's records is damaged.
  for (std::int32_t guard = 0; node != root && guard < nrec; ++guard) {
    if (!IsNode(node)) {
      Damaged(node);
      break;
    }
    const std::int32_t next = Link(node, id.asu);
    DSRECD(id.idtab, node);
    node = next;
  }
  DSRECD(id.idtab, root);
}

void D1BSRC(std::int32_t root, std::span<const std::int32_t> key, std::int32_t tb,
            std::int32_t& leaf, std::int32_t& pos, std::int32_t& found) {
  found = 0;
  pos = 0;
  leaf = -1;
  d1bstate.depth = 0;
  if (!ReadRoot(root)) return;
  const auto kv = KeyOf(key);
  const std::span<const std::int32_t> k(kv.data(), static_cast<std::size_t>(d1bstate.k));
  const std::int32_t w = W();
  std::int32_t node = root, above = 0;
  for (std::int32_t d = 1;; ++d) {
    if (d > kD1bLevels) {
      Damaged(node);
      return;
    }
    Node n;
    if (!Load(node, w, n) || (above != 0 && n.lev != above - 1)) {
      if (above != 0 && !d1bstate.damaged) Damaged(node);
      return;
    }
    d1bstate.path[d] = {node, n.num, 0};
    d1bstate.depth = d;
    leaf = node;
    if (n.num == 0) return;
    std::int32_t p = D1BBIN(n.Entries(), k, d1bstate.k, d1bstate.t, tb == 0 ? -1 : tb, n.num);
    d1bstate.path[d].pos = p;
    if (n.lev > 1) {
      above = n.lev;
      node = n.adr[static_cast<std::size_t>(p - 1)];
      continue;
    }
    const std::int32_t c = D1BCMP(n.Entry(p), k, tb, d1bstate.k, d1bstate.t);
    if (c == 0) {
      found = -1;
    } else if (c == -1) {
      p -= 1;
    }
    d1bstate.path[d].pos = p;
    pos = p;
    return;
  }
}

void D1BPUT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t adr,
            std::int32_t& count) {
  count = 0;
  // Each round either stores the entry or splits one node; a tree of ten
  // levels bounds the rounds that can split on one path.
  for (int round = 0; round < 4 * kD1bLevels; ++round) {
    if (!ReadRoot(root)) return;
    const std::int32_t tb = d1bstate.t == 1 ? -1 : 0;
    std::int32_t leaf = -1, pos = 0, found = 0;
    D1BSRC(root, key, tb, leaf, pos, found);
    if (d1bstate.damaged || leaf == -1) return;
    if (d1bstate.t == 0 && (found & 1)) return;
    const std::int32_t w = W();
    Node n;
    if (!Load(leaf, w, n)) return;
    if (n.num < kN) {
      ShiftUp(n, pos + 1, n.num);
      const auto kv = KeyOf(key);
      auto e = n.Entry(pos + 1);
      std::copy_n(kv.begin(), d1bstate.k, e.begin());
      if (d1bstate.t == 1) {
        std::int32_t seq = 1;
        if (pos >= 1 && std::equal(kv.begin(), kv.begin() + d1bstate.k, n.Entry(pos).begin())) seq = Seq(n, pos) + 1;
        e[static_cast<std::size_t>(d1bstate.k)] = seq;
      }
      n.adr[static_cast<std::size_t>(pos)] = adr;
      n.num += 1;
      Store(n);
      count = 1;
      return;
    }
    if (d1bstate.depth >= kD1bLevels) {
      // The path guard: a split that reaches the root would make a tree
      // deeper than a search can follow.
      bool full = true;
      for (std::int32_t d = 1; d < d1bstate.depth; ++d) full = full && d1bstate.path[d].n >= kN - 1;
      if (full) SystemError("D1BPUT", "B-TREE DEEPER THAN 10 LEVELS");
    }
    if (!SplitNode(d1bstate.depth)) return;
  }
}

void D1BDEL(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::int32_t& count) {
  count = 0;
  if (tb < 0) tb = 0;
  std::int32_t leaf = -1, pos = 0, found = 0;
  D1BSRC(root, key, tb, leaf, pos, found);
  if (!(found & 1)) return;
  count = -1;
  const D1bIds& id = d1bstate.ids;
  const std::int32_t w = W();
  std::int32_t d = d1bstate.depth;
  Node n;
  if (!Load(d1bstate.path[d].node, w, n)) return;
  std::int32_t p = pos;
  while (n.num == 1 && d > 1) {
    // The node empties: it leaves both rings and its parent.
    const std::int32_t a = n.addr;
    const std::int32_t apr = Link(a, id.apr), asu = Link(a, id.asu);
    SetLink(apr, id.asu, asu);
    SetLink(asu, id.apr, apr);
    const std::int32_t ipr = Link(a, id.ipr), isu = Link(a, id.isu);
    if (ipr != a) {
      SetLink(ipr, id.isu, isu);
      SetLink(isu, id.ipr, ipr);
    }
    DSRECD(id.idtab, a);
    --d;
    if (!Load(d1bstate.path[d].node, w, n)) return;
    p = d1bstate.path[d].pos;
  }
  const std::int32_t num = n.num;
  n.num = num - 1;
  if (num > 0 && p < num) {
    for (std::int32_t i = p; i < num; ++i) CopyEntry(n, i, n, i + 1);
    Vacate(n, num);
  }
  if (d == 1 && n.num == 0 && n.lev > 1) {
    // Every other node has gone: the empty root is a leaf again, so that a
    // later insertion stores its entry in a leaf and not as a child.
    n.lev = 1;
    for (std::int32_t f : {id.apr, id.asu, id.ipr, id.isu}) SetLink(n.addr, f, n.addr);
  }
  Store(n);
  if (num <= 1) return;   // an empty root remains

  // Separators: a new first entry goes up while it is its parent's first.
  bool leftmost = true;
  for (std::int32_t i = 1; i <= d1bstate.depth; ++i) leftmost = leftmost && d1bstate.path[i].pos == 1;
  if (leftmost) return;
  while (d > 1 && p == 1) {
    Node par;
    if (!Load(d1bstate.path[d - 1].node, w, par)) return;
    const std::int32_t q = d1bstate.path[d - 1].pos;
    std::ranges::copy(n.Entry(1), par.Entry(q).begin());
    Store(par);
    n = par;
    p = q;
    --d;
  }
}

void D1BGET(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::int32_t& adr, std::int32_t& found) {
  if (tb < 0) tb = 0;
  std::int32_t leaf = -1, pos = 0;
  D1BSRC(root, key, tb, leaf, pos, found);
  if (!(found & 1)) return;
  Node n;
  if (!Load(leaf, W(), n)) {
    found = 0;
    return;
  }
  if (d1bstate.t == 1) tb = Seq(n, pos);
  adr = n.adr[static_cast<std::size_t>(pos - 1)];
}

void D1BNXT(std::int32_t root, std::span<const std::int32_t> key, std::int32_t& tb,
            std::span<std::int32_t> keyout, std::int32_t& adr, std::int32_t& found) {
  if (tb < 0) tb = 0;
  std::int32_t leaf = -1, pos = 0;
  D1BSRC(root, key, tb, leaf, pos, found);
  found = 0;
  if (d1bstate.damaged || d1bstate.depth < 1) return;
  Node n;
  const std::int32_t d = d1bstate.depth;
  if (d1bstate.path[d].n == 0) return;
  if (pos + 1 <= d1bstate.path[d].n) {
    if (!Load(leaf, W(), n)) return;
    pos += 1;
  } else {
    if (!Advance(d - 1, n)) return;
    pos = 1;
    if (n.num < 1) return;
  }
  found = -1;
  Deliver(n, pos, keyout, tb, adr);
}

void D1BFST(std::int32_t root, std::span<std::int32_t> keyout, std::int32_t& tb,
            std::int32_t& adr, std::int32_t& found) {
  found = 0;
  d1bstate.depth = 0;
  if (!ReadRoot(root)) return;
  const std::int32_t w = W();
  Node n;
  if (!Load(root, w, n)) return;
  d1bstate.path[1] = {root, n.num, 0};
  d1bstate.depth = 1;
  if (n.lev > 1) {
    if (!Advance(1, n)) return;
  }
  if (n.num < 1 || n.lev != 1) return;
  found = -1;
  Deliver(n, 1, keyout, tb, adr);
}

void D1bResetForTest() { d1bstate = D1bState{}; }

}  // namespace ds
