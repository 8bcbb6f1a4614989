// The dialog-field text helpers and the record lookups by name.
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using kolvanter::access::ADJLFT;
using kolvanter::access::INTTXT;
using kolvanter::access::RLTXTL;

TEST(TextHelpers, IntegerNameMatchesRightJustifiedField) {
  std::string t(8, '?');
  // The field starts full of question marks, so the comparison also shows that the blanks on the
  // left are written: 12 becomes six blanks and two digits.
  INTTXT(12, t, 8);
  EXPECT_EQ(t, "      12");
  // A plain TEST has no fixture to clear the store, so the test does it before writing NAME.
  lorvix::StoreResetForTest();
  int st = 0;
  lorvix::XSPTXT("NAME", "12", st);
  std::string f(8, '?');
  kolvanter::access::GTTXTR("NAME", f, st);
  EXPECT_EQ(f, t);
}

TEST(TextHelpers, LabelWordsJoinedWithOptionalValue) {
  struct Case {
    std::size_t len;
    std::string want;
  } cases[] = {{24, "E1-PO-0.5000"}, {16, "E1-PO"}};
  // The label with its value takes 12 characters, yet the field of 16 drops the value: fitting the
  // text alone is not enough to keep it.
  for (const auto& c : cases) {
    std::string t(c.len, '?');
    RLTXTL(strlib::Padded("E1 PO", 16), 0.5f, t);
    EXPECT_EQ(strlib::Trimmed(t), c.want) << c.len;
    EXPECT_EQ(t.size(), c.len);
  }
}

TEST(TextHelpers, TextVectorRightJustified) {
  lorvix::StoreResetForTest();
  int st = 0, ns = 0;
  lorvix::XSPTVC("LIST", "LC1     LC22    ", 8, 2, ns, st);
  // Room for three items of 8 characters with two stored: the count returned is the number stored,
  // and the third slot is left unchecked.
  std::string t(3 * 8, '?');
  std::int32_t n = 0;
  kolvanter::access::GTVTXR("LIST", t, 8, 3, n, st);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(t.substr(0, 16), "     LC1    LC22");
}

TEST(TextHelpers, LeftAdjust) {
  std::string t = "   AB  ";
  ADJLFT(t);
  EXPECT_EQ(t, "AB     ");
  std::string b = "     ";
  ADJLFT(b);
  EXPECT_EQ(b, "     ");
}

class Lookups : public AccessTest {};

TEST_F(Lookups, SectionFallsBackToCommonDirectoryAndRestores) {
  Dir(1);
  const std::int32_t common = Tube("      P1", 1.0f, 0.05f);
  Dir(2);
  std::int32_t idir = 0, iadr = 0, ires = 9;
  // The status starts at 9, which no expectation accepts, so a call that leaves it unset fails.
  kolvanter::access::KGCADR("SEC", "      P1", idir, iadr, ires);
  EXPECT_EQ(ires, 1);
  EXPECT_EQ(idir, 1);
  EXPECT_EQ(iadr, common);
  EXPECT_EQ(Current(), 2);
  kolvanter::access::KGCADR("MEM", "      P1", idir, iadr, ires);
  EXPECT_EQ(ires, -2);
  EXPECT_EQ(iadr, -1);
}

TEST_F(Lookups, HiddenMaterialAndSnCurveOnlyInCommonDirectory) {
  const std::int32_t m = Material("S355");
  dbx::PutInt(dbx::Resolve("MAT.VIS"), m, 1);
  std::int32_t idir = 0, iadr = 0, ires = 9;
  kolvanter::access::KGCADR("MAT", "S355", idir, iadr, ires);
  // A hidden material is still located: status -1 comes with its address, whereas a failed lookup
  // gives -2 and address -1.
  EXPECT_EQ(ires, -1);
  EXPECT_EQ(iadr, m);
  kolvanter::access::KGCADR("SNC", "RYX-X", idir, iadr, ires);
  EXPECT_EQ(ires, 1);
  EXPECT_EQ(idir, 1);
  EXPECT_EQ(Current(), 2);
}

TEST_F(Lookups, UnknownCodeStopsTheProgram) {
  auto call = [] {
    std::int32_t a = 0, b = 0, c = 0;
    kolvanter::access::KGCADR("XYZ", "A", a, b, c);
  };
  // The call runs in a child process, so its exit with code 1 does not end the test run.
  EXPECT_EXIT(call(), ::testing::ExitedWithCode(1), "");
}

TEST_F(Lookups, MemberAndJointNamesFiltered) {
  const std::int32_t j1 = Joint("    J101", {0, 0, 0}), j2 = Joint("    J102", {0, 0, 10});
  const std::int32_t m = Member("      M1", j1, j2, {{1, 10.0f, "P1", "S355"}}, {1, 1});
  std::string n1(8, '?'), n2(8, '?'), n3(8, '?');
  kolvanter::access::GTMNAM(m, n1, n2, n3);
  EXPECT_EQ(n1 + n2 + n3, "      M1    J101    J102");
  EXPECT_EQ(kolvanter::access::GTJNML(j1), "J101    ");
  std::string k(8, '?');
  // Key B gives blanks until MEM.STA is filled below, while key C gives the name without it.
  kolvanter::access::MEMKEY(m, "B", k);
  EXPECT_EQ(k, "        ");
  kolvanter::access::MEMKEY(m, "C", k);
  EXPECT_EQ(k, "      M1");
  std::array<std::int32_t, 2> sta = {1, 2};
  std::int32_t n = 2;
  const dbx::Fld ms = dbx::Resolve("MEM.STA");
  ds::DSIA01(ds::JPUT, ms.tab, m, ms.fld, sta, 2, n);
  kolvanter::access::MEMKEY(m, "B", k);
  EXPECT_EQ(k, "      M1");
  dbx::PutInt(dbx::Resolve("JNT.KEY"), j2, -1);
  kolvanter::access::JNTKEY(j2, k);
  EXPECT_EQ(k, "        ");
  kolvanter::access::JNTKEY(j1, k);
  EXPECT_EQ(k, "    J101");
  // The field still holds J101 from the call before, so blanks here prove that an unknown record
  // clears it.
  kolvanter::access::JNTKEY(99999, k);
  EXPECT_EQ(k, "        ");
}

}  // namespace
}  // namespace acctest
