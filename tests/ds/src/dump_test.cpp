// The debug dump: its sections, the check of every area's linkage, the
// deleted-area ring, the names, the dump file and a failing dump unit.
#include <gmock/gmock.h>
#include <unistd.h>

#include <sstream>

#include "platform/fio/edit.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Blank lines inside the text are kept, so fixed line numbers can be checked; a newline at the
// very end adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

// The lines after the heading line TITLE (its rule and blank skipped).
std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& title) {
  // The whole line must match, leading blank included, so "RECORD ACCESS TABLE" does not stop at
  // the longer heading that begins with the same words. The first match counts. With no match, or
  // fewer than three lines left, the result is empty, which is why callers check the size before
  // they index.
  const auto it = std::find(lines.begin(), lines.end(), " " + title);
  if (it == lines.end() || lines.end() - it < 3) return {};
  return {it + 3, lines.end()};
}

// Returns what reaches the standard output. For another unit that is just the messages, as the
// dump itself goes elsewhere.
std::string Dump(std::int32_t unit, std::int32_t isect) {
  return Output([&] { DSDUMP(unit, isect); });
}

using DumpLibraryTest = DsTest;

TEST_F(DumpLibraryTest, FullDumpWithoutDirectoryIsSectionOne) {
  StartApp();
  const std::vector<std::string> l = Lines(Dump(6, 0));
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "");
  // The heading is 30 columns of title and an 18-character time stamp (9 for the date, 1 blank, 8
  // for the time). The rule below has the same width: one blank and 47 signs.
  ASSERT_EQ(l[2].size(), 30u + 18u);
  EXPECT_EQ(l[2].substr(0, 30), " DATA STRUCTURE SYSTEM (DS)   ");
  EXPECT_EQ(l[2][30 + 2], '-');   // DD-MMM-YY hh:mm:ss
  EXPECT_EQ(l[2][30 + 9], ' ');
  EXPECT_EQ(l[3], " " + std::string(47, '#'));
  EXPECT_EQ(l[6], " LIBRARY PARAMETERS");
  EXPECT_EQ(l[9], " JMXINT=" + std::string(24, ' ') + "2147483647");
  EXPECT_EQ(l[10], " JNBYIN=          4     JNBYRE=          4     JNBYDP=          8");
  // The last page is listed whatever its owner; free pages before it are not.
  const std::vector<std::string> pages = After(Lines(Dump(6, 1)), "PAGES IN COMMON BLOCK");
  ASSERT_GE(pages.size(), 4u);
  // Two column heading lines come first, so pages[2] is page 0 and pages[4] is page 2. The line
  // after that jumps to 2047, the last of the 2048 pages that StartApp sets up.
  EXPECT_EQ(pages[2].substr(0, 25), "     0    -11 ADM. COMMON");
  EXPECT_EQ(pages[4].substr(0, 25), "     2    -11 ADM. COMMON");
  EXPECT_EQ(pages[5].substr(0, 30), "  2047      0 FREE           0");
  const std::string all = Dump(6, 0);
  for (const char* absent : {"DIRECTORY", "TABLES TABLE", "VIRTUAL DATA ARRAY"})
    EXPECT_THAT(all, Not(HasSubstr(absent)));
}

TEST_F(DumpLibraryTest, DumpFileAndFailingUnit) {
  StartApp();
  char here[4096];
  ASSERT_NE(::getcwd(here, sizeof here), nullptr);
  // The dump file is made in the working directory, so the test steps into its own folder for the
  // call and goes back at once, before any check on the file can end the test early.
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  DSDUMP(7, 1);
  ASSERT_EQ(::chdir(here), 0);
  const std::vector<std::string> file = Lines(ReadBytes(Path("dsdump.dmp")));
  ASSERT_GE(file.size(), 4u);
  EXPECT_EQ(file[3], " " + std::string(47, '#'));
  // DSDUMP must close the unit it opened, which also leaves unit 7 closed for the next step.
  EXPECT_FALSE(platform::fio::IsOpen(7));

  // A negative unit is written to as it is; unit 7 is not open.
  const std::vector<std::string> l = Lines(Dump(-7, 1));
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "%DS--------INFORMATION");
  EXPECT_EQ(l[1], "           Failed to write to DSDUMP file");
  // The third line carries a reason after 11 blanks. Its wording is left open; it just has to hold
  // some text.
  EXPECT_EQ(l[2].substr(0, 11), std::string(11, ' '));
  EXPECT_GT(l[2].size(), 11u);
}

class DumpTest : public RecTest {
 protected:
  // The order fixes the numbers that the tests expect: MAT is table 1, and its key field brings an
  // index table of its own, number 2.
  void SetUp() override {
    RecTest::SetUp();
    t_ = Declare("MAT", JINIT, {{"MAT.NAM", JCKEY, 100, JNONE, 8}, {"MAT.VIS", JIVAR}});
    u_ = Declare("SEC", JNONE, {{"SEC.NUM", JIVAR}});
  }
  // Calls DSIDMP directly for one section of the current directory, without going through DSDUMP.
  static std::vector<std::string> Section(std::int32_t isect) {
    return Lines(Output([&] { DSIDMP(6, isect); }));
  }
  TableIds t_, u_;
};

TEST_F(DumpTest, VirtualDataArrayChecksEveryArea) {
  const std::int32_t a = NewRecord(t_.idtab);
  const std::int32_t b = NewRecord(t_.idtab);
  NewRecord(t_.idtab);
  // The deleted area stays in place between its neighbours and is from now on reached by the
  // negated address, -b.
  DSRECD(t_.idtab, b);
  const std::vector<std::string> l = After(Section(6), "VIRTUAL DATA ARRAY");
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], " VIRTUAL   IARR                  ALLOC.            PREV.     NEXT      ERROR");
  // Every line: offset, common index, address, generation, length, table,
  // links and the error text, blank for a sound area.
  const std::string first = l[3];
  // MapArea gives the index of the area's first word. Seen from there, word 0 is the head, word 2
  // the link to the next area and word 4 the length, while the tail is the last word, at h +
  // length - 1. The previous link is -1 because this is the first area.
  const std::int32_t h = MapArea("TEST", a, 0);
  EXPECT_EQ(first, " " + platform::fio::EditI(0, 8) + platform::fio::EditI(h, 10) +
                       platform::fio::EditI(1, 10) + " 1" + platform::fio::EditI(Wd(h + 4), 10) +
                       "  MAT   " + platform::fio::EditI(-1, 10) + platform::fio::EditI(Wd(h + 2), 10) +
                       "  " + std::string(8, ' '));
  bool deleted = false;
  for (const std::string& line : l) deleted = deleted || line.find("  ######") != std::string::npos;
  EXPECT_TRUE(deleted);
  for (const std::string& line : l) EXPECT_THAT(line, Not(HasSubstr("-ADR")));

  // A damaged length: the area is flagged and the walk stops there.
  const std::int32_t hb = MapArea("TEST", -b, 0);
  const std::int32_t length = Wd(hb + 4);
  // The walk finds the next area by adding the length, so with a wrong length it cannot go on and
  // the flagged area is the last line. The true length is kept, as the next step needs the walk to
  // pass this area again.
  Wd(hb + 4) = 4;
  const std::vector<std::string> d = After(Section(6), "VIRTUAL DATA ARRAY");
  ASSERT_GE(d.size(), 4u);
  EXPECT_THAT(d.back(), HasSubstr("ALLO-LEN"));
  EXPECT_THAT(d.back(), HasSubstr(platform::fio::EditI(4, 10) + "  ######"));
  // A tail that differs from the head, and a head that leads elsewhere.
  Wd(hb + 4) = length;
  Wd(h + Wd(h + 4) - 1) = 12345;
  // The new head is still negative, so the area still counts as deleted, but it points 8000 away
  // from b. The tail damage was done to the area of a, so the two errors fall on different areas
  // and each is counted once.
  Wd(hb) = -(b + 8 * 1000);
  const std::vector<std::string> e = After(Section(6), "VIRTUAL DATA ARRAY");
  int tails = 0, heads = 0;
  for (const std::string& line : e) {
    tails += line.find("TAIL-ADR") != std::string::npos;
    heads += line.find("HEAD-ADR") != std::string::npos;
  }
  EXPECT_EQ(tails, 1);
  EXPECT_EQ(heads, 1);
}

TEST_F(DumpTest, DeletedAreaList) {
  // An empty list still prints its parameters and column headings. These six lines are also the
  // base for the count below: one deleted area must add exactly one line.
  const std::vector<std::string> empty = After(Section(7), "DELETED AREA LIST");
  const std::vector<std::string> heading = {
      " IADEL=          -1     SDDIR=           0     NDDIR=           0",
      " MXDEL=           0",
      "",
      " HEAD      PREC.     SUCC.     TABLE         ALLOC.    TAIL      ERROR",
      " ADDRESS   ADDRESS   ADDRESS   IDENT.        LENGTH    ADDRESS   TEXT ",
      " --------  --------  --------  ------------  --------  --------  --------"};
  EXPECT_THAT(empty, ElementsAreArray(heading));

  NewRecord(t_.idtab);
  const std::int32_t b = NewRecord(t_.idtab);
  NewRecord(t_.idtab);
  DSRECD(t_.idtab, b);
  const std::vector<std::string> l = After(Section(7), "DELETED AREA LIST");
  ASSERT_EQ(l.size(), heading.size() + 1);
  const std::int32_t h = MapArea("TEST", -b, 0);
  // A ring of one area links to itself, so predecessor and successor are both b, while head and
  // tail hold the negated address -b.
  EXPECT_EQ(l.back(), " " + platform::fio::EditI(-b, 8) + platform::fio::EditI(b, 10) +
                          platform::fio::EditI(b, 10) + "  MAT         " +
                          platform::fio::EditI(Wd(h + 4), 10) + platform::fio::EditI(-b, 10) + "  " +
                          std::string(8, ' '));
}

TEST_F(DumpTest, TablesFieldsAndRecordAccess) {
  NewRecord(t_.idtab);
  const std::vector<std::string> tables = After(Section(3), "TABLES TABLE");
  ASSERT_GE(tables.size(), 5u);
  EXPECT_EQ(tables[0], " IDTAB NMTAB        INIST ICODE ILTAB IFFLD IVFLD NOKEY IFKEY");
  // The row shows one key for MAT, which is MAT.NAM; MAT.VIS is no key.
  EXPECT_EQ(tables[2], "     1 MAT             21    22    32     1     0     1     1");
  EXPECT_EQ(tables[3].substr(0, 19), "     2 MAT.NAM     ");   // the key's index table
  const std::vector<std::string> fields = After(Section(4), "FIELDS TABLE");
  ASSERT_GE(fields.size(), 3u);
  // The 8 and the 100 in this row are the numbers that SetUp gave for MAT.NAM.
  EXPECT_EQ(fields[2], "     1 MAT.NAM        127     5     0     2     1    -2     8     2   100");
  // One section prints two tables, so both are searched for in the same captured text.
  const std::vector<std::string> access = Section(5);
  const std::vector<std::string> rca = After(access, "RECORD ACCESS TABLE");
  ASSERT_GE(rca.size(), 3u);
  EXPECT_EQ(rca[2].substr(0, 28), "     1  MAT                1");
  const std::vector<std::string> keys = After(access, "RECORD ACCESS TABLE  -  KEY INFORMATION");
  ASSERT_EQ(keys.size(), 3u);   // only the index table has key information
  EXPECT_EQ(keys[2].substr(0, 36), "     2  MAT.NAM            1       1");
}

TEST_F(DumpTest, NamesListATableBeforeItsFields) {
  // A field added to MAT later takes a number after SEC's fields, so MAT
  // is listed again before it.
  std::int32_t t = 0, f = 0, none = JNONE;
  // Naming MAT again adds no second table; it makes MAT the table that the next field belongs to.
  DSTAB(t, "MAT", JINIT, "MAT table");
  DSFLD(f, "MAT.LATE", JIVAR, none, JNONE, JNONE, JNONE, "Late field");
  // The blank at the end of the title is part of the heading line, and After would find nothing
  // without it.
  const std::vector<std::string> l = After(Section(8), "NAME and DESCRIPTION ");
  ASSERT_GE(l.size(), 3u);
  std::vector<std::string> names;
  for (const std::string& line : std::vector<std::string>(l.begin() + 3, l.end()))
    names.push_back(line.empty() ? "" : std::string(strlib::Trimmed(line.substr(0, 17))));
  EXPECT_EQ(names, (std::vector<std::string>{"", " MAT", " MAT.NAM", " MAT.VIS", "", " SEC", " SEC.NUM",
                                             "", " MAT", " MAT.LATE"}));
  // The description is padded to 72 characters: 10 of text and 62 blanks.
  EXPECT_EQ(l.back(), " MAT.LATE         Late field" + std::string(62, ' '));
}

TEST_F(DumpTest, FullDumpWalksEveryDirectoryAndRestoresTheCurrentOne) {
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0, "Second").ierr, 0);
  ASSERT_EQ(NewDir(0, 3, 0, 0, 4096, "In memory").ierr, 0);   // no time stamps
  std::int32_t ierr = 0;
  // Directory 1 is made current again so that it is not the last one the dump visits; a dump that
  // failed to restore it would leave another value in ccdir.
  DSDIRC(9, 1, ierr);
  const std::int32_t current = dsstate.ccdir;
  const std::string out = Dump(6, 0);
  EXPECT_EQ(dsstate.ccdir, current);
  std::vector<std::string> titles;
  for (const std::string& line : Lines(out))
    for (const char* t : {" DIRECTORY", " TABLES TABLE", " FIELDS TABLE", " RECORD ACCESS TABLE",
                          " VIRTUAL DATA ARRAY", " DELETED AREA LIST", " NAME and DESCRIPTION "})
      if (line == t) titles.push_back(t);
  // The titles of one directory in a full dump. The deleted area list is searched for above but is
  // not expected: it comes with section 7 when asked for by number. Three directories give 18
  // titles in all.
  const std::vector<std::string> one = {" DIRECTORY", " TABLES TABLE", " FIELDS TABLE",
                                        " RECORD ACCESS TABLE", " VIRTUAL DATA ARRAY",
                                        " NAME and DESCRIPTION "};
  std::vector<std::string> want = one;
  want.insert(want.end(), one.begin(), one.end());
  want.insert(want.end(), one.begin(), one.end());
  EXPECT_EQ(titles, want);
  EXPECT_THAT(out, HasSubstr(" ICDIR=           2     UNDIR=           9     IDDIR=           2"));
  EXPECT_THAT(out, HasSubstr(" TXDIR= Second"));
  // Words never written show as blanks: the dump is text throughout.
  EXPECT_EQ(std::count_if(out.begin(), out.end(),
                          [](char c) { return c != '\n' && (static_cast<unsigned char>(c) < 32 || c == 127); }),
            0);

  // With no directory current, none is current afterwards.
  DSISEL(0);
  Dump(6, 0);
  EXPECT_EQ(dsstate.ccdir, 0);
  // Sections of a directory write nothing without a current one.
  EXPECT_EQ(Output([] { DSIDMP(6, 3); }), "");
}

}  // namespace
}  // namespace dstest
