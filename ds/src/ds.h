// The model database library DS: database files of numbered directories,
// each a self-contained database of tables, fields and records, reached
// through a pool of page buffers in memory (the common block).
//
// Every routine that can fail ends with an integer status: 0 success, a
// negative message number of the library, or a positive I/O status passed up
// unchanged.  Programming errors end the program (exit status 1) after a
// dump, the close of every database file and a walkback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsjjjj.h"

namespace ds {

// ---- library start-up and the page store ----------------------------------

// Start the library once: MCDIR directory slots, bytes per integer, real and
// double (4, 4, 8), check level 1..5, message and dump units, and the size
// of the common block in words (below 1: 262144).
void DSINIT(std::int32_t mcdir, std::int32_t nbyin, std::int32_t nbyre, std::int32_t nbydp,
            std::int32_t ichck, std::int32_t ieuni, std::int32_t iduni, std::int32_t sizia);
// Fix (JPF), release (JPRT), release dirty (JPRDT), mark dirty (JPDT) or
// touch (JPT) the page holding record IAREC of the current directory.
void DSPAGE(std::int32_t jop, std::int32_t iarec);
// The library's fixed parameters; MXPAG is the number of common pages, at
// least 64.
void DSINQP(std::int32_t& ivers, std::int32_t& nbyin, std::int32_t& nbyre, std::int32_t& nbydp,
            std::int32_t& mxcky, std::int32_t& mxpag, std::int32_t& lnpag);

// ---- database files ------------------------------------------------------------

// Open (JOLD), create (JNEW) or create a scratch file (JSCR) on unit DBUNI.
// MXDIR is the number of directory entries: given for a new file, returned
// for an old one.
void DSDBFO(std::int32_t dbuni, std::int32_t dbstat, std::string_view filnam,
            std::int32_t& mxdir, std::int32_t& ierr);
// Save and close the directories of a file and close it: JOPT 0 everything
// (DBUNI 0), 1 save and close, 2 save only, 3 close unsaved, 5 close and
// delete the file.
void DSDBFS(std::int32_t dbuni, std::int32_t jopt, std::int32_t& ierr);
// Write every changed data area of the directories open on DBUNI to its
// file pages, as a full pool puts an area out, without saving them:
// deferred key entries go in place first, and the images of the saved
// pages the writes overwrite go to the rollback file before them.  The
// administration areas, the header and the saved state stay as they were,
// so that a later save, a close unsaved and the open after a stop find the
// file as they would without it; only no page in memory is then waiting
// to be written.  IERR the first failed write's status.
void DsWriteChanged(std::int32_t dbuni, std::int32_t& ierr);
// The fill ahead: from its start a thread of the library's own has the
// system back the pages of the common block that were never used, so that
// taking a new page later does not wait for the system to find and clear
// its memory (on a virtual machine that can cost milliseconds a large
// page), and then two rooms for the keys that the library keeps of a
// table's new records as they grow past the heap (DsRoom).  It writes no
// word of the block: what the block holds is the same with it and without
// it.  It ends once it reached the end of the rooms, at its stop, at DSINIT
// and at the end of the program; where the system cannot back pages on
// request it does nothing.
void DsFillAheadStart();
void DsFillAheadStop();
// Bytes of the common block the fill ahead has had backed since its start
// (tests).
std::size_t DsFillAheadDone();
// Around the forks of worker processes: before them, PREPARE keeps the
// pages never used out of the processes to be forked, where they hold
// zeros; a forked process calls CHILD first, which maps fresh zeroed memory
// in their place (false when it cannot: the process cannot go on) and
// leaves the fill ahead to the parent (false too when changed pages still
// wait for a save in a spill file: DsWriteChanged puts them on the file
// first); after the forks the parent calls PARENT.  The forked processes
// see the words the parent has, and the pages the parent had backed are its
// own alone: neither side pays a copy when it comes to use them.  The rooms
// not taken stay out of the forked processes, which take none.  The pages
// taken before the forks are shared until written; where the parent goes on
// writing pages (WRITES), PARENT has a thread of the library's own have the
// system copy them for the parent meanwhile (changing no word), so that the
// parent's first write of each does not wait for the copy.  That thread ends
// at the next PREPARE, at DsFillAheadStop and at DSINIT.
void DsForkPrepare();
bool DsForkChild();
void DsForkParent(bool writes = true);
// ON: as a directory's fresh space moves on to new data pages, a changed
// page a few pages behind them goes to the file at once and stays in the
// pool, so that a save finds little left to write.  For a process that
// stores rows while a thread of its own writes the file (the words and the
// file come out the same either way); off at the start.
void DsWriteBehind(bool on);
// Bytes of the block that thread has had copied since the last PARENT
// (tests).
std::size_t DsUnshareDone();
// The file version (header word 2) of the database file open on DBUNI, 0
// when its header cannot be read as a database's.
std::int32_t DsFileVersion(std::int32_t dbuni);
// Copy the database file open on FROM, of the word layout and with no
// directory of it open, into a new file FILNAM of the version made now,
// opened on unit TO and closed again.  Every directory goes over with its
// tables, records, indexes and settings word for word and with its record
// addresses unchanged: the words in use count a unit a word as before, and
// what the directory takes from then on counts in granules, so that it
// holds about 16 times its old data space.  A copy that fails is deleted
// and told; the file copied from is never written.
void DsCopyFile(std::int32_t from, std::int32_t to, std::string_view filnam, std::int32_t& ierr);
// Close the file opened old on DBUNI, with no directory of it open, as the
// open found it: its open and this close are not counted, so that a file
// that nothing was written to is byte for byte the file as it was before
// the open (the file a copy leaves behind as it was).  A file that the open
// found not closed properly, and repaired, is closed counted as any other.
void DsCloseAsFound(std::int32_t dbuni, std::int32_t& ierr);
// Whether the rollback images are synced before their pages are overwritten
// and every save is synced to the medium (ISYNC true, the default), or both
// are left to the operating system (false: the saved state still survives
// the program's end at any moment, not the machine's).
void DsSyncWrites(bool isync);
// Version record of the library (registered as VERSION_18).
void VERSION_18(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

// ---- directories ------------------------------------------------------------

// Open (JOLDRW, JOLDR) or create (JNEWRW) directory IDDIR of the file on
// DBUNI (0: a new directory held only in memory) and make it current.
// TXDIR (80 characters) is the title: in for a new directory, out for an old
// one.  MXTAB, MXFLD, MSDIR: in for a new directory (0 or less: defaults),
// out the values in force.
void DSDIRO(std::int32_t dbuni, std::int32_t iddir, std::int32_t dstat, std::int32_t xxuni,
            std::int32_t param, std::span<char> txdir, std::int32_t& mxtab, std::int32_t& mxfld,
            std::int32_t& msdir, std::int32_t& ierr);
// End the definition phase of a directory: with description errors counted
// it is closed unsaved (IERR -60); otherwise a directory on a file is saved.
void DSDIRU(std::int32_t dbuni, std::int32_t iddir, std::int32_t jopt, std::int32_t spare,
            std::int32_t& ierr);
// Save and/or close an open directory: JOPT 0 and 1 save and close, 2 save,
// 3 close unsaved, 5 close and delete it from the file.
void DSDIRS(std::int32_t dbuni, std::int32_t iddir, std::int32_t jopt, std::int32_t& ierr);
// Make an open directory current; (0, 0) does nothing.
void DSDIRC(std::int32_t dbuni, std::int32_t iddir, std::int32_t& ierr);
// Inquire a directory number on an open file, as last saved: IDEF 0 when it
// is defined, -1 when free; its title; the file's number of directories.
void DSDIRI(std::int32_t dbuni, std::int32_t iddir, std::span<char> txdir, std::int32_t& idef,
            std::int32_t& mxdir, std::int32_t& ierr);
// Unit and number of the current directory, or 0 and 0.
void DSCURR(std::int32_t& dbuni, std::int32_t& iddir);
// Whether directory IDDIR of the file on DBUNI is open, so that a caller
// can choose it without the fatal report DSDIRC gives for one that is not.
bool DsDirectoryOpen(std::int32_t dbuni, std::int32_t iddir);
// The schema generation: it changes at every directory open and close and
// whenever the dictionary gains records, so that a cache of numbers
// resolved by name that keeps the generation it was built in can tell that
// it must resolve them again.
std::uint32_t DsSchemaGeneration();

// ---- dictionary and access by name ------------------------------------------

// Declare the dictionary table "ID" with its fields "ID.KEY" (the name of a
// table or field) and "ID.TBL" (table, field or -1, dynamic kind or -1 / 0)
// in the current directory.  IERR is 0; errors count as description errors.
void DEDIDT(std::int32_t& ierr);
// Enter every table and field of the current directory that the dictionary
// does not hold yet; IERR -1 when a record cannot be created.
void DEDCID(std::int32_t& ierr);
// Table, field (-1 for a table name) and dynamic kind (0 for a table, -1
// for an ordinary field) of a name in the current directory's dictionary;
// the first 16 characters count.  IERR -1 and the outputs untouched when
// the name is not there.
void DSFLID(std::string_view name, std::int32_t& idtab, std::int32_t& idfld, std::int32_t& kind,
            std::int32_t& ierr);
// Address of the first record whose key field NAME holds the value: KIND 1
// the integer IKEY(1), KIND 0 or less the text TEXT, KIND 2 or more the
// array IKEY of KIND elements in the direction TEXT ("FORWARD",
// "REVERSE").  -1 with ISTAT 1 when none, ISTAT 2 when NAME is unknown.
std::int32_t DSKEYF(std::string_view name, std::int32_t kind, std::span<const std::int32_t> ikey,
                    std::string_view text, std::int32_t& istat);

// ---- debug dump ------------------------------------------------------------------

// Write the library state: section ISECT (1..8), or everything (0 or less).
// A positive unit gets its own dump file unless it is a standard unit.
void DSDUMP(std::int32_t iunit, std::int32_t isect);
// Write section ISECT (1..8) on unit IUNIT, which must be open; sections 2
// to 8 describe the current directory.
void DSIDMP(std::int32_t iunit, std::int32_t isect);

}  // namespace ds
