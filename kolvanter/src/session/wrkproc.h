// The worker processes of a run: a public module of the session layer, used
// by the check and fatigue runs (through runs/workers.h) and by the wind
// fatigue analysis, which lies below the runs.
//
// A run whose objects (members, joints) are worked one after another may
// hand them to worker processes forked after the run's set-up.  A worker
// inherits the whole state of the run's process at that moment (the model
// database as read, the settings, the shared areas of the checks) and
// changes only its own copy: it never writes the model database.  For each
// object it keeps a record of what the one process would have done, in
// order: the message lines it showed, the records it wrote to sequential
// files (when the plan says so), and the driver's own events (a row to
// store, a connection booked, ...).  The run's process takes the records in
// the order of the objects and does what they say, so that the rows, the
// messages, the files and the database come out as the one process makes
// them; it alone writes the database and the files.
//
// A worker takes the next few objects not yet taken whenever it is free
// (neighbours, up to 4 at a time unless the run asks for fewer, and at most
// an eighth of a worker's share; the claims are in memory shared with the
// run's process, which so knows whose pipe holds object I's record).  A
// record's head (the object's index, a flag: 0 done, 1 the worker met a
// fatal error; and the record's length) travels over the worker's pipe; its
// bytes go before it into memory the worker shares with the run's process
// alone, which takes them from there without a copy, or, for a record
// longer than a quarter of that memory, over the pipe behind the head.  A
// record whose head has not come is not there.  Each worker has 16 MiB of
// that memory (its pages are taken as they are first written): the run's
// process takes the records in object order, so that while it waits for the
// worker that holds the next object every other worker goes on only as far
// as its room lets it.  A joint of the punching check at 300 load cases is
// a record of 0.1 to 2 MB, and with 4 MiB a worker the workers stood idle
// most of such a run.
//
// The event kinds 'O' (a line of the message output), 'f' (a formatted
// record of a unit) and 'u' (an unformatted record of a unit) belong to
// this module; the drivers use other letters.
//
// A worker that meets a fatal error (a system error message) sends the
// record of the object so far: the run's process shows it and ends through
// the fatal exit, as the one process would.  A worker that dies without a
// record (a signal, no memory) ends the run with a message: the objects
// before it are taken whole, nothing of its object nor of those after it.
//
// A driver whose objects are not wholly independent (a once-only report
// that depends on what the object before reported) can look at the head of
// each record before it is taken (TAKE) and work the object in the run's
// process instead (REDO), from the state the one process would have there.
//
// Before the workers start, every changed page of the database is written
// to the file (not saved: the file's saved state stays that of the one
// process), so that no page a worker inherits is waiting to be written: a
// worker that puts a page out of its memory then has nothing to write.  A
// worker takes the results file's buffer pool over whole at its start,
// which it writes as it reads blocks.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ds/src/dsrec.h"

namespace kolvanter::session {

// The memory each worker shares with the run's process for its records,
// and the longest record that goes there rather than over the pipe.
inline constexpr std::size_t kWrkRingBytes = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t kWrkRingRecordMost = kWrkRingBytes / 4;
// The first bytes of the ring a worker keeps to while its records are
// short beside them.
inline constexpr std::size_t kWrkRingWindowFirst = std::size_t{4} * 1024 * 1024;

// Where a worker's records lie in its ring, as the worker and the run's
// process both reckon them, record by record.  Positions count bytes from
// the start of the run; a record lies whole at RingSpot::at modulo its
// window.
struct WrkRingSpot {
  std::uint64_t at = 0;
  std::size_t window = 0;
};
class WrkRingPlaces {
 public:
  // Where the next record, of N bytes (at most kWrkRingRecordMost), goes.
  WrkRingSpot Next(std::size_t n) const;
  // The next record, of N bytes, put (or taken): the one after it follows.
  void Past(std::size_t n);
  // Whether the record at S, of N bytes, has its room once the run's
  // process has taken the records up to TAKEN (it was placed by Next).
  bool Room(WrkRingSpot s, std::size_t n, std::uint64_t taken) const;
  std::uint64_t End() const { return end_; }

 private:
  std::size_t window_ = kWrkRingWindowFirst;
  std::uint64_t end_ = 0;
  // The window before the last widening (0 before any), and the end of
  // the last record put before it.
  std::size_t narrow_ = 0;
  std::uint64_t narrowEnd_ = 0;
};

// What a worker did for one object, as a sequence of events: a kind letter
// and its values.
class WrkRecord {
 public:
  void Kind(char k) { Fixed(k); }
  void Int(std::int32_t v) { Fixed(v); }
  void Real(float v) { Fixed(v); }
  // A text of any length.
  void Text(std::string_view t) {
    Int(static_cast<std::int32_t>(t.size()));
    Raw(t.data(), t.size());
  }
  // The bytes of V, whose size the reader knows.
  void Raw(const void* v, std::size_t n) {
    if (n == 0) return;
    std::memcpy(Room(n), v, n);
  }
  // The bytes of V over those from AT, which the record holds: a value
  // known only once the object is done, in room kept for it.
  void Put(std::size_t at, const void* v, std::size_t n) {
    if (at > size_ || n > size_ - at) return;
    std::memcpy(bytes_.data() + at, v, n);
  }
  std::size_t Size() const { return size_; }
  void Clear() { size_ = 0; }
  std::span<const char> Bytes() const { return {bytes_.data(), size_}; }

 private:
  // N more bytes at the record's end, to be written: a value of a fixed
  // size goes in as one store, not as an insert into a vector.
  char* Room(std::size_t n) {
    if (bytes_.size() - size_ < n) [[unlikely]]
      Grow(n);
    char* p = bytes_.data() + size_;
    size_ += n;
    return p;
  }
  [[gnu::noinline]] void Grow(std::size_t n) { bytes_.resize(std::max(2 * bytes_.size(), size_ + n)); }
  template <class T>
  void Fixed(T v) {
    std::memcpy(Room(sizeof v), &v, sizeof v);
  }

  // The record is the first SIZE_ bytes; the rest is room kept.
  std::vector<char> bytes_;
  std::size_t size_ = 0;
};

// The events of a record in turn; a read past its end gives zeros and
// makes the reader not ok.
class WrkReader {
 public:
  explicit WrkReader(std::span<const char> b) : b_(b) {}
  bool More() const { return ok_ && at_ < b_.size(); }
  bool ok() const { return ok_; }
  // The record does not hold what its events should: a replay that then
  // ends the run ends it as for a worker that died.
  void Refuse() { ok_ = false; }
  char Kind() { return Fixed<char>(); }
  std::int32_t Int() { return Fixed<std::int32_t>(); }
  float Real() { return Fixed<float>(); }
  std::string_view Text() {
    const std::int32_t n = Int();
    if (n < 0 || static_cast<std::size_t>(n) > b_.size() - at_) {
      ok_ = false;
      return {};
    }
    const std::string_view t(b_.data() + at_, static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    return t;
  }
  void Raw(void* v, std::size_t n) {
    // Nothing to read (an empty array, which may have no storage at all).
    if (n == 0) return;
    if (!ok_ || n > b_.size() - at_) {
      ok_ = false;
      std::memset(v, 0, n);
      return;
    }
    std::memcpy(v, b_.data() + at_, n);
    at_ += n;
    Ahead(n);
  }
  // The next N bytes where they lie in the record, not copied; none, and
  // the reader not ok, past its end.
  std::span<const char> View(std::size_t n) {
    if (!ok_ || n > b_.size() - at_) {
      ok_ = false;
      return {};
    }
    const std::span<const char> v = b_.subspan(at_, n);
    at_ += n;
    Ahead(n);
    return v;
  }

 private:
  // A value of a fixed size, read as one load.
  template <class T>
  T Fixed() {
    T v{};
    if (!ok_ || sizeof v > b_.size() - at_) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, b_.data() + at_, sizeof v);
    at_ += sizeof v;
    return v;
  }

  // A record is read from another process's ring, mostly out of memory
  // rather than the cache, and the processor's own read-ahead stops at each
  // page: as many bytes as were just read (N) are asked for a little way
  // on, so that the reads of a long record do not wait for line after line.
  void Ahead(std::size_t n) const {
    const std::size_t ahead = at_ + kReadAhead, end = std::min(b_.size(), ahead + n);
    for (std::size_t k = ahead; k < end; k += kLine) __builtin_prefetch(b_.data() + k);
  }

  static constexpr std::size_t kReadAhead = 2048, kLine = 64;

  std::span<const char> b_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A new record of the database made by a worker (ds::DsRecordImageMade),
// put into its record, and taken from it in the run's process; false when
// the event does not hold one whole.
void WrkImagePut(WrkRecord& to, const ds::DsRecordImage& image);
bool WrkImageTake(WrkReader& in, ds::DsImageView& image);

// Whether this process is a worker of a run.
bool WrkInWorker();
// The record of the object the worker is at.
WrkRecord& WrkCurrent();

// The longest run of neighbouring objects a worker takes at a time,
// unless its run asks for another (WrkPlan::claimMost).
inline constexpr std::int32_t kWrkClaimMost = 4;
// The length of the next run of objects a worker takes, with LEFT of them
// not yet taken by COUNT workers: an eighth of a worker's share of them,
// at least one and at most MOST.
std::int32_t WrkClaimLength(std::int32_t left, std::int32_t count, std::int32_t most);

// What a run hands to its workers.
struct WrkPlan {
  std::int32_t objects = 0;
  std::int32_t workers = 1;
  // The longest run of neighbouring objects a worker takes at a time.  A
  // run whose objects' records are long and of very unequal cost (the
  // joint check's) takes shorter ones: the run's process, which takes the
  // records in order, then waits less for the worker still at the next.
  std::int32_t claimMost = kWrkClaimMost;
  std::string_view noun;  // "member", for the message of a worker that died
  // Whether a worker's sequential records (every unit) go into its record,
  // to be written by the run's process in turn; otherwise a worker writes
  // no file.
  bool files = false;
  // Whether the workers read many blocks of the results file (the code
  // checks and the fatigue runs): each then takes over the file's buffers
  // whole at its start.  A run that reads few (the wind run) leaves them
  // shared, a page copied only where a block is read into it.
  bool readsResults = true;
  // Whether the run's process stores many rows of the workers' records
  // (the code checks): while the workers crowd the processors, it then
  // keeps one of them for itself, and the workers give way to it.
  bool storesRows = false;
  // Whether the run's process writes database rows from the workers'
  // records (every run but the wind run, which books its records in
  // memory): the database's pages shared at the forks are then made its
  // own beside the workers (ds::DsForkParent).
  bool writesDatabase = true;
  // In a worker: the work of object I.
  std::function<void(std::int32_t)> compute;
  // In the run's process: before the record of object I is taken (the
  // progress step), a driver event of kind KIND, and after the record of
  // object I.  False ends the run there; a record that cannot be read
  // (its reader not ok, or refused by REPLAY) ends it as a worker that
  // died does.
  std::function<bool(std::int32_t)> before;
  std::function<bool(char, WrkReader&)> replay;
  std::function<bool(std::int32_t)> after;
  // When given, in the run's process: the head of the record of object I
  // (what the worker put first); false when the record cannot be taken,
  // and REDO then works object I in this process instead (false ends the
  // run there).  The record of a worker's fatal error is taken whatever
  // TAKE says of its head.
  std::function<bool(std::int32_t, WrkReader&)> take;
  std::function<bool(std::int32_t)> redo;
  // The name of object I, for the message of a worker that died.
  std::function<std::string_view(std::int32_t)> name;
};

enum class WrkEnd : int {
  Done = 0,          // every record taken
  Stopped = 1,       // the run ended it (BEFORE, REPLAY, REDO or AFTER false)
  WorkerFailed = 2,  // a worker died without its record, or sent one not readable (told)
  NotStarted = 3,    // the workers could not be started: nothing done
};

// Who does most of a run's work: its workers alone, or its own process
// too, which stores a row for each object and load case as they come
// (the code checks: RunWorkersBesideRows).
enum class WrkRows { Few, Many };

// The number of workers for a run of N objects with ROWS: the setting, at
// most N; the database's changed pages written first when more than one
// (1 when they cannot be, or when the database is on no file).
std::int32_t WrkWorkers(std::int32_t n, WrkRows rows = WrkRows::Few);
// The two steps of WrkWorkers: the number the setting asks for a run of N
// objects with ROWS (at most N; 1 without a database file), and then,
// where that is more than one, the database's changed pages written
// (false when they cannot be: the run then stays in this process).  The
// caller may do work of its own between them that touches no database.
std::int32_t WrkWorkersWanted(std::int32_t n, WrkRows rows = WrkRows::Few);
bool WrkChangesWritten();

// The run of PLAN over its workers.  Does not return when a worker met a
// fatal error: the run's process ends through the fatal exit.
WrkEnd WrkRun(const WrkPlan& plan);

// Wait for the workers of the last run that are still leaving: the end of
// a session leaves no process of its own behind.
void WrkReapLeft();

// The fewest processors on which a run's process keeps one for itself
// while its workers crowd them (WrkPlan::storesRows), N; 0 gives the
// program's own number back (tests, on machines of few processors).
void WrkOwnProcessorLeastForTest(int n);

}  // namespace kolvanter::session
