// The application's unit numbers and session switches (the shared area
// kvunit): set at session start, read by every routine that opens a file or
// reads the session index.  Logicals are integers, true -1 and false 0.
#pragma once

#include <array>
#include <cstdint>

#include "startup/text/ftext.h"

namespace kolvanter::session {

struct Kvunit {
  std::int32_t input = 0;     // standard input (5)
  std::int32_t output = 0;    // standard output (6)
  std::int32_t scratch1 = 0;  // scratch and dump units (31, 89, 91)
  std::int32_t scratch2 = 0;
  std::int32_t scratch3 = 0;
  std::int32_t plot = 0;      // plot unit (77)
  std::int32_t qif1 = 0;      // results interface file units (24, 25)
  std::int32_t qif2 = 0;
  std::int32_t dbunit = 0;    // the model database (9)
  std::int32_t dsmsg1 = 0;    // message units of the model database library
  std::int32_t dsmsg2 = 0;
  std::int32_t isess = 0;     // session index of the administration table
  std::int32_t exportJournal = 0;   // write the frame modeller's journal at exit
  std::int32_t dump1 = 0;           // the buckling length dump of the checks
  std::int32_t dump2 = 0;           // the member code check dump
  std::int32_t lthfil = 0;          // time-history damage also to a file
  // The fatigue dump switches, set by the Fatigue Dump command and read by
  // the fatigue runs; they last until the program ends.
  strlib::FText<72> dmpnam;         // dump file name
  std::int32_t nexclv = 0;          // levels of the exceedance and stress-range prints
  // 1 exceedance probability; 2 hot-spot stress transfer function; 3 moments
  // of the response spectrum; 4 damage per sea state; 5, 6 damage per hot
  // spot and direction (stochastic); 7 hot-spot stress range; 8, 9 damage
  // per direction and hot spot (deterministic); 10, 11 stress-range
  // distribution (deterministic, stochastic).
  std::array<std::int32_t, 11> ldmp{};
  std::int32_t ldmpon = 0;          // any of ldmp 2 to 11
  std::int32_t ltimdm = 0;          // time-history fatigue damage
  std::int32_t ltimst = 0;          // fatigue stress time series
  std::int32_t ltimrg = 0;          // time-series stress ranges
  std::int32_t ltimon = 0;          // any of the three above
  std::int32_t lsort = 0;           // stress ranges printed sorted
};
inline Kvunit kvunit;

void KvunitResetForTest();

}  // namespace kolvanter::session
