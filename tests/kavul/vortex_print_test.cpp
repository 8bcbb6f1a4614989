// The prints of the vortex-shedding run on entries set up in the test: the
// closing tables with the lives records, worst lists and narrow-band list,
// the tables of one direction, and the member tables of a single brace.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/kavul/vortex_fixture.h"
#include "kavul/kwvort.h"

namespace kavultest {
namespace {

using kavul::kavulState;
using kavul::kavulVortex;

// Each test fills the shared vortex arrays directly, calls one print routine and checks unit 15,
// so expected rows depend only on values set here. The member fixity, assigned curve and run
// switches from SetUp hold for the whole class; a test that needs other switches overrides them
// after Entries.
class VortexPrintTest : public VortexTablesTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: it resets the vortex state, which would wipe the fixity
    // and SCF entries made below, and it opens unit 27 for the lives.
    VortexTablesTest::SetUp();
    // With load type 3 the closing tables write the lives records themselves; with type 1 they
    // leave unit 27 empty.
    kavulState.LOADTY = 3;
    kavulState.IBAND = 1;
    // The member 105-201 is held free-fixed, given from its far end.
    kavulVortex.NVFIX = 1;
    // The empty row and the leading zeros are fill, because these tables are read from index 1.
    // The nodes stand as 201, 105 while the entry is 105-201, so the bounds must be swapped for
    // printing: 105 gets 1 (100 percent) and 201 gets -1, which appears as -99 in the
    // three-character column.
    kavulVortex.IVFXND = {{}, {0, 201, 105, 1}};
    kavulVortex.VFXBND = {{}, {0, -1, -1, 1, 1}};
    kavulVortex.assignedScf = {{105, 201, strlib::FText<4>("QQ01")}};
  }
  // Entry 1 (105-201) with damage, entry 2 (105-202) without, narrow band
  // on entry 2.
  static void Entries() {
    // Values not set below are expected to be zero after allocation; the zero columns of the
    // printed rows and the absence of entry 2 from the damage tables rest on that.
    kavul::KavulVortex& v = kavulVortex;
    v.VDAM.allocate({16, 5, 5, 2});
    v.VCDAM.allocate({8, 5, 5, 2});
    v.VDMAX.allocate({2, 1, 1, 1});
    v.VCMAX.allocate({2, 1, 1, 1});
    v.IVCON.allocate({7, 2, 1, 1});
    v.IVCCON.allocate({7, 2, 1, 1});
    v.LNARRW.allocate({2, 1, 1, 1});
    // Allocated but left unfilled: the closing tables copy the relative damages of the governing
    // fixity pair into it.
    v.WRSTRD.allocate({16, 2, 1, 1});
    // The seven rows are joint, other joint, plane, position, side, and the fixity levels of ends
    // 1 and 2. In e1, position 2 on side 2 is hot spot 8 + 2 = 10, the one given the relative
    // damage 1.0 below.
    const std::array<std::int32_t, 7> e1 = {105, 201, 1, 2, 2, 1, 1}, c1 = {105, 201, 1, 4, 1, 1, 1},
                                      e2 = {105, 202, 1, 1, 1, 5, 5};
    for (int r = 1; r <= 7; ++r) {
      v.IVCON(r, 1) = e1[static_cast<std::size_t>(r - 1)];
      v.IVCCON(r, 1) = c1[static_cast<std::size_t>(r - 1)];
      v.IVCON(r, 2) = v.IVCCON(r, 2) = e2[static_cast<std::size_t>(r - 1)];
    }
    // Maxima are absolute and the hot spot values are fractions of them: 0.5 at hot spot 2 prints
    // as 50.0 beside a DAMAGE of 3.0000E-04.
    v.VDMAX(1) = 3e-4f;
    v.VDAM(10, 1, 1, 1) = 1.0f;
    v.VDAM(2, 1, 1, 1) = 0.5f;
    v.VCMAX(1) = 2e-5f;
    v.VCDAM(4, 1, 1, 1) = 1.0f;
    v.VCDAM(8, 1, 1, 1) = 0.1f;
    v.LNARRW(2) = -1;
  }
  // The underline is as long as the whole title, print limit text included, so callers must pass
  // the title complete.
  static void Heading(std::vector<std::string>& to, const std::string& title) {
    Append(to, {"", title, std::string(title.size(), '=')});
  }
};

TEST_F(VortexPrintTest, TheClosingTablesListsAndLives) {
  Entries();
  // Only entry 1 exceeds the limit of 1e-10, so each worst list repeats the single row of its
  // table, while the count still covers both entries.
  kavul::VortexClosingTables(2, 2);
  const std::string z5 = "   0.0   0.0   0.0   0.0   0.0", c0 = "         0.0";
  const std::string endRow = "     105     201 1 2 2100-99 3.0000E-04   0.0  50.0   0.0   0.0   0.0   0.0   0.0   0.0" +
                             std::string("   0.0 100.0   0.0") + z5;
  const std::string centreRow = "     105     201 1 4 1100-99 2.0000E-05" + c0 + c0 + c0 + "       100.0" + c0 + c0 + c0 +
                                "        10.0";
  const std::string limit = " (PRINT OF DAMAGE > 1.000E-10)";
  std::vector<std::string> want;
  Heading(want, "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS" + limit);
  Append(want, EndHeader(false));
  want.push_back(endRow);
  Heading(want, "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR ALL WIND DIRECTIONS" + limit);
  Append(want, CentreHeader());
  want.push_back(centreRow);
  Heading(want, "20 WORST VORTEX INDUCED MEMBER END DAMAGES - ALL WIND  DIRECTIONS" + limit);
  Append(want, EndHeader(false));
  want.push_back(endRow);
  Heading(want, "20 WORST VORTEX INDUCED MEMBER CENTRE DAMAGES - ALL WIND  DIRECTIONS" + limit);
  Append(want, CentreHeader());
  want.push_back(centreRow);
  const std::string count = "VORTEX INDUCED DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES";
  Append(want, {"", " NARROW BAND VORTEX SHEDDING EXCITATION OCCURS ON FOLLOWING ELEMENTS:",
                "   NODE 1     NODE 2  PLANE", "      105        202      1", "", count,
                std::string(count.size(), '-'), ""});
  ExpectLines(want);
  // The relative damages at the governing fixity pair are kept for the lives.
  EXPECT_EQ(kavulVortex.WRSTRD(10, 1), 1.0f);
  // Lives of entry 1: the brace side's largest at hot spot 10 (position
  // 2), the chord side's at hot spot 2, each over the entry's damage.
  const std::string bytes = fio::MemoryContents(27);
  // Two records of 32 bytes: a 4-byte length marker, 24 bytes of data and a closing marker. Data
  // therefore starts at offset 4 of each record: two joints, the side text at 12, the position at
  // 16, the value at 20 and the curve name at 24.
  ASSERT_EQ(bytes.size(), 64u);
  for (std::size_t r = 0; r < 2; ++r) {
    std::int32_t words[3];
    float value = 0;
    std::memcpy(&words[0], bytes.data() + 32 * r + 4, 8);
    std::memcpy(&words[2], bytes.data() + 32 * r + 16, 4);
    std::memcpy(&value, bytes.data() + 32 * r + 20, 4);
    EXPECT_EQ(words[0], 105);
    EXPECT_EQ(words[1], 201);
    EXPECT_EQ(bytes.substr(32 * r + 12, 4), r == 0 ? "BRCE" : "CHRD");
    EXPECT_EQ(words[2], 2);
    EXPECT_NEAR(value, r == 0 ? 3333.333f : 1666.667f, 0.01f);
    EXPECT_EQ(bytes.substr(32 * r + 24, 4), "QQ01");
  }
}

// A run stopped at its connection limit before the last direction leaves
// absolute sums; the end of the run makes them relative before it prints.
TEST_F(VortexPrintTest, ARunStoppedEarlyStillShowsItsDamages) {
  Entries();
  kavul::KavulVortex& v = kavulVortex;
  // The maxima are cleared so that VortexRunEnd has to find them from the absolute sums: 3e-4
  // becomes the maximum, and 1.5e-4 / 3e-4 gives the 0.5 checked below.
  v.VDMAX(1) = 0.0f;
  v.VCMAX(1) = 0.0f;
  v.VDAM(10, 1, 1, 1) = 3e-4f;
  v.VDAM(2, 1, 1, 1) = 1.5e-4f;
  v.VCDAM(4, 1, 1, 1) = 2e-5f;
  v.VCDAM(8, 1, 1, 1) = 2e-6f;
  kavul::VortexRunEnd(2, 2, false);
  EXPECT_FLOAT_EQ(v.VDMAX(1), 3e-4f);
  EXPECT_FLOAT_EQ(v.VDAM(2, 1, 1, 1), 0.5f);
  EXPECT_EQ(v.IVCON(4, 1), 2);  // position 2 of the brace side
  EXPECT_EQ(v.IVCON(5, 1), 2);
  EXPECT_FLOAT_EQ(v.VCMAX(1), 2e-5f);
  const std::vector<std::string> r = Records(15);
  EXPECT_TRUE(Has(r, "     105     201 1 2 2100-99 3.0000E-04   0.0  50.0   0.0   0.0   0.0   0.0   0.0   0.0   0.0 "
                     "100.0   0.0   0.0   0.0   0.0   0.0   0.0"));
}

TEST_F(VortexPrintTest, OnlyTheBroadAndNarrowBandListsTheNarrowBandAndCount) {
  Entries();
  // Must follow Entries and precede the call. Entry 2 still carries its narrow-band flag, so it is
  // the band setting alone that suppresses the list and the count line.
  kavulState.IBAND = 3;
  kavulState.LOADTY = 1;  // the combined run writes the lives
  kavul::VortexClosingTables(2, 2);
  const std::vector<std::string> r = Records(15);
  EXPECT_FALSE(Contains(r, "NARROW BAND"));
  EXPECT_FALSE(Contains(r, "VORTEX INDUCED DAMAGE EVALUATED FOR"));
  EXPECT_TRUE(fio::MemoryContents(27).empty());
}

TEST_F(VortexPrintTest, TheTablesOfADirectionWithoutDamage) {
  kavul::KavulVortex& v = kavulVortex;
  v.VDAMD.allocate({16, 5, 5, 1});
  v.VCDAMD.allocate({8, 5, 5, 1});
  v.VDMAXD.allocate({1, 1, 1, 1});
  v.VCMAXD.allocate({1, 1, 1, 1});
  v.IVCOND.allocate({7, 1, 1, 1});
  v.IVCCND.allocate({7, 1, 1, 1});
  // Directions count from 1, so direction 2 takes the third element, 22.5, for its title.
  kavulState.WDIRAN = {0, 0, 22.5f};
  // The one entry keeps a zero maximum, below the print limit. Title and column header are still
  // printed, followed by the no-results text in place of rows.
  kavul::VortexDirectionTables(2, 1);
  const std::vector<std::string> none = {
      " No results! All damages are < 1.000E-10, or braces considered are not aligned with applied analysis planes, "
      "or unable to calculate",
      " damages for the joint connections.", ""};
  std::vector<std::string> want;
  Heading(want, "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 2, 22.5 DEG. (PRINT OF DAMAGE > 1.000E-10)");
  Append(want, EndHeader(false));
  Append(want, none);
  Heading(want,
          "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR WIND DIRECTION 2, 22.5 DEG. (PRINT OF DAMAGE > 1.000E-10)");
  Append(want, CentreHeader());
  Append(want, none);
  ExpectLines(want);
}

TEST_F(VortexPrintTest, TheMemberTablesOfASingleBrace) {
  kavulState.NODJN = 105;
  kavul::EndDamage dmend{};
  kavul::CentreDamage dmcen{};
  // The indices run end-2 level, end-1 level, hot spot, all from zero. Thus [1][0][9] lands in the
  // row "1 2" of the braceside table, column 9 - 8 + 1 = 2, and [0][1][3] of the centre array in
  // row "2 1", column 4.
  dmend[0][0][0] = 1.5e-6f;   // hot spot 1, levels 1 and 1
  dmend[1][0][9] = 2.5e-7f;   // hot spot 10, end-1 level 1, end-2 level 2
  dmcen[0][1][3] = 4e-8f;     // position 4, levels 2 and 1
  // Two levels per end give four rows per table, with the end-1 level changing fastest. Damages
  // are absolute here and rows of zeros are printed too, unlike in the closing tables.
  kavul::VortexMemberTables(201, 201, dmend, dmcen, 2);
  std::string head = "     FIX1  FIX2";
  for (int p = 1; p <= 8; ++p) head += "     POSN. " + std::to_string(p);
  // A value takes 12 characters, but the first one in a row has an extra blank before it, hence
  // the " " ahead of z in the rows below.
  const std::string z = "  0.0000E+00", z7 = z + z + z + z + z + z + z;
  std::vector<std::string> want = {"", "", "  VORTEX INDUCED DAMAGE TABLE FOR CHORDSIDE MEMBER END NODES      105     201",
                                   "  " + std::string(75, '='), head,
                                   "       1     1   1.5000E-06" + z7, "       2     1 " + z + z7,
                                   "       1     2 " + z + z7, "       2     2 " + z + z7,
                                   "", "", "  VORTEX INDUCED DAMAGE TABLE FOR BRACESIDE MEMBER END NODES      105     201",
                                   "  " + std::string(75, '='), head,
                                   "       1     1 " + z + z7, "       2     1 " + z + z7,
                                   "       1     2 " + z + "  2.5000E-07" + z + z + z + z + z + z,
                                   "       2     2 " + z + z7,
                                   "", "", "VORTEX INDUCED DAMAGE TABLE FOR MEMBER CENTRE - END NODES      105     201",
                                   std::string(74, '='), head,
                                   "       1     1 " + z + z7, "       2     1 " + z + z + z + "  4.0000E-08" + z + z + z + z,
                                   "       1     2 " + z + z7, "       2     2 " + z + z7};
  ExpectLines(want);
}

}  // namespace
}  // namespace kavultest
