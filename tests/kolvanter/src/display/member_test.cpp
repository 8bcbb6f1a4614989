// The member drawings: stability labels, result values and colour pieces
// along the member, and the deformed shape.
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

using Msgs = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Draws a single member from JA to JB through DSPMEM and DSPMST and checks the logged elements,
// lines, labels and solids. Buckling writes the stability data into the member's record before
// DSPMST reads it, while Draw hides the long argument list of DSPMEM and hands back its error
// code. Most checks turn a relative position into x, which works because the member lies along x
// with length 10. The colours here are passed to each drawing: RED comes back for the member
// itself, ORANGE for its deformed line and YELLOW for end elements drawn as solids.
const std::array<std::string_view, 6> kColours = {"RED", "ORANGE", "YELLOW", "CYAN", "BLUE", "CYAN"};

class MemberDrawing : public DisplayTest {
 protected:
  std::int32_t a = 0, b = 0, mem = 0;
  void SetUp() override {
    DisplayTest::SetUp();
    a = Joint("JA", {1.0f, 2.0f, 3.0f});
    // Ten units from JA along x, so a relative position r lies at x = 1 + 10r; 0.5 gives 6.
    b = Joint("JB", {11.0f, 2.0f, 3.0f});
    mem = Member("MEMB", a, b, OneElement("    TUBE", 10.0f));
    // Unit matrix: the member's own axes run along the global ones, so a displacement in z shows
    // up in z unchanged.
    Cosines(mem, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    // Takes away the messages of the set-up, so that a later check of Lines() sees those of the
    // drawing alone.
    Lines();
  }
  // Fills the ten texts of MEM.CBK, 21 characters each, and the eleven numbers of MEM.RBK. The
  // curve goes to text 0, the length method to text 4, the factor to number 3 and the length to
  // number 5. The length appears in the label for the method MANUAL; the other methods show a
  // short form or nothing.
  void Buckling(std::string_view methodY, float lengthY, float factorY, std::string_view curveY) {
    std::vector<std::string> texts(10, std::string(21, ' '));
    texts[0] = strlib::Padded(curveY, 21);
    texts[4] = strlib::Padded(methodY, 21);
    texts[7] = strlib::Padded("MANUAL", 21);
    texts[9] = strlib::Padded("MANUAL", 21);
    std::string chars;
    for (const auto& t : texts) chars += t;
    const dbx::Fld cbk = dbx::Resolve("MEM.CBK");
    std::int32_t n = 10, nc = 21;
    ds::DSCA01(ds::JPUT, cbk.tab, mem, cbk.fld, ds::DsTexts{chars, 21}, n, n, nc);
    std::array<float, 11> rbk{};
    rbk[3] = factorY;
    rbk[4] = 1.0f;
    rbk[5] = lengthY;
    rbk[6] = 1.0f;
    const dbx::Fld f = dbx::Resolve("MEM.RBK");
    n = 11;
    ds::DSRA01(ds::JPUT, f.tab, mem, f.fld, rbk, 11, n);
  }
  // The member drawn with results: IVMODE, positions and values, limits
  // LOW and HIGH.
  std::int32_t Draw(std::int32_t& ivmode, std::vector<float> pos, std::vector<float> vals, float low = 0.0f,
                    float high = 0.0f, std::array<std::int32_t, 2> shape = {0, -1}, float factor = 1.0f,
                    std::array<std::int32_t, 3> memflg = {0, 0, 0}) {
    const std::array<std::int32_t, 5> jlb{};
    const std::array<std::int32_t, 3> slt{};
    const std::array<std::string_view, 3> txt = {"", "", ""};
    const std::array<float, 2> scl = {factor, 0.0f};
    // Starts at 9, a value no test expects, so a result of 0 proves that DSPMEM set it.
    std::int32_t ierr = 9;
    display::DSPMEM(mem, 1, memflg, jlb, slt, txt, kColours, shape, scl, 1.0f, ivmode,
                    static_cast<std::int32_t>(pos.size()), pos, vals, 0, 0.0f, ierr, {low, high});
    return ierr;
  }
};

TEST_F(MemberDrawing, StabilityLabelsShowTheFirstTwoParametersSwitchedOn) {
  // Length, factor and curve are switched on, but the label has room for two. The curve "C" is
  // therefore missing from the expected lines.
  const std::array<std::int32_t, 6> lengthFactorCurve = {-1, 0, -1, 0, -1, 0};
  const struct {
    const char* method;
    const char* line;
  } cases[] = {{"AUTOMATIC", "AUTO"}, {"LENGTH-BETWEEN-JOINTS", "L-B-J"}, {"LATERAL", "L-S-A"},
               {"MANUALX", ""},       {"MANUAL", "7.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Buckling(c.method, 7.5f, 0.8f, "C");
    rec.log.clear();
    std::int32_t ierr = 9;
    const std::array<std::int32_t, 3> off{};
    const std::array<std::string_view, 3> none = {"", "", ""};
    const std::array<std::int32_t, 2> shp = {0, -1};
    const std::array<float, 2> scl = {1.0f, 0.0f};
    display::DSPMST(mem, 1, lengthFactorCurve, off, none, kColours, shp, scl, 1.0f, ierr);
    EXPECT_EQ(ierr, 0);
    const auto e = Of("ELEMENT");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].colour, "RED");
    EXPECT_EQ(e[0].slots[0], (Strings{c.line, "0.8"}));
    EXPECT_EQ(e[0].lines, (Strings{std::to_string(a), std::to_string(b)}));
  }
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(MemberDrawing, ValuesAtMergedPositionsAndColourPieces) {
  std::int32_t ivmode = 1;
  // The points at 0 and 0.02 become one, as do those at 0.98 and 1. The larger value of each pair
  // is kept: 5.0 over 0.4 and 1.2 over 0.3.
  ASSERT_EQ(Draw(ivmode, {0.0f, 0.02f, 0.5f, 0.98f, 1.0f}, {0.4f, 5.0f, 1.0f, 0.3f, 1.2f}), 0);
  auto labels = Of("LABEL");
  ASSERT_EQ(labels.size(), 3u);
  // A merged point keeps the position of its first member, but the label at 0 is moved in to
  // 0.025. The labels thus stand at x = 1.25, 6 and 10.8.
  const std::array<float, 3> at = {0.025f, 0.5f, 0.98f};
  const Strings texts = {"5.00", "1.0", "1.20"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(labels[i].p[0], 1.0f + 10.0f * at[i], 1e-4f);
    EXPECT_EQ(labels[i].lines, Strings{texts[i]});
  }
  EXPECT_EQ(Of("ELEMENT").size(), 1u);
  EXPECT_TRUE(Of("LINE").empty());
  // Colour coding on: the member is drawn as its coloured pieces only.
  Setting("COLOR CODING", 1);
  rec.log.clear();
  ASSERT_EQ(Draw(ivmode, {0.0f, 0.02f, 0.5f, 0.98f, 1.0f}, {0.4f, 5.0f, 0.95f, 0.3f, 0.75f}), 0);
  EXPECT_TRUE(Of("ELEMENT").empty());
  const auto pieces = Of("LINE");
  ASSERT_EQ(pieces.size(), 3u);
  // Pieces meet halfway between the merged points 0, 0.5 and 0.98: (0 + 0.5) / 2 = 0.25 and (0.5 +
  // 0.98) / 2 = 0.74. The shift of the first label to 0.025 plays no part here.
  const std::array<std::array<float, 2>, 3> spans = {{{0.0f, 0.25f}, {0.25f, 0.74f}, {0.74f, 1.0f}}};
  // The merged values are 5.0, 0.95 and 0.75, which give these colours in turn.
  const Strings colours = {"RED", "ORANGE", "GREEN"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pieces[i].p[0], 1.0f + 10.0f * spans[i][0], 1e-4f);
    EXPECT_NEAR(pieces[i].p[3], 1.0f + 10.0f * spans[i][1], 1e-4f);
    EXPECT_EQ(pieces[i].colour, colours[i]);
    EXPECT_FLOAT_EQ(pieces[i].width, 3.0f);
    EXPECT_EQ(pieces[i].type, 1);
  }
  // The pieces were drawn with width 3; the width must be put back, or later lines would inherit
  // it.
  EXPECT_EQ(rec.lineWidth, 1.0f);
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(MemberDrawing, SmallerGoverningValuesKeepTheirOwnFormats) {
  std::int32_t ivmode = 4;
  // The format follows the size of the value: an exponent for 20000, no decimals for 150 and one
  // decimal for 3.2.
  ASSERT_EQ(Draw(ivmode, {0.1f, 0.5f, 0.9f}, {20000.0f, 150.0f, 3.2f}), 0);
  // Mode 4 comes back as 1 through the reference, so a caller that draws again must set it anew.
  EXPECT_EQ(ivmode, 1);
  Strings texts;
  for (const auto& l : Of("LABEL")) texts.push_back(l.lines[0]);
  EXPECT_EQ(texts, (Strings{"2.0E+04", "150.", "3.2"}));
}

// Each point displaced by 0.1 in z times its natural coordinate plus one.
void Lift(int npos, std::span<const std::int32_t>, std::span<const float>, std::span<const float> xi, std::int32_t,
          std::int32_t, std::string_view, std::string_view defkind, std::span<const float>, std::int32_t&,
          std::int32_t& icpx, std::span<char>, std::span<float> d, std::span<float>, std::int32_t& status) {
  icpx = 0;
  status = 0;
  // Logs the call itself, with the number of points in pick and the kind of deformation in colour,
  // so the test can see what was asked for.
  rec.log.push_back({"DISPLACEMENTS", npos, 0, Trim(defkind), {}, {}, {}, 0.0f});
  // Six values belong to a point and index 2 is z. At xi = -1 the lift is 0, at xi = +1 it is 0.2.
  for (int p = 0; p < npos; ++p) d[static_cast<std::size_t>(6 * p + 2)] = 0.1f * (xi[static_cast<std::size_t>(p)] + 1.0f);
}

TEST_F(MemberDrawing, DeformedShapeOverTheLabelledMember) {
  display::SetElementDisplacements(Lift);
  std::int32_t ivmode = 0;
  // Shape 2 is the straight deformed line laid over the member, for load case 1 and with
  // displacements enlarged ten times.
  ASSERT_EQ(Draw(ivmode, {}, {}, 0.0f, 0.0f, {2, 1}, 10.0f, {-1, 0, 0}), 0);
  const auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].slots[0], Strings{" MEMB"});
  auto lines = Of("LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, 4);
  EXPECT_EQ(lines[0].colour, "ORANGE");
  EXPECT_FLOAT_EQ(lines[0].p[2], 3.0f);
  // End 2 is lifted by 0.2, times 10 gives 2, so z goes from 3 to 5.
  EXPECT_FLOAT_EQ(lines[0].p[5], 3.0f + 10.0f * 0.2f);
  EXPECT_EQ(Of("DISPLACEMENTS")[0].colour, "RIGID");
  // Cubic, deformed only: 15 points, no member and no labels.
  rec.log.clear();
  ASSERT_EQ(Draw(ivmode, {}, {}, 0.0f, 0.0f, {3, 1}, 10.0f, {-1, 0, 0}), 0);
  EXPECT_TRUE(Of("ELEMENT").empty());
  EXPECT_TRUE(Of("LABEL").empty());
  // Fifteen points are joined by fourteen lines.
  EXPECT_EQ(Of("LINE").size(), 14u);
  EXPECT_EQ(Of("DISPLACEMENTS")[0].colour, "TOTAL");
  EXPECT_EQ(Of("DISPLACEMENTS")[0].pick, 15);
  // Without a displacement source the shape is drawn undisplaced and told.
  display::SetElementDisplacements(nullptr);
  rec.log.clear();
  EXPECT_EQ(Draw(ivmode, {}, {}, 0.0f, 0.0f, {3, 1}, 10.0f), -4);
}

TEST_F(MemberDrawing, SolidsColourTheEndElementsWhoseSegmentsHaveLength) {
  Tube("    TUBE", 1.2f, 0.05f);
  const struct {
    float first;
    // An end element is coloured YELLOW when its segment has length. At 1.0e-5 the first one
    // counts as having none and takes the member's RED.
    const char* firstColour;
  } cases[] = {{2.0f, "YELLOW"}, {1.0e-5f, "RED"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    const std::int32_t m = Member("PIPE", a, b, {{1, c.first, "    TUBE", "S355"}, {2, 6.0f, "    TUBE", "S355"},
                                                  {3, 2.0f, "    TUBE", "S355"}});
    rec.log.clear();
    // Set to a colour that the drawing does not use itself, so the last check shows that the
    // earlier surface colour is put back.
    rec.colours["Polygon-Surface"] = "WHITE";
    std::int32_t ierr = 9;
    const std::array<std::int32_t, 6> off6{};
    const std::array<std::int32_t, 3> off{};
    const std::array<std::string_view, 3> none = {"", "", ""};
    const std::array<std::int32_t, 2> shp = {0, -1};
    const std::array<float, 2> scl = {1.0f, 0.0f};
    display::DSPMST(m, 2, off6, off, none, kColours, shp, scl, 1.0f, ierr);
    EXPECT_EQ(ierr, 0);
    const auto solids = Of("SOLID");
    // The very short segment is still drawn, so the count stays at three in both cases.
    ASSERT_EQ(solids.size(), 3u);
    EXPECT_EQ(solids[0].colour, c.firstColour);
    EXPECT_EQ(solids[1].colour, "RED");
    EXPECT_EQ(solids[2].colour, "YELLOW");
    // The pieces follow one another along the axis; no labels.
    EXPECT_FLOAT_EQ(solids[1].p[0], solids[0].p[3]);
    // The last solid ends at JB in both cases, although the segments of the second add up to about
    // 8 and not 10.
    EXPECT_FLOAT_EQ(solids[2].p[3], 11.0f);
    EXPECT_TRUE(Of("ELEMENT").empty());
    EXPECT_EQ(rec.colours["Polygon-Surface"], "WHITE");
  }
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(MemberDrawing, NamesGoToTheCentreAndTheJoints) {
  // Section labels: element by element, the joint names in the node slots.
  std::int32_t ivmode = 0;
  const std::array<std::int32_t, 5> jnt = {-1, 0, 0, 0, 0};
  const std::array<std::int32_t, 3> slt{};
  const std::array<std::string_view, 3> txt = {"", "", ""};
  const std::array<std::int32_t, 2> shp = {0, -1};
  const std::array<float, 2> scl = {1.0f, 0.0f};
  const std::array<std::int32_t, 3> withSection = {-1, -1, -1};
  std::int32_t ierr = 9;
  display::DSPMEM(mem, 1, withSection, jnt, slt, txt, kColours, shp, scl, 1.0f, ivmode, 0, {}, {}, 0, 0.0f, ierr);
  EXPECT_EQ(ierr, 0);
  auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].slots[0], (Strings{" MEMB", " TUBE", " S355"}));
  // With section labels the member is drawn by its elements, and the joint names travel with the
  // element in slots 1 and 2.
  EXPECT_EQ(e[0].slots[1], Strings{" JA"});
  EXPECT_EQ(e[0].slots[2], Strings{" JB"});
  EXPECT_TRUE(Of("LABEL").empty());
  // The whole member: the joint names are written at the joints.
  rec.log.clear();
  const std::array<std::int32_t, 3> nameOnly = {-1, 0, 0};
  display::DSPMEM(mem, 1, nameOnly, jnt, slt, txt, kColours, shp, scl, 1.0f, ivmode, 0, {}, {}, 0, 0.0f, ierr);
  e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].slots[0], Strings{" MEMB"});
  // The names now come as labels of their own at the joint coordinates, so the node slots must
  // stay empty.
  EXPECT_TRUE(e[0].slots[1].empty());
  const auto labels = Of("LABEL");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].lines, Strings{" JA"});
  EXPECT_EQ(labels[0].p, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(labels[1].lines, Strings{" JB"});
}

TEST_F(MemberDrawing, ColourCodingWithoutValueTextsDrawsPiecesOnly) {
  Setting("COLOR CODING", 1);
  Setting("COLCOD VALUE", 0);
  std::int32_t ivmode = 1;
  ASSERT_EQ(Draw(ivmode, {0.2f, 0.8f}, {1.5f, 0.1f}), 0);
  EXPECT_TRUE(Of("LABEL").empty());
  const auto pieces = Of("LINE");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].colour, "RED");
  EXPECT_EQ(pieces[1].colour, "ANTI-BACKGROUND");
  // The border lies halfway between 0.2 and 0.8, at 0.5, which is x = 6.
  EXPECT_NEAR(pieces[0].p[3], 6.0f, 1e-4f);
  // Without values the member is drawn whole, with the coding's width and
  // without its labels.
  rec.log.clear();
  ivmode = 0;
  ASSERT_EQ(Draw(ivmode, {}, {}, 0.0f, 0.0f, {0, -1}, 1.0f, {-1, 0, 0}), 0);
  const auto e = Of("ELEMENT");
  ASSERT_EQ(e.size(), 1u);
  EXPECT_FLOAT_EQ(e[0].width, 3.0f);
  // The name was asked for with -1, yet colour coding leaves it out.
  EXPECT_TRUE(e[0].slots[0].empty());
}

TEST_F(MemberDrawing, IllegalAddressesAreReported) {
  std::int32_t ivmode = 0;
  // Replaces the address made in SetUp, so Draw passes an illegal one.
  mem = -1;
  EXPECT_EQ(Draw(ivmode, {}, {}), -1);
  EXPECT_EQ(Lines(), (Msgs{"Error in DSPMEM: Member address illegal", "IARMEM=      -1"}));
}

}  // namespace
}  // namespace disptest
