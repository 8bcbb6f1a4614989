// Check-position lists of members, the nearest stored position, and the
// element and element coordinate of each position.
#include <array>
#include <cstdio>
#include <iterator>
#include <span>

#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "startup/msg/notika.h"

namespace acctest {
namespace {

using kolvanter::access::BLDPOS;
using kolvanter::access::CHKPOS;
using kolvanter::access::PositionOptions;

class Positions : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355", 355.0f);
    Material("    S235", 235.0f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
  }
  struct Built {
    std::int32_t status = 0, rec = -1;
    std::vector<float> val;
    std::vector<std::string> cod, txt;
  };
  Built Build(std::int32_t mem, std::string_view field, const std::vector<Segment>& segs,
              const PositionOptions& o, float minimum, float maxdist) {
    std::vector<std::int32_t> el;
    std::vector<float> ln;
    std::vector<std::string> sc, mt;
    float total = 0;
    for (const auto& s : segs) {
      el.push_back(s.element);
      ln.push_back(s.length);
      sc.push_back(strlib::Padded(s.section, 8));
      mt.push_back(strlib::Padded(s.material, 8));
      total += s.length;
    }
    const dbx::Fld f = dbx::Resolve(field);
    Built b;
    BLDPOS(mem, f.fld, total, el, ln, sc, mt, static_cast<std::int32_t>(segs.size()), o, minimum,
           maxdist, b.status);
    b.rec = dbx::GetInt(f, mem);
    if (b.rec > 0 && b.status == 0) {
      b.val = dbx::GetReals(dbx::Resolve("POS.VAL"), b.rec, 300);
      b.cod = dbx::GetTexts(dbx::Resolve("POS.COD"), b.rec, 300, 4);
      b.txt = dbx::GetTexts(dbx::Resolve("POS.TXT"), b.rec, 300, 16);
    }
    return b;
  }
  static PositionOptions CodeCheck() {
    PositionOptions o;
    o.end1 = o.end2 = o.midspan = o.elements = o.sections = o.materials = true;
    return o;
  }
  std::int32_t j1 = 0, j2 = 0;
};

TEST_F(Positions, OneSegmentCodeCheckList) {
  const std::vector<Segment> segs = {{1, 10, "P1", "    S355"}};
  const std::int32_t m = Member("      M1", j1, j2, segs);
  const Built b = Build(m, "MEM.CHK", segs, CodeCheck(), 0.4f, 1.0f);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.val, (std::vector<float>{0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(b.cod, (std::vector<std::string>{"E1  ", "M   ", "E2  "}));
  EXPECT_EQ(b.txt, (std::vector<std::string>{"Joint J101      ", "Member M1       ",
                                             "Joint J102      "}));
  // A code-check list holds no fatigue data.
  std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
  const dbx::Fld fsf = dbx::Resolve("POS.FSF");
  ds::DSFLDL(fsf.tab, b.rec, fsf.fld, n1, n2, c1, c2);
  EXPECT_EQ(n1, 0);
}

TEST_F(Positions, IntermediatePositionsAndBoundaries) {
  PositionOptions o;
  o.elements = o.sections = o.materials = true;
  // A segment of relative length 0.5 with largest distance 0.2: two points.
  const std::vector<Segment> segs = {{1, 5, "P1", "    S355"}, {2, 5, "P2", "    S355"}};
  const std::int32_t m = Member("      M1", j1, j2, segs);
  const Built b = Build(m, "MEM.CHK", segs, o, 0.4f, 0.2f);
  ASSERT_EQ(b.status, 0);
  ASSERT_EQ(b.cod.size(), 6u);
  EXPECT_EQ(b.cod[0], "PO  ");
  EXPECT_FLOAT_EQ(b.val[0], 0.5f / 3.0f);
  EXPECT_FLOAT_EQ(b.val[1], 1.0f / 3.0f);
  // The element boundary wins over the section change.
  EXPECT_EQ(b.cod[2], "IN- ");
  EXPECT_EQ(b.txt[2], "Element 1       ");
  EXPECT_FLOAT_EQ(b.val[2], 0.5f - 1.0e-5f);
  EXPECT_EQ(b.cod[3], "IN+ ");

  // One element, change of material to a weaker one: only "T+".
  const std::vector<Segment> mats = {{1, 5, "P1", "    S355"}, {1, 5, "P1", "    S235"}};
  const std::int32_t m2 = Member("      M2", j1, j2, mats);
  PositionOptions mo;
  mo.materials = true;
  const Built c = Build(m2, "MEM.CHK", mats, mo, 0.4f, 1.0f);
  ASSERT_EQ(c.cod.size(), 1u);
  EXPECT_EQ(c.cod[0], "T+  ");
  EXPECT_EQ(c.txt[0], "MaterialS235    ");
}

TEST_F(Positions, FatigueListTakesTheDefaults) {
  PositionOptions o;
  o.chord1 = o.brace1 = o.chord2 = o.brace2 = true;
  const std::vector<Segment> segs = {{1, 10, "P1", "    S355"}};
  const std::int32_t m = Member("      M1", j1, j2, segs);
  const Built b = Build(m, "MEM.FCK", segs, o, 1.0f, 1.0f);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.cod, (std::vector<std::string>{"C1  ", "B1  ", "B2  ", "C2  "}));
  const auto snc = dbx::GetTexts(dbx::Resolve("POS.SNC"), b.rec, 300, 16);
  ASSERT_EQ(snc.size(), 4u);
  EXPECT_EQ(strlib::Trimmed(snc[0]), "RYX-X");
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("POS.FSF"), b.rec, 300),
            (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("POS.SCF"), b.rec, 300),
            (std::vector<std::int32_t>{-1, -1, -1, -1}));
}

TEST_F(Positions, TooManyPositionsStoresNothing) {
  const std::vector<Segment> segs = {{1, 10, "P1", "    S355"}};
  const std::int32_t m = Member("      M1", j1, j2, segs);
  const Built first = Build(m, "MEM.CHK", segs, CodeCheck(), 0.4f, 1.0f);
  const std::int32_t before = Records("POS");
  PositionOptions o;
  o.end1 = o.end2 = true;
  // 1/0.0034 gives 294 intervals, 293 points: with both ends 295 fit.
  EXPECT_EQ(Build(m, "MEM.CHK", segs, o, 1.0f, 1.0f / 294.5f).status, 0);
  const std::int32_t kept = dbx::GetInt(dbx::Resolve("MEM.CHK"), m);
  Lines();
  const Built b = Build(m, "MEM.CHK", segs, o, 1.0f, 1.0f / 400.0f);
  EXPECT_EQ(b.status, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Maximum Number of Code Check Positions Exceeded."}));
  EXPECT_EQ(dbx::GetInt(dbx::Resolve("MEM.CHK"), m), kept);
  EXPECT_EQ(Records("POS"), before + 1);
  EXPECT_NE(first.rec, kept);
}

TEST_F(Positions, NearestStoredPosition) {
  const std::vector<Segment> segs = {{1, 10, "P1", "    S355"}};
  const std::int32_t m = Member("      M1", j1, j2, segs);
  std::int32_t ipos = -9, st = -9;
  CHKPOS(m, 0.5f, ipos, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(ipos, -9);
  Build(m, "MEM.CHK", segs, CodeCheck(), 0.4f, 1.0f);
  struct Case {
    float rel;
    std::int32_t ipos, status;
  } cases[] = {{0.25f, 1, 2}, {0.50005f, 2, 0}, {0.8f, 3, 2}, {1.0f, 3, 0}, {0.0f, 1, 0}};
  std::array<float, 300> v{};
  std::int32_t n = 0;
  kolvanter::access::GTMPOS(m, n, v);
  EXPECT_EQ(n, 3);
  // The same answers from the positions read once.
  const auto stored = std::span<const float>(v).first(static_cast<std::size_t>(n));
  for (const auto& c : cases) {
    CHKPOS(m, c.rel, ipos, st);
    EXPECT_EQ(ipos, c.ipos) << c.rel;
    EXPECT_EQ(st, c.status) << c.rel;
    ipos = st = -9;
    kolvanter::access::NearestPosition(stored, c.rel, ipos, st);
    EXPECT_EQ(ipos, c.ipos) << c.rel;
    EXPECT_EQ(st, c.status) << c.rel;
  }
  ipos = st = -9;
  kolvanter::access::NearestPosition({}, 0.5f, ipos, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(ipos, -9);
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// Member M1 of element 3 (4 m, a zero segment of element 4, 2 m more of
// element 3) and element 5 running against the member (4 m): 10 m in
// all, element 3 over 0 ... 6 and element 5 over 6 ... 10.
class ElementPositions : public Positions {
 protected:
  void SetUp() override {
    Positions::SetUp();
    mem = Member("      M1", j1, j2,
                 {{3, 4, "P1", "    S355"}, {4, 0, "P1", "    S355"}, {3, 2, "P1", "    S355"},
                  {-5, 4, "P1", "    S355"}});
  }
  std::int32_t mem = 0;
};

TEST_F(ElementPositions, ElementAndCoordinateOfEachPosition) {
  struct Row {
    float rel;
    std::int32_t el;
    float xi;
  };
  const Row rows[] = {
      {0.0f, 3, -1.0f},      // the member's start
      {0.3f, 3, 0.0f},       // x = 3 in the merged 6 m of element 3
      {0.6f, 3, 1.0f},       // a boundary belongs to the earlier element
      {0.7f, 5, 0.5f},       // 1 m into element 5: -0.5, turned
      {1.0f, 5, -1.0f},      // the member's end is element 5's first node
      {1.00005f, 5, -1.0f},  // round-off beyond the end stays at the end
      {1.5f, 0, 0.0f},       // beyond the end: no element
  };
  constexpr std::int32_t n = std::size(rows);
  std::array<float, n> rel{};
  for (std::size_t i = 0; i < std::size(rows); ++i) rel[i] = rows[i].rel;
  std::array<std::int32_t, n> el;
  std::array<float, n> xi;
  el.fill(99);
  xi.fill(99.0f);
  Lines();
  kolvanter::access::KVMPOS(mem, n, rel, el, xi);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(el[i], rows[i].el) << rows[i].rel;
    EXPECT_NEAR(xi[i], rows[i].xi, 1e-5) << rows[i].rel;
  }
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Member       M1 has a position beyond its end: 1.5"}));
}

using ElementPositionsDeathTest = ElementPositions;

void ToStderr(int, int, std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void NoPositions(std::int32_t mem) {
  notika::MsgSetOutput(ToStderr);
  std::array<std::int32_t, 1> el{};
  std::array<float, 1> rel{}, xi{};
  kolvanter::access::KVMPOS(mem, 0, rel, el, xi);
}

TEST_F(ElementPositionsDeathTest, NoPositionsStopsTheProgram) {
  EXPECT_DEATH(NoPositions(mem), "No positions given on member(.|\n)*SYSTEM ERROR IN ROUTINE: KVMPOS");
}

}  // namespace
}  // namespace acctest

namespace acctest {
namespace {

// Members of equal elements for the code-check and deflection-point rules.
class ElementRules : public Positions {};

struct ElementCase {
  std::int32_t mem;
  float rel;
  std::int32_t el;
  float xi;
};

// Each case through RULE (KVMPOS or KVMPSI).
template <typename Rule>
void CheckElementCases(Rule rule, std::span<const ElementCase> cases) {
  for (const ElementCase& c : cases) {
    std::array<float, 1> rel = {c.rel}, xi{};
    std::array<std::int32_t, 1> el{};
    rule(c.mem, 1, rel, el, xi);
    EXPECT_EQ(el[0], c.el) << c.mem << " " << c.rel;
    EXPECT_NEAR(xi[0], c.xi, 1e-5) << c.mem << " " << c.rel;
  }
}

TEST_F(ElementRules, CheckPositionsOnThreeEqualElements) {
  const std::int32_t plain = Member("      E3", j1, j2,
                                    {{1, 2, "P1", "    S355"}, {2, 2, "P1", "    S355"}, {3, 2, "P1", "    S355"}});
  const std::int32_t turned = Member("      R3", j1, j2,
                                     {{1, 2, "P1", "    S355"}, {-2, 2, "P1", "    S355"}, {3, 2, "P1", "    S355"}});
  const ElementCase cases[] = {
      {plain, 0.0f, 1, -1.0f}, {plain, 1.0f / 3.0f, 1, 1.0f}, {plain, 0.5f, 2, 0.0f}, {plain, 1.0f, 3, 1.0f},
      // The second element runs against the member: its coordinate turns.
      {turned, 1.0f / 3.0f, 1, 1.0f}, {turned, 0.4f, 2, 0.6f}, {turned, 0.5f, 2, 0.0f},
  };
  CheckElementCases(kolvanter::access::KVMPOS, cases);
}

TEST_F(ElementRules, DeflectionPointsNeedTheElementEndReached) {
  const std::int32_t two = Member("      D2", j1, j2, {{1, 3, "P1", "    S355"}, {2, 1, "P1", "    S355"}});
  const std::int32_t one = Member("      D1", j1, j2, {{4, 5, "P1", "    S355"}});
  const ElementCase cases[] = {
      {two, 0.9f, 2, 0.2f},          // 2 (3.6 - 3) / 1 - 1
      {two, 0.75f, 1, 1.0f},         // a boundary belongs to the earlier element
      {two, 0.75000025f, 2, -1.0f},  // just past it: the later one
      {one, 0.0f, 4, -1.0f},         {one, 0.25f, 4, -0.5f},
      {one, 0.7f, 4, 0.4f},          {one, 1.0f, 4, 1.0f},  // 2p - 1
  };
  CheckElementCases(kolvanter::access::KVMPSI, cases);
  // The code-check rule keeps the position just past the boundary on the
  // earlier element, slightly beyond its end.
  std::array<float, 1> rel = {0.75000025f}, xi{};
  std::array<std::int32_t, 1> el{};
  kolvanter::access::KVMPOS(two, 1, rel, el, xi);
  EXPECT_EQ(el[0], 1);
  EXPECT_GT(xi[0], 1.0f);
}

}  // namespace
}  // namespace acctest
