// Version routines of the support libraries whose own folders do not hold
// them yet: low-level print ZENTAS, memory HEAPLB and text STRLIB.  Each
// library's own version routine replaces its entry here.
#pragma once

#include <span>

#include "startup/stubs/record.h"

namespace zentas {
KV_VERSION_ROUTINE(VERSION_9);
}  // namespace zentas
namespace heaplb {
KV_VERSION_ROUTINE(VERSION_14);
}  // namespace heaplb
namespace strlib {
KV_VERSION_ROUTINE(VERSION_17);
}  // namespace strlib
