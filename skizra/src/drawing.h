// Picking in the displays of the graphics window, and the model display's
// member and joint drawers.  A pick fails (status -1) and the drawers draw
// nothing.  Every call is recorded for the tests, which may also set the
// statuses that the calls return.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skizra/src/skizra.h"

namespace skizra {

// Switches interactive picking "ON" for the display being drawn.
void SZSPCK(std::string_view onOff, int& status);
// Rebuilds the pick structure of the display after a redraw.
void SZBPCK();
// Waits for a pick of the given object kind ("None": a point) and returns
// its normalised device coordinates; status -1 when picking failed.
void SZGPCK(std::string_view kind, std::span<float, 2> point, int& status);

// The member drawer of the model display: draws one member record with the
// presentation values, three labels and six colours given.
void DSPMEM(int member, int mode, std::span<const int, 3> prA, std::span<const int, 3> prB,
            std::span<int, 3> counts, std::span<const std::string_view, 3> labels,
            std::span<const std::string_view, 6> colours, int option, int option2, float value,
            int& status);
// The joint drawer of the model display: draws one joint record in a colour.
void DSPJNT(int joint, int mode, std::string_view colour, int& status);

// What the stand-in did and what it answers (tests).
struct DrawingState {
  int pickingStatus = 1;   // SZSPCK
  int pickStatus = -1;     // SZGPCK
  std::array<float, 2> pickPoint{0.0F, 0.0F};
  std::vector<std::array<float, 2>> picks;  // handed out one per SZGPCK (status 0) before pickPoint
  std::vector<std::string> calls;                            // "SZBDRW", "DSPMEM(12,GREEN)", ...
  std::array<std::string, 6> memberColours{};                // the last DSPMEM's six colours
};
inline DrawingState drawing;
void DrawingResetForTest();

}  // namespace skizra
