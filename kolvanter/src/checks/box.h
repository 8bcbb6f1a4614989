// Internal to the checks library: the rules the working-stress yield and
// stability checks of box sections share: the walls of a position, the
// compact limit of the webs and, at a flange corner, the flange and
// lateral classes, the bending allowable, the area factor of slender walls
// and the bending stresses of the effective section.
#pragma once

#include <span>
#include <string_view>

#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"

namespace kolvanter::checks {

// The walls and material of a box at one position.
struct BoxWalls {
  float hz = 0, ty = 0, tb = 0, tt = 0, by = 0;  // height, web, bottom, top, width
  float wy = 0, wz = 0;                          // WYMIN, WZMIN of the gross section
  float e = 0, fy = 0;
  float b = 0, h = 0, ht = 0;  // flange width between the webs, clear web height, h/TY
  float sq = 0;                // sqrt(E/Fy)
  float cw = 0;                // effective-width coefficient, 0.288 or 0.254
};
BoxWalls BoxWallsAt(int i);

// The compact limit of h/t of a web whose axial stress over the yield
// stress is R (QUAKE: the seismic limit).
float BoxWebLimit(const BoxWalls& w, float r, bool quake);

// What a flange corner gives: the area factor Q, the bending allowable
// before the limit-state factor, and the bending stresses about y and z,
// scaled to the effective section where a wall is narrowed.
struct BoxCorner {
  float q = 1.0f, fb = 0.0f, fby = 0.0f, fbz = 0.0f;
};
// Corner PT ("3", "7", "11", "15") of position I at phase P with its
// stresses STRS; CKIND is the check kind of the stresses at the walls'
// effective-width points; DEPTHCOMPACT the depth class of the phase;
// EREF "REF EMOD KSI", EPS the smallest end moment that counts.
BoxCorner BoxCornerRules(rowstore::MemberRunContext& c, const BoxWalls& w, int i, int p,
                         std::string_view pt, std::string_view ckind, bool quake, bool depthCompact,
                         float eref, float eps, std::span<const float> strs);

}  // namespace kolvanter::checks
