// Classification of a brace end by load path: the normal force of the
// brace under check is balanced in turn by its near braces (the K share),
// its far braces (the X share) and, for the rest, the chord (the YT
// share).  The order of the types follows the first name of the list.
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/joint.h"
#include "startup/msg/notika.h"

namespace kolvanter::checks {

namespace {

// The sign of a force; 0 counts as positive.
float BalanceSign(float q) { return q < 0.0f ? -1.0f : 1.0f; }

bool IsKFamily(std::string_view n) { return n == "K" || n == "KTK" || n == "KTT"; }

float ShareSum(std::int32_t njt, std::span<const float> jper) {
  float s = 0.0f;
  for (std::int32_t i = 0; i < njt; ++i) s += jper[i];
  return s;
}

}  // namespace

void QBALAN(std::int32_t njt, std::span<const JointName> names, std::span<float> jper,
            std::int32_t k, float qcurr, float qb, float& r, float& c) {
  c = 0.0f;
  const float s = ShareSum(njt, jper);
  if (k < 1 || k > njt) notika::MSGSYS("QBALAN");
  float& share = jper[k - 1];
  if (share != 0.0f) {
    notika::MSGPUT("Contribution from $$$ already included");
    notika::MSGFTX(names[k - 1].view());
    notika::MSGUSE(2);
    share = 0.0f;
  }
  if (BalanceSign(qb) != BalanceSign(r)) {
    if (std::fabs(r) <= std::fabs(qb)) {
      c = r;
      share = 100.0f - s;
    } else {
      c = -qb;
      if (0.01f * std::fabs(c) < std::fabs(qcurr)) {
        share = 100.0f * std::fabs(c / qcurr);
        if (share > 100.0f - s) share = 100.0f - s;
      }
    }
  }
  r -= c;
}

void JBALAN(float qcurr, float qnear2, float qnear3, float qfar, float /*qchord*/, std::int32_t njt,
            std::span<const JointName> names, std::span<float> jper) {
  if (njt < 1 || static_cast<std::size_t>(njt) > names.size() ||
      static_cast<std::size_t>(njt) > jper.size())
    notika::MSGSYS("JBALAN");
  // 1-based indices of the types in the list; 0 when not there.
  std::int32_t iyt = 0, ix = 0, ik = 0;
  for (std::int32_t i = 0; i < njt; ++i) {
    jper[i] = 0.0f;
    const std::string_view n = names[i].trimmed();
    if (n == "YT") {
      if (iyt == 0) iyt = i + 1;
    } else if (n == "X") {
      if (ix == 0) ix = i + 1;
    } else if (IsKFamily(n)) {
      if (ik != 0) notika::MSGSYS("JBALAN");
      ik = i + 1;
    } else {
      notika::MSGSYS("JBALAN");
    }
  }
  float r = qcurr, c = 0.0f;
  const std::string_view first = names[0].trimmed();
  // The K-family pattern with the balancing force of its near braces.
  const auto kPattern = [&](float qk) {
    if (njt == 2) {
      QBALAN(njt, names, jper, ik, qcurr, qk, r, c);
    } else if (njt == 3) {
      QBALAN(njt, names, jper, ik, qcurr, qk, r, c);
      QBALAN(njt, names, jper, ix, qcurr, qfar, r, c);
    } else {
      notika::MSGSYS("JBALAN");
    }
    QBALAN(njt, names, jper, iyt, qcurr, -qcurr, r, c);
  };
  if (first == "YT") {
    if (njt != 1) notika::MSGSYS("JBALAN");
    jper[iyt - 1] = 100.0f;
  } else if (first == "X") {
    if (njt != 2) notika::MSGSYS("JBALAN");
    QBALAN(njt, names, jper, ix, qcurr, qfar, r, c);
    QBALAN(njt, names, jper, iyt, qcurr, -qcurr, r, c);
  } else if (first == "K") {
    kPattern(qnear2);
  } else if (first == "KTK" || first == "KTT") {
    // Only the near braces pulling against the brace under check balance it.
    float qk = 0.0f;
    if (BalanceSign(qnear2) != BalanceSign(qcurr)) qk += qnear2;
    if (BalanceSign(qnear3) != BalanceSign(qcurr)) qk += qnear3;
    kPattern(qk);
  } else {
    notika::MSGSYS("JBALAN");
  }
  const float s = ShareSum(njt, jper);
  if (s < 99.9f || s > 100.1f) {
    notika::MSGPUT("Sum of percentages is $$$$.$, adjusting YT contribution");
    notika::MSGFRE(s);
    notika::MSGUSE(0);
    if (iyt != 0) jper[iyt - 1] = 100.0f - (s - jper[iyt - 1]);
  }
}

}  // namespace kolvanter::checks
