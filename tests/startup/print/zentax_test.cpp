// Print tables: statuses of the definition calls, layouts, field values,
// whole print files, screen page hand-off, texts, nomenclature, parameter
// lists, CSV form, messages and dump.
#include <algorithm>

#include "print_fixture.h"

namespace {

using printtest::FileLines;
using printtest::SplitLines;
using printtest::AnswerPageEnd;
using namespace zentax;

// Reads the stored attribute as it is. PTGFPR, in contrast, puts the table default in place of a
// value left at 0.
int Attribute(int desc, int attr) {
  return gPt.desc[static_cast<std::size_t>(desc)][static_cast<std::size_t>(attr)];
}

// Line and sequence numbers count from 1 in the calls and from 0 in the arrays, while the table
// number is used as the index unshifted.
int DescOf(int t, int line, int seq) {
  return gPt.tables[static_cast<std::size_t>(t)].fields[static_cast<std::size_t>(line - 1)]
                   [static_cast<std::size_t>(seq - 1)];
}

// Tests take a table through the module's order of calls: a device is defined and made current,
// the table is begun, given its record, lines and fields, then ended and activated. After that the
// value calls fill the fields of one record and PTWREC writes it. The helpers cover these stages
// and share the status member; output is read back from an in-memory unit or from the closed print
// file.
class TableTest : public printtest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    zentas::INIPRM();
    PTINIT(31, st);
    ASSERT_EQ(st, 0);
  }

  // A file device on an in-memory unit, current and prepared for a run.
  int MemoryDevice(int width = 131, int unit = 22, const char* name = "MEM") {
    int dev = 0;
    PTDDEV(name, unit, 0, dev, st);
    EXPECT_EQ(st, 0);
    // Page length 0 keeps the device's own default; only the width is set here.
    PTSDEV(dev, 0, width, st);
    EXPECT_EQ(platform::fio::OpenMemory(unit, platform::fio::Form::Formatted), 0);
    // Marks the device as open by hand, since its unit is already connected to memory. Otherwise
    // activating a table would have to open a print file for it.
    gPt.devices[static_cast<std::size_t>(dev - 1)].fileOpen = true;
    PTNDEV(name, dev, st);
    PTRLIN();
    // Printed and Body read this unit, so after a second call they show the newer device only.
    unit_ = unit;
    return dev;
  }
  // A file or CSV device directed to prefix + name, current and prepared.
  int FileDevice(const char* device, int unit, int type, int width, const char* prefix,
                 const char* name) {
    int dev = 0;
    PTDDEV(device, unit, type, dev, st);
    EXPECT_EQ(st, 0);
    PTSDEV(dev, 0, width, st);
    // This only records where the file goes. It is opened when a table is activated, so a bad
    // directory still gives status 0 here.
    PTDFIL(device, prefix, name, st);
    EXPECT_EQ(st, 0);
    PTNDEV(device, dev, st);
    PTRLIN();
    return dev;
  }
  std::vector<std::string> Printed() { return SplitLines(platform::fio::MemoryContents(unit_)); }
  // The lines printed after the last page eject and the page headings.
  std::vector<std::string> Body() {
    std::vector<std::string> l = Printed();
    auto ff = std::find(l.rbegin(), l.rend(), std::string("\f"));
    if (ff == l.rend()) return l;
    // The base of a reverse iterator points one element past the one found, so the eject itself is
    // left out and all that follows it is kept.
    return std::vector<std::string>(ff.base(), l.end());
  }

  // A width of 0 leaves the field without a PTDFLD call, so that its decimals are not passed on
  // either and the table defaults apply. Decimals of 0 with a width also mean the default.
  struct F {
    const char* name;
    const char* type;
    int width;
    int decimals;
    const char* explanation = "";
  };
  // Defines a one-line-per-vector table of fields and ends it.
  int Define(const char* name, int mode, const std::vector<std::vector<F>>& lines) {
    // The record is still open on return. Callers add positions, dependency chains, heading lines
    // or default widths before they call End.
    int t = 0;
    bool exists = false;
    PTBTAB(name, mode, t, exists, st);
    EXPECT_EQ(st, 0);
    PTBREC(t, st);
    PTNLIN(t, static_cast<int>(lines.size()), st);
    for (std::size_t l = 0; l < lines.size(); ++l)
      for (std::size_t f = 0; f < lines[l].size(); ++f) {
        const F& fd = lines[l][f];
        int line = static_cast<int>(l) + 1, seq = static_cast<int>(f) + 1;
        PTNFLD(t, line, seq, fd.name, fd.explanation, fd.type, st);
        EXPECT_EQ(st, 0) << fd.name;
        if (fd.width > 0) PTDFLD(t, line, seq, fd.width, fd.decimals, st);
        EXPECT_EQ(st, 0) << fd.name;
      }
    return t;
  }
  // Tests with groups do not use this helper, because groups are defined after PTEREC and before
  // PTETAB.
  void End(int t) {
    PTEREC(t, st);
    EXPECT_EQ(st, 0);
    PTETAB(t, st);
    EXPECT_EQ(st, 0);
  }
  // A table under definition with its record begun.
  int Begin(const char* name, int mode) {
    int t = 0;
    bool exists = false;
    PTBTAB(name, mode, t, exists, st);
    EXPECT_EQ(st, 0);
    PTBREC(t, st);
    EXPECT_EQ(st, 0);
    return t;
  }
  int Activate(const char* name) {
    int t = 0;
    PTATAB(name, t, st);
    EXPECT_EQ(st, 0);
    return t;
  }

  // Every call overwrites this status, so a failure has to be checked before the next call that
  // reports here.
  int st = 0;
  int unit_ = 0;
};

// ---- messages ---------------------------------------------------------------

TEST_F(TableTest, MessageTexts) {
  const std::pair<int, const char*> cases[] = {
      {29, "Record for current table has already been defined"},
      {-8, "PTPEND has not been called since last output of data"},
      {127, "MESSAGE OUT OF RANGE, REQUESTED NR =       127"},
      {0, "MESSAGE OUT OF RANGE, REQUESTED NR =         0"},
      {-10, "MESSAGE OUT OF RANGE, REQUESTED NR =       -10"},
      {1, "Number of logical devices req. exceed number of available"},
      {126, "No logical device names exist"},
      {32, "Unknown format specification for real value"},
      {63, "Invalid mode specification for table"},
      {48, ""},
      {-9, "ZENTAX module ERROR detected in routine PTPFTX"},
  };
  // The cases mark the ends of the range: -9 and 126 have texts, while -10, 0 and 127 are out of
  // range and show the number right-justified in ten columns. Number 48 is in range with an empty
  // text.
  for (const auto& [n, text] : cases) {
    strlib::FText<60> out;
    PTEMSG(n, out.span());
    EXPECT_EQ(out.str(), text) << n;
  }
}

// ---- definitions --------------------------------------------------------------

TEST_F(TableTest, TableNamesAndModes) {
  int t = 0;
  bool exists = false;
  const std::pair<const char*, int> names[] = {
      {"ABCDEFGHIJK", 4}, {"", 4}, {"          ", 6}, {"ABCDEFGHIJ", 0}};
  // The valid name comes last because it leaves a table under definition, after which any further
  // PTBTAB would be answered with 7 as below.
  for (const auto& [name, want] : names) {
    PTBTAB(name, 1, t, exists, st);
    EXPECT_EQ(st, want) << "'" << name << "'";
  }
  // The table of 10 characters is under definition now.
  PTBTAB("OTHER", 1, t, exists, st);
  EXPECT_EQ(st, 7);
  // Deleting the unfinished table ends its definition, so the next PTBTAB is judged by its mode
  // and gives 5 instead of 7.
  PTDTAB("ABCDEFGHIJ", st);
  EXPECT_EQ(st, 0);
  PTBTAB("MODE", 5, t, exists, st);
  EXPECT_EQ(st, 5);
  PTDTAB("NOSUCH", st);
  EXPECT_EQ(st, 121);
}

TEST_F(TableTest, SixthTableReusesTheFirstSlot) {
  for (const char* n : {"T1", "T2", "T3", "T4", "T5"}) End(Define(n, 2, {{{"X", "I", 4, 0}}}));
  // Five tables are held at once. The sixth takes number 1 from T1, whose name is then as unknown
  // as one never defined, and the seventh takes number 2.
  int t = Define("T6", 2, {{{"X", "I", 4, 0}}});
  EXPECT_EQ(t, 1);
  End(t);
  PTDTAB("T1", st);
  EXPECT_EQ(st, 121);
  int t7 = Define("T7", 2, {{{"X", "I", 4, 0}}});
  EXPECT_EQ(t7, 2);
  End(t7);
  // An existing name is reported, not redefined.
  bool exists = false;
  int again = 0;
  PTBTAB("T3", 1, again, exists, st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(exists);
  EXPECT_EQ(again, 3);
}

TEST_F(TableTest, FieldDefinitionStatuses) {
  int t = 0;
  bool exists = false;
  PTBTAB("SEQ", 2, t, exists, st);
  PTNFLD(t, 1, 1, "A", "", "I", st);
  EXPECT_EQ(st, 35);  // no record yet
  PTBREC(t, st);
  PTBREC(t, st);
  EXPECT_EQ(st, 28);
  PTNLIN(t, 2, st);
  struct Case {
    int line, seq;
    const char* type;
    int want;
  } cases[] = {
      {1, 1, "I", 0}, {1, 3, "I", 43}, {1, 37, "I", 40}, {1, 0, "I", 41}, {1, 1, "A", 42},
      {3, 1, "I", 39}, {2, 1, "X", 26}, {2, 1, "DE", 0}, {1, 2, "F", 0},
  };
  // The cases build on each other. Field 1/1 must exist before 1/3 can be refused for skipping 1/2
  // and before a second 1/1 can be refused as a duplicate. Refused fields leave no trace, so at
  // the end 1/1 is an integer, 1/2 a real and 2/1 a "DE" field, which the width cases below rely
  // on.
  for (const Case& c : cases) {
    PTNFLD(t, c.line, c.seq, "N", "", c.type, st);
    EXPECT_EQ(st, c.want) << c.line << "/" << c.seq << " " << c.type;
  }
  PTNFLD(t + 1, 1, 3, "N", "", "I", st);
  EXPECT_EQ(st, 17);
  std::string longName(61, 'N');
  PTNFLD(t, 1, 3, longName, "", "I", st);
  EXPECT_EQ(st, 47);
  // Width 5 is refused for the real field because a digit, the point and four decimals need six
  // columns; width 6 passes. The same 6 is too narrow for the "DE" field.
  const std::tuple<int, int, int, int> widths[] = {
      {1, 1, 21, 31}, {1, 1, 0, 31}, {1, 2, 21, 33}, {1, 2, 5, 67}, {1, 2, 6, 0}, {2, 1, 6, 33},
      {1, 9, 5, 45}};
  for (const auto& [line, seq, w, want] : widths) {
    PTDFLD(t, line, seq, w, 4, st);
    EXPECT_EQ(st, want) << line << "/" << seq << " w" << w;
  }
  // Start columns belong to mode 1 tables; this one has mode 2.
  PTFPOS(t, 1, 1, 5, st);
  EXPECT_EQ(st, 70);
  PTETAB(t, st);  // ends the record
  EXPECT_EQ(st, 0);
  PTBREC(t, st);
  EXPECT_EQ(st, 29);
  PTEREC(t, st);  // ends the table
  EXPECT_EQ(st, 0);
  PTEREC(t, st);
  EXPECT_EQ(st, 8);
}

TEST_F(TableTest, EmptyLineAndModeOneChecks) {
  int t = Begin("ABS", 1);
  PTNLIN(t, 2, st);
  PTNFLD(t, 1, 1, "A", "", "I", st);
  PTNFLD(t, 1, 2, "B", "", "I", st);
  PTEREC(t, st);
  EXPECT_EQ(st, 55);
  PTNFLD(t, 2, 1, "C", "", "I", st);
  PTEREC(t, st);
  EXPECT_EQ(st, 64);
  PTFPOS(t, 1, 1, 0, st);
  EXPECT_EQ(st, 69);
  PTFPOS(t, 1, 1, 1, st);
  PTFPOS(t, 1, 2, 9, st);  // I fields are 8 wide: column 9 touches
  PTFPOS(t, 2, 1, 1, st);
  PTEREC(t, st);
  EXPECT_EQ(st, 65);
  // The first field covers columns 1 to 8, and one blank has to stay free, so column 10 is the
  // first that is accepted.
  PTFPOS(t, 1, 2, 10, st);
  PTEREC(t, st);
  EXPECT_EQ(st, 0);
}

TEST_F(TableTest, DependencyChainHoldsFive) {
  int t = Begin("DEP", 2);
  for (int i = 1; i <= 7; ++i) PTNFLD(t, 1, i, "D", "", i == 7 ? "F" : "I", st);
  // Field 7 is a real and cannot join the chain. The refusal uses up no place, as five integer
  // fields still fit afterwards.
  PTLDEP(t, 1, 7, st);
  EXPECT_EQ(st, 124);
  for (int i = 1; i <= 5; ++i) {
    PTLDEP(t, 1, i, st);
    EXPECT_EQ(st, 0);
  }
  PTLDEP(t, 1, 6, st);
  EXPECT_EQ(st, 73);
}

TEST_F(TableTest, DevicesAndUnits) {
  int dev = 0;
  PTDDEV("SCREEN", 6, 3, dev, st);
  EXPECT_EQ(st, 62);
  PTDDEV("SCREEN", 6, 1, dev, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(dev, 1);
  PTDDEV("FILE", 21, 0, dev, st);
  EXPECT_EQ(dev, 2);
  // Set to 0 first, so that the 1 checked below must come from the refused call, which returns the
  // number of the existing device.
  dev = 0;
  PTDDEV("SCREEN", 7, 1, dev, st);
  EXPECT_EQ(st, 95);
  EXPECT_EQ(dev, 1);
  const std::pair<const char*, int> names[] = {{"", 92}, {"ABCDEFGHIJK", 93}, {"   ", 94}, {"NONE", 89}};
  for (const auto& [n, want] : names) {
    PTNDEV(n, dev, st);
    EXPECT_EQ(st, want) << n;
  }
  int unit = 0;
  PTGOUN("FILE", unit, st);
  EXPECT_EQ(unit, 21);
  PTGOUN("NONE", unit, st);
  EXPECT_EQ(st, 125);
  EXPECT_EQ(gPt.devices[0].width, 79);
  EXPECT_EQ(gPt.devices[0].pageLength, 24);
  EXPECT_EQ(gPt.devices[1].width, 131);
  EXPECT_EQ(gPt.devices[1].pageLength, 60);
  PTSDEV(3, 10, 10, st);
  EXPECT_EQ(st, 2);
  // Width 5000 is cut to 1310 without an error, and page length 0 leaves the 60 lines as they
  // were.
  PTSDEV(2, 0, 5000, st);
  EXPECT_EQ(gPt.devices[1].width, 1310);
  EXPECT_EQ(gPt.devices[1].pageLength, 60);
  // Together with SCREEN and FILE these fill the five device places, so the next definition gives
  // status 1.
  for (const char* n : {"C", "D", "E"}) PTDDEV(n, 30, 0, dev, st);
  PTDDEV("F", 30, 0, dev, st);
  EXPECT_EQ(st, 1);
}

// ---- layouts ----------------------------------------------------------------

TEST_F(TableTest, ColumnsModeFillsRightMostColumns) {
  MemoryDevice();
  int t = Define("COLS", 3,
                 {{{"A", "I", 3, 0}, {"B", "I", 3, 0}, {"C", "I", 3, 0}, {"D", "I", 3, 0}},
                  {{"LONGNAME", "I", 3, 0}, {"F", "I", 3, 0}}});
  End(t);
  // The second line has two fields against four on the first, so its fields refer to columns 3 and
  // 4 and the left columns stay empty.
  EXPECT_EQ(Attribute(DescOf(t, 2, 1), kARef), 3);
  EXPECT_EQ(Attribute(DescOf(t, 2, 2), kARef), 4);
  Activate("COLS");
  for (int i = 1; i <= 4; ++i) PTPIVA(t, 1, i, i, st);
  PTPIVA(t, 2, 1, 5, st);
  PTPIVA(t, 2, 2, 6, st);
  PTWREC(t, st);
  // Column 3 is as wide as "LONGNAME"; values are centred in their columns.
  std::vector<std::string> want{"   A   B     C      D",
                                "         LONGNAME   F",
                                " --------------------",
                                "   1   2     3      4",
                                "             5      6"};
  // The columns are 3, 3, 8 and 3 wide with a blank between neighbours, which gives the 20 dashes.
  // A three-wide value in column 3 has (8 - 3) / 2 = 2 blanks on its left.
  EXPECT_EQ(Body(), want);
}

// A title longer than its value widens the field's column and fills it, in
// every mode; the value stands in the column as the mode places it.
TEST_F(TableTest, LongTitlesStayInTheirColumns) {
  struct Case {
    int mode;
    int device;  // 2 CSV file, else a file
    std::vector<std::string> lines;
  } cases[] = {
      {1, 0, {" Loadcase Membername Usagefactor Joint", " " + std::string(40, '-'),
              "   12     M1           0.85      J1"}},
      {2, 0, {" Loadcase Membername Usagefactor Joint", " " + std::string(40, '-'),
              "       12       M1          0.85 J1"}},
      {3, 0, {" Loadcase Membername Usagefactor Joint", " " + std::string(40, '-'),
              "     12      M1          0.85    J1"}},
      {4, 0, {" Loadcase Membername Usagefactor Joint", " " + std::string(40, '-'),
              "       12       M1          0.85 J1"}},
      {2, 2, {" Loadcase;Membername;Usagefactor;Joint   ;", " " + std::string(41, '-'),
              "       12;      M1  ;       0.85;J1"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each case has its own device, unit and file name because devices stay defined. The five
    // cases just fit the five places.
    const std::string dev = "D" + std::to_string(++n), file = "LONG" + std::to_string(n);
    FileDevice(dev.c_str(), 40 + n, c.device, 131, "", file.c_str());
    int t = Define("LONG", c.mode,
                   {{{"Loadcase", "I", 4, 0}, {"Membername", "A", 4, 0}, {"Usagefactor", "F", 6, 2},
                     {"Joint", "A", 8, 0}}});
    if (c.mode == 1) {
      // The titles are 8, 10 and 11 characters long and the last field is 8 wide, so with one
      // blank between them the columns start at 1, 10, 21 and 33 and end at 40, the number of
      // dashes. The CSV form has four semicolons in place of three blanks, hence 41.
      const int cols[] = {1, 10, 21, 33};
      for (int i = 0; i < 4; ++i) PTFPOS(t, 1, i + 1, cols[i], st);
    }
    End(t);
    Activate("LONG");
    PTPIVA(t, 1, 1, 12, st);
    PTPCVA(t, 1, 2, "M1", st);
    PTPRVA(t, 1, 3, 0.85, st);
    PTPCVA(t, 1, 4, "J1", st);
    PTWREC(t, st);
    EXPECT_EQ(st, 0);
    // The file is closed before it is read back from disk.
    PTCLOS(true, 0, st);
    std::vector<std::string> l = FileLines(file + (c.device == 2 ? ".csv" : ".LIS"));
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 3, l.end()), c.lines);
    // Without this the next PTBTAB would report the name as existing and the table would keep the
    // mode of the previous case.
    PTDTAB("LONG", st);
  }
}

// A file device narrower than the heading texts' room keeps the date, time
// and page label of its headings and prints the table.
TEST_F(TableTest, NarrowFileDeviceCutsItsHeadings) {
  PTHEAD("QUELM", "KOLVANTER", "T", "3.6-02", " ", " ", "30-MAY-2011", 0, {}, st);
  ASSERT_EQ(st, 0);
  MemoryDevice(40);
  int t = Define("NAR", 2, {{{"A", "I", 4, 0}}});
  PTTHLN(t, "Header line", st);
  End(t);
  Activate("NAR");
  PTWLIN(t, "TEXT", st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> body = Body();
  // Two main heading lines (the program line and a blank one), the sub
  // heading, each followed by an empty line, then the text.
  ASSERT_EQ(body.size(), 6u);
  EXPECT_EQ(body[0].substr(0, 7), " DATE: ");
  EXPECT_EQ(body[0].substr(18, 7), " TIME: ");
  EXPECT_EQ(body[0].substr(29), "PAGE:     1");
  // The labels keep their distance from the right edge: 40 - 12 = 28 for the page and 40 - 16 = 24
  // for the sub page, plus the carriage-control blank in the record. The header line text is not
  // printed at this width.
  EXPECT_EQ(body[3], " " + std::string(24, ' ') + "SUB PAGE:     1");
  EXPECT_EQ(body[5], " TEXT");
}

TEST_F(TableTest, ChainedModeShiftsNarrowLinesRight) {
  MemoryDevice();
  int t = Define("CHN", 2, {{{"A", "I", 3, 0}, {"B", "I", 3, 0}}, {{"C", "A", 2, 0}}});
  End(t);
  Activate("CHN");
  PTPIVA(t, 1, 1, 1, st);
  PTPIVA(t, 1, 2, 22, st);
  PTPCVA(t, 2, 1, "XY", st);
  PTWREC(t, st);
  // The first line is 3 + 1 + 3 = 7 wide. The two-wide field of the second line is moved to
  // columns 6 and 7 so that both lines end together.
  std::vector<std::string> want{"   A   B", "      C", " -------", "   1  22", "      XY"};
  EXPECT_EQ(Body(), want);
}

TEST_F(TableTest, WideRecordWrapsOntoContinuationLines) {
  // Two boxes of 8 and the blank between them take 17 columns; a third would need 26, more than
  // the device's 20.
  MemoryDevice(20);
  int t = Define("WRP", 2, {{{"AAA", "A", 8, 0}, {"BBB", "A", 8, 0}, {"CCC", "A", 8, 0}}});
  End(t);
  Activate("WRP");
  PTPCVA(t, 1, 1, "a", st);
  PTPCVA(t, 1, 2, "b", st);
  PTPCVA(t, 1, 3, "c", st);
  PTWREC(t, st);
  // The third box starts a new line and ends with the widest line (17).
  std::vector<std::string> want{" AAA      BBB", "          CCC", " -----------------",
                                " a        b", "          c"};
  EXPECT_EQ(Body(), want);
}

TEST_F(TableTest, GroupTitlesOverTheirMembers) {
  MemoryDevice();
  struct Case {
    const char* group;
    std::string row;
  } cases[] = {
      {"GRP", "      /--GRP--/"},   // 6 spare columns
      {"GROUP", "      /GROUP  /"}, // 4 spare
      {"GROUPS", "       GROUPS"},  // 3 spare: centred
      {"VERYLONGNAME", "      VERYLONGN"},
  };
  // The group covers the second and third field, 4 + 1 + 4 = 9 columns. "GROUP" leaves 4 spare, so
  // slashes frame it and dashes do not fit on both sides; longer titles lose the slashes and are
  // cut at nine.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    int t = Define("GRPT", 2, {{{"A", "A", 4, 0}, {"B", "A", 4, 0}, {"C", "A", 4, 0}}});
    // The record is ended before the group is defined, as group members are fields that already
    // exist; PTETAB then ends the table.
    PTEREC(t, st);
    int g = 0;
    PTDGRP(t, c.group, "", g, st);
    EXPECT_EQ(st, 0);
    PTGMEM(t, g, 1, 3, st);
    EXPECT_EQ(st, 0);
    // Members have to be neighbours: field 1 is refused while only field 3 is in the group. Field
    // 2 is accepted once, and a second time gives 75.
    PTGMEM(t, g, 1, 1, st);
    EXPECT_EQ(st, 76);
    PTGMEM(t, g, 1, 2, st);
    EXPECT_EQ(st, 0);
    PTGMEM(t, g, 1, 2, st);
    EXPECT_EQ(st, 75);
    PTETAB(t, st);
    EXPECT_EQ(st, 0);
    Activate("GRPT");
    ASSERT_GE(gPt.headingRows.size(), 2u);
    // The stored rows have no carriage-control blank, so it is taken off the expected row.
    EXPECT_EQ(gPt.headingRows[0], c.row.substr(1));
    EXPECT_EQ(gPt.headingRows[1], "A    B    C");
    PTDTAB("GRPT", st);
  }
}

// ---- field values -------------------------------------------------------------

TEST_F(TableTest, FieldValuesInTheirWidths) {
  MemoryDevice();
  int t = Define("VAL", 1, {{{"I", "I", 5, 0}, {"F", "F", 10, 2}, {"E", "E", 0, 0}, {"J", "I", 9, 0}}});
  const int cols[] = {1, 10, 25, 40};
  for (int i = 0; i < 4; ++i) PTFPOS(t, 1, i + 1, cols[i], st);
  End(t);
  Activate("VAL");
  struct Case {
    int seq;
    double value;
    const char* want;
  } cases[] = {
      {1, 12345, "12345"},           {1, -12345, "*****"},          {1, -1234, "-1234"},
      {1, 0, "    0"},               {2, 9999999.99, "9999999.99"}, {2, 10000000.0, "**********"},
      {2, -999999.99, "-999999.99"}, {2, -1000000.0, "**********"}, {2, 3.14159, "      3.14"},
      {3, 12346.0, " 1.235E+04"},    {3, -0.5, "-5.000E-01"},       {4, 999999999, "999999999"},
      {4, -99999999, "-99999999"},
  };
  // A number that does not fit fills its field with asterisks. -12345 needs six columns in a field
  // of five; 10000000.00 needs eleven in a field of ten, while 9999999.99 just fits.
  for (const Case& c : cases) {
    if (c.seq == 1 || c.seq == 4) PTPIVA(t, 1, c.seq, static_cast<int>(c.value), st);
    else PTPRVA(t, 1, c.seq, c.value, st);
    EXPECT_EQ(st, 0);
    PTWREC(t, st);
    std::string line = Printed().back().substr(1);
    // The record may end before the field does, so it is padded. 60 columns reach past the last
    // field, which ends at 40 + 9 - 1 = 48.
    line.resize(60, ' ');
    int w = static_cast<int>(std::string(c.want).size());
    EXPECT_EQ(line.substr(static_cast<std::size_t>(cols[c.seq - 1] - 1), static_cast<std::size_t>(w)), c.want)
        << c.value;
  }
  // Value calls are tied to the field type and do not convert: a real for an integer field, an
  // integer for a real field and a text for an integer field each have their own status.
  PTPRVA(t, 1, 1, 1.0, st);
  EXPECT_EQ(st, 113);
  PTPIVA(t, 1, 2, 1, st);
  EXPECT_EQ(st, 107);
  PTPCVA(t, 1, 1, "X", st);
  EXPECT_EQ(st, 114);
  PTPIVA(t, 2, 1, 1, st);
  EXPECT_EQ(st, 39);
  PTPIVA(t, 1, 5, 1, st);
  EXPECT_EQ(st, 45);
  PTPIVA(t + 1, 1, 1, 1, st);
  EXPECT_EQ(st, 101);
}

TEST_F(TableTest, RepeatedValuesOfTheChainAreSuppressed) {
  MemoryDevice();
  int t = Define("SUP", 2, {{{"Memb", "A", 4, 0}, {"Pos", "I", 3, 0}, {"N", "I", 3, 0}}});
  PTLDEP(t, 1, 1, st);
  PTLDEP(t, 1, 2, st);
  End(t);
  Activate("SUP");
  const std::tuple<const char*, int, int> rows[] = {
      {"M1", 1, 1}, {"M1", 1, 2}, {"M1", 2, 3}, {"M2", 2, 4}, {"M2", 2, 5}};
  for (const auto& [m, p, n] : rows) {
    PTPCVA(t, 1, 1, m, st);
    PTPIVA(t, 1, 2, p, st);
    PTPIVA(t, 1, 3, n, st);
    PTWREC(t, st);
  }
  std::vector<std::string> body = Body();
  // Only the chained fields are left blank on a repeat. Pos is 2 in both the third and the fourth
  // record, but it is printed again in the fourth because Memb, which stands before it in the
  // chain, has changed.
  std::vector<std::string> want{" Memb Pos   N", " ------------", " M1     1   1", "            2",
                                "        2   3", " M2     2   4", "            5"};
  EXPECT_EQ(body, want);
}

// ---- whole print files ------------------------------------------------------------

TEST_F(TableTest, PrintFileWithHeadingPageAndHeadings) {
  // The prefix "out/" names a directory that has to exist when activation opens the file.
  std::filesystem::create_directories("out");
  PTHEAD("QUELM", "KOLVANTER", "Postprocessing of Frame Structures", "3.6-02", " ", " ",
         "30-MAY-2011", 0, {}, st);
  ASSERT_EQ(st, 0);
  int dev = FileDevice("FILE", 21, 0, 79, "out/", "REP");
  int t = Define("TST", 3, {{{"Num", "I", 5, 0}, {"Val", "F", 8, 2}, {"Name", "A", 8, 0}}});
  End(t);
  Activate("TST");
  PTPIVA(t, 1, 1, 12345, st);
  PTPRVA(t, 1, 2, 3.14159, st);
  PTPCVA(t, 1, 3, "M1", st);
  PTWREC(t, st);
  EXPECT_EQ(st, 0);
  PTCLOS(false, dev, st);
  EXPECT_EQ(st, 0);

  std::vector<std::string> l = FileLines("out/REP.LIS");
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[0][0], '1');  // the heading page starts a new page
  auto ff = std::find(l.begin(), l.end(), std::string("\f"));
  ASSERT_NE(ff, l.end());
  std::vector<std::string> page(ff + 1, l.end());
  // One page heading line, two blank lines, the titles, the dashes and one record. In mode 3 the
  // widths 5, 8 and 8 with two blanks give 23 dashes.
  ASSERT_EQ(page.size(), 6u);
  std::string h = page[0].substr(1);
  EXPECT_EQ(h[2], '-');  // DD-MON-YYYY in columns 1-11
  EXPECT_EQ(h[14], ':');  // hh:mm in columns 13-17
  // "PAGE: " from column 68, the page number in column 78.
  EXPECT_EQ(h.substr(18), "PROGRAM: QUELM    KOLVANTER 3.6-02  30-MAY-2011  PAGE:     1");
  std::vector<std::string> rest(page.begin() + 1, page.end());
  std::vector<std::string> want{" ", " ", "   Num   Val    Name", " " + std::string(23, '-'),
                                " 12345     3.14 M1"};
  EXPECT_EQ(rest, want);
}

TEST_F(TableTest, CsvFileHasSemicolonsBetweenFields) {
  FileDevice("CSVFILE", 23, 2, 131, "", "DATA");
  int t = Define("CSV", 2, {{{"A", "A", 4, 0}, {"B", "A", 4, 0}, {"C", "A", 4, 0}}});
  End(t);
  Activate("CSV");
  PTPCVA(t, 1, 1, "x", st);
  PTPCVA(t, 1, 2, "y", st);
  PTPCVA(t, 1, 3, "z", st);
  PTWREC(t, st);
  PTPCVA(t, 1, 1, "xxxx", st);
  PTPCVA(t, 1, 2, "yyyy", st);
  PTPCVA(t, 1, 3, "zzzz", st);
  PTWREC(t, st);
  PTCLOS(true, 0, st);
  std::vector<std::string> l = FileLines("DATA.csv");
  ASSERT_GE(l.size(), 4u);
  std::vector<std::string> tail(l.end() - 4, l.end());
  std::vector<std::string> want{" A   ;B   ;C   ;", " " + std::string(15, '-'), " x   ;y   ;z",
                                " xxxx;yyyy;zzzz"};
  // The title row closes with a semicolon but the value rows have them only between fields. Three
  // fields of 4 and three semicolons make the 15 dashes, and blanks after the last value are not
  // written.
  EXPECT_EQ(tail, want);
}

TEST_F(TableTest, OpenFailureIsReportedAndRetried) {
  FileDevice("FILE", 21, 0, 131, "no/such/dir/", "REP");
  int t = Define("TST", 2, {{{"A", "I", 4, 0}}});
  End(t);
  // Activation is the point where the file is opened, so the missing directory shows up here. The
  // table does not become active, and writing to it is then refused with 101.
  PTATAB("TST", t, st);
  EXPECT_EQ(st, 120);
  EXPECT_FALSE(gPt.devices[0].fileOpen);
  PTWLIN(t, "X", st);
  EXPECT_EQ(st, 101);
}

// A program heading of six lines fits the page: the main heading takes
// its first five, and each line is cut to the room of the page width.
TEST_F(TableTest, LongProgramHeadingDoesNotStopTheRun) {
  std::string extra(60, 'X');
  std::vector<std::string_view> lines(4, extra);
  PTHEAD("QUELM", "KOLVANTER", "T", "3.6-02", " ", " ", "30-MAY-2011", 4, lines, st);
  ASSERT_EQ(st, 0);
  MemoryDevice(79);
  int t = Define("HDG", 2, {{{"A", "I", 4, 0}}});
  // These 60 characters also exceed the 44 that a sub heading holds at 79 columns, where SUBHDG
  // itself would stop the program.
  PTTHLN(t, std::string(60, 'S'), st);
  End(t);
  Activate("HDG");
  EXPECT_EQ(zentas::gPage.mainLines, 5);
  PTWLIN(t, "TEXT", st);
  std::vector<std::string> l = Printed();
  ASSERT_GE(l.size(), 6u);
  // The text starts at column 18 after the carriage-control blank, hence 19, and 48 of its 60
  // characters remain.
  EXPECT_EQ(l[3].substr(19), std::string(48, 'X'));
  PTHEAD("Q", "P", "T", "V", " ", " ", "D", 5, lines, st);
  EXPECT_EQ(st, 3);
}

// ---- screen output and the page hand-off -------------------------------------------

class ScreenTest : public TableTest {
 protected:
  int Screen(int pageLength) {
    int dev = 0;
    PTDDEV("SCREEN", 6, 1, dev, st);
    // Width 0 keeps the screen's default of 79 columns.
    PTSDEV(dev, pageLength, 0, st);
    PTNDEV("SCREEN", dev, st);
    PTRLIN();
    int t = Define("SCR", 2, {{{"A", "I", 4, 0}}});
    End(t);
    return Activate("SCR");
  }
};

TEST_F(ScreenTest, StopAnswerEndsThePrint) {
  AnswerPageEnd(2);
  int t = Screen(5);
  testing::internal::CaptureStdout();
  bool stopped = false;
  int written = 0;
  for (int i = 1; i <= 10 && !stopped; ++i) {
    // A page of 5 shows four lines. The fifth call finds the page full and gets the stop answer,
    // so its line is not printed although the status is 0; only PTPEND tells the caller to leave
    // the loop.
    PTWLIN(t, "LINE " + std::to_string(i), st);
    EXPECT_EQ(st, 0);
    stopped = strlib::IsTrue(PTPEND());
    if (!stopped) ++written;
  }
  PTWLIN(t, "AFTER", st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> out = SplitLines(testing::internal::GetCapturedStdout());
  EXPECT_TRUE(stopped);
  EXPECT_EQ(written, 4);
  EXPECT_EQ(out, (std::vector<std::string>{"LINE 1", "LINE 2", "LINE 3", "LINE 4"}));
  // The stop stays in force: the line after it was accepted without being printed, and PTPEND
  // still answers true.
  EXPECT_TRUE(strlib::IsTrue(PTPEND()));
}

TEST_F(ScreenTest, AbortNeedsPtpendBeforeTheNextLine) {
  AnswerPageEnd(0);
  int t = Screen(3);
  testing::internal::CaptureStdout();
  PTWLIN(t, "ONE", st);
  PTWLIN(t, "TWO", st);
  PTWLIN(t, "THREE", st);  // the page is full: the user aborts
  EXPECT_EQ(st, 0);
  PTWLIN(t, "FOUR", st);
  EXPECT_EQ(st, -8);
  // This call clears the -8 state but returns false, as an abort is not a stop. Later lines and
  // records are accepted with status 0 and still print nothing, so the output ends with "TWO".
  EXPECT_FALSE(strlib::IsTrue(PTPEND()));
  PTWLIN(t, "FIVE", st);
  EXPECT_EQ(st, 0);
  PTWREC(t, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> out = SplitLines(testing::internal::GetCapturedStdout());
  EXPECT_EQ(out, (std::vector<std::string>{"ONE", "TWO"}));
  // 7 is none of the three answers a page end may give, and PTSEND reports that as status 100.
  AnswerPageEnd(7);
  PTSEND(st);
  EXPECT_EQ(st, 100);
}

TEST_F(ScreenTest, HeadingOnlyWhenAskedForAndNoNomenclature) {
  int t = Screen(20);
  testing::internal::CaptureStdout();
  PTWLIN(t, "FIRST", st);
  // A text line alone brings no column heading. This call asks for it, and as the lines fit on the
  // screen it is written below "FIRST" without a new page.
  PTNPAG(t, 2, st);
  PTPIVA(t, 1, 1, 7, st);
  PTWREC(t, st);
  PTNOMN(t, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> out = SplitLines(testing::internal::GetCapturedStdout());
  EXPECT_EQ(out, (std::vector<std::string>{"FIRST", "   A", "----", "   7"}));
}

// ---- texts, nomenclature, parameter lists ----------------------------------------------

TEST_F(TableTest, WrappedTexts) {
  MemoryDevice(30);
  int t = Define("TXT", 2, {{{"A", "I", 4, 0}}});
  End(t);
  Activate("TXT");
  // Starts the page first, so that the eject is not among the lines counted for the first case.
  PTWLIN(t, "START", st);
  struct Case {
    std::string label;
    std::string text;
    int indent, hang, status;
    std::vector<std::string> lines;
  } cases[] = {
      {"", "One.BR.Two", 0, 1, 0, {" One", " Two"}},
      {"", "One.sp.Two", 0, 1, 0, {" One", " ", " Two"}},
      {"Key", "a text that needs more than one line to be shown", 2, 8, 0,
       {"   Key    a text that needs", "          more than one line to", "          be shown"}},
      {"", "well-known words-that-wrap-around-here", 0, 1, 0,
       {" well-known words-that-wrap-", " around-here"}},
      {"", std::string(40, 'W'), 0, 1, 103, {}},
      {"", "x", 16, 1, 104, {}},
      {std::string(31, 'L'), "x", 0, 1, 102, {}},
  };
  // The hang is a column counted from 1 after the indent: with indent 2 and hang 8 the text begins
  // after 9 columns, so "more than one line to" with its 21 characters exactly fills the 30. Lines
  // may also break after a hyphen. A word wider than the line, too large an indent or too long a
  // label is refused before anything is printed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t before = Printed().size();
    PTWTXT(t, c.label, c.text, c.indent, c.hang, 0, st);
    EXPECT_EQ(st, c.status);
    std::vector<std::string> l = Printed();
    EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<long>(before), l.end()), c.lines);
  }
}

TEST_F(TableTest, NomenclatureOnAPrintFile) {
  MemoryDevice(40);
  int t = Define("NOM", 2,
                 {{{"Memb", "A", 8, 0, "Member name"}, {"Ufac", "F", 6, 2, "Usage factor of the member check"},
                   {"X", "I", 3, 0}}});
  PTNOMT(t, "Extra note.", st);
  PTEREC(t, st);
  int g = 0;
  PTDGRP(t, "Result", "Check results", g, st);
  PTGMEM(t, g, 1, 2, st);
  PTETAB(t, st);
  Activate("NOM");
  PTNOMN(t, st);
  EXPECT_EQ(st, 0);
  // Ufac is listed under its group instead of in field order, and X has no explanation, so its
  // name stands alone. The text of Ufac breaks before "member", which would run past column 40.
  std::vector<std::string> want{" ",
                                " ",
                                " NOMENCLATURE:",
                                " ",
                                " Memb      Member name",
                                " ",
                                " Result    Check results",
                                "      Ufac      Usage factor of the",
                                "                member check",
                                " X",
                                " ",
                                " Extra note."};
  EXPECT_EQ(Body(), want);
}

// A table whose records are followed by separator lines runs over several
// pages: a page that a separator line starts is a continuation of the table
// and carries the column headings, unless the repeat switch is off; lines
// before the first record (a note) never bring the headings.
TEST_F(TableTest, ContinuationPagesStartedByALineCarryTheHeadings) {
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat ? "repeat on" : "repeat off");
    // The device and table of the first pass stay defined, so the second pass needs names and a
    // unit of its own.
    const int dev = MemoryDevice(40, repeat ? 22 : 23, repeat ? "MEM" : "MEM2");
    PTSDEV(dev, 12, 0, st);
    int t = Define(repeat ? "SEPON" : "SEPOFF", 3, {{{"Num", "I", 5, 0}}});
    End(t);
    Activate(repeat ? "SEPON" : "SEPOFF");
    PTRHDG(t, repeat, st);
    // Fourteen notes overrun the page of 12, so a note starts a page before any record has been
    // written.
    for (int i = 0; i < 14; ++i) PTWLIN(t, " note", st);
    PTNPAG(t, 2, st);
    for (int i = 1; i <= 20; ++i) {
      PTPIVA(t, 1, 1, i, st);
      PTWREC(t, st);
      PTWLIN(t, " -----", st);
      ASSERT_EQ(st, 0);
    }
    // Pages, each from its eject; the first holds the notes only.
    std::vector<std::vector<std::string>> pages;
    for (const std::string& line : Printed()) {
      if (line == "\f" || pages.empty()) pages.emplace_back();
      pages.back().push_back(line);
    }
    int continued = 0, headed = 0;
    for (const std::vector<std::string>& page : pages) {
      // Finds the first table line of the page: a separator, or a line of digits and blanks with
      // at least one digit. Notes, blank lines and the column title do not match, and a page
      // without such a line is skipped.
      const auto first = std::find_if(page.begin(), page.end(), [](const std::string& l) {
        return l == " -----" || (l.find_first_not_of(' ') != std::string::npos &&
                                 l.find_first_not_of(" 0123456789") == std::string::npos);
      });
      if (first == page.end()) continue;
      ++continued;
      // The search stops at the first table line and returns that position when nothing is found,
      // so only a title standing above the data counts as a heading.
      const bool heading = std::find(page.begin(), first, std::string("   Num")) != first;
      headed += heading ? 1 : 0;
      if (*first == " -----") {
        EXPECT_EQ(heading, repeat) << testing::PrintToString(page);
      }
    }
    // Twenty records and their lines fill several pages, some of them
    // started by a separator line.
    EXPECT_GT(continued, 3);
    // This covers the pages that a record starts as well: with the switch on each page with table
    // lines has the heading, with it off none has.
    EXPECT_EQ(headed, repeat ? continued : 0) << testing::PrintToString(pages);
  }
}

TEST_F(TableTest, ParameterListPrintsNameValuePairs) {
  MemoryDevice();
  int t = Begin("PAR", 1);
  int list = 0;
  PTBPAR(t, "PARAMETERS", list, st);
  ASSERT_EQ(st, 0);
  PTDPAR(list, "LONGNAME", "F", st);
  PTDPAR(list, "B", "I", st);
  EXPECT_EQ(st, 0);
  End(t);
  Activate("PAR");
  // Values are passed as floats whatever the type of the parameter. The type given to PTDPAR sets
  // the form, so 7.0 prints as 7 for "I" and 2.5 as 2.500 for "F", and the name is cut to seven
  // characters.
  const float values[] = {2.5f, 7.0f};
  PTWPAR(list, 2, values, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> l = Printed();
  ASSERT_GE(l.size(), 3u);
  std::vector<std::string> tail(l.end() - 3, l.end());
  std::vector<std::string> want{"  PARAMETERS", "  LONGNAM =      2.500       B =        7", " "};
  EXPECT_EQ(tail, want);
}

// ---- attributes and dump ------------------------------------------------------------

TEST_F(TableTest, AttributesFallBackToTableDefaults) {
  int t = Define("DEF", 2, {{{"F", "F", 4, 0}, {"I", "I", 0, 0}}});
  // The default width is set after the fields are defined but before the table ends, and the
  // integer field defined with width 0 still receives it.
  PTIWID(t, 6, st);
  End(t);
  int f = DescOf(t, 1, 1);
  EXPECT_EQ(PTGFPR(t, f, kADecimals), 3);  // decimals 0 means the default
  EXPECT_EQ(Attribute(DescOf(t, 1, 2), kAWidth), 6);
  EXPECT_EQ(PTGFPR(t, f, kAExpDigits), 2);
}

using TableDeathTest = TableTest;

TEST_F(TableDeathTest, DescriptorOutOfRangeDumpsAndStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int t = Define("DMP", 2, {{{"A", "I", 4, 0}}});
  End(t);
  // The child runs the whole test again, so it defines the table itself before the stop. Its dump
  // lands in the directory that parent and child share, and the parent reads it by its full path
  // because the child has recreated that directory.
  EXPECT_EXIT(PTGFPR(t, 999, 1), testing::ExitedWithCode(1), "");
  std::vector<std::string> dump = FileLines((dir_ / "PTDUMP.DMP").string());
  ASSERT_GE(dump.size(), 8u);
  EXPECT_EQ(dump[0], " Number of tables                         :       1");
  EXPECT_EQ(dump[3], " Number of fields used in field buffer    :       5");
  EXPECT_NE(std::find(dump.begin(), dump.end(), " DMP"), dump.end());
  EXPECT_NE(std::find(dump.begin(), dump.end(), " Table number    1, with the following specification:"),
            dump.end());
}

}  // namespace
