// Line mode help: "??" on menu items, restricted by a pattern, and the
// general line-mode help texts.
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::MenuItem;

std::vector<std::string> gHelp;
// Each call is appended, so a help text given twice shows up as two entries. Tests that process
// several lines must clear gHelp between them. The text received is the joined action: "Pri" of
// the menu, "+Mat" of the item and a closing "+Hlp" make "Pri+Mat+Hlp".
void HelpRecorder(const char* action, int& status) {
  gHelp.emplace_back(action);
  status = 0;
}

std::vector<std::string> gKeys;
// Requester and key are joined into one text so that a single comparison checks both and their
// order: requester 1 with key "KEY-Joint" is recorded as "1:KEY-Joint".
int KeyShower(int requester, const lorvix::TextList& keys) {
  for (const std::string& k : keys) gKeys.push_back(std::to_string(requester) + ":" + k);
  return 0;
}

class Help : public LineMode {
 protected:
  void SetUp() override {
    LineMode::SetUp();
    gHelp.clear();
    gKeys.clear();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(HelpRecorder), "HLP", invoka::kKindString);
    lorvix::tty.showHelpKeys = KeyShower;
    pull_ = Item(bar_, ItemType::PullDown, "Print");
    pull_->actTxt = "Pri";
    for (const char* name : {"Member Data", "Material", "Joint"}) {
      MenuItem* b = Item(pull_, ItemType::MenuButton, name);
      // The action part is a plus sign and the first three letters, so "Member Data" gives "+Mem".
      // The three names differ in these letters, which lets the recorded actions tell which item
      // was asked.
      b->actTxt = std::string("+") + std::string(name).substr(0, 3);
      b->cbkHlp = "HLP";
      b->helpKey = {std::string("KEY-") + name};
    }
    sub_ = Item(pull_, ItemType::PullDown, "Mode Shapes");
    sub_->actTxt = "+Mod";
    Item(sub_, ItemType::MenuButton, "All");
  }
  MenuItem* pull_ = nullptr;
  MenuItem* sub_ = nullptr;
};

TEST_F(Help, PatternGivesTheHelpOfTheMatchingAlternativesOnly) {
  lorvix::LxTtyPushLevel(pull_);
  // Mode Shapes also begins with m, but it has no cbkHlp, so nothing of it reaches the recorder.
  lorvix::LxTtyProcessLine("m??");
  // Abbreviation and wildcard select the same alternatives, in natural order.
  EXPECT_EQ(gHelp, (std::vector<std::string>{"Pri+Mat+Hlp", "Pri+Mem+Hlp"}));
  EXPECT_EQ(gKeys, (std::vector<std::string>{"1:KEY-Material", "1:KEY-Member Data"}));
  gHelp.clear();
  lorvix::LxTtyProcessLine("*a*??");
  EXPECT_EQ(gHelp, (std::vector<std::string>{"Pri+Mat+Hlp", "Pri+Mem+Hlp"}));
  gHelp.clear();
  lorvix::LxTtyProcessLine("jo??");
  EXPECT_EQ(gHelp, std::vector<std::string>{"Pri+Joi+Hlp"});
  // A pattern that matches a menu gives that menu's help: the general
  // line-mode help, once.
  ClearOutput();
  gHelp.clear();
  lorvix::LxTtyProcessLine("mo*??");
  EXPECT_TRUE(gHelp.empty());
  const std::string out = Out();
  const std::size_t first = out.find(" Line mode ");
  ASSERT_NE(first, std::string::npos);
  // Searching again from first + 1 finds a second heading if there is one, so this is the check
  // for "once".
  EXPECT_EQ(out.find(" Line mode ", first + 1), std::string::npos);
}

TEST_F(Help, MenuWithoutPatternGivesItsOwnHelpThenTheGeneralHelpOnce) {
  pull_->cbkHlp = "HLP";
  lorvix::LxTtyPushLevel(pull_);
  lorvix::LxTtyProcessLine("??");
  EXPECT_EQ(gHelp, std::vector<std::string>{"Pri+Hlp"});
  const std::string out = Out();
  // The first line is 71 characters with its line end: 5 blanks, 29 dashes, 11 for the title
  // between its blanks, 25 dashes and the newline.
  EXPECT_EQ(out.substr(0, 71), "     " + std::string(29, '-') + " Line mode " + std::string(25, '-') + "\n");
  EXPECT_NE(out.find("     ??       gives help on the current input;"), std::string::npos);
  EXPECT_EQ(out.find(" Line mode ", 71), std::string::npos);
}

// "??" at a number field without bounds names the limits of its type, each
// number in full.
TEST_F(Help, NumberFieldHelpNamesTheLimitsOfItsType) {
  struct Case {
    int type;
    const char* smallest;
    const char* largest;
  };
  const Case cases[] = {
      {3, "     The smallest acceptable double precision value is: -1.79769e+308\n",
       "     The largest acceptable double precision value is:   1.79769e+308\n"},
      {2, "     The smallest acceptable single precision value is: -3.40282e+38\n",
       "     The largest acceptable single precision value is:   3.40282e+38\n"},
  };
  for (const Case& c : cases) {
    ClearOutput();
    MenuItem* f = Field(bar_, "Factor", c.type);
    lorvix::LxTtyPushLevel(f);
    lorvix::LxTtyProcessLine("??");
    const std::string out = Out();
    EXPECT_NE(out.find(c.smallest), std::string::npos) << c.type << "\n" << out;
    EXPECT_NE(out.find(c.largest), std::string::npos) << c.type << "\n" << out;
    // Going back to the menu bar makes the next field start from the same level, instead of below
    // the field of the case before.
    lorvix::LxTtyResetLevels(bar_);
  }
}

TEST_F(Help, LineModePagesHaveTheirHeadingsAndAClosingLine) {
  struct Case {
    int page;
    const char* title;
    const char* line;
  };
  // Page 9 has no heading of its own here: it gets the plain "Line mode" title and a line that
  // points to the Help menu.
  const Case cases[] = {
      {0, "Line mode", "@ file   reads commands from a command input file."},
      {1, "Line mode - Manipulation of commands", "LOOP     keeps the current command level"},
      {2, "Line mode - Default values", "/Default/"},
      {3, "Line mode selection", "Wildcards: * matches any sequence of characters, & one character."},
      {4, "Line mode - Special facilities", "!command runs an operating-system command."},
      {9, "Line mode", "The Line Mode entries of the Help menu tell more."},
  };
  for (const Case& c : cases) {
    ClearOutput();
    lorvix::LxTtyHelpLineMode(c.page);
    const std::string out = Out();
    const std::string title = std::string(" ") + c.title + " ";
    ASSERT_GT(out.size(), 71u) << c.page;
    // The title is centred, with the division rounding down. "Line mode" has 9 characters, (68 -
    // 9) / 2 is 29, so its leading blank stands at 34; the 19 characters of "Line mode selection"
    // give 24 and position 29.
    EXPECT_EQ(out.find(title), 5 + (68 - std::string(c.title).size()) / 2) << c.page;
    EXPECT_EQ(out.find('\n'), 70u) << c.page;
    EXPECT_NE(out.find(c.line), std::string::npos) << c.page;
    EXPECT_TRUE(out.ends_with("\n     " + std::string(65, '-') + "\n")) << c.page;
  }
}

}  // namespace
