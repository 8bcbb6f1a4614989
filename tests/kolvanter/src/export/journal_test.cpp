// The export driver: the switch, the journal file and its backup, the
// header from the administration and results-file records, and the order
// and failure of the stages.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/export/export.h"
#include "tests/kolvanter/src/export/export_fixture.h"

namespace exptest {
namespace {

namespace fs = std::filesystem;
using kolvanter::export_::KV2TX;
using kolvanter::export_::KV2TXH;

class ExportJournal : public ExportTest {
 protected:
  std::string JournalPath() const { return Path("KV2TX.JNL"); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }


 public:
  // The administration table holding exactly the sessions given, in
  // storage order: index, program version, title, user, opening date.
  struct Session {
    std::int32_t inx;
    std::string apv, ttl, usr, dta;
  };
  static void Sessions(const std::vector<Session>& sessions) {
    dbx::DirGuard g;
    g.set(1);
    const dbx::Fld inx = dbx::Resolve("ADM.INX");
    for (std::int32_t rec = -1;;) {
      rec = -1;
      ds::DSADAD(inx.tab, ds::JALLNX, rec);
      if (rec <= 0) break;
      ds::DERECD(inx.tab, rec);
    }
    for (const Session& s : sessions) {
      std::int32_t rec = -1, st = 0;
      ds::DERECN(inx.tab, rec, st);
      ASSERT_EQ(st, 0);
      dbx::PutInt(inx, rec, s.inx);
      dbx::PutText(dbx::Resolve("ADM.APV"), rec, s.apv, 16);
      dbx::PutText(dbx::Resolve("ADM.TTL"), rec, s.ttl, 72);
      dbx::PutText(dbx::Resolve("ADM.USR"), rec, s.usr, 72);
      dbx::PutText(dbx::Resolve("ADM.DTA"), rec, s.dta, 24);
    }
  }
  static void ResultsFileRecord() {
    dbx::DirGuard g;
    g.set(1);
    Loadset("LS1", 1, "JKT", "/d/");
  }

  // The driver run; the journal's lines.
  std::vector<std::string> Export(int& status) {
    acctest::ReadBack();
    status = -99;
    KV2TX(status);
    return Split(Contents(JournalPath()));
  }
};

const ExportJournal::Session kFirstSession{1, "3.6-02", "Jacket redesign", "engineer", "15-DEC-2026 08:00:00"};

TEST_F(ExportJournal, SwitchOffWritesNothingAndLeavesAnOldJournal) {
  kolvanter::session::kvunit.exportJournal = strlib::kFalse;
  WriteFile(JournalPath(), "old journal\n");
  int status = -99;
  KV2TX(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(JournalPath()), "old journal\n");
  EXPECT_FALSE(fs::exists(JournalPath() + ".bak"));
  fs::remove(JournalPath());
  KV2TX(status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(JournalPath()));
}

TEST_F(ExportJournal, OldJournalIsKeptAsBackupAndANewOneWritten) {
  Sessions({kFirstSession});
  WriteFile(JournalPath(), "old journal\n");
  int status = -99;
  const auto lines = Export(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(JournalPath() + ".bak"), "old journal\n");
  ASSERT_EQ(lines.size(), 11u) << ::testing::PrintToString(lines);
  EXPECT_EQ(strlib::Trimmed(lines[3]), "%% Journal file for updating of TORNELUX based on differences");
}

// An open that fails returns its status, runs no stage and never costs the
// journal already there.
TEST_F(ExportJournal, FailingOpenReturnsItsStatusAndKeepsTheOldJournal) {
  Sessions({kFirstSession});
  WriteFile(JournalPath(), "old journal\n");
  // The backup's name taken by a folder: the old journal cannot be moved
  // aside, and a new file of its name cannot be made.
  fs::create_directory(JournalPath() + ".bak");
  int status = -99;
  KV2TX(status);
  EXPECT_GT(status, 0);
  EXPECT_EQ(Contents(JournalPath()), "old journal\n");
  EXPECT_TRUE(fs::is_directory(JournalPath() + ".bak"));
  Lines();

  // A prefix into a folder that does not exist.
  setlb::DACHTC("FIL PRT PRFX", Path("nowhere/"));
  status = -99;
  KV2TX(status);
  EXPECT_EQ(status, 29);
  EXPECT_FALSE(fs::exists(Path("nowhere")));
  // The reason, and nothing of a stage.
  EXPECT_EQ(Level("KV2TX: The journal file could not be opened:"), 1);
  // The file's name on the lines between (a long one is broken over two).
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "KV2TX: The journal file could not be opened:");
  EXPECT_EQ(lines[1].substr(0, Path("").size()), Path(""));
  EXPECT_EQ(lines.back(), "29:FILE NOT FOUND");
}

TEST_F(ExportJournal, HeaderFromOneSessionAndTheResultsFile) {
  Sessions({kFirstSession});
  ResultsFileRecord();
  int status = -99;
  const auto lines = Export(status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 16u) << ::testing::PrintToString(lines);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 79u) << l;
  const auto trimmed = [&](std::size_t i) { return std::string(strlib::Trimmed(lines[i])); };
  EXPECT_EQ(trimmed(0), "%%");
  EXPECT_TRUE(std::regex_match(trimmed(1), std::regex("%% Opened : [0-3][0-9]-[A-Z]{3}-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
      << lines[1];
  EXPECT_EQ(trimmed(2), "%%");
  EXPECT_EQ(trimmed(3), "%% Journal file for updating of TORNELUX based on differences");
  EXPECT_EQ(trimmed(4), "%% between KOLVANTER model with the following characteristics:");
  EXPECT_EQ(trimmed(5), "%%");
  EXPECT_EQ(trimmed(6), "%%   Program version : 3.6-02");
  EXPECT_EQ(trimmed(7), "%%   Database name   : Jacket redesign");
  // One session: initiated and last opened are the same.
  EXPECT_EQ(trimmed(8), "%%   Initiated       : 15-DEC-2026 08:00:00");
  EXPECT_EQ(trimmed(9), "%%   Last opened     : 15-DEC-2026 08:00:00");
  EXPECT_EQ(trimmed(10), "%%   User name       : engineer");
  EXPECT_EQ(trimmed(11), "%%");
  EXPECT_EQ(lines[12], strlib::Padded("%% and the following results file: ", 79));
  EXPECT_EQ(trimmed(13), "%%");
  EXPECT_EQ(trimmed(14), "%%   File name       : /d/JKT.QIN");
  EXPECT_EQ(trimmed(15), "%%");
}

// The header's extent by the sessions recorded and the results file.
TEST_F(ExportJournal, HeaderLinesBySessionsAndResultsFile) {
  const ExportJournal::Session later{2, "3.6-03", "Jacket redesign", "checker", "16-DEC-2026 09:00:00"};
  const ExportJournal::Session stray{5, "3.6-03", "Jacket redesign", "checker", "16-DEC-2026 09:00:00"};
  struct Case {
    const char* what;
    std::vector<ExportJournal::Session> sessions;
    bool rif;
    std::size_t lines;
    const char* lastOpened;  // line 10 trimmed, when written
  };
  const Case cases[] = {
      {"one session, no results file", {kFirstSession}, false, 11, "%%   Last opened     : 15-DEC-2026 08:00:00"},
      {"the last of two sessions", {kFirstSession, later}, true, 16, "%%   Last opened     : 16-DEC-2026 09:00:00"},
      {"the last session's index missing", {kFirstSession, stray}, true, 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sessions(c.sessions);
    if (c.rif) ResultsFileRecord();
    int status = -99;
    const auto lines = Export(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), c.lines) << ::testing::PrintToString(lines);
    EXPECT_EQ(strlib::Trimmed(lines[8]), "%%   Initiated       : 15-DEC-2026 08:00:00");
    if (c.lastOpened != nullptr) {
      EXPECT_EQ(strlib::Trimmed(lines[9]), c.lastOpened);
    }
  }
}

TEST_F(ExportJournal, EmptyHistoryWritesNoHeaderButTheBlocks) {
  Sessions({});
  Section("     ABC", "GPIPE", {0.9f, 1.0f, 0.05f, 1.0f, 1.0f});
  int status = -99;
  const auto lines = Export(status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(lines, ::testing::ElementsAre("%% Section ABC      must be created manually !! ",
                                            "%% No PROPERTY CONNECT SECTION written !"));
  EXPECT_EQ(Level("No History recorded."), 1);
}

TEST_F(ExportJournal, NoSuperelementStopsBeforeTheHeader) {
  Sessions({kFirstSession});
  Dir(1);
  int status = -99;
  KV2TXH(status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Current(), 1);
  const auto lines = Export(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
  EXPECT_TRUE(Has(Lines(), "WARNING - This database does not contain any superelements."));
}

}  // namespace
}  // namespace exptest
