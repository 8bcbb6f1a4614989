// Work of a run's own process split over threads of it: the parts of a
// wind direction's set-up whose items are independent, made before the
// run's workers start, so that the workers take them over made.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace kavul {

class KwPool;

// Threads beside the caller that each run JOB(t) once, t = 1 ... N at
// most, until Join.  They are the process's own, kept from one use to the
// next: starting a thread maps its stack and ending it gives the stack
// back, each under the write lock of the process's memory map, which
// waits for any thread giving memory back meanwhile, and every other
// thread's faults queue behind it.  A part that no thread has taken by
// Join(false) is left out, so that the caller need not wait for a thread
// still waking; JOB's part must then hold nothing that the caller has not
// done itself.  Where the kept threads are in use (a use inside a job, or
// from two threads at once), the parts get threads of their own as
// before; a forked process keeps threads of its own.
class KwHelpers {
 public:
  KwHelpers(std::size_t n, std::function<void(std::size_t)> job);
  ~KwHelpers() { Join(true); }
  KwHelpers(const KwHelpers&) = delete;
  KwHelpers& operator=(const KwHelpers&) = delete;
  // Waits for the parts taken, and with EVERY for every part: without it,
  // those not yet taken are not run.
  void Join(bool every);

 private:
  std::function<void(std::size_t)> job_;
  KwPool* pool_ = nullptr;
  std::vector<std::thread> own_;
};

// F(i) for i = 0 ... N-1 over up to THREADS threads (this one among them),
// each item on one thread: each thread takes the next item left, so that
// a thread that starts late or meets longer items leaves its share to the
// others instead of holding up the end.  F must write only what its item
// owns and read nothing another item writes.  What an item throws (memory
// short, say) ends the items of its thread, the others taking the rest,
// and is thrown here once every thread has ended.  KwInThreadsBeside runs
// SIDE() in this thread first, once, while the others take the first
// items, and this thread then takes items too; SIDE must touch nothing an
// item reads or writes, and what it throws is thrown here as well.
template <class F, class Side>
void KwInThreadsBeside(std::size_t n, int threads, const F& f, const Side& side);

template <class F>
void KwInThreads(std::size_t n, int threads, const F& f) {
  KwInThreadsBeside(n, threads, f, [] {});
}

template <class F, class Side>
void KwInThreadsBeside(std::size_t n, int threads, const F& f, const Side& side) {
  const std::size_t want = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1, std::max<std::size_t>(n, 1));
  std::vector<std::exception_ptr> thrown(want);
  std::atomic<std::size_t> next{0};
  const auto run = [&f, &thrown, &next, n](std::size_t t) {
    try {
      for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < n;
           i = next.fetch_add(1, std::memory_order_relaxed))
        f(i);
    } catch (...) {
      thrown[t] = std::current_exception();
    }
  };
  KwHelpers others(want - 1, run);
  std::exception_ptr aside;
  try {
    side();
  } catch (...) {
    aside = std::current_exception();
  }
  run(0);
  // The items left where this thread's own ended in a throw are the
  // others' to take: each of them runs.
  others.Join(thrown[0] != nullptr);
  if (aside) std::rethrow_exception(aside);
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
}

}  // namespace kavul
