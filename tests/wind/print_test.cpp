// The PRINT command of the wind module on the screen: the whole print of a
// small request compared line by line, the selection messages, and the
// print table kept while the print settings stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "tests/wind/wind_fixture.h"
#include "wind/kwcmd.h"

namespace windtest {
namespace {

using zephran::windState;

std::vector<std::string> screen;
int ScreenLine(std::string_view text) {
  screen.emplace_back(strlib::TrimmedLine(text));
  return 1;
}
int ScreenPageEnd() { return 1; }

// The screen of 79 columns as the print destination, its lines recorded.
void UseScreen() {
  zentax::PtResetForTest();
  zentas::SetScreenOutput(ScreenLine, ScreenPageEnd);
  zentas::INIPRM();
  int st = 0, dev = 0;
  zentax::PTINIT(0, st);
  zentax::PTDDEV("SCREEN", 6, 1, dev, st);
  zentax::PTSDEV(dev, 0, 79, st);
  zentax::PTNDEV("SCREEN", dev, st);
  setlb::DACHIC("PRINT DESTIN", 1);
  setlb::DACHIC("PRINT ORIENT", 2);
  screen.clear();
}
void ReleaseScreen() {
  int st = 0;
  zentax::PTCLOS(true, 0, st);
  zentas::SetScreenOutput(nullptr, nullptr);
  zentax::PtResetForTest();
}

class WindPrintTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    UseScreen();
    // Joint 101 as internal node 1 at (1, 2, -3.5); four wind directions
    // with two speeds.
    auto& w = windState;
    w.firstCall = false;
    w.UNITF = 1.0f;
    w.NNODE = 1;
    ASSERT_TRUE(zephran::WAllocate(w.iasnod, "iasnod", {1, 2, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.racord, "racord", {3, 1, 1, 1}));
    w.iasnod(1, 1) = 101;
    w.iasnod(1, 2) = 1;
    w.racord(1, 1) = 1.0f;
    w.racord(2, 1) = 2.0f;
    w.racord(3, 1) = -3.5f;
    w.NWDIR = 4;
    for (int d = 1; d <= 4; ++d) w.WDIRS[static_cast<std::size_t>(d)] = 22.5f * static_cast<float>(d);
    w.NWSPD = 1;
    w.WSPD[1] = 12.5f;
  }
  void TearDown() override {
    ReleaseScreen();
    WindTest::TearDown();
  }
  static void Request(std::vector<std::string> groups, std::string_view direction = "All", int number = 1) {
    int vs = 0, status = -5;
    zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
    for (const char* id : {"SelMmb", "SelJnt", "SelMod", "SelLoc"}) lorvix::XSPTXT(id, "All", vs);
    lorvix::XSPTXT("SelDir", direction, vs);
    lorvix::XSPINT("DirNum", number, vs);
    for (const std::string& g : groups) lorvix::XSPLOG(g, strlib::kTrue, vs);
    zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
    EXPECT_EQ(status, 0);
  }
};

TEST_F(WindPrintTest, CoordinatesPrintedWhole) {
  Request({"JntCrd"});
  // The screen shows the table's lines without its page heading.
  EXPECT_EQ(screen, (std::vector<std::string>{
                        "",
                        "Coordinates:",
                        "============",
                        "External  Internal",
                        "    node      node   X-coordinate   Y-coordinate   Z-coordinate",
                        "---------------------------------------------------------------",
                        "     101         1   1.000000E+00   2.000000E+00  -3.500000E+00",
                        "Number of joints printed: 1",
                    }))
      << ::testing::PrintToString(screen);
  EXPECT_TRUE(Contains(Lines(), "Print of Input to screen completed"));
}

TEST_F(WindPrintTest, AnUndefinedDirectionIsToldAndTheDirectionsStillListed) {
  Request({"WndPar"}, "No.", 6);
  ASSERT_GT(screen.size(), 6u);
  EXPECT_EQ(screen[0], "");
  EXPECT_EQ(screen[1], "Wind direction 6  is not defined. 4  directions are present.");
  const auto at = [&](std::string_view line) { return std::find(screen.begin(), screen.end(), line); };
  const auto dirs = at("Wind directions:");
  ASSERT_NE(dirs, screen.end());
  EXPECT_EQ(std::vector<std::string>(dirs + 4, dirs + 8),
            (std::vector<std::string>{"  1       22.50", "  2       45.00", "  3       67.50", "  4       90.00"}));
  const auto state = at("Wind state parameters:");
  ASSERT_NE(state, screen.end());
  EXPECT_EQ(*(state + 5), "Selected wind direction is not defined");
  // One direction: its rows alone.
  screen.clear();
  Request({"WndPar"}, "No.", 3);
  const auto one = at("Wind state parameters:");
  ASSERT_NE(one, screen.end());
  EXPECT_EQ(*(one + 5), "  3     1   12.5      0.0          0.0");
  EXPECT_EQ(*(one + 6), "");
}

TEST_F(WindPrintTest, TheTableGoesOnUntilThePrintSettingsChange) {
  Request({"JntCrd"});
  const int table = windState.printTable;
  screen.clear();
  Request({"JntCrd"});
  EXPECT_EQ(windState.printTable, table);
  EXPECT_EQ(windState.printOrient, 2);
  // Another orientation defines the table again, in place of the old one.
  setlb::DACHIC("PRINT ORIENT", 1);
  Request({"JntCrd"});
  EXPECT_EQ(windState.printOrient, 1);
  int tables = 0;
  for (const zentax::Table& t : zentax::gPt.tables) tables += t.name.trimmed() == "WIND FAT";
  EXPECT_EQ(tables, 1);
  // The dialog shows the last request with its groups off.
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  strlib::Logical on = strlib::kTrue;
  lorvix::XSGLOG("JntCrd", on, vs);
  EXPECT_FALSE(strlib::IsTrue(on));
  // A destination without a device is told and prints nothing.
  setlb::DACHIC("PRINT DESTIN", 3);
  screen.clear();
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(Contains(Lines(), "Failed to get print device unit number. Input device name = CSVFILE"));
  EXPECT_TRUE(screen.empty());
}

TEST_F(WindPrintTest, ScenarioStressOptionsAndEigenvalues) {
  auto& w = windState;
  w.ISCEN = 2;
  w.NDIRA = 2;
  w.IRDIR1 = 1;
  w.IRDIR2 = 2;
  w.INOD1 = w.INOD2 = 101;
  w.JNODE1 = w.JNODE3 = 101;
  w.IPLAN1 = w.IPLAN2 = 1;
  w.NMODA = 2;
  w.LPROGR = true;
  zephran::LGIVEN(12) = true;
  w.LPRSTR = true;
  w.IPDIR1 = w.IPDIR2 = 2;
  w.ILC1 = 1;
  w.ILC2 = 3;
  w.IPNOD1 = 100;
  w.IPNOD2 = 102;
  w.IPPLN1 = 1;
  w.IPPLN2 = 2;
  w.IPHOT1 = 3;
  w.IPHOT2 = 5;
  zephran::LGIVEN(19) = true;
  w.NEIGEN = 2;
  ASSERT_TRUE(zephran::WAllocate(w.rafreq, "rafreq", {2, 1, 1, 1}));
  w.rafreq(1) = 0.5f;
  w.rafreq(2) = 0.0f;
  Request({"EigVal", "RunScn", "StrPrn"});
  const std::vector<std::string> want = {
      "",
      "Eigenvalues:",
      "============",
      "Mode    Frequency(Hz)  Period(s)",
      "--------------------------------",
      "   1    0.5            2.0",
      "   2    0.0            0.0",
      "",
      "Eigenmodes:",
      "===========",
      "Mode 1",
      "*******",
      "External                Translations                      Rotations",
      "    node          Ux         Uy         Uz        U,x        U,y        U,z",
      "---------------------------------------------------------------------------",
      "     101   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
      "",
      "Mode 2",
      "*******",
      "External                Translations                      Rotations",
      "    node          Ux         Uy         Uz        U,x        U,y        U,z",
      "---------------------------------------------------------------------------",
      "     101   0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
      "",
      "",
      "Run scenario:",
      "=============",
      "Analysis case ..........................: Multi brace",
      "Number of wind direction ...............: 2",
      "   From direction ......................: 1",
      "   To direction ........................: 2",
      "Number of gust load cases per direction : 3",
      "Number nodes ...........................: 1",
      "   Node ................................: 101",
      "Number of analysis planes ..............: 1",
      "   Plane ...............................: 1",
      "Number of dynamic modes ................: 2",
      "Show progress of run execution .........: On",
      "",
      "",
      "Stress Print Options:",
      "=====================",
      "Print hotspot stresses .................: On",
      "Print stress spectrum data .............: Off",
      "Number of wind direction ...............: 1",
      "   Direction ...........................: 2",
      "Number of gust load cases per direction : 3",
      "Number joints ..........................: 1",
      "   Node ................................: 100",
      "Number of analysis planes ..............: 2",
      "   From plane ..........................: 1",
      "   To plane ............................: 2",
      "Number of hotspots .....................: 3",
      "   From hotspot ........................: 3",
      "   To hotspot ..........................: 5",
  };
  EXPECT_EQ(screen, want) << ::testing::PrintToString(screen);
}

// The small model read by the module: members 101 (joints 10-20, pipe
// 1.0 x 0.05) and 102 (20-30, pipe 0.8 x 0.04).
class WindModelPrintTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
    UseScreen();
  }
  void TearDown() override {
    ReleaseScreen();
    WindTest::TearDown();
  }
};

TEST_F(WindModelPrintTest, MemberDataAndTheSectionListing) {
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  lorvix::XSPTXT("SelMmb", "No.", vs);
  lorvix::XSPINT("MmbNum", 102, vs);
  lorvix::XSPLOG("MmbDat", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(status, 0);
  const auto& w = windState;
  ASSERT_EQ(w.iamtop(1, 2), 102);
  const std::vector<std::string> want = {
      "",
      "Member nodes:",
      "=============",
      "               External            Internal",
      "  Member    node1    node2      node1    node2",
      "----------------------------------------------",
      "     102       20       30          2        3",
      "",
      "Member data:",
      "============",
      "  Member  Flexible NodeToNode      Outer diameter         Thickness E-modulus",
      "            length     length      end1      end2     end1     end2",
      "-----------------------------------------------------------------------------",
      "    102  1.000E+01  1.000E+01 8.000E-01 8.000E-01 4.00E-02 4.00E-02 2.100E+11",
      "Number of members printed: 1",
  };
  EXPECT_EQ(screen, want) << ::testing::PrintToString(screen);

  // The section dimensions of a selection, the wind model's members only.
  screen.clear();
  const std::int32_t j10 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "10");
  const std::int32_t j20 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "20");
  Member("     101", j10, j20, {});
  lorvix::XSPTXT("MemNam", "     ALL", vs);
  zephran::KWFCHS("Cha+Wnd+Dim+Sho+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screen, (std::vector<std::string>{
                        "",
                        "Section dimensions of current selection of members:",
                        "===================================================",
                        "                 Joint            Outer diameter          Thickness",
                        "  Member     End1     End2       End1       End2       End1       End2",
                        "     101       10       20    1.00000    1.00000    0.05000    0.05000",
                        "Number of members in selection: 1",
                    }))
      << ::testing::PrintToString(screen);
  // The print goes on after the listing removed the table of that name.
  screen.clear();
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(screen.size(), want.size()) << ::testing::PrintToString(screen);
}

}  // namespace
}  // namespace windtest
