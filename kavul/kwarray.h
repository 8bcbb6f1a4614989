// The arrays of the wind-induced fatigue code: up to four indices,
// column-major (the first index fastest), the first index from a lower
// bound of its own (1 unless the array says otherwise), the others from 1.
//
// - FView is a view of an array that another library or area owns: a base
//   and the extents, nothing owned.  A null base is an empty view.
// - KArray owns its cells.  It is unallocated until allocate() succeeds and
//   again after release(); an unallocated array has the extents 0 and holds
//   no index.  allocate() releases first, so every call yields fresh,
//   value-initialised cells of the extents given (a negative count gives
//   0); it fails, leaving the array unallocated, when the byte size
//   overflows or memory is short.
// - holds() says whether an index lies inside the bounds; an access through
//   operator() or offset() outside them is a fault of the caller (asserted).
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/fio/pages.h"

namespace kavul {

namespace arraydetail {

inline bool InBounds(const std::array<int, 4>& ext, int lo, int i, int j, int k, int l) {
  return i >= lo && i < lo + ext[0] && j >= 1 && j <= ext[1] && k >= 1 && k <= ext[2] && l >= 1 && l <= ext[3];
}

inline std::size_t Offset(const std::array<int, 4>& ext, int lo, int i, int j, int k, int l) {
  const auto e0 = static_cast<std::size_t>(ext[0]), e1 = static_cast<std::size_t>(ext[1]),
             e2 = static_cast<std::size_t>(ext[2]);
  return static_cast<std::size_t>(i - lo) +
         e0 * (static_cast<std::size_t>(j - 1) +
               e1 * (static_cast<std::size_t>(k - 1) + e2 * static_cast<std::size_t>(l - 1)));
}

}  // namespace arraydetail

template <class T>
struct FView {
  T* p = nullptr;
  std::array<int, 4> ext{0, 0, 0, 0};
  int lo = 1;  // lower bound of the first index

  int extent(int k) const { return ext[static_cast<std::size_t>(k)]; }
  bool holds(int i, int j = 1, int k = 1, int l = 1) const {
    return p != nullptr && arraydetail::InBounds(ext, lo, i, j, k, l);
  }
  T& operator()(int i, int j = 1, int k = 1, int l = 1) const {
    assert(holds(i, j, k, l));
    return p[arraydetail::Offset(ext, lo, i, j, k, l)];
  }
  std::size_t size() const {
    if (p == nullptr) return 0;
    std::size_t n = 1;
    for (int e : ext) n *= static_cast<std::size_t>(e < 0 ? 0 : e);
    return n;
  }
  std::span<T> flat() const { return {p, size()}; }
};

// Where an array's cells lie past the heap: on large pages where the
// system gives them, or on normal pages backed only where written.
enum class KPages { Large, Normal };

// Cells from the heap below LEAST bytes, and from the system's own pages
// of kind PAGES from there on, given back to the system with the cells.
template <class T, std::size_t Least, KPages Pages>
struct KSystemCells {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = KSystemCells<U, Least, Pages>;
  };
  KSystemCells() = default;
  template <class U>
  KSystemCells(const KSystemCells<U, Least, Pages>&) noexcept {}
  template <class U>
  bool operator==(const KSystemCells<U, Least, Pages>&) const noexcept {
    return true;
  }
  // Whether N cells come from the system, whose fresh pages hold zeros.
  static bool FromSystem(std::size_t n) noexcept {
    return n <= std::numeric_limits<std::size_t>::max() / sizeof(T) && n * sizeof(T) >= Least;
  }
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    if (!FromSystem(n)) return std::allocator<T>().allocate(n);
    const std::size_t bytes = n * sizeof(T);
    void* p = Pages == KPages::Large ? platform::fio::TakePages(bytes) : platform::fio::TakeNormalPages(bytes);
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (!FromSystem(n)) return std::allocator<T>().deallocate(p, n);
    if (Pages == KPages::Large) platform::fio::GivePages(p, n * sizeof(T));
    else platform::fio::GiveNormalPages(p, n * sizeof(T));
  }
  // BYTES bytes of cells from the system at P set to zero, their whole
  // pages given back.
  static void Zero(void* p, std::size_t bytes) noexcept { platform::fio::ZeroPages(p, bytes); }
  // A cell made without a value is left as its memory holds it, to be
  // written first where it is filled (see KArray::allocate); one made
  // from values as they give it.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// The cells of an array of 32 MiB or more come straight from the system,
// in large pages where it gives them; smaller ones from the heap, which
// hands the memory of one array freed to the next (the heap's own
// allocator maps arrays that large afresh each time in any case).  A run's
// coherence and block arrays take hundreds of MB: in small pages each
// fork of the run's workers copied an entry for every page of them (17 ms
// a worker at 2,000 members), and the run's process took a fault for each
// page it wrote again after the workers ended.
template <class T>
using KCells = KSystemCells<T, std::size_t{32} << 20, KPages::Large>;

// Cells of a scratch vector that the run's threads fill: past 64 KiB, on
// normal pages of their own that go back to the system with the vector,
// backed only where written.  From the heap, the memory of a thread's
// large vectors stays with that thread's part of the heap once they are
// freed, and every fork of the run's workers copies an entry for each of
// its pages.
template <class T>
using KwOwnPages = KSystemCells<T, std::size_t{64} << 10, KPages::Normal>;

// Cells of an array that the run's process fills before it forks its
// workers and that the workers only read (the block lists of a
// direction): past 64 KiB, on normal pages backed only where written and,
// where SHARED, shared with the workers.  A fork then copies no page entry
// of them (on private pages, 43 MB of them at 2,000 members took most of
// the eight forks' 19 to 44 ms of a direction), and the run's process
// writes them again at the next direction without a fault for each page
// the fork had made read-only.  A worker that wrote into shared cells
// would write into every process's.  Without workers they stay private: a
// shared page costs more to fill and to give back (43 MB written: 18 ms
// private, 28 ms shared; given back: 4 and 10 ms), and no fork gains.
template <class T>
struct KwWorkersRead : KSystemCells<T, std::size_t{64} << 10, KPages::Normal> {
  using Private = KSystemCells<T, std::size_t{64} << 10, KPages::Normal>;
  // An array takes its cells' kind along when it is assigned.
  using propagate_on_container_copy_assignment = std::true_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;
  template <class U>
  struct rebind {
    using other = KwWorkersRead<U>;
  };
  bool shared = false;

  KwWorkersRead() = default;
  explicit KwWorkersRead(bool share) noexcept : shared(share) {}
  template <class U>
  KwWorkersRead(const KwWorkersRead<U>& o) noexcept : shared(o.shared) {}
  template <class U>
  bool operator==(const KwWorkersRead<U>& o) const noexcept {
    return shared == o.shared;
  }
  T* allocate(std::size_t n) {
    if (!shared || !Private::FromSystem(n)) return Private::allocate(n);
    void* p = platform::fio::TakeSharedPages(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (!shared || !Private::FromSystem(n)) return Private::deallocate(p, n);
    platform::fio::GiveSharedPages(p, n * sizeof(T));
  }
  void Zero(void* p, std::size_t bytes) const noexcept {
    if (shared) platform::fio::ZeroSharedPages(p, bytes);
    else platform::fio::ZeroPages(p, bytes);
  }
};

template <class T, class Cells = KCells<T>>
struct KArray {
  std::vector<T, Cells> v;
  std::array<int, 4> ext{0, 0, 0, 0};
  int lo = 1;  // lower bound of the first index
  bool allocated = false;

  void release() {
    v.clear();
    v.shrink_to_fit();
    ext = {0, 0, 0, 0};
    allocated = false;
  }
  bool allocate(std::array<int, 4> counts, int first = 1) {
    release();
    std::size_t cells = 1;
    for (int& c : counts) {
      c = c < 0 ? 0 : c;
      if (c != 0 && cells > std::numeric_limits<std::size_t>::max() / sizeof(T) / static_cast<std::size_t>(c))
        return false;
      cells *= static_cast<std::size_t>(c);
    }
    try {
      // The system's fresh pages of a large array are zeros already: they
      // are first touched where the cells are first written (by the
      // threads that fill a run's large arrays, a column each), not all
      // here in one thread.  The heap's memory is set here.
      v.resize(cells);
      if (!(std::is_trivial_v<T> && Cells::FromSystem(cells))) std::fill(v.begin(), v.end(), T{});
    } catch (const std::bad_alloc&) {
      release();
      return false;
    } catch (const std::length_error&) {
      release();
      return false;
    }
    ext = counts;
    lo = first;
    allocated = true;
    return true;
  }

  // For cells that the workers may share (KwWorkersRead): whether those
  // the next allocate() takes are shared; an array allocated the other
  // way is released.
  void ShareWithWorkers(bool on)
    requires requires(const Cells& c) { c.shared; }
  {
    if (v.get_allocator().shared == on) return;
    release();
    v = std::vector<T, Cells>(Cells(on));
  }

  // The array's cells are to be written only in part: those of an array
  // from the system are kept on normal pages, so that only the pages
  // written are backed.  Before the cells are first written.
  void PartlyWritten() {
    if (Cells::FromSystem(v.size())) platform::fio::NormalPages(v.data(), v.size() * sizeof(T));
  }
  // Cells FIRST ... LAST - 1 (flat, from 0) set to zero: in an array of a
  // trivial type from the system, its whole pages there are given back
  // instead of written, so that those never written stay unbacked.
  void ClearCells(std::size_t first, std::size_t last) {
    last = std::min(last, v.size());
    if (first >= last) return;
    if constexpr (std::is_trivial_v<T>) {
      if (Cells::FromSystem(v.size())) {
        v.get_allocator().Zero(v.data() + first, (last - first) * sizeof(T));
        return;
      }
    }
    std::fill(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last), T{});
  }

  int extent(int k) const { return ext[static_cast<std::size_t>(k)]; }
  std::size_t size() const { return v.size(); }
  T* data() { return v.data(); }
  FView<T> view() { return allocated ? FView<T>{v.data(), ext, lo} : FView<T>{}; }
  bool holds(int i, int j = 1, int k = 1, int l = 1) const {
    return allocated && arraydetail::InBounds(ext, lo, i, j, k, l);
  }
  std::size_t offset(int i, int j = 1, int k = 1, int l = 1) const {
    assert(holds(i, j, k, l));
    return arraydetail::Offset(ext, lo, i, j, k, l);
  }
  T& operator()(int i, int j = 1, int k = 1, int l = 1) { return v[offset(i, j, k, l)]; }
  const T& operator()(int i, int j = 1, int k = 1, int l = 1) const { return v[offset(i, j, k, l)]; }
};

}  // namespace kavul
