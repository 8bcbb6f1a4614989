// Spreading functions, earthquake functions and the ASSIGN commands that
// attach them, wave statistics, probabilities and individual waves to the
// directions and sea states; and the lists of directions.
#include <cmath>

#include "tests/envfat/cmd_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

class EnvfatAssignCmdTest : public EnvfatCmdTest {
 protected:
  bool WithLibrary() const override { return false; }

  // A record of a direction table with room for ten values in each of its
  // variable-length fields.
  static std::int32_t Direction(std::string_view table, std::int32_t key, float angle,
                                const std::vector<std::string_view>& arrays) {
    std::vector<std::int32_t> sizes, ids;
    for (std::string_view a : arrays) {
      sizes.push_back(10);
      ids.push_back(F(std::string(table) + "." + std::string(a)).fld);
    }
    const Rf dir = F(std::string(table) + ".DIR"), ang = F(std::string(table) + ".ANG");
    std::int32_t rec = -1, st = 0;
    DERECV(dir.tab, static_cast<std::int32_t>(sizes.size()), sizes, ids, rec, st);
    EXPECT_EQ(st, 0);
    DSIV01(JPUT, dir.tab, rec, dir.fld, key);
    DSRV01(JPUT, ang.tab, rec, ang.fld, angle);
    return rec;
  }
  static std::int32_t Fwd(float degrees, float radians) {
    const std::int32_t rec = Direction("FWD", static_cast<std::int32_t>(std::lround((360.0f + degrees) * 100.0f)),
                                       radians, {"OMG", "RES"});
    const Rf sta = F("FWD.STA");
    std::string s = strlib::Padded("UNDEFINE", 8);
    std::int32_t n = 8;
    DSCV01(JPUT, sta.tab, rec, sta.fld, s, n);
    return rec;
  }
  static std::int32_t Dwd(float degrees, const std::vector<float>& heights) {
    const std::int32_t rec =
        Direction("DWD", static_cast<std::int32_t>(std::lround(100.0f * degrees)) + 36000,
                  degrees * 3.1415927f / 180.0f, {"HGT", "PER", "OCC", "NST", "RES", "DAF"});
    const Rf hgt = F("DWD.HGT");
    std::vector<float> h = heights;
    std::int32_t n = static_cast<std::int32_t>(h.size());
    DSRA01(JPUT, hgt.tab, rec, hgt.fld, h, n, n);
    return rec;
  }
  static int UserSpreading(std::string_view name, const std::vector<float>& dirs,
                           const std::vector<float>& weights, std::string_view action) {
    Txt("Name", name);
    Txt("Descr", "Spreading " + std::string(name));
    Txt("Type", "User Defined");
    Reals("Dir", dirs);
    Reals("Weight", weights);
    Lines();
    return Call(sealb::EFCCRE, action);
  }
  static int Scatter(std::string_view name, std::string_view type, const std::vector<float>& hs) {
    EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSt+Upd"), 0);
    const bool issc = type == "ISSC Scatter Diagram";
    Txt("Name", name);
    Txt("Descr", "cells");
    Txt("Type", type);
    Txt(issc ? "IInput" : "Input", "Probability");
    Reals(issc ? "IProHs" : "ProHs", hs);
    Reals(issc ? "IProT1" : "ProTz", std::vector<float>(hs.size(), 6.0f));
    Reals(issc ? "IProb" : "Prob", std::vector<float>(hs.size(), 1.0f / static_cast<float>(hs.size())));
    const int st = Call(sealb::EFCCRE, "Cre+WSt+Acc");
    Lines();
    return st;
  }
  // The ASSIGN dialog of spectrum shapes as it opens, with the type and
  // sea states chosen.
  static int Shape(std::string_view stats, std::string_view type, float sigmab = 0.09f) {
    EXPECT_EQ(Call(sealb::EFCASS, "Ass+WSS+Upd"), 0);
    Txt("StaNam", stats);
    Txt("SpcTyp", type);
    Real("SigmaB", sigmab);
    Lines();
    return Call(sealb::EFCASS, "Ass+WSS+Acc");
  }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, float tol = 1e-6f) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << i;
}

TEST_F(EnvfatAssignCmdTest, UserSpreadingIsSortedAndStoredInRadians) {
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSF+Upd"), 0);
  EXPECT_EQ(StoredText("Type"), "Cosine Power");
  EXPECT_EQ(StoredInt("Power"), 2);
  EXPECT_TRUE(Undefined("Dir"));
  ASSERT_EQ(UserSpreading("USP", {90, -30, 0}, {0.2f, 0.3f, 0.5f}, "Cre+WSF+Acc"), 0);
  const std::int32_t rec = Key("FUN.NAM", "USP", 8);
  ExpectNear(Dyn("FUN.FRQ", rec), {-0.5235988f, 0.0f, 1.5707964f});
  ExpectNear(Dyn("FUN.AMP", rec), {0.3f, 0.5f, 0.2f});
  ExpectNear(Array("FUN.PAR", rec), {3});
  EXPECT_EQ(Text("FUN.TYP", rec, 16), "WAV-SPR-USER");
  EXPECT_THAT(Texts("FUN.TXT", rec, 3), ElementsAre("Spreading USP", "Wave direction", "Density"));
  // The change dialog shows the degrees again.
  Txt("Name", "USP");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSF+Nam+Upd"), 0);
  ExpectNear(StoredReals("Dir"), {-30, 0, 90}, 1e-4f);
  ExpectNear(StoredReals("Weight"), {0.3f, 0.5f, 0.2f});
  EXPECT_EQ(StoredText("Type"), "User Defined");
  EXPECT_EQ(StoredText("Descr"), "Spreading USP");

  // An empty matrix leaves the function as it was.
  EXPECT_EQ(UserSpreading("USP", {}, {}, "Cha+WSF+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("No wave directions specified",
                                   "The wave spreading function is not stored"));
  ExpectNear(Array("FUN.PAR", rec), {3});
  // More directions than any reader takes are refused.
  std::vector<float> many(202, 1.0f);
  EXPECT_EQ(UserSpreading("USP", many, many, "Cha+WSF+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("More than 201 wave directions specified",
                                   "The wave spreading function is not stored"));

  // A cosine power function.
  Txt("Name", "COS4");
  Txt("Descr", "Cosine");
  Txt("Type", "Cosine Power");
  Int("Power", 4);
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSF+Acc"), 0);
  ExpectNear(Array("FUN.PAR", Key("FUN.NAM", "COS4", 8)), {4});
  Int("Power", 0);
  Txt("Name", "COS4");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSF+Nam+Upd"), 0);
  EXPECT_EQ(StoredInt("Power"), 4);
  EXPECT_EQ(StoredText("Type"), "Cosine Power");

  lorvix::LxAiDelete("Name");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+WSF+Nam+Fil"), 0);
  EXPECT_THAT(StoredNames("Name", 8), ElementsAre("COS4", "USP"));
  // Every store asks for the lists of spreading functions to be filled
  // again; the user interface fills them on a store of their own.
  EXPECT_EQ(StoredInt("WaveSpr"), 1);
  EXPECT_EQ(StoredInt("WaveSprN"), 1);
  lorvix::LxAiDelete("WaveSprN");
  ASSERT_EQ(Call(sealb::EFCLST, "WaveSprN+Fil"), 0);
  EXPECT_THAT(StoredNames("WaveSprN", 8), ElementsAre("NONE", "COS4", "USP"));
}

TEST_F(EnvfatAssignCmdTest, EarthquakeFunctions) {
  // Pairs sorted by frequency; the type found by an abbreviation in any
  // case.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+EqS+Upd"), 0);
  EXPECT_EQ(StoredText("Type"), "Displacement");
  Txt("Name", "EQS1");
  Txt("Descr", "Site spectrum");
  Txt("Type", "DISP");
  Reals("Freq", {2.0f, 1.0f});
  Reals("Value", {0.5f, 0.3f});
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+EqS+Acc"), 0);
  std::int32_t rec = Key("FUN.NAM", "EQS1", 8);
  ExpectNear(Dyn("FUN.FRQ", rec), {1.0f, 2.0f});
  ExpectNear(Dyn("FUN.AMP", rec), {0.3f, 0.5f});
  ExpectNear(Array("FUN.PAR", rec), {2});
  EXPECT_EQ(Text("FUN.TYP", rec, 16), "EQU-SPC-DIS");
  EXPECT_THAT(Texts("FUN.TXT", rec, 3), ElementsAre("Site spectrum", "Angular frequency", "Density"));

  // A constant damping has no arrays.
  Txt("Name", "DMP1");
  Txt("Type", "constant");
  Real("Coeff", 0.05f);
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+EqD+Acc"), 0);
  rec = Key("FUN.NAM", "DMP1", 8);
  EXPECT_EQ(Text("FUN.TYP", rec, 16), "EQU-DMP-CON");
  ExpectNear(Array("FUN.PAR", rec), {0.05f});
  EXPECT_TRUE(Dyn("FUN.FRQ", rec).empty());
  EXPECT_TRUE(Dyn("FUN.AMP", rec).empty());

  // An empty matrix stores nothing.
  Txt("Name", "EQS2");
  Txt("Type", "Velocity");
  Reals("Freq", {});
  Reals("Value", {});
  Lines();
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+EqS+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("No wave frequencies specified. The",
                                   "earthquake spectrum is not stored"));
  EXPECT_EQ(Key("FUN.NAM", "EQS2", 8), -1);

  // A name used by any function is refused, its type named.
  Txt("Name", "USP");
  Txt("Type", "User Defined");
  Reals("Dir", {0});
  Reals("Weight", {1});
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+WSF+Acc"), 0);
  const std::string_view spc = "WAV-SPC-PM";
  rec = Key("FUN.NAM", "USP", 8);
  std::string t = strlib::Padded(spc, 16);
  std::int32_t n16 = 16;
  DSCV01(JPUT, F("FUN.TYP").tab, rec, F("FUN.TYP").fld, t, n16);
  Txt("Name", "USP");
  Lines();
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+EqS+Nam+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_THAT(Lines(), ElementsAre("Function USP          already exists",
                                   "as function type: WAV-SPC-PM"));
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+EqS+Acc"), 1);  // silently at OK
  Txt("Name", "EQS1");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+WSF+Nam+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Function EQS1         already exists",
                                   "as function type: EQU-SPC-DIS"));

  // Lists and deletion of the earthquake functions.
  ASSERT_EQ(Call(sealb::EFCLST, "EQSpec+Fil"), 0);
  EXPECT_THAT(StoredNames("EQSpec", 8), ElementsAre("EQS1"));
  ASSERT_EQ(Call(sealb::EFCLST, "EQDamp+Fil"), 0);
  EXPECT_THAT(StoredNames("EQDamp", 8), ElementsAre("DMP1"));
  Names("Name", {"DMP1"}, 8);
  ASSERT_EQ(Call(sealb::EFCDEL, "Del+EqD+Acc"), 0);
  EXPECT_EQ(Key("FUN.NAM", "DMP1", 8), -1);
  lorvix::LxAiDelete("Name");
  ASSERT_EQ(Call(sealb::EFCDEL, "Del+EqD+Nam+Fil"), 0);  // empty, no message
  EXPECT_THAT(Lines(), ElementsAre());
}

TEST_F(EnvfatAssignCmdTest, EarthquakeDirections) {
  Txt("GloDir", "Z");
  Txt("DmpNam", "DMP1");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+EqD+Acc"), 0);
  std::int32_t rec = Key("EQD.NAM", "Z", 8);
  ASSERT_NE(rec, -1);
  EXPECT_EQ(Text("EQD.SPC", rec, 8), "UNDEFINE");
  EXPECT_FLOAT_EQ(Value("EQD.SCL", rec), 1.0f);
  EXPECT_EQ(Text("EQD.DMP", rec, 8), "DMP1");
  // A spectrum assigned later keeps the damping.
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+EqS+Nam+Upd"), 0);
  EXPECT_FLOAT_EQ(StoredReal("Scale"), 1.0f);
  Txt("SpcNam", "EQS1");
  Real("Scale", 1.5f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+EqS+Acc"), 0);
  EXPECT_EQ(Text("EQD.SPC", rec, 8), "EQS1");
  EXPECT_EQ(Text("EQD.DMP", rec, 8), "DMP1");
  EXPECT_FLOAT_EQ(Value("EQD.SCL", rec), 1.5f);
  EXPECT_EQ(Records("EQD.NAM"), 1);
}

TEST_F(EnvfatAssignCmdTest, ShapesOfTheSeaStates) {
  ASSERT_EQ(Scatter("SC", "Scatter Diagram", {1.5f, 2.5f, 3.5f}), 0);
  ASSERT_EQ(Scatter("IS", "ISSC Scatter Diagram", {2.5f}), 0);
  // Jonswap: the same parameters reuse the function, another sigma-b makes
  // the next one.
  ASSERT_EQ(Shape("SC", "Jonswap"), 0);
  ASSERT_EQ(Shape("SC", "Jonswap"), 0);
  EXPECT_EQ(Key("FUN.NAM", "PDJO2", 8), -1);
  ExpectNear(Array("FUN.PAR", Key("FUN.NAM", "PDJO1", 8)), {1, 3.3f, 0.07f, 0.09f});
  ASSERT_EQ(Shape("SC", "Jonswap", 0.08f), 0);
  const std::int32_t pdjo2 = Key("FUN.NAM", "PDJO2", 8);
  ExpectNear(Array("FUN.PAR", pdjo2), {2, 3.3f, 0.07f, 0.08f});
  EXPECT_EQ(Text("FUN.TYP", pdjo2, 16), "WAV-SHA-JONSWAP");
  const std::int32_t sc = Key("WST.NAM", "SC", 8);
  EXPECT_THAT(DynTexts("WST.SPC", sc), ElementsAre("PDJO2", "PDJO2", "PDJO2"));

  // Part of the sea states: bounds included.
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+WSS+Upd"), 0);
  Txt("StaNam", "SC");
  Txt("SpcTyp", "General Gamma");
  Txt("SeaSta", "Part");
  Real("LowHs", 2.5f);
  Real("UppHs", 2.5f);
  Real("LowTz", 0);
  Real("UppTz", 10);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSS+Acc"), 0);
  EXPECT_THAT(DynTexts("WST.SPC", sc), ElementsAre("PDJO2", "PDGM1", "PDJO2"));
  ExpectNear(Array("FUN.PAR", Key("FUN.NAM", "PDGM1", 8)), {1, 5, 4});

  // The kinds of statistics each shape fits.
  const struct {
    std::string_view stats, shape;
    std::vector<std::string> lines;
  } refused[] = {
      {"SC", "ISSC",
       {"Wave statistics SC is not of type ISSC-SCATTER. Assign wave statistics",
        "of correct type for the ISSC spectrum."}},
      {"IS", "Pierson Moskowitz",
       {"Wave statistics IS is of type ISSC-SCATTER and can not be assiged to",
        "Pierson Moskowitz spectrum."}},
      {"GONE", "ISSC",
       {"Wave statistics GONE         does not exist",
        "It may have been deleted by another command"}},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(Shape(r.stats, r.shape), 1) << r.shape;
    EXPECT_EQ(Lines(), r.lines) << r.shape;
  }
  ASSERT_EQ(Shape("IS", "ISSC"), 0);
  EXPECT_THAT(DynTexts("WST.SPC", Key("WST.NAM", "IS", 8)), ElementsAre("PDIS"));

  // Spreading to the sea states, "NONE" like any name.
  Txt("StaNam", "SC");
  Txt("SprNam", "COS2");
  Txt("SeaSta", "All");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSF+Acc"), 0);
  EXPECT_THAT(DynTexts("WST.SPR", sc), ElementsAre("COS2", "COS2", "COS2"));
  Txt("SprNam", "X");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSF+Sta+Upd"), 0);
  EXPECT_EQ(StoredText("SprNam"), "COS2");
  lorvix::LxAiDelete("SprNam");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSF+Spr+Fil"), 0);
  EXPECT_THAT(StoredNames("SprNam", 8), ElementsAre("NONE"));
}

TEST_F(EnvfatAssignCmdTest, FrequencyDomainDirections) {
  const std::int32_t east = Fwd(90.0f, 1.5707964f);
  Fwd(0.0f, -1.0e-5f);
  ASSERT_EQ(Call(sealb::EFCLST, "WaveDirec+Fil"), 0);
  EXPECT_EQ(StoredReals("WaveDirec"), (std::vector<float>{0.0f, 90.0f}));
  // Probability and statistics of a direction; a direction that is not
  // there is passed over in silence.
  Real("WavDir", 90.0f);
  Real("Prob", 0.25f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WDP+Acc"), 0);
  Real("Prob", 0.0f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WDP+Dir+Upd"), 0);
  EXPECT_FLOAT_EQ(StoredReal("Prob"), 0.25f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSt+Dir+Upd"), 0);
  EXPECT_TRUE(Undefined("StaNam"));
  Txt("StaNam", "SC");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSt+Acc"), 0);
  EXPECT_EQ(Text("FWD.STA", east, 8), "SC");
  EXPECT_FLOAT_EQ(Value("FWD.PRB", east), 0.25f);
  Undef("StaNam");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+WSt+Dir+Upd"), 0);
  EXPECT_EQ(StoredText("StaNam"), "SC");
  Real("WavDir", 45.0f);
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+WDP+Acc"), 0);
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+WSt+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre());
}

TEST_F(EnvfatAssignCmdTest, IndividualWavesOfADirection) {
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Dir+Fil"), 1);
  EXPECT_THAT(Lines(), ElementsAre("No deterministic wave directions exist"));
  const std::int32_t rec = Dwd(30.0f, {10, 5, 0});
  Dwd(-45.0f, {8});
  ASSERT_EQ(Call(sealb::EFCLST, "WaveDirD+Fil"), 0);
  ExpectNear(StoredReals("WaveDirD"), {-45.0f, 30.0f}, 1e-4f);

  // LINEAR: N - 10^((1 - H/H1) log N) waves at or below each height:
  // 1000, 1000 - 10^1.5 = 968.3772 and 0.
  Real("WavDir", 30.0f);
  Txt("Distr", "linear");
  Real("Total", 1000);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Acc"), 0);
  ExpectNear(Array("DWD.OCC", rec), {1000, 968.3772f, 0}, 1e-3f);
  EXPECT_EQ(Text("DWD.DIS", rec, 72), "LINEAR");
  EXPECT_THAT(Levels(), ElementsAre());
  EXPECT_THAT(Lines(), ElementsAre("Wave direction      30.00 updated"));
  // Fewer than one wave: none at any height.
  Real("Total", 0.5f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Acc"), 0);
  ExpectNear(Array("DWD.OCC", rec), {0, 0, 0});

  // PIECEWISE occurrences must fall: the pair (2, 1) is reported and
  // nothing is written.
  Txt("Distr", "PIECEWISE");
  Reals("OccVec", {100, 100, 50});
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2, 1));
  EXPECT_THAT(Lines(), ElementsAre("N (H <=    5.00     ) =    100.     is greater than",
                                   "N (H <=    10.0     ) =    100.",
                                   "Wave direction    30.00 is NOT updated since occurrences not "
                                   "descending.",
                                   "Cumulative distribution must be specified."));
  ExpectNear(Array("DWD.OCC", rec), {0, 0, 0});
  Reals("OccVec", {100, 60, 50});
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Acc"), 0);
  ExpectNear(Array("DWD.OCC", rec), {100, 60, 50});
  // The dialog shows what is stored.
  Undef("OccVec");
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Dir+Upd"), 0);
  EXPECT_EQ(StoredText("Distr"), "PIECEWISE");
  EXPECT_FLOAT_EQ(StoredReal("Total"), 100.0f);
  ExpectNear(StoredReals("OccVec"), {100, 60, 50});

  // A LINEAR line needs a first height above 0.
  const std::int32_t flat = Dwd(60.0f, {0, 0});
  Real("WavDir", 60.0f);
  Txt("Distr", "LINEAR");
  Real("Total", 1000);
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  EXPECT_EQ(Text("DWD.DIS", flat, 72), "");
  // A direction that is not there.
  Real("WavDir", 10.0f);
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Dir+Upd"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Wave direction      10.000 does not exist"));
}

// The occurrence rows of the dialog: not offered as it opens, labelled
// and offered once a direction is chosen.  The dialog asks for its fills as
// it opens, before a direction is chosen: that fill has nothing to label.
TEST_F(EnvfatAssignCmdTest, OccurrenceRowsFollowTheChosenDirection) {
  Dwd(30.0f, {10, 5});
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("OccVec"), 0);
  Undef("WavDir");
  Undef("OccVec");
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Occ+Fil"), 0);
  EXPECT_TRUE(Undefined("OccVec"));
  EXPECT_THAT(Lines(), ElementsAre());

  Real("WavDir", 30.0f);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Dir+Upd"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("OccVec"), -1);
  ASSERT_EQ(Call(sealb::EFCASS, "Ass+IWa+Occ+Fil"), 0);
  EXPECT_THAT(StoredNames("OccVec", 36),
              ElementsAre("Number of waves with H <= 10.0", "Number of waves with H <= 5.0"));
  // Any other failure of the direction's read is still one.
  Txt("WavDir", "thirty");
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+IWa+Occ+Fil"), 1);
}

}  // namespace
}  // namespace eftest
