// Program status record and trace, the system-error exit, the misuse report
// and the message box.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace notika {
namespace {

MsgState& S() { return msgState; }

// Lines count from 1 and the range is not checked. The view points into the shared buffer, so it
// shows later changes to that line.
std::string_view LineView(int line) {
  return std::string_view(S().buffer.data() + (line - 1) * kLineWidth, kLineWidth);
}

// The trimmed text, at least one character.
std::string_view TrimmedKeepOne(std::string_view t) {
  // One blank is kept so that an empty message line still appears as a line in the output.
  std::string_view s = strlib::Trimmed(t);
  return s.empty() ? std::string_view(" ") : s;
}

int OutputUnit() {
  int input = 0, output = 0;
  utilka::AUXUNT(2, input, output);
  return output;
}

// " set by ROUTINE in MODULE", each part only when it is given.
void AddSetter(std::string_view routine, std::string_view module) {
  if (strlib::UsedLen(routine) > 0) {
    MSGADT(1, "set by");
    MSGADT(1, routine);
  }
  if (strlib::UsedLen(module) > 0) {
    MSGADT(1, "in");
    MSGADT(1, module);
  }
}

}  // namespace

// A null routine brings back the standard output path of MsgOutput.
void MsgSetOutput(OutputRoutine output) { S().output = output; }
OutputRoutine MsgGetOutput() { return S().output; }
void MsgSetWindup(WindupRoutine windup) { S().windup = windup; }

// An installed routine receives every record, including the closing one that carries the final
// code. Without it only level -1, the message lines, is printed and copied to the log; a closing
// record such as 102 is dropped.
void MsgOutput(int level, int device, std::string_view text) {
  if (S().output != nullptr) {
    S().output(level, device, text);
    return;
  }
  if (level != -1) return;
  const std::string line = std::string(strlib::TrimmedLine(text)) + "\n";
  std::fputs(line.c_str(), stdout);
  // Flushed at once, so the line is out even if the program stops right afterwards.
  std::fflush(stdout);
  MSGLOG(line);
}

// The windup routine runs before the closing calls, so whatever it needs must still be usable at
// this point.
void MsgFatalStop() {
  if (S().windup != nullptr) S().windup();
  utilka::WALK();
  utilka::AUXSTP(1);
}

// Shows the buffer without the suppression test of MSGUSE, then stops. With four stars the head
// for SZWSWI reads "**** SYSTEM ERROR IN ROUTINE: SZWSWI ****", and the message lines follow
// indented by five blanks.
void MSGSYS(std::string_view routine) {
  const std::string stars(static_cast<std::size_t>(std::max(S().nstars, 0)), '*');
  std::string head = stars + " SYSTEM ERROR IN ROUTINE: ";
  head.append(routine).append(" ").append(stars);
  MsgOutput(-1, -1, head.substr(0, std::min<std::size_t>(head.size(), kOutputWidth)));
  const std::string indent(static_cast<std::size_t>(std::max(S().nstars, 0) + 1), ' ');
  for (int i = 1; i <= S().lineCount; ++i) {
    std::string line = indent + std::string(TrimmedKeepOne(LineView(i)));
    if (line.size() > kOutputWidth) line.resize(kOutputWidth);
    MsgOutput(-1, -1, line);
  }
  MsgOutput(-1, -1, std::string(kOutputWidth, ' '));
  // 102 is the error code 2 with the 100 that asks for a box, as MSGUSE forms it.
  MsgOutput(102, -1, " ");
  // Cleared before the stop so that messages from the windup do not start behind the old lines.
  MSGCLR();
  MsgFatalStop();
}

// Writes straight to the output unit, not through MSGPUT, because the report may be about the
// buffer itself, as when AddLine finds it full. The buffer is listed but not cleared.
void MSGILL(std::string_view routine, std::string_view text, int value) {
  if (strlib::Trimmed(routine) == "NO ABORT") {
    // Disarms the stop for the next report only; text and value of this call are ignored.
    // ReportSoft relies on the pair of calls.
    S().illArmed = false;
    return;
  }
  const int unit = OutputUnit();
  auto put = [unit](std::string_view record) { platform::fio::WriteLine(unit, record); };
  put("***** ILLEGAL USE OF \"NOTIKA\" MODULE *****");
  put(std::string("      SUBROUTINE: ").append(routine));
  put(std::string("      ").append(text).append(" ").append(platform::fio::EditI(value, 8)));
  if (S().lineCount == 0) {
    put("      MESSAGE BUFFER IS EMPTY.");
  } else {
    put("      CONTENTS OF MESSAGE BUFFER:");
    for (int i = 1; i <= S().lineCount; ++i) {
      const std::string_view t = strlib::Trimmed(LineView(i));
      put(t.empty() ? std::string(" ") : "      " + std::string(t));
    }
  }
  put(" ");
  if (!S().illArmed) {
    // Armed again at once, so a later report without its own "NO ABORT" is fatal.
    S().illArmed = true;
    return;
  }
  // A report raised while the windup of an earlier report runs would clear
  // the windup's guard again and start it anew without end: stop at once.
  if (S().illWindupRunning) utilka::AUXSTP(1);
  // Set before the windup starts, since a report from inside it comes back through this routine.
  S().illWindupRunning = true;
  utilka::AUXWCL();
  MsgFatalStop();
}

void MsgShowBox(int code, std::string_view text) {
  std::string_view caption;
  // The codes are 100 plus the severity 0, 1 or 2, and 110 is the help code that MSGUSE(-100)
  // produces. Other codes get an empty caption.
  switch (code) {
    case 100: caption = "Information"; break;
    case 101: caption = "Warning"; break;
    case 102: caption = "Error"; break;
    case 110: caption = "Help"; break;
    default: break;
  }
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n' ||
                   text[n - 1] == '\r' || text[n - 1] == '\0')) {
    --n;
  }
  platform::sys::MessageBox(caption, text.substr(0, n));
}

// The status is recorded whatever the trace switch says; the switch only decides whether a line is
// also put in the buffer, where it waits for MSGUSE. Number 12, class 1 and routine A give
// "WARNING(status 12) set by A".
void MSGSTS(std::string_view module, std::string_view routine, int number, int statusClass) {
  if (S().traceSwitch != 0) {
    switch (statusClass) {
      case 0: MSGPUT("OK (status"); break;
      case 1: MSGPUT("WARNING(status"); break;
      case 2: MSGPUT("ERROR (status"); break;
      default: MSGPUT("UNKNOWN (status"); break;
    }
    MSGADI(1, number);
    MSGADT(0, ")");
    AddSetter(routine, module);
  }
  S().statusNumber = number;
  S().statusClass = statusClass;
  S().statusModule.assign(module);
  S().statusRoutine.assign(routine);
}

// Only class 2 counts as an error here, while MsgStatusNotOk also answers 1 for warnings and for
// unknown classes.
strlib::Logical MSGSTE() { return strlib::ToLogical(S().statusClass == 2); }

void MSGSTG(int& number, int& statusClass) {
  number = S().statusNumber;
  statusClass = S().statusClass;
}

void MSGSTR(std::span<char> module, std::span<char> routine) {
  strlib::AssignPadded(module, S().statusModule.view());
  strlib::AssignPadded(routine, S().statusRoutine.view());
}

void MSGSTC() {
  S().statusNumber = 0;
  S().statusClass = 0;
  S().statusModule.assign("");
  S().statusRoutine.assign("");
}

// Only the first letter of the option is looked at; an option not starting with S changes nothing,
// and MSGGSW then leaves its value as it was.
void MSGSSW(std::string_view option, int value) {
  if (!option.empty() && (option.front() == 'S' || option.front() == 's')) S().traceSwitch = value;
}

void MSGGSW(std::string_view option, int& value) {
  if (!option.empty() && (option.front() == 'S' || option.front() == 's')) value = S().traceSwitch;
}

void MSGTRC(std::string_view module, std::string_view routine, std::string_view text) {
  if (S().traceSwitch == 0) return;
  MSGPUT("TRACE:");
  if (strlib::UsedLen(text) > 0) MSGADT(1, text);
  AddSetter(routine, module);
}

// The option tells which classes are shown in a box, by adding 100 to the level: 0 boxes
// everything, 1 warnings and errors, 2 errors only, 3 none. With ierr 4 and iwar 2 from MSGINI,
// option 2 gives MSGUSE(104) for an error but MSGUSE(2) for a warning. Option -1 discards the
// message.
void MSGUSS(int option) {
  const int cls = S().statusClass;
  if (option == -1) {
    MSGCLR();
  } else if (cls == 2) {
    MSGUSE(option >= 3 ? S().ierr : S().ierr + 100);
  } else if (cls == 1) {
    MSGUSE(option >= 2 ? S().iwar : S().iwar + 100);
  } else {
    MSGUSE(option == 0 ? 100 : 0);
  }
  // The status is cleared on every path, so a caller that needs it must read it before this call.
  MSGSTC();
}

// ---- terminated-string entry points -----------------------------------------

void MsgPutText(strlib::TxtRef text) {
  // MSGPUT would add a blank line for an empty text, so such a text is dropped here.
  if (!text.view().empty()) MSGPUT(text.view());
}
void MsgAddText(int blanks, strlib::TxtRef text) {
  // The test matters when the buffer is empty, as MSGADT opens a first line before it looks at the
  // length of the text.
  if (!text.view().empty()) MSGADT(blanks, text.view());
}
void MsgAddInt(int blanks, int value) { MSGADI(blanks, value); }
void MsgStatusSet(strlib::TxtRef module, strlib::TxtRef routine, int number, int statusClass) {
  MSGSTS(module.view(), routine.view(), number, statusClass);
}
void MsgTrace(strlib::TxtRef module, strlib::TxtRef routine, strlib::TxtRef text) {
  MSGTRC(module.view(), routine.view(), text.view());
}
void MsgUseByStatus(int option) { MSGUSS(option); }
int MsgStatusClass() { return S().statusClass; }
int MsgStatusNumber() { return S().statusNumber; }
int MsgStatusNotOk() { return S().statusClass != 0 ? 1 : 0; }
int MsgStatusIsError() { return S().statusClass == 2 ? 1 : 0; }

}  // namespace notika
