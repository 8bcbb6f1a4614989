// The EFTHYMIOU rule: the eight hot-spot SCFs of a brace end from the
// Efthymiou equation groups, or from the influence functions of a
// multi-brace joint, per joint type of the mix, with the validity limits,
// the gap limits, the ring-stiffener correction and the passes of
// "PARAM SCF LIMITS", raised to the minima and mixed by the shares.
#include <algorithm>
#include <cmath>

#include "kolvanter/src/fatigue/scfinf.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "scf/scfpar.h"
#include "scf/scgrp.h"
#include "scf/tublib/tublib.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

// The unstiffened SCFs of one pass of the joint type, then the ring
// correction.
PassEnd EftPass(const PassInput& p, scf::HotSpots& h, std::int32_t& status) {
  const RuleInput& in = *p.in;
  const bool trace = in.notes, ring = in.ringFlag;
  const std::string_view type = p.type;
  const float D = p.D, T = p.T;
  const bool ktt = type == "KTT";
  if (type != "YT" && type != "X" && type != "K" && type != "KTK" && !ktt) return PassEnd::kUnknown;
  // The reference brace: B for a central KT brace, else A.
  const BraceGeo& ref = ktt ? p.b : p.a;
  float beta = ref.d / D, gamma = D / (2.0f * T), tau = ref.t / T, theta = ref.theta, alpha = 2.0f * p.L / D;
  scf::SCFVAL(p.sw.limits, trace, beta, gamma, tau, theta, alpha, status);
  if (status > 0 && !in.goOn) return PassEnd::kStop;
  const float bA = p.a.d / D, tA = p.a.t / T, thA = p.a.theta;
  const float bB = p.b.d / D, tB = p.b.t / T, thB = p.b.theta;
  const float bC = p.cc.d / D, tC = p.cc.t / T, thC = p.cc.theta;
  const auto& jp = in.jointPar;
  const float cov = in.overlapRole;
  InfluenceJoint ij{!ring, p.c, in.influence2, in.farRatio, gamma, tau, beta, theta, D, alpha};
  h = {};
  bool grouped = true;
  scf::RingBrace rb{D, T, ref.d, ref.t};
  if (type == "YT" || type == "X") {
    const bool x = type == "X";
    if (in.influence1) {
      EqSlots e{};
      status = x ? SCIFXJ(in.braces, ij, e) : SCIFTY(in.braces, ij, e);
      if (status == 0) {
        h = scf::FromEquationOrder(e);
        grouped = false;
      }
    }
    if (grouped) SingleGroups(x, beta, gamma, tau, theta, alpha, p.c, ring, h);
  } else if (type == "K") {
    float zeta = PairZeta(jp[13], jp[14], D);
    SCFZLM(p.sw.limits, trace, beta, theta, zeta, status);
    if (status > 0 && !in.goOn) return PassEnd::kStop;
    if (in.influence1) {
      InfluencePartners k;
      k.tauB = tB, k.betaB = bB, k.thetaB = thB, k.gAB = zeta * D;
      if (k.gAB < 0.0f)
        tublib::OVLAP(static_cast<int>(2.0f * cov), theta, k.gAB, tau * T, k.tauB * T, beta * D, bB * D,
                      k.overlapClass, k.cov, k.factor);
      EqSlots e{};
      status = SCIFKJ(in.braces, ij, k, e);
      if (status == 0) {
        h = scf::FromEquationOrder(e);
        grouped = false;
      }
    }
    if (grouped) {
      scf::SCGKJA(beta, bB, gamma, tau, theta, thB, zeta, cov, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
      scf::SCGKJI(beta, bB, gamma, tau, theta, thB, zeta, h.chIpbCr, h.brIpbCr);
      scf::SCGKJO(beta, bB, gamma, tau, tB, theta, thB, alpha, zeta, ring, h.chOpbSa, h.brOpbSa);
    }
    rb.thetaOther = thB;
  } else if (type == "KTK" || ktt) {
    float zab = PairZeta(jp[13], jp[14], D);
    float zbc = PairZeta(jp[15], jp[16], D);
    // The outer brace checks its own gap; the central brace both, with
    // outer brace A's ratio and angle.
    SCFZLM(p.sw.limits, trace, ktt ? bA : beta, ktt ? thA : theta, zab, status);
    if (status > 0 && !in.goOn) return PassEnd::kStop;
    if (ktt) {
      SCFZLM(p.sw.limits, trace, bA, thA, zbc, status);
      if (status > 0 && !in.goOn) return PassEnd::kStop;
    }
    // The evaluated brace's ratios as checked; the others as given.
    const float fA = ktt ? bA : beta, uA = ktt ? tA : tau, hA = ktt ? thA : theta;
    const float fB = ktt ? beta : bB, uB = ktt ? tau : tB, hB = ktt ? theta : thB;
    const float zac = zab + zbc + fB / std::sin(hB);
    if (in.influence1) {
      InfluencePartners k;
      k.tauB = uB, k.betaB = fB, k.thetaB = hB, k.tauC = tC, k.betaC = bC, k.thetaC = thC;
      k.gAB = zab * D, k.gBC = zbc * D;
      k.option = static_cast<int>(2.0f * (ktt ? cov : (zac < 0.0f ? cov : 0.0f)));
      InfluenceJoint kj = ij;
      kj.beta = fA, kj.tau = uA, kj.theta = hA;
      EqSlots e{};
      status = SCIFKT(in.braces, ktt, kj, k, e);
      if (status == 0) {
        h = scf::FromEquationOrder(e);
        grouped = false;
      }
    }
    if (grouped && !ktt) {
      const float covAC = zac < 0.0f ? cov : 0.0f;
      scf::SCGKJA(fA, bC, gamma, uA, hA, thC, zac, covAC, h.chAxSa, h.chAxCr, h.brAxSa, h.brAxCr);
      scf::SCGTYI(fA, gamma, uA, hA, h.chIpbCr, h.brIpbCr);
      scf::SCGKTO(fA, fB, bC, gamma, uA, uB, tC, hA, hB, thC, alpha, zab, zbc, ring, h.chOpbSa, h.brOpbSa);
    } else if (grouped) {
      KtCentralGroups(fA, fB, bC, gamma, uA, uB, tC, hA, hB, thC, alpha, zab, zbc, cov, ring, D, T, h);
    }
    rb.theta1 = ktt ? thA : thB;
    rb.theta2 = thC;
    rb.useMinimum = ktt;
  }
  if (ring) {
    scf::RingSwitches rs{p.sw.ringGeometry, p.sw.ringParameters, trace, in.unstiffSaddle, in.saddleCrownMax};
    scf::RNGCOR(type, rs, rb, RuleRings(in), alpha, theta, h);
  }
  return PassEnd::kDone;
}

}  // namespace

void SCFEFT(RuleInput& in, std::array<float, 8>& result, std::int32_t& status) {
  MixRule(in, EftPass, result, status);
}

}  // namespace kolvanter::fatigue
