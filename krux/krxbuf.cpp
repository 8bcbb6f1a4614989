// Picture buffers: caller arrays in which the kernel keeps retained
// pictures.
//
// Layout of a buffer of N words (word k is BUF(k), from 1):
//   1      handle of the buffer initialised before this one (chain), 0 none
//   2      offset of the free tail record
//   3      N
//   4      smallest free tail seen
//   5      total size of the holes in the record area
//   6..8   0
//   9..    records: size word, status word (0 a hole; else bits 0..27 the
//          picture, 28..29 slot - 1, bit 30 visible, bit 31 pick-sensitive),
//          four header words, then the stored commands; the free tail
//          record has only its size word
//   ..N-4  the picture index, a B+-tree whose nodes are allocated downward
//          from word N-4; node offsets are relative to word N-4
//   N-4    offset of the root block (-9)
//   N-3    head of the free-node list
//   N-2    heap top, relative to N-4, minus 1
//   N-1    the buffer's handle in the drivers' memory registry
//   N      12345, the end marker
//
// Invariants: the records tile words 9 .. (word 2) without gaps; word 2 plus
// the tail size reaches the word below the lowest index node; every stored
// picture has exactly one index entry, key (slot - 1) * 2^28 + picture, data
// its record offset.  Every index access checks the end marker: a buffer
// whose last word was overwritten stops the program (error 19).
#include <algorithm>
#include <array>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

constexpr std::int32_t kEndMarker = 12345;
constexpr int kNodeSize = 53;
constexpr int kRootSize = 10;
constexpr int kMaxEntries = 24;
constexpr int kHalf = 12;
constexpr int kMinBuffer = 500;
constexpr int kMaxPicture = 268435455;
constexpr std::int32_t kSlotKey = 268435456;  // 2^28
constexpr std::uint32_t kVisible = 1u << 30;

// One buffer as the index code sees it.
struct Buf {
  std::span<std::int32_t> w;
  int n = 0;
  std::int32_t& at(int k) { return w[static_cast<std::size_t>(k - 1)]; }
  int anchor() const { return n - 4; }
  // Word j (from 0) of the node at relative offset rel.
  std::int32_t& nd(int rel, int j) { return at(anchor() + rel + j); }
  int root() { return nd(at(anchor()), 5); }
  int rootBlock() { return at(anchor()); }
  std::int32_t& key(int node, int i) { return nd(node, 4 + 2 * (i - 1)); }
  std::int32_t& data(int node, int i) { return nd(node, 5 + 2 * (i - 1)); }
};

// Take the index of a buffer: the end marker must still be there.
Buf Index(int handle) {
  Buf b;
  b.w = KrxBufferWords(handle);
  b.n = static_cast<int>(b.w.size());
  if (b.n < kMinBuffer || b.at(b.n - 1) != handle || b.at(b.n) != kEndMarker) {
    const int value = b.n >= 2 ? b.at(b.n - 1) : handle;
    KRXERR(194, value);
  }
  return b;
}

struct PathStep {
  int node, count, pos;
};
struct Path {
  std::array<PathStep, 16> step{};
  int depth = 0;  // number of steps
  bool found = false;
};

Path Search(Buf& b, std::int32_t key) {
  Path p;
  int node = b.root();
  for (;;) {
    const int count = b.nd(node, 3);
    int lo = 1, hi = count, pos = 0;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (b.key(node, mid) <= key) {
        pos = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    const bool leaf = b.nd(node, 2) == 1;
    if (!leaf && pos == 0) pos = 1;
    p.step[static_cast<std::size_t>(p.depth++)] = {node, count, pos};
    if (leaf) {
      p.found = pos > 0 && b.key(node, pos) == key;
      return p;
    }
    if (count == 0 || p.depth == static_cast<int>(p.step.size())) return p;
    node = b.data(node, pos);
  }
}

int AllocNode(Buf& b) {
  std::int32_t& head = b.at(b.n - 3);
  if (head != 0) {
    const int node = head;
    head = b.nd(node, 1);
    return node;
  }
  std::int32_t& top = b.at(b.n - 2);
  top -= kNodeSize;
  return top + 1;
}

void CopyEntries(Buf& b, int from, int first, int to, int count) {
  for (int i = 0; i < count; ++i) {
    b.key(to, i + 1) = b.key(from, first + i);
    b.data(to, i + 1) = b.data(from, first + i);
  }
}

void InitNode(Buf& b, int node, int level, int count, int prev, int next) {
  b.nd(node, 0) = prev;
  b.nd(node, 1) = next;
  b.nd(node, 2) = level;
  b.nd(node, 3) = count;
}

// Link node y after x in their level ring; the leaves' ring runs through
// the root block (its word 0 the first leaf, word 1 the last).
void LinkAfter(Buf& b, int x, int y) {
  const int rb = b.rootBlock();
  const int next = b.nd(x, 1);
  b.nd(y, 0) = x;
  b.nd(y, 1) = next;
  if (next == rb) b.nd(rb, 1) = y;
  else if (next != 0) b.nd(next, 0) = y;
  b.nd(x, 1) = y;
}

void Unlink(Buf& b, int x) {
  const int rb = b.rootBlock();
  const int prev = b.nd(x, 0), next = b.nd(x, 1);
  if (prev == rb) b.nd(rb, 0) = next;
  else if (prev != 0) b.nd(prev, 1) = next;
  if (next == rb) b.nd(rb, 1) = prev;
  else if (next != 0) b.nd(next, 0) = prev;
}

void SplitRoot(Buf& b) {
  const int r = b.root();
  const int level = b.nd(r, 2);
  const int a = AllocNode(b);
  const int c = AllocNode(b);
  const int rb = b.rootBlock();
  if (level == 1) {
    InitNode(b, a, 1, kHalf, rb, c);
    InitNode(b, c, 1, kMaxEntries - kHalf, a, rb);
    b.nd(rb, 0) = a;
    b.nd(rb, 1) = c;
  } else {
    InitNode(b, a, level, kHalf, 0, c);
    InitNode(b, c, level, kMaxEntries - kHalf, a, 0);
  }
  CopyEntries(b, r, 1, a, kHalf);
  CopyEntries(b, r, kHalf + 1, c, kMaxEntries - kHalf);
  InitNode(b, r, level + 1, 2, 0, 0);
  b.key(r, 1) = -1;
  b.data(r, 1) = a;
  b.key(r, 2) = b.key(c, 1);
  b.data(r, 2) = c;
}

void PutEntry(Buf& b, int node, int at, std::int32_t key, std::int32_t data) {
  const int count = b.nd(node, 3);
  for (int i = count; i >= at; --i) {
    b.key(node, i + 1) = b.key(node, i);
    b.data(node, i + 1) = b.data(node, i);
  }
  b.key(node, at) = key;
  b.data(node, at) = data;
  b.nd(node, 3) = count + 1;
}

void RemoveEntry(Buf& b, int node, int at) {
  const int count = b.nd(node, 3);
  for (int i = at; i < count; ++i) {
    b.key(node, i) = b.key(node, i + 1);
    b.data(node, i) = b.data(node, i + 1);
  }
  b.nd(node, 3) = count - 1;
}

// Split the full node at step d of the path; a full parent is split first
// (the caller searches again in either case).
void Split(Buf& b, const Path& p, int d) {
  if (d == 0) {
    SplitRoot(b);
    return;
  }
  const PathStep& parent = p.step[static_cast<std::size_t>(d - 1)];
  if (b.nd(parent.node, 3) == kMaxEntries) {
    Split(b, p, d - 1);
    return;
  }
  const int x = p.step[static_cast<std::size_t>(d)].node;
  const int y = AllocNode(b);
  InitNode(b, y, b.nd(x, 2), kMaxEntries - kHalf, 0, 0);
  CopyEntries(b, x, kHalf + 1, y, kMaxEntries - kHalf);
  b.nd(x, 3) = kHalf;
  LinkAfter(b, x, y);
  PutEntry(b, parent.node, parent.pos + 1, b.key(y, 1), y);
}

void Insert(Buf& b, std::int32_t key, std::int32_t data) {
  for (;;) {
    const Path p = Search(b, key);
    const PathStep& leaf = p.step[static_cast<std::size_t>(p.depth - 1)];
    if (b.nd(leaf.node, 3) < kMaxEntries) {
      PutEntry(b, leaf.node, leaf.pos + 1, key, data);
      return;
    }
    Split(b, p, p.depth - 1);
  }
}

void Delete(Buf& b, std::int32_t key) {
  const Path p = Search(b, key);
  if (!p.found) return;
  int d = p.depth - 1;
  int removed = p.step[static_cast<std::size_t>(d)].pos;
  RemoveEntry(b, p.step[static_cast<std::size_t>(d)].node, removed);
  for (;;) {
    const int x = p.step[static_cast<std::size_t>(d)].node;
    if (d == 0) {
      if (b.nd(x, 3) == 0 && b.nd(x, 2) != 1) {
        // The tree is empty: the root becomes the only leaf again.
        const int rb = b.rootBlock();
        InitNode(b, x, 1, 0, rb, rb);
        b.nd(rb, 0) = x;
        b.nd(rb, 1) = x;
      } else if (removed == 1 && b.nd(x, 3) > 0 && b.nd(x, 2) != 1) {
        b.key(x, 1) = -1;
      }
      return;
    }
    const PathStep& parent = p.step[static_cast<std::size_t>(d - 1)];
    if (b.nd(x, 3) == 0) {
      Unlink(b, x);
      b.nd(x, 1) = b.at(b.n - 3);
      b.at(b.n - 3) = x;
      removed = parent.pos;
      RemoveEntry(b, parent.node, removed);
      --d;
      continue;
    }
    if (removed != 1) return;
    // The node's first key changed: so does its entry in the parent, as far
    // up as the path goes through first entries (the root's first key stays
    // -1).
    if (d - 1 == 0 && parent.pos == 1) return;
    b.key(parent.node, parent.pos) = b.key(x, 1);
    removed = parent.pos;
    --d;
  }
}

// Room kept for the index to grow: a node per level and one more, less the
// free nodes.
int IndexReserve(Buf& b) {
  const int h = b.nd(b.root(), 2);
  int f = 0;
  for (int node = b.at(b.n - 3); node != 0 && f <= h; node = b.nd(node, 1)) ++f;
  return f <= h ? (h + 1 - f) * kNodeSize : 0;
}

std::int32_t KeyOf(int slot, int picture) { return (slot - 1) * kSlotKey + picture; }

int SlotOf(std::int32_t status) { return static_cast<int>((static_cast<std::uint32_t>(status) >> 28) & 3u) + 1; }

int PictureOf(std::int32_t status) { return static_cast<int>(static_cast<std::uint32_t>(status) & 0x0FFFFFFFu); }

// Search every buffer of the chain, newest first.
bool Find(int slot, int picture, int& buffer, int& offset) {
  const std::int32_t key = KeyOf(slot, picture);
  for (int h = krxcom.pic.chain; h != 0;) {
    Buf b = Index(h);
    const Path p = Search(b, key);
    if (p.found) {
      const PathStep& leaf = p.step[static_cast<std::size_t>(p.depth - 1)];
      buffer = h;
      offset = b.data(leaf.node, leaf.pos);
      return true;
    }
    h = b.at(1);
  }
  buffer = 0;
  offset = 0;
  return false;
}

// Make a slot current for a moment, by its number.
struct SlotSwitch {
  int slot, driver;
  std::int32_t device;
  explicit SlotSwitch(int to)
      : slot(krxcom.dev.slot), driver(krxcom.dev.driver[0]), device(krxcom.dev.device) {
    KrxDevices& d = krxcom.dev;
    d.slot = to;
    d.driver[0] = d.driver[static_cast<std::size_t>(to)];
    const int idx = d.driver[0];
    d.device = idx > 0 ? d.table[static_cast<std::size_t>(idx - 1)] : -1;
  }
  ~SlotSwitch() {
    krxcom.dev.slot = slot;
    krxcom.dev.driver[0] = driver;
    krxcom.dev.device = device;
  }
  SlotSwitch(const SlotSwitch&) = delete;
  SlotSwitch& operator=(const SlotSwitch&) = delete;
};

// Announce a record to the store engine and send it the delete-picture
// command, with the store switches of the slot's device kind.
void SendDelete(int buffer, int offset, int picture) {
  KrxCom& k = krxcom;
  const KrxRouting saved = k.route;
  KrxStoreSwitches(k.dev.current().kind);
  k.ctl.p(3) = buffer;
  k.ctl.p(4) = offset;
  KRXCTL(4, 68);
  KRXCMV(9, picture);
  k.route = saved;
}

void Compact(int handle) {
  KrxCom& k = krxcom;
  Buf b = Index(handle);
  const int holes = b.at(5);
  if (holes == 0) return;
  const KrxRouting saved = k.route;
  const int tail = b.at(2);
  const int tailSize = b.at(tail);
  int w = 9;
  bool moving = false;
  for (int o = 9; o < tail;) {
    const int size = b.at(o);
    const std::int32_t status = b.at(o + 1);
    if (status == 0) {
      moving = true;
      o += size;
      continue;
    }
    if (moving) {
      const int slot = SlotOf(status);
      if (k.dev.driver[static_cast<std::size_t>(slot)] > 0) {
        SlotSwitch sw(slot);
        KrxStoreSwitches(k.dev.current().kind);
        k.ctl.p(3) = handle;
        k.ctl.p(4) = o;
        KRXCTL(4, 68);
      }
      // Down in pieces of at most 30 words, as the staging area takes them.
      for (int done = 0; done < size; done += 30) {
        const int piece = std::min(30, size - done);
        for (int i = 0; i < piece; ++i) b.at(w + done + i) = b.at(o + done + i);
      }
      const Path p = Search(b, KeyOf(slot, PictureOf(status)));
      if (p.found) {
        const PathStep& leaf = p.step[static_cast<std::size_t>(p.depth - 1)];
        b.data(leaf.node, leaf.pos) = w;
      }
      if (k.dev.driver[static_cast<std::size_t>(slot)] > 0) {
        SlotSwitch sw(slot);
        k.ctl.p(3) = handle;
        k.ctl.p(4) = w;
        KRXCTL(4, 68);
      }
    }
    w += size;
    o += size;
  }
  b.at(5) = 0;
  b.at(2) = w;
  b.at(w) = tailSize + holes;
  k.route = saved;
}

void BeginRecord(int picture) {
  KrxCom& k = krxcom;
  const int slot = k.dev.slot;
  int buffer = 0, offset = 0;
  if (Find(slot, picture, buffer, offset)) {
    KRXERR(102, picture);
    KRXBUF(3, picture);
  }
  const int h = k.buf.current;
  if (h == 0) return;
  Buf b = Index(h);
  int tail = b.at(b.at(2));
  const int holes = b.at(5);
  if (tail < holes) {
    Compact(h);
    tail = b.at(b.at(2));
  }
  const int room = tail - IndexReserve(b);
  if (room < 10) KRXERR(13, picture);
  const int o = b.at(2);
  int r = b.at(o);
  b.at(o + 1) = static_cast<std::int32_t>(static_cast<std::uint32_t>(picture) +
                                          static_cast<std::uint32_t>(slot - 1) * static_cast<std::uint32_t>(kSlotKey) +
                                          kVisible);
  k.buf.openRecord = o;
  const int top = b.at(b.n - 2);
  Insert(b, KeyOf(slot, picture), o);
  const int d = top - b.at(b.n - 2);
  if (d > 0) {
    r -= d;
    b.at(o) = r;
    b.at(4) -= d;
  }
  k.nam.location = {h, r, 2, 2, h, o};
  if (k.dev.current().kind == 4) KrxStoreSwitches(4);
}

void EndRecord() {
  KrxCom& k = krxcom;
  const int o = k.buf.openRecord;
  if (o > 0 && k.buf.current != 0) {
    Buf b = Index(k.buf.current);
    int used = k.ctl.p(1);
    if (used == 0) used = 2;
    const int room = b.at(o);
    used = std::clamp(used, 2, room);
    b.at(o) = used;
    b.at(o + used) = room - used;
    b.at(2) = o + used;
    b.at(4) = std::min(b.at(4), room - used);
  }
  k.route.draw = true;
  k.route.store = false;
  k.route.storeDraw = false;
  k.buf.openRecord = 0;
}

void DeletePicture(int picture) {
  int buffer = 0, offset = 0;
  KRXPIF(picture, buffer, offset);
  if (offset == 0) return;
  SendDelete(buffer, offset, picture);
  Buf b = Index(buffer);
  b.at(5) += b.at(offset);
  b.at(offset + 1) = 0;
  Delete(b, KeyOf(krxcom.dev.slot, picture));
}

void ForgetSlot(int slot) {
  for (int h = krxcom.pic.chain; h != 0;) {
    Buf b = Index(h);
    std::array<std::int32_t, 50> keys{}, data{};
    for (;;) {
      const int n = KrxIndexRange(h, KeyOf(slot, 0), KeyOf(slot, 0) + kSlotKey, keys, data);
      if (n == 0) break;
      for (int i = 0; i < n; ++i) {
        const int o = data[static_cast<std::size_t>(i)];
        b.at(5) += b.at(o);
        b.at(o + 1) = 0;
        Delete(b, keys[static_cast<std::size_t>(i)]);
      }
    }
    h = b.at(1);
  }
}

bool InChain(int handle, int* previous) {
  int prev = 0;
  for (int h = krxcom.pic.chain; h != 0;) {
    if (h == handle) {
      if (previous != nullptr) *previous = prev;
      return true;
    }
    prev = h;
    h = KrxBufferWords(h)[0];
  }
  return false;
}

}  // namespace

std::span<std::int32_t> KrxBufferWords(int handle) {
  const auto it = krxSys.blocks.find(handle);
  if (handle == 0 || it == krxSys.blocks.end()) return {};
  return it->second.isOwned ? std::span<std::int32_t>(it->second.owned) : it->second.words;
}

int KrxIndexRange(int handle, std::int32_t from, std::int32_t below, std::span<std::int32_t> keys,
                  std::span<std::int32_t> data) {
  Buf b = Index(handle);
  const Path p = Search(b, from);
  const PathStep& leaf = p.step[static_cast<std::size_t>(p.depth - 1)];
  int node = leaf.node;
  int i = leaf.pos > 0 && b.key(node, leaf.pos) == from ? leaf.pos : leaf.pos + 1;
  const int rb = b.rootBlock();
  const int max = static_cast<int>(std::min(keys.size(), data.size()));
  int n = 0;
  while (n < max) {
    if (i > b.nd(node, 3)) {
      node = b.nd(node, 1);
      if (node == rb || node == 0) break;
      i = 1;
      continue;
    }
    const std::int32_t key = b.key(node, i);
    if (key >= below) break;
    keys[static_cast<std::size_t>(n)] = key;
    data[static_cast<std::size_t>(n)] = b.data(node, i);
    ++n;
    ++i;
  }
  return n;
}

void KrxStoreSwitches(int kind) {
  KrxRouting& r = krxcom.route;
  r.store = kind == 4;
  r.storeDraw = false;
  r.draw = kind != 4;
}

void KRXPIF(int picture, int& buffer, int& offset) {
  picture = KRXRNG(picture, 1, kMaxPicture);
  if (!Find(krxcom.dev.slot, picture, buffer, offset)) KRXERR(92, picture);
}

void KRXBUF(int code, int argument) {
  switch (code) {
    case 1: BeginRecord(argument); break;
    case 2: EndRecord(); break;
    case 3: DeletePicture(argument); break;
    case 4: ForgetSlot(argument); break;
    default: break;
  }
}

void NITBUF(std::span<std::int32_t> buf, int n) {
  if (!KRXCHK(6, ClassOf(6))) return;
  KrxCom& k = krxcom;
  k.pic.fullMode = 1;
  k.err.argument = 1;
  const int size = static_cast<int>(std::min<std::size_t>(buf.size(), 0x7FFFFFFF));
  for (int h = k.pic.chain; h != 0;) {
    const std::span<std::int32_t> w = KrxBufferWords(h);
    if (w.data() == buf.data()) {
      KRXERR(22, 0);
      return;
    }
    h = w[0];
  }
  k.err.argument = 2;
  if (n < kMinBuffer) KRXERR(113, n);
  // The array must hold the N words it is said to have.
  if (n > size) KRXERR(113, n);
  const std::span<std::int32_t> words = buf.first(static_cast<std::size_t>(n));
  const std::int32_t handle = KrxLoc(words);
  Buf b;
  b.w = words;
  b.n = n;
  b.at(1) = k.pic.chain;
  b.at(2) = 9;
  b.at(3) = n;
  b.at(5) = 0;
  b.at(n - 3) = 0;
  b.at(n - 2) = 0;
  // The root block, then the first leaf.
  b.at(n - 2) -= kRootSize;
  const int rb = b.at(n - 2) + 1;
  b.at(n - 4) = rb;
  const int leaf = AllocNode(b);
  b.nd(rb, 0) = leaf;
  b.nd(rb, 1) = leaf;
  b.nd(rb, 2) = 0;
  b.nd(rb, 3) = 1;
  b.nd(rb, 4) = 1;
  b.nd(rb, 5) = leaf;
  InitNode(b, leaf, 1, 0, rb, rb);
  b.at(n) = kEndMarker;
  b.at(n - 1) = handle;
  k.nam.storage = 1;
  k.pic.chain = handle;
  k.buf.current = handle;
  b.at(9) = n + b.at(n - 2) - 13;
  b.at(4) = b.at(9);
  b.at(6) = 0;
  b.at(7) = 0;
  b.at(8) = 0;
}

void RLSBUF(std::span<std::int32_t> buf) {
  if (!KRXCHK(7, ClassOf(7))) return;
  KrxCom& k = krxcom;
  k.err.argument = 1;
  int handle = 0;
  for (int h = k.pic.chain; h != 0; h = KrxBufferWords(h)[0]) {
    if (KrxBufferWords(h).data() == buf.data()) handle = h;
  }
  int previous = 0;
  if (k.pic.fullMode == 0 || handle == 0 || !InChain(handle, &previous)) {
    KRXERR(22, 0);
    return;
  }
  Buf b = Index(handle);
  if (previous == 0) k.pic.chain = b.at(1);
  else KrxBufferWords(previous)[0] = b.at(1);
  const int tail = b.at(2);
  for (int o = 9; o < tail; o += b.at(o)) {
    const std::int32_t status = b.at(o + 1);
    if (status == 0) continue;
    const int slot = SlotOf(status);
    if (k.dev.driver[static_cast<std::size_t>(slot)] == 0) continue;
    SlotSwitch sw(slot);
    SendDelete(handle, o, PictureOf(status));
  }
  if (k.buf.current == handle) {
    k.buf.current = 0;
    k.nam.storage = 0;
  }
  KrxLocDrop(handle);
}

}  // namespace krux
