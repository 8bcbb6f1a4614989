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
// MEM.FCC) the addresses are the member's own field MEM.SCF.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/posrec.h"
#include "kolvanter/src/dbx/dbx.h"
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
using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

using Name8 = strlib::FText<8>;

constexpr int kJointScfGiven = 10;
constexpr int kHotSpotRows = kolvanter::session::kMaxHotSpots;
constexpr int kOldScfRefs = 150;  // MEM.SCF entries of the older layout

using ScfaKept = WindState::ScfKept;
ScfaKept& Kept() { return windState.scfKept; }

// The hot-spot table idents of one distribution: hot spots, axial,
// in-plane, out-of-plane.
struct HotSpotTable {
  std::string_view dis, sym;
  std::array<std::string_view, 4> ids;
};
constexpr HotSpotTable kTables[] = {
    {"Symmetric", "SYMMETRIC", {"HotM", "SCFaxM", "SCFipM", "SCFopM"}},
    {"Bi Symmetric", "BI-SYMMETRIC", {"HotD", "SCFaxD", "SCFipD", "SCFopD"}},
    {"Non Symmetric", "NON-SYMMETRIC", {"Hot", "SCFax", "SCFipb", "SCFopb"}},
};
const HotSpotTable* TableOf(std::string_view key, bool bySym) {
  for (const HotSpotTable& t : kTables)
    if ((bySym ? t.sym : t.dis) == key) return &t;
  return nullptr;
}

struct SectionKind {
  std::string_view type, kind;
};
constexpr SectionKind kSectionKinds[] = {
    {"GPIPE", "Pipe"},    {"GIORH", "Symmetric I"}, {"GIORHR", "Symmetric I"}, {"GUSYI", "Unsymmetric I"},
    {"GLSEC", "Angle"},   {"GLSECR", "Angle"},      {"GCHAN", "Channel"},      {"GCHANR", "Channel"},
    {"GBOX", "Box"},      {"GBARM", "Bar"},         {"GBEAMG", "General"},
};

constexpr std::string_view kParametricRules[] = {"EFTHYMIOU", "GIBSTEIN", "KUANG", "LLOYDS", "MARSHALL", "WORDSWORTH"};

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
// Value-store calls that stop at the first failure (VS).
struct Values {
  int vs = 0;
  void Real(std::string_view id, float v) {
    if (vs == 0) lorvix::XSPREA(id, v, vs);
  }
  void Text(std::string_view id, std::string_view t) {
    if (vs == 0) lorvix::XSPTXT(id, t, vs);
  }
  void Undefined(std::string_view id) {
    if (vs == 0) lorvix::XSUNDF(id, vs);
  }
  void UndefineTables() {
    for (const HotSpotTable& t : kTables)
      for (std::string_view id : t.ids) Undefined(id);
  }
  float GetReal(std::string_view id) {
    float v = 0.0f;
    if (vs == 0) lorvix::XSGREA(id, v, vs);
    return v;
  }
  std::string Alt(std::string_view id) {
    strlib::FText<72> t;
    if (vs == 0) lorvix::XSGALT(id, t.span(), vs);
    return std::string(t.trimmed());
  }
};

float At(const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

// The section at the kept brace end: its kind into "SecTyp", its hot spots
// and their fatigue-check flags kept for the hot-spot checks of the store.
void BraceEndSection(ScfaKept& k) {
  const float rel[] = {k.end == 1 ? 0.0f : 1.0f};
  std::string type(8, ' ');
  std::int32_t st = 0;
  access::KGTMCV("TYP", k.member, 1, rel, ds::DsTexts{type, 8}, st);
  k.sectype = type;
  std::array<std::int32_t, 1> nhs{};
  access::KGTMIV("NHS", k.member, 1, rel, nhs);
  k.hotSpots = std::clamp(nhs[0], 0, kHotSpotRows);
  std::array<std::int32_t, 64> flags{};
  std::int32_t nout = kHotSpotRows;
  access::KGTMIM("FFL", k.member, 1, rel, nout, flags);
  std::copy_n(flags.begin(), kHotSpotRows, k.checked.begin());
  for (const SectionKind& s : kSectionKinds) {
    if (s.type != strlib::Trimmed(type)) continue;
    int vs = 0;
    lorvix::XSPTXT("SecTyp", s.kind, vs);
  }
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
  Values st;
  std::string creation = "Global", descr = "None", dis;
  std::string_view rule;
  std::string ruleText(16, ' ');
  if (rec > 0) {
    descr = dbx::GetText(dbx::Resolve("SCF.TXT"), rec, 72);
    ruleText = dbx::GetText(dbx::Resolve("SCF.RUL"), rec, 16);
  }
  rule = strlib::Trimmed(ruleText);
  st.Text("Descr", strlib::Trimmed(descr));
  if (std::find(std::begin(kParametricRules), std::end(kParametricRules), rule) != std::end(kParametricRules))
    creation = "Parametric";
  if (rule == "LOCAL") {
    creation = "Local";
    const std::string sym = dbx::GetText(dbx::Resolve("SCF.SYM"), rec, 16);
    const std::vector<std::int32_t> rows = dbx::GetInts(dbx::Resolve("SCF.HSI"), rec, kHotSpotRows);
    const std::vector<float> par = dbx::GetReals(dbx::Resolve("SCF.PAR"), rec, 3 * kHotSpotRows);
    const std::string_view y = strlib::Trimmed(sym);
    if (y == "UNIFORM") {
      dis = "Uniform";
      st.Real("SCFaxU", At(par, 0)), st.Real("SCFipU", At(par, 1)), st.Real("SCFopU", At(par, 2));
      st.Real("SCFaxC", At(par, 0)), st.Real("SCFaxS", At(par, 0));
      st.Real("SCFipC", At(par, 1)), st.Real("SCFopS", At(par, 2));
    } else if (y == "CROWN-SADDLE") {
      dis = "Crown Saddle";
      st.Real("SCFaxC", At(par, 3)), st.Real("SCFaxS", At(par, 0));
      st.Real("SCFipC", At(par, 4)), st.Real("SCFopS", At(par, 2));
      st.Real("SCFaxU", At(par, 0)), st.Real("SCFipU", At(par, 4)), st.Real("SCFopU", At(par, 2));
    } else if (const HotSpotTable* t = TableOf(y, true)) {
      dis = t->dis;
      if (mode[0] == 'U') {
        st.UndefineTables();
      } else if (mode[0] == 'X' && st.vs == 0) {
        const std::size_t n = rows.size();
        int stored = 0;
        lorvix::XSPIVC(t->ids[0], rows, static_cast<int>(n), stored, st.vs);
        for (std::size_t c = 0; c < 3 && st.vs == 0; ++c) {
          std::vector<float> column;
          for (std::size_t i = 0; i < n; ++i) column.push_back(At(par, 3 * i + c));
          lorvix::XSPRVC(t->ids[c + 1], column, static_cast<int>(n), stored, st.vs);
        }
      }
    }
  }
  if (rule.empty()) {
    std::array<float, 3> g{1.0f, 1.0f, 1.0f};
    std::int32_t n = 0, gs = 0;
    setlb::DAGERA("GLOBAL SCF", 3, 1, n, g, gs);
    st.Real("SCFaxU", g[0]), st.Real("SCFipU", g[1]), st.Real("SCFopU", g[2]);
    st.Real("SCFaxC", g[0]), st.Real("SCFaxS", g[0]), st.Real("SCFipC", g[1]), st.Real("SCFopS", g[2]);
    st.UndefineTables();
  }
  st.Text("SCF", creation);
  if (creation == "Parametric") st.Text("Par", rule);
  if (creation == "Local") st.Text("Dis", dis);
  st.Text("Side", side);
  if (st.vs != 0) LorvixError(st.vs, status);
}

// A distribution as the dialog gives it: the record to make (none for
// Global) and the sides it goes to.
struct Distribution {
  bool global = false, chord = true, brace = true;
  std::string descr = std::string(72, ' '), rule = std::string(16, ' '), sym = std::string(16, ' ');
  std::vector<std::int32_t> rows, cmp;
  std::vector<float> vals;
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

// The hot spots of the section shown last against the rows of a table
// distribution DIS: told, the store goes on.
void CheckHotSpots(const ScfaKept& k, const std::vector<std::int32_t>& rows, std::string_view dis) {
  for (int j = 1; j <= k.hotSpots; ++j) {
    const bool given = std::find(rows.begin(), rows.end(), j) != rows.end();
    const bool used = k.checked[static_cast<std::size_t>(j - 1)] == 1;
    if (given && !used) HotSpotWarning(false, j);
    if (given || !used) continue;
    if ((dis == "Bi Symmetric" && j <= 7) || (dis == "Symmetric" && (j <= 7 || j >= 19))) HotSpotWarning(true, j);
  }
}

void ReadTable(const HotSpotTable& t, Distribution& d, int& vs) {
  std::array<std::int32_t, kHotSpotRows> hot{};
  int n = 0;
  lorvix::XSGIVC(t.ids[0], hot, kHotSpotRows, n, vs);
  if (vs != 0) return;
  n = std::clamp(n, 0, kHotSpotRows);
  std::array<std::array<float, kHotSpotRows>, 3> col{};
  for (std::size_t c = 0; c < 3 && vs == 0; ++c) {
    int nv = 0;
    lorvix::XSGRVC(t.ids[c + 1], col[c], kHotSpotRows, nv, vs);
  }
  if (vs != 0) return;
  d.rows.assign(hot.begin(), hot.begin() + n);
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t c = 0; c < 3; ++c) d.vals.push_back(col[c][i]);
}

// The dialog read into D; false after the value-store error (told).
bool ReadDistribution(Distribution& d, int& status) {
  Values st;
  strlib::FText<72> descr;
  lorvix::XSGTXT("Descr", descr.span(), st.vs);
  d.descr = std::string(descr.view());
  const std::string kind = st.Alt("SCF");
  if (st.vs == 0 && kind == "Parametric") {
    d.rule = strlib::Padded(st.Alt("Par"), 16);
  } else if (st.vs == 0 && kind == "Global") {
    d.global = true;
  } else if (st.vs == 0 && kind == "Local") {
    const std::string side = st.Alt("Side");
    d.chord = side == "Chord side" || side == "Both sides";
    d.brace = side == "Brace side" || side == "Both sides";
    d.rule = strlib::Padded("LOCAL", 16);
    d.cmp = {1, 5, 6};
    const std::string dis = st.Alt("Dis");
    if (dis == "Uniform") {
      const float a = st.GetReal("SCFaxU"), b = st.GetReal("SCFipU"), c = st.GetReal("SCFopU");
      d.sym = strlib::Padded("UNIFORM", 16);
      d.rows = {1};
      d.vals = {a, b, c};
    } else if (dis == "Crown Saddle") {
      const float crown = st.GetReal("SCFaxC"), saddle = st.GetReal("SCFaxS"), ip = st.GetReal("SCFipC"),
                  op = st.GetReal("SCFopS");
      d.sym = strlib::Padded("CROWN-SADDLE", 16);
      d.rows = {1, 7};
      d.vals = {saddle, ip, op, crown, ip, op};
    } else if (const HotSpotTable* t = TableOf(dis, false); t != nullptr && st.vs == 0) {
      d.sym = strlib::Padded(t->sym, 16);
      ReadTable(*t, d, st.vs);
      if (st.vs == 0) CheckHotSpots(Kept(), d.rows, dis);
    }
  }
  if (st.vs == 0) return true;
  LorvixError(st.vs, status);
  return false;
}

// A new SCF record of D; -1 when it cannot be made.
std::int32_t WriteRecord(const Distribution& d) {
  const dbx::Fld hsi = dbx::Resolve("SCF.HSI"), cmp = dbx::Resolve("SCF.CMP"), par = dbx::Resolve("SCF.PAR");
  std::vector<std::int32_t> rows = d.rows, comps = d.cmp;
  std::vector<float> vals = d.vals;
  const std::int32_t nr = static_cast<std::int32_t>(rows.size()), nc = static_cast<std::int32_t>(comps.size()),
                     nv = static_cast<std::int32_t>(vals.size());
  const std::int32_t sizes[] = {nr, nc, nv}, fields[] = {hsi.fld, cmp.fld, par.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(hsi.tab, 3, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) return -1;
  dbx::PutText(dbx::Resolve("SCF.TXT"), rec, d.descr, 72);
  dbx::PutText(dbx::Resolve("SCF.SCT"), rec, Kept().sectype, 8);
  dbx::PutText(dbx::Resolve("SCF.RUL"), rec, d.rule, 16);
  dbx::PutText(dbx::Resolve("SCF.SYM"), rec, d.sym, 16);
  std::int32_t cnt = nr;
  if (nr > 0) ds::DSIA01(ds::JPUT, hsi.tab, rec, hsi.fld, rows, nr, cnt);
  cnt = nc;
  if (nc > 0) ds::DSIA01(ds::JPUT, cmp.tab, rec, cmp.fld, comps, nc, cnt);
  cnt = nv;
  if (nv > 0) ds::DSRA01(ds::JPUT, par.tab, rec, par.fld, vals, nv, cnt);
  return rec;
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
