// Set-up of the tests of the result prints: load cases made the current
// selection, and the rows of a print file below its heading's underline.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"

namespace printstest {

// The name of load case IRES (directory 1) into NAME, as a results reader
// hands it out.
inline void ResultCaseName(std::int32_t ires, std::span<char> name) {
  kolvanter::dbx::DirGuard g;
  g.set(1);
  strlib::AssignPadded(name, kolvanter::dbx::GetText(kolvanter::dbx::Resolve("RES.NAM"), ires, 8));
}

class ResultPrintsTest : public PrintsTest {
 public:
  void SetUp() override {
    PrintsTest::SetUp();
    kolvanter::access::KvcsetResetForTest();
  }
  void TearDown() override {
    kolvanter::access::KvcsetResetForTest();
    PrintsTest::TearDown();
  }
  // Basic load cases NAMES (right-justified) made the current selection,
  // in order: their records.
  static std::vector<std::int32_t> Cases(const std::vector<std::string>& names) {
    std::vector<std::int32_t> recs;
    for (const std::string& n : names) recs.push_back(BasicCase(strlib::Padded("", 8 - n.size()) + n));
    kolvanter::access::kvcset.isres = CaseSet(recs);
    return recs;
  }
  // The lines of the print file after the underline of the first
  // heading; the file is closed for it.
  std::vector<std::string> Rows() {
    const std::vector<std::string> all = PrintFile();
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].starts_with("-----"))
        return {all.begin() + static_cast<std::ptrdiff_t>(k) + 1, all.end()};
    return {};
  }
};

}  // namespace printstest
