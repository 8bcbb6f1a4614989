// The storage of a started system: MD-files, then the master file and the
// CD-file with the control blocks of the CD-arrays (set up by CDOP00), then
// the buffer pool.
#pragma once

#include <string>
#include <vector>

#include "pool_fixture.h"
#include "velkor/account.h"
#include "velkor/cdarray.h"
#include "velkor/mdfile.h"
#include "velkor/mdwrite.h"

namespace velkor::test {

class StoreTest : public PoolTest {
 protected:
  void Start(const std::vector<MdFile>& files, std::int64_t ncda,
             std::int64_t lengt = 1'000'000) {
    StartUp(files, lengt, false);
    vk.nmdfStartup = static_cast<std::int64_t>(files.size());
    OpenCd(ncda);
    BUOP01();
    ASSERT_EQ(vk.IERR, 0);
    ClearOut();
  }

  // Start with an account array (CD-array 10) and accounts for every file.
  void StartWithAccounts(const std::vector<MdFile>& files, std::int64_t ncda = 12) {
    Start(files, ncda);
    std::vector<std::int64_t> flags(files.size(), 1);
    std::vector<std::int64_t> limits;
    for (std::size_t k = 1; k <= files.size(); ++k)
      limits.push_back(pool::Word(19 * static_cast<std::int64_t>(k), 14));
    ALOP03(vk.NWR, flags, limits);
    ASSERT_EQ(vk.IERR, 0);
    ClearOut();
  }

  std::int64_t Head(std::int64_t ia) const { return vk.cdFile + 4 * ia; }

  // Word of the master file as the pool has it.
  std::int64_t Master(std::int64_t address) {
    std::array<std::int64_t, 1> w{};
    std::int64_t ip = address;
    EXPECT_GT(IBRD02(vk.cdMaster, 1, w, ip), 0);
    return w[0];
  }

  // Account word k of file F, and setting it.
  std::int64_t Acct(std::int64_t F, std::int64_t k) { return ICDR00(10, 10 * F + k); }
  void SetAcct(std::int64_t F, std::int64_t k, std::int64_t v) { Put10(10 * F + k, v); }
  void Put10(std::int64_t p, std::int64_t v) {
    const std::array<std::int64_t, 1> w{v};
    NCDW01(10, p, 1, w);
  }

 private:
  // The master file and the CD-file on the units 10 and 11, as the start-up
  // lays them out.
  void OpenCd(std::int64_t ncda) {
    const std::array<std::int64_t, 2> units{10, 11};
    CDOP00(ncda, vk.NWR, units);
    ASSERT_EQ(vk.IERR, 0);
  }
};

}  // namespace velkor::test
