// Writing a text record (PTXT73) to the current output file.
//
// The record is packed as the text-record reader takes it: code 41 (one
// reference value): W1 the length, W2 the reference, W3 the name-text code
// (100 x texts + characters kept), W4 the line code (100 x lines +
// characters per line), then the packed name texts and lines; code 40
// ("DATE", "TEXT"): W2, W3 the identification numbers, W4 the number of
// lines, W5 their length, the packed lines from W6.  Numbers are stored as
// reals, each packed text as its integer words.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/results.h"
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

}  // namespace

void PTXT73(std::string_view IDGR, std::span<const int> IREF, int NREF, std::string_view TNAME, int NTNAME,
            std::span<const std::string_view> TLINES, int NLINE, int& IERR) {
  IERR = 0;
  if (vkrslt.curOut == 0 || !strlib::EqualFixed(Slot(vkrslt.curOut).fileKind.view(), "VELKOR"))
    return PtxtError(-kRsImpossibleType, "Impossible file type.", IERR);
  const std::string_view name = IDGR.substr(0, std::min<std::size_t>(IDGR.size(), 8));
  int IND = 0, r = 0, k = 0, st = 0;
  IDGR73(name, IND, r, k, st);
  if (st == kRsUnknownGroup || (st == kRsNoTable && k == 4)) {
    const std::array<int, 2> sizes{-1, 0};
    int pst = 0;
    PTAB73(name, sizes, st == kRsUnknownGroup ? 41 : 40 + r, pst);
    IDGR73(name, IND, r, k, st);
  }
  if (k != 4) return PtxtError(-7301, "Impossible data group type.", IERR);
  if (r != 0 && r != 1) return;

  const std::int64_t lineDeclared = TLINES.empty() ? 0 : static_cast<std::int64_t>(TLINES[0].size());
  const int lines = std::clamp(NLINE, 0, static_cast<int>(TLINES.size()));
  const int names = std::clamp(NTNAME, 0, 1);
  const std::int64_t nameKept =
      std::min<std::int64_t>({static_cast<std::int64_t>(TNAME.size()), 64,
                              std::max<std::int64_t>(8, static_cast<std::int64_t>(strlib::Trimmed(TNAME).size()))});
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
  PRES73(name, static_cast<int>(at), rec, static_cast<int>(kRecordWords), IERR);
}

}  // namespace velkor
