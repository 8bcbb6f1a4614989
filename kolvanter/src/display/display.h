// The graphic display of the model and its results: colour coding of
// values, the drawing of one joint or one member (undeformed, with result
// values, with its deformed shape, with its stability parameters), the
// diagram of a section force along a member, and the numbers that a
// deformed-shape or diagram request turns into.
//
// Every drawing routine draws one object into the 3D display that the
// caller has begun; none begins or ends a display.  Logicals are integers
// (true -1, tested on the lowest bit).  Member colours are texts of 20
// characters with fixed roles: 1 the member, 2 the deformed shape, 3 a
// first or last element whose end segment is set, 4 the same in the
// deformed solid drawing, 5 a tapered element.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::display {

using Logicals = std::span<const std::int32_t>;
using Texts = std::span<const std::string_view>;

// ---- colour coding -----------------------------------------------------------------
// ACTION "GET" reads the colour coding settings (nothing more when
// `COLOR CODING` is 0); any other action maps VALUE to its level colour in
// COLOUR (20 characters) and, with MODE 1, makes it the colour of "Line".
void DSCCOL(std::string_view action, float value, std::int32_t& icolcd, std::int32_t& noflev,
            std::int32_t& iccval, std::int32_t& iccleg, std::span<std::string, 9> colors,
            std::span<float, 8> cclim, std::int32_t mode, float& cclwid, std::span<char> colour);

// ---- joints and members ------------------------------------------------------------
// One joint as the star of its half-members.  IERR 0, -1 the joint
// address is illegal, -3 a member's joint addresses are.
void DSPJNT(std::int32_t iarjnt, Logicals memflg, Logicals jlbflg, std::int32_t nmark,
            std::span<const std::int32_t> mark, Texts mrktxt, std::string_view posmod, Texts mrkcol,
            std::int32_t icolcd, float cclwid, std::int32_t& ierr);

// One member, undeformed, labelled with up to two of its buckling
// parameters (BUCFLG: lengths y, z, factors y, z, curves y, z).  IERR 0,
// -1 member address illegal, -2 joint address illegal, -3 the drawing
// library refused an element or solid.
void DSPMST(std::int32_t iarmem, std::int32_t imode, Logicals bucflg, Logicals sltflg, Texts slttxt,
            Texts mcolor, std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl,
            float resol, std::int32_t& ierr);

// The limits of a result display: values from LOWER ("ABOVE"), up to
// LOWER ("BELOW") or from LOWER to UPPER ("BETWEEN") are the ones shown.
struct UsageLimits {
  float lower = 0.0f, upper = 0.0f;
};

// One member with its labels, result values and deformed shape.  IVMODE
// (1 above, 2 below, 3 between LIMITS; 4 to 6 the same for values of which
// the smaller governs, as lives) comes back reduced by 3.  POSVAL holds
// the NPOS values at POSREL when IVMODE is not 0.  IERR as DSPMST, and -4
// when the displacements of an element could not be had.
void DSPMEM(std::int32_t iarmem, std::int32_t imode, Logicals memflg, Logicals jlbflg,
            Logicals sltflg, Texts slttxt, Texts mcolor, std::span<const std::int32_t, 2> shpdat,
            std::span<const float, 2> shpscl, float resol, std::int32_t& ivmode, std::int32_t npos,
            std::span<const float> posrel, std::span<const float> posval, std::int32_t zaxflg,
            float zaxlen, std::int32_t& ierr, UsageLimits limits = {});

// The displacements of a member's elements along their length: the
// element displacement routine of the stress recovery, handed over by the
// program at start.  Without it a deformed shape is drawn undisplaced and
// DSPMEM reports -4.
using ElementDisplacementFn = void (*)(int npos, std::span<const std::int32_t> elem,
                                       std::span<const float> elen, std::span<const float> xi,
                                       std::int32_t ires, std::int32_t kind, std::string_view axes,
                                       std::string_view defkind, std::span<const float> cos,
                                       std::int32_t& ical, std::int32_t& icpx,
                                       std::span<char> lcname, std::span<float> d,
                                       std::span<float> w, std::int32_t& status);
void SetElementDisplacements(ElementDisplacementFn fn);

// ---- shapes, diagrams and extremes --------------------------------------------------
// Shape code (0 undeformed, 1 deformed linear, 2 overlay linear, 3
// deformed cubic, 4 overlay cubic) and load case; A-factor and phase.
// IERR 0, -1 illegal shape, -2 blank or unknown load case.
void GTCSHP(std::string_view shape, std::string_view resnam, std::string_view scale, float modsiz,
            float factor, float phase, std::string_view func, std::span<std::int32_t, 2> shpdat,
            std::span<float, 2> shpscl, std::int32_t& ierr);
// Load case (-99 the envelope, -1 unknown) and component 1..6; A-factor.
// RESNAM is upper-cased in place.  IERR 0, -1 component not recognised,
// -2 blank load-case name.
void GTCDIA(std::span<char> resnam, std::string_view comp, std::string_view scale, float modsiz,
            float factor, std::span<std::int32_t, 2> diadat, std::span<float, 2> diascl,
            std::int32_t& ierr);
// The extremes of a load case ("N-DISP" 14 values, "E-FORC" 12; IRES -99
// the force envelope of the load-case selection), kept in table XTR.
// OPTION "MIN", "MAX" or "MAX-ABS".  IERR 1 when NVAL is short or the
// extremes cannot be computed.
void GETXTR(std::int32_t ires, std::string_view kind, std::string_view option, std::int32_t nval,
            std::span<float> values, std::int32_t& nout, std::int32_t& ierr);
// The angular frequency of a load case.  RESNAM right-justified in place.
// IERR 0, -1 no such load case, 1 not exactly one attribute of code 1.
void GTCFRQ(std::span<char> resnam, float& omega, std::int32_t& ierr);

// ---- diagrams -------------------------------------------------------------------------
// The diagram of component ICOMP (1..6) along one member for load case
// IARRES (-99: the envelope over the load-case selection).  ISTAT 0, -1
// the drawing failed, -2 illegal member, -3 illegal load case, -4 results
// not available or an earthquake load combination.
void DSMDIA(std::int32_t iarmem, std::int32_t& iarres, Logicals memflg, Logicals jlbflg,
            std::int32_t llabel, float labmin, std::int32_t icomp, float& scale, float& phase,
            std::int32_t& istat);
// Draws the member, the diagram of NP values and the labels of the slots
// switched on.  ISTAT 0, -1 illegal member, -2 illegal joint addresses.
void DSPMDI(std::int32_t iarmem, Logicals memflg, Logicals jlbflg, std::span<const std::int32_t, 3> lab,
            Texts labtxt, std::int32_t ipeak, std::int32_t np, std::span<const float> xpos,
            std::span<const float> val, float scale, std::span<const float, 3> dir,
            std::int32_t ipass, std::int32_t& istat);

// The diagram points of a member: its NP points with element, natural
// coordinate and relative position for DIAGRAM SPLIT NSPLIT.  At most
// kMaxPositions.
struct DiagramPoints {
  int np = 0;
  std::int32_t elem[session::kMaxPositions]{};
  float xi[session::kMaxPositions]{};
  float rel[session::kMaxPositions]{};
};
void DiagramWalk(std::int32_t iarmem, std::int32_t nsplit, DiagramPoints& pts);

// ---- command callbacks --------------------------------------------------------------
// The Display menu and its dialogs, also reached as "DISPLAY_REFRESH" with
// "View+Refresh" after every change of the view.  Status 0, or 1 after a
// message.
void KCDISP(std::string_view action, int& status);
// The pick callbacks of member, joint, brace and chord name fields: the
// names under the last pick go to PickHitValue and PickHitDesc (both
// undefined when nothing was hit).  Status 0, or 1 after a message.
void KCXMEM(std::string_view action, int& status);
void KCXJNT(std::string_view action, int& status);
void KCXBRA(std::string_view action, int& status);
void KCXCHO(std::string_view action, int& status);
// Writes " Action: " and the action text to the output unit.
void KCNONE(std::string_view action, int& status);

void DisplayResetForTest();

}  // namespace kolvanter::display
