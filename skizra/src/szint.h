// Internal helpers of the drawing library, shared by its files only.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "skizra/src/szdis.h"

namespace skizra::internal {

// 1 "GRAPH", 2 "2D", 3 "3D" (exact, trailing blanks ignored); 0 otherwise.
int KindNumber(std::string_view kind);
// The keyword of kind 1..3.
std::string_view KindText(int kind);
// The keyword lookup over TABLE: the entry number from 1, or 0 when KEY
// matches none or several.
int Key(std::string_view key, std::span<const std::string_view> table);
// The selected display, nullptr when none is selected.
SzDisplay* Selected();
// Starts the extents of what is drawn at the single point P.
void SetExtents(std::span<const float, 3> p);
// Makes CODE the current device (SZSDEV without its state check).
void SetCurrentDevice(int code);
// The kernel device numbers of the hardcopy devices.
bool IsHardcopy(int code);
// The table of page sizes (width, height in millimetres), by number 0..5.
inline constexpr std::array<std::array<int, 2>, 6> kPageSizes = {
    {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};

}  // namespace skizra::internal
