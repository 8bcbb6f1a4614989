// The SN-curve commands: creation and change of user curves, their
// thickness correction, their deletion and the lists that offer them.
#include <cmath>

#include "ds/src/dstabdef.h"
#include "tests/envfat/cmd_fixture.h"

namespace eftest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class EnvfatSncCmdTest : public EnvfatCmdTest {
 protected:
  // A curve typed into the create dialog of its kind: the fill first, as
  // the dialog opens, then the values.
  struct SncInput {
    std::string_view name, kind, dir2, dir3 = "Aligned with second";
    float m0 = 3, second = 0, logN0 = 7, m1 = 0, logN1 = 0, m2 = 0, sd = 0;
  };
  static int CreateCurve(const SncInput& in, std::string_view action = "Cre+SNC+Acc") {
    EXPECT_EQ(Call(sealb::EFCCRE, "Cre+SNC+Upd"), 0);
    const std::string_view p = in.kind == "User" ? "" : in.kind == "LogA" ? "A" : "S";
    const std::string pre(p);
    Txt("Name", in.name);
    Txt("Curvtype", in.kind);
    Txt(in.kind == "User" ? "Descr" : "SDescr", "Curve " + std::string(in.name));
    Txt(pre + "Dir2segm", in.dir2);
    Txt(pre + "Dir3segm", in.dir3);
    Real(pre + "M0", in.m0);
    Real(in.kind == "User" ? "S0" : in.kind == "LogA" ? "AlogA0" : "SlogK0", in.second);
    Real(pre + "logN0", in.logN0);
    Real(pre + "M1", in.m1);
    Real(pre + "logN1", in.logN1);
    Real(pre + "logN1h", in.logN1);
    Real(pre + "M2", in.m2);
    if (in.kind == "Stochastic") Real("SSdlK0", in.sd);
    Lines();
    return Call(sealb::EFCCRE, action);
  }
  static std::vector<float> Par(std::string_view name) {
    const Curve c = Read(name);
    return std::vector<float>(c.par.begin(), c.par.end());
  }
};

void ExpectPar(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], 1e-4f * std::max(1.0f, std::abs(want[i]))) << "PAR(" << i + 1 << ")";
}

TEST_F(EnvfatSncCmdTest, CurvesOfEachKindGetTheirParameters) {
  // User: logA0 = 3 log 100 + 7 = 13; default tail M1 = 2 M0 - 1 = 5,
  // logA1 = 13 + 2 log 100 = 17.
  ASSERT_EQ(CreateCurve({"USR1", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  ExpectPar(Par("USR1"), {3, 100, 7, 13, 5, 0, 0, 17, 0, 0});
  EXPECT_THAT(Levels(), ElementsAre());
  EXPECT_THAT(Lines(), ElementsAre("SN-curve USR1 created"));
  EXPECT_EQ(Read("USR1").type.substr(0, 5), "USER ");
  EXPECT_EQ(Read("USR1").opt1, "Default tail");

  // LogA: S0 = 10^((12.164 - 7)/3) = 52.6421; logA1 = 12.164 + 2 log S0 =
  // 12.164 + 2 x 1.72133 = 15.6067.
  ASSERT_EQ(CreateCurve({"LGA1", "LogA", "Default tail", "Aligned with second", 3, 12.164f, 7}), 0);
  ExpectPar(Par("LGA1"), {3, 52.6421f, 7, 12.164f, 5, 0, 0, 15.6067f, 0, 0});

  // Stochastic: logA0 = 12.5 - 2 x 0.2 = 12.1; S0 = 10^(5.1/3) = 50.1187.
  ASSERT_EQ(CreateCurve({"STO1", "Stochastic", "Default tail", "Aligned with second", 3, 12.5f, 7,
                         0, 0, 0, 0.2f}),
            0);
  ExpectPar(Par("STO1"), {3, 50.1187f, 7, 12.1f, 5, 0, 0, 15.5f, 0, 0});
  EXPECT_FLOAT_EQ(Read("STO1").slk, 0.2f);
  // The change dialog shows log K0 again.
  Txt("Name", "STO1");
  EXPECT_EQ(Call(sealb::EFCCRE, "Cha+SNC+Nam+Upd"), 0);
  EXPECT_NEAR(StoredReal("SlogK0"), 12.5f, 1e-5f);
  EXPECT_EQ(StoredText("Curvtype"), "Stochastic");
  EXPECT_FLOAT_EQ(StoredReal("SSdlK0"), 0.2f);

  // Arbitrary tail, then a horizontal one at logN1 = 8: S1 on the second
  // segment, 10^(2 - 1/5) = 63.0957, no third slope.
  ASSERT_EQ(CreateCurve({"USR2", "User", "Arbitrary tail", "Horisontal tail", 3, 100, 7, 5, 8}), 0);
  ExpectPar(Par("USR2"), {3, 100, 7, 13, 5, 63.0957f, 8, 17, 0, 0});
  // Arbitrary tails on both ends: logA2 = 17 + (7 - 5) log S1.
  ASSERT_EQ(CreateCurve({"USR3", "User", "Arbitrary tail", "Arbitrary tail", 3, 100, 7, 5, 8, 7}),
            0);
  ExpectPar(Par("USR3"), {3, 100, 7, 13, 5, 63.0957f, 8, 17, 7, 20.6f});
  // An arbitrary tail whose second segment runs on has no third segment:
  // stored as the default tail of the same slope, as the library's curves
  // of two segments are, whatever logN1 and M2 the dialog still holds.
  ASSERT_EQ(CreateCurve({"USR4", "User", "Arbitrary tail", "Aligned with second", 3, 100, 7, 5, 8, 7}), 0);
  ExpectPar(Par("USR4"), {3, 100, 7, 13, 5, 0, 0, 17, 0, 0});
}

TEST_F(EnvfatSncCmdTest, InconsistentValuesAreCollectedAndNothingIsStored) {
  const std::int32_t before = Records("SNC.NAM");
  const struct {
    SncInput in;
    std::vector<std::string> lines;
  } cases[] = {
      {{"BAD1", "User", "Arbitrary tail", "Arbitrary tail", 3, 100, 7, 5, 7, 5},
       {"Non-consistent value of logN1    =   7.00     <= logN0", "SN-curve BAD1 is NOT created"}},
      // Every failure is in the one message.
      {{"BAD2", "User", "Arbitrary tail", "Arbitrary tail", 4, 100, 7, 3, 6, 2},
       {"Non-consistent value of logN1    =   6.00     <= logN0",
        "Non-consistent value of M1       =   3.00     <= m0",
        "Non-consistent value of M2       =   2.00     <= m1", "SN-curve BAD2 is NOT created"}},
      {{"BAD3", "LogA", "Default tail", "Aligned with second", 3, 0, 7},
       // No stress is derived from a refused intercept: the dialog's S0 (none)
       // is refused too.
       {"Non-consistent value of logA0    =   0.00", "Non-consistent value of S0       =   0.00",
        "SN-curve BAD3 is NOT created"}},
      {{"BAD4", "Stochastic", "Default tail", "Aligned with second", 3, 0, 7},
       {"Non-consistent value of  log(K0) =   0.00", "SN-curve BAD4 is NOT created"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CreateCurve(c.in), 1) << c.in.name;
    EXPECT_THAT(Levels(), ElementsAre(2)) << c.in.name;
    EXPECT_THAT(Lines(), ElementsAreArray(c.lines)) << c.in.name;
  }
  EXPECT_EQ(Records("SNC.NAM"), before);
  // Equal slopes pass.
  EXPECT_EQ(CreateCurve({"OK1", "User", "Arbitrary tail", "Aligned with second", 3, 100, 7, 3}), 0);
}

TEST_F(EnvfatSncCmdTest, NamesOfExistingCurvesAreRefused) {
  ASSERT_EQ(CreateCurve({"USR1", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  const std::string library(strlib::Trimmed(All().front().name));
  const std::int32_t before = Records("SNC.NAM");
  // A library curve's name gets the same answer as a user curve's.
  for (const std::string& name : {std::string("USR1"), library}) {
    EXPECT_EQ(CreateCurve({name, "User", "Default tail", "Aligned with second", 3, 50, 7}), 1);
    EXPECT_THAT(Levels(), ElementsAre(2));
    EXPECT_THAT(Lines(), ElementsAre("SN curve " + name +
                                     " exists. Names must be unique. SN curve is NOT created."));
  }
  EXPECT_EQ(Records("SNC.NAM"), before);
  EXPECT_FLOAT_EQ(Read("USR1").par[1], 100.0f);
  // A change of a curve that is not there is refused without a message.
  EXPECT_EQ(CreateCurve({"NOSUCH", "User", "Default tail", "Aligned with second", 3, 50, 7},
                        "Cha+SNC+Acc"),
            1);
  EXPECT_THAT(Lines(), ElementsAre());
  // A text the command does not know is reported, status 0.
  EXPECT_EQ(Call(sealb::EFCCRE, "Cre+SNC+Nam+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFCSNC is illegal. Action code:",
                                   "Cre+SNC+Nam+Acc"));
}

TEST_F(EnvfatSncCmdTest, ChangeAndUncertaintyOfACurve) {
  ASSERT_EQ(CreateCurve({"USR1", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  float thi[] = {25, 25, 0.25f};
  std::int32_t st = 0;
  sealb::EFTSNC("PUT", "USR1", thi, st);
  // The change dialog loads the curve; a new stress is stored, the
  // thickness correction stays as it was.
  Txt("Name", "USR1");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+SNC+Nam+Upd"), 0);
  EXPECT_FLOAT_EQ(StoredReal("S0"), 100.0f);
  EXPECT_EQ(StoredText("Curvtype"), "User");
  EXPECT_EQ(StoredText("Dir2segm"), "Default tail");
  Real("S0", 50);
  Lines();
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+SNC+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("SN-curve USR1 modified"));
  const Curve c = Read("USR1");
  EXPECT_FLOAT_EQ(c.par[1], 50.0f);
  EXPECT_NEAR(c.par[3], 3 * std::log10(50.0f) + 7, 1e-5f);
  EXPECT_THAT(c.thi, ElementsAre(25, 25, 0.25f));

  // Uncertainty turns it into a stochastic curve with its design intercept
  // kept.
  Txt("Curvtype", "Uncertainty");
  Real("USdlK0", 0.3f);
  ASSERT_EQ(Call(sealb::EFCCRE, "Cha+SNC+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("SN-curve USR1 modified"));
  const Curve u = Read("USR1");
  EXPECT_EQ(u.type.substr(0, 11), "STOCHASTIC ");
  EXPECT_FLOAT_EQ(u.slk, 0.3f);
  EXPECT_FLOAT_EQ(u.par[3], c.par[3]);
}

// An older database whose table SNC has no standard deviation field.
void DefineOlderSnc(std::int32_t& status) {
  static constexpr ds::DsFieldDef kFields[] = {
      {"NAM", ds::JCKEY, ds::JNONE, 16, "S-N curve name (JCKEY)"},
      {"TXT", ds::JCVAF, ds::JNONE, 72, "S-N curve text (JCVAF)"},
      {"TYP", ds::JCVAF, ds::JNONE, 72, "S-N curve type (JCVAF)"},
      {"OPT", ds::JCAFF, 2, 72, "S-N curve options (JCAFF)"},
      {"PAR", ds::JRARF, 10, ds::JNONE, "S-N curve parameters (JRARF)"},
      {"THI", ds::JRARF, 3, ds::JNONE, "S-N thickness correction parameters (JRARF)"},
      {"UTS", ds::JIVAR, ds::JNONE, ds::JNONE, "S-N curve units index (JIVAR)"},
  };
  ds::DsDefineTable("SNC", "S-N curve table name is SNC", kFields, status);
}

class EnvfatOlderSncTest : public EnvfatSncCmdTest {
 protected:
  bool WithLibrary() const override { return false; }
  TableDefinition SncDefinition() const override { return DefineOlderSnc; }
};

TEST_F(EnvfatOlderSncTest, StochasticCurvesNeedTheDeviationField) {
  Undef("Stochastic");
  Undef("Uncertainty");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+SNC+Upd"), 0);
  EXPECT_EQ(StoredText("Curvtype"), "User");
  EXPECT_EQ(lorvix::LxAiGetValidate("Stochastic"), 0);
  EXPECT_EQ(lorvix::LxAiGetValidate("Uncertainty"), 0);
  ASSERT_EQ(CreateCurve({"USR1", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  ExpectPar(Par("USR1"), {3, 100, 7, 13, 5, 0, 0, 17, 0, 0});
}

TEST_F(EnvfatSncCmdTest, NewCurvesDefaultToStochasticWhereTheyExist) {
  Undef("Stochastic");
  Undef("Uncertainty");
  ASSERT_EQ(Call(sealb::EFCCRE, "Cre+SNC+Upd"), 0);
  EXPECT_EQ(StoredText("Curvtype"), "Stochastic");
  EXPECT_EQ(lorvix::LxAiGetValidate("Stochastic"), -1);
  EXPECT_EQ(StoredText("Dir2segm"), "Arbitrary tail");
  EXPECT_EQ(StoredText("Dir3segm"), "Aligned with second");
  EXPECT_TRUE(Undefined("logN1h"));  // zero values show empty
  EXPECT_FLOAT_EQ(StoredReal("SSdlK0"), 0.0f);
}

TEST_F(EnvfatSncCmdTest, ThicknessCorrectionShownAndAssigned) {
  ASSERT_EQ(CreateCurve({"USR1", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  const struct {
    float ref, cut, exponent;
    std::string_view shown;
  } cases[] = {
      {25, 25, 0.25f, "Standard T curve"},
      {25, 30, 0.25f, "Arbitrary"},
      {25, 25, 0.2f, "Arbitrary"},
      {0, 0, 0, "None"},
  };
  for (const auto& c : cases) {
    float thi[] = {c.ref, c.cut, c.exponent};
    std::int32_t st = 0;
    sealb::EFTSNC("PUT", "USR1", thi, st);
    Txt("Name", "USR1");
    EXPECT_EQ(Call(sealb::EFCASS, "Ass+SNT+Upd"), 0);
    EXPECT_EQ(StoredText("Tcorr"), c.shown) << c.cut;
  }
  EXPECT_TRUE(Undefined("ThickRef"));
  // No curve chosen shows "None".
  Undef("Name");
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+SNT+Upd"), 0);
  EXPECT_EQ(StoredText("Tcorr"), "None");

  Txt("Name", "USR1");
  Txt("Tcorr", "Standard T curve");
  Real("ThickRefStdT", 32);
  Lines();
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+SNT+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Thickness correction assigned to SN-curve USR1"));
  EXPECT_THAT(Read("USR1").thi, ElementsAre(32, 32, 0.25f));
  Txt("Tcorr", "None");
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+SNT+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("No thickness correction assigned to SN-curve USR1"));
  EXPECT_THAT(Read("USR1").thi, ElementsAre(0, 0, 0));
  // A curve that is not there is reported by the thickness access.
  Txt("Name", "NOSUCH");
  EXPECT_EQ(Call(sealb::EFCASS, "Ass+SNT+Acc"), 1);
}

TEST_F(EnvfatSncCmdTest, DeletionAndListsOfCurves) {
  ASSERT_EQ(CreateCurve({"ZUSER", "User", "Default tail", "Aligned with second", 3, 100, 7}), 0);
  ASSERT_EQ(CreateCurve({"ALOGA", "LogA", "Default tail", "Aligned with second", 3, 13, 7}), 0);
  ASSERT_EQ(CreateCurve({"BUSER", "User", "Default tail", "Aligned with second", 3, 90, 7}), 0);
  // USER curves first, then LOGA ones, each group in key order.
  EXPECT_EQ(Call(sealb::EFCLST, "SNCuser+Fil"), 0);
  EXPECT_THAT(StoredNames("SNCuser", 16), ElementsAre("BUSER", "ZUSER", "ALOGA"));
  // With a stochastic curve the list is sorted.
  ASSERT_EQ(CreateCurve({"MSTO", "Stochastic", "Default tail", "Aligned with second", 3, 12.5f, 7,
                         0, 0, 0, 0.2f}),
            0);
  EXPECT_EQ(Call(sealb::EFCLST, "SNCuser+Fil"), 0);
  EXPECT_THAT(StoredNames("SNCuser", 16), ElementsAre("ALOGA", "BUSER", "MSTO", "ZUSER"));

  const std::int32_t total = Records("SNC.NAM");
  EXPECT_EQ(total, 135 + 4);
  EXPECT_EQ(Call(sealb::EFCLST, "SNCrvAll+Fil"), 0);
  EXPECT_EQ(StoredNames("SNCrvAll", 16).size(), static_cast<std::size_t>(total));
  EXPECT_EQ(Call(sealb::EFCLST, "SNCurve+Fil"), 0);
  EXPECT_EQ(StoredNames("SNCurve", 16).size(), static_cast<std::size_t>(total));
  // A group holds only its own curves.
  EXPECT_EQ(Call(sealb::EFCLST, "SNCrvRYX2010C203+Fil"), 0);
  const std::vector<std::string> group = StoredNames("SNCrvRYX2010C203", 16);
  EXPECT_EQ(group.size(), 53u);
  for (const std::string& n : group)
    EXPECT_EQ(Read(n).type.substr(0, 22), "LIBRARY-RYXRPC203-2010") << n;
  // A list name of no group.
  EXPECT_EQ(Call(sealb::EFCLST, "SNCrvXYZ+Fil"), 1);
  EXPECT_THAT(Levels(), ElementsAre(5));

  // Deleting two curves of which one is gone already: one line.
  Names("Name", {"ZUSER"}, 16);
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+SNC+Acc"), 0);
  Lines();
  Names("Name", {"ZUSER", "BUSER"}, 16);
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+SNC+Acc"), 0);
  EXPECT_THAT(Levels(), ElementsAre());
  EXPECT_THAT(Lines(), ElementsAre("SN-curve BUSER deleted"));
  EXPECT_EQ(Records("SNC.NAM"), total - 2);
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+SNC+Upd"), 0);
  EXPECT_TRUE(StoredNames("Name", 16).empty());
  EXPECT_EQ(Call(sealb::EFCDEL, "Del+SNC+Nam+Fil"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Callback to S/R EFDLSN is illegal. Action code:",
                                   "Del+SNC+Nam+Fil"));
}

}  // namespace
}  // namespace eftest
