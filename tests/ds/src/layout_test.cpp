// The two file layouts at their limits: a directory of the granule layout
// that holds data past the 2**28 words of the word layout, pages past 4 GiB
// in the file, and a file of the word layout that opens, reads and writes
// as it always did, within its old limits.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "tests/ds/src/fail_io.h"
#include "tests/ds/src/file_compare.h"
#include "tests/ds/src/rec_fixture.h"

namespace dstest {
namespace {

constexpr std::int64_t kWords28 = std::int64_t{1} << 28;
constexpr std::int64_t kPageBytes = 4 * std::int64_t{JLNPAG};

class LayoutTest : public RecTest {
 protected:
  // A result row as the member check stores it: its number as key and 540
  // reals of results.
  TableIds DeclareRows() { return Declare("ROW", JNONE, {{"ROW.IDX", JIKEY, 4}, {"ROW.VAL", JRARF, JNONE, 540}}); }

  std::int32_t MakeRow(const TableIds& t, std::int32_t n) {
    const std::int32_t a = NewRecord(t.idtab);
    if (a < 0) return a;
    PutInt(t.idtab, a, t.fld[0], n);
    std::vector<float> v(540);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(n) + 0.001f * static_cast<float>(i);
    std::int32_t got = 540;
    DSRA01(JPUT, t.idtab, a, t.fld[1], v, 540, got);
    return a;
  }

  // Whether row N is found by its key and holds its values.
  static bool RowHolds(const TableIds& t, std::int32_t n) {
    std::int32_t ipos = 0, a = 0;
    DSKEYI(t.idtab, t.fld[0], n, ipos, a);
    if (a < 1) return false;
    std::vector<float> v(540, -1.0f);
    std::int32_t got = 0;
    DSRA01(JGET, t.idtab, a, t.fld[1], v, 540, got);
    if (got != 540) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] != static_cast<float>(n) + 0.001f * static_cast<float>(i)) return false;
    return true;
  }

  // Move the end of the used data space of the current directory to word
  // offset W, as if everything before it were in use: the pages between are
  // never made, so the file stays small.
  static void UsedUpTo(std::int64_t w) {
    Dct(kSzdir) = static_cast<std::int32_t>(w / dsstate.slot[dsstate.ccdir].gran);
  }

  // Directory 2 made at its largest with rows 1-10 of table T in it, saved:
  // the first page of its administration area.
  std::int32_t LargestWithTenRowsSaved(TableIds& t) {
    EXPECT_EQ(NewDir(9, 2, 0, 0, JMXMSD, "largest").ierr, 0);
    t = DeclareRows();
    std::int32_t e = 0;
    DSDIRU(9, 2, 0, 0, e);
    EXPECT_EQ(e, 0);
    for (std::int32_t n = 1; n <= 10; ++n) EXPECT_GT(MakeRow(t, n), 0);
    DSDIRS(9, 2, 2, e);
    EXPECT_EQ(e, 0);
    return dsstate.slot[dsstate.ccdir].dbdir;
  }

  // Rows 11-20 of table T from data page 4096 on.
  void TenRowsFromPage4096(const TableIds& t) {
    UsedUpTo(std::int64_t{JLNPAG} * 4096);
    for (std::int32_t n = 11; n <= 20; ++n) EXPECT_GT(MakeRow(t, n), 0);
  }

  // Directory 2 closed unsaved and opened again: its area at page AREA and
  // its map of NMAP pages, rows 1..HELD of table T found and HELD+1..MADE not.
  void ClosedUnsavedHolds(const TableIds& t, std::int32_t area, std::int64_t nmap, std::int32_t held,
                          std::int32_t made) {
    std::int32_t e = 0;
    DSDIRS(9, 2, 3, e);
    ASSERT_EQ(e, 0);
    ASSERT_EQ(OldDir(9, 2).ierr, 0);
    EXPECT_EQ(dsstate.slot[dsstate.ccdir].dbdir, area);
    EXPECT_EQ(dsstate.slot[dsstate.ccdir].nmap, nmap);
    for (std::int32_t n = 1; n <= made; ++n) EXPECT_EQ(RowHolds(t, n), n <= held) << n;
  }

  // Every file closed, the library started again (with a common block of
  // SIZIA words) and FILE opened.
  void Reopen(const std::string& file = "r.MOD", std::int32_t sizia = 8388608) {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    DsResetForTest();
    platform::fio::FioResetForTest();
    StartApp(sizia);
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld(file, mxdir), 0);
  }
};

TEST_F(LayoutTest, GranuleDirectoryKeepsRowsPastTheWordLayoutsLimit) {
  std::int32_t e = 0;
  DSDIRS(9, 1, 3, e);
  const DirResult d = NewDir(9, 2, 0, 0, JMXMSD, "largest");
  ASSERT_EQ(d.ierr, 0);
  EXPECT_EQ(d.msdir, JMXMSD);
  const DsSlot& sl = dsstate.slot[dsstate.ccdir];
  EXPECT_EQ(sl.gran, 16);
  EXPECT_EQ(sl.msdir, JMXMSD);                                      // granules
  EXPECT_EQ(DsDataWords(sl), 16 * kWords28);                        // 2**32 words
  std::int64_t room = 0;
  bool wordLayout = true;
  DsRoomLeft(room, wordLayout);
  EXPECT_EQ(room, 16 * kWords28);
  EXPECT_FALSE(wordLayout);
  const TableIds t = DeclareRows();
  DSDIRU(9, 2, 0, 0, e);
  ASSERT_EQ(e, 0);

  // Rows at 3 Gi words, past 2**31 as much as past 2**28, then at the very
  // end of the data space until it is full.
  std::vector<std::int32_t> rows;
  UsedUpTo(3 * (std::int64_t{1} << 30));
  for (std::int32_t n = 1; n <= 20; ++n) {
    const std::int32_t a = MakeRow(t, n);
    ASSERT_GT(a, 0);
    EXPECT_GE(std::int64_t{a} / 8 * 16, 3 * (std::int64_t{1} << 30)) << n;
    rows.push_back(n);
  }
  UsedUpTo(16 * kWords28 - 2 * JLNPAG);
  std::int32_t n = 100;
  std::string out;
  std::int32_t st = 0;
  for (;; ++n) {
    std::int32_t a = -1;
    out = Output([&] { DSRECN(t.idtab, a, st); });
    if (st != 0) break;
    PutInt(t.idtab, a, t.fld[0], n);
    std::vector<float> v(540);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(n) + 0.001f * static_cast<float>(i);
    std::int32_t got = 540;
    DSRA01(JPUT, t.idtab, a, t.fld[1], v, 540, got);
    rows.push_back(n);
    ASSERT_LT(n, 200);
  }
  EXPECT_EQ(st, -9);
  EXPECT_EQ(n - 100, 14);   // two pages of 7 rows of 560 words
  DsRoomLeft(room, wordLayout);
  EXPECT_EQ(room, 0);
  EXPECT_NE(out.find("Requested RECORD size =          560 would exceed"), std::string::npos) << out;

  DSDIRS(9, 2, 1, e);
  ASSERT_EQ(e, 0);
  // The file holds the pages in use, not the data space.
  EXPECT_LT(std::filesystem::file_size(Path("r.MOD")), std::uintmax_t{16} << 20);
  Reopen();
  const DirResult again = OldDir(9, 2);
  ASSERT_EQ(again.ierr, 0);
  EXPECT_EQ(again.msdir, JMXMSD);
  for (std::int32_t r : rows) EXPECT_TRUE(RowHolds(t, r)) << r;
}

// The page map of a granule directory covers the pages in use: asked for
// at its largest, a directory starts with an area of a few pages in the
// pool and on the file, and its map doubles as it grows, the save moving
// the area to new pages at the end of the file.  A reopen and a close
// without saving each find the rows and the map of the last save.
TEST_F(LayoutTest, GranulePageMapGrowsWithTheDirectory) {
  TableIds t;
  const std::int32_t first = LargestWithTenRowsSaved(t);
  ASSERT_FALSE(HasFailure());
  const std::int32_t slot = dsstate.ccdir;
  const DsSlot& sl = dsstate.slot[slot];
  const std::int64_t szddt = sl.szddt;
  const auto pages = [](std::int64_t words) { return static_cast<int>((words - 1) / JLNPAG + 1); };
  // In memory the maps of the first 256 data pages; on the file room for
  // those of 4096.
  EXPECT_EQ(sl.nmap, kHeldMapStart);
  EXPECT_EQ(sl.fapag, pages(szddt + 4096));
  EXPECT_EQ(PagesOf(-slot), pages(szddt + 2 * kHeldMapStart));

  // Rows from data page 4096 on: the map covers 8192 pages.
  TenRowsFromPage4096(t);
  std::int32_t e = 0;
  EXPECT_EQ(sl.nmap, 8192);
  EXPECT_EQ(PagesOf(-slot), pages(szddt + 2 * 8192));
  for (std::int32_t n = 1; n <= 20; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
  DSDIRS(9, 2, 2, e);
  ASSERT_EQ(e, 0);
  EXPECT_GT(sl.dbdir, first);
  EXPECT_EQ(sl.fapag, pages(szddt + 8192));
  const std::int32_t moved = sl.dbdir;

  Reopen();
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  const DsSlot& again = dsstate.slot[dsstate.ccdir];
  EXPECT_EQ(again.dbdir, moved);
  EXPECT_EQ(again.nmap, 8192);
  for (std::int32_t n = 1; n <= 20; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;

  // Grown again and closed unsaved: the area of the last save is the one.
  UsedUpTo(std::int64_t{JLNPAG} * 8192);
  ASSERT_GT(MakeRow(t, 21), 0);
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].nmap, 16384);
  ClosedUnsavedHolds(t, moved, 8192, 20, 21);
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  // The file holds the pages in use and the areas left behind, no map of
  // the whole data space.
  EXPECT_LT(std::filesystem::file_size(Path("r.MOD")), std::uintmax_t{1} << 20);
}

// In memory a small directory holds the maps of its first data pages
// alone; on the file its page map keeps the length the layout gives it
// (4096 pages), the entries past those held -2147483647, so that a program
// that reads the whole map, as the programs before this one do, finds the
// same file pages.  Grown within that length, the area stays where it is.
TEST_F(LayoutTest, TheFileKeepsThePageMapOfItsLayoutWhateverMemoryHolds) {
  TableIds t;
  const std::int32_t first = LargestWithTenRowsSaved(t);
  ASSERT_FALSE(HasFailure());
  const DsSlot& sl = dsstate.slot[dsstate.ccdir];
  // The map on the file as a program that reads all of it sees it, against
  // the entries in memory.
  auto mapOnFileHolds = [&](std::int64_t held) {
    const std::string b = ReadBytes(Path("r.MOD"));
    const auto word = [&](std::int64_t w) {
      std::int32_t v = 0;
      std::memcpy(&v, b.data() + (std::int64_t{sl.dbdir} - 1) * kPageBytes + 4 * w, 4);
      return v;
    };
    EXPECT_EQ(word(0), 48);
    EXPECT_EQ(word(1), 144);
    const std::int64_t map = std::int64_t{sl.szddt} + DsAreaExtra(sl.gran);
    int wrong = 0;
    for (std::int64_t k = 0; k < 4096; ++k)
      wrong += word(map + k) != (k < held ? DsWord(dsstate.ofdba + k) : JUNSET);
    EXPECT_EQ(wrong, 0) << held;
  };
  EXPECT_EQ(sl.nmap, kHeldMapStart);
  mapOnFileHolds(kHeldMapStart);

  // Rows from data page 300 on: the maps in memory cover 512 pages, the
  // file's area as it was.
  UsedUpTo(std::int64_t{JLNPAG} * 300);
  for (std::int32_t n = 11; n <= 20; ++n) ASSERT_GT(MakeRow(t, n), 0);
  EXPECT_EQ(sl.nmap, 512);
  std::int32_t e = 0;
  DSDIRS(9, 2, 2, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(sl.dbdir, first);
  mapOnFileHolds(512);
  int onPage300 = 0;
  for (std::int64_t k = 300; k < 512; ++k) onPage300 += DsWord(dsstate.ofdba + k) >= 1;
  EXPECT_GT(onPage300, 0);

  Reopen();
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].nmap, 512);
  for (std::int32_t n = 1; n <= 20; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
}

// A save that moved the administration area to new pages and pointed the
// directory's entry there, then failed (at the sync of the file): the
// directory closed unsaved opens with the area, map and rows of the last
// save.
TEST_F(LayoutTest, ClosedUnsavedAfterASaveThatMovedItsAreaOpensAsLastSaved) {
  TableIds t;
  const std::int32_t first = LargestWithTenRowsSaved(t);
  TenRowsFromPage4096(t);
  ASSERT_FALSE(HasFailure());
  ASSERT_EQ(dsstate.slot[dsstate.ccdir].nmap, 8192);
  std::int32_t e = 0;
  {
    const failio::Armed fail(Path("r.MOD"), -1, 0);
    Output([&] { DSDIRS(9, 2, 2, e); });
    ASSERT_NE(e, 0);
    ASSERT_EQ(failio::FailedSyncs(), 1);
  }
  EXPECT_GT(dsstate.slot[dsstate.ccdir].dbdir, first);
  ClosedUnsavedHolds(t, first, kHeldMapStart, 10, 20);
  Reopen();
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  for (std::int32_t n = 1; n <= 10; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
}

// A program stopped at any write of the save that moves the administration
// area to new pages (a kill, a crash; half of that write on the file or
// none of it), with its writes synced and not: the file opens with the rows
// and map of the last save, or of the save in hand, never anything between.
TEST_F(LayoutTest, AStopAtAnyWriteOfASaveThatMovesItsAreaLeavesOneOfTheTwoSaves) {
  int stops = 0;
  for (const bool sync : {false, true}) {
    for (const bool torn : {false, true}) {
      bool done = false;
      for (int k = 0; !done; ++k) {
        SCOPED_TRACE(std::string(sync ? "synced" : "not synced") + (torn ? ", torn" : "") +
                     ", stopped at write " + std::to_string(k));
        ASSERT_LT(k, 500);
        const std::string name = "stop" + std::to_string(k) + ".MOD";
        // The program: a file of its own, the rows saved, the map grown,
        // and the save stopped.
        done = failio::RanStoppedAt(
            k, torn,
            [&] {
              DsResetForTest();
              platform::fio::FioResetForTest();
              StartApp();
              DsSyncWrites(sync);
              if (Create(name) != 0) return false;
              TableIds t;
              LargestWithTenRowsSaved(t);
              TenRowsFromPage4096(t);
              return dsstate.slot[dsstate.ccdir].nmap == 8192;
            },
            [] {
              std::int32_t e = 0;
              DSDIRS(9, 2, 2, e);
              return e;
            });
        ASSERT_FALSE(HasFailure());
        stops += !done;

        std::string out;
        out = Output([&] { Reopen(name); });
        ASSERT_FALSE(HasFailure()) << out;
        EXPECT_EQ(out.find("DAMAGE"), std::string::npos) << out;
        DirResult d;
        out = Output([&] { d = OldDir(9, 2); });
        ASSERT_EQ(d.ierr, 0) << out;
        const TableIds t = DeclareRows();
        std::int32_t e = 0;
        DSDIRU(9, 2, 0, 0, e);
        ASSERT_EQ(e, 0);
        int held = 0;
        for (std::int32_t n = 1; n <= 20; ++n) {
          const bool holds = RowHolds(t, n);
          EXPECT_TRUE(holds || n > 10) << n;
          held += n > 10 && holds;
        }
        // The save in hand whole or not at all; finished, it is on the file.
        EXPECT_TRUE(held == 0 || held == 10) << held;
        EXPECT_TRUE(held == 10 || !done) << held;
        EXPECT_EQ(dsstate.slot[dsstate.ccdir].nmap, held == 10 ? 8192 : kHeldMapStart);
      }
    }
  }
  EXPECT_GT(stops, 8);
}

// A new directory whose administration area cannot be written (a full
// disk) is not made: the open says so, the directory is not left open, and
// the file does not hold it after its close.  (Of the word layout, whose
// area maps the whole data space: large enough to be written at once.)
TEST_F(LayoutTest, ANewDirectoryWhoseAreaCannotBeWrittenIsNotMade) {
  StartOver(8388608, true);
  const std::int32_t open = dsstate.nodir;
  ASSERT_EQ(platform::fio::Flush(9), 0);
  DirResult r{};
  {
    const failio::Armed fail(Path("r.MOD"), 0, -1);
    Output([&] { r = NewDir(9, 2, 0, 0, JMXMSD, "large"); });
    ASSERT_GT(failio::FailedWrites(), 0);
  }
  EXPECT_NE(r.ierr, 0);
  EXPECT_FALSE(DsDirectoryOpen(9, 2));
  EXPECT_EQ(dsstate.nodir, open);
  Reopen();
  strlib::FText<80> title;
  std::int32_t idef = 0, mx = 0, e = 0;
  DSDIRI(9, 2, title.span(), idef, mx, e);
  EXPECT_EQ(idef, -1) << "directory 2 is on the file";
}

// The changed pages of a directory written ahead of its save (as a run
// does before it starts its workers) leave the file the same session
// leaves without them, byte for byte but for the clock: when the page map
// grows after them, so that the save moves the administration area to new
// pages and the old ones stay as they were; when it does not; and with the
// entries of new text keys still to be put in place.  Written ahead, no
// area in the pool waits to be written, and a stop after them leaves the
// last save.
TEST_F(LayoutTest, PagesWrittenAheadLeaveTheFileOfTheSessionWithout) {
  struct Case {
    const char* name;
    bool grow;
  };
  const Case cases[] = {{"the map grows after", true}, {"the map stays", false}};
  // Text keys given in an order of their own, so that their entries wait.
  const auto name = [](std::int32_t n) { return "N" + std::to_string((n * 37) % 101 + 100); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file[2];
    for (const bool ahead : {false, true}) {
      StartOver(64 * JLNPAG);
      ASSERT_EQ(NewDir(9, 2, 0, 0, JMXMSD, "largest").ierr, 0);
      const TableIds t = DeclareRows();
      const TableIds names = Declare("NAM", JNONE, {{"NAM.KEY", JCKEY, 16, JNONE, 8}});
      std::int32_t e = 0;
      DSDIRU(9, 2, 0, 0, e);
      ASSERT_EQ(e, 0);
      for (std::int32_t n = 1; n <= 30; ++n) {
        ASSERT_GT(MakeRow(t, n), 0);
        PutText(names.idtab, NewRecord(names.idtab), names.fld[0], name(n));
      }
      ASSERT_FALSE(dsstate.keyTails.empty());
      if (ahead) {
        const std::string before = ReadBytes(Path("r.MOD"));
        DsWriteChanged(9, e);
        ASSERT_EQ(e, 0);
        EXPECT_NE(ReadBytes(Path("r.MOD")), before);
        EXPECT_TRUE(dsstate.keyTails.empty());
        std::int32_t waiting = 0;
        const DsSlot& sl = dsstate.slot[dsstate.ccdir];
        for (std::int64_t k = 0; k < sl.nmap; ++k) {
          const std::int32_t at = DsWord(dsstate.ofcma + k);
          if (at < 1) continue;
          const std::int32_t p = (at - 1) / JLNPAG;
          waiting += dsstate.tmpag[p] > 0 && dsstate.cdpag[p] < 0 && !DsAreaOnFile(p, k);
        }
        EXPECT_EQ(waiting, 0);
      }
      if (c.grow) UsedUpTo(std::int64_t{JLNPAG} * 4096);
      for (std::int32_t n = 31; n <= 40; ++n) {
        ASSERT_GT(MakeRow(t, n), 0);
        PutText(names.idtab, NewRecord(names.idtab), names.fld[0], name(n));
      }
      EXPECT_EQ(dsstate.slot[dsstate.ccdir].nmap, c.grow ? 8192 : kHeldMapStart);
      DSDBFS(0, 0, e);
      ASSERT_EQ(e, 0);
      file[ahead] = ReadBytes(Path("r.MOD"));
    }
    EXPECT_EQ(DatabaseDifference(file[0], file[1]), "");
  }

  // Written ahead, then stopped: the file opens with its last save, the
  // rows made and the keys changed since gone.
  StartOver(64 * JLNPAG);
  const TableIds t = DeclareRows();
  std::int32_t e = 0;
  DSDIRU(9, 1, 0, 0, e);
  for (std::int32_t n = 1; n <= 10; ++n) ASSERT_GT(MakeRow(t, n), 0);
  DSDIRS(9, 1, 2, e);
  ASSERT_EQ(e, 0);
  for (std::int32_t n = 11; n <= 300; ++n) ASSERT_GT(MakeRow(t, n), 0);
  for (std::int32_t n = 1; n <= 10; n += 3) {
    std::int32_t ipos = 0, a = 0;
    DSKEYI(t.idtab, t.fld[0], n, ipos, a);
    PutInt(t.idtab, a, t.fld[0], n + 1000);
  }
  DsWriteChanged(9, e);
  ASSERT_EQ(e, 0);
  DsResetForTest();
  platform::fio::FioResetForTest();
  StartApp();
  std::int32_t mxdir = 0;
  const std::string out = Output([&] { ASSERT_EQ(OpenOld("r.MOD", mxdir), 0); });
  EXPECT_NE(out.find("NOT BEEN CLOSED"), std::string::npos) << out;
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  for (std::int32_t n = 1; n <= 10; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
  for (std::int32_t n = 11; n <= 300; ++n) EXPECT_FALSE(RowHolds(t, n)) << n;
}

// Word W (from 1) of the file at PATH set to V in place, the rest untouched.
void PatchInPlace(const std::string& path, std::int64_t w, std::int32_t v) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((w - 1) * 4);
  f.write(reinterpret_cast<const char*>(&v), 4);
}

// Whether the file system of PATH has BYTES free.
bool Room(const std::string& path, std::int64_t bytes) {
  struct statvfs v {};
  if (::statvfs(path.c_str(), &v) != 0) return false;
  return static_cast<std::int64_t>(v.f_bavail) * static_cast<std::int64_t>(v.f_frsize) > bytes;
}

TEST_F(LayoutTest, PagesPastFourGibibytesReadAndWrite) {
  // The file is made to hold 300,000 pages (4.9 GB) without writing them:
  // a sparse file, whose last page the checks of the open read.
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  constexpr std::int32_t kPages = 300000;
  ASSERT_TRUE(Room(Path(""), 64 << 20));
  ASSERT_EQ(::truncate(Path("r.MOD").c_str(), static_cast<off_t>(kPages * kPageBytes)), 0);
  PatchInPlace(Path("r.MOD"), 28, kPages);
  DsResetForTest();
  platform::fio::FioResetForTest();
  StartApp();
  std::int32_t mxdir = 0;
  ASSERT_EQ(OpenOld("r.MOD", mxdir), 0);
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0, "past 4 GiB").ierr, 0);
  EXPECT_GT(std::int64_t{dsstate.slot[dsstate.ccdir].dbdir - 1} * kPageBytes, std::int64_t{1} << 32);
  const TableIds t = DeclareRows();
  DSDIRU(9, 2, 0, 0, e);
  ASSERT_EQ(e, 0);
  for (std::int32_t n = 1; n <= 40; ++n) ASSERT_GT(MakeRow(t, n), 0);
  DSDIRS(9, 2, 1, e);
  ASSERT_EQ(e, 0);
  Reopen();
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  for (std::int32_t n = 1; n <= 40; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
  std::int32_t e2 = 0;
  DSDBFS(0, 0, e2);
  EXPECT_EQ(e2, 0);
  EXPECT_GT(static_cast<std::int64_t>(std::filesystem::file_size(Path("r.MOD"))), kPages * kPageBytes);
}

// A file of the word layout made by this library keeps its version, its
// word addresses and its limit of 2**28 words when a program of the granule
// layout opens it, adds to it and saves it.
class WordLayoutFile : public LayoutTest {
 protected:
  bool WordLayout() const override { return true; }
};

TEST_F(WordLayoutFile, OpensReadsAndWritesAsItWas) {
  const TableIds t = DeclareRows();
  std::int32_t e = 0;
  DSDIRU(9, 1, 0, 0, e);
  ASSERT_EQ(e, 0);
  const std::int32_t first = MakeRow(t, 1);
  const std::int32_t second = MakeRow(t, 2);
  // Frame, key and 540 reals, made even: no whole number of granules; the
  // address counts words.
  const auto wordsApart = [](std::int32_t x, std::int32_t y) {
    return MapArea("TEST", y, 0) - MapArea("TEST", x, 0);
  };
  EXPECT_EQ(Wd(MapArea("TEST", first, 0) + 4), 548);
  EXPECT_EQ(wordsApart(first, second), (second - first) / 8);
  Reopen();
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].gran, 1);
  EXPECT_TRUE(RowHolds(t, 1));
  EXPECT_TRUE(RowHolds(t, 2));
  const std::int32_t third = MakeRow(t, 3);
  EXPECT_EQ(Wd(MapArea("TEST", third, 0) + 4), 548);
  EXPECT_EQ(wordsApart(second, third), (third - second) / 8);

  // The largest directory of a word file is 2**28 words, as it was.
  const DirResult big = NewDir(9, 2, 0, 0, JMXMSD, "largest");
  ASSERT_EQ(big.ierr, 0);
  EXPECT_EQ(big.msdir, JMXMSD);
  EXPECT_EQ(DsDataWords(dsstate.slot[dsstate.ccdir]), kWords28);
  std::int64_t room = 0;
  bool wordLayout = false;
  DsRoomLeft(room, wordLayout);
  EXPECT_EQ(room, kWords28);
  EXPECT_TRUE(wordLayout);
  const TableIds rows = DeclareRows();
  DSDIRU(9, 2, 0, 0, e);
  UsedUpTo(kWords28 - JLNPAG);
  for (std::int32_t n = 1; n <= 7; ++n) ASSERT_GT(MakeRow(rows, n), 0) << n;
  std::int32_t a = -1, st = 0;
  const std::string out = Output([&] { DSRECN(rows.idtab, a, st); });
  EXPECT_EQ(st, -9);
  EXPECT_NE(out.find("max. DIRECTORY size MSDIR =    268435456 integer words"), std::string::npos) << out;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);

  const std::string b = ReadBytes(Path("r.MOD"));
  EXPECT_EQ(Words(b, 1, 2), (std::vector<std::int32_t>{-13579, 941101}));
  EXPECT_EQ(FileWord(b, 14), 2);
  EXPECT_EQ(FileWord(b, 29 + 23 + 2), JMXMSD);   // entry 2: MSDIR in words
  Reopen();
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  for (std::int32_t n = 1; n <= 3; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
}

// tests/ds/data/word_layout.MOD was made by this library as it wrote files
// before the granule layout (version 941101): a directory of materials,
// members and sections with keys, dynamic arrays and sets.  It opens, its
// records read, and a program of now adds to it and saves it in its own
// version and layout.
class KeptWordLayoutFile : public DsTest {
 protected:
  void SetUp() override {
    DsTest::SetUp();
    const char* src = std::getenv("KV_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    std::filesystem::copy_file(std::filesystem::path(src) / "tests/ds/data/word_layout.MOD", Path("w.MOD"));
  }
  void Open(const std::string& file = "w.MOD", std::int32_t dstat = JOLDRW) {
    StartApp();
    std::int32_t mxdir = 0;
    ASSERT_EQ(OpenOld(file, mxdir), 0);
    EXPECT_EQ(mxdir, 2);
    ASSERT_EQ(OldDir(9, 1, dstat).ierr, 0);
    std::int32_t kind = 0, e = 0;
    DSFLID("MAT.NAM", mat_, nam_, kind, e);
    ASSERT_EQ(e, 0);
    DSFLID("MAT.IDX", mat_, idx_, kind, e);
    ASSERT_EQ(e, 0);
    DSFLID("MAT.RHO", mat_, rho_, kind, e);
    ASSERT_EQ(e, 0);
  }
  // The tables, fields and record access of the current directory as the
  // dump shows them, and every area of its data space with its address,
  // length, table and links (the dump's column of common word indexes left
  // out: where the pages are loaded is no part of the file).
  static std::string Contents() {
    std::string text;
    for (std::int32_t k : {3, 4, 5}) text += Output([&] { DSDUMP(6, k); });
    std::string areas = Output([&] { DSDUMP(6, 6); });
    std::string kept;
    for (std::size_t at = 0; at < areas.size();) {
      const std::size_t end = std::min(areas.find('\n', at), areas.size());
      std::string line = areas.substr(at, end - at);
      if (line.size() > 20) line.erase(10, 10);
      kept += line + "\n";
      at = end + 1;
    }
    return text + kept;
  }
  // The number and density of material NAME, or -1 and 0 when it is not found.
  std::pair<std::int32_t, double> Material(const std::string& name) const {
    std::int32_t ipos = 0, a = 0;
    DSKEYC(mat_, nam_, strlib::Padded(name, 8), ipos, a);
    if (a < 1) return {-1, 0.0};
    std::int32_t idx = 0;
    double rho = 0.0;
    DSIV01(JGET, mat_, a, idx_, idx);
    DSDV01(JGET, mat_, a, rho_, rho);
    return {idx, rho};
  }
  std::int32_t mat_ = 0, nam_ = 0, idx_ = 0, rho_ = 0;
};

TEST_F(KeptWordLayoutFile, OpensReadsAndTakesNewRecordsInItsOwnVersion) {
  Open();
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].gran, 1);
  EXPECT_EQ(Material("STEEL"), (std::pair<std::int32_t, double>{40, 7850.0}));
  EXPECT_EQ(Material("TITAN"), (std::pair<std::int32_t, double>{10, 4850.0}));
  std::int32_t a = -1, st = 0;
  DSRECN(mat_, a, st);
  ASSERT_EQ(st, 0);
  std::string name = "NICKEL  ";
  std::int32_t n = 8, idx = 99;
  double rho = 8908.0;
  DSCV01(JPUT, mat_, a, nam_, name, n);
  DSIV01(JPUT, mat_, a, idx_, idx);
  DSDV01(JPUT, mat_, a, rho_, rho);
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);

  const std::string b = ReadBytes(Path("w.MOD"));
  EXPECT_EQ(Words(b, 1, 2), (std::vector<std::int32_t>{-13579, 941101}));
  EXPECT_EQ(FileWord(b, 14), 2);
  DsResetForTest();
  platform::fio::FioResetForTest();
  Open();
  EXPECT_EQ(Material("NICKEL"), (std::pair<std::int32_t, double>{99, 8908.0}));
  EXPECT_EQ(Material("STEEL"), (std::pair<std::int32_t, double>{40, 7850.0}));
  EXPECT_EQ(Material("ALU"), (std::pair<std::int32_t, double>{30, 6850.0}));
}

// Grown, the kept file takes room ahead as any file; closed, it holds its
// page count alone (the room is cut before the close count is written, as
// older programs read the file), and opens again.
TEST_F(KeptWordLayoutFile, GrownAndClosedHoldsItsPageCountAlone) {
  const std::int32_t count = FileWord(ReadBytes(Path("w.MOD")), 28);
  const std::size_t kPage = 4 * JLNPAG;
  Open();
  // Pages handed out until the file holds room past them.
  std::int32_t first = 0, e = 0, n = 0;
  while (n < 40 || ReadBytes(Path("w.MOD")).size() == std::size_t(count + n) * kPage) {
    DSIFEX(9, 1, 1, first, e);
    ASSERT_EQ(e, 0);
    ASSERT_EQ(first, count + ++n);
    ASSERT_LT(n, 400) << "no room ahead";
  }
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  const std::string b = ReadBytes(Path("w.MOD"));
  EXPECT_EQ(FileWord(b, 28), count + n);
  EXPECT_EQ(b.size(), std::size_t(count + n) * kPage);
  DsResetForTest();
  platform::fio::FioResetForTest();
  Open();
  EXPECT_EQ(Material("STEEL"), (std::pair<std::int32_t, double>{40, 7850.0}));
}

// Copied into the granule layout, the kept file's directory holds every
// table, field, record and index word for word at the addresses it had;
// opened to be written, its key indexes gain key copies, and it takes new
// records in granules past its old data space, and keeps them.
TEST_F(KeptWordLayoutFile, CopiedIntoTheGranuleLayoutKeepsEveryTableAndRecord) {
  Open();
  const std::string before = Contents();
  std::int32_t ipos = 0, steel = 0;
  DSKEYC(mat_, nam_, strlib::Padded("STEEL", 8), ipos, steel);
  ASSERT_GT(steel, 0);
  const std::int64_t oldWords = DsDataWords(dsstate.slot[dsstate.ccdir]);
  std::int32_t e = 0;
  DSDIRS(9, 1, 3, e);
  ASSERT_EQ(e, 0);
  DsCopyFile(9, 10, Path("n.MOD"), e);
  ASSERT_EQ(e, 0);
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  const std::string b = ReadBytes(Path("n.MOD"));
  EXPECT_EQ(Words(b, 1, 2), (std::vector<std::int32_t>{-13579, 971217}));
  EXPECT_EQ(FileWord(b, 14), 16);
  DsResetForTest();
  platform::fio::FioResetForTest();

  Open("n.MOD", JOLDR);
  EXPECT_EQ(Contents(), before);
  EXPECT_FALSE(KeyCopies());
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  DsResetForTest();
  platform::fio::FioResetForTest();

  Open("n.MOD");
  EXPECT_TRUE(KeyCopies());
  const DsSlot& sl = dsstate.slot[dsstate.ccdir];
  EXPECT_EQ(sl.gran, 16);
  EXPECT_GT(sl.wpre, 0);
  std::int32_t at = 0;
  DSKEYC(mat_, nam_, strlib::Padded("STEEL", 8), ipos, at);
  EXPECT_EQ(at, steel);
  EXPECT_EQ(Material("STEEL"), (std::pair<std::int32_t, double>{40, 7850.0}));
  EXPECT_EQ(Material("TITAN"), (std::pair<std::int32_t, double>{10, 4850.0}));
  std::int64_t room = 0;
  bool wordLayout = true;
  DsRoomLeft(room, wordLayout);
  EXPECT_FALSE(wordLayout);
  EXPECT_GT(room, 8 * oldWords);
  EXPECT_EQ(DsDataWords(sl), sl.wpre + (oldWords - sl.wpre) * 16);
  // New materials, the first of them in the rest of the last page of the
  // old words, the others in granules after them.
  std::vector<std::string> added;
  for (int n = 0; n < 200; ++n) {
    std::int32_t a = -1, st = 0;
    DSRECN(mat_, a, st);
    ASSERT_EQ(st, 0);
    std::string name = "NEW" + std::to_string(1000 + n) + " ";
    std::int32_t len = 8, idx = 1000 + n;
    double rho = 1000.0 + n;
    DSCV01(JPUT, mat_, a, nam_, name, len);
    DSIV01(JPUT, mat_, a, idx_, idx);
    DSDV01(JPUT, mat_, a, rho_, rho);
    added.push_back(name.substr(0, 7));
  }
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  DsResetForTest();
  platform::fio::FioResetForTest();
  Open("n.MOD");
  EXPECT_TRUE(KeyCopies());
  for (int n = 0; n < 200; ++n)
    EXPECT_EQ(Material(added[static_cast<std::size_t>(n)]), (std::pair<std::int32_t, double>{1000 + n, 1000.0 + n})) << n;
  EXPECT_EQ(Material("STEEL"), (std::pair<std::int32_t, double>{40, 7850.0}));
  EXPECT_EQ(Material("ALU"), (std::pair<std::int32_t, double>{30, 6850.0}));
}

// A directory of the word layout that holds tables but no record yet (no
// data page) is copied into the new version as any other: its tables are
// there and take records.
TEST_F(WordLayoutFile, ADirectoryWithoutRecordsIsCopiedIntoTheNewVersion) {
  const TableIds t = DeclareRows();
  std::int32_t e = 0;
  DSDIRU(9, 1, 0, 0, e);
  ASSERT_EQ(e, 0);
  Reopen();
  std::string out = Output([&] { DsCopyFile(9, 10, Path("n.MOD"), e); });
  ASSERT_EQ(e, 0) << out;
  Reopen("n.MOD");
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  EXPECT_EQ(dsstate.slot[dsstate.ccdir].gran, 16);
  std::int32_t rows = -1;
  DSNREC(t.idtab, rows);
  EXPECT_EQ(rows, 0);
  for (std::int32_t n = 1; n <= 5; ++n) ASSERT_GT(MakeRow(t, n), 0);
  DSDIRS(9, 1, 1, e);
  ASSERT_EQ(e, 0);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  for (std::int32_t n = 1; n <= 5; ++n) EXPECT_TRUE(RowHolds(t, n)) << n;
}

// A copy into the new version whose close fails (the sync of the new
// file) says so and leaves no file under the new name.
TEST_F(KeptWordLayoutFile, ACopyWhoseCloseFailsLeavesNoFile) {
  Open();
  std::int32_t e = 0;
  DSDIRS(9, 1, 3, e);
  ASSERT_EQ(e, 0);
  {
    const failio::Armed fail(Path("n.MOD"), -1, 0);
    Output([&] { DsCopyFile(9, 10, Path("n.MOD"), e); });
    ASSERT_EQ(failio::FailedSyncs(), 1);
  }
  EXPECT_NE(e, 0);
  EXPECT_FALSE(std::filesystem::exists(Path("n.MOD")));
  EXPECT_FALSE(std::filesystem::exists(Path("n.MOD.rbk")));
  EXPECT_FALSE(platform::fio::IsOpen(10));
}

// An address tested inside the first page of a record of two pages, in a
// full pool: the test loads that page, and the record read after it comes
// whole all the same (its second page not taken from the next common page).
TEST_F(WordLayoutFile, AnAddressTestedInsideARecordOfTwoPagesLeavesItWhole) {
  constexpr std::int32_t kPool = 16 * JLNPAG;
  StartOver(kPool, true);
  const TableIds small = Declare("SM", JNONE, {{"SM.A", JIARF, JNONE, 3000}});
  const TableIds big = Declare("BG", JNONE, {{"BG.A", JIARF, JNONE, 6000}});
  std::int32_t e = 0;
  DSDIRU(9, 1, 0, 0, e);
  ASSERT_EQ(e, 0);
  const auto values = [](std::int32_t base, std::int32_t n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), base);
    return v;
  };
  const auto make = [&](const TableIds& t, std::int32_t base, std::int32_t n) {
    const std::int32_t a = NewRecord(t.idtab);
    std::vector<std::int32_t> v = values(base, n);
    std::int32_t got = n;
    DSIA01(JPUT, t.idtab, a, t.fld[0], v, n, got);
    return a;
  };
  std::vector<std::int32_t> smalls;
  for (std::int32_t i = 0; i < 5; ++i) smalls.push_back(make(small, 10000 * i, 3000));
  const std::int32_t b = make(big, 777, 6000);
  for (std::int32_t i = 5; i < 25; ++i) smalls.push_back(make(small, 10000 * i, 3000));
  Reopen("r.MOD", kPool);
  ASSERT_EQ(OldDir(9, 1).ierr, 0);
  std::vector<std::int32_t> v(6000);
  std::int32_t n = 0;
  for (std::int32_t i = 5; i < 25; ++i) {
    DSIA01(JGET, small.idtab, smalls[static_cast<std::size_t>(i)], small.fld[0], v, 3000, n);
    ASSERT_EQ(std::vector<std::int32_t>(v.begin(), v.begin() + 3000), values(10000 * i, 3000)) << i;
  }
  ASSERT_TRUE(dsstate.freePages.empty());
  EXPECT_EQ(DSRECX((b / 8 + 2000) * 8 + 1, 0), 0);
  DSIA01(JGET, big.idtab, b, big.fld[0], v, 6000, n);
  EXPECT_EQ(n, 6000);
  EXPECT_EQ(v, values(777, 6000));
}

}  // namespace
}  // namespace dstest
