// The number of worker processes a check run may split its members over.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "kolvanter/src/session/session.h"
#include "platform/sys/sys.h"

namespace kolvanter::session {

std::int32_t RunWorkers() {
  const std::optional<std::string> text = platform::sys::GetEnv("KOLVANTER_WORKERS");
  if (!text || text->empty()) return 1;
  // "CORES": one per processor of the machine.
  if (*text == "CORES" || *text == "cores") {
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return static_cast<std::int32_t>(std::clamp<long>(cores, 1, kMaxRunWorkers));
  }
  char* end = nullptr;
  const long v = std::strtol(text->c_str(), &end, 10);
  if (end == text->c_str() || *end != '\0' || v < 1) return 1;
  return static_cast<std::int32_t>(std::min<long>(v, kMaxRunWorkers));
}

}  // namespace kolvanter::session
