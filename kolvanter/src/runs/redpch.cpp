// The punching-shear redesign of the chord cans of tubular joints after a
// punching check run.  Joints whose punch usage factor lies outside the
// window get the next candidate section and material of the table on the
// cans of their chord and aligned chord; the joints so changed are
// checked again under a temporary run "REDESIGN", whose results are read
// and which is deleted again.  This repeats until no joint changes, none
// is left to check or the candidates are exhausted; the outcome is the
// print table "Redesign Results".
//
// The progress of the redesign (one entry per joint redesigned, with the
// joint, brace, chord, load case, outcome, usage factor, the chord can's
// section, material and sizes and the records and can lengths of the
// chord and aligned chord) is kept for the one call.  A joint whose
// candidates are exhausted is marked "**Data**" and not changed again.
// The can changes are made in the model (member segments) and remain.
#include <algorithm>
#include <array>
#include <cmath>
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
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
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

struct RedState {
  std::vector<RedRecord> table;
};

// The run's ranked results into the table: every joint outside the window
// on the first pass (IT 0), every joint of the re-check afterwards.
bool REDPUT(RedState& s, std::int32_t irun, std::int32_t it, float uflow, float ufupp, std::int32_t& count) {
  count = 0;
  const auto ranked = dbx::GetDynInts(redFields.rws.get(), irun);
  for (std::int32_t rec : ranked) {
    RedRow row;
    const std::int32_t st = PCHROW(rec, row);
    if (st == 1 || st == 2) continue;
    if (st != 0) return false;
    if (it == 0 && !RedOutside(row.r.usg, uflow, ufupp)) continue;
    RedRecord* e = nullptr;
    if (it == 0) {
      e = &s.table.emplace_back(row.r);
    } else {
      auto f = std::find_if(s.table.begin(), s.table.end(), [&](const RedRecord& x) { return x.jnt == row.r.jnt; });
      if (f == s.table.end()) continue;
      e = &*f;
      const RedRecord kept = *e;
      *e = row.r;
      // The joint, chord and the records and can lengths stay as first found.
      e->jnt = kept.jnt;
      e->cho = kept.cho;
      e->ipj = kept.ipj;
      e->ipc = kept.ipc;
      e->ipa = kept.ipa;
      e->cln = kept.cln;
      e->aln = kept.aln;
    }
    e->ite = it;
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

// The cans of the joints outside the window: the joints changed enter
// the joint set ISET.
bool REDCAN(RedState& s, std::int32_t iset, std::int32_t jtab, float uflow, float ufupp, std::int32_t ncand,
            std::span<const strlib::FText<8>> cands, std::string_view mode, std::int32_t& count) {
  count = 0;
  float freeLen = 0.0f, fraction = 0.25f;
  setlb::DAGERC("FREE CAN LENGTH", freeLen);
  setlb::DAGERC("CAN FRACTION", fraction);
  for (RedRecord& r : s.table) {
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
      r.out.assign(kRedExhausted);
      continue;
    }
    ds::DMADDO(iset, 2, 0, jtab, r.ipj);
    ++count;
    if (!RedNewCan(r.ipc, r.ipj, r.cln, sec, mat, freeLen, fraction)) return false;
    if (r.ipa > 0 && !RedNewCan(r.ipa, r.ipj, r.aln, sec, mat, freeLen, fraction)) return false;
  }
  return true;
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

void REDRPT(const RedState& s) {
  namespace pt = zentax;
  int table = 0, st = 0;
  pt::PTATAB("REDPUN", table, st);
  pt::PTNOMN(table, st);
  for (const RedRecord& r : s.table) {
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
  RedState s;
  bool failed = false;
  std::int32_t st = 0;
  REDTBL(st);
  failed = st != 0;
  std::int32_t n = 0;
  if (!failed) failed = !REDPUT(s, runrec, 0, uflow, ufupp, n);
  if (failed || n == 0) {
    status = failed ? -1 : 0;
    return;
  }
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
    failed = !REDCAN(s, iset, jtab, uflow, ufupp, ncand, cands, mode, r);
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
        failed = !REDPUT(s, irun, i, uflow, ufupp, n);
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
  if (!failed) REDRPT(s);
  status = failed ? -1 : 0;
}

}  // namespace kolvanter::runs
