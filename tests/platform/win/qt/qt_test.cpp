// The Qt back end under Qt's offscreen platform: windows and controls as
// widgets, what the user does as the messages and notifications of the
// window procedures, menus, a graphics window's picture and mouse, and
// owned windows with their keys.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/qt/winqt.h"

namespace {

using namespace platform::win;

// Plays the user against the Qt back end and checks what its window procedures are told. The
// fixture's tests share one Api: each registers classes under names of its own, makes windows,
// sends Qt events or signals straight to the widgets behind the handles, and compares the messages
// recorded in vectors of this struct. Delivery is synchronous, so a record can be read as soon as
// the call returns. The procedures hold references to vectors local to a test, so a test that
// makes windows destroys its top window before it returns. The last test stands outside the
// fixture and opens the back end itself.
struct Seen {
  unsigned msg;
  long wparam, lparam;
};

class QtBackEnd : public ::testing::Test {
 protected:
  // Runs once, before the first test of the fixture, so windows and class registrations of all its
  // tests land in the same back end.
  static void SetUpTestSuite() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string why;
    // Ownership leaves the smart pointer here; the raw pointer is freed in TearDownTestSuite. On
    // failure the reason in why becomes the assertion's text.
    api_ = OpenQt(why).release();
    ASSERT_NE(api_, nullptr) << why;
  }
  static void TearDownTestSuite() {
    // Harmless if opening failed, since deleting a null pointer does nothing.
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
  // WM_CREATE arrives while CreateWindow is still running, so the procedure has to be ready for
  // messages before the caller knows the handle.
  EXPECT_EQ(seen.at(0).msg, WM_CREATE);
  const Handle bar = api_->CreateMenu(), file = api_->CreateMenu();
  // The pull-down is hung on the bar while still empty; the entry added to it afterwards must show
  // up all the same. The bar's entry has id 0 because it opens a menu and sends no command.
  api_->AppendMenu(bar, MenuEntry{"File", 0, file});
  api_->AppendMenu(file, MenuEntry{"Open", 10002});
  api_->SetMenu(main, bar);
  api_->MoveWindow(main, 10, 20, 400, 300);
  api_->ShowWindow(main, SW_SHOWNORMAL);
  QApplication::processEvents();
  // The full 400 x 300 given to MoveWindow comes back as client area: the menu bar takes its
  // height from outside it. Events are processed first so that the layout has settled before it is
  // measured.
  EXPECT_EQ(api_->GetClientRect(main), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(api_->GetWindowText(main), "Title");

  const Handle button = api_->CreateWindow("button", "Go", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, main, 983);
  const Handle edit = api_->CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 30, 200, 60, main, 992);
  const Handle list = api_->CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 210, 30, 80, 80, main, 10005);
  // A Rect holds left, top, right, bottom: 5 + 50 = 55 and 6 + 20 = 26. A child's place is
  // relative to its parent, so main's own position (10, 20) does not enter.
  EXPECT_EQ(api_->GetWindowRect(button), (Rect{5, 6, 55, 26}));
  EXPECT_TRUE(api_->IsWindowVisible(button));
  // Drops what creating and showing the windows sent, so that the exact count below sees the click
  // alone.
  seen.clear();
  static_cast<QPushButton*>(QtWidget(button))->click();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, WM_COMMAND);
  // The control's id is in the low word and the notification code in the high word; lparam carries
  // the control's handle.
  EXPECT_EQ(seen[0].wparam, MakeLong(983, BN_CLICKED));
  EXPECT_EQ(seen[0].lparam, button);
  // A press waits until the button is released.
  EXPECT_FALSE(api_->ButtonPressed(button));
  // Press and release go in as two events because click() does both at once and leaves no moment
  // in which the button is down.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(QtWidget(button), &press);
  EXPECT_TRUE(api_->ButtonPressed(button));
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(QtWidget(button), &release);
  EXPECT_FALSE(api_->ButtonPressed(button));
  // The release inside the button completes a click, which notifies the parent too; without this
  // the first record would be that click and not EN_CHANGE.
  seen.clear();
  api_->EditAppend(edit, "FILE\r\n");
  // A line end goes in as \r\n and comes back as \n alone.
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
  // Alt+F opens it: its first letter is its mnemonic.
  EXPECT_EQ(pulls[0]->text().toStdString(), "&File");
  seen.clear();
  pulls[0]->menu()->actions().at(0)->trigger();
  ASSERT_FALSE(seen.empty());
  // Looks at the last message only, so others sent around the menu command do not matter. Here
  // wparam is the bare id, with nothing in the high word.
  EXPECT_EQ(seen.back().msg, WM_COMMAND);
  EXPECT_EQ(seen.back().wparam, 10002);
  api_->DestroyWindow(main);
  EXPECT_FALSE(api_->IsWindow(button));
}

TEST_F(QtBackEnd, AGraphicsWindowShowsItsPictureAndReportsTheMouse) {
  ASSERT_TRUE(api_->RegisterClass("Top", [](Handle, unsigned, long, long) { return 0L; }));
  std::vector<Seen> seen;
  ASSERT_TRUE(api_->RegisterClass("Gfx", [&](Handle, unsigned m, long a, long b) {
    // Leaves out creation and sizing, so the count of two further down covers just the press and
    // the release.
    if (m != WM_SIZE && m != WM_CREATE) seen.push_back({m, a, b});
    return 0L;
  }));
  const Handle top = api_->CreateWindow("Top", "", 0, 0, 0, 200, 200, 0, 0);
  // The window has exactly the size of the picture set below, so a pixel of the widget is the same
  // pixel of the picture.
  const Handle g = api_->CreateWindow("Gfx", "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 30, top, 0);
  api_->ShowWindow(top, SW_SHOWNORMAL);
  // Black, with a white square from (5, 4) to (14, 13).
  std::vector<std::uint8_t> rgb(40 * 30 * 3, 0);
  for (int y = 4; y < 14; ++y) {
    for (int x = 5; x < 15; ++x) {
      // Three bytes a pixel, row after row from the top: the square's first pixel (5, 4) starts at
      // (4 * 40 + 5) * 3 = 495.
      for (int k = 0; k < 3; ++k) rgb[static_cast<std::size_t>((y * 40 + x) * 3 + k)] = 255;
    }
  }
  api_->SetWindowPicture(g, 40, 30, rgb);
  // grab() paints the widget into a pixmap, so the check needs no real screen.
  const QImage shot = QtWidget(g)->grab().toImage();
  ASSERT_EQ(shot.width(), 40);
  EXPECT_EQ(shot.pixelColor(7, 6), QColor(255, 255, 255));
  EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 0, 0));
  // One column left of the square, in its first row: a picture drawn one pixel too far left would
  // fail here.
  EXPECT_EQ(shot.pixelColor(4, 4), QColor(0, 0, 0));

  QMouseEvent down(QEvent::MouseButtonPress, QPointF(12, 13), QPointF(12, 13), Qt::LeftButton, Qt::LeftButton,
                   Qt::ShiftModifier);
  // For a release the set of buttons still held is empty, while the button that caused the event
  // is still named.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(13, 13), QPointF(13, 13), Qt::LeftButton, Qt::NoButton,
                 Qt::ControlModifier);
  QApplication::sendEvent(QtWidget(g), &down);
  QApplication::sendEvent(QtWidget(g), &up);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, WM_LBUTTONDOWN);
  // wparam is exactly the modifier key held; the mouse button itself adds no bit. The position in
  // lparam is relative to this window, x in the low word.
  EXPECT_EQ(seen[0].wparam, MK_SHIFT);
  EXPECT_EQ(seen[0].lparam, MakeLong(12, 13));
  EXPECT_EQ(seen[1].msg, WM_LBUTTONUP);
  EXPECT_EQ(seen[1].wparam, MK_CONTROL);
  api_->DestroyWindow(top);
}

// The controls of dialog windows: check boxes flip themselves, radio
// buttons are checked by their owner, a drop-down list reports the choice
// the user made; an edit's selected text.
TEST_F(QtBackEnd, DialogControlsAndTheEditSelection) {
  std::vector<Seen> seen;
  ASSERT_TRUE(api_->RegisterClass("Dlg", [&](Handle, unsigned m, long a, long b) {
    // Keeping only WM_COMMAND makes the later count of three exact without clearing the vector in
    // between.
    if (m == WM_COMMAND) seen.push_back({m, a, b});
    return 0L;
  }));
  const Handle dlg = api_->CreateWindow("Dlg", "Point", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, 0, 0);
  constexpr std::uint32_t kShown = WS_CHILD | WS_VISIBLE;
  const Handle box = api_->CreateWindow("button", "Mark", kShown | BS_AUTOCHECKBOX, 5, 5, 80, 20, dlg, 7);
  const Handle radio = api_->CreateWindow("button", "Tube", kShown | BS_RADIOBUTTON, 5, 30, 80, 20, dlg, 8);
  const Handle combo = api_->CreateWindow("combobox", "", kShown | CBS_DROPDOWNLIST, 5, 55, 80, 20, dlg, 9);
  const Handle edit = api_->CreateWindow("edit", "one\r\ntwo", kShown | ES_MULTILINE, 5, 80, 200, 60, dlg, 10);
  api_->ShowWindow(dlg, SW_SHOWNORMAL);
  static_cast<QAbstractButton*>(QtWidget(box))->click();
  EXPECT_EQ(api_->SendMessage(box, BM_GETCHECK, 0, 0), 1);
  static_cast<QAbstractButton*>(QtWidget(radio))->click();
  EXPECT_EQ(api_->SendMessage(radio, BM_GETCHECK, 0, 0), 0);
  // Setting the check from the program must not notify: the three records expected below leave no
  // room for one from here, from filling the combo box or from CB_SETCURSEL.
  api_->SendMessage(radio, BM_SETCHECK, 1, 0);
  EXPECT_EQ(api_->SendMessage(radio, BM_GETCHECK, 0, 0), 1);
  api_->ListAddString(combo, "Tube");
  api_->ListAddString(combo, "Box");
  EXPECT_EQ(api_->SendMessage(combo, CB_GETCOUNT, 0, 0), 2);
  api_->SendMessage(combo, CB_SETCURSEL, 0, 0);
  auto* c = static_cast<QComboBox*>(QtWidget(combo));
  c->setCurrentIndex(1);
  // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
  // count as one; the signal is emitted by hand to stand for the user.
  emit c->activated(1);
  EXPECT_EQ(api_->SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].wparam, MakeLong(7, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(seen[1].wparam, MakeLong(8, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(seen[2].wparam, MakeLong(9, static_cast<int>(CBN_SELENDOK)));
  auto* e = static_cast<QPlainTextEdit*>(QtWidget(edit));
  EXPECT_EQ(api_->EditSelection(edit), "");
  // textCursor() gives a copy, so the selection takes effect only with setTextCursor. The first
  // setPosition puts down the anchor, the second moves the end and keeps it.
  QTextCursor cur = e->textCursor();
  cur.setPosition(2);
  cur.setPosition(6, QTextCursor::KeepAnchor);
  e->setTextCursor(cur);
  // The text is held as "one\ntwo", where 2 to 6 covers e, the line end, t and w. Qt's own
  // selectedText() separates lines with U+2029, so a plain \n here is part of what is checked.
  EXPECT_EQ(api_->EditSelection(edit), "e\ntw");
  // A field of one line; F1 and Return let go in it reach its procedure
  // as WM_KEYUP, other keys do not.
  const Handle field = api_->CreateWindow("edit", "5", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 150, 80, 20, dlg, 11);
  EXPECT_EQ(api_->GetWindowText(field), "5");
  api_->SetWindowText(field, "6");
  EXPECT_EQ(api_->GetWindowText(field), "6");
  // Unlike a check set by the program, a text set by the program does notify the parent.
  EXPECT_EQ(seen.back().wparam, MakeLong(11, static_cast<int>(EN_CHANGE)));
  std::vector<long> keys;
  // This procedure does not hand messages on to the old one; it only notes the keys.
  api_->SubclassWindow(field, [&](Handle, unsigned m, long a, long) {
    if (m == WM_KEYUP) keys.push_back(a);
    return 0L;
  });
  for (const Qt::Key k : {Qt::Key_F1, Qt::Key_A, Qt::Key_Return}) {
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(QtWidget(field), &release);
  }
  EXPECT_EQ(keys, (std::vector<long>{VK_F1, VK_RETURN}));
  // Only compared, as the actual widths depend on the fonts at hand.
  EXPECT_GT(api_->TextWidth('V', "Name"), api_->TextWidth('V', "Na"));
  // A list of any number of selected entries.
  const Handle many = api_->CreateWindow("listbox", "", kShown | LBS_EXTENDEDSEL, 100, 5, 80, 60, dlg, 12);
  for (const char* t : {"M1", "M2", "M3"}) api_->ListAddString(many, t);
  api_->SendMessage(many, LB_SETSEL, 1, 0);
  // wparam says select (1) or clear (0), lparam which entry; -1 in lparam, used below, means all
  // of them.
  api_->SendMessage(many, LB_SETSEL, 1, 2);
  EXPECT_EQ(api_->SendMessage(many, LB_GETSEL, 0, 0), 1);
  EXPECT_EQ(api_->SendMessage(many, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(api_->SendMessage(many, LB_GETSEL, 2, 0), 1);
  api_->SendMessage(many, LB_SETSEL, 0, -1);
  EXPECT_EQ(api_->SendMessage(many, LB_GETSEL, 2, 0), 0);
  // The first entry shown; none past the end.
  for (int i = 0; i < 30; ++i) api_->ListAddString(many, "N" + std::to_string(i));
  // The list now holds 33 entries, far more than fit in its height, so entry 10 can really stand
  // at the top. The answer is 0 when done and -1 for an index past the end.
  EXPECT_EQ(api_->SendMessage(many, LB_SETTOPINDEX, 10, 0), 0);
  EXPECT_EQ(api_->SendMessage(many, LB_GETTOPINDEX, 0, 0), 10);
  EXPECT_EQ(api_->SendMessage(many, LB_SETTOPINDEX, 99, 0), -1);
  // The focus coming and going tells the parent, in each class's form.
  seen.clear();
  for (const Handle h : {field, many, combo}) {
    for (const QEvent::Type t : {QEvent::FocusIn, QEvent::FocusOut}) {
      // The events are sent directly instead of moving the focus, so the result does not hang on
      // which window is active.
      QFocusEvent event(t, Qt::OtherFocusReason);
      QApplication::sendEvent(QtWidget(h), &event);
    }
  }
  std::vector<long> told;
  for (const Seen& x : seen) told.push_back(x.wparam);
  EXPECT_EQ(told, (std::vector<long>{MakeLong(11, static_cast<int>(EN_SETFOCUS)), MakeLong(11, static_cast<int>(EN_KILLFOCUS)),
                                     MakeLong(12, static_cast<int>(LBN_SETFOCUS)), MakeLong(12, static_cast<int>(LBN_KILLFOCUS)),
                                     MakeLong(9, static_cast<int>(CBN_SETFOCUS)), MakeLong(9, static_cast<int>(CBN_KILLFOCUS))}));
  api_->DestroyWindow(dlg);
}

// A window made with a parent but not as a child is a window of its own,
// owned by the parent and going with it: Return that no control takes
// and Escape reach its procedure (as WM_KEYUP and WM_CLOSE), its buttons
// take the focus and have their mnemonics.  A press in a control tells the
// window it stands in where it was; a lost display calls the program's
// hook.
TEST_F(QtBackEnd, OwnedWindowsKeysMnemonicsAndPresses) {
  // Two records, so that the dialog's keys and the press in the main window are not mixed up.
  std::vector<Seen> mainSeen, dialogSeen;
  ASSERT_TRUE(api_->RegisterClass("Owner", [&](Handle, unsigned m, long a, long b) {
    mainSeen.push_back({m, a, b});
    return 0L;
  }));
  ASSERT_TRUE(api_->RegisterClass("Owned", [&](Handle, unsigned m, long a, long b) {
    dialogSeen.push_back({m, a, b});
    return 0L;
  }));
  const Handle main = api_->CreateWindow("Owner", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0);
  // No WS_CHILD in the style: that, and not the parent handle, decides whether the window stands
  // alone.
  const Handle dlg = api_->CreateWindow("Owned", "Dialog", WS_OVERLAPPEDWINDOW, 50, 60, 200, 100, main, 0);
  ASSERT_NE(dlg, 0);
  EXPECT_TRUE(QtWidget(dlg)->isWindow());
  // Still a Qt child of the main window's widget, although it is a window of its own.
  EXPECT_EQ(QtWidget(dlg)->parentWidget(), QtWidget(main));
  EXPECT_EQ(api_->GetWindowRect(dlg).left, 50);

  constexpr std::uint32_t kShown = WS_CHILD | WS_VISIBLE;
  const Handle ok = api_->CreateWindow("button", "OK", kShown, 5, 5, 60, 20, dlg, 1);
  const Handle open = api_->CreateWindow("button", "Open & close", kShown, 70, 5, 90, 20, dlg, 2);
  const Handle picture = api_->CreateWindow("button", "", kShown | BS_OWNERDRAW, 5, 30, 28, 24, dlg, 3);
  const Handle box = api_->CreateWindow("button", "Grid", kShown | BS_AUTOCHECKBOX, 40, 30, 80, 20, dlg, 4);
  EXPECT_EQ(static_cast<QAbstractButton*>(QtWidget(ok))->text().toStdString(), "&OK");
  // The letter O already belongs to the OK button, so this one gets its next letter, p; the
  // ampersand of the text itself is doubled to be shown as one. GetWindowText gives the text
  // without these marks.
  EXPECT_EQ(static_cast<QAbstractButton*>(QtWidget(open))->text().toStdString(), "O&pen && close");
  EXPECT_EQ(api_->GetWindowText(open), "Open & close");
  EXPECT_NE(QtWidget(ok)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(QtWidget(picture)->focusPolicy(), Qt::NoFocus);
  api_->ShowWindow(dlg, SW_SHOWNORMAL);
  for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    // Qt passes a key press that a widget ignores on to its parent, which is how keys sent to the
    // check box arrive at the dialog. Only presses are sent, so WM_KEYUP for Return is made from
    // the press here.
    QApplication::sendEvent(QtWidget(box), &press);
  }
  std::vector<unsigned> msgs;
  for (const Seen& x : dialogSeen) {
    if (x.msg == WM_KEYUP || x.msg == WM_CLOSE) msgs.push_back(x.msg);
  }
  EXPECT_EQ(msgs, (std::vector<unsigned>{WM_KEYUP, WM_CLOSE}));
  EXPECT_EQ(std::find_if(dialogSeen.begin(), dialogSeen.end(), [](const Seen& x) { return x.msg == WM_KEYUP; })->wparam,
            VK_RETURN);

  const Handle edit = api_->CreateWindow("edit", "text", kShown | ES_MULTILINE, 20, 30, 200, 80, main, 992);
  api_->ShowWindow(main, SW_SHOWNORMAL);
  // A text edit is a scroll area: the mouse goes to its viewport, not to the widget behind the
  // handle.
  auto* viewport = static_cast<QPlainTextEdit*>(QtWidget(edit))->viewport();
  const QPoint at(7, 9);
  QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(viewport, &press);
  const auto told = std::find_if(mainSeen.begin(), mainSeen.end(), [](const Seen& x) { return x.msg == WM_PARENTNOTIFY; });
  ASSERT_NE(told, mainSeen.end());
  EXPECT_EQ(LowWord(told->wparam), static_cast<int>(WM_LBUTTONDOWN));
  // The viewport may be set in by the edit's frame, so Qt maps the point; adding the edit's (20,
  // 30) to (7, 9) could miss by the frame's width.
  const QPoint inMain = viewport->mapTo(QtWidget(edit)->parentWidget(), at);
  EXPECT_EQ(told->lparam, MakeLong(inMain.x(), inMain.y()));
  const Rect r = api_->GetWindowRect(edit);
  EXPECT_TRUE(LowWord(told->lparam) > r.left && LowWord(told->lparam) < r.right);
  EXPECT_TRUE(HighWord(told->lparam) > r.top && HighWord(told->lparam) < r.bottom);

  bool lost = false;
  SetLostHook([&] { lost = true; });
  // The back end learns of a lost display from Qt's warning, so issuing one is enough to run the
  // hook, and it has run when qWarning returns.
  qWarning("The X11 connection broke (error 1). Did the X11 server die?");
  EXPECT_TRUE(lost);
  // The hook refers to a local variable and must be gone before the test ends.
  SetLostHook(nullptr);

  api_->DestroyWindow(main);
  EXPECT_FALSE(api_->IsWindow(dlg));
}

// A print file takes the pages drawn, a form feed between them; the
// profile keeps the printer chosen.
TEST_F(QtBackEnd, PrintFileAndProfile) {
  // The process id keeps runs going on at the same time out of each other's files.
  const std::string base = ::testing::TempDir() + "qtprint" + std::to_string(::getpid());
  const char* saved = std::getenv("QUELM_INI");
  // Copied, because setenv may make the pointer from getenv invalid.
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("QUELM_INI", (base + ".ini").c_str(), 1);
  // The value is name, driver and output separated by commas; CreatePrinterDC below takes the same
  // three with the driver first.
  api_->WriteProfileString("windows", "device", "Print file,file," + base + ".prn");
  EXPECT_EQ(api_->GetProfileString("windows", "device"), "Print file,file," + base + ".prn");
  // A driver it does not know gives handle 0.
  EXPECT_EQ(api_->CreatePrinterDC("postscript", "P", "x"), 0);
  const Handle dc = api_->CreatePrinterDC("file", "Print file", base + ".prn");
  ASSERT_NE(dc, 0);
  const int h = api_->PrinterLineHeight(dc);
  // A page holds 66 lines of the printer's own line height.
  EXPECT_EQ(api_->PrinterPageHeight(dc) / h, 66);
  ASSERT_TRUE(api_->StartDoc(dc, "Print"));
  api_->StartPage(dc);
  api_->TextOut(dc, 0, 0, "a");
  // The height is turned into a line number: 2 * h is the third line, so the second stays empty in
  // the file.
  api_->TextOut(dc, 0, 2 * h, "c");
  EXPECT_TRUE(api_->EndPage(dc));
  api_->StartPage(dc);
  api_->TextOut(dc, 0, 0, "d");
  EXPECT_TRUE(api_->EndPage(dc));
  EXPECT_TRUE(api_->EndDoc(dc));
  api_->DeleteDC(dc);
  std::stringstream text;
  text << std::ifstream(base + ".prn").rdbuf();
  // Page one is a, an empty line and c; the form feed comes before d and none follows the last
  // page.
  EXPECT_EQ(text.str(), "a\n\nc\n\fd\n");
  // A variable that was not set is removed again and not left empty.
  if (saved != nullptr) ::setenv("QUELM_INI", keep.c_str(), 1);
  else ::unsetenv("QUELM_INI");
  for (const char* ext : {".ini", ".prn"}) std::remove((base + ext).c_str());
}

TEST(QtOpen, WithoutADisplayItSaysWhy) {
  // The fixture sets this variable for the whole process, so it has to be taken away here for the
  // display to matter.
  const char* saved = std::getenv("QT_QPA_PLATFORM");
  const std::string keep = saved != nullptr ? saved : "";
  ::unsetenv("QT_QPA_PLATFORM");
  ::setenv("DISPLAY", ":987", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  std::string why;
  EXPECT_EQ(OpenQt(why), nullptr);
  // The message names the display that was tried.
  EXPECT_EQ(why, "The display :987 cannot be reached for the window interface");
  ::unsetenv("DISPLAY");
  EXPECT_EQ(OpenQt(why), nullptr);
  // The same string is passed again and must hold only the new reason, not both.
  EXPECT_EQ(why, "There is no display for the window interface (DISPLAY is not set)");
  // No other branch is needed: if it was not set before, it is already unset.
  if (saved != nullptr) ::setenv("QT_QPA_PLATFORM", keep.c_str(), 1);
}

}  // namespace
