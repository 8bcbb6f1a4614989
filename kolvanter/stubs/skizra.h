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
// Start and end of the drawing library and its label-alignment switch; not
// in this program: each records its call (the start returns status 0).
void SZINIT(std::string_view name, std::string_view version, std::string_view key, int plotUnit,
            int& status);
void SZSLAL(int value);
void SZEXIT();
}  // namespace skizra
