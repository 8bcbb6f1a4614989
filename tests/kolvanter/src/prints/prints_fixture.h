// Set-up of the print command tests: the access layer's database (the
// application's defaults, superelement directory 2 current), the print-
// table module started with a print file of 131 columns as the current
// destination, readers of that file's body, a screen destination whose
// page end answers as a test says, and the print routines as at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/prints/prints.h"
#include "startup/print/zentas.h"
#include "startup/print/zentax.h"
#include "tests/kolvanter/src/access/access_fixture.h"
#include "tests/startup/print/print_fixture.h"
#include "lorvix/cbk/store.h"

namespace printstest {

namespace prints = kolvanter::prints;

// What a screen page end answers (1 go on, 2 stop) and the screen lines.
struct ScreenRecord {
  int answer = 1;
  int pageEnds = 0;
  std::vector<std::string> lines;
};
inline ScreenRecord screenRecord;
inline int ScreenLine(std::string_view text) {
  screenRecord.lines.emplace_back(strlib::TrimmedLine(text));
  return 1;
}
inline int ScreenPageEnd() {
  ++screenRecord.pageEnds;
  return screenRecord.answer;
}

class PrintsTest : public acctest::AccessTest {
 public:
  void SetUp() override {
    AccessTest::SetUp();
    prints::PrintsResetForTest();
    zentas::PageResetForTest();
    zentax::PtResetForTest();
    screenRecord = ScreenRecord{};
    zentas::SetScreenOutput(ScreenLine, ScreenPageEnd);
    zentas::INIPRM();
    int st = 0;
    zentax::PTINIT(0, st);
    ASSERT_EQ(st, 0);
    int dev = 0;
    zentax::PTDDEV("FILE", kPrintUnit, 0, dev, st);
    zentax::PTSDEV(dev, 60, 131, st);
    NextPrintFile();
    zentax::PTNDEV("FILE", dev, st);
    ASSERT_EQ(st, 0);
  }
  void TearDown() override {
    int st = 0;
    zentax::PTCLOS(true, 0, st);
    zentas::SetScreenOutput(nullptr, nullptr);
    zentax::PtResetForTest();
    zentas::PageResetForTest();
    prints::PrintsResetForTest();
    AccessTest::TearDown();
  }

  // The screen as the current destination, LENGTH lines a page.
  static void Screen(int length) {
    int dev = 0, st = 0;
    zentax::PTDDEV("SCREEN", 6, 1, dev, st);
    zentax::PTSDEV(dev, length, 79, st);
    zentax::PTNDEV("SCREEN", dev, st);
  }

  // Whether the print-table module holds a table named NAME.
  static bool TableExists(std::string_view name) {
    for (const zentax::Table& t : zentax::gPt.tables)
      if (t.name.trimmed() == name) return true;
    return false;
  }
  // The print file of the next reports: PRINTS1.LIS, PRINTS2.LIS, ...
  void NextPrintFile() {
    int st = 0;
    zentax::PTDFIL("FILE", dir_ + "/", "PRINTS" + std::to_string(++files_), st);
    ASSERT_EQ(st, 0);
  }
  // Every line of the print file so far, the carriage-control column
  // removed; the file is closed for it, and the next report prints to a
  // new one.
  std::vector<std::string> PrintFile() {
    int st = 0;
    zentax::PTCLOS(true, 0, st);
    const std::string path = Path("PRINTS" + std::to_string(files_) + ".LIS");
    NextPrintFile();
    std::vector<std::string> lines;
    for (const std::string& l : printtest::FileLines(path))
      lines.push_back(l.empty() || l == "\f" ? l : l.substr(1));
    return lines;
  }
  // The print file from the first title line of the first table on (the
  // lines before it are the page heading of the program).
  std::vector<std::string> TableLines() {
    const std::vector<std::string> all = PrintFile();
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k].find("SUB PAGE:") != std::string::npos) {
        while (k > 0 && all[k - 1].size() > 35 && all[k - 1].starts_with(std::string(35, ' '))) --k;
        return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
      }
    return {};
  }
  // A title line of a table on a print file page: the text from column
  // 36, the sub-page number on the last title line.
  static std::string TitleLine(std::string_view title, bool last = true) {
    std::string line = std::string(35, ' ') + std::string(title);
    if (!last) return line;
    line.resize(115, ' ');
    return line + "SUB PAGE:     1";
  }
  static void Field(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
  }

  static constexpr int kPrintUnit = 23;
  int files_ = 0;
};

}  // namespace printstest
