// The member stress and force print and the I-section stress print,
// printed whole to a print file for members whose section forces a
// routine of the test hands out in place of the results file.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/resread.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using StressLines = std::vector<std::string>;

// Per load-case record: complex kind, calculation type, reader status and
// the static forces along the element, the sets spread evenly from its
// first to its last node (one set: everywhere); a dynamic case has them as
// real parts and nothing imaginary.
struct StressCase {
  std::int32_t cpx = 0, cal = 0, status = 0;
  std::vector<std::array<float, 6>> forces;
};
inline std::map<std::int32_t, StressCase> stressCases;

void StressKvgres(std::int32_t npos, std::span<const std::int32_t>, std::span<const float> xi, std::int32_t,
                  std::int32_t ires, std::int32_t& ical, std::int32_t& icpx, std::span<char> name,
                  std::span<float> rf, std::span<float> cf, std::int32_t& status) {
  const StressCase& k = stressCases[ires];
  ical = k.cal;
  icpx = k.cpx;
  status = k.status;
  ResultCaseName(ires, name);
  for (std::size_t p = 0; p < static_cast<std::size_t>(npos) && !k.forces.empty(); ++p) {
    const float at = (xi[p] + 1.0f) / 2.0f * static_cast<float>(k.forces.size() - 1);
    const std::array<float, 6>& f = k.forces[static_cast<std::size_t>(std::lround(at))];
    for (std::size_t c = 0; c < 6; ++c) {
      if (k.cpx == 1) cf[12 * p + c] = f[c];
      else rf[6 * p + c] = f[c];
    }
  }
}

class StressPrints : public ResultPrintsTest {
 protected:
  void SetUp() override {
    ResultPrintsTest::SetUp();
    stressCases.clear();
    prints::resultReaders.kvgres = StressKvgres;
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    Tube("   P1000", 1.0f, 0.05f);
    Material("    S355");
  }
  static void StressPositions(std::int32_t mem, std::vector<float> vals) {
    const dbx::Fld val = dbx::Resolve("POS.VAL");
    const std::int32_t n = static_cast<std::int32_t>(vals.size());
    const std::int32_t sizes[] = {n}, fields[] = {val.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(val.tab, 1, sizes, fields, rec, st);
    std::int32_t m = n;
    if (n > 0) ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, vals, n, m);
    dbx::PutInt(dbx::Resolve("MEM.CHK"), mem, rec);
  }
  // An I-section NAME: height 2, web 1 thick, flanges 1 wide and 0.5
  // thick; area 2 and second moment about y 2/3, the fibres 1 from the
  // centroid.
  static void ISection(std::string_view name) {
    std::array<float, 80> work{};
    const std::array<float, 6> geo = {2.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f};
    std::copy(geo.begin(), geo.end(), work.begin());
    std::int32_t nhs = 0, st = 0;
    std::string names(24 * 2, ' ');
    std::span<float> w(work);
    kolvanter::access::SCTPRO("GIORHR", w.first(6), strlib::kTrue, w.subspan(6, 20), nhs, ds::DsTexts{names, 2},
                              w.subspan(26), st);
    ASSERT_EQ(st, 0);
    std::int32_t adr = -1, isess = 1;
    kolvanter::access::SCTPUT(name, "GIORHR", "isection", dbx::CurrentDir(), adr, work, 80, 1, 6, 7, 17, 27, nhs,
                              ds::DsTexts{names, 2}, isess, st);
    ASSERT_EQ(st, 0);
    Lines();
  }
  std::int32_t StressMember(std::string_view name, std::string_view sec, std::vector<float> pos,
                            std::string_view mat = "    S355") {
    const std::int32_t m = Member(name, j1, j2, OneElement(sec, 10.0f, mat));
    Cosines(m, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    StressPositions(m, pos);
    return m;
  }
  static int Forces() {
    std::array<char, 11> format{};
    strlib::AssignPadded(format, "FULL");
    int istat = 77;
    prints::PRISTF("FORCE", format, "ALL", istat);
    return istat;
  }
  static int Stresses(std::string_view form, std::string_view comp, std::string* after = nullptr) {
    std::array<char, 11> format{};
    strlib::AssignPadded(format, form);
    int istat = 77;
    prints::PRISTF("STRESS", format, comp, istat);
    if (after != nullptr) *after = std::string(format.data(), format.size());
    return istat;
  }
  static int IStresses(float shear = 100.0f, float equ = 100.0f, float nor = 100.0f) {
    int istat = 77;
    prints::PRISHI(shear, equ, nor, istat);
    return istat;
  }
  std::int32_t j1 = 0, j2 = 0;
};

TEST_F(StressPrints, ForcePrintOfOneMember) {
  setlb::DACHIC("PRINT ORIENT", 1);
  StressMember("MEMBER01", "   P1000", {0.0f, 0.5f, 1.0f});
  const auto lc = Cases({"LC1"});
  stressCases[lc[0]] = {0, 0, 0, {{1, 2, 3, 4, 5, 6}, {-1.5f, 0, 0, 0, 250, 0}, {10, 0, 0, 0, 0, -0.25f}}};
  EXPECT_EQ(Forces(), 0);
  const StressLines expected = {
      TitleLine("Member forces"), "", "", "", "NOMENCLATURE:", "",
      "Member      Name of member", "Loadcase    Name of loadcase",
      "Joint/Po    Joint name or position within the member",
      "D           Ident of dynamic part, A/P: Amplitude/Phase (degrees)",
      "PX          Axial force", "PY          Shear force i y-direction",
      "PZ          Shear force i z-direction", "MX          Torsional bending moment",
      "MY          Bending moment about the y-axis", "MZ          Bending moment about the z-axis", "", "",
      "Member   Loadcase Joint/Po D     PX         PY         PZ         MX         MY         MZ",
      std::string(94, '-'),
      "MEMBER01 LC1      J1          1.000E+00  2.000E+00  3.000E+00  4.000E+00  5.000E+00  6.000E+00",
      "                  0.50       -1.500E+00  0.000E+00  0.000E+00  0.000E+00  2.500E+02  0.000E+00",
      "                  J2          1.000E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00 -2.500E-01",
      ""};
  EXPECT_EQ(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}


TEST_F(StressPrints, ForceSummaries) {
  setlb::DACHIC("PRINT ORIENT", 1);
  StressMember("MEMBER01", "   P1000", {0.0f, 0.5f, 1.0f});
  const auto lc = Cases({"LC1", "LC2"});
  stressCases[lc[0]] = {0, 0, 0, {{1, 0, 0, 0, 0, -3}, {-2, 0, 0, 0, 0, 3}, {0.5f, 0, 0, 0, 0, 1}}};
  stressCases[lc[1]] = {1, 0, 0, {{4, 0, 0, 0, 0, 0}}};
  // Each load case, maximum and minimum: per load case the two rows over
  // its positions; a dynamic case is searched over its phases (4 cos).
  setlb::DACHIC("RESULT SUM OPTION", 1);
  setlb::DACHIC("RESULT FORCE SEARCH", 4);
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Rows(),
            (StressLines{"MEMBER01 LC1      Maximum     1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  3.000E+00",
                         "                  Minimum    -2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00 -3.000E+00",
                         "MEMBER01 LC2      Maximum     4.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                         "                  Minimum    -4.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00"}));
  // All load cases, absolute maximum of MZ: of the equal magnitudes 3 the
  // later one is held; the searched column is named after the search.
  setlb::DACHIC("RESULT SUM OPTION", 2);
  setlb::DACHIC("RESULT FORCE SEARCH", 1);
  EXPECT_EQ(Forces(), 0);
  const StressLines lines = TableLines();
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("|MZ|max") != std::string::npos; }),
            lines.end());
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Rows(), (StressLines{"MEMBER01 LC1      0.50       -2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  3.000E+00"}));
  // Minimum of PX over all load cases: the dynamic case's -4.
  setlb::DACHIC("RESULT FORCE COMP", 1);
  setlb::DACHIC("RESULT FORCE SEARCH", 2);
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Rows(), (StressLines{"MEMBER01 LC2      J1       A -4.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                                 "                           P    180        180        180        180        180        180"}));
}

TEST_F(StressPrints, DynamicForcesAndSeparators) {
  StressMember("MEMBER01", "   P1000", {0.0f, 1.0f});
  StressMember("MEMBER02", "   P1000", {0.5f});
  const auto lc = Cases({"LC1"});
  stressCases[lc[0]] = {1, 0, 0, {{4, 0, 0, 0, 0, 0}}};
  // The amplitude and its phase row; between members a separator of 77.
  EXPECT_EQ(Forces(), 0);
  const std::string phases = "         P     0          0          0          0          0          0";
  const std::string amplitude = "A  4.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00";
  EXPECT_EQ(Rows(), (StressLines{" Member = MEMBER01       Loadcase =      LC1", "J1       " + amplitude, phases,
                                 "J2       " + amplitude, phases, "", std::string(77, '-'),
                                 " Member = MEMBER02       Loadcase =      LC1", "0.50     " + amplitude, phases, ""}));
  // All phases, the list empty: one pass at the searching phase value.
  setlb::DACHIC("FORCE TABLE PHA", 1);
  setlb::DADLRA("PHASE ANGLES");
  EXPECT_EQ(Forces(), 0);
  // 4 cos(11) at 11 rad, 630 degrees; names on every row.
  const std::string atEleven = "A  1.770E-02  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00";
  const std::string eleven = "         P    630        630        630        630        630        630";
  const std::string sub1 = " Member = MEMBER01       Loadcase =      LC1";
  EXPECT_EQ(Rows(), (StressLines{sub1, "J1       " + atEleven, eleven, sub1, "J2       " + atEleven, eleven, "",
                                 std::string(77, '-'), " Member = MEMBER02       Loadcase =      LC1",
                                 "0.50     " + atEleven, eleven, ""}));
}

TEST_F(StressPrints, RefusedAndEmptyPrints) {
  StressMember("MEMBER01", "   P1000", {0.5f});
  struct Refusal {
    bool stress;
    StressLines lines;
  };
  for (const Refusal& r : {Refusal{false, {"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE.", "No load cases selected.",
                                           "Print of forces terminated"}},
                           Refusal{true, {"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE.", "No load cases selected.",
                                          "Print of stresses terminated"}}}) {
    EXPECT_EQ(r.stress ? Stresses("FULL", "ALL") : Forces(), 1);
    EXPECT_EQ(Lines(), r.lines);
    EXPECT_TRUE(Rows().empty());
  }
  // Eigenvalue results only.
  const auto lc = Cases({"MODE1"});
  stressCases[lc[0]] = {0, 1, 0, {{1, 1, 1, 1, 1, 1}}};
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Lines(), (StressLines{"No forces found for selected members", "Print table terminated"}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Stresses("FULL", "ALL"), 0);
  EXPECT_EQ(Lines(), (StressLines{"No stresses found for selected members", "Print table terminated"}));
  EXPECT_TRUE(Rows().empty());
  // The I-section print has read forces: no closing message.
  EXPECT_EQ(IStresses(), 0);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Rows().empty());
  // A load case the reader cannot form stops the print.
  stressCases[lc[0]] = {0, 0, -2, {}};
  EXPECT_EQ(Forces(), 1);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(IStresses(), 1);
  // A member without check positions is passed over.
  StressMember("MEMBER02", "   P1000", {});
  stressCases[lc[0]] = {0, 0, 0, {{1, 1, 1, 1, 1, 1}}};
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Lines(), (StressLines{"Error detected in data stored for member MEMBER02"}));
}

TEST_F(StressPrints, StressPrintOptions) {
  StressMember("MEMBER01", "   P1000", {0.5f});
  const auto lc = Cases({"LC1"});
  stressCases[lc[0]] = {0, 0, 0, {{1, 0, 0, 0, 0, 0}}};
  // A static case in a full print with hot-spot components turns the
  // caller's format into "FULL-STATIC".
  std::string after;
  EXPECT_EQ(Stresses("FULL", "NOR", &after), 0);
  EXPECT_EQ(after, "FULL-STATIC");
  EXPECT_EQ(Stresses("BRIEF", "NOR", &after), 0);
  EXPECT_EQ(after, "BRIEF      ");
  EXPECT_TRUE(Lines().empty());
  // "MaxTension" with all phases: the phase option is neglected.
  setlb::DACHIC("STRESS TABLE COM", 3);
  setlb::DACHIC("STRESS TABLE PHA", 1);
  EXPECT_EQ(Stresses("FULL", "NOR", &after), 0);
  EXPECT_EQ(after, "FULL       ");
  EXPECT_EQ(Lines(), (StressLines{"Max tension/compression stress components selected, hence",
                                  "phase angle option ALL will be neglected!"}));
  // With both components there is no extreme selection and no warning.
  EXPECT_EQ(Stresses("FULL", "ALL"), 0);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StressPrints, ISectionStressesOfAStaticCase) {
  setlb::DACHIC("PRINT ORIENT", 1);
  ISection("      I1");
  StressMember("MEMBER01", "      I1", {0.0f, 1.0f});
  const auto lc = Cases({"LC1"});
  // N = 200 and My = 40 at J1, My = 80 at J2: axial 200 / 2 = 100, flange
  // bending 40 * 1 / (2/3) = 60 (compression on top for a positive My),
  // no shear.
  stressCases[lc[0]] = {0, 0, 0, {{200, 0, 0, 0, 40, 0}, {200, 0, 0, 0, 80, 0}}};
  EXPECT_EQ(IStresses(1000, 1000, 1000), 0);
  const StressLines rows = Rows();
  EXPECT_EQ(rows, (StressLines{"MEMBER01 LC1      J1       BT        2.000E+02  0.000E+00  4.000E+01  100.0    0.0  -60.0   60.0   40.0  160.0   40.0  160.0",
                               "MEMBER01 LC1      J2       BT        2.000E+02  0.000E+00  8.000E+01  100.0    0.0 -120.0  120.0  -20.0  220.0   20.0  220.0"}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StressPrints, ForceEnvelope) {
  setlb::DACHIC("PRINT ORIENT", 1);
  setlb::DACHIC("RESULT SUM OPTION", 2);
  setlb::DACHIC("RESULT FORCE SEARCH", 5);
  StressMember("MEMBER01", "   P1000", {0.0f, 1.0f});
  const auto lc = Cases({"LC1", "LC2"});
  stressCases[lc[0]] = {0, 0, 0, {{1, 0, 0, 0, 0, -3}, {-2, 0, 0, 0, 0, 3}}};
  stressCases[lc[1]] = {0, 0, 0, {{5, 0, 0, 0, 0, -1}, {-1, 0, 0, 0, 0, 2}}};
  // Per position the largest and smallest value of each component over
  // both load cases: at J1 PX 5 / 1 and MZ -1 / -3, at J2 PX -1 / -2 and
  // MZ 3 / 2.
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Rows(),
            (StressLines{"MEMBER01 Selected J1       +  5.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00 -1.000E+00",
                         "                           -  1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00 -3.000E+00",
                         "MEMBER01 Selected J2       + -1.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  3.000E+00",
                         "                           - -2.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  2.000E+00"}));
}

TEST_F(StressPrints, ISectionPrintFileAndRefusedSections) {
  ISection("      I1");
  StressMember("MEMBER01", "   P1000", {0.5f});
  StressMember("MEMBER02", "      I1", {0.5f});
  const auto lc = Cases({"LC1"});
  // N = 200, Qz = 40 and My = 40 at 0.5: axial 100, bending -60 / 60, the
  // web shear Qz S / (I t) = 40 * 0.5 / (2/3 * 1) = 30 (S the first
  // moment of the half section, 1 * 0.5 * 0.75 + 1 * 0.5 * 0.25).
  stressCases[lc[0]] = {0, 0, 0, {{200, 0, 40, 0, 40, 0}}};
  EXPECT_EQ(IStresses(), 0);
  EXPECT_EQ(Lines(), (StressLines{"Member MEMBER01 has illegal section type: GPIPE"}));
  // The von Mises stresses sqrt(40^2 + 3 30^2) = 65.6 and sqrt(160^2 + 3
  // 30^2) = 168.2; the bottom flange's 160 reaches the normal threshold.
  const StressLines expected = {
      TitleLine("Member stresses for I-sections"), "", "", "", "NOMENCLATURE:", "",
      "Member      Name of member", "Loadcase    Name of loadcase",
      "Joint/Po    Joint name or position within the member", "PT          Stress point name",
      "Phase       Phase angle in degrees", "Tau         Average shear stress in web",
      "SigNT       Normal stress in top flange", "SigNB       Normal stress in bottom flange",
      "SigET       Von Mises stress in top flange", "SigEB       Von Mises stress in bottom flange",
      "UT          Utilization", "", "",
      "Member   Loadcase Joint/Po PT Phase  Tau   SigNT  SigNB  SigET  SigEB  UT", std::string(73, '-'),
      "MEMBER02 LC1      0.50     BT         30.0   40.0  160.0   65.6  168.2 **"};
  EXPECT_EQ(TableLines(), expected);
}

TEST_F(StressPrints, ISectionMarksScalesAndPhases) {
  setlb::DACHIC("PRINT ORIENT", 1);
  ISection("      I1");
  const std::int32_t si = Material("    SI01");
  {
    const dbx::Fld pro = dbx::Resolve("MAT.PRO");
    std::array<float, 1> e = {2.1e11f};
    std::int32_t n = 1;
    ds::DSRA01(ds::JPUT, pro.tab, si, pro.fld, e, 1, n);
  }
  StressMember("MEMBER01", "      I1", {0.5f}, "    SI01");
  const auto lc = Cases({"LC1"});
  // In Pa: N = 2E8 gives 100 MPa.
  stressCases[lc[0]] = {0, 0, 0, {{2.0e8f, 0, 0, 0, 0, 0}}};
  EXPECT_EQ(IStresses(), 0);
  const std::string axial = "MEMBER01 LC1      0.50     BT        2.000E+08  0.000E+00  0.000E+00  100.0    0.0    0.0"
                            "    0.0  100.0  100.0  100.0  100.0";
  EXPECT_EQ(Rows(), (StressLines{axial + " **"}));
  // The shear stress 40E6 * 0.75 / 1E6 = 30 at its threshold is marked,
  // just below it not; von Mises sqrt(3) 30 = 52.0.
  stressCases[lc[0]] = {0, 0, 0, {{0, 0, 40.0e6f, 0, 0, 0}}};
  const std::string shear = "MEMBER01 LC1      0.50     BT        0.000E+00  4.000E+07  0.000E+00    0.0   30.0    0.0"
                            "    0.0    0.0    0.0   52.0   52.0";
  struct Mark {
    float threshold;
    std::string tail;
  };
  for (const Mark& k : {Mark{30.0f, " **"}, Mark{30.01f, ""}}) {
    EXPECT_EQ(IStresses(k.threshold), 0);
    EXPECT_EQ(Rows(), (StressLines{shear + k.tail})) << k.threshold;
  }
  // Forces missing at some positions still print, and the print is done.
  stressCases[lc[0]].status = 1;
  EXPECT_EQ(IStresses(30.01f), 0);
  EXPECT_EQ(Rows(), (StressLines{shear}));
  EXPECT_EQ(Forces(), 0);
  EXPECT_EQ(Rows().size(), 2u);
  // A dynamic case: one row per phase angle; none without angles.
  stressCases[lc[0]] = {1, 0, 0, {{2.0e8f, 0, 0, 0, 0, 0}}};
  const std::array<float, 2> angles = {0.0f, 1.0471976f};
  std::int32_t st = 0;
  setlb::DADLRA("PHASE ANGLES");
  setlb::DACHRA("PHASE ANGLES", 2, angles, 1, st);
  EXPECT_EQ(IStresses(), 0);
  // At 60 degrees the force is 2E8 cos 60 = 1E8, 50 MPa.
  EXPECT_EQ(Rows(), (StressLines{"MEMBER01 LC1      0.50     BT     0  2.000E+08  0.000E+00  0.000E+00  100.0    0.0    0.0"
                                 "    0.0  100.0  100.0  100.0  100.0 **",
                                 "MEMBER01 LC1      0.50     BT    60  1.000E+08  0.000E+00  0.000E+00   50.0    0.0    0.0"
                                 "    0.0   50.0   50.0   50.0   50.0"}));
  setlb::DADLRA("PHASE ANGLES");
  EXPECT_EQ(IStresses(), 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(StressPrints, StressPrintOfATube) {
  setlb::DACHIC("PRINT ORIENT", 1);
  StressMember("MEMBER01", "   P1000", {0.5f});
  const auto lc = Cases({"LC1", "LC2"});
  stressCases[lc[0]] = {0, 0, 0, {{1, 0, 0, 0, 0, 0}}};
  stressCases[lc[1]] = {0, 0, 0, {{-2, 0, 0, 0, 0, 0}}};
  // The area pi (1 - 0.9^2) / 4 = 0.1492257: 1 / A = 6.701, -2 / A =
  // -13.40, all of it axial; a separator between the load cases.
  EXPECT_EQ(Stresses("FULL", "NOR"), 0);
  const std::string components =
      "                                                          TauTX =  0.000E+00  SigBYX =  0.000E+00  SigBZX =  0.000E+00";
  const std::string lc2 = "SigNor = -1.340E+01   SigXX = -1.340E+01   TauXY =  0.000E+00   TauXZ =  0.000E+00";
  const StressLines expected = {
      TitleLine("Member stresses"), "", "", "", "NOMENCLATURE:", "",
      "Member       Name of member", "Loadcase     Name of loadcase",
      "Joint/Po     Joint name or position within the member",
      "PT           Stress point name for maximum normal/equivalent stress", "Phase        Phase angle in degrees",
      "Norm/Equ     Normal or equivalent stress component", "N/E-value    Value of normal or equivalent stress",
      "Parameter    Name of the stress components", "Value        Stress component values", "", "",
      "Member   Loadcase Joint/Po PT Phase Norm/Equ N/E-value  Parameter   Value    Parameter   Value    Parameter   Value",
      std::string(118, '-'),
      "MEMBER01 LC1      0.50      1       SigNor =  6.701E+00   SigXX =  6.701E+00   TauXY =  0.000E+00   TauXZ =  0.000E+00",
      components, "", std::string(119, '-'), "MEMBER01 LC2      0.50      1       " + lc2, components, ""};
  EXPECT_EQ(TableLines(), expected);
  // The most compressive normal stress over all load cases: one row.
  setlb::DACHIC("STRESS TABLE COM", 4);
  EXPECT_EQ(Stresses("FULL", "NOR"), 0);
  EXPECT_EQ(Rows(), (StressLines{"MEMBER01 LC2      0.50      1       MxNorC" + lc2.substr(6), components, ""}));
}

}  // namespace
}  // namespace printstest
