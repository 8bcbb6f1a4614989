// Line mode: list boxes, multiple list boxes with actions, wildcards and
// groups, matrices row by row, and the list record with its mask.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "lorvix/cbk/store.h"
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;
using lorvix::TextList;

class Lists : public LineMode {
 protected:
  // A defined list with its values already filled.
  MenuItem* Defined(const std::string& ident, int type, const TextList& values) {
    // Defined lists hang under the root and not in the menu bar, so they are no words of any
    // command level. A box reaches them through their ident.
    MenuItem* l = Item(root_, ItemType::DefineList, ident);
    l->ident = {ident};
    l->data->fieldType = static_cast<lorvix::FieldType>(type);
    l->data->values = values;
    l->data->filled = 1;
    return l;
  }
  // A list item of `type` whose contents are the defined list `ident`.
  MenuItem* ListItem(ItemType type, const std::string& label, const std::string& ident, int vtype,
                     const TextList& values) {
    Defined(ident, vtype, values);
    MenuItem* m = Item(bar_, type, label);
    m->ident = {label};
    // The box refers to its values by the ident of the defined list. Its own ident is the label,
    // and that is the name under which its selection is found in the store.
    m->data->list = {ident};
    return m;
  }
  // The tokens of `line` applied one by one, up to the first refused one (the
  // rest of a refused line is dropped); the statuses.
  static std::vector<int> Feed(MenuItem* item, const std::string& line) {
    // Only the position in the line is local; actions, open parentheses and started groups stay
    // with the item. A test can therefore feed "( GROUP 1" in one call and go on in the next, and
    // has to feed ".." to drop what is unfinished.
    std::vector<int> out;
    std::size_t pos = 0;
    for (;;) {
      lorvix::LxTtyToken t = lorvix::LxTtyNextToken(line, pos);
      if (t.kind == lorvix::kTokEnd) break;
      int status = 0;
      lorvix::LxTtyMenuItemInput(item, t, status);
      out.push_back(status);
      if (status == lorvix::kInputRefused) break;
    }
    return out;
  }
  // Gives 0 for a line without tokens. Otherwise it is 5 when the input is complete, 4 when more
  // is expected and 3 when it was refused.
  static int Last(MenuItem* item, const std::string& line) {
    const std::vector<int> s = Feed(item, line);
    return s.empty() ? 0 : s.back();
  }
  // The error output: exactly nothing for an empty `expected`, else output
  // that holds `expected`.
  void ExpectError(const char* expected) {
    const std::string err = Err();
    if (*expected == '\0') {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(expected), std::string::npos) << err;
    }
  }
  // The reference leads into the live state of the item, so later input shows through it.
  static const TextList& Selected(MenuItem* m) { return lorvix::LxListState(m).sel.selected; }
  static const std::vector<TextList>& Rows(MenuItem* m) { return lorvix::LxListState(m).mat.rows; }
};

// ---- list boxes ------------------------------------------------------------------------

TEST_F(Lists, ListBoxTakesOneValueByAbbreviation) {
  MenuItem* b = ListItem(ItemType::ListBox, "Code", "Codes", 7, {"API-WSD", "API-LRFD", "NORSOK"});
  struct Case {
    const char* in;
    int status;
    const char* value;
    const char* error;
  } cases[] = {
      {"nor", 5, "NORSOK", ""},
      {"API", 3, "NORSOK", "Ambiguous input: API\n"},
      {"api-w", 5, "API-WSD", ""},
      {"EC3", 3, "API-WSD", "Input: EC3 does not match alternative list\n"},
      {"..", 5, "API-WSD", ""},
  };
  // The cases share one box, so each value column also tells what the earlier input left behind.
  // "API" fits two values and "EC3" none; both are refused and the value chosen before stays. ".."
  // completes with the value as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ClearOutput();
    lorvix::LxTtyToken t;
    EXPECT_EQ(kvtest::Input(b, c.in, &t), c.status);
    EXPECT_EQ(*b->data->valueText, c.value);
    ExpectError(c.error);
    if (c.status == 5 && std::string(c.in) != "..") {
      // The token's raw text is replaced by the full value, so "nor" ends up as "NORSOK". ".." is
      // left out of this check because it names no value.
      EXPECT_EQ(t.raw.value_or(""), c.value);
    }
  }
}

TEST_F(Lists, EmptyListBoxRefusesEverythingAndAForeignDefaultIsRefused) {
  MenuItem* empty = ListItem(ItemType::ListBox, "Empty", "None", 7, {});
  // A word, a number and a quoted text are tried, since an empty list has to refuse whatever kind
  // of token arrives.
  for (const char* in : {"A", "12", "'x y'"}) {
    SCOPED_TRACE(in);
    ClearOutput();
    EXPECT_EQ(kvtest::Input(empty, in), 3);
    EXPECT_NE(Err().find("There is nothing to select.\n"), std::string::npos);
  }
  MenuItem* b = ListItem(ItemType::ListBox, "Run", "Runs", 7, {"R1", "R2"});
  // ":" asks for the default, and the default is checked against the list like a typed value: R9
  // is not in it and is refused, while R2 completes.
  b->defaults = {"R9"};
  ClearOutput();
  EXPECT_EQ(kvtest::Input(b, ":"), 3);
  EXPECT_NE(Err().find("Default value does not match alternative list\n"), std::string::npos);
  b->defaults = {"R2"};
  EXPECT_EQ(kvtest::Input(b, ":"), 5);
  EXPECT_EQ(*b->data->valueText, "R2");
}

TEST_F(Lists, ListBoxValueSetFromATextBecomesTheDefaultWithAppDef) {
  MenuItem* b = ListItem(ItemType::ListBox, "Run", "Runs", 7, {"R1", "R2"});
  lorvix::LxListBoxSetText(b, "R2");
  EXPECT_EQ(*b->data->valueText, "R2");
  EXPECT_TRUE(b->defaults.empty());
  // Without appDef a text set from outside changes the value only. With it the text also becomes
  // the default, which a later ":" would take.
  b->appDef = 1;
  lorvix::LxListBoxSetText(b, "R1");
  EXPECT_EQ(b->defaults, (TextList{"R1"}));
  EXPECT_EQ(lorvix::LxTtyItemDefault(b).value_or(""), "R1");
}

TEST_F(Lists, ListBoxQuestionShowsTheMatchingValues) {
  MenuItem* b = ListItem(ItemType::ListBox, "Run", "Runs", 7, {"R1", "R2", "S1"});
  lorvix::LxTtyItemShowChoices(b, std::string("R*"));
  const std::string out = Out();
  EXPECT_NE(out.find("R1"), std::string::npos);
  EXPECT_EQ(out.find("S1"), std::string::npos);
  ClearOutput();
  lorvix::LxTtyItemShowChoices(b, std::string("X"));
  EXPECT_NE(Out().find("There is no item matching or starting with: X"), std::string::npos);
  // The pattern of a question narrows only what is shown; the words that may be typed are still
  // the whole list.
  EXPECT_EQ(lorvix::LxTtyItemChoices(b), (TextList{"R1", "R2", "S1"}));
}

// ---- multiple list boxes ------------------------------------------------------------------

TEST_F(Lists, MListBoxActionsAndWildcards) {
  MenuItem* m = ListItem(ItemType::MListBox, "Members", "Mem", 4, {"A1", "A2", "B1"});
  struct Case {
    const char* in;
    std::vector<int> statuses;
    TextList selected;
  } cases[] = {
      {"A*", {5}, {"A1", "A2"}},
      {"( A* EXCLUDE A2 )", {4, 4, 4, 4, 5}, {"A1"}},
      {"ONLY B1", {4, 5}, {"B1"}},
      {"INCLUDE a&", {4, 5}, {"A1", "A2", "B1"}},
      {"EXCLUDE A9", {4, 5}, {"A1", "A2", "B1"}},  // nothing to exclude
      {"A9", {3}, {"A1", "A2", "B1"}},
      {"EXCLUDE 'A2'", {4, 5}, {"A1", "B1"}},
      {"EXCLUDE A2", {4, 5}, {"A1", "B1"}},  // not selected: completes without an error
  };
  // The selection carries over from case to case. After A* selects A1 and A2, the second line
  // excludes A2 and leaves A1, ONLY starts afresh with B1, and a&, where & stands for one
  // character, adds both A values again. Inside parentheses each token gives 4, and the closing
  // one gives 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Feed(m, c.in), c.statuses);
    EXPECT_EQ(Selected(m), c.selected);
  }
}

TEST_F(Lists, MListBoxGroupsOfWholeNumbers) {
  TextList ten;
  for (int i = 1; i <= 10; ++i) ten.push_back(std::to_string(i));
  MenuItem* m = ListItem(ItemType::MListBox, "Modes", "Nums", 1, ten);
  // FROM 2, TO 8 and STEP 3 give 2, 5 and 8. The group is open until its step arrives, so GROUP
  // and the first two numbers give 4 and the third number completes it.
  EXPECT_EQ(Feed(m, "GROUP 2 8 3"), (std::vector<int>{4, 4, 4, 5}));
  EXPECT_EQ(Selected(m), (TextList{"2", "5", "8"}));
  EXPECT_EQ(Last(m, "ONLY GROUP 8 2 -3"), 5);
  EXPECT_EQ(Selected(m), (TextList{"2", "5", "8"}));
  // Equal ends are allowed in a list box and select the one value. A matrix refuses the same kind
  // of group.
  EXPECT_EQ(Last(m, "ONLY GROUP 4 4 1"), 5);
  EXPECT_EQ(Selected(m), (TextList{"4"}));

  ClearOutput();
  EXPECT_EQ(Last(m, "GROUP 2 8 -3"), 3);
  EXPECT_NE(Err().find("The group STEP value: -3 will create an infinite number of values\n"
                       "Group FROM: 2    Group TO: 8\n"),
            std::string::npos)
      << Err();
  // The refusal also closes the group. If it stayed open, the next word would be taken as a number
  // of the old group.
  EXPECT_EQ(lorvix::LxListState(m).sel.group.stage, 0);
  ClearOutput();
  EXPECT_EQ(Last(m, "GROUP 1 3 0"), 3);
  EXPECT_NE(Err().find("The step cannot be 0\n"), std::string::npos);
  // Neither refused group touched the selection, which is still the 4 chosen before them.
  EXPECT_EQ(Selected(m), (TextList{"4"}));
}

TEST_F(Lists, AGroupTooLargeIsRefusedBeforeAnyValueIsMade) {
  MenuItem* m = ListItem(ItemType::MListBox, "Modes", "Nums", 1, {"1", "2"});
  ClearOutput();
  EXPECT_EQ(Last(m, "GROUP 1 1e9 1"), 3);
  EXPECT_NE(Err().find("will create too many values"), std::string::npos) << Err();
  EXPECT_NE(Err().find("The maximal number of values in a group is: 100000"), std::string::npos);
  // Dividing 1e300 by 1e-300 goes beyond the range of a double, so there is no finite number of
  // values to compare with the limit. Such a group must be refused as well.
  EXPECT_EQ(Last(m, "GROUP 1 1e300 1e-300"), 3);
  EXPECT_TRUE(Selected(m).empty());
  // The largest group allowed is made in full.
  lorvix::LxGroup g;
  // The group is set to wait for its FROM value; the three calls below then supply FROM, TO and
  // STEP in that order.
  g.stage = 1;
  ASSERT_TRUE(lorvix::LxGroupTake(g, 1, false));
  ASSERT_TRUE(lorvix::LxGroupTake(g, 100000, false));
  ASSERT_TRUE(lorvix::LxGroupTake(g, 1, false));
  std::vector<std::string> values;
  ASSERT_TRUE(lorvix::LxGroupValues(g, true, values));
  EXPECT_EQ(values.size(), 100000u);
  // The last value is written out in full as "100000"; a text with an exponent would not match the
  // entries of a list.
  EXPECT_EQ(values.back(), "100000");
}

TEST_F(Lists, MListBoxRefusalsByListType) {
  MenuItem* ints = ListItem(ItemType::MListBox, "Modes", "Nums", 1, {"1", "2"});
  MenuItem* names = ListItem(ItemType::MListBox, "Sets", "SetList", 4, {"S1", "S2"});
  struct Case {
    MenuItem* item;
    const char* in;
    const char* error;
  } cases[] = {
      {ints, "1.5", "Cannot understand: 1.5. Please give a whole number.\n"},
      {ints, "abc", "Cannot understand: abc. Please give a name.\n"},
      {names, "2.5", "Cannot understand: 2.5. Please give a name.\n"},
      {names, "GROUP 1 x", "Cannot understand: x. Please finish the group specification.\n"},
      {names, "GROUP 1 2.5", "Cannot understand: 2.5. Please give a whole number.\n"},
      {names, "S9", "Sets: Cannot match: S9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ClearOutput();
    EXPECT_EQ(Last(c.item, c.in), 3);
    ExpectError(c.error);
    // A refused line may leave an action or a group begun, as "GROUP 1 x" does. ".." ends it, so
    // that the next case on the same box starts clean.
    Feed(c.item, "..");
  }
}

TEST_F(Lists, MListBoxWithActionNoneAsksForAnActionFirst) {
  MenuItem* m = ListItem(ItemType::MListBox, "Members", "Mem", 4, {"A1", "A2", "B1"});
  // With NONE there is no action that a plain value could fall back on. A1 alone is refused
  // although it is in the list, and there is no default; after the abbreviated INC the same value
  // is accepted.
  m->data->action = {"NONE"};
  lorvix::LxTtyItemShowChoices(m, std::nullopt);
  EXPECT_EQ(Out().find("Please type ( or select between the actions:\n"), 0u) << Out();
  EXPECT_NE(Out().find("     INCLUDE  EXCLUDE  ONLY\n"), std::string::npos);
  EXPECT_EQ(lorvix::LxTtyItemPrompt(m), "Members (Select Action)");
  EXPECT_FALSE(lorvix::LxTtyItemDefault(m));
  ClearOutput();
  EXPECT_EQ(Last(m, "A1"), 3);
  EXPECT_NE(Err().find("Cannot understand: A1. Please select an action.\n"), std::string::npos);
  EXPECT_EQ(Feed(m, "INC A1"), (std::vector<int>{4, 5}));
  EXPECT_EQ(Selected(m), (TextList{"A1"}));
}

TEST_F(Lists, ActionAttributeTakesOnlyTheKnownWords) {
  MenuItem* m = Item(bar_, ItemType::MListBox, "Members");
  MenuItem* x = Item(bar_, ItemType::Matrix, "Table");
  const int action = static_cast<int>(lorvix::Attr::Action);
  using lorvix::AttrValue;
  // Words are taken in either case and abbreviated, and are stored as they were given.
  EXPECT_EQ(lorvix::LxMenuItemSetAttrib(m, action, AttrValue::List({"only", "REQ"})), 1);
  EXPECT_EQ(lorvix::LxMenuItemSetAttrib(m, action, AttrValue::List({"INSERT"})), 0);
  EXPECT_EQ(lorvix::LxMenuItemSetAttrib(m, action, AttrValue::List({"SOMETIMES"})), 0);
  // The two refused calls have left the earlier words in place. INSERT is a known word, but only
  // for a matrix, just as a matrix refuses GROUP.
  EXPECT_EQ(m->data->action, (TextList{"only", "REQ"}));
  EXPECT_EQ(lorvix::LxMenuItemSetAttrib(x, action, AttrValue::List({"INSERT", "OVER"})), 1);
  EXPECT_EQ(lorvix::LxMenuItemSetAttrib(x, action, AttrValue::List({"GROUP"})), 0);
  // The last word names the default action.
  EXPECT_EQ(lorvix::LxTtyItemPrompt(x), "Table (Overwrite)");
}

TEST_F(Lists, MListBoxPromptDefaultAndWords) {
  MenuItem* m = ListItem(ItemType::MListBox, "Members", "Mem", 4, {"A1", "B1"});
  EXPECT_EQ(lorvix::LxTtyItemPrompt(m), "Members (INCLUDE)");
  EXPECT_FALSE(lorvix::LxTtyItemDefault(m));
  // The words come in a fixed order: loop word, opening parenthesis, actions and GROUP, then the
  // values of the list.
  EXPECT_EQ(lorvix::LxTtyItemChoices(m),
            (TextList{"LOOP", "(", "EXCLUDE", "INCLUDE", "ONLY", "GROUP", "A1", "B1"}));
  Feed(m, "( GROUP 1");
  // The prompt nests what is open: the action, and in it the part of the group expected next.
  // After FROM has been given, that is "Group To".
  EXPECT_EQ(lorvix::LxTtyItemPrompt(m), "Members (INCLUDE (Group To))");
  EXPECT_FALSE(lorvix::LxTtyItemDefault(m));
  Feed(m, "..");
  Feed(m, "A1");
  // Once something is selected the default is the closing parenthesis, which ends the selection as
  // it stands. Before that there is no default at all.
  EXPECT_EQ(lorvix::LxTtyItemDefault(m).value_or(""), ")");
  ClearOutput();
  lorvix::LxTtyItemShowChoices(m, std::nullopt);
  EXPECT_NE(Out().find("Available values (selected values are shown in parentheses):\n"),
            std::string::npos);
  EXPECT_NE(Out().find("(A1)"), std::string::npos);
}

TEST_F(Lists, ParenthesesOfAListOrAMatrixOpenOnce) {
  MenuItem* m = ListItem(ItemType::MListBox, "Members", "Mem", 4, {"A1", "B1"});
  MenuItem* x = Item(bar_, ItemType::Matrix, "Table");
  // The first label is the title of the matrix and the column headings follow it, while ident has
  // one entry for each column. The labels are therefore one more than the idents.
  x->label = {"Table", "Name"};
  x->ident = {"Nam"};
  struct Case {
    MenuItem* item;
    const char* in;
    std::vector<int> statuses;
    const char* shown;
  } cases[] = {
      {m, "ONLY (", {4, 4},
       "A start paranthesis cannot be entered after the selection has begun.\n"},
      {m, "( (", {4, 4}, "Repeated use of selection start ignored: (\n"},
      {x, "( (", {4, 4}, "Repeated use of selection start ignored: (\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ClearOutput();
    // A second or misplaced parenthesis gives 4 and a message in the normal output: it is ignored,
    // and the input goes on. Only the matrix treats one after an action word as an error, as
    // checked below the loop.
    EXPECT_EQ(Feed(c.item, c.in), c.statuses);
    EXPECT_EQ(Out(), c.shown);
    Feed(c.item, "..");
  }
  ClearOutput();
  EXPECT_EQ(Feed(x, "INCLUDE ("), (std::vector<int>{4, 3}));
  EXPECT_NE(Err().find("Paranthesis cannot be set after first input.\n"), std::string::npos);
}

TEST_F(Lists, MListBoxAbbreviatedActionThatIsAlsoAValueIsAmbiguous) {
  MenuItem* m = ListItem(ItemType::MListBox, "Parts", "PartList", 4, {"ONE", "TWO"});
  ClearOutput();
  // "O" begins the action ONLY as well as the value ONE, so neither is chosen. Quoting in the next
  // line makes 'ONE' a value beyond doubt.
  EXPECT_EQ(Last(m, "O"), 3);
  EXPECT_NE(Err().find("Ambiguous input: O\n"), std::string::npos);
  EXPECT_EQ(Feed(m, "ONLY 'ONE'"), (std::vector<int>{4, 5}));
  EXPECT_EQ(Selected(m), (TextList{"ONE"}));
}

// ---- the journal of a list in a dialog ------------------------------------------------------

// The values the accept callback finds under "Members", read as the list's
// type gives them.
std::vector<std::string> gListSeen;
int gSeenType = 7;
void Record(const char*, int& status) {
  int n = 0;
  int code = 0;
  gListSeen.clear();
  // The vector is read as the type given by gSeenType, so a test whose list holds whole numbers
  // has to set it to 1 first. If the read fails, gListSeen stays empty and the comparison in the
  // test shows it.
  const auto v = lorvix::LxAiGetVecAsText("Members", gSeenType, n, code);
  if (code == 0 && v) {
    for (int i = 0; i < n; ++i) gListSeen.push_back((*v)[static_cast<std::size_t>(i)].value_or(""));
  }
  status = 0;
}

class ListDialog : public Lists {
 protected:
  void SetUp() override {
    Lists::SetUp();
    path_ = ::testing::TempDir() + "lists_" + std::to_string(::getpid()) + ".jnl";
    // Opening the stream directly, and not through LxJnlSwitch, leaves out the header, so the
    // tests can compare the whole text of the file with the expected commands.
    lorvix::journal.stream = std::fopen(path_.c_str(), "w");
    lorvix::journal.name = path_;
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Record), "REC", invoka::kKindString);
    MenuItem* pull = Item(bar_, ItemType::PullDown, "Select");
    MenuItem* button = Item(pull, ItemType::PushButton, "Members...");
    dialog_ = Item(button, ItemType::DialogBox, "Members");
    Defined("Mem", 4, {"A1", "A2", "B1"});
    list_ = Item(dialog_, ItemType::MListBox, "Members");
    list_->ident = {"Members"};
    list_->data->list = {"Mem"};
    MenuItem* fin = Item(dialog_, ItemType::FinalButtons, "");
    fin->cbkAcc = "REC";
    lorvix::LxFinalButtonsCreate(fin, {"OK", "Cancel"});
    lorvix::LxItemValueOpsInstall(root_);
    gListSeen.clear();
    gSeenType = 7;
  }
  void TearDown() override {
    Lists::TearDown();
    std::remove(path_.c_str());
  }
  std::string Text() {
    // The file is read through a second stream, which sees only what has been flushed.
    std::fflush(lorvix::journal.stream);
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path_;
  MenuItem* dialog_ = nullptr;
  MenuItem* list_ = nullptr;
};

TEST_F(ListDialog, SelectionReachesTheCallbackAndReplaysFromTheJournal) {
  lorvix::LxTtyProcessLine("sel mem ( A* EXCLUDE A2 )");
  EXPECT_EQ(gListSeen, (std::vector<std::string>{"A1"}));
  const std::string first = Text();
  // The journal has the menu words in full and names the action INCLUDE that was only implied. The
  // pattern A* is written as typed and not as the values it matched.
  EXPECT_EQ(first, "SELECT MEMBERS ( INCLUDE A* EXCLUDE A2 )\n");
  // From the same start the journal line selects the same values again.
  EXPECT_EQ(Feed(list_, "EXCLUDE *"), (std::vector<int>{4, 5}));
  EXPECT_TRUE(Selected(list_).empty());
  lorvix::LxTtyProcessLine(first);
  EXPECT_EQ(gListSeen, (std::vector<std::string>{"A1"}));
}

TEST_F(ListDialog, AbandonedOperationInsideParenthesesIsDroppedFromTheJournal) {
  // "<<<" drops the EXCLUDE that was waiting for a value but not the parentheses or the ONLY B1
  // before it. A1 is then added to B1, and the journal shows neither the dropped word nor the
  // "<<<".
  lorvix::LxTtyProcessLine("sel mem ( ONLY B1 EXCLUDE <<< INCLUDE A1 )");
  EXPECT_EQ(gListSeen, (std::vector<std::string>{"A1", "B1"}));
  EXPECT_EQ(Text(), "SELECT MEMBERS ( ONLY B1 INCLUDE A1 )\n");
}

TEST_F(ListDialog, ASecondActionWordReplacesTheFirstAndGroupsJournalTheirWords) {
  Defined("Nums", 1, {"1", "2", "3", "4", "5"});
  list_->data->list = {"Nums"};
  // The fixture set the box up with "Mem". Resetting the list state after the name has been
  // changed makes the box start again, from the values of "Nums".
  lorvix::ListAreaResetForTest();
  gSeenType = 1;
  lorvix::LxTtyProcessLine("sel mem INCLUDE ONLY 2");
  EXPECT_EQ(gListSeen, (std::vector<std::string>{"2"}));
  lorvix::LxTtyProcessLine("sel mem GROUP 1 5 2");
  // The group adds 1, 3 and 5 to the 2 selected by the line before, and the result comes in the
  // order of the list.
  EXPECT_EQ(gListSeen, (std::vector<std::string>{"1", "2", "3", "5"}));
  EXPECT_EQ(Text(), "SELECT MEMBERS ONLY 2\nSELECT MEMBERS INCLUDE GROUP 1 5 2\n");
}

TEST_F(ListDialog, WindowFormOfTheJournalReplaysTheSelection) {
  Feed(list_, "( A1 'B1' )");
  // The entries made while feeding are thrown away, so that the text compared comes from
  // LxListJournal alone.
  lorvix::journal.entries.clear();
  lorvix::LxListJournal(list_);
  // The window form describes the result and not the steps. ONLY makes it independent of what was
  // selected before the replay.
  EXPECT_EQ(lorvix::LxJnlFormatPending(), "( ONLY A1 B1 )\n");
  lorvix::journal.entries.clear();
  Feed(list_, "EXCLUDE *");
  ASSERT_TRUE(Selected(list_).empty());
  lorvix::journal.entries.clear();
  lorvix::LxListJournal(list_);
  // An empty selection has no value that could follow ONLY, so it is written as an exclusion of
  // everything.
  EXPECT_EQ(lorvix::LxJnlFormatPending(), "( EXCLUDE * )\n");
}

TEST_F(ListDialog, DialogCompletedInAWindowJournalsItsSelection) {
  Feed(list_, "( A1 B1 )");
  lorvix::journal.entries.clear();
  // The final buttons were added last and OK is the first of them, hence back() and then front().
  // A child added to the dialog after them would break this path.
  MenuItem* ok = dialog_->children.back()->children.front().get();
  lorvix::LxJnlDialog(ok, true);
  EXPECT_NE(Text().find("SELECT MEMBERS ( ONLY A1 B1 )"), std::string::npos) << Text();
}

// ---- matrices --------------------------------------------------------------------------------

class Matrix : public Lists {
 protected:
  MenuItem* MatrixItem(const TextList& headings, const TextList& types = {}) {
    MenuItem* m = Item(bar_, ItemType::Matrix, "Table");
    for (const std::string& h : headings) {
      m->label.push_back(h);
      // Each column gets the ident "Id" and its heading, so the column "Priority" is found in the
      // store as "IdPriority".
      m->ident.push_back("Id" + h);
    }
    if (!types.empty()) lorvix::LxMenuItemSetAttrib(m, static_cast<int>(lorvix::Attr::Type),
                                                    lorvix::AttrValue::List(types));
    return m;
  }
};

TEST_F(Matrix, GroupsOfOneIntegerColumn) {
  struct Case {
    const char* in;
    int status;
    TextList rows;
    const char* error;
  } cases[] = {
      {"GROUP 1 10 3", 5, {"1", "4", "7", "10"}, ""},
      {"GROUP 10 1 -3", 5, {"1", "4", "7", "10"}, ""},
      {"GROUP 10 2 -3", 5, {"2", "5", "8"}, ""},
      {"GROUP 5 5 1", 3, {},
       "The group TO value: 5 must be different from the group  FROM value: 5\n"},
      {"GROUP 1 10 -3", 3, {}, "The group STEP value: -3 will create an infinite number of values"},
      {"GROUP 1 1e9 1", 3, {}, "will create too many values"},
      {"GROUP 1 x", 3, {}, "Cannot understand: x. Please finish the group specification.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Rows and actions would otherwise pass from one case to the next. Each case gets a reset
    // state and a matrix of its own.
    lorvix::ListAreaResetForTest();
    MenuItem* m = MatrixItem({"Phase"}, {"Integer"});
    ClearOutput();
    EXPECT_EQ(Last(m, c.in), c.status);
    // A falling group is stored in rising order from its TO value: "GROUP 10 2 -3" gives 2, 5 and
    // 8, and does not start from 10. A refused group leaves the column empty, with none of its
    // values entered.
    EXPECT_EQ(Rows(m).at(0), c.rows);
    ExpectError(c.error);
  }
}

TEST_F(Matrix, ListOnAnEmptyMatrixAndInsertBeforeNothing) {
  MenuItem* m = MatrixItem({"Phase"}, {"Integer"});
  lorvix::LxTtyToken t;
  EXPECT_EQ(kvtest::Input(m, "LIST", &t), 4);
  EXPECT_EQ(Out(), "No values have been entered.\n");
  EXPECT_FALSE(t.raw);  // nothing to journal
  ClearOutput();
  EXPECT_EQ(kvtest::Input(m, "INSERT-BEFORE"), 3);
  EXPECT_NE(Err().find("Cannot select a value, there is none available.\n"), std::string::npos);
  // The refused action is given up too. Otherwise the next value typed would be taken as the row
  // to insert before.
  EXPECT_EQ(lorvix::LxListState(m).mat.action, lorvix::kMatNone);
}

TEST_F(Matrix, TwoColumnsIncludeThenOverwriteTheLastRow) {
  MenuItem* m = MatrixItem({"Section", "Priority"}, {"Name", "Integer"});
  EXPECT_EQ(Feed(m, "INCLUDE A 1"), (std::vector<int>{4, 4, 5}));
  // The outer vector runs over the columns and the inner one over the rows, so this is a single
  // row with Section A and Priority 1.
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{"A"}, {"1"}}));
  // The first two values pick the row by its full contents, A with 1, and the next two replace it.
  // Only the last of the five tokens completes the change.
  EXPECT_EQ(Feed(m, "OVERWRITE A 1 B 2"), (std::vector<int>{4, 4, 4, 4, 5}));
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{"B"}, {"2"}}));
  EXPECT_EQ(lorvix::LxListState(m).mat.position, 0);
  // A value the column's field refuses leaves the rows alone.
  ClearOutput();
  EXPECT_EQ(Last(m, "C x"), 3);
  EXPECT_NE(Err().find("x is not a whole number"), std::string::npos) << Err();
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{"B"}, {"2"}}));
  // C had already been taken for the first column when x was refused. ".." drops this half row, so
  // that the next line begins at the first column again.
  Feed(m, "..");
  // Insert before the row B, then list the table.
  EXPECT_EQ(Last(m, "( INSERT-BEFORE B 2 C 3 D 4 )"), 5);
  // Both new rows go before B in the order typed: C is inserted first, and D goes between C and B,
  // not ahead of C.
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{"C", "D", "B"}, {"3", "4", "2"}}));
  ClearOutput();
  lorvix::LxMatrixList(m);
  // The first column is as wide as its longest text, "Section" with 7 characters, and 3 blanks, so
  // the second one begins at column 10 in each line.
  EXPECT_EQ(Out(), "Section   Priority\nC         3\nD         4\nB         2\n");
}

TEST_F(Matrix, ExcludeWithAWildcardAndAbandonInsideParentheses) {
  MenuItem* m = MatrixItem({"Name"});
  // With one column each value is a complete row, so the parentheses hold three rows.
  EXPECT_EQ(Last(m, "( X1 X2 Y1 )"), 5);
  EXPECT_EQ(Last(m, "EXCLUDE X*"), 5);
  EXPECT_EQ(Rows(m).at(0), (TextList{"Y1"}));
  ClearOutput();
  // A pattern that matches no row is not an error: the exclusion completes and nothing is
  // reported.
  EXPECT_EQ(Last(m, "EXCLUDE Z*"), 5);
  EXPECT_EQ(Err(), "");
  // "<<<" drops the change in progress and touches no row.
  lorvix::LxTtyToken t;
  Feed(m, "( INCLUDE");
  std::size_t pos = 0;
  t = lorvix::LxTtyNextToken("<<<", pos);
  int status = 0;
  lorvix::LxTtyMenuItemInput(m, t, status);
  // The handler turns the token itself into an end token, so whoever goes on with it finds nothing
  // left to process.
  EXPECT_EQ(t.kind, lorvix::kTokEnd);
  EXPECT_EQ(Rows(m).at(0), (TextList{"Y1"}));
  // The parentheses stay open until a ")" closes them.
  EXPECT_EQ(lorvix::LxListState(m).mat.single, 0);
  EXPECT_EQ(Last(m, "Z1"), 4);
  EXPECT_EQ(Last(m, ")"), 5);
  EXPECT_EQ(Rows(m).at(0), (TextList{"Y1", "Z1"}));
}

TEST_F(Matrix, TooManyColumnsAreCutToTen) {
  TextList headings;
  for (int i = 1; i <= 12; ++i) headings.push_back("C" + std::to_string(i));
  MenuItem* m = MatrixItem(headings);
  ClearOutput();
  lorvix::LxMatrixBuild(m);
  const std::string err = Err();
  EXPECT_NE(err.find("Too many columns in Matrix.\n"), std::string::npos) << err;
  EXPECT_NE(err.find("The maximal number of columns in a Matrix is: 10\n"), std::string::npos);
  EXPECT_NE(err.find("Ident  12 :   IdC12\n"), std::string::npos);
  EXPECT_EQ(lorvix::LxListState(m).mat.fields.size(), 10u);
  // The matrix stays usable with its first ten columns: ten values make a complete row, and the
  // tenth of them lands in the last column kept.
  EXPECT_EQ(Last(m, "1 2 3 4 5 6 7 8 9 10"), 5);
  ASSERT_EQ(Rows(m).size(), 10u);
  EXPECT_EQ(Rows(m)[9], (TextList{"10"}));
}

TEST_F(Matrix, PromptDefaultAndChoices) {
  MenuItem* m = MatrixItem({"Section", "Priority"});
  EXPECT_EQ(lorvix::LxTtyItemPrompt(m), "Section (Include)");
  EXPECT_FALSE(lorvix::LxTtyItemDefault(m));
  Feed(m, "OVERWRITE");
  Feed(m, "..");
  Feed(m, "A 1");
  EXPECT_EQ(lorvix::LxTtyItemDefault(m).value_or(""), ")");
  EXPECT_EQ(lorvix::LxTtyItemChoices(m),
            (TextList{"(", "EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY", "LIST"}));
  Feed(m, "OVERWRITE");
  EXPECT_EQ(lorvix::LxTtyItemPrompt(m), "Section (Overwrite at)");
  // While OVERWRITE waits for its row, the words are the values present in the first column and no
  // longer the actions.
  EXPECT_EQ(lorvix::LxTtyItemChoices(m), (TextList{"A"}));
  m->data->action = {"REQUIRED"};
  // The action words are read once and the result is kept, so the changed attribute has no effect
  // until this mark is cleared. ".." then drops the OVERWRITE still waiting.
  lorvix::LxListState(m).mat.actionParsed = false;
  Feed(m, "..");
  ClearOutput();
  lorvix::LxTtyItemShowChoices(m, std::nullopt);
  EXPECT_EQ(Out(), "Please type ( or select between the actions:\n"
                   "     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST\n");
}

// ---- the list record and its mask ------------------------------------------------------------

TEST_F(Lists, ListRecordDefaultsAttributesAndMask) {
  const lorvix::LxListRec fresh = lorvix::LxListRecNew();
  EXPECT_EQ(fresh.type, 7);
  EXPECT_EQ(fresh.height, 6);
  EXPECT_EQ(fresh.width, 0);
  Defined("Secs", 4, {"PIPE2", "PIPE10", "BOX1"});
  MenuItem* b = Item(bar_, ItemType::ListBox, "Section");
  b->ident = {"Sec"};
  lorvix::LxListRec& rec = lorvix::LxListRecOf(b);
  EXPECT_TRUE(lorvix::LxListRecSet(b, rec, static_cast<int>(lorvix::Attr::List),
                                   lorvix::AttrValue::List({"Secs"})));
  EXPECT_TRUE(lorvix::LxListRecSet(b, rec, static_cast<int>(lorvix::Attr::Height),
                                   lorvix::AttrValue::Int(9)));
  EXPECT_TRUE(lorvix::LxListRecSet(b, rec, static_cast<int>(lorvix::Attr::Filter),
                                   lorvix::AttrValue::Int(1)));
  // The record reports false for an attribute it does not handle, here the ident.
  EXPECT_FALSE(lorvix::LxListRecSet(b, rec, static_cast<int>(lorvix::Attr::Ident),
                                    lorvix::AttrValue::Int(1)));
  lorvix::AttrOut out;
  ASSERT_TRUE(lorvix::LxListRecGet(b, rec, static_cast<int>(lorvix::Attr::Type), out));
  // A new record has type 7; the 4 comes from the defined list "Secs" that has been named for it.
  EXPECT_EQ(out.integer, 4);
  ASSERT_TRUE(lorvix::LxListRecGet(b, rec, static_cast<int>(lorvix::Attr::Height), out));
  EXPECT_EQ(out.integer, 9);
  ASSERT_NE(rec.mask, nullptr);
  // Setting Filter creates the mask field. Its ident is that of the box with "Filter" added, so
  // "Sec" gives "SecFilter".
  EXPECT_EQ(rec.mask->ident, (TextList{"SecFilter"}));
  EXPECT_EQ(rec.mask->label, (TextList{"Mask:"}));
  lorvix::LxListRefresh(b, rec);
  EXPECT_EQ(rec.values, (TextList{"BOX1", "PIPE2", "PIPE10"}));  // natural order of names

  struct Case {
    std::optional<std::string> mask;
    TextList passing;
  } cases[] = {
      {std::nullopt, {"BOX1", "PIPE2", "PIPE10"}},
      {"pi", {"PIPE2", "PIPE10"}},
      {"*1*", {"BOX1", "PIPE10"}},
  };
  for (const Case& c : cases) {
    // Without a mask all values pass. A plain text is an abbreviation in either case, so "pi"
    // passes both pipes. With wildcards the whole value has to fit: "*1*" takes BOX1 and PIPE10
    // but not PIPE2.
    rec.maskText = c.mask;
    TextList passing;
    for (const std::string& v : rec.values) {
      if (lorvix::LxListPassesMask(rec, v)) passing.push_back(v);
    }
    EXPECT_EQ(passing, c.passing) << c.mask.value_or("(none)");
  }
  // A copied item has its own record with the same contents and mask text.
  MenuItem* copy = Item(bar_, ItemType::ListBox, "Copy");
  copy->ident = {"Cop"};
  lorvix::LxListRecCopy(rec, copy);
  lorvix::LxListRec& c = lorvix::LxListRecOf(copy);
  EXPECT_EQ(c.values, rec.values);
  EXPECT_EQ(c.maskText, rec.maskText);
  ASSERT_NE(c.mask, nullptr);
  // The mask must be a second object; if both records shared one, changing the copy's mask would
  // change that of the original. The emptied values below test the same for the lists.
  EXPECT_NE(c.mask, rec.mask);
  lorvix::LxListFreeValues(c);
  EXPECT_TRUE(c.values.empty());
  EXPECT_EQ(rec.values.size(), 3u);
}

TEST_F(Lists, ListWithoutNamedListsTakesTheFilledVectorOnce) {
  MenuItem* b = Item(bar_, ItemType::ListBox, "Load");
  b->ident = {"Loads"};
  lorvix::LxListOpsInstall(b);
  lorvix::LxAiPutTvc("Loads", std::vector<std::optional<std::string>>{"L1", "L2"}, 2);
  lorvix::LxListRefresh(b, lorvix::LxListRecOf(b));
  EXPECT_EQ(lorvix::LxListRecOf(b).values, (TextList{"L1", "L2"}));
  // The ident served for the list of values and is now to hold the one chosen text, so the vector
  // is removed before the value is stored under the same name.
  lorvix::LxAiDelete("Loads");
  b->data->valueText = "L2";
  lorvix::LxListRec& rec = lorvix::LxListRecOf(b);
  lorvix::LxListStoreOnce(0, b, rec);
  std::optional<std::string> v;
  EXPECT_EQ(lorvix::LxAiGetTxt("Loads", v), 0);
  EXPECT_EQ(v.value_or(""), "L2");
  b->data->valueText = "L1";
  lorvix::LxListStoreOnce(0, b, rec);  // only the first time
  EXPECT_EQ(lorvix::LxAiGetTxt("Loads", v), 0);
  EXPECT_EQ(v.value_or(""), "L2");
}

TEST_F(Lists, QuestionsDuringAGroupAndTheHelpPages) {
  MenuItem* m = ListItem(ItemType::MListBox, "Modes", "Nums", 1, {"1", "2"});
  MenuItem* x = Item(bar_, ItemType::Matrix, "Table");
  x->label = {"Table", "Angle"};
  x->ident = {"Ang"};
  lorvix::LxMenuItemSetAttrib(x, static_cast<int>(lorvix::Attr::Type),
                              lorvix::AttrValue::List({"Real"}));
  struct Case {
    MenuItem* item;
    const char* typed;
    const char* shown;
  } cases[] = {
      {m, "GROUP", "Please specify the starting whole number in the group (<FROM> <to> <step>).\n"},
      {m, "1", "Please specify the last whole number in the group (<from> <TO> <step>).\n"},
      {m, "2", "Please specify the whole number step in the group (<from> <to> <STEP>).\n"},
      {x, "GROUP",
       "Please specify the starting numerical value in the group (<FROM> <to> <step>).\n"},
      {x, "..", "Select between:\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases build on each other: GROUP, 1 and 2 move the same box on from FROM to TO to STEP,
    // and ".." takes the matrix out of its group and back to the choice of actions. Changing their
    // order changes the expected texts.
    Feed(c.item, c.typed);
    ClearOutput();
    lorvix::LxTtyItemShowChoices(c.item, std::nullopt);
    // Only the beginning is compared, because a longer text may follow, such as the actions after
    // "Select between:".
    EXPECT_EQ(Out().substr(0, std::string(c.shown).size()), c.shown) << Out();
  }
  ClearOutput();
  lorvix::LxTtyItemShowChoices(x, std::string("IN"));
  EXPECT_EQ(Out(), "   INCLUDE                 Include the next value(s) after the last.\n"
                   "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.\n");
  ClearOutput();
  lorvix::LxTtyItemHelp(m, std::nullopt);
  EXPECT_NE(Out().find("Multiple selection in list of items - Line mode"), std::string::npos);
  ClearOutput();
  lorvix::LxTtyItemHelp(x, std::nullopt);
  EXPECT_NE(Out().find("Matrix with 1 column"), std::string::npos);
  EXPECT_NE(Out().find("You are currently specyfing a value to be included at the bottom."),
            std::string::npos)
      << Out();
}

// The fill callback of a list box without named lists: each call counts.
int gListFills = 0;
// The values are stored under the box's own ident, which is where a box without named lists looks
// for them.
void FillLoads(const char*, int& status) {
  ++gListFills;
  lorvix::LxAiPutTvc("Loads", std::vector<std::optional<std::string>>{"WAVE", "WIND"}, 2);
  status = 0;
}

TEST_F(Lists, ListBoxFilledByItsCallbackOnce) {
  gListFills = 0;
  invoka::InvokaRegister(static_cast<invoka::Callback2>(FillLoads), "FILLLOADS",
                         invoka::kKindString);
  MenuItem* b = Item(bar_, ItemType::ListBox, "Load");
  b->ident = {"Loads"};
  b->cbkFil = "FILLLOADS";
  lorvix::LxItemValueOpsInstall(b);
  EXPECT_EQ(kvtest::Input(b, "wi"), 5);
  EXPECT_EQ(*b->data->valueText, "WIND");
  EXPECT_EQ(kvtest::Input(b, "wa"), 5);
  // The second input is matched against the values kept from the first, so the callback is not run
  // again.
  EXPECT_EQ(gListFills, 1);
  EXPECT_EQ(lorvix::LxListRecOf(b).values, (TextList{"WAVE", "WIND"}));
}

TEST_F(Matrix, ColumnsGoToTheStoreAndComeBackWithAppDef) {
  MenuItem* m = MatrixItem({"Section", "Priority"}, {"Name", "Integer"});
  lorvix::LxItemValueOpsInstall(m);
  Feed(m, "( A 1 B 2 )");
  // The matrix is stored by column, each one as a vector of its own type under its own ident; the
  // numbers are therefore read back as type 1.
  m->ops.toStore(m);
  int n = 0;
  int code = 0;
  auto v = lorvix::LxAiGetVecAsText("IdPriority", 1, n, code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ((*v)[1].value_or(""), "2");
  // Without AppDef the rows are emptied; with it they come from the store.
  m->appDef = 1;
  lorvix::LxAiPutTvc("IdSection", std::vector<std::optional<std::string>>{"X", "Y", "Z"}, 3);
  lorvix::LxAiPutVecFromText("IdPriority", 1, 3,
                             std::vector<std::optional<std::string>>{"7", "8", "9"});
  m->ops.fromStore(m);
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{"X", "Y", "Z"}, {"7", "8", "9"}}));
  // A shorter second column is reported with its heading and empties the matrix.
  lorvix::LxAiPutVecFromText("IdPriority", 1, 1, std::vector<std::optional<std::string>>{"7"});
  ClearOutput();
  // "IdSection" still holds three values while "IdPriority" now has one. Rows cannot be formed
  // from that, so both columns are emptied, but they remain as columns.
  m->ops.fromStore(m);
  EXPECT_NE(Err().find("Error in Matrix: Priority.     Ident: IdPriority\n"
                       "All columns in a matrix must have same length"),
            std::string::npos)
      << Err();
  EXPECT_EQ(Rows(m), (std::vector<TextList>{{}, {}}));
}

// ---- a defined list's type from the menu description ------------------------------------

std::vector<std::int32_t> gNodes;
int gNodesCode = 0;
void FillNums(const char*, int& status) {
  // The numbers are stored as an integer vector, which agrees with Type "Integer" in the menu
  // description below.
  const std::int32_t v[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  status = lorvix::LxAiPutIvc("Nums", v, 10);
}
void TakeNodes(const char*, int& status) {
  int count = 0;
  gNodes.clear();
  gNodesCode = lorvix::LxAiGetIvc("Nodes", gNodes, count);
  // Taking at least 0 matters because a negative count would become a huge size in the conversion.
  // The return code is kept apart in gNodesCode, so that a failed read is not mistaken for an
  // empty selection.
  gNodes.resize(static_cast<std::size_t>(std::max(count, 0)));
  status = 0;
}

TEST_F(Lists, DefinedListTypeFromTheMenuDescription) {
  static constexpr const char* kMenu[] = {
      "PROG:",
      "DefineList \"Numbers\" Ident \"Nums\" CbkFil FILLNUMS Type \"Integer\"",
      "MenuBar {",
      "  PullDownMenu \"Select\" ActTxt \"Sel\" {",
      "    PushButton \"Nodes...\" {",
      "      DialogBox \"Nodes\" ActTxt \"+Nod\" {",
      "        MListBox \"Nodes\" Ident \"Nodes\" List \"Nums\"",
      "        FinalButtons Action (\"OK\", \"Cancel\") CbkAcc TAKENODES",
      "      }",
      "    }",
      "  }",
      "}",
  };
  invoka::InvokaRegister(static_cast<invoka::Callback2>(FillNums), "FILLNUMS",
                         invoka::kKindString);
  invoka::InvokaRegister(static_cast<invoka::Callback2>(TakeNodes), "TAKENODES",
                         invoka::kKindString);
  ASSERT_NE(ParsedMenu(kMenu), nullptr);
  const MenuItem* nums = lorvix::LxListFind("Nums");
  ASSERT_NE(nums, nullptr);
  EXPECT_EQ(nums->data->fieldType, lorvix::FieldType::Integer);
  gNodes.clear();
  // The code starts at -1, so the later check for 0 also shows that the accept callback ran.
  gNodesCode = -1;
  lorvix::LxTtyProcessLine("sel nod GROUP 2 8 3");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gNodesCode, 0);
  EXPECT_EQ(gNodes, (std::vector<std::int32_t>{2, 5, 8}));
}

// ---- lists filled again after the callback of an item that names them ---------------------

// The curves of a small application: the fill callback of "Curves" lists
// them, the create and delete callbacks change them.
struct CurveApp {
  TextList curves;
  int fills = 0;
  bool refuse = false;   // the create callback refuses its name
  bool request = false;  // the create callback also asks for the refill itself
  bool inPlace = false;  // the create callback leaves the list's values under its Ident
};
CurveApp gCurves;

void FillCurves(const char*, int& status) {
  ++gCurves.fills;
  std::vector<std::optional<std::string>> v(gCurves.curves.begin(), gCurves.curves.end());
  // The vector is stored even when there are no curves left, with a count of 0.
  status = lorvix::LxAiPutTvc("Curves", v, static_cast<int>(v.size()));
}
void MakeCurve(const char*, int& status) {
  std::optional<std::string> name;
  lorvix::LxAiGetTxt("Name", name);
  // A missing name is treated like a wanted refusal: status 1 is returned before the curves are
  // changed, so no half-made curve is left behind.
  if (gCurves.refuse || !name) {
    status = 1;
    return;
  }
  gCurves.curves.push_back(*name);
  // An integer 1 under the list's Ident is the application's own request for a refill. With
  // inPlace the same Ident holds a text vector instead, and that must not be read as such a
  // request.
  if (gCurves.request) lorvix::LxAiPutInt("Curves", 1);
  if (gCurves.inPlace) {
    std::vector<std::optional<std::string>> v(gCurves.curves.begin(), gCurves.curves.end());
    lorvix::LxAiPutTvc("Curves", v, static_cast<int>(v.size()));
  }
  status = 0;
}
void DropCurves(const char*, int& status) {
  strlib::TxtArray names;
  int count = 0;
  // The status is set before the early return, so a store without names counts as success and
  // deletes nothing.
  status = 0;
  if (lorvix::LxAiGetTvc("Name", names, count) != 0) return;
  for (int i = 0; i < count; ++i) {
    const std::string n = names[static_cast<std::size_t>(i)].value_or("");
    std::erase(gCurves.curves, n);
  }
}
void KeepCurve(const char*, int& status) { status = 0; }

class UpdateLists : public Lists {
 protected:
  void SetUp() override {
    Lists::SetUp();
    static constexpr const char* kMenu[] = {
        "PROG:",
        "DefineList \"Curve\" Ident \"Curves\" Type \"Name\" ActTxt \"Curves\" CbkFil FILLCURVES",
        "MenuBar {",
        "  PullDownMenu \"Create\" ActTxt \"Cre\" {",
        "    PushButton \"Curve\" {",
        "      DialogBox \"Curve\" ActTxt \"+Cur\" {",
        "        Name \"Curve Name\" Ident \"Name\" Length 8 UpperCase",
        "        PushButton \"  OK  \" CbkAcc MAKECURVE Delete Return UpdateList (\"Curves\")",
        "        PushButton \"Cancel\" Delete",
        "      }",
        "    }",
        "  }",
        "  PullDownMenu \"Delete\" ActTxt \"Del\" {",
        "    PushButton \"Curve\" {",
        "      DialogBox \"Curve\" ActTxt \"+Cur\" {",
        "        MListBox \"Name\" Ident \"Name\" List \"Curves\"",
        "        PushButton \"  OK  \" CbkAcc DROPCURVES Delete Return UpdateList \"Curves\"",
        "        PushButton \"Cancel\" Delete",
        "      }",
        "    }",
        "  }",
        "  PullDownMenu \"Change\" ActTxt \"Cha\" {",
        "    PushButton \"Curve\" {",
        "      DialogBox \"Curve\" ActTxt \"+Cur\" {",
        "        ListBox \"Name\" Ident \"Name\" List \"Curves\"",
        "        PushButton \"  OK  \" CbkAcc KEEPCURVE Delete Return",
        "        PushButton \"Cancel\" Delete",
        "      }",
        "    }",
        "  }",
        "}",
    };
    gCurves = CurveApp{};
    // Only the first element names std::pair; the type of the list is deduced from it, and the
    // others are converted to it.
    for (auto [f, name] : {std::pair{&FillCurves, "FILLCURVES"}, {&MakeCurve, "MAKECURVE"},
                           {&DropCurves, "DROPCURVES"}, {&KeepCurve, "KEEPCURVE"}}) {
      invoka::InvokaRegister(static_cast<invoka::Callback2>(f), name, invoka::kKindString);
    }
    ASSERT_NE(ParsedMenu(kMenu), nullptr);
  }
  static TextList Listed() { return *lorvix::LxListValues(lorvix::LxListFind("Curves")); }
};

TEST_F(UpdateLists, CreateAndDeleteFillTheirListsAgain) {
  gCurves.curves = {"C1"};
  // The change dialog fills the list on its first use, with C1 only.
  lorvix::LxTtyProcessLine("CHANGE CURVE C1");
  EXPECT_EQ(Listed(), (TextList{"C1"}));
  // The new curve is offered at once by the change and delete dialogs.
  lorvix::LxTtyProcessLine("CREATE CURVE C2");
  EXPECT_EQ(Listed(), (TextList{"C1", "C2"}));
  lorvix::LxTtyProcessLine("CHANGE CURVE C2");
  // The delete dialog has to know C2 already. If the list still held only C1, the name would be
  // refused and the curve would stay.
  lorvix::LxTtyProcessLine("DELETE CURVE C2 ;");
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(gCurves.curves, (TextList{"C1"}));
  // The deleted curve is gone from the list: deleting it again is refused
  // instead of passing without deleting anything.
  EXPECT_EQ(Listed(), (TextList{"C1"}));
  lorvix::LxTtyProcessLine("DELETE CURVE C2 ;");
  EXPECT_NE(Err().find("C2"), std::string::npos) << Err();
  // The three fills are the first use by the change dialog, the one after the create and the one
  // after the first delete. The refused delete and the further CHANGE lines add none.
  EXPECT_EQ(gCurves.fills, 3);
}

TEST_F(UpdateLists, FilledOnlyAfterACallbackThatSucceeded) {
  struct Case {
    const char* what;
    bool refuse;
    bool request;
    int fills;  // fills after the first one
  };
  const Case cases[] = {
      {"a refused create leaves the list as it was", true, false, 0},
      {"a list also asked for by the application is filled once", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCurves = CurveApp{};
    gCurves.refuse = c.refuse;
    gCurves.request = c.request;
    // The list is filled once by hand, so that the count starts at 1 and a fill on first use
    // cannot be mistaken for a refill. With both the request and UpdateList the total is 2, not 3.
    lorvix::LxListFill(lorvix::LxListFind("Curves"));
    lorvix::LxTtyProcessLine("CREATE CURVE C3");
    // Whatever the refused command has left open is ended here, so the next case begins with a
    // fresh command.
    lorvix::LxTtyAbort(0);
    EXPECT_EQ(gCurves.fills, 1 + c.fills);
  }
  // A callback that leaves the list's own values under its Ident (as a fill
  // does) asks for no refill, and that is no error of types.
  gCurves = CurveApp{};
  gCurves.inPlace = true;
  lorvix::LxListFill(lorvix::LxListFind("Curves"));
  lorvix::LxTtyProcessLine("CREATE CURVE C4");
  EXPECT_EQ(Out().find("data, not INT data"), std::string::npos) << Out();
  EXPECT_EQ(Err().find("data, not INT data"), std::string::npos) << Err();
  // A button without UpdateList fills nothing.
  gCurves = CurveApp{};
  gCurves.curves = {"C1"};
  lorvix::LxTtyProcessLine("CHANGE CURVE C1");
  // The count is taken after the first CHANGE because that one fills the list for its first use.
  // The second CHANGE then shows the effect of the button alone.
  const int fills = gCurves.fills;
  lorvix::LxTtyProcessLine("CHANGE CURVE C1");
  EXPECT_EQ(gCurves.fills, fills);
}

}  // namespace
