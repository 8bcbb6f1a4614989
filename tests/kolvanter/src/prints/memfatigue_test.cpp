// The member fatigue data report printed whole from a member with a
// fatigue position list: the check data with the chord and brace sides of
// a place shown once, the SCF rules per hot spot and the origin of the
// part damage, and the fatigue positions by name.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using FatigueLines = std::vector<std::string>;

// One fatigue position as the list stores it.
struct FatigueEntry {
  // Place along the member as a fraction of its length: 0 is end 1, 1 is end 2. The report prints
  // the joint name at the ends and the fraction between them, such as 0.50.
  float rel;
  std::string text, curve;
  // Record number returned by Scf, or -1 for a position without one, which the report then shows
  // with the rule GLOBAL.
  std::int32_t scf;
  // Scales the design life in the report: with the 20.0 of factor 1.0, a factor of 2.0 prints 40.0
  // and 3.0 prints 60.0.
  float sf;
};

// SetUp builds one member without fatigue positions. A test attaches a list with FatigueList and
// then calls Print, so leaving FatigueList out is how a test gets a member with none.
class MemberFatiguePrint : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    Material("    S355", 355.0f);
    Tube("   P1000", 1.0f, 0.05f);
    const std::int32_t j1 = Joint("      J1", {0, 0, 0}), j2 = Joint("      J2", {10, 0, 0});
    member = Member("      M1", j1, j2, {{1, 10.0f, "   P1000", "    S355"}});
    // Every entry FatigueList writes has -1 for its own part damage, so this setting is the source
    // of the 1.000E-03 in the expected rows.
    setlb::DACHRC("GLOBAL FPD", 0.001f);
  }

  // An SCF record of RULE and SYMMETRY with its hot spots, components and
  // values.
  static std::int32_t Scf(std::string_view rule, std::string_view sym, std::vector<std::int32_t> hsi,
                          std::vector<std::int32_t> cmp, std::vector<float> par) {
    const dbx::Fld fh = dbx::Resolve("SCF.HSI"), fc = dbx::Resolve("SCF.CMP"), fp = dbx::Resolve("SCF.PAR");
    const std::int32_t nh = static_cast<std::int32_t>(hsi.size()), nc = static_cast<std::int32_t>(cmp.size()),
                       np = static_cast<std::int32_t>(par.size());
    // The two arrays run in parallel: the size at each index belongs to the field at the same
    // index, so they must be reordered together.
    const std::int32_t sizes[] = {nh, nc, np}, fields[] = {fh.fld, fc.fld, fp.fld};
    std::int32_t rec = -1, st = 0, n = 0;
    ds::DSRECV(fh.tab, 3, sizes, fields, rec, st);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a record number.
    EXPECT_EQ(st, 0);
    dbx::PutText(dbx::Resolve("SCF.RUL"), rec, rule, 16);
    dbx::PutText(dbx::Resolve("SCF.SYM"), rec, sym, 16);
    // Empty arrays are skipped. The argument n = nh passes n itself, set afresh to the count, so
    // nothing an earlier call left in it is carried over.
    if (nh > 0) ds::DSIA01(ds::JPUT, fh.tab, rec, fh.fld, hsi, nh, n = nh);
    if (nc > 0) ds::DSIA01(ds::JPUT, fc.tab, rec, fc.fld, cmp, nc, n = nc);
    // The values run through the components of one hot spot before the next. With hot spots {1, 7}
    // and components {1, 5, 6}, hot spot 7 and component 5 is value 1 * 3 + 1 = 4, counted from
    // zero.
    if (np > 0) ds::DSRA01(ds::JPUT, fp.tab, rec, fp.fld, par, np, n = np);
    return rec;
  }

  // The member's fatigue list.
  void FatigueList(const std::vector<FatigueEntry>& entries) {
    const dbx::Fld val = dbx::Resolve("POS.VAL"), txt = dbx::Resolve("POS.TXT"),
                   cod = dbx::Resolve("POS.COD"), snc = dbx::Resolve("POS.SNC"),
                   scf = dbx::Resolve("POS.SCF"), fpd = dbx::Resolve("POS.FPD"),
                   fsf = dbx::Resolve("POS.FSF");
    const std::int32_t n = static_cast<std::int32_t>(entries.size());
    const std::int32_t sizes[] = {n, n, n, n, n, n, n};
    const std::int32_t fields[] = {val.fld, txt.fld, cod.fld, snc.fld, scf.fld, fpd.fld, fsf.fld};
    std::int32_t rec = -1, st = 0, m = 0, nc = 16;
    ds::DSRECV(val.tab, 7, sizes, fields, rec, st);
    // A failure here leaves only this function; the calling test goes on without a list on the
    // member.
    ASSERT_EQ(st, 0);
    std::vector<float> v, f;
    std::vector<std::int32_t> s, d;
    std::string texts, curves;
    for (const FatigueEntry& e : entries) {
      v.push_back(e.rel);
      f.push_back(e.sf);
      s.push_back(e.scf);
      d.push_back(-1);
      // Texts are stored end to end in slots of 16 characters, the width given to DsTexts below.
      // Without the padding every later entry would shift: the second name has to start at
      // character 16.
      texts += strlib::Padded(e.text, 16);
      curves += strlib::Padded(e.curve, 16);
    }
    ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v, n, m = n);
    ds::DSRA01(ds::JPUT, fsf.tab, rec, fsf.fld, f, n, m = n);
    ds::DSIA01(ds::JPUT, scf.tab, rec, scf.fld, s, n, m = n);
    ds::DSIA01(ds::JPUT, fpd.tab, rec, fpd.fld, d, n, m = n);
    ds::DSCA01(ds::JPUT, txt.tab, rec, txt.fld, ds::DsTexts{texts, 16}, n, m = n, nc);
    ds::DSCA01(ds::JPUT, snc.tab, rec, snc.fld, ds::DsTexts{curves, 16}, n, m = n, nc);
    // Ties the list to the member. This comes last, once the record is filled, and it needs the
    // member number SetUp stored.
    dbx::PutInt(dbx::Resolve("MEM.FCK"), member, rec);
  }

  // Chord and brace side at each end, the brace side at end 2 with a butt
  // weld of its own, and a local SCF record at mid-length.
  void FiveFatiguePositions() {
    // Two hot spots with three components each: hot spot 1 takes 2.5, 1.5 and 1.25, and hot spot 7
    // takes 3.0, 2.0 and 1.75.
    const std::int32_t local = Scf("LOCAL", "SYMMETRIC", {1, 7}, {1, 5, 6}, {2.5f, 1.5f, 1.25f, 3.0f, 2.0f, 1.75f});
    const std::int32_t butt = Scf("BUTT-WELD", "WITH-SLOPE", {1}, {1}, {1.8f});
    // The sides at end 1 agree in curve, SCF record and safety factor, so they can share a row. At
    // end 2 the brace side differs in curve and has an SCF record of its own.
    FatigueList({{0.0f, "End 1C", "RYX-X", -1, 1.0f},
                 {0.0f, "End 1B", "RYX-X", -1, 1.0f},
                 {0.5f, "Midpoint", "RYX-D", local, 2.0f},
                 {1.0f, "End 2C", "RYX-X", -1, 1.0f},
                 {1.0f, "End 2B", "RYX-F", butt, 1.0f}});
  }

  // The selection field has to be set before the print reads it. The start value 77 is neither of
  // the results the tests expect, so a print that leaves istat untouched fails them.
  static int Print(int mode, std::string_view selection = "All") {
    Field("MemNam", selection);
    int istat = 77;
    kolvanter::prints::PRIMFD(mode, istat);
    return istat;
  }

  // Record number of M1, set in SetUp and used by FatigueList to attach its record.
  std::int32_t member = 0;
};

TEST_F(MemberFatiguePrint, FatigueCheckData) {
  FiveFatiguePositions();
  EXPECT_EQ(Print(1), 0);
  // Five positions give three places: end 1 becomes one BOTH-SIDES row, the midpoint takes a
  // second line for hot spot 7, and end 2 shows only End 2B. Rule and symmetry are printed in
  // short form, so WITH-SLOPE appears as SLOPE and SYMMETRIC is cut to eight characters.
  const FatigueLines expected = {
      TitleLine("Member fatigue check data"),
      "",
      "",
      "",
      "NOMENCLATURE:",
      "",
      "Member       Name of member",
      "Joint/Po     Joint name or position within the member",
      "SecTy        Section type",
      "WeldSide     Side of weld",
      "SNcurve      Name of SN curve",
      "  FSF        Fatigue Safety (Design) Factor",
      "DFLif        Design Fatigue Life",
      "SCFrule      Method used for SCF calculation",
      "Symmet       Symmetry in SCF specifiation",
      "Hot          Hotspot (stress point) name",
      "  SCFax      SCF for axial force",
      " SCFipb      SCF for in plane bending",
      " SCFopb      SCF for out of plane bending",
      " OrgFPD      Origin of Fatigue Part Damage (RUN Name or specified",
      " FPDamage    Fatigue Part Damage in current hotspot",
      "",
      "",
      "Member   Joint/Po SecTy WeldSide    SNcurve            FSF DFLif SCFrule  Symmet   Hot   SCFax  SCFipb  SCFopb  OrgFPD    FPDamage",
      std::string(130, '-'),
      "M1       J1       PIPE  BOTH-SIDES  RYX-X              1.0  20.0 GLOBAL                                        Specif.   1.000E-03",
      "         0.50     PIPE  Midpoint    RYX-D              2.0  40.0 LOCAL    SYMMETRI   1   2.500   1.500   1.250 Specif.   1.000E-03",
      "                                                                                     7   3.000   2.000   1.750           1.000E-03",
      "         J2       PIPE  End 2B      RYX-F              1.0  20.0 BUTT     SLOPE          1.800                 Specif.   1.000E-03",
      "",
  };
  EXPECT_EQ(TableLines(), expected);
  EXPECT_TRUE(Lines().empty());
}

// Mode 2 lists all five entries, also the sides that mode 1 merges or drops. A printed name is the
// stored one with hyphens for blanks and the position added to four decimals, so End 1C at 0
// becomes End-1C-0.0000.
TEST_F(MemberFatiguePrint, FatiguePositionsAreNotPaired) {
  FiveFatiguePositions();
  EXPECT_EQ(Print(2), 0);
  const FatigueLines report = TableLines();
  ASSERT_GE(report.size(), 6u);
  // Counted from the end: a blank line, five rows and the rule under the heading put the heading
  // eighth from last.
  EXPECT_EQ(report[report.size() - 8], "Member   Joint/Po SecTy PositionName");
  EXPECT_EQ(FatigueLines(report.end() - 6, report.end()),
            (FatigueLines{"M1       J1       PIPE  End-1C-0.0000", "         J1       PIPE  End-1B-0.0000",
                          "         0.50     PIPE  Midpoint-0.5000", "         J2       PIPE  End-2C-1.0000",
                          "         J2       PIPE  End-2B-1.0000", ""}));
  EXPECT_EQ(report[0], TitleLine("Member fatigue check positions"));
}

// Of the two sides of one place, the one without an SCF record of its
// own is left out; sides with other safety factors are both shown.
TEST_F(MemberFatiguePrint, WeldSidesWithDifferentData) {
  // Only components 1 and 5 are given, so the out of plane column stays blank in the expected row.
  const std::int32_t butt = Scf("BUTT-WELD", "UNIFORM", {1}, {1, 5}, {1.5f, 1.25f});
  FatigueList({{0.0f, "End 1C", "RYX-X", butt, 1.0f},
               {0.0f, "End 1B", "RYX-X", -1, 1.0f},
               {1.0f, "End 2C", "RYX-X", -1, 1.0f},
               {1.0f, "End 2B", "RYX-X", -1, 3.0f}});
  EXPECT_EQ(Print(1), 0);
  const FatigueLines report = TableLines();
  EXPECT_EQ(FatigueLines(report.end() - 4, report.end()),
            (FatigueLines{
                "M1       J1       PIPE  End 1C      RYX-X              1.0  20.0 BUTT     UNIFORM        1.500   1.250         Specif.   1.000E-03",
                "         J2       PIPE  End 2C      RYX-X              1.0  20.0 GLOBAL                                        Specif.   1.000E-03",
                "         J2       PIPE  End 2B      RYX-X              3.0  60.0 GLOBAL                                        Specif.   1.000E-03",
                ""}));
}

TEST_F(MemberFatiguePrint, OriginOfThePartDamage) {
  FatigueList({{0.5f, "Midpoint", "RYX-X", -1, 1.0f}});
  // NONE in either spelling means the damage is the specified value. A run name that is not found
  // gives the origin NONE instead, so the two cases must not be confused.
  const struct {
    std::string setting, origin;
  } cases[] = {{"NONE", "Specif. "}, {"", "Specif. "}, {"None", "Specif. "}, {"  NOSUCH", "NONE    "}};
  for (const auto& c : cases) {
    setlb::DACHTC("ACCUMULATE FATIGUE RUN", c.setting);
    EXPECT_EQ(Print(1), 0);
    const FatigueLines report = TableLines();
    ASSERT_GE(report.size(), 2u);
    // The report ends with a blank line, so the only data row is second from last. The origin
    // takes eight characters from offset 111, and a change of column widths has to be followed
    // here.
    EXPECT_EQ(report[report.size() - 2].substr(111, 8), c.origin) << c.setting;
  }
}

// A member without a list is no error: heading and rule are printed with status 0. A member name
// that does not exist gives status 1 and a message.
TEST_F(MemberFatiguePrint, AMemberWithoutFatiguePositionsHasNoRows) {
  EXPECT_EQ(Print(1, "M1"), 0);
  const FatigueLines report = TableLines();
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[report.size() - 2], std::string(130, '-'));
  EXPECT_EQ(report.back(), "");
  EXPECT_EQ(Print(1, "NOSUCH"), 1);
  EXPECT_EQ(Lines(), FatigueLines{"Member   NOSUCH does not exist."});
}

}  // namespace
}  // namespace printstest
