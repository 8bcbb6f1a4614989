// Set-up of the check-run tests: the access layer's database with a small
// model in superelement directory 2 (three members between three joints,
// two load cases, a mode shape), the member selection " DEFAULT", a run
// body that creates its run from the settings as a code-check run body
// does, and builders of runs and their result rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvunit.h"
#include "startup/text/ftext.h"
#include "tests/kolvanter/src/access/set_fixture.h"
#include "lorvix/cbk/store.h"

namespace runstest {

namespace runs = kolvanter::runs;
namespace rowstore = kolvanter::rowstore;
namespace dbx = kolvanter::dbx;

// The run bodies reached, in order.
struct BodyCalls {
  std::vector<std::string> calls;
};
inline BodyCalls bodyCalls;

// A code-check run body as far as the run record goes: the run made from
// the settings the Run command left.
inline void CodeCheckDouble() {
  bodyCalls.calls.emplace_back("RUNCCK");
  strlib::FText<8> name;
  strlib::FText<72> text;
  strlib::FText<16> code, type, loadset;
  float strlim = -1.0f;
  setlb::DAGETC("RUN NAME", name.span());
  setlb::DAGETC("RUN TEXT", text.span());
  setlb::DAGETC("CODE OF PRACTICE", code.span());
  setlb::DAGETC("CHECK TYPE", type.span());
  setlb::DAGETC("LOADSET", loadset.span());
  setlb::DAGERC("THRESHOLD", strlim);
  std::int32_t irec = 0;
  runs::GTRUN("PUT", name.span(), text.span(), code.span(), type.span(), loadset.span(), strlim,
              irec);
}

class RunsTest : public acctest::SetTest {
 public:
  void SetUp() override {
    SetTest::SetUp();
    runs::RunsResetForTest();
    bodyCalls = BodyCalls{};
    runs::runBodies.codeCheck = CodeCheckDouble;
    runs::runBodies.fatigue = [] { bodyCalls.calls.emplace_back("RUNFAT"); };
    runs::runBodies.earthquake = [] { bodyCalls.calls.emplace_back("RUNEQK"); };
    runs::runBodies.windFatigue = [] { bodyCalls.calls.emplace_back("KWFRUN"); };
    kolvanter::session::kvunit.isess = 4;
    Material("    S355");
    Tube("      P1", 1.0f, 0.05f);
    j1 = Joint("    J101", {0, 0, 0});
    j2 = Joint("    J102", {10, 0, 0});
    j3 = Joint("    J103", {10, 10, 0});
    m1 = Member("      M1", j1, j2, {{1, 10, "      P1", "    S355"}});
    m2 = Member("      M2", j2, j3, {{2, 10, "      P1", "    S355"}});
    m3 = Member("      M3", j1, j3, {{3, 14, "      P1", "    S355"}});
    lc1 = Case("     LC1", 0);
    lc2 = Case("     LC2", 0);
    mode = Case("   MODE1", 1);
    std::int32_t st = 0;
    kolvanter::access::MEMSET("     ALL", " DEFAULT", st);
    kolvanter::access::JNTSET("     ALL", " DEFAULT", st);
    kolvanter::access::kvcset.isres = CaseSet({lc1, lc2});
    Lines();
  }
  void TearDown() override {
    runs::RunsResetForTest();
    kolvanter::session::kvunit.isess = 0;
    SetTest::TearDown();
  }

  static void Field(std::string_view ident, std::string_view text) {
    int st = 0;
    lorvix::XSPTXT(ident, text, st);
  }
  static std::string FieldText(std::string_view ident, std::size_t len = 8) {
    std::string t(len, ' ');
    int st = 0;
    lorvix::XSGTXT(ident, t, st);
    return t;
  }
  static int Callback(void (*cb)(std::string_view, int&), std::string_view action) {
    int status = 77;
    cb(action, status);
    return status;
  }

  // A run NAME of TYPE made through the run-record writer; its record.
  static std::int32_t MakeRun(std::string_view name, std::string_view type,
                              std::string_view code = "API-AISC-WSD",
                              std::string_view description = "Test run",
                              std::string_view loadset = "LOADS", float limit = 0.0f) {
    std::string n = strlib::Padded(name, 8), text = strlib::Padded(description, 72),
                c = strlib::Padded(code, 16), t = strlib::Padded(type, 16),
                l = strlib::Padded(loadset, 16);
    float strlim = limit;
    std::int32_t irec = 0;
    runs::GTRUN("PUT", n, text, c, t, l, strlim, irec);
    return irec;
  }
  static std::int32_t RunRecord(std::string_view name) {
    return dbx::FindByName(dbx::Resolve("RUN.NAM"), strlib::Padded(name, 8));
  }
  static std::int32_t CtbRecord(std::string_view name) {
    return dbx::FindByName(dbx::Resolve("CTB.NAM"), strlib::Padded(name, 8));
  }

  // A result row of TABLE ("CHK" or "PCH") for member (or joint) OBJ and
  // load case LC: its record.
  static std::int32_t Row(std::string_view table, std::int32_t obj, std::int32_t lc) {
    const dbx::Fld nam = dbx::Resolve(std::string(table) + ".NAM");
    std::int32_t rec = -1, st = 0;
    if (table == "CHK") {
      std::vector<std::int32_t> fields, sizes;
      for (std::string_view f : {"PVL", "PHA", "STP", "SNM", "CMS", "CRS", "IDX", "RRS", "UFA",
                                 "IPF"}) {
        fields.push_back(dbx::Resolve("CHK." + std::string(f)).fld);
        sizes.push_back(2);
      }
      ds::DSRECV(nam.tab, static_cast<std::int32_t>(fields.size()), sizes, fields, rec, st);
      dbx::PutPair(nam, rec, {obj, lc});
    } else {
      const std::int32_t fields[] = {dbx::Resolve("PCH.JTP").fld, dbx::Resolve("PCH.JPR").fld,
                                     dbx::Resolve("PCH.RRS").fld, dbx::Resolve("PCH.IPF").fld};
      const std::int32_t sizes[] = {1, 1, 1, 1};
      ds::DSRECV(nam.tab, 4, sizes, fields, rec, st);
      std::vector<std::int32_t> key{obj, lc, 0, 0};
      std::int32_t n = 4;
      ds::DSIA01(ds::JPUT, nam.tab, rec, nam.fld, key, 4, n);
    }
    EXPECT_EQ(st, 0);
    return rec;
  }
  // The arrays a run body writes: checked members (or joints), load cases
  // and the result rows.
  static void RunArrays(std::int32_t irec, std::vector<std::int32_t> objs,
                        std::vector<std::int32_t> cases, std::vector<std::int32_t> rows) {
    dbx::PutDynInts(dbx::Resolve("RUN.MEM"), irec, objs);
    dbx::PutDynInts(dbx::Resolve("RUN.LCS"), irec, cases);
    dbx::PutDynInts(dbx::Resolve("RUN.RES"), irec, rows);
  }
  // Whether REC is among the records of TABLE.
  static bool Exists(std::string_view table, std::int32_t rec) {
    const std::int32_t tab = dbx::Resolve(table).tab;
    for (std::int32_t cur = -1, r = dbx::NextRecord({}, tab, cur); r > 0;
         r = dbx::NextRecord({}, tab, cur))
      if (r == rec) return true;
    return false;
  }

  std::int32_t j1 = 0, j2 = 0, j3 = 0, m1 = 0, m2 = 0, m3 = 0, lc1 = 0, lc2 = 0, mode = 0;
};

}  // namespace runstest
