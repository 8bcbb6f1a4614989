// Material and section data that no structure can have, from a command
// file in line mode on the sample jacket: the material and section commands
// refuse them with the field and the value (the run then stops as on any
// refused command, exit 2), and where they come with a results file the
// transfer names the material or section and the member runs list the
// members that use it as not checked, never as passed.
//
// The sample (examples/jacket.txt): legs 101 to 104 of tube 1.6 x 0.04,
// braces 105 to 108 of tube BRACE 0.8 x 0.02, all of steel S355.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/edited_jacket.h"
#include "tools/jacket/jacket.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace physical_data {

using e2e::Outcome;

const char* kOpenAndTransfer =
    "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
    "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n";

class PhysicalData : public e2e::ProgramTest {
 protected:
  // The sample jacket as JACKET.QIN, its records first changed by EDIT.
  template <typename Edit>
  void WriteJacket(Edit edit) {
    e2e::WriteEditedJacket(source_, dir_, edit);
  }
  Outcome Run(const std::string& commands) {
    return RunCommands({kOpenAndTransfer, commands, "EXIT\n"}, {.fresh = true});
  }
};

TEST_F(PhysicalData, CommandsRefuseValuesNoStructureCanHave) {
  WriteJacket([](jacket::Model&) {});
  const std::string s420 = "CREATE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 4.2E8 0\n";
  const std::string tube = "CREATE SECTION P1000 'Tube' PIPE 1.0 0.05\n";
  struct Case {
    std::string needs, command;
    std::vector<std::string> said;  // the refusal's lines
  };
  const Case cases[] = {
      // Material properties: E, Poisson's ratio, density, damping,
      // expansion, yield and tensile strength.
      {"", "CREATE MATERIAL FN PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 -3.55E8 0",
       {"Material       FN not created:", "yield strength -3.550E+08 must be greater than 0"}},
      {"", "CREATE MATERIAL FZ PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 0 0",
       {"Material       FZ not created:", "yield strength 0.000E+00 must be greater than 0"}},
      {"", "CREATE MATERIAL FE PROPERTIES -2.1E11 0.3 7850 0 1.2E-5 3.55E8 0",
       {"Material       FE not created:", "Young's modulus -2.100E+11 must be greater than 0"}},
      {"", "CREATE MATERIAL FP PROPERTIES 2.1E11 0.6 7850 0 1.2E-5 3.55E8 0",
       {"Material       FP not created:", "Poisson's ratio 6.000E-01 must be greater than -1 and at most 0.5"}},
      {"", "CREATE MATERIAL FQ PROPERTIES 2.1E11 -1 7850 0 1.2E-5 3.55E8 0",
       {"Material       FQ not created:", "Poisson's ratio -1.000E+00 must be greater than -1 and at most 0.5"}},
      {"", "CREATE MATERIAL FR PROPERTIES 2.1E11 0.3 -7850 0 1.2E-5 3.55E8 0",
       {"Material       FR not created:", "density -7.850E+03 must not be negative"}},
      {"", "CREATE MATERIAL FT PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 3.55E8 -4.9E8",
       {"Material       FT not created:", "tensile strength -4.900E+08 must not be negative"}},
      {s420, "CHANGE MATERIAL S420 PROPERTIES 2.1E11 0.3 7850 0 1.2E-5 -4.2E8 0",
       {"Material     S420 not changed:", "yield strength -4.200E+08 must be greater than 0"}},
      // Pipes: a wall thicker than the radius, none, a negative diameter.
      {"", "CREATE SECTION ZG 'Thick' PIPE 1.0 0.6",
       {"Section       ZG not created:", "wall thickness 6.000E-01 must not exceed half the diameter"}},
      {"", "CREATE SECTION ZT 'No wall' PIPE 1.0 0.0",
       {"Section       ZT not created:", "wall thickness 0.000E+00 must be greater than 0"}},
      {"", "CREATE SECTION ZD 'Inside out' PIPE -1.0 0.05",
       {"Section       ZD not created:", "diameter -1.000E+00 must be greater than 0"}},
      {tube, "CHANGE SECTION P1000 'Tube' PIPE 1.0 0.55",
       {"Section    P1000 not changed:", "wall thickness 5.500E-01 must not exceed half the diameter"}},
      // The other shapes: flanges deeper than the section, a negative
      // width, a box whose webs fill its width, no area.
      {"", "CREATE SECTION ZI 'Symmetric I' SYMMETRIC-I 0.5 0.3 0.3 0.02 0.0",
       {"Section       ZI not created:", "flange thicknesses 6.000E-01 must be less than the height"}},
      {"", "CREATE SECTION ZH 'Symmetric I' SYMMETRIC-I 0.5 -0.3 0.03 0.02 0.0",
       {"Section       ZH not created:", "top flange width -3.000E-01 must be greater than 0"}},
      {"", "CREATE SECTION ZB 'Box' BOX 0.5 0.3 0.02 0.15",
       {"Section       ZB not created:", "web thicknesses 3.000E-01 must be less than the width"}},
      {"", "CREATE SECTION ZA 'General' GENERAL 0.0 1.5 2.5 3.5 0.0 0.1 0.2 0.3 0.4 0.45 0 0 0.6 0.7",
       {"Section       ZA not created:", "area 0.000E+00 must be greater than 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome r = Run(c.needs + c.command + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    const std::size_t echo = r.out.find(c.command + "\n");
    ASSERT_NE(echo, std::string::npos) << r.out;
    e2e::ExpectInOrder(r.out.substr(echo), c.said);
  }
  // The limits themselves are allowed: a solid bar of a pipe, a Poisson's
  // ratio of 0.5 and a material without tensile strength.
  const Outcome ok = Run(
      "CREATE SECTION SOLID 'Bar' PIPE 1.0 0.5\n"
      "CREATE MATERIAL RUBBER PROPERTIES 1.0E7 0.5 1100 0 1.0E-4 1.0E7 0\n");
  EXPECT_EQ(ok.code, 0) << ok.out;
  e2e::ExpectInOrder(ok.out, {"New Section    SOLID created.", "Material   RUBBER created"});
}

// A results file whose material has a negative yield strength, or whose
// brace section has a wall thicker than the brace's radius: the transfer
// names it, and both a yield run and an LRFD member run leave the members
// that use it unchecked and list them.
TEST_F(PhysicalData, TransferredValuesNoStructureCanHaveLeaveTheirMembersUnchecked) {
  struct Case {
    std::string name;
    std::string group;
    std::size_t word;  // the word of the first record of GROUP (after its length)
    float value;
    std::vector<std::string> transfer;
    std::vector<std::string> unchecked;  // members in the run's list
    int count;
  };
  const Case cases[] = {
      // MISOSEL: number, E, nu, density, damping, expansion, yield flag,
      // yield strength.
      {"yield", "MISOSEL", 8, -3.55e8f,
       {"Material     S355 has a value no structure can have:", "yield strength -3.550E+08 must be greater than 0",
        "Members that use it will not be checked."},
       {"101", "102", "103", "104", "105", "106", "107", "108"},
       8},
      // The second GPIPE record, the braces: number, inner diameter,
      // diameter, wall.
      {"wall", "GPIPE#2", 4, 0.5f,
       {"Section    BRACE has a value no structure can have:",
        "wall thickness 5.000E-01 must not exceed half the diameter", "Members that use it will not be checked."},
       {"105", "106", "107", "108"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteJacket([&](jacket::Model& m) {
      const std::size_t hash = c.group.find('#');
      const std::string group = c.group.substr(0, hash);
      int skip = hash == std::string::npos ? 0 : std::stoi(c.group.substr(hash + 1)) - 1;
      for (jacket::Record& r : m.records) {
        if (r.group != group || skip-- > 0) continue;
        r.words[c.word] = c.value;
        break;
      }
    });
    for (const std::string run : {"SELECT CODE-OF-PRACTICE API-AISC-WSD\nRUN YIELD-CHECK YIELD1 'Yield'\n",
                                  "SELECT CODE-OF-PRACTICE API-AISC-LRFD\nRUN MEMBER-CHECK LRFD1 'LRFD'\n"}) {
      SCOPED_TRACE(run);
      const Outcome r = Run(
          "SELECT LOAD-SET LOADS\n"
          "SELECT LOAD-CASE ONLY ALL ;\n"
          "SELECT MEMBERS ONLY ALL ;\n" +
          run);
      EXPECT_EQ(r.code, 0) << r.out;
      e2e::ExpectInOrder(r.out, c.transfer);
      const std::size_t at = r.out.find("RUN ");
      ASSERT_NE(at, std::string::npos) << r.out;
      const std::string out = r.out.substr(at);
      const std::string kind = c.name == "yield" ? "Material     S355" : "Section    BRACE";
      e2e::ExpectInOrder(out, {kind + " of member      " + c.unchecked[0] + ":", c.transfer[1],
                               "No results calculated for member      " + c.unchecked[0]});
      std::vector<std::string> listed;
      for (const std::string& m : c.unchecked)
        listed.push_back("Member      " + m + " not checked: invalid " +
                         (c.name == "yield" ? "material S355" : "section BRACE"));
      listed.push_back("Members not checked for invalid material or section data:      " +
                       std::to_string(c.count));
      e2e::ExpectInOrder(out, listed);
      for (const std::string& m : c.unchecked) {
        EXPECT_EQ(out.find("|       " + m + "   |"), std::string::npos) << m << "\n" << out;
        EXPECT_EQ(out.find("Member " + m + ", load case"), std::string::npos) << m << "\n" << out;
      }
    }
  }
}

}  // namespace physical_data
