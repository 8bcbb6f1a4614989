// Packed texts: packing, unpacking with count checks, and turning the text
// words of files of the other byte order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "velkor/packtext.h"

namespace velkor::test {
namespace {

std::int32_t Word(const char (&four)[5]) {
  std::int32_t w;
  std::memcpy(&w, four, 4);
  return w;
}

std::int32_t Reversed(std::int32_t w) {
  unsigned char b[4];
  std::memcpy(b, &w, 4);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  std::memcpy(&w, b, 4);
  return w;
}

class PackTextTest : public VelkorTest {};

TEST_F(PackTextTest, PacksNamesAndCutsLongTexts) {
  std::array<std::int32_t, 25> pack{};
  pack.fill(-7);
  std::int64_t nch = -1, nw = -1;
  std::string name = "GNODE   ";
  TXCV73(std::span<char>(name), nch, pack, nw, 1);
  EXPECT_EQ(nch, 8);
  EXPECT_EQ(nw, 3);
  EXPECT_EQ(pack[0], 2051);
  EXPECT_EQ(pack[1], Word("GNOD"));
  EXPECT_EQ(pack[2], Word("E   "));
  EXPECT_EQ(pack[3], -7);  // nothing beyond the text

  std::string hundred(100, 'x');
  for (std::size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<char>('A' + i % 26);
  TXCV73(std::string_view(hundred), nch, pack, nw);
  EXPECT_EQ(pack[0], 20501);
  EXPECT_EQ(nch, 80);
  EXPECT_EQ(nw, 21);
  std::string back(80, '?');
  std::memcpy(back.data(), pack.data() + 1, 80);
  EXPECT_EQ(back, hundred.substr(0, 80));
  EXPECT_EQ(pack[21], -7);

  // A short text is padded with blanks in its last word; an empty one is a
  // count word of 2 and one blank word.
  TXCV73(std::string_view("ABCDEF"), nch, pack, nw);
  EXPECT_EQ(pack[0], 3 + 256 * 6);
  EXPECT_EQ(pack[2], Word("EF  "));
  TXCV73(std::string_view(""), nch, pack, nw);
  EXPECT_EQ(nch, 0);
  EXPECT_EQ(nw, 2);
  EXPECT_EQ(pack[0], 2);
}

TEST_F(PackTextTest, PackNeverWritesPastTheArray) {
  std::array<std::int32_t, 4> pack{};
  pack.fill(-7);
  std::int64_t nch = 0, nw = 0;
  TXCV73(std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), nch, std::span(pack).first(3), nw);
  EXPECT_EQ(nch, 8);
  EXPECT_EQ(nw, 3);
  EXPECT_EQ(pack[0], 2051);
  EXPECT_EQ(pack[3], -7);
}

TEST_F(PackTextTest, UnpackChecksTheCountWord) {
  struct Case {
    std::int32_t count;
    std::int64_t nch, nw;
    std::string text;  // unpacked into 12 characters
  };
  const std::vector<Case> cases = {
      {257, 0, 1, std::string(12, ' ')},     // one word only
      {2, 0, 2, std::string(12, ' ')},       // no characters
      {1282, 0, 2, std::string(12, ' ')},    // five characters in one word
      {1026, 4, 2, "ABCD        "},          // four characters in one word
      {3 + 256 * 2, 2, 3, "ABCDEFGH    "},   // both words delivered
      {2051, 8, 3, "ABCDEFGH    "},
      {22 + 256 * 84, 0, 22, std::string(12, ' ')},  // more words than the packer writes
      {-3 - 256 * 8, 0, -3, std::string(12, ' ')},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 30> pack{};
    pack[0] = c.count;
    for (std::size_t j = 1; j < pack.size(); ++j) pack[j] = Word("    ");
    pack[1] = Word("ABCD");
    pack[2] = Word("EFGH");
    std::string text(12, '?');
    std::int64_t nch = -1, nw = -1;
    TXCV73(std::span<char>(text), nch, pack, nw, 2);
    EXPECT_EQ(nch, c.nch) << c.count;
    EXPECT_EQ(nw, c.nw) << c.count;
    EXPECT_EQ(text, c.text) << c.count;
  }
}

TEST_F(PackTextTest, UnpackCutsToTheReceiverAndStaysInTheArray) {
  std::array<std::int32_t, 3> pack = {2051, Word("ABCD"), Word("EFGH")};
  std::string four(4, '?');
  std::int64_t nch = 0, nw = 0;
  TXCV73(std::span<char>(four), nch, pack, nw, 2);
  EXPECT_EQ(four, "ABCD");
  EXPECT_EQ(nch, 8);
  // A count that names more words than the array holds gives a blank text.
  std::string text(12, '?');
  TXCV73(std::span<char>(text), nch, std::span(pack).first(2), nw, 2);
  EXPECT_EQ(text, std::string(12, ' '));
  EXPECT_EQ(nch, 0);
  EXPECT_EQ(nw, 3);
  // Other options do nothing.
  text = "unchanged   ";
  nch = 5;
  TXCV73(std::span<char>(text), nch, pack, nw, 3);
  EXPECT_EQ(text, "unchanged   ");
  EXPECT_EQ(nch, 5);
}

TEST_F(PackTextTest, TurnsTextWordsOnlyOnSwappedFiles) {
  std::array<std::int32_t, 3> pack = {2051, Word("ABCD"), Word("EFGH")};
  const auto original = pack;
  EXPECT_EQ(SWTX00(3, pack), 0);
  EXPECT_EQ(pack, original);
  ISWP00(2, 3);
  EXPECT_EQ(SWTX00(3, pack), 3);
  EXPECT_EQ(pack[0], 2051);
  EXPECT_EQ(pack[1], Word("DCBA"));
  EXPECT_EQ(pack[2], Word("HGFE"));
  ISWP00(1, 4);  // forced
  EXPECT_EQ(SWTX00(4, pack), 3);
  EXPECT_EQ(pack, original);
}

// A record of a text record: five header words, then two packed lines of 72
// characters.
std::vector<std::int32_t> TextRecord() {
  std::vector<std::int32_t> rec = {43, 11, 12, 2, 14};
  for (int line = 0; line < 2; ++line) {
    rec.push_back(18451);
    for (int j = 0; j < 18; ++j) rec.push_back(1000 * line + j + 1);
  }
  return rec;
}

TEST_F(PackTextTest, TurnsEveryLineOfATextRecord) {
  ISWP00(2, 5);
  std::vector<std::int32_t> rec = TextRecord();
  ASSERT_EQ(rec.size(), 43u);
  const std::vector<std::int32_t> before = rec;
  SWTX73("TEXT    ", 5, rec, 43);
  for (std::size_t w = 1; w <= 43; ++w) {
    const bool text = (w >= 7 && w <= 24) || (w >= 26 && w <= 43);
    EXPECT_EQ(rec[w - 1], text ? Reversed(before[w - 1]) : before[w - 1]) << "word " << w;
  }
}

TEST_F(PackTextTest, RecordWalkKnowsItsGroupsAndStaysInTheRecord) {
  ISWP00(2, 5);
  // A text group's lines start at word 5.
  std::vector<std::int32_t> group = {9, 1, 2, 108, 2051, 1, 2};
  SWTX73("TDLOAD", 5, group, 7);
  EXPECT_EQ(group[4], 2051);
  EXPECT_EQ(group[5], Reversed(1));
  EXPECT_EQ(group[6], Reversed(2));

  struct Case {
    std::string name;
    std::vector<std::int32_t> rec;
    std::int32_t nwd;
  };
  const std::vector<Case> unchanged = {
      {"GCOORD", TextRecord(), 43},                         // not a text group
      {"TEXT", TextRecord(), 43},                           // native file: below
      {"DATE", {7, 0, 0, 0, 0, 0, 1, 2}, 8},                // count word of no words
      {"DATE", {7, 0, 0, 0, 0, 2051, 1, 2}, 7},             // text passes the record's end
      {"DATE", {7, 0, 0, 0, 0, -253, 1, 2}, 8},             // negative count
  };
  for (std::size_t i = 0; i < unchanged.size(); ++i) {
    std::vector<std::int32_t> rec = unchanged[i].rec;
    SWTX73(unchanged[i].name, i == 1 ? 6 : 5, rec, unchanged[i].nwd);
    EXPECT_EQ(rec, unchanged[i].rec) << i;
  }
}

}  // namespace
}  // namespace velkor::test
