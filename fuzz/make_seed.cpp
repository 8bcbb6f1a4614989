// Writes the valid seed database of the fuzz target: ds_fuzz_seed [path]
// (default fuzz/corpus/seed.MOD).
#include <cstdio>
#include <string>

#include "fuzz/dsfuzz.h"
#include "startup/text/strlib.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "fuzz/corpus/seed.MOD";
  const int st = dsfuzz::MakeSeed(path);
  if (st != 0) {
    const std::string line =
        "ds_fuzz_seed: building " + path + " failed with status " + *strlib::TxtFromInt(st) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
  }
  return 0;
}
