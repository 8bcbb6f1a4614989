// The working-stress (API-AISC-WSD) yield check of I/H sections ("GIORHR":
// top and bottom flanges of their own width and thickness, both centred on
// the web), and the section's flange data that its yield and stability
// checks share: the geometry d, tw, bt, tt, bb, tb; ten flange points
// (mid-thickness and outer fibre of the four tips, the points at the web)
// for the yield check and the four outer-fibre tips for the stability
// check; shear with torsion.  The yield check takes a zero SigBYX under a
// failed lateral support as the tension side, and forms the F3 term of a
// symmetric section also when the compression flange is the smaller one.
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/iframe.h"

namespace kolvanter::checks {

namespace {

constexpr IPoint kIhYieldPoints[] = {{"1", true, true},   {"3", true, false},  {"7", false, true},
                                     {"9", false, false}, {"10", true, true},  {"11", true, false},
                                     {"12", false, true}, {"13", false, false}, {"2", true, true},
                                     {"8", false, true}};
constexpr IPoint kIhStabilityPoints[] = {
    {"10", true, true}, {"11", true, false}, {"12", false, true}, {"13", false, false}};

}  // namespace

constinit const IFlanges kIhFlanges = {
    .top = {.width = 3, .plus = 0, .thickness = 4},
    .bottom = {.width = 5, .plus = 0, .thickness = 6},
    .yieldPoints = kIhYieldPoints,
    .stabilityPoints = kIhStabilityPoints,
    .shearWithTorsion = true,
    .yield = {.zeroByTension = true, .f3WhenSymmetric = true},
    .stability = {},
};

void YAAWIH(MemberRunContext& c) { IYieldCheck(c, kIhFlanges); }

}  // namespace kolvanter::checks
