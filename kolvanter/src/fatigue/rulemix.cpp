// The pass logic and the share-weighted mix that the rules EFTHYMIOU and
// LLOYDS share.
#include <algorithm>
#include <cmath>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "scf/scfpar.h"
#include "scf/scgrp.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

// An integer setting, DEFAULT when the store has no such key.
std::int32_t IntSetting(std::string_view key, std::int32_t fallback) {
  std::int32_t v = fallback;
  if (strlib::IsTrue(setlb::DAKEYX("IC", key))) setlb::DAGEIC(key, v);
  return v;
}

}  // namespace

// Turns three settings into the number of passes and their switches. RINGFLAG is only ever cleared
// here, never set, so the caller must give it its starting value.
RulePasses ReadRulePasses(bool& ringFlag) {
  RulePasses p;
  const std::int32_t limits = IntSetting("PARAM SCF LIMITS", 2);
  const std::int32_t ringEff = IntSetting("RING STIFF EFF", 1);
  const std::int32_t ringPar = IntSetting("RNG STIFF PAR", 1);
  // Limits 0 and 1 ask for one pass, without or with the limits; the default 2 and every other
  // value ask for two passes.
  p.passes = limits == 0 || limits == 1 ? 1 : 2;
  p.limits = limits == 1;
  // A value other than 0 or 1 leaves the ring geometry switch as it was constructed and clears the
  // ring flag, which AddShare later hands to RNGMIN for the minima.
  if (ringEff == 0 || ringEff == 1) p.ringGeometry = ringEff == 1;
  else ringFlag = false;
  p.ringParameters = ringPar != 0;
  return p;
}

// A single pass takes the switches as set. With two passes the first runs with all three off and
// the second with all on, so the ring settings then play no part in the switches; MixRule keeps
// the larger SCF of the two.
PassSwitches SwitchesOfPass(const RulePasses& p, int k) {
  if (p.passes == 1) return {p.limits, p.ringGeometry, p.ringParameters};
  const bool on = k == 2;
  return {on, on, on};
}

// One negative gap is enough to make the result negative; otherwise the larger gap counts. With D
// 500, gaps -20 and 50 give -0.04, while 30 and 50 give 0.1.
float PairZeta(float g1, float g2, float D) {
  const float g = g1 < 0.0f || g2 < 0.0f ? std::min(g1, g2) : std::max(g1, g2);
  return g / D;
}

void NegativeGap() {
  notika::MSGPUT("Negative gap detected, Efthymiou will be used");
  notika::MSGUSE(2);
}

void UnknownJointType(std::string_view type, std::int32_t& status) {
  notika::MSGPUT("Unknown joint-type:");
  notika::MSGADT(1, type);
  notika::MSGUSE(2);
  status = 13;
}

// The minima are applied to each hot spot before weighting, so a mixed value cannot hide a share
// below its floor: an SCF of 1.2 with floor 1.5 and share 0.4 adds 0.6. RNGMIN works in the order
// of the scf library, hence the conversion there and back.
void AddShare(ScfMix& mix, const std::array<float, 8>& scf, const std::array<float, 8>& minimum,
              bool ringFlag, float share) {
  const scf::Scf8 floor = scf::ToResultOrder(scf::RNGMIN(ringFlag, scf::FromResultOrder(minimum)));
  for (std::size_t i = 0; i < 8; ++i) mix.sum[i] += std::max(scf[i], floor[i]) * share;
  mix.shares += share;
}

// Dividing by the sum of the shares makes this a weighted mean even when they do not add up to 1:
// values 2 and 4 with shares 0.3 and 0.5 give 2.6 / 0.8 = 3.25. Without any share counted, the
// minima stand in and the division by zero is avoided.
void MixResult(const ScfMix& mix, const std::array<float, 8>& minimum, std::array<float, 8>& result) {
  if (mix.shares <= 0.0f) {
    notika::MSGPUT("Sum of JPER = 0.0, Minimum SCFs used");
    notika::MSGUSE(2);
    result = minimum;
    return;
  }
  for (std::size_t i = 0; i < 8; ++i) result[i] = mix.sum[i] / mix.shares;
}

// RINGVALUES holds four values per ring, one ring after the other. All kMaxRings places are copied
// whatever N is, so the input must be that long.
scf::RingSections RuleRings(const RuleInput& in) {
  scf::RingSections r;
  r.n = in.rings;
  for (int i = 0; i < scf::kMaxRings; ++i) {
    const std::size_t k = static_cast<std::size_t>(i) * 4;
    r.tw[static_cast<std::size_t>(i)] = in.ringValues[k];
    r.hw[static_cast<std::size_t>(i)] = in.ringValues[k + 1];
    r.tf[static_cast<std::size_t>(i)] = in.ringValues[k + 2];
    r.bf[static_cast<std::size_t>(i)] = in.ringValues[k + 3];
  }
  r.s = in.braceFoot;
  return r;
}

// The T/Y or X groups of a brace.
void SingleGroups(bool x, float beta, float gamma, float tau, float theta, float alpha, float c, bool ring,
                  scf::HotSpots& h) {
  if (x) scf::SCGXJA(beta, gamma, tau, theta, alpha, c, ring, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
  else scf::SCGTYA(beta, gamma, tau, theta, alpha, c, ring, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
  // The in-plane groups come from the same routine for both kinds; only the axial and out-of-plane
  // groups depend on X.
  scf::SCGTYI(beta, gamma, tau, theta, h.chIpbCr, h.brIpbCr);
  if (x) scf::SCGXJO(beta, gamma, tau, theta, alpha, ring, h.chOpbSa, h.brOpbSa);
  else scf::SCGTYO(beta, gamma, tau, theta, alpha, ring, h.chOpbSa, h.brOpbSa);
}

namespace {

// The closing lines of a rule whose status is not 0, with trace on.
void ClosingLines(std::int32_t status, bool trace, bool goOn, int passes) {
  if (status == 0 || !trace) return;
  if (!goOn) {
    notika::MSGPUT("SCFs may not be computed");
    notika::MSGADT(1, "due to geometric violations");
    notika::MSGUSE(2);
  } else if (passes == 2) {
    notika::MSGPUT("Maximum SCF of either limit");
    notika::MSGADT(1, "or actual parameter value");
    notika::MSGUSE(1);
  }
}

// Slots 0, 1 and 2 start at values 4, 7 and 10, after the four common values, so JP needs at least
// 13 values.
BraceGeo Slot(std::span<const float> jp, int slot) {
  const std::size_t b = 4 + 3 * static_cast<std::size_t>(slot);
  return {jp[b], jp[b + 1], jp[b + 2]};
}

}  // namespace

// For each joint type with a share, PASS runs once or twice, the passes are merged by their
// maximum, and AddShare adds the floored set to the mix, which MixResult finally averages. PASS
// also writes STATUS, which is not reset here, so the caller must set it beforehand.
void MixRule(RuleInput& in, PassFn pass, std::array<float, 8>& result, std::int32_t& status) {
  result.fill(0.0f);
  const std::span<const float> jp = in.jointPar;
  const float c = std::clamp(jp[3], 0.5f, 1.0f);
  const RulePasses passes = ReadRulePasses(in.ringFlag);
  ScfMix mix;
  const JointTypes empty;
  const JointTypes& types = in.types ? *in.types : empty;
  bool stopped = false;
  for (int i = 0; i < std::clamp(types.count, 0, 5) && !stopped; ++i) {
    const float share = types.share[static_cast<std::size_t>(i)];
    // A negligible share enters neither the sum nor the weights; when every share is skipped, the
    // result is the minima.
    if (share < 0.001f) continue;
    const std::string_view type = strlib::Trimmed(std::string_view(types.type[static_cast<std::size_t>(i)].data(), 3));
    PassInput p{&in, type, jp[0], jp[1], jp[2], c, Slot(jp, 0), Slot(jp, 1), Slot(jp, 2), {}};
    std::array<float, 8> set{};
    for (int k = 1; k <= passes.passes; ++k) {
      p.sw = SwitchesOfPass(passes, k);
      scf::HotSpots h;
      const PassEnd end = pass(p, h, status);
      if (end == PassEnd::kStop) {
        // The break leaves the pass loop only, so this flag is what ends the loop over the shares.
        stopped = true;
        break;
      }
      if (end == PassEnd::kUnknown) {
        // Reported once for the share, which counts with the minima.
        UnknownJointType(type, status);
        // Zeros lose against every positive floor in AddShare, which is how the share comes to
        // count with the minima; results of an earlier pass are dropped.
        set.fill(0.0f);
        break;
      }
      const std::array<float, 8> v = scf::ToResultOrder(h);
      // The first pass is copied and the second compared hot spot by hot spot, so the final set
      // may mix values of both passes.
      for (std::size_t s = 0; s < 8; ++s) set[s] = k == 1 ? v[s] : std::max(set[s], v[s]);
    }
    // Leaving before AddShare keeps the unfinished share out of the sums.
    if (stopped) break;
    AddShare(mix, set, in.minimumScf, in.ringFlag, share);
  }
  // A rule stopped by a violation leaves the partial sums.
  if (stopped) result = mix.sum;
  else MixResult(mix, in.minimumScf, result);
  ClosingLines(status, in.notes, in.goOn, passes.passes);
}

void KtCentralGroups(float bA, float bB, float bC, float gamma, float tA, float tB, float tC, float thA, float thB,
                     float thC, float alpha, float zab, float zbc, float cov, bool ring, float D, float T,
                     scf::HotSpots& h) {
  auto pair = [&](float bX, float thX, float z, scf::HotSpots& s) {
    scf::SCGKJA(bB, bX, gamma, tB, thB, thX, z, cov, s.chAxSa, s.chAxCr, s.brAxSa, s.brAxCr);
  };
  // The gap difference is turned back into a length and compared with the smaller of D / 20 and T.
  // With D 500 and T 20 the bound is 20: ratios 0.10 and 0.05 differ by 25, so the larger gap
  // alone decides; 0.10 and 0.07 differ by 15, so both pairs are computed.
  if (std::fabs(zab - zbc) * D >= std::min(D / 20.0f, T)) {
    if (zab >= zbc) pair(bA, thA, zab, h);
    else pair(bC, thC, zbc, h);
  } else {
    scf::HotSpots withA, withC;
    pair(bA, thA, zab, withA);
    pair(bC, thC, zbc, withC);
    // The set with the larger brace saddle axial SCF is taken whole, A on a tie. This overwrites
    // all of H, so the bending groups must be filled in after it.
    h = withC.brAxSa > withA.brAxSa ? withC : withA;
  }
  scf::SCGTYI(bB, gamma, tB, thB, h.chIpbCr, h.brIpbCr);
  scf::SCGKTC(bA, bB, bC, gamma, tA, tB, tC, thA, thB, thC, alpha, zab, zbc, ring, h.chOpbSa, h.brOpbSa);
}

}  // namespace kolvanter::fatigue
