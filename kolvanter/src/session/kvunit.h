// The application's unit numbers and session switches (the shared area
// kvunit): set at session start, read by every routine that opens a file or
// reads the session index.  Logicals are integers, true -1 and false 0.
#pragma once

#include <cstdint>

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
  std::int32_t dump1 = 0;           // dump switches
  std::int32_t dump2 = 0;
  std::int32_t lthfil = 0;          // time-history damage also to a file
};
inline Kvunit kvunit;

void KvunitResetForTest();

}  // namespace kolvanter::session
