// The spill file of a database file: where page replacement puts a changed
// data page of the saved state while writes are synced, so that the page on
// the file stays as last saved until its directory's save.
//
// Overwritten in place, such a page would first need its image synced to
// the rollback file; with a pool of a few pages that is a sync for every
// few pages put out.  Put out to the spill instead, it needs no sync at all:
// nothing of the saved state changes until the save, which keeps the
// images of the spilled pages with those of its other pages (one sync) and
// then copies them over their pages.  A page in the spill is read from
// there, and a write of it straight to the database file (a whole page)
// takes it out.
//
// The spill file holds nothing worth keeping past the program: it is made
// without a name in the database file's folder where the system can, else
// under a name of its own that is removed at once; a stop leaves the
// database file as last saved.  Copies are of a page each (JLNPAG words),
// at offsets let go for reuse when their page leaves.
//
// The copies are read out of a map of the file: the words of a page read
// back soon after it was put out (a record looked at again) come with a
// copy, not a call of the system.  The map reaches past the copies made,
// and is made again, twice as long, when they pass it; it is read only
// below the copies made, every byte of which the file holds.  Writes go
// to the file as before: the map shows the same pages of the system's
// cache.  Where the system gives no map, the copies are read from the file.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace ds {
namespace {

constexpr std::int64_t kPageBytes = std::int64_t{JLNPAG} * 4;

DsSpill* Find(std::int32_t unit) {
  for (DsSpill& s : dsstate.spills)
    if (s.unit == unit) return &s;
  return nullptr;
}

std::int32_t Failed(int err) { return platform::fio::IosFromErrno(err, false, true); }

// A file for the copies of UNIT's pages, in its folder; -1 with ERR set when
// none can be made.
int MakeFile(std::int32_t unit, int& err) {
  const std::string path(strlib::Trimmed(platform::fio::NameOf(unit)));
  const std::size_t cut = path.find_last_of('/');
  const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = path + ".spl-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  ::unlink(name.c_str());
  return fd;
}

// The shortest map of a spill file: 16 MiB.
constexpr std::int64_t kMapLeast = std::int64_t{16} << 20;

void Unmap(DsSpill& s) {
  if (s.map != nullptr) ::munmap(const_cast<char*>(s.map), static_cast<std::size_t>(s.mapped));
  s.map = nullptr;
  s.mapped = 0;
}

// Whether S's map holds its copies made, made again longer where they
// passed it.
bool Mapped(DsSpill& s) {
  if (s.mapped >= s.end) return s.map != nullptr;
  if (s.mapRefused || s.fd < 0) return false;
  Unmap(s);
  const std::int64_t bytes = std::max(kMapLeast, 2 * s.end);
  void* m = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_SHARED, s.fd, 0);
  if (m == MAP_FAILED) {
    s.mapRefused = true;
    return false;
  }
  s.map = static_cast<const char*>(m);
  s.mapped = bytes;
  return true;
}

// A copy is always written whole before it is read: a short read is a fault.
int ReadAll(DsSpill& s, void* dest, std::size_t n, std::int64_t at) {
  if (at >= 0 && at + static_cast<std::int64_t>(n) <= s.end && Mapped(s)) {
    std::memcpy(dest, s.map + at, n);
    return 0;
  }
  int err = 0;
  return DsReadAllAt(s.fd, dest, n, at, err) == n ? 0 : err != 0 ? err : EIO;
}

void Let(DsSpill& s, std::unordered_map<std::int32_t, DsSpill::Copy>::iterator it) {
  s.free.push_back(it->second.at);
  s.pages.erase(it);
  --dsstate.spilled;
}

// The pages of directory IDDIR in the spill of UNIT, in file order.
std::vector<std::int32_t> PagesOf(const DsSpill& s, std::int32_t iddir) {
  std::vector<std::int32_t> out;
  for (const auto& [page, copy] : s.pages)
    if (copy.owner == iddir) out.push_back(page);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool DsSpillHas(std::int32_t unit, std::int64_t first, std::int64_t last) {
  if (dsstate.spilled == 0) return false;
  const DsSpill* s = Find(unit);
  if (s == nullptr) return false;
  for (std::int64_t p = first; p <= last; ++p)
    if (s->pages.count(static_cast<std::int32_t>(p)) != 0) return true;
  return false;
}

std::int32_t DsSpillPut(std::int32_t unit, std::int32_t owner, std::int32_t first, std::int32_t n,
                        std::span<const std::int32_t> words) {
  DsSpill* s = Find(unit);
  if (s == nullptr) {
    dsstate.spills.push_back(DsSpill{});
    s = &dsstate.spills.back();
    s->unit = unit;
  }
  if (s->fd < 0) {
    int err = 0;
    s->fd = MakeFile(unit, err);
    if (s->fd < 0) return Failed(err);
  }
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t page = first + i;
    auto it = s->pages.find(page);
    std::int64_t at;
    if (it != s->pages.end()) {
      at = it->second.at;
    } else if (!s->free.empty()) {
      at = s->free.back();
    } else {
      at = s->end;
    }
    const auto from = words.subspan(static_cast<std::size_t>(i) * JLNPAG, JLNPAG);
    if (const int err = DsWriteAllAt(s->fd, from.data(), kPageBytes, at)) return Failed(err);
    if (it == s->pages.end()) {
      if (!s->free.empty() && s->free.back() == at)
        s->free.pop_back();
      else
        s->end += kPageBytes;
      s->pages.emplace(page, DsSpill::Copy{at, owner});
      ++dsstate.spilled;
    }
  }
  return 0;
}

std::int32_t DsSpillPutWords(std::int32_t unit, std::int32_t page, std::int32_t from,
                             std::span<const std::int32_t> words) {
  DsSpill* s = Find(unit);
  if (s == nullptr) return platform::fio::kIosNoRecord;
  const auto it = s->pages.find(page);
  if (it == s->pages.end()) return platform::fio::kIosNoRecord;
  const std::int64_t at = it->second.at + std::int64_t{from} * 4;
  const int err = DsWriteAllAt(s->fd, words.data(), words.size_bytes(), at);
  return err == 0 ? 0 : Failed(err);
}

bool DsSpillRead(std::int32_t unit, std::int32_t page, std::int32_t from,
                 std::span<std::int32_t> words, std::int32_t& ierr) {
  if (dsstate.spilled == 0) return false;
  DsSpill* s = Find(unit);
  if (s == nullptr) return false;
  const auto it = s->pages.find(page);
  if (it == s->pages.end()) return false;
  const std::int64_t at = it->second.at + std::int64_t{from} * 4;
  const int err = ReadAll(*s, words.data(), words.size_bytes(), at);
  ierr = err == 0 ? 0 : platform::fio::IosFromErrno(err, false, false);
  return true;
}

void DsSpillForget(std::int32_t unit, std::int64_t first, std::int64_t last) {
  if (dsstate.spilled == 0) return;
  DsSpill* s = Find(unit);
  if (s == nullptr) return;
  for (std::int64_t p = first; p <= last; ++p)
    if (const auto it = s->pages.find(static_cast<std::int32_t>(p)); it != s->pages.end())
      Let(*s, it);
}

void DsSpillKeep(std::int32_t unit, std::int32_t iddir, std::int32_t& ierr) {
  ierr = 0;
  const DsSpill* s = dsstate.spilled == 0 ? nullptr : Find(unit);
  if (s == nullptr) return;
  for (std::int32_t page : PagesOf(*s, iddir)) {
    DsRollbackKeep(unit, page, page, ierr, false);
    if (ierr != 0) return;
  }
}

std::int32_t DsSpillDrain(std::int32_t unit, std::int32_t iddir) {
  DsSpill* s = dsstate.spilled == 0 ? nullptr : Find(unit);
  if (s == nullptr) return 0;
  std::vector<std::int32_t> words(JLNPAG);
  for (std::int32_t page : PagesOf(*s, iddir)) {
    const auto it = s->pages.find(page);
    if (const int err = ReadAll(*s, words.data(), kPageBytes, it->second.at))
      return platform::fio::IosFromErrno(err, false, false);
    std::int32_t st = 0;
    utilka::AUXRWD("W", unit, page, words, JLNPAG, st);
    if (st != 0) return st;
    Let(*s, it);
  }
  return 0;
}

void DsSpillDrop(std::int32_t unit, std::int32_t iddir) {
  DsSpill* s = dsstate.spilled == 0 ? nullptr : Find(unit);
  if (s == nullptr) return;
  for (std::int32_t page : PagesOf(*s, iddir)) Let(*s, s->pages.find(page));
}

bool DsSpillHolds(std::int32_t unit, std::int32_t iddir) {
  const DsSpill* s = dsstate.spilled == 0 ? nullptr : Find(unit);
  if (s == nullptr) return false;
  return std::any_of(s->pages.begin(), s->pages.end(),
                     [&](const auto& e) { return e.second.owner == iddir; });
}

void DsSpillEnd(std::int32_t unit) {
  auto& all = dsstate.spills;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->unit != unit) continue;
    Unmap(*it);
    if (it->fd >= 0) ::close(it->fd);
    dsstate.spilled -= it->pages.size();
    all.erase(it);
    return;
  }
}

void DsSpillLetGo() {
  for (DsSpill& s : dsstate.spills) {
    Unmap(s);
    if (s.fd >= 0) ::close(s.fd);
  }
  dsstate.spills.clear();
  dsstate.spilled = 0;
}

}  // namespace ds
