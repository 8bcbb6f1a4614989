// libFuzzer entry: each input is an MD-file set (fuzz/mdfuzz.h).  Files
// are held to a size limit, so that a runaway write fails at once instead
// of filling the disk; the run then finds the file too long and stops.
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/md/mdfuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 64u << 20;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mdfuzz::RunFileSet(data, size);
  return 0;
}
