// Running a damaged MD-file set from open to close, and building the valid
// file set the damage starts from.
//
// The run opens the main file "OLD" as the results-file layer would, reads
// every value the file claims to hold, hands out and writes two small
// areas, and closes.  The data handling system reports what it refuses
// through its error flag; the run records the first such flag and goes on
// where a caller could.  The files live in a scratch folder of the process
// (under TMPDIR), which is the working folder during the run, so that the
// extension record's bare name finds "b.qin".
#include "fuzz/md/mdfuzz.h"

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/fio/fio.h"
#include "startup/msg/msgstate.h"
#include "startup/msg/notika.h"
#include "startup/print/zentas.h"
#include "startup/registry/regstate.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "velkor/account.h"
#include "velkor/cio.h"
#include "velkor/dhs.h"
#include "velkor/interface/qiftool.h"
#include "velkor/mdfile.h"
#include "velkor/mdwrite.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace mdfuzz {

namespace {
constexpr int kPageUnit = 9;
}  // namespace

const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    const char* tmp = ::getenv("TMPDIR");
    std::string templ =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/mdfuzz_XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) return std::filesystem::temp_directory_path();
    // Gone with everything in it at the program's end.
    static const struct Goes {
      std::filesystem::path path;
      ~Goes() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
      }
    } goes{buf.data()};
    return std::filesystem::path(buf.data());
  }();
  return dir;
}

void Fresh() {
  velkor::CioResetForTest();
  velkor::VkResetForTest();
  velkor::QifResetForTest();
  invoka::RegistryResetForTest();
  notika::MsgResetForTest();
  platform::fio::FioResetForTest();
  utilka::FilesResetForTest();
  platform::fio::OpenMemory(6, platform::fio::Form::Formatted);
  platform::fio::OpenMemory(kPageUnit, platform::fio::Form::Formatted);
  zentas::PageResetForTest();
  zentas::INIPRM();
  zentas::INIUNI(kPageUnit);
  int nstars = 5;
  int mstaru = 2;
  notika::MSGINI(6, nstars, mstaru);
}

namespace {

using namespace velkor;

constexpr std::int64_t kUnit = 12;
constexpr std::int64_t kBudget = 20000;     // transfers of one input
constexpr std::int64_t kChunk = 64;         // values moved at once
constexpr std::int64_t kNewSingles = 100;   // values of the two new areas
constexpr std::int64_t kNewDoubles = 50;
// Growth of a file that the run's own writes can explain: the two areas,
// the blocks cleared up to them and the control block, in bytes.
constexpr std::uintmax_t kAllowance = 8 * 64 * kMdFuzzNwr;
// Areas are written only when they begin this many words past the file's
// end at most: clearing the blocks up to an area further out is the file's
// own request, not damage.
constexpr std::int64_t kReach = 16 * kMdFuzzNwr;

constexpr const char* kMain = "a.qin";
constexpr const char* kExtension = "b.qin";

void WriteFile(const std::filesystem::path& p, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::uintmax_t SizeOf(const std::filesystem::path& p) {
  std::error_code ec;
  const std::uintmax_t s = std::filesystem::file_size(p, ec);
  return ec ? 0 : s;
}

// Start the system with two MD-files reserved for a later open; file 2
// prepared as the extension entry of file 1.
bool Start() {
  std::int64_t nwr = kMdFuzzNwr;
  const std::array<std::int64_t, 2> mnws{1, 1};
  const std::array<std::int64_t, 2> cd{10, 11};
  const std::array<std::int64_t, 2> units{0, 0};
  std::int64_t nsf = 0;
  OPEN00(20, 2, nsf, nwr, {}, mnws, cd, units, {});
  if (vk.IERR < 0) return false;
  pool::Word(kBlockLen, 8) = -2 * kBlockLen;
  return true;
}

// MAOP02 of file n under `status`; the status back.
std::string Open(std::int64_t n, std::string_view status, std::string_view name) {
  std::array<char, 512> cname;
  strlib::AssignPadded(cname, name);
  std::array<char, 8> cstatus;
  strlib::AssignPadded(cstatus, status);
  std::int64_t nws = 1;
  MAOP02(n, nws, kUnit, cname, cstatus);
  return std::string(strlib::Trimmed(std::string_view(cstatus.data(), cstatus.size())));
}

struct Run {
  Outcome out;
  std::int64_t steps = 0;

  bool Step() { return ++steps <= kBudget; }
  // Note a negative error flag and clear it; true when there was none.
  bool Clear() {
    if (vk.IERR >= 0) {
      vk.IERR = 0;
      return true;
    }
    if (out.status == 0) out.status = vk.IERR;
    vk.IERR = 0;
    return false;
  }
};

// Read file 1 from its first position in pieces until a read fails: first
// as singles, then as doubles.
void ReadAll(Run& r) {
  std::vector<float> singles(kChunk);
  for (std::int64_t p = 1; r.Step();) {
    MARS02(1, p, kChunk, singles);
    if (!r.Clear()) break;
    r.out.values += kChunk;
  }
  std::vector<double> doubles(kChunk);
  for (std::int64_t p = 1; r.Step();) {
    MARD02(1, p, kChunk, doubles);
    if (!r.Clear()) break;
    r.out.values += kChunk;
  }
}

// Hand out one area of file 1 and write it, when it begins within reach
// of the file's end.
template <class T, class Alloc, class Write>
void WriteArea(Run& r, std::int64_t count, std::int64_t perWord, Alloc alloc, Write write) {
  std::int64_t f = 1;
  const std::int64_t p = alloc(f, count);
  if (!r.Clear() || p <= 0 || f != 1) return;
  const std::int64_t end = static_cast<std::int64_t>(SizeOf(Scratch() / kMain) / 8);
  if ((p - 1) / perWord > end + kReach) return;
  std::vector<T> values(static_cast<std::size_t>(count));
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<T>(k) + T(0.5);
  std::int64_t ip = p;
  write(f, ip, count, values);
  if (r.Clear()) r.out.written += count;
}

void RunOpen(Run& r) {
  if (!Start()) {
    r.Clear();
    return;
  }
  const std::string status = Open(1, "OLD", kMain);
  if (!r.Clear() || status == "ERROR") return;
  r.out.opened = true;
  ReadAll(r);
  WriteArea<float>(r, kNewSingles, 2, IAMS03,
                   [](std::int64_t f, std::int64_t& ip, std::int64_t n, std::span<const float> v) {
                     MAWS02(f, ip, n, v);
                   });
  WriteArea<double>(r, kNewDoubles, 1, IAMD03,
                    [](std::int64_t f, std::int64_t& ip, std::int64_t n,
                       std::span<const double> v) { MAWT02(f, ip, n, v); });
  FLSH02(1);
  r.Clear();
  MACL02(1);
  r.Clear();
  MACL02(2);
  r.Clear();
}

}  // namespace

Outcome RunFileSet(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& dir = Scratch();
  std::uint32_t n = 0;
  if (size >= 4) std::memcpy(&n, data, 4);
  const std::size_t body = size >= 4 ? size - 4 : 0;
  const std::size_t mainSize = std::min<std::size_t>(n, body);
  const std::uint8_t* at = data + (size >= 4 ? 4 : size);
  WriteFile(dir / kMain, at, mainSize);
  std::filesystem::remove(dir / kExtension);
  if (body > mainSize) WriteFile(dir / kExtension, at + mainSize, body - mainSize);

  std::error_code ec;
  const std::filesystem::path back = std::filesystem::current_path(ec);
  std::filesystem::current_path(dir, ec);
  Fresh();
  Run r;
  RunOpen(r);
  Fresh();
  CioResetForTest();
  if (!back.empty()) std::filesystem::current_path(back, ec);

  // Only the run's own writes may make a file longer.
  const std::uintmax_t limit = size + kAllowance;
  for (const char* name : {kMain, kExtension})
    if (SizeOf(dir / name) > limit) __builtin_trap();
  for (const char* name : {kMain, kExtension, "a.qin.bak"})
    std::filesystem::remove(dir / name, ec);
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(e.path(), ec);
  return r.out;
}

namespace {

// Patch an "EXTEND" record over the "IEND" record of the file's control
// records, with the limit `limit` and the name `name`, and put "IEND" after
// it.  The positions are single positions of 4 bytes.
void AddExtendRecord(std::vector<std::uint8_t>& bytes, std::int64_t limit, std::string_view name) {
  std::vector<std::int32_t> p(bytes.size() / 4);
  std::memcpy(p.data(), bytes.data(), 4 * p.size());
  // Find "IEND" as a packed name: count word 2051, then the characters.
  std::size_t at = 0;
  for (std::size_t k = 0; k + 2 < p.size() && k < 2 * kMdFuzzNwr; ++k) {
    char text[8];
    std::memcpy(text, &p[k + 1], 8);
    if (p[k] == 2051 && std::string_view(text, 8) == "IEND    ") {
      at = k;
      break;
    }
  }
  if (at == 0) return;
  const auto name8 = [&](std::size_t k, std::string_view n8) {
    char text[8];
    std::memset(text, ' ', 8);
    std::memcpy(text, n8.data(), std::min<std::size_t>(n8.size(), 8));
    p[k] = 2051;
    std::memcpy(&p[k + 1], text, 8);
  };
  // The name packed: a count word (words + 256 * characters), then the
  // characters four to a word.
  std::vector<std::int32_t> packed((name.size() + 3) / 4 + 1, 0);
  packed[0] = static_cast<std::int32_t>(packed.size() + 256 * name.size());
  std::vector<char> chars(4 * (packed.size() - 1), ' ');
  std::memcpy(chars.data(), name.data(), name.size());
  std::memcpy(&packed[1], chars.data(), chars.size());
  std::size_t k = at;
  name8(k, "EXTEND");
  k += 3;
  const std::size_t L = 5 + packed.size();
  p[k] = static_cast<std::int32_t>(L);
  p[k + 1] = static_cast<std::int32_t>(limit);
  p[k + 2] = p[k + 3] = p[k + 4] = 0;
  for (std::size_t j = 0; j < packed.size(); ++j) p[k + 5 + j] = packed[j];
  k += L;
  name8(k, "IEND");
  p[k + 3] = 5;
  for (std::size_t j = 4; j <= 7; ++j) p[k + j] = 0;
  std::memcpy(bytes.data(), p.data(), 4 * p.size());
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::int64_t Build() {
  if (!Start()) return vk.IERR;
  // The extension: one area of singles.
  Open(2, "NEW", kExtension);
  std::vector<float> s(300);
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = 100.0f + static_cast<float>(k);
  std::int64_t f = 2;
  std::int64_t p = IAMS03(f, static_cast<std::int64_t>(s.size()));
  MAWS02(2, p, static_cast<std::int64_t>(s.size()), s);
  MACL02(2);
  // The main file: singles, then doubles.
  Open(1, "NEW", kMain);
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = 1.0f + 0.25f * static_cast<float>(k);
  f = 1;
  p = IAMS03(f, static_cast<std::int64_t>(s.size()));
  MAWS02(1, p, static_cast<std::int64_t>(s.size()), s);
  std::vector<double> d(200);
  for (std::size_t k = 0; k < d.size(); ++k) d[k] = 1.0e6 + 0.125 * static_cast<double>(k);
  f = 1;
  p = IAMD03(f, static_cast<std::int64_t>(d.size()));
  MAWT02(1, p, static_cast<std::int64_t>(d.size()), d);
  const std::int64_t written = pool::Mrc(kBlockLen);
  MACL02(1);
  if (vk.IERR < 0) return vk.IERR;
  // "a.qin" is limited to its written blocks; further positions are the
  // extension's.
  std::vector<std::uint8_t> a = ReadFile(kMain);
  const std::int64_t limit = (written + kMdFuzzNwr - 1) / kMdFuzzNwr * kMdFuzzNwr;
  AddExtendRecord(a, limit, kExtension);
  std::ofstream(kMain, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(a.data()), static_cast<std::streamsize>(a.size()));
  return 0;
}

}  // namespace

std::int64_t MakeSeed(const std::string& path) {
  const std::filesystem::path& dir = Scratch();
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::absolute(path, ec);
  const std::filesystem::path back = std::filesystem::current_path(ec);
  std::filesystem::current_path(dir, ec);
  Fresh();
  const std::int64_t st = Build();
  Fresh();
  CioResetForTest();
  std::vector<std::uint8_t> input;
  if (st == 0) {
    const std::vector<std::uint8_t> a = ReadFile(kMain);
    const std::vector<std::uint8_t> b = ReadFile(kExtension);
    const std::uint32_t n = static_cast<std::uint32_t>(a.size());
    input.resize(4);
    std::memcpy(input.data(), &n, 4);
    input.insert(input.end(), a.begin(), a.end());
    input.insert(input.end(), b.begin(), b.end());
  }
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(e.path(), ec);
  if (!back.empty()) std::filesystem::current_path(back, ec);
  if (st != 0) return st;
  std::ofstream(target, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  return 0;
}

}  // namespace mdfuzz
