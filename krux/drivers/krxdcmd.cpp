// The command-store driver: the kernel's command records, word for word,
// into a sequential binary file on unit 8.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "krux/drivers/drivers.h"
#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"
#include "platform/fio/fio.h"
#include "startup/util/files.h"

namespace fio = platform::fio;

namespace krux {

namespace {

// "SKRU" in the file's byte order.
constexpr std::int32_t kIdent = 'S' | ('K' << 8) | ('R' << 16) | ('U' << 24);
constexpr std::int32_t kShortPoint = 1024;
constexpr int kNameMax = 50;
constexpr int kNotOpened = 133;

int OutputUnit() {
  int in = 5;
  int out = 6;
  utilka::AUXUNT(2, in, out);
  return out;
}

int WriteRecord() {
  const auto bytes = std::as_bytes(std::span<const std::int32_t>(cmdStoreState.record));
  return fio::WriteRecord(kStoreUnit, bytes);
}

// The file name: text option 1, or a line typed at the terminal.  A run
// whose standard input is not a terminal is not asked: the next line of a
// command file must not be taken for a file name.
bool FileName(std::string& name) {
  std::array<char, kNameMax> text{};
  std::array<std::int32_t, 1> length{};
  const std::span<char> texts[1] = {std::span<char>(text)};
  KRXOPT({}, 0, {}, 0, length, texts, 1);
  if (length[0] > 0) {
    name.assign(text.data(), static_cast<std::size_t>(std::min(length[0], kNameMax)));
    return true;
  }
  if (!(krxSys.isTerminal ? krxSys.isTerminal(0) : ::isatty(0) == 1)) return false;
  fio::WriteLine(OutputUnit(), " Name of file where KRUX-F commands are to be stored:");
  std::array<std::int32_t, kNameMax> words{};
  const int n = KrxReadLine(0, words, kNameMax);
  name.clear();
  for (int i = 0; i < n; ++i) name.push_back(static_cast<char>(words[static_cast<std::size_t>(i)]));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return true;
}

void Initialise() {
  CmdStoreState& s = cmdStoreState;
  KrxControl& c = krxcom.ctl;
  c.p(6) = 9;
  if (c.p(9) == 1) s.shorten = false;
  s.pending = 0;
  std::string name;
  if (!FileName(name)) {
    s.pending = kNotOpened;
    return;
  }
  fio::OpenSpec spec;
  spec.path = name;
  spec.status = fio::OpenStatus::Unknown;
  spec.form = fio::Form::Unformatted;
  spec.access = fio::Access::Sequential;
  if (name.empty() || fio::Open(kStoreUnit, spec) != 0) {
    fio::WriteLine(OutputUnit(), " Error when opening file");
    s.pending = kNotOpened;
    return;
  }
  s.open = true;
}

void Control() {
  KrxControl& c = krxcom.ctl;
  switch (c.word % 64 + 64) {
    case 64:
      Initialise();
      break;
    case 65: {
      constexpr float kReals[6] = {1.0f, 1.0f, 1.0f, 1.0f, 0.00195656414f, 0.001f};
      const int nr = std::clamp(c.p(3), 0, 6);
      for (int i = 0; i < nr; ++i) krxcom.cmd.setR(kRealFirst + i, kReals[i]);
      break;
    }
    case 67:
      c.p(1) = cmdStoreState.pending;
      cmdStoreState.pending = 0;
      break;
    default:
      break;
  }
}

void Store() {
  CmdStoreState& s = cmdStoreState;
  KrxCommand& c = krxcom.cmd;
  // The probe (word 0) asks only whether the driver is there.
  if (!s.open || c.w(1) == 0) return;
  int n = std::clamp(c.length, 0, kCmdWords);
  std::int32_t word = c.w(1);
  if (s.shorten && (word & 15) == 5 && (word & kShortPoint) == 0 && n > 1) {
    --n;
    word += kShortPoint;
  }
  for (int i = 0; i < n; ++i) {
    s.record[static_cast<std::size_t>(s.fill++)] = i == 0 ? word : c.words[static_cast<std::size_t>(i)];
    if (s.fill == kStoreRecordWords) {
      s.fill = 1;
      if (WriteRecord() != 0) {
        c.status = -1;
        return;
      }
    }
  }
}

// The last record and the close.  A file that could not be completed is a
// driver error: the caller must not take it for a good one.
void Finish() {
  CmdStoreState& s = cmdStoreState;
  if (!s.open) return;
  s.open = false;
  int ios = WriteRecord();
  const int closed = fio::Close(kStoreUnit);
  if (ios == 0) ios = closed;
  if (ios != 0) KRXERR(232, ios);
}

}  // namespace

int KRXDCMD(int& code) {
  CmdStoreState& s = cmdStoreState;
  switch (code) {
    case 1:
      s.record.fill(0);
      s.record[0] = kIdent;
      s.fill = 1;
      s.shorten = true;
      break;
    case 2:
      Store();
      break;
    case 4:
      Control();
      break;
    default:
      Finish();
      break;
  }
  return 0;
}

}  // namespace krux
