// The shared area of the model database library: the common block of words
// with its control table, page table and directory slots.
//
// The common block is one array of SIZIA 32-bit words, addressed by 1-based
// word indexes as every structure of the library keeps them (a page start is
// 4096*p + 1 for common page p from 0).  Its first pages are reserved for the
// control table and owned by -(MCDIR+1); the values of the control table are
// held in the fields below.
//
// Page table invariants:
//   * ALPAG 0 free; +s data of the directory in slot s; -s administration of
//     slot s; -(MCDIR+1) the control table; any other value scratch.
//   * TMPAG > 0 on the first page of an area, < 0 on its continuation pages,
//     0 on a free page; the continuation pages directly follow their first.
//   * A page with FXPAG > 0, a negative owner or a scratch owner is never
//     replaced.
//   * NOPAG is the number of pages whose owner is not 0.
//   * FREEPAGES holds exactly the pages whose owner is 0; AGED holds
//     (t, p) for each data page p that starts an area, t TMPAG or an older
//     stamp that a touch left (dspage.cpp), and AGEDAT[p] the stamp t it
//     is held under (0 when none).  Stamps are set only through
//     DsStampPage and the touch, so the two follow the table.
//
// The library is single-threaded by contract; nothing here is locked.  The
// one exception is the fill ahead (dspage.cpp): a thread that asks the
// system to back the common block's pages never used, and touches no word
// of the block and no field of this area but its own.
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ds/src/dsjjjj.h"
#include "startup/text/ftext.h"

namespace ds {

// Entries of the dynamic-kind table: a directory with more fields than this
// cannot hold dynamic-array fields.
inline constexpr std::int32_t kDynKindSize = 576;
// The probe keys of the searches and the leaves they keep as prints
// (DsState::keyProbes) hold at most this share of the words of the common
// block: two thirds of the memory that the block and they use together.
// A leaf kept so finds any of its records with the record's own read, in
// half the words the leaf takes in a page of the block, so that for
// look-ups by key this memory is worth more than pages.
inline constexpr double kProbeShare = 2.0;
// The most entries of the page table's age index kept for reuse.
inline constexpr std::size_t kSpareAged = 64;
// Tables whose first dictionary record is cached.
inline constexpr std::int32_t kFirstFieldTables = 256;

// One directory slot.  UNDIR 0 is a directory held only in memory; IDDIR 0
// a free slot.
struct DsSlot {
  std::int32_t undir = 0;
  std::int32_t iddir = 0;
  std::int32_t dosta = 0;
  std::int32_t xxuni = 0;
  std::int32_t pmdir = 0;
  std::int32_t nedir = 0;
  strlib::FText<MTDIR> txdir;
  std::int32_t cmdir = 0;
  std::int32_t dbdir = 0;
  std::int32_t szddt = 0;
  std::int32_t msdir = 0;   // data space in address units
  std::int32_t lstrc = 0;
  std::int32_t gran = 1;    // words of an address unit: 1, or JNGRAN on a file of the granule layout
  std::int32_t nmap = 0;    // data pages that the maps in memory cover (DsHeldMapLength)
  std::int32_t fapag = 0;   // file pages that the administration area has at DBDIR
  std::int32_t wpre = 0;    // words at the start of the data space that count one unit a word
};

// The rollback file of one open database file (dsroll.cpp): pages 1..SAVED
// are the file as it stood at the last save; the images of those already
// overwritten since are in the file at PATH.
struct DsRollback {
  std::int32_t unit = 0;
  std::string path;
  std::int32_t saved = 0;       // the file's page count at its open or last save
  std::int32_t opened = 0;      // the file's page count at its open
  // The file's page count at the last save of each directory saved since
  // the open: its saved state lies within those pages (dsroll.cpp).
  std::unordered_map<std::int32_t, std::int32_t> savedOf;
  std::int32_t hpages = 1;      // header pages
  int fd = -1;                  // -1 until the first image is kept
  std::int64_t size = 0;        // bytes of images written
  bool unsynced = false;        // images written and not yet synced
  bool failureTold = false;     // a failed write of it has been told the user
  // While the drops are held: the directories saved since, whose images
  // go once the last save of the row is on the file.
  bool holdDrops = false;
  std::vector<std::int32_t> saves;
  struct Image {
    std::int32_t page = 0;
    std::int32_t owner = 0;     // directory number
    bool header = false;        // a header page: only the owner's entry goes back
    std::int64_t at = 0;        // byte offset of its record
  };
  std::vector<Image> images;
  std::unordered_set<std::int64_t> kept;   // page and owner of each image
};

// The spill file of a database file (dsspill.cpp): the copies of changed
// data pages of the saved state put out between saves while syncing.
struct DsSpill {
  std::int32_t unit = 0;
  int fd = -1;                  // -1 until the first page goes there
  struct Copy {
    std::int64_t at = 0;        // byte offset of the page's copy
    std::int32_t owner = 0;     // directory number
  };
  std::unordered_map<std::int32_t, Copy> pages;   // by file page
  std::vector<std::int64_t> free;                 // offsets let go
  std::int64_t end = 0;                           // bytes the copies took
  // A map of the file for the reads of the copies (dsspill.cpp): MAPPED
  // bytes from its start, none while MAP is null.
  const char* map = nullptr;
  std::int64_t mapped = 0;
  bool mapRefused = false;                        // the system gave none
};

// Storage of the common block: zeroed memory straight from the system,
// whose words are not written again when the block is made, so that a large
// block costs only the pages the library comes to use, taken in large pages
// where the system offers them.
void* DsBlockAllocate(std::size_t bytes);
void DsBlockFree(void* p, std::size_t bytes);

// The common block's words.  Made, it leaves the zeroed memory unwritten,
// and freed, it gives it back whole: no pass over its words either way,
// which a debug build of a word-by-word container would make.
class DsBlock {
 public:
  DsBlock() = default;
  explicit DsBlock(std::size_t n)
      : words_(static_cast<std::int32_t*>(DsBlockAllocate(n * sizeof(std::int32_t)))), n_(n) {}
  DsBlock(DsBlock&& o) noexcept : words_(std::exchange(o.words_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  DsBlock& operator=(DsBlock&& o) noexcept {
    if (this != &o) {
      DsBlockFree(words_, n_ * sizeof(std::int32_t));
      words_ = std::exchange(o.words_, nullptr);
      n_ = std::exchange(o.n_, 0);
    }
    return *this;
  }
  DsBlock(const DsBlock&) = delete;
  DsBlock& operator=(const DsBlock&) = delete;
  ~DsBlock() { DsBlockFree(words_, n_ * sizeof(std::int32_t)); }

  std::size_t size() const { return n_; }
  std::int32_t* data() { return words_; }
  const std::int32_t* data() const { return words_; }
  std::int32_t& operator[](std::size_t i) { return words_[i]; }
  const std::int32_t& operator[](std::size_t i) const { return words_[i]; }
  std::int32_t* begin() { return words_; }
  std::int32_t* end() { return words_ + n_; }
  const std::int32_t* begin() const { return words_; }
  const std::int32_t* end() const { return words_ + n_; }

 private:
  std::int32_t* words_ = nullptr;
  std::size_t n_ = 0;
};

// Rooms of memory that the fill ahead has the system back beforehand, for
// the words of a DsGrownWords past the heap: a run's process that stores
// rows for its workers keeps the key of each (14 MB for the joint check's
// rows at 2,000 members), and on a virtual machine clearing each fresh
// large page as it first wrote the keys took a quarter of its time.  A
// room not taken is unmapped with it; a taken one is its holder's to give
// back (DsRoomGive) or to unmap.
struct DsRoom {
  char* p = nullptr;
  std::size_t bytes = 0;
  bool taken = false;
  bool keptOut = false;  // out of the processes forked meanwhile
  DsRoom() = default;
  DsRoom(DsRoom&& o) noexcept { *this = std::move(o); }
  DsRoom& operator=(DsRoom&& o) noexcept;
  DsRoom(const DsRoom&) = delete;
  DsRoom& operator=(const DsRoom&) = delete;
  ~DsRoom() { Release(); }
  // Unmapped where not taken, then forgotten.
  void Release() noexcept;
  // Forgotten, its memory left as it is.
  void Forget() noexcept {
    p = nullptr;
    bytes = 0;
    taken = keptOut = false;
  }
};
// A room of at least BYTES, backed or being backed, and its length in
// GRANTED; null when none is free.
void* DsRoomTake(std::size_t bytes, std::size_t& granted);
// Whether P is a taken room: given back, to be taken again, its pages kept.
bool DsRoomGive(const void* p);
// Room P (if it is one) is its holder's block from now on, to be moved or
// unmapped as one.
void DsRoomLeave(const void* p);

// Words appended one run after another, without limit known beforehand:
// the keys known of a table's new records, which grow with every record a
// run stores.  Up to a MiB they lie on the heap; past it, in memory
// straight from the system that grows where it lies, the system moving its
// pages to a larger range when there is no room after them, so that no
// word is copied again as it grows and the new memory is taken in large
// pages where the system offers them; in a room backed beforehand
// (DsRoomTake) where there is one.  A growth that finds no memory
// throws std::bad_alloc, as a vector's would.
class DsGrownWords {
 public:
  DsGrownWords() = default;
  DsGrownWords(DsGrownWords&& o) noexcept
      : words_(std::exchange(o.words_, nullptr)), n_(std::exchange(o.n_, 0)), cap_(std::exchange(o.cap_, 0)) {}
  DsGrownWords& operator=(DsGrownWords&& o) noexcept {
    if (this != &o) {
      Free();
      words_ = std::exchange(o.words_, nullptr);
      n_ = std::exchange(o.n_, 0);
      cap_ = std::exchange(o.cap_, 0);
    }
    return *this;
  }
  DsGrownWords(const DsGrownWords&) = delete;
  DsGrownWords& operator=(const DsGrownWords&) = delete;
  ~DsGrownWords() { Free(); }

  void push_back(std::int32_t w) {
    if (n_ == cap_) [[unlikely]]
      Grow(1);
    words_[n_++] = w;
  }
  void append(std::span<const std::int32_t> w) {
    if (cap_ - n_ < w.size()) [[unlikely]]
      Grow(w.size());
    if (!w.empty()) std::memcpy(words_ + n_, w.data(), w.size() * sizeof(std::int32_t));
    n_ += w.size();
  }
  void clear() { n_ = 0; }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  const std::int32_t* data() const { return words_; }
  const std::int32_t* begin() const { return words_; }
  const std::int32_t* end() const { return words_ + n_; }
  std::int32_t operator[](std::size_t i) const { return words_[i]; }

 private:
  static constexpr std::size_t kHeapMost = std::size_t{1} << 18;  // words
  // Room for at least N more words.
  void Grow(std::size_t n);
  void Free();

  std::int32_t* words_ = nullptr;
  std::size_t n_ = 0, cap_ = 0;
};

// A set of common pages 0..N-1: a bit a page, and a bit over every word of
// them that holds one, so that taking and giving a page allocates nothing
// and the first page at or after a place is found in a few words however
// large the pool.
class DsPageSet {
 public:
  // Holds every page 0..N-1.
  void Fill(std::int32_t n);
  void insert(std::int32_t p);
  void erase(std::int32_t p);
  bool empty() const { return count_ == 0; }
  bool contains(std::int32_t p) const;
  // The first page at or after START, else the first; -1 when empty.
  std::int32_t FirstFrom(std::int32_t start) const;

 private:
  std::int32_t Next(std::int64_t p) const;
  std::vector<std::uint64_t> bits_, words_;
  std::int64_t count_ = 0;
};

struct DsState {
  bool started = false;            // DSINIT has run
  DsBlock cb;                      // the common block, word i at cb[i-1]

  // Control table.
  std::int32_t sizia = 0;
  std::int32_t mxpag = 0;
  std::int32_t nopag = 0;
  std::int32_t rbpag = 0;
  std::int32_t acpag = 0;
  std::int32_t flpag = 0;
  std::int32_t timec = 1;
  std::int32_t ichck = 1;
  std::int32_t ieuni = 6;
  std::int32_t iduni = 6;
  std::int32_t mcdir = 0;
  std::int32_t nodir = 0;
  std::int32_t ccdir = 0;
  std::int32_t ofdct = JUNSET;
  std::int32_t oftab = JUNSET;
  std::int32_t offld = JUNSET;
  std::int32_t ofrca = JUNSET;
  std::int32_t ofdba = JUNSET;
  std::int32_t ofcma = JUNSET;

  // Page table, one entry per common page 0 .. MXPAG-1.
  std::vector<std::int32_t> alpag;
  std::vector<std::int32_t> fxpag;
  std::vector<std::int32_t> cdpag;
  std::vector<std::int32_t> tmpag;
  // The file page that common page p was last written to with the words it
  // holds now, 0 when none: a dirty area whose pages all still hold what
  // was written to its file pages needs no second write (dspage.cpp).
  std::vector<std::int32_t> wrpag;
  // Indexes of the page table (dspage.cpp), so that taking one page costs
  // no walk of the table: the free pages, and the first pages of the data
  // areas by time stamp and page.
  DsPageSet freePages;
  std::set<std::pair<std::int32_t, std::int32_t>> aged;
  // Entries of AGED taken out, kept for the next ones put in.
  std::vector<std::set<std::pair<std::int32_t, std::int32_t>>::node_type> spareAged;
  std::vector<std::int32_t> agedAt;
  // Data pages read in part (dspage.cpp): a look-up at random that needs
  // one area of a page reads that area alone, and common page p then holds
  // words LO .. HI-1 (from 0) of file page FP, data page K of its
  // directory; its other words mean nothing.  FP 0: the page is whole.
  // Words are read in, never again over words already held, so a change
  // stays.  A page is read whole before it is marked dirty, except for a
  // change within the words it holds (the fields of a record read in
  // part): such a page stays in part, and its write puts the words it holds
  // over the file page, whose other words are as it holds them.
  struct PagePart {
    std::int32_t fp = 0;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    std::int64_t k = 0;
  };
  std::vector<PagePart> part;
  // A whole page of one page's area read from file page FP, with the words
  // LO .. HI-1 (from 0) the only ones changed since it was read or last
  // written: its write puts those words over the file page, whose other
  // words are as it holds them.  SPILLED: last written to the spill file
  // whole, whose copy then stands so instead (the file page need not).
  // FP 0: not known, the whole page is written.
  struct PageDirty {
    std::int32_t fp = 0;
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    bool spilled = false;
  };
  std::vector<PageDirty> dirty;
  // The data page last read from a file and the slot of its directory: the
  // page after it is read whole, as a read in order goes on to it.
  std::int32_t lastSlot = 0;
  std::int64_t lastPage = -1;
  // The common pages read in part for a record's area by the last two reads
  // in part (-1: none), with the data pages they hold (their keys): the
  // second next such read takes the older one unless it was mapped again
  // (dspage.cpp).  The pages so given back, and those read past the pool,
  // are counted: GIVENAT[s][k] holds the count (from 1) at which data page
  // k of the directory in slot s was last given back, 0 when never, so that
  // the pages given back lately, as many as the pool has pages, are those
  // whose count lies that close to GIVENCOUNT; below the count, a bit for
  // each sixteenth of the page where a record read past the pool starts,
  // kept while the page stays among them (all bits for a page the pool
  // gave back).  An entry beside the page's map entries costs a look-up no
  // more time than those; a set of keys costs the walk of its buckets and
  // nodes, far from the last.
  struct RecentPart {
    std::int32_t p = -1;
    std::int64_t key = 0;
  };
  RecentPart recentPart, olderPart;
  std::vector<std::vector<std::uint64_t>> givenAt;
  std::uint64_t givenCount = 0;
  // The length last found of an area read in part, by the length its
  // caller expected of it (areas are longer by their rounding, index blocks
  // may fill their pages): the next such read takes that much at once.
  std::unordered_map<std::int32_t, std::int32_t> partLengths;
  // The entry of it last asked for or set, size 0 (never an entry) none.
  std::pair<std::int32_t, std::int32_t> lastPartLength{0, 0};

  // Directory slots 1 .. MCDIR (element 0 unused).
  std::vector<DsSlot> slot;
  // The administration area of each slot's directory as the file holds it
  // since its last save or its open, and the file's page count then (-1:
  // not known), so that a save writes only what changed (dsdir.cpp).
  struct SavedArea {
    std::vector<std::int32_t> words;
    std::int32_t lstrc = -1;
  };
  std::vector<SavedArea> savedAreas;

  // Database files opened by DSDBFO and not yet closed, so that the final
  // close reaches every file once even when no directory of it is open.
  std::vector<std::int32_t> openFiles;
  // The pages an open file holds past those handed out (dsfile.cpp): pages
  // FROM .. TO, zeros, the file's last pages; none when TO < FROM.
  struct FileRoom {
    std::int32_t unit = 0;
    std::int32_t from = 1;
    std::int32_t to = 0;
    // Header words 5 and 6 as the open found them on a file that was closed
    // properly (-1 for a file made here or one the open repaired), so that
    // DsCloseAsFound can leave the file as it was.
    std::int32_t foundOpened = -1;
    std::int32_t foundClosed = -1;
  };
  std::vector<FileRoom> rooms;
  // The version of the files DSDBFO makes: JDSVNO, or a version of the word
  // layout for a file that older programs are to read.
  std::int32_t makeVersion = JDSVNO;

  // Rollback files of the open database files, and whether images are
  // synced before their pages are overwritten and the file at each save.
  std::vector<DsRollback> rollbacks;
  bool syncWrites = true;
  // The data pages that the fresh space of a directory leaves behind go to
  // the file as it moves on (DsWriteBehind), not at their replacement or
  // the save.
  bool writeBehind = false;
  // Spill files of the open database files, and the pages in all of them.
  std::vector<DsSpill> spills;
  std::size_t spilled = 0;
  // Syncs asked of the system by the rollback and save path (files and
  // folders), so that what a save costs can be told without tracing it.
  std::int64_t syncs = 0;
  // Bytes of pages and parts of pages read from the database files and
  // their spill files, so that what a read costs can be told without the
  // system's counters (a read out of a map of the file is no call of it).
  std::int64_t bytesRead = 0;

  // The lock each open database file holds (dsfile.cpp): a descriptor of
  // its own, so that the lock lasts exactly as long as the entry and ends
  // with the program however it stops.
  struct FileLock {
    std::int32_t unit = 0;
    int fd = -1;
    FileLock() = default;
    FileLock(std::int32_t u, int f) : unit(u), fd(f) {}
    FileLock(FileLock&& o) noexcept : unit(o.unit), fd(std::exchange(o.fd, -1)) {}
    FileLock& operator=(FileLock&& o) noexcept {
      std::swap(unit, o.unit);
      std::swap(fd, o.fd);
      return *this;
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() {
      if (fd >= 0) ::close(fd);
    }
  };
  std::vector<FileLock> locks;

  // Set when a fatal message starts the way out; never reset.
  bool inFatal = false;

  // Text-key indexes whose new records' entries still stand at the end
  // (dskeyup.cpp): in the index of field IDFLD of the directory in SLOT,
  // positions 1..SORTED are in key order and the entries after them are of
  // records added since, in the order they were added, put in their places
  // all at once before anything else reads the index.  DEFERKEYS off moves
  // every entry at once (tests compare the two).
  struct KeyTail {
    std::int32_t slot = 0;
    std::int32_t idfld = 0;
    std::int32_t sorted = 0;
  };
  std::vector<KeyTail> keyTails;
  // Indexes whose keys were looked at for deferring: ABOVE when one of them
  // sorts above the starting value of a new record's text key.
  struct KeyCheck {
    std::int32_t slot = 0;
    std::int32_t idfld = 0;
    bool above = false;
  };
  std::vector<KeyCheck> keyChecks;
  bool deferKeys = true;

  // Entries of new records not yet written into the last leaf of an index
  // kept unsorted (dskeyup.cpp): positions FIRST on of the index of field
  // IDFLD of the directory in SLOT hold the records RECS, all in the leaf
  // of FIRST, and are written there, with their starting key copies, before
  // anything reads or changes that index, before the next leaf is begun and
  // before the directory's pages are saved or it is closed.  DEFERKEYS off
  // writes each entry at once (tests compare the two).
  struct KeyAppends {
    std::int32_t slot = 0;
    std::int32_t idfld = 0;
    std::int32_t first = 0;
    std::vector<std::int32_t> recs;
  };
  KeyAppends keyAppends;

  // Keys of the upper levels of the halving search of a sorted index
  // (dskey.cpp), held in memory so that a look-up reads the records of the
  // lower levels only.  Every search of an index of N positions probes the
  // same positions at the same levels: node 1 is the first probe, nodes 2j
  // and 2j+1 the probes below a key above and below the value.  Slot 0
  // holds position 1 and slot 2**LEVELS position N, which a search may
  // compare first.  Derived from the file and never stored: dropped on
  // every change of an index's entries or keys and at every directory open
  // and close (GEN), laid out again when N changes.  All of them together
  // hold at most PROBEBUDGET words, taken from the least recently used.
  struct KeyProbes {
    std::int32_t slot = 0;
    std::int32_t idfld = 0;
    bool rev = false;
    std::uint32_t gen = 0;
    std::int32_t n = 0;
    std::int32_t nw = 0;
    std::int32_t levels = 0;
    std::vector<std::int32_t> keys;    // NW words per slot
    std::vector<std::uint64_t> held;   // one bit per slot
    std::uint64_t used = 0;
    // A leaf of the index as a search read it: a 16-bit print of each
    // entry's key and the entry itself, position by position (the prints
    // padded to a multiple of 64).  Empty where none was taken.
    struct Leaf {
      std::vector<std::uint16_t> print;
      std::vector<std::int32_t> entry;
    };
    std::vector<Leaf> leaves;          // by leaf number, from 0
    std::vector<std::uint64_t> sought; // a bit per leaf: searched once
    bool leavesFull = false;           // a leaf found no room in the budget
    std::int64_t leafWords = 0;        // what the leaves take, in words
  };
  std::vector<KeyProbes> keyProbes;
  std::int64_t probeBudget = 0;       // kProbeShare of SIZIA
  std::uint64_t probeClock = 0;

  // The rooms for grown words (DsRoom), made with the fill ahead.  Before
  // the known keys that may hold them and the fill ahead, so that at the
  // end of the program they go after both.
  std::array<DsRoom, 2> wordRooms;
  // The keys put with the new records of the index of a key field that is
  // not kept sorted, entry by entry from position FIRST on: what its sort
  // takes instead of reading each record back.  Derived and never stored,
  // like the probe keys: dropped with them on every change of the index's
  // entries or keys, but for the entry a new record appends and the key put
  // with it, and at every close of the directory.  All of them together
  // hold at most PROBEBUDGET words.
  struct KnownKeys {
    std::int32_t slot = 0;
    std::int32_t idfld = 0;
    std::uint32_t gen = 0;   // SCHEMAGEN when they were begun
    std::int32_t first = 0;
    std::int32_t nw = 0;
    DsGrownWords addr;   // the record at each position
    DsGrownWords words;  // its key, NW words a position
  };
  std::vector<KnownKeys> knownKeys;
  std::int64_t knownWords = 0;

  // Advanced at every directory open and close and whenever the dictionary
  // gains records, so that a cache of numbers resolved by name that carries
  // the generation it was built in is never used after its schema changed.
  std::uint32_t schemaGen = 1;

  // Dictionary: the numbers of the table "ID", of the index table of
  // "ID.KEY" and of the fields "ID.KEY" and "ID.TBL" as first declared (0
  // until then); they are passed again to every later declaration.
  std::int32_t dictTab = 0;
  std::int32_t dictIndex = 0;
  std::int32_t dictKey = 0;
  std::int32_t dictTbl = 0;

  // Dynamic-kind table: the dynamic-array kind of each field number from 1,
  // -1 for a field that is not a dynamic array (element 0 unused).
  std::vector<std::int32_t> dynKind = std::vector<std::int32_t>(kDynKindSize + 1, -1);

  // Numbers the dynamic-array layer resolves by name, and the first
  // dictionary record of each table's fields, with the generation and
  // directory slot they were resolved in (generation 0: not resolved).
  struct DynIds {
    std::uint32_t gen = 0;
    std::int32_t slot = 0;
    std::int32_t idTab = -1, idTbl = -1, varTab = -1, varPoint = -1, varInt = -1, varRea = -1,
                 varDbl = -1, varChr = -1;
  } dynIds;
  struct FirstFields {
    std::uint32_t gen = 0;
    std::int32_t slot = 0;
    std::int32_t highest = 0;
    std::vector<std::int32_t> first;   // by table number 1..256, -1 none
  } firstFields;

  // The shapes of the records DsRecordStored made last (dsrecord.cpp): for
  // a table of initialised records without keys, what the record's data
  // words hold once made and stored, and where its values went, under the
  // directory slot, generation, table, counts and fields they were made
  // with; a record of the same shape is its copy with the new values in
  // their places.
  struct RecordShape {
    std::vector<std::int32_t> key;
    std::int32_t l = 0;                 // the record's words
    std::vector<std::int32_t> body;     // its words 6 .. L-1
    std::vector<std::pair<std::int32_t, std::int32_t>> places;  // each value's word from the record's first, and its words
    // The runs of BODY that no value covers, as (first word of BODY, words):
    // the words a record of the shape takes from it.
    std::vector<std::pair<std::int32_t, std::int32_t>> gaps;
    std::uint64_t serial = 0;           // its number among the process's shapes, from 1
  };
  std::vector<RecordShape> recordShapes;   // the most recent first
  // Whether a record of a shape that goes on the page of its table's last
  // record is made there without the calls a record made anywhere takes
  // (dsrecord.cpp); off only where a test compares the two.
  bool storeOnSeenPage = true;
  std::int64_t storedOnSeenPage = 0;   // records made so
  std::vector<std::int32_t> shapeKey;      // the key of the record being stored

  // The leaf of an index of each direction that EntryOf (dskeyup.cpp) came
  // to last, and the word index of its first entry less that entry's
  // position: found again without the blocks above it while the page store,
  // the blocks of the indexes and the directory's schema are as they were.
  struct LeafSeen {
    std::int32_t slot = 0, idfld = 0, root = 0, nlevl = 0, lblck = 0, nw = 0, first = 0;
    std::int64_t base = 0;
    std::uint64_t moves = 0, blocks = 0;
    std::uint32_t gen = 0;
  };
  std::array<LeafSeen, 2> leafSeen{};
  // The common page at E that DSIADR (dspage.cpp) last found data page K of
  // the directory in SLOT loaded whole in: found again without the load map
  // while no common page has been taken or freed and the directory's schema
  // stands.
  struct PageSeen {
    std::int32_t slot = 0;
    std::int32_t e = 0;
    std::int64_t k = -1;
    std::uint64_t moves = 0;
    std::uint32_t gen = 0;
  };
  PageSeen pageSeen{};
  // The key field that the index upkeep (dskeyup.cpp) described last, as
  // its dictionary entry read then.
  struct KeyDescribed {
    std::int32_t slot = 0, f = 0, keycp = 0, kind = 0, iktab = 0, lblck = 0, iofld = 0, nw = 0;
    bool two = false;
    std::uint32_t gen = 0;
  };
  KeyDescribed keyDescribed{};
  // Counts every block of an index made or freed, and every directory
  // closed (DsKeyForget): a leaf seen before it changed must be found again.
  std::uint64_t indexBlocks = 0;

  // Counts every taking and freeing of common pages (DSIPAL, ClearPage):
  // a word index into a page found while it is unchanged still names the
  // same word of the same page, and one found before it changed must be
  // found again.
  std::uint64_t pageMoves = 0;
  // Common pages 0..PAGESTAKEN-1 may have been given out since the block was
  // made; the pages from PAGESTAKEN on were never written.
  std::int32_t pagesTaken = 0;
  // Bytes of the block kept out of a fork (DsForkPrepare) until its end.
  struct ForkKept {
    std::size_t first = 0, bytes = 0;
  } forkKept;
  // The fill ahead while it runs (DsFillAheadStart).  Last, so that it
  // stops before the block goes at the end of the program.
  struct Ahead;
  struct AheadStop {
    void operator()(Ahead* a) const;
  };
  std::unique_ptr<Ahead, AheadStop> ahead;
  // The copies of the pages taken before a fork, made in the parent after
  // it (DsForkParent), while they are made.
  std::unique_ptr<Ahead, AheadStop> unshare;
};

inline DsState dsstate;

// Unit offset U of the data space of directory SL in words, and word
// offset W in units: the first WPRE words (the data of a directory copied
// from a file of the word layout) count a unit a word, the rest GRAN words
// a unit.
inline std::int64_t DsUnitWords(const DsSlot& sl, std::int64_t u) {
  return u < sl.wpre ? u : sl.wpre + (u - sl.wpre) * sl.gran;
}
inline std::int64_t DsWordUnits(const DsSlot& sl, std::int64_t w) {
  return w < sl.wpre ? w : sl.wpre + (w - sl.wpre) / sl.gran;
}
// Words of the data space of directory SL.
inline std::int64_t DsDataWords(const DsSlot& sl) { return DsUnitWords(sl, sl.msdir); }

// Record addresses of the current directory: 8*u + g, u the offset of the
// area from the data-space start in address units, g the reuse counter.
// DsAddrWord gives the offset in words, DsAddrOf the address of the area
// at word offset W (a whole number of units) with counter G.
inline const DsSlot& DsCurrentSlot() { return dsstate.slot[static_cast<std::size_t>(dsstate.ccdir)]; }
inline std::int64_t DsGran() { return DsCurrentSlot().gran; }
inline std::int64_t DsAddrWord(std::int64_t iarec) {
  return DsUnitWords(DsCurrentSlot(), (iarec < 0 ? -iarec : iarec) / 8);
}
inline std::int32_t DsAddrOf(std::int64_t w, std::int64_t g) {
  return static_cast<std::int32_t>(8 * DsWordUnits(DsCurrentSlot(), w) + g);
}
// Units of the current directory's data space in LEN words from word W.
inline std::int64_t DsUnitsIn(std::int64_t w, std::int64_t len) {
  return DsWordUnits(DsCurrentSlot(), w + len) - DsWordUnits(DsCurrentSlot(), w);
}
// Words of the used space of the current directory (control word SZDIR).
inline std::int64_t DsUsedWords(std::int32_t szdir) { return DsUnitWords(DsCurrentSlot(), szdir); }

// Forget everything (tests only): the common block, slots and open-file
// list.  Units are not closed.
void DsResetForTest();

// Word i (1-based) of the common block.  An index outside the block is an
// internal addressing error and ends the program (DsWordOutside).
[[noreturn]] void DsWordOutside(std::int64_t i);
inline std::int32_t& DsWord(std::int64_t i) {
  if (i < 1 || i > static_cast<std::int64_t>(dsstate.cb.size())) DsWordOutside(i);
  return dsstate.cb[static_cast<std::size_t>(i - 1)];
}

}  // namespace ds
