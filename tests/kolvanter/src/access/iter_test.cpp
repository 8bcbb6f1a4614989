// Selection iterators and the chord and brace topology at joints.
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/kvcset.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::MEMEND;
using kolvanter::access::MEMFST;
using kolvanter::access::MEMNXT;

// Two joints 10 apart along x, joined by four members of the same section; M9 is then marked
// deleted. Topology and SortKeyDb build on the same model, so a joint or member added here changes
// the walks, the joint count and the row count expected further down.
class Iterators : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    // The current selection lives in the global kvcset and outlasts a walk, so without the reset a
    // set opened by one test would be the starting selection of the next.
    kolvanter::access::KvcsetResetForTest();
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    m1 = Member("      M1", j1, j2, {{1, 10, "      P1", "    S355"}});
    gone = Member("      M9", j1, j2, {{2, 10, "      P1", "    S355"}});
    // A key of -1 marks the member as deleted while its record stays in place. The selection walks
    // and MEMELM pass over it, but the joint listing of GTJCBL still counts it.
    dbx::PutInt(dbx::Resolve("MEM.KEY"), gone, -1);
    m2 = Member("      m2", j1, j2, {{3, 10, "      P1", "    S355"}});
    m3 = Member("     M10", j1, j2, {{4, 10, "      P1", "    S355"}});
  }
  // Collects the records of a walk that MEMFST has already started, up to the -1 that ends it. The
  // guard turns an iterator that never ends into a list of 100 records, which fails the comparison
  // instead of hanging. Closing with MEMEND is left to the caller.
  static std::vector<std::int32_t> Walk() {
    std::vector<std::int32_t> v;
    for (int guard = 0; guard < 100; ++guard) {
      std::int32_t r = 0;
      MEMNXT(r);
      if (r == -1) break;
      v.push_back(r);
    }
    return v;
  }
  std::int32_t j1 = 0, j2 = 0, m1 = 0, m2 = 0, m3 = 0, gone = 0;
};

TEST_F(Iterators, CurrentWithoutDefaultSetIsEveryMember) {
  // The 9 is no status the test expects, so a call that leaves the argument untouched cannot pass
  // for a success.
  std::int32_t st = 9;
  MEMFST(" CURRENT", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Walk(), (std::vector<std::int32_t>{m1, m2, m3}));
  MEMEND();
  // A one-blank name is the current selection too.
  MEMFST(" ", st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Walk().size(), 3u);
  MEMEND();
}

TEST_F(Iterators, JointsNeedASelection) {
  std::int32_t st = 9;
  // Members fall back to the whole model when nothing is selected; joints do not, and the same
  // name fails here.
  kolvanter::access::JNTFST(" CURRENT", st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Joints is not defined.", "Select them first with SELECT JOINTS."}));
  kolvanter::access::JNTFST("     ALL", st);
  EXPECT_EQ(st, 0);
  std::int32_t r = 0, n = 0;
  for (kolvanter::access::JNTNXT(r); r != -1; kolvanter::access::JNTNXT(r)) ++n;
  EXPECT_EQ(n, 2);
  kolvanter::access::JNTEND();
}

TEST_F(Iterators, SingleMemberOnceThenEnd) {
  std::int32_t st = 0;
  MEMFST("      M1", st);
  // For a single member the status is its record number, not the 0 that a set or the current
  // selection gives.
  EXPECT_EQ(st, m1);
  EXPECT_EQ(Walk(), (std::vector<std::int32_t>{m1}));
  // "current" in lower case is a name.
  MEMFST(" current", st);
  EXPECT_EQ(st, -1);
}

TEST_F(Iterators, UnknownNameLeavesTheSelectionUndefined) {
  std::int32_t st = 0;
  MEMFST("  NOSUCH", st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Member   NOSUCH does not exist."}));
  // The failed lookup has changed the state: on a fresh start this call would walk every member,
  // now it reports that nothing is selected.
  MEMFST(" CURRENT", st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Members is not defined.", "Select them first with SELECT MEMBERS."}));
  // "     ALL" makes the current selection known again.
  MEMFST("     ALL", st);
  MEMEND();
  MEMFST(" CURRENT", st);
  EXPECT_EQ(st, 0);
  MEMEND();
}

TEST_F(Iterators, NamedSetInNameOrderBecomesCurrent) {
  // The members are handed over in the reverse of the expected order, so a walk that merely kept
  // the order given would fail.
  const std::int32_t iset = MemberSet("   BRACE", {m3, m2, m1});
  std::int32_t st = 9;
  MEMFST("   BRACE", st);
  EXPECT_EQ(st, 0);
  // Blank before digits, lower case with upper case: M1, m2, M10.
  EXPECT_EQ(Walk(), (std::vector<std::int32_t>{m1, m2, m3}));
  strlib::Logical in = 0;
  kolvanter::access::MEMLST(m2, in);
  EXPECT_EQ(in, strlib::kTrue);
  kolvanter::access::MEMLST(gone, in);
  EXPECT_EQ(in, strlib::kFalse);
  MEMEND();
  // The set stays the current selection after MEMEND; closing the walk does not clear it.
  EXPECT_EQ(kolvanter::access::kvcset.ismem, iset);
}

TEST_F(Iterators, RefusedSetOpenFailsTheFirstCall) {
  MemberSet("   BRACE", {m1});
  std::vector<std::int32_t> open;
  // Three opens are held before the call, which is enough for MEMFST to be refused its own and to
  // report -1 at once, before any MEMNXT.
  for (int i = 0; i < 3; ++i) {
    const std::int32_t s = MemberSet("   OTHER", {m2});
    ds::DMOPEN(s);
    open.push_back(s);
  }
  Lines();
  std::int32_t st = 0;
  MEMFST("   BRACE", st);
  EXPECT_EQ(st, -1);
  for (std::int32_t s : open) ds::DMCLOS(s);
}

TEST_F(Iterators, LoadCaseNames) {
  std::int32_t st = 0;
  kolvanter::access::RESFST("     ALL", st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Loadcase      ALL does not exist."}));
  // The spelling matters: in capitals the word was looked up as the name of a load case, while
  // this form is not and gets the message about the missing selection.
  kolvanter::access::RESFST("     All", st);
  EXPECT_EQ(st, -1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A Selection of Load cases is not defined.", "Select them first with SELECT LOAD-CASE."}));
  EXPECT_EQ(Current(), 2);
}

TEST(SortKey, NamesSortCaseBlindAndNumbersInOrder) {
  // The key of a name field read through a scratch record.
  struct Key {
    std::int32_t a, b;
    bool operator<(const Key& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  auto key = [](std::string_view n) {
    // Four characters go into each word, the first in the highest byte, so comparing the two words
    // in turn compares the names from left to right.
    std::uint32_t k[2] = {0, 0};
    for (int i = 0; i < 8; ++i) {
      std::uint32_t c = static_cast<unsigned char>(n[static_cast<std::size_t>(i)]);
      // Folds lower case onto upper case: m is 109 and becomes 77, the code of M. Blanks and
      // digits lie below 96 and stay as they are.
      if (c >= 96) c -= 32;
      k[i / 4] = k[i / 4] * 256u + c;
    }
    return Key{static_cast<std::int32_t>(k[0]), static_cast<std::int32_t>(k[1])};
  };
  EXPECT_EQ(key("    ABCD"), key("    abcd"));
  // The first words are equal, four blanks each, so the second decides: 0x20202039 for 9 is below
  // 0x20203132 for 12, because a blank sorts before a digit. This holds only for names set flush
  // right.
  EXPECT_TRUE(key("       9") < key("      12"));
  EXPECT_TRUE(key("      12") < key("     100"));
}

class SortKeyDb : public Iterators {};

TEST_F(SortKeyDb, KeyFromTheRecordsName) {
  std::int32_t fld = dbx::Resolve("MEM.NAM").fld, tab = dbx::Resolve("MEM").tab;
  std::array<std::int32_t, 2> k1{}, k2{};
  kolvanter::access::NAMKEY(2, 0, tab, m1, &fld, k1);
  // M2 is a record of its own beside m2, so equal keys do not mean the same member.
  const std::int32_t up = Member("      M2", j1, j2, {{5, 10, "      P1", "    S355"}});
  kolvanter::access::NAMKEY(2, 0, tab, m2, &fld, k1);
  kolvanter::access::NAMKEY(2, 0, tab, up, &fld, k2);
  EXPECT_EQ(k1, k2);
  EXPECT_EQ(k1[0], 0x20202020);
  EXPECT_EQ(k1[1], 0x20204D32);
}

// ---- topology ------------------------------------------------------------------

class Topology : public Iterators {};

TEST_F(Topology, AngleOfMembersOnTheSameJoints) {
  float c = 0;
  kolvanter::access::GTMANG(m1, m2, j1, c);
  EXPECT_EQ(c, 1.0f);
  const std::int32_t j3 = Joint("    J103", {-10, 0, 0}), j4 = Joint("    J104", {0, 10, 0});
  // A1 has its end 2 at J101. From end 1 to end 2 it points along +x like M1, which would give +1;
  // the expected -1 shows that both directions are taken away from the joint.
  const std::int32_t a = Member("      A1", j3, j1, {{6, 10, "      P1", "    S355"}});
  const std::int32_t b = Member("      B1", j1, j4, {{7, 10, "      P1", "    S355"}});
  kolvanter::access::GTMANG(m1, a, j1, c);
  EXPECT_FLOAT_EQ(c, -1.0f);
  kolvanter::access::GTMANG(m1, b, j1, c);
  EXPECT_NEAR(c, 0.0f, 1e-7);
}

TEST_F(Topology, MemberOfAnElementAndCanRunAtAnEnd) {
  std::int32_t m = 0;
  kolvanter::access::MEMELM(3, m);
  EXPECT_EQ(m, m2);
  kolvanter::access::MEMELM(2, m);  // only in a deleted member
  EXPECT_EQ(m, -1);
  // A chord with a thicker can at end 1: the run of its two can segments.
  Tube("      PC", 1.0f, 0.08f);
  // The can run is 1 + 0.5 = 1.5 long. The last segment is 1.5 long as well, so it is the
  // thicknesses, 0.08 for the can and 0.05 for the section after it, that prove the right end was
  // measured.
  const std::int32_t c = Member("      CH", j1, j2,
                                {{11, 1, "      PC", "    S355"}, {-11, 0.5f, "      PC", "    S355"},
                                 {12, 7, "      P1", "    S355"}, {13, 1.5f, "      P1", "    S355"}});
  std::int32_t flag = 9;
  float len = 0;
  std::array<float, 2> d{}, t{};
  kolvanter::access::MEMLSG(c, 0.0f, flag, len, d, t);
  EXPECT_EQ(flag, -1);
  EXPECT_FLOAT_EQ(len, 1.5f);
  EXPECT_FLOAT_EQ(t[0], 0.08f);
  EXPECT_FLOAT_EQ(t[1], 0.05f);
  kolvanter::access::MEMLSG(m1, 0.0f, flag, len, d, t);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(len, 0.0f);
}

TEST_F(Topology, BraceFootprintOnTheChord) {
  // The chord M1 runs from J101 along x; braces leave J101 at 90, 45 and
  // 9 degrees.
  auto brace = [&](std::string_view name, float deg) {
    const float r = deg * 3.1415927f / 180.0f;
    // The far joint is named after the last two characters of the brace, so these must differ from
    // brace to brace.
    const std::int32_t j = Joint(strlib::Padded("  J" + std::string(name.substr(name.size() - 2)), 8),
                                 {5.0f * std::cos(r), 5.0f * std::sin(r), 0});
    return Member(name, j1, j, {{20, 5, "      P1", "    S355"}});
  };
  const float dc = 1.0f, db = 0.5f;
  struct Case {
    std::string_view name;
    float deg;
    std::int32_t status;
    float o1, o2;
  } cases[] = {
      {"     B90", 90.0f, 0, db / 2, -db / 2},
      {"     B45", 45.0f, 0, dc / 2 + (db / 2) / std::sin(0.7853982f),
       dc / 2 - (db / 2) / std::sin(0.7853982f)},
      {"     B09", 9.0f, -8, 0, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t b = brace(c.name, c.deg);
    std::array<float, 2> out = {9, 9};
    std::int32_t st = 0;
    kolvanter::access::MEMJGE(b, m1, j1, db, dc, out, st);
    EXPECT_EQ(st, c.status) << c.name;
    EXPECT_NEAR(out[0], c.o1, 1e-4) << c.name;
    EXPECT_NEAR(out[1], c.o2, 1e-4) << c.name;
  }
  std::array<float, 2> out{};
  std::int32_t st = 0;
  // m2 lies on the line of the chord itself; an angle of zero has its own status, -6, apart from
  // the -8 of a flat brace.
  kolvanter::access::MEMJGE(m2, m1, j1, db, dc, out, st);
  EXPECT_EQ(st, -6);
  const std::array<float, 3> o = {0, 0, 0}, x = {1, 0, 0}, mx = {-2, 0, 0}, y = {0, 3, 0};
  // The first point is the apex. A vector of no length has no direction, and the answer is then 0;
  // the other results are in degrees and do not depend on the lengths 2 and 3.
  EXPECT_EQ(kolvanter::access::VECANG(o, o, x), 0.0f);
  EXPECT_EQ(kolvanter::access::VECANG(o, x, mx), 180.0f);
  EXPECT_FLOAT_EQ(kolvanter::access::VECANG(o, x, y), 90.0f);
  const std::array<float, 9> ax = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float theta = 5, phi = 5;
  // With the brace along the chord the two axes span no plane to measure the turn from, and both
  // angles come back as 0.
  kolvanter::access::BRCPHI(ax, ax, theta, phi);
  EXPECT_EQ(theta, 0.0f);
  EXPECT_EQ(phi, 0.0f);
}

TEST_F(Topology, BraceAnglesAndSectionRecords) {
  const std::int32_t j3 = Joint("    J103", {0, 5, 0});
  const std::int32_t b = Member("      BY", j1, j3, {{30, 5, "      P1", "    S355"}});
  Cosines(m1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  Cosines(b, {0, 1, 0, -1, 0, 0, 0, 0, 1});
  float phi = 0, theta = 0, psi = 9;
  kolvanter::access::BRCANG(j1, b, m1, phi, theta, psi);
  EXPECT_NEAR(theta, 1.5707964f, 1e-6);
  EXPECT_NEAR(psi, 0.0f, 1e-6);  // along the chord's local y
  const std::array<float, 2> rel = {0.0f, 1.0f};
  std::array<std::int32_t, 2> dir{}, adr{};
  kolvanter::access::KGMADR("SEC", b, 2, rel, dir, adr);
  EXPECT_EQ(dir, (std::array<std::int32_t, 2>{2, 2}));
  std::int32_t ires = 0, d = 0, a = 0;
  // The member has one segment, so both of its ends must lead to the very record that is found
  // here by the section name.
  kolvanter::access::KGCADR("SEC", "      P1", d, a, ires);
  EXPECT_EQ(adr[0], a);
  kolvanter::access::KGMADR("MAT", b, 2, rel, dir, adr);
  EXPECT_GT(adr[1], 0);
}

TEST_F(Topology, AlignedChordKeepsTheFirstOfEqualCandidates) {
  const std::vector<std::int32_t> list = {m1, m2};
  std::int32_t best = 0, st = 0, flag = 0;
  float d = 0, t = 0;
  // The third argument is the position in the list, counted from 1. The best position, its
  // diameter and its thickness are carried from call to call, so the candidates must be passed in
  // order with the same variables.
  kolvanter::access::SETCHO(j1, list, 1, 1, best, d, t, st, flag);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(best, 1);
  kolvanter::access::SETCHO(j1, list, 2, 1, best, d, t, st, flag);
  EXPECT_EQ(st, -2);
  EXPECT_EQ(best, 1);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), m2, 2)[0], -2);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("JNT.CHO"), j1, 2), (std::vector<std::int32_t>{-1, m1}));
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("JNT.CH2"), j1, 2)[1], m1);
  // A wider candidate wins and the earlier one becomes -2.
  Tube("      P9", 2.0f, 0.05f);
  const std::int32_t wide = Member("      W1", j1, j2, {{8, 10, "      P9", "    S355"}});
  const std::vector<std::int32_t> list2 = {m1, wide};
  // No call is made for position 1 of the new list: best, d and t still describe M1 from above,
  // and M1 heads this list too.
  kolvanter::access::SETCHO(j1, list2, 2, 1, best, d, t, st, flag);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(dbx::GetInts(dbx::Resolve("MEM.STA"), m1, 2)[0], -2);
}

TEST_F(Topology, BracesAndListingRows) {
  const std::int32_t j3 = Joint("    J103", {5, 5, 0});
  Tube("      PB", 1.2f, 0.02f);
  const std::int32_t brace = Member("      B1", j1, j3, {{9, 7, "      PB", "    S355"}}, {2, 0});
  std::int32_t sta = 2, cho = m1;
  kolvanter::access::MENDST("PUT", j1, brace, sta, cho);
  // Cleared so that the values checked next can only come from the record.
  sta = cho = 0;
  kolvanter::access::MENDST("GET", j1, brace, sta, cho);
  EXPECT_EQ(sta, 2);
  EXPECT_EQ(cho, m1);
  std::array<std::int32_t, 80> br{}, ch{};
  std::array<float, 80> br_rel{}, ch_rel{};
  std::int32_t n = 0;
  // Only the end with status 2 counts as a brace, so the other members at J101 are left out.
  kolvanter::access::GTJBRC(j1, n, br, br_rel, ch, ch_rel);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(br[0], brace);
  EXPECT_EQ(ch[0], m1);
  EXPECT_EQ(br_rel[0], 0.0f);
  // The joint's chord is M1: the listing starts with it.
  std::vector<std::int32_t> jc = {m1, -1};
  std::int32_t two = 2;
  const dbx::Fld f = dbx::Resolve("JNT.CHO");
  ds::DSIA01(ds::JPUT, f.tab, j1, f.fld, jc, 2, two);
  kolvanter::access::ChordBraceRows rows;
  std::string jname(8, ' ');
  kolvanter::access::GTJCBL(j1, jname, n, rows);
  EXPECT_EQ(n, 5);  // M1, M9, m2, M10, B1
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].type, "CHORD");
  EXPECT_EQ(rows[0].member, "      M1");
  EXPECT_FLOAT_EQ(rows[0].diameter, 1.0f);
  EXPECT_FLOAT_EQ(rows[0].yield, 355.0f);
  EXPECT_EQ(rows[4].type, "BRACE");
  EXPECT_EQ(rows[4].chord, "      M1");
  // Empties the message buffer, so that the three lines counted below are those of BCDWRN alone.
  Lines();
  kolvanter::access::BCDWRN(rows);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The ratio is 1.2 / 1.0, a brace wider than its chord.
  EXPECT_EQ(lines[1], "Warning - Brace/Chord diameter for Brace       B1 is...   1.200");
  // A joint with one member lists one "LEG" row.
  kolvanter::access::GTJCBL(j3, jname, n, rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "LEG");
}

}  // namespace
}  // namespace acctest
