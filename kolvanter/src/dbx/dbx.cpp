#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::dbx {

const Fld& Cached::get() {
  std::int32_t unit = 0, dir = 0;
  ds::DSCURR(unit, dir);
  const std::uint32_t gen = ds::DsSchemaGeneration();
  if (!valid_ || dir != dir_ || gen != gen_ || forgotten_ != dbxState.forgotten) {
    h_ = Resolve(name_);
    dir_ = dir;
    gen_ = gen;
    forgotten_ = dbxState.forgotten;
    valid_ = true;
  }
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
