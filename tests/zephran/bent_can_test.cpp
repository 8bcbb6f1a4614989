// The bent cans of the selected joints, their SN curves and SCFs, and the
// deletion of these and of the vortex dimensions, on the small model:
// joints 10, 20, 30, 40 in a line, with three analysis planes given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kolvanter/src/access/kvcset.h"
#include "tests/zephran/wind_fixture.h"
#include "zephran/kwcmd.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

constexpr int kBentCanFlag = 11;

class WindBentCanTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
    auto& w = windState;
    w.NPLAN = 3;
    for (int p = 1; p <= 3; ++p) {
      w.IPLJNT[static_cast<std::size_t>(p)] = {10, 20, 30};
      w.IPLNOD[static_cast<std::size_t>(p)] = {1, 2, 3};
    }
  }
  // The current joint selection: the joints named, in place of those
  // selected before.
  static void Select(const std::vector<int>& joints) {
    std::vector<std::int32_t> recs;
    for (int j : joints) recs.push_back(dbx::FindByName(dbx::Resolve("JNT.NAM"), std::to_string(j)));
    SelectRecords("JNT", recs);
  }
  static int Call(void (*handler)(std::string_view, int&), std::string_view action) {
    int status = -5;
    handler(action, status);
    return status;
  }
  static void Text(std::string_view ident, std::string_view value) {
    int vs = 0;
    lorvix::XSPTXT(ident, value, vs);
  }
  static void Alt(std::string_view ident, std::string_view value) {
    int vs = 0;
    lorvix::XSPTXT(ident, value, vs);
  }
  // Bent-can SCFs: "Local" with the values given, or "Global"; for all
  // planes (PLANE 0) or one.
  static int Scfs(bool local, int plane, std::array<float, 4> v = {}) {
    Alt("BentSCF", local ? "Local" : "Global");
    Alt("SelPln", plane == 0 ? "All" : "Plane");
    int vs = 0;
    lorvix::XSPINT("PlnNum", plane, vs);
    const char* ids[] = {"SCFaxC", "SCFaxS", "SCFipB", "SCFopB"};
    for (std::size_t k = 0; k < 4; ++k) lorvix::XSPREA(ids[k], v[k], vs);
    return Call(zephran::KWSCFB, "Ass+Wnd+Bnt+SCF+Acc");
  }
};

TEST_F(WindBentCanTest, BentCanCurvesByJointAndTheDefaultCurve) {
  Select({10, 20});
  Text("SNcurve", "DEFAULT");
  EXPECT_EQ(Call(zephran::KWASNB, "Ass+Wnd+SNc+Bnt+SNc+Acc"), 0);
  Select({20, 30});
  Text("SNcurve", "DOE-T");
  EXPECT_EQ(Call(zephran::KWASNB, "Ass+Wnd+SNc+Bnt+SNc+Acc"), 0);
  const auto& w = windState;
  EXPECT_EQ(w.NBCSNC, 3);
  EXPECT_EQ(w.iabcan(1), 10);
  EXPECT_EQ(w.iabcan(2), 20);
  EXPECT_EQ(w.iabcan(3), 30);
  // The word DEFAULT stands for the module's default curve.
  EXPECT_EQ(w.cabcsn(1).trimmed(), "DOE-T");
  EXPECT_TRUE(Lines().empty());
  // A curve the library does not hold changes nothing.
  Text("SNcurve", "NOSUCH");
  EXPECT_EQ(Call(zephran::KWASNB, "Ass+Wnd+SNc+Bnt+SNc+Acc"), 1);
  EXPECT_TRUE(Contains(Lines(), "SN curve NOSUCH does not exist."));
  EXPECT_EQ(w.NBCSNC, 3);
  EXPECT_EQ(Call(zephran::KWASNB, "Ass+Wnd+SNc+Bnt+SNc+Sho+Upd"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Assigned Bent Can SN-curves:", "============================",
                                               "Joint  SN Curve", "--------------------------", "10  DOE-T",
                                               "20  DOE-T", "30  DOE-T"}));
  // The choice dialog shows what DEFAULT stands for.
  Text("SNcurve", "DEFAULT");
  Call(zephran::KWASNB, "Ass+Wnd+SNc+Bnt+SNc+Upd");
  strlib::FText<16> shown;
  int vs = 0;
  lorvix::XSGTXT("SNcurve", shown.span(), vs);
  EXPECT_EQ(shown.trimmed(), "DOE-T");
}

TEST_F(WindBentCanTest, BentCanScfsPerPlane) {
  Select({20});
  EXPECT_EQ(Scfs(true, 0, {3.0f, 2.0f, 1.5f, 2.5f}), 0);
  EXPECT_EQ(Scfs(true, 2, {4.0f, 4.5f, 5.0f, 5.5f}), 0);
  const auto& w = windState;
  ASSERT_EQ(w.NBCSCF, 1);
  EXPECT_EQ(w.iabcsc(1), 20);
  // Crown, in-plane, saddle, out-of-plane; plane 2 alone changed.
  for (int p : {1, 3}) {
    EXPECT_FLOAT_EQ(w.rabscf(p, 1, 1), 3.0f);
    EXPECT_FLOAT_EQ(w.rabscf(p, 1, 2), 1.5f);
    EXPECT_FLOAT_EQ(w.rabscf(p, 1, 3), 2.0f);
    EXPECT_FLOAT_EQ(w.rabscf(p, 1, 4), 2.5f);
  }
  EXPECT_FLOAT_EQ(w.rabscf(2, 1, 1), 4.0f);
  EXPECT_FLOAT_EQ(w.rabscf(2, 1, 3), 4.5f);
  EXPECT_TRUE(LGIVEN(kBentCanFlag));

  // A plane beyond the planes stores nothing, and the run will ask again.
  EXPECT_EQ(Scfs(true, 4, {9, 9, 9, 9}), 0);
  EXPECT_EQ(LevelOf("Analysis plane 4 are not defined. No SCFs are saved for plane 4."), 0);
  EXPECT_FALSE(LGIVEN(kBentCanFlag));
  EXPECT_FLOAT_EQ(w.rabscf(3, 1, 1), 3.0f);

  // The global SCFs: the first one at the crown and at the saddle.
  std::array<float, 3> global{};
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, global, st);
  EXPECT_EQ(Scfs(false, 1), 0);
  EXPECT_FLOAT_EQ(w.rabscf(1, 1, 1), global[0]);
  EXPECT_FLOAT_EQ(w.rabscf(1, 1, 3), global[0]);
  EXPECT_FLOAT_EQ(w.rabscf(1, 1, 2), global[1]);
  EXPECT_FLOAT_EQ(w.rabscf(1, 1, 4), global[2]);
  EXPECT_TRUE(LGIVEN(kBentCanFlag));
  Lines();

  EXPECT_EQ(Call(zephran::KWSCFB, "Ass+Wnd+Bnt+SCF+Sho+Upd"), 0);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 21u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[1], "Analysis planes:");
  EXPECT_EQ(lines[5], "1       10       20       30");
  EXPECT_EQ(lines[14], "Bending");
  EXPECT_EQ(lines[16], "Joint Plane    Crown   Saddle  Plane   Plane");
  EXPECT_EQ(lines[19], "20     2    4.000   4.500   5.000   5.500");

  // No plane: nothing stored, the flag cleared.
  windState.NPLAN = 0;
  EXPECT_EQ(Scfs(true, 0, {1, 1, 1, 1}), 0);
  EXPECT_TRUE(Contains(Lines(), "No analysis planes are defined. Analysis planes must be defined before Bent Can SCFs "
                                "are assigned."));
  EXPECT_FALSE(LGIVEN(kBentCanFlag));
}

TEST_F(WindBentCanTest, DeletingBentCanCurvesKeepsTheOthersInOrder) {
  auto& w = windState;
  const int joints[] = {10, 20, 30};
  for (int k = 1; k <= 3; ++k) {
    w.iabcan(k) = joints[k - 1];
    w.cabcsn(k).assign("CURVE-OF-" + std::to_string(joints[k - 1]) + "-ABC");
  }
  w.NBCSNC = 3;
  Select({20});
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+SNc+Upd"), 0);
  Alt("DelBnt", "Select");
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+SNc+Acc"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "Bent Can SN curve deleted for joints:", "20"}));
  EXPECT_EQ(zephran::BentCanCurves(), 2);
  EXPECT_EQ(w.iabcan(1), 10);
  EXPECT_EQ(w.iabcan(2), 30);
  EXPECT_EQ(w.cabcsn(2).trimmed(), "CURVE-OF-30-ABC");
  EXPECT_EQ(w.iabcan(3), 0);
  EXPECT_EQ(w.cabcsn(3).trimmed(), "");

  // The show lists the selection and the curves; "All" empties the list.
  Text("JntNam", "     ALL");
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+SNc+Sho+Upd"), 0);
  const auto shown = Lines();
  ASSERT_EQ(shown.size(), 11u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[3], "10,20,30,40");
  EXPECT_EQ(shown[7], "Joint   SN curve");
  EXPECT_EQ(shown[10], "30   CURVE-OF-30-ABC");
  Alt("DelBnt", "All");
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+SNc+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "All Bent Can SN curves are deleted"));
  EXPECT_EQ(zephran::BentCanCurves(), 0);
  Call(zephran::KWFDVX, "Del+Wnd+SNc+Sho+Upd");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"No Bent Can SN curves are assigned"}));
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+SNc+Acc"), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"No Bent Can SN curve to delete."}));
}

TEST_F(WindBentCanTest, DeletingBentCanScfsAndVortexDimensions) {
  auto& w = windState;
  w.NPLAN = 10;
  for (int k = 1; k <= 2; ++k) {
    w.iabcsc(k) = 10 * k;
    for (int p = 1; p <= 10; ++p)
      for (int c = 1; c <= 4; ++c) w.rabscf(p, k, c) = static_cast<float>(k) + 0.25f * static_cast<float>(c);
  }
  Text("JntNam", "     ALL");
  Call(zephran::KWFDVX, "Del+Wnd+Bnt+Sho+Upd");
  const auto shown = Lines();
  ASSERT_EQ(shown.size(), 34u) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown[8], "Default Global Scfs (user input): 1.0 1.0 1.0");
  // Plane 10 after four blanks, the others after five.
  EXPECT_EQ(shown[22], "10     9    1.250   1.750   1.500   2.000");
  EXPECT_EQ(shown[23], "10    10    1.250   1.750   1.500   2.000");
  // A selection that names joints without entries deletes what it holds.
  Select({10, 40});
  Call(zephran::KWFDVX, "Del+Wnd+Bnt+Upd");
  Alt("DelBnt", "Select");
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+Bnt+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "Bent Can SCFs deleted for joints: 10, 40"));
  EXPECT_EQ(zephran::BentCanScfs(), 1);
  EXPECT_EQ(w.iabcsc(1), 20);
  EXPECT_FLOAT_EQ(w.rabscf(10, 1, 4), 3.0f);
  EXPECT_FLOAT_EQ(w.rabscf(10, 2, 4), 0.0f);

  // Vortex dimensions of members 5, 7 and 9 (room for three); members 7
  // and 20 deleted.
  w.NVMEMB = 3;
  ASSERT_TRUE(zephran::WAllocate(w.iavdmm, "iavdmm", {3, 1, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.iavdmn, "iavdmn", {2, 3, 1, 1}));
  ASSERT_TRUE(zephran::WAllocate(w.ravdim, "ravdim", {3, 3, 1, 1}));
  for (int k = 1; k <= 3; ++k) {
    w.iavdmm(k) = 2 * k + 3;
  }
  w.ravdim(1, 3) = 12.0f;
  w.NVDIM = 3;
  const std::int32_t j10 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "10");
  const std::int32_t j20 = dbx::FindByName(dbx::Resolve("JNT.NAM"), "20");
  const std::int32_t m7 = Member("       7", j10, j20, {}), m20 = Member("      20", j10, j20, {});
  std::int32_t iset = -1;
  ds::DMCRES(iset);
  const std::int32_t tab = dbx::Resolve("MEM").tab;
  ds::DMADDT(iset, 2, 0, tab);
  for (std::int32_t m : {m7, m20}) ds::DMADDO(iset, 2, 0, tab, m);
  dbx::PutText(dbx::Resolve("SET.NAM"), iset, " DEFAULT", 8);
  // It is the current member selection, whatever an earlier test left.
  kolvanter::access::kvcset.ismem = iset;
  Call(zephran::KWFDVX, "Del+Wnd+Dim+Upd");
  Alt("DelDim", "Select");
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+Dim+Acc"), 0);
  const auto deleted = Lines();
  EXPECT_TRUE(Contains(deleted, "Vortex dimensions deleted for members: 7, 20")) << Joined(deleted);
  EXPECT_EQ(w.NVDIM, 2);
  EXPECT_EQ(w.iavdmm(1), 5);
  EXPECT_EQ(w.iavdmm(2), 9);
  EXPECT_FLOAT_EQ(w.ravdim(1, 2), 12.0f);
  // With no member counted by the dialog nothing is deleted.
  setlb::DACHIC("MEMBERS SO FAR", 0);
  EXPECT_EQ(Call(zephran::KWFDVX, "Del+Wnd+Dim+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "Enter member and press OK or APPLY to delete vortex dimensions of members"));
  EXPECT_EQ(w.NVDIM, 2);
}

}  // namespace
}  // namespace windtest
