// Line mode: selection items (action words, parentheses, default action,
// journal) and prompt-field list boxes (rows in turn, rows by name, the
// hidden field, the value store).
#include <unistd.h>

#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"
#include "lorvix/cbk/store.h"
#include "lorvix/menu/menuparse.h"
#include "lorvix/tty/selection.h"

namespace {

using kvtest::Input;
using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

// One record per run of SelectionCbk, in call order. The field objects holds "-" when the store
// gave no text for Objects, so a test can tell a missing value from a typed one.
struct Call {
  std::string action;
  std::string objects;
};
// The callback is a plain function with no access to the fixture, so its records live in a global,
// which SetUp clears because it outlives a test.
std::vector<Call> gSelectionCalls;
int gRefuse = 0;  // the selection callback refuses the next calls

// The selection's accept callback: records the action text and the object
// value it finds in the store; a LIST names the objects it shows.
void SelectionCbk(const char* action, int& status) {
  std::optional<std::string> obj;
  // A nonzero return means no text could be read. The reset then makes the record show "-", which
  // is what the tests with list boxes as objects expect.
  if (lorvix::LxAiGetTxt("Objects", obj) != 0) obj.reset();
  gSelectionCalls.push_back({action, obj.value_or("-")});
  // The action text is joined from the menu path, as in "Sel+Mem+List+Acc", so the plus signs on
  // both sides pick out the action word itself.
  if (std::string(action).find("+List+") != std::string::npos) {
    lorvix::LxAiPutTvc("ShowThese", strlib::TxtArray{"X", "Y", "Z"}, 3);
    const std::vector<std::int32_t> marks = {0, 1, 0};
    lorvix::LxAiPutIvc("ShowSelect", marks, 3);
  }
  // The status is set before the count goes down, so gRefuse = 1 refuses exactly one call and the
  // next one is accepted. The call is recorded above in either case.
  status = gRefuse > 0 ? 1 : 0;
  if (gRefuse > 0) --gRefuse;
}

using kvtest::FileText;

// Builds Select > Members... with a selection and one object field named Objects. The action texts
// along the path add up: "Sel", "+Mem", the button's "+Only" and the closing "+Acc" give the
// "Sel+Mem+Only+Acc" that the tests compare.
class Selection : public LineMode {
 protected:
  void SetUp() override {
    // Has to run first: it creates root_ and bar_, on which the items below hang, and resets the
    // journal, which would undo a stream set before it.
    LineMode::SetUp();
    gSelectionCalls.clear();
    gRefuse = 0;
    invoka::InvokaRegister(static_cast<invoka::Callback2>(SelectionCbk), "SELCB",
                           invoka::kKindString);
    // The process id keeps test processes that run side by side from writing to the same journal
    // file.
    path_ = ::testing::TempDir() + "sel_" + std::to_string(::getpid()) + ".jnl";
    lorvix::journal.stream = std::fopen(path_.c_str(), "w");
    lorvix::journal.name = path_;
    MenuItem* pull = Item(bar_, ItemType::PullDown, "Select");
    pull->actTxt = "Sel";
    MenuItem* button = Item(pull, ItemType::PushButton, "Members...");
    MenuItem* dialog = Item(button, ItemType::DialogBox, "Members");
    dialog->actTxt = "+Mem";
    sel_ = Item(dialog, ItemType::Selection, "Members");
    sel_->cbkAcc = "SELCB";
    obj_ = Field(sel_, "Objects", 4);
    // The spelling is mixed, yet the buttons come out as "Include" and "Exclude". The action texts
    // are built from that form, so "EXCLUDE" here is recorded as "+Exclude".
    sel_->data->action = {"Only", "include", "EXCLUDE", "List", "Clear"};
    // Also makes the action buttons from the names above, so it must follow that assignment. A
    // test that adds a selection later has to call it again before that selection has buttons.
    lorvix::LxItemValueOpsInstall(root_);
  }
  void TearDown() override {
    // The base class resets the journal before the file it was writing to is removed.
    LineMode::TearDown();
    std::remove(path_.c_str());
  }
  std::string Journal() {
    // FileText opens the file a second time and sees just what has reached it, so text still in
    // the stream's buffer must be flushed first.
    std::fflush(lorvix::journal.stream);
    return FileText(path_);
  }
  // Joins each record to one string, action first and object after a blank, such as
  // "Sel+Mem+Only+Acc A", so a whole sequence of calls is compared at once.
  std::vector<std::string> Actions() {
    std::vector<std::string> out;
    for (const Call& c : gSelectionCalls) out.push_back(c.action + " " + c.objects);
    return out;
  }
  std::string path_;
  // Points into the menu tree, whose items are held by their parent's children. It is of no use
  // once the tree is reset, as ParsedMenu does.
  MenuItem* sel_ = nullptr;
  MenuItem* obj_ = nullptr;
};

TEST_F(Selection, ActionButtonsComeBeforeTheObjectItem) {
  // Five buttons and the object field. This is an assertion that stops the test because the loop
  // below indexes the first five children.
  ASSERT_EQ(sel_->children.size(), 6u);
  const char* names[] = {"Only", "Include", "Exclude", "List", "Clear"};
  for (int i = 0; i < 5; ++i) {
    const MenuItem* b = sel_->children[static_cast<std::size_t>(i)].get();
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(b->itemType, ItemType::PushButton);
    EXPECT_EQ(b->label, lorvix::TextList{names[i]});
    EXPECT_EQ(b->ident, lorvix::TextList{names[i]});
    EXPECT_EQ(*b->actTxt, std::string("+") + names[i]);
    EXPECT_EQ(*b->cbkAcc, "SELCB");
    // Index 3 is List, the one action marked as not logged. The journal tests below rely on this
    // when LIST leaves no trace.
    EXPECT_EQ(b->noLog, i == 3 ? 1 : 0);
  }
  EXPECT_EQ(*sel_->children[0]->tip, "Select only the specified objects");
  // SetUp adds the field before the buttons exist, so its place at the end shows that the buttons
  // are inserted in front of it.
  EXPECT_EQ(sel_->children.back().get(), obj_);
  EXPECT_EQ(lorvix::LxSelectionObject(sel_), obj_);
  // A second install makes no second buttons.
  lorvix::LxItemValueOpsInstall(root_);
  EXPECT_EQ(sel_->children.size(), 6u);
}

TEST_F(Selection, NameThatIsNoActionIsRefused) {
  // A second selection in the same dialog, so that sel_ and its buttons stay as SetUp made them.
  MenuItem* other = Item(sel_->parent, ItemType::Selection, "Other");
  // A known name stands beside the unknown one: the message quotes Bogus and not Only.
  other->data->action = {"Only", "Bogus"};
  EXPECT_EQ(lorvix::LxSelectionCreateButtons(other), 0);
  EXPECT_EQ(Err(), "Illegal Action label: Bogus   in Selection item\n");
}

TEST_F(Selection, OnlyThenABareObjectIncludes) {
  // Only Only, Include and Exclude can be chosen now.
  lorvix::availability.currentState = "Code";
  // The state "Fat" differs from the current state "Code", so List and Clear are unavailable and
  // LxSelectionOffered leaves them out.
  sel_->children[3]->ifState = {"Fat"};
  sel_->children[4]->ifState = {"Fat"};
  EXPECT_EQ(lorvix::LxSelectionOffered(sel_), (lorvix::TextList{"Only", "Include", "Exclude"}));
  lorvix::LxTtyProcessLine("sel mem ONLY A");
  // Without an action word the default action runs, here Include, so C is added to the selection
  // that ONLY A has just set.
  lorvix::LxTtyProcessLine("sel mem C");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Only+Acc A", "Sel+Mem+Include+Acc C"}));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  // The second line is written without INCLUDE, just as it was typed. Replaying it therefore
  // depends on Include being the default action at that point.
  EXPECT_EQ(Journal(), "SELECT MEMBERS ONLY A\nSELECT MEMBERS C\n");
  // Inside parentheses the default action Only becomes Include once applied.
  gSelectionCalls.clear();
  lorvix::LxTtyProcessLine("sel mem ( ONLY A B )");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Only+Acc A", "Sel+Mem+Include+Acc B"}));
}

TEST_F(Selection, OperationsInParenthesesJournalNoList) {
  lorvix::LxTtyProcessLine("sel mem ( EXCLUDE X LIST Y )");
  // Each operation is applied as soon as its object is complete, without waiting for the closing
  // parenthesis, so there are two calls in the order typed.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Exclude+Acc X", "Sel+Mem+List+Acc Y"}));
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( EXCLUDE X )\n");
  // Y is in parentheses because SelectionCbk marks the second of its three names with {0, 1, 0},
  // not because Y was typed after LIST.
  EXPECT_NE(Out().find("Available values (selected values are shown in parentheses):\n"
                       "     X     (Y)   Z     \n"),
            std::string::npos);
  EXPECT_FALSE(lorvix::LxSelectionOpen(sel_));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  // The journal replays the same operations, LIST left out.
  gSelectionCalls.clear();
  lorvix::LxTtyProcessLine("SELECT MEMBERS ( EXCLUDE X )");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Exclude+Acc X"}));
  // The journal file is not emptied between the two lines, so the expected text holds both. The
  // call records were cleared and show the replay alone.
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( EXCLUDE X )\nSELECT MEMBERS ( EXCLUDE X )\n");
}

TEST_F(Selection, ListAloneIsNotJournalled) {
  lorvix::LxTtyProcessLine("sel mem LIST Y");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+List+Acc Y"}));
  // With LIST as the sole operation nothing is written, not even the path SELECT MEMBERS.
  EXPECT_EQ(Journal(), "");
}

TEST_F(Selection, StatusesOfTheTokens) {
  // In these cases status 3 means the token was refused, 4 that it was taken and more input may
  // follow, and 5 that the input is complete and can be applied.
  struct Case {
    const char* in;
    int status;
    const char* error;    // on the error stream
    const char* warning;  // on the output stream
  };
  // The token processor applies the operation when its objects are complete.
  const Case cases[] = {
      {"EXCLUDE", 4, "", ""},
      {"(", 3, "", "Selection start: ( cannot be set after first input.\n"},
      {"X", 5, "", ""},
      {"(", 4, "", ""},
      {"(", 4, "", "Repeated use of selection start: ( ignored.\n"},
      {"CLEAR", 4, "", ""},
      {")", 5, "", ""},
      {"CLEAR", 5, "", ""},
      {"INTERSECT", 5, "", ""},
      {"'only'", 5, "", ""},
      {"1abc!", 3, "Objects: 1abc! is not a name.\n", ""},
  };
  // The cases run on one selection without a reset, so their order matters. The first "(" is
  // refused because EXCLUDE is already in progress; after X has completed that operation the same
  // token is accepted, and a repeated one draws a warning.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Drops the messages of the case before, since both streams are compared in full below.
    ClearOutput();
    lorvix::LxTtyToken t;
    const int status = Input(sel_, c.in, &t);
    EXPECT_EQ(status, c.status);
    // Input handles a single token and leaves the applying to its caller, so the test does it
    // here. CLEAR takes no objects: the X recorded with it is the value still in the store from
    // EXCLUDE X.
    if (status == 5) lorvix::LxSelectionComplete(sel_);
    EXPECT_EQ(Err(), c.error);
    EXPECT_EQ(Out(), c.warning);
  }
  // Actions not offered, and quoted words, are objects.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Exclude+Acc X", "Sel+Mem+Clear+Acc X",
                                                 "Sel+Mem+Clear+Acc X",
                                                 "Sel+Mem+Include+Acc INTERSECT",
                                                 "Sel+Mem+Include+Acc only"}));
}

TEST_F(Selection, AbbreviatedAmbiguousAndWildcardActions) {
  lorvix::LxTtyToken t;
  EXPECT_EQ(Input(sel_, "exc", &t), 4);
  // The token is rewritten to the full action word, so code that reads it afterwards sees EXCLUDE
  // and not the abbreviation.
  EXPECT_EQ(*t.raw, "EXCLUDE");
  // Just LIST begins with L, so the pattern is unique. It is accepted although EXCLUDE still waits
  // for its objects.
  EXPECT_EQ(Input(sel_, "L*", &t), 4);
  EXPECT_EQ(*t.raw, "LIST");
  // The letter L occurs in all five action words, so this pattern cannot choose one and the token
  // is refused.
  EXPECT_EQ(Input(sel_, "*L*", &t), 3);
  EXPECT_EQ(Err(), "Ambiguous input: *L*\n");
}

TEST_F(Selection, UndoAndAbortInsideParentheses) {
  // "<<<" takes back the operation in progress only.
  lorvix::LxTtyProcessLine("sel mem ( EXCLUDE <<< INCLUDE Z )");
  // EXCLUDE had no object yet when it was taken back, so the callback never ran for it and the
  // journal shows INCLUDE alone.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Include+Acc Z"}));
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( INCLUDE Z )\n");
  // Without an operation in progress it closes the parentheses.
  gSelectionCalls.clear();
  lorvix::LxTtyProcessLine("sel mem ( EXCLUDE X <<<");
  // X had completed EXCLUDE, which left nothing to take back. The same token then acts like ")":
  // the selection ends and its applied operation is journalled.
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( INCLUDE Z )\nSELECT MEMBERS ( EXCLUDE X )\n");
  // ".." leaves the selection reset and journals nothing.
  lorvix::LxTtyProcessLine("sel mem ( EXCLUDE X");
  // The end of a line does not close the parentheses; the selection stays open and would take
  // further operations from the next line.
  EXPECT_TRUE(lorvix::LxSelectionOpen(sel_));
  // EXCLUDE X has already been applied by now. The ".." that follows clears the selection's state
  // and the pending journal text.
  EXPECT_TRUE(lorvix::LxSelectionApplied(sel_));
  lorvix::LxTtyProcessLine("..");
  EXPECT_FALSE(lorvix::LxSelectionOpen(sel_));
  EXPECT_FALSE(lorvix::LxSelectionApplied(sel_));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_FALSE(lorvix::LxJnlPending());
  // The prompt names the default action again, so EXCLUDE does not carry over into the next use of
  // the selection.
  EXPECT_EQ(lorvix::LxTtyItemPrompt(sel_), "Members (Include)");
}

TEST_F(Selection, RefusedActionInParenthesesIsNotJournalled) {
  gRefuse = 1;
  lorvix::LxTtyProcessLine("sel mem ( EXCLUDE X INCLUDE Y )");
  // The refusal of the first operation does not stop the line: INCLUDE Y is still applied, and it
  // alone reaches the journal.
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Mem+Exclude+Acc X", "Sel+Mem+Include+Acc Y"}));
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( INCLUDE Y )\n");
}

TEST_F(Selection, PromptDefaultAndWords) {
  lorvix::LxTtyProcessLine("sel mem");
  // The word in parentheses is the action a bare object would get. It changes to Exclude below
  // once that word is entered.
  EXPECT_EQ(lorvix::LxTtyPrompt(), "Members (Include)? ");
  lorvix::LxTtyProcessLine("(");
  // The text between the slashes is the default answer, which inside parentheses is the closing
  // one.
  EXPECT_EQ(lorvix::LxTtyPrompt(), "Members (Include)? /)/");
  lorvix::LxTtyProcessLine("EXCLUDE");
  EXPECT_EQ(lorvix::LxTtyPrompt(), "Members (Exclude)? /)/");
  EXPECT_EQ(lorvix::LxTtyItemChoices(sel_),
            (std::vector<std::string>{")", "ONLY", "INCLUDE", "EXCLUDE", "LIST", "CLEAR"}));
  // ":" takes the default ")" and ends the selection.
  lorvix::LxTtyProcessLine(":");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  // EXCLUDE was given no objects, so the callback never ran, yet the word stays in the journal
  // line below.
  EXPECT_TRUE(gSelectionCalls.empty());
  EXPECT_EQ(Journal(), "SELECT MEMBERS ( EXCLUDE )\n");
  // Outside parentheses the default is the object item's.
  obj_->defaults = {"M1"};
  EXPECT_EQ(lorvix::LxTtyItemDefault(sel_).value_or("-"), "M1");
  // The first choice follows the state of the selection: "(" while it is closed, ")" while it is
  // open.
  EXPECT_EQ(lorvix::LxTtyItemChoices(sel_).front(), "(");
}

TEST_F(Selection, ChoicesAndHelp) {
  // No filter is given, so the action words are listed first, then after "or" what the object item
  // accepts.
  lorvix::LxTtyItemShowChoices(sel_, std::nullopt);
  EXPECT_EQ(Out(), "\n     ONLY      INCLUDE   EXCLUDE   LIST      CLEAR     \n"
                   "  or\n     <NAME> not longer than 80 characters.\n");
  ClearOutput();
  // The filter keeps the words that begin with "o" in either case: ONLY is explained and EXCLUDE
  // is not.
  lorvix::LxTtyItemHelp(sel_, std::string("o"));
  EXPECT_NE(Out().find("     ONLY      <objects>  Set the current selection to <objects>.\n"),
            std::string::npos);
  EXPECT_EQ(Out().find("EXCLUDE   <objects>"), std::string::npos);
  ClearOutput();
  lorvix::LxTtyItemHelp(sel_, std::nullopt);
  const std::string h = Out();
  EXPECT_NE(h.find(" Members "), std::string::npos);
  // The line for bare <objects> repeats the text of INCLUDE because that is the default action
  // here.
  EXPECT_NE(h.find("     INCLUDE   <objects>  Include <objects> in the current selection.\n"
                   "     <objects>            Include <objects> in the current selection.\n"),
            std::string::npos);
  EXPECT_NE(h.find("     CLEAR                Clear the current selection.\n"), std::string::npos);
  EXPECT_NE(h.find("     " + std::string(65, '-') + "\n"), std::string::npos);
}

// An object item that wants more than one word: the selection goes on there
// and takes the operation back when the objects are complete.
TEST_F(Selection, ObjectItemThatWantsMoreInput) {
  // Neither this menu nor its dialog has an action text, so the calls below start directly with
  // "+Exclude".
  MenuItem* pull = Item(bar_, ItemType::PullDown, "Weights");
  MenuItem* button = Item(pull, ItemType::PushButton, "Parts...");
  MenuItem* dialog = Item(button, ItemType::DialogBox, "Parts");
  MenuItem* parts = Item(dialog, ItemType::Selection, "Parts");
  parts->cbkAcc = "SELCB";
  parts->data->action = {"Include", "Exclude"};
  MenuItem* box = Item(parts, ItemType::PFListBox, "Rows");
  lorvix::LxItemValueOpsInstall(root_);
  lorvix::PFListLine& p = lorvix::LxPFListLine(box);
  p.rows = {"A", "B"};
  p.values = {"0", "0"};
  lorvix::LxTtyProcessLine("wei par ( EXCLUDE 1");
  // The 1 answered row A and row B is still open, so line mode stands at the box and EXCLUDE is
  // not applied yet.
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), box);
  lorvix::LxTtyProcessLine("2");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), parts);
  // The objects are rows of a box with no item named Objects in this menu, hence the "-".
  EXPECT_EQ(Actions(), (std::vector<std::string>{"+Exclude+Acc -"}));
  // "<<<" at the object item takes back the operation in progress.
  lorvix::LxTtyProcessLine("INCLUDE 3 <<<");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), parts);
  lorvix::LxTtyProcessLine(")");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"+Exclude+Acc -"}));
  EXPECT_EQ(Journal(), "WEIGHTS PARTS ( EXCLUDE 1 2 )\n");
  // INCLUDE was taken back, but the 3 typed for row A stays in the box: values go from {"1", "2"}
  // to {"3", "2"}. The undo concerns the action and its journal text, not the row.
  EXPECT_EQ(p.values, (lorvix::TextList{"3", "2"}));
}

// Objects from a multiple list box: the journal replays the same action.
TEST_F(Selection, MultipleListBoxObjectsReplayAsTyped) {
  MenuItem* names = Item(root_, ItemType::DefineList, "Names");
  names->ident = {"Names"};
  names->data->fieldType = lorvix::FieldType::Name;
  names->data->values = {"A1", "A2", "B1"};
  names->data->filled = 1;
  MenuItem* pull = Item(bar_, ItemType::PullDown, "Pick");
  MenuItem* button = Item(pull, ItemType::PushButton, "Parts...");
  MenuItem* dialog = Item(button, ItemType::DialogBox, "Parts");
  MenuItem* parts = Item(dialog, ItemType::Selection, "Parts");
  parts->cbkAcc = "SELCB";
  parts->data->action = {"Only", "Include", "Exclude"};
  MenuItem* list = Item(parts, ItemType::MListBox, "Objects");
  list->ident = {"Objects"};
  // The box gets its alternatives through the name of the list defined above, which must match
  // that list's ident.
  list->data->list = {"Names"};
  lorvix::LxItemValueOpsInstall(root_);
  lorvix::LxTtyProcessLine("pick par ONLY A*");
  const std::string first = Journal();
  // The pattern is journalled as typed and not as A1 A2, so a replay matches it against the list's
  // values at that time.
  EXPECT_EQ(first, "PICK PARTS ONLY A*\n");
  lorvix::LxTtyProcessLine(first);
  EXPECT_EQ(Actions(), (std::vector<std::string>{"+Only+Acc -", "+Only+Acc -"}));
  // A1 and A2 match A*, B1 does not. The replay leaves the same two names, without doubling them.
  EXPECT_EQ(lorvix::LxListState(list).sel.selected, (lorvix::TextList{"A1", "A2"}));
}

// The menu language names the actions; line mode makes their buttons.
TEST_F(Selection, BuiltFromTheMenuLanguage) {
  static constexpr const char* kMenu[] = {
      "PROG:",
      "MenuBar {",
      "  PullDownMenu \"Select\" ActTxt \"Sel\" {",
      "    PushButton \"Joints...\" {",
      "      DialogBox \"Joints\" ActTxt \"+Jnt\" {",
      "        Selection \"Joints\" Action (\"ONLY\", \"exclude\") CbkAcc SELCB {",
      "          Name \"Objects\" Ident \"Objects\"",
      "        }",
      "        PFListBox \"Factors\" Ident \"Factors\" Select Type (\"Integer\")",
      "      }",
      "    }",
      "  }",
      "}",
  };
  // ParsedMenu replaces the tree that SetUp built, so bar_, sel_ and obj_ no longer belong to the
  // menu in use. The returned bar takes their place.
  MenuItem* bar = ParsedMenu(kMenu);
  ASSERT_NE(bar, nullptr);
  lorvix::LxTtyProcessLine("sel joi ex J1");
  EXPECT_EQ(Actions(), (std::vector<std::string>{"Sel+Jnt+Exclude+Acc J1"}));
  // Applying the selection does not end the dialog: line mode moves on to its next item, the list
  // box.
  EXPECT_EQ(lorvix::LxTtyItemPrompt(lorvix::LxTtyCurrentNode()), "Factors");
  lorvix::PFListLine& p = lorvix::LxPFListLine(lorvix::LxTtyCurrentNode());
  p.rows = {"K1", "K2"};
  p.values = {"1", "2"};
  // The box has Select, so the first word names the row, in either case, and the second is its
  // value. As the last item of the dialog it then brings line mode back to the bar.
  lorvix::LxTtyProcessLine("k2 7");
  EXPECT_EQ(p.values, (lorvix::TextList{"1", "7"}));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar);
  // Two input lines become one journal line because they belong to one pass through the dialog.
  // The row appears as K2, its name in the list, although k2 was typed.
  EXPECT_EQ(Journal(), "SELECT JOINTS EXCLUDE J1 K2 7\n");
}

// The objects' callback of a radio box: the chosen alternative and the
// fields that belong to it.
std::vector<std::string> gGroupCalls;
// Builds one text per call, such as "Sel+Lcs+Only+Acc Group 1 3 1". Just the fields of the chosen
// button are read, and a value the store cannot give appears as "-".
void GroupCbk(const char* action, int& status) {
  std::optional<std::string> option, name;
  lorvix::LxAiGetTxt("LcsOpt", option);
  std::string call = std::string(action) + " " + option.value_or("-");
  if (option == "Group") {
    for (const char* id : {"First", "Last", "Step"}) {
      std::int32_t v = 0;
      call += lorvix::LxAiGetInt(id, v) == 0 ? " " + std::to_string(v) : std::string(" -");
    }
  } else if (option == "Load Case") {
    lorvix::LxAiGetTxt("LoadC", name);
    call += " " + name.value_or("-");
  }
  gGroupCalls.push_back(call);
  status = 0;
}

// A radio button chosen as the objects takes the values that follow in its
// own fields: GROUP 1 3 is the range from 1 to 3, not the name 3; a button
// without fields completes the operation at once; a word that names no
// button is still a name.
TEST_F(Selection, ARadioButtonChosenAsTheObjectsTakesTheValuesThatFollow) {
  static constexpr const char* kMenu[] = {
      "PROG:",
      "MenuBar {",
      "  PullDownMenu \"Select\" ActTxt \"Sel\" {",
      "    PushButton \"Load Case\" {",
      "      DialogBox \"Load Case\" ActTxt \"+Lcs\" {",
      "        Selection \"Load Cases\" Action (\"Only\",\"Include\",\"Exclude\") CbkAcc GRPCB {",
      "          RadioBox \"Select Load Case\" Ident \"LcsOpt\" Default \"All\" {",
      "            RadioButton \"Load Case\" Transparent {",
      "              Name \"Load Case Name\" Ident \"LoadC\" Length 8 Width 8 UpperCase",
      "            }",
      "            RadioButton \"All\"",
      "            RadioButton \"Group\" {",
      "              Integer \"First load case\" Ident \"First\" Length 8 Default \"1\"",
      "              Integer \"Last load case\" Ident \"Last\" Length 8",
      "              Integer \"Step\" Ident \"Step\" Length 8 Default \"1\" Bounds <0:*",
      "            }",
      "          }",
      "        }",
      "        PushButton \"  OK  \" Delete Return",
      "        PushButton \"Cancel\" Delete",
      "      }",
      "    }",
      "  }",
      "}",
  };
  // SetUp registers SELCB alone, so the callback named in this menu has to be registered here
  // before a line is processed.
  invoka::InvokaRegister(static_cast<invoka::Callback2>(GroupCbk), "GRPCB", invoka::kKindString);
  struct Case {
    const char* line;
    std::vector<std::string> calls;
    const char* journal;
  };
  // In the first case 1 and 3 fill First and Last, and ";" leaves Step to its default 1. The call
  // and the journal both show that 1 in full, so a replay does not depend on the default. In the
  // last case 9 stands where a button is expected and becomes the name of a load case.
  const Case cases[] = {
      {"sel load only group 1 3 ;", {"Sel+Lcs+Only+Acc Group 1 3 1"},
       "SELECT LOAD-CASE ONLY GROUP 1 3 1\n"},
      {"sel load only group 4 19 5", {"Sel+Lcs+Only+Acc Group 4 19 5"},
       "SELECT LOAD-CASE ONLY GROUP 4 19 5\n"},
      // The step left out before the next operation takes its default.
      {"sel load only group 1 3 include L7", {"Sel+Lcs+Only+Acc Group 1 3 1", "Sel+Lcs+Include+Acc Load Case L7"},
       "SELECT LOAD-CASE ONLY GROUP 1 3 1 INCLUDE L7\n"},
      {"sel load exclude L7", {"Sel+Lcs+Exclude+Acc Load Case L7"},
       "SELECT LOAD-CASE EXCLUDE L7\n"},
      {"sel load only all", {"Sel+Lcs+Only+Acc All"}, "SELECT LOAD-CASE ONLY ALL\n"},
      {"sel load ( only all exclude group 2 6 2 include 9 )",
       {"Sel+Lcs+Only+Acc All", "Sel+Lcs+Exclude+Acc Group 2 6 2", "Sel+Lcs+Include+Acc Load Case 9"},
       "SELECT LOAD-CASE ( ONLY ALL EXCLUDE GROUP 2 6 2 INCLUDE 9 )\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new tree for each case, so values entered in one case cannot serve as answers in the next.
    MenuItem* bar = ParsedMenu(kMenu);
    ASSERT_NE(bar, nullptr);
    gGroupCalls.clear();
    // Opening the file again for writing empties it, so each expected journal is the line of its
    // own case. The stream is replaced at once because the old one may not be used after closing.
    std::fclose(lorvix::journal.stream);
    lorvix::journal.stream = std::fopen(path_.c_str(), "w");
    lorvix::LxTtyProcessLine(c.line);
    EXPECT_EQ(gGroupCalls, c.calls);
    EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar);
    EXPECT_EQ(Journal(), c.journal);
  }
}

// ---- prompt-field list boxes -------------------------------------------------------------

std::vector<std::string> gStored;
// Serves as the box's fill callback: it puts the row names in the store under the box's ident. It
// gives no values, so the rows start blank.
void FillRows(const char*, int& status) {
  lorvix::LxAiPutTvc("Factors", strlib::TxtArray{"A", "B", "C"}, 3);
  status = 0;
}
// Reads back what the dialog stored when it is accepted. A missing element becomes "-", and a
// failed read leaves gStored empty, since it is cleared first.
void AcceptRows(const char*, int& status) {
  gStored.clear();
  int count = 0;
  int code = 0;
  const auto v = lorvix::LxAiGetVecAsText("Factors", 1, count, code);
  if (code == 0 && v) {
    for (const auto& t : *v) gStored.push_back(t.value_or("-"));
  }
  status = 0;
}

// A dialog with one box of whole numbers and an OK button. The box has no fill callback until a
// test sets one, so most tests place rows directly and feed tokens to the box through Input.
class PFList : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(FillRows), "PFFILL", invoka::kKindString);
    invoka::InvokaRegister(static_cast<invoka::Callback2>(AcceptRows), "PFOK", invoka::kKindString);
    MenuItem* pull = Item(bar_, ItemType::PullDown, "Set");
    MenuItem* button = Item(pull, ItemType::PushButton, "Factors...");
    MenuItem* dialog = Item(button, ItemType::DialogBox, "Factors");
    box_ = Item(dialog, ItemType::PFListBox, "Factors");
    box_->ident = {"Factors"};
    box_->data->fieldType = lorvix::FieldType::Integer;
    MenuItem* fin = Item(dialog, ItemType::FinalButtons, "");
    fin->cbkAcc = "PFOK";
    lorvix::LxFinalButtonsCreate(fin, {"OK"});
    // Runs after the field type, the ident and the final button are set, so the whole dialog is in
    // place when the value operations are installed.
    lorvix::LxItemValueOpsInstall(root_);
    gStored.clear();
  }
  // Rows and values given directly, as a fill and the application would.
  void Rows(const lorvix::TextList& rows, const lorvix::TextList& values) {
    lorvix::PFListLine& p = lorvix::LxPFListLine(box_);
    p.rows = rows;
    p.values = values;
  }
  // Refers to the box's own values and is no copy, so a result kept by a test would change with
  // later input.
  const lorvix::TextList& Values() { return lorvix::LxPFListLine(box_).values; }
  MenuItem* box_ = nullptr;
};

TEST_F(PFList, RowsAreAnsweredInTurnAtTheirNames) {
  box_->cbkFil = "PFFILL";
  lorvix::LxTtyProcessLine("set fac");
  std::vector<std::string> prompts;
  for (const char* v : {"1", "2", "3"}) {
    // The prompt is taken before the answer, because the answer moves the box to its next row.
    // Each prompt shows the row's name and its blank value of six characters.
    prompts.push_back(lorvix::LxTtyPrompt());
    lorvix::LxTtyProcessLine(v);
  }
  EXPECT_EQ(prompts, (std::vector<std::string>{"A? /      /", "B? /      /", "C? /      /"}));
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  // The third answer completes the box, and the dialog is accepted without OK being typed. These
  // values went through the store, while the next check reads the box itself.
  EXPECT_EQ(gStored, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Values(), (lorvix::TextList{"1", "2", "3"}));
}

TEST_F(PFList, BlankValuesReplayFromTheJournal) {
  box_->cbkFil = "PFFILL";
  const std::string path = ::testing::TempDir() + "pf_" + std::to_string(::getpid()) + ".jnl";
  // This fixture opens no journal, so the test brings its own file and removes it at the end.
  lorvix::journal.stream = std::fopen(path.c_str(), "w");
  lorvix::journal.name = path;
  // Rows without values: ":" keeps a blank, which no whole number could
  // stand for in the journal.
  lorvix::LxTtyProcessLine("set fac : 2 :");
  // A copy is needed, since gStored is filled anew by the replay and the two results are compared.
  const std::vector<std::string> first = gStored;
  std::fflush(lorvix::journal.stream);
  const std::string jnl = kvtest::FileText(path);
  EXPECT_EQ(jnl, "SET FACTORS : 2 :\n");
  gStored.clear();
  // The line break that ends the journal line is cut off, leaving the words as they would be
  // typed.
  lorvix::LxTtyProcessLine(jnl.substr(0, jnl.size() - 1));
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gStored, first);
  EXPECT_EQ(Values(), (lorvix::TextList{"      ", "2", "      "}));
  std::fflush(lorvix::journal.stream);
  EXPECT_EQ(kvtest::FileText(path), jnl + jnl);
  lorvix::JournalResetForTest();
  std::remove(path.c_str());
}

TEST_F(PFList, StatusesRowByRow) {
  Rows({"A", "B", "C"}, {"1", "2", "3"});
  lorvix::LxTtyToken t;
  // Status 4 means another row waits for its value. The token's text becomes the kept value 1 in
  // place of the colon.
  EXPECT_EQ(Input(box_, ":", &t), 4);  // keeps the present value
  EXPECT_EQ(*t.raw, "1");
  // A refused value does not move the box on: B is still the row asked for, and the 9 below goes
  // there.
  EXPECT_EQ(Input(box_, "x"), 3);  // refused: the same row is asked again
  EXPECT_EQ(Err(), "Factors: x is not a whole number.\n");
  EXPECT_EQ(lorvix::LxTtyItemPrompt(box_), "B");
  EXPECT_EQ(Input(box_, "9"), 4);
  EXPECT_EQ(Input(box_, ".."), 5);  // the remaining rows stay as they were
  EXPECT_EQ(Values(), (lorvix::TextList{"1", "9", "3"}));
  // No row is in progress any more, so -1 marks a box that has been completed, here by ".." with
  // row C untouched.
  EXPECT_EQ(lorvix::LxPFListLine(box_).row, -1);
}

TEST_F(PFList, SelectNamesTheRowToChange) {
  // With select set, input comes in pairs: a row name, then its value. Until a row is named the
  // prompt is the box's label and there is no default.
  box_->select = 1;
  Rows({"A", "B", "C"}, {"1", "2", "3"});
  EXPECT_EQ(lorvix::LxTtyItemPrompt(box_), "Factors");
  EXPECT_FALSE(lorvix::LxTtyItemDefault(box_).has_value());
  EXPECT_EQ(lorvix::LxTtyItemChoices(box_), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Input(box_, "b"), 4);
  EXPECT_EQ(lorvix::LxTtyItemPrompt(box_), "B");
  EXPECT_EQ(lorvix::LxTtyItemDefault(box_).value_or("-"), "2");
  // One value completes the box here, whereas without select it would go on to the next row.
  EXPECT_EQ(Input(box_, "7"), 5);
  EXPECT_EQ(Values(), (lorvix::TextList{"1", "7", "3"}));
  EXPECT_EQ(Input(box_, "Q"), 3);
  EXPECT_EQ(Err(), "Input: Q does not match alternative list.\n");
  // A begins both names and equals neither, so it cannot choose a row. The output is cleared next
  // because the message about Q is still in the stream.
  Rows({"AB", "AC"}, {"1", "2"});
  ClearOutput();
  EXPECT_EQ(Input(box_, "A"), 3);
  EXPECT_EQ(Err(), "Ambiguous input: A\n");
}

TEST_F(PFList, BoxWithoutRowsCompletesAtOnce) {
  EXPECT_EQ(lorvix::LxTtyItemPrompt(box_), "Factors");
  // The token is not used as a value: with no rows the box reports this on the output stream and
  // counts as complete, so a dialog can go on past it.
  EXPECT_EQ(Input(box_, "5"), 5);
  EXPECT_EQ(Out(), "There is nothing to select.\n");
  EXPECT_TRUE(Values().empty());
}

TEST_F(PFList, ChoicesAndHelpOfTheRows) {
  box_->select = 1;
  Rows({"Alpha", "Beta"}, {"1", "2"});
  lorvix::LxTtyItemShowChoices(box_, std::string("b"));
  EXPECT_EQ(Out(), "     Beta   \n");
  ClearOutput();
  lorvix::LxTtyItemShowChoices(box_, std::string("z"));
  EXPECT_EQ(Out(), "There is no item matching or starting with: z\n");
  // Once a row is named, the box waits for its value, so the choices below describe a whole number
  // and no longer list the rows.
  Input(box_, "alpha");
  ClearOutput();
  lorvix::LxTtyItemShowChoices(box_, std::nullopt);
  EXPECT_EQ(Out(), "     <WHOLE NUMBER>.\n");
}

TEST_F(PFList, ValuesThroughTheStore) {
  Rows({"A", "B", "C"}, {"1", "2", "3"});
  lorvix::LxPFListToStore(box_);
  std::vector<std::int32_t> v;
  int count = 0;
  // The text values arrive as integers because the box's field type is Integer. The test stops
  // here on failure, since v would hold nothing to compare.
  ASSERT_EQ(lorvix::LxAiGetIvc("Factors", v, count), 0);
  EXPECT_EQ(v, (std::vector<std::int32_t>{1, 2, 3}));
  // Blank values leave the ident without a value.
  Rows({"A", "B"}, {"      ", " "});
  lorvix::LxPFListToStore(box_);
  // A nonzero return shows that the 1, 2, 3 stored before are gone too: blank values clear the
  // ident and do not leave the old numbers behind.
  EXPECT_NE(lorvix::LxAiGetIvc("Factors", v, count), 0);
  // With AppDef the values come back from the store.
  box_->appDef = 1;
  lorvix::LxAiPutIvc("Factors", std::vector<std::int32_t>{4, 5}, 2);
  lorvix::LxPFListFromStore(box_);
  // The stored pair replaces the blank values set before, one value for each of the two rows.
  EXPECT_EQ(Values(), (lorvix::TextList{"4", "5"}));
}

TEST_F(PFList, FillWithColumnsOfOtherLengthsEmptiesTheBox) {
  box_->appDef = 1;
  Rows({}, {"1", "2"});
  // Three row names meet the two values set above. The lengths differ, so the refresh reports an
  // error and empties the rows, leaving no row without its value.
  lorvix::LxAiPutTvc("Factors", strlib::TxtArray{"A", "B", "C"}, 3);
  lorvix::LxPFListRefresh(box_);
  EXPECT_EQ(Err(), "Error in PFListBox: Factors.     Ident: Factors\n"
                   "All columns in a PFListBox must have same length\n");
  EXPECT_TRUE(lorvix::LxPFListLine(box_).rows.empty());
  // Without values every row gets a blank one.
  box_->appDef = 0;
  // The names are still in the store and are read again. With appDef off, the values are not
  // expected from the application, so each of the three rows gets six blanks.
  lorvix::LxPFListRefresh(box_);
  EXPECT_EQ(lorvix::LxPFListLine(box_).rows, (lorvix::TextList{"A", "B", "C"}));
  EXPECT_EQ(Values(), (lorvix::TextList(3, "      ")));
}

}  // namespace
