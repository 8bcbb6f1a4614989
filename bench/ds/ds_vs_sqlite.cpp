// One workload, run on the model database and on SQLite in the same
// process on equal terms: 200000 records with an 8-character key, three
// integers and two reals, created in random key order; every key looked up;
// one field of every record changed (found by its key); the file closed,
// reopened and every record read and checked.  Each phase ends with what
// makes its work last: a save of the directory, a commit of SQLite's
// transaction.  Both sides get a cache of 32 MiB, and run in two modes of
// durability:
//   no sync   the model database without syncing; SQLite with synchronous
//             OFF and its journal in memory;
//   sync      the model database syncing at every save (and its rollback
//             images before they are relied on); SQLite with synchronous
//             NORMAL in WAL mode.
// Each run is repeated 5 times; the median of each phase is shown with the
// ratio model database / SQLite.
//
// Usage: ds_vs_sqlite [records] [folder] [runs]
#include <sqlite3.h>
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
#include "ds/src/dsrec.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kPoolWords = 8388608;          // 32 MiB of 4-byte words
constexpr int kCacheKiB = kPoolWords / 1024 * 4;      // the same for SQLite

double Seconds(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string KeyOf(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%07d", i);
  return b;
}

constexpr int kPhases = 4;
const char* const kPhaseNames[kPhases] = {"create", "look up every key", "change one field",
                                          "reopen, read all"};

struct Times {
  double phase[kPhases] = {0, 0, 0, 0};
};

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

void OpenDs(const std::string& path, bool fresh, bool sync, DsSchema& s) {
  using namespace ds;
  DSINIT(10, 4, 4, 8, 3, 6, 6, kPoolWords);
  DsSyncWrites(sync);
  std::int32_t mxdir = 10, ierr = 0;
  DSDBFO(9, fresh ? JNEW : JOLD, path, mxdir, ierr);
  if (ierr != 0) Fail("DSDBFO");
  char title[80];
  std::fill(std::begin(title), std::end(title), ' ');
  std::int32_t mxtab = 0, mxfld = 0, msdir = 0;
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
    std::int32_t ipos = 0, a = -1, v = 0;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    if (a == -1) Fail("DSKEYC");
    DSIV01(JGET, s.tab, a, s.i1, v);
    if (v != i) Fail("looked-up value");
  }
  SaveDs();
  t.phase[1] = Seconds(t0);

  t0 = Clock::now();
  for (int i : probe) {
    std::int32_t ipos = 0, a = -1, v = i + 7;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    if (a == -1) Fail("DSKEYC");
    DSIV01(JPUT, s.tab, a, s.i2, v);
  }
  SaveDs();
  t.phase[2] = Seconds(t0);

  t0 = Clock::now();
  std::int32_t ierr = 0;
  DSDBFS(0, 0, ierr);
  if (ierr != 0) Fail("DSDBFS");
  OpenDs(path, false, sync, s);
  std::int32_t a = -1, count = 0;
  std::vector<char> seen(order.size(), 0);
  for (DSADAD(s.tab, JALLNX, a); a != -1; DSADAD(s.tab, JALLNX, a)) {
    char key[8];
    std::int32_t nchr = 0, v1 = 0, v2 = 0, v3 = 0;
    float r1 = 0, r2 = 0;
    DSCV01(JGET, s.tab, a, s.key, key, nchr);
    DSIV03(JGET, s.tab, a, s.i1, v1, s.i2, v2, s.i3, v3);
    DSRV02(JGET, s.tab, a, s.r1, r1, s.r2, r2);
    if (v1 < 0 || v1 >= n || seen[v1] || std::memcmp(key, KeyOf(v1).data(), 8) != 0 ||
        v2 != v1 + 7 || v3 != 3 * v1 || r1 != static_cast<float>(v1) * 0.5f ||
        r2 != -static_cast<float>(v1))
      Fail("model database record read back wrong");
    seen[v1] = 1;
    ++count;
  }
  t.phase[3] = Seconds(t0);
  if (count != n) Fail("record count");
  DSDBFS(0, 0, ierr);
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

sqlite3* OpenSqlite(const std::string& path, bool sync) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("sqlite3_open");
  const std::string cache = "PRAGMA cache_size=-" + std::to_string(kCacheKiB);
  Exec(db, cache.c_str());
  if (sync) {
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=NORMAL");
  } else {
    Exec(db, "PRAGMA journal_mode=MEMORY");
    Exec(db, "PRAGMA synchronous=OFF");
  }
  return db;
}

void RemoveSqlite(const std::string& path) {
  for (const char* tail : {"", "-wal", "-shm", "-journal"}) std::remove((path + tail).c_str());
}

Times RunSqlite(const std::string& path, bool sync, const std::vector<int>& order,
                const std::vector<int>& probe) {
  Times t;
  RemoveSqlite(path);
  sqlite3* db = OpenSqlite(path, sync);
  Exec(db, "CREATE TABLE ben(k TEXT PRIMARY KEY, i1 INTEGER, i2 INTEGER, i3 INTEGER, r1 REAL, r2 REAL)");

  auto t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* ins = Prepare(db, "INSERT INTO ben VALUES(?,?,?,?,?,?)");
  for (int i : order) {
    const std::string key = KeyOf(i);
    sqlite3_bind_text(ins, 1, key.c_str(), 8, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 2, i);
    sqlite3_bind_int(ins, 3, 2 * i);
    sqlite3_bind_int(ins, 4, 3 * i);
    sqlite3_bind_double(ins, 5, static_cast<float>(i) * 0.5f);
    sqlite3_bind_double(ins, 6, -static_cast<float>(i));
    if (sqlite3_step(ins) != SQLITE_DONE) Fail("insert");
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  Exec(db, "COMMIT");
  t.phase[0] = Seconds(t0);

  t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* sel = Prepare(db, "SELECT i1 FROM ben WHERE k=?");
  for (int i : probe) {
    const std::string key = KeyOf(i);
    sqlite3_bind_text(sel, 1, key.c_str(), 8, SQLITE_TRANSIENT);
    if (sqlite3_step(sel) != SQLITE_ROW) Fail("select");
    if (sqlite3_column_int(sel, 0) != i) Fail("sqlite looked-up value");
    sqlite3_reset(sel);
  }
  sqlite3_finalize(sel);
  Exec(db, "COMMIT");
  t.phase[1] = Seconds(t0);

  t0 = Clock::now();
  Exec(db, "BEGIN");
  sqlite3_stmt* upd = Prepare(db, "UPDATE ben SET i2=? WHERE k=?");
  for (int i : probe) {
    const std::string key = KeyOf(i);
    sqlite3_bind_int(upd, 1, i + 7);
    sqlite3_bind_text(upd, 2, key.c_str(), 8, SQLITE_TRANSIENT);
    if (sqlite3_step(upd) != SQLITE_DONE) Fail("update");
    sqlite3_reset(upd);
  }
  sqlite3_finalize(upd);
  Exec(db, "COMMIT");
  t.phase[2] = Seconds(t0);

  t0 = Clock::now();
  sqlite3_close(db);
  db = OpenSqlite(path, sync);
  Exec(db, "BEGIN");
  sqlite3_stmt* all = Prepare(db, "SELECT k, i1, i2, i3, r1, r2 FROM ben");
  const int n = static_cast<int>(order.size());
  std::vector<char> seen(order.size(), 0);
  int count = 0;
  while (sqlite3_step(all) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(all, 0);
    const int v1 = sqlite3_column_int(all, 1), v2 = sqlite3_column_int(all, 2);
    const int v3 = sqlite3_column_int(all, 3);
    const double r1 = sqlite3_column_double(all, 4), r2 = sqlite3_column_double(all, 5);
    if (v1 < 0 || v1 >= n || seen[v1] || k == nullptr ||
        std::memcmp(k, KeyOf(v1).data(), 8) != 0 || v2 != v1 + 7 || v3 != 3 * v1 ||
        r1 != static_cast<float>(v1) * 0.5f || r2 != -static_cast<float>(v1))
      Fail("sqlite record read back wrong");
    seen[v1] = 1;
    ++count;
  }
  sqlite3_finalize(all);
  Exec(db, "COMMIT");
  t.phase[3] = Seconds(t0);
  sqlite3_close(db);
  if (count != n) Fail("sqlite record count");
  RemoveSqlite(path);
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
  const std::string dir = argc > 2 ? argv[2] : ".";
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(20110530);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> probe = order;
  std::shuffle(probe.begin(), probe.end(), rng);

  const std::string pid = std::to_string(::getpid());
  const std::string dsPath = dir + "/bench_" + pid + ".MOD";
  const std::string sqPath = dir + "/bench_" + pid + ".sqlite";

  std::printf("%d records, %d runs, medians; cache 32 MiB on both sides\n", n, runs);
  std::printf("%-8s %-20s %10s %10s %10s\n", "mode", "phase", "model db", "SQLite", "db/SQLite");
  for (const bool sync : {false, true}) {
    std::vector<double> d[kPhases], q[kPhases];
    for (int r = 0; r < runs; ++r) {
      const Times a = RunDs(dsPath, sync, order, probe);
      const Times b = RunSqlite(sqPath, sync, order, probe);
      for (int p = 0; p < kPhases; ++p) {
        d[p].push_back(a.phase[p]);
        q[p].push_back(b.phase[p]);
      }
    }
    double sd = 0, sq = 0;
    for (int p = 0; p < kPhases; ++p) {
      const double md = Median(d[p]), mq = Median(q[p]);
      sd += md;
      sq += mq;
      std::printf("%-8s %-20s %8.3f s %8.3f s %10.2f\n", sync ? "sync" : "no sync", kPhaseNames[p],
                  md, mq, mq > 0 ? md / mq : 0.0);
    }
    std::printf("%-8s %-20s %8.3f s %8.3f s %10.2f\n", sync ? "sync" : "no sync", "all phases", sd,
                sq, sq > 0 ? sd / sq : 0.0);
  }
  return 0;
}
