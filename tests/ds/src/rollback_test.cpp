// The saved state of a database file survives a program that stops at any
// moment, also when page replacement has put out changed areas: a killed
// writer, a rollback file left behind, a directory closed unsaved.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <functional>
#include <numeric>
#include <random>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "tests/ds/src/ds_fixture.h"
#include "tests/ds/src/fail_io.h"
#include "tests/ds/src/kill_writer.h"
#include "tests/platform/proc_io.h"

namespace dstest {
namespace {

constexpr std::int32_t kPool = 64 * JLNPAG;   // a common block of 64 pages
constexpr std::int32_t kValues = 1000;       // integers in each record
constexpr std::int32_t kSaved = 600;         // records saved: more than twice the pool

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

struct Schema {
  std::int32_t tab = 0, key = 0, val = 0, arr = 0;
};

std::string KeyOf(std::int32_t k) {
  std::string s = "K" + std::to_string(k);
  s.resize(8, ' ');
  return s;
}

class RollbackTest : public DsTest {
 protected:
  // Keys in a random order, so that the key index is changed all over.
  void SetUp() override {
    DsTest::SetUp();
    keys_.resize(20000);
    std::iota(keys_.begin(), keys_.end(), 0);
    std::shuffle(keys_.begin(), keys_.end(), std::mt19937(541));
  }

  static Schema Declare() {
    Schema s;
    DSTAB(s.tab, "KIL", JNONE, "Records of the stop tests");
    std::int32_t index = 0, none = JNONE, none2 = JNONE;
    DSFLD(s.key, "KIL.KEY", JCKEY, index, 64, JNONE, 8, "Key");
    DSFLD(s.val, "KIL.VAL", JIVAR, none, JNONE, JNONE, JNONE, "Value");
    DSFLD(s.arr, "KIL.ARR", JIARF, none2, JNONE, kValues, JNONE, "Values");
    return s;
  }

  // Start the library with a 64-page pool and open or create directory 1.
  Schema Open(const std::string& name, bool fresh, std::int32_t* status = nullptr) {
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    DsSyncWrites(sync_);
    std::int32_t mxdir = 10, e = 0;
    DSDBFO(9, fresh ? JNEW : JOLD, Path(name), mxdir, e);
    if (status != nullptr) *status = e;
    EXPECT_EQ(e, 0);
    if (e != 0) return Schema{};   // a refused file has no directory to open
    DirResult r = fresh ? NewDir(9, 1, 0, 0, 0) : OldDir(9, 1);
    EXPECT_EQ(r.ierr, 0);
    Schema s = Declare();
    DSDIRU(9, 1, 0, 0, e);
    EXPECT_EQ(e, 0);
    return s;
  }

  // A new file NAME holding records 0 .. kSaved-1, saved.
  Schema Saved(const std::string& name) {
    Schema s = Open(name, true);
    for (std::int32_t i = 0; i < kSaved; ++i) Write(s, i);
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
    return s;
  }

  void Write(const Schema& s, std::int32_t i, std::int32_t shift = 0) const {
    std::int32_t a = -1, st = 0;
    DSRECN(s.tab, a, st);
    ASSERT_EQ(st, 0);
    std::string key = KeyOf(keys_[i]);
    std::int32_t n = 8;
    DSCV01(JPUT, s.tab, a, s.key, key, n);
    Change(s, a, i, shift);
  }

  static void Change(const Schema& s, std::int32_t a, std::int32_t i, std::int32_t shift) {
    std::int32_t v = i + shift;
    DSIV01(JPUT, s.tab, a, s.val, v);
    std::vector<std::int32_t> arr(kValues);
    std::iota(arr.begin(), arr.end(), 3 * i + shift);
    std::int32_t n = kValues;
    DSIA01(JPUT, s.tab, a, s.arr, arr, kValues, n);
  }

  std::int32_t Find(const Schema& s, std::int32_t i) const {
    std::int32_t ipos = 0, a = -1;
    DSKEYC(s.tab, s.key, KeyOf(keys_[i]), ipos, a);
    return a;
  }

  // Whether record I is there with the values written with SHIFT.
  bool Holds(const Schema& s, std::int32_t i, std::int32_t shift = 0) const {
    const std::int32_t a = Find(s, i);
    if (a == -1) return false;
    std::int32_t v = 0, n = 0;
    DSIV01(JGET, s.tab, a, s.val, v);
    std::vector<std::int32_t> arr(kValues);
    DSIA01(JGET, s.tab, a, s.arr, arr, kValues, n);
    std::vector<std::int32_t> want(kValues);
    std::iota(want.begin(), want.end(), 3 * i + shift);
    return v == i + shift && n == kValues && arr == want;
  }

  // Records in the chain, walked no further than the count allows.
  static std::int32_t ChainLength(const Schema& s) {
    std::int32_t nrec = 0, a = -1, n = 0;
    DSNREC(s.tab, nrec);
    for (DSADAD(s.tab, JALLNX, a); a != -1 && n <= nrec; DSADAD(s.tab, JALLNX, a)) ++n;
    return n;
  }

  // What a program that stops now leaves: the library forgets everything.
  static void Stop() {
    DsResetForTest();
    platform::fio::FioResetForTest();
  }

  std::vector<std::int32_t> keys_;
  bool sync_ = true;
};

// A writer that saves every 50 records is killed at a random moment after its
// pool first had to read back an area it had put out (so page replacement has
// written over the saved file); the reopened file holds every record of its
// last save.  The writer arms its own kill once it sees that, so that every
// trial tests the rollback however slowly the machine runs.
TEST_F(RollbackTest, KilledWriterLeavesItsLastSave) {
  constexpr std::int32_t kEvery = 50;
  std::mt19937 rng(20261215);
  int replaced = 0;   // trials whose pool put areas out before the kill
  for (int trial = 0; trial < 20; ++trial) {
    const std::string name = "kill" + std::to_string(trial) + ".MOD";
    const long delay = std::uniform_int_distribution<long>(1, 100000)(rng);
    KilledRun run;
    ASSERT_NO_FATAL_FAILURE(RunKilledWriter(delay, [&](KilledWriter& w) {
      // The kill loses nothing the program wrote, so syncing changes only
      // where put-outs go: every other trial syncs (changed saved pages go
      // to the spill file), the others write them over the saved pages.
      sync_ = trial % 2 == 0;
      const Schema s = Open(name, true);
      for (std::int32_t i = 0; i < static_cast<std::int32_t>(keys_.size()); ++i) {
        Write(s, i);
        w.Tick();
        if ((i + 1) % kEvery != 0) continue;
        std::int32_t e = 0;
        DSDIRS(9, 1, 2, e);
        if (e != 0) ::_exit(3);
        w.Report(i + 1);
      }
    }, run)) << trial;
    const std::int32_t saved = run.saved;
    replaced += run.readBack;

    std::int32_t status = -1;
    Schema s;
    const std::string out = Output([&] { s = Open(name, false, &status); });
    ASSERT_EQ(status, 0) << trial;
    EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << trial;
    std::int32_t nrec = 0;
    DSNREC(s.tab, nrec);
    // The save in hand when the kill came may have finished unreported.
    EXPECT_TRUE(nrec == saved || nrec == saved + kEvery) << trial << " " << nrec << " " << saved;
    EXPECT_EQ(ChainLength(s), nrec) << trial;
    std::int32_t bad = 0;
    for (std::int32_t i = 0; i < nrec; ++i) bad += !Holds(s, i);
    EXPECT_EQ(bad, 0) << trial;
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    Stop();
    EXPECT_FALSE(Exists(Path(name) + ".rbk")) << trial;
  }
  EXPECT_EQ(replaced, 20);   // the pool was too small for the records in every trial
}

// A rollback file left by a stop goes back at the open, synced or not; a
// record of it cut short (the stop came while it was written) is ignored.
TEST_F(RollbackTest, LeftImagesArePutBackAtTheOpen) {
  for (const bool sync : {true, false}) {
    const std::string name = sync ? "s.MOD" : "n.MOD";
    Schema s = Open(name, true);
    DsSyncWrites(sync);
    for (std::int32_t i = 0; i < kSaved; ++i) Write(s, i);
    std::int32_t e = 0;
    DSDIRS(9, 1, 2, e);
    ASSERT_EQ(e, 0);
    // Every record changed and written ahead of a save (as before a run's
    // workers start): the changed areas go over saved pages, whose images
    // stay until the next save.
    for (std::int32_t i = 0; i < kSaved; ++i) Change(s, Find(s, i), i, 7);
    for (std::int32_t i = kSaved; i < kSaved + 100; ++i) Write(s, i);
    DsWriteChanged(9, e);
    ASSERT_EQ(e, 0);
    platform::fio::Flush(9);
    const std::string db = ReadBytes(Path(name));
    const std::string images = ReadBytes(Path(name) + ".rbk");
    ASSERT_GT(images.size(), 0u) << sync;
    Stop();
    WriteBytes(Path(name), db);
    WriteBytes(Path(name) + ".rbk", images + std::string(5000, '\x11'));

    std::int32_t status = -1;
    const std::string out = Output([&] { s = Open(name, false, &status); });
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
    std::int32_t nrec = 0;
    DSNREC(s.tab, nrec);
    EXPECT_EQ(nrec, kSaved);
    EXPECT_EQ(ChainLength(s), kSaved);
    std::int32_t bad = 0;
    for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(s, i);
    EXPECT_EQ(bad, 0) << sync;
    DSDBFS(0, 0, e);
    Stop();
    EXPECT_FALSE(Exists(Path(name) + ".rbk"));
  }
}

// Closed unsaved, a directory leaves the file as it was saved, although its
// changed areas had been put out (to the spill file) and some written ahead
// over saved pages.
TEST_F(RollbackTest, DirectoryClosedUnsavedKeepsItsSavedState) {
  Schema s = Saved("u.MOD");
  std::int32_t e = 0;
  for (std::int32_t i = 0; i < kSaved / 2; ++i) Change(s, Find(s, i), i, 7);
  DsWriteChanged(9, e);
  ASSERT_EQ(e, 0);
  for (std::int32_t i = kSaved / 2; i < kSaved; ++i) Change(s, Find(s, i), i, 7);
  ASSERT_GT(dsstate.spilled, 0u);
  DSDIRS(9, 1, 3, e);
  EXPECT_EQ(e, 0);
  DSDBFS(0, 0, e);
  Stop();
  EXPECT_FALSE(Exists(Path("u.MOD") + ".rbk"));

  std::int32_t status = -1;
  const std::string out = Output([&] { s = Open("u.MOD", false, &status); });
  EXPECT_EQ(out.find("NOT BEEN CLOSED"), std::string::npos) << out;
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(s, i);
  EXPECT_EQ(bad, 0);
}

// Changed twice between saves, while syncing: areas put out to the spill
// file whole the first time and in their changed words the second, read
// back from there in between.  The save leaves the last change on the
// file; a close unsaved the state of the last save.
TEST_F(RollbackTest, ChangedTwiceBetweenSavesKeepsTheLastChangeOrTheSave) {
  const struct {
    const char* name;
    std::int32_t how;    // DSDIRS: 2 save, 3 close unsaved
    std::int32_t shift;  // the records' values read back after the reopen
  } cases[] = {{"saved.MOD", 2, 9}, {"unsaved.MOD", 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Schema s = Saved(c.name);
    for (const std::int32_t shift : {7, 9})
      for (std::int32_t i = 0; i < kSaved; ++i) Change(s, Find(s, i), i, shift);
    ASSERT_GT(dsstate.spilled, 0u);
    std::int32_t e = 0;
    DSDIRS(9, 1, c.how, e);
    EXPECT_EQ(e, 0);
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    Stop();
    s = Open(c.name, false);
    std::int32_t bad = 0;
    for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(s, i, c.shift);
    EXPECT_EQ(bad, 0);
    DSDBFS(0, 0, e);
    Stop();
  }
}

// A save writes the pages that changed since the last save and the images
// of those alone; with nothing changed, also after a phase of reading
// only, it writes nothing.  What it leaves on the file is the whole state.
TEST_F(RollbackTest, SaveWritesOnlyWhatChanged) {
  Schema s = Open("w.MOD", true);
  ASSERT_GE(kvtest::ProcessIo("wchar"), 0) << "no /proc/self/io";
  for (std::int32_t i = 0; i < 20; ++i) Write(s, i);
  std::int32_t e = 0;
  DSDIRS(9, 1, 2, e);
  ASSERT_EQ(e, 0);
  const std::string saved = ReadBytes(Path("w.MOD"));
  const auto saveWrites = [&] {
    const std::int64_t before = kvtest::ProcessIo("wchar");
    DSDIRS(9, 1, 2, e);
    EXPECT_EQ(e, 0);
    return kvtest::ProcessIo("wchar") - before;
  };
  EXPECT_EQ(saveWrites(), 0);
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < 20; ++i) bad += !Holds(s, i);
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(saveWrites(), 0);
  EXPECT_EQ(ReadBytes(Path("w.MOD")), saved);

  // One record changed: the words of its record go to the file after the
  // image of its data page (a page and 8 words of head), and the page of
  // the control table after its image unless the save stamp is still that
  // of the last save (the same second).
  Change(s, Find(s, 3), 3, 5);
  constexpr std::int64_t kPage = 4 * JLNPAG;
  const std::int64_t image = kPage + 32;
  std::int32_t e2 = 0;
  const std::int64_t record = 4 * std::int64_t{DsWord(DSIADR(Find(s, 3), 0, e2) + 4)};
  ASSERT_EQ(e2, 0);
  const std::int64_t wrote = saveWrites();
  EXPECT_TRUE(wrote == image + record || wrote == 2 * image + record + kPage) << wrote;
  // The administration area on the file is the one in memory.
  const DsSlot& sl = dsstate.slot[dsstate.ccdir];
  const std::string now = ReadBytes(Path("w.MOD"));
  const std::int64_t words = sl.szddt + DsDataPages(sl.msdir);
  std::int32_t differ = 0;
  for (std::int64_t w = 0; w < words; ++w)
    differ += FileWord(now, (std::int64_t{sl.dbdir} - 1) * JLNPAG + 1 + w) != DsWord(sl.cmdir + w);
  EXPECT_EQ(differ, 0);

  Stop();
  s = Open("w.MOD", false);
  for (std::int32_t i = 0; i < 20; ++i) bad += !Holds(s, i, i == 3 ? 5 : 0);
  EXPECT_EQ(bad, 0);
  DSDBFS(0, 0, e);
}

// A directory's pages taken after its last save are in no saved state:
// another directory's save, which counts every page of the file as saved,
// gives them no image, and a stop after it leaves each directory's own
// last save, the pages of that save put back where they were overwritten.
TEST_F(RollbackTest, PagesTakenAfterTheirDirectorysSaveTakeNoImage) {
  Schema one = Open("d.MOD", true);
  for (std::int32_t i = 0; i < kSaved; ++i) Write(one, i);
  std::int32_t e = 0;
  ASSERT_EQ(NewDir(9, 2, 0, 0, 0, "Directory 2").ierr, 0);
  const Schema two = Declare();
  DSDIRU(9, 2, 0, 0, e);
  for (std::int32_t i = 0; i < 10; ++i) Write(two, i);
  DSDBFS(9, 2, e);
  ASSERT_EQ(e, 0);
  const std::int32_t savedPages = FileWord(ReadBytes(Path("d.MOD")), 28);

  // Directory 1 grows past its save and changes a saved record; directory
  // 2 changes one and is saved alone.
  DSDIRC(9, 1, e);
  for (std::int32_t i = kSaved; i < 2 * kSaved; ++i) Write(one, i);
  Change(one, Find(one, 5), 5, 7);
  DSDIRC(9, 2, e);
  Change(two, Find(two, 3), 3, 9);
  DSDIRS(9, 2, 2, e);
  ASSERT_EQ(e, 0);
  ASSERT_GT(FileWord(ReadBytes(Path("d.MOD")), 28), savedPages);

  // Directory 1's changed areas as a save of it keeps them: images of its
  // saved pages alone, though it has changed pages past them.
  DSDIRC(9, 1, e);
  DsKeepChanged(dsstate.ccdir, e);
  ASSERT_EQ(e, 0);
  const DsSlot& sl = dsstate.slot[dsstate.ccdir];
  std::int32_t past = 0;
  for (std::int64_t k = 0; k < sl.nmap; ++k) {
    const std::int32_t at = DsWord(dsstate.ofcma + k);
    if (at < 1) continue;
    const std::int32_t p = (at - 1) / JLNPAG;
    if (dsstate.alpag[p] == dsstate.ccdir && dsstate.cdpag[p] < 0 && DsWord(dsstate.ofdba + k) > savedPages) ++past;
  }
  EXPECT_GT(past, 0);
  ASSERT_EQ(dsstate.rollbacks.size(), 1u);
  EXPECT_FALSE(dsstate.rollbacks[0].images.empty());
  for (const DsRollback::Image& im : dsstate.rollbacks[0].images) {
    if (!im.header) {
      EXPECT_LE(im.page, savedPages) << im.page;
    }
  }

  Stop();
  std::int32_t status = -1;
  const std::string out = Output([&] { one = Open("d.MOD", false, &status); });
  EXPECT_NE(out.find("NOT BEEN CLOSED"), std::string::npos) << out;
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(one, i);
  for (std::int32_t i = kSaved; i < 2 * kSaved; ++i) bad += Find(one, i) != -1;
  EXPECT_EQ(bad, 0);
  ASSERT_EQ(OldDir(9, 2).ierr, 0);
  Declare();
  DSDIRU(9, 2, 0, 0, e);
  for (std::int32_t i = 0; i < 10; ++i) bad += !Holds(two, i, i == 3 ? 9 : 0);
  EXPECT_EQ(bad, 0);
  DSDBFS(0, 0, e);
}

// Images that cannot be read back refuse the open and stay for a later try.
TEST_F(RollbackTest, ImagesThatCannotBeReadRefuseTheOpen) {
  Schema s = Open("r.MOD", true);
  for (std::int32_t i = 0; i < 10; ++i) Write(s, i);
  std::int32_t e = 0;
  DSDBFS(0, 0, e);
  Stop();
  ASSERT_EQ(::mkdir((Path("r.MOD") + ".rbk").c_str(), 0755), 0);
  const std::string before = ReadBytes(Path("r.MOD"));
  DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
  std::int32_t mxdir = 0, status = 0;
  const std::string out = Output([&] { status = OpenOld("r.MOD", mxdir); });
  EXPECT_GT(status, 0);
  EXPECT_NE(out.find("Failed to READ from DATABASE file"), std::string::npos) << out;
  EXPECT_FALSE(platform::fio::IsOpen(9));
  EXPECT_EQ(ReadBytes(Path("r.MOD")), before);
  EXPECT_TRUE(Exists(Path("r.MOD") + ".rbk"));
  ::rmdir((Path("r.MOD") + ".rbk").c_str());
}

}  // namespace
}  // namespace dstest

namespace dstest {
namespace {

constexpr std::size_t kRecordBytes = (8 + 4096) * 4;

// The sum a rollback record carries in word 5: FNV-1a over words 1-4 and
// the page.
std::uint32_t RecordSum(const std::string& b, std::size_t at) {
  std::uint32_t h = 2166136261u;
  auto mix = [&](std::size_t word) {
    std::uint32_t w = 0;
    std::memcpy(&w, b.data() + at + 4 * word, 4);
    h ^= w;
    h *= 16777619u;
  };
  for (std::size_t i = 0; i < 4; ++i) mix(i);
  for (std::size_t i = 8; i < 8 + 4096; ++i) mix(i);
  return h;
}

void SetWord(std::string& b, std::size_t record, std::size_t word, std::int32_t v, bool fixSum) {
  const std::size_t at = record * kRecordBytes;
  std::memcpy(b.data() + at + 4 * word, &v, 4);
  if (!fixSum) return;
  const std::uint32_t sum = RecordSum(b, at);
  std::memcpy(b.data() + at + 16, &sum, 4);
}

// What becomes of a rollback file left by a stop and then damaged: its
// images go back (a torn last record is ignored, the first one too when it
// is the only one left), or the open is refused as a damaged database with
// the file untouched and the images kept.
TEST_F(RollbackTest, DamagedRollbackFilesAreRefusedAndKept) {
  Schema s = Saved("d.MOD");
  std::int32_t e = 0;
  for (std::int32_t i = 0; i < kSaved; ++i) Change(s, Find(s, i), i, 7);
  DsWriteChanged(9, e);
  ASSERT_EQ(e, 0);
  platform::fio::Flush(9);
  const std::string db = ReadBytes(Path("d.MOD"));
  const std::string images = ReadBytes(Path("d.MOD") + ".rbk");
  Stop();
  const std::size_t n = images.size() / kRecordBytes;
  ASSERT_EQ(images.size() % kRecordBytes, 0u);
  ASSERT_GE(n, 3u);
  const std::size_t middle = n / 2;

  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    std::int32_t badRecord;   // 0: the images go back
  };
  const Case cases[] = {
      {"cut to 0 bytes, as a file emptied by a save", [](std::string& b) { b.clear(); }, 0},
      {"cut inside the first record", [](std::string& b) { b.resize(100); }, 0},
      {"cut inside the first record's page", [](std::string& b) { b.resize(kRecordBytes - 8); }, 0},
      {"cut inside a later record", [&](std::string& b) { b.resize(middle * kRecordBytes + 999); }, 0},
      {"a torn tail after the last record", [](std::string& b) { b += std::string(5000, '\x11'); }, 0},
      {"a byte flipped in the first record", [](std::string& b) { b[kRecordBytes / 2] ^= 0x40; }, 1},
      {"a byte flipped in a middle record",
       [&](std::string& b) { b[middle * kRecordBytes + 5000] ^= 0x01; },
       static_cast<std::int32_t>(middle) + 1},
      {"a byte flipped in the last record",
       [&](std::string& b) { b[(n - 1) * kRecordBytes + 5000] ^= 0x01; }, 0},
      {"the mark word changed", [](std::string& b) { SetWord(b, 0, 0, 0x52424B32, false); }, 1},
      {"page -1", [&](std::string& b) { SetWord(b, middle, 1, -1, false); },
       static_cast<std::int32_t>(middle) + 1},
      {"kind 7 with its sum fixed", [&](std::string& b) { SetWord(b, middle, 3, 7, true); },
       static_cast<std::int32_t>(middle) + 1},
      {"page 0 of the last record with its sum fixed",
       [&](std::string& b) { SetWord(b, n - 1, 1, 0, true); }, static_cast<std::int32_t>(n)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = images;
    c.damage(damaged);
    WriteBytes(Path("d.MOD"), db);
    WriteBytes(Path("d.MOD") + ".rbk", damaged);
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    std::int32_t mxdir = 0, status = 0;
    const std::string out = Output([&] { status = OpenOld("d.MOD", mxdir); });
    if (c.badRecord == 0) {
      EXPECT_EQ(status, 0) << out;
      EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
      EXPECT_FALSE(Exists(Path("d.MOD") + ".rbk"));
      DSDBFS(0, 0, e);
    } else {
      EXPECT_EQ(status, -43);
      EXPECT_NE(out.find("DATABASE file is DAMAGED: its ROLLBACK file cannot be used"),
                std::string::npos)
          << out;
      std::string line = "Damage found in ROLLBACK file record " + std::to_string(c.badRecord);
      line.insert(37, 8 - std::to_string(c.badRecord).size(), ' ');
      EXPECT_NE(out.find(line), std::string::npos) << out;
      EXPECT_EQ(out.find("PROGRAMMING ERROR"), std::string::npos) << out;
      EXPECT_FALSE(platform::fio::IsOpen(9));
      EXPECT_EQ(ReadBytes(Path("d.MOD")), db);
      EXPECT_EQ(ReadBytes(Path("d.MOD") + ".rbk"), damaged);
    }
    Stop();
  }
  // Once the rollback file is whole again the file opens with its last save.
  WriteBytes(Path("d.MOD"), db);
  WriteBytes(Path("d.MOD") + ".rbk", images);
  std::int32_t status = -1;
  Output([&] { s = Open("d.MOD", false, &status); });
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(s, i);
  EXPECT_EQ(bad, 0);
}

// A program stopped inside the write of the first image after a save (a
// kill lands between two pages of the write) leaves a rollback file of one
// record cut short, and the database file as last saved: the open goes on
// with the last save, as after any stop, and does not call the file damaged.
TEST_F(RollbackTest, AStopInsideTheFirstImageAfterASaveLeavesTheLastSave) {
  Schema s = Saved("f.MOD");
  std::int32_t e = 0;
  platform::fio::Flush(9);
  const std::string saved = ReadBytes(Path("f.MOD"));
  Change(s, Find(s, 0), 0, 7);
  DsWriteChanged(9, e);
  ASSERT_EQ(e, 0);
  const std::string images = ReadBytes(Path("f.MOD") + ".rbk");
  Stop();
  ASSERT_GE(images.size(), kRecordBytes);
  for (const std::size_t cut : {std::size_t{4096}, std::size_t{16384}}) {
    SCOPED_TRACE(cut);
    WriteBytes(Path("f.MOD"), saved);
    WriteBytes(Path("f.MOD") + ".rbk", images.substr(0, cut));
    std::int32_t status = -1;
    const std::string out = Output([&] { s = Open("f.MOD", false, &status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
    EXPECT_EQ(out.find("DAMAGED"), std::string::npos) << out;
    std::int32_t bad = 0;
    for (std::int32_t i = 0; i < kSaved; ++i) bad += !Holds(s, i);
    EXPECT_EQ(bad, 0);
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    Stop();
    EXPECT_FALSE(Exists(Path("f.MOD") + ".rbk"));
  }
}

// A database file is one program's while it is open: a second open or a
// creation under its name is refused at once, writes nothing and leaves the
// holder's rollback file; the file opens again once the holder closed it.
TEST_F(RollbackTest, AnOpenFileIsRefusedToASecondOpen) {
  Schema s = Open("l.MOD", true);
  for (std::int32_t i = 0; i < 10; ++i) Write(s, i);
  std::int32_t e = 0;
  DSDIRS(9, 1, 2, e);
  for (std::int32_t i = 0; i < kSaved; ++i) Write(s, i + 10);
  platform::fio::Flush(9);
  ASSERT_TRUE(Exists(Path("l.MOD") + ".rbk"));
  const std::string db = ReadBytes(Path("l.MOD"));
  const std::string images = ReadBytes(Path("l.MOD") + ".rbk");

  std::int32_t mxdir = 10, status = 0;
  std::string out = Output([&] { status = OpenOld("l.MOD", mxdir, 10); });
  EXPECT_EQ(status, -20);
  EXPECT_NE(out.find("DATABASE file is IN USE: another program has it open"), std::string::npos)
      << out;
  EXPECT_NE(out.find(Path("l.MOD")), std::string::npos) << out;
  EXPECT_FALSE(platform::fio::IsOpen(10));
  // A creation under the same name is refused too: the file and the
  // holder's images stay.
  mxdir = 10;
  out = Output([&] { DSDBFO(10, JNEW, Path("l.MOD"), mxdir, status); });
  EXPECT_EQ(status, -20);
  EXPECT_NE(out.find("DATABASE file is IN USE"), std::string::npos) << out;
  EXPECT_EQ(ReadBytes(Path("l.MOD")), db);
  EXPECT_EQ(ReadBytes(Path("l.MOD") + ".rbk"), images);

  // Another process is refused the same way while this one holds the file.
  const pid_t child = ::fork();
  if (child == 0) {
    DsResetForTest();
    platform::fio::FioResetForTest();
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    std::int32_t m = 0, st = 0;
    Output([&] { st = OpenOld("l.MOD", m); });
    ::_exit(st == -20 ? 0 : 1);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);

  // Closed, the file opens again and holds what the holder saved.
  DSDBFS(0, 0, e);
  EXPECT_EQ(e, 0);
  Stop();
  status = -1;
  s = Open("l.MOD", false, &status);
  std::int32_t nrec = 0;
  DSNREC(s.tab, nrec);
  EXPECT_EQ(nrec, 10 + kSaved);
  std::int32_t bad = 0;
  for (std::int32_t i = 0; i < nrec; ++i) bad += !Holds(s, i);
  EXPECT_EQ(bad, 0);
}

// The save of two directories of a file in one call, each with changes
// written ahead over its saved pages (their images synced then), the
// second with more changes since: the images of both go together once
// both saves are on the file, so that the rollback file is emptied once
// and never rewritten for the directory still to come (three syncs: the
// second directory's new images, the file, the emptied rollback file).
// A program stopped at any write of that call, with half of that write on
// the file or none of it, leaves both directories at their saves before
// or both at the new ones, never one of each.
TEST_F(RollbackTest, AStopAtAnyWriteOfASaveOfTwoDirectoriesLeavesBothOrNeither) {
  constexpr std::int32_t kEach = 150;   // records of each directory: 38 pages, 76 in all
  constexpr std::int32_t kShift = 5;
  // Both directories of a new file NAME made and saved; then every record
  // changed, all of directory 1 and half of directory 2 written ahead (as
  // before a run's workers start).
  auto twoChanged = [&](const std::string& name) {
    const Schema one = Open(name, true);
    for (std::int32_t i = 0; i < kEach; ++i) Write(one, i);
    const DirResult r = NewDir(9, 2, 0, 0, 0, "Directory 2 of the stop tests");
    EXPECT_EQ(r.ierr, 0);
    const Schema two = Declare();
    std::int32_t e = 0;
    DSDIRU(9, 2, 0, 0, e);
    for (std::int32_t i = 0; i < kEach; ++i) Write(two, i);
    DSDBFS(9, 2, e);
    EXPECT_EQ(e, 0);
    const auto change = [&](std::int32_t d, const Schema& s, std::int32_t from, std::int32_t to) {
      DSDIRC(9, d, e);
      for (std::int32_t i = from; i < to; ++i) Change(s, Find(s, i), i, kShift);
    };
    change(1, one, 0, kEach);
    change(2, two, 0, kEach / 2);
    DsWriteChanged(9, e);
    EXPECT_EQ(e, 0);
    change(2, two, kEach / 2, kEach);
  };
  // After a stop: the records of each directory of the file NAME that hold
  // their values of the first save, and those that hold the changed ones.
  struct Held {
    std::array<std::int32_t, 2> saved{}, changed{};
  };
  auto held = [&](const std::string& name) {
    Stop();
    Held h;
    std::int32_t status = -1;
    Schema one;
    std::string out = Output([&] { one = Open(name, false, &status); });
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("DAMAGE"), std::string::npos) << out;
    DirResult r{};
    out = Output([&] { r = OldDir(9, 2); });
    EXPECT_EQ(r.ierr, 0) << out;
    const Schema two = Declare();
    std::int32_t e = 0;
    for (const std::size_t d : {std::size_t{0}, std::size_t{1}}) {
      DSDIRC(9, static_cast<std::int32_t>(d + 1), e);
      for (std::int32_t i = 0; i < kEach; ++i) {
        h.saved[d] += Holds(d == 0 ? one : two, i, 0);
        h.changed[d] += Holds(d == 0 ? one : two, i, kShift);
      }
    }
    DSDBFS(0, 0, e);
    Stop();
    return h;
  };

  // Each save stamps its directories with the time to the second: once
  // the second has turned between the first save and this one, the first
  // directory's administration page changes too, and its image is synced
  // before that directory's save.
  const std::time_t started = std::time(nullptr);
  twoChanged("two.MOD");
  ASSERT_FALSE(HasFailure());
  for (const std::int32_t d : {1, 2}) {
    const std::vector<DsRollback::Image>& im = dsstate.rollbacks.at(0).images;
    ASSERT_TRUE(std::any_of(im.begin(), im.end(), [&](const DsRollback::Image& m) { return m.owner == d; }))
        << "no image of directory " << d;
  }
  const std::int64_t syncs = dsstate.syncs;
  std::int32_t e = 0;
  DSDBFS(9, 2, e);
  EXPECT_EQ(e, 0);
  const std::int64_t synced = dsstate.syncs - syncs;
  if (std::time(nullptr) == started) EXPECT_EQ(synced, 3);
  else EXPECT_TRUE(synced == 3 || synced == 4) << synced;
  EXPECT_TRUE(dsstate.rollbacks.at(0).images.empty());
  EXPECT_FALSE(Exists(Path("two.MOD") + ".rbk-new"));
  const Held both = held("two.MOD");
  EXPECT_EQ(both.changed[0], kEach);
  EXPECT_EQ(both.changed[1], kEach);

  int stops = 0;
  for (const bool torn : {false, true}) {
    bool done = false;
    for (int k = 0; !done; ++k) {
      SCOPED_TRACE(std::string(torn ? "torn, " : "") + "stopped at write " + std::to_string(k));
      ASSERT_LT(k, 1000);
      const std::string name = "stop2.MOD";
      std::remove(Path(name).c_str());
      std::remove((Path(name) + ".rbk").c_str());
      done = failio::RanStoppedAt(
          k, torn,
          [&] {
            twoChanged(name);
            return true;
          },
          [] {
            std::int32_t st = 0;
            DSDBFS(9, 2, st);
            return st;
          });
      ASSERT_FALSE(HasFailure());
      stops += !done;
      const Held h = held(name);
      const bool saved = h.saved[0] == kEach && h.saved[1] == kEach;
      const bool changed = h.changed[0] == kEach && h.changed[1] == kEach;
      EXPECT_TRUE(saved || changed) << "saved " << h.saved[0] << " and " << h.saved[1] << ", changed "
                                    << h.changed[0] << " and " << h.changed[1];
      EXPECT_TRUE(changed || !done);
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(stops, 8);
}

}  // namespace
}  // namespace dstest
