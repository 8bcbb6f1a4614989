// Word writes of the MD-files and the fill MDCI02.
//
// A write covers the file words F ... F + C - 1 (single values: NSPI = 2 to
// a word, odd values in the lower-addressed half; other values: P file words
// each) and goes, by the sign of the file's sector length, through the
// buffer pool, by direct transfer in whole sectors, or into the memory area.
// It may reach the file limit; single-precision pool writes beyond it go on
// in the extension files (position L + k of a file of limit L is position
// NWR + k of its extension).
//
// A single-precision write that covers a file word only in part keeps the
// other half as it stands (0 for a word never written): the words at both
// ends are read, completed and written whole, in every storage mode.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "velkor/line.h"
#include "velkor/mdframe.h"
#include "velkor/mdwrite.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using pool::Mrc;
using pool::Word;

namespace {

constexpr std::int64_t kConvertMax = 1024;
constexpr std::int64_t kLargeTransfer = 10000;

std::string_view Message(std::int64_t flag) {
  switch (flag) {
    case -2: return "Error in input argument.";
    case -4: return "Attempt to write outside file limit.";
    case -5: return "Pointer is not a sector boundary on direct transfer.";
    case -6: return "Error status from direct transfer routine.";
    case -8: return "Error in file control information.";
    case -9: return "Unable to convert integer data.";
    default: return {};
  }
}

// The failure of a write that reaches past a file limit, by its sign.
std::int64_t LimitFlag(std::int64_t limit) { return limit > 0 ? -4 : (limit == 0 ? -218 : -219); }

bool KnownFile(std::int64_t IFILE) { return IFILE >= 1 && IFILE <= vk.NMDF; }

// One call of a write routine: its name, arguments and reports.
struct Call {
  std::string_view name;
  std::int64_t IFILE;
  std::int64_t IPT;
  std::int64_t NW;
  bool single;              // MAWS02 and its lines
  std::int64_t status = 0;  // the transfer status shown with -6 and -7
  bool memory = false;      // memory mode: the LEAVING line shows IPV
  std::int64_t ipv = 0;

  std::int64_t FileMrc() const { return KnownFile(IFILE) ? Mrc(kBlockLen * IFILE) : 0; }
  bool Traced() const { return single ? vk.IPSWMD > 0 : vk.IPSWMD >= 2; }

  Line EnteringLine() const {
    if (single)
      return Line().blanks(5).text("ENTERING ").text(name).text(" : IFILE=").i(IFILE, 4)
          .text(" IPT=").i(IPT, 15).text(" NW=").i(NW, 10);
    Line line = Line().blanks(5).text("ENTERING ").text(name).text(": ").text("IFILE=")
                    .i(IFILE, 4).text("  IPT=").i(IPT, 12).text("  NW=").i(NW, 10);
    if (name == "MAWT02") line.text("  MRC=");
    return line;
  }
  void Entering() const {
    PrintBlank();
    Print(EnteringLine());
    if (!single && NW >= kLargeTransfer) {
      PrintBlank();
      Print(Line().blanks(5).text("Large MD transfer:").text("  IFILE=").i(IFILE, 4)
                .text("  IPT=").i(IPT, 12).text("  NW=").i(NW, 10));
      HOOK00();
    }
  }
  void Leaving(std::int64_t ipt, bool always = false) const {
    if (always || Traced()) {
      if (single) {
        PrintBlank();
        Print(Line().blanks(5).text("LEAVING ").text(name).text(" : IPT=").i(ipt, 15)
                  .text(" IPV=").i(ipv, 15));
      } else {
        Line line = Line().blanks(5).text("LEAVING ").text(name).text(" : IPT=").i(ipt, 12);
        if (memory) line.text(" IPV=").i(ipv, 10);
        Print(line);
      }
    }
    vk.direction = 2;
  }
  void InputArguments() const {
    Print(Line().blanks(5).text("Input arguments: ").text("IFILE=").i(IFILE, 4).text("  IPT=")
              .i(IPT, 12).text("  NW=").i(NW, 10).text("  MRC=").i(FileMrc(), 12));
  }
  void ProtectedLine() const {
    PrintBlank();
    Print(Line().blanks(5).text("File is protected against writing. IFILE=").i(IFILE, 4));
  }
  void Fail(std::int64_t flag) {
    vk.IERR = flag;
    if (single) return FailSingle(flag);
    if (flag == -219) {
      ErrorReturn(name, flag, 3, false, 2);
      ProtectedLine();
      HOOK00();
      return Leaving(IPT);
    }
    if (flag == -7) {
      ErrorReturn(name, flag, 3, false, 2);
      const std::int64_t R = kBlockLen * IFILE;
      Print(Line().blanks(5).text("Unable to increase file size. ").text("IST=").i(status, 8)
                .text(" INDF=").i(Word(R, 15), 5).text(" MRC=").i(Mrc(R), 12).text("KMAX=")
                .i(Word(R, 14), 12));
      InputArguments();
      return Leaving(IPT, true);
    }
    if (flag == -9) {
      PrintBlank();
      Print(Line().blanks(5).text(Message(flag)));
    } else {
      ErrorHeading(name, 2);
      if (flag == -218) {
        PrintBlank();
        Print(Line().blanks(5).text("File is not open. IFILE").i(IFILE, 4));
      } else if (!Message(flag).empty()) {
        Line line = Line().blanks(5).text(Message(flag));
        if (flag == -6) line.i(status, 8);
        Print(line);
      }
    }
    FlagBlock(flag);
  }
  // The error block of MAWT02 and MAWI02 from its "ERROR FLAG =" line on.
  void FlagBlock(std::int64_t flag) const {
    Print(ErrorFlag(flag, 3));
    InputArguments();
    vk.trKind = 3;
    if (vk.IPSWMD > 0) IOTR00(0);
    HOOK00();
    Leaving(IPT, true);
  }
  void FailSingle(std::int64_t flag) const {
    if (flag == -219) {
      ErrorReturn(name, flag, 5, true);
      ProtectedLine();
      HOOK00();
      return Leaving(IPT);
    }
    ErrorHeading(name);
    if (flag == -218) {
      PrintBlank();
      Print(Line().blanks(5).text("File is not open. IFILE").i(IFILE, 4));
    } else if (!Message(flag).empty()) {
      PrintBlank();
      Line line = Line().blanks(5).text(Message(flag));
      if (flag == -6) line.i(status, 8);
      Print(line);
    }
    PrintBlank();
    Print(ErrorFlag(flag, 5));
    Print(EnteringLine().i(FileMrc(), 15));
    vk.trKind = 3;
    IOTR00(0);
    HOOK00();
    Leaving(IPT);
  }
};

// Direct mode: C words from F; `end` receives the first file word of the
// sector after the data.  0 or the error flag.
std::int64_t WriteDirect(Call& call, std::int64_t R, std::int64_t F, std::int64_t count,
                         std::span<const std::int64_t> words, std::int64_t& end) {
  const std::int64_t S = -Word(R, 13);
  if ((F - 1) % S != 0) return -5;
  const bool single = call.single;
  std::int64_t cur = R;
  std::int64_t m = count;
  std::int64_t p = F;
  std::int64_t k = 0;
  vk.trKind = 4;
  while (m > 0) {
    // The warning of the single-precision write has no blank before its text.
    if (md::AwaitOutstanding(call.name, call.IFILE, R, cur, m, single, single ? "" : " ",
                             call.status) < 0)
      return -6;
    if (p + m - 1 > Word(R, 14)) return single ? LimitFlag(Word(R, 14)) : -4;
    const std::int64_t indu = cur - (kBlockLen - 1);
    md::TraceDirect(4, cur, m, p, k);
    const std::int64_t n = IOUT00(Word(cur, 15), m, words.subspan(static_cast<std::size_t>(k)),
                                  p - 1, indu);
    if (n <= 0) {
      call.status = n;
      return n == -7 && !single ? -7 : -6;
    }
    md::AdvanceDirect(R, cur, n, p, k, m);
  }
  end = S * ((p - 2) / S + 1) + 1;
  return 0;
}

// The memory-area elements of file words F ... F + C - 1; empty when they
// do not lie in the area.
std::span<std::int64_t> MemoryWords(std::int64_t R, std::int64_t F, std::int64_t count) {
  const std::int64_t first = Word(R, 16) + F - 1;
  if (first < 1 || first - 1 + count > static_cast<std::int64_t>(vk.memory.size())) return {};
  return std::span<std::int64_t>(vk.memory).subspan(static_cast<std::size_t>(first - 1),
                                                    static_cast<std::size_t>(count));
}

// Write C file words from F into the memory area.
std::int64_t WriteMemory(Call& call, std::int64_t R, std::int64_t F, std::int64_t count,
                         std::span<const std::int64_t> words) {
  const std::span<std::int64_t> target = MemoryWords(R, F, count);
  if (target.empty()) return -8;
  std::copy_n(words.begin(), count, target.begin());
  if (F + count - 1 > Mrc(R)) Mrc(R) = F + count - 1;
  call.memory = true;
  call.ipv = Word(R, 16) + F + count - 1;
  return 0;
}

// ---- single-precision writes ---------------------------------------------

// File word `pos` of the MD-file ending at R as it stands, 0 when it was
// never written.  False when it could not be read.
bool StoredWord(std::int64_t R, std::int64_t pos, std::int64_t& value) {
  value = 0;
  const std::int64_t sector = Word(R, 13);
  if (sector == 0) {
    if (pos > Mrc(R)) return true;
    const std::span<std::int64_t> w = MemoryWords(R, pos, 1);
    if (w.empty()) return false;
    value = w[0];
    return true;
  }
  if (sector < 0) {
    if (pos > Mrc(R)) return true;
    const std::int64_t S = -sector;
    const std::int64_t start = (pos - 1) / S * S;
    std::vector<std::int64_t> block(static_cast<std::size_t>(S), 0);
    // Not counted as a transfer of the file: no outstanding transfer waits
    // for it.
    const std::int64_t n = IINP00(Word(R, 15), S, block, start, 0);
    if (n < 0 && n != -3) return false;
    if (pos - 1 - start < n) value = block[static_cast<std::size_t>(pos - 1 - start)];
    return true;
  }
  // Through the pool, in the file of the extension chain that holds pos.
  std::int64_t cur = R;
  std::int64_t p = pos;
  for (std::int64_t hops = 0; p > Word(cur, 14) && hops < kMaxFileNumbers; ++hops) {
    const std::int64_t link = Word(cur, 8);
    if (link <= 0 || !md::BlockEnd(link)) return true;
    p = p + vk.NWR - Word(cur, 14);
    cur = link;
  }
  if (p > Mrc(cur)) return true;
  std::array<std::int64_t, 1> w{};
  std::int64_t ip = p;
  if (IBRD02(cur, 1, w, ip) <= 0) return false;
  value = w[0];
  return true;
}

// Pool mode past the file limit: on along the extension chain.
std::int64_t WriteChain(std::int64_t R, std::int64_t F, std::span<const std::int64_t> words) {
  std::int64_t cur = R;
  std::int64_t p = F;
  std::int64_t k = 0;
  auto m = static_cast<std::int64_t>(words.size());
  for (std::int64_t hops = 0;; ++hops) {
    const std::int64_t limit = Word(cur, 14);
    if (p <= limit) {
      const std::int64_t n = std::min(m, limit - p + 1);
      std::int64_t ip = p;
      // A piece that did not reach the file fails the write.
      if (IBWT02(cur, n, words.subspan(static_cast<std::size_t>(k)), ip) <= 0) return -1;
      p += n;
      k += n;
      m -= n;
      if (m == 0) return 0;
    }
    const std::int64_t link = Word(cur, 8);
    if (link <= 0 || !md::BlockEnd(link) || hops >= kMaxFileNumbers) return LimitFlag(limit);
    p = p + vk.NWR - limit;
    cur = link;
  }
}

void WriteSingle(Call& call, std::int64_t& IPT, std::span<const float> data) {
  const std::int64_t R = kBlockLen * call.IFILE;
  const std::int64_t NW = call.NW;
  const std::int64_t limit = Word(R, 14);
  if (limit < 0) return call.Fail(-219);
  std::int64_t nspi = 2;
  IDHS00("NSPI", nspi, 2);
  // Two values to a word is the only layout of this library.
  const std::int64_t B = (IPT - 1) / 2 + 1;
  const std::int64_t NB = (IPT + NW) / 2 - B + 1;
  const std::int64_t sector = Word(R, 13);
  // Memory and direct writes test the limit before they touch anything.
  if (sector <= 0 && B + NB - 1 > limit) return call.Fail(LimitFlag(limit));
  std::vector<std::int64_t> words(static_cast<std::size_t>(NB), 0);
  if (IPT % 2 == 0 && !StoredWord(R, B, words.front())) return call.Fail(-1);
  if ((IPT + NW) % 2 == 0 && !StoredWord(R, B + NB - 1, words.back())) return call.Fail(-1);
  auto* bytes = reinterpret_cast<unsigned char*>(words.data());
  std::memcpy(bytes + 4 * (IPT - 1 - 2 * (B - 1)), data.data(), static_cast<std::size_t>(NW) * 4);
  std::int64_t flag = 0;
  std::int64_t end = 0;
  if (sector > 0) {
    if (B + NB - 1 <= limit) {
      std::int64_t ip = B;
      if (IBWT02(R, NB, words, ip) <= 0) flag = -1;
    } else {
      flag = WriteChain(R, B, words);
    }
  } else if (sector == 0) {
    flag = WriteMemory(call, R, B, NB, words);
  } else {
    flag = WriteDirect(call, R, B, NB, words, end);
  }
  if (flag < 0) return call.Fail(flag);
  IPT = end > 0 ? (end - 1) * 2 + 1 : IPT + NW;
  call.Leaving(IPT);
}

// ---- writes of whole values ----------------------------------------------

// MAWT02 and MAWI02 after the file number, count and pointer tests.
void WriteValues(Call& call, std::int64_t& IPT, std::span<const std::int64_t> data) {
  const std::int64_t R = kBlockLen * call.IFILE;
  const std::int64_t P = Word(R, 12) % 1000;
  if (P <= 0) return call.Fail(-8);
  const std::int64_t POS = (IPT - 1) * P + 1;
  const std::int64_t CNT = call.NW * P;
  if (CNT > static_cast<std::int64_t>(data.size())) return call.Fail(-2);
  const std::int64_t limit = Word(R, 14);
  if (POS + CNT - 1 > limit) return call.Fail(call.name == "MAWI02" ? -4 : LimitFlag(limit));
  const std::span<const std::int64_t> words = data.first(static_cast<std::size_t>(CNT));
  const std::int64_t sector = Word(R, 13);
  std::int64_t end = 0;
  if (sector > 0) {
    std::int64_t ip = POS;
    const std::int64_t st = IBWT02(R, CNT, words, ip);
    if (st <= 0) {
      call.status = st;
      return call.Fail(st == -7 ? -7 : -1);
    }
    IPT = (ip - 1) / P + 1;
    return call.Leaving(IPT);
  }
  const std::int64_t flag =
      sector == 0 ? WriteMemory(call, R, POS, CNT, words) : WriteDirect(call, R, POS, CNT, words, end);
  if (flag < 0) return call.Fail(flag);
  IPT = end > 0 ? (end - 1) / P + 1 : IPT + call.NW;
  call.Leaving(IPT);
}

// The tests shared by every write: the ENTERING line, the file number, the
// count and the pointer.  False when the call ends here.
bool Frame(Call& call, std::size_t have) {
  if (call.Traced()) call.Entering();
  if (!KnownFile(call.IFILE)) {
    call.Fail(-2);
    return false;
  }
  if (call.NW == 0) {
    call.Leaving(call.IPT);
    return false;
  }
  if (call.NW < 0 || call.IPT < 1 || (call.single && static_cast<std::size_t>(call.NW) > have)) {
    call.Fail(-2);
    return false;
  }
  return true;
}

}  // namespace

void MAWS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<const float> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MAWS02", IFILE, IPT, NW, true};
  if (!Frame(call, data.size())) return;
  WriteSingle(call, IPT, data);
}

void MAWT02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<const double> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MAWT02", IFILE, IPT, NW, false};
  if (!Frame(call, data.size())) return;
  // Doubles are written as the byte images of their file words.
  WriteValues(call, IPT, {reinterpret_cast<const std::int64_t*>(data.data()), data.size()});
}

void MAWI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<const std::int64_t> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MAWI02", IFILE, IPT, NW, false};
  if (!Frame(call, data.size())) return;
  std::int64_t nspi = 2;
  IDHS00("NSPI", nspi, 2);
  if (Word(kBlockLen * IFILE, 12) / 1000 != 1 || nspi == 1) return WriteValues(call, IPT, data);
  // A file of 4-byte integers, two to a word: the low 32 bits of each value
  // are written as single values.
  if (NW > kConvertMax) return call.Fail(-9);
  if (NW > static_cast<std::int64_t>(data.size())) return call.Fail(-2);
  std::array<float, kConvertMax> buffer;
  for (std::int64_t i = 0; i < NW; ++i) {
    const auto low = static_cast<std::uint32_t>(data[static_cast<std::size_t>(i)]);
    std::memcpy(&buffer[static_cast<std::size_t>(i)], &low, 4);
  }
  MAWS02(IFILE, IPT, NW, std::span<const float>(buffer).first(static_cast<std::size_t>(NW)));
  if (vk.IERR < 0) return call.FlagBlock(vk.IERR);
  call.Leaving(IPT);
}

void MDCI02(std::int64_t IFILE, std::int64_t& IP, std::int64_t NW, std::int64_t I) {
  if (Sticky()) return;
  const std::int64_t IP0 = IP;
  const auto entering = [&] {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING MDCI02 :").text(" IFILE=").i(IFILE, 6).text(" IP=")
              .i(IP0, 6).text(" NW=").i(NW, 6).text(" I =").i(I, 10));
  };
  if (vk.IPSWMD >= 3) entering();
  // Writes `count` values from the fill words `chunk` in pieces of its size.
  const auto fill = [&](std::span<const std::int64_t> chunk) {
    const auto c = static_cast<std::int64_t>(chunk.size());
    for (std::int64_t j = 0; j < NW / c && !Sticky(); ++j) MAWI02(IFILE, IP, c, chunk);
    if (NW % c > 0) MAWI02(IFILE, IP, NW % c, chunk.first(static_cast<std::size_t>(NW % c)));
  };
  const std::int64_t S = NWSI02(IFILE);
  if (S == 0) {
    vk.IERR = -1;
  } else {
    const std::int64_t L1 = 1024 / S * S;
    const std::int64_t L = vk.NWORK / S * S;
    const bool direct = Word(kBlockLen * IFILE, 13) < 0;
    // Large fills go from a chunk of their own, so that neither the work
    // area nor any area of the file is borrowed for them.
    bool small = true;
    if ((NW > 10 * vk.NWORK || (L1 == 0 && direct)) && L > 0) {
      try {
        const std::vector<std::int64_t> chunk(static_cast<std::size_t>(L), I);
        fill(chunk);
        small = false;
      } catch (const std::bad_alloc&) {
        small = true;
      }
    }
    if (small && !Sticky()) {
      std::array<std::int64_t, 1024> buffer;
      buffer.fill(I);
      const std::int64_t c = L1 > 0 ? L1 : 1024;
      if (L1 == 0 && direct) vk.IERR = -1;  // no chunk of whole sectors can be formed
      else fill(std::span<const std::int64_t>(buffer).first(static_cast<std::size_t>(c)));
    }
  }
  if (vk.IERR < 0) {
    vk.IERR = -1;
    ErrorReturn("MDCI02", -1, 3, true);
    entering();
  }
  if (vk.IPSWMD >= 3) {
    PrintBlank();
    Print(Line().blanks(5).text("LEAVING MDCI02 :").text(" IP=").i(IP, 6));
  }
}

}  // namespace velkor
