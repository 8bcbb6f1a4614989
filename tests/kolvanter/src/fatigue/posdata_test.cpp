// Whether the SCFs of the current position follow the load case, at a
// brace end whose joint types come from the load path, and the hot-spot
// stress as the sum of its contributions.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/stress/stress.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"

namespace fattest {
namespace {

namespace stress = kolvanter::stress;

class PosdataTest : public FatigueTest {
 public:
  void SetUp() override {
    FatigueTest::SetUp();
    // The chord J101-J102 and the brace J103-J102, whose end 2 meets the
    // chord at J102.
    chord = Tube10("    C101");
    const std::int32_t j3 = Joint("    J103", {10, 5, 0});
    brace = Member("    B101", j3, j2, OneElement("      P1", 5.0f), {0, 2});
    std::int32_t sta = 2, cho = chord;
    kolvanter::access::MENDST("PUT", j2, brace, sta, cho);
    ends = {j3, j2};
  }
  // The brace's joint definition METHOD at both ends with the joint-type
  // shares TYPES.
  void Definition(std::string_view method, const std::vector<std::pair<std::string, float>>& types) const {
    std::string jdf = strlib::Padded(method, 8) + strlib::Padded(method, 8);
    std::int32_t n = 2, nc = 8;
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    ds::DSCA01(ds::JPUT, f.tab, brace, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
    JointTypes(brace, types);
  }
  std::int32_t chord = 0, brace = 0;
  std::array<std::int32_t, 2> ends{};
};

TEST_F(PosdataTest, LoadCaseDependentScfsAtALoadPathBraceEnd) {
  const struct {
    const char* what;
    float rel;
    std::string method;
    std::vector<std::pair<std::string, float>> types;
    std::int32_t influence;
    bool want;
  } cases[] = {
      {"two shares", 0.99991f, "LOADPATH", {{"K", 60}, {"YT", 40}}, 0, true},
      {"0.0002 from the end", 0.9998f, "LOADPATH", {{"K", 60}, {"YT", 40}}, 0, false},
      {"at end 1, no brace there", 0.00009f, "LOADPATH", {{"K", 60}, {"YT", 40}}, 0, false},
      {"one share", 1.0f, "LOADPATH", {{"K", 100}}, 0, false},
      {"one share, influence method 1", 1.0f, "LOADPATH", {{"K", 100}}, 1, true},
      {"from the geometry", 1.0f, "GEOMETRY", {{"K", 60}, {"YT", 40}}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Definition(c.method, c.types);
    setlb::DACHIC("SCF INFLUENCE METHOD", c.influence);
    stress::kvfsar.posrel[2] = c.rel;
    stress::kvfsar.ipos = 3;
    EXPECT_EQ(fat::SCFINF(brace, ends), c.want);
    EXPECT_EQ(stress::kvfsar.ipos, 3);
  }
  // The chord is no brace at its ends.
  Definition("LOADPATH", {{"K", 60}, {"YT", 40}});
  EXPECT_FALSE(fat::SCFINF(chord, std::array<std::int32_t, 2>{j1, j2}));
}

TEST(FatiguePositionStress, HotSpotStressIsTheSumOfItsContributions) {
  stress::StressResetForTest();
  for (std::size_t i = 0; i < stress::kvfsar.stpnt.size(); ++i) stress::kvfsar.stpnt[i] = 0.5f * static_cast<float>(i);
  std::vector<float> result(24, -1.0f);
  stress::kvfsar.nstrp = 0;
  fat::HSSSUM(result);
  EXPECT_EQ(result, std::vector<float>(24, -1.0f));
  // Hot spot h holds 0.5 (6h .. 6h + 5): their sum is 18h + 7.5.
  stress::kvfsar.nstrp = 2;
  fat::HSSSUM(result);
  EXPECT_FLOAT_EQ(result[0], 7.5f);
  EXPECT_FLOAT_EQ(result[1], 25.5f);
  EXPECT_EQ(result[2], -1.0f);
  stress::StressResetForTest();
}

}  // namespace
}  // namespace fattest
