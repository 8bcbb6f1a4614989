// The print destination: the screen or the print file made the active
// device and recorded in the settings, the open print file kept or closed.
#include <filesystem>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/startup/msg/msg_hooks.h"

namespace printstest {
namespace {

class PrintDestination : public PrintsTest {
 protected:
  void SetUp() override {
    PrintsTest::SetUp();
    int st = 0, dev = 0;
    zentax::PTCLOS(true, 0, st);
    zentax::PTDDEV("SCREEN", 6, 1, dev, st);
    zentax::PTSDEV(dev, 60, 131, st);
    std::filesystem::create_directories(Path("out"));
    setlb::DACHTC("FIL PRT PRFX", dir_ + "/out/");
    setlb::DACHTC("FIL PRT NAME", "R1");
    setlb::DACHIC("FIL PRT STAT", 0);
    setlb::DACHIC("PRINT DESTIN", 1);
  }

  static int Open(std::string_view option) {
    int status = 77;
    prints::PRTOPN(option, status);
    return status;
  }
  static std::int32_t Setting(std::string_view key) {
    std::int32_t v = -5;
    setlb::DAGEIC(key, v);
    return v;
  }
  static std::string Active() {
    const zentax::PtState& s = zentax::gPt;
    if (s.currentDevice < 1) return {};
    return std::string(s.devices[static_cast<std::size_t>(s.currentDevice - 1)].name.trimmed());
  }
  static int DeviceNumber(std::string_view name) {
    for (std::size_t k = 0; k < zentax::gPt.devices.size(); ++k)
      if (zentax::gPt.devices[k].name.trimmed() == name) return static_cast<int>(k + 1);
    return 0;
  }
  // A line written to the active device through a table of one field.
  static void Write(std::string_view text) {
    int table = 0, s = 0;
    bool exists = false;
    zentax::PTBTAB("DESTST", 3, table, exists, s);
    if (exists) {
      zentax::PTFTAB("DESTST", s);
      zentax::PTBTAB("DESTST", 3, table, exists, s);
    }
    zentax::PTTHLN(table, "Destination", s);
    zentax::PTBREC(table, s);
    zentax::PTNLIN(table, 1, s);
    zentax::PTNFLD(table, 1, 1, "Text", "Text", "A", s);
    zentax::PTDFLD(table, 1, 1, 20, 0, s);
    zentax::PTETAB(table, s);
    zentax::PTEREC(table, s);
    zentax::PTATAB("DESTST", table, s);
    zentax::PTWLIN(table, text, s);
    zentax::PTFTAB("DESTST", s);
  }
  std::vector<std::string> FileText(std::string_view name) {
    int st = 0;
    zentax::PTCLOS(true, 0, st);
    return printtest::FileLines(Path("out/" + std::string(name) + ".LIS"));
  }
  static bool Holds(const std::vector<std::string>& lines, std::string_view text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PrintDestination, NewFileThenScreenThenOldFileWriteOneFile) {
  EXPECT_EQ(Open("NEW FILE"), 0);
  EXPECT_EQ(Active(), "FILE");
  EXPECT_EQ(Setting("FIL PRT STAT"), DeviceNumber("FILE"));
  EXPECT_EQ(Setting("PRINT DESTIN"), 2);
  Write("first line");

  // The screen: the file stays open and its number stays recorded.
  EXPECT_EQ(Open("SCREEN"), 0);
  EXPECT_EQ(Active(), "SCREEN");
  EXPECT_EQ(Setting("PRINT DESTIN"), 1);
  EXPECT_EQ(Setting("FIL PRT STAT"), DeviceNumber("FILE"));
  EXPECT_TRUE(zentax::gPt.devices[static_cast<std::size_t>(DeviceNumber("FILE") - 1)].fileOpen);

  // Back to the file, which is written on, not made anew.
  EXPECT_EQ(Open("OLD FILE"), 0);
  EXPECT_EQ(Active(), "FILE");
  EXPECT_EQ(Setting("PRINT DESTIN"), 2);
  Write("second line");
  const std::vector<std::string> lines = FileText("R1");
  EXPECT_TRUE(Holds(lines, "first line"));
  EXPECT_TRUE(Holds(lines, "second line"));
}

TEST_F(PrintDestination, NewFileTwiceClosesTheFirstFile) {
  EXPECT_EQ(Open("NEW FILE"), 0);
  Write("into R1");
  setlb::DACHTC("FIL PRT NAME", "R2");
  EXPECT_EQ(Open("NEW FILE"), 0);
  Write("into R2");
  EXPECT_EQ(Setting("FIL PRT STAT"), DeviceNumber("FILE"));
  // R1 was closed with its line before R2 was opened.
  const std::vector<std::string> first = printtest::FileLines(Path("out/R1.LIS"));
  EXPECT_TRUE(Holds(first, "into R1"));
  EXPECT_FALSE(Holds(first, "into R2"));
  const std::vector<std::string> second = FileText("R2");
  EXPECT_TRUE(Holds(second, "into R2"));
  EXPECT_FALSE(Holds(second, "into R1"));
}

TEST_F(PrintDestination, AnEmptyFileNameIsRefused) {
  setlb::DACHTC("FIL PRT NAME", " ");
  msgtest::record.calls.clear();
  EXPECT_EQ(Open("NEW FILE"), 117);
  EXPECT_EQ(Setting("FIL PRT STAT"), 0);
  EXPECT_EQ(Setting("PRINT DESTIN"), 1);
  // Level 3 shows with the message library's highest mark, two stars.
  EXPECT_EQ(Level("Device file name length is equal to zero"), 2);
}

TEST_F(PrintDestination, AFailedReopenLeavesNoClosedFileRecorded) {
  EXPECT_EQ(Open("NEW FILE"), 0);
  Write("kept");
  // The new name is refused after the open file was closed: the setting
  // no longer names the closed file, so "OLD FILE" opens one again.
  setlb::DACHTC("FIL PRT NAME", " ");
  EXPECT_EQ(Open("NEW FILE"), 117);
  EXPECT_EQ(Setting("FIL PRT STAT"), 0);
  setlb::DACHTC("FIL PRT NAME", "R3");
  EXPECT_EQ(Open("OLD FILE"), 0);
  Write("after the failure");
  EXPECT_TRUE(Holds(FileText("R3"), "after the failure"));
}

// The print file is opened by the first table written to it.  In a folder
// that does not exist it cannot be: the report is told so once, with the
// file and the reason, however many tables it tries, and the report
// command counts as not carried out.  The next report tries again, and
// tells again; once the folder is there the file is written.
TEST_F(PrintDestination, APrintFileThatCannotBeOpenedIsToldOncePerReport) {
  setlb::DACHTC("FIL PRT PRFX", dir_ + "/missing/");
  EXPECT_EQ(Open("NEW FILE"), 0);
  const std::string told = "Error during open of print file " + dir_ + "/missing/R1.LIS: 29:FILE NOT FOUND";
  auto twoTables = [](std::string_view, int& istat) {
    istat = 0;
    Write("first table");
    Write("second table");
  };
  for (int report = 1; report <= 2; ++report) {
    SCOPED_TRACE(report);
    msgtest::record.calls.clear();
    int istat = 0;
    prints::frame::Report(twoTables, "Pri+Cod+Acc", istat);
    EXPECT_EQ(istat, 1);
    // One message at the highest level (two stars), its text cut into
    // lines of the message buffer's width: 78 characters and " &", then
    // "& " and the rest.
    EXPECT_EQ(Level(told.substr(0, 78) + " &"), 2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{told.substr(0, 78) + " &", "& " + told.substr(78)}));
  }
  std::filesystem::create_directories(Path("missing"));
  int istat = 0;
  prints::frame::Report(twoTables, "Pri+Cod+Acc", istat);
  EXPECT_EQ(istat, 0);
  EXPECT_TRUE(Lines().empty());
  int st = 0;
  zentax::PTCLOS(true, 0, st);
  EXPECT_TRUE(Holds(printtest::FileLines(Path("missing/R1.LIS")), "second table"));
}

}  // namespace
}  // namespace printstest
