// The material and section prints: the name lists their dialogs fill, the
// material table printed whole on landscape and portrait pages, and the
// section tables driven section by section (recorders in place of the
// section tables), with names that vanished and the limit of the list.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using NameLines = std::vector<std::string>;

// The calls the section-table recorders saw.
struct SectionTableSpy {
  std::vector<std::string> calls;
  int stopAt = 0;  // the mode-2 call that answers a stop (0 none)
  int printed = 0;
};
SectionTableSpy sectionTableSpy;

void RecordSectionTable(std::string_view routine, int mode, std::int32_t rec, std::int32_t& status) {
  status = 0;
  std::string call = std::string(routine) + "(" + std::to_string(mode);
  if (mode == 1) {
    std::int32_t choice = -7;
    setlb::DAGEIC("PRINT SEC TBL", choice);
    call += ",table " + std::to_string(choice);
  }
  if (mode == 2) {
    call += "," + dbx::GetText(dbx::Resolve("SEC.NAM"), rec, 8);
    if (++sectionTableSpy.printed == sectionTableSpy.stopAt) status = -1;
  }
  sectionTableSpy.calls.push_back(call + ")");
}

class NamePrints : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    sectionTableSpy = SectionTableSpy{};
    const std::int32_t s355 = Material("    S355", 355.0f);
    const std::int32_t s235 = Material("    S235", 235.0f);
    dbx::PutText(dbx::Resolve("MAT.TYP"), s235, "MISOSEL", 72);
    dbx::PutText(dbx::Resolve("MAT.TXT"), s235, "Structural steel of the deck, hot rolled plates and shapes to grade S235", 72);
    dbx::PutText(dbx::Resolve("MAT.TYP"), s355, "ELASTIC", 72);
    const std::int32_t old = Material("    OLD1", 240.0f);
    dbx::PutInt(dbx::Resolve("MAT.VIS"), old, 1);
    Tube("   P1000", 1.0f, 0.05f);
    Tube("   P0500", 0.5f, 0.02f);
    const std::int32_t gone = Tube("   P0100", 0.1f, 0.01f);
    dbx::PutInt(dbx::Resolve("SEC.VIS"), gone, 1);
    kolvanter::prints::printRoutines.pristb = [](int m, std::int32_t, std::int32_t r, std::int32_t& s) {
      RecordSectionTable("PRISTB", m, r, s);
    };
    kolvanter::prints::printRoutines.prihsc = [](int m, std::int32_t, std::int32_t r, std::int32_t& s) {
      RecordSectionTable("PRIHSC", m, r, s);
    };
  }

  static int Call(void (*callback)(std::string_view, int&), std::string_view action) {
    int istat = 77;
    callback(action, istat);
    return istat;
  }
  // The names of the dialog list "Name".
  static NameLines Listed() {
    std::string texts(1600 * 8, ' ');
    int n = 0, st = 0;
    lorvix::XSGTVC("Name", texts, 8, 1600, n, st);
    NameLines v;
    for (int i = 0; i < n; ++i) v.emplace_back(strlib::Trimmed(std::string_view(texts).substr(static_cast<std::size_t>(i) * 8, 8)));
    return v;
  }
  // The names chosen in the dialog list.
  static void Choose(const NameLines& names) {
    std::string texts;
    for (const std::string& n : names) texts += strlib::Padded(n, 8);
    int nstored = 0, st = 0;
    lorvix::XSPTVC("Name", texts, 8, static_cast<int>(names.size()), nstored, st);
  }
};

const NameLines kMaterialHead = {
    PrintsTest::TitleLine("MATERIAL PROPERTY"),
    "",
    "",
    "",
    "NOMENCLATURE:",
    "",
    "Material      Name of material",
    "Type          Material type",
    "Yield         Yield strength",
    "Tensile       Tensile strength",
    "Youngs-Mod    Youngs modulus",
    "Density       Density",
    "Poisson       Poisson Ratio",
    "Alpha         Expansion coefficient",
};

TEST_F(NamePrints, MaterialListAndPropertiesOnPortraitPages) {
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Nam+Fil"), 0);
  EXPECT_EQ(Listed(), (NameLines{"S235", "S355"}));
  Choose({"S355", "S235"});
  EXPECT_EQ(Call(kolvanter::prints::KCPRIM, "Pri+Mat+Pro+Acc"), 0);
  NameLines expected = kMaterialHead;
  for (const char* l : {"", "",
                        "Material Type   Yield     Tensile   Youngs-Mod  Density   Poisson   Alpha",
                        "----------------------------------------------------------------------------",
                        // 1.11 times the yield in single precision: 394.0500.
                        "S355     ELA   3.550E+02  3.941E+02  2.100E+05  7.850E+03  0.300   1.200E-05",
                        "S235     LIN   2.350E+02  2.609E+02  2.100E+05  7.850E+03  0.300   1.200E-05", ""})
    expected.push_back(l);
  EXPECT_EQ(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(NamePrints, MaterialDescriptionsOnLandscapePages) {
  setlb::DACHIC("PRINT ORIENT", 1);
  Choose({"S235"});
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Acc"), 0);
  NameLines expected = {TitleLine("MATERIAL PROPERTY"), "", "", "", "NOMENCLATURE:", "",
                        "Material       Name of material",
                        "Type           Material type",
                        "Yield          Yield strength",
                        "Tensile        Tensile strength",
                        "Youngs-Mod     Youngs modulus",
                        "Density        Density",
                        "Poisson        Poisson Ratio",
                        "Alpha          Expansion coefficient",
                        "Description    Descriptive text",
                        "",
                        "",
                        // The record is wider than the 131 columns of the
                        // print file: the description goes on a line of its own.
                        "Material Type   Yield     Tensile   Youngs-Mod  Density   Poisson   Alpha",
                        "                Description",
                        std::string(76, '-'),
                        "S235     LIN   2.350E+02  2.609E+02  2.100E+05  7.850E+03  0.300   1.200E-05",
                        "                Structural steel of the deck, hot rolled plates and shapes t",
                        "",
                        ""};
  EXPECT_EQ(TableLines(), expected);
}

// A name chosen from the list that no longer names a material is passed
// over with a notice; an empty choice prints the frame and the closing
// line only.
TEST_F(NamePrints, MaterialsThatVanishedAndAnEmptyChoice) {
  Choose({"GONE", "S355", "OLD1"});
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Acc"), 0);
  NameLines report = TableLines();
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(NameLines(report.end() - 3, report.end()),
            (NameLines{std::string(76, '-'), "S355     ELA   3.550E+02  3.941E+02  2.100E+05  7.850E+03  0.300   1.200E-05", ""}));
  EXPECT_EQ(Level("Material     GONE does not exist."), 1);
  EXPECT_EQ(Lines(), (NameLines{"Material     GONE does not exist.", "Material     OLD1 does not exist."}));

  // The update clears the choice: the print then has no names to read.
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Upd"), 0);
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Acc"), 0);
  report = TableLines();
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(NameLines(report.end() - 2, report.end()), (NameLines{std::string(76, '-'), ""}));
}

TEST_F(NamePrints, TheListHoldsAtMost1500Names) {
  for (int k = 0; k < 1500; ++k) Material(std::string(k < 1000 ? "A" : "B") + std::to_string(1000 + k % 1000).substr(1), 300.0f);
  EXPECT_EQ(Call(kolvanter::prints::PRIMAT, "Pri+Mat+Pro+Nam+Fil"), 0);
  const NameLines listed = Listed();
  ASSERT_EQ(listed.size(), 1500u);
  EXPECT_EQ(Level("Maximum number of material names which"), 2);
  EXPECT_EQ(Lines(), (NameLines{"Maximum number of material names which", "may be transferred are ........:  1500",
                                "Number of materials stored are.:  1503"}));
}

TEST_F(NamePrints, SectionListLeavesOutHiddenSections) {
  for (const char* fill : {"Pri+Sec+Geo+Nam+Fil", "Pri+Sec+Pro+Nam+Fil", "Pri+Sec+Hot+Nam+Fil"}) {
    EXPECT_EQ(Call(kolvanter::prints::PRISEC, fill), 0);
    EXPECT_EQ(Listed(), (NameLines{"P0500", "P1000"})) << fill;
    EXPECT_EQ(Call(kolvanter::prints::PRISEC, "Pri+Sec+Hot+Upd"), 0);
    EXPECT_TRUE(Listed().empty());
  }
  // A fill that finds no name replaces the names of the fill before it.
  EXPECT_EQ(Call(kolvanter::prints::PRISEC, "Pri+Sec+Geo+Nam+Fil"), 0);
  ASSERT_EQ(Listed().size(), 2u);
  for (const char* name : {"   P0500", "   P1000"})
    dbx::PutInt(dbx::Resolve("SEC.VIS"), dbx::FindByName(dbx::Resolve("SEC.NAM"), name), 1);
  EXPECT_EQ(Call(kolvanter::prints::PRISEC, "Pri+Sec+Geo+Nam+Fil"), 0);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(sectionTableSpy.calls.empty());
}

TEST_F(NamePrints, SectionTablesSectionBySection) {
  Choose({"P1000", "GONE", "P0500"});
  const struct {
    std::string action, table;
  } cases[] = {
      // The property dialog prints geometry and properties together.
      {"Pri+Sec+Pro+Acc", "PRISTB(1,table 3)"},
      {"Pri+Sec+Geo+Acc", "PRISTB(1,table 1)"},
      // A text that names neither table keeps the last choice.
      {"Pri+Sec+Xyz+Acc", "PRISTB(1,table 1)"},
      {"Pri+Sec+Hot+Acc", "PRIHSC(1,table 1)"},
  };
  for (const auto& c : cases) {
    sectionTableSpy.calls.clear();
    EXPECT_EQ(Call(kolvanter::prints::KCPRIM, c.action), 0) << c.action;
    const std::string routine = c.table.substr(0, 6);
    EXPECT_EQ(sectionTableSpy.calls,
              (NameLines{c.table, routine + "(2,   P1000)", routine + "(2,   P0500)", routine + "(3)"}))
        << c.action;
    EXPECT_EQ(Lines(), NameLines{"Section     GONE does not exist."});
  }
}

TEST_F(NamePrints, AStopInASectionTableEndsTheSections) {
  Choose({"P1000", "P0500"});
  sectionTableSpy.stopAt = 1;
  EXPECT_EQ(Call(kolvanter::prints::PRISEC, "Pri+Sec+Geo+Acc"), 0);
  EXPECT_EQ(sectionTableSpy.calls, (NameLines{"PRISTB(1,table 1)", "PRISTB(2,   P1000)", "PRISTB(3)"}));

  // Without a choice the table is prepared and removed.
  int st = 0;
  lorvix::XSUNDF("Name", st);
  sectionTableSpy = SectionTableSpy{};
  EXPECT_EQ(Call(kolvanter::prints::PRISEC, "Pri+Sec+Hot+Acc"), 0);
  EXPECT_EQ(sectionTableSpy.calls, (NameLines{"PRIHSC(1,table 1)", "PRIHSC(3)"}));
}

}  // namespace
}  // namespace printstest
