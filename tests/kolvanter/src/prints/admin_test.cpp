// The load-set, run and session prints, each printed whole to a print file
// from records written in the test and compared line by line from the
// table's title on.
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/session.h"
#include "tests/kolvanter/src/prints/prints_fixture.h"
#include "tests/kolvanter/src/prints/result_rows.h"

namespace printstest {
namespace {

namespace dbx = kolvanter::dbx;
using AdminLines = std::vector<std::string>;

class AdminPrints : public PrintsTest {
 protected:
  static std::int32_t NewRecord(std::string_view field) {
    const dbx::Fld key = dbx::Resolve(field);
    std::int32_t rec = -1, st = 0;
    ds::DSRECN(key.tab, rec, st);
    EXPECT_EQ(st, 0);
    return rec;
  }
  // A run of the current directory with CHECKED members (or joints) and
  // FAILED of them failed.
  static void Run(std::string_view name, std::string_view code, std::string_view type,
                  std::int32_t checked, std::int32_t failed) {
    const std::int32_t rec = StoredRun(name, code, type);
    if (checked > 0) StoredRunList("RUN.RWS", rec, std::vector<std::int32_t>(static_cast<std::size_t>(checked), 7));
    dbx::PutInt(dbx::Resolve("RUN.NFL"), rec, failed);
  }
  static void Loadset(std::string_view name, std::string_view text) {
    const std::int32_t rec = NewRecord("LST.NAM");
    dbx::PutText(dbx::Resolve("LST.NAM"), rec, name, 16);
    dbx::PutText(dbx::Resolve("LST.TXT"), rec, text, 72);
  }
  static void ResultsFile(std::string_view loadset, std::string_view prefix, std::string_view name) {
    const std::int32_t rec = NewRecord("RIF.IDX");
    dbx::PutInt(dbx::Resolve("RIF.IDX"), rec, rec);
    dbx::PutText(dbx::Resolve("RIF.LSN"), rec, loadset, 16);
    dbx::PutText(dbx::Resolve("RIF.PRF"), rec, prefix, 80);
    dbx::PutText(dbx::Resolve("RIF.NAM"), rec, name, 80);
  }
  static void Session(std::int32_t index, std::string_view program, std::string_view version,
                      std::string_view user) {
    const std::int32_t rec = NewRecord("ADM.INX");
    dbx::PutInt(dbx::Resolve("ADM.INX"), rec, index);
    dbx::PutText(dbx::Resolve("ADM.APN"), rec, program, 16);
    dbx::PutText(dbx::Resolve("ADM.APV"), rec, version, 16);
    dbx::PutText(dbx::Resolve("ADM.TTL"), rec, "Test platform", 72);
    dbx::PutText(dbx::Resolve("ADM.USR"), rec, user, 72);
    dbx::PutText(dbx::Resolve("ADM.DTA"), rec, "16-Dec-2026 09:0" + std::to_string(index), 24);
    dbx::PutText(dbx::Resolve("ADM.DTE"), rec, "16-Dec-2026 10:0" + std::to_string(index), 24);
  }
};

TEST_F(AdminPrints, Runs) {
  Run("R1", "API-AISC", "MEMBER", 12, 3);
  Run("R2", "NOR-EURO", "FORCE", 4, 0);
  Run("P1", "API-AISC", "PUNCH", 2, 1);
  Lines();
  int istat = 77;
  prints::PRIRUN(istat);
  EXPECT_EQ(istat, 0);
  const std::string dashes(51, '-');
  EXPECT_EQ(TableLines(),
            (AdminLines{TitleLine("Print of runs"), "", "", "",
                        "Run Name : P1", "Run Text : Result print run",
                        "Run Type : API-AISC          PUNCH", "Load Set : LOADS", "",
                        "Number of joints checked ........................ : 2",
                        "Number of joints failed ......................... : 1", dashes,
                        "Run Name : R1", "Run Text : Result print run",
                        "Run Type : API-AISC          MEMBER", "Load Set : LOADS", "",
                        "Number of members checked ....................... : 12",
                        "Number of members failed ........................ : 3", dashes,
                        "Run Name : R2", "Run Text : Result print run",
                        "Run Type : EUROCODE-NS3472   FORCE", "Load Set : LOADS", "", dashes}));
  EXPECT_TRUE(Lines().empty());
}

TEST_F(AdminPrints, NoRunsAndNoSuperelement) {
  int istat = 77;
  prints::PRIRUN(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(TableLines(), (AdminLines{TitleLine("Print of runs"), "", "", ""}));
  const AdminLines msgs = Lines();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.back(), "RUN and then specify the type of check you want to perform");
  EXPECT_EQ(msgs[msgs.size() - 2], "No Runs exist. To perform a post-processing check, use command:");
  // In the common directory the superelement check refuses both prints.
  Dir(1);
  prints::PRIRUN(istat);
  EXPECT_EQ(istat, 1);
  prints::PRIHIS(istat);
  EXPECT_EQ(istat, 1);
  EXPECT_TRUE(PrintFile().empty());
}

TEST_F(AdminPrints, Loadsets) {
  Dir(1);
  int istat = 77;
  prints::PRILST("Pri+LSt", istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(TableLines(), (AdminLines{TitleLine("Print of Loadsets"), "", "", "",
                                  "No loadsets exist. Use the commands:",
                                  "FILE OPEN and FILE TRANSFER"}));
  Loadset("ZETA", "Second set");
  Loadset("ALPHA", std::string(70, 'x'));
  ResultsFile("ALPHA", "jobs/", "R1.QIN");
  setlb::DACHTC("LOADSET", "ALPHA");
  Dir(2);
  prints::PRILST("Pri+LSt", istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(TableLines(), (AdminLines{TitleLine("Print of Loadsets"), "", "", "",
                                  "Your Current Loadset is ........ : ALPHA", "", "",
                                  "Loadset Name : ALPHA", "Loadset Text : " + std::string(64, 'x'),
                                  "Results file : jobs/R1.QIN", "", "", "Loadset Name : ZETA",
                                  "Loadset Text : Second set", ""}));
  std::int32_t dir = 0;
  kolvanter::session::GETDIR(dir);
  EXPECT_EQ(dir, 2);
}

TEST_F(AdminPrints, Sessions) {
  kolvanter::dbx::DirGuard back;
  back.set(1);
  std::int32_t n = 0;
  ds::DSNREC(dbx::Resolve("ADM.INX").tab, n);
  ASSERT_EQ(n, 0);
  Session(1, "KOLVANTER", "V1.0", "ann");
  Session(2, "KOLVANTER", "V1.0", "bob");
  Session(3, "KOLVANTER", "V2.0", "cid");
  back.set(2);
  int istat = 77;
  prints::PRIHIS(istat);
  EXPECT_EQ(istat, 0);
  EXPECT_EQ(TableLines(),
            (AdminLines{TitleLine("Print of Sessions"), "", "", "",
                        "Program    : KOLVANTER", "Version    : V1.0", "Database   : Test platform",
                        "User Name  : ann", "Start time : 16-Dec-2026 09:01",
                        "Stop time  : 16-Dec-2026 10:01", "", "User Name  : bob",
                        "Start time : 16-Dec-2026 09:02", "Stop time  : 16-Dec-2026 10:02", "",
                        "Program    : KOLVANTER", "Version    : V2.0", "Database   : Test platform",
                        "User Name  : cid", "Start time : 16-Dec-2026 09:03", ""}));
  std::int32_t dir = 0;
  kolvanter::session::GETDIR(dir);
  EXPECT_EQ(dir, 2);
}

}  // namespace
}  // namespace printstest
