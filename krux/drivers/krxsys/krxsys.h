// The drivers' system layer: what the kernel and its drivers need of the
// operating system, in the form they hold their data.
//
// Texts that leave the program travel as word arrays: one character in the
// low byte of each 32-bit word (sign-extended when read).  Descriptors are
// POSIX file descriptors; a unit number of the unit layer is a different
// thing and never passes through here.
//
// Memory that a driver reaches "by address" is named by a handle: a non-zero
// 32-bit number that stands for a block of words, either a caller's block
// (KrxLoc) or one owned by this layer (KrxMalloc).  Handle 0 means failure.
// Every copy through a handle is checked against the block's bounds.
//
// Writes to a descriptor keep a sticky error flag: a short write or a failed
// one sets it, and KrxFileClose reports it, so that a plot file that could
// not be written completely is not taken for a good one.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace krux {

// Write the low bytes of n words to fd (0 means 1) in pieces of at most 80
// bytes; returns n (0 for n below 1).
int KrxWriteChars(int fd, std::span<const std::int32_t> words, int n);
// The offset in fd at which the next write lands, or -1 when fd cannot
// seek (a pipe, a terminal): a driver that comes back to a place in its
// file asks first.
long long KrxFileOffset(int fd);
// Write the bytes at offset `at` of fd, leaving the descriptor's own
// offset where it is; a failed or short write sets the error flag as
// KrxWriteChars does.
void KrxWriteAt(int fd, long long at, std::string_view bytes);
// Read one line from fd (1 means 0): at most max characters are stored,
// sign-extended, the rest of the line is dropped; the line feed ends the
// line and is not stored; end of input ends it too.  Bytes after the line
// feed are kept for the next call on the same descriptor.  Returns the
// number of characters stored.
int KrxReadLine(int fd, std::span<std::int32_t> words, int max);
// The same for an answer from a device on a line: waits at most timeoutMs
// for the line to go on, and returns -1 when nothing came in that time or
// the line was closed, so that a silent device cannot hang the program.
int KrxReadAnswer(int fd, std::span<std::int32_t> words, int max, int timeoutMs);

// A handle for a caller's block of words; the block must outlive the handle
// (KrxLocDrop forgets it).  The same block gives the same handle.
std::int32_t KrxLoc(std::span<std::int32_t> block);
void KrxLocDrop(std::int32_t handle);
// Copy count words between buf and the block of `base`, starting at its
// word `index` (from 1): direction not 0 writes the block, 0 reads it.
// Returns 0, or -1 (nothing copied) for an unknown handle or a range outside
// the block or the buffer.
int KrxMemCopy(std::int32_t base, int index, std::span<std::int32_t> buf, int count,
               int direction);
// Allocate a block of bytes (rounded up to whole words, zeroed); the handle
// is stored in `address` and returned, 0 when it cannot be had.
std::int32_t KrxMalloc(int bytes, std::int32_t& address);
// Free a block of KrxMalloc and set `address` to 0.
void KrxFree(std::int32_t& address);

// Sleep; 0 means 1000 ms, a negative value or one above 10000 means 10000.
void KrxSleep(int ms);

// Create a new file named by the first n characters of `words`, for
// reading and writing, permissions 0644: an existing file of the name is
// kept as name + ".bak" and a symbolic link of the name moved aside to it
// (its target is never written), as for every file the program makes new.
// A name longer than 79 characters is refused rather than cut (-1), so that
// no other file is touched.  Returns the descriptor or -1.
int KrxFileCreate(std::span<const std::int32_t> words, int n);
// Close; returns the system's result, or non-zero when a write to the
// descriptor failed since it was created.
int KrxFileClose(int fd);

// Texts of the local time in the 24-character form "Www Mmm dd hh:mm:ss
// yyyy": code 3 the date (characters 1-11 and 21-24), 4 the time (12-19),
// 5 all 24; any other code n = 0.
void KrxStampText(int code, std::span<std::int32_t> words, int& n);
// The same as characters; with nothing to give, code 1 gives
// "QUELM(KRUX-F)" and any other code "?".  `text` is blank-filled first.
void KrxFileStamp(int code, std::span<char> text, int& n);

// The layer's state: read-ahead bytes and sticky write errors per
// descriptor, the handle registry, and the replaceable services that tests
// inject (the byte writer, the sleeper, the clock).
struct KrxSysState {
  std::map<int, std::string> readAhead;
  std::set<int> writeFailed;
  struct Block {
    std::span<std::int32_t> words;   // a caller's block, or `owned`
    std::vector<std::int32_t> owned;
    bool isOwned = false;
  };
  std::map<std::int32_t, Block> blocks;
  std::int32_t nextHandle = 1;
  std::function<ssize_t(int, const void*, std::size_t)> write;  // empty: ::write
  std::function<void(int)> sleep;                               // empty: sleep_for
  std::function<std::time_t()> clock;                           // empty: std::time
  std::function<bool(int)> isTerminal;                          // empty: isatty
};
inline KrxSysState krxSys;

void KrxSysResetForTest();

}  // namespace krux
