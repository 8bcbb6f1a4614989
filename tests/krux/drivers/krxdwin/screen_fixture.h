// The screen and printer drivers behind the kernel, on the raster layer.
#pragma once

#include <string>
#include <vector>

#include "krux/drivers/krxdwin/krxdwin.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krux.h"
#include "tests/krux/drivers/drivers_fixture.h"

namespace krxdwin_test {

namespace gfx = krux::gfx;

class Screen : public drivers_test::Drivers {
 protected:
  void SetUp() override {
    Drivers::SetUp();
    gfx::GfxResetForTest();
    krux::KrxdwinResetForTest();
    gfx::Screen().config = gfx::ScreenConfig{1024, 768, 300, 225, 8, 1, true};
    gfx::Ui().windowCreated = [this](std::int32_t h) { created.push_back(h); };
  }
  void TearDown() override {
    gfx::GfxResetForTest();
    Drivers::TearDown();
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
  static void Point(int sub, float x, float y) { Send({sub * 16 + 5, drivers_test::Bits(x), drivers_test::Bits(y)}); }
  // Whether window 1 has a foreground pixel at (x, y) counted from its
  // bottom left.
  static bool Lit(int x, int y) {
    const gfx::Raster* r = gfx::Screen().raster(1);
    return r != nullptr && r->at(x, r->height() - 1 - y) != gfx::kBlack;
  }
  std::vector<std::int32_t> created;
};

}  // namespace krxdwin_test
