// The limits of material and section data (see physical.h).  A value that
// is no number breaks every limit.
#include "kolvanter/src/access/physical.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::access {

namespace {

// PropertyFault keeps only a view of its rule, so rule texts must outlive it; constants and
// literals do.
constexpr std::string_view kPositive = "must be greater than 0";
constexpr std::string_view kNotNegative = "must not be negative";

// Value AT (1-based) of V; 0 beyond its end.
float At(std::span<const float> v, int at) {
  // Position 0 wraps to the largest index and so also reads as 0.
  const std::size_t k = static_cast<std::size_t>(at - 1);
  return k < v.size() ? v[k] : 0.0f;
}

// A dimension of a geometry vector and its name.
struct Dim {
  int at;
  std::string_view name;
};

// The order of DIMS decides which fault is reported when several exist. An entry missing from V
// reads as 0 and is therefore a fault here, but not in FirstNegative.
std::optional<PropertyFault> FirstNotPositive(std::span<const float> v, std::initializer_list<Dim> dims) {
  for (const Dim& d : dims)
    if (!(At(v, d.at) > 0.0f)) return PropertyFault{d.name, At(v, d.at), kPositive};
  return std::nullopt;
}

std::optional<PropertyFault> FirstNegative(std::span<const float> v, std::initializer_list<Dim> dims) {
  for (const Dim& d : dims)
    if (!(At(v, d.at) >= 0.0f)) return PropertyFault{d.name, At(v, d.at), kNotNegative};
  return std::nullopt;
}

// The flange thicknesses T1 + T2 of a section of height H leave no web.
std::optional<PropertyFault> FlangesWithinHeight(std::span<const float> g, int h, int t1, int t2,
                                                 std::string_view name) {
  // T2 = 0 stands for a section with one flange. The sum must stay strictly below the height: 150
  // + 150 in a height of 300 is a fault, and the sum 300 is the value reported.
  const float sum = At(g, t1) + (t2 > 0 ? At(g, t2) : 0.0f);
  if (sum < At(g, h)) return std::nullopt;
  return PropertyFault{name, sum, "must be less than the height"};
}

// The two webs at TW of a box fill its width at B.
std::optional<PropertyFault> WebsWithinWidth(std::span<const float> g, int tw, int b) {
  if (2.0f * At(g, tw) < At(g, b)) return std::nullopt;
  return PropertyFault{"web thicknesses", 2.0f * At(g, tw), "must be less than the width"};
}

// The blanks are trimmed because types may arrive padded to a fixed width.
bool Is(std::string_view type, std::string_view name) { return strlib::Trimmed(type) == name; }

}  // namespace

// Each test is guarded by the vector's length, so a missing entry is passed over, whereas the
// section checks read it as 0.
std::optional<PropertyFault> MaterialFault(std::span<const float> pro) {
  const std::size_t n = pro.size();
  if (n >= 1 && !(pro[0] > 0.0f)) return PropertyFault{"Young's modulus", pro[0], kPositive};
  // An isotropic material keeps its bulk and shear moduli positive.
  if (n >= 2 && !(pro[1] > -1.0f && pro[1] <= 0.5f))
    return PropertyFault{"Poisson's ratio", pro[1], "must be greater than -1 and at most 0.5"};
  if (n >= 3 && !(pro[2] >= 0.0f)) return PropertyFault{"density", pro[2], kNotNegative};
  if (n >= 4 && !(pro[3] >= 0.0f)) return PropertyFault{"specific damping", pro[3], kNotNegative};
  // Thermal expansion may be zero or negative, so only NaN and infinity are refused.
  if (n >= 5 && !std::isfinite(pro[4])) return PropertyFault{"thermal expansion", pro[4], "must be a number"};
  if (n >= 6 && !(pro[5] > 0.0f)) return PropertyFault{"yield strength", pro[5], kPositive};
  if (n >= 7 && !(pro[6] >= 0.0f)) return PropertyFault{"tensile strength", pro[6], kNotNegative};
  return std::nullopt;
}

// The single dimensions are tested before they are compared with each other, so the comparisons
// work on positive numbers. A type without a branch, such as "GBEAMG", yields no fault.
std::optional<PropertyFault> SectionFault(std::string_view type, std::span<const float> g) {
  std::optional<PropertyFault> f;
  if (Is(type, "GPIPE")) {
    if ((f = FirstNotPositive(g, {{2, "diameter"}, {3, "wall thickness"}}))) return f;
    // Equality is allowed and means a solid bar: diameter 100 with wall 50 passes, wall 51 does
    // not. The inner diameter in entry 1 is not judged.
    if (2.0f * At(g, 3) > At(g, 2)) return PropertyFault{"wall thickness", At(g, 3), "must not exceed half the diameter"};
  } else if (Is(type, "GIORH") || Is(type, "GIORHR")) {
    if ((f = FirstNotPositive(g, {{1, "height"}, {2, "web thickness"}, {3, "top flange width"},
                                  {4, "top flange thickness"}, {5, "bottom flange width"},
                                  {6, "bottom flange thickness"}})))
      return f;
    if ((f = FlangesWithinHeight(g, 1, 4, 6, "flange thicknesses"))) return f;
  } else if (Is(type, "GUSYI")) {
    if ((f = FirstNotPositive(g, {{1, "height"}, {2, "web thickness"}, {3, "top flange width"},
                                  {5, "top flange thickness"}, {6, "bottom flange width"},
                                  {8, "bottom flange thickness"}})))
      return f;
    if ((f = FlangesWithinHeight(g, 1, 5, 8, "flange thicknesses"))) return f;
  } else if (Is(type, "GCHAN") || Is(type, "GCHANR") || Is(type, "GRINGT")) {
    if ((f = FirstNotPositive(g, {{1, "height"}, {2, "web thickness"}, {3, "flange width"}, {4, "flange thickness"}})))
      return f;
    // A channel's two flanges share entry 4, so it is passed twice; "GRINGT" has one flange and
    // passes 0. With thickness 15 the sums are 30 and 15.
    if ((f = FlangesWithinHeight(g, 1, 4, Is(type, "GRINGT") ? 0 : 4, "flange thicknesses"))) return f;
  } else if (Is(type, "GLSEC") || Is(type, "GLSECR")) {
    // An angle's width may carry its orientation in its sign.
    std::array<float, 4> a{At(g, 1), At(g, 2), std::fabs(At(g, 3)), At(g, 4)};
    // The tests run on the copy, so a width of -75 is judged as 75 while a width of 0 is still a
    // fault.
    if ((f = FirstNotPositive(a, {{1, "height"}, {2, "web thickness"}, {3, "flange width"}, {4, "flange thickness"}})))
      return f;
    if ((f = FlangesWithinHeight(a, 1, 4, 0, "flange thickness"))) return f;
  } else if (Is(type, "GBOX")) {
    if ((f = FirstNotPositive(g, {{1, "height"}, {2, "web thickness"}, {3, "bottom flange thickness"},
                                  {4, "top flange thickness"}, {5, "width"}})))
      return f;
    if ((f = FlangesWithinHeight(g, 1, 3, 4, "flange thicknesses"))) return f;
    // Height and width are limited separately: flanges fill the height, webs the width. Webs of 10
    // need a width above 20.
    if ((f = WebsWithinWidth(g, 2, 5))) return f;
  } else if (Is(type, "GBARM")) {
    if ((f = FirstNotPositive(g, {{1, "height"}}))) return f;
    // Negative widths are refused first, because the sum below would hide one: 300 and -10 add up
    // to 290.
    if ((f = FirstNegative(g, {{2, "top width"}, {3, "bottom width"}}))) return f;
    // One width may be 0, which gives a triangle, but not both.
    if (!(At(g, 2) + At(g, 3) > 0.0f)) return PropertyFault{"top and bottom width", At(g, 2) + At(g, 3), kPositive};
  } else if (Is(type, "GRINGF")) {
    return FirstNotPositive(g, {{1, "height"}, {2, "thickness"}});
  }
  return std::nullopt;
}

std::optional<PropertyFault> SectionPropertyFault(std::span<const float> pro) {
  // The positive entries are judged before the others, so a bad area is reported ahead of a
  // negative torsion constant. Entry 6 is not judged.
  if (auto f = FirstNotPositive(pro, {{2, "area"}, {4, "second moment Iy"}, {5, "second moment Iz"}})) return f;
  return FirstNegative(pro, {{3, "torsion constant"}, {7, "torsional modulus"}, {8, "section modulus Wy"},
                             {9, "section modulus Wz"}, {10, "shear area y"}, {11, "shear area z"}});
}

std::string FaultText(const PropertyFault& f) {
  std::array<char, 16> out{};
  int used = 0;
  // The format is 10 characters wide, which "-3.550E+08" fills exactly; shorter numbers leave
  // blanks that are trimmed below.
  strlib::TXTREA(f.value, "Left", "(1PE10.3)", 0, out, 10, used);
  std::string t(f.field);
  t += ' ';
  t += strlib::Trimmed(std::string_view(out.data(), 10));
  t += ' ';
  t += f.rule;
  return t;
}

}  // namespace kolvanter::access
