// One workload, run on the model database and on SQLite in the same
// process: 200000 records with an 8-character key, three integers and two
// reals, created in random key order; every key looked up; one field of
// every record changed (found by its key); the file closed, reopened and
// every record read.  SQLite runs each phase in one transaction.  Prints each phase's time for both and their ratio.
//
// Usage: ds_vs_sqlite [records] [folder]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string KeyOf(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "K%07d", i);
  return b;
}

struct Times {
  double create = 0, lookup = 0, change = 0, reread = 0;
  double closeDs = 0, openDs = 0;   // parts of the model database's reread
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

void OpenDs(const std::string& path, bool fresh, DsSchema& s) {
  using namespace ds;
  DSINIT(10, 4, 4, 8, 3, 6, 6, 8388608);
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

Times RunDs(const std::string& path, const std::vector<int>& order, const std::vector<int>& probe) {
  using namespace ds;
  Times t;
  DsSchema s;
  OpenDs(path, true, s);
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
  t.create = Seconds(t0);

  t0 = Clock::now();
  long sum = 0;
  for (int i : probe) {
    std::int32_t ipos = 0, a = -1, v = 0;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    if (a == -1) Fail("DSKEYC");
    DSIV01(JGET, s.tab, a, s.i1, v);
    sum += v;
  }
  t.lookup = Seconds(t0);

  t0 = Clock::now();
  for (int i : probe) {
    std::int32_t ipos = 0, a = -1, v = i + 7;
    DSKEYC(s.tab, s.key, KeyOf(i), ipos, a);
    DSIV01(JPUT, s.tab, a, s.i2, v);
  }
  t.change = Seconds(t0);

  t0 = Clock::now();
  std::int32_t ierr = 0;
  DSDBFS(0, 0, ierr);
  if (ierr != 0) Fail("DSDBFS");
  const double closed = Seconds(t0);
  OpenDs(path, false, s);
  const double opened = Seconds(t0);
  std::int32_t a = -1, count = 0;
  for (DSADAD(s.tab, JALLNX, a); a != -1; DSADAD(s.tab, JALLNX, a)) {
    char key[8];
    std::int32_t nchr = 0, v1 = 0, v2 = 0, v3 = 0;
    float r1 = 0, r2 = 0;
    DSCV01(JGET, s.tab, a, s.key, key, nchr);
    DSIV03(JGET, s.tab, a, s.i1, v1, s.i2, v2, s.i3, v3);
    DSRV02(JGET, s.tab, a, s.r1, r1, s.r2, r2);
    if (v2 != v1 + 7) Fail("changed value lost");
    sum += v3;
    ++count;
  }
  t.reread = Seconds(t0);
  t.closeDs = closed;
  t.openDs = opened - closed;
  if (count != n) Fail("record count");
  DSDBFS(0, 0, ierr);
  if (sum == 42) std::puts("");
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

Times RunSqlite(const std::string& path, const std::vector<int>& order, const std::vector<int>& probe) {
  Times t;
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("sqlite3_open");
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
  t.create = Seconds(t0);

  t0 = Clock::now();
  long sum = 0;
  Exec(db, "BEGIN");
  sqlite3_stmt* sel = Prepare(db, "SELECT i1 FROM ben WHERE k=?");
  for (int i : probe) {
    const std::string key = KeyOf(i);
    sqlite3_bind_text(sel, 1, key.c_str(), 8, SQLITE_TRANSIENT);
    if (sqlite3_step(sel) != SQLITE_ROW) Fail("select");
    sum += sqlite3_column_int(sel, 0);
    sqlite3_reset(sel);
  }
  sqlite3_finalize(sel);
  Exec(db, "COMMIT");
  t.lookup = Seconds(t0);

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
  t.change = Seconds(t0);

  t0 = Clock::now();
  sqlite3_close(db);
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) Fail("sqlite3_open");
  Exec(db, "BEGIN");
  sqlite3_stmt* all = Prepare(db, "SELECT k, i1, i2, i3, r1, r2 FROM ben");
  int count = 0;
  while (sqlite3_step(all) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(all, 0);
    const int v1 = sqlite3_column_int(all, 1), v2 = sqlite3_column_int(all, 2);
    sum += sqlite3_column_int(all, 3) + static_cast<long>(sqlite3_column_double(all, 4)) +
           static_cast<long>(sqlite3_column_double(all, 5)) + (k ? k[0] : 0);
    if (v2 != v1 + 7) Fail("sqlite changed value lost");
    ++count;
  }
  sqlite3_finalize(all);
  Exec(db, "COMMIT");
  t.reread = Seconds(t0);
  sqlite3_close(db);
  if (count != static_cast<int>(order.size())) Fail("sqlite record count");
  if (sum == 42) std::puts("");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
  const std::string dir = argc > 2 ? argv[2] : ".";
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 rng(20110530);
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<int> probe = order;
  std::shuffle(probe.begin(), probe.end(), rng);

  const std::string pid = std::to_string(::getpid());
  const std::string dsPath = dir + "/bench_" + pid + ".MOD";
  const std::string sqPath = dir + "/bench_" + pid + ".sqlite";
  const Times d = RunDs(dsPath, order, probe);
  const Times q = RunSqlite(sqPath, order, probe);
  std::remove(dsPath.c_str());
  std::remove((dsPath + ".bak").c_str());
  std::remove(sqPath.c_str());

  std::printf("%d records          model db    SQLite   db/SQLite\n", n);
  auto row = [](const char* name, double a, double b) {
    std::printf("%-20s %9.3f s %9.3f s %9.2f\n", name, a, b, b > 0 ? a / b : 0.0);
  };
  row("create", d.create, q.create);
  row("look up every key", d.lookup, q.lookup);
  row("change one field", d.change, q.change);
  row("reopen, read all", d.reread, q.reread);
  std::printf("  (model db: save and close %.3f s, open and declare %.3f s, reading %.3f s)\n",
              d.closeDs, d.openDs, d.reread - d.closeDs - d.openDs);
  return 0;
}
