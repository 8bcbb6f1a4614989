// The built-in SN curves of a new database, a clash with an existing curve,
// and the test for the curves whose thickness follows the model's unit.
#include "tests/envfat/envfat_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

// The order of All() matters here: index 82 separates the curves of the older writer from the 53
// of the 2010 writer. A curve added to either group moves this border, the counts and the indices
// at the end.
TEST_F(EnvfatTest, NewDatabaseHoldsTheWholeLibraryInOrder) {
  const std::vector<Curve> all = All();
  ASSERT_EQ(all.size(), 135u);
  int older = 0, y2010 = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Curve& c = all[i];
    EXPECT_TRUE(c.type.starts_with("LIBRARY")) << c.name;
    // The units text at its fixed column, blank to column 72.
    if (i < 82) {
      // The units text starts at offset 45 and has 14 characters, so the used length must be 45 +
      // 14 = 59; anything written after it would fail.
      ++older;
      EXPECT_EQ(c.text.substr(45, 14), "(Units: N/m^2)") << c.name;
      EXPECT_EQ(strlib::UsedLen(c.text), 59u) << c.name;
      // The type comes back blank-padded, so the literal is padded too. Against the bare literal
      // the inequality would hold through the length alone.
      EXPECT_NE(c.type, strlib::FText<72>("LIBRARY-RYXRPC203-2010").view()) << c.name;
    } else {
      // Here the source and units text starts at offset 37 and has 24 characters, which gives 61.
      ++y2010;
      EXPECT_EQ(c.text.substr(37, 24), "RYX-RP-C203-2010 (N/m^2)") << c.name;
      EXPECT_EQ(strlib::UsedLen(c.text), 61u) << c.name;
      EXPECT_EQ(strlib::Trimmed(c.type), "LIBRARY-RYXRPC203-2010") << c.name;
      EXPECT_EQ(c.slk, 0.0f) << c.name;
    }
    // The options follow the kind: a horizontal tail has no second slope, a
    // free-corrosion curve continues its first line.
    EXPECT_EQ(c.opt2, "Aligned with second") << c.name;
    if (c.opt1 == "Horisontal tail") {
      EXPECT_EQ(c.par[4], 0.0f) << c.name;
      EXPECT_EQ(c.par[7], 0.0f) << c.name;
    } else if (c.opt1 == "Aligned with first") {
      // Only the older group uses this option. A 2010 free-corrosion curve such as
      // RYX2010_B1-SEAFC is an "Arbitrary tail" whose second slope and intercept repeat the first,
      // 3 and 30.436.
      EXPECT_LT(i, 82u) << c.name;
      EXPECT_EQ(c.par[4], c.par[0]) << c.name;
      EXPECT_EQ(c.par[7], c.par[3]) << c.name;
    } else {
      EXPECT_EQ(c.opt1, "Arbitrary tail") << c.name;
      EXPECT_GT(c.par[4], 0.0f) << c.name;
    }
    // S1, logN1, M2 and logA2 are never used by a built-in curve.
    EXPECT_EQ(c.par[5], 0.0f) << c.name;
    EXPECT_EQ(c.par[6], 0.0f) << c.name;
    EXPECT_EQ(c.par[8], 0.0f) << c.name;
    EXPECT_EQ(c.par[9], 0.0f) << c.name;
    // No thickness correction means all three parameters 0.
    if (c.thi[0] == 0.0f) {
      EXPECT_THAT(c.thi, ElementsAre(0.0f, 0.0f, 0.0f)) << c.name;
    }
  }
  EXPECT_EQ(older, 82);
  EXPECT_EQ(y2010, 53);
  // The names pin where each run starts: 82 to 96 go from B1-AIR to T-AIR, SEACP starts 15 later
  // at 97, SEAFC at 112, and the 8 from 127 to 134 complete the 53.
  EXPECT_EQ(strlib::Trimmed(all[0].name), "RYX-X");
  EXPECT_EQ(strlib::Trimmed(all[81].name), "ABS-W-FC");
  EXPECT_EQ(strlib::Trimmed(all[82].name), "RYX2010_B1-AIR");
  EXPECT_EQ(strlib::Trimmed(all[96].name), "RYX2010_T-AIR");
  EXPECT_EQ(strlib::Trimmed(all[97].name), "RYX2010_B1-SEACP");
  EXPECT_EQ(strlib::Trimmed(all[112].name), "RYX2010_B1-SEAFC");
  EXPECT_EQ(strlib::Trimmed(all[127].name), "RYX2010_HS-BMAIR");
  EXPECT_EQ(strlib::Trimmed(all[134].name), "RYX2010_CN-SEAFC");
}

// Sample curves against values worked out from the published source values.
TEST_F(EnvfatTest, StoredParametersOfSampleCurves) {
  struct Case {
    const char* name;
    const char* opt1;
    // Slots in order: M0, S0, logN0, logA0, M1, S1, logN1, logA1, M2, logA2. For NO-B1-S, log S0 =
    // 8.17114, so logA0 = 3 x 8.17114 + 6 = 30.51342 and logA1 = logA0 + (5 - 3) x 8.17114 =
    // 46.8557.
    std::array<float, 10> par;
    // Reference thickness, cut-off thickness and exponent. The first two may differ, as 0.022 and
    // 0.0219 do for the ABS curves.
    std::array<float, 3> thi;
    float slk;
    const char* text;
  };
  const Case cases[] = {
      {"RYX-X", "Horisontal tail", {4.1f, 3.4E7f, 8.30103f, 39.18009f, 0, 0, 0, 0, 0, 0}, {0, 0, 0},
       0.4f, "Ryxmark X-curve"},
      {"API-X", "Horisontal tail", {4.38f, 3.5E7f, 8.30103f, 41.34405f, 0, 0, 0, 0, 0, 0}, {0, 0, 0},
       0.2838f, "API X-curve"},
      {"NO-B1-S", "Arbitrary tail", {3, 1.483E8f, 6, 30.51342f, 5, 0, 0, 46.85573f, 0, 0}, {0, 0, 0},
       0, "NORSOK curve B1 sea cathodic"},
      {"NO-T-S", "Arbitrary tail", {3, 8.341E7f, 6, 29.76365f, 5, 0, 0, 45.60592f, 0, 0},
       {0.032f, 0.032f, 0.25f}, 0, "NORSOK curve T sea cathodic"},
      {"HSE-T-FC", "Aligned with first", {3, 2.154E7f, 8, 29.99974f, 3, 0, 0, 29.99974f, 0, 0},
       {0.016f, 0.016f, 0.3f}, 0, "HSE curve T sea FC"},
      {"ABS-B-CP", "Arbitrary tail", {4, 1.585E8f, 5.806f, 38.60612f, 6, 0, 0, 55.00843f, 0, 0},
       {0.022f, 0.0219f, 0.25f}, 0, "ABS curve B, sea Cathodic Protection"},
      {"ABS-C-FC", "Aligned with first", {3.5f, 2.959E7f, 8, 34.14901f, 3.5f, 0, 0, 34.14901f, 0, 0},
       {0.022f, 0.0219f, 0.25f}, 0, "ABS curve C, sea Free Corrosion"},
      {"RYX2010_B1-AIR", "Arbitrary tail", {4, 1.06967E8f, 7, 39.117f, 5, 0, 0, 47.146f, 0, 0},
       {0, 0, 0}, 0, "B1-curve air weld connection"},
      {"RYX2010_C-AIR", "Arbitrary tail", {3, 7.31139E7f, 7, 30.592f, 5, 0, 0, 46.32f, 0, 0},
       {0.025f, 0.025f, 0.15f}, 0, "C-curve air weld connection"},
      {"RYX2010_T-SEACP", "Arbitrary tail", {3, 8.34321E7f, 6, 29.764f, 5, 0, 0, 45.606f, 0, 0},
       {0.032f, 0.032f, 0.25f}, 0, "T-curve sea cathodic protection"},
      {"RYX2010_T-AIR", "Arbitrary tail", {3, 5.26421E7f, 7, 30.164f, 5, 0, 0, 45.606f, 0, 0},
       {0.032f, 0.032f, 0.25f}, 0, "T-curve air tubular joint"},
      {"RYX2010_B1-SEAFC", "Arbitrary tail", {3, 6.48634E7f, 7, 30.436f, 3, 0, 0, 30.436f, 0, 0},
       {0, 0, 0}, 0, "B1-curve sea free corrosion"},
      {"RYX2010_HS-BMAIR", "Horisontal tail", {4.7f, 2.3511E8f, 6.30103f, 45.646f, 0, 0, 0, 0, 0, 0},
       {0, 0, 0}, 0, "HS-curve Base Material Air HS steel"},
      {"RYX2010_UM-TC", "Arbitrary tail", {4, 1.18919E8f, 7, 39.301f, 5, 0, 0, 47.376f, 0, 0},
       {0.001f, 0.001f, 0.25f}, 0, "Pipe umbilicals thickness correction"},
      {"RYX2010_CN-SEACP", "Arbitrary tail", {3, 1.15878E8f, 6, 30.192f, 5, 0, 0, 46.32f, 0, 0},
       {0.038f, 0.038f, 0.15f}, 0, "C-curve cast nodes sea cath. protect"},
  };
  for (const Case& k : cases) {
    const Curve c = Read(k.name);
    EXPECT_EQ(c.opt1, k.opt1) << k.name;
    EXPECT_EQ(c.opt2, "Aligned with second") << k.name;
    // The tolerance is relative, about 0.00023 for 46.85573. An expected 0 leaves no tolerance, so
    // unused slots must be exactly 0.
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR(c.par[i], k.par[i], std::abs(k.par[i]) * 5e-6f) << k.name << " slot " << i + 1;
    EXPECT_THAT(c.thi, ElementsAre(k.thi[0], k.thi[1], k.thi[2])) << k.name;
    EXPECT_FLOAT_EQ(c.slk, k.slk) << k.name;
    // Offset 37 is where the 2010 units text begins and lies before the older one at 45, so one
    // cut yields the description in both layouts.
    EXPECT_EQ(strlib::Trimmed(c.text.substr(0, 37)), k.text) << k.name;
  }
}

class EnvfatClashTest : public EnvfatTest {
 protected:
  // Without the library the test calls the writers itself, and the record counts cover only what
  // it has stored.
  bool WithLibrary() const override { return false; }
};

TEST_F(EnvfatClashTest, ExistingNameStopsTheOlderWriterOnly) {
  // A user's curve under a built-in name.
  const Snc s = SncFields();
  std::int32_t rec = -1, istat = 0;
  DSRECN(s.tab, rec, istat);
  ASSERT_EQ(istat, 0);
  strlib::FText<16> name("RYX-X");
  // The two leading blanks reappear in the expected message, "of type:" followed by three blanks,
  // so they must stay.
  strlib::FText<72> type("  USER");
  std::int32_t n16 = 16, n72 = 72;
  DSCV01(JPUT, s.tab, rec, s.nam, name.span(), n16);
  DSCV01(JPUT, s.tab, rec, s.typ, type.span(), n72);

  std::int32_t st = 0;
  sealb::EFSNL1(st);
  EXPECT_EQ(st, -1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("SN-curve RYX-X        already exists", "of type:   USER"));
  // RYX-X is the first curve of the older library, so the clash comes before anything is written
  // and only the user's record remains.
  EXPECT_EQ(Records("SNC"), 1);
  sealb::EFSNL2(st);
  // The status still held -1 from the older writer; the 2010 writer sets it to 0 itself. Its names
  // do not meet RYX-X, so 1 + 53 = 54 records follow.
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Records("SNC"), 54);
  // The 2010 writer reports a clash on one line.
  sealb::EFSNL2(st);
  EXPECT_EQ(st, -1);
  // Reading Lines() above also emptied the collected messages, so only the clash of the second run
  // is left here.
  EXPECT_THAT(Lines(), ElementsAre("SN-curve RYX2010_B1-AIR already exists of type: "
                                   "LIBRARY-RYXRPC203-2010"));
  EXPECT_EQ(Records("SNC"), 54);
}

TEST_F(EnvfatTest, CurvesWithThicknessInTheModelUnit) {
  // Trailing blanks do not matter, but a leading blank, lower case or an empty name gives false.
  // Being built in is not enough: API-X and RYX-X are refused.
  const struct {
    std::string_view name;
    bool answer;
  } cases[] = {{"NO-B1-S", true},          {"ABS-W-FC        ", true}, {"HSE-C-IA", true},
               {"DOE-T", true},            {"NO-T-S", true},           {"no-b1-s", false},
               {"API-X", false},           {"RYX-X", false},           {"NS-B-SEA", false},
               {" NO-B1-S", false},        {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(sealb::EFSNLB(c.name), strlib::ToLogical(c.answer)) << c.name;
  int count = 0;
  for (const Curve& c : All()) {
    // The answer found from the name alone must agree with the stored type for the whole library,
    // so a new curve of these four types has to be known to EFSNLB as well.
    const bool older = strlib::Trimmed(c.type) == "LIBRARY-NORSOK" ||
                       strlib::Trimmed(c.type) == "LIBRARY-HSE" ||
                       strlib::Trimmed(c.type) == "LIBRARY-DOE" ||
                       strlib::Trimmed(c.type) == "LIBRARY-ABS";
    EXPECT_EQ(sealb::EFSNLB(c.name), strlib::ToLogical(older)) << c.name;
    count += older;
  }
  // The other 65 curves, 12 older ones and the 53 of 2010, must answer false.
  EXPECT_EQ(count, 70);
}

}  // namespace
}  // namespace eftest
