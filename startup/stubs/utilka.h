// Minimal forms of the utility module's routines that the program frame and
// the message library call: the program units, the I/O status text, the
// windup flag, the walkback, the end and the stop, and the command-line
// parser's entry.  The utility module replaces this file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace utilka {

// Code 1 sets the program's input and output units, code 2 returns them.
void AUXUNT(int code, int& input, int& output);
// "%6d:TEXT" for a known I/O status, else the operating-system form.
void AUXIOE(std::int64_t ios, std::span<char> text);
void AUXWCL();
void AUXWGT(strlib::Logical& flag);
void AUXWST();
void WALK();
[[noreturn]] void AUXSTP(int code);
// End of the run: closes the output (log) unit.  Returns; the caller stops.
void AUXEND(std::string_view program = {});
// Records the word count; parsing belongs to the utility module.
int ArgParseCommandLine(const char* program, int count, const char* const* words);

}  // namespace utilka

namespace utilka {
void UTILKA_VERSION(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);
// Units and windup flag back to their start values; for tests only.
void ResetForTest();
}  // namespace utilka
