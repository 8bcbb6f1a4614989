// The SN curve of the brace ends at the selected joints, kept in the
// fatigue positions of each member end: the brace check before the choice
// dialog, the curve shown when a dialog opens and its store.  A position
// record shared with other members is never changed: the member end gets
// a copy (members one after another that shared a record share the copy).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/posrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsel.h"
#include "zephran/kwstand.h"
#include "kavul/kavul.h"

namespace zephran {

namespace {

namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

using Name8 = strlib::FText<8>;

using AsncNames = WindState::SncNames;
AsncNames& Names() { return windState.sncNames; }

// A brace name that stands for several members rather than one.
bool SeveralMembers(std::string_view brace) {
  const std::size_t at = brace.find_first_not_of(' ');
  const std::string_view b = at == std::string_view::npos ? std::string_view() : strlib::Trimmed(brace.substr(at));
  return b.empty() || b == "ALL" || b == "All" || b == "DEFAULT" || b == "CURRENT" || b == "Current";
}

using Pair = JointMemberPair;

// The SN curve names of member M's positions.
std::vector<std::string> CurveNames(std::int32_t m) {
  const dbx::Fld memFck = dbx::Resolve("MEM.FCK"), memSnc = dbx::Resolve("MEM.SNC");
  if (memFck.ok()) {
    const std::int32_t rec = dbx::GetInt(memFck, m);
    return rec > 0 ? access::ReadPositionValues(rec, true).snc : std::vector<std::string>{};
  }
  return memSnc.ok() ? dbx::GetTexts(memSnc, m, kolvanter::session::kMaxPositions, 16) : std::vector<std::string>{};
}

// The curve NAME given to the end position of member end END among the
// curves NAMES of the member's positions, and to its neighbour when the
// member has four positions or more.
void SetEndCurve(std::vector<std::string>& names, std::int32_t end, const std::string& name) {
  const std::size_t np = names.size();
  if (np == 0) return;
  names[EndPosition(np, end)] = name;
  if (np >= 4) names[end == 1 ? 1 : np - 2] = name;
}

void JointName(std::string_view lead, const Name8& joint, std::string_view blankText, std::string_view tail) {
  if (joint.trimmed().empty()) {
    MSGPUT(blankText);
  } else {
    MSGPUT(lead);
    MSGADT(1, strlib::Trimmed(joint.view().substr(joint.view().find_first_not_of(' '))));
  }
  MSGADT(1, tail);
  MSGUSE(1);
}

void AsncDsError(int& status) {
  MSGPUT("KWASNC Error from DS");
  MSGUSE(2);
  status = 1;
}

// "Ass+Fat+Jnt+Acc": the joints must have a brace end.
void BraceCheck(int& status) {
  AsncNames& n = Names();
  int vs = 0;
  access::GTTXTR("Brace", n.brace.span(), vs);
  if (vs < 0) {
    AsncDsError(status);
    return;
  }
  if (vs != 0) n.brace.assign("");
  access::GTTXTR("JntNam", n.joint.span(), vs);
  if (vs > 0) n.joint.assign("");
  if (vs < 0) {
    MSGPUT("KWASNC Error from Lorvix  STATUS:");
    MSGADI(1, vs);
    MSGUSE(2);
    status = 1;
    return;
  }
  const std::vector<Pair> pairs = JointMemberPairs(n.brace.view(), n.joint.view());
  for (const Pair& p : pairs)
    if (p.status >= 2 || !SeveralMembers(n.brace.view())) return;
  Name8 last = n.joint;
  if (!pairs.empty()) last.assign(dbx::GetText(dbx::Resolve("JNT.NAM"), pairs.back().joint, 8));
  JointName("Joint", last, "The selected joints", "has no Brace member assigned.");
  status = 1;
}

// The curve of the first brace end of the selection into "SNcurve".
void ShowCurve(bool opening, int& status) {
  AsncNames& n = Names();
  const bool skipNonBraces = SeveralMembers(n.brace.view());
  bool first = true, warned = false;
  Text16 curve;
  for (const Pair& p : JointMemberPairs(n.brace.view(), n.joint.view())) {
    if (p.status < 2 && skipNonBraces) continue;
    const std::vector<std::string> names = CurveNames(p.member);
    const Text16 c(names.empty() || p.end < 1 || p.end > 2 ? std::string() : names[EndPosition(names.size(), p.end)]);
    if (first) {
      curve = c;
      first = false;
    } else if (c.view() != curve.view() && !warned) {
      warned = true;
      MSGPUT("Braces in selection have different");
      MSGADT(1, "SN curves assigned to end 1 and");
      MSGADT(1, "end 2.");
      MSGUSE(1);
    }
  }
  if (first) {
    if (opening) return;
    if (AllBraces(n.brace.view())) {
      MSGPUT("The Joint $$$$$$$$ has no Brace member assigned.");
      notika::MSGFTX(n.joint.trimmed().empty() ? std::string_view("selected") : n.joint.trimmed());
      MSGUSE(1);
      status = 1;
      return;
    }
    int vs = 0;
    lorvix::XSGTXT("SNcurve", curve.span(), vs);
  }
  const Text16 shown = SnCurveName(curve.view());
  int vs = 0;
  lorvix::XSPTXT("SNcurve", shown.view(), vs);
}

// "Ass+Fat+Jnt+SNc+Acc": the curve into the positions of every member end
// of the pairing.
void StoreCurve(int& status) {
  AsncNames& n = Names();
  Text16 curve;
  int vs = 0;
  lorvix::XSGTXT("SNcurve", curve.span(), vs);
  if (vs != 0) {
    AsncDsError(status);
    return;
  }
  if (!SnCurveExists(curve.view())) {
    status = 1;
    return;
  }
  const std::string name(curve.view());
  // A database of the older layout keeps the curves in the member record.
  const dbx::Fld memSnc = dbx::Resolve("MEM.SNC");
  const bool older = !dbx::Resolve("MEM.FCK").ok() && memSnc.ok();
  access::PositionCache cache;
  int count = 0;
  for (const Pair& p : JointMemberPairs(n.brace.view(), n.joint.view())) {
    if (p.end < 1 || p.end > 2) continue;
    if (older) {
      std::vector<std::string> names = dbx::GetTexts(memSnc, p.member, kolvanter::session::kMaxPositions, 16);
      SetEndCurve(names, p.end, name);
      std::string chars;
      for (const std::string& c : names) chars += strlib::Padded(c, 16);
      const std::int32_t nn = static_cast<std::int32_t>(names.size());
      std::int32_t k = nn, nc = 16;
      if (nn > 0) ds::DSCA01(ds::JPUT, memSnc.tab, p.member, memSnc.fld, ds::DsTexts{chars, 16}, nn, k, nc);
      ++count;
      continue;
    }
    const auto edit = [&](access::PositionArrays& pos) { SetEndCurve(pos.snc, p.end, name); };
    std::int32_t st = 0;
    if (access::RewritePositions(p.member, cache, p.end - 1, edit, st) == access::Rewrite::Failed) {
      MSGPUT("KWASNC Error from DS");
      MSGUSE(2);
      return;
    }
    ++count;
  }
  if (count == 1) {
    MSGPUT("SN curve assigned to joint");
    MSGADT(1, strlib::Trimmed(n.joint.view().substr(n.joint.view().find_first_not_of(' ') == std::string_view::npos
                                                          ? 0
                                                          : n.joint.view().find_first_not_of(' '))));
    MSGUSE(0);
  } else if (count >= 2) {
    MSGPUT("SN curve assigned to");
    MSGADI(1, count);
    MSGADT(1, "connections.");
    MSGUSE(0);
  } else {
    JointName("Joint", n.joint, "The selected joint", "has no brace member assigned.");
    status = 1;
  }
}

}  // namespace

void KWASNC(std::string_view action, int& status) {
  status = 0;
  std::int32_t sup = 0;
  kolvanter::session::CHKSUP(sup);
  if (sup == 1) {
    status = 1;
    return;
  }
  const std::string_view act = strlib::Trimmed(action);
  AsncNames& n = Names();
  int vs = 0;
  if (act == "Ass+Fat+Jnt+Upd") {
    n.joint.assign(" CURRENT");
    n.brace.assign("     All");
    lorvix::XSPTXT("JntNam", "CURRENT", vs);
    lorvix::XSPTXT("Brace", "All", vs);
    lorvix::XSUNDF("SNcurve", vs);
    ShowCurve(true, status);
  } else if (act == "Ass+Fat+Jnt+Bra+Upd") {
    lorvix::XSPTXT("Brace", "DEFAULT", vs);
  } else if (act == "Ass+Fat+Jnt+Acc") {
    BraceCheck(status);
  } else if (act == "Ass+Fat+Jnt+SNc+Upd") {
    ShowCurve(false, status);
  } else if (act == "Ass+Fat+Jnt+SNc+Sho+Upd") {
    access::GTTXTR("JntNam", n.joint.span(), vs);
    if (n.joint.trimmed().empty()) n.joint.assign(" CURRENT");
    access::GTTXTR("Brace", n.brace.span(), vs);
    int st = 0;
    KWBIND();
    kavul::KWPSNC(-1, -1, " ", n.joint.view(), st);
    ShowCurve(false, status);
  } else if (act == "Ass+Fat+Jnt+SNc+Acc") {
    StoreCurve(status);
  } else {
    MSGPUT("KWASNC Action not implemented:");
    MSGADT(1, act);
    MSGUSE(1);
  }
}

void KwasncResetForTest() { Names() = AsncNames{}; }

}  // namespace zephran
