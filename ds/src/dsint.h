// Routines the parts of the model database library share among themselves:
// messages, file transfers, the page store and directory look-up.  Not for
// callers outside the library.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsjjjj.h"

namespace ds {

// ---- messages ------------------------------------------------------------------

// Message numbers with a meaning outside the message table.
enum class DsMsg : int {
  Internal = -2,
  Addressing = -3,
  NoSpace = -10,
  OpenFailed = -11,
  AllocDisc = -12,
  ReadFailed = -13,
  WriteFailed = -14,
  CloseFailed = -15,
  NotDatabase = -16,
  OldVersion = -17,
  BadParameters = -18,
  NotClosed = -19,
  BadMxdir = -26,
  BadStat = -27,
  BadUnit = -28,
  UnitInUse = -29,
  BadParam = -30,
  BadMsdir = -39,
  PageMissing = -40,
  DescErrors = -60,
  DirDefined = -61,
  DirRange = -62,
  DirUndefined = -63,
  TooManyDirs = -64,
  NoDirOnFile = -65,
  DirOpen = -66,
  DirNotOpen = -67,
  NoCurrent = -71,
  AddressRange = -72,
};

inline constexpr int kMsgLines = 7;
inline constexpr int kMsgWidth = 79;

// A composed message: up to seven lines of 79 characters.
struct DsMessage {
  std::string line[kMsgLines];
  int nlines = 0;
  bool fatal = false;
};

// Compose message IERR of routine RNAME with the values for its "$" fields
// and the caller's text (file name, parameter name, or a blank).  A number
// without a message becomes the internal error "Illegal error number".
void DSIMSC(std::int32_t ierr, std::string_view rname, std::span<const std::int32_t> ivals,
            std::string_view text, DsMessage& msg);
// Compose and report a message.  Returns for information and description
// errors; the fatal classes end the program.
void DSMSGF(std::int32_t ierr, std::string_view rname, std::int32_t nvdim,
            std::span<std::int32_t> ivals, std::string_view text);
// Write the lines through the message library; IFATAL odd takes the fatal way
// out (close all files, walkback, message box, exit status 1).
void DSERRO(std::int32_t ifatal, std::int32_t nlines, const DsMessage& lines, std::int32_t linelen);

// Shorthands for the callers: a non-fatal report and a fatal one.
void DsReport(DsMsg number, std::string_view rname, std::initializer_list<std::int32_t> values,
              std::string_view text = " ");
[[noreturn]] void DsFatal(DsMsg number, std::string_view rname,
                          std::initializer_list<std::int32_t> values, std::string_view text = " ");

// ---- the database file ------------------------------------------------------

// Name of the file connected to a unit, for messages ("DBUNI = n" when the
// unit has none).
std::string DsFileName(std::int32_t dbuni);
void DSIFOP(std::int32_t dbuni, std::string_view status, std::int32_t reclen,
            std::string_view filnam, std::int32_t& ierr);
void DSIFCL(std::int32_t dbuni, std::string_view disp, std::int32_t& ierr);
void DSIFA1(std::int32_t dbuni, std::int32_t reclen, std::int32_t first, std::int32_t n,
            std::int32_t& ierr);
// Transfer words IFIRST..ILAST of BUF (BUF(j) is buf[j-1]) from or to the
// file area that starts at page IREC0; BUF(IORIG) is the area's first word.
void DSIFRD(std::int32_t dbuni, std::int32_t reclen, std::int64_t irec0, std::int64_t iorig,
            std::int64_t ifirst, std::int64_t ilast, std::span<std::int32_t> buf,
            std::int32_t& ierr);
void DSIFWR(std::int32_t dbuni, std::int32_t reclen, std::int64_t irec0, std::int64_t iorig,
            std::int64_t ifirst, std::int64_t ilast, std::span<std::int32_t> buf,
            std::int32_t& ierr);
// Whole pages FIRST..FIRST+N-1 from or to BUF from word POS on.
void DSIFRP(std::int32_t dbuni, std::int32_t reclen, std::int32_t first, std::int32_t n,
            std::int64_t pos, std::span<std::int32_t> buf, std::int32_t& ierr);
void DSIFWP(std::int32_t dbuni, std::int32_t reclen, std::int32_t first, std::int32_t n,
            std::int64_t pos, std::span<std::int32_t> buf, std::int32_t& ierr);
// Append N pages (written as zeros when ZEROFILL is odd); FIRST is the first
// new page number.
void DSIFEX(std::int32_t dbuni, std::int32_t n, std::int32_t zerofill, std::int32_t& first,
            std::int32_t& ierr);
// Date DD-MMM-YY (9 characters) and time hh:mm:ss (8 characters).
void DSIDAT(std::span<char> text);
void DSITIM(std::span<char> text);
// The 18-character time stamp packed into 5 words at common word index I.
void DsStampInto(std::int64_t i);

// ---- the page store ------------------------------------------------------------

// Take N contiguous common pages for OWNER in STATE (1 clean, -1 dirty);
// INDEX is the word index of the first word.  PAGEIDX is the data page the
// pages are for (kept for the caller's information).
void DSIPAL(std::int32_t msgflag, std::int32_t n, std::int32_t owner, std::int32_t state,
            std::int32_t pageidx, std::int32_t& index, std::int32_t& ierr);
// Free N pages from word index INDEX; N 0 frees every page of |OWNER|.
void DSIPRL(std::int32_t n, std::int32_t owner, std::int32_t index);
// Make the directory in SLOT current (below 1: none).
void DSISEL(std::int32_t slot);
// Word index of the first word of area IAREC of the current directory,
// loading its pages when needed (SIZE is the expected length in words; a
// negative IAREC skips the length check).  JUNSET when the pages cannot be
// had; IERR then holds the status of the allocation or the read.
std::int32_t DSIADR(std::int32_t iarec, std::int32_t size, std::int32_t& ierr);
// Write the area loaded at common page P (data page K of the current
// directory) to its file pages: as many pages as its length asks, at most
// the continuation pages that follow P.  Returns the write status.
std::int32_t DsWriteArea(std::int32_t p, std::int64_t k);

// ---- directories ---------------------------------------------------------------

void DSIDRL(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::int32_t& slot,
            std::int32_t& ierr);
void DSIDRE(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::span<char> txdir,
            std::int32_t& dbdir, std::int32_t& szddt, std::int32_t& msdir, std::int32_t& ierr);

// Sizes derived from a directory's limits.
inline std::int64_t DsSzddt(std::int64_t mxtab, std::int64_t mxfld) {
  return WDDCT + (WWTAB + WWRCA) * mxtab + WWFLD * mxfld;
}
inline std::int64_t DsDataPages(std::int64_t msdir) { return (msdir - 1) / JLNPAG + 1; }
// Header pages of a file with MXDIR directory entries.
inline std::int64_t DsHeaderPages(std::int64_t mxdir) {
  return (WDBDR * mxdir + WDBCT - 1) / JLNPAG + 1;
}

}  // namespace ds
