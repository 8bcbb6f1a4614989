// The run bodies and drivers that are not in this program yet.
// Each tells the user so, counts as a refused command and does nothing
// else; RUNLCS does what the redesign set-up needs of it: the run's head
// and its load cases.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvmsg.h"

namespace kolvanter::runs {

using session::NotInThisBuild;

void RUNFAT() { NotInThisBuild("RUNFAT"); }
void RUNEQK() { NotInThisBuild("RUNEQK"); }
void KWFRUN() { NotInThisBuild("KWFRUN"); }

void RUNLCS(std::int32_t iset, std::string_view name, std::span<char> text, std::span<char> code,
            std::span<char> type, std::span<char> loadset, float& strlim, std::int32_t& irec,
            std::int32_t& status) {
  std::string run(name);
  GTRUN("GET", run, text, code, type, loadset, strlim, irec);
  if (irec <= 0) {
    status = -1;
    return;
  }
  status = 0;
  const auto cases = dbx::GetDynInts(dbx::Resolve("RUN.LCS"), irec);
  std::int32_t tab = 0;
  {
    dbx::DirGuard g;
    g.set(1);
    tab = dbx::Resolve("RES").tab;
  }
  for (std::int32_t lc : cases)
    if (lc > 0) ds::DMADDO(iset, 1, 0, tab, lc);
}

}  // namespace kolvanter::runs
