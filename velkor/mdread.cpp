// Word reads of the MD-files and the enquiries MDIP02, MDPR02, NWSI02.
//
// Pointers count values: single-precision values (NSPI = 2 to a file word,
// odd values in the lower-addressed half) for MARS02, values of P file
// words for MARD02 and MARI02 (P = precision code mod 1000).  A read covers
// the file words F ... F + C - 1 and goes, by the sign of the file's sector
// length (word 13), through the buffer pool (> 0), by direct transfer in
// whole sectors (< 0) or from the memory area (0).  Pool reads that run past
// the written length continue in the extension files: position L + k of a
// file of written length L is position NWR + k of its extension.
//
// Single-precision reads always move whole file words and place the values
// from them, so a read that starts in the second half of a word or ends in
// the first half never touches elements of the caller beyond NW.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "velkor/line.h"
#include "velkor/mdframe.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

using pool::Mrc;
using pool::Word;

namespace {

constexpr std::int64_t kConvertMax = 1024;

std::string_view Message(std::int64_t flag) {
  switch (flag) {
    case -2: return "Error in input argument.";
    case -3: return "Attempt to read outside written data.";
    case -5: return "Pointer is not a sector boundary on direct transfer.";
    case -6: return "Error status from direct transfer routine.";
    case -8: return "Error in file control information.";
    case -9: return "Unable to convert integer data.";
    default: return {};
  }
}

// One call of a read routine: its name, arguments and error report.
struct Call {
  std::string_view name;
  std::int64_t IFILE;
  std::int64_t IPT;
  std::int64_t NW;
  bool messageFirst;  // the message precedes the ERROR RETURN line
  std::int64_t status = 0;  // the direct-transfer status shown with -6

  void Entering() const {
    PrintBlank();
    Print(Line().blanks(5).text("ENTERING ").text(name).text(" : IFILE=").i(IFILE, 4)
              .text(" IPT=").i(IPT, 15).text(" NW=").i(NW, 8));
  }
  void Leaving(std::int64_t ipt) const {
    if (vk.IPSWMD > 0) {
      PrintBlank();
      Print(Line().blanks(5).text("LEAVING ").text(name).text(" : IPT=").i(ipt, 15));
    }
    vk.direction = 2;
  }
  void MessageLine(std::int64_t flag) const {
    const std::string_view text = Message(flag);
    if (text.empty()) return;
    PrintBlank();
    Line line;
    line.blanks(5).text(text);
    if (flag == -6) line.i(status, 8);
    Print(line);
  }
  // Store the flag and report; the pointer stays as it was.
  void Fail(std::int64_t flag) const {
    vk.IERR = flag;
    if (messageFirst) MessageLine(flag);
    ErrorHeading(name);
    if (!messageFirst) MessageLine(flag);
    PrintBlank();
    Print(ErrorFlag(flag, 3));
    Entering();
    vk.trKind = 3;
    if (vk.IPSWMD > 0) IOTR00(0);
    HOOK00();
    Leaving(IPT);
  }
};

std::int64_t Precision(std::int64_t R) { return Word(R, 12) % 1000; }

// The parameter NSPI, as IDHS00 gives it: through IDHS00 itself while its
// calls are traced, so that the trace shows every one.
std::int64_t Nspi() {
  if (vk.IPSWAL < 3) return vk.NSPI;
  std::int64_t nspi = 2;
  IDHS00("NSPI", nspi, 2);
  return nspi;
}

// Pool mode past the written length: follow the extension chain.
std::int64_t ReadChain(std::int64_t R, std::int64_t F, std::int64_t count,
                       std::span<std::int64_t> out) {
  std::int64_t cur = R;
  std::int64_t p = F;
  std::int64_t k = 0;
  std::int64_t m = count;
  for (std::int64_t hops = 0;; ++hops) {
    const std::int64_t mrc = Mrc(cur);
    if (p <= mrc) {
      const std::int64_t n = std::min(m, mrc - p + 1);
      std::int64_t ip = p;
      // A failing piece fails the read: the caller must not take the
      // words it left as data.
      if (IBRD02(cur, n, out.subspan(static_cast<std::size_t>(k)), ip) <= 0)
        return vk.IERR < 0 ? vk.IERR : -1;
      p += n;
      k += n;
      m -= n;
      if (m == 0) return 0;
    }
    const std::int64_t link = Word(cur, 8);
    if (link <= 0 || !md::BlockEnd(link) || hops >= kMaxFileNumbers) return -3;
    p = p + vk.NWR - mrc;
    cur = link;
  }
}

// Direct mode: C words from F into out; `end` receives the first file word
// of the sector after the data.
std::int64_t ReadDirect(Call& call, std::int64_t R, std::int64_t F, std::int64_t count,
                        std::span<std::int64_t> out, bool single, std::int64_t& end) {
  const std::int64_t S = -Word(R, 13);
  if ((F - 1) % S != 0) return -5;
  std::int64_t cur = R;
  std::int64_t m = count;
  std::int64_t p = F;
  std::int64_t k = 0;
  vk.trKind = 5;
  while (m > 0) {
    if (md::AwaitOutstanding(call.name, call.IFILE, R, cur, m, single, " ", call.status) < 0)
      return -6;
    if (p + m - 1 > Mrc(R)) return -3;
    const std::int64_t unit = Word(cur, 15);
    const std::int64_t indu = cur - (kBlockLen - 1);
    md::TraceDirect(5, cur, m, p, k);
    const std::int64_t n = IINP00(unit, m, out.subspan(static_cast<std::size_t>(k)), p - 1, indu);
    if (n <= 0) {
      call.status = n;
      return -6;
    }
    md::AdvanceDirect(R, cur, n, p, k, m);
  }
  end = S * ((p - 2) / S + 1) + 1;
  return 0;
}

// Read C file words from F of the MD-file ending at R into out, by the
// file's storage mode.  0 or the error flag; `end` is the file position for
// the pointer after a direct read, 0 otherwise.
std::int64_t ReadWords(Call& call, std::int64_t R, std::int64_t F, std::int64_t count,
                       std::span<std::int64_t> out, bool single, std::int64_t& end) {
  end = 0;
  const std::int64_t sector = Word(R, 13);
  if (sector > 0) {
    if (F + count - 1 <= Mrc(R)) {
      std::int64_t ip = F;
      if (IBRD02(R, count, out, ip) > 0) return 0;
      return vk.IERR < 0 ? vk.IERR : -1;
    }
    return ReadChain(R, F, count, out);
  }
  if (sector < 0) return ReadDirect(call, R, F, count, out, single, end);
  if (F + count - 1 > Mrc(R)) return -3;
  const std::int64_t first = Word(R, 16) + F - 1;  // element of the memory area
  if (first < 1 || first - 1 + count > static_cast<std::int64_t>(vk.memory.size())) return -8;
  std::memcpy(out.data(), vk.memory.data() + (first - 1), static_cast<std::size_t>(count) * 8);
  return 0;
}

// Steps shared by every read before the transfer: the ENTERING line, the
// file number, the count and the pointer.  Returns false when the call ends
// here (nothing to read, or an error reported).
bool Frame(Call& call, std::int64_t& R) {
  if (vk.IPSWMD > 0) call.Entering();
  R = kBlockLen * call.IFILE;
  if (call.IFILE < 1 || call.IFILE > vk.NMDF) {
    call.Fail(-2);
    return false;
  }
  if (call.NW == 0) {
    call.Leaving(call.IPT);
    return false;
  }
  if (call.NW < 0 || call.IPT < 1) {
    call.Fail(-2);
    return false;
  }
  if (Precision(R) <= 0) {
    call.Fail(-8);
    return false;
  }
  return true;
}

// The reads of whole values of P file words (MARD02, MARI02 unconverted),
// after the frame.
void ReadValues(Call& call, std::int64_t R, std::int64_t& IPT, std::span<std::int64_t> words) {
  const std::int64_t P = Precision(R);
  const std::int64_t POS = (IPT - 1) * P + 1;
  const std::int64_t CNT = call.NW * P;
  if (CNT > static_cast<std::int64_t>(words.size())) return call.Fail(-2);
  std::int64_t end = 0;
  const std::int64_t flag = ReadWords(call, R, POS, CNT, words.first(static_cast<std::size_t>(CNT)),
                                      false, end);
  if (flag < 0) return call.Fail(flag);
  IPT = end > 0 ? (end - 1) / P + 1 : IPT + call.NW;
  call.Leaving(IPT);
}

}  // namespace

void MARS02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<float> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MARS02", IFILE, IPT, NW, true};
  std::int64_t R = 0;
  if (!Frame(call, R)) return;
  Nspi();  // two values to a word is the only layout of this library
  if (NW > static_cast<std::int64_t>(data.size())) return call.Fail(-2);
  const std::int64_t B = (IPT - 1) / 2 + 1;
  const std::int64_t NB = (IPT + NW) / 2 - B + 1;
  std::vector<std::int64_t>& words = vk.halfWords;
  if (static_cast<std::int64_t>(words.size()) < NB) words.resize(static_cast<std::size_t>(NB));
  std::int64_t end = 0;
  const std::int64_t flag =
      ReadWords(call, R, B, NB, std::span<std::int64_t>(words).first(static_cast<std::size_t>(NB)),
                true, end);
  if (flag < 0) return call.Fail(flag);
  const auto* bytes = reinterpret_cast<const unsigned char*>(words.data());
  for (std::int64_t i = 0; i < NW; ++i) {
    const std::int64_t v = IPT + i - 1 - 2 * (B - 1);  // 0-based value within the words
    std::memcpy(&data[static_cast<std::size_t>(i)], bytes + 4 * v, 4);
  }
  IPT = end > 0 ? (end - 1) * 2 + 1 : IPT + NW;
  call.Leaving(IPT);
}

void MARD02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW, std::span<double> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MARD02", IFILE, IPT, NW, false};
  std::int64_t R = 0;
  if (!Frame(call, R)) return;
  // Doubles are read as the byte images of their file words.
  ReadValues(call, R, IPT, {reinterpret_cast<std::int64_t*>(data.data()), data.size()});
}

void MARI02(std::int64_t IFILE, std::int64_t& IPT, std::int64_t NW,
            std::span<std::int64_t> data) {
  vk.direction = 2;
  if (Sticky()) return;
  Call call{"MARI02", IFILE, IPT, NW, true};
  std::int64_t R = 0;
  if (!Frame(call, R)) return;
  const std::int64_t nspi = Nspi();
  if (Word(R, 12) / 1000 != 1 || nspi == 1) {
    ReadValues(call, R, IPT, data);
    return;
  }
  // Integers of 4 bytes, two to a word: read them as single values and
  // widen them with their sign.
  if (NW > kConvertMax) return call.Fail(-9);
  if (NW > static_cast<std::int64_t>(data.size())) return call.Fail(-2);
  std::array<float, kConvertMax> buffer;
  MARS02(IFILE, IPT, NW, std::span<float>(buffer).first(static_cast<std::size_t>(NW)));
  if (vk.IERR < 0) return call.Fail(vk.IERR);
  for (std::int64_t i = 0; i < NW; ++i) {
    std::int32_t v = 0;
    std::memcpy(&v, &buffer[static_cast<std::size_t>(i)], 4);
    data[static_cast<std::size_t>(i)] = v;
  }
  call.Leaving(IPT);
}

namespace {

// Where values IPT .. IPT+NW-1 of MD-file IFILE lie for a look ahead: the
// file's transfer unit and the byte of the first value, and the bytes; false
// where they cannot be looked at so (an unknown file, not in pool mode,
// past its written length, a value layout other than whole words or two
// to a word, the parameters traced).
bool AheadBytes(std::int64_t IFILE, std::int64_t IPT, std::int64_t NW, bool integers, std::int64_t& unit,
                std::int64_t& at, std::size_t& n) {
  if (Sticky() || vk.IPSWAL >= 3 || IFILE < 1 || IFILE > vk.NMDF || IPT < 1 || NW < 1) return false;
  const std::int64_t R = kBlockLen * IFILE;
  if (Word(R, 13) <= 0) return false;
  // Singles, and integers of 4 bytes, go two to a word; other integers a
  // word each.
  const bool halves = !integers || (Word(R, 12) / 1000 == 1 && vk.NSPI != 1);
  if (!halves && Precision(R) != 1) return false;
  const std::int64_t bytes = halves ? 4 : 8;
  if (IPT > INT64_MAX / bytes - NW) return false;
  const std::int64_t last = halves ? (IPT + NW - 2) / 2 + 1 : IPT + NW - 1;  // file word
  if (last > Mrc(R)) return false;
  unit = Word(R, 15);
  at = (IPT - 1) * bytes;
  n = static_cast<std::size_t>(NW * bytes);
  return true;
}

}  // namespace

bool PeekInteger(std::int64_t IFILE, std::int64_t IPT, std::int64_t& value) {
  std::int64_t unit = 0, at = 0;
  std::size_t n = 0;
  if (!AheadBytes(IFILE, IPT, 1, true, unit, at, n)) return false;
  if (n == 4) {
    std::int32_t v = 0;
    if (!PeekMapped(unit, at, &v, n)) return false;
    value = v;
    return true;
  }
  return PeekMapped(unit, at, &value, n);
}

void PrefetchValues(std::int64_t IFILE, std::int64_t IPT, std::int64_t NW, bool integers) {
  std::int64_t unit = 0, at = 0;
  std::size_t n = 0;
  if (AheadBytes(IFILE, IPT, NW, integers, unit, at, n)) PrefetchMapped(unit, at, n);
}

namespace {

// The file number test of the enquiries.  False after the error block.
bool KnownFile(std::string_view name, std::int64_t IFILE, bool showFile) {
  if (IFILE >= 1 && IFILE <= vk.NMDF) return true;
  vk.IERR = -1;
  ErrorReturn(name, -1, 3, true);
  if (showFile) {
    PrintBlank();
    Print(Line().blanks(5).text(" IFILE=").i(IFILE, 5));
  }
  return false;
}

}  // namespace

std::int64_t MDIP02(std::int64_t IFILE) {
  if (Sticky() || !KnownFile("MDIP02", IFILE, false)) return 0;
  return Word(kBlockLen * IFILE, 12) / 1000;
}

std::int64_t MDPR02(std::int64_t IFILE) {
  if (Sticky() || !KnownFile("MDPR02", IFILE, false)) return 0;
  return Word(kBlockLen * IFILE, 12) % 1000;
}

std::int64_t NWSI02(std::int64_t IFILE) {
  if (Sticky() || !KnownFile("NWSI02", IFILE, true)) return 0;
  const std::int64_t R = kBlockLen * IFILE;
  if (Word(R, 14) == 0) return 0;
  const std::int64_t P = Precision(R);
  if (P <= 0) return 0;
  const std::int64_t n = Word(R, 13) / P;
  return n == 0 ? 1 : n;
}

}  // namespace velkor
