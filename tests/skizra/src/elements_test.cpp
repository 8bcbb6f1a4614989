// Elements on the recording kernel: beams with their node pick pieces,
// three-node beams, solids face by face with and without the hidden
// display, curved faces split into flat pieces, the label slots, the line
// width of the member drawing and the joint symbol.
#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class Elements : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
    skizra::Display(3, 1).frmwin = {0, 1, 0, 1, -1, 1};
    skizra::Display(3, 1).tmpwin = {0, 1, 0, 1, -1, 1};
  }
  static void Hidden() {
    int st = 9;
    skizra::SZSHID("ON", 1.0F, st);
    ASSERT_EQ(st, 0);
    krec::recorder.log.clear();
  }
  // The pen moves (type 0) and draws of LINE3 as (type, x, y, z).
  static std::vector<std::vector<float>> Pen() {
    std::vector<std::vector<float>> v;
    for (const krec::Call& c : krec::Calls("LINE3"))
      v.push_back({static_cast<float>(c.ints[0]), c.reals[0], c.reals[1], c.reals[2]});
    return v;
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const krec::Call& c : krec::Calls("CHARC")) v.push_back(c.text);
    return v;
  }
  // The 20 nodes of a brick from (0.2, 0.2, -0.3) to (0.8, 0.8, 0.3) in
  // the node order of the 20-node solid.
  static std::vector<float> Brick() {
    // (u, v) of the bottom and top rings, corners and mid-sides in turn.
    const std::array<std::array<float, 2>, 8> ring = {
        {{0, 0}, {0.5F, 0}, {1, 0}, {1, 0.5F}, {1, 1}, {0.5F, 1}, {0, 1}, {0, 0.5F}}};
    std::vector<float> xyz;
    const auto add = [&](float u, float v, float w) {
      xyz.insert(xyz.end(), {0.2F + 0.6F * u, 0.2F + 0.6F * v, -0.3F + 0.6F * w});
    };
    for (const auto& p : ring) add(p[0], p[1], 0);
    for (std::size_t i : {0U, 2U, 4U, 6U}) add(ring[i][0], ring[i][1], 0.5F);
    for (const auto& p : ring) add(p[0], p[1], 1);
    return xyz;
  }
  static const skizra::SzRecord& Record(int i) {
    const skizra::SzStore& st = skizra::szdis.store;
    return st.records[static_cast<std::size_t>(st.refs[static_cast<std::size_t>(i)])];
  }
};

TEST_F(Elements, ABeamCarriesItsNodePicksAtItsEnds) {
  int st = 9;
  skizra::SZSPCK("ON", st);
  std::vector<float> xyz{0.1F, 0.2F, 0.3F, 0.7F, 0.5F, 0.3F};
  const std::array<int, 2> nodes{11, 12};
  skizra::SZDELE(4, 2, nodes, xyz, 15, st);
  EXPECT_EQ(st, 0);
  const skizra::SzStore& s = skizra::szdis.store;
  ASSERT_EQ(s.count, 3);  // a single edge: its pieces only
  const std::array<std::array<float, 3>, 3> pieces = {{{0.0F, 0.15F, 11}, {0.15F, 0.85F, 4}, {0.85F, 1.0F, 12}}};
  for (int i = 0; i < 3; ++i) {
    const skizra::SzRecord& r = Record(i);
    const auto& p = pieces[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.pick, static_cast<int>(p[2]));
    EXPECT_NEAR(r.x[0], 0.1F + p[0] * 0.6F, 1e-6);
    EXPECT_NEAR(r.x[1], 0.1F + p[1] * 0.6F, 1e-6);
  }
  EXPECT_THAT(Colour("Polygon-Surface"), StartsWith("BLUE "));
}

TEST_F(Elements, AThreeNodeBeamRunsThroughItsMiddleNode) {
  std::vector<float> xyz{0.1F, 0.1F, 0.0F, 0.9F, 0.3F, 0.0F, 0.5F, 0.6F, 0.0F};
  int st = 9;
  skizra::SZDELE(4, 0, {}, xyz, 23, st);
  EXPECT_EQ(st, 0);
  const std::vector<std::vector<float>> want{{0, 0.1F, 0.1F, 0}, {1, 0.5F, 0.6F, 0}, {0, 0.5F, 0.6F, 0}, {1, 0.9F, 0.3F, 0}};
  const auto pen = Pen();
  ASSERT_EQ(pen.size(), want.size());
  for (std::size_t i = 0; i < pen.size(); ++i)
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(pen[i][k], want[i][k], 1e-6) << i;
  // Not in a 3D drawing: refused.
  skizra::SZEDIS(st);
  skizra::SZDELE(4, 0, {}, xyz, 23, st);
  EXPECT_EQ(st, -2);
}

TEST_F(Elements, ASolidIsDrawnFaceByFace) {
  // Hidden display off: six outlines through all eight nodes of each face.
  std::vector<float> xyz = Brick();
  int st = 9;
  skizra::SZDELE(4, 0, {}, xyz, 20, st);
  EXPECT_EQ(st, 0);
  const auto pen = Pen();
  ASSERT_EQ(pen.size(), 6U * 9U);
  for (std::size_t f = 0; f < 6; ++f) {
    EXPECT_EQ(pen[9 * f][0], 0.0F);
    for (std::size_t k = 1; k < 9; ++k) EXPECT_EQ(pen[9 * f + k][0], 1.0F);
  }
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  // Hidden display on, the eye above: only the top face faces it, and it
  // is flat, so one quadrilateral through its corners.
  Hidden();
  xyz = Brick();
  skizra::SZDELE(4, 0, {}, xyz, 20, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(skizra::szdis.store.count, 1);
  const skizra::SzRecord& top = Record(0);
  EXPECT_EQ(top.n, 4);
  EXPECT_EQ(top.style, 1);
  EXPECT_EQ(top.z, (std::vector<float>{0.3F, 0.3F, 0.3F, 0.3F}));
}

TEST_F(Elements, CurvedFacesAreSplitInTheHiddenDisplay) {
  Hidden();
  skizra::szdis.store.accuracy = 0.05F;  // n = NINT(0.05 * 100 * 0.6 sqrt 2 / sqrt 2) = 3
  const std::array<float, 8> x{0.2F, 0.5F, 0.8F, 0.8F, 0.8F, 0.5F, 0.2F, 0.2F},
      y{0.2F, 0.2F, 0.2F, 0.5F, 0.8F, 0.8F, 0.8F, 0.5F};
  struct Case {
    const char* what;
    float bow;  // z of the mid-side nodes
    int pieces;
  } const cases[] = {{"flat", 0.0F, 1}, {"curved", 0.1F, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::array<float, 8> z{0, c.bow, 0, c.bow, 0, c.bow, 0, c.bow};
    int st = 9;
    skizra::SZDEPL(0, 0, {}, x, y, z, 8, 1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(skizra::szdis.store.count, c.pieces);
    if (c.pieces == 1) {
      EXPECT_EQ(Record(0).x, (std::vector<float>{0.2F, 0.8F, 0.8F, 0.2F}));
    }
    if (c.pieces == 9) {
      // The first cell starts 0.05 beyond the corner in natural coordinates.
      EXPECT_NEAR(Record(0).x[0], 0.2F - 0.05F * 0.3F, 1e-5);
      EXPECT_NEAR(Record(8).x[2], 0.8F + 0.05F * 0.3F, 1e-5);
    }
    skizra::SZQFRE();
  }
  // A six-node triangle: four triangles on the nodes' true positions.
  const std::array<float, 6> tx{0.1F, 0.3F, 0.5F, 0.4F, 0.3F, 0.2F}, ty{0.1F, 0.1F, 0.1F, 0.3F, 0.5F, 0.3F},
      tz{0, 0.01F, 0.02F, 0.03F, 0.04F, 0.05F};
  int st = 9;
  skizra::SZDEPL(0, 0, {}, tx, ty, tz, 6, 1, st);
  ASSERT_EQ(skizra::szdis.store.count, 4);
  const std::array<std::array<std::size_t, 3>, 4> tri = {{{0, 1, 5}, {1, 2, 3}, {5, 3, 4}, {1, 3, 5}}};
  for (int i = 0; i < 4; ++i)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(Record(i).z[k], tz[tri[static_cast<std::size_t>(i)][k]]);
  // A face the hidden display cannot split.
  skizra::SZDEPL(0, 0, {}, tx, ty, tz, 5, 1, st);
  EXPECT_EQ(st, -1);
}

TEST_F(Elements, LabelsReachOnlyTheElementTheyWereSetFor) {
  const std::array<std::string_view, 3> three{"L1", "L2", "L3"};
  skizra::SZSELB(7, 0, 3, three);
  EXPECT_EQ(skizra::szdis.slotLines[0], 2);
  EXPECT_EQ(skizra::szdis.slotElement, 7);
  std::vector<float> xyz{0.1F, 0.2F, 0.3F, 0.7F, 0.5F, 0.3F};
  int st = 9;
  skizra::SZDELE(8, 0, {}, xyz, 15, st);
  EXPECT_TRUE(krec::Calls("CHARC").empty());
  EXPECT_EQ(skizra::szdis.slotElement, -1);
  EXPECT_EQ(skizra::szdis.slotLines[0], 2);
  // Set for the element drawn: the centroid and node labels, slots emptied.
  const std::array<std::string_view, 1> end{"J2"};
  skizra::SZSELB(7, 0, 2, three);
  skizra::SZSELB(7, 2, 1, end);
  skizra::SZSELB(7, 31, 1, end);  // no such slot
  skizra::SZDELE(7, 0, {}, xyz, 15, st);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"L1@N", "L2", "J2"}));
  EXPECT_EQ(skizra::szdis.slotLines[0], 0);
  EXPECT_EQ(skizra::szdis.slotLines[2], 0);
  EXPECT_EQ(skizra::szdis.slotElement, -1);
  EXPECT_THAT(Colour("Polygon-Surface"), StartsWith("BLUE "));
}

TEST_F(Elements, TheMemberDrawingHasItsOwnLineWidth) {
  std::vector<float> xyz{0.1F, 0.2F, 0.3F, 0.7F, 0.5F, 0.3F};
  int st = 9;
  skizra::MEMD3D(4, 0, {}, xyz, 15, 3.0F, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> names;
  for (const krec::Call& c : krec::recorder.log)
    if (c.name == "LINWID" || c.name == "LINE3")
      names.push_back(c.name == "LINWID" ? "LINWID " + std::to_string(c.reals[0]).substr(0, 3) : c.name);
  EXPECT_THAT(names, ElementsAre("LINWID 3.0", "LINE3", "LINE3", "LINWID 1.0"));
  // The joint symbol in a 3D drawing.
  krec::recorder.log.clear();
  skizra::LBLD3D(std::array<float, 3>{0.5F, 0.5F, 0.0F});
  EXPECT_EQ(Texts(), std::vector<std::string>{"o"});
  const std::vector<krec::Call> just = krec::Calls("CJUST");
  ASSERT_FALSE(just.empty());
  EXPECT_EQ(just[0].reals, (std::vector<float>{0.5F, 0.15F}));
  const std::vector<krec::Call> colours = krec::Calls("COTIND");
  ASSERT_FALSE(colours.empty());
  EXPECT_EQ(colours.back().ints[0], 30);
  EXPECT_THAT(Colour("Text"), StartsWith("ANTI-BACKGROUND "));
  // Outside a 3D drawing: nothing drawn, the colour and width still reset.
  skizra::SZEDIS(st);
  PutColour("Text", "RED");
  krec::recorder.log.clear();
  Lines();
  skizra::LBLD3D(std::array<float, 3>{0.5F, 0.5F, 0.0F});
  EXPECT_TRUE(krec::Calls("CHARC").empty());
  EXPECT_THAT(Colour("Text"), StartsWith("ANTI-BACKGROUND "));
  ASSERT_FALSE(krec::Calls("LINWID").empty());
  EXPECT_EQ(krec::Calls("LINWID").back().reals[0], 1.0F);
}

}  // namespace
}  // namespace sztest
