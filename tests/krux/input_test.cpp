// The locator request and the pick sample against a scripted driver.
#include <bit>

#include "tests/krux/krux_fixture.h"

namespace {

using krux::krxcom;
using krux_test::fake;
using krux_test::Report;

// What the scripted device answers, and what it was asked.
struct Script {
  // The first ten words hold the path, outermost first, and a zero ends it: {12, 5} reads as depth
  // 2.
  std::array<std::int32_t, 11> hit{};   // integers answered for the pick tool
  std::array<float, 4> reals{};
  std::int32_t waitCode = 0;
  float waitTime = 0.0f;
  std::array<float, 2> position{0.25f, 0.75f};
};
Script script;

// Records the call through FakeDispatch first, then overwrites the answer for control calls, so
// the fixture's log stays complete. The control word modulo 128 is the request; higher bits carry
// a value, as in 6 * 256 + 66.
int ScriptDispatch(int& code) {
  krux_test::FakeDispatch(code);
  krux::KrxCom& k = krxcom;
  if (code != 4) return 0;
  switch (k.ctl.word % 128) {
    case 70:
      script.waitCode = k.cmd.w(1);
      script.waitTime = k.ctl.pr(5);
      k.ctl.p(3) = 1;
      break;
    case 72:
      // Request 72 serves both tools: parameter 1 equal to 3 gets the pick words, anything else
      // the scripted position.
      if (k.ctl.p(1) == 3) {
        for (int i = 0; i < 11; ++i) k.cmd.w(i + 1) = script.hit[static_cast<std::size_t>(i)];
        for (int i = 0; i < 4; ++i) k.cmd.setR(krux::kRealFirst + i, script.reals[static_cast<std::size_t>(i)]);
      } else {
        k.cmd.setR(krux::kRealFirst, script.position[0]);
        k.cmd.setR(krux::kRealFirst + 1, script.position[1]);
      }
      break;
    default:
      break;
  }
  return 0;
}

class Input : public krux_test::Kernel {
 protected:
  void SetUp() override {
    Kernel::SetUp();
    script = Script{};
    // Kernel::SetUp installs FakeDispatch, so the scripted one must replace it afterwards, and
    // before NITDEV, whose driver calls then pass through it too.
    krux::KrxSetDispatch(ScriptDispatch);
    krux::NITDEV(72);
  }
};

TEST_F(Input, TheLocatorWaitsWithTheDriverToolCode) {
  float x = 0, y = 0;
  krux::REQLOC(205, x, y);
  // Tool 205 goes to the driver as 2 * 256 + 5 = 517.
  EXPECT_EQ(script.waitCode, 517);
  EXPECT_EQ(script.waitTime, -1.0f);
  EXPECT_EQ(x, 0.25f);
  EXPECT_EQ(y, 0.75f);
}

TEST_F(Input, ADevicePathIsCutToTheCallersLength) {
  struct Case {
    const char* name;
    std::array<std::int32_t, 11> hit;
    int n;
    std::vector<std::int32_t> path;
  };
  const Case cases[] = {
      {"a short path", {12, 5}, 3, {12, 5}},
      {"a full path", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, {1, 2, 3}},
      {"nothing hit", {}, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script.hit = c.hit;
    std::array<std::int32_t, 10> path{};
    int depth = -1;
    krux::SMPHIT(3, c.n, path, depth);
    // A depth left at -1 would make this range invalid; SMPHIT must set it, to 0 when nothing is
    // hit.
    EXPECT_EQ(std::vector<std::int32_t>(path.begin(), path.begin() + depth), c.path);
  }
}

TEST_F(Input, APositionWithoutAStoredPictureHitsNothing) {
  // The device answers -1 words plus a position and aperture instead of a finished path. No buffer
  // was given to NITBUF, so there is no stored picture to search.
  script.hit = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1};
  script.reals = {0.5f, 0.5f, 0.02f, 0.02f};
  std::array<std::int32_t, 4> path{};
  int depth = -1;
  krux::SMPHIT(3, 4, path, depth);
  EXPECT_EQ(depth, 0);
}

TEST_F(Input, MisuseStops) {
  // NITDEV in SetUp is call 1, so each misuse is reported as call 2.
  const krux_test::StopCase cases[] = {
      {"pick tool 4", [] {
         std::array<std::int32_t, 4> path{};
         int depth = 0;
         krux::SMPHIT(4, 4, path, depth);
       }, Report(11, 3, 2, 226, 1, 4)},
      {"path length 11", [] {
         // The array really has 11 words, so the refusal comes from the limit of 10 and not from a
         // short array.
         std::array<std::int32_t, 11> path{};
         int depth = 0;
         krux::SMPHIT(3, 11, path, depth);
       }, Report(11, 3, 2, 226, 2, 11)},
      {"locator 300", [] {
         float x = 0, y = 0;
         krux::REQLOC(300, x, y);
       }, Report(11, 3, 2, 223, 1, 300)},
  };
  KRUX_EXPECT_STOPS(cases);
}

}  // namespace
