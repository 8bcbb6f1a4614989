// Cans and stubs: their automatic lengths at a joint of a chord and a
// brace, and the writing of an end segment with the check positions built
// again.
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using ::testing::ElementsAre;

class Cans : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    Tube("     CAN", 1.2f, 0.08f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    jb = Joint("    J103", {0, 5, 0});
    chord = Member("      CH", j1, j2, Basic(1, 10.0f), {1, 1});
    Cosines(chord, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    brace = Member("      BR", j1, jb, Basic(2, 5.0f), {2, -3});
    Cosines(brace, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    SetChord(j1, chord);
    SetChord(j2, chord);
    Lines();
  }
  // A basic member's segments: zero-length ends around element E.
  static std::vector<Segment> Basic(std::int32_t e, float len) {
    return {{e, 0.0f, "      P1", "    S355"}, {e, len, "      P1", "    S355"},
            {e, 0.0f, "      P1", "    S355"}};
  }
  static void SetChord(std::int32_t j, std::int32_t m) {
    std::array<std::int32_t, 2> c = {m, -1};
    const dbx::Fld f = dbx::Resolve("JNT.CHO");
    std::int32_t n = 2;
    ds::DSIA01(ds::JPUT, f.tab, j, f.fld, c, 2, n);
  }
  static std::vector<float> Lengths(std::int32_t m) {
    return dbx::GetReals(dbx::Resolve("MEM.LEN"), m, 150);
  }
  std::int32_t j1 = 0, j2 = 0, jb = 0, chord = 0, brace = 0;
};

TEST_F(Cans, CanAndStubLengthsFromTheWeldToes) {
  // The 90-degree brace of diameter 1.0 reaches 0.5 along the chord from
  // the joint, and the chord 0.5 along the brace.
  struct Case {
    bool can;
    std::int32_t member;
    std::string_view section;
    float minLength, factor, length;
    std::int32_t status;
  };
  const Case cases[] = {
      {true, chord, "     CAN", 0.0f, 0.25f, 0.5f + 0.3f, 0},   // 0.25 x 1.2 free
      {true, chord, "     CAN", 0.5f, 0.25f, 0.5f + 0.5f, 0},   // the least free length
      {false, brace, "      P1", 0.0f, 1.0f, 0.5f + 1.0f, 0},
      {false, chord, "      P1", 0.0f, 1.0f, 0.0f, -2},        // a stub on the chord
      {true, chord, "   NOSEC", 0.0f, 0.25f, 0.0f, -1},
  };
  for (const Case& c : cases) {
    float len = -9.0f;
    std::int32_t st = 9;
    if (c.can) {
      kolvanter::access::CANLEN(c.member, j1, "", "", c.section, c.minLength, c.factor, len, st);
    } else {
      kolvanter::access::STBLEN(c.member, j1, "", "", c.section, c.minLength, c.factor, len, st);
    }
    EXPECT_EQ(st, c.status) << c.section << c.minLength;
    EXPECT_NEAR(len, c.length, 1e-5) << c.section << c.minLength;
  }
}

TEST_F(Cans, ChordWithoutBracesGetsNoCan) {
  float len = -9.0f;
  std::int32_t st = 9;
  kolvanter::access::CANLEN(chord, j2, "", "", "     CAN", 0.0f, 0.25f, len, st);
  EXPECT_EQ(len, 0.0f);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Has(Lines(), "Can length for chord      CH in joint    J102 will be set to zero."));
}

TEST_F(Cans, EndSegmentTakesItsLengthFromTheBody) {
  std::int32_t st = 9;
  kolvanter::access::MEMSEG(chord, j1, "", "     CAN", 2.0f, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lengths(chord), ElementsAre(2.0f, 8.0f, 0.0f));
  EXPECT_THAT(dbx::GetTexts(dbx::Resolve("MEM.SEC"), chord, 150, 8),
              ElementsAre("     CAN", "      P1", "      P1"));
  // A blank material: the can takes the body's.
  EXPECT_THAT(dbx::GetTexts(dbx::Resolve("MEM.MAT"), chord, 150, 8),
              ElementsAre("    S355", "    S355", "    S355"));
  // New code-check positions with the section change at 0.2.
  const std::int32_t chk = dbx::GetInt(dbx::Resolve("MEM.CHK"), chord);
  ASSERT_GT(chk, 0);
  const auto vals = dbx::GetReals(dbx::Resolve("POS.VAL"), chk, 300);
  EXPECT_TRUE(std::any_of(vals.begin(), vals.end(), [](float v) { return std::fabs(v - 0.2f) < 1e-5; }))
      << ::testing::PrintToString(vals);
  // Removing the can gives its length back to the body.
  kolvanter::access::MEMSEG(chord, j1, "", "", -1.0f, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lengths(chord), ElementsAre(0.0f, 10.0f, 0.0f));
}

TEST_F(Cans, LengthLimitAndEndOfAMemberOfSeveralElements) {
  // At most 0.99 of the available length.
  std::int32_t st = 9;
  kolvanter::access::MEMSEG(chord, j2, "", "     CAN", 0.99f * 10.0f + 0.01f, st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(Has(Lines(), "Given length too long,"));
  EXPECT_THAT(Lengths(chord), ElementsAre(0.0f, 10.0f, 0.0f));
  kolvanter::access::MEMSEG(chord, j2, "", "     CAN", 0.99f * 10.0f, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lengths(chord)[2], 0.99f * 10.0f);
  // Two elements of 4 and 6: a can of 5 empties the first and takes 1 of
  // the second.
  const std::int32_t two = Member("      TW", j1, j2,
                                  {{5, 0, "      P1", "    S355"}, {5, 4, "      P1", "    S355"},
                                   {6, 6, "      P1", "    S355"}, {6, 0, "      P1", "    S355"}});
  kolvanter::access::MEMSEG(two, j1, "    S420", "     CAN", 5.0f, st);
  EXPECT_EQ(st, 0);
  EXPECT_THAT(Lengths(two), ElementsAre(5.0f, 0.0f, 5.0f, 0.0f));
  EXPECT_EQ(dbx::GetTexts(dbx::Resolve("MEM.MAT"), two, 150, 8)[0], "    S420");
  // A joint at neither end.
  kolvanter::access::MEMSEG(two, jb, "", "", 1.0f, st);
  EXPECT_EQ(st, 1);
  EXPECT_FALSE(Lines().empty());
}

TEST_F(Cans, FatigueDataOfPositionsThatStay) {
  std::int32_t st = 9;
  kolvanter::access::MEMSEG(chord, j1, "", "     CAN", 2.0f, st);
  ASSERT_EQ(st, 0);
  // The user's curve on every fatigue position at end 2.
  const dbx::Fld fck = dbx::Resolve("MEM.FCK"), val = dbx::Resolve("POS.VAL"),
                 snc = dbx::Resolve("POS.SNC");
  std::int32_t rec = dbx::GetInt(fck, chord);
  ASSERT_GT(rec, 0);
  auto vals = dbx::GetReals(val, rec, 300);
  auto curves = dbx::GetTexts(snc, rec, 300, 16);
  ASSERT_EQ(curves.size(), vals.size());
  std::string chars;
  for (std::size_t i = 0; i < vals.size(); ++i) chars += strlib::Padded(vals[i] == 1.0f ? "USER" : curves[i], 16);
  std::int32_t n = static_cast<std::int32_t>(vals.size()), nchr = 16;
  ds::DSCA01(ds::JPUT, snc.tab, rec, snc.fld, ds::DsTexts{chars, 16}, n, n, nchr);
  // A longer can moves the section change from 0.2 to 0.3.
  kolvanter::access::MEMSEG(chord, j1, "", "     CAN", 3.0f, st);
  ASSERT_EQ(st, 0);
  rec = dbx::GetInt(fck, chord);
  vals = dbx::GetReals(val, rec, 300);
  curves = dbx::GetTexts(snc, rec, 300, 16);
  ASSERT_EQ(curves.size(), vals.size());
  bool sawEnd2 = false, sawNew = false;
  for (std::size_t i = 0; i < vals.size(); ++i) {
    if (vals[i] == 1.0f) {
      sawEnd2 = true;
      EXPECT_EQ(curves[i], strlib::Padded("USER", 16)) << i;
    } else {
      if (std::fabs(vals[i] - 0.3f) < 1e-4) sawNew = true;
      EXPECT_EQ(curves[i], strlib::Padded("RYX-X", 16)) << i;
    }
  }
  EXPECT_TRUE(sawEnd2);
  EXPECT_TRUE(sawNew) << ::testing::PrintToString(vals);
}

}  // namespace
}  // namespace acctest
