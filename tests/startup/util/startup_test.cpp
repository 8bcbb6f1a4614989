/*
 * Runs program start-up, headings, date routines, the ident store and program stop, and compares
 * their output to the character and column. Start-up reads idents stored beforehand, such as
 * OUTNAME, opens the message log accordingly and prints the heading; AUXEND closes the log again.
 * Headings are also printed to an in-memory unit so that single lines can be indexed. Units,
 * idents and configuration are process-wide, so tests reset what they use, and calls that end the
 * process run under EXPECT_EXIT, in a child process.
 */
#include "startup/util/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/util/files.h"
#include "startup/util/install.h"

namespace {

namespace fs = std::filesystem;
namespace fio = platform::fio;
using namespace utilka;

// A final newline adds no extra element, and empty text gives an empty vector, which the test of
// the form NONE relies on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Values are passed at the full width kIdentLen: shorter ones are padded with blanks, longer ones
// cut.
void PutIdent(const std::string& name, const std::string& value) {
  std::string v = value;
  v.resize(kIdentLen, ' ');
  AUXIDS("PUT", name, v);
}

// Trailing blanks are removed. For an all-blank field find_last_not_of gives npos, and npos + 1
// wraps to 0, so an unknown ident reads as "". Question marks would remain if AUXIDS left the
// field untouched.
std::string GetIdent(const std::string& name) {
  std::string v(kIdentLen, '?');
  AUXIDS("GET", name, v);
  return v.substr(0, v.find_last_not_of(' ') + 1);
}

// Runs in a directory of its own, with no installation configuration.
class Startup : public ::testing::Test {
 protected:
  // Taken when the fixture is constructed, before SetUp changes the directory, so TearDown can go
  // back.
  fs::path old_ = fs::current_path();
  fs::path dir_ = fs::temp_directory_path() / ("utilka_start_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir_);
    // The log is opened by a relative name, so the directory must change before any start-up call.
    fs::current_path(dir_);
    fio::FioResetForTest();
    FilesResetForTest();
    StartupResetForTest();
    InstallSetForTest(std::vector<std::string>{}, "PC1");
  }
  void TearDown() override {
    fio::FioResetForTest();
    StartupResetForTest();
    InstallResetForTest();
    // Leaving the directory comes before deleting it, or the process would be left in a directory
    // that no longer exists.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Init(const char* form) {
    strlib::Logical ok = strlib::kFalse;
    AUXINI("KOLVANTER", "Postprocessing of Frame Structures", "3.6-02", " ", " ",
           "07-JUN-2011", form, ok);
    EXPECT_TRUE(strlib::IsTrue(ok));
  }
  // The heading printed on a unit of its own.
  static std::vector<std::string> Heading(const char* form, std::string_view title,
                                          std::string_view notes = " ") {
    fio::OpenMemory(41, fio::Form::Formatted);
    AUXHDG(41, "KOLVANTER", title, "3.6-02", " ", notes, "07-JUN-2011", form);
    // The contents must be fetched while the unit is still open.
    std::vector<std::string> l = Lines(fio::MemoryContents(41));
    fio::Close(41);
    return l;
  }
};

TEST_F(Startup, MessageLogIsBackedUpAndReceivesTheShortHeading) {
  { std::ofstream("KOLVANTER.MLG") << "previous run\n"; }
  { std::ofstream("KOLVANTER.MLG.bak") << "older run\n"; }
  // The heading goes to standard output as well as to the log, so capturing starts before Init.
  testing::internal::CaptureStdout();
  Init("SHORT");
  const std::string shown = testing::internal::GetCapturedStdout();
  AUXEND("KOLVANTER");  // closes the log
  EXPECT_EQ(Slurp("KOLVANTER.MLG.bak"), "previous run\n");
  const std::string log = Slurp("KOLVANTER.MLG");
  // Reading the log is valid only after AUXEND above has closed it. Both copies of the heading
  // must be identical.
  EXPECT_EQ(log, shown);
  const std::vector<std::string> lines = Lines(log);
  ASSERT_FALSE(lines.empty());
  // A 1 in the first column is the printer control for a new page, which the short form must not
  // send.
  EXPECT_NE(lines[0][0], '1');
  int programId = 0;
  int release = 0;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 79u);
    EXPECT_FALSE(l.empty());
    if (l.find("Program id   : 3.6-02") != std::string::npos) ++programId;
    if (l.find("Release date : 07-JUN-2011") != std::string::npos) ++release;
  }
  EXPECT_EQ(programId, 1);
  EXPECT_EQ(release, 1);
}

TEST_F(Startup, LongHeadingOnAnotherUnitStartsANewPage) {
  const std::vector<std::string> l = Heading("LONG", "Postprocessing of Frame Structures");
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0][0], '1');
  bool wideLine = false;
  for (const std::string& s : l) wideLine = wideLine || s.size() > 79;
  EXPECT_TRUE(wideLine);
  ASSERT_GE(l.size(), 44u);
  EXPECT_EQ(l[43].substr(15, 21), "Program id   : 3.6-02");
}

TEST_F(Startup, NoopenOpensNoLog) {
  // Must be stored before Init, since AUXINI looks at OUTNAME when it decides whether to open a
  // log.
  PutIdent("OUTNAME", "NOOPEN");
  testing::internal::CaptureStdout();
  Init("NONE");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists("KOLVANTER.MLG"));
  EXPECT_TRUE(fio::Inquire(6).standardStream);
}

TEST_F(Startup, LogThatCannotBeOpenedEndsTheRun) {
  PutIdent("OUTNAME", "no/such/dir/RUN.MLG");
  // Init runs in a child process, so its exit does not end the test run. The expected text is a
  // regular expression: the plus sign after the blank stands for one or more blanks before 29.
  EXPECT_EXIT(Init("NONE"), ::testing::ExitedWithCode(1),
              "Error: Error opening no/such/dir/RUN.MLG\nError: +29:FILE NOT FOUND");
}

TEST_F(Startup, HeadingPlacement) {
  // Narrow, large letters: the spaced name on line 18 from column 40 - N.
  std::vector<std::string> l = Heading("SHORT", "Title");
  ASSERT_GE(l.size(), 18u);
  // KOLVANTER has N = 9 letters, so it starts in column 31, which is index 30. A blank after each
  // letter makes 18 characters.
  EXPECT_EQ(l[17].substr(30, 18), "K O L V A N T E R ");
  EXPECT_EQ(l[19].substr(37, 5), "Title");
  EXPECT_NE(l[0][0], '1');
  // Small letters, no page start.
  l = Heading("SHORT/SMALL", "Title");
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[4].substr(32, 13), "Q  U  E  L  M");
  EXPECT_EQ(l[6].substr(30, 17), "K O L V A N T E R");
  EXPECT_NE(l[0][0], '1');
  // Small letters with page start move down.
  l = Heading("NARROW/SMALL", "Title");
  EXPECT_EQ(l[0][0], '1');
  // Compared with the form without page start, the first text moves from index 4 to 5, but the
  // name from 6 to 8, so the gap between them grows too.
  EXPECT_EQ(l[5].substr(32, 13), "Q  U  E  L  M");
  EXPECT_EQ(l[8].substr(30, 17), "K O L V A N T E R");
  // Special notes are cut into lines of 50 characters below their heading.
  const std::string notes(60, 'n');
  l = Heading("SHORT", "Title", notes);
  bool found = false;
  // Adding 2 to k, and not subtracting it from the unsigned size, keeps the bound right for very
  // short headings and covers the access to l[k + 2].
  for (std::size_t k = 0; k + 2 < l.size(); ++k) {
    // The heading has to start at index 2, which also skips lines where it is not found. The 60
    // characters of notes then split into 50 and 10.
    if (l[k].find("Special notes for this program version :") != 2) continue;
    found = true;
    EXPECT_EQ(l[k + 1], "     " + std::string(50, 'n'));
    EXPECT_EQ(l[k + 2], "     " + std::string(10, 'n'));
  }
  EXPECT_TRUE(found);
}

TEST_F(Startup, NoneAndUnknownForms) {
  EXPECT_TRUE(Heading("NONE", "T").empty());
  EXPECT_NE(Heading("ODD", "T")[0][0], '1');  // interactive: as SHORT
}

// The second date is input for DIF and output for LONG and SHORT, and status carries the answer of
// FORMAT, DIF and JULIAN. DIF counts days from the second date to the first: 28 February to 1
// March is 1 in 2011 but 2 in 2000. A month of 13, a wrong length or an unknown function gives -1.
TEST(Dates, Functions) {
  struct Case {
    const char* fn;
    const char* d1;
    std::string d2;
    int status;
    std::string out;
  } cases[] = {
      {"LONG", "20110607", std::string(11, ' '), 0, "07-JUN-2011"},
      {"SHORT", "07-JUN-2011", std::string(8, ' '), 0, "20110607"},
      {"FORMAT", "07-JUN-2011", std::string(11, ' '), 2, ""},
      {"FORMAT", "20110607", std::string(11, ' '), 1, ""},
      {"DIF", "01-MAR-2011", "28-FEB-2011", 1, ""},
      {"DIF", "20000301", "20000228", 2, ""},  // a leap year
      {"JULIAN", "20000101", std::string(11, ' '), 2451545, ""},
      {"LONG", "20111307", std::string(11, ' '), -1, ""},
      {"LONG", "2011067", std::string(11, ' '), -1, ""},
      {"LONG", "20110607", std::string(10, ' '), -1, ""},
      {"WEEK", "20110607", std::string(11, ' '), -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fn) + " " + c.d1);
    std::string d2 = c.d2;
    // No case expects -5, so a status that AUXDTF fails to set is noticed.
    int status = -5;
    AUXDTF(c.fn, c.d1, d2, status);
    EXPECT_EQ(status, c.status);
    // An empty expected text means that the second date is not compared.
    if (!c.out.empty()) {
      EXPECT_EQ(d2, c.out);
    }
  }
}

// The length of the output field selects the form: 9 or 11 characters give a month name with a
// two- or four-digit year, 6 or 8 give digits only. Input may have a blank in place of the day's
// leading zero, or a month in small letters.
TEST(Dates, Conversions) {
  struct Case {
    const char* in;
    std::size_t outLen;
    std::string out;
  } cases[] = {
      {"110607", 9, "07-JUN-11"},
      {"20110607", 11, "07-JUN-2011"},
      {"07-JUN-11", 6, "110607"},
      {" 7-JUN-2011", 8, "20110607"},
      {"07-jun-2011", 8, "20110607"},
      {"20110607", 10, "??????????"},  // output too short: unchanged
      {"20111307", 11, "???????????"},  // month outside 1 to 12: unchanged
      {"2011067", 11, "???????????"},   // unknown length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out(c.outLen, '?');
    AUXDCV(c.in, out);
    EXPECT_EQ(out, c.out);
  }
  std::string today(11, '?');
  AUXDAT(today);
  // The date changes daily, so only the position of the first dash is checked.
  EXPECT_EQ(today[2], '-');
  std::string shortField(10, '?');
  AUXDAT(shortField);
  // Unlike AUXDCV, which leaves a field that is too short unchanged, AUXDAT fills it with blanks.
  EXPECT_EQ(shortField, std::string(10, ' '));
}

TEST(Idents, StoreOfAHundred) {
  StartupResetForTest();
  for (int k = 1; k <= kIdentsMax; ++k) PutIdent("ID" + std::to_string(k), "v" + std::to_string(k));
  // The store is full at this point, so a new name is dropped without disturbing the entries
  // already there.
  PutIdent("ID101", "lost");
  EXPECT_EQ(GetIdent("ID101"), "");
  EXPECT_EQ(GetIdent("ID100"), "v100");
  PutIdent("ID7", "again");  // replacing an entry works when full
  EXPECT_EQ(GetIdent("ID7"), "again");
  EXPECT_EQ(GetIdent("id7"), "");  // case counts
  StartupResetForTest();
}

TEST(ProgramName, PutAndGet) {
  StartupResetForTest();
  std::string name = "KOLVANTER";
  AUXPGM("PUT", name);
  std::string blank = "   ";
  AUXPGM("PUT", blank);  // a blank text is not stored
  std::string got(20, '?');
  AUXPGM("GET", got);
  // The 9 letters are padded with 11 blanks to the field's 20 characters.
  EXPECT_EQ(got, "KOLVANTER" + std::string(11, ' '));
  StartupResetForTest();
}

TEST(Stop, WalkbackWindupAndExit) {
  fio::FioResetForTest();
  FilesResetForTest();
  // Unit 6 is redirected to memory so that the text written by WALK can be compared exactly.
  fio::OpenMemory(6, fio::Form::Formatted);
  WALK();
  EXPECT_EQ(fio::MemoryContents(6),
            "        \n        \n %PROGRAM WALKBACK BY UTILKA:WALK:\n"
            " _________________________________\n        \n %NOT IMPLEMENTED\n");
  fio::FioResetForTest();

  // The odd starting value shows that AUXWGT writes the flag itself. AUXWST then switches the
  // state on and AUXWCL switches it off.
  strlib::Logical flag = 5;
  AUXWGT(flag);
  EXPECT_EQ(flag, strlib::kFalse);
  AUXWST();
  AUXWGT(flag);
  EXPECT_EQ(flag, strlib::kTrue);
  AUXWCL();
  AUXWGT(flag);
  EXPECT_EQ(flag, strlib::kFalse);

  EXPECT_EXIT(AUXSTP(3), ::testing::ExitedWithCode(3), "");
}

TEST(Version, Record) {
  std::string m(20, '?'), s(255, '?'), v(20, '?'), u(20, '?'), f(100, '?'), d(20, '?');
  UTILKA_VERSION(m, s, v, u, f, d);
  // The blank after each expected text shows that the field was padded and its question marks
  // overwritten.
  EXPECT_EQ(m.substr(0, 7), "UTILKA ");
  EXPECT_EQ(s.substr(0, 15), "Utility module ");
  EXPECT_EQ(v.substr(0, 7), "8.2-02 ");
  EXPECT_EQ(d.substr(0, 12), "30-MAY-2011 ");
}

}  // namespace
