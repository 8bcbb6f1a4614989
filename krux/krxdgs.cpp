// Drawing of one pie segment: its sector polygon, the area treatment and
// outline, and its label in a box inside the segment when it fits or
// outside with a leader.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// KRXGAR returns at most this many points, the centre included. The arrays in KRXGPS hold four
// more.
constexpr int kSectorPoints = 80;
constexpr std::size_t kLabelMax = 120;
constexpr int kNumberField = 20;

using Box = std::array<std::array<float, 2>, 4>;

// The sector polygon: k arc points from START over SWEEP, then the centre.
int KRXGAR(float xc, float yc, float r, float start, float sweep, int maxCount, std::span<float> x,
           std::span<float> y) {
  std::int32_t first = 1, second = 0;
  DATCIR(first, second);
  int count = 0;
  // A first value of 2 or more is taken as the point count of a full circle. Otherwise the count
  // follows from hc, the largest gap allowed between a chord and its arc.
  if (first >= 2) {
    count = first;
  } else {
    std::array<float, 6> win{};
    DATWIN(win);
    float hc = static_cast<float>(second);
    const float extent = std::fabs(win[1] - win[0]) * 1.0e-5f;
    if (extent > hc) hc = 30.0f * extent;
    if (0.5f * r >= hc && hc > 0.0f) {
      // phi is half the angle of a chord whose arc rises hc above it, so a full circle needs pi /
      // phi chords. With r = 100 and hc = 1, phi is about 0.1415 and count becomes 23. When the
      // tangent exceeds 0.4816, count stays 0 and the minimum of 7 below takes over.
      const float phi = std::atan(std::sqrt((2.0f * r - hc) * hc) / (r - hc));
      if (std::tan(phi) <= 0.4816f) count = static_cast<int>(3.14159f / phi + 0.9999f);
    }
    count = std::max(count, 7);
  }
  // The sweep gets its share of the circle, rounded up: 23 points and a quarter circle give 5.75 +
  // 0.99999, so k = 6.
  int k = static_cast<int>(static_cast<float>(count) * std::fabs(sweep) / 6.2832f + 0.99999f);
  // At least 3 points keep the divisor k - 1 above zero, and the upper limit leaves one place for
  // the centre.
  k = std::clamp(k, 3, maxCount - 1);
  for (int i = 0; i < k; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(k - 1);
    x[static_cast<std::size_t>(i)] = xc + r * std::cos(a);
    y[static_cast<std::size_t>(i)] = yc + r * std::sin(a);
  }
  x[static_cast<std::size_t>(k)] = xc;
  y[static_cast<std::size_t>(k)] = yc;
  return k + 1;
}

// A number of the label: right-aligned into a 20-character field and copied
// from its first character, but never shorter than the format's width.
std::string Number(float value, const std::array<int, 3>& format) {
  std::array<char, kNumberField> field{};
  float width = 0.0f;
  const int first = KRXLBF(value, format[0], format[1], format[2], field, width);
  if (field[static_cast<std::size_t>(first)] == '*') return std::string(field.begin(), field.end());
  // With a width of 6 and the first character at 17, copying starts at 14 and gives six
  // characters; with the first character at 10 it starts there and gives ten.
  const int from = std::min(first, kNumberField - std::max(format[1], 0));
  return std::string(field.begin() + std::max(from, 0), field.end());
}

// Adds a piece to the label: texts keep their kept length, so that the
// prefix's blank separates the segment's text from the numbers.
void Append(std::string& label, std::string_view piece) {
  label.append(piece);
  // Whatever passes the limit is cut off, so in a long label the later pieces are lost first.
  if (label.size() > kLabelMax) label.resize(kLabelMax);
}

void Polyline(const Box& b) {
  const float x[4] = {b[0][0], b[1][0], b[2][0], b[3][0]};
  const float y[4] = {b[0][1], b[1][1], b[2][1], b[3][1]};
  KRXGPL(x, y, 4, true, 1);
}

// Draws segment |iseg|; a negative iseg draws its label without area or outline. param selects the
// area: 0 none, -1 a hatch, above 0 a fill style. The label is placed before anything is drawn,
// because the hatch polygon and the text colour depend on whether its box lies inside.
void KRXGPS(int iseg, std::string_view text, int param, DgAreaFn area, float angle, float spacing) {
  KrxDiagram& g = D();
  const DgPieOptions& o = g.pie;
  const auto j = static_cast<std::size_t>(std::abs(iseg));
  // The second integer holds the escape character that separates the
  // label's lines.
  std::int32_t ints[5] = {};
  float cr[10] = {};
  DATCHR(ints, 2, cr, 10);
  // ch is the line pitch and t the share of it that one line of text takes up. The last three
  // values are put back at the end, since drawing the label changes the text angle and
  // justification.
  const float ch = cr[1], t = cr[3], savedAngle = cr[7], jhSaved = cr[8], jvSaved = cr[9];

  // 1, 2. Angles and the exploded centre.
  float off = o.startAngle;
  // Modes 2 and 3 turn the whole pie back by half of entry 1 or by all of it. With entry 0 at
  // zero, the first segment is then centred on the start angle or ends there.
  if (o.angMode == 2) off -= 0.5f * g.pieAngles[1];
  if (o.angMode == 3) off -= g.pieAngles[1];
  // The entries are cumulative angles, so segment j lies between entries j - 1 and j.
  const float a0 = off + std::fabs(g.pieAngles[j - 1]);
  const float a1 = off + std::fabs(g.pieAngles[j]);
  const float sweep = a1 - a0, hs = 0.5f * sweep, mu = 0.5f * (a0 + a1);
  const float c = std::cos(mu), s = std::sin(mu);
  const float R = g.pieRadius;
  const float xc = g.pieCentre[0] + o.explode * c, yc = g.pieCentre[1] + o.explode * s;

  // 3. The label.
  std::string label;
  Append(label, text.substr(0, static_cast<std::size_t>(KRXLEN(text))));
  Append(label, std::string_view(o.pre.data(), static_cast<std::size_t>(o.preLen)));
  if (o.dat == 1) {
    const float value = sweep * g.pieScale;
    // The format is copied, so that a choice made for this value does not become the stored format
    // of the other segments.
    std::array<int, 3> f = g.pieDataFormat;
    if (f[0] == 0) NICFMT(value, value, value, f[0], f[1], f[2]);
    Append(label, Number(value, f));
    Append(label, std::string_view(o.datText.data(), static_cast<std::size_t>(o.datLen)));
  }
  if (o.per == 1) {
    Append(label, Number(g.piePercent[j - 1], o.percentFormat));
    Append(label, std::string_view(o.perText.data(), static_cast<std::size_t>(o.perLen)));
  }
  while (!label.empty() && label.back() == ' ') label.pop_back();
  bool hasLabel = !label.empty();

  // 4, 5. Box size and distances.
  float w = 0.0f, bw = 0.0f, bh = 0.0f, tx = 0.0f, ty = 0.0f;
  int nl = 1;
  if (hasLabel) {
    DATCXC(label, w, nl);
    if (o.boxWidthMode == 2) w = std::max(w, o.boxWidth);
    // Mode 1 keeps the width of the first labelled segment and switches to mode 2. As o refers to
    // the same options, later segments get boxes at least that wide.
    if (o.boxWidthMode == 1) g.pie.boxWidth = w, g.pie.boxWidthMode = 2;
  }
  const float gap = o.boxGap * ch;
  const float H = ch * static_cast<float>(nl - 1) + t * ch;
  bw = w + 2.0f * gap;
  bh = H + 2.0f * gap;
  tx = gap;
  // ty leads from the middle of the box to the first baseline. With ch = 2, t = 0.7 and three
  // lines, H is 5.4 and ty is 1.3; the last baseline is then at -2.7, the lower end of H.
  ty = 0.5f * H - t * ch;
  // Rotated text in the left half is turned by a further half circle to stay readable, so it
  // starts at the outer end of the box and its vertical offset changes sign.
  if (o.rot == 1 && c < 0.0f) tx = gap + w, ty = -(0.5f * H - t * ch);
  const float m1 = std::max(o.inside, 0.01f) * ch;
  const float m2 = std::max(o.outside, 0.01f) * ch;
  // e is the small gap left at both ends of a leader, and also the length below which a leg is not
  // drawn by itself.
  const float e = std::min(ch, m2) / 8.0f;
  // u runs along the middle ray and v at right angles to it, both from the exploded centre.
  auto toPage = [&](float u, float v) { return std::array<float, 2>{c * u - s * v + xc, s * u + c * v + yc}; };

  // 6. Inside fit.
  bool inside = false;
  Box box{};
  const float rho = R - m1;
  if (hasLabel && o.ins >= 1) {
    if (o.rot == 0) {
      // Corners around the box centre in the frame of the middle ray.
      const std::array<std::array<float, 2>, 4> signs = {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
      float m = std::fmod(mu, kTwoPi);
      if (m < 0.0f) m += kTwoPi;
      // The quadrant of the middle ray selects the corner that reaches farthest along it. For 100
      // degrees the key is 1, the upper left corner.
      const auto key = static_cast<std::size_t>(std::clamp(static_cast<int>(m / (0.5f * kPi)), 0, 3));
      std::array<std::array<float, 2>, 4> uv{};
      for (std::size_t k = 0; k < 4; ++k) {
        const float dx = signs[k][0] * 0.5f * bw, dy = signs[k][1] * 0.5f * bh;
        uv[k] = {c * dx + s * dy, c * dy - s * dx};
      }
      const float vk = uv[key][1];
      inside = std::fabs(vk) < rho;
      if (inside) {
        // Slides the box along the ray until the key corner lies on the circle of radius rho. With
        // rho = 5 and vk = 3 that corner ends at u = 4.
        const float shift = std::sqrt(rho * rho - vk * vk) - uv[key][0];
        for (auto& p : uv) p[0] += shift;
        for (const auto& p : uv) inside = inside && p[0] >= m1;
      }
      // From a half circle upwards the edges no longer narrow the space ahead of the centre, so
      // the test of u against m1 is enough.
      if (inside && sweep < kPi) {
        // Corners too near a segment edge slide the box inward and back out
        // along that edge onto the circle, until four checks in a row pass.
        bool upperHit = false, lowerHit = false;
        int passed = 0, k = static_cast<int>(key);
        // k steps over the key corner, which the slide keeps on the circle, so four passes cover
        // the other three corners and the first of them again. The limit of 64 ends the loop if
        // the moves do not settle.
        for (int checks = 0; inside && passed < 4 && checks < 64; ++checks) {
          k = (k + 1) % 4;
          if (k == static_cast<int>(key)) k = (k + 1) % 4;
          const auto& p = uv[static_cast<std::size_t>(k)];
          const float theta = std::atan2(p[1], p[0]);
          // This is the distance from the nearer edge, and it is negative for a corner beyond that
          // edge.
          const float dist = std::hypot(p[0], p[1]) * std::sin(hs - std::fabs(theta));
          // The one percent of slack lets a corner just moved to exactly m1 pass despite rounding.
          if (dist >= 0.99f * m1) {
            ++passed;
            continue;
          }
          const bool upper = theta > 0.0f;
          (upper ? upperHit : lowerHit) = true;
          // A box that has been pushed off both edges would be sent back and forth between them,
          // so it counts as too large.
          if (upperHit && lowerHit) {
            inside = false;
            break;
          }
          const float sh = std::sin(hs), chs = std::cos(hs);
          const std::array<float, 2> normal = upper ? std::array<float, 2>{sh, -chs} : std::array<float, 2>{sh, chs};
          const std::array<float, 2> along = upper ? std::array<float, 2>{chs, sh} : std::array<float, 2>{chs, -sh};
          for (auto& q : uv) q[0] += (m1 - dist) * normal[0], q[1] += (m1 - dist) * normal[1];
          const auto& kc = uv[key];
          const float kt = kc[0] * along[0] + kc[1] * along[1];
          // Solves |kc + lambda * along| = rho for the key corner. The larger root is the outward
          // crossing, and moving along the edge keeps the distance just gained from it.
          const float disc = kt * kt - (kc[0] * kc[0] + kc[1] * kc[1] - rho * rho);
          if (disc < 0.0f) {
            inside = false;
            break;
          }
          const float lambda = -kt + std::sqrt(disc);
          for (auto& q : uv) q[0] += lambda * along[0], q[1] += lambda * along[1];
          // The move changed all corners, so earlier passes no longer count.
          passed = 0;
        }
        if (passed < 4) inside = false;
      }
      if (inside) {
        // Corner order of a box for the outline: lower left first.
        const std::array<std::size_t, 4> order = {2, 3, 0, 1};
        // The text origin is later taken from corners 0 and 3, so each way of building the box
        // must put its left or inner end there.
        for (std::size_t k = 0; k < 4; ++k) box[k] = toPage(uv[order[k]][0], uv[order[k]][1]);
      }
    } else {
      inside = 0.5f * bh < rho;
      // The outer corners lie on the circle of radius rho and q is the inner end: rho = 5, bh = 6
      // and bw = 1 give q = 4 - 1 = 3.
      const float q = inside ? std::sqrt(rho * rho - 0.25f * bh * bh) - bw : 0.0f;
      if (inside && sweep < kPi) {
        const float r = std::hypot(q, 0.5f * bh);
        // The inner corners are the ones closest to the edges. By symmetry one check serves both,
        // and a negative q fails it.
        inside = r >= m1 && r * std::sin(hs - std::atan2(0.5f * bh, q)) >= m1;
      } else if (inside) {
        inside = q >= m1;
      }
      if (inside) box = {toPage(q, -0.5f * bh), toPage(q + bw, -0.5f * bh), toPage(q + bw, 0.5f * bh), toPage(q, 0.5f * bh)};
    }
    // With this setting a label that does not fit is dropped, while the segment itself is still
    // drawn.
    if (!inside && o.ins == 2) hasLabel = false;
  }

  // 7, 8. Outside placement with its leader.
  bool leader = false, radialLeg = false, rotatedArrow = false;
  std::array<float, 2> S{}, B{}, T{}, N{};
  if (hasLabel && !inside) {
    if (o.rot == 1) {
      const float u0 = R + m2;
      box = {toPage(u0, -0.5f * bh), toPage(u0 + bw, -0.5f * bh), toPage(u0 + bw, 0.5f * bh), toPage(u0, 0.5f * bh)};
      S = toPage(R + m2 - e, 0.0f);
      T = toPage(R + e, 0.0f);
      leader = rotatedArrow = true;
    } else {
      const bool beside = o.boxPos == 0 || (o.boxPos == 2 && std::fabs(c) > std::fabs(s));
      // The names ending in A measure along the axis of the leader's second leg and those ending
      // in P across it. Labels above or below thus use the same formulas as labels at the side.
      const float ca = beside ? c : s, cp = beside ? s : -c;
      const float sigma = beside ? (c > 0.0f ? 1.0f : -1.0f) : (s >= 0.0f ? 1.0f : -1.0f);
      float hb = beside ? 0.5f * bh : 0.5f * bw;
      const float uA = R * ca, uP = R * cp;
      const float Rc = R + m2;
      float L1 = 0.0f, L2 = 0.0f;
      // Length along the ray that brings the box corner nearest the axis onto the circle Rc. When
      // the corner never meets that circle, or the box spans the axis at both ends of the move,
      // the box side decides and the straight distance is used.
      auto radial = [&](float Ae, float Pe) {
        const float pc = Pe - hb;
        const float f = ca * pc - cp * Ae;
        const float straight = std::fabs((Rc - std::fabs(Ae)) / ca);
        if (std::fabs(f) >= Rc) return straight;
        float l = std::sqrt(Rc * Rc - f * f) - (ca * Ae + cp * pc);
        if (cp * pc <= 0.0f && cp * (cp * l + pc) <= 0.0f) l = straight;
        return l;
      };
      // radial captures hb by reference, so the sign has to be set before its first call.
      if (cp < 0.0f) hb = -hb;
      // L1 is the leg along the ray and L2 the leg towards the box. Mode 2 takes both as given;
      // mode 0 fixes L1 and mode 1 fixes L2, and the other leg is worked out.
      if (o.arrLenMode == 2) {
        L1 = std::max(o.arrLen1, 0.0f);
        L2 = std::max(o.arrLen2, 0.0f);
      } else if (o.jus == 1) {
        // Outside labels aligned on a line at distance J from the centre.
        const float a0 = beside ? g.pieCentre[0] : g.pieCentre[1];
        const float aArc = (beside ? xc : yc) + uA;
        const float j = o.jusDist > R ? o.jusDist : R + 8.0f * e;
        const float line = a0 + sigma * j;
        if (o.arrLenMode == 0) {
          L1 = o.arrLen1 > 0.0f ? o.arrLen1 : 6.0f * e;
          const float end = aArc + L1 * ca;
          // A ray leg that would pass the line is cut where it meets it, and no second leg is
          // left.
          if (sigma * (end - line) >= 0.0f && ca != 0.0f) {
            L1 = (line - aArc) / ca;
            L2 = 0.0f;
          } else {
            L2 = sigma * (line - end);
          }
        } else {
          L2 = o.arrLen1 > 0.0f ? o.arrLen1 : 2.0f * e;
          const float start = line - sigma * L2;
          if (sigma * (start - aArc) > 0.0f && ca != 0.0f) {
            L1 = (start - aArc) / ca;
          } else {
            L1 = 0.0f;
            L2 = std::fabs(line - aArc);
          }
        }
      } else {
        float Ae = 0.0f, Pe = 0.0f;
        if (o.arrLenMode == 0) {
          L1 = o.arrLen1 > 0.0f ? o.arrLen1 : 6.0f * e;
          Ae = uA + L1 * ca, Pe = uP + L1 * cp;
        } else {
          L2 = o.arrLen1 > 0.0f ? o.arrLen1 : 2.0f * e;
          Ae = uA + sigma * L2, Pe = uP;
        }
        // A box that spans the axis is nearest to the centre at its side, not at a corner, hence
        // the zero.
        const float pc = cp * (Pe - hb) >= 0.0f ? Pe - hb : 0.0f;
        if (pc * pc + Ae * Ae < Rc * Rc) {
          if (o.arrLenMode == 0) {
            // Lengthens the second leg until the box touches the circle: Rc = 5, pc = 3 and Ae = 2
            // give 4 - 2 = 2.
            L2 = std::sqrt(Rc * Rc - pc * pc) - std::fabs(Ae);
          } else {
            L1 = radial(Ae, Pe);
          }
        } else if (o.arrLenMode == 0) {
          // The given leg alone already clears the circle, so it is dropped or shortened and a
          // single leg reaches just as far as needed.
          L2 = 0.0f;
          L1 = radial(uA, uP);
        } else {
          L1 = 0.0f;
          const float pc0 = cp * (uP - hb) >= 0.0f ? uP - hb : 0.0f;
          L2 = std::sqrt(std::max(Rc * Rc - pc0 * pc0, 0.0f)) - std::fabs(uA);
        }
      }
      const std::array<float, 2> Q = {xc + R * c, yc + R * s};
      const std::array<float, 2> dir = beside ? std::array<float, 2>{sigma, 0.0f} : std::array<float, 2>{0.0f, sigma};
      radialLeg = L1 > e;
      if (!radialLeg) {
        // Without a ray leg the tip still has to stand off the arc, so the remainder of e is taken
        // along the second leg.
        B = {Q[0] + L1 * c + (e - L1) * dir[0], Q[1] + L1 * s + (e - L1) * dir[1]};
        T = B;
      } else {
        B = {Q[0] + L1 * c, Q[1] + L1 * s};
        T = {Q[0] + e * c, Q[1] + e * s};
      }
      N = {B[0] + L2 * dir[0], B[1] + L2 * dir[1]};
      leader = true;
      if (L2 <= e) {
        if (!radialLeg) {
          leader = false;
        } else {
          S = {B[0] - (e - L2) * c, B[1] - (e - L2) * s};
          // With a very short second leg the leader is one straight arrow from S to T, so the bend
          // at B must not be drawn.
          radialLeg = false;
        }
      } else {
        S = {N[0] - e * dir[0], N[1] - e * dir[1]};
      }
      float bx = 0.0f, by = 0.0f;
      if (beside) {
        bx = sigma > 0.0f ? N[0] : N[0] - bw;
        by = N[1] - 0.5f * bh;
      } else {
        bx = N[0] - 0.5f * bw;
        by = sigma > 0.0f ? N[1] : N[1] - bh;
      }
      box = {{{bx, by}, {bx + bw, by}, {bx + bw, by + bh}, {bx, by + bh}}};
    }
  }

  // 10. Drawing.
  std::int32_t ai[5] = {};
  float ar[1] = {};
  DATATR(ai, 5, ar, 0);
  const int c0 = ai[4];
  std::array<float, kSectorPoints + 4> px{}, py{};
  int np = 0;
  bool areaDone = false;
  if (iseg > 0 && param != 0) {
    // A hatch with an inside text box gets the box as a second contour. KRXGAR is then held to 76
    // points, so that the four corners fit as well.
    const bool ring = param == -1 && inside && o.textBox == 1 && hasLabel;
    np = KRXGAR(xc, yc, R, a0, sweep, ring ? kSectorPoints - 4 : kSectorPoints, px, py);
    const int outer = np;
    // Contour starts count from 1: after ten sector points the box starts at 11, which is index 10
    // in the arrays.
    int starts[1] = {np + 1};
    if (ring) {
      for (const auto& p : box) px[static_cast<std::size_t>(np)] = p[0], py[static_cast<std::size_t>(np++)] = p[1];
    }
    DgArea a{std::span<const float>(px.data(), static_cast<std::size_t>(np)),
             std::span<const float>(py.data(), static_cast<std::size_t>(np)),
             np, starts, ring ? 1 : 0, px[0], py[0], spacing, angle, param == -1 ? 1 : param};
    area(a);
    // The outline below must run over the sector alone, without the box corners.
    np = outer;
    areaDone = true;
  }
  if (iseg > 0) {
    const int colour = areaDone && o.outline >= 0 ? o.outline : c0;
    // Style 1 fills in the current colour, so an outline of the same colour would not show.
    if (!(param == 1 && colour == c0)) {
      if (np == 0) np = KRXGAR(xc, yc, R, a0, sweep, kSectorPoints, px, py);
      if (colour != c0) COTIND(colour);
      KRXGPL(px, py, np, true, 1);
      if (colour != c0) COTIND(c0);
    }
  }
  // Nothing needs restoring here, as the colour is back at c0 and the text settings are still
  // unchanged.
  if (!hasLabel) return;
  const float headLength = o.arrowSize;
  if (leader && o.arrow != 0) {
    if (o.arrowColour >= 0) COTIND(o.arrowColour);
    const bool filled = o.arrow == 1;
    if (rotatedArrow) {
      PLARRW(S[0], S[1], T[0], T[1], headLength, 1.0f, filled);
    } else if (radialLeg) {
      const float lx[2] = {S[0], B[0]}, ly[2] = {S[1], B[1]};
      KRXGPL(lx, ly, 2, false, 1);
      PLARRW(B[0], B[1], T[0], T[1], headLength, 1.0f, filled);
    } else {
      PLARRW(S[0], S[1], T[0], T[1], headLength, 1.0f, filled);
    }
    COTIND(c0);
  }
  int background = inside && param == 1 ? c0 : 0;
  if (o.textBox == 1 && param > 0) {
    int style = 1, colour = c0;
    if (o.boxColour >= 0) {
      style = 1, colour = o.boxColour;
    } else if (o.boxColour >= -2) {
      // Values -1 and -2 repeat the segment's own style, while lower ones name a style by their
      // magnitude, so -5 means style 5.
      style = param;
    } else {
      style = -o.boxColour;
    }
    // An inside box with the same treatment as the segment around it would not show.
    const bool skip = inside && style == param && !(style == 1 && colour != c0);
    if (!skip) {
      if (style == 1) COTIND(colour);
      std::array<float, 4> bx{}, by{};
      for (std::size_t k = 0; k < 4; ++k) bx[k] = box[k][0], by[k] = box[k][1];
      DgArea a{bx, by, 4, {}, 0, bx[0], by[0], spacing, 0.0f, style};
      KRXGFL(a);
      background = style == 1 ? colour : 0;
      COTIND(c0);
    }
  }
  if (o.frameBox == 1) {
    if (o.frameColour >= 0) COTIND(o.frameColour);
    Polyline(box);
    COTIND(c0);
  }
  // Text that would fall on its own colour moves to the next index, unless a text colour is set.
  int textColour = o.textColour >= 0 ? o.textColour : (param > 0 && background == c0 ? c0 + 1 : c0);
  if (textColour != c0) COTIND(textColour);
  float theta = 0.0f;
  if (o.rot == 1) {
    theta = c >= 0.0f ? mu : mu + kPi;
    theta = std::fmod(theta, kTwoPi);
    if (theta < 0.0f) theta += kTwoPi;
  }
  CROTA(theta);
  int justify = o.justify == 0 ? 2 : o.justify;
  // Codes 4 and 5 align to the outer and the inner end, which change sides between the right and
  // left halves.
  if (justify == 4) justify = c >= 0.0f ? 3 : 1;
  if (justify == 5) justify = c >= 0.0f ? 1 : 3;
  const float jh = justify == 1 ? 0.0f : justify == 2 ? 0.5f : 1.0f;
  CJUST(jh, 0.0f);
  std::array<float, 2> origin{};
  if (o.rot == 0) {
    origin = {box[0][0] + tx, 0.5f * (box[0][1] + box[3][1]) + ty};
  } else {
    // The middle of the box's inner end, plus the offset turned by the ray.
    const std::array<float, 2> inner = {0.5f * (box[0][0] + box[3][0]), 0.5f * (box[0][1] + box[3][1])};
    origin = {inner[0] + c * tx - s * ty, inner[1] + s * tx + c * ty};
  }
  if (justify == 1) {
    LINE(origin[0], origin[1], 0);
    CHARC(label);
  } else {
    // Each line on its own, shifted along the text direction.
    const char esc = static_cast<char>(ints[1] & 0xFF);
    std::array<float, 2> at = {origin[0] + w * jh * std::cos(theta), origin[1] + w * jh * std::sin(theta)};
    std::size_t from = 0;
    // The separator is two characters long. Letting from equal the size draws an empty last line
    // when the label ends in one.
    while (from <= label.size()) {
      std::size_t end = label.find(std::string{esc, 'N'}, from);
      if (end == std::string::npos) end = label.size();
      LINE(at[0], at[1], 0);
      CHARC(std::string_view(label).substr(from, end - from));
      at = {at[0] + std::sin(theta) * ch, at[1] - std::cos(theta) * ch};
      from = end + 2;
    }
  }
  CROTA(savedAngle);
  CJUST(jhSaved, jvSaved);
  COTIND(c0);
}

// The pie and the segment number of a segment call; false when there is
// no pie.
bool PieSegment(int& iseg) {
  KrxDiagram& g = D();
  if (g.pieOptionsState == 0) KRXGPD();
  if (g.pieCount == 0) {
    DgError(662, 0, 0);
    return false;
  }
  KRXDGA(1);
  // Zero falls into the first range and is rejected there; KRXRNG returns only values within the
  // limits.
  iseg = iseg >= 0 ? KRXRNG(iseg, 1, g.pieCount) : KRXRNG(iseg, -g.pieCount, -1);
  KRXDGA(0);
  return true;
}

}  // namespace

// A negative angle gives a segment with outline and label but no hatch. The angle is in degrees,
// and fx turns the spacing from millimetres into page units.
void HACSEG(int iseg, std::string_view text, float angle) {
  KRXDGE(667);
  DgExit exit;
  if (!PieSegment(iseg)) return;
  if (iseg >= 0 && angle >= 0.0f) {
    float fx = 0.0f, fy = 0.0f;
    DgPageMm(fx, fy);
    KRXGPS(iseg, text, -1, KRXGHA, angle * kPi / 180.0f, D().hatchSpacingMm * fx);
  } else {
    KRXGPS(iseg, text, 0, KRXGHA, 0.0f, 0.0f);
  }
}

// The colour is checked even for a negative iseg, because it still steers the text box and the
// text colour when no area is filled.
void FILSEG(int iseg, std::string_view text, int icol) {
  KRXDGE(668);
  DgExit exit;
  if (!PieSegment(iseg)) return;
  KRXDGA(3);
  icol = KRXRNG(icol, 1, 8191);
  KRXDGA(0);
  KRXGPS(iseg, text, icol, KRXGFL, 0.0f, 0.0f);
}

}  // namespace krux
