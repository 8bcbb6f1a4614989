// The check runs: the Run command and its dispatch by check type, the run
// record (RUN), and the deletion and redesign commands that work on stored
// runs.  The code-check text record (CTB) and the result rows of a run
// belong to the result-row store; the commands that choose what a run
// works on to the selections.
//
// A run is one record of the RUN table in the current superelement's
// directory, keyed by its name (8 characters, right-justified).  Its name
// is unique while it exists: the Run command refuses a name in use, and so
// does the run-record writer.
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

namespace kolvanter::rowstore {
class RunList;
}

namespace kolvanter::runs {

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

// ---- a run that stops before its end -------------------------------------------------
// The run under way stopped when the database had no room for one of its
// result rows or for its run record: the rows stored so far stay, with
// the run's summary over them, but the summary draws no conclusion for
// the run, and the Run command counts as not carried out (a command file
// goes no further).  CHECKED is the number of objects (NOUN: "Members",
// "Joints", ...) checked to their last load case before the stop.  The
// Run command and each driver clear it before a run.
struct RunEnd {
  bool stopped = false;
  std::int32_t checked = 0;
  std::string_view noun = "Members";
};
inline RunEnd runEnd;

// The run stops: the database had no room for what it had to store.  A
// run that no terminal drives ends with the status of a command that
// failed.
void RunStopped();

// Whether the database took the whole of what the run put into its list
// of KIND (TAKEN): a list of addresses of the run record ("RES", "MEM",
// "LCS", "WST", "RWS", "WSB", "BWS") or its message list ("MSG").  When it
// did not, the user is told which list (unless the run stopped already,
// having told why) and the run stops: a run whose lists lack what it
// found is not one that was carried out.
bool RunListTaken(bool taken, std::string_view kind);

// Whether the run is to end at this object: it stopped (RunStopped: an
// entry of its message list the database could not take, for one), or
// one of LISTS could not be written whole (told, and the run stops; see
// RunListTaken).  FULL is then set, as by a row the database could not
// take.
bool RunHasStopped(bool& full, std::span<rowstore::RunList* const> lists);
// The run's LISTS written at its end, unless it is to end (RunHasStopped);
// false, with FULL set, when it is or they could not be written whole.
bool RunListsWritten(bool& full, std::int32_t irun, std::span<rowstore::RunList* const> lists);

// The run bodies as at start, the Run command's working values and the
// remembered field handles (tests).
void RunsResetForTest();

}  // namespace kolvanter::runs
