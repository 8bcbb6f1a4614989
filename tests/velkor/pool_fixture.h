// MD-files set up as the start-up of the storage files leaves them, and the
// buffer pool built above them: file k has its control block at words
// 19(k-1)+1 ... 19k, precision code 2001 and the file limit of its open.
#pragma once

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "velkor/pool.h"

namespace velkor::test {

struct MdFile {
  std::string name;
  std::int64_t nwsi = 1024;  // > 0 pool, < 0 direct with that sector, 0 memory
  bool readOnly = false;     // an existing file opened for reading only
};

class PoolTest : public VelkorTest {
 protected:
  // Clear the control array, open the files and (unless told not to) build
  // the pool.
  void StartUp(const std::vector<MdFile>& files, std::int64_t lengt = 1'000'000,
               bool build = true) {
    vk.LENGT = lengt;
    std::fill(vk.control.begin(), vk.control.begin() + lengt + 1, 0);
    vk.nextBlock = 1;
    vk.NUSE = 1;
    vk.NMDF = static_cast<std::int64_t>(files.size());
    for (const MdFile& f : files) Open(f);
    ClearOut();
    if (!build) return;
    BUOP01();
    ClearOut();
  }

  void Open(const MdFile& f) {
    const std::int64_t indu = vk.nextBlock;
    const std::int64_t P = indu + 18;
    std::int64_t limit = 0;
    std::int64_t status = f.readOnly ? 6 : 3;
    const std::int64_t sector = f.nwsi > 0 ? vk.NWR : (f.nwsi < 0 ? -f.nwsi : vk.NWR);
    ASSERT_EQ(ICAT00(indu, sector, limit, 10 + P / 19, f.name, status, 2), 0);
    pool::Word(P, 10) = 0;
    pool::Word(P, 12) = 2001;
    pool::Word(P, 13) = f.nwsi;
    pool::Word(P, 14) = limit;
    pool::Word(P, 15) = indu;
    pool::Word(P, 16) = P;
    pool::Word(P, 17) = P;
    pool::Word(P, 18) = 0;
    vk.nextBlock += 19;
  }

  // Words straight onto the file of block P, bypassing the pool.
  void PutOnFile(std::int64_t P, std::int64_t pos, const std::vector<std::int64_t>& words) {
    ASSERT_EQ(IOUT00(P - 18, static_cast<std::int64_t>(words.size()), words, pos, P - 18),
              static_cast<std::int64_t>(words.size()));
  }

  // Word w (0-based) of a file as it stands on disk; -999 beyond its end.
  static std::int64_t FileWord(const std::string& name, std::size_t w) {
    std::ifstream f(name, std::ios::binary);
    std::int64_t v = 0;
    f.seekg(static_cast<std::streamoff>(8 * w));
    if (!f.read(reinterpret_cast<char*>(&v), sizeof v)) return -999;
    return v;
  }

  static std::vector<std::int64_t> Ramp(std::size_t n, std::int64_t first) {
    std::vector<std::int64_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = first + static_cast<std::int64_t>(i);
    return v;
  }

  void TearDown() override {
    ExpectKeysMatchHeads();
    ExpectTagsShowPooledBlocks();
    VelkorTest::TearDown();
  }

  // No pooled block is ruled out by its entry's tag: the tag of the entry
  // of each block that the table holds is that block's or the one for
  // several blocks; the tags are as many as the table's entries.
  static void ExpectTagsShowPooledBlocks() {
    if (vk.hashTags.empty()) return;
    ASSERT_EQ(std::ssize(vk.hashTags), pool::HashSize());
    for (const VkFile::PoolKey& key : vk.hashKeys) {
      if (key.file == 0) continue;
      const std::uint8_t tag =
          vk.hashTags[static_cast<std::size_t>(pool::HashSlot(key.file, key.block))];
      EXPECT_TRUE(tag == pool::KeyTag(key.file, key.block) || tag == pool::kTagShared)
          << "block " << key.block << " of " << key.file << " tag " << int{tag};
      EXPECT_TRUE(pool::MayHold(pool::HashSlot(key.file, key.block), key.file, key.block));
    }
  }

  // Every buffer's key copy agrees with its head: a buffer holding a block
  // has that file and block as its copy, an empty one has none.
  static void ExpectKeysMatchHeads() {
    if (vk.hashKeys.empty()) return;
    ASSERT_EQ(std::ssize(vk.hashKeys), vk.NBUF);
    const std::int64_t length = vk.NWR + 5;
    for (std::int64_t k = 0; k < vk.NBUF; ++k) {
      const std::int64_t L = k < vk.poolMain ? vk.poolFirst + k * length
                                             : C(vk.IXHASH) + (k - vk.poolMain) * length;
      ASSERT_EQ(pool::BufferNumber(L), k);
      const VkFile::PoolKey& key = vk.hashKeys[static_cast<std::size_t>(k)];
      const std::int64_t file = pool::Abs(C(L + 1));
      EXPECT_EQ(key.file, file) << "buffer " << k;
      EXPECT_EQ(key.block, file == 0 ? 0 : C(L)) << "buffer " << k;
    }
  }

  // The buffers of a chain from its most recently used one.
  static std::vector<std::int64_t> Chain(std::int64_t head) {
    std::vector<std::int64_t> out;
    for (std::int64_t b = C(head - 1); b != head && out.size() < 10000; b = C(b - 1))
      out.push_back(b);
    return out;
  }
};

}  // namespace velkor::test
