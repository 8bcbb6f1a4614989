#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "ds/src/ds.h"
#include "ds/src/dsstate.h"
#include "program/frame.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/registry/invoka.h"
#include "startup/registry/regstate.h"
#include "kolvanter/src/display/display.h"
#include "lorvix/start/lorvix.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"
#include "krux/krux.h"
#include "tests/program/reset.h"
#include "lorvix/cbk/store.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace {

using ::testing::ExitedWithCode;

void ResetAll() { kvtest::ResetFrame(); }

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    kolvanter::REGCBK();
  }
  void TearDown() override { ResetAll(); }
};

TEST_F(Frame, VersionRequestsByName) {
  const struct {
    const char* request;
    std::optional<std::string> text;
  } cases[] = {{"PROGRAM", "KOLVANTER"},
               {"VERSION", "3.6-02"},
               {"Date", " 7-JUN-2011"},
               {"Subtitle", "Postprocessing of Frame Structures"},
               {"Impl", " "},
               {"date", "Error in GETVRS"}};
  for (const auto& c : cases) {
    EXPECT_EQ(invoka::InvokaText("Version_0", c.request), c.text) << c.request;
  }
  EXPECT_EQ(invoka::InvokaText("VERSION_10", "S"), "Message and simple error handling");
  EXPECT_EQ(invoka::InvokaText("version_19", "V"), "1.3-04");
  EXPECT_EQ(invoka::InvokaText("VERSION_23", "P"), "TUBLIB");
  EXPECT_EQ(invoka::InvokaText("VERSION_23", "S"), "Parametric SCFs for tubular joints");
  EXPECT_EQ(invoka::InvokaText("VERSION_23", "V"), "1.0-02");
}

TEST_F(Frame, RegistrationsAfterStartUp) {
  EXPECT_TRUE(notika::msgState.initialised);
  EXPECT_EQ(invoka::InvokaLookup("VERSION_2"), nullptr);
  EXPECT_EQ(invoka::InvokaLookup("VERSION_8"), nullptr);
  ASSERT_NE(invoka::InvokaLookup("VERSION_3"), nullptr);
  EXPECT_EQ(invoka::InvokaText("VERSION_3", "P"), "SKIZRA");
  EXPECT_EQ(invoka::InvokaText("VERSION_4", "P"), "SEALB");
  EXPECT_EQ(invoka::InvokaText("VERSION_4", "S"), "Environment and Fatigue module");
  EXPECT_EQ(invoka::InvokaText("VERSION_4", "V"), "3.5-12");
  EXPECT_EQ(invoka::InvokaText("VERSION_7", "P"), "SETLB");
  EXPECT_EQ(invoka::InvokaText("VERSION_16", "P"), "GRUPS");
  EXPECT_EQ(invoka::InvokaText("VERSION_18", "P"), "DS");
  EXPECT_EQ(invoka::InvokaFind("DISPLAY_REFRESH"), invoka::InvokaFind("KCDISP"));
  EXPECT_NE(invoka::InvokaFind("KCDISP"), invoka::Routine());

  // A walk up from VERSION_0 stops after VERSION_1.
  int walked = 0;
  while (invoka::InvokaLookup("VERSION_" + std::to_string(walked)) != nullptr) ++walked;
  EXPECT_EQ(walked, 2);

  const std::vector<std::string> names = {
      "KCINIT", "KCRESF", "KCDISP", "DISPLAY_REFRESH", "KCPMTO", "KCPRIM", "KCPRIR", "KCPRIU",
      "KCPRIW", "KCLCOM", "KCALCS", "KCRUNC", "KCREDS", "KCDELU", "KCBGAP", "KCJTYP", "KCSELB",
      "KCSELR", "KCSELL", "KCSELS", "KCSELJ", "KCSELM", "KCSMOD", "KCSCOD", "KCSFAT", "KCSEQU",
      "KCSDEF", "KCDHYD", "KCACHO", "KCACAN", "KCASTB", "KCASTA", "KCCJNT", "KCASCF", "KCMSCF",
      "KCASNC", "KCMSNC", "KCAFSF", "KCMFSF", "KCMSTF", "KCACLE", "KCAJRS", "KCAWLF", "KCAFPD",
      "KCMFPD", "KCCMEM", "KCAMAT", "KCCMAT", "KCASEC", "KCCSEC", "KCMLOC", "KCMPOS", "KCDUMP",
      "KCEXIT", "KCXMEM", "KCXJNT", "KCXBRA", "KCXCHO", "KCNONE", "KWFCOM", "KWCLST", "SZVIEW",
      "DACSET", "EFCASS", "EFCCRE", "EFCDEL", "EFCDIS", "EFCPRI", "EFCLST"};
  for (const std::string& n : names) {
    const invoka::Registration* node = invoka::InvokaLookup(n);
    ASSERT_NE(node, nullptr) << n;
    EXPECT_EQ(node->kind, 1) << n;
    EXPECT_TRUE(std::holds_alternative<invoka::Callback1>(node->routine)) << n;
  }
  for (int v : {0, 1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
    const invoka::Registration* node = invoka::InvokaLookup("VERSION_" + std::to_string(v));
    ASSERT_NE(node, nullptr) << v;
    EXPECT_TRUE(std::holds_alternative<invoka::VersionRoutine>(node->routine)) << v;
  }
  // 22 version routines and 61 callbacks of the table, 8 of the libraries.
  EXPECT_EQ(invoka::registryState.nodes.size(), 22u + 61u + 8u);
  EXPECT_EQ(lorvix::valueStore.printSwitch, 1);
}

TEST_F(Frame, UnknownCallbackAndKindTwoNames) {
  int status = 5;
  EXPECT_EQ(invoka::InvokaCallback("NOSUCH", "X+Acc", status), 1);
  EXPECT_EQ(status, 5);
  lorvix::AIRGCB(2, static_cast<invoka::Callback2>([](const char*, int& s) { s = 0; }), "MyCbk  ");
  EXPECT_NE(invoka::InvokaLookup("MyCbk"), nullptr);
  EXPECT_EQ(invoka::InvokaLookup("MYCBK"), nullptr);
}

TEST_F(Frame, PickCallbacksAnswerOnlyPicks) {
  int status = 9;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(invoka::InvokaCallback("kcxbra", "Print+Member+Acc", status), 0);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(),
              ::testing::HasSubstr("KCXBRA Action not implemented: Print+Member+Acc"));
  EXPECT_EQ(status, 1);

  ::testing::internal::CaptureStdout();
  EXPECT_EQ(invoka::InvokaCallback("KCNONE", "Display+Acc", status), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " Action: Display+Acc\n");
}

TEST_F(Frame, OutputBridges) {
  lorvix::LxMsgOutput(-2, -1, "ignored");
  EXPECT_TRUE(lorvix::msgList.pending.empty());
  lorvix::LxMsgOutput(-1, -1, "    ");
  lorvix::LxMsgOutput(-1, -1, std::string_view("text \0\0", 7));
  EXPECT_EQ(lorvix::msgList.pending, (std::deque<std::string>{"\n", "text\n"}));
  ::testing::internal::CaptureStdout();
  lorvix::LxMsgOutput(0, 3, " ");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\ntext\n");
  EXPECT_EQ(lorvix::msgList.device, -1);  // restored after the flush

  kolvanter::OutputTextLine(-1, "no");
  kolvanter::OutputTextLine(0, "heading  ");
  ::testing::internal::CaptureStdout();
  kolvanter::OutputTextLine(1, "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "heading\n");

  // Without a print window the report line goes to the standard output.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kolvanter::OutputPrintLine(" MEMBER   USAGE   "), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " MEMBER   USAGE\n");
  EXPECT_EQ(kolvanter::OutputPageEnd(), 1);
}

TEST(ArgumentList, RebuiltFromTheWords) {
  std::array<char*, 1> none = {const_cast<char*>("kolvanter")};
  EXPECT_EQ(kolvanter::BuildArgumentList("KOLVANTER", 1, none.data()),
            strlib::TxtArray{"KOLVANTER"});

  std::vector<std::string> words = {"kolvanter", "/PREFIX=/data/run 1/", "/NAME=m1",
                                    "/STATUS=OLD", "-line", "/HEADER"};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  const strlib::TxtArray list =
      kolvanter::BuildArgumentList("KOLVANTER", static_cast<int>(argv.size()), argv.data());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "KOLVANTER");
  EXPECT_EQ(list[1], "/PREFIX=\"/data/run 1/\" /NAME=m1 /STATUS=OLD -line /HEADER");
}

// Each value given as one word /PREFIX=value reads back from the rebuilt
// command line as the value it was, and the word after it stays a word of
// its own.
TEST(ArgumentList, ValuesParseBackAsTheyWere) {
  struct Case {
    std::string given;  // what follows /PREFIX= in the word
    std::string value;  // what the parser must read
    std::string line;   // the rebuilt word
  } cases[] = {
      {"/data/run 1/", "/data/run 1/", "/PREFIX=\"/data/run 1/\""},
      {"\"a b\"", "a b", "/PREFIX=\"a b\""},
      {"'a b'", "a b", "/PREFIX=\"a b\""},
      {"a\"b c", "a\"b c", "/PREFIX='a\"b c'"},
      {"a'b c", "a'b c", "/PREFIX=\"a'b c\""},
      {"a/b", "a/b", "/PREFIX=\"a/b\""},
      {"'/x y/'", "/x y/", "/PREFIX=\"/x y/\""},
      {"tab\there", "tab\there", "/PREFIX=\"tab\there\""},
      {"it's", "it's", "/PREFIX=it's"},
      {"'x", "'x", "/PREFIX=\"'x\""},
      {"\"a\"b\"", "\"a\"b\"", "/PREFIX='\"a\"b\"'"},
      {"\"\"", "", "/PREFIX=\"\""},
      {"plain", "plain", "/PREFIX=plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    std::vector<std::string> words = {"kolvanter", "/PREFIX=" + c.given, "/NAME=m1"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    const strlib::TxtArray list =
        kolvanter::BuildArgumentList("KOLVANTER", static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(list[1].has_value());
    EXPECT_EQ(*list[1], c.line + " /NAME=m1");
    utilka::ArgResetForTest();
    const char* parsed[] = {"KOLVANTER", list[1]->c_str()};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(utilka::ArgParseCommandLine(nullptr, 2, parsed), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    int status = 0;
    EXPECT_EQ(utilka::ArgGetText("PREFIX", status).value_or("<none>"), c.value);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(utilka::ArgGetText("NAME", status).value_or("<none>"), "m1");
    EXPECT_EQ(utilka::ArgIsGiven("ARG1"), 0);
  }
  utilka::ArgResetForTest();
}

using FrameDeathTest = Frame;

// At the exit, whether the parser received one word (its command-line text
// is then a blank, a blank and the short name) and whether the user
// interface was initialised before its start.
void ReportStartCounts(int code) {
  std::fprintf(stderr, "[parse=%d init=%d]\n", utilka::ArgGetCmdLine() == "  KOLVANTER" ? 1 : 0,
               lorvix::startState.initialised ? 1 : 0);
  std::_Exit(code);
}

void StartWithoutArguments() {
  char name[] = "kolvanter";
  char* argv[] = {name, nullptr};
  kolvanter::WinMain(1, argv);
}

TEST_F(FrameDeathTest, TheLineModeLoopTakesControl) {
  EXPECT_EXIT(
      {
        ResetAll();
        platform::sys::SetExitHook(ReportStartCounts);
        if (std::freopen("/dev/null", "r", stdin) == nullptr) std::_Exit(9);
        StartWithoutArguments();
      },
      ExitedWithCode(0),
      "END OF INPUT  --  FORCED EXIT OF PROGRAM    \\*\n.*\n\\[parse=1 init=1\\]");
}

// ---- the program itself -------------------------------------------------------------

struct ProgramRun {
  std::string out;
  int code = -1;
};

ProgramRun RunProgram(const std::string& args) {
  ProgramRun r;
  // Without a display, so that the run asked for windows falls back to line
  // mode on a desktop too.
  const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + KOLVANTER_EXE + " " + args + " 2>/dev/null";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) r.out += buf.data();
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The line-mode loop takes control with the start-up database dialog: at the
// end of the input the program ends, and window mode (asked for by default)
// is announced as line mode with the reason.  A prefix alone names an old
// database of the program's name, whose failed open leaves the dialog for a
// new try; the input ending there, the run ends as one whose database could
// not be opened.
TEST(Program, RunsLineModeUntilTheEndOfItsInput) {
  struct Case {
    const char* args;
    const char* first;
    const char* last;
    int code;
  };
  for (const Case& c :
       {Case{"", "; line mode is used.\n",
             "Database File Prefix? / /", 0},
        Case{"/INTERFACE=LINE /PREFIX=/tmp/x", "\n",
             "      Database file does not exist\nDatabase File Prefix? //tmp/x/", 1}}) {
    const ProgramRun r = RunProgram(std::string(c.args) + " </dev/null");
    const std::string firstLine = r.out.substr(0, r.out.find('\n') + 1);
    EXPECT_TRUE(firstLine.ends_with(c.first)) << c.args << "\n" << r.out;
    EXPECT_TRUE(r.out.ends_with(c.last)) << c.args << "\n" << r.out;
    EXPECT_EQ(r.code, c.code) << c.args;
  }
}


// ---- the windup of the fatal exit ---------------------------------------------------

// A model database with one open directory, in a scratch file of the
// death-test child, so that the windup has something to close.
void OpenScratchDatabase() {
  if (!ds::dsstate.started) ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 262144);
  std::int32_t mxdir = 4, e = 0;
  const std::string file =
      ::testing::TempDir() + "/frame_windup_" + std::to_string(::getpid()) + ".MOD";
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

std::string TakeFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  std::remove(path.c_str());
  return ss.str();
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/frame_" + std::to_string(::getpid()) + "_" + name;
}

// A results file on a unit in memory, declared as the current output file.
constexpr int kResultsUnit = 71;

void DeclareResultsFile() {
  platform::fio::OpenMemory(kResultsUnit, platform::fio::Form::Formatted);
  int none = 0, unit = kResultsUnit, ierr = 0;
  velkor::SRES73(none, "DEFAULT", unit, "FORMATTED", 0, ierr);
}

// Whether the results file is still declared: the close of the results
// files frees its slot.  (Its unit cannot tell: the program's exit closes
// every unit before the exit hook runs.)
int ResultsFileDeclared() {
  const velkor::ResultSlot& s = velkor::Slot(velkor::vkrslt.curOut);
  return velkor::vkrslt.curOut != 0 && s.fileNo == kResultsUnit ? 1 : 0;
}

// In a death-test child: the standard output goes to `path`, a model
// database is open and a results file declared, and the exit writes how
// many of the database's directories are still open and whether the results
// file is still declared, to the standard error, where the death test's
// pattern can see it.
void RedirectForExit(const std::string& path) {
  std::fflush(stdout);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::close(fd);
  OpenScratchDatabase();
  DeclareResultsFile();
  platform::sys::SetExitHook([](int code) {
    std::fflush(stdout);
    std::fprintf(stderr, "[OPEN=%d RESULTS=%d]\n", OpenDirectories(),
                 ResultsFileDeclared());
    std::fflush(stderr);
    std::_Exit(code);
  });
}

// The system-error exit of the message library ends through the program's
// windup registered at start: the model database is saved and closed, the
// result files are closed, and the error lines reach the standard error
// through the message list.
TEST_F(FrameDeathTest, SystemErrorRunsTheProgramWindup) {
  const std::string path = TempPath("msgsys");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        notika::MSGPUT("Bad pointer");
        notika::MSGSYS("KGCADR");
      },
      ExitedWithCode(1),
      "^\\*\\*\\*\\*\\* SYSTEM ERROR IN ROUTINE: KGCADR \\*\\*\\*\\*\\*\n      Bad pointer\n\n"
      "\\[OPEN=0 RESULTS=0\\]\n$");
  EXPECT_EQ(TakeFile(path),
            " ***** WINDUP ROUTINE FOR KOLVANTER CALLED\n"
            " KOLVANTER FILES SAVED BY \"KOLVANTER:WINDUP\"\n"
            "        \n"
            "        \n"
            " %PROGRAM WALKBACK BY UTILKA:WALK:\n"
            " _________________________________\n"
            "        \n"
            " %NOT IMPLEMENTED\n");
}

// A windup entered again (a fatal error while the first one closes files)
// stops without closing anything a second time.
TEST_F(FrameDeathTest, SecondWindupStopsWithoutClosing) {
  const std::string path = TempPath("windup2");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        kolvanter::WINDUP();
        OpenScratchDatabase();
        DeclareResultsFile();
        kolvanter::WINDUP();
      },
      ExitedWithCode(1), "\\[OPEN=1 RESULTS=1\\]");
  const std::string out = TakeFile(path);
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

// A fatal graphics error ends through the same windup: the kernel's report,
// then the model database saved and closed before the stop.
TEST_F(FrameDeathTest, GraphicsFatalErrorRunsTheProgramWindup) {
  const std::string path = TempPath("krux");
  EXPECT_EXIT(
      {
        RedirectForExit(path);
        krux::UPDAT(0);
      },
      ExitedWithCode(1), "\\[OPEN=0 RESULTS=0\\]");
  EXPECT_EQ(TakeFile(path),
            " **KRUX ERROR             4\n"
            " * SEVERITY               3\n"
            " * CALL NO.               1\n"
            " * ROUTINE NO.           15\n"
            " * ARGUMENT NO.           0\n"
            " * VALUE                  0\n"
            " **KRUX VERSION        9408\n"
            " ***** WINDUP ROUTINE FOR KOLVANTER CALLED\n"
            " KOLVANTER FILES SAVED BY \"KOLVANTER:WINDUP\"\n");
}

}  // namespace
