// The recording kernel's diagram package (krux/diagram.h): every routine
// logs its call with its integer and real arguments (the values of array
// arguments after the single ones) and its texts joined by "|"; real
// outputs answer recorder.diagramReal, array and integer outputs 0.
#include <algorithm>
#include <string>
#include <vector>

#include "krux/diagram.h"
#include "tests/skizra/src/krec.h"

namespace {

using krec::recorder;

// Appends to the same log as the routines of krec.cpp, so drawing and diagram calls stay in one
// common order.
void Rec(std::string name, std::vector<int> ints, std::vector<float> reals, std::string text = {}) {
  recorder.log.push_back({std::move(name), std::move(ints), std::move(reals), std::move(text)});
}

// Appends the spans one after another in argument order, each at its full length and not cut to a
// count passed beside it. T has to be named by the caller, since it cannot be deduced from a
// braced list.
template <typename T, typename... Spans>
std::vector<T> With(std::vector<T> v, Spans... spans) {
  (v.insert(v.end(), spans.begin(), spans.end()), ...);
  return v;
}

// Clears the whole span, whatever grid size the caller gave with it. T is deduced from the
// argument, which must therefore already be a std::span.
template <typename T>
void Zero(std::span<T> v) {
  std::fill(v.begin(), v.end(), T{});
}

}  // namespace

namespace krux {

void DEFPAG(float pmin, float pmax, int idir) { Rec("DEFPAG", {idir}, {pmin, pmax}); }
// The answer is read at the moment of the call, so a test sets diagramReal beforehand; changing it
// later does not alter values already handed out.
void UNDEF(float &value) {
  value = recorder.diagramReal;
  Rec("UNDEF", {}, {});
}
// Both outputs get the same scripted number whatever point came in. No scale is applied, unlike
// the window conversions in krec.cpp, and only the inputs are logged.
void PAGPLO(float xpag, float ypag, float &xplo, float &yplo) {
  xplo = recorder.diagramReal;
  yplo = recorder.diagramReal;
  Rec("PAGPLO", {}, {xpag, ypag});
}
void PLOPAG(float x, float y, float &xp, float &yp) {
  xp = recorder.diagramReal;
  yp = recorder.diagramReal;
  Rec("PLOPAG", {}, {x, y});
}
void MMLENG(std::string_view csys, float &xlen, float &ylen) {
  xlen = recorder.diagramReal;
  ylen = recorder.diagramReal;
  Rec("MMLENG", {}, {}, std::string(csys));
}
void PLOREC(float x1, float x2, float y1, float y2, int ipen) { Rec("PLOREC", {ipen}, {x1, x2, y1, y2}); }
// The log has no place for a bool, so filled is kept as the integer 1 or 0.
void PLARRW(float x1, float y1, float x2, float y2, float size, float width, bool filled) {
  Rec("PLARRW", {filled ? 1 : 0}, {x1, y1, x2, y2, size, width});
}
void DEFAX(float vstart, float vend, float vstep, int idir) { Rec("DEFAX", {idir}, {vstart, vend, vstep}); }
// n is logged as given while the reals hold the whole span, so the two differ when the caller's
// array is longer than n.
void DEFAXA(std::span<const float> vals, int n, int idir) { Rec("DEFAXA", {n, idir}, With<float>({}, vals)); }
void DEFAXX(std::span<const float> vals, int n, int idir) { Rec("DEFAXX", {n, idir}, With<float>({}, vals)); }
void SELAX(int iax) { Rec("SELAX", {iax}, {}); }
void AXIS(int imode, int iax) { Rec("AXIS", {imode, iax}, {}); }
void AXANOT(std::string_view key, int idir) { Rec("AXANOT", {idir}, {}, std::string(key)); }
void AXGRD(int n, int ipen) { Rec("AXGRD", {n, ipen}, {}); }
void AXGGRD(int n, int ipen) { Rec("AXGGRD", {n, ipen}, {}); }
void AXTIT(std::string_view title) { Rec("AXTIT", {}, {}, std::string(title)); }
// The table is logged but not searched: minimum and maximum are both the scripted number, even
// when no such value is in the table.
void MIMATB(std::span<const float> tab, int n, int inc, float &vmin, float &vmax) {
  vmin = recorder.diagramReal;
  vmax = recorder.diagramReal;
  Rec("MIMATB", {n, inc}, With<float>({}, tab));
}
// Start, end and step are always equal to each other. With the default script the step is 0, so
// calling code under test sees a range of no length.
void NICLAB(float vmin, float vmax, int nint, float &start, float &end, float &step) {
  start = recorder.diagramReal;
  end = recorder.diagramReal;
  step = recorder.diagramReal;
  Rec("NICLAB", {nint}, {vmin, vmax});
}
void NIGLAB(float emin, float emax, float &start, float &end) {
  start = recorder.diagramReal;
  end = recorder.diagramReal;
  Rec("NIGLAB", {}, {emin, emax});
}
// The format answers are fixed at 0 and do not follow diagramReal, which serves real outputs only.
void NICFMT(float v1, float v2, float v3, int &kind, int &width, int &decs) {
  kind = 0;
  width = 0;
  decs = 0;
  Rec("NICFMT", {}, {v1, v2, v3});
}
void NIGFMT(float e1, float e2, int &kind, int &width, int &decs) {
  kind = 0;
  width = 0;
  decs = 0;
  Rec("NIGFMT", {}, {e1, e2});
}
void AXLAB(int kind, int width, int decs) { Rec("AXLAB", {kind, width, decs}, {}); }
void AXGLAB(int kind, int width, int decs) { Rec("AXGLAB", {kind, width, decs}, {}); }
void AXALAB() { Rec("AXALAB", {}, {}); }
void AXXLAB() { Rec("AXXLAB", {}, {}); }
// The x values come first, then the y values: x of 1, 2 and y of 3, 4 are logged as 1, 2, 3, 4.
void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int ipen) {
  Rec("PLOTAB", {n, ipen}, With<float>({}, x, y));
}
void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int marker) {
  Rec("PLOMAR", {n, marker}, With<float>({}, x, y));
}
void TABLEG(int ipen, int marker, std::string_view text) {
  Rec("TABLEG", {ipen, marker}, {}, std::string(text));
}
// The width is the first real, so p starts at index 1, a follows at 1 plus the size of p, and b
// comes after a.
void PLOBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w,
            int iaxis) {
  Rec("PLOBAR", {n, iaxis}, With<float>({w}, p, a, b));
}
// Two single values, width and angle, stand before the arrays, so p starts at index 2 and not at 1
// as in PLOBAR.
void HACBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w,
            float angle, int iaxis) {
  Rec("HACBAR", {n, iaxis}, With<float>({w, angle}, p, a, b));
}
// The colour goes among the integers, between n and the axis, which moves the axis to index 2; the
// reals are laid out as in PLOBAR.
void FILBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w,
            int icol, int iaxis) {
  Rec("FILBAR", {n, icol, iaxis}, With<float>({w}, p, a, b));
}
void BARLEG(float size, float angle, std::string_view text) {
  Rec("BARLEG", {}, {size, angle}, std::string(text));
}
void FILLEG(float size, int icol, std::string_view text) { Rec("FILLEG", {icol}, {size}, std::string(text)); }
void DEFPIE(float x, float y, float r) { Rec("DEFPIE", {}, {x, y, r}); }
void PIEDEF(std::span<const float> v, int n) { Rec("PIEDEF", {n}, With<float>({}, v)); }
// No counts are passed, so the lengths of the logged integers and reals show how many values the
// caller gave. An empty span leaves its list empty.
void PIESET(std::string_view option, std::span<const std::int32_t> ival, std::span<const float> rval) {
  Rec("PIESET", With<int>({}, ival), With<float>({}, rval), std::string(option));
}
void HACREP(int n1, float r1, int n2, float r2) { Rec("HACREP", {n1, n2}, {r1, r2}); }
void HACSEG(int iseg, std::string_view text, float angle) {
  Rec("HACSEG", {iseg}, {angle}, std::string(text));
}
void FILSEG(int iseg, std::string_view text, int icol) { Rec("FILSEG", {iseg, icol}, {}, std::string(text)); }
void VUANG(float a, float b, float p) { Rec("VUANG", {}, {a, b, p}); }
void VUAND(float a, float b, float p) { Rec("VUAND", {}, {a, b, p}); }
void VUSCA(float scale, int iax) { Rec("VUSCA", {iax}, {scale}); }
void M3TRN() { Rec("M3TRN", {}, {}); }
void KRXM3T() { Rec("KRXM3T", {}, {}); }
// Both the result grid z and the work array w come back as zeros, and neither is logged. The reals
// are the four limits, then xp, yp and vp, so xp starts at index 4.
void PTSMAT(std::span<const float> xp, std::span<const float> yp, std::span<const float> vp, int np,
            std::span<float> z, int nx, int ny, std::span<float> w, float x1, float x2, float y1, float y2) {
  Zero(z);
  Zero(w);
  Rec("PTSMAT", {np, nx, ny}, With<float>({x1, x2, y1, y2}, xp, yp, vp));
}
// Clears the output grid and the integer work array as PTSMAT does. The xi, yi and zi values
// follow the four limits, each at its full length whatever nxi and nyi say.
void IRRMAT(std::span<const float> xi, int nxi, std::span<const float> yi, int nyi, std::span<const float> zi,
            std::span<float> z, int nx, int ny, std::span<std::int32_t> iw, float x1, float x2, float y1,
            float y2) {
  Zero(z);
  Zero(iw);
  Rec("IRRMAT", {nxi, nyi, nx, ny}, With<float>({x1, x2, y1, y2}, xi, yi, zi));
}
// Here z is an input: it is logged after the four limits and left as it was. Only the work array
// is cleared.
void PLOMA3(std::span<const float> z, int nx, int ny, float x1, float x2, float y1, float y2,
            std::span<std::int32_t> iw, int niw) {
  Zero(iw);
  Rec("PLOMA3", {nx, ny, niw}, With<float>({x1, x2, y1, y2}, z));
}
// The point takes the first three reals and the matrix starts at index 3. The work array is
// cleared on this call too, so nothing stored in it earlier survives.
void M3LIN(float x, float y, float z, int ipen, std::span<const float> zm, int nx,
           std::span<std::int32_t> iw) {
  Zero(iw);
  Rec("M3LIN", {ipen, nx}, With<float>({x, y, z}, zm));
}
void AXIS3(int iax) { Rec("AXIS3", {iax}, {}); }
void M3GRID(int mode, int n1, int n2, int n3, int side, int wall, std::span<const float> z, int nx,
            std::span<std::int32_t> iw) {
  Zero(iw);
  Rec("M3GRID", {mode, n1, n2, n3, side, wall, nx}, With<float>({}, z));
}
// The reals are the lowest level, the highest and the step, followed by the whole grid. No
// contours are computed; the work array just comes back as zeros.
void PLOCON(std::span<const float> z, int nx, int ny, float zlo, float zhi, float dz, int ipen,
            std::span<std::int32_t> iw, int niw) {
  Zero(iw);
  Rec("PLOCON", {nx, ny, ipen, niw}, With<float>({zlo, zhi, dz}, z));
}

}  // namespace krux
