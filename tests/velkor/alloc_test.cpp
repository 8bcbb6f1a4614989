// Allocation and release of file areas: sizes in sectors, the places
// searched, the merges of release, the four-fifths limit with its
// once-per-run warning, and the reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "store_fixture.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

class AllocTest : public StoreTest {
 protected:
  // Two files of 8 words to a sector, and a file of 1 word to a sector
  // whose account is set by hand.
  void SetUp() override {
    StoreTest::SetUp();
    StartWithAccounts({{"a.qin", 8}, {"b.qin", 8}, {"c.qin", 1}});
  }
  // File 3's account: spare area, end, lowest word 1, and an empty list.
  void Account3(std::int64_t ipsl1, std::int64_t ipsl2, std::int64_t ipl1) {
    SetAcct(3, 3, ipsl1);
    SetAcct(3, 4, ipsl2);
    SetAcct(3, 5, ipl1);
    SetAcct(3, 7, 1);
  }
  // Entry i of file 3's first list block.
  void Entry3(std::int64_t i, std::int64_t st, std::int64_t en) {
    const std::int64_t P = Acct(3, 8);
    if (ICDR00(10, P + 1) < i) Put10(P + 1, i);
    Put10(P + 2 * i, st);
    Put10(P + 2 * i + 1, en);
  }
  std::vector<std::int64_t> Spare3() { return {Acct(3, 3), Acct(3, 4)}; }
  std::vector<std::int64_t> List3() {
    const std::int64_t P = Acct(3, 8);
    std::vector<std::int64_t> out;
    for (std::int64_t i = 1; i <= ICDR00(10, P + 1); ++i) {
      out.push_back(ICDR00(10, P + 2 * i));
      out.push_back(ICDR00(10, P + 2 * i + 1));
    }
    return out;
  }
};

TEST_F(AllocTest, SingleWordsTakeWholeSectorsAndComeBackExactly) {
  std::int64_t f = 1;
  const std::int64_t a = IAMS03(f, 16);  // 8 file words, one sector
  EXPECT_EQ(a, 2 * 1025 - 1);
  EXPECT_EQ(Acct(1, 5), 1033);
  const std::int64_t b = IAMS03(f, 17);  // two sectors
  EXPECT_EQ(b, 2 * 1033 - 1);
  EXPECT_EQ(Acct(1, 5), 1049);
  EXPECT_EQ(f, 1);
  ASSERT_EQ(vk.IERR, 0);
  REMS03(1, b, 17);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(Acct(1, 5), 1033);
  REMS03(1, a, 16);
  EXPECT_EQ(Acct(1, 5), 1025);
  // Released twice: not allocated.
  REMS03(1, a, 16);
  EXPECT_EQ(vk.IERR, 1);
  EXPECT_THAT(Out(), Contains(" *** WARNING FROM REMS03 ***"));
  EXPECT_THAT(Out(), Contains("     Attempt to release area that was not allocated."));
  // Integers and doubles of one word each.
  ClearOut();
  EXPECT_EQ(IAMI03(f, 9), 1025);
  EXPECT_EQ(IAMD03(f, 8), 1041);
  EXPECT_EQ(Acct(1, 5), 1049);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(AllocTest, ReleaseMergesWithTheEndTheSpareAreaAndTheList) {
  struct Case {
    std::string what;
    std::int64_t ipsl1, ipsl2, ipl1;
    std::vector<std::int64_t> list;  // pairs
    std::int64_t S, E;
    std::vector<std::int64_t> spare, listAfter;
    std::int64_t ipl1After;
  };
  const std::vector<Case> cases = {
      {"the last area goes back to the end, the spare area with it",
       100, 200, 300, {}, 200, 300, {0, 0}, {}, 100},
      {"the spare area is refilled from the list", 100, 200, 300, {20, 50}, 200, 300,
       {20, 50}, {}, 100},
      {"just below the spare area", 100, 200, 300, {}, 50, 100, {50, 200}, {}, 300},
      {"between a list entry and the spare area", 100, 200, 300, {20, 50}, 50, 100,
       {20, 200}, {}, 300},
      {"above the spare area: it becomes the spare area", 100, 200, 500, {400, 450}, 300, 400,
       {300, 400}, {400, 450, 100, 200}, 500},
      {"just above the spare area, below the end", 100, 200, 500, {}, 200, 250, {100, 250}, {},
       500},
      {"below everything, separate", 100, 200, 500, {}, 20, 40, {100, 200}, {20, 40}, 500},
      {"joins a list entry from below", 300, 400, 500, {100, 150}, 50, 100, {300, 400},
       {50, 150}, 500},
  };
  for (const Case& c : cases) {
    Account3(c.ipsl1, c.ipsl2, c.ipl1);
    Put10(Acct(3, 8) + 1, 0);
    for (std::size_t i = 0; i < c.list.size(); i += 2)
      Entry3(static_cast<std::int64_t>(i / 2 + 1), c.list[i], c.list[i + 1]);
    REMI03(3, c.S, c.E - c.S);
    EXPECT_EQ(vk.IERR, 0) << c.what;
    EXPECT_EQ(Spare3(), c.spare) << c.what;
    EXPECT_EQ(List3(), c.listAfter) << c.what;
    EXPECT_EQ(Acct(3, 5), c.ipl1After) << c.what;
  }
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(AllocTest, ExtremeAccountWordsAreNoRoomNotAnOverflow) {
  // Words of a damaged account: a spare area or a list entry whose ends are
  // the lowest or highest numbers there are, an empty spare area (no start)
  // with an end, a list entry reaching past the file's limit.  Nothing there
  // holds the area, which comes from the end.
  constexpr std::int64_t kLow = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t ipsl1, ipsl2, st, en;
  };
  for (const Case& c : {Case{0, kLow, 5, kLow}, Case{kHigh, kLow, kHigh, kLow},
                        Case{kLow, kLow, kLow, kLow}, Case{0, kHigh, 0, 0},
                        Case{100, 100, 5, kHigh}, Case{100, 100, kHigh - 20, kHigh}}) {
    SCOPED_TRACE(testing::Message() << c.ipsl1 << " " << c.ipsl2 << " " << c.st << " " << c.en);
    Account3(c.ipsl1, c.ipsl2, 500);
    Put10(Acct(3, 8) + 1, 0);
    Entry3(1, c.st, c.en);
    std::int64_t f = 3;
    EXPECT_EQ(IAMI03(f, 10), 500);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(vk.IERR, 0);
    EXPECT_EQ(Spare3(), (std::vector<std::int64_t>{c.ipsl1, c.ipsl2}));
    EXPECT_EQ(Acct(3, 5), 510);
  }
}

TEST_F(AllocTest, ReleasesOfFreeOrUnallocatedAreasAreWarnings) {
  struct Case {
    std::int64_t S, E;
  };
  // Spare [100, 200), list [20, 50), end 300.
  for (const Case& c : {Case{120, 140}, Case{20, 30}, Case{40, 60}, Case{300, 310},
                        Case{280, 320}, Case{60, 110}}) {
    vk.IERR = 0;
    Account3(100, 200, 300);
    Put10(Acct(3, 8) + 1, 0);
    Entry3(1, 20, 50);
    vk.IPSWAL = -1;
    REMI03(3, c.S, c.E - c.S);
    EXPECT_EQ(vk.IERR, 1) << c.S;
    EXPECT_EQ(Spare3(), (std::vector<std::int64_t>{100, 200})) << c.S;
    EXPECT_EQ(Acct(3, 5), 300);
  }
  EXPECT_THAT(Out(), IsEmpty());
  vk.IPSWAL = 0;
  vk.IERR = 0;
  REMI03(3, 120, 20);
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "", "", " *** WARNING FROM REMI03 ***",
                       "     Attempt to release area that was not allocated.", "",
                       "     ERROR FLAG =  1 IFILE=    3 IP=  120 NW=   20"}));
}

TEST_F(AllocTest, ReleaseRefusesStretchesOffASectorStart) {
  // File 1 has 8 words to a sector: word 1026 is no sector start.
  REMI03(1, 1026, 8);
  EXPECT_EQ(vk.IERR, -2);
  const std::vector<std::string> out = Out();
  EXPECT_THAT(out, Contains(" *** ERROR RETURN FROM REMI03 ***"));
  EXPECT_THAT(out, Contains("     ERROR FLAG = -2 IFILE=    1 IP= 1026 NW=    8"));
  EXPECT_THAT(out, Contains("     DUMP OF ALLOCATION ACCOUNT OF FILE    1 IS ATTEMPTED"));
  EXPECT_THAT(out, Contains(" Dump of allocation account of file  1"));
  vk.IERR = 0;
  ClearOut();
  REMS03(9, 1, 1);
  EXPECT_EQ(vk.IERR, -2);
  EXPECT_THAT(Out(), Contains("     ERROR FLAG = -2 IFILE=    9 IP=              1 NW=         1"));
  // A file without an account: an error, and for doubles a warning.
  vk.IERR = 0;
  SetAcct(2, 1, 0);
  ClearOut();
  REMD03(2, 1, 8);
  EXPECT_EQ(vk.IERR, 2);
  EXPECT_EQ(Out(), (std::vector<std::string>{
                       "", "", " *** WARNING FROM REMD03 ***",
                       "     Attempt to release area on file without allocation.",
                       "     STATUS FLAG =  2 IFILE=    2 IP=              1 NW=         8"}));
  REMS03(2, 2049, 16);
  EXPECT_EQ(vk.IERR, -2);
}

TEST_F(AllocTest, ALaterFileTakesOverAndTheFirstIsUsedToItsLimitLast) {
  // File 1: room only above four fifths of its limit 1000.
  SetAcct(1, 5, 790);
  SetAcct(1, 6, 1001);
  SetAcct(1, 7, 1);
  // File 2, same sector and precision: room.
  std::int64_t f = -1;
  EXPECT_EQ(IAMS03(f, 32), 2 * 1025 - 1);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(vk.IERR, 0);
  // File 2 full too: back to file 1 up to its whole limit, with a warning
  // printed once in the run.
  SetAcct(2, 6, 1);
  for (int call = 0; call < 2; ++call) {
    f = -1;
    EXPECT_EQ(IAMS03(f, 32), 2 * (790 + 16 * call) - 1) << call;
    EXPECT_EQ(f, 1);
    EXPECT_EQ(vk.IERR, 3);
  }
  // (The account words written while the warning stands are traced.)
  const std::vector<std::string> out = Out();
  EXPECT_EQ(std::count(out.begin(), out.end(), "   * WARNING from IAMS03 *"), 1);
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 5),
            (std::vector<std::string>{"", "", "   * WARNING from IAMS03 *",
                                      "     Remaining space in MD-file   -1 is small.", ""}));
  // Another function warns for itself.
  ClearOut();
  f = -1;
  IAMI03(f, 16);
  EXPECT_EQ(vk.IERR, 3);
  EXPECT_THAT(Out(), Contains("   * WARNING from IAMI03 * "));
  // A positive flag on entry is cleared.
  f = 2;
  SetAcct(2, 6, 100000);
  EXPECT_GT(IAMS03(f, 1), 0);
  EXPECT_EQ(vk.IERR, 0);
}

TEST_F(AllocTest, NoRoomIsReportedOnlyWhenTheSwitchAllows) {
  SetAcct(1, 6, 1030);  // limit 1029 plus one
  std::int64_t f = 1;
  vk.IPSWAL = -1;
  EXPECT_EQ(IAMS03(f, 16), 0);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_THAT(Out(), IsEmpty());
  EXPECT_THAT(Page(), IsEmpty());
  vk.IERR = 0;
  vk.IPSWAL = 0;
  f = 1;
  EXPECT_EQ(IAMS03(f, 16), 0);
  EXPECT_EQ(vk.IERR, -3);
  const std::vector<std::string> out = Out();
  ASSERT_GE(out.size(), 6u);
  EXPECT_EQ(out[2], " *** ERROR RETURN FROM IAMS03 ***");
  EXPECT_EQ(out[3], "     ERROR FLAG = -3  IFILE=    1  NW=      16");
  EXPECT_EQ(out[4], "     Allocation not possible or space not available in file    1");
  EXPECT_EQ(out[5], "     Dump of allocation account of file    1 is attempted");
  EXPECT_THAT(out, Contains(" Dump of allocation account of file  1"));
  // The page module puts one blank in front of every line.
  const std::vector<std::string> page = Page();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(std::vector<std::string>(page.begin() + 1, page.end()),
            (std::vector<std::string>{
                "", "  *** Error in DHS file area allocation.",
                "      Allocation not possible or space not available in file    1",
                "      Previous allocation plus the present request will exceed",
                "      allocation limit                1030 corresponding to         0"
                "GByte file size.",
                "      Largest integer pointer is 9223372036854775807 on the current version."}));
}

TEST_F(AllocTest, ProtectedFilesAndBadArguments) {
  SetAcct(1, 1, 3);
  std::int64_t f = 1;
  vk.IPSWAL = -1;
  EXPECT_EQ(IAMS03(f, 16), 0);
  EXPECT_EQ(vk.IERR, -319);
  EXPECT_THAT(Out(), Contains("     File is protected against writing. IFILE=    1"));
  EXPECT_THAT(Page(), Contains("      File is protected against writing. IFILE=    1"));
  struct Case {
    std::int64_t file, nw;
  };
  for (const Case& c : {Case{0, 1}, Case{4, 1}, Case{-4, 1}, Case{2, 0}, Case{2, -5}}) {
    vk.IERR = 0;
    f = c.file;
    EXPECT_EQ(IAMD03(f, c.nw), 0);
    EXPECT_EQ(vk.IERR, -2);
    EXPECT_EQ(f, c.file < 0 ? -c.file : c.file);
  }
  // While an error stands nothing happens.
  ClearOut();
  f = -2;
  EXPECT_EQ(IAMI03(f, 5), 0);
  EXPECT_EQ(f, -2);
  REMS03(2, 1, 1);
  EXPECT_EQ(vk.IERR, -2);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(AllocTest, FreedAreasAreHandedOutAgain) {
  std::int64_t f = 1;
  std::vector<std::int64_t> at;
  for (int i = 0; i < 6; ++i) at.push_back(IAMI03(f, 8));
  // Free every second area: the one at the top becomes the spare area, the
  // others go into the list.
  for (int i = 0; i < 6; i += 2) REMI03(1, at[static_cast<std::size_t>(i)], 8);
  ASSERT_EQ(vk.IERR, 0);
  std::vector<std::int64_t> again;
  for (int i = 0; i < 3; ++i) again.push_back(IAMI03(f, 8));
  EXPECT_EQ(again, (std::vector<std::int64_t>{at[4], at[2], at[0]}));
  EXPECT_EQ(Acct(1, 3), 0);  // the spare area is empty and the list too
  EXPECT_EQ(IAMI03(f, 8), at[5] + 8);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_THAT(Out(), IsEmpty());
}

}  // namespace
}  // namespace velkor::test
