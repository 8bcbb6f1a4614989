// The "Select Brace", "Select Member" and "Select" buttons of the program's
// menu, in the joint and member dialogs of the fatigue data and of the ring
// stiffener removal: pressed in a dialog, each sends its update to the
// dialog's callback (which puts the members picked in the member
// selection, " DEFAULT", into the brace or member name) and opens the
// member selection.  In line mode the button is no choice of its own and
// never the dialog's final button: its word, given where a field stands,
// presses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/menu/menutext.h"
#include "startup/registry/invoka.h"
#include "tests/lorvix/menu/menu_fixture.h"
#include "lorvix/tty/tty.h"

namespace {

using lorvix::MenuItem;

std::vector<std::string> calls;

void Record(const char* action, int& status) {
  calls.emplace_back(action);
  status = 0;
}

class SelectButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetMenu();
    calls.clear();
    std::string text;
    for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
    ASSERT_NE(kvtest::ParseText(text), nullptr);
  }
  void TearDown() override { kvtest::ResetMenu(); }
};

TEST_F(SelectButtons, OpenTheMemberSelectionAfterTheirUpdate) {
  struct Case {
    const char* dialog;
    const char* button;
    const char* callback;
    const char* action;
  };
  const Case cases[] = {
      {"JointSN", "Select Brace", "KCASNC", "Ass+Fat+Jnt+Bra+Upd"},
      {"JointFSF", "Select Brace", "KCAFSF", "Ass+Fat+Jnt+Bra+Upd"},
      {"JointSCF", "Select Brace", "KCASCF", "Ass+Fat+Jnt+Bra+Upd"},
      {"JointFPD", "Select Brace", "KCAFPD", "Ass+Fat+Jnt+Bra+Upd"},
      {"MemSN", "Select", "KCMSNC", "Ass+Fat+Mem+Sel+Upd"},
      {"MemFSF", "Select", "KCMFSF", "Ass+Fat+Mem+Sel+Upd"},
      {"MemSCF", "Select Member", "KCMSCF", "Ass+Fat+Mem+Sel+Upd"},
      {"MemFPD", "Select Member", "KCMFPD", "Ass+Fat+Mem+Sel+Upd"},
      {"DelRngAss", "Select Brace", "KCAJRS", "Del+Jnt+Bra+Upd"},
  };
  const MenuItem* selection = lorvix::LxDialogFind("MemberSelect");
  ASSERT_NE(selection, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    MenuItem* dialog = lorvix::LxDialogFind(c.dialog);
    ASSERT_NE(dialog, nullptr);
    MenuItem* button = kvtest::Child(dialog, c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->cbkUpd.value_or(""), c.callback);
    ASSERT_FALSE(button->children.empty());
    const MenuItem* opened = button->children.front().get();
    EXPECT_EQ(opened->itemType, lorvix::ItemType::DialogBox);
    EXPECT_EQ(opened->label, selection->label);
    EXPECT_EQ(opened->cbkUpd, selection->cbkUpd);

    invoka::InvokaRegister(static_cast<invoka::Callback2>(Record), c.callback, invoka::kKindString);
    calls.clear();
    EXPECT_EQ(lorvix::LxDialogAccept(0, button), 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), c.action);

    // Line mode: not offered, and no field leads to it.
    EXPECT_FALSE(lorvix::LxTtyAvailable(button));
    for (const auto& item : dialog->children) EXPECT_NE(lorvix::LxTtyNextInput(item.get()), button);
  }
}

}  // namespace
