// The writers of VELKOR results files: pointer tables made, resized and
// completed, and records written, each read back through the readers and
// checked word by word against the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/records.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"

namespace velkor::test {
namespace {

// Fixture that starts each test on a new, empty results file on unit 1. The helpers wrap the
// writers so that a test can check the returned status in one expression. The usual path is Ptab
// or Pres to write, ReadBack to declare the same file for input, then Get to fetch a record.
// Header, N and the shared vkrslt state show what the writers keep in memory between those steps.
class WriterTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    Qiftol(1);
    ASSERT_EQ(Open73(1, "out.qin", "NEW"), "EMPTY");
    // Drops what the setup printed, so that Printed looks only at output of the test itself.
    ClearOut();
  }

  // Makes or resizes a pointer table with one size per reference. The status goes in as -1, so a
  // call that leaves it alone can't pass for a success of 0.
  static int Ptab(const std::string& name, std::vector<int> sizes, int ntab) {
    int ierr = -1;
    PTAB73(name, sizes, ntab, ierr);
    return ierr;
  }
  // Writes one record. A negative nwg or nrec stands for the length of r; tests pass them
  // separately to state a record length that differs from the number of words handed over.
  static int Pres(const std::string& name, const std::vector<float>& r, int nwg = -1, int nrec = -1) {
    int ierr = -1;
    const int n = static_cast<int>(r.size());
    int capacity = nrec < 0 ? n : nrec;
    PRES73(name, nwg < 0 ? n : nwg, r, capacity, ierr);
    return ierr;
  }
  // Finds a group by its trimmed name and returns its number, counted from 1. The result is 0 when
  // no group matches, so a test that hands it straight to Header relies on the group being there.
  static std::int64_t N(const std::string& name) {
    for (std::int64_t n = 1; n <= vkrslt.nGroups; ++n)
      if (strlib::Trimmed(vkrslt.groupName[static_cast<std::size_t>(n)].view()) == name) return n;
    return 0;
  }
  static std::int64_t IntAt(std::int64_t p) {
    std::array<std::int64_t, 1> w{};
    MARI02(1, p, 1, w);
    return w[0];
  }
  // Read a record back with GRES73 from the file declared for input.
  static std::vector<float> Get(const std::string& name, std::vector<int> ref, int& status, int ldata = 64) {
    // The filler -5 makes words that the reader left alone stand out in a comparison.
    std::vector<float> w(static_cast<std::size_t>(ldata), -5.0f);
    int nwg = 0;
    GRES73(name, nwg, ref, static_cast<int>(ref.size()), w, ldata, status);
    // The result is cut to the length the reader reported, so comparing vectors checks the length
    // too. A negative length becomes 0 instead of turning into a huge unsigned size.
    w.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    return w;
  }
  // The output file declared for input as well: its temporary tables are
  // completed first.  The file has no key table yet (7341).
  static int ReadBack() {
    // Input and output name the same unit. Tests that have not saved anything expect
    // kRsNoResultDatabase from this call and go on reading; after a save, SaveTest reopens the
    // file and uses CSEL73 instead.
    int in = 1, out = 1, ierr = -1;
    SRES73(in, "VELKOR", out, "VELKOR", vkrslt.traceLevel, ierr);
    return ierr;
  }
  // Looks for the text within single printed lines. Earlier messages count as well, so call
  // ClearOut first when the same text may already have been printed.
  bool Printed(const std::string& text) {
    for (const std::string& l : Out())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(WriterTest, SameSizeTwiceShrinkAndRefusedReduction) {
  EXPECT_EQ(Ptab("GCOORD", {100}, 21), 0);
  EXPECT_EQ(Ptab("GCOORD", {100}, 21), kRsTableExists);
  // Word 1 is the record length and word 2 the node number that serves as the reference. Multiples
  // of 1.5 this small are exact in a float, so the records can be compared for equality later.
  for (int r = 1; r <= 40; ++r) ASSERT_EQ(Pres("GCOORD", {5, float(r), r * 1.5f, 0, 0}), 0) << r;
  const std::int64_t n = N("GCOORD");
  // NWTAB follows the highest reference stored, here 40, while NWALL holds the size of the table.
  // The two are checked apart because shrinking may change only the second.
  EXPECT_EQ(Header(n, Hw::NWTAB), 40);
  // A smaller table that still holds every stored reference.
  EXPECT_EQ(Ptab("GCOORD", {50}, 21), kRsTableExists);
  EXPECT_EQ(Header(n, Hw::NWALL), 50);
  EXPECT_EQ(Header(n, Hw::NWTAB), 40);
  ClearOut();
  // A size of 30 would lose references 31 to 40, so the request is ignored and NWALL stays at the
  // 50 set before.
  EXPECT_EQ(Ptab("GCOORD", {30}, 21), kRsReduceIgnored);
  EXPECT_TRUE(Printed("     Attempt to reduce pointer table size is ignored."));
  EXPECT_EQ(Header(n, Hw::NWALL), 50);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = -1;
  for (int r : {1, 17, 40}) {
    EXPECT_EQ(Get("GCOORD", {r}, st), (std::vector<float>{5, float(r), r * 1.5f, 0, 0}));
    EXPECT_EQ(st, 0);
  }
  int nrec = 0, nref = 0, ierr = -1;
  std::array<int, 3> iref{};
  GNRC73("GCOORD", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 40);
  // The count reported is the highest reference stored, 40, and not the table size of 50.
  EXPECT_EQ(iref[0], 40);
}

TEST_F(WriterTest, SizeLimitsGroupCountAndHeaderForms) {
  // The sizes are refused before a group is made, which is why the group count is still 0
  // afterwards.
  EXPECT_EQ(Ptab("AME", {50000, 50000}, 22), -kRsBadText);
  EXPECT_TRUE(Printed("     Maximum reference value exceeded. IDGR: AME"));
  EXPECT_EQ(vkrslt.nGroups, 0);
  // The messages about the table's form are checked with trace level 1; the level goes back to 0
  // before the many tables below are made.
  vkrslt.traceLevel = 1;
  ClearOut();
  EXPECT_EQ(Ptab("AME", {21474, 1}, 22), 0);
  EXPECT_TRUE(Printed("     Pointer table for AME in expanded format on file."));
  ClearOut();
  EXPECT_EQ(Ptab("BSELL", {100, 100}, 22), 0);
  EXPECT_TRUE(Printed("     Pointer table for BSELL in compatible form on file."));
  // An existing group keeps its table when the new sizes are refused.
  const std::int64_t ame = N("AME");
  EXPECT_EQ(Ptab("AME", {50000, 50000}, 22), -kRsBadText);
  EXPECT_EQ(Header(ame, Hw::NWALL), 21474);
  vkrslt.traceLevel = 0;
  // AME and BSELL are groups 1 and 2, so the names run from U2 to U199 and none repeats. The
  // assertion also ends the loop if a table can't be made.
  while (vkrslt.nGroups < 200)
    ASSERT_EQ(Ptab("U" + std::to_string(vkrslt.nGroups), {2}, 1), 0) << vkrslt.nGroups;
  ClearOut();
  EXPECT_EQ(Ptab("ONEMORE", {2}, 1), -kRsTooManyHeaders);
  EXPECT_EQ(vkrslt.nGroups, 200);
  EXPECT_TRUE(Printed("     Too many pointer tables. IDGR: ONEMORE"));
}

TEST_F(WriterTest, UnknownTypeTakesTheDigitsOfItsCode) {
  EXPECT_EQ(Ptab("MYTYPE", {2, 3, 4}, 203), 0);
  const std::int64_t n = N("MYTYPE");
  EXPECT_EQ(Header(n, Hw::NRTAB), 203);
  EXPECT_EQ(Header(n, Hw::NWALL3), 4);
  // A known type takes only the precision of the code it is given.
  EXPECT_EQ(Ptab("GCOORD", {10}, 203), 0);
  // The hundreds digit comes from the code given and the last two digits from the type: 203 on a
  // type of 21 gives 221.
  EXPECT_EQ(Header(N("GCOORD"), Hw::NRTAB), 221);
}

TEST_F(WriterTest, FirstRecordsMakeATemporaryTableAndDuplicatesAreRefused) {
  ASSERT_EQ(Pres("GCOORD", {5, 3, 1, 2, 3}), 0);
  const std::int64_t n = N("GCOORD");
  // A size of -1 marks a table that is still open. ReadBack completes it, and the size then
  // becomes 3, the highest reference stored.
  EXPECT_EQ(Header(n, Hw::NWALL), -1);
  ClearOut();
  // The second record for node 3 is turned away and the first stays, as the values 1, 2, 3 read
  // back below show.
  EXPECT_EQ(Pres("GCOORD", {5, 3, 9, 9, 9}), kRsEstablished);
  EXPECT_TRUE(Printed("     Record is already established. IDGR:GCOORD"));
  // The reference is rounded to the nearest integer: 0.4 gives 0 and is refused, while 0.5 gives 1
  // and is stored. Word 2 itself keeps 0.5, so the record is fetched with reference 1 but reads
  // back unrounded.
  EXPECT_EQ(Pres("GCOORD", {5, 0.4f, 1, 1, 1}), -kRsBadReference);
  EXPECT_TRUE(Printed(" *** ERROR RETURN FROM PRES73, ERROR FLAG = -7336"));
  EXPECT_EQ(Pres("GCOORD", {5, 0.5f, 4, 5, 6}), 0);
  // Unknown name: a one-reference table of code 1 keyed by word 2.
  ASSERT_EQ(Pres("RVFORCES", {4, 7, 11, 12}), 0);
  EXPECT_EQ(Header(N("RVFORCES"), Hw::NRTAB), 101);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  EXPECT_EQ(Header(n, Hw::NWALL), 3);
  int st = -1;
  EXPECT_EQ(Get("GCOORD", {3}, st), (std::vector<float>{5, 3, 1, 2, 3}));
  EXPECT_EQ(Get("GCOORD", {1}, st), (std::vector<float>{5, 0.5f, 4, 5, 6}));
  EXPECT_EQ(Get("RVFORCES", {7}, st), (std::vector<float>{4, 7, 11, 12}));
  EXPECT_EQ(st, 0);
}

TEST_F(WriterTest, CompletionOfATwoReferenceTable) {
  // Kind 0: the second (1,1) is left out and reported.
  ASSERT_EQ(Pres("RVFATDAM", {4, 1, 1, 10}), 0);
  ASSERT_EQ(Pres("RVFATDAM", {4, 2, 3, 20}), 0);
  // Unlike the GCOORD duplicate, this one is accepted when written. The repeat only comes to light
  // when the table is completed, so IDSEQ counts three entries until then.
  ASSERT_EQ(Pres("RVFATDAM", {4, 1, 1, 30}), 0);
  const std::int64_t n = N("RVFATDAM");
  EXPECT_EQ(Header(n, Hw::IDSEQ), 3);
  int ierr = 0;
  PTCL73("RVFATDAM", ierr);
  EXPECT_EQ(ierr, kRsEstablished);
  // The completed sizes are the highest value of each reference: (1,1) and (2,3) give 2 by 3.
  EXPECT_EQ(Header(n, Hw::NWALL), 2);
  EXPECT_EQ(Header(n, Hw::NWALL2), 3);
  EXPECT_EQ(Header(n, Hw::IATAB), 0);
  // Completing again does nothing.
  ierr = 55;
  PTCL73("RVFATDAM", ierr);
  EXPECT_EQ(ierr, 55);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = -1;
  EXPECT_EQ(Get("RVFATDAM", {1, 1}, st), (std::vector<float>{4, 1, 1, 10}));
  EXPECT_EQ(Get("RVFATDAM", {2, 3}, st), (std::vector<float>{4, 2, 3, 20}));
  EXPECT_EQ(st, 0);
  // (2,2) lies inside the 2 by 3 table but has no record, so the status is kRsNoRecord and not
  // kRsOutsideTable.
  Get("RVFATDAM", {2, 2}, st);
  EXPECT_EQ(st, kRsNoRecord);
}

TEST_F(WriterTest, ChainedRecordsStayReachable) {
  // Kind 5, two references in words 2 and 6.
  const std::vector<float> a{6, 1, 0, 0, 0, 1}, b{6, 1, 7, 7, 7, 1}, c{6, 2, 0, 0, 0, 3};
  ASSERT_EQ(Pres("BNDISPL", a), 0);
  ASSERT_EQ(Pres("BNDISPL", c), 0);
  ASSERT_EQ(Pres("BNDISPL", b), 0);
  int ierr = 0;
  PTCL73("BNDISPL", ierr);
  EXPECT_EQ(ierr, 0);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = -1;
  EXPECT_EQ(Get("BNDISPL", {1, 1}, st), a);
  EXPECT_EQ(st, kRsMoreRecords);
  // The second lies at the first one's link, and ends the chain.
  const std::int64_t second = Header(N("BNDISPL"), Hw::IPSEQ);
  ASSERT_GT(second, 0);
  std::vector<float> w(6);
  // The address goes in through a copy, so `second` still holds the record's start for ReadLink.
  std::int64_t ip = second;
  MARS02(1, ip, 6, w);
  EXPECT_EQ(w, b);
  std::int64_t link = -1;
  ASSERT_TRUE(ReadLink(1, second, false, link));
  EXPECT_EQ(link, 0);
  EXPECT_EQ(Get("BNDISPL", {2, 3}, st), c);
}

TEST_F(WriterTest, CompletedTablesGrowAndLongRecordsAreCut) {
  ASSERT_EQ(Ptab("GCOORD", {5}, 21), 0);
  ASSERT_EQ(Pres("GCOORD", {5, 5, 1, 1, 1}), 0);
  // Reference 6 lies beyond the 5 allocated. The status reports this, yet the table grows to 6 and
  // the record is stored, as the read further down confirms.
  EXPECT_EQ(Pres("GCOORD", {5, 6, 2, 2, 2}), kRsOutsideTable);
  EXPECT_EQ(Header(N("GCOORD"), Hw::NWALL), 6);
  // NWG beyond NREC: the area of NWG words is reserved, NREC written.
  std::vector<float> big(1500, 0.0f);
  big[0] = 1500;
  big[1] = 2;
  for (std::size_t i = 2; i < big.size(); ++i) big[i] = static_cast<float>(i);
  EXPECT_EQ(Pres("GCOORD", big, 1500, 1024), kRsLongerThanBuffer);
  // A length word larger than NWG reserves the longer area.
  ASSERT_EQ(Ptab("GBEAMG", {3}, 20), 0);
  // Only 10 words are handed over, but word 1 states 2000. A read with a buffer of 10 words gets
  // back just those ten.
  EXPECT_EQ(Pres("GBEAMG", {2000, 1, 9, 9, 9, 9, 9, 9, 9, 9}), 0);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = -1;
  std::vector<float> got = Get("GCOORD", {2}, st, 1024);
  EXPECT_EQ(st, kRsLongerThanBuffer);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), big.begin()));
  EXPECT_EQ(Get("GCOORD", {6}, st), (std::vector<float>{5, 6, 2, 2, 2}));
  got = Get("GBEAMG", {1}, st, 10);
  EXPECT_EQ(got, (std::vector<float>{2000, 1, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(WriterTest, DoublePrecisionRecordsAndOtherFileKinds) {
  // The hundreds digit 2 of the code makes the group double precision, although PRES73 is given
  // floats.
  ASSERT_EQ(Ptab("GNEW", {4}, 201), 0);
  ASSERT_EQ(Pres("GNEW", {4, 2, 0.1f, 3}), 0);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = -1;
  std::array<double, 4> d{};
  int nwg = 0;
  const std::array<int, 1> ref{2};
  int nrec = 4;
  GREM73_D("GNEW", nwg, ref, 1, 1, d, nrec, st);
  EXPECT_EQ(nwg, 4);
  // The value was a float before it was stored, so it equals 0.1f widened to double and not the
  // double 0.1.
  EXPECT_EQ(d[2], static_cast<double>(0.1f));
  // Nothing is written to a file of another kind.
  Slot(vkrslt.curOut).fileKind.assign("TAPE");
  EXPECT_EQ(Pres("GNEW", {4, 3, 0, 0}), -kRsImpossibleType);
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

// The key-table entries named `name` (a walk of its own, from word 1);
// `last` the words of the last one found.
int Entries(const std::string& name, std::int64_t& lastWord2, std::array<std::int32_t, 8>* last = nullptr) {
  std::int64_t address = 1;
  int count = 0;
  // The bound ends the walk even if the chain of entries never reaches IEND.
  for (int guard = 0; guard < 100; ++guard) {
    std::array<float, 8> f{};
    std::int64_t ip = address;
    MARS02(1, ip, 8, f);
    std::array<std::int32_t, 8> w{};
    // The words arrive through a float buffer but hold integers and characters, so their bits are
    // copied unchanged and not converted.
    std::memcpy(w.data(), f.data(), sizeof w);
    const std::string entry(reinterpret_cast<const char*>(&w[1]), 8);
    // The match is counted before IEND or IEXT is acted on, so those two names can be searched for
    // as well. When nothing matches, lastWord2 and last keep their old values.
    if (strlib::Trimmed(entry) == name) {
      ++count;
      lastWord2 = w[4];
      if (last != nullptr) *last = w;
    }
    if (strlib::Trimmed(entry) == "IEND") break;
    if (strlib::Trimmed(entry) == "IEXT") {
      // Only the low word of the address is followed, which is enough while the high word in w[6]
      // is 0.
      address = w[5];
      continue;
    }
    // Three words precede the data: one word and the two of the name and length fields are skipped
    // along with w[3] data words. A length of 5 moves the walk on by 8.
    address += 3 + w[3];
  }
  return count;
}

class SaveTest : public WriterTest {
 protected:
  // Two groups written: GCOORD by node, RVFATDAM by (case, element).
  void Write() {
    for (int r = 1; r <= 6; ++r) ASSERT_EQ(Pres("GCOORD", {5, float(r), r * 0.25f, -1.0f * r, 3}), 0);
    // c * 10 + e gives each pair its own value, such as 23 for case 2 and element 3, so a record
    // returned for the wrong pair is noticed.
    for (int c = 1; c <= 2; ++c)
      for (int e = 1; e <= 4; ++e) ASSERT_EQ(Pres("RVFATDAM", {5, float(c), float(e), c * 10.0f + e, 0.5f}), 0);
  }
  static int Psel(int ref) {
    int ierr = -1;
    PSEL73(ref, ierr);
    return ierr;
  }
};

TEST_F(SaveTest, WriteSaveCloseReopenSelectAndReadBack) {
  Write();
  ASSERT_EQ(Psel(1), 0);
  int ierr = -1;
  CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0);
  // The file now opens as "RESULTS" and not "EMPTY", because the save came before the close.
  ASSERT_EQ(Open73(1, "out.qin", "READ"), "RESULTS");
  // The reference works both ways: 0 goes in and the number of the superelement selected, 1, comes
  // back.
  int ref = 0;
  CSEL73(ref, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ref, 1);
  int st = -1;
  for (int r = 1; r <= 6; ++r) {
    const std::vector<float> want{5, float(r), r * 0.25f, -1.0f * r, 3};
    EXPECT_EQ(Get("GCOORD", {r}, st), want);
    EXPECT_EQ(st, 0);
  }
  for (int c = 1; c <= 2; ++c)
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(Get("RVFATDAM", {c, e}, st), (std::vector<float>{5, float(c), float(e), c * 10.0f + e, 0.5f}));
  int nrec = 0, nref = 0;
  std::array<int, 3> iref{};
  GNRC73("RVFATDAM", nrec, iref, nref, ierr);
  // Eight records are two cases times four elements; iref gives the highest value of each
  // reference.
  EXPECT_EQ(nrec, 8);
  EXPECT_EQ(nref, 2);
  EXPECT_EQ(iref[0], 2);
  EXPECT_EQ(iref[1], 4);
}

TEST_F(SaveTest, SavingTheSameReferenceAgainKeepsOneEntry) {
  Write();
  ClearOut();
  ASSERT_EQ(Psel(0), 0);
  EXPECT_TRUE(Printed("  ** Superelement reference     0 should not be used."));
  ASSERT_EQ(Psel(3), 0);
  EXPECT_EQ(Psel(3), kRsSameReference);
  std::int64_t word2 = 0;
  // References 0 and 3 each have an entry: 0 is saved despite its warning, while the repeated save
  // of 3 adds none.
  EXPECT_EQ(Entries("RESULTS", word2), 2);
  int ierr = -1;
  CLOS73(0, ierr);
  ASSERT_EQ(Open73(1, "out.qin", "READ"), "RESULTS");
  int ref = 3;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, 0);
  int st = -1;
  EXPECT_EQ(Get("GCOORD", {4}, st), (std::vector<float>{5, 4, 1.0f, -4.0f, 3}));
}

TEST_F(SaveTest, AFullKeyTableAreaGoesOnInANewArea) {
  Write();
  // Saves until the first area of 512 words has no room left.
  int saved = 0;
  for (int ref = 1; ref <= 60; ++ref, ++saved) ASSERT_EQ(Psel(ref), 0) << ref;
  std::int64_t word2 = 0;
  EXPECT_EQ(Entries("RESULTS", word2), saved);
  std::array<std::int32_t, 8> iext{};
  EXPECT_EQ(Entries("IEXT", word2, &iext), 1);
  // The continuation: its address past the first area, low word first,
  // and an area of 512 words.
  EXPECT_EQ(iext[3], 5);
  EXPECT_GT(iext[5], 512);
  EXPECT_EQ(iext[6], 0);
  EXPECT_EQ(iext[7], 512);
  int ierr = -1;
  CLOS73(0, ierr);
  ASSERT_EQ(Open73(1, "out.qin", "READ"), "RESULTS");
  // The last saved lies behind the continuation; its list is empty, since
  // the groups belong to the superelement saved first.
  int ref = 60;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, 0);
  int st = -1;
  Get("RVFATDAM", {2, 3}, st);
  EXPECT_EQ(st, kRsNoTable);
  // Selecting superelement 1 again brings its groups back, so the failed read above came from the
  // selection and not from lost data.
  ref = 1;
  CSEL73(ref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(Get("RVFATDAM", {2, 3}, st), (std::vector<float>{5, 2, 3, 23, 0.5f}));
}

TEST_F(SaveTest, ReleaseForgetsTheHeadersOfBothFiles) {
  Write();
  int ierr = -1;
  RSEL73(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(N("GCOORD"), 0);
  EXPECT_EQ(vkrslt.nGroups, 0);
  EXPECT_EQ(Slot(vkrslt.curOut).selSup, -1);
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

// Fixture for records written and read in parts. Record lays down the start of a long record, Prem
// adds further words and ReadWords fetches any stretch. Each word from the third on holds its own
// position counted from 1, so a misplaced piece shows up as a wrong number.
class PieceWriterTest : public WriterTest {
 protected:
  // A 3000-word record of GBEAMG (one reference, single precision) whose
  // first 1024 words are written, the rest reserved.
  void Record(const std::string& name, int code) {
    ASSERT_EQ(Ptab(name, {4}, code), 0);
    std::vector<float> head(1024, 0.0f);
    // The length word reserves 3000 words although PRES73 is told of only 1024. Prem needs that
    // room to add the later pieces in place.
    head[0] = 3000;
    head[1] = 1;
    for (std::size_t i = 2; i < head.size(); ++i) head[i] = static_cast<float>(i + 1);
    ASSERT_EQ(Pres(name, head, 1024, 1024), 0);
  }
  // Writes nrec words into the record with reference 1, starting at word iprec, counted from 1.
  // nwg is the length of the whole record, not of the piece.
  static int Prem(const std::string& name, int nwg, int iprec, const std::vector<float>& w, int nrec) {
    int ierr = 0;
    const std::array<int, 1> ref{1};
    PREM73_R(name, nwg, ref, 1, iprec, w, nrec, ierr);
    return ierr;
  }
  static std::vector<float> Piece(int from, int count) {
    std::vector<float> w(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) w[static_cast<std::size_t>(i)] = static_cast<float>(from + i);
    return w;
  }
  // Reads up to count words from word `from` on. The result is shorter when the record ends first,
  // so the sizes of consecutive reads add up to the record length.
  static std::vector<float> ReadWords(const std::string& name, int from, int count, int& st) {
    std::vector<float> w(static_cast<std::size_t>(count));
    int nwg = 0;
    const std::array<int, 1> ref{1};
    st = 0;
    int nrec = count;
    GREM73_R(name, nwg, ref, 1, from, w, nrec, st);
    w.resize(static_cast<std::size_t>(std::max(nwg, 0)));
    return w;
  }
};

TEST_F(PieceWriterTest, PiecesOfALongRecordAndAMovedRecord) {
  Record("GBEAMG", 20);
  // This piece ends at word 2048 of 3000, so the status says that more is to come. The next one
  // reaches the end and returns 0.
  EXPECT_EQ(Prem("GBEAMG", 3000, 1025, Piece(1025, 1024), 1024), kRsLongerThanBuffer);
  EXPECT_EQ(Prem("GBEAMG", 3000, 2049, Piece(2049, 1024), 1024), 0);
  // Word 3001 is the first one beyond a length of 3000, so the piece is refused. The same start is
  // accepted below once the length is given as 3500.
  EXPECT_EQ(Prem("GBEAMG", 3000, 3001, Piece(3001, 10), 10), kRsOutsideRecord);
  // A longer length moves the record; its words stay.
  EXPECT_EQ(Prem("GBEAMG", 3500, 3001, Piece(3001, 500), 500), 0);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  int st = 0;
  std::vector<float> all;
  // The reads start at 1, 1001, 2001 and 3001; the last one finds only 500 words left.
  for (int from = 1; from <= 3500; from += 1000) {
    const std::vector<float> w = ReadWords("GBEAMG", from, 1000, st);
    all.insert(all.end(), w.begin(), w.end());
  }
  ASSERT_EQ(all.size(), 3500u);
  // Word 1 was written as 3000, so lengthening the record also updates its length word.
  EXPECT_EQ(all[0], 3500.0f);
  EXPECT_EQ(all[1], 1.0f);
  for (std::size_t i = 2; i < all.size(); ++i) ASSERT_EQ(all[i], static_cast<float>(i + 1)) << i;
}

TEST_F(PieceWriterTest, ChainedRecordsAreNotMovedAndMissingRecords) {
  ASSERT_EQ(Pres("BNDISPL", {6, 1, 0, 0, 0, 1}), 0);
  int ierr = 0;
  PTCL73("BNDISPL", ierr);
  int nrec = 10;
  const std::array<int, 2> ref{1, 1};
  const std::vector<float> w = Piece(1, 10);
  ierr = 0;
  // A length of 10 is more than the 6 words of the record, which would have to move. A record of a
  // chained group is refused instead.
  PREM73_R("BNDISPL", 10, ref, 2, 2, w, nrec, ierr);
  EXPECT_EQ(ierr, -kRsNotExtendable);
  Record("GBEAMG", 20);
  const std::array<int, 1> three{3};
  ierr = 0;
  // The table was made for 4 references, but only reference 1 is stored, so 3 already counts as
  // outside.
  PREM73_R("GBEAMG", 10, three, 1, 2, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsOutsideTable);  // beyond the highest reference stored
  ierr = 0;
  // PRES73 makes a table for an unknown name, whereas writing a piece needs a group that exists.
  PREM73_R("NOSUCH", 10, three, 1, 2, w, nrec, ierr);
  EXPECT_EQ(ierr, kRsNoTable);
}

}  // namespace
}  // namespace velkor::test

namespace velkor::test {
namespace {

TEST_F(WriterTest, TextRecordsReadBackAndOversizedOnesAreRefused) {
  std::string name(64, ' ');
  name.replace(0, 7, "HOTSPOT");
  // The lines are padded with blanks to the full 64 characters, because the text read back is
  // compared over that whole width.
  std::string l1(64, ' '), l2(64, ' ');
  l1.replace(0, 12, "Brace B-12 A");
  l2.replace(0, 9, "Damage 3%");
  const std::array<std::string_view, 2> lines{l1, l2};
  const std::array<int, 1> ref{5};
  int ierr = -1;
  // The trailing blanks in the group name don't matter: the group is found again as "TDFATDAM"
  // below.
  PTXT73("TDFATDAM  ", ref, 1, name, 1, lines, 2, ierr);
  ASSERT_EQ(ierr, 0);
  // An unknown text type gets an open table of code 41.
  PTXT73("TDMINE", ref, 1, name, 1, lines, 1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(Header(N("TDMINE"), Hw::NRTAB) % 100, 41);
  // More lines than the record's 1024 words hold: refused, nothing written.
  std::vector<std::string_view> many(60, l1);
  const std::array<int, 1> six{6};
  PTXT73("TDFATDAM", six, 1, name, 1, many, 60, ierr);
  EXPECT_EQ(ierr, -kRsLongerThanBuffer);
  ASSERT_EQ(ReadBack(), kRsNoResultDatabase);
  std::array<char, 64> tname{};
  std::array<std::array<char, 64>, 3> got{};
  std::array<std::span<char>, 3> spans{got[0], got[1], got[2]};
  int ntname = 0, nline = 0;
  GTXT73("TDFATDAM", ref, 1, tname, ntname, 3, spans, nline, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(ntname, 1);
  // The name buffer has no terminating null, so its length is given explicitly.
  EXPECT_EQ(strlib::Trimmed(std::string_view(tname.data(), 64)), "HOTSPOT");
  ASSERT_EQ(nline, 2);
  EXPECT_EQ(std::string(got[0].data(), 64), l1);
  EXPECT_EQ(std::string(got[1].data(), 64), l2);
  // Reference 6 is outside the table, which shows that the refused write did not extend it beyond
  // 5.
  GTXT73("TDFATDAM", six, 1, tname, ntname, 3, spans, nline, ierr);
  EXPECT_EQ(ierr, kRsOutsideTable);
  // Not a text group.
  PTXT73("GCOORD", ref, 1, name, 1, lines, 1, ierr);
  EXPECT_EQ(ierr, -kRsEndOfResultFile);
}

}  // namespace
}  // namespace velkor::test
