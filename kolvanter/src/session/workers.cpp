// The number of worker processes a check run may split its members over.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kolvanter/src/session/session.h"
#include "platform/sys/sys.h"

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

}  // namespace

std::int32_t RunWorkers() {
  const std::optional<std::string> text = platform::sys::GetEnv("KOLVANTER_WORKERS");
  // Without a count, or "CORES": one per processor.
  if (!text || text->empty() || *text == "CORES" || *text == "cores") return Cores();
  char* end = nullptr;
  const long v = std::strtol(text->c_str(), &end, 10);
  if (end == text->c_str() || *end != '\0' || v < 1) return 1;
  return static_cast<std::int32_t>(std::min<long>(v, kMaxRunWorkers));
}

}  // namespace kolvanter::session
