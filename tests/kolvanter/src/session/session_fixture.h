// Set-up of the session layer tests: a new model database whose common
// directory holds the dictionary, dynamic-array, administration and
// settings tables and the application's common tables, with the settings
// directory installed and the installation defaults (and, unless a test
// asks otherwise, the application's defaults); the message lines recorded
// with their levels; readers of the schema by name.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "envfat/sealb.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "skizra/src/devcat.h"
#include "skizra/src/drawing.h"
#include "skizra/src/szdis.h"
#include "startup/msg/notika.h"
#include "startup/util/args.h"
#include "tests/ds/src/ds_fixture.h"
#include "tests/startup/msg/msg_hooks.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"

namespace sesstest {

using namespace dstest;

class SessionTest : public DsTest {
 public:
  // Words of the database's page pool: the tests keep it small; a benchmark
  // sets the program's own size before the set-up runs.
  static inline std::int32_t poolWords = 1048576;

  void SetUp() override {
    DsTest::SetUp();
    setlb::SetlbResetForTest();
    sealb::EfcomnResetForTest();
    utilka::ArgResetForTest();
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
    lorvix::XSPRSW(0);
    kolvanter::session::SessionResetForTest();
    skizra::DrawingResetForTest();
    skizra::SzdisResetForTest();
    skizra::DevcatResetForTest();
    kolvanter::session::kvunit.dbunit = 9;
    msgtest::record = msgtest::OutputRecord{};
    notika::MsgSetOutput(msgtest::RecordOutput);
    StartApp(poolWords);
    if (OlderFileVersion()) UseWordLayout();
    ASSERT_EQ(Create("s.MOD"), 0);
    CommonDirectory(dir_, "s", WithDefaults(), CommonTables());
    Lines();
  }
  void TearDown() override {
    DsTest::TearDown();
    utilka::ArgResetForTest();
  }

  virtual bool WithDefaults() const { return true; }
  // Whether the database is of the file version older programs wrote.
  virtual bool OlderFileVersion() const { return false; }
  // The routine that defines the common tables (a test of a database
  // written by an older program defines them its own way).
  using TableRoutine = void (*)(std::int32_t& status);
  virtual TableRoutine CommonTables() const { return kolvanter::session::KVICST; }

  // In the model database DIR/NAME.MOD just created on unit 9, the common
  // directory with the dictionary, dynamic-array, administration, settings
  // and common tables (defined by TABLES), the settings directory installed
  // and the installation defaults (the application's too when DEFAULTS).
  static void CommonDirectory(const std::string& dir, const std::string& name, bool defaults,
                              TableRoutine tables = kolvanter::session::KVICST) {
    ASSERT_EQ(NewDir(9, 1, 144, 432, 0).ierr, 0);
    std::int32_t e = 0;
    DEDIDT(e);
    DEDYDT(e);
    setlb::DADADM(e);
    setlb::DADCTB(e);
    std::int32_t st = 7;
    tables(st);
    EXPECT_EQ(st, 0);
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
    DEDCID(e);
    ASSERT_EQ(e, 0);
    std::int32_t one = 1;
    setlb::DASDIR("INSTALL", one);
    setlb::DAINCD(dir + "/", name, "KOLVANTER", "3.6-02", " 7-JUN-2011", 6, 9, st);
    ASSERT_EQ(st, 0);
    if (defaults) {
      kolvanter::session::KVINCO(st);
      ASSERT_EQ(st, 0);
    }
  }

  // The emitted lines (stars and indentation removed) since the last call.
  static std::vector<std::string> Lines() {
    std::vector<std::string> v;
    for (const auto& [level, text] : msgtest::record.calls)
      if (level == -1) {
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '*')) ++i;
        v.push_back(std::string(strlib::TrimmedLine(std::string_view(text).substr(i))));
      }
    msgtest::record.calls.clear();
    return v;
  }
  // The level (its stars) of the message whose first line is LINE among
  // those emitted since the last Lines(); -1 when none is.
  static int Level(std::string_view line) {
    for (const auto& [level, text] : msgtest::record.calls) {
      if (level != -1) continue;
      std::size_t i = 0, stars = 0;
      while (i < text.size() && (text[i] == ' ' || text[i] == '*')) stars += text[i++] == '*';
      if (strlib::TrimmedLine(std::string_view(text).substr(i)) == line) return static_cast<int>(stars);
    }
    return -1;
  }

  static bool Has(const std::vector<std::string>& lines, std::string_view line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }

  struct Ids {
    std::int32_t tab = 0, fld = 0, kind = 0, e = 0;
  };
  static Ids Find(std::string_view name) {
    Ids i;
    DSFLID(name, i.tab, i.fld, i.kind, i.e);
    return i;
  }

  static std::int32_t Records(std::string_view table) {
    const Ids i = Find(table);
    if (i.e != 0) return -1;
    std::int32_t n = -1;
    DSNREC(i.tab, n);
    return n;
  }

  static std::int32_t Int(std::string_view key) {
    std::int32_t v = -12345;
    setlb::DAGEIC(key, v);
    return v;
  }
  static float Real(std::string_view key) {
    float v = -12345.0f;
    setlb::DAGERC(key, v);
    return v;
  }
  static std::string Text(std::string_view key) {
    strlib::FText<80> t("(unchanged)");
    setlb::DAGETC(key, t.span());
    return std::string(t.trimmed());
  }
  static std::vector<float> Reals(std::string_view key) {
    std::array<float, 100> v{};
    std::int32_t n = 0, st = 0;
    setlb::DAGERA(key, 100, 1, n, v, st);
    return std::vector<float>(v.begin(), v.begin() + std::max(0, n));
  }

  // A new directory IDIR with the tables of a superelement; WORDS its room
  // for records (0: the default).
  static void SuperelementDirectory(std::int32_t idir, std::int32_t words = 0) {
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = words, e = 0;
    DSDIRO(9, idir, JNEWRW, 0, JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    DEDIDT(e);
    DEDYDT(e);
    std::int32_t st = 7;
    kolvanter::session::KVIUST(st);
    EXPECT_EQ(st, 0);
    DSDIRU(9, idir, 0, 0, e);
    ASSERT_EQ(e, 0) << ::testing::PrintToString(Lines());
    DEDCID(e);
    ASSERT_EQ(e, 0);
  }

  // Fields of record REC of the current directory.
  static void PutText(std::string_view field, std::int32_t rec, std::string_view value,
                      std::size_t len) {
    const Ids i = Find(field);
    std::string t = std::string(strlib::FText<80>(value).view().substr(0, len));
    std::int32_t nchr = static_cast<std::int32_t>(len);
    DSCV01(JPUT, i.tab, rec, i.fld, t, nchr);
  }
  static void PutInt(std::string_view field, std::int32_t rec, std::int32_t value) {
    const Ids i = Find(field);
    DSIV01(JPUT, i.tab, rec, i.fld, value);
  }
  static std::int32_t GetInt(std::string_view field, std::int32_t rec) {
    const Ids i = Find(field);
    std::int32_t v = -12345;
    DSIV01(JGET, i.tab, rec, i.fld, v);
    return v;
  }
  // A superelement NAME whose directory is IDIR.
  static std::int32_t Superelement(std::string_view name, std::int32_t idir, std::int32_t hie) {
    std::int32_t rec = -1, st = 0;
    DSRECN(Find("SUP").tab, rec, st);
    EXPECT_EQ(st, 0);
    PutText("SUP.NAM", rec, name, 16);
    PutInt("SUP.DDS", rec, idir);
    PutInt("SUP.HIE", rec, hie);
    return rec;
  }
  // A load set with one load case of results file INDEX, registered with
  // its results file PREFIX + NAME.
  static std::int32_t Loadset(std::string_view name, std::int32_t index, std::string_view file,
                              std::string_view prefix = "/no/such/folder/") {
    std::int32_t res = -1, lst = -1, rif = -1, st = 0;
    const Ids atr = Find("RES.ATR"), idr = Find("RES.IDR"), ref = Find("RES.REF");
    const std::int32_t sizes[] = {0, 0, 0}, fields[] = {atr.fld, idr.fld, ref.fld};
    DERECV(Find("RES").tab, 3, sizes, fields, res, st);
    EXPECT_EQ(st, 0);
    PutText("RES.NAM", res, "LC1", 8);
    PutInt("RES.RIF", res, index);
    DERECN(Find("LST").tab, lst, st);
    EXPECT_EQ(st, 0);
    PutText("LST.NAM", lst, name, 16);
    const Ids rec = Find("LST.REC");
    std::int32_t n = 1;
    std::vector<std::int32_t> recs{res};
    DEDYIA(JPUT, rec.tab, lst, rec.fld, 1, n, recs);
    DSRECN(Find("RIF").tab, rif, st);
    EXPECT_EQ(st, 0);
    PutInt("RIF.IDX", rif, index);
    PutText("RIF.LSN", rif, name, 16);
    PutText("RIF.PRF", rif, prefix, 80);
    PutText("RIF.NAM", rif, file, 80);
    PutText("RIF.DAT", rif, "15-DEC-2026", 72);
    return lst;
  }

  static std::int32_t Current() {
    std::int32_t unit = 0, dir = 0;
    DSCURR(unit, dir);
    return dir;
  }
};

}  // namespace sesstest
