// Selecting a superelement of a VELKOR results file: the file key table,
// the header list and the header records, laid out byte by byte; damaged
// files give a status, never a wild read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkor/results/byte_file.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {
namespace {

// Integer positions of the sample file.
constexpr std::int64_t kList3 = 200;   // header list of superelement 3
constexpr std::int64_t kList7 = 400;   // of superelement 7
// GCOORD of 3 takes eight header words and a two-entry table, positions 300 to 309, so it ends
// before HIERARCH at 330. Anyone who lengthens a group here must keep such gaps.
constexpr std::int64_t kCoord3 = 300;  // GCOORD of 3
constexpr std::int64_t kHier = 330;    // HIERARCH of 3
constexpr std::int64_t kCoord7 = 500;  // GCOORD of 7
constexpr std::int64_t kForces = 520;  // RVFORCES of 7, compatible form
constexpr std::int64_t kStiff = 1300;  // AMDSTIFF of 7, expanded form

// A one-reference group with `records` (single positions) in its table.
void OneRefGroup(ByteFile& f, std::int64_t P, const std::string& name, std::int64_t code,
                 const std::vector<std::int64_t>& records) {
  const std::int64_t n = static_cast<std::int64_t>(records.size());
  // The table follows three name words and five body words, hence P + 8. The first body word is
  // the body length, and n stands twice because the highest reference and the table size are the
  // same here.
  const std::int64_t table = f.HeaderRecord(P, name, {5, code, P + 8, n, n});
  // Entry r goes to table + r, so the value handed back lies one before the first entry. The
  // entries are single positions, while P and the table position count integers.
  for (std::int64_t r = 1; r <= n; ++r) f.I(table + r, records[static_cast<std::size_t>(r - 1)]);
}

void Record(ByteFile& f, std::int64_t s, std::vector<float> words) {
  for (std::size_t k = 0; k < words.size(); ++k) f.F(s + static_cast<std::int64_t>(k), words[k]);
}

// Superelements 3 and 7, RESULTS entries in that order.
ByteFile TwoSuperelements() {
  ByteFile f;
  f.Results(3, kList3);
  f.Results(7, kList7);
  f.End();
  f.HeaderList(kList3, 3, {kCoord3, kHier});
  OneRefGroup(f, kCoord3, "GCOORD", 21, {1601, 1611});
  // A record starts with its own length in words and its reference, so {5, 1, ...} is five words
  // for reference 1 with three values after them.
  Record(f, 1601, {5, 1, 1.5f, 2.5f, 3.5f});
  Record(f, 1611, {5, 2, -1, -2, -3});
  OneRefGroup(f, kHier, "HIERARCH", 1, {1701});
  Record(f, 1701, {4, 1, 0, 0});
  // The zero leaves slot 2 empty without closing the gap: RVFORCES stays in slot 3, which the
  // selection test checks through IPKEY.
  f.HeaderList(kList7, 7, {kCoord7, 0, kForces, kStiff});
  OneRefGroup(f, kCoord7, "GCOORD", 21, {1801});
  Record(f, 1801, {5, 1, 9, 9, 9});
  // Two references: highest (12, 37), sizes 15 x 40, packed.
  f.HeaderRecord(kForces, "RVFORCES", {5, 2, kForces + 8, 12 * 100000 + 37, 15 * 100000 + 40});
  // Three references in the expanded form, taken word for word.
  f.HeaderRecord(kStiff, "AMDSTIFF", {9, 3, kStiff + 12, 2, 2, 3, 3, 4, 4});
  return f;
}

// Each test builds a file image, puts it on MD-file 1 with Use, selects with Select, and then
// looks at the header table or reads a record through Coord.
class SelectTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    Qiftol(1);
  }
  // Write `f`, close what is open, and open it for input.
  std::string Use(const ByteFile& f) {
    int ierr = 0;
    // The close comes before the write because every image goes to the same file name and the same
    // MD-file number. On the first call of a test nothing is current and the close does nothing.
    CLOS73(0, ierr);
    vk.IERR = 0;
    f.Write("se.qin");
    const std::string status = Open73(1, "se.qin", "READ");
    // Lines from the close and the open are dropped, so that a later Out() holds the lines of the
    // selection alone.
    ClearOut();
    return status;
  }
  // The reference goes both ways: 0 asks for the first superelement, and the number found comes
  // back in ref. -99 is a start value that no case expects.
  static int Select(int& ref) {
    int ierr = -99;
    CSEL73(ref, ierr);
    return ierr;
  }
  // Groups count from 1, so 0 can mean not found. The index is looked up anew after a selection,
  // since releasing headers may move a group.
  static std::int64_t Find(const std::string& name) {
    for (std::int64_t n = 1; n <= vkrslt.nGroups; ++n)
      if (std::string(vkrslt.groupName[static_cast<std::size_t>(n)].trimmed()) == name) return n;
    return 0;
  }
  static std::vector<float> Coord(int ref, int* status = nullptr) {
    std::vector<float> w(10, 0.0f);
    int nwg = 0, ierr = 0;
    const std::vector<int> iref{ref};
    GRES73("GCOORD", nwg, iref, 1, w, 10, ierr);
    if (status) *status = ierr;
    // The vector is cut to the word count reported. A negative count becomes 0, as the cast would
    // otherwise turn it into a huge size.
    w.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    return w;
  }
};

TEST_F(SelectTest, FirstSuperelementThenAnotherOne) {
  ASSERT_EQ(Use(TwoSuperelements()), "RESULTS");
  int ref = 0;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_EQ(ref, 3);
  EXPECT_EQ(Slot(vkrslt.curIn).selSup, 3);
  EXPECT_EQ(Slot(vkrslt.curIn).selSupAddr, kList3);
  const std::int64_t n = Find("GCOORD");
  ASSERT_NE(n, 0);
  EXPECT_EQ(Header(n, Hw::IPHEAD), kCoord3);
  EXPECT_EQ(Header(n, Hw::IPTAB), kCoord3 + 8);
  EXPECT_EQ(Header(n, Hw::NWTAB), 2);
  EXPECT_EQ(Header(n, Hw::NWALL), 2);
  EXPECT_EQ(Header(n, Hw::NRTAB), 21);
  EXPECT_EQ(Header(n, Hw::ISUPEL), 3);
  EXPECT_EQ(Header(n, Hw::ISCAN), 1);
  // Slot n of a header list lies at list + 8 + n, so slot 1 of the list at 200 is 209.
  EXPECT_EQ(Header(n, Hw::IPKEY), kList3 + 3 + 5 + 1);
  EXPECT_EQ(Coord(2), (std::vector<float>{5, 2, -1, -2, -3}));

  ref = 7;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_EQ(Coord(1), (std::vector<float>{5, 1, 9, 9, 9}));
  EXPECT_EQ(Header(Find("GCOORD"), Hw::IPHEAD), kCoord7);
  // The file-wide group of 3 stays.
  ASSERT_NE(Find("HIERARCH"), 0);
  EXPECT_EQ(Header(Find("HIERARCH"), Hw::ISUPEL), 3);
  const std::int64_t f = Find("RVFORCES");
  ASSERT_NE(f, 0);
  // The packed words come apart by 100000: 1200037 gives 12 and 37, and 1500040 gives 15 and 40.
  EXPECT_EQ(Header(f, Hw::NWTAB), 12);
  EXPECT_EQ(Header(f, Hw::NWTAB2), 37);
  EXPECT_EQ(Header(f, Hw::NWALL), 15);
  EXPECT_EQ(Header(f, Hw::NWALL2), 40);
  EXPECT_EQ(Header(f, Hw::IPKEY), kList7 + 3 + 5 + 3);
  const std::int64_t s = Find("AMDSTIFF");
  ASSERT_NE(s, 0);
  const std::vector<std::int64_t> sizes{Header(s, Hw::NWTAB), Header(s, Hw::NWALL), Header(s, Hw::NWTAB2),
                                        Header(s, Hw::NWALL2), Header(s, Hw::NWTAB3), Header(s, Hw::NWALL3)};
  EXPECT_EQ(sizes, (std::vector<std::int64_t>{2, 2, 3, 3, 4, 4}));
}

TEST_F(SelectTest, ReferenceNotInTheFileAndARepeatedSelection) {
  ASSERT_EQ(Use(TwoSuperelements()), "RESULTS");
  int ref = 3;
  ASSERT_EQ(Select(ref), 0);
  // The same reference again reads nothing: the headers stay as they are.
  Header(Find("GCOORD"), Hw::NWTAB) = 99;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_EQ(Header(Find("GCOORD"), Hw::NWTAB), 99);
  ref = 5;
  vkrslt.traceLevel = 1;
  EXPECT_EQ(Select(ref), kRsNotFound);
  EXPECT_EQ(ref, 5);
  // A failed search leaves no superelement selected, not the previous one.
  EXPECT_EQ(Slot(vkrslt.curIn).selSup, -1);
  EXPECT_EQ(Find("GCOORD"), 0) << "the headers of 3 are gone";
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     Specified Reference not found. IREF:       5"}));
}

TEST_F(SelectTest, ReferenceOneTakesTheFirstSuperelementWhenItIsMissing) {
  ByteFile f;
  f.Results(2, kList3);
  f.End();
  f.HeaderList(kList3, 2, {kCoord3});
  OneRefGroup(f, kCoord3, "GCOORD", 21, {1601});
  Record(f, 1601, {5, 1, 4, 5, 6});
  ASSERT_EQ(Use(f), "RESULTS");
  int ref = 1;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_EQ(ref, 2);
  EXPECT_EQ(Coord(1), (std::vector<float>{5, 1, 4, 5, 6}));
  // A superelement without data groups is selected with 7345 kept.
  ByteFile g;
  g.Results(2, kList3);
  g.End();
  g.HeaderList(kList3, 2, {});
  ASSERT_EQ(Use(g), "RESULTS");
  // The selection above changed ref to 2, so it must be set to 1 again to test the replacement.
  ref = 1;
  // The code is the same as for a missing reference. The two differ in selSup, which is 2 here and
  // -1 there.
  EXPECT_EQ(Select(ref), kRsNotFound);
  EXPECT_EQ(ref, 2);
  EXPECT_EQ(Slot(vkrslt.curIn).selSup, 2);
}

TEST_F(SelectTest, KeyTableGoesOnInAnotherArea) {
  ByteFile f;
  // IEXT to single position 2001, where RESULTS and IEND follow.
  f.Key("IEXT", {5, 0, 2001, 0, 100});
  f.HeaderList(kList3, 4, {kCoord3});
  OneRefGroup(f, kCoord3, "GCOORD", 21, {1601});
  Record(f, 1601, {5, 1, 7, 7, 7});
  f.NameS(2001, "RESULTS");
  // The name fills singles 2001 to 2003, so the five body words run from 2004 to 2008 and the next
  // entry starts at 2009. Word 1 is the length, word 2 the superelement and word 3 its header
  // list.
  for (const auto& [k, v] : std::vector<std::pair<int, std::int32_t>>{{0, 5}, {1, 4}, {2, kList3}, {3, 0}, {4, 0}})
    f.S(2004 + k, v);
  f.NameS(2009, "IEND");
  f.S(2012, 5);
  ASSERT_EQ(Use(f), "RESULTS");
  int ref = 4;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_EQ(Coord(1), (std::vector<float>{5, 1, 7, 7, 7}));
}

// Damaged files: each gives its status and its lines, and the program goes
// on.
TEST_F(SelectTest, DamagedFilesAreReportedNotTrusted) {
  struct Case {
    const char* what;
    std::function<void(ByteFile&)> damage;
    int status;
    const char* line;
  };
  // In the header cases, offset 3 is the length word and offset 4 the type, whose last digit is
  // the number of references: 21 has one, 27 would have seven.
  const Case cases[] = {
      {"header list not a PTAB record", [](ByteFile& f) { f.NameI(kList3, "GCOORD"); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"header list record too long", [](ByteFile& f) { f.I(kList3 + 3, 400); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"slot past the file", [](ByteFile& f) { f.I(kList3 + 9, 1 << 20); }, -kRsReadTable,
       " *** Error reading pointer table."},
      {"header record with a blank name", [](ByteFile& f) { f.NameI(kCoord3, ""); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"header record length 50", [](ByteFile& f) { f.I(kCoord3 + 3, 50); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"header record of a type with 7 reference values", [](ByteFile& f) { f.I(kCoord3 + 4, 27); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"header record of a negative type", [](ByteFile& f) { f.I(kCoord3 + 4, -21); }, -kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"empty header record", [](ByteFile& f) { f.I(kHier, 0); }, kRsCorruptTable,
       " *** Pointer table header is empty or destroyed."},
      {"key entry of length 0", [](ByteFile& f) { f.S(14, 0); }, -kRsReadFile,
       " *** Error reading addressable result file."},
      {"continuation back to the start",
       [](ByteFile& f) {
         // The first key entry starts at single 11. Turned into an IEXT whose third body word is
         // 1, it sends the search back to the start, so the search must end by itself and not go
         // round forever.
         f.NameS(11, "IEXT");
         f.S(14, 5);
         f.S(15, 0);
         f.S(16, 1);
         f.S(17, 0);
       },
       -kRsDataNotFound, " *** ERROR RETURN FROM CSEL73, ERROR FLAG = -7346"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh image, so no damage carries over.
    ByteFile f = TwoSuperelements();
    c.damage(f);
    Use(f);
    // The damaged list and headers belong to superelement 3, so 3 is the one to select.
    int ref = 3;
    EXPECT_EQ(Select(ref), c.status);
    const std::vector<std::string> out = RTrimmed(Out());
    EXPECT_TRUE(Contains(out, c.line)) << ::testing::PrintToString(out);
    // A positive status, as for the empty HIERARCH header, is not checked for the error-return
    // line.
    if (c.status < 0) {
      EXPECT_TRUE(Contains(out, " *** ERROR RETURN FROM CSEL73, ERROR FLAG =")) << ::testing::PrintToString(out);
    }
    vk.IERR = 0;
  }
}

// The slot count is taken modulo 8192.
TEST_F(SelectTest, HeaderListCountIsTakenModulo8192) {
  ByteFile f = TwoSuperelements();
  // 8193 modulo 8192 is 1, so HIERARCH in slot 2 falls outside the count.
  f.I(kList3 + 3 + 3, 8192 + 1);  // body word 4
  ASSERT_EQ(Use(f), "RESULTS");
  int ref = 3;
  EXPECT_EQ(Select(ref), 0);
  EXPECT_NE(Find("GCOORD"), 0);
  EXPECT_EQ(Find("HIERARCH"), 0) << "only the first slot is read";
}

}  // namespace
}  // namespace velkor::test
