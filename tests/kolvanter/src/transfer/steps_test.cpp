// The single steps of the transfer on small results files that show one
// rule each: naming from text records, yield stresses, section types,
// repeated eccentricities, joints and damaged or incomplete files.
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

using ::testing::ElementsAre;

constexpr float kE = 2.1e11f;

std::vector<float> MaterialRecord(int number, float flag, float fy) {
  return {static_cast<float>(number), kE, 0.3f, 7850.0f, 0.0f, 1.2e-5f, flag, fy};
}

TEST_F(TransferTest, MaterialNamesAndYieldStresses) {
  Put("MISOSEL", MaterialRecord(12, 0.0f, 0.0f));
  Put("MISOSEL", MaterialRecord(13, 1.0f, 3.55e8f));
  Put("MISOSEL", MaterialRecord(14, 1.0f, 2.4e8f));
  Text("TDMATER", 12, "steel");
  Text("TDMATER", 13, "S355-offshore-grade");
  ReadBack();
  struct Case {
    std::int32_t conceptRead;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1, {"   STEEL", "      13", "      14"}},
      {0, {"      12", "      13", "      14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conceptRead);
    SuperelementDirectory(c.conceptRead == 1 ? 3 : 4);
    Setting("CONCEPT READ", c.conceptRead);
    Lines();
    std::int32_t st = 9;
    kolvanter::transfer::KVCMAT(st);
    EXPECT_EQ(st, 0);
    const bool warned = Level("Material      13 has name longer than 8 characters.") == 1;
    const auto lines = Lines();
    EXPECT_EQ(warned, c.conceptRead == 1);
    if (c.conceptRead == 1) {
      EXPECT_TRUE(Has(lines, "Name is S355-offshore-grade             ."));
      EXPECT_TRUE(Has(lines, "Material internal number will be used."));
    }
    EXPECT_TRUE(Has(lines, "Number of Materials Transferred...... :      3"));
    const auto recs = Chain("MAT.NAM");
    ASSERT_EQ(recs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Txt("MAT.NAM", recs[i], 8), c.names[i]);
    // The file's own yield stress when its flag is 1, else E / 1050.
    EXPECT_FLOAT_EQ(Reals("MAT.PRO", recs[0])[5], kE / 1050.0f);
    EXPECT_FLOAT_EQ(Reals("MAT.PRO", recs[1])[5], 3.55e8f);
    EXPECT_FLOAT_EQ(Reals("MAT.PRO", recs[1])[6], 1.11f * 3.55e8f);
    EXPECT_FLOAT_EQ(Reals("MAT.PRO", recs[2])[6], 1.11f * 2.4e8f);
  }
}

TEST_F(TransferTest, NoMaterialsIsReportedAndTheTransferGoesOn) {
  Put("GBEAMG", {1, 0, 0.1f});
  ReadBack();
  std::int32_t st = 9;
  kolvanter::transfer::KVCMAT(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Level("No materials found for this superelement."), 2);
  EXPECT_EQ(Records("MAT.NAM"), 0);
}

TEST_F(TransferTest, MaterialReadErrorStopsTheTransfer) {
  // A record longer than the record buffer cannot be read whole: a
  // material made from part of it must not be used.
  Put("MISOSEL", MaterialRecord(1, 0.0f, 0.0f));
  std::vector<float> huge = MaterialRecord(2, 0.0f, 0.0f);
  huge.resize(2100, 0.0f);
  Put("MISOSEL", huge);
  ReadBack();
  std::int32_t st = 0;
  kolvanter::transfer::KVCMAT(st);
  EXPECT_EQ(st, -1);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "An error has occured during the transfer of materials"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Routine KVCMAT, Call to GREC73, Status =  7304"))
      << ::testing::PrintToString(lines);
  EXPECT_FALSE(Has(lines, "Number of Materials Transferred...... :      1"));
}

TEST_F(TransferTest, SectionTypesGeometryAndHotSpots) {
  Put("GBEAMG", {5, 0, 0.02f, 1e-4f, 5e-5f, 5e-5f, 0, 1e-3f, 1e-3f, 1e-3f, 0.01f, 0.01f, 0, 0,
                 0.1f, 0.1f});
  Put("GBEAMG", {7, 0, 0.03f, 2e-4f, 1e-4f, 1e-4f, 0, 2e-3f, 2e-3f, 2e-3f, 0.02f, 0.02f, 0, 0,
                 0.2f, 0.2f});
  // I section 7: height, web, top and bottom flanges with their thickness.
  Put("GIORH", {7, 0.5f, 0.01f, 0.2f, 0.02f, 0.2f, 0.02f, 1.0f, 1.0f});
  // A tube whose number has no general section.
  Put("GPIPE", {9, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  Text("TDSECT", 5, "flat", {"Flat bar of the deck"});
  ReadBack();
  std::int32_t st = 9;
  kolvanter::transfer::KVCSEC(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Has(Lines(), "Number of Sections Transferred....... :      2"));
  ASSERT_EQ(Records("SEC.NAM"), 2);
  const std::int32_t flat = Named("SEC.NAM", "    FLAT"), i7 = Named("SEC.NAM", "       7");
  ASSERT_GT(flat, 0);
  ASSERT_GT(i7, 0);
  // A general section: its properties, no geometry, hot spots from the
  // properties; the text record's description is its text.
  EXPECT_EQ(Txt("SEC.TYP", flat, 8), "GBEAMG  ");
  EXPECT_EQ(strlib::Trimmed(Txt("SEC.TXT", flat, 72)), "Flat bar of the deck");
  EXPECT_TRUE(dbx::GetDynReals(dbx::Resolve("SEC.GEO"), flat).empty());
  EXPECT_GT(dbx::GetDynTexts(dbx::Resolve("SEC.HSN"), flat, 2).size(), 0u);
  // An I section is stored as the type with its own field order.
  EXPECT_EQ(Txt("SEC.TYP", i7, 8), "GIORHR  ");
  EXPECT_EQ(dbx::GetDynReals(dbx::Resolve("SEC.GEO"), i7).size(), 8u);
  EXPECT_FALSE(strlib::Trimmed(Txt("SEC.TXT", i7, 72)).empty());
  EXPECT_GT(dbx::GetDynTexts(dbx::Resolve("SEC.HSN"), i7, 2).size(), 0u);
  EXPECT_EQ(Named("SEC.NAM", "       9"), -1);
}

TEST_F(TransferTest, EccentricityNumberAlreadyPresentIsPassedOver) {
  // An addressable file holds one record per number, so the rule shows
  // against a record that is in the table already.
  Put("GECCEN", {3, 0.5f, 0, 0});
  Put("GECCEN", {4, 0, 0, 0.2f});
  ReadBack();
  const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
  const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
  std::int32_t old = -1, st = 9;
  ds::DERECV(vec.tab, 1, sizes, fields, old, st);
  ASSERT_EQ(st, 0);
  dbx::PutInt(num, old, 4);
  kolvanter::transfer::KVCECC(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Has(Lines(), "Number of Eccentricities transferred..:      1"));
  const auto recs = Chain("ECC.NUM");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(GetInt("ECC.NUM", recs[1]), 3);
  EXPECT_THAT(Reals("ECC.VEC", recs[1]), ElementsAre(0.5f, 0.0f, 0.0f));
}

TEST_F(TransferTest, NoEccentricities) {
  Put("GNODE", {1, 1, 6, 123456});
  ReadBack();
  std::int32_t st = 9;
  kolvanter::transfer::KVCECC(st);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(Has(Lines(), "No Eccentricity Transferred"));
}

TEST_F(TransferTest, JointNamesExtentsAndBoundaryCodes) {
  // External numbers 101, 102 and 104 on the internal numbers 1, 2 and 4:
  // a gap in the internal numbers loses no node.
  const std::array<std::array<float, 5>, 3> nodes = {{{101, 1, 1, 2, 3},
                                                      {102, 2, -1, 5, 3},
                                                      {104, 4, 4, 2, 7}}};
  for (const auto& n : nodes) {
    Put("GNODE", {n[0], n[1], 6, 123456});
    Put("GCOORD", {n[1], n[2], n[3], n[4]});
  }
  Put("BNBCD", {4, 6, 1, 1, 1, 0, 0, 0});
  Text("TDNODE", 1, "top", {"Top of leg A1"});
  Text("TDNODE", 2, "leg-a1-upper-node");
  ReadBack();
  std::int32_t st = 9;
  kolvanter::transfer::KVCJNT(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Level("Joint has name greater than 8 characters."), 1);
  const auto lines = Lines();
  EXPECT_TRUE(Has(lines, "Name is leg-a1-upper-node               .")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Name     J102 will be used"));
  EXPECT_TRUE(Has(lines, "Number of Joints Transferred......... :      3"));
  const auto recs = Chain("JNT.NAM");
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(Txt("JNT.NAM", recs[0], 8), "     TOP");
  EXPECT_EQ(strlib::Trimmed(Txt("JNT.TXT", recs[0], 72)), "NONE");
  EXPECT_EQ(Txt("JNT.NAM", recs[1], 8), "    J102");
  EXPECT_EQ(Txt("JNT.NAM", recs[2], 8), "     104");
  EXPECT_EQ(GetInt("JNT.INT", recs[2]), 4);
  EXPECT_EQ(GetInt("JNT.KEY", recs[2]), 3);
  EXPECT_THAT(Reals("JNT.BCO", recs[2]), ElementsAre(1, 1, 1, 0, 0, 0));
  const auto& d = kolvanter::session::kvdisp;
  EXPECT_THAT((std::array<float, 6>{d.xlo, d.xhi, d.ylo, d.yhi, d.zlo, d.zhi}),
              ElementsAre(-1, 4, 2, 5, 3, 7));
}

TEST_F(TransferTest, SingleJointGivesEqualExtents) {
  Put("GNODE", {1, 1, 6, 123456});
  Put("GCOORD", {1, 1, 2, 3});
  ReadBack();
  std::int32_t st = 9;
  kolvanter::transfer::KVCJNT(st);
  EXPECT_EQ(st, 0);
  const auto& d = kolvanter::session::kvdisp;
  EXPECT_THAT((std::array<float, 6>{d.xlo, d.xhi, d.ylo, d.yhi, d.zlo, d.zhi}),
              ElementsAre(1, 1, 2, 2, 3, 3));
}

// Files that lack what a step needs: the step reports it, stops the
// transfer and leaves its table empty or as far as it got.
TEST_F(TransferTest, IncompleteFilesStopTheirStep) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, std::vector<float>>> records;
    void (*step)(std::int32_t&);
    bool statusOne;  // 1 exactly, else any status but 0
    std::vector<std::string> lines;
    std::string table;
    std::int32_t left;
  };
  const std::vector<Case> cases = {
      {"no general section",
       {{"MISOSEL", MaterialRecord(1, 0.0f, 0.0f)}, {"GPIPE", {1, 0.9f, 1.0f, 0.05f, 1.0f, 1.0f}}},
       kolvanter::transfer::KVCSEC, false,
       {"Error in reading section data", "No sections found in the Results Interface File"},
       "SEC.NAM", 0},
      {"no nodes", {{"MISOSEL", MaterialRecord(1, 0.0f, 0.0f)}}, kolvanter::transfer::KVCJNT, true,
       {"Error......................No joints found",
        "Therefore..................Superelement ignored"},
       "JNT.NAM", 0},
      {"node without coordinates",
       {{"GNODE", {1, 1, 6, 123456}}, {"GCOORD", {1, 0, 0, 0}}, {"GNODE", {2, 2, 6, 123456}}},
       kolvanter::transfer::KVCJNT, false, {"An error occurred during the transfer of joints"}, "JNT.NAM",
       2},
  };
  std::int32_t dir = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case its own results file and directory.
    int ierr = 0;
    velkor::CLOS73(0, ierr);
    strlib::FText<8> open("NEW");
    velkor::OPEN73(1, "", Path("r" + std::to_string(dir) + ".QIN"), "", open.span());
    ASSERT_EQ(open.trimmed(), "EMPTY");
    for (const auto& [group, words] : c.records) Put(group, words);
    ReadBack();
    SuperelementDirectory(dir++);
    Lines();
    std::int32_t st = 0;
    c.step(st);
    if (c.statusOne) {
      EXPECT_EQ(st, 1);
    }
    EXPECT_NE(st, 0);
    const auto lines = Lines();
    for (const auto& l : c.lines) EXPECT_TRUE(Has(lines, l)) << l;
    EXPECT_EQ(Records(c.table), c.left);
  }
}

TEST_F(TransferTest, FatiguePositionsTakeTheDefaultSettings) {
  setlb::DACHTC("DEFAULT SN CURVE", "T-CURVE");
  setlb::DACHRC("DEFAULT FATIGUE SF", 2.5f);
  std::int32_t st = 9;
  kolvanter::transfer::KVCPOS(st);
  EXPECT_EQ(st, 0);
  const auto pos = Chain("POS.VAL");
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_THAT(Texts("POS.SNC", pos[1], 16), ::testing::Each(strlib::Padded("T-CURVE", 16)));
  EXPECT_THAT(Reals("POS.FSF", pos[1]), ElementsAre(2.5f, 2.5f, 2.5f, 2.5f));
}

}  // namespace
}  // namespace trxtest
