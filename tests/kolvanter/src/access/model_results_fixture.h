// A model database with the application's defaults and, beside it, a
// results interface file written in the test: for the readers that need
// both (settings, load-case records and results-file records).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/kolvanter/src/access/results_records.h"
#include "tests/velkor/fixture.h"
#include "startup/registry/regstate.h"
#include "velkor/interface/qiftool.h"
#include "velkor/results/results.h"
#include "velkor/results/vkrslt.h"
#include "velkor/vkfile.h"

namespace acctest {

class ModelResults : public AccessTest {
 protected:
  // Units of the data handling system, away from the database's.
  static constexpr int kPages = 29, kMaster = 30, kCd = 31;

  void SetUp() override {
    AccessTest::SetUp();
    utilka::FilesResetForTest();
    invoka::RegistryResetForTest();
    velkor::VkResetForTest();
    velkor::QifResetForTest();
    velkor::VkrsltResetForTest();
    kolvanter::access::ResultsCacheReset();
    platform::fio::OpenMemory(kPages, platform::fio::Form::Formatted);
    zentas::PageResetForTest();
    zentas::INIPRM();
    zentas::INIUNI(kPages);
    const std::array<int, 1> units{-12};
    const std::array<int, 2> cd{kMaster, kCd};
    int ncda = 20, ierr = 0;
    velkor::QIFTOL(6, -1, ncda, cd, 1, units, ierr);
    ASSERT_EQ(ierr, 0);
    std::array<char, 8> s;
    strlib::AssignPadded(s, "NEW");
    velkor::OPEN73(1, "", Path("r.qin"), "", s);
    ASSERT_EQ(strlib::Trimmed(std::string_view(s.data(), s.size())), "EMPTY");
    Lines();
  }
  void TearDown() override {
    kolvanter::access::ResultsCacheReset();
    velkor::QifResetForTest();
    velkor::VkrsltResetForTest();
    velkor::VkResetForTest();
    zentas::PageResetForTest();
    invoka::RegistryResetForTest();
    utilka::FilesResetForTest();
    AccessTest::TearDown();
  }
};

}  // namespace acctest
