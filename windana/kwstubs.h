// Internal to the analysis.  The steps of the buffeting run whose routines
// are not in this library yet: each does what the run needs of it to go
// on and returns status 0.
#pragma once

#include <string_view>

#include "windana/kwgust.h"
#include "windana/kwscf.h"  // KWJHSS, KWPSNC

namespace kavul {

void KWMCOH();
void KWELEM(int mode, int n1, int n2, int& status);
// The static stress contribution and SN damage of the current hot spot.
void KWDWST(int& status);
void KWGHDR(int code);
void KWPDEH(int joint, int side, int position, int nmode, int plane, int brace);
void KWDHSS();
// The damage tables of the buffeting run.
void KWDTBL();   // the table of one direction
void KWATBL();   // the table over all directions
void KWWLIV();   // the fatigue lives
void KWWRST();   // the 20 worst damages and the closing line
void KWBTBL(int part);  // the per-wind-state, total-damage and total-life blocks of one brace

}  // namespace kavul
