// Release of file areas: REMS03, REMD03, REMI03.
//
// The released area [S, E) is whole sectors, as the allocation of the same
// count took them.  Only the nearest merges are made: the free end of the
// file absorbs the last area, the spare area absorbs an area just below or
// above it, and list entries absorb an area released below the spare area.
// An area above the spare area becomes the spare area itself, the old one
// going into the list.
#include <string>

#include "velkor/account.h"
#include "velkor/acctwords.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using namespace acct;

namespace {

struct Kind {
  AreaUnit unit;
  std::string_view name;
  int headBlanks;  // empty lines before the error and warning headings
  bool flagBlank;  // an empty line before the flag, dump and leaving lines
  int ipWidth;
  int nwWidth;
};

constexpr Kind kSingle{AreaUnit::Single, "REMS03", 3, true, 15, 10};
constexpr Kind kDouble{AreaUnit::Double, "REMD03", 2, false, 15, 10};
constexpr Kind kInteger{AreaUnit::Integer, "REMI03", 3, true, 5, 5};

class Release {
 public:
  Release(const Kind& kind, std::int64_t IFILE, std::int64_t IP, std::int64_t NW)
      : kind_(kind), IFILE_(IFILE), IP_(IP), NW_(NW), start_(IP) {}

  void Run();
  // The closing steps after the area has been placed (or a hand-over).
  void Finish();

 private:
  void Blanks(int n) const {
    for (int i = 0; i < n; ++i) PrintBlank();
  }
  void FlagLine(std::string_view label, std::int64_t flag) const {
    if (kind_.flagBlank) PrintBlank();
    Print(Line().blanks(5).text(label).i(flag, 3).text(" IFILE=").i(IFILE_, 5).text(" IP=")
              .i(start_, kind_.ipWidth).text(" NW=").i(NW_, kind_.nwWidth));
  }
  void Leaving() const {
    if (vk.IPSWAL < 3) return;
    if (kind_.flagBlank) PrintBlank();
    Print(Line().blanks(5).text("LEAVING ").text(kind_.name));
  }
  void Fail(std::int64_t code);
  // Warning 1: the area was not allocated; the release stops.
  void NotAllocated() { vk.IERR = 1; }
  void Place(std::int64_t S, std::int64_t E);
  void Merge(std::int64_t S, std::int64_t E, bool joinSpare);

  const Kind& kind_;
  std::int64_t IFILE_, IP_, NW_;
  std::int64_t start_;  // the start shown in the lines
};

void Release::Fail(std::int64_t code) {
  vk.IERR = code;
  ErrorHeading(kind_.name, kind_.headBlanks);
  FlagLine("ERROR FLAG =", code);
  if (kind_.flagBlank) PrintBlank();
  Print(Line().blanks(5).text("DUMP OF ALLOCATION ACCOUNT OF FILE").i(IFILE_, 5)
            .text(" IS ATTEMPTED"));
  vk.IERR = 0;
  ALDU03(IFILE_);
  vk.IERR = code;
  Leaving();
}

// Step 8: merge [S, E) with the list entries it touches, then store it.
void Release::Merge(std::int64_t S, std::int64_t E, bool joinSpare) {
  const std::int64_t B = Get(2);
  std::int64_t P = Get(At(IFILE_, kList));
  for (std::int64_t blocks = 0; P > 0 && blocks < MaxBlocks() && !Sticky(); ++blocks) {
    std::int64_t n = Entries(Get(P + 1), B);
    for (std::int64_t i = 1; i <= n; ++i) {
      const std::int64_t st = Get(P + 2 * i);
      const std::int64_t en = Get(P + 2 * i + 1);
      bool join = false;
      if (st == S) return NotAllocated();
      if (st > S) {
        if (E > st) return NotAllocated();
        if (E == st) {
          E = en;
          join = true;
        }
      } else {
        if (S < en) return NotAllocated();
        if (S == en) {
          S = st;
          join = true;
        }
      }
      if (join) {
        ClearEntry(P, i, n, false);
        n = Entries(Get(P + 1), B);
      }
    }
    P = Get(P);
  }
  if (Sticky()) return;
  if (joinSpare) {
    Put(At(IFILE_, kSpare1), S);
    Put(At(IFILE_, kSpare2), E);
  } else {
    ALFR03(IFILE_, S, E);
  }
}

// Step 7: place [S, E) against the spare area.
void Release::Place(std::int64_t S, std::int64_t E) {
  const std::int64_t ipsl1 = Get(At(IFILE_, kSpare1));
  const std::int64_t ipsl2 = Get(At(IFILE_, kSpare2));
  if (S > ipsl2) {
    const std::int64_t ipl1 = Get(At(IFILE_, kEnd));
    if (S >= ipl1 || E > ipl1) return NotAllocated();
    if (E == ipl1) return Put(At(IFILE_, kEnd), S);
    if (ipsl1 > 0) ALFR03(IFILE_, ipsl1, ipsl2);
    Put(At(IFILE_, kSpare1), S);
    Put(At(IFILE_, kSpare2), E);
    return;
  }
  if (S == ipsl2) {
    const std::int64_t ipl1 = Get(At(IFILE_, kEnd));
    if (E > ipl1) return NotAllocated();
    if (E == ipl1) {
      Put(At(IFILE_, kEnd), ipsl1);
      ALSL03(IFILE_);
      return;
    }
    Put(At(IFILE_, kSpare2), E);
    return;
  }
  if (S >= ipsl1) return NotAllocated();
  if (E > ipsl1) return NotAllocated();
  if (E == ipsl1) return Merge(S, ipsl2, true);
  Merge(S, E, false);
}

void Release::Run() {
  if (vk.IPSWAL >= 3) {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING ").text(kind_.name).text(" : IFILE=").i(IFILE_, 5)
              .text(" IP=").i(IP_, kind_.ipWidth).text(" NW=").i(NW_, kind_.nwWidth));
  }
  if (IFILE_ <= 0 || IFILE_ > vk.nmdfStartup) return Fail(-2);
  const std::int64_t perSector = NWSI02(IFILE_);
  const std::int64_t prec = MDPR02(IFILE_);
  std::int64_t nspi = 2;
  IDHS00("NSPI", nspi, 2);
  if (nspi <= 0) nspi = 1;
  const std::int64_t NWS = perSector < 0 ? -perSector : perSector;
  if (NWS == 0) {
    if (kind_.unit == AreaUnit::Double && !Sticky()) {
      // Nothing of a file that is not open is released.
      vk.IERR = 0;
      Blanks(kind_.headBlanks);
      Print(" *** WARNING FROM REMD03 ***");
      Print(Line().blanks(5).text("Attempt to release area on file that was not open."));
      FlagLine("STATUS FLAG =", 0);
      return;
    }
    return Fail(Sticky() ? -1 : -2);
  }
  if (kind_.unit == AreaUnit::Integer && MDIP02(IFILE_) == 1 && nspi != 1) {
    REMS03(IFILE_, IP_, NW_);
    return Finish();
  }
  std::int64_t W = IP_;
  std::int64_t sectors = 0;
  switch (kind_.unit) {
    case AreaUnit::Single:
      W = nspi != 1 ? IP_ / nspi + 1 : IP_;
      sectors = (NW_ - 1) / nspi / NWS + 1;
      break;
    case AreaUnit::Double:
      W = (IP_ - 1) * prec + 1;
      sectors = (prec * NW_ - 1) / NWS + 1;
      break;
    case AreaUnit::Integer:
      sectors = (NW_ - 1) / NWS + 1;
      break;
  }
  start_ = W;
  const std::int64_t S = (W + NWS - 2) / NWS * NWS + 1;
  const std::int64_t E = S + NWS * sectors;
  if (S != W || W <= 0 || NW_ <= 0) return Fail(-2);
  if (vk.IPSWAL >= 4) ALDU03(IFILE_);
  const std::int64_t state = Present() ? Get(At(IFILE_, kState)) : 0;
  if (Sticky()) return Fail(-1);
  if (state < 0 || (state == 0 && kind_.unit != AreaUnit::Double)) return Fail(-2);
  if (state == 0) {
    vk.IERR = 2;
    Blanks(kind_.headBlanks);
    Print(" *** WARNING FROM REMD03 ***");
    Print(Line().blanks(5).text("Attempt to release area on file without allocation."));
    FlagLine("STATUS FLAG =", 2);
    return;
  }
  Place(S, E);
  Finish();
}

void Release::Finish() {
  if (vk.IERR > 0) {
    if (vk.IPSWAL >= 0) {
      Blanks(kind_.headBlanks);
      Print(std::string(" *** WARNING FROM ") + std::string(kind_.name) + " ***");
      Print(Line().blanks(5).text("Attempt to release area that was not allocated."));
      FlagLine("ERROR FLAG =", vk.IERR);
    }
  } else if (vk.IERR < 0) {
    return Fail(-1);
  }
  if (vk.IPSWAL >= 4) {
    ALDU03(IFILE_);
    HOOK00();
  }
  Leaving();
}

void Run(const Kind& kind, std::int64_t IFILE, std::int64_t IP, std::int64_t NW) {
  if (Sticky()) return;
  vk.IERR = 0;
  Release call(kind, IFILE, IP, NW);
  call.Run();
}

}  // namespace

void REMS03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Run(kSingle, IFILE, IP, NW); }
void REMD03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Run(kDouble, IFILE, IP, NW); }
void REMI03(std::int64_t IFILE, std::int64_t IP, std::int64_t NW) { Run(kInteger, IFILE, IP, NW); }

}  // namespace velkor
