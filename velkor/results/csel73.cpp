// Selecting a superelement of the current input file (CSEL73).
//
// The selection drops the headers of the superelement selected before on
// the input file (file-wide groups and headers of other files stay), finds
// the superelement's "RESULTS" entry in the file key table, and rebuilds a
// header for every slot of its header list: the pointer table of the pseudo
// group "PTAB", whose body word 4 (modulo 8192) counts the slots, slot 0 the
// superelement reference and slot j the address of a group's pointer-table
// header record.  A header record is a packed name (three words) and its
// body: LEN (5 compatible, 7 or 9 expanded), the type code, IPTAB, the
// highest reference value(s) and the size(s).  In pointer mode 2 the name
// and body are integer words (the name's packed words in the first 12
// bytes), in pointer mode 1 single words.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/account.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/keytable.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::int64_t kListModulus = 8192;
constexpr std::int64_t kMaxHeaderLength = 9;

bool FileWide(std::string_view name) {
  return SameGroup(name, "HIERARCH") || SameGroup(name, "HSUPTRAN") || SameGroup(name, "HSUPSTAT");
}

void ErrorLine(int status) {
  Print(Line(" *** ERROR RETURN FROM CSEL73, ERROR FLAG =").i(status, 6));
}

int ReadFailure(int status, std::string_view what, std::int64_t file, std::int64_t at) {
  Print(Line(" *** ").text(what).text(" File:").i(file, 4).text(" Pointer:").i(at, 12));
  ErrorLine(status);
  return status;
}

int Destroyed(int status, std::int64_t file, std::int64_t at, std::string_view name,
              std::span<const std::int64_t> words) {
  Print(Line(" *** Pointer table header is empty or destroyed.").text(" File:").i(file, 4)
            .text(" Pointer:").i(at, 12).text(" Text:").text(name));
  Line header("     Header:");
  for (const std::int64_t w : words) header.i(w, 12);
  Print(header);
  if (status < 0) ErrorLine(status);
  return status;
}

// The start of a header record at P: its first six words, its name and
// the name's word count.
struct RecordHead {
  std::array<std::int64_t, 6> w{};
  std::string name;
  std::int64_t nw = 0;
  std::int64_t len = 0;
  bool empty = false;
};

bool ReadHead(std::int64_t file, std::int64_t P, std::int64_t mode, RecordHead& h) {
  std::array<std::int32_t, 6> text{};
  std::int64_t ip = P;
  if (mode < 2) {
    std::array<float, 6> f{};
    MARS02(file, ip, 6, f);
    if (Sticky()) return false;
    std::memcpy(text.data(), f.data(), sizeof text);
    for (std::size_t k = 0; k < 6; ++k) h.w[k] = text[k];
    h.empty = text[0] == 0 && text[1] == 0;
  } else {
    MARI02(file, ip, 6, h.w);
    if (Sticky()) return false;
    std::memcpy(text.data(), h.w.data(), 12);  // the packed words of the name
    h.empty = h.w[0] == 0;
  }
  SWTX00(file, std::span<std::int32_t>(text).first(3));
  std::array<char, 8> name{};
  std::int64_t nch = 0;
  TXCV73(name, nch, std::span<std::int32_t>(text).first(3), h.nw, 2);
  h.name.assign(name.data(), name.size());
  if (h.nw >= 1 && h.nw <= 5) h.len = h.w[static_cast<std::size_t>(h.nw)];
  return true;
}

// The body of a header record (LEN words from its length word on).
bool ReadBody(std::int64_t file, std::int64_t at, std::int64_t len, std::vector<std::int64_t>& body) {
  body.assign(static_cast<std::size_t>(len), 0);
  std::int64_t ip = at;
  MARI02(file, ip, len, body);
  return !Sticky();
}

// Give back the memory of header n's table held in a CD-array.
void GiveBackTable(std::int64_t n) {
  const std::int64_t array = Header(n, Hw::IATAB);
  if (array <= 0) return;
  const std::int64_t nr = Header(n, Hw::NRTAB) % 10;
  std::int64_t size = Header(n, Hw::NWALL);
  if (nr <= 1) {
    Header(n, Hw::IDSEQ) = 0;
    if (size == -1) return;
  } else if (nr == 2) {
    size *= Header(n, Hw::NWALL2);
  } else {
    size *= Header(n, Hw::NWALL2) * Header(n, Hw::NWALL3);
  }
  RECD03(array, Header(n, Hw::IPTAB), size + 1);
}

void Clear(std::int64_t n) {
  for (int w = 1; w <= kHeaderWords; ++w) Header(n, static_cast<Hw>(w)) = 0;
  vkrslt.groupName[static_cast<std::size_t>(n)].assign("");
}

// Drop the headers of the superelement selected before on `file`.
void DropHeaders(std::int64_t file) {
  for (std::int64_t n = vkrslt.nGroups; n >= 1; --n) {
    const std::string_view name = vkrslt.groupName[static_cast<std::size_t>(n)].view();
    const bool top = n == vkrslt.nGroups;
    if (vkrslt.groupName[static_cast<std::size_t>(n)].blank()) {
      if (top) --vkrslt.nGroups;
      continue;
    }
    if (Header(n, Hw::IFTAB) != file) continue;
    if (Header(n, Hw::NWTAB) != 0 && FileWide(name)) continue;
    if (Header(n, Hw::NWTAB) != 0) GiveBackTable(n);
    Clear(n);
    if (top) --vkrslt.nGroups;
  }
}

// The header to hold group `name` of `file`: its own, else the first free
// one after `after`; 0 when there is none below 201.
std::int64_t Choose(std::string_view name, std::int64_t file, std::int64_t after) {
  for (std::int64_t n = 1; n <= vkrslt.nGroups; ++n)
    if (Header(n, Hw::IFTAB) == file && SameGroup(vkrslt.groupName[static_cast<std::size_t>(n)].view(), name))
      return n;
  for (std::int64_t n = after + 1; n <= kMaxGroups; ++n) {
    const strlib::FText<8>& g = vkrslt.groupName[static_cast<std::size_t>(n)];
    if (SameGroup(g.view(), name) && Header(n, Hw::IFTAB) == file) return n;
    if (g.blank() && Header(n, Hw::IFTAB) == 0) return n;
  }
  return 0;
}

// Fill header n from the body of its header record at P.
void Fill(std::int64_t n, std::string_view name, std::int64_t P, std::span<const std::int64_t> body,
          std::int64_t file, std::int64_t IREF, std::int64_t slotAddress) {
  const auto at = [&](std::size_t k) { return k <= body.size() ? body[k - 1] : 0; };
  Header(n, Hw::IPHEAD) = P;
  Header(n, Hw::NRTAB) = at(2);
  Header(n, Hw::IFTAB) = file;
  Header(n, Hw::IPTAB) = at(3);
  Header(n, Hw::NWTAB) = at(4);
  Header(n, Hw::NWALL) = at(5);
  const std::int64_t nr = at(2) % 10;
  if (body.size() > 5) {
    Header(n, Hw::NWTAB2) = at(6);
    Header(n, Hw::NWALL2) = at(7);
    Header(n, Hw::NWTAB3) = at(8);
    Header(n, Hw::NWALL3) = at(9);
    Header(n, Hw::IDSEQ2) = Header(n, Hw::IDSEQ3) = 0;
    if (vkrslt.traceLevel >= 3)
      Print(Line("     Expanded pointer table header ").text(name).text(" read from file."));
  } else if (nr == 2 || nr == 3) {
    for (const Hw w : {Hw::NWTAB, Hw::NWALL}) {
      const std::int64_t v = Header(n, w);
      const Hw second = w == Hw::NWTAB ? Hw::NWTAB2 : Hw::NWALL2;
      const Hw third = w == Hw::NWTAB ? Hw::NWTAB3 : Hw::NWALL3;
      if (nr == 2) {
        Header(n, second) = v % 100000;
        Header(n, w) = v / 100000;
        Header(n, third) = 0;
      } else {
        Header(n, third) = v % 1000;
        Header(n, second) = (v % 1000000) / 1000;
        Header(n, w) = v / 1000000;
      }
    }
    if (vkrslt.traceLevel >= 1)
      Print(Line("     Pointer table header ").text(name).text(" expanded in memory."));
  } else {
    Header(n, Hw::NWTAB2) = Header(n, Hw::NWTAB3) = Header(n, Hw::NWALL2) = Header(n, Hw::NWALL3) = 0;
  }
  Header(n, Hw::ISCAN) = vkrslt.scanSetting;
  Header(n, Hw::IATAB) = 0;
  Header(n, Hw::IDSEQ) = 0;
  Header(n, Hw::IPSEQ) = 0;
  Header(n, Hw::IPKEY) = slotAddress;
  Header(n, Hw::ISUPEL) = IREF;
  if (vkrslt.traceLevel >= 3)
    Print(Line("     CSEL73, Data group restored, IDGR: ").text(name).i(kHeaderWords * (n - 1) + 1, 8)
              .i(Header(n, Hw::NRTAB), 8).i(Header(n, Hw::NWTAB), 8));
}

// Find the RESULTS entry of superelement IREF (0: the first); its header
// list's address, or a status.
// A reference 1 that is not in the file takes the first superelement; the
// status then stays 7345 until a group of it is restored.
int FindSuperelement(std::int64_t file, int& IREF, std::int64_t& list, std::int64_t& mode) {
  for (int pass = 0; pass < 2; ++pass) {
    std::int64_t address = 1;
    mode = 1;
    for (int n = 0;; ++n) {
      if (n >= kMaxEntries) {
        vk.IERR = 0;
        if (vkrslt.traceLevel >= 1)
          Print(Line("     Superelement result data not found. IREF:").i(IREF, 8));
        ErrorLine(-kRsDataNotFound);
        return -kRsDataNotFound;
      }
      const Entry e = ReadEntry(file, address);
      if (!SoundEntry(e))
        return ReadFailure(-kRsReadFile, "Error reading addressable result file.", file, address);
      if (vkrslt.traceLevel >= 3) Print(Line("     CSEL73, Text: ").text(e.name).text(" Record:"));
      if (strlib::EqualFixed(e.name, "VELKOR") || strlib::EqualFixed(e.name, "SCRATCH")) {
        mode = e.len > 3 ? e.words[3] : 1;
      } else if (strlib::EqualFixed(e.name, "RESULTS")) {
        if (IREF == 0 || e.words[1] == IREF) {
          if (IREF == 0) IREF = e.words[1];
          list = EntryAddress(e, mode);
          return pass == 0 ? 0 : kRsNotFound;
        }
      } else if (strlib::EqualFixed(e.name, "IEXT")) {
        address = EntryAddress(e, mode);
        if (address < 1) return ReadFailure(-kRsReadFile, "Error reading addressable result file.", file, address);
        continue;
      } else if (strlib::EqualFixed(e.name, "IEND")) {
        vk.IERR = 0;
        if (vkrslt.traceLevel >= 1) Print(Line("     Specified Reference not found. IREF:").i(IREF, 8));
        if (IREF != 1) return kRsNotFound;
        IREF = 0;
        break;
      }
      address += e.nw + e.len;
    }
  }
  return kRsNotFound;
}

}  // namespace

void CSEL73(int& IREF, int& IERR) {
  IERR = 0;
  const std::int64_t in = vkrslt.curIn;
  if (!SlotIs(in, "VELKOR")) {
    if (Sticky()) {
      IERR = -kRsReadFile;
      ErrorLine(IERR);
    }
    return;
  }
  ResultSlot& slot = Slot(in);
  if (IREF == slot.selSup) return;
  slot.selSup = -1;
  const std::int64_t file = slot.fileNo;
  DropHeaders(file);
  vkrslt.lookupCache = 0;

  std::int64_t list = 0;
  std::int64_t mode = 1;
  IERR = FindSuperelement(file, IREF, list, mode);
  if (IERR != 0 && list == 0) return;
  slot.selSupAddr = list;

  // The header list: a "PTAB" record and its slots right behind it.
  RecordHead head;
  if (!ReadHead(file, list, mode, head))
    return void(IERR = ReadFailure(-kRsReadTable, "Error reading pointer table.", file, list));
  if (!strlib::EqualFixed(head.name, "PTAB") || head.len < 5 || head.len > kMaxHeaderLength)
    return void(IERR = Destroyed(-kRsCorruptTable, file, list, head.name, head.w));
  std::vector<std::int64_t> body;
  if (!ReadBody(file, list + head.nw, head.len, body))
    return void(IERR = ReadFailure(-kRsReadTable, "Error reading pointer table.", file, list));
  const std::int64_t slots = ((body[3] % kListModulus) + kListModulus) % kListModulus;
  const std::int64_t first = list + head.nw + head.len;
  std::vector<std::int64_t> entries(static_cast<std::size_t>(slots + 1), 0);
  std::int64_t ip = first;
  MARI02(file, ip, slots + 1, entries);
  if (Sticky()) return void(IERR = ReadFailure(-kRsReadTable, "Error reading pointer table.", file, first));

  std::int64_t previous = 0;
  for (std::int64_t j = 1; j <= slots; ++j) {
    const std::int64_t P = entries[static_cast<std::size_t>(j)];
    if (P <= 0) continue;
    RecordHead h;
    if (!ReadHead(file, P, mode, h))
      return void(IERR = ReadFailure(-kRsReadTable, "Error reading pointer table.", file, P));
    if (h.empty) {
      IERR = Destroyed(kRsCorruptTable, file, P, "        ", h.w);
      continue;
    }
    if (strlib::Trimmed(h.name).empty() || h.len < 1 || h.len > kMaxHeaderLength)
      return void(IERR = Destroyed(-kRsCorruptTable, file, P, h.name, h.w));
    if (!ReadBody(file, P + h.nw, h.len, body))
      return void(IERR = ReadFailure(-kRsReadTable, "Error reading pointer table.", file, P));
    // The readers index by the count of reference values of the type code:
    // one outside 0 ... 3 comes from damage.
    const std::int64_t refs = body.size() >= 2 ? body[1] % 10 : -1;
    if (refs < 0 || refs > 3) return void(IERR = Destroyed(-kRsCorruptTable, file, P, h.name, h.w));
    const std::int64_t n = Choose(h.name, file, previous);
    if (n == 0) {
      Print("     Maximum number of Pointer tables exceeded.");
      IERR = -kRsTooManyHeaders;
      ErrorLine(IERR);
      return;
    }
    previous = n;
    vkrslt.nGroups = std::max(vkrslt.nGroups, n);
    vkrslt.groupName[static_cast<std::size_t>(n)].assign(h.name);
    Fill(n, h.name, P, body, file, IREF, first + j);
    IERR = 0;
  }
  slot.selSup = IREF;
}

}  // namespace velkor
