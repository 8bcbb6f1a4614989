/*
 * Runs the menu queries and the callback calls on small menu trees, mostly parsed from a text in
 * the test. ParseText leaves the tree in the global menuTree and returns the menu bar; from there
 * Child and LxFindByIdent reach the node under test. Availability, callback state and the value
 * store are shared globals too, so a test works by setting them and reading back what the calls
 * left there. Callbacks take an action text and answer through a status; anything more they ask
 * for goes through the value store between LxCbkPrepare and LxCbkFinish.
 */
#include <gtest/gtest.h>

#include <string>

#include "startup/registry/invoka.h"
#include "tests/lorvix/menu/menu_fixture.h"

namespace {

using namespace lorvix;
using kvtest::Child;
using kvtest::ParseText;

class Query : public ::testing::Test {
 protected:
  // The reset comes first because the tree, the flags and the callback settings would otherwise
  // carry over from the test before.
  void SetUp() override { kvtest::ResetMenu(); }
};

TEST_F(Query, StateTestOfAnItemWithTwoStates) {
  MenuItem* bar = ParseText("P:\nMenuBar { MenuButton \"M\" IfState (\"All\",\"Pre\") }\n");
  MenuItem* m = Child(bar, "M");
  // "None" is not in the IfState list and still leaves the item available; only a real state
  // missing from the list, here "Post", takes it away.
  for (const char* state : {"None", "All", "Pre", "Post"}) {
    LxSetCurrentState(state, false);
    EXPECT_EQ(LxAvailable(m), std::string(state) != "Post") << state;
  }
}

// IfFlag and IfAppState must both hold: flag X alone is not enough. State names match without
// regard to case, as setting "s" satisfies IfAppState "S".
TEST_F(Query, FlagsAndApplicationStates) {
  MenuItem* bar = ParseText("P:\nMenuBar { MenuButton \"M\" IfFlag \"X\" IfAppState \"S\" }\n");
  MenuItem* m = Child(bar, "M");
  LxCollectStateNames(menuTree.root.get());
  EXPECT_FALSE(LxAvailable(m));
  LxSetAppFlags({"X"}, true);
  EXPECT_FALSE(LxAvailable(m));
  LxSetAppStates({"s"}, true);
  EXPECT_TRUE(LxAvailable(m));
  // The counter is read just before the flag is cleared, so the difference of one belongs to that
  // single change.
  const int rebuilds = availability.menuRebuilds;
  LxClrAppFlags({"X"}, true);
  EXPECT_FALSE(LxAvailable(m));
  EXPECT_EQ(availability.menuRebuilds, rebuilds + 1);
  LxSetAppFlags({"X"}, true);
  EXPECT_TRUE(LxAvailable(m));
  // The flag and the state both hold at this point, so only the validation result can make the
  // item unavailable.
  m->validate = 1;
  m->validState = 1;  // any state but -1 is not valid
  EXPECT_FALSE(LxAvailable(m));
}

struct CheckCase {
  const char* bounds;
  const char* value;
  int expected;
};

// The checks answer 1 for an accepted value, 0 for a text that gives no usable number, -1 below
// the lower bound and -2 above the upper one. "<" leaves the bound itself out, so 0 fails "<0:*"
// while 0.001 passes; "[" and "]" include it, so 1.0 passes "[0.7:1.0]" and 1.01 gives -2.
TEST_F(Query, BoundsChecks) {
  MenuItem* bar = ParseText(
      "P:\nMenuBar { MenuButton \"B\" { DialogBox \"D\" {\n"
      "  Real \"Open\" Ident \"o\" Bounds <0:*\n"
      "  Real \"Closed\" Ident \"c\" Bounds [0.7:1.0]\n} } }\n");
  MenuItem* d = LxMenuFirstChild(Child(bar, "B"));
  const Bounds* open = &LxFindByIdent(d, "o")->data->bounds;
  const Bounds* closed = &LxFindByIdent(d, "c")->data->bounds;
  EXPECT_EQ(LxCheckReal("0", open), -1);
  EXPECT_EQ(LxCheckReal("0.001", open), 1);
  EXPECT_EQ(LxCheckReal("1.0", closed), 1);
  EXPECT_EQ(LxCheckReal("1.01", closed), -2);
  EXPECT_EQ(LxCheckReal("0.6", closed), -1);
  EXPECT_EQ(LxCheckReal("abc", closed), 0);
  // 1e39 is beyond the largest float, about 3.4e38, but well within a double, so the two checks
  // differ on the same text.
  EXPECT_EQ(LxCheckReal("1e39", nullptr), 0);
  EXPECT_EQ(LxCheckDouble("1e39", nullptr), 1);
}

TEST_F(Query, IntegerAndNameChecks) {
  EXPECT_EQ(LxCheckInteger("2.5", nullptr), 0);
  // The largest 32-bit integer is 2147483647, so 3000000000 is refused rather than wrapped round.
  EXPECT_EQ(LxCheckInteger("3000000000", nullptr), 0);
  EXPECT_EQ(LxCheckInteger("-2147483647", nullptr), 1);
  EXPECT_EQ(LxCheckInteger("12", nullptr), 1);
  // Digits, "-" and "_" may follow the first letter; a leading "_", a blank or an empty text is
  // refused.
  EXPECT_TRUE(LxCheckName("a-1_b"));
  EXPECT_FALSE(LxCheckName("_a"));
  EXPECT_FALSE(LxCheckName("a b"));
  EXPECT_FALSE(LxCheckName(""));
}

// A button without a label of its own shows that of its dialog with "..." added: "Open" gives
// "Open...". A label that already ends in the dots is not given them twice, and a button without a
// dialog stays as it is.
TEST_F(Query, DisplayLabelsOfDialogButtons) {
  MenuItem* bar = ParseText(
      "P:\nMenuBar { MenuButton \"X\" MenuButton \"Save...\" {\n"
      "  DialogBox \"Save\" { Label \"L\" } } }\n");
  MenuItem* root = menuTree.root.get();
  MenuItem* dialogs = LxMenuItemNew(root->children.front().get(), static_cast<int>(ItemType::ToolBar));
  MenuItem* push = LxMenuItemNew(dialogs, static_cast<int>(ItemType::PushButton));
  MenuItem* dlg = LxMenuItemNew(push, static_cast<int>(ItemType::DialogBox));
  dlg->label = {"Open"};
  EXPECT_EQ(*LxDisplayLabel(push), "Open...");
  EXPECT_EQ(*LxDisplayLabel(Child(bar, "Save...")), "Save...");
  EXPECT_EQ(*LxDisplayLabel(Child(bar, "X")), "X");
}

// LxDialogNext goes depth first, so "I" follows its group "G". It steps over the dialog under
// "Sub" and ends after "Last" instead of going on to "After". LxFindByIdent keeps to the same
// limits and does not see "t".
TEST_F(Query, DialogOrderStaysInsideItsDialog) {
  MenuItem* bar = ParseText(
      "P:\nMenuBar { MenuButton \"B\" { DialogBox \"D\" {\n"
      "  Label \"G\" { Integer \"I\" Ident \"i\" }\n"
      "  PushButton \"Sub\" { DialogBox \"Inner\" { Text \"T\" Ident \"t\" } }\n"
      "  Text \"Last\" Ident \"last\"\n} }\n  MenuButton \"After\" }\n");
  MenuItem* d = LxMenuFirstChild(Child(bar, "B"));
  std::vector<std::string> seen;
  for (MenuItem* n = LxMenuFirstChild(d); n != nullptr; n = LxDialogNext(n)) {
    seen.push_back(n->label.empty() ? "-" : n->label.front());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"G", "I", "Sub", "Last"}));
  EXPECT_EQ(LxFindByIdent(d, "t"), nullptr);
  EXPECT_NE(LxFindByIdent(d, "last"), nullptr);
}

// ---- callbacks ----------------------------------------------------------------

TEST_F(Query, ActionTexts) {
  MenuItem* bar = ParseText(
      "P:\nMenuBar {\n"
      "  PullDownMenu \"Assign\" ActTxt \"Ass\" { PullDownMenu \"Choose\" ActTxt \"+Cho\" {\n"
      "    MenuButton \"Go\" } }\n"
      "  PullDownMenu \"File\" ActTxt \"Fil\" { MenuButton \"Plot\" ActTxt \"+Plo\" }\n"
      "  MenuButton \"Plain\"\n}\n");
  // Action texts are joined from the outermost menu inwards with nothing put between them, then
  // the callback type adds its ending: "Ass", "+Cho" and "+Acc" give "Ass+Cho+Acc". "Go" has no
  // text and adds nothing.
  MenuItem* go = Child(Child(Child(bar, "Assign"), "Choose"), "Go");
  EXPECT_EQ(*LxCbkActionTxt(go, 1), "Ass+Cho+Acc");
  EXPECT_EQ(*LxCbkActionTxt(Child(Child(bar, "File"), "Plot"), 1), "Fil+Plo+Acc");
  EXPECT_EQ(*LxCbkActionTxt(Child(bar, "Plain"), 2), "+Upd");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(LxCbkActionTxt(go, 5).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "LxCbkActionTxt called with unknown callback type\n");
}

void ReturnsTwo(const char*, int& status) { status = 2; }

TEST_F(Query, CallsUnknownTracedAndBuiltIn) {
  LxCbkRegisterBuiltins();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // An unknown callback is reported on stdout but counts as success: the status is 0.
  EXPECT_EQ(LxCbkCall("NOPE", "X+Acc"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unknown: NOPE(X+Acc). Not installed.\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  invoka::InvokaRegister(static_cast<invoka::Callback2>(ReturnsTwo), "CB", 2);
  // Level 1 reports only calls that return a status other than 0; level 2 also prints a "Calling"
  // line before each call.
  callbackState.traceLevel = 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LxCbkCall("CB", "X+Acc"), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Call of: CB(X+Acc) returned status = 2\n");

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LxCbkCall("CBKMsgOK", "X+Acc"), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Action text: X+Acc\n");
  callbackState.traceLevel = 2;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LxCbkCall("CBKMsgErr", "Y+Acc"), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Calling: CBKMsgErr(Y+Acc)\nAction text: Y+Acc\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Call of: CBKMsgErr(Y+Acc) returned status = 1\n");
}

int refreshes = 0;
void Refresh(MenuItem*) { ++refreshes; }
// The status to return is read from the value store, so one registered callback serves both the
// failing and the successful fill.
void FillStatus(const char*, int& status) {
  int wanted = 0;
  LxAiGetInt("WantStatus", wanted);
  status = wanted;
}

TEST_F(Query, FillRefreshesOnlyOnSuccess) {
  ParseText("P:\nMenuBar { MenuButton \"M\" }\nDefineList \"L\" Ident \"L\" CbkFil FILLER\n");
  invoka::InvokaRegister(static_cast<invoka::Callback2>(FillStatus), "FILLER", 2);
  MenuItem* list = Child(menuTree.root.get(), "L");
  list->ops.refresh = Refresh;
  refreshes = 0;
  LxAiPutInt("WantStatus", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LxCbkFill(list), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "        LxCbkFill: Error returned from application call back : L\n");
  EXPECT_EQ(refreshes, 0);
  LxAiPutInt("WantStatus", 0);
  EXPECT_EQ(LxCbkFill(list), 0);
  EXPECT_EQ(refreshes, 1);
}

// Leaves its requests in the value store: three texts to show but only two selection marks, a flag
// to set and a dialog to open.
void ShowsMismatch(const char*, int& status) {
  const strlib::TxtArray three = {std::string("a"), std::string("b"), std::string("c")};
  LxAiPutTvc("ShowThese", three, 3);
  const std::int32_t two[] = {1, 0};
  LxAiPutIvc("ShowSelect", two, 2);
  const strlib::TxtArray flags = {std::string("F1")};
  LxAiPutTvc("SetAppFlag", flags, 1);
  LxAiPutTxt("OpenDialog", "Dlg");
  status = 0;
}

TEST_F(Query, PrepareAndFinishAroundACallback) {
  MenuItem* bar = ParseText(
      "P:\nMenuBar { MenuButton \"B\" { DialogBox \"D\" { Selection \"S\" {\n"
      "  PushButton \"All\" CbkAcc SHOW } } } }\n");
  MenuItem* all = LxMenuFirstChild(Child(LxMenuFirstChild(Child(bar, "B")), "S"));
  invoka::InvokaRegister(static_cast<invoka::Callback2>(ShowsMismatch), "SHOW", 2);
  LxSetAppStates({"St"}, false);
  LxCbkPrepare(all);
  strlib::TxtArray cur;
  int count = 0;
  ASSERT_EQ(LxAiGetTvc("CurAppState", cur, count), 0);
  EXPECT_EQ(cur, (strlib::TxtArray{std::string("St")}));
  int first = -1;
  EXPECT_EQ(LxAiGetInt("FirstSelectn", first), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(LxCbkCall("SHOW", *LxCbkActionTxt(all, 1)), 0);
  // The lists of unequal length are both dropped, while the flag and the dialog name in the same
  // answer still take effect.
  LxCbkFinish(all);
  EXPECT_TRUE(callbackState.showThese.empty());  // three entries, two selections
  EXPECT_TRUE(callbackState.showSelect.empty());
  EXPECT_EQ(availability.appFlags, (TextList{"F1"}));
  EXPECT_EQ(callbackState.openDialog, "Dlg");
  EXPECT_EQ(LxCbkOpenDialog(), nullptr);  // no dialog of that name
  EXPECT_FALSE(LxCbkNextCallback().has_value());
}

}  // namespace
