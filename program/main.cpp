// The program's entry.
#include <malloc.h>

#include "program/frame.h"

namespace {

// The heap grows and gives memory back in large steps.  Each growth or
// return takes the write lock of the process's memory map, and waits for
// any thread giving memory back meanwhile: a wind run gives tens of MB
// back beside its process while the process goes on with its set-up.
// Blocks of up to 32 MiB come from the heap, as they do with the C
// library's own threshold once such a block has been freed.
void HeapInLargeSteps() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD)
  constexpr int kMappedFrom = 32 << 20, kStep = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
  mallopt(M_TRIM_THRESHOLD, kStep);
  mallopt(M_TOP_PAD, kStep);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  HeapInLargeSteps();
  return kolvanter::WinMain(argc, argv);
}
