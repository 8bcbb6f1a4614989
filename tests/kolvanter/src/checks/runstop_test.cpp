// Check runs in a superelement directory too small for all their result
// rows: the run stops where the database refuses a row, says so and how
// far it came, never concludes that every member passed, and is not kept;
// the next run then has the room back, or says why it cannot start.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/runs/runs.h"
#include "tests/kolvanter/src/checks/checks_fixture.h"

namespace chktest {
namespace {

constexpr const char* kStopAllPassed = "All members that have been checked have passed the Code check";
constexpr const char* kStopNoConclusion = "The code check stopped before its end: no conclusion for the run";
constexpr const char* kStopRowPrefix = "The result row of member MEMB000";

// Each line of TOLD among LINES, in that order.
void StopExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& told) {
  auto at = lines.begin();
  for (const std::string& t : told) {
    at = std::find(at, lines.end(), t);
    ASSERT_NE(at, lines.end()) << "missing, or out of order: " << t << "\n" << ::testing::PrintToString(lines);
  }
}

// Seven tubes on the fixture's element, each checked under eight load cases
// of the fixture's forces (usage 100/207 + 100/250.3517 = 0.88253 each, a
// pass), in a directory of twelve pages (49152 words) that holds the model,
// its key indexes and only part of the 56 rows.
class FullDirectoryRun : public CheckRun {
 protected:
  std::int32_t DirectoryWords() const override { return 12 * 4096; }
  void SetUp() override {
    CheckRun::SetUp();
    members = {mem};
    for (const char* name : {"MEMB0002", "MEMB0003", "MEMB0004", "MEMB0005", "MEMB0006", "MEMB0007"})
      members.push_back(CheckMember(name, "   TUBET", 50.0f, 1));
    cases = {lc};
    for (std::int32_t k = 2; k <= 8; ++k) {
      cases.push_back(StoredCase("LCASE00" + std::to_string(k), k, 0));
      Forces(k, 1, kTubeForces);
    }
    Select(members, cases);
    Lines();
  }
  void TearDown() override {
    runs::runEnd = runs::RunEnd{};
    CheckRun::TearDown();
  }
  // Run NAME over the current selections, as the Run command starts it.
  static std::vector<std::string> Run(std::string_view name) {
    setlb::DACHTC("RUN NAME", name);
    runs::runEnd = runs::RunEnd{};
    runs::RUNCCK();
    return Lines();
  }
  static std::int32_t Rows() { return Records("CHK"); }
  static std::int32_t RunOf(std::string_view name) { return dbx::FindByName(dbx::Resolve("RUN.NAM"), name); }

  std::vector<std::int32_t> members, cases;
};

TEST_F(FullDirectoryRun, ARunThatFillsTheDirectoryStopsSaysHowFarItCameAndIsNotKept) {
  const auto lines = Run("RUN00001");
  const auto row = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with(kStopRowPrefix); });
  ASSERT_NE(row, lines.end()) << ::testing::PrintToString(lines);
  // The members before the one whose row was refused were checked under
  // every load case; the run stopped inside the middle of the selection.
  const int stoppedAt = (*row)[std::string_view(kStopRowPrefix).size()] - '0';
  ASSERT_GE(stoppedAt, 2) << ::testing::PrintToString(lines);
  ASSERT_LE(stoppedAt, 7) << ::testing::PrintToString(lines);
  const std::string checked = "Members checked before it stopped:      " + std::to_string(stoppedAt - 1);
  const std::vector<std::string> told = {"Performing code check.......................: Please Wait",
                                         *row,
                                         "The code check ends here",
                                         "Code check stopped - Sorting Results........: Please Wait",
                                         kStopNoConclusion,
                                         checked,
                                         "Run RUN00001 is not kept: its results are deleted to give their room back"};
  StopExpectInOrder(lines, told);
  for (const char* never : {kStopAllPassed, "Code check completed - Sorting Results......: Please Wait",
                            "To print the results from the Run RUN00001, use command:"})
    EXPECT_FALSE(Has(lines, never)) << never;
  EXPECT_TRUE(runs::runEnd.stopped);
  EXPECT_EQ(runs::runEnd.checked, stoppedAt - 1);
  // Neither the run nor any of its rows is left.
  EXPECT_LE(RunOf("RUN00001"), 0);
  EXPECT_EQ(Rows(), 0);
}

TEST_F(FullDirectoryRun, TheNextRunHasTheRoomTheStoppedRunGaveBack) {
  Run("RUN00001");
  ASSERT_TRUE(runs::runEnd.stopped);
  // One member under the eight load cases fits where the stopped run's
  // rows were.
  Select({mem}, cases);
  const auto lines = Run("RUN00002");
  EXPECT_FALSE(runs::runEnd.stopped) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, kStopAllPassed)) << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, kStopNoConclusion));
  const std::int32_t irun = RunOf("RUN00002");
  ASSERT_GT(irun, 0);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("RUN.RES"), irun).size(), 8u);
  EXPECT_EQ(Rows(), 8);
}

TEST_F(FullDirectoryRun, ARunWithoutRoomForItsRecordSaysWhyAndStops) {
  // Records of the run table until the directory takes no more.
  const dbx::Fld nam = dbx::Resolve("RUN.NAM");
  for (int guard = 0; guard < 100000; ++guard) {
    std::int32_t rec = -1, st = 0;
    ds::DERECN(nam.tab, rec, st);
    if (st != 0 || rec <= 0) break;
  }
  Lines();
  setlb::DACHTC("RUN NAME", "RUN00001");
  runs::runEnd = runs::RunEnd{};
  runs::RUNCCK();
  EXPECT_EQ(Level("Run RUN00001 cannot be created: the database has no room for its record"), 2);
  const auto lines = Lines();
  // The database's own report of what it lacks comes first.
  StopExpectInOrder(lines, {"Performing code check.......................: Please Wait",
                            "%DS--------INFO:  Failed to ALLOCATE space",
                            "Run RUN00001 cannot be created: the database has no room for its record",
                            "To make room, delete runs no longer needed (DELETE CODE-CHECK-RESULTS)"});
  EXPECT_EQ(lines.back(), "To make room, delete runs no longer needed (DELETE CODE-CHECK-RESULTS)");
  EXPECT_TRUE(runs::runEnd.stopped);
  EXPECT_EQ(Rows(), 0);
}

// The cone run stops as the member run does, counting the cylinder/cone
// transitions: five members of a cylinder D 1000, a cone narrowing to
// D 600 and a cylinder D 600 on elements 11 to 13, two junctions each,
// under the eight load cases (80 rows).
// The cone members' sections and segments need three pages more.
class FullDirectoryConeRun : public FullDirectoryRun {
 protected:
  std::int32_t DirectoryWords() const override { return 15 * 4096; }
};

TEST_F(FullDirectoryConeRun, AConeRunStopsCountingTheTransitionsChecked) {
  Tube("    TUB1", 1000.0f, 25.0f);
  Tube("    TUB2", 600.0f, 25.0f);
  Tube("    C1_1", 1000.0f, 20.0f);
  Tube("    C2_1", 600.0f, 20.0f);
  std::vector<std::int32_t> cones;
  for (const char* name : {"CONE0001", "CONE0002", "CONE0003", "CONE0004", "CONE0005"})
    cones.push_back(Segmented(name, {{"    TUB1", 2000.0f}, {"    C1_1", 600.0f}, {"    TUB2", 2000.0f}},
                              {"", "    C2_1", ""}, 11));
  for (std::int32_t k = 1; k <= 8; ++k) {
    Forces(k, 11, ConeRunForces(1000, 25));
    Forces(k, 12, ConeRunForces(1000, 25));
    Forces(k, 13, ConeRunForces(600, 25));
  }
  Settings("CONE", "API-AISC-WSD");
  Select(cones, cases);
  Lines();
  const auto lines = Run("RUN00001");
  ASSERT_TRUE(runs::runEnd.stopped) << ::testing::PrintToString(lines);
  const std::int32_t n = runs::runEnd.checked;
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 10);
  const std::string count = std::to_string(n);
  StopExpectInOrder(lines, {"The code check ends here", "Code check stopped - Sorting Results........: Please Wait",
                            "Number of cylinder/cone transitions checked : " + std::string(6 - count.size(), ' ') + count,
                            kStopNoConclusion,
                            "Cylinder/cone transitions checked before it stopped: " +
                                std::string(6 - count.size(), ' ') + count});
  EXPECT_FALSE(Has(lines, kStopAllPassed));
  EXPECT_LE(RunOf("RUN00001"), 0);
  EXPECT_EQ(Rows(), 0);
}

}  // namespace
}  // namespace chktest
