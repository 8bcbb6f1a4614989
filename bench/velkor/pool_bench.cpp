// Block transfers through the buffer pool against plain positioned reads
// and writes of the same block size on the same file.
//
// A file of 16 MiB, 256 MiB and 2 GiB (or the sizes given) moves in blocks
// of 1024 words: sequentially over the whole file,
// at random over a set of blocks that fits in the pool (so that the pool
// serves them from memory), and at random over the whole file, which is
// far larger than the pool.  Each figure is the median of five repeats in
// this run, after one untimed pass of each side, the pool's and the plain
// repeats taking turns in alternating order; the ratio is pool time /
// plain time.
//
// Every block carries its number and the repeat that wrote it.  Reads check
// the first, a middle and the last word of each block as they go, and each
// case ends with an untimed pass that checks every word; every write repeat
// is followed by an untimed check of every word of the file.  The pool's
// write time includes writing its modified blocks back (CLOS02), so that
// both sides have put the same bytes into the file.  The plain side asks
// the system for every block; the pool's file layer copies the blocks it
// reads out of a map of the file once it has read it a few times.
//
// Each file size runs in a process of its own, so that every size starts
// from the pool as the start-up leaves it.
//
//   pool_bench [MiB ...] [case ...]   cases: seqwrite seqread hotwrite hotread wideread
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "platform/fio/pages.h"
#include "startup/text/strlib.h"
#include "velkor/cio.h"
#include "velkor/mdfile.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace {

using namespace velkor;

constexpr std::int64_t kBlock = 1024;
constexpr std::int64_t kHot = 512;   // 4 MiB
// Blocks of the file in the run under way (256 MiB: 32768).
std::int64_t kBlocks = 32768;
constexpr std::int64_t P = 19;  // MD-file 1
constexpr int kRepeats = 5;

// Word i of block b as repeat `stamp` writes it.
std::int64_t Value(std::int64_t stamp, std::int64_t b, std::int64_t i) {
  return (stamp << 48) ^ (b << 16) ^ (i * 0x9E37 + 1);
}

// One MD-file in pool mode and the pool above it, as the start-up leaves them.
bool StartUp(const std::string& name) {
  vk.IPSWAL = -1;
  vk.IPSWMD = -1;  // no open lines; the transfers below run at the default 0
  vk.nextBlock = 1;
  vk.NMDF = 1;
  std::int64_t limit = 0;
  std::int64_t status = 3;
  if (ICAT00(1, kBlock, limit, 10, name, status, 2) != 0) return false;
  pool::Word(P, 10) = 0;
  pool::Word(P, 12) = 2001;
  pool::Word(P, 13) = kBlock;
  pool::Word(P, 14) = limit;
  pool::Word(P, 15) = 1;
  pool::Word(P, 16) = P;
  pool::Word(P, 17) = P;
  pool::Word(P, 18) = 0;
  vk.nextBlock = 20;
  BUOP01();
  vk.IPSWMD = 0;
  return vk.IERR == 0;
}

// One line on standard output (unit 6).
void Say(const std::string& line) { platform::fio::WriteLine(6, line); }

std::string Count(std::int64_t n) {
  return strlib::TxtFromInt(static_cast<std::int32_t>(n)).value_or("");
}

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "pool_bench: %s\n", why.c_str());
  std::exit(1);
}

class Bench {
 public:
  Bench(int fd) : fd_(fd), buf_(kBlock), stampOf_(kBlocks, 0) {
    std::mt19937_64 rng(12345);
    hot_.resize(kBlocks);
    wide_.resize(kBlocks);
    for (auto& b : hot_) b = static_cast<std::int64_t>(rng() % kHot);
    for (auto& b : wide_) b = static_cast<std::int64_t>(rng() % kBlocks);
    sequential_.resize(kBlocks);
    for (std::int64_t b = 0; b < kBlocks; ++b) sequential_[static_cast<std::size_t>(b)] = b;
  }

  // The whole file written once through the pool before any timing, so
  // that the file's control block knows its length.
  void Prepare() {
    WritePass(true, sequential_);
    Verify();
  }

  void Write(std::string_view what, const std::vector<std::int64_t>& order) {
    Clear();
    const auto [pool, plain] =
        Medians([&] { WritePass(true, order); }, [&] { WritePass(false, order); }, true);
    Report(what, pool, plain);
  }

  void Read(std::string_view what, const std::vector<std::int64_t>& order) {
    Clear();
    const auto [pool, plain] = Medians([&] { ReadPass(true, order, false); },
                                       [&] { ReadPass(false, order, false); }, false);
    ReadPass(true, order, true);
    ReadPass(false, order, true);
    Report(what, pool, plain);
  }

  const std::vector<std::int64_t>& sequential() const { return sequential_; }
  const std::vector<std::int64_t>& hot() const { return hot_; }
  const std::vector<std::int64_t>& wide() const { return wide_; }

 private:
  // Every block of the pool written back and dropped.
  static void Clear() {
    CLOS02();
    if (vk.IERR != 0) Die("pool write-back failed");
  }

  // The median times of the pool's and the plain passes, which take turns
  // so that a change in the machine's load meets both; a write repeat is
  // checked.  One untimed pass of each side comes first: the first pass
  // after a case's set-up also pays for the system's page cache promoting
  // the file's pages that the set-up touched once, which would fall on
  // whichever side went first.  The side that goes first changes from
  // repeat to repeat, so that neither always follows the other.
  std::pair<double, double> Medians(const std::function<void()>& pool,
                                    const std::function<void()>& plain, bool write) {
    std::array<double, kRepeats> tPool{};
    std::array<double, kRepeats> tPlain{};
    const auto time = [&](const std::function<void()>& f) {
      const auto t0 = std::chrono::steady_clock::now();
      f();
      const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
      if (write) Verify();
      return d.count();
    };
    time(pool);
    time(plain);
    for (int r = 0; r < kRepeats; ++r) {
      const auto k = static_cast<std::size_t>(r);
      if (r % 2 == 0) {
        tPool[k] = time(pool);
        tPlain[k] = time(plain);
      } else {
        tPlain[k] = time(plain);
        tPool[k] = time(pool);
      }
    }
    std::sort(tPool.begin(), tPool.end());
    std::sort(tPlain.begin(), tPlain.end());
    return {tPool[kRepeats / 2], tPlain[kRepeats / 2]};
  }

  // Write the blocks of `order` as repeat `stamp_ + 1`; the pool's modified
  // blocks are written back at the end.
  void WritePass(bool pool, const std::vector<std::int64_t>& order) {
    const std::int64_t stamp = ++stamp_;
    for (std::int64_t i = 1; i + 1 < kBlock; ++i) buf_[static_cast<std::size_t>(i)] = Value(stamp, 0, i);
    for (std::int64_t b : order) {
      buf_.front() = Value(stamp, b, 0);
      buf_.back() = Value(stamp, b, kBlock - 1);
      stampOf_[static_cast<std::size_t>(b)] = stamp;
      if (pool) {
        std::int64_t ip = b * kBlock + 1;
        if (IBWT02(P, kBlock, buf_, ip) != kBlock) Die("pool write failed");
      } else if (::pwrite(fd_, buf_.data(), kBlock * 8, b * kBlock * 8) != kBlock * 8) {
        Die("pwrite failed");
      }
    }
    if (pool) Clear();
  }

  void ReadBlock(bool pool, std::int64_t b) {
    if (pool) {
      std::int64_t ip = b * kBlock + 1;
      if (IBRD02(P, kBlock, buf_, ip) != kBlock) Die("pool read failed");
    } else if (::pread(fd_, buf_.data(), kBlock * 8, b * kBlock * 8) != kBlock * 8) {
      Die("pread failed");
    }
  }

  // Read the blocks of `order`, checking three words of each or, when
  // `full`, every word.
  void ReadPass(bool pool, const std::vector<std::int64_t>& order, bool full) {
    for (std::int64_t b : order) {
      ReadBlock(pool, b);
      const std::int64_t s = stampOf_[static_cast<std::size_t>(b)];
      if (full) {
        Check(b, s);
      } else if (buf_.front() != Value(s, b, 0) || buf_[kBlock / 2] != Value(s, 0, kBlock / 2) ||
                 buf_.back() != Value(s, b, kBlock - 1)) {
        Die("block " + std::to_string(b) + " read back wrong");
      }
    }
  }

  void Check(std::int64_t b, std::int64_t s) const {
    for (std::int64_t i = 0; i < kBlock; ++i) {
      const std::int64_t want = Value(s, i == 0 || i == kBlock - 1 ? b : 0, i);
      if (buf_[static_cast<std::size_t>(i)] != want)
        Die("block " + std::to_string(b) + " word " + std::to_string(i) + " wrong");
    }
  }

  // Every word of the file, read plainly.
  void Verify() {
    for (std::int64_t b = 0; b < kBlocks; ++b) {
      ReadBlock(false, b);
      Check(b, stampOf_[static_cast<std::size_t>(b)]);
    }
  }

  static void Report(std::string_view what, double pool, double plain) {
    using platform::fio::EditF;
    const double mib = static_cast<double>(kBlocks) * kBlock * 8 / 1048576.0;
    std::string line(what);
    if (line.size() < 34) line.resize(34, ' ');
    Say(line + " pool " + EditF(mib / pool, 8, 1) + " MiB/s   plain " + EditF(mib / plain, 8, 1) +
        " MiB/s   ratio " + EditF(pool / plain, 5, 2));
  }

  int fd_;
  std::vector<std::int64_t> buf_;
  std::vector<std::int64_t> stampOf_;  // the repeat that last wrote each block
  std::int64_t stamp_ = 0;
  std::vector<std::int64_t> sequential_, hot_, wide_;
};

// The whole benchmark on a file of kBlocks blocks.
int RunSize(const std::vector<std::string>& cases) {
  const auto wanted = [&](std::string_view name) {
    return cases.empty() || std::find(cases.begin(), cases.end(), name) != cases.end();
  };
  // The scratch folder goes into the temporary folder that TMPDIR names
  // (/tmp without it).
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "pool_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const std::string dir = tmpl;
  const std::string name = dir + "/bench.dat";
  if (!StartUp(name)) Die("pool set-up failed");
  Say("file of " + Count(kBlocks * kBlock * 8 / 1048576) + " MiB; pool: " + Count(vk.NBUF) +
      " buffers of " + Count(kBlock) + " words; file " + name);
  const int fd = ::open(name.c_str(), O_RDWR);
  if (fd < 0) Die("cannot open " + name);

  Bench bench(fd);
  bench.Prepare();
  // Whether the system granted large pages for the pool's words; on normal
  // pages hits cost more.
  Say(std::string("control array on large pages: ") +
      (platform::fio::OnLargePages(vk.control.data(), vk.control.size() * 8) ? "yes" : "no"));
  if (wanted("seqwrite")) bench.Write("sequential write", bench.sequential());
  if (wanted("seqread")) bench.Read("sequential read", bench.sequential());
  if (wanted("hotwrite")) bench.Write("random write, 4 MiB of blocks", bench.hot());
  if (wanted("hotread")) bench.Read("random read, 4 MiB of blocks", bench.hot());
  if (wanted("wideread")) bench.Read("random read, whole file", bench.wide());
  // Whether the pool's reads of the file were copies out of a map of it
  // (the plain side always asks the system).
  const auto it = cioFiles.open.find(static_cast<int>(C(pool::Indu(P) + 6)));
  Say(std::string("pool's reads through a map of the file: ") +
      (it != cioFiles.open.end() && it->second.mapped.Mapped() ? "yes" : "no"));
  HCHK02();
  ::close(fd);
  std::filesystem::remove_all(dir);
  platform::fio::CloseAll();
  return vk.IERR == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::int64_t> sizes;
  std::vector<std::string> cases;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos)
      sizes.push_back(std::stoll(a));
    else
      cases.push_back(a);
  }
  if (sizes.empty()) sizes = {16, 256, 2048};
  int status = 0;
  for (const std::int64_t mib : sizes) {
    if (mib < 8) Die("a file of at least 8 MiB");
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) Die("fork failed");
    if (child == 0) {
      kBlocks = mib * 1048576 / (kBlock * 8);
      std::exit(RunSize(cases));
    }
    int ws = 0;
    if (::waitpid(child, &ws, 0) != child || !WIFEXITED(ws) || WEXITSTATUS(ws) != 0) status = 1;
  }
  return status;
}
