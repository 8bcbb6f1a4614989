// Writes the valid seed input of the results-file fuzz target, the sample
// jacket: rslt_fuzz_seed [description] [path] (defaults
// examples/jacket.txt and fuzz/results/corpus/seed.qin).
#include <cstdio>
#include <string>

#include "fuzz/results/rsltfuzz.h"

int main(int argc, char** argv) {
  const std::string description = argc > 1 ? argv[1] : "examples/jacket.txt";
  const std::string path = argc > 2 ? argv[2] : "fuzz/results/corpus/seed.qin";
  std::string error;
  if (rsltfuzz::MakeSeed(description, path, error) != 0) {
    std::fputs(("rslt_fuzz_seed: building " + path + " failed: " + error + "\n").c_str(), stderr);
    return 1;
  }
  return 0;
}
