// The check positions dialog on members of one and of three elements:
// explicit relative and absolute positions, positions built from the
// options, the fatigue data kept for positions that stay, the show of a
// selection, and the labels the show makes where the database keeps none.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dstabdef.h"
#include "kolvanter/src/session/session.h"
#include "tests/kolvanter/src/modelling/modelling_fixture.h"

namespace modtest {
namespace {

using ::testing::ElementsAre;
using ::testing::Pointwise;
using ::testing::FloatNear;

// A test presets the dialog's fields with Text, Column and Labels, runs an action through Pos,
// then reads either the value store or the record the member refers to. MEM.CHK holds the address
// of a member's code-check list and MEM.FCK that of its fatigue list; both are records of the POS
// table, so the same readers serve the two.
class CheckPositions : public ModellingTest {
 protected:
  void SetUp() override {
    ModellingTest::SetUp();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    Tube("      P2", 1.2f, 0.05f);
    Tube("      P3", 1.4f, 0.05f);
    j1_ = Joint("      J1", {0, 0, 0});
    j2_ = Joint("      J2", {0, 0, 12});
    // Lines() hands over the messages collected so far and empties the collection. Calling it for
    // that effect alone keeps messages of the setup out of the exact comparisons made later.
    Lines();
  }
  // LEN is the length of the single element and is independent of the joints, which stay 12 apart.
  // Absolute positions are measured against LEN: a row of 12.0 is beyond a member made with 10.0.
  std::int32_t Straight(std::string_view name, float len) {
    return Member(name, j1_, j2_, OneElement("      P1", len, "    S355"));
  }
  // A list record of VALUES and LABELS for member MEM's field FIELD; a
  // fatigue list with SN curves, SCF and part-damage records and factors.
  static std::int32_t PositionList(std::int32_t mem, std::string_view field, const std::vector<float>& values,
                           const std::vector<std::string>& labels, bool fatigue) {
    const std::int32_t n = static_cast<std::int32_t>(values.size());
    const char* names[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
    std::vector<std::int32_t> sizes, fields;
    for (int f = 0; f < 7; ++f) {
      // The first three fields get N places in either case, the last four only in a fatigue list,
      // so the order of the names above matters. With three code-check values the sizes are 3, 3,
      // 3, 0, 0, 0, 0.
      sizes.push_back(f < 3 || fatigue ? n : 0);
      fields.push_back(dbx::Resolve(names[f]).fld);
    }
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(dbx::Resolve("POS.VAL").tab, 7, sizes, fields, rec, st);
    EXPECT_EQ(st, 0);
    std::vector<float> v = values;
    std::int32_t cnt = n, nchr = 16;
    const dbx::Fld val = dbx::Resolve("POS.VAL"), txt = dbx::Resolve("POS.TXT");
    ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v, n, cnt);
    std::string chars;
    // Labels are packed into one string of 16-character slots, which DsTexts reads by that width.
    // {"E1", "E2"} becomes 32 characters with E2 at offset 16; without the padding the second
    // label would start inside the first slot.
    for (const auto& l : labels) chars += strlib::Padded(l, 16);
    cnt = n;
    ds::DSCA01(ds::JPUT, txt.tab, rec, txt.fld, ds::DsTexts{chars, 16}, n, cnt, nchr);
    if (fatigue) {
      std::string sn;
      std::vector<std::int32_t> scf, fpd;
      std::vector<float> fsf;
      // Each position gets values that tell its index: position 0 has CURVE-1, 100, 200 and 2.0,
      // position 1 has CURVE-2, 101, 201 and 3.0. A test can then see from any column which old
      // position the data came from. The addresses are markers; no SCF or part-damage record is
      // made for them here.
      for (std::int32_t i = 0; i < n; ++i) {
        sn += strlib::Padded("CURVE-" + std::to_string(i + 1), 16);
        scf.push_back(100 + i);
        fpd.push_back(200 + i);
        fsf.push_back(2.0f + static_cast<float>(i));
      }
      const dbx::Fld s = dbx::Resolve("POS.SNC"), c = dbx::Resolve("POS.SCF"), p = dbx::Resolve("POS.FPD"),
                     f = dbx::Resolve("POS.FSF");
      cnt = n;
      ds::DSCA01(ds::JPUT, s.tab, rec, s.fld, ds::DsTexts{sn, 16}, n, cnt, nchr);
      cnt = n;
      ds::DSIA01(ds::JPUT, c.tab, rec, c.fld, scf, n, cnt);
      cnt = n;
      ds::DSIA01(ds::JPUT, p.tab, rec, p.fld, fpd, n, cnt);
      cnt = n;
      ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, fsf, n, cnt);
    }
    dbx::PutInt(dbx::Resolve(field), mem, rec);
    return rec;
  }
  static int Pos(std::string_view action) { return Run(modelling::KCMPOS, action); }
  static std::vector<float> Values(std::int32_t mem, std::string_view field) {
    const std::int32_t rec = Int(field, mem);
    if (rec <= 0) return {};
    return dbx::GetReals(dbx::Resolve("POS.VAL"), rec, 300);
  }
  // WHAT picks a 16-character column of the POS table, FIELD the list it is read from. The texts
  // come back trimmed, so expectations are written without padding. Values' test for an address is
  // not made here: call this for a member that has a list.
  static std::vector<std::string> Texts(std::int32_t mem, std::string_view field, std::string_view what) {
    std::vector<std::string> v;
    for (const auto& t : dbx::GetTexts(dbx::Resolve(what), Int(field, mem), 300, 16))
      v.emplace_back(strlib::Trimmed(t));
    return v;
  }
  static std::vector<std::int32_t> Addresses(std::int32_t mem, std::string_view what) {
    return dbx::GetInts(dbx::Resolve(what), Int("MEM.FCK", mem), 300);
  }
  static void Column(std::string_view ident, const std::vector<float>& v) {
    int n = 0, st = 0;
    lorvix::XSPRVC(ident, v, static_cast<int>(v.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  static void Labels(std::string_view ident, const std::vector<std::string>& v) {
    std::string chars;
    for (const auto& t : v) chars += strlib::Padded(t, 16);
    int n = 0, st = 0;
    lorvix::XSPTVC(ident, chars, 16, static_cast<int>(v.size()), n, st);
    ASSERT_EQ(st, 0);
  }
  static std::vector<float> ShownColumn(std::string_view ident) {
    // The vector has its full 300 places before the call and is then cut to the count that came
    // back. A negative count is taken as 0, because cast to size_t it would ask for an enormous
    // size.
    std::vector<float> v(300, 0.0f);
    int n = 0, st = 0;
    lorvix::XSGRVC(ident, v, 300, n, st);
    v.resize(static_cast<std::size_t>(std::max(n, 0)));
    return v;
  }

  std::int32_t j1_ = 0, j2_ = 0;
};

// The rows arrive as 0.5/A, 0.0/B, 1.0/C and must be stored by ascending value. Expecting B, A, C
// shows that each label travels with its own value instead of staying in its row.
TEST_F(CheckPositions, RelativeRowsAreStoredInOrderWithTheirLabels) {
  const std::int32_t m = Straight("MEMBER01", 12.0f);
  Text("Check", "Code check");
  Text("Distr", "Relative");
  Text("MemNam", "MEMBER01");
  Column("Relative", {0.5f, 0.0f, 1.0f});
  Labels("RelNam", {"A", "B", "C"});
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Values(m, "MEM.CHK"), ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_THAT(Texts(m, "MEM.CHK", "POS.TXT"), ElementsAre("B", "A", "C"));
  // A code-check list carries no fatigue data.
  EXPECT_TRUE(Texts(m, "MEM.CHK", "POS.SNC").empty());
  EXPECT_EQ(Level("Code check Positions assigned to Member MEMBER01 ."), 0);
  EXPECT_THAT(Lines(), ElementsAre("Code check Positions assigned to Member MEMBER01 ."));
  // The show gives them back, absolute along the 12 of the member.
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_THAT(ShownColumn("Relative"), ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_THAT(ShownColumn("Absolute"), ElementsAre(0.0f, 6.0f, 12.0f));
  EXPECT_THAT(List("RelNam", 16), ElementsAre("B", "A", "C"));
  EXPECT_EQ(Shown("Distr"), "Relative");
}

TEST_F(CheckPositions, MembersThatSharedARecordShareTheNewOne) {
  const std::int32_t a = Straight("    MA01", 12.0f), b = Straight("    MB01", 12.0f);
  const std::int32_t old = PositionList(a, "MEM.CHK", {0.0f, 1.0f}, {"E1", "E2"}, false);
  dbx::PutInt(dbx::Resolve("MEM.CHK"), b, old);
  MemberSet("PAIR0001", {a, b});
  Text("Check", "Code check");
  Text("Distr", "Relative");
  Text("MemNam", "PAIR0001");
  Column("Relative", {0.0f, 0.3f});
  Labels("RelNam", {"X", "Y"});
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  // Both members must leave the old record and arrive at the same new one. A copy for each would
  // break the sharing, and a change in place would keep the old address.
  EXPECT_NE(Int("MEM.CHK", a), old);
  EXPECT_EQ(Int("MEM.CHK", a), Int("MEM.CHK", b));
  EXPECT_THAT(Lines(), ElementsAre("Code check Positions assigned to 2 members."));
  // Now a member of another count is skipped.
  const std::int32_t c = Straight("    MC01", 12.0f);
  PositionList(c, "MEM.CHK", {0.0f, 0.5f, 1.0f}, {"E1", "M", "E2"}, false);
  MemberSet("THREE001", {a, b, c});
  // Only the name changes; check kind, distribution and rows are still in the value store from the
  // first accept. MA01 and MB01 now hold two positions and MC01 holds three, so MC01 is named in
  // the message and keeps its own values.
  Text("MemNam", "THREE001");
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  const auto lines = Lines();
  // The pieces run over the message line and go on in the next.
  EXPECT_THAT(lines, ElementsAre("Selected Members have different Positions assigned. Command ignored for",
                                 "member:     MC01", "Code check Positions assigned to 2 members."));
  EXPECT_THAT(Values(c, "MEM.CHK"), ElementsAre(0.0f, 0.5f, 1.0f));
}

TEST_F(CheckPositions, AbsoluteRowsBeyondAMemberSkipIt) {
  struct Case {
    std::vector<float> lengths;
    std::vector<std::string> lines;
    bool firstAssigned;
  };
  // The single row is at 12.0. With lengths 12 and 10 it is the very end of the first member and
  // beyond the second, so one is assigned and one skipped. With the lengths swapped neither is
  // assigned, so the order of the members counts.
  const Case cases[] = {
      {{12.0f, 10.0f},
       {"Absolute length greater than member length", "Command ignored for member : MEMB0002",
        "Code check Positions assigned to Member MEMB0001 ."},
       true},
      {{10.0f, 12.0f},
       {"Absolute length greater than member length", "Command ignored for member : MEMB0003",
        "Absolute length less than member length", "Command ignored for member : MEMB0004",
        "No positions assigned"},
       false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    // K moves on twice per case, giving members 1 and 2 with set PAIR0002, then 3 and 4 with
    // PAIR0004. The expected lines quote these numbers, so a case added in between shifts those
    // after it.
    const std::int32_t a = Straight("MEMB000" + std::to_string(++k), c.lengths[0]);
    const std::int32_t b = Straight("MEMB000" + std::to_string(++k), c.lengths[1]);
    MemberSet("PAIR000" + std::to_string(k), {a, b});
    Lines();
    Text("Check", "Code check");
    Text("Distr", "Absolute");
    Text("MemNam", "PAIR000" + std::to_string(k));
    Column("Absolute", {12.0f});
    Labels("AbsNam", {"END"});
    EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
    EXPECT_THAT(Lines(), ::testing::ElementsAreArray(c.lines));
    EXPECT_TRUE(Values(b, "MEM.CHK").empty());
    if (c.firstAssigned) {
      EXPECT_THAT(Values(a, "MEM.CHK"), ElementsAre(1.0f));
    } else {
      EXPECT_TRUE(Values(a, "MEM.CHK").empty());
    }
  }
}

// Matching goes by position value, not by row. 0.0 and 1.0 existed, so they bring their curve,
// addresses and factor along; 0.5 is new and starts with curve RYX-X, both addresses -1 and factor
// 1.0.
TEST_F(CheckPositions, FatigueReassignmentKeepsTheDataOfPositionsThatStay) {
  const std::int32_t m = Straight("MEMBER01", 12.0f);
  PositionList(m, "MEM.FCK", {0.0f, 1.0f}, {"E1", "E2"}, true);
  Text("Check", "Fatigue check");
  Text("FatDis", "Relative");
  Text("MemNam", "MEMBER01");
  Column("FatRelative", {0.0f, 0.5f, 1.0f});
  Labels("FatRelNam", {"E1", "MID", "E2"});
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Fatigue check Positions assigned to Member MEMBER01 ."));
  EXPECT_THAT(Values(m, "MEM.FCK"), ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_THAT(Texts(m, "MEM.FCK", "POS.SNC"), ElementsAre("CURVE-1", "RYX-X", "CURVE-2"));
  EXPECT_THAT(Addresses(m, "POS.SCF"), ElementsAre(100, -1, 101));
  EXPECT_THAT(Addresses(m, "POS.FPD"), ElementsAre(200, -1, 201));
  EXPECT_THAT(dbx::GetReals(dbx::Resolve("POS.FSF"), Int("MEM.FCK", m), 300), ElementsAre(2.0f, 1.0f, 3.0f));
  // The old position 1.0, found two places on, moves to the front.
  Column("FatRelative", {1.0f});
  Labels("FatRelNam", {"E2"});
  Lines();
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Texts(m, "MEM.FCK", "POS.SNC"), ElementsAre("CURVE-2"));
  EXPECT_THAT(Addresses(m, "POS.SCF"), ElementsAre(101));
}

// The rows are given as 0.0, 1.0, 0.25 and sorted to 0.0, 0.25, 1.0. The old third position ends
// up third again with CURVE-3 and 102, while the new 0.25 must not inherit CURVE-2 or 101 from the
// dropped 0.5, whose place it takes.
TEST_F(CheckPositions, FatigueDataMovesToTheNewPlaceOfItsPosition) {
  const std::int32_t m = Straight("MEMBER01", 12.0f);
  PositionList(m, "MEM.FCK", {0.0f, 0.5f, 1.0f}, {"E1", "M", "E2"}, true);
  Text("Check", "Fatigue check");
  Text("FatDis", "Relative");
  Text("MemNam", "MEMBER01");
  // 0.5 dropped, 0.25 new, 1.0 kept (found two places on).
  Column("FatRelative", {0.0f, 1.0f, 0.25f});
  Labels("FatRelNam", {"E1", "E2", "Q"});
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Values(m, "MEM.FCK"), ElementsAre(0.0f, 0.25f, 1.0f));
  EXPECT_THAT(Texts(m, "MEM.FCK", "POS.SNC"), ElementsAre("CURVE-1", "RYX-X", "CURVE-3"));
  EXPECT_THAT(Addresses(m, "POS.SCF"), ElementsAre(100, -1, 102));
}

TEST_F(CheckPositions, DefaultsBuildTheListsOfAMemberOfThreeSections) {
  // The lengths 3, 6 and 3 add up to 12, so the sections change at 3/12 = 0.25 and 9/12 = 0.75.
  // Each change gives a pair of positions 0.00001 to either side; the tolerance of 1e-6 used below
  // is finer than that, so the two of a pair cannot be confused.
  const std::int32_t m = Member("MEMBER01", j1_, j2_,
                                {{1, 3.0f, "      P1", "    S355"}, {2, 6.0f, "      P2", "    S355"},
                                 {3, 3.0f, "      P3", "    S355"}});
  Text("Check", "Code check");
  Text("Distr", "Default");
  Text("MemNam", "MEMBER01");
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Values(m, "MEM.CHK"),
              Pointwise(FloatNear(1e-6f), std::vector<float>{0.0f, 0.24999f, 0.25001f, 0.5f, 0.74999f, 0.75001f, 1.0f}));
  EXPECT_EQ(Texts(m, "MEM.CHK", "POS.TXT")[3], "Member MEMBER01");
  EXPECT_THAT(Lines(), ElementsAre("Code check Positions assigned to Member MEMBER01 ."));
  Text("Check", "Fatigue check");
  Text("FatDis", "Default");
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  // The fatigue defaults differ from the code-check ones: each end appears twice and there is no
  // midpoint, which makes eight positions instead of seven.
  EXPECT_THAT(Values(m, "MEM.FCK"), Pointwise(FloatNear(1e-6f), std::vector<float>{0.0f, 0.0f, 0.24999f, 0.25001f,
                                                                                  0.74999f, 0.75001f, 1.0f, 1.0f}));
  EXPECT_THAT(Texts(m, "MEM.FCK", "POS.SNC"), ::testing::Each("RYX-X"));
  // The options as the dialog gives them: only the ends and the midpoint.
  Text("Check", "Code check");
  Text("Distr", "Options");
  // With the last three toggles off, the pairs around the section changes disappear and three
  // positions are left.
  for (const auto& [id, on] : std::vector<std::pair<std::string, bool>>{
           {"End-1", true}, {"End-2", true}, {"Midspan", true}, {"Trans", false}, {"Inter", false}, {"Max", false}}) {
    int st = 0;
    lorvix::XSPLOG(id, on ? strlib::kTrue : strlib::kFalse, st);
  }
  Value("MinLen", 0.4f);
  Value("MaxLen", 0.2f);
  Lines();
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Values(m, "MEM.CHK"), ElementsAre(0.0f, 0.5f, 1.0f));
}

// The lists differ in their middle value and the lengths are 12 and 10, so both notices are due.
// The values shown are those of MA01, as the absolute 6.0 and 12.0 tell, but with the neutral
// labels End 1, Midpoint and End 2. The distribution, preset to Absolute, is turned to Relative.
TEST_F(CheckPositions, ShowOfASelection) {
  const std::int32_t a = Straight("    MA01", 12.0f), b = Straight("    MB01", 10.0f);
  PositionList(a, "MEM.CHK", {0.0f, 0.5f, 1.0f}, {"Joint   J1", "Member    MA01", "Joint   J2"}, false);
  PositionList(b, "MEM.CHK", {0.0f, 0.4f, 1.0f}, {"X", "Y", "Z"}, false);
  MemberSet("PAIR0001", {a, b});
  Text("Check", "Code check");
  Text("Distr", "Absolute");
  Text("MemNam", "PAIR0001");
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Selected Members have different Positions assigned.",
                                   "Selected Members have different lengths."));
  EXPECT_EQ(Shown("Distr"), "Relative");
  EXPECT_THAT(List("RelNam", 16), ElementsAre("End 1", "Midpoint", "End 2"));
  EXPECT_THAT(ShownColumn("Absolute"), ElementsAre(0.0f, 6.0f, 12.0f));
  // A single member shows its labels with runs of blanks made one.
  Text("MemNam", "MA01");
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_THAT(List("RelNam", 16), ElementsAre("Joint J1", "Member MA01", "Joint J2"));
  // A member without a list shows none.
  const std::int32_t c = Straight("    MC01", 12.0f);
  (void)c;
  Text("MemNam", "MC01");
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_TRUE(ShownColumn("Relative").empty());
}

// A database of an older layout, whose position table holds only the
// values: the show makes the labels itself.  Directory 3 is laid out as a
// superelement's with such a table; in it a member of three segments of
// three sections (2.5, 4.0 and 3.5 long, so the boundaries stand at 0.25
// and 0.65) from J101 at (3.2, -1.5, 2.4) to J207 at (8.0, 4.9, 8.4), ten
// apart along no axis.
class MadeLabels : public CheckPositions {
 protected:
  // The base class builds its model first, in the directory current at that time. Once directory 3
  // is in use, material and tubes are defined again, since the member made here refers to them by
  // name.
  void SetUp() override {
    CheckPositions::SetUp();
    ValuesOnlyDirectory(3);
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    Tube("      P2", 1.2f, 0.05f);
    Tube("      P3", 1.4f, 0.05f);
    // The joints differ by 4.8, 6.4 and 6.0; the squares 23.04, 40.96 and 36 add up to 100, which
    // gives the length 10.
    const std::int32_t a = Joint("    J101", {3.2f, -1.5f, 2.4f});
    const std::int32_t b = Joint("    J207", {8.0f, 4.9f, 8.4f});
    member_ = Member("MEMBER01", a, b,
                     {{11, 2.5f, "      P1", "    S355"}, {12, 4.0f, "      P2", "    S355"},
                      {13, 3.5f, "      P3", "    S355"}});
    Lines();
  }
  // Opens directory IDIR as new, defines the material, section, member and joint tables with the
  // session's own routines and the POS table by hand, and then puts the directory to use. All five
  // tables are defined before it is initialised.
  static void ValuesOnlyDirectory(std::int32_t idir) {
    namespace session = kolvanter::session;
    strlib::FText<80> title("Superelement directory");
    std::int32_t mxtab = 144, mxfld = 432, msdir = 0, e = 0;
    ds::DSDIRO(9, idir, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, e);
    ASSERT_EQ(e, 0);
    ds::DEDIDT(e);
    ds::DEDYDT(e);
    std::int32_t st = 0;
    session::DEFMAT(st);
    session::DEFSEC(st);
    session::DEFMEM(st);
    session::DEFJNT(st);
    // VAL is the only field, so a label column cannot be found in this directory, whereas the
    // lists of CheckPositions have seven fields. That is what leaves the show to make labels.
    static constexpr ds::DsFieldDef kPos[] = {{"VAL", ds::JRARV, ds::JNONE, ds::JNONE, "Position values"}};
    ds::DsDefineTable("POS", "Position table name is POS", kPos, st);
    ds::DMINIT("INIT");
    ds::D1BINI("INIT");
    ASSERT_EQ(st, 0);
    ds::DSDIRU(9, idir, 0, 0, e);
    ASSERT_EQ(e, 0) << ::testing::PrintToString(Lines());
    ds::DEDCID(e);
    ASSERT_EQ(e, 0);
  }
  // A list record of VALUES alone for the member's list FIELD.
  void ValuesList(const std::vector<float>& values, std::string_view field = "MEM.CHK") {
    const std::int32_t n = static_cast<std::int32_t>(values.size());
    const dbx::Fld val = dbx::Resolve("POS.VAL");
    const std::int32_t sizes[] = {n}, fields[] = {val.fld};
    std::int32_t rec = -1, st = 0;
    ds::DSRECV(val.tab, 1, sizes, fields, rec, st);
    ASSERT_EQ(st, 0);
    std::vector<float> v = values;
    std::int32_t cnt = n;
    ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v, n, cnt);
    // The member is pointed at the record just made, so a test may call this again inside a loop
    // and replace the list each time. FIELD is the code-check list unless the caller names
    // MEM.FCK.
    dbx::PutInt(dbx::Resolve(field), member_, rec);
  }
  // 12345 is returned for a toggle that holds no value, so a test can tell "not written" from true
  // and from false.
  static strlib::Logical Toggle(std::string_view id) {
    strlib::Logical v = 12345;
    int st = 0;
    lorvix::XSGLOG(id, v, st);
    return st == 0 ? v : 12345;
  }

  std::int32_t member_ = 0;
};

TEST_F(MadeLabels, EndsMidpointAndSectionsOfTheSegmentsAtThePositions) {
  // The ends take their own joint; 0.5 the member; 0.1 lies in the first
  // segment, 0.25 on the first boundary (the first segment does not end
  // beyond it, so the second's), 0.4 in the second and 0.8 in the last.
  ValuesList({0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.0f});
  Text("Check", "Code check");
  Text("MemNam", "MEMBER01");
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_TRUE(Lines().empty());
  // Joint and member labels have a word in the first 8 columns and the name right-adjusted in the
  // next 8: "Joint   " and "    J101" make 16 characters. Section labels join word and name with a
  // dash.
  EXPECT_THAT(List("RelNam", 16), ElementsAre("Joint       J101", "Section-P1", "Section-P2", "Section-P2",
                                              "Member  MEMBER01", "Section-P3", "Joint       J207"));
  // Along the 10 of the member: 0, 1, 2.5, 4, 5, 8, 10.
  EXPECT_THAT(ShownColumn("Absolute"),
              Pointwise(FloatNear(1e-5f), std::vector<float>{0.0f, 1.0f, 2.5f, 4.0f, 5.0f, 8.0f, 10.0f}));
  EXPECT_THAT(ShownColumn("Relative"), ElementsAre(0.0f, 0.1f, 0.25f, 0.4f, 0.5f, 0.8f, 1.0f));
  EXPECT_EQ(Toggle("End-1"), strlib::kTrue);
  EXPECT_EQ(Toggle("End-2"), strlib::kTrue);
  EXPECT_EQ(Toggle("Midspan"), strlib::kTrue);
}

TEST_F(MadeLabels, OneEndOnlyTurnsOnItsOwnToggle) {
  // 0.7 lies beyond the second boundary, in the last segment.
  struct Case {
    std::vector<float> values;
    std::vector<std::string> labels;
    std::string on, off;
  };
  const Case cases[] = {{{0.0f, 0.7f}, {"Joint       J101", "Section-P3"}, "End-1", "End-2"},
                        {{0.7f, 1.0f}, {"Section-P3", "Joint       J207"}, "End-2", "End-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    // Without this the toggle turned on by one case would still be on in the next, and the check
    // that the other end stays without a value would fail.
    for (std::string_view id : {"End-1", "End-2", "Midspan"}) Clear(id);
    ValuesList(c.values, "MEM.FCK");
    Text("Check", "Fatigue check");
    Text("MemNam", "MEMBER01");
    EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
    EXPECT_THAT(List("FatRelNam", 16), ::testing::ElementsAreArray(c.labels));
    EXPECT_EQ(Toggle(c.on), strlib::kTrue);
    EXPECT_EQ(Toggle(c.off), 12345);
    EXPECT_EQ(Toggle("Midspan"), 12345);
  }
}

TEST_F(CheckPositions, RefusalsAndMessages) {
  const std::int32_t m = Straight("MEMBER01", 12.0f);
  Text("MemNam", "MEMBER09");
  Text("Check", "Code check");
  Text("Distr", "Default");
  EXPECT_EQ(Pos("Ass+Pos+Upd"), 0);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER09 does not exist."));
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("Member MEMBER09 does not exist."));
  Text("MemNam", "MEMBER01");
  Text("Check", "Fatigue check");
  Text("FatDis", "Weld");
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 1);
  EXPECT_THAT(Lines(), ElementsAre("KCMPOS Single Weld position not yet implemented."));
  // A member without a list gets one.
  Text("FatDis", "Relative");
  Column("FatRelative", {0.0f, 1.0f});
  Labels("FatRelNam", {"A", "B"});
  EXPECT_EQ(Pos("Ass+Pos+Acc"), 0);
  EXPECT_THAT(Texts(m, "MEM.FCK", "POS.SNC"), ElementsAre("RYX-X", "RYX-X"));
  Lines();
  // An unknown action is reported but is no failure: the status stays 0. Cha+Pos+Upd passes
  // without a message.
  EXPECT_EQ(Pos("Ass+Pos+Xyz"), 0);
  EXPECT_THAT(Lines(), ElementsAre("KCMPOS Action not implemented: Ass+Pos+Xyz"));
  EXPECT_EQ(Pos("Cha+Pos+Upd"), 0);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace modtest
