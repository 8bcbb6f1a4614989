// Writing sequential results files: the definition record of a data-group
// type (the sequential PTAB73), one record (the sequential PRES73) and the
// further words of the record just written (the sequential PREM73 family),
// in the lines that the readers of these files take (seqfile.h).
//
// A writer never reads the caller's array beyond the smaller of NREC and
// the array's size, never writes into it, and reports every failed write
// (-7316 on a FORMATTED file, -7317 on an UNFORMATTED one).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/dgtypes.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace {

namespace fio = platform::fio;
using seq::Layout;
using seq::Nint;

// The longest line a text group's code can announce (its two last digits).
constexpr std::size_t kTextArea = 99;

bool IsKeyword(std::string_view name) {
  const strlib::FText<8> n(name);
  return n.view() == "IEND    " || n.view().substr(0, 6) == "FORMAT";
}

// The caller's words as far as NREC and the array reach, 1-based.
template <typename T>
struct Source {
  std::span<const T> data;
  std::int64_t cap;
  Source(std::span<const T> d, int NREC) : data(d), cap(std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(d.size()))) {}
  double operator()(std::int64_t i) const { return i >= 1 && i <= cap ? static_cast<double>(data[static_cast<std::size_t>(i - 1)]) : 0.0; }
  // Words i ... j (those beyond the array are 0).
  std::vector<double> Run(std::int64_t i, std::int64_t j) const {
    std::vector<double> v;
    for (std::int64_t k = i; k <= j; ++k) v.push_back((*this)(k));
    return v;
  }
  // The words the packed text at word q takes, by its count word (0 when
  // q lies beyond the array).
  std::int64_t Count(std::int64_t q) const {
    if (q < 1 || q > cap) return 0;
    std::int32_t count = 0;
    std::memcpy(&count, data.data() + (q - 1), 4);
    return count % 256;
  }
  // The packed text from word q on, unpacked into `text` (its size the
  // characters kept); `nw` the words it takes, `nch` its characters.
  void Unpack(std::int64_t q, std::int64_t bound, std::string& text, std::int64_t& nch, std::int64_t& nw) const {
    std::array<std::int32_t, 21> w{};
    std::size_t n = 0;
    if (q >= 1 && q <= bound) {
      // The words of one line from element q: one an element in a 4-byte
      // array, one after the other in the storage of an 8-byte array.
      const std::size_t room = static_cast<std::size_t>(bound - q + 1) * (sizeof(T) / 4);
      n = std::min(w.size(), room);
      std::memcpy(w.data(), data.data() + (q - 1), n * 4);
    }
    TXCV73(std::span<char>(text.data(), text.size()), nch, std::span<std::int32_t>(w.data(), n), nw, 2);
  }
};

// The error report of PRES73 on a sequential file (no reference values).
void PresReport(std::string_view IDGR, int IERR) {
  Print(Line(" *** ERROR RETURN FROM PRES73, ERROR FLAG =").i(IERR, 6).i(vk.IERR, 6));
  if (vkrslt.traceLevel >= 0) Print(Line("     Pointer table error. IDGR:").text(strlib::FText<8>(IDGR).view()));
}

void PremReport(int IERR) { Print(Line(" *** ERROR RETURN FROM PREM73, ERROR FLAG =").i(IERR, 6)); }

// A line of a text group other than DATE and TEXT as it goes to the file,
// from the unpacked `area` whose packed text held `nch` characters: on an
// UNFORMATTED file one record of exactly the `announced` characters of the
// group's code, since the reader takes one record of that many; on a
// FORMATTED file every character of the packed text, and never fewer than
// announced.
std::string_view GroupLine(std::string_view area, std::int64_t nch, std::int64_t announced, bool formatted) {
  const std::int64_t c = std::max<std::int64_t>(announced, 0);
  const std::int64_t n = formatted ? std::max(std::max<std::int64_t>(nch, 0), c) : c;
  return area.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(n, static_cast<std::int64_t>(area.size()))));
}

void Impossible(std::string_view IDGR, int& IERR) {
  IERR = -kRsUnsupportedGroup;
  Print(Line("     Impossible data group type. IDGR:").text(strlib::FText<8>(IDGR).view()));
}

// Lines `first` to `last` of a text record from word q on: 72 characters
// each from column 1 (DATE, TEXT), or, for the other text groups (`chars`
// above 0), lines of that many characters after 8 blanks.  A record cut
// short leaves the next and last line in lineBuf of the input slot.  The
// I/O status of a failed write, or 0.
template <typename T>
int TextLines(std::int64_t s, const Source<T>& src, std::int64_t q, std::int64_t bound, std::int64_t first,
              std::int64_t last, std::int64_t chars, int& NREC, int& IERR) {
  const bool own = chars > 0;
  const auto cut = [&](std::int64_t next) {
    IERR = kRsLongerThanBuffer;
    NREC = static_cast<int>(q - 1);
    if (vkrslt.curIn != 0) {
      Slot(vkrslt.curIn).lineBuf[2] = static_cast<float>(next);
      Slot(vkrslt.curIn).lineBuf[3] = static_cast<float>(last);
    }
  };
  for (std::int64_t j = first; j <= last; ++j) {
    if (q > bound) {
      cut(j);
      return 0;
    }
    std::string area(own ? kTextArea : 72, ' ');
    std::int64_t nch = 0, nw = 0;
    src.Unpack(q, bound, area, nch, nw);
    q += std::max<std::int64_t>(nw, 0);
    const std::string_view text = own ? GroupLine(area, nch, chars, seq::IsFormatted(s)) : std::string_view(area);
    const int ios = seq::WriteText(s, text, own);
    if (ios != 0) return ios;
    if (vkrslt.traceLevel >= 3) Print(text);
    if (j < last && q + nw - 1 > src.cap) {
      cut(j + 1);
      return 0;
    }
  }
  return 0;
}

}  // namespace

void SeqDefine(std::string_view IDGR, std::span<const int> ITAB, int NTAB, int& IERR) {
  const std::int64_t s = vkrslt.curOut;
  const strlib::FText<8> name(IDGR);
  const int p = std::max(1, NTAB / 100);
  const int r = NTAB % 10;
  auto itab = [&](int j) -> double { return j >= 0 && j < static_cast<int>(ITAB.size()) ? ITAB[static_cast<std::size_t>(j)] : 0; };
  std::int64_t predefined = 0;
  int ios = 0;
  if (!(seq::IsFormatted(s) && p == 1 && PredefinedCode(name.view(), predefined))) {
    std::vector<double> v;
    if (NTAB < 0) {
      v = {static_cast<double>(-r - 1), itab(0), 0, 0};
    } else {
      const int n = std::max(p == 2 ? r + 3 : r + 2, 4);
      v.assign(static_cast<std::size_t>(n), 0.0);
      v[0] = -n;
      v[1] = p == 2 ? NTAB : NTAB % 100;
      v[2] = itab(0);
      for (int j = 0; j < r; ++j) v[static_cast<std::size_t>(2 + j)] = itab(j);
      if (p == 2) v[static_cast<std::size_t>(r + 2)] = 24.16f;
    }
    ios = seq::WriteNamed(s, name.view(), std::span<const double>(v).first(4));
    if (ios == 0 && v.size() > 4) ios = seq::WriteRun(s, std::span<const double>(v).subspan(4), Layout::Sixteen);
    if (ios == 0 && NTAB >= 0 && p == 2) {
      if (seq::IsFormatted(s)) {
        const std::string line = "FORMAT24" + std::string(8, ' ') + fio::EditF(2.0, 8, 2) + std::string(8, ' ') +
                                 fio::EditF(24.16f, 8, 2);
        ios = fio::WriteLine(static_cast<int>(Slot(s).fileNo), line);
      } else {
        ResultSlot& out = Slot(s);
        out.lineBufD = {2.0, static_cast<double>(24.16f), 0.0, 0.0};
        ios = seq::WriteNamed(s, "FORMAT24", out.lineBufD);
      }
      Slot(s).fmtWidth = 24;
    }
  }
  if (ios != 0) {
    IERR = seq::WriteFailure(s, ios);
    Print(Line(" *** ERROR PTAB73, FLAG=").i(IERR, 6));
    return;
  }
  if (vkrslt.traceLevel >= 2) {
    Print(Line("     Pointer table information stored. IDGR: ").text(name.view()));
    std::vector<std::int64_t> numbers{NTAB};
    for (int j = 0; j < std::max(r, 1); ++j) numbers.push_back(static_cast<std::int64_t>(itab(j)));
    for (std::size_t at = 0; at < numbers.size(); at += 4) {
      Line l;
      for (std::size_t k = at; k < numbers.size() && k < at + 4; ++k) l.i(numbers[k], 8);
      Print(l);
    }
  }
}

namespace {

// One record written: by the interface's PRES73 or by one of the copy's
// writers (8-byte or 4-byte values).  The copy's writers lower MAXW to the
// words of a card group written on an UNFORMATTED file, and the 8-byte one
// writes the short control lines in the wide form.
template <typename T>
void WriteRecord(WriteVariant variant, std::string_view IDGR, int NWG, std::span<const T> RDATA, int& NREC, int& IERR) {
  const std::int64_t s = vkrslt.curOut;
  ResultSlot& out = Slot(s);
  const strlib::FText<8> name(IDGR);
  const Source<T> w(RDATA, NREC);
  const bool formatted = seq::IsFormatted(s);
  const int decimals = variant == WriteVariant::CopyDouble ? (seq::Wide(s) ? 16 : 8) : 2;
  const int given = NREC;
  const auto failed = [&](int ios) {
    if (ios == 0) return false;
    IERR = seq::WriteFailure(s, ios);
    PresReport(name.view(), IERR);
    return true;
  };
  const auto trace = [&](std::span<const double> first) {
    if (vkrslt.traceLevel < 3) return;
    Print(Line("     PRES73, IDGR:").text(name.view()).i(NWG, 8));
    if (vkrslt.traceLevel < 4) return;
    Line l;
    l.blanks(8);
    for (const double v : first) l.e(v, 16, 8);
    Print(l);
  };

  // A format record sets the width the way its reader will take it.
  const seq::FormatEffect format = seq::FormatRecord(name.view(), w(2));
  int kind = 0, NR = 0;
  std::int64_t NF = Nint(w(1));
  const bool keyword = IsKeyword(name.view());
  if (name.view() == "IRECSIZE") {
    if (!formatted) out.chunkLen = Nint(w(2));
  } else if (keyword) {
    if (!formatted) NF = 4;
  } else {
    int IND = 0;
    LDGR73(name.view(), IND, NR, kind, IERR);
    if (IERR == kRsNoTable || IERR == kRsUnknownGroup) IERR = 0;
  }
  out.slotName.assign(name.view());
  const std::int64_t cap = w.cap;
  // A record cut before its first line is complete cannot be continued.
  if (NF > cap && cap < (kind <= 1 ? 4 : 5) && kind != 4) {
    IERR = -kRsLongerThanBuffer;
    Print("     Record is too long to fit in record array.");
    Print(Line("     IDGR: ").text(name.view()).text(" NWR: ").i(NF, 6).text(" NREC:").i(NREC, 6));
    return PresReport(name.view(), IERR);
  }
  const bool wave = name.view() == "BNWALO  " || name.view() == "BEWALO1 ";
  // At a width no layout knows no numbers are written (only text and the
  // short control lines of a formatted file).
  if (!seq::UsableWidth(out.fmtWidth) && kind != 4 && !(formatted && keyword)) return;

  if (kind <= 1) {
    if (formatted || out.chunkLen <= 0) {
      std::int64_t M = formatted ? std::min<std::int64_t>(NWG, cap) : std::min<std::int64_t>(NF, NWG);
      if (NF > cap) {
        IERR = kRsLongerThanBuffer;
        M = 4 * (std::min<std::int64_t>(NWG, cap) / 4);
        NREC = static_cast<int>(M);
      }
      M = std::max<std::int64_t>(M, 0);
      int ios = 0;
      if (M <= 4 && formatted) {
        const std::vector<double> v = w.Run(1, M);
        ios = keyword ? seq::WriteKeyword(s, name.view(), v, decimals) : seq::WriteNamed(s, name.view(), v);
      } else {
        const std::vector<double> first = w.Run(1, 4);
        ios = keyword ? seq::WriteKeyword(s, name.view(), first, decimals) : seq::WriteNamed(s, name.view(), first);
        trace(first);
        if (ios == 0 && M > 4)
          ios = formatted ? seq::WriteRun(s, w.Run(5, M), Layout::File) : seq::WriteLinesOfFour(s, w.Run(5, M));
      }
      if (failed(ios)) return;
    } else {
      const std::vector<double> first = w.Run(1, 4);
      if (failed(seq::WriteNamed(s, name.view(), first))) return;
      trace(first);
      const std::int64_t chunk = out.chunkLen;
      // Only the words the array holds of the record are written.
      const std::int64_t n = std::min({NF, static_cast<std::int64_t>(NWG), cap});
      for (std::int64_t i = 5; i <= n;) {
        const std::int64_t c = std::min(n - i + 1, chunk);
        if (vkrslt.traceLevel >= 3) Print(Line("     PRES73, IDGR:").text(name.view()).i(i, 8).i(i + c - 1, 8).i(c, 8));
        if (failed(seq::WriteRun(s, w.Run(i, i + c - 1), Layout::File))) return;
        i += c;
        // A record longer than the array stops at its last whole block.
        if (n - i + 1 < chunk && (variant == WriteVariant::Interface ? NF > cap : NWG > given)) {
          NREC = static_cast<int>(i - 1);
          IERR = kRsLongerThanBuffer;
          break;
        }
      }
    }
  } else if (kind == 4 && NR == 0) {
    const std::vector<double> first = w.Run(2, 5);
    if (failed(seq::WriteNamed(s, name.view(), first))) return;
    trace(first);
    const std::int64_t L = Nint(w(4));
    const std::int64_t bound = std::min<std::int64_t>(NWG, cap);
    if (failed(TextLines(s, w, 6, bound, 1, L, 0, NREC, IERR))) return;
  } else if (kind == 4 && NR == 1) {
    std::vector<double> first = w.Run(1, 4);
    if (formatted) first[0] = 4.0;
    const std::int64_t bound = std::min<std::int64_t>(NWG, cap);
    const std::int64_t k1 = Nint(w(3)), k2 = Nint(w(4));
    // The name texts cannot be continued: they must lie in the array, as
    // must every line the codes announce.  Otherwise nothing is written.
    std::int64_t names = 5;
    for (std::int64_t j = 0; k1 > 0 && j < k1 / 100 && names <= bound + 1; ++j) names += std::max<std::int64_t>(w.Count(names), 1);
    if (k1 < 0 || k2 < 0 || k1 / 100 + k2 / 100 > bound || names > bound + 1) {
      IERR = -kRsLongerThanBuffer;
      Print(Line("     Text record longer than buffer. IDGR:").text(name.view()).i(bound, 8));
      return PresReport(name.view(), IERR);
    }
    if (failed(seq::WriteNamed(s, name.view(), first))) return;
    trace(first);
    std::int64_t q = 5;
    for (const std::int64_t k : {k1, k2}) {
      const std::int64_t c = k % 100;
      for (std::int64_t j = 0; j < k / 100; ++j) {
        // A line that is not in the array: the rest follows through the
        // multi-record writer, from the next and last line left in lineBuf
        // of the input slot, with the line length in lineBuf(2).
        if (k == k2 && q + std::max<std::int64_t>(w.Count(q), 1) - 1 > bound) {
          IERR = kRsLongerThanBuffer;
          NREC = static_cast<int>(q - 1);
          if (vkrslt.curIn != 0) {
            Slot(vkrslt.curIn).lineBuf[1] = static_cast<float>(k % 100);
            Slot(vkrslt.curIn).lineBuf[2] = static_cast<float>(j + 1);
            Slot(vkrslt.curIn).lineBuf[3] = static_cast<float>(k / 100);
          }
          break;
        }
        std::string area(kTextArea, ' ');
        std::int64_t nch = 0, nw = 0;
        if (q <= bound) w.Unpack(q, bound, area, nch, nw);
        q += std::max<std::int64_t>(nw, 0);
        const std::string_view text = GroupLine(area, nch, c, formatted);
        if (failed(seq::WriteText(s, text, formatted))) return;
        if (vkrslt.traceLevel >= 3) Print(Line().blanks(8).text(text));
      }
    }
  } else {
    std::int64_t M = std::min<std::int64_t>(NWG, cap);
    if (NF > cap) {
      IERR = kRsLongerThanBuffer;
      M = 4 * (M / 4) + 1;
      NREC = static_cast<int>(M);
    }
    const std::vector<double> first = w.Run(2, std::min<std::int64_t>(std::max<std::int64_t>(M, 1), 5));
    if (failed(seq::WriteNamed(s, name.view(), formatted ? first : w.Run(2, 5)))) return;
    trace(first);
    if (!formatted) out.slotName.assign("");
    if (M > 5) {
      const std::vector<double> rest = w.Run(6, M);
      int ios = 0;
      if (wave) ios = seq::WriteRun(s, rest, Layout::Sixteen);
      else if (formatted) ios = seq::WriteRun(s, rest, Layout::File);
      else ios = seq::WriteLinesOfFour(s, rest);
      if (failed(ios)) return;
    }
    if (!formatted && !wave && variant != WriteVariant::Interface) NREC = static_cast<int>(M <= 5 ? 5 : 5 + 4 * ((M - 5 + 3) / 4));
  }
  if (format.format && !format.ordinary) out.fmtWidth = format.width;
}

}  // namespace

void SeqWrite(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR) {
  WriteRecord<float>(WriteVariant::Interface, IDGR, NWG, RDATA, NREC, IERR);
}

void SeqCopyWrite(std::string_view IDGR, int NWD, std::span<const double> DATA, int& MAXW, int& STATUS) {
  STATUS = 0;
  WriteRecord<double>(WriteVariant::CopyDouble, IDGR, NWD, DATA, MAXW, STATUS);
}

void SeqCopyWrite(std::string_view IDGR, int NWD, std::span<const float> DATA, int& MAXW, int& STATUS) {
  STATUS = 0;
  WriteRecord<float>(WriteVariant::CopySingle, IDGR, NWD, DATA, MAXW, STATUS);
}

namespace {

template <typename T>
void WriteMore(std::string_view IDGR, int NWG, std::span<const T> RDATA, int& NREC, int& IERR) {
  const std::int64_t s = vkrslt.curOut;
  ResultSlot& out = Slot(s);
  const strlib::FText<8> name(IDGR);
  const Source<T> w(RDATA, NREC);
  const bool formatted = seq::IsFormatted(s);
  const bool single = std::is_same_v<T, float>;
  int IND = 0, NR = 0, kind = 0;
  LDGR73(name.view(), IND, NR, kind, IERR);
  if (IERR == kRsNoTable || IERR == kRsUnknownGroup) IERR = 0;
  const auto failed = [&](int ios) {
    if (ios == 0) return false;
    IERR = seq::WriteFailure(s, ios);
    PremReport(IERR);
    return true;
  };
  const auto tooLong = [&] {
    IERR = -kRsLongerThanBuffer;
    Print("     Record is too long to fit in record array.");
    Print(Line("     IDGR: ").text(name.view()).text(" NWR: ").i(NWG, 6).text(" NREC:").i(NREC, 6).text(" LENREC:")
              .i(out.chunkLen, 6));
    PremReport(IERR);
  };
  const std::int64_t cap = w.cap;

  if (kind == 4) {
    if (!single) {
      Impossible(name.view(), IERR);
      return PremReport(IERR);
    }
    // Every packed line of the piece is written (the reader of the piece
    // has moved the line numbers in lineBuf on already); the line length
    // of a text group other than DATE and TEXT is the one the reader of the
    // input left in lineBuf(2).
    const std::int64_t c = seq::ContinuedTextLength(vkrslt.curIn, name.view());
    const bool own = c > 0;
    const std::int64_t bound = std::min<std::int64_t>(NWG, cap);
    for (std::int64_t q = 1; q <= bound;) {
      const std::int64_t words = std::max<std::int64_t>(w.Count(q), 1);
      if (q + words - 1 > bound) break;
      std::string area(own ? kTextArea : 72, ' ');
      std::int64_t nch = 0, nw = 0;
      w.Unpack(q, bound, area, nch, nw);
      q += words;
      const std::string_view text = own ? GroupLine(area, nch, c, formatted) : std::string_view(area);
      if (failed(seq::WriteText(s, text, own))) return;
      if (vkrslt.traceLevel >= 3) Print(text);
    }
    return;
  }
  if (formatted) {
    std::int64_t n = std::min<std::int64_t>(NWG, cap);
    if (NWG >= NREC) {
      IERR = kRsLongerThanBuffer;
      n = 4 * (cap / 4);
      NREC = static_cast<int>(n);
    }
    if (failed(seq::WriteRun(s, w.Run(1, n), Layout::File))) return;
    return;
  }
  if (name.view() == "IRECSIZE") {
    Impossible(name.view(), IERR);
    return PremReport(IERR);
  }
  out.slotName.assign("");
  const std::int64_t chunk = out.chunkLen;
  const std::int64_t step = kind <= 1 && chunk > 0 ? chunk : 4;
  std::int64_t n = NWG;
  if (NWG > cap) {
    // A piece is cut at a block (or line) boundary; when not even one
    // fits, the record cannot be split here.
    if (step > cap) return tooLong();
    IERR = kRsLongerThanBuffer;
    n = step * (cap / step);
    NREC = static_cast<int>(n);
  }
  for (std::int64_t i = 1; i <= n; i += step) {
    const std::int64_t c = std::min(n - i + 1, step);
    if (vkrslt.traceLevel >= 3) Print(Line("     PREM73, IDGR:").text(out.slotName.view()).i(i, 8).i(i + c - 1, 8).i(c, 8));
    const std::vector<double> words = w.Run(i, i + c - 1);
    if (failed(step == chunk && kind <= 1 ? seq::WriteRun(s, words, Layout::File) : seq::WriteLinesOfFour(s, words))) return;
  }
}

}  // namespace

void SeqWriteMore(std::string_view IDGR, int NWG, std::span<const double> RDATA, int& NREC, int& IERR) {
  WriteMore<double>(IDGR, NWG, RDATA, NREC, IERR);
}

void SeqWriteMore(std::string_view IDGR, int NWG, std::span<const float> RDATA, int& NREC, int& IERR) {
  WriteMore<float>(IDGR, NWG, RDATA, NREC, IERR);
}

}  // namespace velkor
