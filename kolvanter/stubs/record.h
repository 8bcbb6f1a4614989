// Record of the calls that reach the routines whose work is not in this
// program, and the notice a user gets from such a command.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stubs {

struct CallRecord {
  std::vector<std::string> calls;
};
inline CallRecord callRecord;

void RecordCall(std::string call);
// How many recorded calls are exactly `call`.
int CallCount(std::string_view call);
// Record the call, tell the user that the command is not in this build (the
// level-1 message "NAME: not in this build (action)"), count the command as
// refused for the exit status of a run from a command file, and report it
// done, so that no dialog waits and the session goes on.
void NotAvailable(std::string_view name, std::string_view action, int& status);

// The version record of a library: short name, subtitle, version and date,
// the update and fifth texts blank.  The call is recorded under `routine`.
struct VersionRecord {
  std::string_view routine, module, subtitle, version, date;
};
void FillVersion(const VersionRecord& record, std::span<char> module, std::span<char> subtitle,
                 std::span<char> version, std::span<char> update, std::span<char> fifth,
                 std::span<char> date);

}  // namespace stubs

// Declares a version routine in the current namespace.
#define KV_VERSION_ROUTINE(name)                                                    \
  void name(std::span<char> module, std::span<char> subtitle, std::span<char> version, \
            std::span<char> update, std::span<char> fifth, std::span<char> date)

// Declares a command callback (action text, status) in the current namespace.
#define KV_CALLBACK(name) void name(std::string_view action, int& status)
