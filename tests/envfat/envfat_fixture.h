// Set-up of the environment and fatigue library tests: a new model database
// whose common directory holds the library's six tables before the settings
// tables, with the installation defaults, the library's settings and
// (unless a test asks otherwise) the built-in SN curves; and the message
// lines recorded with their levels.
#pragma once

#include <gmock/gmock.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "envfat/sealb.h"
#include "startup/msg/notika.h"
#include "tests/ds/settings/settings_fixture.h"
#include "tests/startup/msg/msg_hooks.h"

namespace eftest {

using namespace dstest;

class EnvfatTest : public settest::SettingsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    setlb::SetlbResetForTest();
    sealb::EfcomnResetForTest();
    settest::testDevices = settest::TestDevices{};
    setlb::DaSetDeviceCatalogue(settest::TestCatalogue);
    utilka::ArgResetForTest();
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
    lorvix::XSPRSW(0);
    StartApp(kWords);
    ASSERT_EQ(Create("e.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    std::int32_t e = 0;
    DEDIDT(e);
    DEDYDT(e);
    for (auto def : {sealb::EFDDWD, sealb::EFDFUN, sealb::EFDFWD, SncDefinition(),
                     sealb::EFDWST, sealb::EFDEQD}) {
      std::int32_t st = 9;
      def(st);
      EXPECT_EQ(st, 0);
    }
    setlb::DADADM(e);
    setlb::DADCTB(e);
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
    DEDCID(e);
    ASSERT_EQ(e, 0);
    Install();
    std::int32_t st = 0;
    setlb::DAINCD("/tmp", "e", "KOLVANTER", "1.0-01", "15-DEC-2026", 0, 9, st);
    ASSERT_EQ(st, 0);
    sealb::EFDSET(st);
    ASSERT_EQ(st, 0);
    msgtest::record = msgtest::OutputRecord{};
    notika::MsgSetOutput(msgtest::RecordOutput);
    if (WithLibrary()) {
      sealb::EFSNL1(st);
      ASSERT_EQ(st, 0);
      sealb::EFSNL2(st);
      ASSERT_EQ(st, 0);
    }
  }

  virtual bool WithLibrary() const { return true; }

  // A further directory of the database, made current, holding only the
  // tables of DEFS (a superelement's directory holds none of the library's).
  static void EnterDirectory(std::int32_t dir, std::initializer_list<void (*)(std::int32_t&)> defs) {
    ASSERT_EQ(NewDir(9, dir, 0, 0, 0).ierr, 0);
    std::int32_t e = 0;
    DEDIDT(e);
    DEDYDT(e);
    for (auto def : defs) {
      std::int32_t st = 9;
      def(st);
      ASSERT_EQ(st, 0);
    }
    DSDIRU(9, dir, 0, 0, e);
    ASSERT_EQ(e, 0);
    DEDCID(e);
    ASSERT_EQ(e, 0);
    DSDIRC(9, dir, e);
    ASSERT_EQ(e, 0);
  }
  static std::int32_t CurrentDirectory() {
    std::int32_t unit = 0, dir = 0;
    DSCURR(unit, dir);
    return dir;
  }
  // The definition of table SNC (an older database's may differ).
  using TableDefinition = void (*)(std::int32_t&);
  virtual TableDefinition SncDefinition() const { return sealb::EFDSNC; }

  // The emitted lines (star prefix and indentation removed) and the final
  // code of each message since the last call.
  static std::vector<std::string> Lines() {
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) v.push_back(std::string(Stripped(text)));
    msgtest::record.calls.clear();
    return v;
  }
  // The level of each message: the stars before its first line.
  static std::vector<int> Levels() {
    std::vector<int> v;
    for (const auto& [level, text] : msgtest::record.calls) {
      if (level != -1) continue;
      const std::size_t first = text.find_first_not_of(' ');
      if (first == std::string::npos || text[first] != '*') continue;
      v.push_back(static_cast<int>(text.find_first_not_of('*', first) - first));
    }
    return v;
  }
  static std::string_view Stripped(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '*')) ++i;
    return t.substr(i);
  }

  // Handles of table SNC.
  struct Snc {
    std::int32_t tab = 0, nam = 0, txt = 0, typ = 0, opt = 0, par = 0, thi = 0, uts = 0, slk = 0;
  };
  static Snc SncFields() {
    Snc s;
    std::int32_t kind = 0, e = 0;
    DSFLID("SNC.NAM", s.tab, s.nam, kind, e);
    DSFLID("SNC.TXT", s.tab, s.txt, kind, e);
    DSFLID("SNC.TYP", s.tab, s.typ, kind, e);
    DSFLID("SNC.OPT", s.tab, s.opt, kind, e);
    DSFLID("SNC.PAR", s.tab, s.par, kind, e);
    DSFLID("SNC.THI", s.tab, s.thi, kind, e);
    DSFLID("SNC.UTS", s.tab, s.uts, kind, e);
    DSFLID("SNC.SLK", s.tab, s.slk, kind, e);
    return s;
  }

  // One stored curve, read field by field.
  struct Curve {
    std::string name, text, type, opt1, opt2;
    std::array<float, 10> par{};
    std::array<float, 3> thi{};
    float slk = -1.0f;
  };
  static Curve Read(std::int32_t rec) {
    const Snc s = SncFields();
    Curve c;
    auto text = [&](std::int32_t fld, std::size_t len) {
      std::string t(len, ' ');
      std::int32_t nchr = static_cast<std::int32_t>(len);
      DSCV01(JGET, s.tab, rec, fld, t, nchr);
      return t;
    };
    c.name = text(s.nam, 16);
    c.text = text(s.txt, 72);
    c.type = text(s.typ, 72);
    std::array<char, 144> opts;
    opts.fill(' ');
    std::int32_t narr = 0, nchr = 0, n = 0;
    DSCA01(JGET, s.tab, rec, s.opt, DsTexts{opts, 72}, 2, narr, nchr);
    c.opt1 = std::string(strlib::Trimmed(std::string_view(opts.data(), 72)));
    c.opt2 = std::string(strlib::Trimmed(std::string_view(opts.data() + 72, 72)));
    DSRA01(JGET, s.tab, rec, s.par, c.par, 10, n);
    DSRA01(JGET, s.tab, rec, s.thi, c.thi, 3, n);
    if (s.slk > 0) DSRV01(JGET, s.tab, rec, s.slk, c.slk);
    return c;
  }
  static std::int32_t Find(std::string_view name) {
    const Snc s = SncFields();
    std::int32_t ipos = 0, rec = -1;
    DSKEYC(s.tab, s.nam, strlib::FText<16>(name).view(), ipos, rec);
    return rec;
  }
  static Curve Read(std::string_view name) {
    const std::int32_t rec = Find(name);
    EXPECT_NE(rec, -1) << name;
    return rec == -1 ? Curve{} : Read(rec);
  }
  // Every curve in the order of creation.
  static std::vector<Curve> All() {
    const Snc s = SncFields();
    std::vector<Curve> v;
    std::int32_t rec = -1;
    for (DSADAD(s.tab, JALLNX, rec); rec != -1; DSADAD(s.tab, JALLNX, rec)) v.push_back(Read(rec));
    return v;
  }
};

}  // namespace eftest
