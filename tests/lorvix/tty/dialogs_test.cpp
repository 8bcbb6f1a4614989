// Dialogs around the line-mode road: the journal of a dialog completed in the
// window system, a dialog a callback asks to open, and the defined lists a
// callback asks to be filled again.
#include <fstream>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"
#include "startup/util/args.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/cbk/store.h"

namespace {

using kvtest::JournalledLineMode;
using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

std::vector<std::string> gDialogCalls;
std::string gOpen;        // the dialog the opener names
std::string gReplace;     // the journal text the recorder supplies
int gRefill = 0;          // what the recorder puts under the list's Ident
int gDialogStatus = 0;          // what the recorder returns
const char* gRefillType = "INT";

void DialogRecorder(const char* action, int& status) {
  gDialogCalls.emplace_back(action);
  if (!gReplace.empty()) lorvix::LxAiPutTxt("JnlTextReplace", gReplace);
  if (gRefill != 0) {
    if (std::string(gRefillType) == "INT") lorvix::LxAiPutInt("MemList", gRefill);
    else lorvix::LxAiPutTxt("MemList", std::to_string(gRefill));
  }
  status = gDialogStatus;
}
void Opener(const char* action, int& status) {
  gDialogCalls.emplace_back(action);
  if (!gOpen.empty()) lorvix::LxAiPutTxt("OpenDialog", gOpen);
  status = 0;
}
void Filler(const char* action, int& status) {
  gDialogCalls.emplace_back(action);
  const std::vector<std::optional<std::string>> v = {"M1", "M2"};
  lorvix::LxAiPutTvc("MemList", v, 2);
  status = 0;
}

// Create > Point... opens a dialog with a field of each kind that the
// journal writes, and Final buttons OK and Cancel.
class Dialogs : public kvtest::JournalledLineMode {
 protected:
  void SetUp() override {
    JournalledLineMode::SetUp();
    gDialogCalls.clear();
    gOpen.clear();
    gReplace.clear();
    gRefill = 0;
    gDialogStatus = 0;
    gRefillType = "INT";
    invoka::InvokaRegister(static_cast<invoka::Callback2>(DialogRecorder), "REC", invoka::kKindString);
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Opener), "OPENER", invoka::kKindString);
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Filler), "FILLER", invoka::kKindString);

    const PointDialog p = MakePointDialog(bar_, "REC");
    dialog_ = p.dialog;
    n_ = p.n;
    title_ = p.title;
    kind_ = p.kind;
    box_ = p.box;
    mark_ = p.mark;
    note_ = p.note;
    ok_ = p.ok;

    MenuItem* file = Item(bar_, ItemType::PullDown, "File");
    file->actTxt = "Fil";
    Item(file, ItemType::MenuButton, "Open")->cbkAcc = "OPENER";
    file->children.back()->actTxt = "+Ope";
    MenuItem* tb = Item(file, ItemType::PushButton, "Transfer...");
    transfer_ = Item(tb, ItemType::DialogBox, "Transfer");
    transfer_->actTxt = "+Tra";
    MenuItem* name = Field(transfer_, "Results", 5);
    name->defaults = {"R1.SIN"};
    MenuItem* tfin = Item(transfer_, ItemType::FinalButtons, "");
    tfin->cbkAcc = "REC";
    lorvix::LxFinalButtonsCreate(tfin, {"OK"});
    lorvix::menuTree.dialogNames.emplace_back(transfer_, "Transfer");

    lorvix::LxTtyInit();
    lorvix::LxTtyResetLevels(bar_);
  }
  // The values a user left in the dialog's windows.
  void FillIn() {
    n_->data->valueText = "5";
    title_->data->valueText = "a b";
    kind_->data->currentChoice = box_;
    mark_->data->toggleOn = 1;
    note_->data->lines = {"one", "two words"};
  }
  MenuItem* dialog_ = nullptr;
  MenuItem* n_ = nullptr;
  MenuItem* title_ = nullptr;
  MenuItem* kind_ = nullptr;
  MenuItem* box_ = nullptr;
  MenuItem* mark_ = nullptr;
  MenuItem* note_ = nullptr;
  MenuItem* ok_ = nullptr;
  MenuItem* transfer_ = nullptr;
};

const char* kPointCommand =
    "CREATE POINT 5 'a b' BOX-GIRDER ON (\n"
    "    one\n"
    "    'two words'\n"
    "    )\n";

TEST_F(Dialogs, WindowDialogIsJournalledAsItsLineModeCommand) {
  FillIn();
  lorvix::LxJnlDialog(ok_, true);
  EXPECT_EQ(Text(), kPointCommand);
  EXPECT_FALSE(lorvix::LxJnlPending());

  // The journalled command, replayed in line mode, fills the dialog the same
  // way and completes it.
  n_->data->valueText.reset();
  title_->data->valueText.reset();
  kind_->data->currentChoice = nullptr;
  mark_->data->toggleOn = 0;
  note_->data->lines.clear();
  lorvix::LxTtyProcessLine("CREATE POINT 5 'a b' BOX-GIRDER ON (");
  lorvix::LxTtyProcessLine("one");
  lorvix::LxTtyProcessLine("'two words'");
  lorvix::LxTtyProcessLine(")");
  EXPECT_EQ(gDialogCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(*n_->data->valueText, "5");
  EXPECT_EQ(*title_->data->valueText, "a b");
  EXPECT_EQ(kind_->data->currentChoice, box_);
  EXPECT_EQ(mark_->data->toggleOn, 1);
  EXPECT_EQ(note_->data->lines, (std::vector<std::string>{"one", "two words"}));
}

TEST_F(Dialogs, OkInTheWindowJournalsAfterTheCallback) {
  FillIn();
  ASSERT_EQ(lorvix::LxDialogAccept(0, ok_), 0);
  EXPECT_EQ(gDialogCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(Text(), kPointCommand);

  // A callback that supplies its own journal text replaces the command.
  gReplace = "CREATE POINT 9";
  ASSERT_EQ(lorvix::LxDialogAccept(0, ok_), 0);
  EXPECT_EQ(Text(), std::string(kPointCommand) + "CREATE POINT 9\n");

  // Nolog on the dialog: nothing.
  gReplace.clear();
  dialog_->noLog = 1;
  ASSERT_EQ(lorvix::LxDialogAccept(0, ok_), 0);
  EXPECT_EQ(Text(), std::string(kPointCommand) + "CREATE POINT 9\n");
}

TEST_F(Dialogs, RefusedWindowCompletionLeavesNoJournalRequestBehind) {
  FillIn();
  gDialogStatus = 1;
  EXPECT_EQ(lorvix::LxDialogAccept(0, ok_), 1);
  EXPECT_FALSE(lorvix::tty.journalAfterCallback);
  // A line-mode command typed afterwards is not held up by it.
  gDialogStatus = 0;
  lorvix::LxTtyProcessLine("cre poi 1 t tube off ( )");
  EXPECT_EQ(gDialogCalls, (std::vector<std::string>{"Cre+Poi+Acc", "Cre+Poi+Acc"}));
  EXPECT_EQ(Text(), "CREATE POINT 1 t TUBE OFF ( )\n");
}

TEST_F(Dialogs, DialogOutsideTheLineModeRulesIsNotJournalled) {
  FillIn();
  // The radio box's choice leads back to an item before it: line mode
  // would visit the item twice.
  kind_->data->currentChoice = n_;
  lorvix::LxJnlDialog(ok_, true);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(lorvix::LxJnlPending());
  EXPECT_NE(Out().find("This command does not comply with the rules for line mode syntax.\n"
                       "It has not been logged. A Nolog attribute should be used.\n"),
            std::string::npos);
}

TEST_F(Dialogs, DialogTooLargeForLineModeIsNotJournalled) {
  MenuItem* file = bar_->children.back().get();
  MenuItem* b = Item(file, ItemType::PushButton, "Big...");
  MenuItem* big = Item(b, ItemType::DialogBox, "Big");
  for (int i = 0; i < 400; ++i) Field(big, "F" + std::to_string(i), 1)->data->valueText = "1";
  MenuItem* fin = Item(big, ItemType::FinalButtons, "");
  lorvix::LxFinalButtonsCreate(fin, {"OK"});
  lorvix::LxJnlDialog(fin->children.front().get(), true);
  EXPECT_EQ(Text(), "");
  EXPECT_NE(Out().find("It has not been logged. A Nolog attribute should be used.\n"), std::string::npos);
}

TEST_F(Dialogs, DialogNamedByACallbackIsTheNextCommand) {
  gOpen = "Transfer";
  EXPECT_EQ(lorvix::LxTtyProcessLine("file open"), "Results? /R1.SIN/");
  EXPECT_EQ(lorvix::LxTtyCurrentNode()->label.front(), "Results");
  lorvix::LxTtyProcessLine("R7.SIN");
  EXPECT_EQ(gDialogCalls, (std::vector<std::string>{"Fil+Ope+Acc", "Fil+Tra+Acc"}));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  const std::string once = "FILE OPEN\nR7.SIN\n";
  EXPECT_EQ(Text(), once);

  // The journal replays as the same session.
  gDialogCalls.clear();
  lorvix::LxTtyProcessLine("FILE OPEN");
  lorvix::LxTtyProcessLine("R7.SIN");
  EXPECT_EQ(gDialogCalls, (std::vector<std::string>{"Fil+Ope+Acc", "Fil+Tra+Acc"}));
  EXPECT_EQ(Text(), once + once);

  // ".." at the opened dialog drops its words alone.
  gDialogCalls.clear();
  lorvix::LxTtyProcessLine("file open");
  lorvix::LxTtyProcessLine("..");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(gDialogCalls, std::vector<std::string>{"Fil+Ope+Acc"});
  EXPECT_EQ(Text(), once + once + "FILE OPEN\n");
  EXPECT_FALSE(lorvix::LxJnlPending());
}

TEST_F(Dialogs, DialogThatAsksForItselfAgainIsOpenedAFewTimesOnly) {
  // A dialog without inputs completes at once; its callback names it again.
  MenuItem* file = bar_->children.back().get();
  MenuItem* b = Item(file, ItemType::PushButton, "Again...");
  MenuItem* again = Item(b, ItemType::DialogBox, "Again");
  again->actTxt = "+Aga";
  MenuItem* fin = Item(again, ItemType::FinalButtons, "");
  fin->cbkAcc = "OPENER";
  lorvix::LxFinalButtonsCreate(fin, {"OK"});
  lorvix::menuTree.dialogNames.emplace_back(again, "Again");
  gOpen = "Again";
  lorvix::LxTtyProcessLine("file again");
  EXPECT_GE(gDialogCalls.size(), 2u);
  EXPECT_LE(gDialogCalls.size(), 11u);
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(lorvix::tty.pendingDialog, nullptr);
}

TEST_F(Dialogs, ListsAreFilledAgainWhenTheCallbackAsksWithTheInteger1) {
  MenuItem* list = Item(root_, ItemType::DefineList, "Members");
  list->ident = {"MemList"};
  list->actTxt = "Mem";
  list->cbkFil = "FILLER";
  lorvix::LxItemValueOpsInstall(root_);
  struct Case {
    int value;
    const char* type;
    bool refilled;
  };
  const Case cases[] = {{1, "INT", true}, {0, "INT", false}, {2, "INT", false}, {1, "TXT", false}};
  for (const Case& c : cases) {
    gDialogCalls.clear();
    gRefill = c.value;
    gRefillType = c.type;
    lorvix::LxTtyProcessLine("cre poi 1 t tube off ( )");
    std::vector<std::string> want = {"Cre+Poi+Acc"};
    if (c.refilled) want.push_back("Mem+Fil");
    EXPECT_EQ(gDialogCalls, want) << c.value << c.type;
  }
  EXPECT_EQ(*lorvix::LxListValues(list), (lorvix::TextList{"M1", "M2"}));
}

// The start-up dialog fed from the command line: with only NAME given the
// callbacks see a prefix of one blank and the status Old.
std::vector<std::string> gStart;
void Initiate(const char* action, int& status) {
  std::optional<std::string> prefix, model, st;
  lorvix::LxAiGetTxt("Prefix", prefix);
  lorvix::LxAiGetTxt("Model", model);
  lorvix::LxAiGetTxt("Status", st);
  gStart.push_back(std::string(action) + " [" + prefix.value_or("?") + "] " + model.value_or("?") +
                   " " + st.value_or("?"));
  status = 0;
}

TEST_F(LineMode, StartupDialogFedByTheNameAlone) {
  gStart.clear();
  utilka::ArgResetForTest();
  ASSERT_EQ(utilka::ArgParseLine("/NAME=T"), 0);
  invoka::InvokaRegister(static_cast<invoka::Callback2>(Initiate), "INIT", invoka::kKindString);
  MenuItem* item = Item(bar_, ItemType::QuelmDbs, "TESTPROG");
  lorvix::LxJnlDbsBuild(item, true);
  lorvix::LxMenuItemSetAttrib(item, static_cast<int>(lorvix::Attr::ActTxt),
                              lorvix::AttrValue::Text("Initiate"));
  lorvix::LxMenuItemSetAttrib(item, static_cast<int>(lorvix::Attr::CbkUpd), lorvix::AttrValue::Text("INIT"));
  lorvix::LxMenuItemSetAttrib(item, static_cast<int>(lorvix::Attr::CbkAcc), lorvix::AttrValue::Text("INIT"));
  lorvix::LxItemValueOpsInstall(root_);
  EXPECT_EQ(lorvix::LxTtyStartupInput(), 1);
  EXPECT_EQ(gStart, (std::vector<std::string>{"Initiate+Upd [ ] T Old", "Initiate+Acc [ ] T Old"}));
  EXPECT_EQ(lorvix::LxJnlDbsFilename(item), "T");
  EXPECT_EQ(lorvix::LxJnlDbsStatus(item), "Old");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  utilka::ArgResetForTest();
}

// What the accept of the geometry dialog below finds in the store.
std::vector<std::string> gGeometry;
void TakeGeometry(const char* action, int& status) {
  std::optional<std::string> text;
  std::optional<std::string> type;
  float diameter = 0.0F;
  lorvix::LxAiGetTxt("SecTxt", text);
  lorvix::LxAiGetTxt("SecTyp", type);
  lorvix::LxAiGetRea("Diam", diameter);
  gGeometry = {action, text.value_or("(none)"), type.value_or("(none)"),
               std::to_string(diameter)};
  status = 0;
}

// A dialog whose push button (without Line) opens a second dialog is no
// choice in line mode: the button is the dialog's final button, reached
// after the name without a word of its own, so the word that follows the
// name is the first field of the inner dialog, here its text.  The journal
// never holds the button's word, and a command typed so replays the same.
TEST_F(JournalledLineMode, ButtonOpeningAnInnerDialogTakesNoWord) {
  static constexpr const char* kMenu[] = {
      "PROG:",
      "MenuBar {",
      "  PullDownMenu \"Create\" ActTxt \"Cre\" {",
      "    PushButton \"Section...\" {",
      "      DialogBox \"Section\" ActTxt \"+Sec\" {",
      "        Name \"Section Name\" Ident \"SecNam\" Length 8 UpperCase",
      "        PushButton \"Section geometry\" {",
      "          DialogBox \"Section geometry\" ActTxt \"+Geo\" {",
      "            Text \"Description\" Ident \"SecTxt\" Length 72",
      "            RadioBox \"Section Type\" Ident \"SecTyp\" {",
      "              RadioButton \"Pipe\" { Real \"Diameter\" Ident \"Diam\" }",
      "              RadioButton \"Box\" { Real \"Height\" Ident \"Height\" }",
      "            }",
      "            PushButton \"  OK  \" CbkAcc TAKEGEO Delete Return",
      "            PushButton \"Cancel\" Delete",
      "          }",
      "        }",
      "        PushButton \"  OK  \" Delete Return",
      "        PushButton \"Cancel\" Delete",
      "      }",
      "    }",
      "  }",
      "}",
  };
  invoka::InvokaRegister(static_cast<invoka::Callback2>(TakeGeometry), "TAKEGEO",
                         invoka::kKindString);
  MenuItem* bar = ParsedMenu(kMenu);
  ASSERT_NE(bar, nullptr);
  lorvix::LxTtyInit();
  lorvix::LxTtyResetLevels(bar);

  // After the name the inner dialog is open at its text field.
  EXPECT_EQ(lorvix::LxTtyProcessLine("CREATE SECTION X1"), "Description? ");
  EXPECT_EQ(Err(), "");
  lorvix::LxTtyProcessLine("'My tube' PIPE 1.8");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gGeometry, (std::vector<std::string>{"Cre+Sec+Geo+Acc", "My tube", "Pipe",
                                                 std::to_string(1.8F)}));
  const std::string command = "CREATE SECTION X1 'My tube' PIPE 1.8\n";
  EXPECT_EQ(Text(), command);

  // The journalled command does the same again in one line.
  gGeometry.clear();
  lorvix::LxTtyProcessLine("CREATE SECTION X2 'My tube' PIPE 1.8");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gGeometry.size(), 4U);
  EXPECT_EQ(Text(), command + "CREATE SECTION X2 'My tube' PIPE 1.8\n");
}

// A command callback of a dialog that lacks one of the fields it reads, in
// the ways callbacks read their fields: stopping at the first field that is
// not there, going on without an optional one, or stopping for a reason of
// its own after a field it did read.
int gReadMode = 0;
void ReadFields(const char*, int& status) {
  int istat = 0;
  strlib::FText<8> text;
  std::int32_t kind = 0;
  status = 0;
  switch (gReadMode) {
    case 0:  // reads the name, then the kind the dialog does not have
      lorvix::XSGTXT("Name", text.span(), istat);
      if (istat == 0) lorvix::XSGINT("Kind", kind, istat);
      if (istat != 0) status = 1;
      return;
    case 1:  // the kind is optional: done without it
      lorvix::XSGINT("Kind", kind, istat);
      lorvix::XSGTXT("Name", text.span(), istat);
      return;
    default:  // the kind is optional, the name is refused with a message
      lorvix::XSGINT("Kind", kind, istat);
      lorvix::XSGTXT("Name", text.span(), istat);
      notika::MSGPUT("Name refused");
      notika::MSGUSE(2);
      status = 1;
      return;
  }
}

// The value store's report of the field a failed callback could not read
// reaches the screen; a field that a callback only tried does not.
TEST_F(LineMode, AFieldTheFailedCallbackCouldNotReadIsNamed) {
  static constexpr const char* kMenu[] = {
      "PROG:",
      "MenuBar {",
      "  PullDownMenu \"Create\" ActTxt \"Cre\" {",
      "    PushButton \"Wave...\" {",
      "      DialogBox \"Wave\" ActTxt \"+Wav\" {",
      "        Name \"Name\" Ident \"Name\" Length 8",
      "        PushButton \"  OK  \" CbkAcc READF Delete Return",
      "      }",
      "    }",
      "  }",
      "}",
  };
  invoka::InvokaRegister(static_cast<invoka::Callback2>(ReadFields), "READF", invoka::kKindString);
  struct Case {
    int mode;
    bool named;       // the report names the missing field
    const char* own;  // the callback's own message, or ""
  };
  const Case cases[] = {{0, true, ""}, {1, false, ""}, {2, false, "Name refused"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    MenuItem* bar = ParsedMenu(kMenu);
    ASSERT_NE(bar, nullptr);
    lorvix::LxTtyInit();
    lorvix::LxTtyResetLevels(bar);
    gReadMode = c.mode;
    ClearOutput();
    lorvix::LxTtyProcessLine("CREATE WAVE W1");
    const std::string said = Out() + Err();
    EXPECT_EQ(said.find("Cannot find any data with key: Kind") != std::string::npos, c.named)
        << said;
    EXPECT_EQ(said.find("Cannot find any data") != std::string::npos, c.named) << said;
    if (*c.own != 0) {
      EXPECT_NE(said.find(c.own), std::string::npos) << said;
    }
    EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar);
  }
}

// Create > Load...: a factor and a radio box whose Transparent button holds
// a name field, the factor before or after the box.  A word the field takes
// chooses the button and completes the field: the command goes on with the
// factor, or ends, and nothing asks for the field again.  Read from a
// command file, as a batch run gives it.
TEST_F(JournalledLineMode, AWordForATransparentButtonsFieldCompletesIt) {
  struct Case {
    bool factorFirst;
    const char* line;
    const char* choice;  // the chosen button
    const char* name;    // the field's value
    const char* factor;
  };
  const Case cases[] = {
      {true, "CREATE LOAD 2.5 LC7", "Named", "LC7", "2.5"},
      {false, "CREATE LOAD LC8 1.5", "Named", "LC8", "1.5"},
      {false, "CREATE LOAD ALL 3", "All", "-", "3"},
  };
  const std::string file = ::testing::TempDir() + "load_" + std::to_string(::getpid()) + ".jnl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const char* factor = "        Real \"Factor\" Ident \"Factor\"";
    std::vector<const char*> menu = {
        "PROG:",
        "MenuBar {",
        "  PullDownMenu \"Create\" ActTxt \"Cre\" {",
        "    PushButton \"Load...\" {",
        "      DialogBox \"Load\" ActTxt \"+Loa\" {",
        "        RadioBox \"Loads\" Ident \"Loads\" Default \"All\" {",
        "          RadioButton \"All\"",
        "          RadioButton \"Named\" Transparent { Name \"Load case\" Ident \"Case\" Length 8 }",
        "        }",
        "        FinalButtons Action (\"OK\") CbkAcc REC",
        "      }",
        "    }",
        "  }",
        "}",
    };
    menu.insert(menu.begin() + (c.factorFirst ? 5 : 9), factor);
    MenuItem* bar = ParsedMenu(menu);
    ASSERT_NE(bar, nullptr);
    invoka::InvokaRegister(static_cast<invoka::Callback2>(DialogRecorder), "REC", invoka::kKindString);
    lorvix::LxTtyInit();
    lorvix::LxTtyResetLevels(bar);
    MenuItem* dialog = bar->children.front()->children.front()->children.front().get();
    MenuItem* loads = dialog->children[c.factorFirst ? 1 : 0].get();
    MenuItem* name = loads->children[1]->children.front().get();
    MenuItem* real = dialog->children[c.factorFirst ? 0 : 1].get();
    gDialogCalls.clear();
    ClearOutput();
    std::ofstream(file) << c.line << "\n";
    lorvix::LxTtyProcessLine("@ " + file);
    EXPECT_EQ(Err(), "");
    EXPECT_EQ(gDialogCalls, std::vector<std::string>{"Cre+Loa+Acc"});
    ASSERT_NE(loads->data->currentChoice, nullptr);
    EXPECT_EQ(loads->data->currentChoice->label.front(), c.choice);
    EXPECT_EQ(name->data->valueText.value_or("-"), c.name);
    EXPECT_EQ(real->data->valueText.value_or("-"), c.factor);
    EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar);
    EXPECT_TRUE(lorvix::cmdFiles.files.empty());
    lorvix::CmdFilesResetForTest();
  }
  std::remove(file.c_str());
}

}  // namespace
