// VKFILE, the shared data area of the VELKOR data handling system.
//
// Every routine of the data handling system reads and writes this one area:
// the named parameters (got and set through IDHS00), the print switches that
// gate the trace lines, the next-block index of the file control blocks, the
// current-transfer words of the transfer trace, and the control array.
//
// Conventions of the area:
//   * every number is a signed 64-bit word; a logical is -1 (true) or 0
//     (false) and is tested on its lowest bit;
//   * IERR < 0 means an error stands; the routines that are chained by their
//     callers return at once while it does (see Sticky());
//   * the control array is indexed from 1.  Its first part holds the file
//     control blocks of kBlockLen words, the block of file number k at words
//     (k-1)*19+1 ... k*19; the index of a block's first word is its INDU.
//
// Words of a file control block, counted from 0 at INDU:
//    0 physical length in words (-1 unknown; -L: at least L)
//    1 1 after open; the record position of a sequential file
//    2 the caller's unit number
//    3 sector length in words
//    4 organisation: 1 sequential, 2 direct access
//    5 transfer count: -1 none pending, else words moved since last taken
//    6 byte-stream descriptor (direct) or unit number (sequential)
//    8 extension link          9 IPB (save-file kind)
//   10 IPOS (outstanding direct transfer)  11 buffer of the outstanding one
//   12 precision code          13 MD-file sector length (negative: direct)
//   14 file limit in words     15 UNIT (the block's own INDU)
//   16 INDE, 17 IPF (buffer chain)         18 MRC (written length)
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the on-disk words of the data handling system assume a little-endian host");

namespace velkor {

inline constexpr std::int64_t kControlWords = 1'000'000;  // capacity of the control array
inline constexpr std::int64_t kBlockLen = 19;             // words of one file control block
// The byte-order table has one entry per file control block that fits into
// the control array.
inline constexpr std::int64_t kMaxFileNumbers = (kControlWords + kBlockLen - 1) / kBlockLen;
inline constexpr std::int64_t kTrue = -1;
inline constexpr std::int64_t kFalse = 0;

inline constexpr bool IsTrue(std::int64_t v) { return (v & 1) != 0; }

// The extended buffer area continues the control array's index space on the
// heap: its word 1 has the index kExtendedBase.  The area is handed out as
// if it lay at the byte offset NBYIN * kExtendedBase from the control
// array's first word, so that its first usable index (offset / NBYIN + 3)
// and last index ((offset + bytes) / NBYIN - 1) come out as the pool's
// set-up computes them.
inline constexpr std::int64_t kExtendedBase = kControlWords + 1;
// Words of one CD-array control block (unit, two chain links, written length).
inline constexpr std::int64_t kCdPacketLen = 4;
// Rows of the per-file buffer counts of the I/O statistics.
inline constexpr std::size_t kStatRows = 64;
// Slots of the record of blocks that bypassed a full pool, at most (a power
// of 2).
inline constexpr std::size_t kBypassRecord = 512;

// A zeroed block of words of its own, on the system's large pages where it
// grants them (platform/fio/pages.h): the buffer pool's words are read at
// random, and on normal pages nearly every buffer touched costs a
// translation miss.  Empty when no memory could be had.
class WordBlock {
 public:
  WordBlock() = default;
  explicit WordBlock(std::size_t words);
  ~WordBlock() { Release(); }
  WordBlock(const WordBlock&) = delete;
  WordBlock& operator=(const WordBlock&) = delete;
  WordBlock(WordBlock&& o) noexcept : words_(o.words_), size_(o.size_) {
    o.words_ = nullptr;
    o.size_ = 0;
  }
  WordBlock& operator=(WordBlock&& o) noexcept {
    if (this != &o) {
      Release();
      words_ = o.words_;
      size_ = o.size_;
      o.words_ = nullptr;
      o.size_ = 0;
    }
    return *this;
  }

  std::int64_t* get() const { return words_; }
  std::size_t size() const { return size_; }
  explicit operator bool() const { return words_ != nullptr; }
  std::int64_t& operator[](std::size_t i) const { return words_[i]; }

 private:
  void Release();
  std::int64_t* words_ = nullptr;
  std::size_t size_ = 0;
};

// The control array's words, kControlWords + 1 of them (element 0 unused),
// zero at the start.  Taken when the area is made; a run that cannot have
// them cannot start.
class ControlArray {
 public:
  ControlArray();
  std::int64_t* data() const { return block_.get(); }
  std::int64_t* begin() const { return block_.get(); }
  std::int64_t* end() const { return block_.get() + size(); }
  static constexpr std::size_t size() { return static_cast<std::size_t>(kControlWords) + 1; }
  std::int64_t& operator[](std::size_t i) const { return block_[i]; }

 private:
  WordBlock block_;
};

struct VkFile {
  // Named parameters (IDHS00).
  std::int64_t IERR = 0;
  std::int64_t IW = 6;
  std::int64_t MAXSUB = 36;
  std::int64_t NWORK = 1'000'000;
  std::int64_t NIWORK = 1'000'000;
  std::array<std::int64_t, 9> IPSW{};  // IPSW01 ... IPSW09
  std::int64_t IPSWCD = 0;
  std::int64_t IPSWMD = 0;
  std::int64_t IPSWAL = 0;
  std::int64_t IPSWSA = 0;
  std::int64_t LENGT = kControlWords;
  std::int64_t NWR = 1024;
  std::int64_t NMDF = 0;
  std::int64_t NSF = 0;
  std::int64_t NCDF = 0;
  std::int64_t NCDA = 0;
  std::int64_t NWS = 64;
  std::int64_t NIPRL = 1;
  std::int64_t LENEXT = 0;
  std::int64_t NBYIN = 8;
  std::int64_t LMASY = kFalse;
  std::int64_t LASY = kFalse;
  std::int64_t LZERO = kTrue;
  std::int64_t IZERO = 0;
  std::int64_t DIRTRA = 16000;
  std::int64_t FSAVE = 0;
  std::int64_t NSPI = 2;
  std::int64_t MEMA = 0;
  std::int64_t MEMH = 0;
  std::int64_t MEMR = 0;
  std::int64_t MEMP = 0;
  std::int64_t MEMV = 0;

  // Index in the control array where the next opened file's block begins.
  std::int64_t nextBlock = 1;
  // Number of MD-files given to the start-up: files 1 ... this have
  // allocation accounts and start-up control records.
  std::int64_t nmdfStartup = 0;

  // Current-transfer words, filled by the MD-file and buffer routines before
  // they call the transfer trace IOTR00.
  std::int64_t trKind = 0;     // operation kind 1 ... 9
  std::int64_t trBlockEnd = 0; // end index of the current file's block
  std::int64_t trWords = 0;    // number of words
  std::int64_t trPointer = 0;  // file pointer
  std::int64_t trIndex = 0;    // index into the caller's array
  std::int64_t trFurther = 0;  // a further index
  std::int64_t trStatus = 0;   // status
  std::int64_t trLines = 0;    // trace rows printed so far

  std::int64_t splitMode = 0;  // SPLT00 mode code
  std::int64_t direction = 2;  // 1 while a CD-array write is in progress, else 2
  std::int64_t logUnit = 0;    // unit of the message log; 0: no log file

  // The clock of CLOK00: a count and its rate per second set by
  // SetClockForTest, or the steady clock while clockCount is null.
  std::int64_t (*clockCount)() = nullptr;
  std::int64_t clockRate = 0;

  // Byte-order table, one entry per file number: -2 detection pending, 2
  // found swapped, 1 forced swapped, other negative values native.  A 0 is
  // never stored (ISWP00 takes 0 as a get) and stands for the initial -2.
  std::array<std::int64_t, kMaxFileNumbers + 1> byteOrder{};
  // Whether the pool took a write of a file since it was opened, one entry
  // per file number: the pool may then hold words that the file does not
  // yet, and every read of the file goes through it.
  std::array<std::uint8_t, kMaxFileNumbers + 1> poolWritten{};

  // Buffer pool.  NEXT is nextBlock: the next free word of the control
  // array before the pool is set up, the first main buffer after.
  std::int64_t IXHASH = 0;  // pool head, also the hashing table's header
  std::int64_t NBUF = 0;    // buffers of the main and the extended area
  std::int64_t NUSE = 1;    // use stamp of the next buffer access
  // The blocks of each hashing-table entry, so that an entry shared by
  // several blocks is resolved without searching a chain: the first buffer
  // of entry h at hashFirst[h], the next buffer of the same entry after
  // buffer number k (0-based, main area first) at hashNext[k]; 0 ends a
  // list.  Set up by BUOP01 and kept with the table.
  std::vector<std::int64_t> hashFirst;
  std::vector<std::int64_t> hashNext;
  // A copy of the file and block of each buffer that the table holds, by
  // buffer number ({0, 0} for one it does not hold), kept by the routines
  // that enter a buffer into the table and take it out.  A look-up decides
  // a miss from this small array instead of the buffer's head, which lies
  // a block's length away from the next and is seldom in the cache.
  struct PoolKey {
    std::int64_t file = 0;
    std::int64_t block = 0;
  };
  std::vector<PoolKey> hashKeys;
  // A byte per hashing-table entry, so that most misses are settled from
  // this small array, which stays in the cache, without the entry's word:
  // 0 while the entry holds no block, the tag of its one block
  // (pool::KeyTag) while that block entered an empty entry, and 255 for an
  // entry of several blocks or one whose block is not known here.  Kept by
  // the routines that change an entry; set up by BUOP01.
  std::vector<std::uint8_t> hashTags;
  // The reciprocal of the hashing table's size, (2^64 - 1) / hashDivisor,
  // for an entry's slot without a division; 0 while there is none.
  std::uint64_t hashReciprocal = 0;
  std::int64_t hashDivisor = 0;
  std::int64_t poolFirst = 0;  // index of the first main buffer
  std::int64_t poolMain = 0;   // main buffers
  // The file and block of the last buffered read miss, to tell a
  // sequential read.
  std::int64_t aheadFile = 0;
  std::int64_t aheadBlock = -1;
  // Re-use of pooled blocks by reads and writes, for the bypass of a pool
  // that requests find little in (pooltransfer.cpp): whether the block of
  // buffer number k was handed to a request since it came into the pool (a
  // block brought along by a read-ahead was not), the look-ups of requests
  // and those among them that found a block handed out before (both halved
  // as they grow, so that they follow the recent requests), and the record
  // of the blocks that bypassed the pool lately: its first bypassSlots
  // slots (set up by BUOP01 from the pool's size) hold, in pairs, the tags
  // of the last two blocks whose file and address hash to the pair, the
  // later one first (0: none), so that a block asked for again is noticed
  // without a buffer of its own.
  std::vector<std::uint8_t> poolSeen;
  std::int64_t poolLooks = 0;
  std::int64_t poolReuses = 0;
  std::array<std::uint32_t, kBypassRecord> bypassed{};
  std::size_t bypassSlots = 2;
  // The block (file's control index, block address) of the last read of
  // part of a block that bypassed the pool; file 0 none.
  struct PartBypassed {
    std::int64_t file = 0, block = -1;
  } partBypassed;
  // Per-file counts of buffers holding unchanged [0] and modified [1] blocks.
  std::array<std::array<std::int64_t, 2>, kStatRows> bufferStats{};

  // Extended buffer area: set up on the first pool set-up of the run only.
  std::int64_t extPending = kTrue;  // not yet set up
  std::int64_t extFirst = 0;        // first usable index; 0: no area
  std::int64_t extLast = 0;         // last usable index
  std::int64_t extBytes = 0;        // byte size
  std::int64_t extRequested = 0;    // requested bytes
  std::int64_t extOffset = 0;       // byte offset from the control array's first word
  WordBlock extWords;  // index kExtendedBase + i at [i]
  std::int64_t extWordCount = 0;

  // CD storage: end indexes of the master file's and of the CD-file's
  // control blocks (0 while there are none).  CD-array IA's control block
  // ends at cdFile + kCdPacketLen * IA.
  std::int64_t cdMaster = 0;
  std::int64_t cdFile = 0;
  // Records of the master file and blocks of the CD-file in use; new index
  // records and CD blocks are appended at NWR times these counts plus 1.
  std::int64_t cdRecords = 0;
  std::int64_t cdBlocks = 0;
  // Fill words of CDAC01.
  std::array<std::int64_t, 300> cdFill{};

  // Allocation: the last result of IACD03, and whether IAMS03, IAMD03 and
  // IAMI03 have printed their warning about the remaining space this run.
  std::int64_t iacdLast = 0;
  std::array<bool, 3> spaceWarned{};
  // The errno of the last direct-access open that failed, 0 none since
  // the results library's open cleared it.
  std::int64_t openErrno = 0;

  // The memory area of the MD-files held in memory, element e at memory[e-1].
  std::vector<std::int64_t> memory;
  // Whole file words of a single-precision read, before they are split.
  std::vector<std::int64_t> halfWords;

  // The control array, word j at control[j] (element 0 is unused).
  ControlArray control;
};

inline VkFile vk;

// Word j of the control array (1-based); indexes from kExtendedBase on lie
// in the extended buffer area.
inline std::int64_t& C(std::int64_t j) {
  if (j <= kControlWords) {
    assert(j >= 1);
    return vk.control[static_cast<std::size_t>(j)];
  }
  assert(j - kExtendedBase < vk.extWordCount);
  return vk.extWords[static_cast<std::size_t>(j - kExtendedBase)];
}

// n consecutive words from index j; they lie wholly in one of the two parts.
inline std::span<std::int64_t> Words(std::int64_t j, std::int64_t n) {
  const auto len = static_cast<std::size_t>(n);
  if (j <= kControlWords) {
    assert(j >= 1 && j + n - 1 <= kControlWords);
    return {vk.control.data() + j, len};
  }
  assert(j - kExtendedBase + n <= vk.extWordCount);
  return {vk.extWords.get() + (j - kExtendedBase), len};
}

// x mod d for d > 0, without a division when d is a power of 2 and x is
// not negative (block and sector lengths mostly are powers of 2).
inline std::int64_t Remainder(std::int64_t x, std::int64_t d) {
  if (x >= 0 && (d & (d - 1)) == 0) return x & (d - 1);
  return x % d;
}

// Does INDU name a control block that lies wholly inside the control array?
inline bool BlockInArray(std::int64_t indu) {
  return indu >= 1 && indu <= kControlWords - (kBlockLen - 1);
}

// True while an error stands: the chained routines then do nothing.
inline bool Sticky() { return vk.IERR < 0; }

// Restore every initial value of the area (tests).
void VkResetForTest();

}  // namespace velkor
