// Pictures and pick names: BGNPIC ... ENDPIC groups output into a numbered
// picture; BGNNAM ... ENDNAM nest pick names inside it (ten levels at most).
//
// Pictures are stored only on devices that need a store (the default
// memory driver, and the screen and printer while retention is on), and
// only into picture buffers (NITBUF); without one such a picture is
// refused.
#include <bit>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

// Brackets output into pictures and nested names, and keeps the kernel's record of the device
// state in step at each picture start. BGNPIC sends the viewport and window, decides whether the
// picture is stored, then opens it and resets the line, text and attribute state. KrxPictureEnd
// undoes this and first closes names still open. LPSPIC works on a picture that is open or already
// stored, changing its status word before telling the device. The limit here is 2^28 - 1, since a
// picture number is shifted up four bits in its command word.
constexpr int kMaxPicture = 268435455;
constexpr int kMaxName = 4095;
constexpr int kMaxLevels = 10;

void SendLocation() {
  for (int i = 1; i <= 6; ++i) krxcom.ctl.p(i) = krxcom.nam.location[static_cast<std::size_t>(i - 1)];
  KRXCTL(6, 66);
}

// Read only when a picture begins, so RETAIN has no effect on one that is already open.
bool MustStore() {
  const int kind = krxcom.dev.current().kind;
  return kind == 1 || (kind == 4 && krxcom.nam.retain == 1);
}

}  // namespace

void KrxSendViewportCommand() {
  std::array<std::int32_t, 6> words{};
  for (std::size_t i = 0; i < 6; ++i) words[i] = std::bit_cast<std::int32_t>(krxcom.win.vp[i]);
  KRXCMA(4, 9, words, 6);
}

void KrxPictureEnd() {
  KrxCom& k = krxcom;
  if (k.nam.levels > 0) {
    const int open = k.nam.levels;
    KRXERR(161, open);
    // One error is reported for all open names, but each level gets its own closing command, so
    // that begins and ends match in the output.
    for (int i = 0; i < open; ++i) KRXCMV(3, 0);
    k.nam.levels = 0;
  }
  KRXCMV(10, 0);
  if (k.nam.stored) {
    k.ctl.p(1) = 0;
    KRXCTL(1, 69);
    if (k.nam.storage == 1) KRXBUF(2, 0);
  }
  k.nam.stored = false;
  k.buf.openRecord = 0;
  k.pic.open = 0;
  k.pic.noPictureFlag = -1;
  k.att.ints = {0, 0, 0, 1};
  k.att.real = 0.5f;
  k.nam.location.fill(0);
  SendLocation();
}

void BGNPIC(int picture) {
  if (!KRXCHK(60, ClassOf(60))) return;
  KrxCom& k = krxcom;
  k.err.argument = 1;
  picture = KRXRNG(picture, 1, kMaxPicture);
  k.pic.open = picture;
  if (k.win.vpDim > 0) KrxSendViewportCommand();
  if (k.win.dim > 0) KrxSendWindowCommand();
  k.nam.location.fill(0);
  k.nam.stored = MustStore();
  if (k.nam.stored) {
    if (k.nam.storage == 0) KRXERR(53, picture);
    KRXBUF(1, picture);
  }
  SendLocation();
  KRXCMV(10, picture);
  k.pic.noPictureFlag = 0;
  k.lin.width = 10;
  k.colourIndex = 1;
  k.lin.deviceLtype = 1;
  // Makes the first drawn line send its start point.
  k.lin.moveNeeded = true;
  k.att.sendSize = true;
  k.txt.fontPending = 1;
  k.txt.justPending = 1;
  k.txt.propPending = 1;
  k.lin.current = {0.0f, 0.0f, 0.0f};
  // The last four matrix elements are the origin as transformed, which is the homogeneous
  // counterpart of the zeroed current point.
  k.lin.prev = {k.trn.m[12], k.trn.m[13], k.trn.m[14], k.trn.m[15]};
  const KrxSlot& slot = k.dev.current();
  if ((slot.capability & 1) == 0 && slot.levels[1] != 0) KRXCMC(8, 3, slot.levels[1]);
}

void ENDPIC() {
  if (!KRXCHK(61, ClassOf(61))) return;
  KrxPictureEnd();
}

void RETAIN(int on) {
  if (!KRXCHK(166, ClassOf(166))) return;
  krxcom.err.argument = 1;
  krxcom.nam.retain = KRXRNG(on, 0, 1);
}

void BGNNAM(int name) {
  if (!KRXCHK(186, ClassOf(186))) return;
  KrxCom& k = krxcom;
  // Tested before the count goes up, so an eleventh nested name is refused and sends nothing.
  if (k.nam.levels == kMaxLevels) {
    KRXERR(212, k.nam.levels);
    return;
  }
  ++k.nam.levels;
  k.err.argument = 1;
  name = KRXRNG(name, 1, kMaxName);
  KRXCMV(3, name);
}

void ENDNAM() {
  if (!KRXCHK(187, ClassOf(187))) return;
  KrxCom& k = krxcom;
  if (k.nam.levels == 0) {
    KRXERR(161, 0);
    return;
  }
  --k.nam.levels;
  // Value 0 closes a name, which is why BGNNAM accepts names from 1 only.
  KRXCMV(3, 0);
}

void LPSPIC(int picture, int on) {
  if (!KRXCHK(66, ClassOf(66))) return;
  KrxCom& k = krxcom;
  k.err.argument = 1;
  picture = KRXRNG(picture, 1, kMaxPicture);
  k.err.argument = 2;
  on = KRXRNG(on, 0, 1);
  // KRXPAT: the open record of the open picture, or the stored one.
  int buffer = 0, offset = 0;
  if (picture == k.pic.open && k.buf.openRecord > 0 && k.buf.current != 0) {
    buffer = k.buf.current;
    offset = k.buf.openRecord;
  } else {
    KRXPIF(picture, buffer, offset);
    if (offset == 0) return;
  }
  std::int32_t& status = KrxBufferWords(buffer)[static_cast<std::size_t>(offset)];
  // Unsigned, so that bit 31 can be set and cleared without signed shifts.
  auto bits = static_cast<std::uint32_t>(status);
  bits = on == 1 ? (bits | (1u << 31)) : (bits & ~(1u << 31));
  status = static_cast<std::int32_t>(bits);
  const KrxRouting saved = k.route;
  KrxStoreSwitches(k.dev.current().kind);
  k.ctl.p(3) = buffer;
  k.ctl.p(4) = offset;
  KRXCTL(4, 68);
  const std::int32_t attribute = 2 + 512 * on;
  // The picture number takes all the bits above the class: picture 5 gives 5 x 16 + 14 = 94.
  k.cmd.w(1) = static_cast<std::int32_t>((static_cast<std::uint32_t>(picture) << 4) + 14);
  k.cmd.w(2) = attribute;
  k.cmd.length = 2;
  KRXOUT();
  // The store switches were changed for this one command, so the caller's routing is put back.
  k.route = saved;
}

}  // namespace krux
