// Version routine of the parametric stress concentration factor library,
// whose routines are not in this program; the call is recorded.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace tublib {
KV_VERSION_ROUTINE(VERSION_23);
}  // namespace tublib
