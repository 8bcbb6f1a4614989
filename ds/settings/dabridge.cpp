// The bridges between one field of the dialog being shown (the value store,
// addressed by its ident) and one setting, used by the settings dialogs.
#include <array>
#include <string>

#include "ds/settings/dadialog.h"
#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace setlb {

namespace {

// A getting bridge's status from the value store's: 1 (no value) stays 1,
// any other failure is 2.
std::int32_t Outcome(int istat) {
  if (istat == 0) return 0;
  return istat == 1 ? 1 : 2;
}

// A field into its setting: READ the field (giving the value store's
// status), then on success STORE it.
template <class Read, class Store>
void FieldToSetting(std::string_view ident, std::int32_t& status, Read read, Store store) {
  // A dialog may lack the field. Status -1 then leaves the setting untouched, and callers that
  // test for 1 or more do not count it as a failure.
  if (!DialogHas(ident)) {
    status = -1;
    return;
  }
  int istat = 0;
  read(istat);
  status = Outcome(istat);
  // An empty or unreadable field leaves the setting as it was, since STORE is skipped on status 1
  // and 2.
  if (status == 0) store();
}

// A setting into its field: PUT gives the value store's status.
template <class Put>
void SettingToField(std::string_view ident, std::int32_t& status, Put put) {
  if (!DialogHas(ident)) {
    status = -1;
    return;
  }
  int istat = 0;
  put(istat);
  // Status 1 is not used in this direction: a 1 from the value store also becomes 2.
  status = istat == 0 ? 0 : 2;
}

}  // namespace

void DAGLOG(std::string_view ident, std::string_view key, strlib::Logical& lval,
            std::int32_t& status) {
  // Cleared before the field test, so the caller gets 0 rather than an old value when the field is
  // missing.
  lval = 0;
  // The lowest bit decides the stored value, so -1 and 1 both store 1, while 0 and 2 both store 0.
  FieldToSetting(
      ident, status, [&](int& istat) { lorvix::XSGLOG(ident, lval, istat); },
      [&] { DACHIC(key, (lval & 1) != 0 ? 1 : 0); });
}

void DAGINT(std::string_view ident, std::string_view key, std::int32_t& ival,
            std::int32_t& status) {
  ival = 0;
  FieldToSetting(
      ident, status, [&](int& istat) { lorvix::XSGINT(ident, ival, istat); },
      [&] { DACHIC(key, ival); });
}

void DAGREA(std::string_view ident, std::string_view key, float& rval, std::int32_t& status) {
  rval = 0.0f;
  FieldToSetting(
      ident, status, [&](int& istat) { lorvix::XSGREA(ident, rval, istat); },
      [&] { DACHRC(key, rval); });
}

void DAGDBL(std::string_view ident, std::string_view key, double& dval, std::int32_t& status) {
  dval = 0.0;
  FieldToSetting(
      ident, status, [&](int& istat) { lorvix::XSGDBL(ident, dval, istat); },
      [&] { DACHDC(key, dval); });
}

void DAGTXT(std::string_view ident, std::string_view key, std::span<char> text,
            std::int32_t& status) {
  // The whole span goes on to DACHTC, not just the part that was read, so it is blanked first to
  // keep leftovers of the caller's buffer out of the setting.
  std::fill(text.begin(), text.end(), ' ');
  FieldToSetting(
      ident, status, [&](int& istat) { lorvix::XSGTXT(ident, text, istat); },
      [&] { DACHTC(key, std::string_view(text.data(), text.size())); });
}

// Turns the chosen text into a 1-based position and stores position minus SHIFT. With shift 1, the
// second alternative gives index 2 and stores 1. INDEX keeps the caller's value when the status is
// -1, 1 or 2.
void DAGALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t nalt,
            std::span<const std::string_view> alts, std::int32_t& index, std::int32_t& status) {
  if (!DialogHas(ident)) {
    status = -1;
    return;
  }
  std::array<char, kTextLen> chosen;
  chosen.fill(' ');
  int istat = 0;
  lorvix::XSGALT(ident, chosen, istat);
  status = Outcome(istat);
  if (status != 0) return;
  // NALT may be negative or larger than the list; clamped, it cannot lead the lookup past the end
  // of ALTS.
  const int n = std::clamp<int>(nalt, 0, static_cast<int>(alts.size()));
  index = strlib::TXTKEY(std::string_view(chosen.data(), chosen.size()), alts, n);
  // INDEX already holds the lookup's result here, so with status 3 the caller sees 0 or a negative
  // number, not its own start value.
  if (index <= 0) {
    status = 3;
    return;
  }
  DACHIC(key, index - shift);
}

void DAPLOG(std::string_view ident, std::string_view key, std::int32_t& status) {
  SettingToField(ident, status, [&](int& istat) {
    std::int32_t v = 0;
    DAGEIC(key, v);
    // Exactly 1 counts as true and goes out as -1, whose lowest bit is set, so DAGLOG turns it
    // back into 1. Other values show as false.
    lorvix::XSPLOG(ident, v == 1 ? -1 : 0, istat);
  });
}

void DAPINT(std::string_view ident, std::string_view key, std::int32_t& status) {
  SettingToField(ident, status, [&](int& istat) {
    std::int32_t v = 0;
    DAGEIC(key, v);
    lorvix::XSPINT(ident, v, istat);
  });
}

void DAPREA(std::string_view ident, std::string_view key, std::int32_t& status) {
  SettingToField(ident, status, [&](int& istat) {
    float v = 0.0f;
    DAGERC(key, v);
    lorvix::XSPREA(ident, v, istat);
  });
}

void DAPDBL(std::string_view ident, std::string_view key, std::int32_t& status) {
  SettingToField(ident, status, [&](int& istat) {
    double v = 0.0;
    DAGEDC(key, v);
    lorvix::XSPDBL(ident, v, istat);
  });
}

void DAPTXT(std::string_view ident, std::string_view key, std::int32_t& status) {
  SettingToField(ident, status, [&](int& istat) {
    std::array<char, kTextLen> v;
    v.fill(' ');
    DAGETC(key, v);
    lorvix::XSPTXT(ident, std::string_view(v.data(), v.size()), istat);
  });
}

void DAPALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t nalt,
            std::span<const std::string_view> alts, std::int32_t& status) {
  if (!DialogHas(ident)) {
    status = -1;
    return;
  }
  std::int32_t v = 0;
  DAGEIC(key, v);
  // Undoes the subtraction in DAGALT: a stored 1 with shift 1 is position 2, found at element 1 of
  // ALTS. Both directions must therefore be given the same shift.
  const std::int32_t i = v + shift;
  const int n = std::clamp<int>(nalt, 0, static_cast<int>(alts.size()));
  if (i >= 1 && i <= n) {
    int istat = 0;
    lorvix::XSPTXA(ident, alts[static_cast<std::size_t>(i - 1)], istat);
    status = istat == 0 ? 0 : 2;
    return;
  }
  // A stored value that fits no alternative leaves the field unchanged. The message gives the
  // position, the stored value and the shift, so that the bad setting can be traced.
  notika::MSGPUT("Alternative index out of range in DAPALT");
  notika::MSGPUT(" KEY:");
  notika::MSGADT(1, key);
  notika::MSGADT(5, "IALT:");
  notika::MSGADI(1, i);
  notika::MSGADT(5, "Stored index:");
  notika::MSGADI(1, v);
  notika::MSGADT(5, "Shift:");
  notika::MSGADI(1, shift);
  notika::MSGPUT("Alternatives:");
  notika::MSGUSE(2);
  for (int k = 0; k < n; ++k) {
    notika::MSGPUT("     " + std::string(alts[static_cast<std::size_t>(k)]));
    notika::MSGUSE(0);
  }
  status = 3;
}

}  // namespace setlb
