// Stress factors per section type and their dispatch over the positions of
// a member.  Every routine follows one frame: the hot spots with a set
// code-check flag get their plate parts and six factors per part; then the
// position's hot-spot count, hoop factor and extreme-fibre factors are set.
//
// A division whose divisor is exactly zero gives 0 rather than an infinite
// factor: a degenerate section then yields no stress instead of poisoning
// every sum it enters.  The guarded properties (those within the type's
// threshold of zero) give 0 as well.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::stress {
namespace {

// Threshold for the general section, whose properties come straight from its record; the bar's
// below serves its extreme-fibre factors.
constexpr float kEpsGeneral = 1.0e-15f;
constexpr float kEpsBar = 1.0e-10f;

// Only an exact zero is caught here; a tiny divisor still divides, unlike in Inv.
float Div(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
// 1/x when |x| exceeds EPS, else 0.
float Inv(float x, float eps) { return std::fabs(x) > eps ? 1.0f / x : 0.0f; }

// The section values of one position, 1-based as in the section record.
struct Sec {
  SectionSpan v;
  int ipos;
  // An index past the end of the record reads as 0, which Div and Inv turn into a zero factor.
  float operator()(int k) const {
    const std::size_t at = SecAt(k, ipos);
    return at < v.size() ? v[at] : 0.0f;
  }
};

struct Point {
  float y, z;
};
// There is no bounds test as in Sec, so HSCOOR must cover each hot spot whose flag is set.
Point Coord(SectionSpan hscoor, int j, int ipos) {
  return {hscoor[HscAt(1, j, ipos)], hscoor[HscAt(2, j, ipos)]};
}
bool Flagged(FlagSpan icfl, int j, int ipos) { return icfl[FlagAt(j, ipos)] != 0; }
// The hot spots a position can hold, whatever count its section claims.
int Points(int nhs) { return std::clamp(nhs, 0, session::kMaxHotSpots); }

// Records the parts of hot spot J.
void SetParts(int j, int ipos, std::initializer_list<int> parts) {
  // The factor loops read the count and part numbers back from safac, so the parts must be
  // recorded before the factors are worked out.
  safac.Nparts(j, ipos) = static_cast<std::int32_t>(parts.size());
  int m = 1;
  for (int p : parts) safac.Part(m++, j, ipos) = p;
}
// The place follows from the part number and not from its rank at the hot spot: part 3 fills
// factors 13 to 18 even when it is the only part there.
void SetFactors(int j, int ipos, int part, const std::array<float, 6>& c) {
  for (int k = 1; k <= 6; ++k) safac.Hs(6 * (part - 1) + k, j, ipos) = c[static_cast<std::size_t>(k - 1)];
}

// The closing step of every routine.
void Finish(int ipos, int nhs, const Sec& pro, float eps, float hoop) {
  // The count is cut to the array limit, the same one the hot-spot loops use. The extreme-fibre
  // factors are plain reciprocals of section values; the area is guarded against exact zero only,
  // the others against EPS.
  safac.Nhs(ipos) = Points(nhs);
  safac.Hoop(ipos) = hoop;
  safac.Ext(1, ipos) = Div(1.0f, pro(2));
  safac.Ext(2, ipos) = Inv(pro(10), eps);
  safac.Ext(3, ipos) = Inv(pro(11), eps);
  safac.Ext(4, ipos) = Inv(pro(7), eps);
  safac.Ext(5, ipos) = Inv(pro(8), eps);
  safac.Ext(6, ipos) = Inv(pro(9), eps);
}

// The thin-walled factors of one part: axial, shear from the first
// moments SY (for Qy) and SZ (for Qz) over the wall T, torsion TORSION,
// and the symmetric bending factors at (y, z).
std::array<float, 6> WallFactors(const Sec& pro, Point p, float sy, float sz, float t, float torsion) {
  const float A = pro(2), IY = pro(4), IZ = pro(5);
  // Shear follows S / (t I), with SY paired with IZ and SZ with IY. The minus signs make a
  // positive moment give compression at positive z or y. A zero wall thickness gives zero shear.
  return {Div(1.0f, A), Div(sy, t * IZ), Div(sz, t * IY), torsion, Div(-p.z, IY), Div(-p.y, IZ)};
}

// Sine and cosine of 15 degrees times (j - 1), with the quadrant points exact.
struct PipeAngles {
  std::array<float, session::kMaxHotSpots> s{}, c{};
  PipeAngles() {
    for (int j = 0; j < session::kMaxHotSpots; ++j) {
      // Here J counts from 0, so hot spot 7 is entry 6 and lies at 90 degrees.
      const double a = 15.0 * j * 3.14159265358979323846 / 180.0;
      double sv = std::sin(a), cv = std::cos(a);
      // In double precision the sine of 180 degrees comes out near 1.2e-16 instead of 0. It is
      // cleared before narrowing, so that no faint stress appears at the quadrant points.
      if (std::fabs(sv) < 1e-12) sv = 0.0;
      if (std::fabs(cv) < 1e-12) cv = 0.0;
      s[static_cast<std::size_t>(j)] = static_cast<float>(sv);
      c[static_cast<std::size_t>(j)] = static_cast<float>(cv);
    }
  }
};
const PipeAngles& Angles() {
  // Built on the first call and then shared by all pipe sections; the language makes this first
  // build happen once even with several threads.
  static const PipeAngles a;
  return a;
}

// I-type sections share their derived geometry and part rules; USY marks
// the unsymmetric one, whose flange widths on the +y side are B1 and B2.
void IFactors(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl,
              bool usy) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  // The unsymmetric record has the two extra widths B1 and B2 in it, which shifts the later
  // entries; after this block both types use the same names.
  const float HZ = geo(1), TY = geo(2), BT = geo(3);
  const float B1 = usy ? geo(4) : 0.0f;
  const float TT = usy ? geo(5) : geo(4);
  const float BB = usy ? geo(6) : geo(5);
  const float B2 = usy ? geo(7) : 0.0f;
  const float TB = usy ? geo(8) : geo(6);
  const float A = pro(2);
  const float hw = HZ - TT - TB;
  // Height of the centroid above the bottom edge, from the moments of top flange, web and bottom
  // flange over the recorded area. For HZ = 100, flanges 50 by 10 and a web of 10, the area is
  // 1800 and zc = 90000 / 1800 = 50.
  const float zc = Div(TT * BT * (HZ - TT / 2.0f) + TY * hw * (hw / 2.0f + TB) + TB * BB * TB / 2.0f, A);
  // DT and DB reach from the centroid to the inner faces of the flanges, DTF and DBF to the flange
  // mid-planes. In the same example they are 40, 40, 45 and 45.
  const float dt = hw + TB - zc;
  const float db = hw - dt;
  const float dtf = dt + TT / 2.0f;
  const float dbf = db + TB / 2.0f;
  // Torsion constant of an open thin-walled section, the sum of width times thickness cubed over
  // 3. The torsion factor of a part is then its own thickness over this sum.
  const float It = (BT * TT * TT * TT + hw * TY * TY * TY + BB * TB * TB * TB) / 3.0f;
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    // Parts 1 and 2 are the +y and -y halves of the top flange, 3 is the web, and 4 and 5 are the
    // halves of the bottom flange. Hot spots 2 and 8 lie where web and flange meet and therefore
    // get three parts.
    switch (j) {
      case 1: SetParts(j, ipos, {1}); break;
      case 3: SetParts(j, ipos, {2}); break;
      case 4: case 5: case 6: SetParts(j, ipos, {3}); break;
      case 7: SetParts(j, ipos, {4}); break;
      case 9: SetParts(j, ipos, {5}); break;
      case 2: SetParts(j, ipos, {1, 2, 3}); break;
      case 8: SetParts(j, ipos, {3, 4, 5}); break;
      // The outer flange tips of the symmetric section only.
      case 10: SetParts(j, ipos, {1}); break;
      case 11: SetParts(j, ipos, {2}); break;
      case 12: SetParts(j, ipos, {4}); break;
      case 13: SetParts(j, ipos, {5}); break;
      default: safac.Nparts(j, ipos) = 0; break;
    }
    // Must stand before the factor loop, which runs over the count set here.
    if (usy && j > 9) safac.Nparts(j, ipos) = 0;
    const Point p = Coord(hscoor, j, ipos);
    for (int m = 1; m <= safac.Nparts(j, ipos); ++m) {
      const int part = safac.Part(m, j, ipos);
      float sz = 0.0f, sy = 0.0f, t = 0.0f;
      switch (part) {
        case 1:
          // First moment of the flange piece between the point and its tip: zero at the tip and
          // largest at the web. In the example above it is -25 * 10 * 45 = -11250 at y = 0, and
          // part 2 gives +11250 there, as the shear flows in the two halves run opposite ways.
          sz = usy ? -(B1 - p.y) * TT * dtf : -(BT / 2.0f - p.y) * TT * dtf;
          sy = (BT * BT / 4.0f - p.y * p.y) * TT / 2.0f;
          t = TT;
          break;
        case 2:
          sz = usy ? ((BT - B1) + p.y) * TT * dtf : (BT / 2.0f + p.y) * TT * dtf;
          sy = (BT * BT / 4.0f - p.y * p.y) * TT / 2.0f;
          t = TT;
          break;
        case 3:
          // The whole top flange plus the web between the point and the flange. At z = 0 the
          // example gives 22500 + 1600 * 10 / 2 = 30500, the largest value in the web.
          sz = BT * TT * dtf + (dt * dt - p.z * p.z) * TY / 2.0f;
          sy = 0.0f;
          t = TY;
          break;
        case 4:
          sz = usy ? (B2 - p.y) * TB * dbf : (BB / 2.0f - p.y) * TB * dbf;
          sy = (BB * BB / 4.0f - p.y * p.y) * TB / 2.0f;
          t = TB;
          break;
        default:
          sz = usy ? -((BB - B2) + p.y) * TB * dbf : -(BB / 2.0f + p.y) * TB * dbf;
          sy = (BB * BB / 4.0f - p.y * p.y) * TB / 2.0f;
          t = TB;
          break;
      }
      SetFactors(j, ipos, part, WallFactors(pro, p, sy, sz, t, Div(t, It)));
    }
  }
  Finish(ipos, nhs, pro, numlb::kEpsSingle, 0.0f);
}

// Both ends count as inside, so a point on a shared boundary goes to whichever range the caller
// tests first.
bool Within(float v, float lo, float hi) { return lo <= v && v <= hi; }

}  // namespace

void SFGENB(int ipos, SectionSpan, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  const Sec pro{spro, ipos};
  const float eps = kEpsGeneral;
  const float IY = pro(4), IZ = pro(5), IYZ = pro(6);
  // This type has no plate parts to tell apart, so each flagged hot spot gets the single part 1,
  // and only the bending factors differ between spots.
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    SetParts(j, ipos, {1});
    const Point p = Coord(hscoor, j, ipos);
    float c5 = 0.0f, c6 = 0.0f;
    if (std::fabs(IYZ) <= eps) {
      c5 = std::fabs(IY) <= eps ? 0.0f : -p.z / IY;
      c6 = std::fabs(IZ) <= eps ? 0.0f : -p.y / IZ;
    } else {
      // With a product of inertia the axes are not principal and each moment bends the section
      // both ways. For IY = 4, IZ = 2, IYZ = 1 and a point at (1, 1), D is 7 and the factors are
      // -1/7 and -3/7. When D is within the threshold of zero both stay 0.
      const float D = IY * IZ - IYZ * IYZ;
      if (std::fabs(D) > eps) {
        c5 = -(IZ * p.z - IYZ * p.y) / D;
        c6 = -(IY * p.y - IYZ * p.z) / D;
      }
    }
    SetFactors(j, ipos, 1, {Inv(pro(2), eps), Inv(pro(10), eps), Inv(pro(11), eps), Inv(pro(7), eps), c5, c6});
  }
  Finish(ipos, nhs, pro, eps, 0.0f);
}

void SFPIPE(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan, FlagSpan icfl) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  const float eps = numlb::kEpsSingle;
  const PipeAngles& a = Angles();
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    SetParts(j, ipos, {1});
    // The place of a hot spot comes from its number alone, in steps of 15 degrees from the +y
    // axis; its coordinates are not used. Spot 1 takes the full Qz shear and z-bending, spot 7 the
    // full Qy shear and y-bending.
    const float s = a.s[static_cast<std::size_t>(j - 1)], c = a.c[static_cast<std::size_t>(j - 1)];
    SetFactors(j, ipos, 1,
               {Inv(pro(2), eps), s * Inv(pro(10), eps), c * Inv(pro(11), eps), Inv(pro(7), eps),
                -s * Inv(pro(8), eps), -c * Inv(pro(9), eps)});
  }
  // The pipe is the one type with a hoop factor other than zero. With geo(2) = 200 and geo(3) = 10
  // it is -200 / 20 = -10; a zero geo(3) gives 0.
  Finish(ipos, nhs, pro, eps, Div(-geo(2), 2.0f * geo(3)));
}

void SFDOBO(int ipos, SectionSpan, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  const Sec pro{spro, ipos};
  const float eps = numlb::kEpsSingle;
  const float IY = pro(4), IZ = pro(5);
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    SetParts(j, ipos, {1});
    const Point p = Coord(hscoor, j, ipos);
    // Shear is counted at chosen spots only: Qy at 2 and 6, Qz at 2, 4 and 6. Axial, torsion and
    // bending factors are set at all flagged spots.
    const bool sy = j == 2 || j == 6, sz = j == 2 || j == 4 || j == 6;
    SetFactors(j, ipos, 1,
               {Inv(pro(2), eps), sy ? Inv(pro(10), eps) : 0.0f, sz ? Inv(pro(11), eps) : 0.0f,
                Inv(pro(7), eps), std::fabs(IY) <= eps ? 0.0f : -p.z / IY,
                std::fabs(IZ) <= eps ? 0.0f : -p.y / IZ});
  }
  Finish(ipos, nhs, pro, eps, 0.0f);
}

void SFBARM(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan, FlagSpan icfl) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  const float HZ = geo(1), BT = geo(2), BB = geo(3);
  const float A = pro(2), IY = pro(4), IZ = pro(5), SY = pro(14), SZ = pro(15);
  // The trapezoid is split into two triangles, one on the bottom width with its centroid at a
  // third of the height and one on the top width at two thirds. HZ = 6, BT = 2 and BB = 4 give 48
  // / 18 = 2.667.
  const float zc = Div(BB * HZ / 2.0f * HZ / 3.0f + BT * HZ / 2.0f * 2.0f * HZ / 3.0f,
                       BB * HZ / 2.0f + BT * HZ / 2.0f);
  const float zt = HZ - zc;
  // Width at the height of the centroid, interpolated between bottom and top; 3.11 in the same
  // example. Hot spots 1 and 5 lie at this level.
  const float bc = Div(BT * zc, HZ) + Div(BB * (HZ - zc), HZ);
  const float bm = (BT + BB) / 2.0f;
  float T1 = 0.0f, T2 = 0.0f;
  // T2 serves the sides (spots 1 and 5), T1 the middles of top and bottom (3 and 7). The middle of
  // the longer side has the larger factor, and the other is cut to three quarters once the ratio
  // passes 2. HZ = 8 with mean width 2 gives T2 = 3.45 / 32 = 0.108 and T1 = 0.081.
  if (HZ > bm) {
    T2 = Div(3.0f * (1.0f + 0.6f * Div(bm, HZ)), HZ * bm * bm);
    T1 = HZ > 2.0f * bm ? 0.75f * T2 : T2;
  } else {
    T1 = Div(3.0f * (1.0f + 0.6f * Div(HZ, bm)), bm * HZ * HZ);
    T2 = bm > 2.0f * HZ ? 0.75f * T1 : T1;
  }
  const float a = Div(1.0f, A), qz = Div(SY, bm * IY), qy = Div(SZ, HZ * IZ);
  const float top = Div(-zt, IY), bot = Div(zc, IY);
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    SetParts(j, ipos, {1});
    std::array<float, 6> c{};
    // Corners carry axial force and bending but neither shear nor torsion. Spots past 8 get axial
    // force and both shears, without bending or torsion.
    switch (j) {
      case 1: c = {a, 0, qz, T2, 0, Div(-(bc / 2.0f), IZ)}; break;
      case 2: c = {a, 0, 0, 0, top, Div(-(BT / 2.0f), IZ)}; break;
      case 3: c = {a, qy, 0, T1, top, 0}; break;
      case 4: c = {a, 0, 0, 0, top, Div(BT / 2.0f, IZ)}; break;
      case 5: c = {a, 0, qz, T2, 0, Div(bc / 2.0f, IZ)}; break;
      case 6: c = {a, 0, 0, 0, bot, Div(BB / 2.0f, IZ)}; break;
      case 7: c = {a, qy, 0, T1, bot, 0}; break;
      case 8: c = {a, 0, 0, 0, bot, Div(-(BB / 2.0f), IZ)}; break;
      default: c = {a, qy, qz, 0, 0, 0}; break;
    }
    SetFactors(j, ipos, 1, c);
  }
  Finish(ipos, nhs, pro, kEpsBar, 0.0f);
}

void SFBOX(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  // Starts at 0, so the corner rule further down works only when the setting gives exactly 1.
  std::int32_t extreme = 0;
  setlb::DAGEIC("EXTREME FIBRE", extreme);
  const float HZ = geo(1), TY = geo(2), TB = geo(3), TT = geo(4), BY = geo(5);
  const float A = pro(2);
  const float hw = HZ - TT - TB;
  // Centroid height above the bottom edge as for the I-section, but with two webs.
  const float zc =
      Div(TT * BY * (HZ - TT / 2.0f) + 2.0f * TY * hw * (hw / 2.0f + TB) + TB * BY * TB / 2.0f, A);
  const float dt = hw + TB - zc;
  const float db = hw - dt;
  const float dtf = dt + TT / 2.0f;
  const float dbf = zc - TB / 2.0f;
  const float ew = (BY - TY) / 2.0f;
  const float bi = BY - 2.0f * TY;
  // Area enclosed by the mid-lines of the walls, for the closed-section torsion stress 1 / (2 t
  // Am). With HZ = 100, BY = 60 and walls of 10 it is 90 * 50 = 4500.
  const float Am = (HZ - TT / 2.0f - TB / 2.0f) * (BY - TY);
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    const Point p = Coord(hscoor, j, ipos);
    // Points on the outer faces are drawn in slightly so that rounding cannot push them out of
    // every range. This serves the choice of parts only; the factors use the true coordinates.
    const float ys = 0.9999f * p.y, zs = 0.9999f * p.z;
    // Parts 1 and 2 are the +y and -y webs, 3 the top and 4 the bottom flange. The single walls
    // are tested first, then the corner areas, which belong to a web and a flange. With the sizes
    // above, a spot at (30, 50) is tested at (29.997, 49.995), beyond the inner faces at 20 and
    // 40, and gets parts 1 and 3.
    if (Within(ys, bi / 2.0f, BY / 2.0f) && Within(zs, -db, dt)) SetParts(j, ipos, {1});
    else if (Within(ys, -BY / 2.0f, -bi / 2.0f) && Within(zs, -db, dt)) SetParts(j, ipos, {2});
    else if (Within(ys, -bi / 2.0f, bi / 2.0f) && Within(zs, dt, dt + TT)) SetParts(j, ipos, {3});
    else if (Within(ys, -bi / 2.0f, bi / 2.0f) && Within(zs, -zc, -db)) SetParts(j, ipos, {4});
    else if (bi / 2.0f < ys && ys <= BY / 2.0f && dt < zs && zs <= dt + TT) SetParts(j, ipos, {1, 3});
    else if (-BY / 2.0f <= ys && ys < -bi / 2.0f && dt < zs && zs <= dt + TT) SetParts(j, ipos, {2, 3});
    else if (bi / 2.0f < ys && ys <= BY / 2.0f && -zc <= zs && zs < -db) SetParts(j, ipos, {1, 4});
    else if (-BY / 2.0f <= ys && ys < -bi / 2.0f && -zc <= zs && zs < -db) SetParts(j, ipos, {2, 4});
    else safac.Nparts(j, ipos) = 0;
    const bool corner = extreme == 1 && (j == 3 || j == 7 || j == 11 || j == 15);
    for (int m = 1; m <= safac.Nparts(j, ipos); ++m) {
      const int part = safac.Part(m, j, ipos);
      float sz = 0.0f, tz = 0.0f, sy = 0.0f, ty = 0.0f, tt = 0.0f;
      // One web plus the strips of both flanges between Y and that web. The two flanges are taken
      // together, which is why the matching wall is TT + TB.
      const float flangeSy = HZ * TY * ew + (bi * bi / 4.0f - p.y * p.y) * (TT + TB) / 2.0f;
      switch (part) {
        case 1: sz = BY * TT * dtf + (dt * dt - p.z * p.z) * TY; tz = 2.0f * TY; sy = p.z * TY * ew; ty = TY; tt = 2.0f * TY; break;
        case 2: sz = BY * TT * dtf + (dt * dt - p.z * p.z) * TY; tz = 2.0f * TY; sy = -p.z * TY * ew; ty = TY; tt = 2.0f * TY; break;
        case 3: sz = p.y * TT * dtf; tz = TT; sy = flangeSy; ty = TT + TB; tt = 2.0f * TT; break;
        default: sz = -p.y * TB * dbf; tz = TB; sy = flangeSy; ty = TT + TB; tt = 2.0f * TB; break;
      }
      std::array<float, 6> c = {Div(1.0f, A), Div(sy, ty * pro(5)), Div(sz, tz * pro(4)), Div(1.0f, tt * Am),
                                Div(-p.z, pro(4)), Div(-p.y, pro(5))};
      // Shear and torsion are dropped at corner spots when extreme fibres are asked for; axial
      // force and bending stay.
      if (corner) c[1] = c[2] = c[3] = 0.0f;
      SetFactors(j, ipos, part, c);
    }
  }
  Finish(ipos, nhs, pro, numlb::kEpsSingle, 0.0f);
}

void SFCHAN(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  const float HZ = geo(1), TY = geo(2), BY = geo(3), TZ = geo(4);
  // Tells on which side the web lies: true puts it at positive y, and the y-ranges below are
  // mirrored to match.
  const bool k1 = std::lround(geo(8)) == 1;
  const float A = pro(2);
  const float hw = HZ - 2.0f * TZ;
  // Distance of the centroid from the back of the web. HZ = 100, BY = 50 and thicknesses of 10
  // give 58000 / 3600 = 16.1, so EI is 6.1 and EF, the distance to the flange tips, is 33.9.
  const float e = Div(2.0f * TZ * BY * BY + hw * TY * TY, 2.0f * A);
  const float a = HZ / 2.0f - TZ;
  const float ei = e - TY;
  const float ef = BY - e;
  const float df = a + TZ / 2.0f;
  const float ew = ei + TY / 2.0f;
  const float It = (2.0f * BY * TZ * TZ * TZ + hw * TY * TY * TY) / 3.0f;
  // The y-ranges of the flange outside the web and of the web itself, for either side. They meet
  // at the web's inner face.
  const float flo = k1 ? -ef : -ei, fhi = k1 ? ei : ef;
  const float wlo = k1 ? ei : -e, whi = k1 ? e : -ei;
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    const Point p = Coord(hscoor, j, ipos);
    const bool flange = Within(p.y, flo, fhi);
    const bool web = Within(p.y, wlo, whi);
    // The web's range without its inner face.
    const bool webOuter = k1 ? (wlo < p.y && p.y <= whi) : (wlo <= p.y && p.y < whi);
    // Parts 1 and 2 are the top and bottom flanges, 3 is the web. A spot where web and flange
    // overlap gets both parts, one outside every range gets none and so no factors.
    if (flange && Within(p.z, a, HZ / 2.0f)) SetParts(j, ipos, {1});
    else if (flange && Within(p.z, -HZ / 2.0f, -a)) SetParts(j, ipos, {2});
    else if (web && Within(p.z, -a, a)) SetParts(j, ipos, {3});
    else if (webOuter && a < p.z && p.z <= HZ / 2.0f) SetParts(j, ipos, {1, 3});
    else if (webOuter && -HZ / 2.0f <= p.z && p.z < -a) SetParts(j, ipos, {2, 3});
    else safac.Nparts(j, ipos) = 0;
    // Distance from the flange tips, which lie at -EF or +EF depending on the side of the web; the
    // flange's first moment is therefore zero at the tip.
    const float yy = k1 ? ef + p.y : ef - p.y;
    for (int m = 1; m <= safac.Nparts(j, ipos); ++m) {
      const int part = safac.Part(m, j, ipos);
      float sz = 0.0f, sy = 0.0f, t = 0.0f;
      if (part == 1 || part == 2) {
        sz = (part == 1 ? -1.0f : 1.0f) * TZ * yy * df;
        sy = TZ * (ef * ef - p.y * p.y) / 2.0f;
        t = TZ;
      } else {
        // One whole flange plus the web beyond Z. The web term vanishes at the flange and is
        // largest at mid-height.
        sz = TZ * BY * df + (hw * hw / 4.0f - p.z * p.z) * TY / 2.0f;
        sy = k1 ? -(TZ * BY * (e - BY / 2.0f) + (hw / 2.0f - p.z) * ew * TY)
                : -(TZ * BY * (BY / 2.0f - e) - (hw / 2.0f - p.z) * ew * TY);
        t = TY;
      }
      SetFactors(j, ipos, part, WallFactors(pro, p, sy, sz, t, Div(t, It)));
    }
  }
  Finish(ipos, nhs, pro, numlb::kEpsSingle, 0.0f);
}

void SFIORH(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  IFactors(ipos, sgeo, spro, nhs, hscoor, icfl, false);
}

void SFUSYI(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl) {
  IFactors(ipos, sgeo, spro, nhs, hscoor, icfl, true);
}

void SFLSEC(int ipos, SectionSpan sgeo, SectionSpan spro, int nhs, SectionSpan hscoor, FlagSpan icfl,
            std::int32_t& istat) {
  const Sec geo{sgeo, ipos}, pro{spro, ipos};
  // A web on the positive y side is refused before anything in safac is touched; the negative
  // status tells FRCSTR to report it.
  if (static_cast<int>(std::trunc(geo(7))) == 1) {
    istat = -1;
    return;
  }
  istat = 0;
  const float HZ = geo(1), TY = geo(2), BY = geo(3), TZ = geo(4);
  const float A = pro(2), IX = pro(3), IY = pro(4), IZ = pro(5), IYZ = pro(6);
  const float hv = HZ - TZ;
  // Centroid from the bottom edge and from the back of the upright leg. HZ = 100, BY = 60 and
  // thicknesses of 10 give zc = 52500 / 1500 = 35 and yc = 45000 / 3000 = 15.
  const float zc = Div(TY * hv * (hv / 2.0f + TZ) + TZ * BY * TZ / 2.0f, A);
  const float yc = Div(hv * TY * TY + TZ * BY * BY, 2.0f * A);
  const float D = IY * IZ - IYZ * IYZ;
  for (int j = 1; j <= Points(nhs); ++j) {
    if (!Flagged(icfl, j, ipos)) continue;
    const Point p = Coord(hscoor, j, ipos);
    // Part 1 is the bottom leg, part 2 the upright one; the corner they share gets both.
    if (Within(p.y, -(yc - TY), BY - yc) && Within(p.z, -zc, -(zc - TZ))) SetParts(j, ipos, {1});
    else if (Within(p.y, -yc, -(yc - TY)) && Within(p.z, -(zc - TZ), HZ - zc)) SetParts(j, ipos, {2});
    else if (-yc <= p.y && p.y < -(yc - TY) && -zc <= p.z && p.z < -(zc - TZ)) SetParts(j, ipos, {1, 2});
    else safac.Nparts(j, ipos) = 0;
    for (int m = 1; m <= safac.Nparts(j, ipos); ++m) {
      const int part = safac.Part(m, j, ipos);
      float sz = 0.0f, sy = 0.0f, t = 0.0f;
      if (part == 1) {
        // First moment of the leg between the point and its free end, zero at that end. In the
        // example it is -45 * 10 * 30 = -13500 at y = 0.
        sz = -(BY - yc - p.y) * TZ * (zc - TZ / 2.0f);
        sy = TZ * ((BY - yc) * (BY - yc) - p.y * p.y) / 2.0f;
        t = TZ;
      } else {
        sz = TY * ((HZ - zc) * (HZ - zc) - p.z * p.z) / 2.0f;
        sy = -(HZ - zc - p.z) * TY * (yc - TY / 2.0f);
        t = TY;
      }
      // An angle has a product of inertia, so each shear force draws on both first moments. With
      // IYZ = 0, D is IY * IZ and the terms fall back to S / (t I) as in WallFactors. A zero D
      // gives zero shear and bending factors.
      SetFactors(j, ipos, part,
                 {Div(1.0f, A), Div(IY * sy - IYZ * sz, t * D), Div(IZ * sz - IYZ * sy, t * D), Div(t, IX),
                  Div(-(IZ * p.z - IYZ * p.y), D), Div(-(IY * p.y - IYZ * p.z), D)});
    }
  }
  Finish(ipos, nhs, pro, numlb::kEpsSingle, 0.0f);
}

void FRCSTR(ds::DsTexts sectyp, SectionSpan sgeo, SectionSpan spro, int npos, FlagSpan nhspos,
            SectionSpan hscoor, FlagSpan icfl, std::int32_t& istat) {
  using Routine = void (*)(int, SectionSpan, SectionSpan, int, SectionSpan, FlagSpan);
  struct Entry {
    std::string_view type;
    Routine routine;
  };
  // GLSECR has no routine in the table because SFLSEC takes a status argument and does not fit the
  // common signature. The null entry keeps it apart from an unknown type, which is not found at
  // all.
  static constexpr Entry kTable[] = {
      {"GBEAMG", SFGENB}, {"GBOX", SFBOX},   {"GCHANR", SFCHAN}, {"GIORHR", SFIORH}, {"GLSECR", nullptr},
      {"GPIPE", SFPIPE},  {"GUSYI", SFUSYI}, {"GDOBO", SFDOBO},  {"GBARM", SFBARM},
  };
  safac.npossf = npos;
  // ISTAT carries a request in and a status out: 102 on entry means position 2 only, 100 or less
  // means all positions. It has to be read before it is reset.
  const int single = istat > 100 ? istat - 100 : 0;
  istat = 0;
  for (int p = 1; p <= std::min(npos, session::kMaxPositions); ++p) {
    if (single != 0 && p != single) continue;
    const std::size_t len = static_cast<std::size_t>(sectyp.len);
    // The type names stand one after another in fields of fixed length, without separators.
    const std::string_view type(sectyp.chars.data() + static_cast<std::size_t>(p - 1) * len, len);
    const int nhs = nhspos[static_cast<std::size_t>(p - 1)];
    const Entry* found = nullptr;
    for (const Entry& e : kTable)
      if (strlib::EqualFixed(type, e.type)) found = &e;
    if (found != nullptr && found->routine != nullptr) {
      found->routine(p, sgeo, spro, nhs, hscoor, icfl);
      continue;
    }
    if (found != nullptr) {
      SFLSEC(p, sgeo, spro, nhs, hscoor, icfl, istat);
      // Zero means the factors were set. A refused position, like an unknown type below, ends the
      // whole run with -1, so later positions are not worked out.
      if (istat >= 0) continue;
      notika::MSGPUT("Force to stress transformation is not available");
      notika::MSGPUT("for section type $$$$$$$$ with web located in");
      notika::MSGFTX(type);
      notika::MSGPUT("positive local y-direction");
      notika::MSGUSE(0);
      istat = -1;
      return;
    }
    notika::MSGPUT("Force to stress transformation is not available");
    notika::MSGPUT("for section type $$$$$$$$ in position $$");
    notika::MSGFTX(type);
    notika::MSGFIN(p);
    notika::MSGUSE(0);
    istat = -1;
    return;
  }
}

}  // namespace kolvanter::stress
