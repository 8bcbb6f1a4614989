// The joint motion and support reaction prints, each printed whole to a
// print file from a few joints and load cases whose joint results a table
// of the test hands out in place of the results file.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/resread.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using MotionLines = std::vector<std::string>;

// The joint results of one joint under one load case.
struct MotionResult {
  std::int32_t status = 0, cal = 0, cpx = 0;
  std::array<float, 6> r{};
  std::array<float, 12> c{};
};
// Keyed by (internal joint number, load-case record); a pair not held
// answers status 1, no result.
inline std::map<std::pair<std::int32_t, std::int32_t>, MotionResult> motionResults;
inline std::vector<std::int32_t> motionKinds;

void MotionGtres(std::int32_t inode, std::int32_t ires, std::int32_t kind, std::int32_t& ical,
                 std::int32_t& icpx, std::span<char> name, std::span<float> r, std::span<float> c,
                 std::int32_t& status) {
  motionKinds.push_back(kind);
  ResultCaseName(ires, name);
  const auto it = motionResults.find({inode, ires});
  const MotionResult m = it != motionResults.end() ? it->second : MotionResult{1};
  ical = m.cal;
  icpx = m.cpx;
  std::copy(m.r.begin(), m.r.end(), r.begin());
  std::copy(m.c.begin(), m.c.end(), c.begin());
  status = m.status;
}

class MotionPrints : public ResultPrintsTest {
 protected:
  void SetUp() override {
    ResultPrintsTest::SetUp();
    motionResults.clear();
    motionKinds.clear();
    prints::resultReaders.gtres = MotionGtres;
  }
  // A joint NAME at P with internal number INODE.
  static std::int32_t MotionJoint(std::string_view name, std::array<float, 3> p,
                                  std::int32_t inode) {
    const std::int32_t rec = Joint(name, p);
    dbx::PutInt(dbx::Resolve("JNT.INT"), rec, inode);
    return rec;
  }
  // Load cases NAMES (right-justified) made the current selection, in
  static void Static(std::int32_t inode, std::int32_t ires, std::array<float, 6> r,
                     std::int32_t cal = 0) {
    MotionResult m;
    m.cal = cal;
    m.r = r;
    motionResults[{inode, ires}] = m;
  }
  static void Dynamic(std::int32_t inode, std::int32_t ires, std::array<float, 12> c,
                      std::int32_t cpx = 1) {
    MotionResult m;
    m.cpx = cpx;
    m.c = c;
    motionResults[{inode, ires}] = m;
  }
  static int Reactions(std::string_view joints = "All") {
    Field("JntNam", joints);
    int istat = 77;
    prints::PRIREA(istat);
    return istat;
  }
  static int Motions(int mode, std::string_view joints = "All") {
    Field("JntNam", joints);
    int istat = 77;
    prints::PRIDVA(mode, istat);
    return istat;
  }
};

// The value field K (4 to 9) of a row: 12 columns from column 21 on.
std::string MotionCell(const std::string& row, int k) {
  const std::size_t at = 20 + 13 * static_cast<std::size_t>(k - 4);
  std::string padded = row;
  padded.resize(std::max<std::size_t>(row.size(), 97), ' ');
  return padded.substr(at, 12);
}

// ---- support reactions ----------------------------------------------------------------

TEST_F(MotionPrints, ReactionsOfOneSupportWithTheirLoadSum) {
  // J2 is no support: the reader has no reactions for it.
  MotionJoint("      J1", {10, 0, 0}, 1);
  MotionJoint("      J2", {0, 0, 0}, 2);
  const auto lc = Cases({"LC1"});
  Static(1, lc[0], {0, 0, 5, 0, 0, 0});
  EXPECT_EQ(Reactions("All"), 0);
  EXPECT_EQ(TableLines(),
            (MotionLines{
                TitleLine("SUPPORT REACTIONS"), "", "", "", "NOMENCLATURE:", "",
                "Joint       Name of joint", "Loadcase    Name of loadcase",
                "D           Ident of dynamic part, A/P: Amplitude/Phase (degrees)",
                "FX          Force in X-direction", "FY          Force in Y-direction",
                "FZ          Force in Z-direction",
                "MX          Moment about the X-axis (wrt. origo for Loadsum)",
                "MY          Moment about the Y-axis (wrt. origo for Loadsum)",
                "MZ          Moment about the Z-axis (wrt. origo for Loadsum)", "", "",
                "Joint    Loadcase D      FX           FY           FZ           MX           MY           MZ",
                std::string(97, '-'),
                "J1       LC1         0.00000E+00  0.00000E+00  5.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
                "Loadsum  LC1         0.00000E+00  0.00000E+00  5.00000E+00  0.00000E+00 -5.00000E+01  0.00000E+00",
                ""}));
  EXPECT_EQ(motionKinds, (std::vector<std::int32_t>{4, 4}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(MotionPrints, DynamicReactionsAtTheChosenPhase) {
  setlb::DACHRC("JOINT REAC PHASE", 30.0f);
  MotionJoint("      J1", {10, 0, 0}, 1);
  const auto lc = Cases({"LC1"});
  // FX = 2 (real), FZ = 4 - 2i: at 30 degrees 2 cos 30 and 4 cos 30 + 2 sin 30.
  std::array<float, 12> c{};
  c[0] = 2.0f;
  c[2] = 4.0f;
  c[8] = -2.0f;
  Dynamic(1, lc[0], c);
  EXPECT_EQ(Reactions("All"), 0);
  const MotionLines rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].starts_with("J1       LC1      A  1.73205E+00  0.00000E+00  4.46410E+00"))
      << rows[0];
  // The load sum: MY = FX Z - FZ X about the origin.
  EXPECT_TRUE(rows[2].starts_with("Loadsum  LC1      A  1.73205E+00  0.00000E+00  4.46410E+00  "
                                  "0.00000E+00 -4.46410E+01"))
      << rows[2];
  for (std::size_t r : {1u, 3u}) {
    EXPECT_TRUE(rows[r].starts_with(std::string(18, ' ') + "P ")) << rows[r];
    for (int k = 4; k <= 9; ++k) EXPECT_TRUE(MotionCell(rows[r], k).starts_with("    30    ")) << rows[r];
  }
  EXPECT_EQ(rows[4], "");
}

TEST_F(MotionPrints, EarthquakeLoadCaseIsPassedOverWithOneMessage) {
  MotionJoint("      J1", {0, 0, 0}, 1);
  MotionJoint("      J2", {5, 0, 0}, 2);
  const auto lc = Cases({"LC1", "EQ1", "LC3"});
  Static(1, lc[0], {1, 0, 0, 0, 0, 0});
  Static(1, lc[2], {2, 0, 0, 0, 0, 0});
  MotionResult eq;
  eq.status = 1;
  eq.cal = 10;
  motionResults[{1, lc[1]}] = eq;
  motionResults[{2, lc[1]}] = eq;
  EXPECT_EQ(Reactions("All"), 0);
  EXPECT_EQ(Lines(), (MotionLines{"No reactions available for earthquake loadcase      EQ1"}));
  const MotionLines rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_TRUE(rows[0].starts_with("J1       LC1         1.00000E+00")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("Loadsum  LC1         1.00000E+00")) << rows[1];
  EXPECT_TRUE(rows[3].starts_with("J1       LC3         2.00000E+00")) << rows[3];
  EXPECT_TRUE(rows[4].starts_with("Loadsum  LC3         2.00000E+00")) << rows[4];
}

TEST_F(MotionPrints, LoadSumWithoutSupportRowsIsStatic) {
  // LC1 leaves a dynamic row behind; LC2 has no reaction at all: its load
  // sum is zero, without an amplitude mark or a phase row.
  MotionJoint("      J1", {0, 0, 0}, 1);
  const auto lc = Cases({"LC1", "LC2"});
  std::array<float, 12> c{};
  c[0] = 1.0f;
  Dynamic(1, lc[0], c);
  EXPECT_EQ(Reactions("All"), 0);
  const MotionLines rows = Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[5], "Loadsum  LC2         0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  "
                     "0.00000E+00  0.00000E+00");
  EXPECT_EQ(rows[6], "");
}

TEST_F(MotionPrints, ReactionPrintFailures) {
  MotionJoint("      J1", {0, 0, 0}, 1);
  // No load-case selection.
  EXPECT_EQ(Reactions("All"), 1);
  EXPECT_EQ(Lines(), (MotionLines{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE."}));
  const MotionLines none = Rows();
  EXPECT_TRUE(none.empty()) << none[0];
  // A joint that does not exist.
  const auto lc = Cases({"LC1", "LC2"});
  EXPECT_EQ(Reactions("NOSUCHJT"), 1);
  EXPECT_EQ(Lines(), (MotionLines{"Joint NOSUCHJT does not exist."}));
  EXPECT_TRUE(Rows().empty());
  // A reader failure ends the print at once, without a load sum.
  MotionResult bad;
  bad.status = -2;
  motionResults[{1, lc[0]}] = bad;
  Static(1, lc[1], {1, 0, 0, 0, 0, 0});
  EXPECT_EQ(Reactions("All"), 1);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MotionPrints, ReactionLayoutOfTheMotionPrintOnRequest) {
  setlb::DACHIC("SUPPORT REACTION PRINT", 1);
  static std::vector<int> seen;
  seen.clear();
  prints::printRoutines.pridva = [](int mode, int& istat) {
    seen.push_back(mode);
    istat = 0;
  };
  EXPECT_EQ(Reactions("All"), 0);
  EXPECT_EQ(seen, std::vector<int>{4});
  EXPECT_TRUE(TableLines().empty());
}

// ---- joint motions ---------------------------------------------------------------------

TEST_F(MotionPrints, DisplacementsOfStaticAndDynamicLoadCases) {
  MotionJoint("      J1", {0, 0, 0}, 1);
  MotionJoint("      J2", {1, 0, 0}, 2);  // no results: passed over
  const auto lc = Cases({"LC1", "LC2"});
  Static(1, lc[0], {1, -2, 3, 0.5f, 0, -0.25f});
  // X = 3 + 4i: amplitude 5 at 53 degrees.
  std::array<float, 12> c{};
  c[0] = 3.0f;
  c[6] = 4.0f;
  Dynamic(1, lc[1], c);
  EXPECT_EQ(Motions(1), 0);
  EXPECT_EQ(TableLines(),
            (MotionLines{
                TitleLine("DISPLACEMENT"), "", "", "", "NOMENCLATURE:", "",
                "Joint       Name of joint", "Loadcase    Name of loadcase",
                "D           Ident of dynamic part, A/P: Amplitude/Phase (degrees)",
                "X           Displacement in X-direction", "Y           Displacement in Y-direction",
                "Z           Displacement in Z-direction", "RX          Rotation about the X-axis",
                "RY          Rotation about the Y-axis", "RZ          Rotation about the Z-axis", "", "",
                "Joint    Loadcase D      X            Y            Z            RX           RY           RZ",
                std::string(97, '-'),
                "J1       LC1         1.00000E+00 -2.00000E+00  3.00000E+00  5.00000E-01  0.00000E+00 -2.50000E-01",
                "J1       LC2      A  5.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00  0.00000E+00",
                "                  P     53           0            0            0            0            0"}));
  EXPECT_EQ(motionKinds, (std::vector<std::int32_t>{1, 1, 1, 1}));
}

TEST_F(MotionPrints, PresentationsOfTheMotions) {
  MotionJoint("      J1", {0, 0, 0}, 1);
  MotionJoint("      J2", {1, 0, 0}, 2);
  const auto lc = Cases({"LC1", "LC2"});
  Static(1, lc[0], {3, -4, 0, 0, 0, 2});
  Static(1, lc[1], {-3.5f, 4, 6, 0, 0, 0});
  Static(2, lc[0], {1, 0, 0, 0, 0, 0});
  // "Maxcomp": per column the signed value of largest magnitude, the
  // earlier load case on a tie.
  setlb::DACHIC("RESULT DISPL PRES", 1);
  EXPECT_EQ(Motions(1), 0);
  MotionLines rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "J1       MAXCOMP    -3.50000E+00 -4.00000E+00  6.00000E+00  0.00000E+00  "
                     "0.00000E+00  2.00000E+00");
  EXPECT_TRUE(rows[1].starts_with("J2       MAXCOMP     1.00000E+00")) << rows[1];
  // "Total": the load case of the largest translation per joint, then
  // the largest of the print.
  setlb::DACHIC("RESULT DISPL PRES", 2);
  EXPECT_EQ(Motions(1), 0);
  const MotionLines all = TableLines();
  EXPECT_NE(std::find(all.begin(), all.end(), "Tot         Total displacement (vector)"), all.end());
  rows.assign(std::find_if(all.begin(), all.end(), [](const std::string& l) { return l.starts_with("---"); }) + 1,
              all.end());
  // sqrt(3.5^2 + 4^2 + 6^2) = sqrt(64.25) = 8.0156...
  const std::string total = " 8.01561E+00";
  EXPECT_EQ(rows, (MotionLines{"J1       LC2        -3.50000E+00  4.00000E+00  6.00000E+00 " + total,
                               "J2       LC1         1.00000E+00  0.00000E+00  0.00000E+00  1.00000E+00",
                               "Maximum  displ.:",
                               "J1       LC2        -3.50000E+00  4.00000E+00  6.00000E+00 " + total}));
}

TEST_F(MotionPrints, ReactionsAtEachPhaseAngle) {
  setlb::DACHIC("REACTION TABLE PHA", 1);
  MotionJoint("      J1", {0, 0, 0}, 1);
  const auto lc = Cases({"LC1", "LC2"});
  Static(1, lc[0], {1, 0, 0, 0, 0, 0});
  std::array<float, 12> c{};
  c[2] = 2.0f;
  Dynamic(1, lc[1], c);
  // Two angles: two value rows, each with its phase row; the static load
  // case once.
  const std::array<float, 2> angles = {0.0f, 1.5707964f};
  std::int32_t st = 0;
  setlb::DACHRA("PHASE ANGLES", 2, angles, 1, st);
  setlb::DADLRA("PHASE ANGLES");
  setlb::DACHRA("PHASE ANGLES", 2, angles, 1, st);
  EXPECT_EQ(Motions(4), 0);
  MotionLines rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].starts_with("J1       LC1         1.00000E+00")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("J1       LC2      A  0.00000E+00  0.00000E+00  2.00000E+00")) << rows[1];
  EXPECT_TRUE(MotionCell(rows[2], 4).starts_with("    0     ")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("J1       LC2      A")) << rows[3];
  EXPECT_TRUE(MotionCell(rows[4], 6).starts_with("    90    ")) << rows[4];
  // An empty list: one pass at the angle 11.0.
  setlb::DADLRA("PHASE ANGLES");
  EXPECT_EQ(Motions(4), 0);
  rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (int k = 4; k <= 9; ++k) EXPECT_TRUE(MotionCell(rows[2], k).starts_with("   630    ")) << rows[2];
}

TEST_F(MotionPrints, ReactionSummaryPerJoint) {
  setlb::DACHIC("REACTION SUM OPTION", 1);
  setlb::DACHIC("REACTION FORCE COMP", 3);
  MotionJoint("      J1", {0, 0, 0}, 1);
  MotionJoint("      J2", {1, 0, 0}, 2);  // no support: no row
  const auto lc = Cases({"LC1", "LC2", "LC3"});
  Static(1, lc[0], {1, 0, -5, 0, 0, 0});
  Static(1, lc[1], {2, 0, 5, 0, 0, 0});
  Static(1, lc[2], {3, 0, 1, 0, 0, 0});
  struct Case {
    int search;
    std::string heading, row;
  };
  // The search 1 tie of |-5| and |5| goes to the later load case.
  for (const Case& k : {Case{1, "|FZ|max", "J1       LC2         2.00000E+00"},
                        Case{2, "FZmin", "J1       LC1         1.00000E+00"},
                        Case{3, "FZmax", "J1       LC2         2.00000E+00"},
                        Case{7, "|FZ|max", "J1       LC2         2.00000E+00"}}) {
    setlb::DACHIC("REACTION FORCE SEARCH", k.search);
    EXPECT_EQ(Motions(4), 0) << k.search;
    const MotionLines all = TableLines();
    const auto heading = std::find_if(all.begin(), all.end(),
                                      [](const std::string& l) { return l.starts_with("Joint    Loadcase"); });
    ASSERT_NE(heading, all.end());
    EXPECT_NE(heading->find(" " + k.heading), std::string::npos) << *heading;
    ASSERT_EQ(all.end() - heading, 3) << k.search;
    EXPECT_TRUE(heading[2].starts_with(k.row)) << heading[2];
  }
}

TEST_F(MotionPrints, MotionPrintFailures) {
  MotionJoint("      J1", {0, 0, 0}, 1);
  EXPECT_EQ(Motions(1, "NOSUCHJT"), 1);
  EXPECT_EQ(Lines(), (MotionLines{"Joint NOSUCHJT does not exist."}));
  EXPECT_TRUE(Rows().empty());
  const auto lc = Cases({"LC1"});
  // A missing velocity is a reader failure (only displacements and
  // reactions may be missing).
  EXPECT_EQ(Motions(2), 1);
  EXPECT_TRUE(Rows().empty());
  MotionResult bad;
  bad.status = -2;
  motionResults[{1, lc[0]}] = bad;
  EXPECT_EQ(Motions(1), 1);
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
}  // namespace printstest
