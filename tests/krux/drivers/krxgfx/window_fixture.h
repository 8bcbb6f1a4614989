// A dark headless screen with the layer reset before and after each test,
// and the helpers that open a window and read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "krux/drivers/krxgfx/krxgfx.h"

namespace krux_test {

class ScreenLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    krux::gfx::GfxResetForTest();
    std::array<int, 5> answer{};
    int status = -1;
    L().KrxScrOpen(0, 0, answer, status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override { krux::gfx::GfxResetForTest(); }
  static krux::gfx::WindowLayer& L() { return krux::gfx::Screen(); }
  // Window n of w x h pixels, its size recorded, selected.
  static void Open(int n, int w, int h, int backing) {
    const std::array<int, 12> g = {0, 0, 0, 0, w, h, 0, backing, 0, 0, 0, 1};
    L().KrxWinOpen(n, 1, 0, g, "t", "");
    int w1 = 0, h1 = 0, x0 = 0, y0 = 0;
    L().KrxWinSize(1, n, 1, w1, h1, x0, y0);
    L().KrxWinSelect(n);
  }
  // The pixels of window 1 as '#' (drawn) and '.' (black) rows.
  static std::vector<std::string> Picture() {
    const krux::gfx::Raster* r = L().raster(1);
    std::vector<std::string> rows;
    for (int y = 0; y < r->height(); ++y) {
      std::string row;
      for (int x = 0; x < r->width(); ++x) row += r->at(x, y) == krux::gfx::kBlack ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace krux_test
