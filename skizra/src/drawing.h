// A scripted stand-in of picking for the tests of the callers of picking.
// Every call is recorded.  After DrawingResetForTest (tests only) SZSPCK,
// SZBPCK and SZGPCK answer from the script below instead of the polygon
// store and the locator; a program that never calls it picks for real.
// The selection redraw records its member and joint drawings here too.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "skizra/src/skizra.h"

namespace skizra {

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
