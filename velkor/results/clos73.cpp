// Close of the current results files (CLOS73).
#include <string_view>

#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/util/startup.h"
#include "velkor/dhs.h"
#include "velkor/interface/qiftool.h"
#include "velkor/line.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/results/writers.h"
#include "velkor/version.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

void Free(std::int64_t s) {
  Slot(s).fileNo = 0;
  Slot(s).fileKind.assign("");
  Slot(s).selSup = -1;
}

void Failure(int code, std::string_view cause) {
  Print(Line(" *** ERROR CLOS73, FLAG=").i(code, 6).text(cause));
}

// Drop every data-group header, last first; false when a temporary table's
// array could not be given back.
bool ReleaseHeaders(int& IERR) {
  while (vkrslt.nGroups != 0) {
    const std::int64_t n = vkrslt.nGroups;
    const std::int64_t ind = kHeaderWords * (n - 1) + 1;
    if (vkrslt.traceLevel > 2)
      Print(Line("     CLOS73, Release of data group, IDGR: ")
                .text(vkrslt.groupName[static_cast<std::size_t>(n)].view())
                .i(Header(n, Hw::NRTAB) % 10, 8).i(ind, 8).i(Header(n, Hw::NWALL), 8));
    if (Header(n, Hw::NWALL) < 0) {
      // The registry's status takes the place of IERR, unless the chunk
      // release has left it negative.
      int status = IERR;
      ReleaseTableArray(Header(n, Hw::IATAB), status);
      if (status < 0 && status != IERR) {
        IERR = -kRsScratchNotLocated;
        Failure(IERR, " Scratch array not located.");
        return false;
      }
      if (IERR >= 0) IERR = status;
    }
    for (int w = 1; w <= kHeaderWords; ++w) Header(n, static_cast<Hw>(w)) = 0;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign("");
    --vkrslt.nGroups;
    vkrslt.lookupCache = 0;
  }
  return true;
}

void CloseFormatted(std::int64_t s) {
  if (!SlotIs(s, "FORMATTED")) return;
  platform::fio::Close(static_cast<int>(Slot(s).fileNo));
  Slot(s).fileNo = 0;
  Slot(s).fileKind.assign("");
}

}  // namespace

std::int64_t ResultsFileOpenings() { return vkrslt.openings; }

int ResultsInputFile() {
  const std::int64_t in = vkrslt.curIn;
  return SlotIs(in, "VELKOR") ? static_cast<int>(Slot(in).fileNo) : 0;
}

void CLOS73(int IOPT, int& IERR) {
  ++vkrslt.openings;
  IERR = 0;
  const std::int64_t in = vkrslt.curIn;
  const std::int64_t out = vkrslt.curOut;
  if (SlotIs(out, "VELKOR") || SlotIs(in, "VELKOR")) {
    // The unused rests of the record chunks go back to their file.
    std::int64_t unused = 0;
    CHNK73("", {}, 0, 0, unused, 0, IERR);
    if (!ReleaseHeaders(IERR)) return;
    if (SlotIs(out, "VELKOR") && SlotIs(in, "VELKOR") && Slot(out).fileNo == Slot(in).fileNo) {
      MACL02(Slot(out).fileNo);
      Free(out);
      Free(in);
    } else {
      for (const std::int64_t s : {out, in}) {
        if (!SlotIs(s, "VELKOR")) continue;
        MACL02(Slot(s).fileNo);
        Free(s);
      }
    }
    if (IERR < 0) {
      IERR = -kRsCloseFailed;
      Failure(IERR, " Error closing result file.");
      return;
    }
  }
  CloseFormatted(out);
  CloseFormatted(in);
  // UNFORMATTED files stay open; what was written to them is flushed, so
  // that an end of the program after this loses nothing.
  for (const std::int64_t s : {out, in})
    if (SlotIs(s, "UNFORMATTED")) platform::fio::Flush(static_cast<int>(Slot(s).fileNo));
  if (IOPT >= 0) return;
  const VersionTexts toolkit(VERSION_6);
  utilka::AUXEND(toolkit.name.view());
  utilka::AUXSTP(0);
}

}  // namespace velkor
