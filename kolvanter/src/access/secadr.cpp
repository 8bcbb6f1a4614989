// A section record held only by its address (the ring stiffeners of a
// brace end keep no more): the record is the superelement's own when the
// current directory's section table holds it, else the common directory's.
#include <cstdint>
#include <string>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {

bool SECADR(std::int32_t iadr, std::string& name, std::string& type) {
  name.assign(8, ' ');
  type.assign(8, ' ');
  if (iadr <= 0) return false;
  dbx::DirGuard guard;
  for (const std::int32_t dir : {guard.saved(), std::int32_t{1}}) {
    guard.set(dir);
    const dbx::Fld nam = dbx::Resolve("SEC.NAM"), typ = dbx::Resolve("SEC.TYP");
    if (!nam.ok() || !typ.ok() || !strlib::IsTrue(ds::DSRECX(iadr, nam.tab))) continue;
    name = dbx::GetText(nam, iadr, 8);
    type = dbx::GetText(typ, iadr, 8);
    return true;
  }
  return false;
}

}  // namespace kolvanter::access
