// Routines the parts of the model database library share among themselves:
// messages, file transfers, the page store and directory look-up.  Not for
// callers outside the library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsjjjj.h"

namespace ds {

// ---- messages ------------------------------------------------------------------

// The library's message numbers, each named after its text in the message
// table (dsmsgf.cpp).  A routine returns the number as its status; files,
// callers and tests know the numbers, so they never change.
enum class DsMsg : int {
  Internal = -2,             // incorrect computed goto branching or other error
  Addressing = -3,           // addressing error
  RecordTooLarge = -9,       // requested record size would exceed MSDIR
  NoSpace = -10,             // insufficient contiguous free pages in the common block
  OpenFailed = -11,          // failed to open the database file
  AllocDisc = -12,           // failed to allocate disc space for the database file
  ReadFailed = -13,          // failed to read from the database file
  WriteFailed = -14,         // failed to write to the database file
  CloseFailed = -15,         // failed to close the database file
  NotDatabase = -16,         // file is not a database file
  OldVersion = -17,          // database file has to be converted
  BadParameters = -18,       // illegal parameter value in the database file
  NotClosed = -19,           // database file has previously not been closed properly
  InUse = -20,               // database file is open in another program
  IntegerBytes = -21,        // bytes per integer do not correspond
  RealBytes = -22,           // bytes per real do not correspond
  DoubleBytes = -23,         // bytes per double precision do not correspond
  BadMcdir = -24,            // MCDIR has to be positive
  McdirTooLarge = -25,       // MCDIR is too large for the common block
  BadMxdir = -26,            // MXDIR has to be positive
  BadStat = -27,             // illegal value of xxSTAT
  BadUnit = -28,             // DBUNI has to be positive
  UnitInUse = -29,           // DBUNI is already in use
  BadParam = -30,            // illegal value of PARAM
  DescTableRange = -31,      // table description: IDTAB out of range
  DescTableDefined = -32,    // table description: IDTAB already defined
  DescTableUndefined = -33,  // table description: IDTAB undefined
  DescBadInist = -34,        // table description: illegal value of INIST
  DescTableChanged = -35,    // table description: new value =/ old value
  TableRange = -36,          // IDTAB out of range
  TableUndefined = -37,      // IDTAB undefined
  BadJsort = -38,            // illegal value of JSORT
  BadMsdir = -39,            // illegal value of MSDIR
  PageMissing = -40,         // record's page is not available
  FieldRange = -41,          // IDFLD out of range
  FieldUndefined = -42,      // IDFLD undefined
  Damaged = -43,             // database file damaged: its rollback file cannot be used
  DescNoTable = -44,         // field description: "CALL DSTAB" before "CALL DSFLD"
  DescBadKdfld = -45,        // field description: illegal value of KDFLD
  DescBadLblck = -46,        // field description: LBLCK < 2 for a key or dynamic kind
  DescIktabNotNone = -47,    // field description: IKTAB =/ JNONE
  DescLblckNotNone = -48,    // field description: LBLCK =/ JNONE
  DescBadLafld = -49,        // field description: LAFLD < 1 for a fixed length array
  DescLafldNotNone = -50,    // field description: LAFLD =/ JNONE
  DescKeyLsfldRange = -51,   // field description: LSFLD of a character key out of range
  DescBadLsfld = -52,        // field description: LSFLD < 1 for a fixed length character
  DescLsfldNotNone = -53,    // field description: LSFLD =/ JNONE
  DescFieldChanged = -54,    // field description: new value =/ old value
  DescFieldRange = -55,      // field description: IDFLD out of range
  DescFieldDefined = -56,    // field description: IDFLD already defined
  DescFieldUndefined = -57,  // field description: IDFLD undefined
  DamagedData = -58,         // a structure read from the database file does not hold together
  DescErrors = -60,          // table and field description errors detected, directory closed
  DirDefined = -61,          // directory already defined on the database file
  DirRange = -62,            // IDDIR out of range
  DirUndefined = -63,        // directory not defined on the database file
  TooManyDirs = -64,         // too many directories in the common block
  NoDirOnFile = -65,         // no directory to be processed on the database file
  DirOpen = -66,             // directory is already open
  DirNotOpen = -67,          // directory is not open
  NoCurrent = -71,           // no current directory
  AddressRange = -72,        // IAREC out of range
  RecordDeleted = -74,       // attempt to access a deleted record
  NoRecord = -75,            // no record with this address
  RecordTable = -76,         // IDTAB and IAREC mismatch
  VariableTable = -81,       // use "CALL DSRECV": the table is of variable length
  FixedTable = -82,          // use "CALL DSRECN": the table is of fixed length
  NotVariableField = -83,    // IDFLD is not of variable length
  FieldNotInTable = -84,     // IDFLD does not belong to IDTAB
  BadAszfld = -85,           // illegal value of ASZFLD
  BadNvfld = -86,            // incorrect value of NVFLD
  FieldRepeated = -87,       // IDFLD repeated in the AIDFLD array
  BadJdirct = -89,           // illegal value of JDIRCT
  BadJksign = -90,           // illegal value of JKSIGN
  KeyIndexRange = -91,       // IXKEY out of range
  NotKey = -92,              // IDFLD is not a key
  NotIntegerKey = -93,       // IDFLD is not an integer key
  NotCharKey = -94,          // IDFLD is not a character key
  NotArrayKey = -95,         // IDFLD is not an integer array key
  CharKeyShort = -96,        // character key variable shorter than the key
  ArrayKeyShort = -97,       // integer key array shorter than the key
  KeyNotSorted = -98,        // key is not sorted
  SortMemory = -99,          // insufficient memory to sort a key index
  BadOperation = -102,       // entry point: illegal value of JXXX
  WrongKind = -103,          // argument of entry point of the wrong kind
  BadArrayLength = -104,     // illegal array length
  BadTextLength = -106,      // illegal character string length
  KindNotImplemented = -110, // field kind is not implemented
};

// The message number as the status a routine returns.
constexpr std::int32_t DsStatus(DsMsg m) { return static_cast<std::int32_t>(m); }

// The status of a page read past the end of the database file is that of
// AUXRWD (utilka::kAuxReadPastEnd); the page store gives it too for a data
// page without a file page.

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
// A structure read from the file of the current directory (a record head,
// a page map, a key index) does not hold together: the file is damaged.
// Takes the fatal way out, naming the file, so that it stays marked as not
// closed.
[[noreturn]] void DsDamaged(std::string_view rname);
// The current database file could not be read or written (I/O status IOS,
// a full disk say) where the library cannot go on: told as what it is, the
// files closed as at any fatal end, and the program ends with status 1.
// The file keeps what its last save put there.
[[noreturn]] void DsFileFailed(std::string_view rname, std::int32_t ios);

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
// Words FROM .. TO-1 (from 0) of file page PAGE into the common block from
// word index POS on.
void DsReadWords(std::int32_t dbuni, std::int32_t page, std::int32_t from, std::int32_t to,
                 std::int64_t pos, std::int32_t& ierr);
// As many words of file page PAGE as WORDS holds, from word FROM (from 0)
// on, into WORDS, which need not lie in the common block.
void DsReadWordsTo(std::int32_t dbuni, std::int32_t page, std::int32_t from,
                   std::span<std::int32_t> words, std::int32_t& ierr);
// The common block's words from word index POS on over words FROM .. TO-1
// (from 0) of file page PAGE, the rest of the page left as the file holds it.
void DsWriteWords(std::int32_t dbuni, std::int32_t page, std::int32_t from, std::int32_t to,
                  std::int64_t pos, std::int32_t& ierr);
// Append N pages (written as zeros when ZEROFILL is odd); FIRST is the first
// new page number.
void DSIFEX(std::int32_t dbuni, std::int32_t n, std::int32_t zerofill, std::int32_t& first,
            std::int32_t& ierr);
// Date DD-MMM-YY (9 characters) and time hh:mm:ss (8 characters).
void DSIDAT(std::span<char> text);
void DSITIM(std::span<char> text);
// The 18-character time stamp packed into 5 words at common word index I.
void DsStampInto(std::int64_t i);

// ---- the rollback file (dsroll.cpp) ---------------------------------------------

// N bytes of SRC written at byte AT of descriptor FD, short writes taken
// up; 0 or the errno.
int DsWriteAllAt(int fd, const void* src, std::size_t n, std::int64_t at);
// Up to N bytes read into DEST from byte AT of descriptor FD: the bytes
// read, fewer at the end of the file; ERR 0 or the errno.
std::size_t DsReadAllAt(int fd, void* dest, std::size_t n, std::int64_t at, int& err);
// Name of the rollback file of a database file.
std::string DsRollbackName(std::string_view dbname);
// Begin keeping images for the file on UNIT: pages 1..SAVED are its saved
// state, the first HPAGES its header.
void DsRollbackStart(std::int32_t unit, std::int32_t saved, std::int32_t hpages);
// Before pages FIRST..LAST of UNIT are overwritten: keep the images of those
// of the saved state not kept yet, synced once when syncing (SYNC false:
// left for DsRollbackSync, which must come before the overwrite).
void DsRollbackKeep(std::int32_t unit, std::int64_t first, std::int64_t last, std::int32_t& ierr,
                    bool sync = true);
void DsRollbackSync(std::int32_t unit, std::int32_t& ierr);
// Whether a write of data pages FIRST..LAST of UNIT must keep an image first.
bool DsRollbackWanted(std::int32_t unit, std::int64_t first, std::int64_t last);
// After directory IDDIR of UNIT was saved with SAVED pages in the file: put
// the file out (synced when syncing) and drop the directory's images; while
// the file's drops are held, both wait for DsRollbackDropHeld.
std::int32_t DsRollbackSaved(std::int32_t unit, std::int32_t iddir, std::int32_t saved);
// The saves of several directories in a row (UNIT 0: of every file): from
// DsRollbackHoldDrops on, the images of the directories saved stay until
// DsRollbackDropHeld puts the file out and drops them all together, so that
// the rollback file is rewritten once at most.  A stop in between puts
// every directory of the row back as at its save before.
void DsRollbackHoldDrops(std::int32_t unit);
std::int32_t DsRollbackDropHeld(std::int32_t unit);
// Whether pages of directory IDDIR on UNIT other than pages FIRST..LAST
// were overwritten since its last save.
bool DsRollbackOverwritten(std::int32_t unit, std::int32_t iddir, std::int64_t first,
                           std::int64_t last);
// Directory IDDIR is closed unsaved: put its page images back and drop them.
std::int32_t DsRollbackUndo(std::int32_t unit, std::int32_t iddir);
// Whether the rollback file of UNIT holds images of directory IDDIR.
bool DsRollbackHolds(std::int32_t unit, std::int32_t iddir);
// The file on UNIT is closed (or deleted): delete its rollback file.  At a
// close that is KEPT, a rollback file still holding images of a directory
// (a save that failed part way, or a directory left open) stays for the
// next open, which puts the last save back as after a stop.
void DsRollbackEnd(std::int32_t unit, bool kept = false);
// At the open of the file on UNIT: put back the images of a rollback file
// left by a program that stopped.  FOUND tells whether there was one; on a
// failure its status is returned, FAILURE names the message, and the
// rollback file is kept.  A damaged rollback file (FAILURE Damaged, status
// Damaged, DAMAGEDAT its first bad record from 1) puts nothing back.
std::int32_t DsRollbackRestore(std::int32_t unit, bool& found, DsMsg& failure,
                               std::int32_t& damagedAt);
// Remove a rollback file left beside a file that is created anew.
void DsRollbackForget(std::string_view dbname);

// ---- the spill file (dsspill.cpp) -------------------------------------------------

// Whether any of pages FIRST..LAST of UNIT is in its spill file.
bool DsSpillHas(std::int32_t unit, std::int64_t first, std::int64_t last);
// Pages FIRST..FIRST+N-1 of directory OWNER on UNIT, whole in WORDS, put
// out to the spill file in place of the file.
std::int32_t DsSpillPut(std::int32_t unit, std::int32_t owner, std::int32_t first, std::int32_t n,
                        std::span<const std::int32_t> words);
// WORDS over the spilled copy of PAGE from word FROM (from 0) on.
std::int32_t DsSpillPutWords(std::int32_t unit, std::int32_t page, std::int32_t from,
                             std::span<const std::int32_t> words);
// When PAGE of UNIT is in the spill: its words from FROM on into WORDS
// (status IERR) and true; else false, and the file holds the page.
bool DsSpillRead(std::int32_t unit, std::int32_t page, std::int32_t from,
                 std::span<std::int32_t> words, std::int32_t& ierr);
// Pages FIRST..LAST of UNIT were written whole on the file: out of the spill.
void DsSpillForget(std::int32_t unit, std::int64_t first, std::int64_t last);
// At a save of directory IDDIR: keep the images of its spilled pages (not
// synced: the caller syncs them with the rest) ...
void DsSpillKeep(std::int32_t unit, std::int32_t iddir, std::int32_t& ierr);
// ... then, once synced, copy them over their pages and out of the spill.
std::int32_t DsSpillDrain(std::int32_t unit, std::int32_t iddir);
// Directory IDDIR closed unsaved: its spilled pages are dropped.
void DsSpillDrop(std::int32_t unit, std::int32_t iddir);
// Whether directory IDDIR of UNIT has pages in the spill.
bool DsSpillHolds(std::int32_t unit, std::int32_t iddir);
// The file on UNIT is closed or opened anew: its spill file goes.
void DsSpillEnd(std::int32_t unit);
// Every spill file let go (a forked worker, which writes none of them).
void DsSpillLetGo();

// ---- the lock of a database file (dsfile.cpp) -------------------------------------

// Lock the file open on DBUNI for this program until DsUnlockFile: shared
// when the unit may only read it, else exclusive.  False when another
// program holds a lock that excludes it.
bool DsLockFile(std::int32_t dbuni);
void DsUnlockFile(std::int32_t dbuni);

// ---- the page store ------------------------------------------------------------

// Take N contiguous common pages for OWNER in STATE (1 clean, -1 dirty);
// INDEX is the word index of the first word.  PAGEIDX is the data page the
// pages are for (kept for the caller's information).
void DSIPAL(std::int32_t msgflag, std::int32_t n, std::int32_t owner, std::int32_t state,
            std::int32_t pageidx, std::int32_t& index, std::int32_t& ierr);
// The first of the N common pages that DSIPAL would take now, -1 when
// none can be had.  DsChooseByWalk is the scan of the whole page table from
// RBPAG that defines the choice; DsChoosePages gives the same page, one page
// through the indexes of the page table without the walk.
std::int32_t DsChoosePages(std::int32_t n);
std::int32_t DsChooseByWalk(std::int32_t n);
// Set the time stamp of common page p (TMPAG) and keep the age index with it.
void DsStampPage(std::int32_t p, std::int32_t stamp);
// The same at a touch, with the new TIMEC: the age index follows lazily
// (dspage.cpp).
void DsTouchPage(std::int32_t p, std::int32_t stamp);
// Free N pages from word index INDEX; N 0 frees every page of |OWNER|.
void DSIPRL(std::int32_t n, std::int32_t owner, std::int32_t index);
// Make the directory in SLOT current (below 1: none).
void DSISEL(std::int32_t slot);
// Word index of the first word of area IAREC of the current directory,
// loading its pages when needed (SIZE is the expected length in words; a
// negative IAREC skips the length check).  JUNSET when the pages cannot be
// had; IERR then holds the status of the allocation or the read.  With
// REST false the caller uses the area's first SIZE words alone: a page read
// in part then holds those, not the rest of the area's length.
std::int32_t DSIADR(std::int32_t iarec, std::int32_t size, std::int32_t& ierr, bool rest = true);
// The word index of data page K's first word where the page DSIADR found
// whole last is K and stands as it was (the page store has moved no page
// and the schema is the same); JUNSET otherwise.  Nothing is counted.
std::int32_t DsSeenPageStart(std::int64_t k);
// N mappings of areas of that page, counted as DSIADR counts them.
void DsSeenPageCount(std::int32_t n);
// Word index of the first word of the area at word offset W of the current
// directory's data space where its page is in the pool whole, mapped as
// DSIADR maps it; JUNSET otherwise, with nothing changed.  DSIADR looks
// here first; a caller that did so itself, with JUNSET, goes on with
// DsMapAreaNotWhole, which is DSIADR without that look.
std::int32_t DsAreaOnWholePage(std::int64_t w);
std::int32_t DsMapAreaNotWhole(std::int32_t iarec, std::int32_t size, std::int32_t& ierr);
// The first WORDS.size() words of record IAREC of the current directory
// read from its file straight into WORDS, the pool left as it is, where
// mapping the record would take a page of a full pool for it alone: its
// page not in the pool and not the one after the page mapped last, the
// words within the page.  True when read and the words are the head of the
// record (its address) and of an area of at least that length that ends in
// the page; it then counts as MAPS mappings with one miss, as mapping it
// would.  False with nothing changed otherwise, a failed read included:
// the caller then maps the record, which meets the same failure.
bool DsReadRecordPast(std::int32_t iarec, std::int32_t maps, std::span<std::int32_t> words);
// Write the area loaded at common page P (data page K of the current
// directory) to its file pages: as many pages as its length asks, at most
// the continuation pages that follow P; of a page read in part, the words
// it holds.  Returns the write status.
std::int32_t DsWriteArea(std::int32_t p, std::int64_t k);
// Mark common page p dirty.  Every change to the words of a page is marked
// so: a dirty area whose pages were not marked since DsWriteArea put them
// on the file still holds what the file holds.  A page read in part is
// read whole first.
void DsMarkDirty(std::int32_t p);
// The same for a change of words FROM .. TO-1 (from 0) of common page P
// alone: a page read in part that holds them stays so, and only what it
// holds is written.
void DsMarkDirtyWords(std::int32_t p, std::int32_t from, std::int32_t to);
// Read the words that common page P does not hold yet when it was read in
// part (see DsState::part); IERR the read's status.
void DsWholePage(std::int32_t p, std::int32_t& ierr);
// Whether the area whose first page is p (data page k of the current
// directory) holds what its file pages hold, as last written: its write at
// a save or a replacement is then left out, and so is the image kept of
// the file pages it would have overwritten.
bool DsAreaOnFile(std::int32_t p, std::int64_t k);
// While pages are written behind (DsWriteBehind): data page K of the
// current directory, where it is loaded, changed, not fixed and not on its
// file as it stands, goes to its file pages now, as its replacement would
// put it, and stays loaded.  A page changed after it is written again at
// its replacement or the save; a write that fails leaves it changed, for
// those to write and tell.
void DsPutBehind(std::int64_t k);
// Keep, not synced yet, the images of the saved file pages of every area of
// the directory in SLOT (current) that changed in memory.
void DsKeepChanged(std::int32_t slot, std::int32_t& ierr);

// ---- directories ---------------------------------------------------------------

void DSIDRL(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::int32_t& slot,
            std::int32_t& ierr);
void DSIDRE(std::int32_t mode, std::int32_t dbuni, std::int32_t iddir, std::span<char> txdir,
            std::int32_t& dbdir, std::int32_t& szddt, std::int32_t& msdir, std::int32_t& ierr);

// Sizes derived from a directory's limits.
inline std::int64_t DsSzddt(std::int64_t mxtab, std::int64_t mxfld) {
  return WDDCT + (WWTAB + WWRCA) * mxtab + WWFLD * mxfld;
}
inline std::int64_t DsDataPages(std::int64_t words) { return (words - 1) / JLNPAG + 1; }
// Data pages that the page map of a directory covers, with USED data
// pages in use and LIMIT pages in its data space.  The word layout maps
// its whole data space; the granule layout maps 4096 pages and doubles
// that as the directory grows, so that a directory asked for at its
// largest starts as small as any other.
// (The length from START pages on, doubled until it covers USED.)
inline std::int64_t DsMapLengthFrom(std::int64_t start, std::int64_t gran, std::int64_t used,
                                    std::int64_t limit) {
  if (gran == 1) return limit;
  std::int64_t n = start;
  while (n < used && n < limit) n *= 2;
  return std::min(n, limit);
}
inline std::int64_t DsMapLength(std::int64_t gran, std::int64_t used, std::int64_t limit) {
  return DsMapLengthFrom(JLNPAG, gran, used, limit);
}
// Data pages that the maps of a directory cover in memory: in the granule
// layout from 256 pages on, doubled as the directory grows, so that a
// small directory takes fewer common pages; the same as on the file from
// 4096 pages on.  On the file the page map keeps the length above, its
// entries past those in memory -2147483647.
inline constexpr std::int64_t kHeldMapStart = 256;
inline std::int64_t DsHeldMapLength(std::int64_t gran, std::int64_t used, std::int64_t limit) {
  return DsMapLengthFrom(kHeldMapStart, gran, used, limit);
}
// Words of a directory's administration area between its record access
// table and its page map: in the granule layout one, the words at the
// start of its data space that count a unit a word (WPRE).
inline std::int64_t DsAreaExtra(std::int64_t gran) { return gran > 1 ? 1 : 0; }
// The page map length NMAP on the file, the length HELD of the maps in
// memory and WPRE of the directory whose area starts at page DBDIR of the
// file on DBUNI (SZDDT and MSDIR of its entry, GRAN of the file), from its
// control table and the word after its record access table.  False when
// they cannot be a directory's (IERR 0) or could not be read (IERR the read
// status).
bool DsAreaShape(std::int32_t dbuni, std::int32_t dbdir, std::int64_t szddt, std::int64_t msdir,
                 std::int32_t gran, std::int64_t& nmap, std::int64_t& held, std::int32_t& wpre,
                 std::int32_t& ierr);
// Make the page map and load map of the current directory cover USED data
// pages: a larger map moves the administration area to new common pages.
void DsMapCover(std::int64_t used, std::int32_t& ierr);
// Words of an address unit in a file of version IVERS.
inline std::int32_t DsGranuleOf(std::int32_t ivers) { return ivers == JDSVNO ? JNGRAN : 1; }
// A directory entry that no database file with address units of GRAN
// words can hold (MSDIR in those units).
inline bool DsEntryDamaged(std::int64_t dbdir, std::int64_t szddt, std::int64_t msdir,
                           std::int64_t gran) {
  const std::int64_t words = msdir * gran;
  return dbdir < 2 || szddt < DsSzddt(1, 1) || words < JLNPAG || msdir > JMXMSD ||
         words % JLNPAG != 0;
}
// Header pages of a file with MXDIR directory entries.
inline std::int64_t DsHeaderPages(std::int64_t mxdir) {
  return (WDBDR * mxdir + WDBCT - 1) / JLNPAG + 1;
}

}  // namespace ds
