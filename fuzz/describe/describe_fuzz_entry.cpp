// libFuzzer entry: each input is the text of a frame's description
// (fuzz/describe/describefuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/describe/describefuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  describefuzz::ReadOne(data, size);
  return 0;
}
