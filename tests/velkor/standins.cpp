// STAND-INS FOR THE TESTS ONLY.
//
// Routines of other libraries that the data handling system calls but that
// are not built yet in this tree.  Each group is compiled only while the
// real implementation is missing (see CMakeLists.txt); none of them is part
// of any library.  They do just what these tests need:
//   VK_STANDIN_FIO       unit I/O: memory units, formatted lines, framed
//                        unformatted records, direct-access records
//   VK_STANDIN_SYS       local time and processor time
//   VK_STANDIN_UTIL      AUXTMP, AUXIOE, AuxStrError, AUXREN, AUXUPC
//   VK_STANDIN_REGISTRY  the start-up counter and force switch
//   VK_STANDIN_PAGE      WRLINE and the page state it needs
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/fio/fio.h"
#include "platform/sys/sys.h"
#include "startup/print/zentas.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

#ifdef VK_STANDIN_FIO
namespace platform::fio {
namespace {

// Keeps the open units in one map for the whole process, each with its file contents in memory.
// Open loads an existing file, and a write changes the copy and at once rewrites the whole file
// through Save, so a test can read the file while the unit is still open. Sequential units work on
// records and pos, direct-access units on bytes and recl. The groups below supply clocks, file
// helpers, start-up answers and page output; WRLINE sends its lines back through WriteLine to the
// unit in gPage.
struct Unit {
  bool memory = false;
  std::string path;
  Form form = Form::Formatted;
  Access access = Access::Sequential;
  std::int64_t recl = 0;
  bool scratch = false;
  std::vector<std::string> records;  // lines or record bytes
  std::string bytes;                 // direct-access file contents
  // Index of the next record to read or write, from 0 up to records.size().
  std::size_t pos = 0;
};

// A std::map keeps its elements in place when others are added, so a pointer from Find holds until
// that unit is erased or the map is cleared.
std::map<int, Unit>& Units() {
  static std::map<int, Unit> units;
  return units;
}

std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Load(Unit& u) {
  const std::string all = Slurp(u.path);
  // Direct files stay one block of bytes; the record length is applied at each access.
  if (u.access == Access::Direct) {
    u.bytes = all;
    return;
  }
  if (u.form == Form::Formatted) {
    std::size_t s = 0;
    while (s < all.size()) {
      std::size_t e = all.find('\n', s);
      // A last line without a newline is still taken. A file that ends in a newline gets no extra
      // empty line, because s then equals the size and the loop stops.
      if (e == std::string::npos) e = all.size();
      u.records.push_back(all.substr(s, e - s));
      s = e + 1;
    }
    return;
  }
  std::size_t s = 0;
  while (s + 4 <= all.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, all.data() + s, 4);
    // A record is its 4-byte length, n bytes and the length again, so n = 24 takes 32 bytes. A
    // record cut short ends the load, and those before it are kept.
    if (s + 8 + n > all.size()) break;
    u.records.push_back(all.substr(s + 4, n));
    s += 8 + n;
  }
}

void Save(const Unit& u) {
  if (u.memory || u.scratch) return;
  std::ofstream f(u.path, std::ios::binary | std::ios::trunc);
  if (u.access == Access::Direct) {
    f << u.bytes;
    return;
  }
  for (const std::string& r : u.records) {
    if (u.form == Form::Formatted) {
      f << r << '\n';
    } else {
      // The same length goes before and after the bytes, in the framing that Load expects.
      const std::uint32_t n = static_cast<std::uint32_t>(r.size());
      f.write(reinterpret_cast<const char*>(&n), 4);
      f << r;
      f.write(reinterpret_cast<const char*>(&n), 4);
    }
  }
}

Unit* Find(int unit) {
  auto it = Units().find(unit);
  return it == Units().end() ? nullptr : &it->second;
}

int Put(int unit, std::string record) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  // A sequential write makes its record the last one. With three records and pos at 1, two are
  // dropped and the new one becomes the second. The min keeps resize from adding empty records.
  u->records.resize(std::min(u->pos, u->records.size()));
  u->records.push_back(std::move(record));
  u->pos = u->records.size();
  Save(*u);
  return kIosOk;
}

}  // namespace

int Open(int unit, const OpenSpec& spec) {
  if (unit < 0) return kIosBadUnit;
  // The old unit goes before any check, so after a failed open the number is not connected to
  // anything.
  Units().erase(unit);
  Unit u;
  u.path = spec.path;
  u.form = spec.form;
  u.access = spec.access;
  u.recl = spec.recl;
  u.scratch = spec.status == OpenStatus::Scratch;
  const bool exists = !u.scratch && std::filesystem::exists(u.path);
  switch (spec.status) {
    case OpenStatus::Old:
    case OpenStatus::Read:
      if (!exists) return kIosFileNotFound;
      break;
    case OpenStatus::New:
      if (exists) return kIosExists;
      break;
    default:
      break;
  }
  if (exists) Load(u);
  // Other statuses start at record 0 even when the file was loaded, so their first sequential
  // write replaces the old contents.
  if (spec.status == OpenStatus::Append) u.pos = u.records.size();
  // Creates the empty file right away, so that it exists before the first write.
  if (!u.scratch && !exists) Save(u);
  Units()[unit] = std::move(u);
  return kIosOk;
}

// Nothing needs to be flushed, since the writes have already saved. A unit that is not open closes
// with kIosOk as well.
int Close(int unit, bool) {
  Units().erase(unit);
  return kIosOk;
}

bool IsOpen(int unit) { return Find(unit) != nullptr; }

int WriteLine(int unit, std::string_view text) { return Put(unit, std::string(text)); }

int WriteRecord(int unit, std::span<const std::byte> bytes) {
  return Put(unit, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int ReadRecord(int unit, std::span<std::byte> dest, std::size_t* got) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  if (u->pos >= u->records.size()) return kIosEof;
  const std::string& r = u->records[u->pos];
  // Asking for more than the record holds fails before anything is copied, and pos stays. Asking
  // for less is allowed: the rest of the record is skipped, as pos moves on by a whole record.
  if (dest.size() > r.size()) return kIosRecordLength;
  std::memcpy(dest.data(), r.data(), dest.size());
  if (got != nullptr) *got = dest.size();
  ++u->pos;
  return kIosOk;
}

int WriteDirect(int unit, std::int64_t recno, std::span<const std::byte> bytes) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  // Record numbers count from 1: with recl 512, record 3 starts at byte 1024.
  const std::size_t at = static_cast<std::size_t>((recno - 1) * u->recl);
  if (u->bytes.size() < at + static_cast<std::size_t>(u->recl))
    u->bytes.resize(at + static_cast<std::size_t>(u->recl), '\0');
  // Shorter data leaves the rest of the record as it was, and longer data is cut at recl so that
  // it cannot run into the next record.
  std::memcpy(u->bytes.data() + at, bytes.data(), std::min<std::size_t>(bytes.size(), u->recl));
  Save(*u);
  return kIosOk;
}

int ReadDirect(int unit, std::int64_t recno, std::span<std::byte> dest) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  const std::size_t at = static_cast<std::size_t>((recno - 1) * u->recl);
  // The whole record must lie inside the file; a partial one at the end counts as missing.
  if (recno < 1 || at + static_cast<std::size_t>(u->recl) > u->bytes.size()) return kIosNoRecord;
  std::memcpy(dest.data(), u->bytes.data() + at, std::min<std::size_t>(dest.size(), u->recl));
  return kIosOk;
}

int Rewind(int unit) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  u->pos = 0;
  return kIosOk;
}

int Backspace(int unit) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  if (u->pos > 0) --u->pos;
  return kIosOk;
}

int Endfile(int unit) {
  Unit* u = Find(unit);
  if (u == nullptr) return kIosNotOpen;
  // Drops the records from the current position on, so the file ends where the unit stands.
  u->records.resize(std::min(u->pos, u->records.size()));
  Save(*u);
  return kIosOk;
}

int OpenMemory(int unit, Form form, std::string) {
  Unit u;
  u.memory = true;
  u.form = form;
  Units()[unit] = std::move(u);
  return kIosOk;
}

std::string MemoryContents(int unit) {
  Unit* u = Find(unit);
  if (u == nullptr) return {};
  std::string all;
  for (const std::string& r : u->records) all += r + "\n";
  return all;
}

// Only the units are forgotten; files already written stay on the disk.
void ResetForTest() { Units().clear(); }

}  // namespace platform::fio
#endif

#ifdef VK_STANDIN_SYS
namespace platform::sys {
LocalTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, hence the two corrections.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace platform::sys
#endif

#ifdef VK_STANDIN_UTIL
namespace utilka {
void AUXTMP(std::span<char> text) {
  const char* dir = std::getenv("TMPDIR");
  strlib::AssignPadded(text, std::string(dir ? dir : "/tmp") + "/TMP0001");
}
void AUXIOE(std::int64_t ios, std::span<char> text) {
  strlib::AssignPadded(text, ios == 29 ? "    29:FILE NOT FOUND" : "OPERATING SYSTEM MESSAGE NO.:");
}
void AuxStrError(int error, char* text, int length) {
  // A negative length would turn into a huge size_t in the call below. With a positive one
  // snprintf cuts the text to fit and always ends it with a null.
  if (length <= 0) return;
  std::snprintf(text, static_cast<std::size_t>(length), "%s", std::strerror(error));
}
void AUXREN(std::string_view oldName, std::string_view newName, int& status) {
  // With an error_code the rename reports a failure through status instead of throwing.
  std::error_code ec;
  std::filesystem::rename(std::string(strlib::Trimmed(oldName)),
                          std::string(strlib::Trimmed(newName)), ec);
  status = ec ? 1 : 0;
}
void AUXUPC(std::span<char> text) {
  // toupper is defined only for unsigned char values and EOF, so a negative char must be converted
  // first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
void FilesResetForTest() {}
}  // namespace utilka
#endif

#ifdef VK_STANDIN_REGISTRY
namespace invoka {
strlib::Logical VelkorInitForce() { return strlib::kFalse; }
int VelkorInitCount() { return 0; }
}  // namespace invoka
#endif

#ifdef VK_STANDIN_PAGE
namespace zentas {
void INIPRM() { gPage.unit = 6; }
void INIUNI(int unit) { gPage.unit = unit; }
void WRLINE(std::span<char> text) {
  const std::string_view t = strlib::Trimmed(std::string_view(text.data(), text.size()));
  // The leading blank and at most 131 characters make a line of 132 at most. The status is
  // dropped, so a line for a unit that is not open vanishes silently.
  platform::fio::WriteLine(gPage.unit, " " + std::string(t.substr(0, 131)));
}
void ResetForTest() { gPage.unit = 0; }
}  // namespace zentas
#endif
