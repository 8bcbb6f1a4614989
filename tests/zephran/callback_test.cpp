// The version routine and the command callback's dispatch by action text.
#include <gtest/gtest.h>

#include "ds/settings/setlb.h"
#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

TEST(WindVersion, SixTextsBlankPaddedToTheReceivers) {
  std::array<std::array<char, 20>, 6> r{};
  zephran::VERSION_22(r[0], r[1], r[2], r[3], r[4], r[5]);
  const std::array<std::string, 6> want = {"ZEPHRAN", "Wind induced fatigue (KAVUL)", "2.1-13", " ", " ", "30-MAY-2011"};
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_EQ(std::string(r[k].data(), 20), strlib::Padded(want[k], 20)) << k;
}

class WindDispatchTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    SmallModel(true);
  }
};

// Each action is carried out by a handler of its own, none refused.
TEST_F(WindDispatchTest, ActionTextsReachTheirHandlers) {
  for (const char* action : {"Ass+Fat+Jnt+SNc+Upd", "Ass+Wnd+Jnt+Acc", "Cre+Wnd+Loa+Opn+Acc", "Ass+Wnd+Upd",
                             "Ass+Wnd+Snc+Fil", "Xyz+Wnd+Inp+Acc"}) {
    int status = -5;
    zephran::KWFCOM(action, status);
    EXPECT_EQ(status, 0) << action;
    Lines();
  }
  // The joint SCF scheme reaches its handler, the listing the table's.
  int vs = 0, status = -5;
  lorvix::XSPTXT("ScfTyp", "Lloyds", vs);
  zephran::KWFCOM("Ass+Wnd+Jnt+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(zephran::windState.SCFTYP.trimmed(), "LLOYDS");
  zephran::KWFCOM("Ass+Wnd+Jnt+SCF+Sho+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "No SCFs are assigned"}));
  // The selection buttons and the opening of the member and joint dialogs
  // put the current selection into the dialog's name field.
  const std::vector<std::array<std::string, 3>> selections = {
      {"Ass+Wnd+Dim+Sel+Upd", "MemNam", " Current"},    {"Cha+Wnd+Dim+Sel+Upd", "MemNam", " Current"},
      {"Del+Wnd+SNc+Sel+Upd", "JntNam", " Current"},    {"Del+Wnd+Bnt+Sel+Upd", "JntNam", " Current"},
      {"Del+Wnd+Dim+Sel+Upd", "MemNam", " Current"},    {"Ass+Wnd+SNc+Bnt+Upd", "JntNam", "Current"},
      {"Ass+Wnd+Bnt+Upd", "JntNamBnt", "CURRENT"},
  };
  for (const auto& [action, ident, want] : selections) {
    status = -5;
    lorvix::XSPTXT(ident, "XYZ", vs);
    zephran::KWFCOM(action, status);
    EXPECT_EQ(status, 0) << action;
    strlib::FText<8> name;
    lorvix::XSGTXT(ident, name.span(), vs);
    EXPECT_EQ(name.trimmed(), want) << action;
  }
}

// The run goes through the application's run command, whose status the
// callback hands back: without a run name the dialog stays.
TEST_F(WindDispatchTest, RunGoesThroughTheRunCommand) {
  int status = 0;
  zephran::KWFCOM("Run+Wnd+Acc", status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(Contains(Lines(), "Run Name must be specified"));
}

// The static wind-load file's dialog is reached only while the loads must
// come from that file; it shows the file named last, keeps the name typed
// and reads the loads only from a ".FEM" file.  Loads that cannot be read
// are not given.
TEST_F(WindDispatchTest, StaticWindLoadFileDialog) {
  auto put = [](const char* ident, std::string_view v) {
    int vs = 0;
    lorvix::XSPTXT(ident, v, vs);
  };
  auto field = [](const char* ident) {
    strlib::FText<12> t;
    int vs = 0;
    lorvix::XSGTXT(ident, t.span(), vs);
    return std::string(t.trimmed());
  };
  auto setting = [](const char* key) {
    strlib::FText<80> t;
    setlb::DAGETC(key, t.span());
    return std::string(t.trimmed());
  };
  int status = 0;
  put("KWName", "XX");
  zephran::KWFCOM("Cre+Wnd+Loa+Opn+Upd", status);
  EXPECT_EQ(field("KWName"), "XX");
  zephran::windState.IWLSRC = 1;
  zephran::KWFCOM("Cre+Wnd+Loa+Opn+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(field("KWName"), "L1");

  struct Case {
    const char* format;
    const char* ext;
    bool read;
  } cases[] = {{"FEM Sequential", ".FEM", true}, {"QIN Direct Access", ".QIN", false}};
  for (const Case& c : cases) {
    Lines();
    zephran::LGIVEN(7) = true;
    put("KWPrefix", "no-such-dir/");
    put("KWName", "L9");
    put("KWFormat", c.format);
    zephran::KWFCOM("Cre+Wnd+Loa+Opn+Acc", status);
    EXPECT_EQ(setting("FIL LIF PRFX"), "no-such-dir/") << c.format;
    EXPECT_EQ(setting("FIL LIF NAME"), "L9") << c.format;
    EXPECT_EQ(setting("FIL LIF EXT"), c.ext) << c.format;
    const auto lines = Lines();
    EXPECT_EQ(Contains(lines, std::string("Checking wind load data on Load File no-such-dir/L9") + c.ext), c.read)
        << Joined(lines);
    EXPECT_EQ(Contains(lines, std::string("Checking of no-such-dir/L9") + c.ext + " completed"), c.read);
    if (c.read) {
      EXPECT_FALSE(zephran::LGIVEN(7));
    }
  }
  zephran::KWFCOM("Cre+Wnd+Loa+Opn+Upd", status);
  EXPECT_EQ(field("KWPrefix"), "no-such-dir/");
  EXPECT_EQ(field("KWName"), "L9");
}

}  // namespace
}  // namespace windtest
