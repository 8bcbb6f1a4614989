// The identification mark.
//
// The outline, in mark units (box 8..384 across, 12..600 up), drawn in this
// order and colours:
//   1       the box itself                                       colour A
//   2..4    three bands across the upper part                    colour C
//   5..8    a square at either end of the lower two bands        colour A
//   9       a wave across the middle, edged by two cubic curves  colour B
//   10..20  eleven teeth along the foot                          colour C
//   21      a disc of four cubic arcs above the teeth            colour B
//   22      a small square in the disc                           colour C
// A and B are the mark's own colours of the colour table, C the background
// on hardcopy devices and the foreground on the others.
#include "skizra/src/szmark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "krux/krux.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

constexpr float kWidth = 376.0F, kHeight = 588.0F;
constexpr std::size_t kMaxPoints = 1000;

// One step of an outline: a start point 'M', a straight segment 'L' to
// (v0, v1), or a cubic segment 'C' with the control points (v0, v1),
// (v2, v3) and the end point (v4, v5).
struct Step {
  char op;
  std::array<float, 6> v;
};
struct Outline {
  int colour;  // 0 A, 1 B, 2 C
  std::vector<Step> steps;
};

std::vector<Step> Box(float x1, float y1, float x2, float y2) {
  return {{'M', {x1, y1}}, {'L', {x2, y1}}, {'L', {x2, y2}}, {'L', {x1, y2}}};
}

// The disc of centre (CX, CY) and radius R in four cubic arcs.
std::vector<Step> Disc(float cx, float cy, float r) {
  const float k = 0.5523F * r;
  return {{'M', {cx + r, cy}},
          {'C', {cx + r, cy + k, cx + k, cy + r, cx, cy + r}},
          {'C', {cx - k, cy + r, cx - r, cy + k, cx - r, cy}},
          {'C', {cx - r, cy - k, cx - k, cy - r, cx, cy - r}},
          {'C', {cx + k, cy - r, cx + r, cy - k, cx + r, cy}}};
}

const std::vector<Outline>& Mark() {
  static const std::vector<Outline> mark = [] {
    std::vector<Outline> m;
    m.push_back({0, Box(8, 12, 384, 600)});
    for (float y : {540.0F, 480.0F, 420.0F}) m.push_back({2, Box(40, y, 352, y + 36)});
    for (float y : {480.0F, 420.0F})
      for (float x : {48.0F, 316.0F}) m.push_back({0, Box(x, y + 6, x + 28, y + 30)});
    m.push_back({1,
                 {{'M', {40, 300}},
                  {'C', {140, 400, 250, 200, 352, 300}},
                  {'L', {352, 240}},
                  {'C', {250, 140, 140, 340, 40, 240}}}});
    for (int k = 0; k < 11; ++k) {
      const float x = 30.0F + 30.0F * static_cast<float>(k);
      m.push_back({2, {{'M', {x, 40}}, {'L', {x + 24, 40}}, {'L', {x + 12, 80}}}});
    }
    m.push_back({1, Disc(196, 150, 40)});
    m.push_back({2, Box(184, 138, 208, 162)});
    return m;
  }();
  return mark;
}

}  // namespace

void RYXSIZ(std::string_view pos, float x, float y, std::string_view dir, float size, float& xmin, float& xmax,
            float& ymin, float& ymax) {
  float w = 0.0F, h = 0.0F;
  if (dir == "W" || dir == "w") {
    w = size;
    h = kHeight * size / kWidth;
  } else if (dir == "H" || dir == "h") {
    h = size;
    w = kWidth * size / kHeight;
  } else {
    notika::MSGSYS("RYXSIZ");
  }
  const std::string_view p = strlib::Trimmed(pos);
  if (p == "UL") {
    xmin = x, xmax = x + w, ymin = y - h, ymax = y;
  } else if (p == "UR") {
    xmin = x - w, xmax = x, ymin = y - h, ymax = y;
  } else if (p == "LL") {
    xmin = x, xmax = x + w, ymin = y, ymax = y + h;
  } else if (p == "LR") {
    xmin = x - w, xmax = x, ymin = y, ymax = y + h;
  } else if (p == "C") {
    xmin = x - 0.5F * w, xmax = x + 0.5F * w, ymin = y - 0.5F * h, ymax = y + 0.5F * h;
  } else {
    notika::MSGSYS("RYXSIZ");
  }
}

void SZDRYX(std::string_view pos, float x, float y, std::string_view dir, float size, float& xmin, float& xmax,
            float& ymin, float& ymax, int& status) {
  status = -1;
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kFalse, strlib::kTrue, "SZDRYX"))) return;
  RYXSIZ(pos, x, y, dir, size, xmin, xmax, ymin, ymax);
  krux::ENDPIC();
  const SzDis& s = szdis;
  int a = s.fgIndex, b = s.fgIndex, c = s.bgIndex;
  // A colour table without room for the mark's colours leaves it in the
  // foreground on the background.
  if (s.colourOn && s.markA >= 0 && s.markB >= 0) {
    a = s.markA;
    b = s.markB;
    c = s.hardcopy ? s.bgIndex : s.fgIndex;
  }
  SZWMKD(xmin, xmax, ymin, ymax, a, b, c);
  krux::BGNPIC(1);
}

void SZWMKD(float xmin, float xmax, float ymin, float ymax, int cola, int colb, int colc) {
  const float sx = (xmax - xmin) / kWidth, sy = (ymax - ymin) / kHeight;
  std::array<std::int32_t, 1> ints{};
  std::array<float, 7> reals{};
  krux::DATDEV(ints, 0, reals, 7);
  const float tolerance = 0.5F * std::min(reals[4], reals[6]);
  const std::array<int, 3> colours = {cola, colb, colc};
  std::vector<float> px, py, pz;
  for (const Outline& o : Mark()) {
    px.clear();
    py.clear();
    const auto add = [&](float u, float v, bool always) {
      if (px.size() >= kMaxPoints) return;
      if (!always && std::fabs(u - px.back()) <= tolerance && std::fabs(v - py.back()) <= tolerance) return;
      px.push_back(u);
      py.push_back(v);
    };
    float cu = 0.0F, cv = 0.0F;
    for (const Step& st : o.steps) {
      const std::array<float, 6>& v = st.v;
      if (st.op == 'M') {
        add(v[0], v[1], true);
        cu = v[0], cv = v[1];
      } else if (st.op == 'L') {
        add(v[0], v[1], false);
        cu = v[0], cv = v[1];
      } else {
        for (int k = 1; k <= 10; ++k) {
          const float t = 0.1F * static_cast<float>(k), r = 1.0F - t;
          const float b0 = r * r * r, b1 = 3.0F * t * r * r, b2 = 3.0F * t * t * r, b3 = t * t * t;
          add(b0 * cu + b1 * v[0] + b2 * v[2] + b3 * v[4], b0 * cv + b1 * v[1] + b2 * v[3] + b3 * v[5], false);
        }
        cu = v[4], cv = v[5];
      }
    }
    for (std::size_t i = 0; i < px.size(); ++i) {
      px[i] = xmin + (px[i] - 8.0F) * sx;
      py[i] = ymin + (py[i] - 12.0F) * sy;
    }
    pz.assign(px.size(), 0.0F);
    krux::BGNPIC(1);
    krux::COTIND(colours[static_cast<std::size_t>(o.colour)]);
    krux::POLY3(px, py, pz, static_cast<int>(px.size()), 1);
    krux::ENDPIC();
  }
}

}  // namespace skizra
