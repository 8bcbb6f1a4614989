#include "kolvanter/stubs/record.h"

#include <algorithm>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "ui/tty/tty.h"

namespace stubs {

void RecordCall(std::string call) { callRecord.calls.push_back(std::move(call)); }

int CallCount(std::string_view call) {
  return static_cast<int>(std::count(callRecord.calls.begin(), callRecord.calls.end(), call));
}

void NotAvailable(std::string_view name, std::string_view action, int& status) {
  const std::string_view act = strlib::Trimmed(action);
  RecordCall(std::string(name) + "(" + std::string(act) + ")");
  std::string text = std::string(name) + ": not in this build";
  if (!act.empty()) text.append(" (").append(act).append(")");
  notika::MSGPUT(text);
  notika::MSGUSE(1);
  // The dialog is let go and the session goes on; a run from a command file
  // ends with the status of a refused command.
  lorvix::LxTtyNoteFailure(2);
  status = 0;
}

void FillVersion(const VersionRecord& record, std::span<char> module, std::span<char> subtitle,
                 std::span<char> version, std::span<char> update, std::span<char> fifth,
                 std::span<char> date) {
  RecordCall(std::string(record.routine));
  strlib::FillVersion({record.module, record.subtitle, record.version, " ", " ",
                       record.date.empty() ? "30-MAY-2011" : record.date},
                      module, subtitle, version, update, fifth, date);
}

}  // namespace stubs
