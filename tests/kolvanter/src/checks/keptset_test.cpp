// The settings a check keeps over its calls: every change made through the
// store between two calls is seen, and a key the store lacks is reported at
// every call with the caller's default standing, as a plain read does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "ds/settings/setlb.h"
#include "kolvanter/src/checks/keptset.h"
#include "startup/msg/notika.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

namespace checks = kolvanter::checks;
using checks::KeptKey;

class KeptSettingsTest : public CheckRun {
 protected:
  void SetUp() override {
    CheckRun::SetUp();
    CheckResetAreas();
    checks::KeptSettingsResetForTest();
  }
  void TearDown() override {
    notika::MsgSetOutput(nullptr);
    CheckRun::TearDown();
  }
  static long Missing() {
    return std::count_if(checkMessages.begin(), checkMessages.end(), [](const std::string& m) {
      return m.find("Attempt to get a non-existing") != std::string::npos;
    });
  }
};

// Integers and reals interleaved, as the NORSOK check reads them.
constexpr std::array<KeptKey, 3> kKeys{{{"GEOMETRY VALIDITY"}, {"UNIT LEN FACTOR", true}, {"CALC HYDRO METHOD"}}};

TEST_F(KeptSettingsTest, EveryChangeBetweenCallsIsSeen) {
  checks::KeptSettings kept;
  struct Step {
    const char* what;
    std::int32_t validity, hydro;
    float unitLen;
  };
  const Step steps[] = {
      {"first reading", 1, 0, 2.5f},
      {"an integer changed", 0, 0, 2.5f},
      {"the other integer changed", 0, 1, 2.5f},
      {"the real changed", 0, 1, 0.001f},
      {"nothing changed", 0, 1, 0.001f},
  };
  for (const Step& s : steps) {
    setlb::DACHIC("GEOMETRY VALIDITY", s.validity);
    setlb::DACHIC("CALC HYDRO METHOD", s.hydro);
    setlb::DACHRC("UNIT LEN FACTOR", s.unitLen);
    std::array<std::int32_t, 2> ints{-7, -7};
    std::array<float, 1> reals{-7.0f};
    checks::ReadKeptSettings(kept, kKeys, ints, reals);
    EXPECT_EQ(ints[0], s.validity) << s.what;
    EXPECT_EQ(ints[1], s.hydro) << s.what;
    EXPECT_EQ(reals[0], s.unitLen) << s.what;
    EXPECT_NE(kept.revision, 0u) << s.what;
  }
  // Another database's settings directory behind the same keys.
  setlb::DACHIC("GEOMETRY VALIDITY", 1);
  const std::int32_t dir = 1;
  std::int32_t status = dir;
  setlb::DASDIR("INSTALL", status);
  std::array<std::int32_t, 2> ints{};
  std::array<float, 1> reals{};
  const std::uint64_t before = kept.revision;
  checks::ReadKeptSettings(kept, kKeys, ints, reals);
  EXPECT_NE(kept.revision, before);
  EXPECT_EQ(ints[0], 1);
  EXPECT_EQ(Missing(), 0);
}

TEST_F(KeptSettingsTest, AMissingKeyIsReportedAtEveryCallUntilItExists) {
  constexpr std::array<KeptKey, 2> keys{{{"GEOMETRY VALIDITY"}, {"NO SUCH SWITCH"}}};
  setlb::DACHIC("GEOMETRY VALIDITY", 1);
  checks::KeptSettings kept;
  for (int call = 1; call <= 2; ++call) {
    std::array<std::int32_t, 2> ints{-7, 9};
    checks::ReadKeptSettings(kept, keys, ints, {});
    EXPECT_EQ(ints[0], 1) << call;
    EXPECT_EQ(ints[1], 9) << call;  // the caller's default
    EXPECT_EQ(Missing(), call);
    EXPECT_EQ(kept.revision, 0u) << call;
  }
  std::int32_t st = 0;
  setlb::DANWIC("NO SUCH SWITCH", 4, "", st);
  ASSERT_EQ(st, 0);
  std::array<std::int32_t, 2> ints{-7, 9};
  checks::ReadKeptSettings(kept, keys, ints, {});
  EXPECT_EQ(ints[1], 4);
  EXPECT_EQ(Missing(), 2);
  EXPECT_NE(kept.revision, 0u);
}

}  // namespace
}  // namespace chktest
