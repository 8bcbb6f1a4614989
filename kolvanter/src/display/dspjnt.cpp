// The drawing of one joint: every member that meets at the joint is drawn
// as a two-node element from its (eccentric) end at the joint to its
// midpoint, coloured and labelled by its chord and brace status, its joint
// type or ring stiffeners, or by the caller's mark list.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dsint.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::display {
namespace {

using detail::On;

// The status label of codes -3..4.
constexpr std::array<std::string_view, 8> kStatusText = {"S", "P", "N", "E", "C", "B", "L", "AC&B"};

// These handles have file scope, so successive joint drawings share them, and a record is read
// through them with get().
dbx::Cached j_jntNam("JNT.NAM"), j_jntXyz("JNT.XYZ"), j_jntMem("JNT.MEM"), j_memNam("MEM.NAM"),
    j_memJnt("MEM.JNT"), j_memSta("MEM.STA"), j_memRng("MEM.RNG");

// A coordinate record with fewer than three values leaves the remaining coordinates at 0.
std::array<float, 3> jXyz(std::int32_t jnt) {
  std::array<float, 3> p{};
  const auto v = dbx::GetReals(j_jntXyz.get(), jnt, 3);
  std::copy_n(v.begin(), std::min<std::size_t>(v.size(), 3), p.begin());
  return p;
}

// Code -3 is index 0, so 0 gives "E" and 2 gives "B". A code outside the range gives an empty
// text.
std::string_view StatusText(std::int32_t code) {
  return code >= -3 && code <= 4 ? kStatusText[static_cast<std::size_t>(code + 3)] : std::string_view{};
}

// The mark text split at its first "(" and final ")": "0.85(LC12)" gives
// "0.85" and "LC12".
void SplitMark(std::string_view text, std::vector<std::string>& lines) {
  // The text must end in ")" once trimmed, which DSPJNT checks before the call. Trimming comes
  // first so that the character removed is that ")" and not a trailing blank.
  text = strlib::Trimmed(text);
  text.remove_suffix(1);
  const std::size_t open = text.find('(');
  // Without a "(" the whole text is the second line under an empty first one: "LC12)" gives "" and
  // "LC12".
  if (open == std::string_view::npos) {
    lines.emplace_back();
    lines.emplace_back(text);
    return;
  }
  lines.emplace_back(text.substr(0, open));
  lines.emplace_back(text.substr(open + 1));
}

// The line at which a type or ring label goes: a new one with the status
// off, the status line with it on.
void TypeLine(bool statusOn, bool statusLine, std::vector<std::string>& lines, std::string text) {
  // The status line is the last one added, after any mark text, so replacing the back leaves the
  // mark text alone.
  if (statusOn && statusLine && !lines.empty())
    lines.back() = std::move(text);
  else
    lines.push_back(std::move(text));
}

}  // namespace

// Sets ierr to -1 for an absent joint and to -3 when a member lacks one of its joints. The second
// case ends the loop, so members earlier in the list are already drawn by then.
void DSPJNT(std::int32_t iarjnt, Logicals memflg, Logicals jlbflg, std::int32_t nmark,
            std::span<const std::int32_t> mark, Texts mrktxt, std::string_view posmod, Texts mrkcol,
            std::int32_t icolcd, float cclwid, std::int32_t& ierr) {
  ierr = 0;
  std::int32_t lcname = 1;
  setlb::DAGEIC("LOADCASE NAME", lcname);
  if (iarjnt == -1) {
    detail::ReportAddress("DSPJNT", "Joint", "IARJNT", iarjnt);
    ierr = -1;
    return;
  }
  // Five characters are compared, so trailing blanks or further text after "BELOW" do not matter.
  const bool below = posmod.substr(0, std::min<std::size_t>(posmod.size(), 5)) == "BELOW";
  const auto pj = jXyz(iarjnt);
  const auto members = dbx::GetInts(j_jntMem.get(), iarjnt, session::kMaxJointMembers);
  for (const std::int32_t iarmem : members) {
    if (iarmem == -1) continue;
    const auto jnt = dbx::GetPair(j_memJnt.get(), iarmem, -1);
    if (jnt[0] == -1 || jnt[1] == -1) {
      detail::ReportJoints("Error in DSPJNT: Member to joint addresses illegal", iarmem, jnt[0], jnt[1]);
      ierr = -3;
      return;
    }
    // A member end is 1 or 2, so 3 - end is the opposite one. The eccentricities lie in the same
    // order, end 1 at 0..2 and end 2 at 3..5.
    const int end = jnt[0] == iarjnt ? 1 : 2;
    const int other = 3 - end;
    const auto po = jXyz(jnt[static_cast<std::size_t>(other - 1)]);
    std::array<float, 6> ecc{};
    std::int32_t st = 0;
    access::GTMECC(iarmem, ecc, st);
    std::array<float, 3> p1{}, p2{};
    const std::size_t ea = end == 1 ? 0 : 3, eo = end == 1 ? 3 : 0;
    for (std::size_t i = 0; i < 3; ++i) {
      p1[i] = pj[i] + ecc[ea + i];
      // The midpoint is taken between the two eccentric ends, so the half drawn from the other
      // joint stops at the same point.
      p2[i] = (p1[i] + po[i] + ecc[eo + i]) / 2;
    }
    if (On(memflg, 0)) {
      detail::StoreLabels(iarmem, 2, {detail::BlankName(dbx::GetText(j_memNam.get(), iarmem, 8))});
    }
    std::string colour = nmark == -1 ? "GREEN" : "ANTI-BACKGROUND";
    std::vector<std::string> lines;
    bool complete = false;
    // The first entry naming the member wins. The sign carries a second meaning: -15 marks member
    // 15 and, without caller colours, turns it red.
    for (std::int32_t k = 0; k < nmark && static_cast<std::size_t>(k) < mark.size(); ++k) {
      const std::int32_t m = mark[static_cast<std::size_t>(k)];
      if (std::abs(m) != iarmem) continue;
      const std::string_view text = detail::Entry(mrktxt, static_cast<std::size_t>(k) + 1);
      const std::string_view used = strlib::Trimmed(text);
      if (lcname == 2 && !used.empty() && used.back() == ')') {
        SplitMark(text, lines);
        // A split mark already fills the label, so the status, type and ring lines are left out
        // and status stays 0.
        complete = true;
      } else {
        lines.emplace_back(used);
      }
      if (icolcd == 1)
        colour = std::string(strlib::Trimmed(detail::Entry(mrkcol, static_cast<std::size_t>(k) + 1)));
      else if (m < 0)
        colour = "RED";
      else if (!used.empty())
        colour = below ? "GREEN" : "YELLOW";
      else
        colour = below ? "YELLOW" : "GREEN";
      break;
    }
    std::int32_t status = 0;
    if (!complete) {
      const auto sta = dbx::GetInts(j_memSta.get(), iarmem, 2);
      if (static_cast<std::size_t>(end) <= sta.size()) status = sta[static_cast<std::size_t>(end - 1)];
      const bool statusOn = On(jlbflg, 1);
      if (statusOn) lines.emplace_back(StatusText(status));
      // The ring flag takes precedence over the joint type, so one of the two at most changes the
      // label. Both need status 2 or higher: B, L or AC&B.
      if (On(jlbflg, 2) && !On(jlbflg, 3) && status >= 2) {
        std::string jdf(8, ' '), types(5 * 3, ' ');
        std::int32_t ntyp = 0;
        std::array<float, 5> perc{};
        std::array<float, 14> gap{};
        access::CJBGAP("NONE", iarmem, end == 1 ? 0.0f : 1.0f, jdf, ntyp, ds::DsTexts{types, 3}, perc, gap);
        // Several types under a "MANUAL" definition are shown as "INT"; otherwise the first
        // three-character slot is used.
        const std::string type = strlib::Trimmed(jdf) == "MANUAL" && ntyp > 1 ? "INT" : types.substr(0, 3);
        TypeLine(statusOn, true, lines, type);
      }
      if (On(jlbflg, 3) && status >= 2) {
        const auto rng = dbx::GetReals(j_memRng.get(), iarmem, 12);
        // The record holds six values per end, the ring count first. A count of 3 gives "RS*3",
        // and a count of 0 leaves the status line as it is.
        const std::size_t at = end == 1 ? 0 : 6;
        const int rings = at < rng.size() ? static_cast<int>(rng[at]) : 0;
        if (rings > 0) TypeLine(statusOn, true, lines, "RS*" + strlib::IntText(rings));
      }
    }
    // With nmark at -1 the mark loop never runs, so status has been read here. Codes other than 1,
    // 2 and 3 keep GREEN.
    if (nmark == -1) {
      if (status == 1) colour = "YELLOW";
      else if (status == 2) colour = "RED";
      else if (status == 3) colour = "ORANGE";
    }
    for (auto& l : lines) l = strlib::Padded(l, detail::kLine);
    detail::StoreLabels(iarmem, 0, lines);
    detail::PutColour("Element-Edge", colour);
    int drawn = 0;
    detail::DrawBeam(iarmem, {iarjnt, 0}, p1, p2, icolcd == 1 ? cclwid : 0.0f, drawn);
  }
  // The last member may have left another edge colour, so GREEN is set again for what is drawn
  // next.
  detail::PutColour("Element-Edge", "GREEN");
  if (On(jlbflg, 0)) {
    const std::string name = detail::BlankName(dbx::GetText(j_jntNam.get(), iarjnt, 8));
    const std::array<float, 6> none{};
    float angle = 0.0f;
    dsdraw.stxa(none, 1, angle, 0.0f, -0.3f, 1);
    const std::array<std::string_view, 1> l = {name};
    int st = 0;
    dsdraw.dtxl(0, pj, l, 1, st);
    angle = 0.0f;
    // Takes back the -0.3 set for the joint name, so that it does not carry over to later texts.
    dsdraw.stxa(none, 1, angle, 0.0f, 0.0f, 0);
  }
  if (On(jlbflg, 4)) dsdraw.lbld3d(pj);
}

}  // namespace kolvanter::display
