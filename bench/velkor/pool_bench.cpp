// Block transfers through the buffer pool against plain positioned reads
// and writes of the same block size on the same file.
//
// 256 MiB move in blocks of 1024 words: sequentially over the whole file,
// and at random over a set of blocks that fits in the pool (so that the
// pool serves them from memory).  Each figure is the best of a few runs;
// the ratio is pool time / plain time.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/strlib.h"
#include "velkor/pool.h"
#include "velkor/velkor.h"
#include "velkor/vkfile.h"

namespace {

using namespace velkor;

constexpr std::int64_t kBlock = 1024;
constexpr std::int64_t kBlocks = 256LL * 1024 * 1024 / (kBlock * 8);  // 32768
constexpr std::int64_t kHot = 512;                                     // 4 MiB
constexpr std::int64_t P = 19;  // MD-file 1
constexpr int kRuns = 3;

double Seconds(const std::function<void()>& f) {
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    best = std::min(best, d.count());
  }
  return best;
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

void Report(std::string_view what, double pool, double plain) {
  using platform::fio::EditF;
  const double mib = 256.0;
  std::string line(what);
  if (line.size() < 34) line.resize(34, ' ');
  Say(line + " pool " + EditF(mib / pool, 8, 1) + " MiB/s   plain " + EditF(mib / plain, 8, 1) +
      " MiB/s   ratio " + EditF(pool / plain, 5, 2));
}

}  // namespace

int main() {
  // The scratch folder goes into the temporary folder that TMPDIR names
  // (/tmp without it).
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "pool_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) {
    std::fprintf(stderr, "no scratch folder\n");
    return 1;
  }
  const std::string dir = tmpl;
  const std::string name = dir + "/bench.dat";
  if (!StartUp(name)) {
    std::fprintf(stderr, "pool set-up failed\n");
    return 1;
  }
  Say("pool: " + Count(vk.NBUF) + " buffers of " + Count(kBlock) + " words; file " + name);
  const int fd = ::open(name.c_str(), O_RDWR);
  if (fd < 0) return 1;

  std::vector<std::int64_t> buf(kBlock);
  for (std::int64_t i = 0; i < kBlock; ++i) buf[static_cast<std::size_t>(i)] = i * 3 + 1;
  const auto poolWrite = [&](std::int64_t b) {
    std::int64_t ip = b * kBlock + 1;
    IBWT02(P, kBlock, buf, ip);
  };
  const auto poolRead = [&](std::int64_t b) {
    std::int64_t ip = b * kBlock + 1;
    IBRD02(P, kBlock, buf, ip);
  };
  const auto plainWrite = [&](std::int64_t b) {
    if (::pwrite(fd, buf.data(), kBlock * 8, b * kBlock * 8) != kBlock * 8) std::abort();
  };
  const auto plainRead = [&](std::int64_t b) {
    if (::pread(fd, buf.data(), kBlock * 8, b * kBlock * 8) != kBlock * 8) std::abort();
  };
  const auto sequential = [&](const std::function<void(std::int64_t)>& op) {
    return [&op]() {
      for (std::int64_t b = 0; b < kBlocks; ++b) op(b);
    };
  };
  std::mt19937_64 rng(12345);
  std::vector<std::int64_t> hot(kBlocks);
  std::vector<std::int64_t> wide(kBlocks);
  for (auto& b : hot) b = static_cast<std::int64_t>(rng() % kHot);
  for (auto& b : wide) b = static_cast<std::int64_t>(rng() % kBlocks);
  const auto random = [&](const std::vector<std::int64_t>& order,
                          const std::function<void(std::int64_t)>& op) {
    return [&order, &op]() {
      for (std::int64_t b : order) op(b);
    };
  };

  // The file exists in full before any timing.
  sequential(plainWrite)();
  pool::Mrc(P) = kBlocks * kBlock;

  Report("sequential write", Seconds(sequential(poolWrite)), Seconds(sequential(plainWrite)));
  Report("sequential read", Seconds(sequential(poolRead)), Seconds(sequential(plainRead)));
  Report("random write, 4 MiB of blocks", Seconds(random(hot, poolWrite)),
         Seconds(random(hot, plainWrite)));
  Report("random read, 4 MiB of blocks", Seconds(random(hot, poolRead)),
         Seconds(random(hot, plainRead)));
  Report("random read, whole file", Seconds(random(wide, poolRead)),
         Seconds(random(wide, plainRead)));
  HCHK02();
  ::close(fd);
  std::filesystem::remove_all(dir);
  platform::fio::CloseAll();
  return vk.IERR == 0 ? 0 : 1;
}
