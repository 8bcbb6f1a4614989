// The Define commands typed in line mode to the program: what they store
// is in the model database when it is opened again, the journal holds them
// (but not the Nolog "TORNELUX input") and a refused one ends the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/ds.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsstate.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"
#include "tests/program/folder.h"
#include "tests/kolvanter/src/transfer/small_file.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own: Run starts the real executable there, and the checks
// then read its output and journal as text or its database through OpenSettings. The setlb reads
// depend on process-wide ds state, so they belong between OpenSettings and CloseSettings.
class DefineProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kvtest::FreshTestFolder("define_");
    // The results file must exist before Run, whose first command opens R1 in the current folder.
    ASSERT_EQ(smallfile::WriteFresh(smallfile::Model(), (dir_ / "R1").string()), 0);
  }
  void TearDown() override {
    // A failed test leaves its folder behind, so the commands, output, journal and database can
    // still be inspected.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program on a new database MODEL with COMMANDS after the opening
  // and transfer of the small results file; its exit code and output.
  int Run(const std::string& commands, std::string& out) {
    // The stream is a temporary, closed at the end of this statement, so the commands are on disk
    // before the program starts.
    std::ofstream(dir_ / "commands.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
                                            "FILE TRANSFER 1 JACKET LOADS 'Test'\n"
                                         << commands;
    // The cd makes ./, commands.jnl and out.txt resolve inside the test folder. Input from
    // /dev/null gives end of file at once, so the program cannot wait for a terminal.
    const std::string cmd = "cd '" + dir_.string() + "' && '" + KOLVANTER_EXE +
                            "' /INTERFACE=LINE /PREFIX=./ /NAME=MODEL /STATUS=New "
                            "/COMMAND-FILE=commands.jnl </dev/null >out.txt 2>&1";
    const int rc = std::system(cmd.c_str());
    out = Read(dir_ / "out.txt");
    // std::system returns a wait status that has to be decoded. Exit codes run from 0 to 255, so
    // -1 cannot be mistaken for one.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The settings store of the database written, opened as a session
  // opens it.
  void OpenSettings() {
    // The ds state outlives a fixture, hence the check before starting it in a process that
    // several tests may share.
    if (!ds::dsstate.started) ds::DSINIT(10, 4, 4, 8, 3, 6, 6, 8388608);
    std::int32_t mxdir = 0, e = 0;
    ds::DSDBFO(9, ds::JOLD, (dir_ / "MODEL.MOD").string(), mxdir, e);
    ASSERT_EQ(e, 0);
    // This is the unit opened above and closed in CloseSettings; the number 9 has to agree in all
    // these places.
    kolvanter::session::kvunit.dbunit = 9;
    strlib::FText<80> title;
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
    ds::DSDIRO(9, 1, ds::JOLDR, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    std::int32_t one = 1;
    setlb::DASDIR("INSTALL", one);
  }
  static void CloseSettings() {
    std::int32_t e = 0;
    ds::DSDBFS(9, 3, e);
  }
  static std::vector<float> Reals(std::string_view key) {
    std::array<float, 50> v{};
    std::int32_t n = 0, st = 0;
    setlb::DAGERA(key, 50, 1, n, v, st);
    // A zero or negative count gives an empty vector instead of a reversed range. The status is
    // not passed on, so callers check the size before indexing.
    return std::vector<float>(v.begin(), v.begin() + std::max(0, n));
  }

  fs::path dir_;
};

TEST_F(DefineProgram, DefinitionsAreKeptInTheDatabaseAndJournalled) {
  std::string out;
  const int code = Run(
      "DEFINE CONSTANTS MATERIAL-FACTOR 1.2\n"
      "DEFINE CONSTANTS MINIMUM-BRACE-ANGLE 20\n"
      "DEFINE CONSTANTS PHASE-ANGLE ( ONLY 90 0 90.004 )\n"
      "DEFINE HYDROSTATIC-DATA WATER-DEPTH 50\n"
      "DEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP\n"
      "DEFINE JOINT-PARAMETERS MINIMUM-GAP-RESET GAP\n"
      "DEFINE MEMBER-REDESIGN OPTIONS ASSIGN-SECTION ON\n"
      "DEFINE MEMBER-REDESIGN OPTIONS TARGET-USAGE-FACTOR 0.9\n"
      "DEFINE TORNELUX-INPUT ON\n"
      "EXIT\n",
      out);
  ASSERT_EQ(code, 0) << out;
  const std::string journal = Read(dir_ / "MODEL.JNL");
  for (const char* c : {"DEFINE CONSTANTS PHASE-ANGLE ( ONLY 90 0 90.004 )",
                        "DEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP",
                        "DEFINE MEMBER-REDESIGN OPTIONS TARGET-USAGE-FACTOR 0.9"})
    EXPECT_NE(journal.find(c), std::string::npos) << c << "\n" << journal;
  EXPECT_EQ(journal.find("TORNELUX"), std::string::npos) << journal;

  OpenSettings();
  float v = 0.0f;
  setlb::DAGERC("MATERIAL FACTOR", v);  // kept through the two later Constants
  EXPECT_FLOAT_EQ(v, 1.2f);
  setlb::DAGERC("BRACE TOLERANCE", v);
  EXPECT_NEAR(v, 0.34906587f, 1e-7f);  // 20 degrees
  const std::vector<float> phases = Reals("PHASE ANGLES");
  // Three angles were typed, 90, 0 and 90.004, but two are stored, in ascending order and in
  // radians. The 0.004 degrees are about 7e-5 radians, far above the 1e-7 tolerance below, so that
  // check proves 90 itself was kept.
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_FLOAT_EQ(phases[0], 0.0f);
  EXPECT_NEAR(phases[1], 1.5707964f, 1e-7f);
  strlib::FText<16> text;
  setlb::DAGETC("WPLANE DEFINED", text.span());
  EXPECT_EQ(text.trimmed(), "Z-AXIS");
  setlb::DAGETC("MIN. GAP CONTROL", text.span());
  EXPECT_EQ(text.trimmed(), "GAP");
  const std::vector<float> plane = Reals("WATER PLANE");
  ASSERT_EQ(plane.size(), 4u);
  EXPECT_FLOAT_EQ(plane[2], -1.0f);
  std::int32_t i = -1;
  setlb::DAGEIC("MEMBER RED RESTORE", i);
  EXPECT_EQ(i, 0);
  setlb::DAGEIC("MEMBER REDESIGN", i);
  EXPECT_EQ(i, 0);
  // Each command changed its own field; the others kept their values.
  setlb::DAGERC("GRAVITY", v);
  // No command typed above sets gravity, so this value shows that the Constants commands left a
  // neighbouring field alone.
  EXPECT_FLOAT_EQ(v, 9.81f);
  setlb::DAGERC("WATER DEPTH", v);
  EXPECT_FLOAT_EQ(v, 50.0f);
  setlb::DAGERC("MEMBER RED TARGET", v);
  EXPECT_FLOAT_EQ(v, 0.9f);
  CloseSettings();
}

TEST_F(DefineProgram, ARefusedDefinitionEndsTheRun) {
  // The second command gives the points (1,2,3), (2,4,6) and (3,6,9), multiples of one another and
  // so on a single line.
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"DEFINE MEMBER-REDESIGN SECTION-LIST ( ONLY NOSUCH )\n", "Section   NOSUCH does not exist."},
      {"DEFINE HYDROSTATIC-DATA WATER-PLANE ARBITRARY 1 2 3 2 4 6 3 6 9\n",
       "The three points you have given do NOT form a plane - Try again"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::string out;
    // EXIT follows the refused command, and a run that reaches it normally ends with 0, as in the
    // test above; 2 shows that the refusal ended the run.
    EXPECT_EQ(Run(std::string(c.command) + "EXIT\n", out), 2);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
