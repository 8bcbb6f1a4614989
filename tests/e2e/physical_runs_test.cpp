// Material and section data that no structure can have, brought by a
// results file, in the cone run and the punching run of the program in
// line mode: the member with the cone, or the joint with such a brace or
// chord, is told, listed as not checked and counted after the summary,
// never passed.
//
// The sample (examples/jacket.txt): legs 101 to 104 of tube LEG 1.6 x 0.04
// standing on joints 1 to 4, braces 105 to 108 of tube BRACE 0.8 x 0.02
// between the leg tops 5 to 8, all of steel S355.  For the cone run the
// brace 105 (joint 5 at x = -10 to joint 6 at x = 10, y = -10, z = 0)
// becomes the concept CONEBR of three elements in a line: 105 of BRACE from
// x = -10 to -2, the cone 109 of MID 1.0 x 0.02 from -2 to 2 and 110 of END
// 1.2 x 0.03 from 2 to 10, each with the brace's end forces.  Its junctions
// lie at 8 / 20 = 0.4 and 12 / 20 = 0.6 of it, its middle in the cone.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/edited_jacket.h"
#include "tools/jacket/jacket.h"

// A namespace of its own: the end-to-end sources are built as one unit.
namespace physical_runs {

using e2e::Outcome;

// The words of the first record of GROUP in M whose first word (after the
// record's length, word 0) is KEY.
std::vector<float>* Find(jacket::Model& m, const std::string& group, float key) {
  for (jacket::Record& r : m.records)
    if (r.group == group && r.words.size() > 1 && r.words[1] == key) return &r.words;
  return nullptr;
}

void Add(jacket::Model& m, const std::string& group, std::vector<float> words) {
  words.insert(words.begin(), static_cast<float>(words.size() + 1));
  m.records.push_back({group, words});
}

// A pipe section G (D, T, NAME): its general and its pipe record and its
// name, as the sample's writer gives them.
void Pipe(jacket::Model& m, int g, float d, float t, const std::string& name) {
  const double pi = 3.14159265358979, ro = d / 2.0, ri = ro - t;
  const double a = pi * (ro * ro - ri * ri), i = pi / 4 * (ro * ro * ro * ro - ri * ri * ri * ri);
  const double s = 2.0 / 3.0 * (ro * ro * ro - ri * ri * ri);
  const auto f = [](double v) { return static_cast<float>(v); };
  Add(m, "GBEAMG", {f(g), 0, f(a), f(2 * i), f(i), f(i), 0, f(2 * i / ro), f(i / ro), f(i / ro), f(a / 2), f(a / 2),
                    0, 0, f(s), f(s)});
  Add(m, "GPIPE", {f(g), d - 2 * t, d, t, 1, 1, 0, 0});
  m.texts.push_back({"TDSECT", g, std::string(8 - name.size(), ' ') + name, {}});
}

// Brace 105 (element 5) made the three elements of the concept CONEBR
// with a cone in the middle, as described above.
void ConeBrace(jacket::Model& m) {
  Add(m, "GNODE", {9, 9, 6, 123456});
  Add(m, "GNODE", {10, 10, 6, 123456});
  Add(m, "GCOORD", {9, -2, -10, 0});
  Add(m, "GCOORD", {10, 2, -10, 0});
  m.nodes = 10;
  (*Find(m, "GELMNT1", 105))[6] = 9;
  Add(m, "GELMNT1", {109, 9, 15, 0, 9, 10});
  Add(m, "GELMNT1", {110, 10, 15, 0, 10, 6});
  const std::vector<float> ref = *Find(m, "GELREF1", 5);
  for (float e : {9.0f, 10.0f}) {
    std::vector<float> w(ref.begin() + 1, ref.end());
    w[0] = e;
    w[8] = e == 9.0f ? 3.0f : 4.0f;
    Add(m, "GELREF1", w);
  }
  m.elements = 10;
  Pipe(m, 3, 1.0f, 0.02f, "MID");
  Pipe(m, 4, 1.2f, 0.03f, "END");
  const std::vector<float> points = *Find(m, "RDPOINTS", 1);
  std::vector<std::vector<float>> forces;
  for (const jacket::Record& r : m.records)
    if (r.group == "RVFORCES" && r.words[2] == 5.0f) forces.push_back(r.words);
  ASSERT_EQ(forces.size(), 2u);
  for (float e : {9.0f, 10.0f}) {
    std::vector<float> p(points.begin() + 1, points.end());
    p[1] = e;
    Add(m, "RDPOINTS", p);
    for (const std::vector<float>& f : forces) {
      std::vector<float> w(f.begin() + 1, f.end());
      w[1] = e;
      Add(m, "RVFORCES", w);
    }
  }
  // The parts (one element each, the middle one a cone) and the concept.
  const float elems[] = {5, 9, 10};
  for (int k = 0; k < 3; ++k) {
    const float p = static_cast<float>(11 + k);
    Add(m, "SCONCEPT", {p, 2, k == 1 ? 3.0f : 0.0f, 0, 0, 0});
    Add(m, "SCONMESH", {p, 1, 2, 1, elems[k]});
  }
  Add(m, "SCONCEPT", {1, 3, 0, 0, 3, 0, 11, 12, 13});
  m.texts.push_back({"TDSCONC", 1, "  CONEBR", {std::string(72, ' ')}});
}

class PhysicalRuns : public e2e::ProgramTest {
 protected:
  Outcome Run(const std::string& commands) {
    return RunCommands({"FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\n"
                        "FILE TRANSFER 1 JACKET LOADS 'The sample jacket'\n"
                        "SELECT LOAD-SET LOADS\n"
                        "SELECT LOAD-CASE ONLY ALL ;\n"
                        "SELECT CODE-OF-PRACTICE API-AISC-WSD\n",
                        commands, "EXIT\n"},
                       {.fresh = true});
  }
};

const std::string kConeRun = "SELECT MEMBERS ONLY ALL ;\nRUN CONE-CHECK CONE1 'Cone check'\n";
const std::string kPunchRun = "SELECT JOINTS ONLY ALL ;\nRUN PUNCH-CHECK PUNCH1 'Punching check'\n";

// The output from the run's announcement on.
std::string RunPart(const Outcome& r) {
  const std::size_t at = r.out.find("The Type of Check you Selected is");
  return at == std::string::npos ? std::string() : r.out.substr(at);
}

// The cone run on sound data checks both junctions of CONEBR and passes
// them.
TEST_F(PhysicalRuns, TheConeRunChecksTheSoundConeMember) {
  e2e::WriteEditedJacket(source_, dir_, ConeBrace);
  const Outcome r = Run(kConeRun);
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string out = RunPart(r);
  e2e::ExpectInOrder(out, {"Number of cylinder/cone transitions checked :      2",
                           "All members that have been checked have passed the Code check"});
  EXPECT_EQ(out.find("not checked"), std::string::npos) << out;
}

// A bad yield strength (every member's), a wall thicker than the radius of
// END (beyond the cone's second junction, and at joint 6) or of BRACE
// (before its first junction, and the other braces): the cone run checks
// neither junction of CONEBR, the punching run none of the joints with
// such a brace or chord; both tell and list what they left unchecked.
TEST_F(PhysicalRuns, TransferredValuesNoStructureCanHaveAreNotChecked) {
  struct Case {
    std::string name;
    std::string group;
    float key;         // the first word of the record
    std::size_t word;  // the word changed (after the record's length)
    float value;
    std::string kind, listed;  // "Material     S355", "material S355"
    std::string fault;
    std::vector<std::string> joints;  // left unchecked by the punching run
  };
  const Case cases[] = {
      // MISOSEL: number, E, nu, density, damping, expansion, yield flag,
      // yield strength.
      {"yield", "MISOSEL", 1, 8, -3.55e8f, "Material     S355", "material S355",
       "yield strength -3.550E+08 must be greater than 0", {"5", "6", "7", "8"}},
      // GPIPE: number, inner diameter, diameter, wall.
      {"end wall", "GPIPE", 4, 4, 0.7f, "Section      END", "section END",
       "wall thickness 7.000E-01 must not exceed half the diameter", {"6"}},
      {"brace wall", "GPIPE", 2, 4, 0.5f, "Section    BRACE", "section BRACE",
       "wall thickness 5.000E-01 must not exceed half the diameter", {"5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::WriteEditedJacket(source_, dir_, [&](jacket::Model& m) {
      ConeBrace(m);
      std::vector<float>* w = Find(m, c.group, c.key);
      ASSERT_NE(w, nullptr);
      (*w)[c.word] = c.value;
    });
    const Outcome cone = Run(kConeRun);
    EXPECT_EQ(cone.code, 0) << cone.out;
    e2e::ExpectInOrder(cone.out, {c.kind + " has a value no structure can have:", c.fault});
    const std::string coneOut = RunPart(cone);
    e2e::ExpectInOrder(coneOut, {c.kind + " of member   CONEBR:", c.fault, "No results calculated for member   CONEBR",
                                 "Number of cylinder/cone transitions checked :      0",
                                 "Member   CONEBR not checked: invalid " + c.listed,
                                 "Members not checked for invalid material or section data:      1"});
    EXPECT_EQ(coneOut.find("Pass"), std::string::npos) << coneOut;

    const Outcome punch = Run(kPunchRun);
    EXPECT_EQ(punch.code, 0) << punch.out;
    const std::string out = RunPart(punch);
    std::vector<std::string> told, listed;
    for (const std::string& joint : c.joints) {
      const std::string j = std::string(8 - joint.size(), ' ') + joint;
      told.insert(told.end(), {c.kind + " of member ", " in joint " + j + ":", c.fault,
                               "No results calculated for joint " + j});
      listed.push_back("Joint  " + j + " not checked: invalid " + c.listed);
    }
    e2e::ExpectInOrder(out, told);
    listed.push_back("Joints not checked for invalid material or section data:      " +
                     std::to_string(c.joints.size()));
    e2e::ExpectInOrder(out, listed);
    for (const std::string& joint : c.joints) {
      const std::string j = std::string(8 - joint.size(), ' ') + joint;
      EXPECT_EQ(out.find("|  " + j + "  "), std::string::npos) << j << "\n" << out;
    }
  }
}

}  // namespace physical_runs
