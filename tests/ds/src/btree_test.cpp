// The set member B-trees: node splits at the leaves and the root, sequence
// numbers of equal keys, deletion with its separator upkeep, the rings, and
// a node that cannot be made.
#include <algorithm>
#include <numeric>
#include <random>

#include "ds/src/dsgrstate.h"
#include "tests/ds/src/grups_fixture.h"

namespace dstest {
namespace {

class BtreeTest : public GrupsTest {
 protected:
  static std::int32_t Put(std::int32_t root, std::vector<std::int32_t> key, std::int32_t adr = 0) {
    std::int32_t count = 7;
    D1BPUT(root, key, adr, count);
    return count;
  }
  static bool Has(std::int32_t root, std::int32_t key) {
    std::int32_t tb = 0, adr = 0, found = 0;
    const std::int32_t k[1] = {key};
    D1BGET(root, k, tb, adr, found);
    return found & 1;
  }
  static std::int32_t Del(std::int32_t root, std::int32_t key) {
    std::int32_t tb = 0, count = 7;
    const std::int32_t k[1] = {key};
    D1BDEL(root, k, tb, count);
    return count;
  }
  // Every key of a type-0 tree of single keys, through D1BNXT from -1.
  static std::vector<std::int32_t> Keys(std::int32_t root) {
    std::vector<std::int32_t> v;
    std::int32_t key[1] = {-1};
    for (int guard = 0; guard < 100000; ++guard) {
      std::int32_t tb = 0, out[1] = {0}, adr = 0, found = 0;
      D1BNXT(root, key, tb, out, adr, found);
      if (!(found & 1)) break;
      v.push_back(out[0]);
      key[0] = out[0];
    }
    return v;
  }
  // Nodes of the all-nodes ring from the root, and of the leaf ring.
  std::vector<std::int32_t> Ring(std::int32_t root, bool leaves) const {
    std::vector<std::int32_t> v{root};
    for (std::int32_t a = leaves ? Node(root).isu : Node(root).asu; a != root && v.size() < 10000;
         a = leaves ? Node(a).isu : Node(a).asu)
      v.push_back(a);
    return v;
  }
  static std::int32_t Root(std::int32_t t, std::int32_t k) {
    std::int32_t root = -1;
    D1BCRE(t, k, root);
    EXPECT_NE(root, -1);
    return root;
  }
};

TEST_F(BtreeTest, TwentyThirdInsertionSplitsTheRoot) {
  const std::int32_t root = Root(0, 1);
  for (std::int32_t i = 1; i <= 22; ++i) ASSERT_EQ(Put(root, {10 * i}), 1);
  EXPECT_EQ(Node(root).lev, 1);
  EXPECT_EQ(Node(root).num, 22);
  EXPECT_EQ(Nodes(), 1);

  ASSERT_EQ(Put(root, {230}), 1);
  const NodeView r = Node(root);
  EXPECT_EQ(r.lev, 2);
  EXPECT_EQ(r.num, 2);
  EXPECT_EQ(r.key[0], -2147483646);
  EXPECT_EQ(r.key[1], 120);   // Y2's first entry
  const NodeView y1 = Node(r.adr[0]), y2 = Node(r.adr[1]);
  EXPECT_EQ(y1.lev, 1);
  EXPECT_EQ(y1.num, 11);
  EXPECT_EQ(y2.num, 12);
  EXPECT_EQ(y1.key[10], 110);
  EXPECT_EQ(y1.key[11], 0);    // vacated words
  EXPECT_EQ(y2.key[11], 230);
  EXPECT_EQ(r.key[2], 0);
  EXPECT_EQ(r.adr[2], -1);
  EXPECT_EQ(Ring(root, false), (std::vector<std::int32_t>{root, r.adr[0], r.adr[1]}));
  EXPECT_EQ(Ring(root, true), (std::vector<std::int32_t>{root, r.adr[0], r.adr[1]}));
  EXPECT_EQ(Node(r.adr[1]).ipr, r.adr[0]);
  std::vector<std::int32_t> want(23);
  for (std::int32_t i = 0; i < 23; ++i) want[static_cast<std::size_t>(i)] = 10 * (i + 1);
  EXPECT_EQ(Keys(root), want);
}

TEST_F(BtreeTest, KeyOfATypeZeroTreeIsStoredOnce) {
  const std::int32_t root = Root(0, 1);
  ASSERT_EQ(Put(root, {5}), 1);
  ASSERT_EQ(Put(root, {3}), 1);
  EXPECT_EQ(Put(root, {5}), 0);
  EXPECT_EQ(Node(root).num, 2);
  EXPECT_EQ(Keys(root), (std::vector<std::int32_t>{3, 5}));
}

TEST_F(BtreeTest, EqualKeyVectorsGetSequenceNumbersInInsertionOrder) {
  const std::int32_t root = Root(1, 2);
  ASSERT_EQ(Put(root, {5, 8}, 900), 1);
  for (std::int32_t adr : {100, 200, 300}) ASSERT_EQ(Put(root, {5, 7}, adr), 1);
  ASSERT_EQ(Put(root, {5, 6}, 800), 1);

  struct Got {
    std::int32_t k1, k2, seq, adr;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
  std::vector<std::int32_t> key{kD1bLow, kD1bLow};
  std::int32_t tb = 0;
  for (int guard = 0; guard < 10; ++guard) {
    std::int32_t out[2] = {0, 0}, adr = 0, found = 0;
    D1BNXT(root, key, tb, out, adr, found);
    if (!(found & 1)) break;
    got.push_back({out[0], out[1], tb, adr});
    key = {out[0], out[1]};
  }
  EXPECT_EQ(got, (std::vector<Got>{{5, 6, 1, 800}, {5, 7, 1, 100}, {5, 7, 2, 200}, {5, 7, 3, 300},
                                   {5, 8, 1, 900}}));

  // A search for a given sequence number finds that entry only.
  std::int32_t seq = 2, adr = 0, found = 0;
  const std::int32_t k[2] = {5, 7};
  D1BGET(root, k, seq, adr, found);
  EXPECT_TRUE(found & 1);
  EXPECT_EQ(adr, 200);
  seq = 2;
  std::int32_t count = 0;
  D1BDEL(root, k, seq, count);
  EXPECT_EQ(count, -1);
  seq = 2;
  D1BGET(root, k, seq, adr, found);
  EXPECT_FALSE(found & 1);
}

TEST_F(BtreeTest, EqualKeysKeepTheirOrderAcrossSplits) {
  const std::int32_t root = Root(1, 1);
  for (std::int32_t i = 1; i <= 60; ++i) ASSERT_EQ(Put(root, {4}, i), 1);
  std::vector<std::int32_t> key{kD1bLow}, seqs, adrs;
  std::int32_t tb = 0;
  for (int guard = 0; guard < 100; ++guard) {
    std::int32_t out[1] = {0}, adr = 0, found = 0;
    D1BNXT(root, key, tb, out, adr, found);
    if (!(found & 1)) break;
    seqs.push_back(tb);
    adrs.push_back(adr);
    key = {out[0]};
  }
  std::vector<std::int32_t> want(60);
  std::iota(want.begin(), want.end(), 1);
  EXPECT_EQ(seqs, want);
  EXPECT_EQ(adrs, want);
}

TEST_F(BtreeTest, ManyKeysSplitInternalNodesAndDeleteBackToOneNode) {
  const std::int32_t root = Root(0, 1);
  std::vector<std::int32_t> keys(3000);
  std::iota(keys.begin(), keys.end(), 1);
  std::mt19937 rng(42);
  std::shuffle(keys.begin(), keys.end(), rng);
  for (std::int32_t k : keys) ASSERT_EQ(Put(root, {k * 8 + 1}), 1);
  EXPECT_EQ(Node(root).lev, 3);   // more than 21 leaves: internal nodes split

  std::vector<std::int32_t> sorted;
  for (std::int32_t k = 1; k <= 3000; ++k) sorted.push_back(k * 8 + 1);
  EXPECT_EQ(Keys(root), sorted);
  EXPECT_EQ(static_cast<std::int32_t>(Ring(root, false).size()), Nodes());
  // No internal node holds more than 21 entries between operations; the
  // leaf ring holds the leaves in key order.
  std::int32_t leaves = 0, prev = 0;
  for (std::int32_t a : Ring(root, true)) {
    const NodeView n = Node(a);
    if (a == root) continue;
    ++leaves;
    EXPECT_EQ(n.lev, 1);
    EXPECT_GT(n.key[0], prev);
    prev = n.key[static_cast<std::size_t>(n.num - 1)];
  }
  for (std::int32_t a : Ring(root, false))
    if (Node(a).lev > 1) {
      EXPECT_LE(Node(a).num, 21);
    }
  EXPECT_GT(leaves, 21);

  // Delete every other key, then the rest, in a shuffled order.
  std::shuffle(keys.begin(), keys.end(), rng);
  for (std::size_t i = 0; i < keys.size(); i += 2) ASSERT_EQ(Del(root, keys[i] * 8 + 1), -1);
  EXPECT_EQ(Del(root, keys[0] * 8 + 1), 0);
  std::vector<std::int32_t> rest;
  for (std::size_t i = 1; i < keys.size(); i += 2) rest.push_back(keys[i] * 8 + 1);
  std::ranges::sort(rest);
  EXPECT_EQ(Keys(root), rest);
  for (std::int32_t k : rest) ASSERT_TRUE(Has(root, k));
  EXPECT_EQ(static_cast<std::int32_t>(Ring(root, false).size()), Nodes());
  for (std::int32_t k : rest) ASSERT_EQ(Del(root, k), -1);
  EXPECT_EQ(Nodes(), 1);
  EXPECT_EQ(Node(root).num, 0);
  // The emptied root is a leaf again and takes new entries.
  EXPECT_EQ(Node(root).lev, 1);
  EXPECT_EQ(Put(root, {77}), 1);
  EXPECT_EQ(Keys(root), (std::vector<std::int32_t>{77}));
  D1BFRE(root);
  EXPECT_EQ(Nodes(), 0);
}

TEST_F(BtreeTest, DeletionKeepsSeparatorsAndRingsRight) {
  const std::int32_t root = Root(0, 1);
  for (std::int32_t i = 1; i <= 23; ++i) ASSERT_EQ(Put(root, {10 * i}), 1);
  const std::int32_t y1 = Node(root).adr[0], y2 = Node(root).adr[1];
  // The first entry of the second leaf: its separator follows.
  ASSERT_EQ(Del(root, 120), -1);
  EXPECT_EQ(Node(root).key[1], 130);
  EXPECT_EQ(Node(y2).num, 11);
  // The first entry of the leftmost leaf: the root's first entry stays.
  ASSERT_EQ(Del(root, 10), -1);
  EXPECT_EQ(Node(root).key[0], -2147483646);
  // Emptying the second leaf takes it out of both rings and the root.
  for (std::int32_t i = 13; i <= 23; ++i) ASSERT_EQ(Del(root, 10 * i), -1);
  EXPECT_EQ(Node(root).num, 1);
  EXPECT_EQ(Nodes(), 2);
  EXPECT_EQ(Ring(root, false), (std::vector<std::int32_t>{root, y1}));
  EXPECT_EQ(Ring(root, true), (std::vector<std::int32_t>{root, y1}));
  std::vector<std::int32_t> want;
  for (std::int32_t i = 2; i <= 11; ++i) want.push_back(10 * i);
  EXPECT_EQ(Keys(root), want);
  // Keys absent or in an empty tree are not found.
  EXPECT_EQ(Del(root, 555), 0);
  EXPECT_FALSE(Has(root, 555));
}

TEST_F(BtreeTest, NextAfterTheLastEntryAndFreeOfOneNode) {
  const std::int32_t root = Root(0, 1);
  std::int32_t key[1] = {-1}, tb = 0, out[1] = {0}, adr = 0, found = 7;
  D1BNXT(root, key, tb, out, adr, found);
  EXPECT_FALSE(found & 1);   // empty tree
  ASSERT_EQ(Put(root, {9}), 1);
  key[0] = 9;
  D1BNXT(root, key, tb, out, adr, found);
  EXPECT_FALSE(found & 1);
  // A negative tie-break is set to 0 in the caller's variable.
  tb = -5;
  D1BNXT(root, std::span<const std::int32_t>(key, 1), tb, out, adr, found);
  EXPECT_EQ(tb, 0);
  ASSERT_EQ(Del(root, 9), -1);
  EXPECT_EQ(Node(root).num, 0);
  EXPECT_EQ(Nodes(), 1);
  D1BFRE(root);
  EXPECT_EQ(Nodes(), 0);
}

TEST_F(BtreeTest, KeysBelowTheStartingVectorAreStoredAndFound) {
  const std::int32_t root = Root(1, 1);
  for (std::int32_t k : {-2147483647 - 1, -2147483647, 0, 2147483647}) ASSERT_EQ(Put(root, {k}, k), 1);
  std::vector<std::int32_t> got;
  std::int32_t out[1] = {0}, tb = 0, adr = 0, found = 0;
  D1BFST(root, out, tb, adr, found);
  while (found & 1) {
    got.push_back(adr);
    const std::int32_t key[1] = {out[0]};
    D1BNXT(root, key, tb, out, adr, found);
  }
  EXPECT_EQ(got, (std::vector<std::int32_t>{-2147483647 - 1, -2147483647, 0, 2147483647}));
}

// A data space too small for more nodes: the insertion that needs one
// reports COUNT 0 and the tree stays whole.
TEST_F(BtreeTest, NodeThatCannotBeMadeStoresNothing) {
  // A directory of one data page, declared in the order of the first.
  ASSERT_EQ(NewDir(9, 2, 0, 0, 4096).ierr, 0);
  Schema(2);
  const std::int32_t root = Root(0, 1);
  // Fill the data space with records until no more can be made.
  std::int32_t a = 0, st = 0;
  Output([&] {
    for (int i = 0; i < 100000 && st == 0; ++i) DSRECN(jnt_.idtab, a, st);
  });
  ASSERT_NE(st, 0);
  std::int32_t stored = 0, refused = 0;
  Output([&] {
    for (std::int32_t k = 1; k <= 40; ++k) {
      const std::int32_t c = Put(root, {8 * k + 1});
      stored += c;
      refused += c == 0;
    }
  });
  EXPECT_EQ(stored, 22);
  EXPECT_EQ(refused, 18);
  EXPECT_EQ(Nodes(), 1);   // no node left behind by the failed root split
  EXPECT_EQ(static_cast<std::int32_t>(Keys(root).size()), 22);
}

TEST_F(BtreeTest, CompareAndBinarySearchFollowTheTieBreaks) {
  const std::int32_t e[2] = {5, 3};   // key 5, sequence number 3
  const std::int32_t k5[1] = {5}, k4[1] = {4}, k6[1] = {6};
  struct Case {
    std::span<const std::int32_t> key;
    std::int32_t tb, want;
  };
  const Case cases[] = {{k4, 0, -1}, {k6, 0, 1},  {k5, 0, 0},  {k5, 3, 0},
                        {k5, -2, -1}, {k5, -1, 1}, {k5, 4, 1}, {k5, 2, -1}};
  for (const Case& c : cases) EXPECT_EQ(D1BCMP(e, c.key, c.tb, 1, 1), c.want) << c.tb;
  const std::int32_t entries[4] = {10, 20, 30, 40};
  const std::int32_t k25[1] = {25}, k5b[1] = {5}, k40[1] = {40};
  EXPECT_EQ(D1BBIN(entries, k25, 1, 0, -1, 4), 2);
  EXPECT_EQ(D1BBIN(entries, k5b, 1, 0, -1, 4), 1);
  EXPECT_EQ(D1BBIN(entries, k40, 1, 0, -1, 4), 4);
  EXPECT_EQ(D1BBIN(entries, k40, 1, 0, -1, 1), 1);
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

using BtreeDeathTest = BtreeTest;

// A parent whose separator does not lead to the node being split is a tree
// that cannot be consistent: the program ends through the system error.
TEST_F(BtreeDeathTest, InconsistentParentEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::int32_t root = Root(0, 1);
  for (std::int32_t i = 1; i <= 23; ++i) ASSERT_EQ(Put(root, {10 * i}), 1);
  // The second separator below every key of the first leaf.
  NodeView r = Node(root);
  r.key[1] = 5;
  std::int32_t n = 22;
  DSIA01(JPUT, btab_, root, node_[8], r.key, 22, n);
  for (std::int32_t k = -10; k <= 0; ++k) ASSERT_EQ(Put(root, {k}), 1);
  EXPECT_EXIT(
      {
        OutputToStderr();
        Put(root, {-11});
      },
      ::testing::ExitedWithCode(1), "SYSTEM ERROR IN ROUTINE: D1BPUT");
}

// A record that is not a node of the table is reported and never touched.
TEST_F(BtreeTest, AddressThatIsNoNodeIsReported) {
  const std::int32_t root = Root(0, 1);
  const std::int32_t rec = NewRecord(jnt_.idtab);
  std::int32_t count = 7;
  const std::int32_t key[1] = {3};
  std::string out = Output([&] { D1BPUT(rec, key, 0, count); });
  EXPECT_NE(out.find("DAMAGED B-TREE NODE"), std::string::npos) << out;
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetInt(jnt_.idtab, rec, jnt_.fld[0]), 0);
  // A child pointer to a record of another table ends the search.
  ASSERT_EQ(Put(root, {1}), 1);
  for (std::int32_t i = 2; i <= 23; ++i) ASSERT_EQ(Put(root, {i}), 1);
  NodeView r = Node(root);
  r.adr[1] = rec;
  std::int32_t n = 22;
  DSIA01(JPUT, btab_, root, node_[9], r.adr, 22, n);
  out = Output([&] { EXPECT_FALSE(Has(root, 20)); });
  EXPECT_NE(out.find("DAMAGED B-TREE NODE"), std::string::npos);
  EXPECT_TRUE(Has(root, 3));
}

}  // namespace
}  // namespace dstest
