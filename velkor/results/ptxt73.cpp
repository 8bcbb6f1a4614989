// Writing a text record (PTXT73) to the current output file.
//
// The record is packed as the text-record reader takes it: code 41 (one
// reference value): W1 the length, W2 the reference, W3 the name-text code
// (100 x texts + characters kept), W4 the line code (100 x lines +
// characters per line), then the packed name texts and lines; code 40
// ("DATE", "TEXT"): W2, W3 the identification numbers, W4 the number of
// lines, W5 their length, the packed lines from W6.  Numbers are stored as
// reals, each packed text as its integer words.  A FORMATTED file gets the
// head line and the text lines themselves; an UNFORMATTED file the code-41
// record through the record writer, a code-40 record as a head record and
// one record of 72 characters per line.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/fio/edit.h"
#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

constexpr std::int64_t kRecordWords = 1024;

void PtxtError(int status, std::string_view message, int& IERR) {
  IERR = status;
  Print(Line("     ").text(message));
  Print(Line(" *** ERROR RETURN FROM PTXT73, ERROR FLAG =").i(IERR, 6));
}

// The words a packed text of `chars` characters takes: its count word and
// four characters a word.
std::int64_t PackedWords(std::int64_t chars) { return 1 + (chars + 3) / 4; }

struct TextRecord {
  std::string_view name;
  std::span<const int> IREF;
  int NREF;
  std::string_view TNAME;
  int names;
  std::span<const std::string_view> TLINES;
  int lines;
  std::int64_t lineDeclared;
  std::int64_t nameKept;

  double Ref(std::size_t j) const { return j < IREF.size() ? IREF[j] : 0; }
  double Second() const { return NREF == 1 ? 0 : Ref(1); }
  std::int64_t LineKept() const { return std::min<std::int64_t>(lineDeclared, 64); }
  double NameCode() const { return names > 0 ? 100 * names + nameKept : 0; }
  double LineCode() const { return lines > 0 ? 100 * lines + LineKept() : 0; }
};

// A text record on a FORMATTED file: its head line, then the lines (72
// columns each for code 40, after 8 blanks for code 41).
int WriteFormatted(std::int64_t s, const TextRecord& t, int r) {
  const std::array<double, 4> head =
      r == 0 ? std::array<double, 4>{t.Ref(0), t.Second(), static_cast<double>(t.lines), static_cast<double>(t.lineDeclared)}
             : std::array<double, 4>{4.0, t.Ref(0), t.NameCode(), t.LineCode()};
  int ios = seq::WriteNamed(s, t.name, head);
  const auto line = [&](std::string_view text) {
    if (ios != 0) return;
    ios = r == 0 ? seq::WriteText(s, platform::fio::EditA(text, 72), false) : seq::WriteText(s, text, true);
    if (vkrslt.traceLevel >= 3 && r == 1) Print(Line().blanks(8).text(text));
  };
  for (int i = 0; r == 1 && i < t.names; ++i) line(t.TNAME);
  for (int i = 0; i < t.lines; ++i) line(t.TLINES[static_cast<std::size_t>(i)]);
  return ios;
}

// A DATE or TEXT record on an UNFORMATTED file: the head record with the
// 8-character name, then one record of 72 characters per line, as the
// reader takes them.
int WriteUnformattedLines(std::int64_t s, const TextRecord& t) {
  const std::array<double, 4> head{t.Ref(0), t.Second(), static_cast<double>(t.lines), static_cast<double>(t.lineDeclared)};
  if (vkrslt.traceLevel >= 3) Print(Line("     PTXT73, IDGR: ").text(t.name));
  if (vkrslt.traceLevel >= 4) {
    Line l(strlib::FText<8>(t.name).view());
    for (const double v : head) l.e(v, 16, 8, 1);
    Print(l);
  }
  int ios = seq::WriteNamed(s, t.name, head);
  for (int i = 0; ios == 0 && i < t.lines; ++i) {
    const strlib::FText<72> text(t.TLINES[static_cast<std::size_t>(i)]);
    ios = seq::WriteText(s, text.view(), false);
    if (vkrslt.traceLevel >= 3) Print(Line().blanks(8).text(text.trimmed()));
  }
  return ios;
}

}  // namespace

void PTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::string_view TNAME, int NTNAME,
            std::span<const std::string_view> TLINES, int NLINE, int& IERR) {
  IERR = 0;
  const std::int64_t out = vkrslt.curOut;
  const bool sequential = seq::IsSequential(out);
  if (!sequential && !SlotIs(out, "VELKOR"))
    return PtxtError(-kRsImpossibleType, "Impossible file type.", IERR);
  const std::string_view name = IDGR.substr(0, std::min<std::size_t>(IDGR.size(), 8));
  int IND = 0, r = 0, k = 0, st = 0;
  if (sequential) {
    // A sequential file has no tables: a name nobody knows is a text group
    // of one reference value.
    LDGR73(name, IND, r, k, st);
    if (st == kRsUnknownGroup) {
      k = 4;
      r = 1;
    }
  } else {
    IDGR73(name, IND, r, k, st);
    if (st == kRsUnknownGroup || (st == kRsNoTable && k == 4)) {
      const std::array<int, 2> sizes{-1, 0};
      int pst = 0;
      PTAB73(name, sizes, st == kRsUnknownGroup ? 41 : 40 + r, pst);
      IDGR73(name, IND, r, k, st);
    }
  }
  if (k != 4) return PtxtError(-kRsEndOfResultFile, "Impossible data group type.", IERR);
  if (r != 0 && r != 1) return;

  const std::int64_t lineDeclared = TLINES.empty() ? 0 : static_cast<std::int64_t>(TLINES[0].size());
  const int lines = std::clamp(NLINE, 0, static_cast<int>(TLINES.size()));
  const int names = std::clamp(NTNAME, 0, 1);
  const std::int64_t nameKept =
      sequential ? std::min<std::int64_t>(static_cast<std::int64_t>(TNAME.size()), 64)
                 : std::min<std::int64_t>({static_cast<std::int64_t>(TNAME.size()), 64,
                                           std::max<std::int64_t>(8, static_cast<std::int64_t>(strlib::Trimmed(TNAME).size()))});
  if (sequential && (seq::IsFormatted(out) || r == 0)) {
    const TextRecord t{name, IREF, NREF, TNAME, names, TLINES, lines, lineDeclared, nameKept};
    const int ios = seq::IsFormatted(out) ? WriteFormatted(out, t, r) : WriteUnformattedLines(out, t);
    if (ios == 0) return;
    IERR = seq::WriteFailure(out, ios);
    Print(Line(" *** ERROR RETURN FROM PTXT73, ERROR FLAG =").i(IERR, 6));
    return;
  }
  const std::int64_t lineKept = r == 0 ? std::min<std::int64_t>(lineDeclared, 80) : std::min<std::int64_t>(lineDeclared, 64);
  const std::int64_t first = r == 0 ? 6 : 5;
  // The record must fit its buffer: it is refused whole rather than cut.
  const std::int64_t words = first - 1 + names * PackedWords(nameKept) + lines * PackedWords(lineKept);
  if (words > kRecordWords) {
    IERR = -kRsLongerThanBuffer;
    Print(Line("     Text record longer than buffer. IDGR:").text(strlib::FText<8>(name).view()).i(words, 8));
    Print(Line(" *** ERROR RETURN FROM PTXT73, ERROR FLAG =").i(IERR, 6));
    return;
  }
  std::array<float, kRecordWords> rec{};
  std::int64_t at = first - 1;  // index of the next word
  auto pack = [&](std::string_view text) {
    std::array<std::int32_t, 24> w{};
    std::int64_t nch = 0, nw = 0;
    TXCV73(text, nch, w, nw);
    for (std::int64_t i = 0; i < nw; ++i) rec[static_cast<std::size_t>(at + i)] = std::bit_cast<float>(w[static_cast<std::size_t>(i)]);
    at += nw;
    if (vkrslt.traceLevel >= 3) Print(Line().blanks(8).text(text));
  };
  if (r == 0) {
    rec[1] = static_cast<float>(IREF.empty() ? 0 : IREF[0]);
    rec[2] = static_cast<float>(NREF == 1 || IREF.size() < 2 ? 0 : IREF[1]);
    rec[3] = static_cast<float>(lines);
    rec[4] = static_cast<float>(lineDeclared);
  } else {
    rec[1] = static_cast<float>(IREF.empty() ? 0 : IREF[0]);
    rec[2] = static_cast<float>(names > 0 ? 100 * names + nameKept : 0);
    rec[3] = static_cast<float>(lines > 0 ? 100 * lines + lineKept : 0);
    for (int i = 0; i < names; ++i) pack(TNAME.substr(0, static_cast<std::size_t>(nameKept)));
  }
  for (int i = 0; i < lines; ++i)
    pack(TLINES[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(lineKept)));
  rec[0] = static_cast<float>(at);
  int capacity = static_cast<int>(kRecordWords);
  PRES73(name, static_cast<int>(at), rec, capacity, IERR);
}

}  // namespace velkor
