// Shape and diagram requests, and the diagram points along a member.
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

using Msgs = std::vector<std::string>;

class Shapes : public DisplayTest {
 protected:
  std::int32_t Case() { return BasicCase("     LC1"); }  // keys are right-justified
};

TEST_F(Shapes, ShapeCodesFollowTheShapeAndItsFunction) {
  const std::int32_t lc = Case();
  Lines();
  const struct {
    const char* shape;
    const char* func;
    std::int32_t code;
  } cases[] = {{"Overlay", "Linear", 2}, {"Overlay", "Cubic", 4}, {"Deformed", "Linear", 1},
               {"Deformed", "Cubic", 3}, {"NONE", "Cubic", 0}};
  for (const auto& c : cases) {
    std::array<std::int32_t, 2> dat{9, 9};
    std::array<float, 2> scl{};
    std::int32_t ierr = 9;
    display::GTCSHP(c.shape, "     LC1", "Absolute", 100.0f, 2.5f, 0.3f, c.func, dat, scl, ierr);
    EXPECT_EQ(ierr, 0) << c.shape;
    EXPECT_EQ(dat[0], c.code) << c.shape;
    EXPECT_EQ(dat[1], c.code == 0 ? -1 : lc) << c.shape;
    EXPECT_FLOAT_EQ(scl[0], 2.5f);
    EXPECT_FLOAT_EQ(scl[1], 0.3f);
  }
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(Shapes, IllegalShapeAndUnknownLoadCaseFallBackToTheOriginalShape) {
  std::array<std::int32_t, 2> dat{};
  std::array<float, 2> scl{};
  std::int32_t ierr = 0;
  display::GTCSHP("X", "     LC1", "Absolute", 100.0f, 1.0f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(dat[0], 0);
  EXPECT_EQ(Lines(), (Msgs{"GTCSHP: Illegal DISSHP = X , assuming original shape display."}));
  display::GTCSHP("Deformed", "        ", "Absolute", 100.0f, 1.0f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(Lines(), (Msgs{"Blank loadcase name specified."}));
  display::GTCSHP("Deformed", "NOPE", "Absolute", 100.0f, 1.0f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(dat[0], 0);
  EXPECT_EQ(dat[1], -1);
  EXPECT_EQ(Lines(), (Msgs{"Loadcase     NOPE does not exist."}));
}

TEST_F(Shapes, DiagramRequestsNameTheLoadCaseAndComponent) {
  const std::int32_t lc = Case();
  Lines();
  std::string name = "envelope";
  std::array<std::int32_t, 2> dat{};
  std::array<float, 2> scl{};
  std::int32_t ierr = 9;
  display::GTCDIA(name, "mz", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(name, "ENVELOPE");
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{-99, 6}));
  EXPECT_FLOAT_EQ(scl[0], 3.0f);
  name = "lc1     ";
  display::GTCDIA(name, "QY", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{lc, 2}));
  dat = {7, 7};
  display::GTCDIA(name, "M", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{7, 7}));
  EXPECT_EQ(Lines(), (Msgs{"GTCDIA: Component M        not recognised"}));
  name = "        ";
  display::GTCDIA(name, "PX", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{7, 7}));
}

TEST_F(Shapes, RelativeScaleUsesTheStoredExtremes) {
  const std::int32_t lc = Case();
  // The extremes as a first request would have stored them: largest
  // resultant translation 0.5.
  const dbx::Fld nam = dbx::Resolve("XTR.NAM");
  std::int32_t xtr = -1, st = 0;
  ds::DSRECN(nam.tab, xtr, st);
  ASSERT_EQ(st, 0);
  dbx::PutText(nam, xtr, "     LC1", 8);
  dbx::PutInt(dbx::Resolve("XTR.DIS.FLG"), xtr, 1);
  std::array<float, 14> lo{}, hi{};
  hi[12] = 0.5f;
  hi[13] = 0.25f;
  lo[0] = -0.4f;
  const dbx::Fld mn = dbx::Resolve("XTR.DIS.MIN"), mx = dbx::Resolve("XTR.DIS.MAX");
  std::int32_t n = 14;
  ds::DSRA01(ds::JPUT, mn.tab, xtr, mn.fld, lo, 14, n);
  ds::DSRA01(ds::JPUT, mx.tab, xtr, mx.fld, hi, 14, n);
  std::array<std::int32_t, 2> dat{};
  std::array<float, 2> scl{};
  std::int32_t ierr = 9;
  display::GTCSHP("Deformed", "LC1", "Relative", 100.0f, 1.0f, 0.0f, "Cubic", dat, scl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(scl[0], 20.0f);
  // Asked for fewer values than the kind holds.
  std::array<float, 10> v{};
  std::int32_t nout = 0;
  display::GETXTR(lc, "N-DISP", "MAX-ABS", 10, v, nout, ierr);
  EXPECT_EQ(nout, 10);
  EXPECT_EQ(ierr, 1);
  EXPECT_FLOAT_EQ(v[0], 0.4f);
  EXPECT_EQ(Lines(), Msgs{});
}

class DiagramPoints : public DisplayTest {};

TEST_F(DiagramPoints, EveryElementGetsAPointJustInsideEachEnd) {
  const std::int32_t a = Joint("A", {1.0f, 2.0f, 3.0f}), b = Joint("B", {11.0f, 2.0f, 3.0f});
  const std::int32_t one = Member("M1", a, b, OneElement("    TUBE", 10.0f));
  const std::int32_t two = Member("M2", a, b, {{1, 5.0f, "TUBE", "S355"}, {2, 5.0f, "TUBE", "S355"}});
  display::DiagramPoints p;
  display::DiagramWalk(one, 50, p);
  ASSERT_EQ(p.np, 51);
  EXPECT_NEAR(p.rel[1], 0.02f, 1e-6f);
  EXPECT_NEAR(p.rel[49], 0.98f, 1e-5f);
  EXPECT_FLOAT_EQ(p.rel[50], 1.0f);
  EXPECT_FLOAT_EQ(p.xi[0], -1.0f);
  EXPECT_FLOAT_EQ(p.xi[50], 1.0f);
  display::DiagramWalk(two, 50, p);
  ASSERT_EQ(p.np, 52);
  EXPECT_NEAR(p.rel[25], 0.49999f, 1e-6f);
  EXPECT_NEAR(p.rel[26], 0.50001f, 1e-6f);
  EXPECT_FLOAT_EQ(p.xi[25], 1.0f);
  EXPECT_FLOAT_EQ(p.xi[26], -1.0f);
  EXPECT_EQ(p.elem[25], 1);
  EXPECT_EQ(p.elem[26], 2);
}

}  // namespace
}  // namespace disptest
