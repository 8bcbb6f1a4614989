// Scratch directories of the model database: a directory of the common kind
// made for the data of one report or run step and deleted after it.  The
// directory current before stays current on every path that does not fail
// inside the database library.
#include <cstdint>

#include "ds/src/ds.h"
#include "ds/src/dsjjjj.h"
#include "kolvanter/src/session/session.h"
#include "startup/text/ftext.h"

namespace kolvanter::session {

namespace {

// The search for a free number never goes beyond this one.
constexpr std::int32_t kLastScratchDir = 10000;

}  // namespace

void SCRDIR(std::int32_t& dirno, std::int32_t& status) {
  dirno = 0;
  status = 0;
  std::int32_t unit = 0, current = 0;
  ds::DSCURR(unit, current);
  strlib::FText<80> title;
  std::int32_t idef = 0, mxdir = 0, free = 0;
  for (std::int32_t n = 2; n <= kLastScratchDir && free == 0; ++n) {
    ds::DSDIRI(unit, n, title.span(), idef, mxdir, status);
    if (status != 0) return;
    if (idef == -1) {
      free = n;
    } else if (n >= mxdir) {
      break;
    }
  }
  if (free == 0) {
    status = -64;
    return;
  }
  title.assign("Scratch Directory");
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
  ds::DSDIRO(unit, free, ds::JNEWRW, 0, ds::JCOMON, title.span(), mxtab, mxfld, msdir, status);
  if (status != 0) return;
  ds::DEDIDT(status);
  if (status != 0) return;
  ds::DSDIRC(unit, current, status);
  if (status != 0) return;
  dirno = free;
}

void SCRDEL(std::int32_t dirno, std::int32_t& status) {
  status = 0;
  std::int32_t unit = 0, current = 0;
  ds::DSCURR(unit, current);
  strlib::FText<80> title;
  std::int32_t idef = 0, mxdir = 0;
  ds::DSDIRI(unit, dirno, title.span(), idef, mxdir, status);
  if (status != 0) return;
  if (idef != 0) {
    status = -67;
    return;
  }
  ds::DSDIRS(unit, dirno, 5, status);
  if (status != 0) ds::DSDIRC(unit, current, status);
}

}  // namespace kolvanter::session
