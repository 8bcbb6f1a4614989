// The copy of a results file (MRES73) and its record readers: every data
// group of the current input file into the current output file, record by
// record, between the addressable ("VELKOR") and the sequential
// ("FORMATTED", "UNFORMATTED") forms in either direction.
//
// Records travel in the copy's buffers of 8-byte or 4-byte values: the
// double-precision pass reads with the 8-byte reader and writes with the
// 8-byte writer, the single-precision pass with the 4-byte ones; a reader
// that meets the other precision reports 7354 and the copy changes pass.
// A record longer than the buffer is written in parts: its first part by
// the record writer, the rest through the run-of-words readers and writers
// in pieces of at most 1024 words.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"

namespace velkor {

namespace {

constexpr int kBuffer = 1028;
constexpr int kPiece = 1024;

template <typename T>
void Read(std::string_view routine, std::span<char> NAME, int& NWD, std::span<T> DATA, int& MAXW, int& STATUS) {
  STATUS = 0;
  const std::int64_t in = vkrslt.curIn;
  if (SlotIs(in, "VELKOR")) return WalkRecord<T>(routine, NAME, NWD, DATA, MAXW, STATUS);
  if (seq::IsSequential(in)) return SeqCopyRecord(NAME, NWD, DATA, MAXW, STATUS);
  STATUS = -kRsImpossibleType;
  Print(Line("     Impossible file type for operation. ").text(SlotKind(in)));
  ReaderErrorReturn(routine, STATUS);
}

// The working values of one copy.
struct Copy {
  Copy(int opt, int& status) : OPT(opt), STATUS(status) {}
  int OPT;
  int& STATUS;
  std::int64_t in = vkrslt.curIn;
  std::int64_t out = vkrslt.curOut;
  strlib::FText<8> name;
  int NWD = 0;
  int MAXW = kBuffer;
  int IREC = 0;
  int PRECD = 0;
  int NREF = 0;
  int K = 0;
  std::vector<float> single = std::vector<float>(kBuffer + 1, 0.0f);
  std::vector<double> wide = std::vector<double>(kBuffer + 1, 0.0);

  bool OutSequential() const { return seq::IsSequential(out); }

  void Fail() { Print(Line(" *** ERROR RETURN FROM MRES73, ERROR FLAG =").i(STATUS, 6)); }

  // A control record written with the 4-byte writer; false on a failure.
  bool Control(std::string_view record, std::vector<float> values, int count) {
    int maxw = kBuffer;
    int st = 0;
    values.resize(kBuffer, 0.0f);
    copy::PRES73(record, count, values, maxw, st);
    if (st < 0) {
      STATUS = st;
      return false;
    }
    STATUS = st;
    return true;
  }

  // The end of the input: a sequential output gets its "IEND".
  void End() {
    if (!OutSequential()) return;
    if (MAXW <= 0) MAXW = kBuffer;
    if (!Control("IEND", {1, 0, 0, 0}, 4)) Fail();
  }

  // The next data group of an addressable input made ready for its
  // records: 1 a group to copy, 0 none left, -1 a failure.
  int Group() {
    for (;;) {
      ++K;
      if (K > vkrslt.nGroups) return 0;
      name = vkrslt.groupName[static_cast<std::size_t>(K)];
      const std::int64_t n = K;
      std::int64_t code = Header(n, Hw::NRTAB);
      PRECD = static_cast<int>(std::max<std::int64_t>(code / 100, 1));
      IREC = static_cast<int>((code % 100) / 10);
      NREF = static_cast<int>(code % 10);
      if (name.view() == "RVNODDIS") {
        code = 100 * PRECD + 10 * IREC + NREF;
      } else {
        if (OutSequential() && Slot(out).fmtWidth > 16 && !Control("FORMAT16", {16.8f, 0, 0, 0}, 1)) return -1;
        Slot(out).fmtWidth = 16;
      }
      const bool hierarchy = name.view() == "HIERARCH" || name.view() == "HSUPTRAN";
      const int mode = OPT % 10;
      if (Header(n, Hw::IFTAB) != Slot(in).fileNo || (mode == 1 && hierarchy) || (mode == 2 && !hierarchy) ||
          Header(n, Hw::NWTAB) == 0)
        continue;
      if (Header(n, Hw::NWALL) < 0) {
        PTCL73(name.view(), STATUS);
        if (STATUS < 0) return -1;
      }
      std::array<int, 3> iref{static_cast<int>(Header(n, Hw::NWTAB)), 0, 0};
      Header(n, Hw::IDSEQ) = 0;
      Header(n, Hw::IPSEQ) = 0;
      if (NREF >= 2) {
        iref[1] = static_cast<int>(Header(n, Hw::NWTAB2));
        Header(n, Hw::IDSEQ2) = 0;
      }
      if (NREF >= 3) {
        iref[2] = static_cast<int>(Header(n, Hw::NWTAB3));
        Header(n, Hw::IDSEQ3) = 0;
      }
      if (!OutSequential() || NREF == 0 || NREF >= 2 || IREC == 4 || PRECD == 2) {
        PTAB73(name.view(), iref, static_cast<int>(code), STATUS);
        if (STATUS < 0) return -1;
      }
      return 1;
    }
  }

  // The rest of a record that did not fit the buffer, from word `NPOS` on.
  // False on a failure.
  template <typename T>
  bool LongRecord(std::span<T> buffer) {
    if (STATUS < 0) return false;
    int npos = std::min(NWD, MAXW) + 1;
    int IND = 0, irec = 0, st = 0;
    LDGR73(name.view(), IND, NREF, irec, st);
    IREC = irec;
    if (st < 0) {
      STATUS = st;
      return false;
    }
    if (st == kRsUnknownGroup) NREF = 1;
    std::array<int, 3> iref{};
    const auto at = [&](std::size_t k) { return static_cast<int>(NearestWord(buffer[k]).value_or(0)); };
    if (NREF == 0) {
      iref[0] = IND > 0 ? static_cast<int>(Header((IND - 1) / kHeaderWords + 1, Hw::IDSEQ)) : 0;
    } else {
      for (int i = 1; i <= std::min(NREF, 3); ++i) iref[static_cast<std::size_t>(i - 1)] = at(static_cast<std::size_t>(i));
      if (IREC == 3) iref[0] = at(2);
      if (IREC == 5 && NREF == 2) iref[1] = at(5);
    }
    const bool sequentialIn = seq::IsSequential(in);
    for (;;) {
      int maxw = kPiece;
      int rst = 0;
      const int before = NWD;
      if constexpr (std::is_same_v<T, double>) GREM73_D(name.view(), NWD, iref, NREF, npos, buffer, maxw, rst);
      else GREM73_R(name.view(), NWD, iref, NREF, npos, buffer, maxw, rst);
      // The lookup's statuses of a group without a header are no failure.
      if (rst == kRsNoTable || rst == kRsUnknownGroup) rst = 0;
      if (rst == kRsOutsideRecord) return true;
      if (rst != 0 && rst != kRsLongerThanBuffer) {
        STATUS = rst;
        return false;
      }
      // The words this piece holds.
      int piece = NWD;
      if (sequentialIn && IREC == 4) piece = NWD - before;
      else if (sequentialIn && IREC >= 2) piece = rst == kRsLongerThanBuffer ? maxw : NWD - (npos - 1);
      piece = std::clamp(piece, 0, kPiece);
      if (piece == 0 && rst == kRsLongerThanBuffer) {
        // No progress: the record cannot be moved in pieces.
        STATUS = -kRsLongerThanBuffer;
        return false;
      }
      // A sequential output is given a word of room more than the piece,
      // so that it never holds back the piece's last words.
      int room = OutSequential() ? piece + 1 : piece;
      int wst = 0;
      PREM73(name.view(), piece, iref, NREF, npos, std::span<const T>(buffer), room, wst);
      if (wst < 0) {
        STATUS = wst;
        return false;
      }
      if (wst == kRsLongerThanBuffer || rst == kRsLongerThanBuffer) {
        if (rst != kRsLongerThanBuffer) return true;
        npos += piece;
        continue;
      }
      if (wst != 0) {
        STATUS = wst;
        return false;
      }
      return true;
    }
  }

  void PREM73(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const double> RDATA, int& NREC, int& IERR) {
    velkor::PREM73(IDGR, NWG, IREF, NIREF, IPREC, RDATA, NREC, IERR);
  }
  void PREM73(std::string_view IDGR, int NWG, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const float> RDATA, int& NREC, int& IERR) {
    PREM73_R(IDGR, NWG, IREF, NIREF, IPREC, RDATA, NREC, IERR);
  }

  // One pass: records until the reader asks for the other precision (1
  // more to copy in the other pass), ends a data group (2), ends the input
  // (0) or fails (-1).
  template <typename T>
  int Pass(std::span<T> buffer) {
    constexpr bool dp = std::is_same_v<T, double>;
    for (;;) {
      MAXW = IREC >= 2 && IREC <= 5 ? kBuffer - 3 : kBuffer;
      int rst = 0;
      const std::span<char> NAME = name.span();
      if constexpr (dp) copy::GREC73(NAME, NWD, buffer, MAXW, rst);
      else copy::GREC73_R(NAME, NWD, buffer, MAXW, rst);
      switch (rst) {
        case 0:
        case kRsLongerThanBuffer:
        case kRsNoTable:
        case kRsUnknownGroup:
        case kRsMoreRecords:
        case kRsLastRecord: {
          // Long records of an UNFORMATTED input come in pieces of its own
          // blocks: an UNFORMATTED output takes the same block length, so
          // that its blocks are the pieces written.
          if (SlotIs(in, "UNFORMATTED") && SlotIs(out, "UNFORMATTED") && Slot(in).chunkLen > 0 &&
              Slot(in).chunkLen <= kPiece && Slot(in).chunkLen != Slot(out).chunkLen &&
              !Control("IRECSIZE", {2, static_cast<float>(Slot(in).chunkLen), 0, 0}, 4))
            return -1;
          copy::PRES73(name.view(), NWD, std::span<const T>(buffer), MAXW, STATUS);
          if (rst == kRsLongerThanBuffer) {
            if (!LongRecord(buffer)) return -1;
            if constexpr (dp) return 1;
            continue;
          }
          if (STATUS == 0 || STATUS == kRsOutsideTable || STATUS == kRsEstablished) continue;
          return -1;
        }
        case kRsEndOfResultFile:
        case kRsEndOfSuperelement:
          STATUS = rst;
          return 0;
        case kRsEndOfGroup:
          if (dp && OutSequential() && Slot(out).fmtWidth > 16 && !Control("FORMAT16", {2.0f, 16.8f, 0, 0}, 2))
            return -1;
          if (dp) Slot(out).fmtWidth = 16;
          return 2;
        case kRsPrecisionChanged:
          return 1;
        default:
          STATUS = rst;
          return -1;
      }
    }
  }
};

}  // namespace

namespace copy {

void GREC73(std::span<char> NAME, int& NWD, std::span<double> DATA, int& MAXW, int& STATUS) {
  Read<double>("GREC73", NAME, NWD, DATA, MAXW, STATUS);
}

void GREC73_R(std::span<char> NAME, int& NWD, std::span<float> DATA, int& MAXW, int& STATUS) {
  Read<float>("GREC73_R", NAME, NWD, DATA, MAXW, STATUS);
}

}  // namespace copy

void MRES73(int OPT, int& STATUS) {
  STATUS = 0;
  Copy c(OPT, STATUS);
  const std::int64_t in = c.in, out = c.out;
  if (vkrslt.traceLevel > 2)
    Print(Line("     MRES73 opt").i(OPT, 4).text(" from ").text(SlotKind(in)).i(in != 0 ? Slot(in).fileNo : 0, 4)
              .text(" to ").text(SlotKind(out)).i(out != 0 ? Slot(out).fileNo : 0, 4));
  // A file copied onto itself is refused before anything is written to it.
  const bool inVelkor = SlotIs(in, "VELKOR"), outVelkor = SlotIs(out, "VELKOR");
  const std::int64_t inUnit = in != 0 ? Slot(in).fileNo : 0, outUnit = out != 0 ? Slot(out).fileNo : 0;
  if (inVelkor == outVelkor && inUnit == outUnit) {
    STATUS = kRsImpossibleType;
    Print(" *** Impossible file type for operation.");
    Print(Line("     Input  file:").text(SlotKind(in)).text(" Unit").i(inUnit, 4));
    Print(Line("     Output file:").text(SlotKind(out)).text(" Unit").i(outUnit, 4));
    return c.Fail();
  }
  if (SlotIs(out, "UNFORMATTED")) {
    Slot(out).chunkLen = 1024;
    if (!c.Control("IRECSIZE", {2, 1024, 0, 0}, 4)) return c.Fail();
  } else if (outVelkor && OPT < 10) {
    RSEL73(STATUS);
    if (STATUS < 0) return c.Fail();
  }
  for (;;) {
    if (inVelkor) {
      const int g = c.Group();
      if (g < 0) return c.Fail();
      if (g == 0) return c.End();
    }
    bool dp = (out != 0 && Slot(out).fmtWidth > 20) || c.PRECD == 2;
    int r = 1;
    while (r == 1) {
      r = dp ? c.Pass<double>(c.wide) : c.Pass<float>(c.single);
      dp = !dp;
    }
    if (r < 0) return c.Fail();
    if (r == 0) return c.End();
  }
}

}  // namespace velkor
