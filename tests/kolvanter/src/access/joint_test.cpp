// Tubular joint data: the gap or overlap of two braces on a chord, the
// common joint of two members, the stored joint definition of a brace
// end, the member data at a joint, the end status texts and the brace
// effective-length factors from the chord's slenderness.
#include <cmath>

#include "kolvanter/src/access/access.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {


// The database tests below start from one small model: a chord 10 long from J0 along x, with
// diameter 1 and wall 0.05, and braces of diameter 0.5 and wall 0.02 that each test adds at J0 as
// it needs them. The tests then store any extra fields, call one routine and compare its status
// and output with figures worked by hand. Statuses, and many outputs, are preset to values the
// call is not expected to give, so that an entry left unwritten can be told from one written.
// SetUp has to make the material and the sections before the members that name them.
class Joints : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("   CHORD", 1.0f, 0.05f);
    Tube("   BRACE", 0.5f, 0.02f);
    j0 = Joint("      J0", {0, 0, 0});
    chord = Member("      C1", j0, Joint("      J1", {10, 0, 0}), {{1, 10, "   CHORD", "    S355"}}, {1, 1});
  }
  // A brace from J0 at DEG degrees to the chord, turned ROLL degrees
  // about the chord axis out of the x-y plane.
  std::int32_t Brace(float deg, float roll = 0.0f) {
    // The x component is cos DEG whatever the roll, so turning a brace out of the plane leaves its
    // angle to the chord unchanged. Brace(135, 20) ends at about (-3.54, 3.32, 1.21).
    const float r = deg * kPi / 180.0f, q = roll * kPi / 180.0f;
    const std::string n = std::to_string(++count);
    const std::int32_t j = Joint(strlib::Padded("      B" + n, 8),
                                 {5 * std::cos(r), 5 * std::sin(r) * std::cos(q), 5 * std::sin(r) * std::sin(q)});
    // Element numbers start at 11 and rise with the count. The chord has element 1, and members
    // made inside the tests take numbers from 30 up, so a test that adds many braces must keep
    // clear of those.
    return Member(strlib::Padded("      B" + n, 8), j0, j, {{10 + count, 5, "   BRACE", "    S355"}}, {2, 0});
  }
  std::int32_t j0 = 0, chord = 0, count = 0;
};

// On the chord's surface, 0.5 from its axis, the brace centre lines stand at x = 0.5 and x = -0.5,
// so 1 apart. Each footprint reaches 0.25 / sin 45 = 0.3536 from its centre, which leaves 1 -
// 0.7071 = 0.2929 between them.
TEST_F(Joints, GapOfTwoBracesOnTheChord) {
  // 45 and 135 degrees, D = 1, d = 0.5: GAP = 1 - 0.5 / sin 45.
  const std::int32_t b1 = Brace(45), b2 = Brace(135);
  std::array<float, 14> gap;
  gap.fill(7.0f);
  std::int32_t st = 9;
  kolvanter::access::BRCGEO(b1, b2, chord, j0, gap, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(gap[0], 1.0f - 0.5f / std::sin(kPi / 4), 1e-5);
  EXPECT_NEAR(gap[0], 0.2929f, 1e-4);
  for (std::size_t k : {1u, 2u, 3u, 4u}) EXPECT_EQ(gap[k], 0.0f) << k;
  EXPECT_EQ(gap[6], 7.0f);  // the overlap indicator only for an overlap
}

TEST_F(Joints, OverlapsAndTheirRemarks) {
  struct Case {
    float deg1, deg2, roll;
    std::int32_t status;
    float indicator;
  } cases[] = {
      {45, 57, 0, 0, 1.0f},     // 12 degrees apart: no remark
      {57, 45, 0, 0, 0.5f},     // brace 1 the steeper of equal braces
      {45, 53, 0, 4, 1.0f},     // 8 degrees apart
      {45, 49, 0, -51, 1.0f},   // 4 degrees apart: no overlap possible
      {45, 135, 20, 3, -1.0f},  // planes 20 degrees apart
      {45, 135, 50, -41, -1.0f},
  };
  for (const Case& c : cases) {
    const std::int32_t b1 = Brace(c.deg1), b2 = Brace(c.deg2, c.roll);
    std::array<float, 14> gap{};
    std::int32_t st = 9;
    kolvanter::access::BRCGEO(b1, b2, chord, j0, gap, st);
    EXPECT_EQ(st, c.status) << c.deg1 << " " << c.deg2;
    // A negative indicator in the table marks the rows with braces in different planes, where only
    // the status is checked.
    if (c.indicator < 0.0f) continue;
    EXPECT_LT(gap[0], 0.0f) << c.deg1 << " " << c.deg2;
    EXPECT_EQ(gap[6], c.indicator) << c.deg1 << " " << c.deg2;
    // With status -51 the gap itself is still negative, but the overlap lengths must stay zero. In
    // the other rows entry 1 is the brace wall, 0.02.
    if (c.status == -51) {
      for (std::size_t k : {1u, 2u, 3u, 4u}) EXPECT_EQ(gap[k], 0.0f) << k;
    } else {
      EXPECT_FLOAT_EQ(gap[1], 0.02f);
      EXPECT_GT(gap[2], 0.0f);
      EXPECT_GT(gap[4], 0.0f);
    }
  }
}

// Each row spoils one thing in an otherwise good call, and the status tells which: a missing
// record (-1 to -3), the same brace twice (-4), a brace lying along the chord (-5), a joint where
// the braces do not meet (-11), or a brace at only 5 degrees to the chord (-21 for the first, -22
// for the second).
TEST_F(Joints, GeometryErrorsOfTheBraceAndChordRecords) {
  const std::int32_t b1 = Brace(45), b2 = Brace(135), flat = Brace(5);
  const std::int32_t j1 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      J1");
  const std::int32_t twin = Member("      C2", j0, j1, {{30, 10, "   CHORD", "    S355"}});
  struct Case {
    std::int32_t b1, b2, c, j, status;
  } cases[] = {
      {-1, b2, chord, j0, -1}, {b1, b2, -1, j0, -2},    {b1, b2, chord, -1, -3},
      {b1, b1, chord, j0, -4}, {twin, b2, chord, j0, -5}, {b1, b2, chord, j1, -11},
      {flat, b2, chord, j0, -21}, {b1, flat, chord, j0, -22},
  };
  for (const Case& c : cases) {
    std::array<float, 14> gap{};
    std::int32_t st = 9;
    kolvanter::access::BRCGEO(c.b1, c.b2, c.c, c.j, gap, st);
    EXPECT_EQ(st, c.status);
  }
}

// Needs no database, as OVLGEO works on plain numbers: the gap goes in as entry 0, negative for an
// overlap, and the lengths come back in the same array.
TEST(Overlap, LengthsOfTheOverlap) {
  // Braces 45 and 60 degrees, d = 0.5, overlap 0.1.
  const float t1 = kPi / 4, t2 = kPi / 3;
  std::array<float, 14> gap{};
  gap[0] = -0.1f;
  std::int32_t st = 0;
  kolvanter::access::OVLGEO(0.0f, 0.5f, 0.5f, t1, t2, gap, st);
  EXPECT_EQ(st, 0);
  // Both below 90 degrees, the first not steeper: a = t1, b = pi - t2.
  const float a = t1, b = kPi - t2, c = kPi - a - b;
  // This is the height of a triangle on the base 0.1 with base angles of 45 and 120 degrees. The
  // third angle is 15 degrees, so the height is 0.1 · 0.7071 · 0.8660 / 0.2588 = 0.2366.
  EXPECT_NEAR(gap[4], 0.1f * std::sin(a) * std::sin(b) / std::sin(c), 1e-6);
  const float f = (1.0f / std::sin(t1) + 1.0f) / 2.0f;
  // Entry 2 is the part of the brace's perimeter outside the overlap and entry 3 the whole. With
  // no overlap the arc cosine is pi and the two agree; here it is about 2.37, giving 1.431 of
  // 1.896. It falls to zero when the overlap covers the full footprint.
  EXPECT_NEAR(gap[2], 0.5f * f * std::acos(2.0f * 0.1f * std::sin(t1) / 0.5f - 1.0f), 1e-5);
  EXPECT_NEAR(gap[3], kPi * 0.5f * f, 1e-5);
  // An overlap beyond a brace's footprint writes nothing.
  std::array<float, 14> big{};
  // The footprint of brace 1 is 0.5 / sin 45 = 0.7071 long, so an overlap of 1.0 would put the arc
  // cosine's argument at 1.83, outside its range.
  big[0] = -1.0f;
  kolvanter::access::OVLGEO(0.0f, 0.5f, 0.5f, t1, t2, big, st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(big[2], 0.0f);
}

// Two members that share both joints have no single common joint, even when one runs the other
// way: status 1. In the rows without an answer the joint must keep its preset -7.
TEST_F(Joints, CommonJointOfTwoMembers) {
  const std::int32_t b1 = Brace(45);
  const std::int32_t j1 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      J1");
  const std::int32_t jb = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      B1");
  const std::int32_t reversed = Member("      C3", j1, j0, {{31, 10, "   CHORD", "    S355"}});
  const std::int32_t far = Member("      F1", j1, jb, {{32, 10, "   CHORD", "    S355"}});
  const std::int32_t apart = Member("      F2", Joint("      X1", {0, 9, 9}), Joint("      X2", {1, 9, 9}),
                                    {{33, 1, "   CHORD", "    S355"}});
  struct Case {
    std::int32_t m1, m2, status, jnt;
  } cases[] = {
      {chord, b1, 0, j0},        {b1, far, 0, jb}, {chord, far, 0, j1},
      {chord, reversed, 1, -7}, {chord, apart, -3, -7}, {0, b1, -1, -7},
  };
  for (const Case& c : cases) {
    std::int32_t jnt = -7, st = 9;
    kolvanter::access::COMJNT(c.m1, c.m2, jnt, st);
    EXPECT_EQ(st, c.status) << c.m1 << " " << c.m2;
    EXPECT_EQ(jnt, c.jnt) << c.m1 << " " << c.m2;
  }
}

// The 14 stored gap values are 1 to 14, seven for each end, so the first value read back shows
// which end was taken: 1 for end 1, 8 for end 2. The last output entry is replaced by that end's
// chord length.
TEST_F(Joints, StoredJointDefinitionOfABraceEnd) {
  const std::int32_t b = Brace(45);
  std::string jdf = strlib::Padded("MANUAL", 8) + strlib::Padded("GEOMETRY", 8);
  std::int32_t n = 2, nc = 8;
  const dbx::Fld f = dbx::Resolve("MEM.JDF");
  ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
  std::array<float, 14> jgp{};
  for (std::size_t k = 0; k < 14; ++k) jgp[k] = static_cast<float>(k + 1);
  const dbx::Fld g = dbx::Resolve("MEM.JGP");
  n = 14;
  ds::DSRA01(ds::JPUT, g.tab, b, g.fld, jgp, 14, n);
  // End 2 has a joint-type record: 60 % K and 40 % T.
  const dbx::Fld typ = dbx::Resolve("JTP.TYP"), per = dbx::Resolve("JTP.PER");
  const std::int32_t sizes[] = {2, 2}, fields[] = {typ.fld, per.fld};
  std::int32_t jtp = -1, st = 0;
  ds::DSRECV(typ.tab, 2, sizes, fields, jtp, st);
  std::string names = "K  T  ";
  // n still holds the 14 of the gap list, so it must be set again; the text holds two names of
  // three characters each.
  n = 2;
  nc = 3;
  ds::DSCA01(ds::JPUT, typ.tab, jtp, typ.fld, ds::DsTexts{names, 3}, 2, n, nc);
  std::array<float, 2> shares = {60, 40};
  n = 2;
  ds::DSRA01(ds::JPUT, per.tab, jtp, per.fld, shares, 2, n);
  // The chord lengths of the two ends.
  std::array<float, 2> cle = {3, 4};
  const dbx::Fld cl = dbx::Resolve("MEM.CLE");
  n = 2;
  ds::DSRA01(ds::JPUT, cl.tab, b, cl.fld, cle, 2, n);
  // End 1 has no joint-type record. Its single type is then the first three letters of its
  // definition, "MAN", with a share of 0, while end 2 takes both types from the record.
  std::array<std::int32_t, 2> ends = {-1, jtp};
  const dbx::Fld t = dbx::Resolve("MEM.JTP");
  n = 2;
  ds::DSIA01(ds::JPUT, t.tab, b, t.fld, ends, 2, n);
  // The relative position selects the end, and 0.001 already counts as end 2.
  struct Case {
    float rel;
    std::string_view jdf, first;
    std::int32_t ntyp;
    float gap1, chordLength, share;
  } cases[] = {{0.0005f, "MANUAL", "MAN", 1, 1.0f, 3.0f, 0.0f},
               {0.001f, "GEOMETRY", "K  ", 2, 8.0f, 4.0f, 60.0f}};
  for (const Case& c : cases) {
    std::string m(8, ' '), types(3 * 4, ' ');
    std::int32_t ntyp = 0;
    std::array<float, 4> pc{};
    std::array<float, 14> gap;
    gap.fill(9.0f);
    kolvanter::access::CJBGAP("NONE", b, c.rel, m, ntyp, ds::DsTexts{types, 3}, pc, gap);
    EXPECT_EQ(m, strlib::Padded(c.jdf, 8)) << c.rel;
    EXPECT_EQ(ntyp, c.ntyp) << c.rel;
    EXPECT_EQ(types.substr(0, 3), c.first) << c.rel;
    EXPECT_EQ(gap[0], c.gap1) << c.rel;
    EXPECT_EQ(gap[6], c.gap1 + 6.0f) << c.rel;
    EXPECT_EQ(gap[13], c.chordLength) << c.rel;
    EXPECT_EQ(pc[0], c.share) << c.rel;
  }
}

TEST_F(Joints, MemberDataAtTheJoint) {
  std::array<float, 13> d;
  d.fill(-9.0f);
  kolvanter::access::JNTMDA("CPRAC", "CHORD", chord, 0.0f, d);
  EXPECT_FLOAT_EQ(d[0], 1.0f);
  EXPECT_FLOAT_EQ(d[1], 0.05f);
  EXPECT_FLOAT_EQ(d[2], 355.0f);                    // sixth material value
  EXPECT_FLOAT_EQ(d[3], static_cast<float>(chord));  // the record
  EXPECT_FLOAT_EQ(d[4], kPi * (0.25f - 0.2025f));    // the area
  EXPECT_EQ(d[6], -9.0f);
  EXPECT_FLOAT_EQ(d[7], 1.11f * 355.0f);
  EXPECT_FLOAT_EQ(d[8], 1.0f);
  EXPECT_FLOAT_EQ(d[10], 355.0f);
  EXPECT_EQ(d[11], -9.0f);
  EXPECT_FLOAT_EQ(d[12], 2.1e5f);
  std::array<float, 13> b;
  b.fill(-9.0f);
  // The same chord member is passed again, now in the role of a brace, so the area left unwritten
  // follows from the arguments and not from the member.
  kolvanter::access::JNTMDA("NONE", "BRACE", chord, 1.0f, b);
  EXPECT_EQ(b[4], -9.0f);  // no section properties for a brace
}

// Codes 2, 3 and 4 all read as a brace. An unknown code such as 5 gives status -1 and leaves the
// caller's text as it was.
TEST_F(Joints, EndStatusAsText) {
  const std::int32_t b = Brace(45);
  const dbx::Fld ms = dbx::Resolve("MEM.STA");
  struct Case {
    std::int32_t sta, status;
    std::string_view text;
  } cases[] = {{-3, 0, "LEG"},   {-2, 0, "PILE"},  {-1, 0, "NONE"},   {0, 0, "UNDEF"},
               {1, 0, "CHORD"},  {2, 0, "BRACE"},  {3, 0, "BRACE"},   {4, 0, "BRACE"},
               {5, -1, "KEEP"}};
  for (const Case& c : cases) {
    std::array<std::int32_t, 2> sta = {c.sta, 0};
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, ms.tab, b, ms.fld, sta, 2, n);
    std::string text = strlib::Padded("KEEP", 8);
    std::int32_t st = 9;
    kolvanter::access::MEMSTX(b, j0, text, st);
    EXPECT_EQ(st, c.status) << c.sta;
    EXPECT_EQ(text, strlib::Padded(c.text, 8)) << c.sta;
  }
  std::string text(8, ' ');
  std::int32_t st = 9;
  const std::int32_t j1 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "      J1");
  kolvanter::access::MEMSTX(b, j1, text, st);  // a joint at neither end
  EXPECT_EQ(st, -1);
}

TEST_F(Joints, BraceFactorFromTheChordSlenderness) {
  // D/2T of 10, 20 and 30 give 0.70, 0.85 and 1.0.
  struct Case {
    float t, k;
  } cases[] = {{0.05f, 0.70f}, {0.025f, 0.85f}, {1.0f / 60.0f, 1.0f}};
  int i = 0;
  for (const Case& c : cases) {
    const std::string sec = strlib::Padded("CH" + std::to_string(++i), 8);
    Tube(sec, 1.0f, c.t);
    // Each chord gets its own joints, 10 apart in z, so no joint is shared between the cases.
    const std::int32_t jc = Joint(strlib::Padded("K" + std::to_string(i), 8), {0, 0, 10.0f * i});
    const std::int32_t ch = Member(strlib::Padded("CM" + std::to_string(i), 8), jc,
                                   Joint(strlib::Padded("L" + std::to_string(i), 8), {10, 0, 10.0f * i}),
                                   {{40 + i, 10, sec, "    S355"}}, {1, 1});
    const std::int32_t br = Member(strlib::Padded("BM" + std::to_string(i), 8), jc,
                                   Joint(strlib::Padded("M" + std::to_string(i), 8), {5, 5, 10.0f * i}),
                                   {{50 + i, 7, "   BRACE", "    S355"}}, {2, 0});
    std::array<std::int32_t, 2> cho = {ch, -1};
    std::int32_t n = 2;
    const dbx::Fld mc = dbx::Resolve("MEM.CHO");
    ds::DSIA01(ds::JPUT, mc.tab, br, mc.fld, cho, 2, n);
    float ky = 0, kz = 0;
    std::int32_t st = 9;
    kolvanter::access::BRKFAC(br, ky, kz, st);
    EXPECT_EQ(st, 0) << c.t;
    EXPECT_NEAR(ky, c.k, 1e-6) << c.t;
    EXPECT_EQ(kz, ky) << c.t;
  }
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// The plain chord has one wall thickness over its full length, so the length runs to its far end,
// 10 - 0.25 = 9.75, and the ratio is 1. The canned chord gives 1.75 and 0.04 / 0.08 = 0.5.
TEST_F(Joints, CanBeyondTheBraceFootprint) {
  // A chord with a can of 2.0 at J2 (wall 0.08) and wall 0.04 beyond; a
  // brace at right angles: the can reaches 2.0 - 0.25 past the far edge
  // of the footprint, and the wall beyond is half the can's.
  Tube("     CAN", 1.0f, 0.08f);
  Tube("    THIN", 1.0f, 0.04f);
  const std::int32_t j2 = Joint("      J2", {0, 20, 0});
  const std::int32_t canned = Member("      C5", j2, Joint("      J3", {10, 20, 0}),
                                     {{60, 2, "     CAN", "    S355"}, {61, 8, "    THIN", "    S355"}}, {1, 1});
  const std::int32_t plain = Member("      C6", j2, Joint("      J4", {-10, 20, 0}),
                                    {{62, 10, "    THIN", "    S355"}}, {1, 1});
  const std::int32_t brace = Member("      B9", j2, Joint("      J5", {0, 25, 0}), {{63, 5, "   BRACE", "    S355"}});
  struct Case {
    std::int32_t chord;
    float len, ratio;
  } cases[] = {{canned, 2.0f - 0.25f, 0.5f}, {plain, 10.0f - 0.25f, 1.0f}};
  for (const Case& c : cases) {
    std::array<float, 2> out{};
    std::int32_t st = 10;
    kolvanter::access::MEMJGE(brace, c.chord, j2, 0.5f, 1.0f, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(out[0], c.len, 1e-5);
    EXPECT_NEAR(out[1], c.ratio, 1e-6);
  }
}

}  // namespace
}  // namespace acctest
