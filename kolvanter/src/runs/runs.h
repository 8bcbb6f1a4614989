// The check runs: the Run command and its dispatch by check type, the run
// record (RUN) with its code-check text record (CTB), the reading of a run's
// result layout and of its result rows (CHK) for printing, and the deletion
// and redesign commands that work on stored runs; and the commands that
// choose what a run works on: superelement, load set, members, joints, load
// cases, mode shapes, load combinations with their conditions, code of
// practice and check types.
//
// A run is one record of the RUN table in the current superelement's
// directory, keyed by its name (8 characters, right-justified).  Its name
// is unique while it exists: the Run command refuses a name in use, and so
// does the run-record writer.  Its CTB record, keyed by the same name,
// describes the fields of its result rows; a stored result value carries a
// (line, place) pair and is printed as field (line - 1) * MFL + place.
//
// Texts are fixed-length and blank-padded: an input text is a string_view of
// its declared length, an output text a span of the receiver's length.
// Logicals are integers, true -1 and false 0.  Callbacks return 0 done or 1
// not done (the dialog stays).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"

namespace kolvanter::runs {

// Limits of the code-check text record and of a result row as printed.
inline constexpr std::int32_t kMaxCtbFields = 48;
inline constexpr std::int32_t kMaxCtbHeadings = 5;
inline constexpr std::int32_t kMaxRowPositions = 300;
inline constexpr std::int32_t kMaxRowValues = 15000;
inline constexpr std::int32_t kMaxRowFieldIds = 100;
// Candidate rows of a redesign.
inline constexpr std::int32_t kMaxCandidates = 100;

// ---- command callbacks ------------------------------------------------------------
// The Run menu's check dialogs ("Run+Yld+Acc" ... "Run+Wnd+Acc", "Run+Equ+Upd",
// "Run+Acc").
void KCRUNC(std::string_view action, int& status);
// The Redesign dialog ("Run+ReD+Upd", "Run+ReD+Acc").
void KCREDS(std::string_view action, int& status);
// The Delete dialogs of results ("Del+Chk+Upd", "Del+Fcf+Upd" and the four
// delete texts).
void KCDELU(std::string_view action, int& status);

// ---- what a run works on ------------------------------------------------------------
// The Select menu's Superelement ("Sel+Sup+Acc") and Load Set
// ("Sel+Lst+Acc") dialogs.
void KCSELS(std::string_view action, int& status);
void KCSELR(std::string_view action, int& status);
// The member and joint selections: "+Fil" fills the list of set names,
// "+Nam" and "+Upd" prepare the Set Selection and selection dialogs, "+Acc"
// applies the operation of the text ("+Sel+Acc" with the dialog's own
// operation, "+Include+Acc", "+Exclude+Acc", "+Only+Acc").
void KCSELM(std::string_view action, int& status);
void KCSELJ(std::string_view action, int& status);
// The load-case and mode-shape selections of the current load set
// ("+Upd", "+Acc" as for the member selection).
void KCSELL(std::string_view action, int& status);
void KCSMOD(std::string_view action, int& status);
// The Create Load Combination dialog ("Cre+LCo+Upd", "Cre+LCo+Nam+Acc",
// "Cre+LCo+Acc") and the Assign Load Case dialogs ("Ass+Lcs+Upd",
// "Ass+Lcs+Acc", "Ass+Lcs+Pro+Upd", "Ass+Lcs+Pro+Acc").
void KCLCOM(std::string_view action, int& status);
void KCALCS(std::string_view action, int& status);
// The Select menu's Code of Practice, Fatigue Check Type and Earthquake
// Check Type buttons ("Sel+Cod+...+Acc", "Sel+Fat+...+Acc",
// "Sel+Equ+<method>+<result type>+Acc").
void KCSCOD(std::string_view action, int& status);
void KCSFAT(std::string_view action, int& status);
void KCSEQU(std::string_view action, int& status);

// ---- dispatch and run record ----------------------------------------------------------
// Starts the run body of the setting "CHECK TYPE".
void RUNCHK();
// OPTION "PUT": a new RUN record with the head given and its CTB record; IREC
// its address, or -1 when a run of that name exists already (reported, nothing
// written) or the record cannot be made.  Any other option: the head of the
// run NAME read into the arguments; IREC -1 (arguments unchanged) when none.
// A shorter load-set buffer receives the first characters of RUN.LSN.
void GTRUN(std::string_view option, std::span<char> name, std::span<char> text,
           std::span<char> code, std::span<char> type, std::span<char> loadset, float& strlim,
           std::int32_t& irec);

// ---- code-check text table -----------------------------------------------------------
// Writes the CTB record of run NAME for the layout of (CODE, TYPE).  STATUS
// is not set on entry: unchanged for a code without layouts, -1 (reported)
// for a known code without a layout of TYPE, otherwise the status of the
// record creation.
void CTBDEF(std::string_view name, std::string_view code, std::string_view type,
            std::int32_t& status);
// Reads the CTB record of run NAME: headings (texts of 72) and their count,
// fields per line, field count, names, texts (72) and formats (1) of the
// fields, and the flags of print LEVEL ("FULL", "SUMMARY", "MEDIUM",
// "BRIEF"; another level leaves FLAGS alone).  STATUS 0, or 1 with both
// counts 0 when the run has no CTB record.
void CTBGET(std::string_view name, std::string_view level, std::span<std::int32_t> flags,
            ds::DsTexts headings, std::int32_t& nhead, std::int32_t& mfl, std::int32_t& nfld,
            ds::DsTexts names, ds::DsTexts texts, ds::DsTexts formats, std::int32_t& status);

// ---- result rows ----------------------------------------------------------------------
// One CHK row at address IROW.  ORDER "MWL" or "MWS" also gives the member
// and load-case records of the row; other orderings leave them alone.  No
// array receives more than its span holds or than the limits above.
void CHKGET(std::string_view order, std::int32_t& imem, std::int32_t& ilcs, std::int32_t irow,
            std::int32_t& npos, std::span<float> pvl, std::span<float> pha, std::span<char> ltp,
            ds::DsTexts stp, ds::DsTexts snm, std::span<std::int32_t> idx, std::span<float> rrs,
            ds::DsTexts crs, ds::DsTexts cms, std::int32_t& wst, std::span<float> ufa,
            std::span<std::int32_t> ipf, std::int32_t& status);
// Which of the N positions of a row read by CHKGET are printed for ORDER and
// RANGE ("ABOVE", "BELOW", otherwise between LIM[0] and LIM[1]): SKIP true
// for a position not printed; KEEP false when the row is not printed.  A
// blank outcome of a position at usage factor -99 becomes the Euler
// buckling outcome.
void CHKFTX(std::string_view order, std::string_view range, std::span<const float> lim,
            std::int32_t n, ds::DsTexts outcomes, std::span<const float> uf, std::int32_t worst,
            std::span<std::int32_t> skip, std::int32_t& keep);

// ---- deletion and redesign ---------------------------------------------------------------
// Deletes the run NAME (it exists), its result rows, its CTB and its RUN
// record.  STATUS 1 (reported, nothing deleted) for an earthquake run,
// otherwise unchanged.
void DELRUN(std::string_view name, std::int32_t& status);
// The punching-shear redesign of the PUNCH run NAME to TARGET with NROWS
// candidate rows (NAMES: the sections of every row, then the materials, 8
// characters each) and FUNCTION ("RESIZE").  STATUS 0 done, -1 failed.
void REDRUN(std::string_view name, float target, std::int32_t nrows, std::string_view names,
            std::string_view function, std::int32_t& status);

// ---- run bodies ---------------------------------------------------------------------------
// The run bodies that RUNCHK starts and the routines REDRUN hands over to.
// The code-check run body, RUNLCS and REDPCH belong to this library; the
// fatigue, earthquake and wind-fatigue run bodies live in libraries above it,
// which the program installs here at start.  Until a body is built it is a
// stand-in that says so.
struct RunBodies {
  void (*codeCheck)();
  void (*fatigue)();
  void (*earthquake)();
  void (*windFatigue)();
  // The load cases of run NAME added to set ISET; the run's head read as
  // GTRUN reads it; STATUS -1 when the run does not exist.
  void (*loadCases)(std::int32_t iset, std::string_view name, std::span<char> text,
                    std::span<char> code, std::span<char> type, std::span<char> loadset,
                    float& strlim, std::int32_t& irec, std::int32_t& status);
  // The punching-shear redesign driver.
  void (*redesign)(std::int32_t iset, std::string_view name, std::string_view text,
                   std::string_view code, std::string_view type, std::string_view loadset,
                   float strlim, std::int32_t irec, float lower, float upper, std::int32_t nrows,
                   std::string_view names, std::string_view function, std::int32_t& status);
};

void RUNCCK();
void RUNFAT();
void RUNEQK();
void KWFRUN();
void RUNLCS(std::int32_t iset, std::string_view name, std::span<char> text, std::span<char> code,
            std::span<char> type, std::span<char> loadset, float& strlim, std::int32_t& irec,
            std::int32_t& status);
void REDPCH(std::int32_t iset, std::string_view name, std::string_view text,
            std::string_view code, std::string_view type, std::string_view loadset, float strlim,
            std::int32_t irec, float lower, float upper, std::int32_t nrows,
            std::string_view names, std::string_view function, std::int32_t& status);

inline RunBodies runBodies{RUNCCK, RUNFAT, RUNEQK, KWFRUN, RUNLCS, REDPCH};

// The run bodies as at start, the Run command's working values and the
// remembered field handles (tests).
void RunsResetForTest();

}  // namespace kolvanter::runs
