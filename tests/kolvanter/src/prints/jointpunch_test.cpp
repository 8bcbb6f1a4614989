// The two punch-check data prints on a small model: joint J1 with chord C1
// (J1 to J2 along x), the aligned chord A1 (J0 to J1), brace B1 at right
// angles (manual classes K 60 and KTK 40, a gap of 0.05), brace B2 at
// 53.13 degrees (an overlap of 0.1) and the non-tubular member N1, and
// empty slots in J1's member list; joint J2 holds only C1, undefined there.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;

// Builds one model with a member for each role in a joint, runs the two reports on it through
// Print and checks the resulting lines. Two tests compare the whole output, one for each report.
// Others change a single input first, such as a member's status, a brace's class weights or its
// gap data, and look at the lines that depend on it. The last two cover an unknown joint name and
// a stop at the end of a screen page. The expected texts rest on the numbers set in SetUp, so a
// change there reaches most of the tests.
class PunchData : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355", 355.0f);
    Tube("    CAN1", 1.2f, 0.06f);
    // The two diameters give the brace to chord ratio 0.5 / 1.2 = 0.4167, printed as 0.42 in the
    // labelled print and as 0.417 in the one-line print.
    Tube("    BRAC", 0.5f, 0.02f);
    const std::int32_t j0 = Joint("      J0", {-10, 0, 0}), j3 = Joint("      J3", {0, 5, 0}),
                       j4 = Joint("      J4", {-3, 4, 0}), j5 = Joint("      J5", {0, 0, 5});
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    const std::string can = "    CAN1", brac = "    BRAC", m = "    S355";
    // The last pair holds the member's status at its end 1 and end 2. C1 has 1 at J1 and 0 at J2,
    // which is why the same member prints as CHORD in one joint and as undefined in the other.
    c1 = Member("      C1", j1, j2, {{1, 10.0f, can, m}}, {1, 0});
    a1 = Member("      A1", j0, j1, {{2, 10.0f, can, m}}, {0, 1});
    b1 = Member("      B1", j1, j3, {{3, 5.0f, brac, m}}, {2, 0});
    b2 = Member("      B2", j1, j4, {{4, 5.0f, brac, m}}, {2, 0});
    // N1 has the same tube section as the braces, so "Non-tubular member" can only come from its
    // status of -1, not from the section.
    n1 = Member("      N1", j1, j5, {{5, 5.0f, brac, m}}, {-1, 0});
    // C1 and A1 both have status 1 at J1; the member in the first place prints as CHORD, the one
    // in the second as ALIGN.
    SetInts("JNT.CHO", j1, {c1, a1});
    // An empty first slot: the joint's name stands on its first member's line.
    SetInts("JNT.MEM", j1, {-1, c1, a1, b1, -1, b2, n1});
    SetInts("JNT.MEM", j2, {c1});
    Cosines(c1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    Cosines(a1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // B1's y axis turned 30 degrees out of the joint plane: an I/O angle
    // of 180 - 60 degrees.
    Cosines(b1, {0, 1, 0, -0.8660254f, 0, 0.5f, 0.5f, 0, 0.8660254f});
    // B2 runs along (-3, 4, 0) / 5, and acos(0.6) = 53.13 degrees is its acute angle to the chord
    // line. Its y axis stays in the joint plane, so its I/O angle is the plain 90 degrees, against
    // 120 for the turned B1.
    Cosines(b2, {-0.6f, 0.8f, 0, -0.8f, -0.6f, 0, 0, 0, 1});
    // Both braces name C1 as their chord at end 1. That gives C1 its count of 2 braces and leaves
    // A1 with 0.
    for (std::int32_t b : {b1, b2}) SetInts("MEM.CHO", b, {c1, -1});
    JointDefinition(b1, "MANUAL");
    JointTypes(b1, {{"K", 60.0f}, {"KTK", 40.0f}});
    Gap(b1, {0.05f, 0.01f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    // With this method the print shows "GEOM" in place of the weight, so the 100 stored for class
    // T appears nowhere; the "MANUAL" brace B1 shows its weights 60 and 40.
    JointDefinition(b2, "GEOMETRY");
    JointTypes(b2, {{"T", 100.0f}});
    // The sign of the first value decides between gap and overlap. At -0.1 the print adds the weld
    // throat 0.012, the lengths L1 = 0.8, L = 1.6 and L2 = 0.3, and the ratio 0.8 / 1.6 = 0.50.
    // For B1, with +0.05, it shows the gap alone.
    Gap(b2, {-0.1f, 0.012f, 0.8f, 1.6f, 0.3f, 1.0f, 0.0f});
    // J2 is put in before J1, yet the prints start with J1: the order of adding is not the order
    // of printing.
    JointSet("    JSET", {j2, j1});
    // Lines hands out the messages gathered so far and empties them, so a test sees only those of
    // its own print.
    Lines();
  }
  // The gap data of brace B's end 1.
  static void Gap(std::int32_t b, std::array<float, 7> end1) {
    // Seven values for each end, end 1 first. The places of end 2 stay zero, as both braces meet
    // J1 with their end 1.
    std::vector<float> jgp(14, 0.0f);
    std::copy(end1.begin(), end1.end(), jgp.begin());
    const dbx::Fld g = dbx::Resolve("MEM.JGP");
    std::int32_t n = 14;
    ds::DSRA01(ds::JPUT, g.tab, b, g.fld, jgp, 14, n);
  }
  static int Print(void (*report)(int&), std::string_view joints) {
    // The field takes the name of a stored set as well as that of a single joint; the tests use
    // both "JSET" and "J1".
    Field("JntNam", joints);
    int istat = 77;
    report(istat);
    return istat;
  }
  std::int32_t j1 = 0, j2 = 0, c1 = 0, a1 = 0, b1 = 0, b2 = 0, n1 = 0;
};

TEST_F(PunchData, LabelledLinesPerJointAndMember) {
  EXPECT_EQ(Print(prints::PRIJPD, "JSET"), 0);
  // A page break stands as a line of its own, "\f". TitleLine gives the heading of page 1, and for
  // page 2 only the page digit at index 129 is replaced.
  const std::vector<std::string> expected = {
      TitleLine("Joint punch check data"),
      "",
      "",
      "",
      "Joint ..: J1",
      "",
      "          Member ..: C1",
      "          Status ..: CHORD",
      "",
      "                     Diameter ......:  1.200E+00",
      "                     Thickness .....:  6.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     No. of braces .:  2",
      "",
      "          Member ..: A1",
      "          Status ..: ALIGN",
      "",
      "                     Diameter ......:  1.200E+00",
      "                     Thickness .....:  6.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     No. of braces .:  0",
      "",
      "          Member ..: B1",
      "          Status ..: BRACE",
      "",
      "                     Diameter ......:  5.000E-01",
      "                     Thickness .....:  2.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     Joint type ....:  K  /60",
      "                                       KTK/40",
      "                     Gap ...........:  5.000E-02",
      "                     Chord angle ...:  90.00",
      "                     Brace/Chord dia:  0.42",
      "                     I/O angle .....:  120.00",
      "                     Chord member ..:  C1",
      "                     Diameter ......:  1.200E+00",
      "                     Thickness .....:  6.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     Tensile .......:  3.941E+02",
      "",
      // B2's block of 22 lines does not fit on the page: a new page
      // without a column heading.
      "\f",
      TitleLine("Joint punch check data").replace(129, 1, "2"),
      "",
      "          Member ..: B2",
      "          Status ..: BRACE",
      "",
      "                     Diameter ......:  5.000E-01",
      "                     Thickness .....:  2.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     Joint type ....:  T  /GEOM",
      "                     Overlap .......: -1.000E-01",
      "                                       Weld throat thickness    : 1.200E-02",
      "                                       Actual circumference   L1: 8.000E-01",
      "                                       Circumference          L : 1.600E+00",
      "                                       Projected chord length L2: 3.000E-01",
      "                                       Ratio L1/L               : 0.50",
      // 100 * 0.1 / 0.5 * sin(53.13 degrees) = 20 * 0.8.
      "                                       Overlap Percentage    (%): 16.0",
      "",
      "                     Chord angle ...:  53.13",
      "                     Brace/Chord dia:  0.42",
      "                     I/O angle .....:  90.00",
      "                     Chord member ..:  C1",
      "                     Diameter ......:  1.200E+00",
      "                     Thickness .....:  6.000E-02",
      "                     Yield .........:  3.550E+02",
      "                     Tensile .......:  3.941E+02",
      "",
      "          Member ..: N1",
      "          Status ..: Non-tubular member",
      "",
      "Joint ..: J2",
      "",
      "          Member ..: C1",
      "          Status ..: Undefined member",
      "",
  };
  ExpectLines(TableLines(), expected);
}

TEST_F(PunchData, OneLinePerMember) {
  EXPECT_EQ(Print(prints::PRIJP2, "JSET"), 0);
  const std::string title = "Joint punch check data, optional print";
  // The nomenclature takes up page 1, so the rows begin on page 2. The joint's name stands on its
  // first row only, and rows of members without punch data stop after the status word.
  const std::vector<std::string> expected = {
      TitleLine(title),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Joint        Name of joint",
      "Member       Member name",
      "Status       Member status (role) in joint",
      "Diameter     Member cross section diameter",
      "Thickness    Member cross section thickness",
      "Yield        Member material yield",
      "JntType      Brace classification (Joint type)",
      "Gap          Value of gap / overlap",
      "B-C ang      Brace - Chord angle",
      "Db/Dc        Brace / Chord diameter ratio",
      "I/O ang      Angle from local to in-plane/out-of-plane system",
      "ChoMemb      Name of chord member",
      "ChoDiam      Chord member cross section diameter",
      "ChoThi       Chord member cross section thickness",
      "",
      "",
      "\f",
      TitleLine(title).replace(129, 1, "2"),
      "",
      "Joint    Member   Status Diameter  Thickness   Yield   JntType     Gap     B-C ang  Db/Dc  I/O ang ChoMemb   "
      "ChoDiam   ChoThi",
      std::string(127, '-'),
      "J1       C1       CHORD  1.200E+00 6.000E-02 3.550E+02",
      "         A1       ALIGN  1.200E+00 6.000E-02 3.550E+02",
      // Of the classes K 60 and KTK 40 the last stands.
      "         B1       BRACE  5.000E-01 2.000E-02 3.550E+02 KTK/40    5.000E-02  90.000   0.417 120.000 C1       "
      "1.200E+00 6.000E-02",
      "         B2       BRACE  5.000E-01 2.000E-02 3.550E+02 T  /GEOM -1.000E-01  53.130   0.417  90.000 C1       "
      "1.200E+00 6.000E-02",
      "         N1       NoTube",
      "J2       C1       Undef",
  };
  ExpectLines(TableLines(), expected);
}

TEST_F(PunchData, MembersWithoutPunchDataEndAfterTheirStatus) {
  // Status -3 to 0 at N1's end at J1, and a status that no role has: no
  // value of the member before it (B2) may show.
  const struct {
    std::int32_t status;
    std::string sentence, word;
  } cases[] = {
      {-3, "Support point or free end", "Free"}, {-2, "The member is a pile", "Pile"},
      {-1, "Non-tubular member", "NoTube"},      {0, "Undefined member", "Undef"},
      {7, "", ""},
  };
  for (const auto& c : cases) {
    // N1 meets J1 with its end 1, so the status under test goes into the first place.
    SetInts("MEM.STA", n1, {c.status, 0});
    // Printing J1 alone puts N1, the last member in its list, at the end of the output, right
    // after B2, whose values are the ones that could be carried over.
    ASSERT_EQ(Print(prints::PRIJPD, "J1"), 0);
    std::vector<std::string> lines = TableLines();
    // Guards the step back by three lines, which would leave the vector if the print were shorter.
    ASSERT_GE(lines.size(), 3u);
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    // Status 7 has no sentence, so the line ends after the colon and the trailing blank has to go.
    // The string is built within the same statement, while the joined text that Trimmed reads
    // still exists.
    const std::string status(strlib::Trimmed("          Status ..: " + c.sentence));
    EXPECT_EQ(tail, (std::vector<std::string>{"          Member ..: N1", status, ""})) << c.status;
    ASSERT_EQ(Print(prints::PRIJP2, "J1"), 0);
    lines = TableLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string(strlib::Trimmed("         N1       " + c.word))) << c.status;
  }
}

TEST_F(PunchData, ClassesOfNoWeightGiveNoLine) {
  // 99.6 rounds to 100 and 0.4 to 0.
  JointTypes(b1, {{"K", 99.6f}, {"KTK", 0.4f}});
  ASSERT_EQ(Print(prints::PRIJPD, "J1"), 0);
  std::vector<std::string> lines = TableLines();
  EXPECT_TRUE(Has(lines, "                     Joint type ....:  K  /100"));
  EXPECT_FALSE(Has(lines, "                                       KTK/0"));
  ASSERT_EQ(Print(prints::PRIJP2, "J1"), 0);
  // In this print the last class stands, but one that rounds to 0 does not count: K/100 is kept
  // here, where weights of 60 and 40 gave KTK/40.
  EXPECT_TRUE(Has(TableLines(), "         B1       BRACE  5.000E-01 2.000E-02 3.550E+02 K  /100   5.000E-02  90.000   "
                                "0.417 120.000 C1       1.200E+00 6.000E-02"));
  // No class of any weight: no classification at all.
  JointTypes(b1, {{"K", 0.2f}, {"KTK", 0.3f}});
  ASSERT_EQ(Print(prints::PRIJPD, "J1"), 0);
  lines = TableLines();
  // Both 0.2 and 0.3 round to 0, so the label goes too, while the gap line after it has to stay.
  EXPECT_FALSE(Has(lines, "                     Joint type ....:"));
  EXPECT_TRUE(Has(lines, "                     Gap ...........:  5.000E-02"));
}

TEST_F(PunchData, AnOverlapWithoutCircumferenceHasARatioOfZero) {
  // With L = 0 the ratio would be a division of 0.8 by zero; the print shows 0.00 instead. The
  // percentage does not use L and stays at 100 * 0.1 / 0.5 * 0.8 = 16.0.
  Gap(b2, {-0.1f, 0.012f, 0.8f, 0.0f, 0.3f, 1.0f, 0.0f});
  ASSERT_EQ(Print(prints::PRIJPD, "J1"), 0);
  const std::vector<std::string> lines = TableLines();
  EXPECT_TRUE(Has(lines, "                                       Ratio L1/L               : 0.00"));
  EXPECT_TRUE(Has(lines, "                                       Overlap Percentage    (%): 16.0"));
}

TEST_F(PunchData, ASelectionThatDoesNotExist) {
  // Both reports have to refuse the name alike: status 1, a message, and nothing in the print
  // file.
  for (auto report : {prints::PRIJPD, prints::PRIJP2}) {
    EXPECT_EQ(Print(report, "NOSUCH"), 1);
    EXPECT_TRUE(Has(Lines(), "Joint   NOSUCH does not exist."));
    EXPECT_EQ(TableLines(), std::vector<std::string>{});
  }
}

TEST_F(PunchData, AStopAtAPageEndEndsThePrintQuietly) {
  Screen(20);
  // The answer 2 stops the print at the first page end, so no second one is asked for. A stop
  // chosen by the user is not an error, hence the status 0.
  screenRecord.answer = 2;
  EXPECT_EQ(Print(prints::PRIJPD, "JSET"), 0);
  EXPECT_EQ(screenRecord.pageEnds, 1);
  // J2 is printed last, so the absence of its heading shows that the rest was left out; with J1
  // alone this check would prove nothing.
  EXPECT_FALSE(Has(screenRecord.lines, "Joint ..: J2"));
}

}  // namespace
}  // namespace printstest
