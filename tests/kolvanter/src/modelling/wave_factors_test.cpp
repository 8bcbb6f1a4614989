// The wave load factor dialog over deterministic wave directions written
// in the common directory by the test: the lookup of a typed direction by
// its key, the show of equal and differing factors, the row labels, and
// the assignment of one or individual factors.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

class WaveFactors : public ModellingTest {
 protected:
  // A direction of DEGREES with wave HEIGHTS and their FACTORS, made in
  // directory 1 with room for one factor per height.
  static std::int32_t Direction(float degrees, const std::vector<float>& heights, std::vector<float> factors) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld dir = dbx::Resolve("DWD.DIR"), hgt = dbx::Resolve("DWD.HGT"), daf = dbx::Resolve("DWD.DAF"),
                   occ = dbx::Resolve("DWD.OCC");
    const std::int32_t n = static_cast<std::int32_t>(heights.size());
    const std::int32_t sizes[] = {n, n, n}, fields[] = {hgt.fld, daf.fld, occ.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dir.tab, 3, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutInt(dir, rec, 36000 + static_cast<std::int32_t>(std::lround(100.0f * degrees)));
    dbx::PutReal(dbx::Resolve("DWD.ANG"), rec, degrees * 3.1415927f / 180.0f);
    std::vector<float> h = heights;
    std::int32_t cnt = n;
    ds::DSRA01(ds::JPUT, hgt.tab, rec, hgt.fld, h, n, cnt);
    std::int32_t m = static_cast<std::int32_t>(factors.size());
    cnt = m;
    if (m > 0) ds::DSRA01(ds::JPUT, daf.tab, rec, daf.fld, factors, m, cnt);
    return rec;
  }
  static std::vector<float> Factors(std::int32_t rec) {
    dbx::DirGuard g;
    g.set(1);
    return dbx::GetReals(dbx::Resolve("DWD.DAF"), rec, 10);
  }
  static int Wlf(std::string_view action) {
    const int st = Run(modelling::KCAWLF, action);
    EXPECT_EQ(dbx::CurrentDir(), 2) << action;
    return st;
  }
  static std::vector<float> ShownList(std::string_view ident) {
    std::vector<float> v(20, 0.0f);
    int n = 0, st = 0;
    lorvix::XSGRVC(ident, v, 20, n, st);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }
};

TEST_F(WaveFactors, NoDirections) {
  for (std::string_view act : {"Ass+Wlf+Dir+Fil", "Ass+Wlf+Fac+Fil", "Ass+Wlf+Acc"}) {
    SCOPED_TRACE(act);
    EXPECT_EQ(Wlf(act), 1);
    EXPECT_EQ(Level("No deterministic wave directions exist"), 2);
    EXPECT_THAT(Lines(), ElementsAre("No deterministic wave directions exist"));
  }
}

TEST_F(WaveFactors, ATypedDirectionIsFoundByItsKey) {
  const std::int32_t d45 = Direction(45.0f, {8, 5, 2, 1}, {1, 1, 1, 1});
  Direction(-90.0f, {3}, {1});
  {
    dbx::DirGuard g;
    g.set(1);
    EXPECT_EQ(Int("DWD.DIR", d45), 40500);
  }
  EXPECT_EQ(Wlf("Ass+Wlf+Dir+Fil"), 0);
  EXPECT_THAT(ShownList("WavDir"), ElementsAre(-90.0f, 45.0f));
  // The dialog hands the chosen direction back as one value.
  lorvix::LxAiDelete("WavDir");
  Value("WavDir", 44.996f);
  Text("Distr", "Same");
  EXPECT_EQ(Wlf("Ass+Wlf+Dir+Upd"), 0);
  EXPECT_EQ(Shown("Distr"), "SAME");
  Value("WavDir", 44.994f);
  EXPECT_EQ(Wlf("Ass+Wlf+Dir+Upd"), 1);
  EXPECT_EQ(Level("Wave direction      44.994 does not exist"), 2);
  EXPECT_THAT(Lines(), ElementsAre("Wave direction      44.994 does not exist"));
}

TEST_F(WaveFactors, ShowTellsEqualFromDifferingFactors) {
  struct Case {
    float degrees;
    std::vector<float> factors;
    std::string asked, shown;
  };
  const Case cases[] = {
      {10.0f, {1.0f, 1.0005f, 1.0f}, "Same", "SAME"},
      {20.0f, {1.0f, 1.002f}, "Same", "INDIVIDUAL"},
      {30.0f, {1.0f, 1.0f}, "Individual", "INDIVIDUAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    std::vector<float> heights(c.factors.size(), 4.0f);
    Direction(c.degrees, heights, c.factors);
    Value("WavDir", c.degrees);
    Text("Distr", c.asked);
    EXPECT_EQ(Wlf("Ass+Wlf+Pro+Upd"), 0);
    EXPECT_EQ(Shown("Distr"), c.shown);
    EXPECT_EQ(ShownReal("LoaFac"), 1.0f);
    EXPECT_EQ(ShownList("WlfVec"), c.factors);
  }
}

// The dialog fills its factor list as it opens, before a direction has
// been chosen: the fill then gives no rows and lets the dialog open; a
// show or an accept without a direction is refused.
TEST_F(WaveFactors, WithoutAChosenDirection) {
  Direction(45.0f, {8, 5}, {1, 1});
  lorvix::LxAiDelete("WavDir");
  lorvix::LxAiDelete("WlfVec");
  for (std::string_view act : {"Ass+Wlf+Fac+Fil", "Ass+Wlf+Pro+Fac+Fil"}) {
    SCOPED_TRACE(act);
    EXPECT_EQ(Wlf(act), 0);
    EXPECT_TRUE(List("WlfVec", 36).empty());
    EXPECT_TRUE(Lines().empty());
  }
  for (std::string_view act : {"Ass+Wlf+Dir+Upd", "Ass+Wlf+Acc"}) {
    SCOPED_TRACE(act);
    EXPECT_EQ(Wlf(act), 1);
  }
}

TEST_F(WaveFactors, LabelsAndAssignments) {
  const std::int32_t rec = Direction(45.0f, {8, 5.5f, 2, 1}, {1, 1, 1, 1});
  Value("WavDir", 45.0f);
  lorvix::LxAiDelete("WlfVec");
  EXPECT_EQ(Wlf("Ass+Wlf+Fac+Fil"), 0);
  const auto labels = List("WlfVec", 36);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[1], "Factor for wave with H = 5.5");
  Text("Distr", "same");
  Value("LoaFac", 1.2f);
  EXPECT_EQ(Wlf("Ass+Wlf+Acc"), 0);
  EXPECT_THAT(Factors(rec), ElementsAre(1.2f, 1.2f, 1.2f, 1.2f));
  EXPECT_THAT(Lines(), ElementsAre("Wave direction      45.00 updated"));
  EXPECT_EQ(Shown("Distr"), "SAME");
  // A negative factor becomes 0.
  Value("LoaFac", -2.0f);
  EXPECT_EQ(Wlf("Ass+Wlf+Acc"), 0);
  EXPECT_THAT(Factors(rec), ElementsAre(0, 0, 0, 0));
  Lines();
  // Individual factors: all four, then a shorter list (told).
  Text("Distr", "Individual");
  int n = 0, st = 0;
  const std::vector<float> four = {1.1f, 1.2f, 1.3f, 1.4f};
  lorvix::LxAiDelete("WlfVec");
  lorvix::XSPRVC("WlfVec", four, 4, n, st);
  EXPECT_EQ(Wlf("Ass+Wlf+Acc"), 0);
  EXPECT_THAT(Factors(rec), ElementsAre(1.1f, 1.2f, 1.3f, 1.4f));
  Lines();
  const std::vector<float> three = {2.1f, 2.2f, 2.3f};
  lorvix::XSPRVC("WlfVec", three, 3, n, st);
  EXPECT_EQ(Wlf("Ass+Wlf+Acc"), 0);
  EXPECT_THAT(Factors(rec), ElementsAre(2.1f, 2.2f, 2.3f));
  EXPECT_THAT(Lines(), ElementsAre("Wave direction      45.00 updated",
                                   "Wave direction      45.00: fewer factors than wave heights"));
  EXPECT_EQ(Wlf("Ass+Wlf+Xyz"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R KCAWLF is illegal. Action code:", "Ass+Wlf+Xyz"));
  EXPECT_EQ(Wlf("Ass+Wlf+Upd"), 0);
}

}  // namespace
}  // namespace modtest
