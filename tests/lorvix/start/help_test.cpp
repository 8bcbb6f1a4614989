// The help file, the help-text layout, the Help menu and its entries.
#include <stdlib.h>

#include <string>
#include <vector>

#include "startup/registry/invoka.h"
#include "platform/sys/sys.h"
#include "startup/util/args.h"
#include "startup/util/install.h"
#include "tests/lorvix/start/help_fixture.h"
#include "lorvix/cbk/callback.h"
#include "lorvix/tty/calc.h"

namespace {

using kvtest::Help;
using lorvix::ItemType;
using lorvix::MenuItem;

// This sample mixes the parsing rules. The line ahead of the first key belongs to no topic, a line
// starting with % is dropped, and one line ends in carriage return and line feed, which must come
// out as a plain line end. The last key has blanks around its A and still counts as key A, so A
// owns two topics with the topic of B between them.
const char* kTwoTopics =
    "Lines before the first key are not part of any topic\n"
    "..KEY..A\n"
    "first topic, line 1\n"
    "% a comment is dropped\n"
    "first topic, line 2\r\n"
    "..KEY..B\n"
    "other topic\n"
    "..KEY..  A  \n"
    "second topic\n";

// Key A matches two topics, and their text comes out joined, with no blank line or heading between
// them. Text lines get five blanks in front, which the comparisons in this file have to include.
TEST_F(Help, TopicsOfOneKeyShowInFileOrderIndented) {
  UseHelpFile(kTwoTopics);
  EXPECT_EQ(lorvix::LxHelpShow(1, {"A"}), 0);
  EXPECT_EQ(Out(),
            "     first topic, line 1\n"
            "     first topic, line 2\n"
            "     second topic\n");
  EXPECT_EQ(Err(), "");
}

TEST_F(Help, EveryListedKeyShowsOnceInFileOrder) {
  UseHelpFile(kTwoTopics);
  // The list names B first and twice, yet the output follows the file: the first topic of A, then
  // B once, then the second topic of A. The keys act as a set, so neither their order nor a repeat
  // counts.
  EXPECT_EQ(lorvix::LxHelpShow(1, {"B", "A", "B"}), 0);
  EXPECT_EQ(Out(),
            "     first topic, line 1\n"
            "     first topic, line 2\n"
            "     other topic\n"
            "     second topic\n");
}

// LxHelpShow answers 1 for no file, an unknown key, an empty key list and a file that cannot be
// read. It writes nothing itself, so a caller that wants to tell the user has to act on the
// result.
TEST_F(Help, NoTopicNoFileOrAnUnreadableFileIsNotFoundWithoutMessage) {
  EXPECT_EQ(lorvix::LxHelpShow(1, {"A"}), 1);  // no help file set
  const std::string path = UseHelpFile(kTwoTopics);
  EXPECT_EQ(lorvix::LxHelpShow(1, {"C"}), 1);
  EXPECT_EQ(lorvix::LxHelpShow(1, {}), 1);
  EXPECT_EQ(Out(), "");
  lorvix::HelpResetForTest();
  // The path is stored directly because LxHelpSetFile refuses a file that does not exist. The case
  // stands for a help file that disappears after it was set: the failure then appears on reading,
  // with the same result as an unknown key.
  lorvix::helpState.path = dir_.File("gone.hlp");
  EXPECT_EQ(lorvix::LxHelpShow(1, {"A"}), 1);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(Err(), "");
}

// The first argument of LxHelpShow names the requester: 1 is line mode and skips text under
// ONLYGRAPHICS, 0 is the window side and skips text under ONLYLINE. ONLYOFF ends the restriction,
// so "both 2" reaches either one. A marker that is not known, such as SOMETHING, is dropped and
// not printed as text.
TEST_F(Help, SectionModesByRequester) {
  UseHelpFile(
      "..KEY..G\n"
      "..ONLYGRAPHICS..\n"
      "window text\n"
      "..HEADER.. Window\n"
      "..KEY..M\n"
      "both 1\n"
      "..ONLYLINE..\n"
      "line text\n"
      "..ONLYGRAPHICS..\n"
      "window text\n"
      "..ONLYOFF..\n"
      "both 2\n"
      "..SOMETHING.. ignored\n"
      "..NO MORE..\n");
  // A topic under ONLYGRAPHICS prints nothing in line mode, yet matched.
  EXPECT_EQ(lorvix::LxHelpShow(1, {"G"}), 0);
  // The HEADER line of this topic is held back along with its text, so a heading inside a section
  // obeys the section mode too.
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(lorvix::LxHelpShow(1, {"M"}), 0);
  EXPECT_EQ(Out(), "     both 1\n     line text\n     both 2\n");
  // The NO MORE line prints nothing. Its trace is this flag in helpState, set while topic M is
  // shown.
  EXPECT_TRUE(lorvix::helpState.noMore);
  ClearOutput();
  // Every topic starts with the section mode off.
  EXPECT_EQ(lorvix::LxHelpShow(0, {"G", "M"}), 0);
  // Only text lines get the five blanks here. The heading goes out just as LxHelpHeader returns
  // it, since that string already holds its own indentation.
  EXPECT_EQ(Out(),
            "     window text\n" + lorvix::LxHelpHeader("Window") +
                "     both 1\n     window text\n     both 2\n");
}

TEST_F(Help, LongLinesStayWhole) {
  // The line is 238 characters long and has a key marker after the first 230. A reader that cut
  // long lines into pieces could take the tail for the start of a topic B and lose it from A; a
  // marker counts at the start of a line, not inside it.
  const std::string longLine = std::string(230, 'x') + "..KEY..B";
  UseHelpFile("..KEY..A\n" + longLine + "\n..KEY..B\nb\n");
  EXPECT_EQ(lorvix::LxHelpShow(1, {"A"}), 0);
  EXPECT_EQ(Out(), "     " + longLine + "\n");
}

TEST_F(Help, HeadingsAndSubHeadings) {
  struct Case {
    std::string title;
    std::string line;
  };
  // An empty title gives a blank line and then a bare rule of 70 dashes from the first column, not
  // a heading with a gap in the middle.
  const std::string dash70(70, '-');
  // The dashes shrink as the title grows. In front they number 30 for 7 letters, 3 for 62, 1 for
  // 66 and 0 for 68, which fits (68 - length) / 2 rounded down. Behind the title they fill up the
  // line, 26 for "Support", and are gone for the three long titles. The blank on either side of
  // the title stays even when no dash is left.
  const Case cases[] = {
      {"Support", "     " + std::string(30, '-') + " Support " + std::string(26, '-') + "\n"},
      {std::string(62, 'T'), "     --- " + std::string(62, 'T') + " \n"},
      {std::string(66, 'T'), "     - " + std::string(66, 'T') + " \n"},
      {std::string(68, 'T'), "      " + std::string(68, 'T') + " \n"},
      {"", "\n" + dash70 + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.size());
    EXPECT_EQ(lorvix::LxHelpHeader(c.title), c.line);
  }
  // A title that leaves room for dashes is padded to 70 columns, and the line end makes 71. Long
  // titles are not cut to that width: with 62 letters the line already has 9 + 62 + 1 = 72
  // columns.
  EXPECT_EQ(lorvix::LxHelpHeader("Ab").size(), 71u);
  EXPECT_EQ(lorvix::LxHelpSubHeader("Part"), "\n     ----  Part\n\n");
  // Blanks around a title in the file are trimmed, a SUBHEADER title needs no blank before it, and
  // a HEADER without a title becomes the bare rule.
  UseHelpFile("..KEY..H\n..HEADER.. Title \n..SUBHEADER..Sub\n..HEADER..\ntext\n");
  EXPECT_EQ(lorvix::LxHelpShow(1, {"H"}), 0);
  EXPECT_EQ(Out(), lorvix::LxHelpHeader("Title") + "\n     ----  Sub\n\n\n" + dash70 +
                       "\n     text\n");
}

// LxHelpSetFile has three results: 0 for a name that is empty or a file that is missing, 1 when
// the file was taken, 2 when one was set before. A refused name leaves the path unset, so a later
// good name can still be taken.
TEST_F(Help, TheFirstHelpFileSetHolds) {
  EXPECT_EQ(lorvix::LxHelpSetFile(dir_.File("missing.hlp")), 0);
  EXPECT_FALSE(lorvix::helpState.path.has_value());
  EXPECT_EQ(lorvix::LxHelpSetFile(""), 0);
  const std::string first = UseHelpFile("..KEY..A\none\n", "one.hlp");
  const std::string second = dir_.File("two.hlp");
  kvtest::WriteFileBytes(second, "..KEY..A\ntwo\n");
  EXPECT_EQ(lorvix::LxHelpSetFile(second), 2);
  EXPECT_EQ(lorvix::helpState.path.value_or(""), first);
  // Both files have a topic A with different text, so the output proves which file is read, not
  // just which path is stored.
  lorvix::LxHelpShow(1, {"A"});
  EXPECT_EQ(Out(), "     one\n");
}

// An item without a help key gives 1 even though a help file is set. Once helpKey is filled, the
// same item gives 0 and shows the topic.
TEST_F(Help, ItemHelpShowsTheHelpKeyTopics) {
  UseHelpFile(kTwoTopics);
  MenuItem* b = Item(bar_, ItemType::MenuButton, "Run");
  EXPECT_EQ(lorvix::LxHelpItem(b, 1), 1);
  b->helpKey = {"B"};
  EXPECT_EQ(lorvix::LxHelpItem(b, 1), 0);
  EXPECT_EQ(Out(), "     other topic\n");
  // With the Help menu in place, the line-mode item help ("??") shows them.
  lorvix::LxHelpMenuAdd(bar_);
  lorvix::LxItemHelp(1, b);
  EXPECT_EQ(Out(), "     other topic\n");
}

// ---- the Help menu --------------------------------------------------------------

std::vector<std::string> Labels(const MenuItem* node) {
  std::vector<std::string> out;
  // Only the first line of a label is taken. A child without a label still adds an empty string,
  // so that positions in the result match positions in the child list.
  for (const auto& c : node->children) out.push_back(c->label.empty() ? "" : c->label.front());
  return out;
}

// Looks at direct children only, compares the first label line with case, and returns the first
// match or nullptr. The parent keeps ownership, so the pointer must not be used after the menu
// tree is reset.
MenuItem* Find(const MenuItem* node, const std::string& label) {
  for (const auto& c : node->children) {
    if (!c->label.empty() && c->label.front() == label) return c.get();
  }
  return nullptr;
}

TEST_F(Help, TheHelpMenuEntries) {
  // The module name is set because it decides the entries: with "STATUS" the menu is shorter, as a
  // later test shows.
  lorvix::startState.version.module = "KOLVANTER";
  Item(bar_, ItemType::PullDown, "File");
  lorvix::LxHelpMenuAdd(bar_);
  // The check stops the test on a mismatch, so the lookup of "Help" below cannot give nullptr. It
  // also fixes the place: Help goes after the entries that are already on the bar.
  ASSERT_EQ(Labels(bar_), (std::vector<std::string>{"File", "Help"}));
  MenuItem* help = Find(bar_, "Help");
  EXPECT_EQ(help->itemType, ItemType::PullDown);
  EXPECT_EQ(help->actTxt.value_or(""), "Hlp");
  EXPECT_EQ(Labels(help), (std::vector<std::string>{
                              "About QUELM", "About Help", "Support", "User Manuals on web",
                              "Status Lists on web", "Status List program", "Command Input File",
                              "Line Mode", "Programming Mode"}));
  struct Entry {
    const char* label;
    const char* act;
    const char* callback;
  };
  // Three entries share LxHelpStatusCbk. The callback has to tell them apart by the action text
  // alone, so +Man+Web, +Sta+Web and +Sta+Run must stay distinct and in step with what it looks
  // for.
  const Entry entries[] = {
      {"About QUELM", "+Que", "HelpQuelmCbk"},
      {"About Help", "+Abo", "HelpAboutCbk"},
      {"Support", "+Sup", "HelpSupportCbk"},
      {"User Manuals on web", "+Man+Web", "LxHelpStatusCbk"},
      {"Status Lists on web", "+Sta+Web", "LxHelpStatusCbk"},
      {"Status List program", "+Sta+Run", "LxHelpStatusCbk"},
      {"Command Input File", "+CIF", "HelpCIFCbk"},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.label);
    const MenuItem* b = Find(help, e.label);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->itemType, ItemType::MenuButton);
    EXPECT_EQ(b->actTxt.value_or(""), e.act);
    EXPECT_EQ(b->cbkAcc.value_or(""), e.callback);
    EXPECT_EQ(b->noLog, 1);
    // The menu stores the callback as a name, so a misspelt name would go unnoticed until a user
    // picks the entry. The lookup catches that here, together with a registration of the wrong
    // kind.
    const invoka::Registration* r = invoka::InvokaLookup(e.callback);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, invoka::kKindString);
  }
  const MenuItem* line = Find(help, "Line Mode");
  EXPECT_EQ(line->itemType, ItemType::PullDown);
  EXPECT_EQ(line->actTxt.value_or(""), "+Lin");
  EXPECT_EQ(line->prompt, lorvix::TextList{"Line Mode Help"});
  EXPECT_EQ(Labels(line), (std::vector<std::string>{"Commands", "Defaults", "Selecting",
                                                    "Other facilities"}));
  EXPECT_EQ(Find(line, "Selecting")->cbkAcc.value_or(""), "HelpLineSelCbk");
  const MenuItem* prog = Find(help, "Programming Mode");
  EXPECT_EQ(prog->actTxt.value_or(""), "+Pro");
  EXPECT_EQ(prog->prompt, lorvix::TextList{"Programming Mode Help"});
  EXPECT_EQ(Labels(prog),
            (std::vector<std::string>{"Overview", "Expressions", "Built In", "Variables"}));
  EXPECT_EQ(Find(prog, "Built In")->actTxt.value_or(""), "+Blt");
  // The action text joins the parts along the path from the pull-down to the button: Hlp, +Pro,
  // +Var, then +Acc. The leading plus signs in actTxt are what separates the parts.
  EXPECT_EQ(*lorvix::LxCbkActionTxt(Find(prog, "Variables"), 1), "Hlp+Pro+Var+Acc");
  for (const char* cbk : {"HelpOverAllCbk", "LxDebugVisCbk", "LxDebugCbkCbk"}) {
    EXPECT_NE(invoka::InvokaLookup(cbk), nullptr) << cbk;
  }
}

// The rule behind the table is (file and key) or callback. A key without a file has nothing to
// show, and a file without a key on the menu bar does not say what to show; a help callback is
// enough alone.
TEST_F(Help, OverallNeedsAHelpFileAndAHelpKeyOrAHelpCallback) {
  struct Case {
    bool file;
    bool key;
    bool callback;
    bool overall;
  };
  const Case cases[] = {{false, false, false, false}, {true, false, false, false},
                        {false, true, false, false},  {true, true, false, true},
                        {false, false, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.file) + std::to_string(c.key) + std::to_string(c.callback));
    // The order matters. The help state is cleared first because a help file once set would hold
    // for the next case, root_ and bar_ are rebuilt because the reset ends the old tree, and key
    // and callback are filled before LxHelpMenuAdd, which decides on the entry while it builds the
    // menu.
    lorvix::HelpResetForTest();
    lorvix::MenuTreeResetForTest();
    root_ = lorvix::LxMenuItemAlloc(nullptr, ItemType::Root);
    bar_ = lorvix::LxMenuItemAlloc(root_, ItemType::MenuBar);
    if (c.file) UseHelpFile(kTwoTopics);
    if (c.key) bar_->helpKey = {"A"};
    if (c.callback) bar_->cbkHlp = "CBKDumOK";
    lorvix::LxHelpMenuAdd(bar_);
    const std::vector<std::string> labels = Labels(Find(bar_, "Help"));
    // This guards the index below. Overall takes the third place, after the two About entries;
    // without it "Support" stands there.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels[2] == "Overall", c.overall);
  }
}

// An existing entry is matched without regard to case. A pull-down named HELP keeps its own
// entries in front, gets the standard ones behind them, and its missing action text is not filled
// in.
TEST_F(Help, AnExistingHelpEntryIsUsedOrRespected) {
  MenuItem* own = Item(bar_, ItemType::PullDown, "HELP");
  Item(own, ItemType::MenuButton, "Mine");
  lorvix::LxHelpMenuAdd(bar_);
  ASSERT_EQ(Labels(bar_), std::vector<std::string>{"HELP"});
  EXPECT_EQ(Labels(own).front(), "Mine");
  EXPECT_EQ(Labels(own)[1], "About QUELM");
  EXPECT_FALSE(own->actTxt.has_value());

  lorvix::MenuTreeResetForTest();
  root_ = lorvix::LxMenuItemAlloc(nullptr, ItemType::Root);
  bar_ = lorvix::LxMenuItemAlloc(root_, ItemType::MenuBar);
  // An entry of that name which is not a pull-down is left as it is: no second Help appears on the
  // bar, and the button gets no children.
  MenuItem* button = Item(bar_, ItemType::MenuButton, "Help");
  lorvix::LxHelpMenuAdd(bar_);
  EXPECT_EQ(Labels(bar_), std::vector<std::string>{"Help"});
  EXPECT_TRUE(button->children.empty());
}

// Compared with the full menu, "Status List program" and "Programming Mode" are gone. The web
// entry for status lists stays, whatever the test name suggests.
TEST_F(Help, TheStatusListProgramHasNoStatusOrProgrammingEntries) {
  lorvix::startState.version.module = "STATUS";
  lorvix::LxHelpMenuAdd(bar_);
  const std::vector<std::string> labels = Labels(Find(bar_, "Help"));
  EXPECT_EQ(labels, (std::vector<std::string>{"About QUELM", "About Help", "Support",
                                              "User Manuals on web", "Status Lists on web",
                                              "Command Input File", "Line Mode"}));
}

TEST_F(Help, HelpFileNamesAtStart) {
  // The HELPFILE argument first; a missing one gives way to the program
  // path, then to the program name.
  const std::string named = dir_.File("named.hlp");
  kvtest::WriteFileBytes(named, "..KEY..A\nx\n");
  utilka::ArgSetByName("HELPFILE", named.c_str());
  lorvix::LxHelpMenuAdd(bar_);
  EXPECT_EQ(lorvix::helpState.path.value_or(""), named);

  // Without this reset the file named by the argument would hold, and the search by program path
  // could not be seen. The argument is dropped for the same reason.
  lorvix::HelpResetForTest();
  utilka::ArgResetForTest();
  lorvix::startState.programPath = dir_.File("kvprog.EXE");
  kvtest::WriteFileBytes(dir_.File("kvprog.hlp"), "..KEY..A\nx\n");
  // With no menu bar the call still chooses the help file. The name comes from the program path
  // with its extension replaced: kvprog.EXE leads to kvprog.hlp in the same folder.
  lorvix::LxHelpMenuAdd(nullptr);
  EXPECT_EQ(lorvix::helpState.path.value_or(""), dir_.File("kvprog.hlp"));
}

// ---- help callbacks ---------------------------------------------------------------

TEST_F(Help, EveryBuiltInTextIsFramed) {
  // The names run parallel to the titles below, so a new text needs an entry at the same place in
  // both.
  const char* names[] = {"HelpQuelmCbk",    "HelpAboutCbk",       "HelpSupportCbk",
                         "HelpCIFCbk",      "HelpProgOverCbk",    "HelpProgExprCbk",
                         "HelpProgBuiltinCbk", "HelpProgVarCbk"};
  const char* titles[] = {"About Quelm",
                          "About Help",
                          "Support",
                          "Command Input Files",
                          "Programming mode",
                          "Programming mode - Expressions",
                          "Programming mode - Builtin facilities",
                          "Programming mode - Variables"};
  lorvix::LxHelpMenuAdd(bar_);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    ClearOutput();
    // Starting from 7 shows that the callback itself writes the 0; a callback that left status
    // alone would fail. InvokaCallback reports separately, by its return value, whether the call
    // could be made.
    int status = 7;
    ASSERT_EQ(invoka::InvokaCallback(names[i], "Hlp+X+Acc", status), 0);
    EXPECT_EQ(status, 0);
    const std::string out = Out();
    EXPECT_TRUE(out.starts_with(lorvix::LxHelpHeader(titles[i]))) << out;
    // The closing rule is five blanks and 65 dashes, which ends at column 70 like a heading with a
    // short title.
    EXPECT_TRUE(out.ends_with("\n     " + std::string(65, '-') + "\n")) << out;
    EXPECT_EQ(Err(), "");
  }
}

TEST_F(Help, AboutHelpTellsOfTheMouseOnlyInTheWindowSystem) {
  int status = 7;
  lorvix::HelpAboutCbk("Hlp+Abo+Acc", status);
  EXPECT_EQ(Out().find("mouse"), std::string::npos);
  EXPECT_NE(Out().find("Context-sensitive help in line mode"), std::string::npos);
  // With the window front end the text goes to its window; the device hook
  // sees it.
  static std::string shown;
  // The hook captures nothing, so the text it collects lives in a static string. That string
  // outlasts the test body and has to be emptied in case the test runs again in the same process.
  shown.clear();
  lorvix::LxMsgSetHook([](int, const std::string& text) { shown += text; });
  lorvix::LxMsgSetDevice(0);
  lorvix::startState.mainWindowExists = true;
  lorvix::HelpAboutCbk("Hlp+Abo+Acc", status);
  lorvix::startState.mainWindowExists = false;
  EXPECT_NE(shown.find("Context-sensitive help with the mouse"), std::string::npos) << shown;
}

TEST_F(Help, LineModeEntriesShowTheLineModeHelpPages) {
  const char* names[] = {"HelpLineCommCbk", "HelpLineDefCbk", "HelpLineSelCbk",
                         "HelpLineOtherCbk"};
  lorvix::LxHelpMenuAdd(bar_);
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    ClearOutput();
    lorvix::LxTtyHelpLineMode(page);
    // The expected text is taken from LxTtyHelpLineMode at run time, so rewording a page does not
    // break the test. What is fixed is the pairing: page 1 to 4 with the callbacks in the order of
    // the names.
    const std::string expected = Out();
    ClearOutput();
    int status = 7;
    ASSERT_EQ(invoka::InvokaCallback(names[page - 1], "Hlp+Lin+X+Acc", status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Out(), expected);
  }
}

TEST_F(Help, BuiltInAndVariablesListTheProgrammingModeTables) {
  int status = 7;
  lorvix::HelpProgBuiltinCbk("Hlp+Pro+Blt+Acc", status);
  const std::string out = Out();
  const std::size_t constants = out.find("\n     Constants:\n  Constants cannot be changed.\n");
  const std::size_t functions =
      out.find("\n     Functions:\n  The following builtin functions are available:\n");
  const std::size_t procedures =
      out.find("\n     Procedures:\n  The following builtin procedures are available:\n");
  // No check of functions against npos is needed. Since npos is the largest value, a missing
  // Functions part could not be less than procedures. A missing Procedures part would pass that
  // comparison, hence its own check.
  EXPECT_NE(constants, std::string::npos) << out;
  EXPECT_LT(constants, functions);
  EXPECT_LT(functions, procedures);
  EXPECT_NE(procedures, std::string::npos);
  EXPECT_NE(out.find("pi"), std::string::npos);
  ClearOutput();
  // The fixture clears the calculator in SetUp and nothing here assigns a variable, so the page
  // has to say that there are none.
  lorvix::HelpProgVarCbk("Hlp+Pro+Var+Acc", status);
  EXPECT_NE(Out().find("No variables have been defined"), std::string::npos) << Out();
}

TEST_F(Help, OverallShowsTheMenuBarTopicsThenItsHelpCallback) {
  UseHelpFile(kTwoTopics);
  bar_->helpKey = {"B"};
  bar_->cbkHlp = "CBKMsgOK";
  lorvix::LxCbkRegisterBuiltins();
  lorvix::LxHelpMenuAdd(bar_);
  int status = 7;
  lorvix::HelpOverAllCbk("Hlp+Ove+Acc", status);
  EXPECT_EQ(status, 0);
  // The topics come first, then the callback. Its action text is built from the menu bar, which
  // has none of its own, so just +Hlp is left; the text passed to HelpOverAllCbk does not show up.
  EXPECT_EQ(Out(), "     other topic\nAction text: +Hlp\n");
}

// Version routines of a program and two libraries: module, subtitle,
// version, implementation update, date.
struct VersionData {
  const char* module;
  const char* subtitle;
  const char* version;
  const char* update;
  const char* date;
};
constexpr VersionData kVersions[] = {
    {"KOLVANTER", "Post-processor", "3.6-02", " ", "30-MAY-2011"},
    {"LORVIXB", "Interface", "3.3-15", "NONE", "30-MAY-2011"},
    {"NUMLIB", "Numbers", "1.2-01", "patch 3", "01-JAN-2010"},
};
// One function per table index, because a version routine gets no argument that could select the
// data. The table has five texts for six buffers, so one buffer is filled with a blank.
template <int N>
void Version(std::span<char> m, std::span<char> s, std::span<char> v, std::span<char> u,
             std::span<char> f, std::span<char> d) {
  const VersionData& x = kVersions[N];
  strlib::TxtToFixed(x.module, m);
  strlib::TxtToFixed(x.subtitle, s);
  strlib::TxtToFixed(x.version, v);
  strlib::TxtToFixed(x.update, u);
  strlib::TxtToFixed(" ", f);
  strlib::TxtToFixed(x.date, d);
}

TEST_F(Help, VersionReportListsTheProgramAndEveryRegisteredLibrary) {
  // Number 0 is the program, which fills the head of the report; the numbers after it are
  // libraries and go into the list at the end.
  invoka::InvokaRegister(static_cast<invoka::VersionRoutine>(Version<0>), "VERSION_0", 1);
  invoka::InvokaRegister(static_cast<invoka::VersionRoutine>(Version<1>), "VERSION_1", 1);
  lorvix::LxHelpVersionReport();
  lorvix::LxMsgFlush(100, 0);
  const std::string out = Out();
  EXPECT_TRUE(out.starts_with("Program          :  KOLVANTER  3.6-02\n"
                              "Program date     :  30-MAY-2011\n"
                              "Access time      :  "))
      << out;
  EXPECT_NE(out.find("\nCPU id           :  "), std::string::npos);
  // A blank update text leaves the whole line out for the program. For a library the word NONE has
  // the same effect on its last column, while the blanks after the date remain.
  EXPECT_EQ(out.find("Impl. update"), std::string::npos);
  const std::string libraries =
      "\n\nLibrary      Version      Date               Implementation update\n"
      "LORVIXB      3.3-15       30-MAY-2011      \n";
  EXPECT_TRUE(out.ends_with(libraries)) << out;

  // A library under a later number is listed although a number between is
  // not registered.
  ClearOutput();
  invoka::InvokaRegister(static_cast<invoka::VersionRoutine>(Version<2>), "VERSION_5", 1);
  lorvix::LxHelpVersionReport();
  lorvix::LxMsgFlush(100, 0);
  EXPECT_TRUE(Out().ends_with(libraries + "NUMLIB       1.2-01       01-JAN-2010        patch 3\n"))
      << Out();
}

TEST_F(Help, StatusAndManualEntries) {
  struct Case {
    const char* module;
    const char* action;
    const char* out;
  };
  // The callback looks for its part inside the action text, so an X in front does no harm, but an
  // ending other than +Acc does nothing and still gives status 0. In the address a blank becomes
  // %20, a semicolon %3B and a slash %2F, while the hyphen stays. STATUS and QUELM MANAGER lead to
  // an index page.
  const Case cases[] = {
      {"KOLVANTER", "Hlp+Sta+Web+Acc",
       "Starting web browser to read status list ...\n"
       "Web address: https://quelm.example/status/KOLVANTER.html\n"},
      // A module name is written into the address as data only.
      {"KV; rm -rf /", "XHlp+Man+Web+Acc",
       "Starting web browser to locate user manual ...\n"
       "Web address: https://quelm.example/manuals/KV%3B%20rm%20-rf%20%2F_UM.pdf\n"},
      {"STATUS", "Hlp+Man+Web+Acc",
       "Starting web browser to locate user manual ...\n"
       "Web address: https://quelm.example/manuals/index.html\n"},
      {"QUELM MANAGER", "Hlp+Sta+Web+Acc",
       "Starting web browser to read status list ...\n"
       "Web address: https://quelm.example/status/index.html\n"},
      {"KOLVANTER", "Hlp+Sta+Web+Upd", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ClearOutput();
    lorvix::startState.version.module = c.module;
    int status = 7;
    lorvix::LxHelpStatusCbk(c.action, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Out(), c.out);
  }
}

TEST_F(Help, AStatusListProgramThatIsNotFoundIsReported) {
  // No installation: the ini file names no home of the family, and the test
  // program's folder holds no status-list program.
  const std::optional<std::string> ini = platform::sys::GetEnv("QUELM_INI");
  kvtest::WriteFileBytes(dir_.File("empty.ini"), "");
  ::setenv("QUELM_INI", dir_.File("empty.ini").c_str(), 1);
  // What the install module has read so far must be dropped after the variable changes, or the
  // empty ini file might not be consulted. The second reset, after the variable is restored, keeps
  // this set-up out of later tests.
  utilka::InstallResetForTest();
  int status = 7;
  lorvix::LxHelpStatusCbk("Hlp+Sta+Run+Acc", status);
  if (ini) ::setenv("QUELM_INI", ini->c_str(), 1);
  else ::unsetenv("QUELM_INI");
  utilka::InstallResetForTest();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Out(), "Starting status list program...\n");
  EXPECT_EQ(Err(), "Cannot find status list program\n");
}

}  // namespace
