// The named sets of the results file into stored member and joint sets:
// names, sets spread over records, elements and nodes that made no member
// or joint, combined members, and the kinds the setting reads.
#include "ds/src/dsgrups.h"
#include "tests/kolvanter/src/transfer/transfer_fixture.h"

namespace trxtest {
namespace {

class NamedSets : public TransferTest {
 protected:
  // The small model with a truss element 3 (no member) from node 1 to 3,
  // and the sets of the file.
  static void Model() {
    SmallModel();
    SmallModelElements();
    Put("GELMNT1", {3, 3, 23, 0, 1, 3});
    Put("GELREF1", {3, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
  }
  // Membership record PART of set NUMBER of KIND (1 nodes, 2 elements).
  static void Members(int number, int kind, std::vector<float> items, int part = 1) {
    std::vector<float> w = {static_cast<float>(number), static_cast<float>(part),
                            static_cast<float>(kind), 0};
    w.insert(w.end(), items.begin(), items.end());
    Put("GSETMEMB", w);
  }
  // The model transferred up to the sets; then the sets, their lines.
  static void ModelSteps() {
    ReadBack();
    for (auto step : {kolvanter::transfer::KVCMAT, kolvanter::transfer::KVCSEC, kolvanter::transfer::KVCECC, kolvanter::transfer::KVCJNT,
                      kolvanter::transfer::KVCPOS, kolvanter::transfer::KVCJTP, kolvanter::transfer::KVCMEM}) {
      std::int32_t st = 99;
      step(st);
    }
  }
  static std::vector<std::string> Sets(std::int32_t& status) {
    Lines();
    kolvanter::transfer::KVCSET(status);
    const auto calls = msgtest::record.calls;
    auto lines = Lines();
    msgtest::record.calls = calls;
    return lines;
  }
  // The stored set NAME over the table of FIELD, -1 when none.
  static std::int32_t Set(std::string_view name, std::string_view field) {
    std::int32_t iset = 0, found = 0;
    ds::DMFIND(name, dbx::Resolve(field).tab, iset, found);
    return found != 0 ? iset : -1;
  }
  // Whether the set holds the record named NAME of the table of FIELD.
  static bool Holds(std::int32_t iset, std::string_view field, std::string_view name) {
    const dbx::Fld f = dbx::Resolve(field);
    std::int32_t is = 0;
    ds::DMMEMB(iset, 2, 0, f.tab, dbx::FindByName(f, name), is);
    return is != 0;
  }
  // A stored set NAME of the user's over the table of FIELD holding the
  // record named OBJECT.
  static std::int32_t UserSet(std::string_view name, std::string_view field, std::string_view object) {
    std::int32_t iset = -1;
    ds::DMCRES(iset);
    const dbx::Fld f = dbx::Resolve(field);
    ds::DMADDT(iset, 2, 0, f.tab);
    ds::DMADDO(iset, 2, 0, f.tab, dbx::FindByName(f, object));
    dbx::PutText(dbx::Resolve("SET.NAM"), iset, name, 8);
    return iset;
  }
  static std::int32_t Count(std::int32_t iset, std::string_view field) {
    std::int32_t cmpl = 0, n = 0;
    ds::DMNOBJ(iset, 2, 0, dbx::Resolve(field).tab, cmpl, n);
    return n;
  }
};

TEST_F(NamedSets, ElementAndNodeSetsOfTheFile) {
  Model();
  Members(1, 2, {1});  // one set over two records
  Members(1, 2, {2}, 2);
  Members(17, 2, {1, 3});
  Members(5, 2, {3});
  Members(6, 1, {1, 2});
  Members(8, 2, {1});
  Text("TDSETNAM", 1, "legs");
  Text("TDSETNAM", 17, "LEG_A_ROW_1");
  Text("TDSETNAM", 5, "truss");
  Text("TDSETNAM", 6, "base");
  ModelSteps();
  std::int32_t status = -1;
  const auto lines = Sets(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(lines, ::testing::IsSupersetOf({
                         "Transferring Named Sets.............. Please Wait",
                         "Name is LEG_A_ROW_1                     .",
                         "Name      S17 will be used",
                         "Of the original 2 elements in the S17 set, only 1 have been stored as",
                         "members in KOLVANTER.",
                         "Of the original 1 elements in the TRUSS set, none have been stored",
                         "as members in KOLVANTER.",
                         "The TRUSS set will not be stored.",
                         "Missing name for set number 8, set will not be stored.",
                         "Number of Member Sets Transferred.....:      2",
                         "Number of Joint Sets Transferred......:      1",
                     }))
      << ::testing::PrintToString(lines);
  EXPECT_EQ(Level("SET      17 has name longer than 8 characters."), 1);
  EXPECT_EQ(Level("Missing name for set number 8, set will not be stored."), 1);
  const std::int32_t legs = Set("    LEGS", "MEM.NAM");
  ASSERT_GT(legs, 0);
  EXPECT_EQ(Txt("SET.NAM", legs, 8), "    LEGS");
  EXPECT_EQ(Count(legs, "MEM.NAM"), 2);
  EXPECT_TRUE(Holds(legs, "MEM.NAM", "       2"));
  const std::int32_t s17 = Set("     S17", "MEM.NAM");
  ASSERT_GT(s17, 0);
  EXPECT_EQ(Count(s17, "MEM.NAM"), 1);
  EXPECT_EQ(Set("   TRUSS", "MEM.NAM"), -1);
  const std::int32_t base = Set("    BASE", "JNT.NAM");
  ASSERT_GT(base, 0);
  EXPECT_EQ(Count(base, "JNT.NAM"), 2);
  EXPECT_TRUE(Holds(base, "JNT.NAM", "       1"));
}

TEST_F(NamedSets, TheKindsTheSettingReads) {
  struct Kind {
    std::int32_t setting;
    bool members, joints;
  };
  for (const Kind k : {Kind{0, false, false}, Kind{1, false, true}, Kind{2, true, false},
                       Kind{3, true, true}}) {
    SCOPED_TRACE(k.setting);
    TearDown();
    SetUp();
    Model();
    Members(1, 2, {1, 2});
    Members(2, 1, {1, 2, 3});
    Text("TDSETNAM", 1, "legs");
    Text("TDSETNAM", 2, "nodes");
    ModelSteps();
    Setting("NAMED SET READ", k.setting);
    std::int32_t status = -1;
    const auto lines = Sets(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Set("    LEGS", "MEM.NAM") > 0, k.members);
    EXPECT_EQ(Set("   NODES", "JNT.NAM") > 0, k.joints);
    EXPECT_EQ(Has(lines, "No Sets Transferred"), !k.members && !k.joints);
    if (k.setting == 0) {
      EXPECT_THAT(lines, ::testing::ElementsAre("Transferring Named Sets.............. Please Wait",
                                                "No Sets Transferred", ""));
    }
  }
}

TEST_F(NamedSets, CombinedMembersDeletedJointsAndExistingSets) {
  Model();
  Members(1, 2, {1, 2});
  Members(6, 1, {1, 2});
  Text("TDSETNAM", 1, "legs");
  Text("TDSETNAM", 6, "base");
  ModelSteps();
  // The two legs combined into one member; joint 2 inside it deleted.
  std::string name = "     LEG", j1 = "       1", j2 = "       3";
  std::int32_t result = -9;
  kolvanter::transfer::MEMCRE(name, "Leg", j1, j2, 0, {}, 0, result);
  ASSERT_EQ(result, 2);
  dbx::PutInt(dbx::Resolve("JNT.KEY"), Named("JNT.NAM", "       2"), -1);
  // A joint set BASE of the user's already holds joint 3.
  const std::int32_t base = UserSet("    BASE", "JNT.NAM", "       3");
  std::int32_t status = -1;
  const auto lines = Sets(status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Has(lines, "Of the original 2 elements in the LEGS set, only 1 have been stored as"))
      << ::testing::PrintToString(lines);
  // The message library breaks the long line.
  EXPECT_THAT(lines, ::testing::IsSupersetOf({"Of the original 2 joints in the BASE set, only 1 joints, have been",
                                              "stored in KOLVANTER."}))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(lines, "Number of Member Sets Transferred.....:      1"));
  EXPECT_TRUE(Has(lines, "Number of Joint Sets Transferred......:      0"));
  const std::int32_t legs = Set("    LEGS", "MEM.NAM");
  ASSERT_GT(legs, 0);
  EXPECT_EQ(Count(legs, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(legs, "MEM.NAM", "     LEG"));
  EXPECT_EQ(Set("    BASE", "JNT.NAM"), base);
  EXPECT_EQ(Count(base, "JNT.NAM"), 2);
  EXPECT_TRUE(Holds(base, "JNT.NAM", "       1"));
}

TEST_F(NamedSets, CombinedMemberTakesTheAbsorbedMembersPlaceInTheFileSets) {
  Model();
  Members(1, 2, {1, 2});
  Members(17, 2, {2});
  Members(6, 1, {1, 2});
  Text("TDSETNAM", 1, "legs");
  Text("TDSETNAM", 17, "LEG_A_ROW_1");
  Text("TDSETNAM", 6, "base");
  ModelSteps();
  std::int32_t status = -1;
  Sets(status);
  ASSERT_EQ(status, 0);
  // A set of the user's under another name holds member 2 as well.
  const std::int32_t other = UserSet("   OTHER", "MEM.NAM", "       2");
  std::string name = "     LEG", j1 = "       1", j2 = "       3";
  std::int32_t result = -9;
  kolvanter::transfer::MEMCRE(name, "Leg", j1, j2, -1, {}, 0, result);
  ASSERT_EQ(result, 2);
  const std::int32_t legs = Set("    LEGS", "MEM.NAM"), s17 = Set("     S17", "MEM.NAM");
  EXPECT_EQ(Count(legs, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(legs, "MEM.NAM", "     LEG"));
  EXPECT_EQ(Count(s17, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(s17, "MEM.NAM", "     LEG"));
  EXPECT_EQ(Count(other, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(other, "MEM.NAM", "       2"));
  EXPECT_EQ(Count(Set("    BASE", "JNT.NAM"), "JNT.NAM"), 2);
}

// The replacement of one absorbed member by the new one, straight: the
// file's set LEGS over two records holds both members 1 and 2; the file's
// node set BASE and a member set of the user's under that name hold the
// absorbed member too.
TEST_F(NamedSets, ReplacementLeavesTheNewMemberOnceInTheFileSets) {
  Model();
  Members(1, 2, {1});
  Members(1, 2, {2}, 2);
  Members(6, 1, {1, 2});
  Text("TDSETNAM", 1, "legs");
  Text("TDSETNAM", 6, "base");
  ModelSteps();
  std::int32_t status = -1;
  Sets(status);
  ASSERT_EQ(status, 0);
  const std::int32_t legs = Set("    LEGS", "MEM.NAM");
  ASSERT_EQ(Count(legs, "MEM.NAM"), 2);
  const std::int32_t base = UserSet("    BASE", "MEM.NAM", "       1");
  const std::int32_t absorbed = Named("MEM.NAM", "       1"), kept = Named("MEM.NAM", "       2");
  Lines();
  status = -1;
  kolvanter::transfer::KVUSET(absorbed, kept, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Count(legs, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(legs, "MEM.NAM", "       2"));
  EXPECT_FALSE(Holds(legs, "MEM.NAM", "       1"));
  EXPECT_EQ(Count(base, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(base, "MEM.NAM", "       1"));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(NamedSets, ReplacementWithoutSetRecordsChangesNothing) {
  Model();
  ModelSteps();
  const std::int32_t legs = UserSet("    LEGS", "MEM.NAM", "       1");
  std::int32_t status = -1;
  kolvanter::transfer::KVUSET(Named("MEM.NAM", "       1"), Named("MEM.NAM", "       2"), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Count(legs, "MEM.NAM"), 1);
  EXPECT_TRUE(Holds(legs, "MEM.NAM", "       1"));
}

}  // namespace
}  // namespace trxtest
