// Connections of the page and print-table modules to the rest of the
// program.
#include "startup/print/links.h"

#include <cstdio>

#include "platform/fio/edit.h"
#include "startup/print/zentas.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/install.h"
#include "startup/util/startup.h"

namespace zentas {

// Both routines are replaced together and either may be null: a null `line` sends PrintLine to the
// standard output, a null `pageEnd` makes PageEnd answer 1.
void SetScreenOutput(ScreenLineRoutine line, ScreenPageEndRoutine pageEnd) {
  gScreen = ScreenOutput{line, pageEnd};
}

}  // namespace zentas

namespace zentas::links {

int ArgInt(std::string_view name, int& status) {
  // The copy supplies the terminating null that the callee's C string needs; a string_view need
  // not end in one.
  std::string n(name);
  return utilka::ArgGetInt(n.c_str(), status);
}

std::string ArgText(std::string_view name, int& status) {
  std::string n(name);
  std::optional<std::string> v = utilka::ArgGetText(n.c_str(), status);
  // An absent value comes back as an empty string, so callers must test `status` before using the
  // text, as INIPRM does for PRINT-FORMFEED.
  return v.value_or(std::string());
}

void Date(std::span<char> text) { utilka::AUXDAT(text); }
void Time(std::span<char> text) { utilka::AUXTIM(text); }

void PrintLine(std::string_view text) {
  // A registered routine takes the line as passed, trailing blanks included; only the standard
  // output path trims and flushes it.
  if (gScreen.line != nullptr) {
    gScreen.line(text);
    return;
  }
  const std::string_view t = strlib::TrimmedLine(text);
  std::fwrite(t.data(), 1, t.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int PageEnd() { return gScreen.pageEnd != nullptr ? gScreen.pageEnd() : 1; }

// ILLUSE counts on this not returning: its callers carry on with the rejected value right after
// their checks.
void FatalStop() { notika::MsgFatalStop(); }

void ReportWriteFailure(int unit, const std::string& file, int ios) {
  strlib::FText<80> text;
  utilka::AUXIOE(ios, text.span());
  std::string number = platform::fio::EditI(unit, 4);
  // EditI pads to four columns, so unit 6 gives "   6"; dropping the blanks yields "on unit 6"
  // when the file has no name.
  std::string where = file.empty() ? "on unit " + number.substr(number.find_first_not_of(' ')) : file;
  notika::MSGPUT("Error writing print file " + where + ": " + text.str());
  notika::MSGUSE(2);
}

void ReportOpenFailure(std::string_view text, std::string_view prefix, std::string_view name,
                       std::string_view ext, int ios) {
  strlib::FText<255> file;
  utilka::AUXCAT(prefix, name, ext, file.span());
  notika::MSGPUT(std::string(text) + " " + file.str() + ": " + utilka::AuxIoReason(ios));
  notika::MSGUSE(3);
}

int OpenPrintFile(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
                  std::string_view keyword) {
  int status = 0;
  utilka::AUXOPP(unit, prefix, name, ext, keyword, status);
  return status;
}

int OpenFile(int unit, std::string_view prefix, std::string_view name, std::string_view ext,
             std::string_view keyword, std::string_view form) {
  int status = 0;
  utilka::OPENSQ(unit, prefix, name, ext, keyword, form, status);
  return status;
}

void HeadingPage(int unit, std::string_view program, std::string_view title,
                 std::string_view version, std::string_view update, std::string_view notes,
                 std::string_view date, std::string_view form) {
  utilka::AUXHDG(unit, program, title, version, update, notes, date, form);
}

int ScreenHeight() {
  // Zero is the answer if AUXSCH leaves `lines` untouched.
  int lines = 0;
  utilka::AUXSCH(lines);
  return lines;
}

}  // namespace zentas::links
