// The non-default member end fixities of the vortex-shedding analysis and
// the change of the members' section dimensions, on the small model:
// members 101 (joints 10-20) and 102 (20-30).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wind/wind_fixture.h"
#include "wind/kwcmd.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

constexpr int kFixityFlag = 18;

struct Row {
  int n1, n2, steps;
  std::array<float, 4> fix;
};

class WindVortexTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  static int AcceptRows(const std::vector<Row>& rows) {
    std::vector<std::int32_t> cols[3];
    std::vector<float> fix[4];
    for (const Row& r : rows) {
      cols[0].push_back(r.n1);
      cols[1].push_back(r.n2);
      cols[2].push_back(r.steps);
      for (std::size_t c = 0; c < 4; ++c) fix[c].push_back(r.fix[c]);
    }
    const int n = static_cast<int>(rows.size());
    int nstored = 0, vs = 0;
    const char* intIds[] = {"NoEnd1", "NoEnd2", "Nstp"};
    for (std::size_t c = 0; c < 3; ++c) lorvix::XSPIVC(intIds[c], cols[c], n, nstored, vs);
    const char* realIds[] = {"Lbfn1", "Ubfn1", "Lbfn2", "Ubfn2"};
    for (std::size_t c = 0; c < 4; ++c) lorvix::XSPRVC(realIds[c], fix[c], n, nstored, vs);
    int status = -5;
    zephran::KWFAVX("Ass+Wnd+Fix+Mem+Acc", status);
    return status;
  }
};

TEST_F(WindVortexTest, EqualBoundsTakeOneStepAndTheTableStays) {
  EXPECT_EQ(AcceptRows({{10, 20, 4, {0.3f, 0.3f, 0.3f, 0.3f}}, {30, 20, 2, {0.0f, 1.0f, -1.0f, -1.0f}}}), 0);
  EXPECT_EQ(LevelOf("Member end fixity set 1. Lower and upper bound fixities of end"), 0);
  EXPECT_TRUE(Contains(Lines(), "steps must be 1. Input value 4 is changed to 1."));
  const auto& w = windState;
  EXPECT_EQ(w.NVFIX, 2);
  EXPECT_EQ(w.iavfxn(3, 1), 1);
  EXPECT_EQ(w.iavfxm(1), 101);
  EXPECT_EQ(w.iavfxm(2), 102);
  EXPECT_EQ(w.iavfxn(3, 2), 2);
  EXPECT_FLOAT_EQ(w.ravfxv(2, 2), 1.0f);
  EXPECT_TRUE(LGIVEN(kFixityFlag));
  // The dialog's update shows the table again.
  int status = -5;
  zephran::KWFAVX("Ass+Wnd+Fix+Mem+Upd", status);
  EXPECT_EQ(status, 0);
  std::array<std::int32_t, 4> ends{};
  int n = 0, vs = 0;
  lorvix::XSGIVC("NoEnd1", ends, 4, n, vs);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ends[1], 30);
}

TEST_F(WindVortexTest, AnyFaultyRowDiscardsTheWholeTable) {
  struct Case {
    std::vector<Row> rows;
    std::vector<std::string> messages;
  } cases[] = {
      {{{10, 20, 1, {0, 0, 1, 1}}, {20, 20, 1, {0, 0, 1, 1}}},
       {"Member end fixity set 2. Node 20 is specified twice for both ends.",
        "ASSIGN WIND-FATIGUE VORTEX-FIXITY: Member end fixity set 2, input nodes 20, 20: No element found with these "
        "nodes"}},
      {{{10, 20, 3, {-1, -1, 1, 1}}},
       {"Member end fixity set 1. For a free - fixed member only one fixity step is valid. Nodes are 10 20. 3 fixity "
        "steps are specified."}},
      {{{10, 20, 1, {0.6f, 0.2f, 0.3f, 0.5f}}},
       {"Member end fixity set 1 Member end 1. Invalid fixity. Upper bound fixity 0.2", "is less than lower bound "
                                                                                          "fixity 0.6"}},
      {{{10, 20, 1, {0.0f, 1.2f, 0.0f, 1.0f}}}, {"Member end fixity set 1. Fixitity 1.2", "is out of range."}},
      {{{10, 77, 1, {0, 0, 1, 1}}, {10, 20, 6, {0, 0, 1, 1}}},
       {"Member end fixity set 1. 77 is invalid node number.",
        "The number of fixity steps 6 for data set 2 is invalid. It must be in the range of 1 to 5."}},
  };
  for (const Case& c : cases) {
    LGIVEN(kFixityFlag) = true;
    EXPECT_EQ(AcceptRows(c.rows), 0);
    const auto lines = Lines();
    for (const std::string& m : c.messages) EXPECT_TRUE(Contains(lines, m)) << m << "\n" << Joined(lines);
    EXPECT_TRUE(Contains(lines, "-- Re-enter input. No data saved. --")) << Joined(lines);
    EXPECT_EQ(windState.NVFIX, 0);
    EXPECT_EQ(windState.iavfxm(1), 0);
    EXPECT_FALSE(LGIVEN(kFixityFlag));
  }
  // A free-fixed member of one step skips the range checks; -1 is a free end.
  EXPECT_EQ(AcceptRows({{10, 20, 1, {-1, -1, 1, 1}}}), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(LGIVEN(kFixityFlag));
}

TEST_F(WindVortexTest, MoreRowsThanMembersAreRefused) {
  std::vector<Row> rows(static_cast<std::size_t>(windState.NMEMB + 1), Row{10, 20, 1, {0, 0, 1, 1}});
  EXPECT_EQ(AcceptRows(rows), 0);
  EXPECT_EQ(LevelOf("Member end fixities are defined for"), 2);
  EXPECT_EQ(windState.NVFIX, 0);
  EXPECT_FALSE(LGIVEN(kFixityFlag));
}

TEST_F(WindVortexTest, SectionChangeSetsOnlyTheDimensionsGiven) {
  const std::int32_t j10 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "10");
  const std::int32_t j20 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "20");
  Member("     101", j10, j20, {});
  const auto& w = windState;
  const std::array<float, 8> before = {w.rasect(1, 1), w.rasect(2, 1), w.rasect(3, 1), w.rasect(4, 1),
                                       w.rasect(1, 2), w.rasect(2, 2), w.rasect(3, 2), w.rasect(4, 2)};
  int vs = 0;
  lorvix::XSPTXT("MemNam", "101", vs);
  int status = -5;
  zephran::KWFCHS("Cha+Wnd+Dim+Acc", status);
  EXPECT_EQ(status, 0);
  for (const char* id : {"SecDia2", "SecThi1", "SecThi2"}) lorvix::XSPREA(id, 0.0f, vs);
  lorvix::XSPREA("SecDia1", 0.9f, vs);
  zephran::KWFCHS("Cha+Wnd+Dim+Mem+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_FLOAT_EQ(w.rasect(1, 1), 0.9f);
  EXPECT_FLOAT_EQ(w.rasect(2, 1), before[1]);
  EXPECT_FLOAT_EQ(w.rasect(3, 1), before[2]);
  EXPECT_FLOAT_EQ(w.rasect(4, 1), before[3]);
  for (int r = 1; r <= 4; ++r) EXPECT_FLOAT_EQ(w.rasect(r, 2), before[static_cast<std::size_t>(3 + r)]);
  // A name no member answers to is told and changes nothing.
  lorvix::XSPTXT("MemNam", "NOSUCH", vs);
  zephran::KWFCHS("Cha+Wnd+Dim+Acc", status);
  zephran::KWFCHS("Cha+Wnd+Dim+Mem+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(Lines(), "does not exist."));
}

}  // namespace
}  // namespace windtest
