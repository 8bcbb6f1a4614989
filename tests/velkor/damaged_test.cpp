// Damaged MD-files: an existing file whose control words contradict the
// file is refused at the open, stays closed and keeps every byte; a file
// that keeps to its invariants opens as before.
#include <cstdint>
#include <functional>

#include "file_fixture.h"
#include "velkor/account.h"

namespace velkor::test {
namespace {

using pool::Mrc;
using pool::Word;

// Single positions of the control records of a new file (velkor/mdfile.h).
constexpr std::size_t kEod = 8;        // end of written data, two positions
constexpr std::size_t kNameLen = 14;   // length word of "FILENAME"
constexpr std::size_t kAccount = 40;   // account word k at 40 + 2(k - 1)

std::size_t AccountWord(int k) { return kAccount + 2 * static_cast<std::size_t>(k - 1); }

void Put32(std::vector<unsigned char>& bytes, std::size_t p, std::int32_t v) {
  std::memcpy(bytes.data() + 4 * (p - 1), &v, 4);
}
void Put64(std::vector<unsigned char>& bytes, std::size_t p, std::int64_t v) {
  std::memcpy(bytes.data() + 4 * (p - 1), &v, 8);
}

class DamagedFileTest : public FileTest {
 protected:
  static constexpr const char* kFile = "model.qin";

  // A file with 5000 singles written after its control area, flushed and
  // closed: four blocks on disk.
  void MakeFile() {
    Start({0});
    ASSERT_EQ(Open(1, "NEW", kFile), "EMPTY");
    data_ = Values(5000, 1.0f);
    at_ = WriteArea(1, data_);
    MACL02(1);
    ASSERT_EQ(vk.IERR, 0);
    ASSERT_EQ(ReadBytes(kFile).size(), 32768u);
  }

  // Open the file under `status`; the status back.  The file must be left
  // closed and byte for byte as it was, also after a close.
  std::string OpenRefused(const std::string& status) {
    const std::vector<unsigned char> before = ReadBytes(kFile);
    ClearOut();
    const std::string got = Open(1, status, kFile);
    const std::int64_t flag = vk.IERR;
    EXPECT_EQ(Word(19, 14), 0) << "the file stays closed";
    EXPECT_EQ(Mrc(19), 0);
    vk.IERR = 0;
    MACL02(1);
    EXPECT_EQ(vk.IERR, 209) << "the close finds the file not open";
    EXPECT_EQ(ReadBytes(kFile), before) << "the file keeps every byte";
    vk.IERR = flag;
    return got;
  }

  std::vector<float> data_;
  std::int64_t at_ = 0;
};

struct Damage {
  const char* what;
  const char* status;
  std::function<void(std::vector<unsigned char>&)> apply;
  const char* line;
};

TEST_F(DamagedFileTest, DamagedControlWordsAreRefused) {
  const char* const account = " *** MD-file       1 has a damaged allocation account.";
  const char* const shorter = " *** MD-file       1 is shorter than its written length.";
  const std::vector<Damage> damages = {
      {"save position past the file", "OLD",
       [](auto& b) { Put64(b, AccountWord(2), 200000); }, account},
      {"save position past 2^32", "RESTART",
       [](auto& b) { Put64(b, AccountWord(2), 4'300'000'000); }, account},
      {"save position inside the data", "OLD",
       [](auto& b) { Put64(b, AccountWord(2), 3000); }, account},
      {"save position inside the data", "RESTART",
       [](auto& b) { Put64(b, AccountWord(2), 3000); }, account},
      {"save position 0", "OLD", [](auto& b) { Put64(b, AccountWord(2), 0); }, account},
      // Inside the control area but not where the account was read from:
      // the close would write the account over the identification record
      // or the "ALLOCATE" record.
      {"save position 1", "OLD", [](auto& b) { Put64(b, AccountWord(2), 1); }, account},
      {"save position 1", "RESTART", [](auto& b) { Put64(b, AccountWord(2), 1); }, account},
      {"save position at the record name", "OLD",
       [](auto& b) { Put64(b, AccountWord(2), kAccount - 4); }, account},
      {"save position one past the account", "RESTART",
       [](auto& b) { Put64(b, AccountWord(2), kAccount + 1); }, account},
      {"first free word 1", "OLD", [](auto& b) { Put64(b, AccountWord(5), 1); }, account},
      {"first free word past the limit", "OLD",
       [](auto& b) { Put64(b, AccountWord(5), kDirectLimit + 2); }, account},
      {"lowest word in the control area", "RESTART",
       [](auto& b) { Put64(b, AccountWord(7), 1); }, account},
      {"spare area over the control area", "OLD",
       [](auto& b) {
         Put64(b, AccountWord(3), 1);
         Put64(b, AccountWord(4), 1025);
       },
       account},
      {"written length 2^63 - 1", "OLD",
       [](auto& b) { Put64(b, kEod, INT64_MAX); }, shorter},
      {"written length 2^63 - 1", "RESTART",
       [](auto& b) { Put64(b, kEod, INT64_MAX); }, shorter},
      {"written length negative", "OLD", [](auto& b) { Put64(b, kEod, -5); }, shorter},
      {"written length past the file", "OLD", [](auto& b) { Put64(b, kEod, 4097); }, shorter},
      {"identification record blanked", "OLD",
       [](auto& b) { std::fill_n(b.begin(), 16, 0); },
       " *** MD-file       1 has no identification record."},
      {"identification record blanked", "RESTART",
       [](auto& b) { std::fill_n(b.begin() + 4, 8, ' '); },
       " *** MD-file       1 has no identification record."},
      {"record length past the control area", "OLD",
       [](auto& b) { Put32(b, kNameLen, 5000); },
       " *** MD-file       1 has a control record outside its control area."},
  };
  MakeFile();
  const std::vector<unsigned char> sound = ReadBytes(kFile);
  for (const Damage& d : damages) {
    SCOPED_TRACE(std::string(d.what) + " / " + d.status);
    std::vector<unsigned char> bytes = sound;
    d.apply(bytes);
    WriteBytes(kFile, bytes);
    EXPECT_EQ(OpenRefused(d.status), "ERROR");
    EXPECT_EQ(vk.IERR, kMdDamaged);
    EXPECT_TRUE(Contains(Out(), d.line));
    EXPECT_TRUE(Contains(Page(), d.line));
    EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM MAOP02 ***"));
    vk.IERR = 0;
  }
  // The sound file still opens and reads back.
  WriteBytes(kFile, sound);
  EXPECT_EQ(Open(1, "OLD", kFile), "OLD");
  EXPECT_EQ(vk.IERR, 0);
  std::vector<float> back(data_.size());
  std::int64_t ipt = at_;
  MARS02(1, ipt, static_cast<std::int64_t>(back.size()), back);
  EXPECT_EQ(vk.IERR, 0);
  EXPECT_EQ(back, data_);
}

TEST_F(DamagedFileTest, FileCutShortIsRefused) {
  MakeFile();
  const std::vector<unsigned char> sound = ReadBytes(kFile);
  for (const std::size_t size : {0u, 100u, 272u, 8191u, 8192u, 16384u}) {
    SCOPED_TRACE(size);
    WriteBytes(kFile, std::vector<unsigned char>(sound.begin(), sound.begin() + size));
    for (const char* status : {"OLD", "RESTART", "READ"}) {
      SCOPED_TRACE(status);
      EXPECT_EQ(OpenRefused(status), "ERROR");
      EXPECT_EQ(vk.IERR, kMdDamaged);
      EXPECT_TRUE(Contains(Out(), size == 0 ? " *** MD-file       1 is empty."
                                            : " *** MD-file       1 is shorter than its written length."));
      EXPECT_EQ(ReadBytes(kFile).size(), size);
      vk.IERR = 0;
    }
  }
}

// Giving back the last area lowers the file's first free word below data
// written once; such a file is sound.
TEST_F(DamagedFileTest, FileWhoseLastAreaWasGivenBackOpens) {
  MakeFile();
  ASSERT_EQ(Open(1, "OLD", kFile), "OLD");
  REMS03(1, at_, static_cast<std::int64_t>(data_.size()));
  ASSERT_EQ(vk.IERR, 0);
  ASSERT_LT(Acct(1, 5), Mrc(19));
  MACL02(1);
  ASSERT_EQ(vk.IERR, 0);
  EXPECT_EQ(Open(1, "OLD", kFile), "OLD");
  EXPECT_EQ(vk.IERR, 0);
}

// An account whose save position lies outside the control area is not
// written by the flush.
TEST_F(DamagedFileTest, FlushRefusesASavePositionOutsideTheControlArea) {
  MakeFile();
  const std::vector<unsigned char> before = ReadBytes(kFile);
  ASSERT_EQ(Open(1, "OLD", kFile), "OLD");
  const std::array<std::int64_t, 1> isav{3000};
  std::int64_t ip = 10 * 1 + 2;
  NCDW01(10, ip, 1, isav);
  ASSERT_EQ(vk.IERR, 0);
  FLSH02(1);
  EXPECT_EQ(vk.IERR, -3);
  EXPECT_TRUE(Contains(Out(), " *** ERROR RETURN FROM FLSH02 ***"));
  EXPECT_EQ(ReadBytes(kFile), before);
}

// Positions near the largest integer neither overflow nor read.
TEST_F(DamagedFileTest, ReadsAtTheLargestPositionsFail) {
  MakeFile();
  ASSERT_EQ(Open(1, "OLD", kFile), "OLD");
  std::array<std::int64_t, 8> words{};
  struct Case {
    std::int64_t mrc, ip, nw;
  };
  for (const Case c : {Case{INT64_MAX, INT64_MAX - 3, 8}, Case{Mrc(19), INT64_MAX, 8},
                       Case{Mrc(19), 0, 8}, Case{Mrc(19), INT64_MIN, 8}}) {
    SCOPED_TRACE(c.ip);
    const std::int64_t keep = Mrc(19);
    Mrc(19) = c.mrc;
    std::int64_t ip = c.ip;
    EXPECT_EQ(IBRD02(19, c.nw, words, ip), -20);
    EXPECT_EQ(ip, c.ip);
    Mrc(19) = keep;
  }
  std::int64_t ip = INT64_MAX - 3;
  EXPECT_EQ(IBWT02(19, 8, words, ip), -4);
  ip = 0;
  EXPECT_EQ(IBWT02(19, 8, words, ip), -4);
}

}  // namespace
}  // namespace velkor::test
