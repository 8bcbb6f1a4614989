// Byte stores behind the units (private to the unit layer).
//
// A unit moves records; a store moves bytes at 64-bit offsets.  Three kinds:
//
//   * FileStore   - a regular file through a POSIX descriptor, with one
//                   write-behind buffer and one read-ahead buffer for reads
//                   in order (a read at another place takes only what it
//                   asks for); every transfer is positioned (pread/pwrite,
//                   or a copy out of a map of the file once it has been read
//                   a few times), so the unit's own position is the only
//                   position there is;
//   * StreamStore - a C stream that cannot be positioned (standard input and
//                   output, pipes, terminals, character devices); offsets are
//                   ignored and bytes move in order;
//   * MemoryStore - a byte string, for tests.
//
// Every call returns 0 or an errno value; a read returns got == 0 at the end.
// Invariant of FileStore: size_ is the file's size as it will be once the
// pending write buffer, and in the background every write and lengthening
// handed over, reach the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fio/filemap.h"

namespace platform::fio::detail {

class Store {
 public:
  virtual ~Store() = default;
  virtual bool Seekable() const = 0;
  virtual int Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) = 0;
  // A read that takes only what it asks for, even where it goes on from the
  // last: for parts of a file picked one by one.
  virtual int ReadOnly(std::int64_t off, void* dest, std::size_t n, std::size_t& got) {
    return Read(off, dest, n, got);
  }
  // One line from `off`, without its "\n".  `consumed` counts the bytes taken
  // including the "\n"; 0 means end of data.
  virtual int ReadLine(std::int64_t off, std::string& line, std::int64_t& consumed);
  virtual int Write(std::int64_t off, const void* src, std::size_t n) = 0;
  virtual int Size(std::int64_t& size) = 0;
  virtual int Truncate(std::int64_t size) = 0;
  // Lengthen the data to SIZE bytes of zeros, with the room for them taken
  // now where the medium can reserve it, so that a full disk is told here
  // and not at a later write into the new part (a file writing in the
  // background lengthens it in its thread instead: see FileStore).
  virtual int Grow(std::int64_t size) { return Truncate(size); }
  virtual int Flush() = 0;
  // Flush and make what was written durable on the medium.
  virtual int Sync() { return Flush(); }
  // Flush and release the resource; the store is unusable afterwards.
  virtual int Close() = 0;
  // Writes in the background on (see FileStore) or off; off puts out what
  // was handed over first and gives the status of a failed write.  A store
  // that writes nothing costly ignores it.
  virtual int Background(bool /*on*/) { return 0; }
};

// Owns one file descriptor.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  ~UniqueFd();
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Close now and report the result (0 or errno).
  int close();

 private:
  int fd_ = -1;
};

// An allocator whose vectors grow without clearing their new bytes: those
// of the writes on their way to a file, which the write fills whole.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  // A new element is default-initialised: a byte is left as it was.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using WriteBytes = std::vector<char, UnclearedAllocator<char>>;

class FileStore final : public Store {
 public:
  FileStore(UniqueFd fd, std::int64_t size) : fd_(std::move(fd)), size_(size) {}
  ~FileStore() override;
  bool Seekable() const override { return true; }
  int Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) override;
  int ReadOnly(std::int64_t off, void* dest, std::size_t n, std::size_t& got) override;
  int Write(std::int64_t off, const void* src, std::size_t n) override;
  int Size(std::int64_t& size) override;
  int Truncate(std::int64_t size) override;
  int Grow(std::int64_t size) override;
  int Flush() override;
  int Sync() override;
  int Close() override;
  // In the background, each buffer of writes (and each write of a buffer's
  // size or more, copied) goes to a thread of the store's own, which puts
  // them on the file in the order given and starts the system's writes as
  // WroteOut does; a thread that ran out of work is woken once a few
  // buffers are handed over again.  Whatever needs the file as written (a
  // read, a change of its size, a flush, a sync, the close) waits for it
  // first; a read waits only for the writes that hold some of its bytes.
  // A write that fails stays at the head, with every one after it, until
  // the store next puts writes out: that call gets the failure, as it would
  // get the failure of its own buffer, and the thread then tries again.  A
  // lengthening of the file goes to the thread the same way, in its turn
  // among the writes and without a reservation of its blocks: a full disk
  // shows at the writes into them, told as any failed write.
  int Background(bool on) override;

 private:
  static constexpr std::size_t kBuffer = 64 * 1024;
  // Bytes handed to the thread and not yet on the file at most: a write
  // past them waits.
  static constexpr std::size_t kBehindRoom = 4 * 1024 * 1024;
  // Bytes handed to a thread that waits for work before it is woken: each
  // wake-up costs the store a call of the system, and the thread keeps
  // writing on its own while it finds work.
  static constexpr std::size_t kBehindWake = kBehindRoom / 8;
  struct Behind;
  struct BehindEnd {
    void operator()(Behind* b) const;
  };
  // Hand BYTES for OFF to the thread, or with GROW above 0 (and no bytes)
  // the file's lengthening from OFF by GROW bytes; false (and the failure
  // in ERR) when a write before them failed, and BYTES were not taken.
  bool Hand(std::int64_t off, WriteBytes& bytes, int& err, std::int64_t grow = 0);
  // Every write put out: the buffer, and in the background what was handed over.
  int Settle();
  // The bytes from OFF for N as written: in the background the writes
  // handed over that hold some of them are put out first, and a failure of
  // one of them is the read's.
  int Reach(std::int64_t off, std::size_t n);
  static int WriteAt(int fd, const char* in, std::size_t n, std::int64_t off, std::size_t& done);
  // Write-behind: once this many bytes have gone to the file since the
  // last start, the system is asked to start writing the file's changed
  // pages to the disk, so that a later sync finds most of them written
  // while the program worked on.  The file's bytes, and what a sync makes
  // durable, are the same.
  static constexpr std::int64_t kWriteBehind = 8 * 1024 * 1024;
  // It is left out where those bytes came in writes of less than this
  // many bytes on average: small writes at random places (a field
  // changed here and there, with a page put out now and then) change far
  // more of the file than they write, and the same blocks again soon
  // after; started every 8 MiB of them, the system wrote the whole file
  // over and over.  Those are left to its own writing-back and to the
  // next sync.
  static constexpr std::int64_t kWriteBehindWrite = 4096;
  int FlushWrites();
  // N bytes went to the file.
  void WroteOut(std::size_t n);
  // A read; AHEAD lets one that goes on from the last fill the read-ahead buffer.
  int ReadFrom(std::int64_t off, void* dest, std::size_t n, std::size_t& got, bool ahead);

  UniqueFd fd_;
  std::int64_t size_;
  WriteBytes wbuf_;
  std::int64_t wpos_ = 0;
  std::int64_t unstarted_ = 0;        // bytes written since the last start of the writes
  std::int64_t unstartedWrites_ = 0;  // and the writes that took them
  std::vector<char> rbuf_;
  std::int64_t rpos_ = 0;
  // Where the last read ended: only a read that goes on from there fills
  // the read-ahead buffer; one elsewhere reads what it asks for.
  std::int64_t rnext_ = 0;
  // The reads copied out of a map of the file, once it is mapped.
  MappedReads mapped_;
  std::unique_ptr<Behind, BehindEnd> behind_;
};

class StreamStore final : public Store {
 public:
  // `owned` streams are closed with the store; standard streams are not.
  StreamStore(std::FILE* stream, bool owned) : stream_(stream), owned_(owned) {}
  ~StreamStore() override;
  bool Seekable() const override { return false; }
  int Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) override;
  int ReadLine(std::int64_t off, std::string& line, std::int64_t& consumed) override;
  int Write(std::int64_t off, const void* src, std::size_t n) override;
  int Size(std::int64_t& size) override;
  int Truncate(std::int64_t size) override;
  int Flush() override;
  int Close() override;

 private:
  std::FILE* stream_;
  bool owned_;
};

class MemoryStore final : public Store {
 public:
  explicit MemoryStore(std::string initial) : data_(std::move(initial)) {}
  bool Seekable() const override { return true; }
  int Read(std::int64_t off, void* dest, std::size_t n, std::size_t& got) override;
  int Write(std::int64_t off, const void* src, std::size_t n) override;
  int Size(std::int64_t& size) override;
  int Truncate(std::int64_t size) override;
  int Flush() override { return 0; }
  int Close() override { return 0; }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

}  // namespace platform::fio::detail
