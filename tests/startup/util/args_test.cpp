/*
 * Checks how command lines and argument files are parsed into one shared table of arguments and
 * how that table is queried. Parsing returns the number of errors and prints its messages to
 * standard output, which the tests capture and compare. Queries find an argument by its full name
 * or an abbreviation and answer with a status, 0 for success. The table outlives a call, so it
 * must be reset between independent cases, and a file is read only after its name has been stored.
 */
#include "startup/util/args.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace utilka;

// The stored arguments do not belong to the fixture object, so they are cleared before and after
// each test.
class Args : public ::testing::Test {
 protected:
  void SetUp() override { ArgResetForTest(); }
  void TearDown() override { ArgResetForTest(); }

  // Parse a command line as the program entry hands it over and return what
  // was printed.
  std::string Parse(const std::vector<std::string>& words, int* errors = nullptr,
                    const char* program = nullptr) {
    // The program name takes the first place, as in argv. The pointers borrow from the strings in
    // words, which outlive the call.
    std::vector<const char*> w{"kolvanter"};
    for (const auto& s : words) w.push_back(s.c_str());
    testing::internal::CaptureStdout();
    const int e = ArgParseCommandLine(program, static_cast<int>(w.size()), w.data());
    if (errors != nullptr) *errors = e;
    return testing::internal::GetCapturedStdout();
  }

  // Puts a failed status into the returned text, so a comparison that fails shows why the query
  // had no value.
  static std::string Text(const char* name) {
    int status = 0;
    auto v = ArgGetText(name, status);
    return status == 0 && v ? *v : "<status " + std::to_string(status) + ">";
  }
  static int Int(const char* name, int* status = nullptr) {
    int s = 0;
    const int v = ArgGetInt(name, s);
    if (status != nullptr) *status = s;
    return v;
  }
};

TEST_F(Args, KeywordsSwitchesAndNegation) {
  // Names and values may be shortened part by part: "/D-D=VT1" is DISPLAY-DEVICE with VT125. A
  // value outside the list, such as FOO, is kept as text with the number -1, and a switch is ON
  // whatever value it is given.
  struct Case {
    std::string arg;
    const char* name;
    std::string text;
    int value;
  } cases[] = {
      {"/NOHEADER", "HEADER", "NONE", 0},
      {"/HEAD=s", "HEADER", "SHORT", 1},
      {"/D-D=VT1", "DISPLAY-DEVICE", "VT125", 13},
      {"/D-D=FOO", "DISPLAY-DEVICE", "FOO", -1},
      {"/FORCED-EXIT=x", "FORCED-EXIT", "ON", 1},
      {"/NOFORCED-EXIT", "FORCED-EXIT", "OFF", 0},
      {"/PREF=x", "PREFIX", "x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // Several cases set the same argument, so a value left from the case before could hide a
    // failure.
    ArgResetForTest();
    int errors = -5;
    EXPECT_EQ(Parse({c.arg}, &errors), "");
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Text(c.name), c.text);
    // PREFIX takes free text, so only its text is compared.
    if (std::string(c.name) != "PREFIX") {
      EXPECT_EQ(Int(c.name), c.value);
    }
  }
}

TEST_F(Args, KeywordFittingSeveralValuesIsIgnoredSilently) {
  int errors = -5;
  // More than one value begins with VT. Unlike an ambiguous name, which is reported and counted,
  // this leaves the argument not given without a message.
  EXPECT_EQ(Parse({"/D-D=VT"}, &errors), "");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ArgIsGiven("DISPLAY-DEVICE"), 0);
}

TEST_F(Args, ErrorMessagesAndSummary) {
  // Messages repeat the leading sign that was typed, "/" or "-", and the summary changes between
  // "error" and "errors" with the count. "/P" is ambiguous as a name. "-LINEAR" and "-LX" begin
  // with a switch that allows nothing after it.
  struct Case {
    std::vector<std::string> words;
    std::string printed;
    int errors;
  } cases[] = {
      {{"/P=x"},
       "Cmd.Line: Ambiguous match: /P has been ignored.\n"
       "Cmd.Line: 1 error in parsing of command line arguments.\n",
       1},
      {{"/WINDOW-SIZE=12x"},
       "Cmd.Line: /WINDOW-SIZE(=12x) must have an integer value.\n"
       "Cmd.Line: 1 error in parsing of command line arguments.\n",
       1},
      {{"-LINEAR", "-LX"},
       "Cmd.Line: -LINE must stand by itself.\n"
       "Cmd.Line: -L must stand by itself.\n"
       "Cmd.Line: 2 errors in parsing of command line arguments.\n",
       2},
      {{"/NOSTATUS", "/STATUS"},
       "Cmd.Line: Negation (/NOSTATUS) of /STATUS is not allowed.\n"
       "Cmd.Line: /STATUS must have a value.\n"
       "Cmd.Line: 2 errors in parsing of command line arguments.\n",
       2},
      {{"/", "/EYEDIR-X=abc"},
       "Cmd.Line: Missing command line argument after / \n"
       "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n"
       "Cmd.Line: 2 errors in parsing of command line arguments.\n",
       2},
      {{"/NAME=a", "/PREFIX="},
       "Cmd.Line: Missing value after /PREFIX= \n"
       "Cmd.Line: 1 error in parsing of command line arguments.\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    ArgResetForTest();
    int errors = 0;
    EXPECT_EQ(Parse(c.words, &errors), c.printed);
    EXPECT_EQ(errors, c.errors);
  }
}

// A message longer than the pending message holds is cut to 103
// characters and its line end, so the next message starts a line.
TEST_F(Args, CutMessageKeepsItsLineEnd) {
  const std::string value(120, 'x');
  // The text before the value has 14 characters, so the cut at 103 falls inside the value and
  // keeps 89 of its 120. The prefix "Cmd.Line: " is not part of the 103.
  const std::string message = "/WINDOW-SIZE(=" + value + ") must have an integer value.\n";
  int errors = 0;
  // The second bad argument is needed to show that its message starts on a new line.
  EXPECT_EQ(Parse({"/WINDOW-SIZE=" + value, "/EYEDIR-X=abc"}, &errors),
            "Cmd.Line: " + message.substr(0, 103) + "\n" +
                "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n"
                "Cmd.Line: 2 errors in parsing of command line arguments.\n");
  EXPECT_EQ(errors, 2);
}

TEST_F(Args, LineSwitchAndPositionalWords) {
  // The switch is stored as INTERFACE with the value LINE. Words without a leading sign become
  // ARG1 to ARG3; the fourth is dropped without a message.
  EXPECT_EQ(Parse({"-line", "one", "two", "three", "four"}), "");
  EXPECT_EQ(Text("INTERFACE"), "LINE");
  EXPECT_EQ(Text("ARG1"), "one");
  EXPECT_EQ(Text("ARG2"), "two");
  EXPECT_EQ(Text("ARG3"), "three");
  EXPECT_EQ(ArgIsGiven("ARG4"), 0);
  EXPECT_EQ(Text("EXECUTABLE"), "kolvanter");
}

TEST_F(Args, QuotedValuesAndBlanksAroundEquals) {
  // Quotes keep the blank and the "/" in the value and allow an empty one. The unquoted x ends at
  // the "/", so the next argument needs no blank before it.
  EXPECT_EQ(ArgParseLine("/PREFIX = 'a b/c' /NAME=\"\" /MODE=x/STRUCTURE-TYPE=y"), 0);
  EXPECT_EQ(Text("PREFIX"), "a b/c");
  EXPECT_EQ(Text("NAME"), "");
  EXPECT_EQ(Text("MODE"), "x");
  EXPECT_EQ(Text("STRUCTURE-TYPE"), "y");
}

TEST_F(Args, QueriesByAbbreviationAndKind) {
  ASSERT_EQ(ArgParseLine("/EYEDIR-X=1.5D1 /EYEDIR-Y=2 /NOREAD-SUPERELEMENT /RUN-MODE=batch"), 0);
  int status = -5;
  float x = 0;
  // EYE-X fits only EYEDIR-X, part by part. The D in 1.5D1 is read as an exponent, giving 15.
  ArgGetRealF("EYE-X", x, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(x, 15.0F);
  ArgGetRealF("EYE", x, status);
  EXPECT_EQ(status, 2);  // fits EYEDIR-X and EYEDIR-Y
  EXPECT_EQ(Int("READ-SUPERELEMENT", &status), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Text("RUN-MODE"), "batch");  // a free argument
  // The argument is there but its text is no integer, which gives -1; a name that is not known
  // gives 1 below.
  Int("RUN-MODE", &status);
  EXPECT_EQ(status, -1);
  Int("NOSUCH", &status);
  EXPECT_EQ(status, 1);

  char field[3];
  // Trailing blanks in the name are ignored. The field has three places, so it receives "bat" and
  // the status reports the cut.
  ArgGetTextF("RUN-MODE  ", field, status);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(std::string(field, 3), "bat");

  // A value set by the program is found by the same query as one from the command line.
  ArgSetInt("HWND", 4711);
  std::int32_t h = 0;
  ArgGetIntF("HWND", h, status);
  EXPECT_EQ(h, 4711);
  EXPECT_EQ(status, 0);
}

TEST_F(Args, LaterValueReplacesEarlierOnCommandLine) {
  EXPECT_EQ(ArgParseLine("/PREFIX=a /PREFIX=b"), 0);
  EXPECT_EQ(Text("PREFIX"), "b");
}

TEST_F(Args, HundredAndFirstArgumentIsRefused) {
  // Fills the table to its limit. The assertion stops the test if an entry is refused early, since
  // the message below would then prove nothing about the limit.
  for (int k = 0; k < kArgMaxGiven; ++k)
    ASSERT_GE(ArgAddGiven(("FREE" + std::to_string(k)).c_str(), 4, 0, 0.0, "v"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ArgParseLine("/ONE-MORE=x"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
}

TEST_F(Args, ArgInfoAllListsAndNoArgInfoSilences) {
  testing::internal::CaptureStdout();
  // ALL prints the stored arguments, and one given without a value is listed as not specified.
  ArgParseLine("/ARGINFO=ALL /NAME=m1 /COMMAND-FILE");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "     /NAME = m1\n     /COMMAND-FILE = (Not specified)\n");
  ArgResetForTest();
  testing::internal::CaptureStdout();
  // The message and the summary are silenced, but the error is still counted in the return value.
  EXPECT_EQ(ArgParseLine("/NOARGINFO /P=x"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Adds an argument file in the working directory, with the process number in its name so that runs
// side by side do not share it.
class ArgFile : public Args {
 protected:
  // A name without "/": an unquoted value ends at a "/".
  std::filesystem::path path_ = "argfile_" + std::to_string(::getpid()) + ".txt";
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // parser opens it.
  void WriteFile(const std::string& body) { std::ofstream(path_) << body; }
  // This override hides the one of Args, which must be called here or the stored arguments would
  // stay.
  void TearDown() override {
    std::filesystem::remove(path_);
    Args::TearDown();
  }
};

TEST_F(ArgFile, SectionOfTheProgramAndCommandLineWins) {
  // PREFIX stands in the file three times and once on the command line, and the command line wins.
  // NAME occurs only under [kolvanter], so finding it shows that the section was read although the
  // program name is given in capitals.
  WriteFile("PREFIX=early\n[OTHER]\nPREFIX=other\n[kolvanter]\nPREFIX=abc\nNAME=m1\n");
  int errors = -5;
  EXPECT_EQ(Parse({"/ARGFILE=" + path_.string(), "/PREFIX=cmd"}, &errors, "KOLVANTER"), "");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(Text("PREFIX"), "cmd");
  EXPECT_EQ(Text("NAME"), "m1");
}

TEST_F(ArgFile, ArgInfoAllListsEveryStoredArgument) {
  WriteFile("PREFIX=early\n[OTHER]\nPREFIX=other\n[kolvanter]\nPREFIX=abc\nNAME=m1\n");
  const std::string out =
      Parse({"/ARGINFO=ALL", "/ARGFILE=" + path_.string(), "/PREFIX=cmd"}, nullptr, "KOLVANTER");
  EXPECT_NE(out.find("     /NAME = m1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("     /PREFIX = cmd\n"), std::string::npos) << out;
  // The value that lost to the command line must not be listed.
  EXPECT_EQ(out.find("/PREFIX = abc"), std::string::npos) << out;
  EXPECT_EQ(Text("NAME"), "m1");
}

TEST_F(ArgFile, BadLinesAreReportedAndCounted) {
  WriteFile("[QUELM]\n  /WINDOW-SIZE=big\nHELPFILE=h.hlp\n");
  // Parsing this line only stores the file name; ArgReadFile does the reading, so its messages can
  // be captured alone.
  EXPECT_EQ(ArgParseLine(("/ARGFILE=" + path_.string()).c_str()), 0);
  testing::internal::CaptureStdout();
  // The bad line prints two messages but counts as one error. Reading goes on after it, so
  // HELPFILE is still stored. The lines under [QUELM] are read although the call names KOLVANTER.
  EXPECT_EQ(ArgReadFile("KOLVANTER"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Cmd.Line: /WINDOW-SIZE(=big) must have an integer value.\n"
            "Cmd.Line: Cannot interpret: /WINDOW-SIZE=big\n");
  EXPECT_EQ(Text("HELPFILE"), "h.hlp");
}

TEST_F(ArgFile, MissingFileOrArgument) {
  // No file name has been stored yet, so there is nothing to open and nothing is captured.
  EXPECT_EQ(ArgReadFile("KOLVANTER"), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ArgParseLine("/ARGINFO=ALL /ARGFILE='/no/such/file'"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "     /ARGFILE = /no/such/file\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(ArgReadFile("KOLVANTER"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Arg. file :  /no/such/file not found\n");
  // A directory is no file to read arguments from.
  const std::filesystem::path dir = "argdir_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  testing::internal::CaptureStdout();
  // There was no reset since "/ARGINFO=ALL", so the listing is printed again. The new ARGFILE
  // replaces the old one and appears once.
  EXPECT_EQ(ArgParseLine(("/ARGFILE=" + dir.string()).c_str()), 0);
  EXPECT_EQ(ArgReadFile("KOLVANTER"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "     /ARGFILE = " + dir.string() + "\nArg. file :  " + dir.string() + " not found\n");
  // The fixture removes only its own file, not this directory.
  std::filesystem::remove(dir);
}

TEST(ArgCommandLine, QuotedPathsSurviveTheRebuiltCommandLine) {
  // Without the fixture, the test has to clear the stored arguments itself, here and at its end.
  ArgResetForTest();
  // The program entry rebuilds its argv into one text with such quotes.
  const std::string line = "/PREFIX=\"/tmp/run 1/\" /NAME=m1 -line /TITLE='a b'";
  const char* words[] = {"KOLVANTER", line.c_str()};
  // All arguments arrive as one word and are split by the parser, so the blank and the slashes
  // inside the quotes must not end the value.
  EXPECT_EQ(ArgParseCommandLine(nullptr, 2, words), 0);
  int status = 0;
  EXPECT_EQ(ArgGetText("PREFIX", status).value_or("?"), "/tmp/run 1/");
  // The stored command line keeps the quotes as typed and starts with two blanks.
  EXPECT_EQ(ArgGetCmdLine(), "  KOLVANTER " + line);
  ArgResetForTest();
}

}  // namespace
