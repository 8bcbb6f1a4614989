// Finite element drawing: an element of any type of the element tables
// into the 3D display being drawn, face by face (solids and surfaces) or as
// its line (beams and bars), with the pick numbers of the element and its
// nodes and the labels set for it beforehand; one face, split into flat
// pieces in the hidden display; the joint symbol.
//
// Label slots: slot 0 belongs to the element centroid, slot n to node n;
// SZSELB fills them for one element (the labelled element) just before it
// is drawn.  Drawing that element empties the slots it draws; drawing any
// element to the end makes the labelled element -1, so labels never reach
// another element.  A failed face leaves the slots as they were.
//
// The model display draws its members as two-node beams (type 15), also
// with a line width of their own (MEMD3D); both report as "SZDELE".
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "krux/krux.h"
#include "numlib/numconst.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "velkor/recdef/recdef.h"

namespace skizra {
namespace {

// Turns an element's node coordinates into polygons. Both entry points run Element, which looks up
// the element's dimension, nodes and faces, scales the nodes about the centroid, and sends lines
// to SZDPOL and faces to SZDEPL. In the hidden display SZDEPL cuts a curved face into flat cells,
// and Visible drops the faces of solids turned away from the eye. Labels travel separately: SZSELB
// stores text and pick number in szdis, so it must run before the element with that pick is drawn,
// and Element calls Labels after its last face.
constexpr int kBeam = 15;
using internal::Cross;
using internal::Dot;
using internal::kOutline;
using internal::Minus;
using Point = internal::Vec3;

void PutColour(std::string_view object, std::string_view colour) {
  std::string c(colour);
  c.resize(20, ' ');
  SZOCOL("PUT", object, 0, c);
}

Point Window(const Point& p) {
  Point w{};
  krux::USRWIN(p[0], p[1], p[2], w[0], w[1], w[2]);
  return w;
}


// Whether the face through the window points FACE is seen from EYE, the
// element's centroid CW lying behind it.
bool Visible(const std::vector<Point>& face, const Point& cw, const Point& eye) {
  const std::size_t n = face.size();
  // Faces with six or more points alternate corners and midside nodes, so the first three corners
  // are taken; three neighbours could lie on one straight edge and give no normal.
  const std::array<std::size_t, 3> ref = n >= 6 ? std::array<std::size_t, 3>{0, 2, 4} : std::array<std::size_t, 3>{0, 1, 2};
  if (n < 3) return false;
  const Point &a = face[ref[0]], &b = face[ref[1]], &d = face[ref[2]];
  Point u = Cross(Minus(b, a), Minus(d, a));
  const float len = std::sqrt(Dot(u, u));
  if (!(len > 0.0F)) return false;
  for (float& v : u) v /= len;
  float c = Dot(u, a);
  // The normal is turned to point away from the centroid, so the node order of the face does not
  // matter. For a cube from z = -1 to 1 about the origin, the lower face ends with normal (0, 0,
  // -1) and c = 1; an eye at z = 1000 gives -1000, less than 1, so the face is dropped.
  if (Dot(u, cw) >= c) {
    for (float& v : u) v = -v;
    c = -c;
  }
  return Dot(u, eye) >= c;
}

// Draws the stored lines at the centroid and near each node, emptying each slot as it goes. XYZ is
// already scaled by elmfac, so nodfac works on top of that: a node 10 from the centroid with
// elmfac 0.9 and nodfac 0.8 gets its label at 7.2.
void Labels(int pick, const Point& centre, std::span<const float> xyz, int nodes, int type, float beamAngle) {
  SzDis& s = szdis;
  const auto lines = [&](int slot) {
    std::vector<std::string_view> v;
    const auto us = static_cast<std::size_t>(slot);
    for (int i = 0; i < s.slotLines[us]; ++i) v.push_back(s.slotText[us][static_cast<std::size_t>(i)].view());
    return v;
  };
  const std::array<float, 6> none{};
  float angle = beamAngle;
  if (type == kBeam) SZSTXA(none, 1, angle, 0.5F, -0.3F, 1);
  SZWCIN("Text", "Element-Centroid");
  int st = 0;
  SZDTXL(pick, centre, lines(0), s.slotLines[0], st);
  s.slotLines[0] = 0;
  float zero = 0.0F;
  if (type == kBeam) SZSTXA(none, 1, zero, 0.0F, 0.0F, 0);
  SZWCIN("Text", "Element-Node");
  const float p = internal::Selected()->nodfac;
  for (int n = 1; n <= std::min(nodes, kLabelSlots - 1); ++n) {
    const auto at = static_cast<std::size_t>(3 * (n - 1));
    const Point label{centre[0] + p * (xyz[at] - centre[0]), centre[1] + p * (xyz[at + 1] - centre[1]),
                      centre[2] + p * (xyz[at + 2] - centre[2])};
    if (type == kBeam) {
      angle = s.nodaln == 1 ? beamAngle : 0.0F;
      SZSTXA(none, 1, angle, s.nodaln == 1 ? 0.5F : 0.0F, -0.3F, 1);
    }
    SZDTXL(pick, label, lines(n), s.slotLines[static_cast<std::size_t>(n)], st);
    s.slotLines[static_cast<std::size_t>(n)] = 0;
    zero = 0.0F;
    if (type == kBeam) SZSTXA(none, 1, zero, 0.0F, 0.0F, 0);
  }
  // Node label alignment goes back to 1 after each labelled element, so SZSLPM(0) holds for one
  // labelled element only.
  SZSLPM(1);
}

// The element drawing of SZDELE and MEMD3D: WIDTH is the line width of
// the faces of line elements, none for the current width.
void Element(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type,
             std::optional<float> width, int& status) {
  // Stays at -2 when the state check refuses the call, before any setting has been touched.
  status = -2;
  if (strlib::IsTrue(SZWCHK("Drawing 3D", strlib::kFalse, strlib::kTrue, "SZDELE"))) return;
  SzDis& s = szdis;
  SZWCIN("Polygon-Edge", "Element-Edge");
  SZWCIN("Polygon-Surface", "Default");
  PutColour("Polygon-Surface", "BLUE");
  s.labelAngle = 0.0F;
  float beamAngle = 0.0F;
  status = 0;
  // Each return after this point goes through finish, so the edge and text settings chosen for the
  // element do not stay on for later drawing.
  const auto finish = [] {
    SZWCIN("Polygon-Edge", "Default");
    SZWCIN("Text", "Default");
  };
  int dim = 0, ierr = 0, nodes = 0;
  recdef::ELDIMN(type, dim, ierr);
  // A type the tables refuse, too few coordinates or a line of other than 2 or 3 nodes ends the
  // call with status 0 and nothing drawn; the label slots are kept.
  if (ierr != 0) return finish();
  recdef::ELNNOD(type, nodes, ierr);
  if (ierr != 0 || nodes < 1 || xyz.size() < static_cast<std::size_t>(3 * nodes)) return finish();
  const bool hidden = s.hiddenState == 1;
  int faces = 1, style = kOutline;
  if (dim != 1) {
    recdef::ELSHAP(type, faces);
    style = hidden ? 1 : kOutline;
  }
  if (dim == 1 && nodes != 2 && nodes != 3) return finish();
  std::array<float, 6> w{};
  SZWIND("GETtemp", w);
  const Point eye{0.5F * (w[0] + w[1]), 0.5F * (w[2] + w[3]), 1000.0F * w[5]};
  Point c{};
  for (int i = 0; i < nodes; ++i)
    for (std::size_t k = 0; k < 3; ++k) c[k] += xyz[static_cast<std::size_t>(3 * i) + k];
  for (float& v : c) v /= static_cast<float>(nodes);
  const Point cw = Window(c);
  const auto node = [&](int n) {
    const auto at = static_cast<std::size_t>(3 * (n - 1));
    return Point{xyz[at], xyz[at + 1], xyz[at + 2]};
  };
  // The angle is taken from the window projection and lies between -90 and 90 degrees, so the text
  // does not run upside down: dx = -1, dy = 1 gives atan(-1), which is -45. A vertical beam gets
  // 90 or -90 directly, avoiding a division by zero.
  if (type == kBeam && s.labaln == 1) {
    const Point a = Window(node(1)), b = Window(node(2));
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float rad = dx == 0.0F ? (dy < 0.0F ? -1.5707964F : 1.5707964F) : std::atan(dy / dx);
    beamAngle = rad * 180.0F / numlb::kPiSingle;
  }
  const float f = internal::Selected()->elmfac;
  // Scales the caller's array in place, so the coordinates come back changed. The centroid is the
  // fixed point of the scaling, which keeps c and cw valid.
  for (std::size_t i = 0; i < xyz.size() && i < static_cast<std::size_t>(3 * nodes); ++i)
    xyz[i] = c[i % 3] + f * (xyz[i] - c[i % 3]);
  const auto nodePick = [&](int n) {
    const auto i = static_cast<std::size_t>(n - 1);
    return n <= nv && i < nodePicks.size() ? nodePicks[i] : 0;
  };

  for (int face = 1; face <= faces; ++face) {
    int st = 0;
    if (dim == 1) {
      // Node 3 of a three-node line lies between the ends, so the two parts are 1-3 and 3-2.
      const std::vector<std::array<int, 2>> parts =
          nodes == 2 ? std::vector<std::array<int, 2>>{{1, 2}} : std::vector<std::array<int, 2>>{{1, 3}, {3, 2}};
      for (const auto& part : parts) {
        const Point a = node(part[0]), b = node(part[1]);
        const std::array<float, 2> x{a[0], b[0]}, y{a[1], b[1]}, z{a[2], b[2]};
        const std::array<int, 2> picks{nodePick(part[0]), nodePick(part[1])};
        // The width is put back to 1 right after each part, also when SZDPOL fails.
        if (width) krux::LINWID(*width);
        st = 0;
        SZDPOL(pick, std::min(nv, 2), picks, x, y, z, 1, kOutline, st);
        if (width) krux::LINWID(1.0F);
        if (st == -1) break;
      }
    } else {
      std::array<int, 8> list{};
      int n = 0;
      recdef::ELBNSD(type, face, n, list, ierr);
      if (ierr != 0 || n < 1) continue;
      std::vector<float> x, y, z;
      std::vector<int> picks;
      std::vector<Point> windowPoints;
      for (int i = 0; i < n; ++i) {
        const int k = list[static_cast<std::size_t>(i)];
        if (k < 1 || k > nodes) continue;
        const Point p = node(k);
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
        picks.push_back(nodePick(k));
        if (dim == 3 && hidden) windowPoints.push_back(Window(p));
      }
      n = static_cast<int>(x.size());
      const int count = nv >= 1 ? std::min(nv, n) : 0;
      if (dim == 3 && hidden) {
        if (!Visible(windowPoints, cw, eye)) continue;
        SZDEPL(pick, count, picks, x, y, z, n, 1, st);
      } else {
        SZDEPL(pick, count, picks, x, y, z, n, style, st);
        if (hidden) {
          st = 0;
          SZDPOL(pick, count, picks, x, y, z, n, kOutline, st);
        }
      }
    }
    if (st == -1) {
      status = -1;
      return finish();
    }
  }
  if (s.slotElement == pick) Labels(pick, c, xyz, nodes, type, beamAngle);
  s.slotElement = -1;
  finish();
}

// The serendipity shape functions of the eight-node face at (XI, ETA), in
// the face's node order 1..8.
std::array<float, 8> Shape(float xi, float eta) {
  // Even nodes are midsides, odd ones corners; each corner is the bilinear weight less half of its
  // two neighbouring midside weights. At (0, 0) midsides weigh 0.5 and corners 0.25 - 0.5 = -0.25,
  // in sum 1.
  const float n2 = (1 - xi * xi) * (1 - eta) / 2, n4 = (1 + xi) * (1 - eta * eta) / 2;
  const float n6 = (1 - xi * xi) * (1 + eta) / 2, n8 = (1 - xi) * (1 - eta * eta) / 2;
  return {(1 - xi) * (1 - eta) / 4 - (n2 + n8) / 2, n2, (1 + xi) * (1 - eta) / 4 - (n2 + n4) / 2, n4,
          (1 + xi) * (1 + eta) / 4 - (n4 + n6) / 2, n6, (1 - xi) * (1 + eta) / 4 - (n6 + n8) / 2, n8};
}

// The distance of C from the line through A and B, over |B - A|.
float Offset(const Point& c, const Point& a, const Point& b) {
  const Point ab = Minus(b, a);
  const float l2 = Dot(ab, ab);
  if (!(l2 > 0.0F)) return 0.0F;
  const Point x = Cross(ab, Minus(c, a));
  // For A = (0, 0, 0), B = (4, 0, 0) and C = (2, 1, 0) the distance is 1 and the result 0.25, a
  // ratio that does not depend on the element's size.
  return std::sqrt(Dot(x, x) / l2) / std::sqrt(l2);
}

}  // namespace

void SZSELB(int pick, int slot, int n, std::span<const std::string_view> lines) {
  if (slot < 0 || slot >= kLabelSlots) return;
  SzDis& s = szdis;
  s.slotElement = pick;
  const auto us = static_cast<std::size_t>(slot);
  s.slotLines[us] = std::clamp(n, 0, 2);
  for (std::size_t i = 0; i < static_cast<std::size_t>(s.slotLines[us]) && i < lines.size(); ++i)
    s.slotText[us][i].assign(lines[i]);
}

void SZSLPM(int value) {
  if (value == 0 || value == 1) szdis.nodaln = value;
}

void SZDELE(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type, int& status) {
  Element(pick, nv, nodePicks, xyz, type, std::nullopt, status);
}

void MEMD3D(int pick, int nv, std::span<const int> nodePicks, std::span<float> xyz, int type, float width,
            int& status) {
  Element(pick, nv, nodePicks, xyz, type, width, status);
}

// Outside the hidden display the face goes to SZDPOL whole, with no check of the point count here.
// In the hidden display only 3, 4, 6 or 8 points are accepted; other counts or short coordinate
// arrays give status -1.
void SZDEPL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status) {
  if (szdis.hiddenState != 1) {
    status = 0;
    SZDPOL(pick, nv, vertexPicks, x, y, z, n, style, status);
    return;
  }
  const auto un = static_cast<std::size_t>(std::max(n, 0));
  if ((n != 3 && n != 4 && n != 6 && n != 8) || x.size() < un || y.size() < un || z.size() < un) {
    status = -1;
    return;
  }
  status = 0;
  const auto pickOf = [&](int local) {
    const auto i = static_cast<std::size_t>(local - 1);
    return local <= nv && i < vertexPicks.size() ? vertexPicks[i] : 0;
  };
  // A flat piece through the face's local nodes.
  const auto piece = [&](std::initializer_list<int> locals) {
    std::vector<float> px, py, pz;
    std::vector<int> picks;
    for (int l : locals) {
      const auto i = static_cast<std::size_t>(l - 1);
      px.push_back(x[i]);
      py.push_back(y[i]);
      pz.push_back(z[i]);
      picks.push_back(pickOf(l));
    }
    const int m = static_cast<int>(px.size());
    int st = 0;
    SZDPOL(pick, nv >= 1 ? std::min(nv, m) : 0, picks, px, py, pz, m, style, st);
  };
  if (n == 3 || n == 4) {
    int st = 0;
    SZDPOL(pick, std::min(nv, n), vertexPicks, x, y, z, n, style, st);
    return;
  }
  // Corners are 1, 3 and 5: three corner triangles and the middle one between midsides 2, 4 and 6.
  if (n == 6) {
    piece({1, 2, 6});
    piece({2, 3, 4});
    piece({6, 4, 5});
    piece({2, 4, 6});
    return;
  }
  const auto at = [&](int l) {
    const auto i = static_cast<std::size_t>(l - 1);
    return Point{x[i], y[i], z[i]};
  };
  // The face's midpoint, with the Shape weights at (0, 0). Its distance from the lines joining
  // opposite midsides, 2-6 and 4-8, tells how far the face is bent.
  Point centre{};
  for (int l = 1; l <= 8; ++l)
    for (std::size_t k = 0; k < 3; ++k) centre[k] += (l % 2 == 1 ? -0.25F : 0.5F) * at(l)[k];
  const float bow = Offset(centre, at(2), at(6)) + Offset(centre, at(4), at(8));
  int cells = 1;
  if (bow > 0.001F) {
    std::array<float, 6> w{};
    SZWIND("GETtemp", w);
    const float wd = std::sqrt((w[1] - w[0]) * (w[1] - w[0]) + (w[3] - w[2]) * (w[3] - w[2]));
    const Point d1 = Minus(at(5), at(1)), d2 = Minus(at(7), at(3));
    const float l = std::max(std::sqrt(Dot(d1, d1)), std::sqrt(Dot(d2, d2)));
    // The cell count grows with the face's longer diagonal measured against the window's: accuracy
    // 0.1 and a face half as long as the window diagonal give 0.1 * 100 * 0.5 = 5 cells per side.
    cells = wd > 0.0F ? static_cast<int>(std::lround(szdis.store.accuracy * 100.0F * l / wd)) : 1;
    cells = std::max(cells, 1);
  }
  if (cells == 1) {
    piece({1, 3, 5, 7});
    return;
  }
  // The cells span -1.05 to 1.05, a little past the face's edges at -1 and 1; three cells have
  // step 0.7 and start at -1.05, -0.35 and 0.35.
  const float step = 2.1F / static_cast<float>(cells);
  const auto mapped = [&](float xi, float eta) {
    const std::array<float, 8> s = Shape(xi, eta);
    Point p{};
    for (int l = 1; l <= 8; ++l)
      for (std::size_t k = 0; k < 3; ++k) p[k] += s[static_cast<std::size_t>(l - 1)] * at(l)[k];
    return p;
  };
  for (int j = 0; j < cells; ++j) {
    const float eta0 = -1.05F + static_cast<float>(j) * step, eta1 = eta0 + step;
    for (int i = 0; i < cells; ++i) {
      const float xi0 = -1.05F + static_cast<float>(i) * step, xi1 = xi0 + step;
      const std::array<Point, 4> q{mapped(xi0, eta0), mapped(xi1, eta0), mapped(xi1, eta1), mapped(xi0, eta1)};
      std::array<float, 4> px{}, py{}, pz{};
      for (std::size_t k = 0; k < 4; ++k) {
        px[k] = q[k][0];
        py[k] = q[k][1];
        pz[k] = q[k][2];
      }
      int st = 0;
      // Cell corners are not nodes, so they carry no vertex picks; the element's own number still
      // goes with each cell.
      SZDPOL(pick, 0, {}, px, py, pz, 4, style, st);
    }
  }
}

void LBLD3D(std::span<const float, 3> p) {
  if (!strlib::IsTrue(SZWCHK("Drawing 3D", strlib::kFalse, strlib::kTrue, "SZDELE"))) {
    krux::LINWID(1.5F);
    krux::CJUST(0.5F, 0.15F);
    PutColour("Text", "MEDIUM-LIGHT-GREY");
    const std::array<std::string_view, 1> o{"o"};
    int st = 0;
    SZDTXL(0, p, o, 1, st);
    krux::CJUST(0.0F, 0.0F);
  }
  // Colour and line width are set back even when the state check refused the symbol.
  PutColour("Text", "ANTI-BACKGROUND");
  krux::LINWID(1.0F);
}

}  // namespace skizra
