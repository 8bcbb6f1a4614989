// What a test of the message library registers in place of the program's
// user interface and windup: an output that records every call, and a windup
// that counts its runs and says so on the standard output.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/util/args.h"
#include "startup/util/files.h"
#include "startup/util/startup.h"

namespace msgtest {

// One call of the output: level -1 and an emitted line, or a final code and
// the blank text that comes with it.
using OutputCall = std::pair<int, std::string>;

struct OutputRecord {
  std::vector<OutputCall> calls;
  int windupRuns = 0;
};

inline OutputRecord record;

inline constexpr std::string_view kWindupLine = " ***** TEST WINDUP CALLED";

inline void RecordOutput(int level, int device, std::string_view text) {
  (void)device;
  record.calls.emplace_back(level, std::string(text));
}

inline int CountingWindup() {
  ++record.windupRuns;
  std::fwrite(kWindupLine.data(), 1, kWindupLine.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}

// The units, the message state (hooks included) and the start areas of the
// utilities back to their start, and an empty record.
inline void ResetAreas() {
  platform::fio::FioResetForTest();
  notika::MsgResetForTest();
  utilka::FilesResetForTest();
  utilka::StartupResetForTest();
  utilka::ArgResetForTest();
  record = OutputRecord{};
}

inline void RegisterHooks() {
  notika::MsgSetOutput(RecordOutput);
  notika::MsgSetWindup(CountingWindup);
}

}  // namespace msgtest
