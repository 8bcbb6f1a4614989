// The result rows of a member's fatigue check: the worse side of a weld,
// the smallest damage, the verdict, the life basis and the row layout.
#include <cmath>
#include <memory>

#include "kolvanter/src/rowstore/rowstore.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

namespace rowstore = kolvanter::rowstore;

// One position of a member handed to the rows.
struct FatRowPosition {
  float rel, damage;
  std::string text;
  float safety = 1.0f;
};

// The member's arrays and the rows built from them.
struct FatRowMember {
  explicit FatRowMember(const std::vector<FatRowPosition>& ps, std::string_view joint = "YT") {
    for (std::size_t i = 0; i < ps.size(); ++i) {
      const int p = static_cast<int>(i + 1);
      rel[i] = ps[i].rel;
      damage[i] = ps[i].damage;
      safety[i] = ps[i].safety;
      cycles[i] = 1000.0f * static_cast<float>(p);
      worstHot[i] = 7;
      Put(a.posText, 16, p, ps[i].text);
      Put(a.snName, 16, p, "USER-C");
      Put(a.rule, 16, p, "GLOBAL");
      Put(a.symmetry, 16, p, "UNIFORM");
      Put(a.jointType, 7, p, joint);
      secType[i].assign("GPIPE");
      secName[i].assign("P" + std::to_string(p));
      a.tcf[i] = 1.1f;
      a.reduction[i] = 0.9f;
      for (int j = 1; j <= 18; ++j) a.jointPar[fat::JparAt(j, p)] = static_cast<float>(j);
      a.jointPar[fat::JparAt(18, p)] = 3.1415927f / 2.0f;
      a.jointPar[fat::JparAt(7, p)] = 3.1415927f / 4.0f;
      for (int h = 1; h <= 24; ++h)
        for (int c = 1; c <= 6; ++c) a.scf[fat::ScfAt(c, h, p)] = static_cast<float>(10 * c + h) / 10.0f;
    }
    rows->rtxt.fill(strlib::FText<16>("**"));
    fat::FatRowInput in;
    in.npos = static_cast<std::int32_t>(ps.size());
    in.rel = rel;
    in.damage = damage;
    in.cycles = cycles;
    in.worstHot = worstHot;
    in.snName = {a.snName, 16};
    in.posText = {a.posText, 16};
    in.rule = {a.rule, 16};
    in.symmetry = {a.symmetry, 16};
    in.jointType = {a.jointType, 7};
    in.tcf = a.tcf;
    in.reduction = a.reduction;
    in.jointPar = a.jointPar;
    in.scf = a.scf;
    in.safety = safety;
    in.life = 20.0f;
    fat::FatRowOutput out{*rows, rowRel, secType, secName};
    fat::FATROW(in, out);
    count = out.count;
  }
  static void Put(std::string& s, int len, int i, std::string_view t) {
    strlib::AssignPadded(std::span<char>(s).subspan(static_cast<std::size_t>((i - 1) * len), static_cast<std::size_t>(len)), t);
  }
  std::string Text(int m, int k) { return std::string(rows->Rtxt(m, k).trimmed()); }

  FatArrays a;
  std::vector<float> rel = std::vector<float>(300), damage = std::vector<float>(300),
                     safety = std::vector<float>(300), cycles = std::vector<float>(300),
                     rowRel = std::vector<float>(300, -1.0f);
  std::vector<std::int32_t> worstHot = std::vector<std::int32_t>(300);
  std::vector<strlib::FText<8>> secType = std::vector<strlib::FText<8>>(300),
                                secName = std::vector<strlib::FText<8>>(300);
  std::unique_ptr<rowstore::MemberRunContext> rows = std::make_unique<rowstore::MemberRunContext>();
  std::int32_t count = 0;
};

TEST(FatigueRows, TheWorseSideOfAWeldIsKept) {
  struct Case {
    const char* what;
    std::vector<FatRowPosition> positions;
    std::vector<float> rowDamages;
    std::vector<std::string> texts;  // the position texts afterwards
  };
  const std::vector<Case> cases = {
      {"second side worse", {{0.0f, 0.02f, "BOTH-SIDES"}, {0.0f, 0.05f, "BOTH-SIDES"}}, {0.05f}, {"$NONE", "BOTH-SIDES"}},
      {"first side worse", {{0.0f, 0.05f, "BOTH-SIDES"}, {0.0f, 0.02f, "BOTH-SIDES"}}, {0.05f}, {"BOTH-SIDES", "$NONE"}},
      {"a tie keeps the second", {{1.0f, 0.03f, "BOTH-SIDES"}, {1.0f, 0.03f, "BOTH-SIDES"}}, {0.03f}, {"$NONE", "BOTH-SIDES"}},
      {"one side only", {{0.0f, 0.02f, "BOTH-SIDES"}, {0.0f, 0.05f, "CHORD-SIDE"}}, {0.02f, 0.05f}, {"BOTH-SIDES", "CHORD-SIDE"}},
      {"different places", {{0.0f, 0.02f, "BOTH-SIDES"}, {0.5f, 0.05f, "BOTH-SIDES"}}, {0.02f, 0.05f}, {"BOTH-SIDES", "BOTH-SIDES"}},
      {"no result", {{0.0f, 0.02f, "$NONE"}, {1.0f, 0.05f, "Midpoint"}}, {0.05f}, {"$NONE", "Midpoint"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FatRowMember m(c.positions);
    ASSERT_EQ(m.count, static_cast<std::int32_t>(c.rowDamages.size()));
    for (int k = 1; k <= m.count; ++k) {
      EXPECT_FLOAT_EQ(m.rows->Resv(1, k), c.rowDamages[static_cast<std::size_t>(k - 1)]);
      EXPECT_FLOAT_EQ(m.rows->Ufpos(k), c.rowDamages[static_cast<std::size_t>(k - 1)]);
      EXPECT_FLOAT_EQ(m.rows->Resv(2, k), 20.0f / c.rowDamages[static_cast<std::size_t>(k - 1)]);
    }
    for (std::size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(m.a.Text(m.a.posText, 16, static_cast<int>(i + 1)), c.texts[i]);
  }
  // The kept row carries its own position's place and section.
  FatRowMember m({{0.0f, 0.01f, "Brace-side"}, {0.3f, 0.02f, "BOTH-SIDES"}, {0.3f, 0.05f, "BOTH-SIDES"}});
  ASSERT_EQ(m.count, 2);
  EXPECT_EQ(m.rowRel[1], 0.3f);
  EXPECT_EQ(m.secName[1].trimmed(), "P3");
  EXPECT_EQ(m.rows->iworst, 2);
  EXPECT_FLOAT_EQ(m.rows->ufmax, 0.05f);
}

TEST(FatigueRows, DamageLifeAndVerdict) {
  struct Case {
    float damage, safety, rowDamage, life;
    std::string verdict;
  };
  const std::vector<Case> cases = {
      {0.0f, 1.0f, 1.0e-10f, 2.0e11f, ""},        // the smallest damage reported
      {0.05f, 1.0f, 0.05f, 400.0f, ""},
      {1.0f, 1.0f, 1.0f, 20.0f, ""},              // exactly 1 passes
      {1.0000001f, 1.0f, 1.0000001f, 20.0f / 1.0000001f, "**Fail**"},
      {0.05f, 0.0f, 0.05f, 400.0f, ""},           // no safety factor: the life itself
      {0.05f, 3.0f, 0.05f, 1200.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    SCOPED_TRACE(c.safety);
    FatRowMember m({{0.5f, c.damage, "Midpoint", c.safety}});
    ASSERT_EQ(m.count, 1);
    EXPECT_FLOAT_EQ(m.rows->Resv(1, 1), c.rowDamage);
    EXPECT_FLOAT_EQ(m.rows->Resv(2, 1), c.life);
    EXPECT_EQ(m.rows->Pmsg(1).view().substr(0, 8), strlib::Padded(c.verdict, 8));
    EXPECT_EQ(m.rows->Pmsg(1).trimmed(), c.verdict);
  }
}

TEST(FatigueRows, APositionOfNaNDamageFailsTheRow) {
  // A hot spot that met a stress that is not finite leaves its position
  // the damage NaN: the position is a failure with its own outcome and
  // governs the row whatever comes after it.
  FatRowMember m({{0.0f, 0.2f, "Midpoint"}, {0.5f, std::nanf(""), "Midpoint"}, {1.0f, 0.5f, "Midpoint"}});
  ASSERT_EQ(m.count, 3);
  EXPECT_TRUE(std::isnan(m.rows->ufmax));
  EXPECT_EQ(m.rows->iworst, 2);
  EXPECT_TRUE(std::isnan(m.rows->Ufpos(2)));
  EXPECT_EQ(m.rows->Pmsg(2).trimmed(), rowstore::kNotFiniteFailure);
  EXPECT_EQ(m.rows->Pmsg(1).trimmed(), "");
  EXPECT_FLOAT_EQ(m.rows->Ufpos(3), 0.5f);
}

TEST(FatigueRows, NoResultAtAnyPositionGivesNoRow) {
  FatRowMember m({{0.0f, 0.5f, "$NONE"}, {1.0f, 0.7f, "$NONE"}});
  EXPECT_EQ(m.count, 0);
  EXPECT_EQ(m.rows->ufmax, 0.0f);
  EXPECT_EQ(m.rows->iworst, 1);
}

TEST(FatigueRows, ValuesAndLayoutOfARow) {
  FatRowMember m({{0.5f, 0.25f, "Midpoint"}});
  ASSERT_EQ(m.count, 1);
  EXPECT_EQ(m.rows->Nres(1), 25);
  const float deg = 180.0f / 3.1415927f;
  // Hot spot 7 is the worst; SCF(c, h) = (10c + h) / 10.
  const std::vector<std::pair<int, float>> values = {
      {1, 0.25f}, {2, 80.0f},  {4, 7.0f},   {6, 1.7f},   {7, 5.7f},   {8, 6.7f},
      {10, 3.1415927f / 2.0f * deg}, {12, 5.0f}, {13, 6.0f}, {14, 14.0f}, {15, 1.1f}, {16, 0.9f},
      {17, 1000.0f}, {18, 3.1415927f / 4.0f * deg}, {20, 1.0f}, {21, 2.0f}, {22, 3.0f}, {23, 4.0f},
      {24, 1.7f}, {25, 1.1f}};
  for (const auto& [slot, want] : values) EXPECT_NEAR(m.rows->Resv(slot, 1), want, 1e-4f * std::fabs(want)) << slot;
  const std::vector<std::pair<int, std::string>> texts = {
      {3, "Midpoint"}, {5, "GLOBAL"}, {9, "USER-C"}, {11, "UNIFORM"}, {19, "YT"}};
  for (const auto& [slot, want] : texts) {
    EXPECT_EQ(m.Text(slot, 1), want) << slot;
    EXPECT_EQ(m.rows->Resv(slot, 1), 0.0f) << slot;
  }
  for (int slot : {1, 2, 4, 6, 17, 25}) EXPECT_EQ(m.Text(slot, 1), "**") << slot;
  for (int v = 1; v <= 25; ++v) {
    const int line = v <= 9 ? 1 : v <= 17 ? 2 : 3;
    const int column = line == 1 ? v : line == 2 ? v - 8 : v - 16;
    EXPECT_EQ(m.rows->Ipf(1, v), line) << v;
    EXPECT_EQ(m.rows->Ipf(2, v), column) << v;
  }
}

TEST(FatigueRows, AKttJointTakesItsSecondBrace) {
  FatRowMember m({{0.5f, 0.25f, "Midpoint"}}, "KTT/LDP");
  ASSERT_EQ(m.count, 1);
  EXPECT_EQ(m.rows->Resv(12, 1), 8.0f);
  EXPECT_EQ(m.rows->Resv(13, 1), 9.0f);
  EXPECT_EQ(m.rows->Resv(14, 1), 15.0f);
  EXPECT_NEAR(m.rows->Resv(18, 1), 10.0f * 180.0f / 3.1415927f, 1e-3f);
  EXPECT_EQ(m.Text(19, 1), "KTT/LDP");
}

}  // namespace
}  // namespace fattest
