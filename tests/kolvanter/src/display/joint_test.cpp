// The drawing of a joint as the star of its half-members.
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

using Msgs = std::vector<std::string>;
using Strings = std::vector<std::string>;

class JointDrawing : public DisplayTest {
 protected:
  std::int32_t centre = 0;
  std::vector<std::int32_t> members;

  // A joint with one member per end status given (the end at the joint
  // is end 1), each running to a joint of its own along x, y and z.
  void Star(const std::vector<std::int32_t>& statuses) {
    centre = Joint("CENTRE", {1.0f, 2.0f, 3.0f});
    int k = 0;
    for (std::int32_t s : statuses) {
      const float d = 2.0f * static_cast<float>(k + 1);
      const std::int32_t far = Joint("J" + std::to_string(k), {1.0f + d, 2.0f + 0.5f * d, 3.0f - d});
      members.push_back(Member("M" + std::to_string(k), centre, far, OneElement("    TUBE", d), {s, 0}));
      ++k;
    }
    Lines();
  }
  static void Method(std::int32_t mem, std::string_view method) {
    std::string jdf(16, ' ');
    for (std::size_t i = 0; i < method.size() && i < 8; ++i) jdf[i] = jdf[8 + i] = method[i];
    std::int32_t n = 2, nc = 8;
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    ds::DSCA01(ds::JPUT, f.tab, mem, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
  }
  static void Rings(std::int32_t mem, float count) {
    const dbx::Fld f = dbx::Resolve("MEM.RNG");
    std::array<float, 12> v{};
    v[0] = count;
    std::int32_t n = 12;
    ds::DSRA01(ds::JPUT, f.tab, mem, f.fld, v, 12, n);
  }
  void Draw(std::array<std::int32_t, 5> jlb, std::int32_t nmark = -1, std::vector<std::int32_t> mark = {},
            std::vector<std::string> texts = {}, std::int32_t& ierr = Ignored()) {
    const std::array<std::int32_t, 4> mem = {0, 0, 0, 0};
    std::vector<std::string_view> t(texts.begin(), texts.end());
    const std::array<std::string_view, 1> col = {"MAGENTA"};
    display::DSPJNT(centre, mem, jlb, nmark, mark, t, "ABOVE", col, 0, 1.0f, ierr);
  }
  static std::int32_t& Ignored() {
    static std::int32_t i = 0;
    return i;
  }
};

TEST_F(JointDrawing, HalfMembersAreColouredAndLabelledByTheirStatus) {
  Star({1, 2, 3, 0, -3, 4});
  Draw({0, -1, 0, 0, 0});
  const auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 6u);
  const Strings colours = {"YELLOW", "RED", "ORANGE", "GREEN", "GREEN", "GREEN"};
  const Strings labels = {"C", "B", "L", "E", "S", "AC&B"};
  for (std::size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e[i].pick, members[i]);
    EXPECT_EQ(e[i].type, 15);
    EXPECT_EQ(e[i].colour, colours[i]);
    EXPECT_EQ(e[i].slots[0], Strings{labels[i]});
    EXPECT_EQ(e[i].lines, (Strings{std::to_string(centre), "0"}));
    // From the joint to the member's midpoint.
    const float d = 2.0f * static_cast<float>(i + 1);
    EXPECT_FLOAT_EQ(e[i].p[0], 1.0f);
    EXPECT_FLOAT_EQ(e[i].p[3], 1.0f + d / 2);
    EXPECT_FLOAT_EQ(e[i].p[4], 2.0f + 0.25f * d);
    EXPECT_FLOAT_EQ(e[i].p[5], 3.0f - d / 2);
  }
  EXPECT_EQ(rec.colours["Element-Edge"], "GREEN");
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(JointDrawing, BraceEndsShowTheirJointTypeOrRings) {
  Star({2, 2, 2, 1});
  Method(members[0], "MANUAL");
  Method(members[1], "GEOMETRY");
  Method(members[2], "MANUAL");
  JointTypes(members[2], {{"K", 0.5f}, {"Y", 0.5f}});
  // Status and type together: braces show only their type, the chord its
  // status letter.
  Draw({0, -1, -1, 0, 0});
  auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].slots[0], Strings{"MAN"});
  EXPECT_EQ(e[1].slots[0], Strings{"GEO"});
  EXPECT_EQ(e[2].slots[0], Strings{"INT"});
  EXPECT_EQ(e[3].slots[0], Strings{"C"});
  // Rings replace the type; a brace without rings shows its status.
  Rings(members[0], 2.0f);
  rec.log.clear();
  Draw({0, -1, -1, -1, 0});
  e = Of("ELEMENT");
  EXPECT_EQ(e[0].slots[0], Strings{"RS*2"});
  EXPECT_EQ(e[1].slots[0], Strings{"B"});
  // Without the status the type comes on a line of its own.
  rec.log.clear();
  Draw({0, 0, -1, 0, 0});
  e = Of("ELEMENT");
  EXPECT_EQ(e[1].slots[0], Strings{"GEO"});
  EXPECT_EQ(e[3].slots[0], Strings{});
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(JointDrawing, MarkTextsSplitAtTheLoadCaseName) {
  Star({2, 2, 0});
  Setting("LOADCASE NAME", 2);
  Draw({0, -1, 0, 0, 0}, 3, {members[0], -members[1], members[2]}, {"0.85(LC12)", "0.85", "TENS)"});
  const auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].slots[0], (Strings{"0.85", "LC12"}));
  EXPECT_EQ(e[0].colour, "YELLOW");
  EXPECT_EQ(e[1].slots[0], (Strings{"0.85", "B"}));
  EXPECT_EQ(e[1].colour, "RED");
  EXPECT_EQ(e[2].slots[0], (Strings{"", "TENS"}));
  // No mark list entry: the background's opposite, with only the status.
  rec.log.clear();
  Draw({0, -1, 0, 0, 0}, 0);
  EXPECT_EQ(Of("ELEMENT")[0].colour, "ANTI-BACKGROUND");
}

TEST_F(JointDrawing, LoneJointDrawsItsNameAndSymbolOnly) {
  centre = Joint("LONE", {4.0f, 5.0f, 6.0f});
  rec.colours["Element-Edge"] = "RED";
  Draw({-1, -1, -1, -1, -1});
  ASSERT_EQ(rec.log.size(), 2u);
  EXPECT_EQ(rec.log[0].what, "LABEL");
  EXPECT_EQ(rec.log[0].lines, Strings{" LONE"});  // a blank, then the name
  EXPECT_EQ(rec.log[0].p, (std::vector<float>{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(rec.log[1].what, "SYMBOL");
  EXPECT_EQ(rec.colours["Element-Edge"], "GREEN");
}

TEST_F(JointDrawing, IllegalAddressesAreReported) {
  std::int32_t ierr = 0;
  centre = -1;
  Draw({-1, -1, -1, -1, -1}, -1, {}, {}, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_EQ(Lines(), (Msgs{"Error in DSPJNT: Joint address illegal", "IARJNT=      -1"}));
  // A member whose joints are lost ends the drawing before the name.
  Star({1, 1});
  SetInts("MEM.JNT", members[1], {-1, centre});
  Draw({-1, 0, 0, 0, 0}, -1, {}, {}, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(Of("ELEMENT").size(), 1u);
  EXPECT_TRUE(Of("LABEL").empty());
  const Msgs m = Lines();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "Error in DSPJNT: Member to joint addresses illegal");
}

}  // namespace
}  // namespace disptest
