// The model display's member and joint drawers, which draw nothing, and a
// scripted stand-in of picking for the tests of the callers of picking.
// Every call is recorded.  After DrawingResetForTest (tests only) SZSPCK,
// SZBPCK and SZGPCK answer from the script below instead of the polygon
// store and the locator; a program that never calls it picks for real.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skizra/src/skizra.h"

namespace skizra {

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
  bool scripted = false;   // SZSPCK, SZBPCK and SZGPCK answer from here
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
