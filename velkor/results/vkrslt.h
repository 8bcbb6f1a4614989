// VKRSLT, the shared area of the record-level interface to results files.
//
// Ten file slots (1 ... 10; slot 0 means none), each naming a results file
// by its kind and number: "VELKOR" an MD-file of the data handling system,
// "FORMATTED" or "UNFORMATTED" a sequential file on a unit.  The same
// number may stand in two slots of different kinds.  A slot is free while
// its number is 0 and its kind blank.  curIn and curOut are the slots of the
// current input and output file (one slot may be both); every reader works
// on curIn, every writer on curOut.
//
// The data-group headers of the VELKOR files in memory form one table of
// 200 headers of 18 words; word j of header n is header[18 (n - 1) + j - 1]
// and the index IND = 18 (n - 1) + 1 is what the trace lines show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace velkor {

inline constexpr int kFileSlots = 10;
inline constexpr int kMaxGroups = 200;
inline constexpr int kHeaderWords = 18;
inline constexpr int kWorkWords = 300;
inline constexpr int kMaxScratch = 5;
inline constexpr int kExtensionKinds = 4;
inline constexpr int kChunkSlots = 50;

// The words of a data-group header.
enum class Hw : int {
  IATAB = 1, IPTAB, NWTAB, NWALL, IDSEQ, IFTAB, NRTAB, IPSEQ, ISCAN,
  IPHEAD, IPKEY, ISUPEL, NWTAB2, NWTAB3, NWALL2, NWALL3, IDSEQ2, IDSEQ3,
};

struct ResultSlot {
  std::int64_t fileNo = 0;          // MD-file or unit number; 0 free
  strlib::FText<11> fileKind;       // "VELKOR", "FORMATTED", "UNFORMATTED"; blank free
  strlib::FText<8> slotName;        // first-line name held by the sequential reader or writer
  std::int64_t chunkLen = 0;        // words per physical record of an UNFORMATTED file
  std::int64_t fmtWidth = 0;        // sequential number format (<= 16 or 24)
  std::array<float, 4> lineBuf{};   // look-ahead of the sequential readers
  std::array<double, 4> lineBufD{};
  std::int64_t selSup = 0;          // superelement whose headers are in memory; -1 none
  std::int64_t selSupAddr = 0;      // its header list in the file
};

struct Vkrslt {
  std::array<ResultSlot, kFileSlots + 1> slot{};  // slot s at [s]
  std::int64_t curIn = 0;
  std::int64_t curOut = 0;
  std::int64_t traceLevel = 0;  // print switch of the last declaration
  std::int64_t openings = 0;    // calls of OPEN73 and CLOS73
  bool slotsReady = false;      // the first declaration has freed the slots

  std::int64_t nGroups = 0;
  std::array<strlib::FText<8>, kMaxGroups + 1> groupName{};  // header n at [n]
  std::array<std::int64_t, kMaxGroups * kHeaderWords> header{};
  // Links of a kind-5 chain followed by the walk of header n so far (a
  // damaged file whose links run in a circle must not feed a caller's
  // walk for ever).
  std::array<std::int64_t, kMaxGroups + 1> chainLinks{};
  std::int64_t lookupCache = 0;     // header found last by the input-file lookup
  std::int64_t outLookupCache = 0;  // and by the output-file lookup
  std::int64_t scanSetting = 0;
  // Arrays of the data handling system kept for temporary pointer tables:
  // the shared array (0 until the first VELKOR declaration) and the scratch
  // arrays, negative while a table holds one (scratchGroup its header).
  std::int64_t sharedArray = 0;
  std::int64_t nScratch = 0;
  std::array<std::int64_t, kMaxScratch + 1> scratchArray{};
  std::array<std::int64_t, kMaxScratch + 1> scratchGroup{};
  std::array<std::int64_t, kWorkWords> work{};
  std::int64_t pointerMode = 1;  // of the file of the last input key-table check

  // The chunk set of the records of two-reference groups (CHNK73): its
  // owner (blank while closed), file F, highest first reference value C,
  // chunk size S and integer size N, and per slot the next free position
  // and the values left.
  strlib::FText<8> chunkOwner;
  std::int64_t chunkFile = 0;
  std::int64_t chunkHigh = 0;
  std::int64_t chunkSize = 0;
  std::int64_t chunkNspi = 0;
  std::array<std::int64_t, kChunkSlots + 1> chunkNext{};
  std::array<std::int64_t, kChunkSlots + 1> chunkLeft{};

  // The extensions of the interface-file kinds (QIFEXT).
  std::array<strlib::FText<20>, kExtensionKinds> extension{
      strlib::FText<20>(".FEM"), strlib::FText<20>(".QIF"), strlib::FText<20>(".QIU"),
      strlib::FText<20>(".QIN")};

  // The real clock of the timing report: the last reading and the seconds
  // of the days passed since the first.
  double lastClock = 0.0;
  double dayOffset = 0.0;

  // The lines by which the last OPEN73 told why it failed (OPEN73 FAILURE).
  std::vector<std::string> openFailure;
};

inline Vkrslt vkrslt;

// Restore every initial value of the area (tests).
void VkrsltResetForTest();

// Word w of data-group header n (1 ... 200).
inline std::int64_t& Header(std::int64_t n, Hw w) {
  return vkrslt.header[static_cast<std::size_t>(kHeaderWords * (n - 1) + static_cast<int>(w) - 1)];
}

inline ResultSlot& Slot(std::int64_t s) { return vkrslt.slot[static_cast<std::size_t>(s)]; }

// Whether slot s holds a file of kind `kind` ("VELKOR", "FORMATTED", ...);
// slot 0 holds none.
inline bool SlotIs(std::int64_t s, std::string_view kind) {
  return s != 0 && strlib::EqualFixed(Slot(s).fileKind.view(), kind);
}

// The kind of the file in slot s as the messages show it; blanks for slot 0.
inline std::string_view SlotKind(std::int64_t s) {
  return s != 0 ? Slot(s).fileKind.view() : std::string_view("           ");
}

}  // namespace velkor
