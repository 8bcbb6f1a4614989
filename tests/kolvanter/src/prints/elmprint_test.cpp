// The element-result print tables, printed to a file kept in memory: the
// columns of each table, its field names, the lines one entry writes (the
// amplitude and phase lines of dynamic results, sub-headings, labels and
// marks), and the threshold filter.
#include <algorithm>

#include "kolvanter/src/prints/elmprint.h"
#include "startup/text/ftext.h"
#include "tests/startup/print/print_fixture.h"

namespace elmprinttest {
namespace {

namespace prints = kolvanter::prints;
namespace pt = zentax;

// Sends the print tables to one device whose file lies in memory. A test makes a table, writes
// entries to it and reads the new lines back with Since(), so a call to Since() also separates the
// heading from the entries.
class ElementPrint : public printtest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    zentas::INIPRM();
    int st = 0;
    pt::PTINIT(31, st);
    ASSERT_EQ(st, 0);
    int dev = 0;
    pt::PTDDEV("MEM", kUnit, 0, dev, st);
    pt::PTSDEV(dev, 0, 131, st);
    ASSERT_EQ(platform::fio::OpenMemory(kUnit, platform::fio::Form::Formatted), 0);
    // The unit was opened by hand just above, so the device is marked as open. Otherwise the file
    // would count as not yet opened when the first table is written.
    pt::gPt.devices[static_cast<std::size_t>(dev - 1)].fileOpen = true;
    pt::PTNDEV("MEM", dev, st);
    pt::PTRLIN();
  }
  // The device, the memory file and the reading in Since() must all use this same unit.
  static constexpr int kUnit = 22;

  // Every line printed so far, the carriage-control column removed; marks
  // where the next call of Since() starts.
  std::vector<std::string> Since() {
    // The whole file is read and split anew each time; only the lines after the first seen_ are
    // returned.
    const auto all = printtest::SplitLines(platform::fio::MemoryContents(kUnit));
    std::vector<std::string> out;
    // An empty line has no control column to remove and is kept as it is, since substr(1) on an
    // empty string throws.
    for (std::size_t k = seen_; k < all.size(); ++k) out.push_back(all[k].empty() ? all[k] : all[k].substr(1));
    seen_ = all.size();
    return out;
  }
  // The text must lie within a single line; words that the table breaks over two lines are not
  // found.
  static bool Holds(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // The start columns of the fields of record line 1 of TABLE.
  static std::vector<int> Columns(int table) {
    std::vector<int> cols;
    const auto& t = pt::gPt.tables[static_cast<std::size_t>(table)];
    for (int f = 0; f < t.nFields[0]; ++f) cols.push_back(pt::PTGFPR(table, t.fields[0][static_cast<std::size_t>(f)], pt::kAStart));
    return cols;
  }
  // The text of a printed line from column COL (1-based), WIDTH long.
  static std::string At(const std::string& line, int col, int width) {
    std::string l = line;
    // Pads a short line with blanks, so a column past its end reads as blank instead of throwing.
    // For column 12 and width 10 the line becomes 21 characters long and the last ten are
    // returned.
    l.resize(static_cast<std::size_t>(col - 1 + width), ' ');
    return l.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
  }
  static std::string Trim(std::string s) {
    // A string of blanks becomes empty: the first erase removes everything, and the second then
    // starts at npos + 1, which is 0.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  // The number of lines already handed out. It starts at 0 for each test, as each test has its own
  // fixture object.
  std::size_t seen_ = 0;
};

// Six different values, so that exchanged components can be told apart.
constexpr std::array<float, 6> kSixForces = {1, 2, 3, 4, 5, 6};

TEST_F(ElementPrint, ForceColumnsByOrientation) {
  strlib::FText<6> name;
  int table = 0;
  // Starts at 9, so the check below proves that FRCTAB sets the status.
  std::int32_t st = 9;
  prints::FRCTAB(1, 0, 1, 1, name.span(), table, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.view(), "FORCES");
  // Three name fields start at 1, 10 and 19, the one-character mark at 28, and the six forces from
  // 30 on in steps of 11.
  EXPECT_EQ(Columns(table), (std::vector<int>{1, 10, 19, 28, 30, 41, 52, 63, 74, 85}));
  // The heading is printed by FRCTAB itself, before any entry is written.
  const auto heading = Since();
  EXPECT_TRUE(Holds(heading, "Member forces"));
  EXPECT_TRUE(Holds(heading, "Shear force i y-direction"));
  prints::FRCTAB(2, 0, 1, 1, name.span(), table, st);
  // With 2 as the first argument, member and load case leave the columns for a sub-heading. One
  // name field, the mark at 10 and the six forces from 12 on remain.
  EXPECT_EQ(Columns(table), (std::vector<int>{1, 10, 12, 23, 34, 45, 56, 67}));
}

TEST_F(ElementPrint, SummaryNamesTheSearchedComponent) {
  strlib::FText<6> name;
  int table = 0;
  std::int32_t st = 0;
  prints::FRCTAB(2, 1, 2, 3, name.span(), table, st);
  const auto lines = Since();
  EXPECT_TRUE(Holds(lines, "PYmax"));
  EXPECT_TRUE(Holds(lines, "Shear force i y-direction,maximum"));
  // Only the searched component gets the ending; the other forces keep their names.
  EXPECT_FALSE(Holds(lines, "PXmax"));
  // Search 4 lists maxima and minima: the position field says so, the
  // force fields keep their plain names.
  prints::FRCTAB(2, 1, 2, 4, name.span(), table, st);
  // Starts after the first table's heading, so the missing "PYmax" below speaks for the second
  // table alone.
  const auto both = Since();
  EXPECT_TRUE(Holds(both, "Max/Min"));
  EXPECT_FALSE(Holds(both, "PYmax"));
}

TEST_F(ElementPrint, DynamicForcesGiveAmplitudeAndPhaseLines) {
  strlib::FText<6> name;
  int table = 0;
  std::int32_t st = 0;
  prints::FRCTAB(2, 0, 1, 1, name.span(), table, st);
  Since();
  // Phases go in as radians and are printed as whole degrees: 0.7853982 gives 45 and 0.0175 gives
  // 1. The value -0.0087 is about -0.498 degrees and must show as 0, without a minus sign.
  const std::array<float, 6> phases = {0.7853982f, 1.5708f, -0.0087f, 0.0175f, 3.1415927f, -1.5708f};
  strlib::FText<3> ident("DYN");
  // The first argument is 1 for the first entry and 0 after it, so the sub-heading comes once: one
  // line and three pairs make the seven lines expected.
  for (int k = 0; k < 3; ++k)
    prints::FRCLIN(k == 0 ? 1 : 0, 2, "FORCES", table, "      M1", "     LC1", "0.50", ident.span(), kSixForces, phases,
                 false, 0, st);
  const auto lines = Since();
  // The sub-heading once, then an amplitude and a phase line per position.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(Trim(lines[0]), "Member =       M1       Loadcase =      LC1");
  EXPECT_EQ(At(lines[1], 10, 1), "A");
  EXPECT_EQ(Trim(At(lines[1], 1, 8)), "0.50");
  EXPECT_EQ(At(lines[2], 10, 1), "P");
  // The degrees stand in the middle of the ten-character force field, not at its right edge like
  // the names.
  EXPECT_EQ(At(lines[2], 12, 10), "    45    ");
  const char* degrees[] = {"45", "90", "0", "1", "180", "-90"};
  // The force fields start at 12, 23, 34, 45, 56 and 67, the columns found for this layout in the
  // test of the columns.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(Trim(At(lines[2], 12 + 11 * c, 10)), degrees[c]) << c;
  // A maximum line carries "+", no phase line, and the ident becomes "STA".
  prints::FRCTAB(1, 1, 1, 5, name.span(), table, st);
  Since();
  // The ident is changed by the call, so it needs storage of its own that can be written to.
  strlib::FText<3> plus("ST+");
  prints::FRCLIN(1, 1, "FORCES", table, "      M2", "     LC2", "      J1", plus.span(), kSixForces, phases, true, 0,
               st);
  const auto one = Since();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(plus.view(), "STA");
  EXPECT_EQ(Trim(At(one[0], 1, 8)), "M2");
  EXPECT_EQ(Trim(At(one[0], 10, 8)), "LC2");
  // The mark column of the layout with names in columns is 28, not 10.
  EXPECT_EQ(At(one[0], 28, 1), "+");
}

TEST_F(ElementPrint, JointForceLinesAndSubHeadings) {
  strlib::FText<8> name;
  int table = 0;
  std::int32_t st = 9;
  prints::REATAB(1, 3, 0, 1, 1, "FORCE", name.span(), table, st);
  EXPECT_EQ(st, 0);
  // The table is named REACTION even when "FORCE" is asked for.
  EXPECT_EQ(name.view(), "REACTION");
  EXPECT_EQ(Columns(table), (std::vector<int>{1, 10, 19, 28, 30, 41, 52, 63, 74, 85}));
  prints::REATAB(2, 3, 0, 1, 1, "REACTION", name.span(), table, st);
  EXPECT_EQ(Columns(table), (std::vector<int>{1, 10, 12, 23, 34, 45, 56, 67}));
  // Holds the headings of both tables made above, as neither was read before.
  const auto heading = Since();
  // All twelve lines that explain the reactions are printed.
  EXPECT_TRUE(Holds(heading, "Reaction forces is calculated as the force resultant"));
  EXPECT_TRUE(Holds(heading, "If supernodes is selected, forces transferred to other superelements is printed."));
  EXPECT_TRUE(Holds(heading, "In other joints, node loads will appear as unbalanced forces."));
  EXPECT_TRUE(Holds(heading, "Force X-direction"));
  const std::array<float, 6> phases = {1.5708f, -0.0087f, 0.0175f, 0, 0, 0};
  // Two static entries and one dynamic: a sub-heading, one line each for M1 and M2, and an
  // amplitude and a phase line for M3 make five.
  for (int line = 1; line <= 3; ++line)
    prints::REALIN(line, 2, "REACTION", 0, 0, "", table, "     J10", "     LC1", "     M" + std::to_string(line),
                 line == 3 ? "DYN" : "STA", kSixForces, phases, st);
  const auto lines = Since();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], std::string(" Joint =      J10       Loadcase =      LC1"));
  EXPECT_EQ(Trim(At(lines[1], 1, 8)), "M1");
  // A static entry leaves the mark blank and has no phase line.
  EXPECT_EQ(At(lines[1], 10, 1), " ");
  EXPECT_EQ(At(lines[3], 10, 1), "A");
  EXPECT_EQ(At(lines[4], 10, 1), "P");
  EXPECT_EQ(Trim(At(lines[4], 12, 10)), "90");
  EXPECT_EQ(Trim(At(lines[4], 23, 10)), "0");
  EXPECT_EQ(Trim(At(lines[4], 34, 10)), "1");
}

TEST_F(ElementPrint, SummarisedJointForcesRepeatTheLoadCase) {
  strlib::FText<8> name;
  int table = 0;
  std::int32_t st = 0;
  prints::REATAB(1, 3, 1, 2, 3, "FORCE", name.span(), table, st);
  EXPECT_TRUE(Holds(Since(), "PYmax"));
  // The forces serve as phases too, which does no harm to the check: static entries print no phase
  // line, so two lines are expected.
  prints::REALIN(1, 1, "FORCE", 1, 0, "", table, "     J10", "     LC1", "      M1", "STA", kSixForces, kSixForces, st);
  prints::REALIN(2, 1, "FORCE", 1, 0, "", table, "     J10", "     LC2", "      M2", "STA", kSixForces, kSixForces, st);
  const auto lines = Since();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Trim(At(lines[0], 1, 8)), "J10");
  // The joint is named on the first line only, while load case and member are repeated on each.
  EXPECT_EQ(Trim(At(lines[1], 1, 8)), "");
  EXPECT_EQ(Trim(At(lines[1], 10, 8)), "LC2");
  EXPECT_EQ(Trim(At(lines[1], 19, 8)), "M2");
}

TEST_F(ElementPrint, DeflectionRows) {
  strlib::FText<6> name;
  int table = 0;
  std::int32_t st = 9;
  prints::DFLTAB(name.span(), table, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.view(), "DEFLEC");
  // After the three names come the mark at 28, one letter for the axis system at 30, three letters
  // for the kind of deflection at 32, and six values from 36 on.
  EXPECT_EQ(Columns(table), (std::vector<int>{1, 10, 19, 28, 30, 32, 36, 47, 58, 69, 80, 91}));
  Since();
  const std::array<float, 6> v = {0.5f, -0.25f, 2.0f, 0.01f, 0.02f, 0.03f};
  const std::array<float, 6> ph{};
  // The rotations given here are not zero, so their blank fields show that a rigid-body row leaves
  // them out and does not just print small values.
  prints::DFLLIN(1, "DEFLEC", table, "      M1", "     LC1", "      J1", "STA", v, ph, "GLOBAL", "RIGID   ", st);
  prints::DFLLIN(2, "DEFLEC", table, "      M1", "     LC1", "0.50", "DYN", v, ph, "LOCAL ", "TOTAL   ", st);
  const auto lines = Since();
  ASSERT_EQ(lines.size(), 3u);
  // A rigid-body row: three displacements, no rotations.
  EXPECT_EQ(Trim(At(lines[0], 1, 8)), "M1");
  EXPECT_EQ(At(lines[0], 30, 5), "G Rig");
  EXPECT_NE(Trim(At(lines[0], 58, 10)), "");
  // Columns 69 to 101 cover the three rotation fields, which start at 69, 80 and 91.
  EXPECT_EQ(Trim(At(lines[0], 69, 33)), "");
  // A dynamic total row: six values, then the phase row.
  EXPECT_EQ(Trim(At(lines[1], 1, 18)), "");
  // One piece of the line holds three fields: "A" at 28, "L" for the local axes at 30 and "Tot" at
  // 32.
  EXPECT_EQ(At(lines[1], 28, 7), "A L Tot");
  EXPECT_NE(Trim(At(lines[1], 91, 10)), "");
  EXPECT_EQ(At(lines[2], 28, 1), "P");
  // The phases are all zero, and the phase row still prints them as 0.
  EXPECT_EQ(Trim(At(lines[2], 91, 10)), "0");
}

TEST_F(ElementPrint, ISectionStressesAndTheirMark) {
  strlib::FText<6> name;
  int table = 0;
  std::int32_t st = 9;
  prints::SHITAB(2, name.span(), table, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.view(), "SHIPST");
  Since();
  // Point components of an I-section: axial at point 2, shear at point 5,
  // flange bending at points 10 to 13.
  std::array<float, 6 * 24> p{};
  // Stores component c of point k, both counted from 1, with the six components of a point side by
  // side: set(5, 13) writes element 76.
  auto set = [&](int c, int k, float v) { p[static_cast<std::size_t>((k - 1) * 6 + c - 1)] = v; };
  set(1, 2, 10.0f);
  set(3, 5, 20.0f);
  set(5, 10, 30.0f);
  set(5, 11, 50.0f);
  set(5, 12, -30.0f);
  set(5, 13, -50.0f);
  const std::array<float, 8> phases{};
  const std::array<float, 6> fs = {1, 2, 3, 4, 5, 6};
  const std::array<float, 12> fd{};
  // The shear stress is 20.0. A limit of 20.0 gives the mark and 20.5 does not, so reaching the
  // limit is enough. The other two limits are 1000, far from the stresses, and cannot cause it.
  struct Case {
    float shearLimit;
    const char* mark;
  } cases[] = {{20.0f, "**"}, {20.5f, ""}};
  for (const Case& c : cases) {
    prints::SHILIN(2, table, "      M1", "     LC1", "0.50", "STA", p, phases, c.shearLimit, 1000, 1000, 1.0f, 0.0f, fs, fd,
                 "GIORHR  ", st);
    const auto lines = Since();
    ASSERT_FALSE(lines.empty());
    const std::string& l = lines.back();
    // Tau, top and bottom normal (10 + 40, 10 - 40), von Mises, mark.
    const std::size_t n = l.find_last_not_of(' ') + 1;
    EXPECT_EQ(Trim(l.substr(0, std::min(n, l.size()))).substr(0, 2), "M1");
    // The bending is the mean of each pair of points, 40 and -40. Von Mises at the top is the root
    // of 50 squared plus 3 times 20 squared, 60.8; at the bottom, with -30, it is 45.8.
    EXPECT_NE(l.find("20.0   50.0  -30.0   60.8   45.8"), std::string::npos) << l;
    // Compares two yes-or-no answers, whether the line ends in stars and whether it should, since
    // without a mark the last two characters may be anything else.
    EXPECT_EQ(Trim(l.substr(l.size() >= 2 ? l.size() - 2 : 0)) == "**", std::string(c.mark) == "**") << l;
  }
}

TEST_F(ElementPrint, ISectionForcesOfASearchedPhase) {
  strlib::FText<6> name;
  int table = 0;
  std::int32_t st = 0;
  prints::SHITAB(1, name.span(), table, st);
  Since();
  const std::array<float, 6 * 24> p{};
  // The two phases differ so that the one used can be seen: 0.4 would give 23 degrees and about
  // 92.1, while 0.5 gives 29 degrees and 87.76.
  const std::array<float, 8> phases = {0.4f, 0.5f};
  const std::array<float, 6> fs{};
  const std::array<float, 12> fd = {100.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  prints::SHILIN(1, table, "      M1", "     LC1", "0.50", "DYN", p, phases, 1, 1, 1, 1.0f, 11.0f, fs, fd, "GDOBO   ", st);
  const auto lines = Since();
  ASSERT_EQ(lines.size(), 1u);
  // Shown at the phase of the line, 29 degrees: 100 cos 0.5.
  EXPECT_NE(lines[0].find(" 29 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("8.776E+01"), std::string::npos) << lines[0];
}

TEST_F(ElementPrint, StressLinesOfAStaticCase) {
  strlib::FText<6> name;
  int table = 0, list = 0;
  std::int32_t st = 9;
  prints::STRTAB("FULL-STATIC", 1, name.span(), table, list, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name.view(), "STRESS");
  Since();
  const std::array<float, 6> nominal = {1, 2, 3, 4, 5, 6};
  // The first six values differ from the seventh by a factor of ten, so the printed number tells
  // which of them was taken.
  const std::array<float, 7> equ = {7, 7, 7, 7, 7, 7, 70}, nor = {8, 8, 8, 8, 8, 8, 80};
  const std::array<float, 8> phases{};
  prints::STRLIN(1, "FULL-STATIC", "STRESS", table, list, "      M1", "     LC1", "0.50", "ALL", "STA", nominal, equ, nor,
               phases, " 3 7", 1, 0, st);
  const auto lines = Since();
  // "ALL" asks for both kinds of stress, and each gets a line, the equivalent one first.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("SigEqu"), std::string::npos);
  EXPECT_NE(lines[1].find("SigNor"), std::string::npos);
  // The equivalent line carries the nominal stresses, the normal line none.
  EXPECT_NE(lines[0].find("6.000E+00"), std::string::npos) << lines[0];
  // Of the seven equivalent stresses the six sevens must not be printed; the normal line below
  // shows its seventh value, 80, and none of the eights.
  EXPECT_EQ(lines[0].find("7.000E+00"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].find("8.000E+00"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("8.000E+01"), std::string::npos) << lines[1];
  // A static case has no phase.
  EXPECT_EQ(lines[0].find(" 0 "), std::string::npos) << lines[0];
}

TEST_F(ElementPrint, StressLabelsOfAParameterList) {
  strlib::FText<6> name;
  int table = 0, list = 0;
  std::int32_t st = 0;
  prints::STRTAB("FULL", 0, name.span(), table, list, st);
  const auto heading = Since();
  // In this form the heading explains the parameter names, and the values are printed as "name ="
  // instead of under column titles.
  EXPECT_TRUE(Holds(heading, "Parameter    Name of the stress components"));
  const std::array<float, 6> nominal{};
  const std::array<float, 7> equ{}, nor = {1, 2, 3, 4, 5, 6, -9};
  const std::array<float, 8> phases = {0, 0.5f};
  prints::STRLIN(1, "FULL", "STRESS", table, list, "      M1", "     LC1", "0.50", "NOR", "DYN", nominal, equ, nor, phases,
               " 3 7", 0, 1, st);
  const auto lines = Since();
  EXPECT_TRUE(Holds(lines, "MxNorT ="));
  // "NOR" asks for the normal stresses alone, so the equivalent ones must be missing.
  EXPECT_FALSE(Holds(lines, "SigEqu"));
  EXPECT_TRUE(Holds(lines, "SigBZX ="));
  EXPECT_TRUE(Holds(lines, "29"));  // 0.5 radians in degrees
}

TEST_F(ElementPrint, ThresholdCountsValuesThatPassTheirFilter) {
  // A lower and an upper limit for each of the four values, here 1 and 5 each time.
  const std::array<float, 8> limits = {1, 5, 1, 5, 1, 5, 1, 5};
  struct Case {
    std::array<std::int32_t, 4> types;
    std::array<float, 4> values;
    std::int32_t count;
  } cases[] = {
      {{3, 3, 3, 3}, {1, 5, 0.999f, 5.001f}, 2},  // both limits count
      {{0, 0, 0, 0}, {1, 5, 3, 3}, 0},            // no filter never counts
      {{1, 1, 2, 2}, {1, 0, 1, 2}, 2},
  };
  // The first case has 1 and 5 on the limits, which count, and 0.999 and 5.001 just outside, which
  // do not: the count is 2.
  for (const Case& c : cases) {
    // Starts at -1, so the count must be set by THRCNT and not added to what was there.
    std::int32_t n = -1;
    prints::THRCNT(4, c.types, limits, c.values, n);
    EXPECT_EQ(n, c.count);
  }
}

}  // namespace
}  // namespace elmprinttest
