// Set-up of the settings store tests: a model database whose common
// directory holds the dictionary, the dynamic-array table, the
// administration table and the settings tables, with the settings directory
// installed; and a value store to stand for the dialog being shown.
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "startup/util/args.h"
#include "tests/ds/src/ds_fixture.h"
#include "lorvix/cbk/databuf.h"
#include "lorvix/cbk/store.h"

namespace settest {

using namespace dstest;

// The device catalogue that the drawing library registers in the program:
// two screen devices and three hardcopy formats, each list's first entry its
// default until a default request names another.
struct TestDevices {
  struct Entry {
    std::string_view name;
    std::int32_t code;
  };
  static constexpr Entry kDisplay[] = {{"WINDOWS", 72}, {"DUMMY", 1}};
  static constexpr Entry kHardcopy[] = {{"QUELM-NEUTRAL", 13}, {"POSTSCRIPT", 90}, {"CGM-BINARY", 335}};
  std::int32_t displayDefault = 72, hardcopyDefault = 13;
};
inline TestDevices testDevices;

inline void TestCatalogue(std::string_view mode, std::span<char> names, std::int32_t namelen,
                          std::span<std::int32_t> idev, std::int32_t nmax, std::int32_t& n,
                          std::int32_t& status) {
  using Entry = TestDevices::Entry;
  auto name = [&](std::int32_t k, std::string_view text) {
    strlib::AssignPadded(names.subspan(static_cast<std::size_t>(k * namelen),
                                       static_cast<std::size_t>(namelen)),
                         text);
  };
  auto find = [](std::span<const Entry> list, std::int32_t code) -> const Entry* {
    for (const Entry& e : list)
      if (e.code == code) return &e;
    return nullptr;
  };
  const bool display = mode.starts_with("DISPLAY");
  const std::span<const Entry> list = display ? std::span<const Entry>(TestDevices::kDisplay)
                                              : std::span<const Entry>(TestDevices::kHardcopy);
  std::int32_t& deflt = display ? testDevices.displayDefault : testDevices.hardcopyDefault;
  n = 0;
  if (mode.ends_with("-LIST")) {
    n = std::min<std::int32_t>(nmax, static_cast<std::int32_t>(list.size()));
    for (std::int32_t k = 0; k < n; ++k) {
      name(k, list[static_cast<std::size_t>(k)].name);
      idev[static_cast<std::size_t>(k)] = list[static_cast<std::size_t>(k)].code;
    }
    status = n < static_cast<std::int32_t>(list.size()) ? -1 : 1;
  } else if (mode.ends_with("-DEFAULT")) {
    if (idev[0] > 0 && find(list, idev[0]) == nullptr) {
      name(0, "UNKNOWN");
      status = -2;
      return;
    }
    if (idev[0] > 0) deflt = idev[0];
    name(0, find(list, deflt)->name);
    idev[0] = deflt;
    status = 0;
  } else if (const Entry* d = find(TestDevices::kDisplay, idev[0]); d != nullptr) {
    name(0, d->name);
    status = 1;
  } else if (const Entry* h = find(TestDevices::kHardcopy, idev[0]); h != nullptr) {
    name(0, h->name);
    status = 2;
  } else {
    name(0, "UNKNOWN");
    status = -3;
  }
}

class SettingsTest : public DsTest {
 protected:
  // A small common block keeps the tests quick; the settings need little.
  static constexpr std::int32_t kWords = 262144;

  void SetUp() override {
    DsTest::SetUp();
    setlb::SetlbResetForTest();
    testDevices = TestDevices{};
    setlb::DaSetDeviceCatalogue(TestCatalogue);
    utilka::ArgResetForTest();
    lorvix::BfResetForTest();
    lorvix::StoreResetForTest();
    lorvix::XSPRSW(0);
    StartApp(kWords);
    NewDatabase("s.MOD");
  }
  void TearDown() override {
    DsTest::TearDown();
    utilka::ArgResetForTest();
  }

  // The declarations of a directory, new or existing.
  static void Declare() {
    std::int32_t e = 0;
    DEDIDT(e);
    DEDYDT(e);
    setlb::DADADM(e);
    setlb::DADCTB(e);
  }

  // A new database: tables, the first session record, the settings
  // directory and the installation defaults.
  void NewDatabase(const std::string& name) {
    ASSERT_EQ(Create(name), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
    Declare();
    std::int32_t e = 0;
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
    DEDCID(e);
    ASSERT_EQ(e, 0);
    strlib::FText<16> program("KOLVANTER"), version("1.0-01");
    strlib::FText<72> title("Test platform");
    std::int32_t dbv = 3, st = 0;
    setlb::DACADM("INIT", program.span(), version.span(), dbv, title.span(), st);
    ASSERT_EQ(st, 0);
    Install();
    setlb::DAINCD("/tmp", "s", "KOLVANTER", "1.0-01", "15-DEC-2026", 0, 9, st);
    ASSERT_EQ(st, 0);
  }

  static void Install() {
    std::int32_t dir = 1;
    setlb::DASDIR("INSTALL", dir);
  }

  // Close everything and open the database again as start-up does for an
  // existing one, with the start-up options of LINE.
  void Reopen(const std::string& name, const char* options = nullptr) {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    DsResetForTest();
    setlb::SetlbResetForTest();
    StartApp(kWords);
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld(name, mxdir), 0);
    ASSERT_EQ(OldDir(9, 1).ierr, 0);
    Declare();
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
    DEDCID(e);
    strlib::FText<16> program, version;
    strlib::FText<72> title;
    std::int32_t dbv = 0, st = 0;
    setlb::DACADM("ENTER", program.span(), version.span(), dbv, title.span(), st);
    ASSERT_EQ(st, 0);
    Install();
    setlb::DAINCD("/tmp", "s", "KOLVANTER", "1.0-01", "15-DEC-2026", 0, 9, st);
    ASSERT_EQ(st, 0);
    setlb::DARSIC("**** RESET ****");
    setlb::DARSDC("**** RESET ****");
    setlb::DARSTC("**** RESET ****");
    if (options != nullptr) utilka::ArgParseLine(options);
    setlb::DAINMN();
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
  static double Double(std::string_view key) {
    double v = -12345.0;
    setlb::DAGEDC(key, v);
    return v;
  }
  static std::string Text(std::string_view key) {
    strlib::FText<80> t("(unchanged)");
    setlb::DAGETC(key, t.span());
    return std::string(t.trimmed());
  }
  static std::int32_t Records(std::string_view table) {
    std::int32_t idtab = 0, idfld = 0, kind = 0, e = 0, n = -1;
    DSFLID(table, idtab, idfld, kind, e);
    if (e != 0) return -1;
    DSNREC(idtab, n);
    return n;
  }
};

}  // namespace settest
