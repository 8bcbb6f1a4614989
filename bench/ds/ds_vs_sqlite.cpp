// One workload, run on the model database and on SQLite in the same
// process on equal terms: records with an 8-character key, three integers
// and two reals, created in random key order; every key looked up and every
// value of its record read; one field of every record changed (found by
// its key); the file closed, reopened and every record read and checked.
// Each phase ends with what makes its work last: a save of the directory,
// a commit of SQLite's transaction.
//
// SQLite is set up as one would for this job: the key is the primary key of
// a table WITHOUT ROWID, statements are prepared once with static binds,
// the file is locked exclusively, and each phase is one transaction.  Both
// sides get the same cache memory, in two sizes: one that holds the whole
// model (twice the larger of the two files) and one an eighth of the model
// database file (never below the smallest cache the model database runs
// in); on the model database's side that memory holds its common block and
// the keys and prints of leaves its searches keep beside it.  The durability
// pairs:
//   no sync      the model database without syncing; SQLite with
//                synchronous OFF and its journal in memory;
//   sync         the model database syncing at every save; SQLite in WAL
//                mode with synchronous FULL (a sync at every commit);
//   sync/NORMAL  the same model database runs against SQLite in WAL mode
//                with synchronous NORMAL, for reference.
// Each run is repeated RUNS times; the median of each phase is shown with
// the ratio model database / SQLite and the model database's time per
// record.
//
// Usage: ds_vs_sqlite [records] [folder] [runs] [cache MiB]
//        ds_vs_sqlite --sweep [folder] [runs] [records,records,...]
// A cache given in MiB (a fraction of one too, never below the smallest
// cache, 0.1875 MiB) replaces the two sizes with that one.  The sweep
// (by default 10,000 to 1,000,000 records, three runs) prints one line per
// number of records, cache and pair: the ratio of every phase and the
// model database's cost per record of every phase.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsstate.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes of cache on each side in the run under way.
std::int64_t cacheBytes = 32 << 20;

double Seconds(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string KeyOf(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%07d", i);
  return b;
}

constexpr int kPhases = 4;
const char* const kPhaseNames[kPhases] = {"create", "look up, read all", "change one field",
                                          "reopen, read all"};

std::int64_t FileBytes(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// The records a scan of the reopen has met, a bit each: the bits stay in
// the processor's cache whatever order a side gives its records in (a
// byte each missed it at nearly every record at a million records where
// the order was not the keys').
class Seen {
 public:
  explicit Seen(std::size_t n) : bits_((n + 63) / 64, 0) {}
  // Whether record V was met before; it is met now.
  bool Again(int v) {
    std::uint64_t& w = bits_[static_cast<std::size_t>(v) / 64];
    const std::uint64_t b = std::uint64_t{1} << (v % 64);
    const bool was = (w & b) != 0;
    w |= b;
    return was;
  }

 private:
  std::vector<std::uint64_t> bits_;
};

struct Times {
  double phase[kPhases] = {0, 0, 0, 0};
  std::int64_t bytes = 0;   // the file at the end
};

// SQLite's durability settings of a pair.
enum class Durability { Off, WalFull, WalNormal };

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ds_vs_sqlite: %s\n", what);
  std::exit(2);
}

// ---- the model database ---------------------------------------------------------

struct DsSchema {
  std::int32_t tab = 0, key = 0, i1 = 0, i2 = 0, i3 = 0, r1 = 0, r2 = 0;
};

DsSchema DeclareDs() {
  using namespace ds;
  DsSchema s;
  DSTAB(s.tab, "BEN", JNONE, "Benchmark table");
  auto field = [](std::int32_t& id, const char* name, std::int32_t kind, std::int32_t lblck,
                  std::int32_t lsfld) {
    std::int32_t iktab = kind == JCKEY ? 0 : JNONE;
    DSFLD(id, name, kind, iktab, lblck, JNONE, lsfld, "");
  };
  field(s.key, "BEN.KEY", JCKEY, 1000, 8);
  field(s.i1, "BEN.I1", JIVAR, JNONE, JNONE);
  field(s.i2, "BEN.I2", JIVAR, JNONE, JNONE);
  field(s.i3, "BEN.I3", JIVAR, JNONE, JNONE);
  field(s.r1, "BEN.R1", JRVAR, JNONE, JNONE);
  field(s.r2, "BEN.R2", JRVAR, JNONE, JNONE);
  return s;
}

// Words of the keys the searches hold beside the common block: the most
// that a run held (ProbeWordsHeld), and what the measured runs leave them
// of the cache memory (-1: not known yet, the share the library allows
// them at most).
std::int64_t ProbeWordsHeld() {
  std::int64_t w = 0;
  for (const auto& k : ds::dsstate.keyProbes)
    w += static_cast<std::int64_t>(k.keys.size() + 2 * k.held.size() + 2 * k.sought.size()) +
         k.leafWords;
  return w;
}
std::int64_t probeWordsSeen = 0;
std::int64_t probeReserve = -1;

void NoteProbes() {
  const std::int64_t held = ProbeWordsHeld();
  probeWordsSeen = std::max(probeWordsSeen, held);
  if (probeReserve >= 0 && held > probeReserve) Fail("the searches held more keys than their room");
}

// The fewest words of a common block in which this workload runs: six
// pages, the block's own tables and the directory's administration area
// among them (with five it stops for want of pages).
constexpr double kFewestBlockWords = 6 * 4096;

void OpenDs(const std::string& path, bool fresh, bool sync, DsSchema& s) {
  using namespace ds;
  // The common block and the keys and prints the searches hold beside it
  // share the cache memory; where their room would leave the block fewer
  // pages than it needs, they get what the block leaves.
  const double words = static_cast<double>(cacheBytes) / 4;
  const double block = probeReserve >= 0
                           ? std::max(words - static_cast<double>(probeReserve), kFewestBlockWords)
                           : words / (1 + ds::kProbeShare);
  DSINIT(10, 4, 4, 8, 3, 6, 6, static_cast<std::int32_t>(block));
  if (probeReserve >= 0)
    ds::dsstate.probeBudget =
        std::min(probeReserve, static_cast<std::int64_t>(std::max(words - block, 0.0)));
  DsSyncWrites(sync);
  std::int32_t mxdir = 10, ierr = 0;
  DSDBFO(9, fresh ? JNEW : JOLD, path, mxdir, ierr);
  if (ierr != 0) Fail("DSDBFO");
  char title[80];
  std::fill(std::begin(title), std::end(title), ' ');
  // The largest data space: a million records with their key index pass
  // the default one.
  std::int32_t mxtab = 0, mxfld = 0, msdir = fresh ? JMXMSD : 0;
  DSDIRO(9, 1, fresh ? JNEWRW : JOLDRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
  if (ierr != 0) Fail("DSDIRO");
  s = DeclareDs();
  DSDIRU(9, 1, 0, 0, ierr);
  if (ierr != 0) Fail("DSDIRU");
}

void SaveDs() {
  std::int32_t ierr = 0;
  ds::DSDIRS(9, 1, 2, ierr);
  if (ierr != 0) Fail("DSDIRS");
}

Times RunDs(const std::string& path, bool sync, const std::vector<int>& order,
            const std::vector<int>& probe) {
  using namespace ds;
  Times t;
  DsSchema s;
  std::remove(path.c_str());
  OpenDs(path, true, sync, s);
  const auto n = static_cast<std::int32_t>(order.size());

  auto t0 = Clock::now();
  for (int i : order) {
    std::int32_t a = -1, st = 0;
    DSRECN(s.tab, a, st);
    if (st != 0) Fail("DSRECN");
    std::string key = KeyOf(i);
    std::int32_t nchr = 8, v1 = i, v2 = 2 * i, v3 = 3 * i;
    float r1 = static_cast<float>(i) * 0.5f, r2 = -static_cast<float>(i);
    DSCV01(JPUT, s.tab, a, s.key, key, nchr);
    DSIV03(JPUT, s.tab, a, s.i1, v1, s.i2, v2, s.i3, v3);
    DSRV02(JPUT, s.tab, a, s.r1, r1, s.r2, r2);
  }
  SaveDs();
  t.phase[0] = Seconds(t0);

  t0 = Clock::now();
  for (int i : probe) {
    std::int32_t ipos = 0, a = -1, v1 = 0, v2 = 0, v3 = 0;
    float r1 = 0, r2 = 0;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    if (a == -1) Fail("DSKEYC");
    DSIV03(JGET, s.tab, a, s.i1, v1, s.i2, v2, s.i3, v3);
    DSRV02(JGET, s.tab, a, s.r1, r1, s.r2, r2);
    if (v1 != i || v2 != 2 * i || v3 != 3 * i || r1 != static_cast<float>(i) * 0.5f ||
        r2 != -static_cast<float>(i))
      Fail("looked-up value");
  }
  NoteProbes();
  SaveDs();
  t.phase[1] = Seconds(t0);

  t0 = Clock::now();
  for (int i : probe) {
    std::int32_t ipos = 0, a = -1, v = i + 7;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    if (a == -1) Fail("DSKEYC");
    DSIV01(JPUT, s.tab, a, s.i2, v);
  }
  NoteProbes();
  SaveDs();
  t.phase[2] = Seconds(t0);

  t0 = Clock::now();
  std::int32_t ierr = 0;
  DSDBFS(0, 0, ierr);
  if (ierr != 0) Fail("DSDBFS");
  OpenDs(path, false, sync, s);
  std::int32_t a = -1, count = 0;
  Seen seen(order.size());
  for (DSADAD(s.tab, JALLNX, a); a != -1; DSADAD(s.tab, JALLNX, a)) {
    char key[8];
    std::int32_t nchr = 0, v1 = 0, v2 = 0, v3 = 0;
    float r1 = 0, r2 = 0;
    DSCV01(JGET, s.tab, a, s.key, key, nchr);
    DSIV03(JGET, s.tab, a, s.i1, v1, s.i2, v2, s.i3, v3);
    DSRV02(JGET, s.tab, a, s.r1, r1, s.r2, r2);
    if (v1 < 0 || v1 >= n || seen.Again(v1) || std::memcmp(key, KeyOf(v1).data(), 8) != 0 ||
        v2 != v1 + 7 || v3 != 3 * v1 || r1 != static_cast<float>(v1) * 0.5f ||
        r2 != -static_cast<float>(v1))
      Fail("model database record read back wrong");
    ++count;
  }
  t.phase[3] = Seconds(t0);
  if (count != n) Fail("record count");
  DSDBFS(0, 0, ierr);
  t.bytes = FileBytes(path);
  std::remove(path.c_str());
  std::remove((path + ".bak").c_str());
  return t;
}

// ---- SQLite -----------------------------------------------------------------------

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) Fail(err ? err : sql);
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
  return st;
}

// A map longer than the largest file of a sweep.
constexpr std::int64_t kSqliteMapBytes = std::int64_t{1} << 30;

// The number that a pragma gives back.
std::int64_t PragmaNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = Prepare(db, sql);
  const std::int64_t v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  return v;
}

sqlite3* OpenSqlite(const std::string& path, Durability d) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("sqlite3_open");
  const std::string cache = "PRAGMA cache_size=-" + std::to_string(cacheBytes / 1024);
  Exec(db, cache.c_str());
  Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  // Its reads copy out of a map of the file, as the model database's do
  // once its file has been read a few times.
  Exec(db, ("PRAGMA mmap_size=" + std::to_string(kSqliteMapBytes)).c_str());
  if (PragmaNumber(db, "PRAGMA mmap_size") < kSqliteMapBytes) Fail("SQLite gives no map of its file");
  switch (d) {
    case Durability::Off:
      Exec(db, "PRAGMA journal_mode=MEMORY");
      Exec(db, "PRAGMA synchronous=OFF");
      break;
    case Durability::WalFull:
      Exec(db, "PRAGMA journal_mode=WAL");
      Exec(db, "PRAGMA synchronous=FULL");
      break;
    case Durability::WalNormal:
      Exec(db, "PRAGMA journal_mode=WAL");
      Exec(db, "PRAGMA synchronous=NORMAL");
      break;
  }
  return db;
}

void RemoveSqlite(const std::string& path) {
  for (const char* tail : {"", "-wal", "-shm", "-journal"}) std::remove((path + tail).c_str());
}

// A key in a buffer that stays put while a statement runs (a static bind).
struct KeyBuffer {
  char text[16];
  const char* Set(int i) {
    std::snprintf(text, sizeof text, "K%07d", i);
    return text;
  }
};

void Step(sqlite3_stmt* st, int want, const char* what) {
  if (sqlite3_step(st) != want) Fail(what);
}

Times RunSqlite(const std::string& path, Durability d, const std::vector<int>& order,
                const std::vector<int>& probe) {
  Times t;
  RemoveSqlite(path);
  sqlite3* db = OpenSqlite(path, d);
  Exec(db,
       "CREATE TABLE ben(k TEXT PRIMARY KEY, i1 INTEGER, i2 INTEGER, i3 INTEGER, r1 REAL, "
       "r2 REAL) WITHOUT ROWID");
  KeyBuffer kb;

  auto t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* ins = Prepare(db, "INSERT INTO ben VALUES(?,?,?,?,?,?)");
  for (int i : order) {
    sqlite3_bind_text(ins, 1, kb.Set(i), 8, SQLITE_STATIC);
    sqlite3_bind_int(ins, 2, i);
    sqlite3_bind_int(ins, 3, 2 * i);
    sqlite3_bind_int(ins, 4, 3 * i);
    sqlite3_bind_double(ins, 5, static_cast<float>(i) * 0.5f);
    sqlite3_bind_double(ins, 6, -static_cast<float>(i));
    Step(ins, SQLITE_DONE, "insert");
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  Exec(db, "COMMIT");
  t.phase[0] = Seconds(t0);

  t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* sel = Prepare(db, "SELECT i1, i2, i3, r1, r2 FROM ben WHERE k=?");
  for (int i : probe) {
    sqlite3_bind_text(sel, 1, kb.Set(i), 8, SQLITE_STATIC);
    Step(sel, SQLITE_ROW, "select");
    if (sqlite3_column_int(sel, 0) != i || sqlite3_column_int(sel, 1) != 2 * i ||
        sqlite3_column_int(sel, 2) != 3 * i ||
        sqlite3_column_double(sel, 3) != static_cast<float>(i) * 0.5f ||
        sqlite3_column_double(sel, 4) != -static_cast<float>(i))
      Fail("sqlite looked-up value");
    sqlite3_reset(sel);
  }
  sqlite3_finalize(sel);
  Exec(db, "COMMIT");
  t.phase[1] = Seconds(t0);

  t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* upd = Prepare(db, "UPDATE ben SET i2=? WHERE k=?");
  for (int i : probe) {
    sqlite3_bind_int(upd, 1, i + 7);
    sqlite3_bind_text(upd, 2, kb.Set(i), 8, SQLITE_STATIC);
    Step(upd, SQLITE_DONE, "update");
    if (sqlite3_changes(db) != 1) Fail("update changed no row");
    sqlite3_reset(upd);
  }
  sqlite3_finalize(upd);
  Exec(db, "COMMIT");
  t.phase[2] = Seconds(t0);

  t0 = Clock::now();
  sqlite3_close(db);
  db = OpenSqlite(path, d);
  Exec(db, "BEGIN");
  sqlite3_stmt* all = Prepare(db, "SELECT k, i1, i2, i3, r1, r2 FROM ben");
  const int n = static_cast<int>(order.size());
  Seen seen(order.size());
  int count = 0;
  while (sqlite3_step(all) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(all, 0);
    const int v1 = sqlite3_column_int(all, 1), v2 = sqlite3_column_int(all, 2);
    const int v3 = sqlite3_column_int(all, 3);
    const double r1 = sqlite3_column_double(all, 4), r2 = sqlite3_column_double(all, 5);
    if (v1 < 0 || v1 >= n || seen.Again(v1) || k == nullptr ||
        std::memcmp(k, KeyOf(v1).data(), 8) != 0 || v2 != v1 + 7 || v3 != 3 * v1 ||
        r1 != static_cast<float>(v1) * 0.5f || r2 != -static_cast<float>(v1))
      Fail("sqlite record read back wrong");
    ++count;
  }
  sqlite3_finalize(all);
  Exec(db, "COMMIT");
  t.phase[3] = Seconds(t0);
  sqlite3_close(db);
  if (count != n) Fail("sqlite record count");
  t.bytes = FileBytes(path);
  RemoveSqlite(path);
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr std::int64_t kPage = 16384;
// The smallest cache: the one the model database ran this workload in
// when its common block (what the keys and prints of the searches leave of
// the cache) needed eight pages, kept so that the lines compare with the
// earlier runs.  Below about 23,000 records an eighth of the model
// database file is smaller than that, so the small cache there is less
// than eight times smaller than the model: the tables show by how much.
constexpr std::int64_t kSmallestCache = 12 * kPage;

struct Pair {
  const char* name;
  bool sync;
  Durability sqlite;
};
const Pair kPairs[] = {{"no sync", false, Durability::Off},
                       {"sync", true, Durability::WalFull},
                       {"sync/NORMAL", true, Durability::WalNormal}};
constexpr int kPairCount = 3;

// The medians of each phase of one pair, model database and SQLite.
struct PairTimes {
  double ds[kPhases + 1] = {}, sq[kPhases + 1] = {};  // the last: all phases
};

// One workload of N records in folder DIR.
class Workload {
 public:
  Workload(int n, const std::string& dir) : order_(static_cast<std::size_t>(n)) {
    std::iota(order_.begin(), order_.end(), 0);
    std::mt19937 rng(20110530);
    std::shuffle(order_.begin(), order_.end(), rng);
    probe_ = order_;
    std::shuffle(probe_.begin(), probe_.end(), rng);
    const std::string pid = std::to_string(::getpid());
    dsPath_ = dir + "/bench_" + pid + ".MOD";
    sqPath_ = dir + "/bench_" + pid + ".sqlite";
    // The sizes of the two files, from one untimed run of each with a
    // cache that holds everything.
    cacheBytes = std::int64_t{1} << 30;
    probeReserve = -1;
    probeWordsSeen = 0;
    dsBytes = RunDs(dsPath_, false, order_, probe_).bytes;
    // With the memory they may take at most the searches hold all the keys
    // they keep: the measured runs leave them that room and the common block
    // the rest, and stop should a run hold more.
    probeReserve = probeWordsSeen;
    sqBytes = RunSqlite(sqPath_, Durability::Off, order_, probe_).bytes;
  }
  int Records() const { return static_cast<int>(order_.size()); }
  // The cache that holds the whole model (twice the larger file) and the
  // one an eighth of the model database file, never below the smallest.
  std::int64_t Inside() const {
    return std::max(Pages(2 * std::max(dsBytes, sqBytes) + kPage - 1), kSmallestCache);
  }
  std::int64_t Outside() const { return std::max(Pages(dsBytes / 8), kSmallestCache); }

  // The medians of RUNS runs of every pair with CACHE bytes on each side;
  // the model database runs once for both pairs that sync.
  std::array<PairTimes, kPairCount> Measure(std::int64_t cache, int runs) const {
    cacheBytes = cache;
    std::array<PairTimes, kPairCount> out{};
    std::vector<double> d[2][kPhases];
    for (int k = 0; k < kPairCount; ++k) {
      const Pair& pr = kPairs[k];
      std::vector<double> q[kPhases];
      std::vector<double>* dd = d[pr.sync ? 1 : 0];
      const bool needDs = dd[0].empty();
      for (int r = 0; r < runs; ++r) {
        if (needDs) {
          const Times a = RunDs(dsPath_, pr.sync, order_, probe_);
          for (int p = 0; p < kPhases; ++p) dd[p].push_back(a.phase[p]);
        }
        const Times b = RunSqlite(sqPath_, pr.sqlite, order_, probe_);
        for (int p = 0; p < kPhases; ++p) q[p].push_back(b.phase[p]);
      }
      PairTimes& t = out[static_cast<std::size_t>(k)];
      for (int p = 0; p < kPhases; ++p) {
        t.ds[p] = Median(dd[p]);
        t.sq[p] = Median(q[p]);
        t.ds[kPhases] += t.ds[p];
        t.sq[kPhases] += t.sq[p];
      }
    }
    return out;
  }

  std::int64_t dsBytes = 0, sqBytes = 0;

 private:
  static std::int64_t Pages(std::int64_t bytes) { return bytes / kPage * kPage; }
  std::vector<int> order_, probe_;
  std::string dsPath_, sqPath_;
};

double Ratio(double d, double q) { return q > 0 ? d / q : 0.0; }

// The detailed tables of one number of records: every phase of every pair
// with both times, their ratio and the model database's time per record.
void Detailed(int n, const std::string& dir, int runs, std::int64_t fixedCache) {
  const Workload w(n, dir);
  std::printf("%d records, %d runs, medians; model database file %.1f MiB, SQLite file %.1f MiB\n", n,
              runs, static_cast<double>(w.dsBytes) / 1048576.0, static_cast<double>(w.sqBytes) / 1048576.0);
  std::vector<std::int64_t> caches = {w.Inside(), w.Outside()};
  if (fixedCache > 0) caches = {fixedCache};
  for (const std::int64_t cache : caches) {
    std::printf("\ncache %.2f MiB on both sides (%s, %.0f %% of the model database file)\n",
                static_cast<double>(cache) / 1048576.0,
                cache >= w.dsBytes ? "the model fits" : "smaller than the model",
                100.0 * static_cast<double>(cache) / static_cast<double>(std::max<std::int64_t>(w.dsBytes, 1)));
    std::printf("%-12s %-18s %10s %10s %10s %12s\n", "pair", "phase", "model db", "SQLite",
                "db/SQLite", "db us/rec");
    const auto times = w.Measure(cache, runs);
    for (int k = 0; k < kPairCount; ++k) {
      const PairTimes& t = times[static_cast<std::size_t>(k)];
      for (int p = 0; p <= kPhases; ++p)
        std::printf("%-12s %-18s %8.3f s %8.3f s %10.2f %12.2f\n", kPairs[k].name,
                    p < kPhases ? kPhaseNames[p] : "all phases", t.ds[p], t.sq[p], Ratio(t.ds[p], t.sq[p]),
                    t.ds[p] * 1e6 / n);
    }
    // The ratios of the pairs side by side.
    std::printf("\n%-18s", "db/SQLite");
    for (const Pair& pr : kPairs) std::printf(" %12s", pr.name);
    std::printf("\n");
    for (int p = 0; p <= kPhases; ++p) {
      std::printf("%-18s", p < kPhases ? kPhaseNames[p] : "all phases");
      for (const PairTimes& t : times) std::printf(" %12.2f", Ratio(t.ds[p], t.sq[p]));
      std::printf("\n");
    }
  }
}

// One line per number of records, cache and pair: the ratio model database
// / SQLite of each phase and of all phases, then the model database's time
// per record of each phase.  "model/cache" is the model database file over
// the cache: at least 8 outside the cache, below 1 inside.
void Sweep(const std::vector<int>& sizes, const std::string& dir, int runs) {
  std::printf("%d runs, medians; ratios model database / SQLite, then model database us per record\n",
              runs);
  std::printf("%8s %-7s %6s %9s %-11s | %6s %6s %6s %6s %6s | %6s %6s %6s %6s %6s\n", "records",
              "cache", "MiB", "model/", "pair", "create", "look", "change", "reopen", "all", "create",
              "look", "change", "reopen", "all");
  std::printf("%8s %-7s %6s %9s %-11s | %6s %6s %6s %6s %6s | %6s %6s %6s %6s %6s\n", "", "", "",
              "cache", "", "", "up", "", "", "", "", "up", "", "", "");
  for (const int n : sizes) {
    const Workload w(n, dir);
    const struct {
      const char* name;
      std::int64_t bytes;
    } caches[] = {{"inside", w.Inside()}, {"outside", w.Outside()}};
    for (const auto& c : caches) {
      const auto times = w.Measure(c.bytes, runs);
      for (int k = 0; k < kPairCount; ++k) {
        const PairTimes& t = times[static_cast<std::size_t>(k)];
        std::printf("%8d %-7s %6.2f %9.2f %-11s |", n, c.name, static_cast<double>(c.bytes) / 1048576.0,
                    static_cast<double>(w.dsBytes) / static_cast<double>(c.bytes), kPairs[k].name);
        for (int p = 0; p <= kPhases; ++p) std::printf(" %6.2f", Ratio(t.ds[p], t.sq[p]));
        std::printf(" |");
        for (int p = 0; p <= kPhases; ++p) std::printf(" %6.2f", t.ds[p] * 1e6 / n);
        std::printf("\n");
      }
    }
    std::fflush(stdout);
  }
}

std::vector<int> Sizes(const char* list) {
  std::vector<int> v;
  for (const char* p = list; *p != '\0';) {
    char* end = nullptr;
    const long x = std::strtol(p, &end, 10);
    if (end == p || x < 1 || x > 100000000) Fail("sizes: a comma-separated list of record counts");
    v.push_back(static_cast<int>(x));
    p = *end == ',' ? end + 1 : end;
    if (*end != ',' && *end != '\0') Fail("sizes: a comma-separated list of record counts");
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--sweep") == 0) {
    const std::string dir = argc > 2 ? argv[2] : ".";
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    Sweep(Sizes(argc > 4 ? argv[4] : "10000,30000,100000,300000,1000000"), dir, runs);
    return 0;
  }
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200000;
  const std::string dir = argc > 2 ? argv[2] : ".";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::int64_t fixedCache =
      argc > 4 ? std::max(kSmallestCache, static_cast<std::int64_t>(std::atof(argv[4]) * 1048576.0)) : 0;
  Detailed(n, dir, runs, fixedCache);
  return 0;
}
