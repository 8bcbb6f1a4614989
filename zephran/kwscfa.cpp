// The joint SCF command of the wind module: the SCF scheme of the wind
// analysis and, with the scheme "Read", the SCF distributions of the brace
// ends of the joint selection in the model database.
//
// An SCF distribution is an SCF record (table SCF) whose address goes into
// the fatigue positions of the brace end: the end position (position 1 at
// end 1, position n at end 2) carries the chord side, its neighbour
// (position 2, position n-1) the brace side.  A member of one position takes
// the SCF there whatever the side; at end 2 of a member of two positions the
// neighbour would be end 1's own end position, so that end has no brace
// side.  "Global" writes no record: the positions get -1 and the global SCFs
// apply.  A position record shared with other members is never changed:
// the member gets a copy (members one after another that shared a record
// share the copy).  In a database of the older layout (no MEM.FCK, but
// MEM.FCC) the addresses are the member's own field MEM.SCF.  The record,
// the section kinds and the distribution idents are the fatigue library's
// (fatigue/scfrecord.h), shared with the modelling SCF dialog.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/posrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/scfrecord.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {

namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;
namespace fatigue = kolvanter::fatigue;
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

using Name8 = strlib::FText<8>;

constexpr int kJointScfGiven = 10;
constexpr int kOldScfRefs = 150;  // MEM.SCF entries of the older layout

using ScfaKept = WindState::ScfKept;
ScfaKept& Kept() { return windState.scfKept; }

std::string_view Left(std::string_view name) {
  const std::size_t at = name.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view() : strlib::Trimmed(name.substr(at));
}

void ScfaDsError(int& status) {
  MSGPUT("KWSCFA Error from DS");
  MSGUSE(2);
  LGIVEN(kJointScfGiven) = false;
  status = 1;
}
void LorvixError(int vs, int& status) {
  MSGPUT("KWSCFA Error from Lorvix  ISTAT:");
  MSGADI(1, vs);
  MSGUSE(2);
  LGIVEN(kJointScfGiven) = false;
  status = 1;
}

using Pair = JointMemberPair;

// "The joint NAME has no ..." with "selected" (or BLANK) for a blank name.
void NoBrace(const Name8& joint, std::string_view blank, std::string_view tail, int& status) {
  if (joint.trimmed().empty()) {
    MSGPUT(blank);
  } else {
    MSGPUT("The joint");
    MSGADT(1, Left(joint.view()));
  }
  MSGADT(1, tail);
  MSGUSE(1);
  status = 1;
}

// ---- the SCF addresses of a member's positions ------------------------------
bool OlderLayout() { return !dbx::Resolve("MEM.FCK").ok() && dbx::Resolve("MEM.FCC").ok(); }

std::vector<std::int32_t> ScfRefs(std::int32_t m) {
  if (OlderLayout()) return dbx::GetInts(dbx::Resolve("MEM.SCF"), m, kOldScfRefs);
  const std::int32_t rec = dbx::GetInt(dbx::Resolve("MEM.FCK"), m);
  return rec > 0 ? access::ReadPositions(rec).scf : std::vector<std::int32_t>{};
}

// The neighbour (0-based) of the end position of END among N positions;
// -1 where the end has none.
int Neighbour(std::size_t n, std::int32_t end) {
  if (n < 2) return -1;
  if (end == 1) return 1;
  return n >= 3 ? static_cast<int>(n) - 2 : -1;
}

void SetSides(std::vector<std::int32_t>& refs, std::int32_t end, bool chord, bool brace, std::int32_t value) {
  const std::size_t n = refs.size();
  if (n == 0) return;
  if (n == 1) {
    refs[0] = value;
    return;
  }
  if (chord) refs[EndPosition(n, end)] = value;
  const int b = Neighbour(n, end);
  if (brace && b >= 0) refs[static_cast<std::size_t>(b)] = value;
}

// ---- the scheme accept --------------------------------------------------------
void SchemeAccept(int& status) {
  WindState& w = windState;
  ScfaKept& k = Kept();
  LGIVEN(kJointScfGiven) = true;
  strlib::FText<30> scheme;
  int vs = 0;
  lorvix::XSGALT("ScfTyp", scheme.span(), vs);
  if (vs != 0) return;
  const std::string_view s = scheme.trimmed();
  if (s == "Original") {
    w.SCFTYP.assign("ORIG");
    return;
  }
  if (s == "Lloyds") {
    w.SCFTYP.assign("LLOYDS");
    return;
  }
  if (s == "Efthymiou") {
    w.SCFTYP.assign("EFTHYMIOU");
    return;
  }
  if (s != "Read") return;
  w.SCFTYP.assign("READ");
  Name8 typed;
  access::GTTXTR("JntNamScf", typed.span(), vs);
  if (vs < 0) return LorvixError(vs, status);
  vs = 0;
  access::GTTXTR("BraceScf", k.brace.span(), vs);
  if (vs != 0) return ScfaDsError(status);
  // The joints are those of the current selection, which the dialog's
  // joint field feeds.
  k.joint.assign(" CURRENT");
  k.member = -1;
  k.jointRec = -1;
  k.end = 0;
  const bool all = AllBraces(k.brace.view());
  for (const Pair& p : JointMemberPairs(k.brace.view(), k.joint.view())) {
    if (p.end < 1 || p.end > 2 || (p.status < 2 && (all || p.several))) continue;
    k.member = p.member;
    k.jointRec = p.joint;
    k.end = p.end;
    return;
  }
  NoBrace(k.joint, "The joint selected", "has no Brace member assigned.", status);
}

// ---- the distribution dialog --------------------------------------------------
// The section at the kept brace end: its kind into "SecTyp", its hot spots
// and their fatigue-check flags kept for the hot-spot checks of the store.
void BraceEndSection(ScfaKept& k) {
  const fatigue::HotSpotSection s = fatigue::ShowSection(k.member, k.end == 1 ? 0.0f : 1.0f);
  k.sectype = s.sectype;
  k.hotSpots = s.nhs;
  k.checked = s.ffl;
}

// "Ass+Wnd+Jnt+SCF+Upd": the dialog filled from the SCF at the kept brace
// end.
void FillDistribution(int& status) {
  ScfaKept& k = Kept();
  if (k.jointRec <= 0 || k.member <= 0) {
    const bool joint = k.jointRec <= 0;
    MSGPUT(joint ? "Joint" : "Element");
    MSGADT(1, Left(joint ? k.joint.view() : k.brace.view()));
    MSGADT(1, "does not exist.");
    MSGUSE(1);
    LGIVEN(kJointScfGiven) = false;
    status = 1;
    return;
  }
  BraceEndSection(k);
  std::string mode(15, ' ');
  setlb::DAGETC("INTERFACE MODE", mode);
  const std::vector<std::int32_t> refs = ScfRefs(k.member);
  std::int32_t chord = -1, brace = -1;
  if (!refs.empty()) {
    chord = refs[EndPosition(refs.size(), k.end)];
    const int b = Neighbour(refs.size(), k.end);
    // An end without a brace-side position shows its one position on both
    // sides.
    brace = b >= 0 ? refs[static_cast<std::size_t>(b)] : chord;
  }
  std::string side = "Chord side";
  std::int32_t rec = chord;
  if (chord == brace) {
    side = "Both sides";
  } else if (chord == -1) {
    side = "Brace side";
    rec = brace;
  }
  int vs = 0;
  fatigue::DialogValues st{vs};
  std::string creation = "Global", dis;
  fatigue::ScfRecord shown;
  shown.descr = "None";
  if (rec > 0) shown = fatigue::ReadScfRecord(rec);
  const std::string_view rule = strlib::Trimmed(shown.rule);
  st.Text("Descr", strlib::Trimmed(shown.descr));
  if (fatigue::IsParametricRule(rule)) creation = "Parametric";
  if (rule == "LOCAL") {
    creation = "Local";
    const std::string_view y = strlib::Trimmed(shown.sym);
    if (const std::string_view local = fatigue::ShowLocalScfs(y, shown.vals, st); !local.empty()) {
      dis = local;
    } else if (const fatigue::ScfTable* t = fatigue::ScfTableOfSym(y)) {
      dis = t->dis;
      if (mode[0] == 'U') {
        fatigue::UndefineScfTables(st);
      } else if (mode[0] == 'X') {
        fatigue::ShowScfTable(*t, shown.rows, shown.vals, st);
      }
    }
  }
  if (rule.empty()) {
    fatigue::ShowGlobalScfs(st);
    fatigue::UndefineScfTables(st);
  }
  st.Text("SCF", creation);
  if (creation == "Parametric") st.Text("Par", rule);
  if (creation == "Local") st.Text("Dis", dis);
  st.Text("Side", side);
  if (vs != 0) LorvixError(vs, status);
}

// A distribution as the dialog gives it: the record to make (none for
// Global) and the sides it goes to.
struct Distribution {
  bool global = false, chord = true, brace = true;
  fatigue::ScfRecord rec;
};

void HotSpotWarning(bool required, int j) {
  MSGPUT(required ? "Required hotspot number" : "Hotspot number");
  MSGADI(1, j);
  if (required) {
    MSGADT(1, "has NO SCF values specified");
  } else {
    MSGADT(1, "has SCF values specified,");
    MSGADT(1, "but is not used");
  }
  MSGUSE(1);
}

// The dialog read into D, the hot spots of a table distribution checked
// against the section shown last (told, the store goes on); false after
// the value-store error (told).
bool ReadDistribution(Distribution& d, int& status) {
  int vs = 0;
  fatigue::DialogValues st{vs};
  fatigue::ScfRecord& r = d.rec;
  r.descr = st.GetText72("Descr");
  const std::string kind = st.Alt("SCF");
  if (vs == 0 && kind == "Parametric") {
    r.rule = strlib::Padded(st.Alt("Par"), fatigue::kScfTextLen);
  } else if (vs == 0 && kind == "Global") {
    d.global = true;
  } else if (vs == 0 && kind == "Local") {
    const std::string side = st.Alt("Side");
    d.chord = side == "Chord side" || side == "Both sides";
    d.brace = side == "Brace side" || side == "Both sides";
    r.rule = strlib::Padded("LOCAL", fatigue::kScfTextLen);
    r.cmp.assign(fatigue::kScfLocalComponents.begin(), fatigue::kScfLocalComponents.end());
    const std::string dis = st.Alt("Dis");
    if (dis == "Uniform") {
      const float a = st.GetReal("SCFaxU"), b = st.GetReal("SCFipU"), c = st.GetReal("SCFopU");
      fatigue::UniformScfs(r, a, b, c);
    } else if (dis == "Crown Saddle") {
      const float crown = st.GetReal("SCFaxC"), saddle = st.GetReal("SCFaxS"), ip = st.GetReal("SCFipC"),
                  op = st.GetReal("SCFopS");
      fatigue::CrownSaddleScfs(r, crown, saddle, ip, op);
    } else if (const fatigue::ScfTable* t = fatigue::ScfTableOfDis(dis); t != nullptr && vs == 0) {
      fatigue::ReadScfTable(*t, r, st);
      const ScfaKept& k = Kept();
      const fatigue::HotSpotSection shown{k.sectype, k.hotSpots, k.checked};
      if (vs == 0) fatigue::CheckTableHotSpots(shown, r.rows, dis, HotSpotWarning);
    }
  }
  if (vs == 0) return true;
  LorvixError(vs, status);
  return false;
}

// A new SCF record of D, of the section shown last; -1 when it cannot be
// made.
std::int32_t WriteRecord(const Distribution& d) {
  fatigue::ScfRecord r = d.rec;
  r.sectype = Kept().sectype;
  return fatigue::WriteScfRecord(r);
}

// The SCF address REC given to the sides of D at end END of member M;
// false when a new position record cannot be made.
bool Assign(const Pair& p, const Distribution& d, std::int32_t rec, access::PositionCache& cache) {
  if (OlderLayout()) {
    const dbx::Fld f = dbx::Resolve("MEM.SCF");
    std::vector<std::int32_t> refs = dbx::GetInts(f, p.member, kOldScfRefs);
    SetSides(refs, p.end, d.chord, d.brace, rec);
    const std::int32_t n = static_cast<std::int32_t>(refs.size());
    std::int32_t cnt = n;
    if (n > 0) ds::DSIA01(ds::JPUT, f.tab, p.member, f.fld, refs, n, cnt);
    return true;
  }
  std::int32_t st = 0;
  const auto edit = [&](access::PositionArrays& pos) { SetSides(pos.scf, p.end, d.chord, d.brace, rec); };
  return access::RewritePositions(p.member, cache, p.end - 1, edit, st) != access::Rewrite::Failed;
}

// "Ass+Wnd+Jnt+SCF+Acc": the distribution stored at every brace end of the
// kept names.
void StoreDistribution(int& status) {
  ScfaKept& k = Kept();
  LGIVEN(kJointScfGiven) = true;
  Distribution d;
  if (!ReadDistribution(d, status)) return;
  std::int32_t rec = -1;
  if (!d.global) {
    rec = WriteRecord(d);
    if (rec <= 0) return ScfaDsError(status);
  }
  const bool all = Left(k.brace.view()) == "ALL";
  access::PositionCache cache;
  int count = 0;
  std::string joint;
  for (const Pair& p : JointMemberPairs(k.brace.view(), k.joint.view())) {
    if (p.end < 1 || p.end > 2 || (p.status < 2 && (all || p.several))) continue;
    if (!Assign(p, d, rec, cache)) return ScfaDsError(status);
    joint = dbx::GetText(dbx::Resolve("JNT.NAM"), p.joint, 8);
    ++count;
  }
  if (count == 1) {
    MSGPUT("SCF Distribution assigned to joint");
    MSGADT(1, Left(joint));
    MSGUSE(0);
  } else if (count >= 2) {
    MSGPUT("SCF Distribution assigned to");
    MSGADI(1, count);
    MSGADT(1, "brace ends");
    MSGUSE(0);
  } else {
    NoBrace(k.joint, "The selected joint", "has no brace member assigned.", status);
  }
}

}  // namespace

void KWSCFA(std::string_view action, int& status) {
  status = 0;
  std::int32_t st = 0;
  kolvanter::session::SETDIR(2, st);
  kolvanter::session::CHKSUP(st);
  if (st == 1) {
    status = 1;
    return;
  }
  const std::string_view act = strlib::Trimmed(action);
  int vs = 0;
  if (act == "Ass+Wnd+Jnt+Upd") {
    lorvix::XSPTXT("JntNamScf", "CURRENT", vs);
    if (vs != 0) return LorvixError(vs, status);
    lorvix::XSPTXT("BraceScf", "All", vs);
    if (vs != 0) ScfaDsError(status);
  } else if (act == "Ass+Wnd+Jnt+Bra+Upd") {
    // The default stands for the members picked: into the dialog's own
    // brace field.
    lorvix::XSPTXT("BraceScf", "DEFAULT", vs);
    if (vs != 0) ScfaDsError(status);
  } else if (act == "Ass+Wnd+Jnt+Acc") {
    SchemeAccept(status);
  } else if (act == "Ass+Wnd+Jnt+SCF+Upd") {
    FillDistribution(status);
  } else if (act == "Ass+Wnd+Jnt+SCF+Acc") {
    StoreDistribution(status);
  }
}

void KwscfaResetForTest() { Kept() = ScfaKept{}; }

}  // namespace zephran
