// Writes the valid seed database of the fuzz target: ds_fuzz_seed [path]
// (default fuzz/corpus/seed.MOD).
#include <cstdio>
#include <string>

#include "fuzz/dsfuzz.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "fuzz/corpus/seed.MOD";
  const int st = dsfuzz::MakeSeed(path);
  if (st != 0) {
    std::fprintf(stderr, "ds_fuzz_seed: building %s failed with status %d\n", path.c_str(), st);
    return 1;
  }
  return 0;
}
