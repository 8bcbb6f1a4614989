// VEKLIB: single-precision vectors, small dense matrices and 3-D geometry.
//
// Every real is a float and every sum is formed in single precision.
// Matrices are stored by columns with their row count as leading
// dimension; indices that the routines hand back (MTISRT, MTLUDC) count
// from 1.  Flags are logicals: true -1, false 0.  The routines print
// nothing, allocate nothing, keep nothing between calls and never stop the
// program: degenerate input comes back through a flag or a status.
//
// Records:
//   plane     (a, b, c, d): unit normal (a, b, c), points x with n . x = d;
//   direction (u1, u2, u3, e): unit vector u from p1 to p2, e = u . p1;
//   axes      3 x 4: rows of the 3 x 3 part are the local unit axes, column
//             4 the translation -R p1; local x = R x + t.
// A tolerance of 0 or below accepts nothing: MTPLAN and MTUVEC answer not
// ok, MTAXES answers err.
#pragma once

#include <cstdint>
#include <span>

#include "startup/text/ftext.h"

namespace veklib {

using Vec = std::span<const float>;
using OutVec = std::span<float>;

// ---- vectors ------------------------------------------------------------
void MTDOT(Vec a, Vec b, std::int32_t n, float& d);
float MTNORM(std::int32_t n, Vec v);
float MTDIST(std::int32_t n, Vec a, Vec b);
void MTUNIT(Vec v, std::int32_t n, OutVec u);
void MTCROS(Vec a, Vec b, OutVec c);
void MTUVEC(Vec p1, Vec p2, float tol, strlib::Logical& ok, OutVec dir);

// ---- matrices -----------------------------------------------------------
void MTMULT(Vec a, Vec b, OutVec c, std::int32_t m, std::int32_t k, std::int32_t n);
void MTTRAN(OutVec a, std::int32_t n);
void MTCOPY(Vec a, OutVec b, std::int32_t m, std::int32_t n);
// Status 0, -1 for n < 1, -2 for a singular matrix (an exactly zero pivot).
// w holds n x (n+2) reals, ip n integers; ainv may be the same array as a.
void MTINV(Vec a, std::int32_t n, OutVec ainv, OutVec w, std::span<std::int32_t> ip,
           std::int32_t& status);
void MTLUDC(OutVec a, std::span<std::int32_t> ip, std::int32_t n, std::int32_t& status);
// The j-th component of the solution is left in x(ip(j)).
void MTLUBS(Vec a, std::span<const std::int32_t> ip, std::int32_t n, OutVec x, Vec b,
            std::int32_t& status);

// ---- geometry -----------------------------------------------------------
void MTPLAN(Vec p1, Vec p2, Vec p3, float told, float tola, strlib::Logical& ok, OutVec plane);
void MTAXES(Vec p1, Vec p2, Vec p3, float tol, OutVec t, strlib::Logical& err);
void MTPRJL(Vec p, Vec a, Vec b, std::int32_t n, OutVec foot, float& dist, float& s);
void MTPRJP(Vec p, Vec plane, std::int32_t n, OutVec foot, float& dist, float& side);

// ---- sorting, fills and extremes ---------------------------------------
// Index sort of abs(n) keys, ascending for n > 0, descending for n < 0.
void MTISRT(std::int32_t n, Vec x, std::span<std::int32_t> idx);
// Stable radix sort of non-negative keys with companion words; status 0,
// -1 on a negative key.
void MTRSRT(std::int32_t n, std::span<std::int32_t> keys, std::span<std::int32_t> comp,
            std::span<std::int32_t> wkeys, std::span<std::int32_t> wcomp, std::int32_t& status);
void MTFILL(std::int32_t n, float value, OutVec r);
void MTSETI(std::int32_t n, std::int32_t value, std::span<std::int32_t> ia);
float MTVMIN(std::int32_t n, Vec v, std::int32_t inc);
float MTVMAX(std::int32_t n, Vec v, std::int32_t inc);

// Version routine (registered as VERSION_13).
void VERSION_13(std::span<char> name, std::span<char> descr, std::span<char> version,
                std::span<char> note1, std::span<char> note2, std::span<char> date);

}  // namespace veklib
