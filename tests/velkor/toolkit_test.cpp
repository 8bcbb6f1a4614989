// The toolkit's start-up, its array registry, and a results file's MD-file
// written, closed and read back through the started system.
#include <algorithm>

#include "file_fixture.h"

namespace velkor::test {
namespace {

using pool::Word;

// Starts the system through QIFTOL and checks its return flags, its messages and the registry of
// CD-array slots in qif, which ARRTAK, ARRREL and ARRFND then work on. Slots count from 1 to 99,
// and their state is 0 for free, 1 for taken, 2 for internal and -2 for not opened. QIFTOL takes
// effect once in a run, so a test that starts the system again must first reset both the call
// registry and vk.
class ToolkitTest : public FileTest {
 protected:
  // QIFTOL with the application's units; what it told the user.
  std::string Qiftol(int IW, int& NCDA, int NMD, int& IERR) {
    std::vector<int> units;
    // Four files give the units -12 to -15; the start-up keeps them without the sign, behind their
    // count.
    for (int i = 1; i <= NMD; ++i) units.push_back(-11 - i);
    const std::array<int, 2> cd{10, 11};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    QIFTOL(6, IW, NCDA, cd, NMD, units, IERR);
    std::string said = ::testing::internal::GetCapturedStdout();
    said += ::testing::internal::GetCapturedStderr();
    return said;
  }
  // Owner and description are fixed fields of 6 and 50 characters, so the length is given here and
  // the padding trimmed off.
  static std::string Owner(int s) { return std::string(strlib::Trimmed({qif.owner[s].data(), 6})); }
  static std::string Text(int s) { return std::string(strlib::Trimmed({qif.text[s].data(), 50})); }
  static bool Has(const std::string& said, const std::string& text) {
    return said.find(text) != std::string::npos;
  }
};

TEST_F(ToolkitTest, StartsTheSystemQuietlyWithEveryMdFileReserved) {
  int ncda = 20;
  int ierr = 77;
  const std::string said = Qiftol(-1, ncda, 4, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(Has(said, "Qiftool    version")) << said;
  EXPECT_TRUE(Has(said, "8.3-07")) << said;
  EXPECT_TRUE(Has(said, "30-MAY-2011")) << said;
  EXPECT_EQ(qif.started, -1);
  EXPECT_EQ(qif.mdUnits, (std::vector<std::int64_t>{4, 12, 13, 14, 15}));
  for (std::int64_t k = 1; k <= 4; ++k) {
    // The control blocks of the MD-files follow each other at steps of 19 words, so 19 * k leads
    // to that of file k.
    EXPECT_EQ(Word(19 * k, 14), 0) << k;
    EXPECT_EQ(Word(19 * k, 10), -1) << k;
  }
  EXPECT_EQ(vk.NCDA, 20);
  EXPECT_EQ(vk.IW, 6);
  for (const std::int64_t sw : {vk.IPSWCD, vk.IPSWMD, vk.IPSWAL, vk.IPSWSA}) EXPECT_EQ(sw, -1);
  // Only the toolkit's own messages reach the output unit.
  const std::vector<std::string> out = RTrimmed(Out());
  EXPECT_EQ(out, (std::vector<std::string>{"      Qiftool    version 8.3-07   30-MAY-2011", ""}));

  // The registry for 20 CD-arrays.
  for (int s = 1; s <= kRegistrySlots; ++s) {
    if (s >= 7 && s <= 10) {
      EXPECT_EQ(qif.state[s], 2) << s;
      EXPECT_EQ(Owner(s), "QIFTOL") << s;
      EXPECT_EQ(Text(s), "INTERNAL QIFTOOL ARRAY") << s;
    } else if (s <= 20) {
      EXPECT_EQ(qif.state[s], 0) << s;
      EXPECT_EQ(Owner(s), "<NONE>") << s;
      EXPECT_EQ(Text(s), "FREE") << s;
    } else {
      EXPECT_EQ(qif.state[s], -2) << s;
      EXPECT_EQ(Text(s), "NOT OPENED") << s;
    }
  }

  // A second call in the same run does nothing.
  int again = 10;
  // 10 and 55 are marks that must survive. A start that really ran would raise 10 to 30, set the
  // flag and open slot 21.
  int ierr2 = 55;
  Qiftol(6, again, 4, ierr2);
  EXPECT_EQ(again, 10);
  EXPECT_EQ(ierr2, 55);
  EXPECT_EQ(qif.state[21], -2);
}

TEST_F(ToolkitTest, CountsOfMdFilesAndCdArrays) {
  int ncda = 20;
  int ierr = 0;
  std::string said = Qiftol(-1, ncda, 100, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(Has(said, "*****   TOO MANY MD-FILES SPECIFIED     *****")) << said;
  EXPECT_TRUE(Has(said, "*****      NMD=     100, MAX=    99     *****")) << said;
  EXPECT_TRUE(Has(said, "ERROR RETURN FROM QIFTOL, ERROR FLAG =     -1")) << said;

  // 99 passes the toolkit's own test; the start sequence takes at most 25.
  invoka::RegistryResetForTest();
  // Without the resets the next QIFTOL could find the earlier start and return without doing
  // anything.
  VkResetForTest();
  said = Qiftol(-1, ncda, 99, ierr);
  EXPECT_FALSE(Has(said, "TOO MANY")) << said;
  EXPECT_TRUE(Has(said, "*****    CANNOT INITIATE I/O SYSTEM     *****")) << said;
  EXPECT_EQ(ierr, -3);

  invoka::RegistryResetForTest();
  VkResetForTest();
  ncda = 10;
  Qiftol(-1, ncda, 4, ierr);
  EXPECT_EQ(ierr, 0);
  // Too small a count is raised to 30 and handed back to the caller. Four of the 30 slots are the
  // toolkit's own, which leaves 26 free. The count skips element 0, as it is no slot.
  EXPECT_EQ(ncda, 30);
  EXPECT_EQ(std::count(qif.state.begin() + 1, qif.state.end(), 0), 26);
}

TEST_F(ToolkitTest, ManyCdArraysKeepTenToFiftyForTheLibrary) {
  int ncda = 60;
  int ierr = 0;
  Qiftol(-1, ncda, 4, ierr);
  ASSERT_EQ(ierr, 0);
  for (int s = 1; s <= kRegistrySlots; ++s) {
    // With 60 arrays the internal slots are 10 to 50: the toolkit owns 10 and 45 to 50, the
    // library 11 to 44. Slots 1 to 9 and 51 to 60 stay free.
    const bool toolkit = s == 10 || (s >= 45 && s <= 50);
    const char* text = toolkit ? "INTERNAL QIFTOOL ARRAY"
                       : s >= 10 && s <= 50 ? "INTERNAL VELKOR ARRAY"
                       : s <= 60 ? "FREE"
                                 : "NOT OPENED";
    EXPECT_EQ(Text(s), text) << s;
    EXPECT_EQ(Owner(s), toolkit ? "QIFTOL" : (s >= 10 && s <= 50 ? "VELKOR" : "<NONE>")) << s;
    EXPECT_EQ(qif.state[s], s >= 10 && s <= 50 ? 2 : (s <= 60 ? 0 : -2)) << s;
  }
}

TEST_F(ToolkitTest, RegistryTakesAndReleasesSlots) {
  // A registry of 99 free slots.
  for (int s = 1; s <= kRegistrySlots; ++s) qif.state[s] = 0;
  int slot = 0;
  int status = 0;
  for (int k = 1; k <= 99; ++k) {
    ARRTAK("PTAB73", "POINTER TABLE", slot, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(slot, k);
  }
  // A mark: when the registry is full, ARRTAK returns -1 and leaves the caller's slot alone.
  slot = 5;
  ARRTAK("PTAB73", "ONE TOO MANY", slot, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(slot, 5);

  int ncda = 20;
  int ierr = 0;
  // The start sets up the registry afresh, so the 99 slots taken above do not linger and slot 1 is
  // free again.
  Qiftol(-1, ncda, 4, ierr);
  struct Case {
    int slot;
    int status;
    std::int32_t after;
  };
  // Status -2 refuses an internal slot, 1 tells that the slot was not taken, and -1 that the
  // number is outside 1 to 99. Slot 21 was at -2, not opened, and ends at 0 like a free one.
  for (const Case& c : {Case{7, -2, 2}, Case{1, 1, 0}, Case{21, 1, 0}, Case{0, -1, 0},
                        Case{100, -1, 0}}) {
    ARRREL(c.slot, status);
    EXPECT_EQ(status, c.status) << c.slot;
    // Slots 0 and 100 have no registry entry to look at, so their last value in the table is not
    // used.
    if (c.slot >= 1 && c.slot <= 99) {
      EXPECT_EQ(qif.state[c.slot], c.after) << c.slot;
    }
  }
  ARRTAK("PTAB73", "POINTER TABLE A", slot, status);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(qif.state[1], 1);
  ARRREL(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Owner(1), "<NONE>");
  EXPECT_EQ(Text(1), "FREE");
  ARRTAK("PTAB73", "POINTER TABLE A", slot, status);
  ARRTAK("OTHER", "POINTER TABLE B", slot, status);
  ARRTAK("PTAB73", "POINTER TABLE C", slot, status);
  // -1 releases every taken slot whoever owns it, here those of PTAB73 and OTHER, but leaves the
  // internal ones at 2.
  ARRREL(-1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(qif.state.begin() + 1, qif.state.end(), 1), 0);
  EXPECT_EQ(qif.state[7], 2);
}

TEST_F(ToolkitTest, RegistryFindsByOwnerAndDescription) {
  int ncda = 20;
  int ierr = 0;
  Qiftol(-1, ncda, 4, ierr);
  int slot = 0;
  int status = 0;
  ARRTAK("PTAB73", "POINTER TABLE A", slot, status);  // 1
  ARRTAK("OTHER", "POINTER TABLE B", slot, status);   // 2
  ARRTAK("PTAB73", "POINTER TABLE C", slot, status);  // 3
  std::array<char, 50> text;
  struct Case {
    std::string prefix;
    int start;
    int status;
    int slot;
  };
  // A blank text matches any description; the search wraps round.
  for (const Case& c : {Case{"", 2, 0, 3}, Case{"", 4, 0, 1}, Case{"POINTER TABLE C", 0, 0, 3},
                        Case{"POINTER", -1, 0, 1}, Case{"POINTER TABLE B", 1, 1, -7}}) {
    // ARRFND writes the full description of the slot it found back into text, so the search text
    // must be set again for each case.
    strlib::AssignPadded(text, c.prefix);
    slot = c.start;
    ARRFND("PTAB73", text, slot, status);
    EXPECT_EQ(status, c.status) << c.prefix << " " << c.start;
    // Without a match there is no slot to compare, so the -7 in the table is never looked at.
    if (c.status != 0) continue;
    EXPECT_EQ(slot, c.slot) << c.prefix << " " << c.start;
    EXPECT_EQ(std::string(strlib::Trimmed({text.data(), 50})), Text(c.slot));
  }
}

}  // namespace
}  // namespace velkor::test
