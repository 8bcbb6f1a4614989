// Database files and directories: the bytes of a new file, the open checks,
// damaged files, the repair of a file that was not closed, saving, closing
// and deleting directories.
#include <algorithm>
#include <array>

#include "tests/ds/src/ds_fixture.h"
#include "tests/platform/proc_io.h"

namespace dstest {
namespace {

class FileTest : public DsTest {
 protected:
  // What a killed program leaves behind: file NAME as it stands now, put
  // back under a new program that has not opened it yet.  Returns the
  // file's bytes.
  std::string LeftByAKilledProgram(const std::string& name) {
    const std::string killed = ReadBytes(Path(name));
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    DsResetForTest();
    platform::fio::FioResetForTest();
    WriteBytes(Path(name), killed);
    StartApp();
    return killed;
  }
};

constexpr std::int32_t kPage = 16384;   // bytes of a page

// The two layouts a file is made in: the version and granule of its header
// and the data space of a default directory in its entry.
struct Layout {
  const char* what;
  bool word;
  std::int32_t version, granule, entryMsdir;
  const char* versionBytes;
};
const Layout kLayouts[] = {
    {"granule layout", false, 971217, 16, 1048576, "\xd1\xd1\x0e\x00"},
    {"word layout", true, 941101, 2, 16777216, "\x2d\x5c\x0e\x00"},
};

TEST_F(FileTest, NewFileHeaderAndDirectoryOneAreByteExact) {
  for (const Layout& l : kLayouts) {
    SCOPED_TRACE(l.what);
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
    if (l.word) UseWordLayout();
    const std::string name = std::string(l.word ? "w" : "g") + ".MOD";
    ASSERT_EQ(Create(name), 0);
    const std::string atCreation = ReadBytes(Path(name));
    ASSERT_EQ(atCreation.size(), std::size_t{kPage});   // one header page for 10 entries
    EXPECT_EQ(FileWord(atCreation, 5), 1);
    EXPECT_EQ(FileWord(atCreation, 6), 0);

    DirResult d = NewDir(9, 1, 144, 432, 0);
    ASSERT_EQ(d.ierr, 0);
    EXPECT_EQ(d.msdir, 16777216);   // words, as the caller counts them
    platform::fio::Flush(9);
    const std::string withDir = ReadBytes(Path(name));
    EXPECT_EQ(Words(withDir, 29, 3), (std::vector<std::int32_t>{2, 19038, l.entryMsdir}));
    EXPECT_EQ(FileWord(withDir, 28), 7);
    EXPECT_EQ(withDir.size(), std::size_t{7} * kPage);
    std::int32_t first = 0, e = 0;
    DSIFEX(9, 1, 1, first, e);   // the first data page of the file
    EXPECT_EQ(e, 0);
    EXPECT_EQ(first, 8);
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);

    const std::string b = ReadBytes(Path(name));
    EXPECT_EQ(b.substr(0, 8), std::string("\xf5\xca\xff\xff", 4) + std::string(l.versionBytes, 4));
    const std::vector<std::int32_t> header = {
        -13579, l.version, 28, 23, 1,  1,  4096, 0,  0, 0, 4,  4, 8, l.granule,
        3,      4096,      30, 16, 72, 29, 16,   72, 31, 10, 5, 1, 10, 8};
    EXPECT_EQ(Words(b, 1, 28), header);
    // Entry 1: DBDIR 2, SZDDT 19038, MSDIR and the title packed.
    EXPECT_EQ(Words(b, 29, 3), (std::vector<std::int32_t>{2, 19038, l.entryMsdir}));
    EXPECT_EQ(FileWord(b, 32), ('D' << 24) | ('i' << 16) | ('r' << 8) | 'e');
    EXPECT_EQ(FileWord(b, 51), 0x20202020);   // blanks at the end of the title
    for (std::int64_t w = 29 + 23; w <= 4096; ++w) ASSERT_EQ(FileWord(b, w), 0) << w;
    EXPECT_EQ(b.size(), std::size_t{8} * kPage);
    // The administration area: limits, empty deleted list, page map unused;
    // in the granule layout no words counted a unit a word before the map.
    const std::int64_t area = 4096 + 1;
    EXPECT_EQ(Words(b, area, 10), (std::vector<std::int32_t>{144, 432, 0, 0, 0, -1, 0, 0, 0, 0}));
    // Word 16: in the granule layout KEYCP 1, the key indexes keep key
    // copies; else the first word of CTIME, blank.
    EXPECT_EQ(FileWord(b, area + 15), l.word ? 0x20202020 : 1);
    EXPECT_EQ(FileWord(b, area + 16), 0x20202020);   // the rest of CTIME blank
    EXPECT_NE(FileWord(b, area + 20), 0x20202020);   // WTIME set by the save
    if (!l.word) {
      EXPECT_EQ(FileWord(b, area + 19038), 0);
    }
    const std::int64_t map = area + 19038 + (l.word ? 0 : 1);
    EXPECT_EQ(FileWord(b, map), -2147483647);
    EXPECT_EQ(FileWord(b, map + 4095), -2147483647);
    EXPECT_EQ(FileWord(b, map + 4096), 0);   // rest of the last page

    // Reopened: the checks pass and the counts go on.
    DsResetForTest();
    StartApp();
    std::int32_t mxdir = 0;
    EXPECT_EQ(OpenOld(name, mxdir), 0);
    EXPECT_EQ(mxdir, 10);
    DirResult old = OldDir(9, 1);
    ASSERT_EQ(old.ierr, 0);
    EXPECT_EQ(old.mxtab, 144);
    EXPECT_EQ(old.mxfld, 432);
    EXPECT_EQ(old.msdir, 16777216);
    EXPECT_EQ(old.title.str(), "Directory 1 for Common Superelement Data");
    DSDBFS(0, 0, e);
    const std::string again = ReadBytes(Path(name));
    EXPECT_EQ(FileWord(again, 5), 2);
    EXPECT_EQ(FileWord(again, 6), 2);
  }
}

TEST_F(FileTest, HeaderPageCountFollowsTheNumberOfEntries) {
  StartApp();
  struct Case {
    std::int32_t mxdir;
    std::size_t pages;
  };
  for (Case c : {Case{1, 1}, Case{176, 1}, Case{177, 2}}) {
    const std::string name = "h" + std::to_string(c.mxdir) + ".MOD";
    ASSERT_EQ(Create(name, c.mxdir), 0);
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    const std::string b = ReadBytes(Path(name));
    EXPECT_EQ(b.size(), c.pages * kPage) << c.mxdir;
    EXPECT_EQ(FileWord(b, 27), c.mxdir);
    EXPECT_EQ(FileWord(b, 28), static_cast<std::int32_t>(c.pages));
  }
}

TEST_F(FileTest, DirectoryAreaPlacementAndDefaults) {
  StartApp();
  ASSERT_EQ(Create("t.MOD"), 0);
  DirResult one = NewDir(9, 1, 144, 432, 0);
  ASSERT_EQ(one.ierr, 0);
  EXPECT_EQ(one.msdir, 16777216);
  EXPECT_EQ(PagesOf(-1), 5);   // 19038 + 1 + 2*256 words in common pages

  DirResult two = NewDir(9, 2, 0, 0, 0, "Scratch Directory");
  ASSERT_EQ(two.ierr, 0);
  EXPECT_EQ(two.mxtab, 48);
  EXPECT_EQ(two.mxfld, 144);
  EXPECT_EQ(two.msdir, 16777216);
  EXPECT_EQ(PagesOf(-2), 2);
  EXPECT_EQ(dsstate.slot[2].szddt, 6366);
  EXPECT_EQ(dsstate.slot[2].dbdir, 8);
  EXPECT_EQ(dsstate.slot[2].lstrc, 10);   // 3 file pages
  EXPECT_EQ(dsstate.slot[1].lstrc, 10);   // every slot of the file knows

  DirResult three = NewDir(9, 3, 0, 0, 5000, "Superelement directory");
  EXPECT_EQ(three.msdir, 8192);
  DirResult big = NewDir(0, 4, 1, 1, 268435456, "largest data space");
  EXPECT_EQ(big.ierr, 0);
  EXPECT_EQ(big.msdir, 268435456);

  std::int32_t cu = -5, cd = -5;
  DSCURR(cu, cd);
  EXPECT_EQ(cu, 0);
  EXPECT_EQ(cd, 4);
  std::int32_t e = 0;
  DSDIRC(9, 1, e);
  DSCURR(cu, cd);
  EXPECT_EQ(cu, 9);
  EXPECT_EQ(cd, 1);
}

// A valid file of one directory, closed properly.
class DamagedFile : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    StartApp();
    ASSERT_EQ(Create("d.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
  }
};

TEST_F(DamagedFile, HeaderChecksRefuseTheFileAndLeaveItUntouched) {
  struct Case {
    const char* what;
    std::int64_t word;
    std::int32_t value;
    std::int32_t status;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"sizes", 13, 4, -18,
       {"Illegal parameter value in DATABASE file",
        "Parameter:  NBYIN  NBYRE  NBYDP  NALLO  NGBTS  LNPAG",
        "DATABASE:       4      4      4     16      3   4096",
        "Required:       4      4      8     16      3   4096"}},
      {"granule of the word layout", 14, 2, -18,
       {"DATABASE:       4      4      8      2      3   4096",
        "Required:       4      4      8     16      3   4096"}},
      {"code word", 1, 12345, -16, {"File is not a DATABASE file created by DS"}},
      {"version", 2, 870122, -17,
       {"DATABASE file has to be converted", "DATABASE file version = 870122  DS version = 971217"}},
      {"version of no layout", 2, 950000, -17, {"DATABASE file version = 950000  DS version = 971217"}},
      {"a later version", 2, 971218, -17, {"DATABASE file version = 971218  DS version = 971217"}},
      {"word layout with the granule", 2, 941101, -18,
       {"DATABASE:       4      4      8     16      3   4096",
        "Required:       4      4      8      2      3   4096"}},
      {"no entries", 27, 0, -13, {"DATABASE file is empty or incomplete"}},
      {"entries beyond the file", 27, 100000, -13, {"DATABASE file is empty or incomplete"}},
      {"page count below header", 28, 0, -13, {"DATABASE file is empty or incomplete"}},
      {"negative page count", 28, -7, -13, {"DATABASE file is empty or incomplete"}},
      {"page count below the file and its directory", 28, 2, -13,
       {"DATABASE file is empty or incomplete"}},
      {"page count beyond the file", 28, 4, -13, {"DATABASE file is empty or incomplete"}},
      {"page count at the largest integer", 28, 2147483647, -13,
       {"DATABASE file is empty or incomplete"}},
      {"directory area past the end", 29, 500, -13, {"DATABASE file is empty or incomplete"}},
  };
  const std::string good = ReadBytes(Path("d.MOD"));
  for (const Case& c : cases) {
    WriteBytes(Path("d.MOD"), good);
    PatchWord(Path("d.MOD"), c.word, c.value);
    const std::string before = ReadBytes(Path("d.MOD"));
    std::int32_t mxdir = 77, status = 0;
    const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(mxdir, 0) << c.what;
    EXPECT_NE(out.find("%DS--------INFO:"), std::string::npos) << c.what;
    EXPECT_NE(out.find(Path("d.MOD").substr(0, 61)), std::string::npos) << c.what;  // cut at column 79
    for (const std::string& l : c.lines) EXPECT_NE(out.find(l), std::string::npos) << c.what << out;
    EXPECT_FALSE(platform::fio::IsOpen(9)) << c.what;
    EXPECT_EQ(ReadBytes(Path("d.MOD")), before) << c.what;
  }
}

TEST_F(DamagedFile, LeftOpenFileWithImpossibleCountsIsRefusedUntouched) {
  // Opened twice and closed once: the count is rebuilt, but never from
  // pages the file does not hold.
  struct Case {
    const char* what;
    std::int64_t word;
    std::int32_t value;
  };
  const std::vector<Case> cases = {
      {"page count beyond the file", 28, 4},
      {"page count at the largest integer", 28, 2147483647},
      {"directory area past the end", 29, 500},
  };
  const std::string good = ReadBytes(Path("d.MOD"));
  for (const Case& c : cases) {
    WriteBytes(Path("d.MOD"), good);
    PatchWord(Path("d.MOD"), 5, 2);
    PatchWord(Path("d.MOD"), c.word, c.value);
    const std::string before = ReadBytes(Path("d.MOD"));
    std::int32_t mxdir = 77, status = 0;
    const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
    EXPECT_EQ(status, -13) << c.what;
    EXPECT_NE(out.find("DATABASE file is empty or incomplete"), std::string::npos) << c.what;
    EXPECT_FALSE(platform::fio::IsOpen(9)) << c.what;
    EXPECT_EQ(ReadBytes(Path("d.MOD")), before) << c.what;
  }
  // Below the pages it holds, the count of a file left open is rebuilt.
  WriteBytes(Path("d.MOD"), good);
  PatchWord(Path("d.MOD"), 5, 2);
  PatchWord(Path("d.MOD"), 28, 2);
  std::int32_t mxdir = 0;
  EXPECT_EQ(OpenOld("d.MOD", mxdir), 0);
  EXPECT_EQ(OldDir(9, 1).ierr, 0);
}

TEST_F(DamagedFile, FileCutShortAfterItsHeaderIsRefusedUntouched) {
  const std::string good = ReadBytes(Path("d.MOD"));
  ASSERT_EQ(good.size(), std::size_t{3} * kPage);
  for (const bool leftOpen : {false, true}) {
    for (const std::size_t pages : {std::size_t{1}, std::size_t{2}}) {
      WriteBytes(Path("d.MOD"), good.substr(0, pages * kPage));
      if (leftOpen) PatchWord(Path("d.MOD"), 5, 2);
      const std::string before = ReadBytes(Path("d.MOD"));
      std::int32_t mxdir = 0, status = 0;
      const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
      EXPECT_EQ(status, -13) << pages << leftOpen;
      EXPECT_NE(out.find("DATABASE file is empty or incomplete"), std::string::npos);
      EXPECT_FALSE(platform::fio::IsOpen(9));
      EXPECT_EQ(ReadBytes(Path("d.MOD")), before);
    }
  }
}

TEST_F(DamagedFile, FatalErrorLeavesTheFileMarkedNotClosed) {
  EXPECT_EXIT(
      {
        OutputToStderr();
        std::int32_t mxdir = 0;
        if (OpenOld("d.MOD", mxdir) != 0 || OldDir(9, 1).ierr != 0) std::exit(3);
        DSDIRO(9, 1, 99, 0, JCOMON, strlib::FText<80>().span(), mxdir, mxdir, mxdir, mxdir);
      },
      ::testing::ExitedWithCode(1), "PROGRAMMING ERROR detected in DSDIRO");
  const std::string b = ReadBytes(Path("d.MOD"));
  EXPECT_EQ(FileWord(b, 5), 2);
  EXPECT_EQ(FileWord(b, 6), 1);
  std::int32_t mxdir = 0, status = -1;
  const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
}

TEST_F(FileTest, AppendingPastTheLargestPageNumberFails) {
  StartApp();
  ASSERT_EQ(Create("x.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  dsstate.slot[dsstate.ccdir].lstrc = 2147483646;
  std::int32_t first = -5, e = 0;
  const std::string out = Output([&] { DSIFEX(9, 2, 1, first, e); });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(e, platform::fio::kIosRecordOutside);
  EXPECT_NE(out.find("Failed to ALLOCATE DISC SPACE for DATABASE file"), std::string::npos);
  dsstate.slot[dsstate.ccdir].lstrc = 3;
}

TEST_F(DamagedFile, TruncatedFileGivesAReadStatusAndAMessage) {
  const std::string good = ReadBytes(Path("d.MOD"));
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{kPage - 4}}) {
    WriteBytes(Path("d.MOD"), good.substr(0, size));
    std::int32_t mxdir = 0, status = 0;
    const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
    EXPECT_EQ(status, -3) << size;
    EXPECT_NE(out.find("Failed to READ from DATABASE file"), std::string::npos) << size;
    EXPECT_NE(out.find("DATABASE file is empty or incomplete"), std::string::npos) << size;
    EXPECT_FALSE(platform::fio::IsOpen(9));
    EXPECT_EQ(ReadBytes(Path("d.MOD")).size(), size);
  }
}

TEST_F(DamagedFile, DirectoryEntryOrAreaThatCannotBeTrustedIsRefused) {
  // Entry 1 is at file words 29..51; its area starts at page 2.
  struct Case {
    const char* what;
    std::int64_t word;
    std::int32_t value;
    std::int32_t status;
  };
  const std::vector<Case> cases = {
      {"area in the header", 29, 1, -13},
      {"negative size", 30, -5, -13},
      {"data space not whole pages", 31, 5000, -13},
      {"data space too large", 31, 2147479552, -13},
      {"data space of granules short of a page", 31, 255, -13},
      {"data space past 2**28 granules", 31, 268435456 + 256, -13},
      {"limits disagree with the size", 4096 + 1, 49, -13},
      {"no tables", 4096 + 1, 0, -13},
      {"used space past the data space", 4096 + 5, 257, -13},
      {"negative used space", 4096 + 5, -1, -13},
      {"words counted a unit a word not whole pages", 4096 + 6366 + 1, 100, -13},
      {"words counted a unit a word past the data space", 4096 + 6366 + 1, 8192, -13},
  };
  const std::string good = ReadBytes(Path("d.MOD"));
  for (const Case& c : cases) {
    WriteBytes(Path("d.MOD"), good);
    PatchWord(Path("d.MOD"), c.word, c.value);
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld("d.MOD", mxdir), 0) << c.what;
    DirResult r{};
    const std::string out = Output([&] { r = OldDir(9, 1); });
    EXPECT_EQ(r.ierr, c.status) << c.what;
    EXPECT_NE(out.find("Failed to READ from DATABASE file"), std::string::npos) << c.what;
    EXPECT_EQ(dsstate.nodir, 0) << c.what;
    EXPECT_EQ(dsstate.ccdir, 0) << c.what;
    EXPECT_EQ(PagesOf(-1), 0) << c.what;
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
  }
  // The sound file still opens after all that.
  WriteBytes(Path("d.MOD"), good);
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("d.MOD", mxdir), 0);
  EXPECT_EQ(OldDir(9, 1).ierr, 0);
}

TEST_F(FileTest, FileLeftOpenIsReportedAndItsPageCountRebuilt) {
  StartApp();
  ASSERT_EQ(Create("k.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  std::int32_t first = 0, e = 0;
  DSIFEX(9, 2, 1, first, e);   // pages known only to the open directory
  ASSERT_EQ(first, 4);
  platform::fio::Flush(9);
  EXPECT_EQ(FileWord(LeftByAKilledProgram("k.MOD"), 28), 3);
  std::int32_t mxdir = 0, status = -1;
  const std::string out = Output([&] { status = OpenOld("k.MOD", mxdir); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mxdir, 10);
  EXPECT_NE(out.find("%DS--------INFO:  DATABASE file"), std::string::npos) << out;
  EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos);
  EXPECT_NE(out.find("DATABASE file may be incorrect or incomplete"), std::string::npos);
  EXPECT_NE(out.find("No. times opened =      1 and closed =      0"), std::string::npos);
  DSDBFS(0, 0, e);
  const std::string b = ReadBytes(Path("k.MOD"));
  // The repair settles the open that was never closed: closed properly
  // now, the file opens again without the report.
  EXPECT_EQ(FileWord(b, 5), 2);
  EXPECT_EQ(FileWord(b, 6), 2);
  EXPECT_EQ(FileWord(b, 28), 5);   // the last page that could be read
  const std::string again = Output([&] { status = OpenOld("k.MOD", mxdir); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(again.find("NOT BEEN CLOSED"), std::string::npos) << again;
  DSDBFS(0, 0, e);
  EXPECT_EQ(FileWord(ReadBytes(Path("k.MOD")), 5), 3);
  EXPECT_EQ(FileWord(ReadBytes(Path("k.MOD")), 6), 3);
}

// A file closed as it was found, with nothing written to it since its open,
// is byte for byte the file before the open: its counts of opens and
// closes too.  One the open found left open, and repaired, is closed
// counted as by any close.
TEST_F(FileTest, AFileClosedAsFoundIsTheFileAsItWas) {
  StartApp();
  ASSERT_EQ(Create("f.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  std::int32_t e = 0, mxdir = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  ASSERT_EQ(OpenOld("f.MOD", mxdir), 0);
  DSDBFS(0, 0, e);
  const std::string before = ReadBytes(Path("f.MOD"));
  ASSERT_EQ(Words(before, 5, 2), (std::vector<std::int32_t>{2, 2}));
  ASSERT_EQ(OpenOld("f.MOD", mxdir), 0);
  DsCloseAsFound(9, e);
  EXPECT_EQ(e, 0);
  EXPECT_TRUE(ReadBytes(Path("f.MOD")) == before);
  EXPECT_FALSE(std::filesystem::exists(Path("f.MOD.rbk")));

  PatchWord(Path("f.MOD"), 5, 3);  // opened once more than closed
  std::int32_t status = -1;
  const std::string out = Output([&] { status = OpenOld("f.MOD", mxdir); });
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
  DsCloseAsFound(9, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(Words(ReadBytes(Path("f.MOD")), 5, 2), (std::vector<std::int32_t>{4, 4}));
}

// A file grows by room ahead of the pages it hands out: a page of the room
// is taken without a byte written, and reads as zeros.  How the file is
// left: closed, it holds exactly its page count and opens as closed; left
// by a killed process, it holds its room too, which the open counts as
// pages of the file; with a directory closed unsaved and a new one made
// from the header's older count, the pages handed out again below the room
// are zeroed and the close keeps every page handed out.
TEST_F(FileTest, FileGrowsInRoomAheadAndClosesHoldingItsPageCount) {
  enum class Left { Closed, Killed, ClosedUnsavedAndMadeAgain };
  for (const Left left : {Left::Closed, Left::Killed, Left::ClosedUnsavedAndMadeAgain}) {
    SCOPED_TRACE(static_cast<int>(left));
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
    ASSERT_EQ(Create("r.MOD"), 0);
    ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
    std::int32_t first = 0, e = 0;
    for (std::int32_t p = 4; p <= 103; ++p) {
      DSIFEX(9, 1, 1, first, e);
      ASSERT_EQ(e, 0);
      ASSERT_EQ(first, p);
    }
    const std::size_t held = ReadBytes(Path("r.MOD")).size();
    EXPECT_GT(held, std::size_t{103} * kPage) << "no room ahead";
    ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
    const std::int64_t before = kvtest::ProcessIo("wchar");
    DSIFEX(9, 1, 1, first, e);
    ASSERT_EQ(first, 104);
    EXPECT_LT(kvtest::ProcessIo("wchar") - before, kPage) << "a page of the room was written";
    EXPECT_EQ(ReadBytes(Path("r.MOD")).size(), held);
    std::array<std::int32_t, 4096> page{};
    page.fill(7);
    DSIFRP(9, JLNPAG, 104, 1, 1, page, e);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(std::count(page.begin(), page.end(), 0), 4096);

    std::int32_t count = 104;
    if (left == Left::Killed) {
      LeftByAKilledProgram("r.MOD");
      std::int32_t mxdir = 0, status = -1;
      const std::string out = Output([&] { status = OpenOld("r.MOD", mxdir); });
      ASSERT_EQ(status, 0);
      EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
      count = static_cast<std::int32_t>(held / kPage);
    } else if (left == Left::ClosedUnsavedAndMadeAgain) {
      DSDIRS(9, 1, 3, e);
      ASSERT_EQ(e, 0);
      DirResult again = NewDir(9, 2, 0, 0, 4096);
      ASSERT_EQ(again.ierr, 0);
      EXPECT_EQ(dsstate.slot[dsstate.ccdir].dbdir, 4) << "made from the header's count";
      std::vector<std::int32_t> area(2 * 4096, 7);
      DSIFRP(9, JLNPAG, 4, 2, 1, area, e);
      ASSERT_EQ(e, 0);
      EXPECT_EQ(area[0], 48) << "the new directory's limits";
    }
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    const std::string closed = ReadBytes(Path("r.MOD"));
    EXPECT_EQ(FileWord(closed, 28), count);
    EXPECT_EQ(closed.size(), std::size_t(count) * kPage);
    // The counts of opens and closes keep the open after the kill.
    if (left != Left::Killed) {
      EXPECT_EQ(FileWord(closed, 5), FileWord(closed, 6));
    }
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
    std::int32_t mxdir = 0, status = -1;
    const std::string out = Output([&] { status = OpenOld("r.MOD", mxdir); });
    EXPECT_EQ(status, 0);
    if (left != Left::Killed) {
      EXPECT_EQ(out.find("NOT BEEN CLOSED"), std::string::npos) << out;
    }
    EXPECT_EQ(OldDir(9, left == Left::ClosedUnsavedAndMadeAgain ? 2 : 1).ierr, 0);
    DSDBFS(0, 0, e);
  }
}

// A close syncs the file's close count before it cuts the room, so that a
// stop between the two can leave zeros after the count of a closed file:
// the next open takes them as its room (the file opens as closed with its
// count, the next page handed out is the first of them and is not
// written), and its close cuts them.  Pages after the count that hold a
// word, or more zeros than any room, are damage as before.
TEST_F(DamagedFile, ZerosAfterTheCountOfAClosedFileAreItsRoom) {
  std::int32_t e = 0;
  const std::string good = ReadBytes(Path("d.MOD"));
  const std::int32_t count = FileWord(good, 28);
  ASSERT_EQ(good.size(), std::size_t(count) * kPage);
  struct Case {
    const char* what;
    std::size_t zeros;   // pages of zeros after the count
    bool word;           // a word set in one of them
    std::int32_t status;
  };
  const Case cases[] = {
      {"a room of zeros", 20, false, 0},
      {"the largest room", 256, false, 0},
      {"more zeros than any room", 257, false, -13},
      {"a word in the room", 20, true, -13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp();
    std::string left = good + std::string(c.zeros * kPage, '\0');
    if (c.word) left[good.size() + 5 * kPage + 68] = 1;
    WriteBytes(Path("d.MOD"), left);
    std::int32_t mxdir = 0, status = -1;
    const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
    EXPECT_EQ(status, c.status) << out;
    if (status != 0) {
      EXPECT_NE(out.find("DATABASE file is empty or incomplete"), std::string::npos) << out;
      EXPECT_EQ(ReadBytes(Path("d.MOD")), left);
      continue;
    }
    EXPECT_EQ(out.find("NOT BEEN CLOSED"), std::string::npos) << out;
    ASSERT_EQ(OldDir(9, 1).ierr, 0);
    ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
    const std::int64_t before = kvtest::ProcessIo("wchar");
    std::int32_t first = 0;
    DSIFEX(9, 1, 1, first, e);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(first, count + 1);
    EXPECT_LT(kvtest::ProcessIo("wchar") - before, kPage) << "a page of the room was written";
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    const std::string closed = ReadBytes(Path("d.MOD"));
    EXPECT_EQ(FileWord(closed, 28), count + 1);
    EXPECT_EQ(closed.size(), std::size_t(count + 1) * kPage);
  }
}

TEST_F(FileTest, SaveCloseAndDeleteDirectories) {
  StartApp();
  ASSERT_EQ(Create("s.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  ASSERT_EQ(NewDir(9, 3, 0, 0, 4096, "Scratch Directory").ierr, 0);
  std::int32_t e = 0;
  DSDIRC(9, 1, e);

  // Save and stay open: the current directory is unchanged.
  DSDIRS(9, 3, 2, e);
  EXPECT_EQ(e, 0);
  std::int32_t cu = 0, cd = 0;
  DSCURR(cu, cd);
  EXPECT_EQ(cd, 1);
  EXPECT_EQ(dsstate.nodir, 2);

  // Delete 3: the number is free on the file, the file does not shrink.
  const std::size_t size = ReadBytes(Path("s.MOD")).size();
  DSDIRS(9, 3, 5, e);
  EXPECT_EQ(e, 0);
  DSCURR(cu, cd);
  EXPECT_EQ(cd, 1);   // the current one was another directory
  strlib::FText<80> title;
  std::int32_t idef = 9, mxdir = 0;
  DSDIRI(9, 3, title.span(), idef, mxdir, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(idef, -1);
  EXPECT_EQ(mxdir, 10);
  EXPECT_TRUE(title.blank());
  DSDIRI(9, 1, title.span(), idef, mxdir, e);
  EXPECT_EQ(idef, 0);
  EXPECT_EQ(title.str(), "Directory 1 for Common Superelement Data");
  EXPECT_GE(ReadBytes(Path("s.MOD")).size(), size);
  // The freed number takes a new directory.
  EXPECT_EQ(NewDir(9, 3, 0, 0, 4096, "again").ierr, 0);

  // Closing the current directory leaves none.
  DSDIRC(9, 1, e);
  DSDIRS(9, 1, 1, e);
  DSCURR(cu, cd);
  EXPECT_EQ(cu, 0);
  EXPECT_EQ(cd, 0);
}

TEST_F(FileTest, InquiryOutOfRangeIsQuiet) {
  StartApp();
  ASSERT_EQ(Create("t.MOD"), 0);
  strlib::FText<80> title("x");
  std::int32_t idef = 5, mxdir = 0, e = 0;
  const std::string out = Output([&] { DSDIRI(9, 11, title.span(), idef, mxdir, e); });
  EXPECT_EQ(e, -62);
  EXPECT_EQ(idef, -1);
  EXPECT_EQ(out, "");
}

TEST_F(FileTest, FinalCloseReachesEveryFileOnce) {
  StartApp();
  ASSERT_EQ(Create("a.MOD", 10, 9), 0);
  ASSERT_EQ(Create("b.MOD", 10, 10), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  ASSERT_EQ(NewDir(9, 2, 0, 0, 4096).ierr, 0);
  ASSERT_EQ(NewDir(10, 1, 0, 0, 4096).ierr, 0);
  std::int32_t e = 0;
  DSDIRS(10, 1, 1, e);   // b.MOD keeps no open directory
  DSDBFS(0, 0, e);
  EXPECT_EQ(e, 0);
  EXPECT_FALSE(platform::fio::IsOpen(9));
  EXPECT_FALSE(platform::fio::IsOpen(10));
  for (const char* f : {"a.MOD", "b.MOD"}) {
    const std::string b = ReadBytes(Path(f));
    EXPECT_EQ(FileWord(b, 5), 1) << f;
    EXPECT_EQ(FileWord(b, 6), 1) << f;
  }
}

TEST_F(FileTest, CloseOptionsOfOneFile) {
  StartApp();
  ASSERT_EQ(Create("c.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  std::int32_t e = 0;
  DSDBFS(9, 2, e);   // saved, still open
  EXPECT_EQ(e, 0);
  EXPECT_TRUE(platform::fio::IsOpen(9));
  DSDBFS(9, 3, e);
  EXPECT_FALSE(platform::fio::IsOpen(9));
  EXPECT_EQ(FileWord(ReadBytes(Path("c.MOD")), 6), 1);

  ASSERT_EQ(Create("x.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  DSDBFS(9, 5, e);
  EXPECT_FALSE(platform::fio::IsOpen(9));
  EXPECT_EQ(ReadBytes(Path("x.MOD")), "");   // deleted
  std::FILE* f = std::fopen(Path("x.MOD").c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

TEST_F(FileTest, ReadOnlyDirectoryLeavesTheAreaAlone) {
  StartApp();
  ASSERT_EQ(Create("r.MOD"), 0);
  ASSERT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  const std::string before = ReadBytes(Path("r.MOD"));
  DsResetForTest();
  StartApp();
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
  ASSERT_EQ(OldDir(9, 1, JOLDR).ierr, 0);
  DSDIRS(9, 1, 2, e);
  DSDBFS(0, 0, e);
  const std::string after = ReadBytes(Path("r.MOD"));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(kPage), before.substr(kPage));   // only the header counts change
}

TEST_F(FileTest, ScratchFileNeedsEntries) {
  StartApp();
  EXPECT_EXIT(
      {
        OutputToStderr();
        std::int32_t mxdir = 0;
        std::int32_t e = 0;
        DSDBFO(9, JSCR, " ", mxdir, e);
      },
      ::testing::ExitedWithCode(1), "MXDIR =        0 has to be positive");
  std::int32_t mxdir = 2, e = 0;
  DSDBFO(9, JSCR, " ", mxdir, e);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(NewDir(9, 1, 0, 0, 4096).ierr, 0);
}

}  // namespace
}  // namespace dstest
