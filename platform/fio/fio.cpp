// The unit table and the record formats.
//
// Records on the byte stores of store.h:
//   formatted sequential    text "\n" per record; a "\r" before the "\n" (a
//                           line written on another platform) is not part of
//                           the record;
//   unformatted sequential  [n: uint32 LE] [n bytes] [n: uint32 LE],
//                           n <= 2^31-1;
//   direct access           record k at bytes (k-1)*recl .. k*recl-1.
//
// Position rules, as a sequential file has them:
//   * a sequential write makes its record the last one: whatever followed
//     the position is cut off first;
//   * a read that meets the end returns -1 and leaves the unit after the
//     end of file; a further read there is an error (24) until REWIND or
//     BACKSPACE; BACKSPACE from there steps back over the end of file only;
//   * a read that fails on a damaged record leaves the position unchanged.
// Standard input and output cannot be positioned: REWIND, BACKSPACE and
// ENDFILE on them do nothing or fail as noted at each routine.
#include "platform/fio/fio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <new>

#include "platform/fio/fiostate.h"
#include "platform/fio/store.h"

namespace platform::fio {
namespace {

using detail::Connection;
using detail::FileStore;
using detail::kStdIn;
using detail::kStdOut;
using detail::MemoryStore;
using detail::Preconnection;
using detail::Store;
using detail::StreamStore;
using detail::UniqueFd;
using detail::unitTable;

constexpr std::uint32_t kMaxRecord = 0x7fffffffu;

// The I/O status of the failed write ERR on C; the first on a file is told
// to the program's routine.  A read that had to put out pending writes
// first fails the same way when the disk is full.
int WriteFailed(Connection& c, int err) {
  const int ios = IosFromErrno(err, false, true);
  if (c.writeFailureTold || c.standard || c.memory || unitTable.writeFailure == nullptr) return ios;
  c.writeFailureTold = true;
  unitTable.writeFailure(c.scratch ? std::string() : c.path, ios);
  return ios;
}

int ReadFailed(Connection& c, int err) {
  if (err == ENOSPC || err == EDQUOT) return WriteFailed(c, err);
  return IosFromErrno(err, false, false);
}

int Lookup(int unit, Connection*& c) {
  c = nullptr;
  if (unit <= 0) return kIosBadUnit;
  auto& units = unitTable.units;
  auto it = units.find(unit);
  if (it == units.end()) return kIosNotOpen;
  c = &it->second;
  return kIosOk;
}

std::string AbsoluteName(std::string_view path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return std::string(path);
  return p.lexically_normal().string();
}

bool SameFileId(const Connection& c, const std::string& path) {
  struct stat st {};
  return c.haveId && ::stat(path.c_str(), &st) == 0 && st.st_dev == c.dev && st.st_ino == c.ino;
}

// AHEAD false: the store reads only what is asked for (see Store::ReadOnly).
int ReadExact(Store& s, std::int64_t off, void* dest, std::size_t n, std::size_t& got,
              bool ahead = true) {
  got = 0;
  char* out = static_cast<char*>(dest);
  while (got < n) {
    std::size_t g = 0;
    const std::int64_t at = off + static_cast<std::int64_t>(got);
    if (int err = ahead ? s.Read(at, out + got, n - got, g) : s.ReadOnly(at, out + got, n - got, g))
      return err;
    if (g == 0) break;
    got += g;
  }
  return 0;
}

// Skip n bytes of a stream that cannot be positioned.
int SkipStream(Store& s, std::uint64_t n, bool& shortRead) {
  shortRead = false;
  std::array<char, 4096> sink;
  while (n > 0) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, sink.size()));
    std::size_t got = 0;
    if (int err = ReadExact(s, 0, sink.data(), want, got)) return err;
    if (got < want) {
      shortRead = true;
      return 0;
    }
    n -= got;
  }
  return 0;
}

// Before a sequential write: the record written becomes the last one.
int PrepareSequentialWrite(Connection& c) {
  c.afterEnd = false;
  if (!c.store->Seekable()) return kIosOk;
  std::int64_t size = 0;
  if (int err = c.store->Size(size)) return WriteFailed(c, err);
  if (c.pos < size) {
    if (int err = c.store->Truncate(c.pos)) return WriteFailed(c, err);
  }
  return kIosOk;
}

int CheckSequential(const Connection& c, Form form, bool writing) {
  if (writing && c.readOnly) return kIosReadOnly;
  if (!writing && c.writeOnly) return kIosNotForReading;
  if (c.access != Access::Sequential || c.form != form) return kIosMixedAccess;
  return kIosOk;
}

int CheckDirect(const Connection& c, bool writing, std::int64_t recno, std::size_t bytes,
                std::int64_t& offset) {
  if (writing && c.readOnly) return kIosReadOnly;
  if (c.access != Access::Direct) return kIosMixedAccess;
  if (static_cast<std::uint64_t>(bytes) > static_cast<std::uint64_t>(c.recl))
    return writing ? kIosRecordOverflow : kIosTooMuchData;
  if (recno < 1 || recno - 1 > (std::numeric_limits<std::int64_t>::max() - c.recl) / c.recl)
    return kIosRecordOutside;
  offset = (recno - 1) * c.recl;
  return kIosOk;
}

void PutLength(std::byte* p, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::byte>((n >> (8 * i)) & 0xffu);
}

std::uint32_t GetLength(const std::byte* p) {
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return n;
}

// Open a nameless file that vanishes when it is closed: an unlinked
// temporary, created exclusively so that no other file can stand in for it.
int OpenScratch(UniqueFd& fd) {
  std::vector<std::string> dirs;
  if (const char* t = std::getenv("TMPDIR"); t && *t) dirs.emplace_back(t);
  dirs.emplace_back("/tmp");
  int err = ENOENT;
  for (const std::string& dir : dirs) {
    int f = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (f >= 0) {
      fd = UniqueFd(f);
      return 0;
    }
    err = errno;
    // File systems without unnamed files: create a unique name and unlink it.
    std::string name = dir + "/kvscratchXXXXXX";
    f = ::mkostemp(name.data(), O_CLOEXEC);
    if (f >= 0) {
      ::unlink(name.c_str());
      fd = UniqueFd(f);
      return 0;
    }
    err = errno;
  }
  return err;
}

int OpenNamed(const OpenSpec& spec, UniqueFd& fd, bool& readOnly) {
  readOnly = spec.readOnly || spec.status == OpenStatus::Read;
  int flags = O_CLOEXEC;
  bool mayFallBack = false;  // an existing file we may only read is opened for reading
  switch (spec.status) {
    case OpenStatus::Old:
      flags |= readOnly ? O_RDONLY : O_RDWR;
      mayFallBack = !readOnly;
      break;
    case OpenStatus::New:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
    case OpenStatus::Unknown:
      flags |= (readOnly ? O_RDONLY : O_RDWR) | O_CREAT;
      mayFallBack = !readOnly;
      break;
    case OpenStatus::Read:
      flags |= O_RDONLY;
      break;
    case OpenStatus::Append:
      flags |= O_RDWR;
      break;
    case OpenStatus::Scratch:
      return EINVAL;
  }
  int f;
  do {
    f = ::open(spec.path.c_str(), flags, 0666);
  } while (f < 0 && errno == EINTR);
  if (f < 0 && mayFallBack && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    int saved = errno;
    f = ::open(spec.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0) {
      errno = saved;
    } else {
      readOnly = true;
    }
  }
  if (f < 0) return errno;
  fd = UniqueFd(f);
  return 0;
}

int CloseConnection(Connection& c, bool remove) {
  int err = c.store->Close();
  int ios = err ? WriteFailed(c, err) : kIosOk;
  if (remove && !c.scratch && !c.memory && !c.path.empty()) {
    if (::unlink(c.absPath.c_str()) != 0 && errno != ENOENT && ios == kIosOk)
      ios = IosFromErrno(errno, false, true);
  }
  return ios;
}

}  // namespace

namespace detail {

Connection Preconnection(int unit) {
  Connection c;
  c.standard = true;
  if (unit == kStdIn) {
    c.store = std::make_unique<StreamStore>(stdin, false);
    c.readOnly = true;
  } else {
    c.store = std::make_unique<StreamStore>(stdout, false);
    c.writeOnly = true;
  }
  return c;
}

}  // namespace detail

int IosFromErrno(int err, bool opening, bool writing) {
  switch (err) {
    case 0:
      return kIosOk;
    case ENOENT:
      if (opening) return kIosFileNotFound;
      break;
    case EEXIST:
      if (opening) return kIosExists;
      break;
    case EACCES:
    case EPERM:
      return kIosAccess;
    case EROFS:
    case ETXTBSY:
      return kIosReadOnlyFile;
    case EMFILE:
    case ENFILE:
      return kIosTooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return kIosNoSpace;
    case EISDIR:
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP:
      return kIosBadName;
    case ENOMEM:
      return kIosNoMemory;
    default:
      break;
  }
  if (opening) return kIosOpenFailure;
  return writing ? kIosWrite : kIosRead;
}

int Open(int unit, const OpenSpec& spec) {
  if (unit <= 0) return kIosBadUnit;
  int status = static_cast<int>(spec.status);
  int form = static_cast<int>(spec.form);
  int access = static_cast<int>(spec.access);
  if (status < 0 || status > 5 || form < 0 || form > 1 || access < 0 || access > 1)
    return kIosBadKeyword;
  if (spec.access == Access::Direct && spec.recl <= 0) return kIosBadKeyword;
  bool scratch = spec.status == OpenStatus::Scratch;
  if (!scratch && (spec.path.empty() || spec.path.find('\0') != std::string::npos))
    return kIosBadName;

  auto& units = unitTable.units;
  auto it = units.find(unit);
  if (it != units.end()) {
    // Already connected to this very file: the connection stays as it is.
    if (!scratch && SameFileId(it->second, spec.path)) return kIosOk;
    if (!it->second.standard) CloseConnection(it->second, false);
    units.erase(it);
  }
  // From here on the unit is not connected; 5 and 6 fall back to their
  // standard streams when this open fails.
  auto fail = [&](int ios) {
    if (unit == kStdIn || unit == kStdOut) units[unit] = Preconnection(unit);
    return ios;
  };

  Connection c;
  UniqueFd fd;
  bool readOnly = false;
  int err = scratch ? OpenScratch(fd) : OpenNamed(spec, fd, readOnly);
  if (err) return fail(IosFromErrno(err, true, false));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(IosFromErrno(errno, true, false));
  if (S_ISDIR(st.st_mode)) return fail(kIosBadName);
  if (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode)) {
    c.store = std::make_unique<FileStore>(std::move(fd), static_cast<std::int64_t>(st.st_size));
  } else {
    // Terminals, pipes and devices move their bytes in order.
    if (spec.access == Access::Direct) return fail(kIosOpenClose);
    std::FILE* stream = ::fdopen(fd.get(), readOnly ? "rb" : "r+b");
    if (!stream) return fail(IosFromErrno(errno, true, false));
    fd.release();
    c.store = std::make_unique<StreamStore>(stream, true);
  }
  c.haveId = true;
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  if (!scratch) {
    c.path = spec.path;
    c.absPath = AbsoluteName(spec.path);
  }
  c.form = spec.form;
  c.access = spec.access;
  c.recl = spec.recl;
  c.readOnly = readOnly;
  c.scratch = scratch;
  if (spec.status == OpenStatus::Append && c.store->Seekable()) {
    if (int e = c.store->Size(c.pos)) return fail(IosFromErrno(e, true, false));
  }
  units[unit] = std::move(c);
  return kIosOk;
}

int Close(int unit, bool remove) {
  if (unit <= 0) return kIosBadUnit;
  auto& units = unitTable.units;
  auto it = units.find(unit);
  if (it == units.end()) return kIosOk;
  if (it->second.standard) {
    int err = it->second.store->Flush();
    return err ? IosFromErrno(err, false, true) : kIosOk;
  }
  int ios = CloseConnection(it->second, remove);
  units.erase(it);
  if (unit == kStdIn || unit == kStdOut) units[unit] = Preconnection(unit);
  return ios;
}

bool IsOpen(int unit) {
  Connection* c;
  return Lookup(unit, c) == kIosOk;
}

int UnitOfFile(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return 0;
  std::string name(path);
  std::string abs = AbsoluteName(path);
  for (const auto& [unit, c] : unitTable.units) {
    if (c.path.empty()) continue;
    if (c.absPath == abs || SameFileId(c, name)) return unit;
  }
  return 0;
}

UnitInfo Inquire(int unit) {
  UnitInfo info;
  Connection* c;
  if (Lookup(unit, c) != kIosOk) return info;
  info.open = true;
  info.standardStream = c->standard;
  info.memory = c->memory;
  info.path = c->path;
  info.form = c->form;
  info.access = c->access;
  info.recl = c->recl;
  info.readOnly = c->readOnly;
  info.scratch = c->scratch;
  return info;
}

void SetWriteFailureRoutine(WriteFailureRoutine routine) { unitTable.writeFailure = routine; }

void SetWriteDiversion(WriteDiversion routine) { unitTable.diversion = routine; }

bool WriteFailureTold(int unit) {
  auto it = unitTable.units.find(unit);
  return it != unitTable.units.end() && it->second.writeFailureTold;
}

std::string NameOf(int unit) {
  Connection* c;
  if (Lookup(unit, c) != kIosOk) return {};
  return c->path;
}

// ---- formatted sequential ----------------------------------------------

int WriteLine(int unit, std::string_view text) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (int ios = CheckSequential(*c, Form::Formatted, true)) return ios;
  if (unitTable.diversion != nullptr) return unitTable.diversion(unit, Form::Formatted, text);
  if (int ios = PrepareSequentialWrite(*c)) return ios;
  int err = c->store->Write(c->pos, text.data(), text.size());
  if (!err) err = c->store->Write(c->pos + static_cast<std::int64_t>(text.size()), "\n", 1);
  if (err) return WriteFailed(*c, err);
  c->pos += static_cast<std::int64_t>(text.size()) + 1;
  return kIosOk;
}

int ReadLine(int unit, std::string& text) {
  text.clear();
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (int ios = CheckSequential(*c, Form::Formatted, false)) return ios;
  if (c->afterEnd) return kIosEndOfFileRead;
  std::int64_t consumed = 0;
  if (int err = c->store->ReadLine(c->pos, text, consumed)) {
    text.clear();
    return ReadFailed(*c, err);
  }
  if (consumed == 0) {
    // A terminal may deliver more after an end of file; a file may not.
    c->afterEnd = c->store->Seekable();
    return kIosEof;
  }
  if (static_cast<std::size_t>(consumed) > text.size() && !text.empty() && text.back() == '\r')
    text.pop_back();
  c->pos += consumed;
  return kIosOk;
}

// ---- unformatted sequential --------------------------------------------

int WriteRecord(int unit, std::span<const std::byte> bytes) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (int ios = CheckSequential(*c, Form::Unformatted, true)) return ios;
  if (bytes.size() > kMaxRecord) return kIosRecordOverflow;
  if (unitTable.diversion != nullptr)
    return unitTable.diversion(unit, Form::Unformatted,
                               {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (int ios = PrepareSequentialWrite(*c)) return ios;
  std::byte marker[4];
  PutLength(marker, static_cast<std::uint32_t>(bytes.size()));
  std::int64_t at = c->pos;
  int err = c->store->Write(at, marker, 4);
  if (!err) err = c->store->Write(at + 4, bytes.data(), bytes.size());
  if (!err) err = c->store->Write(at + 4 + static_cast<std::int64_t>(bytes.size()), marker, 4);
  if (err) return WriteFailed(*c, err);
  c->pos = at + 8 + static_cast<std::int64_t>(bytes.size());
  return kIosOk;
}

namespace {

// Read the leading length marker of the record at the position and check
// that the whole record is there (on a file that can be positioned).
int ReadRecordHead(Connection& c, std::uint32_t& len) {
  std::byte marker[4];
  std::size_t got = 0;
  if (int err = ReadExact(*c.store, c.pos, marker, 4, got)) return ReadFailed(c, err);
  if (got == 0) {
    c.afterEnd = c.store->Seekable();
    return kIosEof;
  }
  if (got < 4) return kIosEndOfFileRead;
  len = GetLength(marker);
  if (len > kMaxRecord) return kIosBadStructure;
  if (c.store->Seekable()) {
    std::int64_t size = 0;
    if (int err = c.store->Size(size)) return ReadFailed(c, err);
    if (c.pos + 8 + static_cast<std::int64_t>(len) > size) return kIosEndOfFileRead;
  }
  return kIosOk;
}

// Read `want` bytes of the record body, pass over the rest, check the
// trailing marker and step past the record.
int ReadRecordBody(Connection& c, std::uint32_t len, std::byte* dest, std::size_t want) {
  std::size_t got = 0;
  std::int64_t body = c.pos + 4;
  if (int err = ReadExact(*c.store, body, dest, want, got)) return ReadFailed(c, err);
  if (got < want) return kIosEndOfFileRead;
  if (!c.store->Seekable()) {
    bool shortRead = false;
    if (int err = SkipStream(*c.store, len - want, shortRead)) return ReadFailed(c, err);
    if (shortRead) return kIosEndOfFileRead;
  }
  std::byte marker[4];
  if (int err = ReadExact(*c.store, body + len, marker, 4, got)) return ReadFailed(c, err);
  if (got < 4) return kIosEndOfFileRead;
  if (GetLength(marker) != len) return kIosBadStructure;
  c.pos = body + len + 4;
  return kIosOk;
}

int OpenForRecordRead(int unit, Connection*& c) {
  if (int ios = Lookup(unit, c)) return ios;
  if (int ios = CheckSequential(*c, Form::Unformatted, false)) return ios;
  if (c->afterEnd) return kIosEndOfFileRead;
  return kIosOk;
}

}  // namespace

int ReadRecord(int unit, std::span<std::byte> dest, std::size_t* got) {
  if (got) *got = 0;
  Connection* c;
  if (int ios = OpenForRecordRead(unit, c)) return ios;
  std::uint32_t len = 0;
  if (int ios = ReadRecordHead(*c, len)) return ios;
  std::size_t want = std::min<std::size_t>(len, dest.size());
  if (int ios = ReadRecordBody(*c, len, dest.data(), want)) return ios;
  if (got) *got = want;
  return dest.size() > len ? kIosRecordLength : kIosOk;
}

int ReadRecordAll(int unit, std::vector<std::byte>& record) {
  record.clear();
  Connection* c;
  if (int ios = OpenForRecordRead(unit, c)) return ios;
  std::uint32_t len = 0;
  if (int ios = ReadRecordHead(*c, len)) return ios;
  try {
    record.resize(len);
  } catch (const std::bad_alloc&) {
    return kIosNoMemory;
  }
  int ios = ReadRecordBody(*c, len, record.data(), len);
  if (ios) record.clear();
  return ios;
}

// ---- direct access -----------------------------------------------------

int WriteDirect(int unit, std::int64_t recno, std::span<const std::byte> bytes) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  std::int64_t offset = 0;
  if (int ios = CheckDirect(*c, true, recno, bytes.size(), offset)) return ios;
  if (int err = c->store->Write(offset, bytes.data(), bytes.size())) return WriteFailed(*c, err);
  // Pad a short record with zero bytes.
  static constexpr std::array<char, 4096> zeros{};
  std::int64_t at = offset + static_cast<std::int64_t>(bytes.size());
  std::int64_t end = offset + c->recl;
  while (at < end) {
    std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(end - at, zeros.size()));
    if (int err = c->store->Write(at, zeros.data(), n)) return WriteFailed(*c, err);
    at += static_cast<std::int64_t>(n);
  }
  return kIosOk;
}

int ReadDirect(int unit, std::int64_t recno, std::span<std::byte> dest) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  std::int64_t offset = 0;
  if (int ios = CheckDirect(*c, false, recno, dest.size(), offset)) return ios;
  std::int64_t size = 0;
  if (int err = c->store->Size(size)) return ReadFailed(*c, err);
  if (offset > size - c->recl) return kIosNoRecord;
  std::size_t got = 0;
  if (int err = ReadExact(*c->store, offset, dest.data(), dest.size(), got))
    return ReadFailed(*c, err);
  return got < dest.size() ? kIosNoRecord : kIosOk;
}

namespace {
// The connection of UNIT and the file offset of record RECNO, for a read
// or write of N bytes at byte AT of the record, which must be in the file.
int PartOfRecord(int unit, bool write, std::int64_t recno, std::int64_t at, std::size_t n, Connection*& c,
                 std::int64_t& offset) {
  if (int ios = Lookup(unit, c)) return ios;
  offset = 0;
  if (at < 0 || at > c->recl) return write ? kIosRecordOverflow : kIosTooMuchData;
  if (int ios = CheckDirect(*c, write, recno, static_cast<std::size_t>(at) + n, offset)) return ios;
  std::int64_t size = 0;
  if (int err = c->store->Size(size)) return write ? WriteFailed(*c, err) : ReadFailed(*c, err);
  return offset > size - c->recl ? kIosNoRecord : kIosOk;
}
}  // namespace

int ReadDirectPart(int unit, std::int64_t recno, std::int64_t at, std::span<std::byte> dest) {
  Connection* c = nullptr;
  std::int64_t offset = 0;
  if (int ios = PartOfRecord(unit, false, recno, at, dest.size(), c, offset)) return ios;
  std::size_t got = 0;
  // Parts of records are picked one by one: no read-ahead.
  if (int err = ReadExact(*c->store, offset + at, dest.data(), dest.size(), got, false))
    return ReadFailed(*c, err);
  return got < dest.size() ? kIosNoRecord : kIosOk;
}

int WriteDirectPart(int unit, std::int64_t recno, std::int64_t at, std::span<const std::byte> bytes) {
  Connection* c = nullptr;
  std::int64_t offset = 0;
  if (int ios = PartOfRecord(unit, true, recno, at, bytes.size(), c, offset)) return ios;
  if (int err = c->store->Write(offset + at, bytes.data(), bytes.size())) return WriteFailed(*c, err);
  return kIosOk;
}

int ZeroDirect(int unit, std::int64_t first, std::int64_t last) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (last < first) return kIosOk;
  std::int64_t offset = 0;
  if (int ios = CheckDirect(*c, true, first, 0, offset)) return ios;
  if (int ios = CheckDirect(*c, true, last, 0, offset)) return ios;
  std::int64_t size = 0;
  if (int err = c->store->Size(size)) return WriteFailed(*c, err);
  // Records the file holds, even in part, take zeros where they are.
  const std::int64_t held = std::min(last, size / c->recl + (size % c->recl != 0 ? 1 : 0));
  for (std::int64_t r = first; r <= held; ++r)
    if (int ios = WriteDirect(unit, r, {})) return ios;
  const std::int64_t want = last * c->recl;
  if (size >= want) return kIosOk;
  if (int err = c->store->Grow(want)) return WriteFailed(*c, err);
  return kIosOk;
}

int TrimDirect(int unit, std::int64_t records) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  std::int64_t offset = 0;
  if (int ios = CheckDirect(*c, true, records + 1, 0, offset)) return ios;
  std::int64_t size = 0;
  if (int err = c->store->Size(size)) return WriteFailed(*c, err);
  if (size <= offset) return kIosOk;
  if (int err = c->store->Truncate(offset)) return WriteFailed(*c, err);
  return kIosOk;
}

// ---- positioning -------------------------------------------------------

int Rewind(int unit) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  // The standard streams cannot go back; a rewind of them is ignored.
  if (c->standard) return kIosOk;
  if (int err = c->store->Flush()) return WriteFailed(*c, err);
  c->pos = 0;
  c->afterEnd = false;
  return kIosOk;
}

int Backspace(int unit) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (c->access != Access::Sequential || !c->store->Seekable()) return kIosBackspace;
  if (c->afterEnd) {
    c->afterEnd = false;
    return kIosOk;
  }
  if (c->pos == 0) return kIosOk;
  Store& s = *c->store;
  std::size_t got = 0;
  if (c->form == Form::Unformatted) {
    if (c->pos < 8) return kIosBackspace;
    std::byte marker[4];
    if (ReadExact(s, c->pos - 4, marker, 4, got) || got < 4) return kIosBackspace;
    std::uint32_t len = GetLength(marker);
    if (len > kMaxRecord || static_cast<std::int64_t>(len) + 8 > c->pos) return kIosBackspace;
    std::int64_t start = c->pos - 8 - static_cast<std::int64_t>(len);
    if (ReadExact(s, start, marker, 4, got) || got < 4 || GetLength(marker) != len)
      return kIosBackspace;
    c->pos = start;
    return kIosOk;
  }
  // Formatted: back to the byte after the "\n" that ends the record before
  // the one just passed (a last record may lack its "\n").
  char last = 0;
  if (ReadExact(s, c->pos - 1, &last, 1, got) || got < 1) return kIosBackspace;
  std::int64_t end = last == '\n' ? c->pos - 1 : c->pos;
  char chunk[512];
  while (end > 0) {
    std::int64_t from = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(sizeof chunk));
    std::size_t n = static_cast<std::size_t>(end - from);
    if (ReadExact(s, from, chunk, n, got) || got < n) return kIosBackspace;
    for (std::size_t i = n; i-- > 0;) {
      if (chunk[i] == '\n') {
        c->pos = from + static_cast<std::int64_t>(i) + 1;
        return kIosOk;
      }
    }
    end = from;
  }
  c->pos = 0;
  return kIosOk;
}

int Endfile(int unit) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  if (c->readOnly) return kIosReadOnly;
  if (c->access != Access::Sequential) return kIosEndfile;
  if (!c->store->Seekable()) {
    int err = c->store->Flush();
    return err ? WriteFailed(*c, err) : kIosOk;
  }
  if (int err = c->store->Truncate(c->pos)) return WriteFailed(*c, err);
  c->afterEnd = true;
  return kIosOk;
}

int Flush(int unit) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  int err = c->store->Flush();
  return err ? WriteFailed(*c, err) : kIosOk;
}

int Sync(int unit) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  int err = c->store->Sync();
  return err ? WriteFailed(*c, err) : kIosOk;
}

int WriteInBackground(int unit, bool on) {
  Connection* c;
  if (int ios = Lookup(unit, c)) return ios;
  int err = c->store->Background(on);
  return err ? WriteFailed(*c, err) : kIosOk;
}

void CloseAll() {
  std::vector<int> open;
  for (const auto& entry : unitTable.units) open.push_back(entry.first);
  for (int unit : open) Close(unit);
  std::fflush(stdout);
}

// ---- memory units for tests --------------------------------------------

int OpenMemory(int unit, Form form, std::string initial) {
  if (unit <= 0) return kIosBadUnit;
  if (static_cast<int>(form) < 0 || static_cast<int>(form) > 1) return kIosBadKeyword;
  auto& units = unitTable.units;
  auto it = units.find(unit);
  if (it != units.end()) {
    if (!it->second.standard) CloseConnection(it->second, false);
    units.erase(it);
  }
  Connection c;
  c.store = std::make_unique<MemoryStore>(std::move(initial));
  c.memory = true;
  c.form = form;
  units[unit] = std::move(c);
  return kIosOk;
}

std::string MemoryContents(int unit) {
  Connection* c;
  if (Lookup(unit, c) != kIosOk || !c->memory) return {};
  return static_cast<const MemoryStore&>(*c->store).data();
}

void FioResetForTest() {
  CloseAll();
  unitTable.writeFailure = nullptr;
  unitTable.diversion = nullptr;
  unitTable.units.clear();
  unitTable.Preconnect();
}

}  // namespace platform::fio
