// A worker's record of an object and its reading by the run's process:
// the values come back in the order put, a value put later over room kept
// stands in place, a record begun again holds only its own bytes, and a
// read past the end gives zeros and stops the reader; a record of the
// database made by a worker comes back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/wrkproc.h"

namespace {

namespace ks = kolvanter::session;

TEST(WorkerRecord, ValuesComeBackInTheOrderPut) {
  ks::WrkRecord r;
  // Longer records after shorter ones, and a short one after a long one:
  // the room kept from before never shows.
  for (const int texts : {1, 40, 0, 3}) {
    r.Clear();
    r.Kind('R');
    r.Int(-7);
    const std::size_t kept = r.Size();
    r.Int(0);  // put later
    r.Real(2.5f);
    for (int k = 0; k < texts; ++k) r.Text(std::string(static_cast<std::size_t>(k), 'x'));
    const std::int32_t words[3] = {1, -2, 3};
    r.Raw(words, sizeof words);
    r.Raw(nullptr, 0);
    const std::int32_t count = texts;
    r.Put(kept, &count, sizeof count);
    r.Put(r.Size() - 2, &count, sizeof count);  // past the end: nothing

    ks::WrkReader in(r.Bytes());
    EXPECT_EQ(in.Kind(), 'R');
    EXPECT_EQ(in.Int(), -7);
    EXPECT_EQ(in.Int(), texts);
    EXPECT_EQ(in.Real(), 2.5f);
    for (int k = 0; k < texts; ++k) EXPECT_EQ(in.Text(), std::string(static_cast<std::size_t>(k), 'x')) << k;
    std::int32_t back[3] = {};
    in.Raw(back, sizeof back);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(back[2], 3);
    EXPECT_TRUE(in.ok());
    EXPECT_FALSE(in.More()) << texts;
  }
}

TEST(WorkerRecord, AReadPastTheEndGivesZerosAndStopsTheReader) {
  const std::string bytes("\x05\x00\x00", 3);  // shorter than a number
  struct Case {
    const char* what;
    int (*read)(ks::WrkReader&);
  };
  const Case cases[] = {
      {"number", [](ks::WrkReader& in) { return static_cast<int>(in.Int()); }},
      {"real", [](ks::WrkReader& in) { return static_cast<int>(in.Real()); }},
      {"text", [](ks::WrkReader& in) { return static_cast<int>(in.Text().size()); }},
      {"view", [](ks::WrkReader& in) { return static_cast<int>(in.View(4).size()); }},
      {"bytes",
       [](ks::WrkReader& in) {
         char b[8] = {1, 1, 1, 1, 1, 1, 1, 1};
         in.Raw(b, sizeof b);
         return static_cast<int>(b[0] + b[7]);
       }},
  };
  for (const Case& c : cases) {
    ks::WrkReader in(std::span<const char>(bytes.data(), bytes.size()));
    EXPECT_EQ(c.read(in), 0) << c.what;
    EXPECT_FALSE(in.ok()) << c.what;
    // Once stopped, even what would fit gives zero.
    EXPECT_EQ(in.Kind(), 0) << c.what;
    EXPECT_FALSE(in.More()) << c.what;
  }
}

// A record made by a worker comes back as it was put: its head, and its
// words between the frame where they lie in the record; an image whose
// words the record does not hold whole, or one shorter than its frame,
// is not taken.
TEST(WorkerRecord, ARecordImageComesBackWhole) {
  ds::DsRecordImage image;
  image.slot = 2;
  image.gen = 7;
  image.idtab = 31;
  for (std::int32_t k = 0; k < 12; ++k) image.words.push_back(100 + k);
  ks::WrkRecord r;
  r.Kind('I');
  ks::WrkImagePut(r, image);
  {
    ks::WrkReader in(r.Bytes());
    EXPECT_EQ(in.Kind(), 'I');
    ds::DsImageView back;
    ASSERT_TRUE(ks::WrkImageTake(in, back));
    EXPECT_EQ(back.slot, 2);
    EXPECT_EQ(back.gen, 7u);
    EXPECT_EQ(back.idtab, 31);
    EXPECT_EQ(back.l, 12);
    std::vector<std::int32_t> words(back.body.size() / sizeof(std::int32_t));
    std::memcpy(words.data(), back.body.data(), back.body.size());
    EXPECT_EQ(words, std::vector<std::int32_t>(image.words.begin() + 5, image.words.end() - 1));
    EXPECT_FALSE(in.More());
  }
  const std::span<const char> whole = r.Bytes();
  // The record cut short of the image's last word.
  {
    ks::WrkReader in(whole.first(whole.size() - 1));
    in.Kind();
    ds::DsImageView back;
    EXPECT_FALSE(ks::WrkImageTake(in, back));
  }
  // A length shorter than the frame.
  {
    std::vector<char> bytes(whole.begin(), whole.end());
    const std::int32_t shortLength = 5;
    std::memcpy(bytes.data() + 1 + 3 * sizeof(std::int32_t), &shortLength, sizeof shortLength);
    ks::WrkReader in(bytes);
    in.Kind();
    ds::DsImageView back;
    EXPECT_FALSE(ks::WrkImageTake(in, back));
  }
}

}  // namespace
