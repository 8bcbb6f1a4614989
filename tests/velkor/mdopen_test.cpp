// MD-file open: the control records of a new file on disk, the open
// variants, the readers of existing files and the allocation record.
#include <algorithm>

#include "file_fixture.h"
#include "velkor/account.h"

namespace velkor::test {
namespace {

using pool::Mrc;
using pool::Word;

// A new file, flushed and closed, as it stands on disk.
TEST_F(FileTest, NewFileHoldsItsControlRecords) {
  Start({0});
  EXPECT_EQ(Open(1, "NEW", "model.qin"), "EMPTY");
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 12), 2001);
  EXPECT_EQ(Mrc(19), 34);
  const std::int64_t block = Acct(1, 8);
  FLSH02(1);
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);

  const std::vector<unsigned char> bytes = ReadBytes("model.qin");
  ASSERT_GE(bytes.size(), 16u);
  const std::vector<unsigned char> head(bytes.begin(), bytes.begin() + 16);
  EXPECT_EQ(head, (std::vector<unsigned char>{0x03, 0x08, 0, 0, 'V', 'E', 'L', 'K', 'O', 'R', ' ',
                                              ' ', 0x07, 0, 0, 0}));
  const std::string f = "model.qin";
  // 0, precision, NSPI, end of written data (low, high), the spare word.
  EXPECT_EQ(Position(f, 5), 0);
  EXPECT_EQ(Position(f, 6), 1);
  EXPECT_EQ(Position(f, 7), 2);
  EXPECT_EQ(Position(f, 8), 34);
  EXPECT_EQ(Position(f, 9), 0);
  EXPECT_EQ(Position(f, 10), 0);
  // The file name, 80 characters of the 512.
  EXPECT_EQ(Position(f, 11), 2051);
  EXPECT_EQ(Chars(f, 12, 2), "FILENAME");
  EXPECT_EQ(Position(f, 14), 22);
  EXPECT_EQ(Position(f, 15), 20501);
  EXPECT_EQ(Chars(f, 16, 20), "model.qin" + std::string(71, ' '));
  // The allocation account as (low, high) pairs; the list block is the
  // account array's copy written by the flush.
  EXPECT_EQ(Chars(f, 37, 2), "ALLOCATE");
  EXPECT_EQ(Position(f, 39), 21);
  const std::int64_t account[10] = {2, 40, 0, 0, 1025, kDirectLimit + 1, 1025, block, 0, 0};
  for (int k = 0; k < 10; ++k) {
    const std::int64_t lo = static_cast<std::uint32_t>(Position(f, 40 + 2 * k));
    const std::int64_t hi = Position(f, 41 + 2 * k);
    EXPECT_EQ(lo | (hi << 32), account[k]) << "account word " << k + 1;
  }
  EXPECT_EQ(Chars(f, 61, 2), "IEND    ");
  EXPECT_EQ(Position(f, 63), 5);
  for (std::size_t p = 64; p <= 67; ++p) EXPECT_EQ(Position(f, p), 0);
}

TEST_F(FileTest, FileNumbersAreTakenModuloTwoToThe30) {
  Start({0, 0});
  EXPECT_EQ(Open(2 + (std::int64_t{1} << 30), "NEW", "b.qin"), "EMPTY");
  EXPECT_NE(Word(38, 14), 0);
  EXPECT_EQ(Word(19, 14), 0);
  // A number outside 1 ... NMDF.
  EXPECT_EQ(Open(3, "NEW", "c.qin"), "NEW");
  EXPECT_EQ(vk.IERR, -202);
  EXPECT_TRUE(Contains(Out(), " *** FILE NUMBER IS WRONG       3 MAXIMUM       2"));
}

TEST_F(FileTest, OpenRefusesAnOpenFileAndBlockSizeZero) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  ClearOut();
  Open(1, "OLD", "a.qin");
  EXPECT_EQ(vk.IERR, -208);
  EXPECT_TRUE(Contains(Out(), " *** File is open, IFILE:       1"));
  EXPECT_TRUE(Contains(Out(), "     ERROR FLAG =    -208"));
  vk.IERR = 0;
  MACL02(1);
  ClearOut();
  Open(1, "OLD", "a.qin", 12, 0);
  EXPECT_EQ(vk.IERR, -206);
  EXPECT_TRUE(Contains(Out(), "     *** NWS=0 I=       1 ILLEGAL FOR STANDARD VERSION ***"));
}

TEST_F(FileTest, NegativeBlockSizeWritesNoControlRecord) {
  Start({0});
  EXPECT_EQ(Open(1, "NEW", "raw.qin", 12, -512), "NEW");
  EXPECT_EQ(nws_, -512);
  EXPECT_EQ(Word(19, 13), 512);
  EXPECT_EQ(Mrc(19), 0);
  EXPECT_EQ(ReadBytes("raw.qin").size(), 0u);
}

TEST_F(FileTest, ReopenedOldFileWithoutDataIsEmpty) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  MACL02(1);
  EXPECT_EQ(Open(1, "OLD", "a.qin"), "EMPTY");
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Mrc(19), 34);
  EXPECT_EQ(Word(19, 12), 2001);
  // An empty old file gets a fresh account.
  EXPECT_EQ(Acct(1, 1), 2);
  EXPECT_EQ(Acct(1, 5), 1025);
}

TEST_F(FileTest, IdentificationRecordOfElevenWordsIsRefused) {
  Records().velkor(11, 40).end().write("bad.qin");
  Start({0});
  EXPECT_EQ(Open(1, "OLD", "bad.qin"), "ERROR");
  EXPECT_EQ(vk.IERR, -204);
  EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM MAOP02 ***"));
  EXPECT_TRUE(Contains(
      Out(), " *** Integer data type in file:       1 cannot be processed by this library version."));
  EXPECT_TRUE(Contains(Page(), " *** Integer data type in file:       1 cannot be processed by this library version."));
}

TEST_F(FileTest, ResultsRecordMarksTheFile) {
  Records().velkor(7, 34).name("RESULTS").v({5, 1, 0, 0, 0}).end().write("res.qin");
  Start({0});
  EXPECT_EQ(Open(1, "OLD", "res.qin"), "RESULTS");
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(FileTest, OldFileOfOneWordIntegersIsConverted) {
  // Identification L = 3: written length 67 single positions, precision 1.
  Records().name("VELKOR").v({3, 67, 1}).end().write("old.qin");
  Start({0});
  EXPECT_EQ(Open(1, "OLD", "old.qin"), "EMPTY");
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Mrc(19), 34);
  EXPECT_EQ(Word(19, 12), 1001);
}

TEST_F(FileTest, ReadProtectsTheFileAgainstWriting) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);
  const std::vector<unsigned char> before = ReadBytes("a.qin");
  EXPECT_EQ(Open(1, "READ", "a.qin"), "READ");
  EXPECT_LT(Word(19, 14), 0);
  EXPECT_EQ(Acct(1, 1), 3);
  EXPECT_EQ(Acct(1, 8), 0);
  // The flush leaves a protected file alone.
  FLSH02(1);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(ReadBytes("a.qin"), before);
  ClearOut();
  std::int64_t ipt = 2049;
  const std::vector<float> one{1.0f};
  MAWS02(1, ipt, 1, one);
  EXPECT_EQ(vk.IERR, -219);
  EXPECT_TRUE(Contains(Out(), "     File is protected against writing. IFILE=   1"));
}

TEST_F(FileTest, OldOnAFileThatMayOnlyBeReadWarns) {
  // A results file of the other byte order can only be read.
  std::vector<unsigned char> bytes = {0, 0, 8, 3, 0, 0, 0, 0, 'V', 'E', 'L', 'K', ' ', ' ', ' ', ' '};
  WriteBytes("swapped.qin", bytes);
  Start({0});
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // The header alone holds no control records: after the warning the file
  // is refused as damaged, and left closed.
  EXPECT_EQ(Open(1, "OLD", "swapped.qin"), "ERROR");
  std::string said = ::testing::internal::GetCapturedStderr();
  said += ::testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("Only Reading is allowed from existing file"), std::string::npos) << said;
  EXPECT_EQ(vk.IERR, kMdDamaged);
  EXPECT_EQ(Word(19, 14), 0);
  EXPECT_EQ(ReadBytes("swapped.qin"), bytes);
}

TEST_F(FileTest, AnyTouchesNoControlRecord) {
  const std::vector<unsigned char> bytes(64, 0x5a);
  WriteBytes("any.qin", bytes);
  Start({0});
  EXPECT_EQ(Open(1, "ANY", "any.qin"), "ANY");
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Mrc(19), 0);
  EXPECT_EQ(Word(19, 12), 1);
  EXPECT_EQ(ReadBytes("any.qin"), bytes);
}

TEST_F(FileTest, StatusRecordsOfScratchUnknownAndEmpty) {
  Start({0, 0, 0, 0});
  struct Case {
    std::int64_t file;
    const char* status;
    const char* name;
    std::int64_t state;
  };
  for (const Case& c : {Case{1, "SCRATCH", "SCRATCH ", 1}, Case{2, "UNKNOWN", "UNKNOWN ", 1},
                        Case{3, "EMPTY", "EMPTY   ", 2}}) {
    const std::string file = std::string("s") + c.status + ".qin";
    EXPECT_EQ(Open(c.file, c.status, file), "EMPTY") << c.status;
    ASSERT_EQ(vk.IERR, 0) << c.status;
    EXPECT_EQ(Acct(c.file, 1), c.state) << c.status;
    EXPECT_EQ(PositionChars(c.file, 2, 2), c.name);
    EXPECT_EQ(Positions(c.file, 4, 1)[0], 7);
    EXPECT_EQ(PositionChars(c.file, 12, 2), "ALLOCATE") << c.status;
    EXPECT_EQ(Positions(c.file, 14, 1)[0], 21) << c.status;
    EXPECT_EQ(PositionChars(c.file, 36, 2), "IEND    ") << c.status;
    MACL02(c.file);
  }
  // A keyword the open does not know is refused by the file layer.
  EXPECT_EQ(Open(4, "OTHER", "o.qin"), "ERROR");
  EXPECT_EQ(vk.IERR, -3);
}

TEST_F(FileTest, OldWithoutAllocateRecordStoresAnEmptyAccount) {
  Start({0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  ASSERT_EQ(Acct(1, 1), 2);
  // At the "IEND" record, and at a position that cannot be read.
  for (const std::int64_t at : {std::int64_t{60}, std::int64_t{5000}}) {
    std::int64_t pos = at;
    std::int64_t limit = Word(19, 14);
    ALMD03(1, vk.NWR, 12, limit, "OLD", pos);
    EXPECT_EQ(vk.IERR, 0) << at;
    for (std::int64_t k = 1; k <= 10; ++k) EXPECT_EQ(Acct(1, k), 0) << at << " word " << k;
  }
  std::int64_t pos = 60;
  std::int64_t limit = 0;
  ClearOut();
  ALMD03(1, vk.NWR, 12, limit, "WRONG", pos);
  EXPECT_EQ(vk.IERR, -2);
  EXPECT_TRUE(Contains(Out(), "     UNKNOWN FILE STATUS KEYWORD:WRONG"));
  EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM ALMD03 ***"));
}

TEST_F(FileTest, ContinuationRecordLeadingBackEndsTheReader) {
  // "IEXT" sends the reader back to position 1: a damaged chain.
  Records().velkor(7, 34).name("IEXT").v({5, 1, 0, 0, 0}).end().write("loop.qin");
  Start({0});
  EXPECT_EQ(Open(1, "OLD", "loop.qin"), "EMPTY");
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(FileTest, ExtendRecordOpensTheExtensionFile) {
  // a.qin continues in b.qin, whose closed entry is file 2's.
  const std::int32_t count = 3 + 256 * 5;
  std::int32_t text[2];
  std::memcpy(text, "b.qin   ", 8);
  Records().velkor(7, 34).name("EXTEND").v({8, 5000, 0, 0, 0, count, text[0], text[1]}).end()
      .write("a.qin");
  Records().velkor(7, 40).end().write("b.qin");
  Start({0, 0});
  Word(19, 8) = -38;
  EXPECT_EQ(Open(1, "OLD", "a.qin"), "EXTEND");
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 8), 38);
  EXPECT_EQ(Word(19, 14), 5000);
  EXPECT_NE(Word(38, 14), 0);
  EXPECT_EQ(Mrc(38), 40);
  // Without a prepared entry the extension cannot be opened.
  MACL02(2);
  Word(19, 14) = 0;
  Mrc(19) = 0;
  Word(19, 8) = 0;
  ClearOut();
  Open(1, "OLD", "a.qin");
  EXPECT_EQ(vk.IERR, -7);
  EXPECT_TRUE(Contains(Out(), "     Extension file control packet not defined."));
  EXPECT_TRUE(Contains(Out(), "     Unable to open Extension file:b.qin"));
}

TEST_F(FileTest, FlushFollowsTheExtensionChain) {
  Start({0, 0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  ASSERT_EQ(Open(2, "NEW", "b.qin"), "EMPTY");
  WriteArea(2, Values(3000, 5.0f));
  Word(19, 8) = 38;
  FLSH02(1);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Position("b.qin", 8), Mrc(38));
  EXPECT_GT(Mrc(38), 1024);
}

// Every open hands out a list block of its own: a later open must not
// clear the free-area list of a file opened before it.
TEST_F(FileTest, EachOpenGetsItsOwnFreeAreaBlock) {
  Start({0, 0});
  ASSERT_EQ(Open(1, "NEW", "a.qin"), "EMPTY");
  // Four areas; the third becomes the spare area, the first a list entry.
  std::int64_t p[4] = {};
  for (std::int64_t& a : p) {
    std::int64_t f1 = 1;
    a = IAMS03(f1, 2048);
    ASSERT_GT(a, 0);
  }
  REMS03(1, p[2], 2048);
  REMS03(1, p[0], 2048);
  ASSERT_EQ(vk.IERR, 0);
  const std::int64_t block1 = Acct(1, 8);
  const std::int64_t entries = ICDR00(10, block1 + 1);
  ASSERT_EQ(entries, 1);
  ASSERT_EQ(Open(2, "NEW", "b.qin"), "EMPTY");
  const std::int64_t block2 = Acct(2, 8);
  EXPECT_EQ(block2, block1 + vk.NWR - 3);
  EXPECT_EQ(ICDR00(10, block1 + 1), entries);
  EXPECT_EQ(ICDR00(10, block2 + 1), 0);
}

}  // namespace
}  // namespace velkor::test
