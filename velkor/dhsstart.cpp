// Start of the data handling system (see dhs.h).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "velkor/account.h"
#include "velkor/dhs.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// Takes the start arguments through a fixed sequence: reset the counts in vk, settle the record
// length, check the arguments, then open MD-files, save-files, CD-arrays, buffer pool and
// accounts. The opening routines return no status, so the shared error state is tested after each
// call and the first failure ends the start with -1. The helpers above OPEN00 work on one bundle
// of the arguments, which serves both the check and the printed dumps.
constexpr std::int64_t kMaxArrays = 200;
constexpr std::int64_t kMaxFiles = 25;
// Fewest CD-arrays accepted once an MD-file has a positive unit in MMDFU.
constexpr std::int64_t kArraysForUnits = 10;
constexpr std::size_t kPerLine = 20;
// Blocks of fewer than four words leave no room for the links of the CD
// blocks, which the CD-file keeps in every block.
constexpr std::int64_t kMinNwr = 4;

// NSF is already positive here, and NWR is replaced once the value in force is known; the spans
// still refer to the caller's arrays.
struct Arguments {
  std::int64_t NCDA, NMDF, NSF, NWR;
  std::span<std::int64_t> MNWSR;
  std::span<const std::int64_t> MNWS, MCDFU, MMDFU, MSFU;
};

// n values of `v` (0 beyond its end), 20 to a line in 6 columns.
void Values(std::string_view label, std::span<const std::int64_t> v, std::int64_t n) {
  Print(Line().blanks(5).text(label));
  // With n = 45 this prints lines of 20, 20 and 5 values.
  for (std::int64_t k = 0; k < n; k += kPerLine) {
    Line line;
    line.blanks(5);
    for (std::int64_t j = k; j < std::min<std::int64_t>(n, k + kPerLine); ++j)
      line.i(j < static_cast<std::int64_t>(v.size()) ? v[static_cast<std::size_t>(j)] : 0, 6);
    Print(line);
  }
}

void EntryDump(const Arguments& a) {
  PrintBlank();
  Print(Line().blanks(5).text("ENTERING OPEN00 : NCDA=").i(a.NCDA, 4).text(" NMDF=").i(a.NMDF, 4)
            .text(" NSF=").i(a.NSF, 4).text(" NWR=").i(a.NWR, 5));
  const auto block = [](std::string_view label, std::span<const std::int64_t> v, std::int64_t n) {
    PrintBlank();
    Values(label, v, n);
  };
  if (a.NSF > 0) block("MNWSR=", a.MNWSR, a.NSF);
  if (a.NMDF > 0) block("MNWS=", a.MNWS, a.NMDF);
  if (a.NCDA > 0) block("MCDFU=", a.MCDFU, 2);
  if (a.NMDF > 0) block("MMDFU=", a.MMDFU, a.NMDF);
  if (a.NSF > 0) block("MSFU=", a.MSFU, a.NSF);
}

// Same print level as the entry dump in OPEN00; the dump made by Fail does not depend on it.
void Leaving() {
  if (vk.IPSWAL <= 2) return;
  PrintBlank();
  Print("     LEAVING OPEN00");
}

void Separator() {
  if (vk.IPSWAL >= 0) Print("     ");
}

// An array shorter than its count reads as 0 past its end: a missing unit counts as none, while a
// missing save-file size fails the check with -6.
std::int64_t At(std::span<const std::int64_t> v, std::int64_t i) {
  return i < static_cast<std::int64_t>(v.size()) ? v[static_cast<std::size_t>(i)] : 0;
}

// The first argument check that fails, or 0.
std::int64_t Check(const Arguments& a) {
  if (a.NCDA < 0 || a.NCDA > kMaxArrays) return -2;
  if (a.NMDF < 0 || a.NMDF > kMaxFiles) return -3;
  if (a.NSF > kMaxFiles) return -4;
  bool sized = a.NCDA > 0;
  for (std::int64_t i = 0; i < a.NMDF; ++i) sized = sized || At(a.MNWS, i) > 0;
  // NWR is tested only if there are CD-arrays or an MD-file with a positive size.
  if (sized && (a.NWR < kMinNwr || a.NWR >= vk.LENGT)) return -5;
  for (std::int64_t i = 0; i < a.NSF; ++i) {
    const std::int64_t size = At(a.MNWSR, i);
    // A size of 1000 needs NIWORK of at least 2111.
    if (size <= 0 || 2 * size + 111 > vk.NIWORK) return -6;
  }
  if (a.NCDA > 0 && (At(a.MCDFU, 0) < 0 || At(a.MCDFU, 1) < 0)) return -8;
  bool units = false;
  for (std::int64_t i = 0; i < a.NMDF; ++i) units = units || At(a.MMDFU, i) > 0;
  // Shares code -2 with the range test: NCDA = 5 is in range but fails here if an MD-file has a
  // unit.
  if (units && a.NCDA < kArraysForUnits) return -2;
  return 0;
}

void Fail(std::int64_t code, const Arguments& a) {
  vk.IERR = code;
  ErrorReturn("OPEN00", code, 3, true);
  EntryDump(a);
  Leaving();
}

}  // namespace

void OPEN00(std::int64_t NCDA, std::int64_t NMDF, std::int64_t& NSF, std::int64_t& NWR,
            std::span<std::int64_t> MNWSR, std::span<const std::int64_t> MNWS,
            std::span<const std::int64_t> MCDFU, std::span<const std::int64_t> MMDFU,
            std::span<const std::int64_t> MSFU) {
  vk.IERR = 0;
  std::array<char, 30> id{};
  LBID00(id);
  const bool restart = NSF < 0;
  // NSF is the caller's variable, so the sign is lost here and only `restart` remembers it.
  if (restart) NSF = -NSF;
  if (vk.IPSWAL >= 0) {
    Print("1    CONTROL INFORMATION FROM VELKOR DATA HANDLING SYSTEM.");
    Print(Line().blanks(5).text(std::string(53, '*')));
    PrintBlank();
    Print(Line().blanks(5).text("Subroutine library version : ").text(std::string_view(id.data(), id.size())));
  }
  Arguments a{NCDA, NMDF, NSF, NWR, MNWSR, MNWS, MCDFU, MMDFU, MSFU};
  if (vk.IPSWAL > 2) EntryDump(a);
  vk.NCDA = NCDA;
  vk.nmdfStartup = NMDF;
  vk.nextBlock = 0;
  vk.NMDF = 0;
  vk.NSF = 0;
  vk.NCDF = 0;
  if (NWR <= 1) NWR = vk.NWR;
  else vk.NWR = NWR;
  // A dump made by Fail therefore shows the settled NWR, the entry dump the one passed in.
  a.NWR = NWR;
  Separator();
  // Must come before the vectors below, whose size is NMDF: a negative count would convert to a
  // huge one.
  if (const std::int64_t code = Check(a); code != 0) return Fail(code, a);

  // A routine of the start that fails leaves IERR negative: the start ends
  // with -1.
  const auto failed = [&] {
    if (!Sticky()) return false;
    Fail(-1, a);
    return true;
  };
  // One value per MD-file, handed to MDOP00 and later to the accounts routine.
  std::vector<std::int64_t> limits(static_cast<std::size_t>(NMDF), 0);
  if (NMDF > 0) {
    MDOP00(NMDF, NWR, MNWS, MMDFU, limits);
    if (failed()) return;
    Separator();
  }
  if (NSF > 0) {
    SAOP00(NSF, MNWSR, MSFU);
    if (failed()) return;
    Separator();
  }
  if (NCDA > 0) {
    // The restart is passed on as a negative count.
    CDOP00(restart ? -NCDA : NCDA, NWR, MCDFU);
    if (failed()) return;
  }
  // ICAT00 refuses a block index of 0 or less, so the index must be at least 1 for later openings.
  if (vk.nextBlock <= 0) vk.nextBlock = 1;
  BUOP01();
  if (failed()) return;
  if (NCDA == 0) return Leaving();
  // Check has refused negative units, so a 0 in either one skips the accounts.
  if (At(MCDFU, 0) > 0 && At(MCDFU, 1) > 0) {
    std::vector<std::int64_t> flags(static_cast<std::size_t>(NMDF), 0);
    // Copied so that there are exactly NMDF entries, with 0 where MMDFU is shorter.
    for (std::int64_t i = 0; i < NMDF; ++i) flags[static_cast<std::size_t>(i)] = At(MMDFU, i);
    if (restart) ALRE03(vk.NWR, flags, limits);
    else ALOP03(vk.NWR, flags, limits);
    if (failed()) return;
    Separator();
  }
  if (!restart) {
    MDST00();
    if (failed()) return;
    Separator();
  }
  Leaving();
}

}  // namespace velkor
