// The environment and fatigue library's process-wide data: the command
// callbacks that the program hands over at start.
#pragma once

#include "envfat/sealb.h"

namespace sealb {

struct EfcomnArea {
  EfCommands commands;
};

inline EfcomnArea efcomn;

}  // namespace sealb
