// Where a worker's records lie in the memory it shares with the run's
// process: the worker puts each record as soon as it has room, the run's
// process takes the records as late as that allows, and every record then
// lies where the run's process looks for it, whole within the memory, and
// never over a record it has not taken yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "kolvanter/src/session/wrkproc.h"

namespace {

namespace ks = kolvanter::session;

constexpr std::size_t kMost = ks::kWrkRingRecordMost;
constexpr std::size_t kFirst = ks::kWrkRingWindowFirst;

struct Laid {
  std::size_t from = 0, n = 0;  // its bytes in the memory
};

struct Mix {
  const char* name;
  std::vector<std::size_t> lengths;  // taken in turn, round and round
  int records;
};

// Runs MIX and gives the first fault found, or "".
std::string Fault(const Mix& mix, std::size_t* reach = nullptr) {
  ks::WrkRingPlaces worker, taker;
  std::deque<Laid> held;  // put and not yet taken, oldest first
  std::uint64_t taken = 0;
  for (int i = 0; i < mix.records; ++i) {
    const std::size_t n = mix.lengths[static_cast<std::size_t>(i) % mix.lengths.size()];
    const ks::WrkRingSpot s = worker.Next(n);
    while (!worker.Room(s, n, taken)) {
      if (held.empty()) return "record " + std::to_string(i) + " has no room in an empty ring";
      // The run's process takes the oldest record, from where it reckons.
      const ks::WrkRingSpot t = taker.Next(held.front().n);
      if (t.at % t.window != held.front().from)
        return "the run's process looks for a record elsewhere, before record " + std::to_string(i);
      taker.Past(held.front().n);
      taken = taker.End();
      held.pop_front();
    }
    const Laid now{static_cast<std::size_t>(s.at % s.window), n};
    if (now.from + n > ks::kWrkRingBytes) return "record " + std::to_string(i) + " runs past the memory";
    if (reach != nullptr) *reach = std::max(*reach, now.from + n);
    for (const Laid& h : held)
      if (now.from < h.from + h.n && h.from < now.from + n)
        return "record " + std::to_string(i) + " lies over one not taken";
    worker.Past(n);
    held.push_back(now);
  }
  return "";
}

TEST(RingPlaces, ARecordNeverLiesOverOneNotTaken) {
  const Mix mixes[] = {
      {"short records only", {1000, kFirst / 5, 64'000, 5, kFirst / 8}, 2000},
      {"a long record first", {kMost, 1000, kMost / 2}, 200},
      {"long records among short ones", {0, 1000, kFirst / 4, 64'000, 5, kMost / 2, kFirst / 5, kMost}, 2000},
      // Short records up to 5.6 MiB, so that the narrow window's last
      // record ends past its own size, then long ones going round.
      {"widened past the narrow window's size", {kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5,
                                                  kFirst / 5, kFirst / 5, kMost, kMost, kMost, kMost, kMost},
       12},
      {"widened where the narrow window is nearly full", {kFirst - 10, 1, 5, kMost, 3, kMost / 3}, 300},
      {"widened at the end of the whole ring",
       {kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5,
        kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 5,
        kFirst / 5, kFirst / 5, kFirst / 5, kMost, kMost / 2},
       400},
      {"widened twice", {kFirst / 5, kFirst / 5, kFirst / 5, kFirst / 4 + 1, kFirst / 5, kFirst / 3, kFirst / 2 + 1,
                         kMost, kFirst / 5, 1000},
       400},
      {"widened twice at once", {kFirst / 5, kFirst / 5, kMost, kFirst / 4 + 1, 64'000}, 400},
  };
  for (const Mix& m : mixes) EXPECT_EQ(Fault(m), "") << m.name;
}

// A window widens only as far as its records need: records of a quarter
// of the first window to half of it keep to twice its bytes, and the rest
// of the memory is never reached.
TEST(RingPlaces, AWindowWidensAsFarAsItsRecordsNeed) {
  const Mix mixes[] = {
      {"short records", {1000, kFirst / 5, 64'000}, 2000},
      {"records past a quarter of the first window", {kFirst / 5, kFirst / 4 + 1, kFirst / 3, kFirst / 2, 5}, 2000},
      {"records past half of it", {kFirst / 5, kFirst / 2 + 1, kFirst / 4 + 1}, 2000},
  };
  const std::size_t most[] = {kFirst, 2 * kFirst, 4 * kFirst};
  for (std::size_t k = 0; k < std::size(mixes); ++k) {
    std::size_t reach = 0;
    EXPECT_EQ(Fault(mixes[k], &reach), "") << mixes[k].name;
    EXPECT_LE(reach, std::min(most[k], ks::kWrkRingBytes)) << mixes[k].name;
    EXPECT_GT(reach, most[k] / 2) << mixes[k].name;
  }
}

}  // namespace
