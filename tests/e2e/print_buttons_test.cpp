// The "Print" buttons of the print dialogs of the environment and fatigue
// library in the program's menu: each opens the print settings dialog of
// the Set menu.  In line mode the button takes no input and is never the
// dialog's final button, so a print command ends with the dialog's OK as
// it always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/menu/menutext.h"
#include "tests/lorvix/menu/menu_fixture.h"
#include "lorvix/tty/tty.h"

namespace {

using lorvix::MenuItem;

class PrintButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetMenu();
    std::string text;
    for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
    ASSERT_NE(kvtest::ParseText(text), nullptr);
  }
  void TearDown() override { kvtest::ResetMenu(); }
};

// The items of DIALOG in tree order, its inner dialogs left out.
void Items(MenuItem* n, std::vector<MenuItem*>& out) {
  for (auto& c : n->children) {
    if (c->itemType == lorvix::ItemType::DialogBox) continue;
    out.push_back(c.get());
    Items(c.get(), out);
  }
}

TEST_F(PrintButtons, OpenThePrintSettingsAndStayOutOfLineMode) {
  const MenuItem* settings = lorvix::LxDialogFind("SetPrint");
  ASSERT_NE(settings, nullptr);
  for (const char* name :
       {"EFPriEquS", "EFPriEquD", "EFPriWSpr", "EFPriWSta", "EFPriSNcurv", "EFPriSNcrvLt"}) {
    SCOPED_TRACE(name);
    MenuItem* dialog = lorvix::LxDialogFind(name);
    ASSERT_NE(dialog, nullptr);
    MenuItem* button = kvtest::Child(dialog, "Print");
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->children.empty());
    const MenuItem* opened = button->children.front().get();
    EXPECT_EQ(opened->itemType, lorvix::ItemType::DialogBox);
    EXPECT_EQ(opened->label, settings->label);
    EXPECT_EQ(opened->cbkUpd, settings->cbkUpd);
    EXPECT_NE(lorvix::LxFindByIdent(opened, "Dest"), nullptr);

    EXPECT_FALSE(lorvix::LxTtyAvailable(button));
    std::vector<MenuItem*> items;
    Items(dialog, items);
    for (MenuItem* item : items) EXPECT_NE(lorvix::LxTtyNextInput(item), button);
    // The last field leads to the OK button.
    MenuItem* ok = kvtest::Child(dialog, "  OK  ");
    ASSERT_NE(ok, nullptr);
    MenuItem* last = nullptr;
    for (MenuItem* item : items)
      if (item->itemType != lorvix::ItemType::PushButton) last = item;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(lorvix::LxTtyNextInput(last), ok);
  }
}

}  // namespace
