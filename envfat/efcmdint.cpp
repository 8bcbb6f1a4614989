// What the library's command handlers share: field access by name, record
// look-up, value arrays and the value-store calls.
#include "envfat/efcmdint.h"

#include <algorithm>
#include <cmath>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/efcmd.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace sealb::cmd {

// Wraps the database, value-store and message calls that the command handlers share. Field turns a
// name such as "FUN.NAM" into table and field numbers; the record functions take that Fld and,
// when it is not ok, do nothing or return blanks, an empty result, 0 or -1. The Get and Put
// functions of the value store turn its status into true for success. LibraryDirectory enters the
// library's directory only when the mode is not already on, which lets its objects nest although
// EFSDIR does not.
LibraryDirectory::LibraryDirectory() : entered_(!efcmds.libMode) {
  if (entered_) EFSDIR("EF", status_);
}
// Only the object that entered switches back, so an inner one leaves the outer object's directory
// in place.
LibraryDirectory::~LibraryDirectory() {
  if (entered_) EFSDIR("RESET", status_);
}

Fld Field(std::string_view name) {
  Fld f;
  std::int32_t kind = 0, ierr = 0;
  ds::DSFLID(name, f.tab, f.fld, kind, ierr);
  // Table and field numbers count as valid from 1 up. Callers may pass the result on untested,
  // because the record functions test ok themselves.
  f.ok = ierr == 0 && f.tab > 0 && f.fld > 0;
  return f;
}

std::int32_t FindName(const Fld& key, std::string_view name, std::size_t len) {
  if (!key.ok) return -1;
  // The name is padded to the width the caller gives, 8 for FUN names and 16 for SNC names. rec
  // starts at -1, the value callers test for "not found".
  const std::string k = strlib::Padded(name, len);
  std::int32_t ipos = 0, rec = -1;
  ds::DSKEYC(key.tab, key.fld, k, ipos, rec);
  return rec;
}

std::int32_t FindInt(const Fld& key, std::int32_t value) {
  if (!key.ok) return -1;
  std::int32_t ipos = 0, rec = -1;
  ds::DSKEYI(key.tab, key.fld, value, ipos, rec);
  return rec;
}

// The count is that of the table; the field serves just to supply the table number.
std::int32_t Count(const Fld& key) {
  if (!key.ok) return 0;
  std::int32_t n = 0;
  ds::DSNREC(key.tab, n);
  return n;
}

std::string GetText(const Fld& f, std::int32_t rec, std::size_t len) {
  // Made before the test, so a missing field or record still gives len blanks.
  std::string t(len, ' ');
  if (!f.ok || rec < 1) return t;
  std::int32_t nchr = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JGET, f.tab, rec, f.fld, t, nchr);
  return t;
}

void PutText(const Fld& f, std::int32_t rec, std::string_view text, std::size_t len) {
  if (!f.ok || rec < 1) return;
  std::string t = strlib::Padded(text, len);
  std::int32_t nchr = static_cast<std::int32_t>(len);
  ds::DSCV01(ds::JPUT, f.tab, rec, f.fld, t, nchr);
}

std::vector<float> GetReals(const Fld& f, std::int32_t rec, std::int32_t room) {
  std::vector<float> v(static_cast<std::size_t>(std::max(room, 0)), 0.0f);
  if (!f.ok || rec < 1 || room < 1) return {};
  std::int32_t n = 0;
  ds::DSRA01(ds::JGET, f.tab, rec, f.fld, v, room, n);
  // v was made room long for the call; cutting it to the clamped count drops the unused zeros at
  // the end.
  v.resize(static_cast<std::size_t>(std::clamp(n, 0, room)));
  return v;
}

void PutReals(const Fld& f, std::int32_t rec, std::span<const float> values) {
  if (!f.ok || rec < 1) return;
  // The same call serves reading and writing, so the const input is copied into a buffer that can
  // be handed over as writable.
  std::vector<float> v(values.begin(), values.end());
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
}

void PutTexts(const Fld& f, std::int32_t rec, const std::vector<std::string>& texts,
              std::size_t len) {
  if (!f.ok || rec < 1 || texts.empty()) return;
  std::string all;
  // Each text is padded to len, so element i starts at i * len: three texts of 72 make a block of
  // 216 characters.
  for (const std::string& t : texts) all += strlib::Padded(t, len);
  std::int32_t n = static_cast<std::int32_t>(texts.size()), nchr = static_cast<std::int32_t>(len);
  ds::DSCA01(ds::JPUT, f.tab, rec, f.fld, ds::DsTexts{all, static_cast<std::int32_t>(len)}, n, n,
             nchr);
}

namespace {

std::int32_t DynCount(const Fld& f, std::int32_t rec) {
  std::int32_t n = 0;
  ds::DEDYNV(f.tab, rec, f.fld, n);
  return std::max(n, 0);
}

}  // namespace

std::vector<float> GetDynReals(const Fld& f, std::int32_t rec, std::int32_t room) {
  if (!f.ok || rec < 1) return {};
  // With 250 stored values and room 201, n is 201. A room of 0 or less gives an empty result.
  std::int32_t n = std::min(DynCount(f, rec), room);
  if (n < 1) return {};
  std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
  ds::DEDYAR(ds::JGET, f.tab, rec, f.fld, 1, n, v);
  v.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(v.size()))));
  return v;
}

void PutDynReals(const Fld& f, std::int32_t rec, std::span<const float> values) {
  if (!f.ok || rec < 1) return;
  std::vector<float> v(values.begin(), values.end());
  std::int32_t n = static_cast<std::int32_t>(v.size());
  // An empty input goes to DEDYCL to clear the field, not to a replacement with zero elements.
  if (n == 0) {
    ds::DEDYCL(f.tab, rec, f.fld);
    return;
  }
  ds::DEDYAR(ds::kDynReplace, f.tab, rec, f.fld, 1, n, v);
}

std::vector<std::string> GetDynTexts(const Fld& f, std::int32_t rec, std::size_t len,
                                     std::int32_t room) {
  if (!f.ok || rec < 1) return {};
  std::int32_t n = std::min(DynCount(f, rec), room);
  if (n < 1) return {};
  // One block of n * len blanks receives the texts. The loop then cuts it into strings of len
  // characters, which keep their trailing blanks.
  std::string all(static_cast<std::size_t>(n) * len, ' ');
  ds::DEDYAC(ds::JGET, f.tab, rec, f.fld, 1, n, ds::DsTexts{all, static_cast<std::int32_t>(len)});
  std::vector<std::string> v;
  for (std::int32_t i = 0; i < std::max(n, 0); ++i)
    v.push_back(all.substr(static_cast<std::size_t>(i) * len, len));
  return v;
}

void PutDynTexts(const Fld& f, std::int32_t rec, const std::vector<std::string>& texts,
                 std::size_t len) {
  if (!f.ok || rec < 1) return;
  // As in PutDynReals, an empty input clears the field.
  if (texts.empty()) {
    ds::DEDYCL(f.tab, rec, f.fld);
    return;
  }
  std::string all;
  for (const std::string& t : texts) all += strlib::Padded(t, len);
  std::int32_t n = static_cast<std::int32_t>(texts.size());
  ds::DEDYAC(ds::kDynReplace, f.tab, rec, f.fld, 1, n,
             ds::DsTexts{all, static_cast<std::int32_t>(len)});
}

std::int32_t NewRecord(const Fld& key, const Fld& var, std::int32_t size) {
  if (!key.ok) return -1;
  std::int32_t rec = -1, st = 0;
  // var is a field whose size is given when the record is created; a size below 1 is raised to 1.
  // The new record has no name yet, so the caller writes the key next, as EnsureFunction does.
  if (var.ok) {
    const std::int32_t sizes[] = {std::max(size, 1)};
    const std::int32_t ids[] = {var.fld};
    ds::DERECV(key.tab, 1, sizes, ids, rec, st);
  } else {
    ds::DERECN(key.tab, rec, st);
  }
  return st == 0 ? rec : -1;
}

std::string Names(std::string_view field, std::string_view prefix, std::int32_t max,
                  std::size_t len, std::int32_t& n) {
  // The buffer holds max names and is then cut to the n found: max 1000 and len 16 give 16000
  // characters, and 3 names leave 48.
  std::string names(static_cast<std::size_t>(std::max(max, 0)) * len, ' ');
  n = 0;
  EFFLNA(field, prefix, max, n, names, static_cast<std::int32_t>(len));
  names.resize(static_cast<std::size_t>(std::max(n, 0)) * len);
  return names;
}

bool PutNameList(std::string_view ident, std::string_view field, std::string_view prefix,
                 std::int32_t max, std::size_t len) {
  std::int32_t n = 0;
  const std::string names = Names(field, prefix, max, len, n);
  return PutNames(ident, names, len, n);
}

// ---- the value store -----------------------------------------------------------

bool GetTxt(std::string_view ident, std::span<char> text) {
  int ist = 0;
  lorvix::XSGTXT(ident, text, ist);
  return ist == 0;
}

bool GetTxt(std::string_view ident, std::string& text, std::size_t len) {
  // text stays len characters long however short the entry is, so callers must allow for trailing
  // blanks.
  text.assign(len, ' ');
  return GetTxt(ident, std::span<char>(text));
}

bool GetReal(std::string_view ident, float& value) {
  int ist = 0;
  lorvix::XSGREA(ident, value, ist);
  return ist == 0;
}

bool GetInt(std::string_view ident, std::int32_t& value) {
  int ist = 0;
  lorvix::XSGINT(ident, value, ist);
  return ist == 0;
}

// Status 1, an undefined value, counts as success with 0. Another nonzero status fails.
bool GetRealOrZero(std::string_view ident, float& value) {
  int ist = 0;
  value = 0.0f;
  lorvix::XSGREA(ident, value, ist);
  if (ist == 1) value = 0.0f;
  return ist == 0 || ist == 1;
}

// Status 1 returns true with an empty vector, so true does not promise values: a caller that needs
// them must test the size, as Create does. room must not be negative, since it sizes the buffer.
bool GetRealVec(std::string_view ident, std::vector<float>& values, int room) {
  values.assign(static_cast<std::size_t>(room), 0.0f);
  int n = 0, ist = 0;
  lorvix::XSGRVC(ident, values, room, n, ist);
  // A matrix column the user left empty has no value.
  values.resize(ist == 0 ? static_cast<std::size_t>(std::clamp(n, 0, room)) : 0);
  return ist == 0 || ist == 1;
}

bool GetIntVec(std::string_view ident, std::vector<std::int32_t>& values, int room) {
  values.assign(static_cast<std::size_t>(room), 0);
  int n = 0, ist = 0;
  lorvix::XSGIVC(ident, values, room, n, ist);
  // Status 1 is treated as in GetRealVec: no values, but success.
  values.resize(ist == 0 ? static_cast<std::size_t>(std::clamp(n, 0, room)) : 0);
  return ist == 0 || ist == 1;
}

bool GetNames(std::string_view ident, std::vector<std::string>& names, std::size_t len,
              int room) {
  std::string all(static_cast<std::size_t>(room) * len, ' ');
  int n = 0, ist = 0;
  lorvix::XSGTVC(ident, all, static_cast<int>(len), room, n, ist);
  names.clear();
  for (int i = 0; i < std::clamp(n, 0, room); ++i)
    names.push_back(all.substr(static_cast<std::size_t>(i) * len, len));
  // Unlike in the two number vectors above, status 1 is a failure here.
  return ist == 0;
}

bool PutTxt(std::string_view ident, std::string_view text) {
  int ist = 0;
  lorvix::XSPTXT(ident, text, ist);
  return ist == 0;
}

bool PutReal(std::string_view ident, float value) {
  int ist = 0;
  lorvix::XSPREA(ident, value, ist);
  return ist == 0;
}

bool PutInt(std::string_view ident, std::int32_t value) {
  int ist = 0;
  lorvix::XSPINT(ident, value, ist);
  return ist == 0;
}

bool PutRealVec(std::string_view ident, std::span<const float> values) {
  int stored = 0, ist = 0;
  lorvix::XSPRVC(ident, values, static_cast<int>(values.size()), stored, ist);
  return ist == 0;
}

bool PutIntVec(std::string_view ident, std::span<const std::int32_t> values) {
  int stored = 0, ist = 0;
  lorvix::XSPIVC(ident, values, static_cast<int>(values.size()), stored, ist);
  return ist == 0;
}

// texts must hold n names of len characters each, end to end, which is the layout Names returns.
bool PutNames(std::string_view ident, std::string_view texts, std::size_t len, std::int32_t n) {
  int stored = 0, ist = 0;
  lorvix::XSPTVC(ident, texts, static_cast<int>(len), n, stored, ist);
  return ist == 0;
}

bool Undefine(std::string_view ident) {
  int ist = 0;
  lorvix::XSUNDF(ident, ist);
  return ist == 0;
}

bool Validate(std::string_view ident, bool valid) {
  int ist = 0;
  // A field is offered while its validation state is -1 (true).
  lorvix::XSVALD(ident, valid ? -1 : 0, ist);
  return ist == 0;
}

bool KnownIdent(std::string_view ident) {
  return strlib::IsTrue(lorvix::XSTEST("IDENT", ident));
}

// Stops at the first failure, so the lists after it receive no value.
bool RefillLists(std::span<const std::string_view> lists) {
  for (std::string_view list : lists)
    if (!PutInt(list, 1)) return false;
  return true;
}

// Setting and clearing go to two different identifiers. The state name is sent as a text vector
// with one element, padded to 12 characters.
bool SetState(std::string_view state, bool on) {
  constexpr int kStateLen = 12;
  int stored = 0, ist = 0;
  lorvix::XSPTVC(on ? "SetAppState" : "ClrAppState", strlib::Padded(state, kStateLen), kStateLen,
                 1, stored, ist);
  return ist == 0;
}

// Positions count from 1. Create takes a result below 1 as no match and subtracts 1 to index its
// codes.
int KeyIndex(std::string_view text, std::span<const std::string_view> table) {
  return strlib::TXTKEY(text, table, static_cast<int>(table.size()));
}

void Illegal(std::string_view routine, std::string_view action) {
  setlb::IllegalAction(routine, action);
}

bool Is(std::string_view action, std::string_view text) { return strlib::EqualFixed(action, text); }

// lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. The rounded value has to fit
// 32 bits.
std::int32_t Nint(float x) { return static_cast<std::int32_t>(std::lround(x)); }

}  // namespace sealb::cmd

namespace sealb::cmd {

std::int32_t EnsureFunction(std::string_view name, std::string_view type, std::int32_t room) {
  const Fld nam = Field("FUN.NAM"), typ = Field("FUN.TYP"), par = Field("FUN.PAR");
  std::int32_t rec = FindName(nam, name, 8);
  // An existing record is returned as it is. type and room then have no effect, so a caller cannot
  // rely on the record having that type.
  if (rec != -1) return rec;
  rec = NewRecord(nam, par, room);
  if (rec == -1) return -1;
  PutText(nam, rec, name, 8);
  PutText(typ, rec, type, 16);
  return rec;
}

std::string Numbered(std::string_view prefix, std::int32_t number) {
  // Prefix "WS" and number 12 give "WS12" followed by four blanks, matching the width of FUN
  // names.
  return strlib::Padded(std::string(prefix) + strlib::IntText(number), 8);
}

}  // namespace sealb::cmd

namespace sealb::cmd {

void FunctionExists(std::string_view name, std::int32_t rec) {
  // Each MSGFTX supplies the text for the run of $ in the MSGPUT line before it, so the pairs must
  // stay in order. rec has to be the record found under this name, since its type is read for the
  // second line.
  notika::MSGPUT("Function $$$$$$$$$$$$ already exists");
  notika::MSGFTX(strlib::Trimmed(name));
  notika::MSGPUT("as function type: $$$$$$$$$$$$$$$$");
  notika::MSGFTX(strlib::Trimmed(GetText(Field("FUN.TYP"), rec, 16)));
  notika::MSGUSE(2);
}

}  // namespace sealb::cmd
