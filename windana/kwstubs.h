// Internal to the analysis.  The steps of the buffeting run whose routines
// are not in this library yet: each does what the run needs of it to go
// on and returns status 0.
#pragma once

#include <string_view>

#include "windana/kwgust.h"
#include "windana/kwscf.h"  // KWJHSS, KWPSNC

namespace kavul {

// The vortex-shedding and combined runs.
void VORDAM(int ncon, int& status);
void COMDAM(int ncon, int& status);

}  // namespace kavul
