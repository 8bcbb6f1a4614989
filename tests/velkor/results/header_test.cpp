// The pointer-table header on file and the chunks of the records of
// two-reference groups, on a new VELKOR output file.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/velkor/results/byte_file.h"
#include "tests/velkor/results/results_fixture.h"
#include "velkor/results/records.h"
#include "velkor/account.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/velkor.h"

namespace velkor::test {
namespace {

class HeaderTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    Qiftol(1);
    ASSERT_EQ(Open73(1, "out.qin", "NEW"), "EMPTY");
    ClearOut();
  }
  // A header row of `name` on MD-file 1; its index.
  static int Row(const std::string& name, std::int64_t code, std::int64_t nwall, std::int64_t nwall2 = 0,
                 std::int64_t nwall3 = 0) {
    const std::int64_t n = ++vkrslt.nGroups;
    vkrslt.groupName[static_cast<std::size_t>(n)].assign(name);
    Header(n, Hw::IFTAB) = 1;
    Header(n, Hw::NRTAB) = code;
    Header(n, Hw::NWTAB) = 1;
    Header(n, Hw::NWALL) = nwall;
    Header(n, Hw::NWTAB2) = nwall2 > 0 ? 1 : 0;
    Header(n, Hw::NWALL2) = nwall2;
    Header(n, Hw::NWTAB3) = nwall3 > 0 ? 1 : 0;
    Header(n, Hw::NWALL3) = nwall3;
    return static_cast<int>(18 * (n - 1) + 1);
  }
  static std::int64_t N(int ind) { return (ind - 1) / 18 + 1; }
  // Integer words of the file from position p.
  static std::vector<std::int64_t> Ints(std::int64_t p, std::int64_t count) {
    std::vector<std::int64_t> w(static_cast<std::size_t>(count));
    std::int64_t ip = p;
    MARI02(1, ip, count, w);
    return w;
  }
  static int Phed(const std::string& name, int ind, int nref) {
    int status = -1;
    PHED73(name, ind, nref, status);
    return status;
  }
};

TEST(HeaderForm, CompatibleWhileTheSizesPackIntoOneWord) {
  struct Case {
    int nref;
    std::int64_t nwall, nwall2, nwall3, T, form;
  };
  for (const Case& c : {Case{2, 21473, 99999, 0, 2, 5}, Case{2, 21474, 1, 0, 2, 7}, Case{2, 1, 100000, 0, 2, 7},
                        Case{3, 2147, 999, 999, 2, 5}, Case{3, 2, 3, 1000, 2, 9}, Case{3, 2148, 1, 1, 2, 9},
                        Case{1, 1 << 30, 0, 0, 2, 5},
                        // Four-byte integers: 2147 999 999 does not fit.
                        Case{3, 2147, 999, 999, 1, 9}, Case{3, 2147, 483, 647, 1, 5}}) {
    EXPECT_EQ(HeaderForm(c.nref, c.nwall, c.nwall2, c.nwall3, c.T), c.form)
        << c.nref << " " << c.nwall << " " << c.nwall2 << " " << c.nwall3 << " " << c.T;
  }
}

TEST_F(HeaderTest, CompatibleAndExpandedCountsAndTheStoredCode) {
  // Two references, compatible: the counts packed.
  int ind = Row("AME", 22, 15, 40);
  Header(N(ind), Hw::NWTAB) = 12;
  Header(N(ind), Hw::NWTAB2) = 37;
  vkrslt.traceLevel = 1;
  ASSERT_EQ(Phed("AME", ind, 2), 0);
  std::int64_t P = Header(N(ind), Hw::IPHEAD);
  std::vector<std::int64_t> w = Ints(P, 8);
  // The name: the packed words in the first 12 bytes, zeros after.
  std::array<std::int32_t, 6> text{};
  std::memcpy(text.data(), w.data(), 24);
  EXPECT_EQ(text[0], 2051);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&text[1]), 8), "AME     ");
  EXPECT_EQ(text[3], 0);
  EXPECT_EQ(text[4], 0);
  EXPECT_EQ(text[5], 0);
  EXPECT_EQ(std::vector<std::int64_t>(w.begin() + 3, w.end()),
            (std::vector<std::int64_t>{5, 22, P + 8, 12 * 100000 + 37, 15 * 100000 + 40}));
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     Pointer table for AME in compatible form on file."}));
  // Grown: only the count word is rewritten.
  Header(N(ind), Hw::NWTAB) = 14;
  Header(N(ind), Hw::NWTAB2) = 39;
  ASSERT_EQ(Phed("AME", ind, 2), 0);
  w = Ints(P, 8);
  EXPECT_EQ(w[6], 14 * 100000 + 39);
  EXPECT_EQ(w[7], 15 * 100000 + 40);

  // Three references, expanded: printed at trace -1 too; the code of a
  // single-precision type without its hundreds.
  vkrslt.traceLevel = -1;
  ClearOut();
  ind = Row("AMDSTIFF", 103, 2, 3, 1000);
  ASSERT_EQ(Phed("AMDSTIFF", ind, 3), 0);
  P = Header(N(ind), Hw::IPHEAD);
  w = Ints(P + 3, 9);
  EXPECT_EQ(w, (std::vector<std::int64_t>{9, 3, P + 12, 1, 2, 1, 3, 1, 1000}));
  EXPECT_EQ(RTrimmed(Out()), (std::vector<std::string>{"     Pointer table for AMDSTIFF in expanded format on file."}));
  // A double-precision type keeps its hundreds.
  ind = Row("RVNODDIS", 221, 4);
  ASSERT_EQ(Phed("RVNODDIS", ind, 1), 0);
  EXPECT_EQ(Ints(Header(N(ind), Hw::IPHEAD) + 4, 1)[0], 221);
  ind = Row("GCOORD", 121, 4);
  ASSERT_EQ(Phed("GCOORD", ind, 1), 0);
  EXPECT_EQ(Ints(Header(N(ind), Hw::IPHEAD) + 4, 1)[0], 21);
  // A selector outside 0 ... 3 does nothing.
  ind = Row("GNODE", 31, 4);
  EXPECT_EQ(Phed("GNODE", ind, 5), 0);
  EXPECT_EQ(Header(N(ind), Hw::IPHEAD), 0);
}

// A file of 4-byte integers (pointer mode 1) holds the header in 4-byte
// words: the packed name in 12 bytes and five 4-byte integers after it.
TEST_F(HeaderTest, HeaderOnAFileOfFourByteIntegers) {
  ByteFile f;
  // Pointer mode 1, and the written length in single words in word 2 of
  // the identification entry.
  f.S(7, 1);
  f.S(5, 2 * 2048 - 1);
  f.End();
  f.Write("t1.qin");
  ASSERT_NE(Open73(1, "t1.qin", "OLD"), "ERROR") << ::testing::PrintToString(Out());
  int none = 0, one = 1, ierr = 0;
  SRES73(none, "DEFAULT", one, "VELKOR", 0, ierr);
  ASSERT_EQ(MDIP02(1), 1);
  const int ind = Row("GCOORD", 21, 4);
  ASSERT_EQ(Phed("GCOORD", ind, 1), 0);
  const std::int64_t P = Header(N(ind), Hw::IPHEAD);
  ASSERT_GT(P, 0);
  EXPECT_EQ(Header(N(ind), Hw::IPTAB), P + 8);
  FLSH02(1);
  ASSERT_EQ(vk.IERR, 0);
  const std::vector<unsigned char> bytes = ReadBytes("t1.qin");
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(4 * (P + 7)));
  std::array<std::int32_t, 8> w{};
  std::memcpy(w.data(), &bytes[static_cast<std::size_t>(4 * (P - 1))], sizeof w);
  EXPECT_EQ(w[0], 2051);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w[1]), 8), "GCOORD  ");
  EXPECT_EQ(std::vector<std::int32_t>(w.begin() + 3, w.end()),
            (std::vector<std::int32_t>{5, 21, static_cast<std::int32_t>(P + 8), 1, 4}));
  // A second call finds its name in the 4-byte words and rewrites the count.
  Header(N(ind), Hw::NWTAB) = 3;
  ASSERT_EQ(Phed("GCOORD", ind, 1), 0);
  FLSH02(1);
  std::memcpy(w.data(), &ReadBytes("t1.qin")[static_cast<std::size_t>(4 * (P - 1))], sizeof w);
  EXPECT_EQ(w[6], 3);
}

TEST_F(HeaderTest, NameOnFileMustBeTheGroups) {
  const int ind = Row("GCOORD", 21, 4);
  ASSERT_EQ(Phed("GCOORD", ind, 1), 0);
  const std::int64_t P = Header(N(ind), Hw::IPHEAD);
  const std::vector<std::int64_t> before = Ints(P, 8);
  Header(N(ind), Hw::NWTAB) = 3;
  ClearOut();
  EXPECT_EQ(Phed("GNODE", ind, 1), -kRsCorruptTable);
  EXPECT_EQ(Ints(P, 8), before) << "nothing written";
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[0], "     Pointer table is empty or corrupted, IDGR:GNODE");
  EXPECT_EQ(out[3], "         NWTAB         3");
  EXPECT_EQ(out[9], " *** ERROR RETURN FROM PHED73, ERROR FLAG = -7337");
  // A temporary two-reference row, and a blank name.
  const int temp = Row("AME", 22, -1, 4);
  EXPECT_EQ(Phed("AME", temp, 2), -kRsCorruptTable);
  const int blank = Row("", 21, 4);
  EXPECT_EQ(Phed("", blank, 1), -kRsCorruptTable);
}

TEST_F(HeaderTest, ChunksOfRecordsByFirstReferenceValue) {
  const std::int64_t S = vk.NWR * 2;
  std::int64_t ptr = -1;
  int status = -1;
  const auto chunk = [&](int ref, std::int64_t nfld) {
    const std::array<int, 2> iref{ref, 1};
    ptr = -1;
    CHNK73("RVFORCES", iref, 2, 1, ptr, nfld, status);
    return ptr;
  };
  // Opening with nothing asked: slots 1 ... 7 get a chunk each.
  chunk(7, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ptr, -1);
  EXPECT_EQ(vkrslt.chunkHigh, 7);
  EXPECT_EQ(vkrslt.chunkSize, S);
  for (std::size_t i = 1; i <= 7; ++i) {
    EXPECT_GT(vkrslt.chunkLeft[i], 0) << i;
    // A chunk keeps within one block of S values.
    const std::int64_t r = vkrslt.chunkNext[i] % S;
    EXPECT_EQ(vkrslt.chunkLeft[i], r >= 2 ? S - r + 1 : S) << i;
  }
  EXPECT_EQ(vkrslt.chunkLeft[8], 0);
  // A record from slot 3, rounded up to whole integers.
  const std::int64_t next = vkrslt.chunkNext[3];
  EXPECT_EQ(chunk(3, 7), next);
  EXPECT_EQ(vkrslt.chunkNext[3], next + 8);
  // A record as long as a chunk gets its own area.
  const auto slots = vkrslt.chunkNext;
  EXPECT_GT(chunk(2, S), 0);
  EXPECT_EQ(vkrslt.chunkNext, slots);
  // Up to 200 first values spread over the 50 slots.
  chunk(200, 0);
  EXPECT_EQ(vkrslt.chunkHigh, 200);
  for (const auto& [ref, slot] : std::vector<std::pair<int, std::size_t>>{{200, 50}, {1, 1}, {5, 2}}) {
    const std::int64_t at = vkrslt.chunkNext[slot];
    EXPECT_EQ(chunk(ref, 4), at) << ref;
  }
  // The close gives the rests back and closes the set.
  CHNK73("", {}, 0, 0, ptr, 0, status);
  EXPECT_EQ(status, 0) << ::testing::PrintToString(Out());
  EXPECT_EQ(vkrslt.chunkFile, 0);
  EXPECT_TRUE(vkrslt.chunkOwner.blank());
  EXPECT_EQ(vkrslt.chunkLeft[1], 0);
}

}  // namespace
}  // namespace velkor::test
