// Named sets: lists and complements, names, the open-set slots, union and
// difference, sorted reading, deletion, and reading a set after the
// database was closed and opened again.
#include <algorithm>
#include <limits>

#include <gmock/gmock.h>

#include "tests/ds/src/grups_fixture.h"

namespace dstest {
namespace {

using ::testing::HasSubstr;

class SetTest : public GrupsTest {
 protected:
  bool Member(std::int32_t s, std::int32_t a, std::int32_t dir = 1, std::int32_t type = 0) const {
    std::int32_t m = 7;
    DMMEMB(s, dir, 0, type == 0 ? jnt_.idtab : type, a, m);
    return m & 1;
  }
  std::pair<std::int32_t, std::int32_t> Count(std::int32_t s) const {
    std::int32_t c = 7, n = 7;
    DMNOBJ(s, 1, 0, jnt_.idtab, c, n);
    return {c, n};
  }
  static std::vector<std::int32_t> Sorted(std::vector<std::int32_t> v) {
    std::ranges::sort(v);
    return v;
  }
};

TEST_F(SetTest, NamedSetIsFoundAndReadInAddressOrder) {
  const auto obj = Objects(3);
  std::int32_t s = -1;
  DMCRES(s);
  ASSERT_NE(s, -1);
  EXPECT_EQ(SetField(s, kNtyp), 0);
  DMADDT(s, 1, 0, jnt_.idtab);
  EXPECT_EQ(SetField(s, kNtyp), 1);
  for (std::int32_t a : {obj[2], obj[0], obj[1]}) DMADDO(s, 1, 0, jnt_.idtab, a);
  Name(s, "ABC");

  std::int32_t found = 0, iset = -5;
  DMFIND("ABC", jnt_.idtab, iset, found);
  EXPECT_TRUE(found & 1);
  EXPECT_EQ(iset, s);
  EXPECT_EQ(Count(s), std::make_pair(0, 3));

  DMOPEN(s);
  DMSELT(s, jnt_.idtab);
  std::vector<std::int32_t> got;
  std::int32_t d = 0, d2 = 9, t = 0, a = 0;
  for (int i = 0; i < 3; ++i) {
    DMNEXT(s, d, d2, t, a);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(d2, 0);
    EXPECT_EQ(t, jnt_.idtab);
    got.push_back(a);
  }
  EXPECT_EQ(got, Sorted(obj));
  DMNEXT(s, d, d2, t, a);
  EXPECT_EQ(a, -1);
  DMNEXT(s, d, d2, t, a);
  EXPECT_EQ(a, -1);   // and again at the end
  DMCLOS(s);

  // The name under another type, or longer than the field, finds nothing.
  found = 7;
  DMFIND("ABC", other_.idtab, iset, found);
  EXPECT_FALSE(found & 1);
  DMFIND("ABCDEFGHI", jnt_.idtab, iset, found);
  EXPECT_FALSE(found & 1);
}

TEST_F(SetTest, FindTakesTheFirstSetOfTheNameThatHoldsTheType) {
  std::int32_t none = -1;
  DMCRES(none);
  Name(none, "SAME");   // a set of that name without a list
  std::int32_t oth = -1;
  DMCRES(oth);
  DMADDT(oth, 1, 0, other_.idtab);
  Name(oth, "SAME");
  const std::int32_t s1 = NewSet(), s2 = NewSet();
  Name(s1, "SAME");
  Name(s2, "SAME");
  std::int32_t found = 0, iset = -5;
  DMFIND("SAME", jnt_.idtab, iset, found);
  EXPECT_TRUE(found & 1);
  EXPECT_TRUE(iset == s1 || iset == s2);
  EXPECT_NE(iset, oth);
  EXPECT_NE(iset, none);
  DMFIND("SAME", other_.idtab, iset, found);
  EXPECT_TRUE(found & 1);
  EXPECT_EQ(iset, oth);
}

TEST_F(SetTest, FourthOpenAndOtherSlotMisuseAreReported) {
  const std::int32_t a = NewSet(), b = NewSet(), c = NewSet(), d = NewSet();
  const auto obj = Objects(2);
  DMOPEN(a);
  DMOPEN(b);
  DMOPEN(c);
  EXPECT_THAT(Output([&] { DMOPEN(d); }), HasSubstr("TOO MANY OPENED SETS"));
  EXPECT_THAT(Output([&] { DMOPEN(b); }), HasSubstr("SET ALREADY OPENED"));
  EXPECT_THAT(Output([&] { DMOPEN(-1); }), HasSubstr("CANNOT OPEN NONE-SET"));
  std::int32_t m = 7, ic = 7, n = 7, x = 0, y = 0, t = 0, adr = 0;
  // An operation that needs a slot of its own does nothing.
  EXPECT_THAT(Output([&] { DMADDO(d, 1, 0, jnt_.idtab, obj[0]); }), HasSubstr("TOO MANY OPEN SETS"));
  Output([&] {
    DMMEMB(d, 1, 0, jnt_.idtab, obj[0], m);
    DMNOBJ(d, 1, 0, jnt_.idtab, ic, n);
  });
  EXPECT_EQ(m, 0);
  EXPECT_EQ(ic, 0);
  EXPECT_EQ(n, 0);
  // Operations on an open set use its slot.
  DMADDO(a, 1, 0, jnt_.idtab, obj[1]);
  EXPECT_TRUE(Member(a, obj[1]));
  DMCLOS(a);
  EXPECT_EQ(SetField(d, kNarr), 0);
  EXPECT_THAT(Output([&] { DMNEXT(d, x, y, t, adr); }), HasSubstr("SET NOT OPEN"));
  EXPECT_EQ(adr, -1);
  EXPECT_EQ(x, -1);
  EXPECT_THAT(Output([&] { DMCLOS(d); }), HasSubstr("SET NOT OPEN"));
  EXPECT_THAT(Output([&] { DMSELT(d, jnt_.idtab); }), HasSubstr("SET NOT OPEN"));
  DMOPEN(d);
  EXPECT_EQ(Read(d, jnt_.idtab), std::vector<std::int32_t>{});
}

using SetDeathTest = SetTest;

TEST_F(SetDeathTest, SecondListEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto obj = Objects(1);
  const std::int32_t s = NewSet(obj);
  const char* pattern =
      "SYSTEM ERROR IN ROUTINE: DMADDT \\*+\n +GRUPS MODULE HANDLES ONLY ONE DATATYPE IN THE SET\n";
  EXPECT_EXIT(
      {
        OutputToStderr();
        DMADDO(s, 2, 0, jnt_.idtab, obj[0]);
      },
      ::testing::ExitedWithCode(1), pattern);
  EXPECT_EXIT(
      {
        OutputToStderr();
        DMADDT(s, 1, 0, other_.idtab);
      },
      ::testing::ExitedWithCode(1), pattern);
  // A type the set does not hold is ignored.
  DMADDO(s, 1, 0, other_.idtab, obj[0]);
  EXPECT_EQ(Count(s), std::make_pair(0, 1));
}

TEST_F(SetTest, RemovalFromAFullComplementListsTheAddress) {
  const auto obj = Objects(4);
  const std::int32_t s = FullSet();
  const std::int32_t foreign = NewRecord(other_.idtab);
  EXPECT_TRUE(Member(s, foreign));   // a full complement holds any address
  DMADDO(s, 1, 0, jnt_.idtab, obj[1]);
  EXPECT_EQ(Count(s), std::make_pair(-1, 0));   // adding to it changes nothing
  DMREMO(s, 1, 0, jnt_.idtab, obj[1]);
  EXPECT_EQ(Count(s), std::make_pair(-1, 1));
  EXPECT_FALSE(Member(s, obj[1]));
  EXPECT_TRUE(Member(s, obj[2]));
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), (std::vector<std::int32_t>{obj[0], obj[2], obj[3]}));
  // Adding it back empties the list of excluded records.
  DMADDO(s, 1, 0, jnt_.idtab, obj[1]);
  EXPECT_EQ(Count(s), std::make_pair(-1, 0));
  EXPECT_TRUE(Member(s, obj[1]));

  // After the end the complement walk starts over.
  DMOPEN(s);
  EXPECT_EQ(Read(s, jnt_.idtab).size(), 4u);
  std::int32_t d = 0, d2 = 0, t = 0, a = 0;
  DMNEXT(s, d, d2, t, a);
  EXPECT_EQ(a, obj[0]);
  DMCLOS(s);
}

TEST_F(SetTest, PlainListAddRemoveClearAndAutoDeclare) {
  const auto obj = Objects(3);
  std::int32_t s = -1;
  DMCRES(s);
  // A set without a list: nothing to count, test or read.
  EXPECT_EQ(Count(s), std::make_pair(0, 0));
  EXPECT_FALSE(Member(s, obj[0]));
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), std::vector<std::int32_t>{});
  // The first object declares the list.
  DMADDO(s, 1, 0, jnt_.idtab, obj[0]);
  EXPECT_EQ(SetField(s, kNtyp), 1);
  DMADDO(s, 1, 0, jnt_.idtab, obj[2]);
  DMADDO(s, 1, 0, jnt_.idtab, obj[2]);
  EXPECT_EQ(Count(s), std::make_pair(0, 2));
  DMREMO(s, 1, 0, jnt_.idtab, obj[1]);   // not listed
  EXPECT_EQ(Count(s), std::make_pair(0, 2));
  DMREMO(s, 1, 0, jnt_.idtab, obj[0]);
  EXPECT_EQ(Count(s), std::make_pair(0, 1));
  EXPECT_FALSE(Member(s, obj[0]));
  EXPECT_TRUE(Member(s, obj[2]));
  EXPECT_TRUE(Member(s, obj[2], -1));   // any directory
  EXPECT_FALSE(Member(s, obj[2], 2));
  const std::int32_t nodes = Nodes();
  DMCLRT(s, -1, 0, jnt_.idtab);
  EXPECT_EQ(Count(s), std::make_pair(0, 0));
  EXPECT_EQ(Nodes(), nodes - 1);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), std::vector<std::int32_t>{});
  // Filling again after a clear starts a new tree.
  DMADDO(s, 1, 0, jnt_.idtab, obj[1]);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), std::vector<std::int32_t>{obj[1]});
}

TEST_F(SetTest, UnionAndDifference) {
  const auto obj = Objects(5);
  const std::int32_t a = NewSet({obj[0], obj[1]});
  const std::int32_t b = NewSet({obj[1], obj[3]});
  DMUNIO(a, b);
  EXPECT_EQ(ReadClosed(a, jnt_.idtab), Sorted({obj[0], obj[1], obj[3]}));
  EXPECT_EQ(Count(a), std::make_pair(0, 3));
  DMDIFF(a, b);
  EXPECT_EQ(ReadClosed(a, jnt_.idtab), std::vector<std::int32_t>{obj[0]});
  EXPECT_EQ(ReadClosed(b, jnt_.idtab), Sorted({obj[1], obj[3]}));

  // A full set 2 makes set 1 full (declared first when it has no list),
  // and a difference with it empties set 1.
  const std::int32_t full = FullSet();
  std::int32_t fresh = -1;
  DMCRES(fresh);
  DMUNIO(fresh, full);
  EXPECT_EQ(Count(fresh), std::make_pair(-1, 0));
  EXPECT_EQ(ReadClosed(fresh, jnt_.idtab), obj);
  DMDIFF(a, full);
  EXPECT_EQ(Count(a), std::make_pair(0, 0));
  // A complement set 2 with exclusions adds every record it holds.
  DMREMO(full, 1, 0, jnt_.idtab, obj[4]);
  const std::int32_t c = NewSet({obj[0]});
  DMUNIO(c, full);
  EXPECT_EQ(ReadClosed(c, jnt_.idtab), Sorted({obj[0], obj[1], obj[2], obj[3]}));
  // A set 2 without a list adds and removes nothing.
  std::int32_t empty = -1;
  DMCRES(empty);
  DMUNIO(c, empty);
  DMDIFF(c, empty);
  EXPECT_EQ(Count(c), std::make_pair(0, 4));
  // A set without itself is empty; with itself it stays.
  DMUNIO(c, c);
  EXPECT_EQ(Count(c), std::make_pair(0, 4));
  DMDIFF(c, c);
  EXPECT_EQ(Count(c), std::make_pair(0, 0));
}

// A set 2 that the caller holds open stays open, at its position.
TEST_F(SetTest, CombiningWithAnOpenSetLeavesItOpenWhereItWas) {
  const auto obj = Objects(4);
  const std::int32_t a = NewSet({obj[0]});
  const std::int32_t b = NewSet({obj[1], obj[2], obj[3]});
  DMOPEN(b);
  DMSELT(b, jnt_.idtab);
  std::int32_t d = 0, d2 = 0, t = 0, x = 0;
  DMNEXT(b, d, d2, t, x);
  ASSERT_EQ(x, std::min({obj[1], obj[2], obj[3]}));
  EXPECT_EQ(Output([&] { DMUNIO(a, b); }), "");
  EXPECT_EQ(Count(a), std::make_pair(0, 4));
  DMNEXT(b, d, d2, t, x);
  EXPECT_EQ(x, Sorted({obj[1], obj[2], obj[3]})[1]);
  DMDIFF(a, b);
  EXPECT_EQ(Count(a), std::make_pair(0, 1));
  DMNEXT(b, d, d2, t, x);
  EXPECT_EQ(x, Sorted({obj[1], obj[2], obj[3]})[2]);
  DMCLOS(b);
}

struct Keys {
  std::vector<std::int32_t> obj, key;
};
void KeyOf(std::int32_t, std::int32_t, std::int32_t, std::int32_t iadr, void* usr,
           std::span<std::int32_t> keys) {
  const Keys& k = *static_cast<const Keys*>(usr);
  const auto it = std::ranges::find(k.obj, iadr);
  keys[0] = k.key[static_cast<std::size_t>(it - k.obj.begin())];
  if (keys.size() > 1) keys[1] = 7;
}

TEST_F(SetTest, SortedReadingKeepsEqualKeysAndExtremeValues) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const auto obj = Objects(6);
  Keys k{obj, {5, kMax, 5, kMin, -2147483647, 0}};
  const std::int32_t s = NewSet(obj);
  DMSORT(s, 1, 0, jnt_.idtab, 1, -1, 0, KeyOf, &k);
  EXPECT_EQ(SetField(s, kStyp), 3);
  // Ascending; equal keys in insertion order, which is address order here.
  EXPECT_EQ(ReadClosed(s, jnt_.idtab),
            (std::vector<std::int32_t>{obj[3], obj[4], obj[5], obj[0], obj[2], obj[1]}));
  // A request of the other direction builds the tree again.
  DMSORT(s, 1, 0, jnt_.idtab, 1, 0, 0, KeyOf, &k);
  EXPECT_EQ(SetField(s, kStyp), 5);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab),
            (std::vector<std::int32_t>{obj[1], obj[0], obj[2], obj[5], obj[3], obj[4]}));
  // The same request keeps the tree.
  const std::int32_t tree = SetField(s, kSbtr);
  DMSORT(s, 1, 0, jnt_.idtab, 1, 0, 0, KeyOf, &k);
  EXPECT_EQ(SetField(s, kSbtr), tree);
  // Any change of the content drops the sort.
  const std::int32_t nodes = Nodes();
  DMREMO(s, 1, 0, jnt_.idtab, obj[0]);
  EXPECT_EQ(SetField(s, kStyp), 0);
  EXPECT_EQ(SetField(s, kSbtr), -1);
  EXPECT_EQ(Nodes(), nodes - 1);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), Sorted({obj[1], obj[2], obj[3], obj[4], obj[5]}));
  // Adding a listed address keeps a sort.
  DMSORT(s, 1, 0, jnt_.idtab, 2, -1, 0, KeyOf, &k);
  DMADDO(s, 1, 0, jnt_.idtab, obj[2]);
  EXPECT_EQ(SetField(s, kStyp), 3);
}

TEST_F(SetTest, DeletionFreesTreesAndTheSlot) {
  const auto obj = Objects(3);
  std::int32_t none = -1;
  DMDELS(none);
  EXPECT_EQ(none, -1);
  std::int32_t s = NewSet(obj);
  Keys k{obj, {3, 2, 1}};
  DMSORT(s, 1, 0, jnt_.idtab, 1, -1, 0, KeyOf, &k);
  EXPECT_EQ(Nodes(), 2);
  const std::int32_t x = NewSet(), y = NewSet(), z = NewSet();
  DMOPEN(s);
  DMOPEN(x);
  DMOPEN(y);
  DMDELS(s);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(Nodes(), 0);
  std::int32_t n = 0;
  DSNREC(dtab_, n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(Output([&] { DMOPEN(z); }), "");   // the slot is free again
}

class SetReopenTest : public SetTest {};

TEST_F(SetReopenTest, SetReadsTheSameAfterReopening) {
  const auto obj = Objects(40);
  const std::int32_t s = NewSet();
  for (std::size_t i = 0; i < obj.size(); i += 2) DMADDO(s, 1, 0, jnt_.idtab, obj[i]);
  Name(s, "EVEN");
  const std::vector<std::int32_t> before = ReadClosed(s, jnt_.idtab);
  ASSERT_EQ(before.size(), 20u);
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);

  GrupsResetForTest();
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  DMINIT("RESTART");
  D1BINI("RESTART");
  std::int32_t found = 0, iset = -1;
  DMFIND("EVEN", jnt_.idtab, iset, found);
  ASSERT_TRUE(found & 1);
  EXPECT_EQ(iset, s);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), before);
  EXPECT_TRUE(Member(s, obj[4]));
  EXPECT_FALSE(Member(s, obj[5]));
  DMADDO(s, 1, 0, jnt_.idtab, obj[5]);
  EXPECT_EQ(Count(s), std::make_pair(0, 21));
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

// The same work at check level 5, where every table, field and record
// number is checked.
TEST_F(SetTest, SetsAndTreesPassTheStrictestChecks) {
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  GrupsResetForTest();
  DsResetForTest();
  DSINIT(10, 4, 4, 8, 5, 6, 6, 8388608);
  ASSERT_EQ(Create("five.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 0).ierr, 0);
  Schema(1);
  const auto obj = Objects(60);
  const std::int32_t s = NewSet(obj);
  Name(s, "FIVE");
  EXPECT_EQ(ReadClosed(s, jnt_.idtab), obj);
  for (std::size_t i = 0; i < obj.size(); i += 3) DMREMO(s, 1, 0, jnt_.idtab, obj[i]);
  EXPECT_EQ(ReadClosed(s, jnt_.idtab).size(), 40u);
  std::int32_t found = 0, iset = -1;
  DMFIND("FIVE", jnt_.idtab, iset, found);
  EXPECT_EQ(iset, s);
  DMDELS(iset);
  std::int32_t n = 7;
  DSNREC(btab_, n);
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace dstest
