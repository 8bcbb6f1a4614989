#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "ds/src/ds.h"
#include "ds/src/dsstate.h"
#include "startup/frame.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/registry/regstate.h"
#include "startup/stubs/lorvix.h"
#include "startup/stubs/record.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "tests/startup/reset.h"

namespace {

using ::testing::ExitedWithCode;

void ResetAll() { kvtest::ResetFrame(); }

void Init(int nstars = 5, int mstaru = 2) { notika::MSGINI(6, nstars, mstaru); }

// Lines of the message buffer, taken out with MSGGET.
std::vector<std::string> DrainBuffer() {
  std::vector<std::string> lines;
  for (;;) {
    strlib::FText<80> line;
    int length = 0;
    notika::MSGGET(line.span(), length);
    if (length < 0) break;
    lines.push_back(line.str());
  }
  return lines;
}

std::string EmitToStdout(int isev) {
  ::testing::internal::CaptureStdout();
  notika::MSGUSE(isev);
  return ::testing::internal::GetCapturedStdout();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// In a death-test child: the standard output goes to `path`, and the exit
// writes how often the windup's closing calls were made to the standard
// error, where the death test's pattern can see it.
// A model database with one open directory, in a scratch file of the
// death-test child, so that the windup has something to close.
void OpenScratchDatabase() {
  if (!ds::dsstate.started) ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 262144);
  std::int32_t mxdir = 4, e = 0;
  const std::string file =
      ::testing::TempDir() + "/msg_windup_" + std::to_string(::getpid()) + ".MOD";
  ds::DSDBFO(9, ds::JSCR, file, mxdir, e);
  strlib::FText<80> title("Windup test");
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
  ds::DSDIRO(9, 1, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
}

// Directories of model databases still open.
int OpenDirectories() {
  int n = 0;
  for (std::size_t s = 1; s < ds::dsstate.slot.size(); ++s) n += ds::dsstate.slot[s].iddir > 0;
  return n;
}

void RedirectForExit(const std::string& path) {
  std::fflush(stdout);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::close(fd);
  OpenScratchDatabase();
  platform::sys::SetExitHook([](int code) {
    std::fflush(stdout);
    std::fprintf(stderr, "[OPEN=%d CLOS73=%d]\n", OpenDirectories(),
                 stubs::CallCount("CLOS73(0)"));
    std::fflush(stderr);
    std::_Exit(code);
  });
}

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/msg_" + std::to_string(::getpid()) + "_" + name; }

class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    Init();
  }
  void TearDown() override { ResetAll(); }
  // Send the output unit (misuse reports, log copies) to memory.
  void CaptureUnit6() { platform::fio::OpenMemory(6, platform::fio::Form::Formatted); }
  std::string Unit6() { return platform::fio::MemoryContents(6); }
};

// ---- layout -----------------------------------------------------------------

TEST_F(Messages, FieldsAreFilledAndTheFirstLineGetsItsStars) {
  notika::MSGPUT("Member $$$$$$$$ has usage $$$$.$$");
  notika::MSGFTX("M1");
  notika::MSGFRE(12.5f);
  notika::MSGPUT("second line");
  EXPECT_EQ(EmitToStdout(2), "   ** Member M1       has usage   12.50\n      second line\n");
  EXPECT_EQ(notika::msgState.lineCount, 0);
}

TEST_F(Messages, StarPrefixByLevel) {
  const struct {
    int isev;
    const char* out;
  } cases[] = {{0, "      text\n"}, {1, "    * text\n"}, {2, "   ** text\n"}, {-1, "      text\n"}};
  for (const auto& c : cases) {
    notika::MSGPUT("text");
    EXPECT_EQ(EmitToStdout(c.isev), c.out) << c.isev;
  }
}

TEST_F(Messages, LongTextIsCutIntoContinuationLines) {
  std::string text;
  for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('A' + i % 26));
  notika::MSGPUT(text);
  const std::vector<std::string> lines = DrainBuffer();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], text.substr(0, 78) + " &");
  EXPECT_EQ(lines[1], "& " + text.substr(78, 76) + " &");
  EXPECT_EQ(lines[2], "& " + text.substr(154));
  EXPECT_EQ(text.substr(154).size(), 46u);

  notika::MSGPUT(std::string(80, 'X'));
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{std::string(80, 'X')});
}

TEST_F(Messages, FullBufferIsClearedWithAReport) {
  CaptureUnit6();
  for (int i = 1; i <= 24; ++i) notika::MSGPUT("line " + std::to_string(i));
  notika::MSGPUT("line 25");
  EXPECT_NE(Unit6().find("CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24"), std::string::npos);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"line 25"});

  // A long text that reaches the end of the buffer loses its rest quietly.
  for (int i = 1; i <= 23; ++i) notika::MSGPUT("x");
  notika::MSGPUT(std::string(200, 'Y'));
  EXPECT_EQ(notika::msgState.lineCount, 24);
}

TEST_F(Messages, NumberFieldsByKind) {
  const struct {
    const char* templ;
    float value;
    const char* filled;
  } cases[] = {
      {"v=$$$$.$$", 12.5f, "v=  12.50"},
      {"v=$$$$$", 12.5f, "v=  13."},  // a plain run takes the rounded whole number
      {"v=$$$$$$E$$$", 12.5f, "v= 0.125E+02"},
      {"v=$$$.$", 12345.0f, "v=*****"},
  };
  for (const auto& c : cases) {
    notika::MSGPUT(c.templ);
    notika::MSGFRE(c.value);
    EXPECT_EQ(DrainBuffer(), std::vector<std::string>{c.filled}) << c.templ;
  }
  notika::MSGPUT("n=$$$ m=$$$$$$");
  notika::MSGFIN(123456);
  notika::MSGFIN(-42);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"n=*** m=   -42"});

  notika::MSGPUT("name $$$$ $$");
  notika::MSGFTX("ABCDE");
  notika::MSGFTX("Z");
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"name **** Z"});

  notika::MSGPUT("d=$$$$$$.$$$");
  notika::MSGFDP(-0.25);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"d=    -0.250"});
}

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

TEST_F(Messages, NoFieldLeftAppendsWithAReport) {
  CaptureUnit6();
  notika::MSGPUT("Count:");
  notika::MSGFIN(42);
  notika::MSGFTX("items");
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"Count: 42 items"});
  EXPECT_NE(Unit6().find("$$ FIELD NOT FOUND, J="), std::string::npos);
}

TEST_F(Messages, StaleFieldsOfAnEarlierMessageAreNotFilled) {
  CaptureUnit6();
  notika::MSGPUT("one");
  notika::MSGPUT("two $$$$");  // never filled
  notika::MSGCLR();
  notika::MSGPUT("three");
  notika::MSGFIN(7);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"three 7"});
}

TEST_F(Messages, AppendWrapsAtColumn73) {
  notika::MSGPUT(std::string(60, 'a'));
  notika::MSGADT(1, "twentycharacterword!");
  EXPECT_EQ(DrainBuffer(),
            (std::vector<std::string>{std::string(60, 'a'), "twentycharacterword!"}));

  notika::MSGPUT(std::string(60, 'a'));
  // Twelve characters fit (columns 62 to 73); the twelfth is not a blank, so
  // the break falls at the blank before it.
  notika::MSGADT(1, "first second third");
  EXPECT_EQ(DrainBuffer(),
            (std::vector<std::string>{std::string(60, 'a') + " first", "second third"}));
  notika::MSGPUT(std::string(60, 'a'));
  notika::MSGADT(1, "first secon third");
  EXPECT_EQ(DrainBuffer(),
            (std::vector<std::string>{std::string(60, 'a') + " first secon", "third"}));

  notika::MSGADT(0, "start");  // an empty buffer starts a line
  notika::MSGADI(2, -17);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"start  -17"});
}

TEST_F(Messages, RealsAppendedInPrettyStyle) {
  notika::MSGPUT("Value");
  notika::MSGADR(1, 2.5f, "Pretty", 0);
  notika::MSGADD(1, 12345678.0, "Pretty", 0);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"Value 2.5 12345678.0"});
}

TEST_F(Messages, IoStatusLine) {
  notika::MSGOPR(29);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"    29:FILE NOT FOUND"});
}

// ---- severities ---------------------------------------------------------------

TEST_F(Messages, SeverityGivesFinalCode) {
  const struct {
    int isev;
    int code;
    const char* out;
  } cases[] = {
      {5, 1, "   ** m\n"},      {2, 1, "   ** m\n"},     {1, 0, "    * m\n"},
      {102, 101, "   ** m\n"},  {100, 100, "      m\n"}, {99, 100, "      m\n"},
      {-100, 110, "      m\n"}, {-1, 0, "      m\n"},
  };
  for (const auto& c : cases) {
    notika::MSGPUT("m");
    EXPECT_EQ(EmitToStdout(c.isev), c.out) << c.isev;
    EXPECT_EQ(lorvix::msgList.lastLevelCode, c.code) << c.isev;
  }
}

TEST_F(Messages, IllegalSeverityIsReportedAndEmittedAtLevelZero) {
  CaptureUnit6();
  notika::MSGPUT("m");
  EXPECT_EQ(EmitToStdout(-5), "      m\n");
  EXPECT_NE(Unit6().find("ILLEGAL VALUE OF ISEV=       -5"), std::string::npos);
  EXPECT_EQ(lorvix::msgList.lastLevelCode, 0);
}

TEST_F(Messages, ErrorCodeGoesToStandardError) {
  int ierr = 2, iwar = 1;
  notika::MSGSEV(ierr, iwar);
  notika::MSGPUT("bad");
  ::testing::internal::CaptureStderr();
  const std::string out = EmitToStdout(2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "   ** bad\n");
  EXPECT_EQ(out, "");
}

TEST_F(Messages, LevelSwitches) {
  notika::MSGLVL("OFF", 1);
  for (int isev : {1, 0}) {
    notika::MSGPUT("hidden");
    EXPECT_EQ(EmitToStdout(isev), "") << isev;
    EXPECT_EQ(notika::msgState.lineCount, 0);
  }
  notika::MSGPUT("shown");
  EXPECT_EQ(EmitToStdout(2), "   ** shown\n");
  notika::MSGLVL("ON", 1);
  notika::MSGPUT("back");
  EXPECT_EQ(EmitToStdout(1), "    * back\n");

  CaptureUnit6();
  notika::MSGLVL("ON", 0);  // nothing to switch on
  EXPECT_NE(Unit6().find("ILLEGAL \"ON: CALL. LEVEL="), std::string::npos);
}

TEST_F(Messages, LevelAboveTheHighestIsClamped) {
  CaptureUnit6();
  int nstars = 5, mstaru = 12;
  notika::MSGINI(6, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  EXPECT_NE(Unit6().find("MSTARU TOO LARGE. MAX VALUE USED:       10"), std::string::npos);
  EXPECT_NE(Unit6().find("NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10"),
            std::string::npos);
  notika::MSGLVL("OFF", 50);  // counts as level 10
  notika::MSGPUT("ten");
  EXPECT_EQ(EmitToStdout(10), "");
  notika::MSGLVL("ON", 50);
  notika::MSGPUT("ten");
  ::testing::internal::CaptureStderr();  // level 10 reaches the error class
  EmitToStdout(10);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "********** ten\n");
}

TEST_F(Messages, GetOnEmptyBuffer) {
  strlib::FText<10> text("junk");
  int length = 0;
  notika::MSGGET(text.span(), length);
  EXPECT_EQ(length, -1);
  EXPECT_TRUE(text.blank());
}

TEST_F(Messages, LogCopyOnlyWhileTheMessageUnitIsAFile) {
  ::testing::internal::CaptureStdout();
  notika::MSGLOG("on the terminal already");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  CaptureUnit6();
  notika::MSGLOG("A\n\nB");
  EXPECT_EQ(Unit6(), "A\n \nB\n");

  // What the message list shows reaches the log as well.
  platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
  notika::MSGPUT("logged");
  EXPECT_EQ(EmitToStdout(1), "    * logged\n");
  EXPECT_EQ(Unit6(), "    * logged\n");
}

// ---- status record and trace ----------------------------------------------------

TEST_F(Messages, StatusRecordWithTrace) {
  notika::MSGSSW("S", 1);
  int sw = 0;
  notika::MSGGSW("switch", sw);
  EXPECT_EQ(sw, 1);
  notika::MSGSTS(" ", "XSGTXT", 3, 1);
  EXPECT_EQ(DrainBuffer(), std::vector<std::string>{"WARNING(status 3) set by XSGTXT"});

  const struct {
    int option;
    int code;  // final code; -999 when nothing is emitted
  } cases[] = {{1, 101}, {2, 1}, {-1, -999}};
  for (const auto& c : cases) {
    lorvix::msgList.lastLevelCode = -999;
    notika::MSGSTS("MOD", "XSGTXT", 3, 1);
    int number = 0, cls = 0;
    notika::MSGSTG(number, cls);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(cls, 1);
    ::testing::internal::CaptureStdout();
    notika::MSGUSS(c.option);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(lorvix::msgList.lastLevelCode, c.code) << c.option;
    EXPECT_EQ(out, c.option == -1 ? "" : "   ** WARNING(status 3) set by XSGTXT in MOD\n");
    EXPECT_EQ(notika::MsgStatusClass(), 0);
    EXPECT_EQ(notika::msgState.lineCount, 0);
  }

  notika::MSGSTS(" ", " ", 0, 0);
  ::testing::internal::CaptureStdout();
  notika::MSGUSS(0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "      OK (status 0)\n");
  EXPECT_EQ(lorvix::msgList.lastLevelCode, 100);
}

TEST_F(Messages, StatusRecordWithoutTraceAndStringEntries) {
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

  notika::MsgPutText(nullptr);
  notika::MsgPutText("");
  EXPECT_EQ(notika::msgState.lineCount, 0);
  notika::MsgPutText("Read");
  notika::MsgAddText(1, nullptr);
  notika::MsgAddInt(1, 12);
  notika::MsgAddText(1, "items");
  notika::MSGSSW("S", 1);
  notika::MsgTrace("BUFLIB", "XSGINT", "after read");
  EXPECT_EQ(DrainBuffer(),
            (std::vector<std::string>{"Read 12 items", "TRACE: after read set by XSGINT in BUFLIB"}));
}

TEST_F(Messages, MessageBoxCaptions) {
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
}

// ---- misuse reports and the fatal exit -------------------------------------------

TEST_F(Messages, DisarmedMisuseReportGoesOn) {
  CaptureUnit6();
  notika::MSGSEV(2, 4);
  EXPECT_EQ(Unit6(),
            "***** ILLEGAL USE OF \"NOTIKA\" MODULE *****\n"
            "      SUBROUTINE: MSGSEV\n"
            "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        2\n"
            "      MESSAGE BUFFER IS EMPTY.\n"
            " \n");
  EXPECT_EQ(notika::msgState.iwar, 2);  // thresholds unchanged
  EXPECT_EQ(notika::msgState.ierr, 4);
}

TEST_F(Messages, MisuseReportShowsTheBuffer) {
  CaptureUnit6();
  notika::MSGPUT("first");
  notika::MSGPUT(" ");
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

TEST_F(MessagesDeathTest, SystemErrorRunsTheWindupAndStops) {
  const std::string path = TempPath("msgsys");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGPUT("Bad pointer");
        notika::MSGSYS("KGCADR");
      },
      ExitedWithCode(1),
      "^\\*\\*\\*\\*\\* SYSTEM ERROR IN ROUTINE: KGCADR \\*\\*\\*\\*\\*\n      Bad pointer\n\n"
      "\\[OPEN=0 CLOS73=1\\]\n$");
  EXPECT_EQ(ReadFile(path),
            " ***** WINDUP ROUTINE FOR KOLVANTER CALLED\n"
            " KOLVANTER FILES SAVED BY \"KOLVANTER:WINDUP\"\n"
            "        \n"
            "        \n"
            " %PROGRAM WALKBACK BY UTILKA:WALK:\n"
            " _________________________________\n"
            "        \n"
            " %NOT IMPLEMENTED\n");
}

TEST_F(MessagesDeathTest, SecondWindupStopsWithoutClosing) {
  const std::string path = TempPath("windup2");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        kolvanter::WINDUP();
        stubs::callRecord = {};
        OpenScratchDatabase();
        kolvanter::WINDUP();
      },
      ExitedWithCode(1), "\\[OPEN=1 CLOS73=0\\]");
  const std::string out = ReadFile(path);
  EXPECT_NE(out.find(" ***** WINDUP ROUTINE FOR KOLVANTER CALLED\n"
                     " ***** ERROR WHEN SAVING MODEL FILE\n"
                     "       PROGRAM TERMINATED BY \"KOLVANTER:WINDUP\"\n"
                     "        \n"
                     "        \n"
                     " %PROGRAM WALKBACK BY UTILKA:WALK:\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" %NOT IMPLEMENTED\n"), std::string::npos);
}

TEST_F(MessagesDeathTest, ArmedMisuseEndsTheRun) {
  const std::string path = TempPath("badoption");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGLVL("BAD", 0);
      },
      ExitedWithCode(1), "\\[OPEN=0 CLOS73=1\\]");
  const std::string out = ReadFile(path);
  EXPECT_NE(out.find("      SUBROUTINE: MSGLVL\n      ILLEGAL VALUE OF OPTION = BAD"), std::string::npos);
  EXPECT_NE(out.find(" KOLVANTER FILES SAVED BY"), std::string::npos);
  EXPECT_NE(out.find(" %NOT IMPLEMENTED"), std::string::npos);
}

TEST_F(MessagesDeathTest, PutBeforeInitialisationEndsTheRun) {
  const std::string path = TempPath("noinit");
  EXPECT_EXIT(
      {
        notika::ResetForTest();
        RedirectForExit(path);
        notika::MSGPUT("too early");
      },
      ExitedWithCode(1), "");
  EXPECT_NE(ReadFile(path).find("      SUBROUTINE: MSGICK\n      NOTIKA HAS NOT BEEN INITIALISED"),
            std::string::npos);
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
      ExitedWithCode(1), "");
  const std::string out = ReadFile(path);
  EXPECT_NE(out.find("SUBROUTINE: SECOND"), std::string::npos);
  EXPECT_EQ(out.find("after second"), std::string::npos);
}

TEST_F(MessagesDeathTest, MisuseDuringItsOwnWindupStopsAtOnce) {
  const std::string path = TempPath("reentry");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::msgState.illWindupRunning = true;  // as while a report's windup closes files
        notika::MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 3);
      },
      ExitedWithCode(1), "\\[OPEN=1 CLOS73=0\\]");
  const std::string out = ReadFile(path);
  EXPECT_NE(out.find("SUBROUTINE: FINDLC"), std::string::npos);
  EXPECT_EQ(out.find("WINDUP ROUTINE"), std::string::npos);
}

TEST_F(MessagesDeathTest, FieldFollowedByASecondKindLetterIsFatal) {
  const std::string path = TempPath("fieldend");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGPUT("File $$$$$$$$.FEM");
        notika::MSGFTX("model");
      },
      ExitedWithCode(1), "");
  EXPECT_NE(ReadFile(path).find("$$ FIELD MAY NOT END WITH . E F G"), std::string::npos);
}

}  // namespace
