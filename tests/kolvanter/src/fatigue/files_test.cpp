// The dump files of a fatigue run: which are opened, the end tables of a
// time-history run, the opening failure, and the closing.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/registry/regstate.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"
#include "tests/kolvanter/src/fatigue/fatigue_fixture.h"
#include "tests/platform/temp_dir.h"

namespace fattest {
namespace {

using kolvanter::session::kvunit;
using Kind = fat::FatigueRunKind;

class RunFiles : public FatigueTest {
 protected:
  void SetUp() override {
    FatigueTest::SetUp();
    folder.emplace();
    kvunit.dmpnam.assign("");
    kvunit.ldmp.fill(0);
    kvunit.ldmpon = kvunit.ltimdm = kvunit.ltimst = kvunit.ltimrg = kvunit.ltimon = kvunit.lthfil = 0;
  }
  void TearDown() override {
    folder.reset();
    FatigueTest::TearDown();
  }
  static bool Exists(const char* name) { return std::filesystem::exists(name); }
  static std::vector<std::string> FileLines(const char* name) { return FatigueFileLines(name); }
  std::optional<FatigueFolder> folder;
};

TEST_F(RunFiles, StochasticRunWithTheExceedanceDumpOnly) {
  kvunit.ldmp[0] = strlib::kTrue;  // exceedance probability
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kStochastic, 1), 0);
  EXPECT_EQ(std::string(kvunit.dmpnam.trimmed()), "KOLVANTER");
  EXPECT_EQ(fat::FatigueFilesClose(Kind::kStochastic, 1), 0);
  EXPECT_TRUE(Exists("KOLVANTER.PEX"));
  EXPECT_FALSE(Exists("KOLVANTER.DMP"));
}

TEST_F(RunFiles, DeterministicRunWithItsDumps) {
  kvunit.dmpnam.assign("JACKET");
  kvunit.ldmp[9] = strlib::kTrue;  // stress-range distribution
  kvunit.ldmpon = strlib::kTrue;
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kDeterministic, 1), 0);
  EXPECT_EQ(fat::FatigueFilesClose(Kind::kDeterministic, 1), 0);
  EXPECT_TRUE(Exists("JACKET.PEX"));
  EXPECT_TRUE(Exists("JACKET.DMP"));
}

TEST_F(RunFiles, TimeHistoryEndTables) {
  kvunit.ltimdm = kvunit.ltimst = strlib::kTrue;
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kTimeHistory, 3), 0);
  fat::WorstDamage w;
  w.member = "      M1";
  w.posText = "CHORD-SIDE      ";
  w.jointText = "J101    ";
  w.direction = 3;
  w.position = 2;
  w.hotSpot = 7;
  w.damage = 0.0123f;
  // No stress met in the run: the extremes as the run started them.
  fat::FatigueEndTables(w);
  EXPECT_EQ(fat::FatigueFilesClose(Kind::kTimeHistory, 3), 0);
  const auto dmp = FileLines("KOLVANTER.DMP");
  ASSERT_EQ(dmp.size(), 5u);
  EXPECT_EQ(dmp[0], " ");
  EXPECT_EQ(dmp[1], " Overall Worst Damage:");
  EXPECT_EQ(dmp[2], " ---------------------");
  EXPECT_EQ(dmp[3], " Member   LC  Pos Name              Joint    Hotspot Damage");
  EXPECT_EQ(dmp[4], " M1       3   2   CHORD-SIDE        J101     7       1.2300000E-02");
  const auto tms = FileLines("KOLVANTER.TMS");
  ASSERT_EQ(tms.size(), 7u);
  EXPECT_EQ(tms[1], " Max and min stress values of current analysis:");
  EXPECT_EQ(tms[3], " Member   LC   Pos  Hot  Step      Time(s)   Stresses");
  EXPECT_EQ(tms[4], "          0    0    0    0           0.000    -1.000E+30");
  EXPECT_EQ(tms[5], "          0    0    0    0           0.000     1.000E+30");
  EXPECT_EQ(tms[6], " ");
  EXPECT_TRUE(Exists("KOLVANTER.csv"));
}

TEST_F(RunFiles, StressFileInUseEndsTheRun) {
  kvunit.ltimrg = strlib::kTrue;
  std::filesystem::create_directory("KOLVANTER.TMS");
  EXPECT_NE(fat::FatigueFilesOpen(Kind::kTimeHistory, 1), 0);
  EXPECT_EQ(Level("Error when opening KOLVANTER.TMS, Ensure that the file is not in use"), 2);
  EXPECT_EQ(fat::FatigueFilesClose(Kind::kTimeHistory, 1), 0);
}

TEST_F(RunFiles, DumpFileOfAStochasticRunThatCannotBeOpened) {
  kvunit.ldmpon = strlib::kTrue;
  std::filesystem::create_directory("KOLVANTER.DMP");
  EXPECT_NE(fat::FatigueFilesOpen(Kind::kStochastic, 1), 0);
  EXPECT_EQ(Level("Error when opening KOLVANTER.DMP, Ensure that the file is not in use"), 2);
}

// The damage file of a time-history run, with the results-file library
// started as the program starts it.
class DamageFile : public RunFiles {
 protected:
  void SetUp() override {
    invoka::RegistryResetForTest();
    RunFiles::SetUp();
    StartResultsFiles();
    Lines();
    setlb::DACHTC("FIL THD PRFX", "  ");
    setlb::DACHTC("FIL THD NAME", "  THDAM");
    kvunit.lthfil = strlib::kTrue;
  }
  void TearDown() override {
    EndResultsFiles();
    RunFiles::TearDown();
  }
};

TEST_F(DamageFile, ConvertedToTheFormattedFile) {
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kTimeHistory, 1), 0) << ::testing::PrintToString(Lines());
  EXPECT_TRUE(Exists("THDAM.QIN"));
  setlb::DACHTC("FIL THD EXT1", "QIF Formatted");
  EXPECT_EQ(fat::FatigueFilesConvert(true), 0) << ::testing::PrintToString(Lines());
  EXPECT_FALSE(Exists("THDAM.QIN"));
  ASSERT_TRUE(Exists("THDAM.QIF"));
  EXPECT_NE(kvtest::ReadFileBytes("THDAM.QIF").find("IDENT"), std::string::npos) << kvtest::ReadFileBytes("THDAM.QIF");
}

TEST_F(DamageFile, KeptWhenNoConversionIsAsked) {
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kTimeHistory, 1), 0);
  setlb::DACHTC("FIL THD EXT1", "QIN Direct Access");
  EXPECT_EQ(fat::FatigueFilesConvert(true), 0);
  EXPECT_TRUE(Exists("THDAM.QIN"));
  EXPECT_FALSE(Exists("THDAM.QIF"));
}

TEST_F(DamageFile, KeptUnconvertedAfterAnEarlyEnd) {
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kTimeHistory, 1), 0);
  setlb::DACHTC("FIL THD EXT1", "QIF Formatted");
  EXPECT_EQ(fat::FatigueFilesConvert(false), 0);
  EXPECT_TRUE(Exists("THDAM.QIN"));
  EXPECT_FALSE(Exists("THDAM.QIF"));
}

TEST_F(DamageFile, KeptWhenTheConversionFails) {
  ASSERT_EQ(fat::FatigueFilesOpen(Kind::kTimeHistory, 1), 0);
  std::filesystem::create_directory("THDAM.QIU");
  setlb::DACHTC("FIL THD EXT1", "qiu unformatted");
  EXPECT_NE(fat::FatigueFilesConvert(true), 0);
  EXPECT_TRUE(Exists("THDAM.QIN"));
  EXPECT_EQ(Level("Error when converting the time history damage file THDAM.QIN to"), 2);
}

}  // namespace
}  // namespace fattest
