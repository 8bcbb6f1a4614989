// Page module: page ejects, headings, page length, line warnings, screen
// pages and the fatal misuse stop.
#include <cstdio>

#include "print_fixture.h"

namespace {

using printtest::Digits;
using printtest::SplitLines;

// The one unit number serves three places: the memory file is opened on it, INIUNI directs the
// module to it, and Lines reads it back, so all three must agree.
constexpr int kUnit = 20;

// Each test sets page and heading options, writes through the module, and compares the records
// that arrive on an in-memory unit. A record is the carriage-control blank followed by the text,
// while a page eject is a record of its own. Nothing is cleared between writes, so Lines returns
// all records since the unit was opened and later checks in a test count on from earlier ones.
class PageTest : public printtest::PrintTest {
 protected:
  // The base class has to reset the module before INIPRM takes in the options. The memory file is
  // connected before INIUNI names it, so that the first write finds an open unit.
  void SetUp() override {
    PrintTest::SetUp();
    zentas::INIPRM();
    ASSERT_EQ(platform::fio::OpenMemory(kUnit, platform::fio::Form::Formatted), 0);
    zentas::INIUNI(kUnit);
  }
  std::vector<std::string> Lines() { return SplitLines(platform::fio::MemoryContents(kUnit)); }
  // WRLINE takes a modifiable buffer and may blank it after printing, so the text is copied to
  // keep the caller's string intact.
  void Write(const std::string& text) {
    std::string buf = text;
    zentas::WRLINE(buf);
  }
};

TEST_F(PageTest, FirstLineWithDefaultsStartsAPage) {
  EXPECT_EQ(zentas::PageLength(), 60);
  Write("FIRST");
  Write("SECOND");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\f", " FIRST", " SECOND"}));
  // Two text lines give 2 although three records were written: the eject does not count as a line.
  EXPECT_EQ(zentas::CurrentLine(), 2);
}

TEST_F(PageTest, OverlongLineIsAnnouncedAndCut) {
  Write(Digits(140));
  std::vector<std::string> want{"\f",
                                " ",
                                " ",
                                " ",
                                "   ***WARNING*** FROM PRINT MODULE. ",
                                "  NEXT LINE HAS  140 CHARACTERS - TRUNCATED TO 132",
                                " " + Digits(131)};
  // The limit of 132 includes the carriage-control blank, so 131 of the 140 digits survive. The
  // warning itself takes five records, three blank and two with text, ahead of the cut line.
  EXPECT_EQ(Lines(), want);
}

TEST_F(PageTest, WideModePrintsWholeLine) {
  zentas::gPage.printMode = zentas::kModeWide;
  // A page width of 200 leaves room for all 140 digits, so neither the warning nor the cut
  // appears.
  zentas::INIPAG(60, 200, 1, true);
  Write(Digits(140));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\f", " " + Digits(140)}));
}

TEST_F(PageTest, BlankAfterWriteAndLineSpacing) {
  zentas::INIPAG(60, 132, 2, true);
  std::string buf = "KEEP";
  zentas::WRLINE(buf);
  // The last INIPAG argument decides whether WRLINE blanks the buffer. Blanking overwrites the
  // characters and keeps the length of four.
  EXPECT_EQ(buf, "    ");
  zentas::INIPAG(60, 132, 1, false);
  buf = "KEEP";
  zentas::WRLINE(buf);
  EXPECT_EQ(buf, "KEEP");
  // The blank record comes from the first write, made with line spacing 2; the second is made with
  // spacing 1 and adds none. Calling INIPAG in mid-page does not start a new page.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\f", " KEEP", " ", " KEEP"}));
}

TEST_F(PageTest, PageSizeZeroMeansNoPageBreaks) {
  utilka::ArgSetInt("PRINT-PAGESIZE", 0);
  // The option reaches the page length only through INIPRM, so it is run again after each change.
  // Size 0 becomes a length of 100000 lines, not an empty page.
  zentas::INIPRM();
  EXPECT_EQ(zentas::PageLength(), 100000);
  utilka::ArgSetInt("PRINT-PAGESIZE", 45);
  zentas::INIPRM();
  EXPECT_EQ(zentas::PageLength(), 45);
}

TEST_F(PageTest, CarriageControlEjectCharacter) {
  utilka::ArgSetByName("PRINT-FORMFEED", "carriage-control");
  // SetUp has already run INIPRM with the default eject, so it must run again after the option
  // changes and before the first write, which is what ejects the page.
  zentas::INIPRM();
  zentas::INIUNI(kUnit);
  Write("X");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"1", " X"}));
}

// Heading columns, counted in the line text (the record has the
// carriage-control blank in front).
TEST_F(PageTest, HeadingsCarryDatePagesAndSubPages) {
  zentas::INIPAG(60, 132, 1, true);
  std::vector<std::string_view> main{"MAIN TITLE", "SECOND"};
  std::vector<std::string_view> sub{"SUB ONE", "SUB TWO"};
  std::vector<std::string_view> tab{"COL A  COL B", "-----  -----"};
  zentas::MAIHDG(main, 2, true);
  zentas::SUBHDG(sub, 2, true);
  zentas::TABHDG(tab, 2);
  zentas::NEWPAG(0, 1);
  std::vector<std::string> l = Lines();
  // One eject, two main lines and a blank, two sub lines and a blank, and two table lines make 1 +
  // 3 + 3 + 2 = 9 records. The table heading gets no blank after it.
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "\f");
  std::string h1 = l[1].substr(1);
  EXPECT_EQ(h1.substr(0, 6), "DATE: ");
  EXPECT_EQ(h1.substr(18, 6), "TIME: ");
  EXPECT_EQ(h1[8], '-');  // DD-MON-YYYY in columns 7-17
  EXPECT_EQ(h1.substr(35, 10), "MAIN TITLE");
  EXPECT_EQ(h1.substr(132 - 12, 6), "PAGE: ");
  // The six characters read here begin on the blank that ends the "PAGE: " label: the label covers
  // columns 120 to 125 and the number columns 126 to 130.
  EXPECT_EQ(h1.substr(132 - 7), "     1");
  EXPECT_EQ(l[2], " " + std::string(35, ' ') + "SECOND");
  EXPECT_EQ(l[3], " ");
  // The first of two sub heading lines carries no page label; the sub page number stands on the
  // second.
  EXPECT_EQ(l[4], " " + std::string(35, ' ') + "SUB ONE");
  std::string s2 = l[5].substr(1);
  EXPECT_EQ(s2.substr(35, 7), "SUB TWO");
  EXPECT_EQ(s2.substr(132 - 16, 10), "SUB PAGE: ");
  EXPECT_EQ(s2.substr(132 - 7), "     1");
  EXPECT_EQ(l[6], " ");
  EXPECT_EQ(l[7], " COL A  COL B");
  EXPECT_EQ(l[8], " -----  -----");
  EXPECT_EQ(zentas::CurrentLine(), 8);

  // Mode 2 writes the table heading again while the lines fit.
  zentas::NEWPAG(3, 2);
  EXPECT_EQ(Lines().size(), 11u);
  // The next page counts on.
  zentas::NEWPAG(0, 0);
  l = Lines();
  // With mode 0 the new page has no table heading, which leaves the eject and two blocks of two
  // heading lines and a blank, seven records.
  ASSERT_EQ(l.size(), 11u + 7u);
  EXPECT_EQ(l[11], "\f");
  EXPECT_EQ(l[12].substr(1 + 132 - 7), "     2");
  EXPECT_EQ(l[16].substr(1 + 132 - 7), "     2");
}

TEST_F(PageTest, NarrowHeadingLayout) {
  zentas::gPage.printMode = zentas::kModeNarrow;
  zentas::INIPAG(60, 79, 1, true);
  // The heading takes views of the text, so this string has to outlive the calls that use it. At
  // 79 columns 48 characters are the most that fit: they fill columns 18 to 65 and leave column 66
  // blank before the label at 67.
  std::string text48(48, 'H');
  std::vector<std::string_view> main{text48};
  zentas::MAIHDG(main, 1, true);
  zentas::NEWPAG(0, 0);
  std::string h = Lines()[1].substr(1);
  EXPECT_EQ(h[2], '-');   // date in columns 1-11
  EXPECT_EQ(h[14], ':');  // hh:mm in columns 13-17
  EXPECT_EQ(h.substr(18, 48), text48);
  EXPECT_EQ(h.substr(67, 6), "PAGE: ");
  EXPECT_EQ(h.substr(72), "     1");
}

// The main and the sub heading on a 79-column heading and a 132-column
// one: the longest line each holds, where it starts, and where its page
// label and number stand.
TEST_F(PageTest, HeadingRoomAndLabelPlaces) {
  struct Case {
    const char* name;
    int width;
    bool sub;
    int room;   // characters a heading line may have
    int col;    // 0-based column of the line text
    int label;  // 0-based column of "PAGE: " or "SUB PAGE: "
  };
  const Case cases[] = {
      {"main79", 79, false, 48, 18, 67},
      {"sub79", 79, true, 44, 18, 63},
      {"main132", 132, false, 82, 35, 120},
      {"sub132", 132, true, 78, 35, 116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset module and a newly opened memory file; otherwise headings and
    // records of the previous case would show up in the exact count of three records below.
    zentas::PageResetForTest();
    zentas::INIPRM();
    ASSERT_EQ(platform::fio::OpenMemory(kUnit, platform::fio::Form::Formatted), 0);
    zentas::INIUNI(kUnit);
    // The mode is narrow for the 132-column cases too, so the move of the title from column 18 to
    // column 35 follows the page width and not the mode.
    zentas::gPage.printMode = zentas::kModeNarrow;
    zentas::INIPAG(60, c.width, 1, true);
    const std::string text = Digits(c.room);
    std::vector<std::string_view> lines{text};
    if (c.sub) {
      zentas::SUBHDG(lines, 1, true);
    } else {
      zentas::MAIHDG(lines, 1, true);
    }
    zentas::NEWPAG(0, 0);
    const std::vector<std::string> l = Lines();
    ASSERT_EQ(l.size(), 3u);  // eject, heading, blank
    const std::string h = l[1].substr(1);
    EXPECT_EQ(h.substr(static_cast<std::size_t>(c.col), text.size()), text);
    EXPECT_EQ(h.substr(static_cast<std::size_t>(c.label), c.sub ? 10 : 6),
              c.sub ? "SUB PAGE: " : "PAGE: ");
    EXPECT_EQ(h.substr(static_cast<std::size_t>(c.width - 7)), "     1");
    EXPECT_EQ(l[2], " ");
  }
}

// A page started by a full page (CHGPAG) repeats the main and the sub
// heading without the blank lines that NEWPAG puts after each, and counts
// both page numbers on.
TEST_F(PageTest, FullPageRepeatsMainAndSubHeadingWithoutBlankLines) {
  zentas::INIPAG(6, 132, 1, true);
  std::vector<std::string_view> main{"MAIN"};
  std::vector<std::string_view> sub{"SUB"};
  zentas::MAIHDG(main, 1, true);
  zentas::SUBHDG(sub, 1, true);
  // A page of 6 lines holds both headings and L1 to L4, the eject not counted. L5 therefore starts
  // the second page, which gives 7 + 4 = 11 records.
  for (int i = 1; i <= 5; ++i) Write("L" + std::to_string(i));
  const std::vector<std::string> l = Lines();
  ASSERT_EQ(l.size(), 11u);
  for (std::size_t page : {0u, 7u}) {
    const std::string number = page == 0 ? "     1" : "     2";
    EXPECT_EQ(l[page], "\f");
    EXPECT_EQ(l[page + 1].substr(1, 6), "DATE: ");
    EXPECT_EQ(l[page + 1].substr(1 + 35, 4), "MAIN");
    // The first blank of the number is dropped because the label already ends with it; the two
    // share that column.
    EXPECT_EQ(l[page + 1].substr(1 + 132 - 12), "PAGE: " + number.substr(1));
    EXPECT_EQ(l[page + 2].substr(1 + 35, 3), "SUB");
    EXPECT_EQ(l[page + 2].substr(1 + 132 - 16), "SUB PAGE: " + number.substr(1));
  }
  EXPECT_EQ(std::vector<std::string>(l.begin() + 3, l.begin() + 7),
            (std::vector<std::string>{" L1", " L2", " L3", " L4"}));
  EXPECT_EQ(l[10], " L5");
}

TEST_F(PageTest, FullPageRepeatsHeadingsThroughWriteLine) {
  zentas::INIPAG(6, 132, 1, true);
  std::vector<std::string_view> tab{"HEAD"};
  zentas::TABHDG(tab, 1);
  // With one heading line on a page of 6, five text lines fit, so L6 is the first to bring the
  // eject and the heading again.
  for (int i = 1; i <= 7; ++i) Write("L" + std::to_string(i));
  std::vector<std::string> want{"\f",   " HEAD", " L1", " L2", " L3", " L4", " L5",
                                "\f",   " HEAD", " L6", " L7"};
  EXPECT_EQ(Lines(), want);
}

TEST_F(PageTest, EmptyHeadingCountClearsLines) {
  std::vector<std::string_view> main{"OLD"};
  zentas::MAIHDG(main, 1, false);
  zentas::MAIHDG({}, 0, false);
  zentas::NEWPAG(0, 0);
  // Clearing the heading also removes the blank line that NEWPAG puts after one, so the eject
  // stands alone.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\f"}));
}

TEST_F(PageTest, ScreenPagesRepeatOnlyTheTableHeading) {
  zentas::INIPAG(4, 20, 1, true);
  std::vector<std::string_view> tab{"HEAD"};
  zentas::TABHDG(tab, 1);
  testing::internal::CaptureStdout();
  // Screen lines have neither the carriage-control blank nor an eject record. HEAD, A, B and C
  // fill the page of 4, so D opens the next one, and an overlong line keeps the full 20
  // characters.
  zentas::NEWSCR(0, 1);
  for (const char* t : {"A", "B", "C", "D"}) {
    std::string buf = t;
    zentas::WRSCR(buf);
  }
  std::string buf = Digits(25);
  zentas::WRSCR(buf);
  std::vector<std::string> got = SplitLines(testing::internal::GetCapturedStdout());
  // The overlong line takes a new screen page for its warning, which then
  // counts five lines, so the line itself opens one more page.
  std::vector<std::string> want{"HEAD", "A",    "B", "C", "HEAD", "D", "HEAD",
                                "** Print WARNING: Next line truncated", "HEAD", Digits(20)};
  EXPECT_EQ(got, want);
}

// Runs `body` in a death test with the standard output going to a file and
// returns that file's lines.
template <typename F>
std::vector<std::string> StopOutput(F body, const std::filesystem::path& path) {
  // Code 3 tells a failed redirection from the expected stop with code 1. The child's SetUp
  // removes and recreates the test directory, which leaves the parent standing in the deleted one,
  // so the path must be absolute and the file read before the next child clears the directory.
  EXPECT_EXIT(
      {
        if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::_Exit(3);
        body();
      },
      testing::ExitedWithCode(1), "");
  return printtest::FileLines(path);
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

using PageDeathTest = PageTest;

TEST_F(PageDeathTest, MisuseStopsTheProgram) {
  // In this style the child starts the program afresh and runs the test from its beginning, SetUp
  // included, instead of continuing from a fork of the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*body)();
    const char* message;
  };
  // The headings go one past their room: 49 characters against 48 and 45 against 44 at 79 columns,
  // and 79 against 78 at the default 132. The "unit" case resets the module to undo the INIUNI of
  // SetUp. In "pagesize" three heading lines on a page of three already stop the program, as no
  // line would be left for text, and INIPAG makes that check.
  const Case cases[] = {
      {"six", [] {
         std::vector<std::string_view> l(6, "X");
         zentas::MAIHDG(l, 6, false);
       }, "TOO MANY LINES IN MAIN HEADING"},
      {"long79", [] {
         zentas::gPage.printMode = zentas::kModeNarrow;
         zentas::INIPAG(60, 79, 1, true);
         std::string t(49, 'M');
         std::vector<std::string_view> l{t};
         zentas::MAIHDG(l, 1, false);
       }, "MAIN HEADING LINE TOO LONG"},
      {"subsix", [] {
         std::vector<std::string_view> l(6, "X");
         zentas::SUBHDG(l, 6, false);
       }, "TOO MANY LINES IN SUB HEADING"},
      {"sublong79", [] {
         zentas::gPage.printMode = zentas::kModeNarrow;
         zentas::INIPAG(60, 79, 1, true);
         std::string t(45, 'S');
         std::vector<std::string_view> l{t};
         zentas::SUBHDG(l, 1, false);
       }, "SUB HEADING LINE IS TOO LONG"},
      {"sublong132", [] {
         std::string t(79, 'S');
         std::vector<std::string_view> l{t};
         zentas::SUBHDG(l, 1, false);
       }, "SUB HEADING LINE IS TOO LONG"},
      {"unit", [] {
         zentas::PageResetForTest();
         std::string t = "X";
         zentas::WRLINE(t);
       }, "IMPERMISSIBLE OUTPUT UNIT NUMBER"},
      {"table", [] {
         std::vector<std::string_view> l(16, "X");
         zentas::TABHDG(l, 16);
       }, "TOO MANY LINES IN TABLE HEADING"},
      {"pagesize", [] {
         std::vector<std::string_view> l(3, "X");
         zentas::TABHDG(l, 3);
         zentas::INIPAG(3, 132, 1, true);
       }, "PAGE SIZE LESS THAN HEADING SIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> out = StopOutput(c.body, dir_ / (std::string(c.name) + ".out"));
    // No ASSERT here: the child of a later case runs the earlier ones again
    // (without their files) and must reach its own case.
    if (out.size() < 3) {
      ADD_FAILURE() << "stop output too short";
      continue;
    }
    EXPECT_EQ(out[0], " ***** ILLEGAL USE OF \"ZENTAS\" MODULE *****");
    // A search from the end that may only start at position 0 matches nothing but a prefix, which
    // leaves the routine name after it open.
    EXPECT_EQ(out[1].rfind("       SUBROUTINE: ", 0), 0u);
    EXPECT_TRUE(HasLine(out, c.message));
  }
}

TEST(PageVersion, Record) {
  strlib::FText<20> m, v, u, d;
  strlib::FText<255> s;
  strlib::FText<100> f;
  zentas::VERSION_9(m.span(), s.span(), v.span(), u.span(), f.span(), d.span());
  // The buffer is 20 characters wide, so str() has to drop the padding for this comparison to
  // hold.
  EXPECT_EQ(m.str(), "ZENTAS");
  EXPECT_EQ(s.str(), "QUELM low-level print module");
  EXPECT_EQ(v.str(), "5.3-04");
  EXPECT_EQ(d.str(), "30-MAY-2011");
  EXPECT_TRUE(u.blank());
}

}  // namespace

namespace {

// A print unit whose writes fail is reported once, by the file's unit.
TEST_F(PageTest, FailedWritesAreReportedOnce) {
  zentas::INIUNI(44);  // nothing is connected to unit 44
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Write("LOST");
  Write("LOST AGAIN");
  // Both streams are joined because the test requires the message to appear, not on which of the
  // two.
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // The second search starts one character after the first hit, so a repeat of the report for the
  // second write would be found.
  std::size_t first = out.find("Error writing print file on unit 44");
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Error writing print file", first + 1), std::string::npos) << out;
  EXPECT_NE(out.find("OPEN OR DEFINE FILE REQUIRED"), std::string::npos) << out;
}

}  // namespace
