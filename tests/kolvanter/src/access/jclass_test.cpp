// Joint classification of a brace at a joint whose chord runs up the z
// axis from the joint: near, far and out-of-plane braces by their angle
// around the chord, the types that "GEOMETRY" and "LOADPATH" derive, the
// manual types that the geometry cannot carry, and joints that give no
// chord to classify against.
#include <cmath>

#include "ds/settings/setlb.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using ::testing::ElementsAre;
constexpr float kDeg = kPi / 180.0f;

struct BraceAt {
  float phi;    // around the chord from its local y axis, degrees
  float theta;  // from the chord axis, degrees
};

class Classify : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("      C1", 1.5f, 0.05f);
    Tube("      B1", 0.5f, 0.02f);
    joint_ = Joint("     J10", {0, 0, 0});
    const std::int32_t top = Joint("     J11", {0, 0, 10});
    chord_ = Member("   CHORD", joint_, top, OneElement("      C1", 5.0f), {1, 0});
    Cosines(chord_, {0, 0, 1, 1, 0, 0, 0, 1, 0});
    SetInts("JNT.CHO", joint_, {chord_, -1});
  }
  // Braces leaving the joint (their end 1) in the given directions, with
  // METHOD at both ends; their records in order.
  std::vector<std::int32_t> Braces(const std::vector<BraceAt>& at, std::string_view method) {
    std::vector<std::int32_t> v;
    for (const BraceAt& s : at) {
      const float p = s.phi * kDeg, t = s.theta * kDeg;
      // Around the chord: local y is global x, local z global y.
      const std::array<float, 3> x = {std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
      const std::int32_t far = Joint("     F" + std::to_string(10 + v.size()), {5 * x[0], 5 * x[1], 5 * x[2]});
      const std::int32_t b = Member("      B" + std::to_string(v.size() + 1), joint_, far, OneElement("      B1", 5.0f), {2, 0});
      // Any y across the brace axis: the angles use only its x.
      std::array<float, 3> y = {-std::sin(p), std::cos(p), 0.0f};
      const std::array<float, 3> z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                                      x[0] * y[1] - x[1] * y[0]};
      Cosines(b, {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]});
      SetInts("MEM.CHO", b, {chord_, -1});
      const std::string end = strlib::Padded(method, 8);
      std::string jdf = end + end;
      std::int32_t n = 2, nc = 8;
      const dbx::Fld f = dbx::Resolve("MEM.JDF");
      ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
      v.push_back(b);
    }
    return v;
  }
  struct Result {
    std::int32_t count = 0, ntyp = 0;
    std::vector<std::int32_t> braces, classes;
    std::vector<std::string> types;
    std::vector<float> weights, thetas;
  };
  Result Run(std::int32_t brace) const {
    Result r;
    std::array<std::int32_t, 80> braces{}, classes{};
    std::array<float, 80> aux{}, thetas{}, phis{};
    std::string types(3 * 3, '?');
    std::array<float, 3> weights{};
    kolvanter::access::JCLASS(joint_, brace, r.count, braces, classes, aux, thetas, phis, 15.0f * kDeg, r.ntyp,
                      ds::DsTexts{types, 3}, weights);
    for (std::int32_t i = 0; i < r.count; ++i) {
      r.braces.push_back(braces[static_cast<std::size_t>(i)]);
      r.classes.push_back(classes[static_cast<std::size_t>(i)]);
      r.thetas.push_back(thetas[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t k = 0; k < r.ntyp; ++k) {
      r.types.push_back(types.substr(static_cast<std::size_t>(k) * 3, 3));
      r.weights.push_back(weights[static_cast<std::size_t>(k)]);
    }
    return r;
  }

  std::int32_t joint_ = -1, chord_ = -1;
};

// Classified from the geometry: the brace under consideration is the first
// of the list.
struct GeometryCase {
  std::string name, method;
  std::vector<BraceAt> braces;
  std::vector<std::string> types;
  std::vector<float> weights;
  std::vector<std::int32_t> classes;
};
class ClassifyGeometry : public Classify, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ClassifyGeometry, TypesFromTheNearAndFarBraces) {
  const GeometryCase& c = GetParam();
  const auto b = Braces(c.braces, c.method);
  const Result r = Run(b[0]);
  EXPECT_EQ(r.braces, b);
  EXPECT_EQ(r.types, c.types);
  EXPECT_EQ(r.weights, c.weights);
  EXPECT_EQ(r.classes, c.classes);
  EXPECT_TRUE(Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Braces, ClassifyGeometry,
    ::testing::Values(
        GeometryCase{"Y", "GEOMETRY", {{0, 45}}, {"YT "}, {100}, {1}},
        GeometryCase{"FarBraceHalfATurnAway", "GEOMETRY", {{0, 45}, {180, 45}}, {"X  "}, {100}, {1, 4}},
        GeometryCase{"FarBraceByLoadPath", "LOADPATH", {{0, 45}, {180, 45}}, {"X  ", "YT "}, {100, 0},
                     {1, 4}},
        // Angles around the chord run from -180 to 180: these two are 2 pi
        // less 10 degrees apart, so in one plane on one side.
        GeometryCase{"NearAcrossTheWrap", "GEOMETRY", {{175, 45}, {-175, 60}}, {"K  "}, {100}, {1, 2}},
        GeometryCase{"FarAcrossTheWrap", "GEOMETRY", {{170, 45}, {-20, 45}}, {"X  "}, {100}, {1, 4}},
        GeometryCase{"OutOfPlane", "GEOMETRY", {{0, 45}, {90, 45}}, {"YT "}, {100}, {1, 0}},
        GeometryCase{"KByLoadPathWithAFarBrace", "LOADPATH", {{0, 45}, {5, 60}, {180, 45}},
                     {"K  ", "YT ", "X  "}, {100, 0, 0}, {1, 2, 4}},
        GeometryCase{"SteepestOfThreeIsKTT", "GEOMETRY", {{0, 80}, {0, 40}, {0, 60}}, {"KTT"}, {100},
                     {1, 2, 3}},
        // A tie on the steepest angle gives KTK, whose near brace 2 is the
        // steeper of the other two.
        GeometryCase{"TieIsKTK", "GEOMETRY", {{0, 60}, {0, 40}, {0, 60}}, {"KTK"}, {100}, {1, 3, 2}},
        GeometryCase{"FourNearIsYT", "GEOMETRY", {{0, 45}, {2, 50}, {4, 55}, {6, 60}, {180, 45}},
                     {"YT "}, {100}, {1, 0, 0, 0, 4}}),
    [](const ::testing::TestParamInfo<GeometryCase>& i) { return i.param.name; });

TEST_F(Classify, AnglesAgainstTheChord) {
  const auto b = Braces({{30, 45}, {-150, 70}}, "GEOMETRY");
  std::array<std::int32_t, 80> braces{}, classes{};
  std::array<float, 80> aux{}, thetas{}, phis{};
  std::string types(9, ' ');
  std::array<float, 3> weights{};
  std::int32_t count = 0, ntyp = 0;
  kolvanter::access::JCLASS(joint_, b[1], count, braces, classes, aux, thetas, phis, 15.0f * kDeg, ntyp,
                    ds::DsTexts{types, 3}, weights);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(thetas[0], 45 * kDeg, 1e-5f);
  EXPECT_NEAR(thetas[1], 70 * kDeg, 1e-5f);
  EXPECT_NEAR(phis[0], 30 * kDeg, 1e-5f);
  EXPECT_NEAR(phis[1], -150 * kDeg, 1e-5f);
  EXPECT_EQ(types.substr(0, 3), "X  ");
  EXPECT_THAT(std::vector<std::int32_t>(classes.begin(), classes.begin() + 2), ElementsAre(4, 1));
}

// The user's types, kept or reset where the geometry cannot carry them.
struct ManualCase {
  std::string name;
  std::vector<BraceAt> braces;
  std::vector<std::pair<std::string, float>> stored;
  std::int32_t version;  // "JOINT TYPE VER"
  std::vector<std::string> types;
  std::vector<float> weights;
  std::string message;  // empty: none
};
class ClassifyManual : public Classify, public ::testing::WithParamInterface<ManualCase> {};

TEST_P(ClassifyManual, StoredTypesAgainstTheGeometry) {
  const ManualCase& c = GetParam();
  setlb::DACHIC("JOINT TYPE VER", c.version);
  const auto b = Braces(c.braces, "MANUAL");
  JointTypes(b[0], c.stored);
  Lines();
  const Result r = Run(b[0]);
  EXPECT_EQ(r.types, c.types);
  EXPECT_EQ(r.weights, c.weights);
  const auto lines = Lines();
  if (c.message.empty()) EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
  else EXPECT_THAT(lines, ElementsAre(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Types, ClassifyManual,
    ::testing::Values(
        ManualCase{"KTKWithTwoNearIsK", {{0, 45}, {5, 60}}, {{"KTK", 70}, {"K", 30}}, 1, {"K  "}, {100},
                   "Joint type is reset from KTK to K   since only  2 near braces"},
        ManualCase{"KTTWithOneNearIsYT", {{0, 45}}, {{"KTT", 100}}, 1, {"YT "}, {100},
                   "Joint type is reset from KTT to YT  since only  1 near braces"},
        ManualCase{"KWithOneNearIsYT", {{0, 45}, {90, 45}}, {{"K", 100}}, 1, {"YT "}, {100},
                   "Joint type is reset from K   to YT  since only  1 near braces"},
        ManualCase{"XWithoutFarBraceIsYT", {{0, 45}}, {{"X", 100}}, 1, {"YT "}, {100},
                   "Joint type is reset from X   to YT  since no far braces"},
        ManualCase{"XWithoutFarBraceStaysUnderVersion2", {{0, 45}}, {{"X", 100}}, 2, {"X  "}, {100}, ""},
        ManualCase{"KWithTwoNearKeepsItsWeights", {{0, 45}, {5, 60}, {180, 45}}, {{"K", 60}, {"YT", 40}},
                   1, {"K  ", "YT "}, {60, 40}, ""}),
    [](const ::testing::TestParamInfo<ManualCase>& i) { return i.param.name; });

TEST_F(Classify, BraceOnABraceIsYT) {
  // B2 lands on B1, which lands on the chord: whatever the plane says, B2
  // is a Y joint on its own chord, and its angles are against B1.
  const auto b = Braces({{0, 45}, {180, 80}}, "GEOMETRY");
  SetInts("MEM.STA", b[0], {3, 0});
  SetInts("MEM.CHO", b[1], {b[0], -1});
  const Result r = Run(b[1]);
  EXPECT_EQ(r.types, std::vector<std::string>{"YT "});
  EXPECT_EQ(r.weights, std::vector<float>{100});
  EXPECT_EQ(r.classes[1], 1);
  // 80 degrees up the chord against 45 degrees: 55 degrees to B1.
  EXPECT_NEAR(r.thetas[1], 55 * kDeg, 1e-4f);
}

TEST_F(Classify, NoChordToClassifyAgainst) {
  // Each brace meets the other as its chord: reported, and a Y joint.
  const auto b = Braces({{0, 45}, {180, 45}}, "GEOMETRY");
  SetInts("MEM.CHO", b[0], {b[1], -1});
  SetInts("MEM.CHO", b[1], {b[0], -1});
  const Result r = Run(b[0]);
  EXPECT_EQ(r.types, std::vector<std::string>{"YT "});
  EXPECT_EQ(r.weights, std::vector<float>{100});
  EXPECT_THAT(Lines(), ElementsAre("Joint      J10 has no chord that is not also a brace; joint type YT is used."));
}

TEST_F(Classify, MemberThatIsNoBraceHasNoType) {
  Braces({{0, 45}}, "GEOMETRY");
  const Result r = Run(chord_);
  EXPECT_EQ(r.ntyp, 0);
  EXPECT_EQ(r.count, 1);
  EXPECT_THAT(Lines(), ElementsAre("Member    CHORD is not a brace of Joint      J10; no joint type is given."));
}

}  // namespace
}  // namespace acctest
