// The weld SCF of a position inside a tubular member and the chord length
// of the SCF parameters, on members built in the test: a butt weld
// between walls of 0.05 and 0.04 at mid-length, and a cylinder of D 1.0
// widening over a cone of length 1.0 to D 1.2.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/fatigue/scfrules.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

class WeldScf : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    Tube("      P5", 1.0f, 0.04f);
    Tube("      P6", 1.2f, 0.04f);
    butt = Member("      W1", j1, j2, {{1, 5, "      P1", "    S355"}, {2, 5, "      P5", "    S355"}});
    cone = Member("      W2", j1, j2,
                  {{1, 4, "      P5", "    S355"}, {2, 1, "      P5", "    S355"}, {3, 5, "      P6", "    S355"}});
    // Segment 2 is the cone from P5 to P6.
    // Built by appending: g++ 12 warns, at -O2, of bounds it cannot see in
    // a chain of "+" on temporary strings.
    std::string se2(8, ' ');
    se2 += "      P6";
    se2 += std::string(8, ' ');
    const dbx::Fld f = dbx::Resolve("MEM.SE2");
    std::int32_t n = 3, nc = 8;
    ds::DSCA01(ds::JPUT, f.tab, cone, f.fld, ds::DsTexts{se2, 8}, 3, n, nc);
    Lines();
  }
  struct Result {
    float scf, r1, r2;
    std::int32_t status;
  };
  static Result Weld(std::int32_t mem, float x, std::string_view rule, std::string_view option, float tol, float p1,
                     float p2) {
    const std::vector<float> rel = {0.0f, x};
    Result r{7.5f, -1, -1, -1};
    fat::SCFBUT(mem, 2, rel, 2, rule, option, tol, p1, p2, r.scf, r.r1, r.r2, r.status);
    return r;
  }
  std::int32_t butt = 0, cone = 0;
};

TEST_F(WeldScf, ButtWeld) {
  struct Case {
    const char* option;
    float tol, p1, p2;
    double scf, delta, length;
  };
  // Half the wall step 0.01, transition over the mean wall 0.045 or over
  // the step times the slope.
  const Case cases[] = {
      {"MANUAL", 0, 0, 0, 1.23522, 0.005, 0.045},
      {"WITH-SLOPE", 0, 4, 0, 1.23915, 0.005, 0.04},
      {"WITH-SLOPE", 0.002f, 4, 0, 1.33481, 0.007, 0.04},
      // Given eccentricity and length.
      {"MANUAL", 0, 0.007f, 0.04f, 1.33481, 0.007, 0.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const Result r = Weld(butt, 0.5f, "BUTT-WELD", c.option, c.tol, c.p1, c.p2);
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(r.scf, c.scf, 1e-4 * c.scf);
    EXPECT_NEAR(r.r1, c.delta, 1e-6);
    EXPECT_NEAR(r.r2, c.length, 1e-6);
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(WeldScf, ConeJunction) {
  struct Case {
    float x;
    const char* option;
    float p1, p2;
    double scf;
  };
  const Case cases[] = {
      // At the start of the cone, widening: k 5501, q 2275.0.
      {0.4f, "MAXIMUM", 0, 0, 1.41366},
      {0.4f, "INSIDE", 0, 0, 0.58634},
      // Stiffened with 0.01 at 0.05: k 1.88, q 0.364, times 1.375.
      {0.4f, "MAXIMUM", 0.01f, 0.05f, 2.03617},
      // At the end of the cone, seen from the wide cylinder: narrowing on
      // D 1.2, k 6025.95, q 2730.0, inside 1 + 2729.46/6025.95.
      {0.5f, "MAXIMUM", 0, 0, 1.452951},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scf);
    const Result r = Weld(cone, c.x, "CONE-TRANSITION", c.option, 0.0f, c.p1, c.p2);
    EXPECT_EQ(r.status, 0);
    EXPECT_NEAR(r.scf, c.scf, 1e-4 * c.scf);
    EXPECT_FLOAT_EQ(r.r1, c.p1);
    EXPECT_FLOAT_EQ(r.r2, c.p2);
  }
  EXPECT_TRUE(Lines().empty());
}

TEST_F(WeldScf, RefusedPositionsKeepTheGlobalScf) {
  struct Case {
    std::int32_t* mem;
    float x;
    const char* rule;
    const char* option;
    float p1;
    const char* line;
  };
  const char* illegal = "Illegal use of SCF assignment. Global axial SCF used";
  const char* error = "Error in SCF calculations. Global axial SCF used";
  const Case cases[] = {
      // Member ends.
      {&butt, 0.0f, "BUTT-WELD", "MANUAL", 0, illegal},
      {&butt, 1.0f, "BUTT-WELD", "MANUAL", 0, illegal},
      // A slope of 0.
      {&butt, 0.5f, "BUTT-WELD", "WITH-SLOPE", 0, illegal},
      // A cone where two cylinders meet.
      {&butt, 0.5f, "CONE-TRANSITION", "MAXIMUM", 0, illegal},
      {&butt, 0.5f, "GLOBAL", "MANUAL", 0, error},
      // Inside the first or last piece the weld would be at a member end,
      // where the member has no further segment.
      {&butt, 0.25f, "BUTT-WELD", "MANUAL", 0, error},
      {&butt, 0.75f, "BUTT-WELD", "MANUAL", 0, error},
      // Not at a piece boundary and not in an end piece.
      {&cone, 0.45f, "BUTT-WELD", "MANUAL", 0, error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const Result r = Weld(*c.mem, c.x, c.rule, c.option, 0.0f, c.p1, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_FLOAT_EQ(r.scf, 7.5f);
    EXPECT_EQ(Level(c.line), 1);
    EXPECT_EQ(Lines().size(), 1u);
  }
  // A section that is no pipe, and one not in the section table.
  dbx::PutText(dbx::Resolve("SEC.TYP"), Tube("      PB", 1.0f, 0.04f), "GBOX", 8);
  const dbx::Fld sec = dbx::Resolve("MEM.SEC");
  for (const auto& [name, line] : {std::pair{"      PB", illegal}, std::pair{"      PX", error}}) {
    std::string s = std::string("      P1") + name;
    std::int32_t n = 2, nc = 8;
    ds::DSCA01(ds::JPUT, sec.tab, butt, sec.fld, ds::DsTexts{s, 8}, 2, n, nc);
    const Result r = Weld(butt, 0.5f, "BUTT-WELD", "MANUAL", 0.0f, 0, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(), std::vector<std::string>{line});
  }
}

TEST_F(WeldScf, ChordLengthAndFixity) {
  std::int32_t chord = Tube10("      C1");
  // Ky 0.7, Kz 0.8; Ly 12, Lz 9.
  std::array<float, 11> rbk{};
  rbk[3] = 0.7f, rbk[4] = 0.8f, rbk[5] = 12.0f, rbk[6] = 9.0f;
  const dbx::Fld r = dbx::Resolve("MEM.RBK"), c = dbx::Resolve("MEM.CBK");
  std::int32_t n = 11;
  ds::DSRA01(ds::JPUT, r.tab, chord, r.fld, rbk, 11, n);
  float length = -1, factor = -1;
  fat::CHDLEN(chord, length, factor);
  EXPECT_FLOAT_EQ(factor, 0.8f);
  EXPECT_FLOAT_EQ(length, 12.0f);
  // Both buckling lengths between the joints: the member's own length.
  std::string cbk(10 * 21, ' ');
  for (std::size_t e : {4u, 5u}) cbk.replace(e * 21, 21, strlib::Padded("LENGTH-BETWEEN-JOINTS", 21));
  n = 10;
  std::int32_t nc = 21;
  ds::DSCA01(ds::JPUT, c.tab, chord, c.fld, ds::DsTexts{cbk, 21}, 10, n, nc);
  fat::CHDLEN(chord, length, factor);
  EXPECT_FLOAT_EQ(length, 10.0f);
  // Only the first axis between the joints: the larger of 10 and 9.
  rbk[6] = 11.0f;
  n = 11;
  ds::DSRA01(ds::JPUT, r.tab, chord, r.fld, rbk, 11, n);
  cbk.replace(5 * 21, 21, std::string(21, ' '));
  n = 10;
  ds::DSCA01(ds::JPUT, c.tab, chord, c.fld, ds::DsTexts{cbk, 21}, 10, n, nc);
  fat::CHDLEN(chord, length, factor);
  EXPECT_FLOAT_EQ(length, 11.0f);
  // No buckling data: the length as it came, factor 1.
  const std::int32_t bare = Tube10("      C2");
  length = 10.5f;
  fat::CHDLEN(bare, length, factor);
  EXPECT_FLOAT_EQ(length, 10.5f);
  EXPECT_FLOAT_EQ(factor, 1.0f);
}

}  // namespace
}  // namespace fattest
