// The reports of the Print commands, each printed whole to a print file
// from a small model and compared line by line from its sub-heading (the
// table's title) on: the joint coordinates with their nomenclature, the
// superelement listing and the settings prints, with their errors and a
// stop chosen by the user.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/session.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using PrintLines = std::vector<std::string>;

// The sub-heading that carries a table's title on a print file page.
std::string SubHeading(std::string_view title) {
  // The title starts after 35 blanks and the line is filled up to 115 characters before the page
  // text, which gives 130 characters in all. A title of more than 80 characters would be cut by
  // the resize.
  std::string line = std::string(35, ' ') + std::string(title);
  line.resize(115, ' ');
  return line + "SUB PAGE:     1";
}

// Each test fills a small model or changes settings, runs one print through JointCoordinates or
// Run, and then compares what Report takes from the print file. Two prints without a Report or
// PrintFile between them end up in the same report.
class PrintReports : public PrintsTest {
 protected:
  // The print file from the sub-heading of the first table on.
  PrintLines Report() {
    // PrintFile hands out what was printed since it was last called, so it is called once here and
    // the lines are kept for the search.
    const PrintLines all = PrintFile();
    // The search ends at the first sub-heading, and later pages stay in the result with their form
    // feeds and sub-headings.
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].find("SUB PAGE:") != std::string::npos)
        return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
    return {};
  }
  // A settings print: its sub-heading, three blank lines, LINES.
  static PrintLines SettingsPrint(std::string_view title, PrintLines lines) {
    // A settings print has no nomenclature, so its lines follow the three blank ones directly.
    // LINES includes the closing blank line where the print writes one; the fatigue print ends
    // without it.
    PrintLines t = {SubHeading(title), "", "", ""};
    t.insert(t.end(), lines.begin(), lines.end());
    return t;
  }
  // Takes the status of the DACHRA calls. The tests judge a changed array by the values printed
  // from it.
  std::int32_t arrayStatus = 0;
  // The joints J1 (0,0,0) and J2 (10,0,-5) of the current directory.
  static void TwoJoints() {
    // Names are stored right-justified in 8 characters, but the table shows them from the left.
    // The -5 of J2 checks that a minus sign takes the blank before the number and does not shift
    // the column.
    Joint("      J1", {0, 0, 0});
    Joint("      J2", {10, 0, -5});
  }
  // The joint coordinates of SELECTION: ISTAT.
  static int JointCoordinates(std::string_view selection) {
    // PRIJCO has no argument for the selection and reads it from the dialog field, so the field
    // must be filled before the call.
    Field("JntNam", selection);
    // 77 is none of the statuses the tests expect, so a print that left its status unset would
    // fail the comparison.
    int istat = 77;
    prints::PRIJCO(istat);
    return istat;
  }
  // A results file record and a superelement record of directory 1, as a
  // transfer writes them.
  static void ResultsFile(std::int32_t idx, std::string_view prefix, std::string_view name) {
    // The record goes into the directory that is current, so Dir(1) has to be in force when this
    // is called.
    const dbx::Fld key = dbx::Resolve("RIF.IDX");
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(key.tab, rec, st);
    // ASSERT_EQ needs a function that returns void and leaves only this helper; the test that
    // called it goes on with the failure recorded.
    ASSERT_EQ(st, 0);
    dbx::PutInt(key, rec, idx);
    dbx::PutText(dbx::Resolve("RIF.PRF"), rec, prefix, 80);
    dbx::PutText(dbx::Resolve("RIF.NAM"), rec, name, 80);
  }
  // DDS is the directory that holds the superelement's own model, where the listing counts its
  // joints, and RIF is matched with the IDX given to ResultsFile. Like ResultsFile, this writes
  // into the current directory.
  static void Superelement(std::string_view name, std::string_view text, std::int32_t dds,
                           std::int32_t rif) {
    const dbx::Fld key = dbx::Resolve("SUP.NAM");
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(key.tab, rec, st);
    ASSERT_EQ(st, 0);
    dbx::PutText(key, rec, name, name.size());
    dbx::PutText(dbx::Resolve("SUP.TXT"), rec, text, 72);
    dbx::PutInt(dbx::Resolve("SUP.DDS"), rec, dds);
    dbx::PutInt(dbx::Resolve("SUP.RIF"), rec, rif);
  }
  // The settings prints and the superelement listing share this signature, so a test can pass the
  // routine itself. PRIJCO takes no action text and is run through JointCoordinates instead.
  static int Run(void (*print)(std::string_view, int&)) {
    int istat = 77;
    print("Pri+Xxx+Acc", istat);
    return istat;
  }
};

// The two joint rows must stay the last two of these 16 lines: other tests cut them off or replace
// them by counting from the end.
const PrintLines kJointCoordinates = {
    SubHeading("Joint coordinates"),
    "",
    "",
    "",
    "NOMENCLATURE:",
    "",
    "Joint      Name of joint",
    "X-coord    X-coordinate of the joint",
    "Y-coord    Y-coordinate of the joint",
    "Z-coord    Z-coordinate of the joint",
    "",
    "",
    "Joint     X-coord    Y-coord    Z-coord",
    "-----------------------------------------",
    "J1        0.000E+00  0.000E+00  0.000E+00",
    "J2        1.000E+01  0.000E+00 -5.000E+00",
};

TEST_F(PrintReports, JointCoordinatesOfAllJoints) {
  TwoJoints();
  EXPECT_EQ(JointCoordinates("All"), 0);
  // Run again: the table is defined afresh and prints the same.
  EXPECT_EQ(JointCoordinates("All"), 0);
  // Nothing reads the print file between the two runs, so it holds both tables. The second follows
  // the form feed directly and counts its sub pages from 1 again.
  PrintLines twice = kJointCoordinates;
  twice.push_back("\f");
  twice.insert(twice.end(), kJointCoordinates.begin(), kJointCoordinates.end());
  EXPECT_EQ(Report(), twice);
  // A successful print goes to the print file alone and gives no message.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(PrintReports, JointCoordinatesOfOneJointAndOfNoSuchJoint) {
  TwoJoints();
  // An unknown name gives status 1 and a message.
  EXPECT_EQ(JointCoordinates("NOSUCHJT"), 1);
  EXPECT_EQ(Lines(), PrintLines{"Joint NOSUCHJT does not exist."});
  // Not even a heading may reach the print file for a refused name. The empty file also means that
  // the report below holds the second print only.
  EXPECT_TRUE(PrintFile().empty());

  EXPECT_EQ(JointCoordinates("J2"), 0);
  // The 14 lines above the joint rows are the same for any selection; the row of J2 makes it 15.
  PrintLines one(kJointCoordinates.begin(), kJointCoordinates.end() - 2);
  one.push_back(kJointCoordinates.back());
  EXPECT_EQ(Report(), one);
}

// Another superelement's directory made current: its joints are printed,
// not those of the directory the print saw first.
TEST_F(PrintReports, JointCoordinatesFollowTheCurrentDirectory) {
  TwoJoints();
  // This first run matters: a table or joint list kept from it would show up in the second print,
  // after the directory has changed.
  EXPECT_EQ(JointCoordinates("All"), 0);
  // Takes the first print out of the file, so that Report sees only the one for directory 3.
  PrintFile();
  SuperelementDirectory(3);
  Dir(3);
  Joint("     J30", {1.5f, -2.5f, 30});
  EXPECT_EQ(JointCoordinates("All"), 0);
  const PrintLines report = Report();
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.back(), "J30       1.500E+00 -2.500E+00  3.000E+01");
  // One joint instead of two makes 15 lines, so J1 and J2 of the first directory cannot have been
  // printed as well.
  EXPECT_EQ(report.size(), kJointCoordinates.size() - 1);
}

// Thirty joints do not fit on a screen of 20 lines, so the print has to ask at a page end, and the
// answer 2 stops it there.
TEST_F(PrintReports, JointCoordinatesStoppedAtTheFirstPageEnd) {
  // The names run from J11 to J40, so each has two digits and fills the 8 characters with the five
  // blanks before it.
  for (int j = 1; j <= 30; ++j) Joint("     J" + std::to_string(10 + j), {1.0f * j, 2, 3});
  Screen(20);
  screenRecord.answer = 2;
  // A stop by the user is a normal end of the print, with status 0 and not an error.
  EXPECT_EQ(JointCoordinates("All"), 0);
  // One question only: the print must not go on to a second page after the stop.
  EXPECT_EQ(screenRecord.pageEnds, 1);
  // The joints of the first page, and none after the stop.
  const auto joints = std::count_if(screenRecord.lines.begin(), screenRecord.lines.end(),
                                    [](const std::string& l) { return l.starts_with("J") && l[1] != 'o'; });
  // The count leaves out the heading and nomenclature lines that start with "Joint", as the second
  // letter of a joint name here is a digit. It must stay below the 20 lines of the screen because
  // the heading takes some of them.
  EXPECT_GT(joints, 0);
  EXPECT_LT(joints, 20);
  ASSERT_FALSE(screenRecord.lines.empty());
  // The last line on the screen is a joint row, so no closing text was written after the stop.
  EXPECT_TRUE(screenRecord.lines.back().starts_with("J")) << screenRecord.lines.back();
  // The iterator was closed: the next print starts afresh.
  screenRecord = ScreenRecord{};
  EXPECT_EQ(JointCoordinates("All"), 0);
}

// Each Report takes its print out of the file before the next one runs, so every comparison covers
// one print alone.
TEST_F(PrintReports, SettingsPrintsWithTheApplicationDefaults) {
  EXPECT_EQ(Run(prints::PRICOD), 0);
  EXPECT_EQ(Report(), SettingsPrint("Current Code of Practice",
                                    {"Current Code of Practice is ........ : API-AISC-WSD", ""}));
  // Under API-AISC-WSD only two flags are listed; the other codes add lines of their own. The
  // modulus of 30458.0 ksi is about the 210000 MPa printed for EUROCODE-NS3472, at some 6.895 MPa
  // to the ksi.
  EXPECT_EQ(Run(prints::PRIACS), 0);
  EXPECT_EQ(Report(), SettingsPrint("Active setting of option flags",
                                    {"Define hotspots in extreme fibre........... : OFF",
                                     "Reference Youngs Modulus, ksi.............. : 30458.0", ""}));
  // A direction without damping or spectrum keeps its row, with UNDEFINE in both columns and a
  // scale of zero.
  EXPECT_EQ(Run(prints::PRIEQC), 0);
  EXPECT_EQ(Report(), SettingsPrint("Current Earthquake Check",
                                    {"Current Modal Combination Rule is .... : CQC",
                                     "Type of Output generated is .......... : FORCE", "",
                                     "Dir  Damping   Spectrum  Scale", "---  --------  --------  ----------",
                                     "X    UNDEFINE  UNDEFINE  0.000E+00", "Y    UNDEFINE  UNDEFINE  0.000E+00",
                                     "Z    UNDEFINE  UNDEFINE  0.000E+00", ""}));
  // With the check type AUTO there is no exposure time line, and the three common minimum SCFs
  // stand in place of the eight separate ones.
  EXPECT_EQ(Run(prints::PRIFAC), 0);
  EXPECT_EQ(Report(), SettingsPrint("Current Fatigue Check",
                                    {"Current Fatigue Check Type is ...... : AUTO",
                                     "",
                                     "Axial Global SCF ................... : 1.000",
                                     "In Plane (Bending) Global SCF ...... : 1.000",
                                     "Out of Plane (Bending) Global SCF .. : 1.000",
                                     "",
                                     "Axial Minimum SCF .................. : 2.500",
                                     "In Plane (Bending) Minimum SCF ..... : 2.500",
                                     "Out of Plane (Bending) Minimum SCF . : 2.500",
                                     "",
                                     "In Plane (Bending SCF) factor ...... : 0.707",
                                     "Out of Plane (Bending SCF) factor .. : 0.707",
                                     "Marshall reduction factor .......... : 0.800",
                                     "",
                                     "Global Fatigue Part Damage ......... : 0.00000",
                                     "Accumulate Fatigue Damage from ..... : NONE",
                                     "",
                                     "Target Fatigue Life ................ : 20.00",
                                     "",
                                     "Efthymiou influence function method not active."}));
  // Without a water plane the print still succeeds and names the command that defines one.
  EXPECT_EQ(Run(prints::PRIHYD), 0);
  EXPECT_EQ(Report(), SettingsPrint("Hydrostatic Data",
                                    {"Water depth .................. : 0.000E+00",
                                     "Water density ................ : 1.025E+03",
                                     "Gravity ...................... : 9.810E+00",
                                     "Wave height .................. : 0.000E+00",
                                     "Wave length .................. : 0.000E+00", "", "Water plane:", "",
                                     "Not yet defined. See command DEFINE HYDROSTATIC-DATA WATER-PLANE", ""}));
  // The resistance factors are printed although the current code is API-AISC-WSD, so PRILRF does
  // not depend on the code chosen.
  EXPECT_EQ(Run(prints::PRILRF), 0);
  EXPECT_EQ(Report(), SettingsPrint("API-AISC-LRFD Resistance Factors",
                                    {"Pipe section, tension......... : 0.950",
                                     "Pipe section, compression..... : 0.850",
                                     "Pipe section, bending......... : 0.950",
                                     "Pipe section, shear........... : 0.950",
                                     "Pipe section, hydrostatic..... : 0.800",
                                     "",
                                     "Non-Pipe section, tension..... : 0.900",
                                     "Non-Pipe section, compression. : 0.850",
                                     "Non-Pipe section, bending..... : 0.900",
                                     "Non-Pipe section, shear....... : 0.900",
                                     "",
                                     "Punch Axial Tension, K........ : 0.950",
                                     "Punch Axial Compression, K.... : 0.950",
                                     "Punch In-Plane Bending, K..... : 0.950",
                                     "Punch Out-of-Plane Bending, K. : 0.950",
                                     "Punch Axial Tension, T/Y...... : 0.900",
                                     "Punch Axial Compression, T/Y.. : 0.950",
                                     "Punch In-Plane Bending, T/Y... : 0.950",
                                     "Punch Out-of-Plane Bend., T/Y. : 0.950",
                                     "Punch Axial Tension, X........ : 0.900",
                                     "Punch Axial Compression, X.... : 0.950",
                                     "Punch In-Plane Bending, X..... : 0.950",
                                     "Punch Out-of-Plane Bending, X. : 0.950",
                                     "Punch Yield stress............ : 0.950",
                                     "Punch Weld.................... : 0.540",
                                     ""}));
  EXPECT_TRUE(Lines().empty());
}

// The flags listed follow the code of practice. The settings pile up through this test, so each
// later list also shows that flags set for an earlier code are left out.
TEST_F(PrintReports, OptionFlagsOfTheOtherCodes) {
  // The stored text and the printed one differ: NOR-EURO is shown as EUROCODE-NS3472.
  setlb::DACHTC("CODE OF PRACTICE", "NOR-EURO");
  setlb::DACHIC("SECT CAPA CHECK", 3);
  // This flag set to 1 prints OFF, while EXTREME FIBRE set to 1 further down prints ON. The
  // numbers have no common meaning across flags.
  setlb::DACHIC("STABIL CAP CHECK", 1);
  EXPECT_EQ(Run(prints::PRICOD), 0);
  EXPECT_EQ(Report(), SettingsPrint("Current Code of Practice",
                                    {"Current Code of Practice is ........ : EUROCODE-NS3472", ""}));
  EXPECT_EQ(Run(prints::PRIACS), 0);
  EXPECT_EQ(Report(), SettingsPrint("Active setting of option flags",
                                    {"Define hotspots in extreme fibre........... : OFF",
                                     "EC3/NS3472, use elastic sect. capacity only : OFF",
                                     "EC3/NS3472, von Mises stress check......... : ON",
                                     "EC3/NS3472, section capacity check......... : COMBINED",
                                     "EC3/NS3472, stability capacity check....... : OFF",
                                     "Reference Youngs Modulus, MPa.............. : 210000.0", ""}));
  // The EC3 lines disappear with the change of code, though their settings are still stored. The
  // NORSOK list has no Youngs modulus line either.
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  // Method 1 is printed as the letter B.
  setlb::DACHIC("CALC HYDRO METHOD", 1);
  EXPECT_EQ(Run(prints::PRIACS), 0);
  EXPECT_EQ(Report(), SettingsPrint("Active setting of option flags",
                                    {"Define hotspots in extreme fibre........... : OFF",
                                     "NORSOK, hydrostatic pressure, force method  : B", ""}));
  setlb::DACHTC("CODE OF PRACTICE", "API-AISC-LRFD");
  // The hotspot flag is listed for every code tried here, so its change to ON is seen under this
  // code too.
  setlb::DACHIC("EXTREME FIBRE", 1);
  setlb::DACHIC("LRFD SCT H2", 1);
  EXPECT_EQ(Run(prints::PRIACS), 0);
  EXPECT_EQ(Report(), SettingsPrint("Active setting of option flags",
                                    {"Define hotspots in extreme fibre........... : ON",
                                     "AISC-LRFD, yield check compressive strength : YIELD",
                                     "AISC-LRFD, section H2...................... : INCLUDE",
                                     "Reference Youngs Modulus, ksi.............. : 30458.0", ""}));
}

TEST_F(PrintReports, FatigueCheckOfADeterministicCheckWithSeparateMinimumScfs) {
  setlb::DACHTC("FATIGUE CHECK", "DETERMINISTIC");
  // An exposure of 0 is printed as 20.00, the same figure as the target fatigue life on the line
  // above it.
  setlb::DACHRC("FATIGUE EXPOSURE", 0.0f);
  setlb::DACHIC("SCF CHORD BRACE", 0);
  setlb::DACHIC("SCF INFLUENCE METHOD", 1);
  // Four chord side values come first, then four for the brace side, each in the order axial
  // crown, axial saddle, IPB crown, OPB saddle. All eight differ, so a swapped pair would show,
  // and each prints exactly with three decimals.
  const std::array<float, 8> separate = {1.5f, 2.5f, 3.25f, 4.0f, 1.125f, 2.0f, 3.0f, 4.5f};
  setlb::DACHRA("MIN SCF SEPARATE", 8, separate, 1, arrayStatus);
  EXPECT_EQ(Run(prints::PRIFAC), 0);
  const PrintLines report = Report();
  // Only the last 15 lines are compared: they start at the target fatigue life and hold everything
  // these settings change at the end of the print.
  const PrintLines tail(report.end() - 15, report.end());
  EXPECT_EQ(tail, (PrintLines{"Target Fatigue Life ................ : 20.00",
                        "Fatigue Exposure Time .............. : 20.00",
                        "",
                        "Minimum parametric SCF separate for CS and BS:",
                        "   Chord Side Axial Crown........... : 1.500",
                        "   Chord Side Axial Saddle.......... : 2.500",
                        "   Chord Side IPB Crown............. : 3.250",
                        "   Chord Side OPB Saddle............ : 4.000",
                        "   Brace Side Axial Crown........... : 1.125",
                        "   Brace Side Axial Saddle.......... : 2.000",
                        "   Brace Side IPB Crown............. : 3.000",
                        "   Brace Side OPB Saddle............ : 4.500",
                        "",
                        "Efthymiou influence function method is active:",
                        "   Multiplanar effect neglected, i.e. Model B."}));
}

TEST_F(PrintReports, WaterPlaneByAxisAndByThreePoints) {
  setlb::DACHTC("WPLANE DEFINED", "Z-AXIS");
  // For a plane normal to an axis only the first value is printed, as -1.250E+01; the other eight
  // are fill.
  const std::array<float, 9> coor = {-12.5f, 0, 0, 0, 0, 0, 0, 0, 0};
  setlb::DACHRA("WPLANE COOR", 9, coor, 1, arrayStatus);
  EXPECT_EQ(Run(prints::PRIHYD), 0);
  PrintLines report = Report();
  EXPECT_EQ(PrintLines(report.end() - 3, report.end()),
            (PrintLines{"Axis normal to water plane ................ :Z-AXIS",
                  "Coordinate between axis and water plane ... : -1.250E+01", ""}));
  setlb::DACHTC("WPLANE DEFINED", "POINTS");
  // The nine values are read point by point as x, y and z, so 40, 50 and 60 become the row of
  // point 2. The negative third point checks the columns with signs.
  const std::array<float, 9> points = {1, 2, 3, 40, 50, 60, -7, -8, -9};
  setlb::DACHRA("WPLANE COOR", 9, points, 1, arrayStatus);
  EXPECT_EQ(Run(prints::PRIHYD), 0);
  report = Report();
  // These seven lines are the text, a blank, the column heading, the three points and the closing
  // blank.
  EXPECT_EQ(PrintLines(report.end() - 7, report.end()),
            (PrintLines{"Arbitrarily defined by 3 points with the  following coordinates", "",
                  "              X-coord        Y-coord       Z-coord",
                  "Point 1:     1.000E+00      2.000E+00      3.000E+00",
                  "Point 2:     4.000E+01      5.000E+01      6.000E+01",
                  "Point 3:     -7.000E+00     -8.000E+00     -9.000E+00", ""}));
}

TEST_F(PrintReports, ResistanceFactorOfAnEditedElementAndAMissingArray) {
  const std::array<float, 1> tension = {0.85f};
  // Only one value is written, and it shows up as the first factor, tension in a pipe section, in
  // place of the default 0.950.
  setlb::DACHRA("LRFD RES FACTORS", 1, tension, 1, arrayStatus);
  EXPECT_EQ(Run(prints::PRILRF), 0);
  EXPECT_EQ(Report()[4], "Pipe section, tension......... : 0.850");
  // Without the setting the print is not done; its status is never the
  // -1 that would end the session.
  setlb::DADLRA("LRFD RES FACTORS");
  EXPECT_EQ(Run(prints::PRILRF), 1);
  // The fatigue print needs this array even when, as here, the separate values would not be
  // printed.
  setlb::DADLRA("MIN SCF SEPARATE");
  EXPECT_EQ(Run(prints::PRIFAC), 1);
}

TEST_F(PrintReports, SuperelementListing) {
  // The superelement records are kept in directory 1, so it must be current before they are
  // written.
  Dir(1);
  // An empty list is no error: the status is 0 and the print tells which commands to use.
  EXPECT_EQ(Run(prints::PRISUP), 0);
  EXPECT_EQ(Report(), (PrintLines{SubHeading("Print of Superelements"), "", "", "",
                            "No superelements exist. Use the commands:", "FILE OPEN and FILE TRANSFER"}));
  ResultsFile(1, "jobs/", "R1.QIN");
  // The text fills the 72 characters of its field. The listing prints the first 59 of them, which
  // with the label of 20 characters makes a line of 79.
  const std::string text = "Jacket of the test platform, transferred from its results file R1, all..";
  ASSERT_EQ(text.size(), 72u);
  Superelement("JACKET", text, 2, 1);
  setlb::DACHTC("SUPERELEMENT", "JACKET");
  // The superelement was stored with directory 2, so the three joints must be added there to be
  // counted in its entry.
  Dir(2);
  for (const char* j : {"      J1", "      J2", "      J3"}) Joint(j, {1, 2, 3});
  EXPECT_EQ(Run(prints::PRISUP), 0);
  EXPECT_EQ(Report(), (PrintLines{SubHeading("Print of Superelements"), "", "", "",
                            "Your Current Superelements is : JACKET", "", "",
                            "Superelement Name : JACKET",
                            "Superelement Text : " + text.substr(0, 59),
                            "Results file    : jobs/R1.QIN",
                            "Number of members : 0",
                            "Number of joints  : 3",
                            ""}));
  // The listing needs records from directory 1 as well as the model in directory 2, and must leave
  // the caller's directory current when it returns.
  std::int32_t dir = 0;
  kolvanter::session::GETDIR(dir);
  EXPECT_EQ(dir, 2);
  EXPECT_TRUE(Lines().empty());

  // A superelement whose results file record is gone is listed without
  // it (its record is not read), before JACKET in name order.
  Dir(1);
  // ALPHA is stored after JACKET, so a listing in record order would put it second. No results
  // file has the index 5, and the shared directory 2 gives it the same three joints.
  Superelement("ALPHA", "Without file", 2, 5);
  Dir(2);
  EXPECT_EQ(Run(prints::PRISUP), 0);
  const PrintLines both = Report();
  // Seven lines come before the first entry and each entry has six with its closing blank; one
  // more line between the two makes 20. The assertion also protects the indexing below.
  ASSERT_EQ(both.size(), 20u);
  EXPECT_EQ(PrintLines(both.begin() + 7, both.begin() + 13),
            (PrintLines{"Superelement Name : ALPHA", "Superelement Text : Without file",
                        "Results file      :", "Number of members : 0", "Number of joints  : 3", ""}));
  EXPECT_EQ(both[14], "Superelement Name : JACKET");
  kolvanter::session::GETDIR(dir);
  EXPECT_EQ(dir, 2);
}

}  // namespace
}  // namespace printstest
