// A database of the file version older programs wrote, kept in the tests
// (tests/e2e/data/sample_word_layout.MOD: the sample session's database as
// this program writes it in that version): opened with /STATUS=Old it is
// copied into the file version made now, the file as it was kept beside
// it, and the copy holds every table and setting of the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class OldVersionTest : public JacketProgramTest {
 protected:
  fs::path Kept() const { return source_ / "tests/e2e/data/sample_word_layout.MOD"; }
  // Words 1 and 2 of the file at P: the code word and the file version.
  static std::vector<std::int32_t> Head(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::int32_t w[2] = {0, 0};
    in.read(reinterpret_cast<char*>(w), sizeof w);
    return {w[0], w[1]};
  }
  // The listings of the model: the sample session's prints of the joints,
  // the superelement, the settings, the members' check data, the runs'
  // results, the load cases, the joints' check data, the fatigue data and
  // the curves, into L.LIS.
  std::string Listings(const std::string& name) const {
    const Outcome run = RunCommands(
        {"SELECT LOAD-SET LOADS\n"
         "SELECT LOAD-CASE ONLY ALL ;\n"
         "SET PRINT FILE LANDSCAPE ./ L\n"
         "PRINT JOINT COORDINATES ALL\n"
         "PRINT SUPERELEMENT\n"
         "PRINT CODE-OF-PRACTICE\n"
         "PRINT ACTIVE-SETTINGS\n"
         "PRINT HYDROSTATIC-DATA\n"
         "PRINT MEMBER GEOMETRY-AND-MATERIAL ALL\n"
         "PRINT MEMBER YIELD-CHECK-DATA ALL\n"
         "PRINT MEMBER STABILITY-CHECK-DATA ALL\n"
         "PRINT CODE-CHECK-RESULTS YIELD1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
         "PRINT CODE-CHECK-RESULTS LRFD1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
         "PRINT CODE-CHECK-RESULTS EURO1 SUMMARY WORST-LOADCASE ABOVE 0.0 1.0 0.0 1.0\n"
         "SELECT JOINTS ONLY ALL ;\n"
         "PRINT JOINT REACTION-FORCES CURRENT FULL GLOBAL\n"
         "PRINT LOAD-CASE FULL\n"
         "PRINT CHORD-AND-BRACE CURRENT\n"
         "PRINT JOINT PUNCH-CHECK-DATA CURRENT\n"
         "PRINT JOINT PARAMETRIC-SCF CURRENT\n"
         "PRINT RUN\n"
         "PRINT LOAD-SET\n"
         "PRINT MEMBER FATIGUE-CHECK-DATA ALL\n"
         "PRINT SN-CURVE USER-3S\n"
         "PRINT JOINT RING-STIFFENERS 5\n"
         "PRINT CHORD-AND-BRACE 5\n"
         "EXIT\n"},
        {.name = name, .status = "Old", .file = "p.jnl"});
    EXPECT_EQ(run.code, 0) << run.out;
    last_ = run.out;
    // The print without its time stamps.
    std::string kept;
    const std::string lis = Read(dir_ / "L.LIS");
    for (std::size_t at = 0; at < lis.size();) {
      const std::size_t end = std::min(lis.find('\n', at), lis.size());
      const std::string line = lis.substr(at, end - at);
      if (line.find("DATE:") == std::string::npos && line.find("Access time") == std::string::npos)
        kept += line + "\n";
      at = end + 1;
    }
    fs::remove(dir_ / "L.LIS");
    return kept;
  }
  mutable std::string last_;
};

TEST_F(OldVersionTest, OpenedOldItIsCopiedIntoTheNewVersionWithEveryTableAndSetting) {
  // As it is: a file in the way of the backup keeps the copy from being
  // made, and the session works on the database of the old version.
  fs::copy_file(Kept(), dir_ / "A.MOD");
  fs::copy_file(Kept(), dir_ / "A-941101.MOD");
  const std::string asItIs = Listings("A");
  ExpectInOrder(last_, {"The database could not be copied: a file of a name it needs is in the way:",
                        "./A-941101.MOD", "It is used as it is, within the limits of its file version"});
  EXPECT_EQ(Head(dir_ / "A.MOD"), (std::vector<std::int32_t>{-13579, 941101}));
  ASSERT_GT(asItIs.size(), 20000u);

  // Copied: the same listings from the file of the new version.
  fs::copy_file(Kept(), dir_ / "B.MOD");
  const std::string copied = Listings("B");
  ExpectInOrder(last_, {"The database file is of version 941101, whose superelements hold at most",
                        "268 million words: it is copied into a database file of version 971217",
                        "The database file as it was is kept as ./B-941101.MOD"});
  EXPECT_EQ(Head(dir_ / "B.MOD"), (std::vector<std::int32_t>{-13579, 971217}));
  EXPECT_EQ(Head(dir_ / "B-941101.MOD"), (std::vector<std::int32_t>{-13579, 941101}));
  EXPECT_EQ(copied, asItIs);
  // The file kept is the file as it was, byte for byte: its counts of opens
  // and closes too.
  const std::string kept = Read(dir_ / "B-941101.MOD"), original = Read(Kept());
  ASSERT_EQ(kept.size(), original.size());
  EXPECT_TRUE(kept == original) << "first difference at byte "
                                << std::mismatch(kept.begin(), kept.end(), original.begin()).first - kept.begin();

  // The copy takes a new run and keeps it; opened again, it is not copied.
  const Outcome run = RunCommands({"SELECT LOAD-SET LOADS\n"
                                   "SELECT LOAD-CASE ONLY ALL ;\n"
                                   "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
                                   "SELECT MEMBERS ONLY ALL ;\n"
                                   "RUN YIELD-CHECK YIELD2 'After the copy'\n"
                                   "EXIT\n"},
                                  {.name = "B", .status = "Old", .file = "r.jnl"});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("is copied into"), std::string::npos) << run.out;
  const Outcome listed = RunCommands({"PRINT RUN\nEXIT\n"}, {.name = "B", .status = "Old", .file = "q.jnl"});
  EXPECT_EQ(listed.code, 0) << listed.out;
  ExpectInOrder(listed.out, {"YIELD1", "YIELD2"});
}

}  // namespace
}  // namespace e2e
