// The SCF records as the SCF dialogs make them, read back by the record
// reader and by the SCF step of the fatigue check; the names the dialogs
// share; and the per-position SCF buffers of the joint SCF print and the
// wind module's joint SCF table.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kolvanter/src/fatigue/posscf.h"
#include "kolvanter/src/fatigue/scfrecord.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

using ::testing::ElementsAre;

// A local record as a dialog's accept builds it.
fat::ScfRecord LocalRecord(std::string_view descr) {
  fat::ScfRecord r;
  r.descr = strlib::Padded(descr, fat::kScfDescrLen);
  r.sectype = strlib::Padded("GPIPE", fat::kScfSecTypeLen);
  r.rule = strlib::Padded("LOCAL", fat::kScfTextLen);
  r.cmp.assign(fat::kScfLocalComponents.begin(), fat::kScfLocalComponents.end());
  return r;
}

TEST_F(FatigueTest, DialogRecordsAreTheScfsOfTheCheck) {
  // Hot spot 1 is the saddle, 7 the crown; the in-plane value is the
  // crown's and the out-of-plane value the saddle's at both.
  struct Case {
    const char* sym;
    std::vector<std::int32_t> rows;
    std::vector<float> vals;
    float saddleAxial, crownAxial, inPlane, outOfPlane;
  };
  const Case cases[] = {
      {"UNIFORM", {1}, {2.1f, 1.7f, 1.3f}, 2.1f, 2.1f, 1.7f, 1.3f},
      {"CROWN-SADDLE", {1, 7}, {2.0f, 1.5f, 2.5f, 3.0f, 1.5f, 2.5f}, 2.0f, 3.0f, 1.5f, 2.5f},
  };
  std::int32_t member = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sym);
    fat::ScfRecord made = LocalRecord("Made by a dialog");
    if (std::string_view(c.sym) == "UNIFORM")
      fat::UniformScfs(made, c.saddleAxial, c.inPlane, c.outOfPlane);
    else
      fat::CrownSaddleScfs(made, c.crownAxial, c.saddleAxial, c.inPlane, c.outOfPlane);
    const std::int32_t rec = fat::WriteScfRecord(made);
    ASSERT_GT(rec, 0);

    const fat::ScfRecord back = fat::ReadScfRecord(rec);
    EXPECT_EQ(strlib::Trimmed(back.descr), "Made by a dialog");
    EXPECT_EQ(strlib::Trimmed(back.sectype), "GPIPE");
    EXPECT_EQ(strlib::Trimmed(back.rule), "LOCAL");
    EXPECT_EQ(strlib::Trimmed(back.sym), c.sym);
    EXPECT_EQ(back.rows, c.rows);
    EXPECT_THAT(back.cmp, ElementsAre(1, 5, 6));
    EXPECT_EQ(back.vals, c.vals);

    const std::int32_t m = Tube10(strlib::Padded(std::string(7, ' ') + std::to_string(++member), 8));
    Positions(m, {0.5f}, {"Midpoint"}, {"D"}, {rec});
    FatArrays a;
    ASSERT_EQ(Scfs(m, a, 0), 0);
    EXPECT_FLOAT_EQ(a.Scf(1, 1, 1), c.saddleAxial);
    EXPECT_FLOAT_EQ(a.Scf(1, 7, 1), c.crownAxial);
    EXPECT_FLOAT_EQ(a.Scf(5, 7, 1), c.inPlane);
    EXPECT_FLOAT_EQ(a.Scf(6, 1, 1), c.outOfPlane);
    EXPECT_EQ(a.Text(a.symmetry, 16, 1), c.sym);
  }
}

TEST_F(FatigueTest, RecordArraysAreCutToTheirLimits) {
  fat::ScfRecord made = LocalRecord(std::string(80, 'D'));
  made.sym = strlib::Padded("NON-SYMMETRIC", fat::kScfTextLen);
  for (std::int32_t h = 1; h <= 25; ++h) made.rows.push_back(h);
  made.cmp = {1, 5, 6, 2};
  for (int i = 0; i < 75; ++i) made.vals.push_back(1.0f + 0.01f * static_cast<float>(i));
  const std::int32_t rec = fat::WriteScfRecord(made);
  ASSERT_GT(rec, 0);
  const fat::ScfRecord back = fat::ReadScfRecord(rec);
  EXPECT_EQ(back.descr, std::string(72, 'D'));
  ASSERT_EQ(back.rows.size(), 24u);
  EXPECT_EQ(back.rows.back(), 24);
  EXPECT_THAT(back.cmp, ElementsAre(1, 5, 6));
  ASSERT_EQ(back.vals.size(), 72u);
  EXPECT_EQ(back.vals.back(), made.vals[71]);

  // A parametric record has three empty arrays.
  fat::ScfRecord parametric;
  parametric.rule = strlib::Padded("KUANG", fat::kScfTextLen);
  const fat::ScfRecord p = fat::ReadScfRecord(fat::WriteScfRecord(parametric));
  EXPECT_EQ(strlib::Trimmed(p.rule), "KUANG");
  EXPECT_TRUE(p.rows.empty() && p.cmp.empty() && p.vals.empty());
}

TEST(ScfNames, OneTableForBothTextsOfADistribution) {
  for (std::string_view sym : {"SYMMETRIC", "BI-SYMMETRIC", "NON-SYMMETRIC"}) {
    const fat::ScfTable* t = fat::ScfTableOfSym(sym);
    ASSERT_NE(t, nullptr) << sym;
    EXPECT_EQ(fat::ScfTableOfDis(t->dis), t) << sym;
  }
  EXPECT_EQ(fat::ScfTableOfSym("Symmetric"), nullptr);
  EXPECT_EQ(fat::ScfTableOfDis("Uniform"), nullptr);
  EXPECT_THAT(fat::ScfTableOfDis("Bi Symmetric")->ids, ElementsAre("HotD", "SCFaxD", "SCFipD", "SCFopD"));

  EXPECT_EQ(fat::SectionKindOf("GIORHR"), "Symmetric I");
  EXPECT_EQ(fat::SectionKindOf("GCHAN"), "Channel");
  EXPECT_EQ(fat::SectionKindOf("GTUBE"), "");
  EXPECT_TRUE(fat::IsParametricRule("WORDSWORTH"));
  EXPECT_FALSE(fat::IsParametricRule("LOCAL"));
}

// ---- the per-position buffers ----------------------------------------------------

// Place and weld side of each position the sources below give.
struct GivenPosition {
  float rel;
  const char* side;
};
std::vector<GivenPosition> given;
bool fillValues = true;

void PutText(ds::DsTexts texts, std::size_t k, std::string_view t) {
  const std::size_t len = static_cast<std::size_t>(texts.len);
  strlib::AssignPadded(texts.chars.subspan(k * len, len), t);
}

// Gives the positions of GIVEN; with FILLVALUES their texts and values as
// well, else their places and sides alone.
void GivenScfmem(std::int32_t, std::int32_t& npos, std::span<float> rel, const fat::MemberScfData& out,
                 ds::DsTexts secName, ds::DsTexts secType) {
  npos = static_cast<std::int32_t>(given.size());
  for (std::size_t k = 0; k < given.size(); ++k) {
    rel[k] = given[k].rel;
    PutText(out.scfs.posText, k, given[k].side);
    if (!fillValues) continue;
    const int p = static_cast<int>(k) + 1;
    PutText(out.scfs.rule, k, "EFTHYMIOU");
    PutText(out.scfs.jointType, k, "KTT");
    PutText(out.snName, k, "D-AIR");
    PutText(secName, k, "    BRAC");
    PutText(secType, k, "GPIPE");
    out.scfs.jointPar[fat::JparAt(5, p)] = 0.6f;
    out.scfs.scf[fat::ScfAt(1, 7, p)] = 2.5f;
    out.scfs.reduction[k] = 0.9f;
    out.tcf[k] = 1.1f;
  }
}

TEST(PositionScfs, EveryReadStartsFromBlanksAndZeros) {
  fat::PositionScfs b;
  given = {{0.0f, "CHORD-SIDE"}, {1.0f, "BRACE-SIDE"}};
  fillValues = true;
  ASSERT_EQ(b.Read(7, GivenScfmem), 2u);
  EXPECT_EQ(b.Rule(1), strlib::Padded("EFTHYMIOU", 16));
  EXPECT_EQ(b.JointType(1), "KTT");
  EXPECT_EQ(b.SecName(1), "    BRAC");
  EXPECT_FLOAT_EQ(b.Par(5, 1), 0.6f);
  EXPECT_FLOAT_EQ(b.Scf(1, 7, 1), 2.5f);

  // A member whose data stop after the places: nothing of member 7 stays.
  given = {{0.0f, "BOTH-SIDES"}, {1.0f, "BOTH-SIDES"}};
  fillValues = false;
  ASSERT_EQ(b.Read(8, GivenScfmem), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(strlib::Trimmed(b.PosText(k)), "BOTH-SIDES");
    for (std::string_view t : {b.Rule(k), b.Symmetry(k), b.JointType(k), b.SnName(k), b.SecName(k), b.SecType(k)})
      EXPECT_EQ(strlib::Trimmed(t), "");
    EXPECT_EQ(b.Par(5, k), 0.0f);
    EXPECT_EQ(b.Scf(1, 7, k), 0.0f);
    EXPECT_EQ(b.reduction[k], 0.0f);
    EXPECT_EQ(b.tcf[k], 0.0f);
  }
}

TEST(PositionScfs, PositionsAtAJointAndTheRepeatedBothSides) {
  // A member from joint 11 to joint 12.
  given = {{0.0f, "BOTH-SIDES"},   {0.0f, "BOTH-SIDES"}, {0.0009f, "CHORD-SIDE"}, {0.0009f, "BRACE-SIDE"},
           {0.5f, "BOTH-SIDES"},   {0.9995f, "BOTH-SIDES"}, {1.0f, "BOTH-SIDES"}, {1.0f, "BOTH-SIDES"}};
  fillValues = false;
  fat::PositionScfs b;
  ASSERT_EQ(b.Read(1, GivenScfmem), given.size());
  const std::array<std::int32_t, 2> ends = {11, 12};
  struct Case {
    std::size_t k;
    bool at11, at12, repeats;
  };
  const Case cases[] = {
      {0, true, false, false},  {1, true, false, true},  {2, true, false, false},  {3, true, false, false},
      {4, false, false, false}, {5, false, true, false}, {6, false, true, false}, {7, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(b.AtJoint(c.k, ends, 11), c.at11);
    EXPECT_EQ(b.AtJoint(c.k, ends, 12), c.at12);
    EXPECT_EQ(b.RepeatsBothSides(c.k), c.repeats);
  }
  // A member whose two ends are one joint.
  EXPECT_TRUE(b.AtJoint(0, {11, 11}, 11));
  EXPECT_TRUE(b.AtJoint(7, {11, 11}, 11));
}

}  // namespace
}  // namespace fattest
