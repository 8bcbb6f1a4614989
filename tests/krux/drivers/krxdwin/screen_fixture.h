// The screen and printer drivers behind the kernel, on the raster layer.
#pragma once

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "krux/drivers/krxdwin/krxdwin.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "tests/krux/krux_fixture.h"

namespace krxdwin_test {

namespace gfx = krux::gfx;
namespace fio = platform::fio;

inline std::int32_t Bits(float f) { return std::bit_cast<std::int32_t>(f); }

inline std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two drivers behind the dispatch, by their driver indexes.
inline int Dispatch(int& code) {
  switch (krux::krxcom.dev.driver[0]) {
    case 57: return krux::KRXDWIN(code);
    case 7: return krux::KRXDPRN(code);
    default: return 0;
  }
}

class Screen : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fio::FioResetForTest();
    krux::KrxComResetForTest();
    krux::KrxSetDispatch(Dispatch);
    krux::KrxSetStopHook(nullptr);
    fio::OpenMemory(6, fio::Form::Formatted);
    gfx::GfxResetForTest();
    krux::KrxdwinResetForTest();
    gfx::Screen().config = gfx::ScreenConfig{1024, 768, 300, 225, 8, 1, true};
    gfx::Ui().windowCreated = [this](std::int32_t h) { created.push_back(h); };
  }
  void TearDown() override {
    gfx::GfxResetForTest();
    krux::KrxSetDispatch(nullptr);
    fio::FioResetForTest();
  }
  // A short name, the same in a death test's child as in its parent.
  static std::string TempFile(const std::string& name) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::size_t h = std::hash<std::string>{}(std::string(info->test_suite_name()) + info->name());
    return testing::TempDir() + "kw" + kvtest::RunTag() + "_" + std::to_string(h % 1000000) + name;
  }
  // The 400 x 300 pixel window of the checks, on a dark background.
  void Open() {
    const std::vector<std::int32_t> o = {0, 0, 0, 400, 0, 300, 1};
    krux::NITOPT(o, 7);
    krux::NITDEV(72);
  }
  // A command record sent straight to the current driver.
  static void Send(const std::vector<std::int32_t>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) krux::krxcom.cmd.words[i] = words[i];
    krux::krxcom.cmd.length = static_cast<int>(words.size());
    krux::KrxDispatch(2);
  }
  static void Point(int sub, float x, float y) { Send({sub * 16 + 5, Bits(x), Bits(y)}); }
  // Whether window 1 has a foreground pixel at (x, y) counted from its
  // bottom left.
  static bool Lit(int x, int y) {
    const gfx::Raster* r = gfx::Screen().raster(1);
    return r != nullptr && r->at(x, r->height() - 1 - y) != gfx::kBlack;
  }
  std::vector<std::int32_t> created;
};

// A picture of a red square of side 0.4 and a green disc of radius 0.25,
// the disc a polygon of n vertices, both filled.
inline void SquareAndDisc(int n) {
  krux::BGNPIC(1);
  krux::COTIND(2);
  const float sx[] = {0.05f, 0.45f, 0.45f, 0.05f}, sy[] = {0.05f, 0.05f, 0.45f, 0.45f};
  krux::POLY(sx, sy, 4, 1);
  std::vector<float> x, y;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / n;
    x.push_back(static_cast<float>(0.7 + 0.25 * std::cos(a)));
    y.push_back(static_cast<float>(0.5 + 0.25 * std::sin(a)));
  }
  krux::COTIND(3);
  krux::POLY(x, y, n, 1);
  krux::ENDPIC();
}

inline int CountColour(const gfx::Raster& r, gfx::Rgb c) {
  int n = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) n += r.at(x, y) == c ? 1 : 0;
  return n;
}

// The disc's pixels against the square's: pi 0.25^2 / 0.4^2 whatever the
// device's scale, within what the outlines and the pixel grid add.
inline void ExpectAWholeDisc(const gfx::Raster& r) {
  const int square = CountColour(r, gfx::Rgb{255, 0, 0});
  const int disc = CountColour(r, gfx::Rgb{0, 255, 0});
  ASSERT_GT(square, 0);
  EXPECT_NEAR(static_cast<double>(disc) / square, 3.14159265358979 * 0.0625 / 0.16, 0.03)
      << disc << " disc pixels, " << square << " square pixels";
}

}  // namespace krxdwin_test
