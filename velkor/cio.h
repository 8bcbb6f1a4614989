// The byte-stream file layer under the direct-access files of the data
// handling system.
//
// A file is a stream of 8-byte words; word position w (0-based) lies at byte
// offset 8w.  Transfers are positioned and synchronous.  Each descriptor
// opened here carries a swap flag: while it is set, every transfer reverses
// the bytes within each group of 4 (a file written with the other byte
// order then reads right for 4-byte numbers).  Writes swap a copy; the
// caller's words are never changed by a write.
//
// Descriptors not opened by CioOpen are refused (EBADF).  Names are taken
// without trailing blanks, at most kCioMaxName characters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <span>
#include <string_view>

#include "platform/fio/filemap.h"

namespace velkor {

inline constexpr std::size_t kCioMaxName = 512;

// The descriptors open in the layer, each with its swap flag and the map
// that its reads copy from once it has been read a few times.
struct CioDescriptor {
  bool swap = false;
  platform::fio::MappedReads mapped;
  std::string name;               // as it was opened
  bool writeFailureTold = false;  // a failed write to it has been told the user
  bool readOnly = false;          // opened for reading only
};
struct CioFiles {
  std::map<int, CioDescriptor> open;
  bool copyAhead = false;  // files opened for reading only are copied (CioCopyAhead)
};
inline CioFiles cioFiles;

// Open status: 1 create (must not exist), 2 existing, 3 create if missing,
// 5 create (must not exist) and delete when closed, 6 existing, read only.
// On success fd > 0, lenWords = size / 8 and err = 0; on failure fd < 0 and
// err = the system's error number (0 for a name that is too long).
void CioOpen(std::int64_t status, std::int64_t& err, std::int64_t& fd, std::int64_t& lenWords,
             std::string_view name);
void CioSetSwap(std::int64_t fd, std::int64_t flag);
// Operation 1 writes nWords words from buf at word position pos, anything
// else reads them into buf; nWords must not exceed buf.  moved = the bytes
// moved / 8, or the negative result of a failing call with err set.
void CioTransfer(std::int64_t fd, std::int64_t op, std::int64_t pos, std::int64_t nWords,
                 std::span<std::int64_t> buf, std::int64_t& err, std::int64_t& moved);
// Read only: buf.size() words into buf, in one positioned read where the
// system moves them all; moved as for CioTransfer.  A file read often is
// read through a map of it, with the same result.
void CioRead(std::int64_t fd, std::int64_t pos, std::span<std::int64_t> buf, std::int64_t& err,
             std::int64_t& moved);
// The same read of a file opened for reading only, where its map serves it
// whole: false, with nothing read through the system, where it does not
// (a file opened for writing too, not mapped yet, past the map, a page the
// file no longer holds), buf then holding any bytes.
bool CioReadMapped(std::int64_t fd, std::int64_t pos, std::span<std::int64_t> buf);
// Whether fd is a file opened for reading only, whose reads CioReadMapped
// may serve.
bool CioReadOnly(std::int64_t fd);
// A look ahead in a file opened for reading only and not swapped, through
// its map as it stands (MappedReads::Peek and Prefetch): the N bytes at
// byte AT copied to TO, false where the map does not hold them; and the
// bytes asked of the memory.  Neither tells anything or changes the file's
// state.
bool CioPeek(std::int64_t fd, std::int64_t at, void* to, std::size_t n);
void CioPrefetch(std::int64_t fd, std::int64_t at, std::size_t n);
// Write only: the words are not touched.
void CioWrite(std::int64_t fd, std::int64_t pos, std::span<const std::int64_t> buf,
              std::int64_t& err, std::int64_t& moved);
// Several word ranges that lie one after the other in the file, from word
// position pos on, moved in one call (write when `write`).  moved = the
// bytes moved / 8, or -1 with err set; a descriptor with its swap flag set
// is refused (EINVAL), for the caller to move the ranges one by one.
void CioVector(std::int64_t fd, bool write, std::int64_t pos,
               std::span<const std::span<std::int64_t>> pieces, std::int64_t& err,
               std::int64_t& moved);
void CioCommit(std::int64_t fd, std::int64_t& err, std::int64_t& result);
void CioClose(std::int64_t fd, std::int64_t& err, std::int64_t& result);
// Rename, replacing an existing file of the new name.  result 0 done; 1 the
// old file does not exist; -17 a name too long; -18 the old file cannot be
// written; -16 the existing new file cannot be removed; -1 the rename failed.
void CioRename(std::string_view oldName, std::string_view newName, std::int64_t& err,
               std::int64_t& result);

// Close every descriptor of the layer (tests).
// The name under which FD was opened; empty for a descriptor not open here.
std::string CioName(std::int64_t fd);
// Tell the user, once per file, that a write to FD failed with errno ERR:
// the file and the reason.
void CioTellWriteFailure(std::int64_t fd, std::int64_t err);
// The page-table entries of the maps of the files open here handed back by
// a thread beside the caller (platform::fio::ReleaseEntriesBeside), for a
// process whose workers read the files for it meanwhile.
void CioReleaseMapEntries();
// Whether the files opened for reading only from now on are copied beside
// the caller once they are mapped (platform::fio::MappedReads), for the
// worker processes of the runs.
void CioCopyAhead(bool on);
// The reads of those files served out of their copies, where whole and
// the file unchanged since (on), until the run's end (off).  A process
// forked meanwhile forgets the copies not yet whole (CioForkChild).
void CioCopiesRead(bool on);
void CioForkChild();

void CioResetForTest();

}  // namespace velkor
