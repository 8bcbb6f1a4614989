// The transfer of materials, sections, eccentricities, joints, default
// check positions and the default joint type from a results file written
// in the test.
#include <cmath>

#include "startup/text/ftext.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;

// Runs the steps of the transfer up to the members in their order; the
// status of each.
std::vector<std::int32_t> ModelSteps() {
  std::vector<std::int32_t> v;
  for (auto step : {kolvanter::transfer::KVCMAT, kolvanter::transfer::KVCSEC, kolvanter::transfer::KVCECC, kolvanter::transfer::KVCJNT,
                    kolvanter::transfer::KVCPOS, kolvanter::transfer::KVCJTP}) {
    std::int32_t st = 99;
    step(st);
    v.push_back(st);
  }
  return v;
}

TEST_F(TransferTest, SmallModelCountsAndRecords) {
  SmallModel();
  ReadBack();
  EXPECT_THAT(ModelSteps(), ElementsAre(0, 0, 0, 0, 0, 0));
  const auto lines = Lines();
  EXPECT_THAT(lines, ::testing::IsSupersetOf({
                         "Transferring Materials............... Please wait",
                         "Number of Materials Transferred...... :      1",
                         "Transferring Sections................ Please wait",
                         "Number of Sections Transferred....... :      1",
                         "Transferring Eccentricities.......... Please wait",
                         "No Eccentricity Transferred",
                         "Transferring Joints.................. Please wait",
                         "Number of Joints Transferred......... :      3",
                     }))
      << ::testing::PrintToString(lines);

  // Material: yield stress E / 1050 and 1.11 times it; the first
  // material's vector is kept as a setting, padded with zeros.
  const std::int32_t mat = Named("MAT.NAM", "       1");
  ASSERT_GT(mat, 0);
  EXPECT_EQ(strlib::Trimmed(Txt("MAT.TYP", mat, 72)), "MISOSEL");
  EXPECT_EQ(strlib::Trimmed(Txt("MAT.TXT", mat, 72)), "NONE");
  const auto pro = Reals("MAT.PRO", mat);
  ASSERT_EQ(pro.size(), 8u);
  EXPECT_FLOAT_EQ(pro[5], 2.0e8f);
  EXPECT_FLOAT_EQ(pro[6], 2.22e8f);
  EXPECT_EQ(GetInt("MAT.KEY", mat), 3);
  EXPECT_EQ(GetInt("MAT.IDX", mat), 1);
  const auto misosel = SessionTest::Reals("MISOSEL");
  ASSERT_EQ(misosel.size(), 20u);
  EXPECT_FLOAT_EQ(misosel[0], 2.1e11f);
  EXPECT_FLOAT_EQ(misosel[5], 2.0e8f);
  EXPECT_TRUE(std::all_of(misosel.begin() + 8, misosel.end(), [](float v) { return v == 0.0f; }));

  // Section: a tube with the general section's properties, the pipe's
  // geometry and 24 hot spots.
  const std::int32_t sec = Named("SEC.NAM", "       1");
  ASSERT_GT(sec, 0);
  EXPECT_EQ(Txt("SEC.TYP", sec, 8), "GPIPE   ");
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("SEC.GEO"), sec),
            (std::vector<float>{0.9f, 1.0f, 0.05f, 1.0f, 1.0f}));
  const auto spro = Reals("SEC.PRO", sec);
  ASSERT_EQ(spro.size(), 15u);
  EXPECT_FLOAT_EQ(spro[1], 0.149f);
  EXPECT_EQ(dbx::GetDynTexts(dbx::Resolve("SEC.HSN"), sec, 2).size(), 24u);
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("SEC.HSC"), sec).size(), 48u);
  EXPECT_EQ(dbx::GetDynInts(dbx::Resolve("SEC.ADD"), sec), std::vector<std::int32_t>(24, 1));
  EXPECT_FALSE(strlib::Trimmed(Txt("SEC.TXT", sec, 72)).empty());
  // Its design-thickness state is nominal, whatever the session index.
  EXPECT_EQ(GetInt("SEC.KEY", sec), 1);

  // Joints: named by the node numbers, boundary codes only on node 1, no
  // chord, room for 80 members each, and the model extents.
  const auto joints = Chain("JNT.NAM");
  ASSERT_EQ(joints.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::int32_t j = joints[i];
    EXPECT_EQ(Txt("JNT.NAM", j, 8), strlib::Padded("", 7) + std::to_string(i + 1));
    EXPECT_EQ(GetInt("JNT.INT", j), static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(strlib::Trimmed(Txt("JNT.TXT", j, 72)), "NONE");
    EXPECT_THAT(Reals("JNT.XYZ", j), ElementsAre(0.0f, 0.0f, 10.0f * static_cast<float>(i)));
    EXPECT_THAT(Ints("JNT.CHO", j), ElementsAre(-1, -1));
    EXPECT_THAT(Ints("JNT.CH2", j), ElementsAre(-1, -1));
    std::int32_t n1 = 0, n2 = 0, c1 = 0, c2 = 0;
    const dbx::Fld mem = dbx::Resolve("JNT.MEM");
    ds::DSFLDL(mem.tab, j, mem.fld, n1, n2, c1, c2);
    EXPECT_EQ(n1, 80);
  }
  EXPECT_THAT(Reals("JNT.BCO", joints[0]), ElementsAre(1, 1, 1, 1, 1, 1));
  EXPECT_THAT(Reals("JNT.BCO", joints[1]), ElementsAre(0, 0, 0, 0, 0, 0));
  EXPECT_EQ(kolvanter::session::kvdisp.zlo, 0.0f);
  EXPECT_EQ(kolvanter::session::kvdisp.zhi, 20.0f);
  EXPECT_EQ(kolvanter::session::kvdisp.xlo, 0.0f);
  EXPECT_EQ(kolvanter::session::kvdisp.xhi, 0.0f);

  // The default check positions and joint type.
  const auto pos = Chain("POS.VAL");
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_THAT(Reals("POS.VAL", pos[0]), ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_THAT(Texts("POS.TXT", pos[0], 16),
              ElementsAre(strlib::Padded("End 1", 16), strlib::Padded("Midpoint", 16), strlib::Padded("End 2", 16)));
  EXPECT_THAT(Texts("POS.COD", pos[0], 4), ElementsAre("E1  ", "PO  ", "E2  "));
  EXPECT_THAT(Texts("POS.SNC", pos[0], 16), ElementsAre());
  EXPECT_THAT(Reals("POS.VAL", pos[1]), ElementsAre(0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_THAT(Texts("POS.COD", pos[1], 4), ElementsAre("C1  ", "B1  ", "B2  ", "C2  "));
  EXPECT_THAT(Texts("POS.TXT", pos[1], 16),
              ElementsAre(strlib::Padded("CHORD-SIDE", 16), strlib::Padded("BRACE-SIDE", 16),
                          strlib::Padded("BRACE-SIDE", 16), strlib::Padded("CHORD-SIDE", 16)));
  EXPECT_THAT(Texts("POS.SNC", pos[1], 16), ::testing::Each(strlib::Padded("RYX-X", 16)));
  EXPECT_THAT(Ints("POS.SCF", pos[1]), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(Ints("POS.FPD", pos[1]), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(Reals("POS.FSF", pos[1]), ElementsAre(1.0f, 1.0f, 1.0f, 1.0f));
  const auto jtp = Chain("JTP.TYP");
  ASSERT_EQ(jtp.size(), 1u);
  EXPECT_THAT(Texts("JTP.TYP", jtp[0], 3), ElementsAre("YT "));
  EXPECT_THAT(Reals("JTP.PER", jtp[0]), ElementsAre(100.0f));
}

}  // namespace
}  // namespace trxtest
