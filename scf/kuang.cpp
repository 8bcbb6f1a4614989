// Kuang and Wordsworth joint SCF equations.
//
// Each routine forms its joint parameters, runs the validity step before the
// equations of each mode (axial, in-plane, out-of-plane) with the
// parameters that the mode uses, evaluates the chord-side and brace-side
// equations that the side indicator asks for, keeps the governing value,
// raises it to the minimum SCF, and at the end reports each parameter that
// was out of range once, with the first mode whose SCF carries status 1.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "numlib/numconst.h"
#include "scf/kuang.h"
#include "startup/msg/notika.h"

namespace scf {

namespace {

float P(float base, float exponent) { return std::pow(base, exponent); }

constexpr float kTiny = 1e-9f;
constexpr float kGapTiny = 1.1e-9f;
constexpr float kNoFloor = 2.5f;

enum Flag : int { kGamma = 0, kBeta, kTau, kGap, kTheta, kAlpha };
constexpr std::string_view kNames[6] = {"Gamma", "Beta", "Tau", "Gap", "Theta", "Alpha"};

// One parameter of the validity step against [lower, upper].
void Check(Flag flag, float& value, float lower, float upper, int& status, ValidityFlags& flags,
           bool messages, bool reset) {
  if (value >= lower && value <= upper) return;
  // A value that is not a number has no nearer limit: it is never reset and
  // stands as a violation.
  if (reset && !std::isnan(value)) {
    value = value < lower ? lower : upper;
    if (messages) {
      notika::MSGPUT(std::string(kNames[flag]) + " outside validity range, reset to $$$$F$$$");
      notika::MSGFRE(value);
      notika::MSGUSE(1);
    }
    return;
  }
  status = 1;
  if (flags[flag] == 0) flags[flag] = 1;
}

int Class(float value, float pivot) { return value < pivot ? 1 : value > pivot ? 2 : 3; }

// A candidate SCF with the status of its validity step.
struct Candidate {
  float value;
  int status;
};

// The state of one call of an equation routine.
struct Joint {
  float gamma = 0, beta = 0, tau = 0, gap = -1.0f, alpha = -1.0f;
  float theta = 0;  // degrees
  float s = 0;      // sine of the brace angle
  int betaClass = 0, angleClass = 0;
  ValidityFlags flags{};
  bool messages = false, reset = false;

  // A validity step over Beta, Theta and the parameters asked for.
  int Step(bool useGamma, bool useTau, bool useGap, bool useAlpha) {
    float g = useGamma ? gamma : -1.0f;
    float t = useTau ? tau : -1.0f;
    float z = useGap ? gap : -1.0f;
    float a = useAlpha ? alpha : -1.0f;
    int status = 0;
    FARATO(g, beta, t, z, a, theta, betaClass, angleClass, status, flags, messages, reset);
    if (useGamma) gamma = g;
    if (useTau) tau = t;
    if (useGap) gap = z;
    if (useAlpha) alpha = a;
    return status;
  }

  float Value(Flag f) const {
    switch (f) {
      case kGamma: return gamma;
      case kBeta: return beta;
      case kTau: return tau;
      case kGap: return gap;
      case kTheta: return theta;
      case kAlpha: return alpha;
    }
    return 0.0f;
  }
};

// The governing SCF of one mode.  Candidates stand chord side first and,
// within a class pair, class 1 first; a later candidate governs only when
// strictly larger.
Candidate Govern(float minimum, const std::vector<Candidate>& c) {
  Candidate best = c.front();
  for (std::size_t i = 1; i + 1 < c.size(); ++i)
    if (c[i].value > best.value) best = c[i];
  const Candidate& last = c.back();
  Candidate out{};
  SCTBU(minimum, best.value, best.status, last.value, last.status, out.value, out.status);
  return out;
}

// The equations of one side and mode: a single equation, or a class pair
// of which class 3 evaluates both.
template <typename F1, typename F2>
void Pair(int cls, int status, std::vector<Candidate>& out, F1 first, F2 second) {
  if (cls != 2) out.push_back({first(), status});
  if (cls != 1) out.push_back({second(), status});
}

bool Chord(int iboc) { return iboc != 1; }
bool Brace(int iboc) { return iboc != 0; }

// The final report of the parameters out of range.
void Report(Joint& j, const Candidate (&modes)[3]) {
  for (const Candidate& m : modes) {
    if (m.status != 1) continue;
    for (int f = 0; f < 6; ++f) {
      if (j.flags[f] != 1) continue;
      if (j.messages) {
        notika::MSGPUT(std::string(kNames[f]) + " outside validity range, value is $$$$F$$$");
        notika::MSGFRE(j.Value(static_cast<Flag>(f)));
        notika::MSGUSE(1);
      }
      j.flags[f] = 2;
    }
  }
}

void Store(const Candidate (&modes)[3], float& scfx, float& scfy, float& scfz) {
  scfx = modes[0].value;
  scfy = modes[1].value;
  scfz = modes[2].value;
}

float At(Geometry g, int entry) { return g[static_cast<std::size_t>(entry - 1)]; }

// Joint parameters of the brace whose d, t, theta stand at entry `brace`.
Joint Prepare(Geometry g, int brace, bool messages, bool reset) {
  Joint j;
  const float D = At(g, 1), T = At(g, 2);
  const float d = At(g, brace), t = At(g, brace + 1), th = At(g, brace + 2);
  j.gamma = T / D;
  j.beta = d / D;
  j.tau = t / T;
  j.theta = 180.0f * th / numlb::kPiSingle;
  j.s = std::sin(th);
  j.messages = messages;
  j.reset = reset;
  return j;
}

// Out-of-plane bending of the Kuang routines: one step, T-15/T-16 at the
// chord side and T-17/T-18 at the brace side by beta class.
Candidate KuangOpb(Joint& j, int iboc, float minimum) {
  const int st = j.Step(true, true, false, false);
  std::vector<Candidate> c;
  const float g = j.gamma, b = j.beta, t = j.tau, s = j.s;
  if (Chord(iboc))
    Pair(j.betaClass, st, c,
         [&] { return 0.507f * P(g, -1.014f) * P(b, 0.787f) * P(t, 0.889f) * P(s, 1.557f); },
         [&] { return 0.229f * P(g, -1.014f) * P(b, -0.619f) * P(t, 0.889f) * P(s, 1.557f); });
  if (Brace(iboc))
    Pair(j.betaClass, st, c,
         [&] { return 0.843f * P(g, -0.852f) * P(b, 0.801f) * P(t, 0.543f) * P(s, 2.033f); },
         [&] { return 0.441f * P(g, -0.852f) * P(b, -0.281f) * P(t, 0.543f) * P(s, 2.033f); });
  return Govern(minimum, c);
}

// In-plane bending of the K and KT routines: T-13 at the chord side
// (Gamma, Beta, Tau, Theta), T-14 at the brace side (Beta, Tau, Theta).
Candidate KuangIpbK(Joint& j, int iboc, float minimum) {
  std::vector<Candidate> c;
  if (Chord(iboc)) {
    const int st = j.Step(true, true, false, false);
    c.push_back({1.4f * P(j.gamma, -0.38f) * P(j.beta, 0.06f) * P(j.tau, 0.94f) * P(j.s, 0.9f),
                 st});
  }
  if (Brace(iboc)) {
    const int st = j.Step(false, true, false, false);
    c.push_back({2.827f * P(j.beta, -0.35f) * P(j.tau, 0.35f) * P(j.s, 0.5f), st});
  }
  return Govern(minimum, c);
}

// The chord-side T-7 of the KT routines (Gamma, Beta, Tau, Theta).
void KtChordAxial(Joint& j, int iboc, std::vector<Candidate>& c) {
  if (!Chord(iboc)) return;
  const int st = j.Step(true, true, false, false);
  c.push_back({1.26f * P(j.gamma, -0.54f) * P(j.beta, 0.12f) * P(j.tau, 1.068f) * j.s, st});
}

bool Small(float v) { return v < kTiny; }

// A negative brace thickness or gap has no SCF: its powers are not
// numbers.  Said at level 2; the results keep the caller's zeros.
bool Refused(Geometry g, int brace, int gapEntry) {
  std::string_view text;
  if (At(g, brace + 1) < 0.0f)
    text = "Negative brace thickness, no SCFs computed";
  else if (gapEntry > 0 && At(g, gapEntry) < 0.0f)
    text = "Negative gap, no SCFs computed";
  else
    return false;
  notika::MSGPUT(text);
  notika::MSGUSE(2);
  return true;
}

// The in-plane and out-of-plane modes of the K and KT routines after their
// axial SCF, then the results and the report.
void FinishK(Joint& j, int iboc, const Candidate& axial, float scfbym, float scfbzm, float& scfx,
             float& scfy, float& scfz) {
  Candidate modes[3];
  modes[0] = axial;
  modes[1] = KuangIpbK(j, iboc, scfbym);
  modes[2] = KuangOpb(j, iboc, scfbzm);
  Store(modes, scfx, scfy, scfz);
  Report(j, modes);
}

}  // namespace

void FARATO(float& gamma, float& beta, float& tau, float& gap, float& alpha, float theta,
            int& betaClass, int& angleClass, int& status, ValidityFlags& flags, bool messages,
            bool reset) {
  betaClass = angleClass = status = 0;
  // The guards leave out a parameter that the equations do not use, never
  // one that is not a number.
  if (!(gamma < kTiny)) Check(kGamma, gamma, 0.015f, 0.06f, status, flags, messages, reset);
  Check(kBeta, beta, 0.3f, 0.8f, status, flags, messages, reset);
  betaClass = Class(beta, 0.55f);
  if (!(tau < kTiny)) Check(kTau, tau, 0.2f, 0.8f, status, flags, messages, reset);
  if (!(gap <= kGapTiny)) Check(kGap, gap, 0.01f, 1.0f, status, flags, messages, reset);
  if (!(alpha <= kGapTiny)) Check(kAlpha, alpha, 0.05f, 0.3f, status, flags, messages, reset);
  // The angle is never reset.
  float th = theta;
  Check(kTheta, th, 0.0f, 90.0f, status, flags, messages, false);
  angleClass = Class(theta, 45.0f);
}

void SCTBU(float minimum, float first, int firstStatus, float second, int secondStatus,
           float& scf, int& status) {
  scf = first;
  status = firstStatus;
  if (second > first) {
    scf = second;
    status = secondStatus;
  }
  const float floor = minimum >= kTiny ? minimum : kNoFloor;
  if (scf < floor) {
    scf = floor;
    status = status == 1 ? 3 : 2;
  }
}

void SCTYJ(int iboc, Geometry g, float scfam, float scfbym, float scfbzm, bool messages,
           bool reset, float& scfx, float& scfy, float& scfz) {
  if (Small(At(g, 1)) || Small(At(g, 5)) || Small(At(g, 2)) || Small(At(g, 3))) return;
  if (Refused(g, 5, 0)) return;
  Joint j = Prepare(g, 5, messages, reset);
  j.alpha = At(g, 1) / At(g, 3);
  Candidate modes[3];
  {
    const int st = j.Step(true, true, false, true);
    const float gm = j.gamma, b = j.beta, t = j.tau, a = j.alpha, s = j.s;
    std::vector<Candidate> c;
    if (Chord(iboc))
      c.push_back({1.177f * P(gm, -0.808f) * std::exp(-1.2f * b * b * b) * P(t, 1.333f) *
                       P(a, -0.057f) * P(s, 1.694f),
                   st});
    if (Brace(iboc))
      c.push_back({2.784f * P(gm, -0.55f) * std::exp(-1.35f * b * b * b) * t * P(a, -0.12f) *
                       P(s, 1.94f),
                   st});
    modes[0] = Govern(scfam, c);
  }
  {
    std::vector<Candidate> c;
    if (Chord(iboc)) {
      const int st = j.Step(true, true, false, false);
      c.push_back({0.463f * P(j.gamma, -0.6f) * P(j.beta, -0.04f) * P(j.tau, 0.86f) *
                       P(j.s, 0.57f),
                   st});
    }
    if (Brace(iboc)) {
      const int st = j.Step(true, true, false, false);
      c.push_back({1.109f * P(j.gamma, -0.23f) * P(j.beta, -0.38f) * P(j.tau, 0.38f) *
                       P(j.s, 0.21f),
                   st});
    }
    modes[1] = Govern(scfbym, c);
  }
  modes[2] = KuangOpb(j, iboc, scfbzm);
  Store(modes, scfx, scfy, scfz);
  Report(j, modes);
}

void SCKJ(int iboc, Geometry g, float scfam, float scfbym, float scfbzm, bool messages,
          bool reset, float& scfx, float& scfy, float& scfz) {
  const float D = At(g, 1), T = At(g, 2);
  if (Small(D - T / 2.0f) || Small(At(g, 5)) || Small(T)) return;
  if (Refused(g, 5, 14)) return;
  Joint j = Prepare(g, 5, messages, reset);
  j.gap = At(g, 14) / (2.0f * D - T);
  const int st = j.Step(true, true, true, false);
  const float gm = j.gamma, b = j.beta, t = j.tau, z = j.gap, s = j.s;
  std::vector<Candidate> c;
  if (Chord(iboc))
    c.push_back(
        {0.949f * P(gm, -0.666f) * P(b, -0.059f) * P(t, 1.104f) * P(z, 0.067f) * P(s, 1.521f),
         st});
  if (Brace(iboc))
    c.push_back({0.825f * P(gm, -0.157f) * P(b, -0.441f) * P(t, 0.56f) * P(z, 0.058f) *
                     std::exp(1.448f * s),
                 st});
  FinishK(j, iboc, Govern(scfam, c), scfbym, scfbzm, scfx, scfy, scfz);
}

void SCTKTJ(int iboc, Geometry g, float scfam, float scfbym, float scfbzm, bool messages,
            bool reset, float& scfx, float& scfy, float& scfz) {
  if (Small(At(g, 1)) || Small(At(g, 8)) || Small(At(g, 2))) return;
  if (Refused(g, 8, 15)) return;
  Joint j = Prepare(g, 8, messages, reset);
  j.gap = At(g, 15) / At(g, 1);
  std::vector<Candidate> c;
  KtChordAxial(j, iboc, c);
  if (Brace(iboc)) {
    const int st = j.Step(true, true, true, false);
    c.push_back({4.491f * P(j.gamma, -0.123f) * P(j.beta, -0.396f) * P(j.tau, 0.672f) *
                     P(j.gap, 0.159f) * P(j.s, 2.267f),
                 st});
  }
  FinishK(j, iboc, Govern(scfam, c), scfbym, scfbzm, scfx, scfy, scfz);
}

void SCTKKJ(int iboc, Geometry g, float scfam, float scfbym, float scfbzm, bool messages,
            bool reset, float& scfx, float& scfy, float& scfz) {
  const float D = At(g, 1), T = At(g, 2);
  if (Small(D - T / 2.0f) || Small(At(g, 5)) || Small(T)) return;
  if (Refused(g, 5, 14)) return;
  Joint j = Prepare(g, 5, messages, reset);
  j.gap = At(g, 14) / D;
  std::vector<Candidate> c;
  KtChordAxial(j, iboc, c);
  if (Brace(iboc)) {
    const int st = j.Step(true, true, true, false);
    const float base =
        P(j.gamma, -0.1f) * P(j.beta, -0.36f) * P(j.tau, 0.68f) * P(j.gap, 0.126f);
    Pair(j.angleClass, st, c, [&] { return 5.65f * base * P(j.s, 0.5f); },
         [&] { return 12.88f * base * P(j.s, 2.88f); });
  }
  FinishK(j, iboc, Govern(scfam, c), scfbym, scfbzm, scfx, scfy, scfz);
}

void SCXJ(int iboc, Geometry g, float scfam, float scfbym, float scfbzm, bool messages,
          bool reset, float& scfx, float& scfy, float& scfz) {
  if (Small(At(g, 1)) || Small(At(g, 2))) return;
  if (Refused(g, 5, 0)) return;
  Joint j = Prepare(g, 5, messages, reset);
  const int st = j.Step(true, true, false, false);
  const float gw = 0.5f / j.gamma, b = j.beta, t = j.tau, s = j.s;
  const float e = b * b * (15.0f - 14.4f * b);
  const float b5 = b * b * b * b * b;
  const float chord[3] = {1.7f * gw * t * b * (2.42f - 2.28f * P(b, 2.2f)) * P(s, e),
                          0.75f * P(gw, 0.6f) * P(t, 0.8f) * (1.6f * P(b, 0.25f) - 0.7f * b * b) *
                              P(s, 1.5f - 1.6f * b),
                          gw * t * b * (1.56f - 1.46f * b5) * P(s, e)};
  const float minimum[3] = {scfam, scfbym, scfbzm};
  Candidate modes[3];
  for (int m = 0; m < 3; ++m) {
    std::vector<Candidate> c;
    if (Chord(iboc)) c.push_back({chord[m], st});
    if (Brace(iboc)) c.push_back({1.0f + 0.63f * chord[m], st});
    modes[m] = Govern(minimum[m], c);
  }
  Store(modes, scfx, scfy, scfz);
  Report(j, modes);
}

}  // namespace scf
