// Internal to the checks library: the settings that a check reads at every
// member and load case, kept from one call to the next while the settings
// store's revision stays where it was at their reading.  Settings change
// between commands, never during a run, so a run reads them at its first
// member; a change at any time is seen at the next call all the same.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::checks {

// One check's reading: the settings store's revision it belongs to (0:
// none kept) and the values in the order of the check's keys.
struct KeptSettings {
  std::uint64_t revision = 0;
  std::array<std::int32_t, 8> ints{};
  std::array<float, 4> reals{};
};
struct KeptSettingsArea {
  KeptSettings eurocode, norsok, punch;
};
inline KeptSettingsArea keptSettingsArea;
inline void KeptSettingsResetForTest() { keptSettingsArea = KeptSettingsArea{}; }

// A key of a check's reading: an integer or a real setting.
struct KeptKey {
  std::string_view key;
  bool real = false;
};

// The settings KEYS, read in their order, the integers into INTS and the
// reals into REALS (each in the order of its kind), which hold the
// caller's defaults on entry: from KEPT when it is of the store's
// revision, else from the store.  A reading with a key the store lacks is
// not kept: such a key is read, and its absence reported, at every call,
// as the store reports it.
void ReadKeptSettings(KeptSettings& kept, std::span<const KeptKey> keys, std::span<std::int32_t> ints,
                      std::span<float> reals);

}  // namespace kolvanter::checks
