// The session layer of the application: the start and end of a session
// (the start-up database dialog's callback and the Exit callback), the
// model database schema of the common and superelement directories, the
// application's default settings, the directory, superelement and load-set
// helpers, and the body of the time-history damage file dialog.
//
// Texts are fixed-length and blank-padded: an input text is a string_view of
// its declared length, an output text a span of the receiver's length.
// Statuses are returned through the last argument: 0 done, 1 not done (the
// dialog stays for a new try), -1 end the program, or the routine's own
// codes as each says.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::session {

// ---- schema ------------------------------------------------------------------
// The common directory of a new database: the environment and fatigue
// library's six tables, then RES, LST, MAT, RIF, SEC, SUP, WLD and EQR.
void KVICST(std::int32_t& status);
void DEFRES(std::int32_t& status);
void DEFLST(std::int32_t& status);
void DEFMAT(std::int32_t& status);
void DEFRIF(std::int32_t& status);
void DEFSEC(std::int32_t& status);
void DEFSUP(std::int32_t& status);
void DEFWLD(std::int32_t& status);
void DEFEQR(std::int32_t& status);
// A superelement's directory: MAT, SEC, MEM, JNT, POS, SCF, JTP, the named
// set tables, USE, RUN, DIS, FRC, CHK, PCH, CTB, SOR, VEL, ACC, ECC, XTR,
// FPD, USB.
void KVIUST(std::int32_t& status);
void DEFMEM(std::int32_t& status);
void DEFJNT(std::int32_t& status);
void DEFPOS(std::int32_t& status);
void DEFSCF(std::int32_t& status);
void DEFJTP(std::int32_t& status);
void DEFECC(std::int32_t& status);
void DEFFPD(std::int32_t& status);
void DEFUSE(std::int32_t& status);
void DEFRUN(std::int32_t& status);
void DEFDIS(std::int32_t& status);
void DEFFRC(std::int32_t& status);
void DEFCHK(std::int32_t& status);
void DEFPCH(std::int32_t& status);
void DEFCTB(std::int32_t& status);
void DEFSOR(std::int32_t& status);
void DEFVEL(std::int32_t& status);
void DEFACC(std::int32_t& status);
void DEFXTR(std::int32_t& status);
void DEFUSB(std::int32_t& status);
// The material take-off table in directory IDIR of the current database;
// the directory current before stays current.  Status 0, or -1 when the
// directory cannot be made current or a step of the definition fails.
void DEFMTO(std::int32_t idir, std::int32_t& status);
// A scratch directory titled "Scratch Directory" on the current database
// file, at the first free number from 2, with its dictionary tables; the
// directory current before stays current.  Status 0, the database
// library's status of the inquiry or creation that failed, or -64 when no
// number is free.
void SCRDIR(std::int32_t& dirno, std::int32_t& status);
// Delete the scratch directory DIRNO: status 0, the inquiry's status, -67
// when DIRNO holds no directory, or, when the deletion fails, the status of
// making the directory current before current again.
void SCRDEL(std::int32_t dirno, std::int32_t& status);

// ---- default settings ----------------------------------------------------------
// The application's 151 settings with their defaults, then the environment
// and fatigue library's settings and built-in SN curves, the display window
// and the application state "Kolvanter" (new database only).
void KVINCO(std::int32_t& status);
// An opened database's integer settings of the defaults above take the
// reset marks the defaults give them now, so that the reset at the open
// returns to its default only what belongs to a session; a database made
// when the time-history fatigue settings were still marked keeps them so.
void MarkResetSettings();

// ---- directory, superelement and load-set helpers -----------------------------
// The current directory (0 when none); the database unit of kvunit is
// refreshed at the same time.
void GETDIR(std::int32_t& idir);
// Make directory IDIR current (0 does nothing); status 0 or the library's.
void SETDIR(std::int32_t idir, std::int32_t& status);
// OPER "GET" or "SET": the directory of the superelement NAME (16
// characters); "SET" makes it current and the current superelement.
// Status 1 (reported) when it is not in the database; another OPER ends the
// program through the system-error exit.
void SUPDIR(std::string_view oper, std::string_view name, std::int32_t& idir,
            std::int32_t& status);
// Select the superelement NAME (blank: the current one) in the results
// file; IHIE its hierarchy reference.  Status 1 when it is not found or not
// selected.
void SELSUP(std::string_view name, std::int32_t& ihie, std::int32_t& status);
// Re-open the registered results files, refresh the usability of every
// load set, and make the load set NAME (16 characters, in and out) current;
// an unusable or unknown one comes back as "** None **".
void SELLST(std::span<char> name, std::int32_t& status);
// The number of results files registered in the common directory.
std::int32_t RegisteredResultsFiles();
// Status 1 (reported) while the common directory is current, i.e. no
// superelement has been transferred; 0 otherwise.
void CHKSUP(std::int32_t& status);
// The display cube over the joints of the current directory (low X, high X,
// low Y, high Y, low Z, high Z); the extents go to kvdisp.  Status 1 when
// there is no joint.
void JNTBOX(std::array<float, 6>& box, std::int32_t& status);

// ---- worker processes of the check runs ---------------------------------------
// The most workers a run starts.
inline constexpr std::int32_t kMaxRunWorkers = 64;
// The number of worker processes a check run may split its members over:
// the environment variable KOLVANTER_WORKERS, a whole number from 1 to
// kMaxRunWorkers or CORES; without it or empty one per processor the
// program may run on (as CORES), at most kMaxRunWorkers.  Any other value
// (a sign, blanks, a fraction, a number out of range) is told as a warning
// that names the variable and the value, and gives 1: every member in the
// program's own process.
std::int32_t RunWorkers();
// The workers of a run whose own process stores a row for each object and
// load case as the workers send them (the code checks): the count of
// RunWorkers, but where that is one per processor (CORES, or none given)
// a quarter of the processors, rounded down, are left to the run's process
// and its database writing thread.
std::int32_t RunWorkersBesideRows();
// Of CORES processors, the workers such a run takes.
std::int32_t WorkersBesideRows(std::int32_t cores);
// The same count without telling a value that is not one (1 then): the
// threads a run's set-up may split its own work over, beside the warning
// its workers give.
std::int32_t RunWorkersQuiet();

// ---- time-history damage file dialog ---------------------------------------
// "Def+THD+Upd" fills the dialog from the settings, "Def+THD+Acc" stores
// it; other action texts do nothing.
void THDSET(std::string_view action, int& status);

// ---- session start and end ------------------------------------------------------
// The start-up database dialog's callback: "Initiate+Upd" and
// "Initiate+Acc".
void KCINIT(std::string_view action, int& status);
// A database was opened: nothing read from the one open before holds any
// more.  Every cached field handle is forgotten, and the program's hook
// forgets what the libraries above keep (the result readers' records).
void DatabaseOpened();
// Units of kvunit, the database library and the interface-file toolkit;
// CALLED names the last routine called (6 characters).
void QIFSET(std::span<char> called, std::int32_t& status);
// Print devices "FILE" and "SCREEN" and the program heading.
void PRTSET(std::string_view name, std::string_view descr, std::string_view version,
            std::string_view f4, std::string_view f5, std::string_view date, std::int32_t& status);
// The Exit callback: records the end of the session and ends the program.
[[noreturn]] void KCEXIT(std::string_view action, int& status);
// Close the print file, the drawing library, the model database and the
// results files, say so and end the program with exit status CODE (0 for
// a session ended by Exit, 1 for the start-up failure road).
[[noreturn]] void SESEND(int code);

// The session values kept between the calls of KCINIT back to the start,
// and the shared areas of the session layer (tests).
void SessionResetForTest();

}  // namespace kolvanter::session

namespace kolvanter::session {

// What the start-up callback keeps for the whole run: the failed attempts
// to open a database (the program ends after the tenth).
struct SessionState {
  int failedAttempts = 0;
  // The settings store works in the database's directory 1.
  bool settingsInstalled = false;
};
inline SessionState sessionState;

// Routines of the commands above the session layer that the session's start
// and end call: the export journal of the frame modeller (KV2TX, at Exit),
// the print destination of a logical print device (PRTOPN, at start) and
// the reset of the caches that the layers above keep of a database (each
// time a database is opened).  The program installs them at start; one not
// installed does nothing and answers status 0.
struct SessionHooks {
  void (*exportJournal)(int& status) = nullptr;
  void (*printOpen)(std::string_view device, int& status) = nullptr;
  void (*databaseOpened)() = nullptr;
};
inline SessionHooks sessionHooks;

}  // namespace kolvanter::session
