// The section tables on a small model: pipe P1 ("Jacket leg") with two hot
// spots, pipe P2 without a description, ring stiffeners R1 (type T,
// described "None", in the common directory) and R2 (flat, "Deck ring"),
// and general beam G1 (a description of the full 72 characters) with two
// hot spots; printed through the section print dialogs and by mode.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using TextLines = std::vector<std::string>;

// Section properties in the order of the general beam definition (the
// first place is not used).
const std::vector<float> kPipePro = {0.0f,    0.1492f, 0.0337f, 0.0169f, 0.0169f,
                                     0.0f,    0.0675f, 0.0337f, 0.0337f, 0.0746f,
                                     0.0746f, 0.0f,    0.0f,    0.0243f, 0.0243f};
const std::vector<float> kBeamPro = {0.0f,    0.0250f, 2.5e-5f, 8.0e-4f, 1.2e-4f,
                                     0.0f,    2.0e-4f, 3.2e-3f, 8.0e-4f, 0.0120f,
                                     0.0080f, 0.0f,    0.0f,    1.8e-3f, 4.0e-4f};
const std::vector<float> kSmallPipe = {0.46f, 0.5f, 0.02f, 1.0f, 1.0f, 16.0f, 2.0f};

const std::string kBeamText = "Deck beam below the module support frame, a welded plate girder of S355.";

class SectionTables : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    p1 = Section("      P1", "GPIPE", "Jacket leg", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f, 16.0f, 2.0f},
                 kPipePro, {0.5f, 0.0f, 0.0f, -0.5f});
    // Hot spot 1 is left out of the code checks, hot spot 2 of fatigue.
    std::vector<std::int32_t> code = {0, 1}, fatigue = {1, 0};
    dbx::PutDynInts(dbx::Resolve("SEC.CFL"), p1, code);
    dbx::PutDynInts(dbx::Resolve("SEC.FFL"), p1, fatigue);
    Section("      P2", "GPIPE", "", kSmallPipe, kPipePro, {});
    Section("      R2", "GRINGF", "Deck ring", {0.25f, 0.015f}, {}, {});
    g1 = Section("      G1", "GBEAMG", kBeamText, {}, kBeamPro, {0.1f, 0.2f, -0.1f, -0.2f});
    std::vector<std::int32_t> methods = {1, 2};
    dbx::PutDynInts(dbx::Resolve("SEC.ADD"), g1, methods);
    Dir(1);
    r1 = Section("      R1", "GRINGT", "None", {0.3f, 0.02f, 0.2f, 0.025f}, kPipePro, {});
    Dir(2);
    Lines();
  }

  // Section NAME of TYPE described by TEXT in the current directory, with
  // its geometry, properties and hot-spot coordinates (y, z pairs; hot
  // spots named 1, 2, ...).
  static std::int32_t Section(std::string_view name, std::string_view type, std::string_view text,
                              const std::vector<float>& geo, const std::vector<float>& pro,
                              const std::vector<float>& hsc) {
    std::vector<float> work = geo;
    work.insert(work.end(), pro.begin(), pro.end());
    work.insert(work.end(), hsc.begin(), hsc.end());
    const std::int32_t ngeo = static_cast<std::int32_t>(geo.size()),
                       npro = static_cast<std::int32_t>(pro.size()),
                       nhs = static_cast<std::int32_t>(hsc.size() / 2);
    std::string names;
    for (std::int32_t k = 1; k <= nhs; ++k) names += " " + std::to_string(k);
    names.resize(48, ' ');
    std::int32_t adr = -1, isess = 1, st = 0;
    kolvanter::access::SCTPUT(name, type, text, dbx::CurrentDir(), adr, work,
                              static_cast<std::int32_t>(work.size()), 1, ngeo, ngeo + 1, npro,
                              ngeo + npro + 1, nhs, ds::DsTexts{names, 2}, isess, st);
    EXPECT_EQ(st, 0);
    return adr;
  }
  static void Choose(const TextLines& names) {
    std::string texts;
    for (const std::string& n : names) texts += strlib::Padded(n, 8);
    int nstored = 0, st = 0;
    lorvix::XSPTVC("Name", texts, 8, static_cast<int>(names.size()), nstored, st);
  }
  static int Print(std::string_view action, const TextLines& names) {
    Choose(names);
    int istat = 77;
    kolvanter::prints::PRISEC(action, istat);
    return istat;
  }
  std::int32_t p1 = -1, g1 = -1, r1 = -1;
};

// The nomenclature and the column heading of table SEC under TITLE.
TextLines SectionHead(std::string_view title) {
  return {
      PrintsTest::TitleLine(title),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Name           Section or parameter name",
      "Description    Section or parameter description",
      "Value          Parameter value",
      "",
  };
}
const TextLines kColumns = {
    "Name     Description                                               Value",
    "---------------------------------------------------------------------------",
};
const TextLines kPipeGeometry = {
    "DY       Outer diameter of tube                                   1.000E+00",
    "T        Thickness of tube                                        5.000E-02",
    "SFY      Factor modifying shear area, Y-direction                 1.000E+00",
    "SFZ      Factor modifying shear area, Z-direction                 1.000E+00",
    "",
};
const TextLines kPipeProperties = {
    "AREA     Cross section area                                       1.492E-01",
    "IX       Torsional moment of inertia about shear centre           3.370E-02",
    "IY       Moment of inertia about Y-axis                           1.690E-02",
    "IZ       Moment of inertia about Z-axis                           1.690E-02",
    "IYZ      Product of inertia about Y and Z axes                    0.000E+00",
    "WXMIN    Min. torsional section modulus about shear centre        6.750E-02",
    "WYMIN    Min. section modulus about Y-axis                        3.370E-02",
    "WZMIN    Min. section modulus about Z-axis                        3.370E-02",
    "SHARY    Shear area in direction of Y-axis                        7.460E-02",
    "SHARZ    Shear area in direction of Z-axis                        7.460E-02",
    "SHCENY   Shear centre location from centroid, Y-component         0.000E+00",
    "SHCENZ   Shear centre location from centroid, Z-component         0.000E+00",
    "SY       Static area moment about Y-axis                          2.430E-02",
    "SZ       Static area moment about Z-axis                          2.430E-02",
    "",
};
// The title line runs as free text to the end of the record line (75
// columns), which cuts a description of 72 characters.
const TextLines kBeam = {
    "",
    "G1       GENE (Deck beam below the module support frame, a welded plate gir",
    "",
    "AREA     Cross section area                                       2.500E-02",
    "IX       Torsional moment of inertia about shear centre           2.500E-05",
    "IY       Moment of inertia about Y-axis                           8.000E-04",
    "IZ       Moment of inertia about Z-axis                           1.200E-04",
    "IYZ      Product of inertia about Y and Z axes                    0.000E+00",
    "WXMIN    Min. torsional section modulus about shear centre        2.000E-04",
    "WYMIN    Min. section modulus about Y-axis                        3.200E-03",
    "WZMIN    Min. section modulus about Z-axis                        8.000E-04",
    "SHARY    Shear area in direction of Y-axis                        1.200E-02",
    "SHARZ    Shear area in direction of Z-axis                        8.000E-03",
    "SHCENY   Shear centre location from centroid, Y-component         0.000E+00",
    "SHCENZ   Shear centre location from centroid, Z-component         0.000E+00",
    "SY       Static area moment about Y-axis                          1.800E-03",
    "SZ       Static area moment about Z-axis                          4.000E-04",
    "",
};

// The print file against its expected lines, line by line, so that the
// first line that differs is named.
void ExpectFile(const TextLines& actual, const TextLines& expected) {
  for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k) {
    const std::string a = k < actual.size() ? actual[k] : "<none>";
    const std::string e = k < expected.size() ? expected[k] : "<none>";
    EXPECT_EQ(a, e) << "line " << k + 1;
  }
}

TextLines Join(std::initializer_list<TextLines> parts) {
  TextLines all;
  for (const TextLines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The geometry print: a pipe without its inner diameter and integration
// points, the ring of type T under its ring title with its four
// parameters, the flat ring under its own description, the general beam
// with its properties, and on a new page the pipe without a description.
TEST_F(SectionTables, GeometryOfEachSectionType) {
  EXPECT_EQ(Print("Pri+Sec+Geo+Acc", {"P1", "R1", "R2", "G1", "P2"}), 0);
  const TextLines expected = Join({
      SectionHead("Cross section geometry"),
      {""},
      kColumns,
      {"", "P1       PIPE (Jacket leg)", ""},
      kPipeGeometry,
      {
          "",
          "R1       RING (Ring stiffener of type T)",
          "",
          "H        Height of stiffener                                      3.000E-01",
          "WT       Thickness of web                                         2.000E-02",
          "W        Width of stiffener flange                                2.000E-01",
          "FT       Thickness of flange                                      2.500E-02",
          "",
          "",
          "R2       RING (Deck ring)",
          "",
          "H        Height of stiffener                                      2.500E-01",
          "W        Thickness of stiffener                                   1.500E-02",
          "",
      },
      kBeam,
      {"\f", TitleLine("Cross section geometry").replace(129, 1, "2"), ""},
      kColumns,
      {
          "",
          "P2       PIPE ()",
          "",
          "DY       Outer diameter of tube                                   5.000E-01",
          "T        Thickness of tube                                        2.000E-02",
          "SFY      Factor modifying shear area, Y-direction                 1.000E+00",
          "SFZ      Factor modifying shear area, Z-direction                 1.000E+00",
          "",
      },
  });
  ExpectFile(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}

// The data print: the pipe's geometry followed by its properties, the
// general beam's properties once; no column heading, and a section that
// does not fit the page goes to the next.
TEST_F(SectionTables, DataPrintsGeometryThenProperties) {
  EXPECT_EQ(Print("Pri+Sec+Pro+Acc", {"P1", "G1"}), 0);
  const TextLines expected = Join({
      SectionHead("Cross section data"),
      {"P1       PIPE (Jacket leg)", ""},
      kPipeGeometry,
      kPipeProperties,
      {"\f", TitleLine("Cross section data").replace(129, 1, "2"), "", ""},
      TextLines(kBeam.begin() + 1, kBeam.end()),
  });
  ExpectFile(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}

// "PRINT SEC TBL" 2: the properties alone, also of a ring stiffener, which
// keeps its ring title.
TEST_F(SectionTables, PropertiesAlone) {
  setlb::DACHIC("PRINT SEC TBL", 2);
  const std::int32_t sectab = dbx::Resolve("SEC.NAM").tab;
  std::int32_t status = 7;
  prints::PRISTB(1, sectab, -1, status);
  EXPECT_EQ(status, 0);
  prints::PRISTB(2, sectab, p1, status);
  EXPECT_EQ(status, 0);
  Dir(1);
  prints::PRISTB(2, sectab, r1, status);
  EXPECT_EQ(status, 0);
  Dir(2);
  prints::PRISTB(3, sectab, -1, status);
  EXPECT_EQ(status, 0);
  const TextLines expected = Join({
      SectionHead("Cross section property"),
      {""},
      kColumns,
      {"", "P1       PIPE (Jacket leg)", ""},
      kPipeProperties,
      {"", "R1       RING (Ring stiffener of type T)", ""},
      kPipeProperties,
  });
  ExpectFile(TableLines(), expected);
}

// The type code of the title line is characters 2 to 5 of the type name
// as they stand: a box section's code keeps its blank before the one that
// comes ahead of the description.
TEST_F(SectionTables, BoxTitleKeepsItsFourCharacterCode) {
  Section("      B1", "GBOX", "Box girder", {1.0f, 0.02f, 0.03f, 0.03f, 0.8f, 1.0f, 1.0f, 8.0f, 8.0f},
          kPipePro, {});
  EXPECT_EQ(Print("Pri+Sec+Geo+Acc", {"B1"}), 0);
  const TextLines lines = TableLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "B1       BOX  (Box girder)"), lines.end());
}

// The hot spots: a code-check flag 0 leaves CodeCheck blank and a fatigue
// flag 0 FatigueCheck, the method numbers print for the general beam only,
// and a section without hot spots prints its title alone (a ring's title
// keeps the description "None").
TEST_F(SectionTables, HotSpotCoordinatesAndFlags) {
  EXPECT_EQ(Print("Pri+Sec+Hot+Acc", {"P1", "G1", "R1"}), 0);
  const TextLines expected = {
      TitleLine("Cross section hot spot coordinates"),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Name            Section or parameter name",
      "Hot             Hot spot name",
      "Y-coord         Y-coordinate in the cross section",
      "Z-coord         Z-coordinate in the cross section",
      "CodeCheck       Code check validation flag",
      "FatigueCheck    Fatigue check validation flag",
      "Add             Method no. for adding shear str. in a general sect.",
      "",
      "",
      "Name     Hot  Y-coord    Z-coord   CodeCheck    FatigueCheck Add",
      "----------------------------------------------------------------",
      "",
      "P1       PIPE (Jacket leg)",
      "",
      "          1   5.000E-01  0.000E+00              On",
      "          2   0.000E+00 -5.000E-01 On",
      "",
      "",
      // Cut at the end of the record line, column 64.
      "G1       GENE (Deck beam below the module support frame, a welde",
      "",
      "          1   1.000E-01  2.000E-01 On           On             1",
      "          2  -1.000E-01 -2.000E-01 On           On             2",
      "",
      "",
      "R1       RING (None)",
      "",
      "",
  };
  ExpectFile(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}

// A mode other than 1 to 3 prints nothing and answers -1; mode 3 removes
// the table.
TEST_F(SectionTables, ModesOutsideTheThree) {
  using Routine = void (*)(int, std::int32_t, std::int32_t, std::int32_t&);
  const struct {
    Routine routine;
    std::string_view table;
  } cases[] = {{prints::PRISTB, "SEC   "}, {prints::PRIHSC, "HSCA  "}};
  for (const auto& c : cases)
    for (int mode : {0, 4, -1}) {
      std::int32_t status = 7;
      c.routine(mode, 0, p1, status);
      EXPECT_EQ(status, -1) << c.table << " mode " << mode;
    }
  EXPECT_EQ(TableLines(), TextLines{});
  for (const auto& c : cases) {
    std::int32_t status = 7;
    c.routine(1, 0, -1, status);
    c.routine(3, 0, -1, status);
    EXPECT_EQ(status, 0) << c.table;
    int table = 0, st = 0;
    bool exists = true;
    zentax::PTBTAB(c.table, 3, table, exists, st);
    EXPECT_FALSE(exists) << c.table;
    zentax::PTFTAB(c.table, st);
  }
}

// A stop at a page end of the screen ends the section at once with -1:
// the general beam's 19 lines and the 24 lines of a pipe with 20 hot
// spots do not fit the rest of a page of 22 lines.
TEST_F(SectionTables, AStopEndsTheSection) {
  std::vector<float> hsc(40, 0.25f);
  const std::int32_t h1 = Section("      H1", "GPIPE", "Many hot spots", kSmallPipe, kPipePro, hsc);
  Lines();
  using Routine = void (*)(int, std::int32_t, std::int32_t, std::int32_t&);
  const struct {
    Routine routine;
    std::int32_t rec;
  } cases[] = {{prints::PRISTB, g1}, {prints::PRIHSC, h1}};
  for (const auto& c : cases) {
    screenRecord = ScreenRecord{};
    Screen(22);
    std::int32_t status = 7;
    c.routine(1, 0, -1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(screenRecord.pageEnds, 0);
    screenRecord.answer = 2;
    c.routine(2, 0, c.rec, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(screenRecord.pageEnds, 1);
    for (const std::string& line : screenRecord.lines) {
      EXPECT_FALSE(line.starts_with("G1") || line.starts_with("H1")) << line;
    }
    c.routine(3, 0, -1, status);
  }
}

}  // namespace
}  // namespace printstest
