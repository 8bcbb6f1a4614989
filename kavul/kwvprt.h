// Internal to the analysis.  The damage tables shared by the vortex-shedding
// and combined runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kavul/kavul.h"

namespace kavul {

// The line of every damage table's heading that says how the weld points
// are numbered: the buffeting and the vortex-shedding damages alike, so
// that the combined damage adds them at the same place.
inline constexpr std::string_view kWeldPoints = "POINTS 1 AND 5 AT THE SADDLES, 3 AND 7 AT THE CROWNS";

// The entries 1 ... NV of one damage table: identities ID (7,N), largest
// damages DMAX (N) and damages DAM (16 or 8, 5, 5, N) relative to them.
struct DamageSet {
  KArray<std::int32_t>* id = nullptr;
  KArray<float>* dmax = nullptr;
  KArray<float>* dam = nullptr;
  int nv = 0;
  bool end = true;  // 16 member-end hot spots, else 8 centre positions

  static DamageSet Of(KArray<std::int32_t>& id, KArray<float>& dmax, KArray<float>& dam, int nv, bool end);
  std::span<const std::int32_t> Id(int n) const;
  float& Max(int n) const;
  // The relative damages at the entry's governing fixity pair.
  std::span<float> Rel(int n) const;
  // NV, or fewer when an array holds fewer entries.
  int Count() const;
};

// One row of entry N with its fixity percentages.
void PrintRow(const DamageSet& set, int n);
// The rows above the print limit, or the "No results!" message; WRSTRD
// (16,N), when not empty, receives every entry's relative damages.  True
// when a row was printed.
bool DamageTable(const DamageSet& set, std::span<float> wrstrd);
// The rows of the 20 largest damages above the print limit, the last of
// equal values first.
void WorstList(const DamageSet& set);

}  // namespace kavul
