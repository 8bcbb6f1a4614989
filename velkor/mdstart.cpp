// Start-up of the storage files: the control blocks of the MD-files
// (MDOP00) and save-files (SAOP00), the master file, the CD-file and the
// CD-array control blocks (CDOP00), and the start-up control records of the
// MD-files opened at start-up (MDST00).
//
// The control array is laid out from word 1: the MD-file blocks (file k at
// 19(k-1)+1 ... 19k), the save-file blocks, the master file's and the
// CD-file's blocks, the CD-array control blocks of 4 words (array IA ending
// at cdFile + 4 IA), then the buffer pool.  NEXT (nextBlock) stands after
// what has been laid out.  The master file's written length covers its
// primary index records, one of NWR words per CD-array, so that every index
// record can be read through the pool.
#include <algorithm>
#include <array>
#include <vector>

#include "velkor/acctwords.h"
#include "velkor/cdarray.h"
#include "velkor/ctlrec.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using pool::Mrc;
using pool::Word;

namespace {

// ICATSC gives exactly this limit for a file on magnetic tape. MDOP00 refuses such a file with -3,
// while SAOP00 accepts it.
constexpr std::int64_t kTape = 1'000'000'000;

// Element i of a caller's list, counted from 1. An index outside the list gives 0 and not an
// error, so with a short MMDFU the remaining files count as unit 0 and become reserved blocks.
std::int64_t At(std::span<const std::int64_t> a, std::int64_t i) {
  return i >= 1 && i <= static_cast<std::int64_t>(a.size()) ? a[static_cast<std::size_t>(i - 1)]
                                                             : 0;
}

// Only stores the flag and reports it; it does not end the calling routine, so each caller has to
// return straight after it.
void Fail(std::string_view routine, std::int64_t code) {
  vk.IERR = code;
  ErrorReturn(routine, code, 3, false);
}

// Zeroes words 1 to n and leaves element 0 alone, since the control array is addressed from 1. The
// smaller of LENGT and the array's own size bounds the fill.
void ClearControlArray() {
  const std::int64_t n = std::min(vk.LENGT, kControlWords);
  if (n > 0) std::fill(vk.control.begin() + 1, vk.control.begin() + n + 1, 0);
}

// Buffers that fit into the words left after NEXT.
std::int64_t BufferCount() { return (vk.LENGT - vk.nextBlock + 1) / (vk.NWR + 5); }

// Sets NBUF in either case and demands at least 3 buffers. Each one takes NWR + 5 words: with NWR
// = 512, 1551 free words give 3 buffers, but 1550 give 2 and the start-up fails. It has to run
// after the last block is laid out and NWR is final, because both enter the count.
bool TooFewBuffers(std::string_view routine) {
  vk.NBUF = BufferCount();
  if (vk.NBUF > 2) return false;
  Print(Line().blanks(5).text("*** BUFFER AREA").i(vk.LENGT - vk.nextBlock + 1, 8)
            .text(" WORDS TOO SMALL FOR").text(" BUFFER SIZE").i(vk.NWR + 5, 5).text(" WORDS ***"));
  Fail(routine, -2);
  return true;
}

// Fill an opened file's block ending at E as the pool and the MD-file
// transfers expect it.
void FileBlock(std::int64_t E, std::int64_t kind, std::int64_t sector, std::int64_t limit) {
  Word(E, 10) = 0;
  Word(E, 12) = kind;
  Word(E, 13) = sector;
  Word(E, 14) = limit;
  // The index of the block's first word serves as the transfer unit; reads take it from here and
  // hand it to IINP00.
  Word(E, 15) = E - (kBlockLen - 1);
  Word(E, 16) = E;
  Word(E, 17) = E;
  Mrc(E) = 0;
}

// The words of CD-array IA on a restart: K for every block its index
// records name.
std::int64_t ArrayLength(std::int64_t IA) {
  // The first three words of an index record are no block entries, and the third is the address of
  // the next record, 0 at the end. With NWR = 512 a block counts K = 509 words, so three positive
  // entries in the chain give 1527.
  const std::int64_t K = vk.NWR - 3;
  const std::int64_t master = vk.cdMaster - (kBlockLen - 1);
  std::vector<std::int64_t> record(static_cast<std::size_t>(vk.NWR));
  std::int64_t address = (IA - 1) * vk.NWR + 1;
  std::int64_t blocks = 0;
  // The hop limit ends a chain that loops back on itself. It relies on cdRecords, which must
  // therefore be set before this is called.
  for (std::int64_t hops = 0; address > 0 && hops <= vk.cdRecords; ++hops) {
    // Addresses count from 1 but the transfer offset from 0: array 3 with NWR = 512 starts at
    // address 1025 and is read from offset 1024.
    if (IINP00(master, vk.NWR, record, address - 1, master) != vk.NWR) break;
    for (std::int64_t j = 3; j < vk.NWR; ++j)
      if (record[static_cast<std::size_t>(j)] > 0) ++blocks;
    address = record[2];
  }
  return blocks * K;
}

}  // namespace

// Lays out the control array anew from word 1, so it has to precede SAOP00 and CDOP00, whose
// blocks follow at NEXT. NWR is also a result: it returns the block size really used when a file
// imposes another.
void MDOP00(std::int64_t NMDF, std::int64_t& NWR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MMDFU, std::span<std::int64_t> LIMITS) {
  if (Sticky()) return;
  if (vk.LENGT > 0) ClearControlArray();
  vk.NWR = NWR;
  vk.NMDF = NMDF;
  vk.nextBlock = 1;
  vk.NUSE = 1;
  const std::int64_t nspi = ctl::LibraryNspi();
  bool changed = false;
  for (std::int64_t i = 1; i <= NMDF; ++i) {
    const std::int64_t E = i * kBlockLen;
    const std::int64_t mnws = At(MNWS, i);
    const std::int64_t unit = At(MMDFU, i) < 0 ? -At(MMDFU, i) : At(MMDFU, i);
    // The whole block must lie inside both the array and LENGT before a word of it is written.
    if (!BlockInArray(E - (kBlockLen - 1)) || E > vk.LENGT) {
      Print(Line().blanks(5).text("*** BUFFER AREA").i(vk.LENGT, 8).text(" WORDS TOO SMALL FOR")
                .text(" BUFFER SIZE").i(vk.NWR + 5, 5).text(" WORDS ***"));
      return Fail("MDOP00", -2);
    }
    // Unit 0 reserves the block without opening a file. The zero in word 14 is what MDST00 and
    // NWSI02 recognise it by.
    if (unit == 0) {
      Word(E, 10) = -1;
      Word(E, 12) = vk.NIPRL;
      Word(E, 13) = mnws;
      Word(E, 14) = 0;
      Word(E, 15) = 0;
      Word(E, 16) = E;
      Word(E, 17) = E;
      Mrc(E) = 0;
      if (vk.IPSWMD >= 0)
        Print(Line().blanks(5).text("MD-FILE").i(i, 5).text(" RESERVED IO PACKET")
                  .text(" WITH INDEX").i(vk.nextBlock, 4));
      vk.nextBlock += kBlockLen;
      continue;
    }
    // A negative MNWS asks for direct transfer in sectors of -MNWS words, 1 stands for the current
    // NWR, and another positive value is the block size itself.
    std::int64_t b = 0;
    if (mnws < 0) {
      b = -mnws;
    } else if (mnws == 0) {
      Print(Line().blanks(5).text("*** MNWS(I)=0 I=").i(i, 8)
                .text(" ILLEGAL FOR STANDARD VERSION ***"));
      return Fail("MDOP00", -6);
    } else {
      b = mnws == 1 ? vk.NWR : mnws;
    }
    // X goes in as the unit number and comes back as the index of the file's packet, whose fourth
    // word holds the block size obtained.
    std::int64_t X = unit;
    std::int64_t limit = 0;
    const std::int64_t rc = ICATSC(X, b, limit);
    if (rc < 0) {
      Print(Line().blanks(5).text("*** FILE NOT ESTABLISHED. STATUS:").i(rc, 8).text(" WORDS ***"));
      return Fail("MDOP00", -1);
    }
    const std::int64_t got = C(X + 3);
    // A size equal to the one requested is accepted without touching NWR: with NWR = 512, MNWS =
    // -1024 and 1024 obtained, NWR stays 512. Any other size replaces NWR, but only once; a second
    // change would contradict the files already opened and gives -5.
    if (got != vk.NWR && got != -mnws && got != mnws) {
      if (changed) {
        Print(Line().blanks(5).text("**** ERROR **** BLOCKSIZE DIFFER FROM ONE ")
                  .text("MD-FILE TO ANOTHER"));
        return Fail("MDOP00", -5);
      }
      changed = true;
      if (vk.IPSWMD >= 0)
        Print(Line().blanks(5).text("BLOCKSIZE CHANGED FROM").i(vk.NWR, 6).text(" TO ").i(got, 6));
      vk.NWR = got;
      NWR = got;
    }
    b = got;
    // Word 12 joins two codes: NIPRL = 1 and nspi = 2 give 2001, precision 1 and integer layout 2,
    // which MARI02 reads as whole words. The sign of word 13 later selects pool or direct
    // transfer.
    FileBlock(E, vk.NIPRL % 1000 + 1000 * nspi, mnws < 0 ? -b : b, limit);
    vk.poolWritten[static_cast<std::size_t>(i)] = 0;  // opened: the pool holds nothing written of it
    if (i <= static_cast<std::int64_t>(LIMITS.size())) LIMITS[static_cast<std::size_t>(i - 1)] = limit;
    if (vk.IPSWMD >= 0)
      Print(Line().blanks(5).text("MD-FILE").i(i, 5).text(" OPENED ON UNIT").i(unit, 4)
                .text(" WITH INDEX").i(X, 4).text(" MAX LENGTH=").i(limit, 12).text(" WORDS")
                .text(" AND BLOCKSIZE=").i(b, 6));
    vk.nextBlock += kBlockLen;
    if (limit == kTape) {
      Print(Line().blanks(5).text("*** ADDRESSABLE FILE ON MAGNETIC TAPE")
                .text(" ILLEGAL FOR STANDARD VERSION ***"));
      return Fail("MDOP00", -3);
    }
  }
  if (TooFewBuffers("MDOP00")) return;
  vk.direction = 2;
}

void SAOP00(std::int64_t NSF, std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MSFU) {
  if (Sticky()) return;
  vk.NSF = NSF;
  if (vk.nextBlock < 0) return Fail("SAOP00", -4);
  // NEXT = 0 means that nothing has been laid out yet, so the array is cleared here; otherwise the
  // MD-file blocks must be kept.
  if (vk.nextBlock == 0) {
    vk.nextBlock = 1;
    ClearControlArray();
  }
  for (std::int64_t i = 1; i <= NSF; ++i) {
    // Save-file blocks follow directly on the MD-file blocks. With 5 MD-files NEXT is 96, and the
    // first save-file takes words 96 to 114.
    const std::int64_t E = (vk.NMDF + i) * kBlockLen;
    const std::int64_t u = At(MSFU, i);
    std::int64_t mnwsr = At(MNWSR, i);
    if (!BlockInArray(E - (kBlockLen - 1)) || E > vk.LENGT) return Fail("SAOP00", -4);
    if (u == 0) {
      Word(E, 13) = mnwsr;
      Word(E, 14) = 0;
      Word(E, 15) = 0;
      if (vk.IPSWSA >= 0)
        Print(Line().blanks(5).text("SAVE-FILE").i(i, 3).text(" RESERVED IO PACKET")
                  .text(" WITH INDEX").i(vk.nextBlock, 4));
      vk.nextBlock += kBlockLen;
      continue;
    }
    Word(E, 9) = u < 0 ? 0 : -1;
    std::int64_t X = -u;
    std::int64_t limit = 0;
    if (ICATSC(X, mnwsr > 0 ? mnwsr : vk.NWR, limit) < 0) return Fail("SAOP00", -1);
    mnwsr = C(X + 3);
    // The caller gets back the block size found, which may differ from the one asked for.
    if (i <= static_cast<std::int64_t>(MNWSR.size())) MNWSR[static_cast<std::size_t>(i - 1)] = mnwsr;
    const std::int64_t unit = u < 0 ? -u : u;
    if (vk.IPSWSA >= 0) {
      if (limit == kTape) {
        Print(Line().blanks(5).text("SAVE-FILE").i(i, 3).text(" OPENED ON UNIT").i(unit, 4)
                  .text(" WITH INDEX").i(X, 4).text(" ON MAGNETIC TAPE").text(" WITH BLOCKSIZE=")
                  .i(mnwsr, 6).text(" WORDS"));
        Word(E, 9) = -1;
      } else {
        Print(Line().blanks(5).text("SAVE-FILE").i(i, 3).text(" OPENED ON UNIT").i(unit, 4)
                  .text(" WITH INDEX").i(X, 4).text(" MAX LENGTH=").i(limit, 10).text(" WORDS")
                  .text(" AND BLOCKSIZE=").i(mnwsr, 6).text(" WORDS"));
        Word(E, 9) = 0;
      }
    } else {
      Word(E, 9) = -1;
    }
    Word(E, 13) = mnwsr;
    Word(E, 14) = limit;
    Word(E, 15) = X;
    vk.nextBlock += kBlockLen;
    ICNT00(X);
  }
}

// A negative NCDA means a restart with -NCDA arrays: the two files keep their contents and the
// array lengths are counted from the index records. A positive one starts with empty arrays.
void CDOP00(std::int64_t NCDA, std::int64_t NWR, std::span<const std::int64_t> MCDFU) {
  if (Sticky()) return;
  const bool restart = NCDA < 0;
  const std::int64_t ncda = restart ? -NCDA : NCDA;
  vk.NCDA = ncda;
  vk.NWR = NWR;
  vk.direction = 2;
  if (vk.nextBlock < 0) return Fail("CDOP00", -4);
  if (vk.nextBlock == 0) {
    vk.nextBlock = 1;
    ClearControlArray();
  }
  const std::int64_t masterUnit = At(MCDFU, 1);
  const std::int64_t cdUnit = At(MCDFU, 2);
  if (masterUnit < 0) {
    // CD-arrays are kept in files only.
    vk.NCDF = 0;
    Print(Line().blanks(5).text("NOT SUFFICIENT SPACE FOR").i(ncda, 5).text(" CD-ARRAYS IN")
              .i(0, 10).text(" LOCATIONS IN CDVMS."));
    return Fail("CDOP00", -6);
  }
  vk.NCDF = 2;
  // Two file blocks and 4 words per array are needed: 38 + 40 = 78 words for 10 arrays. The second
  // test is against the array's real size, which LENGT may exceed.
  const std::int64_t room = vk.LENGT - vk.nextBlock + 1 - 2 * kBlockLen - kCdPacketLen * ncda;
  if (room <= 0 || vk.nextBlock + 2 * kBlockLen + kCdPacketLen * ncda > kControlWords) {
    Print(Line().blanks(5).text("NOT SUFFICIENT SPACE FOR").i(ncda, 5).text(" CD-ARRAYS IN")
              .i(std::max<std::int64_t>(vk.LENGT - vk.nextBlock + 1, 0), 10)
              .text(" LOCATIONS IN CDVMS."));
    return Fail("CDOP00", -6);
  }
  const std::int64_t units[2] = {masterUnit, cdUnit};
  std::int64_t ends[2] = {0, 0};
  for (int f = 0; f < 2; ++f) {
    std::int64_t X = units[f];
    std::int64_t limit = 0;
    if (ICATSC(X, vk.NWR, limit) < 0) return Fail("CDOP00", -1);
    const std::int64_t got = C(X + 3);
    if (got != vk.NWR) {
      // Where there are MD-files, they have already fixed the block size, so the file cannot
      // impose its own.
      if (vk.NMDF > 0) {
        Print(Line().blanks(5).text("**** ERROR **** BLOCKSIZE ON MD-FILES DO NOT")
                  .text(" CORRESPOND TO MASTER FILE AND CD-FILE BLOCKSIZE"));
        Print(Line().blanks(5).text(" OR MASTER FILE AND CD-FILE BLOCKSIZE DO NOT")
                  .text(" CORRESPOND"));
        return Fail("CDOP00", -5);
      }
      Print(Line().blanks(5).text("BLOCKSIZE CHANGED FROM").i(vk.NWR, 6).text(" TO").i(got, 6));
      vk.NWR = got;
    }
    ends[f] = X + (kBlockLen - 1);
    FileBlock(ends[f], 2001, vk.NWR, limit);
    // On a restart both files keep what they hold.
    if (restart) Mrc(ends[f]) = C(X) > 0 ? C(X) : 0;
    vk.nextBlock += kBlockLen;
  }
  vk.cdMaster = ends[0];
  vk.cdFile = ends[1];
  for (std::int64_t ia = 1; ia <= ncda; ++ia) {
    const std::int64_t I = vk.cdFile + kCdPacketLen * ia;
    C(I - 3) = Word(vk.cdFile, 15);
    C(I - 2) = I;
    C(I - 1) = I;
    C(I) = 0;
    if (vk.IPSWCD > 0) Print(Line().blanks(5).text("CD-ARRAY").text(" INDX=").i(I, 8));
  }
  vk.nextBlock = vk.cdFile + kCdPacketLen * ncda + 1;

  const std::int64_t master = vk.cdMaster - (kBlockLen - 1);
  // A zeroed primary record has no link and no entries, which is an empty array. The written
  // length counts only records really written: 10 records of 512 words give 5120.
  if (!restart) {
    const std::vector<std::int64_t> zeros(static_cast<std::size_t>(vk.NWR), 0);
    std::int64_t written = 0;
    for (std::int64_t r = 0; r < ncda; ++r) {
      if (IOUT00(master, vk.NWR, zeros, r * vk.NWR, master) <= 0) break;
      ++written;
    }
    Mrc(vk.cdMaster) = written * vk.NWR;
    vk.cdRecords = ncda;
    vk.cdBlocks = 0;
  } else {
    // Set before the ArrayLength calls, whose hop limit it is. A written length of 6144 with NWR =
    // 512 gives 12 records, two more than the primary ones of 10 arrays.
    vk.cdRecords = std::max<std::int64_t>(Mrc(vk.cdMaster) / vk.NWR, ncda);
    vk.cdBlocks = Mrc(vk.cdFile) / vk.NWR;
    for (std::int64_t ia = 1; ia <= ncda; ++ia)
      C(vk.cdFile + kCdPacketLen * ia) = ArrayLength(ia);
  }
  if (TooFewBuffers("CDOP00")) return;
  if (vk.IPSWCD >= 0) {
    Print(Line().blanks(5).text("MASTER-FILE AND CD-FILE OPENED ON UNITS").i(masterUnit, 4)
              .text(" AND").i(cdUnit, 4).text(" FOR").i(ncda, 5).text(" CD-ARRAYS")
              .text(" WITH BLOCKSIZE ").i(vk.NWR, 6));
    PrintBlank();
  }
}

// Puts a SCRATCH record, an ALLOCATE record where the file has an account entry, and the end
// record on each start-up file. Reserved and direct-transfer files are passed over.
void MDST00() {
  if (Sticky()) return;
  const std::int64_t nspi = ctl::LibraryNspi();
  for (std::int64_t i = 1; i <= vk.nmdfStartup && i <= vk.NMDF; ++i) {
    const std::int64_t R = i * kBlockLen;
    if (Word(R, 14) == 0 || Word(R, 13) < 0) continue;
    std::int64_t pos = 1;
    ctl::PutName(i, pos, "SCRATCH");
    const std::array<std::int32_t, 6> w{6, ctl::Low(Mrc(R)), ctl::Low(Word(R, 12)),
                                        ctl::Low(nspi), 0, 0};
    ctl::Put(i, pos, w);
    if (acct::Present() && acct::Get(acct::At(i, 1)) > 0) {
      std::array<std::int64_t, 10> a{};
      std::int64_t ip = acct::At(i, 1);
      NCDR01(acct::kArray, ip, 10, a);
      ctl::PutName(i, pos, "ALLOCATE");
      // The length counts itself: ten account words at nspi = 2 are 20 values, so 21 is written.
      // The 6 that opens the SCRATCH values counts in the same way.
      const std::array<std::int32_t, 1> L{static_cast<std::int32_t>(10 * nspi + 1)};
      ctl::Put(i, pos, L);
      ctl::PutAccount(i, pos, a, nspi);
    }
    ctl::PutEnd(i, pos);
    if (Sticky()) return;
  }
  vk.direction = 2;
}

}  // namespace velkor
