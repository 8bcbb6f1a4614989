// A killed writer that creates, deletes and changes records leaves its last
// save: keys changed in place (the key index follows), records deleted,
// arrays rewritten with other lengths (records and chunks of one page and of
// several), the directory closed unsaved now and then (back to its last
// save) and its page map grown (its administration area moved at the next
// save), on a pool small enough that page replacement writes over the saved
// file; for both file layouts, with the writes synced and not.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/ds/src/kill_mix.h"

namespace dstest::killmix {
namespace {

class KillMixTest : public LayoutMixTest {
 protected:
  // The library started with the small pool and the file opened (made
  // new, of the layout of the test, when FRESH), with directory 1.
  Schema Open(const std::string& name, bool fresh, bool sync, std::int32_t& status) {
    StartFile(name, fresh, WordLayout(), sync, status);
    if (status != 0) return {};
    return OpenDir(1, fresh, WordLayout(), status);
  }
};

// Each trial: a writer runs its own seeded script until a kill at a random
// moment after its pool first read back an area; the test replays the
// script to the save the writer last reported and to the one after it (the
// save in hand at the kill may have finished unreported), and the reopened
// file must hold one of the two exactly.
TEST_P(KillMixTest, KilledWriterOfEveryChangeLeavesALastSave) {
  constexpr int kTrials = 16;
  std::mt19937 rng(WordLayout() ? 19941101 : 19971217);
  int replaced = 0, afterBack = 0, grown = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string name = "mix" + std::to_string(trial) + ".MOD";
    const bool sync = trial % 2 == 0;
    const auto seed = static_cast<std::uint32_t>(rng());
    const long delay = std::uniform_int_distribution<long>(1, 200000)(rng);
    KilledRun run;
    ASSERT_NO_FATAL_FAILURE(RunKilledWriter(delay, [&](KilledWriter& w) {
      std::int32_t status = 0;
      Schema s = Open(name, true, sync, status);
      if (status != 0) ::_exit(2);
      DSDIRS(9, 1, 2, status);
      if (status != 0) ::_exit(3);
      w.Report(0);
      Script script(seed);
      for (std::int32_t i = 1; i <= kSteps; ++i) {
        Apply(s, script.Next(), w, i);
        w.Tick();
      }
    }, run));
    replaced += run.readBack;

    // The model at the reported save and at the next one.
    Script script(seed);
    Model last, next;
    bool back = false;
    while (script.StepsDone() < run.saved) back = script.Next().kind == Kind::Back || back;
    last = script.Saved();
    while (script.Next().kind != Kind::Save) {
    }
    next = script.Saved();
    afterBack += back;

    std::int32_t status = -1;
    Schema s;
    const std::string out = Output([&] { s = Open(name, false, sync, status); });
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("has previously NOT BEEN CLOSED properly"), std::string::npos) << out;
    EXPECT_EQ(out.find("DAMAGE"), std::string::npos) << out;
    std::vector<std::string> atLast, atNext;
    const std::string said = Output([&] {
      atLast = Differences(s, last, script.KeysUsed());
      atNext = Differences(s, next, script.KeysUsed());
    });
    EXPECT_TRUE(atLast.empty() || atNext.empty())
        << "saved at step " << run.saved << "; from that save: " << ::testing::PrintToString(atLast)
        << "; from the next: " << ::testing::PrintToString(atNext);
    EXPECT_EQ(said, "");
    grown += dsstate.slot[dsstate.ccdir].nmap > JLNPAG;
    CloseAndForget();
  }
  EXPECT_EQ(replaced, kTrials);   // the pool was too small for the records in every trial
  EXPECT_GT(afterBack, 0);        // some writers had gone back to a save before theirs
  // Some saves had moved the administration area (the word layout's map
  // covers its whole data space from the start).
  if (!WordLayout()) {
    EXPECT_GT(grown, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, KillMixTest, ::testing::Bool(), LayoutName);

}  // namespace
}  // namespace dstest::killmix
