// The load-case print, printed whole to a print file from load cases
// written in the test (attributes, an earthquake load, a mode shape and
// load combinations) and compared line by line from the table's title on.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/result_prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using CaseLines = std::vector<std::string>;
using Attributes = std::vector<std::pair<std::int32_t, float>>;

// Phases are given to Combination in radians and printed in degrees, so kPi / 2 in the API test
// appears as 9.00E+01.
constexpr float kPi = 3.1415927f;

// Each test writes its load cases with Case and Combination, passes the returned record numbers to
// Select, runs the print and compares TableLines() with text built by Heading or FullTable. Select
// must come before Print, because the selection is held in global state and an empty one makes the
// print return 1. Messages go to Lines(), apart from the table, so a test can check the two
// separately.
class LoadCasePrint : public ResultPrintsTest {
 protected:
  // A load case NAME of the common directory: condition LIM, type CAL,
  // complex flag CPX, yield factor FAC and the attributes given.
  static std::int32_t Case(std::string_view name, std::string_view text, std::string_view lim,
                           std::int32_t cal, std::int32_t cpx, const Attributes& attributes = {},
                           float fac = 1.0f) {
    // Directory 1 is current while the record is written. Print later expects directory 2 to be
    // current, so this change must not outlast the function.
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld atr = dbx::Resolve("RES.ATR"), idr = dbx::Resolve("RES.IDR"),
                   ref = dbx::Resolve("RES.REF");
    const std::int32_t n = static_cast<std::int32_t>(attributes.size());
    // The three attribute lists are created with the same length n, which is 0 for a case without
    // attributes. The sizes and the field numbers pair up by position, so both arrays must keep
    // the same order.
    const std::int32_t sizes[] = {n, n, n}, fields[] = {atr.fld, idr.fld, ref.fld};
    // rec goes in as -1 and comes back as the number of the record. The writes below need that
    // number, and so does the caller, for Select or as a basic case of a combination.
    std::int32_t rec = -1, st = 0;
    ds::DERECV(atr.tab, 3, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    // Names fill 8 characters and are right-justified by the caller. The leading blanks take part
    // in the sort order of the print, though the printed name starts at the left.
    dbx::PutText(dbx::Resolve("RES.NAM"), rec, name, 8);
    dbx::PutText(dbx::Resolve("RES.TXT"), rec, text, 72);
    dbx::PutText(dbx::Resolve("RES.LIM"), rec, lim, 6);
    dbx::PutReal(dbx::Resolve("RES.FAC"), rec, fac);
    dbx::PutInt(dbx::Resolve("RES.CAL"), rec, cal);
    dbx::PutInt(dbx::Resolve("RES.CPX"), rec, cpx);
    // Without attributes there is nothing to store. The full table then leaves out the column
    // heading and its rule for that case, as for EQ1.
    if (n > 0) {
      std::vector<std::int32_t> codes;
      std::vector<float> values;
      // The pairs are split into two lists with a shared index: the code at position k belongs to
      // the value at position k.
      for (const auto& [c, v] : attributes) {
        codes.push_back(c);
        values.push_back(v);
      }
      // The count is passed in a variable of its own and set again before the second write, so
      // that write does not depend on what the first call leaves in it.
      std::int32_t cnt = n;
      ds::DSIA01(ds::JPUT, atr.tab, rec, atr.fld, codes, n, cnt);
      cnt = n;
      ds::DSRA01(ds::JPUT, ref.tab, rec, ref.fld, values, n, cnt);
    }
    return rec;
  }
  // A load combination NAME of complex flag CPX of the basic cases BASIC
  // with their factors and phases (radians).
  static std::int32_t Combination(std::string_view name, std::int32_t cpx,
                                  std::vector<std::int32_t> basic, std::vector<float> factors,
                                  std::vector<float> phases) {
    // Type 100 is what prints as "Load combination". Case adds no attributes and keeps the factor
    // at 1.0; its directory guard has ended on return, so directory 1 is set again below.
    const std::int32_t rec = Case(name, "Combined", "NORMAL", 100, cpx);
    dbx::DirGuard g;
    g.set(1);
    // The count comes from the basic cases alone. Factors and phases are matched to them by
    // position, so the three lists must have equal length.
    dbx::PutInt(dbx::Resolve("RES.CNB"), rec, static_cast<std::int32_t>(basic.size()));
    dbx::PutDynInts(dbx::Resolve("RES.CNM"), rec, basic);
    dbx::PutDynReals(dbx::Resolve("RES.CFC"), rec, factors);
    dbx::PutDynReals(dbx::Resolve("RES.CPH"), rec, phases);
    return rec;
  }
  static void Select(const std::vector<std::int32_t>& recs) {
    // This replaces the global selection. The order of recs does not affect the table, which comes
    // out in name order.
    kolvanter::access::kvcset.isres = CaseSet(recs);
  }
  static int Print(std::string_view format) {
    // 77 is neither of the results the tests expect, 0 and 1, so a print that fails to set its
    // status shows up.
    int istat = 77;
    prints::PRILCS(strlib::Padded(format, 11), istat);
    // The load cases lie in directory 1, so the print has to be back in directory 2 on return. The
    // check runs for each call, including refused and stopped prints.
    EXPECT_EQ(dbx::CurrentDir(), 2) << format;
    return istat;
  }
  // The title, the two blank lines of the frame and the nomenclature.
  static CaseLines Heading(std::string_view title, const CaseLines& nomenclature) {
    CaseLines l{TitleLine(title), "", "", "", "NOMENCLATURE:", ""};
    l.insert(l.end(), nomenclature.begin(), nomenclature.end());
    l.insert(l.end(), {"", ""});
    return l;
  }
  // The body must bring its own closing blank lines: one after each load case and one more at the
  // end of the table.
  static CaseLines FullTable(const CaseLines& body) {
    CaseLines l = Heading("Load case, full table",
                          {"Description    Attribute type or basic load case name",
                           "Value          Attribute value or basic load case factor",
                           "Phase          Phase angle for basic load case in a load combination"});
    l.insert(l.end(), body.begin(), body.end());
    return l;
  }
  // The column heading above the records of a load case.
  static constexpr std::string_view kColumns = "Description              Value      Phase";
  static inline const std::string kRule = std::string(44, '-');
};

TEST_F(LoadCasePrint, FullTableUnderApi) {
  setlb::DACHTC("CODE OF PRACTICE", "API-AISC-WSD");
  // A lone attribute of value 0 is expected as 1.00E+00 for code 10. The NORSOK test holds the
  // contrasting cases: code 5 alone, and a 0 among two attributes.
  const std::int32_t lc1 = Case("     LC1", "Dead load", "NORMAL", 0, 0, {{10, 0.0f}});
  // Attribute 5 is an angle in radians, printed in degrees with two decimals: 3.1415927 gives
  // 180.00. Attribute 6 is printed unconverted as 1.25E+01, and the factor 1.3333 is rounded to
  // 1.333.
  const std::int32_t wave =
      Case("   WAVE1", "Wave from south", "STORM ", 2, 1, {{5, 3.1415927f}, {6, 12.5f}}, 1.3333f);
  const std::int32_t quake = Case("     EQ1", "Quake", "QUAKE ", 10, 0, {}, 1.7f);
  const std::int32_t comb =
      Combination("   COMB1", 0, {lc1, wave}, {1.5f, 0.5f}, {0.0f, kPi / 2.0f});
  Select({lc1, wave, quake, comb});
  EXPECT_EQ(Print("FULL"), 0);
  // The selection is walked in name order.
  const CaseLines lines = TableLines();
  // Name order compares the padded names, and a blank sorts before a letter. EQ1 and LC1 with five
  // leading blanks therefore precede COMB1 and WAVE1 with three.
  EXPECT_EQ(lines, FullTable({"Name      : EQ1",
                              "Text      : Quake",
                              "Condition : EARTHQUAKE  Yield factor (API) :   1.700",
                              "Type      : Earthquake load",
                              "            Static load case",
                              "",
                              "Name      : LC1",
                              "Text      : Dead load",
                              "Condition : OPERATING   Yield factor (API) :   1.000",
                              "Type      : Static linear Analysis",
                              "            Static load case",
                              "",
                              std::string(kColumns),
                              kRule,
                              "Load case value          1.00E+00",
                              "",
                              "Name      : COMB1",
                              "Text      : Combined",
                              "Condition : OPERATING   Yield factor (API) :   1.000",
                              "Type      : Load combination",
                              "            Static load case",
                              "",
                              std::string(kColumns),
                              kRule,
                              "LC1                      1.50E+00   0.00E+00",
                              "WAVE1                    5.00E-01   9.00E+01",
                              "",
                              "Name      : WAVE1",
                              "Text      : Wave from south",
                              "Condition : STORM       Yield factor (API) :   1.333",
                              "Type      : Forced linear harmonic response analysis, "
                              "frequency domain",
                              "            Complex load case",
                              "",
                              std::string(kColumns),
                              kRule,
                              "Wave direction           180.00",
                              "Wave height              1.25E+01",
                              "",
                              ""}));
  // 180.00 centred in the ten columns of the Value field (columns 24 to 33).
  ASSERT_GE(lines.size(), 4u);
  // The table ends with the wave direction, the wave height and two blank lines, so the direction
  // is fourth from the end. Its six characters leave two blanks on either side in the ten columns,
  // which puts the text at zero-based position 25.
  EXPECT_EQ(lines[lines.size() - 4].find("180.00"), 25u);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(LoadCasePrint, FullTableUnderNorsok) {
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  // A single wave direction of 0 is printed as a direction of 0 degrees.
  const std::int32_t lc1 = Case("     LC1", "Dead load", "NORMAL", 0, 0, {{5, 0.0f}});
  // Complex flag 3 is expected to print as "Static load case", just as flag 0 does.
  const std::int32_t quake = Case("     EQ1", "Quake", "QUAKE ", 10, 3);
  // With two attributes a value of 0 stays 0.
  const std::int32_t two = Case("     TWO", "Two values", "NORMAL", 0, 0, {{4, 0.0f}, {10, 2.0f}});
  // Basic cases are listed in the order given, LC1 before EQ1, not in name order. Flag 2 prints as
  // a scan load case, and its lines show the factors but no phases, although 0.5 and 1.0 are
  // stored.
  const std::int32_t scan = Combination("   SCAN1", 2, {lc1, quake}, {1.0f, -1.0f}, {0.5f, 1.0f});
  Select({lc1, quake, two, scan});
  EXPECT_EQ(Print("FULL"), 0);
  // Under NORSOK the yield factor is absent, and the whole condition line is left out for the
  // NORMAL cases.
  EXPECT_EQ(TableLines(), FullTable({"Name      : EQ1",
                                     "Text      : Quake",
                                     "Condition : EARTHQUAKE",
                                     "Type      : Earthquake load",
                                     "            Static load case",
                                     "",
                                     "Name      : LC1",
                                     "Text      : Dead load",
                                     "Type      : Static linear Analysis",
                                     "            Static load case",
                                     "",
                                     std::string(kColumns),
                                     kRule,
                                     "Wave direction            0.00",
                                     "",
                                     "Name      : TWO",
                                     "Text      : Two values",
                                     "Type      : Static linear Analysis",
                                     "            Static load case",
                                     "",
                                     std::string(kColumns),
                                     kRule,
                                     "Load parameter           0.00E+00",
                                     "Load case value          2.00E+00",
                                     "",
                                     "Name      : SCAN1",
                                     "Text      : Combined",
                                     "Type      : Load combination",
                                     "            Scan load case",
                                     "",
                                     std::string(kColumns),
                                     kRule,
                                     "LC1                      1.00E+00",
                                     "EQ1                     -1.00E+00",
                                     "",
                                     ""}));
}

TEST_F(LoadCasePrint, BriefTable) {
  setlb::DACHTC("CODE OF PRACTICE", "NORSOK");
  const std::int32_t lc1 = Case("     LC1", "Dead load", "NORMAL", 0, 0);
  // This case has the condition QUAKE but type 1, and its condition column is expected blank,
  // neither EARTHQUAKE nor N.A.
  const std::int32_t mode = Case("    MOD1", "Mode 1", "QUAKE ", 1, 0, {{1, 2.5f}});
  const std::int32_t quake = Case("     EQ1", "Quake", "QUAKE ", 10, 0);
  const std::int32_t comb = Combination("   COMB1", 0, {lc1}, {1.0f}, {0.0f});
  // Type 11 has no text, so the line is expected to end after the condition.
  const std::int32_t odd = Case("     ODD", "No type", "NORMAL", 11, 0);
  const std::int32_t wave = Case("   WAVE1", "Wave", "STORM ", 2, 1);
  Select({lc1, mode, quake, comb, odd, wave});
  EXPECT_EQ(Print("BRIEF"), 0);
  // The rule of 75 dashes covers 8 columns of name, 10 of condition and 55 of type, with a blank
  // between them. The type of WAVE1 has 58 characters and so loses its last three.
  CaseLines expected = Heading("Load case, brief table", {"Name         Name of the load case",
                                                          "Condition    Load case condition",
                                                          "Type         Type of load case"});
  // The type is cut at its 55 columns.
  expected.insert(expected.end(),
                  {"Name     Condition  Type", std::string(75, '-'),
                   "EQ1      EARTHQUAKE Earthquake load",
                   "LC1      N.A.       Static linear Analysis", "ODD      N.A.",
                   "MOD1                Free harmonic response analysis (eigenvalues)",
                   "COMB1    N.A.       Load combination",
                   "WAVE1    N.A.       Forced linear harmonic response analysis, frequency dom",
                   ""});
  EXPECT_EQ(TableLines(), expected);
}

// Without a selection the print is refused, as every print is that has
// nothing selected, and says which command selects.
TEST_F(LoadCasePrint, NoSelectionStopsAfterTheHeading) {
  // Select is not called here, so the print must return 1 and put its reason in the messages.
  EXPECT_EQ(Print("BRIEF"), 1);
  EXPECT_EQ(Lines(),
            (CaseLines{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE."}));
  const CaseLines lines = TableLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), TitleLine("Load case, brief table"));
  // The rule under the column headings is the last line, which shows that no record was printed
  // after the refusal.
  EXPECT_TRUE(lines.back().starts_with("-----"));
}

// Twelve cases of at least nine lines each would fill well over 100 lines. With a screen of 20 and
// the answer 2 at the first page end, the print must stop there, still return 0 and, through the
// check in Print, leave directory 2 current.
TEST_F(LoadCasePrint, StopOnTheScreenLeavesTheDirectoryAsItWas) {
  std::vector<std::int32_t> recs;
  for (int k = 10; k <= 21; ++k)
    recs.push_back(Case("     L" + std::to_string(k), "Case", "NORMAL", 0, 0, {{10, 1.0f}}));
  Select(recs);
  Screen(20);
  screenRecord.answer = 2;
  EXPECT_EQ(Print("FULL"), 0);
  EXPECT_EQ(screenRecord.pageEnds, 1);
  EXPECT_LT(screenRecord.lines.size(), 30u);
}

TEST_F(LoadCasePrint, ThePrintMenuPrintsTheFormatOfItsDialog) {
  Select({Case("     LC1", "Dead load", "NORMAL", 0, 0)});
  for (const auto& [label, title] : {std::pair{"Full", "Load case, full table"},
                                     std::pair{"Brief", "Load case, brief table"}}) {
    // The format comes from the dialog field here, in mixed case, instead of the padded argument
    // that Print passes.
    Field("Format", label);
    int istat = 77;
    prints::KCPRIR("Pri+LCs+Acc", istat);
    EXPECT_EQ(istat, 0) << label;
    const CaseLines lines = TableLines();
    ASSERT_FALSE(lines.empty()) << label;
    // On the second pass the first line must already be the brief title, so the table of the first
    // pass may not stand ahead of it.
    EXPECT_EQ(lines.front(), TitleLine(title));
  }
}

}  // namespace
}  // namespace printstest
