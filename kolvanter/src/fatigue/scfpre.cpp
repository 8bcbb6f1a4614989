// The joint pre-step of a brace end under a parametric rule and the chord
// length of the SCF parameters.
#include <algorithm>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/scfrules.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {

namespace {

struct ChordFields {
  dbx::Cached memCbk{"MEM.CBK"}, memRbk{"MEM.RBK"};
};
ChordFields chordFields;

// CHDLEN reads this many words of both buckling fields, and it uses reals 3 to 6 and texts 4 and
// 5.
constexpr std::int32_t kBucklingWords = 15;

}  // namespace

// Finds the chord first, then runs the member step, the geometry and the brace moments in that
// order. A nonzero status from JNTPHS or a missing chord ends it early, with types.share as it
// came in.
void SCFPRE(std::int32_t joint, std::int32_t loadCase, std::int32_t brace, const JointBraces& braces,
            JointTypes& types, std::span<float, 7> gap, std::string_view gapControl, float minimumGap,
            bool noClass) {
  (void)brace;
  std::int32_t ch1 = -1, end1 = 0, ch2 = -1, end2 = 0;
  float seg1 = 0.0f, segsum = 0.0f;
  checks::CJACRC(joint, ch1, end1, ch2, end2, seg1, segsum);
  const std::size_t nbr = static_cast<std::size_t>(
      std::clamp<std::int32_t>(braces.count, 0, static_cast<std::int32_t>(braces.member.size())));
  std::vector<std::int32_t> members(braces.member.begin(), braces.member.begin() + static_cast<std::ptrdiff_t>(nbr));
  // Chord members follow the braces, and an end without a chord keeps -1 and is left out.
  if (ch1 > 0) members.push_back(ch1);
  if (ch2 > 0) members.push_back(ch2);
  const auto n = static_cast<std::int32_t>(members.size());
  // The closing zero is not counted in n: three braces and two chord members give n = 5 and six
  // entries. It also keeps the vector from being empty.
  members.push_back(0);
  bool first = true;
  std::int32_t status = 0;
  checks::JNTPHS(joint, loadCase, n, members, first, status);
  if (status != 0) return;
  // Without a chord member there is no reference chord for the geometry.
  if (ch1 <= 0) return;
  // Stands in for a rotation or rel list shorter than the brace count. The spans point into this
  // vector, so it must outlive the JNTGEO and BRCMOM calls.
  const std::vector<float> none(nbr, 0.0f);
  const auto orNone = [&](std::span<const float> v) { return v.size() >= nbr ? v : std::span<const float>(none); };
  const checks::JointBraces b{static_cast<std::int32_t>(nbr), braces.member, braces.code, orNone(braces.rotation),
                              braces.theta, braces.azimuth};
  const std::size_t njt = static_cast<std::size_t>(std::clamp(types.count, 0, 5));
  std::vector<checks::JointName> names(njt);
  for (std::size_t i = 0; i < njt; ++i) names[i].assign(std::string_view(types.type[i].data(), 3));
  std::vector<float> jper(types.share.begin(), types.share.begin() + static_cast<std::ptrdiff_t>(njt));
  checks::JNTGEO(b, ch1, 1, static_cast<std::int32_t>(njt), names, gap, gapControl, minimumGap, jper, noClass);
  // Only the shares handed to JNTGEO, at most five, are written back.
  std::copy(jper.begin(), jper.end(), types.share.begin());
  checks::BRCMOM(b, orNone(braces.rel), 1, 0);
}

void CHDLEN(std::int32_t chord, float& length, float& factor) {
  const std::vector<std::string> cbk = dbx::GetTexts(chordFields.memCbk.get(), chord, kBucklingWords, 21);
  std::vector<float> rbk = dbx::GetReals(chordFields.memRbk.get(), chord, kBucklingWords);
  // A short or empty record is filled with zeros, which the tests below read as no data given.
  rbk.resize(kBucklingWords, 0.0f);
  float member = 0.0f;
  access::GTMLEN(chord, member);
  const auto method = [&](std::size_t k) { return k < cbk.size() ? cbk[k] : std::string(); };
  // Each axis has its own length, and the text replaces it by the member's length. With ly = 4
  // marked LENGTH-BETWEEN-JOINTS, a member of 6 and lz = 3, the result is 6.
  float ly = rbk[5], lz = rbk[6];
  if (strlib::EqualFixed(method(4), "LENGTH-BETWEEN-JOINTS")) ly = member;
  if (strlib::EqualFixed(method(5), "LENGTH-BETWEEN-JOINTS")) lz = member;
  // A chord without buckling data keeps the length it came with and the
  // factor 1.
  if (const float l = std::max(ly, lz); l > 0.0f) length = l;
  // The larger of the two axes' factors counts, chosen independently of which axis gave the
  // length.
  const float k = std::max(rbk[3], rbk[4]);
  factor = k > 0.0f ? k : 1.0f;
}

}  // namespace kolvanter::fatigue
