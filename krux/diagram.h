// KRUX-F's diagram package: pages and axes, curves and markers, labels and
// number formats, bars, pies, three-dimensional surfaces and contours.
//
// Values at or above the undefined value (UNDEF, 1.0E30) are undefined:
// their points are left out.  Directions are 1 x, 2 y, 3 z, passed through
// the package's direction table.  Every routine reports misuse through the
// kernel's error routine; severities 3 and 4 end the program.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace krux {

// ---- page, coordinate systems -------------------------------------------
void DEFPAG(float pmin, float pmax, int idir);
void UNDEF(float& value);
void PAGPLO(float xpag, float ypag, float& xplo, float& yplo);
void PLOPAG(float x, float y, float& xp, float& yp);
// CSYS "PLO", "PAG", "WIN" or "NDC".
void MMLENG(std::string_view csys, float& xlen, float& ylen);
void PLOREC(float x1, float x2, float y1, float y2, int ipen);
void PLARRW(float x1, float y1, float x2, float y2, float size, float width, bool filled);

// ---- axes ------------------------------------------------------------------
void DEFAX(float vstart, float vend, float vstep, int idir);
void DEFAXA(std::span<const float> vals, int n, int idir);
void DEFAXX(std::span<const float> vals, int n, int idir);
void SELAX(int iax);
void AXIS(int imode, int iax);
// KEY: "BOT", "LAS", "FIR", "NON" or "CEN".
void AXANOT(std::string_view key, int idir);
void AXGRD(int n, int ipen);
void AXGGRD(int n, int ipen);
void AXTIT(std::string_view title);

// ---- labels and number formats --------------------------------------------
void MIMATB(std::span<const float> tab, int n, int inc, float& vmin, float& vmax);
void NICLAB(float vmin, float vmax, int nint, float& start, float& end, float& step);
void NIGLAB(float emin, float emax, float& start, float& end);
// KIND 1 integer, 2 fixed point, 3 exponential.
void NICFMT(float v1, float v2, float v3, int& kind, int& width, int& decs);
void NIGFMT(float e1, float e2, int& kind, int& width, int& decs);
void AXLAB(int kind, int width, int decs);
void AXGLAB(int kind, int width, int decs);
void AXALAB();
void AXXLAB();

// ---- curves, markers, legends ---------------------------------------------
void PLOTAB(std::span<const float> x, std::span<const float> y, int n, int ipen);
void PLOMAR(std::span<const float> x, std::span<const float> y, int n, int marker);
void TABLEG(int ipen, int marker, std::string_view text);

// ---- bars and area legends ------------------------------------------------
// IAXIS: the diagram axis along which the positions run (1 or 2).
void PLOBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, int iaxis);
// ANGLE in degrees; negative: outline only.
void HACBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, float angle,
            int iaxis);
void FILBAR(std::span<const float> p, std::span<const float> a, std::span<const float> b, int n, float w, int icol,
            int iaxis);
void BARLEG(float size, float angle, std::string_view text);
void FILLEG(float size, int icol, std::string_view text);

// ---- pies ------------------------------------------------------------------
void DEFPIE(float x, float y, float r);
void PIEDEF(std::span<const float> v, int n);
void PIESET(std::string_view option, std::span<const std::int32_t> ival, std::span<const float> rval);
void HACREP(int n1, float r1, int n2, float r2);
// ISEG negative: the label only.  ANGLE in degrees; negative: outline only.
void HACSEG(int iseg, std::string_view text, float angle);
void FILSEG(int iseg, std::string_view text, int icol);

// ---- three-dimensional view and value matrices -------------------------
void VUANG(float a, float b, float p);
void VUAND(float a, float b, float p);
void VUSCA(float scale, int iax);
void M3TRN();
void KRXM3T();
// Z(NX, NY) column-major; W(NX, NY) work.
void PTSMAT(std::span<const float> xp, std::span<const float> yp, std::span<const float> vp, int np,
            std::span<float> z, int nx, int ny, std::span<float> w, float x1, float x2, float y1, float y2);
// ZI(NXI, NYI) on increasing XI, YI; IW(NX + NY) work.
void IRRMAT(std::span<const float> xi, int nxi, std::span<const float> yi, int nyi, std::span<const float> zi,
            std::span<float> z, int nx, int ny, std::span<std::int32_t> iw, float x1, float x2, float y1,
            float y2);

// ---- surfaces and hidden lines ------------------------------------------
// IW: NIW >= (NX * NY + 15) / 16 words, kept untouched while the surface's
// lines and grids are drawn.
void PLOMA3(std::span<const float> z, int nx, int ny, float x1, float x2, float y1, float y2,
            std::span<std::int32_t> iw, int niw);
void M3LIN(float x, float y, float z, int ipen, std::span<const float> zm, int nx, std::span<std::int32_t> iw);
// IAX -3..3, not 0: the axis of direction |IAX| on the box edge facing the
// eye (IAX < 0 the opposite edge), made the current axis.
void AXIS3(int iax);
// MODE bits 1, 2, 4, 8 walls x = AS(1), x = AE(1), y = AS(2), y = AE(2)
// (none: all four), 32 back walls only, 64 front walls only; Nk lines per
// tick interval of direction k (negative: within decades).
void M3GRID(int mode, int n1, int n2, int n3, int side, int wall, std::span<const float> z, int nx,
            std::span<std::int32_t> iw);

// ---- contour lines ---------------------------------------------------------
// Z(NX, NY) spread over the plot area; levels ZLO, ZLO + DZ, ... ZHI; no
// lines for IPEN 0 or less (the labels are drawn all the same).
void PLOCON(std::span<const float> z, int nx, int ny, float zlo, float zhi, float dz, int ipen,
            std::span<std::int32_t> iw, int niw);

}  // namespace krux
