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

}  // namespace krux
