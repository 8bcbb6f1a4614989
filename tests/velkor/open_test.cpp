// Opening files: names, open statuses, ".bak" renames, argument checks and
// byte-order detection; the byte-stream layer's open and rename.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "startup/registry/invoka.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

class OpenTest : public VelkorTest {
 protected:
  std::int64_t Open(std::string_view name, std::int64_t& status, std::int64_t indu = 1,
                    std::int64_t unit = 7, std::int64_t org = 2) {
    std::int64_t limit = 0;
    const std::int64_t rc = ICAT00(indu, 64, limit, unit, name, status, org);
    if (rc == 0) lastLimit_ = limit;
    return rc;
  }
  std::int64_t lastLimit_ = 0;
};

std::string ScratchPrefix() {
  std::array<char, 80> p;
  utilka::AUXTMP(p);
  return RTrim(std::string(p.data(), p.size()));
}

// A file of the system's format written on a machine of the other byte
// order: a small number and the identification word.
const std::vector<unsigned char> kSwappedHead = {0x00, 0x00, 0x08, 0x03, 0x00, 0x00, 0x00, 0x00,
                                                 'V',  'E',  'L',  'K',  ' ',  ' ',  ' ',  ' '};

TEST_F(OpenTest, BlankNamesComeFromTheUnit) {
  std::int64_t status = 5;
  ASSERT_EQ(Open(" ", status), 0);
  EXPECT_EQ(status, 5);
  EXPECT_THAT(Out(), Contains(" Direct file opened: " + ScratchPrefix() + "SCR0007"));
  EXPECT_FALSE(fs::exists(ScratchPrefix() + "SCR0007"));  // gone with its descriptor

  ClearOut();
  status = 3;
  ASSERT_EQ(Open("", status, 20), 0);
  EXPECT_THAT(Out(), Contains(" Direct file opened: DHS0007"));
  EXPECT_TRUE(fs::exists("DHS0007"));
  EXPECT_EQ(status, 4);
}

TEST_F(OpenTest, RestartedSystemGetsNewScratchNames) {
  const int count = invoka::VelkorInitCount();
  invoka::VelkorInitForceSet(strlib::kTrue);
  std::int64_t status = 5;
  const std::int64_t rc = Open(" ", status);
  invoka::VelkorInitForceSet(strlib::kFalse);
  ASSERT_EQ(rc, 0);
  EXPECT_THAT(Out(), Contains(" Direct file opened: " + ScratchPrefix() + "SCR0007" +
                              std::to_string(count)));
}

TEST_F(OpenTest, ScratchNameWithDirectoryPartIsUsedAsGiven) {
  std::int64_t status = 5;
  const std::string name = dir_ + "/work.scr";
  ASSERT_EQ(Open(name, status), 0);
  EXPECT_THAT(Out(), Contains(" Direct file opened: " + name));
}

TEST_F(OpenTest, OpenStatusesOfExistingFiles) {
  WriteBytes("empty.dat", {});
  WriteBytes("full.dat", std::vector<unsigned char>(80, 1));
  struct Case {
    std::string name;
    std::int64_t request;
    std::int64_t status;
    std::int64_t length;
  };
  const Case cases[] = {
      {"empty.dat", 2, 0, -1}, {"empty.dat", 6, 0, -1}, {"empty.dat", 3, 4, 0},
      {"full.dat", 2, 3, 10},  {"full.dat", 3, 3, 10},  {"full.dat", 6, 3, 10},
      {"new.dat", 3, 4, 0},
  };
  std::int64_t indu = 1;
  for (const Case& c : cases) {
    std::int64_t status = c.request;
    ASSERT_EQ(Open(c.name, status, indu), 0) << c.name << " " << c.request;
    EXPECT_EQ(status, c.status) << c.name << " " << c.request;
    EXPECT_EQ(C(indu), c.length) << c.name << " " << c.request;
    EXPECT_EQ(C(indu + 1), 1);
    EXPECT_EQ(C(indu + 2), 7);
    EXPECT_EQ(C(indu + 3), 64);
    EXPECT_EQ(C(indu + 4), 2);
    EXPECT_EQ(C(indu + 5), -1);
    EXPECT_GT(C(indu + 6), 0);
    EXPECT_EQ(lastLimit_, (std::int64_t{1} << 37) - 512);
    indu += 19;
  }
}

TEST_F(OpenTest, OpenedLinesFollowTheSwitch) {
  WriteBytes("full.dat", std::vector<unsigned char>(80, 1));
  std::int64_t status = 2;
  ASSERT_EQ(Open("full.dat", status), 0);
  const std::string fd = platform::fio::EditI(C(7), 6);
  EXPECT_THAT(Out(), ElementsAre(" Direct file opened: full.dat",
                                 " (IUINP,NWS,IUIDNT,MXPHYS,STATUS) :  " +
                                     platform::fio::EditI(7, 10) + platform::fio::EditI(64, 10) +
                                     fd + platform::fio::EditI(10, 20) + "   OLD     ",
                                 " File is native"));
  ClearOut();
  vk.IPSWMD = -1;
  status = 2;
  ASSERT_EQ(Open("full.dat", status, 20), 0);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(OpenTest, NewFailsOnAnExistingFileUnlessMovedAside) {
  WriteBytes("model.qin", {1, 2, 3, 4, 5, 6, 7, 8});
  WriteBytes("model.qin.bak", {9});
  std::int64_t status = 1;
  EXPECT_LT(Open("model.qin", status), 0);
  EXPECT_THAT(Out(), Contains(" *** ERROR ***, ICAT00 has detected CIO I/O  error:"));
  EXPECT_THAT(RTrimmed(Out()), Contains(" ROUTINE CMSG00 CALLED:"));
  EXPECT_THAT(RTrimmed(Out()), Contains("      Direct access CIO OPEN failed, IOSTAT =         -1"));
  EXPECT_THAT(Page(), Contains(HasSubstr("Direct access CIO OPEN failed, IOSTAT =         -1")));
  EXPECT_THAT(Page(), Contains(HasSubstr("File exists")));
  EXPECT_EQ(C(1), 0);  // the block is untouched

  EXPECT_EQ(DAOP00("model.qin   ", 1), 0);
  EXPECT_FALSE(fs::exists("model.qin"));
  EXPECT_EQ(ReadBytes("model.qin.bak"), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
  status = 1;
  ASSERT_EQ(Open("model.qin", status), 0);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(C(1), 0);
}

TEST_F(OpenTest, MoveAsideOnlyForNewAndNamedFiles) {
  WriteBytes("keep.dat", {1});
  EXPECT_EQ(DAOP00("keep.dat", 2), 0);
  EXPECT_EQ(DAOP00("   ", 1), 0);
  EXPECT_EQ(DAOP00("missing.dat", 1), 0);
  EXPECT_TRUE(fs::exists("keep.dat"));
  EXPECT_FALSE(fs::exists("missing.dat.bak"));
  // A target that cannot be replaced: the ".bak" name is a non-empty directory.
  fs::create_directories("keep.dat.bak/inside");
  EXPECT_EQ(DAOP00("keep.dat", 1), -205);
  EXPECT_THAT(Page(), Contains(HasSubstr("*** ERROR ***, DAOP00 has detected CIO Rename  error:")));
}

TEST_F(OpenTest, ArgumentChecks) {
  struct Case {
    std::int64_t indu, nws, status, org, unit;
    std::int64_t rc;
    std::string message;
  };
  const Case cases[] = {
      {0, 64, 3, 2, 7, -1, "     INDU less equal 0          0"},
      {999990, 64, 3, 2, 7, -1, "     INDU outside the control array     999990"},
      {1, 0, 3, 2, 7, -2, "     NWS less equal 0          0"},
      {1, 64, 4, 2, 7, -3, "     Illegal ISTAT :         4"},
      {1, 64, 3, 3, 7, -4, "     Illegal IORG :          3"},
      {1, 64, 3, 2, -1, -5, "     Negative unit number :        -1"},
  };
  for (const Case& c : cases) {
    ClearOut();
    std::int64_t limit = 0;
    std::int64_t status = c.status;
    EXPECT_EQ(ICAT00(c.indu, c.nws, limit, c.unit, "x.dat", status, c.org), c.rc) << c.message;
    EXPECT_THAT(RTrimmed(Out()), ElementsAre("  ** ERROR **, ICAT00 has detected an error",
                                             " ROUTINE CMSG00 CALLED:", " " + c.message));
    EXPECT_THAT(Page(), Contains(HasSubstr(c.message.substr(5))));
  }
  EXPECT_FALSE(fs::exists("x.dat"));
  EXPECT_EQ(C(1), 0);
}

TEST_F(OpenTest, NextBlockEntries) {
  vk.nextBlock = 20;
  std::int64_t X = 11;
  std::int64_t limit = 0;
  ASSERT_EQ(ICATSC(X, 1024, limit), 0);
  EXPECT_EQ(X, 20);
  EXPECT_EQ(C(22), 11);
  EXPECT_EQ(C(24), 2);
  EXPECT_THAT(Out(), Contains(" Direct file opened: " + ScratchPrefix() + "SCR0011"));

  vk.nextBlock = 39;
  X = 12;
  ASSERT_EQ(ICATUN(X, 64, limit, "unk.dat"), 0);
  EXPECT_EQ(X, 39);
  EXPECT_EQ(C(39), 12);
  EXPECT_TRUE(fs::exists("unk.dat"));
}

TEST_F(OpenTest, SequentialFiles) {
  WriteBytes("seq.dat", {});
  std::int64_t status = 2;
  ASSERT_EQ(Open("seq.dat", status, 1, 21, 1), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(C(1), -1);
  EXPECT_EQ(C(5), 1);
  EXPECT_EQ(C(7), 21);
  EXPECT_EQ(lastLimit_, 1000000000);
  EXPECT_THAT(RTrimmed(Out()),
              Contains(" Sequential file opened (CNAME,IU,NWS,STATUS) : seq.dat     21        64   OLD"));

  WriteBytes("old.seq", {1});
  status = 1;
  ASSERT_EQ(Open("old.seq", status, 20, 22, 1), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(C(20), 0);
  EXPECT_EQ(ReadBytes("old.seq.bak"), (std::vector<unsigned char>{1}));

  status = 2;
  EXPECT_LT(Open("missing.seq", status, 39, 23, 1), 0);
  EXPECT_THAT(Out(), Contains(" *** ERROR *** ICAT00 has detected an I/O error:"));
  EXPECT_EQ(C(39), 0);
}

class ByteOrderTest : public OpenTest {
 protected:
  void SetUp() override {
    OpenTest::SetUp();
    WriteBytes("model.qin", kSwappedHead);
    WriteBytes("model.dat", kSwappedHead);
  }
};

TEST_F(ByteOrderTest, ReadOpenDetectsTheOtherByteOrder) {
  std::int64_t status = 6;
  ASSERT_EQ(Open("model.qin", status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ISWP00(0, 1), 2);
  EXPECT_THAT(Out(), Contains(" File is swapped (autodetect)"));
  // The descriptor reads with each 4-byte group reversed.
  std::array<std::int64_t, 2> w{};
  std::int64_t err = 0;
  std::int64_t moved = 0;
  CioTransfer(C(7), 2, 0, 2, w, err, moved);
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(w[0], 0x0000000000000803LL);
}

TEST_F(ByteOrderTest, OldOpenBecomesReadOnlyWhateverTheSwitches) {
  vk.IPSWMD = -1;
  std::int64_t status = 2;
  ASSERT_EQ(Open("model.qin", status), 0);
  EXPECT_EQ(status, 6);
  EXPECT_THAT(Out(), ElementsAre(" File is swapped, only read access is allowed."));
}

TEST_F(ByteOrderTest, OnlyQinFilesAreExamined) {
  std::int64_t status = 6;
  ASSERT_EQ(Open("model.dat", status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ISWP00(0, 1), -2);
  EXPECT_THAT(Out(), Contains(" File is native"));
  std::array<std::int64_t, 1> w{};
  ASSERT_EQ(IINP00(1, 1, w, 0, 1), 1);
  EXPECT_EQ(w[0], 0x0000000003080000LL);
}

TEST_F(ByteOrderTest, OneWordReadOfSwappedFileTurnsEachGroup) {
  const std::vector<unsigned char> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08,
                                            'V',  'E',  'L',  'K',  ' ',  ' ',  ' ',  ' '};
  WriteBytes("other.QIN", bytes);
  std::int64_t status = 6;
  ASSERT_EQ(Open("other.QIN", status), 0);
  ASSERT_EQ(ISWP00(0, 1), 2);
  std::array<std::int64_t, 1> w{};
  ASSERT_EQ(IINP00(1, 1, w, 0, 1), 1);
  std::array<unsigned char, 8> got;
  std::memcpy(got.data(), w.data(), 8);
  EXPECT_EQ(got, (std::array<unsigned char, 8>{0x44, 0x33, 0x22, 0x11, 0x08, 0x77, 0x66, 0x55}));
}

TEST_F(ByteOrderTest, DetectionRunsAgainAtTheNextOpen) {
  std::int64_t status = 6;
  ASSERT_EQ(Open("model.qin", status), 0);
  ASSERT_EQ(ISWP00(0, 1), 2);
  ICLS00(1);
  status = 6;
  ASSERT_EQ(Open("model.dat", status), 0);
  EXPECT_EQ(ISWP00(0, 1), -2);
  // A file of a native machine: its first word is small.
  WriteBytes("native.qin", {3, 8, 0, 0, 0, 0, 0, 0, 'V', 'E', 'L', 'K', ' ', ' ', ' ', ' '});
  status = 2;
  ASSERT_EQ(Open("native.qin", status, 20), 0);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(ISWP00(0, 2), -2);
}

TEST_F(ByteOrderTest, ForcedSwapTurnsNumbersToo) {
  EXPECT_EQ(ISWP00(1, 1), 1);
  WriteBytes("forced.dat", {1, 2, 3, 4, 5, 6, 7, 8});
  std::int64_t status = 2;
  ASSERT_EQ(Open("forced.dat", status), 0);
  EXPECT_EQ(status, 3);
  EXPECT_THAT(Out(), Contains(" File is swapped (forced)"));
  std::array<std::int64_t, 1> w{};
  ASSERT_EQ(IINP00(1, 1, w, 0, 1), 1);
  std::array<unsigned char, 8> got;
  std::memcpy(got.data(), w.data(), 8);
  EXPECT_EQ(got, (std::array<unsigned char, 8>{4, 3, 2, 1, 8, 7, 6, 5}));
}

TEST_F(ByteOrderTest, TableAccess) {
  EXPECT_EQ(ISWP00(0, 5), -2);
  EXPECT_EQ(ISWP00(-7, 5), -7);
  EXPECT_EQ(ISWP00(0, 5), -7);
  EXPECT_EQ(ISWP00(0, 0), 0);
  EXPECT_EQ(ISWP00(2, kMaxFileNumbers + 1), 0);
  EXPECT_EQ(ISWP00(2, kMaxFileNumbers), 2);
}

TEST_F(OpenTest, ByteStreamOpenAndRename) {
  std::int64_t err = 0, fd = 0, len = 0;
  CioOpen(3, err, fd, len, std::string(513, 'a'));
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(err, 0);
  CioOpen(2, err, fd, len, "absent.dat   ");
  EXPECT_LT(fd, 0);
  EXPECT_EQ(err, ENOENT);
  WriteBytes("ro.dat", std::vector<unsigned char>(20, 0));
  CioOpen(6, err, fd, len, "ro.dat   ");
  ASSERT_GT(fd, 0);
  EXPECT_EQ(len, 2);
  std::array<std::int64_t, 1> w{7};
  std::int64_t moved = 0;
  CioTransfer(fd, 1, 0, 1, w, err, moved);
  EXPECT_LT(moved, 0);
  EXPECT_EQ(err, EBADF);
  std::int64_t result = 0;
  CioClose(fd, err, result);
  EXPECT_EQ(result, 0);
  CioTransfer(fd, 2, 0, 1, w, err, moved);  // no longer a descriptor of the layer
  EXPECT_LT(moved, 0);

  struct Case {
    std::string from, to;
    std::int64_t result;
  };
  WriteBytes("a.dat", {1});
  WriteBytes("b.dat", {2});
  const Case cases[] = {
      {std::string(513, 'x'), "b.dat", -17},
      {"nothere.dat", "b.dat", 1},
      {"a.dat  ", "b.dat  ", 0},
  };
  for (const Case& c : cases) {
    CioRename(c.from, c.to, err, result);
    EXPECT_EQ(result, c.result) << c.from;
  }
  EXPECT_EQ(ReadBytes("b.dat"), (std::vector<unsigned char>{1}));
  EXPECT_FALSE(fs::exists("a.dat"));
}

}  // namespace
}  // namespace velkor::test
