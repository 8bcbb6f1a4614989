// Set-up of the Define command tests: the access layer's database with the
// application's defaults and a superelement directory 2 made current, the
// Define command's remembered state, the redesign area and the
// time-history table cleared, and short forms of the value-store calls a
// dialog makes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/define/define.h"
#include "kolvanter/src/session/kvmred.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "lorvix/cbk/store.h"

namespace definetest {

class DefineTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    kolvanter::define::DefineResetForTest();
    kolvanter::session::KvmredResetForTest();
    kolvanter::transfer::KvfatiResetForTest();
    // Each level its own number of stars, so that a test tells level 3
    // from level 5.
    int nstars = 5, mstaru = 5;
    notika::MSGINI(6, nstars, mstaru);
  }
  void TearDown() override {
    kolvanter::define::DefineResetForTest();
    kolvanter::transfer::KvfatiResetForTest();
    AccessTest::TearDown();
  }

  using Callback = void (*)(std::string_view, int&);
  static int Call(std::string_view action, Callback cb = kolvanter::define::KCSDEF) {
    int status = 77;
    cb(action, status);
    return status;
  }

  static void PutText(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
  }
  static void PutReal(std::string_view ident, float v) {
    int st = 0;
    lorvix::XSPREA(ident, v, st);
  }
  static void PutInt(std::string_view ident, std::int32_t v) {
    int st = 0;
    lorvix::XSPINT(ident, v, st);
  }
  static void PutLogical(std::string_view ident, bool v) {
    int st = 0;
    lorvix::XSPLOG(ident, strlib::ToLogical(v), st);
  }
  static void PutReals(std::string_view ident, const std::vector<float>& v) {
    int st = 0, n = 0;
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), n, st);
  }
  static void NoValue(std::string_view ident) {
    int st = 0;
    lorvix::XSUNDF(ident, st);
  }
  static std::string FieldText(std::string_view ident) {
    strlib::FText<80> t;
    int st = 0;
    lorvix::XSGTXT(ident, t.span(), st);
    return std::string(t.trimmed());
  }
  static float FieldReal(std::string_view ident) {
    float v = -12345.0f;
    int st = 0;
    lorvix::XSGREA(ident, v, st);
    return v;
  }
  static std::int32_t FieldInt(std::string_view ident) {
    std::int32_t v = -12345;
    int st = 0;
    lorvix::XSGINT(ident, v, st);
    return v;
  }
  static bool FieldLogical(std::string_view ident) {
    strlib::Logical v = strlib::kFalse;
    int st = 0;
    lorvix::XSGLOG(ident, v, st);
    return strlib::IsTrue(v);
  }
  static std::vector<float> FieldReals(std::string_view ident) {
    std::vector<float> v(100, 0.0f);
    int st = 0, n = 0;
    lorvix::XSGRVC(ident, v, 100, n, st);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
  // The lines of a message text as the message buffer cuts it: 78
  // characters and " &", then pieces of 76 between "& " and " &".
  static std::vector<std::string> Wrapped(const std::string& m) {
    if (m.size() <= 80) return {m};
    std::vector<std::string> v{m.substr(0, 78) + " &"};
    std::size_t s = 78;
    for (; m.size() - s > 78; s += 76) v.push_back("& " + m.substr(s, 76) + " &");
    v.push_back("& " + m.substr(s));
    return v;
  }
  // A text setting with its blanks, as stored (at most 16 characters).
  static std::string Stored(std::string_view key) {
    strlib::FText<16> t("(unchanged)");
    setlb::DAGETC(key, t.span());
    return std::string(t.view());
  }
};

}  // namespace definetest
