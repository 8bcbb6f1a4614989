// The polygon store on the recording kernel: what the primitives store
// while picking or the hidden display collects, the pick picture with its
// names nearest first, the hidden display farthest first in grey levels,
// and the memory shortage paths.
#include <cmath>

#include "tests/skizra/src/skizra_fixture.h"

namespace sztest {
namespace {

using ::testing::ElementsAre;

class Store : public SkizraTest {
 protected:
  void SetUp() override {
    SkizraTest::SetUp();
    DrawingDisplay();
    skizra::Display(3, 1).frmwin = {0, 1, 0, 1, -1, 1};
    skizra::Display(3, 1).tmpwin = {0, 1, 0, 1, 0, 1};
  }
  // A triangle about (0.5, 0.5) at depth Z with pick number PICK.
  static int Triangle(int pick, float z, int style = 1) {
    const std::array<float, 3> x{0.2F, 0.8F, 0.5F}, y{0.2F, 0.3F, 0.8F}, zz{z, z, z};
    int st = 9;
    skizra::SZDPOL(pick, 0, {}, x, y, zz, 3, style, st);
    return st;
  }
  static void Picking() {
    int st = 9;
    skizra::SZSPCK("ON", st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(skizra::szdis.pickState, 1);
  }
  static void Hidden() {
    int st = 9;
    skizra::SZSHID("ON", 4.0F, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(skizra::szdis.hiddenState, 1);
  }
  // The calls from the first of NAME on, by name with their integers.
  static std::vector<std::string> Trace(std::initializer_list<std::string_view> names) {
    std::vector<std::string> v;
    for (const krec::Call& c : krec::recorder.log) {
      if (std::find(names.begin(), names.end(), c.name) == names.end()) continue;
      std::string t = c.name;
      for (int i : c.ints) t += " " + std::to_string(i);
      v.push_back(t);
    }
    return v;
  }
  static const skizra::SzRecord& Record(int i) {
    const skizra::SzStore& st = skizra::szdis.store;
    return st.records[static_cast<std::size_t>(st.refs[static_cast<std::size_t>(i)])];
  }
};

TEST_F(Store, VertexPicksSplitTheEdgesIntoPieces) {
  Picking();
  const std::array<float, 3> x{0.1F, 0.9F, 0.3F}, y{0.2F, 0.4F, 0.9F}, z{0.3F, 0.1F, 0.6F};
  const std::array<int, 3> vertex{7, 0, 9};
  int st = 9;
  skizra::SZDPOL(5, 3, vertex, x, y, z, 3, 1001, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  ASSERT_EQ(skizra::szdis.store.count, 8);
  const skizra::SzRecord& poly = Record(0);
  EXPECT_EQ(poly.kind, 1);
  EXPECT_EQ(poly.n, 3);
  EXPECT_EQ(poly.pick, 5);
  EXPECT_TRUE(poly.edges.empty());
  EXPECT_TRUE(poly.etypes.empty());
  struct Piece {
    int from, to;  // vertices of the edge
    float a, b;    // fractions along it
    int pick;
  } const pieces[] = {{0, 1, 0.0F, 0.15F, 7}, {0, 1, 0.15F, 1.0F, 5}, {1, 2, 0.0F, 0.85F, 5}, {1, 2, 0.85F, 1.0F, 9},
                      {2, 0, 0.0F, 0.15F, 9}, {2, 0, 0.15F, 0.85F, 5}, {2, 0, 0.85F, 1.0F, 7}};
  for (int i = 0; i < 7; ++i) {
    const Piece& p = pieces[i];
    SCOPED_TRACE(i);
    const skizra::SzRecord& r = Record(i + 1);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.pick, p.pick);
    const auto along = [&](const std::array<float, 3>& v, float f) {
      const auto a = static_cast<std::size_t>(p.from), b = static_cast<std::size_t>(p.to);
      return v[a] + f * (v[b] - v[a]);
    };
    EXPECT_NEAR(r.x[0], along(x, p.a), 1e-6);
    EXPECT_NEAR(r.x[1], along(x, p.b), 1e-6);
    EXPECT_NEAR(r.y[0], along(y, p.a), 1e-6);
    EXPECT_NEAR(r.y[1], along(y, p.b), 1e-6);
    EXPECT_NEAR(r.z[0], along(z, p.a), 1e-6);
    EXPECT_NEAR(r.z[1], along(z, p.b), 1e-6);
  }
}

TEST_F(Store, NothingIsStoredWhileBothFeaturesAreOff) {
  EXPECT_EQ(Triangle(1, 0.0F), 0);
  EXPECT_EQ(krec::Calls("POLY3").size(), 1U);
  EXPECT_EQ(skizra::szdis.store.count, 0);
  // A plot: picking is not set up, the polygon is drawn at once.
  skizra::szdis.hardcopy = true;
  int st = 9;
  skizra::SZSPCK("ON", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.pickState, 0);
  EXPECT_EQ(Triangle(1, 0.0F), 0);
  EXPECT_EQ(krec::Calls("POLY3").size(), 2U);
  skizra::SZBPCK();
  EXPECT_TRUE(krec::Calls("BGNPIC").empty());
}

TEST_F(Store, TheTwoFeaturesExcludeEachOther) {
  Hidden();
  int st = 9;
  skizra::SZSPCK("ON", st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("Interactive picking in the graphics display cannot be used when hidden",
                                   "display is enabled."));
  EXPECT_EQ(skizra::szdis.pickState, 0);
  EXPECT_EQ(skizra::szdis.hiddenState, 1);
  skizra::SZBHID();
  Lines();
  Picking();
  skizra::SZSHID("ON", 1.0F, st);
  EXPECT_EQ(st, 1);
  EXPECT_THAT(Lines(), ElementsAre("Hidden display cannot be used when interactive picking in the graphics",
                                   "display is enabled."));
  EXPECT_EQ(skizra::szdis.hiddenState, 0);
  EXPECT_EQ(skizra::szdis.pickState, 1);
}

TEST_F(Store, ThePickPictureNamesRecordsNearestFirst) {
  Picking();
  EXPECT_EQ(Triangle(3999, -0.5F), 0);      // farthest
  EXPECT_EQ(Triangle(15992001, 0.5F), 0);  // nearest
  EXPECT_EQ(Triangle(0, 0.0F), 0);
  EXPECT_EQ(Triangle(1, 0.0F), 0);          // the same key as the one before
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  krec::recorder.log.clear();
  skizra::SZBPCK();
  EXPECT_THAT(Trace({"ENDPIC", "NITBUF", "RETAIN", "BGNPIC", "BGNNAM", "ENDNAM", "POLY3", "LPSPIC"}),
              ElementsAre("ENDPIC", "NITBUF 2000 2000", "RETAIN 1", "BGNPIC 101",
                          "BGNNAM 1", "BGNNAM 1", "BGNNAM 1", "POLY3 3 1", "ENDNAM", "ENDNAM", "ENDNAM",
                          // equal keys: the later-stored record first
                          "BGNNAM 1", "BGNNAM 2", "POLY3 3 1", "ENDNAM", "ENDNAM",
                          "POLY3 3 1",
                          "BGNNAM 2", "BGNNAM 1", "POLY3 3 1", "ENDNAM", "ENDNAM",
                          "LPSPIC 101 1", "ENDPIC", "RETAIN 0", "BGNPIC 1"));
  EXPECT_EQ(skizra::szdis.pickState, 0);
  EXPECT_EQ(skizra::szdis.store.count, 0);
  EXPECT_EQ(skizra::szdis.store.capacity, 0);
  EXPECT_EQ(skizra::szdis.store.picture.size(), 2000U);
  // The next drawing on the screen lets the picture go.
  int st = 9;
  skizra::SZEDIS(st);
  skizra::SZEDRW(st);
  krec::recorder.log.clear();
  skizra::SZBDRW(st);
  EXPECT_THAT(Trace({"RLSBUF", "RETAIN"}), ElementsAre("RLSBUF", "RETAIN 0"));
  EXPECT_TRUE(skizra::szdis.store.picture.empty());
  // An empty store gives no pick picture and ends picking.
  skizra::SZBDIS("3D", "A", st);
  Picking();
  krec::recorder.log.clear();
  skizra::SZBPCK();
  EXPECT_TRUE(krec::Calls("BGNPIC").empty());
  EXPECT_EQ(skizra::szdis.pickState, 0);
}

TEST_F(Store, ThePickPictureIsLetGoWhenPickingStartsAfreshAndAtTheEnd) {
  for (const bool atEnd : {false, true}) {
    SCOPED_TRACE(atEnd ? "end of the library" : "picking again");
    Picking();
    EXPECT_EQ(Triangle(1, 0.0F), 0);
    skizra::SZBPCK();
    ASSERT_FALSE(skizra::szdis.store.picture.empty());
    krec::recorder.log.clear();
    if (atEnd) {
      skizra::SZEXIT();
    } else {
      Picking();
    }
    EXPECT_THAT(Trace({"RLSBUF", "RETAIN"}), ElementsAre("RLSBUF", "RETAIN 0"));
    EXPECT_TRUE(skizra::szdis.store.picture.empty());
    int st = 9;
    skizra::SZSPCK("OFF", st);
    skizra::SZBPCK();
  }
  EXPECT_EQ(skizra::szdis.store.capacity, 0);
}

TEST_F(Store, RecordsStoredAfterOffComeOutOnTop) {
  Picking();
  EXPECT_EQ(Triangle(8, 0.5F), 0);
  int st = 9;
  skizra::SZSPCK("OFF", st);
  EXPECT_EQ(skizra::szdis.pickState, -1);
  EXPECT_EQ(Triangle(9, 0.9F), 0);
  ASSERT_EQ(skizra::szdis.store.count, 2);
  EXPECT_EQ(skizra::szdis.store.keys[1], 0);
  EXPECT_EQ(Record(1).pick, 0);
  EXPECT_TRUE(Record(1).hasPick);
  EXPECT_EQ(skizra::szdis.store.keys[0], 7500000);  // (0.5 - -1) * 1e7 / 2
  krec::recorder.log.clear();
  skizra::SZBPCK();
  // The record of key 0 is drawn last, over the others, and without names.
  EXPECT_THAT(Trace({"BGNNAM", "POLY3"}), ElementsAre("BGNNAM 1", "BGNNAM 9", "POLY3 3 1", "POLY3 3 1"));
}

TEST_F(Store, KeysOutsideTheFrameAreClamped) {
  Picking();
  skizra::Display(3, 1).frmwin = {0, 1, 0, 1, 0, 1.0E-6F};
  int st = 9;
  skizra::SZSPCK("OFF", st);
  skizra::SZBPCK();
  skizra::SZSPCK("ON", st);
  EXPECT_EQ(Triangle(1, 1.0E6F), 0);    // far beyond the frame in front
  EXPECT_EQ(Triangle(2, -1.0E6F), 0);   // far behind it
  EXPECT_EQ(skizra::szdis.store.keys[0], 2147483647);
  EXPECT_EQ(skizra::szdis.store.keys[1], 0);
}

TEST_F(Store, TheHiddenDisplayDrawsFarthestFirstInGreyLevels) {
  Hidden();
  EXPECT_EQ(skizra::szdis.ncol, 127);
  EXPECT_FLOAT_EQ(skizra::szdis.store.accuracy, 2.0F);
  // The light point is (3, 2, 2), the second reference point (0.5, 0.5, 5).
  const auto shade = [&](float z, bool same) {
    const double cx = (0.2 + 0.8 + 0.5) / 3, cy = (0.2 + 0.3 + 0.8) / 3;
    const double dx = 3 - cx, dy = 2 - cy, dz = 2 - z;
    const double t = std::acos(std::abs(dz) / std::sqrt(dx * dx + dy * dy + dz * dz)) * 180 / 3.14159265358979;
    return static_cast<int>(same ? std::lround(95 * t / 90 + 2) : std::lround(127 - 30 * t / 90));
  };
  EXPECT_EQ(Triangle(0, 0.9F), 0);   // nearest; light and second point above
  EXPECT_EQ(Triangle(0, -0.5F), 0);  // farthest
  EXPECT_EQ(Triangle(0, 3.0F), 0);   // between the light (z 2) and the second point (z 5)
  const std::array<float, 3> cx{0.1F, 0.2F, 0.3F}, cy{0.1F, 0.2F, 0.3F}, cz{0, 0, 0};
  int st = 9;
  skizra::SZDPOL(0, 0, {}, cx, cy, cz, 3, 1, st);  // collinear: the middle front shade
  ASSERT_EQ(skizra::szdis.store.count, 4);
  EXPECT_EQ(Record(0).fill, shade(0.9F, true));
  EXPECT_EQ(Record(1).fill, shade(-0.5F, true));
  EXPECT_EQ(Record(2).fill, shade(3.0F, false));
  EXPECT_EQ(Record(3).fill, 50);
  EXPECT_TRUE(krec::Calls("POLY3").empty());
  krec::recorder.log.clear();
  skizra::SZBHID();
  EXPECT_THAT(Levels(), ElementsAre(0));
  EXPECT_THAT(Lines(), ElementsAre("Hidden display created using      4 polygons"));
  std::vector<int> order;
  for (const krec::Call& c : krec::recorder.log)
    if (c.name == "COTIND") order.push_back(c.ints[0]);
  EXPECT_EQ(order, (std::vector<int>{shade(-0.5F, true), 50, shade(0.9F, true), shade(3.0F, false)}));
  EXPECT_EQ(krec::recorder.log.back().name, "UPDAT");
  EXPECT_EQ(krec::recorder.log.back().ints, std::vector<int>{0});
  EXPECT_EQ(skizra::szdis.hiddenState, 0);
}

TEST_F(Store, SwitchingTheHiddenDisplayOffRestoresThePalette) {
  Hidden();
  EXPECT_EQ(Triangle(0, 0.9F), 0);
  krec::recorder.log.clear();
  int st = 9;
  skizra::SZSHID("OFF", 0.0F, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(skizra::szdis.hiddenState, -1);
  EXPECT_EQ(skizra::szdis.ncol, 34);
  EXPECT_FALSE(krec::Calls("COTHLS").empty());
  EXPECT_EQ(Triangle(0, -0.9F), 0);  // after "OFF": key 10000000, on top
  ASSERT_EQ(skizra::szdis.store.count, 2);
  EXPECT_EQ(skizra::szdis.store.keys[1], 10000000);
  skizra::SZBHID();
  EXPECT_EQ(skizra::szdis.hiddenState, 0);
}

TEST_F(Store, MemoryShortages) {
  struct Case {
    const char* what;
    bool hidden;
    int allowed;  // allocations that succeed
    int status;
    std::vector<std::string> lines;
  } const cases[] = {
      {"pick store", false, 0, -1, {"Cannot allocate enough memory. Pick in graphics window disabled."}},
      {"hidden store", true, 1, -1, {"Cannot allocate enough memory. Hidden display disabled."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    skizra::szdis.store.allocations = c.allowed;
    int st = 9;
    if (c.hidden) skizra::SZSHID("ON", 1.0F, st);
    else skizra::SZSPCK("ON", st);
    EXPECT_EQ(st, c.status);
    EXPECT_THAT(Levels(), ElementsAre(1));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(skizra::szdis.pickState + skizra::szdis.hiddenState, 0);
    EXPECT_EQ(skizra::szdis.store.capacity, 0);
  }
  // A record that cannot be had discards the store; the next record starts
  // a new one at the growth increment.
  skizra::szdis.store.allocations = -1;
  Picking();
  EXPECT_EQ(Triangle(1, 0.0F), 0);
  skizra::szdis.store.allocations = 0;
  EXPECT_EQ(Triangle(2, 0.0F), -1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("Not enough memory. Cannot complete display"));
  EXPECT_EQ(skizra::szdis.store.count, 0);
  EXPECT_EQ(skizra::szdis.pickState, 1);
  skizra::szdis.store.allocations = -1;
  EXPECT_EQ(Triangle(3, 0.0F), 0);
  EXPECT_EQ(skizra::szdis.store.capacity, 10000);
  // No picture buffer even at the smallest size: the records go into the
  // current picture, unnamed by a buffer, and the user is told.
  skizra::szdis.store.allocations = 2;  // the sort's work arrays
  krec::recorder.log.clear();
  skizra::SZBPCK();
  EXPECT_THAT(Lines(), ElementsAre("Cannot allocate enough memory. Pick in graphics window disabled."));
  EXPECT_TRUE(krec::Calls("NITBUF").empty());
  EXPECT_TRUE(krec::Calls("LPSPIC").empty());
  EXPECT_EQ(krec::Calls("POLY3").size(), 1U);
  EXPECT_EQ(skizra::szdis.pickState, 0);
  // No work arrays for the sort: drawn in storing order.
  skizra::szdis.store.allocations = -1;
  Hidden();
  EXPECT_EQ(Triangle(0, 0.9F), 0);
  EXPECT_EQ(Triangle(0, -0.9F), 0);
  skizra::szdis.store.allocations = 0;
  krec::recorder.log.clear();
  Lines();
  skizra::SZBHID();
  EXPECT_THAT(Lines(), ElementsAre("Hidden display created using      2 polygons",
                                   "Cannot allocate enough memory for sorting.", "Hidden display feature not used."));
  const std::vector<krec::Call> polys = krec::Calls("POLY3");
  ASSERT_EQ(polys.size(), 2U);
}

}  // namespace
}  // namespace sztest
