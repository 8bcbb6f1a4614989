// Selection by a line, a plane and a box in their general case: a line
// off every axis, an inclined plane, a box whose six limits all differ,
// and joints placed just inside and just outside each bound.
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <string>

#include "tests/kolvanter/src/select/select_fixture.h"

namespace seltest {
namespace {

using P = std::array<double, 3>;

std::array<float, 3> At(const P& base, const P& a, double fa, const P& b = {}, double fb = 0.0) {
  return {static_cast<float>(base[0] + fa * a[0] + fb * b[0]),
          static_cast<float>(base[1] + fa * a[1] + fb * b[1]),
          static_cast<float>(base[2] + fa * a[2] + fb * b[2])};
}

// NAME right-justified in the 8 characters of a joint name, as typed
// names are looked up.
std::string Right(std::string_view name) { return std::string(8 - name.size(), ' ') + std::string(name); }

class GeneralSelection : public SelectTest {
 protected:
  std::int32_t Named(std::string_view name, std::array<float, 3> p) { return Joint(Right(name), p); }
  static std::int32_t Rec(std::string_view name) { return dbx::FindByName(dbx::Resolve("JNT.NAM"), Right(name)); }
  // BODY run with "Include" into ISET after its joint fields and its
  // tolerance were filled in; it must find no input error.
  using Body = void (*)(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t&);
  static void Include(Body body, std::int32_t iset,
                      std::initializer_list<std::pair<const char*, const char*>> joints,
                      const char* tolerance) {
    for (const auto& [ident, name] : joints) Text(ident, name);
    Real(tolerance, 1.0f);
    std::int32_t st = 0;
    body("Include", iset, 2, 0, st);
    EXPECT_EQ(st, 0);
  }
};

TEST_F(GeneralSelection, SkewLineWithItsMarginScaledByItsLength) {
  // From S (1, 2, 3) to E (4, 6, 15): length 13, direction t = (3, 4, 12) / 13;
  // u = (4, -3, 0) / 5 and w = (36, 48, -25) / 65 are across it.  With a
  // tolerance of 1.0 the margin beyond either end is 1 / 13 of the line.
  const P s = {1, 2, 3}, t = {3.0 / 13, 4.0 / 13, 12.0 / 13}, u = {0.8, -0.6, 0.0},
          w = {36.0 / 65, 48.0 / 65, -25.0 / 65};
  const std::int32_t js = Named("JS", At(s, t, 0.0)), je = Named("JE", At(s, t, 13.0));
  struct Case {
    const char* name;
    double along, across;
    const P* dir;
    bool inside;
  } const cases[] = {
      {"IN1", 3.9, 0.95, &u, true},    {"IN2", 8.2, -0.9, &w, true},   {"OUT1", 6.0, 1.05, &u, false},
      {"OUT2", 2.0, -1.1, &w, false},  {"PAST1", 13.9, 0.3, &u, true}, {"PAST2", 14.1, 0.0, &u, false},
      {"BACK1", -0.95, 0.2, &w, true}, {"BACK2", -1.1, 0.0, &w, false},
  };
  std::vector<std::int32_t> want = {js, je};
  for (const Case& c : cases) {
    const std::int32_t j = Named(c.name, At(s, t, c.along, *c.dir, c.across));
    if (c.inside) want.push_back(j);
  }
  Include(kolvanter::select::KSJLIN, jset, {{"StartJnt", "JS"}, {"EndJnt", "JE"}}, "JntTol");
  EXPECT_EQ(Joints(), Recs(want));

  // Members: both ends must pass.
  const std::int32_t along = Tube1("   ALONG", Rec("IN1"), Rec("IN2"));
  Tube1("    HALF", Rec("IN1"), Rec("OUT1"));
  Include(kolvanter::select::KSMLIN, mset, {{"Start", "JE"}, {"End", "JS"}}, "Tolerance");
  EXPECT_EQ(Members(), (Recs{along}));
}

TEST_F(GeneralSelection, InclinedPlaneThroughThreeJoints) {
  // The plane 2x - y + 2z = 3 through A (1, 1, 1), B (0, -3, 0) and C (2, 3, 1);
  // its unit normal n = (2, -1, 2) / 3; v = (1, 2, 0) / sqrt 5 lies in it.
  const P a = {1, 1, 1}, n = {2.0 / 3, -1.0 / 3, 2.0 / 3}, v = {1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0};
  std::vector<std::int32_t> want = {Named("A", {1, 1, 1}), Named("B", {0, -3, 0}), Named("C", {2, 3, 1})};
  struct Case {
    const char* name;
    double inPlane, off;
    bool inside;
  } const cases[] = {
      {"UP", 4.0, 0.9, true},     {"DOWN", -7.5, -0.95, true}, {"HIGH", 2.5, 1.05, false},
      {"LOW", -3.0, -1.1, false}, {"FAR", 40.0, 0.6, true},
  };
  for (const Case& c : cases) {
    const std::int32_t j = Named(c.name, At(a, v, c.inPlane, n, c.off));
    if (c.inside) want.push_back(j);
  }
  // On the plane z = 1 through A and C, but 1.5 off the inclined one.
  Named("LEVEL", At(a, {1, 0, 0}, -2.25));
  Include(kolvanter::select::KSJPLN, jset, {{"Joint1", "B"}, {"Joint2", "C"}, {"Joint3", "A"}}, "NodTol");
  EXPECT_EQ(Joints(), Recs(want));

  const std::int32_t flat = Tube1("    FLAT", Rec("UP"), Rec("DOWN"));
  Tube1("   STEEP", Rec("UP"), Rec("HIGH"));
  Include(kolvanter::select::KSMPLN, mset, {{"Pnt1", "A"}, {"Pnt2", "B"}, {"Pnt3", "C"}}, "PntTol");
  EXPECT_EQ(Members(), (Recs{flat}));
}

TEST_F(GeneralSelection, BoxWithSixDifferentLimits) {
  // X -3.5..2.25, Y 1.5..7, Z -9..-4; a joint just outside each face.
  const std::array<std::pair<const char*, float>, 6> limits = {
      {{"LX", -3.5f}, {"HX", 2.25f}, {"LY", 1.5f}, {"HY", 7.0f}, {"LZ", -9.0f}, {"HZ", -4.0f}}};
  for (const auto& [ident, value] : limits) Real(ident, value);
  const std::int32_t mid = Named("MID", {-1.0f, 4.0f, -6.5f});
  const std::int32_t corner = Named("CORNER", {-3.5f, 7.0f, -4.0f});  // limits included
  const std::int32_t other = Named("OTHER", {2.25f, 1.5f, -9.0f});
  struct Out {
    const char* name;
    std::array<float, 3> p;
  } const outs[] = {
      {"LX", {-3.6f, 4, -6.5f}}, {"HX", {2.3f, 4, -6.5f}},  {"LY", {-1, 1.4f, -6.5f}},
      {"HY", {-1, 7.1f, -6.5f}}, {"LZ", {-1, 4, -9.1f}},    {"HZ", {-1, 4, -3.9f}},
  };
  for (const Out& o : outs) Named(std::string("OUT") + o.name, o.p);
  std::int32_t st = 9;
  kolvanter::select::KSJBOX("Include", jset, 2, 0, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Joints(), (Recs{mid, corner, other}));

  const std::int32_t inside = Tube1("  INSIDE", mid, corner);
  for (const Out& o : outs)
    Tube1(Right(std::string("M") + o.name), mid, Rec(std::string("OUT") + o.name));
  const std::array<float, 6> box = {-3.5f, 2.25f, 1.5f, 7.0f, -9.0f, -4.0f};
  kolvanter::select::KSMBOX("Include", box, mset, 2, 0);
  EXPECT_EQ(Members(), (Recs{inside}));
}

}  // namespace
}  // namespace seltest
