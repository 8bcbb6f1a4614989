// Minimal forms of the utility module's units, I/O status texts, windup
// flag, walkback, end and stop.  The utility module replaces this file.
#include "startup/stubs/utilka.h"

#include <array>
#include <string>
#include <utility>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/stubs/record.h"
#include "startup/text/ftext.h"

namespace utilka {
namespace {

struct UnitState {
  int input = 5;
  int output = 6;
  strlib::Logical windup = strlib::kFalse;  // true (-1) while the windup of the fatal-error exit runs
};
UnitState units;

constexpr std::pair<int, std::string_view> kIoTexts[] = {
    {21, "DUPLICATE FILE SPECIFICATIONS"},
    {22, "INPUT RECORD TOO LONG"},
    {23, "BACKSPACE ERROR"},
    {24, "END-OF-FILE DURING READ"},
    {25, "RECORD NUMBER OUTSIDE RANGE"},
    {26, "OPEN OR DEFINE FILE REQUIRED"},
    {27, "TOO MANY RECORDS IN I/O STATEMEMT"},
    {28, "CLOSE ERROR"},
    {29, "FILE NOT FOUND"},
    {30, "OPEN FAILURE"},
    {31, "MIXED FILE ACCESS MODE"},
    {32, "INVALID LOGICAL UNIT NUMBER"},
    {33, "ENDFILE ERROR"},
    {34, "UNIT ALREADY OPEN"},
    {35, "SEGMENTED RECORD FORMAT ERROR"},
    {36, "ATTEMPT TO ACCESS NON-EXISTENT RECORD"},
    {37, "INCONSISTENT RECORD LENGTH"},
    {38, "ERROR DURING WRITE"},
    {39, "ERROR DURING READ"},
    {40, "RECURSIVE I/O OPERATION"},
    {41, "INSUFFICIENT VIRTUAL MEMORY"},
    {42, "NO SUCH DEVICE"},
    {43, "FILE NAME SPECIFICATION ERROR"},
    {44, "INCONSISTENT RECORD TYPE"},
    {45, "KEYWORD VALUE ERROR IN OPEN STATEMENT"},
    {46, "INCONSISTENT OPEN/CLOSE PARAMETERS"},
    {47, "WRITE TO READONLY FILE"},
    {48, "INVALID ARGUMENT TO RUN-TIME LIBRARY"},
    {49, "INVALID KEY SPECIFICATION"},
    {50, "INCONSISTENT KEY CHANGE OR DUPLICATE KEY"},
    {51, "INCONSISTENT FILE ORGANIZATION"},
    {52, "SPECIFIED RECORD LOCKED"},
    {53, "NO CURRENT RECORD"},
    {54, "REWRITE ERROR"},
    {55, "DELETE ERROR"},
    {56, "UNLOCK ERROR"},
    {57, "FIND ERROR"},
    {59, "LIST-DIRECTED I/O SYNTAX ERROR"},
    {60, "INFINITE FORMAT LOOP"},
    {61, "FORMAT/VARIABLE-TYPE MISMATCH"},
    {62, "SYNTAX ERROR IN FORMAT"},
    {63, "OUTPUT CONVERSION ERROR"},
    {64, "INPUT CONVERSION ERROR"},
    {66, "OUTPUT STATEMENT OVERFLOWS RECORD"},
    {67, "INPUT STATEMENT REQUIRES TOO MUCH DATA"},
    {68, "VARIABLE FORMAT EXPRESSION VALUE ERROR"},
    {600, "ACCESS NOT ALLOWED"},
    {601, "FILE ALREADY EXISTS"},
    {602, "FILE NOT FOUND"},
    {603, "TOO MANY OPEN FILES"},
    {605, "ILLEGAL STRUCTURE FOR UNFORMATTED FILE"},
    {607, "FILE READ-ONLY OR LOCKED AGAINST WRITING"},
    {608, "NO SPACE LEFT ON DEVICE"},
    {612, "FILE NOT OPEN FOR READING OR FILE LOCKED"},
    {613, "END OF FILE ENCOUNTERED"},
    {616, "INVALID NUMBER IN INPUT"},
};

}  // namespace

void AUXUNT(int code, int& input, int& output) {
  if (code == 1) {
    units.input = input;
    units.output = output;
  } else if (code == 2) {
    input = units.input;
    output = units.output;
  }
}

void AUXIOE(std::int64_t ios, std::span<char> text) {
  const std::string number = platform::fio::EditI(ios, 6);
  for (const auto& [n, t] : kIoTexts) {
    if (n == ios) {
      strlib::AssignPadded(text, number + ":" + std::string(t));
      return;
    }
  }
  strlib::AssignPadded(text, "OPERATING SYSTEM MESSAGE NO.:");
  if (text.size() >= 36) std::copy(number.begin(), number.end(), text.begin() + 30);
}

void AUXWCL() { units.windup = strlib::kFalse; }
void AUXWGT(strlib::Logical& flag) { flag = units.windup; }
void AUXWST() { units.windup = strlib::kTrue; }

void WALK() {
  for (std::string_view line : {"        ", "        ", " %PROGRAM WALKBACK BY UTILKA:WALK:",
                                " _________________________________", "        ",
                                " %NOT IMPLEMENTED"}) {
    platform::fio::WriteLine(units.output, line);
  }
}

void AUXSTP(int code) { platform::sys::Exit(code); }

void AUXEND(std::string_view program) {
  stubs::RecordCall("AUXEND(" + std::string(strlib::Trimmed(program)) + ")");
  platform::fio::Close(units.output);
}

int ArgParseCommandLine(const char* program, int count, const char* const* words) {
  (void)program;
  (void)words;
  stubs::RecordCall("ArgParseCommandLine(" + std::to_string(count) + ")");
  return 0;
}

KV_VERSION_ROUTINE(UTILKA_VERSION) {
  stubs::FillVersion({"UTILKA_VERSION", "UTILKA", "Utility module", "8.2-02", ""}, module, subtitle,
                     version, update, fifth, date);
}

void ResetForTest() { units = UnitState{}; }

}  // namespace utilka
