// The library's prints: the print command behind the Print dialogs of SN
// curves, wave statistics, wave spectra, spreading functions and earthquake
// functions, the reader of a function record that tells the command what a
// name stands for, and the print routines of each kind.  Every table goes
// through the print-table module to the current print destination.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sealb {

// Print command callback (kind 1): STATUS 0 done, 1 not done (the dialog
// stays), or the status a print left.
void EFCPRI(std::string_view action, int& status);

// One record of the function table FUN by NAME (8 characters): its type
// (16), three description lines (3 x 72, end to end) and axes scale (2).
// NPAR is the room of PAR on entry and the number returned on exit.
// STATUS 0 read, -1 no such function (reported; NPAR 0, the rest kept).
void EFFUNC(std::string_view op, std::string_view name, std::span<char> type,
            std::span<char> text, std::span<std::int32_t> scale, std::int32_t& npar,
            std::span<float> par, std::int32_t& status);

// SN-curve print, table "SNCURV": OP 1 begins the table, 2 prints the curve
// NAME (16 characters), 3 ends the table.  STATUS 0 done, -1 stopped by the
// user or an unknown OP, 1 a print-table error.
void EFPSNC(std::int32_t op, std::string_view name, std::int32_t& status);

// Spreading function print, table "WSFUNC", of function NAME (8
// characters): ORIENT 1 landscape (the description in 70 columns, else
// 40); SPACING in degrees for a cosine-power function.
void EFPWSF(std::string_view name, std::int32_t orient, float spacing);

// Back to the state at program start (tests).
void EfPrintResetForTest();

}  // namespace sealb
