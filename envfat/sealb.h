// SEALB, the environment and fatigue library: the wave, earthquake and
// SN-curve data of a model, kept in six tables of the model database's
// common directory, the library's settings, the built-in SN curves that a
// new database starts with, the SN-curve access of the fatigue runs, and the
// library's frame (version, registration of its commands, the replay of its
// last display, name lists and small array routines).
//
// Texts are fixed-length and blank-padded: an input text is a string_view of
// its declared length, an output text a span of the receiver's length.
// Logical answers are integers, true -1 and false 0.  Statuses are returned
// through the last argument as the routines describe.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "startup/registry/invoka.h"
#include "startup/text/ftext.h"

namespace sealb {

// ---- the six tables ------------------------------------------------------------
// Each defines its table in the current directory while a new database's
// common directory is set up; status 0 (a rejected definition is reported
// and counted by the database library).  Called in this order.
void EFDDWD(std::int32_t& status);
void EFDFUN(std::int32_t& status);
void EFDFWD(std::int32_t& status);
void EFDSNC(std::int32_t& status);
void EFDWST(std::int32_t& status);
void EFDEQD(std::int32_t& status);

// ---- settings ------------------------------------------------------------------
// Create the library's nineteen settings with their defaults, each only when
// its key is missing.  Status 0, or 1 at the first creation that failed (the
// rest are then not created).
void EFDSET(std::int32_t& status);

// ---- built-in SN curves --------------------------------------------------------
// Write the curves of the older groups (82) and of the 2010 group (53) into
// table SNC.  Status 0 when all were written, -1 when writing stopped at a
// curve whose name exists or whose record could not be created.
void EFSNL1(std::int32_t& status);
void EFSNL2(std::int32_t& status);
// True when NAME is one of the curves of the groups "LIBRARY-NORSOK",
// "LIBRARY-HSE", "LIBRARY-DOE" and "LIBRARY-ABS" (trailing blanks
// insignificant, case significant).  Every built-in curve, of these groups
// and the others, holds its thickness parameters in metres: callers know a
// built-in curve by this answer or by a type beginning "LIBRARY", and bring
// its thicknesses to the model's length unit.
strlib::Logical EFSNLB(std::string_view name);

// ---- SN-curve access -----------------------------------------------------------
// Parameter slots (from 1): M0, S0, logN0, logA0, M1, S1, logN1, logA1, M2,
// logA2; stress ranges in N/m^2, logarithms to base 10.  Thickness
// parameters: reference thickness, cutoff thickness, exponent.
inline constexpr int kSnParams = 10;
inline constexpr int kSnThick = 3;
inline constexpr int kSnSegments = 9;

// A whole curve by name.  NPAR in: room in PAR (0 or less: the parameters
// are not read); out: the number read.  Status 0, or -1 (reported) when no
// curve has the name; the outputs are then untouched.
void EFGSNC(std::string_view name, std::span<char> type, std::span<char> text,
            std::span<char> opt1, std::span<char> opt2, std::span<float> par, std::int32_t& npar,
            std::span<float, kSnThick> thi, std::int32_t& status);
// ACTION "GET" reads the thickness parameters, "PUT" stores them (all 0
// unless the reference thickness is positive).  Status as the caller set it
// on success, -1 when no curve has the name, -2 for another action; both
// reported.
void EFTSNC(std::string_view action, std::string_view name, std::span<float, kSnThick> thi,
            std::int32_t& status);
// The curve's straight segments: intercept and slope of segments 1 to 3 in
// elements 1-4 and 6-7, the stress ranges where segment 1 and segment 2 end
// in elements 5 and 8, the fatigue limit in element 9.  Elements a curve
// does not name are left as they are.
void EFSNSG(std::span<const float, kSnParams> par, std::span<float, kSnSegments> seg,
            std::int32_t& nseg);
// Whether the third slope of PAR only continues the second: it equals the
// second and no stress is given where they would meet.  A curve whose
// second segment runs on ("Aligned with second") is stored with M2 = 0;
// databases of earlier versions hold it with M2 = M1.  Either form has
// two segments, the second without end.
bool SnSecondRunsOn(std::span<const float, kSnParams> par);
// The thickness correction factor of a curve for thickness T; status 1
// (reported) when the curve has a correction and T is missing, factor 1.
void EFSNTF(std::span<const float, kSnThick> thi, float t, float& factor, std::int32_t& status);

// ---- the library frame -----------------------------------------------------------
// Version record (registered as VERSION_4).
void VERSION_4(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

// The library's six command callbacks.  Their work sits above this library:
// the program hands them over at start, before EFCBRG registers them.
struct EfCommands {
  invoka::Callback1 EFCASS = nullptr, EFCCRE = nullptr, EFCDEL = nullptr, EFCDIS = nullptr,
                    EFCPRI = nullptr, EFCLST = nullptr;
};
void EfSetCommands(const EfCommands& commands);
// Register the six callbacks by name, kind 1, in the order assign, create,
// delete, display, print, list.
void EFCBRG();
// Replay the library's last display for "Plo+Acc", "Fil+Plo+Acc" and
// "Dis+Ref+Acc": the recorded ids go into the value store and the display
// callback is called again with the recorded action.  Status 0 done, 1 not
// done.  "DISP DESTINA" is back at its value of entry on every path.
void EFCPLO(std::string_view action, int& status);
// Names of the records of the field key's table ("FUN.NAM", ...) whose type
// field begins with TYPE (blank: all), in key order, at most MTXT of them
// (the overflow is reported), each LEN characters in NAMES.  The wave
// spectra ("FUN.NAM" with "WAV-SPC") are ordered by their trailing numbers.
void EFFLNA(std::string_view field, std::string_view type, std::int32_t mtxt, std::int32_t& ntxt,
            std::span<char> names, std::int32_t len);
// Order N names of LEN characters in place, ascending, a trailing run of
// digits compared by its value.
void EFNSRT(std::int32_t n, std::span<char> names, std::int32_t len);
// Exchange sort of A (MODE 1 ascending, otherwise descending); IDX returns
// the permutation (from 1).  EFSRTK carries B and C along.
void EFSRTI(std::int32_t mode, std::int32_t n, std::span<float> a, std::span<std::int32_t> idx);
void EFSRTK(std::int32_t mode, std::int32_t n, std::span<float> a, std::span<std::int32_t> b,
            std::span<std::int32_t> c, std::span<std::int32_t> idx);
// Position (from 1) of the first A(i) within TOL of X, -1 when none.
std::int32_t EFFNDT(float x, std::span<const float> a, std::int32_t n, float tol);

// ---- earthquake functions -----------------------------------------------------
// The FUN record RECORD (a response spectrum or a damping function, in the
// current directory) at the NOMEGA angular frequencies OMEGA: VALUE(i) the
// function there, 0 outside a tabulated range; KIND "DISPLACEMENT",
// "VELOCITY", "ACCELERATION", "CONSTANT" or "FREQ_DEP" (left as passed for
// another type).
void EFGEQF(std::int32_t record, std::int32_t nomega, std::span<const float> omega,
            std::span<char> kind, std::span<float> value);

// Back to the state at program start (tests).
void EfcomnResetForTest();

}  // namespace sealb
