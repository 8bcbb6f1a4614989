// Work of a run's own process split over threads of it: the parts of a
// wind direction's set-up whose items are independent, made before the
// run's workers start, so that the workers take them over made.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace kavul {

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
  std::vector<std::thread> others;
  for (std::size_t t = 1; t < want; ++t) {
    try {
      others.emplace_back(run, t);
    } catch (const std::system_error&) {
      break;
    }
  }
  std::exception_ptr aside;
  try {
    side();
  } catch (...) {
    aside = std::current_exception();
  }
  run(0);
  for (std::thread& t : others) t.join();
  if (aside) std::rethrow_exception(aside);
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
}

}  // namespace kavul
