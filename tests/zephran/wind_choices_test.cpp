// The wind load type, profile, spectrum and coherence model of the run.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

// Each test writes dialog values into the store by identifier, sends an accept command through
// KWFCOM and compares the codes that arrive in windState. SetUp reads the small model first, so
// the commands run with a model already in place. Values stay in the store and in windState
// between commands, so the steps inside a test depend on their order: a later accept starts from
// what the earlier ones left behind.
class WindChoicesTest : public WindTest {
 protected:
  void SetUp() override {
    WindTest::SetUp();
    ReadSmallModel();
  }
  static void Text(const char* ident, std::string_view value) {
    int vs = 0;
    lorvix::XSPTXT(ident, value, vs);
  }
  static void Toggle(const char* ident, bool on) {
    int vs = 0;
    lorvix::XSPLOG(ident, strlib::ToLogical(on), vs);
  }
  static void Real(const char* ident, float v) {
    int vs = 0;
    lorvix::XSPREA(ident, v, vs);
  }
  static int Command(std::string_view action) {
    // Starts at a value that no test expects, so a command that leaves the status untouched cannot
    // pass for 0 or 1.
    int status = -5;
    zephran::KWFCOM(action, status);
    return status;
  }
};

TEST_F(WindChoicesTest, WindTypeAndItsBand) {
  EXPECT_FALSE(LGIVEN(8));
  Text("WndTyp", "Vortex shedding");
  Text("WndBnd", "Narrow");
  EXPECT_EQ(Command("Ass+Wnd+Typ+Acc"), 0);
  EXPECT_EQ(windState.IWTYPE, 3);
  EXPECT_EQ(windState.IWBAND, 2);
  EXPECT_TRUE(LGIVEN(8));
  Text("WndTyp", "Wind buffeting");
  EXPECT_EQ(Command("Ass+Wnd+Typ+Acc"), 0);
  EXPECT_EQ(windState.IWTYPE, 2);
  EXPECT_EQ(windState.IWBAND, 2) << "buffeting keeps the band";
  Text("WndTyp", "Wind buffeting and vortex shedding");
  // The combined type takes its band from WndBan: the code becomes 3 for Broad although WndBnd
  // still holds Narrow.
  Text("WndBan", "Broad");
  EXPECT_EQ(Command("Ass+Wnd+Typ+Acc"), 0);
  EXPECT_EQ(windState.IWTYPE, 1);
  EXPECT_EQ(windState.IWBAND, 3);
  // An unknown text gets the same code 2 as wind buffeting, and the command still returns 0.
  Text("WndTyp", "Something else");
  EXPECT_EQ(Command("Ass+Wnd+Typ+Acc"), 0);
  EXPECT_EQ(windState.IWTYPE, 2);
  // A band the store cannot give: status 1, and the type is not given.
  Text("WndTyp", "Wind buffeting and vortex shedding");
  lorvix::LxAiDelete("WndBan");
  EXPECT_EQ(Command("Ass+Wnd+Typ+Acc"), 1);
  EXPECT_FALSE(LGIVEN(8));
}

TEST_F(WindChoicesTest, ProfileAndItsFactors) {
  Text("WndPrf", "NORSOK extreme wind");
  Real("TT0", 0.0f);
  EXPECT_EQ(Command("Ass+Wnd+Prf+Acc"), 0);
  EXPECT_EQ(windState.WPROF, 2.0f);
  EXPECT_EQ(windState.TT0, 1.0f);
  Text("WndPrf", "NORSOK normal wind");
  Real("TT0", 2.5f);
  EXPECT_EQ(Command("Ass+Wnd+Prf+Acc"), 0);
  EXPECT_EQ(windState.WPROF, 1.0f);
  EXPECT_EQ(windState.TT0, 2.5f);
  for (const char* api : {"API", "KAVUL"}) {
    Text("WndPrf", api);
    Real("FGU", 1.4f);
    EXPECT_EQ(Command("Ass+Wnd+Prf+Acc"), 0);
    EXPECT_EQ(windState.WPROF, 0.0f) << api;
    EXPECT_EQ(windState.FGU, 1.4f) << api;
  }
  Text("WndPrf", "Unknown");
  Real("FGU", 3.0f);
  EXPECT_EQ(Command("Ass+Wnd+Prf+Acc"), 0);
  EXPECT_EQ(windState.FGU, 1.4f) << "nothing changes";
}

TEST_F(WindChoicesTest, SpectrumTakesItsScaleAndGustComponents) {
  windState.XLUH = 2000.0f;
  Text("WndSpc", "Harris");
  // With lateral off and vertical on, the loop of first 1, last 3 and step 2 visits components 1
  // and 3 and skips 2.
  Toggle("WndGusLat", false);
  Toggle("WndGusVer", true);
  EXPECT_EQ(Command("Ass+Wnd+Spc+Acc"), 0);
  EXPECT_EQ(windState.ISPEC, 1);
  EXPECT_EQ(windState.XLU, 2000.0f);
  EXPECT_EQ((std::array<int, 3>{windState.IGCF, windState.IGCL, windState.IGCS}), (std::array<int, 3>{1, 3, 2}));
  windState.XLUH = 2500.0f;
  EXPECT_EQ(windState.XLU, 2000.0f) << "the scale is copied at the accept";
  // The dialog shows the components as accepted.
  Toggle("WndGusLat", true);
  Toggle("WndGusVer", false);
  EXPECT_EQ(Command("Ass+Wnd+Spc+Upd"), 0);
  strlib::Logical lat = -1, ver = 0;
  int vs = 0;
  lorvix::XSGLOG("WndGusLat", lat, vs);
  lorvix::XSGLOG("WndGusVer", ver, vs);
  EXPECT_FALSE(strlib::IsTrue(lat));
  EXPECT_TRUE(strlib::IsTrue(ver));
  struct Case {
    bool lat, ver;
    std::array<int, 3> loop;
  };
  for (const Case& c : {Case{true, true, {1, 3, 1}}, Case{true, false, {1, 2, 1}}, Case{false, false, {1, 1, 1}}}) {
    Text("WndSpc", "NPD");
    Toggle("WndGusLat", c.lat);
    Toggle("WndGusVer", c.ver);
    EXPECT_EQ(Command("Ass+Wnd+Spc+Acc"), 0);
    EXPECT_EQ((std::array<int, 3>{windState.IGCF, windState.IGCL, windState.IGCS}), c.loop) << c.lat << c.ver;
    EXPECT_EQ(windState.ISPEC, 3);
    // XLUH is 2500 by now, so an unchanged 2000 shows that this spectrum does not copy it.
    EXPECT_EQ(windState.XLU, 2000.0f) << "NPD leaves the scale";
  }
  Text("WndSpc", "Davenport");
  EXPECT_EQ(Command("Ass+Wnd+Spc+Acc"), 0);
  EXPECT_EQ(windState.XLU, 1200.0f);
  EXPECT_TRUE(LGIVEN(9));
}

TEST_F(WindChoicesTest, CoherenceModelByItsLabel) {
  const std::pair<std::string_view, int> cases[] = {
      {"General   ", 2}, {"KAVUL", 0}, {"Davenport", 1}, {"NPD", 3}, {"Other", 2}};
  for (const auto& [label, code] : cases) {
    // Reset before each label, so that a code left by the previous one cannot pass.
    windState.ICOHF = -1;
    Text("CohFun", label);
    EXPECT_EQ(Command("Ass+Wnd+Coh+Acc"), 0);
    EXPECT_EQ(windState.ICOHF, code) << label;
  }
}

}  // namespace
}  // namespace windtest
