// The punching-shear redesign of the chord cans of tubular joints after a
// punching check run.  Joints whose punch usage factor lies outside the
// window get the next candidate section and material of the table on the
// cans of their chord and aligned chord; the joints so changed are
// checked again under a temporary run "REDESIGN", whose results are read
// and which is deleted again.  This repeats until no joint changes, none
// is left to check or the candidates are exhausted; the outcome is the
// print table "Redesign Results".
//
// The progress of the redesign is kept in table RED of a scratch directory
// made for the one call and deleted at its end, on every path: one record
// per joint redesigned, with the joint, brace, chord, load case, outcome,
// usage factor, the chord can's section, material and sizes and the
// records and can lengths of the chord and aligned chord.  A joint whose
// candidates are exhausted is marked "**Data**" and not changed again.
// The can changes are made in the model (member segments) and remain.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsgrups.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "ds/src/dstabdef.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

void NXTCAN(std::int32_t ncand, std::span<const strlib::FText<8>> cands, std::string_view section,
            std::string_view material, strlib::FText<8>& nextSection, strlib::FText<8>& nextMaterial,
            bool& found) {
  found = false;
  const std::int32_t n = std::clamp<std::int32_t>(ncand, 0, static_cast<std::int32_t>(cands.size() / 2));
  if (n <= 0) return;
  auto sec = [&](std::int32_t r) { return cands[static_cast<std::size_t>(r)].view(); };
  auto mat = [&](std::int32_t r) { return cands[static_cast<std::size_t>(ncand + r)].view(); };
  std::int32_t next = 0;
  for (std::int32_t r = 0; r < n; ++r) {
    if (strlib::EqualFixed(sec(r), section) && strlib::EqualFixed(mat(r), material)) {
      next = r + 1;
      break;
    }
  }
  if (next >= n) return;
  nextSection.assign(sec(next));
  nextMaterial.assign(mat(next));
  found = true;
}

float RedCanLength(float can, float lchord) { return can >= lchord ? 0.99f * lchord : can; }

namespace {

using strlib::EqualFixed;

constexpr std::string_view kRedExhausted = "**Data**";

struct RedRecord {
  std::int32_t ite = 0;
  strlib::FText<8> jnt, bra, cho, lcs, out, sec, mat;
  std::int32_t cpx = 0, pha = 0;
  float usg = 0.0f, bdi = 0.0f, cdi = 0.0f, cth = 0.0f, cyl = 0.0f;
  std::int32_t ipj = -1, ipc = -1, ipa = -1;
  float cln = 0.0f, aln = 0.0f;
};

// One punch-check result as the redesign records it.
struct RedRow {
  RedRecord r;
  strlib::FText<72> outcome;
};

bool RedOutside(float u, float uflow, float ufupp) { return u <= uflow || u >= ufupp; }

struct RedFieldSet {
  dbx::Cached rws{"RUN.RWS"}, jntCho{"JNT.CHO"}, memLen{"MEM.LEN"};
};
RedFieldSet redFields;

// The length of the end segment of member IMEM at its end REL: the can
// there, 0 when there is none.
float RedEndSegment(std::int32_t imem, float rel) {
  const auto lens = dbx::GetReals(redFields.memLen.get(), imem, session::kMaxSegments);
  if (lens.empty()) return 0.0f;
  return std::fabs(rel < 0.5f ? lens.front() : lens.back());
}

// The section and material names and the geometry and material values of
// member IMEM at REL.
void RedMemberAt(std::int32_t imem, float rel, strlib::FText<8>& sec, strlib::FText<8>& mat,
                 std::array<float, session::kVectorLength>& geo, std::array<float, session::kVectorLength>& matv) {
  const float at[1] = {rel};
  std::int32_t nout = session::kVectorLength, st = 0;
  access::KGTMRM("GEO", imem, 1, at, nout, geo, st);
  nout = session::kVectorLength;
  access::KGTMRM("MAT", imem, 1, at, nout, matv, st);
  access::KGTMCV("SEC", imem, 1, at, ds::DsTexts{sec.span(), 8}, st);
  access::KGTMCV("MAT", imem, 1, at, ds::DsTexts{mat.span(), 8}, st);
}

// The punch-check result at address REC: status 1 when it cannot be read,
// 2 when its chord is not the joint's first chord.
std::int32_t PCHROW(std::int32_t rec, RedRow& row) {
  RedRecord& r = row.r;
  std::int32_t jnt = rec, brc = 0, lcs = 0, st = 0;
  PunchResult res;
  std::array<char, 3> ltype{};
  std::string types(static_cast<std::size_t>(3 * kJntTypes), ' ');
  std::array<float, kJntTypes> perc{};
  std::array<float, session::kMaxResults> vals{};
  std::array<std::int32_t, 2 * session::kMaxResults> ipf{};
  PCHGET("ADR", jnt, brc, lcs, "", res, ltype, ds::DsTexts{types, 3}, perc, vals, row.outcome.span(), ipf, st);
  if (st != 0) return 1;
  const auto chords = dbx::GetPair(redFields.jntCho.get(), jnt, -1);
  if (res.chord != chords[0] || res.chord <= 0) return 2;
  r.ipj = jnt;
  r.ipc = res.chord;
  r.ipa = chords[1] > 0 ? chords[1] : -1;
  access::GTJNAM(jnt, r.jnt.span());
  strlib::FText<8> j1, j2;
  access::GTMNAM(brc, r.bra.span(), j1.span(), j2.span());
  access::GTMNAM(res.chord, r.cho.span(), j1.span(), j2.span());
  strlib::FText<6> limsta;
  float fac = 1.0f;
  access::RESDAT("GET", lcs, limsta.span(), fac, r.cpx, r.lcs.span());
  r.pha = 0;
  if (r.cpx != 0) r.pha = static_cast<std::int32_t>(std::lround(res.phase * 180.0f / numlb::kPiSingle));
  r.usg = res.usf;
  r.out.assign(row.outcome.view().substr(0, 8));
  std::int32_t end = 0, err = 0;
  float crel = 0.0f, brel = 0.0f;
  access::GTMEND(res.chord, jnt, end, crel, err);
  if (err != 0) return -1;
  access::GTMEND(brc, jnt, end, brel, err);
  if (err != 0) return -1;
  std::array<float, session::kVectorLength> geo{}, mat{};
  RedMemberAt(res.chord, crel, r.sec, r.mat, geo, mat);
  r.cdi = geo[1];
  r.cth = geo[2];
  r.cyl = mat[5];
  strlib::FText<8> bs, bm;
  RedMemberAt(brc, brel, bs, bm, geo, mat);
  r.bdi = geo[1];
  r.cln = RedEndSegment(res.chord, crel);
  r.aln = 0.0f;
  if (r.ipa > 0) {
    float arel = 0.0f;
    access::GTMEND(r.ipa, jnt, end, arel, err);
    if (err == 0) r.aln = RedEndSegment(r.ipa, arel);
  }
  return 0;
}

// ---- table RED of the scratch directory ---------------------------------------------

constexpr std::int32_t N = ds::JNONE;

// Defines RED in directory DIR, which becomes current for the definition
// only; status -1 when the directory cannot be used or its definition is
// refused.
void REDDEF(std::int32_t dir, std::int32_t& status) {
  status = 0;
  static constexpr ds::DsFieldDef kFields[] = {
      {"ITE", ds::JIVAR, N, N, "Number of iterations in the redesign loop"},
      {"JNT", ds::JCKEY, N, 8, "Joint Name"},
      {"BRA", ds::JCVAF, N, 8, "Brace Name"},
      {"CHO", ds::JCVAF, N, 8, "Chord Name"},
      {"LCS", ds::JCVAF, N, 8, "Loadcase Name"},
      {"CPX", ds::JIVAR, N, N, "Flag indicating complex loadcase"},
      {"PHA", ds::JIVAR, N, N, "Phase angle producing maximum usage factor"},
      {"OUT", ds::JCVAF, N, 8, "Punch code-check/redesign outcome"},
      {"USG", ds::JRVAR, N, N, "Punch check usage factor"},
      {"SEC", ds::JCVAF, N, 8, "Section name"},
      {"MAT", ds::JCVAF, N, 8, "Material name"},
      {"BDI", ds::JRVAR, N, N, "Brace diameter"},
      {"CDI", ds::JRVAR, N, N, "Chord diameter"},
      {"CTH", ds::JRVAR, N, N, "Chord thinkness"},
      {"CYL", ds::JRVAR, N, N, "Chord yield strenght"},
      {"IPJ", ds::JIVAR, N, N, "Joint record address"},
      {"IPC", ds::JIVAR, N, N, "Chord record address"},
      {"IPA", ds::JIVAR, N, N, "Aligned-Chord record address"},
      {"CLN", ds::JRVAR, N, N, "Chord CAN length"},
      {"ALN", ds::JRVAR, N, N, "Aligned-Chord CAN length"},
  };
  dbx::DirGuard guard;
  guard.set(dir);
  if (dbx::CurrentDir() != dir) {
    status = -1;
    return;
  }
  ds::DsDefineTable("RED", "Redesign table name is RED", kFields);
  std::int32_t unit = 0, current = 0, e = 0;
  ds::DSCURR(unit, current);
  ds::DSDIRU(unit, dir, 0, 0, e);
  if (e == 0) ds::DEDCID(e);
  if (e != 0) status = -1;
}

// The fields of RED, resolved in its directory, which every access makes
// current for its own duration.
struct RedTable {
  std::int32_t dir = 0;
  dbx::Fld ite, jnt, bra, cho, lcs, cpx, pha, out, usg, sec, mat, bdi, cdi, cth, cyl, ipj, ipc, ipa, cln, aln;

  explicit RedTable(std::int32_t d) : dir(d) {
    dbx::DirGuard guard;
    guard.set(dir);
    const std::pair<dbx::Fld*, std::string_view> fields[] = {
        {&ite, "RED.ITE"}, {&jnt, "RED.JNT"}, {&bra, "RED.BRA"}, {&cho, "RED.CHO"}, {&lcs, "RED.LCS"},
        {&cpx, "RED.CPX"}, {&pha, "RED.PHA"}, {&out, "RED.OUT"}, {&usg, "RED.USG"}, {&sec, "RED.SEC"},
        {&mat, "RED.MAT"}, {&bdi, "RED.BDI"}, {&cdi, "RED.CDI"}, {&cth, "RED.CTH"}, {&cyl, "RED.CYL"},
        {&ipj, "RED.IPJ"}, {&ipc, "RED.IPC"}, {&ipa, "RED.IPA"}, {&cln, "RED.CLN"}, {&aln, "RED.ALN"}};
    for (const auto& [f, name] : fields) *f = dbx::Resolve(name);
  }
  bool ok() const { return jnt.ok() && aln.ok(); }
};

// Writes R into RED record REC: for a new record also the joint, the chord
// and the records and can lengths found first.
void RedWrite(const RedTable& t, std::int32_t rec, const RedRecord& r, bool fresh) {
  dbx::DirGuard guard;
  guard.set(t.dir);
  dbx::PutInt(t.ite, rec, r.ite);
  if (fresh) {
    dbx::PutText(t.jnt, rec, r.jnt.view(), 8);
    dbx::PutText(t.cho, rec, r.cho.view(), 8);
  }
  dbx::PutText(t.bra, rec, r.bra.view(), 8);
  dbx::PutText(t.lcs, rec, r.lcs.view(), 8);
  dbx::PutInt(t.cpx, rec, r.cpx);
  dbx::PutInt(t.pha, rec, r.pha);
  dbx::PutText(t.out, rec, r.out.view(), 8);
  dbx::PutReal(t.usg, rec, r.usg);
  dbx::PutText(t.sec, rec, r.sec.view(), 8);
  dbx::PutText(t.mat, rec, r.mat.view(), 8);
  dbx::PutReal(t.bdi, rec, r.bdi);
  dbx::PutReal(t.cdi, rec, r.cdi);
  dbx::PutReal(t.cth, rec, r.cth);
  dbx::PutReal(t.cyl, rec, r.cyl);
  if (!fresh) return;
  dbx::PutInt(t.ipj, rec, r.ipj);
  dbx::PutInt(t.ipc, rec, r.ipc);
  dbx::PutInt(t.ipa, rec, r.ipa);
  dbx::PutReal(t.cln, rec, r.cln);
  if (r.ipa > 0) dbx::PutReal(t.aln, rec, r.aln);
}

// The RED record after REC (-1: the first) into R; REC -1 when there is
// no more.
void REDGET(const RedTable& t, std::int32_t& rec, RedRecord& r) {
  dbx::DirGuard guard;
  guard.set(t.dir);
  ds::DSADAD(t.jnt.tab, ds::JALLNX, rec);
  if (rec <= 0) {
    rec = -1;
    return;
  }
  r = RedRecord{};
  r.ite = dbx::GetInt(t.ite, rec);
  r.jnt.assign(dbx::GetText(t.jnt, rec, 8));
  r.bra.assign(dbx::GetText(t.bra, rec, 8));
  r.cho.assign(dbx::GetText(t.cho, rec, 8));
  r.lcs.assign(dbx::GetText(t.lcs, rec, 8));
  r.cpx = dbx::GetInt(t.cpx, rec);
  r.pha = dbx::GetInt(t.pha, rec);
  r.out.assign(dbx::GetText(t.out, rec, 8));
  r.usg = dbx::GetReal(t.usg, rec);
  r.sec.assign(dbx::GetText(t.sec, rec, 8));
  r.mat.assign(dbx::GetText(t.mat, rec, 8));
  r.bdi = dbx::GetReal(t.bdi, rec);
  r.cdi = dbx::GetReal(t.cdi, rec);
  r.cth = dbx::GetReal(t.cth, rec);
  r.cyl = dbx::GetReal(t.cyl, rec);
  r.ipj = dbx::GetInt(t.ipj, rec);
  r.ipc = dbx::GetInt(t.ipc, rec);
  r.ipa = dbx::GetInt(t.ipa, rec);
  r.cln = dbx::GetReal(t.cln, rec);
  r.aln = r.ipa > 0 ? dbx::GetReal(t.aln, rec) : 0.0f;
}

// A new RED record, or the one of joint NAME; -1 when there is none.
std::int32_t RedRecordOf(const RedTable& t, bool fresh, std::string_view name) {
  dbx::DirGuard guard;
  guard.set(t.dir);
  if (!fresh) return dbx::FindByName(t.jnt, name);
  std::int32_t rec = -1, st = 0;
  ds::DSRECN(t.jnt.tab, rec, st);
  return st == 0 ? rec : -1;
}

// The run's ranked results into RED: every joint outside the window on
// the first pass (IT 0), every joint of the re-check already in RED
// afterwards.
// USAGE gathers the largest usage factor of the rows read and of the rows
// left out of RED.
struct RedUsage {
  float all = 0.0f;     // of every row of the first pass
  float inside = 0.0f;  // of the rows inside the window, which stay as they are
};

bool REDPUT(const RedTable& t, std::int32_t irun, std::int32_t it, float uflow, float ufupp, std::int32_t& count,
            RedUsage& usage) {
  count = 0;
  const auto ranked = dbx::GetDynInts(redFields.rws.get(), irun);
  for (std::int32_t rec : ranked) {
    RedRow row;
    const std::int32_t st = PCHROW(rec, row);
    if (st == 1 || st == 2) continue;
    if (st != 0) return false;
    if (it == 0) usage.all = std::max(usage.all, row.r.usg);
    if (it == 0 && !RedOutside(row.r.usg, uflow, ufupp)) {
      usage.inside = std::max(usage.inside, row.r.usg);
      continue;
    }
    const bool fresh = it == 0;
    const std::int32_t red = RedRecordOf(t, fresh, row.r.jnt.view());
    if (red <= 0) {
      if (fresh) return false;
      continue;
    }
    row.r.ite = it;
    RedWrite(t, red, row.r, fresh);
    ++count;
  }
  return true;
}

// The new can on one chord member: its stored length, or when none the
// length for the new section, cut below the chord's length.
bool RedNewCan(std::int32_t chord, std::int32_t ijnt, float stored, const strlib::FText<8>& sec,
               const strlib::FText<8>& mat, float freeLen, float fraction) {
  float len = stored;
  std::int32_t st = 0;
  if (len < numlb::kEpsSingle) {
    access::CANLEN(chord, ijnt, "", mat.view(), sec.view(), freeLen, fraction, len, st);
    if (st < 0) return false;
  }
  float lchord = 0.0f;
  access::GTMLEN(chord, lchord);
  len = RedCanLength(len, lchord);
  access::MEMSEG(chord, ijnt, mat.view(), sec.view(), len, st);
  return st == 0;
}

// The cans of the joints of RED outside the window: the joints changed
// enter the joint set ISET.
// What the redesign changed, for its summary.
struct RedChanges {
  std::set<std::int32_t> members;     // chord members that got a new can
  std::vector<std::string> sections;  // the can sections chosen, first use first
};

bool REDCAN(const RedTable& t, std::int32_t iset, std::int32_t jtab, float uflow, float ufupp, std::int32_t ncand,
            std::span<const strlib::FText<8>> cands, std::string_view mode, std::int32_t& count,
            RedChanges& changes) {
  count = 0;
  float freeLen = 0.0f, fraction = 0.25f;
  setlb::DAGERC("FREE CAN LENGTH", freeLen);
  setlb::DAGERC("CAN FRACTION", fraction);
  RedRecord r;
  for (std::int32_t rec = -1;;) {
    REDGET(t, rec, r);
    if (rec <= 0) break;
    if (!RedOutside(r.usg, uflow, ufupp) || EqualFixed(r.out.view(), kRedExhausted)) continue;
    if (!EqualFixed(mode, "RESIZE")) {
      notika::MSGPUT("Redesign mode $$$$$$$$$$$$$$$$ cannot change the chord cans");
      notika::MSGFTX(mode);
      notika::MSGUSE(2);
      return false;
    }
    strlib::FText<8> sec, mat;
    bool found = false;
    NXTCAN(ncand, cands, r.sec.view(), r.mat.view(), sec, mat, found);
    if (!found) {
      dbx::DirGuard guard;
      guard.set(t.dir);
      dbx::PutText(t.out, rec, kRedExhausted, 8);
      continue;
    }
    ds::DMADDO(iset, 2, 0, jtab, r.ipj);
    ++count;
    if (!RedNewCan(r.ipc, r.ipj, r.cln, sec, mat, freeLen, fraction)) return false;
    changes.members.insert(r.ipc);
    if (r.ipa > 0 && !RedNewCan(r.ipa, r.ipj, r.aln, sec, mat, freeLen, fraction)) return false;
    if (r.ipa > 0) changes.members.insert(r.ipa);
    const std::string chosen(strlib::Trimmed(sec.view()));
    if (std::find(changes.sections.begin(), changes.sections.end(), chosen) == changes.sections.end())
      changes.sections.push_back(chosen);
  }
  return true;
}

// The redesign's summary on the screen, as every run ends with one: the
// members changed, the sections chosen, and the largest usage factor
// before and after (after: of the joints re-checked, and of those that
// stayed inside the window).
void REDSUM(const RedTable& t, const RedChanges& changes, const RedUsage& usage) {
  float after = usage.inside;
  RedRecord r;
  for (std::int32_t rec = -1;;) {
    REDGET(t, rec, r);
    if (rec <= 0) break;
    after = std::max(after, r.usg);
  }
  notika::MSGPUT(" ");
  notika::MSGPUT("Redesign of the chord cans:");
  notika::MSGPUT("  Chord members changed ........ $$$$$$");
  notika::MSGFIN(static_cast<int>(changes.members.size()));
  std::string chosen;
  for (const std::string& name : changes.sections) chosen += " " + name;
  notika::MSGPUT("  Can sections chosen .........." + (chosen.empty() ? std::string(" none") : chosen));
  notika::MSGPUT("  Largest usage factor before .. $$$F$$$");
  notika::MSGFRE(usage.all);
  notika::MSGPUT("  Largest usage factor after ... $$$F$$$");
  notika::MSGFRE(after);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

// The temporary run of the joints of the current selection.
bool REDCHK(std::string_view code, std::string_view type, std::string_view loadset, float strlim,
            std::int32_t& irun) {
  std::string name = "REDESIGN", text(72, ' ');
  name.resize(8, ' ');
  std::string c(code), t(type), l(loadset);
  c.resize(16, ' ');
  t.resize(16, ' ');
  l.resize(16, ' ');
  irun = -1;
  GTRUN("PUT", name, text, c, t, l, strlim, irun);
  if (irun <= 0) return false;
  std::int32_t st = 0;
  access::JNTFST(" ", st);
  access::RESFST(" ", st);
  if (!EqualFixed(type, "PUNCH")) {
    access::JNTEND();
    access::RESEND();
    return false;
  }
  JNTCHK(type, code, irun, strlib::kTrue);
  return true;
}

void REDRPT(const RedTable& t) {
  namespace pt = zentax;
  int table = 0, st = 0;
  pt::PTATAB("REDPUN", table, st);
  pt::PTNOMN(table, st);
  // The column heading follows the nomenclature at once: the records of a
  // print page that began with the nomenclature would otherwise stand
  // without it.
  for (int k = 0; k < 2; ++k) pt::PTWLIN(table, " ", st);
  pt::PTNPAG(table, 2, st);
  RedRecord r;
  for (std::int32_t rec = -1;;) {
    REDGET(t, rec, r);
    if (rec <= 0) return;
    if (strlib::IsTrue(pt::PTPEND())) return;
    pt::PTPIVA(table, 1, 1, r.ite, st);
    pt::PTPCVA(table, 1, 2, r.jnt.view(), st);
    pt::PTPCVA(table, 1, 3, r.bra.view(), st);
    pt::PTPCVA(table, 2, 3, r.cho.view(), st);
    pt::PTPCVA(table, 1, 4, r.lcs.view(), st);
    if (r.cpx != 0) pt::PTPIVA(table, 2, 4, r.pha, st);
    pt::PTPCVA(table, 1, 5, r.out.view(), st);
    pt::PTPRVA(table, 1, 6, r.usg, st);
    pt::PTPRVA(table, 1, 7, r.cdi, st);
    pt::PTPRVA(table, 2, 7, r.cth, st);
    pt::PTPCVA(table, 1, 8, r.sec.view(), st);
    pt::PTPCVA(table, 2, 8, r.mat.view(), st);
    pt::PTWREC(table, st);
  }
}

}  // namespace

void REDTBL(std::int32_t& status) {
  namespace pt = zentax;
  status = 0;
  int t = 0, st = 0;
  bool exists = false;
  pt::PTBTAB("REDPUN", 3, t, exists, st);
  if (exists) return;
  if (st != 0) {
    status = -1;
    return;
  }
  pt::PTTHLN(t, "Redesign Results", st);
  pt::PTBREC(t, st);
  pt::PTNLIN(t, 2, st);
  pt::PTFRFM(t, 10, 3, "E", 1, st);
  pt::PTCWID(t, 8, st);
  pt::PTIWID(t, 5, st);
  struct Def {
    int line, seq;
    std::string_view name, type, text;
  };
  static constexpr Def kRedFields[] = {
      {1, 1, "Iter", "I", "Number of iterations"},
      {2, 1, " ", "A", " "},
      {1, 2, "Joint", "A", "Name of joint"},
      {2, 2, " ", "A", " "},
      {1, 3, "Brace", "A", "Member name of the brace"},
      {2, 3, "Chord", "A", "Member name of the corresponding chord"},
      {1, 4, "LoadCase", "A", "Name of loadcase"},
      {2, 4, "Phase", "I", "Phase angle in degrees"},
      {1, 5, "Outcome", "A", "Outcome message from the punch check"},
      {2, 5, " ", "A", " "},
      {1, 6, "Usfactor", "E", "Usage factor"},
      {2, 6, " ", "A", " "},
      {1, 7, "ChoDiam", "E", "Chord/can diameter"},
      {2, 7, "ChoThick", "E", "Chord/can thickness"},
      {1, 8, "Section", "A", "Name of chord/can section"},
      {2, 8, "Material", "A", "Name of chord/can material"},
  };
  for (const Def& f : kRedFields) pt::PTNFLD(t, f.line, f.seq, f.name, f.text, f.type, st);
  pt::PTEREC(t, st);
  pt::PTETAB(t, st);
}

void REDPCH(std::int32_t lcset, std::string_view runnam, std::string_view /*text*/,
            std::string_view code, std::string_view type, std::string_view loadset, float strlim,
            std::int32_t runrec, float uflow, float ufupp, std::int32_t ncand,
            std::string_view names, std::string_view mode, std::int32_t& status) {
  status = 0;
  (void)runnam;
  // The candidate table: the sections of every row, then the materials.
  const std::int32_t rows = std::clamp<std::int32_t>(ncand, 0, static_cast<std::int32_t>(names.size() / 16));
  std::vector<strlib::FText<8>> cands(static_cast<std::size_t>(2 * rows));
  for (std::size_t k = 0; k < cands.size(); ++k) cands[k].assign(names.substr(8 * k, 8));
  ncand = rows;
  dbx::DirGuard guard;
  std::int32_t st = 0;
  REDTBL(st);
  if (st != 0) {
    status = -1;
    return;
  }
  std::int32_t scratch = 0;
  session::SCRDIR(scratch, st);
  if (st != 0 || scratch <= 0) {
    status = -1;
    return;
  }
  REDDEF(scratch, st);
  bool failed = st != 0;
  const RedTable red(scratch);
  failed = failed || !red.ok();
  std::int32_t n = 0;
  RedUsage usage;
  RedChanges changes;
  if (!failed) failed = !REDPUT(red, runrec, 0, uflow, ufupp, n, usage);
  if (!failed && n > 0) {
    std::int32_t jtab = 0;
    {
      dbx::DirGuard g;
      g.set(2);
      jtab = dbx::Resolve("JNT").tab;
    }
    for (std::int32_t i = 1;; ++i) {
      std::int32_t iset = 0;
      ds::DMCRES(iset);
      ds::DMADDT(iset, 2, 0, jtab);
      std::int32_t r = 0;
      failed = !REDCAN(red, iset, jtab, uflow, ufupp, ncand, cands, mode, r, changes);
      if (r > 0 && !failed) {
        auto& sel = access::kvcset;
        const std::int32_t savedJnt = sel.isjnt, savedRes = sel.isres;
        sel.isjnt = iset;
        sel.isres = lcset;
        // A run "REDESIGN" left by an earlier redesign that failed would
        // collide with the new one.
        DELRUN("REDESIGN", st);
        std::int32_t irun = -1;
        if (REDCHK(code, type, loadset, strlim, irun)) {
          failed = !REDPUT(red, irun, i, uflow, ufupp, n, usage);
          DELRUN("REDESIGN", st);
        } else {
          failed = true;
        }
        sel.isjnt = savedJnt;
        sel.isres = savedRes;
      }
      ds::DMDELS(iset);
      if (failed || i > ncand || n == 0 || r == 0) break;
    }
    if (!failed) REDRPT(red);
  }
  if (!failed) REDSUM(red, changes, usage);
  // RED goes with its directory, whatever happened.
  session::SCRDEL(scratch, st);
  if (st != 0) failed = true;
  status = failed ? -1 : 0;
}

}  // namespace kolvanter::runs
