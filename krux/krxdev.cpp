// Devices and device slots: initialise, release, select, clear, update,
// the existence probe, device options and device data, and the plot file
// of the drawing library.
#include <algorithm>
#include <string>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

constexpr int kMaxDevice = 9999;

// The driver index (1..62) of a device number, 0 when the table lacks it.
int DriverIndex(int number) {
  const KrxDevices& d = krxcom.dev;
  for (int i = 0; i < d.tableLen; ++i) {
    if (d.table[static_cast<std::size_t>(i)] == number) return i + 1;
  }
  return 0;
}

int DeviceOfIndex(int index) { return krxcom.dev.table[static_cast<std::size_t>(index - 1)]; }

// The limit a 4-bit field of the capability word gives: field + 2, or 127
// when the field is 0 or 15.
std::int32_t Limit(std::int32_t field) { return field == 0 || field == 15 ? 127 : field + 2; }

void SetTextOption(int k, std::string_view text) {
  const int n = std::min(KRXLEN(text), kTextOptionLen);
  auto& t = krxcom.opt.texts[static_cast<std::size_t>(k - 1)];
  t.fill(' ');
  std::copy_n(text.begin(), n, t.begin());
  krxcom.opt.lengths[static_cast<std::size_t>(k - 1)] = n;
}

void ClearOptions() {
  krxcom.opt.ints.fill(0);
  krxcom.opt.reals.fill(0.0f);
  krxcom.opt.lengths.fill(0);
}

}  // namespace

void KRXSEL(int& number) {
  KrxDevices& d = krxcom.dev;
  if (number == -1) {
    d.device = -1;
    d.slot = 0;
    d.driver[0] = 0;
    return;
  }
  if (number == d.device) return;
  number = KRXRNG(number, 0, kMaxDevice);
  const int device = number % 100;
  int found = 0;
  for (int s = 1; s <= kSlots && found == 0; ++s) {
    const std::int32_t idx = d.driver[static_cast<std::size_t>(s)];
    if (idx > 0 && DeviceOfIndex(idx) == device) found = s;
  }
  if (found == 0) {
    KRXERR(133, number);
    return;
  }
  if (krxcom.pic.open > 0 && found != d.slot && d.slot > 0) KRXCTL(0, 71);
  d.slot = found;
  d.driver[0] = d.driver[static_cast<std::size_t>(found)];
  d.device = device;
}

void NITDEV(int device) {
  if (!KRXCHK(1, ClassOf(1))) return;
  KrxCom& k = krxcom;
  int remembered = k.dev.device;
  k.err.argument = 1;
  device = KRXRNG(device, 0, kMaxDevice);
  const int number = device % 100;
  const int idx = DriverIndex(number);
  if (idx == 0) {
    KRXERR(133, number);
    return;
  }
  int slot = 0;
  for (int s = kSlots; s >= 1; --s) {
    const std::int32_t held = k.dev.driver[static_cast<std::size_t>(s)];
    if (held == idx) {
      KRXERR(133, number);
      return;
    }
    if (held == 0) slot = s;
  }
  if (slot == 0) {
    KRXERR(133, number);
    return;
  }
  k.dev.driver[static_cast<std::size_t>(slot)] = idx;
  int select = device;
  KRXSEL(select);
  KrxDispatch(1);

  KrxControl& c = k.ctl;
  c.p(1) = device / 100 + 4096 * (slot - 1);
  c.p(2) = KrxLoc(std::span<std::int32_t>(&k.pic.chain, 1));
  c.p(3) = number * 256 + 2;
  c.p(4) = 0;
  c.p(5) = 0;
  c.p(6) = 0;
  for (int i = 1; i <= 10; ++i) c.p(6 + i) = k.opt.ints[static_cast<std::size_t>(i - 1)];
  KRXCTL(16, 64);
  const std::int32_t kind = c.p(4);
  const std::int32_t feature = c.p(5);
  std::int32_t capability = c.p(6);

  c.p(1) = 0;
  KRXCTL(1, 67);
  const int code = c.p(1);
  if (code != 0) {
    if (code % 10 < 3) {
      KRXERR(code, number);
    } else {
      k.dev.driver[static_cast<std::size_t>(slot)] = 0;
      KRXSEL(remembered);
      KRXERR(code, number);
      return;
    }
  }
  if (number == 1) capability = 1;
  KrxSlot& r = k.dev.slots[static_cast<std::size_t>(slot - 1)];
  r.kind = kind;
  r.feature = feature;
  r.capability = capability;
  r.patternLimit = Limit((capability / 128) % 16);
  r.hatchLimit = Limit((capability / 2048) % 16);
  r.deviceWindow = 1;
  r.patternSent.fill(false);
  r.hatchSent.fill(false);
  r.levels = kColourLevels;
  ClearOptions();
}

int RLSDEV(int device) {
  if (!KRXCHK(2, ClassOf(2))) return 0;
  KrxCom& k = krxcom;
  int remembered = k.dev.device;
  k.err.argument = 1;
  device = KRXRNG(device, 0, kMaxDevice);
  int select = device;
  KRXSEL(select);
  KRXCLR(255);
  KrxDispatch(3);
  k.dev.driver[static_cast<std::size_t>(k.dev.slot)] = 0;
  if (device % 100 == remembered) remembered = -1;
  // The released slot is no longer the current one, whatever follows.
  k.dev.device = -1;
  k.dev.slot = 0;
  k.dev.driver[0] = 0;
  KRXSEL(remembered);
  return (device / 100) * 100;
}

void SELDEV(int device) {
  if (!KRXCHK(3, ClassOf(3))) return;
  krxcom.err.argument = 1;
  device = KRXRNG(device, 0, kMaxDevice);
  KRXSEL(device);
}

void CLRDEV(int device, int mode) {
  if (!KRXCHK(4, ClassOf(4))) return;
  KrxCom& k = krxcom;
  k.err.argument = 1;
  device = KRXRNG(device, 0, kMaxDevice);
  int remembered = k.dev.device;
  KRXSEL(device);
  k.err.argument = 2;
  mode = KRXRNG(mode, 0, 255);
  KRXCLR(mode);
  KRXSEL(remembered);
}

void KRXCLR(int mode) {
  KRXCMC(8, 4, mode);
  const int kind = krxcom.dev.slot > 0 ? krxcom.dev.current().kind : 0;
  if (kind == 1 || (kind == 4 && krxcom.pic.chain != 0)) KRXBUF(4, krxcom.dev.slot);
}

void INQDRV(int device, int& answer) {
  if (!KRXCHK(5, ClassOf(5))) return;
  KrxCom& k = krxcom;
  const int idx = DriverIndex(device);
  if (idx == 0) {
    answer = -2;
    return;
  }
  const std::int32_t saved = k.dev.driver[0];
  k.cmd.w(1) = 0;
  k.dev.driver[0] = idx;
  KrxDispatch(2);
  k.dev.driver[0] = saved;
  answer = k.cmd.w(1) == 0 ? 1 : -1;
}

void UPDAT(int mode) {
  if (!KRXCHK(15, ClassOf(15))) return;
  krxcom.err.argument = 1;
  KRXRNG(mode, 0, 1);
  KRXCTL(0, 71);
}

void DEVOPT(std::span<const std::int32_t> ints, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt) {
  if (!KRXCHK(19, ClassOf(19))) return;
  KrxCom& k = krxcom;
  k.err.argument = 2;
  ni = KRXRNG(ni, -kIntOptions, kIntOptions);
  k.err.argument = 4;
  nr = KRXRNG(nr, -kRealOptions, kRealOptions);
  k.err.argument = 6;
  nt = KRXRNG(nt, -kTextOptions, kTextOptions);
  // A negative count sets the one option -n from the first value given.
  if (ni > 0) {
    for (int i = 0; i < ni && i < static_cast<int>(ints.size()); ++i) k.opt.ints[static_cast<std::size_t>(i)] = ints[static_cast<std::size_t>(i)];
  } else if (ni < 0 && !ints.empty()) {
    k.opt.ints[static_cast<std::size_t>(-ni - 1)] = ints[0];
  }
  if (nr > 0) {
    for (int i = 0; i < nr && i < static_cast<int>(reals.size()); ++i) k.opt.reals[static_cast<std::size_t>(i)] = reals[static_cast<std::size_t>(i)];
  } else if (nr < 0 && !reals.empty()) {
    k.opt.reals[static_cast<std::size_t>(-nr - 1)] = reals[0];
  }
  if (nt > 0) {
    for (int i = 0; i < nt && i < static_cast<int>(texts.size()); ++i) SetTextOption(i + 1, texts[static_cast<std::size_t>(i)]);
  } else if (nt < 0 && !texts.empty()) {
    SetTextOption(-nt, texts[0]);
  }
}

void KRXOPT(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr,
            std::span<std::int32_t> lengths, std::span<const std::span<char>> texts, int nt) {
  const KrxOptions& o = krxcom.opt;
  ni = std::clamp(std::min(ni, static_cast<int>(ints.size())), 0, kIntOptions);
  nr = std::clamp(std::min(nr, static_cast<int>(reals.size())), 0, kRealOptions);
  nt = std::clamp(std::min({nt, static_cast<int>(lengths.size()), static_cast<int>(texts.size())}), 0,
                  kTextOptions);
  std::copy_n(o.ints.begin(), ni, ints.begin());
  std::copy_n(o.reals.begin(), nr, reals.begin());
  for (int i = 0; i < nt; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const std::span<char> t = texts[u];
    std::fill(t.begin(), t.end(), ' ');
    const std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(o.lengths[u]));
    std::copy_n(o.texts[u].begin(), n, t.begin());
    lengths[u] = o.lengths[u];
  }
}

void KRXDAT(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  KrxCom& k = krxcom;
  k.err.argument = 2;
  ni = KRXRNG(ni, 0, kIntArea);
  k.err.argument = 4;
  nr = KRXRNG(nr, 0, kRealArea);
  for (int i = 1; i <= ni; ++i) k.cmd.w(i) = 0;
  for (int i = 0; i < nr; ++i) k.cmd.setR(kRealFirst + i, 1.0f);
  k.ctl.p(1) = ni;
  k.ctl.p(2) = 1;
  k.ctl.p(3) = nr;
  k.ctl.p(4) = kRealFirst;
  KRXCTL(4, 65);
  if (nr >= 7 && k.cmd.r(kRealFirst + 6) > 0.99f) k.cmd.setR(kRealFirst + 6, k.cmd.r(kRealFirst + 4));
  for (int i = 0; i < ni && i < static_cast<int>(ints.size()); ++i) ints[static_cast<std::size_t>(i)] = k.cmd.w(i + 1);
  for (int i = 0; i < nr && i < static_cast<int>(reals.size()); ++i) reals[static_cast<std::size_t>(i)] = k.cmd.r(kRealFirst + i);
}

void DATDEV(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  if (!KRXCHK(300, ClassOf(300))) return;
  KRXDAT(ints, ni, reals, nr);
}

void DATUSR(float& x, float& y, float& z) {
  if (!KRXCHK(320, ClassOf(320))) return;
  const bool open = krxcom.pic.open > 0;
  x = open ? krxcom.lin.current[0] : 0.0f;
  y = open ? krxcom.lin.current[1] : 0.0f;
  z = open ? krxcom.lin.current[2] : 0.0f;
}

int KRXPFO(int code, std::string_view name) {
  KRXCHK(0, ClassOf(0));
  if (code == 8 || code == 3) {
    SetTextOption(1, name);
    return 99;
  }
  constexpr std::size_t kNameMax = 120;
  std::string_view file = name.substr(0, std::min(name.find(' '), kNameMax));
  std::int32_t words[kNameMax];
  for (std::size_t i = 0; i < file.size(); ++i) words[i] = static_cast<unsigned char>(file[i]);
  return KrxFileCreate(std::span<const std::int32_t>(words, file.size()), static_cast<int>(file.size()));
}

}  // namespace krux
