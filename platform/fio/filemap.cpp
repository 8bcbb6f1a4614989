// File maps and the guarded copy out of them.
//
// The guard is a handler of SIGBUS, set once with the first map; it is set
// with SA_NODEFER, so that the jump out of it leaves the signal unblocked
// without saving and restoring the signal mask on every copy.  While no
// copy is under way in this thread, or for a fault elsewhere, the handler
// gives the signal to the handler it replaced (a default action comes
// back, and the fault that raised the signal raises it again; a signal
// sent by someone is raised again, or ignored where it was ignored).
#include "platform/fio/filemap.h"

#include <sys/mman.h>

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace platform::fio {

namespace {

struct Guard {
  sigjmp_buf jump;
  const unsigned char* first;  // the bytes that the copy reads
  const unsigned char* end;
};

// The copy under way in this thread.  The handler reads it, which the
// compiler does not see: without volatile and the fences around the copy it
// may drop the store before the copy, or move the copy across it.
thread_local Guard* volatile tActive = nullptr;
struct sigaction gBefore {};

void OnBusError(int sig, siginfo_t* info, void* context) {
  Guard* g = tActive;
  // A signal that someone sent has no faulting address, and no fault that
  // raises it again once the action before is back.
  const bool sent = info == nullptr || info->si_code <= 0;
  const auto* at = static_cast<const unsigned char*>(sent ? nullptr : info->si_addr);
  if (g != nullptr && at >= g->first && at < g->end) {
    tActive = nullptr;
    siglongjmp(g->jump, 1);
  }
  if ((gBefore.sa_flags & SA_SIGINFO) != 0 && gBefore.sa_sigaction != nullptr) {
    gBefore.sa_sigaction(sig, info, context);
    return;
  }
  if (gBefore.sa_handler != SIG_DFL && gBefore.sa_handler != SIG_IGN) {
    gBefore.sa_handler(sig);
    return;
  }
  if (sent && gBefore.sa_handler == SIG_IGN) return;
  ::sigaction(SIGBUS, &gBefore, nullptr);
  if (sent) ::raise(sig);
}

void SetGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = OnBusError;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, &gBefore);
  });
}

}  // namespace

void* MapFile(int fd, std::size_t bytes) {
  if (bytes == 0) return nullptr;
  SetGuard();
  void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void* GrowMap(void* map, std::size_t bytes, std::size_t newBytes) {
  void* p = ::mremap(map, bytes, newBytes, MREMAP_MAYMOVE);
  return p == MAP_FAILED ? nullptr : p;
}

void UnmapFile(void* map, std::size_t bytes) {
  if (map != nullptr) ::munmap(map, bytes);
}

// Not inlined, so that nothing of the caller lives across the jump.
[[gnu::noinline]] bool CopyFromMap(void* to, const void* from, std::size_t n) {
  Guard g;
  g.first = static_cast<const unsigned char*>(from);
  g.end = g.first + n;
  if (sigsetjmp(g.jump, 0) != 0) return false;
  tActive = &g;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to, from, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tActive = nullptr;
  return true;
}

}  // namespace platform::fio
