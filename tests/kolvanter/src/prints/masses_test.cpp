// The member and joint mass prints, whole, through the Print menu's
// callback: two chords with cans or zero-length end offsets, a stubbed brace
// between them cut at both chords, an inner part too short to print, the
// separators of both page orientations, an undefined selection, a part list
// that fails and a stop by the user.
#include <algorithm>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using MassLines = std::vector<std::string>;

// Masses by hand, density 7850: can CAN1 (diameter 1.0, wall 0.08) area
// pi (1 - 0.84^2) / 4 = 0.231221; S1 (1.0, 0.05) 0.149226; stub STB (0.5,
// 0.03) 0.0442965; S2 (0.5, 0.02) 0.0301593.  Both chords run along x, the
// brace along y: each brace end inside a chord of diameter 1.0 is 0.5 long.
//   chord:  can 1.0 -> 1815.09, S1 8.0 -> 9371.37, can 1.0: 10.0, 13001.5
//   chord2: S1 0.0, 10.0 -> 11714.2, 0.0: 10.0, 11714.2
//   brace:  stub 1.0 - 0.5 -> 173.864, S2 3.0 -> 710.251, stub: 4.0, 1057.98
class MassPrints : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::access::KvcsetResetForTest();
    Material("      M1");
    Tube("    CAN1", 1.0f, 0.08f);
    Tube("      S1", 1.0f, 0.05f);
    Tube("     STB", 0.5f, 0.03f);
    Tube("      S2", 0.5f, 0.02f);
    ja = Joint("      JA", {0, 0, 0});
    jb = Joint("      JB", {10, 0, 0});
    jc = Joint("      JC", {0, 5, 0});
    jd = Joint("      JD", {10, 5, 0});
    chord = Member("   CHORD", ja, jb,
                   {{1, 1.0f, "    CAN1", "      M1"}, {2, 8.0f, "      S1", "      M1"},
                    {2, 5.0e-6f, "      S1", "      M1"}, {3, 1.0f, "    CAN1", "      M1"}},
                   {1, 1});
    chord2 = Member("  CHORD2", jc, jd,
                    {{4, 0.0f, "      S1", "      M1"}, {4, 10.0f, "      S1", "      M1"},
                     {4, 0.0f, "      S1", "      M1"}},
                    {1, 1});
    brace = Member("   BRACE", ja, jc,
                   {{5, 1.0f, "     STB", "      M1"}, {6, 3.0f, "      S2", "      M1"},
                    {7, 1.0f, "     STB", "      M1"}},
                   {2, 2});
    SetInts("JNT.CHO", ja, {chord, -1});
    SetInts("JNT.CHO", jc, {chord2, -1});
    Lines();
  }
  // The mass print of ACTION; the callback's status.
  static int Masses(std::string_view action) {
    int istat = 77;
    prints::KCPMTO(action, istat);
    return istat;
  }
  static void ExpectLines(const MassLines& got, const MassLines& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], expected[k]) << k;
  }
  std::int32_t ja = 0, jb = 0, jc = 0, jd = 0, chord = 0, chord2 = 0, brace = 0;
};

TEST_F(MassPrints, MemberPartsWithTheirTotals) {
  MemberSet(" DEFAULT", {chord, chord2, brace});
  EXPECT_EQ(Masses("Pri+Mem+MWt+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  const std::string total(67, ' ');
  // The members in the order of their names.  The chord's inner part of
  // 5.0E-6 is left out; the zero-length end parts of the second chord are
  // printed.
  const MassLines expected = {
      TitleLine("Member mass"), "", "", "", "NOMENCLATURE:", "",
      "Member      Name of member",
      "Joint       Name of joint",
      "Status      Status of member at each end of the member",
      "Material    Name of material",
      "Section     Name of section",
      "Length      Length of member-segment or member-offset",
      "Mass        Mass of member-segment",
      "Length      Flexible length of member",
      "Mass        Mass of member", "",
      "Grand Total  Total for current member selection", "\f",
      TitleLine("Member mass").replace(129, 1, "2"), "",
      "Member   Joint    Status   Material Section    Length      Mass      Length      Mass",
      std::string(88, '-'),
      "   BRACE       JA STUB           M1      STB  5.000E-01  1.739E+02",
      "                                 M1       S2  3.000E+00  7.103E+02",
      "               JC STUB           M1      STB  5.000E-01  1.739E+02",
      total + " 4.000E+00  1.058E+03",
      "   CHORD       JA CAN            M1     CAN1  1.000E+00  1.815E+03",
      "                                 M1       S1  8.000E+00  9.371E+03",
      "               JB CAN            M1     CAN1  1.000E+00  1.815E+03",
      total + " 1.000E+01  1.300E+04",
      "  CHORD2       JC CHORD          M1       S1  0.000E+00  0.000E+00",
      "                                 M1       S1  1.000E+01  1.171E+04",
      "               JD CHORD          M1       S1  0.000E+00  0.000E+00",
      total + " 1.000E+01  1.171E+04",
      std::string(67, '-'),
      "Grand Total:" + std::string(55, ' ') + " 2.400E+01  2.577E+04",
      std::string(67, '=')};
  ExpectLines(TableLines(), expected);

  // Landscape: separators of 88, the table of the first print used again.
  setlb::DACHIC("PRINT ORIENT", 1);
  EXPECT_EQ(Masses("Pri+Mem+MWt+Acc"), 0);
  const MassLines again = TableLines();
  ASSERT_EQ(again.size(), expected.size());
  EXPECT_EQ(again[again.size() - 3], std::string(88, '-'));
  EXPECT_EQ(again.back(), std::string(88, '='));
}

TEST_F(MassPrints, JointCansAndStubsWithTheJointMass) {
  JointSet(" DEFAULT", {ja, jb, jc, jd});
  EXPECT_EQ(Masses("Pri+Joi+JWt+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  const std::string total(67, ' ');
  // Only cans and stubs carry a length and a mass; the brace end at JA is
  // its stub less the 0.5 inside the chord.
  const MassLines expected = {
      TitleLine("Joint Mass"), "", "", "", "NOMENCLATURE:", "",
      "Joint       Name of joint",
      "Member      Name of member",
      "Type        Status of member at joint",
      "Material    Name of material",
      "Section     Name of section",
      "Length      Length of CAN or STUB",
      "Mass        Mass of CAN or STUB",
      "Mass        Mass of prefabricated joint", "",
      "Grand Total  Total for current joint selection", "\f",
      TitleLine("Joint Mass").replace(129, 1, "2"), "",
      "Joint    Member   Type     Material Section    Length      Mass       Mass",
      std::string(77, '-'),
      "      JA    CHORD CAN            M1     CAN1  1.000E+00  1.815E+03",
      "            BRACE STUB           M1      STB  5.000E-01  1.739E+02",
      total + " 1.989E+03",
      "      JB    CHORD CAN            M1     CAN1  1.000E+00  1.815E+03",
      total + " 1.815E+03",
      "      JC   CHORD2 CHORD          M1       S1",
      "            BRACE STUB           M1      STB  5.000E-01  1.739E+02",
      total + " 1.739E+02",
      "      JD   CHORD2 CHORD          M1       S1",
      total + " 0.000E+00",
      std::string(78, '-'),
      "Grand Total:" + std::string(55, ' ') + " 3.978E+03",
      std::string(78, '=')};
  ExpectLines(TableLines(), expected);

  // The separators are 78 long in either orientation.
  setlb::DACHIC("PRINT ORIENT", 1);
  EXPECT_EQ(Masses("Pri+Joi+JWt+Acc"), 0);
  const MassLines again = TableLines();
  ASSERT_EQ(again.size(), expected.size());
  EXPECT_EQ(again[again.size() - 3], std::string(78, '-'));
}

TEST_F(MassPrints, AnUndefinedSelectionPrintsAZeroTotalAndFails) {
  const struct {
    std::string_view action, undefined, hint;
    std::size_t separator;
  } cases[] = {
      {"Pri+Mem+MWt+Acc", "A Selection of Members is not defined.", "Select them first with SELECT MEMBERS.", 67},
      {"Pri+Joi+JWt+Acc", "A Selection of Joints is not defined.", "Select them first with SELECT JOINTS.", 78},
  };
  // No member set and the current selection undefined; no joint set.
  kolvanter::access::kvcset.ismem = -1;
  for (const auto& c : cases) {
    EXPECT_EQ(Masses(c.action), 1) << c.action;
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(c.undefined), std::string(c.hint),
                                                 "Error status returned to KCPMTO Status       -1."}))
        << c.action;
    const MassLines got = TableLines();
    ASSERT_GE(got.size(), 4u) << c.action;
    EXPECT_TRUE(got[got.size() - 4].starts_with("-----")) << c.action;  // the heading's underline
    EXPECT_EQ(got[got.size() - 3], std::string(c.separator, '-')) << c.action;
    EXPECT_TRUE(got[got.size() - 2].starts_with("Grand Total:")) << c.action;
    EXPECT_EQ(got.back(), std::string(c.separator, '=')) << c.action;
    EXPECT_TRUE(got[got.size() - 2].ends_with(" 0.000E+00")) << c.action;
  }
}

TEST_F(MassPrints, AMemberWhosePartsCannotBeListedEndsThePrint) {
  // An end status outside the known ones: the member's parts cannot be
  // listed, the print stops before it and gives no total.
  SetInts("MEM.STA", chord2, {9, 1});
  MemberSet(" DEFAULT", {chord, chord2, brace});
  EXPECT_EQ(Masses("Pri+Mem+MWt+Acc"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Error status returned to KCPMTO Status       -1."}));
  const MassLines got = TableLines();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), std::string(67, ' ') + " 1.000E+01  1.300E+04");
  EXPECT_FALSE(strlib::IsTrue(kolvanter::access::kvcset.lomem));
}

TEST_F(MassPrints, AStopByTheUserEndsThePrintQuietly) {
  std::vector<std::int32_t> many;
  for (int k = 10; k < 40; ++k)
    many.push_back(Member("     M" + std::to_string(k), jb, jd, {{10 + k, 5.0f, "      S1", "      M1"}}));
  MemberSet(" DEFAULT", many);
  Screen(20);
  screenRecord.answer = 2;
  EXPECT_EQ(Masses("Pri+Mem+MWt+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(screenRecord.pageEnds, 1);
  EXPECT_TRUE(std::none_of(screenRecord.lines.begin(), screenRecord.lines.end(),
                           [](const std::string& l) { return l.starts_with("Grand Total:"); }));
  // The member iterator was closed.
  EXPECT_FALSE(strlib::IsTrue(kolvanter::access::kvcset.lomem));
}

}  // namespace
}  // namespace printstest
