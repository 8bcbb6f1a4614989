// The worker processes of a run: a public module of the runs library, used
// by its member and joint drivers and by the fatigue run's member driver.
//
// A run whose objects (members) are checked one after another may hand them
// to worker processes forked after the run's set-up.  A worker inherits the
// whole state of the run's process at that moment (the model database as
// read, the settings, the shared areas of the checks) and changes only its
// own copy: it never writes the model database.  For each object it keeps a
// record of what the one process would have done, in order: the message
// lines it showed, the entries of the run's message list, and the driver's
// own events (a row to store, a member listed, ...).  The run's process
// takes the records in the order of the objects and does what they say, so
// that the rows, the run lists, the messages and the database come out as
// the one process makes them; it alone writes the database.
//
// A worker takes the next few objects not yet taken whenever it is free
// (neighbours, up to 16 at a time and at most an eighth of a worker's share;
// the claims are in memory shared with the run's process, which so knows
// whose pipe holds object I's record).  A record travels
// whole over the worker's pipe, headed by the object's index, a flag (0 done;
// 1 the worker met a fatal error) and the length of what follows.
//
// A worker that meets a fatal error (a system error message) sends the
// record of the object so far: the run's process shows it and ends through
// the fatal exit, as the one process would.  A worker that dies without a
// record (a signal, no memory) ends the run with a message: the objects
// before it are stored whole, nothing of its object nor of those after it.
//
// Before the workers start, the database file is saved, so that no page a
// worker inherits is waiting to be written: a worker that puts a page out of
// its memory then has nothing to write.  A worker takes the results file's
// buffer pool over whole at its start, which it writes as it reads blocks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kolvanter::rowstore {
struct MemberRunContext;
}

namespace kolvanter::runs {

// What a worker did for one object, as a sequence of events: a kind letter
// and its values.  Kinds 'O' (a line of the message output) and 'L' (an
// entry of the run's message list) belong to this module; the drivers use
// other letters.
class WrkRecord {
 public:
  void Kind(char k) { bytes_.push_back(k); }
  void Int(std::int32_t v) { Raw(&v, sizeof v); }
  void Real(float v) { Raw(&v, sizeof v); }
  // A text of any length.
  void Text(std::string_view t) {
    Int(static_cast<std::int32_t>(t.size()));
    Raw(t.data(), t.size());
  }
  // The bytes of V, whose size the reader knows.
  void Raw(const void* v, std::size_t n) {
    const char* p = static_cast<const char*>(v);
    bytes_.insert(bytes_.end(), p, p + n);
  }
  void Clear() { bytes_.clear(); }
  std::span<const char> Bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

// The events of a record in turn; a read past its end gives zeros and
// makes the reader not ok.
class WrkReader {
 public:
  explicit WrkReader(std::span<const char> b) : b_(b) {}
  bool More() const { return ok_ && at_ < b_.size(); }
  bool ok() const { return ok_; }
  char Kind() {
    char k = 0;
    Raw(&k, 1);
    return k;
  }
  std::int32_t Int() {
    std::int32_t v = 0;
    Raw(&v, sizeof v);
    return v;
  }
  float Real() {
    float v = 0.0f;
    Raw(&v, sizeof v);
    return v;
  }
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
    if (!ok_ || n > b_.size() - at_) {
      ok_ = false;
      std::memset(v, 0, n);
      return;
    }
    std::memcpy(v, b_.data() + at_, n);
    at_ += n;
  }

 private:
  std::span<const char> b_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The result slots of positions 1 to NPOS of a row in context C, as the
// row writer reads them: per position the count of values, the values, the
// slots that hold a text with their texts, the outcome and the usage.
// WrkGetRowSlots puts them back, the other text slots "**"; false when the
// record does not hold them whole.
void WrkPutRowSlots(WrkRecord& r, const rowstore::MemberRunContext& c, std::int32_t npos);
bool WrkGetRowSlots(WrkReader& in, rowstore::MemberRunContext& c, std::int32_t npos);

// Whether this process is a worker of a run.
bool WrkInWorker();
// The record of the object the worker is at.
WrkRecord& WrkCurrent();

// What a run hands to its workers.
struct WrkPlan {
  std::int32_t objects = 0;
  std::int32_t workers = 1;
  std::string_view noun;  // "member", for the message of a worker that died
  // In a worker: the work of object I.
  std::function<void(std::int32_t)> compute;
  // In the run's process: before the record of object I is taken (the
  // progress step), a driver event of kind KIND, and after the record of
  // object I.  False ends the run there.
  std::function<bool(std::int32_t)> before;
  std::function<bool(char, WrkReader&)> replay;
  std::function<bool(std::int32_t)> after;
  // The name of object I, for the message of a worker that died.
  std::function<std::string_view(std::int32_t)> name;
};

enum class WrkEnd : int {
  Done = 0,          // every record taken
  Stopped = 1,       // the run ended it (BEFORE, REPLAY or AFTER false)
  WorkerFailed = 2,  // a worker died without its record (told)
  NotStarted = 3,    // the workers could not be started: nothing done
};

// The objects of a run in their order: the records NEXT gives (an
// iterator of the access layer, MEMNXT or JNTNXT) until it gives none.
std::vector<std::int32_t> WrkObjects(void (*next)(std::int32_t&));

// The name of each object of a run over MEMBERS (member records), for
// the plan's NAME.
std::function<std::string_view(std::int32_t)> WrkMemberNames(const std::vector<std::int32_t>& members);

// The number of workers for a run of N objects: the setting, at most N;
// the database file saved first when more than one (1 when it cannot be,
// or when the database is on no file).
std::int32_t WrkWorkers(std::int32_t n);

// The run of PLAN over its workers.  Does not return when a worker met a
// fatal error: the run's process ends through the fatal exit.
WrkEnd WrkRun(const WrkPlan& plan);

}  // namespace kolvanter::runs
