// NOTIKA, the message library.
//
// A routine builds a message of one or more lines in the shared buffer
// (MSGPUT, the appenders MSGADT/MSGADI/MSGADR/MSGADD), fills the "$" fields of
// its lines in order (MSGFTX, MSGFIN, MSGFRE, MSGFDP) and emits it with a
// severity (MSGUSE).  Emission puts a star prefix on the first line, hands the
// lines to the user interface's message list and ends with a final code:
// information 0, warning 1, error 2, the same plus 100 in a message box, help
// 110.
//
// Beside the buffer the library keeps the system-error exit (MSGSYS), the
// report of a misuse of the library (MSGILL), and a status record with an
// optional trace that the value store, the data buffers and the parent link
// use to show how their last operation ended.
//
// Field syntax inside a line (FINDLC):
//   $$$$      kind I, width 4 (an integer or a text)
//   $$$.$$    kind F, width 6, 2 decimals
//   $$E$$$    kind E (also F and G), width 6, 3 decimals
//   .$$ E$$   a field may also begin with its letter
// A field followed by a second ".", "E", "F" or "G" is a fatal misuse.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "startup/text/txtconv.h"

namespace notika {

// ---- message buffer ---------------------------------------------------------
// MSTARU above 10 and NSTARS below MSTARU are corrected, also in the caller's
// variables, with a report that does not end the program.
void MSGINI(int unit, int& nstars, int& mstaru);
void MSGICK(int flag);
void MSGSEV(int ierr, int iwar);
void MSGLVL(std::string_view option, int level);
void MSGPUT(std::string_view text);
void MSGCLR();
void MSGADT(int blanks, std::string_view text);
void MSGADI(int blanks, int value);
void MSGADR(int blanks, float value, std::string_view style, int digits);
void MSGADD(int blanks, double value, std::string_view style, int digits);
void MSGFTX(std::string_view text);
void MSGFIN(int value);
void MSGFRE(float value);
void MSGFDP(double value);
// Next field from the field position: line and column of its first
// character, its width, decimals and kind ('I', 'F', 'E', 'G'; ' ' none).
void FINDLC(int& line, int& column, int& width, int& decimals, char& kind);
void MSGOPR(int ios);
// Take the first line out of the buffer; length -1 when it is empty.
void MSGGET(std::span<char> text, int& length);
// Every line of the buffer taken out with MSGGET, in order.
std::vector<std::string> MsgTakeLines();
void MSGUSE(int isev);
// A message of one line TEXT at LEVEL from a routine that may run while
// another message is being composed or shown (a failed write of the message
// log itself, say): shown at once when none is, else right after it; one
// that comes before the library is started waits for its first message.
void MsgTellAfter(std::string_view text, int level);
// The same for a write to FILE that failed with the I/O status IOS: "Error
// writing file FILE: " and the status text, at level 2.
void MsgTellWriteFailure(std::string_view file, int ios);
void MSGLOG(std::string_view text);

// ---- where the lines go -----------------------------------------------------
// The message list of the user interface and the application's windup sit
// above this library: the program registers them at start.  The output takes
// each emitted line (level -1 and the text) and then the message's final
// code (level 0..2, 100..110, text " "); without one the lines go to the
// standard output and the log copy.  The windup runs before the walkback of
// a fatal exit; without one nothing is closed.
using OutputRoutine = void (*)(int level, int device, std::string_view text);
using WindupRoutine = int (*)();
void MsgSetOutput(OutputRoutine output);
// The output registered, nullptr none.
OutputRoutine MsgGetOutput();
void MsgSetWindup(WindupRoutine windup);
// One line or final code through the registered output.
void MsgOutput(int level, int device, std::string_view text);
// The registered windup, walkback and stop with exit code 1.
[[noreturn]] void MsgFatalStop();

// ---- program status, trace, fatal exits -------------------------------------
[[noreturn]] void MSGSYS(std::string_view routine);
void MSGILL(std::string_view routine, std::string_view text, int value);
void MsgShowBox(int code, std::string_view text);

void MSGSTS(std::string_view module, std::string_view routine, int number, int statusClass);
strlib::Logical MSGSTE();
void MSGSTG(int& number, int& statusClass);
void MSGSTR(std::span<char> module, std::span<char> routine);
void MSGSTC();
void MSGSSW(std::string_view option, int value);
void MSGGSW(std::string_view option, int& value);
void MSGTRC(std::string_view module, std::string_view routine, std::string_view text);
void MSGUSS(int option);

// Entry points for terminated strings; a null string is taken as empty.
void MsgPutText(strlib::TxtRef text);
void MsgAddText(int blanks, strlib::TxtRef text);
void MsgAddInt(int blanks, int value);
void MsgStatusSet(strlib::TxtRef module, strlib::TxtRef routine, int number, int statusClass);
void MsgTrace(strlib::TxtRef module, strlib::TxtRef routine, strlib::TxtRef text);
void MsgUseByStatus(int option);
int MsgStatusClass();
int MsgStatusNumber();
int MsgStatusNotOk();
int MsgStatusIsError();

// Version routine of this library.
void VERSION_10(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace notika
