// The SN-curve listing of the wind analysis and the collection of the brace
// curves at a joint, on a small model database made in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "startup/text/txtfix.h"
#include "tests/kolvanter/src/access/model_results_fixture.h"
#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwscf.h"

namespace kavultest {
namespace {

namespace dbx = kolvanter::dbx;
using kavul::kavulScf;
using kavul::kavulState;

// Joint 105 with the brace member 21 to joint 201 (element 21, node 105 at
// its end 1) and the chord member 11 from joint 104 (element 11).
class SnCurveTest : public acctest::ModelResults, public ModelTables {
 protected:
  void SetUp() override {
    acctest::ModelResults::SetUp();
    kavul::KavulResetForTest();
    kavul::KavulScfResetForTest();
    Model({{105, {0, 0, 0}}, {104, {-5, 0, 0}}, {201, {3, 4, 0}}},
          {{11, 104, 105, 1.2f, 0.05f}, {21, 105, 201, 0.6f, 0.02f}});
    Material("    S355");
    j105 = Joint("     105", {0, 0, 0});
    j104 = Joint("     104", {-5, 0, 0});
    j201 = Joint("     201", {3, 4, 0});
    Lines();
  }
  void TearDown() override {
    kavul::KavulScfResetForTest();
    kavul::KavulResetForTest();
    acctest::ModelResults::TearDown();
  }
  // A member NAME from A to B with the end statuses STA and the fatigue SN
  // curves CURVES.
  std::int32_t Member(std::string_view name, std::int32_t a, std::int32_t b, std::array<std::int32_t, 2> sta,
                      const std::vector<std::string>& curves) {
    const std::vector<Segment> segs = {{1, 5.0f, "P1", "    S355"}};
    const std::int32_t m = ModelResults::Member(name, a, b, segs, sta);
    kolvanter::access::PositionOptions o;
    o.brace1 = o.brace2 = true;
    const std::vector<std::int32_t> el{1};
    const std::vector<float> ln{5.0f};
    const std::vector<std::string> sc{"P1      "}, mt{"    S355"};
    std::int32_t st = 0;
    kolvanter::access::BLDPOS(m, dbx::Resolve("MEM.FCK").fld, 5.0f, el, ln, sc, mt, 1, o, 1.0f, 1.0f, st);
    EXPECT_EQ(st, 0);
    const std::int32_t rec = dbx::GetInt(dbx::Resolve("MEM.FCK"), m);
    const dbx::Fld snc = dbx::Resolve("POS.SNC");
    std::string chars;
    for (const std::string& c : curves) chars += strlib::Padded(c, 16);
    std::int32_t n = static_cast<std::int32_t>(curves.size()), nc = 16;
    ds::DSCA01(ds::JPUT, snc.tab, rec, snc.fld, ds::DsTexts{chars, 16}, n, n, nc);
    Lines();
    return m;
  }
  std::int32_t j105 = 0, j104 = 0, j201 = 0;
};

TEST_F(SnCurveTest, TheBraceCurveAtItsEndIsCollectedWithItsSection) {
  Member("      21", j105, j201, {2, 2}, {"CURVE-E1", "CURVE-E2"});
  Member("      11", j104, j105, {0, 0}, {"CHORDCURVE", "CHORDCURVE"});  // status below 2: not a brace end
  int st = -1;
  kavul::KWPSNC(0, 0, "0", "     105", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kavulScf.JSNJNT, 105);
  ASSERT_EQ(kavulScf.NJSNB, 1);
  EXPECT_EQ(kavulScf.JSNBR[1], 201);
  EXPECT_EQ(kavulScf.JSNNAM[1].trimmed(), "CURVE-E1");  // node 105 is end 1 of the member
  EXPECT_FLOAT_EQ(kavulScf.EBDATA[1], 0.02f);
  EXPECT_FLOAT_EQ(kavulScf.EBDATA[2], 0.6f);
  // Shown through the message buffer.
  kavul::KWPSNC(-1, -1, "0", "     105", st);
  const std::vector<std::string> m = Lines();
  EXPECT_NE(std::find(m.begin(), m.end(), "SN-curves of current joint selection:"), m.end());
  EXPECT_NE(std::find(m.begin(), m.end(), "21      105      201   CURVE-E1"), m.end()) << ::testing::PrintToString(m);
}

TEST_F(SnCurveTest, AMemberNameThatIsNoNumberEndsWithStatusMinusTwo) {
  Member("     B21", j105, j201, {2, 2}, {"CURVE-A", "CURVE-A"});
  // The joint name converted after it is a good number: the member's
  // status stays, so that the run stops.
  int st = 0;
  kavul::KWPSNC(0, 0, "0", "     105", st);
  int want = 0;
  strlib::TXTIVL("B21", want);
  EXPECT_NE(want, 0);
  EXPECT_EQ(st, want);
  EXPECT_EQ(kavulScf.NJSNB, 0);
}

TEST_F(SnCurveTest, TheRunSettingsComeFromTheModel) {
  int st = 0;
  setlb::DACHRA("GLOBAL SCF", 3, std::array<float, 3>{1.5f, 1.25f, 1.75f}, 1, st);
  kavulScf.DEFWSN.assign("KEPT");
  kavul::KWSCFS();
  EXPECT_EQ(kavulScf.SCFMIN, (std::array<float, 4>{0, 2.5f, 2.5f, 2.5f}));
  EXPECT_EQ(kavulScf.GLBSCF, (std::array<float, 4>{0, 1.5f, 1.25f, 1.75f}));
  EXPECT_EQ(kavulScf.RUNNAM.trimmed(), "NONE");
  EXPECT_EQ(kavulScf.DEFWSN.trimmed(), "KEPT");  // a setting the model does not hold
  EXPECT_TRUE(Lines().empty());
}

TEST_F(SnCurveTest, TheAppliedAndBentCanBlocks) {
  kavulScf.RUNNAM.assign("RUN1");
  kavulScf.applied.assign(3, kavul::ScfApplied{});
  auto row = [](int r, int joint, int brace, int plane, std::string_view type, std::string_view curve) {
    kavul::ScfApplied& a = kavulScf.row(r);
    a.joint = joint;
    a.brace = brace;
    a.plane = plane;
    a.jtype.assign(type);
    a.sncurve.assign(curve);
  };
  row(1, 105, 201, 1, "KT", "CURVE-A");
  row(2, 105, 104, 2, "BC", "CURVE-B");
  const std::vector<std::string> a = kavul::KwAppliedCurveLines();
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[1], "SN-curves applied in run: RUN1");
  EXPECT_EQ(a[2], std::string(30, '='));
  EXPECT_EQ(a[3], "                            Analysis");
  EXPECT_EQ(a[4], "   Brace   Joint1   Joint2  Plane    JointType  SN curve");
  EXPECT_EQ(a[5], std::string(64, '-'));
  EXPECT_EQ(a[6], "      21      105      201  1        KT-jnt     CURVE-A         ");
  EXPECT_EQ(a[7], "      11      105      104  2        Bent Can   CURVE-B         ");
  kavulScf.RUNNAM.assign("");
  EXPECT_EQ(kavul::KwAppliedCurveLines()[2], std::string(26, '='));

  EXPECT_EQ(kavul::KwBentCanCurveLines(), (std::vector<std::string>{"", "No Bent Can SN curves are assigned"}));
  kavulScf.BCSNJ = {0, 105};  // a list that starts with joint 0 is empty
  kavulScf.BCSNN = {kavul::Text16("X"), kavul::Text16("CANCURVE")};
  EXPECT_EQ(kavul::KwBentCanCurveLines().back(), "No Bent Can SN curves are assigned");
  kavulScf.BCSNJ = {105, 0};
  const std::vector<std::string> b = kavul::KwBentCanCurveLines();
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[1], "Assigned Bent Can SN-curves:");
  EXPECT_EQ(b[5], "     105  X               ");
}

}  // namespace
}  // namespace kavultest
