// Writes the valid seed input of the MD-file fuzz target:
// md_fuzz_seed [path] (default fuzz/md/corpus/seed.bin).
#include <cstdio>
#include <string>

#include "fuzz/md/mdfuzz.h"
#include "startup/text/strlib.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "fuzz/md/corpus/seed.bin";
  const std::int64_t st = mdfuzz::MakeSeed(path);
  if (st != 0) {
    const std::string line = "md_fuzz_seed: building " + path + " failed with status " +
                             *strlib::TxtFromInt(static_cast<std::int32_t>(st)) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
  }
  return 0;
}
