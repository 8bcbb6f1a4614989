// The drawing library's view-control callback, its registration and its
// version routine.  The view control is not in this program: the callback
// records its call and answers that the command is not available.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace skizra {
KV_CALLBACK(SZVIEW);
KV_VERSION_ROUTINE(VERSION_3);
// Registers the view-control callback SZVIEW.
void SZCBRG();
}  // namespace skizra
