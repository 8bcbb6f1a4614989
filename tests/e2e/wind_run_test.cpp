// The wind fatigue run through the program in line mode on a generated
// jacket of 40 members with four eigenmodes and the static wind cases of
// two directions (0 and 180 degrees): the wind input given from a command
// file, the run over the joints 9 to 16 in the plane through joints 9, 10
// and 14 (the face y = -8 above the first bay), its files named from the
// run name, and the SCFs it applied listed by the PRINT command; runs
// whose input the program refuses; and the wind run of the sample session.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace wind_run {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Unwrapped;

class WindRun : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Generate("--size 40 2 --modes 4 --wind 2");
  }
  // The jacket tool's JACKET.QIN with OPTIONS.
  void Generate(const std::string& options) { ASSERT_EQ(e2e::ExitCode(GenerateJacket(options)), 0) << options; }
  // The jacket transferred, the wind input of INPUT, one command a line,
  // then the run WIND1, then AFTER and the end of the session.
  Outcome Run(const std::vector<std::string>& input, const std::string& after = "") {
    std::string s = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n";
    for (const std::string& c : input) s.append(c).append("\n");
    s += "RUN WIND-FATIGUE-CHECK WIND1 'Wind on the generated jacket'\n";
    s += after;
    s += "EXIT\n";
    return RunCommands({s});
  }
  std::string File(const char* name) const { return e2e::Read(dir_ / name); }
};

// The wind input of the run, with its scenario SCENARIO.
std::vector<std::string> Input(const std::string& scenario) {
  return {"DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 )", "DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES 0.25",
          "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1",
          "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 9 10 14 )", "ASSIGN WIND-FATIGUE RUN-SCENARIO " + scenario};
}

constexpr const char* kScenario = "MULTI-BRACE-CASE 1 2 9 16 1 1 4 ON";
constexpr const char* kPrintScfs =
    "PRINT WIND-FATIGUE INPUT ALL ALL ALL ALL ALL OFF OFF OFF OFF ON ON OFF OFF OFF OFF OFF OFF OFF OFF\n";

// The run walks both directions over the joints of the plane and ends
// done; its files hold their headings, the run block and the input echo,
// the diagnostics the SCFs applied to each brace end; the PRINT command
// lists the SCFs and SN curves of the run afterwards.
TEST_F(WindRun, TheRunOfAGeneratedJacketWritesItsFiles) {
  const Outcome r = Run(Input(kScenario), kPrintScfs);
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string out = Unwrapped(r.out);
  e2e::ExpectInOrder(out, {"RUN WIND-FATIGUE-CHECK WIND1", "Wind buffeting fatigue analysis started.",
                           "- Wind direction 1, angle = 0.0 degrees",
                           "Processing joint 9, Analysis plane 1: 4 elements connected",
                           "Processing joint 13: No connections for current analysis planes",
                           "Processing joint 16, Analysis plane 1: 2 elements connected",
                           "- Wind direction 2, angle = 180.0 degrees", "Run: WIND1. Wind fatigue analysis completed.",
                           "SN-curves applied in run: WIND1", "SCFs applied in last wind fatigue analysis run:"});
  for (const char* complaint : {"Error", "not in this build", "Input ERRORS"})
    EXPECT_EQ(out.find(complaint), std::string::npos) << complaint << "\n" << out;
  // Brace 29 from joint 9 to 14 is listed at both of its ends.
  e2e::ExpectInOrder(r.out, {"      29        9       14  1", "      29       14        9  1        Bent Can"});

  for (const char* f : {"Wind1Kolvanter.lis", "Wind1Diagnostics.txt", "Wind1Lives.frs"})
    EXPECT_TRUE(fs::exists(dir_ / f)) << f;
  EXPECT_FALSE(fs::exists(dir_ / "Wind1Kolvanter.dmp")) << "no dump asked for";
  e2e::ExpectInOrder(File("Wind1Kolvanter.lis"),
                     {" PRINT OF                : WIND FATIGUE RESULTS", " RUN NAME                : WIND1",
                      " RUN DESCRIPTION         : Wind on the generated jacket",
                      " RESULTS INTERFACE FILE  : ./JACKET.QIN",
                      " ANALYSIS CASE              : MULTI BRACE FATIGUE CHECK",
                      " FIRST NODE CHECKED         : 9", " LAST  NODE CHECKED         : 16",
                      "      2      2        10.0000        0.2500        1.0000",
                      " NODES DEFINING THE ANALYSIS PLANES:", "  1      9     10     14",
                      " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS :"});
  e2e::ExpectInOrder(File("Wind1Diagnostics.txt"),
                     {" PRINT OF                : WIND FATIGUE DIAGOSTICS", " RUN NAME                : WIND1",
                      " SCF factors: S1  S2  S3  S4  S5  S6  S7  S8",
                      " S8 = Out-of-plane Bending  Saddle Braceside", "BrcEnds 9       1       SNcrv DOE-T",
                      "BrcEnds 14      9       SNcrv DOE-T"});
}

// Input the run refuses: each is told, no run is reported done and the
// program ends with the status of a refused command.
TEST_F(WindRun, ARefusedRunFailsTheSession) {
  struct Case {
    const char* what;
    std::vector<std::string> input;
    std::vector<std::string> told;  // in this order
    bool files;                     // the run files are made
  };
  std::vector<std::string> noSpeeds = Input(kScenario);
  noSpeeds.erase(noSpeeds.begin());
  const Case cases[] = {
      {"no wind speeds", noSpeeds,
       {"Command DEFINE WIND-FATIGUE WIND-SPEEDS has not been accessed or has", "Input ERRORS have been detected."},
       false},
      // Joint 13 has only its horizontal braces, none in the plane.
      {"no connection in the planes", Input("MULTI-BRACE-CASE 1 2 13 13 1 1 4 ON"),
       {"No connections found", "Error return from KUKAVUL. Error detected in run execution."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"Wind1Kolvanter.lis", "Wind1Diagnostics.txt", "Wind1Lives.frs"}) fs::remove(dir_ / f);
    const Outcome r = Run(c.input);
    EXPECT_EQ(r.code, 2) << r.out;
    const std::string out = Unwrapped(r.out);
    e2e::ExpectInOrder(out, c.told);
    EXPECT_EQ(out.find("Wind fatigue analysis completed."), std::string::npos) << out;
    EXPECT_EQ(fs::exists(dir_ / "Wind1Kolvanter.lis"), c.files);
  }
}

// The sample session (examples/session.jnl) on the sample jacket as
// ./run.sh writes it, with the generator's options of run.sh: eigen modes
// and the wind cases of one direction (0 degrees), their still water 3 m
// below the top of the jacket.  The session's checks stay on the two
// static cases with the usage factors the README shows.  Its wind run
// finds the members at the top joints by their numbers (101 to 108) and
// evaluates the eight brace ends there from buffeting and from vortex
// shedding.  With the braces pinned to the leg tops of a jacket symmetric
// about the wind direction, the buffeting and the vortex damage at the
// brace ends stay below the print limit; the member centres of the braces
// across the wind show vortex damage.
// The SN curves and SCFs the run applied are printed into the print file.
TEST_F(WindRun, TheSampleSessionEvaluatesTheBraceEndsAtTheTop) {
  std::string options;
  ASSERT_TRUE(e2e::RunShJacketOptions(source_, options)) << "no make_jacket line in run.sh";
  Generate(options + " '" + fs::absolute(source_ / "examples/jacket.txt").string() + "'");

  const Outcome r = RunCommandFile({.name = "EXAMPLE", .file = fs::absolute(source_ / "examples/session.jnl").string()});
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string out = Unwrapped(r.out);
  e2e::ExpectInOrder(out, {"Number of Loadcases Transferred...... :      9",
                           "Number of Modeshapes Transferred..... :      4",
                           "The number of loadcases to be checked is... :      2",
                           "|       104   |         2   |     0.491   |     Pass      |",
                           "|       103   |         2   |     0.373   |     Pass      |",
                           "|       104   |         2   |     0.437   |     Pass      |",
                           "|       103   |         2   |     0.398   |     Pass      |",
                           "RUN WIND-FATIGUE-CHECK WIND1", "Wind buffeting fatigue analysis started.",
                           "- Wind direction 1, angle = 0.0 degrees", "Vortex shedding wind fatigue analysis started.",
                           "Run: WIND1. Wind fatigue analysis completed.", "Print of Input to file completed",
                           "Your KOLVANTER session is terminated"});
  for (const char* complaint : {"No connections found", "Error", "not in this build", "Input ERRORS"})
    EXPECT_EQ(out.find(complaint), std::string::npos) << complaint << "\n" << out;

  const char* const none = " No results! All damages are < 1.000E-10";
  const std::vector<std::string> print = {
      " Z-COORDINATE OF STILL WATER LEVEL/GROUND          : -3.0",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1, 0.0 DEG.",
      none,
      "BUFFETING DAMAGE EVALUATED FOR 8 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR ALL WIND DIRECTIONS",
      "       5       8 1 3 1 30 30 5.7827E-09         0.0        17.7       100.0",
      "       6       7 1 3 1 30 30 5.7827E-09         0.0        17.7       100.0",
      "VORTEX INDUCED DAMAGE EVALUATED FOR 8 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS",
      none};
  e2e::ExpectInOrder(File("Wind1Kolvanter.lis"), print);
  e2e::ExpectInOrder(File("JACKET.LIS"), {"SN-curves applied in run: WIND1",
                                          "      105        5        6  1        Bent Can   DOE-T",
                                          "      108        8        5  1        Bent Can   DOE-T",
                                          "SCFs applied in last wind fatigue analysis run:"});
}

}  // namespace wind_run
