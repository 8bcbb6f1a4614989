// Graphics windows shown by the window system: a child of the main window
// named by HWND, announced to it once, showing the raster after the drawing
// hook, with its size changes and the mouse as the layer's events, and
// telling the main window when its picture is lost.
#include <memory>
#include <vector>

#include "platform/win/headless.h"
#include "startup/util/args.h"
#include "tests/krux/drivers/krxgfx/window_fixture.h"

namespace {

namespace win = platform::win;

class NativeWindow : public krux_test::ScreenLayer {
 protected:
  void SetUp() override {
    auto api = std::make_unique<win::Headless>();
    api_ = api.get();
    win::Install(std::move(api));
    ASSERT_TRUE(api_->RegisterClass("Main", [this](win::Handle, unsigned m, long a, long b) {
      if (m == win::WM_USER && b == 0) announced_.push_back(static_cast<win::Handle>(a));
      if (m == win::WM_USER && b == krux::gfx::kPictureLost) lost_.push_back(static_cast<win::Handle>(a));
      return 0L;
    }));
    main_ = api_->CreateWindow("Main", "", 0, 0, 0, 600, 400, 0, 0);
    utilka::ArgResetForTest();
    utilka::ArgSetInt("HWND", main_);
    ScreenLayer::SetUp();
    L().KrxScrInit(0, 0);
  }
  void TearDown() override {
    ScreenLayer::TearDown();
    utilka::ArgResetForTest();
    win::Install(nullptr);
  }
  // The messages posted so far, handed to their windows.
  void Deliver() {
    win::Msg m;
    while (api_->GetMessage(m)) api_->DispatchMessage(m);
  }
  static void DrawLine() {
    const int x[] = {0, 9}, y[] = {3, 3};
    L().KrxPolyline(x, y, 2, krux::gfx::LineAttr{1, 1, 0});
  }
  win::Headless* api_ = nullptr;
  win::Handle main_ = 0;
  std::vector<win::Handle> announced_, lost_;
};

TEST_F(NativeWindow, ShowsItsRasterAndTurnsTheMouseIntoEvents) {
  Open(1, 40, 30, 0);
  const win::Handle g = L().nativeWindow(1);
  ASSERT_NE(g, 0);
  EXPECT_EQ(api_->Find(g)->parent, main_);
  EXPECT_EQ(announced_, std::vector<win::Handle>{g});
  // A line drawn, then the drawing hook: the window shows it.
  const int x[] = {0, 39}, y[] = {10, 10};
  L().KrxPolyline(x, y, 2, krux::gfx::LineAttr{1, 1, 0});
  krux::gfx::LxNoop();
  const win::Headless::Window* w = api_->Find(g);
  ASSERT_EQ(w->pictureW, 40);
  ASSERT_EQ(w->pictureH, 30);
  const std::size_t row = 29 - 10;  // y upward from the last row
  EXPECT_EQ(w->picture[(row * 40 + 5) * 3], 255);
  EXPECT_EQ(w->picture[((row - 1) * 40 + 5) * 3], 0);
  // The main window's layout sizes it; the mouse becomes pointer events.
  api_->MoveWindow(g, 7, 7, 50, 60);
  EXPECT_EQ(L().clientSize(1), (std::pair<int, int>{50, 60}));
  EXPECT_EQ(api_->Find(g)->pictureH, 60);
  api_->SendMessage(g, win::WM_LBUTTONDOWN, 0, win::MakeLong(4, 5));
  api_->SendMessage(g, win::WM_LBUTTONUP, 0, win::MakeLong(4, 5));
  const int list[] = {1};
  int px = 0, py = 0, pos = 0;
  L().KrxLocate(list, px, py, pos);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(px, 4);
  EXPECT_EQ(py, 5);
  // A window opened again in the same place keeps the window and its size
  // and is not announced again.
  Open(1, 10, 10, 0);
  EXPECT_EQ(L().nativeWindow(1), g);
  EXPECT_EQ(L().clientSize(1), (std::pair<int, int>{50, 60}));
  EXPECT_EQ(announced_.size(), 1u);
}

// A window that lost a drawn picture tells the main window once, by a
// posted message, until it is cleared: a new size does, the same size or a
// window still empty does not; a repaint loses the picture of a window
// without a backing raster only.  A window the device closed but kept on
// the screen still asks; one it closed asks nothing.
TEST_F(NativeWindow, ALostPictureIsReportedOnceUntilTheWindowIsCleared) {
  for (const int backing : {0, -1}) {
    SCOPED_TRACE(backing);
    lost_.clear();
    Open(1, 40, 30, backing);
    const win::Handle g = L().nativeWindow(1);
    ASSERT_NE(g, 0);
    api_->MoveWindow(g, 0, 0, 50, 40);  // laid out before anything is drawn
    DrawLine();
    api_->MoveWindow(g, 0, 0, 50, 40);
    Deliver();
    EXPECT_TRUE(lost_.empty());
    EXPECT_FALSE(L().pictureLost(1));
    api_->MoveWindow(g, 0, 0, 60, 45);
    EXPECT_TRUE(lost_.empty()) << "told inside the size message";
    api_->MoveWindow(g, 0, 0, 30, 20);
    Deliver();
    EXPECT_EQ(lost_, std::vector<win::Handle>{g});
    EXPECT_TRUE(L().pictureLost(1));
    // Cleared (the display drawn again) and drawn: the next loss is told.
    L().KrxWinClear(1);
    EXPECT_FALSE(L().pictureLost(1));
    DrawLine();
    L().expose(1);
    Deliver();
    EXPECT_EQ(lost_.size(), backing < 0 ? 2u : 1u);
    const std::size_t told = lost_.size();
    for (const int drop : {0, 1}) {
      L().KrxWinClear(1);
      DrawLine();
      L().KrxWinCtl(1, 1, drop);
      api_->MoveWindow(g, 0, 0, 70 + drop, 50);
      Deliver();
      EXPECT_EQ(lost_.size(), told + 1) << drop;
      Open(1, 40, 30, backing);  // the device opens it again
    }
  }
}

TEST_F(NativeWindow, WithoutAWindowSystemTheRasterIsAll) {
  win::Install(nullptr);
  Open(1, 40, 30, 0);
  EXPECT_EQ(L().nativeWindow(1), 0);
  EXPECT_TRUE(announced_.empty());
}

}  // namespace
