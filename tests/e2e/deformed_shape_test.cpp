// The deformed shape of a load case from a command file, on the sample
// jacket with the nodal displacements of its first static case taken out
// of the results file: the display says that case has none and draws
// nothing in place of the answer; the second case is drawn as before.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/edited_jacket.h"

namespace {

using e2e::Outcome;
using ::testing::HasSubstr;
using ::testing::Not;

const char* kStart =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
    "SELECT LOAD-SET LOADS\n"
    "SELECT LOAD-CASE ONLY ALL ;\n"
    "SELECT MEMBERS ONLY ALL ;\n"
    "SET PLOT FILE-PREFIX ./\nSET PLOT FILE-NAME SHAPE\nSET DRAWING CHARACTERS HARDWARE\n";

class DeformedShape : public e2e::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Case 1 keeps its forces but loses every node's displacements.
    e2e::WriteEditedJacket(source_, dir_, [](jacket::Model& m) {
      std::erase_if(m.records, [](const jacket::Record& r) {
        // The first word counts the words; the case follows it.
        return r.group == "RVNODDIS" && r.words.size() > 1 && r.words[1] == 1.0f;
      });
    });
  }
  Outcome Run(const std::string& commands) {
    return RunCommands({kStart, commands, "EXIT\n"},
                       {.args = "/PLOT-FORMAT=POSTSCRIPT /DISPLAY-DEVICE=DUMMY", .fresh = true});
  }
};

TEST_F(DeformedShape, ACaseWithoutDisplacementsIsNamedNotDrawnUndeformed) {
  const Outcome r = Run("DISPLAY SHAPE DEFORMED 1 RELATIVE 1.0 0.0 CUBIC\nPLOT\n");
  EXPECT_NE(r.code, 0) << r.out;
  e2e::ExpectInOrder(r.out, {"DISPLAY SHAPE DEFORMED 1", "Loadcase 1 has no nodal displacements in the results file:",
                             "its deformed shape cannot be drawn."});
  if (std::filesystem::exists(dir_ / "SHAPE.PS")) {
    EXPECT_THAT(e2e::Read(dir_ / "SHAPE.PS"), Not(HasSubstr("(Shape    : Deformed)")));
  }
}

TEST_F(DeformedShape, ACaseWithDisplacementsIsDrawn) {
  const Outcome r = Run("DISPLAY SHAPE DEFORMED 2 RELATIVE 1.0 0.0 CUBIC\nPLOT\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_THAT(r.out, Not(HasSubstr("has no nodal displacements")));
  const std::string ps = e2e::Read(dir_ / "SHAPE.PS");
  EXPECT_THAT(ps, HasSubstr("(Loadcase : 2)"));
  // Relative scaling found the case's largest displacement: the factor is
  // not the one given.
  EXPECT_THAT(ps, HasSubstr("(A-Factor : "));
  EXPECT_THAT(ps, Not(HasSubstr("(A-Factor : 1.000)")));
}

}  // namespace
