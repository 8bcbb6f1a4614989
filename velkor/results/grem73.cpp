// Reading a run of words of a record of a VELKOR results file (GREM73,
// GREM73_R into single precision, GREM73_D into double precision): the
// record is found by its reference values and the words from word IPOINT
// on are delivered, as many as the caller's array takes.
//
// IERR is not cleared: it keeps the lookup's status unless a step replaces
// it.  A reference-value count outside 0 ... 3 is refused (7338), a header
// without a readable table has no record (7306) and a first word before
// the record's first is outside the record (7332): nothing is read then.
#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

// Takes the line by value, so a caller can pass a temporary and print the returned copy with the
// reference values appended.
Line RefLine(Line line, std::span<const std::int64_t> ref) {
  for (const std::int64_t r : ref) line.i(r, 8);
  return line;
}

// Shared body of the three entry points; T is the caller's precision, while the file's precision
// comes from the group header. The path is group name to header, header to table slot, slot to
// record address, then length word and data. Each step needs the result of the one before.
template <typename T>
void Grem(std::string_view routine, std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF,
          int IPOINT, std::span<T> RDATA, int& NREC, int& IERR) {
  int IND = 0, nr = 0, IREC = 0;
  LDGR73(IDGR, IND, nr, IREC, IERR);
  const std::int64_t in = vkrslt.curIn;
  if (seq::IsSequential(in)) {
    // The routine name is more than a message label: it also selects the member that continues a
    // sequential read, so the strings passed by the wrappers must match these.
    const GremMember member = routine == "GREM73" ? GremMember::Plain : (routine == "GREM73_R" ? GremMember::R : GremMember::D);
    return SeqContinue(member, IDGR, IREC, NWG, IPOINT, RDATA, NREC, IERR);
  }
  if (!SlotIs(in, "VELKOR")) {
    IERR = -kRsImpossibleType;
    Print(Line("     Impossible file type for operation. ").text(SlotKind(in)));
    ReaderErrorReturn(routine, IERR);
    return;
  }
  // Values missing from a short IREF stay 0 and later fail the test for at least 1; values beyond
  // the third are ignored.
  std::array<std::int64_t, 3> ref{};
  for (std::size_t k = 0; k < ref.size() && k < IREF.size(); ++k) ref[k] = IREF[k];
  const int count = NREF == 0 ? 1 : NREF;
  // The clamp only keeps the printed span inside ref. An NREF of 7 shows three values here and is
  // refused further down.
  const std::span<const std::int64_t> shown(ref.data(), static_cast<std::size_t>(std::clamp(count, 1, 3)));
  if (vkrslt.traceLevel >= 4) Print(RefLine(Line("     GREM73, IDGR: ").text(IDGR), shown));
  if (IND == 0) {
    IERR = kRsNoTable;
    if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table does not exist, IDGR: ").text(IDGR));
    return;
  }
  if (count < 1 || count > 3) {
    IERR = kRsWrongRefCount;
    return;
  }
  // IND is the 1-based position of the header's first word, kHeaderWords * (n - 1) + 1; this turns
  // it back into header number n.
  const std::int64_t n = (IND - 1) / kHeaderWords + 1;
  const auto outside = [&] {
    IERR = kRsOutsideTable;
    if (vkrslt.traceLevel >= 1)
      Print(RefLine(Line("     Reference outside pointer table.").text(" IDGR: ").text(IDGR).text(" NREF:")
                        .i(NREF, 4).text(" IREF:"),
                    shown));
  };
  bool inside = true;
  if (count == 1) {
    // A single reference is bounded by NWTAB and not by the size NWALL, so a temporary table,
    // whose NWALL is negative, can still be read this way.
    inside = Header(n, Hw::NWTAB) != 0 && ref[0] >= 1 && ref[0] <= Header(n, Hw::NWTAB);
    // The position is stored once the reference is accepted, even if the slot then turns out to
    // hold no record.
    if (inside) Header(n, Hw::IDSEQ) = ref[0];
  } else {
    if (count == 2 && Header(n, Hw::NWALL) <= 0) {
      IERR = kRsTemporary;
      if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table is temporary and not completed.").text(IDGR));
      return;
    }
    // With two or three values each one is checked against its own dimension, since a value too
    // large in one of them could otherwise lead to another record's slot.
    const std::int64_t sizes[3] = {Header(n, Hw::NWALL), Header(n, Hw::NWALL2), Header(n, Hw::NWALL3)};
    inside = sizes[0] > 0;
    for (int k = 0; k < count; ++k)
      inside = inside && ref[static_cast<std::size_t>(k)] >= 1 && ref[static_cast<std::size_t>(k)] <= sizes[k];
    if (inside) {
      Header(n, Hw::IDSEQ) = ref[0];
      Header(n, Hw::IDSEQ2) = ref[1];
      if (count == 3) Header(n, Hw::IDSEQ3) = ref[2];
    }
  }
  const std::optional<std::int64_t> slot = inside ? SlotAddress(n, count, ref) : std::nullopt;
  if (!slot) return outside();
  std::int64_t address = 0;
  // A failed table read gives a negative status and an error return, unlike the positive statuses
  // for references that merely lead to no record.
  if (!ReadSlot(n, *slot, address)) {
    IERR = -kRsReadTable;
    Print(Line("     Error reading from pointer table. IDGR: ").text(IDGR));
    ReaderErrorReturn(routine, IERR);
    return;
  }
  if (address <= 0) {
    IERR = kRsNoRecord;
    if (vkrslt.traceLevel >= 1)
      Print(RefLine(Line("     Record does not exist.").text(" IDGR: ").text(IDGR).text(" NREF:").i(NREF, 4)
                        .text(" IREF:"),
                    shown));
    return;
  }
  const std::int64_t file = Header(n, Hw::IFTAB);
  // The hundreds of the type code give the precision: 213 / 100 = 2 means double words, 113 / 100
  // = 1 single words.
  const bool dp = Header(n, Hw::NRTAB) / 100 >= 2;
  const auto readFailure = [&] {
    IERR = -kRsReadFile;
    Print(Line("     Error reading from results file. IDGR: ").text(IDGR).i(IPOINT, 8).i(NREC, 8));
    ReaderErrorReturn(routine, IERR);
  };
  const double first = LengthWord(file, address, dp);
  std::int64_t ip = address;
  if (Sticky()) return readFailure();
  // A length that cannot be turned into a whole number becomes 0 and is reported as a destroyed
  // record below.
  const std::int64_t nw = NearestWord(first).value_or(0);
  // Until the data is read NWG holds the record's full length, which the caller still gets when
  // IPOINT lies outside the record.
  NWG = static_cast<int>(std::clamp<std::int64_t>(nw, INT32_MIN, INT32_MAX));
  if (nw <= 0) {
    IERR = -kRsDestroyed;
    Print(Line("     Record is empty or destroyed.").text(" IDGR:").text(IDGR));
    Print(Line("     POINTER:").i(address, 12).text(" NWG:").i(nw, 8));
    Print(RefLine(Line("     NREF:").i(NREF, 4).text(" IREF:"), shown));
    ReaderErrorReturn(routine, IERR);
    return;
  }
  if (IPOINT > nw || IPOINT < 1) {
    IERR = kRsOutsideRecord;
    if (vkrslt.traceLevel >= 1)
      Print(Line("     Pointer is outside record size. ").text(IDGR).i(ref[0], 8).i(IPOINT, 8));
    return;
  }
  // Words count from 1 at the record's address. With nw = 10 and IPOINT = 8, take is 3 and the
  // read starts at address + 7.
  std::int64_t take = nw - IPOINT + 1;
  // Neither NREC nor the span alone is relied on; the smaller one limits the read, and a negative
  // NREC counts as no room.
  const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(NREC, static_cast<std::int64_t>(RDATA.size())));
  if (take > room) {
    take = room;
    // The words that fit are still delivered: with room for 2 of 3, NWG becomes 2 beside this
    // status. With no room nothing is read and NWG is 0.
    IERR = kRsLongerThanBuffer;
  }
  NWG = static_cast<int>(take);
  ip = address + IPOINT - 1;
  if (take > 0) {
    // Equal precisions read straight into the caller's array. The inner choice is made at compile
    // time because each read routine takes a span of its own type.
    if (dp == std::is_same_v<T, double>) {
      if constexpr (std::is_same_v<T, double>) MARD02(file, ip, take, RDATA.first(static_cast<std::size_t>(take)));
      else MARS02(file, ip, take, RDATA.first(static_cast<std::size_t>(take)));
    } else if (dp) {
      // Double words for a float caller pass through a buffer and are rounded to single precision.
      std::vector<double> words(static_cast<std::size_t>(take));
      MARD02(file, ip, take, words);
      for (std::size_t k = 0; k < words.size(); ++k) RDATA[k] = static_cast<T>(words[k]);
    } else {
      std::vector<float> words(static_cast<std::size_t>(take));
      MARS02(file, ip, take, words);
      for (std::size_t k = 0; k < words.size(); ++k) RDATA[k] = static_cast<T>(words[k]);
    }
  }
  // One test covers all the read branches, so on failure NWG and RDATA may already have been
  // changed.
  if (Sticky()) return readFailure();
  if (vkrslt.traceLevel >= 4) {
    Line line;
    line.blanks(19).text(Line().text(IDGR).padded(8));
    // The trace has four columns, and those beyond the delivered words print as 0.
    for (std::size_t k = 0; k < 4; ++k) line.e(k < static_cast<std::size_t>(take) ? static_cast<double>(RDATA[k]) : 0.0, 16, 8, 1);
    Print(line);
  }
}

}  // namespace

// Delivers the same single-precision words as GREM73_R; the two differ in the name on error
// returns and in the member used for sequential files.
void GREM73(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
            std::span<float> RDATA, int& NREC, int& IERR) {
  Grem<float>("GREM73", IDGR, NWG, IREF, NREF, IPOINT, RDATA, NREC, IERR);
}

void GREM73_R(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
              std::span<float> RDATA, int& NREC, int& IERR) {
  Grem<float>("GREM73_R", IDGR, NWG, IREF, NREF, IPOINT, RDATA, NREC, IERR);
}

void GREM73_D(std::string_view IDGR, int& NWG, std::span<const int> IREF, int NREF, int IPOINT,
              std::span<double> RDATA, int& NREC, int& IERR) {
  Grem<double>("GREM73_D", IDGR, NWG, IREF, NREF, IPOINT, RDATA, NREC, IERR);
}

}  // namespace velkor
