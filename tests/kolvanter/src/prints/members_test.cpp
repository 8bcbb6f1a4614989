// The member data reports, each printed whole to a print file from a small
// model and compared line by line from its title on: geometry and
// material, stiffnesses, eccentricities, the yield check data and the
// stability check data, with their position labels, section codes, errors,
// a change of superelement and a stop chosen by the user.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using MemberLines = std::vector<std::string>;

// The nomenclature of FIELDS (heading, text), each heading padded to four
// columns past the longest, after the blank lines the module writes.
MemberLines MemberNomenclature(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::size_t w = 0;
  for (const auto& f : fields) w = std::max(w, f.first.size());
  MemberLines t = {"", "", "", "NOMENCLATURE:", ""};
  for (const auto& [h, x] : fields) t.push_back(h + std::string(w + 4 - h.size(), ' ') + x);
  return t;
}

MemberLines JoinMemberLines(std::initializer_list<MemberLines> parts) {
  MemberLines all;
  for (const MemberLines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::vector<std::pair<std::string, std::string>> kGeometryNomenclature = {
    {"Member", "Name of member"},
    {"Length", "Member length"},
    {"Joint/Po", "Joint name or position within the member"},
    {"Material", "Name of material"},
    {"Yield", "Yield strength"},
    {"Section", "Name of section"},
    {"ScTp", "Section type"},
    {"Diam/Hght", "Diameter or overall height of section"},
    {"Thick/Wid", "Thickness or overall width of section"},
};

class MemberPrints : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355", 355.0f);
    Tube("   P1000", 1.0f, 0.05f);
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    j3 = Joint("      J3", {10, 0, 20});
  }

  // A position list (POS record) of VALS linked into the member's field
  // LIST ("MEM.CHK" or "MEM.FCK").
  static std::int32_t Positions(std::int32_t mem, std::string_view list, std::vector<float> vals) {
    const dbx::Fld val = dbx::Resolve("POS.VAL");
    const std::int32_t n = static_cast<std::int32_t>(vals.size());
    const std::int32_t sizes[] = {n}, fields[] = {val.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(val.tab, 1, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    std::int32_t m = n;
    if (n > 0) ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, vals, n, m);
    dbx::PutInt(dbx::Resolve(list), mem, rec);
    return rec;
  }

  // A section NAME of TYPE with the geometry GEO and no stress points.
  static void SectionOf(std::string_view name, std::string_view type, std::vector<float> geo) {
    std::vector<float> work(80, 0.0f);
    std::copy(geo.begin(), geo.end(), work.begin());
    const std::int32_t ngeo = static_cast<std::int32_t>(geo.size());
    std::int32_t adr = -1, isess = 1, st = 0;
    std::string names(2, ' ');
    kolvanter::access::SCTPUT(name, type, "section", dbx::CurrentDir(), adr, work, 80, 1, ngeo,
                              ngeo + 1, 0, ngeo + 1, 0, ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    Lines();
  }

  // A one-segment member of section SEC with code-check positions POS.
  std::int32_t Member1(std::string_view name, std::string_view sec, std::vector<float> pos,
                       std::int32_t a = 0, std::int32_t b = 0) {
    const std::int32_t m = Member(name, a > 0 ? a : j1, b > 0 ? b : j2, {{1, 10.0f, std::string(sec), "    S355"}});
    Positions(m, "MEM.CHK", pos);
    return m;
  }

  static int Print(void (*print)(int&), std::string_view selection) {
    Field("MemNam", selection);
    int istat = 77;
    print(istat);
    return istat;
  }

  std::int32_t j1 = 0, j2 = 0, j3 = 0;
};

// ---- geometry and material ---------------------------------------------------------

const MemberLines kGeometryHead = JoinMemberLines({
    {PrintsTest::TitleLine("Member geometry and material")},
    MemberNomenclature(kGeometryNomenclature),
    {"", "", "Member    Length   Joint/Po Material   Yield   Section  ScTp Diam/Hght Thick/Wid",
     std::string(80, '-')},
});

TEST_F(MemberPrints, GeometryAndMaterialAtEachCheckPosition) {
  Member1("      M1", "   P1000", {0.0f, 0.5f, 1.0f});
  SectionOf("    GEN1", "GBEAMG", {});
  SectionOf("    TNP1", "GTONP", {2.0f, 0.5f, 0.75f});
  // Positions just inside and at the limits of the end labels, on a
  // general section and on a section type the table does not know.
  const std::int32_t m2 = Member("      M2", j2, j3,
                                 {{1, 10.0f, "    GEN1", "    S355"}, {2, 10.0f, "    TNP1", "    S355"}});
  Positions(m2, "MEM.CHK", {0.005f, 0.01f, 0.99f, 0.995f});
  EXPECT_EQ(Print(kolvanter::prints::PRIMGM, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({kGeometryHead,
                            {"M1       1.000E+01 J1       S355     3.550E+02 P1000    PIPE 1.000E+00 5.000E-02",
                             "                   0.50     S355     3.550E+02 P1000    PIPE 1.000E+00 5.000E-02",
                             "                   J2       S355     3.550E+02 P1000    PIPE 1.000E+00 5.000E-02",
                             "",
                             "M2       2.000E+01 J2       S355     3.550E+02 GEN1     GENE",
                             "                   0.01     S355     3.550E+02 GEN1     GENE",
                             "                   0.99     S355     3.550E+02 TNP1     TONP 0.000E+00 0.000E+00",
                             "                   J3       S355     3.550E+02 TNP1     TONP 0.000E+00 0.000E+00",
                             ""}}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(MemberPrints, GeometryPassesOverAMemberWithoutPositions) {
  Member("      M0", j1, j2, {{1, 10.0f, "   P1000", "    S355"}});
  Member1("      M1", "   P1000", {0.5f});
  EXPECT_EQ(Print(kolvanter::prints::PRIMGM, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({kGeometryHead,
                            {"M1       1.000E+01 0.50     S355     3.550E+02 P1000    PIPE 1.000E+00 5.000E-02",
                             ""}}));
  EXPECT_EQ(Level("Error detected in data stored for member       M0"), 1);
  EXPECT_EQ(Lines(), MemberLines{"Error detected in data stored for member       M0"});
}

TEST_F(MemberPrints, AnUnknownMemberPrintsNothing) {
  for (void (*print)(int&) : {kolvanter::prints::PRIMGM, kolvanter::prints::PRIMST,
                              kolvanter::prints::PRIMEC, kolvanter::prints::PRIMYD,
                              kolvanter::prints::PRIMSD}) {
    EXPECT_EQ(Print(print, "NOSUCH"), 1);
    EXPECT_EQ(Lines(), MemberLines{"Member   NOSUCH does not exist."});
    EXPECT_TRUE(PrintFile().empty());
  }
}

// A stop at the first page end of the screen: the report ends there with
// ISTAT 0 and closes its iterator.
TEST_F(MemberPrints, AStopAtThePageEndEndsEachReport) {
  for (int k = 1; k <= 12; ++k) Member1("     M" + std::to_string(10 + k), "   P1000", {0.0f, 0.5f, 1.0f});
  const struct {
    const char* name;
    void (*print)(int&);
  } reports[] = {{"MEMGM", kolvanter::prints::PRIMGM}, {"MEMST", kolvanter::prints::PRIMST},
                 {"MEMEC", kolvanter::prints::PRIMEC}, {"MEMYD", kolvanter::prints::PRIMYD},
                 {"MEMSD", kolvanter::prints::PRIMSD}};
  Screen(20);
  for (const auto& r : reports) {
    screenRecord = ScreenRecord{};
    screenRecord.answer = 2;
    EXPECT_EQ(Print(r.print, "All"), 0) << r.name;
    EXPECT_EQ(screenRecord.pageEnds, 1) << r.name;
    // Some members stand on the first page, and none after the stop.
    const auto members = std::count_if(screenRecord.lines.begin(), screenRecord.lines.end(),
                                       [](const std::string& l) { return l.starts_with("M1") || l.starts_with("M2"); });
    EXPECT_GT(members, 0) << r.name;
    EXPECT_LT(members, 12) << r.name;
    // The iterator was closed: the next print starts afresh.
    screenRecord = ScreenRecord{};
    EXPECT_EQ(Print(r.print, "     M11"), 0) << r.name;
    EXPECT_TRUE(std::any_of(screenRecord.lines.begin(), screenRecord.lines.end(),
                            [](const std::string& l) { return l.starts_with("M11 "); }))
        << r.name;
  }
  EXPECT_TRUE(Lines().empty());
}

// ---- stiffnesses ---------------------------------------------------------------------

TEST_F(MemberPrints, StiffnessesAtEachElementNode) {
  // A member of two elements with room for its twelve stiffnesses.
  const dbx::Fld con = dbx::Resolve("MEM.CON"), len = dbx::Resolve("MEM.LEN"),
                 sec = dbx::Resolve("MEM.SEC"), mat = dbx::Resolve("MEM.MAT"),
                 stf = dbx::Resolve("MEM.STF");
  auto member = [&](std::string_view name, std::int32_t room, std::vector<float> values) {
    const std::int32_t sizes[] = {2, 2, 2, 2, room}, fields[] = {con.fld, len.fld, sec.fld, mat.fld, stf.fld};
    std::int32_t rec = -1, st = 0, n = 2, nc = 8;
    ds::DSRECV(con.tab, 5, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("MEM.NAM"), rec, name, 8);
    dbx::PutPair(dbx::Resolve("MEM.JNT"), rec, {j1, j2});
    std::array<std::int32_t, 2> el = {1, 2};
    std::array<float, 2> ln = {5.0f, 5.0f};
    std::string names = "   P1000   P1000", mats = "    S355    S355";
    ds::DSIA01(ds::JPUT, con.tab, rec, con.fld, el, 2, n);
    ds::DSRA01(ds::JPUT, len.tab, rec, len.fld, ln, 2, n);
    ds::DSCA01(ds::JPUT, sec.tab, rec, sec.fld, ds::DsTexts{names, 8}, 2, n, nc);
    ds::DSCA01(ds::JPUT, mat.tab, rec, mat.fld, ds::DsTexts{mats, 8}, 2, n, nc);
    n = static_cast<std::int32_t>(values.size());
    ds::DSRA01(ds::JPUT, stf.tab, rec, stf.fld, values, n, n);
  };
  std::vector<float> twelve(12, -1.0f);
  twelve[9] = 5.0f;  // rotational out-of-plane at the first node
  member("      M1", 12, twelve);
  // A member that keeps the eight values of one element: the four values
  // of its third node are not given.
  member("      M2", 8, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(Print(kolvanter::prints::PRIMST, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({{TitleLine("Member stiffnesses")},
                            MemberNomenclature({{"Member", "Name of member"},
                                                {"Length", "Member length"},
                                                {"Joint/Po", "Joint name or position within the member"},
                                                {"Lateral Inp", "Lateral In-plane Stiffness"},
                                                {"Lateral Out", "Lateral Out-of-plane Stiffness"},
                                                {"Rotation Inp", "Rotational In-plane Stiffness"},
                                                {"Rotation Out", "Rotational Out-of-plane Stiffness"}}),
                            {"", "",
                             "Member    Length   Joint/Po Lateral Inp  Lateral Out  Rotation Inp Rotation Out",
                             std::string(79, '-'),
                             "M1       1.000E+01 J1         -1.000E+00   -1.000E+00   -1.000E+00    5.000E+00",
                             "                   Int-1      -1.000E+00   -1.000E+00   -1.000E+00   -1.000E+00",
                             "                   J2         -1.000E+00   -1.000E+00   -1.000E+00   -1.000E+00",
                             "",
                             "M2       1.000E+01 J1          1.000E+00    4.000E+00    7.000E+00   -1.000E+00",
                             "                   Int-1       2.000E+00    5.000E+00    8.000E+00   -1.000E+00",
                             "                   J2          3.000E+00    6.000E+00   -1.000E+00   -1.000E+00",
                             ""}}));
}

// ---- eccentricities ------------------------------------------------------------------

TEST_F(MemberPrints, EccentricitiesOneLineAMember) {
  const std::int32_t m1 = Member1("      M1", "   P1000", {0.0f});
  Member1("  BRACE2", "   P1000", {0.0f}, j2, j3);
  const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
  const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
  std::int32_t rec = -1, st = 0, n = 3;
  ds::DSRECV(num.tab, 1, sizes, fields, rec, st);
  dbx::PutInt(num, rec, 7);
  std::array<float, 3> e = {0.25f, -1.5f, 12.0f};
  ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, e, 3, n);
  dbx::PutPair(dbx::Resolve("MEM.ECC"), m1, {0, 7});
  EXPECT_EQ(Print(kolvanter::prints::PRIMEC, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({{TitleLine("Member Eccentricity Data")},
                            MemberNomenclature({{"Member", "Name of member"},
                                                {" Joint 1", "Joint End 1"},
                                                {" Ecc.1 X", "Eccentricity in End 1 Global X"},
                                                {" Ecc.1 Y", "Eccentricity in End 1 Global Y"},
                                                {" Ecc.1 Z", "Eccentricity in End 1 Global Z"},
                                                {" Joint 2", "Joint End 2"},
                                                {" Ecc.2 X", "Eccentricity in End 2 Global X"},
                                                {" Ecc.2 Y", "Eccentricity in End 2 Global Y"},
                                                {" Ecc.2 Z", "Eccentricity in End 2 Global Z"}}),
                            {"",
                             "Member    Joint 1   Ecc.1 X    Ecc.1 Y    Ecc.1 Z   Joint 2   Ecc.2 X    Ecc.2 Y    Ecc.2 Z",
                             std::string(92, '-'),
                             "",
                             "M1             J1  0.000E+00  0.000E+00  0.000E+00       J2  2.500E-01 -1.500E+00  1.200E+01",
                             "",
                             "BRACE2         J2  0.000E+00  0.000E+00  0.000E+00       J3  0.000E+00  0.000E+00  0.000E+00"}}));
}

// ---- yield check data ------------------------------------------------------------------

const MemberLines kYieldHead = JoinMemberLines({
    {PrintsTest::TitleLine("Member yield data")},
    MemberNomenclature({{"Member", "Name of member"},
                        {"Length", "Member length"},
                        {"Joint/Po", "Joint name or position within the member"},
                        {"HotSp", "Number of hotspots used in yield check"},
                        {"Yield", "Yield strength"},
                        {"SecType", "Section type"},
                        {"Diam/Hght", "Diameter or overall height of section"},
                        {"Thick/Wid", "Thickness or overall width of section"}}),
    {"", "", "Member    Length   Joint/Po HotSp   Yield   SecType  Diam/Hght Thick/Wid", std::string(72, '-')},
});

TEST_F(MemberPrints, YieldDataCountsTheFlaggedHotSpots) {
  // 8 of the tube's 24 hot spots take part in the yield check.
  const dbx::Fld nam = dbx::Resolve("SEC.NAM");
  const std::int32_t tube = dbx::FindByName(nam, "   P1000");
  std::vector<std::int32_t> flags(24, 0);
  for (int h = 0; h < 24; h += 3) flags[static_cast<std::size_t>(h)] = 1;
  dbx::PutDynInts(dbx::Resolve("SEC.CFL"), tube, flags);
  Member1("      M1", "   P1000", {0.0f, 0.5f, 1.0f});
  // A member without positions: its name and length only.
  Member("      M0", j2, j3, {{1, 20.0f, "   P1000", "    S355"}});
  EXPECT_EQ(Print(kolvanter::prints::PRIMYD, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({kYieldHead,
                            {"M1       1.000E+01 J1           8 3.550E+02 PIPE     1.000E+00 5.000E-02",
                             "                   0.50         8 3.550E+02 PIPE     1.000E+00 5.000E-02",
                             "                   J2           8 3.550E+02 PIPE     1.000E+00 5.000E-02",
                             "",
                             "M0       2.000E+01"}}));
  EXPECT_TRUE(Lines().empty());
}

// The fields are resolved again in the directory of another superelement.
TEST_F(MemberPrints, YieldDataFollowsTheCurrentDirectory) {
  Member1("      M1", "   P1000", {0.5f});
  EXPECT_EQ(Print(kolvanter::prints::PRIMYD, "All"), 0);
  PrintFile();
  SuperelementDirectory(3);
  Dir(3);
  Material("    S235", 235.0f);
  SectionOf("    BOX1", "GBOX", {0.8f, 0.02f, 0.03f, 0.02f, 0.6f});
  const std::int32_t a = Joint("     J31", {0, 0, 0}), b = Joint("     J32", {0, 4, 0});
  const std::int32_t m = Member("     M31", a, b, {{1, 4.0f, "    BOX1", "    S235"}});
  Positions(m, "MEM.CHK", {0.25f});
  EXPECT_EQ(Print(kolvanter::prints::PRIMYD, "All"), 0);
  EXPECT_EQ(TableLines(), JoinMemberLines({kYieldHead,
                            {"M31      4.000E+00 0.25         0 2.350E+02 BOX      8.000E-01 6.000E-01", ""}}));
}

// ---- stability check data ---------------------------------------------------------------

// The buckling texts and values of a member as stored (ten texts, eleven
// values).
void MemberBuckling(std::int32_t m, std::vector<std::string> texts, std::vector<float> values) {
  texts.resize(10);
  values.resize(11, 0.0f);
  std::string cbk;
  for (const std::string& t : texts) cbk += strlib::Padded(t, 21);
  const dbx::Fld fc = dbx::Resolve("MEM.CBK"), fr = dbx::Resolve("MEM.RBK");
  std::int32_t n = 10, nc = 21;
  ds::DSCA01(ds::JPUT, fc.tab, m, fc.fld, ds::DsTexts{cbk, 21}, 10, n, nc);
  n = 11;
  ds::DSRA01(ds::JPUT, fr.tab, m, fr.fld, values, 11, n);
}

const MemberLines kStabilityNomenclature =
    MemberNomenclature({{"Member", "Name of member"},
                        {"Joint/Po", "Joint name or position along the member"},
                        {"HotSp", "Number of hotspots used in yield check"},
                        {"Yield", "Yield strength"},
                        {"Young", "Youngs modulus"},
                        {"SecType", "Section type"},
                        {"Diam/Hght", "Diameter or overall height of section"},
                        {"Thick/Wid", "Thickness or overall width of section"}});

TEST_F(MemberPrints, StabilityDataOfAPipeMember) {
  const std::int32_t m = Member1("      M1", "   P1000", {0.0f, 0.5f, 1.0f});
  MemberBuckling(m,
                 {"A", "B", "WELD", "MANUAL", "LENGTH-BETWEEN-JOINTS", "MANUAL", "AUTOMATIC", "MANUAL",
                  "MANUAL", "MANUAL"},
                 {2.5f, 3.0f, 1.75f, 0.8f, 0.8f, 0.0f, 7.5f, 0.85f, 0.9f, 0.0f, 1.0f});
  EXPECT_EQ(Print(kolvanter::prints::PRIMSD, "All"), 0);
  EXPECT_EQ(TableLines(),
            JoinMemberLines({{TitleLine("Member stability data for", false),
                   TitleLine("code of practice: API-AISC-WSD")},
                  kStabilityNomenclature,
                  {"", "", "", "",
                   "Member   Joint/Po HotSp   Yield     Young   SecType  Diam/Hght Thick/Wid",
                   std::string(72, '-'),
                   "M1       J1       24    3.550E+02 2.100E+05 PIPE     1.000E+00 5.000E-02",
                   "         0.50     24    3.550E+02 2.100E+05 PIPE     1.000E+00 5.000E-02",
                   "         J2       24    3.550E+02 2.100E+05 PIPE     1.000E+00 5.000E-02",
                   "",
                   "Member length between joints ........... L     :  1.000E+01",
                   "Effective length factor ................ Ky    :  0.800",
                   std::string(41, ' ') + "Kz    :  0.800",
                   "Moment amplification reduction factor ..       :  AUTOMATIC",
                   "Buckling length ........................ Ly    :  LENGTH-BETWEEN-JOINTS",
                   std::string(41, ' ') + "Lz    :  7.500E+00",
                   // K L / r of the tube, r = sqrt((D^2 + d^2) / 16) = 0.336341.
                   "Slenderness ratio ...................... Slmax :  23.785",
                   std::string(41, ' ') + "Sly   :  23.785",
                   std::string(41, ' ') + "Slz   :  17.839",
                   "Spacing between ring stiffeners .......  Lh    :  3.000E+00",
                   "Flooding status when immersed........... Flo   :  Non-flooded",
                   "",
                   ""}}));
}

// Which code- and type-dependent lines a member's block holds.
TEST_F(MemberPrints, StabilityLinesByCodeAndSectionType) {
  SectionOf("    IOR1", "GIORHR", {0.6f, 0.01f, 0.3f, 0.02f, 0.25f, 0.02f});
  SectionOf("    BOX1", "GBOX", {0.8f, 0.02f, 0.03f, 0.02f, 0.6f});
  const std::int32_t pipe = Member1("    PIPE", "   P1000", {0.5f});
  const std::int32_t ior = Member1("    IOR1", "    IOR1", {0.5f});
  const std::int32_t box = Member1("    BOX1", "    BOX1", {0.5f});
  for (std::int32_t m : {pipe, ior, box})
    MemberBuckling(m, {"a", "b", "ROLLED", "MANUAL", "MANUAL", "MANUAL", "MANUAL", "MANUAL", "MANUAL", "MANUAL"},
                   {1, 2, 1, 1, 1, 10, 10, 1, 1, 1, 1});
  const std::string bc = "Buckling curve ......................... Bcy   :  a";
  const std::string a = "Spacing between transverse stiffeners .. a     :  2.000E+00";
  const std::string commentary = "Use of Commentary wrt. axial compression       :  Exclude";
  const std::string cb = "Lateral buckling factor ................ Cb    :  1.000";
  const std::string flo = "Flooding status when immersed........... Flo   :  Flooded";
  const struct {
    std::string code, member;
    std::vector<std::string> present, absent;
  } cases[] = {
      {"API-AISC-WSD", "    PIPE", {flo}, {cb, bc, a, commentary}},
      {"API-AISC-WSD", "    BOX1", {cb, a}, {flo, bc, commentary}},
      {"API-AISC-LRFD", "    BOX1", {cb}, {a, bc}},
      {"API-AISC-LRFD", "    IOR1", {cb, a}, {bc}},
      {"NOR-EURO", "    IOR1", {bc, a, cb}, {commentary}},
      {"NPD-NS3472", "    BOX1", {bc}, {a, commentary}},
      {"NORSOK", "    PIPE", {commentary, flo}, {bc, a}},
  };
  for (const auto& c : cases) {
    setlb::DACHTC("CODE OF PRACTICE", c.code);
    EXPECT_EQ(Print(kolvanter::prints::PRIMSD, c.member), 0);
    const MemberLines report = TableLines();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[1], TitleLine("code of practice: " + c.code)) << c.code;
    for (const std::string& l : c.present)
      EXPECT_TRUE(Has(report, l)) << c.code << " " << c.member << ": " << l;
    for (const std::string& l : c.absent)
      EXPECT_FALSE(Has(report, l)) << c.code << " " << c.member << ": " << l;
  }
}

// Every member but the first asks for room for its block; a member
// without positions still shows its parameter lines.
TEST_F(MemberPrints, StabilityDataOfAMemberWithoutPositions) {
  SectionOf("    GEN1", "GBEAMG", {});
  Member1("      M1", "    GEN1", {0.0f});
  Member("      M0", j2, j3, {{1, 20.0f, "   P1000", "    S355"}});
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  EXPECT_EQ(Print(kolvanter::prints::PRIMSD, "All"), 0);
  const MemberLines report = TableLines();
  ASSERT_GT(report.size(), 21u);
  const MemberLines rows(report.begin() + 21, report.end());
  const std::string none = "Effective length factor ................       :";
  const MemberLines firstBlock = {
      "M1       J1       0     3.550E+02 2.100E+05 GENE",
      "",
      "Member length between joints ........... L     :  1.000E+01",
  };
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(MemberLines(rows.begin(), rows.begin() + 3), firstBlock);
  const auto m0 = std::find(rows.begin(), rows.end(), "M0");
  ASSERT_NE(m0, rows.end());
  EXPECT_EQ(*(m0 + 1), "Member length between joints ........... L     :  2.000E+01");
  EXPECT_EQ(rows.back(), "");
  EXPECT_TRUE(Has(rows, "Use of Commentary wrt. axial compression       :  Include"));
}

}  // namespace
}  // namespace printstest
