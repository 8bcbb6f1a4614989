// Read-only shared maps of open files, and a copy out of such a map that
// survives pages the file no longer holds.
//
// A map may be longer than its file: the pages wholly past the file's end
// are not backed, and touching one raises a bus error.  CopyFromMap turns
// that error into a false result (the caller then reads the bytes plainly,
// which gives the short count the file really has); a bus error anywhere
// else goes on to the handler that was there before.  The bytes of the
// file's last page past its end read as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::fio {

// A read-only shared map of the first `bytes` bytes (> 0) of open file `fd`;
// nullptr when the system gives none (the file cannot be mapped).
void* MapFile(int fd, std::size_t bytes);
// The map of MapFile, `bytes` long, made `newBytes` long (it may move);
// nullptr when the system refuses, the old map then staying as it was.
void* GrowMap(void* map, std::size_t bytes, std::size_t newBytes);
// Give back a map of MapFile or GrowMap, with its length.
void UnmapFile(void* map, std::size_t bytes);
// Copy n bytes of a map to `to`; false when a page of them is not backed
// by the file (`to` may then hold part of the bytes).
bool CopyFromMap(void* to, const void* from, std::size_t n);

// The copy of a file that MappedReads makes for the processes forked to
// read it, and the most bytes of all such copies at once: an eighth of
// the memory, each file's at most a sixteenth.
struct FileCopy;
std::size_t FileCopyMost();
// While HELD, the copies being made do not become whole (tests).
void FileCopiesHeldForTest(bool held);

// The positioned reads of one open file, copied out of a read-only map of
// it once the file has been read a few times: a copy out of the system's
// cache without a call into the system for each read.  The map is taken
// with room for the file to grow and grown as reads reach past it; a
// file that cannot be mapped is read plainly.  Writes by the file's
// descriptor show in the map; a file cut shorter than a read is told by
// a false result, never by a bus error.
class MappedReads {
 public:
  MappedReads() = default;
  MappedReads(const MappedReads&) = delete;
  MappedReads& operator=(const MappedReads&) = delete;
  MappedReads(MappedReads&& o) noexcept { *this = static_cast<MappedReads&&>(o); }
  MappedReads& operator=(MappedReads&& o) noexcept;
  ~MappedReads() { Reset(); }

  // Copy N (> 0) bytes at byte offset AT of open file FD to TO out of the
  // map, the file mapped or its map grown where that is due; false where
  // the map does not serve them (not yet mapped, past the file's end, cut
  // meanwhile): the caller then reads them plainly, which gives what the
  // file holds.  TO may hold some of the bytes after a false result.
  bool Copy(int fd, void* to, std::int64_t at, std::size_t n);
  // Copy N (> 0) bytes at AT out of the map as it stands: false where it is
  // not mapped, or not known to hold them, or they lie on a page the file
  // no longer holds.  It maps nothing, asks the system nothing and never
  // raises a bus error: for a look ahead that must change nothing.
  bool Peek(void* to, std::int64_t at, std::size_t n) const;
  // Ask the memory for the N bytes at AT where the map holds them, so that
  // a later copy finds them at hand; a hint only, which never faults.
  void Prefetch(std::int64_t at, std::size_t n) const;
  // Bytes up to END were written through the file's descriptor: the file
  // holds them, without a look at its length.
  void Wrote(std::int64_t end) {
    if (end > 0 && static_cast<std::size_t>(end) > known_) known_ = static_cast<std::size_t>(end);
    if (copy_ != nullptr) CopyDropped();
  }
  // Give the map back: before the file is cut or closed.
  void Reset();
  // Whether the file is mapped now, and the map's length.
  bool Mapped() const { return map_ != nullptr; }
  std::size_t MapBytes() const { return mapBytes_; }

  // A copy of a file that is only read, for the processes a run forks: on
  // large pages, they read it without a page fault of their own, where
  // each would fault on every page of the map it reads.  Asked for before
  // the file is first mapped (CopyWhenMapped): from the map on, a thread
  // reads the bytes that the file then holds into a block of its own,
  // where the room for copies (FileCopyMost) allows.  UseCopy then serves
  // the reads out of the copy in place of the map, where it is whole and
  // the file's length and time of change are those it had when the copy
  // began; until CopyLeft.  A process forked while the copy is made
  // forgets it (CopyForgotten).  A write through the file's descriptor
  // drops the copy.
  void CopyWhenMapped(bool on) { copyWhenMapped_ = on; }
  bool UseCopy(int fd);
  void CopyLeft() {
    reading_ = nullptr;
    readingBytes_ = 0;
  }
  void CopyForgotten();
  bool CopyInUse() const { return reading_ != nullptr; }
  // Whether the copy is whole (tests).
  bool CopyWhole() const;

 private:
  // Reads before the first map: a file read only a few times is not mapped.
  static constexpr std::int64_t kReadsBeforeMap = 16;
  friend void ReleaseEntriesBeside(std::span<const MappedReads* const> maps);
  bool Serves(int fd, std::size_t end);
  bool AskLength(int fd);
  bool Holds(std::int64_t at, std::size_t n) const;
  // The copy's bytes at AT, N long, or null where the copy in use does not
  // hold them.
  const unsigned char* FromCopy(std::int64_t at, std::size_t n) const {
    if (reading_ == nullptr || at < 0 || static_cast<std::size_t>(at) > readingBytes_ ||
        n > readingBytes_ - static_cast<std::size_t>(at))
      return nullptr;
    return reading_ + at;
  }
  void CopyStart(int fd);
  void CopyDropped();

  std::int64_t reads_ = 0;          // reads while there was no map
  unsigned char* map_ = nullptr;    // read-only shared map of the file, or null
  std::size_t mapBytes_ = 0;
  std::size_t known_ = 0;           // bytes that the file is known to hold
  bool refused_ = false;            // the system gives no map: plain reads only
  bool copyWhenMapped_ = false;     // a copy is made from the first map on
  FileCopy* copy_ = nullptr;        // the copy, made or being made
  const unsigned char* reading_ = nullptr;  // the copy's bytes while in use
  std::size_t readingBytes_ = 0;
};

// Hands the system back, by a thread beside the caller, the page-table
// entries of the maps of MAPS: their pages stay in the system's cache, and
// a later copy out of a map takes the entries it needs again.  For a
// process that leaves the reading of its files to others for a while (the
// workers of a run), so that its maps' close later has few entries to give
// back.  A map is not grown or given back while the thread is at work: that
// waits for the thread, as does JoinEntryReleases; a release asked for
// while another is at work waits for it first.  Without a thread the
// entries stay as they are.
void ReleaseEntriesBeside(std::span<const MappedReads* const> maps);
void JoinEntryReleases();

}  // namespace platform::fio
