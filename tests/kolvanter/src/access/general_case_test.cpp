// The geometry and combination formulas of the access layer in their
// general case: a joint away from the origin, an inclined chord, braces at
// angles that are no multiple of 45 degrees, eccentricities that differ
// between the two ends of a member, planes and phases off the axes.  Every
// expected value is worked out here in double precision by another route
// than the routine's own.
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "tests/kolvanter/src/access/access_fixture.h"

namespace acctest {
namespace {

using D3 = std::array<double, 3>;

constexpr double kPiD = 3.14159265358979323846;

D3 Add(const D3& a, const D3& b, double f = 1.0) { return {a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2]}; }
double DotD(const D3& a, const D3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
D3 CrossD(const D3& a, const D3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
D3 UnitD(const D3& a) {
  const double l = std::sqrt(DotD(a, a));
  return {a[0] / l, a[1] / l, a[2] / l};
}
std::array<float, 3> F3(const D3& a) {
  return {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])};
}

// ---- angle between two vectors, signed distance from a plane -------------------------

TEST(GeneralGeometry, AngleAtAPointAwayFromTheOrigin) {
  // The angle from atan2(|p x q|, p.q), not from the arc cosine.
  const D3 p0 = {1.5, -2.0, 0.5};
  const D3 p = {2, 3, 6};
  const D3 qs[] = {{6, 2, 3}, {-3, 6, -2}, {-1, -4, 2.5}, {-2.1, -2.9, -6.05}, {0.3, 0.2, 0.8}};
  for (const D3& q : qs) {
    const double want = std::atan2(std::sqrt(DotD(CrossD(p, q), CrossD(p, q))), DotD(p, q)) * 180.0 / kPiD;
    const auto a = F3(p0), b = F3(Add(p0, p)), c = F3(Add(p0, q));
    EXPECT_NEAR(kolvanter::access::VECANG(a, b, c), want, 2e-3) << q[0] << " " << q[1] << " " << q[2];
    // The angle does not depend on which vector comes first.
    EXPECT_NEAR(kolvanter::access::VECANG(a, c, b), want, 2e-3) << q[0] << " " << q[1] << " " << q[2];
  }
}

TEST(GeneralGeometry, SignedDistanceFromAnInclinedPlane) {
  // The plane 2x + 3y + 6z = 14, its normal of length 7 not made a unit:
  // the distance is (N.p - 14) / 7.
  const std::array<float, 4> plane = {2, 3, 6, 14};
  struct Case {
    std::array<float, 3> p;
    float want;
  } cases[] = {
      {{1, 2, 3}, 12.0f / 7.0f},     // N.p = 26
      {{-1, 0.5f, 1}, -8.5f / 7.0f}, // N.p = 5.5
      {{1, 2, 1}, 0.0f},             // on the plane
      {{4, -3, 1.5f}, -6.0f / 7.0f}, // N.p = 8
  };
  for (const Case& c : cases) {
    float d = 99.0f;
    kolvanter::access::SGNDST(c.p, plane, d);
    EXPECT_NEAR(d, c.want, 1e-5) << c.p[0] << " " << c.p[1] << " " << c.p[2];
  }
}

// ---- complex combination at a general phase ----------------------------------------------

TEST(GeneralCombination, EveryLayoutAtPhasesOffTheAxes) {
  // Two values (3 + 4i, -1.5 + 2.5i) times 1.7 at the phase, as complex
  // numbers, added into a sum that already holds values.
  const std::complex<double> z[] = {{3.0, 4.0}, {-1.5, 2.5}};
  const float factor = 1.7f;
  const std::array<float, 4> start = {0.25f, -0.5f, 1.0f, 2.0f};
  for (double deg : {30.0, 125.0, -70.0, 200.0}) {
    const float phase = static_cast<float>(deg * kPiD / 180.0);
    const std::complex<double> turn = std::polar(1.0, deg * kPiD / 180.0) * static_cast<double>(factor);
    for (std::int32_t in = 0; in <= 2; ++in) {
      std::array<float, 4> rin{};
      for (std::size_t k = 0; k < 2; ++k) {
        const float re = static_cast<float>(z[k].real()), im = static_cast<float>(z[k].imag());
        if (in == 1) {
          rin[2 * k] = re;
          rin[2 * k + 1] = im;
        } else {
          rin[k] = re;
          if (in == 2) rin[2 + k] = im;
        }
      }
      for (std::int32_t out = 0; out <= 2; ++out) {
        SCOPED_TRACE(::testing::Message() << deg << " degrees, layout " << in << " to " << out);
        std::array<float, 4> rout = start;
        std::int32_t st = 9;
        kolvanter::access::CMBADD(2, in, rin, factor, phase, out, rout, st);
        EXPECT_EQ(st, 0);
        std::array<double, 4> want = {start[0], start[1], start[2], start[3]};
        for (std::size_t k = 0; k < 2; ++k) {
          const std::complex<double> w = (in == 0 ? std::complex<double>(z[k].real(), 0.0) : z[k]) * turn;
          if (out == 1) {
            want[2 * k] += w.real();
            want[2 * k + 1] += w.imag();
          } else {
            want[k] += w.real();
            if (out == 2) want[2 + k] += w.imag();
          }
        }
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(rout[k], want[k], 2e-5) << k;
      }
    }
  }
}

// ---- section forces from the end-1 forces and the element loads --------------------------

// The section forces at X by the equilibrium of the piece 0..X, the line
// loads integrated numerically (Simpson, fine enough to be exact for a
// linear load): N and Qz fall by the load, Qy rises, My = My1 - Qz1 x plus
// the moments of the z loads, Mz = Mz1 + Qy1 x plus those of the y loads.
std::array<double, 6> Equilibrium(const std::array<float, 6>& f1, double x, double le,
                                  const std::vector<kolvanter::access::PointLoad>& points,
                                  const std::vector<kolvanter::access::LineLoad>& lines, bool imaginary) {
  std::array<double, 6> f = {f1[0], f1[1], f1[2], f1[3], f1[4], f1[5]};
  f[4] -= f1[2] * x;
  f[5] += f1[1] * x;
  for (const auto& p : points) {
    if (!(p.x >= 0.0f && p.x < x)) continue;
    const auto& v = imaginary ? p.pi : p.p;
    const bool atEnd1 = p.x < 1e-12f;
    const double arm = atEnd1 ? x - le / 200.0 : x - p.x, share = atEnd1 ? 0.5 : 1.0;
    f[0] -= share * v[0];
    f[1] += share * v[1];
    f[2] -= share * v[2];
    f[4] += share * v[2] * arm;
    f[5] += share * v[1] * arm;
  }
  for (const auto& l : lines) {
    const auto& qs = imaginary ? l.qsi : l.qs;
    const auto& qe = imaginary ? l.qei : l.qe;
    const double a = l.x1, b = std::min<double>(l.x2, x);
    if (!(a < b)) continue;
    const int n = 2000;
    const double h = (b - a) / n;
    for (int i = 0; i <= n; ++i) {
      const double s = a + h * i, w = (i == 0 || i == n) ? 1.0 : (i % 2 ? 4.0 : 2.0);
      const double t = (s - l.x1) / (l.x2 - l.x1);
      std::array<double, 3> q{};
      for (std::size_t k = 0; k < 3; ++k) q[k] = qs[k] + (qe[k] - qs[k]) * t;
      const double g = w * h / 3.0;
      f[0] -= g * q[0];
      f[1] += g * q[1];
      f[2] -= g * q[2];
      f[4] += g * q[2] * (x - s);
      f[5] += g * q[1] * (x - s);
    }
  }
  return f;
}

TEST(GeneralLoadForces, TrapezoidalLoadsThatChangeSignAndOffEndPointLoads) {
  const float le = 5.0f;
  kolvanter::access::ElementLoads loads;
  // A load from 0.8 to 3.0 that changes sign in all three directions, a
  // second one with no sign change, and point loads at 1.3 and at end 1.
  kolvanter::access::LineLoad a;
  a.x1 = 0.8f;
  a.x2 = 3.0f;
  a.qs = {0.5f, 1.5f, -2.0f};
  a.qe = {-0.3f, -1.0f, 4.0f};
  a.qsi = {-0.2f, 0.7f, 1.1f};
  a.qei = {0.6f, -1.4f, 0.9f};
  loads.lines.push_back(a);
  kolvanter::access::LineLoad b;
  b.x1 = 2.1f;
  b.x2 = 4.6f;
  b.qs = {0.0f, 0.8f, 1.2f};
  b.qe = {0.0f, 0.3f, 2.7f};
  b.qsi = {0.1f, -0.4f, -0.6f};
  b.qei = {0.1f, -0.9f, 0.2f};
  loads.lines.push_back(b);
  loads.points.push_back({1.3f, {0.4f, -0.9f, 1.7f}, {0.3f, 0.5f, -0.8f}});
  loads.points.push_back({0.0f, {0.2f, 1.2f, -0.6f}, {-0.1f, 0.4f, 0.7f}});
  const std::array<float, 12> f1 = {1.2f, -2.3f, 3.4f, 0.7f, -1.1f, 2.6f,
                                    -0.4f, 0.9f, 1.6f, -0.3f, 0.8f, -1.9f};
  // Positions inside the first load before its zero, past its zeros,
  // inside both loads and beyond every load.
  for (float x : {1.0f, 2.2f, 2.7f, 3.6f, 4.9f}) {
    SCOPED_TRACE(x);
    const float xi = 2.0f * x / le - 1.0f;
    std::array<float, 12> out{};
    kolvanter::access::LODFRC(1, f1, xi, le, loads, out);
    for (int part = 0; part < 2; ++part) {
      std::array<float, 6> g{};
      std::copy_n(f1.begin() + 6 * part, 6, g.begin());
      const double xd = le * (static_cast<double>(xi) + 1.0) / 2.0;
      const auto want = Equilibrium(g, xd, le, loads.points, loads.lines, part == 1);
      for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(out[6 * static_cast<std::size_t>(part) + k], want[k], 2e-4) << part << " " << k;
    }
  }
}

// ---- brace footprint and angles at an inclined chord ------------------------------------

// A chord from joint J0 at (3, -2, 5) along (2, 1, -2) / 3, braces leaving
// J0 in the plane of the chord and m = (1, -2, 0) / sqrt 5 at an angle to
// it.  Every member's working points are moved by eccentricities that
// differ between its two ends; the far joints are placed so that the
// direction from working point to working point is the one wanted.
class InclinedChord : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("   CHORD", dc, 0.05f);
    Tube("   BRACE", db, 0.02f);
    j0 = Joint("      J0", F3(p0));
    // End 1 of the chord at J0.
    const D3 e1 = {0.05, -0.03, 0.02}, e2 = {-0.05, 0.1, 0.0};
    chord = Member("      CH", j0, Joint("      JC", F3(Add(Add(Add(p0, e1), e2, -1.0), uc, 12.0))),
                   {{1, 12, "   CHORD", "    S355"}}, {1, 1});
    Ecc(chord, e1, e2);
  }

  // Eccentricity records of the two ends of member M.
  void Ecc(std::int32_t m, const D3& e1, const D3& e2) {
    const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
    std::array<std::int32_t, 2> ids{};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
      std::int32_t rec = -1, st = 0;
      ds::DERECV(vec.tab, 1, sizes, fields, rec, st);
      ASSERT_EQ(st, 0);
      ids[k] = ++eccs;
      dbx::PutInt(num, rec, ids[k]);
      std::array<float, 3> v = F3(k == 0 ? e1 : e2);
      std::int32_t n = 3;
      ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, v, 3, n);
    }
    SetInts("MEM.ECC", m, {ids[0], ids[1]});
  }

  // A brace at DEG degrees to the chord whose working point at J0 lies
  // A along the chord, B across it in the joint plane and C out of the
  // plane from the chord's; its end 2 is at J0 when AT2.
  std::int32_t Brace(double deg, double a, double b, double c, bool at2) {
    const double r = deg * kPiD / 180.0;
    const D3 ub = Add(D3{uc[0] * std::cos(r), uc[1] * std::cos(r), uc[2] * std::cos(r)}, m, std::sin(r));
    const D3 atJ0 = Add(Add(Add(chordEcc, uc, a), m, b), n, c), far = {0.1, 0.2, -0.1};
    // The far joint: its working point 6 along UB from the one at J0.
    const D3 pf = Add(Add(Add(p0, atJ0), far, -1.0), ub, 6.0);
    const std::string name = strlib::Padded("B" + std::to_string(++count), 8);
    const std::int32_t jf = Joint(name, F3(pf));
    const std::int32_t br = Member(name, at2 ? jf : j0, at2 ? j0 : jf, {{10 + count, 6, "   BRACE", "    S355"}},
                                   at2 ? std::array<std::int32_t, 2>{0, 2} : std::array<std::int32_t, 2>{2, 0});
    if (at2)
      Ecc(br, far, atJ0);
    else
      Ecc(br, atJ0, far);
    return br;
  }

  const D3 p0 = {3.0, -2.0, 5.0};
  const D3 uc = {2.0 / 3.0, 1.0 / 3.0, -2.0 / 3.0};
  const D3 m = UnitD({1.0, -2.0, 0.0});
  const D3 n = CrossD(uc, m);  // the normal of the joint plane, unit(uc x ub)
  const D3 chordEcc = {0.05, -0.03, 0.02};
  const float dc = 1.0f, db = 0.5f;
  std::int32_t j0 = 0, chord = 0, count = 0, eccs = 0;
};

TEST_F(InclinedChord, FootprintOfEccentricBraces) {
  // c = eax + (DC/2 - em) / tan(theta); the edges c +- (DB/2) / sin(theta);
  // eax, em, en the offsets A, B, C of the brace's working point.
  struct Case {
    double deg, a, b, c;
    bool at2;
    std::int32_t status;
  } cases[] = {
      {50, 0.07, 0.04, 0.02, false, 0},  {50, 0.07, 0.04, 0.02, true, 0},
      {128, -0.11, 0.09, -0.03, true, 0}, {35, 0.0, -0.12, 0.05, false, 0},
      {72, 0.15, 0.06, 0.3, false, 1},    {72, 0.15, 0.06, -0.3, true, 1},
      {90, 0.13, -0.2, 0.01, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.deg << " degrees, end " << (k.at2 ? 2 : 1));
    const std::int32_t br = Brace(k.deg, k.a, k.b, k.c, k.at2);
    std::array<float, 2> out = {9, 9};
    std::int32_t st = 0;
    kolvanter::access::MEMJGE(br, chord, j0, db, dc, out, st);
    EXPECT_EQ(st, k.status);
    const double t = k.deg * kPiD / 180.0;
    const double c = k.deg == 90 ? k.a : k.a + (dc / 2.0 - k.b) / std::tan(t);
    const double half = db / 2.0 / std::sin(t);
    EXPECT_NEAR(out[0], c + half, 2e-4);
    EXPECT_NEAR(out[1], c - half, 2e-4);
    // The angle between the two as the joint sees it.
    float cosine = 9.0f;
    kolvanter::access::GTMANG(br, chord, j0, cosine);
    EXPECT_NEAR(cosine, std::cos(t), 2e-5);
    kolvanter::access::GTMANG(chord, br, j0, cosine);
    EXPECT_NEAR(cosine, std::cos(t), 2e-5);
  }
}

// ---- the turn of a brace's axes against the chord --------------------------------------

TEST(GeneralBraceAngles, TurnOfTheYAxisAboutTheBraceAxis) {
  // Brace axis a at THETA to the chord axis c, both off every global axis;
  // the brace's y axis turned PHI about a from the joint-plane normal
  // n = unit(a x c) towards a x n, so that n x y = sin(PHI) a: the full
  // turn 0 to 2 pi, in every quadrant.
  const D3 c = UnitD({1.0, 2.0, 2.0});
  const D3 w = UnitD(CrossD(c, {0.3, -0.5, 0.8}));  // across the chord
  for (double theta : {25.0, 63.0, 117.0, 160.0}) {
    const double t = theta * kPiD / 180.0;
    const D3 a = Add(D3{c[0] * std::cos(t), c[1] * std::cos(t), c[2] * std::cos(t)}, w, std::sin(t));
    const D3 nn = UnitD(CrossD(a, c));
    const D3 mm = CrossD(a, nn);  // with nn and a a right-handed triple (nn, mm, a)
    for (double phi : {20.0, 110.0, 200.0, 290.0, 345.0}) {
      SCOPED_TRACE(::testing::Message() << theta << " " << phi);
      const double p = phi * kPiD / 180.0;
      const D3 y = Add(D3{nn[0] * std::cos(p), nn[1] * std::cos(p), nn[2] * std::cos(p)}, mm, std::sin(p));
      std::array<float, 12> cb{}, cc{};
      const auto fa = F3(a), fy = F3(y), fc = F3(c);
      std::copy(fa.begin(), fa.end(), cb.begin());
      std::copy(fy.begin(), fy.end(), cb.begin() + 3);
      std::copy(fc.begin(), fc.end(), cc.begin());
      float th = 9.0f, ph = 9.0f;
      kolvanter::access::BRCPHI(cb, cc, th, ph);
      const double acute = theta > 90.0 ? 180.0 - theta : theta;
      EXPECT_NEAR(th, acute * kPiD / 180.0, 1e-4);
      // Angles near a full turn compare modulo 2 pi.
      const double diff = std::remainder(static_cast<double>(ph) - p, 2.0 * kPiD);
      EXPECT_NEAR(diff, 0.0, 2e-4) << ph;
    }
  }
}


// ---- the position of a brace around an inclined chord --------------------------------

// A chord at joint J (-2.5, 4, 7.5) whose local axes are x = (1, -2, 2) / 3,
// y = (2, 1, 0) / sqrt 5 and z = x cross y, and braces around it.  Seen from
// the joint the chord's axes are (x, y, z) when its end 1 is there and all
// three turned round, (-x, -y, -z), when its end 2 is; a brace at THETA
// from the chord's axis and PSI around it, from y' towards z', then leaves
// the joint along cos(THETA) x' + sin(THETA) (cos(PSI) y' + sin(PSI) z').
class AroundTheChord : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    Material("    S355");
    Tube("   CHORD", 1.2f, 0.05f);
    Tube("   BRACE", 0.5f, 0.02f);
  }
  // The chord at a new joint; its end 2 there when AT2.
  void Chord(bool at2) {
    j = Joint(strlib::Padded("J" + std::to_string(++count), 8), F3(p));
    const D3 far = Add(p, cx, at2 ? -10.0 : 10.0);
    const std::int32_t jf = Joint(strlib::Padded("C" + std::to_string(count), 8), F3(far));
    chord = Member(strlib::Padded("C" + std::to_string(count), 8), at2 ? jf : j, at2 ? j : jf,
                   {{1, 10, "   CHORD", "    S355"}}, {1, 1});
    Axes(chord, cx, cy);
    SetInts("JNT.CHO", j, {chord, -1});
    sign = at2 ? -1.0 : 1.0;
  }
  // A brace at THETA and PSI (degrees) from the joint; its end 2 there when AT2.
  std::int32_t Brace(double theta, double psi, bool at2) {
    const double t = theta * kPiD / 180.0, q = psi * kPiD / 180.0;
    const D3 cz = CrossD(cx, cy);
    const D3 x = {sign * cx[0], sign * cx[1], sign * cx[2]}, y = {sign * cy[0], sign * cy[1], sign * cy[2]},
             z = {sign * cz[0], sign * cz[1], sign * cz[2]};
    const D3 round = Add(D3{y[0] * std::cos(q), y[1] * std::cos(q), y[2] * std::cos(q)}, z, std::sin(q));
    const D3 u = Add(D3{x[0] * std::cos(t), x[1] * std::cos(t), x[2] * std::cos(t)}, round, std::sin(t));
    const std::string name = strlib::Padded("B" + std::to_string(++count), 8);
    const std::int32_t jf = Joint(name, F3(Add(p, u, 5.0)));
    const std::int32_t b = Member(name, at2 ? jf : j, at2 ? j : jf, {{2, 5, "   BRACE", "    S355"}},
                                  at2 ? std::array<std::int32_t, 2>{0, 2} : std::array<std::int32_t, 2>{2, 0});
    // Local x from end 1 to end 2; any y across it.
    const D3 bx = at2 ? D3{-u[0], -u[1], -u[2]} : u;
    Axes(b, bx, UnitD(CrossD(bx, {0.3, 0.4, -0.2})));
    SetInts("MEM.CHO", b, at2 ? std::vector<std::int32_t>{-1, chord} : std::vector<std::int32_t>{chord, -1});
    return b;
  }
  static void Axes(std::int32_t m, const D3& x, const D3& y) {
    const D3 z = CrossD(x, y);
    const auto a = F3(x), b = F3(y), c = F3(z);
    Cosines(m, {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
  }

  const D3 p = {-2.5, 4.0, 7.5};
  const D3 cx = {1.0 / 3.0, -2.0 / 3.0, 2.0 / 3.0};
  const D3 cy = UnitD({2.0, 1.0, 0.0});
  double sign = 1.0;
  std::int32_t j = 0, chord = 0, count = 0;
};

TEST_F(AroundTheChord, AngleFromTheChordAndPositionAroundIt) {
  struct Case {
    bool chordAt2, braceAt2;
    double theta, psi;
  } const cases[] = {
      {false, false, 40, 25},  {false, true, 63, 140},  {true, false, 118, -70},
      {true, true, 35, -155},  {false, false, 75, 200}, {true, false, 52, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.theta << " " << c.psi << " " << c.chordAt2 << c.braceAt2);
    Chord(c.chordAt2);
    const std::int32_t b = Brace(c.theta, c.psi, c.braceAt2);
    float phi = 9, theta = 9, psi = 9;
    kolvanter::access::BRCANG(j, b, chord, phi, theta, psi);
    const double acute = c.theta > 90.0 ? 180.0 - c.theta : c.theta;
    EXPECT_NEAR(theta, acute * kPiD / 180.0, 2e-5);
    EXPECT_NEAR(std::remainder(static_cast<double>(psi) - c.psi * kPiD / 180.0, 2.0 * kPiD), 0.0, 2e-5);
  }
}

TEST_F(AroundTheChord, NearAndFarBracesOfAnInclinedChord) {
  // Around the chord from the brace classified: 10 degrees on (near, in its
  // plane), 180 degrees on (far) and 95 degrees on (out of plane): a K
  // joint with a far brace.
  Chord(true);
  const std::int32_t b1 = Brace(48, 25, false), b2 = Brace(61, 35, true), far = Brace(55, 205, false),
                     out = Brace(70, 120, true);
  for (std::int32_t b : {b1, b2, far, out}) {
    std::string jdf = strlib::Padded("GEOMETRY", 8) + strlib::Padded("GEOMETRY", 8);
    std::int32_t n = 2, nc = 8;
    const dbx::Fld f = dbx::Resolve("MEM.JDF");
    ds::DSCA01(ds::JPUT, f.tab, b, f.fld, ds::DsTexts{jdf, 8}, 2, n, nc);
  }
  std::array<std::int32_t, 80> braces{}, classes{};
  std::array<float, 80> aux{}, thetas{}, phis{};
  std::string types(3 * 3, '?');
  std::array<float, 3> weights{};
  std::int32_t nb = 0, ntyp = 0;
  kolvanter::access::JCLASS(j, b1, nb, braces, classes, aux, thetas, phis, 15.0f * static_cast<float>(kPiD / 180.0),
                    ntyp, ds::DsTexts{types, 3}, weights);
  ASSERT_EQ(nb, 4);
  EXPECT_EQ(std::vector<std::int32_t>(braces.begin(), braces.begin() + 4), (std::vector<std::int32_t>{b1, b2, far, out}));
  EXPECT_EQ(std::vector<std::int32_t>(classes.begin(), classes.begin() + 4), (std::vector<std::int32_t>{1, 2, 4, 0}));
  ASSERT_EQ(ntyp, 1);
  EXPECT_EQ(types.substr(0, 3), "K  ");
  EXPECT_EQ(weights[0], 100.0f);
  EXPECT_NEAR(thetas[1], 61.0 * kPiD / 180.0, 2e-5);
}

}  // namespace
}  // namespace acctest
