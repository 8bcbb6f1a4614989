// The printable values of one point's stored result parts: six real values
// and the phase at which each occurs, chosen by a print alternative from
// real, complex, static-plus-complex, static-plus-amplitude and sign-less
// results.  A pure function of its arguments.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::stress {

namespace {

// The angle of step K (1..72) of the phase scan: 0 to 355 degrees.
float ScanAngle(int k) { return static_cast<float>(k - 1) / 72.0f * 2.0f * numlb::kPiSingle; }

float Pick(std::span<const float> v, int i) { return v[static_cast<std::size_t>(i)]; }

// Static plus or minus the amplitude, whichever is larger in magnitude
// (the sum on a tie).
float Extreme(float s, float a) {
  const float hi = s + a, lo = s - a;
  return std::fabs(lo) > std::fabs(hi) ? lo : hi;
}

}  // namespace

// PARAMS works both ways: on entry its first value is the phase for Onephase or the component for
// Summary, with the Summary rule in the second, and on return it holds six phases in radians.
// Selectors must therefore be read before any phase is written. A kind outside 0 to 4 leaves both
// output spans untouched.
void PRIALT(std::string_view alt, int kind, std::span<const float> stat,
            std::span<const float> dyn, std::span<float> values, std::span<float> params) {
  const bool onephase = strlib::EqualFixed(alt, "Onephase");
  const bool summary = strlib::EqualFixed(alt, "Summary");
  const bool dispmax = strlib::EqualFixed(alt, "Dispmax");
  // Component numbers are truncated, held to 1..6 and returned zero-based, so 2.9 gives index 1
  // and 9.0 gives index 5.
  auto component = [&] { return std::clamp(static_cast<int>(std::trunc(params[0])), 1, 6) - 1; };
  auto rule = [&] { return static_cast<int>(std::trunc(params[1])); };

  if (kind == 0 || kind == 4) {
    for (int i = 0; i < 6; ++i) values[static_cast<std::size_t>(i)] = Pick(stat, i);
    if (kind == 4 && summary) {
      const int c = component();
      const float a = std::fabs(Pick(stat, c));
      values[static_cast<std::size_t>(c)] = rule() == 2 ? -a : a;
    }
    std::fill_n(params.begin(), 6, 0.0f);
    return;
  }

  if (kind == 1 || kind == 2) {
    const bool plus = kind == 2;
    // This is the real part of the complex pair turned through th; STAT is read only for kind 2.
    auto h = [&](int i, float th) {
      const float v = Pick(dyn, i) * std::cos(th) - Pick(dyn, i + 6) * std::sin(th);
      return plus ? Pick(stat, i) + v : v;
    };
    auto at = [&](float th) {
      for (int i = 0; i < 6; ++i) values[static_cast<std::size_t>(i)] = h(i, th);
      std::fill_n(params.begin(), 6, th);
    };
    // The scan compares the length of the first three components, but stores all six at the
    // winning angle. The strict test keeps the first of equal angles, and if no norm exceeds zero,
    // neither output span is written.
    if (dispmax) {
      float best = 0.0f;
      for (int k = 1; k <= 72; ++k) {
        const float th = ScanAngle(k);
        const float a = h(0, th), b = h(1, th), c = h(2, th);
        const float norm = std::sqrt(a * a + b * b + c * c);
        if (norm > best) {
          best = norm;
          at(th);
        }
      }
      return;
    }
    if (onephase) {
      at(params[0]);
      return;
    }
    if (summary) {
      // Both selectors are copied out first, because at() overwrites PARAMS. The 5-degree steps
      // can miss the true peak by up to 2.5 degrees, about 0.1 % of the amplitude.
      const int c = component(), q = rule();
      float bestTh = ScanAngle(1), best = h(c, bestTh);
      for (int k = 2; k <= 72; ++k) {
        const float th = ScanAngle(k), v = h(c, th);
        const bool better = q == 1 ? std::fabs(v) > std::fabs(best) : q == 2 ? v < best : v > best;
        if (better) {
          best = v;
          bestTh = th;
        }
      }
      at(bestTh);
      return;
    }
    const float tiny = numlb::SMCONS(1);
    for (int i = 0; i < 6; ++i) {
      const float r = Pick(dyn, i), m = Pick(dyn, i + 6);
      const float a = std::sqrt(r * r + m * m);
      float& v = values[static_cast<std::size_t>(i)];
      float& ph = params[static_cast<std::size_t>(i)];
      v = plus ? Extreme(Pick(stat, i), a) : a;
      ph = 0.0f;
      // Written as a negation so that a NaN amplitude also keeps phase 0.
      if (!(a > tiny)) continue;
      const float p = std::atan2(m, r);
      if (!plus) {
        ph = std::fabs(p + numlb::kPiSingle) < 0.001f ? numlb::kPiSingle : p;
      } else if (p >= 0.0f) {
        // The sum s + a cos(th + p) peaks at th = -p and is lowest at pi - p; a full turn is added
        // where -p would be negative. With s = -1, r = 0 and m = 2, v is -3 and p is pi/2, giving
        // phase pi/2.
        ph = v >= 0.0f ? 2.0f * numlb::kPiSingle - p : numlb::kPiSingle - p;
      } else {
        ph = v >= 0.0f ? -p : numlb::kPiSingle - p;
      }
    }
    return;
  }

  if (kind == 3) {
    if (!alt.empty() && alt[0] == 'M') {
      for (int i = 0; i < 6; ++i)
        values[static_cast<std::size_t>(i)] = Extreme(Pick(stat, i), std::fabs(Pick(dyn, i)));
    } else if (summary) {
      for (int i = 0; i < 6; ++i)
        values[static_cast<std::size_t>(i)] = Pick(stat, i) + std::fabs(Pick(dyn, i));
      const int c = component(), q = rule();
      const float a = Pick(stat, c) + std::fabs(Pick(dyn, c)), b = Pick(stat, c) - std::fabs(Pick(dyn, c));
      // Under rule 1 a tie goes to the difference, unlike Extreme: static 0 with amplitude 2 gives
      // -2.
      values[static_cast<std::size_t>(c)] = q == 1 ? (std::fabs(a) > std::fabs(b) ? a : b)
                                            : q == 2 ? std::min(b, a)
                                                     : (a > b ? a : b);
    } else {
      access::STADYN(alt, kind, stat.first(6), dyn.first(6), values.first(6));
    }
    // Cleared last, since the Summary branch still reads its selectors from here.
    std::fill_n(params.begin(), 6, 0.0f);
  }
}

}  // namespace kolvanter::stress
