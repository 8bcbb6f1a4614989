// The wind fatigue module given from a command file in line mode on the
// sample jacket made a wind model: its two load cases static wind-load
// cases of one wind direction, an eigenmode added, and BELOAD1 line loads
// on every element.  The module's first command reads the model; the wind
// fatigue run goes through the application's run command.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;
using e2e::Unwrapped;

class WindCommands : public e2e::ProgramTest {
 protected:
  // The jacket as JACKET.QIN, with BELOAD1 records when LOADS.
  void WriteWindJacket(bool loads) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    int c = 0;
    for (jacket::Record& r : model.records) {
      if (r.group != "RDRESREF") continue;
      const float rc = static_cast<float>(++c);
      // A static wind-load case: mean wind 20 m/s towards 90 degrees, the
      // first one the case of the wind direction, the gust components U, V.
      std::vector<float> w = {rc, 0, rc, 10, 0};
      if (c == 1) {
        w.insert(w.end(), {3, 11, 1, 0});
      } else {
        w.insert(w.end(), {2});
      }
      w.insert(w.end(), {12, 0, 20, 13, rc, 1.5707964f});
      w.insert(w.begin(), static_cast<float>(w.size() + 1));
      r.words = w;
    }
    ASSERT_EQ(c, 2);
    // Eigenmode 3 at 0.5 Hz.
    model.records.push_back({"RDRESREF", {10, 3, 0, 3, 1, 0, 0, 0, 0, 3.1415927f}});
    model.definitions.push_back({"RVNODDIS", 2});
    model.records.push_back({"RDNODRES", {9, 1, 6, 1, 2, 3, 4, 5, 6}});
    for (int n = 1; n <= model.nodes; ++n)
      model.records.push_back({"RVNODDIS", {11, 3, static_cast<float>(n), 1, 0, 0.01f * static_cast<float>(n), 0, 0, 0, 0, 0}});
    if (loads)
      for (int lc = 1; lc <= 2; ++lc)
        for (int e = 1; e <= model.elements; ++e)
          model.records.push_back({"BELOAD1", {16, static_cast<float>(lc), 2, 0, 0, static_cast<float>(e), 0, 0, 6, 0,
                                               100, 0, 0, 100, 0, 0}});
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / "JACKET").string(), 6, error), 0) << error;
  }
  Outcome Run(const std::string& commands) {
    std::ofstream(dir_ / "session.jnl") << commands;
    return RunCommandFile({.journal = true});
  }
};

// The jacket's model transferred, then COMMANDS, one a line, and the end
// of the session.
std::string Session(const std::vector<std::string>& commands) {
  std::string s = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";
  for (const std::string& c : commands) s.append(c).append("\n");
  return s + "EXIT\n";
}

// The run command with its values: the first wind command reads the model,
// then the wind fatigue run finds the run's input not given, says which,
// and touches no file.
TEST_F(WindCommands, WindRunReadsTheModelAndChecksItsInput) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"RUN WIND-FATIGUE-CHECK WIND1 'First wind run'"}));
  e2e::ExpectInOrder(Unwrapped(r.out),
                     {"Reading geometry data from Results Interface File ./JACKET.QIN",
                      "Reading loads from Results Interface File ./JACKET.QIN. Please wait....",
                      "Reading of static wind loads from Results Interface File completed.",
                      "Reading of ./JACKET.QIN completed", "Command DEFINE WIND-FATIGUE WIND-PARAMETERS",
                      "Command DEFINE WIND-FATIGUE WIND-SPEEDS", "Input ERRORS have been detected."});
  EXPECT_EQ(r.out.find("Run Name must be specified"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not a pipe"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "Wind1Kolvanter.lis"));
  EXPECT_NE(r.body.find("RUN WIND-FATIGUE-CHECK WIND1 'First wind run'"), std::string::npos) << r.body;
}

// A run whose input is all given: its files are made in the working
// directory with the run block and the input echo; the analysis refuses
// the joint record of the scenario, since it needs two eigenmodes and the
// model has one, so the run ends with the error return and the command
// file with the status of a refused command.
TEST_F(WindCommands, WindRunEchoesItsInputIntoTheRunFiles) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 )",
                                 "DEFINE WIND-FATIGUE WIND-DIRECTIONS ( 90 )",
                                 "DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES 0.5",
                                 "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1",
                                 "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 1 2 5 )",
                                 "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 1 8 1 1 2 OFF",
                                 "RUN WIND-FATIGUE-CHECK WIND1 'First wind run'"}));
  e2e::ExpectInOrder(Unwrapped(r.out), {"RUN WIND-FATIGUE-CHECK WIND1",
                                        "Error return from KUKAVUL. Error detected in run execution."});
  EXPECT_EQ(r.out.find("Input ERRORS"), std::string::npos) << r.out;
  EXPECT_EQ(r.code, 2) << r.out;
  for (const char* f : {"Wind1Kolvanter.lis", "Wind1Diagnostics.txt", "Wind1Lives.frs"})
    EXPECT_TRUE(fs::exists(dir_ / f)) << f;
  std::ifstream in(dir_ / "Wind1Kolvanter.lis");
  std::stringstream lis;
  lis << in.rdbuf();
  e2e::ExpectInOrder(lis.str(), {" PRINT OF                : WIND FATIGUE RESULTS", " RUN NAME                : WIND1",
                                 " RUN DESCRIPTION         : First wind run", " RUN SCENARIO:",
                                 " ANALYSIS CASE              : MULTI BRACE FATIGUE CHECK",
                                 " FIRST NODE CHECKED         : 1", " LAST  NODE CHECKED         : 8",
                                 "      1      1         5.0000        0.5000        1.0000",
                                 "      1      2        10.0000        0.5000        1.0000",
                                 " NODES DEFINING THE ANALYSIS PLANES:", "  1      1      2      5",
                                 " The number of eigenmodes is out of range"});
}

// Without BELOAD1 records the module asks for the static wind-load file;
// line mode has no dialog to open and goes on.
TEST_F(WindCommands, ResultsFileWithoutLoadsAsksForTheStaticWindLoadFile) {
  WriteWindJacket(false);
  const Outcome r = Run(Session({"RUN WIND-FATIGUE-CHECK WIND2 'No loads'"}));
  e2e::ExpectInOrder(r.out, {"Note! No wind loads (BELOAD1 records) found", "Reading of ./JACKET.QIN completed",
                             "Command CREATE WIND-FATIGUE STATIC-WIND-LOADS"});
  EXPECT_EQ(r.out.find("Reading of static wind loads"), std::string::npos) << r.out;
}

// The static wind-load file named as an engineer types it: first in the
// dialog the model read opens, then by its command.  A file that is not
// there is told by the reading, and the run then asks for the loads.
TEST_F(WindCommands, StaticWindLoadFileIsNamedAndRead) {
  WriteWindJacket(false);
  const Outcome r = Run(Session({"CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 1 2 5 )", "FEM-SEQUENTIAL ./ L7",
                                 "CREATE WIND-FATIGUE STATIC-WIND-LOADS FEM-SEQUENTIAL ./ L8",
                                 "RUN WIND-FATIGUE-CHECK WIND2 'No loads'"}));
  const std::string out = Unwrapped(r.out);
  e2e::ExpectInOrder(out, {"Reading of ./JACKET.QIN completed", "FEM-SEQUENTIAL ./ L7",
                           "Checking wind load data on Load File ./L7.FEM", "Checking of ./L7.FEM completed",
                           "CREATE WIND-FATIGUE STATIC-WIND-LOADS FEM-SEQUENTIAL ./ L8",
                           "Checking wind load data on Load File ./L8.FEM", "Checking of ./L8.FEM completed",
                           "RUN WIND-FATIGUE-CHECK WIND2", "Command CREATE WIND-FATIGUE STATIC-WIND-LOADS"});
  EXPECT_NE(r.body.find("CREATE WIND-FATIGUE STATIC-WIND-LOADS FEM-SEQUENTIAL ./ L8"), std::string::npos) << r.body;
}

// The joint SN curve as an engineer types it: every member end at joint 5
// gets it, the curve must be in the library, and the dialog then shows it.
TEST_F(WindCommands, JointSnCurveFromACommandFile) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"ASSIGN WIND-FATIGUE JOINT-SN-CURVE 5 ALL DOE-T",
                                             "ASSIGN WIND-FATIGUE JOINT-SN-CURVE 5 ALL NOSUCH"};
  const Outcome r = Run(Session(commands));
  const std::string out = Unwrapped(r.out);
  // "All": every member end at the joint, chord and leg ends too.
  e2e::ExpectInOrder(out, {commands[0], "SN curve assigned to 3 connections.", commands[1],
                           "SN curve NOSUCH does not exist."});
  EXPECT_EQ(out.find("not in this build"), std::string::npos) << out;
  EXPECT_NE(Unwrapped(r.body).find(commands[0]), std::string::npos) << r.body;
}

// The joint SCFs as an engineer types them: with the scheme READ the
// distribution goes to the brace ends at joint 5 (braces 105 and 108), the
// second to brace 105's chord side alone; the wind input print then lists
// the joint SCF table, and a formula scheme replaces READ.
TEST_F(WindCommands, JointScfsFromACommandFile) {
  WriteWindJacket(true);
  const std::string print =
      "PRINT WIND-FATIGUE INPUT ALL ALL ALL ALL ALL OFF OFF OFF OFF OFF ON OFF OFF OFF OFF OFF OFF OFF OFF";
  const std::vector<std::string> commands = {
      "SELECT JOINTS ONLY 5 ;",
      "ASSIGN WIND-FATIGUE JOINT-SCF CURRENT ALL READ SCF-PROPERTIES 'Crown saddle' LOCAL BOTH-SIDES CROWN-SADDLE 3 2 "
      "1.5 2.5",
      "ASSIGN WIND-FATIGUE JOINT-SCF CURRENT 105 READ SCF-PROPERTIES 'Uniform' LOCAL CHORD-SIDE UNIFORM 1.1 1.2 1.3",
      print,
      "ASSIGN WIND-FATIGUE JOINT-SCF CURRENT ALL EFTHYMIOU",
      print};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[1], "SCF Distribution assigned to 2 brace ends", commands[2],
                             "SCF Distribution assigned to joint 5", print, "Assigned SCFs:",
                             "     105        5        6    1.100   1.100   1.200   1.300  CHORD LOCAL YT\n"
                             "                              3.000   2.000   1.500   2.500  BRACE LOCAL YT\n"
                             "     108        5        8    3.000   2.000   1.500   2.500  CHORD LOCAL YT\n"
                             "                              3.000   2.000   1.500   2.500  BRACE LOCAL YT\n",
                             commands[4], print,
                             "The wind fatigue program assigns SCFs according to EFTHYMIOU scheme"});
  EXPECT_EQ(r.out.find("not in this build"), std::string::npos) << r.out;
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string body = Unwrapped(r.body);
  for (std::size_t k = 1; k < commands.size(); ++k) EXPECT_NE(body.find(commands[k]), std::string::npos) << commands[k];
}

// The stress print options as an engineer types them: switches, then the
// first and last wind direction, joint, analysis plane and hot spot.
TEST_F(WindCommands, StressPrintOptionsAreCheckedAndJournalled) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS ON OFF 1 1 7 2 1 1 1 17",
                                  "ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS OFF OFF 1 1 1 1 1 1 1 16"}));
  e2e::ExpectInOrder(r.out, {"ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS ON OFF",
                             "Analysis plane 1 is not", "defined. 0 analysis are present.",
                             "Hotspot 17 is out of range.", "-- Error in input data. Re-enter input --",
                             "ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS OFF OFF"});
  EXPECT_EQ(r.out.find("Node 7 is out of range"), std::string::npos) << r.out;
  const std::string after = r.out.substr(r.out.find("STRESS-PRINT-OPTIONS OFF OFF"));
  EXPECT_EQ(after.find("STRESS_PRINT_OPTIONS"), std::string::npos) << after;
  EXPECT_NE(r.body.find("ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS ON OFF 1 1 7 2 1 1 1 17"), std::string::npos) << r.body;
  EXPECT_NE(r.body.find("ASSIGN WIND-FATIGUE STRESS-PRINT-OPTIONS OFF OFF 1 1 1 1 1 1 1 16"), std::string::npos) << r.body;
}

// The wind load type, spectrum and coherence model by the labels of their
// choices, as an engineer types them: taken without a complaint and kept
// in the journal.
TEST_F(WindCommands, WindChoicesAreTakenByTheirLabels) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"ASSIGN WIND-FATIGUE WIND-TYPE VORTEX-SHEDDING NARROW",
                                             "ASSIGN WIND-FATIGUE WIND-SPECTRUM HARRIS OFF ON",
                                             "ASSIGN WIND-FATIGUE COHERENCE-MODEL NPD"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, commands);
  EXPECT_EQ(r.out.find("does not match"), std::string::npos) << r.out;
  for (const std::string& c : commands) EXPECT_NE(r.body.find(c), std::string::npos) << c << "\n" << r.body;
}

// The DEFINE WIND-FATIGUE commands with their values: each input error
// is told and the session goes on.
TEST_F(WindCommands, WindParametersAreCheckedAsTyped) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {
      "DEFINE WIND-FATIGUE WIND-PARAMETERS 0 0.0015 1200 1800 DOE-T ORIG 0.01 10 15 1E-10 1.5 1.5",
      "DEFINE WIND-FATIGUE COHERENCE-COEFFICIENTS 0 8 8 0 6 6 0 6 6",
      "DEFINE WIND-FATIGUE BENT-CAN-DAMAGE OFF",
      "DEFINE WIND-FATIGUE VORTEX-PARAMETERS 1.225 0.000015 1 0 4 0.1 2.1E11 7380 1E-4 1245 1.6",
      "DEFINE WIND-FATIGUE DEFAULT-MEMBER-FIXITIES 0.6 0.2 3"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[0], "Define Wind Parameters input error: The coherence function constant is",
                             "Default SCF scheme is set to EFTHYMIOU", commands[1], commands[2], commands[3],
                             "The Strouhal number is less or", commands[4],
                             "Lower bound default fixity: 0.6 is larger than upper bound 0.2. Correct"});
  EXPECT_EQ(r.out.find("does not match"), std::string::npos) << r.out;
  EXPECT_NE(Unwrapped(r.body).find(commands[3]), std::string::npos) << r.body;
  EXPECT_NE(r.body.find(commands[4]), std::string::npos) << r.body;
}

// The analysis planes as a table of three joints a row: joints not in the
// model and co-linear joints are told and nothing is saved; ONLY gives the
// table afresh.
TEST_F(WindCommands, AnalysisPlanesAreCheckedAsTyped) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"CREATE WIND-FATIGUE ANALYSIS-PLANES ( 1 2 3 77 2 3 )",
                                             "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 1 2 2 )",
                                             "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 1 2 5 4 3 8 )"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[0], "Node 77 given for definition of analysis plane 2 does not exist.",
                             "-- Re-enter input. No data saved. --", commands[1],
                             "The nodes 1, 2 and 2 defining analysis plane 1 are co-linear.",
                             "-- Re-enter input. No data saved. --", commands[2]});
  const std::string after = r.out.substr(r.out.find(commands[2]));
  EXPECT_EQ(after.find("Re-enter"), std::string::npos) << after;
  EXPECT_NE(Unwrapped(r.body).find(commands[2]), std::string::npos) << r.body;
}

// The wind speeds as a table, and the wind directions chosen from the
// list of the results file's directions.
TEST_F(WindCommands, SpeedsAndDirectionsAsTyped) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 15 )",
                                             "DEFINE WIND-FATIGUE WIND-DIRECTIONS ( 90 )"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[0], commands[1], "Accepted wind directions of input selection:",
                             "Direction 1 = 90.0 degrees to global X-axis"});
  EXPECT_EQ(r.out.find("Cannot match"), std::string::npos) << r.out;
  EXPECT_NE(r.body.find("DEFINE WIND-FATIGUE WIND-DIRECTIONS"), std::string::npos) << r.body;
}

// The probabilities and drag factors of each speed and direction, equal or
// one by one; the probability sums are told.
TEST_F(WindCommands, ProbabilitiesAndDragFactorsAsTyped) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {
      "DEFINE WIND-FATIGUE WIND-SPEEDS ( 5 10 )", "DEFINE WIND-FATIGUE WIND-DIRECTIONS ( 90 )",
      "DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES 0.5",
      "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS VARIABLE-FACTORS ( 1 0.9 0.8 )",
      "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS VARIABLE-FACTORS ( ONLY 1 0.9 )"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[2], "Wind direction 1: Sum of wind speed associated probabilities = 1.0",
                             commands[3], "3 drag coeff. reduction factors are defined. 2 values should have been",
                             commands[4]});
  const std::string after = r.out.substr(r.out.find(commands[4]));
  EXPECT_EQ(after.find("should have been"), std::string::npos) << after;
  EXPECT_EQ(r.out.find("Define wind"), std::string::npos) << r.out;
}

// The run scenario as an engineer types it: the case, then its
// directions, joints, planes and modes.  The jacket has one eigenmode and
// no analysis planes yet: the modes are reduced, the planes refused; the
// single brace names a joint its member does not end at.
TEST_F(WindCommands, RunScenarioIsCheckedAgainstTheWindModel) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 8 3 1 1 20 OFF",
                                 "ASSIGN WIND-FATIGUE RUN-SCENARIO SINGLE-BRACE-CASE 1 105 1 1 2 COMPRESSED"}));
  const std::string out = Unwrapped(r.out);
  e2e::ExpectInOrder(out, {"ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE",
                           "20 dynamic modes are given, but only 1",
                           "modes are available. The number of modes are reduced to 1",
                           "Analysis plane 1 is not defined. 0", "analysis planes are present.",
                           "-- Error in input data. Re-enter input --",
                           "ASSIGN WIND-FATIGUE RUN-SCENARIO SINGLE-BRACE-CASE",
                           "Node 1 is not a node of brace 105", "-- Error in input data. Re-enter input --"});
  EXPECT_EQ(out.find("is not in the model"), std::string::npos) << out;
  EXPECT_NE(r.body.find("ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 1 8 3 1 1 20 OFF"), std::string::npos)
      << r.body;
  EXPECT_NE(r.body.find("ASSIGN WIND-FATIGUE RUN-SCENARIO SINGLE-BRACE-CASE 1 105 1 1 2 COMPRESSED"),
            std::string::npos)
      << r.body;
}

// The member end fixities as a table of rows, and the section dimensions
// of a member, as an engineer types them.  Member 105 runs from joint 5 to
// joint 6.  The second table adds its row to the first, which the faulty
// row then discards with it.
TEST_F(WindCommands, VortexFixitiesAndSectionDimensionsFromACommandFile) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"ASSIGN WIND-FATIGUE VORTEX-FIXITY ( 5 6 4 0.3 0.3 0.3 0.3 )",
                                 "ASSIGN WIND-FATIGUE VORTEX-FIXITY ( 6 6 1 0 0 1 1 )",
                                 "CHANGE WIND-FATIGUE SECTION-DIMENSIONS 105 0.9 0 0 0"}));
  const std::string out = Unwrapped(r.out);
  e2e::ExpectInOrder(out, {"ASSIGN WIND-FATIGUE VORTEX-FIXITY ( 5 6 4",
                           "Member end fixity set 1. Lower and upper bound fixities of end",
                           "Input value 4 is",
                           "ASSIGN WIND-FATIGUE VORTEX-FIXITY ( 6 6 1",
                           "Member end fixity set 2. Node 6 is specified twice for both ends.",
                           "No element found with these nodes", "-- Re-enter input. No data saved. --",
                           "CHANGE WIND-FATIGUE SECTION-DIMENSIONS 105"});
  const std::string change = out.substr(out.find("CHANGE WIND-FATIGUE SECTION-DIMENSIONS"));
  EXPECT_EQ(change.find("does not exist"), std::string::npos) << change;
  EXPECT_EQ(change.find("not in this build"), std::string::npos) << change;
  EXPECT_NE(r.body.find("CHANGE WIND-FATIGUE SECTION-DIMENSIONS 105 0.9 0 0 0"), std::string::npos)
      << r.body;
}

// A joint selection from which every joint was excluded: the
// select-joints case is refused and its dialog stays, so the command file
// ends there.
TEST_F(WindCommands, SelectJointsCaseWithAnEmptySelection) {
  WriteWindJacket(true);
  const Outcome r = Run(Session({"SELECT JOINTS ONLY ALL ;", "SELECT JOINTS EXCLUDE ALL ;",
                                 "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE-SELECT-JOINTS 1 1 1 1 1 OFF"}));
  e2e::ExpectInOrder(Unwrapped(r.out), {"SELECT JOINTS EXCLUDE ALL",
                                        "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE-SELECT-JOINTS",
                                        "A Selection of Joints is not defined."});
  EXPECT_NE(r.code, 0) << r.out;
}

// The vortex dimensions of members named as an engineer types them; a
// member name the model does not hold is told.
TEST_F(WindCommands, VortexDimensionsFromACommandFile) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"ASSIGN WIND-FATIGUE VORTEX-DIMENSION 105 12.5 0.8 0.04",
                                             "ASSIGN WIND-FATIGUE VORTEX-DIMENSION NOSUCH 1 1 1"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(r.out, {commands[0], commands[1], "Member   NOSUCH does not exist."});
  EXPECT_EQ(r.out.find("not in this build ("), std::string::npos) << r.out;
  EXPECT_NE(r.body.find(commands[0]), std::string::npos) << r.body;
}

// Bent-can SN curves and SCFs given to the selected joints, then deleted
// for a joint typed in the dialog (and not for the current selection), or
// all of them.
TEST_F(WindCommands, BentCanDataAssignedAndDeletedFromACommandFile) {
  WriteWindJacket(true);
  const std::vector<std::string> commands = {"SELECT JOINTS ONLY 5 ;",
                                             "SELECT JOINTS INCLUDE 6 ;",
                                             "ASSIGN WIND-FATIGUE SN-CURVE BENT-CAN 5 DEFAULT",
                                             "ASSIGN WIND-FATIGUE BENT-CAN-SCF 5 LOCAL 3 2 1.5 2.5 PLANE 1",
                                             "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY 1 2 5 )",
                                             "ASSIGN WIND-FATIGUE BENT-CAN-SCF 5 LOCAL 3 2 1.5 2.5 ALL",
                                             "SELECT JOINTS ONLY 6 ;",
                                             "DELETE WIND-FATIGUE BENT-CAN-SN-CURVE 6 SELECT",
                                             "DELETE WIND-FATIGUE BENT-CAN-SCF 5 SELECT",
                                             "DELETE WIND-FATIGUE BENT-CAN-SCF 5 ALL",
                                             "DELETE WIND-FATIGUE VORTEX-DIMENSION 105 ALL"};
  const Outcome r = Run(Session(commands));
  e2e::ExpectInOrder(Unwrapped(r.out),
                     {commands[3], "No analysis planes are defined. Analysis planes must be defined before",
                      commands[7], "Bent Can SN curve deleted for joints:", "6", commands[8],
                      "Bent Can SCFs deleted for joints:", "5", commands[9], "All Bent Can SCFs are deleted",
                      commands[10], "No vortex dimensions to delete."});
  EXPECT_EQ(r.out.find("does not exist"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not in this build ("), std::string::npos) << r.out;
  for (const std::string& c : {commands[2], commands[5], commands[8]})
    EXPECT_NE(Unwrapped(r.body).find(c), std::string::npos) << c << "\n" << r.body;
}

// The PRINT command as an engineer types it: one wind direction that the
// input does not hold is told, the joint coordinates and wind parameters
// printed, and the SN curves of the joints and bent cans listed.
TEST_F(WindCommands, PrintOfTheWindInput) {
  WriteWindJacket(true);
  const std::string print =
      "PRINT WIND-FATIGUE INPUT ALL ALL NO. 3 ALL ALL ON OFF ON OFF ON OFF OFF OFF OFF OFF OFF OFF OFF OFF";
  const Outcome r = Run(Session({"DEFINE WIND-FATIGUE WIND-DIRECTIONS ( 90 )", print}));
  e2e::ExpectInOrder(r.out, {print, "Wind direction 3  is not defined. 1  directions are present.", "Coordinates:",
                             "       5         5  -1.000000E+01  -1.000000E+01   0.000000E+00",
                             "Number of joints printed: 8", "Wind Parameters:",
                             "Number of wind directions .................: 1", "Wind directions:",
                             "  1       90.00", "Selected wind direction is not defined",
                             "No Bent Can SN curves are assigned", "Print of Input to screen completed"});
  EXPECT_EQ(r.out.find("not in this build"), std::string::npos) << r.out;
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(Unwrapped(r.body).find(print), std::string::npos) << r.body;
}

}  // namespace
