#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::dbx {

bool Renew(HandleStamp& stamp) {
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  const std::uint32_t gen = ds::DsSchemaGeneration();
  if (stamp.valid && dir == stamp.dir && gen == stamp.gen && stamp.forgotten == dbxState.forgotten) return false;
  stamp = HandleStamp{dir, gen, dbxState.forgotten, true};
  return true;
}

const Fld& Cached::get() {
  if (Renew(stamp_)) h_ = Resolve(name_);
  return h_;
}

DirGuard::DirGuard() { ds::DSCURR(unit_, saved_); }

DirGuard::~DirGuard() { set(saved_); }

void DirGuard::set(std::int32_t dir) {
  std::int32_t unit = 0, now = 0, st = 0;
  ds::DSCURR(unit, now);
  // Directory 0 is none: there is nothing to select.  The directory is of
  // the database current now, else of the one current at entry.
  if (now != dir && dir != 0) ds::DSDIRC(unit > 0 ? unit : unit_, dir, st);
}

std::int32_t CurrentDir() {
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  return dir;
}

}  // namespace kolvanter::dbx
