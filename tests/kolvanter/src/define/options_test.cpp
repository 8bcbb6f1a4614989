// The Define dialogs that only fill and store settings: option menus by
// their code tables, toggles, the switches of the running program, the
// resistance factors and the presentation options.
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvunit.h"
#include "tests/kolvanter/src/define/define_fixture.h"

namespace definetest {
namespace {

class Options : public DefineTest {};

// Each row: a stored code, the alternative its fill shows, the alternative
// then chosen and the code that stores.
TEST_F(Options, OptionMenusFollowTheirCodeTables) {
  const struct {
    const char* dialog;
    const char* ident;
    const char* key;
    std::int32_t stored;
    const char* shown;
    const char* chosen;
    std::int32_t code;
  } cases[] = {
      {"Def+MPm", "CvMise", "INCL VMIS CHECK", 0, "ON", "OFF", 1},
      {"Def+MPm", "CvMise", "INCL VMIS CHECK", 1, "OFF", "ONLY", 2},
      {"Def+MPm", "CvMise", "INCL VMIS CHECK", 2, "ONLY", "ON", 0},
      {"Def+MPm", "CalcM", "CALC HYDRO METHOD", 0, "A", "B", 1},
      {"Def+MPm", "CalcM", "CALC HYDRO METHOD", 4, "B", "A", 0},
      {"Def+MPm", "SectCC", "SECT CAPA CHECK", 9, "COMBINED", "SHEAR", 2},
      {"Def+MPm", "StabCC", "STABIL CAP CHECK", 1, "OFF", "AUTO", 2},
      // Any code but 0 shows the elastic capacity on; only 1 the extreme fibre.
      {"Def+MPm", "ElClass", "ELAST CAPA ONLY", 5, "ON", "OFF", 0},
      {"Def+MPm", "ElClass", "ELAST CAPA ONLY", 0, "OFF", "ON", 1},
      {"Def+HEOL", "ExtrLoc", "EXTREME FIBRE", 5, "OFF", "ON", 1},
      // Decided on the first three characters.
      {"Def+LYC", "CmpStre", "LRFD USE FC", 1, "CRITICAL", "CRITICAL LOAD", 1},
      {"Def+LYC", "SectH2", "LRFD SCT H2", 3, "EXCLUDE", "INCLUDE", 1},
      {"Def+BSp", "BspStru", "BEAM SPLIT STUCT", 7, "ALL JOINTS", "CAN REINFORCED", 1},
      {"Def+BSp", "BspSct", "BEAM SPLIT SECTION", 1, "PIPE ONLY", "ALL", 0},
      {"Def+RNS", "RNamSet", "NAMED SET READ", 3, "ALL", "JOINTS ONLY", 1},
      {"Def+RNS", "RNamSet", "NAMED SET READ", 2, "ELEMENTS ONLY", "NONE", 0},
      {"Def+LNC", "NamCon", "LOAD NAME CONV", 7, "External Result Id", "External Result Id", 3},
      {"Def+LNC", "NamCon", "LOAD NAME CONV", 1, "Load Case Name", "Result Case Name", 2},
      {"Def+PSl", "IFMethod", "SCF INFLUENCE METHOD", 0, "C", "A", 2},
      {"Def+PSl", "RNGPar", "RNG STIFF PAR", 1, "Limits", "Actual", 0},
      {"Def+PSl", "SCFLim", "PARAM SCF LIMITS", 6, "Maximum", "Limits", 1},
      {"Def+PSl", "SadPar", "UNSTIFF SADDLE", 3, "Overrule", "On", 0},
      {"Def+FaPa", "ThkEffe", "SN THICKNESS EFFECT", 2, "Optional", "Default", 0},
      {"Def+Pre+Str", "Comp", "STRESS TABLE COM", 0, "Hotspot", "MaxTension", 3},
      {"Def+Pre+Res", "SupRea", "SUPPORT REACTION PRINT", 1, "Jointwise", "Loadcasewise", 0},
      {"Def+Pre+Res", "ResSum", "RESULT PRINT SUM", 8, "Max per Element", "All Positions", 1},
      {"Def+Pre+For", "ForCom", "RESULT FORCE COMP", 0, "MZ", "MZ", 6},
      {"Def+Pre+For", "SeaOpt", "RESULT FORCE SEARCH", 0, "Envelop", "Envelop", 5},
      {"Def+Pre+For", "FPhaAng", "FORCE TABLE PHA", 3, "All", "Max", 0},
      {"Def+Pre+Rea", "RSeaOpt", "REACTION FORCE SEARCH", 0, "Maximum", "Maximum", 3},
      {"Def+Pre+Prt", "PunDat", "PUNCH CHK DATA", 2, "BRIEF", "FULL", 0},
      // "Assign Section" is kept inverted.
      {"Def+MRe+Opt", "AssSec", "MEMBER RED RESTORE", 0, "On", "On", 0},
      {"Def+MRe+Opt", "AssSec", "MEMBER RED RESTORE", 1, "Off", "Off", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    setlb::DACHIC(c.key, c.stored);
    ASSERT_EQ(Call(std::string(c.dialog) + "+Upd"), 0);
    EXPECT_EQ(FieldText(c.ident), c.shown);
    PutText(c.ident, c.chosen);
    EXPECT_EQ(Call(std::string(c.dialog) + "+Acc"), 0);
    EXPECT_EQ(Int(c.key), c.code);
  }
}

// The array order differs from the dialog's: the punching yield-stress and
// weld factors stand at positions 10 and 11.
TEST_F(Options, ResistanceFactorsAreRewrittenInArrayOrder) {
  ASSERT_EQ(Call("Def+RFL+Upd"), 0);
  EXPECT_FLOAT_EQ(FieldReal("PYiel"), 0.95f);
  EXPECT_FLOAT_EQ(FieldReal("PWeld"), 0.54f);
  EXPECT_FLOAT_EQ(FieldReal("PHydr"), 0.80f);
  EXPECT_FLOAT_EQ(FieldReal("PXopb"), 0.95f);
  const std::vector<float> before = Reals("LRFD RES FACTORS");
  EXPECT_EQ(Call("Def+RFL+Acc"), 0);
  EXPECT_EQ(Reals("LRFD RES FACTORS"), before);
  PutReal("PWeld", 0.5f);
  PutReal("PKTens", 0.91f);
  EXPECT_EQ(Call("Def+RFL+Acc"), 0);
  const std::vector<float> after = Reals("LRFD RES FACTORS");
  ASSERT_EQ(after.size(), 23u);
  EXPECT_FLOAT_EQ(after[9], 0.95f);
  EXPECT_FLOAT_EQ(after[10], 0.5f);
  EXPECT_FLOAT_EQ(after[11], 0.91f);
  // A factor without a value keeps its place in the array.
  NoValue("PComp");
  EXPECT_EQ(Call("Def+RFL+Acc"), 0);
  EXPECT_FLOAT_EQ(Reals("LRFD RES FACTORS")[1], 0.85f);
}

TEST_F(Options, RealsOfTheMemberCheckAndPresentationDialogs) {
  ASSERT_EQ(Call("Def+MPm+Upd"), 0);
  EXPECT_FLOAT_EQ(FieldReal("RefEksi"), 30458.0f);
  PutReal("UniLF", 0.3048f);
  EXPECT_EQ(Call("Def+MPm+Acc"), 0);
  EXPECT_FLOAT_EQ(Real("UNIT LEN FACTOR"), 0.3048f);
  // The joint reaction phase is kept in degrees, as typed.
  ASSERT_EQ(Call("Def+Pre+Res+Upd"), 0);
  PutReal("PhaJR", 30.0f);
  EXPECT_EQ(Call("Def+Pre+Res+Acc"), 0);
  EXPECT_FLOAT_EQ(Real("JOINT REAC PHASE"), 30.0f);
  ASSERT_EQ(Call("Def+Pre+For+Upd"), 0);
  EXPECT_EQ(FieldInt("DiaSP"), 50);
  PutInt("DiaSP", 25);
  EXPECT_EQ(Call("Def+Pre+For+Acc"), 0);
  EXPECT_EQ(Int("DIAGRAM SPLIT"), 25);
}

// A value-store error ends the dialog's rows with its status: the rows
// after it are not stored and the dialog does not close as if done.
TEST_F(Options, AValueStoreErrorEndsTheAccept) {
  ASSERT_EQ(Call("Def+MPm+Upd"), 0);
  PutText("SectCC", std::string(60, 'X'));  // longer than any alternative
  PutText("StabCC", "AUTO");
  EXPECT_LT(Call("Def+MPm+Acc"), 0);
  EXPECT_EQ(Int("SECT CAPA CHECK"), 0);
  EXPECT_EQ(Int("STABIL CAP CHECK"), 0);
}

TEST_F(Options, TogglesAreKeptAsOneOrZero) {
  setlb::DACHIC("JOINT TYPE VER", 2);
  ASSERT_EQ(Call("Def+JTV+Upd"), 0);
  EXPECT_TRUE(FieldLogical("JTV"));
  EXPECT_EQ(Call("Def+JTV+Acc"), 0);
  EXPECT_EQ(Int("JOINT TYPE VER"), 1);
  const struct {
    const char* dialog;
    const char* ident;
    const char* key;
  } toggles[] = {{"Def+Sov", "SOve", "SECTION OVERWRITE"}, {"Def+GVR", "GVR", "GEOMETRY VALIDITY"},
                 {"Def+RCO", "RCO", "CONCEPT READ"},      {"Def+PBS", "PBsd", "POSITION BOTHSIDE"},
                 {"Def+Ecc", "Ecc", "ECCENTRICITY USED"}, {"Def+FSF", "FSF", "DAMAGE FACTORS OPTION"}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.key);
    for (const bool on : {false, true}) {
      PutLogical(t.ident, on);
      EXPECT_EQ(Call(std::string(t.dialog) + "+Acc"), 0);
      EXPECT_EQ(Int(t.key), on ? 1 : 0);
      ASSERT_EQ(Call(std::string(t.dialog) + "+Upd"), 0);
      EXPECT_EQ(FieldLogical(t.ident), on);
    }
    // A toggle without a value leaves the setting.
    NoValue(t.ident);
    EXPECT_EQ(Call(std::string(t.dialog) + "+Acc"), 1);
    EXPECT_EQ(Int(t.key), 1);
  }
}

// The three switches of the running program hold the logical as got
// (true -1) and are not settings.
TEST_F(Options, SwitchesOfTheRunningProgram) {
  auto& u = kolvanter::session::kvunit;
  const struct {
    const char* dialog;
    const char* ident;
    std::int32_t* flag;
  } switches[] = {{"Def+Pfi", "Pfi", &u.exportJournal},
                  {"Def+Bdu", "Bdu", &u.dump1},
                  {"Def+MCd", "MCd", &u.dump2}};
  for (const auto& s : switches) {
    SCOPED_TRACE(s.ident);
    ASSERT_EQ(Call(std::string(s.dialog) + "+Upd"), 0);
    EXPECT_FALSE(FieldLogical(s.ident));
    PutLogical(s.ident, true);
    EXPECT_EQ(Call(std::string(s.dialog) + "+Acc"), 0);
    EXPECT_EQ(*s.flag, -1);
    ASSERT_EQ(Call(std::string(s.dialog) + "+Upd"), 0);
    EXPECT_TRUE(FieldLogical(s.ident));
  }
  kolvanter::session::KvunitResetForTest();  // a new run of the program
  EXPECT_EQ(u.dump1, 0);
}

}  // namespace
}  // namespace definetest
