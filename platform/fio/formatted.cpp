// Formatted transfers: the edit-descriptor engine turns values into records
// and records into values; the unit layer moves the records.  Kept apart
// from the unit table so that programs which only move records do not need
// the engine.
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

namespace platform::fio {

int WriteFormatted(int unit, std::string_view format, std::span<const OutValue> values) {
  std::vector<std::string> records;
  if (int ios = EditOut(format, values, records)) return ios;
  for (const std::string& record : records) {
    if (int ios = WriteLine(unit, record)) return ios;
  }
  return kIosOk;
}

int ReadFormatted(int unit, std::string_view format, std::span<const InTarget> targets) {
  return EditIn(format, targets, [unit](std::string& record) { return ReadLine(unit, record); });
}

}  // namespace platform::fio
