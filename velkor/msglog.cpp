// Message log, clocks and transfer trace of the data handling system.
//
// The message log "VELKOR.MLG" is opened, positioned at its end, written and
// closed again for every line, so that it is complete whenever the program
// stops.  Without a log unit (the normal case) each line is echoed on the
// print unit instead.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "velkor/line.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace velkor {

namespace fio = platform::fio;

namespace {

constexpr std::string_view kLogName = "VELKOR.MLG";
constexpr std::size_t kMsgaLine = 120;

std::int64_t SteadyCount() {
  return static_cast<std::int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::int64_t SteadyRate() {
  using P = std::chrono::steady_clock::period;
  return static_cast<std::int64_t>(P::den / P::num);
}

void LogWarning(std::string_view what) {
  PrintBlank();
  PrintBlank();
  Print(std::string(" *** WARNING ***  \"CMSG00\" WAS NOT ABLE TO ") + std::string(what) +
        " THE MESSAGE FILE \"VELKOR.MLG\".");
  HOOK00();
}

// Append one line to the message log on the log unit.  Returns false after
// a warning.
bool AppendToLog(std::string_view line) {
  const int unit = static_cast<int>(vk.logUnit);
  fio::OpenSpec spec;
  spec.path = std::string(kLogName);
  spec.form = fio::Form::Formatted;
  spec.status = fio::OpenStatus::Old;
  bool existed = fio::Open(unit, spec) == fio::kIosOk;
  if (existed) {
    // Continue after the last line of the existing log.
    fio::Close(unit);
    spec.status = fio::OpenStatus::Append;
    existed = fio::Open(unit, spec) == fio::kIosOk;
    if (!existed) {
      LogWarning("OPEN");
      return false;
    }
  } else {
    spec.status = fio::OpenStatus::New;
    if (fio::Open(unit, spec) != fio::kIosOk) {
      LogWarning("OPEN");
      return false;
    }
  }
  fio::WriteLine(unit, line);
  fio::Endfile(unit);
  if (fio::Close(unit) != fio::kIosOk) {
    LogWarning("CLOSE");
    return false;
  }
  return true;
}

}  // namespace

void CMSG00(std::string_view text) {
  if (vk.logUnit <= 0) {
    Print(" ROUTINE CMSG00 CALLED:");
    Print(Line().blanks(1).text(text));
    return;
  }
  const platform::sys::LocalTime t = platform::sys::Now();
  Line line;
  line.blanks(1).text(text);
  line.text(" DATE").i(t.day, 3).text("/").i0(t.month, 2).text("-").i(t.year, 4);
  line.text(" TIME").i(t.hour, 3).text(":").i0(t.minute, 2).text(":").i0(t.second, 2);
  if (AppendToLog(line.str())) Print(line);
}

void MSGA00(std::string_view text) {
  const std::string line = Line().blanks(1).text(text).padded(kMsgaLine + 1);
  Print(line);
  if (vk.logUnit <= 0) {
    Print(" ROUTINE MSGA00 CALLED:");
    return;
  }
  AppendToLog(line);
}

void CMSP00(std::int64_t count, std::span<const std::int64_t> words) {
  std::string line(kMsgaLine, ' ');
  const std::int64_t n = std::min<std::int64_t>({(count - 1) / 4, 15,
                                                 static_cast<std::int64_t>(words.size())});
  for (std::int64_t k = 0; k < n; ++k)
    std::memcpy(&line[static_cast<std::size_t>(4 * k)], &words[static_cast<std::size_t>(k)], 4);
  CMSG00(line);
}

std::int64_t MSGW00() {
  Print(" DUMMY ROUTINE MSGW00 CALLED:");
  return 0;
}

double CLOK00(double T0) {
  const std::int64_t count = vk.clockCount ? vk.clockCount() : SteadyCount();
  const std::int64_t rate = vk.clockCount ? vk.clockRate : SteadyRate();
  const std::int64_t day = 86400 * rate;
  const double t = static_cast<double>(count % day) / static_cast<double>(rate);
  double r = t - T0;
  if (T0 > t) r += 86400.0;
  return r;
}

double CPUS00(double T0) {
  const float cpu = static_cast<float>(platform::sys::CpuSeconds());
  return static_cast<double>(cpu) - T0;
}

double CHAN00(double T0) { return T0; }

void SetClockForTest(std::int64_t (*count)(), std::int64_t rate) {
  vk.clockCount = rate > 0 ? count : nullptr;
  vk.clockRate = rate;
}

// ---- transfer trace --------------------------------------------------------

namespace {

constexpr std::array<std::string_view, 10> kKinds{"    ", "IBWT", "IBRD", "IERR", "MAWT",
                                                  "MARD", "FLSH", "IAWT", "IARD", "ICHK"};

// Word k of the current file's control block, or 0 when the block end index
// does not name a block inside the control array.
std::int64_t BlockWord(std::int64_t k) {
  const std::int64_t end = vk.trBlockEnd;
  if (end < kBlockLen || end > kControlWords) return 0;
  return C(end - (kBlockLen - 1) + k);
}

Line RowStart(std::int64_t op) {
  const std::int64_t kind = vk.trKind;
  Line row;
  row.blanks(1).text(kind >= 1 && kind <= 9 ? kKinds[static_cast<std::size_t>(kind)] : kKinds[0]);
  row.i(op, 3).i(BlockWord(15), 5).i(vk.trBlockEnd, 5).i(vk.trWords, 5).i(vk.trPointer, 8);
  row.i(vk.trIndex, 5).i(vk.trFurther, 7).i(vk.trStatus, 8).i(BlockWord(18), 10).blanks(8);
  return row;
}

void Heading(int table) {
  if (vk.trLines % 25 != 0) return;
  if (table == 1)
    Print(std::string(" TEXT OP UNIT INDX    N      IP   IA    INDI    IST ") + "      " +
          "MRC     INDE    IPF    IPB     IPOS NWTR      NWSI");
  else
    Print(std::string(" TEXT OP UNIT INDX    N      IP   IA    LAD     IST ") + "      " +
          "MRC     L       IRD    ISKR    IBUF NBUF" + "   IACCL LADASY");
}

void Table1(std::int64_t op) {
  Heading(1);
  Line row = RowStart(op);
  row.i(BlockWord(16), 8).i(BlockWord(17), 8).i(BlockWord(9), 8).i(BlockWord(10), 5).blanks(8);
  row.i(BlockWord(13), 8);
  Print(row);
  ++vk.trLines;
}

void Table2(std::int64_t op) {
  Heading(2);
  Line row = RowStart(op);
  row.i(BlockWord(16), 8).i(BlockWord(17), 8).blanks(21).i(BlockWord(11), 8);
  Print(row);
  ++vk.trLines;
}

// The buffers of the current file's chain, from its most recently used one,
// while the links lead to buffers above the file control blocks.  The walk
// ends after as many steps as the control array could hold buffers of NWR
// words and their five control words, so a damaged chain cannot make it
// run forever.
void ChainListing() {
  const std::int64_t maxBuffers = kControlWords / (std::max<std::int64_t>(vk.NWR, 1) + 5) + 1;
  std::int64_t b = BlockWord(17);
  for (std::int64_t steps = 0; steps < maxBuffers; ++steps) {
    if (b <= 0 || b < vk.nextBlock || b < 3 || b + 2 > kControlWords) return;
    Print(Line().blanks(5).i(b, 10).i(C(b - 2), 10).i(C(b - 1), 10).i(C(b), 15).i(C(b + 1), 10)
              .i(C(b + 2), 10));
    b = C(b - 1);
  }
}

}  // namespace

void IOTR00(std::int64_t op) {
  const std::int64_t M = vk.IPSWMD < 0 ? -vk.IPSWMD : vk.IPSWMD;
  const std::int64_t Cs = vk.IPSWCD < 0 ? -vk.IPSWCD : vk.IPSWCD;
  const std::int64_t kind = vk.trKind;
  if (kind == 3) {
    Table2(op);
    ChainListing();
  } else if (kind >= 7 && kind <= 9) {
    if (M <= 2) return;
    Table1(op);
    if (M >= 4) ChainListing();
  } else {
    if (Cs <= 2 && M <= 2) return;
    Table2(op);
    if (Cs >= 4 || M >= 4) ChainListing();
  }
}

}  // namespace velkor
