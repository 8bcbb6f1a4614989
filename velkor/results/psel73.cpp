// Saving the data-group headers of the current output file as one
// superelement (PSEL73) and forgetting the headers of the current files
// (RSEL73).
//
// A saved superelement is its header list, the table of the pseudo group
// "PTAB": slot 0 the superelement's reference, slot n the header record
// address of the group that held header n (0 for none), body word 4 of
// the list's header record the number of slots.  A "RESULTS" entry of the
// file key table names the reference and the list's header record.  The
// key table ends at "IEND"; when its area has no room for two more
// entries, an "IEXT" entry over the old "IEND" leads to a new area.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/line.h"
#include "velkor/mdfile.h"
#include "velkor/mdwrite.h"
#include "velkor/packtext.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/keytable.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/results/writers.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::int64_t kAreaWords = 512;

void ErrorReturn(int& IERR, int status) {
  IERR = status;
  Print(Line(" *** ERROR RETURN FROM PSEL73, ERROR FLAG =").i(IERR, 6));
}

void WriteInt(std::int64_t file, std::int64_t at, std::int64_t v) {
  std::int64_t ip = at;
  const std::array<std::int64_t, 1> w{v};
  MAWI02(file, ip, 1, w);
}

// A key entry: the packed name and its five words from the length word.
void WriteEntry(std::int64_t file, std::int64_t at, std::string_view name, const std::array<std::int32_t, 5>& body) {
  std::array<std::int32_t, 8> w{};
  strlib::FText<8> padded(name);
  std::int64_t nch = 0, nw = 0;
  TXCV73(padded.view(), nch, std::span<std::int32_t>(w).first(3), nw);
  std::copy(body.begin(), body.end(), w.begin() + 3);
  std::array<float, 8> f{};
  std::memcpy(f.data(), w.data(), sizeof f);
  std::int64_t ip = at;
  MAWS02(file, ip, 8, f);
}

// The five words of an entry holding an address (low word first in
// pointer mode 2) after its word 2.
std::array<std::int32_t, 5> AddressBody(std::int64_t word2, std::int64_t address, std::int64_t size, std::int64_t mode) {
  if (mode < 2)
    return {5, static_cast<std::int32_t>(word2), static_cast<std::int32_t>(address), static_cast<std::int32_t>(size), 0};
  const auto u = static_cast<std::uint64_t>(address);
  return {5, static_cast<std::int32_t>(word2), std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(u)),
          std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)), static_cast<std::int32_t>(size)};
}

}  // namespace

void PSEL73(int& IREF, int& IERR) {
  IERR = 0;
  const std::int64_t out = vkrslt.curOut;
  if (!SlotIs(out, "VELKOR")) return;
  const std::int64_t file = Slot(out).fileNo;
  if (IREF == 0)
    Print(Line("  ** Superelement reference").i(IREF, 6).text(" should not be used.")
              .text("     it may not be uniquely restored."));
  const std::int64_t N0 = vkrslt.nGroups;
  const std::array<int, 1> size{static_cast<int>(N0)};
  PTAB73("PTAB", size, 1, IERR);
  if (IERR < 0) return ErrorReturn(IERR, IERR);
  int IND = 0, NR = 0, kind = 0, st = 0;
  IDGR73("PTAB", IND, NR, kind, st);
  if (IND <= 0) return ErrorReturn(IERR, -kRsWriteTable);
  const std::int64_t P = (IND - 1) / kHeaderWords + 1;
  vkrslt.lookupCache = 0;
  if (Header(P, Hw::NWALL) == -1) PTCL73("PTAB", IERR);
  if (IERR < 0) return ErrorReturn(IERR, IERR);
  Slot(out).selSupAddr = Header(P, Hw::IPHEAD);
  const std::int64_t list = Header(P, Hw::IPTAB);
  const std::int64_t slots = std::max<std::int64_t>(Header(P, Hw::NWALL), 0);
  if (Header(P, Hw::IFTAB) > 0 && list > 2) {
    WriteInt(file, list, IREF);
    WriteInt(file, list - 2, slots);
    if (Sticky()) return ErrorReturn(IERR, -kRsWriteTable);
  }

  // Every header of the file into the list.
  bool omitted = false;
  for (std::int64_t n = vkrslt.nGroups; n >= 1; --n) {
    const std::int64_t S = list + n;
    const bool inList = n <= slots;
    const std::string_view name = vkrslt.groupName[static_cast<std::size_t>(n)].view();
    if (n == P) {
      vkrslt.groupName[static_cast<std::size_t>(n)].assign("");
      if (n == vkrslt.nGroups) --vkrslt.nGroups;
      if (inList) WriteInt(file, S, 0);
      continue;
    }
    if (Header(n, Hw::IFTAB) != file) {
      if (inList) WriteInt(file, S, 0);
      continue;
    }
    if (Header(n, Hw::ISUPEL) == 0) Header(n, Hw::ISUPEL) = IREF;
    if (Header(n, Hw::ISUPEL) != IREF) {
      if (inList) WriteInt(file, S, 0);
      continue;
    }
    const int ind = static_cast<int>(kHeaderWords * (n - 1) + 1);
    const int nr = static_cast<int>(Header(n, Hw::NRTAB) % 10);
    if (Header(n, Hw::NWALL) == -1) {
      PTCL73(name, IERR);
      if (IERR < 0) return ErrorReturn(IERR, IERR);
    }
    auto lines = [&] {
      Print(Line("     Error writing to pointer table.").text("IDGR: ").text(name));
      Print(Line(" FILE:").i(Header(n, Hw::IFTAB), 8).text(" POINTER:").i(Header(n, Hw::IPTAB), 12)
                .text(" SIZE:").i(Header(n, Hw::NWTAB), 8));
    };
    if (Header(n, Hw::IFTAB) <= 0 || Header(n, Hw::IPTAB) <= 2) {
      // The save goes on so that the file stays consistent, and the group
      // left out is reported at the end.
      lines();
      omitted = true;
    } else {
      PHED73(name, ind, nr, st);
      if (st < 0) {
        lines();
        return ErrorReturn(IERR, -kRsWriteTable);
      }
    }
    if (inList) WriteInt(file, S, Header(n, Hw::IFTAB) > 0 ? Header(n, Hw::IPHEAD) : 0);
    if (Sticky()) return ErrorReturn(IERR, -kRsWriteTable);
    Header(n, Hw::IPKEY) = inList ? S : 0;
    if (vkrslt.traceLevel >= 3)
      Print(Line("     PSEL73, Data group header saved,").text(" IDGR: ").text(name).text(" NREF:").i(nr, 2)
                .text(" IND:").i(ind, 6).text(" NWALL:").i(Header(n, Hw::NWALL), 8));
  }

  // The superelement into the file key table.
  const std::int64_t head = Header(P, Hw::IPHEAD);
  std::int64_t address = 1, areaEnd = kAreaWords, newArea = kAreaWords, mode = 1;
  for (int counted = 1;;) {
    const Entry e = ReadEntry(file, address);
    if (!SoundEntry(e) || counted >= kMaxEntries) {
      vk.IERR = 0;
      Print("     Impossible to update file key table.");
      return ErrorReturn(IERR, -kRsKeyTableUpdate);
    }
    const std::string_view nm = strlib::Trimmed(e.name);
    if (nm == "VELKOR" || nm == "SCRATCH") {
      mode = e.len > 3 ? e.words[3] : 1;
    } else if (nm == "ALLOCATE") {
      if (mode < 2 && e.len >= 8) newArea = e.words[7] - 1;
    } else if (nm == "RESULTS" && e.words[1] == IREF) {
      // The reference is saved already: its entry points to the new list
      // and the old list is given back.
      const std::int64_t old = EntryAddress(e, mode);
      WriteEntry(file, address, "RESULTS", AddressBody(IREF, head, 0, mode));
      IERR = kRsSameReference;
      FLSH02(file);
      if (Sticky()) {
        Print("     Error writing to addressable results file.");
        return ErrorReturn(IERR, -kRsWriteFile);
      }
      const Entry o = ReadEntry(file, old);
      if (o.read && strlib::Trimmed(o.name) == "PTAB" && o.len >= 5) {
        std::array<std::int64_t, 9> body{};
        std::int64_t ip = old + o.nw;
        MARI02(file, ip, std::min<std::int64_t>(o.len, 9), std::span<std::int64_t>(body).first(
                                                              static_cast<std::size_t>(std::min<std::int64_t>(o.len, 9))));
        if (!Sticky()) REMI03(file, old, o.nw + o.len + body[3] % (std::int64_t{1} << 30) + 1);
        if (Sticky()) {
          Print("     Error reading pointer table.");
          return ErrorReturn(IERR, -kRsReadTable);
        }
        if (vkrslt.traceLevel >= 2)
          Print(Line("     Superelement reference already exists, ").text("IDGR: ").text(o.name).text(" IREF:")
                    .i(IREF, 6));
      }
      break;
    } else if (nm == "IEXT") {
      address = EntryAddress(e, mode);
      areaEnd = address + (mode < 2 ? e.words[3] : e.words[4]) - 1;
      continue;
    } else if (nm == "IEND") {
      std::int64_t at = address;
      if (areaEnd - (address + 2 * e.nw + 10) <= 0) {
        const std::int64_t sizeNew = newArea > 0 ? newArea : kAreaWords;
        std::int64_t f = file;
        at = IAMS03(f, sizeNew);
        if (Sticky()) {
          Print("     Error in allocation of result file record.");
          return ErrorReturn(IERR, -kRsAllocateRecord);
        }
        if (at > 2147483640) Print(Line("     Large extension pointer").i(at, 12));
        WriteEntry(file, address, "IEXT", AddressBody(0, at, sizeNew, mode));
      }
      WriteEntry(file, at, "RESULTS", AddressBody(IREF, head, 0, mode));
      WriteEntry(file, at + 8, "IEND", {5, 0, 0, 0, 0});
      FLSH02(file);
      if (Sticky()) {
        Print("     Error writing to addressable results file.");
        Print(Line("CTEXT: ").text("IEND").text(" FILE:").i(Header(P, Hw::IFTAB), 4));
        return ErrorReturn(IERR, -kRsWriteFile);
      }
      break;
    } else if (nm != "RESULTS") {
      ++counted;
    }
    address += e.nw + e.len;
  }

  if (vkrslt.curIn != 0) Slot(vkrslt.curIn).selSup = IREF;
  Header(P, Hw::IFTAB) = 0;
  Header(P, Hw::IPTAB) = 0;
  if (omitted) ErrorReturn(IERR, -kRsWriteTable);
}

void RSEL73(int& IERR) {
  IERR = 0;
  const std::int64_t in = vkrslt.curIn, out = vkrslt.curOut;
  if (!SlotIs(out, "VELKOR")) {
    if (SlotIs(in, "VELKOR")) {
      Slot(in).selSupAddr = 0;
      Slot(in).selSup = -1;
    }
    return;
  }
  const std::int64_t inFile = in != 0 ? Slot(in).fileNo : -1;
  const std::int64_t outFile = Slot(out).fileNo;
  std::int64_t split = 0;
  const bool splitMode = SPLT00("GET", "SPLIT", split);
  for (std::int64_t n = vkrslt.nGroups; n >= 1; --n) {
    vkrslt.lookupCache = 0;
    const std::int64_t f = Header(n, Hw::IFTAB);
    if (f != inFile && f != outFile) continue;
    const std::string_view name = vkrslt.groupName[static_cast<std::size_t>(n)].view();
    if (!splitMode && (SameGroup(name, "HIERARCH") || SameGroup(name, "HSUPTRAN"))) continue;
    const std::int64_t ind = kHeaderWords * (n - 1) + 1;
    if (vkrslt.traceLevel >= 3)
      Print(Line("     RSEL73, Release of data group, IDGR: ").text(name).i(Header(n, Hw::NRTAB) % 10, 8).i(ind, 8)
                .i(Header(n, Hw::NWALL), 8));
    if (Header(n, Hw::NWALL) < 0) {
      int status = 0;
      if (!ReleaseTableArray(Header(n, Hw::IATAB), status)) {
        IERR = -kRsScratchNotLocated;
        Print(Line(" *** ERROR RSEL73, FLAG=").i(IERR, 6).text(" Scratch array not located."));
        return;
      }
      if (status > 0) IERR = status;
    }
    for (int w = 1; w <= 12; ++w) Header(n, static_cast<Hw>(w)) = 0;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign("");
    if (n == vkrslt.nGroups) --vkrslt.nGroups;
  }
  Slot(out).selSupAddr = 0;
  Slot(out).selSup = -1;
  if (SlotIs(in, "VELKOR")) {
    Slot(in).selSupAddr = 0;
    Slot(in).selSup = -1;
  }
}

}  // namespace velkor
