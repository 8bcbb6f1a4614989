// Joint classification: the type of tubular joint ("YT", "X", "K", "KTK",
// "KTT", each with a weight in percent) that one brace forms with its chord
// at a joint, and the role of every other brace there.
//
// The braces are sorted by their angle around the joint's chord relative
// to the brace under consideration: near braces lie in its plane on its
// side, far braces in its plane on the opposite side, the others out of
// plane.  "GEOMETRY" and "LOADPATH" classify from the counts of near and
// far braces; "MANUAL" keeps the user's types unless the geometry cannot
// carry them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::access {

namespace {


using Types = std::vector<std::pair<std::string, float>>;

void ResetMessage(std::string_view text, std::string_view from, std::string_view to, int near) {
  notika::MSGPUT(text);
  notika::MSGFTX(from);
  notika::MSGFTX(to);
  if (near >= 0) notika::MSGFIN(near);
  notika::MSGUSE(1);
}

std::string Name(std::string_view field, std::int32_t rec) {
  return dbx::GetText(dbx::Resolve(field), rec, 8);
}

}  // namespace

void JCLASS(std::int32_t ijnt, std::int32_t brace, std::int32_t& count, std::span<std::int32_t> braces,
            std::span<std::int32_t> classes, std::span<float> aux, std::span<float> thetas,
            std::span<float> phis, float tolerance, std::int32_t& ntyp, ds::DsTexts types,
            std::span<float> weights) {
  ntyp = 0;
  std::array<std::int32_t, session::kMaxJointMembers> chords{};
  std::array<float, session::kMaxJointMembers> brel{}, crel{};
  GTJBRC(ijnt, count, braces, brel, chords, crel);
  const std::size_t nb = static_cast<std::size_t>(std::max(count, 0));
  for (std::size_t i = 0; i < nb && i < classes.size(); ++i) classes[i] = 0;
  auto isBrace = [&](std::int32_t m) {
    return m > 0 && std::find(braces.begin(), braces.begin() + static_cast<std::ptrdiff_t>(nb), m) !=
                        braces.begin() + static_cast<std::ptrdiff_t>(nb);
  };
  std::size_t ic = nb;
  for (std::size_t i = 0; i < nb; ++i)
    if (braces[i] == brace) ic = i;
  if (ic == nb) {
    // Only the braces of a joint have a joint type.
    notika::MSGPUT("Member $$$$$$$$ is not a brace of Joint $$$$$$$$; no joint type is given.");
    notika::MSGFTX(Name("MEM.NAM", brace));
    notika::MSGFTX(Name("JNT.NAM", ijnt));
    notika::MSGUSE(1);
    return;
  }
  classes[ic] = 1;
  std::int32_t jchord = -1;
  for (std::size_t i = 0; i < nb && jchord == -1; ++i)
    if (chords[i] > 0 && !isBrace(chords[i])) jchord = chords[i];
  const std::int32_t own = chords[ic];
  Types result;
  auto store = [&]() {
    const std::size_t len = static_cast<std::size_t>(std::max(types.len, 1));
    const std::size_t room = std::min(types.chars.size() / len, weights.size());
    for (std::size_t k = 0; k < result.size() && k < room; ++k) {
      strlib::AssignPadded(types.chars.subspan(k * len, len), result[k].first);
      weights[k] = result[k].second;
      ntyp = static_cast<std::int32_t>(k + 1);
    }
  };
  if (jchord == -1) {
    // Every brace here meets another brace: no chord to classify against.
    notika::MSGPUT("Joint $$$$$$$$ has no chord that is not also a brace; joint type YT is used.");
    notika::MSGFTX(Name("JNT.NAM", ijnt));
    notika::MSGUSE(1);
    if (own > 0) BRCANG(ijnt, brace, own, aux[ic], thetas[ic], phis[ic]);
    result = {{"YT", 100.0f}};
    store();
    return;
  }
  const bool onBraceChord = isBrace(own);
  for (std::size_t i = 0; i < nb; ++i) BRCANG(ijnt, braces[i], jchord, aux[i], thetas[i], phis[i]);

  // Near and far braces around the chord, in list order.
  std::vector<std::size_t> near = {ic}, far;
  for (std::size_t i = 0; i < nb; ++i) {
    if (i == ic) continue;
    const float d = phis[i] - phis[ic];
    if (std::fabs(d) < tolerance || std::fabs(d - 2.0f * numlb::kPiSingle) < tolerance ||
        std::fabs(d + 2.0f * numlb::kPiSingle) < tolerance)
      near.push_back(i);
    else if (std::fabs(d + numlb::kPiSingle) < tolerance || std::fabs(d - numlb::kPiSingle) < tolerance)
      far.push_back(i);
  }
  const int n = static_cast<int>(near.size()), f = static_cast<int>(far.size());

  std::string method(8, ' ');
  std::int32_t nstored = 0;
  constexpr std::size_t kStored = 5;
  std::string storedTypes(kStored * 3, ' ');
  std::array<float, kStored> storedWeights{};
  std::array<float, 14> gap{};
  CJBGAP("JCLASS", brace, brel[ic], method, nstored, ds::DsTexts{storedTypes, 3}, storedWeights, gap);
  const std::string current = storedTypes.substr(0, 3);

  if (strlib::EqualFixed(strlib::kNulKept, method, "GEOMETRY") || strlib::EqualFixed(strlib::kNulKept, method, "LOADPATH")) {
    std::string t = "YT";
    if (n == 1 && f >= 1) t = "X";
    else if (n == 2) t = "K";
    else if (n == 3) t = thetas[ic] > thetas[near[1]] && thetas[ic] > thetas[near[2]] ? "KTT" : "KTK";
    result = {{t, 100.0f}};
    if (strlib::EqualFixed(strlib::kNulKept, method, "LOADPATH")) {
      if (n == 1 && f >= 1) result.push_back({"YT", 0.0f});
      if (n == 2 || n == 3) {
        result.push_back({"YT", 0.0f});
        if (f >= 1) result.push_back({"X", 0.0f});
      }
    }
  } else {
    for (std::int32_t k = 0; k < nstored && static_cast<std::size_t>(k) < kStored; ++k)
      result.push_back({storedTypes.substr(static_cast<std::size_t>(k) * 3, 3), storedWeights[static_cast<std::size_t>(k)]});
    std::string reset;
    if ((strlib::EqualFixed(strlib::kNulKept, current, "KTT") || strlib::EqualFixed(strlib::kNulKept, current, "KTK")) && n < 3) {
      reset = n == 2 ? "K" : "YT";
      ResetMessage("Joint type is reset from $$$ to $$$ since only $$ near braces", current, strlib::Padded(reset, 3), n);
    } else if (strlib::EqualFixed(strlib::kNulKept, current, "K") && n < 2) {
      reset = "YT";
      ResetMessage("Joint type is reset from $$$ to $$$ since only $$ near braces", current, strlib::Padded(reset, 3), n);
    } else if (strlib::EqualFixed(strlib::kNulKept, current, "X") && f == 0) {
      std::int32_t version = 1;
      setlb::DAGEIC("JOINT TYPE VER", version);
      if (version == 1) {
        reset = "YT";
        ResetMessage("Joint type is reset from $$$ to $$$ since no far braces", current, strlib::Padded(reset, 3), -1);
      }
    }
    if (!reset.empty()) result = {{reset, 100.0f}};
  }
  // Of a KT joint, near brace 2 is the steeper of the other two.
  if (!result.empty() && strlib::EqualFixed(strlib::kNulKept, result[0].first, "KTK") && n >= 3 &&
      thetas[near[1]] < thetas[near[2]])
    std::swap(near[1], near[2]);
  if (n == 2 || n == 3) {
    classes[near[1]] = 2;
    if (n == 3) classes[near[2]] = 3;
  }
  for (std::size_t i : far) classes[i] = 4;
  if (onBraceChord) {
    // A brace landing on another brace is classified against that brace.
    BRCANG(ijnt, brace, own, aux[ic], thetas[ic], phis[ic]);
    result = {{"YT", 100.0f}};
  }
  store();
}

}  // namespace kolvanter::access
