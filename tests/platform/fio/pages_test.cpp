// Blocks taken for large word arrays: zeroed, writable to their last byte,
// aligned to a large page once they are that large, and given back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/fio/pages.h"

namespace platform::fio {
namespace {

TEST(Pages, BlocksAreZeroedWritableAndAlignedOnceLarge) {
  for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, std::size_t{100'000},
                                  kLargePage, kLargePage + 8, 5 * kLargePage / 2}) {
    auto* p = static_cast<unsigned char*>(TakePages(bytes));
    ASSERT_NE(p, nullptr) << bytes;
    if (bytes >= kLargePage) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kLargePage, 0u) << bytes;
    }
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < bytes; i += 509) nonzero += p[i] != 0;
    EXPECT_EQ(nonzero, 0u) << bytes;
    EXPECT_EQ(p[bytes - 1], 0) << bytes;
    std::memset(p, 0x5a, bytes);
    EXPECT_EQ(p[bytes - 1], 0x5a) << bytes;
    GivePages(p, bytes);
  }
  EXPECT_EQ(TakePages(0), nullptr);
  GivePages(nullptr, 10);  // nothing to give back
}

TEST(Pages, MemoryNotOnLargePagesIsNotReportedSo) {
  static char small[64];
  EXPECT_FALSE(OnLargePages(small, sizeof small));
  EXPECT_FALSE(OnLargePages(nullptr, 0));
  // A block not touched yet has no pages at all.
  void* p = TakePages(2 * kLargePage);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(OnLargePages(p, 2 * kLargePage));
  GivePages(p, 2 * kLargePage);
}

}  // namespace
}  // namespace platform::fio
