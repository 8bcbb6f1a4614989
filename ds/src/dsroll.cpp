// The rollback file of a database file: the images of the pages of the file
// as it stood at the last save, kept before anything overwrites them.
//
// Between saves page replacement puts out areas changed after the save
// (while syncing to the spill file, dsspill.cpp, without syncing over their
// pages), changes are written ahead of a save before a run's workers start,
// and a save itself rewrites data pages, administration areas and the header
// in place.  So that a program that stops at any moment leaves the last saved
// state behind, every page of the saved state is copied into the rollback
// file "<database file>.rbk" before it is first overwritten, and the copy
// is synced before the overwrite (unless syncing is switched off).  The
// saved state is the header pages and, of each directory, the pages the
// file held at that directory's last save (at the open, for one not saved
// since): the file only grows, so a page it took after that save belongs
// to no saved state of its directory (nor of another, a page being one
// directory's) and needs no image, however many pages a later save of
// another directory counts.  The rollback file is created exclusively with the first
// image, its images are dropped when their directory has been saved or
// closed (a save of several directories in one call drops theirs together
// after the last), it is emptied when it holds no image, and it is deleted when the
// file is closed (its folder synced only when it still held images), unless
// it still holds images of a directory: a save that failed part way, or a
// directory neither saved nor closed before its file.  An open that finds
// a rollback file puts the images back first (an empty one has none).
//
// Layout: records of 8 + 4096 words, one per image:
//   word 1 the mark 0x52424B31, 2 the file page, 3 the directory number
//   that owns the image, 4 the kind (1 the whole page, 2 a header page of
//   which only the owner's directory entry is put back), 5 the check sum of
//   words 1-4 and the page, 6-8 zero, then the page as it was.
// Invariants:
//   * an image is written and (when syncing) synced before its page is
//     overwritten, so a last record cut short or failing its sum belongs to
//     a page that was not yet overwritten and is ignored, the first record
//     too when it is the only one (a stop inside the first write after a
//     save); a bad record with whole records after it, or a record that
//     passes its sum but names no page or kind, is damage: the open is
//     refused and the rollback file kept, with nothing put back;
//   * a page has at most one image per owner; header pages one per
//     directory, other pages one (a page belongs to one directory);
//   * the images of a directory are dropped only once its save is on the
//     file (flushed, and synced when syncing) or it is closed unsaved with
//     its images put back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsint.h"
#include "ds/src/dsstate.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace ds {
namespace {

constexpr std::int32_t kMark = 0x52424B31;
constexpr std::int32_t kWholePage = 1;
constexpr std::int32_t kHeaderEntry = 2;
constexpr int kHead = 8;
constexpr std::size_t kRecordBytes = std::size_t{kHead + JLNPAG} * 4;

using Record = std::array<std::int32_t, kHead + JLNPAG>;

std::uint32_t CheckSum(const Record& r) {
  std::uint32_t h = 2166136261u;
  auto mix = [&](std::int32_t w) {
    h ^= static_cast<std::uint32_t>(w);
    h *= 16777619u;
  };
  for (int i = 0; i < 4; ++i) mix(r[i]);
  for (int i = kHead; i < kHead + JLNPAG; ++i) mix(r[i]);
  return h;
}

// What a record read from a rollback file can be: a sound image; one cut
// short or failing its sum (torn by a stop while it was written); or one
// that passes its sum but cannot be an image.
enum class RecordState { Sound, Torn, Impossible };

RecordState Judge(const Record& r) {
  if (r[0] != kMark || static_cast<std::uint32_t>(r[4]) != CheckSum(r)) return RecordState::Torn;
  const bool kind = r[3] == kWholePage || (r[3] == kHeaderEntry && r[2] >= 1);
  return r[1] >= 1 && kind ? RecordState::Sound : RecordState::Impossible;
}

DsRollback* Find(std::int32_t unit) {
  for (DsRollback& r : dsstate.rollbacks)
    if (r.unit == unit) return &r;
  return nullptr;
}

std::int64_t Key(std::int32_t page, std::int32_t owner) {
  return (std::int64_t{page} << 32) | static_cast<std::uint32_t>(owner);
}

int SyncFd(int fd) {
  ++dsstate.syncs;
  int rc;
  do {
    rc = ::fdatasync(fd);
  } while (rc < 0 && errno == EINTR);
  return rc < 0 ? errno : 0;
}

// Make the creation or removal of a file in its folder durable.
void SyncFolder(const std::string& path) {
  const std::size_t cut = path.find_last_of('/');
  const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ++dsstate.syncs;
  ::fsync(fd);
  ::close(fd);
}

// Put the database file on UNIT out: synced when syncing, else flushed.
std::int32_t PutOnFile(std::int32_t unit) {
  if (!dsstate.syncWrites) return platform::fio::Flush(unit);
  ++dsstate.syncs;
  return platform::fio::Sync(unit);
}


std::int32_t WriteStatus(int err) { return platform::fio::IosFromErrno(err, false, true); }

// The status of a rollback file R that could not be written (errno ERR);
// the first failure on it is told the user with the file and the reason.
std::int32_t WriteFailed(DsRollback& r, int err) {
  const std::int32_t ios = WriteStatus(err);
  if (!r.failureTold) {
    r.failureTold = true;
    notika::MsgTellWriteFailure(r.path, ios);
  }
  return ios;
}

// Owner of the writes now under way on UNIT: the current directory when it
// lives on that file, else 0.
std::int32_t CurrentOwner(std::int32_t unit) {
  const DsState& s = dsstate;
  if (s.ccdir < 1 || s.ccdir >= static_cast<std::int32_t>(s.slot.size())) return 0;
  const DsSlot& sl = s.slot[s.ccdir];
  return sl.undir == unit ? sl.iddir : 0;
}

// The last page of the saved state of directory OWNER (0: a write outside
// a directory, every page of the last save).
std::int32_t SavedOf(const DsRollback& r, std::int32_t owner) {
  if (owner == 0) return r.saved;
  const auto it = r.savedOf.find(owner);
  return std::min(it == r.savedOf.end() ? r.opened : it->second, r.saved);
}

// Put one image back into the database file on UNIT.
std::int32_t PutBack(std::int32_t unit, const Record& r) {
  std::vector<std::int32_t> page(r.begin() + kHead, r.end());
  std::int32_t st = 0;
  if (r[3] == kHeaderEntry) {
    // Only the owner's entry: words 29+23*(d-1) .. 28+23*d of the file.
    std::vector<std::int32_t> now(JLNPAG);
    utilka::AUXRWD("R", unit, r[1], now, JLNPAG, st);
    if (st != 0) return st;
    const std::int64_t from = WDBCT + 1 + std::int64_t{WDBDR} * (r[2] - 1);
    const std::int64_t base = (std::int64_t{r[1]} - 1) * JLNPAG + 1;
    for (std::int64_t w = std::max(from, base); w < from + WDBDR && w < base + JLNPAG; ++w)
      now[w - base] = page[w - base];
    page.swap(now);
  }
  utilka::AUXRWD("W", unit, r[1], page, JLNPAG, st);
  return st;
}

// Keep only the images that KEEP accepts: the rollback file is emptied when
// none is left, else rewritten beside itself and renamed over.
template <typename Keep>
std::int32_t Retain(DsRollback& r, Keep keep) {
  std::vector<DsRollback::Image> left;
  for (const DsRollback::Image& im : r.images)
    if (keep(im)) left.push_back(im);
  if (left.size() == r.images.size()) return 0;
  if (left.empty()) {
    // Emptied in place, the file stays for the images of the next save:
    // neither its removal now nor its creation then needs the folder synced.
    int err = 0;
    while (::ftruncate(r.fd, 0) != 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (err == 0 && dsstate.syncWrites) err = SyncFd(r.fd);
    if (err != 0) {
      ::close(r.fd);
      ::unlink(r.path.c_str());
      if (dsstate.syncWrites) SyncFolder(r.path);
      r.fd = -1;
    }
    r.size = 0;
    r.unsynced = false;
    r.images.clear();
    r.kept.clear();
    return 0;
  }
  const std::string next = r.path + "-new";
  ::unlink(next.c_str());
  const int fd = ::open(next.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return WriteFailed(r, errno);
  Record rec{};
  std::int64_t at = 0;
  int err = 0;
  for (DsRollback::Image& im : left) {
    if (DsReadAllAt(r.fd, rec.data(), kRecordBytes, im.at, err) != kRecordBytes && err == 0) err = EIO;
    if (err == 0) err = DsWriteAllAt(fd, rec.data(), kRecordBytes, at);
    if (err != 0) break;
    im.at = at;
    at += static_cast<std::int64_t>(kRecordBytes);
  }
  if (err == 0 && dsstate.syncWrites) err = SyncFd(fd);
  if (err == 0 && ::rename(next.c_str(), r.path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::close(fd);
    ::unlink(next.c_str());
    return WriteFailed(r, err);
  }
  if (dsstate.syncWrites) SyncFolder(r.path);
  ::close(r.fd);
  r.fd = fd;
  r.size = at;
  r.images = std::move(left);
  r.kept.clear();
  for (const DsRollback::Image& im : r.images) r.kept.insert(Key(im.page, im.header ? im.owner : 0));
  return 0;
}

// The images a save of directories DIRS leaves: those of other directories.
auto NotOwnedBy(std::span<const std::int32_t> dirs) {
  return [dirs](const DsRollback::Image& im) {
    return im.owner != 0 && std::find(dirs.begin(), dirs.end(), im.owner) == dirs.end();
  };
}

}  // namespace

int DsWriteAllAt(int fd, const void* src, std::size_t n, std::int64_t at) {
  const char* in = static_cast<const char*>(src);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd, in + done, n - done, static_cast<off_t>(at + done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

std::size_t DsReadAllAt(int fd, void* dest, std::size_t n, std::int64_t at, int& err) {
  char* out = static_cast<char*>(dest);
  std::size_t done = 0;
  err = 0;
  while (done < n) {
    const ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      err = errno;
      break;
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

std::string DsRollbackName(std::string_view dbname) {
  return std::string(strlib::Trimmed(dbname)) + ".rbk";
}

void DsRollbackStart(std::int32_t unit, std::int32_t saved, std::int32_t hpages) {
  DsRollbackEnd(unit);
  const std::string name(strlib::Trimmed(platform::fio::NameOf(unit)));
  if (name.empty()) return;
  DsRollback r;
  r.unit = unit;
  r.path = DsRollbackName(name);
  r.saved = r.opened = saved;
  r.hpages = hpages;
  dsstate.rollbacks.push_back(std::move(r));
}

void DsRollbackKeep(std::int32_t unit, std::int64_t first, std::int64_t last, std::int32_t& ierr,
                    bool sync) {
  ierr = 0;
  DsRollback* r = Find(unit);
  if (r == nullptr) return;
  const std::int32_t owner = CurrentOwner(unit);
  const std::int32_t own = SavedOf(*r, owner);
  bool wrote = false;
  // Cleared before the first image of the call: a call that images no page
  // (its pages kept already) clears nothing.
  Record rec;
  for (std::int64_t p = std::max<std::int64_t>(first, 1); p <= std::min<std::int64_t>(last, r->saved);
       ++p) {
    const bool header = p <= r->hpages;
    if (!header && p > own) break;
    // Header writes outside a directory carry only the counts and the page
    // count, which the open after a stop rebuilds anyway.
    if (header && owner == 0) continue;
    const auto page = static_cast<std::int32_t>(p);
    const std::int32_t who = header ? owner : 0;
    if (r->kept.count(Key(page, who)) != 0) continue;
    if (!wrote) rec.fill(0);
    std::span<std::int32_t> body(rec.data() + kHead, JLNPAG);
    utilka::AUXRWD("R", unit, page, body, JLNPAG, ierr);
    if (ierr != 0) return;
    rec[0] = kMark;
    rec[1] = page;
    rec[2] = owner;
    rec[3] = header ? kHeaderEntry : kWholePage;
    rec[4] = static_cast<std::int32_t>(CheckSum(rec));
    rec[5] = rec[6] = rec[7] = 0;
    if (r->fd < 0) {
      r->fd = ::open(r->path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (r->fd < 0) {
        ierr = WriteFailed(*r, errno);
        return;
      }
      if (dsstate.syncWrites) SyncFolder(r->path);
    }
    if (const int err = DsWriteAllAt(r->fd, rec.data(), kRecordBytes, r->size)) {
      ierr = WriteFailed(*r, err);
      return;
    }
    r->images.push_back({page, owner, header, r->size});
    r->kept.insert(Key(page, who));
    r->size += static_cast<std::int64_t>(kRecordBytes);
    wrote = true;
  }
  if (wrote) r->unsynced = true;
  if (sync) DsRollbackSync(unit, ierr);
}

bool DsRollbackWanted(std::int32_t unit, std::int64_t first, std::int64_t last) {
  const DsRollback* r = Find(unit);
  if (r == nullptr) return false;
  const std::int32_t own = SavedOf(*r, CurrentOwner(unit));
  for (std::int64_t p = std::max<std::int64_t>(first, r->hpages + 1); p <= std::min<std::int64_t>(last, own); ++p)
    if (r->kept.count(Key(static_cast<std::int32_t>(p), 0)) == 0) return true;
  return false;
}

void DsRollbackSync(std::int32_t unit, std::int32_t& ierr) {
  ierr = 0;
  DsRollback* r = Find(unit);
  if (r == nullptr || !r->unsynced) return;
  if (dsstate.syncWrites) {
    if (const int err = SyncFd(r->fd)) {
      ierr = WriteFailed(*r, err);
      return;
    }
  }
  r->unsynced = false;
}

std::int32_t DsRollbackSaved(std::int32_t unit, std::int32_t iddir, std::int32_t saved) {
  DsRollback* r = Find(unit);
  if (r == nullptr) return 0;
  if (!r->holdDrops) {
    const std::int32_t st = PutOnFile(unit);
    if (st != 0) return st;
  }
  r->saved = std::max(r->saved, saved);
  // A directory deleted from the file (SAVED 0) has no saved state; its
  // number taken again names a directory of pages after the open.
  if (saved > 0)
    r->savedOf[iddir] = saved;
  else
    r->savedOf.erase(iddir);
  if (r->holdDrops) {
    r->saves.push_back(iddir);
    return 0;
  }
  return Retain(*r, NotOwnedBy({&iddir, 1}));
}

void DsRollbackHoldDrops(std::int32_t unit) {
  for (DsRollback& r : dsstate.rollbacks)
    if (unit == 0 || r.unit == unit) r.holdDrops = true;
}

std::int32_t DsRollbackDropHeld(std::int32_t unit) {
  std::int32_t status = 0;
  for (DsRollback& r : dsstate.rollbacks) {
    if ((unit != 0 && r.unit != unit) || !r.holdDrops) continue;
    r.holdDrops = false;
    const std::vector<std::int32_t> saves = std::exchange(r.saves, {});
    if (saves.empty()) continue;
    // Every save of the row is on the file before any of their images go.
    std::int32_t st = PutOnFile(r.unit);
    if (st == 0) st = Retain(r, NotOwnedBy(saves));
    if (status == 0) status = st;
  }
  return status;
}

bool DsRollbackOverwritten(std::int32_t unit, std::int32_t iddir, std::int64_t first,
                           std::int64_t last) {
  const DsRollback* r = Find(unit);
  if (r == nullptr) return false;
  for (const DsRollback::Image& im : r->images)
    if (im.owner == iddir && !im.header && (im.page < first || im.page > last)) return true;
  return false;
}

bool DsRollbackHolds(std::int32_t unit, std::int32_t iddir) {
  const DsRollback* r = Find(unit);
  return r != nullptr && std::any_of(r->images.begin(), r->images.end(),
                                     [&](const DsRollback::Image& im) { return im.owner == iddir; });
}

std::int32_t DsRollbackUndo(std::int32_t unit, std::int32_t iddir) {
  DsRollback* r = Find(unit);
  if (r == nullptr || r->fd < 0) return 0;
  Record rec{};
  // The entry of a directory closed unsaved stays as it was written when
  // the directory is new since its last save (its image names no area);
  // one that names an area goes back with the rest: a save that failed
  // after it pointed the entry at a moved area leaves the area of the
  // last save the one.
  const std::int64_t first = WDBCT + 1 + std::int64_t{WDBDR} * (iddir - 1);
  bool named = false;
  for (int pass = 0; pass < 2; ++pass) {
    for (const DsRollback::Image& im : r->images) {
      if (im.owner != iddir || (pass == 0 && !im.header)) continue;
      int err = 0;
      if (DsReadAllAt(r->fd, rec.data(), kRecordBytes, im.at, err) != kRecordBytes)
        return err != 0 ? WriteStatus(err) : WriteStatus(EIO);
      const std::int64_t base = (std::int64_t{rec[1]} - 1) * JLNPAG + 1;
      if (pass == 0) {
        if (rec[3] == kHeaderEntry && first >= base && first < base + JLNPAG)
          named = rec[kHead + (first - base)] != 0;
        continue;
      }
      if (rec[3] != kWholePage && !named) continue;
      if (const std::int32_t st = PutBack(unit, rec)) return st;
    }
  }
  const std::int32_t st = PutOnFile(unit);
  if (st != 0) return st;
  return Retain(*r, NotOwnedBy({&iddir, 1}));
}

void DsRollbackEnd(std::int32_t unit, bool kept) {
  DsSpillEnd(unit);
  auto& all = dsstate.rollbacks;
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (it->unit != unit) continue;
    // Images of a directory left at the close are pages of its last save
    // that changes since overwrote: without them the file would hold some
    // pages of a save that did not finish beside the rest of the last one.
    const bool unfinished =
        kept && std::any_of(it->images.begin(), it->images.end(),
                            [](const DsRollback::Image& im) { return im.owner > 0; });
    if (it->fd >= 0 && unfinished) {
      if (dsstate.syncWrites && it->unsynced) SyncFd(it->fd);
      ::close(it->fd);
    } else if (it->fd >= 0) {
      ::close(it->fd);
      ::unlink(it->path.c_str());
      // An empty one left by a stop before its removal reaches the disk
      // holds no image, and the next open removes it: only the removal of
      // images is synced.
      if (dsstate.syncWrites && it->size > 0) SyncFolder(it->path);
    }
    all.erase(it);
    return;
  }
}

std::int32_t DsRollbackRestore(std::int32_t unit, bool& found, DsMsg& failure,
                               std::int32_t& damagedAt) {
  found = false;
  failure = DsMsg::ReadFailed;
  damagedAt = 0;
  const std::string name(strlib::Trimmed(platform::fio::NameOf(unit)));
  if (name.empty()) return 0;
  const std::string path = DsRollbackName(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    return platform::fio::IosFromErrno(errno, true, false);
  }
  found = true;
  // Every record is read and judged before the first image goes back, so
  // that a damaged rollback file leaves the database file as it found it.
  std::vector<Record> images;
  std::int32_t st = 0;
  for (std::int64_t at = 0;; at += static_cast<std::int64_t>(kRecordBytes)) {
    Record rec{};
    int err = 0;
    const std::size_t got = DsReadAllAt(fd, rec.data(), kRecordBytes, at, err);
    if (err != 0) {
      st = platform::fio::IosFromErrno(err, false, false);
      break;
    }
    // An empty rollback file is the state between saves: it holds no image.
    if (got == 0) break;
    const RecordState state = got == kRecordBytes ? Judge(rec) : RecordState::Torn;
    if (state == RecordState::Sound) {
      images.push_back(rec);
      continue;
    }
    // A torn write can only be the last record, which may be the first:
    // its page was not overwritten yet.  A record that passes its sum but
    // cannot be an image is no torn write, and a bad record with more after
    // it is none either: each is damage.
    const std::int64_t next = at + static_cast<std::int64_t>(kRecordBytes);
    const bool last = DsReadAllAt(fd, rec.data(), 1, next, err) == 0 && err == 0;
    if (state == RecordState::Torn && last) break;
    damagedAt = static_cast<std::int32_t>(images.size()) + 1;
    failure = DsMsg::Damaged;
    st = DsStatus(DsMsg::Damaged);
    break;
  }
  ::close(fd);
  for (std::size_t k = 0; st == 0 && k < images.size(); ++k) {
    st = PutBack(unit, images[k]);
    if (st != 0) failure = DsMsg::WriteFailed;
  }
  if (st == 0) {
    st = PutOnFile(unit);
    if (st != 0) failure = DsMsg::WriteFailed;
  }
  // The images stay until they are all back on the file.
  if (st != 0) return st;
  ::unlink(path.c_str());
  if (dsstate.syncWrites) SyncFolder(path);
  return 0;
}

void DsRollbackForget(std::string_view dbname) {
  const std::string path = DsRollbackName(dbname);
  ::unlink(path.c_str());
}

}  // namespace ds
