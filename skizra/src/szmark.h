// The identification mark: a small picture of 22 filled polygons drawn into
// a box of 376 by 588 mark units, placed by one of its corners ("UL", "UR",
// "LL", "LR") or its centre ("C") at a point of the display being drawn.
#pragma once

#include <string_view>

namespace skizra {

// The box of the mark of SIZE, the width (DIR "W" or "w") or the height
// ("H" or "h"), placed by POS at (X, Y).  Any other DIR or POS ends the
// program through the system-error exit.
void RYXSIZ(std::string_view pos, float x, float y, std::string_view dir, float size, float& xmin, float& xmax,
            float& ymin, float& ymax);
// Draws the mark into the display being drawn and returns its box; STATUS
// is -1 whatever happens.
void SZDRYX(std::string_view pos, float x, float y, std::string_view dir, float size, float& xmin, float& xmax,
            float& ymin, float& ymax, int& status);
// The 22 polygons of the mark into the box, in the kernel colour indices
// COLA, COLB and COLC.
void SZWMKD(float xmin, float xmax, float ymin, float ymax, int cola, int colb, int colc);

}  // namespace skizra
