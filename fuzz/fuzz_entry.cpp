// libFuzzer entry: each input is a model database file.
#include <cstddef>
#include <cstdint>

#include "fuzz/dsfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dsfuzz::ReadDatabase(data, size);
  return 0;
}
