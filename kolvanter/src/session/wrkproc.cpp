// The worker processes of a run (see wrkproc.h).
#include "kolvanter/src/session/wrkproc.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "platform/fio/filemap.h"
#include "platform/fio/fio.h"
#include "platform/fio/pages.h"
#include "startup/msg/notika.h"
#include "velkor/cio.h"
#include "velkor/velkor.h"

namespace kolvanter::session {

namespace {

// The exit status of a worker that met a fatal error and sent its record.
constexpr int kWorkerFatalExit = 3;
// Room asked for in each worker's pipe, so that a worker can run some
// objects ahead of the run's process.
constexpr int kPipeRoom = 1 << 20;

// The head of a record on a worker's pipe.  RING 1: the record's bytes are
// in the worker's ring (below), at the place both sides work out alike;
// 0: they follow the head on the pipe.
struct FrameHead {
  std::int32_t index = 0, flag = 0;
  std::uint32_t size = 0, ring = 0;
};

// The objects' claims, in memory the run's process shares with its
// workers: the next object to take, and for each object the worker that
// took it (-1 none yet).  A worker takes the next objects as it finishes
// those it took, so that members of unequal cost keep every worker busy.
using Claim = std::atomic<std::int32_t>;
static_assert(Claim::is_always_lock_free, "claims are shared between processes");
struct Claims {
  Claim* next = nullptr;
  Claim* owner = nullptr;  // one per object
};

class SharedClaims {
 public:
  explicit SharedClaims(std::int32_t objects)
      : bytes_(sizeof(Claim) * (1 + static_cast<std::size_t>(std::max(objects, 0)))) {
    void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = p;
    Claim* c = static_cast<Claim*>(p);
    claims_.next = new (c) Claim(0);
    claims_.owner = c + 1;
    for (std::int32_t i = 0; i < objects; ++i) new (c + 1 + i) Claim(-1);
  }
  SharedClaims(const SharedClaims&) = delete;
  SharedClaims& operator=(const SharedClaims&) = delete;
  ~SharedClaims() {
    if (base_ != nullptr) ::munmap(base_, bytes_);
  }
  bool ok() const { return base_ != nullptr; }
  const Claims& get() const { return claims_; }

 private:
  std::size_t bytes_;
  void* base_ = nullptr;
  Claims claims_;
};

// Each worker's ring: memory the run's process shares with that worker,
// into which the worker puts the bytes of its records, so that they reach
// the run's process without a copy through the pipe and out of it.  The
// pipe still carries every record's head, sent once its bytes are whole in
// the ring: a record whose head has not come is not there (a worker killed
// while it fills the ring leaves nothing of that record), and the pipe's
// end still tells that a worker ended.  Positions count bytes from the
// start of the run; a record lies whole in the ring, at the next place
// after the last record's end, or at the ring's start where too little is
// left before its end.  TAKEN is the end of what the run's process took:
// the worker puts a record only where the bytes from TAKEN on leave it
// room.  A record too long for the ring goes over the pipe behind its head.
// Where each record goes is WrkRingPlaces' (below).
constexpr std::size_t kRingBytes = kWrkRingBytes;
constexpr std::size_t kRingRecordMost = kWrkRingRecordMost;
static_assert(std::has_single_bit(kRingBytes) && std::has_single_bit(kWrkRingWindowFirst) &&
              kWrkRingWindowFirst <= kRingBytes / 4 && kRingRecordMost <= kRingBytes / 4);

struct RingHead {
  std::atomic<std::uint64_t> taken{0};
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a ring's state is shared between processes");

// The rings of the last run go back to the system beside the run's end
// (platform::fio::UnmapBeside): the run's process took a fault for each
// page of them it met, and their unmapping at the end of the run cost it
// tens of milliseconds at eight rings of 16 MiB.  Waited for before the
// next rings are mapped.
class SharedRings {
 public:
  explicit SharedRings(std::int32_t count) : count_(static_cast<std::size_t>(std::max(count, 0))) {
    platform::fio::UnmapBesideWait();
    if (count_ <= 1) return;  // the run stays in this process
    void* p = ::mmap(nullptr, Stride() * count_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<char*>(p);
    for (std::size_t k = 0; k < count_; ++k) new (base_ + Stride() * k) RingHead();
  }
  SharedRings(const SharedRings&) = delete;
  SharedRings& operator=(const SharedRings&) = delete;
  ~SharedRings() {
    if (base_ != nullptr) platform::fio::UnmapBeside(base_, Stride() * count_);
  }
  // Worker K's ring, none when the rings could not be had (every record
  // then goes over the pipes).
  RingHead* Head(std::size_t k) const {
    return base_ == nullptr ? nullptr : reinterpret_cast<RingHead*>(base_ + Stride() * k);
  }
  char* Bytes(std::size_t k) const { return base_ == nullptr ? nullptr : base_ + Stride() * k + kHeadRoom; }

 private:
  static constexpr std::size_t kHeadRoom = 64;
  static constexpr std::size_t Stride() { return kHeadRoom + kRingBytes; }
  std::size_t count_;
  char* base_ = nullptr;
};

// The state of this process as a worker; inWorker false in the run's
// process.  RING its ring (none: its records go over the pipe) and END
// the end of the last record put there.
struct WorkerSide {
  bool inWorker = false;
  int fd = -1;
  std::int32_t index = -1;
  WrkRecord record;
  RingHead* ringHead = nullptr;
  char* ring = nullptr;
  WrkRingPlaces places;
};
WorkerSide worker;

bool WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Put the N bytes at B into the worker's ring once the run's process has
// taken enough of what is there; false when the record goes over the pipe.
bool PutInRing(const char* b, std::size_t n) {
  if (worker.ring == nullptr || n == 0 || n > kRingRecordMost) return false;
  // The run's process takes records as fast as it stores them: a worker
  // this far ahead of it waits a moment at a time (it is killed with the
  // run's process, should that end meanwhile).
  const WrkRingSpot spot = worker.places.Next(n);
  while (!worker.places.Room(spot, n, worker.ringHead->taken.load(std::memory_order_acquire))) {
    const timespec pause{0, 100'000};
    ::nanosleep(&pause, nullptr);
  }
  std::memcpy(worker.ring + spot.at % spot.window, b, n);
  worker.places.Past(n);
  std::atomic_thread_fence(std::memory_order_release);
  return true;
}

void SendRecord(std::int32_t flag) {
  const std::span<const char> b = worker.record.Bytes();
  const bool inRing = PutInRing(b.data(), b.size());
  const FrameHead h{worker.index, flag, static_cast<std::uint32_t>(b.size()), inRing ? 1u : 0u};
  if (!WriteAll(worker.fd, reinterpret_cast<const char*>(&h), sizeof h) ||
      (!inRing && !WriteAll(worker.fd, b.data(), b.size())))
    _exit(1);
}

// The message output of a worker: every line and final code recorded.
void RecordOutput(int level, int device, std::string_view text) {
  WrkRecord& r = worker.record;
  r.Kind('O');
  r.Int(level);
  r.Int(device);
  r.Text(text);
}

// The sequential records a worker writes: each goes into the record, to be
// written by the run's process.
int RecordWrite(int unit, platform::fio::Form form, std::span<const char> bytes) {
  WrkRecord& r = worker.record;
  r.Kind(form == platform::fio::Form::Formatted ? 'f' : 'u');
  r.Int(unit);
  r.Text(std::string_view(bytes.data(), bytes.size()));
  return platform::fio::kIosOk;
}

// The windup of a worker's fatal exit: the record so far goes to the run's
// process, which ends the run; nothing of the database is touched here.
int WorkerWindup() {
  SendRecord(1);
  ::close(worker.fd);
  _exit(kWorkerFatalExit);
}

// The next objects a worker takes, FIRST .. END-1, out of OBJECTS shared
// by COUNT workers, in a run of at most MOST (WrkClaimLength); false when
// none is left.
bool ClaimNext(const Claims& claims, std::int32_t objects, std::int32_t count, std::int32_t most,
               std::int32_t& first, std::int32_t& end) {
  std::int32_t at = claims.next->load(std::memory_order_relaxed);
  for (;;) {
    if (at >= objects) return false;
    const std::int32_t run = WrkClaimLength(objects - at, count, most);
    if (claims.next->compare_exchange_weak(at, at + run, std::memory_order_relaxed)) {
      first = at;
      end = at + run;
      return true;
    }
  }
}

[[noreturn]] void WorkerMain(const WrkPlan& plan, std::int32_t k, std::int32_t count, const Claims& claims,
                             const SharedRings& rings, int fd) {
  worker.inWorker = true;
  worker.fd = fd;
  worker.ringHead = rings.Head(static_cast<std::size_t>(k));
  worker.ring = rings.Bytes(static_cast<std::size_t>(k));
  worker.places = WrkRingPlaces{};
  // The results file's buffers are written as blocks are read into them:
  // taken over whole now, they are not copied from the run's process one
  // fault at a time.
  if (plan.readsResults) velkor::PoolOwnPages();
  notika::MsgSetOutput(RecordOutput);
  notika::MsgSetWindup(WorkerWindup);
  if (plan.files) platform::fio::SetWriteDiversion(RecordWrite);
  for (std::int32_t first = 0, end = 0; ClaimNext(claims, plan.objects, count, plan.claimMost, first, end);) {
    for (std::int32_t i = first; i < end; ++i) claims.owner[i].store(k, std::memory_order_release);
    for (std::int32_t i = first; i < end; ++i) {
      worker.index = i;
      worker.record.Clear();
      plan.compute(i);
      SendRecord(0);
    }
  }
  ::close(fd);
  _exit(0);
}

// Bytes the run's process reads from a pipe at a time, and the bytes of a
// worker's records it reads ahead at most, beside what the pipe holds.
constexpr std::size_t kReadPiece = 256 * 1024;
constexpr std::size_t kAheadMost = 2 * 1024 * 1024;

// A worker as the run's process sees it: its process, the read end of its
// pipe, and what was read from the pipe and not yet taken, bytes HEAD to
// TAIL of the CAP bytes at BUF; its ring, and the end of the last record
// taken out of it.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::unique_ptr<char[]> buf;
  std::size_t cap = 0, head = 0, tail = 0;
  bool ended = false;  // the pipe gave out: the worker's end, or a failed read
  RingHead* ringHead = nullptr;
  const char* ring = nullptr;
  WrkRingPlaces places;
};

// Workers let go at the end of a run that were still leaving then: the
// system takes some milliseconds to give back a worker's memory, and
// nothing the run's process does next waits on that.  The next run waits
// for them.
std::vector<pid_t> leaving;

// Reap the workers let go that have left; with WAIT, wait for every one.
void ReapLeaving(bool wait) {
  std::erase_if(leaving, [wait](pid_t pid) {
    int status = 0;
    pid_t got = 0;
    while ((got = ::waitpid(pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    return got != 0;  // reaped, or no such child any more
  });
}

// Close the workers' pipes and reap them; KILL: they are stopped first.
// Workers that ended of themselves, their last record taken, are reaped
// as they leave: by the next run at the latest.
void EndWorkers(std::vector<Worker>& workers, bool kill) {
  for (Worker& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    if (w.pid > 0 && kill) ::kill(w.pid, SIGKILL);
  }
  for (Worker& w : workers) {
    if (w.pid <= 0) continue;
    leaving.push_back(w.pid);
    w.pid = -1;
  }
  ReapLeaving(kill);
}

// How worker W ended, once its pipe gave out: the wait status, -1 unknown.
int WaitFor(Worker& w) {
  int status = -1;
  if (w.fd >= 0) ::close(w.fd);
  w.fd = -1;
  while (::waitpid(w.pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    status = -1;
    break;
  }
  w.pid = -1;
  return status;
}

// The workers' pipes as poll gives them now.
std::vector<pollfd> PipesNow(const std::vector<Worker>& workers) {
  std::vector<pollfd> fds;
  for (const Worker& w : workers) fds.push_back(pollfd{w.fd, POLLIN, 0});
  if (::poll(fds.data(), fds.size(), 0) < 0) fds.clear();
  return fds;
}

bool ClosedAndEmpty(const pollfd& f) { return (f.revents & POLLHUP) != 0 && (f.revents & POLLIN) == 0; }

// Whether worker W has nothing more to give: its pipe closed and empty
// (F as poll gave it), and nothing read from it left untaken.
bool Gone(const Worker& w, const pollfd& f) { return w.tail == w.head && (w.ended || ClosedAndEmpty(f)); }

// Room for at least a read's piece after the bytes of W not yet taken;
// false when there is no memory for it.  NEEDED: the bytes hold the record
// the run's process waits for, and no memory is then the failure it was
// before (std::bad_alloc).
bool Room(Worker& w, bool needed) {
  if (w.cap - w.tail >= kReadPiece) return true;
  // Once the bytes taken are half the buffer, those not taken move to its
  // start (so that no byte moves more than once a turn of the buffer);
  // else it grows.
  const std::size_t live = w.tail - w.head;
  if (w.head >= w.cap / 2 && w.cap - live >= kReadPiece) {
    std::memmove(w.buf.get(), w.buf.get() + w.head, live);
  } else {
    const std::size_t cap = std::max(2 * w.cap, live + 2 * kReadPiece);
    std::unique_ptr<char[]> grown(needed ? new char[cap] : new (std::nothrow) char[cap]);
    if (!grown) return false;
    if (live > 0) std::memcpy(grown.get(), w.buf.get() + w.head, live);
    w.buf = std::move(grown);
    w.cap = cap;
  }
  w.head = 0;
  w.tail = live;
  return true;
}

// One read of worker W's pipe into its buffer, of at most N bytes; the
// pipe's end (or a failed read) marks it ended.
void ReadInto(Worker& w, std::size_t n) {
  for (;;) {
    const ssize_t r = ::read(w.fd, w.buf.get() + w.tail, std::min(n, w.cap - w.tail));
    if (r < 0 && errno == EINTR) continue;
    if (r > 0) w.tail += static_cast<std::size_t>(r);
    else w.ended = true;
    return;
  }
}

// What worker W's pipe holds now (without waiting: its reads take what
// the pipe says it holds), into its buffer, until the buffer holds WANT
// bytes not taken; CLOSED: poll found the pipe closed, so that an empty
// one is at its end.  NEEDED as for Room.
void Drain(Worker& w, std::size_t want, bool needed, bool closed) {
  while (!w.ended && w.fd >= 0 && w.tail - w.head < want) {
    int held = 0;
    if (::ioctl(w.fd, FIONREAD, &held) != 0 || held <= 0) {
      if (closed) w.ended = true;
      return;
    }
    if (!Room(w, needed)) return;
    ReadInto(w, static_cast<std::size_t>(held));
  }
}

// The record of object I from worker K: its head H and what follows it in
// BODY, once K's buffer holds them whole.  While it waits, what the other
// workers send is read ahead too (up to kAheadMost each), so that a worker
// ahead of the run's process is not held up by a full pipe while the run's
// process waits for another; once no pipe gave anything for a moment, it
// waits in a read of K's pipe alone.  False when K's pipe gave out first,
// or its next record is not object I's.
bool NextRecord(std::vector<Worker>& workers, std::size_t k, std::int32_t i, FrameHead& h,
                std::span<const char>& body) {
  Worker& w = workers[k];
  std::vector<pollfd> fds;
  std::vector<std::size_t> who;
  for (;;) {
    const std::size_t have = w.tail - w.head;
    std::size_t want = sizeof h;
    if (have >= sizeof h) {
      std::memcpy(&h, w.buf.get() + w.head, sizeof h);
      if (h.index != i) return false;
      if (h.ring != 0) {
        // Its bytes are in the ring, put there before the head was sent.
        if (w.ring == nullptr || h.size == 0 || h.size > kRingRecordMost) return false;
        std::atomic_thread_fence(std::memory_order_acquire);
        const WrkRingSpot spot = w.places.Next(h.size);
        body = std::span<const char>(w.ring + spot.at % spot.window, h.size);
        return true;
      }
      want += h.size;
      if (have >= want) {
        body = std::span<const char>(w.buf.get() + w.head + sizeof h, h.size);
        return true;
      }
    }
    if (w.ended || w.fd < 0) return false;
    const std::size_t mine = std::max(want, kAheadMost);
    // What is there already comes first, without a wait.
    Drain(w, mine, true, false);
    if (w.tail - w.head != have) continue;
    fds.clear();
    who.clear();
    for (std::size_t j = 0; j < workers.size(); ++j) {
      const Worker& o = workers[j];
      if (o.ended || o.fd < 0 || (j != k && o.tail - o.head >= kAheadMost)) continue;
      fds.push_back(pollfd{o.fd, POLLIN, 0});
      who.push_back(j);
    }
    const int ready = ::poll(fds.data(), fds.size(), 1);
    if (ready < 0 && errno != EINTR) return false;
    if (ready == 0) {
      if (Room(w, true)) ReadInto(w, kReadPiece);
      continue;
    }
    for (std::size_t x = 0; x < fds.size(); ++x) {
      if (fds[x].revents == 0) continue;
      const bool awaited = who[x] == k;
      const bool closed = (fds[x].revents & (POLLHUP | POLLERR)) != 0;
      Drain(workers[who[x]], awaited ? mine : kAheadMost, awaited, closed);
    }
  }
}

// Take the record of head H of worker W: out of its buffer, and out of
// its ring, whose room it gives back.
void Took(Worker& w, const FrameHead& h) {
  w.head += sizeof h + (h.ring != 0 ? 0 : h.size);
  if (w.head == w.tail) w.head = w.tail = 0;
  if (h.ring == 0) return;
  w.places.Past(h.size);
  w.ringHead->taken.store(w.places.End(), std::memory_order_release);
}

// A worker that ended while objects were still to be taken, with nothing
// of it left to read: it failed (a healthy worker ends only once it found
// no object left), whether or not it held an object.  -1 none.  The pipes
// are looked at before the claims: a worker that ended after the last
// object was taken cannot be taken for one that failed.
std::int32_t EndedEarly(const Claims& claims, std::int32_t objects, const std::vector<Worker>& workers) {
  const std::vector<pollfd> fds = PipesNow(workers);
  if (claims.next->load(std::memory_order_acquire) >= objects) return -1;
  for (std::size_t k = 0; k < fds.size(); ++k)
    if (Gone(workers[k], fds[k])) return static_cast<std::int32_t>(k);
  return -1;
}

// The worker that took object I, or -1 - K when worker K failed before the
// record of object I could come (-1 - count: every worker ended and none
// took it, as when one died between taking the object and saying so).  An
// object is taken as soon as a worker is free, and the run's process asks
// for object I only once it has the records of every object before it, so
// the wait is short: the start of the workers, or a worker's step from its
// record to its next object.
std::int32_t OwnerOf(const Claims& claims, std::int32_t i, std::int32_t objects, const std::vector<Worker>& workers) {
  for (int tries = 0;; ++tries) {
    if (const std::int32_t gone = EndedEarly(claims, objects, workers); gone >= 0) return -1 - gone;
    const std::int32_t k = claims.owner[i].load(std::memory_order_acquire);
    if (k >= 0) return k;
    if (tries < 64) {
      ::sched_yield();
      continue;
    }
    const std::vector<pollfd> fds = PipesNow(workers);
    bool allGone = !fds.empty();
    for (std::size_t k = 0; k < fds.size(); ++k) allGone = allGone && Gone(workers[k], fds[k]);
    if (allGone && claims.owner[i].load(std::memory_order_acquire) < 0)
      return -1 - static_cast<std::int32_t>(workers.size());
    const timespec pause{0, 50'000};
    ::nanosleep(&pause, nullptr);
  }
}

// The end of the message of a run stopped at object INDEX: its name, and
// that the run is stopped.
void TellStoppedAt(const WrkPlan& plan, std::int32_t index) {
  notika::MSGFTX(plan.name ? plan.name(index) : std::string_view{});
  notika::MSGPUT("the run is stopped");
  notika::MSGUSE(2);
}

void TellWorkerDied(const WrkPlan& plan, std::int32_t index, int status) {
  if (status >= 0 && WIFSIGNALED(status)) {
    notika::MSGPUT("Worker process ended by signal $$$ at " + std::string(plan.noun) + " $$$$$$$$,");
    notika::MSGFIN(WTERMSIG(status));
  } else {
    notika::MSGPUT("Worker process ended with status $$$ at " + std::string(plan.noun) + " $$$$$$$$,");
    notika::MSGFIN(status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  TellStoppedAt(plan, index);
}

// A worker's record whose events could not be read whole: the run is
// stopped there, as for a worker that died.
void TellRecordUnreadable(const WrkPlan& plan, std::int32_t index) {
  notika::MSGPUT("Worker process record not readable at " + std::string(plan.noun) + " $$$$$$$$,");
  TellStoppedAt(plan, index);
}

// The events of a record from where IN stands; false when the run is to
// end there (IN then not ok where the record could not be read).
bool Replay(const WrkPlan& plan, WrkReader& in) {
  while (in.More()) {
    const char kind = in.Kind();
    if (kind == 'O') {
      const std::int32_t level = in.Int();
      const std::int32_t device = in.Int();
      const std::string_view text = in.Text();
      if (!in.ok()) return false;
      notika::MsgOutput(level, device, text);
    } else if (kind == 'f' || kind == 'u') {
      const std::int32_t unit = in.Int();
      const std::string_view bytes = in.Text();
      if (!in.ok()) return false;
      if (kind == 'f') platform::fio::WriteLine(unit, bytes);
      else platform::fio::WriteRecord(unit, std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
    } else if (!plan.replay(kind, in)) {
      return false;
    }
  }
  return in.ok();
}

// How much less favoured than the run's process its workers run while they
// crowd the processors (see OwnProcessor).
constexpr int kCrowdedWorkerNice = 10;
// The fewest processors on which the process keeps one: with fewer, the
// workers' computing bounds the run rather than the process's storing,
// and what they give way costs it (on four processors, three workers: the
// yield check 662 against 692 ms, the joint check 714 against 768; four
// workers: 628 / 624 and 650 / 666 ms; on seven, eight and fifteen the
// runs gained 4 to 9 %).
constexpr int kOwnProcessorLeast = 8;
int ownProcessorLeast = kOwnProcessorLeast;

// While the workers of a run that stores many rows (WrkPlan::storesRows),
// its process and the process's writing thread are more than the
// processors the session may use, and those are kOwnProcessorLeast or
// more, the process keeps one of them for itself and the workers give way
// to it: the process takes every record in the objects' order and stores
// it, so each moment it waits for a processor holds up the run's end (at
// eight workers on eight processors the check runs ended with the process
// storing alone for a fifth of the run).  The workers run less favoured,
// the process stays on the processor it was on, and the threads it starts
// for the run (the writing thread) keep off that one.  The process gets
// the processors it had back before it ends the workers, so that the
// threads which end them are not kept to its processor either.
class OwnProcessor {
 public:
  OwnProcessor(bool storesRows, std::int32_t workers, bool writer) {
    CPU_ZERO(&allowed_);
    if (!storesRows || ::sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) return;
    const int processors = CPU_COUNT(&allowed_);
    crowded_ = processors >= ownProcessorLeast && workers + 1 + (writer ? 1 : 0) > processors;
    const int cpu = ::sched_getcpu();
    if (crowded_ && processors >= 2 && cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed_)) cpu_ = cpu;
  }
  OwnProcessor(const OwnProcessor&) = delete;
  OwnProcessor& operator=(const OwnProcessor&) = delete;
  ~OwnProcessor() { Release(); }

  // In a worker, at its start.
  void GiveWay() const {
    if (!crowded_) return;
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0) ::setpriority(PRIO_PROCESS, 0, std::min(now + kCrowdedWorkerNice, 19));
  }
  // Before the process starts the run's threads, and after.
  void BeforeThreads() {
    if (cpu_ < 0) return;
    cpu_set_t others = allowed_;
    CPU_CLR(cpu_, &others);
    pinned_ = ::sched_setaffinity(0, sizeof others, &others) == 0;
  }
  void AfterThreads() {
    if (cpu_ < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu_, &one);
    if (::sched_setaffinity(0, sizeof one, &one) == 0) pinned_ = true;
  }
  void Release() {
    if (pinned_) ::sched_setaffinity(0, sizeof allowed_, &allowed_);
    pinned_ = false;
  }

 private:
  cpu_set_t allowed_;
  bool crowded_ = false;
  int cpu_ = -1;  // the processor the process keeps, or -1
  bool pinned_ = false;
};

// While it lives, the database pages that the stored rows fill go to the
// file as the rows move on (ds::DsWriteBehind), by the file's writing
// thread, so that the file's close at the end does not wait for a pool's
// worth of them.  It ends on every way out of the run, an exception's
// too.
class WritingBehind {
 public:
  explicit WritingBehind(bool on) { ds::DsWriteBehind(on); }
  WritingBehind(const WritingBehind&) = delete;
  WritingBehind& operator=(const WritingBehind&) = delete;
  ~WritingBehind() { ds::DsWriteBehind(false); }
};

// While it lives, the page-table entries of this process's maps of the
// results files go back to the system, by a thread beside it: the workers
// read the files meanwhile, and the maps' close at the session's end then
// has few entries left to give back.  It waits for the thread on every way
// out of the run, so that no run's thread outlives it.
class MapEntriesReleased {
 public:
  MapEntriesReleased() { velkor::CioReleaseMapEntries(); }
  MapEntriesReleased(const MapEntriesReleased&) = delete;
  MapEntriesReleased& operator=(const MapEntriesReleased&) = delete;
  ~MapEntriesReleased() { platform::fio::JoinEntryReleases(); }
};

// While it lives, the reads of the results files are served out of their
// copies where these are whole (velkor::CioCopiesRead): the workers forked
// meanwhile read them too.
class CopiesRead {
 public:
  CopiesRead() { velkor::CioCopiesRead(true); }
  CopiesRead(const CopiesRead&) = delete;
  CopiesRead& operator=(const CopiesRead&) = delete;
  ~CopiesRead() { velkor::CioCopiesRead(false); }
};

}  // namespace

// Runs of neighbours (members whose results lie together in the results
// file, so that each worker reads fewer of its blocks), an eighth of a
// worker's share of what is left: toward the end the runs shorten to one
// object, so that the workers finish together.  The run's process takes
// the objects in order, so a worker holds the records of a run or two in
// its ring while it waits for the others': four members' records keep to
// the first part of the ring (see WrkRingPlaces), where sixteen would not.
std::int32_t WrkClaimLength(std::int32_t left, std::int32_t count, std::int32_t most) {
  return std::clamp(left / (8 * std::max(count, 1)), 1, std::max(most, 1));
}

// Of the ring, a worker uses the first bytes only, its window, for as
// long as its records are short beside them: the member checks' records
// then go round a few MiB that stay in the processor's caches, where the
// whole ring of each of eight workers would not.  A record longer than a
// quarter of the window widens it, to twice its size or more until the
// record is no longer than a quarter (at most the whole ring), for that
// record and the rest of the run; both sides widen it at the same record.
// The joint check's records of 1 to 1.5 MB so keep to 8 MiB: every page of
// the ring a worker reaches costs it a fault, and the run's process one
// more.  The narrow window may then still hold records not taken: the
// wide window's first record goes past the narrow window's bytes, and a
// record comes back to them only once those are taken (where a window
// widens again, the bytes of every window before it are its narrow ones).
WrkRingSpot WrkRingPlaces::Next(std::size_t n) const {
  std::size_t to = window_;
  while (n > to / 4 && to < kRingBytes) to *= 2;
  // The next place at AT or after it where the record lies whole (not over
  // the window's end), in the window's bytes FROM on.
  const auto whole = [to, n](std::uint64_t at, std::size_t from) {
    if (at % to < from) at += from - at % to;
    return to - at % to < n ? at + (to - at % to) + from : at;
  };
  return {whole(end_, to == window_ ? 0 : window_), to};
}

void WrkRingPlaces::Past(std::size_t n) {
  const WrkRingSpot s = Next(n);
  if (s.window != window_) {
    narrow_ = window_;
    narrowEnd_ = end_;
    window_ = s.window;
  }
  end_ = s.at + n;
}

bool WrkRingPlaces::Room(WrkRingSpot s, std::size_t n, std::uint64_t taken) const {
  // What was narrow is reckoned from the window the record widened.
  const std::size_t narrow = s.window != window_ ? window_ : narrow_;
  const std::uint64_t narrowEnd = s.window != window_ ? end_ : narrowEnd_;
  const bool overNarrow = s.at % s.window < narrow;
  return s.at + n - taken <= s.window && (!overNarrow || taken >= narrowEnd);
}

void WrkImagePut(WrkRecord& to, const ds::DsRecordImage& image) {
  // The frame (the first five words and the last) is made when the record
  // is stored.
  const std::size_t l = image.words.size();
  to.Int(image.slot);
  to.Int(static_cast<std::int32_t>(image.gen));
  to.Int(image.idtab);
  to.Int(static_cast<std::int32_t>(l));
  if (l >= 6) to.Raw(image.words.data() + 5, sizeof(std::int32_t) * (l - 6));
}

bool WrkImageTake(WrkReader& in, ds::DsImageView& image) {
  image.slot = in.Int();
  image.gen = static_cast<std::uint32_t>(in.Int());
  image.idtab = in.Int();
  image.l = in.Int();
  if (!in.ok() || image.l < 6) return false;
  image.body = in.View(sizeof(std::int32_t) * static_cast<std::size_t>(image.l - 6));
  return in.ok();
}

bool WrkInWorker() { return worker.inWorker; }

WrkRecord& WrkCurrent() { return worker.record; }

std::int32_t WrkWorkersWanted(std::int32_t n, WrkRows rows) {
  const std::int32_t count = std::min(rows == WrkRows::Many ? RunWorkersBesideRows() : RunWorkers(), n);
  // Without a database file there is nothing to write before the workers
  // start: the run stays in this process.
  return count <= 1 || kvunit.dbunit <= 0 ? 1 : count;
}

bool WrkChangesWritten() {
  // The changed pages are written, not saved: a save here would put the
  // administration areas on the file at a moment the one process never
  // saves at, and would keep the state before the run for good should the
  // run then be killed.
  std::int32_t ierr = 0;
  ds::DsWriteChanged(kvunit.dbunit, ierr);
  return ierr == 0;
}

std::int32_t WrkWorkers(std::int32_t n, WrkRows rows) {
  const std::int32_t count = WrkWorkersWanted(n, rows);
  return count > 1 && WrkChangesWritten() ? count : 1;
}

void WrkReapLeft() { ReapLeaving(true); }

void WrkOwnProcessorLeastForTest(int n) { ownProcessorLeast = n > 0 ? n : kOwnProcessorLeast; }

WrkEnd WrkRun(const WrkPlan& plan) {
  // The workers of the run before have left by now, as a rule: the wait
  // is for one still leaving, so that no more than a run's are ever left.
  ReapLeaving(true);
  const std::int32_t count = std::clamp(plan.workers, 1, std::max(plan.objects, 1));
  const SharedClaims shared(plan.objects);
  if (!shared.ok()) return WrkEnd::NotStarted;
  const Claims& claims = shared.get();
  const SharedRings rings(count);
  std::vector<Worker> workers;
  workers.reserve(static_cast<std::size_t>(count));
  const bool onFile = platform::fio::IsOpen(kvunit.dbunit);
  if (onFile && platform::fio::WriteInBackground(kvunit.dbunit, false) != 0) return WrkEnd::NotStarted;
  OwnProcessor own(plan.storesRows, count, onFile);
  const CopiesRead copies;
  ds::DsForkPrepare();
  for (std::int32_t k = 0; k < count; ++k) {
    int fds[2] = {-1, -1};
    if (::pipe(fds) != 0) break;
    ::fcntl(fds[0], F_SETPIPE_SZ, kPipeRoom);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A worker does not outlive the run's process: killed with it, it
      // stops at once instead of working on until its next record.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent || !ds::DsForkChild()) _exit(kWorkerFatalExit);
      velkor::CioForkChild();
      own.GiveWay();
      ::close(fds[0]);
      for (const Worker& w : workers) ::close(w.fd);
      WorkerMain(plan, k, count, claims, rings, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    const auto at = static_cast<std::size_t>(k);
    workers.push_back(Worker{pid, fds[0], nullptr, 0, 0, 0, false, rings.Head(at), rings.Bytes(at), {}});
  }
  ds::DsForkParent(plan.writesDatabase);
  if (static_cast<std::int32_t>(workers.size()) < count) {
    // Not every worker could start: the caller checks the objects itself.
    EndWorkers(workers, true);
    return WrkEnd::NotStarted;
  }

  // This process now mostly stores what the workers send: its database
  // pages go to the file from a thread meanwhile, and from then on (a
  // worker must not inherit the thread's state: it stops before a fork).
  // A write that fails is told to the library by its next call that puts
  // writes out, as without the thread.  The threads started here keep off
  // the processor that the process keeps.
  own.BeforeThreads();
  if (onFile) platform::fio::WriteInBackground(kvunit.dbunit, true);
  const MapEntriesReleased released;
  own.AfterThreads();
  const WritingBehind behind(onFile);
  const auto end = [&](bool kill) {
    own.Release();
    EndWorkers(workers, kill);
  };

  for (std::int32_t i = 0; i < plan.objects; ++i) {
    if (plan.before && !plan.before(i)) {
      end(true);
      return WrkEnd::Stopped;
    }
    const std::int32_t k = OwnerOf(claims, i, plan.objects, workers);
    if (k < 0) {
      // A worker failed, or every worker ended and none took the object.
      const std::size_t gone = static_cast<std::size_t>(-1 - k);
      const int status = gone < workers.size() ? WaitFor(workers[gone]) : -1;
      end(true);
      TellWorkerDied(plan, i, status);
      return WrkEnd::WorkerFailed;
    }
    Worker& w = workers[static_cast<std::size_t>(k)];
    FrameHead h;
    std::span<const char> body;
    if (!NextRecord(workers, static_cast<std::size_t>(k), i, h, body)) {
      const int status = WaitFor(w);
      end(true);
      TellWorkerDied(plan, i, status);
      return WrkEnd::WorkerFailed;
    }
    WrkReader in(body);
    const bool taken = !plan.take || plan.take(i, in);
    const bool replayed = taken || h.flag != 0;
    const bool going = replayed ? Replay(plan, in) : plan.redo && plan.redo(i);
    Took(w, h);
    if (h.flag != 0) {
      // The worker's fatal error: the one process would have ended here.
      end(true);
      notika::MsgFatalStop();
    }
    if (replayed && !in.ok()) {
      // The objects before it were replayed; the run goes no further.
      end(true);
      TellRecordUnreadable(plan, i);
      return WrkEnd::WorkerFailed;
    }
    if (!going || (plan.after && !plan.after(i))) {
      end(true);
      return WrkEnd::Stopped;
    }
  }
  end(false);
  return WrkEnd::Done;
}

}  // namespace kolvanter::session
