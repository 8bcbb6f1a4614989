// The settings a check keeps over its calls (see keptset.h).
#include "kolvanter/src/checks/keptset.h"

#include <algorithm>
#include <cstddef>

#include "ds/settings/setlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

// Serves a check's settings from kept copies or from the store, which it then copies back.
// Integers and reals advance separate counters, so keys real, integer, real fill reals[0],
// ints[0], reals[1]; a key past the room of its kind is skipped.
void ReadKeptSettings(KeptSettings& kept, std::span<const KeptKey> keys, std::span<std::int32_t> ints,
                      std::span<float> reals) {
  const std::size_t ni = std::min(ints.size(), kept.ints.size());
  const std::size_t nr = std::min(reals.size(), kept.reals.size());
  if (kept.revision != 0 && kept.revision == setlb::DaRevision()) {
    std::copy_n(kept.ints.begin(), ni, ints.begin());
    std::copy_n(kept.reals.begin(), nr, reals.begin());
    return;
  }
  bool whole = true;
  for (const KeptKey& k : keys) whole = whole && strlib::IsTrue(setlb::DAKEYX(k.real ? "RC" : "IC", k.key));
  std::size_t i = 0, r = 0;
  for (const KeptKey& k : keys) {
    if (k.real && r < nr) setlb::DAGERC(k.key, reals[r++]);
    else if (!k.real && i < ni) setlb::DAGEIC(k.key, ints[i++]);
  }
  // Zero marks nothing as kept until both copies are done; after an incomplete reading it stays,
  // so the next call reads the store again.
  kept.revision = 0;
  if (!whole) return;
  std::copy_n(ints.begin(), ni, kept.ints.begin());
  std::copy_n(reals.begin(), nr, kept.reals.begin());
  kept.revision = setlb::DaRevision();
}

}  // namespace kolvanter::checks
