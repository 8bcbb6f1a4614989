// The PRINT command of the wind module on the screen: the whole print of a
// small request compared line by line, the selection messages, and the
// print table kept while the print settings stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "tests/zephran/wind_fixture.h"
#include "zephran/kwcmd.h"

namespace windtest {
namespace {

using zephran::windState;

// The recorder is shared by all tests of this file, because the print callbacks are plain
// functions without a place for a fixture pointer. UseScreen() empties it for each test, and a
// test that prints twice clears it in between.
std::vector<std::string> screen;
// The callback gets a view, so the text is copied into a string of its own. Blanks at the front
// are kept, since the expected tables depend on their columns.
int ScreenLine(std::string_view text) {
  screen.emplace_back(strlib::TrimmedLine(text));
  return 1;
}
// A page end adds no line to the record, so a page break cannot shift the lines that are compared.
int ScreenPageEnd() { return 1; }

// The screen of 79 columns as the print destination, its lines recorded.
void UseScreen() {
  // The print state outlives a single test, so it is reset before the callbacks and the device are
  // set up again.
  zentax::PtResetForTest();
  zentas::SetScreenOutput(ScreenLine, ScreenPageEnd);
  zentas::INIPRM();
  int st = 0, dev = 0;
  zentax::PTINIT(0, st);
  // PTDDEV returns the device number in dev, and the two calls after it need that number. The
  // order of these three calls must therefore stay.
  zentax::PTDDEV("SCREEN", 6, 1, dev, st);
  zentax::PTSDEV(dev, 0, 79, st);
  zentax::PTNDEV("SCREEN", dev, st);
  // These two settings are put back for each test because one test changes both. Destination 1 is
  // the screen set up here, while 3 leads to CSVFILE, which has no device in these tests.
  setlb::DACHIC("PRINT DESTIN", 1);
  setlb::DACHIC("PRINT ORIENT", 2);
  // Clearing comes last, so anything written while the device is set up does not count as printed
  // output.
  screen.clear();
}
// The devices are closed while the screen callbacks are still in place. The callbacks are taken
// away and the print state reset after that, so nothing of this test's device reaches the next
// one.
void ReleaseScreen() {
  int st = 0;
  zentax::PTCLOS(true, 0, st);
  zentas::SetScreenOutput(nullptr, nullptr);
  zentax::PtResetForTest();
}

// The state is built by hand with one joint, four wind directions and one speed, so that a whole
// print is short enough to compare line by line. A test adds the arrays its own print group needs
// and then calls Request().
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
    // A failed allocation ends the set-up here, before the element writes below could touch an
    // array without room.
    ASSERT_TRUE(zephran::WAllocate(w.iasnod, "iasnod", {1, 2, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.racord, "racord", {3, 1, 1, 1}));
    // Column 1 holds the external joint name and column 2 the internal number. The coordinates are
    // looked up by the internal one.
    w.iasnod(1, 1) = 101;
    w.iasnod(1, 2) = 1;
    w.racord(1, 1) = 1.0f;
    w.racord(2, 1) = 2.0f;
    w.racord(3, 1) = -3.5f;
    w.NWDIR = 4;
    // Entry 0 stays unused because directions count from 1. The values are 22.5, 45, 67.5 and 90
    // degrees, which the direction list prints again.
    for (int d = 1; d <= 4; ++d) w.WDIRS[static_cast<std::size_t>(d)] = 22.5f * static_cast<float>(d);
    w.NWSPD = 1;
    w.WSPD[1] = 12.5f;
  }
  // The order of SetUp() is reversed: the screen goes first and the base fixture last.
  void TearDown() override {
    ReleaseScreen();
    WindTest::TearDown();
  }
  // A request runs in three steps: the update fills the dialog with all groups off, the selections
  // and wanted groups are put on top, and the accept prints. Without the update, groups from an
  // earlier request would be printed again. The number matters when the direction is "No.".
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
  // The completion message goes to the told lines and not to the screen, so it is not among the
  // lines compared above.
  EXPECT_TRUE(Contains(Lines(), "Print of Input to screen completed"));
}

TEST_F(WindPrintTest, AnUndefinedDirectionIsToldAndTheDirectionsStillListed) {
  // Direction 6 is beyond the four defined ones. The request still succeeds, since Request()
  // expects status 0, and the print itself tells about the direction.
  Request({"WndPar"}, "No.", 6);
  // The size is asserted first because the next checks index the vector directly.
  ASSERT_GT(screen.size(), 6u);
  EXPECT_EQ(screen[0], "");
  EXPECT_EQ(screen[1], "Wind direction 6  is not defined. 4  directions are present.");
  // The lookup returns an iterator into the recorder, so it must be made again after each clear
  // and print. Iterators from the first request are not valid for the second.
  const auto at = [&](std::string_view line) { return std::find(screen.begin(), screen.end(), line); };
  const auto dirs = at("Wind directions:");
  ASSERT_NE(dirs, screen.end());
  // The title and three more heading lines come before the first row, so the four directions stand
  // at offsets 4 to 7.
  EXPECT_EQ(std::vector<std::string>(dirs + 4, dirs + 8),
            (std::vector<std::string>{"  1       22.50", "  2       45.00", "  3       67.50", "  4       90.00"}));
  const auto state = at("Wind state parameters:");
  ASSERT_NE(state, screen.end());
  // This table has one heading line more, so its first row is at offset 5. The message takes the
  // place of the rows there.
  EXPECT_EQ(*(state + 5), "Selected wind direction is not defined");
  // One direction: its rows alone.
  screen.clear();
  Request({"WndPar"}, "No.", 3);
  const auto one = at("Wind state parameters:");
  ASSERT_NE(one, screen.end());
  EXPECT_EQ(*(one + 5), "  3     1   12.5      0.0          0.0");
  // The blank line right after the row shows that direction 3 is printed alone. With "All" the
  // next direction would follow.
  EXPECT_EQ(*(one + 6), "");
}

TEST_F(WindPrintTest, TheTableGoesOnUntilThePrintSettingsChange) {
  Request({"JntCrd"});
  const int table = windState.printTable;
  screen.clear();
  Request({"JntCrd"});
  // The same table number after a second request shows that the table was used again and not
  // defined anew.
  EXPECT_EQ(windState.printTable, table);
  EXPECT_EQ(windState.printOrient, 2);
  // Another orientation defines the table again, in place of the old one.
  setlb::DACHIC("PRINT ORIENT", 1);
  Request({"JntCrd"});
  EXPECT_EQ(windState.printOrient, 1);
  int tables = 0;
  // Each comparison adds 0 or 1, so the sum counts the tables of that name. A count of 2 would
  // mean that the old table was left behind when the orientation changed.
  for (const zentax::Table& t : zentax::gPt.tables) tables += t.name.trimmed() == "WIND FAT";
  EXPECT_EQ(tables, 1);
  // The dialog shows the last request with its groups off.
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  // The value starts as true, so the false expected below has to come from the dialog.
  strlib::Logical on = strlib::kTrue;
  lorvix::XSGLOG("JntCrd", on, vs);
  EXPECT_FALSE(strlib::IsTrue(on));
  // A destination without a device is told and prints nothing.
  setlb::DACHIC("PRINT DESTIN", 3);
  screen.clear();
  // The accept is called directly because Request() expects status 0, which this call must not
  // return.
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
  // Equal first and last values make a range of one, printed as a single "Node" line. A wider
  // range gets a "From" and a "To" line, as directions 1 to 2 do.
  w.INOD1 = w.INOD2 = 101;
  w.JNODE1 = w.JNODE3 = 101;
  w.IPLAN1 = w.IPLAN2 = 1;
  w.NMODA = 2;
  w.LPROGR = true;
  zephran::LGIVEN(12) = true;
  w.LPRSTR = true;
  w.IPDIR1 = w.IPDIR2 = 2;
  // The counts include both ends of the range: load cases 1 to 3 make 3, and hotspots 3 to 5 below
  // also make 3.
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
  // The period is one over the frequency, so 0.5 Hz gives 2.0 s. A frequency of zero has no period
  // and must print as 0.0 instead of being divided by.
  w.rafreq(2) = 0.0f;
  // No mode shapes are set in this test, so the translations and rotations of both modes are
  // expected as zeros.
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
  // The whole vector is compared at once, so a surplus or lost blank line between the groups fails
  // the test as well.
  EXPECT_EQ(screen, want) << ::testing::PrintToString(screen);
}

TEST_F(WindPrintTest, StaticCasesAndTheirMasterLoads) {
  auto& w = windState;
  // Static case 7 of direction 2 at 45 degrees, gust component V; joint
  // 101 (internal node 1) loaded in X and Z.
  w.NSTCAS = w.NSTAT = 1;
  ASSERT_TRUE(zephran::WAllocate(w.rawslc, "rawslc", {4, 1, 1, 1}));
  // The four rows are case number, direction, gust component and angle. The print shows the angle
  // before the component, and since 2 stands for both direction and component here, the letter V
  // is what marks the component.
  w.rawslc(1, 1) = 7.0f;
  w.rawslc(2, 1) = 2.0f;
  w.rawslc(3, 1) = 2.0f;
  w.rawslc(4, 1) = 45.0f;
  ASSERT_TRUE(zephran::WAllocate(w.iainod, "iainod", {1, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.ianode, "ianode", {1, 1, 1, 1}));
  // The two arrays lead from the loaded joint to its internal number 1 and its external name 101.
  // The print shows the external name.
  w.iainod(1) = 1;
  w.ianode(1) = 101;
  w.NWRET = 2;
  ASSERT_TRUE(zephran::WAllocate(w.iawdof, "iawdof", {3, 2, 1, 1}, 0));
  ASSERT_TRUE(zephran::WAllocate(w.rawsdp, "rawsdp", {2, 1, 1, 1}));
  // Each column is one loaded degree of freedom: row 1 is the joint and row 2 the direction, 1 for
  // X and 3 for Z. The third row keeps the 0 it was filled with.
  w.iawdof(1, 1) = 1;
  w.iawdof(1, 2) = 1;
  w.iawdof(2, 1) = 1;
  w.iawdof(2, 2) = 3;
  // The first index follows the columns of iawdof, so 1250 acts in X and -0.5 in Z. The sum line
  // then has PX = 1250, PY = 0 because nothing acts in Y, and PZ = -0.5.
  w.rawsdp(1, 1) = 1250.0f;
  w.rawsdp(2, 1) = -0.5f;
  Request({"WndLdc", "MstDof"});
  const std::vector<std::string> want = {
      "",
      "Static wind load cases:",
      "=======================",
      "Load    Wind   Degree    Gust",
      "case    dir.             comp.",
      "------------------------------",
      "   7       2    45.00    2 (V)",
      "",
      "Static wind loads for master degrees of freedoms (dof):",
      "=======================================================",
      "",
      "Load case: 7   Wind dir./degree: 2 / 45.0    Gust comp: 2",
      "=========================================================",
      "   Joint Dof          Load",
      "--------------------------",
      "     101  1    1.25000E+03",
      "     101  3   -5.00000E-01",
      "Sum loads of free dof: PX =  1.25000E+03 PY =  0.00000E+00 PZ = -5.00000E-01",
  };
  EXPECT_EQ(screen, want) << ::testing::PrintToString(screen);
}

// The small model read by the module: members 101 (joints 10-20, pipe
// 1.0 x 0.05) and 102 (20-30, pipe 0.8 x 0.04).
class WindModelPrintTest : public WindTest {
 protected:
  // The model is read before the screen is set up. UseScreen() clears the recorder at its end, so
  // the record starts empty whatever the reading did.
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
  // "No." limits the print to the one member whose number is put in MmbNum. The other selections
  // stay as the update left them.
  lorvix::XSPTXT("SelMmb", "No.", vs);
  lorvix::XSPINT("MmbNum", 102, vs);
  lorvix::XSPLOG("MmbDat", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(status, 0);
  const auto& w = windState;
  // Member 102 must be the second one in the model, or the expected lines would be about something
  // else. Its external joints 20 and 30 print as internal nodes 2 and 3.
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
  // The wind model holds members 101 and 102, but the listing expected below has 101 alone, the
  // member entered here. The database records of its two joints are looked up by name first,
  // because Member() takes the records and not the names.
  Member("     101", j10, j20, {});
  // The name is padded to eight characters with the text at the right, the same form as the member
  // name entered above.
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
  // There is no update before this accept, so the fields still ask for the data of member 102. The
  // same number of lines as before shows that the print table was set up again after the listing.
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(screen.size(), want.size()) << ::testing::PrintToString(screen);
}

TEST_F(WindModelPrintTest, TheScfsAssignedAndAppliedInTheLastRun) {
  auto& w = windState;
  w.SCFTYP.assign("READ");
  // Brace 101 from joint 10 to joint 20 in the joint SCF table (room for
  // one brace); a bent can at joint 20 in two planes; one connection of
  // the last run.
  w.NBRAC = 1;
  ASSERT_TRUE(zephran::WAllocate(w.iabrjt, "iabrjt", {2, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.rabrsc, "rabrsc", {8, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.cabrjt, "cabrjt", {1, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.iabrsn, "iabrsn", {1, 1, 1, 1}));
  // Row 1 is the can joint and row 2 the brace joint. The brace number is not stored here, yet the
  // print must show 101, which it can find from the joints 10 and 20.
  w.iabrjt(1, 1) = 10;
  w.iabrjt(2, 1) = 20;
  w.cabrjt(1).assign("LOCAL");
  w.iabrsn(1).assign("K");
  // The eight values all differ, from 1.125 to 2.0, so a swapped column shows up. Odd k belongs to
  // the chord side and even k to the brace side, in the order crown, in-plane, saddle,
  // out-of-plane. The chord row therefore prints k = 1, 5, 3, 7 as 1.125, 1.625, 1.375, 1.875.
  // Steps of an eighth are exact in binary, so three decimals show them without rounding.
  for (int k = 1; k <= 8; ++k) w.rabrsc(k, 1) = 1.0f + 0.125f * static_cast<float>(k);
  w.NPLAN = 2;
  w.iabcsc(1) = 20;
  // Just plane 2 gets values, so plane 1 must print as zeros. The stored order is crown, in-plane,
  // saddle, out-of-plane, but the print puts the saddle second, which is why the row reads 1, 3,
  // 2, 4.
  for (int c = 1; c <= 4; ++c) w.rabscf(2, 1, c) = static_cast<float>(c);
  w.NCONN = 1;
  ASSERT_TRUE(zephran::WAllocate(w.iacbrj, "iacbrj", {3, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.racscf, "racscf", {8, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.cacjty, "cacjty", {1, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.cacsct, "cacsct", {1, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.cacsnc, "cacsnc", {1, 1, 1, 1}));
  // The joints are stored the other way round than in the table above, 20 before 10, and the print
  // must still find brace 101. The third entry is the analysis plane.
  w.iacbrj(1, 1) = 20;
  w.iacbrj(2, 1) = 10;
  w.iacbrj(3, 1) = 2;
  // The values run from 2.25 to 4.0 and so cannot be mistaken for those of the assignment table.
  // They follow the same order, with the chord side at odd k: 2.25, 3.25, 2.75 and 3.75.
  for (int k = 1; k <= 8; ++k) w.racscf(k, 1) = 2.0f + 0.25f * static_cast<float>(k);
  w.cacjty(1).assign("KT");
  // The rule has eight characters but its column shows seven, so RD/LOCA is expected. Text may be
  // cut in this way, while a number moves to the next line whole.
  w.cacsct(1).assign("RD/LOCAL");
  w.cacsnc(1).assign("DOE-T");
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  lorvix::XSPLOG("WndScf", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  const std::vector<std::string> want = {
      "",
      "Assigned SCFs:",
      "==============",
      "Minimum parametric Scfs (user input): 2.5     2.5     2.5",
      "Default Global Scfs     (user input): 1.0     1.0     1.0",
      "",
      "                                               Bending",
      "            Can      Brace        Axial       In      Outof  Weld  SCF   Jnt",
      "   Brace    Joint    Joint    Crown  Saddle   Plane   Plane  Side  Rule  Type",
      "-----------------------------------------------------------------------------",
      "     101       10       20    1.125   1.625   1.375   1.875  CHORD LOCAL K",
      "                              1.250   1.750   1.500   2.000  BRACE LOCAL K",
      "",
      "Assigned Bent Can SCFs:",
      "=======================",
      "Note! Global SCFs are assigned Bent Cans with no user defined Scfs.",
      "      Default Global Scfs (user input): 1.0     1.0     1.0",
      "",
      "                      Axial            Bending",
      "   Joint Plane    Crown   Saddle  InPlane  OutOfPlane",
      "-----------------------------------------------------",
      "      20     1    0.000    0.000    0.000       0.000",
      "      20     2    1.000    3.000    2.000       4.000",
      "",
      "SCFs applied in last wind fatigue analysis run:",
      "===============================================",
      "AnPl    = Analysis Plane",
      "JntTyp  = Joint type: T,K,KT,X = Standard joints",
      "                      NS = Non Standard joint treated as T joint",
      "                      BC = Bent Can joint",
      "                      NC = Joint with no chord (joint has no colinear elements)",
      "CRD,BRC = Chord-, brace side of weld",
      "SCF rule: RD/.... = Reads SCFs assigned by Kolvanter and user",
      "          BENTCAN = User defined Bent can SCFs",
      "          RD/None = No SCF value assigned, SCFmin applied",
      "",
      "Wind profile                      = API",
      "Wind gust components considered   = All",
      "Wind spectrum in wind direction   = Davenport",
      "Wind spectra in across directions = Panofsky lateral and Panofsky vertical",
      "",
      "Minimum parametric Scfs (user input): 2.5     2.5     2.5",
      "Default Global Scfs     (user input): 1.0     1.0     1.0",
      "",
      "                                                             Bending",
      "           Joint1    Jnt                        Axial       In      OutOf Weld",
      // The rows of 86 characters on the screen of 79: the last value and
      // the weld side on a line of their own under the first value, no
      // number cut.
      "   Brace   Joint2 Pl Typ SN-curve         SCFrule   Crown  Saddle   Plane",
      std::string(50, ' ') + "   Plane Side",
      std::string(73, '-'),
      std::string(50, ' ') + std::string(13, '-'),
      "     101       20  2 KT  DOE-T            RD/LOCA   2.250   3.250   2.750",
      std::string(50, ' ') + "   3.750  CRD",
      "               10                                   2.500   3.500   3.000",
      std::string(50, ' ') + "   4.000  BRC",
  };
  // The sizes must agree before the loop indexes both vectors. Comparing line by line then names
  // the first line that differs, which is easier to read than one message about the whole print.
  ASSERT_EQ(screen.size(), want.size()) << ::testing::PrintToString(screen);
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(screen[k], want[k]) << k;
}

// The SN-curve group: without a run and a joint selection only the bent
// cans, each curve name whole.
TEST_F(WindModelPrintTest, TheBentCanSnCurvesListedWhole) {
  // The cans are stored as 30 and then 10, and the print must keep that order and not sort them.
  // The names have 14 and 15 characters, so a column that is too narrow would cut one of them.
  auto& w = windState;
  w.NBCSNC = 2;
  w.iabcan(1) = 30;
  w.cabcsn(1).assign("CANCURVE-30-AB");
  w.iabcan(2) = 10;
  w.cabcsn(2).assign("CANCURVE-10-XYZ");
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  lorvix::XSPLOG("WndSNc", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screen, (std::vector<std::string>{
                        "",
                        "Assigned Bent Can SN-curves:",
                        "============================",
                        "   Joint  SN-curve",
                        "--------------------------",
                        "      30  CANCURVE-30-AB",
                        "      10  CANCURVE-10-XYZ",
                    }))
      << ::testing::PrintToString(screen);
  const auto lines = Lines();
  // A group that cannot be printed would be told with this text. Its absence, together with the
  // completion message, shows that the SN-curve group was really handled.
  EXPECT_FALSE(Contains(lines, "not in this build")) << Joined(lines);
  EXPECT_TRUE(Contains(lines, "Print of Input to screen completed"));
  // None assigned: said so.
  w.NBCSNC = 0;
  // The count alone is set to zero while the joints and names stay in their arrays. The message
  // must therefore depend on the count and not on what the arrays still hold.
  screen.clear();
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  lorvix::XSPLOG("WndSNc", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  EXPECT_EQ(screen, (std::vector<std::string>{"", "No Bent Can SN curves are assigned"}))
      << ::testing::PrintToString(screen);
}

TEST_F(WindModelPrintTest, StaticElementForcesOfOneMemberWithTheirSums) {
  auto& w = windState;
  // The forces below are written for member index 1, so the model must have 101 there. The arrays
  // already have their room from the read model and are just overwritten.
  ASSERT_EQ(w.iamtop(1, 1), 101);
  // Places 1 to 6 are the three forces and three moments at end 1, and 7 to 12 those at end 2.
  // With each value equal to its place, a shifted column can be seen at once.
  for (int k = 1; k <= 12; ++k) w.rafsta(k, 1, 1) = static_cast<float>(k);
  // The rows are as in the static case table: case 3, direction 1, gust component 1 and 90
  // degrees.
  w.rawslc(1, 1) = 3.0f;
  w.rawslc(2, 1) = 1.0f;
  w.rawslc(3, 1) = 1.0f;
  w.rawslc(4, 1) = 90.0f;
  int vs = 0, status = -5;
  zephran::KWFPIN("Pri+Wnd+Inp+Upd", status);
  lorvix::XSPTXT("SelMmb", "No.", vs);
  lorvix::XSPINT("MmbNum", 101, vs);
  lorvix::XSPTXT("SelLoc", "No.", vs);
  // The number selects the first entry of the case table and not the case named 1: the heading
  // expected below says load case 3.
  lorvix::XSPINT("LocNum", 1, vs);
  lorvix::XSPLOG("StaFrc", strlib::kTrue, vs);
  zephran::KWFPIN("Pri+Wnd+Inp+Acc", status);
  // The row is put together from two parts because the member and its first joint come before the
  // forces of end 1. The second joint stands on a line of its own with the forces of end 2.
  const std::string head = "     101       10 ";
  // One member is selected, so the sums at each end must equal that member's own forces. Sums over
  // the whole model would also take in member 102.
  EXPECT_EQ(screen, (std::vector<std::string>{
                        "",
                        "Static wind element forces:",
                        "===========================",
                        "",
                        "Load case: 3   Wind dir./degree: 1 / 90.0    Gust comp: 1",
                        std::string(57, '='),
                        "  Member     End1         Px        Py        Pz        Mx        My        Mz",
                        "             End2         Px        Py        Pz        Mx        My        Mz",
                        std::string(78, '-'),
                        head + " 1.000E+00 2.000E+00 3.000E+00 4.000E+00 5.000E+00 6.000E+00",
                        "               20  7.000E+00 8.000E+00 9.000E+00 1.000E+01 1.100E+01 1.200E+01",
                        "",
                        "Sum Forces   End1  1.000E+00 2.000E+00 3.000E+00 4.000E+00 5.000E+00 6.000E+00",
                        "Sum Forces   End2  7.000E+00 8.000E+00 9.000E+00 1.000E+01 1.100E+01 1.200E+01",
                    }))
      << ::testing::PrintToString(screen);
}

}  // namespace
}  // namespace windtest
