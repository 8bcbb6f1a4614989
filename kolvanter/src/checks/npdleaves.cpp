// The leaves of the NPD-NS3472 checks: the equivalent moment of a member,
// the elastic buckling stresses of a tube wall, the buckling curves, the
// shell factor and the positions of a member-level check.  Single
// precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// Fortran's SIGN(A, B): |A| with the sign of B, zero counting positive.
float SignOf(float a, float b) { return b >= 0.0f ? std::fabs(a) : -std::fabs(a); }

bool Opposite(float a, float b) { return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f); }

// C = psi sqrt(1 + (rho xi / psi)^2) of one load kind.
float WallCoefficient(float psi, float xi, float rho) {
  const float q = rho * xi / psi;
  return psi * std::sqrt(1.0f + q * q);
}

}  // namespace

void EQVMOM(std::span<const float> m, float& meq, float& mmax) {
  const float eps = numlb::SMCONS(4);
  const float m1 = m[0], mm = m[1], m2 = m[2];
  float me = 0.0f, rho = 0.0f;
  if (std::fabs(m2) <= std::fabs(m1)) {
    me = m1;
    rho = m1 != 0.0f ? m2 / m1 : 0.0f;
  } else {
    me = m2;
    rho = m2 != 0.0f ? m1 / m2 : 0.0f;
  }
  const float cm = std::max(0.6f + 0.4f * rho, 0.4f);
  const float ma = (m1 + m2) / 2.0f, dm = std::fabs(ma - mm);
  mmax = me;
  if (std::fabs(me) < std::fabs(mm)) mmax = mm;
  const float a = 3.0f * m1 - 4.0f * mm + m2, b = 4.0f * (m1 - 2.0f * mm + m2);
  if (b != 0.0f && a / b >= 0.0f && a / b <= 1.0f) {
    const float mp = m1 - a * a / (2.0f * b);
    if (std::fabs(mmax) <= std::fabs(mp)) mmax = mp;
  }
  float s = mmax >= 0.0f ? 1.0f : -1.0f;
  const float c = cm * me;
  meq = c;
  if (dm > eps) {
    const bool opposite = Opposite(mm, me);
    if (rho < 0.0f && opposite) {
      if (std::fabs(c) < dm) meq = dm;
    } else if (rho < 0.0f) {
      meq = c + SignOf(dm, c);
    } else if (opposite) {
      meq = (ma - mm) - c;
      if (std::fabs(ma) < std::fabs(mm)) s = mm >= 0.0f ? 1.0f : -1.0f;
    } else if (std::fabs(ma) < std::fabs(mm)) {
      meq = c + SignOf(dm, c);
    }
  }
  if (std::fabs(mmax) < std::fabs(meq)) meq = mmax;
  meq = std::fabs(meq) * s;
}

void CYLBUC(float e, float fy, float nu, float d, float t, float l, float& fea, float& fem, float& feh) {
  static_cast<void>(fy);
  const float r = d / 2.0f;
  const float z = l * l / (r * t) * std::sqrt(1.0f - nu * nu);
  const float tl = t / l;
  const float c0 = numlb::kPiSingle * numlb::kPiSingle * e / (12.0f * (1.0f - nu * nu)) * (tl * tl);
  fea = WallCoefficient(1.0f, 0.702f * z, 0.5f / std::sqrt(1.0f + r / (150.0f * t))) * c0;
  fem = WallCoefficient(1.0f, 0.702f * z, 0.5f / std::sqrt(1.0f + r / (300.0f * t))) * c0;
  feh = WallCoefficient(2.0f, 1.04f * std::sqrt(z), 0.6f) * c0;
  if (l / r > 2.25f * std::sqrt(r / t)) {
    const float tr = t / r;
    feh = 0.25f * e * (tr * tr);
  }
}

float BucklingChi(float alpha, float lbar) {
  if (lbar < 0.2f) return 1.0f;
  const float l2 = lbar * lbar;
  const float phi = (1.0f + alpha * (lbar - 0.2f) + l2) / (2.0f * l2);
  return phi - std::sqrt(phi * phi - 1.0f / l2);
}

float NpdCurveAlpha(std::string_view curve) {
  if (strlib::EqualFixed(curve, "A")) return 0.21f;
  if (strlib::EqualFixed(curve, "B")) return 0.34f;
  return 0.49f;
}

std::string_view NpdCurveText(std::string_view curve, bool zform) {
  const float alpha = NpdCurveAlpha(curve);
  if (alpha == 0.21f) return zform ? " A      " : "   A    ";
  if (alpha == 0.34f) return zform ? " B      " : "   B    ";
  return zform ? " C      " : "   C    ";
}

float NpdShellFactor(float lam) {
  if (lam < 0.2f) return 1.0f;
  if (lam <= 1.0f) return 0.9375f + 0.3125f * lam;
  return 1.25f;
}

NpdPositions NpdMemberPositions(const MemberRunContext& c) {
  NpdPositions p{1, (c.npos + 1) / 2, std::max(c.npos, 1)};
  const float rel[3] = {0.0f, 0.5f, 1.0f};
  std::int32_t* at[3] = {&p.p1, &p.pm, &p.p2};
  std::array<float, session::kMaxPositions> stored;  // the first N filled
  std::int32_t n = 0;
  access::GTMPOS(c.imem, n, stored);
  const auto posrel = std::span<const float>(stored).first(static_cast<std::size_t>(n));
  for (int k = 0; k < 3; ++k) {
    std::int32_t ipos = 0, st = 0;
    access::NearestPosition(posrel, rel[k], ipos, st);
    if (st != 1 && ipos >= 1 && ipos <= c.npos) *at[k] = ipos;
  }
  return p;
}

float NpdPhase(const NpdPositions& at, int j, std::array<float, 6>& f1, std::array<float, 6>& fm,
               std::array<float, 6>& f2) {
  stress::PHSFRC(at.p1, j, f1);
  stress::PHSFRC(at.pm, j, fm);
  stress::PHSFRC(at.p2, j, f2);
  std::array<float, 7> s{};
  std::array<std::int32_t, 2> ipnt{};
  stress::CODSTR("STABILITY", at.pm, "MAX", j, s, ipnt);
  return s[0];
}

void NpdNoResult(MemberRunContext& c, std::string_view reason) {
  TubeNote(c, 1, reason, -99.0f);
  c.ufmax = -99.0f;
}

}  // namespace kolvanter::checks
