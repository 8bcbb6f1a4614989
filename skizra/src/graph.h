// The graphs of the drawing library: the curve-data pool, the curve table
// and the graph record of each GRAPH display; the graph options; the
// drawing of a graph (x/y curves, histograms, surfaces, contours, pies).
//
// Curve-data pool: numbered data vectors in one value store of 20000 reals
// (and, for text vectors, one character store of 20000 characters), kept
// back to back in slot order without gaps.  A vector number once handed
// out stays valid (and is not handed out again) until the pool is emptied;
// deleting a vector moves the values and the slots behind it forward.
//
// Curve table: records 1..100, each naming its X, Y, Z, label and width
// vectors (-1 none) and a legend of 60 characters; one current curve.
//
// Graph record: one per GRAPH display, up to 50 curve entries in the order
// the curves were added, with the graph's adjustment and text box.  The
// settings of a graph that the display settings overwrite (grid, markers,
// line and marker types by entry position, axes, pie options) are the
// display's own graph options (SzGraphOptions of the display table).  The
// eight title lines and the default fills are library-wide.
//
// Option routines take an option text whose first character counts ("G"
// gets, "P" puts); SZOTYP alone stores only for the exact "PUT".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "skizra/src/szdis.h"
#include "startup/text/ftext.h"

namespace skizra {

inline constexpr int kPoolValues = 20000, kPoolChars = 20000, kPoolVectors = 100;
inline constexpr int kCurveRecords = 100, kTextBoxLines = 20;

// Curve types, as the graph record holds them.
enum class CurveType : int { Points = 1, Histogram = 2, Bar2D = 3, Bar3D = 4, Pie2D = 5, Surface = 11, Contour = 12 };

// One vector of the pool: kind 1 reals, 2 texts of ELEMENT characters each.
struct GraphSlot {
  int number = 0, start = 0, length = 0, element = 0, kind = 0;
};
// The vectors of a curve record, by designation.
enum CurveVector : int { kVecX = 0, kVecY = 1, kVecZ = 2, kVecLabel = 3, kVecWidth = 4 };
struct GraphCurveRecord {
  std::array<int, 5> vectors{-1, -1, -1, -1, -1};
  strlib::FText<60> legend;
};
struct GraphEntry {
  int curve = -1, colour = kDefaultColour, fill = -1, type = 1;
  bool drawn = true;
};
struct GraphRecord {
  int count = 0;
  std::array<GraphEntry, kGraphEntries> entries{};
  int adjust = 1;  // 1 Adjust, 0 Fixed
  int textLines = 0;
  std::array<strlib::FText<26>, kTextBoxLines> text{};
};

struct GraphState {
  std::array<float, kPoolValues> values{};
  std::array<char, kPoolChars> chars{};
  std::array<GraphSlot, kPoolVectors> slots{};
  int valuesUsed = 0, charsUsed = 0, slotsUsed = 0, nextVector = 1;
  std::array<GraphCurveRecord, kCurveRecords> curves{};
  int nextCurve = 1, currentCurve = 0;
  std::array<GraphRecord, kDisplaySlots> records{};
  // The drawing in hand: the axis limits (axis units) and tick steps, and
  // the anchor of the legend lines.
  std::array<std::array<float, 2>, 3> limits{};
  std::array<float, 3> steps{};
  std::array<float, 2> legendAnchor{};
};
inline GraphState graph;
void GraphResetForTest();

// Empties the graph record of the selected GRAPH display and gives its
// graph options their start values (SZIDIS).
void GraphRecordClear();
// The colour value held for curve CURVE by the first entry of the current
// graph that shows it; nullptr when none does.
int* GraphCurveColour(int curve);

// ---- data pool and curve table ----------------------------------------------
// NUMBER below 1 stores a new real vector of N VALUES and returns its number;
// 1 or more replaces that vector.  Status 0; 1 no room (or N below 0);
// 2 no real vector with that number.
void SZWVEC(int& number, int n, std::span<const float> values, int& status);
// A text vector of N texts of ELEMENT characters (TEXTS end to end), as
// SZWVEC for reals.
void SZWTXT(int& number, int n, std::string_view texts, int element, int& status);
// Negative NUMBER empties the pool; otherwise deletes that vector.
void SZKVEC(int number);
// The length of vector NUMBER, 0 when there is none.
int SZGLEN(int number);
// Up to N values of real vector NUMBER from element FIRST; N returns the
// count.  Status 0, or 2 with N 0 when there is no such real vector.
void SZGVEC(int number, int first, int& n, std::span<float> values, int& status);
// As SZGVEC for a text vector into TEXTS of LENGTH characters each; status
// 4 when its texts were cut.
void SZGTXT(int number, int first, int& n, std::span<char> texts, int& status, int length);
// Makes a new curve record current (negative CURVE) or curve CURVE.
void SZSCUR(int& curve, int& status);
// A curve record of the vectors X, Y, Z and LABEL (0 none) and LEGEND;
// CURVE -1 when the table is full.
void SZWCRV(int x, int y, int z, int label, std::string_view legend, int& curve, int& status);
// A negative CURVE empties the curve table.
void SZKCUR(int curve);
// Stores X and Y as vectors, makes the curve and adds it to the graph with
// CURVETYPE.
void SZDCXY(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curveType, int& xVector, int& yVector, int& curve, int& status);

// ---- options ------------------------------------------------------------------
void SZOASP(std::string_view option, std::string_view axis, std::span<char> value);
void SZOASP(std::string_view option, std::string_view axis, std::string_view value);
// GET gives each line the caller's length (26 when it is empty).
void SZOPTX(std::string_view option, int n, std::span<std::string> lines);
void SZOATI(std::string_view option, std::string_view axis, std::span<char> title);
void SZOATI(std::string_view option, std::string_view axis, std::string_view title);
void SZOTIT(std::string_view option, int line, std::span<char> title);
void SZOTIT(std::string_view option, int line, std::string_view title);
// Status 0; 1 the graph is full; 2 no such curve; 3 no graph selected.
void SZOCUR(std::string_view option, int curve, std::string_view curveType, int& status);
void SZOTYP(std::string_view option, std::string_view object, int curve, std::span<char> type);
void SZOTYP(std::string_view option, std::string_view object, int curve, std::string_view type);
void SZOGAD(std::string_view option, std::span<char> adjustment);
void SZOGAD(std::string_view option, std::string_view adjustment);
void SZOCTY(std::string_view option, int curve, std::span<char> curveType);
void SZOCTY(std::string_view option, int curve, std::string_view curveType);
void SZOARR(std::string_view option, std::string_view designation, int& vector);
void SZOLEG(std::string_view option, std::span<char> legend);
void SZOLEG(std::string_view option, std::string_view legend);

// A text held in a std::string serves for both, in and out.
inline void SZOASP(std::string_view option, std::string_view axis, std::string& value) {
  SZOASP(option, axis, std::span<char>(value));
}
inline void SZOATI(std::string_view option, std::string_view axis, std::string& title) {
  SZOATI(option, axis, std::span<char>(title));
}
inline void SZOTIT(std::string_view option, int line, std::string& title) { SZOTIT(option, line, std::span<char>(title)); }
inline void SZOTYP(std::string_view option, std::string_view object, int curve, std::string& type) {
  SZOTYP(option, object, curve, std::span<char>(type));
}
inline void SZOGAD(std::string_view option, std::string& adjustment) { SZOGAD(option, std::span<char>(adjustment)); }
inline void SZOCTY(std::string_view option, int curve, std::string& curveType) {
  SZOCTY(option, curve, std::span<char>(curveType));
}
inline void SZOLEG(std::string_view option, std::string& legend) { SZOLEG(option, std::span<char>(legend)); }

// ---- drawing ------------------------------------------------------------------
// Status 0 drawn (single curves may be left out), 1 not drawn, 3 no GRAPH
// display is being drawn.
void SZDGRA(int& status);
// Limits (axis units) and tick step of AXIS ("X", "Y", "Z"); status 0 or 1.
void SZWAXE(std::string_view axis, std::span<float, 2> limits, float& step, int& status);
// Data limits of AXIS of CURVE; status 0, 1 a text vector, 2 no such data.
void SZGLIM(std::string_view axis, int curve, float& low, float& high, int& status);
// One curve that is not a pie: 0 drawn, 1 left out, 2 not a drawn curve.
void SZDCUR(int curve, int& status);
// One pie in the area of all pies: 0 drawn, 1 left out, 2 not a drawn pie,
// 3 no GRAPH display is being drawn.
void SZWPIE(int curve, float left, float right, float top, float bottom, int& status);
// The default marker and line type of the N-th drawn curve.
void SZGDMK(int n, int& marker);
void SZGDLT(int n, int& line);

}  // namespace skizra
