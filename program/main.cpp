// The program's entry.
#include <malloc.h>

#include <cstdlib>

#include "platform/sys/sys.h"
#include "program/frame.h"

#if defined(__SANITIZE_ADDRESS__)
#define KV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_LEAK_CHECK 1
#endif
#endif
#ifdef KV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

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

// The program ends in platform::sys::Exit once its files are closed and
// its output is flushed.  All that the destructors of its static objects
// would do after that is give back memory (the menus, the database's
// pools, the results maps), which the system takes back from the whole
// process at once: a few milliseconds at the end of every session.  A
// sanitized build looks for leaks first, as its own exit would have.
void EndWithoutDestructors() {
  platform::sys::SetExitHook([](int code) {
#ifdef KV_LEAK_CHECK
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
  });
}

}  // namespace

int main(int argc, char** argv) {
  HeapInLargeSteps();
  EndWithoutDestructors();
  return kolvanter::WinMain(argc, argv);
}
