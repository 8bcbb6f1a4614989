// The library's commands: the callbacks through which the user assigns,
// creates, changes, deletes and lists SN curves, wave statistics, wave
// spreading functions, wave directions, individual waves and earthquake
// functions, and the small routines they share.
//
// Every callback takes the action text of its dialog (the ActTxt tokens of
// the menu path joined by "+", ending in the event) and returns through
// STATUS 0 done or 1 not done (the message is shown and the dialog stays).
// It enters the library's database directory first and leaves it on every
// path, so that the directory current after a callback is the one before.
//
// Tables and fields are those of the library's table definitions (SNC,
// FUN, WST, FWD, DWD, EQD in the common directory).  Directions are entered
// and shown in degrees and stored in radians.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sealb {

// ---- command callbacks ------------------------------------------------------------
// ASSIGN, dispatched on the token after the first "+" (case matters); also
// the rainflow-options dialog "Def+RFC".
void EFCASS(std::string_view action, int& status);
// CREATE and CHANGE of SN curves, earthquake spectra and damping functions,
// wave statistics and wave spreading functions.
void EFCCRE(std::string_view action, int& status);
// DELETE of the same.
void EFCDEL(std::string_view action, int& status);
// Fill of the library's named selection lists: the action text is the list
// name followed by "+Fil".
void EFCLST(std::string_view action, int& status);

// Directory switch: "EF" enters the library's directory (saving the
// current one), "RESET" returns to the saved one.  The switch does not
// nest: a second "EF" before "RESET" changes nothing.  STATUS 0, -1 when
// the library directory could not be entered, -2 for another option.
void EFSDIR(std::string_view option, std::int32_t& status);

// ---- handlers (called by the callbacks, same arguments) ----------------------------
void EFAEQD(std::string_view action, int& status);
void EFAEQS(std::string_view action, int& status);
void EFAWDP(std::string_view action, int& status);
void EFAWSS(std::string_view action, int& status);
void EFAWSF(std::string_view action, int& status);
void EFAWST(std::string_view action, int& status);
void EFAINW(std::string_view action, int& status);
void EFASNT(std::string_view action, int& status);
void EFCSNC(std::string_view action, int& status);
void EFCEQS(std::string_view action, int& status);
void EFCEQD(std::string_view action, int& status);
void EFCWST(std::string_view action, int& status);
void EFCWSF(std::string_view action, int& status);
void EFDLSN(std::string_view action, int& status);
void EFDLWS(std::string_view action, int& status);
void EFDLSP(std::string_view action, int& status);
void EFDLQS(std::string_view action, int& status);
void EFDLQD(std::string_view action, int& status);

// ---- lists ------------------------------------------------------------------------------
// Every SN-curve name in the order of the name key, left-justified, 16
// characters each, as the text vector IDENT; beyond 1000 the first ones
// are kept and the user is told.  STATUS 1 when the put fails.
void EfCurveNameList(std::string_view ident, int& status);
// The frequency-domain (EFLFWD) and deterministic (EFLDWD) wave directions
// in degrees, in the order of the direction key, at most MAX; STATUS the
// number left out.
void EFLFWD(std::int32_t max, std::int32_t& n, std::span<float> dirs, std::int32_t& status);
void EFLDWD(std::int32_t max, std::int32_t& n, std::span<float> dirs, std::int32_t& status);
// SN-curve names (16 characters each) of the library group that the list
// name ("SNCrvABS", ..., "SNCrvAll") stands for; N -1 for a list name that
// stands for no group.
void EFLSGR(std::string_view list, std::int32_t max, std::int32_t& n, std::span<char> names);

// ---- helpers --------------------------------------------------------------------------------
// Type (16 characters) of the FUN record named NAME: status 0 found, 1 no
// such record (type blank), -1 the table code's fields do not exist.
void EFGTYP(std::string_view code, std::string_view name, std::span<char> type,
            std::int32_t& status);
// Look-up of a named record of the common directory ("SNC" only): address
// -1 and status -2 when there is none.
void SFCADR(std::string_view code, std::string_view name, std::int32_t& dir, std::int32_t& rec,
            std::int32_t& status);
// The session's switch that allows stochastic SN curves: "GET" returns it,
// any other option sets it (1 when VALUE is not 0).
void EFSTOF(std::string_view option, std::int32_t& value);
// Write N abscissae and ordinates into FUN.FRQ and FUN.AMP of function
// NAME, replacing what it had; status -1 when there is no such function.
void EFWFUN(std::string_view name, std::int32_t n, std::span<const float> x,
            std::span<const float> y, std::int32_t& status);
// Read at most 201 values of each; N 0 when empty; status -1 when absent.
void EFGFUN(std::string_view name, std::int32_t& n, std::span<float> x, std::span<float> y,
            std::int32_t& status);
// Position (from 1) of NAME among the N names of LIST (elements of LEN
// characters); -1 when none.
std::int32_t EFFNDN(std::string_view name, std::string_view list, std::int32_t len,
                    std::int32_t n);
// Weights of ascending relative directions under cos^n spreading, and the
// order of wave-spectrum names: the kernels the library already keeps.
void EFDIRW(std::int32_t n, std::span<float> dirs, std::int32_t k, std::span<float> w,
            float& sum);
void EFSRTN(std::int32_t n, std::span<char> names, std::int32_t len);

// Back to the state at program start (tests).
void EfCommandsResetForTest();

}  // namespace sealb
