// Session command callbacks: start-up database dialog, results files, end of session.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "startup/stubs/record.h"

namespace kolvanter {
KV_CALLBACK(KCINIT);
KV_CALLBACK(KCRESF);
KV_CALLBACK(KCEXIT);
}  // namespace kolvanter
