// Internal helpers of the graph routines, shared by their files only.
#pragma once

#include <string_view>

#include "skizra/src/graph.h"

namespace skizra::internal {

// The first slot with vector NUMBER, nullptr when there is none.
GraphSlot* Slot(int number);
// The graph record and graph options of the selected GRAPH display;
// nullptr when no GRAPH display is selected.
GraphRecord* CurrentGraph();
SzGraphOptions* CurrentOptions();
// The position (from 1) of the first entry of CURVE in the current graph;
// 0 when it holds none.
int EntryOf(int curve);
// The curve record CURVE, nullptr when it has not been handed out.
const GraphCurveRecord* CurveRecord(int curve);
// "X" 0, "Y" 1, any other text 2.
int AxisNumber(std::string_view axis);
// TEXT and OPTION joined with one blank, emitted at LEVEL.
void Unimplemented(std::string_view text, std::string_view option, int level);

}  // namespace skizra::internal
