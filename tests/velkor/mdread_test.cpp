// Word reads of the MD-files in every storage mode, their pointer rules,
// integer conversion, enquiries and error reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pool_fixture.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using pool::Mrc;
using pool::Word;

// File word w (0-based) holds the single values 2w+1 and 2w+2.
std::vector<std::int64_t> HalfWords(std::size_t n) {
  // Each single value equals its own 1-based pointer, so a test can expect ipt + i at offset i
  // without a table. File word 65, index 64 here, holds 129 and 130.
  std::vector<std::int64_t> words(n);
  for (std::size_t w = 0; w < n; ++w) {
    const float pair[2] = {static_cast<float>(2 * w + 1), static_cast<float>(2 * w + 2)};
    std::memcpy(&words[w], pair, 8);
  }
  return words;
}

// The file is the memory image of the words, eight bytes each in the machine's own order, so what
// a read delivers can be compared with memcmp.
void WriteWords(const std::string& name, const std::vector<std::int64_t>& words) {
  std::vector<unsigned char> bytes(words.size() * 8);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  WriteBytes(name, bytes);
}

// SCOPED_TRACE prints these as numbers, so a failure marked 2 belongs to Memory.
enum class Mode { Pool, Direct, Memory, Extension };

// Puts the same values behind different storage modes, so one expectation can serve several of
// them. Packets lie 19 words apart: index 19 belongs to file 1 and index 38 to the second file.
class ReadTest : public PoolTest {
 protected:
  // MD-file 1 holding HalfWords(n) in the given mode.  With Extension the
  // file itself holds only its first word; the rest follows in file 2.
  void Prepare(Mode mode, std::size_t n = 256) {
    const std::vector<std::int64_t> words = HalfWords(n);
    switch (mode) {
      case Mode::Pool:
        WriteWords("md.dat", words);
        // The size chooses the mode: 1024 is pooled, -64 is direct with sectors of 64 words, 0 is
        // memory.
        StartUp({{"md.dat", 1024}});
        // Mrc is the written length in words. A read that would pass it fails with -3 unless an
        // extension follows.
        Mrc(19) = static_cast<std::int64_t>(n);
        break;
      case Mode::Direct:
        WriteWords("md.dat", words);
        StartUp({{"md.dat", -64}});
        Mrc(19) = static_cast<std::int64_t>(n);
        break;
      case Mode::Memory:
        StartUp({{"md.dat", 0}});
        // Ten words of padding put file word 1 at memory position 11, counted from 1, which is
        // vk.memory[10]. Word 16 must name that same position or the reads come out shifted.
        vk.memory.assign(10, 0);
        vk.memory.insert(vk.memory.end(), words.begin(), words.end());
        Word(19, 16) = 11;
        Mrc(19) = static_cast<std::int64_t>(n);
        break;
      case Mode::Extension: {
        WriteWords("md.dat", {words[0]});
        // The continuation starts at word 1025 of the extension, hence the 1024 zeros in front.
        // With n = 256 its length is 1024 + 255 = 1279.
        std::vector<std::int64_t> ext(1024, 0);
        ext.insert(ext.end(), words.begin() + 1, words.end());
        WriteWords("ext.dat", ext);
        StartUp({{"md.dat"}, {"ext.dat"}});
        vk.NMDF = 1;
        Mrc(19) = 1;
        Mrc(38) = static_cast<std::int64_t>(ext.size());
        // The link is the index of the extension's packet, not its file number.
        Word(19, 8) = 38;
        break;
      }
    }
  }
};

// Single values from every pointer parity, in every mode: the values of
// the pool-mode placement, and nothing written beyond NW.
TEST_F(ReadTest, SingleValuesKeepTheirPlaceInEveryMode) {
  struct Case {
    std::int64_t ipt;
    std::int64_t nw;
  };
  // An odd pointer names the first half of a word, an even one the second. {2, 6} takes values 2
  // to 7: the second half of word 1, words 2 and 3, and the first half of word 4.
  const Case cases[] = {{1, 1}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3}, {2, 6}};
  for (Mode mode : {Mode::Pool, Mode::Direct, Mode::Memory, Mode::Extension}) {
    for (const Case c : cases) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << " IPT=" << c.ipt
                                      << " NW=" << c.nw);
      Prepare(mode);
      // No file value is negative, so a -1 still in place shows that the element was not written.
      std::vector<float> data(8, -1.0f);
      std::int64_t ipt = c.ipt;
      MARS02(1, ipt, c.nw, data);
      ASSERT_EQ(vk.IERR, 0);
      for (std::int64_t i = 0; i < 8; ++i)
        EXPECT_EQ(data[static_cast<std::size_t>(i)],
                  i < c.nw ? static_cast<float>(c.ipt + i) : -1.0f) << i;
      // Direct mode goes on at the next sector: word 65 is value 129.
      EXPECT_EQ(ipt, mode == Mode::Direct ? 129 : c.ipt + c.nw);
      EXPECT_THAT(Out(), IsEmpty());
      CioResetForTest();
    }
  }
}

// Pointer 65 starts the second sector of 64 words, so the same call is legal in direct mode too.
// 65 + 64 - 1 = 128 just reaches the written length; one word more would need word 129 and fails
// with the pointer unchanged.
TEST_F(ReadTest, ReadsEndAtTheWrittenLengthInEveryMode) {
  for (Mode mode : {Mode::Pool, Mode::Direct, Mode::Memory}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Prepare(mode, 128);
    std::vector<double> data(128);
    std::int64_t ipt = 65;
    MARD02(1, ipt, 64, data);
    EXPECT_EQ(vk.IERR, 0);
    EXPECT_EQ(ipt, 129);
    ipt = 65;
    MARD02(1, ipt, 65, data);
    EXPECT_EQ(vk.IERR, -3);
    EXPECT_EQ(ipt, 65);
    EXPECT_THAT(Out(), Contains("     Attempt to read outside written data."));
    vk.IERR = 0;
    ClearOut();
    CioResetForTest();
  }
}

TEST_F(ReadTest, DirectReadsGoOnAtTheNextSector) {
  Prepare(Mode::Direct, 128);
  std::vector<double> data(10);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 10, data);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 65);
  EXPECT_EQ(Word(19, 10), 0);  // no transfer outstanding
  const std::vector<std::int64_t> words = HalfWords(10);
  EXPECT_EQ(std::memcmp(data.data(), words.data(), 80), 0);

  // With sectors of 64 words a direct read can begin at 1, 65, 129 and so on, but not at 2.
  ipt = 2;
  MARD02(1, ipt, 10, data);
  EXPECT_EQ(vk.IERR, -5);
  EXPECT_EQ(ipt, 2);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", "", "", " *** ERROR RETURN FROM MARD02 ***", "",
                          "     Pointer is not a sector boundary on direct transfer.", "",
                          "     ERROR FLAG = -5", "",
                          "     ENTERING MARD02 : IFILE=   1 IPT=              2 NW=      10"));
}

// The leftover count brings a warning only: the flag stays 0 and the read goes through.
TEST_F(ReadTest, DirectReadWarnsOfAnIncompleteTransfer) {
  Prepare(Mode::Direct, 128);
  Word(19, 10) = 5;  // a transfer of 5 words was left outstanding
  std::vector<double> data(10);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 10, data);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 65);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", " *** WARNING FROM MARD02 ***",
                          "      Incomplete asynchronous transfer from MD-file  1 FILE IDENTIFIER"
                          "       1 STATUS=       0 NWTR=       5"));
}

TEST_F(ReadTest, ReadPastTheWrittenDataContinuesInTheExtension) {
  Prepare(Mode::Extension);
  std::vector<double> data(3);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 3, data);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 4);
  // File words 1, then 1025 and 1026 of the extension.
  const std::vector<std::int64_t> words = HalfWords(3);
  EXPECT_EQ(std::memcmp(data.data(), words.data(), 24), 0);
  // Beyond the extension's data there is nothing more.
  ipt = 200;
  std::vector<double> more(100);
  MARD02(1, ipt, 100, more);
  EXPECT_EQ(vk.IERR, -3);
}

TEST_F(ReadTest, FailingExtensionReadIsAnError) {
  Prepare(Mode::Extension);
  // Word 1 still lies in file 1, yet the call fails as a whole and the pointer stays at 1.
  pool::Unit(38) = 0;  // the extension's file cannot be read
  std::vector<double> data(3);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 3, data);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_EQ(ipt, 1);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM MARD02 ***"));
}

TEST_F(ReadTest, IntegersOfTypeOneAreWidenedWithTheirSign) {
  // 600 words hold 1200 integers, so both counts tried below stay inside the written length and
  // only the conversion limit of 1024 can stop the second.
  std::vector<std::int64_t> words(600);
  for (std::size_t w = 0; w < words.size(); ++w) {
    // Odd values are negative, so a widening that filled the upper half with zeros would turn -1
    // into 4294967295 and fail.
    const std::int32_t pair[2] = {-static_cast<std::int32_t>(2 * w + 1),
                                  static_cast<std::int32_t>(2 * w + 2)};
    std::memcpy(&words[w], pair, 8);
  }
  WriteWords("int.dat", words);
  StartUp({{"int.dat"}});
  Mrc(19) = 600;
  // The thousands give the integer type and the units the precision: 1001 is type 1, four-byte
  // integers two to a word.
  Word(19, 12) = 1001;
  std::vector<std::int64_t> data(1025);
  std::int64_t ipt = 1;
  MARI02(1, ipt, 1024, data);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 1025);
  EXPECT_EQ(data[0], -1);
  EXPECT_EQ(data[1], 2);
  EXPECT_EQ(data[1022], -1023);
  EXPECT_EQ(data[1023], 1024);
  EXPECT_THAT(Out(), IsEmpty());

  ipt = 1;
  MARI02(1, ipt, 1025, data);
  EXPECT_EQ(vk.IERR, -9);
  EXPECT_EQ(ipt, 1);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", "     Unable to convert integer data.", "", "", "",
                          " *** ERROR RETURN FROM MARI02 ***", "", "     ERROR FLAG = -9", "",
                          "     ENTERING MARI02 : IFILE=   1 IPT=              1 NW=    1025"));
  // Type 2 integers are whole words.
  vk.IERR = 0;
  Word(19, 12) = 2001;
  // The pointer now counts whole words, so 3 means words[2]. Under type 1 it would name the first
  // half of word 2, which holds -3.
  ipt = 3;
  MARI02(1, ipt, 2, data);
  EXPECT_EQ(data[0], words[2]);
  EXPECT_EQ(ipt, 5);
}

TEST_F(ReadTest, ArgumentsAreChecked) {
  Prepare(Mode::Pool);
  vk.IPSWMD = 1;
  std::vector<double> data(4);
  std::int64_t ipt = 1;
  MARD02(1, ipt, 0, data);  // nothing to read: the trace lines only
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_THAT(RTrimmed(Out()),
              ElementsAre("", "     ENTERING MARD02 : IFILE=   1 IPT=              1 NW=       0",
                          "", "     LEAVING MARD02 : IPT=              1"));
  vk.IPSWMD = 0;
  struct Case {
    std::int64_t ifile, ipt, nw;
  };
  // In turn: a file below the range, one above it since a single file was started, a pointer below
  // 1, and a negative count.
  for (const Case c : {Case{0, 1, 1}, Case{2, 1, 1}, Case{1, 0, 1}, Case{1, 1, -1}}) {
    ClearOut();
    vk.IERR = 0;
    // The pointer goes in by reference, so a copy keeps the table's value for the comparison.
    std::int64_t p = c.ipt;
    MARD02(c.ifile, p, c.nw, data);
    EXPECT_EQ(vk.IERR, -2);
    EXPECT_EQ(p, c.ipt);
    EXPECT_THAT(Out(), Contains("     Error in input argument."));
  }
  // A file without a word precision cannot be read.
  vk.IERR = 0;
  Word(19, 12) = 2000;
  MARD02(1, ipt, 1, data);
  EXPECT_EQ(vk.IERR, -8);
  EXPECT_EQ(NWSI02(1), 0);
}

TEST_F(ReadTest, Enquiries) {
  Prepare(Mode::Pool);
  EXPECT_EQ(MDIP02(1), 2);
  EXPECT_EQ(MDPR02(1), 1);
  EXPECT_EQ(NWSI02(1), 1024);
  // A negative size marks direct transfers, and the enquiry keeps the sign.
  Word(19, 13) = -64;
  EXPECT_EQ(NWSI02(1), -64);
  // With precision 2 a value takes two words, so a block of 64 words holds 32 values.
  Word(19, 12) = 2002;
  EXPECT_EQ(NWSI02(1), -32);
  // A limit of 0 marks a file that is not open; its size is 0 and no error is raised.
  Word(19, 14) = 0;
  EXPECT_EQ(NWSI02(1), 0);
  EXPECT_THAT(Out(), IsEmpty());
  EXPECT_EQ(NWSI02(9), 0);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_THAT(RTrimmed(Out()), ElementsAre("", "", "", " *** ERROR RETURN FROM NWSI02 ***", "",
                                           "     ERROR FLAG = -1", "", "      IFILE=    9"));
}

TEST_F(ReadTest, NothingHappensWhileAnErrorStands) {
  Prepare(Mode::Pool);
  // Tracing is on and the arguments are valid, so the standing error alone accounts for the
  // silence and the untouched data.
  vk.IPSWMD = 3;
  vk.IERR = -1;
  std::vector<float> f(2, -1.0f);
  std::vector<double> d(2, -1.0);
  std::vector<std::int64_t> i(2, -1);
  std::int64_t ipt = 1;
  MARS02(1, ipt, 2, f);
  MARD02(1, ipt, 2, d);
  MARI02(1, ipt, 2, i);
  EXPECT_EQ(ipt, 1);
  EXPECT_THAT(f, ElementsAre(-1.0f, -1.0f));
  EXPECT_THAT(d, ElementsAre(-1.0, -1.0));
  EXPECT_THAT(i, ElementsAre(-1, -1));
  EXPECT_EQ(MDIP02(1), 0);
  EXPECT_EQ(MDPR02(1), 0);
  EXPECT_EQ(NWSI02(1), 0);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_THAT(Out(), IsEmpty());
}

}  // namespace
}  // namespace velkor::test
