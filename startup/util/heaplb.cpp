// Memory library: arenas of stable base and the blocks inside them.
#include "startup/util/heaplb.h"

#include "startup/text/ftext.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <new>

namespace heaplb {
namespace {

constexpr std::int32_t kNoMemory = 9999;

// One arena: a reserved region whose pages the system supplies when they
// are first touched.  Offsets and sizes are counted in elements of W.
template <class W>
class Arena {
 public:
  Arena(std::int64_t max_elements, std::int64_t granule) : granule_(granule) {
    // Reserve as much of the wanted region as the system grants.
    for (std::int64_t cap = max_elements; cap >= (std::int64_t{1} << 20); cap /= 2) {
      void* p = mmap(nullptr, static_cast<std::size_t>(cap) * sizeof(W), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (p != MAP_FAILED) {
        base_ = static_cast<W*>(p);
        capacity_ = cap - cap % granule_;
        break;
      }
    }
    Reset();
  }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  W* base() const { return base_; }

  void Reset() {
    live_.clear();
    free_.clear();
    // The first granule is never handed out, so that no block has offset 0.
    if (capacity_ > granule_) free_.emplace(granule_, capacity_ - granule_);
  }

  // Offset of a new block of n elements, 0 when there is no room.
  std::int64_t Alloc(std::int64_t n) {
    const std::int64_t r = Reserved(n);
    if (r <= 0) return 0;
    auto it = std::find_if(free_.begin(), free_.end(), [r](const auto& f) { return f.second >= r; });
    if (it == free_.end()) return 0;
    const std::int64_t off = it->first;
    const std::int64_t rest = it->second - r;
    live_.emplace(off, Live{n, r});
    if (rest > 0) {
      try {
        free_.emplace(off + r, rest);
      } catch (const std::bad_alloc&) {
        live_.erase(off);
        throw;
      }
    }
    free_.erase(it);
    return off;
  }

  // Free the live block at the offset; false when there is none.
  bool Free(std::int64_t off) {
    auto it = live_.find(off);
    if (it == live_.end()) return false;
    const std::int64_t r = it->second.reserved;
    live_.erase(it);
    GiveBack(off, r);
    return true;
  }

  // Resize the live block at `off` to n elements (n >= 1); `off` moves only
  // when the block cannot grow in place.  False when there is no room or no
  // such block; nothing is changed then.
  bool Resize(std::int64_t& off, std::int64_t n) {
    auto it = live_.find(off);
    if (it == live_.end()) return false;
    const std::int64_t r = Reserved(n);
    if (r <= 0) return false;
    Live& b = it->second;
    if (r <= b.reserved) {
      const std::int64_t tail = b.reserved - r;
      if (tail > 0) GiveBack(off + r, tail);
      b = Live{n, r};
      return true;
    }
    auto next = free_.find(off + b.reserved);
    if (next != free_.end() && b.reserved + next->second >= r) {
      const std::int64_t rest = b.reserved + next->second - r;
      if (rest > 0) free_.emplace(off + r, rest);
      free_.erase(next);
      b = Live{n, r};
      return true;
    }
    const std::int64_t moved = Alloc(n);
    if (moved == 0) return false;
    std::memcpy(base_ + moved, base_ + off, static_cast<std::size_t>(b.size) * sizeof(W));
    Free(off);
    off = moved;
    return true;
  }

  std::span<W> Block(std::int64_t off) {
    auto it = live_.find(off);
    if (it == live_.end()) return {};
    return std::span<W>(base_ + off, static_cast<std::size_t>(it->second.size));
  }

 private:
  struct Live {
    std::int64_t size;      // elements asked for
    std::int64_t reserved;  // elements taken from the arena
  };

  std::int64_t Reserved(std::int64_t n) const {
    n = std::max<std::int64_t>(n, 1);
    if (n > capacity_) return 0;
    return (n + granule_ - 1) / granule_ * granule_;
  }

  // Return a range to the free list, joining it with free neighbours, and
  // hand whole pages inside it back to the system.
  void GiveBack(std::int64_t off, std::int64_t len) {
    Release(off, len);
    auto next = free_.find(off + len);
    if (next != free_.end()) {
      len += next->second;
      free_.erase(next);
    }
    auto after = free_.lower_bound(off);
    if (after != free_.begin()) {
      auto prev = std::prev(after);
      if (prev->first + prev->second == off) {
        prev->second += len;
        return;
      }
    }
    free_.emplace(off, len);
  }

  void Release(std::int64_t off, std::int64_t len) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto lo = reinterpret_cast<std::uintptr_t>(base_ + off);
    auto hi = reinterpret_cast<std::uintptr_t>(base_ + off + len);
    lo = (lo + page - 1) / page * page;
    hi = hi / page * page;
    if (hi >= lo + 16 * page) madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED);
  }

  W* base_ = nullptr;
  std::int64_t capacity_ = 0;
  std::int64_t granule_;
  std::map<std::int64_t, Live> live_;
  std::map<std::int64_t, std::int64_t> free_;
};

// Word arenas hold at most 2^31 - 1 words, so that every word offset fits
// a signed 32-bit integer; blocks start on 8-byte boundaries.  Byte blocks
// start on 16-byte boundaries.
constexpr std::int64_t kMaxWords = (std::int64_t{1} << 31) - 2;
constexpr std::int64_t kMaxBytes = std::int64_t{1} << 34;

template <class W>
Arena<W>& ArenaOf() {
  if constexpr (sizeof(W) == 1) {
    static Arena<W> arena(kMaxBytes, 16);
    return arena;
  } else {
    static_assert(sizeof(W) == 4, "word arenas hold 4-byte words");
    static Arena<W> arena(kMaxWords, 2);
    return arena;
  }
}

}  // namespace

template <class W>
W* MemBase() {
  return ArenaOf<W>().base();
}

template <class W>
void MEMALO(std::int32_t n, W* base, std::int32_t& offset) {
  offset = 0;
  Arena<W>& a = ArenaOf<W>();
  if (base == nullptr || base != a.base()) return;
  try {
    offset = static_cast<std::int32_t>(a.Alloc(n));
  } catch (const std::bad_alloc&) {
    offset = 0;
  }
}

template <class W>
void MEMREA(std::int32_t n, W* base, std::int32_t& offset, std::int32_t& status) {
  Arena<W>& a = ArenaOf<W>();
  status = kNoMemory;
  if (base == nullptr || base != a.base()) return;
  try {
    if (n <= 0) {
      a.Free(offset);
      offset = 0;
      status = 0;
      return;
    }
    if (offset == 0) {
      const std::int64_t off = a.Alloc(n);
      if (off == 0) return;
      offset = static_cast<std::int32_t>(off);
      status = 0;
      return;
    }
    std::int64_t off = offset;
    if (!a.Resize(off, n)) return;
    offset = static_cast<std::int32_t>(off);
    status = 0;
  } catch (const std::bad_alloc&) {
    status = kNoMemory;
  }
}

template <class W>
void MEMFRE(W* base, std::int32_t& offset) {
  Arena<W>& a = ArenaOf<W>();
  if (base != nullptr && base == a.base()) a.Free(offset);
  offset = 0;
}

void MEMALB(std::int64_t n, char* base, std::int64_t& offset) {
  offset = 0;
  Arena<char>& a = ArenaOf<char>();
  if (base == nullptr || base != a.base()) return;
  try {
    offset = a.Alloc(n);
  } catch (const std::bad_alloc&) {
    offset = 0;
  }
}

void MEMFRB(char* base, std::int64_t& offset) {
  Arena<char>& a = ArenaOf<char>();
  if (base != nullptr && base == a.base()) a.Free(offset);
  offset = 0;
}

template <class W>
std::span<W> MemBlock(W* base, std::int64_t offset) {
  Arena<W>& a = ArenaOf<W>();
  if (base == nullptr || base != a.base()) return {};
  return a.Block(offset);
}

void HeapResetForTest() {
  ArenaOf<float>().Reset();
  ArenaOf<std::int32_t>().Reset();
  ArenaOf<char>().Reset();
}

template float* MemBase<float>();
template std::int32_t* MemBase<std::int32_t>();
template char* MemBase<char>();
template void MEMALO<float>(std::int32_t, float*, std::int32_t&);
template void MEMALO<std::int32_t>(std::int32_t, std::int32_t*, std::int32_t&);
template void MEMREA<float>(std::int32_t, float*, std::int32_t&, std::int32_t&);
template void MEMREA<std::int32_t>(std::int32_t, std::int32_t*, std::int32_t&, std::int32_t&);
template void MEMFRE<float>(float*, std::int32_t&);
template void MEMFRE<std::int32_t>(std::int32_t*, std::int32_t&);
template std::span<float> MemBlock<float>(float*, std::int64_t);
template std::span<std::int32_t> MemBlock<std::int32_t>(std::int32_t*, std::int64_t);
template std::span<char> MemBlock<char>(char*, std::int64_t);

void VERSION_14(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date) {
  strlib::FillVersion({"HEAPLB", " ", "2.1-04", " ", " ", "30-MAY-2011"}, module, subtitle, version,
                      update, fifth, date);
}

}  // namespace heaplb
