// Displacements inside a two-node beam element from its end values:
// linear along the axis and in torsion, cubic (Hermite) across it, with
// the rigid-body and relative parts of the deflection apart.
#include <cmath>
#include <string_view>

#include "kolvanter/src/stress/stress.h"

namespace kolvanter::stress {
namespace {

using Vec12 = std::array<float, 12>;

// The twelve end values turned into local axes.
Vec12 ToLocal(std::span<const float> t, const Vec12& g) {
  Vec12 l = g;
  // The array holds four 3-vectors: displacement and rotation of end one, then the same for end
  // two. L is a copy, so the caller's global values stay as they were.
  TurnToLocal(t, l, 4);
  return l;
}

// The six local values D (displacement, rotation) back to global axes.
void ToGlobal(std::span<const float> t, std::span<float> d) {
  // The sum runs down the columns of T, the transpose of what TurnToLocal uses. For a rotation
  // matrix the transpose is the inverse, so the two undo each other.
  for (int v = 0; v < 2; ++v) {
    std::array<float, 3> g{};
    for (int m = 0; m < 3; ++m)
      for (int k = 0; k < 3; ++k)
        g[static_cast<std::size_t>(m)] += t[static_cast<std::size_t>(k * 3 + m)] * d[static_cast<std::size_t>(v * 3 + k)];
    for (int m = 0; m < 3; ++m) d[static_cast<std::size_t>(v * 3 + m)] = g[static_cast<std::size_t>(m)];
  }
}

}  // namespace

// Works in place: row A of T holds local axis A, and each vector is summed into L first because
// all three old components are needed for every new one.
void TurnToLocal(std::span<const float> t, std::span<float> v, int vectors) {
  for (int k = 0; k < vectors; ++k) {
    std::array<float, 3> l{};
    for (int a = 0; a < 3; ++a)
      for (int m = 0; m < 3; ++m)
        l[static_cast<std::size_t>(a)] += t[static_cast<std::size_t>(a * 3 + m)] * v[static_cast<std::size_t>(k * 3 + m)];
    for (int a = 0; a < 3; ++a) v[static_cast<std::size_t>(k * 3 + a)] = l[static_cast<std::size_t>(a)];
  }
}

void BMSHPF(float xi, float l, std::string_view mode, std::span<float> nlin, std::span<float> dher,
            std::span<float> her) {
  // XI runs from -1 at the first end to 1 at the second, S from 0 to 1. At XI = 0, S is 0.5, which
  // gives HER = 0.5, 0.125 L, 0.5, -0.125 L in full mode.
  const float s = (xi + 1.0f) * 0.5f;
  nlin[0] = 1.0f - s;
  nlin[1] = s;
  const std::string_view m = mode.substr(0, 3);
  // The rigid part is the straight line between the end deflections, so end rotations add nothing
  // to it.
  if (m == "RIG") {
    for (int k = 0; k < 4; ++k) dher[static_cast<std::size_t>(k)] = 0.0f;
    her[0] = 1.0f - s;
    her[1] = 0.0f;
    her[2] = s;
    her[3] = 0.0f;
    return;
  }
  her[0] = 2.0f * s * s * s - 3.0f * s * s + 1.0f;
  her[1] = s * (s - 1.0f) * (s - 1.0f) * l;
  her[2] = -2.0f * s * s * s + 3.0f * s * s;
  her[3] = s * s * (s - 1.0f) * l;
  // The slope terms of the end deflections carry 1/L; a zero-length element gets 0 here instead of
  // an infinite slope.
  dher[0] = l != 0.0f ? (6.0f * s * s - 6.0f * s) / l : 0.0f;
  dher[1] = 3.0f * s * s - 4.0f * s + 1.0f;
  dher[2] = l != 0.0f ? (-6.0f * s * s + 6.0f * s) / l : 0.0f;
  dher[3] = 3.0f * s * s - 2.0f * s;
  if (m == "REL") {
    // What is left is the cubic less the straight line, so RIG and REL deflections add up to the
    // full one. The subtraction must come before NLIN is cleared below.
    her[0] -= nlin[0];
    her[2] -= nlin[1];
    for (int k = 0; k < 4; ++k) dher[static_cast<std::size_t>(k)] = 0.0f;
    nlin[0] = nlin[1] = 0.0f;
  }
}

void BMDEFL(std::span<const float> u, std::span<const float> nlin, std::span<const float> dher,
            std::span<const float> her, std::span<float> d) {
  auto U = [&](int k) { return u[static_cast<std::size_t>(k - 1)]; };
  const float N1 = nlin[0], N2 = nlin[1];
  const float H1 = her[0], H2 = her[1], H3 = her[2], H4 = her[3];
  const float G1 = dher[0], G2 = dher[1], G3 = dher[2], G4 = dher[3];
  d[0] = U(1) * N1 + U(7) * N2;
  d[1] = U(2) * H1 + U(6) * H2 + U(8) * H3 + U(12) * H4;
  // A positive rotation about local y lowers z along the axis, hence the minus signs on U(5) and
  // U(11). For the same reason D[4] is the negative of the slope of D[2], while D[5] is the plain
  // slope of D[1].
  d[2] = U(3) * H1 - U(5) * H2 + U(9) * H3 - U(11) * H4;
  d[3] = U(4) * N1 + U(10) * N2;
  d[4] = -U(3) * G1 + U(5) * G2 - U(9) * G3 + U(11) * G4;
  d[5] = U(2) * G1 + U(6) * G2 + U(8) * G3 + U(12) * G4;
}

void BMPDIS(std::string_view csys, std::string_view mode, float xi, float l, std::span<const float> t,
            std::span<const float> ur, std::span<const float> uc, int icpx, std::span<float> dr,
            std::span<float> dc) {
  // Both results are cleared whatever ICPX asks for, so DR needs room for 6 values and DC for 12
  // even when only one is wanted.
  for (std::size_t k = 0; k < 6; ++k) dr[k] = 0.0f;
  for (std::size_t k = 0; k < 12; ++k) dc[k] = 0.0f;
  std::array<float, 2> nlin{};
  std::array<float, 4> dher{}, her{};
  BMSHPF(xi, l, mode, nlin, dher, her);
  const bool global = csys.substr(0, 3) == "GLO";
  // ICPX 0 gives the real result only, 1 the complex one only, and other values give both.
  if (icpx != 1) {
    Vec12 g{};
    for (std::size_t k = 0; k < 12; ++k) g[k] = ur[k];
    BMDEFL(ToLocal(t, g), nlin, dher, her, dr.first(6));
    if (global) ToGlobal(t, dr.first(6));
  }
  if (icpx != 0) {
    // Per end six real then six imaginary values: gather the real parts of
    // both ends and the imaginary parts of both ends.
    Vec12 re{}, im{};
    for (std::size_t end = 0; end < 2; ++end)
      for (std::size_t k = 0; k < 6; ++k) {
        re[end * 6 + k] = uc[end * 12 + k];
        im[end * 6 + k] = uc[end * 12 + 6 + k];
      }
    // Interpolation and turning are linear, so real and imaginary parts can go through separately
    // with the same shape functions.
    BMDEFL(ToLocal(t, re), nlin, dher, her, dc.first(6));
    BMDEFL(ToLocal(t, im), nlin, dher, her, dc.subspan(6, 6));
    if (global) {
      ToGlobal(t, dc.first(6));
      ToGlobal(t, dc.subspan(6, 6));
    }
  }
}

void PLNNRM(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            std::span<float> n) {
  const float a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const float b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  // Cross product of the edges from P1, so swapping P2 and P3 flips the normal. With P1 at the
  // origin, P2 = (2,0,0) and P3 = (0,3,0) it is (0,0,6), then (0,0,1).
  n[0] = a[1] * b[2] - a[2] * b[1];
  n[1] = a[2] * b[0] - a[0] * b[2];
  n[2] = a[0] * b[1] - a[1] * b[0];
  const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Points that coincide or lie on a line have no normal; the near-zero vector is then left
  // unscaled, so callers cannot count on unit length.
  if (len >= 1.0e-10f)
    for (std::size_t k = 0; k < 3; ++k) n[k] /= len;
}

}  // namespace kolvanter::stress
