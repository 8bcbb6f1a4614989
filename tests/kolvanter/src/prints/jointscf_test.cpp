// The parametric SCF print on a small model: joint J1 with chord C1 and
// braces B1 (end 1 at J1, end 2 at J2 on chord C2), B2 (end 2 at J1, a KTT
// joint) and B3 (no fatigue position at either end).  The SCF data of the
// braces come from a fixed table in place of the fatigue library.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
namespace fat = kolvanter::fatigue;

// One fatigue position of the fixed table: its place, texts, the 18 joint
// parameters, reduction, thickness factor and the four SCFs printed.
struct FixedPosition {
  float rel;
  std::string weld, rule, symmetry, jointType;
  std::array<float, 18> par;
  float reduction, tcf, axialCrown, axialSaddle, inPlane, outOfPlane;
};
std::map<std::int32_t, std::vector<FixedPosition>> fixedScfs;

void Put(ds::DsTexts texts, std::size_t k, std::string_view t) {
  strlib::AssignPadded(texts.chars.subspan(k * static_cast<std::size_t>(texts.len), static_cast<std::size_t>(texts.len)),
                       t);
}

void FixedScfmem(std::int32_t imem, std::int32_t& npos, std::span<float> rel, const fat::MemberScfData& out,
                 ds::DsTexts secName, ds::DsTexts secType) {
  const std::vector<FixedPosition>& v = fixedScfs[imem];
  npos = static_cast<std::int32_t>(v.size());
  for (std::size_t k = 0; k < v.size(); ++k) {
    const FixedPosition& f = v[k];
    const int p = static_cast<int>(k) + 1;
    rel[k] = f.rel;
    Put(out.scfs.posText, k, f.weld);
    Put(out.scfs.rule, k, f.rule);
    Put(out.scfs.symmetry, k, f.symmetry);
    Put(out.scfs.jointType, k, f.jointType);
    Put(out.snName, k, "D-AIR");
    Put(secName, k, "    BRAC");
    Put(secType, k, "GPIPE");
    for (int j = 1; j <= 18; ++j) out.scfs.jointPar[fat::JparAt(j, p)] = f.par[static_cast<std::size_t>(j - 1)];
    out.scfs.reduction[k] = f.reduction;
    out.tcf[k] = f.tcf;
    out.scfs.scf[fat::ScfAt(1, 7, p)] = f.axialCrown;
    out.scfs.scf[fat::ScfAt(1, 1, p)] = f.axialSaddle;
    out.scfs.scf[fat::ScfAt(5, 7, p)] = f.inPlane;
    out.scfs.scf[fat::ScfAt(6, 1, p)] = f.outOfPlane;
  }
}

constexpr float kRad = 3.1415927f / 180.0f;

class ScfPrint : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355");
    Tube("    CHRD", 1.5f, 0.05f);
    Tube("    BRAC", 0.6f, 0.02f);
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {3, 0, 3}),
                       jb = Joint("      JB", {0, 0, -5}), jd = Joint("      JD", {-3, 0, 3}),
                       je = Joint("      JE", {0, 3, 3}), jf = Joint("      JF", {3, 0, -2});
    const std::string s = "    BRAC", m = "    S355";
    c1 = Member("      C1", j1, jb, {{1, 5.0f, "    CHRD", m}}, {1, 0});
    c2 = Member("      C2", j2, jf, {{5, 5.0f, "    CHRD", m}}, {1, 0});
    b1 = Member("      B1", j1, j2, {{2, 4.2f, s, m}}, {2, 2});
    b2 = Member("      B2", jd, j1, {{3, 4.2f, s, m}}, {0, 2});
    b3 = Member("      B3", j1, je, {{4, 4.2f, s, m}}, {2, 0});
    SetInts("MEM.CHO", b1, {c1, c2});
    SetInts("MEM.CHO", b2, {-1, c1});
    SetInts("MEM.CHO", b3, {c1, -1});
    // The parameters: chord diameter, thickness, length and fixity, brace
    // diameter, thickness and angle, values 8 to 10 those of the second
    // brace of a KTT joint, 14 and 15 the gaps, 18 the moment angle.
    const std::array<float, 18> b1par = {1.5f, 0.05f, 12.5f, 0.7f, 0.6f, 0.02f, 45 * kRad, 0, 0, 0,
                                          0, 0, 0, 0.08f, 0, 0, 0, 30 * kRad};
    std::array<float, 18> b2par = b1par;
    b2par[4] = b2par[5] = b2par[6] = b2par[13] = 9.999f;  // not the KTT joint's
    b2par[7] = 0.7f;
    b2par[8] = 0.025f;
    b2par[9] = 60 * kRad;
    b2par[14] = 0.12f;
    fixedScfs = {
        {b1,
         {{0.0f, "BRACE-SIDE", "EFTHYMIOU", "CROWN-SADDLE", "K", b1par, 0.95f, 1.05f, 2.5f, 3.1f, 1.8f, 2.2f},
          {0.0f, "CHORD-SIDE", "EFTHYMIOU", "CROWN-SADDLE", "K", b1par, 0.95f, 1.05f, 2.0f, 2.6f, 1.4f, 1.9f},
          {0.5f, "$NONE", "GLOBAL", "UNIFORM", "", b1par, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
          {1.0f, "BOTH-SIDES", "LOCAL", "UNIFORM", "T", b1par, 1.0f, 1.1f, 1.5f, 1.5f, 1.5f, 1.5f},
          {1.0f, "BOTH-SIDES", "LOCAL", "UNIFORM", "T", b1par, 1.0f, 1.1f, 1.5f, 1.5f, 1.5f, 1.5f}}},
        {b2,
         {{0.0f, "BOTH-SIDES", "GLOBAL", "UNIFORM", "", b2par, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
          {1.0f, "BRACE-SIDE", "KUANG", "CROWN-SADDLE", "KTT", b2par, 0.9f, 1.2f, 4.25f, 5.5f, 2.75f, 3.125f}}},
        {b3,
         {{0.001f, "BRACE-SIDE", "GLOBAL", "UNIFORM", "", b1par, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
          {0.5f, "BOTH-SIDES", "GLOBAL", "UNIFORM", "", b1par, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
          {0.999f, "CHORD-SIDE", "GLOBAL", "UNIFORM", "", b1par, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}},
    };
    prints::printRoutines.scfmem = FixedScfmem;
    Lines();
  }
  void TearDown() override {
    fixedScfs.clear();
    PrintsTest::TearDown();
  }
  static int Print(std::string_view joints) {
    Field("JntNam", joints);
    int istat = 77;
    prints::PRIJSC(istat);
    return istat;
  }
  std::int32_t c1 = 0, c2 = 0, b1 = 0, b2 = 0, b3 = 0;
};

const std::string kScfTitle = "Parametric SCFs for tubular joints";
const std::string kScfHeading1 =
    "Joint    Brace    Type     SCFrule  Weldside   Alpha    DiaBra    ThiBra     Gap      QR    SNcurve          "
    "SCFaxC  SCFaxS";
const std::string kScfHeading2 =
    "         Chord    SctNam   Jtype    Symmet     Theta    DiaCho    ThiCho   LenCho   FixCho      ThiFac       "
    "SCFipb  SCFopb";

// The print file from the column heading on.
std::vector<std::string> FromHeading(const std::vector<std::string>& lines) {
  const auto at = std::find(lines.begin(), lines.end(), kScfHeading1);
  return {at, lines.end()};
}

TEST_F(ScfPrint, TwoLinesPerPositionAtTheJoint) {
  EXPECT_EQ(Print("All"), 0);
  const std::vector<std::string> expected = {
      TitleLine(kScfTitle),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Joint       Name of joint",
      "Brace       Name of brace member",
      "Type        Section type for brace member",
      "SCFrule     Method used for SCF calculation",
      "Weldside    Side of weld",
      "Alpha       Moment transformation angle from local to in/out-of-plane co. system",
      "DiaBra      Brace diameter",
      "ThiBra      Brace thickness",
      "Gap         Gap between braces",
      "QR          Marchall reduction factor applied on SCFs",
      "SNcurve     SN curve",
      "SCFaxC      SCF for axial force at Crown  (Hotspot 7)",
      "SCFaxS      SCF for axial force at Saddle (Hotspot 1)",
      "Chord       Name of Chord member",
      "SctNam      Section name",
      "Jtype       Joint type",
      "Symmet      Symmetry in SCF specifiation",
      "Theta       Angle between brace and chord in degrees",
      "DiaCho      Chord diameter",
      "ThiCho      Chord thickness",
      "LenCho      Chord length",
      "FixCho      Chord end fixity parameter",
      "ThiFac      Thickness correction factor",
      "SCFipb      SCF for in plane bending",
      "SCFopb      SCF for out of plane bending",
      "",
      "",
      "\f",
      TitleLine(kScfTitle).replace(129, 1, "2"),
      "",
      kScfHeading1,
      kScfHeading2,
      std::string(124, '-'),
      // B1's end 1: the brace side, then the chord side at the same place
      // without type, rule, section and joint type.  Its midpoint is not
      // at a joint.
      "J1       B1       PIPE     EFTHYMIO BRACE-SID   30.000     0.600    0.020  8.00E-02   0.950 D-AIR              "
      "2.500   3.100",
      "         C1       BRAC     K        CROWN-SAD   45.000     1.500    0.050  1.25E+01   0.700       1.050        "
      "1.800   2.200",
      "                                    CHORD-SID   30.000     0.600    0.020  8.00E-02   0.950 D-AIR              "
      "2.000   2.600",
      "                                    CROWN-SAD   45.000     1.500    0.050  1.25E+01   0.700       1.050        "
      "1.400   1.900",
      "",
      // B2 at its end 2, in a KTT joint: brace diameter, thickness, gap
      // and theta from values 8, 9, 15 and 10.
      "         B2       PIPE     KUANG    BRACE-SID   30.000     0.700    0.025  1.20E-01   0.900 D-AIR              "
      "4.250   5.500",
      "         C1       BRAC     KTT      CROWN-SAD   60.000     1.500    0.050  1.25E+01   0.700       1.200        "
      "2.750   3.125",
      // B3, whose positions lie from 0.001 to 0.999, prints nothing.
      "",
      // B1's end 2: two both-sides positions at one place print once.
      "J2       B1       PIPE     LOCAL    BOTH-SIDE   30.000     0.600    0.020  8.00E-02   1.000 D-AIR              "
      "1.500   1.500",
      "         C2       BRAC     T        UNIFORM     45.000     1.500    0.050  1.25E+01   0.700       1.100        "
      "1.500   1.500",
      "",
  };
  ExpectLines(TableLines(), expected);
}

TEST_F(ScfPrint, TheRingPrintKeepsItsOwnLayoutUnderTheSameName) {
  // The SCF print, the ring print and the SCF print again, each defining
  // the table JNTSCF afresh.
  ASSERT_EQ(Print("J2"), 0);
  const std::vector<std::string> first = FromHeading(TableLines());
  Field("JntNam", "J2");
  int istat = 77;
  prints::PRIJRG(istat);
  ASSERT_EQ(istat, 0);
  const std::vector<std::string> rings = TableLines();
  EXPECT_TRUE(Has(rings, "Joint    Brace    Ring_1   Ring_2   Ring_3   Ring_4   Separation"));
  EXPECT_FALSE(Has(rings, kScfHeading1));
  ASSERT_EQ(Print("J2"), 0);
  EXPECT_EQ(FromHeading(TableLines()), first);
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(first[1], kScfHeading2);
}

TEST_F(ScfPrint, ASelectionThatDoesNotExist) {
  EXPECT_EQ(Print("NOSUCH"), 1);
  EXPECT_TRUE(Has(Lines(), "Joint   NOSUCH does not exist."));
  EXPECT_EQ(TableLines(), std::vector<std::string>{});
}

// The fatigue library's own SCF data of a brace at the joint: two weld
// sides of one place without SCF records, both global, become one
// both-sides record with the global SCFs of the defaults.
TEST_F(ScfPrint, TheFatigueLibrarysScfsOfABrace) {
  prints::printRoutines.scfmem = fat::SCFMEM;
  for (std::int32_t b : {b1, b2, b3}) JointDefinition(b, "GEOMETRY");
  fattest::FatigueTest::Curve("D-AIR", "LIBRARY-RYXRPC203-2010", {3, 5.2642e7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0},
                              {0.025f, 0.025f, 0.2f});
  fattest::FatigueTest::Positions(b1, {0.0f, 0.0f, 0.5f, 1.0f}, {"BRACE-SIDE", "CHORD-SIDE", "Member", "BRACE-SIDE"},
                                  {"D-AIR", "D-AIR", "D-AIR", "D-AIR"}, {-1, -1, -1, -1});
  ASSERT_EQ(Print("J1"), 0);
  const std::vector<std::string> lines = FromHeading(TableLines());
  ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(lines);
  // The moment angle depends on the brace's local axes, which this model
  // leaves unset: its cell is not compared.
  std::string first = lines[3];
  first.replace(46, 8, std::string(8, '*'));
  EXPECT_EQ(first,
            "J1       B1       PIPE     GLOBAL   BOTH-SIDE ********     0.600    0.020  0.00E+00   1.000 D-AIR              "
            "1.000   1.000");
  // 45 degrees between B1 (J1 to J2) and C1 (J1 to JB); no chord length
  // given.
  EXPECT_EQ(lines[4],
            "         C1       BRAC              UNIFORM     45.000     1.500    0.050  0.00E+00   1.000       1.000        "
            "1.000   1.000");
  EXPECT_EQ(lines[5], "");
}
}  // namespace
}  // namespace printstest
