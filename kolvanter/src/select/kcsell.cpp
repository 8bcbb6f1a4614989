// The load-case and mode-shape selection commands: Select Load Case and
// Mode Shape Selection, and the selection lines of the run, print and
// assign dialogs built from them.
//
// Load cases and mode shapes are records of the load-case table RES of the
// common directory; a mode shape is one whose "RES.CAL" is 1.  Each command
// keeps one unnamed selection set per session (ISRES, and the level-1
// mode-shape set ISMOD of kvcset), made on the first accepted selection and
// changed by Only, Include or Exclude applied to one record by name, to
// every record of its kind in the current load set, or to a numbered
// range.  Only records of the current load set (the setting "LOADSET") can
// be picked.  The sets live in the caller's directory; the records are read
// in directory 1.
//
// A refused accept changes no selection: the load set and the record named
// are checked before the set is emptied for Only.  Any accepted change of an
// existing mode-shape selection discards the copies that nested mode-shape
// loops made of it (levels 2 and 3).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/select/selcmd.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::select {

namespace {

// What tells the load-case command from the mode-shape command.
struct CaseKind {
  std::string_view routine, optIdent, incIdent, nameOption;
  std::string_view unusable, missing, outside, wrongKind, optionText, countText, setting;
  bool modes;
};

constexpr CaseKind kLoadCases{"KCSELL", "LcsOpt", "LcsInc", "Load Case",
                              "You cannot select loadcases from your current loadset because ",
                              "Loadcase $$$$$$$$ does not exist",
                              "Loadcase $$$$$$$$ is not part of the current loadset ",
                              "$$$$$$$$ is a mode shape, not a loadcase  ",
                              "KCSELL Option not implemented: $$$$$$$$$$$$",
                              "Number of Loadcases selected so far is.............: $$$$",
                              "LOADCASES SO FAR", false};
constexpr CaseKind kModeShapes{"KCSMOD", "ModOpt", "ModInc", "Mode Shape",
                               "You cannot select modeshapes from your current loadset because ",
                               "Modeshape $$$$$$$$ does not exist.",
                               "Modeshape $$$$$$$$ is not part of the current loadset ",
                               "$$$$$$$$ is a loadcase, not a modeshape  ",
                               "KCSMOD Option not implemented: $$$$$$$$$$$$",
                               "Number of modeshapes selected so far is............: $$$$$",
                               "MODES SO FAR", true};

struct CaseSelection {
  std::int32_t iset = 0;
  strlib::FText<12> operation;
  strlib::FText<20> option;
};
struct CaseSelectionState {
  CaseSelection cases, modes;
};
CaseSelectionState caseSelectionState;

bool Contains(std::string_view action, std::string_view token) {
  return action.find(token) != std::string_view::npos;
}

void Report(std::string_view text, std::string_view field) {
  notika::MSGPUT(text);
  notika::MSGFTX(field);
  notika::MSGUSE(1);
}

// The load-case records and fields of directory 1.
struct CaseTable {
  dbx::Fld nam, cal, irs, lstNam, lstRec, lstUse;
  std::int32_t tab = 0;

  CaseTable() {
    dbx::DirGuard guard;
    guard.set(1);
    nam = dbx::Resolve("RES.NAM");
    cal = dbx::Resolve("RES.CAL");
    irs = dbx::Resolve("RES.IRS");
    lstNam = dbx::Resolve("LST.NAM");
    lstRec = dbx::Resolve("LST.REC");
    lstUse = dbx::Resolve("LST.USE");
    tab = nam.tab;
  }
  bool Mode(std::int32_t rec) const {
    dbx::DirGuard guard;
    guard.set(1);
    return dbx::GetInt(cal, rec) == 1;
  }
  std::int32_t ByName(std::string_view name) const {
    dbx::DirGuard guard;
    guard.set(1);
    return dbx::FindByName(nam, name);
  }
  std::int32_t ByNumber(std::int32_t n) const {
    dbx::DirGuard guard;
    guard.set(1);
    return dbx::FindByNumber(irs, n);
  }
  // The load set of the setting "LOADSET": its use flag and its records;
  // a load set that is not in the database counts as unusable.
  bool Loadset(std::string_view name, std::int32_t& use, std::vector<std::int32_t>& recs) const {
    dbx::DirGuard guard;
    guard.set(1);
    const std::int32_t lst = dbx::FindByName(lstNam, name);
    if (lst <= 0) return false;
    use = dbx::GetInt(lstUse, lst);
    recs = dbx::GetDynInts(lstRec, lst);
    return true;
  }
};

bool Listed(const std::vector<std::int32_t>& recs, std::int32_t rec) {
  return std::find(recs.begin(), recs.end(), rec) != recs.end();
}

void SelectCases(const CaseKind& k, CaseSelection& s, std::int32_t& current, std::string_view action,
                 int& status) {
  status = 0;
  if (WithoutSuperelement(status)) return;
  const CaseTable t;
  if (k.modes ? Contains(action, "+Sel+Upd") : Contains(action, "+Upd")) return;
  if (!Contains(action, "+Acc")) {
    notika::MSGPUT(std::string(k.routine) + " Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(action);
    notika::MSGUSE(1);
    return;
  }

  strlib::Logical first = strlib::kFalse;
  int ist = 0;
  lorvix::XSGLOG("FirstSelectn", first, ist);
  const bool fromSelect = action.substr(0, 3) == "Sel";
  const bool variant = !k.modes && Contains(action, "+SLC+");
  ist = 0;
  lorvix::XSGALT(variant ? "LcsOptA" : k.optIdent, s.option.span(), ist);
  if (k.modes && ist != 0) {
    status = 1;
    return;
  }
  SelectionOperation(action, k.incIdent, (first & 1) != 0 && !fromSelect, s.operation.span(), ist);
  const std::string_view option = s.option.trimmed();
  const bool only = s.operation.trimmed() == "Only";
  const bool add = only || s.operation.trimmed() == "Include";
  const bool exclude = s.operation.trimmed() == "Exclude";

  if (s.iset > 0) {
    current = s.iset;
    if (only && option == "Current") return;
  }

  strlib::FText<16> loadset;
  setlb::DAGETC("LOADSET", loadset.span());
  std::int32_t use = 1;
  std::vector<std::int32_t> recs;
  if (!t.Loadset(loadset.view(), use, recs) || use == 1) {
    setlb::DACHIC(k.setting, 0);
    notika::MSGPUT(k.unusable);
    notika::MSGPUT("loadset $$$$$$$$$$$$$$$$ is unusable");
    notika::MSGFTX(loadset.view());
    notika::MSGUSE(1);
    status = 1;
    return;
  }

  // The record named, or the range, read and checked before the set changes.
  std::int32_t named = -1;
  std::int32_t lo = 1, hi = 0, step = 1;
  if (option == k.nameOption) {
    strlib::FText<8> name;
    ::kolvanter::access::GTTXTR(k.modes ? "ModNam" : variant ? "LoadA" : "LoadC", name.span(), ist);
    if (ist != 0) {
      status = 1;
      return;
    }
    named = t.ByName(name.view());
    const std::string_view refusal = named <= 0            ? k.missing
                                     : !Listed(recs, named) ? k.outside
                                     : t.Mode(named) != k.modes ? k.wrongKind
                                                               : std::string_view();
    if (!refusal.empty()) {
      Report(refusal, name.view());
      status = 1;
      return;
    }
  } else if (option == "Group") {
    int a = 0, b = 0, c = 0;
    lorvix::XSGINT(variant ? "FirstA" : "First", lo, a);
    lorvix::XSGINT(variant ? "LastA" : "Last", hi, b);
    lorvix::XSGINT(variant ? "StepA" : "Step", step, c);
    if (a != 0 || b != 0 || c != 0) {
      status = 1;
      return;
    }
  }

  if (s.iset > 0) {
    if (only) ds::DMCLRT(s.iset, 1, 0, t.tab);
    if (k.modes) {
      auto& ismod = ::kolvanter::access::kvcset.ismod;
      for (std::size_t level = 1; level < ismod.size(); ++level) {
        if (ismod[level] <= 0) continue;
        ds::DMDELS(ismod[level]);
        ismod[level] = -1;
      }
    }
  } else {
    ds::DMCRES(s.iset);
    ds::DMADDT(s.iset, 1, 0, t.tab);
    current = s.iset;
  }

  auto change = [&](std::int32_t rec) {
    if (add) ds::DMADDO(s.iset, 1, 0, t.tab, rec);
    else if (exclude) ds::DMREMO(s.iset, 1, 0, t.tab, rec);
  };
  std::int32_t counted = 0;
  if (option == "All") {
    for (std::int32_t rec : recs) {
      if (rec <= 0 || t.Mode(rec) != k.modes) continue;
      ++counted;
      change(rec);
    }
  } else if (option == "Current") {
    if (exclude) ds::DMCLRT(s.iset, 1, 0, t.tab);
  } else if (option == k.nameOption) {
    change(named);
  } else if (option == "Group") {
    // Mode shapes are grouped by their number in the results file, load
    // cases by their names.
    const std::int32_t steps = step > 0 ? (hi - lo + step) / step : 0;
    for (std::int32_t i = 0; i < steps; ++i) {
      std::int32_t rec = -1;
      if (k.modes) {
        rec = t.ByNumber(lo + i * step);
      } else {
        strlib::FText<8> name;
        ::kolvanter::access::INTTXT(lo + i * step, name.span(), 8);
        rec = t.ByName(name.view());
      }
      if (rec > 0 && Listed(recs, rec) && t.Mode(rec) == k.modes) change(rec);
    }
  } else {
    Report(k.optionText, s.option.view());
  }

  std::int32_t cmpl = 0, n = 0;
  ds::DMNOBJ(s.iset, 1, 0, t.tab, cmpl, n);
  if ((cmpl & 1) != 0) n = counted;
  if (fromSelect) {
    notika::MSGPUT(k.countText);
    notika::MSGFIN(n);
    notika::MSGUSE(0);
  }
  setlb::DACHIC(k.setting, n);
}

}  // namespace

void KCSELL(std::string_view action, int& status) {
  SelectCases(kLoadCases, caseSelectionState.cases, ::kolvanter::access::kvcset.isres, action,
              status);
}

void KCSMOD(std::string_view action, int& status) {
  SelectCases(kModeShapes, caseSelectionState.modes, ::kolvanter::access::kvcset.ismod[0], action,
              status);
}

void CaseSelectionResetForTest() { caseSelectionState = CaseSelectionState{}; }

}  // namespace kolvanter::select
