// The run scenario of the wind fatigue run: the joints, directions, planes
// and modes it fixes, the joint list it builds and the input it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolvanter/src/access/kvcset.h"
#include "tests/kolvanter/src/prints/joint_prints_fixture.h"
#include "tests/zephran/wind_fixture.h"
#include "zephran/kwcmd.h"
#include "zephran/kworder.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

constexpr int kScenarioFlag = 12;

class WindScenarioTest : public WindTest {
 protected:
  // A wind model of joints JOINTS (not in order) and members (number, end
  // joint 1, end joint 2); 12 eigenmodes, 4 wind directions, 2 planes.
  static void Model(const std::vector<int>& joints, const std::vector<std::array<int, 3>>& members) {
    auto& w = windState;
    const int n = static_cast<int>(joints.size()), m = static_cast<int>(members.size());
    w.NNODE = n;
    w.NMEMB = w.NMEMRD = m;
    ASSERT_TRUE(zephran::WAllocate(w.ianode, "ianode", {n, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iasnod, "iasnod", {n, 2, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iaajnt, "iaajnt", {n, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iamemb, "iamemb", {m, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iasmem, "iasmem", {m, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iaxmem, "iaxmem", {m, 1, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.iamtop, "iamtop", {5, m, 1, 1}));
    for (int k = 1; k <= n; ++k) w.ianode(k) = joints[static_cast<std::size_t>(k - 1)];
    for (int k = 1; k <= m; ++k) {
      const auto& mb = members[static_cast<std::size_t>(k - 1)];
      w.iamemb(k) = w.iamtop(1, k) = mb[0];
      w.iamtop(4, k) = mb[1];
      w.iamtop(5, k) = mb[2];
    }
    if (n > 0) zephran::JointOrder(n);
    if (m > 0) zephran::MemberOrder(m);
    w.NEIGEN = 12;
    w.NWDIR = 4;
    w.NPLAN = 2;
  }
  void SetUp() override {
    WindTest::SetUp();
    // The current selections of an earlier test are gone with its database.
    kolvanter::access::KvcsetResetForTest();
    Model({5, 130, 100, 110, 90, 105, 120}, {{7, 5, 90}, {12, 100, 110}, {20, 110, 120}, {21, 130, 110}});
    Geometry();
  }
  // Joint 110 in the x-z plane: the chord 130 - 110 - 120 along x (members
  // 21 and 20, D 1.2) and the brace 12 up to 100 (D 0.6).  Plane 1 is the
  // x-y plane, which holds only the chord; plane 2 is the x-z plane.
  static void Geometry() {
    auto& w = windState;
    const int n = w.NNODE, m = w.NMEMRD;
    ASSERT_TRUE(zephran::WAllocate(w.racord, "racord", {3, n, 1, 1}));
    ASSERT_TRUE(zephran::WAllocate(w.rasect, "rasect", {8, m, 1, 1}));
    const std::array<std::array<float, 3>, 7> at = {{{-20.5f, 2.0f, 3.0f},
                                                    {-9.0f, 2.0f, 3.0f},
                                                    {4.0f, 2.0f, 8.0f},
                                                    {1.0f, 2.0f, 3.0f},
                                                    {-20.5f, 2.0f, 13.0f},
                                                    {7.0f, 2.0f, 9.0f},
                                                    {11.0f, 2.0f, 3.0f}}};
    for (int k = 1; k <= n && k <= 7; ++k)
      for (int c = 1; c <= 3; ++c) w.racord(c, k) = at[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c - 1)];
    for (int k = 1; k <= m; ++k) {
      const float d = w.iamtop(1, k) >= 20 ? 1.2f : 0.6f;
      w.rasect(1, k) = w.rasect(3, k) = d;
      w.rasect(2, k) = w.rasect(4, k) = 0.04f;
      w.rasect(5, k) = 2.1e11f;
    }
    // The members at each joint, as the joint table lists them.
    std::vector<int> list;
    ASSERT_TRUE(zephran::WAllocate(w.iajmem, "iajmem", {3, n, 1, 1}));
    for (int k = 1; k <= n; ++k) {
      w.iajmem(1, k) = w.ianode(k);
      w.iajmem(3, k) = static_cast<int>(list.size()) + 1;
      for (int e = 1; e <= m; ++e)
        if (w.iamtop(4, e) == w.ianode(k) || w.iamtop(5, e) == w.ianode(k)) list.push_back(w.iamtop(1, e));
      w.iajmem(2, k) = static_cast<int>(list.size()) + 1 - w.iajmem(3, k);
    }
    w.NJMEM = static_cast<int>(list.size());
    ASSERT_TRUE(zephran::WAllocate(w.iajmls, "iajmls", {w.NJMEM, 1, 1, 1}));
    for (int i = 1; i <= w.NJMEM; ++i) w.iajmls(i) = list[static_cast<std::size_t>(i - 1)];
    w.ANGTOL = 5.0f;
    w.PLNRM[1] = {0.0f, 0.0f, 1.0f};
    w.PLNRM[2] = {0.0f, 1.0f, 0.0f};
  }
  static void Int(const char* ident, int v) {
    int vs = 0;
    lorvix::XSPINT(ident, v, vs);
  }
  static void Alt(const char* ident, std::string_view v) {
    int vs = 0;
    lorvix::XSPTXT(ident, v, vs);
  }
  static int Accept() {
    int status = -5;
    zephran::KWFARS("Ass+Wnd+Rsc+Acc", status);
    return status;
  }
  // The multi brace case: directions, nodes, planes, modes.
  static int Multi(std::array<int, 7> v) {
    Alt("WndRunSce", "Multi brace case");
    const char* ids[] = {"MltWndDir1", "MltWndDir2", "MltNod1", "MltNod2", "MltAnaPln1", "MltAnaPln2", "MltDynMod"};
    for (std::size_t k = 0; k < 7; ++k) Int(ids[k], v[k]);
    int vs = 0;
    lorvix::XSPLOG("WndRunPro", strlib::kTrue, vs);
    return Accept();
  }
  // The single brace case, compressed output: direction, brace, node,
  // plane, modes.
  static int Single(std::array<int, 5> v) {
    Alt("WndRunSce", "Single brace case");
    Alt("SelBrcOut", "Compressed");
    const char* ids[] = {"SngWndDir", "SngBrcMem", "SngBrcNod", "SngAnaPln", "SngDynMod"};
    for (std::size_t k = 0; k < 5; ++k) Int(ids[k], v[k]);
    return Accept();
  }
  static std::vector<int> JointList() {
    std::vector<int> v;
    for (int k = 1; k <= windState.NJLIST; ++k) v.push_back(windState.iaajnt(k));
    return v;
  }
};

TEST_F(WindScenarioTest, MultiBraceRangeIsPutInOrderSilently) {
  EXPECT_EQ(Multi({1, 4, 120, 100, 1, 2, 6}), 0);
  EXPECT_TRUE(Lines().empty());
  const auto& w = windState;
  EXPECT_EQ(w.JNODE1, 100);
  EXPECT_EQ(w.JNODE2, 0);
  EXPECT_EQ(w.JNODE3, 120);
  EXPECT_EQ(JointList(), (std::vector<int>{100, 105, 110, 120}));
  EXPECT_EQ(w.ISCEN, 2);
  EXPECT_EQ(w.IDIRA, 1);
  EXPECT_EQ(w.NDIRA, 4);
  EXPECT_EQ(w.ILC2, 3);
  EXPECT_EQ(w.NMODA1, 7);
  EXPECT_TRUE(w.LPROGR);
  EXPECT_TRUE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, MultiBraceNodesOutsideTheModelAreReplaced) {
  // 101 lies between joints: the next higher one is used; 125 likewise the
  // next lower.
  EXPECT_EQ(Multi({1, 1, 101, 125, 1, 1, 2}), 0);
  const auto lines = Lines();
  EXPECT_TRUE(Contains(lines, "ASSIGN WIND-FATIGUE RUN-SCENARIO: First node 101 is not in the model. Node 105 is used."));
  EXPECT_TRUE(Contains(lines, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Last node 125 is not in the model. Node 120 is used."));
  EXPECT_EQ(JointList(), (std::vector<int>{105, 110, 120}));
  EXPECT_TRUE(LGIVEN(kScenarioFlag));
  // Above every joint there is nothing to replace it with.
  EXPECT_EQ(Multi({1, 1, 200, 300, 1, 1, 2}), 0);
  EXPECT_TRUE(Contains(Lines(), "ASSIGN WIND-FATIGUE RUN-SCENARIO: Node 200 is out of range."));
  EXPECT_EQ(windState.NJLIST, 0);
  EXPECT_FALSE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, ModesBeyondThoseAvailableAreReduced) {
  EXPECT_EQ(Multi({1, 1, 100, 120, 1, 1, 20}), 0);
  EXPECT_EQ(LevelOf("ASSIGN WIND-FATIGUE RUN-SCENARIO: 20 dynamic modes"), 0);
  EXPECT_EQ(windState.NMODA, 12);
  EXPECT_EQ(windState.NMODA1, 13);
  EXPECT_TRUE(LGIVEN(kScenarioFlag));
  EXPECT_TRUE(Contains(Lines(), "20 dynamic modes are given, but only 12 modes are available. The number of modes are "
                                "reduced to 12"));
  EXPECT_EQ(Multi({1, 1, 100, 120, 1, 1, 1}), 0);
  EXPECT_TRUE(Contains(Lines(), "The number of dynamic modes 1 is out of range."));
  EXPECT_FALSE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, UndefinedDirectionClampsTheLastAndRefuses) {
  EXPECT_EQ(Multi({5, 5, 100, 120, 1, 1, 2}), 0);
  const auto lines = Lines();
  EXPECT_TRUE(Contains(lines, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Wind direction 5 is not defined. 4 wind directions "
                              "are present."));
  EXPECT_TRUE(Contains(lines, "-- Error in input data. Re-enter input --"));
  EXPECT_EQ(windState.IDIR2, 4);
  EXPECT_FALSE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, SingleBraceRecordsTheJointOfTheBrace) {
  EXPECT_EQ(Single({3, 12, 110, 2, 4}), 0);
  EXPECT_EQ(Joined(Lines()), "");
  const auto& w = windState;
  EXPECT_EQ(w.JNODE1, 110);
  EXPECT_EQ(w.JNODE2, 100);
  EXPECT_EQ(w.JNODE3, 110);
  EXPECT_EQ(w.IPLANS, 2);
  EXPECT_EQ(w.IDIRA, 3);
  EXPECT_EQ(w.NDIRA, 1);
  EXPECT_EQ(w.CPRINT.trimmed(), "NO_PRINT");
  EXPECT_EQ(JointList(), (std::vector<int>{110}));
  EXPECT_TRUE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, SingleBraceInputErrorsAreEachTold) {
  struct Case {
    std::array<int, 5> v;
    const char* message;
  } cases[] = {
      {{1, 12, 5, 1, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Node 5 is not a node of brace 12"},
      {{1, 12, 77, 1, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Node 77 is out of range."},
      {{1, 99, 100, 1, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Brace 99 is out of range."},
      {{1, 12, 100, 11, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Analysis plane 11 is out of range."},
      {{7, 12, 110, 2, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO: Wind direction 7 is out of range."},
      // A chord member, and a brace outside the plane asked for.
      {{1, 20, 110, 2, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO, JOINT 110, ANALYSIS PLANE 2: Input element 20 is "
                           "NOT a brace of the joint."},
      {{1, 12, 110, 1, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO, JOINT 110, ANALYSIS PLANE 1: Input element 12 is "
                           "NOT a brace of the joint."},
      // A joint with one member has no braces.
      {{1, 12, 100, 2, 2}, "ASSIGN WIND-FATIGUE RUN-SCENARIO, JOINT 100, ANALYSIS PLANE 2: Input element 12 is "
                           "NOT a brace of the joint."},
  };
  for (const Case& c : cases) {
    LGIVEN(kScenarioFlag) = true;
    EXPECT_EQ(Single(c.v), 0) << c.message;
    const auto lines = Lines();
    EXPECT_EQ(lines.size() >= 2 ? lines.back() : "", "-- Error in input data. Re-enter input --") << c.message;
    EXPECT_TRUE(Contains(lines, c.message)) << Joined(lines);
    EXPECT_FALSE(LGIVEN(kScenarioFlag)) << c.message;
  }
  // Comprehensive output: the inspection point is checked, the side kept.
  Alt("WndRunSce", "Single brace case");
  Alt("SelBrcOut", "Comprehensive");
  Alt("SelBrcSid", "Chordside");
  Int("SngInsPnt", 9);
  EXPECT_EQ(Accept(), 0);
  EXPECT_TRUE(Contains(Lines(), "ASSIGN WIND-FATIGUE RUN-SCENARIO: Inspection point 9 around brace is out of range."));
  EXPECT_EQ(windState.IWSIDE, 1);
  EXPECT_EQ(windState.JNODE3, 0);
}

TEST_F(WindScenarioTest, SelectedJointsAreListedAscendingAndShownTenALine) {
  // Joint 5 among 1002 ... 1023: every number in a field of the widest
  // plus one.
  std::vector<std::int32_t> recs;
  for (int k = 1; k <= 23; ++k) recs.push_back(DbJoint(k == 1 ? 5 : 1000 + k, k));
  printstest::JointSet(" DEFAULT", recs);
  int status = -5;
  zephran::KWFARS("Ass+Wnd+Rsc+Sho+Upd", status);
  EXPECT_EQ(status, 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 6u) << Joined(lines);
  EXPECT_EQ(lines[1], "Current selection of joints:");
  // In the order of the selection, by joint name.
  EXPECT_EQ(lines[3], "1002 1003 1004 1005 1006 1007 1008 1009 1010 1011");
  EXPECT_EQ(lines[4], "1012 1013 1014 1015 1016 1017 1018 1019 1020 1021");
  EXPECT_EQ(lines[5], "1022 1023 5");

  // The selected joints that the wind model does not hold refuse the case.
  Alt("WndRunSce", "Multi brace case select joints");
  for (const char* id : {"MltWndDir1Sel", "MltWndDir2Sel", "MltAnaPln1Sel", "MltAnaPln2Sel"}) Int(id, 1);
  Int("MltDynModSel", 2);
  int vs = 0;
  lorvix::XSPLOG("WndRunProSel", strlib::kFalse, vs);
  EXPECT_EQ(Accept(), 0);
  const auto missing = Lines();
  EXPECT_TRUE(Contains(missing, "Select option. Input joint 1002 is not found in model. Input joint 1003 is not found in model."))
      << Joined(missing);
  // Each one, also beyond the room of the joint list (seven model joints).
  EXPECT_TRUE(Contains(missing, "Input joint 1023 is not found in model.")) << Joined(missing);
  EXPECT_FALSE(LGIVEN(kScenarioFlag));

  // Once they are in it, the list is ascending and the record spans it.
  std::vector<int> joints;
  for (int k = 23; k >= 1; --k) joints.push_back(k == 1 ? 5 : 1000 + k);
  Model(joints, {});
  EXPECT_EQ(Accept(), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(windState.NJLIST, 23);
  EXPECT_EQ(windState.iaajnt(1), 5);
  EXPECT_EQ(windState.iaajnt(2), 1002);
  EXPECT_EQ(windState.iaajnt(23), 1023);
  EXPECT_EQ(windState.JNODE1, 1);
  EXPECT_EQ(windState.JNODE3, 23);
  EXPECT_TRUE(LGIVEN(kScenarioFlag));
}

TEST_F(WindScenarioTest, NoJointSelectionKeepsTheDialog) {
  int status = -5;
  zephran::KWFARS("Ass+Wnd+Rsc+Sho+Upd", status);
  EXPECT_EQ(status, 1);
  Alt("WndRunSce", "Multi brace case select joints");
  EXPECT_EQ(Accept(), 1);
  EXPECT_TRUE(Contains(Lines(), "A Selection of Joints is not defined."));
  // An alternative the store cannot give is no accepted scenario.
  int vs = 0;
  lorvix::XSUNDF(strlib::Padded("WndRunSce", 20), vs);
  LGIVEN(kScenarioFlag) = true;
  EXPECT_EQ(Accept(), 1);
  EXPECT_FALSE(LGIVEN(kScenarioFlag));
}

// A joint selection emptied by the user is no selection to the joint
// iterator: the select-joints case keeps the dialog and is not given, so
// that a run cannot start on the joints of an earlier scenario.
TEST_F(WindScenarioTest, EmptyJointSelectionLeavesNoScenario) {
  printstest::JointSet(" DEFAULT", {});
  Alt("WndRunSce", "Multi brace case select joints");
  for (const char* id : {"MltWndDir1Sel", "MltWndDir2Sel", "MltAnaPln1Sel", "MltAnaPln2Sel"}) Int(id, 1);
  Int("MltDynModSel", 2);
  LGIVEN(kScenarioFlag) = true;
  EXPECT_EQ(Accept(), 1);
  const auto lines = Lines();
  EXPECT_TRUE(Contains(lines, "A Selection of Joints is not defined.")) << Joined(lines);
  EXPECT_FALSE(LGIVEN(kScenarioFlag));
}

}  // namespace
}  // namespace windtest
