// The SCF data of one member's fatigue positions, kept for a layout per
// position.
#include "kolvanter/src/fatigue/posscf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {
namespace {

// All buffers are sized once for the positions limit, so position K always has its place however
// many positions a member has.
constexpr std::size_t kPositions = session::kMaxPositions;
// A position lies at the member's end 1 below this, at its end 2 above one
// minus this.
constexpr float kEndZone = 0.001f;

// K counts from 0: with LEN 3, K 2 gives characters 6 to 8. The view points into the buffer
// itself, so it shows the next member's text after another Read; K must stay below the positions
// limit.
std::string_view TextOf(const std::string& a, std::size_t len, std::size_t k) {
  return std::string_view(a).substr(k * len, len);
}

void BlankTexts(std::string& s, std::size_t len) { s.assign(kPositions * len, ' '); }

}  // namespace

PositionScfs::PositionScfs()
    : rel(kPositions), rotation(kPositions), jointPar(kPositions * kJointParams),
      scf(kPositions * kFatComponents * session::kMaxHotSpots), snThickness(kPositions), reduction(kPositions),
      tcf(kPositions) {}

// Clears all the buffers, hands them to SOURCE to be filled in place, and returns the position
// count. Data of the member read before is gone after this, so a caller that needs two members at
// once needs two objects.
std::size_t PositionScfs::Read(std::int32_t m, Source source) {
  // The fill keeps the size of each vector, which the spans handed to SOURCE below rely on.
  for (std::vector<float>* v : {&rel, &rotation, &jointPar, &scf, &snThickness, &reduction, &tcf})
    std::fill(v->begin(), v->end(), 0.0f);
  BlankTexts(posText, kPosTextLen);
  BlankTexts(rule, kRuleLen);
  BlankTexts(symmetry, kSymLen);
  BlankTexts(jointType, kJointTypeLen);
  BlankTexts(snName, kSnNameLen);
  BlankTexts(secName, kSecNameLen);
  BlankTexts(secType, kSecTypeLen);
  // These are views of this object's own buffers, not copies; what SOURCE writes through them is
  // what the accessors read afterwards.
  const ScfOutputs outputs{{posText, kPosTextLen},
                           {rule, kRuleLen},
                           {symmetry, kSymLen},
                           {jointType, static_cast<std::int32_t>(kJointTypeLen)},
                           rotation,
                           jointPar,
                           scf,
                           snThickness,
                           reduction};
  const MemberScfData data{outputs, tcf, {snName, kSnNameLen}};
  std::int32_t npos = 0;
  source(m, npos, rel, data, {secName, static_cast<std::int32_t>(kSecNameLen)}, {secType, kSecTypeLen});
  // The count is held to what the buffers can carry, so a negative count from SOURCE gives 0 and
  // callers can loop up to the result without a check.
  return static_cast<std::size_t>(std::clamp<std::int32_t>(npos, 0, static_cast<std::int32_t>(kPositions)));
}

std::string_view PositionScfs::PosText(std::size_t k) const { return TextOf(posText, kPosTextLen, k); }
std::string_view PositionScfs::Rule(std::size_t k) const { return TextOf(rule, kRuleLen, k); }
std::string_view PositionScfs::Symmetry(std::size_t k) const { return TextOf(symmetry, kSymLen, k); }
std::string_view PositionScfs::JointType(std::size_t k) const { return TextOf(jointType, kJointTypeLen, k); }
std::string_view PositionScfs::SnName(std::size_t k) const { return TextOf(snName, kSnNameLen, k); }
std::string_view PositionScfs::SecName(std::size_t k) const { return TextOf(secName, kSecNameLen, k); }
std::string_view PositionScfs::SecType(std::size_t k) const { return TextOf(secType, kSecTypeLen, k); }

// K counts from 0 here but JparAt counts positions from 1, hence the + 1; the same holds for ScfAt
// below.
float PositionScfs::Par(int j, std::size_t k) const { return jointPar[JparAt(j, static_cast<int>(k) + 1)]; }
float PositionScfs::Scf(int c, int h, std::size_t k) const { return scf[ScfAt(c, h, static_cast<int>(k) + 1)]; }

bool PositionScfs::AtJoint(std::size_t k, const std::array<std::int32_t, 2>& ends, std::int32_t joint) const {
  const float r = rel[k];
  // Both comparisons are strict: 0.0005 is at end 1, 0.9995 at end 2, and 0.5 at neither, whatever
  // the joint. A position near an end still fails when JOINT is the joint of the other end.
  return (r < kEndZone && ends[0] == joint) || (r > 1.0f - kEndZone && ends[1] == joint);
}

bool PositionScfs::RepeatsBothSides(std::size_t k) const {
  const auto both = [&](std::size_t i) { return strlib::Trimmed(PosText(i)) == "BOTH-SIDES"; };
  // The test of K comes first because K - 1 would wrap round for position 0. The places are
  // compared exactly, without a tolerance, so only positions stored with the same value count as
  // repeated.
  return k > 0 && rel[k] == rel[k - 1] && both(k - 1) && both(k);
}

}  // namespace kolvanter::fatigue
