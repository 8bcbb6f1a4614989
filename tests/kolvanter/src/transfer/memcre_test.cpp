// Combined members from lines of basic members: the joined segments, the
// marks of absorption, kinks that stop the search, and the renaming of an
// element that has the new member's name.
#include <cmath>

#include "kolvanter/src/transfer/transfer.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;
namespace dbx = kolvanter::dbx;

class Combined : public acctest::AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    kolvanter::session::kvunit.isess = 4;
    Lines();
  }
  // A basic member NAME of element E from joint A to joint B, its local
  // axes x along A->B.
  std::int32_t Basic(std::string_view name, std::int32_t e, std::int32_t a, std::int32_t b) {
    return BasicMember(name, e, a, b, "      P1", "    S355");
  }
  static std::int32_t Create(std::string name, std::string j1, std::string j2,
                             std::vector<std::int32_t> given = {}) {
    // Names as a dialog gives them: right-justified.
    auto right = [](const std::string& t) { return std::string(8 - t.size(), ' ') + t; };
    name = right(name);
    j1 = right(j1);
    j2 = right(j2);
    std::int32_t result = -9;
    kolvanter::transfer::MEMCRE(name, "Leg A1", j1, j2, 0, given, static_cast<std::int32_t>(given.size()),
                      result);
    return result;
  }
  static std::int32_t Key(std::string_view field, std::int32_t rec) {
    return dbx::GetInt(dbx::Resolve(field), rec);
  }
};

TEST_F(Combined, TwoElementsInLine) {
  // b runs against the member in the second case.
  for (bool against : {false, true}) {
    SCOPED_TRACE(against);
    SuperelementDirectory(against ? 4 : 3);
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), jm = Joint("      JM", {0, 0, 4}),
                       j2 = Joint("      J2", {0, 0, 10});
    const std::int32_t a = Basic("       7", 7, j1, jm);
    const std::int32_t b = against ? Basic("       8", 8, j2, jm) : Basic("       8", 8, jm, j2);
    Lines();
    EXPECT_EQ(Create("LEG", "J1", "J2"), 2);
    const std::int32_t m = dbx::FindByName(dbx::Resolve("MEM.NAM"), "     LEG");
    ASSERT_GT(m, 0);
    EXPECT_THAT(dbx::GetReals(dbx::Resolve("MEM.LEN"), m, 150), ElementsAre(0.0f, 4.0f, 6.0f, 0.0f));
    if (against) {
      EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.CON"), m, 150), ElementsAre(7, 7, -8, -8));
    } else {
      EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.CON"), m, 150), ElementsAre(7, 7, 8, 8));
    }
    EXPECT_EQ(Key("MEM.TYP", m), 99);
    EXPECT_EQ(Key("MEM.KEY", m), 4);
    EXPECT_EQ(strlib::Trimmed(dbx::GetText(dbx::Resolve("MEM.TXT"), m, 72)), "Leg A1");
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2), ElementsAre(j1, j2));
    EXPECT_LT(Key("MEM.KEY", a), 0);
    EXPECT_LT(Key("MEM.KEY", b), 0);
    // The inner joint is used by no other member; the end joints list the
    // new member in place of the elements.
    EXPECT_LT(Key("JNT.KEY", jm), 0);
    EXPECT_GT(Key("JNT.KEY", j1), 0);
    const auto l1 = dbx::GetInts(dbx::Resolve("JNT.MEM"), j1, 80);
    EXPECT_NE(std::find(l1.begin(), l1.end(), m), l1.end());
    EXPECT_EQ(std::find(l1.begin(), l1.end(), a), l1.end());
    EXPECT_GT(Key("MEM.CHK", m), 0);
    EXPECT_GT(Key("MEM.FCK", m), 0);
    EXPECT_EQ(dbx::GetTexts(dbx::Resolve("MEM.CBK"), m, 10, 21)[0], strlib::Padded("A", 21));
    const auto rbk = dbx::GetReals(dbx::Resolve("MEM.RBK"), m, 11);
    ASSERT_EQ(rbk.size(), 11u);
    EXPECT_FLOAT_EQ(rbk[0], 10.0f);
    // An absorbed element is never taken again: from J1 the new member
    // leads past JM, and nothing is left to come back.
    EXPECT_EQ(Create("LEG2", "J1", "JM"), 0);
  }
}

TEST_F(Combined, KinksStopTheSearch) {
  // A short element of 2 along x, then 18 turned by the kink: 4 degrees
  // passes (offset 2 tan 4 within 1/100 of the joint distance), 6 does not.
  struct Case {
    float degrees;
    std::int32_t result;
  };
  std::int32_t dir = 3;
  for (const Case c : {Case{4.0f, 2}, Case{6.0f, 0}}) {
    SCOPED_TRACE(c.degrees);
    SuperelementDirectory(dir++);
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    const float r = c.degrees * 3.1415927f / 180.0f;
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), jm = Joint("      JM", {2, 0, 0}),
                       j2 = Joint("      J2", {2 + 18 * std::cos(r), 18 * std::sin(r), 0});
    Basic("       1", 1, j1, jm);
    Basic("       2", 2, jm, j2);
    Lines();
    EXPECT_EQ(Create("K", "J1", "J2"), c.result);
    const auto lines = Lines();
    EXPECT_EQ(Has(lines, "since no consecutive line of elements were found"), c.result == 0)
        << ::testing::PrintToString(lines);
    EXPECT_EQ(dbx::FindByName(dbx::Resolve("MEM.NAM"), "       K") > 0, c.result > 0);
  }
}

TEST_F(Combined, GivenElementsAndTheRenamedElement) {
  const std::int32_t j1 = Joint("      J1", {0, 0, 0}), jm = Joint("      JM", {0, 0, 5}),
                     j2 = Joint("      J2", {0, 0, 10});
  // A brace at the inner joint keeps that joint in use.
  const std::int32_t jb = Joint("      JB", {5, 0, 5});
  const std::int32_t a = Basic("      A1", 1, j1, jm);
  Basic("       2", 2, jm, j2);
  const std::int32_t br = Basic("      BR", 3, jb, jm);
  Lines();
  EXPECT_EQ(Create("a1", "j1", "j2", {j1, jm}), 0);  // joints are not members
  Lines();
  const std::int32_t b = dbx::FindByName(dbx::Resolve("MEM.NAM"), "       2");
  EXPECT_EQ(Create("a1", "j1", "j2", {a, b}), 2);
  // The element that had the member's name is renamed and hidden.
  EXPECT_EQ(dbx::GetText(dbx::Resolve("MEM.NAM"), a, 8), "     _A1");
  EXPECT_EQ(Key("MEM.KEY", a), -1);
  const std::int32_t m = dbx::FindByName(dbx::Resolve("MEM.NAM"), "      A1");
  ASSERT_GT(m, 0);
  EXPECT_NE(m, a);
  EXPECT_GT(Key("JNT.KEY", jm), 0);
  const auto lm = dbx::GetInts(dbx::Resolve("JNT.MEM"), jm, 80);
  EXPECT_NE(std::find(lm.begin(), lm.end(), br), lm.end());
  EXPECT_EQ(std::find(lm.begin(), lm.end(), a), lm.end());
  EXPECT_EQ(Create("X", "J1", "NOWHERE"), 0);
  EXPECT_TRUE(Has(Lines(), "No Joint with this name:  NOWHERE"));
}

TEST_F(Combined, SegmentCountsOfLongChains) {
  // N elements of length 1 along z: the end entries of zero length go
  // when the lists would pass 150 entries.
  struct Case {
    int n;
    std::int32_t result;
    std::size_t entries;
    bool zeroFirst, zeroLast;
  };
  const Case cases[] = {{147, 147, 149, true, true},
                        {148, 148, 149, false, true},
                        {150, 150, 150, false, false},
                        {151, 0, 0, false, false}};
  std::int32_t dir = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    SuperelementDirectory(dir++);
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    std::vector<std::int32_t> joints, elems;
    for (int k = 0; k <= c.n; ++k)
      joints.push_back(Joint(strlib::Padded("", 4) + "J" + std::to_string(1000 + k).substr(1),
                             {0, 0, static_cast<float>(k)}));
    for (int k = 0; k < c.n; ++k)
      elems.push_back(Basic(strlib::Padded("", 4) + "E" + std::to_string(1000 + k).substr(1), k + 1,
                            joints[static_cast<std::size_t>(k)],
                            joints[static_cast<std::size_t>(k + 1)]));
    Lines();
    EXPECT_EQ(Create("LONG", "J000", "J" + std::to_string(1000 + c.n).substr(1), elems), c.result);
    const auto lines = Lines();
    if (c.result == 0) {
      EXPECT_TRUE(Has(lines, "since the number of sections will exceed 150, defined as the maximum limit."))
          << ::testing::PrintToString(lines);
      continue;
    }
    const std::int32_t m = dbx::FindByName(dbx::Resolve("MEM.NAM"), "    LONG");
    ASSERT_GT(m, 0);
    const auto len = dbx::GetReals(dbx::Resolve("MEM.LEN"), m, 200);
    ASSERT_EQ(len.size(), c.entries);
    EXPECT_EQ(len.front() == 0.0f, c.zeroFirst);
    EXPECT_EQ(len.back() == 0.0f, c.zeroLast);
  }
}

}  // namespace
}  // namespace trxtest
