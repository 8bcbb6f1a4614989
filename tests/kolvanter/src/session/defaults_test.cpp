// The application's default settings of a new database.
#include "tests/kolvanter/src/session/session_fixture.h"

namespace sesstest {
namespace {

class Defaults : public SessionTest {
 protected:
  bool WithDefaults() const override { return false; }
};

TEST_F(Defaults, ApplicationSettingsOfEachKind) {
  // The environment library's settings first, so that the counts below are
  // the application's own.
  std::int32_t st = 0;
  sealb::EFDSET(st);
  ASSERT_EQ(st, 0);
  const char* tables[] = {"DCC", "DRC", "DIC", "DRA"};
  std::vector<std::int32_t> before;
  for (const char* t : tables) before.push_back(Records(t));
  kolvanter::session::KVINCO(st);
  EXPECT_EQ(st, 0);
  const std::int32_t expected[] = {31, 39, 72, 9};
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(Records(tables[k]) - before[k], expected[k]) << tables[k];
  // The library's built-in SN curves came with them.
  EXPECT_GT(Records("SNC"), 100);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Defaults, AnIncompleteCurveLibraryIsReported) {
  // A curve of the user's under a built-in name: the older curves cannot be
  // written.  The 2010 curves and the settings after them still come, but the
  // installation says it failed, although the 2010 writer itself succeeds.
  const Ids nam = Find("SNC.NAM");
  ASSERT_EQ(nam.e, 0);
  std::int32_t rec = -1, istat = 0;
  DSRECN(nam.tab, rec, istat);
  ASSERT_EQ(istat, 0);
  strlib::FText<16> name("RYX-X");
  std::int32_t n16 = 16;
  DSCV01(JPUT, nam.tab, rec, nam.fld, name.span(), n16);
  std::int32_t st = 0;
  kolvanter::session::KVINCO(st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Records("SNC"), 1 + 53);
  EXPECT_TRUE(Has(Lines(), "SN-curve RYX-X        already exists"));
  EXPECT_EQ(Int("DISP WI LEFT"), 49);
}

TEST_F(Defaults, ValuesOfANewDatabase) {
  std::int32_t st = 0;
  kolvanter::session::KVINCO(st);
  ASSERT_EQ(st, 0);
  const struct {
    const char* key;
    const char* value;
  } texts[] = {{"CODE OF PRACTICE", "API-AISC-WSD"}, {"FATIGUE CHECK", "AUTO"},
               {"EARTHQUAKE CHECK", "CQC"},         {"DEFAULT SN CURVE", "RYX-X"},
               {"SUPERELEMENT", "$NONE"},           {"LOADSET", "$NONE"},
               {"CHECK TYPE", "$NONE"},             {"EARTHQUAKE X-DIR", ""},
               {"EARTHQUAKE Y-DIR", ""},            {"EARTHQUAKE Z-DIR", ""},
               {"EARTHQUAKE TYPE", "FORCE"},        {"INTERFACE MODE", "Unknown"},
               {"MIN. GAP CONTROL", "NONE"},        {"COLOR NINE", "ANTI-BACKGROUND"},
               {"WORST MEMBER", "$NONE"},           {"STRESS FILTER", "SCAN"}};
  for (const auto& t : texts) EXPECT_EQ(Text(t.key), t.value) << t.key;
  // A key longer than 16 characters names the setting of its cut form.
  EXPECT_EQ(Text("ACCUMULATE FATIGUE RUN"), "NONE");
  EXPECT_EQ(Text("ACCUMULATE FATIG"), "NONE");

  EXPECT_FLOAT_EQ(Real("BRACE TOLERANCE"), 0.2617994f);
  EXPECT_FLOAT_EQ(Real("MATERIAL FACTOR"), 1.15f);
  EXPECT_FLOAT_EQ(Real("REF EMOD MPA"), 210000.0f);
  EXPECT_FLOAT_EQ(Real("FATIGUE EXPOSURE"), -1.0f);
  EXPECT_FLOAT_EQ(Real("DURATION TIME FATIGUE DAMAGE"), 1.0f);
  EXPECT_FLOAT_EQ(Real("CCLIM EIGHT"), 0.3f);

  const std::vector<float> phase = Reals("PHASE ANGLES");
  ASSERT_EQ(phase.size(), 24u);
  EXPECT_EQ(phase[0], 0.0f);
  EXPECT_FLOAT_EQ(phase[1], 0.2617994f);
  EXPECT_FLOAT_EQ(phase[23], 6.021386f);
  const std::vector<float> lrfd = Reals("LRFD RES FACTORS");
  ASSERT_EQ(lrfd.size(), 23u);
  EXPECT_FLOAT_EQ(lrfd[0], 0.95f);
  EXPECT_FLOAT_EQ(lrfd[10], 0.54f);
  EXPECT_FLOAT_EQ(lrfd[22], 0.95f);
  EXPECT_EQ(Reals("MIN SCF SEPARATE"), std::vector<float>(8, 2.5f));
  EXPECT_EQ(Reals("DEF BC PARAM"), (std::vector<float>{4.0f, 0.0f, 0.0f}));
  EXPECT_EQ(Reals("WPLANE COOR"), std::vector<float>(9, 0.0f));
  EXPECT_EQ(Reals("BENDING SCF FAC"), std::vector<float>(2, 0.7071f));

  const struct {
    const char* key;
    std::int32_t value;
  } ints[] = {{"DISP WI LEFT", 49},    {"DISP WI RIGH", 120},       {"DISP WI BOTT", 1},
              {"DISP WI TOP ", 70},    {"CONCEPT READ", 1},         {"NAMED SET READ", 3},
              {"COLCOD NOFLEV", 9},    {"RESULT FORCE COMP", 6},    {"MEMBERS SO FAR", 0},
              {"DIAGRAM SPLIT", 50},   {"DUMP TIME STRESS ALL", 1}, {"FORCE FORMAT", 3}};
  for (const auto& i : ints) EXPECT_EQ(Int(i.key), i.value) << i.key;
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Defaults, ASecondInstallationKeepsChangedValuesAndRestoresTheArrays) {
  std::int32_t st = 0;
  kolvanter::session::KVINCO(st);
  ASSERT_EQ(st, 0);
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  setlb::DACHIC("COLCOD NOFLEV", 5);
  const float changed[] = {9.0f};
  setlb::DACHRA("LRFD RES FACTORS", 1, changed, 11, st);
  ASSERT_FLOAT_EQ(Reals("LRFD RES FACTORS")[10], 9.0f);
  kolvanter::session::KVINCO(st);
  EXPECT_EQ(Text("CODE OF PRACTICE"), "NORSOK");
  EXPECT_EQ(Int("COLCOD NOFLEV"), 5);
  // The arrays are stored, not created: overwritten from position 1.
  EXPECT_FLOAT_EQ(Reals("LRFD RES FACTORS")[10], 0.54f);
  EXPECT_EQ(Reals("LRFD RES FACTORS").size(), 23u);
}

TEST_F(Defaults, MarkedSettingsReturnToTheirDefaults) {
  std::int32_t st = 0;
  kolvanter::session::KVINCO(st);
  ASSERT_EQ(st, 0);
  setlb::DACHIC("MEMBERS SO FAR", 7);
  setlb::DACHIC("COLCOD NOFLEV", 4);
  setlb::DACHTC("INTERFACE MODE", "X Window");
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  setlb::DARSIC("**** RESET ****");
  setlb::DARSTC("**** RESET ****");
  EXPECT_EQ(Int("MEMBERS SO FAR"), 0);
  EXPECT_EQ(Int("COLCOD NOFLEV"), 4);
  EXPECT_EQ(Text("INTERFACE MODE"), "Unknown");
  EXPECT_EQ(Text("CODE OF PRACTICE"), "NORSOK");
}

// The time-history fatigue settings change a run's numbers and stay with
// the database; a database made when they were marked for reset keeps
// them too once it is opened again.
struct KeptSetting {
  const char* key;
  std::int32_t byDefault, chosen;
};
constexpr KeptSetting kKept[] = {{"FATIGUE TIME OPTION", 0, 4}, {"TIME STEP INTERVAL", 1, 5},
                                 {"DAMAGE FACTORS OPTION", 0, 1}, {"WAVE DIRECTIONS TIME", 1, 3},
                                 {"DUMP TIME STRESS ALL", 1, 0}};

class KeptSettings : public Defaults {
 protected:
  // The engineer's values, then the reset of an open, with the marking of
  // the session start (MARK) or without it.
  void ChooseAndOpen(bool mark) {
    for (const auto& k : kKept) setlb::DACHIC(k.key, k.chosen);
    setlb::DACHIC("MEMBERS SO FAR", 7);
    setlb::DACHIC("PRINT SEC TBL", 3);
    if (mark) kolvanter::session::MarkResetSettings();
    setlb::DARSIC("**** RESET ****");
  }
  void ExpectKept() {
    for (const auto& k : kKept) EXPECT_EQ(Int(k.key), k.chosen) << k.key;
    EXPECT_EQ(Int("MEMBERS SO FAR"), 0);
    EXPECT_EQ(Int("PRINT SEC TBL"), 1);
  }
};

TEST_F(KeptSettings, ANewDatabaseKeepsThem) {
  std::int32_t st = 0;
  kolvanter::session::KVINCO(st);
  ASSERT_EQ(st, 0);
  ChooseAndOpen(true);
  ExpectKept();
  // A key's own reset still gives its default.
  setlb::DARSIC("FATIGUE TIME OPTION");
  EXPECT_EQ(Int("FATIGUE TIME OPTION"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(KeptSettings, ADatabaseMadeWithTheMarksKeepsThemAtItsOpen) {
  std::int32_t st = 0;
  for (const auto& k : kKept) {
    setlb::DANWIC(k.key, k.byDefault, "RESET", st);
    ASSERT_EQ(st, 0);
  }
  kolvanter::session::KVINCO(st);
  ASSERT_EQ(st, 0);
  // The marks it was made with: without the marking they go back.
  ChooseAndOpen(false);
  for (const auto& k : kKept) EXPECT_EQ(Int(k.key), k.byDefault) << k.key;
  ChooseAndOpen(true);
  ExpectKept();
  // And at every later open.
  ChooseAndOpen(false);
  ExpectKept();
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace sesstest
