// Line mode: values a field must not take, the words that may be typed at a
// command level, the long help of an item, the journal of dialogs completed
// outside line mode.
#include <algorithm>
#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "lorvix/cbk/store.h"
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::Input;
using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

// The flags are searched by exact name, so a list is looked up by its ident, such as "MemList",
// and not by its label.
bool HasFlag(const std::string& name) {
  const auto& f = lorvix::availability.appFlags;
  return std::find(f.begin(), f.end(), name) != f.end();
}

// The fill callbacks of the lists below: each call counts and gives the
// values the test asked for.
int gFills = 0;
std::vector<std::optional<std::string>> gMembers;
// With gMembers empty the callback stores nothing and still reports success. That is a fill
// without values, which EmptyFillClearsTheFlag needs, and not a failed fill.
void FillMembers(const char*, int& status) {
  ++gFills;
  if (!gMembers.empty()) lorvix::LxAiPutTvc("MemList", gMembers, static_cast<int>(gMembers.size()));
  status = 0;
}

class NotFrom : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    gFills = 0;
    gMembers = {"BEAM1", "BRACE2", "LEG10"};
    invoka::InvokaRegister(static_cast<invoka::Callback2>(FillMembers), "FILLMEM",
                           invoka::kKindString);
    // This list has no values and no fill callback, so it can refuse no input. Tests name it ahead
    // of another list to show that an empty list does not end the search.
    empty_ = List("Loads", "LoadList", 7);
    members_ = List("Members", "MemList", 4);
    members_->cbkFil = "FILLMEM";
    lorvix::LxItemValueOpsInstall(root_);
  }
  MenuItem* List(const std::string& label, const std::string& ident, int type) {
    MenuItem* l = Item(root_, ItemType::DefineList, label);
    l->ident = {ident};
    l->data->fieldType = static_cast<lorvix::FieldType>(type);
    return l;
  }
  MenuItem* empty_ = nullptr;
  MenuItem* members_ = nullptr;
};

TEST_F(NotFrom, NameFieldRefusesAListedNameAndFillsTheListOnce) {
  MenuItem* f = Field(bar_, "New", 4);
  // Lists are named by ident here, while the refusal speaks of them by label: a match in "MemList"
  // is reported as an existing "Members". The message repeats the name as typed, so beam1 stays in
  // lower case although the list holds BEAM1.
  f->data->notFromList = {"LoadList", "MemList"};
  struct Case {
    const char* in;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"beam1", 3, "New: beam1 matches the name of an existing Members.\n"},
      {"Leg10", 3, "New: Leg10 matches the name of an existing Members.\n"},
      {"BEAM2", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    ClearOutput();
    EXPECT_EQ(Input(f, c.in), c.status);
    EXPECT_EQ(Err(), c.error);
  }
  // Three inputs were checked against the list, but its callback ran for the first one only; later
  // checks use the values already there.
  EXPECT_EQ(gFills, 1);
  // The list's name is a flag while it has values; sorted in natural order.
  EXPECT_EQ(members_->data->values, (lorvix::TextList{"BEAM1", "BRACE2", "LEG10"}));
  EXPECT_TRUE(HasFlag("MemList"));
}

TEST_F(NotFrom, TruncatedValueIsCheckedAsKept) {
  MenuItem* f = Field(bar_, "New", 4);
  // The limit of 5 cuts BEAM1X to BEAM1 before the comparison. Compared as typed, it would match
  // nothing, and the field would then hold a name that is already taken.
  f->data->length = 5;
  f->data->notFromList = {"MemList"};
  EXPECT_EQ(Input(f, "BEAM1X"), 3);  // kept as BEAM1, which is taken
  EXPECT_FALSE(f->data->valueText.has_value());
}

TEST_F(NotFrom, NumbersCompareByValueTextsIgnoringCase) {
  MenuItem* reals = List("Depths", "DepthList", 2);
  reals->data->values = {"10.5", "20"};
  // Marking the list as filled by hand lets its values be used as they are, without a fill
  // callback.
  reals->data->filled = 1;
  MenuItem* texts = List("Titles", "TitleList", 7);
  texts->data->values = {"Main Deck"};
  texts->data->filled = 1;
  MenuItem* r = Field(bar_, "Depth", 2);
  r->data->notFromList = {"DepthList"};
  MenuItem* t = Field(bar_, "Title", 7);
  t->data->notFromList = {"LoadList", "TitleList"};
  // 1.05e1 and 10.5 differ as texts but are the same number, so the input is refused. 20.5 is
  // accepted because it equals neither 10.5 nor 20.
  EXPECT_EQ(Input(r, "1.05e1"), 3);
  EXPECT_EQ(Err(), "Depth: 1.05e1 matches an existing Depths.\n");
  EXPECT_EQ(Input(r, "20.5"), 5);
  ClearOutput();
  // The quotes keep the two words together as one value. They play no part in the comparison, yet
  // the message shows them, since it repeats the input as typed.
  EXPECT_EQ(Input(t, "'main deck'"), 3);
  EXPECT_EQ(Err(), "Title: 'main deck' matches an existing Titles.\n");
  EXPECT_EQ(gFills, 0);  // neither field names the filled list
}

TEST_F(NotFrom, EmptyFillClearsTheFlag) {
  gMembers.clear();
  MenuItem* f = Field(bar_, "New", 4);
  f->data->notFromList = {"MemList"};
  // BEAM1 would be refused with the names that SetUp provides; with nothing filled there is
  // nothing to match, and the input completes with status 5.
  EXPECT_EQ(Input(f, "BEAM1"), 5);
  EXPECT_EQ(gFills, 1);
  EXPECT_TRUE(members_->data->values.empty());
  EXPECT_FALSE(HasFlag("MemList"));
}

}  // namespace

namespace {

using Words = std::vector<std::string>;

// The default starts at -2, which is neither a position nor the -1 that means no default, so a
// call that leaves it unset is noticed when a test compares it.
struct Choices {
  Words words;
  int def = -2;
};
Choices CurrentChoices() {
  Choices c;
  const int n = lorvix::LxTtyChoices(c.words, c.def);
  EXPECT_EQ(n, static_cast<int>(c.words.size()));
  return c;
}

TEST_F(LineMode, ChoicesOfTheCurrentLevel) {
  MenuItem* create = Item(bar_, ItemType::PullDown, "Create");
  Item(bar_, ItemType::PullDown, "Change");
  // Below the menu bar: its own order, no loop word, no default.
  Choices c = CurrentChoices();
  EXPECT_EQ(c.words, (Words{"Create", "Change"}));
  EXPECT_EQ(c.def, -1);

  Item(create, ItemType::PushButton, "Point");
  Item(create, ItemType::PushButton, "Beam");
  create->defaults = {"Point"};
  lorvix::LxTtyPushLevel(create);
  c = CurrentChoices();
  // Below the bar the words are sorted, so Beam comes before Point although it was added later.
  // The default is a position in the whole list, counted from 0 with the loop word included: Point
  // is at 2.
  EXPECT_EQ(c.words, (Words{"LOOP", "Beam", "Point"}));
  EXPECT_EQ(c.def, 2);
  // The menu's own loop word takes the place of LOOP and is offered in capitals.
  create->loop = "End";
  EXPECT_EQ(CurrentChoices().words, (Words{"END", "Beam", "Point"}));
  create->loop.reset();

  // A radio box offers the words of its transparent child's input item too.
  MenuItem* box = Item(create, ItemType::RadioBox, "Kind");
  Item(box, ItemType::RadioButton, "Steel");
  MenuItem* other = Item(box, ItemType::RadioButton, "Other");
  // A transparent button is not offered under its own name. "Other" is missing from the words, and
  // ON and OFF of the toggle below it stand in its place.
  other->data->transparent = 1;
  Item(other, ItemType::ToggleButton, "Custom");
  lorvix::LxTtyPushLevel(box);
  EXPECT_EQ(CurrentChoices().words, (Words{"LOOP", "Steel", "ON", "OFF"}));
}

TEST_F(LineMode, QuestionAtABoxShowsWhatItsTransparentChildrenTake) {
  MenuItem* box = Item(bar_, ItemType::RadioBox, "Kind");
  Item(box, ItemType::RadioButton, "Steel");
  MenuItem* other = Item(box, ItemType::RadioButton, "Other");
  other->data->transparent = 1;
  Field(other, "Yield", 2);
  MenuItem* menu = Item(bar_, ItemType::OptionMenu, "Grade");
  Item(menu, ItemType::OptionButton, "Low");
  MenuItem* pick = Item(menu, ItemType::OptionButton, "Chosen");
  pick->data->transparent = 1;
  // Here the transparent button leads to a whole radio box, so the question lists the buttons of
  // that box, S355 and S420, as the second group of alternatives.
  MenuItem* inner = Item(pick, ItemType::RadioBox, "Class");
  Item(inner, ItemType::RadioButton, "S355");
  Item(inner, ItemType::RadioButton, "S420");
  struct Case {
    MenuItem* item;
    const char* shown;
  } cases[] = {
      {box, "\n     Steel   \n  or\n     <NUMERICAL VALUE>.\n"},
      {menu, "\n     Low   \n  or\n     S355   S420   \n"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    lorvix::LxTtyItemShowChoices(c.item, std::nullopt);
    EXPECT_EQ(Out(), c.shown);
  }
}

TEST_F(LineMode, NumbersAreReadWholeWhateverTheLength) {
  MenuItem* r = Field(bar_, "Depth", 2);
  r->data->length = 8;
  // The typed number is 85 characters long (3, then 80 zeros, then 2) against a field length of 8.
  // Cutting it would lose the exponent and turn 1500 into 1.5, so length does not apply to
  // numbers.
  const std::string typed = "1.5" + std::string(80, '0') + "e3";
  EXPECT_EQ(Input(r, typed), 5);
  EXPECT_EQ(r->data->valueText.value_or(""), typed);
  MenuItem* n = Field(bar_, "Count", 1);
  n->data->length = 2;
  EXPECT_EQ(Input(n, "12345"), 5);
  EXPECT_EQ(n->data->valueText.value_or(""), "12345");
  EXPECT_EQ(Out(), "");
  // A name is still cut to its length.
  MenuItem* t = Field(bar_, "Tag", 4);
  t->data->length = 3;
  EXPECT_EQ(Input(t, "ABCDE"), 5);
  EXPECT_EQ(t->data->valueText.value_or(""), "ABC");
  EXPECT_EQ(Out(), "Tag: ABCDE has been truncated to ABC (3 characters)\n");
}

}  // namespace

namespace {

TEST_F(NotFrom, LongHelpOfAField) {
  MenuItem* n = Field(bar_, "Count", 1);
  // The first pair is a lower bound that excludes 0, shown as "> 0". The second pair sets no upper
  // bound, so the help falls back on the largest whole number of the type.
  n->data->bounds = {lorvix::Range{1, 0.0, 0, 0.0}};
  lorvix::LxTtyItemHelp(n, std::nullopt);
  const std::string out = Out();
  // 70 columns: indent, 22 dashes, the title between blanks, 18 dashes.
  EXPECT_EQ(out.substr(0, 71),
            "     " + std::string(22, '-') + " Input of a whole number " + std::string(18, '-') + "\n");
  EXPECT_NE(out.find("     The number must be > 0."), std::string::npos);
  EXPECT_EQ(out.find("smallest acceptable"), std::string::npos);  // it has a lower bound
  EXPECT_NE(out.find("     The largest acceptable whole number is:   2147483647\n"), std::string::npos);
  EXPECT_NE(out.find("\n     " + std::string(65, '-') + "\n"), std::string::npos);

  ClearOutput();
  MenuItem* f = Field(bar_, "New", 4);
  f->data->notFromList = {"LoadList", "MemList"};
  lorvix::LxTtyItemHelp(f, std::nullopt);
  const std::string names = Out();
  EXPECT_NE(names.find("A name must start with a letter or digit"), std::string::npos);
  EXPECT_NE(names.find("It cannot be any of:"), std::string::npos);
  EXPECT_NE(names.find("BRACE2"), std::string::npos);
  // Naming the forbidden values needs the list's contents, so asking for help runs the fill
  // callback, once. The empty LoadList adds no names.
  EXPECT_EQ(gFills, 1);
}

}  // namespace
