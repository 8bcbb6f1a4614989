// SETLB, the settings store: named, typed settings kept in eight tables of
// the model database's settings directory, each value with a current value,
// a default and a reset-at-start flag, and named arrays of values.
//
// Keys are cut or blank-padded to 16 characters (values) or 24 characters
// (arrays) and upper-cased before every lookup, so they are case-insensitive.
// Every routine that touches the tables enters the settings directory and
// returns to the caller's directory by itself, so settings can be read with
// any directory current.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace setlb {

// ---- the settings directory ----------------------------------------------------
// "INSTALL" keeps the directory number passed in STATUS; "DA" enters the
// settings directory (-1: none installed); "RESET" returns to the directory
// saved by "DA"; any other mode: -2.  The brackets do not nest.
void DASDIR(std::string_view mode, std::int32_t& status);

// A count that moves whenever a setting read now may differ from one read
// before: a value or array written, created, reset or deleted, another
// settings directory installed, another database current, a directory
// opened or closed.  A caller that keeps settings it reads often compares
// it with the count of its reading instead of reading them again.
std::uint64_t DaRevision();

// Define the eight settings tables in the current directory (new database).
void DADCTB(std::int32_t& status);

// ---- value settings ----------------------------------------------------------------
// A missing key is reported through the message library and changes nothing.
void DAGEIC(std::string_view key, std::int32_t& ival);
void DAGERC(std::string_view key, float& rval);
void DAGEDC(std::string_view key, double& dval);
void DAGETC(std::string_view key, std::span<char> text);
void DACHIC(std::string_view key, std::int32_t ival);
void DACHRC(std::string_view key, float rval);
void DACHDC(std::string_view key, double dval);
void DACHTC(std::string_view key, std::string_view text);
// Create a setting with its default unless the key exists; RESFLG "RESET"
// marks it to go back to its default at each start.
void DANWIC(std::string_view key, std::int32_t ival, std::string_view resflg, std::int32_t& status);
void DANWRC(std::string_view key, float rval, std::string_view resflg, std::int32_t& status);
void DANWDC(std::string_view key, double dval, std::string_view resflg, std::int32_t& status);
void DANWTC(std::string_view key, std::string_view text, std::string_view resflg,
            std::int32_t& status);
// Current value := default, for one key, or for every setting marked for
// reset with the key "**** RESET ****".
void DARSIC(std::string_view key);
void DARSDC(std::string_view key);
void DARSTC(std::string_view key);
// Marks the integer setting KEY to go back to its default at each start
// (RESET true) or to keep its current value; false when the key is missing.
// A database keeps the marks its settings were created with, so a setting
// whose mark the program no longer wants is changed here at its open.
bool DaMarkIntegerReset(std::string_view key, bool reset);
// Per-record routine of the reset walk.
void DARSRE(std::int32_t iphase, std::int32_t idtab, std::int32_t iarec, std::int32_t& istat,
            void* usrarg);
// Whether the key exists in the table of the code "IC", "RC", "DC", "TC",
// "IA", "RA", "DA" or "TA".
strlib::Logical DAKEYX(std::string_view code, std::string_view key);

// ---- array settings -----------------------------------------------------------------
// Get: elements from FIRST (below 1: 1), N wanted (0 or less: all); N
// returns the number delivered.  Status 0, -1 missing key, or the number of
// elements that did not fit NMAX.
void DAGEIA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<std::int32_t> iarr, std::int32_t& status);
void DAGERA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<float> rarr, std::int32_t& status);
// Text entries are TLEN characters each, one after the other in TARR.
void DAGETA(std::string_view key, std::int32_t nmax, std::int32_t first, std::int32_t& n,
            std::span<char> tarr, std::int32_t tlen, std::int32_t& status);
// Store from FIRST, overwriting what is there and appending the rest; FIRST
// outside the stored elements appends everything.
void DACHIA(std::string_view key, std::int32_t n, std::span<const std::int32_t> iarr,
            std::int32_t first, std::int32_t& status);
void DACHRA(std::string_view key, std::int32_t n, std::span<const float> rarr, std::int32_t first,
            std::int32_t& status);
void DACHTA(std::string_view key, std::int32_t n, std::string_view tarr, std::int32_t tlen,
            std::int32_t first, std::int32_t& status);
// Delete the arrays whose keys match a pattern ("*" any run, "&" one
// character).
void DADLRA(std::string_view key);
void DADLTA(std::string_view key);
void DADLKY(std::string_view pattern, std::int32_t idtab, std::int32_t idkey);

// ---- dialog bridges ----------------------------------------------------------------------
// Status 0 done, -1 unknown ident, 1 the field has no value, 2 the value
// store failed, 3 an alternative out of range.
void DAGLOG(std::string_view ident, std::string_view key, strlib::Logical& lval,
            std::int32_t& status);
void DAGINT(std::string_view ident, std::string_view key, std::int32_t& ival, std::int32_t& status);
void DAGREA(std::string_view ident, std::string_view key, float& rval, std::int32_t& status);
void DAGDBL(std::string_view ident, std::string_view key, double& dval, std::int32_t& status);
void DAGTXT(std::string_view ident, std::string_view key, std::span<char> text,
            std::int32_t& status);
// ALTS holds NALT entries; the setting stores the entry's number minus SHIFT.
void DAGALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t nalt,
            std::span<const std::string_view> alts, std::int32_t& index, std::int32_t& status);
void DAPLOG(std::string_view ident, std::string_view key, std::int32_t& status);
void DAPINT(std::string_view ident, std::string_view key, std::int32_t& status);
void DAPREA(std::string_view ident, std::string_view key, std::int32_t& status);
void DAPDBL(std::string_view ident, std::string_view key, std::int32_t& status);
void DAPTXT(std::string_view ident, std::string_view key, std::int32_t& status);
void DAPALT(std::string_view ident, std::string_view key, std::int32_t shift, std::int32_t nalt,
            std::span<const std::string_view> alts, std::int32_t& status);

// ---- the database administration record ---------------------------------------
// These work in the current directory and do not enter the settings
// directory.
void DADADM(std::int32_t& status);
// Modes "INIT", "CHANGE", "ENTER", "LAST" and "EXIT"; the texts are in or
// out as the mode says.  Status -1 no table ADM, -2 "INIT" on a table with
// records, -3 no record, -4 unknown mode.
void DACADM(std::string_view mode, std::span<char> name, std::span<char> version,
            std::int32_t& dbversion, std::span<char> title, std::int32_t& status);
// "OLD": user and access date of session INDEX; "CUR": those of the latest
// session and its index.  Status -1 no table, -2 unknown mode, -3 no record.
void DAGEAD(std::string_view mode, std::int32_t& index, std::span<char> user,
            std::span<char> date, std::int32_t& status);

// ---- installation defaults and start-up options ---------------------------------
// Create the settings that every database carries, each only when its key
// is missing.  Status 0, or that of the first creation that failed.
void DAINCD(std::string_view prefix, std::string_view name, std::string_view program,
            std::string_view version, std::string_view date, std::int32_t spare,
            std::int32_t dbunit, std::int32_t& status);
// Apply the command-line options that override settings.
void DAINMN();

// ---- the "Set" dialogs ------------------------------------------------------------------
// The callback of the "Set" menu and its "Set Graph" submenu; status 0
// done, 1 not done (the dialog stays).
void DACSET(std::string_view action, int& status);
// Registers DACSET by name; called once at start.
void DARGCB();
// "Callback to S/R <name> is illegal. Action code:" and the action text at
// level 5: the report of every callback given an action it does not know.
void IllegalAction(std::string_view routine, std::string_view action);

// The device catalogue of the drawing library, which sits above this store
// and is registered by the program at start.  Requests "DISPLAY-LIST",
// "HARDCOPY-LIST", "DISPLAY-DEFAULT", "HARDCOPY-DEFAULT" and "DEVICE-NAME";
// NAMES holds NMAX names of NAMELEN characters.  Without one the catalogue is
// empty: no devices, "UNKNOWN" for every name.
using DeviceCatalogue = void (*)(std::string_view mode, std::span<char> names,
                                 std::int32_t namelen, std::span<std::int32_t> idev,
                                 std::int32_t nmax, std::int32_t& n, std::int32_t& status);
void DaSetDeviceCatalogue(DeviceCatalogue catalogue);

// Version record of the library (registered as VERSION_7).
void VERSION_7(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

// Back to the state at program start (tests).
void SetlbResetForTest();

}  // namespace setlb

namespace ds {
// The database library's own access to the first administration record:
// JOP JINIT writes it, JGET reads it.  IERR -1 no table ADM, -2 JINIT when a
// record exists, -3 JGET without one, -4 another JOP.
void DECADM(std::int32_t jop, std::span<char> apn, std::span<char> apv, std::int32_t& dbv,
            std::span<char> ttl, std::int32_t& ierr);
}  // namespace ds
