// Word transfers of direct-access files: sectors, length bookkeeping,
// transfer counts, errors; commit and close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "fixture.h"

namespace velkor::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TransferTest : public VelkorTest {
 protected:
  // Open a direct-access file with sector 64 at block 1.
  void OpenFile(const std::string& name, std::int64_t status = 3) {
    std::int64_t limit = 0;
    ASSERT_EQ(ICAT00(1, 64, limit, 7, name, status, 2), 0);
    ClearOut();
  }
  std::vector<std::int64_t> Words(std::size_t n, std::int64_t first = 1) {
    std::vector<std::int64_t> w(n);
    std::iota(w.begin(), w.end(), first);
    return w;
  }
};

TEST_F(TransferTest, WritesGoInWholeSectors) {
  OpenFile("w.dat");
  const std::vector<std::int64_t> ten = Words(10);
  EXPECT_EQ(IOUT00(1, 10, ten, 0, 1), 64);
  EXPECT_EQ(C(1), 64);
  // The sector is completed with zeros, never with words past the array.
  const std::vector<unsigned char> bytes = ReadBytes("w.dat");
  ASSERT_EQ(bytes.size(), 64u * 8);
  std::vector<std::int64_t> back(64);
  std::memcpy(back.data(), bytes.data(), bytes.size());
  EXPECT_EQ(std::vector<std::int64_t>(back.begin(), back.begin() + 10), ten);
  EXPECT_TRUE(std::all_of(back.begin() + 10, back.end(), [](std::int64_t v) { return v == 0; }));
  // A write inside the length leaves it.
  EXPECT_EQ(IOUT00(1, 64, Words(64), 0, 1), 64);
  EXPECT_EQ(C(1), 64);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(TransferTest, ReadsAreCutAtTheLength) {
  const std::vector<std::int64_t> all = Words(150, 1000);
  std::vector<unsigned char> bytes(150 * 8);
  std::memcpy(bytes.data(), all.data(), bytes.size());
  WriteBytes("r.dat", bytes);
  OpenFile("r.dat", 2);
  ASSERT_EQ(C(1), 150);
  std::vector<std::int64_t> buf(64, -1);
  EXPECT_EQ(IINP00(1, 64, buf, 128, 1), 22);
  EXPECT_EQ(buf[0], 1128);
  EXPECT_EQ(buf[21], 1149);
  EXPECT_EQ(buf[22], -1);
  EXPECT_EQ(IINP00(1, 64, buf, 192, 1), -3);
  EXPECT_EQ(C(1), 150);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(TransferTest, UnknownLengthBecomesALowerBound) {
  std::vector<unsigned char> bytes(200 * 8, 0);
  WriteBytes("u.dat", bytes);
  OpenFile("u.dat", 2);
  C(1) = -1;
  std::vector<std::int64_t> buf(64);
  EXPECT_EQ(IINP00(1, 64, buf, 0, 1), 64);
  EXPECT_EQ(C(1), -64);
  EXPECT_EQ(IINP00(1, 64, buf, 0, 1), 64);
  EXPECT_EQ(C(1), -64);
  EXPECT_EQ(IOUT00(1, 64, buf, 128, 1), 64);
  EXPECT_EQ(C(1), -192);
  // The end of the file proper ends a read without a message.
  EXPECT_EQ(IINP00(1, 64, buf, 256, 1), -3);
  EXPECT_THAT(Out(), IsEmpty());
}

TEST_F(TransferTest, TransferCount) {
  OpenFile("c.dat");
  const std::vector<std::int64_t> w = Words(64);
  IOUT00(1, 64, w, 0, 1);
  EXPECT_EQ(C(6), -1);  // no count kept
  EXPECT_EQ(ICHK00(1, 1), 0);
  EXPECT_EQ(ICNT00(1), 0);
  IOUT00(1, 64, w, 64, 1);
  std::vector<std::int64_t> r(64);
  IINP00(1, 64, r, 0, 1);
  EXPECT_EQ(ICHK00(1, 1), 128);
  EXPECT_EQ(ICHK00(1, 1), 0);
  EXPECT_EQ(ISIZ00(-1), 128);
  EXPECT_EQ(IWAT00(1), 0);
  EXPECT_EQ(C(6), -1);
  EXPECT_EQ(ICHK00(-1, 1), 0);
}

TEST_F(TransferTest, ArgumentErrors) {
  OpenFile("a.dat");
  const std::vector<std::int64_t> w = Words(64);
  struct Case {
    bool write;
    std::int64_t indu, nw, pos;
    std::int64_t rc;
    std::string header, message;
  };
  const std::string writeHeader = " ** ERROR ** : Error detected in IOUT00 ";
  const std::string readHeader = " ** ERROR ** : Error detected in IOUT00( module IINP00) ";
  const Case cases[] = {
      {true, 0, 64, 0, -1, writeHeader, "     INDU equal 0          0"},
      {false, 1, 64, 10, -1, readHeader, "     Transfer address not at start of sector :         10"},
      {true, 1, 0, 0, 0, writeHeader, "     Warning: Called with zero words"},
      {false, 20, 64, 0, -1, readHeader, "     INDU is not an open direct access file         20"},
  };
  for (const Case& c : cases) {
    ClearOut();
    platform::fio::Close(kPageUnit);
    platform::fio::OpenMemory(kPageUnit, platform::fio::Form::Formatted);
    std::vector<std::int64_t> buf = w;
    const std::int64_t rc = c.write ? IOUT00(c.indu, c.nw, buf, c.pos, 1)
                                    : IINP00(c.indu, c.nw, buf, c.pos, 1);
    EXPECT_EQ(rc, c.rc) << c.message;
    EXPECT_THAT(RTrimmed(Out()), ElementsAre(RTrim(c.header), " ROUTINE CMSG00 CALLED:", " " + c.message));
    EXPECT_THAT(Page(), Contains(HasSubstr(" *** " + c.message.substr(5))));
  }
  EXPECT_EQ(C(1), 0);
}

TEST_F(TransferTest, FullDeviceStopsTheSystem) {
  // Every Linux system has the full device; under CI its absence is a fault
  // of the machine, not a reason to leave the case out.
  if (!std::filesystem::exists("/dev/full")) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true") FAIL() << "no /dev/full";
    GTEST_SKIP() << "no /dev/full";
  }
  OpenFile("/dev/full", 2);
  const std::vector<std::int64_t> w = Words(64);
  EXPECT_EQ(IOUT00(1, 64, w, 0, 1), -7);
  EXPECT_EQ(vk.IERR, -7);
  const std::vector<std::string> out = RTrimmed(Out());
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], " *** ERROR ***  Error detected in IOUT00");
  EXPECT_THAT(out, Contains(HasSubstr("     Error status from direct access CIO write:   -1 File")));
  EXPECT_THAT(out, Contains(HasSubstr(" Pointer              0 Length        64 Errno:        28")));
  EXPECT_THAT(Page(), Contains(HasSubstr("*** Error status from direct access CIO write:")));
  EXPECT_THAT(Page(), Contains(HasSubstr("No space left on device")));
}

TEST_F(TransferTest, SwappedDescriptorWritesAFileOfTheOtherOrder) {
  OpenFile("s.dat");
  CioSetSwap(C(7), 1);
  const std::vector<std::int64_t> w = {0x0807060504030201LL};
  const std::vector<std::int64_t> before = w;
  EXPECT_EQ(IOUT00(1, 1, w, 0, 1), 64);
  EXPECT_EQ(w, before);  // the caller's words stay as they were
  const std::vector<unsigned char> bytes = ReadBytes("s.dat");
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{4, 3, 2, 1, 8, 7, 6, 5}));
  std::vector<std::int64_t> r(1);
  EXPECT_EQ(IINP00(1, 1, r, 0, 1), 1);
  EXPECT_EQ(r, before);
}

TEST_F(TransferTest, CommitAndClose) {
  OpenFile("k.dat");
  EXPECT_EQ(IOUT00(1, 64, Words(64), 0, 1), 64);
  EXPECT_EQ(IFLU00(1), 0);
  const std::int64_t fd = C(7);
  EXPECT_EQ(ICLS00(1), 0);
  std::int64_t err = 0, result = 0;
  CioCommit(fd, err, result);
  EXPECT_LT(result, 0);  // the descriptor is gone
  EXPECT_EQ(std::filesystem::file_size("k.dat"), 512u);
}

TEST_F(TransferTest, NumberedRecords) {
  platform::fio::OpenSpec spec;
  spec.path = "rec.dat";
  spec.status = platform::fio::OpenStatus::New;
  spec.form = platform::fio::Form::Unformatted;
  spec.access = platform::fio::Access::Direct;
  spec.recl = 32;
  ASSERT_EQ(platform::fio::Open(30, spec), 0);
  std::vector<std::int64_t> w = Words(4);
  EXPECT_EQ(IREC00(1, 30, 2, w, 4), 0);
  std::vector<std::int64_t> r(4, 0);
  EXPECT_EQ(IREC00(2, 30, 2, r, 4), 0);
  EXPECT_EQ(r, w);
  EXPECT_EQ(IREC00(2, 30, 9, r, 4), -3);
  EXPECT_EQ(IREC00(3, 30, 1, r, 4), -999);
}

}  // namespace
}  // namespace velkor::test
