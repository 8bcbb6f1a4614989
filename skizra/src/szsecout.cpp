// Section outlines: the dimensions of a section of one of twelve section
// types turned into two to four straight plates (mid-lines with
// thicknesses) about the section's centroid, in the section's local y
// (horizontal) and z (vertical).  Radii of inside curvature are not drawn;
// tubes have no outline (their members are drawn as cylinders).
//
// Geometry values g1, g2, ... are those of the section record, in its
// order; plate i runs from (YP[2i], ZP[2i]) to (YP[2i+1], ZP[2i+1]).
#include <algorithm>
#include <array>
#include <cmath>

#include "skizra/src/skizra.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

constexpr std::array<std::string_view, 12> kTypes = {"GBARM", "GBEAMG", "GBOX",   "GCHAN",  "GCHANR", "GDOBO",
                                                     "GIORH", "GIORHR", "GLSEC",  "GLSECR", "GTONP",  "GUSYI"};

struct Plate {
  float y1, z1, y2, z2, t;
};

// An I-like outline: bottom plate of width WB and thickness TB, web of
// thickness TW, top plate of width WT and thickness TT over height H;
// false for a section without area.
bool Flanged(float h, float tw, float wt, float tt, float wb, float tb, std::vector<Plate>& out) {
  const float hw = h - tt - tb;
  const float area = tw * hw + wt * tt + wb * tb;
  if (area == 0.0F) return false;
  const float zc = (tt * wt * (h - tt / 2) + hw * tw * (tb + hw / 2) + wb * tb * (tb / 2)) / area;
  out = {{-wb / 2, tb / 2 - zc, wb / 2, tb / 2 - zc, tb},
         {0.0F, tb / 2 - zc, 0.0F, h - tt / 2 - zc, tw},
         {-wt / 2, h - tt / 2 - zc, wt / 2, h - tt / 2 - zc, tt}};
  return true;
}

// The plates of section type K (1..12); false for a section without area.
bool Outline(int k, std::span<const float> g, float lr, std::vector<Plate>& out) {
  const auto v = [&](std::size_t i) { return i - 1 < g.size() ? g[i - 1] : 0.0F; };
  const float g1 = v(1), g2 = v(2), g3 = v(3), g4 = v(4), g5 = v(5), g6 = v(6), g7 = v(7), g8 = v(8), g9 = v(9);
  switch (k) {
    case 1: {  // massive bar: a trapezoid
      if (g3 + g2 == 0.0F) return false;
      const float zc = g1 * (g3 + 2 * g2) / (3 * (g3 + g2)), t = 0.1F * g1;
      out = {{-g3 / 2, -zc, g3 / 2, -zc, t},
             {g3 / 2, -zc, g2 / 2, g1 - zc, t},
             {g2 / 2, g1 - zc, -g2 / 2, g1 - zc, t},
             {-g2 / 2, g1 - zc, -g3 / 2, -zc, t}};
      return true;
    }
    case 2: {  // general section: an equivalent cross
      const auto arm = [](float inertia, float modulus, float area, float& h, float& t) {
        if (modulus > 0.0F) {
          h = inertia / modulus;
          t = h != 0.0F ? area / (2 * h) : 0.0F;
        } else {
          h = std::pow(120.0F * inertia, 0.25F);
          t = 0.1F * h;
        }
      };
      float h1 = 0, t1 = 0, h2 = 0, t2 = 0;
      arm(g4, g8, g2, h1, t1);
      arm(g5, g9, g2, h2, t2);
      if (h1 > lr || h2 > lr) {
        h1 = h2 = lr;
        t1 = t2 = 0.1F * lr;
      }
      if (!(h1 > 0.0F)) h1 = 0.05F * lr;
      if (!(h2 > 0.0F)) h2 = 0.05F * lr;
      if (!(t1 > 0.0F)) t1 = 0.01F * lr;
      if (!(t2 > 0.0F)) t2 = 0.01F * lr;
      out = {{0, -h1 / 2, 0, 0, t1}, {0, 0, 0, h1 / 2, t1}, {-h2 / 2, 0, 0, 0, t2}, {0, 0, h2 / 2, 0, t2}};
      return true;
    }
    case 3: {  // box
      const float hw = g1 - g3 - g4, area = g5 * g3 + g5 * g4 + 2 * g2 * hw;
      if (area == 0.0F) return false;
      const float zc = (g5 * g3 * (g3 / 2) + g5 * g4 * (g1 - g4 / 2) + 2 * g2 * hw * (g1 + g3 - g4) / 2) / area;
      const float e = (g5 - g2) / 2, lo = g3 / 2 - zc, hi = g1 - g4 / 2 - zc;
      out = {{-e, lo, e, lo, g3}, {e, lo, e, hi, g2}, {e, hi, -e, hi, g4}, {-e, lo, -e, hi, g2}};
      return true;
    }
    case 4:
    case 5: {  // channel
      const float hw = g1 - 2 * g4, area = 2 * g3 * g4 + hw * g2;
      if (area == 0.0F) return false;
      const float yc = (2 * g4 * g3 * g3 + hw * g2 * g2) / (2 * area);
      const float s = std::lround(g8) == 0 ? 1.0F : -1.0F;
      const float back = s * (g2 / 2 - yc), tip = s * (g3 - yc), lo = g4 / 2 - g1 / 2, hi = g1 / 2 - g4 / 2;
      out = {{back, lo, tip, lo, g4}, {back, lo, back, hi, g2}, {back, hi, tip, hi, g4}};
      return true;
    }
    case 6: return Flanged(g1, g2, g3, g4, g3, g5, out);  // double bottom
    case 7:
    case 8: return Flanged(g1, g2, g3, g4, g5, g6, out);  // I or H
    case 9:
    case 10: {  // L section
      const float hw = g1 - g4, area = g2 * hw + g3 * g4;
      if (area == 0.0F) return false;
      const float yc = (hw * g2 * g2 + g4 * g3 * g3) / (2 * area);
      const float zc = (hw * g2 * (g4 + hw / 2) + g3 * g4 * (g4 / 2)) / area;
      const float s = std::lround(g7) == 0 ? 1.0F : -1.0F;
      const float back = s * (g2 / 2 - yc);
      out = {{back, g4 / 2 - zc, s * (g3 - yc), g4 / 2 - zc, g4}, {back, g4 / 2 - zc, back, g1 - zc, g2}};
      return true;
    }
    case 11: return Flanged(g1, g2, g3, g4, g5, g6, out);  // T on plate
    case 12: {  // unsymmetrical I
      const float hw = g1 - g8 - g5, area = g6 * g8 + g3 * g5 + hw * g2;
      if (area == 0.0F) return false;
      const float yc = (g6 * g8 * (g7 - g6 / 2) + g3 * g5 * (g4 - g3 / 2)) / area;
      const float zc = (g6 * g8 * (g8 / 2) + hw * g2 * (g8 + hw / 2) + g3 * g5 * (g1 - g5 / 2)) / area;
      out = {{g7 - g6 - yc, g8 / 2 - zc, g7 - yc, g8 / 2 - zc, g8},
             {-yc, g8 / 2 - zc, -yc, g1 - g5 / 2 - zc, g2},
             {g4 - g3 - yc, g1 - g5 / 2 - zc, g4 - yc, g1 - g5 / 2 - zc, g5}};
      return true;
    }
    default: return false;
  }
}

}  // namespace

void SECOUT(std::string_view type, std::span<const float> g, float length, int& np, std::span<float> yp,
            std::span<float> zp, std::span<float> t, int& status) {
  np = 0;
  status = 0;
  const int k = internal::Key(type, kTypes);
  if (k == 0) {
    status = -1;
    return;
  }
  std::vector<Plate> plates;
  if (!Outline(k, g, length, plates)) {
    // A section without area has no centroid: its body is not drawn.
    notika::MSGPUT("SECOUT: Section of zero area has no outline:");
    notika::MSGADT(1, strlib::Trimmed(type));
    notika::MSGUSE(1);
    return;
  }
  const std::size_t n = std::min({plates.size(), yp.size() / 2, zp.size() / 2, t.size()});
  for (std::size_t i = 0; i < n; ++i) {
    yp[2 * i] = plates[i].y1;
    zp[2 * i] = plates[i].z1;
    yp[2 * i + 1] = plates[i].y2;
    zp[2 * i + 1] = plates[i].z2;
    t[i] = plates[i].t;
  }
  np = static_cast<int>(n);
}

}  // namespace skizra
