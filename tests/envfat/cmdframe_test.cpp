// The frame of the library's commands: dispatch by the action text, the
// switch into the library's directory, the rainflow-options dialog, and the
// small routines the commands share.
#include <sys/wait.h>

#include <cmath>

#include "ds/settings/setlb.h"
#include "tests/envfat/cmd_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;

class EnvfatCmdFrameTest : public EnvfatCmdTest {
 protected:
  bool WithLibrary() const override { return false; }
  static std::int32_t CurrentDirectory() {
    std::int32_t unit = 0, dir = 0;
    DSCURR(unit, dir);
    return dir;
  }
};

TEST_F(EnvfatCmdFrameTest, DispatchOnTheTokenAfterTheFirstPlus) {
  // The handler answers for itself: a text it does not know reaches it all
  // the same and is reported under its own name.
  const struct {
    std::string_view action;
    std::string_view answered;  // the routine that reports it, or none
  } cases[] = {
      {"Ass+EqD+Acc", ""},        // the handler's own text: done
      {"Xyz+EqD+Acc", "EFAEQD"},  // the first token is not looked at
      {"Ass+eqd+Acc", "EFCASS"},  // the key's case matters
      {"Ass+Eq", "EFCASS"},       // shorter than seven characters: no key
  };
  for (const auto& c : cases) {
    Txt("GloDir", "X");
    Txt("DmpNam", "DAMP1");
    Lines();
    const int st = Call(sealb::EFCASS, c.action);
    const std::int32_t rec = Key("EQD.NAM", "X", 8);
    if (c.answered.empty()) {
      EXPECT_EQ(st, 0) << c.action;
      ASSERT_NE(rec, -1) << c.action;
      EXPECT_EQ(Text("EQD.DMP", rec, 8), "DAMP1");
      EXPECT_THAT(Lines(), ElementsAre());
      DSRECD(F("EQD.NAM").tab, rec);
    } else {
      EXPECT_EQ(st, 1) << c.action;
      EXPECT_EQ(rec, -1) << c.action;
      EXPECT_THAT(Levels(), ElementsAre(5));
      EXPECT_THAT(Lines(), ElementsAre("Callback to S/R " + std::string(c.answered) +
                                           " is illegal. Action code:",
                                       std::string(c.action)));
    }
  }
  // The create and delete callbacks answer with their own names.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+XXX+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCCRE is illegal. Action code:", "Cre+XXX+Acc"));
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+Snc+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCDEL is illegal. Action code:", "Del+Snc+Acc"));
  EXPECT_EQ(Call(sealb::EFCLST, "Nothing+Fil"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCLST is illegal. Action code:", "Nothing+Fil"));
}

TEST_F(EnvfatCmdFrameTest, CallbacksLeaveTheDirectoryTheyFound) {
  // A second directory of the database is current when the callbacks run;
  // the library works in the common directory and returns.
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0).ierr, 0);
  ASSERT_EQ(CurrentDirectory(), 2);
  Txt("GloDir", "Y");
  Txt("DmpNam", "DAMP2");
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+EqD+Acc"), 0);
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+bad+Acc"), 1);  // a failed call as well
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+SNC+Acc"), 1);  // a handler that refuses
  EXPECT_EQ(CurrentDirectory(), 2);
  EXPECT_EQ(Call(sealb::EFCLST, "WaveStat+Fil"), 0);
  EXPECT_EQ(CurrentDirectory(), 2);
  std::int32_t e = 0;
  DSDIRC(9, 1, e);
  EXPECT_NE(Key("EQD.NAM", "Y", 8), -1);

  // The switch itself: a second "EF" keeps the directory saved by the
  // first, and an unknown option is refused.
  DSDIRC(9, 2, e);
  std::int32_t st = 9;
  sealb::EFSDIR("EF", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(CurrentDirectory(), 1);
  sealb::EFSDIR("EF", st);
  EXPECT_EQ(st, 0);
  sealb::EFSDIR("RESET", st);
  EXPECT_EQ(CurrentDirectory(), 2);
  sealb::EFSDIR("RESET", st);  // the mode is off: nothing happens
  EXPECT_EQ(CurrentDirectory(), 2);
  sealb::EFSDIR("XX", st);
  EXPECT_EQ(st, -2);
}

// The library's directory is the settings store's: a store that has none
// is a programming error that ends the program.
TEST_F(EnvfatCmdFrameTest, NoSettingsDirectoryEndsTheProgram) {
  setlb::SetlbResetForTest();
  sealb::EfCommandsResetForTest();
  EXPECT_EXIT(
      {
        std::int32_t st = 0;
        sealb::EFSDIR("EF", st);
      },
      [](int s) { return WIFEXITED(s) && WEXITSTATUS(s) != 0; }, "");
}

TEST_F(EnvfatCmdFrameTest, RainflowOptionsKeepTheValuesWhenSwitchedOff) {
  // The dialog shows the installed defaults.
  EXPECT_EQ(Call(sealb::EFCASS, "Def+RFC+Upd"), 0);
  EXPECT_EQ(StoredText("RFOpt"), "Off");
  EXPECT_FLOAT_EQ(StoredReal("TimStp"), 0.2f);
  EXPECT_EQ(StoredInt("StpNum"), 14);
  EXPECT_EQ(StoredInt("Seed"), 123456);

  const struct {
    std::string_view option;
    std::int32_t stored;
    float dt;
    std::int32_t steps, seed;
  } cases[] = {
      {"Off", 0, 0.2f, 14, 123456},  // the three values keep their settings
      {"On", 1, 0.5f, 12, 777},      // all four change
  };
  for (const auto& c : cases) {
    Txt("RFOpt", c.option);
    Real("TimStp", 0.5f);
    Int("StpNum", 12);
    Int("Seed", 777);
    EXPECT_EQ(Call(sealb::EFCASS, "Def+RFC+Acc"), 0) << c.option;
    std::int32_t option = -1, steps = -1, seed = -1;
    float dt = -1.0f;
    setlb::DAGEIC("RAINFLOW OPTION", option);
    setlb::DAGERC("RAINFLOW TIME STEPS", dt);
    setlb::DAGEIC("RAINFLOW NOF STEPS", steps);
    setlb::DAGEIC("RAINFLOW SEED", seed);
    EXPECT_EQ(option, c.stored) << c.option;
    EXPECT_FLOAT_EQ(dt, c.dt) << c.option;
    EXPECT_EQ(steps, c.steps) << c.option;
    EXPECT_EQ(seed, c.seed) << c.option;
  }
  // The shorter texts of the same dialog are served too.
  EXPECT_EQ(Call(sealb::EFCASS, "+RFC+Upd"), 0);
  EXPECT_EQ(StoredText("RFOpt"), "On");

  // A negative seed is refused: the generator takes seeds from 0 up.
  Txt("RFOpt", "On");
  Int("Seed", -5);
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "+RFC+Acc"), 1);
  EXPECT_THAT(Levels(), ElementsAre(2));
  std::int32_t seed = 0;
  setlb::DAGEIC("RAINFLOW SEED", seed);
  EXPECT_EQ(seed, 777);
}

TEST_F(EnvfatCmdFrameTest, FunctionValuesTypesAndNamePositions) {
  // A function of 250 values reads back as its first 201.
  const Rf nam = F("FUN.NAM"), typ = F("FUN.TYP"), par = F("FUN.PAR");
  std::int32_t rec = -1, st = 0;
  const std::int32_t sizes[] = {1}, ids[] = {par.fld};
  DERECV(nam.tab, 1, sizes, ids, rec, st);
  ASSERT_EQ(st, 0);
  std::string name = strlib::Padded("F250", 8), type = strlib::Padded("WAV-SPC-PM", 16);
  std::int32_t n8 = 8, n16 = 16;
  DSCV01(JPUT, nam.tab, rec, nam.fld, name, n8);
  DSCV01(JPUT, typ.tab, rec, typ.fld, type, n16);
  std::vector<float> x(250), y(250);
  for (int i = 0; i < 250; ++i) x[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i + 1), y[static_cast<std::size_t>(i)] = static_cast<float>(i);
  sealb::EFWFUN("F250", 250, x, y, st);
  EXPECT_EQ(st, 0);
  std::vector<float> gx(300, -1.0f), gy(300, -1.0f);
  std::int32_t n = 0;
  sealb::EFGFUN("F250", n, gx, gy, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 201);
  EXPECT_FLOAT_EQ(gx[200], 2.01f);
  EXPECT_FLOAT_EQ(gy[200], 200.0f);
  EXPECT_FLOAT_EQ(gx[201], -1.0f);
  // A second write replaces the values.
  sealb::EFWFUN("F250", 2, std::vector<float>{5, 6}, std::vector<float>{7, 8}, st);
  sealb::EFGFUN("F250", n, gx, gy, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Dyn("FUN.FRQ", rec), (std::vector<float>{5, 6}));
  sealb::EFWFUN("NONE", 2, gx, gy, st);
  EXPECT_EQ(st, -1);
  sealb::EFGFUN("NONE", n, gx, gy, st);
  EXPECT_EQ(st, -1);

  strlib::FText<16> t("junk");
  sealb::EFGTYP("FUN", "F250", t.span(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(t.str(), "WAV-SPC-PM");
  sealb::EFGTYP("FUN", "NOPE", t.span(), st);
  EXPECT_EQ(st, 1);
  EXPECT_TRUE(t.blank());
  sealb::EFGTYP("XYZ", "F250", t.span(), st);
  EXPECT_EQ(st, -1);

  const std::string list = "A       B       A       ";
  EXPECT_EQ(sealb::EFFNDN("A", list, 8, 3), 1);
  EXPECT_EQ(sealb::EFFNDN("B", list, 8, 3), 2);
  EXPECT_EQ(sealb::EFFNDN("C", list, 8, 3), -1);
  EXPECT_EQ(sealb::EFFNDN("A", list, 8, 0), -1);

  std::int32_t dir = 0;
  sealb::SFCADR("SNC", "NOCURVE", dir, rec, st);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(rec, -1);

  std::int32_t on = -1;
  sealb::EFSTOF("GET", on);
  EXPECT_EQ(on, 1);
  on = 0;
  sealb::EFSTOF("SET", on);
  sealb::EFSTOF("GET", on);
  EXPECT_EQ(on, 0);
}

TEST_F(EnvfatCmdFrameTest, SpreadingWeightsAndSpectrumNameOrder) {
  // Sectors [-pi/2, -pi/8], [-pi/8, pi/8], [pi/8, pi/2] of the integral of
  // cos^n: n = 0 their widths over pi; n = 2 with F2(t) = t/2 + sin 2t/4.
  const float q = 0.78539816f;
  const struct {
    std::int32_t n;
    float w1, w2, w3, sum;
  } cases[] = {
      {0, 0.375f, 0.25f, 0.375f, 3.1415927f},
      {2, 0.262460f, 0.475079f, 0.262460f, 1.5707963f},
  };
  for (const auto& c : cases) {
    std::vector<float> d{-q, 0.0f, q}, w(3);
    float sum = 0.0f;
    sealb::EFDIRW(c.n, d, 3, w, sum);
    EXPECT_NEAR(w[0], c.w1, 1e-6f) << c.n;
    EXPECT_NEAR(w[1], c.w2, 1e-6f) << c.n;
    EXPECT_NEAR(w[2], c.w3, 1e-6f) << c.n;
    EXPECT_NEAR(sum, c.sum, 1e-6f) << c.n;
  }
  std::string names = "JS10    JS2     JS1     ";
  sealb::EFSRTN(3, names, 8);
  EXPECT_EQ(names, "JS1     JS2     JS10    ");
}

}  // namespace
}  // namespace eftest
