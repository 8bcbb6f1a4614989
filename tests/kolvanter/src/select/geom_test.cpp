// Selection of joints and members by picks, the visible window, a line, a
// plane and a box.
#include "tests/kolvanter/src/select/select_fixture.h"

namespace seltest {
namespace {

using kolvanter::session::kvdisp;
using skizra::drawing;
using Lines_ = std::vector<std::string>;

// Joints at (0,0,0), (5,0,0), (10,0,0) and (5,1,0), a deleted joint on the
// line between the first and the third, and a joint well off it.
class GeometricSelection : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    a = Joint("      JA", {0, 0, 0});
    b = Joint("      JB", {5, 0, 0});
    c = Joint("      JC", {10, 0, 0});
    d = Joint("      JD", {5, 1, 0});
    gone = Joint("    GONE", {2, 0, 0});
    Delete("JNT.KEY", gone);
    far = Joint("     FAR", {5, 4, 3});
  }
  std::int32_t a = 0, b = 0, c = 0, d = 0, gone = 0, far = 0;
};

TEST_F(GeometricSelection, LineSelectsJointsAtTheToleranceAndNeverADeletedOne) {
  Text("StartJnt", "JA");
  Text("EndJnt", "JC");
  Real("JntTol", 1.0f);
  std::int32_t st = 0;
  kolvanter::select::KSJLIN("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{a, b, c, d}));
  // Without a tolerance the default 1.0 holds; Exclude takes them out again.
  ClearFields();
  Text("StartJnt", "JA");
  Text("EndJnt", "JB");
  kolvanter::select::KSJLIN("Exclude", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{c}));
  EXPECT_EQ(Lines(), Lines_{});
}

TEST_F(GeometricSelection, LineBeyondItsEndsByTheToleranceOnly) {
  const std::int32_t past = Joint("    PAST", {10.4f, 0, 0});
  Joint("  BEYOND", {10.6f, 0, 0});
  Text("StartJnt", "JA");
  Text("EndJnt", "JC");
  Real("JntTol", 0.5f);
  std::int32_t st = 0;
  kolvanter::select::KSJLIN("Include", jset, 2, 0, st);
  EXPECT_EQ(Joints(), (Recs{a, b, c, past}));
  // One joint at both ends: the joints within the tolerance of it.
  ds::DMCLRT(jset, 2, 0, jtab);
  Text("EndJnt", "JA");
  Real("JntTol", 5.0f);
  kolvanter::select::KSJLIN("Only", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{a, b}));
}

TEST_F(GeometricSelection, NamesThatAreMissingOrUnknownSelectNothing) {
  struct Case {
    const char* start;
    const char* end;
    const char* message;
  } const cases[] = {
      {"", "JC", "Joint name not specified."},
      {"JA", "", "Joint name not specified."},
      {"NOSUCH", "JC", "No Joint with this name:   NOSUCH"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    ClearFields();
    if (*k.start) Text("StartJnt", k.start);
    if (*k.end) Text("EndJnt", k.end);
    std::int32_t st = 0;
    kolvanter::select::KSJLIN("Include", jset, 2, 0, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(Lines(), Lines_{k.message});
    EXPECT_EQ(Joints(), Recs{});
  }
}

TEST_F(GeometricSelection, MembersAlongALineNeedBothEndsOnIt) {
  const std::int32_t along = Tube1("   ALONG", a, c);
  const std::int32_t part = Tube1("    PART", b, d);
  const std::int32_t up = Tube1("      UP", a, far);
  const std::int32_t loose = Tube1("   LOOSE", a, -1);
  const std::int32_t dead = Tube1("    DEAD", b, c);
  Delete("MEM.KEY", dead);
  Text("Start", "JA");
  Text("End", "JC");
  Real("Tolerance", 0.5f);
  std::int32_t st = 0;
  kolvanter::select::KSMLIN("Include", mset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Members(), (Recs{along}));
  // With a tolerance of 1.0 the member to (5,1,0) lies along it too.
  Real("Tolerance", 1.0f);
  kolvanter::select::KSMLIN("Include", mset, 2, 0, st);
  EXPECT_EQ(Members(), (Recs{along, part}));
  (void)up;
  (void)loose;
  ClearFields();
  Text("Start", "JA");
  kolvanter::select::KSMLIN("Include", mset, 2, 0, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), Lines_{"Joint name not specified."});
}

TEST_F(GeometricSelection, PlaneThroughThreeJoints) {
  const std::int32_t above = Joint("   ABOVE", {3, 3, 1.0f});
  const std::int32_t over = Joint("    OVER", {3, 3, 1.5f});
  Text("Joint1", "JA");
  Text("Joint2", "JC");
  Text("Joint3", "JD");
  std::int32_t st = 0;
  kolvanter::select::KSJPLN("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{a, b, c, d, above}));
  (void)over;
  // Members: both ends within the tolerance of the plane.
  const std::int32_t flat = Tube1("    FLAT", a, above);
  const std::int32_t steep = Tube1("   STEEP", a, far);
  Text("Pnt1", "JA");
  Text("Pnt2", "JC");
  Text("Pnt3", "JD");
  Real("PntTol", 1.0f);
  kolvanter::select::KSMPLN("Include", mset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Members(), (Recs{flat}));
  (void)steep;
}

TEST_F(GeometricSelection, PlaneInputErrors) {
  struct Case {
    const char* what;
    std::array<const char*, 3> joints;
    bool badTolerance;
    const char* message;
  } const cases[] = {
      {"collinear", {"JA", "JB", "JC"}, false, "Joints does Not define a Plane."},
      {"no name", {"JA", "", "JC"}, false, "Joint name not specified."},
      {"unknown", {"JA", "JB", "JZ"}, false, "No Joint with this name:       JZ"},
      {"tolerance", {"JA", "JC", "JD"}, true, "Tolerance not specified."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ClearFields();
    const char* idents[] = {"Joint1", "Joint2", "Joint3"};
    for (int i = 0; i < 3; ++i)
      if (*k.joints[static_cast<std::size_t>(i)]) Text(idents[i], k.joints[static_cast<std::size_t>(i)]);
    if (k.badTolerance) Text("NodTol", "wide");
    std::int32_t st = 0;
    kolvanter::select::KSJPLN("Include", jset, 2, 0, st);
    EXPECT_EQ(st, 1);
    // The value store says itself what it found in the tolerance field.
    EXPECT_EQ(Lines().back(), k.message);
    EXPECT_EQ(Joints(), Recs{});
  }
}

TEST_F(GeometricSelection, BoxIncludesItsLimitsAndNeedsAllSix) {
  const std::array<std::pair<const char*, float>, 6> limits = {
      {{"LX", 0}, {"HX", 5}, {"LY", 0}, {"HY", 1}, {"LZ", 0}, {"HZ", 0}}};
  for (const auto& [ident, v] : limits) Real(ident, v);
  std::int32_t st = 9;
  kolvanter::select::KSJBOX("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{a, b, d}));
  // A missing limit: its read status, and no walk.
  ClearFields();
  for (const auto& [ident, v] : limits)
    if (std::string_view(ident) != "HY") Real(ident, v + 100.0f);
  kolvanter::select::KSJBOX("Exclude", jset, 2, 0, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Joints(), (Recs{a, b, d}));

  const std::int32_t in = Tube1("      IN", a, b);
  const std::int32_t out = Tube1("     OUT", a, far);
  const std::array<float, 6> box = {0, 10, -1, 1, 0, 0};
  kolvanter::select::KSMBOX("Include", box, mset, 2, 0);
  EXPECT_EQ(Members(), (Recs{in}));
  (void)out;
}

TEST_F(GeometricSelection, VisibleWindowInWindowCoordinatesOfTheView) {
  // The view shows model X 0..10 and Y 0..1 as the window 0..1.
  krux::IDEN();
  krux::SCAL(0.1f, 1);
  const std::int32_t in = Tube1("      IN", a, d);
  const std::int32_t out = Tube1("     OUT", a, far);
  std::int32_t st = 0;
  kolvanter::select::KSJWIN("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{a, b, c, d}));
  kolvanter::select::KSMWIN("Include", mset, 2, 0, st);
  EXPECT_EQ(Members(), (Recs{in}));
  (void)out;
  EXPECT_EQ(Lines(), Lines_{});
  // Nothing in sight.
  krux::XLAT3(5, 5, 0);
  kolvanter::select::KSJWIN("Include", jset, 2, 0, st);
  EXPECT_EQ(Lines(), Lines_{"No Joints located."});
}

// Picks on two members drawn at window heights 0 and 0.1 (model X 0..10 as
// the window's width).
class PickSelection : public GeometricSelection {
 protected:
  void SetUp() override {
    GeometricSelection::SetUp();
    krux::IDEN();
    krux::SCAL(0.1f, 0);
    const std::int32_t e = Joint("      JE", {0, 1, 0}), f = Joint("      JF", {10, 1, 0});
    low = Tube1("     LOW", a, c);
    twin = Tube1("    TWIN", a, c);
    high = Tube1("    HIGH", e, f);
    // The redraw of what is picked is left out (the selection redraw has
    // tests of its own): it would change the view the picks are placed in.
    kvdisp.ldsest = -1;
    kvdisp.ldskip = -1;
    drawing.pickingStatus = 0;
  }
  // A pick in normalised device coordinates that lands at window height Y.
  static std::array<float, 2> At(float x, float y) { return {x, y / 1.02927f}; }
  std::int32_t low = 0, twin = 0, high = 0;
};

TEST_F(PickSelection, MemberPickTakesTheFirstHitUntilADoubleClick) {
  drawing.picks = {At(0.5f, 0.002f), At(0.5f, 0.05f), At(0.3f, 0.1f), At(0.301f, 0.1f),
                   At(0.9f, 0.9f)};
  std::int32_t st = 9;
  kolvanter::select::KSMPCK("Include", mset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Members(), (Recs{low, high}));
  EXPECT_EQ(Lines(), (Lines_{"Mark a point within graphic display.", "Double click when completed.",
                             "Member      LOW  selected.", "No Members located.",
                             "Member     HIGH  selected."}));
  // The double click ended it: the last pick was never asked for.
  EXPECT_EQ(drawing.picks.size(), 1u);
}

TEST_F(PickSelection, MemberPickEnds) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 2>> picks;
    std::int32_t status;
    Lines_ last;
  } const cases[] = {
      {"top band", {{0.5f, 0.98f}}, 0, {}},
      {"pick fails", {}, 1, {"Error picking point."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    drawing.picks = k.picks;
    std::int32_t st = 9;
    kolvanter::select::KSMPCK("Include", mset, 2, 0, st);
    EXPECT_EQ(st, k.status);
    Lines_ lines = Lines();
    lines.erase(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines, k.last);
    EXPECT_EQ(Members(), Recs{});
  }
  kvdisp.ldsest = 0;
  drawing.picks = {At(0.5f, 0.0f)};
  std::int32_t st = 0;
  kolvanter::select::KSMPCK("Include", mset, 2, 0, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), Lines_{"Graphic display must be established."});
  EXPECT_EQ(drawing.picks.size(), 1u);
}

TEST_F(PickSelection, ExcludingPickSaysSelectedForMembersAndExcludedForJoints) {
  ds::DMADDO(mset, 2, 0, mtab, low);
  drawing.picks = {At(0.5f, 0.0f)};
  std::int32_t st = 0;
  kolvanter::select::KSMPCK("Exclude", mset, 2, 0, st);
  EXPECT_EQ(st, 1);  // the stand-in's pick then fails
  EXPECT_EQ(Members(), Recs{});
  EXPECT_TRUE(Has(Lines(), "Member      LOW  selected."));

  ds::DMADDO(jset, 2, 0, jtab, c);
  drawing.picks = {At(1.0f, 0.0f), At(0.2f, 0.0f), At(0.2f, 0.0f)};
  kolvanter::select::KSJPCK("Exclude", jset, 2, 0, st);
  EXPECT_EQ(Joints(), Recs{});
  const Lines_ lines = Lines();
  EXPECT_TRUE(Has(lines, "Joint       JC  excluded."));
  EXPECT_TRUE(Has(lines, "No Joint located.")) << "the deleted joint at (2,0,0)";
}

TEST_F(PickSelection, JointPickStartsAfreshOnEachCall) {
  drawing.picks = {At(0.5f, 0.0f), At(0.5f, 0.0f)};
  std::int32_t st = 0;
  kolvanter::select::KSJPCK("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{b}));
  // A first pick where the last call's double click was still selects.
  drawing.picks = {At(0.5f, 0.0f), At(0.5f, 0.0f)};
  ds::DMCLRT(jset, 2, 0, jtab);
  kolvanter::select::KSJPCK("Only", jset, 2, 0, st);
  EXPECT_EQ(Joints(), (Recs{b}));
  Lines_ lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Joint       JB  selected."), 2);
  // The band along the top ends the joint pick.
  drawing.picks = {{0.5f, 0.98f}};
  kolvanter::select::KSJPCK("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(drawing.picks.size(), 0u);
  EXPECT_EQ(Lines(), (Lines_{"Mark a point within graphic display.", "Double click when completed."}));
}

}  // namespace
}  // namespace seltest
