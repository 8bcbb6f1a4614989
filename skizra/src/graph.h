// The graph data of the drawing library: the curve-data pool and curve
// table, the graph options and the drawing of a graph.
//
// This program draws no graph: the routines keep what they are given (the
// data vectors, the curves with their options, the text box, axis titles
// and titles, each graph drawn) so that a caller's picture can be read
// back, and answer status 0 unless a test sets another.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skizra/src/skizra.h"

namespace skizra {

// Empties the graph record of the display being cleared (SZIDIS).
void GraphRecordClear();
// The colour value of curve CURVE in the graph record, nullptr when the
// graph does not hold it.
int* GraphCurveColour(int curve);

// Curve-data pool: NUMBER below 1 stores a new vector of the N VALUES and
// returns its number; status 1 when the pool is full.
void SZWVEC(int& number, int n, std::span<const float> values, int& status);
// Deletes vector NUMBER; a negative number empties the pool.
void SZKVEC(int number);
// A curve record of the vectors X, Y, Z and LABEL (0 none) and LEGEND.
void SZWCRV(int x, int y, int z, int label, std::string_view legend, int& curve, int& status);
// A negative CURVE empties the curve table.
void SZKCUR(int curve);
// Stores X and Y as vectors, makes the curve and adds it to the graph with
// CURVETYPE ("Points", "Histogram").
void SZDCXY(int n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curveType, int& xVector, int& yVector, int& curve, int& status);

// Graph options, each with OPTION "PUT".
void SZOCUR(std::string_view option, int curve, std::string_view curveType, int& status);
void SZOTYP(std::string_view option, std::string_view object, int curve, std::string_view type);
void SZOPTX(std::string_view option, int n, std::span<const std::string> lines);
void SZOATI(std::string_view option, std::string_view axis, std::string_view title);
void SZOTIT(std::string_view option, int line, std::string_view title);
void SZOASP(std::string_view option, std::string_view axis, std::string_view value);
void SZOGAD(std::string_view option, std::string_view adjustment);
// Draws the graph of the display being drawn.
void SZDGRA(int& status);

// What the stand-in keeps (tests).
struct GraphCurve {
  int x = 0, y = 0;
  std::string legend, type, line, marker, fill;
};
struct GraphState {
  std::vector<std::vector<float>> vectors;  // by number - 1
  std::vector<GraphCurve> curves;           // by number - 1
  std::vector<int> added;                   // curves added to the graph
  std::vector<int> addedColours;            // their colour values (-1 DEFAULT)
  std::vector<std::string> text;            // the text box
  std::array<std::string, 3> axisTitles{};  // X, Y, Z
  std::array<std::string, 3> axisScales{};
  std::array<std::string, 8> titles{};
  std::string adjustment;
  int graphsDrawn = 0;
  int curveStatus = 0, graphStatus = 0;  // SZDCXY, SZDGRA answers
  bool scripted = false;                  // the answers above are a test's
  std::vector<std::string> calls;  // "SZEDRW", "SZDGRA", ...
  // The points of curve NUMBER (from 1), empty when there is none.
  std::vector<std::array<float, 2>> Points(int number) const;
};
inline GraphState graph;
void GraphResetForTest();

}  // namespace skizra
