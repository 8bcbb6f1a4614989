// A worker's record of an object and its reading by the run's process:
// the values come back in the order put, a value put later over room kept
// stands in place, a record begun again holds only its own bytes, and a
// read past the end gives zeros and stops the reader.
#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
