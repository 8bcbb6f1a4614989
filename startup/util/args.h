// Start-up arguments of the program: the command line and the argument file.
//
// Arguments have the form /NAME or /NAME=value.  A table of 34 known
// arguments gives each name its kind of value (switch, keyword, file name,
// text, integer, real); names and keyword values may be abbreviated, and
// /NO + name negates the arguments that allow it.  Names outside the table
// are kept as free text arguments ("RUN-MODE", "PRINT-PAGESIZE", "HWND",
// "HINST", and the positional words "ARG1" to "ARG3").
//
// Any part of the program asks for an argument by name (abbreviations of a
// given name are accepted).  Statuses of the queries: 0 found, 1 not given or
// given without a value, 2 the name fits several given arguments, -1 the
// value is not a number, -4 the value was cut to the field, -99 memory.
//
// Terminated-string inputs are C strings; nullptr stands for "absent".
// Parse errors are echoed on the standard output as "Cmd.Line: " + message
// (at information level ERROR or ALL) and counted; they never stop the run.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace utilka {

// Kinds of value of a known argument (the values are stored).
enum class ArgKind : int {
  Switch = 1, Keyword = 2, FileName = 3, Text = 4, Integer = 5, Real = 6
};

inline constexpr int kArgKnownRows = 34;    // rows of the known-argument table
inline constexpr int kArgMaxGiven = 100;    // entries of the given-argument list
inline constexpr int kArgMessageMax = 104;  // characters of a pending message

// ---- parsing -------------------------------------------------------------

// Parse the program's words: words[0] is the program path (stored as
// EXECUTABLE), the others are joined into one line and parsed.  With a
// program name the argument file is read as well.  Returns the number of
// errors, -99 when memory runs out.
int ArgParseCommandLine(const char* program, int count, const char* const* words);

// Read the file named by ARGFILE: lines in the section [program] or
// [QUELM] are parsed as arguments; values already given are kept.  Returns
// the number of errors, -1 when no ARGFILE was given or the file cannot be
// opened, -99 when memory runs out.
int ArgReadFile(const char* program);

// Parse one line of arguments.  Returns the number of errors, -1 for an
// absent or blank line.
int ArgParseLine(const char* line);
// Join the words (each followed by a blank) and parse them as one line.
int ArgParseList(int count, const char* const* words);

// Store an argument by name: a known name goes to SetKnownArg, any other
// name is kept as a free text argument.  0 stored (also for an absent
// name), -1 rejected (message pending), -2 list full, -99 memory.
int ArgSetByName(const char* name, const char* value);
// Store the value of table row `row` (1 to 34).  Same results.
int SetKnownArg(int row, int negated, const char* value);
// Add or replace an entry of the given-argument list.  Returns its position
// (from 0), -2 when the list is full, -99 memory.
int ArgAddGiven(const char* name, int kind, std::int32_t ivalue, double rvalue,
                const char* text);
// Store a free integer argument (kind 5, no text) as if it had been given.
int ArgSetInt(const char* name, std::int32_t value);

// The text of the program's own command line as Linux hands it over: the
// elements argv[1..argc-1] separated by blanks; the value of an element
// /NAME=value is put in double quotes when it holds a blank or a "/", so
// that paths survive the parser.
std::string ArgCommandLineFromArgv(int argc, const char* const* argv);

// ---- queries (terminated strings) ------------------------------------------

// 1 given, 0 not given or ambiguous, -99 no memory.
int ArgIsGiven(const char* name);
std::optional<std::string> ArgGetText(const char* name, int& status);
std::int32_t ArgGetInt(const char* name, int& status);
double ArgGetReal(const char* name, int& status);
float ArgGetRealSingle(const char* name, int& status);
// The command-line text: a blank, then a blank and each word.
std::string ArgGetCmdLine();

// ---- queries (fixed-length texts) --------------------------------------

void ArgGetTextF(std::string_view name, std::span<char> value, int& status);
void ArgGetIntF(std::string_view name, std::int32_t& value, int& status);
void ArgGetRealF(std::string_view name, float& value, int& status);
void ArgGetCmdLineF(std::span<char> text);

// Forget every argument and restore the start state (tests only).
void ArgResetForTest();

}  // namespace utilka
