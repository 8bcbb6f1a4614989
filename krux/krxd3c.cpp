// Contour lines of a value matrix over the plot area, each labelled with
// its level along its course.
//
// The matrix is spread evenly over the page limits of directions 1 and 2.
// Lines are traced cell by cell with marks on the crossed cell edges (two
// bits per node in the caller's work array, in the layout of the surface
// code array: bit 0 the edge to the right of the node, bit 1 the edge
// above it), so that each edge is crossed once per level.
//
// Cell corners 1 (i, j), 2 (i+1, j), 3 (i+1, j+1), 4 (i, j+1); edges
// 1 bottom, 2 right, 3 top, 4 left.
//
// Work array: edge marks, (NX NY + 15) / 16 words; the sign block,
// max(NX/8 + 2, 6) max(NY/8 + 2, 6) words; then the point buffers X, Y and
// S (arc length) of m words each, reals kept as bit patterns.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "krux/diagram.h"
#include "krux/krux.h"
#include "krux/krxdgc.h"

namespace krux {

namespace {

KrxDiagram& D() { return krxdia; }

constexpr int kMaxLevels = 1000;
// Ranges makes a block at least nx_ / 8 + 1 columns wide, so the count stays within 8: 1000
// columns give width 126 and (1000 + 125) / 126 = 8 blocks.
constexpr int kBlocks = 8;
constexpr int kLabelField = 20;
constexpr float kLabelSpacing = 0.8f;
constexpr float kEndDistance = 0.2f;

class Contours {
 public:
  Contours(std::span<const float> z, int nx, int ny, std::span<std::int32_t> iw, int marks, int buffers, int m)
      : z_(z), nx_(nx), ny_(ny), iw_(iw), marks_(marks), xBase_(buffers), m_(m) {}

  // Draws the lines level by level. Ranges must come first, since eps_ and the block test rest on
  // the extremes it finds; a matrix that is constant, wholly undefined or outside zlo to zhi ends
  // the run there.
  void Run(float zlo, float zhi, float dz, int ipen) {
    KrxDiagram& g = D();
    zlo_ = zlo, zhi_ = zhi, dz_ = dz, ipen_ = ipen;
    LINE3(g.plo[0], g.plo[1], 0.0f, 0);
    if (!Ranges()) return;
    eps_ = 0.0002f * 1.1f * (max_ - min_);
    std::int32_t ints[1] = {};
    float r[10] = {};
    DATCHR(ints, 0, r, 10);
    h_ = r[1];
    rc_ = r[3];
    const float savedAngle = r[7], jh = r[8], jv = r[9];
    hb_ = h_ * rc_ + 2.0f * 0.25f * h_;
    CJUST(0.5f, 0.5f * rc_);
    for (int level = 0; level < kMaxLevels; ++level) {
      // Computed from the index, so that rounding does not add up over the steps. The slack of
      // 0.001 dz below lets the last level through when it lands just above zhi.
      level_ = zlo + static_cast<float>(level) * dz;
      if (level_ > zhi + 0.001f * dz || level_ > max_) break;
      if (level_ < min_) continue;
      // Marks of the previous level would stop this one from crossing the same edges, so they are
      // cleared. The label text is made again by the first line drawn at this level.
      std::fill_n(iw_.begin(), marks_, 0);
      labelMade_ = false;
      for (int b = 0; b < nbx_; ++b) {
        for (int a = 0; a < nby_; ++a) {
          const auto k = static_cast<std::size_t>(a * kBlocks + b);
          if (blockMin_[k] > level_ || blockMax_[k] < level_) continue;
          Block(a, b);
        }
      }
    }
    CROTA(savedAngle);
    CJUST(jh, jv);
  }

 private:
  bool Inside(int i, int j) const { return i >= 1 && i <= nx_ && j >= 1 && j <= ny_; }
  float At(int i, int j) const {
    return z_[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx_)];
  }
  bool Defined(int i, int j) const { return At(i, j) <= 0.9f * D().undefined; }
  // A node value with no crossing exactly on it.
  float Value(int i, int j) const {
    const float v = At(i, j);
    // The shift keeps the side of the level, so two corners of opposite sign stay apart and Trace
    // divides by a difference that is not zero.
    if (std::fabs(v - level_) < eps_) return v >= level_ ? level_ + eps_ : level_ - eps_;
    return v;
  }
  int Sign(int i, int j) const {
    // 10 stands for no value: 10 + 10, 10 + 1 and 10 - 1 are not 0, so an edge with such an end
    // fails the sum test for a crossing.
    if (!Inside(i, j) || !Defined(i, j)) return 10;
    return Value(i, j) >= level_ ? 1 : -1;
  }
  float PageX(int i) const { return D().x1 + static_cast<float>(i - 1) * D().dx; }
  float PageY(int j) const { return D().y1 + static_cast<float>(j - 1) * D().dy; }

  // Edge marks: bit 0 of node (i, j) the edge to (i+1, j), bit 1 the edge
  // to (i, j+1).
  int MarkBit(int i, int j, int edge, int& node) const {
    int ni = i, nj = j, bit = 0;
    switch (edge) {
      case 1: bit = 0; break;
      // The right edge of a cell is the left edge of the next, so both cells reach the same mark.
      // With nx_ = 10, edge 2 of cell (3, 2) belongs to node (4, 2), number 3 + 10 = 13, bit 1.
      case 2: ni = i + 1, bit = 1; break;
      case 3: nj = j + 1, bit = 0; break;
      default: bit = 1; break;
    }
    node = (ni - 1) + (nj - 1) * nx_;
    return bit;
  }
  bool Marked(int i, int j, int edge) const {
    int node = 0;
    const int bit = MarkBit(i, j, edge, node);
    if (node < 0 || node >= nx_ * ny_) return false;
    return ((DgNodeBits(iw_, node) >> bit) & 1) != 0;
  }
  void Mark(int i, int j, int edge) {
    int node = 0;
    const int bit = MarkBit(i, j, edge, node);
    if (node < 0 || node >= nx_ * ny_) return;
    DgSetNodeBits(iw_, node, DgNodeBits(iw_, node) | (1 << bit));
  }

  // Slots 1 to n hold the points of the line. Slots 0, n + 1 and n + 2 are filled by EndLine,
  // which is why Trace stops at m_ - 3 points.
  float X(int s) { return std::bit_cast<float>(iw_[static_cast<std::size_t>(xBase_ + s)]); }
  float Y(int s) { return std::bit_cast<float>(iw_[static_cast<std::size_t>(xBase_ + m_ + s)]); }
  float S(int s) { return std::bit_cast<float>(iw_[static_cast<std::size_t>(xBase_ + 2 * m_ + s)]); }
  void Put(int which, int s, float v) {
    iw_[static_cast<std::size_t>(xBase_ + which * m_ + s)] = std::bit_cast<std::int32_t>(v);
  }

  // Value ranges of the blocks and of the whole matrix.
  bool Ranges() {
    const float u = D().undefined;
    bw_ = std::max(nx_ / 8 + 1, 5);
    bh_ = std::max(ny_ / 8 + 1, 5);
    nbx_ = (nx_ + bw_ - 1) / bw_;
    nby_ = (ny_ + bh_ - 1) / bh_;
    blockMin_.fill(u);
    blockMax_.fill(-u);
    min_ = u, max_ = -u;
    for (int b = 0; b < nbx_; ++b) {
      for (int a = 0; a < nby_; ++a) {
        const auto k = static_cast<std::size_t>(a * kBlocks + b);
        // One node line more than the block has cells, because its last cells reach to the first
        // nodes of the next block. For nx_ = 20 the width is 5: block 0 takes nodes 1 to 6 for
        // cells 1 to 5.
        for (int i = 1 + b * bw_; i <= std::min(1 + (b + 1) * bw_, nx_); ++i) {
          for (int j = 1 + a * bh_; j <= std::min(1 + (a + 1) * bh_, ny_); ++j) {
            if (!Defined(i, j)) continue;
            blockMin_[k] = std::min(blockMin_[k], At(i, j));
            blockMax_[k] = std::max(blockMax_[k], At(i, j));
          }
        }
        min_ = std::min(min_, blockMin_[k]);
        max_ = std::max(max_, blockMax_[k]);
      }
    }
    return 1.1f * (max_ - min_) > 0.0f && max_ >= zlo_ && min_ <= zhi_;
  }

  void Block(int a, int b) {
    // Blocks do not share cells here, and the limits nx_ + 1 and ny_ + 1 let the last column and
    // row in. Testing bottom and left edges is enough, as the right and top ones are tested from
    // the neighbouring cells.
    const int i0 = 1 + b * bw_, i1 = std::min(1 + (b + 1) * bw_, nx_ + 1);
    const int j0 = 1 + a * bh_, j1 = std::min(1 + (a + 1) * bh_, ny_ + 1);
    for (int i = i0; i < i1; ++i) {
      for (int j = j0; j < j1; ++j) {
        const int s1 = Sign(i, j), s2 = Sign(i + 1, j), s4 = Sign(i, j + 1);
        if (s1 + s2 == 0 && !Marked(i, j, 1)) {
          Trace(i, j, 1);
        } else if (s1 + s4 == 0 && !Marked(i, j, 4)) {
          Trace(i, j, 4);
        }
      }
    }
  }

  struct Cell {
    std::array<float, 5> v{};
    std::array<int, 5> s{};
    std::array<float, 5> x{}, y{};
  };
  Cell Load(int i, int j) const {
    Cell c;
    const std::array<int, 5> ci = {0, i, i + 1, i + 1, i};
    const std::array<int, 5> cj = {0, j, j, j + 1, j + 1};
    bool undefinedInside = false;
    for (std::size_t k = 1; k <= 4; ++k) {
      c.x[k] = PageX(ci[k]);
      c.y[k] = PageY(cj[k]);
      if (!Inside(ci[k], cj[k])) {
        c.s[k] = 10;
        continue;
      }
      if (!Defined(ci[k], cj[k])) {
        undefinedInside = true;
        continue;
      }
      c.v[k] = Value(ci[k], cj[k]);
      c.s[k] = c.v[k] >= level_ ? 1 : -1;
    }
    // One undefined corner closes the whole cell, so a line ends at its edge. The values already
    // loaded stay, because Trace still interpolates the point on the entry edge between its two
    // defined corners.
    if (undefinedInside) c.s = {10, 10, 10, 10, 10};
    return c;
  }

  static int Wrap(int e) { return (e - 1) % 4 + 1; }
  static bool Crosses(const Cell& c, int edge) {
    return c.s[static_cast<std::size_t>(edge)] + c.s[static_cast<std::size_t>(Wrap(edge + 1))] == 0;
  }

  // Follows one line from a crossed edge into cell (si, sj). Where it runs out at the border or a
  // hole, the points so far are reversed and the line goes on from the start edge the other way,
  // so that an open line becomes one ordered run of points.
  void Trace(int si, int sj, int startEdge) {
    int n = 0, pass = 1;
    int i = si, j = sj, entry = startEdge;
    bool reentered = false;
    bool closed = false;
    for (;;) {
      const Cell c = Load(i, j);
      if (!reentered) {
        const auto k = static_cast<std::size_t>(entry);
        const auto k2 = static_cast<std::size_t>(Wrap(entry + 1));
        const float t = (level_ - c.v[k]) / (c.v[k2] - c.v[k]);
        if (n + 1 > m_ - 3) {
          // The buffers are full: the line is given up undrawn, since EndLine is not reached.
          DgError(714, n + 1, 0);
          return;
        }
        ++n;
        Put(0, n, c.x[k] + t * (c.x[k2] - c.x[k]));
        Put(1, n, c.y[k] + t * (c.y[k2] - c.y[k]));
        Mark(i, j, entry);
      }
      reentered = false;
      const int before = Wrap(entry + 3), after = Wrap(entry + 1), opposite = Wrap(entry + 2);
      int exit = 0;
      if (Crosses(c, before) && Crosses(c, after)) {
        // All four edges are crossed, and the mean decides which corners join. Level 5, entry 1
        // and corners 8, 1, 6, 1: the mean is 4, so the low corners connect and the line cuts off
        // corner 1 by leaving through edge 4.
        const float mean = 0.25f * (c.v[1] + c.v[2] + c.v[3] + c.v[4]);
        const float cc = level_ - mean;
        exit = (cc < 0.0f) == (c.v[static_cast<std::size_t>(entry)] - level_ < 0.0f) ? before : after;
      } else if (Crosses(c, before)) {
        exit = before;
      } else if (Crosses(c, after)) {
        exit = after;
      } else if (Crosses(c, opposite)) {
        exit = opposite;
      }
      if (exit != 0 && Marked(i, j, exit)) {
        closed = true;
        break;
      }
      if (exit == 0) {
        if (pass == 2) break;
        // Back to the start, the other way round.
        for (int a = 1, b = n; a < b; ++a, --b) {
          const float xa = X(a), ya = Y(a);
          Put(0, a, X(b)), Put(1, a, Y(b));
          Put(0, b, xa), Put(1, b, ya);
        }
        pass = 2;
        i = si, j = sj;
        exit = startEdge;
        // The start point is already stored, now in slot n, so the cell across the start edge is
        // entered without adding it a second time.
        reentered = true;
      }
      switch (exit) {
        case 1: --j, entry = 3; break;
        case 2: ++i, entry = 4; break;
        case 3: ++j, entry = 1; break;
        default: --i, entry = 2; break;
      }
    }
    EndLine(n, closed);
  }

  void EndLine(int n, bool closed) {
    if (!closed && n < 2) return;
    if (closed && n + 2 > m_ - 1) return;
    int last = n;
    if (closed) {
      Put(0, 0, X(n)), Put(1, 0, Y(n));
      Put(0, n + 1, X(1)), Put(1, n + 1, Y(1));
      Put(0, n + 2, X(2 <= n ? 2 : 1)), Put(1, n + 2, Y(2 <= n ? 2 : 1));
      last = n + 1;
    } else {
      Put(0, 0, X(1)), Put(1, 0, Y(1));
      Put(0, n + 1, X(n)), Put(1, n + 1, Y(n));
    }
    Put(2, 1, 0.0f);
    for (int s = 2; s <= last; ++s) Put(2, s, S(s - 1) + std::hypot(X(s) - X(s - 1), Y(s) - Y(s - 1)));
    if (closed) {
      Put(2, 0, -1.0f);
      Put(2, n + 2, S(n + 1) + 1.0f);
    }
    Draw(last, closed);
  }

  void Draw(int last, bool closed) {
    const float total = S(last);
    if (!labelMade_) {
      int kind = 1, width = 1, decs = 0;
      NICFMT(0.0f, 0.0f, level_, kind, width, decs);
      float w = 0.0f;
      labelFirst_ = KRXLBF(level_, kind, width, decs, label_, w);
      labelLength_ = w + h_;
      labelMade_ = true;
    }
    const float L = labelLength_;
    // For L = 0.3 on an open line of length 5, b = 0.5 and e = max(1 - 0.15, 0.3) = 0.85. r starts
    // at -0.35, so the first label is tried after 0.85 and has its middle at 1, a fifth of the
    // line. A closed line starts above b and tries at once.
    const float b = std::min(std::max(kLabelSpacing - L, L), total);
    const float e = closed ? b : std::max(kEndDistance * total - 0.5f * L, L);
    float r = closed ? b + 0.01f : b - e;
    bool wanted = true, firstLabel = true;
    if (ipen_ > 0) KRXGMV(X(1), Y(1), 0);
    float segment = 0.0f;
    for (int s = 2; s <= last;) {
      const float x0 = X(s - 1), y0 = Y(s - 1);
      bool placed = false;
      if (wanted) {
        r += segment;
        const float room = closed || firstLabel ? L : 0.5f * L + e;
        if (r >= b) {
          if (total - S(s - 1) > room) {
            placed = TryLabel(s, last, firstLabel, e, wanted, r, s);
            if (placed) firstLabel = false;
          } else {
            wanted = false;
          }
        }
      }
      if (placed) {
        // The current point is now the one behind the gap. TryLabel has taken this segment off r,
        // and the next turn adds it again.
        segment = std::hypot(X(s - 1) - X(s - 2), Y(s - 1) - Y(s - 2));
        continue;
      }
      if (ipen_ > 0) KRXGMV(X(s), Y(s), ipen_);
      segment = std::hypot(X(s) - x0, Y(s) - y0);
      ++s;
    }
  }

  // A label from the current point (slot s - 1); on success S becomes the
  // slot after the label's end and R the running distance.
  bool TryLabel(int s, int last, bool firstLabel, float e, bool& wanted, float& r, int& next) {
    const KrxDiagram& g = D();
    const float x0 = X(s - 1), y0 = Y(s - 1);
    const float L = labelLength_;
    if (zlo_ + dz_ <= zhi_) {
      const float gx1 = (X(s - 1) - g.x1) / g.dx + 1.0001f, gx2 = (X(s) - g.x1) / g.dx + 1.0001f;
      const float gy1 = (Y(s - 1) - g.y1) / g.dy + 1.0001f, gy2 = (Y(s) - g.y1) / g.dy + 1.0001f;
      const int i = std::clamp(static_cast<int>(std::trunc(std::min(gx1, gx2))), 1, nx_ - 1);
      const int j = std::clamp(static_cast<int>(std::trunc(std::min(gy1, gy2))), 1, ny_ - 1);
      // dz_ / grad estimates the distance to the neighbouring line. With dz_ = 10 and a slope of
      // 50 per page unit it is 0.2, and a label box higher than that is refused.
      float gx = std::max(std::fabs(At(i + 1, j) - At(i, j)), std::fabs(At(i + 1, j + 1) - At(i, j + 1))) / g.dx;
      float gy = std::max(std::fabs(At(i, j + 1) - At(i, j)), std::fabs(At(i + 1, j + 1) - At(i + 1, j))) / g.dy;
      if (!Defined(i + 1, j)) gx = 0.0f;
      if (!Defined(i, j + 1)) gy = 0.0f;
      const float grad = std::hypot(gx, gy);
      if (grad != 0.0f && dz_ / grad < hb_) return false;
    }
    int q = 0;
    for (int k = s; k <= last; ++k) {
      if (std::hypot(X(k) - x0, Y(k) - y0) >= L) {
        q = k;
        break;
      }
    }
    if (q == 0) return false;
    const float chord = std::hypot(X(q) - x0, Y(q) - y0);
    const float arc = S(q) - S(s - 1);
    // Too bent for straight text: a chord of 0.30 over an arc of 0.32 gives 0.94 and is refused.
    if (arc > 0.0f && chord / arc < 0.95f) return false;
    // The first label of a line is exempt: on a closed line the end
    // distance is the whole spacing, which no later stretch could offer.
    if (!firstLabel && S(last) - S(q - 1) < e) {
      wanted = false;
      return false;
    }
    float px = X(q), py = Y(q);
    // Steps of a fifth look for the place on this segment where the distance passes L; qx, qy then
    // lies exactly L from the start in that direction.
    for (float t = 0.2f; t <= 1.0001f; t += 0.2f) {
      px = X(q - 1) + t * (X(q) - X(q - 1));
      py = Y(q - 1) + t * (Y(q) - Y(q - 1));
      if (std::hypot(px - x0, py - y0) > L) break;
    }
    const float d = std::hypot(px - x0, py - y0);
    if (d <= 0.0f) return false;
    const float qx = x0 + (px - x0) / d * L, qy = y0 + (py - y0) / d * L;
    float angle = std::atan2(qy - y0, qx - x0);
    // Text that would run to the left is turned by half a circle, so a course of 150 degrees is
    // written at 330.
    if (qx < x0) angle += std::numbers::pi_v<float>;
    const float cx = 0.5f * (x0 + qx), cy = 0.5f * (y0 + qy);
    // The box's bounding rectangle, widened by half a character height.
    const float ca = std::fabs(std::cos(angle)), sa = std::fabs(std::sin(angle));
    const float hx = 0.5f * (L * ca + hb_ * sa) + 0.5f * h_;
    const float hy = 0.5f * (L * sa + hb_ * ca) + 0.5f * h_;
    if (cx - hx < g.plo[0] || cx + hx > g.phi[0] || cy - hy < g.plo[1] || cy + hy > g.phi[1]) return false;
    if (ipen_ > 0) {
      KRXGMV(qx, qy, 0);
      // The rest of the segment behind the gap is drawn here, because Draw goes on from X(q). The
      // pen returns there after the text.
      KRXGMV(X(q), Y(q), ipen_);
    }
    LINE(cx, cy, 0);
    CROTA(angle);
    CHARC(std::string_view(label_.data() + labelFirst_, label_.size() - static_cast<std::size_t>(labelFirst_)));
    if (ipen_ > 0) KRXGMV(X(q), Y(q), 0);
    r = std::hypot(X(q) - cx, Y(q) - cy) - std::hypot(X(q) - X(q - 1), Y(q) - Y(q - 1));
    next = q + 1;
    return true;
  }

  std::span<const float> z_;
  int nx_, ny_;
  std::span<std::int32_t> iw_;
  int marks_, xBase_, m_;
  float zlo_ = 0, zhi_ = 0, dz_ = 0;
  int ipen_ = 0;
  float level_ = 0, eps_ = 0, min_ = 0, max_ = 0;
  float h_ = 0, rc_ = 0, hb_ = 0;
  int bw_ = 5, bh_ = 5, nbx_ = 1, nby_ = 1;
  std::array<float, kBlocks * kBlocks> blockMin_{}, blockMax_{};
  std::array<char, kLabelField> label_{};
  int labelFirst_ = 0;
  float labelLength_ = 0;
  bool labelMade_ = false;
};

}  // namespace

void PLOCON(std::span<const float> z, int nx, int ny, float zlo, float zhi, float dz, int ipen,
            std::span<std::int32_t> iw, int niw) {
  KRXD3E(740);
  DgExit exit;
  KrxDiagram& g = D();
  KRXDGA(2);
  nx = KRXRNG(nx, 1, 1000);
  KRXDGA(3);
  ny = KRXRNG(ny, 1, 1000);
  KRXDGA(0);
  // The negated test also refuses a zero dz when zhi equals zlo, as 0 / 0 compares false. A range
  // of 500 in steps of 0.5 gives 1000 and is refused too.
  if (zhi < zlo || !(std::trunc((zhi - zlo) / dz) < static_cast<float>(kMaxLevels))) {
    DgError(152, kMaxLevels, 6);
    return;
  }
  if (nx < 2 || ny < 2) {
    // A single column or row has no cells: reported, nothing drawn.
    DgError(732, nx < 2 ? nx : ny, nx < 2 ? 2 : 3);
    return;
  }
  const int marks = (nx * ny + 15) / 16;
  const int signs = std::max(nx / 8 + 2, 6) * std::max(ny / 8 + 2, 6);
  // For 50 by 40 nodes marks is 125 and signs 8 * 7 = 56; niw = 1000 leaves 819 / 3 = 273 slots.
  // Three slots are kept back from the points, so fewer than 4 would hold no line at all.
  const int m = (niw - marks - signs) / 3;
  if (m < 4 || static_cast<std::size_t>(niw) > iw.size()) {
    DgError(712, niw, 9);
    return;
  }
  g.c1 = 1, g.c2 = nx, g.r1 = 1, g.r2 = ny;
  g.x1 = g.plo[0], g.x2 = g.phi[0], g.y1 = g.plo[1], g.y2 = g.phi[1];
  g.dx = (g.x2 - g.x1) / static_cast<float>(nx - 1);
  g.dy = (g.y2 - g.y1) / static_cast<float>(ny - 1);
  Contours(z, nx, ny, iw, marks, marks + signs, m).Run(zlo, zhi, dz, ipen);
}

}  // namespace krux
