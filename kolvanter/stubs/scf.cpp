/*
 * Supplies the library's version texts through stubs::FillVersion.
 */
#include "kolvanter/stubs/scf.h"

namespace tublib {

KV_VERSION_ROUTINE(VERSION_23) {
  // The empty last field makes FillVersion use its default date.
  stubs::FillVersion({"VERSION_23", "TUBLIB", "Parametric SCFs for tubular joints", "1.0-02", ""},
                     module, subtitle, version, update, fifth, date);
}

}  // namespace tublib
