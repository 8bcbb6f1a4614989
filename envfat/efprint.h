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

// Nordenstrom model print, table "NORMOD", of the wave statistics NAME
// (8 characters) with gravity G.  STATUS 0 done, -1 stopped by the user,
// 1 a print-table error.  A statistics whose lower bound of Tz is not
// positive (a Normal distribution reaching below 0, or G not above 0) is
// not printed; the user is told why and STATUS is 0.
void EFPNOR(std::string_view name, float g, std::int32_t& status);

// The model's normalised zero upcrossing periods TZ and limiting
// significant wave heights HL (NTZ values each, geometrically spaced from
// the lower to the upper bound of Tz) and their logarithmic step DELTA,
// from the NTV visual periods TV.
void EFNORP(std::int32_t ntz, std::int32_t ntv, std::int32_t dist, std::int32_t nsd, float l,
            float c, float s, float g, float at, float bt, std::span<const float> tv, float& delta,
            std::span<float> tz, std::span<float> hl);

// Scatter-diagram prints of the wave statistics NAME (8 characters):
// EFPSCA of type "SCATTER" (table "PRISCA"), EFPISS of "ISSC-SCATTER"
// ("PRISSC"), EFPAPS of the all-parameter diagram ("PRIAPS").  DEST is
// the print destination (1 screen).  STATUS 0 done, also when there is no
// such statistics; -1 stopped by the user, or for EFPAPS a statistics
// whose first sea state has no Ochi-Hubble shape (nothing printed).
void EFPSCA(std::string_view name, std::int32_t dest, std::int32_t& status);
void EFPISS(std::string_view name, std::int32_t dest, std::int32_t& status);
void EFPAPS(std::string_view name, std::int32_t dest, std::int32_t& status);

// Ordinates of function NAME (8 characters), table "DMPSPC": KIND 1 a wave
// spectrum, 0 an earthquake function; DEST 1 the screen (three pairs a
// line), else a file (one pair a line).  STATUS always 0.
void EFPFUN(std::int32_t kind, std::int32_t dest, std::string_view name, std::int32_t& status);
// Constant earthquake damping NAME, with its first description line TEXT
// and its parameters PAR (PAR(1) the fraction of critical damping).
// STATUS always 0.
void EFPDMC(std::int32_t dest, std::string_view name, std::string_view text,
            std::span<const float> par, std::int32_t& status);
// Spectrum statistics, table "WSPFUN": OP 1 begins the table of the type of
// spectrum NAME, 2 prints NAME's row, 3 ends the table.  STATUS 0 done, -1
// stopped by the user or an unknown OP.
void EFPWSP(std::int32_t op, std::string_view name, std::int32_t& status);

// Back to the state at program start (tests).
void EfPrintResetForTest();

}  // namespace sealb
