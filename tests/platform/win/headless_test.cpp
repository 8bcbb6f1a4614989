// The headless window system: what the front end relies on of every back
// end (notifications to the parent, subclassing, visibility through the
// parents, a loop that ends).
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/headless.h"

namespace {

using namespace platform::win;

struct Seen {
  unsigned msg;
  long wparam, lparam;
};

// A top-level window 300 x 200 whose procedure records what reaches it.
Handle Recording(Headless& api, std::vector<Seen>& seen) {
  if (!api.RegisterClass("Main", [&](Handle, unsigned m, long a, long b) {
        seen.push_back({m, a, b});
        return 0L;
      })) {
    return 0;
  }
  return api.CreateWindow("Main", "t", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0);
}

TEST(Headless, ControlsNotifyTheirParentAndSubclassesSeeFirst) {
  Headless api;
  std::vector<Seen> seen;
  const Handle main = Recording(api, seen);
  ASSERT_NE(main, 0);
  EXPECT_EQ(seen.at(0).msg, WM_CREATE);
  const Handle edit = api.CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 1, 2, 30, 40, main, 992);
  const Handle list = api.CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, main, 10001);
  seen.clear();
  api.Type(edit, "abc\r\n");
  api.ListAddString(list, "x");
  api.ListAddString(list, "y");
  api.Select(list, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, WM_COMMAND);
  EXPECT_EQ(seen[0].wparam, MakeLong(992, EN_CHANGE));
  EXPECT_EQ(seen[0].lparam, edit);
  EXPECT_EQ(seen[1].wparam, MakeLong(10001, LBN_SELCHANGE));
  EXPECT_EQ(api.SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(api.SendMessage(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(api.GetClientRect(edit), (Rect{0, 0, 30, 40}));
  EXPECT_EQ(api.GetWindowRect(edit), (Rect{1, 2, 31, 42}));

  // A subclass sees the message first and hands it on to the control.
  std::vector<unsigned> sub;
  WndProc old;
  old = api.SubclassWindow(edit, [&](Handle h, unsigned m, long a, long b) {
    sub.push_back(m);
    return old(h, m, a, b);
  });
  EXPECT_EQ(api.SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(sub, std::vector<unsigned>{EM_GETLINECOUNT});
}

TEST(Headless, VisibilityFollowsTheParentsAndTheLoopEnds) {
  Headless api;
  ASSERT_TRUE(api.RegisterClass("Main", [](Handle, unsigned, long, long) { return 0L; }));
  api.refusedClasses = {"Refused"};
  EXPECT_FALSE(api.RegisterClass("Refused", [](Handle, unsigned, long, long) { return 0L; }));
  EXPECT_EQ(api.CreateWindow("Unknown", "", 0, 0, 0, 1, 1, 0, 0), 0);
  const Handle main = api.CreateWindow("Main", "", 0, 0, 0, 10, 10, 0, 0);
  const Handle b = api.CreateWindow("button", "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, main, 5);
  EXPECT_FALSE(api.IsWindowVisible(b));  // the main window is not shown yet
  api.ShowWindow(main, SW_SHOWNORMAL);
  EXPECT_TRUE(api.IsWindowVisible(b));
  api.ShowWindow(b, SW_HIDE);
  EXPECT_FALSE(api.IsWindowVisible(b));

  api.Post(main, WM_USER, 1, 0);
  api.Post(main, WM_USER, 2, 0);
  Msg m;
  ASSERT_TRUE(api.GetMessage(m));
  EXPECT_EQ(m.wparam, 1);
  api.PostQuitMessage(0);
  EXPECT_FALSE(api.GetMessage(m));  // quit ends the loop, queued or not
  EXPECT_FALSE(Headless{}.GetMessage(m));  // nothing will come
  api.DestroyWindow(main);
  EXPECT_FALSE(api.IsWindow(b));
}

TEST(Headless, MenusBitmapsAndTheClipboard) {
  Headless api;
  const Handle bar = api.CreateMenu(), pull = api.CreateMenu();
  api.AppendMenu(bar, MenuEntry{"File", 0, pull});
  api.AppendMenu(pull, MenuEntry{"Open", 10002});
  api.AppendMenu(pull, MenuEntry{"", 0, 0, true});
  api.EnableMenuItem(pull, 10002, false);
  api.CheckMenuItem(pull, 10002, true);
  const std::vector<MenuEntry> e = api.MenuEntries(pull);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_TRUE(e[0].grayed && e[0].checked);
  EXPECT_TRUE(e[1].separator);
  EXPECT_EQ(api.MenuEntries(bar).at(0).submenu, pull);

  api.bitmaps["FILSU"] = {24, 22};
  EXPECT_EQ(api.LoadBitmap("FILSD").id, 0);
  const Bitmap u = api.LoadBitmap("FILSU");
  EXPECT_NE(u.id, 0);
  EXPECT_EQ(u.width, 24);

  EXPECT_FALSE(api.ClipboardHasText());
  ASSERT_TRUE(api.RegisterClass("Main", [](Handle, unsigned, long, long) { return 0L; }));
  const Handle main = api.CreateWindow("Main", "", 0, 0, 0, 10, 10, 0, 0);
  const Handle ro = api.CreateWindow("edit", "read only", WS_CHILD | ES_READONLY, 0, 0, 1, 1, main, 1);
  api.SendMessage(ro, WM_CUT, 0, 0);
  EXPECT_EQ(api.GetWindowText(ro), "read only");
  api.SendMessage(ro, WM_COPY, 0, 0);
  EXPECT_EQ(api.ClipboardText(), "read only");
  const Handle ed = api.CreateWindow("edit", "x", WS_CHILD, 0, 0, 1, 1, main, 2);
  api.SendMessage(ed, WM_PASTE, 0, 0);
  EXPECT_EQ(api.GetWindowText(ed), "xread only");
}

}  // namespace

// A check box flips itself on a click, a radio button is checked by its
// owner; a drop-down list notifies the choice.
TEST(Headless, CheckBoxesRadioButtonsAndDropDownLists) {
  Headless api;
  std::vector<Seen> seen;
  const Handle dlg = Recording(api, seen);
  ASSERT_NE(dlg, 0);
  api.ShowWindow(dlg, SW_SHOW);
  const Handle box = api.CreateWindow("button", "Mark", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 9, 9, dlg, 7);
  const Handle radio = api.CreateWindow("button", "Tube", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 0, 0, 9, 9, dlg, 8);
  const Handle combo = api.CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 9, 9, dlg, 9);
  seen.clear();
  api.Click(box);
  EXPECT_EQ(api.SendMessage(box, BM_GETCHECK, 0, 0), 1);
  api.Click(radio);
  EXPECT_EQ(api.SendMessage(radio, BM_GETCHECK, 0, 0), 0);
  api.SendMessage(radio, BM_SETCHECK, 1, 0);
  EXPECT_EQ(api.SendMessage(radio, BM_GETCHECK, 0, 0), 1);
  for (const char* t : {"Tube", "Box"}) api.ListAddString(combo, t);
  api.Choose(combo, 1);
  EXPECT_EQ(api.SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
  api.Choose(combo, 5);  // past the end: no choice
  EXPECT_EQ(api.SendMessage(combo, CB_GETCURSEL, 0, 0), -1);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].wparam, MakeLong(7, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(seen[1].wparam, MakeLong(8, static_cast<int>(BN_CLICKED)));
  EXPECT_EQ(seen[2].wparam, MakeLong(9, static_cast<int>(CBN_SELENDOK)));
  EXPECT_EQ(seen[2].lparam, combo);
  // An edit's selection is cut to its text and goes with a new text.
  const Handle edit = api.CreateWindow("edit", "abc\r\ndef", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, dlg, 10);
  api.SelectText(edit, 2, 99);
  EXPECT_EQ(api.EditSelection(edit), "c\r\ndef");
  api.SelectText(edit, 4, 4);
  EXPECT_EQ(api.EditSelection(edit), "");
  api.SelectText(edit, 0, 3);
  api.SetWindowText(edit, "new");
  EXPECT_EQ(api.EditSelection(edit), "");
}

// A list of any number of selected entries: set one or all, and what a
// user selects at once.
TEST(Headless, ExtendedListsSelectAnyNumber) {
  Headless api;
  std::vector<Seen> seen;
  const Handle main = Recording(api, seen);
  const Handle list = api.CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_EXTENDEDSEL, 0, 0, 9, 9, main, 5);
  for (const char* t : {"M1", "M2", "M3"}) api.ListAddString(list, t);
  api.SendMessage(list, LB_SETSEL, 1, -1);
  api.SendMessage(list, LB_SETSEL, 0, 1);
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 0, 0), 1);
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 3, 0), 0);  // past the end
  seen.clear();
  api.SelectMany(list, {1, 7});
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 1, 0), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wparam, MakeLong(5, static_cast<int>(LBN_SELCHANGE)));
  // The first entry shown: any entry of the list, none past its end; a
  // list emptied shows from the start again.
  EXPECT_EQ(api.SendMessage(list, LB_SETTOPINDEX, 2, 0), 0);
  EXPECT_EQ(api.SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
  EXPECT_EQ(api.SendMessage(list, LB_SETTOPINDEX, 3, 0), -1);
  EXPECT_EQ(api.SendMessage(list, LB_GETTOPINDEX, 0, 0), 2);
  api.SendMessage(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(api.SendMessage(list, LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(api.SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
}

// The focus moving tells the parents: first the control losing it, then
// the one gaining it, each in the notification of its class; giving the
// focus to the control that has it tells nothing.
TEST(Headless, FocusChangesAreToldLosingFirst) {
  Headless api;
  std::vector<Seen> seen;
  const Handle main = Recording(api, seen);
  const Handle edit = api.CreateWindow("edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, main, 1);
  const Handle list = api.CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, main, 2);
  const Handle combo = api.CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, main, 3);
  const Handle button = api.CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 9, 9, main, 4);
  seen.clear();
  for (const Handle h : {edit, edit, list, combo, button}) api.SetFocus(h);
  const std::vector<long> told = {MakeLong(1, static_cast<int>(EN_SETFOCUS)),
                                  MakeLong(1, static_cast<int>(EN_KILLFOCUS)),
                                  MakeLong(2, static_cast<int>(LBN_SETFOCUS)),
                                  MakeLong(2, static_cast<int>(LBN_KILLFOCUS)),
                                  MakeLong(3, static_cast<int>(CBN_SETFOCUS)),
                                  MakeLong(3, static_cast<int>(CBN_KILLFOCUS))};
  std::vector<long> got;
  for (const Seen& s : seen) {
    EXPECT_EQ(s.msg, WM_COMMAND);
    got.push_back(s.wparam);
  }
  EXPECT_EQ(got, told);
  EXPECT_EQ(api.GetFocus(), button);
}
