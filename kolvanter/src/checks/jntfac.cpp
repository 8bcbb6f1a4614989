// The joint strength factors of the punching-shear checks, per joint type
// and mixed over the brace's types by their shares.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/joint.h"
#include "startup/msg/notika.h"

namespace kolvanter::checks {

namespace {

// Each factor routine walks the joint-type list, takes a strength, resistance or chord-action
// value for each name by its formula family, and returns the means weighted by the shares. Bending
// strength factors depend on geometry alone and skip the mixing. The routines keep no state
// between calls. NSOFQF and NSOFQU also fill arrays with one axial factor per listed type, which
// NSOFRN multiplies entry by entry, so both must have run first with the same list in the same
// order.
enum class JointKind { kYT, kX, kK };

// The formula family of a type name; an unknown name counts as YT and,
// when WARN, is reported.
JointKind KindOf(const JointName& name, bool warn) {
  const std::string_view n = name.trimmed();
  if (n == "X") return JointKind::kX;
  if (n == "K" || n == "KTK" || n == "KTT") return JointKind::kK;
  if (warn && n != "YT") {
    notika::MSGPUT("Unknown joint type $$$, assumes YT");
    notika::MSGFTX(name.view());
    notika::MSGUSE(1);
  }
  return JointKind::kYT;
}

// The sum of the shares, which must be positive; ROUTINE names the exit.
float PositiveShareSum(std::int32_t njt, std::span<const float> shares, std::string_view routine) {
  // The callers divide by this sum, so the shares need not add up to exactly 100; a sum of 0 or
  // less has to stop here, before that division.
  float s = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) s += shares[i];
  if (s <= 0.0f) {
    notika::MSGPUT("Sum of JPER = 0.0");
    notika::MSGSYS(routine);
  }
  return s;
}

// The API and NPD gap factor.
float GapFactor(float gap, float dc, float tc) {
  // Both formulas below also give 1.8 at gap 0, so an overlap continues the curve without a step.
  // They agree at gamma 20 too, where dc is 40 tc. With dc 1000, tc 20 and gap 100, gamma is 25
  // and the result is 1.8 - 0.4 = 1.4; from gap 200 on it stays at 1.
  if (gap <= 0.0f) return 1.8f;
  const float gamma = dc / (2.0f * tc);
  const float q = gamma > 20.0f ? 1.8f - 4.0f * gap / dc : 1.8f - 0.1f * gap / tc;
  return std::max(q, 1.0f);
}

}  // namespace

float JointQbeta(float beta) {
  // The two branches meet at beta 0.6 to within rounding of the constants; at beta 1 the factor is
  // about 1.8.
  return beta <= 0.6f ? 1.0f : 0.3f / (beta * (1.0f - 0.833f * beta));
}

void APIFQU(float d, float /*t*/, float dc, float tc, std::int32_t njt,
            std::span<const JointName> names, std::span<const float> shares, float gap, float& qut,
            float& quc, float& quip, float& quop) {
  const float beta = d / dc;
  const float qb = JointQbeta(beta), qg = GapFactor(gap, dc, tc);
  const float base = 3.4f + 19.0f * beta;
  const float op = (3.4f + 7.0f * beta) * qb;
  float st = 0.0f, sc = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    float vt = base, vc = base;
    switch (KindOf(names[i], true)) {
      // The gap factor raises K types in tension and compression alike, while X changes
      // compression only. With beta 0.5, gap 0 and shares 60 K and 40 YT, base is 12.9, K gives
      // 23.22 and the mean is about 19.09.
      case JointKind::kK: vt = vc = base * qg; break;
      case JointKind::kX: vc = (3.4f + 13.0f * beta) * qb; break;
      case JointKind::kYT: break;
    }
    st += vt * shares[i];
    sc += vc * shares[i];
  }
  const float s = PositiveShareSum(njt, shares, "APIFQU");
  qut = st / s;
  quc = sc / s;
  quip = base;
  quop = op;
}

void APIPHI(std::int32_t njt, std::span<const JointName> names, std::span<const float> shares,
            float n, std::span<const float> lrfd, float& phiax, float& phiip, float& phiop) {
  // 1-based first value of the four factors of each family in the setting.
  const auto value = [&](std::int32_t k) { return lrfd[k - 1]; };
  float sa = 0.0f, si = 0.0f, so = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    // YT reads values 16 to 19, K 12 to 15 and X 20 to 23, each in the order tension, compression,
    // in-plane, out-of-plane. The setting must therefore hold at least 23 values.
    std::int32_t k = 16;
    switch (KindOf(names[i], true)) {
      case JointKind::kK: k = 12; break;
      case JointKind::kX: k = 20; break;
      case JointKind::kYT: break;
    }
    // A zero axial force takes the compression value.
    sa += (n > 0.0f ? value(k) : value(k + 1)) * shares[i];
    si += value(k + 2) * shares[i];
    so += value(k + 3) * shares[i];
  }
  const float s = PositiveShareSum(njt, shares, "APIPHI");
  phiax = sa / s;
  phiip = si / s;
  phiop = so / s;
}

void NPDFQU(float d, float dc, float tc, std::int32_t njt, std::span<const JointName> names,
            std::span<const float> shares, float gap, float& quax, float& quip, float& quop) {
  const float beta = d / dc, gamma = dc / (2.0f * tc);
  const float qb = JointQbeta(beta), qg = GapFactor(gap, dc, tc);
  float sa = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    float v = 2.5f + 19.0f * beta;
    switch (KindOf(names[i], true)) {
      case JointKind::kX: v = (2.7f + 13.0f * beta) * qb; break;
      case JointKind::kK: v = (2.0f + 21.0f * beta) * 0.9f * qg; break;
      case JointKind::kYT: break;
    }
    sa += v * shares[i];
  }
  const float s = PositiveShareSum(njt, shares, "NPDFQU");
  quax = sa / s;
  quip = 5.0f * beta * std::sqrt(gamma);
  quop = 3.2f / (1.0f - 0.81f * beta);
}

void NSOFQF(float a1, float b1, float a2, float b2, std::int32_t njt,
            std::span<const JointName> names, std::span<const float> shares, float /*beta*/,
            float& qfax, float& qfip, float& qfop, std::span<float> qfaxt, float& a2c) {
  // The chord side with the larger value governs, chosen here for bending and again per type for
  // the axial term.
  const float a2m = std::max(25.0f * a1 + 30.0f * b1, 25.0f * a2 + 30.0f * b2);
  float sax = 0.0f, sa2 = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    const bool yt = KindOf(names[i], false) == JointKind::kYT;
    const float c1 = yt ? 25.0f : 20.0f, c2 = yt ? 11.0f : 22.0f;
    const float a2ax = std::max(c1 * a1 + c2 * b1, c1 * a2 + c2 * b2);
    const float q = 1.0f - 0.030f * a2ax;
    // The small positive floor applies to the stored factor; the mean is summed from the unfloored
    // values and floored afterwards.
    qfaxt[i] = q < 0.0f ? 0.0001f : q;
    sax += q * shares[i];
    sa2 += a2ax * shares[i];
  }
  const float s = PositiveShareSum(njt, shares, "NSOFQF");
  const auto floor = [](float q) { return q < 0.0f ? 0.0001f : q; };
  qfax = floor(sax / s);
  qfip = floor(1.0f - 0.045f * a2m);
  qfop = floor(1.0f - 0.021f * a2m);
  // Without chord stresses both terms are 0 and so is the combined value.
  const float a2axw = sa2 / s, sum = a2axw + a2m;
  // This is the mean of the two terms, each weighted by its own size, so the larger dominates: 0.2
  // and 0.6 give 0.05 + 0.45 = 0.5.
  a2c = sum == 0.0f ? 0.0f : a2axw * a2axw / sum + a2m * a2m / sum;
}

void NSOFQU(float d, float dc, float tc, float phi, float n, std::int32_t njt,
            std::span<const JointName> names, std::span<const float> shares, float gap,
            float& quax, float& quip, float& quop, std::span<float> quaxt) {
  const float beta = d / dc, gamma = dc / (2.0f * tc);
  const float qb = JointQbeta(beta);
  const float r = gap / tc;
  const float qov = 0.13f + 0.65f * phi * std::sqrt(gamma);
  float qg = qov;
  if (r >= 2.0f) {
    qg = std::max(1.0f, 1.9f - std::sqrt(gap / dc));
  } else if (r > -2.0f) {
    const float q2 = std::max(1.0f, 1.9f - std::sqrt(2.0f * tc / dc));
    // Between gaps of -2 tc and 2 tc the factor runs linearly from the overlap value qov to q2,
    // the gap formula taken at 2 tc. Ratio r = 0 gives their average, and both ends join the
    // neighbouring branches without a step.
    qg = q2 + (qov - q2) * (2.0f - r) / 4.0f;
  }
  float sa = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    float v = 0.0f;
    switch (KindOf(names[i], true)) {
      case JointKind::kX:
        if (n < 0.0f) {
          v = (2.8f + 14.0f * beta) * qb;
        } else {
          v = beta <= 0.9f ? 23.0f * beta : 21.0f + (beta - 0.9f) * (17.0f * gamma - 220.0f);
        }
        break;
      case JointKind::kK: v = (1.9f + 19.0f * beta) * std::sqrt(qb) * qg; break;
      case JointKind::kYT: v = n < 0.0f ? (1.9f + 19.0f * beta) * std::sqrt(qb) : 30.0f * beta; break;
    }
    // Kept unmixed, because NSOFRN pairs it with the chord-action factor of the same type.
    quaxt[i] = v;
    sa += v * shares[i];
  }
  const float s = PositiveShareSum(njt, shares, "NSOFQU");
  quax = sa / s;
  quip = 4.5f * beta * std::sqrt(gamma);
  quop = 3.2f * std::pow(gamma, 0.5f * beta * beta);
}

void NSOFRN(float base, float chordfac, std::int32_t njt, std::span<const JointName> names,
            std::span<const float> shares, std::span<const float> qfaxt,
            std::span<const float> quaxt, float& nrd) {
  float sr = 0.0f, ss = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) {
    const std::string_view n = names[i].trimmed();
    // Strength and chord action are multiplied per type before averaging, which differs from
    // multiplying the two mixed means.
    float rt = base * quaxt[i] * qfaxt[i];
    if (n == "X" || n == "YT") rt *= chordfac;
    sr += rt * shares[i] / 100.0f;
    ss += shares[i] / 100.0f;
  }
  // Called only for its error exit; the returned sum is not needed.
  if (ss <= 0.0f) PositiveShareSum(njt, shares, "NSOFRN");
  nrd = sr / ss;
}

}  // namespace kolvanter::checks
