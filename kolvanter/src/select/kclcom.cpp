// The Create Load Combination dialog and the Assign Load Case dialog with
// its Properties dialog.
//
// A load combination is checked against the load cases of the current load
// set (each component a basic load case of that set, neither a combination
// nor a mode shape; complex components as its type allows) and handed to
// the combination writer, which applies the remaining rules and adds the
// combination to the load set.  At most 1000 components are taken; a
// longer list is refused rather than cut.
//
// Load-case properties are a description and a condition (limit state)
// with its yield factor.  Every selected load case whose condition or
// factor differs from the one chosen is given it; a description is written
// only where the user changed the one shown.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::select {

namespace {

constexpr std::int32_t kMaxComponents = 1000;
// Rows a matrix column may bring; more than kMaxComponents are refused.
constexpr int kColumnRoom = 50000;

void Level2(std::string_view first, std::string_view field, std::string_view second = {}) {
  notika::MSGPUT(first);
  if (!field.empty()) notika::MSGFTX(field);
  if (!second.empty()) notika::MSGPUT(second);
  notika::MSGUSE(2);
}

// The load-case records of the current load set and its record.
struct LoadsetCases {
  std::int32_t lst = -1;
  std::vector<std::int32_t> recs;
};
LoadsetCases CurrentLoadset() {
  strlib::FText<16> name;
  setlb::DAGETC("LOADSET", name.span());
  LoadsetCases c;
  c.lst = dbx::FindByName(dbx::Resolve("LST.NAM"), name.view());
  if (c.lst > 0) c.recs = dbx::GetDynInts(dbx::Resolve("LST.REC"), c.lst);
  return c;
}

// The record of the load set's case NAME; -1 when none.
std::int32_t CaseOfLoadset(const LoadsetCases& c, const dbx::Fld& nam, std::string_view name) {
  for (std::int32_t rec : c.recs)
    if (rec > 0 && dbx::GetText(nam, rec, 8) == name) return rec;
  return -1;
}

struct ColumnIdents {
  std::string_view names, factors;
};
constexpr std::array<ColumnIdents, 3> kColumns{{
    {"StaBLC", "StaFac"}, {"QuaBLC", "QuaFactor"}, {"ScaBLC", "ScaFac"}}};

int CreateCombination() {
  const dbx::Fld nam = dbx::Resolve("RES.NAM"), cal = dbx::Resolve("RES.CAL"),
                 cpx = dbx::Resolve("RES.CPX");
  strlib::FText<8> name;
  strlib::FText<72> descr;
  strlib::FText<12> type;
  int a = 0, b = 0, c = 0;
  ::kolvanter::access::GTTXTR("Name", name.span(), a);
  lorvix::XSGTXT("Descr", descr.span(), b);
  lorvix::XSGALT("Type", type.span(), c);
  if (a != 0 || b != 0 || c != 0) return 1;
  static constexpr std::array<std::string_view, 3> kTypes = {"Static      ", "Quasi Static",
                                                             "Scan        "};
  const int key = strlib::TXTKEY(type.view(), kTypes, 3);
  if (key < 1 || key > 3) return 1;
  const std::int32_t ctype = key - 1;
  const ColumnIdents& col = kColumns[static_cast<std::size_t>(ctype)];

  std::string texts(static_cast<std::size_t>(kColumnRoom) * 8, ' ');
  std::int32_t nnames = 0;
  int ist = 0;
  ::kolvanter::access::GTVTXR(col.names, texts, 8, kColumnRoom, nnames, ist);
  std::vector<float> factors(kColumnRoom, 0.0f), phases(kColumnRoom, 0.0f);
  int n = 0;
  lorvix::XSGRVC(col.factors, factors, kColumnRoom, n, ist);
  if (ctype == 1) lorvix::XSGRVC("Phase", phases, kColumnRoom, n, ist);
  if (n > kMaxComponents) {
    Level2("A load combination can have at most 1000 load cases. Please try again", {});
    return 1;
  }

  const LoadsetCases set = CurrentLoadset();
  std::vector<std::int32_t> recs;
  bool complex = false;
  for (int i = 0; i < n; ++i) {
    const std::string component =
        i < nnames ? strlib::Upper(std::string_view(texts).substr(static_cast<std::size_t>(i) * 8, 8))
                   : std::string(8, ' ');
    const std::int32_t rec = CaseOfLoadset(set, nam, component);
    if (rec == -1) {
      Level2("load case $$$$$$$$ does not exist. Please try again", component);
      return 1;
    }
    const std::int32_t kind = dbx::GetInt(cal, rec), icpx = dbx::GetInt(cpx, rec);
    if (kind >= 100) {
      Level2("Load case $$$$$$$$ is a load-combination and cannot be further", component,
             "combined. Please try again");
      return 1;
    }
    if (kind == 1) {
      Level2("Load case $$$$$$$$ is a mode shape and cannot be used in a", component,
             "load combination. Please try again");
      return 1;
    }
    if (ctype == 0 && icpx == 1) {
      Level2("Load case $$$$$$$$ is complex and therefore can not be part of", component,
             "a pure static load combination. Please try again");
      return 1;
    }
    if (icpx != 0) complex = true;
    recs.push_back(rec);
  }
  if (ctype == 1 && !complex) {
    Level2("Only static loadcases selected for a quasistatic load", {},
           "combination. There has to be at least 1 complex load case.");
    return 1;
  }
  if (ctype == 2 && !complex) {
    Level2("Only static loadcases selected for a scan load combination.", {},
           "There has to be 1 complex load case included.");
    return 1;
  }
  if (ctype != 1) std::fill(phases.begin(), phases.end(), 0.0f);
  std::int32_t st = 0;
  ::kolvanter::access::CRTCMB(name.view(), descr.view(), ctype, n, recs, factors,
                              std::span<float>(phases).first(static_cast<std::size_t>(n)), set.lst,
                              st);
  // The writer has said why it refused: the dialog stays for a new try.
  return st == 0 ? 0 : 1;
}

// ---- load-case properties ----------------------------------------------------------

struct Condition {
  std::string_view alternative, limit;
};
constexpr std::array<Condition, 4> kConditions{{
    {"Operating   ", "NORMAL"},
    {"Storm       ", "STORM "},
    {"Earthquake  ", "QUAKE "},
    {"Yield Factor", "USER  "},
}};

std::string_view AlternativeOf(std::string_view limit) {
  for (const Condition& c : kConditions)
    if (c.limit == limit) return c.alternative;
  return kConditions.front().alternative;
}
std::string_view LimitOf(std::string_view alternative) {
  for (const Condition& c : kConditions)
    if (strlib::EqualFixed(c.alternative, alternative)) return c.limit;
  return kConditions.front().limit;
}

// What the Load Case dialog chose, kept for its Properties dialog.
struct PropertiesState {
  strlib::FText<8> pattern;
  bool open = false;
  strlib::FText<72> description;
  strlib::FText<12> condition;
};
PropertiesState propertiesState;

void LorvixError(int ist, int& status) {
  notika::MSGPUT("KCALCS Error from Lorvix  STATUS: $$$$$$$$");
  notika::MSGFIN(ist);
  notika::MSGUSE(3);
  status = 1;
}

// The load cases the name or pattern picks, in the iterator's order; false
// when the iterator could not be opened.  REPORTED tells that the iterator
// has said already that a load case of that name does not exist.
bool CasesOf(std::string_view pattern, std::vector<std::int32_t>& recs, bool& reported) {
  recs.clear();
  std::int32_t st = 0;
  ::kolvanter::access::RESFST(pattern, st);
  const std::string_view s = strlib::Trimmed(pattern);
  reported = st == -1 && !s.empty() && s != "CURRENT" && s != "Current" && s != "ALL" && s != "All";
  if (st == -1) return false;
  for (std::int32_t rec = 0;;) {
    ::kolvanter::access::RESNXT(rec);
    if (rec <= 0) break;
    recs.push_back(rec);
  }
  ::kolvanter::access::RESEND();
  return true;
}

// The name, condition and factor of a load case.
struct CaseCondition {
  strlib::FText<8> name;
  strlib::FText<6> limit;
  float factor = 0.0f;
  std::int32_t icpx = 0;
  explicit CaseCondition(std::int32_t rec) {
    ::kolvanter::access::RESDAT("GET", rec, limit.span(), factor, icpx, name.span());
  }
};

void NoSuchCase(std::string_view pattern, bool reported) {
  if (reported) return;
  notika::MSGPUT("Loadcase $$$$$$$$ does not exist.");
  notika::MSGFTX(pattern);
  notika::MSGUSE(1);
}

}  // namespace

void KCLCOM(std::string_view action, int& status) {
  status = 0;
  std::int32_t sup = 0;
  ::kolvanter::session::CHKSUP(sup);
  if (sup != 0) {
    status = sup;
    return;
  }
  dbx::DirGuard guard;
  guard.set(1);
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Cre+LCo+Upd") {
    int ist = 0;
    for (std::string_view ident : {"StaBLC", "QuaBLC", "ScaBLC", "StaFac", "QuaFactor", "ScaFac"})
      lorvix::XSUNDF(ident, ist);
    status = ist != 0 ? 1 : 0;
    return;
  }
  if (act == "Cre+LCo+Nam+Acc") {
    strlib::FText<8> name;
    int ist = 0;
    ::kolvanter::access::GTTXTR("Name", name.span(), ist);
    if (ist != 0) {
      status = 1;
      return;
    }
    if (CaseOfLoadset(CurrentLoadset(), dbx::Resolve("RES.NAM"), name.view()) > 0) {
      Level2("Load case $$$$$$$$ already exists", name.view());
      lorvix::XSNWTR(1);
      status = 1;
    }
    return;
  }
  if (act == "Cre+LCo+Acc") {
    status = CreateCombination();
    return;
  }
  IllegalAction("KCLCOM", action, status);
}

void KCALCS(std::string_view action, int& status) {
  status = 0;
  if (WithoutSuperelement(status)) return;
  PropertiesState& p = propertiesState;
  const std::string_view act = strlib::Trimmed(action);
  int ist = 0;
  if (act == "Ass+Lcs+Upd") {
    lorvix::XSPTXT("LcsNam", " Current", ist);
    if (ist < 0) LorvixError(ist, status);
    return;
  }
  if (act == "Ass+Lcs+Acc") {
    ::kolvanter::access::GTTXTR("LcsNam", p.pattern.span(), ist);
    if (ist < 0) return LorvixError(ist, status);
    std::vector<std::int32_t> recs;
    bool reported = false;
    p.open = CasesOf(p.pattern.view(), recs, reported) && !recs.empty();
    if (!p.open) {
      NoSuchCase(p.pattern.view(), reported);
      status = 1;
      return;
    }
    p.description.assign("");
    p.condition.assign("");
    return;
  }
  dbx::DirGuard guard;
  const dbx::Fld txt = [] {
    dbx::DirGuard g;
    g.set(1);
    return dbx::Resolve("RES.TXT");
  }();
  if (act == "Ass+Lcs+Pro+Upd") {
    std::vector<std::int32_t> recs;
    bool reported = false;
    if (!p.open || !CasesOf(p.pattern.view(), recs, reported) || recs.empty()) {
      NoSuchCase(p.pattern.view(), reported);
      status = 1;
      return;
    }
    for (std::int32_t rec : recs) {
      const CaseCondition now(rec);
      {
        dbx::DirGuard g;
        g.set(1);
        p.description.assign(dbx::GetText(txt, rec, 72));
      }
      lorvix::XSPTXT("LcsTxt", p.description.view(), ist);
      const std::string_view alternative = AlternativeOf(now.limit.view());
      if (p.condition.blank()) {
        p.condition.assign(alternative);
      } else if (p.condition.view() != alternative) {
        // Longer than a message line: the fields are filled before the
        // message library folds it.
        notika::MSGPUT("Selected Loadcases has different Properties Loadcase " +
                       std::string(now.name.view()) + " Type " + std::string(alternative) + " .");
        notika::MSGUSE(1);
      }
      lorvix::XSPTXT("Type", alternative, ist);
      lorvix::XSPREA("Yfac", now.factor, ist);
    }
    p.open = false;
    return;
  }
  if (act == "Ass+Lcs+Pro+Acc") {
    strlib::FText<72> description;
    strlib::FText<12> alternative;
    float yfac = 1.0f;
    lorvix::XSGTXT("LcsTxt", description.span(), ist);
    lorvix::XSGALT("Type", alternative.span(), ist);
    lorvix::XSGREA("Yfac", yfac, ist);
    const std::string_view chosen = LimitOf(alternative.view());
    std::vector<std::int32_t> recs;
    bool reported = false;
    if (!CasesOf(p.pattern.view(), recs, reported)) {
      NoSuchCase(p.pattern.view(), reported);
      status = 1;
      return;
    }
    if (recs.empty()) {
      notika::MSGPUT("No Loadcase with Key $$$$$$$$ .");
      notika::MSGFTX(p.pattern.view());
      notika::MSGUSE(1);
      status = 1;
      return;
    }
    for (std::int32_t rec : recs) {
      // Each load case is compared with its own condition and factor.
      CaseCondition now(rec);
      if (now.limit.view() != chosen || (chosen == "USER  " && now.factor != yfac)) {
        strlib::FText<6> put(chosen);
        float f = yfac;
        ::kolvanter::access::RESDAT("PUT", rec, put.span(), f, now.icpx, now.name.span());
      }
      if (!description.blank() && description.view() != p.description.view()) {
        dbx::DirGuard g;
        g.set(1);
        dbx::PutText(txt, rec, description.view(), 72);
      }
    }
    if (recs.size() == 1) {
      notika::MSGPUT("Loadcase Properties assigned to Loadcase $$$$$$$$.");
      notika::MSGFTX(p.pattern.view());
    } else {
      notika::MSGPUT("Loadcase Properties assigned to $$$$ Loadcases.");
      notika::MSGFIN(static_cast<int>(recs.size()));
    }
    notika::MSGUSE(0);
    return;
  }
  notika::MSGPUT("KCALCS Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
  notika::MSGFTX(action);
  notika::MSGUSE(1);
}

void LoadCombinationResetForTest() { propertiesState = PropertiesState{}; }

}  // namespace kolvanter::select
