// Ring stiffeners of one section per ring, and fatigue safety factors of
// one value per check position, given from a command file in line mode on
// the sample jacket transferred into a new database.
//
// At the top joint 5 the leg 101 meets the braces 105 and 108; with 105
// made the chord, 101 and 108 are its braces.  Every member starts with
// four fatigue check positions (chord and brace side at both ends), each
// with the factor 1.0; the print's design life is the factor times the
// 20 years of the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace {

using e2e::Outcome;

// One run: its commands, its exit status, texts the output must hold and
// must not hold, and lines the print file must hold in this order (each
// whole).
struct Case {
  const char* what;
  std::string commands;
  int code;
  std::vector<std::string> said;
  std::vector<std::string> unsaid;
  std::vector<std::string> printed;
};

class RingFsfRun : public e2e::JacketProgramTest {
 protected:
  void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    const Outcome r =
        RunCommands({kStart, c.commands, "\nEXIT\n"}, {.print = "T.LIS", .journal = true, .fresh = true});
    const std::string said = r.out.substr(std::min(r.out.find("ASSIGN CHORD"), r.out.size()));
    EXPECT_EQ(r.code, c.code) << said;
    for (const char* bad : {"does not match alternative list", "There is nothing to select", "Cannot understand",
                            "Action not implemented", "Action: ", "Error from"})
      EXPECT_EQ(r.out.find(bad), std::string::npos) << bad << "\n" << said;
    for (const std::string& s : c.said) EXPECT_NE(said.find(s), std::string::npos) << s << "\n" << said;
    for (const std::string& s : c.unsaid) EXPECT_EQ(said.find(s), std::string::npos) << s << "\n" << said;
    // An assignment carried out is journalled with all its values, so that
    // the journal replays it (the journal folds long lines).
    const std::string body = Words(r.body);
    for (std::size_t from = 0; c.code == 0 && from < c.commands.size();) {
      const std::size_t end = std::min(c.commands.find('\n', from), c.commands.size());
      const std::string line = c.commands.substr(from, end - from);
      if (line.starts_with("ASSIGN JOINT-RING") || line.starts_with("ASSIGN FATIGUE")) {
        EXPECT_NE(body.find(line + " "), std::string::npos) << line << "\n" << r.body;
      }
      from = end + 1;
    }
    std::size_t at = 0;
    for (const std::string& p : c.printed) {
      const std::size_t found = r.print.find("\n" + p + "\n", at);
      ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << p << "\n" << r.print;
      at = found + p.size();
    }
  }

  // TEXT with each run of blanks and line ends made one blank.
  static std::string Words(const std::string& text) {
    std::string out;
    for (const char ch : text) {
      const bool blank = ch == ' ' || ch == '\n';
      if (!blank) out += ch;
      else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    return out;
  }

  static constexpr const char* kStart =
      "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
      "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
      "SET PRINT FILE LANDSCAPE ./ T\n"
      "SELECT JOINTS ONLY ALL ;\n"
      "ASSIGN CHORD GLOBAL 5 105\n"
      "CREATE SECTION RING1 'Ring' RING-STIFFENER-T 0.3 0.012 0.15 0.02\n"
      "CREATE SECTION RING2 'Ring' RING-STIFFENER-T 0.4 0.012 0.15 0.02\n"
      "CREATE SECTION P800X20 'Tube' PIPE 0.8 0.02\n";
};

// The print lists per brace end the section of rings 1 to 4 ("none" where
// there is no ring) and the average separation.
TEST_F(RingFsfRun, RingsOfTheirOwnSection) {
  const Case cases[] = {
      {"two rings of two sections at one brace end; the other brace is untouched",
       "ASSIGN JOINT-RING-STIFFENER 5 108 2 INDIVIDUAL RING1 RING2 SEPARATION 0.4\n"
       "PRINT JOINT RING-STIFFENERS 5",
       0,
       {"Ring stiffeners assigned to Joint        5."},
       {},
       {" 5        101      none     none     none     none",
        "          108      RING1    RING2    none     none           0.4"}},
      {"four rings at both brace ends, the separation left to the run",
       "ASSIGN JOINT-RING-STIFFENER 5 ALL 4 INDIVIDUAL RING2 RING1 RING1 RING2 AUTOMATIC\n"
       "PRINT JOINT RING-STIFFENERS 5",
       0,
       {"Ring stiffeners assigned to 2 Braces."},
       {},
       {" 5        101      RING2    RING1    RING1    RING2    Automatic",
        "          108      RING2    RING1    RING1    RING2    Automatic"}},
      // The second assignment opens on the three rings of the first and
      // leaves none beyond its own two.
      {"fewer rings given again at a brace end that has rings",
       "ASSIGN JOINT-RING-STIFFENER 5 108 3 INDIVIDUAL RING1 RING2 RING1 SEPARATION 0.5\n"
       "ASSIGN JOINT-RING-STIFFENER 5 108 2 INDIVIDUAL RING2 RING1 SEPARATION 0.3\n"
       "PRINT JOINT RING-STIFFENERS 5",
       0,
       {"Ring stiffeners assigned to Joint        5."},
       {},
       {"          108      RING2    RING1    none     none           0.3"}},
      {"a pipe section among the rings is refused",
       "ASSIGN JOINT-RING-STIFFENER 5 108 2 INDIVIDUAL RING1 P800X20 SEPARATION 0.4", 2,
       {"Section  P800X20 is not a ring stiffener."},
       {"Ring stiffeners assigned"},
       {}},
      {"a ring that does not exist is refused",
       "ASSIGN JOINT-RING-STIFFENER 5 ALL 2 INDIVIDUAL RING1 RING9 AUTOMATIC", 2,
       {"Ring    RING9 does not exist."},
       {"Ring stiffeners assigned"},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// The dialog opens on the current member selection.  Whether the
// selection's members have different factors or positions is for the
// person at the dialog: a command file is never told it.
TEST_F(RingFsfRun, SafetyFactorPerPosition) {
  const std::string warning = "Selected Members have different Fatigue Safety Factors assigned.";
  const Case cases[] = {
      // 107 alone is selected: its factors differ from one another, which
      // is no difference between members.
      {"one member given factors of its own twice",
       "SELECT MEMBERS ( ONLY 107 )\n"
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 107 INDIVIDUAL 1.5 2 3 4\n"
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 107 INDIVIDUAL 1.2 1.4 1.6 1.8\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA 107",
       0,
       {"Fatigue Safety Factors assigned to 4 positions on Member      107."},
       {warning, "Corresponding position not found."},
       // 20 years x 1.2, 1.4, 1.6, 1.8.
       {" 107      7        PIPE  CHORD-SIDE  RYX-X              1.2  24.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          7        PIPE  BRACE-SIDE  RYX-X              1.4  28.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          8        PIPE  BRACE-SIDE  RYX-X              1.6  32.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          8        PIPE  CHORD-SIDE  RYX-X              1.8  36.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
      // After 106 has 2.5 the eight members differ: every member takes
      // the list, 4 x 8 = 32 values.
      {"every member, whose factors differ, given one list",
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER 106 SAME 2.5\n"
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER ALL INDIVIDUAL 1.1 1.2 1.3 1.4\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA ALL",
       0,
       {"Fatigue Safety Factors assigned to 32 positions on 8 members."},
       {warning, "Selected Members has different Positions assigned."},
       {" 101      1        PIPE  CHORD-SIDE  RYX-X              1.1  22.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        " 106      6        PIPE  CHORD-SIDE  RYX-X              1.1  22.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          6        PIPE  BRACE-SIDE  RYX-X              1.2  24.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          7        PIPE  BRACE-SIDE  RYX-X              1.3  26.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          7        PIPE  CHORD-SIDE  RYX-X              1.4  28.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
      // The list follows 105, the first member; 106 has two positions of
      // its own, CHORD-SIDE at 0 and BRACE-SIDE at 1, which take the values
      // of the rows that match them by value and text (1.1 and 1.3); the
      // rows BRACE-SIDE at 0 and CHORD-SIDE at 1 match none of them.
      {"a selection whose members have different positions",
       "ASSIGN POSITIONS 106 FATIGUE-CHECK RELATIVE ( 'CHORD-SIDE' 0 'BRACE-SIDE' 1 ) ;\n"
       "SELECT MEMBERS ( ONLY 105 106 )\n"
       "ASSIGN FATIGUE-SAFETY-FACTOR MEMBER DEFAULT INDIVIDUAL 1.1 1.2 1.3 1.4\n"
       "PRINT MEMBER FATIGUE-CHECK-DATA ALL",
       0,
       {"Corresponding position not found. for member      106 in position 0.0",
        "Corresponding position not found. for member      106 in position 1.0",
        "Fatigue Safety Factors assigned to 8 positions on 2 members."},
       {"Selected Members has different Positions assigned."},
       {" 105      5        PIPE  CHORD-SIDE  RYX-X              1.1  22.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          5        PIPE  BRACE-SIDE  RYX-X              1.2  24.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          6        PIPE  BRACE-SIDE  RYX-X              1.3  26.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          6        PIPE  CHORD-SIDE  RYX-X              1.4  28.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        " 106      6        PIPE  CHORD-SIDE  RYX-X              1.1  22.0 GLOBAL                  "
        "                      Specif.   0.000E+00",
        "          7        PIPE  BRACE-SIDE  RYX-X              1.3  26.0 GLOBAL                  "
        "                      Specif.   0.000E+00"}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
