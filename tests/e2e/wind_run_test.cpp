// The wind fatigue run through the program in line mode on a generated
// jacket of 40 members with four eigenmodes and the static wind cases of
// two directions (0 and 180 degrees): the wind input given from a command
// file, the run over the joints 9 to 16 in the plane through joints 9, 10
// and 14 (the face y = -8 above the first bay), its files named from the
// run name, and the SCFs it applied listed by the PRINT command; runs
// whose input the program refuses; and the wind run of the sample session.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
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

// ---- the buffeting damage of one weld point by hand --------------------------------------------

// The numbers of LINE; none when a word of it is not a number.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  for (std::string w; in >> w;) {
    std::size_t used = 0;
    try {
      v.push_back(std::stod(w, &used));
    } catch (...) {
      return {};
    }
    if (used != w.size()) return {};
  }
  return v;
}

// The lines of TEXT from the first line that starts with FROM up to the
// first later line that starts with one of UNTIL.
std::vector<std::string> Section(const std::string& text, const std::string& from,
                                 const std::vector<std::string>& until) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside) {
      inside = line.rfind(from, 0) == 0;
      continue;
    }
    for (const std::string& u : until)
      if (line.rfind(u, 0) == 0) return lines;
    lines.push_back(line);
  }
  return lines;
}

// A two-slope SN curve as PRINT SN-CURVE shows it: N = a1 S^-m1 above the
// stress range S1, N = a2 S^-m2 below it (log10 of a1 and a2).
struct Curve {
  double m1 = 0, s1 = 0, loga1 = 0, m2 = 0, loga2 = 0;
};

// Gamma(A, Y), the upper incomplete gamma function, for A of a half
// integer: Gamma(1/2, y) = sqrt(pi) erfc(sqrt(y)), Gamma(b + 1, y) =
// b Gamma(b, y) + y^b exp(-y).
double UpperGamma(double a, double y) {
  double g = std::sqrt(std::numbers::pi) * std::erfc(std::sqrt(y));
  for (double b = 0.5; b < a - 1e-9; b += 1.0) g = b * g + std::pow(y, b) * std::exp(-y);
  return g;
}

// The expected damage of one cycle whose stress range is Rayleigh
// distributed with a stress of variance X: the range S = 2 sqrt(2 X) r with
// r^2 exponential, so S^m averages (2 sqrt(2 X))^m Gamma(1 + m/2), split at
// S1, where r^2 = S1^2 / (8 X).  A variance at the single-precision floor
// (ten machine epsilons) does no damage.
double PerCycle(const Curve& c, double x) {
  if (x <= 10.0 * 1.1920929e-7) return 0.0;
  const double l = std::log(2.0 * std::sqrt(2.0 * x)), y = c.s1 * c.s1 / (8.0 * x);
  const double k1 = std::exp(c.m1 * l - std::log(10.0) * c.loga1), k2 = std::exp(c.m2 * l - std::log(10.0) * c.loga2);
  const double a1 = 1.0 + c.m1 / 2.0, a2 = 1.0 + c.m2 / 2.0;
  return (std::tgamma(a2) - UpperGamma(a2, y)) * k2 + UpperGamma(a1, y) * k1;
}

// The buffeting damage of hot spot 3 on the chord side of the leg from
// joint 9 down to joint 1 (element 1), worked out by hand from the inputs
// the program prints: the SN curve of PRINT SN-CURVE (a user curve of two
// slopes without thickness correction), and, from the stress dump of the
// multi-brace run WIND1, the background variances and zero-crossing
// frequencies of each gust component and wind speed and the modal
// variances and frequencies.  A year of a wind speed of probability p then
// damages by the background part 315 576 000 p f0 D(variance / 3) (the
// lateral and vertical variances added, at the higher of their two
// frequencies, in the combination of the gust components) and by mode k
// 31 557 600 p fk D(modal variance, summed over the components), D the
// damage of one Rayleigh cycle.  The single-brace run WIND2 of the same
// hot spot prints each of these parts in its fatigue tables, and WIND1's
// damage table their sum as the connection's damage.  The printed zero-
// crossing frequencies hold three digits, so the background parts agree
// to 0.5 %; the modal ones to the five printed digits.
TEST_F(WindRun, TheBuffetingDamageOfAWeldPointIsThatWorkedOutFromItsInputs) {
  const double p = 0.25;  // each speed of each of the two directions
  std::string s = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n";
  s += "CREATE SN-CURVE USER-C1 USER 'Slope 3 through 100 MPa at 1E7 cycles' 3 100E6 7 "
       "DEFAULT-TAIL ALIGNED-WITH-SECOND\nPRINT SN-CURVE USER-C1\n";
  // The default SN curve USER-C1, and a print limit below the damages of
  // this small jacket's weak wind.
  s += "DEFINE WIND-FATIGUE WIND-PARAMETERS 8 0.0015 1200 1800 USER-C1 EFTHYMIOU 0.01 10 15 1E-30 1E-5 1E-3\n";
  s += "DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 )\nDEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES 0.25\n";
  s += "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1\n";
  s += "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 9 10 14 )\n";
  s += "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 9 9 1 1 4 OFF\n";
  s += "ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS ON ON 1 1 9 9 1 1 3 3\n";
  s += "RUN WIND-FATIGUE-CHECK WIND1 'Joint 9'\n";
  s += "ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS OFF OFF 1 1 9 9 1 1 3 3\n";
  s += "ASSIGN WIND-FATIGUE RUN-SCENARIO SINGLE-BRACE-CASE 1 1 9 1 4 COMPREHENSIVE 3 CHORDSIDE\n";
  s += "RUN WIND-FATIGUE-CHECK WIND2 'Hot spot 3 of the leg below joint 9'\nEXIT\n";
  const Outcome r = RunCommands({s});
  ASSERT_EQ(r.code, 0) << r.out;

  Curve c;
  for (const std::string& line : Section(r.out, "USER-C1 ", {"DEFINE"})) {
    // The numbers after the branch's name, up to the first word that is not one.
    std::istringstream in(line.substr(std::min(line.size(), line.find_first_of("0123456789"))));
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (line.find("First") != std::string::npos && v.size() >= 4) c = {v[0], v[1], v[3], c.m2, c.loga2};
    if (line.find("Second") != std::string::npos && v.size() >= 2) std::tie(c.m2, c.loga2) = std::pair(v[0], v[1]);
  }
  ASSERT_GT(c.m2, 0.0) << r.out;

  // The dump of hot spot 3 at the first connection of joint 9, 9 to 1:
  // per gust component and speed the background (frequency, variance) and
  // each mode's (frequency, variance).
  const std::string dump = File("Wind1Kolvanter.dmp");
  std::map<std::pair<int, double>, std::pair<double, double>> background;
  std::map<std::pair<int, double>, std::vector<std::pair<double, double>>> modal;
  int gust = 0;
  double speed = 0;
  for (const std::string& line :
       Section(dump, "STATIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:", {"POINT VALUES"})) {
    std::vector<double> v = Numbers(line);
    if (v.size() == 10) {
      ASSERT_EQ(v[0], 3.0) << line;
      gust = static_cast<int>(v[1]);
      v.erase(v.begin(), v.begin() + 2);
    }
    if (v.size() == 8) background[{gust, v[0]}] = {v[1], v[5]};
  }
  for (const std::string& line :
       Section(dump, "DYNAMIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:", {"STATIC STRESSES OF HOTSPOTS:"})) {
    std::vector<double> v = Numbers(line);
    if (v.size() == 9) {
      gust = static_cast<int>(v[1]);
      v.erase(v.begin(), v.begin() + 2);
    }
    if (v.size() == 7) {
      speed = v[0];
      v.erase(v.begin());
    }
    if (v.size() == 6) modal[{gust, speed}].push_back({v[0], v[3]});
  }
  const std::vector<double> speeds = {5.0, 10.0};
  for (int g = 1; g <= 3; ++g)
    for (double u : speeds) {
      const std::pair<int, double> key(g, u);
      ASSERT_TRUE(background.contains(key)) << g << " " << u << "\n" << dump.substr(0, 6000);
      ASSERT_EQ(modal[key].size(), 4u) << g << " " << u;
    }

  // The fatigue tables of WIND2: along-wind, lateral, vertical and their
  // combination, each at 5 and at 10 m/s; a row (mode, frequency, damage),
  // mode 0 the background.
  std::vector<std::vector<std::vector<double>>> tables;
  {
    std::istringstream in(File("Wind2Kolvanter.lis"));
    for (std::string line; std::getline(in, line);) {
      if (line.find("FATIGUE DATA TABLE") != std::string::npos) tables.emplace_back();
      const std::vector<double> v = Numbers(line);
      if (!tables.empty() && v.size() == 3 && line.find("TOTAL") == std::string::npos) tables.back().push_back(v);
    }
  }
  ASSERT_EQ(tables.size(), 8u) << File("Wind2Kolvanter.lis");
  const auto expectPart = [](double got, double want, double tolerance, const std::string& what) {
    EXPECT_NEAR(got, want, tolerance * std::fabs(want) + 1e-300) << what;
  };
  double total = 0.0;
  for (std::size_t k = 0; k < 2; ++k) {
    const double u = speeds[k];
    for (int g = 1; g <= 3; ++g) {
      const std::vector<std::vector<double>>& t = tables[static_cast<std::size_t>(g - 1) * 2 + k];
      ASSERT_EQ(t.size(), 5u);
      const auto [f0, m0] = background[{g, u}];
      const std::string what = "gust " + std::to_string(g) + ", " + std::to_string(u) + " m/s";
      expectPart(t[0][2], 315576000.0 * p * f0 * PerCycle(c, m0 / 3.0), 5e-3, what + ", background");
      for (std::size_t m = 0; m < 4; ++m) {
        const auto [f, v] = modal[{g, u}][m];
        expectPart(t[m + 1][2], 31557600.0 * p * f * PerCycle(c, v), 2e-4, what + ", mode " + std::to_string(m + 1));
      }
    }
    // The combination: the along-wind background, the lateral and
    // vertical ones together, and the modal variances of all three.
    const std::vector<std::vector<double>>& t = tables[6 + k];
    ASSERT_EQ(t.size(), 5u);
    const auto [fu, mu] = background[{1, u}];
    const auto [fv, mv] = background[{2, u}];
    const auto [fw, mw] = background[{3, u}];
    double state = 315576000.0 * p * (fu * PerCycle(c, mu / 3.0) + std::max(fv, fw) * PerCycle(c, (mv + mw) / 3.0));
    expectPart(t[0][2], state, 5e-3, "combined background, " + std::to_string(u) + " m/s");
    for (std::size_t m = 0; m < 4; ++m) {
      const double f = modal[{1, u}][m].first;
      double v = 0.0;
      for (int g = 1; g <= 3; ++g) v += modal[{g, u}][m].second;
      const double part = 31557600.0 * p * f * PerCycle(c, v);
      expectPart(t[m + 1][2], part, 2e-4, "combined mode " + std::to_string(m + 1) + ", " + std::to_string(u) + " m/s");
      EXPECT_GT(t[m + 1][2], 0.0);
      state += part;
    }
    total += state;
  }
  // The damage table of WIND1: hot spot 3 of the chord side is the
  // connection's worst point and its damage the sum of the parts.
  const std::vector<std::string> row = Section(File("Wind1Kolvanter.lis"), "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1", {"20 WORST"});
  bool found = false;
  for (const std::string& line : row) {
    const std::vector<double> v = Numbers(line);
    if (v.size() != 22 || v[0] != 9 || v[1] != 1) continue;
    found = true;
    EXPECT_EQ(v[3], 3) << line;
    EXPECT_EQ(v[8], 100.0) << line;
    expectPart(v[5], total, 5e-3, line);
  }
  EXPECT_TRUE(found) << File("Wind1Kolvanter.lis");
}

// The sample session (examples/session.jnl) on the sample jacket as
// ./run.sh writes it, with the generator's options of run.sh: eigen modes
// and the wind cases of one direction (0 degrees), their still water 3 m
// below the top of the jacket.  The session's checks stay on the two
// static cases with the usage factors the README shows.  Its wind run
// finds the members at the top joints by their numbers (101 to 108) and
// evaluates the eight brace ends there from buffeting and from vortex
// shedding.  With the braces pinned to the leg tops of a jacket symmetric
// about the wind direction, the buffeting damage at the brace ends stays
// below the session's print limit of 1E-15; the braces across the wind
// show vortex damage at their ends (largest at the saddles) and centres,
// and the total at the ends is the vortex shedding's.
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

  const char* const none = " No results! All damages are < 1.000E-15";
  const char* const end = "       5       8 1 1 1 30 30 3.9511E-14 100.0  17.7   0.0  17.7 100.0  17.7   0.0  17.7";
  const std::vector<std::string> print = {
      " Z-COORDINATE OF STILL WATER LEVEL/GROUND          : -3.0",
      " LIMIT FOR PRINTING DAMAGE VALUES                  : 1.0E-15",
      "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1, 0.0 DEG.",
      none,
      "BUFFETING DAMAGE EVALUATED FOR 8 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "VORTEX INDUCED MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS",
      end,
      "       6       7 1 1 1 30 30 3.9511E-14 100.0  17.7   0.0  17.7 100.0  17.7   0.0  17.7",
      "VORTEX INDUCED MEMBER CENTRE DAMAGE TABLE FOR ALL WIND DIRECTIONS",
      "       5       8 1 3 1 30 30 5.7827E-09         0.0        17.7       100.0",
      "       6       7 1 3 1 30 30 5.7827E-09         0.0        17.7       100.0",
      "VORTEX INDUCED DAMAGE EVALUATED FOR 8 JOINT CONNECTIONS OVER ALL ANALYSIS PLANES",
      "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE FOR ALL WIND DIRECTIONS",
      end};
  e2e::ExpectInOrder(File("Wind1Kolvanter.lis"), print);
  e2e::ExpectInOrder(File("JACKET.LIS"), {"SN-curves applied in run: WIND1",
                                          "      105        5        6  1        Bent Can   DOE-T",
                                          "      108        8        5  1        Bent Can   DOE-T",
                                          "SCFs applied in last wind fatigue analysis run:"});
}

// ---- a curve changed between two runs ------------------------------------------------------------

// A run's file from its print heading on, without its clock and its run
// name and text: the program's heading stands only in the first print of a
// session.
std::string RunPart(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  bool on = false;
  for (std::string line; std::getline(in, line);) {
    on = on || line.find(" PRINT OF  ") != std::string::npos;
    if (on && line.find("Access time") == std::string::npos && line.find(" RUN NAME  ") == std::string::npos &&
        line.find(" RUN DESCRIPTION  ") == std::string::npos)
      kept += line + "\n";
  }
  return kept;
}

// The default SN curve USER-C1 made steeper, and given a thickness
// correction, between two runs of one session: the second run's print,
// diagnostics and lives are those of a session that had the changed curve
// from its start, and not those of the run before the change; in the
// program's process alone and with the joints over worker processes.
TEST_F(WindRun, ARunAfterAChangedSnCurveIsThatOfAFreshSession) {
  const std::string head =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
      "CREATE SN-CURVE USER-C1 USER 'Slope 3 through 100 MPa at 1E7 cycles' 3 100E6 7 "
      "DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  const std::string change =
      "CHANGE SN-CURVE USER-C1 USER 'Slope 4 through 60 MPa at 1E7 cycles' 4 60E6 7 "
      "DEFAULT-TAIL ALIGNED-WITH-SECOND\nASSIGN THICKNESS-CORRECTION USER-C1 ARBITRARY 0.016 0.008 0.25\n";
  std::string input =
      "DEFINE WIND-FATIGUE WIND-PARAMETERS 8 0.0015 1200 1800 USER-C1 EFTHYMIOU 0.01 10 15 1E-30 1E-5 1E-3\n";
  for (const std::string& c : Input(kScenario)) input.append(c).append("\n");
  const char* const files[] = {"Wind2Kolvanter.lis", "Wind2Diagnostics.txt", "Wind2Lives.frs"};

  for (const char* workers : {"1", "3"}) {
    SCOPED_TRACE(std::string("workers ") + workers);
    ::setenv("KOLVANTER_WORKERS", workers, 1);
    const Outcome both = RunCommands({head, input, "RUN WIND-FATIGUE-CHECK WIND1 'Before the change'\n", change,
                                      "RUN WIND-FATIGUE-CHECK WIND2 'After the change'\nEXIT\n"},
                                     {.fresh = true});
    std::vector<std::string> second;
    for (const char* f : files) second.push_back(RunPart(File(f)));
    const std::string first = RunPart(File("Wind1Kolvanter.lis"));
    const Outcome fresh = RunCommands(
        {head, change, input, "RUN WIND-FATIGUE-CHECK WIND2 'After the change'\nEXIT\n"}, {.name = "U", .fresh = true});
    ::unsetenv("KOLVANTER_WORKERS");
    ASSERT_EQ(both.code, 0) << both.out;
    ASSERT_EQ(fresh.code, 0) << fresh.out;
    ASSERT_NE(second[0].find("BUFFETING DAMAGE EVALUATED FOR"), std::string::npos) << second[0];
    EXPECT_NE(second[0], first) << "the change makes no difference";
    for (std::size_t k = 0; k < std::size(files); ++k) EXPECT_EQ(second[k], RunPart(File(files[k]))) << files[k];
  }
}

}  // namespace wind_run
