// Reading a text record of the current input file (GTXT73).
//
// A text record of code 41: W1 its length, W2 the reference value, W3 the
// name-text code (100 x texts (0 or 1) + characters), W4 the line code
// (100 x lines + characters per line), then from W5 the packed name text
// and the packed lines.  Of code 40 ("DATE", "TEXT"): W2, W3 two
// identification numbers, W4 the lines, W5 the characters per line, the
// packed lines from W6.  A packed text is its count word (words + 256 x
// characters) and the characters four to a word.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr int kBuffer = 1024;
constexpr int kTraceField = 72;

struct Decoder {
  std::string_view IDGR;
  std::array<std::int32_t, kBuffer> words{};
  std::int64_t NW = 0;     // the record's length
  std::int64_t limit = 0;  // the words delivered into the buffer
  std::int64_t p = 0;      // the next text's first word

  enum class Step { Done, Stop, Failed };

  // Unpack the next text into `into`; Stop when the rest of a record cut
  // at the buffer's end is not there, Failed when the texts run past the
  // record's end.
  Step Next(std::span<char> into) {
    std::fill(into.begin(), into.end(), ' ');
    if (p > limit) return limit < NW ? Step::Stop : Step::Failed;
    const std::int64_t claimed = words[static_cast<std::size_t>(p - 1)] % 256;
    if (limit < NW && p + claimed - 1 > limit) return Step::Stop;
    std::int64_t nch = 0, nw = 0;
    TXCV73(into, nch, std::span<std::int32_t>(words).subspan(static_cast<std::size_t>(p - 1),
                                                              static_cast<std::size_t>(limit - p + 1)),
           nw, 2);
    p += nw;
    if (vkrslt.traceLevel >= 3) {
      const std::string_view t(into.data(), std::min<std::size_t>(into.size(), kTraceField));
      Print(std::string(static_cast<std::size_t>(kTraceField) - t.size(), ' ') + std::string(t));
    }
    return p > NW + 1 ? Step::Failed : Step::Done;
  }
};

void ErrorReturn(int& IERR, int status) {
  IERR = status;
  ReaderErrorReturn("GTXT73", status);
}

void DecodingError(const Decoder& d, std::span<const char> TNAME, std::int64_t line,
                   std::string_view text, int& IERR) {
  Print(Line("     Error decoding Text record, IDGR:").text(d.IDGR));
  Print(Line("     IPB").i(d.p, 12).text(" NWR").i(d.NW, 12).text(" TNAME")
            .text(std::string_view(TNAME.data(), TNAME.size())));
  Print(Line("     ILINE").i(line, 12).text(text));
  ErrorReturn(IERR, -kRsBadText);
}

std::int64_t Rounded(float v) { return NearestWord(v).value_or(0); }

}  // namespace

void GTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::span<char> TNAME,
            int& NTNAME, int MAXLIN, std::span<const std::span<char>> TLINES, int& NLINE, int& IERR) {
  IERR = 0;
  const std::int64_t in = vkrslt.curIn;
  if (!SlotIs(in, "VELKOR")) {
    NTNAME = NLINE = 0;
    Print(Line("     Impossible file type for operation.").text(SlotKind(in)));
    return ErrorReturn(IERR, -kRsImpossibleType);
  }
  if (vkrslt.traceLevel >= 4) {
    Line line("     GTXT73, IDGR: ");
    line.text(IDGR);
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(std::max(NREF, 1)), IREF.size());
    for (std::size_t k = 0; k < shown; ++k) line.i(IREF[k], 8);
    Print(line);
  }
  // The record, into the buffer of 1024 words.
  std::array<float, kBuffer> buffer{};
  int nwg = 0;
  GRES73(IDGR, nwg, IREF, NREF, buffer, kBuffer, IERR);
  if (IERR < 0) return ErrorReturn(IERR, IERR);
  if (IERR == kRsOutsideTable || IERR == kRsNoRecord || IERR == kRsNoTable) {
    NTNAME = NLINE = 0;
    return;
  }
  if (IERR > 0) NTNAME = NLINE = 0;

  int IND = 0, r = 0, kind = 0;
  LDGR73(IDGR, IND, r, kind, IERR);
  if (IND == 0) {
    IERR = kRsNoTable;
    if (vkrslt.traceLevel >= 1) Print(Line("     Pointer table does not exist, IDGR:").text(IDGR));
    return;
  }
  if (kind != 4) {
    NTNAME = NLINE = 0;
    Print("     Impossible data group type.");
    return ErrorReturn(IERR, -kRsEndOfResultFile);
  }
  Decoder d;
  d.IDGR = IDGR;
  for (std::size_t k = 0; k < buffer.size(); ++k) d.words[k] = std::bit_cast<std::int32_t>(buffer[k]);
  d.NW = Rounded(buffer[0]);
  d.limit = std::clamp<std::int64_t>(nwg, 0, kBuffer);
  const std::size_t lineLength = TLINES.empty() ? 0 : TLINES[0].size();
  const auto longer = [&] {
    if (vkrslt.traceLevel >= 3) Print("     Data group longer than buffer.");
  };
  const std::int64_t maxLines = std::min<std::int64_t>(MAXLIN, static_cast<std::int64_t>(TLINES.size()));
  std::int64_t lines = 0;
  if (r == 0) {
    NTNAME = 0;
    const std::int64_t n = Rounded(buffer[3]);
    const std::int64_t c = Rounded(buffer[4]);
    if (c > static_cast<std::int64_t>(lineLength) || n > MAXLIN) longer();
    lines = std::clamp<std::int64_t>(n, 0, maxLines);
    d.p = 6;
  } else if (r == 1) {
    const std::int64_t a = Rounded(buffer[2]);
    const std::int64_t b = Rounded(buffer[3]);
    if (a % 100 > static_cast<std::int64_t>(TNAME.size()) || a / 100 > 1 ||
        b % 100 > static_cast<std::int64_t>(lineLength) || b / 100 > MAXLIN)
      longer();
    NTNAME = a / 100 > 0 ? 1 : static_cast<int>(std::max<std::int64_t>(a / 100, INT32_MIN));
    lines = std::clamp<std::int64_t>(b / 100, 0, maxLines);
    if (MAXLIN > 0 && lines == 0 && !TLINES.empty()) std::fill(TLINES[0].begin(), TLINES[0].end(), ' ');
    d.p = 5;
    if (NTNAME == 1) {
      const Decoder::Step s = d.Next(TNAME);
      if (s == Decoder::Step::Failed) {
        NLINE = 0;
        return DecodingError(d, TNAME, 0, "", IERR);
      }
      if (s == Decoder::Step::Stop) lines = 0;
    }
  } else {
    NTNAME = NLINE = 0;
    return;
  }
  NLINE = static_cast<int>(lines);
  for (std::int64_t k = 0; k < lines; ++k) {
    const std::span<char> line = TLINES[static_cast<std::size_t>(k)];
    const Decoder::Step s = d.Next(line);
    if (s == Decoder::Step::Failed)
      return DecodingError(d, TNAME, k + 1, std::string_view(line.data(), line.size()), IERR);
    if (s == Decoder::Step::Stop) {
      // The rest of a record cut at the buffer's end is not there: its
      // lines come back blank, never as what the caller's array held.
      for (std::int64_t j = k + 1; j < lines; ++j) {
        const std::span<char> rest = TLINES[static_cast<std::size_t>(j)];
        std::fill(rest.begin(), rest.end(), ' ');
      }
      break;
    }
  }
  if (Sticky()) {
    Print("     Error reading from results file.");
    return ErrorReturn(IERR, -kRsReadFile);
  }
}

}  // namespace velkor
