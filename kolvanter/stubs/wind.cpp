/*
 * Sends both callbacks through stubs::NotAvailable, so their status comes back 0 although the
 * command is noted as failed.
 */
#include "kolvanter/stubs/wind.h"

namespace zephran {

KV_CALLBACK(KWFCOM) { stubs::NotAvailable("KWFCOM", action, status); }
KV_CALLBACK(KWCLST) { stubs::NotAvailable("KWCLST", action, status); }
KV_VERSION_ROUTINE(VERSION_22) {
  // An empty date is replaced by FillVersion's default; an empty version is passed on as it is.
  stubs::FillVersion({"VERSION_22", "ZEPHRAN", "", "", ""},
                     module, subtitle, version, update, fifth, date);
}

}  // namespace zephran
