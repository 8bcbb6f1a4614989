// The working-stress (API-AISC-WSD) yield check of unsymmetric I sections
// ("GUSYI": each flange has its own width, thickness and offset across the
// web), and the section's flange data that its yield and stability checks
// share: the geometry d, tw, bt, b1, tt, bb, b2, tb (b1, b2 the +y
// outstands); the four flange tips at mid-thickness; shear without
// torsion.  The compression flange is classed by the outstand of the
// point; the stability check keeps each point's outstand and flange as
// the current flange data for the next point.
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/iframe.h"

namespace kolvanter::checks {

namespace {

constexpr IPoint kUiPoints[] = {{"1", true, true}, {"3", true, false}, {"7", false, true}, {"9", false, false}};

}  // namespace

constinit const IFlanges kUiFlanges = {
    .top = {.width = 3, .plus = 4, .thickness = 5},
    .bottom = {.width = 6, .plus = 7, .thickness = 8},
    .yieldPoints = kUiPoints,
    .stabilityPoints = kUiPoints,
    .shearWithTorsion = false,
    .yield = {},
    .stability = {.pointKeepsFlange = true},
};

void YAAWUI(MemberRunContext& c) { IYieldCheck(c, kUiFlanges); }

}  // namespace kolvanter::checks
