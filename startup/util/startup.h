// The frame every program of the family shares: the start-up routine with
// its message log and heading, the store of idents, dates and times, the
// end of the run, the walkback and the stop.
//
// Fixed-length texts: inputs are std::string_view of their declared length,
// outputs std::span<char> (blank-filled, then cut or padded).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace utilka {

inline constexpr int kIdentsMax = 100;   // entries of the idents store
inline constexpr int kIdentLen = 90;     // characters of an ident's name and value

// Where the heading goes when it is printed on the program's output unit:
// mode 0 appends a line to the user interface's text output, a mode above 0
// flushes that output.  The program frame installs its bridge here; without
// one the lines go to the standard output and, when the output unit is
// connected to a file (the message log), to that file as well.
using TextOutputFn = void (*)(int mode, std::string_view text);
void AuxSetTextOutput(TextOutputFn fn);

// The start-up sequence: program name, message log on the output unit,
// input file, run date, heading, installation ident.  `ok` becomes true.
// A failed open of the log or input file ends the run with exit code 1.
void AUXINI(std::string_view program, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view release,
            std::string_view form, strlib::Logical& ok);
// "PUT" stores a non-blank text as the program name (20 characters); any
// other operation returns it into `text`.
void AUXPGM(std::string_view operation, std::span<char> text);
// "PUT" stores or replaces an ident; "GET" returns its value (blank when the
// name is not stored).
void AUXIDS(std::string_view operation, std::string_view name, std::span<char> value);
// Print the program heading on `unit` in the form "NONE", "SHORT",
// "SHORT/SMALL", "NARROW", "NARROW/SMALL", "LONG" or "WIDE".
void AUXHDG(int unit, std::string_view program, std::string_view title,
            std::string_view version, std::string_view update, std::string_view notes,
            std::string_view release, std::string_view form);

// End of the run: closes the log unit and, when the ident INPFILE is set,
// the input unit.  The program name is accepted and not used.  Returns; the
// caller stops the program.
void AUXEND(std::string_view program = {});
// The walkback text on the output unit.
void WALK();
// End the process with `code` after closing every unit.
[[noreturn]] void AUXSTP(int code);

// Windup-in-progress flag: clear, get, set (to -1).
void AUXWCL();
void AUXWGT(strlib::Logical& flag);
void AUXWST();

// ---- dates and times -----------------------------------------------------

void AUXDTN(std::span<char> text);   // YYYYMMDD
void AUXTOD(std::span<char> text);   // YYYYMMDD
void AUXDAT(std::span<char> text);   // DD-MON-YYYY (blank when shorter than 11)
void AUXTIM(std::span<char> text);   // hh:mm:ss
// Between YYMMDD, YYYYMMDD, DD-MON-YY and DD-MON-YYYY, chosen by the input's
// length; an unknown form leaves `out` unchanged.
void AUXDCV(std::string_view in, std::span<char> out);
// "LONG", "SHORT", "JULIAN", "DIF", "FORMAT"; date2 is an output for LONG
// and SHORT, the second date for DIF.  Status -1 for unreadable dates or an
// unknown function.
void AUXDTF(std::string_view function, std::string_view date1, std::span<char> date2,
            int& status);
// CPU time and wall-clock time in hundredths of a second, minus the value
// passed in.
void AUXCPU(std::int32_t& value);
void AUXELT(std::int32_t& value);

// The module's version record (registered as VERSION_15).
void UTILKA_VERSION(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                    std::span<char> update, std::span<char> free, std::span<char> date);

// Forget idents, program name, run state and clock origins (tests only).
void StartupResetForTest();

}  // namespace utilka
