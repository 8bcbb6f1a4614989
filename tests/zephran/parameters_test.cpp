// The wind parameters, coherence coefficients, bent-can damage switch,
// vortex-shedding parameters and default member fixities.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// Each test fills dialog fields through lorvix, runs a command string through KWFCOM, and then
// checks windState, the LGIVEN flags and the told lines. The small model is read first for every
// test, so a test starts from that model's stored values and not from those another test accepted.
class WindParametersTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  // The status starts at -5, so a call that leaves it untouched cannot pass for the 0 or 1 that
  // the tests expect.
  static int Command(std::string_view action) {
    int status = -5;
    zephran::KWFCOM(action, status);
    return status;
  }
  static void PutReal(const char* ident, float v) {
    int vs = 0;
    lorvix::XSPREA(ident, v, vs);
  }
  static void PutText(const char* ident, std::string_view t) {
    int vs = 0;
    lorvix::XSPTXT(ident, t, vs);
  }
  static void PutInt(const char* ident, int v) {
    int vs = 0;
    lorvix::XSPINT(ident, v, vs);
  }
  // Good wind parameters, with the fields given changed.
  static void Parameters(const std::vector<std::pair<const char*, float>>& reals = {},
                         std::string_view sn = "DOE-T", std::string_view scheme = "EFTHYMIOU") {
    const std::vector<std::pair<const char*, float>> good = {
        {"Cc", 8.0f},   {"Kappa", 0.0015f}, {"XluD", 1200.0f},     {"XluH", 1800.0f},     {"DefScf", 1.5f},
        {"Damp", 0.01f}, {"LoD", 10.0f},    {"AngTol", 15.0f}, {"PriDamLim", 1e-10f}, {"EpsWndFrc", 1e-5f},
        {"EpsCoh", 1e-3f}};
    // The good values go in first and the changed ones after them, so a field named in both ends
    // up with the changed value. A test therefore lists just the fields it is about, as in Cc = 0
    // with all others good.
    for (const auto& [id, v] : good) PutReal(id, v);
    for (const auto& [id, v] : reals) PutReal(id, v);
    PutText("DefSN", sn);
    PutText("DefScfTyp", scheme);
  }
};

TEST_F(WindParametersTest, GoodParametersAreStoredAndGiven) {
  Parameters();
  EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Acc"), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(LGIVEN(1));
  EXPECT_EQ(windState.CC, 8.0f);
  EXPECT_EQ(windState.DEFSN.trimmed(), "DOE-T");
  EXPECT_EQ(windState.SCFMIN, 1.5f);
  EXPECT_EQ(windState.ANGTOL, 15.0f);
  EXPECT_EQ(windState.EPSWF, 1e-5f);
}

TEST_F(WindParametersTest, ZeroCoherenceConstantIsAnInputError) {
  Parameters({{"Cc", 0.0f}});
  // An input error still gives status 0. What tells a refused accept from a good one is the told
  // line and LGIVEN(1), so a test of the status alone would prove nothing here.
  EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Acc"), 0);
  // The level is looked up before Lines() is called, and every test here that checks both keeps
  // this order.
  const int level = LevelOf("Define Wind Parameters input error:");
  EXPECT_TRUE(Contains(Lines(), "Define Wind Parameters input error: The coherence function constant is zero."));
  EXPECT_EQ(level, 1);
  EXPECT_EQ(windState.CC, 0.0f);
  EXPECT_FALSE(LGIVEN(1));
  EXPECT_EQ(windState.DAMPR, 0.01f) << "the fields after it are taken";
}

TEST_F(WindParametersTest, LimitsAreClampedSilently) {
  struct Case {
    float eps, coh, epsStored, cohStored;
  };
  // The two limits differ at the top: 1.5 becomes the largest float below 1 for EpsWndFrc, but
  // exactly 1 for EpsCoh. At the bottom both zero and a negative value become 1.0e-20, so neither
  // stored tolerance can be zero. The 0.5 in the last case lies inside the range and is stored
  // unchanged.
  for (const Case& c : {Case{1.5f, 1.5f, std::nextafter(1.0f, 0.0f), 1.0f}, Case{0.0f, 0.0f, 1.0e-20f, 1.0e-20f},
                        Case{-2.0f, 0.5f, 1.0e-20f, 0.5f}}) {
    Parameters({{"EpsWndFrc", c.eps}, {"EpsCoh", c.coh}});
    EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Acc"), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(windState.EPSWF, c.epsStored) << c.eps;
    EXPECT_EQ(windState.EPSCOH, c.cohStored) << c.coh;
    EXPECT_TRUE(LGIVEN(1));
  }
  Parameters({{"EpsWndFrc", 1.5f}});
  Command("Def+Wnd+Wnp+Par+Acc");
  // The bit pattern pins the upper limit exactly: 0x3F800000 is 1.0f, and 0x3F7FFFFF is the float
  // one step below it. A decimal in the message could round to 1 and hide the difference.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(windState.EPSWF), 0x3F7FFFFFu);
}

TEST_F(WindParametersTest, UnknownSchemeBecomesEfthymiouWithAWarning) {
  Parameters({}, "DOE-T", "ORIG");
  EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Acc"), 0);
  const int level = LevelOf("Define Wind Parameters input error: Default");
  EXPECT_TRUE(Contains(Lines(), "Define Wind Parameters input error: Default SCF scheme must be EFTHYMIOU or "
                                "LLOYDS Default SCF scheme is set to EFTHYMIOU"));
  // Level 0 goes with a value that was replaced and accepted, so LGIVEN(1) is set. The zero
  // coherence constant is told at level 1 and leaves the flag off.
  EXPECT_EQ(level, 0);
  EXPECT_EQ(windState.SCFDEF.trimmed(), "EFTHYMIOU");
  EXPECT_TRUE(LGIVEN(1));
}

// A newly chosen default scheme overrules the joint SCF assignment's; the
// same one accepted again does not.
TEST_F(WindParametersTest, NewDefaultSchemeOverrulesTheCurrentOne) {
  windState.SCFTYP.assign("KUANG");
  Parameters({}, "DOE-T", "  LLOYDS");
  Command("Def+Wnd+Wnp+Par+Acc");
  EXPECT_EQ(windState.SCFTYP.trimmed(), "LLOYDS");
  // The stored default is LLOYDS by now, so the second accept changes nothing and KUANG survives.
  // The first accept gave the name with two leading blanks, so the blanks must not count when old
  // and new are compared.
  windState.SCFTYP.assign("KUANG");
  Parameters({}, "DOE-T", "LLOYDS");
  Command("Def+Wnd+Wnp+Par+Acc");
  EXPECT_EQ(windState.SCFTYP.trimmed(), "KUANG");
}

TEST_F(WindParametersTest, UnknownSnCurveKeepsTheDialog) {
  // A good accept comes first, so that the old values (1.5 and 0.01) are known and differ from the
  // 2.5 and 0.05 sent with the unknown curve.
  Parameters();
  Command("Def+Wnd+Wnp+Par+Acc");
  Lines();
  Parameters({{"DefScf", 2.5f}, {"Damp", 0.05f}}, "NOSUCH");
  EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Acc"), 1);
  EXPECT_TRUE(Contains(Lines(), "SN curve NOSUCH does not exist."));
  EXPECT_FALSE(LGIVEN(1));
  // The refused name reaches windState.DEFSN, but the fields beside it keep the values of the
  // first accept. The default kept in setlb also stays at DOE-T, so after a refusal the two places
  // hold different names.
  EXPECT_EQ(windState.DEFSN.trimmed(), "NOSUCH");
  EXPECT_EQ(windState.SCFMIN, 1.5f);
  EXPECT_EQ(windState.DAMPR, 0.01f);
  strlib::FText<16> curve;
  setlb::DAGETC("DEFAULT WIND SN CURVE", curve.span());
  EXPECT_EQ(curve.trimmed(), "DOE-T");
}

TEST_F(WindParametersTest, UpdateShowsTheStoredValues) {
  // No Parameters() call comes before this, so the fields are filled from the stored values alone.
  EXPECT_EQ(Command("Def+Wnd+Wnp+Par+Upd"), 0);
  std::optional<std::string> sn, scheme;
  lorvix::LxAiGetTxt("DefSN", sn);
  lorvix::LxAiGetTxt("DefScfTyp", scheme);
  EXPECT_EQ(strlib::Trimmed(sn.value_or("")), "DOE-T") << "a blank curve shows the default";
  EXPECT_EQ(strlib::Trimmed(scheme.value_or("")), "EFTHYMIOU");
  float xlud = 0.0f;
  int vs = 0;
  lorvix::XSGREA("XluD", xlud, vs);
  EXPECT_EQ(xlud, 1200.0f);
}

TEST_F(WindParametersTest, NegativeCoherenceCoefficientKeepsTheOldValue) {
  Parameters();
  Command("Def+Wnd+Wnp+Par+Acc");
  // The update fills the whole coherence dialog first. The two puts after it then change just Cy
  // lateral and Cz vertical, and the accept reads the stored values back for the rest.
  EXPECT_EQ(Command("Def+Wnd+Coh+Par+Upd"), 0);
  PutReal("CyLat", -1.0f);
  PutReal("CzVer", 4.0f);
  EXPECT_EQ(Command("Def+Wnd+Coh+Par+Acc"), 0);
  const int level = LevelOf("Define Coherence Parameters input error:");
  EXPECT_TRUE(Contains(Lines(), "Define Coherence Parameters input error: Constant Cy lateral is negative."));
  EXPECT_EQ(level, 1);
  // Each coefficient is judged by itself: the negative one keeps its old 6.0, while the 4.0
  // accepted in the same call is stored.
  EXPECT_EQ(windState.CGEN[1][1], 6.0f);
  EXPECT_EQ(windState.CGEN[2][2], 4.0f);
  EXPECT_FALSE(LGIVEN(1)) << "cleared although the parameters were accepted";
}

TEST_F(WindParametersTest, BentCanDamageSwitch) {
  PutText("BentCanDam", "Off");
  EXPECT_EQ(Command("Def+Wnd+Wnp+Bnt+Acc"), 0);
  // The sense is turned round between dialog and state: "Off" sets BCOFF to true and "On" sets it
  // to false.
  EXPECT_TRUE(windState.BCOFF);
  EXPECT_EQ(Command("Def+Wnd+Wnp+Bnt+Upd"), 0);
  std::optional<std::string> shown;
  lorvix::LxAiGetTxt("BentCanDam", shown);
  EXPECT_EQ(shown.value_or(""), "Off");
  PutText("BentCanDam", "On");
  Command("Def+Wnd+Wnp+Bnt+Acc");
  EXPECT_FALSE(windState.BCOFF);
}

TEST_F(WindParametersTest, VortexParametersThatWouldDivideByZeroAreRefused) {
  const std::pair<const char*, float> good[] = {{"AirDns", 1.225f}, {"AirVis", 0.000015f}, {"AddMas", 1.0f},
                                                {"Strhal", 0.2f},   {"TrnRey", 4.0f},      {"TrbRat", 0.1f},
                                                {"EMod", 2.1e11f},  {"MatDns", 7380.0f},   {"CoaTck", 1e-4f},
                                                {"CoaDns", 1245.0f}, {"MidScf", 1.6f}};
  for (const auto& [id, v] : good) PutReal(id, v);
  EXPECT_EQ(Command("Def+Wnd+Vtp+Par+Acc"), 0);
  EXPECT_TRUE(LGIVEN(15));
  EXPECT_EQ(windState.STRHAL, 0.2f);
  // The other ten fields still hold their good values, so the zero Strouhal number is the one
  // reason for the refusal. LGIVEN(15) was set by the accept before, which shows that a refusal
  // clears it.
  PutReal("Strhal", 0.0f);
  EXPECT_EQ(Command("Def+Wnd+Vtp+Par+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "The Strouhal number is less or equal to zero."));
  EXPECT_FALSE(LGIVEN(15));
}

TEST_F(WindParametersTest, DefaultFixities) {
  PutReal("FixDefLbf", 0.2f);
  PutReal("FixDefUbf", 0.6f);
  PutInt("FixDefStp", 1);
  EXPECT_EQ(Command("Def+Wnd+Vtp+Def+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "Default vortex fixity steps = 1, upper bound default fixity is ignored."));
  // With a single step there is no range to cover, so the upper bound takes the lower bound's 0.2
  // and the 0.6 given is dropped.
  EXPECT_EQ(windState.FIXHI, 0.2f);
  EXPECT_TRUE(LGIVEN(16));
  // The flag is cleared by hand because the accept above set it. Otherwise the last check could
  // not tell a flag left alone from one set again.
  LGIVEN(16) = false;
  PutReal("FixDefLbf", 0.6f);
  PutReal("FixDefUbf", 0.2f);
  PutInt("FixDefStp", 3);
  EXPECT_EQ(Command("Def+Wnd+Vtp+Def+Acc"), 0);
  EXPECT_TRUE(Contains(Lines(), "Lower bound default fixity: 0.6 is larger than upper bound 0.2. Correct input."));
  // Crossed bounds are told, yet the lower bound and the step count are stored all the same.
  // LGIVEN(16) is what shows that the input was not taken as complete.
  EXPECT_EQ(windState.FIXLO, 0.6f);
  EXPECT_EQ(windState.NFIXST, 3);
  EXPECT_FALSE(LGIVEN(16)) << "left as it was";
}

}  // namespace
}  // namespace windtest
