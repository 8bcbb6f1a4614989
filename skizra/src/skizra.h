// The drawing library SKIZRA: its start and end, the named displays and
// their state check, the colours and the colour table, the drawing options,
// the view transformations, the devices and plot output, the registration
// of its view-control callback and its version routine.
//
// Misuse is reported at level 2 and the routine returns without effect;
// only SZWSWI ends the program (through the system-error exit) when it is
// handed a window or viewport without extent, which no caller's data can
// cause (SZSWIN widens a window without extent).
//
// Kinds are the texts "GRAPH", "2D" and "3D", compared exactly (trailing
// blanks do not count).  Logical results are integers: true -1, false 0.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "startup/text/ftext.h"

namespace skizra {

// ---- start, end, displays ----------------------------------------------------
// Status 0, or -1 when the plot-file unit is outside 1..99.
void SZINIT(std::string_view name, std::string_view version, std::string_view key, int plotUnit,
            int& status);
// 0 or 1 sets the label alignment; any other value is ignored.
void SZSLAL(int value);
// Closes the plot output of every ready device, releases the ready devices
// without plot output and frees the pick store.
void SZEXIT();
// Status 0 made; 1 no free display of the kind; 4 illegal kind; 6 exists.
void SZNDIS(std::string_view kind, std::string_view name, int& status);
// Status 0 cleared; 2 no such display; 3 another display is being drawn; 4.
void SZIDIS(std::string_view kind, std::string_view name, int& status);
// Status 0 selected; 2; 3 another display is being drawn; 4.
void SZSDIS(std::string_view kind, std::string_view name, int& status);
// The world window (x1, x2, y1, y2, z1, z2) of a display that is not
// selected.  Status 0; 2; 3 the display is selected; 4.
void SZSWIN(std::string_view kind, std::string_view name, std::span<const float, 6> window,
            int& status);
// Found: kind and display number, status as it was; 2 not found; 4.
void SZWFND(std::string_view kind, std::string_view name, int& kindNumber, int& number, int& status);
// Applies the display settings of the settings store to the library and
// its displays; STATUS becomes 1 when the device or the workstation window
// is refused, and stays as passed otherwise.
void SZDSET(int& status);
// True when STATE has the FORBIDDEN value; with REPORT the misuse is told.
strlib::Logical SZWCHK(std::string_view state, strlib::Logical forbidden, strlib::Logical report,
                       std::string_view routine);

// The extents of what is drawn: "SET" (N points), "RESET", "ADD" (N
// points), "CENTER" (out: the middle of the visible points, N 1), "FRAME"
// (out: x, y and z limits, N 2), "ENABLE", "DISABLE".  "ADD" or "CENTER"
// before any "SET" or "RESET", and an unknown action, end the program.
void SZWCTR(std::string_view action, int& n, std::span<float> x, std::span<float> y,
            std::span<float> z);

// ---- the drawing cycle ----------------------------------------------------------
// Begins a drawing on the current device: 0, or -2 in a wrong state or when
// the plot output cannot be opened.
void SZBDRW(int& status);
// Begins drawing the display of KIND and NAME: 0, 2 no such display, 3 in a
// wrong state, 4 an illegal kind.
void SZBDIS(std::string_view kind, std::string_view name, int& status);
// Ends the display being drawn: 0, or 1 when none is.
void SZEDIS(int& status);
// Ends the drawing with the identification header: 0, -1 no drawing is
// open, -2 a display is still being drawn.
void SZEDRW(int& status);
// Draws the frame of the current window.
void SZDFRM();
// Draws a framed box of N text lines whose upper left corner lies at (X, Y),
// fractions of the display's viewport: 0, or -1 when no display is drawn.
void SZDMON(float x, float y, int n, std::span<const std::string_view> texts, int& status);
// The place of a framed box for N text lines of at most LONGEST
// characters, its upper left corner at the fractions (x, y) of the active
// viewport (kept 0.01 from its edges) and moved in so that it stays inside
// the current window: in user coordinates the lower left, lower right,
// upper right and upper left corners and the point of the first line's
// text; and the window point of the upper left corner.
struct SzTextBox {
  std::array<float, 5> x{}, y{}, z{};
  std::array<float, 3> window{};
};
SzTextBox SZDMBX(float x, float y, std::size_t longest, int n);
// Draws the axis triad of a 2D (KIND 2) or 3D display at the NDC point (X, Y)
// with the NDC LENGTH.
void SZWTRD(int kind, float x, float y, float length);

// ---- primitives --------------------------------------------------------------------
// Polygon of N points with pick number PICK, the first NV VERTEXPICKS and
// STYLE (0 default, 1..1000 filled, 1001..2000 filled with edges, 2001
// outline).
void SZDPOL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status);
// The drawing step of SZDPOL, without the extents and the window test.
void SZVPOL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status);
// Line between two points with line TYPE (-1 the display's default).
void SZDLIN(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            int type, int& status);
// Label of N LINES at the point P.  An ID other than 0 marks a label of the
// model (an element's, a joint's, a value's): it keeps clear of the model
// labels drawn before it in the display, moved beside its point or left
// out (status 1) where it would overlap one; the same text at the same
// place again is drawn once.
void SZDTXL(int id, std::span<const float, 3> p, std::span<const std::string_view> lines, int n, int& status);
// Label direction (MODE 0 from two points, 1 the ANGLE given) and justification.
void SZSTXA(std::span<const float, 6> p, int mode, float& angle, float hjust, float vjust, int multiLine);
// An upright text at the kernel's current point.
void SZ2TXT(std::string_view text);
// True when all N points lie beyond the same edge of the current window
// (MODE 0 window coordinates, else user points).
bool SZWOUT(int mode, int n, std::span<const float> x, std::span<const float> y, std::span<const float> z);
// The polygon store: status 1 when it is not collecting (the caller draws
// at once), 0 stored, negative a failure.
void SZQPOL(int pick, std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
            int style, int surface, std::span<const int> edgeColours, std::span<const int> edgeTypes,
            int& status);
void SZQLIN(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            int colour, int type, int& status);
// Direct drawing of a polygon and of a line through the kernel.
void SZXPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n, int style,
            int surface, std::span<const int> edgeColours, std::span<const int> edgeTypes);
void SZXLIN(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, int colour,
            int type);

// ---- the polygon store: picking and the hidden display -------------------------
// "ON" switches picking on, any other text off: 0, 1 refused while the
// hidden display collects, -1 out of memory.  Not set up on a hardcopy device.
void SZSPCK(std::string_view option, int& status);
// Draws the stored records nearest first into the pick picture 101.
void SZBPCK();
// "ON" switches the hidden display on with the RESOLUTION, any other text
// off: 0, 1 refused while picking, -1 out of memory.
void SZSHID(std::string_view option, float resolution, int& status);
// Draws the stored records farthest first.
void SZBHID();
// Frees every record and the key and reference arrays.
void SZQFRE();
// MODE 1: COLOUR becomes the grey level of the face of N points; any other
// mode sets up the light of the selected display.
void SZSHAD(int mode, int n, std::span<const float> x, std::span<const float> y, std::span<const float> z,
            int& colour);

// ---- pick queries ----------------------------------------------------------------
// The pick number of the last hit: COUNT 1 and LIST[0], or COUNT 0 (nothing
// hit, or CAPACITY below 1).  X and Y are not read.
void SZGHIT(float x, float y, int capacity, int& count, std::span<int> list);
// Asks the user for a position (NDC) and marks it with a cross; only KIND
// "None" is served.  Status 0, or -1 when no position could be had.
void SZGPCK(std::string_view kind, std::span<float, 2> point, int& status);

// ---- elements, solids and section outlines ----------------------------------
// Fills label slot SLOT (0 the centroid, n node n) of element PICK with up
// to two of the N LINES (30 characters each).
void SZSELB(int pick, int slot, int n, std::span<const std::string_view> lines);
// The node-label alignment switch of the next labelled beam (0 or 1).
void SZSLPM(int value);
// Draws an element of TYPE with its node pick numbers and labels; XYZ holds
// x, y, z of each node and receives the shrunk coordinates.  Status 0, -1 a
// face failed, -2 not in the state "Drawing 3D".
void SZDELE(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type, int& status);
// SZDELE with the kernel line WIDTH for the faces of line elements.
void MEMD3D(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type, float width,
            int& status);
// Draws one face (as SZDPOL); with the hidden display on curved faces are
// split into flat pieces.  Status 0, or -1 for a face it cannot split.
void SZDEPL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status);
// The joint symbol "o" at the point.
void LBLD3D(std::span<const float, 3> p);
// MODE 0 sets up the ring placement for a body of length A and section
// size B; any other mode maps the ring parameter A (0..1) to the position B.
void SZWMAP(int mode, float a, float& b);
// A cylinder of radius R from P1 to P2: 0, -2 equal ends, -3 R <= 0.
void SZDSOL(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float r, int& status);
// A cone frustum of radii R1 at P1 and R2 at P2: as SZDSOL.
void SZDTUB(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float r1, float r2, int& status);
// A thin-walled section of NP plates (ends YP, ZP as pairs per plate,
// thicknesses T) swept from P1 to P2, local z along V: 0 or -1.
void SZDTWS(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> v, int np, std::span<const float> yp, std::span<const float> zp,
            std::span<const float> t, int& status);
// The plates of a section of TYPE from its geometry values G, cut to the
// reference LENGTH where the section type asks it: NP plates with the ends
// YP, ZP (pairs per plate) and thicknesses T about the centroid.  Status 0,
// or -1 for a type without an outline.
void SECOUT(std::string_view type, std::span<const float> g, float length, int& np, std::span<float> yp,
            std::span<float> zp, std::span<float> t, int& status);

// ---- deformed member bodies ---------------------------------------------------
// The beam interpolation of the stress recovery: the interpolation functions
// at XI of an element of length L in MODE, and the six displacements from
// the twelve local end values.  The program hands them over at start.
using BeamShapeFn = void (*)(float xi, float l, std::string_view mode, std::span<float> nlin,
                             std::span<float> dher, std::span<float> her);
using BeamDeflectionFn = void (*)(std::span<const float> u, std::span<const float> nlin,
                                  std::span<const float> dher, std::span<const float> her, std::span<float> d);
void SetBeamInterpolation(BeamShapeFn shape, BeamDeflectionFn deflection);
// The deformed body of the stretch P1-P2 with local z along ORIENT: a tube
// of radius RA (a cone to RB when RB > 0) or, for RA <= 0, the NP plates of
// a section outline (YP, ZP as pairs per plate; T is not used), its rings
// moved by the end displacements D (6 per end, global axes) interpolated in
// MODE ("RIGID", "TOTAL") between the natural coordinates XI.  Status 0, or
// -1 when a facet could not be stored.
void KVDBED(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> orient, float ra, float rb, int np, std::span<const float> yp,
            std::span<const float> zp, std::span<const float> t, std::string_view mode,
            std::span<const float, 2> xi, std::span<const float, 12> d, float resolution, int& status);

// ---- colours -------------------------------------------------------------------
// "GET" (exactly) gets, any other ACTION puts the colour name of an object
// kind of the selected display; NUMBER is the edge or curve number.
void SZOCOL(std::string_view action, std::string_view object, int number, std::span<char> colour);
void SZWCIN(std::string_view primitive, std::string_view source);
// The kernel colour index of object OBJNUM (1..8, -n curve n) with colour
// value COLOUR (-1 DEFAULT).
int SZWGCO(int objnum, int colour);
void SZWSCO(int objnum, int colour);
// "Default", "Mono..." (NCOL shades) or "Specified" (NCOL names and three
// values each); anything else empties the table.
void SZWCTI(std::string_view mode, int ncol, std::span<const std::string_view> names,
            std::span<const float> values);
void SZWCTB();
void SZWMKC(int markA, int markB);

// ---- options (ACTION "G..." gets, "P..." puts) ---------------------------------
void SZOSLP(std::string_view action, float& factor);
void SZOESC(std::string_view action, std::span<char, 1> ch);
void SZOPSC(std::string_view action, int& scale);
// Status 0, or -1..-6 for the first ... last failing check of a PUT.
void SZOWWS(std::string_view action, std::span<int, 4> window, int& status);
void SZWINI(int mode, int& result);
void SZSCHS(std::string_view option, float factor);

// ---- view transformations ---------------------------------------------------
void SZWIND(std::string_view option, std::span<float, 6> window);
void SZWSWI(std::span<const float, 4> viewport, std::span<float, 6> window);
void SZWPAN(std::span<const float, 2> from, std::span<const float, 2> to);
void SZWZOM(int option, std::span<const float, 2> first, std::span<const float, 2> second);
void SZWFRA();
void SZSPOS(int option, std::span<const float, 3> values);
void SZSROT(int option, float angle);
void SZWROT(int mode, float ax, float ay, float az);

// ---- devices and plot output ------------------------------------------------
// Status 0, or -2 when the library is not started or a drawing is open.
void SZSDEV(int device, int& status);
void SZWDEV(std::string_view action, strlib::Logical& flag);
void SZWGDV(int& device);
void SZWDOP(int device, int nmax, std::span<int> options, int& n);
// The viewport of a device in normalised device coordinates (x min, x max,
// y min, y max): a plot takes the band of its page size.
void SZWDVP(int device, std::span<float, 4> viewport);
// Status 0; 1 no plot output; -1 illegal action; -2, -3 open failed; -4
// close failed.
void SZOFIL(std::string_view action, int& status);

// ---- registration, view control, version -------------------------------------
// Registers the view-control callback SZVIEW under its name.
void SZCBRG();
// The view-control callback of the View dialogs ("ViG", "ViL"): status 0
// done, 1 not done (the message has been shown).
void SZVIEW(std::string_view action, int& status);
void VERSION_3(std::span<char> module, std::span<char> subtitle, std::span<char> version,
               std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace skizra
