// The section callback: creation through the name check and the geometry
// dialog, the section overrule, deletion, the name list, the geometry
// vector of each section type, the design thicknesses of "ASTM HSS" boxes
// and the properties dialog.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;
using ::testing::FloatEq;

// Runs the section callback KCCSEC through its action strings and checks what comes back on three
// sides: the status, the message lines and the stored SEC record. A dialog is played in order: the
// name goes into the value store, a "Sel+Acc" action checks it, "Geo+Upd" fills the fields, and
// "Geo+Acc" stores them under the name kept from the check. That kept name carries over between
// calls, so the order of steps matters within a test. Reading Lines() also empties the messages,
// which is why Level() is asked first and why bare Lines() calls follow the set-up steps.
class SectionCommands : public ModellingTest {};

TEST_F(SectionCommands, CreatesAPipeThroughTheNameCheckAndTheGeometryDialog) {
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Upd"), 0);
  EXPECT_EQ(Shown("SecTxt"), "None");
  EXPECT_EQ(Shown("SecTyp"), "Pipe");
  // A new section shows no diameter, so the user has to supply one, while the fillet radius starts
  // at 0 and may be left alone.
  EXPECT_EQ(Shown("Diam"), "(none)");
  EXPECT_FLOAT_EQ(ShownReal("HFilRad"), 0.0f);
  Value("Diam", 1.0f);
  Value("Thick", 0.05f);
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 0);
  EXPECT_EQ(Level("New Section P1000X05 created."), 0);
  EXPECT_THAT(Lines(), ElementsAre("New Section P1000X05 created."));

  const std::int32_t rec = Rec("SEC", "P1000X05");
  ASSERT_GT(rec, 0);
  EXPECT_EQ(Field("SEC.TYP", rec, 8), "GPIPE");
  EXPECT_EQ(Field("SEC.TXT", rec, 72), "None");
  // The first entry is derived, not typed: the inner diameter 1.0 - 2 * 0.05 = 0.9. The outer
  // diameter and the thickness follow, then two entries of 1.
  EXPECT_THAT(Reals("SEC.GEO", rec), Pointwise(FloatEq(), std::vector<float>{0.9f, 1.0f, 0.05f, 1.0f, 1.0f}));
  EXPECT_EQ(Int("SEC.VIS", rec), 0);
  EXPECT_EQ(Int("SEC.KEY", rec), 1);
  EXPECT_EQ(Ints("SEC.CFL", rec), std::vector<std::int32_t>(24, 1));
  // Of the 24 fatigue flags every third is set, at 0, 3, ..., 21, which makes eight, unlike the
  // other two flag lists, where all 24 are 1.
  std::vector<std::int32_t> fatigue(24, 0);
  for (int k = 0; k < 24; k += 3) fatigue[static_cast<std::size_t>(k)] = 1;
  EXPECT_EQ(Ints("SEC.FFL", rec), fatigue);
  EXPECT_EQ(Ints("SEC.ADD", rec), std::vector<std::int32_t>(24, 1));
  EXPECT_EQ(Reals("SEC.HSC", rec).size(), 48u);
  // The area of the tube, worked out by hand: pi/4 (1.0^2 - 0.9^2).
  const std::vector<float> pro = dbx::GetReals(dbx::Resolve("SEC.PRO"), rec, 15);
  // Stops the test before indexing a short vector. The area sits at index 1; index 0 is not one of
  // the dialog's 14 properties.
  ASSERT_EQ(pro.size(), 15u);
  EXPECT_NEAR(pro[1], 0.149226f, 1e-5f);
}

TEST_F(SectionCommands, OverruleRefusesOrNeglectsTheCreateOfAnExistingSection) {
  ASSERT_EQ(CreateSection("P1000X05", "Pipe", {{"Diam", 1.0f}, {"Thick", 0.05f}}), 0);
  Lines();
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Acc"), 1);
  EXPECT_EQ(Level("Section P1000X05 already exist."), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 already exist."));

  // With the overrule on, the name check passes an existing section without a message. The refusal
  // comes only at the geometry accept, which still returns 0, so the two lines are the only sign
  // that nothing was stored.
  setlb::DACHIC("SECTION OVERWRITE", 1);
  EXPECT_EQ(Sec("Cre+Sec+Sel+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  Sec("Cre+Sec+Sel+Geo+Upd");
  EXPECT_FLOAT_EQ(ShownReal("Diam"), 1.0f);
  Value("Diam", 2.0f);
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 exist. Command neglected",
                                   "due to activation of section overrule"));
  // Index 1 is the outer diameter: it is still 1.0 although 2.0 was in the dialog when the accept
  // ran.
  const std::int32_t rec = Rec("SEC", "P1000X05");
  EXPECT_FLOAT_EQ(Reals("SEC.GEO", rec)[1], 1.0f);
  // The flag is spent: the next accept stores.
  Value("Diam", 2.0f);
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 0);
  EXPECT_FLOAT_EQ(Reals("SEC.GEO", rec)[1], 2.0f);
}

TEST_F(SectionCommands, DeletionMarksTheRecordAndHidesIt) {
  ASSERT_EQ(CreateSection("P1000X05", "Pipe", {{"Diam", 1.0f}, {"Thick", 0.05f}}), 0);
  ASSERT_EQ(CreateSection("P0500X02", "Pipe", {{"Diam", 0.5f}, {"Thick", 0.02f}}), 0);
  Lines();
  // The list comes back in name order, P0500X02 first, although P1000X05 was created before it.
  Sec("Section+Fil");
  EXPECT_THAT(List("Section", 8), ElementsAre("P0500X02", "P1000X05"));

  Text("SecNam", "P1000X05");
  EXPECT_EQ(Sec("Del+Sec+Acc"), 0);
  EXPECT_EQ(Level("Section P1000X05 deleted."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 deleted."));
  // The deleted section is still found by name and keeps its type; only SEC.VIS goes from 0 to 1.
  // Code that looks up records by name therefore has to check that field as well.
  const std::int32_t rec = Rec("SEC", "P1000X05");
  EXPECT_EQ(Int("SEC.VIS", rec), 1);
  EXPECT_EQ(Field("SEC.TYP", rec, 8), "GPIPE");
  Sec("Mem+Sec+Fil");
  EXPECT_THAT(List("Section", 8), ElementsAre("P0500X02"));

  // The name stays taken after the deletion: the change and the create dialog both refuse it, with
  // the same line and status 1.
  EXPECT_EQ(Sec("Cha+Sec+Sel+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 has been deleted."));
  EXPECT_EQ(Sec("Cre+Sec+Sel+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 has been deleted."));
  // Deleting it again marks it again.
  EXPECT_EQ(Sec("Del+Sec+Sec+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Section P1000X05 deleted."));

  Text("SecNam", "NOSECTIO");
  EXPECT_EQ(Sec("Del+Sec+Acc"), 1);
  EXPECT_EQ(Level("Delete is specified but section  NOSECTIO  does not exist."), 1);
  EXPECT_THAT(Lines(), ElementsAre("Delete is specified but section  NOSECTIO  does not exist."));
}

TEST_F(SectionCommands, NameChecksOfTheOtherDialogs) {
  struct Case {
    const char* action;
    int status;
    std::vector<std::string> lines;
  };
  // The same unknown name gives three outcomes: an error with status 1 when changing, the same
  // line but status 0 when assigning to members, and silence when creating, where a free name is
  // what is wanted.
  const Case cases[] = {
      {"Cha+Sec+Sel+Acc", 1, {"Section NOSECTIO does not exist."}},
      {"Ass+Mem+Sec+Acc", 0, {"Section NOSECTIO does not exist."}},
      {"Cre+Sec+Sel+Acc", 0, {}},
  };
  for (const Case& c : cases) {
    Text("SecNam", "NOSECTIO");
    EXPECT_EQ(Sec(c.action), c.status) << c.action;
    EXPECT_EQ(Lines(), c.lines) << c.action;
  }
  Clear("SecNam");
  EXPECT_EQ(Sec("Cha+Sec+Sel+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section name has not been specified"));
  // An unknown action is reported by a line only. The status stays 0, so a caller that looks at
  // the status alone does not notice it.
  EXPECT_EQ(Sec("Cha+Sec+Nothing"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCCSEC Action not implemented: Cha+Sec+Nothing"));
}

TEST_F(SectionCommands, EachTypeFillsItsGeometryVector) {
  struct Case {
    const char* alternative;
    std::vector<std::pair<std::string, float>> fields;
    const char* type;
    std::vector<float> geo;
  };
  const Case cases[] = {
      {"Symmetric I", {{"HHeigth", 0.6f}, {"HWidth", 0.3f}, {"HFlaThick", 0.02f}, {"HWebThick", 0.012f},
                       {"HFilRad", 0.01f}},
       "GIORHR", {0.6f, 0.012f, 0.3f, 0.02f, 0.3f, 0.02f, 1, 1, 0.01f, 0.01f}},
      {"Unsymmetric I", {{"UHeigth", 0.8f}, {"UWebThick", 0.014f}, {"UTopWidth", 0.3f}, {"UTopThick", 0.02f},
                         {"UTopOff", 0.15f}, {"UBotWidth", 0.4f}, {"UBotThick", 0.025f}, {"UBotOff", 0.2f}},
       "GUSYI", {0.8f, 0.014f, 0.3f, 0.15f, 0.02f, 0.4f, 0.2f, 0.025f, 1, 1}},
      {"Angle", {{"LHeigth", 0.3f}, {"LWidth", -0.2f}, {"LFlaThick", 0.02f}, {"LWebThick", 0.015f}},
       "GLSECR", {0.3f, 0.015f, 0.2f, 0.02f, 1, 1, 1, 0}},
      {"Channel", {{"CHeigth", 0.4f}, {"CWidth", 0.1f}, {"CFlaThick", 0.018f}, {"CWebThick", 0.011f},
                   {"CFilRad", 0.015f}},
       "GCHANR", {0.4f, 0.011f, 0.1f, 0.018f, 1, 1, 0, 0, 0.015f}},
      {"Box", {{"BHeigth", 0.5f}, {"BWidth", 0.3f}, {"BFlaThick", 0.02f}, {"BWebThick", 0.016f}},
       "GBOX", {0.5f, 0.016f, 0.02f, 0.02f, 0.3f, 1, 1}},
      {"Bar", {{"Heigth", 0.2f}, {"TopWidth", 0.05f}, {"BotWidth", 0.04f}}, "GBARM", {0.2f, 0.05f, 0.04f, 1, 1}},
      {"Ring stiffener T", {{"THeigth", 0.3f}, {"TWidth", 0.15f}, {"TFlaThick", 0.02f}, {"TWebThick", 0.012f}},
       "GRINGT", {0.3f, 0.012f, 0.15f, 0.02f, 1, 1}},
      {"Ring stiffener flat", {{"FHeigth", 0.25f}, {"FThick", 0.03f}}, "GRINGF", {0.25f, 0.03f, 1, 1}},
  };
  int k = 0;
  for (const Case& c : cases) {
    // The names run from SECT0001 to SECT0008 in table order, and the hot spot check after the
    // loop relies on SECT0007 being the ring stiffener T. A tenth case would make the name longer
    // than the 8 characters Rec pads to.
    const std::string name = "SECT000" + std::to_string(++k);
    EXPECT_EQ(CreateSection(name, c.alternative, c.fields), 0) << c.alternative;
    const std::int32_t rec = Rec("SEC", name);
    ASSERT_GT(rec, 0) << c.alternative;
    EXPECT_EQ(Field("SEC.TYP", rec, 8), c.type);
    EXPECT_THAT(Reals("SEC.GEO", rec), Pointwise(FloatEq(), c.geo)) << c.alternative;
    // The update shows the section under its alternative, each field from
    // its place (the angle's width without its sign).
    Text("SecNam", name);
    Sec("Cha+Sec+Sel+Acc");
    Sec("Cha+Sec+Sel+Geo+Upd");
    EXPECT_EQ(Shown("SecTyp"), c.alternative);
    for (const auto& [ident, v] : c.fields) EXPECT_FLOAT_EQ(ShownReal(ident), std::fabs(v)) << ident;
  }
  // The ring stiffeners have no hot spots.
  EXPECT_TRUE(Ints("SEC.CFL", Rec("SEC", "SECT0007")).empty());
  Lines();
  // A fillet radius without a value counts as 0; any other field ends the
  // accept with the status of its read, storing nothing.
  Text("SecNam", "IWITHOUT");
  // The name check and the update must run before the fields are set. HWebThick is deliberately
  // not given below, and the 0.012 entered for SECT0001 must be gone by then, or the first accept
  // would succeed.
  Sec("Cre+Sec+Sel+Acc");
  Sec("Cre+Sec+Sel+Geo+Upd");
  Text("SecTyp", "Symmetric I");
  for (const char* f : {"HHeigth", "HWidth"}) Value(f, 0.5f);
  Value("HFlaThick", 0.05f);
  Clear("HFilRad");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 1);
  EXPECT_EQ(Rec("SEC", "IWITHOUT"), -1);
  // Supplying the missing field is enough: the kept name survives the failed accept, so the second
  // one stores without a new name check. The absent fillet radius shows up as 0 at index 8.
  Value("HWebThick", 0.01f);
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 0);
  EXPECT_FLOAT_EQ(Reals("SEC.GEO", Rec("SEC", "IWITHOUT"))[8], 0.0f);
  Lines();
  // An unknown type also ends with status 0 and is told only by its two lines.
  Text("SecTyp", "Hexagon");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Geo+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCCSEC Section Name:  IWITHOUT", "KCCSEC  Hexagon   Section not implemented."));
}

TEST_F(SectionCommands, AstmHssBoxesHoldDesignThicknesses) {
  const std::vector<std::pair<std::string, float>> box = {
      {"BHeigth", 0.4f}, {"BWidth", 0.3f}, {"BFlaThick", 0.02f}, {"BWebThick", 0.015f}};
  ASSERT_EQ(CreateSection("BOX40030", "Box", box, "Nominal box"), 0);
  const std::int32_t rec = Rec("SEC", "BOX40030");
  EXPECT_EQ(Int("SEC.KEY", rec), 1);
  // Change it as the dialogs do: the update shows the stored values, which
  // the accept reads back.
  auto change = [&](std::string_view text) {
    // The ASSERTs in here leave only the lambda when they fail; the test itself goes on with the
    // next change.
    Text("SecNam", "BOX40030");
    ASSERT_EQ(Sec("Cha+Sec+Sel+Acc"), 0);
    Sec("Cha+Sec+Sel+Geo+Upd");
    Text("SecTxt", text);
    ASSERT_EQ(Sec("Cha+Sec+Sel+Geo+Acc"), 0);
  };
  // The design thickness is 0.93 of the nominal one: 0.015 becomes 0.01395 for the web and 0.0186
  // replaces 0.02 for the flanges. Height and width are not reduced.
  const float web = 0.015f * 0.93f, flange = 0.02f * 0.93f;
  change("ASTM HSS 16x12x3/4");
  EXPECT_EQ(Int("SEC.KEY", rec), 2);
  EXPECT_THAT(Reals("SEC.GEO", rec), Pointwise(FloatEq(), std::vector<float>{0.4f, web, flange, flange, 0.3f, 1, 1}));
  // SEC.KEY 2 marks thicknesses already reduced. Without it this second accept, which reads back
  // 0.01395, would reduce again to about 0.01297.
  change("ASTM HSS again");
  EXPECT_EQ(Int("SEC.KEY", rec), 2);
  EXPECT_THAT(Reals("SEC.GEO", rec), Pointwise(FloatEq(), std::vector<float>{0.4f, web, flange, flange, 0.3f, 1, 1}));
  // Dropping the prefix turns key 2 back to 1 and scales the thicknesses up by 1.0752689, about
  // 1/0.93. The exact comparisons pin that factor, while the original 0.015 is only expected to
  // within 1e-8 because of rounding.
  change("Nominal again");
  EXPECT_EQ(Int("SEC.KEY", rec), 1);
  const std::vector<float> g = Reals("SEC.GEO", rec);
  EXPECT_EQ(g[1], web * 1.0752689f);
  EXPECT_EQ(g[2], flange * 1.0752689f);
  EXPECT_EQ(g[3], flange * 1.0752689f);
  EXPECT_NEAR(g[1], 0.015f, 1e-8f);

  // A box whose state field holds some other number (as a transferred one
  // may) counts as nominal: the prefix missing changes nothing.
  dbx::PutInt(dbx::Resolve("SEC.KEY"), rec, 7);
  change("Still nominal");
  EXPECT_EQ(Int("SEC.KEY", rec), 1);
  EXPECT_EQ(Reals("SEC.GEO", rec)[1], g[1]);
  // A new box described as ASTM HSS is stored with design thicknesses.
  ASSERT_EQ(CreateSection("BOXHSS01", "Box", box, "ASTM HSS new"), 0);
  EXPECT_EQ(Int("SEC.KEY", Rec("SEC", "BOXHSS01")), 2);
  EXPECT_FLOAT_EQ(Reals("SEC.GEO", Rec("SEC", "BOXHSS01"))[1], web);
}

TEST_F(SectionCommands, PropertiesDialogStoresTypedValuesForGeneralSectionsOnly) {
  ASSERT_EQ(CreateSection("P1000X05", "Pipe", {{"Diam", 1.0f}, {"Thick", 0.05f}}), 0);
  ASSERT_EQ(CreateSection("GENERAL1", "General", GeneralProperties()), 0);
  const std::int32_t pipe = Rec("SEC", "P1000X05"), general = Rec("SEC", "GENERAL1");
  const std::vector<float> computed = dbx::GetReals(dbx::Resolve("SEC.PRO"), pipe, 15);
  // Index 0 stays 0 and the typed values follow from index 1, so A is 20 and Sz, at index 14, is
  // 150.
  std::vector<float> typed = {0};
  for (int k = 2; k <= 15; ++k) typed.push_back(static_cast<float>(10 * k));
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("SEC.PRO"), general, 15), typed);
  EXPECT_EQ(Ints("SEC.CFL", general), (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0, 0}));
  Lines();
  // This dialog takes its name from SctNam, not SecNam. Both accepts return 0 without a message,
  // yet for the pipe only the text is stored: its properties come from the geometry, and the typed
  // 999 is dropped.
  for (const char* name : {"P1000X05", "GENERAL1"}) {
    Text("SctNam", name);
    EXPECT_EQ(Sec("Cha+Pro+Pro+Upd"), 0);
    EXPECT_EQ(Shown("SecTxt"), "None");
    Value("A", 999.0f);
    Text("SecTxt", "Changed");
    EXPECT_EQ(Sec("Cha+Pro+Pro+Acc"), 0) << name;
  }
  EXPECT_EQ(dbx::GetReals(dbx::Resolve("SEC.PRO"), pipe, 15), computed);
  EXPECT_FLOAT_EQ(dbx::GetReals(dbx::Resolve("SEC.PRO"), general, 15)[1], 999.0f);
  EXPECT_EQ(Field("SEC.TXT", pipe, 72), "Changed");
  EXPECT_THAT(Lines(), ElementsAre());
  // The General section shows its properties in the geometry dialog.
  Text("SecNam", "GENERAL1");
  Sec("Cha+Sec+Sel+Acc");
  Sec("Cha+Sec+Sel+Geo+Upd");
  EXPECT_EQ(Shown("SecTyp"), "General");
  EXPECT_FLOAT_EQ(ShownReal("A"), 999.0f);
  EXPECT_FLOAT_EQ(ShownReal("Sz"), 150.0f);
  // An accept after the update of a name that names no section has
  // nothing to store under.
  Text("SctNam", "NOSECTIO");
  // The update must let go of GENERAL1, kept from the loop above; otherwise the accept would write
  // to that section instead of failing.
  Sec("Cha+Pro+Pro+Upd");
  EXPECT_EQ(Sec("Cha+Pro+Pro+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Section name has not been specified"));
  EXPECT_EQ(Rec("SEC", ""), -1);
}

TEST_F(SectionCommands, ChangesASectionOfTheCommonDirectoryThere) {
  // The tube is stored while directory 1 is current, and the dialogs then run from directory 2, so
  // the name check has to find it outside the current directory.
  Dir(1);
  Tube("COMMON01", 1.0f, 0.05f);
  Dir(2);
  Lines();
  Text("SecNam", "COMMON01");
  ASSERT_EQ(Sec("Cha+Sec+Sel+Acc"), 0);
  Sec("Cha+Sec+Sel+Geo+Upd");
  EXPECT_FLOAT_EQ(ShownReal("Diam"), 1.0f);
  Value("Diam", 1.2f);
  EXPECT_EQ(Sec("Cha+Sec+Sel+Geo+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
  // The accept writes in directory 1 but leaves directory 2 current. Rec searches the current
  // directory only, so the -1 that follows shows that no copy was made here.
  EXPECT_EQ(dbx::CurrentDir(), 2);
  EXPECT_EQ(Rec("SEC", "COMMON01"), -1);
  Dir(1);
  EXPECT_FLOAT_EQ(Reals("SEC.GEO", Rec("SEC", "COMMON01"))[1], 1.2f);
  Dir(2);
}

TEST_F(SectionCommands, RefusesWithoutASuperelement) {
  // The refusal goes by the current directory: the superelement directory 2 exists, but with
  // directory 1 current the create stops at the name check.
  Dir(1);
  Text("SecNam", "P1000X05");
  EXPECT_EQ(Sec("Cre+Sec+Sel+Acc"), 1);
  EXPECT_TRUE(Has(Lines(), "WARNING - This database does not contain any superelements."));
  Dir(2);
}

}  // namespace
}  // namespace modtest
