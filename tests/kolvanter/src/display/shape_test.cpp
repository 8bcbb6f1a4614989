// Shape and diagram requests, and the diagram points along a member.
#include "tests/kolvanter/src/display/display_fixture.h"

namespace disptest {
namespace {

using Msgs = std::vector<std::string>;

// Checks how requests for deformed shapes, force diagrams and a load case's frequency are turned
// into codes, addresses and scales, and where the points of a diagram fall along a member. The
// request tests create a load case, call GTCSHP, GTCDIA or GTCFRQ, and compare the returned
// numbers and the messages from Lines(). Relative scales depend on extremes kept in an XTR record
// per load case, which GETXTR reads or tries to compute. DiagramWalk is tested apart from these,
// on members built from one or more elements.
class Shapes : public DisplayTest {
 protected:
  std::int32_t Case() { return BasicCase("     LC1"); }  // keys are right-justified
};

TEST_F(Shapes, ShapeCodesFollowTheShapeAndItsFunction) {
  const std::int32_t lc = Case();
  // Drops messages from creating the load case, so the check at the end covers the requests alone.
  Lines();
  const struct {
    const char* shape;
    const char* func;
    std::int32_t code;
  } cases[] = {{"Overlay", "Linear", 2}, {"Overlay", "Cubic", 4}, {"Deformed", "Linear", 1},
               {"Deformed", "Cubic", 3}, {"NONE", "Cubic", 0}};
  for (const auto& c : cases) {
    // Filled with 9 so that a code or address left unset would show.
    std::array<std::int32_t, 2> dat{9, 9};
    std::array<float, 2> scl{};
    std::int32_t ierr = 9;
    display::GTCSHP(c.shape, "     LC1", "Absolute", 100.0f, 2.5f, 0.3f, c.func, dat, scl, ierr);
    EXPECT_EQ(ierr, 0) << c.shape;
    EXPECT_EQ(dat[0], c.code) << c.shape;
    // Without a deformed shape the address is -1, even though LC1 exists and was named.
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
  // A name of blanks and a name that is not found share the code -2; the message tells them apart.
  display::GTCSHP("Deformed", "        ", "Absolute", 100.0f, 1.0f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(Lines(), (Msgs{"Blank loadcase name specified."}));
  display::GTCSHP("Deformed", "NOPE", "Absolute", 100.0f, 1.0f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(dat[0], 0);
  EXPECT_EQ(dat[1], -1);
  // The name is moved to the right of its eight places before the search, hence the extra blanks
  // in the message.
  EXPECT_EQ(Lines(), (Msgs{"Loadcase     NOPE does not exist."}));
}

TEST_F(Shapes, DiagramRequestsNameTheLoadCaseAndComponent) {
  const std::int32_t lc = Case();
  Lines();
  // GTCDIA changes the name in place, so it must be a string of the test and not a literal.
  std::string name = "envelope";
  std::array<std::int32_t, 2> dat{};
  std::array<float, 2> scl{};
  std::int32_t ierr = 9;
  display::GTCDIA(name, "mz", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(name, "ENVELOPE");
  // The envelope is no load case of its own and gets -99 in place of an address; mz is component
  // 6.
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{-99, 6}));
  EXPECT_FLOAT_EQ(scl[0], 3.0f);
  // Lower case and left-justified, yet it must find the key "     LC1".
  name = "lc1     ";
  display::GTCDIA(name, "QY", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{lc, 2}));
  // Known values, to show that a refused request leaves the caller's data as it was.
  dat = {7, 7};
  display::GTCDIA(name, "M", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{7, 7}));
  EXPECT_EQ(Lines(), (Msgs{"GTCDIA: Component M        not recognised"}));
  name = "        ";
  display::GTCDIA(name, "PX", "Absolute", 100.0f, 3.0f, dat, scl, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{7, 7}));
  EXPECT_EQ(Lines(), (Msgs{"Blank loadcase name specified."}));
  // An unknown load case is told, and the diagram has none.
  name = "nope    ";
  display::GTCDIA(name, "mx", "Relative", 100.0f, 3.0f, dat, scl, ierr);
  // Unlike a blank name, an unknown one is no error here: the address becomes -1 and the component
  // is still set.
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{-1, 4}));
  // The request was Relative, but without a load case there are no extremes to scale by, so the
  // factor 3 is returned as given.
  EXPECT_FLOAT_EQ(scl[0], 3.0f);
  EXPECT_EQ(Lines(), (Msgs{"Loadcase     NOPE does not exist."}));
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
  // Marks the displacement extremes as present, so they are read from the record and need no
  // results file.
  dbx::PutInt(dbx::Resolve("XTR.DIS.FLG"), xtr, 1);
  std::array<float, 14> lo{}, hi{};
  // The value that governs the scale; hi[13] differs from it so that a mix-up of the two would
  // give another result.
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
  // The largest translation 0.5 times 20 is 10, a tenth of the 100 passed in.
  EXPECT_FLOAT_EQ(scl[0], 20.0f);
  // Asked for fewer values than the kind holds.
  std::array<float, 10> v{};
  std::int32_t nout = 0;
  display::GETXTR(lc, "N-DISP", "MAX-ABS", 10, v, nout, ierr);
  EXPECT_EQ(nout, 10);
  // Ten of the fourteen values fit: the ten are delivered, and IERR 1 tells that the rest were
  // left out.
  EXPECT_EQ(ierr, 1);
  // The minimum is -0.4 and the maximum 0, so the largest absolute value is 0.4.
  EXPECT_FLOAT_EQ(v[0], 0.4f);
  EXPECT_EQ(Lines(), Msgs{});
}

TEST_F(Shapes, FrequencyNeedsExactlyOneAttributeOfCodeOne) {
  // A load case with room for three attributes, in the common directory.
  std::int32_t lc = -1;
  {
    dbx::DirGuard g;
    // The load case must go into directory 1; the guard puts the former directory back at the end
    // of the block.
    g.set(1);
    const dbx::Fld nam = dbx::Resolve("RES.NAM"), atr = dbx::Resolve("RES.ATR"), idr = dbx::Resolve("RES.IDR"),
                   ref = dbx::Resolve("RES.REF");
    // Three fields of variable length, with room for three entries each; codes and values at the
    // same index belong together.
    const std::int32_t sizes[] = {3, 3, 3}, fields[] = {atr.fld, idr.fld, ref.fld};
    std::int32_t st = 0;
    ds::DERECV(nam.tab, 3, sizes, fields, lc, st);
    ASSERT_EQ(st, 0);
    dbx::PutText(nam, lc, "    WAVE", 8);
    std::array<std::int32_t, 3> codes = {1, 2, 4};
    std::array<float, 3> values = {0.5f, 7.0f, 0.75f};
    std::int32_t n = 3;
    ds::DSIA01(ds::JPUT, atr.tab, lc, atr.fld, codes, 3, n);
    // The count is handed over by reference, so it is set again before the next call.
    n = 3;
    ds::DSRA01(ds::JPUT, ref.tab, lc, ref.fld, values, 3, n);
  }
  std::string name = "WAVE    ";
  float omega = 0.0f;
  std::int32_t ierr = 9;
  display::GTCFRQ(name, omega, ierr);
  EXPECT_EQ(name, "    WAVE");
  EXPECT_EQ(ierr, 0);
  // Code 1 stands first, so its value 0.5 is the frequency; the 7.0 and 0.75 belong to other
  // codes.
  EXPECT_FLOAT_EQ(omega, 0.5f);
  // A second attribute of code 1: the last one found, and IERR 1.
  {
    dbx::DirGuard g;
    g.set(1);
    SetInts("RES.ATR", lc, {1, 2, 1});
  }
  display::GTCFRQ(name, omega, ierr);
  EXPECT_EQ(ierr, 1);
  // Codes 1, 2, 1 match at the first and third place, and the third place holds 0.75.
  EXPECT_FLOAT_EQ(omega, 0.75f);
  name = "NONE";
  display::GTCFRQ(name, omega, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_FLOAT_EQ(omega, 0.0f);
  // GTCFRQ must leave the current directory as it found it, also when the name is unknown.
  EXPECT_EQ(dbx::CurrentDir(), 2);
}

TEST_F(Shapes, ExtremesThatCannotBeComputedAreReportedAndNotStored) {
  const std::int32_t lc = Case();
  std::array<std::int32_t, 2> dat{};
  std::array<float, 2> scl{};
  std::int32_t ierr = 9;
  // No results file: the displacements cannot be read.
  display::GTCSHP("Overlay", "LC1", "Relative", 100.0f, 1.5f, 0.0f, "Linear", dat, scl, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(dat, (std::array<std::int32_t, 2>{2, lc}));
  // The failed extremes do not fail the request: the factor 1.5 is used as it stands.
  EXPECT_FLOAT_EQ(scl[0], 1.5f);
  const Msgs m = Lines();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], "GETXTR: Error calculating min/max displacements.");
  // Compares the start of the line only, since the number after it is not what the test is about.
  EXPECT_EQ(m[1].rfind("Error return from XTRDIS  = ", 0), 0u) << m[1];
  // The load case has its record, with neither kind stored.
  const std::int32_t xtr = dbx::FindByName(dbx::Resolve("XTR.NAM"), "     LC1");
  ASSERT_GT(xtr, 0);
  // With the flag still 0, a later request does not mistake the empty extremes for computed ones.
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("XTR.DIS.FLG"), xtr), 0);
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("XTR.FRC.FLG"), xtr), 0);
  // An unknown kind does nothing.
  std::array<float, 2> v = {3.0f, 4.0f};
  std::int32_t nout = 9;
  display::GETXTR(lc, "N-STRESS", "MAX", 2, v, nout, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nout, 0);
  EXPECT_EQ(v, (std::array<float, 2>{3.0f, 4.0f}));
}

// Has the same name as the display's type, so the tests must write display::DiagramPoints for the
// list.
class DiagramPoints : public DisplayTest {};

TEST_F(DiagramPoints, EveryElementGetsAPointJustInsideEachEnd) {
  const std::int32_t a = Joint("A", {1.0f, 2.0f, 3.0f}), b = Joint("B", {11.0f, 2.0f, 3.0f});
  const std::int32_t one = Member("M1", a, b, OneElement("    TUBE", 10.0f));
  const std::int32_t two = Member("M2", a, b, {{1, 5.0f, "TUBE", "S355"}, {2, 5.0f, "TUBE", "S355"}});
  display::DiagramPoints p;
  display::DiagramWalk(one, 50, p);
  // Fifty steps of 0.02 give 51 points, both ends included.
  ASSERT_EQ(p.np, 51);
  EXPECT_NEAR(p.rel[1], 0.02f, 1e-6f);
  EXPECT_NEAR(p.rel[49], 0.98f, 1e-5f);
  EXPECT_FLOAT_EQ(p.rel[50], 1.0f);
  EXPECT_FLOAT_EQ(p.xi[0], -1.0f);
  EXPECT_FLOAT_EQ(p.xi[50], 1.0f);
  display::DiagramWalk(two, 50, p);
  // One more than before: the joint between the elements at 0.5 needs a point on either side, as a
  // force may jump there.
  ASSERT_EQ(p.np, 52);
  EXPECT_NEAR(p.rel[25], 0.49999f, 1e-6f);
  EXPECT_NEAR(p.rel[26], 0.50001f, 1e-6f);
  EXPECT_FLOAT_EQ(p.xi[25], 1.0f);
  // The natural coordinate starts again at -1 in the second element, although the two points
  // nearly coincide.
  EXPECT_FLOAT_EQ(p.xi[26], -1.0f);
  EXPECT_EQ(p.elem[25], 1);
  // The negative number marks the element as reversed. At a tenth of the length xi is 1 - 2 * 0.1
  // = 0.8.
  EXPECT_EQ(p.elem[26], 2);
  // An element running against the member has +1 at its end nearer end 1.
  const std::int32_t back = Member("M3", a, b, {{-1, 10.0f, "TUBE", "S355"}});
  display::DiagramWalk(back, 10, p);
  ASSERT_EQ(p.np, 11);
  EXPECT_FLOAT_EQ(p.xi[0], 1.0f);
  EXPECT_NEAR(p.xi[1], 0.8f, 1e-5f);
  EXPECT_FLOAT_EQ(p.xi[10], -1.0f);
}

TEST_F(DiagramPoints, AMemberOfManyElementsKeepsWithinTheList) {
  // 120 short elements, then 10 long ones: more than 300 points.
  const std::int32_t a = Joint("A", {0.0f, 0.0f, 0.0f}), b = Joint("B", {1000.0f, 0.0f, 0.0f});
  std::vector<Segment> segs;
  // The lengths add up to 120 * 1 + 10 * 88 = 1000, so one step of a hundredth is 10 and passes
  // several short elements at once.
  for (std::int32_t e = 1; e <= 130; ++e) segs.push_back({e, e <= 120 ? 1.0f : 88.0f, "TUBE", "S355"});
  const std::int32_t m = Member("LONG", a, b, segs);
  display::DiagramPoints p;
  display::DiagramWalk(m, 100, p);
  // Full up to a pair of points at an element joint, then the end.
  ASSERT_GE(p.np, 299);
  ASSERT_LE(p.np, 300);
  // The end of the member must be in the list even when it is full, otherwise the diagram would
  // stop short.
  EXPECT_FLOAT_EQ(p.rel[p.np - 1], 1.0f);
  EXPECT_EQ(p.elem[p.np - 1], 130);
  // Fewer elements than the step passes at a time: each still gets both
  // of its points.
  const std::int32_t c = Joint("C", {0.0f, 5.0f, 0.0f});
  std::vector<Segment> few;
  for (std::int32_t e = 1; e <= 120; ++e) few.push_back({e, 1.0f, "TUBE", "S355"});
  display::DiagramWalk(Member("SHORT", a, c, few), 100, p);
  // Two points for each of the 120 elements; the steps add none, as an element is shorter than
  // one.
  EXPECT_EQ(p.np, 240);
  // Element e has its points at 2(e - 1) and the place after, so number 120 begins at 238.
  EXPECT_EQ(p.elem[238], 120);
  // Points may coincide but must not run backwards, or the diagram line would fold over itself.
  for (int i = 1; i < p.np; ++i) EXPECT_GE(p.rel[i], p.rel[i - 1]) << i;
}

}  // namespace
}  // namespace disptest
