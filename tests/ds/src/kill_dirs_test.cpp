// A killed writer of two or three directories of one file leaves each of
// them at its own last save: the writer goes from one directory to another
// (each current in turn), gives each the mixed work of the killed-writer
// tests (creates, deletes, key, value and array changes, a close unsaved
// and reopen now and then, its page map grown) and saves each at its own pace, so that one
// directory's save comes while the others hold changes put out over their
// saved pages and images of them; on a pool small enough that page
// replacement writes over the saved file, for both file layouts, with the
// writes synced and not.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/ds/src/kill_mix.h"

namespace dstest::killmix {
namespace {

// Each directory's steps from one save to the next, and its share of the
// writer's steps: saves of one directory fall at other times than those of
// another.
constexpr std::array<std::int32_t, 3> kDirEvery = {23, 9, 31};
constexpr std::array<int, 3> kDirShare = {5, 3, 4};

// A step of the writer on directory DIR (from 1).
struct DirStep {
  std::int32_t dir = 0;
  Step step;
};

// The writer's seeded sequence over NDIR directories: a run of a few steps
// of one directory's own script, then a run of another's (or of the same).
class DirsScript {
 public:
  DirsScript(std::uint32_t seed, int ndir) : rng_(seed) {
    for (int d = 0; d < ndir; ++d) dirs_.emplace_back(static_cast<std::uint32_t>(rng_()), kDirEvery[d]);
  }

  DirStep Next() {
    ++step_;
    if (left_ == 0) {
      int r = Draw(0, Shares() - 1);
      for (cur_ = 0; r >= kDirShare[cur_]; ++cur_) r -= kDirShare[cur_];
      left_ = Draw(1, 12);
    }
    --left_;
    return {cur_ + 1, dirs_[static_cast<std::size_t>(cur_)].Next()};
  }

  std::int32_t StepsDone() const { return step_; }
  // Directory DIR's own script as it stands.
  const Script& Of(std::int32_t dir) const { return dirs_[static_cast<std::size_t>(dir - 1)]; }

 private:
  int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int Shares() const {
    int n = 0;
    for (std::size_t d = 0; d < dirs_.size(); ++d) n += kDirShare[d];
    return n;
  }

  std::mt19937 rng_;
  std::vector<Script> dirs_;
  std::int32_t step_ = 0;
  int cur_ = 0, left_ = 0;
};

class KillDirsTest : public LayoutMixTest {
 protected:
  // The file opened (made new, of the layout of the test, when FRESH) with
  // directories 1 .. NDIR; the last is current.  STATUS the first failure.
  std::vector<Schema> Open(const std::string& name, int ndir, bool fresh, bool sync,
                           std::int32_t& status) {
    std::vector<Schema> s(static_cast<std::size_t>(ndir) + 1);
    StartFile(name, fresh, WordLayout(), sync, status);
    for (std::int32_t d = 1; d <= ndir && status == 0; ++d) s[static_cast<std::size_t>(d)] = OpenDir(d, fresh, WordLayout(), status);
    return s;
  }
};

// Each trial: the writer saves every directory, reports, and runs its
// script until a kill at a random moment after its pool first read back an
// area; a save reports the writer's step.  The test replays the script to
// the save last reported: every directory must hold what it held at its
// own last save by then, except that the directory of the next save (the
// one in hand at the kill, which may have finished unreported) may hold
// what that save held instead.
TEST_P(KillDirsTest, KilledWriterOfSeveralDirectoriesLeavesEachItsLastSave) {
  constexpr int kTrials = 12;
  std::mt19937 rng(WordLayout() ? 19941102 : 19971218);
  int replaced = 0, afterBack = 0, allSaved = 0, grown = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string name = "dirs" + std::to_string(trial) + ".MOD";
    const bool sync = trial % 2 == 0;
    const int ndir = 2 + trial / 2 % 2;
    const auto seed = static_cast<std::uint32_t>(rng());
    const long delay = std::uniform_int_distribution<long>(1, 200000)(rng);
    KilledRun run;
    ASSERT_NO_FATAL_FAILURE(RunKilledWriter(delay, [&](KilledWriter& w) {
      std::int32_t e = 0;
      std::vector<Schema> s = Open(name, ndir, true, sync, e);
      if (e != 0) ::_exit(2);
      for (std::int32_t d = 1; d <= ndir; ++d) {
        DSDIRS(9, d, 2, e);
        if (e != 0) ::_exit(3);
      }
      w.Report(0);
      DirsScript script(seed, ndir);
      std::int32_t current = ndir;
      for (std::int32_t i = 1; i <= kSteps; ++i) {
        const DirStep st = script.Next();
        if (st.dir != current) {
          DSDIRC(9, st.dir, e);
          if (e != 0) ::_exit(8);   // the directory cannot be made current
          current = st.dir;
        }
        Apply(s[static_cast<std::size_t>(st.dir)], st.step, w, i, st.dir);
        w.Tick();
      }
    }, run));
    replaced += run.readBack;

    // Each directory's model at its last save up to the one reported, and
    // the directory of the next save with its model at that save.
    DirsScript script(seed, ndir);
    bool back = false;
    std::vector<int> saves(static_cast<std::size_t>(ndir) + 1);
    while (script.StepsDone() < run.saved) {
      const DirStep st = script.Next();
      back = back || st.step.kind == Kind::Back;
      saves[static_cast<std::size_t>(st.dir)] += st.step.kind == Kind::Save;
    }
    std::vector<Model> last(static_cast<std::size_t>(ndir) + 1);
    for (std::int32_t d = 1; d <= ndir; ++d) last[static_cast<std::size_t>(d)] = script.Of(d).Saved();
    DirStep inHand;
    do {
      inHand = script.Next();
    } while (inHand.step.kind != Kind::Save);
    const Model& next = script.Of(inHand.dir).Saved();
    afterBack += back;
    allSaved += std::count(saves.begin() + 1, saves.end(), 0) == 0;

    std::int32_t status = -1;
    std::vector<Schema> s;
    const std::string out = Output([&] { s = Open(name, ndir, false, sync, status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
    EXPECT_EQ(out.find("DAMAGE"), std::string::npos) << out;
    for (std::int32_t d = 1; d <= ndir; ++d) {
      SCOPED_TRACE("directory " + std::to_string(d));
      std::vector<std::string> atLast, atNext{"not the directory of the next save"};
      const std::string said = Output([&] {
        std::int32_t e = 0;
        DSDIRC(9, d, e);
        const Schema& sd = s[static_cast<std::size_t>(d)];
        const std::int32_t keys = script.Of(d).KeysUsed();
        atLast = Differences(sd, last[static_cast<std::size_t>(d)], keys);
        if (d == inHand.dir) atNext = Differences(sd, next, keys);
        grown += dsstate.slot[dsstate.ccdir].nmap > JLNPAG;
      });
      EXPECT_TRUE(atLast.empty() || atNext.empty())
          << "saved at step " << run.saved << " (" << saves[static_cast<std::size_t>(d)]
          << " saves of the directory), next save of directory " << inHand.dir
          << "; from its last save: " << ::testing::PrintToString(atLast)
          << "; from the next: " << ::testing::PrintToString(atNext);
      EXPECT_EQ(said, "");
    }
    CloseAndForget();
  }
  EXPECT_EQ(replaced, kTrials);   // the pool was too small for the records in every trial
  EXPECT_GT(afterBack, 0);        // some writers had gone back to a save before theirs
  EXPECT_GT(allSaved, 0);         // in some trials every directory had saved its work
  // Some saves had moved an administration area (the word layout's map
  // covers its whole data space from the start).
  if (!WordLayout()) {
    EXPECT_GT(grown, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, KillDirsTest, ::testing::Bool(), LayoutName);

}  // namespace
}  // namespace dstest::killmix
