// The polygon store: the primitives hand their polygons and lines to it
// while picking or the hidden display collects, each record with the depth
// key of its centre, and the builds draw them in depth order: the pick
// picture (101) nearest first, each record inside the kernel pick names of
// its pick number, and the hidden display farthest first (painter's order)
// in the grey levels of the light.
//
// States (pick and hidden alike): 0 off; 1 collecting; -1 collecting after
// the feature was switched off during the drawing: such records carry pick
// number 0 and come out on top (key 0 for picking, 10000000 for the hidden
// display).  The two features exclude each other.  The picture buffer of
// the pick picture outlives the store: it is released when the next
// drawing begins on the screen, when picking starts afresh, or at the end.
//
// Z key: NINT((Zw - low Z) * 10000000 / Z extent) of the record's centre in
// window coordinates, the frame window's Z range taken when the store was
// opened; a larger key is nearer the eye.  Keys outside 0 .. 2^31 - 1 (a
// view turned or zoomed away from the frame) are clamped, a key that is
// not a number counts as 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "krux/krux.h"
#include "numlib/numconst.h"
#include "numlib/veklib.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

constexpr int kPickPicture = 101;
constexpr int kPickNameBase = 3999;
constexpr int kPickCapacity = 10000, kPickGrowth = 10000;
constexpr int kHiddenCapacity = 50000, kHiddenGrowth = 25000;
constexpr float kKeyRange = 10000000.0F;
constexpr int kOnTop = 10000000;

// A message of one line joined from two texts, at LEVEL.
void Tell(std::string_view first, std::string_view second, int level) {
  notika::MSGPUT(first);
  notika::MSGADT(1, second);
  notika::MSGUSE(level);
}

bool IsOn(std::string_view option) { return strlib::Trimmed(option) == "ON"; }

// Whether one more allocation may be had (the tests' shortage limit).
bool MayAllocate() {
  int& left = szdis.store.allocations;
  if (left < 0) return true;
  if (left == 0) return false;
  --left;
  return true;
}

// The key and reference arrays at CAPACITY entries, contents kept; false
// when memory is short (the arrays are then as they were).
bool Resize(int capacity) {
  SzStore& st = szdis.store;
  if (!MayAllocate() || !MayAllocate()) return false;
  try {
    st.keys.resize(static_cast<std::size_t>(capacity));
    st.refs.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
    return false;
  }
  st.capacity = capacity;
  return true;
}

// Opens the store's arrays for a feature.
bool Open(int initial, int growth) {
  SzStore& st = szdis.store;
  st.initial = initial;
  st.growth = growth;
  st.count = 0;
  if (!Resize(initial)) {
    st.keys.clear();
    st.refs.clear();
    st.capacity = 0;
    return false;
  }
  return true;
}

// The frame window's Z range of the selected display.
void TakeFrameDepth() {
  if (internal::Selected() == nullptr) return;
  std::array<float, 6> w{};
  SZWIND("GETframe", w);
  szdis.store.lowZ = w[4];
  szdis.store.zExtent = w[5] - w[4];
}

int ZKey(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n) {
  const SzStore& st = szdis.store;
  float cx = 0, cy = 0, cz = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    cx += x[i];
    cy += y[i];
    cz += z[i];
  }
  const auto fn = static_cast<float>(n);
  float xw = 0, yw = 0, zw = 0;
  krux::USRWIN(cx / fn, cy / fn, cz / fn, xw, yw, zw);
  if (st.zExtent == 0.0F) return 0;
  const float key = (zw - st.lowZ) * kKeyRange / st.zExtent;
  if (!(key > 0.0F)) return 0;
  if (key >= 2147483520.0F) return 2147483647;  // the largest float below 2^31
  return static_cast<int>(std::lround(key));
}

// The key of a record stored now, or false when the store is not collecting.
bool KeyFor(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n, int& key) {
  const SzDis& s = szdis;
  if (s.hiddenState == 1 || s.pickState == 1) {
    key = ZKey(x, y, z, n);
  } else if (s.hiddenState == -1) {
    key = kOnTop;
  } else if (s.pickState == -1) {
    key = 0;
  } else {
    return false;
  }
  return true;
}

// Appends the record with its key: 0, or -1 when the arrays could not grow
// (the store is then discarded and the user told).
void Append(int key, SzRecord&& record, int& status) {
  SzStore& st = szdis.store;
  status = 0;
  if (st.count >= st.capacity) {
    const int grown = st.capacity + (st.growth > 0 ? st.growth : kPickGrowth);
    if (!Resize(grown)) {
      SZQFRE();
      status = -1;
      Tell("Cannot allocate enough memory.", "Unable to complete display", 2);
      return;
    }
  }
  try {
    st.records.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    SZQFRE();
    status = -1;
    Tell("Cannot allocate enough memory.", "Unable to complete display", 2);
    return;
  }
  st.keys[static_cast<std::size_t>(st.count)] = key;
  st.refs[static_cast<std::size_t>(st.count)] = static_cast<std::int32_t>(st.records.size() - 1);
  ++st.count;
}

// A new record for the store, with its pick number while picking; false
// when its memory cannot be had (the store is then discarded).
bool NewRecord(int pick, SzRecord& r, int& status) {
  const SzDis& s = szdis;
  if (!MayAllocate()) {
    SZQFRE();
    status = -1;
    Tell("Not enough memory.", s.hiddenState == 1 ? "Cannot complete hidden display" : "Cannot complete display", 2);
    return false;
  }
  r.hasPick = s.pickState != 0;
  r.pick = s.pickState == 1 ? pick : 0;
  return true;
}

void DrawRecord(const SzRecord& r) {
  if (r.kind == 2) {
    SZXLIN(std::span<const float, 2>(r.x.data(), 2), std::span<const float, 2>(r.y.data(), 2),
           std::span<const float, 2>(r.z.data(), 2), r.fill, r.style);
    return;
  }
  SZXPOL(r.x, r.y, r.z, r.n, r.style, r.fill, r.edges, r.etypes);
}

// Sorts the keys with their records, ascending and stable; false when the
// work arrays cannot be had (the records stay in storing order).
bool Sort() {
  SzStore& st = szdis.store;
  std::vector<std::int32_t> wk, wc;
  if (!MayAllocate() || !MayAllocate()) return false;
  try {
    wk.resize(static_cast<std::size_t>(st.count));
    wc.resize(static_cast<std::size_t>(st.count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::int32_t status = 0;
  veklib::MTRSRT(st.count, st.keys, st.refs, wk, wc, status);
  return true;
}

// The picture buffer of N words; false when it cannot be had.
bool TakePicture(int n) {
  if (!MayAllocate()) return false;
  try {
    szdis.store.picture.assign(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

namespace internal {

void ReleasePicture() {
  SzStore& st = szdis.store;
  if (st.picture.empty()) return;
  krux::RLSBUF(st.picture);
  krux::RETAIN(0);
  std::vector<std::int32_t>().swap(st.picture);
}

}  // namespace internal

void SZQFRE() {
  SzStore& st = szdis.store;
  std::vector<SzRecord>().swap(st.records);
  std::vector<std::int32_t>().swap(st.keys);
  std::vector<std::int32_t>().swap(st.refs);
  st.count = 0;
  st.capacity = 0;
}

void SZSPCK(std::string_view option, int& status) {
  if (internal::ScriptedPicking("SZSPCK", option, status)) return;
  SzDis& s = szdis;
  if (s.hiddenState != 0) {
    status = 1;
    Tell("Interactive picking in the graphics display", "cannot be used when hidden display is enabled.", 2);
    return;
  }
  status = 0;
  if (s.hardcopy) return;
  if (!IsOn(option)) {
    s.pickState = s.pickState == 1 ? -1 : 0;
    return;
  }
  if (s.pickState == 0) internal::ReleasePicture();
  if (s.store.capacity == 0) {
    if (!Open(kPickCapacity, kPickGrowth)) {
      status = -1;
      Tell("Cannot allocate enough memory.", "Pick in graphics window disabled.", 1);
      return;
    }
    if (s.drwknd == 3) TakeFrameDepth();
  }
  s.pickState = 1;
}

void SZSHID(std::string_view option, float resolution, int& status) {
  SzDis& s = szdis;
  if (s.pickState != 0) {
    status = 1;
    Tell("Hidden display cannot be used when interactive", "picking in the graphics display is enabled.", 2);
    return;
  }
  status = 0;
  if (!IsOn(option)) {
    if (s.hiddenState == 1) {
      SZWCTI("Default", 0, {}, {});
      SZWCTB();
      s.hiddenState = -1;
    } else {
      s.hiddenState = 0;
    }
    return;
  }
  if (s.store.capacity == 0) {
    if (!Open(kHiddenCapacity, kHiddenGrowth)) {
      status = -1;
      Tell("Cannot allocate enough memory.", "Hidden display disabled.", 1);
      return;
    }
    s.store.accuracy = std::sqrt(std::max(resolution, 1.0E-20F));
    TakeFrameDepth();
  }
  s.hiddenState = 1;
  SZWCTI("Mono-Grey", 125, {}, {});
  SZWCTB();
  int colour = 0;
  SZSHAD(0, 0, {}, {}, {}, colour);
}

void SZQPOL(int pick, std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
            int style, int surface, std::span<const int> edgeColours, std::span<const int> edgeTypes,
            int& status) {
  n = std::max(n, 2);
  const auto un = static_cast<std::size_t>(n);
  int key = 0;
  if (x.size() < un || y.size() < un || z.size() < un || !KeyFor(x, y, z, n, key)) {
    status = 1;
    return;
  }
  SzRecord r;
  if (!NewRecord(pick, r, status)) return;
  r.kind = 1;
  r.style = style;
  r.n = n;
  r.fill = surface;
  r.edges.assign(edgeColours.begin(), edgeColours.end());
  r.etypes.assign(edgeTypes.begin(), edgeTypes.end());
  r.x.assign(x.begin(), x.begin() + n);
  r.y.assign(y.begin(), y.begin() + n);
  r.z.assign(z.begin(), z.begin() + n);
  Append(key, std::move(r), status);
}

void SZQLIN(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            int colour, int type, int& status) {
  int key = 0;
  if (!KeyFor(x, y, z, 2, key)) {
    status = 1;
    return;
  }
  SzRecord r;
  if (!NewRecord(pick, r, status)) return;
  r.kind = 2;
  r.style = type;
  r.n = 2;
  r.fill = colour;
  r.x.assign(x.begin(), x.end());
  r.y.assign(y.begin(), y.end());
  r.z.assign(z.begin(), z.end());
  Append(key, std::move(r), status);
}

void SZBPCK() {
  if (int unused = 0; internal::ScriptedPicking("SZBPCK", {}, unused)) return;
  SzDis& s = szdis;
  SzStore& st = s.store;
  if (s.pickState == 0) return;
  if (st.count == 0) {
    SZQFRE();
    s.pickState = 0;
    return;
  }
  if (!Sort()) {
    notika::MSGPUT("Cannot allocate enough memory for sorting.");
    notika::MSGPUT("Picking may not select closest object.");
    notika::MSGUSE(1);
  }
  if (st.picture.empty()) {
    int size = std::max(50 * st.count, 2000);
    while (!TakePicture(size)) {
      if (size <= 10 * st.count || size <= 4000) {
        Tell("Cannot allocate enough memory.", "Pick in graphics window disabled.", 1);
        break;
      }
      size /= 2;
    }
  }
  const bool buffered = !st.picture.empty();
  if (buffered) {
    krux::ENDPIC();
    krux::NITBUF(st.picture, static_cast<int>(st.picture.size()));
    krux::RETAIN(1);
    krux::BGNPIC(kPickPicture);
  }
  for (int i = st.count - 1; i >= 0; --i) {
    const SzRecord& r = st.records[static_cast<std::size_t>(st.refs[static_cast<std::size_t>(i)])];
    int names = 0;
    if (r.pick != 0) {
      const int a = r.pick / kPickNameBase / kPickNameBase;
      const int b = (r.pick / kPickNameBase) % kPickNameBase + 1;
      const int c = r.pick % kPickNameBase + 1;
      if (a > 0) {
        krux::BGNNAM(a);
        ++names;
      }
      krux::BGNNAM(b);
      krux::BGNNAM(c);
      names += 2;
    }
    DrawRecord(r);
    for (; names > 0; --names) krux::ENDNAM();
  }
  if (buffered) {
    krux::LPSPIC(kPickPicture, 1);
    krux::ENDPIC();
    krux::RETAIN(0);
    krux::BGNPIC(1);
  }
  SZQFRE();
  s.pickState = 0;
}

void SZBHID() {
  SzDis& s = szdis;
  SzStore& st = s.store;
  if (s.hiddenState == 0) return;
  notika::MSGPUT("Hidden display created using $$$$$$ polygons");
  notika::MSGFIN(st.count);
  notika::MSGUSE(0);
  if (st.count > 0 && !Sort()) {
    notika::MSGPUT("Cannot allocate enough memory for sorting.");
    notika::MSGPUT("Hidden display feature not used.");
    notika::MSGUSE(1);
  }
  for (int i = 0; i < st.count; ++i)
    DrawRecord(st.records[static_cast<std::size_t>(st.refs[static_cast<std::size_t>(i)])]);
  krux::UPDAT(0);
  SZQFRE();
  s.hiddenState = 0;
}

void SZSHAD(int mode, int n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            int& colour) {
  SzStore& st = szdis.store;
  if (mode != 1) {
    st.shades = szdis.ncol;
    st.front = static_cast<int>(std::lround(0.75F * static_cast<float>(st.shades)));
    st.back = st.shades - st.front - 2;
    std::array<float, 6> w{};
    if (internal::Selected() != nullptr) SZWIND("GETtemp", w);
    st.light = {3.0F * w[1], 2.0F * w[3], 2.0F * w[5]};
    st.second = {0.5F * (w[0] + w[1]), 0.5F * (w[2] + w[3]), 5.0F * w[5]};
    const float dx = w[1] - w[0], dy = w[3] - w[2], dz = w[5] - w[4];
    st.distTol = 1.0E-9F * std::sqrt(dx * dx + dy * dy + dz * dz);
    st.lineTol = 1.0E-5F;
    return;
  }
  // A face whose sample vertices give no plane takes the middle front shade.
  colour = static_cast<int>(std::lround(static_cast<float>(st.front) / 2.0F + 2.0F));
  const int m = std::max(n, 2);
  const auto count = static_cast<std::size_t>(m);
  if (n < 1 || x.size() < count || y.size() < count || z.size() < count) return;
  const auto window = [&](std::size_t i) {
    std::array<float, 3> p{};
    krux::USRWIN(x[i], y[i], z[i], p[0], p[1], p[2]);
    return p;
  };
  const std::array<float, 3> p1 = window(0), p2 = window(static_cast<std::size_t>(m / 2)),
                             p3 = window(count - 1);
  std::array<float, 4> plane{};
  strlib::Logical ok = strlib::kFalse;
  veklib::MTPLAN(p1, p2, p3, st.distTol > 0.0F ? st.distTol : 1.0E-30F, st.lineTol, ok, plane);
  if (!strlib::IsTrue(ok)) return;
  std::array<float, 3> foot{};
  float dist = 0, sideL = 0, sideE = 0;
  veklib::MTPRJP(st.light, plane, 3, foot, dist, sideL);
  veklib::MTPRJP(st.second, plane, 3, foot, dist, sideE);
  float cx = 0, cy = 0, cz = 0;
  const auto nv = static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(n), x.size()));
  for (std::size_t i = 0; i < nv; ++i) {
    cx += x[i];
    cy += y[i];
    cz += z[i];
  }
  const auto fn = static_cast<float>(nv);
  std::array<float, 3> c{};
  krux::USRWIN(cx / fn, cy / fn, cz / fn, c[0], c[1], c[2]);
  std::array<float, 3> d{st.light[0] - c[0], st.light[1] - c[1], st.light[2] - c[2]};
  const float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (dl > 0.0F)
    for (float& v : d) v /= dl;
  const float dot = std::fabs(d[0] * plane[0] + d[1] * plane[1] + d[2] * plane[2]);
  const float t = std::acos(std::min(1.0F, dot)) * 180.0F / numlb::kPiSingle;
  const auto shades = static_cast<float>(st.shades);
  colour = sideL == sideE ? static_cast<int>(std::lround(static_cast<float>(st.front) * t / 90.0F + 2.0F))
                          : static_cast<int>(std::lround(shades - static_cast<float>(st.back) * t / 90.0F));
}

}  // namespace skizra
