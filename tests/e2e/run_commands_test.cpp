// The redesign of a punching run, the figures of the punching run worked by
// hand, the units and the Set dialogs, and the fatigue run of a database
// opened again, each given from a command file to the program in line mode
// on the sample jacket: its exit status, what it printed and the commands
// its journal kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tools/jacket/jacket.h"

namespace {

namespace fs = std::filesystem;
using e2e::Read;

using e2e::Outcome;

class RunCommands : public e2e::ProgramTest {
 protected:
  // The sample jacket as NAME.QIN in the test folder; with WAVES its two
  // load cases are the steps of one wave direction at 30 degrees, of wave
  // heights 10 and 5 m.
  void WriteJacket(const std::string& name, bool waves) {
    jacket::Model model;
    std::string error;
    ASSERT_TRUE(jacket::ReadDescriptionFile((source_ / "examples/jacket.txt").string(), model, error)) << error;
    if (waves) {
      const float heights[] = {10.0f, 5.0f};
      const float direction = 30.0f * 3.14159265f / 180.0f;
      int c = 0;
      for (jacket::Record& r : model.records) {
        if (r.group != "RDRESREF") continue;
        ASSERT_LT(c, 2);
        const float rc = static_cast<float>(c + 1);
        // The case, its number, static and real; two attributes: the wave
        // direction (code 5) and the wave height (code 6).
        r.words = {13, rc, 0, rc, 0, 0, 2, 5, 1, direction, 6, 1, heights[c]};
        ++c;
      }
      ASSERT_EQ(c, 2);
    }
    ASSERT_EQ(jacket::WriteFile(model, (dir_ / name).string(), 6, error), 0) << error;
  }

  // The program in line mode on the database T (STATUS New or Old), the
  // command file COMMANDS as session.jnl and INPUT as its standard input.
  Outcome Start(const std::string& status, const std::string& commands, const std::string& input) {
    std::ofstream(dir_ / "session.jnl") << commands;
    std::ofstream(dir_ / "input.txt") << input;
    return RunCommandFile({.status = status, .input = "input.txt"});
  }
  Outcome New(const std::string& commands, const std::string& input = "") { return Start("New", commands, input); }
  Outcome Old(const std::string& commands, const std::string& input = "") { return Start("Old", commands, input); }

  static bool Has(const Outcome& r, const std::string& text) { return r.out.find(text) != std::string::npos; }
};

const char* kOpenAndTransfer =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";

TEST_F(RunCommands, TheRedesignOfAPunchingRunTakesItsRunAndCandidates) {
  WriteJacket("JACKET", false);
  // The punching run PUNCH1 and a yield run, the candidate cans' material
  // and sections.
  const Outcome made = New(std::string(kOpenAndTransfer) +
                           "SELECT LOAD-SET LOADS\n"
                           "SELECT LOAD-CASE ONLY ALL ;\n"
                           "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                           "SELECT MEMBERS ONLY ALL ;\n"
                           "RUN YIELD-CHECK YIELD1 'Yield check'\n"
                           "SELECT JOINTS ONLY ALL ;\n"
                           "RUN PUNCH-CHECK PUNCH1 'Punching shear check'\n"
                           "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n"
                           "CREATE SECTION C1600X60 'Can 1600 x 60' PIPE 1.6 0.06\n"
                           "CREATE SECTION C1600X80 'Can 1600 x 80' PIPE 1.6 0.08\n"
                           "EXIT\n");
  ASSERT_EQ(made.code, 0) << made.out;
  struct Case {
    std::string command;
    int code;
    std::vector<std::string> printed;  // patterns of what it printed
  };
  // The refusals first: the redesign changes the cans of the model.
  const Case cases[] = {
      // The name typed reaches the callback.
      {"RUN REDESIGN NOSUCH ( C1600X60 S420 ) RESIZE 0.1", 2, {"NOSUCH does not exist\\."}},
      {"RUN REDESIGN YIELD1 ( C1600X60 S420 ) RESIZE 0.1", 2,
       {"Redesign is not implemented for member YIELD       results\\."}},
      // Every leg top carries more than 0.1 in the punching run: each gets
      // the first candidate on its leg, 60 mm thick, and the re-check
      // finds them all below.  The leg 101 then ends at its top joint 5
      // in a can of the new section and material.
      {"RUN REDESIGN PUNCH1 ( C1600X60 S420 C1600X80 S420 ) RESIZE 0.1\n"
       "PRINT MEMBER GEOMETRY-AND-MATERIAL 101",
       0,
       {"\n +Chord +Phase +ChoThick +Material\n", "\n +101 +6\\.000E-02 +S420\n",
        "\n +102 +6\\.000E-02 +S420\n", "\n +103 +6\\.000E-02 +S420\n", "\n +104 +6\\.000E-02 +S420\n",
        "\n +5 +S420 +4\\.200E\\+08 C1600X60 PIPE 1\\.600E\\+00\n +6\\.000E-02\n",
        // The summary on the screen: the four legs, the one section, the
        // largest punching usage of the run (0.126, worked by hand in the
        // punching test) and the largest of the re-check.
        "Redesign of the chord cans:\n +Chord members changed \\.+ +4\n +Can sections chosen \\.+ C1600X60\n"
        " +Largest usage factor before \\.+ +0\\.126\n +Largest usage factor after \\.+ +0\\.047\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // A journal of this session's own.
    fs::remove(dir_ / "T.JNL");
    const Outcome r = Old(c.command + "\nEXIT\n");
    EXPECT_EQ(r.code, c.code) << r.out;
    for (const std::string& pattern : c.printed)
      EXPECT_TRUE(std::regex_search(r.out, std::regex(pattern))) << pattern << "\n" << r.out;
    EXPECT_EQ(Body("T").find("RUN REDESIGN") != std::string::npos, c.code == 0) << Body("T");
  }
  // Typed without its run, the command proposes the latest punching run.
  // The legs now carry the first candidate: they get the second, the last
  // of the table, and are marked as out of candidates when the re-check
  // still finds them outside the window.
  const Outcome again = Old("", "RUN REDESIGN\nPUNCH1 ( C1600X60 S420 C1600X80 S420 ) RESIZE 0.01\nEXIT\n");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_TRUE(Has(again, "# Run Name? /PUNCH1/")) << again.out;
  for (const char* leg : {"101", "102", "103", "104"})
    EXPECT_TRUE(std::regex_search(again.out, std::regex(std::string("\n +") + leg + " +8\\.000E-02 +S420\n")))
        << leg << "\n" << again.out;
  EXPECT_TRUE(std::regex_search(again.out, std::regex("\n +1 +5 +105 +1 \\*\\*Data\\*\\* .* C1600X80\n")))
      << again.out;
}

// The WSD punching check of the sample's leg tops by hand.  At joint 7 the
// chord is leg 103 (D 1.6, T 0.04, from (15, 15, -50) up to (10, 10, 0)),
// the braces 106 and 107 (d 0.8, t 0.02) lie at theta = 84.32 degrees to
// it: S = sin theta = (2525 / 2550)^0.5 = 0.9950860; beta 0.5, gamma 20,
// tau 0.5.  Every material is of F_y 3.55E8; the transfer stores the
// tensile strength F_u the results file does not give as 1.11 F_y, so that
// F_y' = min(F_y, 2 F_u / 3) = 2.627E8.
//   U1 = F_y gamma tau S / (F_y' (11 + 1.5 / beta)) = 0.7107757 F_y / F_y'
//      = 0.960508, the same for both load cases and every leg top.
// No moments at the tops: U2 = 0.  Load case 2, the storm, gives the brace
// N = -4.0E5 and the chord N_c = -204.75E6 / 2550^0.5 = -4.054654E6 over A
// = pi (0.8^2 - 0.76^2) = 0.1960354, f = 2.068330E7; A' = f / (0.6 F_y') =
// 0.1312224, Qf = 1 - 0.030 gamma A'^2 = 0.9896684, Qu = 3.4 + 19 beta =
// 12.9, P = Qu Qf F_y' T^2 / (1.7 S) = 3.172122E6, U3 = |N| / P = 0.126099
// (load case 1, N_c = -4.0E6 2550^0.5 / 50: 0.126089).  The usage is
// max(U2, U3) = 0.126 while the geometry validity range is off, and at
// least U1 once it is on.  A chord of F_u 4.7E8 (F_y' 3.1333E8) gives U1
// 0.805294 and U3 0.10539, one of F_u 5.4E8 (F_y' = F_y) U1 0.710776 and
// U3 0.09287.
TEST_F(RunCommands, ThePunchingFiguresOfTheSampleWorkedByHand) {
  WriteJacket("JACKET", false);
  const Outcome r = New(std::string(kOpenAndTransfer) +
                        "SELECT LOAD-SET LOADS\n"
                        "SELECT LOAD-CASE ONLY ALL ;\n"
                        "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                        "SELECT JOINTS ONLY ALL ;\n"
                        "RUN PUNCH-CHECK PUNCH1 'Punching shear check'\n"
                        "CREATE MATERIAL S355A PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 3.55E8 4.7E8\n"
                        "CREATE MATERIAL S355B PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 3.55E8 5.4E8\n"
                        "ASSIGN MATERIAL S355A 103\n"
                        "ASSIGN MATERIAL S355B 101\n"
                        "DEFINE GEOMETRY-VALIDITY-RANGE ON\n"
                        "RUN PUNCH-CHECK PUNCH2 'Punching shear check'\n"
                        "PRINT CODE-CHECK-RESULTS PUNCH1 SUMMARY WORST-LOADCASE-ALL-BRACES ABOVE 0.0 1.0 0.0 1.0\n"
                        "PRINT CODE-CHECK-RESULTS PUNCH2 SUMMARY WORST-LOADCASE-ALL-BRACES ABOVE 0.0 1.0 0.0 1.0\n"
                        "EXIT\n");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::size_t second = r.out.find("RUN PUNCH-CHECK PUNCH2");
  const std::size_t prints = r.out.find("PRINT CODE-CHECK-RESULTS PUNCH1");
  const std::size_t last = r.out.find("PRINT CODE-CHECK-RESULTS PUNCH2");
  ASSERT_TRUE(second < prints && prints < last && last != std::string::npos) << r.out;
  // The governing usage of each run: U3 of the storm at a leeward leg top
  // (joints 6 and 7 carry the same), then U1 at a top of the sample's
  // material.
  const std::string runs[] = {r.out.substr(0, second), r.out.substr(second, prints - second)};
  EXPECT_TRUE(std::regex_search(runs[0], std::regex("\\| +[67] +10[5-7] +\\| +2 +\\| +0\\.126 +\\| +Pass +\\|")))
      << runs[0];
  EXPECT_TRUE(std::regex_search(runs[1], std::regex("\\| +[68] +10[5-8] +\\| +[12] +\\| +0\\.961 +\\| +Pass +\\|")))
      << runs[1];
  struct Case {
    int print;          // 0 PUNCH1, 1 PUNCH2
    std::string row;    // joint, brace and load case
    std::string chord;
    std::string u1, u2, u3;
  };
  const Case cases[] = {
      {0, "7 +107 +2", "103", "0\\.961", "0\\.000", "0\\.126"},
      {0, "5 +105 +1", "101", "0\\.961", "0\\.000", "0\\.126"},
      // U1 governs, the same in both load cases: either may be shown.
      {1, "7 +107 +[12]", "103", "0\\.805", "0\\.000", "0\\.105"},
      {1, "5 +105 +[12]", "101", "0\\.711", "0\\.000", "0\\.093"},
      {1, "6 +106 +[12]", "102", "0\\.961", "0\\.000", "0\\.126"},
  };
  const std::string printed[] = {r.out.substr(prints, last - prints), r.out.substr(last)};
  for (const Case& c : cases) {
    const std::string row =
        "\n" + c.row + " +OPR YT /100 +" + c.u1 + "\n +" + c.chord + " +" + c.u2 + "\n +" + c.u3 + "\n";
    EXPECT_TRUE(std::regex_search(printed[c.print], std::regex(row))) << row << "\n" << printed[c.print];
  }
}

TEST_F(RunCommands, TheSetDialogsStoreWhatTheyAreGiven) {
  struct Case {
    std::string command;  // given with its values from the command file
    std::string probe;    // the same command without its values, on standard input
    std::string values;   // the values typed after the prompts, a line each
    std::string prompts;  // what the prompts show: the settings stored
  };
  const std::vector<Case> cases = {
      {"SET COMPANY-NAME 'Offshore Steel Engineering'", "SET COMPANY-NAME", "'Offshore Steel Engineering'",
       "Company Name? /Offshore Steel Engineering/"},
      {"SET TITLE 'Jacket A' 'Fatigue study' 'Third line' 'Fourth line'", "SET TITLE",
       "'Jacket A' 'Fatigue study' 'Third line' 'Fourth line'", "Line 1? /Jacket A/"},
      {"SET DISPLAY COLOUR OFF", "SET DISPLAY COLOUR", "OFF", "Colour? /OFF/"},
      {"SET DISPLAY DESTINATION FILE", "SET DISPLAY DESTINATION", "FILE", "Destination? /FILE/"},
      {"SET DISPLAY WINDOW-TOP 400", "SET DISPLAY WINDOW-TOP", "400", "Window Top? /400/"},
      {"SET DISPLAY DEVICE DUMMY", "SET DISPLAY DEVICE", "DUMMY", "Device? /DUMMY/"},
      {"SET DRAWING GRID ON", "SET DRAWING GRID", "ON", "Grid? /ON/"},
      {"SET DRAWING CHARACTERS SOFTWARE", "SET DRAWING CHARACTERS", "SOFTWARE", "Characters? /SOFTWARE/"},
      {"SET DRAWING FONT ROMAN-ITALIC", "SET DRAWING FONT", "ROMAN-ITALIC", "Font? /ROMAN-ITALIC/"},
      {"SET DRAWING FONT-SIZE RELATIVE 1.5", "SET DRAWING FONT-SIZE", "RELATIVE\n1.5",
       "Font Size? /RELATIVE/Size Factor? /1.5/"},
      {"SET GRAPH HISTOGRAM COLUMNS 12", "SET GRAPH HISTOGRAM COLUMNS", "12", "Columns? /12/"},
      {"SET GRAPH HISTOGRAM FILLING HATCHED", "SET GRAPH HISTOGRAM FILLING", "HATCHED", "Filling? /HATCHED/"},
      {"SET GRAPH LINE-OPTIONS MARKER-SIZE 2.5", "SET GRAPH LINE-OPTIONS MARKER-SIZE", "2.5",
       "Marker Size? /2.5/"},
      // The line and marker types show the last chosen in this run.
      {"SET GRAPH LINE-OPTIONS LINE-TYPE DASHED", "SET GRAPH LINE-OPTIONS LINE-TYPE", "DASHED",
       "Line Type? /DASHED/"},
      {"SET GRAPH LINE-OPTIONS MARKER-TYPE STAR", "SET GRAPH LINE-OPTIONS MARKER-TYPE", "STAR",
       "Marker Type? /STAR/"},
      {"SET GRAPH PIE-CHART EXPLODED-SEGMENT SEGMENT-NAME 'Deck'", "SET GRAPH PIE-CHART EXPLODED-SEGMENT",
       "SEGMENT-NAME\n'Deck'", "Exploded Segment? /SEGMENT-NAME/Segment? /Deck/"},
      {"SET GRAPH PIE-CHART LABEL-POSITION INSIDE", "SET GRAPH PIE-CHART LABEL-POSITION", "INSIDE",
       "Label Position? /INSIDE/"},
      {"SET GRAPH XAXIS-ATTRIBUTES LIMITS FIXED 0.5 12.5", "SET GRAPH XAXIS-ATTRIBUTES LIMITS",
       "FIXED\n0.5\n12.5", "Limits? /FIXED/Minimum? /0.5/Maximum? /12.5/"},
      {"SET GRAPH XAXIS-ATTRIBUTES AXIS-TITLE SPECIFIED 'Period'", "SET GRAPH XAXIS-ATTRIBUTES AXIS-TITLE",
       "SPECIFIED\n'Period'", "Axis Title? /SPECIFIED/Title? /Period/"},
      {"SET GRAPH YAXIS-ATTRIBUTES SPACING LOGARITHMIC", "SET GRAPH YAXIS-ATTRIBUTES SPACING", "LOGARITHMIC",
       "Spacing? /LOGARITHMIC/"},
      {"SET GRAPH ZAXIS-ATTRIBUTES NUMBER-FORMAT EXPONENTIAL", "SET GRAPH ZAXIS-ATTRIBUTES NUMBER-FORMAT",
       "EXPONENTIAL", "Number Format? /EXPONENTIAL/"},
      {"SET PLOT PAGE-SIZE A3", "SET PLOT PAGE-SIZE", "A3", "Page Size? /A3/"},
      {"SET PLOT FORMAT POSTSCRIPT", "SET PLOT FORMAT", "POSTSCRIPT", "Format? /POSTSCRIPT/"},
      {"SET PLOT FILE-NAME JACKETPLOT", "SET PLOT FILE-NAME", "JACKETPLOT", "File Name? /JACKETPLOT/"},
  };
  std::string commands, input;
  for (const Case& c : cases) {
    commands += c.command + "\n";
    input += c.probe + "\n" + c.values + "\n";
  }
  const Outcome r = New(commands, input + "EXIT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  // A prompt shows what the dialog was given from the settings, so each
  // shows the value that the command stored.
  for (const Case& c : cases) EXPECT_TRUE(Has(r, "# " + c.prompts + "# ")) << c.prompts << "\n" << r.out;
  const std::string body = Body("T");
  for (const Case& c : cases) EXPECT_NE(body.find(c.command + "\n"), std::string::npos) << c.command << "\n" << body;

  // The settings are kept with the database: a session on it shows them
  // again (the destination of the display is one of the settings that
  // every session starts afresh).
  const Outcome again = Old("", "SET COMPANY-NAME\n'Other'\nSET DISPLAY DESTINATION\nFILE\nEXIT\n");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_TRUE(Has(again, "# Company Name? /Offshore Steel Engineering/# ")) << again.out;
  EXPECT_TRUE(Has(again, "# Destination? /SCREEN/# ")) << again.out;
}

// The units dialog belongs to a state that no command sets: the command is
// not offered, and the run says so and fails.
TEST_F(RunCommands, TheUnitsAreNotOfferedInAnyState) {
  const Outcome r = New("DEFINE UNITS METRE KILONEWTON CELSIUS\nEXIT\n");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_TRUE(Has(r, "Input: UNITS does not match alternative list")) << r.out;
  EXPECT_EQ(Body("T").find("DEFINE"), std::string::npos);
}

TEST_F(RunCommands, ADatabaseOpenedAgainRunsTheFatigueCheckItsWavesAllow) {
  WriteJacket("JACKET", true);
  const std::string run =
      "SELECT MEMBERS ONLY ALL ;\n"
      "RUN FATIGUE-CHECK FAT1 'Deterministic fatigue of the legs and braces'\n"
      "EXIT\n";
  const Outcome first = New(std::string(kOpenAndTransfer) + "EXIT\n");
  ASSERT_EQ(first.code, 0) << first.out;
  ASSERT_TRUE(Has(first, "Fatigue check type is set to ........ : DETERMINISTIC")) << first.out;
  // The same run in the session of the transfer and in one on the
  // database opened again.
  fs::copy_file(dir_ / "T.MOD", dir_ / "KEPT.MOD");
  const Outcome transferred = New(std::string(kOpenAndTransfer) + run);
  fs::copy_file(dir_ / "KEPT.MOD", dir_ / "T.MOD", fs::copy_options::overwrite_existing);
  const Outcome reopened = Old(run);
  for (const Outcome* r : {&transferred, &reopened}) {
    EXPECT_FALSE(Has(*r, "no wave heights are found")) << r->out;
    EXPECT_TRUE(Has(*r, "The type of FATIGUE check you selected is...: DETERMINISTIC")) << r->out;
    EXPECT_TRUE(Has(*r, "Performing fatigue check....................: Please Wait")) << r->out;
  }
  // No wave has its occurrences yet: the run says so and is aborted, and
  // the command file ends with the status of a command that failed.
  EXPECT_TRUE(Has(reopened, "Number of individual waves have not been defined")) << reopened.out;
  EXPECT_TRUE(Has(reopened, "Fatigue check aborted")) << reopened.out;
  EXPECT_EQ(transferred.code, 2) << transferred.out;
  EXPECT_EQ(reopened.code, 2) << reopened.out;
  // What the run said from there on is the same in both.
  const auto tail = [](const Outcome& r) {
    const std::size_t at = r.out.find("Performing fatigue check");
    return at == std::string::npos ? std::string() : r.out.substr(at);
  };
  EXPECT_EQ(tail(reopened), tail(transferred));
}

}  // namespace
