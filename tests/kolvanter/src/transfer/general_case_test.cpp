// The chord and brace step in its general case: joints away from the
// origin, battered legs and braces off every axis, and each tie rule of
// the chord choice with a joint where that rule decides: equal diameters
// (within the last binary digit) leave it to the wall, equal tubes that
// continue each other leave it to the one that points lowest, and the
// weight of that direction counts z above y above x.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/transfer/transfer.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace trxtest {
namespace {

namespace dbx = kolvanter::dbx;

using ::testing::ElementsAre;
using D3 = std::array<double, 3>;

D3 Unit(const D3& a) {
  const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return {a[0] / l, a[1] / l, a[2] / l};
}

class ChordChoice : public acctest::AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("     LEG", 1.2f, 0.05f);
    Tube("   THICK", 1.2f, 0.06f);
    // One binary digit below 1.2 in diameter, with the thicker wall.
    Tube("    NEAR", std::nextafter(1.2f, 0.0f), 0.06f);
    Tube("   BRACE", 0.6f, 0.02f);
  }

  // A joint at P and a member of section SEC from it along DIR (LEN long)
  // to a joint of its own; the member's end 2 at the joint when AT2.
  std::int32_t Joint0(std::string_view name, const D3& p) {
    at = p;
    return jnt = Joint(strlib::Padded(name, 8), F(p));
  }
  std::int32_t Arm(std::string_view name, std::string_view sec, const D3& dir, double len, bool at2 = false) {
    const D3 u = Unit(dir);
    const D3 q = {at[0] + len * u[0], at[1] + len * u[1], at[2] + len * u[2]};
    const std::int32_t far = Joint(strlib::Padded(std::string(name) + "F", 8), F(q));
    const std::vector<Segment> segs = {{++element, static_cast<float>(len), std::string(sec), "    S355"}};
    return at2 ? Member(strlib::Padded(name, 8), far, jnt, segs) : Member(strlib::Padded(name, 8), jnt, far, segs);
  }
  static std::array<float, 3> F(const D3& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
  }
  // The status of member M at the joint J (its end there).
  static std::int32_t Status(std::int32_t m, std::int32_t j) {
    const auto ends = dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2);
    return dbx::GetInts(dbx::Resolve("MEM.STA"), m, 2)[ends[0] == j ? 0 : 1];
  }
  static std::int32_t ChordOf(std::int32_t m, std::int32_t j) {
    const auto ends = dbx::GetInts(dbx::Resolve("MEM.JNT"), m, 2);
    return dbx::GetInts(dbx::Resolve("MEM.CHO"), m, 2)[ends[0] == j ? 0 : 1];
  }
  static void Run() {
    std::int32_t st = 9;
    kolvanter::transfer::KVCCHO(st);
    EXPECT_EQ(st, 0);
  }

  D3 at{};
  std::int32_t jnt = 0, element = 0;
  // A battered leg, 5 degrees or so off the vertical, and a brace
  // direction at about 50 degrees to it.
  const D3 down = {-0.07, 0.05, -1.0}, up = {0.07, -0.05, 1.0}, across = {0.9, 0.35, -0.62};
};

TEST_F(ChordChoice, TheWallDecidesBetweenEqualDiameters) {
  // Equal diameters: the thicker wall is the chord whether it lies first or
  // second in the joint's list and whether it points up or down; the
  // diameter one binary digit smaller counts as equal, so that its thicker
  // wall beats the larger diameter.
  struct Case {
    const char* first;
    const char* second;
    bool firstDown;
    int chord;  // 1 the first member, 2 the second
  } const cases[] = {
      {"     LEG", "   THICK", true, 2},
      {"   THICK", "     LEG", true, 1},
      {"     LEG", "   THICK", false, 2},
      {"     LEG", "    NEAR", false, 2},
      {"    NEAR", "     LEG", true, 1},
  };
  struct Built {
    std::int32_t j, a, b, br;
  };
  std::vector<Built> built;
  int k = 0;
  for (const Case& c : cases) {
    const std::string n = std::to_string(++k);
    const std::int32_t j = Joint0("J" + n, {4.0 + 20.0 * k, -3.0, 12.5});
    const std::int32_t a = Arm("A" + n, c.first, c.firstDown ? down : up, 8.0);
    const std::int32_t b = Arm("B" + n, c.second, c.firstDown ? up : down, 7.0, true);
    const std::int32_t br = Arm("R" + n, "   BRACE", across, 6.0);
    built.push_back({j, a, b, br});
  }
  Run();
  for (std::size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Built& b = built[i];
    const std::int32_t chord = cases[i].chord == 1 ? b.a : b.b, aligned = cases[i].chord == 1 ? b.b : b.a;
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("JNT.CHO"), b.j, 2), ElementsAre(chord, aligned));
    EXPECT_EQ(Status(chord, b.j), 1);
    EXPECT_EQ(Status(aligned, b.j), 1);
    EXPECT_EQ(Status(b.br, b.j), 2);
    EXPECT_EQ(ChordOf(b.br, b.j), chord);
  }
}

TEST_F(ChordChoice, OfEqualTubesInLineTheOneThatPointsLowest) {
  // Equal tubes continuing each other: the one whose far joint lies lower
  // is the chord, in either order of the joint's list and at either end
  // of the members.  A pile inside the leg (along the chord within the
  // tolerance) lies along it.
  struct Case {
    bool downFirst, at2;
  } const cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  struct Built {
    std::int32_t j, lower, upper, br, pile;
  };
  std::vector<Built> built;
  int k = 0;
  for (const Case& c : cases) {
    const std::string n = std::to_string(++k);
    const std::int32_t j = Joint0("K" + n, {-6.5, 2.0 + 20.0 * k, 30.0});
    std::int32_t lower = 0, upper = 0;
    if (c.downFirst) {
      lower = Arm("L" + n, "     LEG", down, 9.0, c.at2);
      upper = Arm("U" + n, "     LEG", up, 5.0, !c.at2);
    } else {
      upper = Arm("U" + n, "     LEG", up, 5.0, c.at2);
      lower = Arm("L" + n, "     LEG", down, 9.0, !c.at2);
    }
    const std::int32_t br = Arm("R" + n, "   BRACE", across, 6.0, c.at2);
    const std::int32_t pile = Arm("P" + n, "   BRACE", {-0.12, 0.0, -1.0}, 4.0);
    built.push_back({j, lower, upper, br, pile});
  }
  Run();
  for (std::size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Built& b = built[i];
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("JNT.CHO"), b.j, 2), ElementsAre(b.lower, b.upper));
    EXPECT_EQ(Status(b.lower, b.j), 1);
    EXPECT_EQ(Status(b.upper, b.j), 1);
    EXPECT_EQ(Status(b.br, b.j), 2);
    EXPECT_EQ(ChordOf(b.br, b.j), b.lower);
    EXPECT_EQ(Status(b.pile, b.j), -2);
  }
}

TEST_F(ChordChoice, TheDirectionWeightCountsZAboveYAboveX) {
  // Four equal tubes in two lines through the joint.  The weight of a
  // direction u is ux|ux| + 1.01 uy|uy| + 1.02 uz|uz|:
  //   line 1 along -y:                (0, -1, 0)       -1.01
  //   line 2 nearly down, tipped in x: (-0.1, 0, -0.995) -0.01 - 1.0099 = -1.0199
  // so the chord is line 2's lower member, with its partner aligned, and
  // line 1's members are braces of it.  Counting z no more than y would
  // take line 1.  Then lines along -x (-1.00) and -y (-1.01): -y wins.
  struct Case {
    D3 one, two;
    int chordLine;
  } const cases[] = {
      {{0.0, -1.0, 0.0}, {-0.1, 0.0, -0.995}, 2},
      {{-1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, 2},
      {{0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}, 1},
  };
  struct Built {
    std::int32_t j;
    std::array<std::int32_t, 4> m;  // line 1 low, line 1 high, line 2 low, line 2 high
  };
  std::vector<Built> built;
  int k = 0;
  for (const Case& c : cases) {
    const std::string n = std::to_string(++k);
    const std::int32_t j = Joint0("W" + n, {7.5, -11.0 + 20.0 * k, -40.0});
    auto minus = [](const D3& v) { return D3{-v[0], -v[1], -v[2]}; };
    // The higher members first, so that the list order favours them.
    const std::int32_t h1 = Arm("H" + n, "     LEG", minus(c.one), 6.0);
    const std::int32_t h2 = Arm("G" + n, "     LEG", minus(c.two), 6.0, true);
    const std::int32_t l1 = Arm("L" + n, "     LEG", c.one, 6.0, true);
    const std::int32_t l2 = Arm("M" + n, "     LEG", c.two, 6.0);
    built.push_back({j, {l1, h1, l2, h2}});
  }
  Run();
  for (std::size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const Built& b = built[i];
    const std::size_t c = cases[i].chordLine == 1 ? 0 : 2, o = cases[i].chordLine == 1 ? 2 : 0;
    EXPECT_THAT(dbx::GetInts(dbx::Resolve("JNT.CHO"), b.j, 2), ElementsAre(b.m[c], b.m[c + 1]));
    EXPECT_EQ(Status(b.m[c], b.j), 1);
    EXPECT_EQ(Status(b.m[c + 1], b.j), 1);
    for (std::size_t x : {o, o + 1}) {
      EXPECT_EQ(Status(b.m[x], b.j), 2) << x;
      EXPECT_EQ(ChordOf(b.m[x], b.j), b.m[c]) << x;
    }
  }
}

}  // namespace
}  // namespace trxtest
