// The words of the dialogs' fields from a command file, on the sample
// jacket.  From the compiled-in menu, as the command reference is made:
// every dialog of the Define and Set menus given its first field by the
// field's word and by its place, and every create dialog whose change
// dialog has the same name taking the same words there.  Then the forms
// that engineers write from the command reference, each with what it
// prints, its journal line and the run's exit status, and the refusals of
// words that name nothing.
//
// The numbers come from the sample's description (examples/jacket.txt):
// legs 101 to 104 from the bottom joints 1 to 4 to the top joints 5 to 8,
// braces 105 to 108 between the top joints; leg 101 is the chord at joint
// 5, braces 105 and 108 meet it there; two load cases, 1 and 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kolvanter/menu/menutext.h"
#include "startup/text/strlib.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/ui/menu/menu_fixture.h"
#include "ui/tty/tty.h"

namespace {

using e2e::Outcome;
using e2e::Unwrapped;
using lorvix::ItemType;
using lorvix::MenuItem;

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SET PRINT FILE LANDSCAPE ./ JACKET\n";

// ---- the compiled menu -----------------------------------------------------------

std::string Word(const MenuItem* n) { return lorvix::LxTtyChoiceWord(true, n); }

bool IsDialog(const MenuItem* n) {
  return n != nullptr && (n->itemType == ItemType::DialogBox || n->itemType == ItemType::AttDialogBox);
}

bool IsChoice(const MenuItem* n) { return n->itemType == ItemType::RadioBox || n->itemType == ItemType::OptionMenu; }

// The fields of a dialog or of a choice, in their order: what a word names.
std::vector<const MenuItem*> Fields(const MenuItem* n) {
  std::vector<const MenuItem*> out;
  for (const auto& c : n->children) {
    const MenuItem* x = c.get();
    if (x->obsolete != 0 || IsDialog(x)) continue;
    switch (x->itemType) {
      case ItemType::InputField: case ItemType::ToggleButton: case ItemType::RadioBox:
      case ItemType::OptionMenu: case ItemType::Matrix: case ItemType::ListBox:
      case ItemType::MListBox: case ItemType::PFListBox: case ItemType::TextEdit:
        out.push_back(x);
        break;
      case ItemType::Label:
        if (x->line != 0 && x->select != 0) out.push_back(x);
        break;
      default:
        break;
    }
  }
  return out;
}

std::string Number(double v, bool whole) {
  if (whole) return std::to_string(static_cast<long>(v));
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (s.back() == '.') s += '0';
  return s;
}

// A value that field F takes, as the journal writes it; empty when the
// field takes no single value (a list, a table, a group).
std::string ValueFor(const MenuItem* f) {
  switch (f->itemType) {
    case ItemType::ToggleButton:
      return "ON";
    case ItemType::RadioBox:
    case ItemType::OptionMenu: {
      // A choice without fields of its own, else the first with the values
      // of its fields.
      const MenuItem* first = nullptr;
      for (const auto& c : f->children) {
        if (c->label.empty() || c->obsolete != 0 || lorvix::LxMenuItemGetTransparent(c.get()) != 0) continue;
        if (!c->ifAppState.empty() || !c->ifFlag.empty() || !c->ifState.empty()) continue;
        if (first == nullptr) first = c.get();
        if (Fields(c.get()).empty()) return Word(c.get());
      }
      if (first == nullptr) return "";
      std::string v = Word(first);
      for (const MenuItem* g : Fields(first)) {
        const std::string gv = ValueFor(g);
        if (gv.empty()) return "";
        v += " " + gv;
      }
      return v;
    }
    case ItemType::InputField: {
      const int type = f->data ? static_cast<int>(f->data->fieldType) : 7;
      if (type >= 1 && type <= 3) {
        double v = 1.0;
        if (f->data && !f->data->bounds.empty()) {
          const lorvix::Range& r = f->data->bounds.front();
          if (r.lowKind == 2) v = r.low;
          else if (r.lowKind == 1) v = r.low + 1.0;
          else if (r.upKind == 4) v = r.up;
          else if (r.upKind == 3) v = r.up - 1.0;
        }
        return Number(v, type == 1);
      }
      if (type == 5 || type == 6) return "./";
      if (type == 4) return "X1";
      return "'x'";
    }
    default:
      return "";
  }
}

// A command of the menu that opens a dialog: its words and the dialog.
struct Command {
  std::string path;
  const MenuItem* dialog;
  bool journalled;  // the journal keeps it
};

// Whether the task of the sessions here ("All") offers N.
bool Offered(const MenuItem* n) {
  return n->ifState.empty() || std::find(n->ifState.begin(), n->ifState.end(), "All") != n->ifState.end();
}

// The commands below pull-down MENU, through its submenus.
void CommandsUnder(const MenuItem* menu, const std::string& path, std::vector<Command>& out) {
  for (const auto& c : menu->children) {
    const MenuItem* x = c.get();
    if (x->obsolete != 0 || x->label.empty() || !Offered(x)) continue;
    const std::string p = path + " " + Word(x);
    if (x->itemType == ItemType::PullDown) {
      CommandsUnder(x, p, out);
    } else if (x->itemType == ItemType::PushButton && IsDialog(lorvix::LxMenuFirstChild(x))) {
      const MenuItem* d = lorvix::LxMenuFirstChild(x);
      out.push_back({p, d, x->noLog == 0 && d->noLog == 0});
    }
  }
}

const MenuItem* PullDown(const MenuItem* bar, const std::string& word) {
  for (const auto& c : bar->children) {
    if (c->itemType == ItemType::PullDown && Word(c.get()) == word) return c.get();
  }
  return nullptr;
}

// Every word path of a dialog's fields and choices ("CURVE-TYPE USER M0").
void WordPaths(const MenuItem* n, const std::string& path, std::set<std::string>& out) {
  for (const MenuItem* f : Fields(n)) {
    const std::string p = path.empty() ? Word(f) : path + " " + Word(f);
    out.insert(p);
    if (IsChoice(f) || f->itemType == ItemType::Label) {
      for (const auto& c : f->children) {
        if (c->label.empty() || c->obsolete != 0) continue;
        out.insert(p + " " + Word(c.get()));
        WordPaths(c.get(), p + " " + Word(c.get()), out);
      }
    }
  }
}

class CompiledMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    kvtest::ResetMenu();
    std::string text;
    for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
    bar_ = kvtest::ParseText(text);
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override { kvtest::ResetMenu(); }

  const MenuItem* bar_ = nullptr;
};

// A create dialog names its fields as the change dialog of the same thing
// does, so that a command changes what the same words created.  The name
// comes first in both (typed for a create, chosen from a list for a
// change); a change may offer more (a kind that only a change can set).
TEST_F(CompiledMenu, CreateAndChangeDialogsTakeTheSameWords) {
  std::vector<Command> creates, changes;
  CommandsUnder(PullDown(bar_, "CREATE"), "CREATE", creates);
  CommandsUnder(PullDown(bar_, "CHANGE"), "CHANGE", changes);
  std::map<std::string, const MenuItem*> changed;
  for (const Command& c : changes) changed[c.path.substr(7)] = c.dialog;
  int pairs = 0;
  for (const Command& c : creates) {
    const auto it = changed.find(c.path.substr(7));
    if (it == changed.end()) continue;
    SCOPED_TRACE(c.path);
    ++pairs;
    std::set<std::string> made, change;
    WordPaths(c.dialog, "", made);
    WordPaths(it->second, "", change);
    const std::vector<const MenuItem*> first = Fields(c.dialog);
    for (const std::string& p : made) {
      if (!first.empty() && p == Word(first.front())) continue;
      // A stochastic curve's description is the LogA one's in the change
      // dialog: one Ident serves both there.
      if (c.path == "CREATE SN-CURVE" && p == "CURVE-TYPE STOCHASTIC DESCRIPTION") continue;
      EXPECT_TRUE(change.contains(p)) << p;
    }
  }
  EXPECT_GE(pairs, 3);
}

// ---- the program -----------------------------------------------------------------

class DialogWords : public e2e::JacketProgramTest {
 protected:
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "EXIT\n"}, {.print = "JACKET.LIS", .journal = true, .fresh = true});
  }
};

// Whether the journal holds LINE as a command of its own, or as the start
// of one that the defaults taken complete.
bool Journalled(const std::string& body, std::string line) {
  if (line.ends_with(" ;")) line.resize(line.size() - 2);
  const std::string all = "\n" + Unwrapped(body);
  for (std::size_t at = all.find("\n" + line); at != std::string::npos; at = all.find("\n" + line, at + 1)) {
    const char after = all[at + 1 + line.size()];
    if (after == '\n' || after == ' ') return true;
  }
  return false;
}

// Every dialog of the Define and Set menus from one command file, its
// first field named and then in its place: each is carried out (the run
// ends with 0, the first refusal would end it with 2 and name its line)
// and journalled as given.
TEST_F(DialogWords, EveryDefineAndSetDialogTakesItsFirstFieldNamedAndInItsPlace) {
  kvtest::ResetMenu();
  std::string text;
  for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
  const MenuItem* bar = kvtest::ParseText(text);
  ASSERT_NE(bar, nullptr);
  std::vector<Command> commands;
  CommandsUnder(PullDown(bar, "DEFINE"), "DEFINE", commands);
  CommandsUnder(PullDown(bar, "SET"), "SET", commands);
  // Dialogs that need what the sample has not: time histories; a plot
  // device of the installation; the colour table of a display device.
  const std::set<std::string> skipped = {"DEFINE TIME-HISTORY-FATIGUE-TIME", "DEFINE WIND-FATIGUE"};
  std::vector<std::string> lines, kept;
  for (const Command& c : commands) {
    if (skipped.contains(c.path)) continue;
    const std::vector<const MenuItem*> fields = Fields(c.dialog);
    if (fields.empty() || !fields.front()->ifFlag.empty()) continue;
    const std::string value = ValueFor(fields.front());
    if (value.empty()) continue;
    // In their place the fields of a dialog that asks for all of them
    // follow the first: ";" takes their defaults.
    const std::string rest = c.dialog->select == 0 && fields.size() > 1 ? " ;" : "";
    for (const std::string& l : {c.path + " " + Word(fields.front()) + " " + value, c.path + " " + value + rest}) {
      lines.push_back(l);
      if (c.journalled) kept.push_back(l);
    }
  }
  kvtest::ResetMenu();
  ASSERT_GE(lines.size(), 60u);
  std::string file;
  for (const std::string& l : lines) file += l + "\n";
  const Outcome r = Run(file);
  EXPECT_EQ(r.code, 0) << file << r.out;
  for (const std::string& l : kept) EXPECT_TRUE(Journalled(r.body, l)) << l << "\n" << r.body;
}

// A command as written from the command reference, with what it shows.
struct Case {
  std::string needs;                // commands before it
  std::string command;              // as given
  std::vector<std::string> screen;  // texts of the terminal output after it
  std::string journal;              // as journalled (empty: as given)
  std::string then{};               // commands after it that show what it did
  std::vector<std::string> printed{};  // lines (or their starts) of the print file
};

const std::string kCurve = "CREATE SN-CURVE USER-C1 USER 'Test curve' 3 90E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";

TEST_F(DialogWords, FieldsNamedGivenInTheirPlaceAndLeftOut) {
  const std::vector<Case> cases = {
      // A field named in a dialog that asks for its fields in their order.
      {"", "DEFINE FATIGUE-PARAMETERS SN-CURVE-THICKNESS-EFFECT OPTIONAL", {}, ""},
      {"", "DEFINE ECCENTRICITY INCLUDE-ECCENTRICITY ON", {}, ""},
      // Two fields named on one line; the one between keeps its value.
      {"", "DEFINE FATIGUE-CONSTANTS TARGET-FATIGUE-LIFE 25 GLOBAL-FATIGUE-PART-DAMAGE 0.2", {}, "",
       "PRINT FATIGUE-CHECK-TYPE\n",
       {" Target Fatigue Life ................ : 25.00", " Global Fatigue Part Damage ......... : 0.20000"}},
      // Values in their place in a dialog that chooses its fields one at a
      // time, and in a group of it.
      {"", "DEFINE FATIGUE-CONSTANTS 30 40", {}, "", "PRINT FATIGUE-CHECK-TYPE\n",
       {" Target Fatigue Life ................ : 30.00"}},
      {"SELECT FATIGUE-CHECK-TYPE DETERMINISTIC\n", "DEFINE FATIGUE-DUMP MYDUMP DETERMINISTIC ON ON ON ON", {}, ""},
      {"SELECT FATIGUE-CHECK-TYPE DETERMINISTIC\n",
       "DEFINE FATIGUE-DUMP DETERMINISTIC DAMAGE-PER-HOT-SPOT OFF STRESS-RANGE-DISTRIBUTION ON", {}, ""},
      // The change dialog takes the create dialog's words.
      {kCurve, "CHANGE SN-CURVE USER-C1 USER 'Changed curve' 3 80E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND",
       {"SN-curve USER-C1 modified"}, "", "PRINT SN-CURVE USER-C1\n",
       {" USER-C1          Changed curve"}},
      {"CREATE WAVE-STATISTICS WSX 'Two sea states' SCATTER-DIAGRAM PROBABILITY ( 2.5 6.5 0.6 4.5 8.5 0.4 )\n",
       "CHANGE WAVE-STATISTICS WSX 'Two sea states' SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 0.5 4.5 8.5 0.5 )",
       {"Total probability of scatter diagram WSX is:   1.00"}, ""},
      // The step of a GROUP left out before the next operation.
      {"", "SELECT LOAD-CASE ONLY GROUP 1 2 EXCLUDE 2 ;", {"Number of Loadcases selected so far is.............:    1"},
       "SELECT LOAD-CASE ONLY GROUP 1 2 1 EXCLUDE 2"},
      // A print names its whole list by ALL.
      {"", "PRINT SECTION GEOMETRY ALL", {}, "PRINT SECTION GEOMETRY INCLUDE ALL", "",
       {" LEG      PIPE (Pipe section)", " BRACE    PIPE (Pipe section)"}},
      // The lines per page of the print file named alone; a command file
      // of four values still sets the print file as before.
      {"", "SET PRINT LINES-PER-PAGE 40", {}, "", "PRINT SECTION GEOMETRY ALL\n", {" LEG      PIPE"}},
      // The brace selection of a joint's dialog opened by its button's
      // word where the brace's name stands: the selection, then the rest
      // of the dialog.
      {kCurve, "ASSIGN SN-CURVE JOINT 5 SELECT-BRACE ONLY 105 ; USER-C1", {"SN curve assigned to Joint        5."},
       "ASSIGN SN-CURVE JOINT 5 SELECT-BRACE ONLY 105 USER-C1"},
      {"", "ASSIGN CHORD LOCAL 5 101 SELECT-BRACE 105 ; 105",
       {"Member      101 is assigned as a local............. CHORD",
        "Member      105 is assigned as its local........... BRACE"},
       "ASSIGN CHORD LOCAL 5 101 SELECT-BRACE INCLUDE 105 105"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = Run(c.needs + c.command + "\n" + c.then);
    EXPECT_EQ(r.code, 0) << r.out;
    const std::size_t echo = r.out.find(c.command + "\n");
    ASSERT_NE(echo, std::string::npos) << r.out;
    for (const std::string& t : c.screen) EXPECT_NE(r.out.find(t, echo), std::string::npos) << t << "\n" << r.out;
    EXPECT_TRUE(Journalled(r.body, c.journal.empty() ? c.command : c.journal)) << r.body;
    for (const std::string& l : c.printed) EXPECT_NE(r.print.find("\n" + l), std::string::npos) << l << "\n" << r.print;
  }
}

// The screen's page height set by SET PRINT: a print to the screen of 12
// lines a page repeats its heading where one of the default height does
// not.
TEST_F(DialogWords, TheScreenPageHeightRepeatsAPrintsHeading) {
  const auto headings = [](const std::string& out) {
    int n = 0;
    for (std::size_t at = out.find("Name     Description"); at != std::string::npos;
         at = out.find("Name     Description", at + 1)) {
      ++n;
    }
    return n;
  };
  const Outcome tall = Run("SET PRINT SCREEN PORTRAIT ./ JACKET 60 200\nPRINT SECTION GEOMETRY ALL\n");
  const Outcome low = Run("SET PRINT SCREEN PORTRAIT ./ JACKET 60 12\nPRINT SECTION GEOMETRY ALL\n");
  EXPECT_EQ(tall.code, 0) << tall.out;
  EXPECT_EQ(low.code, 0) << low.out;
  EXPECT_EQ(headings(tall.out), 1) << tall.out;
  EXPECT_GT(headings(low.out), 1) << low.out;
  EXPECT_TRUE(Journalled(low.body, "SET PRINT SCREEN PORTRAIT ./ JACKET 60 12")) << low.body;
}

// A dialog that chooses its fields one at a time takes a choice and the
// field of the choice in their place, on a jacket with a time history.
TEST_F(DialogWords, AChoiceAndItsFieldInTheirPlace) {
  ASSERT_EQ(GenerateJacket("--time-histories 1 20 '" + (source_ / "examples/jacket.txt").string() + "'"), 0);
  const std::vector<std::string> lines = {"DEFINE TIME-HISTORY-FATIGUE-TIME USER-TIME 25",
                                          "DEFINE TIME-HISTORY-FATIGUE-TIME SELECT-FATIGUE-EXPOSURE-TIME UNIT-YEAR",
                                          "DEFINE TIME-HISTORY-FATIGUE-TIME STRESS-LEVEL 2.0E-4"};
  std::string file = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'A time history'\n";
  for (const std::string& l : lines) file += l + "\n";
  const Outcome r = RunCommands({file, "EXIT\n"}, {.journal = true, .fresh = true});
  EXPECT_EQ(r.code, 0) << r.out;
  for (const std::string& l : lines) EXPECT_TRUE(Journalled(r.body, l)) << l << "\n" << r.body;
}

// The occurrences of a wave direction, one value a wave height, in
// parentheses as a list of reals stands: all given, or fewer where the
// rows keep values of their own; a row left without one is refused.
TEST_F(DialogWords, AListOfRealsStandsInParentheses) {
  ASSERT_EQ(GenerateJacket("--wave-heights 2 3 4 '" + (source_ / "examples/jacket.txt").string() + "'"), 0);
  const std::string three = "ASSIGN INDIVIDUAL-WAVE 180 PIECEWISE ( 3E7 2.9E7 2.0E7 )";
  const Outcome r = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                 "FILE TRANSFER 1 JACKET LOADS 'Three waves'\n",
                                 three, "\n", "ASSIGN INDIVIDUAL-WAVE 180 PIECEWISE ( 3.1E7 )\nEXIT\n"},
                                {.journal = true, .fresh = true});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Wave direction     180.00 updated"), std::string::npos) << r.out;
  EXPECT_TRUE(Journalled(r.body, "ASSIGN INDIVIDUAL-WAVE 180.0 PIECEWISE ( 3E7 2.9E7 2.0E7 )")) << r.body;
  EXPECT_TRUE(Journalled(r.body, "ASSIGN INDIVIDUAL-WAVE 180.0 PIECEWISE ( 3.1E7 )")) << r.body;

  const Outcome fewer = RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                                     "FILE TRANSFER 1 JACKET LOADS 'Three waves'\n"
                                     "ASSIGN INDIVIDUAL-WAVE 0 PIECEWISE ( 3E7 2.9E7 )\nEXIT\n"},
                                    {.journal = true, .fresh = true});
  EXPECT_EQ(fewer.code, 2) << fewer.out;
  EXPECT_NE(fewer.out.find(": no value is given, and the row has none."), std::string::npos) << fewer.out;
}

// Words that name nothing where a field's word or value stands are refused
// with the field's message, and the run ends with 2.
TEST_F(DialogWords, AWordThatNamesNoFieldIsRefused) {
  struct Refusal {
    std::string command;
    std::string message;
  };
  const std::vector<Refusal> cases = {
      {"DEFINE ECCENTRICITY INCLUDE-ECCENTRICTY ON", "Input: INCLUDE-ECCENTRICTY does not match: On or Off."},
      {"DEFINE FATIGUE-CONSTANTS TARGET-FATIGUE-LIFE LONG", "Target Fatigue Life: LONG is not a numerical value."},
      {"DEFINE FATIGUE-PARAMETERS SN-CURVE-THICKNES OPTIONAL", "Input: SN-CURVE-THICKNES does not match alternative list"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = Run(c.command + "\nPRINT FATIGUE-CHECK-TYPE\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(Journalled(r.body, c.command)) << r.body;
  }
}

}  // namespace
