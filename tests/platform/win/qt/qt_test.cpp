// The Qt back end under Qt's offscreen platform: windows and controls as
// widgets, what the user does as the messages and notifications of the
// window procedures, menus, and a graphics window's picture and mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <vector>

#include "platform/win/qt/winqt.h"

namespace {

using namespace platform::win;

struct Seen {
  unsigned msg;
  long wparam, lparam;
};

class QtBackEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string why;
    api_ = OpenQt(why).release();
    ASSERT_NE(api_, nullptr) << why;
  }
  static void TearDownTestSuite() {
    delete api_;
    api_ = nullptr;
  }
  static Api* api_;
};
Api* QtBackEnd::api_ = nullptr;

TEST_F(QtBackEnd, ControlsNotifyTheirParentAndTheClientAreaIsBelowTheMenuBar) {
  std::vector<Seen> seen;
  ASSERT_TRUE(api_->RegisterClass("Main", [&](Handle, unsigned m, long a, long b) {
    seen.push_back({m, a, b});
    return 0L;
  }));
  const Handle main = api_->CreateWindow("Main", "Title", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0);
  ASSERT_NE(main, 0);
  EXPECT_EQ(seen.at(0).msg, WM_CREATE);
  const Handle bar = api_->CreateMenu(), file = api_->CreateMenu();
  api_->AppendMenu(bar, MenuEntry{"File", 0, file});
  api_->AppendMenu(file, MenuEntry{"Open", 10002});
  api_->SetMenu(main, bar);
  api_->MoveWindow(main, 10, 20, 400, 300);
  api_->ShowWindow(main, SW_SHOWNORMAL);
  QApplication::processEvents();
  EXPECT_EQ(api_->GetClientRect(main), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(api_->GetWindowText(main), "Title");

  const Handle button = api_->CreateWindow("button", "Go", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, main, 983);
  const Handle edit = api_->CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 30, 200, 60, main, 992);
  const Handle list = api_->CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 210, 30, 80, 80, main, 10005);
  EXPECT_EQ(api_->GetWindowRect(button), (Rect{5, 6, 55, 26}));
  EXPECT_TRUE(api_->IsWindowVisible(button));
  seen.clear();
  static_cast<QPushButton*>(QtWidget(button))->click();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, WM_COMMAND);
  EXPECT_EQ(seen[0].wparam, MakeLong(983, BN_CLICKED));
  EXPECT_EQ(seen[0].lparam, button);
  seen.clear();
  api_->EditAppend(edit, "FILE\r\n");
  EXPECT_EQ(api_->GetWindowText(edit), "FILE\n");
  EXPECT_EQ(seen.at(0).wparam, MakeLong(992, EN_CHANGE));
  api_->ListAddString(list, "a");
  api_->ListAddString(list, "b");
  api_->SendMessage(list, LB_SETCURSEL, 1, 0);
  EXPECT_EQ(api_->SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(api_->ListItems(list), (std::vector<std::string>{"a", "b"}));
  api_->ShowWindow(button, SW_HIDE);
  EXPECT_FALSE(api_->IsWindowVisible(button));

  // A menu command reaches the window procedure as WM_COMMAND with its id.
  auto* menuBar = static_cast<QVBoxLayout*>(QtWidget(main)->layout())->menuBar();
  ASSERT_NE(menuBar, nullptr);
  const QList<QAction*> pulls = static_cast<QMenuBar*>(menuBar)->actions();
  ASSERT_EQ(pulls.size(), 1);
  EXPECT_EQ(pulls[0]->text().toStdString(), "File");
  seen.clear();
  pulls[0]->menu()->actions().at(0)->trigger();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wparam, 10002);
  api_->DestroyWindow(main);
  EXPECT_FALSE(api_->IsWindow(button));
}

TEST_F(QtBackEnd, AGraphicsWindowShowsItsPictureAndReportsTheMouse) {
  ASSERT_TRUE(api_->RegisterClass("Top", [](Handle, unsigned, long, long) { return 0L; }));
  std::vector<Seen> seen;
  ASSERT_TRUE(api_->RegisterClass("Gfx", [&](Handle, unsigned m, long a, long b) {
    if (m != WM_SIZE && m != WM_CREATE) seen.push_back({m, a, b});
    return 0L;
  }));
  const Handle top = api_->CreateWindow("Top", "", 0, 0, 0, 200, 200, 0, 0);
  const Handle g = api_->CreateWindow("Gfx", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, top, 0);
  api_->ShowWindow(top, SW_SHOWNORMAL);
  // Black, with a white square from (5, 4) to (14, 13).
  std::vector<std::uint8_t> rgb(40 * 30 * 3, 0);
  for (int y = 4; y < 14; ++y) {
    for (int x = 5; x < 15; ++x) {
      for (int k = 0; k < 3; ++k) rgb[static_cast<std::size_t>((y * 40 + x) * 3 + k)] = 255;
    }
  }
  api_->SetWindowPicture(g, 40, 30, rgb);
  const QImage shot = QtWidget(g)->grab().toImage();
  ASSERT_EQ(shot.width(), 40);
  EXPECT_EQ(shot.pixelColor(7, 6), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 0, 0));
  EXPECT_EQ(shot.pixelColor(4, 4), QColor(0, 0, 0));

  QMouseEvent down(QEvent::MouseButtonPress, QPointF(12, 13), QPointF(12, 13), Qt::LeftButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(13, 13), QPointF(13, 13), Qt::LeftButton, Qt::NoButton,
                 Qt::ControlModifier);
  QApplication::sendEvent(QtWidget(g), &down);
  QApplication::sendEvent(QtWidget(g), &up);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[0].wparam, MK_SHIFT);
  EXPECT_EQ(seen[0].lparam, MakeLong(12, 13));
  EXPECT_EQ(seen[1].msg, WM_LBUTTONUP);
  EXPECT_EQ(seen[1].wparam, MK_CONTROL);
  api_->DestroyWindow(top);
}

TEST(QtOpen, WithoutADisplayItSaysWhy) {
  const char* saved = std::getenv("QT_QPA_PLATFORM");
  const std::string keep = saved != nullptr ? saved : "";
  ::unsetenv("QT_QPA_PLATFORM");
  ::setenv("DISPLAY", ":987", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  std::string why;
  EXPECT_EQ(OpenQt(why), nullptr);
  EXPECT_EQ(why, "The display :987 cannot be reached for the window interface");
  ::unsetenv("DISPLAY");
  EXPECT_EQ(OpenQt(why), nullptr);
  EXPECT_EQ(why, "There is no display for the window interface (DISPLAY is not set)");
  if (saved != nullptr) ::setenv("QT_QPA_PLATFORM", keep.c_str(), 1);
}

}  // namespace
