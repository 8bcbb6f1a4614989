// Input: the locator request and the pick sample.  Both talk to the
// current device's driver through the exchange areas of the command record
// and the controls 70 (wait), 72 (receive) and 73 (send); a pick answered
// with a position is found in the stored pictures by the store engine.
#include <algorithm>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

// Tool ranges by input class.
bool ToolRange(int cls, int& low, int& high) {
  switch (cls) {
    case 1: low = high = 2; return true;
    case 2: low = high = 3; return true;
    case 3: low = 101, high = 199; return true;
    case 4: low = 201, high = 299; return true;
    case 5: low = 301, high = 399; return true;
    case 6: low = 400, high = 499; return true;
    default: low = 2, high = 999; return true;
  }
}

// Returns false with the tool untouched if the state check fails. Otherwise tool comes back as a
// checked number plus 1024 times its device.
bool KRXINP(int routine, int& tool, int cls) {
  KrxCom& k = krxcom;
  if (!KRXCHK(routine, StateClass::Device)) return false;
  if (k.life.inputFirstUse == 0) {
    k.life.inputFirstUse = 1;
    // The input record is reset once, on the first input call, and keeps its contents between
    // later ones.
    k.inp = KrxInput{};
  }
  int low = 0, high = 0;
  ToolRange(cls, low, high);
  k.err.argument = 1;
  // Tool 2249 is 2 * 1024 + 201, so device 2 and tool 201.
  const int device = (tool / 1024) % 64;
  const int t = KRXRNG(tool % 1024, low, high);
  tool = t + 1024 * device;
  return true;
}

// Packs a tool for the driver as class * 256 + number, so 201 becomes 513. A device part selects
// that device, but only for the first tool of a list; at other positions error 412 is reported and
// the tool goes to the current device.
int KRXTOL(int tool, int position) {
  const int device = (tool / 1024) % 64;
  const int t = tool % 1024;
  if (device > 0) {
    if (position == 1) {
      int d = device;
      KRXSEL(d);
    } else {
      KRXERR(412, tool);
    }
  }
  return (t % 100) + (t / 100) * 256;
}

void KRXIOX(int sub, int offset, int tool, std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  KrxCom& k = krxcom;
  k.err.argument = offset + 3;
  ni = KRXRNG(ni, 0, kIntArea);
  k.err.argument = offset + 5;
  nr = KRXRNG(nr, 0, kRealArea);
  // Read before KRXTOL, which may change the device, so that the caller's device can be selected
  // again at the end.
  int remembered = k.dev.device;
  k.ctl.p(1) = KRXTOL(tool, 1);
  if (sub == 73) {
    // A span shorter than the count is allowed: only its own elements are copied, while the driver
    // is still told the full count.
    for (int i = 0; i < ni && i < static_cast<int>(ints.size()); ++i) k.cmd.w(i + 1) = ints[static_cast<std::size_t>(i)];
    for (int i = 0; i < nr && i < static_cast<int>(reals.size()); ++i) k.cmd.setR(kRealFirst + i, reals[static_cast<std::size_t>(i)]);
  }
  k.ctl.p(2) = ni;
  k.ctl.p(3) = 1;
  k.ctl.p(4) = nr;
  k.ctl.p(5) = kRealFirst;
  // The word after the integers is preset to 1 and read back as the driver's answer after a
  // receive.
  k.cmd.w(ni + 1) = 1;
  KRXCTL(5, sub);
  if (sub == 72) {
    for (int i = 0; i < ni && i < static_cast<int>(ints.size()); ++i) ints[static_cast<std::size_t>(i)] = k.cmd.w(i + 1);
    for (int i = 0; i < nr && i < static_cast<int>(reals.size()); ++i) reals[static_cast<std::size_t>(i)] = k.cmd.r(kRealFirst + i);
    k.inp.lastAnswer = k.cmd.w(ni + 1);
  }
  // Control 67 leaves an error code in this word, so it is cleared first and a remaining zero
  // means no error.
  k.ctl.p(1) = 0;
  KRXCTL(0, 67);
  const int code = k.ctl.p(1);
  if (code != 0) KRXERR(code, 0);
  if (k.dev.device != remembered && remembered >= 0) KRXSEL(remembered);
}

int KRXAWT(float wait, std::span<const std::int32_t> tools, std::span<std::int32_t> ints, int ni,
           std::span<float> reals, int nr) {
  KrxCom& k = krxcom;
  int remembered = k.dev.device;
  int n = 0;
  for (std::size_t p = 0; p < tools.size() && tools[p] != -1; ++p) {
    if (n == 20) {
      // Error 421 has severity 1 and returns, so the request goes on with the first 20 tools.
      KRXERR(421, 20);
      break;
    }
    k.cmd.w(n + 1) = KRXTOL(tools[p], n + 1);
    ++n;
  }
  // Severity 3 does not return, so an empty list never reaches the driver.
  if (n == 0) KRXERR(403, 0);
  k.ctl.p(1) = 1;
  k.ctl.p(2) = n;
  k.ctl.p(3) = 0;
  k.ctl.p(4) = 0;
  k.ctl.setPr(5, wait);
  KRXCTL(5, 70);
  const int answer = k.ctl.p(3);
  int result = 0;
  if (answer >= 1 && answer <= n) {
    // The code must be read before KRXIOX writes to the same command record. 513 unpacks to tool
    // 201 without a device part, so the current device is kept.
    const int code = k.cmd.w(answer);
    const int tool = (code / 256) * 100 + code % 256;
    KRXIOX(72, 1, tool, ints, ni, reals, nr);
    result = answer;
  } else if (answer == 0) {
    // No device serves the request (the dummy device, a plot file): the
    // caller is told and the session goes on; the answer is left unread.
    KRXERR(402, 0);
  } else if (answer != -1) {
    KRXERR(193, answer);
  }
  if (k.dev.device != remembered && remembered >= 0) KRXSEL(remembered);
  return result;
}

}  // namespace

void REQLOC(int tool, float& x, float& y) {
  KrxCom& k = krxcom;
  if (!KRXINP(223, tool, 4)) return;
  k.inp.locList = {tool, -1};
  // Starting from the caller's values leaves x and y as they were when no answer is read.
  std::array<float, 2> r{x, y};
  KRXAWT(-1.0f, k.inp.locList, {}, 0, r, 2);
  x = r[0];
  y = r[1];
}

void SMPHIT(int tool, int n, std::span<std::int32_t> path, int& depth) {
  KrxCom& k = krxcom;
  if (!KRXINP(226, tool, 2)) return;
  k.err.argument = 2;
  n = KRXRNG(n, 1, 10);
  std::array<std::int32_t, 1> request{-2};
  KRXIOX(73, 0, tool, request, 1, {}, 0);
  std::array<std::int32_t, 10> result{};
  std::array<float, 4> reals{};
  KRXIOX(72, 0, tool, result, 10, reals, 4);
  // A first word of -1 means that the driver gave a position instead of a path. The answer and the
  // reals go back into the command record, where KRXSTO finds them and leaves the path.
  if (result[0] == -1) {
    k.cmd.w(1) = k.inp.lastAnswer;
    for (int i = 0; i < 4; ++i) k.cmd.setR(kRealFirst + i, reals[static_cast<std::size_t>(i)]);
    KRXSTO(5);
    for (int i = 0; i < 10; ++i) result[static_cast<std::size_t>(i)] = k.cmd.w(i + 1);
  }
  // depth counts the entries before the first zero, up to n, even if path is too short to hold
  // them.
  depth = n;
  for (int i = 0; i < n; ++i) {
    if (result[static_cast<std::size_t>(i)] == 0) {
      depth = i;
      break;
    }
    if (i < static_cast<int>(path.size())) path[static_cast<std::size_t>(i)] = result[static_cast<std::size_t>(i)];
  }
}

}  // namespace krux
