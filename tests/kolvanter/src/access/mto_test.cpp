// Material take-off data: section perimeters, the brace length inside
// its chord, the rows of the take-off table and the parts of a member
// and of the members at a joint.
#include <cmath>

#include "kolvanter/src/access/access.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {


using Perimeters = AccessTest;

TEST_F(Perimeters, ByTheSectionType) {
  // The perimeters follow from the plate sizes. GBOX is 1 by 0.5 with side walls of 0.01 and
  // flanges of 0.02: outside 2 * (1 + 0.5) = 3.0, inside 2 * (0.96 + 0.48) = 2.88. Open sections
  // have no inside, and the web thickness comes off twice where the flanges meet it: 2 * (1 + 0.6
  // - 0.01) = 3.18 for GCHAN.
  struct Case {
    std::string_view type;
    std::vector<float> geo;
    float pout, pin;
    std::int32_t status;
  } cases[] = {
      {"GPIPE", {0.9f, 1.0f, 0.05f}, 3.1415927f, 2.8274334f, 0},
      {"GBOX", {1, 0.01f, 0.02f, 0.02f, 0.5f}, 3.0f, 2.88f, 0},
      {"GCHANR", {1, 0.01f, 0.3f, 0.02f}, 2 * (1 + 0.6f - 0.01f), 0, 0},
      {"GCHAN", {1, 0.01f, 0.3f, 0.02f}, 2 * (1 + 0.6f - 0.01f), 0, 0},
      {"GIORHR", {1, 0.01f, 0.3f, 0.02f, 0.4f, 0.02f}, 2 * (1 + 0.4f + 0.3f - 0.01f), 0, 0},
      {"GLSECR", {1, 0.01f, 0.3f, 0.02f}, 2.6f, 0, 0},
      {"GUSYI", {1, 0.01f, 0.3f, 0.1f, 0.02f, 0.4f, 0.2f, 0.02f}, 2 * (1 + 0.4f + 0.3f - 0.01f), 0, 0},
      {"GBEAMG", {1, 2, 3}, 0, 0, 0},
      {"GBARM", {1, 0.5f, 0.5f}, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // The starting 9s show that SECPER sets all three results, also for the refused GBARM, whose
    // perimeters come back as 0.
    float pout = 9, pin = 9;
    std::int32_t st = 9;
    kolvanter::access::SECPER(strlib::Padded(c.type, 8), c.geo, pout, pin, st);
    EXPECT_EQ(st, c.status) << c.type;
    EXPECT_NEAR(pout, c.pout, 1e-6) << c.type;
    EXPECT_NEAR(pin, c.pin, 1e-6) << c.type;
  }
  // GBEAMG gives zeros as well, but with status 0 and no message.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"SECPER called with illegal section type GBARM"}));
}

// The chord lies on the x axis from J0, 10 long and 1.2 in diameter; braces start at J0 in the xy
// plane, so the angle alone decides how much of a brace lies inside the chord.
class TakeOff : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("   CHORD", 1.2f, 0.05f);
    Tube("   BRACE", 0.5f, 0.02f);
    Tube("    STUB", 0.5f, 0.03f);
    j0 = Joint("      J0", {0, 0, 0});
    chord = Member("      C1", j0, Joint("      J1", {10, 0, 0}), {{1, 10, "   CHORD", "    S355"}}, {1, 1});
    // J0 gets the chord in its first slot and -1 for no second one. The far joints of the braces
    // are given no chord.
    std::array<std::int32_t, 2> cho = {chord, -1};
    std::int32_t n = 2;
    const dbx::Fld jc = dbx::Resolve("JNT.CHO");
    ds::DSIA01(ds::JPUT, jc.tab, j0, jc.fld, cho, 2, n);
    Lines();
  }
  // A brace from J0 at DEG degrees to the chord, of SEGS.
  std::int32_t Brace(float deg, const std::vector<Segment>& segs) {
    const float r = deg * kPi / 180.0f;
    // The counter starts at 0 in each test, so the first brace is B1 with far joint E1; tests look
    // these names up.
    const std::string n = std::to_string(++count);
    const std::int32_t j = Joint(strlib::Padded("      E" + n, 8), {4 * std::cos(r), 4 * std::sin(r), 0});
    return Member(strlib::Padded("      B" + n, 8), j0, j, segs, {2, 0});
  }
  // Ring area from outer diameter and wall: for 0.5 and 0.02, pi * (0.25 - 0.2116) / 4 = 0.0302.
  static float Area(float d, float t) { return kPi * (d * d - (d - 2 * t) * (d - 2 * t)) / 4; }
  std::int32_t j0 = 0, chord = 0, count = 0;
};

TEST_F(TakeOff, BraceLengthInsideTheChord) {
  // Made first, because the lookup of E1 further down means this brace's far joint.
  const std::int32_t b90 = Brace(90, {{2, 4, "   BRACE", "    S355"}});
  const std::int32_t b30 = Brace(30, {{3, 4, "   BRACE", "    S355"}});
  // The cut is the chord radius over the sine of the angle between the axes: 0.6 / sin 90 = 0.6
  // and 0.6 / sin 30 = 1.2.
  struct Case {
    std::int32_t brace, joint;
    float cut;
  } cases[] = {{b90, j0, 0.6f}, {b30, j0, 1.2f}};
  for (const Case& c : cases) {
    float cut = 9;
    std::int32_t st = 9;
    kolvanter::access::BRCCUT(c.brace, c.joint, cut, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(cut, c.cut, 1e-5);
  }
  // A member along the chord has no end inside it.
  const std::int32_t j1 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      J1");
  const std::int32_t along = Member("      A1", j0, j1, {{9, 10, "   BRACE", "    S355"}}, {2, 0});
  float none = 9;
  std::int32_t sa = 9;
  // At angle 0 the radius over the sine has no finite value; the expected result is exactly 0 with
  // status 0.
  kolvanter::access::BRCCUT(along, j0, none, sa);
  EXPECT_EQ(sa, 0);
  EXPECT_EQ(none, 0.0f);
  // The brace's far joint has no chord.
  const std::int32_t far = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      E1");
  float cut = 9;
  std::int32_t st = 9;
  kolvanter::access::BRCCUT(b90, far, cut, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(cut, 0.0f);
}

TEST_F(TakeOff, RowsOfTheTakeOffTable) {
  std::int32_t st = 0;
  kolvanter::session::DEFMTO(2, st);
  ASSERT_EQ(st, 0);
  const dbx::Fld sor = dbx::Resolve("MTO.SOR"), seg = dbx::Resolve("MTO.SEG");
  // A key is the material in 8 characters, then the section in 8. The chord row is stored first,
  // so only the sort puts the brace in row 1.
  for (auto [key, len] : {std::pair{"    S355   CHORD", 10.0f}, std::pair{"    S355   BRACE", 4.0f}}) {
    std::int32_t rec = -1;
    ds::DERECN(sor.tab, rec, st);
    dbx::PutText(sor, rec, key, 16);
    dbx::PutReal(seg, rec, len);
  }
  ds::DSSORT(sor.tab, sor.fld, ds::JNONE, ds::JSTON);
  Dir(1);
  // The row index goes both ways: 0 asks for the number of rows, which comes back in it. It must
  // therefore be set again before each read.
  std::int32_t i = 0;
  std::string mat(8, ' '), sec(8, ' ');
  float dens = 0, area = 0, pout = 0, pin = 0, len = 0;
  kolvanter::access::MTOGET(2, i, mat, sec, dens, area, pout, pin, len, st);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(dbx::CurrentDir(), 1);
  // Row 1 in key order is the brace, its data from the sections and
  // materials of the caller's directory.
  Dir(2);
  i = 1;
  kolvanter::access::MTOGET(2, i, mat, sec, dens, area, pout, pin, len, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(mat, "    S355");
  EXPECT_EQ(sec, "   BRACE");
  EXPECT_EQ(len, 4.0f);
  EXPECT_EQ(dens, 7850.0f);
  EXPECT_NEAR(area, Area(0.5f, 0.02f), 1e-6);
  EXPECT_FLOAT_EQ(pout, kPi * 0.5f);
  EXPECT_FLOAT_EQ(pin, kPi * 0.46f);
  EXPECT_EQ(dbx::CurrentDir(), 2);
  // A row past the end still returns status 0; only the texts filled with @ tell the caller that
  // there is no such row.
  i = 3;
  kolvanter::access::MTOGET(2, i, mat, sec, dens, area, pout, pin, len, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(mat, "@@@@@@@@");
  EXPECT_EQ(sec, "@@@@@@@@");
}

TEST_F(TakeOff, PartsOfAMember) {
  struct Row {
    std::string joint, part, sec;
    float len;
  };
  // Runs MTOMEM with room for five rows and checks that each mass uses the length after the cut:
  // the stub gives 0.4 * 0.0443 * 7850, about 139.
  auto rows = [&](std::int32_t mem) {
    std::int32_t n = 0, st = 9;
    std::string name(8, ' '), jn(8 * 5, ' '), parts(5 * 5, ' '), mats(8 * 5, ' '), secs(8 * 5, ' ');
    std::array<float, 5> lens{}, mass{};
    kolvanter::access::MTOMEM(mem, n, name, ds::DsTexts{jn, 8}, ds::DsTexts{parts, 5}, ds::DsTexts{mats, 8},
                      ds::DsTexts{secs, 8}, lens, mass, st);
    EXPECT_EQ(st, 0);
    std::vector<Row> out;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
      out.push_back({jn.substr(8 * k, 8), parts.substr(5 * k, 5), secs.substr(8 * k, 8), lens[k]});
      const float d = out.back().sec == "    STUB" ? 0.03f : 0.02f;
      EXPECT_NEAR(mass[k], lens[k] * Area(0.5f, d) * 7850.0f, 1e-3) << k;
    }
    return out;
  };
  // A stub at end 1 loses the cut itself.
  const std::int32_t stub = Brace(90, {{2, 1, "    STUB", "    S355"}, {2, 3, "   BRACE", "    S355"}});
  auto r = rows(stub);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].joint, "      J0");
  EXPECT_EQ(r[0].part, "STUB ");
  EXPECT_NEAR(r[0].len, 0.4f, 1e-5);
  // The last segment is listed under the far joint and keeps its full 3.0, since E1 has no chord
  // to cut it.
  EXPECT_EQ(r[1].joint, "      E1");
  EXPECT_EQ(r[1].part, "UNDEF");
  EXPECT_EQ(r[1].len, 3.0f);
  // Without a stub, a zero second segment passes the cut to the first.
  const std::int32_t plain = Brace(90, {{3, 3, "   BRACE", "    S355"},
                                        {3, 0, "   BRACE", "    S355"},
                                        {3, 2, "   BRACE", "    S355"}});
  r = rows(plain);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].part, "BRACE");
  EXPECT_NEAR(r[0].len, 2.4f, 1e-5);
  // A segment of zero length keeps its row, with blank part and joint, so row k still stands for
  // segment k.
  EXPECT_EQ(r[1].part, "     ");
  EXPECT_EQ(r[1].joint, "        ");
  EXPECT_EQ(r[1].len, 0.0f);
  // Lengths come from the segments and not from the joint distance: these add up to 5 although the
  // joints are 4 apart.
  EXPECT_EQ(r[2].len, 2.0f);
  // A brace of one segment has no neighbour: the cut comes off it.
  r = rows(Brace(90, {{4, 3, "   BRACE", "    S355"}}));
  // The single segment touches both joints but gives one row, 3 - 0.6 = 2.4 long.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].part, "BRACE");  // the end-1 part names the first segment
  EXPECT_NEAR(r[0].len, 2.4f, 1e-5);
}

TEST_F(TakeOff, PartsAtAJoint) {
  Brace(90, {{2, 1, "    STUB", "    S355"}, {2, 3, "   BRACE", "    S355"}});
  std::int32_t n = 0, st = 9;
  std::string name(8, ' '), mn(8 * 4, ' '), parts(5 * 4, ' '), mats(8 * 4, ' '), secs(8 * 4, ' ');
  std::array<float, 4> lens{}, mass{};
  kolvanter::access::MTOJNT(j0, n, name, ds::DsTexts{mn, 8}, ds::DsTexts{parts, 5}, ds::DsTexts{mats, 8},
                    ds::DsTexts{secs, 8}, lens, mass, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name, "      J0");
  ASSERT_EQ(n, 2);  // the empty slots of the joint's member list are left out
  EXPECT_EQ(mn, "      C1      B1" + std::string(16, ' '));
  // Each member gives only its part at this joint, so the brace's second segment is absent.
  EXPECT_EQ(parts.substr(0, 10), "CHORDSTUB ");
  EXPECT_EQ(secs.substr(0, 16), "   CHORD    STUB");
  // The cut applies to braces; the chord itself counts with its full length.
  EXPECT_EQ(lens[0], 10.0f);
  EXPECT_NEAR(lens[1], 0.4f, 1e-5);
  // The mass is about 14180, where neighbouring floats are about 0.001 apart, hence the wider
  // tolerance.
  EXPECT_NEAR(mass[0], 10.0f * Area(1.2f, 0.05f) * 7850.0f, 1e-2);
}

}  // namespace
}  // namespace acctest
