// The few services of other modules that the page and print-table modules
// use, gathered in one place: start-up arguments, date and time, the print
// window and its page-end prompt, print-file opening and the heading page,
// the message library, and the fatal stop.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zentas::links {

int ArgInt(std::string_view name, int& status);
std::string ArgText(std::string_view name, int& status);
void Date(std::span<char> text);  // DD-MON-YYYY
void Time(std::span<char> text);  // hh:mm:ss
void PrintLine(std::string_view text);
int PageEnd();
// Windup, walkback and stop with exit code 1.
[[noreturn]] void FatalStop();
// One level-2 message naming the print file whose write failed.
void ReportWriteFailure(int unit, const std::string& file, int ios);
// One level-3 message: the print-table module's TEXT for a print file
// that cannot be opened, the file and the reason for the I/O status IOS.
void ReportOpenFailure(std::string_view text, std::string_view prefix, std::string_view name,
                       std::string_view ext, int ios);
int OpenPrintFile(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
                  std::string_view keyword);
int OpenFile(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
             std::string_view keyword, std::string_view form);
void HeadingPage(int unit, std::string_view program, std::string_view title,
                 std::string_view version, std::string_view update, std::string_view notes,
                 std::string_view date, std::string_view form);
int ScreenHeight();

}  // namespace zentas::links
