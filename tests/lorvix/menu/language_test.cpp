/*
 * Feeds menu descriptions to the parser and checks the item tree, the start-up dialog and the
 * error output that result. A good description yields the menu bar, from which the tests walk down
 * by label or Ident; a bad one ends the process, so those cases run in a child process through
 * EXPECT_EXIT. The tree and the start-up dialog are shared state, reset before each test. Included
 * files are found through QUELM_WRK, which has to be set before the parse and is removed after it.
 * Expected messages hold line numbers, so moving a line break in a description changes them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/sys/sys.h"
#include "tests/platform/temp_dir.h"
#include "tests/lorvix/menu/menu_fixture.h"

namespace {

using namespace lorvix;
using kvtest::Child;
using kvtest::ParseText;

// There is no TearDown: the tree a test builds stays in the shared state until the next SetUp.
class Language : public ::testing::Test {
 protected:
  void SetUp() override { kvtest::ResetMenu(); }
};

// Here y is 1 and then 1 + 1.4 = 2.4, the value it has where PosLab uses it. "FILE" joins "File"
// in spite of its case, so the bar has two pull-downs and not three.
TEST_F(Language, VariablesPositionsBoundsMergedPullDownsAndIdents) {
  MenuItem* bar = ParseText(R"(PROG:
y = 1
y = y + 1.4
MenuBar {
  PullDownMenu "File" {
    MenuButton "Open" {
      DialogBox "Open" {
        Label "Where" PosLab( 1,y)
        Real "Factor" Ident "Fac" Bounds (*:*,[0:1])
        Integer "Count" Ident ("a","b")
      }
    }
  }
  PullDownMenu "Edit" { MenuButton "Undo" }
  PullDownMenu "FILE" { MenuButton "Close" }
}
)");
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->children.size(), 2u);
  MenuItem* file = Child(bar, "File");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->children.size(), 2u);  // the second "File" added its item
  EXPECT_NE(Child(file, "Close"), nullptr);

  MenuItem* dialog = LxMenuFirstChild(Child(file, "Open"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->itemType, ItemType::DialogBox);
  MenuItem* label = Child(dialog, "Where");
  EXPECT_EQ(label->posLab, (Position{1.0f, 2.4f}));

  const Bounds& b = Child(dialog, "Factor")->data->bounds;
  ASSERT_EQ(b.size(), 2u);
  // A Range holds a kind and a value for each end. Kind 0 is an end left free with *, 2 stands for
  // [ and 4 for ], so [0:1] becomes {2, 0, 4, 1}; a free end keeps the value 0.
  EXPECT_EQ(b[0], (Range{0, 0.0, 0, 0.0}));
  EXPECT_EQ(b[1], (Range{2, 0.0, 4, 1.0}));
  // A single Ident is stored as a list of one, the same form as the list in parentheses.
  EXPECT_EQ(Child(dialog, "Factor")->ident, TextList{"Fac"});
  EXPECT_EQ(Child(dialog, "Count")->ident, (TextList{"a", "b"}));
  // The description gives no Prompt, so this is the default.
  EXPECT_EQ(bar->prompt, TextList{"# "});
}

// A description that uses every construct of the language: start-up item,
// defined list, tool bar, menu bar and pop-up heads, merged pull-downs, every
// item type that can be built, labels in both forms, every argument kind,
// RefCopy with attributes, a labelled block, RefJump, #include, variables
// with signs and parentheses, comments and doubled quotes.
const char* kFullMenu = R"MENU(APPL:
QuelmDbs ActTxt "Initiate" CbkUpd KCINIT CbkAcc KCINIT UpperCase
% layout variables
x0 = 2
dx = -(1 - 3) + +0.5
DefineList "Members" Ident "MemList" CbkFil CBKDumOK Type "Name"
ToolBar "Tools" IfFlag "Model" {
  PushButton "Redraw" Tip "Draw again" Bitmap "REDRAW" CbkAcc CBKMsgOK
}
MenuBar "Main" Prompt "KV> " HelpKey "main" {
  PullDownMenu "Session" ActTxt "Ses" IfState ("All","Code") {
    MenuButton "Open" ActTxt "+Opn" Accel "Ctrl+O" {
      DialogBox "Open File" Ident "OpenDlg" TopLabel "Open a ""results"" file" PosGlob (x0, 3)
          CbkUpd CBKDumOK Transient Validate {
        Filename "File" Ident "File" Type ("*.qin","Results (*.qin)") Length 120 Width 40
        Dirname "Folder" Ident "Dir" PosInp (x0 + dx, 2.5)
        Name "Run" Ident "Run" UpperCase Default "R1"
        Text "Title" Ident "Title" AppDef LastAsDef
        Double "Limit" Ident "Lim" Bounds <0:1e5]
        Integer "Steps" Ident "Steps" Bounds [1:100>
        Separator
        ToggleButton "Verbose" Ident "Verbose" CbkAcc CBKDumOK
        TextEdit "Notes" Ident "Notes" Height 4
        RadioBox "Kind" Ident "Kind" {
          RadioButton "Fast" Transparent { Integer "Level" Ident "Level" }
          RadioButton "Full" { RefJump DialogBox Picker }
        }
        OptionMenu "Code" Ident "Code" {
          OptionButton "API" ActTxt "+API"
          OptionButton "NPD" Delete
        }
        ListBox "Member" Ident "Member" List "MemList" Filter NoLabel CbkFil CBKDumOK
        MListBox "Members" Ident "Members" List "MemList" Action ("INCLUDE","EXCLUDE")
        PFListBox "Factors" Ident "Factors" Type ("Real","Text")
        Matrix "Table" Ident "Table" Type ("Integer","Real") Bounds ([0:*, *:9])
        Selection "Pick" Ident "Pick" Line Nolog {
          PushButton "All" Return
        }
        PushButton "More" { AttDialogBox Init JnlNewline }
        FinalButtons CbkAcc CBKMsgOK
      }
    }
    RefCopy DialogBox Picker Graphics
    @include "extra.mnu"
    MenuButton "Quit" ActTxt "+Exi" Exit SetState "None" JnlReplace "EXIT" Interrupt "Stop"
  }
  PullDownMenu "View" Obsolete Loop "again" CbkUpd CBKDumOK {
    RefCopy DialogBox Picker Select
  }
}
PopUp Prompt "P> " { MenuButton "Inside" }
Picker: {
  DialogBox "Pick Member" IfFlag "Model" UpdateList "MemList" {
    Label "Choose" PosLab (1, 1) { Name "Which" Ident "Which" NotFromList "MemList" CbkPck CBKDumOK CbkEch CBKDumOK }
    FinalButtons CbkAcc CBKMsgOK CbkHlp CBKDumOK
  }
}
)MENU";

// Parses kFullMenu once and then checks the places where the result is not a plain copy of the
// text: composed action texts, merged items, resolved references, computed positions and bounds.
TEST_F(Language, EveryConstructParses) {
  kvtest::TempDir dir;
  {
    // The inner block closes the file, so its text is on disk before the parser opens it.
    std::ofstream inc(dir.path() + "/extra.mnu");
    inc << "% included entries\nMenuButton \"Included\" ActTxt \"+Inc\"\n";
  }
  ::setenv("QUELM_WRK", dir.path().c_str(), 1);
  std::string text = kFullMenu;
  // The include line is written with @ in kFullMenu and gets its # here. The first @ in the text
  // is the one replaced, so no other may stand before it.
  text.replace(text.find('@'), 1, "#");
  MenuItem* bar = ParseText(text);
  ::unsetenv("QUELM_WRK");
  ASSERT_NE(bar, nullptr);
  MenuItem* root = menuTree.root.get();
  EXPECT_EQ(root->programName, "APPL");
  EXPECT_EQ(root->startupKind, 1);
  EXPECT_STREQ(LxJnlExtension(), ".JNL");
  EXPECT_EQ(startupDialog.nameField->data->typeList,
            (TextList{"*.MOD", "Database files (*.MOD)"}));
  // An action text is the item's ActTxt with a suffix for the kind of callback: 2 gives "+Upd" and
  // 1 gives "+Acc".
  EXPECT_EQ(*LxCbkActionTxt(startupDialog.dialog, 2), "Initiate+Upd");
  EXPECT_EQ(*LxCbkActionTxt(startupDialog.okButton, 1), "Initiate+Acc");
  EXPECT_EQ(startupDialog.okButton->cbkAcc, "KCINIT");

  MenuItem* session = Child(bar, "Session");
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->ifState, (TextList{"All", "Code"}));
  ASSERT_NE(Child(session, "Included"), nullptr);
  // The text is put together down the tree: "Ses" from the pull-down, "+Inc" from the included
  // button, "+Acc" for the callback.
  EXPECT_EQ(*LxCbkActionTxt(Child(session, "Included"), 1), "Ses+Inc+Acc");
  // Order: Open, the copy's holder, the included entry, Quit.
  ASSERT_EQ(session->children.size(), 4u);
  EXPECT_EQ(session->children[2]->label.front(), "Included");
  MenuItem* quit = Child(session, "Quit");
  // The Exit attribute also records the item as the tree's one exit item.
  EXPECT_EQ(menuTree.exitItem, quit);

  // The labelled block went to the first reference, with its attribute;
  // the second reference got a copy.
  MenuItem* first = session->children[1]->children.front().get();
  ASSERT_EQ(first->itemType, ItemType::DialogBox);
  EXPECT_EQ(first->label.front(), "Pick Member");
  EXPECT_EQ(first->graphics, 1);
  EXPECT_EQ(session->children[1]->graphics, 1);  // the holder as well
  MenuItem* view = Child(bar, "View");
  // A RefCopy leaves a holder item in the menu with the dialog as its child, hence two steps down
  // to reach the copy.
  MenuItem* copy = view->children.front()->children.front().get();
  EXPECT_EQ(copy->label.front(), "Pick Member");
  // Each reference passes on its own attribute: Select here, Graphics at the first one.
  EXPECT_EQ(copy->select, 1);
  // This goes the other way: the IfFlag is written on the dialog in the block, and the holder
  // takes it over.
  EXPECT_EQ(view->children.front()->ifFlag, TextList{"Model"});
  // A lookup by block name gives the dialog at the first reference, not the copy.
  EXPECT_EQ(LxDialogFind("Picker"), first);

  MenuItem* open = LxMenuFirstChild(Child(session, "Open"));
  // A doubled quote inside a string stands for one quote character.
  EXPECT_EQ(open->data->topLabel, "Open a \"results\" file");
  EXPECT_EQ(open->data->posGlob, (Position{2.0f, 3.0f}));
  // With x0 = 2 and dx = -(1 - 3) + 0.5 = 2.5, the sum x0 + dx is 4.5.
  EXPECT_EQ(LxFindByIdent(open, "Dir")->data->posInp, (Position{4.5f, 2.5f}));
  EXPECT_EQ(LxFindByIdent(open, "File")->data->typeList,
            (TextList{"*.qin", "Results (*.qin)"}));
  // The two remaining kinds: 1 stands for < and 3 for >, the ends that leave out their own value.
  // So <0:1e5] is {1, 0, 4, 1e5} and [1:100> is {2, 1, 3, 100}.
  EXPECT_EQ(LxFindByIdent(open, "Lim")->data->bounds, (Bounds{{1, 0.0, 4, 1e5}}));
  EXPECT_EQ(LxFindByIdent(open, "Steps")->data->bounds, (Bounds{{2, 1.0, 3, 100.0}}));
  EXPECT_EQ(LxFindByIdent(open, "Table")->data->bounds, (Bounds{{2, 0.0, 0, 0.0}, {0, 0.0, 4, 9.0}}));
  MenuItem* full = Child(LxFindByIdent(open, "Kind"), "Full");
  // The jump points to the dialog itself and makes no copy, although the Picker block stands at
  // the end of the text.
  EXPECT_EQ(full->data->jumpDialog, first);
  // The stored label remains "Full"; the three dots belong to the displayed form.
  EXPECT_EQ(*LxDisplayLabel(full), "Full...");
  EXPECT_EQ(LxFindByIdent(open, "Factors")->data->typeSlots[0], FieldType::Real);
  // PopUp builds nothing of its own: it adds to the item before it.
  EXPECT_NE(Child(bar, "Inside"), nullptr);
  // The prompt of the PopUp has replaced the "KV> " given on the MenuBar.
  EXPECT_EQ(bar->prompt, TextList{"P> "});
  // The tool bar hangs under the main window, beside the menu bar, so it cannot be reached from
  // bar.
  MenuItem* tools = menuTree.mainWindow->children.front().get();
  ASSERT_EQ(tools->itemType, ItemType::ToolBar);
  EXPECT_NE(Child(tools, "Redraw"), nullptr);
}

// A labelled block that is referred to twice and itself refers to a block
// (and jumps to a dialog) defined after it: the copy at the second
// reference gets the inner block and the jump as the first one does, in
// the place the reference stands.
TEST_F(Language, CopiesOfABlockGetTheBlocksItRefersToLater) {
  MenuItem* bar = ParseText(R"MENU(APPL:
MenuBar "Main" {
  PullDownMenu "One" { PushButton "Sets" { RefCopy DialogBox SetSelect } }
  PullDownMenu "Two" { PushButton "Sets" { RefCopy DialogBox SetSelect } }
  PullDownMenu "Three" { PushButton "Other" { RefCopy DialogBox Other } }
}
SetSelect: {
  DialogBox "Set Selection" {
    Name "Set Name" Ident "SetNam"
    RefCopy Selection Sel
    PushButton "More" { RefJump DialogBox Other }
    PushButton "Close" Delete
  }
}
Sel: {
  Selection "Members" Action ("Only","Include") {
    PushButton "All" Return
  }
}
Other: {
  DialogBox "Other" { Label "L" }
}
)MENU");
  ASSERT_NE(bar, nullptr);
  MenuItem* other = LxDialogFind("Other");
  ASSERT_NE(other, nullptr);
  // "One" holds the first reference and "Two" the copy; the same checks on both show that they do
  // not differ.
  for (const char* menu : {"One", "Two"}) {
    SCOPED_TRACE(menu);
    MenuItem* button = Child(Child(bar, menu), "Sets");
    ASSERT_NE(button, nullptr);
    MenuItem* dialog = LxMenuFirstChild(button);
    ASSERT_NE(dialog, nullptr);
    // Name, the Selection from Sel, More and Close. If the Selection were added at the end
    // instead, More would be at index 1 and the checks below would fail.
    ASSERT_EQ(dialog->children.size(), 4u);
    EXPECT_EQ(dialog->children[0]->ident, TextList{"SetNam"});
    MenuItem* selection = dialog->children[1].get();
    EXPECT_EQ(selection->itemType, ItemType::Selection);
    EXPECT_NE(Child(selection, "All"), nullptr);
    // Both buttons must lead to the same dialog, the one LxDialogFind returns.
    EXPECT_EQ(dialog->children[2]->data->jumpDialog, other);
    EXPECT_EQ(dialog->children[3]->label.front(), "Close");
  }
}

// Each bad description ends the program with exit code 1 after one box
// captioned "Error in menu file", which line mode writes to the error stream.
struct BadMenu {
  const char* name;
  const char* text;
  // The pattern may match anywhere in the output. Cases framed by ^ and $ fix the whole output,
  // and so also show that nothing else was written.
  const char* expected;  // regular expression over the error stream
};

// A description that is wrongly accepted returns from the parse and ends with code 0, which fails
// the check for code 1.
void ParseAndExit(const char* text) {
  ParseText(text);
  std::exit(0);
}

TEST_F(Language, BadDescriptionsStopWithCodeOne) {
  const BadMenu cases[] = {
      {"real width", "P:\nMenuBar {\n MenuButton \"A\" Width 8.5\n}\n",
       "Error in menu file: syntax error\nError near line 3 in the built-in menu description"},
      {"no RefCopy", "P:\nMenuBar { MenuButton \"A\" }\nX: { DialogBox \"D\" { Label \"L\" } }\n",
       "There is no RefCopy to: X\nError near line 3"},
      {"width on menu button", "P:\nMenuBar {\n MenuButton \"A\" Width 20\n}\n",
       "^Error in menu file: The Width attribute cannot be used with MenuButton\n"
       "Error near line 4 in the built-in menu description\n\n$"},
      {"fixed menu", "P:\nMenuBar { FixedMenu \"F\" }\n",
       "The menu item FixedMenu is not yet implemented\nError near line 2"},
      {"RefJump in menu button",
       "P:\nMenuBar { MenuButton \"M\" { RefJump DialogBox X } }\n",
       "^Error in menu file: Cannot set a RefJump on a menuitem of type: MenuButton\n"
       "Error near line 2 in the built-in menu description\n\n$"},
      {"empty string", "P:\nMenuBar {\n MenuButton \"\" }\n",
       "^Error in menu file: SCAN:Character constant cannot be empty.Line 3\n"
       "Error near line 3 in the built-in menu description\n\n$"},
      {"case note", "P:\ndialogbox \"D\"\n",
       "NOTE: dialogbox looks like DialogBox, but uses different case.\nsyntax error\n"},
      {"label on separator", "P:\nMenuBar { PullDownMenu \"A\" { Separator \"S\" } }\n",
       "Separator cannot have a label.\n"},
      {"field without label", "P:\nMenuBar { MenuButton \"B\" { DialogBox \"D\" { Integer } } }\n",
       "Integer must have a label.\n"},
      {"wrong parent", "P:\nMenuBar { RadioButton \"R\" }\n",
       "RadioButton cannot be a child of: MenuBar"},
      {"no list", "P:\nMenuBar { MenuButton \"B\" { DialogBox \"D\" { ListBox \"L\" List \"Nope\" } } }\n",
       "There is no List with Ident: Nope\nError in the argument for the List attribute in "
       "ListBox declaration"},
      {"bad type", "P:\nDefineList \"L\" Ident \"L\" Type \"Colour\"\nMenuBar { MenuButton \"B\" }\n",
       "Illegal type specification: Colour\nError in the argument for the Type attribute"},
      {"unclosed include", "P:\n#include \"no-such.mnu\"\n", "Cannot open menu file: no-such.mnu"},
      {"no menu bar", "P:\nx = 1\n", "defines no MenuBar"},
      {"ref attribute refused",
       "P:\nMenuBar { PullDownMenu \"A\" { RefCopy DialogBox X Exit } }\n"
       "X: { DialogBox \"D\" { Label \"L\" } }\n",
       "Cannot set attribute from Ref: X at approx. line number 2"},
      {"too many ref attributes",
       "P:\nMenuBar { PullDownMenu \"A\" { RefCopy DialogBox X Exit Exit Exit Exit Exit Exit Exit "
       "Exit Exit Exit Exit Exit Exit Exit Exit Exit Exit Exit Exit Exit Exit } }\n",
       "^Error in menu file: Too many attributes on Ref: X\nOnly 20 attributes allowed.\n"
       "Error near line 2 in the built-in menu description\n\n$"},
  };
  for (const BadMenu& c : cases) {
    // Each case has a process of its own, so the exit ends that case alone and no half-built tree
    // reaches the next one.
    EXPECT_EXIT(ParseAndExit(c.text), ::testing::ExitedWithCode(1), c.expected) << c.name;
  }
}

// A character the language does not know is skipped with a notice; the
// description is parsed on.
TEST_F(Language, UnknownCharacterIsSkippedWithANotice) {
  ::testing::internal::CaptureStderr();
  // The 36 in the notice is the character code of $. The button after it must still be built.
  MenuItem* bar = ParseText("P:\nMenuBar { $ MenuButton \"A\" }\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "bad switch Lxzlook 36\n");
  EXPECT_NE(Child(bar, "A"), nullptr);
}

TEST_F(Language, IncludedFileErrorNamesTheChain) {
  kvtest::TempDir dir;
  {
    std::ofstream inc(dir.path() + "/bad.mnu");
    inc << "\n  MenuButton \"A\" Width 1.5\n";
  }
  ::setenv("QUELM_WRK", dir.path().c_str(), 1);
  // The child process inherits QUELM_WRK, so it is removed only after this statement.
  EXPECT_EXIT(ParseAndExit("P:\nMenuBar {\n#include \"bad.mnu\"\n}\n"),
              ::testing::ExitedWithCode(1),
              "syntax error\nError near line 2 in .*/bad.mnu\nIncluded at line 3 in the built-in "
              "menu description\n");
  ::unsetenv("QUELM_WRK");
}

// An include that names itself would nest until the files run out.
TEST_F(Language, RecursiveIncludeIsRefused) {
  kvtest::TempDir dir;
  {
    std::ofstream inc(dir.path() + "/self.mnu");
    inc << "#include \"self.mnu\"\n";
  }
  ::setenv("QUELM_WRK", dir.path().c_str(), 1);
  // The parse must stop by itself at a depth limit, with a message that names the file.
  EXPECT_EXIT(ParseAndExit("P:\nMenuBar {\n#include \"self.mnu\"\n}\n"),
              ::testing::ExitedWithCode(1), "Include files nested too deeply: self.mnu");
  ::unsetenv("QUELM_WRK");
}

TEST_F(Language, DeepNestingIsAMenuErrorNotACrash) {
  std::string text = "P:\nMenuBar { MenuButton \"B\" Graphics PosLab(";
  // The 600 opening and 600 closing parentheses balance, so depth is the one thing wrong with this
  // position.
  text.append(600, '(').append("1").append(600, ')').append(",1) }\n");
  EXPECT_EXIT(ParseAndExit(text.c_str()), ::testing::ExitedWithCode(1), "stack overflow");
}

TEST_F(Language, MenuFileArgumentIsReadInsteadOfTheBuiltInText) {
  kvtest::TempDir dir;
  const std::string path = dir.path() + "/app.mnu";
  {
    std::ofstream f(path);
    f << "FROMFILE:\nMenuBar { MenuButton \"Only\" }\n";
  }
  // The argument has to be parsed before LxMenuParse runs, since the parse takes its source from
  // it.
  ASSERT_EQ(utilka::ArgParseLine(("/MENUFILE=\"" + path + "\"").c_str()), 0);
  // The root and main window are made by hand because no text is handed over here: LxMenuParse has
  // to find its own source.
  MenuItem* root = LxMenuItemAlloc(nullptr, ItemType::Root);
  MenuItem* mw = LxMenuItemAlloc(root, ItemType::MainWindow);
  MenuItem* bar = LxMenuParse(mw);
  // The program name comes from the first line of the description and so shows which source was
  // read.
  EXPECT_EQ(root->programName, "FROMFILE");
  EXPECT_NE(Child(bar, "Only"), nullptr);
}

}  // namespace
