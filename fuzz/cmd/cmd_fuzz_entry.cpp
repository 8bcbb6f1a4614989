// libFuzzer entry: each input is a command file (fuzz/cmd/cmdfuzz.h), run
// by the program's entry in a child that hands its coverage back; a run
// that does not end soundly stops the fuzzer with the input kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/cmd/cmdfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cmdfuzz::Outcome o = cmdfuzz::RunCommandFile(data, size);
  if (o.run && !cmdfuzz::Sound(o)) {
    std::fprintf(stderr, "run not sound: status %d, signal %d, hung %d, sanitizer %d\n%s\n", o.status, o.signal,
                 o.hung ? 1 : 0, o.sanitizer ? 1 : 0, o.output.c_str());
    std::abort();
  }
  return 0;
}
