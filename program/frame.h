// The program's outermost frame: the entry, the registration of every
// version routine and command callback by name and of the hooks through
// which the libraries below reach what sits above them, the application's
// version routine, the windup of the fatal-error exit, and the output
// bridges through which the program heading and the page output reach the
// user interface.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/txtconv.h"

namespace kolvanter {

// The entry (what the window system's WinMain is on other platforms):
// registrations, version query, argument list, command-line parsing and the
// user interface's start, which does not come back.
int WinMain(int argc, char** argv);
// The two-element argument list: the short name, then one command-line text
// rebuilt from argv[1..] (absent when there are no arguments).  The value of
// a word /NAME=value is written so that the parser reads back the value it
// was (without quotes that enclose it): a value that holds white space or
// "/", or begins with a quote, is quoted, so that paths survive the parser.
strlib::TxtArray BuildArgumentList(std::string_view shortName, int argc, char** argv);

void REGCBK();
void VERSION_0(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);
int WINDUP();

// Output bridges; each text is taken without its trailing white space and
// NULs.  The message library's lines go to the user interface's message list
// (lorvix::LxMsgOutput) directly.
void OutputTextLine(int mode, std::string_view text);
// 0 abort (nothing shown), 1 shown, 2 stop, as the text window answers; a
// line that no print window takes is written to the standard output.
int OutputPrintLine(std::string_view text);
int OutputPageEnd();

}  // namespace kolvanter
