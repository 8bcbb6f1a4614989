// Set-up of the modelling command tests: the access layer's database
// (superelement directory 2 current) beside a results interface file, the
// callbacks' kept state back to its start, and helpers that preset dialog
// fields in the value store, run a callback and read the section and
// material records back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/modelling/modelling.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "lorvix/cbk/store.h"

namespace modtest {

namespace modelling = kolvanter::modelling;
namespace dbx = kolvanter::dbx;
using Callback = void (*)(std::string_view, int&);

class ModellingTest : public acctest::ModelResults {
 protected:
  void SetUp() override {
    ModelResults::SetUp();
    kolvanter::access::KvcsetResetForTest();
    modelling::ModellingResetForTest();
  }
  void TearDown() override {
    modelling::ModellingResetForTest();
    ModelResults::TearDown();
  }

  // The status of CALLBACK run on ACTION.
  static int Run(Callback callback, std::string_view action) {
    int status = -99;
    callback(action, status);
    return status;
  }
  static int Sec(std::string_view action) { return Run(modelling::KCCSEC, action); }
  static int Mat(std::string_view action) { return Run(modelling::KCCMAT, action); }

  static void Text(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static void Value(std::string_view ident, float v) {
    int st = 0;
    lorvix::XSPREA(ident, v, st);
    ASSERT_EQ(st, 0) << ident;
  }
  static void Clear(std::string_view ident) {
    int st = 0;
    lorvix::XSUNDF(ident, st);
  }
  static void Texts(std::string_view ident, const std::vector<std::string>& v) {
    std::string chars;
    for (const auto& t : v) chars += strlib::Padded(t, 2);
    int n = 0, st = 0;
    lorvix::XSPTVC(ident, chars, 2, static_cast<int>(v.size()), n, st);
  }
  // The value of IDENT: a text, or "(none)" without one.
  static std::string Shown(std::string_view ident) {
    strlib::FText<72> t;
    int st = 0;
    lorvix::XSGTXT(ident, t.span(), st);
    return st == 0 ? std::string(t.trimmed()) : "(none)";
  }
  static float ShownReal(std::string_view ident) {
    float v = -12345.0f;
    int st = 0;
    lorvix::XSGREA(ident, v, st);
    return v;
  }
  // The entries of a text list of LEN characters each, without blanks.
  static std::vector<std::string> List(std::string_view ident, int len) {
    std::string chars(static_cast<std::size_t>(1500 * len), ' ');
    int n = 0, st = 0;
    lorvix::XSGTVC(ident, chars, len, 1500, n, st);
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
      std::string e(strlib::Trimmed(std::string_view(chars).substr(static_cast<std::size_t>(i * len),
                                                                  static_cast<std::size_t>(len))));
      e.erase(0, e.find_first_not_of(' '));
      v.push_back(e);
    }
    return v;
  }

  // The record of section or material NAME in the current directory.
  static std::int32_t Rec(std::string_view table, std::string_view name) {
    return dbx::FindByName(dbx::Resolve(std::string(table) + ".NAM"), strlib::Padded(name, 8));
  }
  static std::vector<float> Reals(std::string_view field, std::int32_t rec) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t n = 0;
    ds::DEDYNV(f.tab, rec, f.fld, n);
    if (n > 0) return dbx::GetDynReals(f, rec);
    return dbx::GetReals(f, rec, 20);
  }
  static std::vector<std::int32_t> Ints(std::string_view field, std::int32_t rec) {
    return dbx::GetDynInts(dbx::Resolve(field), rec);
  }
  static std::string Field(std::string_view field, std::int32_t rec, std::size_t len) {
    return std::string(strlib::Trimmed(dbx::GetText(dbx::Resolve(field), rec, len)));
  }
  static std::int32_t Int(std::string_view field, std::int32_t rec) {
    return dbx::GetInt(dbx::Resolve(field), rec);
  }

  // A section NAME created through the Create Section and geometry dialogs
  // with alternative ALT and the FIELDS given; the accept's status.
  static int CreateSection(std::string_view name, std::string_view alt,
                           const std::vector<std::pair<std::string, float>>& fields,
                           std::string_view text = "None") {
    Text("SecNam", name);
    if (Sec("Cre+Sec+Sel+Acc") != 0) return -1;
    Sec("Cre+Sec+Sel+Geo+Upd");
    Text("SecTxt", text);
    Text("SecTyp", alt);
    for (const auto& [ident, v] : fields) Value(ident, v);
    return Sec("Cre+Sec+Sel+Geo+Acc");
  }
  // The 14 properties of a General section (A 2, It 3, ..., Sz 15 as the
  // position times 10).
  static std::vector<std::pair<std::string, float>> GeneralProperties() {
    const char* ids[] = {"A", "It", "Iy", "Iz", "Iyz", "Wt", "Wy", "Wz", "Shy", "Shz", "Scy", "Scz", "Sy", "Sz"};
    std::vector<std::pair<std::string, float>> v;
    for (int k = 0; k < 14; ++k) v.emplace_back(ids[k], static_cast<float>(10 * (k + 2)));
    return v;
  }
};

}  // namespace modtest
