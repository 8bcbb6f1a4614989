// The number of worker processes a check run may split its members over.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "kolvanter/src/session/session.h"
#include "platform/sys/sys.h"
#include "startup/msg/notika.h"

namespace kolvanter::session {

namespace {

// The processors this process may run on (a program started under an
// affinity mask gets that many workers, not one per processor of the
// machine).
std::int32_t Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  const long cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : ::sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<std::int32_t>(std::clamp<long>(cores, 1, kMaxRunWorkers));
}

// Whether the setting asks for one worker per processor: no count, or
// "CORES".
bool ByCores(const std::optional<std::string>& text) {
  return !text || text->empty() || *text == "CORES" || *text == "cores";
}

// The setting's count; none for a value that is not one.
std::optional<std::int32_t> WorkersSet(const std::optional<std::string>& text) {
  if (ByCores(text)) return Cores();
  // A whole number of digits alone, from 1 to the most a run starts.
  long long v = 0;
  const char* first = text->data();
  const char* last = first + text->size();
  const auto [end, ec] = std::from_chars(first, last, v);
  const bool digits = std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; });
  if (digits && ec == std::errc() && end == last && v >= 1 && v <= kMaxRunWorkers)
    return static_cast<std::int32_t>(v);
  return std::nullopt;
}

}  // namespace

std::int32_t RunWorkersQuiet() {
  return WorkersSet(platform::sys::GetEnv("KOLVANTER_WORKERS")).value_or(1);
}

std::int32_t RunWorkers() {
  const std::optional<std::string> text = platform::sys::GetEnv("KOLVANTER_WORKERS");
  if (const std::optional<std::int32_t> n = WorkersSet(text)) return *n;
  // Any other value is told and the run stays in the program's own process.
  notika::MSGPUT("The environment variable KOLVANTER_WORKERS is \"" + text->substr(0, 40) + "\":");
  notika::MSGPUT("not a whole number of workers from 1 to $$ or CORES; the run uses one worker");
  notika::MSGFIN(kMaxRunWorkers);
  notika::MSGUSE(1);
  return 1;
}

std::int32_t WorkersBesideRows(std::int32_t cores) {
  // The run's process and its database writing thread each keep about a
  // core busy at eight workers of a code check: workers on those cores
  // only slow the one that stores every row.
  return std::max(cores - cores / 4, 1);
}

std::int32_t RunWorkersBesideRows() {
  const std::optional<std::string> text = platform::sys::GetEnv("KOLVANTER_WORKERS");
  return ByCores(text) ? WorkersBesideRows(Cores()) : RunWorkers();
}

}  // namespace kolvanter::session
