// The page pool of the model database against plain positioned reads and
// writes of the same blocks on a file of the same size.
//
// A file of 16 MiB and 256 MiB (and 2 GiB with --large) holds records of
// one integer array of 1000 words; the plain side moves the same 4000-byte
// blocks with pwrite and pread.  Cases:
//   seqwrite  every record made and written in address order, then saved
//             (no sync on either side);
//   seqread   the file reopened and every record read in address order;
//   randread  the file reopened and every record read in a random order.
// The common block is 4 MiB, so that every file is larger than the pool;
// the plain side keeps no cache of its own (both go through the system's:
// the pool's reads of a file it has read a few times copy out of a map of
// the file, the plain side asks the system for every block).
// Each figure is the median of three repeats, the two sides taking turns;
// every block read is checked on both sides.  The ratio is pool time /
// plain time.
//
// Usage: ds_pool_bench [folder] [--large] [MiB ...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kWords = 1000;
constexpr std::int32_t kPoolWords = 1 << 20;   // 4 MiB
constexpr int kRepeats = 3;

double Seconds(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ds_pool_bench: %s\n", what);
  std::exit(2);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Word i of record r.
std::int32_t Value(std::int64_t r, std::int32_t i) {
  return static_cast<std::int32_t>((r * 7919 + i * 31 + 1) & 0x7fffffff);
}

// ---- the model database ------------------------------------------------------

struct Pool {
  std::int32_t tab = 0, arr = 0;
  std::vector<std::int32_t> recs;   // addresses in the order made
};

void Open(const std::string& path, bool fresh, Pool& p) {
  using namespace ds;
  DSINIT(10, 4, 4, 8, 3, 6, 6, kPoolWords);
  DsSyncWrites(false);
  std::int32_t mxdir = 10, ierr = 0;
  DSDBFO(9, fresh ? JNEW : JOLD, path, mxdir, ierr);
  if (ierr != 0) Fail("DSDBFO");
  char title[80];
  std::fill(std::begin(title), std::end(title), ' ');
  std::int32_t mxtab = 0, mxfld = 0, msdir = fresh ? JMXMSD : 0;
  DSDIRO(9, 1, fresh ? JNEWRW : JOLDRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
  if (ierr != 0) Fail("DSDIRO");
  DSTAB(p.tab, "BLK", JNONE, "Blocks");
  std::int32_t iktab = JNONE;
  DSFLD(p.arr, "BLK.ARR", JIARF, iktab, JNONE, kWords, JNONE, "");
  DSDIRU(9, 1, 0, 0, ierr);
  if (ierr != 0) Fail("DSDIRU");
}

void Close() {
  std::int32_t ierr = 0;
  ds::DSDBFS(0, 0, ierr);
  if (ierr != 0) Fail("DSDBFS");
}

double PoolWrite(const std::string& path, std::int64_t n, Pool& p) {
  using namespace ds;
  std::remove(path.c_str());
  Open(path, true, p);
  p.recs.clear();
  std::vector<std::int32_t> buf(kWords);
  const auto t0 = Clock::now();
  for (std::int64_t r = 0; r < n; ++r) {
    std::int32_t a = -1, st = 0;
    DSRECN(p.tab, a, st);
    if (st != 0) Fail("DSRECN");
    for (std::int32_t i = 0; i < kWords; ++i) buf[static_cast<std::size_t>(i)] = Value(r, i);
    std::int32_t m = kWords;
    DSIA01(JPUT, p.tab, a, p.arr, buf, kWords, m);
    p.recs.push_back(a);
  }
  std::int32_t ierr = 0;
  DSDIRS(9, 1, 2, ierr);
  if (ierr != 0) Fail("DSDIRS");
  const double t = Seconds(t0);
  Close();
  return t;
}

// ORDER: record numbers in the order to read them.
double PoolRead(const std::string& path, const Pool& made, const std::vector<std::int64_t>& order) {
  using namespace ds;
  Pool p;
  Open(path, false, p);
  std::vector<std::int32_t> buf(kWords);
  // The addresses in the order read, as the plain side has its offsets at
  // hand: a look-up in the table of all, at random, would cost a cache
  // miss a block that the plain side does not pay.
  std::vector<std::int32_t> addr(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) addr[i] = made.recs[static_cast<std::size_t>(order[i])];
  const auto t0 = Clock::now();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::int64_t r = order[i];
    std::int32_t m = 0;
    DSIA01(JGET, p.tab, addr[i], p.arr, buf, kWords, m);
    if (m != kWords || buf[0] != Value(r, 0) || buf[kWords / 2] != Value(r, kWords / 2) ||
        buf[kWords - 1] != Value(r, kWords - 1))
      Fail("pool block read back wrong");
  }
  const double t = Seconds(t0);
  Close();
  return t;
}

// ---- plain reads and writes -----------------------------------------------------

constexpr std::int64_t kBytes = std::int64_t{kWords} * 4;

double PlainWrite(const std::string& path, std::int64_t n) {
  std::remove(path.c_str());
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("open");
  std::vector<std::int32_t> buf(kWords);
  const auto t0 = Clock::now();
  for (std::int64_t r = 0; r < n; ++r) {
    for (std::int32_t i = 0; i < kWords; ++i) buf[static_cast<std::size_t>(i)] = Value(r, i);
    if (::pwrite(fd, buf.data(), kBytes, r * kBytes) != kBytes) Fail("pwrite");
  }
  const double t = Seconds(t0);
  ::close(fd);
  return t;
}

double PlainRead(const std::string& path, const std::vector<std::int64_t>& order) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) Fail("open");
  std::vector<std::int32_t> buf(kWords);
  const auto t0 = Clock::now();
  for (const std::int64_t r : order) {
    if (::pread(fd, buf.data(), kBytes, r * kBytes) != kBytes) Fail("pread");
    if (buf[0] != Value(r, 0) || buf[kWords / 2] != Value(r, kWords / 2) ||
        buf[kWords - 1] != Value(r, kWords - 1))
      Fail("plain block read back wrong");
  }
  const double t = Seconds(t0);
  ::close(fd);
  return t;
}

void RunSize(const std::string& dir, std::int64_t mib) {
  const std::int64_t n = (mib << 20) / kBytes;
  const std::string dbPath = dir + "/ds_pool_bench.MOD";
  const std::string plainPath = dir + "/ds_pool_bench.dat";
  std::vector<std::int64_t> seq(static_cast<std::size_t>(n));
  std::iota(seq.begin(), seq.end(), std::int64_t{0});
  std::vector<std::int64_t> rnd = seq;
  std::shuffle(rnd.begin(), rnd.end(), std::mt19937_64(12345));
  std::vector<double> pw, xw, pr, xr, pq, xq;
  Pool made;
  for (int k = 0; k < kRepeats; ++k) {
    const bool poolFirst = k % 2 == 0;
    auto both = [&](auto pool, auto plain) {
      if (poolFirst) {
        pool();
        plain();
      } else {
        plain();
        pool();
      }
    };
    both([&] { pw.push_back(PoolWrite(dbPath, n, made)); },
         [&] { xw.push_back(PlainWrite(plainPath, n)); });
    both([&] { pr.push_back(PoolRead(dbPath, made, seq)); },
         [&] { xr.push_back(PlainRead(plainPath, seq)); });
    both([&] { pq.push_back(PoolRead(dbPath, made, rnd)); },
         [&] { xq.push_back(PlainRead(plainPath, rnd)); });
  }
  auto line = [&](const char* what, const std::vector<double>& pool, const std::vector<double>& plain) {
    const double a = Median(pool), b = Median(plain);
    std::printf("%8lld %-9s %10.3f %10.3f %8.2f\n", static_cast<long long>(mib), what, a, b, a / b);
  };
  line("seqwrite", pw, xw);
  line("seqread", pr, xr);
  line("randread", pq, xq);
  std::fflush(stdout);
  std::remove(dbPath.c_str());
  std::remove(plainPath.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  bool large = false;
  std::vector<std::int64_t> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--large")
      large = true;
    else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos)
      sizes.push_back(std::atoll(a.c_str()));
    else
      dir = a;
  }
  if (sizes.empty()) sizes = {16, 256};
  if (large && std::find(sizes.begin(), sizes.end(), 2048) == sizes.end()) sizes.push_back(2048);
  std::printf("%d repeats, medians; common block %d MiB; blocks of %d words\n", kRepeats,
              kPoolWords >> 18, kWords);
  std::printf("%8s %-9s %10s %10s %8s\n", "MiB", "case", "pool s", "plain s", "ratio");
  for (const std::int64_t mib : sizes) RunSize(dir, mib);
  return 0;
}
