// The non-default member end fixities of the vortex-shedding analysis and
// the change of the members' section dimensions, on the small model:
// members 101 (joints 10-20) and 102 (20-30).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zephran/wind_fixture.h"
#include "zephran/kwcmd.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// The LGIVEN entry that is true after an accepted fixity table and false after a refused one.
constexpr int kFixityFlag = 18;

// One line of the dialog's table: the nodes of both ends, the number of steps, then the lower and
// upper bound of end 1 and those of end 2. A bound of -1 stands for a free end.
struct Row {
  int n1, n2, steps;
  std::array<float, 4> fix;
};

// AcceptRows enters a whole fixity table and accepts it through KWFAVX. The tests then read the
// stored table from windState: NVFIX is the number of sets, and the arrays iavfxn, iavfxm and
// ravfxv hold one entry or column per set.
class WindVortexTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  // The dialog holds the table by columns, so the rows are turned into three integer and four real
  // vectors of equal length. The order of the ids must match the order of the fields in Row.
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

// In the first row all bounds are 0.3, so four steps would repeat one fixity and are cut to 1. The
// second row has a real range from 0 to 1 at its first end and keeps its two steps, although the
// other end is free.
TEST_F(WindVortexTest, EqualBoundsTakeOneStepAndTheTableStays) {
  EXPECT_EQ(AcceptRows({{10, 20, 4, {0.3f, 0.3f, 0.3f, 0.3f}}, {30, 20, 2, {0.0f, 1.0f, -1.0f, -1.0f}}}), 0);
  // The change is told at level 0, and the table is still accepted.
  EXPECT_EQ(LevelOf("Member end fixity set 1. Lower and upper bound fixities of end"), 0);
  EXPECT_TRUE(Contains(Lines(), "steps must be 1. Input value 4 is changed to 1."));
  const auto& w = windState;
  EXPECT_EQ(w.NVFIX, 2);
  EXPECT_EQ(w.iavfxn(3, 1), 1);
  EXPECT_EQ(w.iavfxm(1), 101);
  // The second row gives the nodes as 30, 20 and still finds member 102, which runs from 20 to 30.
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
  // The nodes come back in the order they were entered, not in that of the member.
  EXPECT_EQ(ends[1], 30);
}

TEST_F(WindVortexTest, AnyFaultyRowDiscardsTheWholeTable) {
  // The first case has a good row before the bad one, and the good row is discarded too. The last
  // case has a fault in each row and expects both messages, so checking must go on after the first
  // fault.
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
    // The flag is set by hand before each case, so that finding it false afterwards proves the
    // refusal cleared it.
    LGIVEN(kFixityFlag) = true;
    // A refused table still returns 0; the messages and the emptied table are the signs of it.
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
  // Each row is valid by itself, so the one row beyond the number of members is the only ground
  // for refusal.
  std::vector<Row> rows(static_cast<std::size_t>(windState.NMEMB + 1), Row{10, 20, 1, {0, 0, 1, 1}});
  EXPECT_EQ(AcceptRows(rows), 0);
  EXPECT_EQ(LevelOf("Member end fixities are defined for"), 2);
  EXPECT_EQ(windState.NVFIX, 0);
  EXPECT_FALSE(LGIVEN(kFixityFlag));
}

TEST_F(WindVortexTest, SectionChangeSetsOnlyTheDimensionsGiven) {
  const std::int32_t j10 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "10");
  const std::int32_t j20 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "20");
  // The name is padded on the left to eight characters in the database, while the dialog gives a
  // plain 101; both must meet.
  Member("     101", j10, j20, {});
  const auto& w = windState;
  // The first four values are those of member 1 and the last four those of member 2.
  const std::array<float, 8> before = {w.rasect(1, 1), w.rasect(2, 1), w.rasect(3, 1), w.rasect(4, 1),
                                       w.rasect(1, 2), w.rasect(2, 2), w.rasect(3, 2), w.rasect(4, 2)};
  int vs = 0;
  lorvix::XSPTXT("MemNam", "101", vs);
  int status = -5;
  // The first accept takes the member name and the second, further down, the dimensions. The
  // values are put into the dialog between the two.
  zephran::KWFCHS("Cha+Wnd+Dim+Acc", status);
  EXPECT_EQ(status, 0);
  // A zero stands for a dimension not given, so these three must stay as they were while the first
  // diameter becomes 0.9.
  for (const char* id : {"SecDia2", "SecThi1", "SecThi2"}) lorvix::XSPREA(id, 0.0f, vs);
  lorvix::XSPREA("SecDia1", 0.9f, vs);
  zephran::KWFCHS("Cha+Wnd+Dim+Mem+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_FLOAT_EQ(w.rasect(1, 1), 0.9f);
  EXPECT_FLOAT_EQ(w.rasect(2, 1), before[1]);
  EXPECT_FLOAT_EQ(w.rasect(3, 1), before[2]);
  EXPECT_FLOAT_EQ(w.rasect(4, 1), before[3]);
  // Row r of the second member lies at index 3 + r of the saved values, so 1 to 4 read indices 4
  // to 7. This member was not named and must not change.
  for (int r = 1; r <= 4; ++r) EXPECT_FLOAT_EQ(w.rasect(r, 2), before[static_cast<std::size_t>(3 + r)]);
  // A name no member answers to is told and changes nothing.
  lorvix::XSPTXT("MemNam", "NOSUCH", vs);
  zephran::KWFCHS("Cha+Wnd+Dim+Acc", status);
  zephran::KWFCHS("Cha+Wnd+Dim+Mem+Acc", status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Contains(Lines(), "does not exist."));
}

// Members 101 (10-20), 102 (20-30) and 103 (30-40) in the database.
class WindDimensionTest : public WindVortexTest {
 protected:
  // The base SetUp has to come first, since it reads the model whose joints are looked up here.
  // For k = 1 the loop makes member 101 from joint 10 to 20, for k = 3 member 103 from 30 to 40.
  void SetUp() override {
    WindVortexTest::SetUp();
    const dbx::Fld nam = dbx::Resolve("JNT.NAM");
    for (int k = 1; k <= 3; ++k)
      Member("     10" + std::to_string(k), dbx::FindByName(nam, std::to_string(10 * k)),
             dbx::FindByName(nam, std::to_string(10 * k + 10)), {});
    // Drops what the setup printed, because the tests compare the complete output.
    Lines();
  }
  // The dimensions L, D, T given to the members named NAME.
  static void Assign(std::string_view name, float l, float d, float t) {
    // Works in two steps, as the dialog does: the name is accepted first, then the three
    // dimensions for the members it selected.
    int vs = 0, status = -5;
    lorvix::XSPTXT("MemNam", name, vs);
    zephran::KWFAVX("Ass+Wnd+Dim+Acc", status);
    EXPECT_EQ(status, 0);
    lorvix::XSPREA("VtxMemLen", l, vs);
    lorvix::XSPREA("VtxMemDia", d, vs);
    lorvix::XSPREA("VtxMemThi", t, vs);
    zephran::KWFAVX("Ass+Wnd+Dim+Mem+Acc", status);
    EXPECT_EQ(status, 0);
  }
};

TEST_F(WindDimensionTest, MembersKeepTheDimensionsGivenFirst) {
  constexpr int kDimensionFlag = 17;
  LGIVEN(kDimensionFlag) = false;
  Assign("102", 12.5f, 0.8f, 0.04f);
  // Member 102 already has its dimensions, so these are ignored without a message and the length
  // stays 12.5.
  Assign("102", 99.0f, 9.0f, 9.0f);
  Assign("101", 10.0f, 1.0f, 0.05f);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(LGIVEN(kDimensionFlag));
  const auto& w = windState;
  // The test stops here on a wrong count, since the lines below read both entries.
  ASSERT_EQ(w.NVDIM, 2);
  EXPECT_EQ(w.iavdmm(1), 102);
  EXPECT_EQ(w.iavdmn(1, 1), 20);
  EXPECT_EQ(w.iavdmn(2, 1), 30);
  EXPECT_FLOAT_EQ(w.ravdim(1, 1), 12.5f);
  EXPECT_FLOAT_EQ(w.ravdim(3, 1), 0.04f);
  // Entries stand in the order of assignment, so 102 comes before 101.
  EXPECT_EQ(w.iavdmm(2), 101);
  EXPECT_EQ(zephran::VortexDimensionTable(),
            (std::vector<std::string>{
                "  Member    Node1    Node2       Length     Diameter    Thickness",
                "-----------------------------------------------------------------",
                "     102       20       30    1.2500E+01    8.0000E-01    4.0000E-02",
                "     101       10       20    1.0000E+01    1.0000E+00    5.0000E-02"}));

  // The show lists the selection, then the table.
  int vs = 0, status = -5;
  lorvix::XSPTXT("MemNam", "     ALL", vs);
  zephran::KWFAVX("Ass+Wnd+Dim+Sho+Upd", status);
  EXPECT_EQ(status, 0);
  std::int32_t sofar = 0;
  setlb::DAGEIC("MEMBERS SO FAR", sofar);
  // The selection takes all three members of the database, although only two have dimensions
  // assigned.
  EXPECT_EQ(sofar, 3);
  const auto lines = Lines();
  // Stops the test before lines that may not exist are read.
  ASSERT_EQ(lines.size(), 11u) << Joined(lines);
  EXPECT_EQ(lines[1], "Current selection of members:");
  EXPECT_EQ(lines[3], "101,102,103");
  EXPECT_EQ(lines[5], "Assigned vortex dimensions:");
  // The captured lines have lost their leading blanks, so this row starts with 102 while the same
  // row of the table above starts with five blanks.
  EXPECT_EQ(lines[9], "102       20       30    1.2500E+01    8.0000E-01    4.0000E-02");
}

TEST_F(WindDimensionTest, AFullTableIgnoresTheSurplus) {
  constexpr int kDimensionFlag = 17;
  // The wind model has two members: the third one finds the table full.
  LGIVEN(kDimensionFlag) = false;
  // The name ALL selects three members for a table of two.
  Assign("     ALL", 10.0f, 1.0f, 0.05f);
  EXPECT_TRUE(Contains(Lines(), "The number of members assigned vortex dimensions has passed the maximum limit of 2. "
                                "Surplus input is ignored."));
  // The two members that fitted are kept, yet the flag stays false because the input as a whole
  // did not fit.
  EXPECT_EQ(windState.NVDIM, 2);
  EXPECT_FALSE(LGIVEN(kDimensionFlag));
  // A name that no member answers to is told; an empty table shows so.
  windState.NVDIM = 0;
  int vs = 0, status = -5;
  lorvix::XSPTXT("MemNam", "NOSUCH", vs);
  zephran::KWFAVX("Ass+Wnd+Dim+Sho+Upd", status);
  // The name is set right in eight places, which gives the three blanks after the word Member. The
  // comparison covers the whole output, so no table may follow.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Member   NOSUCH does not exist."}));
  lorvix::XSPTXT("MemNam", "101", vs);
  zephran::KWFAVX("Ass+Wnd+Dim+Sho+Upd", status);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"No vortex dimensions are assigned."}));
  // The selection button names the current selection.
  zephran::KWFAVX("Ass+Wnd+Dim+Sel+Upd", status);
  strlib::FText<8> name;
  lorvix::XSGTXT("MemNam", name.span(), vs);
  // The leading blank belongs to the name, which fills its eight characters exactly; only trailing
  // blanks would be trimmed.
  EXPECT_EQ(name.trimmed(), " Current");
}

// The defaults are shown with or without a table. An empty table adds one closing line, while a
// filled one adds its heading and a row for each set.
TEST_F(WindVortexTest, FixityShowListsDefaultsAndTheTable) {
  auto& w = windState;
  w.FIXLO = 0.3f;
  w.FIXHI = 0.75f;
  w.NFIXST = 2;
  int status = -5;
  zephran::KWFAVX("Ass+Wnd+Fix+Sho+Upd", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Default vortex fixities:", "========================",
                                               "Low fixity  High fixity  Steps", "------------------------------",
                                               "0.300        0.750      2", "No vortex fixities are assigned."}));
  // The nodes are given against the direction of member 101. The list keeps them as 20, 10, and
  // the first pair of bounds, 0 and 0.5, goes with node 20. The bounds differ, so the three steps
  // stay.
  EXPECT_EQ(AcceptRows({{20, 10, 3, {0.0f, 0.5f, 0.25f, 1.0f}}}), 0);
  // Empties the output of the accept, so that the line numbers below count from the start of the
  // show.
  Lines();
  zephran::KWFAVX("Ass+Wnd+Fix+Sho+Upd", status);
  const auto lines = Lines();
  // The last row is read at index 11, so fewer than twelve lines must end the test here.
  ASSERT_EQ(lines.size(), 12u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[7], "Assigned non-default vortex fixities:");
  EXPECT_EQ(lines[9], "Member    Node1    Node2   Steps  LowFix1  UppFix1  LowFix2  UppFix2");
  EXPECT_EQ(lines[10], "----------------------------------------------------------------------");
  EXPECT_EQ(lines[11], "101       20       10       3    0.000    0.500    0.250    1.000");
  // Its selection button names the default selection.
  zephran::KWFAVX("Ass+Wnd+Fix+Sel+Upd", status);
  strlib::FText<8> name;
  int vs = 0;
  lorvix::XSGTXT("MemNam", name.span(), vs);
  EXPECT_EQ(name.trimmed(), " DEFAULT");
}

}  // namespace
}  // namespace windtest
