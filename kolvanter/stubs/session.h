// Session command callbacks: start-up database dialog, results files, end of session.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCINIT);
KV_CALLBACK(KCRESF);
KV_CALLBACK(KCEXIT);
// The application's compiled-in menu description, one entry per line.
std::span<const char* const> MenuText();
}  // namespace kolvanter
