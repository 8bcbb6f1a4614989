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

}  // namespace platform::fio
