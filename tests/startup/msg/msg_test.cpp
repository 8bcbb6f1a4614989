/*
 * Checks the message library through its public calls: a message is built in the shared buffer,
 * its dollar fields are filled, and it is either emitted to a recording output or drained as plain
 * lines. The fixture resets the shared state around each test, initialises the library and
 * registers the hooks, so expectations start from an empty buffer and an empty record. Misuse
 * reports and log copies are read back from unit 6 held in memory. Paths that end the process run
 * in a death-test child, which leaves its output in files for the parent to compare.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "tests/startup/msg/drain.h"
#include "tests/startup/msg/msg_hooks.h"

namespace {

using ::testing::ExitedWithCode;
using msgtest::OutputCall;
using msgtest::record;

// MSGINI can write corrected values back into both arguments, as the clamping test shows, so they
// are named parameters here and not literals. Corrections made through this helper are lost to the
// caller.
void Init(int nstars = 5, int mstaru = 2) { notika::MSGINI(6, nstars, mstaru); }

using msgtest::DrainMessages;

// What one MSGUSE hands to the output.
std::vector<OutputCall> Emit(int isev) {
  // Cleared first, so that the result holds the calls of this emission alone. The record itself
  // keeps them until the next clear.
  record.calls.clear();
  notika::MSGUSE(isev);
  return record.calls;
}

// The output calls of an emitted message: its lines, then its final code.
std::vector<OutputCall> Shown(std::initializer_list<std::string> lines, int code) {
  // The final code comes with a single blank as its text, so each expected list ends in one such
  // pair. An emission that shows nothing has no final code either and is compared with an empty
  // list instead.
  std::vector<OutputCall> calls;
  for (const std::string& line : lines) calls.emplace_back(-1, line);
  calls.emplace_back(code, " ");
  return calls;
}

// The process id keeps parallel runs apart. The tests build the path before EXPECT_EXIT, so a
// forked child inherits the same string and writes where the parent will read.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/msg_" + std::to_string(::getpid()) + "_" + name;
}

// What the walkback writes to the output unit.
const std::string kWalkback =
    "        \n"
    "        \n"
    " %PROGRAM WALKBACK BY UTILKA:WALK:\n"
    " _________________________________\n"
    "        \n"
    " %NOT IMPLEMENTED\n";

// CountingWindup writes the newline separately, so it is added here to match what lands in the
// file.
const std::string kWindupLine = std::string(msgtest::kWindupLine) + "\n";

// In a death-test child: the standard output goes to `path`; at the exit the
// output calls recorded so far are written to `path`.calls, one
// "level|text|" a line, and the number of windup runs to the standard
// error, where the death test's pattern can see it.
std::string g_callsPath;

// To be called inside the child, since it replaces the process's standard output for good. The
// flush comes before the switch: text still buffered would otherwise be written to the file and
// spoil the exact comparisons.
void RedirectForExit(const std::string& path) {
  std::fflush(stdout);
  // Truncation matters where one test runs two children on the same path: the second starts from
  // an empty file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::close(fd);
  // The exit hook captures nothing, so the path reaches it through this global, which must be set
  // before the exit.
  g_callsPath = path + ".calls";
  platform::sys::SetExitHook([](int code) {
    // _Exit does not flush the stdio buffers, so without this the tail of the output could be
    // missing from the file.
    std::fflush(stdout);
    if (std::FILE* f = std::fopen(g_callsPath.c_str(), "w")) {
      // The closing bar makes trailing blanks visible: a final code 102 with its blank text
      // becomes "102| |".
      for (const OutputCall& c : record.calls) std::fprintf(f, "%d|%s|\n", c.first, c.second.c_str());
      std::fclose(f);
    }
    // The standard error is not redirected, and the patterns are anchored at both ends, so this
    // must be the child's sole output there.
    std::fprintf(stderr, "[WINDUP=%d]\n", record.windupRuns);
    std::fflush(stderr);
    std::_Exit(code);
  });
}

// A file that a death-test child wrote, removed once read.
std::string TakeFile(const std::string& path) {
  // A file that does not exist gives an empty string, the same as an empty file. The inner block
  // closes the stream before the file is removed.
  std::stringstream ss;
  {
    std::ifstream in(path);
    ss << in.rdbuf();
  }
  std::remove(path.c_str());
  return ss.str();
}

// The order in SetUp matters: the reset forgets the hooks, so they are registered after it. A
// later MSGINI within a test leaves them in place. The reset in TearDown keeps levels, thresholds
// and open units from reaching the next test.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    msgtest::ResetAreas();
    Init();
    msgtest::RegisterHooks();
  }
  void TearDown() override { msgtest::ResetAreas(); }
  // Send the output unit (misuse reports, log copies) to memory.
  void CaptureUnit6() { platform::fio::OpenMemory(6, platform::fio::Form::Formatted); }
  // Gives what was written since unit 6 was last opened in memory; opening it again starts from
  // nothing.
  std::string Unit6() { return platform::fio::MemoryContents(6); }
};

// ---- layout -----------------------------------------------------------------

TEST_F(Messages, FieldsAreFilledAndTheFirstLineGetsItsStars) {
  // Fields are filled from left to right. The text takes the first one, eight wide, and is padded
  // with blanks; 12.5 takes the second, seven wide, as "  12.50". The prefix is five star columns
  // and a blank, and the second line gets six blanks to stay aligned.
  notika::MSGPUT("Member $$$$$$$$ has usage $$$$.$$");
  notika::MSGFTX("M1");
  notika::MSGFRE(12.5f);
  notika::MSGPUT("second line");
  EXPECT_EQ(Emit(2), Shown({"   ** Member M1       has usage   12.50", "      second line"}, 1));
  EXPECT_EQ(notika::msgState.lineCount, 0);
}

// A message asked for while another is being shown (the message log that
// takes the lines fails to be written, say) comes whole after it; one asked
// for while none is, at once.
void TellWhileShown(int level, int device, std::string_view text) {
  msgtest::RecordOutput(level, device, text);
  // True at the first recorded call alone, so the failure is told once. Without the test, the
  // lines of the failure message would raise further ones. It relies on the record being cleared
  // before the emission, as Emit does.
  if (record.calls.size() == 1) notika::MsgTellWriteFailure("LOG.MLG", 608);
}

// The failure is told during the first line, yet the second line and final code 0 still come
// before it. Its own lines then follow with two stars and their own final code 1.
TEST_F(Messages, AMessageToldWhileOneIsShownComesAfterIt) {
  notika::MsgSetOutput(TellWhileShown);
  notika::MSGPUT("first line");
  notika::MSGPUT("second line");
  EXPECT_EQ(Emit(0), (std::vector<OutputCall>{{-1, "      first line"},
                                              {-1, "      second line"},
                                              {0, " "},
                                              {-1, "   ** Error writing file LOG.MLG: 608:NO SPACE LEFT ON DEVICE"},
                                              {1, " "}}));
  // The plain recorder goes back in, since the record is cleared next and TellWhileShown would
  // tell a failure again at its first call.
  notika::MsgSetOutput(msgtest::RecordOutput);
  record.calls.clear();
  notika::MsgTellAfter("At once", 1);
  EXPECT_EQ(record.calls, Shown({"    * At once"}, 0));
}

// Stars stand at the right of the five columns, as many as the level: level 1 gives four blanks
// and one star. Level -1 looks the same as level 0.
TEST_F(Messages, StarPrefixByLevel) {
  const struct {
    int isev;
    const char* line;
    int code;
  } cases[] = {{0, "      text", 0}, {1, "    * text", 0}, {2, "   ** text", 1}, {-1, "      text", 0}};
  for (const auto& c : cases) {
    notika::MSGPUT("text");
    EXPECT_EQ(Emit(c.isev), Shown({c.line}, c.code)) << c.isev;
  }
}

// A buffer line holds 80 characters. The first piece keeps 78 and " &"; a middle piece gives up
// two more for the leading "& " and keeps 76. So 200 characters split into 78, 76 and the
// remaining 46.
TEST_F(Messages, LongTextIsCutIntoContinuationLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('A' + i % 26));
  notika::MSGPUT(text);
  const std::vector<std::string> lines = DrainMessages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], text.substr(0, 78) + " &");
  EXPECT_EQ(lines[1], "& " + text.substr(78, 76) + " &");
  EXPECT_EQ(lines[2], "& " + text.substr(154));
  EXPECT_EQ(text.substr(154).size(), 46u);

  // Exactly 80 characters fit without a continuation mark; the cut starts at 81.
  notika::MSGPUT(std::string(80, 'X'));
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{std::string(80, 'X')});
}

// The buffer holds 24 lines. The 25th does not push out the oldest: the 24 waiting lines are
// dropped together and the new one becomes the first.
TEST_F(Messages, FullBufferIsClearedWithAReport) {
  CaptureUnit6();
  for (int i = 1; i <= 24; ++i) notika::MSGPUT("line " + std::to_string(i));
  notika::MSGPUT("line 25");
  EXPECT_NE(Unit6().find("CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24"), std::string::npos);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"line 25"});

  // A long text that reaches the end of the buffer loses its rest quietly.
  for (int i = 1; i <= 23; ++i) notika::MSGPUT("x");
  // With 23 lines waiting, one line is free. The 200 characters would need three, so the first
  // piece is kept and the count stops at 24 with no clearing.
  notika::MSGPUT(std::string(200, 'Y'));
  EXPECT_EQ(notika::msgState.lineCount, 24);
}

TEST_F(Messages, NumberFieldsByKind) {
  // The field width counts the point or letter as well as the dollars. With E, the dollars after
  // the letter give the decimals: "$$$$$$E$$$" is ten wide with three decimals. "$$$$E$$$" is
  // eight wide, but 1.250E+01 needs nine characters, so the field is filled with stars.
  const struct {
    const char* templ;
    float value;
    const char* filled;
  } cases[] = {
      {"v=$$$$.$$", 12.5f, "v=  12.50"},
      {"v=$$$$$", 12.5f, "v=  13."},  // a plain run takes the rounded whole number
      {"v=$$$$$$E$$$", 12.5f, "v= 1.250E+01"},  // one digit before the point
      {"v=$$$$$$$$$E$$$$", 1.5f, "v=    1.5000E+00"},
      {"v=$$$$$$E$$$", -0.00125f, "v=-1.250E-03"},
      {"v=$$$$E$$$", 12.5f, "v=********"},
      {"v=$$$.$", 12345.0f, "v=*****"},
  };
  for (const auto& c : cases) {
    notika::MSGPUT(c.templ);
    notika::MSGFRE(c.value);
    EXPECT_EQ(DrainMessages(), std::vector<std::string>{c.filled}) << c.templ;
  }
  // A number too wide for its field turns into stars and still uses the field up, so -42 goes to
  // the next one, right-aligned in six columns.
  notika::MSGPUT("n=$$$ m=$$$$$$");
  notika::MSGFIN(123456);
  notika::MSGFIN(-42);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"n=*** m=   -42"});

  // Texts are left-aligned, and one that is too long is replaced by stars rather than cut. The
  // blank that pads "Z" to two columns is gone from the drained line.
  notika::MSGPUT("name $$$$ $$");
  notika::MSGFTX("ABCDE");
  notika::MSGFTX("Z");
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"name **** Z"});

  notika::MSGPUT("d=$$$$$$.$$$");
  notika::MSGFDP(-0.25);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"d=    -0.250"});
}

// A text or an integer leaves the character that closes its field
// standing: the period after a field is the message's own.  A real in the
// same field is written with its point.
TEST_F(Messages, TheCharacterAfterAFieldStaysForTextsAndIntegers) {
  notika::MSGPUT("Only $$$ Results File may be connected to the database.");
  notika::MSGFIN(1);
  notika::MSGPUT("member $$$$$$$$.");
  notika::MSGFTX("   LEG_2");
  notika::MSGPUT("case $$$$$. Name is $$$$$$$$.");
  notika::MSGFIN(17);
  notika::MSGFTX("LONGER-THAN-8");
  // The E of "Elements" touches the field but is left alone by an integer. In "$$$.$" the point
  // lies inside the field, with a dollar behind it, so a text overwrites the full five columns.
  notika::MSGPUT("n=$$$Elements x=$$$.$");
  notika::MSGFIN(5);
  notika::MSGFTX("ab");
  notika::MSGPUT("v=$$$$.");
  notika::MSGFRE(12.5f);
  EXPECT_EQ(DrainMessages(), (std::vector<std::string>{
                                 "Only   1 Results File may be connected to the database.",
                                 "member    LEG_2.",
                                 "case    17. Name is ********.",
                                 "n=  5Elements x=ab",
                                 "v=  13.",
                             }));
}

// Columns count from 1. A period or kind letter next to the dollars belongs to the field: of the
// two periods in "..$$" the second does, giving column 2 and width 3. The period closing "Joint
// $$$$$$$$." makes the width 9 and the kind F, although filling with a text or an integer leaves
// it standing.
TEST_F(Messages, FieldSearch) {
  const struct {
    const char* line;
    int column, width, decimals;
    char kind;
  } cases[] = {
      {"a $$$$ b", 3, 4, 0, 'I'},  {"$$$.$$", 1, 6, 2, 'F'}, {"x $$E$$$", 3, 6, 3, 'E'},
      {"G$$$", 1, 4, 3, 'G'},      {"..$$", 2, 3, 2, 'F'},   {"Joint $$$$$$$$.", 7, 9, 0, 'F'},
  };
  for (const auto& c : cases) {
    notika::MSGPUT(c.line);
    int line = 0, column = 0, width = 0, decimals = 0;
    char kind = '?';
    notika::FINDLC(line, column, width, decimals, kind);
    EXPECT_EQ(line, 1) << c.line;
    EXPECT_EQ(column, c.column) << c.line;
    EXPECT_EQ(width, c.width) << c.line;
    EXPECT_EQ(decimals, c.decimals) << c.line;
    EXPECT_EQ(kind, c.kind) << c.line;
    notika::MSGCLR();
  }
}

// A value with no field is not lost: it is joined to the end of the message after one blank. The
// report does not end the run, so both values arrive.
TEST_F(Messages, NoFieldLeftAppendsWithAReport) {
  CaptureUnit6();
  notika::MSGPUT("Count:");
  notika::MSGFIN(42);
  notika::MSGFTX("items");
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"Count: 42 items"});
  EXPECT_NE(Unit6().find("$$ FIELD NOT FOUND, J="), std::string::npos);
}

TEST_F(Messages, StaleFieldsOfAnEarlierMessageAreNotFilled) {
  CaptureUnit6();
  notika::MSGPUT("one");
  notika::MSGPUT("two $$$$");  // never filled
  notika::MSGCLR();
  notika::MSGPUT("three");
  notika::MSGFIN(7);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"three 7"});
}

// Sixty characters and the one blank asked for leave columns 62 to 73, twelve characters. The
// 20-character word has no blank to break at, so it moves whole to a new line, and the separating
// blank does not show.
TEST_F(Messages, AppendWrapsAtColumn73) {
  notika::MSGPUT(std::string(60, 'a'));
  notika::MSGADT(1, "twentycharacterword!");
  EXPECT_EQ(DrainMessages(),
            (std::vector<std::string>{std::string(60, 'a'), "twentycharacterword!"}));

  notika::MSGPUT(std::string(60, 'a'));
  // Twelve characters fit (columns 62 to 73); the twelfth is not a blank, so
  // the break falls at the blank before it.
  notika::MSGADT(1, "first second third");
  EXPECT_EQ(DrainMessages(),
            (std::vector<std::string>{std::string(60, 'a') + " first", "second third"}));
  // Here the twelfth character is the blank after "secon", so both words fit and the break falls
  // exactly there.
  notika::MSGPUT(std::string(60, 'a'));
  notika::MSGADT(1, "first secon third");
  EXPECT_EQ(DrainMessages(),
            (std::vector<std::string>{std::string(60, 'a') + " first secon", "third"}));

  notika::MSGADT(0, "start");  // an empty buffer starts a line
  // The first argument is the number of blanks put before the value, two here.
  notika::MSGADI(2, -17);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"start  -17"});
}

// In this style a number takes just the width it needs, without padding, and a whole number keeps
// ".0".
TEST_F(Messages, RealsAppendedInPrettyStyle) {
  notika::MSGPUT("Value");
  notika::MSGADR(1, 2.5f, "Pretty", 0);
  notika::MSGADD(1, 12345678.0, "Pretty", 0);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"Value 2.5 12345678.0"});
}

TEST_F(Messages, IoStatusLine) {
  notika::MSGOPR(29);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"    29:FILE NOT FOUND"});
}

// ---- severities ---------------------------------------------------------------

TEST_F(Messages, SeverityGivesFinalCode) {
  // The fixture's highest level is 2, with thresholds 2 for a warning and 4 for an error. Severity
  // 5 is lowered to 2 and so gives code 1, not 2. Severities around 100 are offset by it: 102 is
  // shown like level 2 and gives 100 + 1, while 99 and 100 both give 100 without stars. -100 has a
  // code of its own, 110.
  const struct {
    int isev;
    int code;
    const char* line;
  } cases[] = {
      {5, 1, "   ** m"},      {2, 1, "   ** m"},     {1, 0, "    * m"},
      {102, 101, "   ** m"},  {100, 100, "      m"}, {99, 100, "      m"},
      {-100, 110, "      m"}, {-1, 0, "      m"},
  };
  for (const auto& c : cases) {
    notika::MSGPUT("m");
    EXPECT_EQ(Emit(c.isev), Shown({c.line}, c.code)) << c.isev;
  }
}

// The message is not dropped for its bad severity. The report goes to unit 6 and does not end the
// run, and the text is shown without stars.
TEST_F(Messages, IllegalSeverityIsReportedAndEmittedAtLevelZero) {
  CaptureUnit6();
  notika::MSGPUT("m");
  EXPECT_EQ(Emit(-5), Shown({"      m"}, 0));
  EXPECT_NE(Unit6().find("ILLEGAL VALUE OF ISEV=       -5"), std::string::npos);
}

TEST_F(Messages, ThresholdsSetTheErrorAndWarningCodes) {
  int ierr = 2, iwar = 1;
  // The error threshold is the first argument and must be the greater one. With 2 and 1, level 2
  // now gives code 2 and level 1 gives code 1, where the start values give 1 and 0. Severity 102
  // follows as 100 + 2.
  notika::MSGSEV(ierr, iwar);
  const struct {
    int isev;
    const char* line;
    int code;
  } cases[] = {{2, "   ** bad", 2}, {1, "    * bad", 1}, {0, "      bad", 0}, {102, "   ** bad", 102}};
  for (const auto& c : cases) {
    notika::MSGPUT("bad");
    EXPECT_EQ(Emit(c.isev), Shown({c.line}, c.code)) << c.isev;
  }
}

TEST_F(Messages, LevelSwitches) {
  // Switching off level 1 silences level 0 too, but not level 2. A silenced message is still taken
  // out of the buffer, so it cannot join the next one.
  notika::MSGLVL("OFF", 1);
  for (int isev : {1, 0}) {
    notika::MSGPUT("hidden");
    EXPECT_EQ(Emit(isev), std::vector<OutputCall>{}) << isev;  // no line and no code
    EXPECT_EQ(notika::msgState.lineCount, 0);
  }
  notika::MSGPUT("shown");
  EXPECT_EQ(Emit(2), Shown({"   ** shown"}, 1));
  notika::MSGLVL("ON", 1);
  notika::MSGPUT("back");
  EXPECT_EQ(Emit(1), Shown({"    * back"}, 0));

  CaptureUnit6();
  // Level 1 was switched on again above, so no level is off and the call is reported as illegal.
  // The run goes on.
  notika::MSGLVL("ON", 0);  // nothing to switch on
  EXPECT_NE(Unit6().find("ILLEGAL \"ON: CALL. LEVEL="), std::string::npos);
}

TEST_F(Messages, LevelAboveTheHighestIsClamped) {
  CaptureUnit6();
  // Both corrections are written back. The level limit 12 becomes 10, and the star columns must
  // hold as many stars as the highest level, so 5 becomes 10 as well. That is why the prefix below
  // is ten stars wide.
  int nstars = 5, mstaru = 12;
  notika::MSGINI(6, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  EXPECT_NE(Unit6().find("MSTARU TOO LARGE. MAX VALUE USED:       10"), std::string::npos);
  EXPECT_NE(Unit6().find("NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10"),
            std::string::npos);
  notika::MSGLVL("OFF", 50);  // counts as level 10
  notika::MSGPUT("ten");
  EXPECT_EQ(Emit(10), std::vector<OutputCall>{});
  notika::MSGLVL("ON", 50);
  for (int isev : {10, 50}) {  // an emission above the highest level is emitted at it
    notika::MSGPUT("ten");
    EXPECT_EQ(Emit(isev), Shown({"********** ten"}, 2)) << isev;  // level 10 reaches the error class
  }
}

// Length -1 marks an empty buffer, which tells it apart from a blank line. The text that was in
// the caller's field is blanked, not left.
TEST_F(Messages, GetOnEmptyBuffer) {
  strlib::FText<10> text("junk");
  int length = 0;
  notika::MSGGET(text.span(), length);
  EXPECT_EQ(length, -1);
  EXPECT_TRUE(text.blank());
}

TEST_F(Messages, EmptyBufferEmitsNothing) {
  EXPECT_EQ(Emit(2), std::vector<OutputCall>{});
}

// Without a registered output the lines go to the standard output without
// their trailing blanks, and the final codes are dropped.
TEST_F(Messages, DefaultOutputWritesLinesAndDropsCodes) {
  // A null output selects the built-in one. Level -1 marks a line to be written; the levels from 0
  // up are final codes and write nothing, even when their text is not blank.
  notika::MsgSetOutput(nullptr);
  const struct {
    int level;
    const char* text;
    const char* out;
  } cases[] = {
      {-1, "   ** text   ", "   ** text\n"},
      {-1, "      ", "\n"},
      {0, " ", ""},
      {2, " ", ""},
      {102, "code text", ""},
      {110, " ", ""},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    notika::MsgOutput(c.level, -1, c.text);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out) << c.level << " '" << c.text << "'";
  }
  notika::MSGPUT("one");
  notika::MSGPUT("two");
  ::testing::internal::CaptureStdout();
  notika::MSGUSE(1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "    * one\n      two\n");
  EXPECT_TRUE(record.calls.empty());
}

TEST_F(Messages, LogCopyOnlyWhileTheMessageUnitIsAFile) {
  ::testing::internal::CaptureStdout();
  // Unit 6 has not been opened in memory yet, so the text is neither logged nor repeated on the
  // standard output.
  notika::MSGLOG("on the terminal already");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  CaptureUnit6();
  // The text is split at its newlines, and the empty middle piece is written as one blank.
  notika::MSGLOG("A\n\nB");
  EXPECT_EQ(Unit6(), "A\n \nB\n");

  // Without a registered output the emitted lines reach the log as well.
  notika::MsgSetOutput(nullptr);
  // Opened afresh, so that the lines logged above do not appear in the next comparison.
  platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
  notika::MSGPUT("logged");
  ::testing::internal::CaptureStdout();
  notika::MSGUSE(1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "    * logged\n");
  EXPECT_EQ(Unit6(), "    * logged\n");
}

// ---- status record and trace ----------------------------------------------------

TEST_F(Messages, StatusRecordWithTrace) {
  // The switch is set as "S" and read back as "switch"; both names reach the same one. While it is
  // on, setting a status also puts a trace line in the buffer.
  notika::MSGSSW("S", 1);
  int sw = 0;
  notika::MSGGSW("switch", sw);
  EXPECT_EQ(sw, 1);
  // A blank module leaves out the " in MOD" part that the cases below show.
  notika::MSGSTS(" ", "XSGTXT", 3, 1);
  EXPECT_EQ(DrainMessages(), std::vector<std::string>{"WARNING(status 3) set by XSGTXT"});

  const std::string line = "   ** WARNING(status 3) set by XSGTXT in MOD";
  const struct {
    int option;
    std::vector<OutputCall> calls;
  } cases[] = {{1, Shown({line}, 101)}, {2, Shown({line}, 1)}, {-1, {}}};
  // The option changes the final code, not the line: 1 gives 101 and 2 gives 1, while -1 shows
  // nothing. Reading the record with MSGSTG leaves it set; MSGUSS clears both the record and its
  // trace line, even for -1.
  for (const auto& c : cases) {
    notika::MSGSTS("MOD", "XSGTXT", 3, 1);
    int number = 0, cls = 0;
    notika::MSGSTG(number, cls);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(cls, 1);
    record.calls.clear();
    notika::MSGUSS(c.option);
    EXPECT_EQ(record.calls, c.calls) << c.option;
    EXPECT_EQ(notika::MsgStatusClass(), 0);
    EXPECT_EQ(notika::msgState.lineCount, 0);
  }

  notika::MSGSTS(" ", " ", 0, 0);
  record.calls.clear();
  notika::MSGUSS(0);
  EXPECT_EQ(record.calls, Shown({"      OK (status 0)"}, 100));
}

TEST_F(Messages, StatusRecordWithoutTraceAndStringEntries) {
  // A null routine is stored as blank. The status is kept although no trace line is made, and it
  // stays set until MSGSTC.
  notika::MsgStatusSet("value store", nullptr, 7, 2);
  EXPECT_EQ(notika::msgState.lineCount, 0);  // no trace: nothing in the buffer
  EXPECT_TRUE(strlib::IsTrue(notika::MSGSTE()));
  EXPECT_EQ(notika::MsgStatusNumber(), 7);
  EXPECT_EQ(notika::MsgStatusNotOk(), 1);
  EXPECT_EQ(notika::MsgStatusIsError(), 1);
  strlib::FText<40> module, routine;
  notika::MSGSTR(module.span(), routine.span());
  EXPECT_EQ(module.str(), "value store");
  EXPECT_TRUE(routine.blank());
  notika::MSGSTC();
  EXPECT_EQ(notika::MSGSTE(), strlib::kFalse);
  EXPECT_EQ(notika::MsgStatusNotOk(), 0);

  // Null and empty texts add no line, and the null text appended below adds no blank either:
  // "Read" and 12 end up one blank apart.
  notika::MsgPutText(nullptr);
  notika::MsgPutText("");
  EXPECT_EQ(notika::msgState.lineCount, 0);
  notika::MsgPutText("Read");
  notika::MsgAddText(1, nullptr);
  notika::MsgAddInt(1, 12);
  notika::MsgAddText(1, "items");
  notika::MSGSSW("S", 1);
  notika::MsgTrace("BUFLIB", "XSGINT", "after read");
  EXPECT_EQ(DrainMessages(),
            (std::vector<std::string>{"Read 12 items", "TRACE: after read set by XSGINT in BUFLIB"}));
}

// A box stands in the line mode as one line "Caption: text" on the standard
// error, beside the message list: nothing goes through the output.
TEST_F(Messages, MessageBoxCaptions) {
  // The blanks and the newline at the end of the text are cut before a single newline is written.
  // Code 103 has no caption, so the text stands alone.
  const struct {
    int code;
    const char* line;
  } cases[] = {{100, "Information: hello\n"}, {101, "Warning: hello\n"}, {102, "Error: hello\n"},
               {110, "Help: hello\n"},        {103, "hello\n"}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    notika::MsgShowBox(c.code, "hello  \n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line) << c.code;
  }
  EXPECT_TRUE(record.calls.empty());
}

// ---- misuse reports and the fatal exit -------------------------------------------

TEST_F(Messages, DisarmedMisuseReportGoesOn) {
  CaptureUnit6();
  // The arguments are an error threshold of 2 and a warning threshold of 4, which breaks the rule
  // that the warning one is lower. The call changes nothing, and the run goes on without a windup.
  notika::MSGSEV(2, 4);
  EXPECT_EQ(Unit6(),
            "***** ILLEGAL USE OF \"NOTIKA\" MODULE *****\n"
            "      SUBROUTINE: MSGSEV\n"
            "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        2\n"
            "      MESSAGE BUFFER IS EMPTY.\n"
            " \n");
  EXPECT_EQ(notika::msgState.iwar, 2);  // thresholds unchanged
  EXPECT_EQ(notika::msgState.ierr, 4);
  EXPECT_EQ(record.windupRuns, 0);
}

TEST_F(Messages, MisuseReportShowsTheBuffer) {
  CaptureUnit6();
  notika::MSGPUT("first");
  notika::MSGPUT(" ");
  // This call prints nothing itself; it lets the next report return instead of ending the run. The
  // report then lists the buffer indented by six blanks, with the blank line as a single blank,
  // and closes with a blank line of its own.
  notika::MSGILL("NO ABORT", " ", 0);
  notika::MSGILL("MSGXXX", "SOME TEXT", 5);
  EXPECT_EQ(Unit6(),
            "***** ILLEGAL USE OF \"NOTIKA\" MODULE *****\n"
            "      SUBROUTINE: MSGXXX\n"
            "      SOME TEXT        5\n"
            "      CONTENTS OF MESSAGE BUFFER:\n"
            "      first\n"
            " \n"
            " \n");
  EXPECT_EQ(notika::msgState.lineCount, 2);  // the buffer is left as it was
}

using MessagesDeathTest = Messages;

// SetUp has already run when the child starts, so the child has the hooks and an initialised
// library. The system error message goes through the output and is found in the calls file, while
// the redirected file holds the windup line and then the walkback. The order of these two is part
// of the check.
TEST_F(MessagesDeathTest, SystemErrorRunsTheWindupAndStops) {
  const std::string path = TempPath("msgsys");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGPUT("Bad pointer");
        notika::MSGSYS("KGCADR");
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  EXPECT_EQ(TakeFile(path), kWindupLine + kWalkback);
  EXPECT_EQ(TakeFile(path + ".calls"),
            "-1|***** SYSTEM ERROR IN ROUTINE: KGCADR *****|\n"
            "-1|      Bad pointer|\n"
            "-1|" + std::string(100, ' ') + "|\n"
            "102| |\n");
}

// The hook is removed inside the child, so the parent's registration stays. With no text waiting
// in the buffer, the blank line follows the heading directly.
TEST_F(MessagesDeathTest, SystemErrorWithoutAWindupStillWalksBackAndStops) {
  const std::string path = TempPath("nowindup");
  EXPECT_EXIT(
      {
        notika::MsgSetWindup(nullptr);
        RedirectForExit(path);
        notika::MSGSYS("KGCADR");
      },
      ExitedWithCode(1), "^\\[WINDUP=0\\]\n$");
  EXPECT_EQ(TakeFile(path), kWalkback);
  EXPECT_EQ(TakeFile(path + ".calls"),
            "-1|***** SYSTEM ERROR IN ROUTINE: KGCADR *****|\n"
            "-1|" + std::string(100, ' ') + "|\n"
            "102| |\n");
}

// Unit 6 is not in memory here, so the report lands in the redirected standard output. It has to
// come first, followed by the windup line and the walkback, which end the file.
TEST_F(MessagesDeathTest, ArmedMisuseEndsTheRun) {
  const std::string path = TempPath("badoption");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGLVL("BAD", 0);
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  const std::string out = TakeFile(path);
  EXPECT_EQ(out.find("***** ILLEGAL USE OF \"NOTIKA\" MODULE *****\n"
                     "      SUBROUTINE: MSGLVL\n      ILLEGAL VALUE OF OPTION = BAD"),
            0u)
      << out;
  const std::string tail = " \n" + kWindupLine + kWalkback;  // the report's last line
  // Must stop the test when it fails: with a shorter output the unsigned subtraction below would
  // wrap round and substr would throw.
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  std::remove((path + ".calls").c_str());
}

TEST_F(MessagesDeathTest, PutBeforeInitialisationEndsTheRun) {
  const std::string path = TempPath("noinit");
  EXPECT_EXIT(
      {
        notika::MsgResetForTest();  // forgets the hooks as well
        msgtest::RegisterHooks();
        RedirectForExit(path);
        notika::MSGPUT("too early");
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  const std::string out = TakeFile(path);
  EXPECT_NE(out.find("      SUBROUTINE: MSGICK\n      NOTIKA HAS NOT BEEN INITIALISED"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(kWindupLine + kWalkback), std::string::npos) << out;
  std::remove((path + ".calls").c_str());
}

TEST_F(MessagesDeathTest, DisarmLastsForOneReportOnly) {
  const std::string path = TempPath("twice");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGILL("NO ABORT", " ", 0);
        notika::MSGILL("FIRST", "RETURNS", 1);
        std::fputs("after first\n", stdout);
        notika::MSGILL("SECOND", "ENDS", 2);
        std::fputs("after second\n", stdout);
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  const std::string out = TakeFile(path);
  EXPECT_NE(out.find("SUBROUTINE: FIRST"), std::string::npos) << out;
  EXPECT_NE(out.find("after first\n"), std::string::npos) << out;
  EXPECT_NE(out.find("SUBROUTINE: SECOND"), std::string::npos) << out;
  EXPECT_EQ(out.find("after second"), std::string::npos) << out;
  std::remove((path + ".calls").c_str());
}

// A windup whose closing raises a misuse report of its own.
int MisusingWindup() {
  // Counted before the report, because during a report's windup the call below does not come back.
  // The count and the windup line would otherwise be missing.
  msgtest::CountingWindup();
  notika::MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 3);
  return 0;
}

TEST_F(MessagesDeathTest, MisuseDuringItsOwnWindupStopsAtOnce) {
  const std::string path = TempPath("reentry");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::msgState.illWindupRunning = true;  // as while a report's windup closes files
        notika::MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 3);
      },
      ExitedWithCode(1), "^\\[WINDUP=0\\]\n$");
  std::string out = TakeFile(path);
  EXPECT_NE(out.find("SUBROUTINE: FINDLC"), std::string::npos) << out;
  EXPECT_EQ(out.find(kWindupLine), std::string::npos) << out;

  // The same reached for real: the first report starts the windup, whose
  // report then ends the run without a second windup.
  EXPECT_EXIT(
      {
        notika::MsgSetWindup(MisusingWindup);
        RedirectForExit(path);
        notika::MSGLVL("BAD", 0);
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  out = TakeFile(path);
  // One windup line must be found, with no second one after it, and the FINDLC report must come
  // later than that line. This proves the order: first report, windup, report from within the
  // windup, exit.
  const std::size_t windup = out.find(kWindupLine);
  ASSERT_NE(windup, std::string::npos) << out;
  EXPECT_EQ(out.find(kWindupLine, windup + 1), std::string::npos) << out;
  EXPECT_NE(out.find("SUBROUTINE: FINDLC", windup), std::string::npos) << out;
  std::remove((path + ".calls").c_str());
}

// A period may close a field, as in "member $$$$$$$$.", but here an F follows it directly, and
// that is a second kind character. The search refuses the field when it is filled, even for a text
// that would leave the period standing.
TEST_F(MessagesDeathTest, FieldFollowedByASecondKindLetterIsFatal) {
  const std::string path = TempPath("fieldend");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGPUT("File $$$$$$$$.FEM");
        notika::MSGFTX("model");
      },
      ExitedWithCode(1), "^\\[WINDUP=1\\]\n$");
  const std::string out = TakeFile(path);
  EXPECT_NE(out.find("$$ FIELD MAY NOT END WITH . E F G"), std::string::npos) << out;
  EXPECT_NE(out.find(kWindupLine + kWalkback), std::string::npos) << out;
  std::remove((path + ".calls").c_str());
}

}  // namespace
