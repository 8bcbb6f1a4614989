// The vortex-shedding damage of a member summed with its SN curve read from
// a model database, and the vortex-shedding run of a wind fatigue analysis
// on the K joint of the buffeting tests, through the analysis of one run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/envfat/envfat_fixture.h"
#include "tests/kavul/kavul_fixture.h"
#include "tests/kavul/kjoint_fixture.h"
#include "kavul/kwscf.h"
#include "kavul/kwvort.h"

namespace kavultest {
namespace {

using kavul::kavulScf;
using kavul::kavulState;
using kavul::kavulVortex;

// A model database whose common directory holds the built-in SN curves.
class VortexDbTest : public eftest::EnvfatTest, public ModelTables {
 protected:
  void SetUp() override {
    eftest::EnvfatTest::SetUp();
    kavul::KavulResetForTest();
    kavul::KavulScfResetForTest();
    kavul::KavulVortexResetForTest();
    for (int u : {15, 16}) fio::OpenMemory(u, fio::Form::Formatted);
    fio::OpenMemory(27, fio::Form::Unformatted);
  }
  using ModelTables::Records;
  void TearDown() override {
    for (int u : {15, 16, 27}) fio::Close(u);
    kavul::KavulVortexResetForTest();
    kavul::KavulScfResetForTest();
    kavul::KavulResetForTest();
    eftest::EnvfatTest::TearDown();
  }
  // One point of amplitude 5e7 (range 1e8) in one bin at the critical
  // speed, all of the time, shedding once a second.
  static float Damage(float t, int& st) {
    const std::array<float, 1> s = {5e7f}, pb = {1.0f}, u = {5.0f};
    std::array<float, 1> dam = {-1};
    kavul::VDAMCL(s, 1, 1, dam, pb, t, 1.0f, 5.0f, u, st);
    return dam[0];
  }
};

TEST_F(VortexDbTest, TheCurveIsReadShiftedAndTheDirectoryKept) {
  strlib::FText<72> type, text;
  strlib::FText<20> o1, o2;
  std::array<float, 10> raw{};
  std::array<float, 3> thi{};
  std::int32_t npar = 10, st = 0;
  sealb::EFGSNC("DOE-T", type.span(), text.span(), o1.span(), o2.span(), raw, npar, thi, st);
  ASSERT_EQ(st, 0);
  EnterDirectory(2, {});
  kavulScf.SNCNAM.assign("DOE-T");
  kavulVortex.EVORT = 2.0e11f;
  int status = 9;
  const float dam = Damage(0.05f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(CurrentDirectory(), 2);
  // The curve at the member's modulus: S1' = S1 x 2.0 / 2.1; a range above
  // it costs (DS TF / S1')^m1 / N1 a cycle, TF = (0.05 / tref)^k.
  const double s1 = raw[1] * 2.0 / 2.1, tf = std::pow(0.05 / thi[0], thi[2]);
  EXPECT_NEAR(kavulVortex.SNPAR[2], s1, s1 * 1e-6);
  const double g = std::pow(1e8 * tf / s1, raw[0]) / std::pow(10.0, raw[2]);
  EXPECT_NEAR(dam, 31557600.0 * g, 31557600.0 * g * 1e-4);
  // A model in millimetres: a library curve keeps its stresses and its
  // thickness data in metres, as the member's thickness is.
  kavulState.UNITF = 0.001f;
  EXPECT_NEAR(Damage(0.05f, status), dam, dam * 1e-5);
  EXPECT_EQ(kavulVortex.SNTHK[1], thi[0]);
  Messages();
  // A curve the database does not hold: an error, the directory kept.
  kavulScf.SNCNAM.assign("NOCURVE");
  Damage(0.05f, status);
  EXPECT_NE(status, 0);
  EXPECT_NE(Joined(Messages()).find("Error return from VDAMCL"), std::string::npos);
  EXPECT_EQ(CurrentDirectory(), 2);
}

// The K joint 105 in the vortex-shedding run alone, its brace 105-201 the
// long tube that locks in.
class VortexRunTest : public VortexDbTest {
 protected:
  void SetUp() override {
    VortexDbTest::SetUp();
    joint.SetUp(*this);
    LongBraceVortexData();
    kavulState.LOADTY = 3;
    kavulState.PRDLIM = 1e-10f;
    kavulVortex.assignedScf = {{105, 201, strlib::FText<4>("VX01")}};
    // Rows of the applied SCF table, as the wind module sizes it.
    kavulScf.applied.resize(4);
  }
  KJointRun joint;
};

TEST_F(VortexRunTest, TheVortexRunOfTwoDirections) {
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::string m = Joined(Messages());
  EXPECT_NE(m.find("Vortex shedding wind fatigue analysis started."), std::string::npos) << m;
  EXPECT_NE(m.find("- Wind direction 2, angle = 120"), std::string::npos) << m;
  EXPECT_NE(m.find("Processing joint 105, Analysis plane 1: 4 elements connected"), std::string::npos) << m;
  EXPECT_EQ(m.find("Error"), std::string::npos) << m;
  kavul::KavulVortex& v = kavulVortex;
  // Both braces are entries, in the order the joint lists them; the long
  // brace has damage at its end and its centre, the short one none.
  EXPECT_EQ(v.IVCON(1, 1), 105);
  EXPECT_EQ(v.IVCON(2, 1), 201);
  EXPECT_EQ(v.IVCON(3, 1), 1);
  EXPECT_EQ(v.IVCON(2, 2), 202);
  EXPECT_GT(v.VDMAX(1), 0.0f);
  EXPECT_GT(v.VCMAX(1), 0.0f);
  EXPECT_EQ(v.VDMAX(2), 0.0f);
  EXPECT_EQ(v.IVCON(6, 1), 1);  // one fixity step
  EXPECT_EQ(v.IVCON(7, 1), 1);
  float big = 0.0f;
  for (int h = 1; h <= 16; ++h) big = std::max(big, v.VDAM(h, 1, 1, 1));
  EXPECT_EQ(big, 1.0f);  // relative to its largest
  EXPECT_EQ(kavulState.RUNTYP.trimmed(), "VORTEX");
  const std::vector<std::string> r = Records(15);
  for (const char* title :
       {"VORTEX INDUCED MEMBER END DAMAGE TABLE FOR WIND DIRECTION 1, 30.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
        "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR WIND DIRECTION 2, 120.0 DEG. (PRINT OF DAMAGE > 1.000E-10)",
        "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
        "20 WORST VORTEX INDUCED MEMBER CENTRE DAMAGES - ALL WIND  DIRECTIONS (PRINT OF DAMAGE > 1.000E-10)",
        "VORTEX INDUCED DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES"})
    EXPECT_TRUE(Has(r, title)) << title;
  // The lives of the long brace: two records.
  EXPECT_EQ(fio::MemoryContents(27).size(), 64u);
}

TEST_F(VortexRunTest, OneDirectionPrintsNoDirectionTablesNorNarrowBand) {
  kavulState.IWDIRL = 1;
  EXPECT_EQ(kavul::AnalyseWindFatigue(), 0);
  const std::vector<std::string> r = Records(15);
  EXPECT_FALSE(Contains(r, "FOR WIND DIRECTION 1"));
  EXPECT_FALSE(Contains(r, "NARROW BAND"));
  EXPECT_TRUE(Has(r, "VORTEX INDUCED DAMAGE EVALUATED FOR 2 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES"));
  EXPECT_GT(kavulVortex.VDMAX(1), 0.0f);
}

TEST_F(VortexRunTest, ASingleBracePrintsItsMemberTables) {
  ASSERT_EQ(kavul::AnalyseWindFatigue(), 0);
  Records(15);
  fio::OpenMemory(15, fio::Form::Formatted);
  // The single brace 105-201 in the first direction, on the connections
  // the run has built.
  kavulState.IANCAS = 1;
  kavulState.LOADTY = 1;
  kavulState.IWDIRL = 1;
  kavulState.IBRACE = 21;
  kavulState.NJENT = 1;
  kavulState.JENT[1] = {105, 201, 105, 1, 1, 2, 1, 1};
  kavulState.IPLANE = 4;
  int st = 9;
  kavul::VORDAM(4, st);
  EXPECT_EQ(st, 0);
  std::vector<std::string> r = Records(15);
  for (const char* title : {"  VORTEX INDUCED DAMAGE TABLE FOR CHORDSIDE MEMBER END NODES      105     201",
                            "  VORTEX INDUCED DAMAGE TABLE FOR BRACESIDE MEMBER END NODES      105     201",
                            "VORTEX INDUCED DAMAGE TABLE FOR MEMBER CENTRE - END NODES      105     201"})
    EXPECT_TRUE(Has(r, title)) << title;
  EXPECT_NE(Joined(Messages()).find("Processing joint 105, Analysis plane 1: Brace 21"), std::string::npos);
  EXPECT_EQ(kavulState.IPLANE, 4);
  // A brace that is not in the plane: the run ends quietly without tables.
  fio::OpenMemory(15, fio::Form::Formatted);
  kavulState.JENT[1].otherEnd = 999;
  kavul::VORDAM(4, st);
  EXPECT_EQ(st, 0);
  r = Records(15);
  EXPECT_FALSE(Contains(r, "VORTEX INDUCED MEMBER END DAMAGE TABLE"));
  EXPECT_NE(Joined(Messages()).find("Processing joint 105, Analysis plane 1: Brace 21 is not in the analysis plane"),
            std::string::npos);
  EXPECT_EQ(kavulState.IPLANE, 4);
}

}  // namespace
}  // namespace kavultest
