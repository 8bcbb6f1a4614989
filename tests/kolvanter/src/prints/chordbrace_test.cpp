// The chord-and-brace print, printed whole to a print file from a joint
// written in the test: a chord, two braces (one with a can), a pile, a
// non-tubular and an undefined member, a joint with one member and one
// without members.
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using CabLines = std::vector<std::string>;

class ChordBracePrint : public ResultPrintsTest {
 protected:
  void SetUp() override {
    ResultPrintsTest::SetUp();
    Material("    S355", 355.0f);
    Tube("     LEG", 1.2f, 0.05f);
    Tube("      BR", 0.6f, 0.02f);
    Tube("     CAN", 0.8f, 0.04f);
    j1 = Joint("      J1", {0, 0, 0});
    tip = Joint("      J3", {6, 0, 0});
    const std::int32_t j2 = Joint("      J2", {0, 0, 10}), j4 = Joint("      J4", {0, 6, 0}),
                       j5 = Joint("      J5", {-6, 0, 0}), j6 = Joint("      J6", {0, -6, 0}),
                       j7 = Joint("      J7", {4, 0, 4});
    lonely = Joint("      J9", {20, 20, 20});
    const std::int32_t m1 = Member("      M1", j1, j2, Plain("     LEG", 10.0f), {1, 0});
    const std::int32_t b1 = Member("      B1", j1, tip,
                                   {{2, 1.5f, "     CAN", "    S355"},
                                    {2, 4.5f, "      BR", "    S355"},
                                    {2, 0.0f, "      BR", "    S355"}},
                                   {2, 0});
    const std::int32_t b2 = Member("      B2", j1, j7, Plain("      BR", 5.657f), {2, 0});
    Member("      P1", j1, j5, Plain("     LEG", 6.0f), {-2, 0});
    Member("      N1", j1, j4, Plain("      BR", 6.0f), {-1, 0});
    Member("      U1", j1, j6, Plain("      BR", 6.0f), {0, 0});
    SetInts("MEM.CHO", b1, {m1, -1});
    SetInts("MEM.CHO", b2, {m1, -1});
    SetInts("JNT.CHO", j1, {m1, -1});
  }
  // A member of one element whose end segments have no length.
  static std::vector<Segment> Plain(std::string_view sec, float len) {
    const std::string s(sec);
    return {{1, 0.0f, s, "    S355"}, {1, len, s, "    S355"}, {1, 0.0f, s, "    S355"}};
  }
  std::int32_t j1 = 0, tip = 0, lonely = 0;  // tip: the far end of B1 only
};

TEST_F(ChordBracePrint, JointsWithTheirMembers) {
  JointSet("    JSET", {j1, tip, lonely});
  Field("JntNam", "JSET");
  Lines();
  int istat = 77;
  prints::PRICAB(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(TableLines(),
            (CabLines{
                TitleLine("Chord and braces"),
                "",
                "",
                "",
                "NOMENCLATURE:",
                "",
                "Joint       Name of joint",
                "Member      Name of member connected",
                "Type        Type of the member",
                "Diameter    Diameter of the member or can if assigned",
                "Thick       Thickness of the member or can/stub if assigned",
                "Yield       Yield strength of the member or can/stub if assigned",
                "Chord       Name of the chord member associated with the brace",
                "Can/Stub    Name of the can/stub assign to the member",
                "Length      Length of the can/stub",
                "",
                "",
                "Joint    Member   Type  Diameter   Thick    Yield   Chord    Can/Stub  Length",
                std::string(79, '-'),
                "J1       M1       CHORD 1.200E+00 5.00E-02 3.55E+02",
                "         B1       BRACE 8.000E-01 4.00E-02 3.55E+02 M1       CAN      1.500E+00",
                "         B2       BRACE 6.000E-01 2.00E-02 3.55E+02 M1",
                "         P1       The member is a pile",
                "         N1       Non-tubular member",
                "         U1       The member is undefined",
                "",
                "J3       B1       Support point or free end",
                "",
                "",  // J9, without members
            }));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ChordBracePrint, ThePrintMenuPrintsTheJointsOfItsDialog) {
  Field("JntNam", "J3");
  int istat = 77;
  prints::KCPRIR("Pri+CaB+Acc", istat);
  EXPECT_EQ(istat, 0);
  const CabLines lines = TableLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), TitleLine("Chord and braces"));
  EXPECT_EQ(CabLines(lines.end() - 2, lines.end()),
            (CabLines{"J3       B1       Support point or free end", ""}));
}

TEST_F(ChordBracePrint, UnknownJointPrintsNothing) {
  Field("JntNam", "NOSUCH");
  Lines();
  int istat = 77;
  prints::PRICAB(istat);
  EXPECT_EQ(istat, 1);
  EXPECT_FALSE(Lines().empty());
  EXPECT_TRUE(PrintFile().empty());
}

}  // namespace
}  // namespace printstest
