// The command output path: every graphical command leaves through KRXOUT
// and every control request through KRXCTL.
#include <algorithm>

#include "krux/krxcom.h"

namespace krux {

namespace {

constexpr int kClassPoint = 5;

void StoreCommand() { KRXSTO(2); }
void StoreControl() { KRXSTO(4); }

// A command word as the 32-bit pattern of value x 16 + class: a picture
// number of 28 bits fills the word.
std::int32_t Word(int high, int shift, int low) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << shift) + static_cast<std::uint32_t>(low));
}

}  // namespace

void KRXCMA(int cls, int sub, std::span<const std::int32_t> args, int count) {
  KrxCommand& c = krxcom.cmd;
  count = std::clamp(count, 0, std::min(kCmdWords - 1, static_cast<int>(args.size())));
  std::copy_n(args.begin(), count, c.words.begin() + 1);
  c.w(1) = cls == kClassPoint ? sub * 16 + kClassPoint : Word(count, 8, sub * 16 + cls);
  c.length = count + 1;
  KRXOUT();
}

void KRXCMV(int cls, int value) {
  krxcom.cmd.w(1) = Word(value, 4, cls);
  krxcom.cmd.length = 1;
  KRXOUT();
}

void KRXCMC(int cls, int sub, int third) {
  krxcom.cmd.w(1) = Word(third, 8, sub * 16 + cls);
  krxcom.cmd.length = 1;
  KRXOUT();
}

void KRXOUT() {
  KrxCom& k = krxcom;
  if (k.dev.slot == 0) {
    KRXERR(43, 0);
    return;
  }
  k.cmd.status = 0;
  if (k.route.store || k.route.storeDraw) {
    StoreCommand();
    if (k.cmd.status == 0 && (k.route.storeDraw || k.route.draw)) KrxDispatch(2);
  } else {
    KrxDispatch(2);
  }
  const int status = k.cmd.status;
  if (status == 0) return;
  if (status == 1 && k.pic.fullMode != 0) {
    KRXERR(13, k.pic.open);
  } else {
    KRXERR(233, status);
  }
}

void KRXCTL(int n, int sub) {
  KrxCom& k = krxcom;
  k.ctl.word = n * 256 + sub;
  if (k.dev.slot == 0) {
    KRXERR(43, 0);
    return;
  }
  if (sub >= 66 && sub <= 69) StoreControl();
  KrxDispatch(4);
}

}  // namespace krux
