// The material callback: a new material from the "MISOSEL" defaults, the
// changes it tells apart (yield strength only, all properties, none),
// deletion and restoring, the name checks, the name list, a record of an
// older database, and a material of the common directory.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;

// The real-array setting "MISOSEL" of these tests: value k is k + 0.5,
// but for a Poisson's ratio (value 2) that a material can have.
std::array<float, 20> MaterialDefaults() {
  // The array index is one below the value number: v[5], the yield strength, is 6.5, and v[6], the
  // tensile strength, is 7.5. Distinct values make a swapped field show up in the comparisons.
  std::array<float, 20> v{};
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) + 1.5f;
  v[1] = 0.25f;
  return v;
}

class MaterialCommands : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    const auto v = MaterialDefaults();
    std::int32_t st = 0;
    // The setting has to be in place before a test shows the create dialog, which takes its first
    // values from it. The Lines() after it empties the messages of the set-up, so a test compares
    // just its own.
    setlb::DACHRA("MISOSEL", 20, v, 1, st);
    ASSERT_EQ(st, 0);
    Lines();
  }
  // The properties dialog of ACTION ("Cre" or "Cha") on NAME shown, the
  // fields given changed and accepted: the accept's status.
  static int Edit(std::string_view action, std::string_view name,
                  const std::vector<std::pair<std::string, float>>& fields,
                  std::string_view text = {}) {
    // The show comes before the changes: it fills the dialog from the stored record or the
    // defaults, so a field not listed is accepted with its old value. Setting the fields first
    // would lose them to the show. An empty TEXT leaves the description that the show put there.
    Text("MatNam", name);
    Mat(std::string(action) + "+Mat+Pro+Upd");
    if (!text.empty()) Text("MatTxt", text);
    for (const auto& [ident, v] : fields) Value(ident, v);
    return Mat(std::string(action) + "+Mat+Pro+Acc");
  }
  // Asks for up to 20 values but gives as many as the record holds, 8 for a new material and 6 for
  // an older one, so the comparisons also check the stored count. The name is looked up in the
  // current directory.
  static std::vector<float> Pro(std::string_view name) {
    return dbx::GetReals(dbx::Resolve("MAT.PRO"), Rec("MAT", name), 20);
  }
};

TEST_F(MaterialCommands, CreatesChangesAndDeletesAMaterial) {
  Text("MatNam", "STEEL355");
  EXPECT_EQ(Mat("Cre+Mat+Acc"), 0);
  EXPECT_EQ(Mat("Cre+Mat+Pro+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_EQ(Shown("MatTxt"), "None");
  const auto d = MaterialDefaults();
  const char* idents[] = {"E", "P", "R", "D", "A", "Y", "T"};
  // The seven fields show values 1 to 7 in this order. The eighth default, 8.5, has no field here,
  // yet it is stored with the others below.
  for (std::size_t k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(ShownReal(idents[k]), d[k]) << idents[k];

  Text("MatTxt", "Structural steel");
  Value("Y", 355.0f);
  // A tensile strength of 0.0 asks for one derived from the yield strength: 1.11 * 355 = 394.05 is
  // stored instead of the zero.
  Value("T", 0.0f);
  EXPECT_EQ(Mat("Cre+Mat+Pro+Acc"), 0);
  EXPECT_EQ(Level("Material STEEL355 created"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material STEEL355 created"));
  const std::int32_t rec = Rec("MAT", "STEEL355");
  ASSERT_GT(rec, 0);
  const float tensile = 1.11f * 355.0f;
  EXPECT_EQ(Pro("STEEL355"), (std::vector<float>{d[0], d[1], d[2], d[3], d[4], 355.0f, tensile, d[7]}));
  // The type of the record is the name of the setting its defaults came from.
  EXPECT_EQ(Field("MAT.TYP", rec, 8), "MISOSEL");
  EXPECT_EQ(Field("MAT.TXT", rec, 72), "Structural steel");
  EXPECT_EQ(Int("MAT.VIS", rec), 0);

  struct Change {
    std::vector<std::pair<std::string, float>> fields;
    std::string line;
    float yield, tensile;
  };
  // The rows build on each other, as each starts from what the one before stored. A new yield
  // strength alone leaves the tensile strength at 394.05. With T set to 0.0 as well, it is derived
  // again, 1.11 * 460 = 510.6, and the change counts as one of the properties.
  const Change changes[] = {
      {{{"Y", 420.0f}}, "Material STEEL355 yield strength changed", 420.0f, tensile},
      {{}, "No changes to material properties", 420.0f, tensile},
      {{{"Y", 460.0f}, {"T", 0.0f}}, "Material STEEL355 properties changed", 460.0f, 1.11f * 460.0f},
      {{{"E", 2.0e5f}}, "Material STEEL355 properties changed", 460.0f, 1.11f * 460.0f},
  };
  for (const Change& c : changes) {
    // The expected line doubles as the new description, so each round changes the text. It is
    // stored even in the round that reports no changes to the properties.
    EXPECT_EQ(Edit("Cha", "STEEL355", c.fields, c.line), 0) << c.line;
    EXPECT_EQ(Level(c.line), 0);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
    EXPECT_EQ(Pro("STEEL355")[5], c.yield) << c.line;
    EXPECT_EQ(Pro("STEEL355")[6], c.tensile) << c.line;
    EXPECT_EQ(Field("MAT.TXT", rec, 72), c.line);
  }
  EXPECT_EQ(Pro("STEEL355").size(), 8u);

  Mat("Material+Fil");
  EXPECT_THAT(List("Material", 8), ElementsAre("STEEL355"));
  Text("MatNam", "STEEL355");
  EXPECT_EQ(Mat("Del+Mat+Acc"), 0);
  EXPECT_EQ(Level("Material STEEL355 Deleted."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material STEEL355 Deleted."));
  // Deletion marks the record with 1 and keeps it, which is why the name stays taken and the
  // material can be restored.
  EXPECT_EQ(Int("MAT.VIS", rec), 1);
  // Another dialog fills the same list, and it too leaves out the deleted material.
  Mat("Ass+Mem+Mat+Fil");
  EXPECT_THAT(List("Material", 8), ElementsAre());
  // A deleted name cannot be created again, and showing it says so.
  EXPECT_EQ(Edit("Cre", "STEEL355", {}), 1);
  EXPECT_THAT(Lines(), ElementsAre("Material STEEL355 is previously deleted.", "Material STEEL355 already exists!"));
  Text("MatNam", "STEEL355");
  EXPECT_EQ(Mat("Cha+Mat+Pro+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material STEEL355 is previously deleted."));
  // Accepting the change dialog restores it.
  EXPECT_EQ(Mat("Cha+Mat+Pro+Acc"), 0);
  // The accept reset the mark on the same record, so the fill below lists the name again.
  EXPECT_EQ(Int("MAT.VIS", rec), 0);
  Mat("Material+Fil");
  EXPECT_THAT(List("Material", 8), ElementsAre("STEEL355"));
}

TEST_F(MaterialCommands, NameChecksAndRefusals) {
  Material("STEEL355");
  Material("STEELOLD");
  Text("MatNam", "STEELOLD");
  // Leaves one live and one deleted material, the two states that the cases tell apart.
  Mat("Del+Mat+Acc");
  Lines();
  struct Case {
    const char* action;
    const char* name;
    int status;
    std::vector<std::string> lines;
  };
  // The first accept checks the name and creates nothing: NOMATERI passes "Cre+Mat+Acc" and is
  // still missing in the later rows. A deleted name passes with a notice and status 0, while a
  // live one is refused for creation with status 1.
  const Case cases[] = {
      {"Cha+Mat+Acc", "NOMATERI", 1, {"Material NOMATERI does not exist."}},
      {"Cre+Mat+Acc", "NOMATERI", 0, {}},
      {"Cre+Mat+Acc", "STEEL355", 1, {"Material STEEL355 already exists!"}},
      {"Cha+Mat+Acc", "STEEL355", 0, {}},
      {"Cha+Mat+Acc", "STEELOLD", 0, {"Material STEELOLD is previously deleted!"}},
      {"Cre+Mat+Acc", "STEELOLD", 0, {"Material STEELOLD is previously deleted!"}},
      {"Cre+Mat+Pro+Upd", "STEEL355", 1, {"Material STEEL355 already exists!"}},
      {"Cha+Mat+Pro+Upd", "NOMATERI", 0, {"Material NOMATERI does not exist!"}},
      {"Del+Mat+Acc", "NOMATERI", 1, {"Delete is specified but Material NOMATERI does not exist."}},
      {"Cha+Mat+Nothing", "STEEL355", 0, {"KCCMAT Action not implemented: Cha+Mat+Nothing"}},
  };
  for (const Case& c : cases) {
    Text("MatNam", c.name);
    EXPECT_EQ(Mat(c.action), c.status) << c.action << " " << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.action << " " << c.name;
  }
  Clear("MatNam");
  EXPECT_EQ(Mat("Cha+Mat+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Material name must be specified."));
}

TEST_F(MaterialCommands, AnOlderRecordKeepsNoTensileStrength) {
  const std::int32_t rec = Material("STEELOLD");
  {
    const dbx::Fld pro = dbx::Resolve("MAT.PRO");
    // Six values replace the usual eight, so the record has no place for a tensile strength, which
    // would be value 7.
    std::array<float, 6> six = {2.1e5f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 355.0f};
    std::int32_t n = 6;
    ds::DSRA01(ds::JPUT, pro.tab, rec, pro.fld, six, 6, n);
  }
  Text("MatNam", "STEELOLD");
  Mat("Cha+Mat+Pro+Upd");
  EXPECT_FLOAT_EQ(ShownReal("T"), 0.0f);
  EXPECT_FLOAT_EQ(ShownReal("Y"), 355.0f);
  // The typed 450.0 is reported as a change, but the record keeps its six values. The accept
  // neither extends it nor puts the number elsewhere.
  Value("T", 450.0f);
  EXPECT_EQ(Mat("Cha+Mat+Pro+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Old version of database: Tensile strength is not stored.",
                                   "Material STEELOLD properties changed"));
  EXPECT_EQ(Pro("STEELOLD"), (std::vector<float>{2.1e5f, 0.3f, 7850.0f, 0.0f, 1.2e-5f, 355.0f}));
}

TEST_F(MaterialCommands, AMaterialOfTheCommonDirectoryIsChangedThere) {
  Dir(1);
  Material("COMMON01");
  Dir(2);
  // Directory 2 is current and does not hold the material, so the callback has to find it in
  // directory 1.
  EXPECT_EQ(Edit("Cha", "COMMON01", {{"Y", 235.0f}}), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material COMMON01 yield strength changed"));
  // The callback must come back to the directory it was called in, and must not leave a copy of
  // the material there, hence the -1 below.
  EXPECT_EQ(dbx::CurrentDir(), 2);
  EXPECT_EQ(Rec("MAT", "COMMON01"), -1);
  // Pro() searches the current directory, so the test has to switch before it can read the changed
  // record.
  Dir(1);
  EXPECT_FLOAT_EQ(Pro("COMMON01")[5], 235.0f);
  Dir(2);
}

TEST_F(MaterialCommands, PropertiesButtonsWorkOnTheNamesTheyRecorded) {
  Material("STEEL355");
  // The two dialogs have a name field each, "CanMat" and "MatNam". Each "Upd" records its own name
  // for the properties button beside it.
  Text("CanMat", "CANSTEEL");
  EXPECT_EQ(Mat("Ass+Can+Mat+Upd"), 0);
  Text("MatNam", "STEEL355");
  EXPECT_EQ(Mat("Ass+Mem+Mat+Upd"), 0);
  // The can's material is new: its defaults are shown, and accepted.
  EXPECT_EQ(Mat("Ass+Can+Mat+Pro+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material CANSTEEL does not exist!"));
  EXPECT_EQ(Mat("Ass+Can+Mat+Pro+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Material CANSTEEL created"));
  EXPECT_GT(Rec("MAT", "CANSTEEL"), 0);
  // Creating the can's material in between has not replaced the name recorded for the member: its
  // 355.0 is shown, not the default 6.5.
  EXPECT_EQ(Mat("Ass+Mem+Mat+Pro+Upd"), 0);
  EXPECT_FLOAT_EQ(ShownReal("Y"), 355.0f);
}

}  // namespace
}  // namespace modtest
