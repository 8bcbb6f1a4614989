// The Brace Selection dialog: the members that meet a joint, the chords
// among them marked "CHORD", and the braces the user picks made the
// current member selection.  The callback owns one member set for as long
// as the program runs; every call empties it first, so that one pick
// replaces the one before.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/dsgrups.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/modelling/modelling.h"
#include "kolvanter/src/modelling/modelx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::modelling {
namespace {

constexpr int kBraceEntry = 12;
constexpr int kMaxPicks = 50;

void SelectionStoreFailure(int st, int& status) {
  SayInt("KCSELB Error from Lorvix  STATUS: $$$$$$$$", st, 2);
  status = 1;
}

// The brace set created (first call) or emptied; false when the set
// library gives none.
bool BraceSet(std::int32_t dir, std::int32_t tab) {
  BraceSelectionState& s = braceSelection;
  if (s.set <= 0) {
    std::int32_t iset = -1;
    ds::DMCRES(iset);
    if (iset <= 0) return false;
    ds::DMADDT(iset, dir, 0, tab);
    s.set = iset;
    s.dir = dir;
  } else {
    if (s.dir != dir) {
      ds::DMADDT(s.set, dir, 0, tab);
      s.dir = dir;
    }
    ds::DMCLRT(s.set, dir, 0, tab);
  }
  access::kvcset.ismem = s.set;
  return true;
}

// The joint's members, the chords among them as "CHORD", put to "Braces".
void ListBraces(int& status) {
  const std::string& joint = braceSelection.joint;
  std::int32_t st = 0;
  access::JNTFST(joint, st);
  if (st < 0) {
    status = 1;
    return;
  }
  std::int32_t ijnt = -1;
  access::JNTNXT(ijnt);
  access::JNTEND();
  if (ijnt <= 0) {
    status = 1;
    return;
  }
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM"), memSta = dbx::Resolve("MEM.STA"),
                 memJnt = dbx::Resolve("MEM.JNT"), jntNam = dbx::Resolve("JNT.NAM");
  std::vector<std::int32_t> members = dbx::GetInts(dbx::Resolve("JNT.MEM"), ijnt, session::kMaxJointMembers);
  std::string entries;
  int n = 0;
  for (std::int32_t m : members) {
    if (m <= 0) continue;
    const std::string name = dbx::GetText(memNam, m, 8);
    const auto ends = dbx::GetPair(memJnt, m, -1);
    const int end = ends[0] == ijnt ? 1 : ends[1] == ijnt ? 2 : 0;
    if (end == 0) {
      notika::MSGPUT("Brace $$$$$$$$ is not connected to Joint: $$$$$$$$");
      notika::MSGFTX(name);
      notika::MSGFTX(dbx::GetText(jntNam, ijnt, 8));
      notika::MSGUSE(1);
      for (std::int32_t j : ends)
        session::Say("Brace is connected to Joint: $$$$$$$$", j > 0 ? dbx::GetText(jntNam, j, 8) : std::string(8, ' '), {}, 0);
      status = 1;
      return;
    }
    const auto sta = dbx::GetPair(memSta, m, 0);
    entries += strlib::Padded(sta[static_cast<std::size_t>(end - 1)] == 2 ? std::string_view(name) : "CHORD",
                              kBraceEntry);
    ++n;
  }
  int stored = 0, vs = 0;
  lorvix::XSPTVC("Braces", entries, kBraceEntry, n, stored, vs);
  if (vs < 0) SelectionStoreFailure(vs, status);
}

// The picked names added to the brace set; names of no member are passed
// over.
void PickBraces(std::int32_t dir, std::int32_t tab, int& status) {
  std::string chars(static_cast<std::size_t>(kMaxPicks * kBraceEntry), ' ');
  int n = 0, vs = 0;
  lorvix::XSGTVC("Braces", chars, kBraceEntry, kMaxPicks, n, vs);
  if (vs < 0) return SelectionStoreFailure(vs, status);
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM");
  for (int i = 0; i < std::min(n, kMaxPicks); ++i) {
    const std::string_view entry =
        std::string_view(chars).substr(static_cast<std::size_t>(i * kBraceEntry), kBraceEntry);
    const std::string_view name = strlib::Trimmed(entry);
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos || name.size() - first > 8) continue;
    const std::string_view bare = name.substr(first);
    const std::string key = std::string(8 - bare.size(), ' ') + std::string(bare);
    const std::int32_t m = dbx::FindByName(memNam, key);
    if (m > 0) ds::DMADDO(braceSelection.set, dir, 0, tab, m);
  }
}

}  // namespace

void KCSELB(std::string_view action, int& status) {
  status = 0;
  std::int32_t dir = 0;
  session::GETDIR(dir);
  const dbx::Fld memNam = dbx::Resolve("MEM.NAM");
  if (!memNam.ok() || !BraceSet(dir, memNam.tab)) {
    status = 1;
    return;
  }
  const std::string_view act = Act(action);
  if (Holds(act, "+Jnt+Acc")) {
    strlib::FText<8> t;
    int vs = 0;
    access::GTTXTR("JntNam", t.span(), vs);
    if (vs < 0) return SelectionStoreFailure(vs, status);
    braceSelection.joint = vs == 0 ? std::string(t.view()) : std::string(8, ' ');
    return;
  }
  if (Holds(act, "+Jnt+Bra+Upd")) return;
  if (Holds(act, "+Jnt+Bra+Fil")) return ListBraces(status);
  if (Holds(act, "+Jnt+Bra+Acc")) return PickBraces(dir, memNam.tab, status);
  if (Holds(act, "+Fil")) return;
  if (Holds(act, "+Acc")) {
    // The options of the dialog opened from the other dialogs fill no set.
    strlib::FText<20> opt;
    int vs = 0;
    lorvix::XSGALT("BraOpt", opt.span(), vs);
  }
}

}  // namespace kolvanter::modelling
