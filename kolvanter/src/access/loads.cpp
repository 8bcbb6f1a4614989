// Element loads and the section forces between result points: the line
// and point loads of one element for one result case, gathered from the
// load combination of the case, and the forces at a position from the
// end-1 forces and the loads between end 1 and the position, by the
// equilibrium of that piece of the element.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/resx.h"
#include "numlib/veklib.h"
#include "velkor/results/results.h"

namespace kolvanter::access {
namespace {


// A x (F v), A by columns.
std::array<float, 3> Turn(std::span<const float> a, std::span<const float> v, float f) {
  std::array<float, 3> s = {v[0] * f, v[1] * f, v[2] * f}, r{};
  veklib::MTMULT(a, s, r, 3, 3, 1);
  return r;
}

}  // namespace

// Status is 0 when the whole combination was read, -1 for element data or a record form not
// handled here, -2 when the line or point room is used up, and -3 when a continuation read gives a
// negative code. The -1 is set first, so a plain early return reports it. On failure the loads may
// hold the part gathered so far; a combination without cases gives status 0 and no loads.
void ELMLOD(std::int32_t elem, std::span<const float> comb, std::int32_t icpx, ElementLoads& loads,
            std::int32_t& status) {
  status = -1;
  loads = ElementLoads{};
  const int nlc = Nint(W(comb, 4));
  bool geometry = false;
  std::int32_t eltyp = 0;
  std::array<float, 6> x{};
  std::array<float, 9> a{};
  float ln = 0.0f, le = 0.0f, o1 = 0.0f, o2 = 0.0f;
  std::string group;
  const std::size_t lineRoom = static_cast<std::size_t>(icpx != 0 ? 142 : 249);
  const std::size_t pointRoom = static_cast<std::size_t>(icpx != 0 ? 181 : 249);
  for (int i = 1; i <= nlc; ++i) {
    const int lc = Nint(W(comb, 5 + 3 * (i - 1)));
    // Each case is a triple of number, factor and phase from word 5 on. The phase enters through
    // its cosine, so factor 1.5 at phase pi gives f = -1.5.
    const float f = W(comb, 6 + 3 * (i - 1)) * std::cos(W(comb, 7 + 3 * (i - 1)));
    if (!geometry) {
      std::int32_t st = 0;
      GTELGM(elem, eltyp, x, ln, le, o1, o2, a, st);
      if (st != 0) return;
      loads.ln = ln;
      loads.le = le;
      loads.axes = a;
      group = eltyp == 23 ? "BELLO2" : "BELOAD1";
      geometry = true;
    }
    std::vector<float> b(128, 0.0f);
    int nwg = 0, ierr = 0;
    const int key[2] = {lc, elem};
    velkor::GRES73(group, nwg, key, 2, b, 128, ierr);
    while (ierr == 0 || ierr == 7351 || ierr == 7352) {
      if (eltyp == 23) {
        // Integer division makes this a range test: 9, 10 and 11 pass, 8 and 12 do not.
        if (icpx != 0 || Nint(W(b, 7)) / 3 != 3) return;
        if (loads.lines.size() + 2 > lineRoom) {
          status = -2;
          return;
        }
        const auto q1 = Turn(a, std::span<const float>(b).subspan(10, 3), f);
        const auto q2 = Turn(a, std::span<const float>(b).subspan(13, 3), f);
        const auto q3 = Turn(a, std::span<const float>(b).subspan(16, 3), f);
        loads.lines.push_back({0.0f, ln / 2.0f, q1, q2, {}, {}});
        loads.lines.push_back({ln / 2.0f, ln, q2, q3, {}, {}});
      } else {
        const int type = std::abs(Nint(W(b, 3)));
        const float e1 = Nint(W(b, 5)) == 0 ? 0.0f : o1, e2 = Nint(W(b, 5)) == 0 ? 0.0f : o2;
        const float d1 = W(b, 7), d2 = W(b, 8);
        if ((type == 1 || type == 2) && Nint(W(b, 9)) / 2 != 3) return;
        std::span<const float> v(b);
        if (type == 1) {
          if (loads.lines.size() + 1 > lineRoom) {
            status = -2;
            return;
          }
          LineLoad l;
          // Positions count from end 1 of the length le. With le = 10, e1 = e2 = 0.5, d1 = 2 and
          // d2 = 1 the load runs from 1.5 to 9.5.
          l.x1 = std::max(d1 - e1, 0.0f);
          l.x2 = le + e2 - d2;
          l.qs = Turn(a, v.subspan(10, 3), f);
          l.qe = Turn(a, v.subspan(13, 3), f);
          if (icpx != 0) {
            l.qsi = Turn(a, v.subspan(16, 3), f);
            l.qei = Turn(a, v.subspan(19, 3), f);
          }
          loads.lines.push_back(l);
        } else if (type == 2) {
          if (loads.points.size() + 1 > pointRoom) {
            status = -2;
            return;
          }
          // A type 2 load is lumped into one force at the middle of its loaded length. With le =
          // 10, no offsets and d1 = d2 = 4 the length is 2, so end intensities 3 and 5 give 4 x 2
          // = 8 at x = 5.
          const float lc2 = (le + e1 + e2) - (d1 + d2);
          std::array<float, 3> mean{}, meani{};
          for (int k = 0; k < 3; ++k) {
            mean[static_cast<std::size_t>(k)] = (W(b, 11 + k) + W(b, 14 + k)) / 2.0f * lc2;
            meani[static_cast<std::size_t>(k)] = (W(b, 17 + k) + W(b, 20 + k)) / 2.0f * lc2;
          }
          PointLoad p;
          p.x = d1 - e1 + lc2 / 2.0f;
          p.p = Turn(a, mean, f);
          if (icpx != 0) p.pi = Turn(a, meani, f);
          loads.points.push_back(p);
        }
      }
      // Code 7351 alone asks for a further record of the same case; the while condition then
      // judges the code of that read.
      if (ierr != 7351) break;
      std::string name = group;
      name.resize(8, ' ');
      velkor::GREC73(name, nwg, b, 128, ierr);
      if (ierr < 0) {
        status = -3;
        return;
      }
    }
  }
  status = 0;
}

void LODFRC(std::int32_t icpx, std::span<const float> f1, float xi, float le, const ElementLoads& loads,
            std::span<float> out) {
  constexpr float eps = 1.0e-12f;
  // Maps xi from -1..1 to 0..le: xi = 0 is the middle of the element.
  const float x = le * (xi + 1.0f) / 2.0f;
  for (int part = 0; part < (icpx != 0 ? 2 : 1); ++part) {
    std::array<float, 6> F{};
    for (int k = 0; k < 6; ++k) F[static_cast<std::size_t>(k)] = f1[static_cast<std::size_t>(6 * part + k)];
    // The end-1 shear forces act at arm x and change the bending moments before the loads are
    // added.
    F[4] = F[4] - F[2] * x;
    F[5] = F[5] + F[1] * x;
    for (const PointLoad& pl : loads.points) {
      if (!(pl.x >= 0.0f && pl.x < x)) continue;
      const std::array<float, 3>& P0 = part == 0 ? pl.p : pl.pi;
      std::array<float, 3> P = P0;
      float arm = x - pl.x;
      // A point load at end 1 counts by half, with its arm taken from le / 200 instead of 0.
      if (pl.x < eps) {
        for (float& c : P) c /= 2.0f;
        arm = x - le / 200.0f;
      }
      F[0] -= P[0];
      F[1] += P[1];
      F[2] -= P[2];
      F[4] += P[2] * arm;
      F[5] += P[1] * arm;
    }
    for (const LineLoad& ll : loads.lines) {
      if (!(ll.x1 < x && ll.x2 >= 0.0f)) continue;
      const float lseg = ll.x2 - ll.x1;
      const float xe = std::min(ll.x2, x);
      const float l = xe - ll.x1;
      const float b = x - xe;
      std::array<float, 3> qs = part == 0 ? ll.qs : ll.qsi, qe = part == 0 ? ll.qe : ll.qei;
      // The position cuts this load, so its end intensity is interpolated there: 2 to 6 over
      // length 4, cut at 1, ends at 3.
      if (l < lseg)
        for (int k = 0; k < 3; ++k) {
          float& e = qe[static_cast<std::size_t>(k)];
          const float s = qs[static_cast<std::size_t>(k)];
          if (std::fabs(s - e) > eps) e = s + (e - s) * l / lseg;
        }
      std::array<float, 3> r1{}, r2{}, arm1{}, arm2{};
      for (int k = 0; k < 3; ++k) {
        const float s = qs[static_cast<std::size_t>(k)], e = qe[static_cast<std::size_t>(k)];
        float la = l, lb = l, ba = b, bb = b;
        // With opposite signs at the ends, each triangle reaches just to the zero crossing. For s
        // = 2, e = -4 and l = 3, la is 1 and lb is 2, giving resultants 1 and -4.
        if (std::fabs(s) > eps && std::fabs(e) > eps && s * e < 0.0f) {
          const float r = std::fabs(s / e);
          la = l * r / (r + 1.0f);
          lb = l - la;
          ba = b + lb;
        }
        // The trapezoid is two triangles, with resultants 2/3 and 1/3 of their length from their
        // far end. For s = 3, e = 6, l = 2 and b = 0 the forces 3 and 6 at arms 4/3 and 2/3 give
        // moment 8.
        r1[static_cast<std::size_t>(k)] = s * la / 2.0f;
        r2[static_cast<std::size_t>(k)] = e * lb / 2.0f;
        arm1[static_cast<std::size_t>(k)] = 2.0f * la / 3.0f + ba;
        arm2[static_cast<std::size_t>(k)] = lb / 3.0f + bb;
      }
      F[0] -= r1[0] + r2[0];
      F[1] += r1[1] + r2[1];
      F[2] -= r1[2] + r2[2];
      F[4] += r1[2] * arm1[2] + r2[2] * arm2[2];
      F[5] += r1[1] * arm1[1] + r2[1] * arm2[1];
    }
    for (int k = 0; k < 6; ++k) out[static_cast<std::size_t>(6 * part + k)] = F[static_cast<std::size_t>(k)];
  }
}

}  // namespace kolvanter::access
