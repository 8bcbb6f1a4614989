/*
 * Checks the file layer, which opens, closes, renames and reads files by unit number, and the
 * helpers for packed words, paths and fixed texts. Opening joins prefix, name and extension,
 * applies the keyword and form and reports through a status; what was written is then compared on
 * disk. Unit state, the standard unit numbers and the scratch prefix are kept between calls, so
 * tests reset them first. Most status variables start with a value no call returns on success, so
 * a status left unset is noticed.
 */
#include "startup/util/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fio/fio.h"

namespace {

namespace fs = std::filesystem;
namespace fio = platform::fio;
using namespace utilka;

// Reads in binary so the bytes are compared as they are. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Works in a directory of its own, named after the process so that runs side by side do not meet.
class Files : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("utilka_files_" + std::to_string(::getpid()));
  std::string prefix_;
  void SetUp() override {
    fs::create_directories(dir_);
    // The prefix is joined to the name with nothing between them, so it has to end with the
    // separator.
    prefix_ = dir_.string() + "/";
    fio::FioResetForTest();
    FilesResetForTest();
  }
  void TearDown() override {
    fio::FioResetForTest();
    fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& body) {
    std::ofstream(dir_ / name, std::ios::binary) << body;
  }
};

TEST_F(Files, NewKeepsOldFileAsBackupReplacingOlderBackup) {
  Write("x.LIS", "old contents\n");
  Write("x.LIS.bak", "older backup\n");
  int status = -7;
  // NEW moves x.LIS to x.LIS.bak, over the backup that was there, and then starts an empty x.LIS.
  OPENSQ(20, prefix_, "x", ".LIS", "NEW", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  AUXCLO(20, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Slurp(dir_ / "x.LIS.bak"), "old contents\n");
  EXPECT_TRUE(fs::exists(dir_ / "x.LIS"));
  EXPECT_EQ(fs::file_size(dir_ / "x.LIS"), 0u);
}

// A directory of the name is no file: it is neither moved aside nor
// replaced, and the open says that the name is no file name.
TEST_F(Files, NewOnADirectoryLeavesItAndRefusesTheName) {
  fs::create_directories(dir_ / "d.LIS");
  Write("d.LIS/inside", "kept\n");
  int status = -7;
  OPENSQ(20, prefix_, "d", ".LIS", "NEW", "FORMATTED", status);
  EXPECT_EQ(status, fio::kIosBadName);
  EXPECT_FALSE(fio::IsOpen(20));
  EXPECT_FALSE(fs::exists(dir_ / "d.LIS.bak"));
  EXPECT_EQ(Slurp(dir_ / "d.LIS" / "inside"), "kept\n");
  // Set again so that the refusal below cannot be the one left from OPENSQ.
  status = -7;
  AUXOPD(30, prefix_, "d", ".LIS", "NEW", 16, "UNFORMATTED", status);
  EXPECT_EQ(status, fio::kIosBadName);
  EXPECT_FALSE(fio::IsOpen(30));
  EXPECT_FALSE(fs::exists(dir_ / "d.LIS.bak"));
  EXPECT_TRUE(fs::is_directory(dir_ / "d.LIS"));
}

TEST_F(Files, AppendKeepsContentAndOldReadsFromStart) {
  Write("a.txt", "first\n");
  int status = -7;
  OPENSQ(21, prefix_, "a", ".txt", "APPEND", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(fio::WriteLine(21, "second"), 0);
  AUXCLS(21, status);
  EXPECT_EQ(Slurp(dir_ / "a.txt"), "first\nsecond\n");

  OPENSQ(21, prefix_, "a", ".txt", "OLD", "FORMATTED", status);
  ASSERT_EQ(status, 0);
  std::string line;
  ASSERT_EQ(fio::ReadLine(21, line), 0);
  ASSERT_EQ(fio::ReadLine(21, line), 0);
  // Both lines have been read by now. Opening the connected file again goes back to its start, so
  // the next line is "first" and not the end of the file.
  OPENSQ(21, prefix_, "a", ".txt", "OLD", "FORMATTED", status);  // same file again
  ASSERT_EQ(status, 0);
  ASSERT_EQ(fio::ReadLine(21, line), 0);
  EXPECT_EQ(line, "first");
  AUXCLD(21, status);
}

TEST_F(Files, FormsWithRecordLengthAndIeeeAreAccepted) {
  // A record length after "=" and the IEEE prefix are accepted, and the unit reports the same
  // unformatted form for all three.
  for (const char* form : {"UNFORMATTED=1024", "IEEE-UNFORMATTED", "UNFORMATTED"}) {
    SCOPED_TRACE(form);
    int status = -7;
    OPENSQ(22, prefix_, "u", ".bin", "UNKNOWN", form, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fio::Inquire(22).form, fio::Form::Unformatted);
    AUXCLU(22, status);
  }
}

TEST_F(Files, UnknownKeywordOrFormOpensNothingAndSaysSo) {
  int status = 0;  // a caller that pre-set success must not see it
  OPENSQ(23, prefix_, "k", ".txt", "FRESH", "FORMATTED", status);
  // The number is the one AUXIOE shows as a keyword value error; 29 below is its file not found.
  EXPECT_EQ(status, 45);
  EXPECT_FALSE(fio::IsOpen(23));
  status = 0;
  OPENSQ(23, prefix_, "k", ".txt", "NEW", "BINARY", status);
  EXPECT_EQ(status, 45);
  EXPECT_FALSE(fio::IsOpen(23));
  OPENSQ(23, prefix_, "missing", ".txt", "OLD", "FORMATTED", status);
  EXPECT_EQ(status, 29);
}

TEST_F(Files, PrintFileOpenBacksUp) {
  Write("p.LIS", "page\n");
  int status = -7;
  // Takes no form, but keeps the old file as a backup in the same way as OPENSQ.
  AUXOPP(24, prefix_, "p", ".LIS", "NEW", status);
  ASSERT_EQ(status, 0);
  AUXFUN(24, status);
  EXPECT_EQ(Slurp(dir_ / "p.LIS.bak"), "page\n");
}

TEST_F(Files, DirectAccessRecordsInWords) {
  int status = -7;
  // The record length is given in words of four bytes, so 1024 words make records of 4096 bytes.
  AUXOPD(30, prefix_, "db", ".MOD", "NEW", 1024, "UNFORMATTED", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(fio::Inquire(30).recl, 4096);
  std::array<std::int32_t, 1024> rec{};
  for (int k = 0; k < 1024; ++k) rec[k] = k * 3;
  // Writing record 2 into an empty file leaves room for record 1 before it, hence the size of 8192
  // bytes below.
  AUXRWD("W", 30, 2, rec, 1024, status);
  ASSERT_EQ(status, 0);
  // Without the flush the size on disk could miss data that is still buffered.
  fio::Flush(30);
  EXPECT_EQ(fs::file_size(dir_ / "db.MOD"), 8192u);

  std::array<std::int32_t, 1024> back{};
  AUXRWD("R", 30, 2, back, 1024, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(back, rec);
  // Only two records exist, so reading the third gives -3; an unknown operation gives -999.
  AUXRWD("R", 30, 3, back, 1024, status);
  EXPECT_EQ(status, -3);
  AUXRWD("X", 30, 1, back, 1024, status);
  EXPECT_EQ(status, -999);
  // Never more words than the buffer holds.
  std::array<std::int32_t, 4> small{};
  // The record has 1024 words and the buffer only 4, so the call must fail and not write past the
  // buffer.
  AUXRWD("R", 30, 2, small, 1024, status);
  EXPECT_NE(status, 0);
  AUXCLD(30, status);
  EXPECT_EQ(status, 0);
}

TEST_F(Files, RenameStatuses) {
  Write("r1", "1");
  Write("r2", "2");
  int status = -7;
  // An existing target is replaced. The source is gone afterwards, so the next rename of r1 gives
  // 1.
  AUXREN(prefix_ + "r1", prefix_ + "r2", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Slurp(dir_ / "r2"), "1");
  AUXREN(prefix_ + "r1", prefix_ + "r3", status);
  EXPECT_EQ(status, 1);
  // A name of 256 characters is refused with a status of its own.
  AUXREN(std::string(256, 'n'), prefix_ + "r3", status);
  EXPECT_EQ(status, -2);
}

TEST(IoStatusText, TableEntriesAndUnknownNumbers) {
  // A known number is set right in six places before the colon. The general text has 29 characters
  // and its number takes 7, so 36 places are the least that show it; with 35 the number is left
  // out whole, not cut.
  struct Case {
    int ios;
    std::size_t len;
    std::string text;
  } cases[] = {
      {29, 72, "    29:FILE NOT FOUND"},
      {600, 72, "   600:ACCESS NOT ALLOWED"},
      {45, 72, "    45:KEYWORD VALUE ERROR IN OPEN STATEMENT"},
      {616, 72, "   616:INVALID NUMBER IN INPUT"},
      {21, 72, "    21:DUPLICATE FILE SPECIFICATIONS"},
      {43, 72, "    43:FILE NAME SPECIFICATION ERROR"},
      {49, 72, "    49:INVALID KEY SPECIFICATION"},
      {9999, 40, "OPERATING SYSTEM MESSAGE NO.:   9999"},
      {58, 36, "OPERATING SYSTEM MESSAGE NO.:     58"},
      {9999, 35, "OPERATING SYSTEM MESSAGE NO.:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ios);
    std::string out(c.len, '?');
    AUXIOE(c.ios, out);
    EXPECT_EQ(out, c.text + std::string(c.len - c.text.size(), ' '));
  }
}

TEST(TextHelpers, FieldsPackingAndJoining) {
  std::string field = "abcdefgh";
  // Columns 3 to 6 count from 1 and include both ends. Six digits do not fit the four places, so
  // they become stars, and the characters around the field stay.
  AUXITF(field, 3, 6, 123456);
  EXPECT_EQ(field, "ab****gh");
  AUXITF(field, 3, 6, -42);
  EXPECT_EQ(field, "ab -42gh");

  std::array<std::int32_t, 1> w{};
  AUXC2I(w, "AB", 1);
  // The first character goes into the highest byte, and missing ones are blanks, 0x20.
  EXPECT_EQ(static_cast<std::uint32_t>(w[0]), 0x41422020u);
  std::array<std::int32_t, 2> w2{};
  // 0xC6 without its eighth bit is 0x46, the letter F.
  AUXC2I(w2, "ABCDE\xC6", 2);  // the eighth bit is cleared
  EXPECT_EQ(static_cast<std::uint32_t>(w2[1]), 0x45462020u);
  std::string text(6, '?');
  AUXI2C(text, w2, 2);
  EXPECT_EQ(text, "ABCDEF");
  // Whole words with the eighth bit set in each place, a text longer than
  // the words asked for, and words past the text's end.
  std::array<std::int32_t, 4> w4{};
  w4.fill(7);
  // The literal is split because a hex escape takes all hex digits that follow; "\xC1b" would be
  // read as one character.
  AUXC2I(w4, "\xC1" "b\xE3" "d" "EF\xFFH" "ij", 3);
  EXPECT_EQ(static_cast<std::uint32_t>(w4[0]), 0x41626364u);
  EXPECT_EQ(static_cast<std::uint32_t>(w4[1]), 0x45467F48u);
  EXPECT_EQ(static_cast<std::uint32_t>(w4[2]), 0x696A2020u);
  // Only three words were asked for, so the fourth keeps its 7.
  EXPECT_EQ(w4[3], 7);
  AUXC2I(w4, "WXYZwxyz", 1);
  EXPECT_EQ(static_cast<std::uint32_t>(w4[0]), 0x5758595Au);
  EXPECT_EQ(static_cast<std::uint32_t>(w4[1]), 0x45467F48u);

  // Words back to text at every length of text and count of words: the
  // characters of the words asked for up to the text's end, blanks after.
  const std::array<std::int32_t, 3> w3 = {0x41424344, 0x45464748, 0x494A4B4C};
  for (std::size_t len = 0; len <= 13; ++len) {
    for (int count = -1; count <= 4; ++count) {
      SCOPED_TRACE(std::to_string(len) + " characters, " + std::to_string(count) + " words");
      std::string got(len, '?');
      AUXI2C(got, w3, count);
      // The count is limited to 0 to 3 before the cast, since -1 would turn into a huge unsigned
      // number. For example, 10 characters and 2 words show 8 characters and two blanks.
      const std::size_t shown = std::min<std::size_t>(len, 4 * static_cast<std::size_t>(std::clamp(count, 0, 3)));
      EXPECT_EQ(got, std::string("ABCDEFGHIJKL").substr(0, shown) + std::string(len - shown, ' '));
    }
  }

  std::string joined(12, '?');
  // Trailing blanks of the parts are dropped. The joined name has 4 + 5 + 4 = 13 characters and is
  // cut to the 12 of the target.
  AUXCAT("dir/  ", "model ", ".MOD", joined);
  EXPECT_EQ(joined, "dir/model.MO");
  EXPECT_EQ(AUXLEN(std::string_view("ab \0 ", 5)), 2);
  EXPECT_EQ(AUXFNB("  x"), 3);
  // A blank text gives -1 here, whereas TXTFNB answers with the position after the end.
  EXPECT_EQ(AUXFNB("   "), -1);
  std::string up = "Abc-z9";
  AUXUPC(up);
  EXPECT_EQ(up, "ABC-Z9");
}

TEST(PathHelpers, BothSeparators) {
  EXPECT_EQ(AuxPathBaseName("C:\\dir\\model.MOD").value_or("?"), "model");
  EXPECT_EQ(AuxPathBaseName("/d/model.MOD").value_or("?"), "model");
  EXPECT_EQ(AuxPathBaseName("model").value_or("?"), "model");
  // A name that starts with its only dot has nothing before the extension, so there is no base
  // name.
  EXPECT_FALSE(AuxPathBaseName("/d/.hidden"));
  EXPECT_FALSE(AuxPathBaseName(".hidden"));
  // The dot belongs to a directory, not to the last part, so it starts no extension. Positions in
  // these helpers count from 0.
  EXPECT_EQ(AuxPathExtPos("C:\\dir.x\\model"), -1);
  EXPECT_EQ(AuxPathExtPos("/d/m.x"), 4);
  EXPECT_EQ(AuxPathExtPos("/d/"), -1);
  EXPECT_EQ(AuxPathSepPos(""), -1);
  EXPECT_EQ(AuxPathSepPos("a/b\\c"), 3);
  // The directory keeps its last separator and can serve as a prefix as it is.
  EXPECT_EQ(AuxPathDir("/d/e/model.MOD").value_or("?"), "/d/e/");
  EXPECT_FALSE(AuxPathDir("model"));
  EXPECT_EQ(AuxFileAccess("/", ""), 1);
  EXPECT_EQ(AuxFileAccess("/no/such/file", "r"), 0);
  EXPECT_TRUE(AuxGetCwd().has_value());
}

TEST(Units, SetAndGet) {
  FilesResetForTest();
  int in = 0;
  int out = 0;
  // Code 2 reads the unit numbers, 5 and 6 after a reset, and code 1 sets them.
  AUXUNT(2, in, out);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(out, 6);
  in = 15;
  out = 16;
  AUXUNT(1, in, out);
  in = out = 0;
  AUXUNT(3, in, out);  // any other code does nothing
  AUXUNT(2, in, out);
  EXPECT_EQ(in, 15);
  EXPECT_EQ(out, 16);
  // Brings back the default units for the tests that follow.
  FilesResetForTest();
}

TEST(ScratchPrefix, BuiltOnceFromDirectoryUserAndProcess) {
  // The prefix is kept once built, so it must be cleared for the first call to build it here.
  FilesResetForTest();
  std::string a(80, '?');
  AUXTMP(a);
  std::string b(80, '?');
  AUXTMP(b);
  EXPECT_EQ(a, b);
  // Adding 10000 and dropping the first digit keeps leading zeros: process 42 gives 10042 and then
  // "0042".
  const std::string pid = std::to_string(10000 + ::getpid() % 10000).substr(1);
  // The field is filled with blanks to 80, so they are removed before its last four characters are
  // compared.
  const std::string trimmed = a.substr(0, a.find_last_not_of(' ') + 1);
  EXPECT_EQ(trimmed.substr(trimmed.size() - 4), pid);
}

}  // namespace
