// The material take-off printed whole to a print file through the Print
// menu's callback: members of two materials and two sections, a brace cut
// at its chords, a segment of no length, the separators of both page
// orientations, and an empty selection.
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsjjjj.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using TakeOffLines = std::vector<std::string>;

class MaterialTakeOff : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::access::KvcsetResetForTest();
    Material("      M1");
    Material("      M2");
    // Tubes of outer diameter 1.0 and 0.5: areas and perimeters by hand.
    Tube("      S1", 1.0f, 0.05f);
    Tube("      S2", 0.5f, 0.02f);
    a = Joint("      JA", {0, 0, 0});
    b = Joint("      JB", {10, 0, 0});
    c = Joint("      JC", {0, 5, 0});
    Lines();
  }
  static int TakeOff() {
    int istat = 77;
    prints::KCPMTO("Pri+Mat+Wto+Acc", istat);
    EXPECT_EQ(dbx::CurrentDir(), 2);
    return istat;
  }
  static float TubeArea(float d, float t) {
    const float pi = 3.1415927f;
    return pi * (d * d - (d - 2 * t) * (d - 2 * t)) / 4;
  }
  std::int32_t a = 0, b = 0, c = 0;
};

TEST_F(MaterialTakeOff, SumsPerPairMaterialAndSelection) {
  const std::int32_t m1 = Member("    MEM1", a, b, {{1, 10.0f, "      S1", "      M1"}});
  const std::int32_t m2 = Member("    MEM2", a, c, {{2, 5.0f, "      S2", "      M1"}, {2, 0.0f, "      S2", "      M1"}});
  const std::int32_t m3 = Member("    MEM3", b, c, {{3, 4.0f, "      S1", "      M2"}});
  MemberSet(" DEFAULT", {m1, m2, m3});
  EXPECT_EQ(TakeOff(), 0);
  EXPECT_TRUE(Lines().empty());
  // Areas, perimeters and masses by hand: S1 area pi (1 - 0.9^2) / 4 =
  // 0.14923, perimeters pi and 0.9 pi; S2 area pi (0.25 - 0.46^2) / 4 =
  // 0.030159; density 7850.
  EXPECT_NEAR(TubeArea(1.0f, 0.05f) * 10.0f * 7850.0f, 1.171e4f, 5.0f);
  const std::string pad(84, ' ');
  const TakeOffLines rows = {
      "M1       7.850E+03       S1  1.492E-01  1.000E+01  3.142E+01  2.827E+01  1.171E+04",
      "                         S2  3.016E-02  5.000E+00  7.854E+00  7.226E+00  1.184E+03",
      pad + "1.500E+01  3.927E+01  3.550E+01  1.290E+04",
      "M2       7.850E+03       S1  1.492E-01  4.000E+00  1.257E+01  1.131E+01  4.686E+03",
      pad + "4.000E+00  1.257E+01  1.131E+01  4.686E+03",
  };
  TakeOffLines expected = {
      TitleLine("Material Take-Off"), "", "", "", "NOMENCLATURE:", "",
      "Material      Name of material",
      "Density       Material density",
      "Section       Name of section",
      "Sect-Area     Cross-section area",
      "Length        Total length of members with material and section",
      "Outer-Area    Total outer surface area of members with material and section",
      "Inner-Area    Total inner surface area of members with material and section",
      "Mass          Total mass of members with material and section",
      "Length        Total length of members with material",
      "Outer-Area    Total outer surface area of members with material",
      "Inner-Area    Total inner surface area of members with material",
      "Mass          Total mass of members with material", "",
      "Grand Total  Total for current member selection", "\f",
      TitleLine("Material Take-Off").replace(129, 1, "2"), "",
      "Material Density   Section  Sect-Area    Length   Outer-Area Inner-Area    Mass      Length   "
      "Outer-Area Inner-Area    Mass",
      std::string(126, '-')};
  expected.insert(expected.end(), rows.begin(), rows.end());
  const TakeOffLines total = {std::string(72, '-'),
                              "Grand Total:" + std::string(72, ' ') + "1.900E+01  5.184E+01  4.681E+01  1.758E+04",
                              std::string(72, '=')};
  expected.insert(expected.end(), total.begin(), total.end());
  const TakeOffLines got = TableLines();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], expected[k]) << k;

  // Landscape: the separators are 127 long; the table defined by the first
  // take-off is used again, and the scratch directory is gone each time.
  setlb::DACHIC("PRINT ORIENT", 1);
  EXPECT_EQ(TakeOff(), 0);
  const TakeOffLines again = TableLines();
  ASSERT_GE(again.size(), 3u);
  EXPECT_EQ(again[again.size() - 3], std::string(127, '-'));
  EXPECT_EQ(again.back(), std::string(127, '='));
  strlib::FText<80> title;
  std::int32_t idef = 0, mxdir = 0, e = 0;
  ds::DSDIRI(9, 3, title.span(), idef, mxdir, e);
  EXPECT_EQ(idef, -1);
}

TEST_F(MaterialTakeOff, BraceEndsAreCutAtTheirChords) {
  // Chord JA-JB of S1; a brace of S2 from JA at 90 degrees, 5 long, whose
  // end inside the chord's tube of diameter 1.0 is 0.5 long.
  const std::int32_t chord = Member("   CHORD", a, b, {{1, 10.0f, "      S1", "      M1"}}, {1, 1});
  const std::int32_t brace = Member("   BRACE", a, c, {{2, 5.0f, "      S2", "      M1"}}, {2, 0});
  std::array<std::int32_t, 2> cho = {chord, -1};
  std::int32_t n = 2;
  const dbx::Fld jc = dbx::Resolve("JNT.CHO");
  ds::DSIA01(ds::JPUT, jc.tab, a, jc.fld, cho, 2, n);
  float cut = 0.0f;
  std::int32_t st = 0;
  kolvanter::access::BRCCUT(brace, a, cut, st);
  ASSERT_EQ(st, 0);
  EXPECT_NEAR(cut, 0.5f, 1e-5f);
  MemberSet(" DEFAULT", {brace});
  Lines();
  EXPECT_EQ(TakeOff(), 0);
  const TakeOffLines r = TableLines();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[r.size() - 5].substr(0, 50), "M1       7.850E+03       S2  3.016E-02  4.500E+00 ");
}

TEST_F(MaterialTakeOff, ABraceBetweenTwoChordsIsCutAtBothEnds) {
  // Chords JA-JB and JC-JD of S1 (diameter 1.0) along x, a brace of S2 from
  // JA to JC along y, 5 long: 0.5 of it lies inside each chord, 4.0 is
  // left.  Perimeters pi 0.5 and pi 0.46 times 4.0 are 6.2832 and 5.7805,
  // the mass 0.030159 x 4.0 x 7850 = 947.00.
  const std::int32_t d = Joint("      JD", {10, 5, 0});
  const std::int32_t chord = Member("  CHORD1", a, b, {{1, 10.0f, "      S1", "      M1"}}, {1, 1});
  const std::int32_t chord2 = Member("  CHORD2", c, d, {{2, 10.0f, "      S1", "      M1"}}, {1, 1});
  const std::int32_t brace = Member("   BRACE", a, c, {{3, 5.0f, "      S2", "      M1"}}, {2, 2});
  SetInts("JNT.CHO", a, {chord, -1});
  SetInts("JNT.CHO", c, {chord2, -1});
  MemberSet(" DEFAULT", {brace});
  Lines();
  EXPECT_EQ(TakeOff(), 0);
  const TakeOffLines r = TableLines();
  ASSERT_GE(r.size(), 5u);
  EXPECT_EQ(r[r.size() - 5],
            "M1       7.850E+03       S2  3.016E-02  4.000E+00  6.283E+00  5.781E+00  9.470E+02");
  EXPECT_EQ(r[r.size() - 2],
            "Grand Total:" + std::string(72, ' ') + "4.000E+00  6.283E+00  5.781E+00  9.470E+02");
}

TEST_F(MaterialTakeOff, WithoutMembersOnlyTheHeadingIsPrinted) {
  EXPECT_EQ(TakeOff(), 0);
  const TakeOffLines r = TableLines();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), std::string(126, '-'));
  strlib::FText<80> title;
  std::int32_t idef = 0, mxdir = 0, e = 0;
  ds::DSDIRI(9, 3, title.span(), idef, mxdir, e);
  EXPECT_EQ(idef, -1);
}

}  // namespace
}  // namespace printstest
