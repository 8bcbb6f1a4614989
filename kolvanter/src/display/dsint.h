// Internal to the display library: the member axis, the saved object
// colours, the messages of an illegal address and small text helpers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/display/display.h"
#include "kolvanter/src/display/dsdraw.h"
#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::display::detail {

inline constexpr std::size_t kColour = 20;
inline constexpr std::size_t kLine = 72;
inline constexpr int kMaxSegments = session::kMaxSegments;
inline constexpr int kBeam = 15;  // the two-node beam element type

inline bool On(Logicals flags, std::size_t i) { return i < flags.size() && (flags[i] & 1) != 0; }

// Entry I (1-based) of a text list, blank when the caller gave none.
inline std::string_view Entry(Texts texts, std::size_t i) {
  return i >= 1 && i <= texts.size() ? texts[i - 1] : std::string_view{};
}

void PutColour(std::string_view object, std::string_view name);
std::string GetColour(std::string_view object);

// The colours of "Element-edge", "Polygon-Surface" and "Line" at entry,
// given back by restore() at the normal end.
struct SavedColours {
  std::array<std::string, 3> c;
  SavedColours();
  void restore() const;
};

// "Error in ROUTINE: WHAT address illegal" / "NAME=$$$$$$$$" at level 1.
void ReportAddress(std::string_view routine, std::string_view what, std::string_view name, std::int32_t value);
// "... Joint address illegal" / "IARMEM=$$$$$$$$, IARJNT=($$$$$$$$,$$$$$$$$) ".
void ReportJoints(std::string_view first, std::int32_t mem, std::int32_t j1, std::int32_t j2);

// A blank, then NAME left-justified.
std::string BlankName(std::string_view name);
// VALUE as a left-justified text in WIDTH characters with STYLE.
std::string Number(float value, std::string_view style, int digits, int width);

// A fatigue life in the colour coding's bands: the usage it stands for,
// the design life ("FATIGUE LIFE", years) over the life, so that the
// shortest life takes the most alarming colour.  A life that is not
// positive is beyond every band.
float DesignLife();
float LifeUsage(float life);

// The colour coding settings of one drawing (DSCCOL "GET").  Without
// coding the values along a member are always written.
struct ColourCoding {
  std::int32_t on = 0, levels = 9, value = 1, legend = 1;
  std::array<std::string, 9> colours{};
  std::array<float, 8> limits{};
  float width = 3.0f;
  bool coded() const { return on == 1; }
};
ColourCoding ReadColourCoding();

// The colour of a usage shown on a member, on the whole member or on one
// piece of it.  With colour coding: the band of VALUE, a fatigue life
// (LIFE) taking the band of the usage it stands for; MODE 1 makes it the
// colour of "Line" as well.  Without: the fixed rule of RANGE and LIMITS:
// for "BETWEEN" red above the upper limit, yellow from the lower one, else
// green; otherwise red from a full usage (a life from 1.0E15), yellow from
// the lower limit, else green.
std::string UsageColour(ColourCoding& coding, float value, bool life, std::string_view range, UsageLimits limits,
                        std::int32_t mode = 0);

// The eccentric axis of a member.
struct MemberAxis {
  std::array<std::int32_t, 2> joints{-1, -1};
  std::array<float, 3> e1{}, e2{}, d{};
  std::array<std::array<float, 3>, 2> joint{};  // the joints' own coordinates
  std::array<bool, 2> endFlag{};
  std::vector<float> lengths;  // MEM.LEN
  std::array<float, 3> at(float t) const {
    return {e1[0] + t * d[0], e1[1] + t * d[1], e1[2] + t * d[2]};
  }
};

// The shared start of the member drawings: IERR -1 (member) or -2
// (joints) after the messages of ROUTINE, else 0 with the axis.
void StartMember(std::string_view routine, std::int32_t iarmem, MemberAxis& axis, std::int32_t& ierr);

// MEM.COS (12 values).
std::array<float, 12> MemberCos(std::int32_t iarmem);

// The element table of a member with sections and radii.
struct MemberElement {
  std::int32_t number = 0;
  float length = 0.0f, t1 = 0.0f, t2 = 0.0f;
  std::int32_t seg = 0;
  std::string type;
  std::vector<float> geo;
  float r = -1.0f, r2 = -1.0f;
};
std::vector<MemberElement> ElementTable(std::int32_t iarmem);

// The elements of a member with consecutive segments of one element
// merged: signed numbers, lengths and relative start positions.
struct Elements {
  std::int32_t n = 0;
  std::array<std::int32_t, kMaxSegments> ids{}, segs{};
  std::array<float, kMaxSegments> lens{};
  std::array<float, kMaxSegments + 1> rel{};
};
void ByElement(std::int32_t iarmem, Elements& e);

// The solid drawing of the undeformed member: IERR -3 on a refusal.
void DrawSolids(std::int32_t iarmem, const MemberAxis& axis, std::span<const float, 3> orient,
                const std::vector<MemberElement>& elems, Texts mcolor, std::int32_t& ierr);

// A line element from A to B through SZDELE (or MEMD3D with WIDTH > 0).
void DrawBeam(std::int32_t pick, std::array<std::int32_t, 2> nodes, const std::array<float, 3>& a,
              const std::array<float, 3>& b, float width, int& status);
void DrawLine(const std::array<float, 3>& a, const std::array<float, 3>& b, int type, int& status);
void StoreLabels(std::int32_t pick, int slot, const std::vector<std::string>& lines);

}  // namespace kolvanter::display::detail
