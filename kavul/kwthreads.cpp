// The threads the wind set-up's parts run on, kept by the process between
// uses.
#include "kavul/kwthreads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <utility>

namespace kavul {

// The kept threads of one process.  A use takes the pool whole: the
// parts of one use at a time, each taken by one thread once.
class KwPool {
 public:
  explicit KwPool(KwPool* parent) : owner_(::getpid()), parent_(parent) {}
  ::pid_t Owner() const { return owner_; }

  // Whether the pool took JOB's N parts (at most as many as it has
  // threads or can start); false when it is in use.
  bool Start(std::size_t n, const std::function<void(std::size_t)>* job) {
    std::lock_guard lock(m_);
    if (inUse_) return false;
    while (threads_.size() < n) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    inUse_ = true;
    job_ = job;
    wanted_ = std::min(n, threads_.size());
    taken_ = finished_ = 0;
    ++use_;
    work_.notify_all();
    return true;
  }

  // Back once the parts taken are done, and with EVERY once each part
  // was; without it, no part is taken from here on.
  void Join(bool every) {
    std::unique_lock lock(m_);
    if (!every) wanted_ = taken_;
    done_.wait(lock, [this] { return taken_ == wanted_ && finished_ == taken_; });
    job_ = nullptr;
    inUse_ = false;
  }

 private:
  void Serve() {
    // A thread's first allocation from the heap maps memory of its own for
    // it, under the write lock of the process's memory map: taken here, at
    // the thread's start, it does not wait in the midst of a part for a
    // thread giving memory back.
    void* volatile first = std::malloc(1);
    std::free(first);
    std::unique_lock lock(m_);
    std::uint64_t seen = 0;
    for (;;) {
      work_.wait(lock, [&] { return use_ != seen; });
      seen = use_;
      if (taken_ >= wanted_) continue;
      const std::size_t t = ++taken_;
      const std::function<void(std::size_t)>* job = job_;
      lock.unlock();
      (*job)(t);
      lock.lock();
      if (++finished_ == taken_ && taken_ == wanted_) done_.notify_all();
    }
  }

  const ::pid_t owner_;
  [[maybe_unused]] KwPool* const parent_;  // the parent process's, before a fork
  std::mutex m_;
  std::condition_variable work_, done_;
  std::vector<std::thread> threads_;
  bool inUse_ = false;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t wanted_ = 0, taken_ = 0, finished_ = 0;
  std::uint64_t use_ = 0;
};

namespace {

// The pool of this process, made at its first use.  The threads wait on
// it until the process ends, so it is never taken apart.  A forked
// process holds none of its parent's threads, and may find the parent's
// lock as a thread held it at the fork: it makes a pool of its own and
// leaves the parent's untouched, reachable from its own.
KwPool* ThisProcessPool() {
  static std::atomic<KwPool*> pool{nullptr};
  KwPool* p = pool.load(std::memory_order_acquire);
  if (p != nullptr && p->Owner() == ::getpid()) return p;
  auto* made = new KwPool(p);
  if (!pool.compare_exchange_strong(p, made, std::memory_order_acq_rel)) {
    delete made;
    return p != nullptr && p->Owner() == ::getpid() ? p : nullptr;
  }
  return made;
}

}  // namespace

KwHelpers::KwHelpers(std::size_t n, std::function<void(std::size_t)> job) : job_(std::move(job)) {
  if (n == 0) return;
  KwPool* pool = ThisProcessPool();
  if (pool != nullptr && pool->Start(n, &job_)) {
    pool_ = pool;
    return;
  }
  for (std::size_t t = 1; t <= n; ++t) {
    try {
      own_.emplace_back(job_, t);
    } catch (const std::system_error&) {
      break;
    }
  }
}

void KwHelpers::Join(bool every) {
  if (pool_ != nullptr) {
    pool_->Join(every);
    pool_ = nullptr;
  }
  for (std::thread& t : own_) t.join();
  own_.clear();
}

}  // namespace kavul
