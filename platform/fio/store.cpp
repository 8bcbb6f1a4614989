#include "platform/fio/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(sizeof(off_t) == 8, "file positions must be 64-bit");

namespace platform::fio::detail {

// ---- Store ---------------------------------------------------------------

// Positioned stores read a line piecewise; the read-ahead buffer of a file
// makes the small pieces cheap.
int Store::ReadLine(std::int64_t off, std::string& line, std::int64_t& consumed) {
  line.clear();
  consumed = 0;
  char chunk[512];
  for (;;) {
    std::size_t got = 0;
    if (int err = Read(off + consumed, chunk, sizeof chunk, got)) return err;
    if (got == 0) return 0;
    const char* nl = static_cast<const char*>(std::memchr(chunk, '\n', got));
    std::size_t take = nl ? static_cast<std::size_t>(nl - chunk) : got;
    line.append(chunk, take);
    consumed += static_cast<std::int64_t>(take);
    if (nl) {
      ++consumed;
      return 0;
    }
  }
}

// ---- UniqueFd ------------------------------------------------------------

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  int fd = release();
  // A descriptor is released by close even when it reports EINTR.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

// ---- FileStore -------------------------------------------------------------

namespace {

// The bytes the thread of the background writes is handed are copied into
// its buffers with stores that go past the processor's caches, from this
// many bytes on (a database page goes so, a few changed words of one the
// plain way).
// The buffer was last read by the thread on another processor: a plain
// copy first took each of its lines from there, and filled this
// processor's caches with lines that only the thread reads again, in
// place of what this process works on next.  So a code check at six
// workers, whose process puts out 400 MB to 1 GB of rows, spent a tenth to
// a sixth of its time on that copy, and the whole check ran a fifth to a
// quarter slower.
constexpr std::size_t kPastCachesLeast = 4096;

// N bytes from IN to OUT, past the caches where the processor can do so.
void CopyPastCaches(char* out, const char* in, std::size_t n) {
#if defined(__SSE2__)
  constexpr std::size_t kStore = sizeof(__m128i);
  // Up to the first place the stores can start.
  const auto mis = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(out) % kStore);
  const std::size_t head = std::min(n, mis == 0 ? 0 : kStore - mis);
  std::memcpy(out, in, head);
  std::size_t i = head;
  for (; n - i >= 4 * kStore; i += 4 * kStore) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + kStore));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 2 * kStore));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 3 * kStore));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + kStore), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 2 * kStore), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 3 * kStore), d);
  }
  std::memcpy(out + i, in + i, n - i);
  // Those stores are seen by the thread before the hand-over is.
  _mm_sfence();
#else
  std::memcpy(out, in, n);
#endif
}

}  // namespace

FileStore::~FileStore() { Close(); }

// The thread of the writes in the background and what it is handed.
struct FileStore::Behind {
  // A write of BYTES at OFF, or, where GROW is above 0, the file lengthened
  // from OFF (its size when the job was handed over) by GROW bytes of zeros.
  struct Job {
    std::int64_t off = 0;
    WriteBytes bytes;
    std::int64_t grow = 0;
    std::int64_t End() const { return off + (grow > 0 ? grow : static_cast<std::int64_t>(bytes.size())); }
  };
  FileStore* store = nullptr;
  std::mutex lock;
  std::condition_variable work;  // the thread waits for a job
  std::condition_variable room;  // the store waits for room or for the last job
  std::deque<Job> jobs;          // the head is being written while busy
  std::size_t queued = 0;        // bytes in JOBS
  int failed = 0;                // errno of the head job's failure, not yet told
  // Who waits on ROOM: the store for room (FULL) or for some jobs to be
  // done (REACHING readers); the end of every job is told only to those.
  bool full = false;
  int reaching = 0;
  bool stop = false;
  // The thread sleeps for want of work: the store wakes it once
  // kBehindWake bytes are queued, or before it waits for the thread (Wake).
  // A thread at work takes the next job without being told.
  bool idle = false;
  std::vector<WriteBytes> spare;
  std::thread thread;

  void Run();
  // Before the store waits for the thread (HOLD holds the lock): a thread
  // left asleep with work queued is woken.
  void Wake() {
    if (idle && !jobs.empty()) work.notify_one();
  }
  // The failure, told now: the thread tries again from the failed write on.
  int Told(std::unique_lock<std::mutex>& hold) {
    const int err = std::exchange(failed, 0);
    hold.unlock();
    work.notify_one();
    return err;
  }
};

void FileStore::Behind::Run() {
  std::unique_lock<std::mutex> hold(lock);
  for (;;) {
    idle = true;
    work.wait(hold, [&] { return stop || (!jobs.empty() && failed == 0); });
    idle = false;
    if (jobs.empty() || failed != 0) return;  // stopped
    // The store only adds jobs behind the head: the head stays put meanwhile.
    Job& j = jobs.front();
    hold.unlock();
    std::size_t done = 0;
    int err = 0;
    if (j.grow > 0) {
      // The file is no longer than OFF here: the writes before ended there.
      err = ::ftruncate(store->fd_.get(), static_cast<off_t>(j.off + j.grow)) == 0 ? 0 : errno;
    } else {
      err = WriteAt(store->fd_.get(), j.bytes.data(), j.bytes.size(), j.off, done);
      if (err == 0) store->WroteOut(j.bytes.size());
    }
    hold.lock();
    if (err != 0) {
      // What reached the file stays there; the rest waits to be tried again.
      j.bytes.erase(j.bytes.begin(), j.bytes.begin() + static_cast<std::ptrdiff_t>(done));
      j.off += static_cast<std::int64_t>(done);
      queued -= done;
      failed = err;
    } else {
      queued -= j.bytes.size();
      j.bytes.clear();
      if (j.bytes.capacity() > 0) spare.push_back(std::move(j.bytes));
      jobs.pop_front();
    }
    // A store that waits for room is woken once half of it is free, not
    // at every buffer: each wake-up costs both sides a call of the system.
    if (failed != 0 || jobs.empty() || reaching > 0 || (full && queued <= kBehindRoom / 2)) room.notify_all();
  }
}

void FileStore::BehindEnd::operator()(Behind* b) const {
  if (b == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(b->lock);
    b->stop = true;
  }
  b->work.notify_all();
  if (b->thread.joinable()) b->thread.join();
  delete b;
}

int FileStore::WriteAt(int fd, const char* in, std::size_t n, std::int64_t off, std::size_t& done) {
  done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd, in + done, n - done, static_cast<off_t>(off + static_cast<std::int64_t>(done)));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    done += static_cast<std::size_t>(w);
  }
  return 0;
}

bool FileStore::Hand(std::int64_t off, WriteBytes& bytes, int& err, std::int64_t grow) {
  Behind& b = *behind_;
  std::unique_lock<std::mutex> hold(b.lock);
  if (b.queued >= kBehindRoom) {
    b.full = true;
    b.Wake();
    b.room.wait(hold, [&] { return b.failed != 0 || b.queued <= kBehindRoom / 2; });
    b.full = false;
  }
  if (b.failed != 0) {
    err = b.Told(hold);
    return false;
  }
  b.queued += bytes.size();
  b.jobs.push_back(Behind::Job{off, std::move(bytes), grow});
  bytes.clear();
  if (grow == 0 && !b.spare.empty()) {
    bytes = std::move(b.spare.back());
    b.spare.pop_back();
  }
  // A thread at work finds the job itself; one that waits is woken only
  // once enough is queued.
  const bool wake = b.idle && b.queued >= kBehindWake;
  hold.unlock();
  if (wake) b.work.notify_one();
  return true;
}

int FileStore::FlushWrites() {
  if (wbuf_.empty()) return 0;
  if (behind_) {
    int err = 0;
    return Hand(wpos_, wbuf_, err) ? 0 : err;
  }
  std::size_t done = 0;
  const int err = WriteAt(fd_.get(), wbuf_.data(), wbuf_.size(), wpos_, done);
  if (err != 0) {
    // Keep what did not reach the file, so that a later flush may retry.
    wbuf_.erase(wbuf_.begin(), wbuf_.begin() + static_cast<std::ptrdiff_t>(done));
    wpos_ += static_cast<std::int64_t>(done);
    return err;
  }
  WroteOut(wbuf_.size());
  wbuf_.clear();
  return 0;
}

int FileStore::Settle() {
  if (int err = FlushWrites()) return err;
  if (!behind_) return 0;
  Behind& b = *behind_;
  std::unique_lock<std::mutex> hold(b.lock);
  b.Wake();
  b.room.wait(hold, [&] { return b.failed != 0 || b.jobs.empty(); });
  return b.failed == 0 ? 0 : b.Told(hold);
}

int FileStore::Reach(std::int64_t off, std::size_t n) {
  if (int err = FlushWrites()) return err;
  Behind& b = *behind_;
  const auto overlaps = [&] {
    return std::any_of(b.jobs.begin(), b.jobs.end(), [&](const Behind::Job& j) {
      return j.off < off + static_cast<std::int64_t>(n) && off < j.End();
    });
  };
  std::unique_lock<std::mutex> hold(b.lock);
  ++b.reaching;
  if (overlaps()) b.Wake();
  b.room.wait(hold, [&] { return b.failed != 0 || !overlaps(); });
  --b.reaching;
  return overlaps() ? b.Told(hold) : 0;
}

int FileStore::Background(bool on) {
  if (fd_.get() < 0 || on == static_cast<bool>(behind_)) return 0;
  if (!on) {
    // Kept on while a write fails: nothing handed over is given up here.
    if (int err = Settle()) return err;
    behind_.reset();
    return 0;
  }
  if (int err = FlushWrites()) return err;
  auto b = std::unique_ptr<Behind, BehindEnd>(new Behind);
  b->store = this;
  try {
    b->thread = std::thread([p = b.get()] { p->Run(); });
  } catch (const std::system_error&) {
    return 0;  // no thread to be had: the writes stay in this one
  }
  behind_ = std::move(b);
  return 0;
}

void FileStore::WroteOut(std::size_t n) {
#ifdef SYNC_FILE_RANGE_WRITE
  unstarted_ += static_cast<std::int64_t>(n);
  ++unstartedWrites_;
  if (unstarted_ < kWriteBehind) return;
  const bool large = unstarted_ >= kWriteBehindWrite * unstartedWrites_;
  unstarted_ = 0;
  unstartedWrites_ = 0;
  if (!large) return;
  // A hint: a file system that cannot start the writes now writes them
  // later, as it would have.
  ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  static_cast<void>(n);
#endif
}

int FileStore::Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) {
  return ReadFrom(off, dest, n, got, true);
}

int FileStore::ReadOnly(std::int64_t off, void* dest, std::size_t n, std::size_t& got) {
  return ReadFrom(off, dest, n, got, false);
}

int FileStore::ReadFrom(std::int64_t off, void* dest, std::size_t n, std::size_t& got, bool ahead) {
  got = 0;
  if (fd_.get() < 0) return EBADF;
  // A read may fill the read-ahead buffer: the writes of its bytes too.
  if (int err = behind_ ? Reach(off, std::max(n, kBuffer)) : FlushWrites()) return err;
  if (n == 0) return 0;
  if (off < 0) return EINVAL;
  char* out = static_cast<char*>(dest);
  // Served from the read-ahead buffer when it holds `off`.
  if (off >= rpos_ && off < rpos_ + static_cast<std::int64_t>(rbuf_.size())) {
    std::size_t at = static_cast<std::size_t>(off - rpos_);
    got = std::min(n, rbuf_.size() - at);
    std::memcpy(out, rbuf_.data() + at, got);
    rnext_ = off + static_cast<std::int64_t>(got);
    return 0;
  }
  // Out of the map where it holds them: the writes of these bytes are on
  // the file (above), and the map shows the file's pages.
  if (mapped_.Copy(fd_.get(), out, off, n)) {
    got = n;
    size_ = std::max(size_, off + static_cast<std::int64_t>(got));
    rnext_ = off + static_cast<std::int64_t>(got);
    return 0;
  }
  if (!ahead || n >= kBuffer || off != rnext_) {
    for (;;) {
      ssize_t r = ::pread(fd_.get(), out, n, static_cast<off_t>(off));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return errno;
      got = static_cast<std::size_t>(r);
      size_ = std::max(size_, off + static_cast<std::int64_t>(got));
      rnext_ = off + static_cast<std::int64_t>(got);
      return 0;
    }
  }
  rbuf_.resize(kBuffer);
  ssize_t r;
  do {
    r = ::pread(fd_.get(), rbuf_.data(), kBuffer, static_cast<off_t>(off));
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    int err = errno;
    rbuf_.clear();
    return err;
  }
  rbuf_.resize(static_cast<std::size_t>(r));
  rpos_ = off;
  size_ = std::max(size_, off + static_cast<std::int64_t>(rbuf_.size()));
  got = std::min(n, rbuf_.size());
  std::memcpy(out, rbuf_.data(), got);
  rnext_ = off + static_cast<std::int64_t>(got);
  return 0;
}

int FileStore::Write(std::int64_t off, const void* src, std::size_t n) {
  if (fd_.get() < 0) return EBADF;
  if (n == 0) return 0;
  if (off > std::numeric_limits<std::int64_t>::max() - static_cast<std::int64_t>(n)) return EFBIG;
  rbuf_.clear();
  const char* in = static_cast<const char*>(src);
  bool contiguous = off == wpos_ + static_cast<std::int64_t>(wbuf_.size());
  if (!wbuf_.empty() && (!contiguous || wbuf_.size() + n > kBuffer)) {
    if (int err = FlushWrites()) return err;
  }
  if (wbuf_.empty()) wpos_ = off;
  if (n >= kBuffer && behind_) {
    WriteBytes copy(n);
    CopyPastCaches(copy.data(), in, n);
    int err = 0;
    if (!Hand(off, copy, err)) return err;
  } else if (n >= kBuffer) {
    std::size_t done = 0;
    if (int err = WriteAt(fd_.get(), in, n, off, done)) {
      // The part that was written is in the file.
      size_ = std::max(size_, off + static_cast<std::int64_t>(done));
      return err;
    }
    WroteOut(n);
  } else if (behind_ && n >= kPastCachesLeast) {
    const std::size_t at = wbuf_.size();
    wbuf_.resize(at + n);
    CopyPastCaches(wbuf_.data() + at, in, n);
  } else {
    // Grown uncleared and copied in one piece: an insert through the
    // buffer's allocator would construct the bytes one by one.
    const std::size_t at = wbuf_.size();
    wbuf_.resize(at + n);
    std::memcpy(wbuf_.data() + at, in, n);
  }
  size_ = std::max(size_, off + static_cast<std::int64_t>(n));
  return 0;
}

int FileStore::Size(std::int64_t& size) {
  size = size_;
  return fd_.get() < 0 ? EBADF : 0;
}

int FileStore::Truncate(std::int64_t size) {
  if (fd_.get() < 0) return EBADF;
  if (int err = Settle()) return err;
  rbuf_.clear();
  mapped_.Reset();
  int rc;
  do {
    rc = ::ftruncate(fd_.get(), static_cast<off_t>(size));
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return errno;
  size_ = size;
  return 0;
}

int FileStore::Grow(std::int64_t size) {
  if (fd_.get() < 0) return EBADF;
  std::int64_t now = 0;
  if (int err = Size(now)) return err;
  if (size <= now) return 0;
  rbuf_.clear();
  if (behind_) {
    // In the background the thread lengthens the file in its turn among
    // the writes, so that the caller neither waits for the writes before
    // it nor spends its own time on the system's new blocks.  A full disk
    // cannot be told here then, only at the next call that puts writes
    // out, as a failed write is: so the blocks are not reserved, which
    // would cost the thread a second pass over them before it writes
    // them.  A read of the new part waits for the lengthening as for a
    // write.
    if (int err = FlushWrites()) return err;
    WriteBytes none;
    int err = 0;
    if (!Hand(now, none, err, size - now)) return err;
    size_ = size;
    return 0;
  }
  if (int err = Settle()) return err;
  // The blocks are reserved, not written: they read as zeros.  A file system
  // that cannot reserve them gets a plain lengthening.
  int rc;
  do {
    rc = ::posix_fallocate(fd_.get(), static_cast<off_t>(now), static_cast<off_t>(size - now));
  } while (rc == EINTR);
  if (rc == EOPNOTSUPP || rc == ENOSYS || rc == EINVAL) return Truncate(size);
  if (rc != 0) {
    // A reservation cut short may have lengthened the file: back to its size.
    [[maybe_unused]] const int back = ::ftruncate(fd_.get(), static_cast<off_t>(now));
    return rc;
  }
  size_ = size;
  return 0;
}

int FileStore::Flush() {
  if (fd_.get() < 0) return EBADF;
  return Settle();
}

int FileStore::Sync() {
  if (int err = Flush()) return err;
  int rc;
  do {
    rc = ::fdatasync(fd_.get());
  } while (rc < 0 && errno == EINTR);
  return rc < 0 ? errno : 0;
}

int FileStore::Close() {
  if (fd_.get() < 0) return 0;
  int err = Settle();
  // What could not be written is given up with the thread.
  behind_.reset();
  wbuf_.clear();
  rbuf_.clear();
  mapped_.Reset();
  int cerr = fd_.close();
  return err ? err : cerr;
}

// ---- StreamStore -----------------------------------------------------------

StreamStore::~StreamStore() { Close(); }

int StreamStore::Read(std::int64_t, void* dest, std::size_t n, std::size_t& got) {
  got = 0;
  if (!stream_) return EBADF;
  if (n == 0) return 0;
  got = std::fread(dest, 1, n, stream_);
  if (got < n && std::ferror(stream_)) {
    std::clearerr(stream_);
    return errno ? errno : EIO;
  }
  // A terminal delivers more after an end of file; let a later read try.
  if (got < n) std::clearerr(stream_);
  return 0;
}

int StreamStore::ReadLine(std::int64_t, std::string& line, std::int64_t& consumed) {
  line.clear();
  consumed = 0;
  if (!stream_) return EBADF;
  for (;;) {
    int c = std::getc(stream_);
    if (c == EOF) {
      bool failed = std::ferror(stream_) != 0;
      std::clearerr(stream_);
      if (failed) return errno ? errno : EIO;
      return 0;
    }
    ++consumed;
    if (c == '\n') return 0;
    line.push_back(static_cast<char>(c));
  }
}

int StreamStore::Write(std::int64_t, const void* src, std::size_t n) {
  if (!stream_) return EBADF;
  if (n == 0) return 0;
  if (std::fwrite(src, 1, n, stream_) != n) {
    std::clearerr(stream_);
    return errno ? errno : EIO;
  }
  return 0;
}

int StreamStore::Size(std::int64_t&) { return ESPIPE; }
int StreamStore::Truncate(std::int64_t) { return ESPIPE; }

int StreamStore::Flush() {
  if (!stream_) return EBADF;
  // Flushing an input stream would throw away what was typed ahead.
  if (stream_ == stdin) return 0;
  if (std::fflush(stream_) != 0) {
    std::clearerr(stream_);
    return errno ? errno : EIO;
  }
  return 0;
}

int StreamStore::Close() {
  if (!stream_) return 0;
  int err = 0;
  if (owned_) {
    if (std::fclose(stream_) != 0) err = errno ? errno : EIO;
  } else {
    err = Flush();
  }
  stream_ = nullptr;
  return err;
}

// ---- MemoryStore -----------------------------------------------------------

int MemoryStore::Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) {
  got = 0;
  if (off < 0) return EINVAL;
  if (off >= static_cast<std::int64_t>(data_.size())) return 0;
  got = std::min(n, data_.size() - static_cast<std::size_t>(off));
  std::memcpy(dest, data_.data() + off, got);
  return 0;
}

int MemoryStore::Write(std::int64_t off, const void* src, std::size_t n) {
  if (off < 0) return EINVAL;
  if (static_cast<std::uint64_t>(off) > data_.max_size() - n) return EFBIG;
  std::size_t end = static_cast<std::size_t>(off) + n;
  try {
    if (end > data_.size()) data_.resize(end, '\0');
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return EFBIG;
  }
  if (n) std::memcpy(data_.data() + off, src, n);
  return 0;
}

int MemoryStore::Size(std::int64_t& size) {
  size = static_cast<std::int64_t>(data_.size());
  return 0;
}

int MemoryStore::Truncate(std::int64_t size) {
  if (size < 0) return EINVAL;
  try {
    data_.resize(static_cast<std::size_t>(size), '\0');
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return EFBIG;
  }
  return 0;
}

}  // namespace platform::fio::detail
