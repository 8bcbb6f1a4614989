// The KUANG and WORDSWORTH rule: the axial, in-plane and out-of-plane SCF
// of a brace position from the Kuang (T/Y, K, KT) or Wordsworth (X)
// equations of each joint type of the mix, the brace side reduced after
// Marshall, mixed by the shares.
#include <algorithm>
#include <cmath>
#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "scf/kuang.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

// A minimum below this counts as not given.
constexpr float kNoMinimum = 1.0e-9f;
// A share of an unknown joint type with no minimum given counts with this
// floor, the floor of the equations, rather than with zero.
constexpr float kUnknownTypeFloor = 2.5f;

// Leaves the second text open: the caller adds its arguments, if it has any, and then ends it with
// MSGUSE(0).
void RuleMessage(std::string_view rule, std::string_view assumed) {
  notika::MSGPUT("Unknown parametric SCF rule $$$$$$$$$$$$$$$ at joint");
  notika::MSGFTX(rule);
  notika::MSGUSE(2);
  notika::MSGPUT(assumed);
}

}  // namespace

void SCFRUL(std::string_view rule, std::string_view side, const JointTypes& types, bool notes, float marshall,
            std::span<const float, 3> minimumScf, std::span<const float> jointPar, std::array<float, 3>& scf,
            float& reduction, std::int32_t& status) {
  (void)status;
  // Eight characters decide, so "CHORD-SIDE" is matched as "CHORD-SI".
  const std::string_view name = side.substr(0, std::min<std::size_t>(8, side.size()));
  // Any other position keeps 2, which goes to the equations as it is and gets no brace reduction.
  int iboc = 2;
  if (strlib::EqualFixed(name, "CHORD-SI")) iboc = 0;
  else if (strlib::EqualFixed(name, "BRACE-SI")) iboc = 1;
  else if (notes) {
    notika::MSGPUT("Unknown fatigue check position name $$$$$$$$$$$$$$$ at joint");
    notika::MSGFTX(name);
    notika::MSGUSE(2);
  }
  scf.fill(0.0f);
  float sum = 0.0f;
  std::int32_t limits = 2;
  if (strlib::IsTrue(setlb::DAKEYX("IC", "PARAM SCF LIMITS"))) setlb::DAGEIC("PARAM SCF LIMITS", limits);
  // Here "Maximum" of both is taken as "Actual".
  if (limits == 2) limits = 0;
  // Setting 0 runs once with the actual parameters and 1 once with reset ones. Any other value
  // left here runs both, first actual, then reset.
  const int passes = limits == 0 || limits == 1 ? 1 : 2;
  // Parameters missing from a short jointPar stay zero.
  std::array<float, kJointParams> geo{};
  std::copy_n(jointPar.begin(), std::min(jointPar.size(), geo.size()), geo.begin());
  const scf::Geometry g(geo);
  const std::string_view r = strlib::Trimmed(rule);
  const bool brace = iboc == 1;
  reduction = 1.0f;
  for (int i = 0; i < std::clamp(types.count, 0, 5); ++i) {
    const std::string_view type = strlib::Trimmed(std::string_view(types.type[static_cast<std::size_t>(i)].data(), 3));
    // The joint type alone selects the equations. A rule that does not fit only brings the
    // message, which is given whether or not notes are on.
    if (type == "X" && r != "WORDSWORTH") {
      RuleMessage(rule, "WORDSWORTH is assumed for X joint");
      notika::MSGUSE(0);
    } else if (type != "X" && r != "KUANG") {
      RuleMessage(rule, "KUANG is assumed for $$$$ joint");
      notika::MSGFTX(type);
      notika::MSGUSE(0);
    }
    std::array<float, 3> best{};
    for (int k = 1; k <= passes; ++k) {
      const bool reset = passes == 1 ? limits == 1 : k == 2;
      std::array<float, 3> s{};
      const float m0 = minimumScf[0], m1 = minimumScf[1], m2 = minimumScf[2];
      if (type == "K") scf::SCKJ(iboc, g, m0, m1, m2, notes, reset, s[0], s[1], s[2]);
      else if (type == "YT") scf::SCTYJ(iboc, g, m0, m1, m2, notes, reset, s[0], s[1], s[2]);
      else if (type == "X") scf::SCXJ(iboc, g, m0, m1, m2, notes, reset, s[0], s[1], s[2]);
      else if (type == "KTT") scf::SCTKTJ(iboc, g, m0, m1, m2, notes, reset, s[0], s[1], s[2]);
      else if (type == "KTK") scf::SCTKKJ(iboc, g, m0, m1, m2, notes, reset, s[0], s[1], s[2]);
      else {
        if (notes) {
          notika::MSGPUT("Unknown joint type $$$$$$$$$$$$$$$ at joint");
          notika::MSGFTX(type);
          notika::MSGUSE(2);
        }
        for (std::size_t m = 0; m < 3; ++m)
          s[m] = minimumScf[m] < kNoMinimum ? kUnknownTypeFloor : minimumScf[m];
      }
      // Set anew in each pass, so on return it holds the factor of the last type evaluated, which
      // is 1 when that type is X.
      reduction = 1.0f;
      if (brace && type != "X" && marshall < 0.99999f) {
        const float T = geo[1], d = geo[4], t = geo[5];
        // With T = 20, t = 10 and d = 400, f is exp(-20 / 44.7), about 0.64, and an SCF of 3.0
        // becomes about 2.28. The marshall value is the lower bound of f: 0.75 would give 2.5. A
        // marshall value of about 1 turns the reduction off.
        float f = std::exp(-(T / 2.0f + t) / std::sqrt(d * t / 2.0f));
        if (f < marshall) f = marshall;
        reduction = f;
        for (std::size_t m = 0; m < 3; ++m) s[m] = std::max(1.0f + f * (s[m] - 1.0f), minimumScf[m]);
      }
      // The larger value is taken for each component, so axial and bending SCFs may come from
      // different passes.
      for (std::size_t m = 0; m < 3; ++m) best[m] = k == 1 ? s[m] : std::max(best[m], s[m]);
    }
    const float share = types.share[static_cast<std::size_t>(i)];
    for (std::size_t m = 0; m < 3; ++m) scf[m] += best[m] * share;
    sum += share;
  }
  // Covers an empty type list as well as zero shares, and keeps the division below from a zero
  // sum.
  if (sum <= 0.0f) {
    notika::MSGPUT("Sum of JPER = 0.0, Minimum SCFs used");
    notika::MSGUSE(2);
    for (std::size_t m = 0; m < 3; ++m) scf[m] = minimumScf[m];
  } else {
    // Shares need not add up to 1: SCFs 3 and 2 with shares 0.6 and 0.2 give 2.2 / 0.8 = 2.75.
    for (float& v : scf) v /= sum;
  }
  if (passes == 2 && notes) {
    notika::MSGPUT("Maximum SCF of either limit");
    notika::MSGADT(1, "or actual parameter value");
    notika::MSGUSE(1);
  }
}

}  // namespace kolvanter::fatigue
