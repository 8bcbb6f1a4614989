// The SN curve of a wind damage run, read once and parsed into its
// segments for the damage routines of the buffeting and the vortex-shedding
// runs.
//
// Reading: a curve of table SNC in the current directory (the caller selects
// the common directory and restores its own), its parameters shifted to the
// member's Young's modulus and brought to the caller's units, its thickness
// data to the caller's length unit, and the thickness factor of the member's
// wall.  The two runs work in different units, and the unit rule says which:
//
//   rule          curve     stresses (S1, S2)             thickness data
//   Model         built-in  times E / 2.1e11              divided by UNITF
//   (buffeting)   own       kept                          kept
//   Metric        built-in  times E / 2.1e11              kept (metres)
//   (vortex)      own       times E / 2.1e11 / UNITF^2    times UNITF
//
// UNITF is metres per model unit (for the stresses one not positive counts
// as 1, and a thickness is not divided by 0).  A built-in curve (N/m^2 for
// steel of 2.1e11, thicknesses in metres) is one that EFSNLB names or whose
// type begins "LIBRARY"; every other curve is the model's own, in model
// units.  After the shift log10 a1 = m1 log10 S1 + log10 N at S1 and, with
// a second segment, log10 a2 = log10 a1 + (m2 - m1) log10 S1, so that the
// segments still meet at S1.
//
// Segments: the slopes, intercepts and intersections of the (shifted)
// parameters at a thickness factor, the number of segments and whether the
// curve ends at a cut-off, or the refusal of a curve that cannot be used.
// A refusal is returned, not reported: each damage routine tells its user
// in its own texts.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "envfat/sealb.h"

namespace sealb {

// The modulus that the built-in curves are made for.
inline constexpr float kSnReferenceModulus = 2.1e11f;

enum class SnUnits : int {
  Model = 1,   // stresses and walls in the model's units
  Metric = 2,  // stresses in N/m^2, walls in metres
};

// The caller's units, the member's Young's modulus (in the caller's unit
// of stress for Model, N/m^2 for Metric) and UNITF.
struct SnUnitRule {
  SnUnits units = SnUnits::Model;
  float modulus = kSnReferenceModulus;
  float unitf = 1.0f;
};

// Whether the curve NAME of type TYPE is a built-in one.
bool SnBuiltIn(std::string_view name, std::string_view type);

// Shifts the parameters PAR (slots 1 ... 10 at 0 ... 9) of a curve to the
// rule's modulus and units as the table above says; the intercepts are
// re-anchored only when the factor and S1 are positive, slot 10 is never
// touched.  Returns the factor applied to S1 and S2.
float SnShift(bool builtIn, const SnUnitRule& rule, std::span<float, kSnParams> par);

// A curve as read for a member.
struct SnCurveRead {
  bool builtIn = false;
  std::array<float, kSnParams> par{};  // shifted; slots a curve lacks are 0
  std::int32_t npar = 0;               // the number of parameters stored
  std::array<float, kSnThick> thi{};   // reference, limit (caller's length unit), exponent
  float tf = 1.0f;                     // thickness factor of the wall, 1 without correction
  bool tfRefused = false;              // EFSNTF refused the wall (reported there): tf is 1
};

// Reads the curve NAME with EFGSNC into CURVE, shifted, with the thickness
// data as stored.  Status 0, or the library's (reported there) when no
// curve has the name; CURVE is then empty.
std::int32_t SnReadCurve(std::string_view name, const SnUnitRule& rule, SnCurveRead& curve);
// Then its thickness data with EFTSNC, in the caller's length unit, and the
// thickness factor for a member of wall thickness WALL (the caller's length
// unit).  Status 0, or the library's (reported there).  A factor that
// EFSNTF refuses (no wall) is reported there, taken as 1 and flagged
// (tfRefused).  Apart, so that a caller may refuse the curve's parameters
// before.
std::int32_t SnReadThickness(std::string_view name, const SnUnitRule& rule, float wall, SnCurveRead& curve);

enum class SnRefusal : int {
  None = 0,
  Slope = 1,         // the slope of the last segment is negative
  Intersection = 2,  // a stress where segments meet is negative or null
};

// The segments of a curve, 1-based as the curve counts them.
struct SnSegments {
  double tf = 1.0;                // the thickness factor used (1 for one not positive)
  int n = 3;                      // segments, a cut-off counted as one
  bool cutoff = false;            // no damage at or below limit[n - 1]
  std::array<double, 4> slope{};  // m1, m2, m3 at 1 ... 3
  std::array<double, 4> loga{};   // log10 a1, a2, a3 at 1 ... 3, before the factor
  std::array<double, 3> limit{};  // S1 / tf, S2 / tf at 1 ... 2
  SnRefusal refusal = SnRefusal::None;
};

// The segments of PAR at thickness factor TF.  A segment k + 1 whose slope
// is below 1e-10 ends the curve: at a cut-off at limit[k] when that is not
// 0 (n = k + 1), otherwise with segment k running on (n = k).  A curve is
// refused when the slope of its last segment is negative or, with two
// segments or more, the stress where the last one starts is not positive.
SnSegments SnCurveSegments(std::span<const float, kSnParams> par, double tf);

}  // namespace sealb
