// The six tables of the library in the common directory: their layouts are
// defined here once for the whole system.  Each table is declared in init
// mode (new records cleared) with its description; its fields follow in the
// order listed, which fixes their numbers.  Keys get an index table chosen
// by the database and index blocks of 1000; a field's description ends with
// its kind's name in brackets.
#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "ds/src/dstabdef.h"
#include "envfat/sealb.h"

namespace sealb {
namespace {

// Each routine holds a constant list of fields and hands it, with the table's name and
// description, to DsDefineTable, whose status goes straight back to the caller. A field gives its
// name, kind, element count, text length and description; N stands where a count or length does
// not apply. The routines share no state, but other code finds fields by table and name, such as
// FUN.NAM, so names and order are part of the database's layout.
constexpr std::int32_t N = ds::JNONE;

using Field = ds::DsFieldDef;

}  // namespace

// The key is an integer, so the angle is kept apart as a real number in ANG. OCC, NST and DAF run
// parallel to the wave heights in HGT. Of the arrays, only TIM has a fixed length, 15 values.
void EFDDWD(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"DIR", ds::JIKEY, N, N, "Deterministic wave direction as integer (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Deterministic wave direction TEXT (JCVAF)"},
      {"ANG", ds::JRVAR, N, N, "Deterministic wave direction angle (JRVAR)"},
      {"DIS", ds::JCVAF, N, 72, "Distribution type of wave heights (JCVAF)"},
      {"HGT", ds::JRARV, N, N, "Deterministic wave height(s) (JRARV)"},
      {"PER", ds::JRARV, N, N, "Deterministic wave period(s) (JRARV)"},
      {"OCC", ds::JRARV, N, N, "Occurrences <= each wave height (JRARV)"},
      {"NST", ds::JIARV, N, N, "Number of result cases for each wave height (JIARV)"},
      {"RES", ds::JIARV, N, N, "List of result cases (JIARV)"},
      {"DAF", ds::JRARV, N, N, "DAF for each wave height (JRARV)"},
      {"TIM", ds::JRARF, 15, N, "Time series key data (JRARF)"},
  };
  ds::DsDefineTable("DWD", "Deterministic wave direction table name is DWD", kFields, status);
}

// FRQ and AMP belong together point by point as abscissa and ordinate, while PAR serves functions
// given by parameters. EFFLNA selects records by the beginning of TYP, for instance WAV-SPC for
// the wave spectra.
void EFDFUN(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Function name (JCKEY)"},
      {"TXT", ds::JCAFF, 3, 72, "Function text (JCAFF)"},
      {"TYP", ds::JCVAF, N, 16, "Function type (JCVAF)"},
      {"SCL", ds::JIARF, 2, N, "Axes scale (JIARF)"},
      {"PAR", ds::JRARV, N, N, "Function parameters (JRARV)"},
      {"FRQ", ds::JRARD, N, N, "Function abscissa values (JRARD)"},
      {"AMP", ds::JRARD, N, N, "Function ordinate values (JRARD)"},
  };
  ds::DsDefineTable("FUN", "Function table name is FUN", kFields, status);
}

// Keyed by an integer direction like DWD, with the real angle again in ANG, but holding angular
// frequencies in place of wave heights and periods.
void EFDFWD(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"DIR", ds::JIKEY, N, N, "Frequency wave direction (JIKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Frequency wave direction text (JCVAF)"},
      {"ANG", ds::JRVAR, N, N, "Frequency wave direction angle (JRVAR)"},
      {"PRB", ds::JRVAR, N, N, "Frequency wave direction probability (JRVAR)"},
      {"STA", ds::JCVAF, N, 8, "Wave statistics (JCVAF)"},
      {"OMG", ds::JRARV, N, N, "List of angular frequencies (JRARV)"},
      {"RES", ds::JIARV, N, N, "List of result cases (JIARV)"},
  };
  ds::DsDefineTable("FWD", "Frequency wave direction table name is FWD", kFields, status);
}

// The lengths must match the code that reads a curve: 10 values in PAR is kSnParams, 3 in THI is
// kSnThick, and the two texts of OPT are the opt1 and opt2 of EFGSNC. A change here needs the same
// change in envfat/sealb.h. TYP also matters to the reader, as a type beginning LIBRARY marks a
// built-in curve and decides how its units are converted.
void EFDSNC(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 16, "S-N curve name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "S-N curve text (JCVAF)"},
      {"TYP", ds::JCVAF, N, 72, "S-N curve type (JCVAF)"},
      {"OPT", ds::JCAFF, 2, 72, "S-N curve options (JCAFF)"},
      {"PAR", ds::JRARF, 10, N, "S-N curve parameters (JRARF)"},
      {"THI", ds::JRARF, 3, N, "S-N thickness correction parameters (JRARF)"},
      {"UTS", ds::JIVAR, N, N, "S-N curve units index (JIVAR)"},
      {"SLK", ds::JRVAR, N, N, "Standard deviation of log(K0) (JRVAR)"},
  };
  ds::DsDefineTable("SNC", "S-N curve table name is SNC", kFields, status);
}

// A scatter is stored as parallel arrays: element i of HSI, TZI, PRB, SPC and SPR describes the
// same sea state, so these have to stay equally long.
void EFDWST(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Wave statistics name (JCKEY)"},
      {"TXT", ds::JCVAF, N, 72, "Wave statistics text (JCVAF)"},
      {"TYP", ds::JCVAF, N, 72, "Wave statistics type (JCVAF)"},
      {"PAR", ds::JRARV, N, N, "Wave statistics parameters (JRARV)"},
      {"HSI", ds::JRARD, N, N, "Hs value (JRARD)"},
      {"TZI", ds::JRARD, N, N, "Tz value (JRARD)"},
      {"PRB", ds::JRARD, N, N, "Probability of occurence of ith seastate (JRARD)"},
      {"SPC", ds::JCARD, N, N, "Spectrum shape of ith seastate (JCARD)"},
      {"SPR", ds::JCARD, N, N, "Spreading function of ith seastate (JCARD)"},
      {"ASP", ds::JCVAF, N, 72, "Spectrum of all parameter scatter (JCVAF)"},
      {"INP", ds::JCVAF, N, 72, "Input type of scatter (JCVAF)"},
  };
  ds::DsDefineTable("WST", "Wave statistics table name is WST", kFields, status);
}

// DMP and SPC hold names, not data; at 8 characters they are as long as the key of table FUN,
// where damping functions and response spectra are kept.
void EFDEQD(std::int32_t& status) {
  static constexpr Field kFields[] = {
      {"NAM", ds::JCKEY, N, 8, "Earthquake direction name (JCKEY)"},
      {"DMP", ds::JCVAF, N, 8, "Earthquake damping name (JCVAF)"},
      {"SPC", ds::JCVAF, N, 8, "Earthquake spectum name (JCVAF)"},
      {"SCL", ds::JRVAR, N, N, "Earthquake spectrum scaling factor (JRVAR)"},
  };
  ds::DsDefineTable("EQD", "Earthquake direction table name is EQD", kFields, status);
}

}  // namespace sealb
