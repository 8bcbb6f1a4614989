// The LLOYDS rule: the eight hot-spot SCFs of a brace end, from the K and
// KT influence routines of the SCF library for gapped K and KT joints and
// from the Efthymiou groups for T/Y and X joints and overlapped K and KT
// joints, with the validity limits, the ring-stiffener correction and the
// passes of "PARAM SCF LIMITS", raised to the minima and mixed by the
// shares.
#include <algorithm>
#include <cmath>

#include "kolvanter/src/fatigue/scfrules.h"
#include "kolvanter/src/session/kvunit.h"
#include "scf/scfpar.h"
#include "scf/scgrp.h"
#include "scf/tublib/tublib.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

// The K-family type a "YT" share of a mixed joint is evaluated as.
enum class Family { kNone, kK, kKtk, kKtt };

// Gives a family only when the joint mixes several types. K wins over KTK and KTK over KTT,
// whatever their order in the list, so YT, KTT, K gives kK. A single type gives kNone, and LloPass
// then takes a "YT" share as a plain T/Y joint.
Family FamilyOf(const JointTypes& t) {
  if (t.count <= 1) return Family::kNone;
  bool k = false, ktk = false, ktt = false;
  for (int i = 0; i < std::min(t.count, 5); ++i) {
    // Trimming lets a blank-padded "K  " match "K".
    const std::string_view n = strlib::Trimmed(std::string_view(t.type[static_cast<std::size_t>(i)].data(), 3));
    k = k || n == "K";
    ktk = ktk || n == "KTK";
    ktt = ktt || n == "KTT";
  }
  return k ? Family::kK : ktk ? Family::kKtk : ktt ? Family::kKtt : Family::kNone;
}

// Evaluates one share in one pass. The K-family influence routines fill lib in equation order,
// while the equation groups write straight into h. The ring correction comes last and works on h
// from either source. With goOn off, a positive status from a validity check ends the pass with
// kStop.
PassEnd LloPass(const PassInput& p, scf::HotSpots& h, std::int32_t& status) {
  const RuleInput& in = *p.in;
  const bool trace = in.notes, ring = in.ringFlag, go = in.goOn;
  // The library's trace lines come with the fatigue dump.
  const bool libTrace = strlib::IsTrue(session::kvunit.ldmpon);
  const std::string_view type = p.type;
  const bool yt = type == "YT", alone = yt && in.types->count <= 1;
  const Family fam = yt ? FamilyOf(*in.types) : Family::kNone;
  const bool kCase = type == "K" || fam == Family::kK;
  const bool ktkCase = type == "KTK" || fam == Family::kKtk;
  const bool kttCase = type == "KTT" || fam == Family::kKtt;
  if (!alone && type != "X" && !kCase && !ktkCase && !kttCase) return PassEnd::kUnknown;
  // With D = 1000, T = 25 and L = 5000 this gives gamma 20 and alpha 10.
  const float D = p.D, T = p.T, gamma0 = D / (2.0f * T), alpha0 = 2.0f * p.L / D;
  // In the KTT case the brace at hand is the middle brace B; otherwise it is A. The validity
  // checks and the ring data use this brace.
  const BraceGeo& ref = kttCase ? p.b : p.a;
  float beta = ref.d / D, gamma = gamma0, tau = ref.t / T, theta = ref.theta, alpha = alpha0;
  const bool limits = p.sw.limits;
  if (alone || type == "X" || ktkCase) scf::SCFVAL(limits, trace, beta, gamma, tau, theta, alpha, status);
  else tublib::SCIVAL(limits, trace, beta, gamma, tau, theta, alpha, status);
  if (status > 0 && !go) return PassEnd::kStop;
  // Only the reference brace takes its ratios from the checked variables. The other braces enter
  // with the ratios of their own dimensions, so a value reset by the limits affects the reference
  // brace alone.
  const float bA = kttCase ? p.a.d / D : beta, tA = kttCase ? p.a.t / T : tau, thA = kttCase ? p.a.theta : theta;
  const float bB = kttCase ? beta : p.b.d / D, tB = kttCase ? tau : p.b.t / T, thB = kttCase ? theta : p.b.theta;
  const float bC = p.cc.d / D, tC = p.cc.t / T, thC = p.cc.theta;
  const auto& jp = in.jointPar;
  const float cov = in.overlapRole, c = p.c;
  tublib::Scf8 lib{};
  bool library = false;
  h = {};
  scf::RingBrace rb{D, T, ref.d, ref.t};
  if (alone || type == "X") {
    SingleGroups(type == "X", beta, gamma, tau, theta, alpha, c, ring, h);
  } else if (kCase) {
    float zeta = PairZeta(jp[13], jp[14], D);
    // A negative gap reaches the library only with limits on, where SCIZET checks it first. With
    // limits off it goes to the equation groups.
    if (zeta >= 0.0f || limits) {
      // SCIZET gets copies, so the beta and theta used by the equations below cannot change
      // through this call.
      float b = beta, th = theta;
      tublib::SCIZET(limits, trace, b, th, zeta, status);
      if (status > 0 && !go) return PassEnd::kStop;
      // A "YT" share of a K mix still gets the second brace's ratios and the gap; only the routine
      // differs from that of the "K" share.
      if (yt) tublib::SCIKSB(beta, bB, gamma, tau, tB, theta, thB, zeta, alpha, c, libTrace, lib);
      else tublib::SCIKBB(beta, bB, gamma, tau, tB, theta, thB, zeta, alpha, c, libTrace, lib);
      library = true;
    } else {
      NegativeGap();
      if (yt) {
        SingleGroups(false, beta, gamma, tau, theta, alpha, c, ring, h);
      } else {
        scf::SCGKJA(beta, bB, gamma, tau, theta, thB, zeta, cov, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
        scf::SCGKJI(beta, bB, gamma, tau, theta, thB, zeta, h.chIpbCr, h.brIpbCr);
        scf::SCGKJO(beta, bB, gamma, tau, tB, theta, thB, alpha, zeta, ring, h.chOpbSa, h.brOpbSa);
      }
    }
    rb.thetaOther = thB;
  } else {
    float z1 = PairZeta(jp[13], jp[14], D), z2 = PairZeta(jp[15], jp[16], D);
    // KTK asks only for the first gap to be open, KTT for both. With z1 = 0.1, z2 = -0.05 and
    // limits off, KTK uses the library and KTT the groups.
    const bool gapped = ktkCase ? z1 >= 0.0f : z1 >= 0.0f && z2 >= 0.0f;
    if (gapped || limits) {
      float b = beta, th = theta;
      tublib::SCIZET(limits, trace, b, th, z1, status);
      if (status > 0 && !go) return PassEnd::kStop;
      if (kttCase) {
        tublib::SCIZET(limits, trace, b, th, z2, status);
        if (status > 0 && !go) return PassEnd::kStop;
      }
      // Formed after the gap checks, so a gap reset there counts here too. Gaps of 0.1 and 0.15
      // with bB = 0.5 give 0.75.
      const float zac = z1 + z2 + bB;
      if (ktkCase && yt) tublib::SCIKTK(bA, bC, gamma, tA, tB, tC, thA, thC, z1, zac, alpha, c, bB, thB, libTrace, lib);
      else if (ktkCase) tublib::SCIKTO(bA, bC, gamma, tA, tB, tC, thA, thC, z1, zac, z2, alpha, c, bB, thB, libTrace, lib);
      else if (yt) tublib::SCIKTT(bA, bC, gamma, tA, tB, tC, thA, thC, z1, z2, alpha, c, bB, thB, libTrace, lib);
      else tublib::SCIKTC(bA, bC, gamma, tA, tB, tC, thA, thC, z1, zac, z2, alpha, c, bB, thB, libTrace, lib);
      library = true;
    } else {
      NegativeGap();
      if (yt) {
        SingleGroups(false, beta, gamma, tau, theta, alpha, c, ring, h);
      } else if (ktkCase) {
        const float zp = z1 + z2 + bB / std::sin(thB);
        // The overlap role counts only when A and C themselves overlap across B. With z1 = -0.1,
        // z2 = 0.2, bB = 0.5 and B at 90 degrees, zp is 0.6 and covp is 0, although A overlaps B.
        const float covp = zp < 0.0f ? cov : 0.0f;
        scf::SCGKJA(bA, bC, gamma, tA, thA, thC, zp, covp, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
        scf::SCGTYI(bA, gamma, tA, thA, h.chIpbCr, h.brIpbCr);
        scf::SCGKTO(bA, bB, bC, gamma, tA, tB, tC, thA, thB, thC, alpha, z1, z2, ring, h.chOpbSa, h.brOpbSa);
      } else {
        KtCentralGroups(bA, bB, bC, gamma, tA, tB, tC, thA, thB, thC, alpha, z1, z2, cov, ring, D, T, h);
      }
    }
    // The two angles are those of the braces other than the reference brace: A and C around a
    // central B, or B and C beside an outer A.
    rb.theta1 = kttCase ? thA : thB;
    rb.theta2 = thC;
    rb.useMinimum = kttCase;
  }
  // Skipped after the groups, since lib is then still all zero and would wipe out their results in
  // h.
  if (library) h = scf::FromLibraryOrder(lib);
  if (ring) {
    // The ring ratios of the joint type the share is evaluated as.
    const std::string_view as = alone ? "YT" : type == "X" ? "X" : kCase ? "K" : ktkCase ? "KTK" : "KTT";
    scf::RingSwitches rs{p.sw.ringGeometry, p.sw.ringParameters, trace, in.unstiffSaddle, in.saddleCrownMax};
    scf::RNGCOR(as, rs, rb, RuleRings(in), alpha, theta, h);
  }
  return PassEnd::kDone;
}

}  // namespace

// LloPass reads the type list without a null check, so an empty list stands in during the call.
// The pointer is set back to null afterwards because that list is local and ends with this
// function.
void SCFLLO(RuleInput& in, std::array<float, 8>& result, std::int32_t& status) {
  const JointTypes none;
  if (!in.types) in.types = &none;
  MixRule(in, LloPass, result, status);
  if (in.types == &none) in.types = nullptr;
}

}  // namespace kolvanter::fatigue
