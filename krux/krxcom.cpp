// The kernel's state record: the entry check, the first-use initialisation,
// the re-initialisation and the initial device options.
#include <algorithm>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

void KrxSetDispatch(DispatchFn dispatch) { krxHooks.dispatch = dispatch; }
void KrxSetStopHook(StopFn stop) { krxHooks.stop = stop; }

// The driver gets a reference to this function's own copy of code, so only the return value
// reaches the caller; without a dispatch it is 0.
int KrxDispatch(int code) {
  if (krxHooks.dispatch == nullptr) return 0;
  return krxHooks.dispatch(code);
}

bool KRXCHK(int routine, StateClass cls) {
  KrxCom& k = krxcom;
  if (k.life.initialised == 0) {
    // KRXINI leaves this flag alone but zeroes the call count, so the call that triggers it counts
    // as 1.
    k.life.initialised = 1;
    KRXINI();
  }
  k.err.routine = routine;
  ++k.life.calls;
  k.err.argument = 0;
  k.err.error = 0;

  const int c = static_cast<int>(cls);
  if (c > 0) {
    if (k.dev.slot >= 1) {
      // Device routines may run with a picture open; the other positive classes go on to the
      // picture check.
      if (cls == StateClass::Device) return true;
    } else if (cls != StateClass::NoPicture) {
      KRXERR(43, 0);
      return false;
    }
    // A routine that must not run inside a picture ends it and goes on.
    if (k.pic.open != 0) {
      KRXERR(72, k.pic.open);
      KrxPictureEnd();
    }
    return true;
  }
  if (cls == StateClass::Picture) {
    if (k.pic.open > 0) return true;
    // Error 82 is raised once; while the flag stays 1, further calls are refused silently.
    if (k.pic.noPictureFlag != 1) KRXERR(82, 0);
    k.pic.noPictureFlag = 1;
    return false;
  }
  return true;
}

void KRXINI() {
  KrxCom& k = krxcom;
  k.colourIndex = 1;
  KrxGeometryInit();
  k.err.version = kVersion;
  k.life.calls = 0;
  k.dev.slot = 0;
  k.pic.open = 0;
  k.pic.noPictureFlag = -1;
  k.pic.chain = 0;
  k.pic.fullMode = 0;
  k.buf = KrxBuffers{};
  k.sto = KrxStore{};
  k.opt.ints.fill(0);
  k.opt.reals.fill(0.0f);
  k.opt.lengths.fill(0);
  k.route = KrxRouting{};
  // The device table.
  k.dev.device = -1;
  // Clears the current index and all four slot entries, which marks every slot free; the slot
  // records keep their contents.
  k.dev.driver.fill(0);
  k.dev.tableLen = kDeviceTableLen;
  k.dev.table = kDeviceTable;
}

void KrxGeometryInit() {
  KrxCom& k = krxcom;
  k.trn = KrxTransform{};
  k.win = KrxWindow{};
  k.lin = KrxLine{};
  k.txt = KrxText{};
  k.att = KrxAttributes{};
  k.nam = KrxNames{};
  // Fill mode, style and clipper stages survive a re-initialisation.
  k.pol.clippedCount = 0;
  k.pol.outState = 1;
}

strlib::Logical KRUX() {
  KrxCom& k = krxcom;
  // Must precede KRXCHK, which then runs KRXINI; class None is never refused, so the result is
  // true.
  k.life.initialised = 0;
  k.life.inputFirstUse = 0;
  k.life.diagramFirstUse = 0;
  k.life.diagram3FirstUse = 0;
  return strlib::ToLogical(KRXCHK(17, ClassOf(17)));
}

void NITOPT(std::span<const std::int32_t> options, int n) {
  if (!KRXCHK(14, ClassOf(14))) return;
  krxcom.err.argument = 2;
  n = KRXRNG(n, 0, 10);
  // With n = 5 and two options supplied, given is 2: ints[0..1] are copied, ints[2..9] become 0
  // and ints[10..19] stay unchanged.
  const int given = std::min(n, static_cast<int>(options.size()));
  for (int i = 0; i < 10; ++i) {
    krxcom.opt.ints[static_cast<std::size_t>(i)] = i < given ? options[static_cast<std::size_t>(i)] : 0;
  }
}

// Drops trailing blanks only: "A B  " gives 3, all blanks or empty text 0.
int KRXLEN(std::string_view text) {
  int n = static_cast<int>(text.size());
  while (n > 0 && text[static_cast<std::size_t>(n - 1)] == ' ') --n;
  return n;
}

void KrxComResetForTest() { krxcom = KrxCom{}; }

}  // namespace krux
