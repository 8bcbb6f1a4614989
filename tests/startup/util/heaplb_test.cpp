#include "startup/util/heaplb.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace heaplb {
namespace {

class Heaplb : public ::testing::Test {
 protected:
  void SetUp() override { HeapResetForTest(); }
  void TearDown() override { HeapResetForTest(); }
  std::int32_t* ib = MemBase<std::int32_t>();
  float* fb = MemBase<float>();
};

TEST_F(Heaplb, AllocatedBlocksAreReachedFromTheBaseAndDoNotOverlap) {
  ASSERT_NE(ib, nullptr);
  std::int32_t a = 0, b = 0;
  MEMALO(100, ib, a);
  MEMALO(50, ib, b);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  for (int i = 0; i < 100; ++i) ib[a + i] = i;
  for (int i = 0; i < 50; ++i) ib[b + i] = -i;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ib[a + i], i);
  EXPECT_EQ(MemBlock(ib, a).size(), 100U);
  MEMFRE(ib, a);
  EXPECT_EQ(a, 0);
  MEMFRE(ib, b);
  EXPECT_TRUE(MemBlock(ib, b).empty());
}

TEST_F(Heaplb, GrowingABlockKeepsItsFirstWords) {
  std::int32_t off = 0, status = -1, other = 0;
  MEMALO(4, fb, off);
  MEMALO(4, fb, other);  // the block cannot grow in place: it must move
  ASSERT_GT(off, 0);
  for (int i = 0; i < 4; ++i) fb[off + i] = 1.5F * static_cast<float>(i + 1);
  MEMREA(1000, fb, off, status);
  EXPECT_EQ(status, 0);
  ASSERT_GT(off, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fb[off + i], 1.5F * static_cast<float>(i + 1));
  EXPECT_EQ(MemBlock(fb, off).size(), 1000U);
  fb[off + 999] = 7.0F;  // the whole new size is usable
  // Shrinking keeps the start too.
  MEMREA(2, fb, off, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(fb[off + 1], 3.0F);
}

TEST_F(Heaplb, ResizeToZeroFreesALiveBlock) {
  std::int32_t off = 0, status = -1;
  MEMALO(10, ib, off);
  ASSERT_GT(off, 0);
  MEMREA(0, ib, off, status);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(status, 0);
  // Offset 0 asks for a new block.
  MEMREA(8, ib, off, status);
  EXPECT_EQ(status, 0);
  EXPECT_GT(off, 0);
}

TEST_F(Heaplb, FailuresLeaveTheBlockAlone) {
  std::int32_t off = 0, status = 0;
  MEMALO(16, ib, off);
  ib[off] = 42;
  // Far more than an arena holds: exhausted, offset and contents unchanged.
  const std::int32_t kept = off;
  MEMREA(2147483647, ib, off, status);
  EXPECT_EQ(status, 9999);
  EXPECT_EQ(off, kept);
  EXPECT_EQ(ib[off], 42);
  // A base that is not the arena's, or an offset that is no block, is refused.
  std::int32_t mine[4] = {};
  std::int32_t x = 0;
  MEMALO(4, mine, x);
  EXPECT_EQ(x, 0);
  std::int32_t bogus = kept + 3;
  MEMREA(32, ib, bogus, status);
  EXPECT_EQ(status, 9999);
  EXPECT_EQ(bogus, kept + 3);
  MEMFRE(ib, bogus);  // nothing is freed
  EXPECT_EQ(bogus, 0);
  EXPECT_EQ(MemBlock(ib, kept).size(), 16U);
}

TEST_F(Heaplb, FreedSpaceIsReused) {
  std::int32_t a = 0, b = 0;
  MEMALO(64, ib, a);
  MEMFRE(ib, a);
  MEMALO(64, ib, b);
  EXPECT_GT(b, 0);
  std::int32_t c = 0;
  MEMALO(0, ib, c);  // an empty request still gives a block
  EXPECT_GT(c, 0);
  EXPECT_NE(c, b);
}

TEST_F(Heaplb, ByteBlocksUseByteOffsets) {
  char* base = MemBase<char>();
  std::int64_t a = 0, b = 0;
  MEMALB(3, base, a);
  MEMALB(5, base, b);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_GE(b - a, 3);
  EXPECT_EQ(a % 16, 0);
  base[a + 2] = 'x';
  EXPECT_EQ(MemBlock(base, a).size(), 3U);
  MEMFRB(base, a);
  EXPECT_EQ(a, 0);
  MEMFRB(base, b);
}

}  // namespace
}  // namespace heaplb
