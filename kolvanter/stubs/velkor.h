// Stand-ins of the FE data library and the results interface toolkit that the program frame calls.
// Each stand-in records its call; a command callback tells the user that
// the command is not yet available.  The owning subsystem replaces this file.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/stubs/record.h"

namespace velkor {
// The toolkit's version routine is the toolkit's own (velkor/interface).
KV_VERSION_ROUTINE(VERSION_6);
KV_VERSION_ROUTINE(VERSION_11);
// Closes the results interface files; the windup passes 0.
void CLOS73(int argument, int& status);
}  // namespace velkor
