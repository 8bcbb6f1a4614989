// Selection of joints and members by connection, section, material, chord
// and brace status, can, stub, cone and pile.
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/select/select_fixture.h"

namespace seltest {
namespace {

using Lines_ = std::vector<std::string>;
using Body = void (*)(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t&);

// Three chords in line along X, J1 - J2 - J3, the first with a can at J2
// and one from J3 on to J5 with a can at J3; braces from J4 to J2 (one
// plain, one with a stub) and to J3 (status 3, with a stub), and one of
// status 4 from J1; a chord of one segment from J5, a member of two
// segments, cone members, a pile, a member with one end unset and a
// deleted member with everything.
class AttributeSelection : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    Material("    S420");
    Tube("      P2", 0.8f, 0.04f);
    Tube("     CAN", 1.2f, 0.08f);
    Tube("   STUB1", 0.8f, 0.06f);
    Tube("  C1_001", 1.0f, 0.05f);
    j1 = Joint("      J1", {0, 0, 0});
    j2 = Joint("      J2", {10, 0, 0});
    j3 = Joint("      J3", {20, 0, 0});
    j4 = Joint("      J4", {10, 5, 0});
    j5 = Joint("      J5", {30, 0, 0});
    const std::string p1 = "      P1", s = "    S355";
    c1 = Member("      C1", j1, j2, {{0, 0, p1, s}, {1, 9, p1, s}, {0, 1, "     CAN", s}}, {1, 1});
    c2 = Member("      C2", j2, j3, Plain(2), {1, 1});
    bx = Member("      BX", j4, j2, Plain(3), {0, 2});
    b1 = Member("      B1", j4, j2, {{0, 0, p1, s}, {4, 5, p1, s}, {0, 0.5f, "   STUB1", s}}, {0, 2});
    b3 = Member("      B3", j4, j3, {{0, 0, p1, s}, {5, 5, p1, s}, {0, 0.5f, "   STUB1", s}}, {0, 3});
    b4 = Member("      B4", j1, j4, Plain(6), {4, 0});
    one = Member("     ONE", j5, j4, {{7, 5, "      P2", s}}, {1, 0});
    cx = Member("      CX", j3, j5, {{0, 1, "     CAN", s}, {8, 9, p1, s}, {0, 0, p1, s}}, {1, 1});
    two = Member("     TWO", j1, j5, {{9, 5, "      P2", s}, {10, 5, "      P2", s}});
    k1 = Member("      K1", j1, j3, Plain(11));
    Second(k1, {"", "  C1_001", ""});
    k2 = Member("      K2", j1, j3, Plain(12));
    Second(k2, {"", "", "C2_END"});
    k3 = Member("      K3", j1, j3, Plain(13));
    Second(k3, {"", "   XC1_A", ""});
    pile = Member("    PILE", j1, j4,
                  {{0, 0, p1, "    S420"}, {14, 9, "      P2", "    S420"}, {0, 0, p1, "    S420"}});
    Second(pile, {"PIL-CONC", "", ""});
    loose = Member("      LZ", j1, -1, Plain(15));
    dead = Member("    DEAD", j2, j3, {{0, 1, "     CAN", s}, {16, 9, "      P2", "    S420"}, {0, 1, p1, s}},
                  {1, 2});
    Second(dead, {"PIL-CONC", "  C1_X", ""});
    Delete("MEM.KEY", dead);
  }
  static std::vector<Segment> Plain(std::int32_t element) {
    return {{0, 0, "      P1", "    S355"}, {element, 10, "      P1", "    S355"},
            {0, 0, "      P1", "    S355"}};
  }
  static void Second(std::int32_t mem, const std::vector<std::string>& names) {
    const dbx::Fld se2 = dbx::Resolve("MEM.SE2");
    std::string chars;
    for (const auto& n : names) chars += strlib::Padded(n, 8);
    std::int32_t n = static_cast<std::int32_t>(names.size()), nc = 8;
    ds::DSCA01(ds::JPUT, se2.tab, mem, se2.fld, ds::DsTexts{chars, 8}, n, n, nc);
  }
  static void Hide(std::string_view field, std::string_view name) {
    const dbx::Fld key = dbx::Resolve(std::string(field) + ".NAM");
    dbx::PutInt(dbx::Resolve(std::string(field) + ".VIS"), dbx::FindByName(key, name), 1);
  }
  // The records the body selects into the member or joint set for NAME in
  // field IDENT (none put when NAME is null), with the status it returns.
  Recs Run(Body body, bool joints, const char* ident, const char* name, std::int32_t& st,
           std::int32_t in = 0) {
    ClearFields();
    if (name != nullptr) Text(ident, name);
    st = in;
    body("Include", joints ? jset : mset, 2, 0, st);
    Recs got = joints ? Joints() : Members();
    ds::DMCLRT(joints ? jset : mset, 2, 0, joints ? jtab : mtab);
    return got;
  }
  std::int32_t j1 = 0, j2 = 0, j3 = 0, j4 = 0, j5 = 0;
  std::int32_t c1 = 0, c2 = 0, bx = 0, b1 = 0, b3 = 0, b4 = 0, one = 0, cx = 0, two = 0, k1 = 0,
               k2 = 0, k3 = 0, pile = 0, loose = 0, dead = 0;
};

TEST_F(AttributeSelection, WhatEachBodySelects) {
  struct Case {
    const char* what;
    Body body;
    bool joints;
    const char* ident;
    const char* name;
    Recs want;
  };
  const Case cases[] = {
      // The first chord at a joint decides; a named section needs no can.
      {"joint can, empty", kolvanter::select::KSJCAN, true, "JntCan", nullptr, {j2}},
      {"joint can, blank", kolvanter::select::KSJCAN, true, "JntCan", "", {j2}},
      {"joint can, named", kolvanter::select::KSJCAN, true, "JntCan", "P1", {j1, j3}},
      {"joint can, one segment named", kolvanter::select::KSJCAN, true, "JntCan", "P2", {j5}},
      // Every brace end of status 2 or more at the joint.
      {"joint stub", kolvanter::select::KSJSTB, true, "JntStub", "*", {j2, j3}},
      {"joint stub, named", kolvanter::select::KSJSTB, true, "JntStub", "STUB1", {j2, j3}},
      {"chords", kolvanter::select::KSMCHO, false, "", nullptr, {c1, c2, one, cx}},
      {"braces", kolvanter::select::KSMBRA, false, "", nullptr, {bx, b1}},
      // One entry, or any of three or more; two entries never.
      {"section", kolvanter::select::KSMSEC, false, "Sec", "P2", {one, pile}},
      {"material", kolvanter::select::KSMMAT, false, "Mat", "S420", {pile}},
      {"member can", kolvanter::select::KSMCAN, false, "Can", "All", {c1, cx}},
      {"member can, named", kolvanter::select::KSMCAN, false, "Can", "CAN", {c1, cx}},
      {"member can, one segment named", kolvanter::select::KSMCAN, false, "Can", "P2", {one}},
      {"member stub", kolvanter::select::KSMSTB, false, "Stub", "ALL", {b1}},
      {"cone", kolvanter::select::KSMCON, false, "Cone", "ALL", {k1, k2}},
      {"cone, named", kolvanter::select::KSMCON, false, "Cone", "C1_001", {k1}},
      {"pile", kolvanter::select::KSMPIL, false, "Pile", "*", {pile}},
      {"pile, named", kolvanter::select::KSMPIL, false, "Pile", "P2", {pile}},
      {"pile, other section", kolvanter::select::KSMPIL, false, "Pile", "CAN", {}},
      {"connected to member", kolvanter::select::KSJMEM, true, "MemCon", "C1", {j1, j2}},
      {"connected to joint", kolvanter::select::KSMJNT, false, "JntCon", "J2", {c1, c2, bx, b1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t st = 0;
    EXPECT_EQ(Run(c.body, c.joints, c.ident, c.name, st), c.want);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(Lines(), Lines_{});
  }
}

TEST_F(AttributeSelection, NamesThatSelectNothing) {
  Hide("SEC", "     CAN");
  struct Case {
    const char* what;
    Body body;
    bool joints;
    const char* ident;
    const char* name;
    std::int32_t status;
    Lines_ lines;
  };
  const Case cases[] = {
      {"deleted section", kolvanter::select::KSMSEC, false, "Sec", "CAN", 1,
       {"Section      CAN has been deleted."}},
      {"unknown section", kolvanter::select::KSMSEC, false, "Sec", "NOSUCH", 1,
       {"Section   NOSUCH does not exist."}},
      {"no section", kolvanter::select::KSMSEC, false, "Sec", nullptr, 1, {"Section Name is not specified."}},
      {"no material", kolvanter::select::KSMMAT, false, "Mat", "", 1, {"Material Name is not specified."}},
      {"unknown material", kolvanter::select::KSMMAT, false, "Mat", "S999", 1,
       {"Material     S999 does not exist."}},
      {"unknown can", kolvanter::select::KSJCAN, true, "JntCan", "NOSUCH", 1,
       {"Section   NOSUCH does not exist."}},
      // An empty field is looked up like a name.
      {"empty can", kolvanter::select::KSMCAN, false, "Can", nullptr, 1,
       {"Section          does not exist."}},
      {"empty cone", kolvanter::select::KSMCON, false, "Cone", "", 1,
       {"Section          does not exist."}},
      {"unknown member", kolvanter::select::KSJMEM, true, "MemCon", "NOSUCH", 1,
       {"Member   NOSUCH does not exist."}},
      {"empty member", kolvanter::select::KSJMEM, true, "MemCon", nullptr, 1, {}},
      {"no joint selection", kolvanter::select::KSMJNT, false, "JntCon", nullptr, 1,
       {"A Selection of Joints is not defined.", "Select them first with SELECT JOINTS."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t st = 0;
    EXPECT_EQ(Run(c.body, c.joints, c.ident, c.name, st), Recs{});
    EXPECT_EQ(st, c.status);
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(AttributeSelection, DeletedMaterialOrStubSectionIsReportedAndStillSelects) {
  Hide("MAT", "    S420");
  Hide("SEC", "   STUB1");
  std::int32_t st = 0;
  EXPECT_EQ(Run(kolvanter::select::KSMMAT, false, "Mat", "S420", st), (Recs{pile}));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Lines(), Lines_{"Material     S420 has been deleted."});
  EXPECT_EQ(Run(kolvanter::select::KSJSTB, true, "JntStub", "STUB1", st), (Recs{j2, j3}));
  EXPECT_EQ(Lines(), Lines_{"Section    STUB1 has been deleted."});
}

TEST_F(AttributeSelection, ReadErrorsOfTheNameField) {
  struct Case {
    const char* what;
    Body body;
    const char* ident;
    std::int32_t status;  // 0: the read's own status
    const char* line;
  } const cases[] = {
      {"joint can", kolvanter::select::KSJCAN, "JntCan", 1, "KSJCAN Error from Lorvix  ISTAT: "},
      {"member can", kolvanter::select::KSMCAN, "Can", 1, "KSMCAN Error from Lorvix  ISTAT: "},
      {"section", kolvanter::select::KSMSEC, "Sec", 0, "KSMSEC Error from Lorvix  ISTAT: "},
      {"connected member", kolvanter::select::KSJMEM, "MemCon", 0, "KSJMEM Error from Lorvix  STATUS: "},
      {"connected joint", kolvanter::select::KSMJNT, "JntCon", 0, "KSMJNT Error from Lorvix  STATUS: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearFields();
    Real(c.ident, 2.5f);
    std::int32_t st = 0;
    c.body("Include", jset, 2, 0, st);
    const Lines_ lines = Lines();
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    ASSERT_EQ(last.substr(0, std::string_view(c.line).size()), c.line);
    const int read = std::stoi(last.substr(std::string_view(c.line).size()));
    EXPECT_LT(read, 0);
    EXPECT_EQ(st, c.status != 0 ? c.status : read);
    EXPECT_EQ(Joints(), Recs{});
    EXPECT_EQ(Members(), Recs{});
  }
}

TEST_F(AttributeSelection, ChordAndBraceBodiesNeedTheMemberTable) {
  Dir(1);
  const std::pair<Body, std::string> bodies[] = {{kolvanter::select::KSMCHO, "KSMCHO"},
                                                 {kolvanter::select::KSMBRA, "KSMBRA"}};
  for (const auto& [body, name] : bodies) {
    std::int32_t st = 0;
    body("Include", mset, 2, 0, st);
    EXPECT_EQ(st, 1);
    const Lines_ lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 20), name + " Error ISTAT: ");
  }
  Dir(2);
}

TEST_F(AttributeSelection, StatusAfterTheWalk) {
  // The section, material, chord and brace bodies return what the last
  // redraw left; the others leave the caller's status.
  std::int32_t st = 0;
  Run(kolvanter::select::KSMCHO, false, "", nullptr, st, 5);
  EXPECT_EQ(st, 0);
  Run(kolvanter::select::KSMSEC, false, "Sec", "P2", st, 5);
  EXPECT_EQ(st, 0);
  Run(kolvanter::select::KSMCAN, false, "Can", "ALL", st, 5);
  EXPECT_EQ(st, 5);
  Run(kolvanter::select::KSJCAN, true, "JntCan", "ALL", st, 5);
  EXPECT_EQ(st, 5);
}

TEST_F(AttributeSelection, ConnectedToAMemberSetAndAStopHalfway) {
  // A set of members gives the end joints of each, and becomes the
  // current member selection.
  std::int32_t iset = NewSet(mtab);
  for (std::int32_t m : {b1, one}) ds::DMADDO(iset, 2, 0, mtab, m);
  dbx::PutText(dbx::Resolve("SET.NAM"), iset, "   BRSET", 8);
  std::int32_t st = 0;
  EXPECT_EQ(Run(kolvanter::select::KSJMEM, true, "MemCon", "BRSET", st), (Recs{j2, j4, j5}));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(kolvanter::access::kvcset.ismem, iset);
  EXPECT_EQ(kolvanter::access::kvcset.lomem, 0) << "the iteration is closed";
  // A member with an unset end stops the walk and keeps what came before
  // it (the set is walked in name order: B1, LZ, ONE).
  ds::DMADDO(iset, 2, 0, mtab, loose);
  EXPECT_EQ(Run(kolvanter::select::KSJMEM, true, "MemCon", "BRSET", st), (Recs{j2, j4}));
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Lines(), Lines_{"Member    BRSET has no Joints."});
  // Exclude takes the joints out again.
  for (std::int32_t j : {j1, j2, j3}) ds::DMADDO(jset, 2, 0, jtab, j);
  ClearFields();
  Text("MemCon", "C1");
  kolvanter::select::KSJMEM("Exclude", jset, 2, 0, st);
  EXPECT_EQ(Joints(), (Recs{j3}));
}

}  // namespace
}  // namespace seltest
