// Line mode: scanner, prompts, item input, command files and the fatal rule.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "startup/registry/invoka.h"
#include "tests/platform/temp_dir.h"
#include "tests/lorvix/tty/tty_fixture.h"

namespace {

using kvtest::Input;
using kvtest::LineMode;
using lorvix::ItemType;
using lorvix::LxTtyToken;
using lorvix::MenuItem;

// Shared by Recorder and the tests that check callbacks. It outlives a single test, so
// Dialog::SetUp empties it before each run.
std::vector<std::string> gCalls;
// Callback that appends the action string it receives and reports success with status 0. The
// string joins the actTxt parts on the way down: "Cre" and "+Poi" plus "+Acc" give "Cre+Poi+Acc".
void Recorder(const char* action, int& status) {
  gCalls.emplace_back(action);
  status = 0;
}

// Tokenizes a whole line. The scanner moves pos forward through its reference, and kind 0 marks
// the end of the line, so that token is never part of the result.
std::vector<LxTtyToken> Scan(const std::string& line) {
  std::vector<LxTtyToken> out;
  std::size_t pos = 0;
  for (;;) {
    LxTtyToken t = lorvix::LxTtyNextToken(line, pos);
    if (t.kind == 0) break;
    out.push_back(t);
  }
  return out;
}

// ---- the scanner ----------------------------------------------------------------

struct KindCase {
  const char* line;
  // Keep values as long as kinds: only the size of kinds is compared with the token count, and
  // values is then indexed by the same i.
  std::vector<int> kinds;
  std::vector<const char*> values;  // "" for none
};

TEST_F(LineMode, TokenKindsOfWords) {
  // Near misses sit side by side. "12.0" and "1e3" are whole and give kind 1, while "2.5" gives
  // kind 2; "LOO" is an ordinary word, but "loop" complete, in either case, is a keyword. A
  // doubled quote inside quotes yields one quote, and an empty pair yields a single space.
  const KindCase cases[] = {
      {"#abc", {10, 4}, {"", "abc"}},
      {"abc)", {4, 22}, {"abc", ")"}},
      {"''", {3}, {" "}},
      {"::", {6, 6}, {"", ""}},
      {"12.0", {1}, {"12.0"}},
      {"1e3", {1}, {"1e3"}},
      {"2.5", {2}, {"2.5"}},
      {"LOO", {4}, {"LOO"}},
      {"loop", {18}, {""}},
      {"End", {19}, {""}},
      {"a.b", {5}, {"a.b"}},
      {"'it''s'", {3}, {"it's"}},
      {".. <<< -? @? @.. @", {9, 23, 15, 16, 20, 17}, {"", "", "", "", "", ""}},
      {"abc? ?? abc??", {8, 14, 14}, {"abc", "", "abc"}},
      {"% a comment", {11}, {""}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<LxTtyToken> t = Scan(c.line);
    // An ASSERT, because a wrong token count must end the test before the loop indexes the
    // expected lists.
    ASSERT_EQ(t.size(), c.kinds.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
      EXPECT_EQ(t[i].kind, c.kinds[i]);
      // A token without a value and one with an empty value compare alike here.
      EXPECT_EQ(t[i].value.value_or(""), c.values[i]);
    }
  }
  // The number is converted into ival, while value keeps the text as typed, "1e3".
  EXPECT_EQ(Scan("1e3")[0].ival, 1000);
  // A keyword token has no value, but raw still holds its spelling as typed.
  EXPECT_EQ(Scan("LOOP")[0].raw.value_or(""), "LOOP");
}

TEST_F(LineMode, UnclosedQuoteTakesTheRestOfTheLine) {
  const std::vector<LxTtyToken> t = Scan("'abc def");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].kind, 3);
  EXPECT_EQ(*t[0].value, "abc def");
  EXPECT_EQ(Out(), "Warning: Added missing ' at end of: 'abc def\n");
}

TEST_F(LineMode, SystemCommandRunsWhileTheLineIsSplit) {
  // The process id keeps test processes that run at the same time from sharing the file. Removing
  // it first means that only the command below can have created it.
  const std::string mark = ::testing::TempDir() + "bang_" + std::to_string(::getpid());
  std::filesystem::remove(mark);
  // Only the splitting is called, not LxTtyProcessLine, so the file can exist only if the command
  // ran during the split.
  lorvix::LxTtySplitLine("abc !touch " + mark);
  EXPECT_TRUE(std::filesystem::exists(mark));
  // The earlier word has not been applied yet: it is still queued.
  ASSERT_EQ(lorvix::tty.queue.size(), 1u);
  EXPECT_EQ(*lorvix::tty.queue.front().value, "abc");
  std::filesystem::remove(mark);
}

TEST_F(LineMode, EmptyLineTypedTakesADefaultButFromAFileNothing) {
  // A blank line typed gives one token of kind 6, the kind that ":" gives in the scanner table.
  lorvix::LxTtySplitLine("   ");
  ASSERT_EQ(lorvix::tty.queue.size(), 1u);
  EXPECT_EQ(lorvix::tty.queue.front().kind, 6);
  // Emptied so that the second check sees only what the second split queues.
  lorvix::tty.queue.clear();
  lorvix::tty.readingFromFile = true;
  lorvix::LxTtySplitLine("   \r\n");
  EXPECT_TRUE(lorvix::tty.queue.empty());
}

// ---- a small dialog ---------------------------------------------------------------

class Dialog : public LineMode {
 protected:
  // Builds bar_ > Create > Point... > dialog with fields A, B and C and the OK and Cancel buttons.
  // The base SetUp must run first, since bar_ and root_ come from it. A and B have defaults and C
  // has none, which decides where ":" and ";" can go on. The value operations are installed last,
  // when the tree under root_ is complete.
  void SetUp() override {
    LineMode::SetUp();
    gCalls.clear();
    invoka::InvokaRegister(static_cast<invoka::Callback2>(Recorder), "REC", invoka::kKindString);
    pull_ = Item(bar_, ItemType::PullDown, "Create");
    pull_->actTxt = "Cre";
    button_ = Item(pull_, ItemType::PushButton, "Point...");
    dialog_ = Item(button_, ItemType::DialogBox, "Point");
    dialog_->actTxt = "+Poi";
    a_ = Field(dialog_, "A", 1);
    a_->defaults = {"1"};
    a_->prompt = {"First"};
    b_ = Field(dialog_, "B", 1);
    b_->defaults = {"2"};
    c_ = Field(dialog_, "C", 4);
    MenuItem* fin = Item(dialog_, ItemType::FinalButtons, "");
    fin->cbkAcc = "REC";
    lorvix::LxFinalButtonsCreate(fin, {"OK", "Cancel"});
    lorvix::LxItemValueOpsInstall(root_);
  }
  MenuItem* pull_ = nullptr;
  MenuItem* button_ = nullptr;
  MenuItem* dialog_ = nullptr;
  MenuItem* a_ = nullptr;
  MenuItem* b_ = nullptr;
  MenuItem* c_ = nullptr;
};

TEST_F(Dialog, PromptsAtTheTopAndBelowIt) {
  EXPECT_EQ(lorvix::LxTtyPrompt(), "");
  // Menu words may be abbreviated and typed in any case. The prompt then shows A's prompt text and
  // its default between slashes; the two colons below take the defaults of A and B, and C, having
  // neither prompt nor default, shows just its label.
  EXPECT_EQ(lorvix::LxTtyProcessLine("cre poi"), "First? /1/");
  lorvix::LxTtyProcessLine(":");
  lorvix::LxTtyProcessLine(":");
  EXPECT_EQ(lorvix::LxTtyPrompt(), "C? ");
}

TEST_F(Dialog, ColonTakesOneDefaultSemicolonTakesThemAll) {
  // The single ":" is used up by A, so the dialog waits at B.
  lorvix::LxTtyProcessLine("cre poi :");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), b_);
  // C needs a default before ";" is sent, as the command completes only when every remaining field
  // gets a value: B takes 2 and C takes P1.
  c_->defaults = {"P1"};
  lorvix::LxTtyProcessLine(";");
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  ASSERT_EQ(gCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(*b_->data->valueText, "2");
  EXPECT_EQ(*c_->data->valueText, "P1");
}

TEST_F(Dialog, BackslashJoinsLinesBeforeAnythingRuns) {
  EXPECT_EQ(lorvix::LxTtyProcessLine("cre \\"), ">> ");
  EXPECT_EQ(lorvix::LxTtyProcessLine("poi 5 \\"), ">> ");
  EXPECT_EQ(lorvix::LxTtyProcessLine("6 \\"), ">> ");
  // Still at the menu bar after three lines: nothing was applied. The last line has no backslash,
  // so the whole runs as "cre poi 5 6 P7".
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), bar_);
  lorvix::LxTtyProcessLine("P7");
  ASSERT_EQ(gCalls, std::vector<std::string>{"Cre+Poi+Acc"});
  EXPECT_EQ(*a_->data->valueText, "5");
  EXPECT_EQ(*c_->data->valueText, "P7");
}

TEST_F(Dialog, TypedErrorAtATerminalIsNotFatal) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = true;
  // The words "cre poi" are accepted and x is refused by the whole-number field A. With y and z
  // that makes three errors in a row, and the dialog stays at A.
  lorvix::LxTtyProcessLine("cre poi x");
  lorvix::LxTtyProcessLine("y");
  lorvix::LxTtyProcessLine("z");
  EXPECT_EQ(lorvix::tty.errorCount, 3);
  EXPECT_NE(Err().find("A: x is not a whole number.\n"), std::string::npos);
  EXPECT_NE(Out().find("You may use ? or ?? or HELP to get more help, or .. to abort the command.\n"),
            std::string::npos);
  lorvix::LxTtyProcessLine("4");
  // An accepted value sets the count back to 0, so it measures consecutive errors and not the
  // total.
  EXPECT_EQ(lorvix::tty.errorCount, 0);
  EXPECT_EQ(lorvix::LxTtyCurrentNode(), b_);
}

TEST_F(Dialog, AFailedExpressionAtATerminalStaysAWarning) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = true;
  lorvix::LxTtyProcessLine("cre $zz+1$ poi");
  EXPECT_EQ(lorvix::tty.errorCount, 0);
  EXPECT_EQ(Err().find("INPUT FILE ERROR"), std::string::npos);
  // "cre" was applied before the expression failed, but "poi" after it was not: the current node
  // is the pull-down, not the dialog.
  EXPECT_EQ(lorvix::LxTtyCurrentNode()->label.front(), "Create");
}

using DialogDeathTest = Dialog;

TEST_F(DialogDeathTest, AFailedExpressionFromAPipeEndsTheProgram) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = false;
  // EXPECT_EXIT matches its pattern against what the child process writes to stderr, so the
  // messages must not stay in the buffers behind Out() and Err().
  lorvix::msgList = lorvix::MsgListState{};
  EXPECT_EXIT(lorvix::LxTtyProcessLine("cre $zz+1$ poi"), ::testing::ExitedWithCode(2),
              "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM");
}

TEST_F(DialogDeathTest, RejectedInputFromAPipeEndsTheProgram) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = false;
  lorvix::msgList = lorvix::MsgListState{};  // messages to the real streams
  // The refusal names the line, the command as given, the field and the
  // value; nothing is said of a missing EXIT.
  EXPECT_EXIT(lorvix::LxTtyProcessLine("cre poi x"), ::testing::ExitedWithCode(2),
              "Input file error. Please correct command.\n"
              "Command refused at the command line: CREATE POINT\n"
              "Field: .*   Value: x\n"
              "The command is not carried out, and the rest of the input is not read.\n");
}

TEST_F(DialogDeathTest, RejectedLineOfACommandFileEndsTheProgramEvenAtATerminal) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = true;
  // This flag makes the difference: in TypedErrorAtATerminalIsNotFatal the same line is also typed
  // at a terminal, and there it is only counted.
  lorvix::tty.readingFromFile = true;
  lorvix::msgList = lorvix::MsgListState{};
  EXPECT_EXIT(lorvix::LxTtyProcessLine("cre poi x"), ::testing::ExitedWithCode(2),
              "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM");
}

// Memory that runs out while a command is carried out ends the run with a
// message, status 1 and the journal's footer; the commands before it stay
// in the journal.
TEST_F(DialogDeathTest, MemoryThatRunsOutEndsTheRunWithStatusOne) {
  MenuItem* boom = Item(pull_, ItemType::MenuButton, "Boom");
  boom->cbkAcc = "BOOM";
  // Throwing bad_alloc directly gives the failure at a known command without using up any memory.
  invoka::InvokaRegister(static_cast<invoka::Callback2>([](const char*, int&) {
                           throw std::bad_alloc();
                         }),
                         "BOOM", invoka::kKindString);
  const std::string input = ::testing::TempDir() + "/tty_memory_input_" + kvtest::RunTag() + ".txt";
  const std::string jnl = ::testing::TempDir() + "/tty_memory_" + kvtest::RunTag() + ".jnl";
  // The first command must reach the journal, the second fails, and the third must never be read,
  // which is why P2 is looked for in the journal afterwards.
  std::ofstream(input) << "cre poi 1 2 P1\ncre boom\ncre poi 3 4 P2\n";
  std::filesystem::remove(jnl);
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = false;
  lorvix::msgList = lorvix::MsgListState{};
  // The statement runs in a child process, so the redirected stdin and the open journal stay
  // there, and the parent examines only the file left on disk. Exit code 99 sets a failed
  // redirection apart from the expected 1.
  EXPECT_EXIT(
      {
        lorvix::journal.name = jnl;
        lorvix::journal.stream = std::fopen(jnl.c_str(), "w");
        if (std::freopen(input.c_str(), "r", stdin) == nullptr) std::_Exit(99);
        lorvix::LxTtyMainLoop();
      },
      ::testing::ExitedWithCode(1), "Not enough memory to go on with the input. The program is stopped.");
  std::ifstream in(jnl);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("CREATE POINT 1 2 P1\n%% \n%% Closed   : "), std::string::npos) << text;
  EXPECT_EQ(text.find("P2"), std::string::npos) << text;
  std::filesystem::remove(input);
  std::filesystem::remove(jnl);
}

// The end of the input ends the run; a command still being entered then was
// not carried out, and the run ends with 2: a dialog waiting for a value, a
// pull-down waiting for its command, a line continued with "\\" that never
// got its rest.  A file whose every command was carried out ends with 0.
TEST_F(DialogDeathTest, ACommandOpenAtTheEndOfTheInputEndsWithTwo) {
  struct Case {
    const char* input;
    int code;
  };
  const Case cases[] = {
      {"cre poi 1 2 P1\n", 0},
      {"cre poi 1 2 P1\ncre poi 3\n", 2},
      {"cre poi 1 2 P1\ncre\n", 2},
      {"cre poi 1 2 \\\n", 2},
  };
  const std::string input = ::testing::TempDir() + "/tty_open_input_" + kvtest::RunTag() + ".txt";
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = false;
  lorvix::msgList = lorvix::MsgListState{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The temporary stream replaces the previous case's text and closes at the end of the
    // statement, so the input is complete on disk before the child opens it.
    std::ofstream(input) << c.input;
    // The empty pattern accepts any output; the exit code alone decides.
    EXPECT_EXIT(
        {
          if (std::freopen(input.c_str(), "r", stdin) == nullptr) std::_Exit(99);
          lorvix::LxTtyMainLoop();
        },
        ::testing::ExitedWithCode(c.code), "");
  }
  std::filesystem::remove(input);
}

TEST_F(DialogDeathTest, TheThousandAndFirstTypedErrorEndsTheProgram) {
  lorvix::startState.lineMode = true;
  lorvix::tty.interactive = true;
  lorvix::msgList = lorvix::MsgListState{};
  lorvix::LxTtyProcessLine("cre poi");
  // Set after "cre poi" so that this accepted input cannot disturb the count. One more error then
  // makes 1001.
  lorvix::tty.errorCount = 1000;
  EXPECT_EXIT(lorvix::LxTtyProcessLine("x"), ::testing::ExitedWithCode(2),
              "More than 1000 consecutive errors. Aborts execution.");
}

// ---- item input ------------------------------------------------------------------------


TEST_F(LineMode, IntegerFieldChecks) {
  MenuItem* n = Field(bar_, "N", 1);
  struct Case {
    const char* in;
    int status;
    const char* value;
    const char* error;
  };
  // Status 5 means taken and 3 refused, with no value stored. The accepted range is symmetric:
  // -2147483647 is taken, but -2147483648 is refused although it fits in 32 bits.
  const Case cases[] = {
      {"1.0", 5, "1.0", ""},
      {"2.1e3", 5, "2.1e3", ""},
      {"-2147483647", 5, "-2147483647", ""},
      {"2.5", 3, "", "N: 2.5 is not a whole number.\n"},
      {"2147483648", 3, "", "N: 2147483648 is not a whole number.\n"},
      {"-2147483648", 3, "", "N: -2147483648 is not a whole number.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // Without the reset, a refused case would still show the value of the case before it.
    n->data->valueText.reset();
    ClearOutput();
    EXPECT_EQ(Input(n, c.in), c.status);
    EXPECT_EQ(n->data->valueText.value_or(""), c.value);
    EXPECT_EQ(Err(), c.error);
  }
  // 2.1e3 is stored as the whole number 2100.
  n->data->valueText = "2.1e3";
  lorvix::XSRSET();
  // The call through toStore below relies on LxItemValueOpsInstall to fill the pointer again.
  n->ops.toStore = nullptr;
  lorvix::LxItemValueOpsInstall(n);
  n->ops.toStore(n);
  std::int32_t v = 0;
  EXPECT_EQ(lorvix::LxAiGetInt("N", v), 0);
  EXPECT_EQ(v, 2100);
}

TEST_F(LineMode, BoundsNameLengthAndEmptyDefault) {
  MenuItem* n = Field(bar_, "N", 1);
  // The low end is open and the high end closed: 0 is refused, 10 is taken and 11 is refused.
  n->data->bounds = {lorvix::Range{1, 0.0, 4, 10.0}};
  EXPECT_EQ(Input(n, "0"), 3);
  EXPECT_EQ(Err(), "N: 0 is too small. It must be > 0.0 and <= 10.0.\n");
  EXPECT_EQ(Input(n, "10"), 5);
  ClearOutput();
  EXPECT_EQ(Input(n, "11"), 3);
  EXPECT_EQ(Err(), "N: 11 is too large. It must be > 0.0 and <= 10.0.\n");

  MenuItem* name = Field(bar_, "Tag", 4);
  // A name that is too long is cut and still accepted: ten letters become the first eight, with a
  // notice on Out() and nothing refused. The Title field in the next test is refused instead.
  name->data->length = 8;
  ClearOutput();
  EXPECT_EQ(Input(name, "ABCDEFGHIJ"), 5);
  EXPECT_EQ(*name->data->valueText, "ABCDEFGH");
  EXPECT_EQ(Out(), "Tag: ABCDEFGHIJ has been truncated to ABCDEFGH (8 characters)\n");

  // ":" without a default takes nothing and says nothing.
  ClearOutput();
  EXPECT_EQ(Input(name, ":"), 4);
  EXPECT_EQ(Out() + Err(), "");
}

TEST_F(LineMode, TextLongerThanItsLengthIsRefusedWithAReason) {
  MenuItem* t = Field(bar_, "Title", 7);
  t->data->length = 4;
  EXPECT_EQ(Input(t, "'abcdef'"), 3);
  EXPECT_EQ(Err(), "Title: 'abcdef' is too long. Max 4 characters.\n");
  EXPECT_FALSE(t->data->valueText.has_value());
}

TEST_F(LineMode, ToggleButtonWords) {
  MenuItem* b = Item(bar_, ItemType::ToggleButton, "Mark");
  if (!b->data) b->data = std::make_unique<lorvix::TypeData>();
  // "O" begins both On and Off and is refused, while "of" is enough for Off. The token then
  // returns the full word in capitals.
  EXPECT_EQ(Input(b, "O"), 3);
  EXPECT_EQ(Err(), "Input: O does not match: On or Off.\nAmbiguous input: O\n");
  LxTtyToken t;
  b->data->toggleOn = 1;
  EXPECT_EQ(Input(b, "of", &t), 5);
  EXPECT_EQ(b->data->toggleOn, 0);
  EXPECT_EQ(*t.raw, "OFF");
  EXPECT_EQ(Input(b, "on", &t), 5);
  EXPECT_EQ(*t.raw, "ON");
}

TEST_F(LineMode, TextEditLinesAndTheirJournalForm) {
  MenuItem* e = Item(bar_, ItemType::TextEdit, "Notes");
  if (!e->data) e->data = std::make_unique<lorvix::TypeData>();
  // The edit starts closed, so "(" opens it. Each part returns 4 while more is expected, and ")"
  // returns 5.
  e->data->closed = 1;
  EXPECT_EQ(Input(e, "("), 4);
  EXPECT_EQ(Input(e, "first"), 4);
  EXPECT_EQ(Input(e, "'second line'"), 4);
  EXPECT_EQ(Input(e, ")"), 5);
  ASSERT_EQ(e->data->lines, (std::vector<std::string>{"first", "second line"}));
  std::vector<std::string> raws;
  std::vector<int> statuses;
  // Four rounds, for two stored lines and two parentheses. Each ":" gives back the next piece of
  // the stored text, and the line with a blank in it comes back quoted. The size check below shows
  // that this adds no lines.
  for (int i = 0; i < 4; ++i) {
    LxTtyToken t;
    statuses.push_back(Input(e, ":", &t));
    raws.push_back(t.raw.value_or(""));
  }
  EXPECT_EQ(raws, (std::vector<std::string>{"(", "first", "'second line'", ")"}));
  EXPECT_EQ(statuses, (std::vector<int>{4, 4, 4, 5}));
  EXPECT_EQ(e->data->lines.size(), 2u);
  // ")" at a closed text edit empties it, as its journal "( )" does on replay.
  LxTtyToken t;
  EXPECT_EQ(Input(e, ")", &t), 5);
  EXPECT_EQ(*t.raw, "( )");
  EXPECT_TRUE(e->data->lines.empty());
}

TEST_F(LineMode, AmbiguousAndUnknownMenuWords) {
  Item(bar_, ItemType::PullDown, "Create");
  Item(bar_, ItemType::PullDown, "Change");
  // "c" begins both Create and Change, so it is ambiguous; "cr" fits only Create and returns its
  // full name in capitals.
  EXPECT_EQ(Input(bar_, "c"), 3);
  EXPECT_EQ(Err(), "Ambiguous input: c\n");
  ClearOutput();
  EXPECT_EQ(Input(bar_, "xyz"), 3);
  EXPECT_EQ(Err(), "Input: xyz does not match alternative list\n");
  LxTtyToken t;
  EXPECT_EQ(Input(bar_, "cr", &t), 2);
  EXPECT_EQ(*t.raw, "CREATE");
}

// ---- command input files ---------------------------------------------------------------

class Files : public Dialog {
 protected:
  // The tests name their files without a directory, so each runs inside a directory of its own.
  // The old directory is saved before the change so that TearDown can go back to it.
  void SetUp() override {
    Dialog::SetUp();
    dir_ = std::filesystem::path(::testing::TempDir()) / ("cmdf_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    Dialog::TearDown();
    // Leave the directory before deleting it, since some systems refuse to remove the current one.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  // Writes relative to the current directory, replacing any earlier file; the stream closes at
  // once, so the text can be read back straight away.
  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(name) << text;
  }
  std::filesystem::path dir_, old_;
};

TEST_F(Files, NamesGetTheDefaultExtension) {
  Write("a.jnl", "% one\n");
  // The two names differ only in case, so the test needs a file system that keeps them apart. The
  // upperCase flag then decides which extension is added.
  Write("a.JNL", "% two\n");
  std::filesystem::create_directories("dir.x");
  Write("dir.x/a.b", "% three\n");
  lorvix::LxTtyProcessLine("@ a");
  EXPECT_NE(Out().find("Reading from file: a.jnl\n% one\nClosing input file: a.jnl\n"),
            std::string::npos);
  ClearOutput();
  lorvix::startupDialog.upperCase = true;
  lorvix::LxTtyProcessLine("@ a");
  EXPECT_NE(Out().find("Reading from file: a.JNL\n"), std::string::npos);
  ClearOutput();
  // A name that already has an extension is used as given.
  lorvix::LxTtyProcessLine("@ dir.x/a.b");
  EXPECT_NE(Out().find("Reading from file: dir.x/a.b\n"), std::string::npos);
}

TEST_F(Files, WhereReadingStandsAndItsRefusals) {
  std::string a;
  for (int i = 1; i <= 11; ++i) a += "% a" + std::to_string(i) + "\n";
  a += "@ B 5\n% a13\n";
  Write("A.jnl", a);
  Write("B.jnl", "% b1\n% b2\n% b3\n% b4\n% b5\n% b6\n");
  lorvix::LxTtyProcessLine("@ A");
  ClearOutput();
  lorvix::LxTtyProcessLine("@?");
  EXPECT_EQ(Out(), "Reading command input from B.jnl at line 6\nOpened from A.jnl at line 12\n");
  ClearOutput();
  lorvix::LxTtyProcessLine("@ A");
  EXPECT_EQ(Out(), "A.jnl  is already in use as an input file\n"
                   "It is not possible to read recursively from the same file.\n");
  EXPECT_EQ(lorvix::cmdFiles.files.size(), 2u);
}

TEST_F(Files, CountsCloseAndHalt) {
  Write("A.jnl", "% 1\n@\n% 3\n% 4\n% 5\n% 6\n");
  lorvix::LxTtyProcessLine("@ A 0");
  EXPECT_NE(Out().find("Please specify a positive number of lines to read.\n"), std::string::npos);
  // Drops whatever the refused command left, so that "@.." finds no file open.
  lorvix::CmdFilesResetForTest();
  ClearOutput();
  lorvix::LxTtyProcessLine("@..");
  EXPECT_EQ(Out(), "Cannot close a command input file. No file is open.\n");
  ClearOutput();
  // The lone "@" halts the reading; "@ 3" reads the next three lines.
  lorvix::LxTtyProcessLine("@ A");
  EXPECT_EQ(Out(), "Reading from file: A.jnl\n% 1\n@\n");
  ClearOutput();
  lorvix::LxTtyProcessLine("@ 3");
  EXPECT_EQ(Out(), "% 3\n% 4\n% 5\n");
  ClearOutput();
  lorvix::LxTtyProcessLine("@..");
  EXPECT_EQ(Out(), "Closing input file: A.jnl\n");
}

}  // namespace
