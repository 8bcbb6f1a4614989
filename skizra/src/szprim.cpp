// The primitives drawn into the display being drawn: polygons, lines,
// labels and upright texts.  Every polygon and line widens the extents of
// the display, is dropped when it lies wholly beyond one window edge, and
// is then handed to the polygon store; when the store is not collecting it
// is drawn at once through the kernel.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "krux/krux.h"
#include "numlib/numconst.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"

namespace skizra {
namespace {

// Object numbers of the colour routines.
constexpr int kLineObject = 2, kSurfaceObject = 3, kEdgeObject = 4, kTextObject = 8;
// Primitive positions of the colour sources.
constexpr std::size_t kLineSource = 1, kSurfaceSource = 2, kEdgeSource = 3, kTextSource = 4;
using internal::kOutline;

bool NotDrawing(std::string_view routine) {
  if (szdis.drwknd > 0) return false;
  notika::MSGPUT("Programming error using Skizra routine");
  notika::MSGADT(1, routine);
  notika::MSGPUT("A display is not being drawn");
  notika::MSGUSE(2);
  return true;
}

// The element kind (object 5..7) that colours PRIMITIVE of the display
// drawn, or 0 when it has its own colour.
int SourceOf(std::size_t primitive) {
  const int v = szdis.csource[static_cast<std::size_t>(szdis.selidx - 1)][primitive];
  return v >= 5 && v <= 7 ? v : 0;
}

int ElementColour(const SzDisplay& d, int kind) {
  return kind == 5 ? d.centroid : kind == 6 ? d.node : d.elementEdge;
}

// The colour value of an object kind with its colour source.
int ColourOf(const SzDisplay& d, std::size_t source, int own) {
  const int kind = SourceOf(source);
  return kind != 0 ? ElementColour(d, kind) : own;
}

// The 2 ends of a one-edge outline, or the N points, as the extents and the
// rejection test see them.
int PointsOf(int n, int style) { return n == 1 && style == kOutline ? 2 : n; }

// The line pieces of a polygon edge from A to B: (from, to, pick) as
// fractions of the edge, by the vertex pick numbers of its ends.
struct Piece {
  float from, to;
  int pick;
};
std::vector<Piece> EdgePieces(int pick, int pickA, int pickB) {
  if (pickA == 0 && pickB == 0) return {{0.0F, 1.0F, pick}};
  if (pickA == 0) return {{0.0F, 0.85F, pick}, {0.85F, 1.0F, pickB}};
  if (pickB == 0) return {{0.0F, 0.15F, pickA}, {0.15F, 1.0F, pick}};
  return {{0.0F, 0.15F, pickA}, {0.15F, 0.85F, pick}, {0.85F, 1.0F, pickB}};
}

}  // namespace

bool SZWOUT(int mode, int n, std::span<const float> x, std::span<const float> y,
            std::span<const float> z) {
  const std::array<float, 6>& w = szdis.curwin;
  // Whether some point so far lies on or inside each edge: left, right, bottom, top.
  std::array<bool, 4> inside{};
  const auto count = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size()});
  for (std::size_t i = 0; i < count; ++i) {
    float xw = x[i], yw = y[i], zw = 0.0F;
    if (mode != 0) krux::USRWIN(x[i], y[i], i < z.size() ? z[i] : 0.0F, xw, yw, zw);
    inside[0] = inside[0] || xw >= w[0];
    inside[1] = inside[1] || xw <= w[1];
    inside[2] = inside[2] || yw >= w[2];
    inside[3] = inside[3] || yw <= w[3];
    if (std::all_of(inside.begin(), inside.end(), [](bool b) { return b; })) return false;
  }
  return true;
}

void SZXPOL(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
            int style, int surface, std::span<const int> edgeColours, std::span<const int> edgeTypes) {
  const auto at = [&](int i) { return static_cast<std::size_t>(i); };
  if (style < 1001 || style > kOutline) {
    krux::COTIND(surface);
    krux::POLY3(x, y, z, n, style);
    return;
  }
  if (style != kOutline || edgeColours.empty()) krux::COTIND(surface);
  krux::LINE3(x[0], y[0], z[0], 0);
  if (style != kOutline) {
    krux::POLY3(x, y, z, n, style - 1000);
    krux::LINE3(x[0], y[0], z[0], 0);
  }
  const int edges = n == 1 ? 1 : n;
  for (int i = 0; i < edges; ++i) {
    const int to = n == 1 ? 1 : (i + 1) % n;
    if (at(i) < edgeColours.size()) krux::COTIND(edgeColours[at(i)]);
    const int type = edgeTypes.empty() ? 1 : edgeTypes[std::min(at(i), edgeTypes.size() - 1)];
    krux::LINE3(x[at(to)], y[at(to)], z[at(to)], type);
  }
}

void SZXLIN(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            int colour, int type) {
  krux::COTIND(colour);
  krux::LINE3(x[0], y[0], z[0], 0);
  krux::LINE3(x[1], y[1], z[1], type);
}

namespace {

// The checks of a polygon, reported in the name of ROUTINE: true when it is
// refused (no display being drawn, or a bad edge count).
bool RefusedPolygon(std::string_view routine, int n, int style) {
  if (NotDrawing(routine)) return true;
  if ((n < 3 || n > kEdges) && style != kOutline) {
    notika::MSGPUT(std::string(routine) + ": No. of Polygon edges = $$,");
    notika::MSGFIN(n);
    notika::MSGPUT("should be [3,$$]");
    notika::MSGFIN(kEdges);
    notika::MSGUSE(2);
    return true;
  }
  return false;
}

}  // namespace

void SZDPOL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status) {
  if (RefusedPolygon("SZDPOL", n, style)) return;
  const int np = PointsOf(n, style);
  if (n < 1 || x.size() < static_cast<std::size_t>(np) || y.size() < static_cast<std::size_t>(np) ||
      z.size() < static_cast<std::size_t>(np))
    return;
  std::vector<float> ex(x.begin(), x.begin() + np), ey(y.begin(), y.begin() + np), ez(z.begin(), z.begin() + np);
  int m = np;
  SZWCTR("ADD", m, ex, ey, ez);
  if (SZWOUT(1, np, x, y, z)) return;
  SZVPOL(pick, nv, vertexPicks, x, y, z, n, style, status);
}

void SZVPOL(int pick, int nv, std::span<const int> vertexPicks, std::span<const float> x,
            std::span<const float> y, std::span<const float> z, int n, int style, int& status) {
  if (RefusedPolygon("SZVPOL", n, style)) return;
  const int np = PointsOf(n, style);
  if (n < 1 || x.size() < static_cast<std::size_t>(np) || y.size() < static_cast<std::size_t>(np) ||
      z.size() < static_cast<std::size_t>(np))
    return;
  const SzDisplay& d = *internal::Selected();
  if (style == 0) style = d.filtyp;
  const int edges = std::min(n, kEdges);
  const bool withEdges = style >= 1001 && style <= kOutline;
  std::vector<int> colours, types;
  if (const int kind = SourceOf(kEdgeSource); kind != 0) {
    colours.push_back(SZWGCO(kEdgeObject, ElementColour(d, kind)));
  } else if (withEdges) {
    for (int i = 0; i < edges; ++i) colours.push_back(SZWGCO(kEdgeObject, d.edge[static_cast<std::size_t>(i)]));
  }
  if (withEdges)
    for (int i = 0; i < edges; ++i) types.push_back(d.edgtyp[static_cast<std::size_t>(i)]);
  for (auto* list : {&colours, &types})
    if (list->size() > 1 && std::all_of(list->begin(), list->end(), [&](int v) { return v == list->front(); }))
      list->resize(1);
  int surface = 0;
  if (szdis.hiddenState == 1) SZSHAD(1, n, x, y, z, surface);
  else surface = SZWGCO(kSurfaceObject, ColourOf(d, kSurfaceSource, d.surface));

  const auto given = static_cast<std::size_t>(std::clamp(nv, 0, static_cast<int>(vertexPicks.size())));
  const auto vpick = [&](int i) { return static_cast<std::size_t>(i) < given ? vertexPicks[static_cast<std::size_t>(i)] : 0; };
  bool vertices = false;
  for (std::size_t i = 0; i < given; ++i) vertices = vertices || vertexPicks[i] != 0;
  int st = 0;
  if (!vertices) {
    SZQPOL(pick, x, y, z, n, style, surface, colours, types, st);
    status = st > 0 ? 0 : st;
    if (st > 0) SZXPOL(x, y, z, n, style, surface, colours, types);
    return;
  }
  if (n > 1) {
    SZQPOL(pick, x, y, z, n, style, surface, {}, {}, st);
    status = st > 0 ? 0 : st;
    if (st > 0) return SZXPOL(x, y, z, n, style, surface, colours, types);
    if (st < 0) return;
  }
  const int count = n == 1 ? 1 : n;
  for (int i = 0; i < count; ++i) {
    const int a = i, b = n == 1 ? 1 : (i + 1) % n;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    const auto ui = static_cast<std::size_t>(i);
    const int colour = colours.empty() ? surface : colours[std::min(ui, colours.size() - 1)];
    const int type = types.empty() ? 1 : types[std::min(ui, types.size() - 1)];
    for (const Piece& p : EdgePieces(pick, vpick(a), vpick(b))) {
      const auto along = [&](std::span<const float> v, float f) { return v[ua] + f * (v[ub] - v[ua]); };
      const std::array<float, 2> px{along(x, p.from), along(x, p.to)}, py{along(y, p.from), along(y, p.to)},
          pz{along(z, p.from), along(z, p.to)};
      SZQLIN(p.pick, px, py, pz, colour, type, st);
      status = st > 0 ? 0 : st;
      if (st > 0) return SZXPOL(x, y, z, n, style, surface, colours, types);
      if (st < 0) return;
    }
  }
}

void SZDLIN(int pick, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            int type, int& status) {
  if (NotDrawing("SZDLIN")) {
    status = -1;
    return;
  }
  const SzDisplay& d = *internal::Selected();
  const int colour = SZWGCO(kLineObject, ColourOf(d, kLineSource, d.line));
  if (type == -1) type = d.lintyp;
  std::array<float, 2> ex{x[0], x[1]}, ey{y[0], y[1]}, ez{z[0], z[1]};
  int n = 2;
  SZWCTR("ADD", n, ex, ey, ez);
  if (SZWOUT(1, 2, x, y, z)) return;
  int st = 0;
  SZQLIN(pick, x, y, z, colour, type, st);
  status = st > 0 ? 0 : st;
  if (st > 0) SZXLIN(x, y, z, colour, type);
}

void SZDTXL(int id, std::span<const float, 3> p, std::span<const std::string_view> lines, int n,
            int& status) {
  if (n < 1) {
    status = -1;
    return;
  }
  internal::Vec3 at{p[0], p[1], p[2]};
  if (id != 0) {
    const internal::LabelPlace place = internal::PlaceLabel(at, lines, n);
    if (place == internal::LabelPlace::kLeftOut) status = 1;
    if (place != internal::LabelPlace::kDraw) return;
  }
  std::array<char, 1> esc{'@'};
  SZOESC("GET", esc);
  krux::LINE3(at[0], at[1], at[2], 0);
  const bool stacked = szdis.labaln == 1 && szdis.multiLine != 0;
  const int count = std::min(n, static_cast<int>(lines.size()));
  for (int i = 0; i < count; ++i) {
    std::string buf(80, ' ');
    const std::string_view line = lines[static_cast<std::size_t>(i)];
    std::copy_n(line.begin(), std::min(line.size(), buf.size()), buf.begin());
    std::size_t len = strlib::UsedLen(buf);
    if (!stacked) {
      if (i + 1 < n) {
        const std::string brk{esc[0], 'N'};
        for (std::size_t k = 0; k < 2 && len + k < buf.size(); ++k) buf[len + k] = brk[k];
        len = std::min<std::size_t>(len + 2, buf.size());
      }
    } else if (i >= 1) {
      krux::CJUST(0.5F, static_cast<float>(i) * 0.9F);
    }
    if (strlib::UsedLen(buf) == 0) continue;
    SZ2TXT(std::string_view(buf).substr(0, len));
  }
}

void SZSTXA(std::span<const float, 6> p, int mode, float& angle, float hjust, float vjust, int multiLine) {
  SzDis& s = szdis;
  if (s.labaln != 1) return;
  if (mode == 0) {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    krux::USRWIN(p[0], p[1], p[2], x1, y1, z1);
    krux::USRWIN(p[3], p[4], p[5], x2, y2, z2);
    const float dx = x2 - x1, dy = y2 - y1;
    const float rad = dx == 0.0F ? (dy < 0.0F ? -1.5707964F : 1.5707964F) : std::atan(dy / dx);
    s.labelAngle = rad * 180.0F / numlb::kPiSingle;
    angle = s.labelAngle;
  } else if (mode == 1) {
    s.labelAngle = angle;
  }
  s.labelJust = {hjust, vjust};
  krux::CJUST(hjust, vjust);
  s.multiLine = multiLine;
}

void SZ2TXT(std::string_view text) {
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kFalse, strlib::kTrue, "SZ2TXT"))) return;
  std::array<float, 16> m{};
  krux::SAVTRN(m);
  const float tx = m[12], ty = m[13], tz = m[14];
  // The kernel keeps its current point in user coordinates: under the
  // upright transformation it is set again to the same window point, so
  // that a text of a turned or scaled view is drawn where it belongs.
  // Afterwards the point is carried back into the view's user coordinates
  // where the text left it (after its last character, or at the start of
  // the next line after a line break), so that the next line of a label is
  // written below this one and not over it.
  float px = 0, py = 0, pz = 0, wx = 0, wy = 0, wz = 0;
  krux::DATUSR(px, py, pz);
  krux::USRWIN(px, py, pz, wx, wy, wz);
  krux::BGNTRN();
  krux::IDEN();
  krux::XLAT3(tx, ty, tz);
  krux::LINE3(wx - tx, wy - ty, wz - tz, 0);
  const SzDisplay& d = *internal::Selected();
  krux::CFONT(d.font);
  SZWSCO(kTextObject, ColourOf(d, kTextSource, d.text));
  if (szdis.labaln == 1) krux::CROTAD(szdis.labelAngle);
  krux::CHARC(text);
  float qx = 0, qy = 0, qz = 0, ex = 0, ey = 0, ez = 0;
  krux::DATUSR(qx, qy, qz);
  krux::USRWIN(qx, qy, qz, ex, ey, ez);
  krux::XLAT3(-tx, -ty, -tz);
  krux::ENDTRN();
  krux::WINUSR(1, ex, ey, ez, px, py, pz);
  krux::LINE3(px, py, pz, 0);
}

namespace internal {

namespace {

using Box = std::array<float, 4>;  // x0, x1, y0, y1

// Boxes that share no more than a sliver (a tenth of a character) do not
// overlap: labels set edge to edge stay readable.
bool Overlap(const Box& a, const Box& b, float sliver) {
  return a[0] < b[1] - sliver && b[0] < a[1] - sliver && a[2] < b[3] - sliver && b[2] < a[3] - sliver;
}

// The window box of a label of `longest` characters and n lines whose first
// line starts at (wx, wy): the kernel's justification moves the text by
// parts of its longest line and of one line's height, each further line
// goes one character height lower, and an aligned label is turned about
// its point.
Box LabelBox(float wx, float wy, std::size_t longest, int n) {
  const SzDis& s = szdis;
  const bool aligned = s.labaln == 1;
  const float jh = aligned ? s.labelJust[0] : 0.0F, jv = aligned ? s.labelJust[1] : 0.0F;
  const float w = s.chrwid * static_cast<float>(longest), h = s.chrhgt;
  const float x0 = -jh * w, x1 = x0 + w;
  const float top = -jv * h + 0.85F * h, bottom = -jv * h - 0.15F * h - static_cast<float>(n - 1) * h;
  const float a = aligned ? s.labelAngle * numlb::kPiSingle / 180.0F : 0.0F;
  const float c = std::cos(a), sn = std::sin(a);
  Box b{1.0e30F, -1.0e30F, 1.0e30F, -1.0e30F};
  for (const auto& [x, y] : {std::array<float, 2>{x0, bottom}, {x1, bottom}, {x1, top}, {x0, top}}) {
    const float rx = wx + c * x - sn * y, ry = wy + sn * x + c * y;
    b = {std::min(b[0], rx), std::max(b[1], rx), std::min(b[2], ry), std::max(b[3], ry)};
  }
  return b;
}

}  // namespace

LabelPlace PlaceLabel(Vec3& p, std::span<const std::string_view> lines, int n) {
  SzDis& s = szdis;
  const int count = std::min(n, static_cast<int>(lines.size()));
  std::size_t longest = 0;
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string_view line = strlib::Trimmed(lines[static_cast<std::size_t>(i)]);
    longest = std::max(longest, line.size());
    text.append(line).push_back('\n');
  }
  if (longest == 0 || !(s.chrwid > 0.0F) || !(s.chrhgt > 0.0F)) return LabelPlace::kDraw;
  float wx = 0, wy = 0, wz = 0;
  krux::USRWIN(p[0], p[1], p[2], wx, wy, wz);
  const Box own = LabelBox(wx, wy, longest, count);
  const float sliver = 0.1F * std::min(s.chrwid, s.chrhgt);
  // A joint's name comes with each of its members: drawn once is enough.
  const auto same = [&](const Box& a, const Box& b) {
    return std::fabs(a[0] - b[0]) < sliver && std::fabs(a[2] - b[2]) < sliver;
  };
  for (const SzDis::PlacedLabel& o : s.labelBoxes)
    if (o.text == text && same(o.own, own)) return LabelPlace::kDrawn;
  // Where it is, then a box higher or lower, then a box to the right or
  // left: never further, so that a label stays by what it names.
  const float bw = own[1] - own[0], bh = own[3] - own[2];
  const std::array<std::array<float, 2>, 5> moves = {{{0, 0}, {0, bh}, {0, -bh}, {bw, 0}, {-bw, 0}}};
  for (const auto& [dx, dy] : moves) {
    const Box b{own[0] + dx, own[1] + dx, own[2] + dy, own[3] + dy};
    const bool taken = std::any_of(s.labelBoxes.begin(), s.labelBoxes.end(),
                                   [&](const SzDis::PlacedLabel& o) { return Overlap(b, o.drawn, sliver); });
    if (taken) continue;
    s.labelBoxes.push_back({text, own, b});
    if (dx != 0.0F || dy != 0.0F) krux::WINUSR(1, wx + dx, wy + dy, wz, p[0], p[1], p[2]);
    return LabelPlace::kDraw;
  }
  ++s.labelsLeftOut;
  return LabelPlace::kLeftOut;
}

void ReportLabelsLeftOut() {
  SzDis& s = szdis;
  const int left = s.labelsLeftOut;
  s.labelBoxes.clear();
  s.labelsLeftOut = 0;
  if (left == 0) return;
  notika::MSGPUT("Labels left out where they would overlap others:");
  notika::MSGADI(1, left);
  notika::MSGUSE(0);
  const std::array<float, 4>& a = s.actvpt;
  float xw = 0, yw = 0, zw = 0;
  krux::NDCWIN(a[0] + 0.97F * (a[1] - a[0]), a[2] + 0.02F * (a[3] - a[2]), 0.5F, xw, yw, zw);
  Vec3 p{};
  krux::WINUSR(1, xw, yw, zw, p[0], p[1], p[2]);
  const std::string note = "Labels left out (overlapping): " + strlib::IntText(left);
  const std::array<std::string_view, 1> line{note};
  const int aligned = s.labaln;
  s.labaln = 0;
  krux::CROTAD(0.0F);
  krux::CJUST(1.0F, 0.0F);
  int st = 0;
  SZDTXL(0, p, line, 1, st);
  krux::CJUST(0.0F, 0.0F);
  s.labaln = aligned;
}

}  // namespace internal

}  // namespace skizra
