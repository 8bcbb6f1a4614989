// The DISPLAY command from a command file on the sample jacket: the member
// picture and the usage factors of a member check written to a PostScript
// plot file and rendered by Ghostscript, and the command's refusals.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/pixmap.h"

namespace {

using e2e::ExpectInOrder;
using e2e::Outcome;
using e2e::Read;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n";

// The plot file MODEL.PS in the folder of the run, its texts as strings;
// the pictures themselves go to the dummy screen until PLOT.
const char* kPlotFile =
    "SELECT MEMBERS ONLY ALL ;\n"
    "SET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME MODEL\nSET DRAWING CHARACTERS HARDWARE\n";

using e2e::Pixmap;

bool Green(int r, int g, int b) { return g > 100 && g > r + 60 && g > b + 60; }
bool Red(int r, int g, int b) { return r > 180 && g < 80 && b < 80; }
// The plot files' yellow, darkened to read on white paper.
bool Yellow(int r, int g, int b) { return r > 180 && g > 130 && b < 80 && r > g && r - g < 70; }

class DisplayCommand : public e2e::JacketProgramTest {
 protected:
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, kPlotFile, commands, "EXIT\n"},
                       {.args = "/PLOT-FORMAT=POSTSCRIPT /DISPLAY-DEVICE=DUMMY /PLOT-COLOUR=ON", .journal = true,
                        .fresh = true});
  }
  // The plot file NAME.PS, which holds TEXTS, rendered by Ghostscript as a
  // PNG picture without a word, and as the pixmap PIC.
  void Rendered(const std::vector<std::string>& texts, Pixmap& pic, const std::string& name = "MODEL") {
    const std::string file = Read(dir_ / (name + ".PS"));
    for (const std::string& t : texts) EXPECT_THAT(file, HasSubstr(t)) << t;
    KV_EXPECT_GS_RENDERS(dir_ / (name + ".PS"), dir_ / (name + ".png"));
    ASSERT_TRUE(e2e::RenderPixmap(dir_ / (name + ".PS"), dir_ / (name + ".ppm"), pic));
  }
};

// The members of the current selection drawn green into the plot file
// that PLOT opens, with the identification box and the mark.
TEST_F(DisplayCommand, MemberPictureReachesThePlotFile) {
  const Outcome r = Run("DISPLAY MEMBER\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  ExpectInOrder(r.out, {"Opened plot file: ./MODEL.PS", "Closed plot file: ./MODEL.PS"});
  const std::string ps = Read(dir_ / "MODEL.PS");
  EXPECT_EQ(ps.rfind("%!PS-Adobe-2.0 EPSF-1.2", 0), 0U);
  EXPECT_THAT(ps, HasSubstr("%%Pages: 1"));
  EXPECT_THAT(r.body, HasSubstr("DISPLAY MEMBER"));
  EXPECT_THAT(r.body, HasSubstr("PLOT"));
  Pixmap pic;
  Rendered({"(Model    : JACKET)", "(Selected Members)", "(QUELM KOLVANTER 3.6-02)"}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  // The jacket's members in the middle of the page; nothing red.
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Green), 200);
  EXPECT_EQ(pic.Count(0.0f, 1.0f, 0.0f, 1.0f, Red), 0);
}

// The finite elements of the results file, with the element numbers (the
// member-name switch) and node numbers (the joint-name switch) of the file.
TEST_F(DisplayCommand, ElementPictureWithItsNumbers) {
  const Outcome r = Run("DISPLAY LABEL ON OFF OFF ON OFF OFF OFF OFF OFF OFF\nDISPLAY SUPERELEMENT\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  Pixmap pic;
  Rendered({"(Model    : JACKET)", "(Finite Elements)", "(101)", "(108)", "(1)", "(8)"}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  // The elements in the colour opposite the background.
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, [](int r, int g, int b) { return r < 80 && g < 80 && b < 80; }), 200);
}

// The joints of the current selection as the stars of their half-members,
// with their names.
TEST_F(DisplayCommand, JointPictureWithTheirNames) {
  const Outcome r = Run("SELECT JOINTS ONLY ALL ;\nDISPLAY LABEL OFF OFF OFF ON OFF OFF OFF OFF OFF OFF\n"
                        "DISPLAY JOINT\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  Pixmap pic;
  Rendered({"(Model    : JACKET)", "(Selected Joints)", "( 1)", "( 8)"}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Green), 100);
}

// The refusals of the command give their messages and fail the run; a
// run that is not stored draws nothing and fails the run as well.
TEST_F(DisplayCommand, RefusalsGiveTheirMessages) {
  struct Case {
    std::string commands;
    bool fails;
    std::string said;
  };
  const Case cases[] = {
      {"DISPLAY STABILITY ON ON ON OFF OFF OFF\n", true, "Maximum 2 parameters can be selected at the same time"},
      {"RUN YIELD-CHECK R1 'yield check'\n"
       "DISPLAY CODE-CHECK-RESULTS XX WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.8\n",
       true, "Run name      XX does not exist"},
      {"RUN YIELD-CHECK R1 'yield check'\n"
       "DISPLAY CODE-CHECK-RESULTS R1 LOADCASE 9 MAX-USAGE-FACTOR ABOVE 0.0\n",
       true, "Loadcase        9 does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fs::remove(dir_ / "MODEL.PS");
    const Outcome r = Run(c.commands + "PLOT\n");
    EXPECT_EQ(r.code != 0, c.fails) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.said));
    // Nothing drawn, no plot file written.
    if (c.fails) {
      EXPECT_FALSE(fs::exists(dir_ / "MODEL.PS")) << r.out;
    }
  }
}

// After a yield check the members are coloured by their worst usage
// factor and labelled with it and its load case; the identification box
// names the run and its range.
TEST_F(DisplayCommand, UsageFactorsInColour) {
  const Outcome r = Run(
      "RUN YIELD-CHECK R1 'yield check'\n"
      "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.1\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.body, HasSubstr("DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.1"));
  Pixmap pic;
  Rendered({"(Run      : R1)", "(Loadcase : Worst)", "(Parameter: USFmax)", "(Range    : Above)", "(Limit    : 0.1)",
            "(0.49 \\(2\\))"},
           pic);
  if (HasFatalFailure() || IsSkipped()) return;
  // The members above the limit in yellow, those below it in green.
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Yellow), 100);
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Green), 50);
  EXPECT_EQ(pic.Count(0.0f, 1.0f, 0.0f, 1.0f, Red), 0);
}

// The number labels of a plot file, "(0.13)" or "(6.26E-02)": texts that
// are a number and nothing else.
std::vector<double> NumberLabels(const std::string& ps) {
  std::vector<double> v;
  for (std::size_t at = ps.find('('); at != std::string::npos; at = ps.find('(', at + 1)) {
    const std::size_t close = ps.find(')', at);
    if (close == std::string::npos) break;
    const std::string t = ps.substr(at + 1, close - at - 1);
    char* end = nullptr;
    const double x = std::strtod(t.c_str(), &end);
    if (!t.empty() && end == t.c_str() + t.size() && t.find_first_of("0123456789") != std::string::npos) v.push_back(x);
  }
  return v;
}

// Members that the run did not check, and a load case it did not check,
// are drawn in the colour opposite the background without a label; the
// case that was not checked is reported once by each drawing.
TEST_F(DisplayCommand, WhatTheRunDidNotCheckIsDrawnUnlabelled) {
  const auto black = [](int r, int g, int b) { return r < 80 && g < 80 && b < 80; };
  struct Case {
    std::string commands;
    std::size_t labels;  // of the load case "2"
    bool yellow;
    std::size_t said;    // times a drawing reports the case as not checked
  };
  const Case cases[] = {
      {"SELECT MEMBERS ONLY 101 ;\nRUN YIELD-CHECK R1 'one leg'\nSELECT MEMBERS ONLY ALL ;\n"
       "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\n",
       1, true, 0},
      {"SELECT LOAD-CASE ONLY 1 ;\nRUN YIELD-CHECK R1 'case 1'\n"
       "DISPLAY CODE-CHECK-RESULTS R1 LOADCASE 2 MAX-USAGE-FACTOR ABOVE 0.0\n",
       0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fs::remove(dir_ / "MODEL.PS");
    const Outcome r = Run(c.commands + "PLOT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    const auto count = [](const std::string& text, const std::string& t) {
      std::size_t n = 0;
      for (std::size_t at = text.find(t); at != std::string::npos; at = text.find(t, at + 1)) ++n;
      return n;
    };
    // Once by the display, once more by the plot's drawing of it.
    const std::string notChecked = "Loadcase        2 has not been checked";
    EXPECT_EQ(count(r.out.substr(0, r.out.find("\nPLOT\n")), notChecked), c.said) << r.out;
    EXPECT_EQ(count(r.out, notChecked), 2 * c.said) << r.out;
    const std::string ps = Read(dir_ / "MODEL.PS");
    EXPECT_EQ(count(ps, " \\(2\\))"), c.labels);
    EXPECT_TRUE(NumberLabels(ps).empty());
    Pixmap pic;
    Rendered({"(Run      : R1)"}, pic);
    if (HasFatalFailure() || IsSkipped()) return;
    // Below the header band: no member green, the unchecked ones black.
    EXPECT_EQ(pic.Count(0.1f, 0.8f, 0.3f, 0.9f, Green), 0);
    EXPECT_EQ(pic.Count(0.1f, 0.8f, 0.3f, 0.9f, Yellow) > 50, c.yellow);
    EXPECT_GT(pic.Count(0.1f, 0.8f, 0.3f, 0.9f, black), 300);
  }
}

// The number labels "(0.dd)" of a plot file: values without a load case.
std::size_t BareValues(const std::string& ps) {
  std::size_t n = 0;
  for (std::size_t at = ps.find("(0."); at != std::string::npos; at = ps.find("(0.", at + 1))
    if (at + 6 < ps.size() && ps[at + 5] == ')') ++n;
  return n;
}

// "Each Position": the usage factor at each check position written along
// the members above the limit, for the worst and for a named load case;
// the member's own label is left out and the members keep their colours.
TEST_F(DisplayCommand, UsageFactorsAtEachCheckPosition) {
  const char* cases[] = {"WORST-LOADCASE", "LOADCASE 2"};
  for (const char* lc : cases) {
    SCOPED_TRACE(lc);
    const Outcome r = Run(std::string("RUN YIELD-CHECK R1 'yield check'\n"
                                      "DISPLAY CODE-CHECK-RESULTS R1 ") +
                          lc + " EACH-POSITION ABOVE 0.1\nPLOT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("not available")));
    const std::string ps = Read(dir_ / "MODEL.PS");
    EXPECT_THAT(ps, HasSubstr("(Parameter: EachPos)"));
    EXPECT_THAT(ps, ::testing::Not(HasSubstr("(0.49 \\(2\\))")));
    // Values at the check positions along the members: 0.49 and 0.29.
    EXPECT_THAT(ps, HasSubstr("(0.29)"));
    EXPECT_THAT(ps, HasSubstr("(0.49)"));
    EXPECT_GE(BareValues(ps), 8u);
    Pixmap pic;
    Rendered({}, pic);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Yellow), 100);
    EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Green), 50);
  }
}

// With colour coding on the legend stands in the upper left corner: one
// line per level in the level's colour, the last "else".
TEST_F(DisplayCommand, ColourCodingLegend) {
  const Outcome r = Run(
      "RUN YIELD-CHECK R1 'yield check'\nDEFINE PRESENTATION DISPLAY COLOR-CODING ON\n"
      "DISPLAY CODE-CHECK-RESULTS R1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  ExpectInOrder(Read(dir_ / "MODEL.PS"), {"(> 1.0)", "(> 0.9)", "(> 0.8)", "(> 0.7)", "(> 0.6)", "(> 0.5)",
                                          "(> 0.4)", "(> 0.3)", "(else)"});
  Pixmap pic;
  Rendered({}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  // The legend's red first line in the upper left quarter of the page,
  // which (landscape, turned) is the upper right quarter as rendered.
  EXPECT_GT(pic.Count(0.5f, 1.0f, 0.0f, 0.5f, Red), 5);
  EXPECT_EQ(pic.Count(0.0f, 0.5f, 0.0f, 1.0f, Red), 0);
}

// A punch run is drawn on the selected joints: each brace end labelled
// with its worst punching usage factor and the load case.
TEST_F(DisplayCommand, PunchUsageAtTheBraceEnds) {
  const Outcome r = Run(
      "SELECT JOINTS ONLY ALL ;\nRUN PUNCH-CHECK P1 'punch check'\n"
      "DISPLAY CODE-CHECK-RESULTS P1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.0\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string ps = Read(dir_ / "MODEL.PS");
  std::size_t labels = 0;
  for (std::size_t at = ps.find("(0.13 \\("); at != std::string::npos; at = ps.find("(0.13 \\(", at + 1)) ++labels;
  EXPECT_EQ(labels, 8u);
  Pixmap pic;
  Rendered({"(Run      : P1)", "(Loadcase : Worst)"}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  // The half-members at the joints, above the limit, in yellow.
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Yellow), 50);
}

// The section-force diagram, the deformed shape and an empty member
// selection, each with its identification box: the diagram's outlines
// in red and cyan along the members, a static case's shape without a
// period, and in place of the members a box that says how to select them
// (its trailing blank is not written).
TEST_F(DisplayCommand, DiagramShapeAndEmptySelectionWithTheirBoxes) {
  const auto cyan = [](int r, int g, int b) { return r < 80 && g > 180 && b > 180; };
  struct Case {
    std::string commands;
    std::vector<std::string> texts, absent;
    bool outlines;  // red and cyan, no green
  };
  const Case cases[] = {
      {"DISPLAY DIAGRAM 2 MZ RELATIVE 1.0\n", {"(Loadcase : 2)", "(Diagram  : MZ)", "(A-Factor : "}, {}, true},
      {"DISPLAY SHAPE DEFORMED 1 RELATIVE 1.0 0.0 CUBIC\n",
       {"(Shape    : Deformed)", "(Loadcase : 1)", "(A-Factor : "}, {"(Period"}, false},
      {"SELECT MEMBERS EXCLUDE ALL ;\nDISPLAY MEMBER\n",
       {"(No members could be displayed)", "(Please use \"SELECT MEMBER\")", "(Selected Members)"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commands);
    fs::remove(dir_ / "MODEL.PS");
    const Outcome r = Run(c.commands + "PLOT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    const std::string ps = Read(dir_ / "MODEL.PS");
    for (const std::string& t : c.absent) EXPECT_THAT(ps, ::testing::Not(HasSubstr(t)));
    std::vector<std::string> texts = c.texts;
    texts.push_back("(Model    : JACKET)");
    Pixmap pic;
    Rendered(texts, pic);
    if (HasFatalFailure() || IsSkipped()) return;
    if (c.outlines) {
      EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Red), 100);
      EXPECT_GT(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, cyan), 100);
    }
  }
}

// A punch run shown for a named load case: each brace end labelled with
// its usage factor under that case, without the case's name, as a run of
// that case alone prints it; a joint the run did not check is drawn
// without marks.  In this jacket the deck weight of the first case is
// half the second's, so the two cases differ at every brace end.
TEST_F(DisplayCommand, PunchUsageOfANamedLoadCase) {
  std::string description = Read(source_ / "examples/jacket.txt");
  for (const char* top : {"5", "6", "7", "8"}) {
    const std::string line = std::string("LOAD 1 ") + top + " 0 0 -4.0E6";
    const std::size_t at = description.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    description.replace(at, line.size(), std::string("LOAD 1 ") + top + " 0 0 -2.0E6");
  }
  std::ofstream(dir_ / "light.txt") << description;
  ASSERT_EQ(MakeJacket(dir_ / "light.txt"), 0);
  // The usage factor that the summary of run P2, of case 1 alone, prints.
  const auto printed = [](const std::string& out) {
    const std::size_t at = out.find("|         1  |");
    if (at == std::string::npos) return -1.0;
    return std::strtod(out.c_str() + at + 14, nullptr);
  };
  const char* runs =
      "SELECT JOINTS ONLY ALL ;\nSELECT LOAD-CASE ONLY 1 ;\nRUN PUNCH-CHECK P2 'case 1'\n"
      "SELECT LOAD-CASE ONLY ALL ;\nRUN PUNCH-CHECK P1 'punch check'\n"
      "SELECT JOINTS ONLY 5 ;\nSELECT JOINTS INCLUDE 6 ;\nRUN PUNCH-CHECK P3 'two joints'\nSELECT JOINTS ONLY ALL ;\n";
  struct Case {
    std::string shown;
    std::size_t labels;  // number labels at the brace ends
    bool ofCaseOne;      // the labels are case 1's, else "0.13"
    bool yellow;         // the braces above the limit
    std::vector<std::string> texts;  // in the plot file: the box's load-case line, labels
    std::string said;
  };
  const Case cases[] = {
      {"P1 LOADCASE 1 MAX-USAGE-FACTOR ABOVE 0.0", 8, true, true, {"(Loadcase : 1)"}, ""},
      {"P1 LOADCASE 2 MAX-USAGE-FACTOR ABOVE 0.0", 8, false, true, {"(Loadcase : 2)"}, ""},
      {"P1 LOADCASE 1 EACH-POSITION ABOVE 0.0", 8, true, true, {"(Loadcase : 1)"}, ""},
      {"P1 LOADCASE 1 MAX-USAGE-FACTOR ABOVE 0.1", 0, true, false, {"(Loadcase : 1)"}, ""},
      {"P1 WORST-LOADCASE MAX-USAGE-FACTOR ABOVE 0.1", 0, false, true, {"(Loadcase : Worst)", "(0.13 \\(2\\))"}, ""},
      {"P3 LOADCASE 1 MAX-USAGE-FACTOR ABOVE 0.0", 4, true, true, {"(Loadcase : 1)"}, ""},
  };
  // One session: the runs, then each display plotted to a file of its own.
  std::string commands = runs;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    commands += "SET PLOT FILE-NAME C" + std::to_string(i) + "\nDISPLAY CODE-CHECK-RESULTS " + cases[i].shown +
                "\nPLOT\n";
  const Outcome r = Run(commands);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("not available")));
  const double one = printed(r.out);
  ASSERT_GT(one, 0.0) << r.out;
  ASSERT_LT(one, 0.1) << "case 1 is the lighter one";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.shown);
    if (!c.said.empty()) ExpectInOrder(r.out, {c.shown, c.said, "PLOT"});
    const std::string name = "C" + std::to_string(i);
    const std::string ps = Read(dir_ / (name + ".PS"));
    const std::vector<double> labels = NumberLabels(ps);
    EXPECT_EQ(labels.size(), c.labels) << ps;
    // A label's four decimals against the summary's three: within half
    // the summary's last digit, its own rounding half up included.
    for (const double v : labels) EXPECT_NEAR(v, c.ofCaseOne ? one : 0.13, c.ofCaseOne ? 0.0005 + 1e-9 : 1e-9);
    Pixmap pic;
    Rendered(c.texts, pic, name);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(pic.Count(0.1f, 0.9f, 0.1f, 0.9f, Yellow) > 50, c.yellow);
    EXPECT_EQ(pic.Count(0.0f, 1.0f, 0.0f, 1.0f, Red), 0);
  }
}

// A picked zoom or pan in line mode, where nothing can be picked, is a
// cancelled pick with its message, from a command file or piped in alike,
// on the dummy screen and on the default one: the command is refused and
// the run ends with 2 (the plot after it is not made).
TEST_F(DisplayCommand, PickedViewsInLineModeAreCancelled) {
  struct Case {
    const char* device;  // further arguments
    const char* inFile;  // the view command in the command file
    const char* typed;   // the view command piped in
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"/DISPLAY-DEVICE=DUMMY", "VIEW ZOOM IN\n", "",
       {"VIEW ZOOM IN", "No position can be picked on this display device.",
        "Command cancelled within pick sequence.", "Action code = ViL+Zom+In+Acc",
        "Command refused at line 10 of file session.jnl: VIEW ZOOM IN"}},
      {"", "", "VIEW PAN\n",
       {"No position can be picked on this display device.", "Action code = ViL+Pan+Acc",
        "Command refused at line 1 of the standard input: VIEW PAN"}},
      {"", "VIEW ZOOM OUT\n", "",
       {"No position can be picked on this display device.", "Action code = ViL+Zom+Out+Acc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inFile) + c.typed);
    std::ofstream(dir_ / "typed.txt") << c.typed << "PLOT\nEXIT\n";
    const Outcome r = RunCommands({kStart, kPlotFile, "DISPLAY MEMBER\n", c.inFile},
                                  {.input = "typed.txt",
                                   .args = std::string("/PLOT-FORMAT=POSTSCRIPT /PLOT-COLOUR=ON ") + c.device,
                                   .fresh = true});
    EXPECT_EQ(r.code, 2) << r.out;
    ExpectInOrder(r.out, c.said);
    EXPECT_EQ(r.out.find("Mark point"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Your KOLVANTER session is terminated"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir_ / "MODEL.PS"));
  }
}

// A view command before any display changes nothing, says why and ends
// the run with 2, at its line of the command file; nothing after it is
// read and no pick is asked for.
TEST_F(DisplayCommand, AViewWithoutADisplayIsRefused) {
  const char* views[] = {"VIEW ROTATE TO 0 -90 0", "VIEW PAN", "VIEW ZOOM IN", "VIEW FRAME",
                         "VIEW XYPAN 0.5 0.5 0.6 0.5"};
  for (const std::string view : views) {
    SCOPED_TRACE(view);
    const Outcome r = RunCommands({kStart, view, "\nPRINT LOAD-CASE BRIEF\nEXIT\n"}, {.fresh = true});
    EXPECT_EQ(r.code, 2) << r.out;
    ExpectInOrder(r.out, {view + "\n", "No display is drawn yet: give a DISPLAY command before VIEW.",
                          "Command refused at line 5 of file session.jnl: " + view,
                          "The command is not carried out, and the rest of the input is not read.",
                          "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM", "Your KOLVANTER session is terminated"});
    for (const char* never : {"Mark point", "Programming error", "Condition  Type", "Forgot Exit"})
      EXPECT_EQ(r.out.find(never), std::string::npos) << never << "\n" << r.out;
  }
}

// The view of the member picture turned, zoomed and framed again from the
// command file: each change is journalled as the command that repeats it
// and redraws the picture, and the plot shows it as the view left it.
TEST_F(DisplayCommand, ViewCommandsTurnZoomAndFrameThePicture) {
  struct Case {
    const char* what;
    std::string commands;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"as drawn", "", {"DISPLAY MEMBER", "PLOT"}},
      {"turned", "VIEW ROTATE UP 90.0\n", {"DISPLAY MEMBER", "VIEW ROTATE UP 90.0", "PLOT"}},
      {"zoomed", "VIEW XYZOOM IN 0.3 0.3 0.7 0.7\n", {"DISPLAY MEMBER", "VIEW XYZOOM IN 0.3 0.3 0.7 0.7", "PLOT"}},
      {"framed", "VIEW XYZOOM IN 0.3 0.3 0.7 0.7\nVIEW FRAME\n",
       {"DISPLAY MEMBER", "VIEW XYZOOM IN 0.3 0.3 0.7 0.7", "VIEW FRAME", "PLOT"}},
      {"from above, panned", "VIEW POSITION 0.0 0.0 1.0\nVIEW XYPAN 0.5 0.5 0.6 0.5\n",
       {"DISPLAY MEMBER", "VIEW POSITION 0.0 0.0 1.0", "VIEW XYPAN 0.5 0.5 0.6 0.5", "PLOT"}},
  };
  // Per picture the green pixels of the four quarters of the page and of
  // a strip along the inner side of the header band.
  std::vector<std::array<int, 5>> green;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome r = Run("DISPLAY MEMBER\n" + c.commands + "PLOT\n");
    EXPECT_EQ(r.code, 0) << r.out;
    ExpectInOrder(r.body, c.journal);
    // Only what was typed: no other view action completes the dialog.
    const auto views = [](const std::string& text) {
      std::size_t n = 0;
      for (std::size_t at = text.find("VIEW "); at != std::string::npos; at = text.find("VIEW ", at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(views(r.body), views(c.commands));
    Pixmap pic;
    Rendered({"(Selected Members)"}, pic);
    if (HasFatalFailure() || IsSkipped()) return;
    green.push_back({pic.Count(0.0f, 0.5f, 0.0f, 0.5f, Green), pic.Count(0.5f, 1.0f, 0.0f, 0.5f, Green),
                     pic.Count(0.0f, 0.5f, 0.5f, 1.0f, Green), pic.Count(0.5f, 1.0f, 0.5f, 1.0f, Green),
                     pic.Count(0.84f, 0.87f, 0.3f, 0.8f, Green)});
  }
  ASSERT_EQ(green.size(), 5u);
  const auto& drawn = green[0];
  const auto& turned = green[1];
  const auto& zoomed = green[2];
  const auto& framed = green[3];
  const auto& above = green[4];
  // As drawn the jacket's members fill every quarter and stay clear of
  // the header band.
  for (int q = 0; q < 4; ++q) EXPECT_GT(drawn[static_cast<std::size_t>(q)], 200) << q;
  EXPECT_EQ(drawn[4], 0);
  // Turned up by 90 degrees the upper right quarter (as rendered) empties.
  EXPECT_LT(turned[1], 100);
  EXPECT_GT(turned[3], 200);
  // Zoomed in on the middle two members run across the whole plot area.
  EXPECT_GT(zoomed[4], 10);
  EXPECT_GT(zoomed[0], 200);
  EXPECT_GT(zoomed[1], 200);
  // Framed again the picture is the one first drawn.
  EXPECT_EQ(framed, drawn);
  // Seen from above and moved, it is another.
  EXPECT_NE(above, drawn);
}

// The hidden-surface presentation draws the members as shaded pipes: the
// log tells of the hidden display, and the plot holds shades of grey
// where the wireframe picture has only green lines.
TEST_F(DisplayCommand, HiddenSurfaceShadesThePipes) {
  const auto grey = [](int r, int g, int b) { return r == g && g == b && r > 20 && r < 235; };
  const Outcome r = Run("DISPLAY PRESENTATION HIDDEN-SURFACE 1.0\nDISPLAY MEMBER\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, HasSubstr("Hidden display created using"));
  Pixmap pic;
  Rendered({"(Selected Members)"}, pic);
  if (HasFatalFailure() || IsSkipped()) return;
  EXPECT_GT(pic.Count(0.1f, 0.9f, 0.3f, 0.85f, grey), 500);
}

}  // namespace
