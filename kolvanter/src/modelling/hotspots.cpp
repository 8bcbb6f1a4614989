// The hot-spot dialog of the section callback: which hot spots take part
// in code checks and in fatigue checks, the way shear stresses are added
// (General sections only) and the coordinates of the hot spots of General
// sections.  The dialog works on the section, its directory, record and
// hot-spot names as the last hot-spot update read them; the flags of an
// accept follow from the list's selection alone, so a hot spot that is not
// selected is switched off.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr std::size_t kHotName = 2;

std::string_view HotName(std::size_t i) {
  const std::string& n = sectionState.names;
  if ((i + 1) * kHotName > n.size()) return "  ";
  return std::string_view(n).substr(i * kHotName, kHotName);
}

void LorvixFailure(int& status) {
  notika::MSGPUT("KCCSEC Error from Lorvix");
  notika::MSGUSE(1);
  status = 1;
}

// The names of the hot spots whose flag is 1 as the selection of IDENT.
void Select(std::string_view ident, const std::vector<std::int32_t>& flags) {
  std::string chosen;
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == 1) chosen += HotName(i);
  int nstored = 0, st = 0;
  // An empty selection must not keep the one of another section.
  if (chosen.empty()) {
    lorvix::XSUNDF(ident, st);
    return;
  }
  lorvix::XSPTVC(ident, chosen, static_cast<int>(kHotName), static_cast<int>(chosen.size() / kHotName),
                 nstored, st);
}

// The hot spots matched by the selection of list IDENT, walked in hot-spot
// order: an entry matches only the first hot spot of its name after the
// entry before it.  False (reported) when the list cannot be read.
bool Walk(std::string_view ident, std::vector<std::int32_t>& matched, int& status) {
  const std::size_t nhsp = static_cast<std::size_t>(std::max(sectionState.nhsp, 0));
  std::string sel(session::kMaxHotSpots * kHotName, ' ');
  std::int32_t n = 0;
  int st = 0;
  access::GTVTXR(ident, sel, static_cast<std::int32_t>(kHotName), session::kMaxHotSpots, n, st);
  // A list with nothing selected holds no value.
  if (st == 1) n = 0;
  else if (st != 0) {
    LorvixFailure(status);
    return false;
  }
  matched.assign(nhsp, 0);
  std::int32_t p = 0;
  for (std::size_t i = 0; i < nhsp; ++i) {
    if (p >= n) break;
    if (HotName(i) == std::string_view(sel).substr(static_cast<std::size_t>(p) * kHotName, kHotName)) {
      matched[i] = 1;
      ++p;
    }
  }
  return true;
}

// "... may only be ... for GENERAL sections." and "The command is ignored."
bool General(std::string_view refusal) {
  if (strlib::Trimmed(sectionState.type) == "GBEAMG") return true;
  notika::MSGPUT(refusal);
  notika::MSGPUT("The command is ignored.");
  notika::MSGUSE(1);
  return false;
}

// The coordinates of the last hot spot named NAME into "YCoor" and "ZCoor".
bool ShowCoordinates(std::string_view name, const std::vector<float>& hsc) {
  int st = 0;
  for (std::size_t i = static_cast<std::size_t>(std::max(sectionState.nhsp, 0)); i-- > 0;) {
    if (HotName(i) != name || 2 * i + 1 >= hsc.size()) continue;
    lorvix::XSPREA("YCoor", hsc[2 * i], st);
    if (st == 0) lorvix::XSPREA("ZCoor", hsc[2 * i + 1], st);
    return st == 0;
  }
  return true;
}

}  // namespace

void HotSpotUpdate(std::string_view action, bool found, int& status) {
  SectionState& s = sectionState;
  s.shown = found ? s.current : std::string(8, ' ');
  int st = 0;
  lorvix::XSPTXT("SecTxt", s.text, st);
  if (!found) return SectionFailure(status);
  dbx::DirGuard guard;
  guard.set(s.dir);
  const std::vector<std::int32_t> cfl = dbx::GetDynInts(dbx::Resolve("SEC.CFL"), s.adr);
  const std::vector<float> hsc = dbx::GetDynReals(dbx::Resolve("SEC.HSC"), s.adr);
  s.nhsp = std::min<std::int32_t>(static_cast<std::int32_t>(cfl.size()), session::kMaxHotSpots);
  Select("CodeHot", cfl);
  Select("AddWay", cfl);
  if (!Holds(action, "+Hot+Coo+Upd")) {
    if (s.nhsp > 0 && hsc.size() >= 2) {
      lorvix::XSPTXT("HSCoor", HotName(0), st);
      if (st == 0) lorvix::XSPREA("YCoor", hsc[0], st);
      if (st == 0) lorvix::XSPREA("ZCoor", hsc[1], st);
      if (st != 0) return LorvixFailure(status);
    }
  } else {
    strlib::FText<2> name;
    access::GTTXTR("HSCoor", name.span(), st);
    if (st != 0 || !ShowCoordinates(name.view(), hsc)) return LorvixFailure(status);
  }
  Select("FatigueHot", dbx::GetDynInts(dbx::Resolve("SEC.FFL"), s.adr));
}

void HotSpotFill(std::string_view ident, int& status) {
  const SectionState& s = sectionState;
  const std::size_t n = static_cast<std::size_t>(std::max(s.nhsp, 0));
  int nstored = 0, st = 0;
  if (n == 0) {
    lorvix::XSUNDF(ident, st);
    return;
  }
  lorvix::XSPTVC(ident, std::string_view(s.names).substr(0, std::min(s.names.size(), n * kHotName)),
                 static_cast<int>(kHotName), static_cast<int>(n), nstored, st);
  if (st != 0) SectionFailure(status);
}

void HotSpotAccept(int& status) {
  SectionState& s = sectionState;
  if (s.adr <= 0) return SectionFailure(status);
  dbx::DirGuard guard;
  guard.set(s.dir);
  strlib::FText<72> text;
  strlib::FText<20> option;
  int st = 0;
  lorvix::XSGTXT("SecTxt", text.span(), st);
  st = 0;
  lorvix::XSGALT("HotOpt", option.span(), st);
  const std::string_view opt = option.trimmed();
  std::vector<std::int32_t> matched;
  std::string_view field;
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
  if (opt == "Code Check" || opt == "Fatigue") {
    if (!Walk(opt == "Code Check" ? "CodeHot" : "FatigueHot", matched, status)) return;
    field = opt == "Code Check" ? "SEC.CFL" : "SEC.FFL";
    ints = matched;
  } else if (opt == "Shear Combination") {
    if (!General("Combination rule may only be specified for GENERAL sections.")) return;
    if (!Walk("AddWay", matched, status)) return;
    strlib::FText<20> rule;
    st = 0;
    lorvix::XSGALT("ComRul", rule.span(), st);
    if (st != 0) return LorvixFailure(status);
    for (char c : {'1', '2', '3', '4'})
      if (rule.trimmed().find(c) != std::string_view::npos) {
        s.rule = c - '0';
        break;
      }
    field = "SEC.ADD";
    ints = dbx::GetDynInts(dbx::Resolve(field), s.adr);
    for (std::size_t i = 0; i < ints.size() && i < matched.size(); ++i)
      if (matched[i] == 1) ints[i] = s.rule;
  } else if (opt == "Coordinates") {
    if (!General("Hotspot coordinates may only be changed for GENERAL sections.")) return;
    strlib::FText<2> name;
    float y = 0.0f, z = 0.0f;
    st = 0;
    access::GTTXTR("HSCoor", name.span(), st);
    if (st == 0) lorvix::XSGREA("YCoor", y, st);
    if (st == 0) lorvix::XSGREA("ZCoor", z, st);
    if (st != 0) return LorvixFailure(status);
    field = "SEC.HSC";
    reals = dbx::GetDynReals(dbx::Resolve(field), s.adr);
    for (std::size_t i = 0; 2 * i + 1 < reals.size(); ++i)
      if (HotName(i) == name.view()) {
        reals[2 * i] = y;
        reals[2 * i + 1] = z;
      }
  }
  dbx::PutText(dbx::Resolve("SEC.TXT"), s.adr, text.view(), 72);
  if (field.empty()) return;
  const dbx::Fld f = dbx::Resolve(field);
  if (!f.ok()) return SectionFailure(status);
  if (field == "SEC.HSC")
    dbx::PutDynReals(f, s.adr, reals);
  else
    dbx::PutDynInts(f, s.adr, ints);
}

}  // namespace kolvanter::modelling
