// Record walks and field addresses.
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

// Gives each test one table with a key, a fixed character field and three arrays whose sizes are
// chosen per record, so that chain order, key order and word positions can all be checked on the
// same records.
class WalkTest : public RecTest {
 protected:
  void SetUp() override {
    RecTest::SetUp();
    t_ = Declare("W", JINIT, {{"W.IDX", JIKEY, 4}, {"W.CAF", JCAFF, JNONE, 3, 10}, {"W.IAV", JIARV},
                              {"W.TXV", JCVAV}, {"W.DAV", JDARV}});
  }
  // Reserves 5 integers, 0 texts and 3 doubles, with sizes and ids matched by index, then stores
  // the key. A bad status is only recorded as a failure and the call goes on, because the fatal
  // ASSERT forms need a function returning void.
  std::int32_t Make(std::int32_t key) {
    const std::int32_t ids[] = {t_.fld[2], t_.fld[3], t_.fld[4]};
    const std::int32_t sizes[] = {5, 0, 3};
    std::int32_t a = -1, st = 0;
    DSRECV(t_.idtab, 3, sizes, ids, a, st);
    EXPECT_EQ(st, 0);
    PutInt(t_.idtab, a, t_.fld[0], key);
    return a;
  }
  TableIds t_;
};

struct Visit {
  std::vector<std::pair<std::int32_t, std::int32_t>> calls;   // phase, record
  // Counted from 0, with the opening call as 0. The default -1 matches no call, so the walk runs
  // to its end.
  int stopAt = -1;                                             // stop at this call
};

// The call is logged before the stop test, so the stopping call is itself in the list. The status
// is left untouched on other calls; arg must point to a Visit.
void Visitor(std::int32_t iphase, std::int32_t, std::int32_t iarec, std::int32_t& istat, void* arg) {
  auto* v = static_cast<Visit*>(arg);
  v->calls.push_back({iphase, iarec});
  if (static_cast<int>(v->calls.size()) - 1 == v->stopAt) istat = -1;
}

TEST_F(WalkTest, ChainWalksBothWays) {
  EXPECT_TRUE(Chain(t_.idtab).empty());
  EXPECT_TRUE(Chain(t_.idtab, JALLPV).empty());
  std::vector<std::int32_t> made;
  for (std::int32_t k : {30, 10, 20}) made.push_back(Make(k));
  // The chain keeps the order of creation (30, 10, 20), not that of the keys.
  EXPECT_EQ(Chain(t_.idtab), made);
  std::vector<std::int32_t> back = Chain(t_.idtab, JALLPV);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, made);
  // A record made during a forward walk is met at its end.
  std::vector<std::int32_t> seen;
  std::int32_t a = -1, extra = -1;
  // Starting from -1 yields the first record, and -1 comes back after the last. The step is taken
  // after the body, so the record with key 40, made while the first is visited, is still reached.
  for (DSADAD(t_.idtab, JALLNX, a); a != -1; DSADAD(t_.idtab, JALLNX, a)) {
    seen.push_back(a);
    if (extra == -1) extra = Make(40);
  }
  made.push_back(extra);
  EXPECT_EQ(seen, made);
  EXPECT_EXIT(
      {
        OutputToStderr();
        std::int32_t r = -1;
        DSADAD(t_.idtab, 13, r);
      },
      ::testing::ExitedWithCode(1), "Illegal value of JDIRCT =       13");
}

TEST_F(WalkTest, IndexPositionsAndTheirChecks) {
  const std::int32_t r30 = Make(30), r10 = Make(10), r20 = Make(20);
  EXPECT_EQ(InKeyOrder(t_.idtab, t_.fld[0]), (std::vector<std::int32_t>{r10, r20, r30}));
  // With three records these are the nearest positions outside the range on either side.
  for (std::int32_t bad : {0, 4}) {
    EXPECT_EXIT(
        {
          OutputToStderr();
          std::int32_t r = 0;
          DSADIX(t_.idtab, t_.fld[0], JNONE, bad, r);
        },
        ::testing::ExitedWithCode(1), "IXKEY = .* is out of range 1 to        3");
  }
}

TEST_F(WalkTest, VisitsInChainAndKeyOrderAndStops) {
  Visit empty;
  // A nonzero start value shows that the walk sets the status itself.
  std::int32_t istat = 5;
  DSRECW(t_.idtab, JNONE, JNONE, JALLNX, Visitor, &empty, istat);
  EXPECT_EQ(istat, 0);
  // The opening and closing phases are called even for an empty table, with -1 as the record.
  EXPECT_EQ(empty.calls, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, -1}, {3, -1}}));

  const std::int32_t r30 = Make(30), r10 = Make(10), r20 = Make(20);
  struct Case {
    std::int32_t idfld, jdirct;
    int stopAt;
    std::vector<std::pair<std::int32_t, std::int32_t>> calls;
    std::int32_t istat;
  };
  const std::int32_t key = t_.fld[0];
  // Stopping at call 2 ends the key walk on r20: r30 is skipped, but phase 3 still follows and the
  // status stays -1. The last case expects 0 although the one before it left -1 in the shared
  // variable.
  const Case cases[] = {
      {JNONE, JALLNX, -1, {{1, -1}, {2, r30}, {2, r10}, {2, r20}, {3, -1}}, 0},
      {key, JALLNX, -1, {{1, -1}, {2, r10}, {2, r20}, {2, r30}, {3, -1}}, 0},
      {key, JALLPV, -1, {{1, -1}, {2, r30}, {2, r20}, {2, r10}, {3, -1}}, 0},
      {key, JALLNX, 2, {{1, -1}, {2, r10}, {2, r20}, {3, -1}}, -1},
      {JNONE, JALLNX, 0, {{1, -1}, {3, -1}}, -1},
      {key, 13, -1, {{1, -1}, {3, -1}}, 0},
  };
  for (const Case& c : cases) {
    Visit v;
    v.stopAt = c.stopAt;
    DSRECW(t_.idtab, c.idfld, JNONE, c.jdirct, Visitor, &v, istat);
    EXPECT_EQ(v.calls, c.calls) << c.idfld << " " << c.jdirct << " " << c.stopAt;
    EXPECT_EQ(istat, c.istat);
  }
}

TEST_F(WalkTest, DamagedChainEndsTheVisitInsteadOfHanging) {
  const std::int32_t r1 = Make(1);
  const std::int32_t r2 = Make(2);
  (void)Make(3);
  // The second record's next link points back at itself.
  Wd(std::int64_t{MapArea("TEST", r2, 0)} + 2) = r2;
  // The exit check below runs in a child process, so its calls are not added to this object and
  // the list is still empty for the second walk.
  Visit v;
  EXPECT_EXIT(
      {
        OutputToStderr();
        std::int32_t istat = 0;
        DSRECW(t_.idtab, JNONE, JNONE, JALLNX, Visitor, &v, istat);
      },
      ::testing::ExitedWithCode(1), "INTERNAL DS ERROR detected in DSRECW");
  // Within its bound the walk is untouched: the chain as far as the loop.
  v.stopAt = 3;
  std::int32_t istat = 0;
  DSRECW(t_.idtab, JNONE, JNONE, JALLNX, Visitor, &v, istat);
  // Calls 0 to 3 are the opening, r1, r2 and r2 again through the loop; the stop comes there,
  // after as many visits as there are records.
  EXPECT_EQ(v.calls, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                         {1, -1}, {2, r1}, {2, r2}, {2, r2}, {3, -1}}));
  EXPECT_EQ(istat, -1);
}

TEST_F(WalkTest, FieldAddresses) {
  const std::int32_t a = Make(1);
  const std::int32_t h = MapArea("TEST", a, 0);
  struct Case {
    std::size_t field;
    std::int32_t span;   // ILAST - IFIRST
  };
  // Spans are last minus first, so 5 integers give 4. The character field covers nine words, which
  // fits 3 texts of 10 characters each padded to 12 bytes. The doubles count in 8-byte units, so 3
  // of them give 2.
  for (Case c : {Case{0, 0}, Case{1, 8}, Case{2, 4}, Case{3, 0}, Case{4, 2}}) {
    std::int32_t first = 0, last = 0;
    DSFLDA(t_.idtab, a, t_.fld[c.field], first, last);
    EXPECT_EQ(last - first, c.span) << c.field;
  }
  std::int32_t first = 0, last = 0;
  DSFLDA(t_.idtab, a, t_.fld[0], first, last);
  EXPECT_EQ(first, h + Fld(t_.fld[0], kIofld));
  // The integer array's data follows the fixed part.
  std::vector<std::int32_t> v = {1, 2, 3, 4, 5};
  std::int32_t n = 5;
  DSIA01(JPUT, t_.idtab, a, t_.fld[2], v, 5, n);
  DSFLDA(t_.idtab, a, t_.fld[2], first, last);
  EXPECT_EQ(Wd(first), 1);
  EXPECT_EQ(Wd(last), 5);
  EXPECT_LT(last, h + Wd(h + 4) - 1);   // before the tail
  // The length is stored negative here, hence the absolute value; bytes are rounded up to whole
  // words, so 112 gives 28.
  EXPECT_EQ(first, h + (std::abs(Tab(t_.idtab, kIltab)) + 3) / 4);
}

TEST_F(WalkTest, DoubleArrayAfterAShortPartGetsAnAlignmentWord) {
  // Fixed part 112 bytes; 4 integers end at 128 and an empty text at 132,
  // so the doubles start at 136 after one word of alignment.
  const std::int32_t ids[] = {t_.fld[2], t_.fld[3], t_.fld[4]};
  // Four integers, not the five of Make: five would end at 132 and the text at 136, already a
  // multiple of 8, and no alignment word would be needed.
  const std::int32_t sizes[] = {4, 0, 3};
  std::int32_t a = -1, st = 0;
  DSRECV(t_.idtab, 3, sizes, ids, a, st);
  ASSERT_EQ(st, 0);
  const std::int32_t h = MapArea("TEST", a, 0);
  EXPECT_EQ(Tab(t_.idtab, kIltab), -112);
  // Fixed part, tail, integers, text, alignment and doubles: 41, made a
  // whole number of 16-word granules.
  EXPECT_EQ(Wd(h + 4), 48);
  std::vector<double> d = {1.0, 2.0, 3.0};
  std::int32_t n = 3;
  DSDA01(JPUT, t_.idtab, a, t_.fld[4], d, 3, n);
  // The last word of the record holds its own address, here at h + 47.
  EXPECT_EQ(Wd(h + Wd(h + 4) - 1), a);   // the tail survives
  std::int32_t first = 0, last = 0;
  DSFLDA(t_.idtab, a, t_.fld[4], first, last);
  // Double position n covers words 2n - 1 and 2n, counted from 1; byte 136 is word offset 34.
  EXPECT_EQ(2 * first - 1, h + 34);
  EXPECT_EQ(last - first, 2);
}

}  // namespace
}  // namespace dstest
