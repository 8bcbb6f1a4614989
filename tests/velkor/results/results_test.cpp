// The record-level interface to results files: status texts, the start of
// the data handling system, the declaration, opening and close of results
// files, and the extensions of the interface-file kinds.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {
namespace {

using pool::Word;

// The texts of the status codes: one text whatever the sign; codes without
// one, and codes outside 7301 ... 7356, give the undefined-message text
// with the code right-aligned in columns 28 ... 36.
TEST(StatusTexts, CodesGiveTheirTextOrTheUndefinedMessage) {
  const std::string undefined = "ERROR MESSAGE NOT DEFINED, ";
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {7304, "Data group longer than buffer."},
      {-7304, "Data group longer than buffer."},
      {7301, "End of result file."},
      {7356, "Record is empty or destroyed."},
      {7342, "Result data with same reference already exists."},
      {7347, "Result data with same reference already exists."},
      {-7349, "Error closing direct access results file."},
      {7320, undefined + "     7320"},
      {7357, undefined + "     7357"},
      {7300, undefined + "     7300"},
      {0, undefined + "        0"},
      {17305, undefined + "    17305"},
      {-7399, undefined + "    -7399"},
  };
  for (const Case& c : cases) {
    std::array<char, 72> text;
    text.fill('x');
    EMSG73(c.code, text);
    EXPECT_EQ(std::string(text.data(), text.size()), c.text + std::string(72 - c.text.size(), ' '))
        << c.code;
  }
  // A text shorter than 36 characters takes as much of the code as fits.
  std::array<char, 30> shortText;
  EMSG73(7399, shortText);
  EXPECT_EQ(std::string(shortText.data(), shortText.size()), undefined + "   ");
}

TEST(Extensions, KeptPerKindAndSetAtRunTime) {
  VkrsltResetForTest();
  std::array<char, 8> ext;
  const auto query = [&](std::string_view kind) {
    QIFEXT(kind, ext);
    return std::string(ext.data(), ext.size());
  };
  EXPECT_EQ(query("FEM"), ".FEM    ");
  EXPECT_EQ(query("QIN"), ".QIN    ");
  EXPECT_EQ(query("QIU"), ".QIU    ");
  std::array<char, 4> dat{'.', 'D', 'A', 'T'};
  QIFEXT("SET-QIF", dat);
  EXPECT_EQ(query("QIF"), ".DAT    ");
  // A query compares three characters only.
  VkrsltResetForTest();
  EXPECT_EQ(query("QIFXYZ"), ".QIF    ");
  VkrsltResetForTest();
}

TEST(Extensions, UnknownKindIsReportedAndGivesABlankExtension) {
  VkrsltResetForTest();
  notika::MsgResetForTest();
  // Five stars: the first line shows a severity up to 5.
  int nstars = 5, mstaru = 5;
  notika::MSGINI(6, nstars, mstaru);
  static std::vector<std::pair<int, std::string>> said;
  said.clear();
  notika::MsgSetOutput([](int level, int, std::string_view text) {
    said.emplace_back(level, std::string(text));
  });
  std::array<char, 8> ext;
  ext.fill('x');
  QIFEXT("XYZ", ext);
  EXPECT_EQ(std::string(ext.data(), ext.size()), std::string(8, ' '));
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0], (std::pair<int, std::string>{-1, "***** QIFEXT called with unknown file type: XYZ"}))
      << "severity 5";
  notika::MsgSetOutput(nullptr);
  notika::MsgResetForTest();
}

TEST(Version, IdentificationOfTheLibrary) {
  std::array<std::array<char, 40>, 6> t;
  VERSION_5(t[0], t[1], t[2], t[3], t[4], t[5]);
  std::vector<std::string> got;
  for (const auto& x : t) got.emplace_back(strlib::Trimmed(std::string_view(x.data(), x.size())));
  EXPECT_EQ(got, (std::vector<std::string>{"VELKOR", "General Finite Element Library", "8.4-02",
                                           "Linux C++20 build", "", "30-MAY-2011"}));
  EXPECT_EQ(t[4][0], ' ');
}

// The library end to end: start as the application does, open a new
// results file, allocate, write, flush, close, reopen it and read back.
TEST_F(ResultsTest, WrittenDataComesBackAfterCloseAndReopen) {
  Qiftol(4);
  std::array<char, 8> status;
  strlib::AssignPadded(status, "NEW");
  OPEN73(1, "", "model", ".qin", status);
  ASSERT_EQ(std::string(status.data(), 8), "EMPTY   ");

  const std::vector<float> singles = Values(3000, -2.0f);
  const std::int64_t ps = WriteArea(1, singles);
  std::int64_t f = 1;
  const std::int64_t pd = IAMD03(f, 700);
  std::vector<double> doubles(700);
  for (std::size_t i = 0; i < doubles.size(); ++i) doubles[i] = 1.0 / (1.0 + static_cast<double>(i));
  std::int64_t ipt = pd;
  MAWT02(1, ipt, 700, doubles);
  ASSERT_EQ(vk.IERR, 0);
  const std::int64_t end = ICDR00(10, 15);  // IPL1 of file 1
  FLSH02(1);
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 14), 0);

  // Data but no result database: the file opens for input, not as results.
  strlib::AssignPadded(status, "OLD");
  OPEN73(1, "", "model", ".qin", status);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(std::string(status.data(), 8), "OLD     ");
  std::vector<float> singlesBack(3000);
  ipt = ps;
  MARS02(1, ipt, 3000, singlesBack);
  EXPECT_EQ(singlesBack, singles);
  std::vector<double> doublesBack(700);
  ipt = pd;
  MARD02(1, ipt, 700, doublesBack);
  EXPECT_EQ(doublesBack, doubles);
  ASSERT_EQ(vk.IERR, 0);
  // The account came back from the file: a new area follows the old ones.
  EXPECT_EQ(ICDR00(10, 15), end);
  f = 1;
  EXPECT_GE(IAMS03(f, 10), 2 * (end - 1) + 1);
}

// A result database as the saver leaves it: the identification, a
// "RESULTS" entry and the end entry.
void WriteResultDatabase(const std::string& name) {
  Records().velkor(7, 34).name("RESULTS").v({5, 1, 0, 0, 0}).end().write(name);
}
// A file that holds data but no result database.
void WriteEmptyKeyTable(const std::string& name) { Records().velkor(7, 34).end().write(name); }

class DeclareTest : public ResultsTest {
 protected:
  // MD-file n opened "OLD" under `name` on the unit the toolkit keeps.
  std::string OpenOld(int n, const std::string& name) {
    return Open(n, "OLD", name, qif.mdUnits[static_cast<std::size_t>(n)]);
  }
  static int Sres73(int in, std::string_view inKind, int out, std::string_view outKind,
                    int print = 0) {
    int ierr = -99;
    SRES73(in, inKind, out, outKind, print, ierr);
    return ierr;
  }
  static std::string Kind(std::int64_t s) { return std::string(Slot(s).fileKind.trimmed()); }
};

TEST_F(DeclareTest, SameVelkorFileForInputAndOutputTakesOneSlot) {
  Qiftol(5);
  WriteResultDatabase("res.qin");
  ASSERT_EQ(OpenOld(5, "res.qin"), "RESULTS");
  EXPECT_EQ(Sres73(5, "VELKOR", 5, "VELKOR"), 0);
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(vkrslt.curOut, 1);
  EXPECT_EQ(Slot(1).fileNo, 5);
  EXPECT_EQ(Kind(1), "VELKOR");
  EXPECT_EQ(Slot(2).fileNo, 0);
  // The header state is ready for the file's data groups.
  EXPECT_EQ(vkrslt.scanSetting, 1);
  EXPECT_EQ(vkrslt.sharedArray, 7);
  EXPECT_EQ(vkrslt.nScratch, 2);
  EXPECT_EQ(vkrslt.scratchArray[1], 8);
  EXPECT_EQ(vkrslt.scratchArray[2], 9);
  // Print switch 1: the key-table check says what the file is.
  VkrsltResetForTest();
  ClearOut();
  EXPECT_EQ(Sres73(5, "VELKOR", 0, "DEFAULT", 1), 0);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     MD-file:    5 is direct access Results file.",
                                 "     Input  result file is VELKOR MD-file   5"}));
}

TEST_F(DeclareTest, FileWithoutResultDatabaseIsDeclaredWithAWarning) {
  Qiftol(2);
  WriteEmptyKeyTable("plain.qin");
  ASSERT_EQ(OpenOld(1, "plain.qin"), "EMPTY");
  ClearOut();
  EXPECT_EQ(Sres73(1, "VELKOR", 1, "VELKOR", 1), kRsNoResultDatabase);
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(vkrslt.curOut, 1);
  EXPECT_EQ(Slot(1).fileNo, 1);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_TRUE(Contains(RTrimmed(Out()), "     MD-file:    1 is empty."));
}

// Every VELKOR file that becomes the input has its key table checked, not
// only the first of the run: a second file without result database is
// reported as such.
TEST_F(DeclareTest, SecondInputFileHasItsKeyTableCheckedToo) {
  Qiftol(2);
  WriteResultDatabase("res.qin");
  WriteEmptyKeyTable("plain.qin");
  ASSERT_EQ(OpenOld(1, "res.qin"), "RESULTS");
  ASSERT_EQ(Sres73(1, "VELKOR", 0, "DEFAULT"), 0);
  ASSERT_EQ(OpenOld(2, "plain.qin"), "EMPTY");
  EXPECT_EQ(Sres73(2, "VELKOR", 0, "DEFAULT"), kRsNoResultDatabase);
  EXPECT_EQ(vkrslt.curIn, 2);
  // Back to the first: found again, and checked again.
  EXPECT_EQ(Sres73(1, "VELKOR", 0, "DEFAULT"), 0);
  EXPECT_EQ(vkrslt.curIn, 1);
}

TEST_F(DeclareTest, SlotsOfKindsNumbersAndTheFullTable) {
  Qiftol(1);
  // The same number of another kind takes a slot of its own.
  EXPECT_EQ(Sres73(21, "FORMATTED", 21, "UNFORMATTED"), 0);
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(vkrslt.curOut, 2);
  EXPECT_EQ(Kind(1), "FORMATTED");
  EXPECT_EQ(Kind(2), "UNFORMATTED");
  EXPECT_EQ(Slot(2).chunkLen, 1024) << "an UNFORMATTED output is written in blocks";
  EXPECT_EQ(Slot(1).chunkLen, 0);
  // "CURRENT" hands the numbers back and changes nothing.
  int in = 0, out = 0, ierr = 0;
  SRES73(in, "CURRENT", out, "CURRENT", 0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(in, 21);
  EXPECT_EQ(out, 21);
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(vkrslt.curOut, 2);
  // Fill the table: units 22 ... 29 as inputs.  The last takes slot 10,
  // and then its output side, "DEFAULT", meets the full table.
  for (int u = 22; u <= 28; ++u) ASSERT_EQ(Sres73(u, "FORMATTED", 0, "DEFAULT"), 0) << u;
  EXPECT_EQ(Sres73(29, "FORMATTED", 0, "DEFAULT"), kRsNoFreeSlot);
  EXPECT_EQ(vkrslt.curIn, 10);
  EXPECT_EQ(Slot(10).fileNo, 29);
  // A known file is found, but a side that names no known file, even
  // "DEFAULT", meets the full table.
  EXPECT_EQ(Sres73(21, "FORMATTED", 0, "DEFAULT"), kRsNoFreeSlot);
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(Sres73(21, "FORMATTED", 21, "UNFORMATTED"), 0);
  ClearOut();
  EXPECT_EQ(Sres73(0, "DEFAULT", 0, "DEFAULT", 1), kRsNoFreeSlot);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     MD-file:    0 is empty."}));
  EXPECT_EQ(Sres73(30, "FORMATTED", 0, "DEFAULT"), kRsNoFreeSlot);
  EXPECT_EQ(vkrslt.curIn, 1) << "the input side is left as it was";
  // 7399 has no text of its own.
  std::array<char, 40> text;
  EMSG73(kRsNoFreeSlot, text);
  EXPECT_EQ(std::string(text.data(), 36), "ERROR MESSAGE NOT DEFINED,      7399");
}

TEST_F(DeclareTest, NegativeNumberReleasesTheSlot) {
  Qiftol(5);
  WriteResultDatabase("res.qin");
  ASSERT_EQ(OpenOld(5, "res.qin"), "RESULTS");
  ASSERT_EQ(Sres73(7, "FORMATTED", 0, "DEFAULT"), 0);
  ASSERT_EQ(Sres73(5, "VELKOR", 0, "DEFAULT"), 0);
  ASSERT_EQ(vkrslt.curIn, 2);
  EXPECT_EQ(Sres73(-5, "VELKOR", 0, "DEFAULT"), 0);
  EXPECT_EQ(vkrslt.curIn, 0);
  EXPECT_EQ(Slot(2).fileNo, 0);
  EXPECT_TRUE(Slot(2).fileKind.blank());
  EXPECT_EQ(Slot(2).selSup, -1);
  EXPECT_EQ(Slot(1).fileNo, 7) << "the other slot stays";
  // A negative number that names no file changes nothing.
  EXPECT_EQ(Sres73(-8, "FORMATTED", 0, "DEFAULT"), 0);
  EXPECT_EQ(Slot(1).fileNo, 7);
  // Any other kind empties the current side's slot, and the side then names
  // no file, so that a file declared later for the other side and given
  // that slot is not taken for this side's file.
  ASSERT_EQ(Sres73(7, "FORMATTED", 0, "DEFAULT"), 0);
  EXPECT_EQ(Sres73(7, " ", 0, "DEFAULT"), 0);
  EXPECT_EQ(vkrslt.curIn, 0);
  EXPECT_EQ(Slot(1).fileNo, 0);
  EXPECT_TRUE(Slot(1).fileKind.blank());
  ASSERT_EQ(Sres73(0, "DEFAULT", 9, "FORMATTED"), 0);
  EXPECT_EQ(vkrslt.curOut, 1);
  EXPECT_EQ(vkrslt.curIn, 0);
  int in = 5, out = 5, ierr = -1;
  SRES73(in, "CURRENT", out, "CURRENT", 0, ierr);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(out, 9);
}

// A slot freed by one sequential file and taken by another does not hand
// the new file the number format, record size or look-ahead line of the
// old one.
TEST_F(DeclareTest, SlotTakenAgainStartsWithoutTheSequentialStateOfItsLastFile) {
  Qiftol(1);
  ASSERT_EQ(Sres73(51, "FORMATTED", 0, "DEFAULT"), 0);
  ASSERT_EQ(vkrslt.curIn, 1);
  Slot(1).fmtWidth = 24;
  Slot(1).chunkLen = 512;
  Slot(1).lineBuf = {1.0f, 2.0f, 3.0f, 4.0f};
  Slot(1).lineBufD = {1.0, 2.0, 3.0, 4.0};
  Slot(1).slotName.assign("GCOORD");
  ASSERT_EQ(Sres73(-51, "FORMATTED", 0, "DEFAULT"), 0);
  struct Case {
    const char* kind;
    bool input;
    std::int64_t chunkLen;
  };
  for (const Case& c : {Case{"FORMATTED", true, 0}, Case{"UNFORMATTED", true, 0},
                        Case{"FORMATTED", false, 0}, Case{"UNFORMATTED", false, 1024}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.input ? " input" : " output"));
    ASSERT_EQ(c.input ? Sres73(52, c.kind, 0, "DEFAULT") : Sres73(0, "DEFAULT", 52, c.kind), 0);
    const std::int64_t s = c.input ? vkrslt.curIn : vkrslt.curOut;
    ASSERT_EQ(s, 1) << "the freed slot is taken again";
    EXPECT_EQ(Slot(s).fileNo, 52);
    EXPECT_EQ(Slot(s).fmtWidth, 0);
    EXPECT_EQ(Slot(s).chunkLen, c.chunkLen);
    EXPECT_EQ(Slot(s).lineBuf, (std::array<float, 4>{}));
    EXPECT_EQ(Slot(s).lineBufD, (std::array<double, 4>{}));
    EXPECT_TRUE(Slot(s).slotName.blank());
    // Left with its state for the next case.
    Slot(s).fmtWidth = 24;
    Slot(s).lineBuf = {5.0f, 6.0f, 7.0f, 8.0f};
    ASSERT_EQ(c.input ? Sres73(-52, c.kind, 0, "DEFAULT") : Sres73(0, "DEFAULT", -52, c.kind), 0);
  }
}

TEST_F(DeclareTest, DeclarationLinesAtPrintSwitchThree) {
  Qiftol(1);
  ClearOut();
  EXPECT_EQ(Sres73(31, "FORMATTED", 32, "UNFORMATTED", 3), 0);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     Maintenance file is Unit   6 Printswitch   3",
                                 "     Input  result file is FORMATTED Unit  31",
                                 "     Output result file is UNFORMATTED Unit  32",
                                 "     Input  result file is FORMATTED Unit  31",
                                 "     Output result file is UNFORMATTED Unit  32"}));
}

class OpenTest : public DeclareTest {
 protected:
  std::string Full(const std::string& name) { return dir_ + "/" + name; }
};

TEST_F(OpenTest, IllegalFileNumberIsRefusedWithTheFullName) {
  Qiftol(2);
  for (const int file : {0, 3}) {
    ClearOut();
    std::array<char, 8> status;
    strlib::AssignPadded(status, "OLD");
    OPEN73(file, "/data/", "jacket", ".QIN", status);
    EXPECT_EQ(std::string(status.data(), status.size()), "ERROR   ");
    EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                   " Error from OPEN73: Could not open file.",
                                   " File name: /data/jacket.QIN",
                                   " Illegal MD-file number=" + platform::fio::EditI(file, 5)}));
  }
}

TEST_F(OpenTest, ExistingResultDatabaseIsOpenedForInput) {
  Qiftol(2);
  WriteResultDatabase("res.QIN");
  ASSERT_EQ(Sres73(0, "DEFAULT", 33, "FORMATTED"), 0);
  EXPECT_EQ(Open73(1, "res.QIN", "READ"), "RESULTS");
  EXPECT_EQ(vkrslt.curIn, 2);
  EXPECT_EQ(Slot(2).fileNo, 1);
  EXPECT_EQ(vkrslt.curOut, 1) << "the output side is left as it was";
  EXPECT_EQ(Kind(1), "FORMATTED");
  EXPECT_TRUE(Out().empty());
}

TEST_F(OpenTest, OldFileWithoutDataWarnsAndIsTheInputAllTheSame) {
  Qiftol(2);
  WriteEmptyKeyTable("empty.qin");
  EXPECT_EQ(Open73(2, "empty.qin", "OLD"), "EMPTY");
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{" Warning from OPEN73: Old file is empty.",
                                                       " File name: empty.qin"}));
  EXPECT_EQ(vkrslt.curIn, 1);
  EXPECT_EQ(Slot(1).fileNo, 2);
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(OpenTest, NewFileBecomesTheOutputAndAMissingOneIsAnError) {
  Qiftol(2);
  EXPECT_EQ(Open73(1, "new.qin", "NEW"), "EMPTY");
  EXPECT_EQ(vkrslt.curOut, 1);
  EXPECT_EQ(vkrslt.curIn, 0);
  EXPECT_EQ(Slot(1).fileNo, 1);
  EXPECT_TRUE(std::filesystem::exists("new.qin"));
  ClearOut();
  EXPECT_EQ(Open73(2, "missing.qin", "OLD"), "ERROR");
  EXPECT_EQ(vk.IERR, 0) << "the status word is reset after the report";
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(out.end() - 2, out.end()),
            (std::vector<std::string>{" Error from OPEN73: Could not open file.",
                                      " File name: missing.qin"}));
  EXPECT_EQ(vkrslt.curIn, 0);
}

// A second file opened on the same MD-file number after a result database
// is not taken for one.
TEST_F(OpenTest, ReopeningTheNumberWithAnotherFileChecksItAnew) {
  Qiftol(1);
  WriteResultDatabase("res.qin");
  ASSERT_EQ(Open73(1, "res.qin", "NEW"), "EMPTY");
  WriteEmptyKeyTable("plain.qin");
  EXPECT_EQ(Open73(1, "plain.qin", "OLD"), "EMPTY");
  EXPECT_EQ(vkrslt.curIn, 1);
  ASSERT_EQ(Open73(1, "res.qin", "READ"), "RESULTS");
}

class CloseTest : public DeclareTest {};

TEST_F(CloseTest, SameFileForInputAndOutputIsClosedOnce) {
  Qiftol(2);
  ASSERT_EQ(Open73(1, "a.qin", "NEW"), "EMPTY");
  ASSERT_EQ(Sres73(1, "VELKOR", 1, "VELKOR"), kRsNoResultDatabase);
  ASSERT_EQ(vkrslt.curIn, vkrslt.curOut);
  ClearOut();
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(vk.IERR, 0) << "a second close would have found the file not open";
  EXPECT_TRUE(Out().empty());
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(Slot(1).fileNo, 0);
  EXPECT_TRUE(Slot(1).fileKind.blank());
  EXPECT_EQ(Slot(1).selSup, -1);
  EXPECT_EQ(vkrslt.curIn, 1) << "the pointers keep the freed slot";
}

TEST_F(CloseTest, VelkorInputAndOutputFilesAreBothClosed) {
  Qiftol(2);
  WriteResultDatabase("res.qin");
  ASSERT_EQ(Open73(1, "res.qin", "READ"), "RESULTS");
  ASSERT_EQ(Open73(2, "out.qin", "NEW"), "EMPTY");
  ASSERT_NE(vkrslt.curIn, vkrslt.curOut);
  int ierr = -1;
  CLOS73(5, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(Word(38, 14), 0);
  EXPECT_EQ(Slot(1).fileNo, 0);
  EXPECT_EQ(Slot(2).fileNo, 0);
  // Nothing current any more: a second close does nothing.
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(vk.IERR, 0);
}

// A FORMATTED results file is closed with its lines on disk and its slot
// freed; an UNFORMATTED one stays open and keeps its slot.
TEST_F(CloseTest, FormattedFilesAreClosedUnformattedOnesStay) {
  Qiftol(1);
  namespace fio = platform::fio;
  fio::OpenSpec f;
  f.path = "out.qif";
  f.status = fio::OpenStatus::New;
  ASSERT_EQ(fio::Open(41, f), 0);
  fio::OpenSpec u;
  u.path = "in.qiu";
  u.status = fio::OpenStatus::New;
  u.form = fio::Form::Unformatted;
  ASSERT_EQ(fio::Open(42, u), 0);
  ASSERT_EQ(Sres73(42, "UNFORMATTED", 41, "FORMATTED"), 0);
  ASSERT_EQ(fio::WriteLine(41, "IEND                0.00            0.00            0.00            0.00"), 0);
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(fio::IsOpen(41));
  const std::vector<unsigned char> bytes = ReadBytes("out.qif");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "IEND                0.00            0.00            0.00            0.00\n");
  EXPECT_EQ(Slot(vkrslt.curOut).fileNo, 0);
  EXPECT_TRUE(Slot(vkrslt.curOut).fileKind.blank());
  EXPECT_TRUE(fio::IsOpen(42));
  EXPECT_EQ(Slot(vkrslt.curIn).fileNo, 42);
  EXPECT_EQ(Kind(vkrslt.curIn), "UNFORMATTED");
}

class CloseHeadersTest : public CloseTest {
 protected:
  // A VELKOR input file and header 1 with a temporary table in `array`.
  void Prepare(std::int64_t array) {
    Qiftol(1);
    WriteResultDatabase("res.qin");
    ASSERT_EQ(Open73(1, "res.qin", "READ"), "RESULTS");
    vkrslt.nGroups = 2;
    vkrslt.groupName[1].assign("RVFORCES");
    Header(1, Hw::NWALL) = -1;
    Header(1, Hw::IATAB) = array;
    Header(1, Hw::NRTAB) = 2;
    vkrslt.groupName[2].assign("GNODE");
    Header(2, Hw::NWALL) = 8;
    Header(2, Hw::NRTAB) = 31;
    vkrslt.lookupCache = 2;
    ClearOut();
  }
};

TEST_F(CloseHeadersTest, HeadersAreReleasedAndScratchArraysFreed) {
  Prepare(8);
  vkrslt.scratchArray[1] = -8;
  vkrslt.scratchGroup[1] = 1;
  vkrslt.traceLevel = 3;
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(vkrslt.nGroups, 0);
  EXPECT_EQ(vkrslt.lookupCache, 0);
  EXPECT_TRUE(vkrslt.groupName[1].blank());
  EXPECT_EQ(Header(1, Hw::NWALL), 0);
  EXPECT_EQ(vkrslt.scratchArray[1], 8);
  EXPECT_EQ(vkrslt.scratchGroup[1], 0);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     CLOS73, Release of data group, IDGR: GNODE          1      19       8",
                                 "     CLOS73, Release of data group, IDGR: RVFORCES       2       1      -1"}));
  EXPECT_EQ(Word(19, 14), 0);
}

TEST_F(CloseHeadersTest, RegistryArrayThatIsFreeAlreadyIsReportedAndTheCloseGoesOn) {
  Prepare(20);
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(vkrslt.nGroups, 0);
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(Slot(1).fileNo, 0);
}

TEST_F(CloseHeadersTest, RegistryRefusingTheReleaseStopsTheClose) {
  Prepare(0);
  // Slot 0, -1 (which would release every slot in use) and 150 are no
  // arrays the registry can give back.
  for (const std::int64_t array : {0, -1, 150}) {
    SCOPED_TRACE(array);
    Header(1, Hw::IATAB) = array;
    ClearOut();
    int ierr = 0;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, -kRsScratchNotLocated);
    EXPECT_EQ(RTrimmed(Out()),
              (std::vector<std::string>{" *** ERROR CLOS73, FLAG= -7311 Scratch array not located."}));
    EXPECT_EQ(vkrslt.nGroups, 1) << "the header that failed stays";
    EXPECT_NE(Word(19, 14), 0) << "the file is not closed";
    EXPECT_EQ(Slot(1).fileNo, 1);
  }
}

TEST_F(CloseTest, NegativeOptionEndsTheProgramAfterTheClose) {
  Qiftol(1);
  EXPECT_EXIT(
      {
        int ierr = 0;
        CLOS73(-1, ierr);
      },
      ::testing::ExitedWithCode(0), "");
}

// The close leaves an UNFORMATTED results file open; when the program
// ends there, the records written to it are on disk all the same.
void WriteUnformattedAndEndTheProgram() {
  namespace fio = platform::fio;
  fio::OpenSpec u;
  u.path = "out.qiu";
  u.status = fio::OpenStatus::New;
  u.form = fio::Form::Unformatted;
  if (fio::Open(43, u) != 0) std::exit(3);
  int none = 0;
  int unit = 43;
  int ierr = 0;
  SRES73(none, "DEFAULT", unit, "UNFORMATTED", 0, ierr);
  const std::array<std::byte, 4> record{std::byte{'I'}, std::byte{'E'}, std::byte{'N'}, std::byte{'D'}};
  if (fio::WriteRecord(43, record) != 0) std::exit(4);
  CLOS73(-1, ierr);
}

TEST_F(CloseTest, UnformattedFileLeftOpenKeepsItsRecordsWhenTheProgramEnds) {
  Qiftol(1);
  EXPECT_EXIT(WriteUnformattedAndEndTheProgram(), ::testing::ExitedWithCode(0), "");
  // One record framed by its byte counts.
  EXPECT_EQ(ReadBytes("out.qiu"),
            (std::vector<unsigned char>{4, 0, 0, 0, 'I', 'E', 'N', 'D', 4, 0, 0, 0}));
}

// The clock of the timing report: a count in tenths of seconds that the
// test sets.
std::int64_t clockTenths = 0;
std::int64_t TestClock() { return clockTenths; }

class TimingTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    SetClockForTest(TestClock, 10);
  }
  void TearDown() override {
    SetClockForTest(nullptr, 0);
    ResultsTest::TearDown();
  }
  static double Reading(double seconds) {
    clockTenths = static_cast<std::int64_t>(seconds * 10.0);
    double rt = 0, cpu = 0, ch = 0;
    TIME00(rt, cpu, ch, 0);
    return rt;
  }
};

TEST_F(TimingTest, TimeUsedReportOfTheValuesGiven) {
  double rt = 12.5, cpu = 3.25, ch = 0.0;
  TIME00(rt, cpu, ch, -1);
  EXPECT_EQ(rt, 12.5);
  EXPECT_EQ(cpu, 3.25);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "", "     TIME USED  (IN SECONDS)",
                                 "             CAU TIME        :     3.250",
                                 "             CHANNEL TIME    :     0.000",
                                 "             REAL-CLOCK TIME :    12.500"}));
  ClearOut();
  TIME00(rt, cpu, ch, -2);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 std::string(46, ' ') +
                                 "CPU Time:      3.25   Clock Time:     12.50   Channel Time:      0.00"}));
}

TEST_F(TimingTest, RealClockReportCountsTheDaysPassed) {
  // Three midnights pass between the readings.
  Reading(80000);
  Reading(100);
  Reading(50);
  Reading(20);
  clockTenths = (4 * 3600 + 5 * 60) * 10 + 65;
  ClearOut();
  double rt = 0, cpu = 0, ch = 0;
  TIME00(rt, cpu, ch, 2);
  EXPECT_DOUBLE_EQ(rt, 3 * 86400.0 + 4 * 3600 + 5 * 60 + 6.5);
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "     REAL-CLOCK TIME:             3 04:05:07");
  EXPECT_EQ(out[2].substr(0, 38), "     TOTAL CAU TIME IN SECONDS    :   ");
  EXPECT_EQ(out[3], "     TOTAL CHANNEL TIME IN SECONDS:        0.000");
}

TEST_F(TimingTest, TimeUsedAcrossMidnightStaysPositive) {
  double rt = Reading(86000), cpu = 0, ch = 0;
  clockTenths = 1000;
  TIME00(rt, cpu, ch, 1);
  EXPECT_DOUBLE_EQ(rt, 500.0);
  EXPECT_TRUE(Out().empty());
  // Option 5 is option 3: the differences and the report.
  rt = Reading(100);
  cpu = 0;
  clockTenths = 1125;
  TIME00(rt, cpu, ch, 5);
  EXPECT_DOUBLE_EQ(rt, 12.5);
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[1], "     TIME USED  (IN SECONDS)");
  EXPECT_EQ(out[4], "             REAL-CLOCK TIME :    12.500");
}


}  // namespace
}  // namespace velkor::test
