// The modal load factor and effective modal mass prints, printed whole to
// a print file for mode shapes whose frequencies and factors a table of
// the test hands out in place of the results file.
#include <array>
#include <string>
#include <vector>

#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/resread.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using ModeLines = std::vector<std::string>;

// Angular frequency and six modal load factors per mode, in loop order.
struct ModeData {
  // In radians per unit of time; the prints turn it into the period 2 pi / w, so 6.2831855 gives
  // 1.000.
  float w = 0.0f;
  // Translations X, Y, Z first, then the rotations about X, Y, Z.
  std::array<float, 6> ml{};
};
// Filled by Modes and read by ModeModres, which is installed as a plain function and so can reach
// test data only through globals. SetUp empties it between tests.
inline std::vector<ModeData> modeData;
// One entry per call of the reader, holding the capacity asked for. Its length therefore tells how
// often the modal data were read.
inline std::vector<std::int32_t> modeCapacities;

void ModeModres(std::string_view, std::int32_t ld, std::int32_t& nmod, std::span<float> w,
                std::span<float> mlf) {
  modeCapacities.push_back(ld);
  // Never more modes than the caller has room for, since the loop below writes one entry of w per
  // mode.
  nmod = static_cast<std::int32_t>(std::min<std::size_t>(modeData.size(), static_cast<std::size_t>(ld)));
  for (std::int32_t k = 0; k < nmod; ++k) {
    const ModeData& m = modeData[static_cast<std::size_t>(k)];
    w[static_cast<std::size_t>(k)] = m.w;
    // Factors are stored by direction, with the capacity ld and not nmod as the stride. For ld =
    // 1001 the Z factor (d = 2) of the second mode (k = 1) lands at 2 * 1001 + 1 = 2003.
    for (std::size_t d = 0; d < 6; ++d) mlf[d * static_cast<std::size_t>(ld) + static_cast<std::size_t>(k)] = m.ml[d];
  }
}

class ModePrints : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    modeData.clear();
    modeCapacities.clear();
    prints::resultReaders.modres = ModeModres;
    // The mode selection and its loop state are global, so they are cleared here and again in
    // TearDown to keep one test's selection from reaching the next.
    kolvanter::access::KvcsetResetForTest();
  }
  void TearDown() override {
    kolvanter::access::KvcsetResetForTest();
    PrintsTest::TearDown();
  }
  // Mode shapes NAMES with their data, made the selection of level 1.
  static void Modes(std::vector<std::string> names, std::vector<ModeData> data) {
    std::vector<std::int32_t> recs;
    // Names are right-justified in 8 characters, so MODE1 gets three leading blanks. A name may
    // not be longer than 8, as the unsigned subtraction would wrap around.
    for (const std::string& n : names) recs.push_back(BasicCase(strlib::Padded("", 8 - n.size()) + n));
    // Level 1 sits at index 0. The entries of data must follow the order of names, because the
    // reader hands them out by position and not by name.
    kolvanter::access::kvcset.ismod[0] = CaseSet(recs);
    modeData = std::move(data);
  }
  // Works for both prints, as they share one signature. The start value 77 shows up in the result
  // if a print never sets its status.
  static int Print(void (*print)(int&), std::string_view mode = "Current") {
    Field("Mode", mode);
    int istat = 77;
    print(istat);
    return istat;
  }
};

// Squared for the effective mass, the translations 2, 0, 1 give 4, 0, 1; the rotations appear only
// in the load factor print.
const ModeData kModeOne = {6.2831855f, {2, 0, 1, 0.5f, -0.25f, 0}};
const ModeData kModeTwo = {6.2831855f, {1, 3, 0, 0, 0, -1.5f}};

// The sums add the squared factors of both modes: X is 4 + 1 = 5, Y is 0 + 9 = 9 and Z is 1 + 0 =
// 1.
TEST_F(ModePrints, EffectiveModalMassWithItsSums) {
  Modes({"MODE1", "MODE2"}, {kModeOne, kModeTwo});
  EXPECT_EQ(Print(prints::PRIEMM), 0);
  EXPECT_EQ(TableLines(),
            (ModeLines{TitleLine("Effective Modal Mass", false),
                       TitleLine("(modal load factors squared)"), "", "", "", "NOMENCLATURE:", "",
                       "Mode      Loadcase name of the mode shape", "Period    Period of mode, T",
                       "EMM(X)    X-direction effective modal mass",
                       "EMM(Y)    Y-direction effective modal mass",
                       "EMM(Z)    Z-direction effective modal mass", "", "",
                       "Mode     Period   EMM(X)    EMM(Y)    EMM(Z)", std::string(46, '-'),
                       "MODE1      1.000  4.00E+00  0.00E+00  1.00E+00",
                       "MODE2      1.000  1.00E+00  9.00E+00  0.00E+00", "", "Sum of", "Effective",
                       "Modal Mass        5.00E+00  9.00E+00  1.00E+00"}));
  // The modal data are read once, for at most 1001 modes.
  EXPECT_EQ(modeCapacities, std::vector<std::int32_t>{1001});
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ModePrints, ModalLoadFactorsAndPeriodsThatDoNotFit) {
  // Angular frequency 2 pi / 4 gives the period 4; a negative or zero one
  // has no period, and 9999999.0 overflows the field.
  Modes({"MODE1", "MODE2", "MODE3"},
        {{1.5707964f, kModeOne.ml}, {-3.0f, kModeTwo.ml}, {0.0f, kModeTwo.ml}});
  EXPECT_EQ(Print(prints::PRIMSH), 0);
  EXPECT_EQ(TableLines(),
            (ModeLines{TitleLine("Modal load factors"), "", "", "", "NOMENCLATURE:", "",
                       "Mode      Loadcase name of the mode shape", "Period    Period of mode, T",
                       "ML(X)     X-direction modal load factor", "ML(Y)     Y-direction modal load factor",
                       "ML(Z)     Z-direction modal load factor",
                       "ML(XX)    X-axis rotation modal load factor",
                       "ML(YY)    Y-axis rotation modal load factor",
                       "ML(ZZ)    Z-axis rotation modal load factor", "", "",
                       "Mode     Period    ML(X)     ML(Y)     ML(Z)    ML(XX)    ML(YY)    ML(ZZ)",
                       std::string(76, '-'),
                       "MODE1      4.000  2.00E+00  0.00E+00  1.00E+00  5.00E-01 -2.50E-01  0.00E+00",
                       "MODE2    *******  1.00E+00  3.00E+00  0.00E+00  0.00E+00  0.00E+00 -1.50E+00",
                       "MODE3    *******  1.00E+00  3.00E+00  0.00E+00  0.00E+00  0.00E+00 -1.50E+00"}));
}

TEST_F(ModePrints, NamedModePrintsOneRowAndItsSums) {
  // Two modes are selected but the reader holds data for one: naming MODE2 narrows the print to a
  // single mode, whose factors are then the first ones handed out.
  Modes({"MODE1", "MODE2"}, {kModeTwo});
  EXPECT_EQ(Print(prints::PRIEMM, "MODE2"), 0);
  const ModeLines all = TableLines();
  ASSERT_GE(all.size(), 5u);
  // The last five lines are the row, a blank and the three lines of the sums, which for a single
  // mode repeat the row's values.
  EXPECT_EQ(ModeLines(all.end() - 5, all.end()),
            (ModeLines{"MODE2      1.000  1.00E+00  9.00E+00  0.00E+00", "", "Sum of", "Effective",
                       "Modal Mass        1.00E+00  9.00E+00  0.00E+00"}));
}

TEST_F(ModePrints, NoModesSelected) {
  // Both prints have to fail alike, with no selection and with an unknown name.
  for (auto print : {prints::PRIMSH, prints::PRIEMM}) {
    EXPECT_EQ(Print(print), 1);
    EXPECT_EQ(Lines(), (ModeLines{"A Selection of Mode Shapes is not defined.", "Select them first with SELECT MODE-SHAPE.",
                                  "No mode shapes selected.", "Print terminated"}));
    EXPECT_EQ(Print(print, "NONE"), 1);
    EXPECT_EQ(Lines(), (ModeLines{"Mode Shape     NONE does not exist.", "No mode shapes selected.",
                                  "Print terminated"}));
    EXPECT_TRUE(TableLines().empty());
    // Level 0 means that no mode loop is left open, which has to hold after a failed print too.
    EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
  }
  // The reader is not called at all when there are no modes to print.
  EXPECT_TRUE(modeCapacities.empty());
}

TEST_F(ModePrints, StopDuringTheRowsLeavesOutTheSums) {
  std::vector<std::string> names;
  std::vector<ModeData> data;
  // Forty modes are more than the 20 lines of the screen, so a page end must come before the rows
  // run out. Starting at 10 gives every name two digits.
  for (int k = 0; k < 40; ++k) {
    names.push_back("MODE" + std::to_string(10 + k));
    data.push_back(kModeOne);
  }
  Modes(names, data);
  Screen(20);
  // The answer given at the page end, which stops the print.
  screenRecord.answer = 2;
  // Stopping at a page end is not a failure, so the status is still 0.
  EXPECT_EQ(Print(prints::PRIEMM), 0);
  EXPECT_EQ(screenRecord.pageEnds, 1);
  // Counts data rows only: the match is case-sensitive, so the heading and nomenclature lines that
  // begin with Mode are left out.
  const auto rows = std::count_if(screenRecord.lines.begin(), screenRecord.lines.end(),
                                  [](const std::string& l) { return l.starts_with("MODE"); });
  // Some rows but not all 40 shows that the stop came in the middle of the rows, not before the
  // first or after the last.
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 40);
  EXPECT_TRUE(std::none_of(screenRecord.lines.begin(), screenRecord.lines.end(),
                           [](const std::string& l) { return l.starts_with("Sum of"); }));
  // The loop was closed: the next print starts afresh.
  EXPECT_EQ(kolvanter::access::kvcset.levmod, 0);
}

}  // namespace
}  // namespace printstest
