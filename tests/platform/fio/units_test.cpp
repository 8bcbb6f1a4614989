#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fio/fio.h"
#include "tests/platform/proc_io.h"
#include "tests/platform/temp_dir.h"

namespace fio = platform::fio;
using kvtest::ReadFileBytes;
using kvtest::WriteFileBytes;

namespace {

std::vector<std::byte> Bytes(std::size_t n, int first = 0) {
  std::vector<std::byte> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::byte>((first + static_cast<int>(i)) & 0xff);
  return v;
}

std::string AsText(const std::vector<std::byte>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size());
}

fio::OpenSpec Spec(const std::string& path, fio::OpenStatus status, fio::Form form = fio::Form::Formatted,
                   fio::Access access = fio::Access::Sequential, std::int64_t recl = 0) {
  fio::OpenSpec s;
  s.path = path;
  s.status = status;
  s.form = form;
  s.access = access;
  s.recl = recl;
  return s;
}

// Reads the next records of a formatted unit and checks them and the end of
// file after them.
void ExpectRecordsThenEnd(int unit, std::initializer_list<std::string_view> records) {
  std::string line;
  for (std::string_view expected : records) {
    ASSERT_EQ(fio::ReadLine(unit, line), 0) << "before " << expected;
    EXPECT_EQ(line, expected);
  }
  EXPECT_EQ(fio::ReadLine(unit, line), fio::kIosEof);
}

// The process's limit of file size lowered to BYTES while it lives, with
// the signal of a write past it ignored, so that the write fails instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::int64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ok_ = ::sigaction(SIGXFSZ, &ignore, &signal_) == 0 && ::getrlimit(RLIMIT_FSIZE, &was_) == 0;
    rlimit small = was_;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() { Lift(); }
  bool ok() const { return ok_; }
  // Back to the limit and the signal's handling before.
  bool Lift() {
    if (lifted_) return true;
    lifted_ = true;
    const bool back = ::setrlimit(RLIMIT_FSIZE, &was_) == 0;
    return ::sigaction(SIGXFSZ, &signal_, nullptr) == 0 && back;
  }

 private:
  struct sigaction signal_ {};
  rlimit was_{};
  bool ok_ = false, lifted_ = false;
};

class Units : public ::testing::Test {
 protected:
  void SetUp() override { fio::FioResetForTest(); }
  void TearDown() override { fio::FioResetForTest(); }
  kvtest::TempDir dir;
};

// ---- unformatted sequential ------------------------------------------------

TEST_F(Units, UnformattedRecordIsFramedByLittleEndianCounts) {
  std::string path = dir.File("rec.bin");
  ASSERT_EQ(fio::Open(10, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted)), 0);
  std::vector<std::byte> rec = Bytes(24, 1);
  ASSERT_EQ(fio::WriteRecord(10, rec), 0);
  ASSERT_EQ(fio::Close(10), 0);

  std::string expected = std::string("\x18\0\0\0", 4) + AsText(rec) + std::string("\x18\0\0\0", 4);
  EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(Units, UnformattedReadTakesExactlyOneRecord) {
  std::string path = dir.File("rec.bin");
  ASSERT_EQ(fio::Open(10, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted)), 0);
  ASSERT_EQ(fio::WriteRecord(10, Bytes(24, 1)), 0);
  ASSERT_EQ(fio::WriteRecord(10, Bytes(4, 100)), 0);
  ASSERT_EQ(fio::Rewind(10), 0);

  // A short list takes the start of the record and skips the rest.
  std::vector<std::byte> eight(8);
  std::size_t got = 0;
  ASSERT_EQ(fio::ReadRecord(10, eight, &got), 0);
  EXPECT_EQ(got, 8u);
  EXPECT_EQ(eight, Bytes(8, 1));
  std::vector<std::byte> next;
  ASSERT_EQ(fio::ReadRecordAll(10, next), 0);
  EXPECT_EQ(next, Bytes(4, 100));
  EXPECT_EQ(fio::ReadRecordAll(10, next), fio::kIosEof);

  // A list longer than the record is an error; the record is used up and the
  // rest of the list is left as it was.
  ASSERT_EQ(fio::Rewind(10), 0);
  std::vector<std::byte> wide(32, std::byte{0xee});
  EXPECT_EQ(fio::ReadRecord(10, wide, &got), fio::kIosRecordLength);
  EXPECT_EQ(got, 24u);
  EXPECT_EQ(std::vector<std::byte>(wide.begin(), wide.begin() + 24), Bytes(24, 1));
  EXPECT_EQ(wide[24], std::byte{0xee});
  ASSERT_EQ(fio::ReadRecordAll(10, next), 0);
  EXPECT_EQ(next, Bytes(4, 100));
}

TEST_F(Units, BackspaceStepsOverUnformattedRecords) {
  std::string path = dir.File("rec.bin");
  ASSERT_EQ(fio::Open(10, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted)), 0);
  ASSERT_EQ(fio::WriteRecord(10, Bytes(24, 1)), 0);
  ASSERT_EQ(fio::WriteRecord(10, Bytes(7, 50)), 0);

  std::vector<std::byte> rec;
  ASSERT_EQ(fio::Backspace(10), 0);
  ASSERT_EQ(fio::ReadRecordAll(10, rec), 0);
  EXPECT_EQ(rec, Bytes(7, 50));

  ASSERT_EQ(fio::Backspace(10), 0);
  ASSERT_EQ(fio::Backspace(10), 0);
  ASSERT_EQ(fio::ReadRecordAll(10, rec), 0);
  EXPECT_EQ(rec, Bytes(24, 1));

  // At the start of the file a backspace does nothing.
  ASSERT_EQ(fio::Rewind(10), 0);
  EXPECT_EQ(fio::Backspace(10), 0);
  ASSERT_EQ(fio::ReadRecordAll(10, rec), 0);
  EXPECT_EQ(rec, Bytes(24, 1));
}

TEST_F(Units, EmptyUnformattedRecord) {
  ASSERT_EQ(fio::OpenMemory(11, fio::Form::Unformatted), 0);
  ASSERT_EQ(fio::WriteRecord(11, {}), 0);
  EXPECT_EQ(fio::MemoryContents(11), std::string(8, '\0'));
  ASSERT_EQ(fio::Rewind(11), 0);
  std::vector<std::byte> rec(1);
  EXPECT_EQ(fio::ReadRecordAll(11, rec), 0);
  EXPECT_TRUE(rec.empty());
}

// A damaged file is reported and never read past its end; the position
// stays, so that the same read fails again.
TEST_F(Units, DamagedUnformattedRecordsAreReported) {
  auto le = [](std::uint32_t n) {
    return std::string{static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                       static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
  };
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  } cases[] = {
      {"partial length marker", std::string("\x04\0", 2), fio::kIosEndOfFileRead},
      {"data cut short", le(100) + std::string(10, 'x'), fio::kIosEndOfFileRead},
      {"trailing marker missing", le(4) + "abcd", fio::kIosEndOfFileRead},
      {"markers disagree", le(4) + "abcd" + le(5), fio::kIosBadStructure},
      {"length beyond any record", le(0xfffffff0u) + "abcd", fio::kIosBadStructure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(fio::OpenMemory(12, fio::Form::Unformatted, c.bytes), 0);
    std::vector<std::byte> rec;
    EXPECT_EQ(fio::ReadRecordAll(12, rec), c.status);
    EXPECT_TRUE(rec.empty());
    std::vector<std::byte> some(2);
    EXPECT_EQ(fio::ReadRecord(12, some), c.status);
  }
}

// ---- formatted sequential --------------------------------------------------

TEST_F(Units, FormattedLinesKeepTrailingBlanks) {
  std::string path = dir.File("lines.txt");
  ASSERT_EQ(fio::Open(20, Spec(path, fio::OpenStatus::New)), 0);
  ASSERT_EQ(fio::WriteLine(20, "IDENT   "), 0);
  ASSERT_EQ(fio::WriteLine(20, ""), 0);
  ASSERT_EQ(fio::WriteLine(20, "  END"), 0);
  ASSERT_EQ(fio::Flush(20), 0);
  EXPECT_EQ(ReadFileBytes(path), "IDENT   \n\n  END\n");

  ASSERT_EQ(fio::Rewind(20), 0);
  ExpectRecordsThenEnd(20, {"IDENT   ", "", "  END"});
}

TEST_F(Units, LineEndsFromOtherPlatformsAndAMissingLastLineEnd) {
  ASSERT_EQ(fio::OpenMemory(21, fio::Form::Formatted, "ONE \r\nTWO\rX\nLAST"), 0);
  ExpectRecordsThenEnd(21, {"ONE ", "TWO\rX", "LAST"});
}

TEST_F(Units, SequentialWriteMakesItsRecordTheLast) {
  ASSERT_EQ(fio::OpenMemory(22, fio::Form::Formatted, "one\ntwo\nthree\n"), 0);
  std::string line;
  ASSERT_EQ(fio::ReadLine(22, line), 0);
  ASSERT_EQ(fio::WriteLine(22, "new"), 0);
  EXPECT_EQ(fio::MemoryContents(22), "one\nnew\n");
}

TEST_F(Units, EndOfFileBackspaceAndEndfile) {
  ASSERT_EQ(fio::OpenMemory(23, fio::Form::Formatted, "a\nb\nc\n"), 0);
  std::string line;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fio::ReadLine(23, line), 0);
  EXPECT_EQ(fio::ReadLine(23, line), fio::kIosEof);
  // Past the end of file a further read is an error, until the unit is
  // moved back: the first backspace steps over the end of file itself.
  EXPECT_EQ(fio::ReadLine(23, line), fio::kIosEndOfFileRead);
  ASSERT_EQ(fio::Backspace(23), 0);
  EXPECT_EQ(fio::ReadLine(23, line), fio::kIosEof);
  ASSERT_EQ(fio::Backspace(23), 0);
  ASSERT_EQ(fio::Backspace(23), 0);
  ASSERT_EQ(fio::ReadLine(23, line), 0);
  EXPECT_EQ(line, "c");

  ASSERT_EQ(fio::Rewind(23), 0);
  ASSERT_EQ(fio::ReadLine(23, line), 0);
  ASSERT_EQ(fio::Endfile(23), 0);
  EXPECT_EQ(fio::MemoryContents(23), "a\n");
  EXPECT_EQ(fio::ReadLine(23, line), fio::kIosEndOfFileRead);
  ASSERT_EQ(fio::Rewind(23), 0);
  ASSERT_EQ(fio::ReadLine(23, line), 0);
  EXPECT_EQ(line, "a");
}

TEST_F(Units, BackspaceOverFormattedRecords) {
  ASSERT_EQ(fio::OpenMemory(24, fio::Form::Formatted, "first\n\nthird"), 0);
  std::string line;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fio::ReadLine(24, line), 0);
  ASSERT_EQ(fio::Backspace(24), 0);  // over "third", which has no line end
  ASSERT_EQ(fio::ReadLine(24, line), 0);
  EXPECT_EQ(line, "third");
  ASSERT_EQ(fio::Backspace(24), 0);
  ASSERT_EQ(fio::Backspace(24), 0);  // over the empty record
  ASSERT_EQ(fio::ReadLine(24, line), 0);
  EXPECT_EQ(line, "");
}

TEST_F(Units, LongLinesCrossTheFileBuffers) {
  std::string path = dir.File("long.txt");
  std::string big(200000, 'x');
  big[123456] = 'y';
  ASSERT_EQ(fio::Open(25, Spec(path, fio::OpenStatus::New)), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fio::WriteLine(25, i == 1 ? big : "short " + std::to_string(i)), 0);
  ASSERT_EQ(fio::Rewind(25), 0);
  ExpectRecordsThenEnd(25, {"short 0", big, "short 2"});
  for (int i = 0; i < 3; ++i) ASSERT_EQ(fio::Backspace(25), 0);
  ExpectRecordsThenEnd(25, {big, "short 2"});
}

// ---- direct access ---------------------------------------------------------

TEST_F(Units, DirectAccessRecordsAtFixedOffsets) {
  constexpr std::int64_t kRecl = 16384;
  std::string path = dir.File("direct.dat");
  ASSERT_EQ(fio::Open(30, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  std::vector<std::byte> rec3 = Bytes(100, 7);
  ASSERT_EQ(fio::WriteDirect(30, 3, rec3), 0);
  ASSERT_EQ(fio::Flush(30), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 49152u);

  std::vector<std::byte> buf(kRecl, std::byte{0x55});
  const std::vector<std::byte> zeros(kRecl);
  for (std::int64_t n : {1, 2}) {
    ASSERT_EQ(fio::ReadDirect(30, n, buf), 0) << "record " << n;
    EXPECT_EQ(buf, zeros) << "record " << n;
  }
  // A short write is padded with zeros to the record length.
  ASSERT_EQ(fio::ReadDirect(30, 3, buf), 0);
  EXPECT_EQ(std::vector<std::byte>(buf.begin(), buf.begin() + 100), rec3);
  EXPECT_EQ(std::vector<std::byte>(buf.begin() + 100, buf.end()), std::vector<std::byte>(kRecl - 100));
  EXPECT_EQ(fio::ReadDirect(30, 4, buf), fio::kIosNoRecord);
  ASSERT_EQ(fio::Close(30), 0);

  // Reopened: the records are where they were.
  ASSERT_EQ(fio::Open(30, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  std::vector<std::byte> head(100);
  ASSERT_EQ(fio::ReadDirect(30, 3, head), 0);
  EXPECT_EQ(head, rec3);
  EXPECT_EQ(fio::ReadDirect(30, 4, head), fio::kIosNoRecord);
}

// Records of the file buffer's size and of past it, written out of order
// and then in order over more bytes than the file layer writes before it
// asks the system to start writing them to the disk, by the caller or in
// the background: every record reads back as written, before and after a
// sync and after reopening.
TEST_F(Units, DirectAccessRecordsPastTheWriteBehindReadBackAsWritten) {
  for (const bool background : {false, true})
  for (const std::int64_t recl : {std::int64_t{16384}, std::int64_t{65536}}) {
    SCOPED_TRACE(recl);
    SCOPED_TRACE(background ? "in the background" : "in the caller");
    const std::string path = dir.File("behind" + std::to_string(recl) + (background ? "b" : "") + ".dat");
    const std::int64_t records = 20 * 1024 * 1024 / recl;
    ASSERT_EQ(fio::Open(31, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, recl)), 0);
    ASSERT_EQ(fio::WriteInBackground(31, background), 0);
    const auto bytesOf = [&](std::int64_t n, int pass) { return Bytes(static_cast<std::size_t>(recl), static_cast<int>(n) * 7 + pass); };
    // Every third record from the last down, then every second one in order.
    for (std::int64_t n = records; n >= 1; n -= 3) ASSERT_EQ(fio::WriteDirect(31, n, bytesOf(n, 1)), 0) << n;
    for (std::int64_t n = 2; n <= records; n += 2) ASSERT_EQ(fio::WriteDirect(31, n, bytesOf(n, 2)), 0) << n;
    const auto expected = [&](std::int64_t n) {
      if (n % 2 == 0) return bytesOf(n, 2);
      if ((records - n) % 3 == 0) return bytesOf(n, 1);
      return std::vector<std::byte>(static_cast<std::size_t>(recl));
    };
    std::vector<std::byte> buf(static_cast<std::size_t>(recl));
    for (int round = 0; round < 3; ++round) {
      if (round == 1) {
        ASSERT_EQ(fio::Sync(31), 0);
      }
      if (round == 2) {
        ASSERT_EQ(fio::Close(31), 0);
        ASSERT_EQ(fio::Open(31, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, recl)), 0);
      }
      for (std::int64_t n = 1; n <= records; ++n) {
        ASSERT_EQ(fio::ReadDirect(31, n, buf), 0) << "round " << round << " record " << n;
        ASSERT_EQ(buf, expected(n)) << "round " << round << " record " << n;
      }
    }
    ASSERT_EQ(fio::Close(31), 0);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), records * recl);
  }
}

// Records of lengths that are no multiple of the processor's store widths,
// from bytes at odd places in memory, written one after another (so that
// each starts at an odd place in the file buffer) and some of them short
// (padded with zeros by the file layer): every byte reads back as written,
// in the background, where the thread's buffers are filled past the
// caches, and in the caller.
TEST_F(Units, RecordsOfOddLengthsFromOddPlacesReadBackAsWritten) {
  for (const bool background : {false, true})
  for (const std::int64_t recl : {std::int64_t{4095}, std::int64_t{4097}, std::int64_t{16397}, std::int64_t{65543},
                                  std::int64_t{100003}}) {
    SCOPED_TRACE(recl);
    SCOPED_TRACE(background ? "in the background" : "in the caller");
    const std::string path = dir.File("odd" + std::to_string(recl) + (background ? "b" : "") + ".dat");
    constexpr std::int64_t kRecords = 24;
    ASSERT_EQ(fio::Open(39, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, recl)), 0);
    ASSERT_EQ(fio::WriteInBackground(39, background), 0);
    // Record N holds its bytes from place N % 16 of a longer block; every
    // third one is shorter than the record by N * 37 bytes.
    // Bytes that repeat nowhere within a record: one copied to the wrong
    // place does not read as the right one.
    const auto written = [&](std::int64_t n) {
      const std::int64_t len = n % 3 == 0 ? recl - n * 37 : recl;
      std::vector<std::byte> v(static_cast<std::size_t>(len));
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::byte>((i * 131 + (i >> 8) * 7 + (i >> 16) * 3 + static_cast<std::size_t>(n) * 11) & 0xff);
      return v;
    };
    for (std::int64_t n = 1; n <= kRecords; ++n) {
      const std::vector<std::byte> bytes = written(n);
      const auto at = static_cast<std::size_t>(n % 16);
      std::vector<std::byte> block(at + bytes.size() + 16, std::byte{0x5a});
      std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
      ASSERT_EQ(fio::WriteDirect(39, n, std::span<const std::byte>(block).subspan(at, bytes.size())), 0) << n;
    }
    ASSERT_EQ(fio::Close(38), 0);
    ASSERT_EQ(fio::Open(39, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, recl)), 0);
    std::vector<std::byte> buf(static_cast<std::size_t>(recl));
    for (std::int64_t n = 1; n <= kRecords; ++n) {
      std::vector<std::byte> expected = written(n);
      expected.resize(static_cast<std::size_t>(recl));
      ASSERT_EQ(fio::ReadDirect(39, n, buf), 0) << n;
      ASSERT_EQ(buf, expected) << n;
    }
    ASSERT_EQ(fio::Close(38), 0);
  }
}

// A write in the background that the system refuses (here past the
// process's limit of file size) is told by the next call that puts the
// unit's writes out, is told again while it fails, and is written once the
// system takes it: no record handed over is lost.
TEST_F(Units, AFailedWriteInTheBackgroundIsToldAndTriedAgain) {
  constexpr std::int64_t kRecl = 16384, kRecords = 600;
  const std::string path = dir.File("refused.dat");
  ASSERT_EQ(fio::Open(35, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  ASSERT_EQ(fio::WriteInBackground(35, true), 0);
  FileSizeLimit limit(100 * kRecl);
  ASSERT_TRUE(limit.ok());
  const auto bytesOf = [](std::int64_t n) { return Bytes(static_cast<std::size_t>(kRecl), static_cast<int>(n) * 3); };
  // The writes handed over pile up behind the refused one until the room
  // for them is full: a write then gets the failure.
  int failures = 0;
  for (std::int64_t n = 1; n <= kRecords; ++n) {
    if (fio::WriteDirect(35, n, bytesOf(n)) == 0) continue;
    ++failures;
    EXPECT_NE(fio::Flush(35), 0) << "told again while it fails";
    ASSERT_TRUE(limit.Lift());
    // The thread may have tried once more before the limit went: that
    // failure is told by the next flush, and the one after it finds all
    // written.
    int ios = fio::Flush(35);
    if (ios != 0) ios = fio::Flush(35);
    ASSERT_EQ(ios, 0);
    ASSERT_EQ(fio::WriteDirect(35, n, bytesOf(n)), 0) << n;
  }
  ASSERT_TRUE(limit.Lift());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(fio::Flush(35), 0);
  EXPECT_EQ(fio::WriteInBackground(35, false), 0);
  std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
  for (std::int64_t n = 1; n <= kRecords; ++n) {
    ASSERT_EQ(fio::ReadDirect(35, n, buf), 0) << n;
    ASSERT_EQ(buf, bytesOf(n)) << n;
  }
  EXPECT_EQ(fio::Close(35), 0);
  EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), kRecords * kRecl);
}

// A read right after writes in the background gets the bytes written,
// where it asks for them and in what it reads ahead: record 1, read first
// on a new file, fills the read-ahead buffer over records 2 and 3, whose
// write waits behind a long one when the read comes.
TEST_F(Units, AReadAfterWritesInTheBackgroundGetsThem) {
  constexpr std::int64_t kRecl = 4096;
  std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
  const std::vector<std::byte> longOne(8 << 20, std::byte{7});
  for (int round = 0; round < 10; ++round) {
    const std::string path = dir.File("readback" + std::to_string(round) + ".dat");
    ASSERT_EQ(fio::Open(36, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
    ASSERT_EQ(fio::WriteInBackground(36, true), 0);
    const auto bytesOf = [&](std::int64_t n) { return Bytes(static_cast<std::size_t>(kRecl), round * 5 + static_cast<int>(n)); };
    ASSERT_EQ(fio::WriteDirect(36, 1, bytesOf(1)), 0);
    for (std::int64_t n = 1000; n < 1000 + static_cast<std::int64_t>(longOne.size()) / kRecl; ++n)
      ASSERT_EQ(fio::WriteDirect(36, n, std::span<const std::byte>(longOne).first(static_cast<std::size_t>(kRecl))), 0);
    ASSERT_EQ(fio::WriteDirect(36, 2, bytesOf(2)), 0);
    ASSERT_EQ(fio::WriteDirect(36, 3, bytesOf(3)), 0);
    for (std::int64_t n : {1, 2, 3}) {
      ASSERT_EQ(fio::ReadDirect(36, n, buf), 0) << n;
      ASSERT_EQ(buf, bytesOf(n)) << "round " << round << " record " << n;
    }
    EXPECT_EQ(fio::Close(36), 0);
  }
}

// Writes handed to the thread go to the file without a flush once a few
// buffers of them are queued, the thread waking for them though nothing
// waits on it; a few bytes alone stay with the thread until something
// needs the file as written (a read of them, a flush, the end of the
// background), and are there then.
TEST_F(Units, WritesInTheBackgroundReachTheFileWithAndWithoutAFlush) {
  constexpr std::int64_t kRecl = 65536, kRecords = 32;
  const std::string path = dir.File("woken.dat");
  ASSERT_EQ(fio::Open(40, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  ASSERT_EQ(fio::WriteInBackground(40, true), 0);
  const auto bytesOf = [](std::int64_t n) { return Bytes(static_cast<std::size_t>(kRecl), static_cast<int>(n) * 13); };
  // Whether the file, read by a reader of its own, holds record N as written.
  const auto onFile = [&](std::int64_t n) {
    const std::string on = ReadFileBytes(path);
    const std::vector<std::byte> want = bytesOf(n);
    return static_cast<std::int64_t>(on.size()) >= n * kRecl &&
           std::memcmp(on.data() + (n - 1) * kRecl, want.data(), want.size()) == 0;
  };
  for (std::int64_t n = 1; n <= kRecords; ++n) ASSERT_EQ(fio::WriteDirect(40, n, bytesOf(n)), 0) << n;
  bool reached = false;
  for (int tries = 0; tries < 1000 && !reached; ++tries) {
    reached = onFile(kRecords / 2);
    if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(reached) << "the thread did not write without a flush";
  ASSERT_EQ(fio::Flush(40), 0);
  for (std::int64_t n = 1; n <= kRecords; ++n) ASSERT_TRUE(onFile(n)) << n;

  // One record more, then each way of needing it on the file in turn.
  std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    const std::int64_t n = kRecords + 1 + way;
    ASSERT_EQ(fio::WriteDirect(40, n, bytesOf(n)), 0);
    if (way == 0) {
      ASSERT_EQ(fio::ReadDirect(40, n, buf), 0);
      EXPECT_EQ(buf, bytesOf(n));
      continue;
    }
    ASSERT_EQ(way == 1 ? fio::Flush(40) : fio::WriteInBackground(40, false), 0);
    EXPECT_TRUE(onFile(n));
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), n * kRecl);
  }
  EXPECT_EQ(fio::Close(40), 0);
}

TEST_F(Units, DirectAccessReadAtRandomTakesOnlyItsRecord) {
  constexpr std::int64_t kRecl = 16384;
  std::string path = dir.File("random.dat");
  ASSERT_EQ(fio::Open(32, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= 12; ++n) ASSERT_EQ(fio::WriteDirect(32, n, Bytes(kRecl, static_cast<int>(n))), 0);
  ASSERT_EQ(fio::Close(32), 0);
  ASSERT_EQ(fio::Open(32, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  ASSERT_GE(kvtest::ProcessIo("rchar"), 0) << "no /proc/self/io";
  std::vector<std::byte> buf(kRecl);
  for (std::int64_t n : {7, 2, 11, 5}) {
    const std::int64_t before = kvtest::ProcessIo("rchar");
    ASSERT_EQ(fio::ReadDirect(32, n, buf), 0);
    const std::int64_t read = kvtest::ProcessIo("rchar") - before;
    EXPECT_EQ(buf, Bytes(kRecl, static_cast<int>(n))) << "record " << n;
    // The counter's own read of /proc adds a little; a read-ahead would add
    // whole records.
    EXPECT_GE(read, kRecl) << "record " << n;
    EXPECT_LT(read, 2 * kRecl) << "record " << n;
  }
  // Read on in order, the records still come back right.
  for (std::int64_t n = 6; n <= 12; ++n) {
    ASSERT_EQ(fio::ReadDirect(32, n, buf), 0);
    EXPECT_EQ(buf, Bytes(kRecl, static_cast<int>(n))) << "record " << n;
  }
  ASSERT_EQ(fio::Close(32), 0);
}

// A file read at random many times is read out of a map of it, without a
// call of the system for each read (none of its bytes count as read): the
// reads still get what was written just before, in the caller or in the
// background, records past the map once the file grows, nothing of records
// the file was trimmed of, and, where someone else cut the file, the short
// record that a plain read finds instead of a bus error.
TEST_F(Units, DirectAccessReadsOutOfAMapSeeTheFileAsItIs) {
  constexpr std::int64_t kRecl = 4096, kRecords = 64;
  ASSERT_GE(kvtest::ProcessIo("rchar"), 0) << "no /proc/self/io";
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "writes in the background" : "writes in the caller");
    const std::string path = dir.File(background ? "mappedb.dat" : "mapped.dat");
    ASSERT_EQ(fio::Open(37, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
    ASSERT_EQ(fio::WriteInBackground(37, background), 0);
    const auto bytesOf = [&](std::int64_t n, int pass) { return Bytes(static_cast<std::size_t>(kRecl), static_cast<int>(n) * 5 + pass); };
    for (std::int64_t n = 1; n <= kRecords; ++n) ASSERT_EQ(fio::WriteDirect(37, n, bytesOf(n, 0)), 0);
    std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
    // Out of order, so that no read goes on from the last.
    const auto readAll = [&](int pass) {
      for (std::int64_t i = 0; i < kRecords; ++i) {
        const std::int64_t n = (i * 37) % kRecords + 1;
        ASSERT_EQ(fio::ReadDirect(37, n, buf), 0) << n;
        ASSERT_EQ(buf, bytesOf(n, n == 9 ? pass : 0)) << n;
      }
    };
    readAll(0);
    const std::int64_t before = kvtest::ProcessIo("rchar");
    readAll(0);
    EXPECT_LT(kvtest::ProcessIo("rchar") - before, kRecl) << "the reads went to the system";

    // A record changed and read at once.
    ASSERT_EQ(fio::WriteDirect(37, 9, bytesOf(9, 1)), 0);
    readAll(1);
    // A record far past the end: the file grows past its map.
    constexpr std::int64_t kFar = 2000;
    ASSERT_EQ(fio::WriteDirect(37, kFar, bytesOf(kFar, 2)), 0);
    ASSERT_EQ(fio::ReadDirect(37, kFar, buf), 0);
    EXPECT_EQ(buf, bytesOf(kFar, 2));
    ASSERT_EQ(fio::ReadDirect(37, kFar - 1, buf), 0);
    EXPECT_EQ(buf, std::vector<std::byte>(static_cast<std::size_t>(kRecl)));
    // Trimmed back: the records past the trim are gone, those before stay.
    ASSERT_EQ(fio::TrimDirect(37, kRecords), 0);
    EXPECT_EQ(fio::ReadDirect(37, kFar, buf), fio::kIosNoRecord);
    readAll(1);
    ASSERT_EQ(fio::Close(37), 0);
  }

  // Cut by someone else inside its last records: the reads of what the file
  // no longer holds fail as plain reads of it fail, those before it work.
  const std::string path = dir.File("cut.dat");
  ASSERT_EQ(fio::Open(38, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= kRecords; ++n) ASSERT_EQ(fio::WriteDirect(38, n, Bytes(kRecl, static_cast<int>(n))), 0);
  std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
  for (int round = 0; round < 2; ++round)
    for (std::int64_t n = kRecords; n >= 1; --n) ASSERT_EQ(fio::ReadDirect(38, n, buf), 0) << n;
  std::filesystem::resize_file(path, static_cast<std::uintmax_t>((kRecords - 3) * kRecl + 100));
  for (const std::int64_t n : {kRecords, kRecords - 1, kRecords - 2}) EXPECT_NE(fio::ReadDirect(38, n, buf), 0) << n;
  for (const std::int64_t n : {kRecords - 3, std::int64_t{1}}) {
    ASSERT_EQ(fio::ReadDirect(38, n, buf), 0) << n;
    EXPECT_EQ(buf, Bytes(kRecl, static_cast<int>(n))) << n;
  }
  ASSERT_EQ(fio::Close(38), 0);
}

// Records made to read as zeros: past the end the file only grows (no byte
// written), records it holds already, whole or in part, are overwritten
// with zeros, and the records around them stay as they were.
TEST_F(Units, DirectAccessRecordsZeroedWithoutWritingNewOnes) {
  constexpr std::int64_t kRecl = 16384;
  std::string path = dir.File("zeroed.dat");
  ASSERT_EQ(fio::Open(33, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= 3; ++n) ASSERT_EQ(fio::WriteDirect(33, n, Bytes(kRecl, static_cast<int>(n))), 0);
  ASSERT_EQ(fio::Flush(33), 0);
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  const std::int64_t before = kvtest::ProcessIo("wchar");
  ASSERT_EQ(fio::ZeroDirect(33, 4, 2000), 0);
  EXPECT_LT(kvtest::ProcessIo("wchar") - before, kRecl) << "the new records were written";
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{2000} * kRecl);
  std::vector<std::byte> buf(kRecl);
  const std::vector<std::byte> zeros(kRecl);
  for (std::int64_t n : {4, 777, 2000}) {
    ASSERT_EQ(fio::ReadDirect(33, n, buf), 0) << "record " << n;
    EXPECT_EQ(buf, zeros) << "record " << n;
  }
  EXPECT_EQ(fio::ReadDirect(33, 2001, buf), fio::kIosNoRecord);

  // Inside the file: record 2 only.
  ASSERT_EQ(fio::ZeroDirect(33, 2, 2), 0);
  const struct {
    std::int64_t n;
    std::vector<std::byte> want;
  } held[] = {{1, Bytes(kRecl, 1)}, {2, zeros}, {3, Bytes(kRecl, 3)}};
  for (const auto& h : held) {
    ASSERT_EQ(fio::ReadDirect(33, h.n, buf), 0) << "record " << h.n;
    EXPECT_EQ(buf, h.want) << "record " << h.n;
  }
  EXPECT_EQ(fio::ZeroDirect(33, 0, 1), fio::kIosRecordOutside);
  EXPECT_EQ(fio::ZeroDirect(33, 5, 4), 0) << "no records";
  ASSERT_EQ(fio::Close(33), 0);

  // A file that ends inside a record: the whole record reads as zeros.
  WriteFileBytes(path, std::string(kRecl + 100, 'x'));
  ASSERT_EQ(fio::Open(33, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  ASSERT_EQ(fio::ZeroDirect(33, 2, 3), 0);
  for (std::int64_t n : {2, 3}) {
    ASSERT_EQ(fio::ReadDirect(33, n, buf), 0) << "record " << n;
    EXPECT_EQ(buf, zeros) << "record " << n;
  }
  ASSERT_EQ(fio::ReadDirect(33, 1, buf), 0);
  EXPECT_EQ(buf, std::vector<std::byte>(kRecl, std::byte{'x'}));
  ASSERT_EQ(fio::Close(33), 0);

  // A file opened read-only is never grown.
  ASSERT_EQ(fio::Open(33, Spec(path, fio::OpenStatus::Read, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  EXPECT_EQ(fio::ZeroDirect(33, 4, 5), fio::kIosReadOnly);
  ASSERT_EQ(fio::Close(33), 0);
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{3} * kRecl);
}

// A file grown past its end by a unit that writes in the background, with
// writes handed over before the growth and into the new part after it:
// every record reads back as written, the rest of the new part as zeros,
// and the file has the size asked for, before the writes are put out as
// after.  Grown past the process's limit of file size, the failure is told
// by the call itself in the caller, by the next call that puts the writes
// out in the background, and the growth is tried again there until it is
// had; no record is lost either way.
TEST_F(Units, DirectAccessFileGrownInTheBackgroundKeepsEveryRecord) {
  constexpr std::int64_t kRecl = 16384, kWritten = 300, kGrown = 1000, kLimit = 600;
  std::vector<std::byte> buf(static_cast<std::size_t>(kRecl));
  const std::vector<std::byte> zeros(static_cast<std::size_t>(kRecl));
  const auto bytesOf = [](std::int64_t n) { return Bytes(static_cast<std::size_t>(kRecl), static_cast<int>(n) * 11); };
  const auto expectRecords = [&](int unit, std::int64_t last, const char* when) {
    for (std::int64_t n = 1; n <= kGrown; ++n) {
      ASSERT_EQ(fio::ReadDirect(unit, n, buf), 0) << when << " record " << n;
      ASSERT_EQ(buf, n <= last || (n > kWritten + 100 && n <= kWritten + 150) ? bytesOf(n) : zeros)
          << when << " record " << n;
    }
  };
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "in the caller");
    const int unit = background ? 41 : 40;
    const std::string path = dir.File(background ? "grownb.dat" : "grown.dat");
    ASSERT_EQ(fio::Open(unit, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
    ASSERT_EQ(fio::WriteInBackground(unit, background), 0);
    for (std::int64_t n = 1; n <= kWritten; ++n) ASSERT_EQ(fio::WriteDirect(unit, n, bytesOf(n)), 0) << n;
    ASSERT_EQ(fio::ZeroDirect(unit, kWritten + 1, kGrown), 0);
    for (std::int64_t n = kWritten + 101; n <= kWritten + 150; ++n) ASSERT_EQ(fio::WriteDirect(unit, n, bytesOf(n)), 0);
    expectRecords(unit, kWritten, "grown");
    ASSERT_EQ(fio::Flush(unit), 0);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), kGrown * kRecl);

    // Grown again past the limit of file size: refused, then had.
    FileSizeLimit limit((kGrown + kLimit) * kRecl);
    ASSERT_TRUE(limit.ok());
    const int grow = fio::ZeroDirect(unit, kGrown + 1, kGrown + 2 * kLimit);
    const int told = background ? fio::Flush(unit) : grow;
    if (background) {
      EXPECT_EQ(grow, 0) << "handed over";
      EXPECT_NE(fio::Flush(unit), 0) << "told again while it fails";
    }
    EXPECT_NE(told, 0);
    ASSERT_TRUE(limit.Lift());
    if (!background) {
      EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), kGrown * kRecl) << "back to its size";
      ASSERT_EQ(fio::ZeroDirect(unit, kGrown + 1, kGrown + 2 * kLimit), 0);
    }
    // The thread may have tried once more before the limit went.
    int ios = fio::Flush(unit);
    if (ios != 0) ios = fio::Flush(unit);
    ASSERT_EQ(ios, 0);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), (kGrown + 2 * kLimit) * kRecl);
    expectRecords(unit, kWritten, "grown again");
    ASSERT_EQ(fio::ReadDirect(unit, kGrown + 2 * kLimit, buf), 0);
    EXPECT_EQ(buf, zeros);
    ASSERT_EQ(fio::Close(unit), 0);
    ASSERT_EQ(fio::Open(unit, Spec(path, fio::OpenStatus::Old, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
    expectRecords(unit, kWritten, "reopened");
    ASSERT_EQ(fio::Close(unit), 0);
  }
}

// A file cut back to its first records: the records after them go, one
// that holds no more is left as it is, and a read-only file is not cut.
TEST_F(Units, DirectAccessFileTrimmedToItsFirstRecords) {
  constexpr std::int64_t kRecl = 64;
  std::string path = dir.File("trimmed.dat");
  ASSERT_EQ(fio::Open(33, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= 5; ++n) ASSERT_EQ(fio::WriteDirect(33, n, Bytes(kRecl, static_cast<int>(n))), 0);
  ASSERT_EQ(fio::TrimDirect(33, 3), 0);
  std::vector<std::byte> buf(kRecl);
  EXPECT_EQ(fio::ReadDirect(33, 4, buf), fio::kIosNoRecord);
  ASSERT_EQ(fio::ReadDirect(33, 3, buf), 0);
  EXPECT_EQ(buf, Bytes(kRecl, 3));
  ASSERT_EQ(fio::TrimDirect(33, 7), 0);
  EXPECT_EQ(fio::TrimDirect(33, -1), fio::kIosRecordOutside);
  ASSERT_EQ(fio::Close(33), 0);
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{3} * kRecl);
  ASSERT_EQ(fio::Open(33, Spec(path, fio::OpenStatus::Read, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  EXPECT_EQ(fio::TrimDirect(33, 1), fio::kIosReadOnly);
  ASSERT_EQ(fio::Close(33), 0);
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{3} * kRecl);
}

// Part of a record: only the bytes asked for, which must lie in the record.
TEST_F(Units, DirectAccessPartOfARecord) {
  constexpr std::int64_t kRecl = 64;
  std::string path = dir.File("part.dat");
  ASSERT_EQ(fio::Open(34, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= 3; ++n) ASSERT_EQ(fio::WriteDirect(34, n, Bytes(kRecl, static_cast<int>(10 * n))), 0);
  std::vector<std::byte> part(8);
  const struct {
    std::int64_t n, at, size;
    int ios;
  } cases[] = {{2, 0, 8, 0}, {2, 56, 8, 0}, {3, 17, 8, 0}, {1, 0, 64, 0}, {2, 57, 8, fio::kIosTooMuchData},
               {2, -1, 8, fio::kIosTooMuchData}, {4, 0, 8, fio::kIosNoRecord}, {0, 0, 8, fio::kIosRecordOutside}};
  for (const auto& c : cases) {
    std::vector<std::byte> got(static_cast<std::size_t>(c.size));
    EXPECT_EQ(fio::ReadDirectPart(34, c.n, c.at, got), c.ios) << c.n << " " << c.at;
    if (c.ios != 0) continue;
    const std::vector<std::byte> whole = Bytes(kRecl, static_cast<int>(10 * c.n));
    EXPECT_EQ(got, std::vector<std::byte>(whole.begin() + c.at, whole.begin() + c.at + c.size)) << c.n << " " << c.at;
  }
  ASSERT_EQ(fio::Close(34), 0);
}

// A part written into a record replaces those bytes alone: the rest of the
// record and its neighbours read as before, and nothing is padded.
TEST_F(Units, DirectAccessWritePartOfARecord) {
  constexpr std::int64_t kRecl = 64;
  std::string path = dir.File("wpart.dat");
  ASSERT_EQ(fio::Open(35, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, kRecl)), 0);
  for (std::int64_t n = 1; n <= 3; ++n) ASSERT_EQ(fio::WriteDirect(35, n, Bytes(kRecl, static_cast<int>(10 * n))), 0);
  std::vector<std::vector<std::byte>> want;
  for (std::int64_t n = 1; n <= 3; ++n) want.push_back(Bytes(kRecl, static_cast<int>(10 * n)));
  const struct {
    std::int64_t n, at, size;
    int ios;
  } cases[] = {{2, 0, 8, 0}, {2, 56, 8, 0}, {3, 17, 5, 0}, {1, 0, 64, 0}, {2, 57, 8, fio::kIosRecordOverflow},
               {2, -1, 8, fio::kIosRecordOverflow}, {4, 0, 8, fio::kIosNoRecord}, {0, 0, 8, fio::kIosRecordOutside}};
  int fill = 200;
  for (const auto& c : cases) {
    const std::vector<std::byte> part(static_cast<std::size_t>(c.size), std::byte(fill));
    EXPECT_EQ(fio::WriteDirectPart(35, c.n, c.at, part), c.ios) << c.n << " " << c.at;
    if (c.ios == 0)
      std::fill_n(want[static_cast<std::size_t>(c.n - 1)].begin() + c.at, c.size, std::byte(fill));
    ++fill;
  }
  for (std::int64_t n = 1; n <= 3; ++n) {
    std::vector<std::byte> got(kRecl);
    ASSERT_EQ(fio::ReadDirect(35, n, got), 0);
    EXPECT_EQ(got, want[static_cast<std::size_t>(n - 1)]) << n;
  }
  ASSERT_EQ(fio::Close(35), 0);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(3 * kRecl));
}

TEST_F(Units, DirectAccessErrors) {
  std::string path = dir.File("direct.dat");
  ASSERT_EQ(fio::Open(31, Spec(path, fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, 8)), 0);
  std::vector<std::byte> nine(9), eight(8);
  EXPECT_EQ(fio::WriteDirect(31, 1, nine), fio::kIosRecordOverflow);
  EXPECT_EQ(fio::WriteDirect(31, 0, eight), fio::kIosRecordOutside);
  EXPECT_EQ(fio::WriteDirect(31, INT64_MAX, eight), fio::kIosRecordOutside);
  ASSERT_EQ(fio::WriteDirect(31, 1, eight), 0);
  EXPECT_EQ(fio::ReadDirect(31, 1, nine), fio::kIosTooMuchData);
  EXPECT_EQ(fio::ReadDirect(31, -1, eight), fio::kIosRecordOutside);
  EXPECT_EQ(fio::WriteLine(31, "text"), fio::kIosMixedAccess);
  EXPECT_EQ(fio::WriteRecord(31, eight), fio::kIosMixedAccess);
  EXPECT_EQ(fio::Backspace(31), fio::kIosBackspace);
  EXPECT_EQ(fio::Endfile(31), fio::kIosEndfile);
  fio::OpenSpec noLength = Spec(dir.File("x.dat"), fio::OpenStatus::New, fio::Form::Unformatted, fio::Access::Direct, 0);
  EXPECT_EQ(fio::Open(32, noLength), fio::kIosBadKeyword);
}

// ---- open statuses -----------------------------------------------------------

TEST_F(Units, NewOnAnExistingFileFailsAndLeavesItAlone) {
  std::string path = dir.File("model.dat");
  WriteFileBytes(path, "precious\n");
  EXPECT_EQ(fio::Open(40, Spec(path, fio::OpenStatus::New)), fio::kIosExists);
  EXPECT_FALSE(fio::IsOpen(40));
  EXPECT_EQ(ReadFileBytes(path), "precious\n");
}

TEST_F(Units, StatusesThatNeedAnExistingFile) {
  for (fio::OpenStatus status : {fio::OpenStatus::Old, fio::OpenStatus::Read, fio::OpenStatus::Append}) {
    SCOPED_TRACE(static_cast<int>(status));
    EXPECT_EQ(fio::Open(41, Spec(dir.File("missing.txt"), status)), fio::kIosFileNotFound);
    EXPECT_FALSE(fio::IsOpen(41));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing.txt")));
  EXPECT_EQ(fio::Open(41, Spec(dir.File("no/such/dir.txt"), fio::OpenStatus::Unknown)), fio::kIosFileNotFound);
}

TEST_F(Units, UnknownAppendAndRead) {
  std::string path = dir.File("log.txt");
  ASSERT_EQ(fio::Open(42, Spec(path, fio::OpenStatus::Unknown)), 0);
  ASSERT_EQ(fio::WriteLine(42, "first"), 0);
  ASSERT_EQ(fio::Close(42), 0);

  ASSERT_EQ(fio::Open(42, Spec(path, fio::OpenStatus::Append)), 0);
  ASSERT_EQ(fio::WriteLine(42, "second"), 0);
  ASSERT_EQ(fio::Close(42), 0);
  EXPECT_EQ(ReadFileBytes(path), "first\nsecond\n");

  // OLD starts at the beginning and keeps the contents until written.
  ASSERT_EQ(fio::Open(42, Spec(path, fio::OpenStatus::Old)), 0);
  std::string line;
  ASSERT_EQ(fio::ReadLine(42, line), 0);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(fio::Close(42), 0);

  ASSERT_EQ(fio::Open(42, Spec(path, fio::OpenStatus::Read)), 0);
  EXPECT_TRUE(fio::Inquire(42).readOnly);
  EXPECT_EQ(fio::WriteLine(42, "third"), fio::kIosReadOnly);
  EXPECT_EQ(fio::Endfile(42), fio::kIosReadOnly);
  ASSERT_EQ(fio::Close(42), 0);
  EXPECT_EQ(ReadFileBytes(path), "first\nsecond\n");

  EXPECT_EQ(fio::Open(42, Spec(dir.path(), fio::OpenStatus::Read)), fio::kIosBadName);
  EXPECT_EQ(fio::Open(42, Spec("", fio::OpenStatus::Unknown)), fio::kIosBadName);
}

TEST_F(Units, ScratchFileHasNoNameAndVanishesAtClose) {
  kvtest::TempDir tmp;
  const char* saved = std::getenv("TMPDIR");
  std::string savedValue = saved ? saved : "";
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(tmp.path()), std::filesystem::directory_iterator());
  };

  fio::OpenSpec spec;
  spec.status = fio::OpenStatus::Scratch;
  spec.form = fio::Form::Unformatted;
  int ios = fio::Open(43, spec);
  if (saved) {
    ::setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_EQ(ios, 0);
  EXPECT_TRUE(fio::Inquire(43).scratch);
  EXPECT_EQ(fio::NameOf(43), "");
  ASSERT_EQ(fio::WriteRecord(43, Bytes(40)), 0);
  ASSERT_EQ(fio::Flush(43), 0);
  EXPECT_EQ(entries(), 0);
  ASSERT_EQ(fio::Rewind(43), 0);
  std::vector<std::byte> rec;
  ASSERT_EQ(fio::ReadRecordAll(43, rec), 0);
  EXPECT_EQ(rec, Bytes(40));
  ASSERT_EQ(fio::Close(43), 0);
  EXPECT_FALSE(fio::IsOpen(43));
  EXPECT_EQ(entries(), 0);
}

TEST_F(Units, CloseCanDeleteTheFile) {
  std::string path = dir.File("gone.txt");
  ASSERT_EQ(fio::Open(44, Spec(path, fio::OpenStatus::New)), 0);
  ASSERT_EQ(fio::WriteLine(44, "x"), 0);
  ASSERT_EQ(fio::Close(44, true), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- the unit table ----------------------------------------------------------

TEST_F(Units, UnitTableByNumberAndByName) {
  std::string path = dir.File("a.txt");
  constexpr int kBig = 100000;
  EXPECT_FALSE(fio::IsOpen(kBig));
  ASSERT_EQ(fio::Open(kBig, Spec(path, fio::OpenStatus::New)), 0);
  EXPECT_TRUE(fio::IsOpen(kBig));
  EXPECT_EQ(fio::NameOf(kBig), path);
  EXPECT_EQ(fio::UnitOfFile(path), kBig);
  EXPECT_EQ(fio::UnitOfFile(dir.path() + "/./sub/../a.txt"), kBig);
  EXPECT_EQ(fio::UnitOfFile(dir.File("b.txt")), 0);
  fio::UnitInfo info = fio::Inquire(kBig);
  EXPECT_TRUE(info.open);
  EXPECT_FALSE(info.standardStream);
  EXPECT_EQ(info.path, path);
  EXPECT_EQ(info.form, fio::Form::Formatted);
  EXPECT_EQ(info.access, fio::Access::Sequential);

  // Opening the unit on the same file keeps the connection and its position.
  ASSERT_EQ(fio::WriteLine(kBig, "one"), 0);
  ASSERT_EQ(fio::Open(kBig, Spec(path, fio::OpenStatus::Unknown)), 0);
  ASSERT_EQ(fio::WriteLine(kBig, "two"), 0);
  // On another file, the first is closed (and flushed) before.
  ASSERT_EQ(fio::Open(kBig, Spec(dir.File("b.txt"), fio::OpenStatus::New)), 0);
  EXPECT_EQ(ReadFileBytes(path), "one\ntwo\n");
  EXPECT_EQ(fio::UnitOfFile(path), 0);
  EXPECT_EQ(fio::UnitOfFile(dir.File("b.txt")), kBig);

  EXPECT_FALSE(fio::Inquire(77).open);
  EXPECT_EQ(fio::NameOf(77), "");
  EXPECT_EQ(fio::Close(77), 0);
}

TEST_F(Units, BadAndUnconnectedUnits) {
  std::string line;
  std::vector<std::byte> rec(4);
  for (int unit : {0, -6}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(fio::Open(unit, Spec(dir.File("x"), fio::OpenStatus::Unknown)), fio::kIosBadUnit);
    EXPECT_EQ(fio::Close(unit), fio::kIosBadUnit);
    EXPECT_EQ(fio::WriteLine(unit, "x"), fio::kIosBadUnit);
    EXPECT_EQ(fio::OpenMemory(unit, fio::Form::Formatted), fio::kIosBadUnit);
    EXPECT_FALSE(fio::IsOpen(unit));
  }
  EXPECT_EQ(fio::WriteLine(50, "x"), fio::kIosNotOpen);
  EXPECT_EQ(fio::ReadLine(50, line), fio::kIosNotOpen);
  EXPECT_EQ(fio::ReadRecord(50, rec), fio::kIosNotOpen);
  EXPECT_EQ(fio::WriteDirect(50, 1, rec), fio::kIosNotOpen);
  EXPECT_EQ(fio::Rewind(50), fio::kIosNotOpen);
  EXPECT_EQ(fio::Flush(50), fio::kIosNotOpen);

  ASSERT_EQ(fio::OpenMemory(51, fio::Form::Formatted), 0);
  EXPECT_EQ(fio::WriteRecord(51, rec), fio::kIosMixedAccess);
  EXPECT_EQ(fio::ReadDirect(51, 1, rec), fio::kIosMixedAccess);
  ASSERT_EQ(fio::OpenMemory(52, fio::Form::Unformatted), 0);
  EXPECT_EQ(fio::ReadLine(52, line), fio::kIosMixedAccess);
}

TEST_F(Units, StandardUnitsComeBackAfterAFileIsClosed) {
  for (int unit : {5, 6}) {
    fio::UnitInfo info = fio::Inquire(unit);
    EXPECT_TRUE(info.open);
    EXPECT_TRUE(info.standardStream);
  }
  std::string path = dir.File("print.lis");
  ASSERT_EQ(fio::Open(6, Spec(path, fio::OpenStatus::New)), 0);
  EXPECT_FALSE(fio::Inquire(6).standardStream);
  ASSERT_EQ(fio::WriteLine(6, "to the file"), 0);
  ASSERT_EQ(fio::Close(6), 0);
  EXPECT_EQ(ReadFileBytes(path), "to the file\n");
  EXPECT_TRUE(fio::Inquire(6).standardStream);

  ::testing::internal::CaptureStdout();
  ASSERT_EQ(fio::WriteLine(6, "to the screen  "), 0);
  ASSERT_EQ(fio::Flush(6), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "to the screen  \n");

  // Closing a standard unit leaves it on its stream; a failed open on it
  // leaves it there too.
  EXPECT_EQ(fio::Close(6), 0);
  EXPECT_TRUE(fio::Inquire(6).standardStream);
  EXPECT_EQ(fio::Open(5, Spec(dir.File("none.inp"), fio::OpenStatus::Old)), fio::kIosFileNotFound);
  EXPECT_TRUE(fio::Inquire(5).standardStream);
  std::string line;
  EXPECT_EQ(fio::ReadLine(6, line), fio::kIosNotForReading);
  EXPECT_EQ(fio::WriteLine(5, "x"), fio::kIosReadOnly);

  // A file on unit 5 is read in its place.
  WriteFileBytes(dir.File("cmd.inp"), "FIRST COMMAND\n");
  ASSERT_EQ(fio::Open(5, Spec(dir.File("cmd.inp"), fio::OpenStatus::Read)), 0);
  ASSERT_EQ(fio::ReadLine(5, line), 0);
  EXPECT_EQ(line, "FIRST COMMAND");
  ASSERT_EQ(fio::Close(5), 0);
  EXPECT_TRUE(fio::Inquire(5).standardStream);
}

TEST_F(Units, CloseAllFlushesAndClosesEveryFile) {
  std::string a = dir.File("a.txt"), b = dir.File("b.bin");
  ASSERT_EQ(fio::Open(60, Spec(a, fio::OpenStatus::New)), 0);
  ASSERT_EQ(fio::Open(61, Spec(b, fio::OpenStatus::New, fio::Form::Unformatted)), 0);
  ASSERT_EQ(fio::Open(6, Spec(dir.File("c.txt"), fio::OpenStatus::New)), 0);
  ASSERT_EQ(fio::WriteLine(60, "line"), 0);
  ASSERT_EQ(fio::WriteRecord(61, Bytes(3)), 0);
  EXPECT_EQ(ReadFileBytes(a), "");  // still in the unit's buffer
  fio::CloseAll();
  EXPECT_FALSE(fio::IsOpen(60));
  EXPECT_FALSE(fio::IsOpen(61));
  EXPECT_TRUE(fio::Inquire(6).standardStream);
  EXPECT_EQ(ReadFileBytes(a), "line\n");
  EXPECT_EQ(ReadFileBytes(b).size(), 11u);
}

TEST(IosFromErrno, SystemErrorsMapOntoTheStatusTable) {
  struct Case {
    int err;
    bool opening, writing;
    int status;
  } cases[] = {
      {ENOENT, true, false, 29},  {EEXIST, true, false, 601},      {EACCES, true, false, 600},
      {EPERM, false, true, 600},  {EROFS, true, false, 607},       {EMFILE, true, false, 603},
      {ENFILE, true, false, 603}, {ENOSPC, false, true, 608},      {EISDIR, true, false, 43},
      {ENAMETOOLONG, true, false, 43}, {EIO, false, false, 39},    {EIO, false, true, 38},
      {EINVAL, true, false, 30},  {0, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fio::IosFromErrno(c.err, c.opening, c.writing), c.status) << "errno " << c.err;
  }
}

}  // namespace

namespace {

// ---- formatted transfers through the edit engine --------------------------------

TEST_F(Units, FormattedWriteGivesOneRecordPerEditedLine) {
  ASSERT_EQ(fio::OpenMemory(70, fio::Form::Formatted), 0);
  const fio::OutValue ident[] = {std::string_view("IDENT   "), 1.0, 0.0, 1.0, 0.0};
  ASSERT_EQ(fio::WriteFormatted(70, "(A8,1P,4E16.8)", ident), 0);
  const fio::OutValue six[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  ASSERT_EQ(fio::WriteFormatted(70, "(4F8.2)", six), 0);
  EXPECT_EQ(fio::MemoryContents(70),
            "IDENT     1.00000000E+00  0.00000000E+00  1.00000000E+00  0.00000000E+00\n"
            "    1.00    2.00    3.00    4.00\n"
            "    5.00    6.00\n");
  // A format that does not parse writes nothing.
  std::string before = fio::MemoryContents(70);
  EXPECT_EQ(fio::WriteFormatted(70, "(4F8.2", six), fio::kIosFormatSyntax);
  EXPECT_EQ(fio::MemoryContents(70), before);
}

TEST_F(Units, FormattedReadTakesTheRecordsTheListNeeds) {
  std::string text =
      "VALUES  1.0             2.0             3.0             4.0\n"
      "        5.0             6.0             7.0             12\n"
      "        9.0             10.0\n"
      "NEXT\n";
  ASSERT_EQ(fio::OpenMemory(71, fio::Form::Formatted, text), 0);
  float v[10] = {};
  std::vector<fio::InTarget> targets;
  for (float& x : v) targets.emplace_back(&x);
  ASSERT_EQ(fio::ReadFormatted(71, "(8X,4E16.8)", targets), 0);
  const float expected[10] = {1, 2, 3, 4, 5, 6, 7, 1.2e-7f, 9, 10};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(v[i], expected[i]) << i;
  std::string line;
  ASSERT_EQ(fio::ReadLine(71, line), 0);
  EXPECT_EQ(line, "NEXT");
  EXPECT_EQ(fio::ReadFormatted(71, "(8X,4E16.8)", targets), fio::kIosEof);
}

}  // namespace

namespace {

// ---- failed writes told to the program ---------------------------------------

// What the routine was told, in order.
std::vector<std::pair<std::string, int>> told;
void Record(const std::string& file, int ios) { told.emplace_back(file, ios); }

// The full device takes no byte: a formatted unit on it keeps its records
// in the write-behind buffer and fails as it is flushed.  The routine hears
// of it once, with the file and the status; the caller gets the status all
// the same, at every failure.
TEST_F(Units, AFailedWriteIsToldOncePerFileAlsoWhenItFailsOnlyAtTheClose) {
  // Every Linux system has the full device; under CI its absence is a fault
  // of the machine, not a reason to leave the case out.
  if (!std::filesystem::exists("/dev/full")) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << "no /dev/full";
    GTEST_SKIP() << "no /dev/full";
  }
  told.clear();
  fio::SetWriteFailureRoutine(Record);
  ASSERT_EQ(fio::Open(30, Spec("/dev/full", fio::OpenStatus::Old)), 0);
  EXPECT_EQ(fio::WriteLine(30, "KEPT IN THE BUFFER"), 0);
  EXPECT_FALSE(fio::WriteFailureTold(30));
  EXPECT_EQ(fio::Flush(30), fio::kIosNoSpace);
  EXPECT_TRUE(fio::WriteFailureTold(30));
  EXPECT_EQ(fio::WriteLine(30, "AGAIN"), 0);
  EXPECT_EQ(fio::Close(30), fio::kIosNoSpace);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], (std::pair<std::string, int>{"/dev/full", fio::kIosNoSpace}));

  // A new connection to the file is told again; one that only closes.
  ASSERT_EQ(fio::Open(31, Spec("/dev/full", fio::OpenStatus::Old)), 0);
  EXPECT_EQ(fio::WriteLine(31, "LOST AT THE CLOSE"), 0);
  EXPECT_EQ(fio::Close(31), fio::kIosNoSpace);
  EXPECT_EQ(told.size(), 2u);

  // A file written whole is never told; without a routine nothing is.
  std::string path = dir.File("fine.lis");
  ASSERT_EQ(fio::Open(32, Spec(path, fio::OpenStatus::New)), 0);
  EXPECT_EQ(fio::WriteLine(32, "FINE"), 0);
  EXPECT_EQ(fio::Close(32), 0);
  fio::SetWriteFailureRoutine(nullptr);
  ASSERT_EQ(fio::Open(33, Spec("/dev/full", fio::OpenStatus::Old)), 0);
  EXPECT_EQ(fio::WriteLine(33, "UNTOLD"), 0);
  EXPECT_EQ(fio::Close(33), fio::kIosNoSpace);
  EXPECT_EQ(told.size(), 2u);
}

// ---- records handed to a routine instead of their files ------------------------

// What the diversion was handed: unit, form and bytes, in order.
struct Diverted {
  int unit;
  fio::Form form;
  std::string bytes;
  bool operator==(const Diverted&) const = default;
};
std::vector<Diverted> diverted;
int Divert(int unit, fio::Form form, std::span<const char> bytes) {
  diverted.push_back({unit, form, std::string(bytes.data(), bytes.size())});
  return 0;
}

// While a diversion is set, the lines (also those of a formatted write) and
// unformatted records of every unit go to it alone, each whole and in
// order; the files stay as they were, and a write the unit cannot take
// (a unit not open, of the other form) fails as always without reaching
// it.  Once it is taken away, the units write again where they stood.
TEST_F(Units, ADiversionTakesTheSequentialRecordsInsteadOfTheFiles) {
  const std::string lines = dir.File("lines.lis"), records = dir.File("records.bin");
  ASSERT_EQ(fio::Open(40, Spec(lines, fio::OpenStatus::New)), 0);
  ASSERT_EQ(fio::Open(41, Spec(records, fio::OpenStatus::New, fio::Form::Unformatted)), 0);
  ASSERT_EQ(fio::WriteLine(40, "BEFORE"), 0);
  diverted.clear();
  fio::SetWriteDiversion(Divert);
  EXPECT_EQ(fio::WriteLine(40, "ONE  "), 0);
  const std::vector<fio::OutValue> v = {std::int64_t{7}, 2.5f};
  EXPECT_EQ(fio::WriteFormatted(40, "(I3,/,F5.1)", v), 0);
  EXPECT_EQ(fio::WriteRecord(41, Bytes(5, 65)), 0);
  EXPECT_EQ(fio::WriteRecord(41, {}), 0);
  EXPECT_EQ(fio::WriteLine(42, "NOT OPEN"), fio::kIosNotOpen);
  EXPECT_NE(fio::WriteLine(41, "UNFORMATTED UNIT"), 0);
  fio::SetWriteDiversion(nullptr);
  const std::vector<Diverted> expected = {{40, fio::Form::Formatted, "ONE  "},
                                          {40, fio::Form::Formatted, "  7"},
                                          {40, fio::Form::Formatted, "  2.5"},
                                          {41, fio::Form::Unformatted, "ABCDE"},
                                          {41, fio::Form::Unformatted, ""}};
  EXPECT_EQ(diverted, expected);

  ASSERT_EQ(fio::WriteLine(40, "AFTER"), 0);
  ASSERT_EQ(fio::Close(40), 0);
  ASSERT_EQ(fio::Close(41), 0);
  ASSERT_EQ(fio::Open(40, Spec(lines, fio::OpenStatus::Old)), 0);
  ExpectRecordsThenEnd(40, {"BEFORE", "AFTER"});
  EXPECT_EQ(std::filesystem::file_size(records), 0u);
}

}  // namespace
