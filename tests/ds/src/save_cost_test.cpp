// What a save costs in writes, syncs and rollback images: nothing when
// nothing changed, one image for a page however often it changed and was
// put out since the last save, and no more syncs than the order of the
// writes needs; and the page the pool takes under that record access.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "tests/ds/src/fail_io.h"
#include "tests/ds/src/file_compare.h"
#include "tests/ds/src/save_fixture.h"
#include "tests/platform/proc_io.h"

namespace dstest {
namespace savecost {

class SaveCost : public SaveFixture {
 protected:
  // The file page that holds the area of record A.
  static std::int32_t FilePageOf(std::int32_t a) {
    return DsWord(dsstate.ofdba + std::abs(std::int64_t{a}) / 8 / JLNPAG);
  }

  static std::int64_t ImagesOf(std::int32_t fp) {
    const auto& im = dsstate.rollbacks.at(0).images;
    return std::count_if(im.begin(), im.end(), [&](const DsRollback::Image& m) { return m.page == fp; });
  }

  // Syncs and bytes written by F.
  template <class F>
  static std::pair<std::int64_t, std::int64_t> Cost(F f) {
    const std::int64_t syncs = dsstate.syncs;
    const std::int64_t wrote = kvtest::ProcessIo("wchar");
    f();
    return {dsstate.syncs - syncs, kvtest::ProcessIo("wchar") - wrote};
  }

  // The records made and saved, the database opened again, and the address
  // of every record from the key index (read first).
  std::vector<std::int32_t> MadeAndReopened(Schema& s) {
    Made();
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    s = Open(false);
    std::vector<std::int32_t> addr(kRecords);
    for (std::int32_t i = 0; i < kRecords; ++i) addr[static_cast<std::size_t>(i)] = Find(s, i);
    return addr;
  }
};

// A save with nothing changed writes and syncs nothing: right after a save,
// after reading every record (which puts out clean areas only), and right
// after the directory was opened again.  An open for writing puts its time
// stamp on the file in place: with nothing else changed it and the save
// after it sync nothing and make no rollback file.
TEST_F(SaveCost, NothingChangedWritesAndSyncsNothing) {
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  Schema s = Made();
  using Cost2 = std::pair<std::int64_t, std::int64_t>;
  EXPECT_EQ(Cost(Save), (Cost2{0, 0})) << "again at once";
  EXPECT_EQ(ReadAll(s, 0), 0);
  EXPECT_EQ(Cost(Save), (Cost2{0, 0})) << "after reading every record";
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  EXPECT_EQ(Cost(Save), (Cost2{0, 0})) << "after the open";
  EXPECT_EQ(ReadAll(s, 0), 0);
  // The table declared again at the first open changed the control table
  // (the smallest record length noted), which the save after it wrote with
  // its image; that save emptied the rollback file, and the close removes
  // it without a sync.
  ASSERT_TRUE(std::filesystem::exists(Path("c.MOD.rbk")));
  const std::int64_t stampAt =
      std::int64_t{JLNPAG} * JNBYIN * (dsstate.slot[dsstate.ccdir].dbdir - 1) + 25 * JNBYIN;
  const auto close = [&] {
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
  };
  EXPECT_EQ(Cost(close).first, 0);
  EXPECT_FALSE(std::filesystem::exists(Path("c.MOD.rbk")));

  // Opened again and declared as before, the directory has nothing to keep
  // an image of; its open still puts its stamp on the file (over a stamp
  // made unlike any).
  using Stamp = std::array<char, 5 * JNBYIN>;
  const auto stampOnFile = [&](const Stamp* put) {
    Stamp b{};
    std::fstream f(Path("c.MOD"), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(stampAt);
    if (put != nullptr) f.write(put->data(), put->size());
    f.seekg(stampAt);
    f.read(b.data(), b.size());
    EXPECT_TRUE(f.good());
    return b;
  };
  Stamp odd{};
  odd.fill('X');
  ASSERT_EQ(stampOnFile(&odd), odd);
  s = Open(false);
  EXPECT_EQ(dsstate.syncs, 0) << "the open for writing (the count starts at the library's start)";
  Stamp now{};
  std::memcpy(now.data(), &DsWord(dsstate.slot[dsstate.ccdir].cmdir + 25), now.size());
  EXPECT_NE(now, odd);
  EXPECT_EQ(Cost(Save), (Cost2{0, 0})) << "after the open with nothing declared anew";
  EXPECT_EQ(ReadAll(s, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("c.MOD.rbk")));
  close();
  EXPECT_EQ(stampOnFile(nullptr), now) << "the open's stamp on the file";
}

// Pages changed, put out, changed again and put out again go to the spill
// file: no image, no sync, and the database file stays byte for byte as
// last saved, so that a program that stops then leaves the last save.  The
// save keeps one image of each, synced once, copies the pages over and
// syncs the file and the emptied rollback file: three syncs.  The records
// are changed in pages read in part (the pool is full): the first put-out
// of a page writes it whole, the second the changed record's words alone.
TEST_F(SaveCost, ChangedSavedPagesWaitInTheSpillForTheSave) {
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  // Records on pages of their own (four records a page, made in order).
  const std::vector<std::int32_t> changed = {3, 13, 27, 41, 58, 77, 90};
  const auto n = static_cast<std::int64_t>(changed.size());
  const std::int64_t kPage = 4 * std::int64_t{JLNPAG};
  constexpr std::int64_t kArea = 4 * std::int64_t{kValues};
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped before the save" : "saved");
    Schema s = Made();
    std::vector<std::int32_t> fps;
    for (std::int32_t i : changed) fps.push_back(FilePageOf(Find(s, i)));
    std::sort(fps.begin(), fps.end());
    ASSERT_EQ(std::unique(fps.begin(), fps.end()), fps.end());
    ASSERT_GE(fps.front(), 1);
    platform::fio::Flush(9);
    const std::string saved = ReadBytes(Path("c.MOD"));

    const auto first = Cost([&] {
      for (std::int32_t i : changed) Put(s, Find(s, i), i, 1);
      EXPECT_EQ(ReadAll(s, 100), 0);
    });
    for (std::int32_t fp : fps) {
      EXPECT_TRUE(DsSpillHas(9, fp, fp)) << fp;
      EXPECT_EQ(ImagesOf(fp), 0) << fp;
    }
    EXPECT_EQ(first.first, 0);
    EXPECT_GE(first.second, n * kPage);

    const auto second = Cost([&] {
      for (std::int32_t i : changed) Put(s, Find(s, i), i, 2);
      EXPECT_EQ(ReadAll(s, 100), 0);
    });
    EXPECT_EQ(second.first, 0);
    EXPECT_GE(second.second, n * kArea);
    EXPECT_LT(second.second, n * kPage / 2);
    EXPECT_EQ(dsstate.rollbacks.at(0).size, 0);
    platform::fio::Flush(9);
    EXPECT_EQ(ReadBytes(Path("c.MOD")), saved) << "the file as last saved";
    for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, 2)) << i;

    std::int32_t shift = 2;
    std::string ahead;
    if (stop) {
      // Written ahead of a save (as before a run's workers start), the
      // changes are on the file, as a copy of it shows; their images keep
      // the last save for the stop.
      std::int32_t e = 0;
      DsWriteChanged(9, e);
      ASSERT_EQ(e, 0);
      EXPECT_EQ(dsstate.spilled, 0u);
      for (std::int32_t fp : fps) EXPECT_EQ(ImagesOf(fp), 1) << fp;
      platform::fio::Flush(9);
      ahead = ReadBytes(Path("c.MOD"));
      DsResetForTest();
      platform::fio::FioResetForTest();
      shift = 0;
    } else {
      EXPECT_EQ(Cost(Save).first, 3);
      EXPECT_TRUE(dsstate.rollbacks.at(0).images.empty());
      EXPECT_EQ(dsstate.spilled, 0u);
      std::int32_t e = 0;
      DSDBFS(0, 0, e);
      ASSERT_EQ(e, 0);
    }
    s = Open(false);
    for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, shift)) << i;
    EXPECT_EQ(ReadAll(s, 100), 0);
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    DsResetForTest();
    platform::fio::FioResetForTest();
    if (stop) {
      WriteBytes(Path("c.MOD"), ahead);
      std::remove(Path("c.MOD.rbk").c_str());
      s = Open(false);
      for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, 2)) << "written ahead " << i;
      DSDBFS(0, 0, e);
      DsResetForTest();
      platform::fio::FioResetForTest();
    }
    std::remove(Path("c.MOD").c_str());
    std::remove(Path("c.MOD.rbk").c_str());
  }
}

// A worker forked while changed pages wait in the spill file would read
// them as last saved: it does not go on.  Written ahead first, the pages
// are on the file, and a worker sees the changes.
TEST_F(SaveCost, AWorkerIsForkedOnlyOnceTheSpilledPagesAreOnTheFile) {
  Schema s = Made();
  const std::vector<std::int32_t> changed = {3, 13, 27, 41};
  for (std::int32_t i : changed) Put(s, Find(s, i), i, 1);
  EXPECT_EQ(ReadAll(s, 100), 0);
  ASSERT_GT(dsstate.spilled, 0u);
  const auto worker = [&] {
    std::fflush(stdout);
    DsForkPrepare();
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!DsForkChild()) _exit(3);
      bool all = true;
      for (std::int32_t i : changed) all = all && Holds(s, i, 1);
      _exit(all ? 0 : 1);
    }
    DsForkParent();
    int status = -1;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(worker(), 3);
  std::int32_t e = 0;
  DsWriteChanged(9, e);
  ASSERT_EQ(e, 0);
  EXPECT_EQ(dsstate.spilled, 0u);
  EXPECT_EQ(worker(), 0);
  for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, 1)) << i;
}

// A save whose copying of the spilled pages onto the file fails part way,
// the file then closed (all files, or this one): some pages of the failed
// save are on the file beside the rest of the last one.  The close keeps
// the rollback file, and the next open puts the last save back whole, as
// after a stop.
TEST_F(SaveCost, AFileClosedAfterASaveFailedPartWayOpensAsLastSaved) {
  const std::vector<std::int32_t> changed = {3, 13, 27, 41, 58, 77, 90};
  for (const bool all : {true, false}) {
    SCOPED_TRACE(all ? "every file closed" : "the file closed");
    Schema s = Made();
    for (std::int32_t i : changed) Put(s, Find(s, i), i, 1);
    EXPECT_EQ(ReadAll(s, 100), 0);
    ASSERT_GE(dsstate.spilled, changed.size());
    // The copy of the highest page cannot be read back: the others went
    // over their pages before it.
    DsSpill& sp = dsstate.spills.at(0);
    auto last = std::max_element(sp.pages.begin(), sp.pages.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
    last->second.at = std::int64_t{1} << 40;
    std::int32_t e = 0;
    Output([&] { DSDBFS(all ? 0 : 9, all ? 0 : 1, e); });
    EXPECT_NE(e, 0);
    EXPECT_TRUE(std::filesystem::exists(Path("c.MOD.rbk")));
    s = Open(false);
    for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, 0)) << i;
    EXPECT_EQ(ReadAll(s, 100), 0);
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("c.MOD.rbk")));
    Discard();
  }
}

// A save and close that cannot write the changed areas leaves the
// directory open with every change in it: once the file can be written
// again, the save puts them all on the file.  Closed unsaved instead, the
// directory is as last saved.  (Without syncing, so that the changed
// areas wait in the pool rather than in the spill.)
TEST_F(SaveCost, ASaveAndCloseThatFailedKeepsTheChangesForTheNextTry) {
  // Records on pages apart, so that each area is a write of its own.
  const std::vector<std::int32_t> changed = {3, 13, 27, 41};
  for (const bool retry : {true, false}) {
    SCOPED_TRACE(retry ? "saved again" : "closed unsaved");
    Schema s = Made();
    DsSyncWrites(false);
    for (std::int32_t i : changed) Put(s, Find(s, i), i, 1);
    std::int32_t e = 0;
    {
      const failio::Armed fail(Path("c.MOD"), 0, -1);
      Output([&] { DSDIRS(9, 1, 1, e); });
      EXPECT_NE(e, 0);
      EXPECT_GT(failio::FailedWrites(), 0);
    }
    for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, 1)) << i;
    DSDIRS(9, 1, retry ? 1 : 3, e);
    EXPECT_EQ(e, 0);
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    s = Open(false);
    for (std::int32_t i : changed) EXPECT_TRUE(Holds(s, i, retry ? 1 : 0)) << i;
    EXPECT_EQ(ReadAll(s, 100), 0);
    Discard();
  }
}

// A directory closed unsaved whose pages cannot be put back (the writes to
// the file fail) is closed all the same, its images kept: opened again
// before its file is closed it is as last saved, and so it is after the
// file's close and open.  (Without syncing, so that changed areas go over
// their pages after their images.)
TEST_F(SaveCost, ADirectoryClosedUnsavedThatCannotPutItsPagesBackIsAsLastSaved) {
  Schema s = Made();
  DsSyncWrites(false);
  Make(s, kRecords, kRecords + 40);
  for (std::int32_t i : {100, 200, 300}) Put(s, Find(s, i), i, 1);
  EXPECT_EQ(ReadAll(s, 400), 0);   // the changed areas put out
  for (std::int32_t i : {3, 13}) Put(s, Find(s, i), i, 1);
  ASSERT_FALSE(dsstate.rollbacks.at(0).images.empty());
  std::int32_t e = 0;
  {
    const failio::Armed fail(Path("c.MOD"), 0, -1);
    Output([&] { DSDIRS(9, 1, 3, e); });
    EXPECT_NE(e, 0);
    EXPECT_GT(failio::FailedWrites(), 0);
  }
  EXPECT_FALSE(DsDirectoryOpen(9, 1));
  const auto lastSave = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Count(s), kRecords);
    EXPECT_EQ(ReadAll(s, 0), 0);
  };
  ASSERT_EQ(OldDir(9, 1, JOLDR).ierr, 0);
  std::int32_t kind = 0;
  DSFLID("SAV.KEY", s.tab, s.key, kind, e);
  DSFLID("SAV.ARR", s.tab, s.arr, kind, e);
  lastSave("opened again");
  DSDIRS(9, 1, 3, e);
  EXPECT_EQ(e, 0);
  DSDBFS(0, 0, e);
  EXPECT_EQ(e, 0);
  DsResetForTest();
  platform::fio::FioResetForTest();
  s = Open(false, JOLDR);
  lastSave("the file opened again");
}

// Records made write each new page when it is put out or saved, never
// zeros before: what the making and its save write stays within the file
// once over and a little more (the pages of the key index that were put
// out before they were full).
TEST_F(SaveCost, MadeRecordsWriteNoZerosFirst) {
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  const std::int64_t wrote = kvtest::ProcessIo("wchar");
  Schema s = Made();
  const std::int64_t made = kvtest::ProcessIo("wchar") - wrote;
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(Path("c.MOD")));
  EXPECT_LT(made, size + size / 4) << "file of " << size << " bytes";
  EXPECT_EQ(ReadAll(s, 0), 0);
}

// Records made with the pages written behind the fresh space
// (DsWriteBehind) leave their save little to write: fewer records than the
// pool holds wait for it whole without.  The file comes out the same, and
// the first record, changed after its page went to the file, keeps the
// change.
TEST_F(SaveCost, PagesWrittenBehindLeaveTheSaveLittleToWrite) {
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  constexpr std::int32_t kFew = 160;  // 40 data pages of the 64 the pool holds
  constexpr std::int64_t kPageBytes = std::int64_t{JLNPAG} * JNBYIN;
  std::string file[2];
  std::int64_t saved[2] = {};
  for (const bool behind : {false, true}) {
    SCOPED_TRACE(behind ? "written behind" : "not written behind");
    Schema s = Open(true);
    DsWriteBehind(behind);
    Make(s, 0, kFew);
    Put(s, Find(s, 0), 0, 5);
    saved[behind] = Cost(Save).second;
    DsWriteBehind(false);
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    file[behind] = ReadBytes(Path("c.MOD"));
    s = Open(false);
    EXPECT_TRUE(Holds(s, 0, 5));
    std::int32_t bad = 0;
    for (std::int32_t i = 1; i < kFew; ++i) bad += !Holds(s, i, 0);
    EXPECT_EQ(bad, 0);
    Discard();
  }
  EXPECT_EQ(DatabaseDifference(file[0], file[1]), "");
  // Without, the save writes the 40 data pages besides its own; with, the
  // last few and the first page, changed again.
  EXPECT_GT(saved[false], 40 * kPageBytes);
  EXPECT_LT(saved[true] + 30 * kPageBytes, saved[false]);
}

// Pages written behind on a file with a save: the saved pages the new
// records change (the last saved page and those a changed record lies on)
// go where a put-out would put them, so that a directory closed unsaved,
// synced or not, opens as last saved, and one saved holds every change.
TEST_F(SaveCost, PagesWrittenBehindKeepTheLastSave) {
  for (const bool save : {false, true}) {
    for (const bool sync : {true, false}) {
      SCOPED_TRACE(std::string(save ? "saved" : "closed unsaved") + (sync ? ", synced" : ", not synced"));
      Schema s;
      const std::vector<std::int32_t> addr = MadeAndReopened(s);
      ASSERT_FALSE(HasFailure());
      DsSyncWrites(sync);
      DsWriteBehind(true);
      // Every fiftieth record, and the last twelve: the last saved pages,
      // which the first new pages leave behind.
      const auto changed = [](std::int32_t i) { return i < kRecords && (i % 50 == 0 || i >= kRecords - 12); };
      for (std::int32_t i = 0; i < kRecords; ++i)
        if (changed(i)) Put(s, addr[static_cast<std::size_t>(i)], i, 1);
      Make(s, kRecords, kRecords + 60);
      DsWriteBehind(false);
      std::int32_t e = 0;
      DSDIRS(9, 1, save ? 1 : 3, e);
      ASSERT_EQ(e, 0);
      DSDBFS(0, 0, e);
      ASSERT_EQ(e, 0);
      s = Open(false);
      EXPECT_EQ(Count(s), save ? kRecords + 60 : kRecords);
      std::int32_t bad = 0;
      for (std::int32_t i = 0; i < kRecords + (save ? 60 : 0); ++i) bad += !Holds(s, i, save && changed(i) ? 1 : 0);
      EXPECT_EQ(bad, 0);
      Discard();
    }
  }
}

// A program that stops after the file grew over new pages, some of them put
// out and others never written, leaves its last save: the open counts the
// pages the file holds, the records made since are gone, and the pages
// taken again for new records keep what is made in them.
TEST_F(SaveCost, StopAfterTheFileGrewLeavesTheLastSave) {
  Schema s = Made();
  const auto saved = std::filesystem::file_size(Path("c.MOD"));
  Make(s, kRecords, kRecords + 150);
  ASSERT_GT(std::filesystem::file_size(Path("c.MOD")), saved);
  DsResetForTest();
  platform::fio::FioResetForTest();

  s = Open(false);
  EXPECT_EQ(ReadAll(s, 0), 0);
  for (std::int32_t i : {kRecords, kRecords + 77, kRecords + 149}) EXPECT_EQ(Find(s, i), -1) << i;
  Make(s, kRecords, kRecords + 150);
  Save();
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < kRecords + 150; ++i) bad += !Holds(s, i, 0);
  EXPECT_EQ(bad, 0);
}

// A record read out of order reads its own area, not its whole page; a
// read of the data page after the last one read takes the page whole.
// A record after those a page read in part holds brings the rest of the
// page in (see below), and a record changed there leaves the page in part: its write puts the words
// it holds alone on the file, and every record of the page holds its values
// after a save and an open.
TEST_F(SaveCost, RecordsReadAtRandomReadTheirAreasAlone) {
  const std::int64_t kPage = 4 * std::int64_t{JLNPAG};
  // Records 4j .. 4j+3 share a data page.
  Schema s;
  const std::vector<std::int32_t> addr = MadeAndReopened(s);
  ASSERT_FALSE(HasFailure());
  std::int32_t e = 0;
  const auto commonPage = [&](std::int32_t i) {
    const std::int64_t w = DsAddrWord(addr[static_cast<std::size_t>(i)]);
    return (DsWord(dsstate.ofcma + w / JLNPAG) - 1) / JLNPAG;
  };
  const auto read = [&](std::int32_t i, std::int32_t shift) {
    std::vector<std::int32_t> arr(kValues), want(kValues);
    std::int32_t n = 0;
    const std::int64_t before = dsstate.bytesRead;
    DSIA01(JGET, s.tab, addr[static_cast<std::size_t>(i)], s.arr, arr, kValues, n);
    std::iota(want.begin(), want.end(), 7 * i + shift);
    EXPECT_EQ(arr, want) << "record " << i;
    return dsstate.bytesRead - before;
  };
  // A record whose page and the next are out of the pool, the page not
  // after the one read last.
  const auto pageOf = [&](std::int32_t j) { return DsAddrWord(addr[static_cast<std::size_t>(j)]) / JLNPAG; };
  const auto out = [&](std::int32_t j) { return DsWord(dsstate.ofcma + pageOf(j)) < 0; };
  std::int32_t i = 1;
  while (i + 4 < kRecords &&
         !(out(i) && out(i + 4) && pageOf(i + 4) == pageOf(i) + 1 && pageOf(i) != dsstate.lastPage + 1))
    i += 4;
  ASSERT_LT(i + 4, kRecords);
  const std::int64_t one = read(i, 0);
  EXPECT_GE(one, 4 * kValues);
  EXPECT_LT(one, kPage / 2);
  EXPECT_NE(dsstate.part.at(static_cast<std::size_t>(commonPage(i))).fp, 0);
  // Its neighbour after it in the page: the rest of the page, in one read.
  EXPECT_LT(read(i + 1, 0), kPage);
  EXPECT_EQ(dsstate.part.at(static_cast<std::size_t>(commonPage(i))).fp, 0);
  // Held: nothing read.
  EXPECT_EQ(read(i, 0), 0) << "held";
  // The next data page, whole, in one read.
  const std::int64_t next = read(i + 4, 0);
  EXPECT_GE(next, kPage);
  EXPECT_EQ(dsstate.part.at(static_cast<std::size_t>(commonPage(i + 4))).fp, 0);
  // The other records of that page: held.
  for (std::int32_t j = i + 5; j < kRecords && pageOf(j) == pageOf(i + 4); ++j)
    EXPECT_EQ(read(j, 0), 0) << "held: record " << j;

  // A change in a page read in part: the page stays so, and is written so.
  const std::int32_t c = 4 * 30 + 2;
  read(c, 0);
  const auto cp = static_cast<std::size_t>(commonPage(c));
  ASSERT_NE(dsstate.part.at(cp).fp, 0);
  Put(s, addr[static_cast<std::size_t>(c)], c, 1);
  EXPECT_NE(dsstate.part.at(cp).fp, 0);
  EXPECT_LT(dsstate.cdpag.at(cp), 0) << "marked dirty";
  // Its image as saved is kept first, as a put-out keeps it.
  std::int32_t st = 0;
  DsKeepChanged(dsstate.ccdir, st);
  ASSERT_EQ(st, 0);
  const std::int64_t k = DsAddrWord(addr[static_cast<std::size_t>(c)]) / JLNPAG;
  const auto wrote = Cost([&] {
    EXPECT_EQ(DsWriteArea(static_cast<std::int32_t>(cp), k), 0);
    EXPECT_EQ(platform::fio::Flush(9), 0);
  });
  EXPECT_GE(wrote.second, 4 * kValues);
  EXPECT_LT(wrote.second, kPage / 2);
  EXPECT_EQ(ReadAll(s, 0), 1) << "all but the changed record";
  Save();
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  for (std::int32_t j = 4 * 30; j < 4 * 31; ++j) EXPECT_TRUE(Holds(s, j, j == c ? 1 : 0)) << j;
  EXPECT_EQ(ReadAll(s, 0), 1);
}

// A caller that uses an area's first words alone (the search, of a block
// of the key index) has only those read, in one read, where the page is
// read in part; a later mapping of the whole area reads the rest of it.
TEST_F(SaveCost, AnAreaMappedForItsFirstWordsReadsThoseAlone) {
  Schema s;
  const std::vector<std::int32_t> addr = MadeAndReopened(s);
  ASSERT_FALSE(HasFailure());
  // A record whose page the look-ups left out of the pool.
  std::int32_t a = -1;
  for (std::int32_t i = 0; i < kRecords && a == -1; ++i) {
    const std::int32_t ai = addr[static_cast<std::size_t>(i)];
    if (DsWord(dsstate.ofcma + DsAddrWord(ai) / JLNPAG) < 0) a = ai;
  }
  ASSERT_NE(a, -1);
  ASSERT_TRUE(dsstate.freePages.empty());
  constexpr std::int32_t kFirst = 32;
  std::int32_t e = 0;
  std::int64_t before = dsstate.bytesRead;
  const std::int32_t h = DSIADR(a, kFirst, e, false);
  const std::int64_t first = dsstate.bytesRead - before;
  ASSERT_EQ(e, 0);
  ASSERT_GE(h, 1);
  EXPECT_EQ(DsWord(h), a) << "its head";
  const std::int32_t len = DsWord(h + 4);
  ASSERT_GT(len, kValues);
  EXPECT_GE(first, 4 * kFirst);
  EXPECT_EQ(first, 4 * kFirst);
  const auto p = static_cast<std::size_t>((h - 1) / JLNPAG);
  ASSERT_NE(dsstate.part.at(p).fp, 0) << "read in part";
  EXPECT_LT(dsstate.part.at(p).hi - dsstate.part.at(p).lo, len);
  // Mapped again for those words: held.
  before = dsstate.bytesRead;
  EXPECT_EQ(DSIADR(a, kFirst, e, false), h);
  EXPECT_EQ(dsstate.bytesRead - before, 0);
  // Mapped for the whole area: the rest comes in, and the values are there.
  before = dsstate.bytesRead;
  EXPECT_EQ(DSIADR(a, kFirst, e), h);
  EXPECT_GE(dsstate.bytesRead - before, 4 * std::int64_t{len - kFirst});
  EXPECT_GE(dsstate.part.at(p).hi - dsstate.part.at(p).lo, len);
  EXPECT_EQ(ReadAll(s, 0), 0);
}

// Records of ADDR on pages out of the pool, no two of them next to each
// other, N of them at most.
std::vector<std::int32_t> RecordsApartOutOfThePool(const std::vector<std::int32_t>& addr,
                                                   std::size_t n) {
  const auto pageOf = [&](std::int32_t j) { return DsAddrWord(addr[static_cast<std::size_t>(j)]) / JLNPAG; };
  std::vector<std::int32_t> r;
  for (std::int32_t j = 1; j < kRecords && r.size() < n; j += 4) {
    const bool apart = std::all_of(r.begin(), r.end(), [&](std::int32_t q) {
      return std::abs(pageOf(q) - pageOf(j)) > 1;
    });
    if (DsWord(dsstate.ofcma + pageOf(j)) < 1 && apart) r.push_back(j);
  }
  return r;
}

// A page read in part for one record goes out at the second next page
// read in part, unless it was mapped again since the next one, so that the
// rest of the pool stays with what was there (the blocks of the key index);
// changed, it is written first (in a session without syncs: see below).  A
// page that went out so and is read again soon stays as any other page.
TEST_F(SaveCost, APageReadInPartForARecordGoesOutAtTheSecondNext) {
  Schema s;
  const std::vector<std::int32_t> addr = MadeAndReopened(s);
  ASSERT_FALSE(HasFailure());
  DsSyncWrites(false);
  const auto pageOf = [&](std::int32_t j) { return DsAddrWord(addr[static_cast<std::size_t>(j)]) / JLNPAG; };
  const auto loaded = [&](std::int32_t j) { return DsWord(dsstate.ofcma + pageOf(j)) >= 1; };
  const std::vector<std::int32_t> r = RecordsApartOutOfThePool(addr, 6);
  ASSERT_EQ(r.size(), 6u);
  const auto read = [&](std::size_t i, std::int32_t shift) {
    const std::int32_t j = r[i];
    std::vector<std::int32_t> arr(kValues), want(kValues);
    std::int32_t n = 0;
    DSIA01(JGET, s.tab, addr[static_cast<std::size_t>(j)], s.arr, arr, kValues, n);
    std::iota(want.begin(), want.end(), 7 * j + shift);
    EXPECT_EQ(arr, want) << "record " << j;
  };
  const auto in = [&](std::size_t i) { return loaded(r[i]); };
  ASSERT_TRUE(dsstate.freePages.empty());
  read(0, 0);
  const std::int32_t p0 = (DsWord(dsstate.ofcma + pageOf(r[0])) - 1) / JLNPAG;
  ASSERT_NE(dsstate.part.at(static_cast<std::size_t>(p0)).fp, 0) << "read in part";
  Put(s, addr[static_cast<std::size_t>(r[0])], r[0], 1);
  read(1, 0);
  EXPECT_TRUE(in(0)) << "the next read leaves it";
  read(2, 0);
  EXPECT_FALSE(in(0)) << "the second next takes it";
  EXPECT_TRUE(in(1));
  EXPECT_EQ((DsWord(dsstate.ofcma + pageOf(r[2])) - 1) / JLNPAG, p0) << "in its common page";
  // Read again soon: it stays while the next ones come and go.
  read(0, 1);
  EXPECT_FALSE(in(1));
  read(3, 0);
  EXPECT_FALSE(in(2));
  read(4, 0);
  // Mapped again after the next was read: it stays.
  read(3, 0);
  read(5, 0);
  for (std::size_t i : {0u, 3u, 4u, 5u}) EXPECT_TRUE(in(i)) << i;
  Save();
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  for (std::size_t i = 0; i < r.size(); ++i) EXPECT_TRUE(Holds(s, r[i], i == 0 ? 1 : 0)) << r[i];
}

// Where saves sync, a changed page read in part goes at its second next
// read as any other, to the spill file, with no image and no sync; changed
// again after it was read back, it goes there again.  The save puts the
// last changes on the file.
TEST_F(SaveCost, ChangedPagesReadInPartGoToTheSpillWithoutASync) {
  Schema s;
  const std::vector<std::int32_t> addr = MadeAndReopened(s);
  ASSERT_FALSE(HasFailure());
  const std::vector<std::int32_t> r = RecordsApartOutOfThePool(addr, 12);
  ASSERT_EQ(r.size(), 12u);
  ASSERT_TRUE(dsstate.freePages.empty());
  const auto page = [&](std::int32_t j) { return FilePageOf(addr[static_cast<std::size_t>(j)]); };
  const auto change = [&](std::int32_t j, std::int32_t shift) {
    std::vector<std::int32_t> arr(kValues);
    std::int32_t n = 0;
    DSIA01(JGET, s.tab, addr[static_cast<std::size_t>(j)], s.arr, arr, kValues, n);
    Put(s, addr[static_cast<std::size_t>(j)], j, shift);
  };
  const auto once = Cost([&] {
    for (std::int32_t j : r) change(j, 1);
    // Records read after them: the pool gives pages, the changed ones too.
    EXPECT_EQ(ReadAll(s, 0), std::ssize(r));
  });
  EXPECT_EQ(once.first, 0);
  for (std::int32_t j : r) {
    EXPECT_TRUE(DsSpillHas(9, page(j), page(j))) << j;
    EXPECT_EQ(ImagesOf(page(j)), 0) << j;
  }
  const auto again = Cost([&] {
    for (std::int32_t j : r) change(j, 2);
    EXPECT_EQ(ReadAll(s, 0), std::ssize(r));
  });
  EXPECT_EQ(again.first, 0);
  Save();
  EXPECT_EQ(dsstate.spilled, 0u);
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  for (std::int32_t j = 0; j < kRecords; ++j) {
    const bool changed = std::find(r.begin(), r.end(), j) != r.end();
    EXPECT_TRUE(Holds(s, j, changed ? 2 : 0)) << j;
  }
}

// Changed in pages read in part and put out, records of a directory closed
// unsaved are as last saved, with saves synced or not: synced, the pages
// waited in the spill file; not synced, each went over its page after its
// image, which the close put back.
TEST_F(SaveCost, ChangesInPagesReadInPartGoWithADirectoryClosedUnsaved) {
  for (const bool sync : {true, false}) {
    SCOPED_TRACE(sync ? "synced" : "not synced");
    Schema s;
    const std::vector<std::int32_t> addr = MadeAndReopened(s);
    ASSERT_FALSE(HasFailure());
    DsSyncWrites(sync);
    const std::vector<std::int32_t> r = RecordsApartOutOfThePool(addr, 12);
    ASSERT_EQ(r.size(), 12u);
    for (std::int32_t j : r) {
      std::vector<std::int32_t> arr(kValues);
      std::int32_t n = 0;
      DSIA01(JGET, s.tab, addr[static_cast<std::size_t>(j)], s.arr, arr, kValues, n);
      Put(s, addr[static_cast<std::size_t>(j)], j, 1);
    }
    EXPECT_EQ(ReadAll(s, 0), std::ssize(r));
    std::int32_t e = 0;
    DSDIRS(9, 1, 3, e);
    ASSERT_EQ(e, 0);
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    s = Open(false);
    EXPECT_EQ(ReadAll(s, 0), 0);
    Discard();
  }
}

// A page read in part for one record, then walked on in address order:
// the step to the next record reads the rest of the page in one read, and
// the records after it are held.
TEST_F(SaveCost, AWalkOnThroughAPageReadInPartReadsItsRestAtOnce) {
  const std::int64_t kPage = 4 * std::int64_t{JLNPAG};
  Schema s;
  const std::vector<std::int32_t> addr = MadeAndReopened(s);
  ASSERT_FALSE(HasFailure());
  // The records of one data page, in address order.
  const std::int64_t k = DsAddrWord(addr[4 * 80 + 1]) / JLNPAG;
  std::vector<std::int32_t> page;
  for (std::int32_t i = 0; i < kRecords; ++i)
    if (DsAddrWord(addr[static_cast<std::size_t>(i)]) / JLNPAG == k) page.push_back(i);
  std::sort(page.begin(), page.end(), [&](std::int32_t x, std::int32_t y) {
    return DsAddrWord(addr[static_cast<std::size_t>(x)]) < DsAddrWord(addr[static_cast<std::size_t>(y)]);
  });
  ASSERT_GE(page.size(), 3u);
  const auto read = [&](std::int32_t i) {
    std::vector<std::int32_t> arr(kValues), want(kValues);
    std::int32_t n = 0;
    const std::int64_t before = dsstate.bytesRead;
    DSIA01(JGET, s.tab, addr[static_cast<std::size_t>(i)], s.arr, arr, kValues, n);
    std::iota(want.begin(), want.end(), 7 * i);
    EXPECT_EQ(arr, want) << "record " << i;
    return dsstate.bytesRead - before;
  };
  ASSERT_LT(DsWord(dsstate.ofcma + k), 0) << "its page is not loaded yet";
  const std::int64_t one = read(page[0]);
  EXPECT_LT(one, kPage / 2);
  const std::int32_t at = DsWord(dsstate.ofcma + k);
  ASSERT_GE(at, 1);
  const auto p = static_cast<std::size_t>((at - 1) / JLNPAG);
  ASSERT_NE(dsstate.part.at(p).fp, 0) << "read in part";
  const std::int64_t rest = read(page[1]);
  EXPECT_GE(one + rest, kPage);
  EXPECT_LT(one + rest, kPage + kPage / 2);
  EXPECT_EQ(dsstate.part.at(p).fp, 0) << "whole";
  for (std::size_t j = 2; j < page.size(); ++j) EXPECT_EQ(read(page[j]), 0) << "held";
}

// While the pool has free pages a page is read whole, even for one record
// read out of order: a model that fits the pool reads each page once.
TEST_F(SaveCost, PagesAreReadWholeWhileThePoolHasRoom) {
  Schema s = Open(true);
  Make(s, 0, 40);   // ten data pages in a pool of 64
  const std::int32_t i = 4 * 7 + 1;
  const std::int32_t a = Find(s, i);
  ASSERT_NE(a, -1);
  Save();
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  ASSERT_FALSE(dsstate.freePages.empty());
  const std::int64_t k = DsAddrWord(a) / JLNPAG;
  ASSERT_LT(DsWord(dsstate.ofcma + k), 0) << "its page is not loaded yet";
  std::vector<std::int32_t> arr(kValues), want(kValues);
  std::int32_t n = 0;
  DSIA01(JGET, s.tab, a, s.arr, arr, kValues, n);
  std::iota(want.begin(), want.end(), 7 * i);
  EXPECT_EQ(arr, want);
  const std::int32_t at = DsWord(dsstate.ofcma + k);
  ASSERT_GE(at, 1);
  EXPECT_EQ(dsstate.part.at(static_cast<std::size_t>((at - 1) / JLNPAG)).fp, 0) << "read in part";
}

// Records deleted from a page read in part: the deleted areas find the
// areas beside them (one read in, one not) and join them; after a save and
// an open the others hold, the deleted are gone, and new records take the
// freed room.
TEST_F(SaveCost, RecordsDeletedFromAPageReadInPart) {
  Made();
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  Schema s = Open(false);
  const std::vector<std::int32_t> gone = {4 * 70 + 1, 4 * 70 + 2, 4 * 110 + 3};
  for (std::int32_t i : gone) {
    const std::int32_t a = Find(s, i);
    ASSERT_NE(a, -1) << i;
    DSRECD(s.tab, a);
  }
  Save();
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < kRecords; ++i) {
    const bool deleted = std::find(gone.begin(), gone.end(), i) != gone.end();
    bad += deleted ? Find(s, i) != -1 : !Holds(s, i, 0);
  }
  EXPECT_EQ(bad, 0);
  Make(s, kRecords, kRecords + 3);
  for (std::int32_t i = kRecords; i < kRecords + 3; ++i) EXPECT_TRUE(Holds(s, i, 0)) << i;
}

// A record changed in a page read in part, then its neighbour deleted (the
// deletion reads the page whole over the change) and a third changed: after
// a save and an open the changes hold, the deleted record is gone and the
// page's other record holds as it was.
TEST_F(SaveCost, ARecordChangedInPartThenItsPageReadWhole) {
  Made();
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  Schema s = Open(false);
  // Fill the pool, so that the page is read in part: a record found whose
  // page is out of the pool and not after the one read last.
  EXPECT_EQ(ReadAll(s, 300), 0);
  std::int32_t c = 4 * 50 + 1, a = -1;
  for (; c + 2 < 300; c += 4) {
    a = Find(s, c);
    ASSERT_NE(a, -1);
    const std::int64_t kc = DsAddrWord(a) / JLNPAG;
    if (DsWord(dsstate.ofcma + kc) < 0 && kc != dsstate.lastPage + 1) break;
  }
  ASSERT_LT(c + 2, 300);
  Put(s, a, c, 3);
  const std::int64_t k = DsAddrWord(a) / JLNPAG;
  const std::int32_t at = DsWord(dsstate.ofcma + k);
  ASSERT_GE(at, 1);
  const auto p = static_cast<std::size_t>((at - 1) / JLNPAG);
  ASSERT_NE(dsstate.part.at(p).fp, 0) << "the test needs the page read in part";
  DSRECD(s.tab, Find(s, c + 1));
  EXPECT_EQ(dsstate.part.at(p).fp, 0) << "read whole for the deletion";
  Put(s, Find(s, c + 2), c + 2, 4);
  EXPECT_EQ(ReadAll(s, 300), 0);
  Save();
  DSDBFS(0, 0, e);
  ASSERT_EQ(e, 0);
  s = Open(false);
  EXPECT_TRUE(Holds(s, c - 1, 0));
  EXPECT_TRUE(Holds(s, c, 3));
  EXPECT_EQ(Find(s, c + 1), -1);
  EXPECT_TRUE(Holds(s, c + 2, 4));
  EXPECT_EQ(ReadAll(s, c + 3), 0);
}

// Reading and changing records touches their pages through the record
// layer; through it too the pool takes the page the walk of the page table
// takes, with the pool full of areas touched since they were read.
TEST_F(SaveCost, RecordAccessTakesThePageTheWalkTakes) {
  Schema s = Made();
  std::vector<std::int32_t> order(kRecords);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  std::int32_t differ = 0, bad = 0;
  for (std::size_t n = 0; n < order.size(); ++n) {
    differ += DsChoosePages(1) != DsChooseByWalk(1);
    const std::int32_t i = order[n];
    bad += !Holds(s, i, 0);
    if (n % 3 == 0) Put(s, Find(s, i), i, 0);
  }
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(bad, 0);
}

// A record that is one fixed-length array alone, its array got at random
// while the pool is full and the record's page is out of it: the values
// come from the file without taking a page (the pool holds what it held),
// counted as the mapping would count them; a changed record put out reads
// back as changed.  A get into a shorter array, the page after the one
// mapped last, and a record read so and asked for again soon go through the
// pool as before.
class ArrayRecordsPastThePool : public DsTest {
 protected:
  struct Case {
    const char* what;
    std::int32_t kind;
    std::int32_t values;
    bool wordLayout;
  };
  static constexpr std::int32_t kCount = 600;

  // Value I of record R, changed by SHIFT.
  static double Value(std::int32_t r, std::int32_t i, std::int32_t shift, std::int32_t kind) {
    const double v = 7919.0 * r + 31.0 * i + 1 + shift;
    return kind == JDARF ? v + 0.25 : v;
  }

  std::int32_t tab_ = 0, fld_ = 0;

  static void Save() {
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
  }

  void Open(const Case& c, bool fresh) {
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    if (c.wordLayout) UseWordLayout();
    std::int32_t mxdir = 10, e = 0;
    DSDBFO(9, fresh ? JNEW : JOLD, Path("a.MOD"), mxdir, e);
    ASSERT_EQ(e, 0);
    const DirResult r = fresh ? NewDir(9, 1, 0, 0, 0) : OldDir(9, 1);
    ASSERT_EQ(r.ierr, 0);
    DSTAB(tab_, "ARR", JNONE, "One array a record");
    std::int32_t none = JNONE;
    DSFLD(fld_, "ARR.VAL", c.kind, none, JNONE, c.values, JNONE, "Values");
    DSDIRU(9, 1, 0, 0, e);
    ASSERT_EQ(e, 0);
  }

  // Access to record A's array through the entry of its kind; a get moves
  // LARR values at most into an array of the field's length set to -7.
  std::vector<double> Access(const Case& c, std::int32_t iop, std::int32_t a, std::int32_t larr,
                             std::vector<double> v, std::int32_t& n) {
    v.resize(static_cast<std::size_t>(c.values), -7);
    if (c.kind == JIARF) {
      std::vector<std::int32_t> w(v.begin(), v.end());
      DSIA01(iop, tab_, a, fld_, w, larr, n);
      return {w.begin(), w.end()};
    }
    if (c.kind == JRARF) {
      std::vector<float> w(v.begin(), v.end());
      DSRA01(iop, tab_, a, fld_, w, larr, n);
      return {w.begin(), w.end()};
    }
    std::vector<double> w = v;
    DSDA01(iop, tab_, a, fld_, w, larr, n);
    return w;
  }

  std::vector<double> Want(const Case& c, std::int32_t r, std::int32_t shift, std::int32_t m) const {
    std::vector<double> v(static_cast<std::size_t>(c.values), -7);
    for (std::int32_t i = 0; i < m; ++i) v[static_cast<std::size_t>(i)] = Value(r, i, shift, c.kind);
    return v;
  }

  void Put(const Case& c, std::int32_t a, std::int32_t r, std::int32_t shift) {
    std::int32_t n = c.values;
    Access(c, JPUT, a, c.values, Want(c, r, shift, c.values), n);
  }

  // A new file of kCount records, each holding its values, saved and open;
  // ADDR their addresses in the order made.
  void Made(const Case& c, std::vector<std::int32_t>& addr) {
    DsResetForTest();
    std::filesystem::remove(Path("a.MOD"));
    Open(c, true);
    if (HasFatalFailure()) return;
    addr.assign(kCount, 0);
    for (std::int32_t r = 0; r < kCount; ++r) {
      std::int32_t st = 0;
      DSRECN(tab_, addr[static_cast<std::size_t>(r)], st);
      ASSERT_EQ(st, 0);
      Put(c, addr[static_cast<std::size_t>(r)], r, 0);
    }
    Save();
  }

  // The same, the file closed and opened again.
  void MadeAndReopened(const Case& c, std::vector<std::int32_t>& addr) {
    Made(c, addr);
    if (HasFatalFailure()) return;
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
    Open(c, false);
  }

  std::int64_t PageOf(std::int32_t a) const { return DsAddrWord(a) / JLNPAG; }
  bool Loaded(std::int32_t a) const { return DsWord(dsstate.ofcma + PageOf(a)) >= 1; }
  // Where every data page of the directory is loaded.
  static std::vector<std::int32_t> PoolMap() {
    std::vector<std::int32_t> m;
    for (std::int64_t k = 0; k < dsstate.slot[dsstate.ccdir].nmap; ++k) m.push_back(DsWord(dsstate.ofcma + k));
    return m;
  }
};

TEST_F(ArrayRecordsPastThePool, AGetAtRandomReadsTheFileAndLeavesThePoolAsItWas) {
  const Case cases[] = {
      {"integers", JIARF, 1000, false},
      {"reals", JRARF, 1000, false},
      {"doubles", JDARF, 500, false},
      {"integers, word layout", JIARF, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> addr;
    MadeAndReopened(c, addr);
    if (HasFatalFailure()) return;
    std::int32_t e = 0;
    std::int32_t n = 0;
    // Read in address order until the pool is full.
    std::int32_t r = 0;
    for (; r < kCount && !dsstate.freePages.empty(); ++r)
      ASSERT_EQ(Access(c, JGET, addr[static_cast<std::size_t>(r)], c.values, {}, n),
                Want(c, r, 0, c.values));
    ASSERT_LT(r + 40, kCount) << "the pool is full before the records end";
    // Records from the end backwards: never the page after the one mapped last.
    std::vector<std::int32_t> past;
    for (std::int32_t q = kCount - 1; q > r && past.size() < 8; q -= 5)
      if (!Loaded(addr[static_cast<std::size_t>(q)])) past.push_back(q);
    ASSERT_EQ(past.size(), 8u);
    for (const std::int32_t q : past) {
      const std::int32_t a = addr[static_cast<std::size_t>(q)];
      const std::vector<std::int32_t> map = PoolMap();
      const std::int32_t acpag = dsstate.acpag, flpag = dsstate.flpag;
      n = 0;
      EXPECT_EQ(Access(c, JGET, a, c.values, {}, n), Want(c, q, 0, c.values)) << q;
      EXPECT_EQ(n, c.values);
      EXPECT_EQ(PoolMap(), map) << "record " << q << ": the pool holds what it held";
      EXPECT_EQ(dsstate.acpag - acpag, 2);
      EXPECT_EQ(dsstate.flpag - flpag, 1);
    }
    // Asked for again soon, a record read past the pool goes into it and
    // stays, as a page given back and asked for again does.
    const std::int32_t again = addr[static_cast<std::size_t>(past[3])];
    EXPECT_EQ(Access(c, JGET, again, c.values, {}, n), Want(c, past[3], 0, c.values));
    EXPECT_TRUE(Loaded(again));
    // Changed, then put out by the reads of others: read back as changed.
    const std::int32_t q0 = past[0], a0 = addr[static_cast<std::size_t>(q0)];
    Put(c, a0, q0, 3);
    EXPECT_TRUE(Loaded(a0));
    for (std::int32_t q = r; q < kCount && Loaded(a0); ++q)
      Access(c, JGET, addr[static_cast<std::size_t>(q)], c.values, {}, n);
    ASSERT_FALSE(Loaded(a0));
    EXPECT_EQ(Access(c, JGET, a0, c.values, {}, n), Want(c, q0, 3, c.values));
    EXPECT_TRUE(Loaded(a0)) << "read past the pool before, and asked for again";
    // A shorter array of the caller: through the pool, its values alone.
    const std::int32_t q1 = past[1], a1 = addr[static_cast<std::size_t>(q1)];
    ASSERT_FALSE(Loaded(a1));
    n = 0;
    EXPECT_EQ(Access(c, JGET, a1, c.values - 1, {}, n), Want(c, q1, 0, c.values - 1));
    EXPECT_EQ(n, c.values);
    EXPECT_TRUE(Loaded(a1));
    // The page after the one mapped last: read whole into the pool.
    std::int32_t q2 = q1 + 1;
    while (q2 < kCount && PageOf(addr[static_cast<std::size_t>(q2)]) == PageOf(a1)) ++q2;
    ASSERT_LT(q2, kCount);
    const std::int32_t a2 = addr[static_cast<std::size_t>(q2)];
    ASSERT_EQ(PageOf(a2), PageOf(a1) + 1);
    if (!Loaded(a2)) {
      EXPECT_EQ(Access(c, JGET, a2, c.values, {}, n), Want(c, q2, 0, c.values));
      EXPECT_TRUE(Loaded(a2));
    }
    // A deleted record, its page put out, is still refused.
    const std::int32_t a3 = addr[static_cast<std::size_t>(past[2])];
    DSRECD(tab_, a3);
    for (std::int32_t q = r; q < kCount && Loaded(a3); ++q)
      if (q != past[2]) Access(c, JGET, addr[static_cast<std::size_t>(q)], c.values, {}, n);
    ASSERT_FALSE(Loaded(a3));
    EXPECT_EXIT(
        {
          OutputToStderr();
          Access(c, JGET, a3, c.values, {}, n);
        },
        ::testing::ExitedWithCode(1), "Attempt to access deleted RECORD");
    Save();
    DSDBFS(0, 0, e);
    ASSERT_EQ(e, 0);
  }
}

// A record read past the pool goes into it when it is asked for again
// before as many other pages as the pool has were read past it; after
// that many it is read past again.  Another record of its page asked for
// soon is not that record asked for again: it is read past the pool as
// well, and the first one asked for again then still goes into it.
TEST_F(ArrayRecordsPastThePool, ARecordAskedForAgainSoonGoesIntoThePool) {
  const Case c{"integers", JIARF, 1000, false};
  enum class Ask { Soon, Late, AfterAnotherOfItsPage };
  for (const Ask ask : {Ask::Soon, Ask::Late, Ask::AfterAnotherOfItsPage}) {
    SCOPED_TRACE(ask == Ask::Soon   ? "soon"
                 : ask == Ask::Late ? "after as many pages as the pool has"
                                    : "soon, after another record of its page");
    std::vector<std::int32_t> addr;
    MadeAndReopened(c, addr);
    if (HasFatalFailure()) return;
    std::int32_t e = 0;
    std::int32_t n = 0, r = 0;
    for (; r < kCount && !dsstate.freePages.empty(); ++r)
      Access(c, JGET, addr[static_cast<std::size_t>(r)], c.values, {}, n);
    // One record of each page from the last down, never the page after the
    // one mapped last: the first is asked for again after the others.
    std::vector<std::int32_t> past;
    for (std::int32_t q = kCount - 1; q > r; --q)
      if (past.empty() || PageOf(addr[static_cast<std::size_t>(q)]) != PageOf(addr[static_cast<std::size_t>(past.back())]))
        past.push_back(q);
    const auto others = static_cast<std::size_t>(ask == Ask::Late ? dsstate.mxpag : dsstate.mxpag - 1);
    ASSERT_GT(past.size(), others);
    past.resize(others + 1);
    for (const std::int32_t q : past) {
      const std::vector<std::int32_t> map = PoolMap();
      EXPECT_EQ(Access(c, JGET, addr[static_cast<std::size_t>(q)], c.values, {}, n), Want(c, q, 0, c.values));
      ASSERT_EQ(PoolMap(), map) << "record " << q << " read past the pool";
    }
    const std::int32_t a = addr[static_cast<std::size_t>(past[0])];
    if (ask == Ask::AfterAnotherOfItsPage) {
      const std::int32_t q = past[0] - 1;
      ASSERT_EQ(PageOf(addr[static_cast<std::size_t>(q)]), PageOf(a));
      const std::vector<std::int32_t> map = PoolMap();
      EXPECT_EQ(Access(c, JGET, addr[static_cast<std::size_t>(q)], c.values, {}, n), Want(c, q, 0, c.values));
      EXPECT_EQ(PoolMap(), map) << "another record of the page, read past the pool";
    }
    EXPECT_EQ(Access(c, JGET, a, c.values, {}, n), Want(c, past[0], 0, c.values));
    EXPECT_EQ(Loaded(a), ask != Ask::Late);
    DSDBFS(0, 0, e);
  }
}

// A record whose head on the file is damaged (its address, its length)
// and whose page is out of the pool: the get refuses it as a get through
// the pool does, with the same message, whether or not the pool is full.
TEST_F(ArrayRecordsPastThePool, ADamagedRecordIsRefusedAsThroughThePool) {
  const Case c{"integers", JIARF, 1000, false};
  const struct {
    const char* what;
    std::int32_t word;    // of the record's head, from 0
    std::int32_t value;   // put there; 0 keeps the record's address minus 8
    const char* message;
  } damages[] = {
      {"another address", 0, 0, "DSICAD"},
      {"a deleted record's address", 0, -1, "deleted RECORD"},
      {"too short", 4, 7, "Addressing error"},
      {"no length", 4, 0, "Addressing error"},
  };
  for (const auto& d : damages) {
    for (const bool full : {true, false}) {
      SCOPED_TRACE(::testing::Message() << d.what << (full ? ", pool full" : ", pool with free pages"));
      std::vector<std::int32_t> addr;
      Made(c, addr);
      if (HasFatalFailure()) return;
      // Where the last record's head lies on the file.
      const std::int32_t q = kCount - 1, a = addr[static_cast<std::size_t>(q)];
      const std::int64_t fp = DsWord(dsstate.ofdba + PageOf(a));
      const std::int64_t at = (fp - 1) * JLNPAG * JNBYIN + DsAddrWord(a) % JLNPAG * JNBYIN;
      std::int32_t e = 0;
      DSDBFS(0, 0, e);
      ASSERT_EQ(e, 0);
      {
        const std::int32_t value = d.word == 0 ? (d.value == 0 ? a - 8 : -a) : d.value;
        std::fstream f(Path("a.MOD"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at + d.word * JNBYIN);
        f.write(reinterpret_cast<const char*>(&value), sizeof value);
        ASSERT_TRUE(f.good());
      }
      Open(c, false);
      if (HasFatalFailure()) return;
      std::int32_t n = 0;
      if (full) {
        for (std::int32_t r = 0; r < kCount && !dsstate.freePages.empty(); ++r)
          Access(c, JGET, addr[static_cast<std::size_t>(r)], c.values, {}, n);
        ASSERT_TRUE(dsstate.freePages.empty());
      }
      ASSERT_FALSE(Loaded(a));
      EXPECT_EXIT(
          {
            OutputToStderr();
            Access(c, JGET, a, c.values, {}, n);
          },
          ::testing::ExitedWithCode(1), d.message);
      // A sound record beside it still reads back.
      EXPECT_EQ(Access(c, JGET, addr[static_cast<std::size_t>(q - 4)], c.values, {}, n), Want(c, q - 4, 0, c.values));
      DSDBFS(0, 0, e);
    }
  }
}

}  // namespace savecost
}  // namespace dstest
