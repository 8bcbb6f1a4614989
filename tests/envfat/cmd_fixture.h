// Set-up of the tests of the library's commands: the library database of
// the environment and fatigue tests, the value store seeded as a dialog
// would leave it, and the library's records read back field by field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "envfat/efcmd.h"
#include "tests/envfat/envfat_fixture.h"
#include "lorvix/cbk/store.h"

namespace eftest {

// Carries a test from the seeded value store, through a command callback, to the records and
// messages it leaves. The setters fill the store, Call runs one callback on it, and the readers
// then fetch store entries or table records for comparison. The helpers are static and keep
// nothing themselves, so successive calls in a test build on the same store and database. Readers
// report a failed store read through their return value, not as a test failure.
class EnvfatCmdTest : public EnvfatTest {
 protected:
  using Callback = void (*)(std::string_view, int&);

  void SetUp() override {
    EnvfatTest::SetUp();
    int nstars = 5, mstaru = 5;  // so that level 5 shows as five stars
    notika::MSGINI(6, nstars, mstaru);
  }

  static int Call(Callback cb, std::string_view action) {
    // Starting at -7 makes a callback that never sets its status differ from one that succeeds
    // with 0.
    int st = -7;
    cb(action, st);
    return st;
  }

  // The final code of each message since the last call of Lines().
  static std::vector<int> Codes() {
    std::vector<int> v;
    // Entries of level -1 are passed over, so levels recorded as -1, 2 give just 2.
    for (const auto& [level, text] : msgtest::record.calls)
      if (level != -1) v.push_back(level);
    return v;
  }

  // ---- the value store --------------------------------------------------------
  static void Txt(std::string_view ident, std::string_view text) {
    // The old entry goes first, so an ident can change type within a test, as WavDir does from
    // real to text. The copy to a string supplies the terminating null that a string_view does not
    // promise.
    lorvix::LxAiDelete(std::string(ident).c_str());
    int ist = 0;
    lorvix::XSPTXT(ident, text, ist);
    // A failed ASSERT_EQ leaves only this helper; the test body carries on after the call.
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Real(std::string_view ident, float v) {
    lorvix::LxAiDelete(std::string(ident).c_str());
    int ist = 0;
    lorvix::XSPREA(ident, v, ist);
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Int(std::string_view ident, std::int32_t v) {
    lorvix::LxAiDelete(std::string(ident).c_str());
    int ist = 0;
    lorvix::XSPINT(ident, v, ist);
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Reals(std::string_view ident, const std::vector<float>& v) {
    lorvix::LxAiDelete(std::string(ident).c_str());
    int ist = 0, n = 0;
    // An empty v is a valid input: tests seed a matrix without rows this way.
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), n, ist);
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Ints(std::string_view ident, const std::vector<std::int32_t>& v) {
    lorvix::LxAiDelete(std::string(ident).c_str());
    int ist = 0, n = 0;
    lorvix::XSPIVC(ident, v, static_cast<int>(v.size()), n, ist);
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Names(std::string_view ident, const std::vector<std::string>& names,
                    std::size_t len) {
    lorvix::LxAiDelete(std::string(ident).c_str());
    std::string all;
    // Names are packed end to end in fields of len characters: with len 8 the second name starts
    // at offset 8.
    for (const auto& n : names) all += strlib::Padded(n, len);
    int ist = 0, n = 0;
    lorvix::XSPTVC(ident, all, static_cast<int>(len), static_cast<int>(names.size()), n, ist);
    ASSERT_EQ(ist, 0) << ident;
  }
  static void Undef(std::string_view ident) {
    // Unlike in the setters, the entry is not deleted first and the status is not checked.
    int ist = 0;
    lorvix::XSUNDF(ident, ist);
  }
  static std::string StoredText(std::string_view ident) {
    std::string t(80, ' ');
    int ist = 0;
    lorvix::XSGTXT(ident, t, ist);
    // A failed read gives its status in brackets, such as "<1>", which keeps it apart from a blank
    // text, returned as "".
    return ist == 0 ? std::string(strlib::Trimmed(t)) : "<" + std::to_string(ist) + ">";
  }
  static float StoredReal(std::string_view ident) {
    float v = -999.0f;
    int ist = 0;
    lorvix::XSGREA(ident, v, ist);
    // Any non-zero status gives -999, so a stored -999 looks the same as a failed read.
    return ist == 0 ? v : -999.0f;
  }
  static std::int32_t StoredInt(std::string_view ident) {
    std::int32_t v = -999;
    int ist = 0;
    lorvix::XSGINT(ident, v, ist);
    return ist == 0 ? v : -999;
  }
  static std::vector<float> StoredReals(std::string_view ident) {
    std::vector<float> v(1000);
    int ist = 0, n = 0;
    lorvix::XSGRVC(ident, v, 1000, n, ist);
    // A failed read and a stored vector of no values both come back empty.
    v.resize(ist == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }
  static std::vector<std::int32_t> StoredInts(std::string_view ident) {
    std::vector<std::int32_t> v(1000);
    int ist = 0, n = 0;
    lorvix::XSGIVC(ident, v, 1000, n, ist);
    v.resize(ist == 0 ? static_cast<std::size_t>(n) : 0);
    return v;
  }
  // The names of a text vector, trimmed; empty when it has no value.
  static std::vector<std::string> StoredNames(std::string_view ident, std::size_t len) {
    std::string all(1000 * len, ' ');
    int ist = 0, n = 0;
    lorvix::XSGTVC(ident, all, static_cast<int>(len), 1000, n, ist);
    std::vector<std::string> v;
    // The status is part of the loop condition, so any failure, not only a missing value, gives an
    // empty list.
    for (int i = 0; ist == 0 && i < n; ++i)
      v.emplace_back(strlib::Trimmed(std::string_view(all).substr(static_cast<std::size_t>(i) * len, len)));
    return v;
  }
  static bool Undefined(std::string_view ident) {
    float v = 0.0f;
    int ist = 0;
    lorvix::XSGREA(ident, v, ist);
    // Only status 1 counts as undefined. False does not prove that a value can be read, since
    // every other status gives it too.
    return ist == 1;
  }

  // ---- records of the library's tables -----------------------------------------
  struct Rf {
    std::int32_t tab = 0, fld = 0;
  };
  static Rf F(std::string_view name) {
    Rf f;
    std::int32_t kind = 0, e = 0;
    // The name has the form "FUN.NAM", table then field. The status e is dropped, so a misspelt
    // name is not reported here.
    DSFLID(name, f.tab, f.fld, kind, e);
    return f;
  }
  static std::int32_t Key(std::string_view field, std::string_view name, std::size_t len) {
    const Rf f = F(field);
    // With rec starting at -1, tests read -1 as "no such record". The name is padded to len, which
    // has to match the width of the key field.
    std::int32_t ipos = 0, rec = -1;
    DSKEYC(f.tab, f.fld, strlib::Padded(name, len), ipos, rec);
    return rec;
  }
  static std::string Text(std::string_view field, std::int32_t rec, std::size_t len) {
    const Rf f = F(field);
    std::string t(len, ' ');
    std::int32_t nchr = static_cast<std::int32_t>(len);
    DSCV01(JGET, f.tab, rec, f.fld, t, nchr);
    return std::string(strlib::Trimmed(t));
  }
  static std::vector<float> Array(std::string_view field, std::int32_t rec) {
    const Rf f = F(field);
    std::vector<float> v(300, 0.0f);
    std::int32_t n = 0;
    DSRA01(JGET, f.tab, rec, f.fld, v, 300, n);
    // The clamp keeps a negative count from becoming a huge size when cast to size_t.
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  static float Value(std::string_view field, std::int32_t rec) {
    const Rf f = F(field);
    float v = 0.0f;
    DSRV01(JGET, f.tab, rec, f.fld, v);
    return v;
  }
  static std::vector<float> Dyn(std::string_view field, std::int32_t rec) {
    const Rf f = F(field);
    std::int32_t n = 0;
    // The count is read first to size the buffer; elements are then read from 1 to n, and a field
    // without values skips that read.
    DEDYNV(f.tab, rec, f.fld, n);
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) DEDYAR(JGET, f.tab, rec, f.fld, 1, n, v);
    return v;
  }
  static std::vector<std::string> DynTexts(std::string_view field, std::int32_t rec) {
    const Rf f = F(field);
    std::int32_t n = 0;
    DEDYNV(f.tab, rec, f.fld, n);
    std::vector<std::string> v;
    if (n < 1) return v;
    // The width is fixed at 8 characters per element, so this suits only fields of 8-character
    // names.
    std::string all(static_cast<std::size_t>(n) * 8, ' ');
    DEDYAC(JGET, f.tab, rec, f.fld, 1, n, DsTexts{all, 8});
    for (std::int32_t i = 0; i < n; ++i)
      v.emplace_back(strlib::Trimmed(std::string_view(all).substr(static_cast<std::size_t>(i) * 8, 8)));
    return v;
  }
  static std::vector<std::string> Texts(std::string_view field, std::int32_t rec, int count) {
    const Rf f = F(field);
    std::string all(static_cast<std::size_t>(count) * 72, ' ');
    // Both returned counts are ignored: the result has count entries whatever is stored, blank
    // ones as "".
    std::int32_t narr = 0, nchr = 0;
    DSCA01(JGET, f.tab, rec, f.fld, DsTexts{all, 72}, count, narr, nchr);
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
      v.emplace_back(strlib::Trimmed(std::string_view(all).substr(static_cast<std::size_t>(i) * 72, 72)));
    return v;
  }
  // Records of a table whose key field holds NAME.
  static int CountNamed(std::string_view field, std::string_view name, std::size_t len) {
    const Rf f = F(field);
    int n = 0;
    std::int32_t rec = -1;
    // rec is both the position and the result: -1 starts the walk, and -1 coming back ends it.
    // Text trims what it reads, so a name given with trailing blanks matches nothing.
    for (DSADAD(f.tab, JALLNX, rec); rec != -1; DSADAD(f.tab, JALLNX, rec))
      if (Text(field, rec, len) == name) ++n;
    return n;
  }
  static std::int32_t Records(std::string_view field) {
    std::int32_t n = 0;
    // The field serves only to find its table, so any field of that table gives the same count.
    DSNREC(F(field).tab, n);
    return n;
  }
};

}  // namespace eftest
