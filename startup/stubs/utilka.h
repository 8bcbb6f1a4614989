// The utility module's routines that the program frame and the message
// library call now come from the utility module itself; this header keeps
// the one reset the frame's tests use.
#pragma once

#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace utilka {
// Units, idents, run state and arguments back to their start; for tests only.
inline void ResetForTest() {
  FilesResetForTest();
  StartupResetForTest();
  ArgResetForTest();
}
}  // namespace utilka
