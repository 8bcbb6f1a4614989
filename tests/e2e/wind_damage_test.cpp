// The buffeting damage of the sample jacket's wind run from its static wind
// loads, through the program in line mode: the three wind cases read with
// the line loads of every member above the still water, their sums against
// the results file's own line loads, the resonant (modal) response of the
// hot spots in the dump, and what the run tells when its results or its
// input cannot give a damage: results that are not numbers or not physical,
// wind cases without load, probabilities that do not sum to 1, and an
// empty lives file.  The results files are the sample jacket's, written by
// the tests' own writer, each broken in one thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace wind_damage {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Unwrapped;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class WindDamage : public e2e::ProgramTest {
 protected:
  // The sample jacket with four modes and the wind cases of one direction,
  // as the sample session's results file.
  void Model(jacket::Model& model) const {
    jacket::Dynamics dyn;
    dyn.modes = 4;
    dyn.windDirections = 1;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), dyn, model, error)) << error;
  }
  // MODEL, after EDIT has changed its records, as JACKET.QIN.
  void Write(jacket::Model& model, const std::function<void(jacket::Model&)>& edit = {}) const {
    if (edit) edit(model);
    std::string error;
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }
  // The transfer, the sample session's wind input with PROBABILITY for
  // each of its four speeds, BEFORE, the run WIND1, then AFTER.
  Outcome Run(const std::string& before = "", const std::string& after = "", const std::string& probability = "0.25") {
    std::string s = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";
    s += "DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 15 20 )\n";
    s += "DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES " + probability + "\n";
    s += "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1\n";
    s += "ASSIGN WIND-FATIGUE WIND-TYPE WIND-BUFFETING-AND-VORTEX-SHEDDING BROAD-AND-NARROW\n";
    s += "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 5 6 7 )\n";
    s += "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 5 8 1 1 4 OFF\n";
    s += before;
    s += "RUN WIND-FATIGUE-CHECK WIND1 'Wind fatigue of the brace ends at the top'\n";
    s += after;
    s += "EXIT\n";
    return RunCommands({s}, {.fresh = true});
  }
  std::string File(const char* name) const { return e2e::Read(dir_ / name); }
};

// The input print's groups: eigenvalues, static wind element forces,
// the loads of the master degrees of freedom and the load sums.
constexpr const char* kPrintLoads =
    "PRINT WIND-FATIGUE INPUT ALL ALL ALL ALL ALL OFF OFF OFF OFF OFF OFF ON OFF ON ON ON ON OFF OFF\n";

// The total force of each wind case of MODEL from its line loads: the
// intensity (constant along the member) times the member's length.
std::map<int, std::array<double, 3>> LineLoadSums(const jacket::Model& model) {
  std::map<int, std::array<double, 3>> xyz;
  std::map<int, std::array<int, 2>> ends;
  for (const jacket::Record& r : model.records) {
    if (r.group == "GCOORD") xyz[static_cast<int>(r.words[1])] = {r.words[2], r.words[3], r.words[4]};
    if (r.group == "GELMNT1") ends[static_cast<int>(r.words[2])] = {static_cast<int>(r.words[5]), static_cast<int>(r.words[6])};
  }
  std::map<int, std::array<double, 3>> sums;
  for (const jacket::Record& r : model.records) {
    if (r.group != "BELOAD1") continue;
    const auto [n1, n2] = ends.at(static_cast<int>(r.words[5]));
    double l2 = 0.0;
    for (std::size_t c = 0; c < 3; ++c) l2 += std::pow(xyz.at(n2)[c] - xyz.at(n1)[c], 2);
    std::array<double, 3>& s = sums[static_cast<int>(r.words[1])];
    for (std::size_t c = 0; c < 3; ++c) s[c] += 0.5 * (r.words[10 + c] + r.words[13 + c]) * std::sqrt(l2);
  }
  return sums;
}

// The FX, FY and FZ of load case CASE in the print's load sums.
std::array<double, 3> PrintedSums(const std::string& out, int lc) {
  const std::size_t at = out.find("Sum of static loads and global base moments:");
  if (at == std::string::npos) return {};
  std::istringstream in(out.substr(at));
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    int c = 0;
    std::array<double, 3> f{};
    if (l >> c >> f[0] >> f[1] >> f[2] && c == lc) return f;
  }
  return {};
}

// The sample's three wind cases read with the line loads of every member
// that has one (its first members are legs from the sea bed, without
// load): the print's sums equal those of the results file, every case
// loads the master degrees of freedom, and the hot spots respond in their
// modes: the dump's modal moments stand far above the floor of 1E-20 that
// a run without modal loads leaves.
TEST_F(WindDamage, TheWindCasesAreReadWholeAndReachTheModes) {
  jacket::Model model;
  ASSERT_NO_FATAL_FAILURE(Model(model));
  ASSERT_NO_FATAL_FAILURE(Write(model));
  const std::map<int, std::array<double, 3>> sums = LineLoadSums(model);
  ASSERT_EQ(sums.size(), 3u);
  const Outcome r = Run("ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS ON ON 1 1 5 5 1 1 1 1\n", kPrintLoads);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("No static wind loads for master dof are present"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("carry no wind load"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Warning from GRES73"), std::string::npos) << r.out;
  for (const auto& [lc, want] : sums) {
    const std::array<double, 3> got = PrintedSums(r.out, lc);
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], want[c], 1e-4 * std::max({std::fabs(want[0]), std::fabs(want[1]), std::fabs(want[2])}))
          << "case " << lc << " component " << c;
  }
  e2e::ExpectInOrder(r.out, {"Static wind loads for master degrees of freedoms (dof):", "Load case: 3",
                             "Sum loads of free dof: PX =  3.1", "Load case: 4", "Load case: 5"});

  // The dump's modal moments of hot spot 1 at joint 5 towards 6: at each
  // speed some mode responds to some gust component.
  const std::string dump = File("Wind1Kolvanter.dmp");
  const std::size_t at = dump.find("DYNAMIC HOTSPOT STRESS POWER SPECTRUM (HSSPS) DATA:");
  ASSERT_NE(at, std::string::npos) << dump.substr(0, 2000);
  std::istringstream in(dump.substr(at));
  std::map<double, double> largest;  // by speed, the largest first moment
  double speed = 0.0;
  bool inside = false;  // in the rows of hot spot 1
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::vector<double> v;
    for (double x; l >> x;) v.push_back(x);
    // "1 1 5.0 f lower upper m1 m2 m4", then "f lower upper m1 m2 m4" of
    // the other modes, then "10.0 f lower upper m1 m2 m4" and so on.
    if (line.find("STATIC STRESSES OF HOTSPOTS:") != std::string::npos) break;
    if (v.size() == 9) {
      inside = v[0] == 1;
      speed = v[2];
    } else if (v.size() == 7) {
      speed = v[0];
    } else if (v.size() != 6) {
      continue;
    }
    if (inside) largest[speed] = std::max(largest[speed], v[v.size() - 3]);
  }
  ASSERT_EQ(largest.size(), 4u) << dump.substr(at, 3000);
  for (const auto& [u, m] : largest) EXPECT_GT(m, 1.0) << "speed " << u;
}

// Results files broken in one thing each: the run names what it cannot
// use, checks no connection, prints no damage table at all (and so never
// "No results!"), and ends the session with status 2; the input print
// shows no NaN.
TEST_F(WindDamage, ResultsThatAreNotNumbersOrNotPhysicalStopTheRun) {
  // The first eigen mode's result case.
  const auto firstMode = [](const jacket::Model& m) {
    for (const jacket::Record& r : m.records)
      if (r.group == "RDRESREF" && r.words[4] == 1.0f) return static_cast<int>(r.words[1]);
    return 0;
  };
  // The angular frequency of the first mode set to W.
  const auto frequency = [&](float w) {
    return [&, w](jacket::Model& m) {
      const int mode = firstMode(m);
      for (jacket::Record& r : m.records)
        if (r.group == "RDRESREF" && static_cast<int>(r.words[1]) == mode && r.words[7] == 1.0f) r.words[9] = w;
    };
  };
  // The end forces of brace 105 (element 5) in the along-wind case 3.
  const auto forces = [](float v) {
    return [v](jacket::Model& m) {
      for (jacket::Record& r : m.records)
        if (r.group == "RVFORCES" && r.words[1] == 3.0f && r.words[2] == 5.0f) r.words[5] = r.words[11] = v;
    };
  };
  const struct Case {
    const char* name;
    std::function<void(jacket::Model&)> edit;
    std::string told;
  } cases[] = {
      {"NaN forces", forces(kNaN), "Static wind element forces not finite: member 105, load case 3, 6 values."},
      {"infinite forces", forces(kInf), "Static wind element forces not finite: member 105, load case 3, 6 values."},
      {"NaN frequency", frequency(kNaN), "Eigenfrequency of mode 1 is not finite."},
      {"zero frequency", frequency(0.0f), "Eigenfrequency of mode 1 is not positive: 0.0 Hz."},
      {"negative frequency", frequency(-2.0f), "Eigenfrequency of mode 1 is not positive: -0.31831 Hz."},
      {"NaN mode shape",
       [&](jacket::Model& m) {
         const int mode = firstMode(m);
         for (jacket::Record& r : m.records)
           if (r.group == "RVNODDIS" && static_cast<int>(r.words[1]) == mode && r.words[2] == 5.0f) r.words[5] = kNaN;
       },
       "Mode shape not finite: mode 1, joint 5, 1 value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    jacket::Model model;
    ASSERT_NO_FATAL_FAILURE(Model(model));
    ASSERT_NO_FATAL_FAILURE(Write(model, c.edit));
    const Outcome r = Run("", kPrintLoads);
    EXPECT_EQ(r.code, 2) << r.out;
    const std::string out = Unwrapped(r.out);
    e2e::ExpectInOrder(out, {"RUN WIND-FATIGUE-CHECK WIND1", c.told,
                             "Results not finite or not physical: no joint connection is checked.",
                             "The wind fatigue analysis run is stopped.", "Eigenvalues:"});
    EXPECT_EQ(out.find("Wind fatigue analysis completed."), std::string::npos) << out;
    EXPECT_EQ(File("Wind1Kolvanter.lis").find("No results!"), std::string::npos);
    const std::string print = out.substr(out.find("PRINT WIND-FATIGUE INPUT"));
    for (const char* bad : {"NaN", "nan", "Inf", "inf "}) EXPECT_EQ(print.find(bad), std::string::npos) << bad << "\n" << print;
  }
}

// What the run tells about its input: wind cases that carry no load stop
// it, naming them; probabilities of a sum other than 1 are a warning that
// names the direction and the sum and fails the session; a run without
// read joint SCFs says that its lives file is empty; a joint SCF read for
// braces without SN curves says so once a brace.
TEST_F(WindDamage, TheRunSaysWhatItCannotUse) {
  {
    SCOPED_TRACE("no wind load");
    jacket::Model model;
    ASSERT_NO_FATAL_FAILURE(Model(model));
    ASSERT_NO_FATAL_FAILURE(Write(model, [](jacket::Model& m) {
      for (jacket::Record& r : m.records)
        if (r.group == "BELOAD1")
          for (std::size_t k = 10; k < 16; ++k) r.words[k] = 0.0f;
    }));
    const Outcome r = Run();
    EXPECT_EQ(r.code, 2) << r.out;
    e2e::ExpectInOrder(Unwrapped(r.out), {"Static wind load cases 3, 4, 5 carry no wind load.",
                                          "No static wind load reaches the joints:",
                                          "the buffeting analysis has no wind load.",
                                          "The wind fatigue analysis run is stopped."});
    EXPECT_EQ(r.out.find("Wind fatigue analysis completed."), std::string::npos) << r.out;
  }
  jacket::Model model;
  ASSERT_NO_FATAL_FAILURE(Model(model));
  ASSERT_NO_FATAL_FAILURE(Write(model));
  {
    SCOPED_TRACE("probabilities");
    const Outcome r = Run("", "", "0.5");
    EXPECT_EQ(r.code, 2) << r.out;
    e2e::ExpectInOrder(Unwrapped(r.out),
                       {"All directions  : Sum of wind speed associated probabilities = 2.0",
                        "The wind speed associated probabilities of wind direction 1",
                        "sum to 2.0, not 1: every damage of the run is scaled by this sum.",
                        "Wind fatigue analysis completed."});
  }
  {
    SCOPED_TRACE("lives file");
    const Outcome r = Run();
    EXPECT_EQ(r.code, 0) << r.out;
    e2e::ExpectInOrder(Unwrapped(r.out), {"Run: WIND1. Wind fatigue analysis completed.",
                                          "No joint SCFs are read (ASSIGN WIND-FATIGUE JOINT-SCF ... READ):",
                                          "the lives file Wind1Lives.frs holds no records."});
    EXPECT_EQ(fs::file_size(dir_ / "Wind1Lives.frs"), 0u);
    EXPECT_EQ(r.out.find("The wind speed associated probabilities of"), std::string::npos) << r.out;
  }
  {
    SCOPED_TRACE("SN curves");
    const Outcome r = Run(
        "SELECT JOINTS ONLY 5 ;\n"
        "ASSIGN WIND-FATIGUE JOINT-SCF CURRENT ALL READ SCF-PROPERTIES 'Crown saddle' LOCAL BOTH-SIDES CROWN-SADDLE 3 "
        "2 1.5 2.5\n");
    const std::string told = "Cannot find SN curve: no curve is assigned to the position";
    std::size_t n = 0;
    for (std::size_t at = r.out.find(told); at != std::string::npos; at = r.out.find(told, at + 1)) ++n;
    EXPECT_EQ(n, 2u) << r.out;
    EXPECT_EQ(r.out.find("No joint SCFs are read"), std::string::npos) << r.out;
  }
}

// The rows of the damage table of LIS that starts with HEADING, by
// connection (joint, other end): the damage and the 16 relative damages
// around the weld in per cent.
std::map<std::pair<int, int>, std::pair<double, std::vector<double>>> DamageRows(const std::string& lis,
                                                                                 const std::string& heading) {
  std::map<std::pair<int, int>, std::pair<double, std::vector<double>>> rows;
  const std::size_t at = lis.find(heading);
  if (at == std::string::npos) return rows;
  std::istringstream in(lis.substr(at));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && line.find("TABLE") == std::string::npos &&
         line.find("WORST") == std::string::npos && line.find("EVALUATED") == std::string::npos) {
    std::istringstream l(line);
    std::vector<double> v;
    for (double x; l >> x;) v.push_back(x);
    if (v.size() < 21) continue;  // the row: joints, plane, position, side, [fixities,] damage, 16 values
    const std::vector<double> rel(v.end() - 16, v.end());
    rows[{static_cast<int>(v[0]), static_cast<int>(v[1])}] = {v[v.size() - 17], rel};
  }
  return rows;
}

// The sample jacket with its braces welded to the leg tops (no hinges),
// the along-wind gust alone and drag factors of 0.02, which bring the
// buffeting damage of the brace ends below the vortex shedding's.  At the
// brace ends across the wind (5 to 8, 6 to 7) buffeting, which bends them
// in their plane, peaks at the crowns (point 3), vortex shedding, which
// moves them up and down, out of their plane, at the saddles (point 1).
// The total table adds the two at each physical weld point, in the one
// numbering that all three tables state: its damage at each point is the
// buffeting's plus the vortex shedding's there, and it peaks at the
// saddles.
TEST_F(WindDamage, TheTotalAddsBothRunsAtTheSameWeldPoint) {
  std::string description;
  {
    std::istringstream in(e2e::Read(source_ / "examples/jacket.txt"));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("HINGE", 0) != 0) description += line + "\n";
  }
  ASSERT_NE(description.find("ELEMENT 8 108"), std::string::npos);
  const fs::path welded = dir_ / "welded.txt";
  std::ofstream(welded) << description;
  jacket::Dynamics dyn;
  dyn.modes = 4;
  dyn.windDirections = 1;
  jacket::Model model;
  std::string error;
  ASSERT_TRUE(jacket::ReadDescriptionFile(welded.string(), dyn, model, error)) << error;
  ASSERT_NO_FATAL_FAILURE(Write(model));
  const Outcome r = Run(
      "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 0.02\n"
      "ASSIGN WIND-FATIGUE WIND-SPECTRUM DAVENPORT OFF OFF\n"
      "DEFINE WIND-FATIGUE WIND-PARAMETERS 8 0.0015 1200 1800 DOE-T EFTHYMIOU 0.01 10 15 1E-20 1E-5 1E-3\n");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string lis = File("Wind1Kolvanter.lis");
  const auto buffeting = DamageRows(lis, "BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1");
  const auto vortex = DamageRows(lis, "VORTEX INDUCED MEMBER END DAMAGE TABLE");
  const auto total = DamageRows(lis, "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE");
  ASSERT_EQ(total.size(), 8u) << lis;
  ASSERT_EQ(vortex.size(), 4u) << lis;
  const auto worst = [](const std::vector<double>& v) { return std::max_element(v.begin(), v.end()) - v.begin() + 1; };
  for (const std::pair<int, int>& across : {std::pair(5, 8), std::pair(6, 7)}) {
    SCOPED_TRACE(std::to_string(across.first) + " to " + std::to_string(across.second));
    ASSERT_TRUE(buffeting.contains(across) && vortex.contains(across));
    EXPECT_EQ(worst(buffeting.at(across).second), 3);
    EXPECT_EQ(worst(vortex.at(across).second), 1);
    EXPECT_GT(vortex.at(across).first, buffeting.at(across).first);
    EXPECT_EQ(worst(total.at(across).second), 1);
  }
  for (const auto& [c, t] : total) {
    SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.second));
    ASSERT_TRUE(buffeting.contains(c));
    const auto& [db, rb] = buffeting.at(c);
    const double dv = vortex.contains(c) ? vortex.at(c).first : 0.0;
    for (std::size_t k = 0; k < 16; ++k) {
      const double rv = vortex.contains(c) ? vortex.at(c).second[k] : 0.0;
      // The relative damages hold one decimal of a per cent, the damages five digits.
      EXPECT_NEAR(t.first * t.second[k], db * rb[k] + dv * rv, 6e-4 * 100.0 * (t.first + db + dv)) << "point " << k + 1;
    }
  }
  for (const char* heading : {"BUFFETING DAMAGE TABLE FOR WIND DIRECTION 1", "VORTEX INDUCED MEMBER END DAMAGE TABLE",
                              "TOTAL (VORTEX INDUCED AND BUFFETING) MEMBER END DAMAGE TABLE"})
    e2e::ExpectInOrder(lis, {heading, "POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS"});
}

}  // namespace wind_damage
