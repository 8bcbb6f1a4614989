// The member deflection print, printed whole to a print file for members
// whose interpolated displacements a routine of the test hands out in
// place of the results file: a bowed line along each element.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/resread.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using DeflectionLines = std::vector<std::string>;

// Per load-case record: complex kind, calculation type and status of the
// reader.
struct DeflectionCase {
  std::int32_t cpx = 0, cal = 0, status = 0;
};
inline std::map<std::int32_t, DeflectionCase> deflectionCases;
inline std::vector<std::string> deflectionAxes;

// At s = (xi + 1) / 2 along the element: X = 0.01 + 0.02 s + 0.04 s (1 - s),
// Z = -0.01 s, RX = 0.001, RZ = 0.002; a dynamic case has them as real
// parts and 0.5 times them as imaginary parts.
void DeflectionElmpos(int npos, std::span<const std::int32_t>, std::span<const float>,
                      std::span<const float> xi, std::int32_t ires, std::int32_t,
                      std::string_view axes, std::string_view, std::span<const float>,
                      std::int32_t& ical, std::int32_t& icpx, std::span<char> lcname,
                      std::span<float> d, std::span<float> w, std::int32_t& status) {
  deflectionAxes.emplace_back(axes);
  const DeflectionCase k = deflectionCases[ires];
  ical = k.cal;
  icpx = k.cpx;
  status = k.status;
  ResultCaseName(ires, lcname);
  for (std::size_t p = 0; p < static_cast<std::size_t>(npos); ++p) {
    const float s = (xi[p] + 1.0f) / 2.0f;
    const std::array<float, 6> v = {0.01f + 0.02f * s + 0.04f * s * (1.0f - s), 0.0f, -0.01f * s,
                                    0.001f, 0.0f, 0.002f};
    for (std::size_t c = 0; c < 6; ++c) {
      if (k.cpx == 1) {
        w[12 * p + c] = v[c];
        w[12 * p + 6 + c] = 0.5f * v[c];
      } else {
        d[6 * p + c] = v[c];
      }
    }
  }
}

class DeflectionPrints : public ResultPrintsTest {
 protected:
  void SetUp() override {
    ResultPrintsTest::SetUp();
    deflectionCases.clear();
    deflectionAxes.clear();
    prints::resultReaders.elmpos = DeflectionElmpos;
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
  }
  std::int32_t OneMember(std::string_view name) {
    const std::int32_t m = Member(name, j1, j2, OneElement("      P1", 10.0f));
    Cosines(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    return m;
  }
  static int Deflections(std::string_view pos, std::int32_t count, std::string_view sys,
                         std::string_view def) {
    int st = 0;
    lorvix::XSPTXA("Pos", pos, st);
    lorvix::XSPINT("Count", count, st);
    lorvix::XSPTXA("Sys", sys, st);
    lorvix::XSPTXA("Def", def, st);
    int istat = 77;
    prints::PRIDFL(istat);
    return istat;
  }
  std::int32_t j1 = 0, j2 = 0;
};

TEST_F(DeflectionPrints, TotalDeflectionsOfTwoMembers) {
  OneMember("      M1");
  OneMember("      M2");
  Cases({"LC1"});
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Total"), 0);
  // By hand: X = 0.01, 0.03, 0.03 and Z = 0, -0.005, -0.01 at s = 0, 0.5, 1.
  const DeflectionLines member = {
      "LC1      J1         G Tot  1.000E-02  0.000E+00  0.000E+00  1.000E-03  0.000E+00  2.000E-03",
      "                  0.50       G Tot  3.000E-02  0.000E+00 -5.000E-03  1.000E-03  0.000E+00  2.000E-03",
      "                  J2         G Tot  3.000E-02  0.000E+00 -1.000E-02  1.000E-03  0.000E+00  2.000E-03",
      ""};
  DeflectionLines expected = {
      TitleLine("Member deflection"), "", "", "", "NOMENCLATURE:", "",
      "Member      Name of member", "Loadcase    Name of loadcase",
      "Joint/Po    Joint name or position within the member",
      "D           Ident of dynamic part, A/P: Amplitude/Phase (degrees)",
      "C           Deflections are reported in Global/Local coordinate system",
      "Def         TOTal/RIGid body/RELative deflections", "X           Displacement in X-direction",
      "Y           Displacement in Y-direction", "Z           Displacement in Z-direction",
      "RX          Rotation about X-axis", "RY          Rotation about Y-axis",
      "RZ          Rotation about Z-axis", "", "",
      "Member   Loadcase Joint/Po D C Def     X          Y          Z          RX         RY         RZ",
      std::string(100, '-')};
  for (std::string_view name : {"M1       ", "M2       "}) {
    if (name.starts_with("M2")) expected.push_back(std::string(77, '-'));
    expected.push_back(std::string(name) + member[0]);
    expected.insert(expected.end(), member.begin() + 1, member.end());
  }
  EXPECT_EQ(TableLines(), expected);
  EXPECT_EQ(deflectionAxes, (std::vector<std::string>{"GLOBAL", "GLOBAL"}));
  EXPECT_TRUE(Lines().empty());
  // The separator follows the orientation of the prints.
  setlb::DACHIC("PRINT ORIENT", 1);
  EXPECT_EQ(Deflections("Even distributed", 3, "Local", "Total"), 0);
  const DeflectionLines rows = Rows();
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(94, '-')), rows.end());
  EXPECT_EQ(deflectionAxes.back(), "LOCAL ");
  EXPECT_TRUE(rows[0].starts_with("M1       LC1      J1         L Tot")) << rows[0];
}

TEST_F(DeflectionPrints, RigidBodyAndRelativeParts) {
  OneMember("      M1");
  Cases({"LC1"});
  // The line from (0.01, 0, 0) to (0.03, 0, -0.01): at 0.5 (0.02, 0,
  // -0.005), the bow 0.03 - 0.02 = 0.01 above it.
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Rigid body"), 0);
  EXPECT_EQ(Rows(), (DeflectionLines{"M1       LC1      J1         G Rig  1.000E-02  0.000E+00  0.000E+00",
                                     "                  0.50       G Rig  2.000E-02  0.000E+00 -5.000E-03",
                                     "                  J2         G Rig  3.000E-02  0.000E+00 -1.000E-02",
                                     ""}));
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Relative"), 0);
  EXPECT_EQ(Rows(), (DeflectionLines{"M1       LC1      J1         G Rel  0.000E+00  0.000E+00  0.000E+00",
                                     "                  0.50       G Rel  1.000E-02  0.000E+00  0.000E+00",
                                     "                  J2         G Rel  0.000E+00  0.000E+00  0.000E+00",
                                     ""}));
}

TEST_F(DeflectionPrints, ElevenEvenPointsOnOneElement) {
  OneMember("      M1");
  Cases({"LC1"});
  EXPECT_EQ(Deflections("Even distributed", 11, "Global", "Total"), 0);
  const DeflectionLines rows = Rows();
  ASSERT_EQ(rows.size(), 12u);
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < 11; ++k) labels.push_back(rows[k].substr(18, 8));
  EXPECT_EQ(labels, (std::vector<std::string>{"J1      ", "0.10    ", "0.20    ", "0.30    ", "0.40    ",
                                              "0.50    ", "0.60    ", "0.70    ", "0.80    ", "0.90    ",
                                              "J2      "}));
}

TEST_F(DeflectionPrints, DynamicLoadCaseWithItsPhases) {
  OneMember("      M1");
  const auto lc = Cases({"LC1"});
  deflectionCases[lc[0]] = {1, 0, 0};
  // X = 0.01 (1 + 0.5 i) at the first joint: amplitude 0.01118, phase 27.
  EXPECT_EQ(Deflections("Even distributed", 2, "Global", "Total"), 0);
  DeflectionLines rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].starts_with("M1       LC1      J1       A G Tot  1.118E-02")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with(std::string(27, ' ') + "P           27")) << rows[1];
  // The rigid-body rows carry zero phases.
  EXPECT_EQ(Deflections("Even distributed", 2, "Global", "Rigid body"), 0);
  rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[1].starts_with(std::string(27, ' ') + "P           0          0          0")) << rows[1];
}

TEST_F(DeflectionPrints, RefusedRequests) {
  OneMember("      M1");
  // An even count outside 2 to 300: nothing is printed.
  for (std::int32_t count : {1, 301}) {
    EXPECT_EQ(Deflections("Even distributed", count, "Global", "Total"), 0) << count;
    EXPECT_EQ(Lines(), (DeflectionLines{"Number of even distributed points must be between 2 and  300",
                                        "Print table terminated"}));
    EXPECT_TRUE(TableLines().empty());
  }
  // No load-case selection.
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Total"), 1);
  EXPECT_EQ(Lines(), (DeflectionLines{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE.", "No load cases selected.",
                                      "Print of member deflections terminated"}));
  EXPECT_TRUE(Rows().empty());
  // Eigenvalue results only: no displacements.
  const auto lc = Cases({"MODE1"});
  deflectionCases[lc[0]] = {0, 1, 0};
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Total"), 0);
  EXPECT_EQ(Lines(), (DeflectionLines{"No displacements found for selected members", "Print table terminated"}));
  EXPECT_TRUE(Rows().empty());
  // A member without check positions is reported and passed over.
  deflectionCases[lc[0]] = {0, 0, 0};
  EXPECT_EQ(Deflections("Code check positions", 0, "Global", "Total"), 0);
  EXPECT_EQ(Lines(), (DeflectionLines{"Error detected in data stored for member       M1",
                                      "No displacements found for selected members", "Print table terminated"}));
  EXPECT_TRUE(Rows().empty());
  // A reader failure ends the print.
  deflectionCases[lc[0]] = {0, 0, -4};
  EXPECT_EQ(Deflections("Even distributed", 3, "Global", "Total"), 1);
  EXPECT_TRUE(Rows().empty());
}

}  // namespace
}  // namespace printstest
