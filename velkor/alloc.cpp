// Allocation of file areas: IAMS03, IAMD03, IAMI03 share one search, and
// the two list operations ALFR03 and ALSL03 that release uses as well.
//
// An area is looked for, in this order, at the bottom or top of the spare
// area, in the first fitting entry of the free-area list, and at the free
// end of the file.  No area starts below IPLU.  A negative file number
// holds the file to four fifths of its limit and moves on to later files of
// the same sector length and word precision; only when none has room is the
// asked file used up to its full limit, with a warning printed once per run.
#include <algorithm>
#include <array>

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
  std::string_view sizeWord;
  std::string_view pointerWord;
  std::string_view heading;
};

constexpr Kind kSingle{AreaUnit::Single, "IAMS03", "GByte file size.", " on the current version.",
                       "   * WARNING from IAMS03 *"};
constexpr Kind kDouble{AreaUnit::Double, "IAMD03", "GB file size.", " on the current processor.",
                       "   * WARNING from IAMD03 * "};
constexpr Kind kInteger{AreaUnit::Integer, "IAMI03", "GB file size.", " on the current processor.",
                        "   * WARNING from IAMI03 * "};

std::int64_t Fetch(std::string_view name) {
  std::int64_t v = 0;
  IDHS00(name, v, 2);
  return v;
}

// One call of an allocation function.
class Allocation {
 public:
  Allocation(const Kind& kind, std::int64_t IFILE, std::int64_t NW)
      : kind_(kind), passed_(IFILE), NW_(NW) {}

  std::int64_t Run(std::int64_t& IFILE);

 private:
  // Sector length, precision and length in file words of file F; false
  // when F is not open.
  bool Measure(std::int64_t F);
  std::int64_t Result(std::int64_t s) const {
    switch (kind_.unit) {
      case AreaUnit::Single: return (s - 1) * nspi_ + 1;
      case AreaUnit::Double: return (s - 1) / prec_ + 1;
      case AreaUnit::Integer: return s;
    }
    return s;
  }
  bool Spare(std::int64_t F, std::int64_t& s);
  bool List(std::int64_t F, std::int64_t& s);
  bool End(std::int64_t F, std::int64_t& s);
  std::int64_t Fail(std::int64_t code, std::int64_t F, std::int64_t& IFILE);
  void Report(std::int64_t code) const;
  void Leaving(std::int64_t result, std::int64_t F) const {
    if (vk.IPSWAL < 3) return;
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING ").text(kind_.name).text(" : ").text(kind_.name)
              .text("=").i(result, 15).text(" IFILE=").i(F, 4));
  }

  const Kind& kind_;
  std::int64_t passed_;
  std::int64_t NW_;
  std::int64_t nspi_ = 2, nws_ = 0, prec_ = 0, L_ = 0;
  // The words read last, for the messages.
  std::int64_t state_ = 0, limitWord_ = 0, limit_ = 0, lowest_ = 0, end_ = 0;
};

bool Allocation::Measure(std::int64_t F) {
  const std::int64_t perSector = NWSI02(F);
  prec_ = MDPR02(F);
  nws_ = perSector < 0 ? -perSector : perSector;
  // A file that is not open has no sectors to hand out.
  if (nws_ == 0 || prec_ <= 0) return false;
  switch (kind_.unit) {
    case AreaUnit::Single: L_ = nws_ * ((NW_ - 1) / nspi_ / nws_ + 1); break;
    case AreaUnit::Double: L_ = nws_ * ((prec_ * NW_ - 1) / nws_ + 1); break;
    case AreaUnit::Integer: L_ = nws_ * ((NW_ - 1) / nws_ + 1); break;
  }
  return true;
}

// Do the words from `start` up to `end` hold `length` words?  Formed wide:
// the words come from the file's account and may be anything.
bool Holds(std::int64_t start, std::int64_t end, std::int64_t length) {
  return static_cast<__int128>(end) - length >= start;
}

// The spare area, from its bottom or else its top.
bool Allocation::Spare(std::int64_t F, std::int64_t& s) {
  std::int64_t ipsl1 = Get(At(F, kSpare1));
  std::int64_t ipsl2 = Get(At(F, kSpare2));
  // An empty spare area has no start.
  if (ipsl1 <= 0 || !Holds(ipsl1, ipsl2, L_)) return false;
  if (ipsl1 >= lowest_) {
    s = ipsl1;
    ipsl1 += L_;
    Put(At(F, kSpare1), ipsl1);
  } else if (Holds(lowest_, ipsl2, L_)) {
    ipsl2 -= L_;
    Put(At(F, kSpare2), ipsl2);
    s = ipsl2;
  } else {
    return false;
  }
  if (ipsl2 - ipsl1 <= 0) ALSL03(F);
  return true;
}

// The first entry of the free-area list that fits.
bool Allocation::List(std::int64_t F, std::int64_t& s) {
  const std::int64_t ipsl1 = Get(At(F, kSpare1));
  const std::int64_t ipsl2 = Get(At(F, kSpare2));
  if (Holds(ipsl1, ipsl2, L_) || ipsl1 <= lowest_) return false;
  const std::int64_t B = Get(2);
  std::int64_t P = Get(At(F, kList));
  for (std::int64_t blocks = 0; P > 0 && blocks < MaxBlocks() && !Sticky(); ++blocks) {
    const std::int64_t n = Entries(Get(P + 1), B);
    for (std::int64_t i = 1; i <= n; ++i) {
      std::int64_t st = Get(P + 2 * i);
      std::int64_t en = Get(P + 2 * i + 1);
      // An entry reaching past the file's limit is damage, not room.
      if (!Holds(st, en, L_) || (limitWord_ > 0 && en > limitWord_)) continue;
      if (st >= lowest_) {
        s = st;
        st += L_;
        Put(P + 2 * i, st);
      } else if (Holds(lowest_, en, L_)) {
        en -= L_;
        Put(P + 2 * i + 1, en);
        s = en;
      } else {
        continue;
      }
      if (en - st <= 0) ClearEntry(P, i, n, false);
      return true;
    }
    P = Get(P);
  }
  return false;
}

// The free end of the file, below the limit in force.
bool Allocation::End(std::int64_t F, std::int64_t& s) {
  std::int64_t ipl1 = Get(At(F, kEnd));
  end_ = ipl1;
  if (!Holds(ipl1, limit_, L_)) return false;
  if (ipl1 >= lowest_) {
    s = ipl1;
    Put(At(F, kEnd), ipl1 + L_);
    return true;
  }
  if (!Holds(lowest_, limit_, L_)) return false;
  // The words between the end and the lowest word become the spare area.
  const std::int64_t ipsl1 = Get(At(F, kSpare1));
  if (ipsl1 > 0) ALFR03(F, ipsl1, Get(At(F, kSpare2)));
  Put(At(F, kSpare1), ipl1);
  Put(At(F, kSpare2), lowest_);
  s = lowest_;
  Put(At(F, kEnd), lowest_ + L_);
  return true;
}

void Allocation::Report(std::int64_t code) const {
  ErrorHeading(kind_.name, 2);
  Print(ErrorFlag(code, 3).text("  IFILE=").i(passed_, 5).text("  NW=").i(NW_, 8));
}

std::int64_t Allocation::Fail(std::int64_t code, std::int64_t F, std::int64_t& IFILE) {
  vk.IERR = code;
  IFILE = F;
  if (code == -319) {
    ErrorHeading(kind_.name, 2);
    const Line line = Line().blanks(5).text("File is protected against writing. IFILE=")
                          .i(passed_, 5);
    Print(line);
    PageLine(line.str());
  } else if (code != -3 || vk.IPSWAL >= 0) {
    Report(code);
    if (code == -3) {
      const Line where = Line().blanks(5)
                             .text("Allocation not possible or space not available in file")
                             .i(passed_, 5);
      Print(where);
      PageLine("");
      PageLine(" *** Error in DHS file area allocation.");
      PageLine(where.str());
      if (lowest_ > limit_ - L_ || end_ > limit_ - L_)
        PageLine(Line().blanks(5).text("Previous allocation plus the present request will exceed")
                     .str());
      const std::int64_t G = Fetch("NBYIN") * ((limit_ / 1024 + 1) / 1024 / 1024);
      PageLine(Line().blanks(5).text("allocation limit").i(limit_, 20).text(" corresponding to")
                   .i(G, 10).text(kind_.sizeWord).str());
      PageLine(Line().blanks(5).text("Largest integer pointer is")
                   .i(INT64_MAX, 20).text(kind_.pointerWord).str());
    }
    if (code != -2) {
      Print(Line().blanks(5).text("Dump of allocation account of file").i(F, 5)
                .text(" is attempted"));
      vk.IERR = 0;
      ALDU03(F);
      vk.IERR = code;
    }
  }
  Leaving(0, F);
  return 0;
}

std::int64_t Allocation::Run(std::int64_t& IFILE) {
  if (vk.IPSWAL >= 3) {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING ").text(kind_.name).text(" : IFILE=").i(passed_, 5)
              .text(" NW=").i(NW_, 8));
  }
  std::int64_t F = passed_ < 0 ? -passed_ : passed_;
  if (F == 0 || F > vk.nmdfStartup || NW_ <= 0) return Fail(-2, F, IFILE);
  nspi_ = Fetch("NSPI");
  if (nspi_ <= 0) nspi_ = 1;
  if (!Measure(F)) return Fail(Sticky() ? -1 : -2, F, IFILE);
  if (!Present()) return Fail(-3, F, IFILE);
  std::int64_t s = 0;
  bool found = false;
  for (;;) {
    state_ = Get(At(F, kState));
    if (state_ > 0 && state_ != 3) {
      if (vk.IPSWAL >= 4) ALDU03(F);
      lowest_ = Get(At(F, kLowest));
      limitWord_ = Get(At(F, kLimit));
      limit_ = passed_ < 0 ? 8 * (limitWord_ / 10) : limitWord_;
      found = Spare(F, s) || List(F, s);
      if (!found) {
        if (vk.IERR != 0) return Fail(-1, F, IFILE);
        found = End(F, s);
      }
      if (found) break;
    }
    if (vk.IERR < 0) return Fail(-1, F, IFILE);
    if (passed_ > 0) break;
    // A later file of the same kind.
    const std::int64_t sector = NWSI02(F);
    const std::int64_t prec = MDPR02(F);
    std::int64_t next = 0;
    for (std::int64_t j = F + 1; j <= vk.nmdfStartup && next == 0; ++j)
      if (NWSI02(j) == sector && MDPR02(j) == prec && sector != 0) next = j;
    if (next == 0) break;
    F = next;
    Measure(F);
  }
  if (!found && passed_ < 0 && !Sticky()) {
    // No later file has room: the file asked for, up to its full limit.
    vk.IERR = 3;
    bool& warned = vk.spaceWarned[static_cast<std::size_t>(kind_.unit)];
    if (!warned) {
      warned = true;
      PrintBlank();
      PrintBlank();
      Print(kind_.heading);
      Print(Line().blanks(5).text("Remaining space in MD-file").i(passed_, 5).text(" is small."));
      PrintBlank();
    }
    F = -passed_;
    Measure(F);
    state_ = Get(At(F, kState));
    // A file without an account, or a read-only one, is not allocated from.
    if (state_ > 0 && state_ != 3) {
      lowest_ = Get(At(F, kLowest));
      limitWord_ = Get(At(F, kLimit));
      limit_ = limitWord_;
      found = End(F, s);
    }
    if (vk.IERR < 0) return Fail(-1, F, IFILE);
  }
  if (!found) return Fail(state_ == 3 || limitWord_ < 0 ? -319 : -3, F, IFILE);
  if (vk.IPSWAL >= 4) ALDU03(F);
  // A start no position of the caller's kind can name comes from damage.
  if (s < 1 || (kind_.unit == AreaUnit::Single &&
                static_cast<__int128>(s - 1) * nspi_ + 1 > INT64_MAX))
    return Fail(-1, F, IFILE);
  const std::int64_t result = Result(s);
  if (vk.IERR < 0) {
    Fail(-1, F, IFILE);
    return result;
  }
  Leaving(result, F);
  IFILE = F;
  return result;
}

std::int64_t Allocate(const Kind& kind, std::int64_t& IFILE, std::int64_t NW) {
  if (Sticky()) return 0;
  if (vk.IERR > 0) vk.IERR = 0;
  Allocation call(kind, IFILE, NW);
  return call.Run(IFILE);
}

}  // namespace

std::int64_t IAMS03(std::int64_t& IFILE, std::int64_t NW) { return Allocate(kSingle, IFILE, NW); }

std::int64_t IAMD03(std::int64_t& IFILE, std::int64_t NW) { return Allocate(kDouble, IFILE, NW); }

std::int64_t IAMI03(std::int64_t& IFILE, std::int64_t NW) {
  if (Sticky()) return 0;
  const std::int64_t F = IFILE < 0 ? -IFILE : IFILE;
  // Files of 4-byte integers are allocated in single-precision units.
  if (F >= 1 && F <= vk.nmdfStartup && NW > 0 && MDIP02(F) == 1 && Fetch("NSPI") != 1) {
    if (vk.IERR > 0) vk.IERR = 0;
    if (vk.IPSWAL >= 3) {
      PrintBlank();
      Print(Line().blanks(5).text("ENTERING IAMI03 : IFILE=").i(IFILE, 5).text(" NW=").i(NW, 8));
    }
    const std::int64_t passed = IFILE;
    const std::int64_t result = IAMS03(IFILE, NW);
    if (vk.IPSWAL >= 4) ALDU03(IFILE < 0 ? -IFILE : IFILE);
    if (vk.IERR < 0) {
      vk.IERR = -1;
      ErrorHeading("IAMI03", 2);
      Print(ErrorFlag(-1, 3).text("  IFILE=").i(passed, 5).text("  NW=").i(NW, 8));
    } else if (vk.IPSWAL >= 3) {
      PrintBlank();
      Print(Line().blanks(5).text("LEAVING IAMI03 : IAMI03=").i(result, 15).text(" IFILE=")
                .i(IFILE, 4));
    }
    return result;
  }
  return Allocate(kInteger, IFILE, NW);
}

void ALFR03(std::int64_t IFILE, std::int64_t START, std::int64_t END) {
  if (Sticky()) return;
  const std::int64_t B = Get(2);
  if (Get(At(IFILE, kSpare1)) <= 0) {
    Put(At(IFILE, kSpare1), START);
    Put(At(IFILE, kSpare2), END);
    return;
  }
  std::int64_t link = At(IFILE, kList);  // the word that names the next block
  std::int64_t P = Get(link);
  for (std::int64_t blocks = 0; P > 0 && blocks < MaxBlocks() && !Sticky(); ++blocks) {
    const std::int64_t n = Entries(Get(P + 1), B);
    for (std::int64_t i = 1; i <= n; ++i) {
      if (Get(P + 2 * i) > 0) continue;
      Put(P + 2 * i, START);
      Put(P + 2 * i + 1, END);
      return;
    }
    if (2 * n + 3 < B) {
      Put(P + 1, n + 1);
      Put(P + 2 * (n + 1), START);
      Put(P + 2 * (n + 1) + 1, END);
      return;
    }
    link = P;
    P = Get(P);
  }
  if (Sticky()) return;
  // A new block at the end of the chain (or as the file's first block).
  const std::int64_t Q = IACD03(kArray, B);
  if (Sticky()) return;
  Put(link, Q);
  Put(Q, 0);
  Put(Q + 1, 1);
  Put(Q + 2, START);
  Put(Q + 3, END);
}

void ALSL03(std::int64_t IFILE) {
  if (Sticky()) return;
  const std::int64_t B = Get(2);
  std::int64_t best = 0, bestBlock = 0, bestEntry = 0, bestCount = 0;
  std::int64_t P = Get(At(IFILE, kList));
  for (std::int64_t blocks = 0; P > 0 && blocks < MaxBlocks() && !Sticky(); ++blocks) {
    const std::int64_t n = Entries(Get(P + 1), B);
    for (std::int64_t i = 1; i <= n; ++i) {
      const std::int64_t st = Get(P + 2 * i);
      if (st > 0 && st > best) {
        best = st;
        bestBlock = P;
        bestEntry = i;
        bestCount = n;
      }
    }
    P = Get(P);
  }
  if (Sticky()) return;
  if (best == 0) {
    Put(At(IFILE, kSpare1), 0);
    Put(At(IFILE, kSpare2), 0);
    return;
  }
  const std::int64_t end = Get(bestBlock + 2 * bestEntry + 1);
  ClearEntry(bestBlock, bestEntry, bestCount, true);
  Put(At(IFILE, kSpare1), best);
  Put(At(IFILE, kSpare2), end);
}

}  // namespace velkor
