// The Debug menu: showing and hiding it, and its callback dialog, which
// switches the callback trace, the value-store messages and the data-buffer
// dumps.
#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/menu/menu_fixture.h"
#include "tests/lorvix/start/help_fixture.h"
#include "lorvix/cbk/callback.h"

namespace {

using lorvix::MenuItem;

// The dialog is described once under DebugCbk and copied into the push button by RefCopy. Its
// three Idents are the names under which LxDebugCbkCbk exchanges the switches with the value
// store, and the option texts are the ones it compares, so neither can be changed here alone. The
// pull-down is marked Obsolete and therefore starts hidden.
const char* kDebugMenu = R"MENU(TEST:
MenuBar "Main" {
  MenuButton "X" ActTxt "X" CbkAcc CB
  PullDownMenu "Debug" Obsolete {
    MenuButton "Visible" ActTxt "Dbg+Vis" CbkAcc LxDebugVisCbk
    MenuButton "Hidden" ActTxt "Dbg+Hid" CbkAcc LxDebugVisCbk
    PushButton "Callback..." { RefCopy DialogBox DebugCbk }
  }
}
DebugCbk: {
  DialogBox "Callback" ActTxt "Dbg+Cbk" CbkUpd LxDebugCbkCbk TopLabel "Debug: Callback Options"
      Select LastAsDef Nolog {
    OptionMenu "Header" Ident "Header" AppDef {
      OptionButton "Off"
      OptionButton "Error"
      OptionButton "All"
    }
    OptionMenu "XS Print Switch" Ident "XSPr" AppDef {
      OptionButton "Off"
      OptionButton "Error"
      OptionButton "All"
    }
    OptionMenu "Data buffer dump" Ident "Buffer" AppDef {
      OptionButton "Off"
      OptionButton "From Lorvix"
      OptionButton "To Lorvix"
      OptionButton "All"
    }
    FinalButtons Action ("OK","Apply","Cancel") CbkAcc LxDebugCbkCbk
  }
}
)MENU";

// Action texts passed to CB, in call order. The list outlives a test, so SetUp empties it.
std::vector<std::string> gCalls;
void Recorder(const char* action, int& status) {
  gCalls.emplace_back(action);
  status = 0;
}

// Puts the Debug menu in place of the tree made by the base fixture. The order in SetUp matters:
// the calls after ParseText take the new bar or root and would otherwise work on the old tree.
class Debug : public kvtest::Help {
 protected:
  void SetUp() override {
    Help::SetUp();
    gCalls.clear();
    lorvix::TtyResetForTest();  // the levels name nodes of the tree replaced below
    bar_ = kvtest::ParseText(kDebugMenu);
    // A failure here ends SetUp, and GoogleTest then skips the test body, so a null bar is not
    // used.
    ASSERT_NE(bar_, nullptr);
    root_ = lorvix::menuTree.root.get();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Recorder), "CB", invoka::kKindString);
    lorvix::LxHelpMenuAdd(bar_);
    lorvix::LxItemValueOpsInstall(root_);
    lorvix::LxTtyResetLevels(bar_);
    debug_ = kvtest::Child(bar_, "Debug");
  }
  MenuItem* debug_ = nullptr;
};

// Showing and hiding goes through the obsolete mark: 1 hides the menu and 0 shows it. The menu is
// rebuilt only when the mark really changes.
TEST_F(Debug, ShownAndHiddenByItsButtons) {
  ASSERT_EQ(lorvix::helpState.debugMenu, debug_);
  EXPECT_EQ(debug_->obsolete, 1);
  const int rebuilds = lorvix::availability.menuRebuilds;
  int status = 7;
  lorvix::LxDebugVisCbk("Dbg+Vis+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(debug_->obsolete, 0);
  EXPECT_EQ(lorvix::availability.menuRebuilds, rebuilds + 1);
  lorvix::LxDebugVisCbk("Dbg+Vis+Acc", status);  // no change, no rebuild
  EXPECT_EQ(lorvix::availability.menuRebuilds, rebuilds + 1);
  // The doubled "Dbg" is what a pull-down with an ActTxt of its own would put in front; the
  // callback goes by the end of the text.
  lorvix::LxDebugVisCbk("DbgDbg+Hid+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(debug_->obsolete, 1);
  // Only the "+Acc" call is served. Another ending, or no Debug menu to act on, gives status 1.
  lorvix::LxDebugVisCbk("Dbg+Vis+Upd", status);
  EXPECT_EQ(status, 1);
  lorvix::helpState.debugMenu = nullptr;
  lorvix::LxDebugVisCbk("Dbg+Vis+Acc", status);
  EXPECT_EQ(status, 1);
}

TEST_F(Debug, TheHeaderSwitchTracesLaterCallbacks) {
  int status = 7;
  lorvix::LxDebugVisCbk("Dbg+Vis+Acc", status);
  // The line walks down the menu by words in any case: pull-down, dialog, option menu, then the
  // value. "all" picks the option "All", which is trace level 2.
  lorvix::LxTtyProcessLine("debug callback header all");
  EXPECT_EQ(lorvix::callbackState.traceLevel, 2);
  EXPECT_EQ(Out(), "Setting Callback Header Debug option to: All\n");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(lorvix::valueStore.printSwitch, 1);  // not given: unchanged
  ClearOutput();
  // CB returns 0, so level 2 shows just the line printed before the call.
  lorvix::LxTtyProcessLine("x");
  EXPECT_EQ(gCalls, std::vector<std::string>{"X+Acc"});
  EXPECT_EQ(Out(), "Calling: CB(X+Acc)\n");
}

TEST_F(Debug, LineModeOffersTheCurrentSwitchesAsDefaults) {
  int status = 7;
  lorvix::LxDebugVisCbk("Dbg+Vis+Acc", status);
  lorvix::callbackState.traceLevel = 2;
  lorvix::LxTtyProcessLine("debug callback header");
  // The line stops short of a value, so the prompt asks for it and offers the switch as it stands:
  // trace level 2 appears as ALL.
  EXPECT_NE(lorvix::LxTtyPrompt().find("/ALL/"), std::string::npos) << lorvix::LxTtyPrompt();
}

TEST_F(Debug, TheDialogShowsAndSetsTheSwitches) {
  lorvix::callbackState.traceLevel = 1;
  lorvix::valueStore.dumpSwitch = 3;
  int status = 7;
  // The update call turns numbers into option texts: trace level 1 is "Error" and dump switch 3 is
  // "All". The print switch was not touched and stands at 1, "Error".
  lorvix::LxDebugCbkCbk("Dbg+Cbk+Upd", status);
  EXPECT_EQ(status, 0);
  struct Put {
    const char* ident;
    const char* text;
  };
  for (const Put& p : {Put{"Header", "Error"}, Put{"XSPr", "Error"}, Put{"Buffer", "All"}}) {
    std::optional<std::string> t;
    EXPECT_EQ(lorvix::LxAiGetTxt(p.ident, t), 0);
    EXPECT_EQ(t.value_or(""), p.text) << p.ident;
  }
  // Texts are compared exactly; any other text counts as Off.  A switch that
  // does not change is not reported.
  lorvix::XSRSET();
  lorvix::LxAiPutTxt("Header", "Error");
  // The lower-case "all" does not match "All", so the print switch goes from 1 to 0. Header is
  // still "Error" and gives no message, and "To Lorvix" takes the dump switch from 3 to 2.
  lorvix::LxAiPutTxt("XSPr", "all");
  lorvix::LxAiPutTxt("Buffer", "To Lorvix");
  lorvix::LxDebugCbkCbk("Dbg+Cbk+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Out(),
            "Setting XS print switch to: Off\n"
            "Setting data buffer dump switch to: To Lorvix\n");
  EXPECT_EQ(lorvix::callbackState.traceLevel, 1);
  EXPECT_EQ(lorvix::valueStore.printSwitch, 0);
  EXPECT_EQ(lorvix::valueStore.dumpSwitch, 2);
}

// The Debug menu's callback dialog.
MenuItem* CallbackDialog(MenuItem* n) {
  // The node is tested before its children, so the first match in menu order is returned. The
  // update callback identifies the dialog, which sits below the push button as a copy.
  if (n->itemType == lorvix::ItemType::DialogBox && n->cbkUpd == "LxDebugCbkCbk") return n;
  for (auto& c : n->children) {
    if (MenuItem* d = CallbackDialog(c.get())) return d;
  }
  return nullptr;
}

TEST_F(Debug, TheDumpSwitchDumpsTheStoreAroundTransfers) {
  MenuItem* dialog = CallbackDialog(debug_);
  ASSERT_NE(dialog, nullptr);
  // No item of the dialog has this name, so its line in the output can only come from a dump of
  // the whole store.
  lorvix::LxAiPutInt("Marker", 4);
  struct Case {
    int dumpSwitch, mode;
    bool dumped;
  };
  // The switch works as two bits: 1 dumps for transfer mode 1, 2 for mode 2, and 3 for both.
  // Switch 2 with mode 1 therefore stays silent.
  for (const Case c : {Case{0, 1, false}, Case{1, 1, true}, Case{2, 1, false}, Case{3, 1, true},
                       Case{1, 2, false}, Case{2, 2, true}, Case{3, 2, true}}) {
    lorvix::valueStore.dumpSwitch = c.dumpSwitch;
    ::testing::internal::CaptureStdout();
    lorvix::LxDialogTransfer(c.mode, dialog);
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("  Marker :\n") != std::string::npos, c.dumped)
        << c.dumpSwitch << " " << c.mode << "\n" << out;
  }
  // The dump comes after the items were put: here they have no values and
  // are made undefined.
  lorvix::valueStore.dumpSwitch = 1;
  ::testing::internal::CaptureStdout();
  lorvix::LxDialogTransfer(1, dialog);
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Header :\n"), std::string::npos) << out;
}

TEST_F(Debug, FailuresAreReportedAndLeaveTheSwitches) {
  int status = 7;
  lorvix::XSRSET();
  // Header is stored as a number where a text is expected, so reading it fails and the trace level
  // stays 0. The failure does not stop the rest: the dump switch is still set to 1.
  lorvix::LxAiPutInt("Header", 2);
  lorvix::LxAiPutTxt("Buffer", "From Lorvix");
  lorvix::LxDebugCbkCbk("Dbg+Cbk+Acc", status);
  EXPECT_EQ(lorvix::callbackState.traceLevel, 0);
  EXPECT_EQ(lorvix::valueStore.dumpSwitch, 1);
  EXPECT_NE(Err().find("Cannot get Header value\n"), std::string::npos) << Err();
  EXPECT_TRUE(Out().ends_with("\nSetting data buffer dump switch to: From Lorvix\n")) << Out();
  ClearOutput();
  lorvix::LxDebugCbkCbk("Dbg+Cbk+Hlp", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Err(), "LxDebugCbkCbk called with illegal Action: Dbg+Cbk+Hlp\n");
  ClearOutput();
  // The call before left 1 in status; back at 0, the check shows that the null action text sets it
  // again.
  status = 0;
  lorvix::LxDebugCbkCbk(nullptr, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Err(), "LxDebugCbkCbk called with NULL Action text\n");
}

}  // namespace
