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

#include "program/menu/menutext.h"
#include "startup/text/strlib.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/lorvix/menu/menu_fixture.h"
#include "lorvix/tty/tty.h"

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
      // The word of a button that opens a dialog after a field named, as
      // after a field given in its place.
      {"", "ASSIGN LOAD-CASE LOAD-CASE 1 PROPERTIES 'Storm' STORM 1.0",
       {"Loadcase Properties assigned to Loadcase        1."}, ""},
      {"", "ASSIGN SCF MEMBER MEMBER-NAME 106 POSITION CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ; "
           "SCF-PROPERTIES 'Butt weld' BUTT-WELD WITH-SLOPE 4",
       {"SCF Distribution assigned to 2 Positions on Member      106 ."},
       "ASSIGN SCF MEMBER MEMBER-NAME 106 POSITION ( ONLY CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ) "
       "SCF-PROPERTIES 'Butt weld' BUTT-WELD WITH-SLOPE 4"},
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
      // A list without a default still needs its entries: the next line's
      // command word is no entry of it.
      {"PRINT SECTION GEOMETRY", "Name: Cannot match: PRINT"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = Run(c.command + "\nPRINT FATIGUE-CHECK-TYPE\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_FALSE(Journalled(r.body, c.command)) << r.body;
  }
}

// A selection left at the end of its line before its first operation:
// the next line's command word begins the next command, and the selection
// ends as ";" ends it; the next line's operation, or a word of the
// selection's own (its choice SET), goes on with it.  The journal of them
// all replays to the same journal.
TEST_F(DialogWords, ACommandWordOnTheNextLineEndsASelectionNotBegun) {
  struct AtLineEnd {
    std::string command;  // at the end of its line
    std::string next;     // the next line
    std::string journal;  // the command as journalled
    std::string screen;   // what the next line shows
  };
  const std::string sets = "SELECT MEMBER-SET LEGS ONLY GROUP 101 104 1 ;\n"
                           "SELECT MEMBER-SET BRACES ONLY GROUP 105 108 1 ;\n"
                           "SELECT JOINT-SET TOPS ONLY GROUP 5 8 1 ;\n";
  const std::vector<AtLineEnd> cases = {
      {"SELECT SET MEMBERS LEGS", "SELECT LOAD-CASE ONLY 1 ;", "SELECT SET MEMBERS LEGS CURRENT",
       "Number of Loadcases selected so far is.............:    1"},
      {"SELECT SET JOINTS TOPS", "sel load-case only 2 ;", "SELECT SET JOINTS TOPS CURRENT",
       "Number of Loadcases selected so far is.............:    1"},
      {"SELECT MEMBERS", "SELECT SET MEMBERS BRACES ;", "SELECT MEMBERS CURRENT",
       "Number of Members / Piles in   BRACES selection....:      4"},
      {"SELECT JOINTS", "SELECT LOAD-CASE ONLY ALL ;", "SELECT JOINTS CURRENT",
       "Number of Loadcases selected so far is.............:    2"},
      {"SELECT LOAD-CASE", "SELECT MEMBERS ONLY GROUP 101 102 ;", "SELECT LOAD-CASE ALL",
       "Number of Members / Piles in  DEFAULT selection....:      2"},
      {"SELECT MEMBER-SET PAIR", "ONLY GROUP 101 102 ;", "SELECT MEMBER-SET PAIR ONLY GROUP 101 102 1",
       "Number of Members / Piles in     PAIR selection....:      2"},
      {"SELECT SET MEMBERS LEGS", "SET BRACES ;", "SELECT SET MEMBERS LEGS SET BRACES",
       "Number of Members / Piles in     LEGS selection....:      8"},
      // A list of names that keeps its entries from before.
      {"PRINT SECTION GEOMETRY ( LEG )\nPRINT SECTION GEOMETRY", "SELECT LOAD-CASE ONLY 1 ;",
       "PRINT SECTION GEOMETRY ( )", "Number of Loadcases selected so far is.............:    1"},
  };
  std::string file = sets;
  for (const AtLineEnd& c : cases) {
    SCOPED_TRACE(c.command + " / " + c.next);
    const Outcome r = Run(sets + c.command + "\n" + c.next + "\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("does not exist"), std::string::npos) << r.out;
    const std::size_t next = r.out.find("\n" + c.next + "\n");
    ASSERT_NE(next, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.screen, next), std::string::npos) << c.screen << "\n" << r.out;
    EXPECT_TRUE(Journalled(r.body, c.journal)) << r.body;
    file += c.command + "\n" + c.next + "\n";
  }
  const Outcome all = Run(file);
  ASSERT_EQ(all.code, 0) << all.out;
  const Outcome again =
      RunCommands({all.body, "\nEXIT\n"}, {.name = "R", .file = "replay.jnl", .journal = true, .fresh = true});
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.body, all.body);
}

// ---- every command of the menu ---------------------------------------------------

namespace every_command {

// The objects that the commands work on, made first: two of each kind,
// so that a deletion in each form finds one.
const char* kObjects =
    "SELECT MEMBERS ONLY ALL ;\n"
    "SELECT JOINTS ONLY ALL ;\n"
    "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n"
    "CREATE MATERIAL S460 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0\n"
    "CREATE SECTION P1800X50 'Leg tube 1800 x 50' PIPE 1.8 0.05\n"
    "CREATE SECTION C1800X80 'Can tube 1800 x 80' PIPE 1.8 0.08\n"
    "CREATE SN-CURVE USER-C1 USER 'Test curve' 3 90E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
    "CREATE SN-CURVE USER-C2 USER 'Test curve' 3 90E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
    "CREATE WAVE-STATISTICS WSX 'Two sea states' SCATTER-DIAGRAM PROBABILITY ( 2.5 6.5 0.6 4.5 8.5 0.4 )\n"
    "CREATE WAVE-STATISTICS WSY 'Two sea states' SCATTER-DIAGRAM PROBABILITY ( 2.5 6.5 0.6 4.5 8.5 0.4 )\n"
    "CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine power 4' COSINE-POWER 4\n"
    "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine power 2' COSINE-POWER 2\n"
    "CREATE EARTHQUAKE-SPECTRUM EQS1 'Design spectrum' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
    "CREATE EARTHQUAKE-SPECTRUM EQS2 'Design spectrum' ACCELERATION ( 2.0 0.5 1.0 0.3 ) ;\n"
    "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD1 'Five percent' CONSTANT 0.05\n"
    "CREATE EARTHQUAKE-DAMPING-FUNCTION EQD2 'Five percent' CONSTANT 0.05\n"
    "RUN YIELD-CHECK R1 'Yield'\n"
    "RUN YIELD-CHECK R3 'Yield'\n";

// A command of the menu as the table gives it: the values of the dialog's
// fields in their order, "|" between fields ("" leaves a field out; what
// follows the last field, a button's dialog, goes on after it).  In its
// positional form the values follow the command; in its named form each
// stands after its field's word.  NAMED replaces the named form where the
// values beyond the named fields are not fields (a selection, a button's
// dialog): a named field stands alone.  A command that the sample cannot
// carry out is refused with REFUSED, for the reason WHY.
struct Row {
  std::string path;
  std::string values{};
  std::string named{};
  std::string refused{};
  std::string why{};
  // The values of the positional form where they differ (a second object
  // to delete).
  std::string second{};
  // Commands given before it in its run.
  std::string needs{};
  // Whether a refusal ends the run (a run that fails is counted, and the
  // file goes on).
  bool ends = true;
};

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      // File and Task.  The results file is open once the fixture starts.
      {"FILE OPEN", "QIN-DIRECT-ACCESS|./|JACKET"},
      {"FILE TRANSFER", "1|JACKET|LOADS|'The sample jacket'"},
      {"FILE INTERROGATE", "./|JACKET|QIN-DIRECT-ACCESS", "", "Input: INTERROGATE does not match alternative list",
       "offered only before a results file is opened", "", "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"},
      {"FILE PLOT", "", "", "", "", "", "DISPLAY MEMBER\n"},
      // Assign.
      {"ASSIGN MATERIAL", "S420|101"},
      {"ASSIGN SECTION", "P1800X50|101"},
      {"ASSIGN CHORD AUTO", "5"},
      {"ASSIGN CHORD GLOBAL", "5|105"},
      {"ASSIGN CHORD LOCAL", "5|101|108"},
      {"ASSIGN CHORD NONE", "5", "", "This command does nothing in this version of the program.", "no work here"},
      {"ASSIGN CAN JOINT", "5 C1800X80 S420 MANUAL 2.0 AUTOMATIC"},
      {"ASSIGN CAN CHORD", "5|105 C1800X80 S420 MANUAL 2.0"},
      {"ASSIGN CAN NONE", "5|105"},
      {"ASSIGN STUB JOINT", "5 C1800X80 S420 MANUAL 1.5"},
      {"ASSIGN STUB BRACE", "5|108 C1800X80 S420 MANUAL 1.5"},
      {"ASSIGN STUB NONE", "5|108"},
      {"ASSIGN JOINT-TYPE", "5|108 K"},
      {"ASSIGN JOINT-GAP", "5|ALL GAP 0.05"},
      {"ASSIGN JOINT-OVERLAP", "5|108 OVERLAP 0.1 0.01 0.5 0.6 0.3"},
      {"ASSIGN JOINT-CHORD-LENGTH", "5|108 DEFAULT"},
      {"ASSIGN JOINT-RING-STIFFENER", "5|108 3 SAME RING2 AUTOMATIC", "", "* Ring    RING2 does not exist.",
       "no command of line mode makes a ring"},
      {"ASSIGN CORROSION", "", "", "This command does nothing in this version of the program.", "no work here"},
      {"ASSIGN LOCAL-COORDINATE-SYSTEM", "101|X-DIRECTION|Y-AXIS"},
      {"ASSIGN POSITIONS", "101|CODE-CHECK DEFAULT"},
      {"ASSIGN THICKNESS-CORRECTION", "USER-C1|ARBITRARY 0.025 0.025 0.25"},
      {"ASSIGN SN-CURVE JOINT", "5|ALL USER-C1"},
      {"ASSIGN SN-CURVE STUB/BRACE-CONNECTION", "", "", "This command does nothing in this version of the program.",
       "no work here"},
      {"ASSIGN SN-CURVE CAN/CHORD-CONNECTION", "", "", "This command does nothing in this version of the program.",
       "no work here"},
      {"ASSIGN SN-CURVE MEMBER", "101|SAME USER-C1"},
      {"ASSIGN SCF JOINT", "5|108 'Parametric' PARAMETRIC EFTHYMIOU"},
      {"ASSIGN SCF STUB/BRACE-CONNECTION", "", "", "This command does nothing in this version of the program.",
       "no work here"},
      {"ASSIGN SCF CAN/CHORD-CONNECTION", "", "", "This command does nothing in this version of the program.",
       "no work here"},
      {"ASSIGN SCF MEMBER", "106|CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ;|'Butt weld' BUTT-WELD WITH-SLOPE 4",
       "MEMBER-NAME 106 POSITION CHORD-SIDE-0.0000 BRACE-SIDE-0.0000 ; SCF-PROPERTIES 'Butt weld' BUTT-WELD WITH-SLOPE 4"},
      {"ASSIGN FATIGUE-SAFETY-FACTOR JOINT", "5|ALL 2.5"},
      {"ASSIGN FATIGUE-SAFETY-FACTOR MEMBER", "106|SAME 2.5"},
      {"ASSIGN FATIGUE-PART-DAMAGE JOINT", "5|ALL 'Earlier service' LOCAL BOTH-SIDES UNIFORM 0.1"},
      {"ASSIGN FATIGUE-PART-DAMAGE MEMBER", "105|CHORD-SIDE-1.0000 BRACE-SIDE-1.0000 ;|'Earlier service' LOCAL UNIFORM 0.1",
       "MEMBER-NAME 105 POSITION CHORD-SIDE-1.0000 BRACE-SIDE-1.0000 ; FATIGUE-PART-DAMAGES 'Earlier service' LOCAL "
       "UNIFORM 0.1"},
      {"ASSIGN STABILITY", "103 MANUAL 12 14 0.8 0.9 AUTO LENGTH-BETWEEN-JOINTS LENGTH-BETWEEN-JOINTS NONE NONE API-A ;"},
      {"ASSIGN LOAD-CASE", "1|PROPERTIES 'Storm' STORM 1.0"},
      {"ASSIGN EARTHQUAKE-DAMPING-FUNCTION", "X|EQD1"},
      {"ASSIGN EARTHQUAKE-SPECTRUM", "X|EQS1|1.0"},
      {"ASSIGN WAVE-DIRECTION-PROBABILITY", "0|0.5", "", "There is nothing to select.",
       "the sample's waves are of wave heights, not of frequencies"},
      {"ASSIGN WAVE-SPECTRUM-SHAPE", "WSX|ISSC|ALL", "",
       "* Wave statistics WSX is not of type ISSC-SCATTER.", "a scatter diagram takes no spectrum shape"},
      {"ASSIGN WAVE-SPREADING-FUNCTION", "WSX|COS4|ALL"},
      {"ASSIGN WAVE-STATISTICS", "0|WSX", "", "There is nothing to select.",
       "the sample's waves are of wave heights, not of frequencies"},
      {"ASSIGN INDIVIDUAL-WAVE", "0|LINEAR 1E8"},
      {"ASSIGN WAVE-LOAD-FACTOR", "0|SAME 1.2"},
      // Change: the words of the create dialogs after the name.
      {"CHANGE MATERIAL", "S420|'Steel' 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0",
       "MATERIAL-NAME S420 PROPERTIES 'Steel' 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0"},
      {"CHANGE SECTION", "P1800X50|'Leg tube 1800 x 60' PIPE 1.8 0.06"},
      {"CHANGE SECTION-PROPERTY",
       "P1800X50|'Changed tube'|0.5|1.5|2.5|3.5|0.0|0.1|0.2|0.3|0.4|0.45|0|0|0.6|0.7"},
      {"CHANGE HOTSPOTS", "LEG|'Leg tube' CODE-CHECK ( 1 5 9 )"},
      {"CHANGE SN-CURVE", "USER-C1|USER 'Test curve' 3 90E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND"},
      {"CHANGE WAVE-SPREADING-FUNCTION", "COS4|'Cosine power 4'|COSINE-POWER 4"},
      {"CHANGE WAVE-STATISTICS", "WSX|'Two sea states'|SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 0.6 4.5 8.5 0.4 )"},
      // Create.
      {"CREATE MATERIAL", "FZ|'Steel' 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0",
       "MATERIAL-NAME FZ PROPERTIES 'Steel' 2.1E11 0.3 7850 0 1.2E-5 4.6E8 0"},
      {"CREATE SECTION", "ZG|'Leg tube 1800 x 60' PIPE 1.8 0.06"},
      {"CREATE MEMBER", "COMBINE-AUTOMATIC"},
      {"CREATE JOINT", "EXTENSION-SELECT J9 'Extension' 5 1 5", "", "", "", "EXTENSION-SELECT J10 'Extension' 5 1 5"},
      {"CREATE LOAD-COMBINATION", "C1|'Deck weight and 1.3 times the storm'|STATIC ( 1 1.0 2 1.3 ) ;"},
      {"CREATE EARTHQUAKE-DAMPING-FUNCTION", "EQD9|'Two percent'|CONSTANT 0.02"},
      {"CREATE EARTHQUAKE-SPECTRUM", "EQS9|'Design spectrum'|ACCELERATION|( 2.0 0.5 1.0 0.3 ) ;"},
      {"CREATE WAVE-SPREADING-FUNCTION", "COS6|'Cosine power 4'|COSINE-POWER 4"},
      {"CREATE WAVE-STATISTICS", "WSZ|'Two sea states'|SCATTER-DIAGRAM PROBABILITY ( ONLY 2.5 6.5 0.6 4.5 8.5 0.4 )"},
      {"CREATE SN-CURVE", "USER-C9|USER 'Test curve' 3 90E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND"},
      // Delete: the named form deletes the first object, the positional
      // form the second.
      {"DELETE MATERIAL", "S460", "", "", "", "S420"},
      {"DELETE SECTION", "C1800X80", "", "", "", "P1800X50"},
      {"DELETE RING-STIFFENER", "5|ALL"},
      {"DELETE CODE-CHECK-RESULTS", "R1", "", "", "", "R3"},
      {"DELETE FATIGUE-CHECK-RESULTS", "F1", "", "* No Fatigue Check Results exist.",
       "a fatigue run needs waves of frequencies"},
      {"DELETE EARTHQUAKE-DAMPING-FUNCTION", "EQD1", "", "", "", "EQD2"},
      {"DELETE EARTHQUAKE-SPECTRUM", "EQS1", "", "", "", "EQS2"},
      {"DELETE WAVE-SPREADING-FUNCTION", "COS4", "", "", "", "COS2"},
      {"DELETE WAVE-STATISTICS", "WSX", "", "", "", "WSY"},
      {"DELETE SN-CURVE", "USER-C1", "", "", "", "USER-C2"},
      // Display.
      {"DISPLAY CODE-CHECK-RESULTS", "R1|WORST-LOADCASE|MAX-USAGE-FACTOR|ABOVE 0.0"},
      {"DISPLAY FATIGUE-CHECK-RESULTS", "F1", "", "* No Fatigue Check Results exist.",
       "a fatigue run needs waves of frequencies"},
      {"DISPLAY SHAPE", "DEFORMED 1 ;", "SHAPE DEFORMED LOADCASE-NAME 1"},
      {"DISPLAY DIAGRAM", "2|MZ|RELATIVE 1.0"},
      {"DISPLAY EARTHQUAKE-SPECTRUM", "EQS1"},
      {"DISPLAY WAVE-SPREADING-FUNCTION", "COS4"},
      {"DISPLAY SN-CURVE", "USER-C1"},
      {"DISPLAY SN-CURVE-SORTED", "USER USER-C1"},
      {"DISPLAY LABEL", "ON|OFF|OFF|ON|OFF|OFF|OFF|OFF|OFF|OFF"},
      {"DISPLAY STABILITY", "ON|ON|OFF|OFF|OFF|OFF"},
      {"DISPLAY PRESENTATION", "HIDDEN-SURFACE 1.0"},
      // Print.
      {"PRINT MEMBER GEOMETRY-AND-MATERIAL", "101"},
      {"PRINT MEMBER ECCENTRICITY-DATA", "101"},
      {"PRINT MEMBER YIELD-CHECK-DATA", "101"},
      {"PRINT MEMBER STABILITY-CHECK-DATA", "103"},
      {"PRINT MEMBER FATIGUE-CHECK-DATA", "107"},
      {"PRINT MEMBER FATIGUE-CHECK-POSITIONS", "105"},
      {"PRINT JOINT COORDINATES", "5"},
      {"PRINT JOINT PUNCH-CHECK-DATA", "5"},
      {"PRINT JOINT PARAMETRIC-SCF", "5"},
      {"PRINT JOINT REACTION-FORCES", "CURRENT|FULL|GLOBAL"},
      {"PRINT JOINT MEMBER-FORCES", "1"},
      {"PRINT JOINT RING-STIFFENERS", "5"},
      {"PRINT SECTION GEOMETRY", "ALL"},
      {"PRINT SECTION PROPERTY", "P1800X50"},
      {"PRINT SECTION HOTSPOTS", "LEG"},
      {"PRINT MATERIAL PROPERTY", "ALL"},
      {"PRINT CHORD-AND-BRACE", "5"},
      {"PRINT LOAD-CASE", "FULL"},
      {"PRINT MODE-SHAPE", "CURRENT", "", "* A Selection of Mode Shapes is not defined.", "no mode shape is selected"},
      {"PRINT MODAL-MASS", "CURRENT", "", "* A Selection of Mode Shapes is not defined.", "no mode shape is selected"},
      {"PRINT STRESS", "FULL|NORMAL-STRESS"},
      {"PRINT STRESS-CHECK", "1000|1000|14"},
      {"PRINT ACCELERATION", "5", "", "* Node without Accelerations:       5", "the sample's cases are static"},
      {"PRINT VELOCITY", "5", "", "* Node without Velocities:       5", "the sample's cases are static"},
      {"PRINT SUPPORT-REACTIONS", "1"},
      {"PRINT DISPLACEMENT", "5"},
      {"PRINT DEFLECTION", "EVEN-DISTRIBUTED 3|GLOBAL|TOTAL"},
      {"PRINT CODE-CHECK-RESULTS", "R1 ;", "RUN-NAME R1 ;"},
      {"PRINT FATIGUE-CHECK-RESULTS", "F1 ;", "", "* No Fatigue Check Results exist.",
       "a fatigue run needs waves of frequencies"},
      {"PRINT EARTHQUAKE-SPECTRUM", "EQS1"},
      {"PRINT EARTHQUAKE-DAMPING-FUNCTION", "EQD1"},
      {"PRINT WAVE-SPREADING-FUNCTION", "COS4"},
      {"PRINT WAVE-STATISTICS", "WSX"},
      {"PRINT SN-CURVE", "USER-C1"},
      {"PRINT SN-CURVE-SORTED", "USER USER-C1"},
      // Run.
      {"RUN YIELD-CHECK", "R2|'Yield'", "", "", "", "R4|'Yield'"},
      {"RUN STABILITY-CHECK", "WSTB|'WSD stability'", "", "", "", "WSTB2|'WSD stability'"},
      {"RUN MEMBER-CHECK", "LRFD1|'LRFD'", "", "", "", "LRFD2|'LRFD'"},
      {"RUN CONE-CHECK", "CONE1|'Cone check'", "", "", "", "CONE2|'Cone check'"},
      {"RUN PUNCH-CHECK", "PUNCH1|'Punch'", "", "", "", "PUNCH2|'Punch'"},
      {"RUN FATIGUE-CHECK", "F2|'Fatigue'", "", "** Fatigue check aborted",
       "the sample's waves have no individual waves assigned; a run that fails counts, and the file goes on",
       "", "", false},
      {"RUN EARTHQUAKE-CHECK", "EQ1|'Earthquake' ;", "", "Earthquake analysis terminated",
       "no mode shape is selected; a run that fails counts, and the file goes on", "", "", false},
      {"RUN HYDROSTATIC-CHECK", "WHYD|'WSD hydrostatic'", "", "* The water plane has not been defined.",
       "the sample has no water plane; a run that fails counts, and the file goes on", "", "", false},
      {"RUN REDESIGN", "RD1|'Redesign'", "", "* No Code Check Results exist.", "a redesign needs a member check run"},
      {"RUN WIND-FATIGUE-CHECK", "WIND1|'Wind'", "", "No static wind load forces found",
       "the sample has no wind loads; a run that fails counts, and the file goes on", "", "", false},
      // Select.
      {"SELECT MEMBER-SET", "LEGS ONLY GROUP 101 104 1 ;", "SELECTION-NAME LEGS"},
      {"SELECT JOINT-SET", "TOPS ONLY GROUP 5 8 1 ;", "SELECTION-NAME TOPS"},
      {"SELECT LOAD-SET", "LOADS"},
      {"SELECT SET MEMBERS", "LEGS ;"},
      {"SELECT SET JOINTS", "TOPS ;"},
      {"SELECT MODE-SHAPE", "ONLY ALL ;"},
      {"SELECT MEMBERS", "ONLY ALL ;"},
      {"SELECT JOINTS", "ONLY ALL ;"},
      {"SELECT LOAD-CASE", "ONLY ALL ;"},
      {"DEFINE MEMBER-REDESIGN SECTION-LIST", "( P1800X50 )"},
      // Wind fatigue: its dialogs choose their pages one at a time.
      {"ASSIGN WIND-FATIGUE", "COHERENCE-MODEL NPD"},
      {"CHANGE WIND-FATIGUE", "SECTION-DIMENSIONS 105 0.9 0 0 0"},
      {"CREATE WIND-FATIGUE", "ANALYSIS-PLANES ( ONLY 1 2 5 )"},
      {"DELETE WIND-FATIGUE", "BENT-CAN-SCF 5 ALL"},
      {"DEFINE WIND-FATIGUE", "WIND-PARAMETERS ;"},
      {"PRINT WIND-FATIGUE INPUT", "ALL ;"},
      {"DEFINE TIME-HISTORY-FATIGUE-TIME", "USER-TIME 25", "", "* No time history load cases have been read",
       "the sample has no time histories"},
      // The view of a display drawn first.
      {"VIEW", "ROTATE UP 90.0", "", "", "", "", "DISPLAY MEMBER\n"},
      {"PLOT", "", "", "", "", "", "DISPLAY MEMBER\n"},
  };
  return rows;
}

}  // namespace every_command

namespace every_command {

// A leaf of the menu: its words, its item and its dialog (none for a
// command carried out as it is chosen).
struct Leaf {
  std::string path;
  const MenuItem* item;
  const MenuItem* dialog;
};

void LeavesUnder(const MenuItem* menu, const std::string& path, std::vector<Leaf>& out) {
  for (const auto& c : menu->children) {
    const MenuItem* x = c.get();
    if (x->obsolete != 0 || x->label.empty()) continue;
    const std::string p = path.empty() ? Word(x) : path + " " + Word(x);
    if (x->itemType == ItemType::PullDown) {
      LeavesUnder(x, p, out);
    } else if (x->itemType == ItemType::PushButton || x->itemType == ItemType::MenuButton) {
      // A second item of the same words (a tool bar's) is the same command.
      if (std::any_of(out.begin(), out.end(), [&](const Leaf& l) { return l.path == p; })) continue;
      const MenuItem* d = lorvix::LxMenuFirstChild(x);
      out.push_back({p, x, IsDialog(d) ? d : nullptr});
    }
  }
}

std::vector<std::string> Split(const std::string& values) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t bar = values.find('|');; bar = values.find('|', from)) {
    out.push_back(values.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return out;
}

// The two forms of a command: named (each value after its field's word)
// and positional; one form where there are no values.
std::vector<std::string> Forms(const Leaf& leaf, const Row* row) {
  const std::string& path = leaf.path;
  const std::vector<const MenuItem*> fields = leaf.dialog ? Fields(leaf.dialog) : std::vector<const MenuItem*>{};
  if (row == nullptr) {
    // Not in the table: the first field named, then in its place, the
    // others left to their defaults with ";" where the dialog asks for
    // all of them.
    if (fields.empty() || !fields.front()->ifFlag.empty()) return {path};
    const std::string value = ValueFor(fields.front());
    if (value.empty()) return {path};
    const std::string rest = leaf.dialog->select == 0 && fields.size() > 1 ? " ;" : "";
    return {path + " " + Word(fields.front()) + " " + value, path + " " + value + rest};
  }
  if (row->values.empty()) return {path};
  std::string named = path, positional = path;
  const std::vector<std::string> values = Split(row->values);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].empty()) continue;
    positional += " " + values[i];
    named += " " + (i < fields.size() && values[i] != ";" ? Word(fields[i]) + " " : std::string()) + values[i];
  }
  if (!row->named.empty()) named = path + " " + row->named;
  if (!row->second.empty()) {
    positional = path;
    for (const std::string& v : Split(row->second))
      if (!v.empty()) positional += " " + v;
  }
  if (named == positional) return {path + (positional.size() > path.size() ? positional.substr(path.size()) : "")};
  return {named, positional};
}

bool OfferedHere(const MenuItem* n) { return Offered(n); }

// Whether dialog D has fields or a selection to answer.
bool AsksForValues(const MenuItem* d) {
  if (!Fields(d).empty()) return true;
  return std::any_of(d->children.begin(), d->children.end(),
                     [](const auto& c) { return c->itemType == ItemType::Selection && c->obsolete == 0; });
}

class EveryCommand : public DialogWords, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    DialogWords::SetUp();
    // Waves of three heights and two mode shapes beside the static cases.
    ASSERT_EQ(GenerateJacket("--wave-heights 2 3 4 --modes 2 '" + (source_ / "examples/jacket.txt").string() + "'"), 0);
    kvtest::ResetMenu();
    std::string text;
    for (const char* line : kolvanter::MenuText()) text.append(line).append("\n");
    const MenuItem* bar = kvtest::ParseText(text);
    ASSERT_NE(bar, nullptr);
    LeavesUnder(bar, "", leaves_);
    for (const Row& r : Table()) rows_[r.path] = &r;
  }
  void TearDown() override {
    kvtest::ResetMenu();
    DialogWords::TearDown();
  }

  // The commands of menu WORD that the sessions here offer.
  std::vector<const Leaf*> Offered(const std::string& word) const {
    std::vector<const Leaf*> out;
    for (const Leaf& l : leaves_) {
      if (l.path.substr(0, l.path.find(' ')) != word) continue;
      bool offered = true;
      for (const MenuItem* n = l.item; n != nullptr; n = n->parent) offered = offered && every_command::OfferedHere(n);
      if (offered) out.push_back(&l);
    }
    return out;
  }

  std::vector<Leaf> leaves_;
  std::map<std::string, const Row*> rows_;
};

}  // namespace every_command

namespace every_command {

// Where the command words of menu WORD start from: the common start and
// the objects, but for the File menu, which opens and transfers itself.
std::string StartOf(const std::string& word) { return word == "FILE" ? std::string() : std::string(kStart) + kObjects; }

// What follows "Command refused at" in OUT, for a failure's message.
std::string Refusal(const std::string& out) {
  const std::size_t at = out.find("Command refused at");
  return at == std::string::npos ? out.substr(out.size() > 3000 ? out.size() - 3000 : 0) : out.substr(at, 400);
}

// Every command of the menu from one command file in its named form, then
// from another in its positional form: each is carried out, so each run
// ends with 0 (the first refusal would end it with 2 and name its line).
// A command that the sample cannot carry out is refused with its message,
// its line and 2; a command that this version does not offer is refused
// as a word the menu does not know.
TEST_P(EveryCommand, IsCarriedOutNamedAndInItsPlaceOrRefusedWithWhy) {
  const std::string word = GetParam();
  const std::string start = StartOf(word);
  std::string named, positional, last = "EXIT\n";
  std::vector<const Row*> refused;
  for (const Leaf* l : Offered(word)) {
    SCOPED_TRACE(l->path);
    const auto it = rows_.find(l->path);
    const Row* row = it == rows_.end() ? nullptr : it->second;
    if (row != nullptr && !row->refused.empty()) {
      refused.push_back(row);
      continue;
    }
    if (l->path.ends_with("EXIT")) {
      last = l->path + "\n";
      continue;
    }
    const std::vector<std::string> forms = Forms(*l, row);
    // A dialog without a row and without a value for its first field
    // would ask for its fields from the lines after it.
    if (l->dialog != nullptr && AsksForValues(l->dialog) && row == nullptr && forms.size() == 1)
      ADD_FAILURE() << "no row for " << l->path;
    const std::string needs = row != nullptr ? row->needs : std::string();
    named += needs + forms.front() + "\n";
    positional += needs + forms.back() + "\n";
  }
  for (const std::string* file : {&named, &positional}) {
    const Outcome r = RunCommands({start, *file, last}, {.print = "JACKET.LIS", .journal = true, .fresh = true});
    EXPECT_EQ(r.code, 0) << *file << Refusal(r.out);
    EXPECT_NE(r.out.find("Your KOLVANTER session is terminated"), std::string::npos) << r.out;
  }
  const int startLines = static_cast<int>(std::count(start.begin(), start.end(), '\n'));
  for (const Row* row : refused) {
    SCOPED_TRACE(row->path + ": " + row->why);
    const auto leaf = std::find_if(leaves_.begin(), leaves_.end(), [&](const Leaf& l) { return l.path == row->path; });
    ASSERT_NE(leaf, leaves_.end());
    const std::string command = Forms(*leaf, row).front();
    const int line = startLines + static_cast<int>(std::count(row->needs.begin(), row->needs.end(), '\n')) + 1;
    const Outcome r = RunCommands({start, row->needs, command, "\nEXIT\n"}, {.fresh = true});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(row->refused), std::string::npos) << row->refused << "\n" << r.out;
    const bool said = r.out.find("Command refused at line " + std::to_string(line) + " of file ") != std::string::npos;
    EXPECT_EQ(said, row->ends) << r.out;
  }
  // What this version does not offer (another task's, the second phase's)
  // is no word of the menu here.
  for (const Leaf& l : leaves_) {
    if (l.path.substr(0, l.path.find(' ')) != word) continue;
    bool offered = true;
    for (const MenuItem* n = l.item; n != nullptr; n = n->parent) offered = offered && OfferedHere(n);
    if (offered) continue;
    SCOPED_TRACE(l.path);
    const Outcome r = RunCommands({l.path, "\nEXIT\n"}, {.fresh = true});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("does not match alternative list"), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, EveryCommand,
                         ::testing::Values("FILE", "TASK", "ASSIGN", "CHANGE", "CREATE", "DELETE", "DEFINE",
                                           "DISPLAY", "PLOT", "PRINT", "REDESIGN", "RUN", "SELECT", "SET", "VIEW",
                                           "EXIT"));

// The table names commands of the menu only, and a change dialog takes
// the words of its create dialog after the name.
TEST_F(CompiledMenu, TheCommandTableNamesMenuCommandsAndPairsCreateWithChange) {
  std::vector<Leaf> leaves;
  LeavesUnder(bar_, "", leaves);
  std::map<std::string, const Row*> rows;
  for (const Row& r : Table()) {
    EXPECT_TRUE(std::any_of(leaves.begin(), leaves.end(), [&](const Leaf& l) { return l.path == r.path; })) << r.path;
    EXPECT_TRUE(r.refused.empty() == r.why.empty()) << r.path;
    rows[r.path] = &r;
  }
  int pairs = 0;
  for (const Row& r : Table()) {
    if (!r.path.starts_with("CREATE ")) continue;
    const auto change = rows.find("CHANGE " + r.path.substr(7));
    if (change == rows.end() || r.values.find('|') == std::string::npos) continue;
    SCOPED_TRACE(r.path);
    ++pairs;
    EXPECT_EQ(r.values.substr(r.values.find('|')), change->second->values.substr(change->second->values.find('|')));
  }
  EXPECT_GE(pairs, 5);
}

}  // namespace every_command

}  // namespace
