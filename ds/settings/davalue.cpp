// Value settings: get, change, create with default and reset to default, for
// the integer, real, double and text tables.  The four tables share one
// layout (KEY, NFL, DEF, CUR, RES), so each operation is written once over
// the kind and only the field access differs.
#include <array>
#include <string>

#include "ds/settings/dastate.h"
#include "ds/settings/setlb.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace setlb {

namespace {

// One value of any of the four kinds, as the tables hold it.
struct Value {
  // Only the member that belongs to the kind in use carries data; the others keep their initial
  // values.
  std::int32_t i = 0;
  float r = 0.0f;
  double d = 0.0;
  std::array<char, kTextLen> t{};
};

// Goes through Handles() each time, so the handles are renewed after a schema change. The settings
// directory must be current, which is why callers open a SettingsScope first.
const ValueHandles& Table(Kind k) { return Handles().value[static_cast<int>(k)]; }

// Moves one field between a record and v: JGET fills v, JPUT stores it. The field must belong to
// the table of kind k, since only the table is looked up here.
void Access(std::int32_t iop, Kind k, std::int32_t rec, std::int32_t fld, Value& v) {
  const std::int32_t tab = Table(k).tab;
  switch (k) {
    case Kind::Integer: ds::DSIV01(iop, tab, rec, fld, v.i); break;
    case Kind::Real: ds::DSRV01(iop, tab, rec, fld, v.r); break;
    case Kind::Double: ds::DSDV01(iop, tab, rec, fld, v.d); break;
    case Kind::Text: {
      std::int32_t nchr = kTextLen;
      // Blanked before a read so that no earlier characters remain behind a shorter text. On JPUT
      // this would wipe the value about to be stored.
      if (iop != ds::JPUT) v.t.fill(' ');
      ds::DSCV01(iop, tab, rec, fld, v.t, nchr);
      break;
    }
  }
}

// The message block of a missing key: the routine's name, what it tried and
// the key as the caller gave it; a changer adds the value it was given.
void ReportMissing(std::string_view routine, std::string_view what, Kind k, std::string_view key,
                   const Value* value) {
  static constexpr const char* kNames[4] = {"Integer Value", "Real Value", "Double prec. Value",
                                            "Text Value"};
  const std::string r(routine);
  notika::MSGPUT(r + ": Attempt to " + std::string(what) + " a non-existing " +
                 kNames[static_cast<int>(k)]);
  // Get and reset pass no value, so only the key is shown.
  if (value == nullptr) {
    notika::MSGPUT(r + ": Key: $$$$$$$$$$$$$$$$");
    notika::MSGFTX(key);
  } else if (k == Kind::Text) {
    notika::MSGPUT(r + ": Key: $$$$$$$$$$$$$$$$");
    notika::MSGPUT(r + ": Value: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
    // The fills must follow the order of the $ fields above: first the key, then the value.
    notika::MSGFTX(key);
    notika::MSGFTX(std::string_view(value->t.data(), value->t.size()));
  } else {
    notika::MSGPUT(r + ": Key: $$$$$$$$$$$$$$$$   Value: $$$$$$$$$$");
    notika::MSGFTX(key);
    switch (k) {
      case Kind::Integer: notika::MSGFIN(value->i); break;
      case Kind::Real: notika::MSGFRE(value->r); break;
      default: notika::MSGFDP(value->d); break;
    }
  }
  notika::MSGUSE(-1);
}

constexpr char kGet[4][7] = {"DAGEIC", "DAGERC", "DAGEDC", "DAGETC"};
constexpr char kChange[4][7] = {"DACHIC", "DACHRC", "DACHDC", "DACHTC"};
// The Real entry is blank because ResetOne is called only for the integer, double and text kinds.
constexpr char kReset[4][7] = {"DARSIC", "", "DARSDC", "DARSTC"};

// On a missing key it reports, returns false and leaves v alone. The public getters then keep the
// caller's variable as it was, so a value set beforehand serves as fallback.
bool Get(Kind k, std::string_view key, Value& v) {
  SettingsScope inside;
  const ValueHandles& h = Table(k);
  const std::int32_t rec = FindKey(h.tab, h.key, key, kValueKeyLen);
  if (rec == -1) {
    ReportMissing(kGet[static_cast<int>(k)], "get", k, key, nullptr);
    return false;
  }
  Access(ds::JGET, k, rec, h.cur, v);
  return true;
}

// Writes the current value only; the default stays available for a reset. The revision is raised
// after the write, so a changed count means the new value is already stored.
void Change(Kind k, std::string_view key, Value& v) {
  SettingsScope inside;
  const ValueHandles& h = Table(k);
  const std::int32_t rec = FindKey(h.tab, h.key, key, kValueKeyLen);
  if (rec == -1) {
    ReportMissing(kChange[static_cast<int>(k)], "change", k, key, &v);
    return;
  }
  Access(ds::JPUT, k, rec, h.cur, v);
  SettingsChanged();
}

void Create(Kind k, std::string_view key, Value& v, std::string_view resflg,
            std::int32_t& status) {
  SettingsScope inside;
  status = 0;
  const ValueHandles& h = Table(k);
  // An unresolved table has handle 0. Without this test FindKey's -1 would look like a key that is
  // free to create.
  if (h.tab <= 0) {
    status = -1;
    return;
  }
  // An existing key ends the call with status 0, and its value and reset flag stay. A "PLOT
  // ORIENT" changed to 1 thus survives a new request with default 2.
  if (FindKey(h.tab, h.key, key, kValueKeyLen) != -1) return;
  std::int32_t rec = -1;
  ds::DSRECN(h.tab, rec, status);
  if (status != 0 || rec == -1) return;
  // The same form that FindKey searches for: "disp device" is stored as "DISP DEVICE" plus five
  // blanks, 16 characters in all.
  std::string fixed = FixKey(key, kValueKeyLen);
  std::int32_t nchr = kValueKeyLen;
  ds::DSCV01(ds::JPUT, h.tab, rec, h.key, fixed, nchr);
  // The five fields of a record: NFL, KEY, DEF, CUR and RES.
  std::int32_t nfl = 5;
  std::int32_t res = resflg == "RESET" ? 1 : 0;
  ds::DSIV02(ds::JPUT, h.tab, rec, h.nfl, nfl, h.res, res);
  // Default and current value come from the same v, so a new setting starts at its default.
  Access(ds::JPUT, k, rec, h.def, v);
  Access(ds::JPUT, k, rec, h.cur, v);
  SettingsChanged();
}

void ResetOne(Kind k, std::string_view key) {
  SettingsScope inside;
  const ValueHandles& h = Table(k);
  // This special key resets a whole table, and there DARSRE skips records whose flag is not 1. A
  // single key is reset whatever its flag says.
  if (key == "**** RESET ****") {
    std::int32_t istat = 0;
    ds::DSRECW(h.tab, ds::JNONE, ds::JNONE, ds::JALLNX, DARSRE, nullptr, istat);
    SettingsChanged();
    return;
  }
  const std::int32_t rec = FindKey(h.tab, h.key, key, kValueKeyLen);
  if (rec == -1) {
    ReportMissing(kReset[static_cast<int>(k)], "reset", k, key, nullptr);
    return;
  }
  Value v;
  Access(ds::JGET, k, rec, h.def, v);
  Access(ds::JPUT, k, rec, h.cur, v);
  SettingsChanged();
}

Value TextValue(std::string_view text) {
  Value v;
  strlib::AssignPadded(v.t, text);
  return v;
}

}  // namespace

void DAGEIC(std::string_view key, std::int32_t& ival) {
  Value v;
  if (Get(Kind::Integer, key, v)) ival = v.i;
}

void DAGERC(std::string_view key, float& rval) {
  Value v;
  if (Get(Kind::Real, key, v)) rval = v.r;
}

void DAGEDC(std::string_view key, double& dval) {
  Value v;
  if (Get(Kind::Double, key, v)) dval = v.d;
}

void DAGETC(std::string_view key, std::span<char> text) {
  Value v;
  // The caller's buffer need not be 80 characters long, so the text is fitted to it instead of
  // copied straight.
  if (Get(Kind::Text, key, v)) strlib::AssignPadded(text, std::string_view(v.t.data(), v.t.size()));
}

void DACHIC(std::string_view key, std::int32_t ival) {
  Value v;
  v.i = ival;
  Change(Kind::Integer, key, v);
}

void DACHRC(std::string_view key, float rval) {
  Value v;
  v.r = rval;
  Change(Kind::Real, key, v);
}

void DACHDC(std::string_view key, double dval) {
  Value v;
  v.d = dval;
  Change(Kind::Double, key, v);
}

void DACHTC(std::string_view key, std::string_view text) {
  Value v = TextValue(text);
  Change(Kind::Text, key, v);
}

void DANWIC(std::string_view key, std::int32_t ival, std::string_view resflg,
            std::int32_t& status) {
  Value v;
  v.i = ival;
  Create(Kind::Integer, key, v, resflg, status);
}

void DANWRC(std::string_view key, float rval, std::string_view resflg, std::int32_t& status) {
  Value v;
  v.r = rval;
  Create(Kind::Real, key, v, resflg, status);
}

void DANWDC(std::string_view key, double dval, std::string_view resflg, std::int32_t& status) {
  Value v;
  v.d = dval;
  Create(Kind::Double, key, v, resflg, status);
}

void DANWTC(std::string_view key, std::string_view text, std::string_view resflg,
            std::int32_t& status) {
  Value v = TextValue(text);
  Create(Kind::Text, key, v, resflg, status);
}

void DARSIC(std::string_view key) { ResetOne(Kind::Integer, key); }
void DARSDC(std::string_view key) { ResetOne(Kind::Double, key); }
void DARSTC(std::string_view key) { ResetOne(Kind::Text, key); }

// Called by DSRECW for the records of a table. It opens no scope of its own and relies on the
// settings directory being current, as ResetOne arranges.
void DARSRE(std::int32_t iphase, std::int32_t idtab, std::int32_t iarec, std::int32_t& istat,
            void*) {
  istat = 0;
  if (iphase != 2) return;  // the handles are resolved on first use
  for (int k = 0; k < 4; ++k) {
    const ValueHandles& h = Handles().value[k];
    // The table number tells the kind. The test for idtab <= 0 keeps an unresolved handle of 0
    // from matching a table number of 0.
    if (h.tab != idtab || idtab <= 0) continue;
    std::int32_t res = 0;
    ds::DSIV01(ds::JGET, idtab, iarec, h.res, res);
    // Not flagged for reset: the current value stays and istat remains 0.
    if (res != 1) return;
    Value v;
    Access(ds::JGET, static_cast<Kind>(k), iarec, h.def, v);
    Access(ds::JPUT, static_cast<Kind>(k), iarec, h.cur, v);
    SettingsChanged();
    return;
  }
  notika::MSGPUT("DARSRE called with illegal table number: $$$$$$$");
  notika::MSGFIN(idtab);
  istat = -1;
}

// Changes only the reset flag, not the value. False means the key is missing; a flag that is
// already right returns true without a write or a new revision.
bool DaMarkIntegerReset(std::string_view key, bool reset) {
  SettingsScope inside;
  const ValueHandles& h = Table(Kind::Integer);
  const std::int32_t rec = FindKey(h.tab, h.key, key, kValueKeyLen);
  if (rec == -1) return false;
  std::int32_t res = 0;
  ds::DSIV01(ds::JGET, h.tab, rec, h.res, res);
  std::int32_t want = reset ? 1 : 0;
  if (res == want) return true;
  ds::DSIV01(ds::JPUT, h.tab, rec, h.res, want);
  SettingsChanged();
  return true;
}

strlib::Logical DAKEYX(std::string_view code, std::string_view key) {
  static constexpr const char* kCodes[8] = {"IC", "RC", "DC", "TC", "IA", "RA", "DA", "TA"};
  int found = -1;
  for (int i = 0; i < 8; ++i)
    if (strlib::Trimmed(code) == kCodes[i]) found = i;
  // An unknown code gives the same answer as a missing key.
  if (found < 0) return 0;
  SettingsScope inside;
  std::int32_t rec = -1;
  if (found < 4) {
    const ValueHandles& h = Handles().value[found];
    rec = FindKey(h.tab, h.key, key, kValueKeyLen);
  } else {
    // Positions 4 to 7 are the array codes, so "IA" at 4 leads to array[0]. Array keys are
    // compared over 24 characters, value keys over 16.
    const ArrayHandles& h = Handles().array[found - 4];
    rec = FindKey(h.tab, h.key, key, kArrayKeyLen);
  }
  // True is -1 here, so callers should compare with 0 and not with 1.
  return rec != -1 ? -1 : 0;
}

}  // namespace setlb
