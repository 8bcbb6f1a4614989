// The deletion of a run with everything that hangs from it, and the set-up
// of the punching-shear redesign of a stored PUNCH run.
//
// A deleted run leaves no result row, no CTB and no RUN record behind: its
// rows are found through RUN.RES, read whole (each entry the address of one
// row of CHK, or of PCH for a PUNCH run, -1 where no row was stored), so
// that no row is left orphaned whatever the numbers of members and load
// cases.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsdyn.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

struct DeleteFields {
  dbx::Cached res{"RUN.RES"}, pch{"PCH.NAM"}, ctb{"CTB.NAM"};
};
DeleteFields deleteFields;

}  // namespace

void DELRUN(std::string_view name, std::int32_t& status) {
  DeleteFields& h = deleteFields;
  std::string run = strlib::Padded(name, 8), text(72, ' '), code(16, ' '), type(16, ' '),
              loadset(16, ' ');
  float strlim = 0.0f;
  std::int32_t irec = -1;
  GTRUN("GET", run, text, code, type, loadset, strlim, irec);
  if (irec <= 0) return;

  const std::string_view t = strlib::Trimmed(type);
  if (t == "EARTHQUAKE") {
    notika::MSGPUT(" ");
    notika::MSGPUT("Delete of member $$$$$$$$$$ check results not implemented");
    notika::MSGFTX(type);
    notika::MSGUSE(0);
    status = 1;
    return;
  }
  const bool rows = t == "YIELD" || t == "STABILITY" || t == "HYDROSTATIC" || t == "MEMBER" ||
                    t == "CONE" || t == "FATIGUE" || t == "PUNCH";
  if (rows) {
    const dbx::Fld& table = t == "PUNCH" ? h.pch.get() : rowstore::chkRowFields.nam.get();
    // Each row once, however often the array names it.
    std::vector<std::int32_t> res = dbx::GetDynInts(h.res.get(), irec);
    std::sort(res.begin(), res.end());
    res.erase(std::unique(res.begin(), res.end()), res.end());
    for (std::int32_t row : res)
      if (row > 0 && (ds::DSRECX(row, table.tab) & 1) != 0) ds::DSRECD(table.tab, row);
  }
  const std::int32_t ctb = dbx::FindByName(h.ctb.get(), run);
  if (ctb > 0) ds::DSRECD(h.ctb.get().tab, ctb);
  ds::DERECD(h.res.get().tab, irec);
}

void REDRUN(std::string_view name, float target, std::int32_t nrows, std::string_view names,
            std::string_view function, std::int32_t& status) {
  status = 0;
  std::int32_t restab = 0;
  {
    dbx::DirGuard g;
    g.set(1);
    if (dbx::CurrentDir() != 1) {
      status = -1;
      return;
    }
    const dbx::Fld nam = dbx::Resolve("RES.NAM");
    if (!nam.ok()) {
      status = -1;
      return;
    }
    restab = nam.tab;
  }
  std::int32_t iset = 0;
  ds::DMCRES(iset);
  ds::DMADDT(iset, 1, 0, restab);

  std::string text(72, ' '), code(16, ' '), type(16, ' '), loadset(16, ' ');
  float strlim = 0.0f;
  std::int32_t irec = -1, st = 0;
  runBodies.loadCases(iset, strlib::Padded(name, 8), text, code, type, loadset, strlim, irec, st);
  if (st == 0) {
    // A resize looks at every result below the target, and its re-checks
    // store every result.
    const float lower = -std::numeric_limits<float>::max();
    const float upper = target;
    runBodies.redesign(iset, strlib::Padded(name, 8), text, code, type, loadset, lower, irec,
                       lower, upper, nrows, names, function, st);
  }
  ds::DMDELS(iset);
  if (st != 0) status = -1;
}

void DeleteResetForTest() { deleteFields = DeleteFields{}; }

}  // namespace kolvanter::runs
