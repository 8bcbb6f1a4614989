// The record-level interface to results files: status texts, the start of
// the data handling system, the declaration, opening and close of results
// files, and the extensions of the interface-file kinds.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/velkor/file_fixture.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"

namespace velkor::test {
namespace {

using pool::Word;

// A data handling system started through the toolkit, as the application
// starts it, with a fresh interface state.
class ResultsTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    VkrsltResetForTest();
  }
  void TearDown() override {
    VkrsltResetForTest();
    FileTest::TearDown();
  }

  // QIFTOL with NMD MD-files reserved for a later open; nothing printed.
  void Qiftol(int NMD, int NCDA = 20) {
    std::vector<int> units;
    for (int i = 1; i <= NMD; ++i) units.push_back(-11 - i);
    const std::array<int, 2> cd{10, 11};
    int ierr = 0;
    ::testing::internal::CaptureStdout();
    QIFTOL(6, -1, NCDA, cd, NMD, units, ierr);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(ierr, 0);
    ClearOut();
  }

  // OPEN73 of MD-file `file` under `name`; the status back, trimmed.
  static std::string Open73(int file, const std::string& name, const std::string& status) {
    std::array<char, 8> s;
    strlib::AssignPadded(s, status);
    OPEN73(file, "", name, "", s);
    return std::string(strlib::Trimmed(std::string_view(s.data(), s.size())));
  }
};

// The library end to end: start as the application does, open a new
// results file, allocate, write, flush, close, reopen it and read back.
TEST_F(ResultsTest, WrittenDataComesBackAfterCloseAndReopen) {
  Qiftol(4);
  std::array<char, 8> status;
  strlib::AssignPadded(status, "NEW");
  OPEN73(1, "", "model", ".qin", status);
  ASSERT_EQ(std::string(status.data(), 8), "EMPTY   ");

  const std::vector<float> singles = Values(3000, -2.0f);
  const std::int64_t ps = WriteArea(1, singles);
  std::int64_t f = 1;
  const std::int64_t pd = IAMD03(f, 700);
  std::vector<double> doubles(700);
  for (std::size_t i = 0; i < doubles.size(); ++i) doubles[i] = 1.0 / (1.0 + static_cast<double>(i));
  std::int64_t ipt = pd;
  MAWT02(1, ipt, 700, doubles);
  ASSERT_EQ(vk.IERR, 0);
  const std::int64_t end = ICDR00(10, 15);  // IPL1 of file 1
  FLSH02(1);
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Word(19, 14), 0);

  // Data but no result database: the file opens for input, not as results.
  strlib::AssignPadded(status, "OLD");
  OPEN73(1, "", "model", ".qin", status);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(std::string(status.data(), 8), "OLD     ");
  std::vector<float> singlesBack(3000);
  ipt = ps;
  MARS02(1, ipt, 3000, singlesBack);
  EXPECT_EQ(singlesBack, singles);
  std::vector<double> doublesBack(700);
  ipt = pd;
  MARD02(1, ipt, 700, doublesBack);
  EXPECT_EQ(doublesBack, doubles);
  ASSERT_EQ(vk.IERR, 0);
  // The account came back from the file: a new area follows the old ones.
  EXPECT_EQ(ICDR00(10, 15), end);
  f = 1;
  EXPECT_GE(IAMS03(f, 10), 2 * (end - 1) + 1);
}

}  // namespace
}  // namespace velkor::test
