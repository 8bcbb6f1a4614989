// Error reports, the message line and the kernel close before a fatal stop.
#include "krux/krxcom.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace krux {

namespace {

[[noreturn]] void Stop(int code) {
  if (krxHooks.stop != nullptr) krxHooks.stop(code);
  utilka::AUXSTP(code);
}

// Send one command word straight to the current driver, past the output
// path: the close must not report again what it cannot send.
void SendDirect(std::int32_t word) {
  krxcom.cmd.status = 0;
  krxcom.cmd.length = 1;
  krxcom.cmd.w(1) = word;
  KrxDispatch(2);
}

}  // namespace

int KRXERR(int code, const int& value) {
  KrxCom& k = krxcom;
  k.err.value = value;
  k.err.error = code / 10;
  k.err.severity = code % 10;
  k.err.call = k.life.calls;
  if (k.pic.open > 0 && k.dev.slot > 0) {
    // Show what was drawn so far; a driver may be in the middle of a
    // request, so its control record is given back afterwards.
    const KrxControl saved = k.ctl;
    k.ctl.word = 71;
    KrxDispatch(4);
    k.ctl = saved;
  }
  KRXREP(k.err);
  const int severity = k.err.severity;
  if (severity >= 3) {
    // An error inside the close itself stops at once: the devices are
    // being closed already.
    if (!k.closing) KRXCLS();
    Stop(1);
  }
  return severity;
}

int KRXRNG(int value, int low, int high) {
  const int copy = value;
  while (copy < low || copy > high) KRXERR(113, copy);
  return copy;
}

std::string KrxMessageLine(std::string_view text, int value) {
  std::string line = " ";
  line.append(text).append(" ").append(platform::fio::EditI(value, 10));
  return line;
}

void KRXMSG(std::string_view text, int value) {
  int in = 5;
  int out = 6;
  utilka::AUXUNT(2, in, out);
  platform::fio::WriteLine(out, KrxMessageLine(text, value));
}

std::vector<std::string> KrxReportLines(const KrxErrRecord& r) {
  return {KrxMessageLine("**KRUX ERROR   ", r.error),    KrxMessageLine("* SEVERITY     ", r.severity),
          KrxMessageLine("* CALL NO.     ", r.call),     KrxMessageLine("* ROUTINE NO.  ", r.routine),
          KrxMessageLine("* ARGUMENT NO. ", r.argument), KrxMessageLine("* VALUE        ", r.value),
          KrxMessageLine("**KRUX VERSION ", r.version)};
}

void KRXREP(const KrxErrRecord& r) {
  int in = 5;
  int out = 6;
  utilka::AUXUNT(2, in, out);
  for (const std::string& line : KrxReportLines(r)) platform::fio::WriteLine(out, line);
}

void KRXCLS() {
  KrxCom& k = krxcom;
  if (k.life.initialised == 0) return;
  k.closing = true;
  if (k.pic.open > 0) {
    SendDirect(10);
    k.pic.open = 0;
  }
  for (int s = 1; s <= kSlots; ++s) {
    const std::int32_t driver = k.dev.driver[static_cast<std::size_t>(s)];
    if (driver <= 0) continue;
    k.dev.slot = s;
    k.dev.driver[0] = driver;
    SendDirect(255 * 256 + 4 * 16 + 8);
    KrxDispatch(3);
    k.dev.driver[static_cast<std::size_t>(s)] = 0;
  }
  k.dev.slot = 0;
  k.dev.driver[0] = 0;
  k.dev.device = -1;
  k.life.initialised = 0;
  k.pic.chain = 0;
  k.closing = false;
}

}  // namespace krux
