// The readers of VELKOR results files: the data-group lookups of the input
// and output files, and the record read by reference values, on files
// written word by word by the raw writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "startup/text/ftext.h"
#include "tests/velkor/results/raw_writer.h"
#include "velkor/packtext.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {
namespace {

struct Lookup {
  int IND = -1, NREF = -1, IREC = -1, status = -1;
  bool operator==(const Lookup&) const = default;
};

Lookup Ldgr(std::string_view name) {
  Lookup l;
  LDGR73(name, l.IND, l.NREF, l.IREC, l.status);
  return l;
}
Lookup Idgr(std::string_view name) {
  Lookup l;
  IDGR73(name, l.IND, l.NREF, l.IREC, l.status);
  return l;
}

// Headers entered by hand; the lookups read nothing from a file.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VkrsltResetForTest();
    // Slot 1 the input file (MD-file 4), slot 2 the output file (MD-file 5).
    Slot(1).fileNo = 4;
    Slot(1).fileKind.assign("VELKOR");
    Slot(2).fileNo = 5;
    Slot(2).fileKind.assign("VELKOR");
    vkrslt.curIn = 1;
    vkrslt.curOut = 2;
  }
  void TearDown() override { VkrsltResetForTest(); }
  static std::int64_t Add(std::string_view name, std::int64_t file, std::int64_t code) {
    const std::int64_t n = ++vkrslt.nGroups;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign(name);
    Header(n, Hw::IFTAB) = file;
    Header(n, Hw::NRTAB) = code;
    return n;
  }
};

TEST_F(LookupTest, InputLookupPrefersTheInputFileAndFallsBackToThePredefinedList) {
  Add("RVFORCES", 5, 2);    // header 1: output file
  Add("RVFORCES", 4, 152);  // header 2: input file
  Add("GNODE", 9, 11);      // header 3: neither file
  Add("MYGROUP", 9, 1);     // header 4: neither file
  EXPECT_EQ(Ldgr("RVFORCES"), (Lookup{19, 2, 5, 0}));
  EXPECT_EQ(vkrslt.lookupCache, 2);
  // A header of neither file is never returned.
  EXPECT_EQ(Ldgr("GNODE"), (Lookup{0, 1, 3, kRsNoTable}));
  EXPECT_EQ(Ldgr("MYGROUP"), (Lookup{0, 0, 0, kRsUnknownGroup}));
  EXPECT_EQ(Ldgr("TDLOAD"), (Lookup{0, 1, 4, kRsNoTable}));
  EXPECT_EQ(Ldgr("BELOAD1"), (Lookup{0, 2, 5, kRsNoTable}));
  EXPECT_EQ(Ldgr("HIERARCH"), (Lookup{0, 1, 0, kRsNoTable}));
  // A blank name meets a blank entry of the list.
  EXPECT_EQ(Ldgr(""), (Lookup{0, 0, 0, kRsNoTable}));
  // Names are 8 characters, case-sensitive.
  EXPECT_EQ(Ldgr("gnode"), (Lookup{0, 0, 0, kRsUnknownGroup}));
  EXPECT_EQ(Ldgr("GELMNT1 X"), (Lookup{0, 1, 3, kRsNoTable}));
  // Without an input header, the output file's.
  Header(2, Hw::IFTAB) = 9;
  vkrslt.lookupCache = 0;
  EXPECT_EQ(Ldgr("RVFORCES"), (Lookup{1, 2, 0, 0}));
}

TEST_F(LookupTest, TraceLinesAtLevelFour) {
  ::testing::internal::CaptureStdout();
  Add("GCOORD", 4, 21);
  vkrslt.traceLevel = 4;
  Ldgr("GCOORD");
  Ldgr("GNODE");
  Ldgr("NOSUCH");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "     Pointer table, IDGR: GCOORD  IND:   1  NREF: 1  IREC: 2\n"
            "     Predefined data group, IDGR: GNODE  NREF: 1  IREC: 3\n"
            "     Unknown data group type, IDGR: NOSUCH\n");
}

TEST_F(LookupTest, OutputLookupKeepsItsRowAndTakesOtherFilesDigits) {
  EXPECT_EQ(Idgr("GNODE"), (Lookup{0, 1, 3, kRsNoTable}));
  EXPECT_EQ(Idgr("NOSUCH"), (Lookup{0, 0, 0, kRsUnknownGroup}));
  EXPECT_EQ(Idgr(""), (Lookup{0, 0, 0, kRsNoTable}));
  Add("MYGROUP", 9, 152);  // another file only
  EXPECT_EQ(Idgr("MYGROUP"), (Lookup{0, 2, 5, kRsNoTable}));
  Add("GNODE", 9, 2);  // predefined: the list wins over another file's row
  EXPECT_EQ(Idgr("GNODE"), (Lookup{0, 1, 3, kRsNoTable}));
  const std::int64_t n = Add("MYGROUP", 5, 152);
  EXPECT_EQ(Idgr("MYGROUP"), (Lookup{static_cast<int>(18 * (n - 1) + 1), 2, 5, 0}));
  EXPECT_EQ(vkrslt.outLookupCache, n);
  // A second lookup is answered from the kept row, even where a search
  // would meet another row of the name first.
  const std::int64_t later = Add("MYGROUP", 5, 151);
  vkrslt.outLookupCache = later;
  EXPECT_EQ(Idgr("MYGROUP"), (Lookup{static_cast<int>(18 * (later - 1) + 1), 1, 5, 0}));
  EXPECT_EQ(Idgr("MYGROUP"), (Lookup{static_cast<int>(18 * (later - 1) + 1), 1, 5, 0}));
  EXPECT_EQ(vkrslt.outLookupCache, later);
  // The input file's header is no header of the output file.
  Add("GCOORD", 4, 21);
  EXPECT_EQ(Idgr("GCOORD").IND, 0);
}

// A data handling system started through the toolkit with MD-file 1 open
// as the current input and output file, written by the raw writer.
class GresTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    Qiftol(2);
    ASSERT_EQ(Open73(1, "raw.qin", "NEW"), "EMPTY");
    int in = 1, out = 1, ierr = 0;
    SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
    ClearOut();
  }

  struct Got {
    int status = 0;
    int nwg = -1;
    std::vector<float> words;
  };
  static Got Read(std::string_view name, std::vector<int> ref, int ldata = 2000, int niref = -1) {
    Got g;
    g.words.assign(static_cast<std::size_t>(std::max(ldata, 1)), -5.0f);
    GRES73(name, g.nwg, ref, niref < 0 ? static_cast<int>(ref.size()) : niref, g.words, ldata,
           g.status);
    return g;
  }
  static std::vector<float> First(const Got& g, std::size_t n) {
    return std::vector<float>(g.words.begin(), g.words.begin() + static_cast<std::ptrdiff_t>(n));
  }

  RawWriter raw_{1};
};

TEST_F(GresTest, OneReferenceGroupWithinAndOutsideItsTable) {
  const std::int64_t n = raw_.Group("GCOORD", 21, 10, 10);
  const std::int64_t at = raw_.Record({5, 10, 1.5f, -2.5f, 50});
  raw_.SetSlot(RawWriter::SlotOf(n, 10), at);
  raw_.SetSlot(RawWriter::SlotOf(n, 3), raw_.Record({5, 3, 0, 0, 0}));
  ASSERT_EQ(vk.IERR, 0);
  Got g = Read("GCOORD", {10});
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.nwg, 5);
  EXPECT_EQ(First(g, 6), (std::vector<float>{5, 10, 1.5f, -2.5f, 50, -5.0f}));
  EXPECT_EQ(Header(n, Hw::IDSEQ), 10);
  for (const int bad : {11, 0, -1}) {
    g = Read("GCOORD", {bad});
    EXPECT_EQ(g.status, kRsOutsideTable) << bad;
    EXPECT_EQ(g.words[0], -5.0f);
  }
  // No record stored: the caller's words stay.
  g = Read("GCOORD", {4});
  EXPECT_EQ(g.status, kRsNoRecord);
  EXPECT_EQ(g.words[0], -5.0f);
  // At print switch 0 none of these said a word.
  EXPECT_TRUE(Out().empty());
  vkrslt.traceLevel = 1;
  Read("GCOORD", {11});
  Read("GCOORD", {4});
  Read("GNODE", {1});
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     Reference outside pointer table. IDGR:GCOORD NREF:   1 IREF:      11",
                                 "     Record does not exist. IDGR:GCOORD NREF:   1 IREF:       4",
                                 "     Pointer table does not exist, IDGR:GNODE"}));
  // A second reference value for a group of one: said, and the first used.
  ClearOut();
  vkrslt.traceLevel = 0;
  g = Read("GCOORD", {3, 7}, 2000, 2);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     Wrong number of Reference values. IDGR:GCOORD NIREF:   2 NREF:   1"}));
}

TEST_F(GresTest, RecordLongerThanTheBufferIsCut) {
  const std::int64_t n = raw_.Group("RVFORCES", 1, 1, 1);
  std::vector<float> big(3000);
  for (std::size_t k = 0; k < big.size(); ++k) big[k] = static_cast<float>(k + 1);
  big[0] = 3000;
  big[1] = 1;  // the reference value
  raw_.SetSlot(RawWriter::SlotOf(n, 1), raw_.Record(big));
  Got g = Read("RVFORCES", {1}, 2000);
  EXPECT_EQ(g.status, kRsLongerThanBuffer);
  EXPECT_EQ(g.nwg, 2000);
  EXPECT_EQ(g.words[0], 3000.0f);
  EXPECT_EQ(g.words[1999], 2000.0f);
  // A buffer smaller than the length the caller claims is never passed.
  std::vector<float> small(10, -5.0f);
  int nwg = 0, ierr = 0;
  const std::vector<int> ref{1};
  GRES73("RVFORCES", nwg, ref, 1, small, 2000, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(nwg, 10);
}

TEST_F(GresTest, ReferenceValueIsCheckedInTheWordOfItsKind) {
  const std::int64_t gnode = raw_.Group("GNODE", 31, 3, 3);
  raw_.SetSlot(RawWriter::SlotOf(gnode, 2), raw_.Record({5, 101, 2, 6, 123456}));
  raw_.SetSlot(RawWriter::SlotOf(gnode, 3), raw_.Record({5, 3, 7, 6, 123456}));
  EXPECT_EQ(Read("GNODE", {2}).status, 0);
  EXPECT_EQ(Read("GNODE", {3}).status, -kRsDestroyed);
  // Kind 5 with two reference values: the second in word 6, and the link.
  const std::int64_t n = raw_.Group("BELOAD1", 52, 2, 2, 3);
  const std::int64_t L = raw_.LinkWords();
  const std::int64_t last = raw_.Record({7, 2, 0, 0, 0, 3, 9.5f}, L, 0);
  const std::int64_t first = raw_.Record({7, 2, 0, 0, 0, 3, 8.5f}, L, last);
  raw_.SetSlot(RawWriter::SlotOf(n, 2, 3), first);
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 1), last);
  Got g = Read("BELOAD1", {2, 3});
  EXPECT_EQ(g.status, kRsMoreRecords);
  EXPECT_EQ(g.words[6], 8.5f);
  EXPECT_EQ(Header(n, Hw::IPSEQ), last);
  EXPECT_EQ(Read("BELOAD1", {1, 1}).status, -kRsDestroyed) << "word 6 holds 3, not 1";
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 1), 0);
  raw_.SetSlot(RawWriter::SlotOf(n, 2, 2), 0);
  // The last of its chain.
  const std::int64_t one = raw_.Record({7, 1, 0, 0, 0, 2, 1}, L, 0);
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 2), one);
  EXPECT_EQ(Read("BELOAD1", {1, 2}).status, kRsLastRecord);
}

TEST_F(GresTest, DestroyedRecordIsReportedWhateverThePrintSwitch) {
  const std::int64_t n = raw_.Group("GCOORD", 21, 5, 5);
  raw_.SetSlot(RawWriter::SlotOf(n, 2), raw_.Record({6, 3, 1.5f, 2, 3, 4}));
  raw_.SetSlot(RawWriter::SlotOf(n, 4), raw_.Record({0, 4}));
  raw_.SetSlot(RawWriter::SlotOf(n, 5),
               raw_.Record({std::numeric_limits<float>::quiet_NaN(), 5}));
  Got g = Read("GCOORD", {2});
  EXPECT_EQ(g.status, -kRsDestroyed);
  EXPECT_EQ(g.nwg, 6);
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0], "     Record is empty or destroyed. IDGR:GCOORD");
  EXPECT_EQ(out[1].substr(0, 13), "     POINTER:");
  EXPECT_EQ(out[1].substr(25), " NWG:       6");
  EXPECT_EQ(out[2], "     NREF:   1 IREF:       2");
  EXPECT_EQ(out[3], "     RECORD:  6.0000E+00  3.0000E+00  1.5000E+00  2.0000E+00  3.0000E+00");
  EXPECT_EQ(out[4], "     RECORD:  4.0000E+00");
  EXPECT_EQ(out[5], " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356");
  // A length of 0, or one that is no number: empty or destroyed.
  for (const int r : {4, 5}) {
    ClearOut();
    g = Read("GCOORD", {r});
    EXPECT_EQ(g.status, -kRsDestroyed) << r;
    EXPECT_EQ(g.nwg, 0) << r;
    EXPECT_EQ(RTrimmed(Out()).back(), " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356");
  }
}

TEST_F(GresTest, DoublePrecisionRecordArrivesInSinglePrecision) {
  const std::int64_t n = raw_.Group("RVNODDIS", 202, 2, 2, 2);
  const double third = 1.0 / 3.0;
  raw_.SetSlot(RawWriter::SlotOf(n, 2, 1), raw_.RecordD({6, 2, 1, 0, 0, third}));
  const Got g = Read("RVNODDIS", {2, 1});
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.nwg, 6);
  EXPECT_EQ(g.words[5], static_cast<float>(third));
}

TEST_F(GresTest, OnlyVelkorFilesAreReadByReference) {
  int in = 44, out = 0, ierr = 0;
  SRES73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
  ClearOut();
  const Got g = Read("GCOORD", {1});
  EXPECT_EQ(g.status, -kRsImpossibleType);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     Impossible file type for operation.FORMATTED",
                                 " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7308"}));
}

// Sizes out of a damaged header: a slot beyond the 64-bit range is outside
// the table, never a wild read.
TEST_F(GresTest, TableSizesThatOverflowAreOutsideTheTable) {
  const std::int64_t n = raw_.Group("AME", 22, 2, 2, 2);
  Header(n, Hw::NWALL) = std::int64_t{1} << 40;
  Header(n, Hw::NWALL2) = std::int64_t{1} << 40;
  EXPECT_EQ(Read("AME", {1 << 30, 1 << 30}).status, kRsOutsideTable);
  // A slot that names a place past the file is a read error of the table.
  Header(n, Hw::NWALL) = 2;
  Header(n, Hw::NWALL2) = 2;
  Header(n, Hw::IPTAB) = std::int64_t{1} << 50;
  const Got g = Read("AME", {2, 2});
  EXPECT_LT(g.status, 0);
  vk.IERR = 0;
}

class WalkTest : public GresTest {
 protected:
  struct Next {
    int status = 0;
    int nwg = 0;
    std::vector<float> words;
  };
  static Next Rec(std::string_view name, int nrec = 2000) {
    strlib::FText<8> idgr(name);
    Next r;
    r.words.assign(static_cast<std::size_t>(std::max(nrec, 1)), -5.0f);
    GREC73(idgr.span(), r.nwg, r.words, nrec, r.status);
    if (r.status >= 0 && r.nwg > 0) r.words.resize(static_cast<std::size_t>(r.nwg));
    return r;
  }
  struct Count {
    int status = -1, nrec = -1, nref = -1;
    std::array<int, 3> iref{-9, -9, -9};
  };
  static Count Gnrc(std::string_view name) {
    Count c;
    GNRC73(name, c.nrec, c.iref, c.nref, c.status);
    return c;
  }
};

TEST_F(WalkTest, TwoReferenceWalkVisitsTheFilledSlotsAndStartsAgain) {
  const std::int64_t n = raw_.Group("AME", 22, 3, 3, 4);
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 2), raw_.Record({4, 1, 2, 12}));
  raw_.SetSlot(RawWriter::SlotOf(n, 3, 4), raw_.Record({4, 3, 4, 34}));
  for (const int scan : {1, 2}) {
    SCOPED_TRACE(scan);
    int ierr = -1;
    SPOS73("AME", scan, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(vkrslt.scanSetting, scan);
    EXPECT_EQ(Rec("AME").words, (std::vector<float>{4, 1, 2, 12}));
    EXPECT_EQ(Rec("AME").words, (std::vector<float>{4, 3, 4, 34}));
    EXPECT_EQ(Rec("AME").status, kRsEndOfGroup);
    EXPECT_EQ(Rec("AME").words, (std::vector<float>{4, 1, 2, 12})) << "the walk starts again";
  }
  // The count sees both records and the highest values in use.
  const Count c = Gnrc("AME");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.nrec, 2);
  EXPECT_EQ(c.nref, 2);
  EXPECT_EQ(c.iref[0], 3);
  EXPECT_EQ(c.iref[1], 4);
  // A keyed read moves the walk on from that record.
  int nwg = 0, ierr = 0;
  std::vector<float> w(10);
  const std::vector<int> ref{1, 2};
  GRES73("AME", nwg, ref, 2, w, 10, ierr);
  EXPECT_EQ(Rec("AME").words, (std::vector<float>{4, 3, 4, 34}));
}

// The scan order of a two-reference walk: 1 the second reference value
// fastest, 2 the first; an order that two reference values do not define
// walks as 1.
TEST_F(WalkTest, ScanOrdersOfATwoReferenceWalk) {
  const std::int64_t n = raw_.Group("AME", 22, 2, 2, 2);
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 2), raw_.Record({4, 1, 2, 12}));
  raw_.SetSlot(RawWriter::SlotOf(n, 2, 1), raw_.Record({4, 2, 1, 21}));
  struct Case {
    int scan;
    std::vector<float> first, second;
  };
  for (const Case& c : {Case{1, {4, 1, 2, 12}, {4, 2, 1, 21}}, Case{2, {4, 2, 1, 21}, {4, 1, 2, 12}},
                        Case{3, {4, 1, 2, 12}, {4, 2, 1, 21}}, Case{7, {4, 1, 2, 12}, {4, 2, 1, 21}}}) {
    SCOPED_TRACE(c.scan);
    int ierr = -1;
    SPOS73("AME", c.scan, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(Rec("AME").words, c.first);
    EXPECT_EQ(Rec("AME").words, c.second);
    EXPECT_EQ(Rec("AME").status, kRsEndOfGroup);
  }
}

TEST_F(WalkTest, OneReferenceWalkAndCount) {
  const std::int64_t n = raw_.Group("GCOORD", 21, 5, 5);
  raw_.SetSlot(RawWriter::SlotOf(n, 2), raw_.Record({5, 2, 0, 0, 0}));
  raw_.SetSlot(RawWriter::SlotOf(n, 5), raw_.Record({5, 5, 0, 0, 0}));
  int ierr = -1;
  SPOS73("GCOORD", 0, ierr);
  EXPECT_EQ(vkrslt.scanSetting, 1) << "order 0 keeps the setting";
  EXPECT_EQ(Rec("GCOORD").words[1], 2);
  EXPECT_EQ(Rec("GCOORD").words[1], 5);
  EXPECT_EQ(Rec("GCOORD").status, kRsEndOfGroup);
  EXPECT_EQ(Header(n, Hw::IDSEQ), 0);
  const Count c = Gnrc("GCOORD");
  EXPECT_EQ(c.nrec, 2);
  EXPECT_EQ(c.nref, 1);
  EXPECT_EQ(c.iref[0], 5);
  // A group without reference values: the count of the header, no table read.
  const std::int64_t m = raw_.Group("IDENT", 20, 7, 7);
  Header(m, Hw::IPTAB) = std::int64_t{1} << 40;
  const Count d = Gnrc("IDENT");
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(d.nrec, 7);
  EXPECT_EQ(d.iref[0], 7);
  // An empty group: nothing to walk.
  raw_.Group("GECCEN", 21, 0, 4);
  SPOS73("GECCEN", 0, ierr);
  EXPECT_EQ(ierr, kRsEndOfGroup);
}

TEST_F(WalkTest, ChainOfThreeRecordsAndACutRecord) {
  const std::int64_t n = raw_.Group("BELOAD1", 52, 2, 2, 2);
  const std::int64_t L = raw_.LinkWords();
  const std::int64_t c3 = raw_.Record({6, 1, 1, 0, 0, 1}, L, 0);
  const std::int64_t c2 = raw_.Record({6, 1, 1, 0, 0, 1}, L, c3);
  const std::int64_t c1 = raw_.Record({6, 1, 1, 0, 0, 1}, L, c2);
  raw_.SetSlot(RawWriter::SlotOf(n, 1, 1), c1);
  std::vector<float> big(35, 0.0f);
  big[0] = 35;
  big[1] = 2;
  big[5] = 2;
  raw_.SetSlot(RawWriter::SlotOf(n, 2, 2), raw_.Record(big, L, 0));
  EXPECT_EQ(Rec("BELOAD1").status, kRsMoreRecords);
  EXPECT_EQ(Rec("BELOAD1").status, kRsMoreRecords);
  EXPECT_EQ(Rec("BELOAD1").status, kRsLastRecord);
  const Next cut = Rec("BELOAD1", 20);
  EXPECT_EQ(cut.status, kRsLongerThanBuffer);
  EXPECT_EQ(cut.nwg, 20);
  EXPECT_EQ(cut.words[0], 35);
  EXPECT_EQ(Gnrc("BELOAD1").nrec, 4) << "the chain counts record by record";
  // A chain that runs in a circle stops the count.
  raw_.Link(c3, c1);
  ClearOut();
  const Count loop = Gnrc("BELOAD1");
  EXPECT_EQ(loop.status, -kRsReadTable);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 " *** ERROR GNRC73, FLAG= -7324     Error reading pointer table."}));
  vk.IERR = 0;
  // The walk, too, stops on the circle instead of delivering its records
  // for ever; the next call goes on with the next slot.
  int ierr = -1;
  SPOS73("BELOAD1", 0, ierr);
  ASSERT_EQ(ierr, 0);
  ClearOut();
  int calls = 0;
  Next r;
  do {
    r = Rec("BELOAD1");
  } while (r.status == kRsMoreRecords && ++calls < 1000000);
  EXPECT_EQ(r.status, -kRsReadTable) << calls;
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     Error reading pointer table.",
                                                       " *** ERROR RETURN FROM GREC73, ERROR FLAG = -7324"}));
  EXPECT_EQ(Rec("BELOAD1").words[0], 35);
  // A keyed read that starts a chain starts the count anew.
  int nwg = 0;
  std::vector<float> w(10);
  const std::vector<int> ref{1, 1};
  GRES73("BELOAD1", nwg, ref, 2, w, 10, ierr);
  EXPECT_EQ(ierr, kRsMoreRecords);
  EXPECT_EQ(Rec("BELOAD1").status, kRsMoreRecords);
  vk.IERR = 0;
}

TEST_F(WalkTest, TemporaryTablesMissingGroupsAndOtherFileKinds) {
  const std::int64_t n = raw_.Group("RVFORCES", 2, 2, 2, 2);
  Header(n, Hw::NWALL) = -1;
  EXPECT_EQ(Rec("RVFORCES").status, kRsTemporary);
  int ierr = -1;
  SPOS73("RVFORCES", 0, ierr);
  EXPECT_EQ(ierr, 0) << "the position is not tested";
  EXPECT_EQ(Rec("GCOORD").status, kRsNoTable);
  // A text group the file lacks: no records, one reference value.
  Count c = Gnrc("TDLOAD");
  EXPECT_EQ(c.status, kRsNoTable);
  EXPECT_EQ(c.nrec, 0);
  EXPECT_EQ(c.nref, 1);
  EXPECT_EQ(c.iref[0], 0);
  c = Gnrc("NOSUCH");
  EXPECT_EQ(c.status, kRsUnknownGroup);
  EXPECT_EQ(c.nref, 0);
  // Two references with no room: no records, the highest values all the same.
  const std::int64_t m = raw_.Group("BNLOAD", 52, 4, 4, 3);
  Header(m, Hw::NWALL2) = 0;
  c = Gnrc("BNLOAD");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.nrec, 0);
  EXPECT_EQ(c.iref[0], 4);
  EXPECT_EQ(c.iref[1], 3);
  // A formatted input file: the count refuses it whatever the print switch.
  int in = 44, out = 0;
  SRES73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
  ClearOut();
  c = Gnrc("GCOORD");
  EXPECT_EQ(c.status, -kRsImpossibleType);
  EXPECT_EQ(c.nrec, 0);
  EXPECT_EQ(c.nref, -1) << "left as it was";
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 " *** ERROR GNRC73, FLAG= -7308 Impossible file type for operation."}));
  // The walk reads sequential files in file order; a slot of no known
  // kind is refused.
  Slot(vkrslt.curIn).fileKind.assign("TAPE");
  ClearOut();
  EXPECT_EQ(Rec("GCOORD").status, -kRsImpossibleType);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{
                                 "     Impossible file type for operation. TAPE",
                                 " *** ERROR RETURN FROM GREC73, ERROR FLAG = -7308"}));
}

// Words of a packed text of the declared length `length`.
std::vector<float> Packed(const std::string& text, std::size_t length) {
  std::string t = text;
  t.resize(length, ' ');
  std::array<std::int32_t, 21> w{};
  std::int64_t nch = 0, nw = 0;
  TXCV73(std::string_view(t), nch, w, nw);
  std::vector<float> out;
  for (std::int64_t k = 0; k < nw; ++k) out.push_back(std::bit_cast<float>(w[static_cast<std::size_t>(k)]));
  return out;
}

// A text record of code 41: an optional name text and lines.
std::vector<float> TextRecord(int ref, const std::string& name, std::size_t nameLength,
                              const std::vector<std::string>& lines, std::size_t lineLength) {
  std::vector<float> r{0, static_cast<float>(ref),
                       static_cast<float>(nameLength > 0 ? 100 + nameLength : 0),
                       static_cast<float>(lines.empty() ? 0 : 100 * lines.size() + lineLength)};
  if (nameLength > 0) {
    const std::vector<float> p = Packed(name, nameLength);
    r.insert(r.end(), p.begin(), p.end());
  }
  for (const std::string& l : lines) {
    const std::vector<float> p = Packed(l, lineLength);
    r.insert(r.end(), p.begin(), p.end());
  }
  r[0] = static_cast<float>(r.size());
  return r;
}

class TextTest : public GresTest {
 protected:
  struct Texts {
    int status = -1, ntname = -1, nline = -1;
    std::string name;
    std::vector<std::string> lines;
  };
  static Texts Get(std::string_view group, int ref, int maxlin = 1, std::size_t nameLength = 8,
                   const std::string& nameBefore = "old") {
    Texts t;
    std::string name(nameLength, ' ');
    name.replace(0, std::min(nameBefore.size(), nameLength), nameBefore.substr(0, nameLength));
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(maxlin, 1)), std::string(72, 'x'));
    std::vector<std::span<char>> spans;
    for (std::string& l : lines) spans.emplace_back(l.data(), l.size());
    const std::vector<int> iref{ref};
    GTXT73(group, iref, 1, std::span<char>(name.data(), name.size()), t.ntname, maxlin, spans, t.nline,
           t.status);
    t.name = name;
    for (const std::string& l : lines) t.lines.push_back(RTrim(l));
    return t;
  }
};

TEST_F(TextTest, NamesAndLinesOfATextRecord) {
  const std::int64_t n = raw_.Group("TDLOAD", 41, 4, 4);
  const std::string l1 = "Storm from north-east, 100-year wave" + std::string(30, '.');
  raw_.SetSlot(RawWriter::SlotOf(n, 1),
               raw_.Record(TextRecord(1, "STORM1", 8, {l1, "second line", "third line"}, 72)));
  raw_.SetSlot(RawWriter::SlotOf(n, 2),
               raw_.Record(TextRecord(2, "A-NAME-OF-SIXTY-FOUR-CHARACTERS", 64, {}, 0)));
  raw_.SetSlot(RawWriter::SlotOf(n, 3), raw_.Record(TextRecord(3, "", 0, {"only a line"}, 72)));
  // Three lines, room for one: the first line only.
  Texts t = Get("TDLOAD", 1);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.ntname, 1);
  EXPECT_EQ(t.name, "STORM1  ");
  EXPECT_EQ(t.nline, 1);
  EXPECT_EQ(t.lines[0], RTrim(l1));
  t = Get("TDLOAD", 1, 3);
  EXPECT_EQ(t.nline, 3);
  EXPECT_EQ(t.lines, (std::vector<std::string>{RTrim(l1), "second line", "third line"}));
  // A long name into eight characters; no lines: a blank first line.
  t = Get("TDLOAD", 2);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.name, "A-NAME-O");
  EXPECT_EQ(t.nline, 0);
  EXPECT_EQ(t.lines[0], "");
  // No name text: the caller's name stays.
  t = Get("TDLOAD", 3);
  EXPECT_EQ(t.ntname, 0);
  EXPECT_EQ(t.name, "old     ");
  EXPECT_EQ(t.lines[0], "only a line");
  // No such record: nothing delivered, no error.
  t = Get("TDLOAD", 4);
  EXPECT_EQ(t.status, kRsNoRecord);
  EXPECT_EQ(t.ntname, 0);
  EXPECT_EQ(t.nline, 0);
  EXPECT_TRUE(Out().empty());
}

TEST_F(TextTest, DateRecordAndGroupsThatAreNoText) {
  const std::int64_t n = raw_.Group("DATE", 40, 1, 1);
  std::vector<float> r{0, 1, 0, 2, 72};
  for (const char* l : {"DATE: 15-DEC-2026", "PROGRAM: jacket analysis"}) {
    const std::vector<float> p = Packed(l, 72);
    r.insert(r.end(), p.begin(), p.end());
  }
  r[0] = static_cast<float>(r.size());
  raw_.SetSlot(RawWriter::SlotOf(n, 1), raw_.Record(r));
  Texts t = Get("DATE", 1, 2);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.nline, 2);
  EXPECT_EQ(t.lines, (std::vector<std::string>{"DATE: 15-DEC-2026", "PROGRAM: jacket analysis"}));
  // GCOORD holds numbers.
  const std::int64_t g = raw_.Group("GCOORD", 21, 1, 1);
  raw_.SetSlot(RawWriter::SlotOf(g, 1), raw_.Record({5, 1, 0, 0, 0}));
  ClearOut();
  t = Get("GCOORD", 1);
  EXPECT_EQ(t.status, -kRsEndOfResultFile);
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     Impossible data group type.",
                                                       " *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7301"}));
}

TEST_F(TextTest, TextsRunningPastTheRecordAreAnError) {
  const std::int64_t n = raw_.Group("TDNODE", 41, 2, 2);
  // Exactly to the last word: sound.
  std::vector<float> r = TextRecord(1, "NODE1", 8, {"a line"}, 72);
  raw_.SetSlot(RawWriter::SlotOf(n, 1), raw_.Record(r));
  EXPECT_EQ(Get("TDNODE", 1).status, 0);
  // The last text claims one word more than the record holds.
  r[0] -= 1;
  r.pop_back();
  r[1] = 2;
  raw_.SetSlot(RawWriter::SlotOf(n, 2), raw_.Record(r));
  ClearOut();
  const Texts t = Get("TDNODE", 2);
  EXPECT_EQ(t.status, -kRsBadText);
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "     Error decoding Text record, IDGR:TDNODE");
  EXPECT_EQ(out[3], " *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7335");
  // A record longer than the 1024-word buffer: the texts that lie within
  // it are delivered, those past it come back blank, and the status is
  // the lookup's.
  std::vector<std::string> many;
  for (int k = 1; k <= 50; ++k) many.push_back("Line " + std::to_string(k) + std::string(60, '-'));
  std::vector<float> longRecord = TextRecord(2, "NODE3", 8, many, 80);
  ASSERT_EQ(longRecord.size(), 4u + 3u + 50u * 21u);
  raw_.SetSlot(RawWriter::SlotOf(n, 2), raw_.Record(longRecord));
  ClearOut();
  Texts cut = Get("TDNODE", 2, 50);
  EXPECT_EQ(cut.status, 0);
  EXPECT_EQ(cut.ntname, 1);
  EXPECT_EQ(cut.name, "NODE3   ");
  EXPECT_EQ(cut.nline, 50);
  ASSERT_EQ(cut.lines.size(), 50u);
  for (std::size_t k = 0; k < 48; ++k) EXPECT_EQ(cut.lines[k], RTrim(many[k].substr(0, 72))) << k;
  EXPECT_EQ(cut.lines[48], "");
  EXPECT_EQ(cut.lines[49], "");
  EXPECT_TRUE(Out().empty());
  // A formatted input file.
  int in = 44, o = 0, ierr = 0;
  SRES73(in, "FORMATTED", o, "DEFAULT", 0, ierr);
  ClearOut();
  EXPECT_EQ(Get("TDNODE", 1).status, -kRsImpossibleType);
  EXPECT_EQ(RTrimmed(Out()).size(), 2u);
}

class PieceTest : public GresTest {
 protected:
  struct Piece {
    int status = 0, nwg = -1;
    std::vector<float> words;
  };
  static Piece Get(std::string_view name, std::vector<int> ref, int ipoint, int nrec, int nref = -1) {
    Piece p;
    p.words.assign(static_cast<std::size_t>(std::max(nrec, 1)), -5.0f);
    GREM73(name, p.nwg, ref, nref < 0 ? static_cast<int>(ref.size()) : nref, ipoint, p.words, nrec, p.status);
    // NREC may come back lowered; the words delivered are NWG.
    if (p.nwg >= 0 && p.status >= 0 && static_cast<std::size_t>(p.nwg) <= p.words.size())
      p.words.resize(static_cast<std::size_t>(p.nwg));
    return p;
  }
};

TEST_F(PieceTest, RunsOfWordsFromAnyWordOfTheRecord) {
  const std::int64_t n = raw_.Group("GELMNT1", 31, 2, 2);
  raw_.SetSlot(RawWriter::SlotOf(n, 2), raw_.Record({7, 102, 2, 15, 0, 1, 5}));
  // Word 4, the element type, with room for one word.
  Piece p = Get("GELMNT1", {2}, 4, 1);
  EXPECT_EQ(p.status, kRsLongerThanBuffer);
  EXPECT_EQ(p.words, (std::vector<float>{15}));
  // The last word alone, and one word beyond.
  p = Get("GELMNT1", {2}, 7, 10);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.words, (std::vector<float>{5}));
  p = Get("GELMNT1", {2}, 8, 10);
  EXPECT_EQ(p.status, kRsOutsideRecord);
  EXPECT_EQ(p.nwg, 7);
  // Room for exactly the rest: the lookup's 0 stays.
  p = Get("GELMNT1", {2}, 3, 5);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.words, (std::vector<float>{2, 15, 0, 1, 5}));
  // NREF 0 is NREF 1.
  EXPECT_EQ(Get("GELMNT1", {2}, 1, 10, 0).words.size(), 7u);
  EXPECT_EQ(Header(n, Hw::IDSEQ), 2);
  // Counts, positions and names that the routine cannot serve.
  EXPECT_EQ(Get("GELMNT1", {2}, 0, 10).status, kRsOutsideRecord) << "a word before the record";
  EXPECT_EQ(Get("GELMNT1", {2, 1, 1, 1}, 1, 10, 4).status, kRsWrongRefCount);
  EXPECT_EQ(Get("GELMNT1", {3}, 1, 10).status, kRsOutsideTable);
  EXPECT_EQ(Get("GELMNT1", {1}, 1, 10).status, kRsNoRecord);
  EXPECT_EQ(Get("NOSUCH", {1}, 1, 10).status, kRsNoTable) << "also for a name the lookup does not know";
  // The status is not cleared on entry.
  Piece q;
  q.words.assign(10, 0);
  q.status = 4711;
  const std::vector<int> two{2};
  int nrec = 10;
  GREM73("GELMNT1", q.nwg, two, 1, 1, q.words, nrec, q.status);
  EXPECT_EQ(q.status, 0) << "the lookup sets it";
}

TEST_F(PieceTest, TemporaryTablesAndDoublePrecisionRecords) {
  const std::int64_t t2 = raw_.Group("RVFORCES", 2, 2, 2, 2);
  Header(t2, Hw::NWALL) = -1;
  EXPECT_EQ(Get("RVFORCES", {1, 1}, 1, 10).status, kRsTemporary);
  const std::int64_t t3 = raw_.Group("AMDSTIFF", 3, 2, 2, 2, 2);
  Header(t3, Hw::NWALL) = -1;
  EXPECT_EQ(Get("AMDSTIFF", {1, 1, 1}, 1, 10).status, kRsOutsideTable);

  const std::int64_t d = raw_.Group("RVNODDIS", 201, 1, 1);
  const double third = 1.0 / 3.0;
  raw_.SetSlot(RawWriter::SlotOf(d, 1), raw_.RecordD({4, 1, third, -third}));
  Piece p = Get("RVNODDIS", {1}, 3, 10);
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.words, (std::vector<float>{static_cast<float>(third), static_cast<float>(-third)}));
  std::vector<double> dw(10, 0.0);
  int nwg = 0, ierr = 0;
  const std::vector<int> one{1};
  int nrec = 10;
  GREM73_D("RVNODDIS", nwg, one, 1, 3, dw, nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nwg, 2);
  EXPECT_EQ(dw[0], third);
  EXPECT_EQ(dw[1], -third);
  // A single-precision record widened for the double-precision copy.
  const std::int64_t s = raw_.Group("GCOORD", 21, 1, 1);
  raw_.SetSlot(RawWriter::SlotOf(s, 1), raw_.Record({5, 1, 0.1f, 0.2f, 0.3f}));
  nrec = 2;
  GREM73_D("GCOORD", nwg, one, 1, 3, dw, nrec, ierr);
  EXPECT_EQ(ierr, kRsLongerThanBuffer);
  EXPECT_EQ(dw[0], static_cast<double>(0.1f));
  EXPECT_EQ(dw[1], static_cast<double>(0.2f));
  // The error-return lines name the member; an input slot of no known kind.
  Slot(vkrslt.curIn).fileKind.assign("TAPE");
  ClearOut();
  nrec = 1;
  GREM73_R("GCOORD", nwg, one, 1, 1, std::span<float>(p.words), nrec, ierr);
  EXPECT_EQ(ierr, -kRsImpossibleType);
  EXPECT_EQ(RTrimmed(Out()).back(), " *** ERROR RETURN FROM GREM73_R, ERROR FLAG = -7308");
}

}  // namespace
}  // namespace velkor::test
