// libFuzzer entry: each input is an addressable results file
// (fuzz/results/rsltfuzz.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/results/rsltfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rsltfuzz::ReadResults(data, size);
  return 0;
}
