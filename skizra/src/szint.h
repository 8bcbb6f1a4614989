// Internal helpers of the drawing library, shared by its files only.
#pragma once

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

#include "skizra/src/szdis.h"

namespace skizra::internal {

// Polygon style of an outline without fill.
inline constexpr int kOutline = 2001;

// Three-vectors of the element and solid drawing.
using Vec3 = std::array<float, 3>;
inline Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The unit vector of V, or zero for a zero vector.
inline Vec3 Unit(const Vec3& v) {
  const float l = std::sqrt(Dot(v, v));
  return l > 0.0F ? Vec3{v[0] / l, v[1] / l, v[2] / l} : Vec3{};
}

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
// Releases the retained pick picture and its buffer, when one is held.
void ReleasePicture();
// The scripted stand-ins of picking (drawing.h): true when the tests'
// script answered in place of the store or the locator.
bool ScriptedPicking(std::string_view routine, std::string_view argument, int& status);
bool ScriptedPoint(std::string_view kind, std::span<float, 2> point, int& status);
inline constexpr std::array<std::array<int, 2>, 6> kPageSizes = {
    {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};

// The element label of N LINES at the user point P: its box in window
// coordinates is set against the boxes of the labels drawn before it in
// the display.  A label that would overlap one of them is moved by its own
// height or width to the first free place above, below, right or left of
// P (P then holds the new point); when none is free it is left out and
// counted.  The same text at the same point again is drawn already.
enum class LabelPlace : int { kDraw = 0, kLeftOut = 1, kDrawn = 2 };
LabelPlace PlaceLabel(Vec3& p, std::span<const std::string_view> lines, int n);
// The note of the labels left out in the display being drawn: on the
// screen and in the picture's lower right corner.
void ReportLabelsLeftOut();
}  // namespace skizra::internal
