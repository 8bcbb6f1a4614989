// The member and joint selection commands: the Select menu's Member and
// Joint Selection dialogs, their Set Selection dialogs, the selection lines
// of the run, print and assign dialogs, and the lists of set names.
//
// Each command keeps one edited set, a named set of member (joint) records
// of the current superelement's directory, and changes it by one operation
// per accepted dialog: Only (replace), Include (add) or Exclude (remove),
// applied to the records one criterion picks.  The selection made without a
// name is the set " DEFAULT"; a Set Selection dialog edits the set of the
// name the user gives.  An accepted selection always becomes the current
// selection (ISMEM or ISJNT of kvcset).
//
// The edited set, its name, the last operation and the last option are kept
// from call to call for the whole session.  A refused accept changes no
// set: the name or set asked for is checked before the edited set is made
// or emptied.  An intersection of sets is not supported and is refused.
#include <array>
#include <cstdint>
#include <span>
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
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::select {

namespace {

namespace sel = ::kolvanter::select;
using Body = void (*)(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t&);

// An option served by a selection body of the select library.
struct Criterion {
  std::string_view option;
  Body body;
};

constexpr std::array<Criterion, 14> kMemberCriteria{{
    {"Graphic Pick", sel::KSMPCK},       {"Window", sel::KSMWIN},
    {"Line", sel::KSMLIN},               {"Plane", sel::KSMPLN},
    {"Connected to Joint", sel::KSMJNT}, {"Connected Joint", sel::KSMJNT},
    {"With Section", sel::KSMSEC},       {"With Material", sel::KSMMAT},
    {"Chord members", sel::KSMCHO},      {"Brace members", sel::KSMBRA},
    {"With Can", sel::KSMCAN},           {"With Cone", sel::KSMCON},
    {"Pile Concepts", sel::KSMPIL},      {"With Stub", sel::KSMSTB},
}};
constexpr std::array<Criterion, 9> kJointCriteria{{
    {"Graphic Pick", sel::KSJPCK},
    {"Window", sel::KSJWIN},
    {"Line", sel::KSJLIN},
    {"Plane", sel::KSJPLN},
    {"Volume", sel::KSJBOX},
    {"Connected to Member", sel::KSJMEM},
    {"Connected Member", sel::KSJMEM},
    {"With Can", sel::KSJCAN},
    {"With Stub", sel::KSJSTB},
}};

// What tells the member command from the joint command.
struct ObjectKind {
  std::string_view routine, table, optIdent, incIdent, list, byName, setIdent;
  std::string_view firstIdent, lastIdent, stepIdent;
  std::string_view deleted, missing, countText, setting;
  bool members;
  std::span<const Criterion> criteria;
};

constexpr ObjectKind kMembers{"KCSELM", "MEM", "MemOpt", "MemInc", "MemberSet", "Member", "SelNam",
                              "FirstM", "LastM", "StepM", "Member $$$$$$$$ is marked as deleted.",
                              "Member / Pile $$$$$$$$ does not exist.",
                              "Number of Members / Piles in $$$$$$$$ selection....: $$$$$$",
                              "MEMBERS SO FAR", true, kMemberCriteria};
constexpr ObjectKind kJoints{"KCSELJ", "JNT", "JntOpt", "JntInc", "JointSet", "Joint", "Set",
                             "FirstJ", "LastJ", "StepJ", "Joint $$$$$$$$ is marked as deleted.",
                             "Joint $$$$$$$$ does not exist.",
                             "Number of Joints in $$$$$$$$ selection so far......: $$$$$$",
                             "JOINTS SO FAR", false, kJointCriteria};

// The state each command keeps from call to call.
struct EditedSet {
  std::int32_t iset = 0;
  bool found = false;
  strlib::FText<8> name;
  strlib::FText<12> operation;
  strlib::FText<20> option;
};
struct SelectionState {
  EditedSet members, joints;
};
SelectionState selectionState;

constexpr std::size_t kMaxListedSets = 500;
constexpr std::string_view kDefaultSet = " DEFAULT";

bool Has(std::string_view action, std::string_view token) {
  return action.find(token) != std::string_view::npos;
}

// The fields of one call: the table's name and key fields, the set-name
// field (named sets are in use only where it exists) and the directory.
struct Fields {
  dbx::Fld nam, key, se2, setNam;
  std::int32_t tab = 0, dir = 0;
  bool named() const { return setNam.ok(); }
};

// The set of NAME holding objects of the table; ISET -1 when none.
void FindSet(const Fields& f, std::string_view name, std::int32_t& iset, bool& found) {
  iset = -1;
  std::int32_t fnd = 0;
  ds::DMFIND(strlib::Padded(name, 8), f.tab, iset, fnd);
  found = (fnd & 1) != 0;
  if (!found) iset = -1;
}

std::string SetName(const Fields& f, std::int32_t iset) {
  return dbx::GetText(f.setNam, iset, 8);
}

void Add(const Fields& f, std::int32_t iset, std::int32_t rec, bool add) {
  if (add) ds::DMADDO(iset, f.dir, 0, f.tab, rec);
  else ds::DMREMO(iset, f.dir, 0, f.tab, rec);
}

bool Deleted(const Fields& f, std::int32_t rec) { return f.key.ok() && dbx::GetInt(f.key, rec) < 0; }

void Refuse(std::string_view text, std::string_view field) {
  notika::MSGPUT(text);
  notika::MSGFTX(field);
  notika::MSGUSE(1);
}

// The size of the edited set, reported from the Select menu and kept as the
// setting of the command.
int CommonEnd(const ObjectKind& k, const Fields& f, const EditedSet& e, bool fromSelect, int status) {
  if (e.iset <= 0) return status;
  std::int32_t cmpl = 0, n = 0;
  ds::DMNOBJ(e.iset, f.dir, 0, f.tab, cmpl, n);
  if ((cmpl & 1) != 0) {
    std::int32_t total = 0;
    ds::DSNREC(f.tab, total);
    n = total - n;
  }
  if (fromSelect) {
    notika::MSGPUT(k.countText);
    notika::MSGFTX(e.name.view());
    notika::MSGFIN(n);
    notika::MSGUSE(0);
  }
  setlb::DACHIC(k.setting, n);
  return status;
}

int Fill(const ObjectKind& k, const Fields& f, const EditedSet& e, bool fromSelect) {
  std::string names;
  std::int32_t count = 0;
  if (f.named()) {
    std::int32_t rec = -1;
    for (ds::DSADAD(f.setNam.tab, ds::JALLNX, rec); rec > 0; ds::DSADAD(f.setNam.tab, ds::JALLNX, rec)) {
      const std::string name = SetName(f, rec);
      std::int32_t iset = -1;
      bool found = false;
      FindSet(f, name, iset, found);
      if (!found || iset != rec || name == kDefaultSet || strlib::Trimmed(name).empty()) continue;
      if (static_cast<std::size_t>(count) >= kMaxListedSets) break;
      names += name;
      ++count;
    }
  }
  // The list replaces whatever the Ident held, the integer with which an
  // accept asked for the list to be shown anew included.
  int nstored = 0, ist = 0;
  lorvix::XSUNDF(k.list, ist);
  lorvix::XSPTVC(k.list, names, 8, count, nstored, ist);
  if (ist != 0) return ist;
  return CommonEnd(k, f, e, fromSelect, 0);
}

void Update(const ObjectKind& k, const Fields& f, EditedSet& e, std::string_view action) {
  int ist = 0;
  lorvix::XSPTXT(k.optIdent, e.iset > 0 ? "Current" : "All", ist);
  std::int32_t& current = k.members ? ::kolvanter::access::kvcset.ismem
                                    : ::kolvanter::access::kvcset.isjnt;
  if (Has(action, "+Set")) {
    std::string name(kDefaultSet);
    if (f.named() && current > 0) name = SetName(f, current);
    else if (f.named() && e.iset > 0) name = SetName(f, e.iset);
    if (f.named()) {
      lorvix::XSPTXT("SetNam", name, ist);
      e.name.assign(name);
      FindSet(f, name, e.iset, e.found);
      if (current <= 0) current = e.iset;
    }
  }
  const auto& d = ::kolvanter::session::kvdisp;
  const std::array<std::pair<std::string_view, float>, 6> extents{
      {{"LX", d.xlo}, {"HX", d.xhi}, {"LY", d.ylo}, {"HY", d.yhi}, {"LZ", d.zlo}, {"HZ", d.zhi}}};
  for (const auto& [ident, value] : extents) lorvix::XSPREA(ident, value, ist);
  if (k.members) {
    lorvix::XSPTXT("JntCon", " Current", ist);
  } else {
    lorvix::XSPTXT("MemCon", "Current ", ist);
    lorvix::XSPTXT("JntCan", "All     ", ist);
    lorvix::XSPTXT("JntStub", "All     ", ist);
  }
}

// What the option "Member" ("Joint") or "Set" names, looked up before the
// edited set changes: the record of that name, else the set of that name.
struct Named {
  strlib::FText<8> name;
  std::int32_t rec = -1, iset = -1;
};

int Accept(const ObjectKind& k, const Fields& f, EditedSet& e, std::string_view action,
           bool fromSelect) {
  int status = 0, ist = 0;
  strlib::Logical first = strlib::kFalse;
  lorvix::XSGLOG("FirstSelectn", first, ist);
  ist = 0;
  lorvix::XSGALT(k.optIdent, e.option.span(), ist);
  SelectionOperation(action, k.incIdent, (first & 1) != 0 && !fromSelect, e.operation.span(), ist);
  if (k.members) status = ist;
  const std::string_view option = e.option.trimmed();
  const std::string_view op = e.operation.view();
  if (e.operation.trimmed() == "Intersection") {
    notika::MSGPUT("Set intersection not implemented");
    notika::MSGUSE(1);
    return 1;
  }

  std::string setName(kDefaultSet);
  if (f.named() && Has(action, "+Set")) {
    strlib::FText<8> given;
    int gst = 0;
    ::kolvanter::access::GTTXTR("SetNam", given.span(), gst);
    if (gst == 0 && !given.blank()) setName = std::string(given.view());
  }
  if (f.named()) {
    e.name.assign(setName);
    FindSet(f, setName, e.iset, e.found);
  }

  // The refusals, before any set is made, emptied or changed.
  Named named;
  if (option == "Set") {
    int gst = 0;
    ::kolvanter::access::GTTXTR(k.setIdent, named.name.span(), gst);
    if (named.name.view() == e.name.view()) {
      Refuse("Selection Name and Set Name are identical: $$$$$$$$", named.name.view());
      return 1;
    }
    bool found = false;
    FindSet(f, named.name.view(), named.iset, found);
    if (!found) {
      Refuse("Set $$$$$$$$ does not exist.", named.name.view());
      return 1;
    }
  } else if (option == k.byName) {
    int gst = 0;
    ::kolvanter::access::GTTXTR(k.byName, named.name.span(), gst);
    named.rec = dbx::FindByName(f.nam, named.name.view());
    bool found = false;
    if (named.rec == -1) FindSet(f, named.name.view(), named.iset, found);
    if (named.rec == -1 && !found) {
      Refuse(k.missing, named.name.view());
      return 1;
    }
  }

  std::int32_t& current = k.members ? ::kolvanter::access::kvcset.ismem
                                    : ::kolvanter::access::kvcset.isjnt;
  if (e.iset <= 0 || !e.found) {
    ds::DMCRES(e.iset);
    ds::DMADDT(e.iset, f.dir, 0, f.tab);
    current = e.iset;
    if (f.named()) dbx::PutText(f.setNam, e.iset, setName, 8);
    e.found = e.iset > 0;
  } else {
    current = e.iset;
    if (e.operation.trimmed() == "Only") {
      if (option == "Current") return CommonEnd(k, f, e, fromSelect, status);
      ds::DMCLRT(e.iset, f.dir, 0, f.tab);
    }
  }
  int pst = 0;
  lorvix::XSPINT(k.list, 1, pst);

  const bool exclude = e.operation.trimmed() == "Exclude";
  const std::int32_t iset = e.iset;
  auto eachRecord = [&](auto&& visit) {
    for (std::int32_t cursor = -1, rec = dbx::NextRecord(f.key, f.tab, cursor); rec > 0;
         rec = dbx::NextRecord(f.key, f.tab, cursor))
      visit(rec);
  };
  if (option == "All") {
    if (exclude) ds::DMCLRT(iset, f.dir, 0, f.tab);
    else eachRecord([&](std::int32_t rec) { Add(f, iset, rec, true); });
  } else if (k.members && option == "All but piles") {
    eachRecord([&](std::int32_t rec) {
      const std::vector<std::string> secs = dbx::GetTexts(f.se2, rec, 1, 8);
      const bool pile = !secs.empty() && secs.front() == "PIL-CONC";
      Add(f, iset, rec, pile == exclude);
    });
  } else if (option == k.byName) {
    if (named.rec > 0) {
      Add(f, iset, named.rec, !exclude);
      if (Deleted(f, named.rec)) Refuse(k.deleted, named.name.view());
    } else if (exclude) {
      ds::DMDIFF(iset, named.iset);
    } else {
      ds::DMUNIO(iset, named.iset);
    }
  } else if (option == "Current") {
    if (exclude) ds::DMCLRT(iset, f.dir, 0, f.tab);
  } else if (option == "Set") {
    if (exclude) ds::DMDIFF(iset, named.iset);
    else ds::DMUNIO(iset, named.iset);
  } else if (option == "Group") {
    std::int32_t lo = 1, hi = 0, step = 1;
    int gst = 0;
    lorvix::XSGINT(k.firstIdent, lo, gst);
    lorvix::XSGINT(k.lastIdent, hi, gst);
    lorvix::XSGINT(k.stepIdent, step, gst);
    // A step that is not positive would never reach the last number.
    const std::int32_t steps = step > 0 ? (hi - lo + step) / step : 0;
    for (std::int32_t i = 0; i < steps; ++i) {
      strlib::FText<8> name;
      ::kolvanter::access::INTTXT(lo + i * step, name.span(), 8);
      const std::int32_t rec = dbx::FindByName(f.nam, name.view());
      if (rec > 0 && !Deleted(f, rec)) Add(f, iset, rec, !exclude);
    }
  } else if (k.members && option == "Volume") {
    std::array<float, 6> box{};
    static constexpr std::array<std::string_view, 6> kLimits = {"LX", "HX", "LY", "HY", "LZ", "HZ"};
    for (std::size_t i = 0; i < box.size(); ++i) {
      int gst = 0;
      lorvix::XSGREA(kLimits[i], box[i], gst);
    }
    sel::KSMBOX(op, box, iset, f.dir, 0);
  } else {
    const Criterion* c = nullptr;
    for (const Criterion& r : k.criteria)
      if (r.option == option) c = &r;
    if (c == nullptr) {
      notika::MSGPUT(std::string(k.routine) + " Option not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
      notika::MSGFTX(e.option.view());
      notika::MSGUSE(1);
      return 0;
    }
    std::int32_t st = 0;
    c->body(op, iset, f.dir, 0, st);
    status = st;
  }
  return CommonEnd(k, f, e, fromSelect, status);
}

void SelectObjects(const ObjectKind& k, EditedSet& e, std::string_view action, int& status) {
  status = 0;
  if (WithoutSuperelement(status)) return;
  Fields f;
  ::kolvanter::session::GETDIR(f.dir);
  const std::string table(k.table);
  f.nam = dbx::Resolve(table + ".NAM");
  f.key = dbx::Resolve(table + ".KEY");
  if (k.members) f.se2 = dbx::Resolve("MEM.SE2");
  f.setNam = dbx::Resolve("SET.NAM");
  f.tab = f.nam.tab;
  const bool fromSelect = action.substr(0, 3) == "Sel";

  if (Has(action, "+Fil")) {
    status = Fill(k, f, e, fromSelect);
    return;
  }
  if (Has(action, "+Nam")) {
    if (!f.named()) return;
    strlib::FText<8> name;
    int ist = 0;
    ::kolvanter::access::GTTXTR("SetNam", name.span(), ist);
    if (ist != 0 || name.blank()) name.assign(kDefaultSet);
    e.name.assign(name.view());
    FindSet(f, name.view(), e.iset, e.found);
    std::int32_t& current = k.members ? ::kolvanter::access::kvcset.ismem
                                      : ::kolvanter::access::kvcset.isjnt;
    if (e.iset > 0 && e.found && current <= 0) current = e.iset;
    status = CommonEnd(k, f, e, fromSelect, 0);
    return;
  }
  if (Has(action, "+Upd")) {
    Update(k, f, e, action);
    status = CommonEnd(k, f, e, fromSelect, 0);
    return;
  }
  if (!Has(action, "+Acc")) {
    notika::MSGPUT(std::string(k.routine) + " Action not implemented: $$$$$$$$$$$$$$$$$$$$$$$$");
    notika::MSGFTX(action);
    notika::MSGUSE(1);
    return;
  }
  status = Accept(k, f, e, action, fromSelect);
}

}  // namespace

bool WithoutSuperelement(int& status) {
  std::int32_t sup = 0;
  ::kolvanter::session::CHKSUP(sup);
  if (sup != 1) return false;
  status = 1;
  return true;
}

void SelectionOperation(std::string_view action, std::string_view incIdent, bool first,
                        std::span<char> operation, int& istat) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTokens{{
      {"+Include+Acc", "Include"},
      {"+Exclude+Acc", "Exclude"},
      {"+Only+Acc", "Only"},
      {"+Intersect+Acc", "Intersection"},
  }};
  if (Has(action, "+Sel+Acc")) {
    lorvix::XSGALT(incIdent, operation, istat);
  } else {
    for (const auto& [token, op] : kTokens)
      if (Has(action, token)) strlib::AssignPadded(operation, op);
  }
  if (first && strlib::EqualFixed(std::string_view(operation.data(), operation.size()), "Include"))
    strlib::AssignPadded(operation, "Only");
}

void KCSELM(std::string_view action, int& status) {
  SelectObjects(kMembers, selectionState.members, action, status);
}

void KCSELJ(std::string_view action, int& status) {
  SelectObjects(kJoints, selectionState.joints, action, status);
}

void SelectCommandsResetForTest() {
  ObjectSelectionResetForTest();
  CaseSelectionResetForTest();
  LoadCombinationResetForTest();
}

void ObjectSelectionResetForTest() { selectionState = SelectionState{}; }

}  // namespace kolvanter::select
