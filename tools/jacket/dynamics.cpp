// The dynamic results of a generated jacket: the waves of a deterministic
// fatigue run, the transfer functions of a stochastic one, the load
// histories of a time-history one and the eigen modes of an earthquake
// run, all from the one frame of the jacket.
//
// Masses: those of the dead load's steel and topsides, lumped at the
// nodes in the three directions of translation, and across the members
// below the still water the added mass of the water they displace
// (Ca 1.0); the rotations carry no mass.  Modes: the lowest eigenpairs of
// K x = w^2 M x by subspace iteration with the factors of K, normalised
// to x' M x = 1, so that the modal load factor of direction r is x' M r
// and its square the effective modal mass.
//
// Waves: linear deep-water waves (k = w^2 / g).  Each member is cut below
// the still water into strips of at most 2 m; a strip takes the particle
// motion at its middle, across the member, by Morison's equation (inertia
// Cm 2.0, drag Cd 0.7), and hands its force to the member's two nodes in
// the ratio of its distances from them.  The frequency-domain cases and
// the time histories are linear (inertia only) and dynamic: the steady
// response at the frequency w is the static response to its load plus,
// for every mode j computed, the dynamic part the static one misses,
//   u = K^-1 F + sum_j x_j (x_j' F) (1 / (w_j^2 - w^2 + 2 i z w_j w) - 1 / w_j^2),
// with z = 2 % of critical damping, so that a transfer function peaks at
// the natural frequencies that its wave reaches.  The deterministic waves
// add the drag and are solved quasi-statically, step by step.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "startup/text/strlib.h"
#include "startup/text/txtfix.h"
#include "tools/jacket/frame.h"

namespace jacket::detail {

namespace {

constexpr double kDamping = 0.02;
constexpr double kInertia = 2.0;       // Morison inertia coefficient
constexpr double kDrag = 0.7;          // Morison drag coefficient
constexpr double kAddedMass = 1.0;     // added-mass coefficient
constexpr double kStrip = 2.0;         // longest strip of a member below the water, m
constexpr double kLowestFrequency = 0.2;  // rad/s
constexpr double kStep = 0.5;          // time step of the time histories, s
// The modes that serve the steady responses when fewer are written.
constexpr int kResponseModes = 6;

using Complex = std::complex<double>;

// A whole number written in WIDTH digits with leading zeros.
std::string Digits(int value, std::size_t width) {
  std::string s = *strlib::TxtFromInt(value);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// VALUE with DECIMALS decimals, without blanks.
std::string Fixed(double value, int decimals) {
  char out[24];
  int length = 0;
  const std::string format = "(F20." + *strlib::TxtFromInt(decimals) + ")";
  strlib::TXTREA(static_cast<float>(value), "L", format, 0, out, 20, length);
  return std::string(strlib::Trimmed(std::string_view(out, static_cast<std::size_t>(length))));
}

std::string Degrees(double degrees) {
  return std::fabs(degrees - std::round(degrees)) < 1e-9 ? *strlib::TxtFromInt(static_cast<int>(std::lround(degrees)))
                                                          : Fixed(degrees, 2);
}

double Heading(int d, int count) { return 360.0 * d / count; }
float Radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180); }

// A strip of a member below the still water: its two nodes (0-based)
// with their shares, its middle, its length, the member's diameter and
// axis, and the depths of its two ends.
struct Strip {
  std::size_t n1, n2;
  double w1, w2;
  Vec at;
  double length, diameter;
  Vec axis;
  double z1, z2;
};

// The mean of e^(kz) over the depths of strip S: the particle motion of a
// wave of wave number K decays fast below the surface, faster than a
// strip's middle could tell.
double Decay(const Strip& s, double k) {
  const double dz = s.z2 - s.z1;
  if (std::fabs(k * dz) < 1e-6) return std::exp(k * s.at[2]);
  return (std::exp(k * s.z2) - std::exp(k * s.z1)) / (k * dz);
}

std::vector<Strip> Strips(const Description& d) {
  std::vector<Strip> strips;
  for (const Element& e : d.elements) {
    const Vec a = d.nodes[static_cast<std::size_t>(e.n1 - 1)].x, b = d.nodes[static_cast<std::size_t>(e.n2 - 1)].x;
    const Vec span = Minus(b, a);
    const double L = std::sqrt(Dot(span, span));
    // The part of the member below the water, as parameters s0 < s1 of a + s (b - a).
    double s0 = 0, s1 = 1;
    if (a[2] > 0 && b[2] > 0) continue;
    if (a[2] > 0) s0 = a[2] / (a[2] - b[2]);
    if (b[2] > 0) s1 = a[2] / (a[2] - b[2]);
    const int pieces = std::max(1, static_cast<int>(std::ceil((s1 - s0) * L / kStrip)));
    for (int k = 0; k < pieces; ++k) {
      const double s = s0 + (s1 - s0) * (k + 0.5) / pieces, half = (s1 - s0) / pieces / 2;
      strips.push_back({static_cast<std::size_t>(e.n1 - 1), static_cast<std::size_t>(e.n2 - 1), 1 - s, s,
                        Plus(a, Scaled(span, s)), (s1 - s0) * L / pieces,
                        d.pipes[static_cast<std::size_t>(e.section - 1)].dy, Scaled(span, 1 / L),
                        a[2] + span[2] * (s - half), a[2] + span[2] * (s + half)});
    }
  }
  return strips;
}

// The direction a wave from HEADING (degrees) travels in.  A described
// frame's waves come from their heading; a generated jacket's files keep
// the push towards it that their readers were made on.
Vec Travel(const Description& d, double heading) {
  const double theta = heading * std::numbers::pi / 180;
  const Vec towards{std::cos(theta), std::sin(theta), 0};
  return d.nodalResults ? Scaled(towards, -1.0) : towards;
}

// The part of the horizontal direction TO across a member of axis T.
Vec Across(const Vec& to, const Vec& t) { return Minus(to, Scaled(t, Dot(to, t))); }

// The mass of each equation of the frame: steel and topsides on every
// translation, the added mass of the strips on the horizontal ones.
// The added mass of a described frame acts across each member: on each
// direction j the share 1 - t_j^2 of it (t the member's axis), the
// diagonal of the mass matrix (I - t t') of the water moved across it; a
// generated jacket's files keep theirs on the horizontal directions.
std::vector<double> EquationMasses(const Frame& f, const Description& d, const std::vector<Strip>& strips) {
  std::vector<Vec> added(d.nodes.size(), Vec{});
  for (const Strip& s : strips) {
    const double m = kSeaDensity * kAddedMass * std::numbers::pi / 4 * s.diameter * s.diameter * s.length;
    for (std::size_t j = 0; j < 3; ++j) {
      const double across = d.nodalResults ? 1 - s.axis[j] * s.axis[j] : (j < 2 ? 1.0 : 0.0);
      added[s.n1][j] += s.w1 * m * across;
      added[s.n2][j] += s.w2 * m * across;
    }
  }
  std::vector<double> m(static_cast<std::size_t>(f.neq), 0.0);
  for (std::size_t n = 0; n < d.nodes.size(); ++n)
    for (std::size_t j = 0; j < 3; ++j) {
      const int q = f.eqOf[6 * n + j];
      if (q >= 0) m[static_cast<std::size_t>(q)] = d.mass[n] + added[n][j];
    }
  return m;
}

// ---- The eigen modes ---------------------------------------------------

using Square = std::vector<std::vector<double>>;

// The eigenpairs of the symmetric A in place by cyclic Jacobi rotations:
// A becomes diagonal, V holds the eigenvectors as columns.
void Jacobi(Square& a, Square& v) {
  const std::size_t n = a.size();
  v.assign(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) v[i][i] = 1.0;
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0, all = 0;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) (i == j ? all : off) += a[i][j] * a[i][j];
    if (off <= 1e-30 * (all + off)) return;
    for (std::size_t p = 0; p + 1 < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (std::size_t k = 0; k < n; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (std::size_t k = 0; k < n; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
}

// The eigenpairs of Kr q = l Mr q, ascending, with q' Mr q = 1.  False
// when Mr is not positive definite.
bool Projected(const Square& kr, const Square& mr, std::vector<double>& lambda, Square& q) {
  const std::size_t n = kr.size();
  // Mr = L L'.
  Square l(n, std::vector<double>(n, 0.0));
  for (std::size_t j = 0; j < n; ++j) {
    double d = mr[j][j];
    for (std::size_t k = 0; k < j; ++k) d -= l[j][k] * l[j][k];
    if (!(d > 1e-14 * std::fabs(mr[j][j])) || !(d > 0)) return false;
    l[j][j] = std::sqrt(d);
    for (std::size_t i = j + 1; i < n; ++i) {
      double s = mr[i][j];
      for (std::size_t k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
      l[i][j] = s / l[j][j];
    }
  }
  // C = L^-1 Kr L^-T, by columns then rows.
  Square c = kr;
  for (std::size_t col = 0; col < n; ++col)
    for (std::size_t i = 0; i < n; ++i) {
      double s = c[i][col];
      for (std::size_t k = 0; k < i; ++k) s -= l[i][k] * c[k][col];
      c[i][col] = s / l[i][i];
    }
  for (std::size_t row = 0; row < n; ++row)
    for (std::size_t i = 0; i < n; ++i) {
      double s = c[row][i];
      for (std::size_t k = 0; k < i; ++k) s -= l[i][k] * c[row][k];
      c[row][i] = s / l[i][i];
    }
  Square v;
  Jacobi(c, v);
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return c[a][a] < c[b][b]; });
  lambda.resize(n);
  q.assign(n, std::vector<double>(n, 0.0));
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t o = order[k];
    lambda[k] = c[o][o];
    // q = L^-T v.
    for (std::size_t ii = n; ii-- > 0;) {
      double s = v[ii][o];
      for (std::size_t r = ii + 1; r < n; ++r) s -= l[r][ii] * q[r][k];
      q[ii][k] = s / l[ii][ii];
    }
  }
  return true;
}

}  // namespace

bool LowestModes(const Frame& f, const std::vector<double>& mass, int count, std::vector<double>& omega2,
                 std::vector<std::vector<double>>& shapes, std::string& error) {
  const std::size_t n = static_cast<std::size_t>(f.neq);
  std::vector<std::size_t> massed;
  for (std::size_t i = 0; i < n; ++i)
    if (mass[i] > 0) massed.push_back(i);
  const std::size_t q = static_cast<std::size_t>(count);
  const std::size_t p = std::min(std::max(2 * q, q + 8), massed.size());
  if (p < q) {
    error = "the frame has fewer masses than the eigen modes asked for";
    return false;
  }
  // The starting vectors: the masses, then unit vectors on the equations
  // of the largest ratios of mass to stiffness.
  std::sort(massed.begin(), massed.end(), [&](std::size_t a, std::size_t b) {
    const double ra = mass[a] / f.diagonal[a], rb = mass[b] / f.diagonal[b];
    return ra != rb ? ra > rb : a < b;
  });
  Square x(p, std::vector<double>(n, 0.0));
  x[0] = mass;
  for (std::size_t k = 1; k < p; ++k) x[k][massed[k - 1]] = 1.0;

  std::vector<double> lambda, previous;
  Square xb(p), kr(p, std::vector<double>(p)), mr(p, std::vector<double>(p)), qv;
  for (int iteration = 0; iteration < 200; ++iteration) {
    for (std::size_t k = 0; k < p; ++k) {
      xb[k].resize(n);
      for (std::size_t i = 0; i < n; ++i) xb[k][i] = mass[i] * x[k][i];
      x[k] = xb[k];  // M x, kept for the projection of K
      f.K.Solve(xb[k]);
    }
    for (std::size_t a = 0; a < p; ++a)
      for (std::size_t b = a; b < p; ++b) {
        double sk = 0, sm = 0;
        for (std::size_t i = 0; i < n; ++i) {
          sk += xb[a][i] * x[b][i];
          sm += mass[i] * xb[a][i] * xb[b][i];
        }
        double skb = 0;
        for (std::size_t i = 0; i < n; ++i) skb += xb[b][i] * x[a][i];
        kr[a][b] = kr[b][a] = (sk + skb) / 2;
        mr[a][b] = mr[b][a] = sm;
      }
    if (!Projected(kr, mr, lambda, qv)) {
      error = "the eigen modes of the frame cannot be found";
      return false;
    }
    for (std::size_t k = 0; k < p; ++k) {
      std::fill(x[k].begin(), x[k].end(), 0.0);
      for (std::size_t j = 0; j < p; ++j) {
        const double c = qv[j][k];
        for (std::size_t i = 0; i < n; ++i) x[k][i] += xb[j][i] * c;
      }
    }
    bool converged = !previous.empty();
    for (std::size_t k = 0; k < q && converged; ++k)
      converged = std::fabs(lambda[k] - previous[k]) <= 1e-10 * lambda[k];
    previous = lambda;
    if (converged) break;
    if (iteration == 199) {
      error = "the eigen modes of the frame do not converge";
      return false;
    }
  }
  omega2.assign(lambda.begin(), lambda.begin() + static_cast<std::ptrdiff_t>(q));
  shapes.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(q));
  // The sign of a shape: its largest displacement positive.
  for (std::vector<double>& s : shapes) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(s[i]) > std::fabs(s[at])) at = i;
    if (s[at] < 0)
      for (double& v : s) v = -v;
  }
  return true;
}

namespace {

// ---- The waves ---------------------------------------------------------

// The complex amplitude of the inertia load of a wave of unit height
// travelling in the direction TO at the frequency W, by equation.
std::vector<Complex> WaveLoad(const Frame& f, const std::vector<Strip>& strips, const Vec& to, double w) {
  std::vector<Complex> load(static_cast<std::size_t>(f.neq));
  const double k = w * w / kGravity;
  for (const Strip& s : strips) {
    // The acceleration of a particle, i w times its speed w a e^(kz), of
    // the phase of the wave at the strip.
    const Complex a = Complex(0, w * w * 0.5 * Decay(s, k)) * std::polar(1.0, -k * Dot(s.at, to));
    const Complex force = kSeaDensity * kInertia * std::numbers::pi / 4 * s.diameter * s.diameter * s.length * a;
    const Vec across = Across(to, s.axis);
    for (const auto& [n, share] : {std::pair{s.n1, s.w1}, std::pair{s.n2, s.w2}})
      for (std::size_t j = 0; j < 3; ++j) {
        const int q = f.eqOf[6 * n + j];
        if (q >= 0) load[static_cast<std::size_t>(q)] += share * across[j] * force;
      }
  }
  return load;
}

// The modes that serve the steady responses.
struct ResponseModes {
  std::vector<double> omega2;
  std::vector<std::vector<double>> shapes;
};

// The steady response to the complex LOAD at the frequency W.
std::vector<Complex> Steady(const Frame& f, const ResponseModes& modes, const std::vector<Complex>& load, double w) {
  const std::size_t n = load.size();
  std::vector<double> re(n), im(n);
  for (std::size_t i = 0; i < n; ++i) re[i] = load[i].real(), im[i] = load[i].imag();
  f.K.Solve(re);
  f.K.Solve(im);
  std::vector<Complex> u(n);
  for (std::size_t i = 0; i < n; ++i) u[i] = {re[i], im[i]};
  for (std::size_t j = 0; j < modes.shapes.size(); ++j) {
    const std::vector<double>& x = modes.shapes[j];
    const double wj2 = modes.omega2[j], wj = std::sqrt(wj2);
    Complex g = 0;
    for (std::size_t i = 0; i < n; ++i) g += x[i] * load[i];
    const Complex c = g * (1.0 / Complex(wj2 - w * w, 2 * kDamping * wj * w) - 1.0 / wj2);
    for (std::size_t i = 0; i < n; ++i) u[i] += x[i] * c;
  }
  return u;
}

// The section forces of the complex displacements U: real and imaginary
// parts.
void ComplexForces(const Frame& f, const std::vector<Complex>& u, Forces* out) {
  const std::size_t n = u.size(), ne = f.beams.size();
  std::vector<double> part(n);
  std::vector<Forces> im(ne);
  for (std::size_t i = 0; i < n; ++i) part[i] = u[i].real();
  ElementForces(f, part, out);
  for (std::size_t i = 0; i < n; ++i) part[i] = u[i].imag();
  ElementForces(f, part, im.data());
  for (std::size_t k = 0; k < ne; ++k) {
    out[k].end1i = im[k].end1;
    out[k].end2i = im[k].end2;
  }
}

// The wave frequencies of a stochastic run: COUNT from 0.2 rad/s to past
// the first natural frequency, evenly in their logarithm, the nearest to
// each of the two lowest natural frequencies NATURAL (the sways of the
// jacket across its two axes) made that frequency.
std::vector<double> Frequencies(int count, const std::vector<double>& natural) {
  const double high = std::max(2.5, 1.3 * natural[0]);
  std::vector<double> w(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    w[static_cast<std::size_t>(i)] = kLowestFrequency * std::pow(high / kLowestFrequency, static_cast<double>(i) / (count - 1));
  std::vector<bool> taken(w.size(), false);
  for (std::size_t j = 0; j < std::min<std::size_t>(2, natural.size()); ++j) {
    const double wn = natural[j];
    if (!(wn > kLowestFrequency && wn < high) || (j > 0 && std::fabs(wn - natural[0]) < 1e-3 * wn)) continue;
    std::size_t at = w.size();
    for (std::size_t i = 0; i < w.size(); ++i)
      if (!taken[i] && (at == w.size() || std::fabs(w[i] - wn) < std::fabs(w[at] - wn))) at = i;
    if (at == w.size()) continue;
    w[at] = wn;
    taken[at] = true;
  }
  std::sort(w.begin(), w.end());
  return w;
}

// The regular waves of the time histories: height (m) and period (s).
struct Regular {
  double height, period;
};
constexpr Regular kSeries[] = {{6.0, 8.0}, {3.0, 5.0}};

double WaveHeight(int h, int heights) { return 20.0 * (heights - h) / heights; }

Case WaveCase(std::string name, std::string description, int complex) {
  Case c;
  c.name = std::move(name);
  c.description = std::move(description);
  c.complex = complex;
  return c;
}

}  // namespace

long long DynamicCases(const Dynamics& dyn) {
  return static_cast<long long>(dyn.frequencyDirections) * dyn.frequencies +
         static_cast<long long>(dyn.heightDirections) * dyn.heights * dyn.heightSteps +
         static_cast<long long>(dyn.seriesDirections) * dyn.seriesSteps + dyn.modes + 3LL * dyn.windDirections;
}

void AddWindCases(const Dynamics& dyn, Description& d) {
  constexpr double kAir = 1.225, kWindDrag = 1.2, kSpeed = 30.0, kLevel = 10.0, kExponent = 0.125;
  constexpr double kShare[] = {1.0, 0.5, 0.25};
  constexpr const char* kComponent[] = {"along the wind", "lateral", "vertical"};
  const double still = d.stillWater ? d.stillWater->mudline + d.stillWater->depth : 0.0;
  for (int dir = 0; dir < dyn.windDirections; ++dir) {
    const double heading = Heading(dir, dyn.windDirections);
    const double theta = heading * std::numbers::pi / 180;
    const std::array<Vec, 3> to = {Vec{std::cos(theta), std::sin(theta), 0}, Vec{-std::sin(theta), std::cos(theta), 0},
                                   Vec{0, 0, 1}};
    for (int g = 1; g <= 3; ++g) {
      Case c = WaveCase("W" + Digits(dir + 1, 2) + Digits(g, 1),
                        "Wind from " + Degrees(heading) + " degrees, gust component " + kComponent[g - 1], 0);
      c.kind = 10;
      if (g == 1) c.triplets = {11, 1, 0};
      c.triplets.insert(c.triplets.end(), {12, 0, static_cast<float>(kSpeed), 13, static_cast<float>(g),
                                           Radians(heading), 14, 0, static_cast<float>(kLevel), 15, 0,
                                           static_cast<float>(kExponent)});
      if (d.stillWater)
        c.triplets.insert(c.triplets.end(), {8, 0, static_cast<float>(d.stillWater->depth), 17, 0,
                                             static_cast<float>(d.stillWater->mudline)});
      d.cases.push_back(c);
      const int number = static_cast<int>(d.cases.size());
      for (std::size_t k = 0; k < d.elements.size(); ++k) {
        const Element& e = d.elements[k];
        const Node &a = d.nodes[static_cast<std::size_t>(e.n1 - 1)], &b = d.nodes[static_cast<std::size_t>(e.n2 - 1)];
        if (a.x[2] < still || b.x[2] < still) continue;
        const Vec span = Minus(b.x, a.x);
        const double L = std::sqrt(Dot(span, span));
        // The profile stays at its value of 1 m within the lowest metre.
        const double z = std::max(1.0, (a.x[2] + b.x[2]) / 2 - still), u = kSpeed * std::pow(z / kLevel, kExponent);
        const double dy = d.pipes[static_cast<std::size_t>(e.section - 1)].dy;
        const Vec q = Scaled(to[static_cast<std::size_t>(g - 1)], 0.5 * kAir * kWindDrag * dy * u * u * kShare[g - 1]);
        d.lineLoads.push_back({number, static_cast<int>(k + 1), q});
        for (int n : {e.n1, e.n2}) {
          if (d.nodes[static_cast<std::size_t>(n - 1)].supported) continue;
          Vec& f = d.loads[{number, n}];
          f = Plus(f, Scaled(q, L / 2));
        }
      }
    }
  }
}

void SteelMasses(Description& d) {
  if (!d.mass.empty()) return;
  d.mass.assign(d.nodes.size(), 0.0);
  for (const Element& e : d.elements) {
    const Vec span = Minus(d.nodes[static_cast<std::size_t>(e.n2 - 1)].x, d.nodes[static_cast<std::size_t>(e.n1 - 1)].x);
    const double m = d.materials[static_cast<std::size_t>(e.material - 1)].rho *
                     Constants(d.pipes[static_cast<std::size_t>(e.section - 1)]).area * std::sqrt(Dot(span, span)) / 2;
    for (int n : {e.n1, e.n2}) d.mass[static_cast<std::size_t>(n - 1)] += m;
  }
}

void AddWaveHeightCases(const Dynamics& dyn, Description& d) {
  if (dyn.heightDirections == 0) return;
  const std::vector<Strip> strips = Strips(d);
  for (int dir = 0; dir < dyn.heightDirections; ++dir) {
    const double heading = Heading(dir, dyn.heightDirections);
    const Vec to = Travel(d, heading);
    // The highest wave first, as the run lists them.
    for (int h = 0; h < dyn.heights; ++h) {
      const double height = WaveHeight(h, dyn.heights);
      const double period = 3.5 * std::sqrt(height);
      const double w = 2 * std::numbers::pi / period, k = w * w / kGravity;
      for (int s = 0; s < dyn.heightSteps; ++s) {
        const double phase = 2 * std::numbers::pi * s / dyn.heightSteps;
        Case c = WaveCase("D" + Digits(dir + 1, 2) + Digits(h + 1, 2) + Digits(s + 1, 2),
                          "Wave of " + Fixed(height, 1) + " m from " + Degrees(heading) + " degrees, step " +
                              *strlib::TxtFromInt(s + 1) + " of " + *strlib::TxtFromInt(dyn.heightSteps),
                          0);
        c.triplets = {5, 0, Radians(heading), 6, 0, static_cast<float>(height)};
        d.cases.push_back(c);
        const int number = static_cast<int>(d.cases.size());
        for (const Strip& st : strips) {
          const Vec across = Across(to, st.axis);
          const double psi = phase - k * Dot(st.at, to), decay = Decay(st, k);
          const double u = std::numbers::pi * height / period * decay * std::cos(psi);
          const double a = -w * std::numbers::pi * height / period * decay * std::sin(psi);
          // Drag on the speed across the member, inertia on its acceleration.
          const double un = u * std::sqrt(Dot(across, across));
          const double force = 0.5 * kSeaDensity * kDrag * st.diameter * st.length * un * std::fabs(un) +
                               kSeaDensity * kInertia * std::numbers::pi / 4 * st.diameter * st.diameter * st.length * a;
          for (const auto& [n, share] : {std::pair{st.n1, st.w1}, std::pair{st.n2, st.w2}}) {
            // A generated jacket's support takes its own loads straight
            // into the sea bed; a described frame's go into its reactions.
            if (d.nodes[n].supported && !d.nodalResults) continue;
            Vec& f = d.loads[{number, static_cast<int>(n + 1)}];
            f = Plus(f, Scaled(across, share * force));
          }
        }
      }
    }
  }
}

bool AddDynamicCases(const Frame& f, const Dynamics& dyn, Description& d, std::vector<Forces>& forces,
                     std::string& error) {
  const bool waves = dyn.frequencyDirections > 0 || dyn.seriesDirections > 0;
  if (!waves && dyn.modes == 0) return true;
  const std::vector<Strip> strips = Strips(d);
  const std::vector<double> mass = EquationMasses(f, d, strips);
  ResponseModes modes;
  if (!LowestModes(f, mass, std::max(dyn.modes, waves ? kResponseModes : 0), modes.omega2, modes.shapes, error))
    return false;
  const std::size_t ne = d.elements.size();
  const auto add = [&](Case c) {
    d.cases.push_back(std::move(c));
    forces.resize(forces.size() + ne);
    return &forces[forces.size() - ne];
  };

  for (int dir = 0; dir < dyn.frequencyDirections; ++dir) {
    const double heading = Heading(dir, dyn.frequencyDirections);
    std::vector<double> natural;
    for (double w2 : modes.omega2) natural.push_back(std::sqrt(w2));
    const std::vector<double> w = Frequencies(dyn.frequencies, natural);
    for (std::size_t i = 0; i < w.size(); ++i) {
      Case c = WaveCase("F" + Digits(dir + 1, 2) + Digits(static_cast<int>(i + 1), 3),
                        "Unit wave from " + Degrees(heading) + " degrees at " + Fixed(w[i], 4) + " rad/s", 1);
      c.triplets = {5, 0, Radians(heading), 7, 0, static_cast<float>(w[i])};
      Forces* out = add(std::move(c));
      ComplexForces(f, Steady(f, modes, WaveLoad(f, strips, Travel(d, heading), w[i]), w[i]), out);
    }
  }

  for (int dir = 0; dir < dyn.seriesDirections; ++dir) {
    const double heading = Heading(dir, dyn.seriesDirections);
    // The forces of each regular wave, real and imaginary parts.
    std::vector<std::vector<Forces>> parts;
    for (const Regular& r : kSeries) {
      const double w = 2 * std::numbers::pi / r.period;
      parts.emplace_back(ne);
      ComplexForces(f, Steady(f, modes, WaveLoad(f, strips, Travel(d, heading), w), w), parts.back().data());
    }
    for (int s = 0; s < dyn.seriesSteps; ++s) {
      const double t = kStep * s;
      Case c = WaveCase("T" + Digits(dir + 1, 2) + Digits(s + 1, 4),
                        "Waves from " + Degrees(heading) + " degrees at " + Fixed(t, 1) + " s", 0);
      // The series is named by its direction.
      c.triplets = {5, static_cast<float>(dir + 1), Radians(heading), 2, 0, static_cast<float>(t)};
      Forces* out = add(std::move(c));
      for (std::size_t k = 0; k < ne; ++k)
        for (std::size_t r = 0; r < std::size(kSeries); ++r) {
          const double w = 2 * std::numbers::pi / kSeries[r].period, h = kSeries[r].height;
          const double cs = h * std::cos(w * t), sn = h * std::sin(w * t);
          const Forces& p = parts[r][k];
          for (std::size_t j = 0; j < 6; ++j) {
            out[k].end1[j] += cs * p.end1[j] - sn * p.end1i[j];
            out[k].end2[j] += cs * p.end2[j] - sn * p.end2i[j];
          }
        }
    }
  }

  for (int j = 0; j < dyn.modes; ++j) {
    const std::vector<double>& x = modes.shapes[static_cast<std::size_t>(j)];
    Mode m;
    m.omega = std::sqrt(modes.omega2[static_cast<std::size_t>(j)]);
    m.shape.assign(d.nodes.size(), {});
    for (std::size_t n = 0; n < d.nodes.size(); ++n) {
      std::array<double, 3> mn{};  // the mass that each displacement moves
      for (std::size_t k = 0; k < 6; ++k) {
        const int q = f.eqOf[6 * n + k];
        m.shape[n][k] = q >= 0 ? x[static_cast<std::size_t>(q)] : 0.0;
        if (k < 3 && q >= 0) mn[k] = mass[static_cast<std::size_t>(q)];
      }
      // x' M r for a unit translation r, and for a unit rotation about
      // each axis, whose translation at the node is e x (node).
      const std::array<double, 6>& u = m.shape[n];
      const Vec& p = d.nodes[n].x;
      for (std::size_t k = 0; k < 3; ++k) m.factors[k] += mn[k] * u[k];
      m.factors[3] += p[1] * mn[2] * u[2] - p[2] * mn[1] * u[1];
      m.factors[4] += p[2] * mn[0] * u[0] - p[0] * mn[2] * u[2];
      m.factors[5] += p[0] * mn[1] * u[1] - p[1] * mn[0] * u[0];
    }
    Case c = WaveCase("MODE" + Digits(j + 1, 3),
                      "Eigen mode " + *strlib::TxtFromInt(j + 1) + " at " + Fixed(m.omega, 4) + " rad/s", 0);
    c.kind = 1;
    c.triplets = {1, 0, static_cast<float>(m.omega)};
    Forces* out = add(std::move(c));
    ElementForces(f, x, out);
    m.resultCase = static_cast<int>(d.cases.size());
    d.modes.push_back(std::move(m));
  }
  return true;
}

}  // namespace jacket::detail
