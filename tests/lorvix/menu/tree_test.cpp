/*
 * Builds menu trees node by node and checks which types and attributes a node takes, what a copy
 * keeps, and how value texts are matched; later tests cover the start of the library, from the
 * File menu and the choice of mode to version texts and messages. LxMenuItemNew answers null for a
 * type its parent cannot hold, and the attribute setters answer 1 or 0 for taken or refused. Most
 * tests hang their nodes under the bar made in SetUp, while the File menu tests reset everything
 * and parse a tree of their own.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/sys.h"
#include "startup/registry/invoka.h"
#include "tests/lorvix/menu/menu_fixture.h"

namespace {

using namespace lorvix;
using kvtest::Child;
using kvtest::ParseText;

// The three pointers are borrowed from the global tree. A test that calls ResetMenu again must
// work with the bar it gets from ParseText and leave these alone.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetMenu();
    root = LxMenuItemAlloc(nullptr, ItemType::Root);
    mw = LxMenuItemAlloc(root, ItemType::MainWindow);
    bar = LxMenuItemNew(mw, static_cast<int>(ItemType::MenuBar));
  }
  MenuItem* root = nullptr;
  MenuItem* mw = nullptr;
  MenuItem* bar = nullptr;
};

// The attribute calls take plain numbers, and a scoped enum does not convert to int by itself.
int A(Attr a) { return static_cast<int>(a); }

TEST_F(Tree, IllegalTypesGiveNullAndOneErrorMessage) {
  bar->label = {"Main"};
  // All of these are refused under a menu bar. The message names both the refused type and the
  // parent with its label, and the bar is left without children.
  for (int type : {4, 5, 9, 21, 24, 25, 26}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(LxMenuItemNew(bar, type), nullptr) << type;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "LxMenuItemNew called with illegal menuitem type: " +
                       std::string(LxItemTypeName(type)) + "\nParent is: MenuBar: Main\n")
        << type;
  }
  EXPECT_TRUE(bar->children.empty());
}

TEST_F(Tree, ToolBarAcceptsExactlyItsFourAttributes) {
  MenuItem* tool = LxMenuItemNew(mw, static_cast<int>(ItemType::ToolBar));
  // Every attribute number is tried, not just the four expected ones, so an attribute that the
  // tool bar newly accepts makes the test fail as well.
  for (int a = 0; a < kAttrCount; ++a) {
    const bool expected = a == A(Attr::Ident) || a == A(Attr::IfAppState) ||
                          a == A(Attr::IfFlag) || a == A(Attr::IfState);
    EXPECT_EQ(LxMenuItemSetAttrib(tool, a, AttrValue::List({"x"})), expected ? 1 : 0) << a;
  }
}

TEST_F(Tree, RefusedAttributesLeaveTheNodeAndRepeatsReplace) {
  MenuItem* mb = LxMenuItemNew(bar, static_cast<int>(ItemType::MenuButton));
  EXPECT_EQ(LxMenuItemSetWidth(mb, 20), 0);
  EXPECT_EQ(mb->data->width, 0);
  // The variable first holds a pull-down and then the separator made inside it; the refused ActTxt
  // is tried on the separator.
  MenuItem* sep = LxMenuItemNew(bar, static_cast<int>(ItemType::PullDown));
  sep = LxMenuItemNew(sep, static_cast<int>(ItemType::Separator));
  EXPECT_EQ(LxMenuItemSetAttrib(sep, A(Attr::ActTxt), AttrValue::Text("x")), 0);
  EXPECT_EQ(LxMenuItemSetAttrib(mb, A(Attr::ActTxt), AttrValue::Text("one")), 1);
  EXPECT_EQ(LxMenuItemSetAttrib(mb, A(Attr::ActTxt), AttrValue::Text("two")), 1);
  EXPECT_EQ(mb->actTxt, "two");
  // Reading answers 0 for Action and ValueText, which were given no value here. For ActTxt the
  // result points into the node and is no copy, so it must not be used after the node is gone.
  AttrOut out;
  EXPECT_EQ(LxMenuItemGetAttrib(mb, A(Attr::Action), out), 0);
  EXPECT_EQ(LxMenuItemGetAttrib(mb, A(Attr::ValueText), out), 0);
  EXPECT_EQ(LxMenuItemGetAttrib(mb, A(Attr::ActTxt), out), 1);
  EXPECT_EQ(out.text, &*mb->actTxt);  // the field itself
}

TEST_F(Tree, NamesOfTypesFieldsAndAttributes) {
  EXPECT_EQ(LxItemTypeName(17), "PullDown");
  EXPECT_EQ(LxItemTypeName(30), "??????");
  EXPECT_EQ(LxFieldTypeName(5), "Filename");
  EXPECT_EQ(LxFieldTypeName(0), "??????");
  // Gaps inside the attribute numbering give the same placeholder as a number out of range, so a
  // caller gets a printable name either way.
  for (int a : {18, 24, 27, 44, 51, 53, 54, 56, -1}) EXPECT_EQ(LxAttrName(a), "??????") << a;
  EXPECT_EQ(LxAttrName(34), "NoLog");
  EXPECT_EQ(LxAttrName(55), "Width");
}

TEST_F(Tree, SubtreeCopyKeepsTextsButNoWindowOrLinks) {
  MenuItem* pull = LxMenuItemNew(bar, static_cast<int>(ItemType::PullDown));
  MenuItem* push = LxMenuItemNew(pull, static_cast<int>(ItemType::PushButton));
  push->label = {"Go"};
  // Window handle and jump link belong to one particular node. Both are set on the original so
  // that the test can see the copy start without them.
  push->window = 77;
  push->data->jumpDialog = push;
  MenuItem* dlg = LxMenuItemNew(push, static_cast<int>(ItemType::DialogBox));
  dlg->label = {"Go"};
  LxMenuItemSetAttrib(dlg, A(Attr::Ident), AttrValue::List({"G"}));
  LxMenuItemSetAttrib(dlg, A(Attr::CbkUpd), AttrValue::Text("CB"));
  MenuItem* edit = LxMenuItemNew(dlg, static_cast<int>(ItemType::TextEdit));
  edit->label = {"Notes"};
  edit->data->lines = {"a", "b"};
  // The original is marked as not closed, yet the copy comes out with closed set to 1: its lines
  // are taken over, this state is not.
  edit->data->closed = 0;
  MenuItem* toggle = LxMenuItemNew(dlg, static_cast<int>(ItemType::ToggleButton));
  toggle->label = {"T"};
  ASSERT_EQ(LxMenuItemSetValueText(toggle, "on"), 1);
  MenuItem* other = LxMenuItemNew(bar, static_cast<int>(ItemType::PullDown));
  // The separator gives the target a child beforehand, so finding the copy at the back shows that
  // it is appended.
  LxMenuItemNew(other, static_cast<int>(ItemType::Separator));

  MenuItem* copy = LxMenuTreeCopy(push, other);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(other->children.back().get(), copy);
  EXPECT_EQ(copy->label, push->label);
  EXPECT_EQ(copy->window, 0);
  EXPECT_EQ(copy->data->jumpDialog, nullptr);
  MenuItem* cd = LxMenuFirstChild(copy);
  EXPECT_EQ(cd->ident, TextList{"G"});
  EXPECT_EQ(cd->cbkUpd, "CB");
  MenuItem* ce = Child(cd, "Notes");
  EXPECT_EQ(ce->data->lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ce->data->closed, 1);
  // The toggle was set with "on"; what is kept and copied is the full text "On".
  EXPECT_EQ(*LxMenuItemGetValueText(Child(cd, "T")), "On");

  MenuItem* list = LxMenuItemNew(root, static_cast<int>(ItemType::DefineList));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LxMenuItemCopy(list, root), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "LxMenuItemCopy called with illegal menuitem: DefineList\n");
}

// Some attributes act beyond the node they are set on. Obsolete on a dialog also marks the menu
// button that opens it, but a push button inside a dialog stays as it was.
TEST_F(Tree, TypeEffectsOfOwnAttributes) {
  MenuItem* mb = LxMenuItemNew(bar, static_cast<int>(ItemType::MenuButton));
  MenuItem* dlg = LxMenuItemNew(mb, static_cast<int>(ItemType::DialogBox));
  LxMenuItemSetAttrib(dlg, A(Attr::Obsolete), AttrValue::Int(1));
  EXPECT_EQ(mb->obsolete, 1);
  MenuItem* push = LxMenuItemNew(dlg, static_cast<int>(ItemType::PushButton));
  MenuItem* inner = LxMenuItemNew(push, static_cast<int>(ItemType::DialogBox));
  LxMenuItemSetAttrib(inner, A(Attr::Obsolete), AttrValue::Int(1));
  EXPECT_EQ(inner->obsolete, 1);
  EXPECT_EQ(push->obsolete, 0);

  MenuItem* pull = LxMenuItemNew(bar, static_cast<int>(ItemType::PullDown));
  LxMenuItemSetAttrib(pull, A(Attr::IfFlag), AttrValue::List({"A"}));
  // The second list replaces the first on the node, while menuTree.flagNames collects names from
  // both without duplicates: A, then A and B, gives A and B.
  LxMenuItemSetAttrib(pull, A(Attr::IfFlag), AttrValue::List({"A", "B"}));
  EXPECT_EQ(pull->ifFlag, (TextList{"A", "B"}));
  EXPECT_EQ(menuTree.flagNames, (TextList{"A", "B"}));

  MenuItem* box = LxMenuItemNew(dlg, static_cast<int>(ItemType::RadioBox));
  for (const char* l : {"New file", "Old"}) LxMenuItemNew(box, static_cast<int>(ItemType::RadioButton))->label = {l};
  // A radio box finds its button without regard to case and with "-" standing for a blank, so
  // "new-FILE" selects "New file". Reading gives the label as written; a text that fits no button
  // is refused.
  EXPECT_EQ(LxMenuItemSetValueText(box, "new-FILE"), 1);
  EXPECT_EQ(*LxMenuItemGetValueText(box), "New file");
  EXPECT_EQ(LxMenuItemSetValueText(box, "Gone"), 0);

  MenuItem* toggle = LxMenuItemNew(dlg, static_cast<int>(ItemType::ToggleButton));
  EXPECT_EQ(LxMenuItemSetValueText(toggle, "O"), 0);  // both ON and OFF
  // Abbreviations work once they are unique: "of" can only be Off.
  EXPECT_EQ(LxMenuItemSetValueText(toggle, "of"), 1);
  EXPECT_EQ(*LxMenuItemGetValueText(toggle), "Off");

  MenuItem* text = LxMenuItemNew(dlg, static_cast<int>(ItemType::InputField), 7);
  // The bounds are refused for this field type. Length 80 and width 20 were not set here; they
  // come with the new field.
  EXPECT_EQ(LxMenuItemSetBounds(text, {{2, 0, 4, 1}}), 0);
  EXPECT_EQ(text->data->length, 80);
  EXPECT_EQ(text->data->width, 20);

  // A dialog has one name at a time, so after the second call the first name no longer finds it.
  LxDialogNameSet(dlg, "A");
  LxDialogNameSet(dlg, "B");
  EXPECT_EQ(LxDialogFind("A"), nullptr);
  EXPECT_EQ(LxDialogFind("B"), dlg);
}

// ---- library start ---------------------------------------------------------------

TEST_F(Tree, FileMenuIsAddedFirstWithTheLibraryEntries) {
  kvtest::ResetMenu();
  MenuItem* b = ParseText("P:\nMenuBar { PullDownMenu \"Edit\" { MenuButton \"Undo\" } }\n");
  LxFileMenuAdd(b);
  // The new File menu goes in front of "Edit", not behind it.
  MenuItem* file = b->children.front().get();
  ASSERT_EQ(file->label, TextList{"File"});
  ASSERT_EQ(file->children.size(), 4u);
  EXPECT_EQ(file->children[0]->label, TextList{"Select Printer..."});
  EXPECT_EQ(file->children[1]->itemType, ItemType::Separator);
  EXPECT_EQ(file->children[2]->label, TextList{"Enable Command Line Input"});
  EXPECT_EQ(file->children[3]->label, TextList{"Show Clipboard Buttons"});
  EXPECT_EQ(*LxCbkActionTxt(file->children[0].get(), 1), "Fil+Pri+Set+Acc");
  // The entry depends on an application state, which the callback of the File menu clears in the
  // next test.
  EXPECT_EQ(file->children[2]->ifAppState, TextList{"NoLinemodeToolbar"});
  EXPECT_NE(invoka::InvokaLookup("FileMenuCbk"), nullptr);
}

// The application's File pull-down carries its own ActTxt; the library's
// entries must still act.
TEST_F(Tree, FileMenuCallbackMatchesTheEndOfTheActionText) {
  kvtest::ResetMenu();
  MenuItem* b = ParseText("P:\nMenuBar { PullDownMenu \"File\" ActTxt \"Fil\" { MenuButton \"Q\" } }\n");
  LxFileMenuAdd(b);
  MenuItem* file = b->children.front().get();
  // With a File menu already there, the library entries go behind its own: "Q" is 0, a separator
  // 1, the printer entry 2, a second separator 3 and the line input entry 4.
  EXPECT_EQ(file->children[1]->itemType, ItemType::Separator);
  MenuItem* enable = file->children[4].get();
  // The menu's own "Fil" comes before the entry's "Fil+Linemode+On", so the callback receives
  // "FilFil+Linemode+On+Acc" and has to compare the end of the text.
  const std::string action = *LxCbkActionTxt(enable, 1);
  EXPECT_EQ(action, "FilFil+Linemode+On+Acc");
  // Starts at 7 so that a 0 afterwards must have been written by the callback.
  int status = 7;
  FileMenuCbk(action.c_str(), status);
  EXPECT_EQ(status, 0);
  strlib::TxtArray names;
  int count = 0;
  ASSERT_EQ(LxAiGetTvc("ClrAppState", names, count), 0);
  EXPECT_EQ(names, (strlib::TxtArray{std::string("NoLinemodeToolbar")}));
}

void StartWithoutInit() { LxStart(0, {}); }

TEST_F(Tree, StartWithoutInitIsAProgrammingError) {
  // The statement runs in a child process and EXPECT_EXIT matches only its stderr. The message
  // goes to stdout, so dup2 first points descriptor 1 at stderr; without it the pattern would find
  // nothing.
  EXPECT_EXIT(
      {
        ::dup2(2, 1);
        StartWithoutInit();
      },
      ::testing::ExitedWithCode(1),
      "^PROGRAMMING ERROR: LxInit has not been called before LxStart.\n$");
}

// One argument line with two expected results: whether a reason for the missing window system is
// recorded, and whether the parent is connected. Line mode is expected in every case.
struct ModeCase {
  const char* args;
  bool windowUnavailable;
  bool connected;
};

// The window front end unless LINE is named or a parent program drives the
// run; a program without a window system runs a window-mode request in line
// mode and says why.
TEST_F(Tree, InterfaceAndParentArgumentsChooseTheMode) {
  // "l" is enough for LINE. A net address without a node name selects line mode but connects to
  // nobody; only both together give a connection.
  for (const ModeCase& c : {ModeCase{"/INTERFACE=l", false, false},
                            ModeCase{"/INTERFACE=WIN", true, false},
                            ModeCase{"/INTERFACE=WINDOWS", true, false},
                            ModeCase{"/NAME=T", true, false},
                            ModeCase{"/PARENT-NETADDR=5", false, false},
                            ModeCase{"/PARENT-NETADDR=5 /PARENT-NODE=n1", false, true}}) {
    // Parsed arguments and start state are global, so each case needs its own reset.
    kvtest::ResetMenu();
    ASSERT_EQ(utilka::ArgParseLine(c.args), 0) << c.args;
    EXPECT_EQ(LxInit(1, {std::string("kolvanter")}), 0) << c.args;
    EXPECT_TRUE(startState.lineMode) << c.args;
    EXPECT_EQ(startState.windowUnavailable.has_value(), c.windowUnavailable) << c.args;
    EXPECT_EQ(startState.parentConnected, c.connected) << c.args;
    EXPECT_TRUE(startState.initialised);
    EXPECT_EQ(startState.programName, "KOLVANTER");
    EXPECT_EQ(startState.words.front(), "KOLVANTER");
  }
}

TEST_F(Tree, VersionTitleAndNumberFormats) {
  kvtest::ResetMenu();
  LxVersionCollect(false);
  EXPECT_EQ(startState.version.title, "");  // no routines: the program name, none yet
  invoka::InvokaRegister(static_cast<invoka::VersionRoutine>(LORVIXB), "VERSION_0", 1);
  // Collecting again after the registration replaces the title found without any routine.
  LxVersionCollect(true);
  EXPECT_EQ(startState.version.module, "LORVIXB");
  EXPECT_EQ(startState.version.title, "LORVIXB  3.3-15");
  EXPECT_EQ(startState.version.subtitle, "QUELM User Interface Environment");
  EXPECT_EQ(startState.version.implUpdate, "");
  LxNumberFormats();
  // Reals print with 6 significant digits and doubles with 14: 0.1234567 as a real becomes
  // 0.123457.
  EXPECT_EQ(availability.realFormat, "%.6g");
  EXPECT_EQ(availability.doubleFormat, "%.14g");
}

TEST_F(Tree, MessageListLevelsAndDevice) {
  ::testing::internal::CaptureStdout();
  LxMsgAppend("a");
  LxMsgAppend("b");
  LxMsgLevel(5);
  // Setting the level prints nothing; both texts wait until LxMsgFlush, which writes them in order
  // with nothing between them.
  EXPECT_EQ(msgList.pending.size(), 2u);
  LxMsgFlush(200, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ab");
  // Static, so that the lambda can reach it without a capture.
  static std::string hooked;
  LxMsgSetHook([](int device, const std::string& text) { hooked = std::to_string(device) + text; });
  LxMsgSetDevice(2);
  ::testing::internal::CaptureStderr();
  // At this level the text goes to stderr, and the hook receives it as well together with the
  // device set above, hence "2err\n".
  LxMsgShow("err\n", 102);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "err\n");
  EXPECT_EQ(hooked, "2err\n");
  EXPECT_EQ(LxMsgRestoreDevice(), -1);
}

}  // namespace
