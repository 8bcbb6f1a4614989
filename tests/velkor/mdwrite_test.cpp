// MD-file word writes: half words, integer conversion, the file limit and
// protection, the storage modes, the extension chain, and the fill.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "pool_fixture.h"
#include "velkor/line.h"
#include "velkor/mdwrite.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using pool::Mrc;

class MdWriteTest : public PoolTest {
 protected:
  // File word `pos` through the pool.
  std::int64_t Stored(std::int64_t P, std::int64_t pos) {
    // Words still waiting in a buffer are seen as well as those on disk. pos is copied because
    // IBRD02 takes the position by reference.
    std::array<std::int64_t, 1> w{};
    std::int64_t ip = pos;
    EXPECT_GT(IBRD02(P, 1, w, ip), 0);
    return w[0];
  }
  // low goes to the lower address, the place of an odd pointer, and high to that of the even one.
  // Copying bytes keeps the exact bit patterns.
  static std::int64_t Halves(float low, float high) {
    std::int64_t w = 0;
    std::memcpy(reinterpret_cast<char*>(&w), &low, 4);
    std::memcpy(reinterpret_cast<char*>(&w) + 4, &high, 4);
    return w;
  }
  // These split by value and not by address; on a little-endian machine Low is the half that an
  // odd pointer names.
  static std::uint32_t Low(std::int64_t w) { return static_cast<std::uint32_t>(w); }
  static std::uint32_t High(std::int64_t w) { return static_cast<std::uint32_t>(w >> 32); }
  // Picks out the trace lines of one routine, so a test can see into which calls a larger one was
  // cut. Tracing has to be on.
  std::vector<std::string> Entering(const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& l : Out())
      if (l.find("ENTERING " + name) != std::string::npos) out.push_back(l);
    return out;
  }
};

TEST_F(MdWriteTest, HalfWordsKeepTheOtherHalf) {
  StartUp({{"a.qin"}});
  // An even pointer on a word never written: the first half becomes 0.
  std::int64_t ipt = 4;
  // Pointer 4 is the second half of word 2, so the three values fill that half and all of word 3,
  // and the written length becomes 3 words.
  const std::array<float, 3> v{1.5f, 2.5f, 3.5f};
  MAWS02(1, ipt, 3, v);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 7);
  EXPECT_EQ(Mrc(19), 3);
  EXPECT_EQ(Stored(19, 2), Halves(0.0f, 1.5f));
  EXPECT_EQ(Stored(19, 3), Halves(2.5f, 3.5f));
  // On written words the halves outside the values stay.
  ipt = 5;
  // Pointer 5 is the first half of word 3, so the 3.5 behind it must survive. The write at pointer
  // 4 tests the opposite half.
  const std::array<float, 1> w{9.0f};
  MAWS02(1, ipt, 1, w);
  EXPECT_EQ(Stored(19, 3), Halves(9.0f, 3.5f));
  ipt = 4;
  MAWS02(1, ipt, 1, w);
  EXPECT_EQ(Stored(19, 2), Halves(0.0f, 9.0f));
  // Read back as the reads place them.
  std::array<float, 4> back{};
  ipt = 3;
  MARS02(1, ipt, 4, back);
  EXPECT_EQ(back, (std::array<float, 4>{0.0f, 9.0f, 9.0f, 3.5f}));
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(MdWriteTest, IntegersOfFourBytesKeepTheirLowBits) {
  StartUp({{"a.qin"}});
  // Type 1 packs two integers into a word, so the pointer counts halves and three values move it
  // from 1 to 4.
  pool::Word(19, 12) = 1001;
  std::int64_t ipt = 1;
  // 2^32 + 5 does not fit into four bytes: the upper bits are dropped and 5 comes back. -1
  // survives because the read widens with the sign.
  const std::array<std::int64_t, 3> v{-1, (std::int64_t{1} << 32) + 5, 7};
  MAWI02(1, ipt, 3, v);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 4);
  EXPECT_EQ(Low(Stored(19, 1)), 0xFFFFFFFFu);
  EXPECT_EQ(High(Stored(19, 1)), 5u);
  EXPECT_EQ(Low(Stored(19, 2)), 7u);
  std::array<std::int64_t, 3> back{};
  ipt = 1;
  MARI02(1, ipt, 3, back);
  EXPECT_EQ(back, (std::array<std::int64_t, 3>{-1, 5, 7}));
  // More than the conversion buffer holds.
  std::vector<std::int64_t> many(1025, 1);
  ipt = 1;
  MAWI02(1, ipt, 1025, many);
  EXPECT_EQ(vk.IERR, -9);
  EXPECT_EQ(ipt, 1);
  const std::vector<std::string> out = Out();
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "     Unable to convert integer data.");
  EXPECT_EQ(out[2], "     ERROR FLAG = -9");
  EXPECT_EQ(out[3], "     Input arguments: IFILE=   1  IPT=           1  NW=      1025  MRC="
                    "           2");
}

TEST_F(MdWriteTest, WritesReachTheLimitAndNoFurther) {
  StartUp({{"a.qin"}});
  pool::Word(19, 14) = 100;
  std::vector<double> d(100, 2.0);
  std::vector<std::int64_t> i(100, 3);
  struct Case {
    std::string name;
    std::int64_t nw;
    std::int64_t flag;
  };
  // Each routine first fills the file to the limit, 1 + 100 - 1 = 100, and then tries a single
  // word at 101.
  for (const Case& c : {Case{"MAWT02", 100, 0}, Case{"MAWT02", 1, -4}, Case{"MAWI02", 100, 0},
                        Case{"MAWI02", 1, -4}}) {
    vk.IERR = 0;
    ClearOut();
    std::int64_t ipt = c.flag == 0 ? 1 : 101;
    if (c.name == "MAWT02") MAWT02(1, ipt, c.nw, d);
    else MAWI02(1, ipt, c.nw, i);
    EXPECT_EQ(vk.IERR, c.flag) << c.name;
    // A full write moves the pointer to 101, and a refused one leaves it there.
    EXPECT_EQ(ipt, c.flag == 0 ? 101 : 101) << c.name;
    if (c.flag != 0) {
      EXPECT_THAT(Out(), Contains("     Attempt to write outside file limit."));
      EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM " + c.name + " ***"));
    }
  }
  vk.IERR = 0;
  // 200 single values make exactly 100 words, so pointer 201 stands for word 101 and is refused.
  std::vector<float> s(200, 1.0f);
  std::int64_t ipt = 1;
  MAWS02(1, ipt, 200, s);
  EXPECT_EQ(vk.IERR, 0);
  ipt = 201;
  MAWS02(1, ipt, 1, s);
  EXPECT_EQ(vk.IERR, -4);
  EXPECT_EQ(Mrc(19), 100);
}

TEST_F(MdWriteTest, FilesNotOpenOrProtected) {
  StartUp({{"a.qin"}, {"b.qin"}});
  // Word 14 carries the state as well as the limit: 0 means not open, a negative value protected
  // against writing.
  pool::Word(19, 14) = 0;
  pool::Word(38, 14) = -1000;
  const std::array<double, 1> d{1.0};
  const std::array<float, 1> s{1.0f};
  std::int64_t ipt = 1;
  MAWT02(1, ipt, 1, d);
  EXPECT_EQ(vk.IERR, -218);
  // -218 needs four characters and this field has three, so asterisks are printed. MAWS02 below
  // prints the number in full.
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "", " *** ERROR RETURN FROM MAWT02 ***", "",
                       "     File is not open. IFILE   1", "     ERROR FLAG =***",
                       "     Input arguments: IFILE=   1  IPT=           1  NW=         1  MRC="
                       "           0",
                       "     LEAVING MAWT02 : IPT=           1"}));
  vk.IERR = 0;
  ClearOut();
  MAWS02(1, ipt, 1, s);
  EXPECT_EQ(vk.IERR, -218);
  EXPECT_THAT(Out(), Contains("     File is not open. IFILE   1"));
  EXPECT_THAT(Out(), Contains("     ERROR FLAG = -218"));
  for (int routine = 0; routine < 2; ++routine) {
    vk.IERR = 0;
    ClearOut();
    if (routine == 0) MAWT02(2, ipt, 1, d);
    else MAWS02(2, ipt, 1, s);
    EXPECT_EQ(vk.IERR, -219);
    EXPECT_THAT(Out(), Contains("     File is protected against writing. IFILE=   2"));
  }
  EXPECT_EQ(ipt, 1);
  // Nothing to write, or an error standing: nothing happens.
  vk.IERR = 0;
  ClearOut();
  // File 2 is still protected, so no error here means that a count of 0 ends the call before the
  // protection matters.
  MAWT02(2, ipt, 0, d);
  EXPECT_EQ(vk.IERR, 0);
  vk.IERR = -5;
  // With tracing on, a line would appear if either routine got past the standing error.
  vk.IPSWMD = 3;
  MAWS02(1, ipt, 1, s);
  MDCI02(1, ipt, 10, 0);
  EXPECT_THAT(Out(), IsEmpty());
  vk.IPSWMD = 0;
  vk.IERR = 0;
  // Two files were started, so 3 is out of range.
  MAWI02(3, ipt, 1, std::array<std::int64_t, 1>{1});
  EXPECT_EQ(vk.IERR, -2);
}

TEST_F(MdWriteTest, DirectAndMemoryModes) {
  StartUp({{"d.qin", -64}, {"m.qin", 0}});
  // Direct: whole sectors; the pointer goes on at the next sector.
  std::vector<std::int64_t> ten = Ramp(10, 1);
  std::int64_t ipt = 1;
  MAWI02(1, ipt, 10, ten);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 65);
  // The written length counts the 10 words given, although the pointer moved on by a sector of 64.
  EXPECT_EQ(Mrc(19), 10);
  EXPECT_EQ(FileWord("d.qin", 9), 10);
  ipt = 2;
  MAWI02(1, ipt, 1, ten);
  EXPECT_EQ(vk.IERR, -5);
  vk.IERR = 0;
  // A half-word write in direct mode keeps the stored half.
  ipt = 2;
  const std::array<float, 1> half{4.0f};
  MAWS02(1, ipt, 1, half);
  ASSERT_EQ(vk.IERR, 0);
  // Word 1 held the integer 1. Its lower half, with only the lowest bit set, is as a float the
  // smallest positive one, about 1.4e-45. The pointer then goes to 129, the first value of word
  // 65.
  EXPECT_EQ(FileWord("d.qin", 0), Halves(1.4e-45f, 4.0f));
  EXPECT_EQ(ipt, 129);

  // Memory: the written length grows and never shrinks.
  vk.memory.assign(300, -1);
  // File word 1 sits at memory position 11, so word 5 is position 15, or vk.memory[14]. Three
  // values end at index 16, and index 17 must keep its -1.
  pool::Word(38, 16) = 11;
  pool::Word(38, 14) = 200;
  vk.IPSWMD = 2;
  ClearOut();
  ipt = 5;
  MAWI02(2, ipt, 3, ten);
  EXPECT_EQ(ipt, 8);
  EXPECT_EQ(Mrc(38), 7);
  EXPECT_EQ(vk.memory[14], 1);
  EXPECT_EQ(vk.memory[16], 3);
  EXPECT_EQ(vk.memory[17], -1);
  // IPV is the memory position that belongs to the new pointer: 11 + 8 - 1 = 18.
  EXPECT_THAT(Out(), Contains("     LEAVING MAWI02 : IPT=           8 IPV=        18"));
  ipt = 1;
  MAWI02(2, ipt, 1, ten);
  EXPECT_EQ(Mrc(38), 7);
  // Words 200 and 201 are asked for, one more than the limit allows.
  ipt = 200;
  MAWI02(2, ipt, 2, ten);
  EXPECT_EQ(vk.IERR, -4);
}

TEST_F(MdWriteTest, SingleValuesGoOnInTheExtensionFile) {
  StartUp({{"a.qin"}, {"x.qin"}});
  // With the limit at 1030, five of the ten words fit: 1026 to 1030 take the values 1 to 10. The
  // other five go to words 1025 to 1029 of the extension with 11 to 20.
  pool::Word(19, 14) = 1030;
  pool::Word(19, 8) = 38;  // the extension
  std::vector<float> v(20);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
  std::int64_t ipt = 2051;  // file words 1026 ... 1035
  MAWS02(1, ipt, 20, v);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ipt, 2071);
  EXPECT_EQ(Mrc(19), 1030);
  EXPECT_EQ(Stored(19, 1030), Halves(9.0f, 10.0f));
  EXPECT_EQ(Stored(38, 1025), Halves(11.0f, 12.0f));
  EXPECT_EQ(Stored(38, 1029), Halves(19.0f, 20.0f));
  // Without an extension the same write fails at the limit.
  pool::Word(19, 8) = 0;
  ipt = 2051;
  MAWS02(1, ipt, 20, v);
  EXPECT_EQ(vk.IERR, -4);
}

TEST_F(MdWriteTest, FillsGoInChunksOfWholeSectors) {
  StartUp({{"a.qin"}, {"b.qin"}});
  // A chunk is the largest multiple of the block size that does not pass 1024: 1024 itself for
  // file 1, but 1000 for blocks of 100. The last chunk takes what is left.
  pool::Word(38, 13) = 100;
  struct Case {
    std::int64_t file;
    std::vector<std::int64_t> chunks;
  };
  for (const Case& c : {Case{1, {1024, 1024, 452}}, Case{2, {1000, 1000, 500}}}) {
    vk.IPSWMD = 2;
    ClearOut();
    std::int64_t ip = 1;
    MDCI02(c.file, ip, 2500, -3);
    vk.IPSWMD = 0;
    ASSERT_EQ(vk.IERR, 0);
    EXPECT_EQ(ip, 2501);
    std::vector<std::string> expected;
    std::int64_t at = 1;
    for (std::int64_t n : c.chunks) {
      // The expected lines are built with the same field widths as the trace, so file, start and
      // length of each chunk are all compared.
      expected.push_back("     ENTERING MAWI02: IFILE=" + Line().i(c.file, 4).str() + "  IPT=" +
                         Line().i(at, 12).str() + "  NW=" + Line().i(n, 10).str());
      at += n;
    }
    EXPECT_EQ(Entering("MAWI02"), expected);
    // 19 * file is the packet index, and word 2500 is the last one of the fill.
    EXPECT_EQ(Stored(19 * c.file, 2500), -3);
    EXPECT_EQ(Mrc(19 * c.file), 2500);
  }
  // A file that is not open.
  pool::Word(38, 14) = 0;
  std::int64_t ip = 1;
  MDCI02(2, ip, 10, 0);
  EXPECT_EQ(vk.IERR, -1);
  EXPECT_THAT(Out(), Contains(" *** ERROR RETURN FROM MDCI02 ***"));
}

TEST_F(MdWriteTest, ALargeFillBorrowsNeitherTheWorkAreaNorTheFile) {
  StartUp({{"a.qin", 8}});
  // A limit of 100 words gives chunks of 96, the largest multiple of the block size 8 that fits.
  // 15 * 96 = 1440 leaves 60 for the last.
  vk.NWORK = 100;
  // The marker 55 would be lost wherever the fill used this memory for its values.
  vk.memory.assign(120, 55);
  vk.IPSWMD = 2;
  std::int64_t ip = 1;
  MDCI02(1, ip, 1500, 9);
  vk.IPSWMD = 0;
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(ip, 1501);
  EXPECT_EQ(Mrc(19), 1500);
  const std::vector<std::string> chunks = Entering("MAWI02");
  ASSERT_EQ(chunks.size(), 16u);  // 15 of 96 values and one of 60
  EXPECT_THAT(chunks.back(), ::testing::EndsWith("NW=        60"));
  std::vector<std::int64_t> back(1500);
  std::int64_t rp = 1;
  // 1500 values pass the conversion limit of 1024, but whole-word integers need no conversion and
  // are read in one call.
  MARI02(1, rp, 1500, back);
  EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](std::int64_t v) { return v == 9; }));
  EXPECT_TRUE(std::all_of(vk.memory.begin(), vk.memory.end(), [](std::int64_t v) { return v == 55; }));
}

}  // namespace
}  // namespace velkor::test
