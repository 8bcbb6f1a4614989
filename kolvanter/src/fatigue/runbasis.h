// What a fatigue run's damage stands on, told in its opening lines: the
// exposure time the damage is given for, whether the check positions'
// fatigue safety factors are applied, and for a time-history run the window
// of steps it counts.  The run takes these from the settings and from the
// time-series table of the session; the lines name each value it uses, so
// that a run on a database opened again shows what it ran with.
//
// Internal to the fatigue library.
#pragma once

#include <cstdint>

#include "kolvanter/src/fatigue/fatigue.h"

namespace kolvanter::fatigue {

// The run-wide values of the driver that the damage depends on.
struct RunBasis {
  float life = 0.0f;              // "FATIGUE LIFE", years
  float exposure = 0.0f;          // deterministic: the exposure the wave counts are for, years
  std::int32_t damageFactors = 0; // "DAMAGE FACTORS OPTION"
  std::int32_t timeOption = 0;    // "FATIGUE TIME OPTION"
};

// The steps of the time-series table that a time-history run counts: from
// FIRST to LAST by INC, NSTP of them, spanning DURATION seconds from START.
// Read from the table that the run's environment set up; VALID false when
// it has no table.
struct ThStepWindow {
  bool valid = false;
  std::int32_t first = 0, last = 0, inc = 1, nstp = 0;
  float start = 0.0f, end = 0.0f, duration = 0.0f;
};
ThStepWindow ThRunWindow();

// The exposure time in seconds of a time-history damage for the time option
// OPTION, the fatigue life LIFE (years) and the series duration DURATION
// (seconds): 1 s, the duration, one year, the fatigue life or the user's
// time ("DURATION TIME FATIGUE DAMAGE", years); before the floor of 1 s.
float ThExposureSeconds(std::int32_t option, float life, float duration);

// The opening lines of a run of KIND with the values B.
void FatigueRunBasis(FatigueRunKind kind, const RunBasis& b);

}  // namespace kolvanter::fatigue
