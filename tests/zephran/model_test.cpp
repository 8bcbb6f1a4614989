// The wind model read at the module's first command: sizes, joints,
// members, modes, static cases and the source of the static wind loads.
#include <gtest/gtest.h>

#include "tests/zephran/wind_fixture.h"

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

class WindModelTest : public WindTest {};

TEST_F(WindModelTest, FirstCommandReadsTheModelWithLoadsOnTheResultsFile) {
  SmallModel(true);
  int status = -5;
  zephran::KWFCOM("Ass+Wnd+Str+Upd", status);
  const int level = LevelOf("Beam 103 is not a pipe.");
  const auto lines = Lines();
  EXPECT_EQ(status, 0);
  const auto& w = windState;
  EXPECT_EQ(w.NNODE, 4);
  EXPECT_EQ(w.NBEAM, 3);
  EXPECT_EQ(w.NMEMB, 2);
  EXPECT_EQ(w.NMODDM, 3);
  EXPECT_EQ(w.NSTAT, 3);
  EXPECT_EQ(w.NWDIR, 1);
  EXPECT_EQ(w.NWDIRF, 1);
  EXPECT_FLOAT_EQ(w.WDIRS[1], 90.0f);
  EXPECT_FLOAT_EQ(w.rawdir[1], 90.0f);
  EXPECT_EQ(w.iawdlc(1), 1);
  EXPECT_EQ(w.iawdlc(2), 2);
  EXPECT_EQ(w.iawdlc(3), 3);
  EXPECT_EQ(w.IWLSRC, 0);
  EXPECT_TRUE(LGIVEN(20));
  EXPECT_TRUE(LGIVEN(7));
  EXPECT_TRUE(LGIVEN(2));
  EXPECT_EQ(Pending("SetAppFlag"), std::vector<std::string>{"ReadQinFile"});
  EXPECT_EQ(Pending("ClrAppFlag"), std::vector<std::string>{"ReadFemFile"});
  EXPECT_TRUE(Contains(lines, "Beam 103 is not a pipe. Fatigue skipped, wind load accounted for")) << Joined(lines);
  EXPECT_EQ(level, 1);
  EXPECT_TRUE(Contains(lines, "Reading geometry data from Results Interface File R1.QIN"));
  EXPECT_TRUE(Contains(lines, "Reading loads from Results Interface File R1.QIN. Please wait...."));
  EXPECT_TRUE(Contains(lines, "Reading of R1.QIN completed"));
  EXPECT_TRUE(Contains(lines, "Reading of static wind loads from Results Interface File completed."));
  // The members, their sections and the modes.
  EXPECT_EQ(w.iamemb(1), 101);
  EXPECT_EQ(w.iamemb(2), 102);
  EXPECT_FLOAT_EQ(w.rasect(1, 2), 0.8f);
  EXPECT_FLOAT_EQ(w.rasect(2, 2), 0.04f);
  EXPECT_FLOAT_EQ(w.rasect(5, 1), 2.1e11f);
  EXPECT_FLOAT_EQ(w.rasect(8, 1), 10.0f);
  EXPECT_NEAR(w.rafreq(1), 0.5f, 1e-6f);
  EXPECT_NEAR(w.rafreq(2), 1.5f, 1e-6f);
  EXPECT_FLOAT_EQ(w.ramode(3 * 6 + 1, 2), 0.4f);
  EXPECT_FLOAT_EQ(w.racord(1, 3), 20.0f);
  // Static case table: load case, gust component, mark, direction, speed.
  EXPECT_FLOAT_EQ(w.rawslc(1, 2), 4.0f);
  EXPECT_FLOAT_EQ(w.rawslc(2, 3), 3.0f);
  EXPECT_FLOAT_EQ(w.rawslc(3, 1), 1.0f);
  EXPECT_FLOAT_EQ(w.rawslc(5, 1), 10.0f);
  EXPECT_FLOAT_EQ(w.rawslc(8, 3), 3.0f);
  // The fixed joint keeps its load out of the retained directions: Y of
  // joints 20, 30 and 40 (10 at each inner joint, 5 at the last).
  EXPECT_EQ(w.iabcnd(1), 1);
  EXPECT_EQ(w.NWRET, 3);
  EXPECT_EQ(w.iawdof(1, 1), 2);
  EXPECT_EQ(w.iawdof(1, 2), 2);
  EXPECT_FLOAT_EQ(w.rawsdp(1, 2), 10.0f);
  EXPECT_FLOAT_EQ(w.rawsdp(3, 3), 5.0f);
  EXPECT_FLOAT_EQ(w.rawsnl(2, 1, 1), 5.0f);
}

}  // namespace
}  // namespace windtest

namespace windtest {
namespace {

using zephran::LGIVEN;
using zephran::windState;

class WindSourceTest : public WindTest {};

// Without BELOAD1 records the static wind loads must come from the static
// wind-load file: its dialog is asked for and the flags are reversed.
TEST_F(WindSourceTest, FileWithoutLoadsAsksForTheStaticWindLoadFile) {
  SmallModel(false);
  int status = -5;
  zephran::KWFCOM("Cre+Wnd+Upd", status);
  const int level = LevelOf("Note! No wind loads");
  const auto lines = Lines();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(windState.IWLSRC, 1);
  EXPECT_TRUE(Contains(lines, "Note! No wind loads (BELOAD1 records) found on the R1.QIN file (requires RSEL "
                              "command in the Ulvare input). A L1.FEM file is required for reading the wind loads."))
      << Joined(lines);
  EXPECT_EQ(level, 1);
  std::optional<std::string> open;
  lorvix::LxAiGetTxt("OpenDialog", open);
  EXPECT_EQ(open.value_or(""), "KWCreWndLoa");
  EXPECT_EQ(Pending("SetAppFlag"), std::vector<std::string>{"ReadFemFile"});
  EXPECT_EQ(Pending("ClrAppFlag"), std::vector<std::string>{"ReadQinFile"});
  EXPECT_FALSE(Contains(lines, "Reading of static wind loads"));
  // No static wind loads until that file is read.
  EXPECT_FALSE(zephran::LGIVEN(7));
}

// A file without GPIPE records: the sizing reports it and the chain stops
// there, so nothing is allocated or read and no flag is set.
TEST_F(WindSourceTest, FileWithoutPipesStopsTheModelRead) {
  for (int k = 1; k <= 2; ++k) DbJoint(10 * k, k);
  Ident();
  Node(10, 1, {0, 0, 0});
  Node(20, 2, {1, 0, 0});
  Material(1, 2.1e11f);
  Beam(101, 1, 1, 2, 1, 1);
  acctest::ReadBack();
  int status = -5;
  zephran::KWFCOM("Def+Wnd+Wnp+Par+Upd", status);
  const int level = LevelOf("The beam elements must have pipe sections.");
  const auto lines = Lines();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(level, 2);
  EXPECT_TRUE(Contains(lines, "The beam elements must have pipe sections. No GPIPE records found on the Results "
                              "Interface File. Warning from GNRC73 called by KWRSIZ: No record of this type "
                              "Record identifier: GPIPE"))
      << Joined(lines);
  EXPECT_FALSE(LGIVEN(20));
  EXPECT_FALSE(windState.iainod.allocated);
  EXPECT_FALSE(Contains(lines, "Reading geometry data"));
  EXPECT_EQ(windState.IWLSRC, -1);
  EXPECT_TRUE(Pending("SetAppFlag").empty());
  EXPECT_EQ(Pending("ClrAppFlag"), (std::vector<std::string>{"ReadFemFile", "ReadQinFile"}));
  // A later command rebuilds nothing and reads nothing again.
  zephran::KWFCOM("Def+Wnd+Wnp+Par+Upd", status);
  EXPECT_FALSE(Contains(Lines(), "GPIPE"));
}

// A failed allocation of the model arrays is reported and stops the chain:
// nothing is read into arrays that are not there.
TEST_F(WindSourceTest, FailedAllocationStopsTheModelRead) {
  SmallModel(true);
  windState.failArray = "racord";
  int status = -5;
  zephran::KWFCOM("Ass+Wnd+Upd", status);
  const int level = LevelOf("/KWARR1/ ERROR IN MEMORY ALLOCATION");
  const auto lines = Lines();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(level, 2);
  EXPECT_FALSE(Contains(lines, "Reading geometry data")) << Joined(lines);
  EXPECT_FALSE(LGIVEN(20));
  EXPECT_EQ(windState.IWLSRC, -1);
  EXPECT_EQ(Pending("ClrAppFlag"), (std::vector<std::string>{"ReadFemFile", "ReadQinFile"}));
}

// The water depth of the static cases: the sizing lists it as read, while
// the run's depth and still-water level take its nearest whole number.
TEST_F(WindSourceTest, WaterDepthOfTheRunIsItsNearestWholeNumber) {
  SmallModel(true, 30.4f);
  int status = 0;
  zephran::KWFCOM("Ass+Wnd+Upd", status);
  Lines();
  EXPECT_EQ(windState.NDEPTH, 1);
  EXPECT_FLOAT_EQ(windState.rawdep[1], 30.4f);
  EXPECT_FLOAT_EQ(windState.WD, 30.0f);
  EXPECT_FLOAT_EQ(windState.rawslc(10, 1), -30.0f);
  const auto states = Pending("SetAppState");
  EXPECT_NE(std::find(states.begin(), states.end(), "WDepth"), states.end());
  std::vector<float> depths;
  int count = 0;
  zephran::KWFCOM("WaterDepth+Fil", status);
  lorvix::LxAiGetRvc("WaterDepth", depths, count);
  EXPECT_EQ(depths, std::vector<float>{30.4f});
}

// The first command may be a list fill: the model is read first, then the
// list is filled; a file without water depths leaves that list undefined.
TEST_F(WindSourceTest, ListFillAsFirstCommandReadsTheModelFirst) {
  SmallModel(true);
  int status = -5;
  zephran::KWFCOM("WindDirection+Fil", status);
  EXPECT_EQ(status, 0);
  std::vector<float> dirs;
  int count = 0;
  ASSERT_EQ(lorvix::LxAiGetRvc("WindDirection", dirs, count), 0);
  EXPECT_EQ(dirs, std::vector<float>{90.0f});
  zephran::KWFCOM("WaterDepth+Fil", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lorvix::LxAiGetType("WaterDepth").value_or(""), "UND");
}

// The settings of the module: created with their defaults on a new
// database, kept where the database holds them already.
TEST_F(WindSourceTest, FirstCallCreatesSettingsAndKeepsExistingOnes) {
  std::int32_t st = 0;
  setlb::DANWTC("FIL LIF NAME", strlib::FText<80>("MYLOADS").view(), " ", st);
  SmallModel(true);
  int status = 0;
  zephran::KWFCOM("Pri+Wnd+Upd", status);
  strlib::FText<80> name, ext;
  strlib::FText<16> curve;
  setlb::DAGETC("FIL LIF NAME", name.span());
  setlb::DAGETC("FIL LIF EXT", ext.span());
  setlb::DAGETC("DEFAULT WIND SN CURVE", curve.span());
  EXPECT_EQ(name.trimmed(), "MYLOADS");
  EXPECT_EQ(ext.trimmed(), ".FEM");
  EXPECT_EQ(curve.trimmed(), "DOE-T");
  // The module's defaults of the first call.
  EXPECT_EQ(windState.ISPEC, 2);
  EXPECT_EQ(windState.ICOHF, 2);
  EXPECT_EQ(windState.IWTYPE, 2);
  EXPECT_EQ(windState.IWBAND, 1);
  EXPECT_FLOAT_EQ(windState.XLUH, 1800.0f);
  EXPECT_FLOAT_EQ(windState.CGEN[0][1], 8.0f);
  EXPECT_FLOAT_EQ(windState.CGEN[2][2], 6.0f);
  EXPECT_EQ(windState.SCFTYP.trimmed(), "EFTHYMIOU");
  for (int k = 1; k <= 20; ++k) {
    const bool start = k == 2 || k == 7 || k == 9 || k == 11 || k == 13 || k == 14 || k == 17 || k == 18 || k == 19 || k == 20;
    EXPECT_EQ(LGIVEN(k), start) << k;  // 2 and 20: the file's directions, a model read without error
  }
}

}  // namespace
}  // namespace windtest
