// Reading sequential results files: the next record in file order (the
// sequential GREC73) and the rest of a record that did not fit (the
// sequential GREM73 family).
//
// The look-ahead lives in the input slot: a non-blank slotName means the
// first line of the next record has been read already (its values in
// lineBuf, and in lineBufD at width 24); after a record cut with 7304,
// lineBuf(1) counts the words of a kind-0 record still unread, and
// lineBuf(3), lineBuf(4) give the next and the last text line of a text
// record.  An end of file inside an ordinary record ends the record and
// leaves "ENDFILE" as the next name; inside the rest of any other record it
// is reported, since the record would be incomplete.  Nothing is ever
// stored beyond the smaller of NREC and the caller's array.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "velkor/line.h"
#include "velkor/packtext.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/seqfile.h"
#include "velkor/results/sequential.h"
#include "velkor/results/vkrslt.h"

namespace velkor {

namespace {

namespace fio = platform::fio;
using seq::IsDateText;
using seq::Layout;
using seq::Nint;

// An end of file met inside a record is a truncated record.
int Inside(int ios) { return ios == fio::kIosEof ? fio::kIosEndOfFileRead : ios; }

bool Blank(const std::array<char, 8>& name) { return strlib::UsedLen(std::string_view(name.data(), 8)) == 0; }

// The first line of the next record, read while looking for the end of
// this one, is kept for the next call of slot s: in single precision, and
// at width 24 in double precision too, where the 8-byte reader takes it.
void Hold(std::int64_t s, const std::array<char, 8>& name, const std::array<double, 4>& v) {
  ResultSlot& slot = Slot(s);
  slot.slotName.assign(std::string_view(name.data(), 8));
  for (std::size_t k = 0; k < 4; ++k) slot.lineBuf[k] = static_cast<float>(v[k]);
  if (seq::Wide(s)) slot.lineBufD = v;
}

// The words a packed text of c characters takes.
std::int64_t PackedSize(std::int64_t c) {
  const std::int64_t n = std::clamp<std::int64_t>(c, 0, 80);
  return (n - 1) / 4 + 2;
}

// The caller's array as far as NREC reaches.
template <typename T>
struct Words {
  std::span<T> data;
  std::int64_t cap;
  Words(std::span<T> d, int NREC) : data(d), cap(std::clamp<std::int64_t>(NREC, 0, static_cast<std::int64_t>(d.size()))) {}
  void Put(std::int64_t i, double v) {
    if (i >= 1 && i <= cap) data[static_cast<std::size_t>(i - 1)] = static_cast<T>(v);
  }
  // A packed text from word p on: one word an element in a
  // single-precision array; in a double-precision array the words lie one
  // after the other in the storage from element p (the text still counts
  // its words as elements).
  void Pack(std::int64_t p, std::string_view text) {
    std::array<std::int32_t, 21> w{};
    std::int64_t nch = 0, nw = 0;
    TXCV73(text, nch, w, nw);
    if (p < 1 || p > cap) return;
    const std::int64_t n = std::min(nw, cap - p + 1);
    if constexpr (std::is_same_v<T, float>) {
      for (std::int64_t k = 0; k < n; ++k)
        data[static_cast<std::size_t>(p + k - 1)] = std::bit_cast<float>(w[static_cast<std::size_t>(k)]);
    } else {
      std::fill(data.begin() + (p - 1), data.begin() + (p - 1 + n), 0.0);
      std::memcpy(data.data() + (p - 1), w.data(), static_cast<std::size_t>(n) * 4);
    }
  }
};

// The read failure of the next-record reader.
void NextFailure(std::int64_t s, int ios, std::string_view routine, int& IERR) {
  const int unit = static_cast<int>(Slot(s).fileNo);
  if (seq::IsFormatted(s)) {
    IERR = -kRsFormattedRead;
    Print("     Error reading formatted results file.");
    Print(Line("     IOSTAT:").i(ios, 6).text(" Unit").i(unit, 4));
  } else {
    IERR = -kRsUnformattedRead;
    Print("     Error reading unformatted results file.");
    Print(Line("     Status").i(ios, 8).text(" Unit").i(unit, 4).text(" Record length").i(Slot(s).chunkLen, 8));
  }
  Print(IoStatusLine(ios));
  ReaderErrorReturn(routine, IERR);
}

// One call of a next-record reader: the interface's (GREC73) or one of the
// copy's (the 8-byte GREC73 and the 4-byte GREC73_R), which also lower
// their capacity (`maxw`) to the words delivered when a record is cut.
template <typename T>
struct Next {
  std::int64_t s;
  ResultSlot& slot;
  std::string_view name;
  std::array<double, 4> x;
  Words<T> w;
  int& NWG;
  int& IERR;
  std::string_view routine;
  int lead;
  int* maxw;

  void Fail(int ios) { NextFailure(s, Inside(ios), routine, IERR); }
  void Cut(std::int64_t delivered) {
    if (maxw != nullptr) *maxw = static_cast<int>(delivered);
  }
  Line Progress(std::int64_t p, std::int64_t e, std::int64_t n) const {
    return Line("     ").text(routine).text(", IDGR: ").text(name).i(p, 8).i(e, 8).i(n, 8);
  }

  // Kind 2, 3, 5 and above: lines of four until a line with a name.
  void Ordinary() {
    for (int k = 0; k < 4; ++k) w.Put(k + 2, x[static_cast<std::size_t>(k)]);
    w.Put(1, 5);
    NWG = 5;
    for (std::int64_t p = 6;; p += 4) {
      const std::int64_t e = p + 3;
      if (e > w.cap) {
        IERR = kRsLongerThanBuffer;
        Cut(p - 1);
        return;
      }
      if (vkrslt.traceLevel >= 3) Print(Progress(p, e, 4));
      std::array<char, 8> next{};
      std::array<double, 4> v{};
      const int ios = seq::ReadNamed(s, next, v);
      if (ios == fio::kIosEof) {
        slot.slotName.assign("ENDFILE");
        slot.lineBuf[0] = 0;
        return;
      }
      if (ios != 0) return Fail(ios);
      if (seq::Wide(s))
        for (std::size_t k = 0; k < 4; ++k) slot.lineBufD[k] = v[k];
      for (int k = 0; k < 4; ++k) w.Put(p + k, v[static_cast<std::size_t>(k)]);
      if (!Blank(next)) {
        Hold(s, next, v);
        return;
      }
      NWG = static_cast<int>(e);
      w.Put(1, static_cast<double>(e));
    }
  }

  // Kinds 0 and 1 and unknown names: x1 is the record's length.
  void KindZero() {
    const std::int64_t N = NWG;
    const std::int64_t chunk = slot.chunkLen;
    if (seq::IsFormatted(s) || chunk <= 0) {
      std::int64_t M = N;
      if (N > w.cap) {
        IERR = kRsLongerThanBuffer;
        M = 4 * (w.cap / 4);
        slot.lineBuf[0] = static_cast<float>(N - M);
        NWG = static_cast<int>(M);
      } else {
        slot.lineBuf[0] = 0;
      }
      // An UNFORMATTED record in lines of four reads at least one line
      // more: a first line then waits for the next call.
      if (M <= 4 && seq::IsFormatted(s)) return;
      if (seq::IsFormatted(s)) {
        std::vector<double> rest(static_cast<std::size_t>(M - 4));
        const int ios = seq::ReadRun(s, rest, Layout::File);
        if (ios == fio::kIosNumOverflow) {
          Print("     Overflow or Underflow occurred when reading formatted results file.");
          Print("     IOSTAT:");
          return;
        }
        if (ios != 0) return Fail(ios);
        for (std::size_t j = 0; j < rest.size(); ++j) w.Put(static_cast<std::int64_t>(j) + 5, rest[j]);
        return;
      }
      // Lines of four with a blank name; a named line ends the record early.
      for (std::int64_t p = 5;; p += 4) {
        const std::int64_t e = p + 3;
        if (e > w.cap) {
          IERR = kRsLongerThanBuffer;
          NWG = static_cast<int>(p - 1);
          Cut(p - 1);
          return;
        }
        if (vkrslt.traceLevel >= 3) Print(Progress(p, e, 4));
        std::array<char, 8> next{};
        std::array<double, 4> v{};
        const int ios = seq::ReadNamed(s, next, v);
        if (ios != 0) return Fail(ios);
        if (seq::Wide(s))
          for (std::size_t k = 0; k < 4; ++k) slot.lineBufD[k] = v[k];
        for (int k = 0; k < 4; ++k) w.Put(p + k, v[static_cast<std::size_t>(k)]);
        if (!Blank(next)) {
          Hold(s, next, v);
          return;
        }
        if (e >= NWG) return;
      }
    }
    std::int64_t r = N - 4;
    if (r <= 0) {
      slot.lineBuf[0] = static_cast<float>(r);
      return;
    }
    std::int64_t p = 5;
    while (r > 0) {
      const std::int64_t n = std::min(chunk, r);
      const std::int64_t e = p + n - 1;
      if (e > w.cap) {
        NWG = static_cast<int>(p - 1);
        IERR = kRsLongerThanBuffer;
        slot.lineBuf[0] = static_cast<float>(r);
        return;
      }
      std::vector<double> block(static_cast<std::size_t>(n));
      const int ios = seq::ReadRun(s, block, Layout::File);
      if (ios != 0) return Fail(ios);
      for (std::size_t j = 0; j < block.size(); ++j) w.Put(p + static_cast<std::int64_t>(j), block[j]);
      if (vkrslt.traceLevel >= 3) {
        Print(Progress(p, e, n));
        seq::TraceWords(block);
      }
      p += n;
      r -= n;
    }
    slot.lineBuf[0] = 0;
  }

  // "DATE" and "TEXT": x3 lines of 72 characters.
  void DateText() {
    if (vkrslt.traceLevel >= 1) Print(Line().blanks(lead).text(name));
    for (int k = 0; k < 4; ++k) w.Put(k + 2, x[static_cast<std::size_t>(k)]);
    NWG = 5;
    w.Put(1, 5);
    const std::int64_t L = Nint(x[2]);
    if (L <= 0) return;
    std::int64_t p = 6;
    for (std::int64_t i = 1; i <= L; ++i) {
      if (p + 18 > w.cap) {
        IERR = kRsLongerThanBuffer;
        slot.lineBuf[1] = 0;
        slot.lineBuf[2] = static_cast<float>(i);
        slot.lineBuf[3] = static_cast<float>(L);
        w.Put(1, NWG);
        Cut(p - 1);
        return;
      }
      std::string text;
      const int ios = seq::ReadText(s, 72, false, text);
      if (ios != 0) return Fail(ios);
      if (vkrslt.traceLevel >= 1) Print(Line("     ").text(text));
      w.Pack(p, text);
      NWG += 19;
      p += 19;
    }
    w.Put(1, NWG);
  }

  // The other text groups: name texts and lines by the codes of x3, x4.
  void Texts() {
    if (vkrslt.traceLevel >= 3) Print(Line().blanks(lead).text(name));
    const std::int64_t L1 = Nint(x[2]), L2 = Nint(x[3]);
    const std::int64_t n1 = L1 / 100, c1 = std::max<std::int64_t>(L1 % 100, 0);
    const std::int64_t n2 = L2 / 100, c2 = std::max<std::int64_t>(L2 % 100, 0);
    std::int64_t p = 5;
    for (std::int64_t j = 1; j <= n1; ++j) {
      // The name texts cannot be continued: they must fit whole.
      if (p + PackedSize(c1) - 1 > w.cap) {
        IERR = -kRsLongerThanBuffer;
        Print("     Record is too long to fit in record array.");
        Print(Line("     IDGR: ").text(name).text(" NREC:").i(w.cap, 6));
        ReaderErrorReturn(routine, IERR);
        return;
      }
      std::string text;
      const int ios = seq::ReadText(s, static_cast<std::size_t>(c1), true, text);
      if (ios != 0) return Fail(ios);
      w.Pack(p, text);
      p += PackedSize(c1);
      if (vkrslt.traceLevel >= 3) Print(Line().blanks(8).text(text));
    }
    for (std::int64_t j = 1; j <= n2; ++j) {
      if (p + PackedSize(c2) - 1 > w.cap) {
        IERR = kRsLongerThanBuffer;
        slot.lineBuf[1] = static_cast<float>(c2);
        slot.lineBuf[2] = static_cast<float>(j);
        slot.lineBuf[3] = static_cast<float>(n2);
        NWG = static_cast<int>(p - 1);
        w.Put(1, static_cast<double>(p - 1));
        Cut(p - 1);
        return;
      }
      std::string text;
      const int ios = seq::ReadText(s, static_cast<std::size_t>(c2), true, text);
      if (ios != 0) return Fail(ios);
      w.Pack(p, text);
      p += PackedSize(c2);
      if (vkrslt.traceLevel >= 3) Print(Line().blanks(8).text(text));
    }
    NWG = static_cast<int>(p - 1);
    w.Put(1, static_cast<double>(p - 1));
  }

  // "BNWALO" and "BEWALO1": the length follows from x3 and x4.
  void WaveLoad() {
    for (int k = 0; k < 4; ++k) w.Put(k + 2, x[static_cast<std::size_t>(k)]);
    const std::int64_t a = std::clamp<std::int64_t>(Nint(x[2]), -1000000000, 1000000000);
    const std::int64_t b = std::clamp<std::int64_t>(Nint(x[3]), -1000000000, 1000000000);
    std::int64_t nw = strlib::EqualFixed(name, "BNWALO") ? 5 + b * (a + 1) : 6 + b * (3 * a + 4);
    w.Put(1, static_cast<double>(nw));
    if (nw > w.cap) {
      IERR = kRsLongerThanBuffer;
      nw = w.cap;
    }
    NWG = static_cast<int>(std::clamp<std::int64_t>(nw, -2147483647, 2147483647));
    if (nw <= 5) return;
    std::vector<double> rest(static_cast<std::size_t>(nw - 5));
    const int ios = seq::ReadRun(s, rest, Layout::Sixteen);
    if (ios != 0) return Fail(ios);
    for (std::size_t j = 0; j < rest.size(); ++j) w.Put(static_cast<std::int64_t>(j) + 6, rest[j]);
  }

  // A definition record: handed to the pointer-table operation of the
  // output file.  False when that failed.
  bool Definition(std::int64_t N) {
    int code = 0;
    std::array<int, 3> iref{};
    if (N >= -3) {
      code = static_cast<int>(-N - 1);
      iref[0] = static_cast<int>(Nint(x[1]));
      iref[1] = static_cast<int>(Nint(x[2]));
    } else {
      code = static_cast<int>(Nint(x[1]));
      iref[0] = static_cast<int>(Nint(x[2]));
      iref[1] = static_cast<int>(Nint(x[3]));
      std::vector<double> values(x.begin(), x.end());
      if (N < -4) {
        // The values come from the file: they must fit the caller's array.
        if (-N > w.cap) {
          Fail(fio::kIosRecordTooLong);
          return false;
        }
        std::vector<double> rest(static_cast<std::size_t>(-N - 4));
        const int ios = seq::ReadRun(s, rest, Layout::Sixteen);
        if (ios != 0) {
          Fail(ios);
          return false;
        }
        for (std::size_t j = 0; j < rest.size(); ++j) {
          w.Put(static_cast<std::int64_t>(j) + 5, rest[j]);
          values.push_back(static_cast<float>(rest[j]));
        }
        iref[2] = static_cast<int>(Nint(rest[0]));
      }
      // The width of the output file: the value after the sizes when the
      // record holds one that is a width, else the width of the input.
      // A type without reference values has none (its value 3 is a size).
      // A sequential output changes its width only through the format
      // records written to it (PTAB73 writes "FORMAT24" for code 2xx).
      std::int64_t width = slot.fmtWidth;
      if (code >= 1 && -N >= static_cast<std::int64_t>(code) + 3) {
        const std::int64_t v = Nint(values[static_cast<std::size_t>(code) + 2]);
        if (v == 24) {
          width = 24;
          code += 200;
        } else if (v <= 16) {
          width = v;
        }
      }
      if (vkrslt.curOut != 0 && !seq::IsSequential(vkrslt.curOut)) Slot(vkrslt.curOut).fmtWidth = width;
    }
    int st = 0;
    PTAB73(name, iref, code, st);
    if (st < 0) {
      IERR = st;
      ReaderErrorReturn(routine, IERR);
      return false;
    }
    IERR = 0;
    return true;
  }
};

template <typename T>
void NextRecord(ReadVariant variant, std::span<char> IDGR, int& NWG, std::span<T> RDATA, int& NREC, int& IERR) {
  const std::int64_t s = vkrslt.curIn;
  ResultSlot& slot = Slot(s);
  const std::string_view routine = variant == ReadVariant::CopySingle ? "GREC73_R" : "GREC73";
  const int lead = variant == ReadVariant::CopySingle ? 21 : 19;
  const bool wideData = std::is_same_v<T, double>;
  // Each pass reads at least one line, so the loop ends with the file.
  for (;;) {
    std::array<char, 8> nm{};
    std::array<double, 4> x{};
    if (!slot.slotName.blank()) {
      nm = slot.slotName.c;
      slot.slotName.assign("");
      for (std::size_t k = 0; k < 4; ++k) x[k] = wideData && seq::Wide(s) ? slot.lineBufD[k] : slot.lineBuf[k];
    } else {
      const int ios = seq::ReadNamed(s, nm, x);
      if (ios == fio::kIosEof) {
        IERR = -kRsEndOfResultFile;
        Print("     End of result file data.");
        return;
      }
      if (ios != 0) return NextFailure(s, ios, routine, IERR);
      if (seq::Wide(s))
        for (std::size_t k = 0; k < 4; ++k) slot.lineBufD[k] = x[k];
      if (!wideData)
        for (double& v : x) v = static_cast<float>(v);
    }
    const std::string_view name(nm.data(), nm.size());
    strlib::AssignPadded(IDGR, name);
    Next<T> r{s, slot, name, x, Words<T>(RDATA, NREC), NWG, IERR, routine, lead,
              variant == ReadVariant::Interface ? nullptr : &NREC};
    for (int k = 0; k < 4; ++k) r.w.Put(k + 1, x[static_cast<std::size_t>(k)]);
    if (vkrslt.traceLevel >= 2) Print(Line("     ").text(routine).text(", IDGR: ").text(name));
    if (vkrslt.traceLevel >= 3) {
      Line l;
      l.blanks(lead).text(name);
      for (const double v : x) l.e(v, 16, 8);
      Print(l);
    }
    const std::int64_t N = Nint(x[0]);
    NWG = static_cast<int>(N);
    bool definition = N < 0;
    int IND = 0, NR = 0, kind = 0;
    if (definition && variant == ReadVariant::CopySingle && seq::IsFormatted(s)) {
      // A negative first value of a group with a table, or of a model or
      // text group, is data of that group.
      int st = 0;
      LDGR73(name, IND, NR, kind, st);
      if (st == 0 || (kind >= 2 && kind <= 4)) definition = false;
    }
    if (definition) {
      if (!r.Definition(N)) return;
      continue;
    }
    if (N >= 0) {
      if (name == "IEND    ") {
        if (N == 0 || N == 2 || N == 4) {
          IERR = kRsEndOfResultFile;
          if (vkrslt.traceLevel >= 1) Print("     End of result file data.");
        } else if (N == 1) {
          IERR = kRsEndOfSuperelement;
          if (vkrslt.traceLevel >= 1) Print("     End of superelement results.");
        }
        return;
      }
      if (name == "ENDFILE ") {
        IERR = -kRsEndOfResultFile;
        Print("     End of result file data.");
        return;
      }
      if (name == "IRECSIZE") {
        slot.chunkLen = Nint(x[1]);
        continue;
      }
      if (IsDateText(name)) return r.DateText();
      if (name == "BNWALO  " || name == "BEWALO1 ") return r.WaveLoad();
      const seq::FormatEffect f = seq::FormatRecord(name, x[1]);
      if (f.format && !f.ordinary) {
        slot.fmtWidth = f.width;
        // A reader reports a change away from the precision it delivers.
        if ((f.width == 24) == wideData) continue;
        NWG = 0;
        IERR = kRsPrecisionChanged;
        return;
      }
      if (strlib::UsedLen(name) == 0) {
        Print(Line("     Unsupported data type ignored.").text(name));
        continue;
      }
    }
    LDGR73(name, IND, NR, kind, IERR);
    if (kind == 4) return r.Texts();
    if (kind <= 1) return r.KindZero();
    return r.Ordinary();
  }
}

}  // namespace

void SeqNextRecord(std::span<char> IDGR, int& NWG, std::span<float> RDATA, int NREC, int& IERR) {
  int capacity = NREC;
  NextRecord<float>(ReadVariant::Interface, IDGR, NWG, RDATA, capacity, IERR);
}

void SeqCopyRecord(std::span<char> NAME, int& NWD, std::span<double> DATA, int& MAXW, int& STATUS) {
  NextRecord<double>(ReadVariant::CopyDouble, NAME, NWD, DATA, MAXW, STATUS);
}

void SeqCopyRecord(std::span<char> NAME, int& NWD, std::span<float> DATA, int& MAXW, int& STATUS) {
  NextRecord<float>(ReadVariant::CopySingle, NAME, NWD, DATA, MAXW, STATUS);
}

namespace {

// The read failure of the run-of-words reader.
template <typename T>
void RestFailure(std::int64_t s, std::string_view name, int ios, std::int64_t first, std::span<const double> words,
                 int& IERR) {
  if (seq::IsFormatted(s)) {
    IERR = -kRsFormattedRead;
    Print("     Error reading formatted results file.");
    Print(Line("     IOSTAT:").i(ios, 6));
    return;
  }
  IERR = -kRsUnformattedRead;
  Print("     Error reading unformatted results file.");
  Print(Line("     Status").i(ios, 8).text(" Unit").i(Slot(s).fileNo, 4).text(" Record length").i(Slot(s).chunkLen, 8));
  const std::int64_t n = static_cast<std::int64_t>(words.size());
  Print(Line("     GREM73, IDGR: ").text(name).i(first, 8).i(first + n - 1, 8).i(n, 8));
  seq::TraceWords(words);
}

template <typename T>
void Continue(GremMember member, std::string_view IDGR, int kind, int& NWG, int IPOINT, std::span<T> RDATA,
              int& NREC, int& IERR) {
  const std::int64_t s = vkrslt.curIn;
  ResultSlot& slot = Slot(s);
  const std::string_view routine = member == GremMember::Plain ? "GREM73" : (member == GremMember::R ? "GREM73_R" : "GREM73_D");
  const strlib::FText<8> name(IDGR);
  Words<T> w(RDATA, NREC);
  if (vkrslt.traceLevel >= 4) Print(Line("     GREM73, IDGR: ").text(name.view()));
  const auto fail = [&](int ios, std::int64_t first, std::span<const double> words) {
    RestFailure<T>(s, name.view(), Inside(ios), first, words, IERR);
  };
  const auto tooLong = [&](std::int64_t r) {
    IERR = -kRsLongerThanBuffer;
    if (vkrslt.traceLevel >= 1) {
      Print("     Record is too long to fit in record array.");
      Print(Line("     IDGR: ").text(name.view()).text(" NWR: ").i(r, 6).text(" NREC:").i(NREC, 6).text(" LENREC:")
                .i(slot.chunkLen, 6));
    }
    ReaderErrorReturn(routine, IERR);
  };

  if (kind == 4) {
    if (member == GremMember::D) {
      IERR = -kRsUnsupportedGroup;
      Print(Line("     Impossible data group type. IDGR: ").text(name.view()));
      ReaderErrorReturn(routine, IERR);
      return;
    }
    const std::int64_t f = Nint(slot.lineBuf[2]), l = Nint(slot.lineBuf[3]);
    // The lines of a DATE or TEXT record are 72 characters from column 1;
    // those of the other text groups have the length their record gave,
    // which the reader left in lineBuf(2), from column 9.
    const std::int64_t c = seq::ContinuedTextLength(s, name.view());
    const bool own = c > 0;
    const std::int64_t chars = own ? c : 72;
    const std::int64_t words = PackedSize(chars);
    std::int64_t p = 1;
    for (std::int64_t i = f; i <= l; ++i) {
      if (p + words - 1 > w.cap) {
        IERR = kRsLongerThanBuffer;
        NREC = static_cast<int>(p - 1);
        slot.lineBuf[2] = static_cast<float>(i);
        slot.lineBuf[3] = static_cast<float>(l);
        return;
      }
      std::string text;
      const int ios = seq::ReadText(s, static_cast<std::size_t>(chars), own, text);
      if (ios != 0) return fail(ios, p, {});
      if (vkrslt.traceLevel >= 1) Print(Line("     ").text(text));
      w.Pack(p, text);
      p += words;
      NWG += static_cast<int>(words);
    }
    if (member == GremMember::R) slot.lineBuf[2] = slot.lineBuf[3] = 0;
    return;
  }

  if (kind <= 1) {
    // A named line already read: the record has ended, nothing is left.
    std::int64_t r = slot.slotName.blank() ? Nint(slot.lineBuf[0]) : 0;
    if (!seq::IsFormatted(s) && slot.chunkLen > 0) {
      if (r > w.cap && slot.chunkLen > w.cap) return tooLong(r);
      std::int64_t p = 1;
      while (r > 0) {
        const std::int64_t n = std::min(slot.chunkLen, r);
        const std::int64_t e = p + n - 1;
        if (e > w.cap) {
          IERR = kRsLongerThanBuffer;
          NWG = static_cast<int>(p - 1);
          slot.lineBuf[0] = static_cast<float>(r);
          return;
        }
        std::vector<double> block(static_cast<std::size_t>(n));
        const int ios = seq::ReadRun(s, block, Layout::File);
        if (ios != 0) return fail(ios, p, block);
        for (std::size_t j = 0; j < block.size(); ++j) w.Put(p + static_cast<std::int64_t>(j), block[j]);
        if (vkrslt.traceLevel >= 3) {
          Print(Line("     GREM73, IDGR: ").text(name.view()).i(p, 8).i(e, 8).i(n, 8));
          seq::TraceWords(block);
        }
        p += n;
        r -= n;
      }
      slot.lineBuf[0] = 0;
      NWG = static_cast<int>(p - 1);
      return;
    }
    // Lines of four; nothing is read when no word is left.
    if (r <= 0) {
      NWG = 0;
      slot.lineBuf[0] = 0;
      return;
    }
    std::int64_t n = r;
    if (r > w.cap) {
      if (w.cap < 4) return tooLong(r);
      n = 4 * (w.cap / 4);
      IERR = kRsLongerThanBuffer;
      slot.lineBuf[0] = static_cast<float>(r - n);
    } else {
      slot.lineBuf[0] = 0;
    }
    NWG = static_cast<int>(n);
    if (seq::IsFormatted(s)) {
      std::vector<double> words(static_cast<std::size_t>(n));
      const int ios = seq::ReadRun(s, words, Layout::File);
      if (ios != 0) return fail(ios, 1, {});
      for (std::size_t j = 0; j < words.size(); ++j) w.Put(static_cast<std::int64_t>(j) + 1, words[j]);
      return;
    }
    for (std::int64_t at = 0; at < n; at += 4) {
      std::array<char, 8> next{};
      std::array<double, 4> v{};
      const int ios = seq::ReadNamed(s, next, v);
      if (ios != 0) return fail(ios, at + 1, v);
      if (!Blank(next)) {
        Hold(s, next, v);
        slot.lineBuf[0] = 0;
        NWG = static_cast<int>(at);
        return;
      }
      for (std::int64_t k = 0; k < 4 && at + k < n; ++k) w.Put(at + k + 1, v[static_cast<std::size_t>(k)]);
    }
    return;
  }

  // Ordinary groups: continuation lines until a line with a name.  When
  // that line has been read already the record has ended: reading on would
  // pass over the next record's first line.
  if (!slot.slotName.blank()) {
    IERR = kRsOutsideRecord;
    return;
  }
  for (std::int64_t p = 1;; p += 4) {
    const std::int64_t e = p + 3;
    if (e > w.cap) {
      IERR = kRsLongerThanBuffer;
      NREC = static_cast<int>(p - 1);
      return;
    }
    if (vkrslt.traceLevel >= 3) Print(Line("     GREM73, IDGR: ").text(name.view()).i(p, 8).i(e, 8).i(4, 8));
    std::array<char, 8> next{};
    std::array<double, 4> v{};
    const int ios = seq::ReadNamed(s, next, v);
    if (ios == fio::kIosEof && member == GremMember::R) {
      IERR = -kRsFormattedRead;
      Print("     Error reading formatted results file.");
      Print(Line("     IOSTAT:").i(ios, 6));
      return;
    }
    if (ios == fio::kIosEof) {
      // The end of the file ends the record; the next read reports it.
      slot.slotName.assign("ENDFILE");
      slot.lineBuf[0] = 0;
      if (p == 1) IERR = kRsOutsideRecord;
      return;
    }
    if (ios != 0) return fail(ios, p, v);
    const bool wide = seq::Wide(s);
    if (wide && member != GremMember::D)
      for (std::size_t k = 0; k < 4; ++k) slot.lineBufD[k] = v[k];
    if (!wide && member == GremMember::D && !seq::IsFormatted(s))
      for (std::size_t k = 0; k < 4; ++k) slot.lineBuf[k] = static_cast<float>(v[k]);
    for (int k = 0; k < 4; ++k) w.Put(p + k, v[static_cast<std::size_t>(k)]);
    if (!Blank(next)) {
      Hold(s, next, v);
      if (p == 1) IERR = kRsOutsideRecord;
      return;
    }
    NWG = static_cast<int>(IPOINT + e - 1);
  }
}

}  // namespace

void SeqContinue(GremMember member, std::string_view IDGR, int kind, int& NWG, int IPOINT, std::span<float> RDATA,
                 int& NREC, int& IERR) {
  Continue<float>(member, IDGR, kind, NWG, IPOINT, RDATA, NREC, IERR);
}

void SeqContinue(GremMember member, std::string_view IDGR, int kind, int& NWG, int IPOINT, std::span<double> RDATA,
                 int& NREC, int& IERR) {
  Continue<double>(member, IDGR, kind, NWG, IPOINT, RDATA, NREC, IERR);
}

}  // namespace velkor
