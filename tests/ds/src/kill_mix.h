// The mixed work of a killed writer on one directory: a seeded script of
// creates, deletes, value and key changes and array rewrites (records and
// chunks of one page and of several), saves every so many steps and, now
// and then, a close unsaved and a reopen or a leap of the used data space
// past the end of the page map (the map grows, and the save after it
// moves the administration area to new file pages); the writer's side
// that carries a step out on the file, and the comparison of a reopened
// directory with the script's model.  The test replays the script to find what the file
// must hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ds/src/dsdyn.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"
#include "tests/ds/src/ds_fixture.h"
#include "tests/ds/src/kill_writer.h"

namespace dstest::killmix {

inline constexpr std::int32_t kPool = 64 * JLNPAG;   // the smallest common block: 64 pages
inline constexpr std::int32_t kEvery = 25;           // steps from one save to the next
inline constexpr std::int32_t kFixMax = 9000;        // values of a record's own array at most
inline constexpr std::int32_t kArrMax = 12000;       // values of a rewritten array at most: 3 chunks
inline constexpr std::int32_t kSteps = 1000000;      // a writer never gets this far before its kill
inline constexpr std::int32_t kMapMost = 16384;      // data pages a leap takes the page map to at most

// What a record holds beside its key: its integer, and the lengths and
// seeds of its two arrays (the array made with the record and never
// resized, and the dynamic one that is rewritten).
struct Rec {
  std::int32_t val = 0;
  std::int32_t fixLen = 0, fixSeed = 0;
  std::int32_t arrLen = 0, arrSeed = 0;
};
// The records by key number.
using Model = std::map<std::int32_t, Rec>;

inline std::string MixKey(std::int32_t k) {
  std::string s = "M" + std::to_string(k);
  s.resize(8, ' ');
  return s;
}

// Value J (from 0) of an array made with SEED.
inline std::int32_t Element(std::int32_t seed, std::int32_t j) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 2654435761u + 7u * static_cast<std::uint32_t>(j));
}

inline std::vector<std::int32_t> Values(std::int32_t len, std::int32_t seed) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(len));
  for (std::int32_t j = 0; j < len; ++j) v[static_cast<std::size_t>(j)] = Element(seed, j);
  return v;
}

enum class Kind { Create, Delete, Value, Key, Array, Save, Back, Leap };

struct Step {
  Kind kind = Kind::Save;
  std::int32_t key = 0;    // the record's key (before a change of key)
  std::int32_t key2 = 0;   // its new key
  Rec rec;                 // what it holds after the step
};

// The seeded sequence of steps, which the writer carries out and the test
// replays: each step is chosen from the records as the step before left
// them, and changes the model as it changes the file.  Every EVERY-th step
// saves; now and then the directory goes back to its last save, or its
// used data space leaps (which changes no record).
class Script {
 public:
  explicit Script(std::uint32_t seed, std::int32_t every = kEvery) : rng_(seed), every_(every) {}

  Step Next() {
    ++step_;
    Step s;
    if (step_ % every_ == 0) {
      saved_ = now_;
      s.kind = Kind::Save;
      return s;
    }
    if (Draw(0, 79) == 0) {
      now_ = saved_;
      s.kind = Kind::Back;
      return s;
    }
    if (Draw(0, 39) == 0) {
      s.kind = Kind::Leap;
      return s;
    }
    const auto n = static_cast<std::int32_t>(now_.size());
    const int create = n < 40 ? 45 : n > 90 ? 8 : 22;
    const int remove = n > 90 ? 30 : 12;
    int r = n == 0 ? 0 : Draw(0, create + remove + 15 + 15 + 25 - 1);
    if (r < create) {
      s.kind = Kind::Create;
      s.key = NewKey();
      s.rec.val = Draw(-100000, 100000);
      s.rec.fixLen = Draw(0, 1) == 0 ? Draw(1, 200) : Draw(3000, kFixMax);
      s.rec.fixSeed = Draw(1, 1 << 30);
      s.rec.arrLen = ArrayLength();
      s.rec.arrSeed = Draw(1, 1 << 30);
      now_[s.key] = s.rec;
      return s;
    }
    r -= create;
    auto it = std::next(now_.begin(), Draw(0, n - 1));
    s.key = it->first;
    s.rec = it->second;
    if (r < remove) {
      s.kind = Kind::Delete;
      retired_.push_back(s.key);
      now_.erase(it);
    } else if ((r -= remove) < 15) {
      s.kind = Kind::Value;
      s.rec.val = Draw(-100000, 100000);
      it->second = s.rec;
    } else if ((r -= 15) < 15) {
      s.kind = Kind::Key;
      s.key2 = NewKey();
      retired_.push_back(s.key);
      now_.erase(it);
      now_[s.key2] = s.rec;
    } else {
      s.kind = Kind::Array;
      s.rec.arrLen = ArrayLength();
      s.rec.arrSeed = Draw(1, 1 << 30);
      it->second = s.rec;
    }
    return s;
  }

  std::int32_t StepsDone() const { return step_; }
  const Model& Saved() const { return saved_; }
  // Key numbers below this one have been used.
  std::int32_t KeysUsed() const { return nextKey_; }

 private:
  int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // A key no record holds: mostly a fresh one, sometimes one a record had
  // before it was deleted or its key changed, so that stale index entries
  // would be found.
  std::int32_t NewKey() {
    if (!retired_.empty() && Draw(0, 3) == 0) {
      const auto i = static_cast<std::size_t>(Draw(0, static_cast<int>(retired_.size()) - 1));
      const std::int32_t k = retired_[i];
      if (!now_.contains(k)) {
        retired_.erase(retired_.begin() + static_cast<std::ptrdiff_t>(i));
        return k;
      }
    }
    return nextKey_++;
  }

  // None, a part of a page, or one to three chunks of up to two pages.
  std::int32_t ArrayLength() {
    const int r = Draw(0, 9);
    if (r == 0) return 0;
    if (r < 4) return Draw(1, 300);
    return Draw(4000, kArrMax);
  }

  std::mt19937 rng_;
  std::int32_t every_;
  Model now_, saved_;
  std::vector<std::int32_t> retired_;
  std::int32_t step_ = 0, nextKey_ = 0;
};

struct Schema {
  std::int32_t tab = 0, key = 0, val = 0, fix = 0, arr = 0;
};

// The writer's and the checker's work on a directory of the file on unit 9.
class MixTest : public DsTest {
 protected:
  // The library started with the small pool and the file NAME opened on
  // unit 9 (made new, of the word layout when WORDS, when FRESH).
  void StartFile(const std::string& name, bool fresh, bool words, bool sync, std::int32_t& status) {
    DSINIT(10, 4, 4, 8, 3, 6, 6, kPool);
    if (fresh && words) UseWordLayout();
    DsSyncWrites(sync);
    std::int32_t mxdir = 10;
    DSDBFO(9, fresh ? JNEW : JOLD, Path(name), mxdir, status);
  }

  // Every file closed and the library forgotten, for the next trial.
  static void CloseAndForget() {
    std::int32_t e = 0;
    DSDBFS(0, 0, e);
    EXPECT_EQ(e, 0);
    DsResetForTest();
    platform::fio::FioResetForTest();
  }

  // The declarations, the same for a new and a reopened directory: the
  // dictionary and "VAR" that the dynamic arrays need, and the records.
  static Schema Declare() {
    std::int32_t ierr = 0;
    DEDIDT(ierr);
    DEDYDT(ierr);
    Schema s;
    DSTAB(s.tab, "MIX", JINIT, "Records of the mixed writer");
    std::int32_t index = 0, none = JNONE, none2 = JNONE;
    DSFLD(s.key, "MIX.KEY", JCKEY, index, 64, JNONE, 8, "Key");
    DSFLD(s.val, "MIX.VAL", JIVAR, none, JNONE, JNONE, JNONE, "Value");
    DSFLD(s.fix, "MIX.FIX", JIARV, none2, JNONE, JNONE, JNONE, "Values made with the record");
    DEDYFL(s.arr, "MIX.ARR", JIARD, "Values rewritten");
    return s;
  }

  // Directory IDDIR opened again (or made, with the largest data space in
  // the granule layout, room for the leaps), current, and its definition
  // ended; STATUS the first failure.
  static Schema OpenDir(std::int32_t iddir, bool fresh, bool words, std::int32_t& status) {
    const DirResult r = fresh ? NewDir(9, iddir, 0, 0, words ? 0 : JMXMSD) : OldDir(9, iddir);
    status = r.ierr;
    if (status != 0) return {};
    const Schema s = Declare();
    DSDIRU(9, iddir, 0, 0, status);
    if (status == 0 && fresh) DEDCID(status);
    return s;
  }

  static std::int32_t Find(const Schema& s, std::int32_t k) {
    std::int32_t ipos = 0, a = -1;
    DSKEYC(s.tab, s.key, MixKey(k), ipos, a);
    return a;
  }

  static void PutKey(const Schema& s, std::int32_t a, std::int32_t k) {
    std::string key = MixKey(k);
    std::int32_t n = 8;
    DSCV01(JPUT, s.tab, a, s.key, key, n);
  }

  static void PutArray(const Schema& s, std::int32_t a, const Rec& r) {
    std::vector<std::int32_t> v = Values(r.arrLen, r.arrSeed);
    std::int32_t n = r.arrLen;
    DEDYIA(kDynReplace, s.tab, a, s.arr, 1, n, v);
  }

  // Carry out a step of the writer on directory IDDIR, which is current;
  // a save reports STEP.  A leap moves the end of the used data space of a
  // directory of the granule layout from the end of a page to the end of
  // its page map on the file, as if the pages between were in use (they are
  // never made, and the file stays small), until that map covers kMapMost
  // pages: the next record past them doubles it.  (From inside a page it would
  // leave words that are no area within the used space.)  A failed save ends the writer (status 3), and so
  // does a failed creation (5), close or reopen (6) or a record not found
  // (7).
  static void Apply(Schema& s, const Step& st, KilledWriter& w, std::int32_t step,
                    std::int32_t iddir = 1) {
    std::int32_t e = 0;
    if (st.kind == Kind::Save) {
      DSDIRS(9, iddir, 2, e);
      if (e != 0) ::_exit(3);
      w.Report(step);
      return;
    }
    if (st.kind == Kind::Leap) {
      const DsSlot& sl = dsstate.slot[dsstate.ccdir];
      const std::int64_t used = DsUsedWords(Dct(kSzdir));
      const std::int64_t onFile = DsMapLength(sl.gran, used / JLNPAG, DsDataPages(DsDataWords(sl)));
      if (sl.gran > 1 && onFile < kMapMost && used % JLNPAG == 0)
        Dct(kSzdir) = std::max(Dct(kSzdir), static_cast<std::int32_t>(onFile * JLNPAG / sl.gran));
      return;
    }
    if (st.kind == Kind::Back) {
      DSDIRS(9, iddir, 3, e);
      if (e != 0) ::_exit(6);
      s = OpenDir(iddir, false, false, e);
      if (e != 0) ::_exit(6);
      return;
    }
    if (st.kind == Kind::Create) {
      const std::int32_t size[1] = {st.rec.fixLen}, ids[1] = {s.fix};
      std::int32_t a = -1;
      DERECV(s.tab, 1, size, ids, a, e);
      if (e != 0 || a == -1) ::_exit(5);
      PutKey(s, a, st.key);
      std::int32_t v = st.rec.val;
      DSIV01(JPUT, s.tab, a, s.val, v);
      std::vector<std::int32_t> fix = Values(st.rec.fixLen, st.rec.fixSeed);
      std::int32_t n = st.rec.fixLen;
      DSIA01(JPUT, s.tab, a, s.fix, fix, n, n);
      PutArray(s, a, st.rec);
      return;
    }
    const std::int32_t a = Find(s, st.key);
    if (a == -1) ::_exit(7);
    switch (st.kind) {
      case Kind::Delete: DERECD(s.tab, a); break;
      case Kind::Value: {
        std::int32_t v = st.rec.val;
        DSIV01(JPUT, s.tab, a, s.val, v);
        break;
      }
      case Kind::Key: PutKey(s, a, st.key2); break;
      case Kind::Array: PutArray(s, a, st.rec); break;
      default: break;
    }
  }

  // How the current directory differs from MODEL (the first few
  // differences): its count, its chain, every record found by its key with
  // its values, no other key of those below KEYS found, and the chunks of
  // the arrays.
  static std::vector<std::string> Differences(const Schema& s, const Model& model, std::int32_t keys) {
    std::vector<std::string> d;
    auto differ = [&](std::string what) {
      if (d.size() < 8) d.push_back(std::move(what));
    };
    std::int32_t nrec = 0;
    DSNREC(s.tab, nrec);
    if (nrec != static_cast<std::int32_t>(model.size()))
      differ("count " + std::to_string(nrec) + " for " + std::to_string(model.size()));
    std::vector<std::string> chain, want;
    std::int32_t a = -1;
    for (DSADAD(s.tab, JALLNX, a); a != -1 && static_cast<std::int32_t>(chain.size()) <= nrec;
         DSADAD(s.tab, JALLNX, a)) {
      std::string key(8, ' ');
      std::int32_t n = 0;
      DSCV01(JGET, s.tab, a, s.key, key, n);
      chain.push_back(key);
    }
    for (const auto& [k, r] : model) want.push_back(MixKey(k));
    std::sort(chain.begin(), chain.end());
    std::sort(want.begin(), want.end());
    if (chain != want) differ("the chain holds " + std::to_string(chain.size()) + " other keys");
    std::int64_t chunks = 0;
    std::vector<std::int32_t> got(std::max(kFixMax, kArrMax));
    for (std::int32_t k = 0; k < keys; ++k) {
      const auto it = model.find(k);
      a = Find(s, k);
      if (it == model.end()) {
        if (a != -1) differ("key " + std::to_string(k) + " of no record found");
        continue;
      }
      if (a == -1) {
        differ("key " + std::to_string(k) + " not found");
        continue;
      }
      const Rec& r = it->second;
      chunks += (r.arrLen + kChunkValues - 1) / kChunkValues;
      std::int32_t v = 0, n = 0;
      DSIV01(JGET, s.tab, a, s.val, v);
      if (v != r.val) differ("value of key " + std::to_string(k));
      DSIA01(JGET, s.tab, a, s.fix, got, static_cast<std::int32_t>(got.size()), n);
      if (n != r.fixLen || !std::equal(got.begin(), got.begin() + std::max(n, 0), Values(r.fixLen, r.fixSeed).begin()))
        differ("array of key " + std::to_string(k) + ": " + std::to_string(n) + " values for " +
               std::to_string(r.fixLen));
      n = 0;
      DEDYIA(JGET, s.tab, a, s.arr, 0, n, got);
      if (n != r.arrLen || !std::equal(got.begin(), got.begin() + std::max(n, 0), Values(r.arrLen, r.arrSeed).begin()))
        differ("rewritten array of key " + std::to_string(k) + ": " + std::to_string(n) +
               " values for " + std::to_string(r.arrLen));
    }
    std::int32_t var = 0, fld = 0, kind = 0, e = 0, nvar = 0;
    DSFLID("VAR.INT", var, fld, kind, e);
    DSNREC(var, nvar);
    if (nvar != chunks) differ(std::to_string(nvar) + " chunks for " + std::to_string(chunks));
    return d;
  }
};

// The killed-writer tests of both file layouts: the parameter says whether
// the files are of the word layout.
class LayoutMixTest : public MixTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool WordLayout() const { return GetParam(); }
};

inline std::string LayoutName(const ::testing::TestParamInfo<bool>& p) {
  return p.param ? "WordLayout" : "GranuleLayout";
}

}  // namespace dstest::killmix
