// The joint check driver: for every selected joint, every brace of it and
// every selected load case, the chord and brace data, the chord-can
// length, the joint classification and the gap of the brace end, one call
// of the punching check of the code of practice and one punch-check
// result record; the highest usage per brace (braces-used record), per
// joint (usage record) and per run; at the end the run's result lists and
// the summary.
//
// The joint and load-case iterators belong to the caller's selection: the
// driver continues them and closes them at its end.  The load-case
// iterator is opened afresh after every brace, so every brace sees the
// same load cases; the run's load-case list is written from the first
// brace that reaches its load cases.
//
// The braces-used and usage records are kept until the last joint and
// written then, in the order they were found: so they lie on pages of
// their own, which the summary reads, ranks and deletes, rather than each
// on a page of the rows of its joint, which the summary would read back
// one by one once the rows outgrow the page pool.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/drvdata.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/runs/workers.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvprog.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {
// π as the joint geometry takes it, in single precision.
}  // namespace

float JntCanLength(float a1, float a2, float d, float userCan) {
  if (userCan > 0.0f) return userCan;
  const float cap = 1.25f * d;
  return std::min(a1, cap) + std::min(a2, cap);
}

void JntMinimumGap(std::string_view control, float m, float db, float theta, std::span<float> gap) {
  const float g = gap[0];
  if (strlib::EqualFixed(control, "ALL")) {
    if (!(g < m)) return;
    if (m < 0.0f) {
      // The overlap grows to the minimum: the overlapped circumference L1
      // follows it.
      if (g != 0.0f) gap[4] = gap[4] * m / g;
      const float s = std::sin(theta);
      float l1 = 0.0f;
      if (s > 0.0f) {
        const float c = -2.0f * m * s / db - 1.0f;
        const float a = c >= 1.0f ? 0.0f : c <= -1.0f ? numlb::kPiSingle : std::acos(c);
        l1 = db * (1.0f / s + 1.0f) / 2.0f * a;
      }
      gap[2] = l1;
    } else {
      for (int k : {1, 2, 3, 4, 6}) gap[static_cast<std::size_t>(k)] = 0.0f;
    }
    gap[0] = m;
    return;
  }
  if (strlib::EqualFixed(control, "GAP") && g > 0.0f && g < m) gap[0] = m;
}

namespace {

using strlib::EqualFixed;

struct JntOptions {
  std::int32_t nph = 1;
  std::array<float, session::kMaxPhases> phases{};
  std::array<float, rowstore::kResFactors> resfac{};
  strlib::FText<4> gapControl{"NONE"};
  float minGap = 0.0f, matFactor = 1.15f, tolerance = 0.0f;
};

struct JntBest {
  float uf = 0.0f;
  strlib::FText<8> brace, lcase;
  std::int32_t rec = -1;
};

// A braces-used record (BRACE) or a joint's usage record of the run, to be
// written after its last joint.
struct JntUsage {
  bool brace = false;
  strlib::FText<8> joint, member, lcase;
  float uf = 0.0f;
  std::int32_t rec = -1;
};

struct JntDriver {
  std::string_view code;
  std::int32_t irun = 0;
  JntOptions opt;
  PunchCheck check = nullptr;
  bool norsok = false, api = false;
  rowstore::RunList cases{"LCS", 1000}, rows{"RES", 10000};
  bool firstBrace = true, firstPhs = true;
  float umaxRun = 0.0f;
  std::int32_t lastChord = -1;
  float lastChordRel = -1.0f;
  std::array<float, 13> chordData{};
  // The joint at hand.
  std::int32_t ijnt = 0;
  strlib::FText<8> jname;
  std::int32_t nbr = 0;
  std::array<std::int32_t, session::kMaxJointMembers> braces{}, chords{};
  std::array<float, session::kMaxJointMembers> braceRel{}, chordRel{};
  // The braces as the classification lists them, with PunchCall.codes.
  std::int32_t ncls = 0;
  std::array<std::int32_t, session::kMaxJointMembers> clsBraces{};
  std::int32_t ch1 = -1, ch2 = -1;
  float seg1 = 0.0f, segsum = 0.0f;
  JntBest joint;
  PunchCall call;
  // A row the database could not take ends the run; the joints checked
  // to their last brace and load case before that.
  bool full = false;
  std::int32_t checked = 0;
  DrvCaseHeads heads;
  DrvCaseList caseList{};
  // In the run's process, taking a worker's records: the best row of the
  // brace at hand.
  JntBest replayBest;
  std::vector<JntUsage> usages;
  // The words of the row at hand, sent or taken, and in a worker its
  // record made.
  PunchStoredRow stored;
  ds::DsRecordImage image;
};

void JntReadOptions(JntOptions& o) {
  std::int32_t n = 0, st = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, o.phases, st);
  o.nph = std::clamp(n, 1, session::kMaxPhases);
  n = rowstore::kResFactors;
  setlb::DAGERA("LRFD RES FACTORS", rowstore::kResFactors, 1, n, o.resfac, st);
  setlb::DAGETC("MIN. GAP CONTROL", o.gapControl.span());
  setlb::DAGERC("MINIMUM GAP LENGTH", o.minGap);
  setlb::DAGERC("MATERIAL FACTOR", o.matFactor);
  setlb::DAGERC("BRACE TOLERANCE", o.tolerance);
}

PunchCheck JntRoutine(std::string_view code) {
  if (EqualFixed(code, "API-AISC-WSD")) return punchRoutines.PAAWPI;
  if (EqualFixed(code, "API-AISC-LRFD")) return punchRoutines.PAALPI;
  if (EqualFixed(code, "NPD-NS3472")) return punchRoutines.PNPDPI;
  if (EqualFixed(code, "NORSOK")) return punchRoutines.PNSOPI;
  return nullptr;
}

// The free length of one side of the chord can: the segment length SEG
// less the middle of the brace footprint on MEMBER; 0 when the footprint
// cannot be found (a brace out of the joint plane still has one).
float JntCanSide(const JntDriver& d, std::int32_t brace, std::int32_t member, float seg) {
  std::array<float, 2> edge{};
  std::int32_t st = 0;
  access::MEMJGE(brace, member, d.ijnt, d.call.brace[0], d.call.chord[0], edge, st);
  if (st < 0) return 0.0f;
  return seg - (edge[0] + edge[1]) / 2.0f;
}

// The NORSOK can values (length, ratio) of a brace on a chord with a
// second chord member.
void JntNorsokCan(JntDriver& d, std::int32_t brace, std::int32_t chord) {
  PunchCall& c = d.call;
  c.canLength = 0.0f;
  c.canRatio = 1.0f;
  if (c.chord2 == -1) return;
  std::array<float, 2> v1{}, v2{};
  std::int32_t st = 10;
  access::MEMJGE(brace, chord, d.ijnt, c.brace[0], c.chord[0], v1, st);
  if (st < 0) return;
  st = 10;
  access::MEMJGE(brace, c.chord2, d.ijnt, c.brace[0], c.chord[0], v2, st);
  if (st < 0) return;
  const float small = c.chord[0] / 1000.0f;
  c.canLength = v1[0];
  c.canRatio = v1[1];
  if ((v2[0] < v1[0] || v1[0] <= small) && v2[0] > small) {
    c.canLength = v2[0];
    c.canRatio = v2[1];
  }
}

bool JntIsKType(const PunchCall& c, bool& second) {
  bool k = false;
  second = false;
  for (int t = 0; t < std::clamp(c.ntyp, 0, kJntTypes); ++t) {
    const std::size_t at = static_cast<std::size_t>(t);
    if (!(c.shares[at] > 0.5f)) continue;
    const std::string_view ty = c.types[at].view();
    if (EqualFixed(ty, "K") || EqualFixed(ty, "KTK")) k = true;
    if (EqualFixed(ty, "KTT")) k = second = true;
  }
  return k;
}

// The partner of the brace with joint-type code CODE, when it shares
// this joint with the brace.
std::int32_t JntPartner(const JntDriver& d, std::int32_t brace, std::int32_t code) {
  const PunchCall& c = d.call;
  for (int i = 0; i < d.ncls; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (c.codes[at] != code) continue;
    std::int32_t common = -1, st = 0;
    access::COMJNT(brace, d.clsBraces[at], common, st);
    return st == 0 && common == d.ijnt ? d.clsBraces[at] : -1;
  }
  return -1;
}

void JntCopyGap(std::span<const float> from, std::span<float> to) {
  for (int k : {0, 1, 2, 3, 4, 6}) to[static_cast<std::size_t>(k)] = from[static_cast<std::size_t>(k)];
}

// The automatic gap of a brace of a K joint from its partners.
void JntAutoGap(JntDriver& d, std::int32_t brace, std::string_view bname) {
  PunchCall& c = d.call;
  for (int k : {0, 1, 2, 3, 4, 6}) c.gap[static_cast<std::size_t>(k)] = 0.0f;
  bool second = false;
  if (!JntIsKType(c, second)) return;
  const std::int32_t p1 = JntPartner(d, brace, 2);
  if (p1 <= 0) return;
  std::array<float, 14> g1{}, g2{};
  std::int32_t s1 = 0, s2 = 0;
  access::BRCGEO(brace, p1, c.chordMember, d.ijnt, g1, s1);
  JntCopyGap(g1, c.gap);
  if (second) {
    const std::int32_t p2 = s1 >= 0 ? JntPartner(d, brace, 3) : -1;
    if (p2 <= 0) return;
    access::BRCGEO(brace, p2, c.chordMember, d.ijnt, g2, s2);
  }
  if (s1 < 0 || s2 < 0) {
    notika::MSGPUT("The gap for the brace");
    notika::MSGADT(1, bname);
    notika::MSGADT(1, "in joint");
    notika::MSGADT(1, d.jname.view());
    notika::MSGADT(1, "is set to specified minimum,");
    notika::MSGADT(1, "due to violation of");
    notika::MSGADT(1, "geometrical limitations.");
    notika::MSGPUT("Check the geometry of the joint");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return;
  }
  if (s1 > 0 || s2 > 0) {
    notika::MSGPUT("Warning for gap calculation in joint $$$$$$$$. Check the geometry of the joint.");
    notika::MSGFTX(d.jname.view());
    notika::MSGUSE(1);
  }
  const bool gaps = (g1[0] > 0.0f || g2[0] > 0.0f) && g1[0] < g2[0];
  const bool overlaps = g1[0] < 0.0f && g2[0] < 0.0f && g2[2] < g1[2];
  if (gaps || overlaps) JntCopyGap(g2, c.gap);
}

// Steps of one brace before its load cases; false when the brace is
// passed over.
bool JntPrepareBrace(JntDriver& d, int i, strlib::FText<8>& bname) {
  PunchCall& c = d.call;
  const std::size_t at = static_cast<std::size_t>(i);
  const std::int32_t brace = d.braces[at], chord = d.chords[at];
  strlib::FText<8> j1, j2;
  access::GTMNAM(brace, bname.span(), j1.span(), j2.span());
  access::JNTMDA("JNTCHK", "BRACE", brace, d.braceRel[at], c.brace);
  c.brace[6] = d.opt.matFactor;
  std::string typeChars(static_cast<std::size_t>(3 * kJntTypes), ' ');
  c.ntyp = 0;
  c.shares.fill(0.0f);
  c.gap.fill(0.0f);
  access::CJBGAP(d.jname.view(), brace, d.braceRel[at], c.jdf.span(), c.ntyp,
                 ds::DsTexts{typeChars, 3}, c.shares, c.gap);
  if (chord == -1 || chord == brace) return false;
  if (chord != d.lastChord || d.chordRel[at] != d.lastChordRel) {
    access::JNTMDA("JNTCHK", "CHORD", chord, d.chordRel[at], d.chordData);
    d.lastChord = chord;
    d.lastChordRel = d.chordRel[at];
  }
  c.chord = d.chordData;
  c.chord[3] = 0.0f;
  c.chordMember = chord;
  c.braceMember = brace;
  c.chord2 = chord == d.ch1 ? d.ch2 : -1;
  c.chord[11] = chord == d.ch1 ? d.segsum : 0.0f;
  const float dd = c.brace[0], cd = c.chord[0];
  const float beta = dd / cd;
  if (d.norsok) JntNorsokCan(d, brace, chord);
  if (d.api && beta < 0.9f) {
    const float a1 = JntCanSide(d, brace, chord, d.seg1);
    const float a2 = c.chord2 != -1 ? JntCanSide(d, brace, c.chord2, d.segsum - d.seg1) : 0.0f;
    const float l = JntCanLength(a1, a2, cd, c.gap[13]);
    c.chord[3] = chord == d.ch1 ? l : 0.0f;
  }

  // The members of the classification and the phase forces.
  const bool manual = EqualFixed(c.jdf.view(), "MANUAL") && !d.norsok;
  std::array<std::int32_t, session::kMaxJointMembers + 2> members{};
  std::int32_t n = 0;
  if (manual) {
    members[static_cast<std::size_t>(n++)] = brace;
    access::BRCANG(d.ijnt, brace, chord, c.phi[at], c.theta[at], c.psi[at]);
  } else {
    for (int k = 0; k < d.nbr; ++k) members[static_cast<std::size_t>(n++)] = d.braces[static_cast<std::size_t>(k)];
  }
  members[static_cast<std::size_t>(n++)] = chord;
  if (c.chord2 != -1) members[static_cast<std::size_t>(n++)] = c.chord2;
  std::int32_t ncls = d.nbr;
  access::JCLASS(d.ijnt, brace, ncls, d.clsBraces, c.codes, c.phi, c.theta, c.psi, d.opt.tolerance,
                 c.ntyp, ds::DsTexts{typeChars, 3}, c.shares);
  d.ncls = std::clamp(ncls, 0, session::kMaxJointMembers);
  c.ntyp = std::clamp(c.ntyp, 0, kJntTypes);
  for (int t = 0; t < kJntTypes; ++t)
    c.types[static_cast<std::size_t>(t)].assign(std::string_view(typeChars).substr(static_cast<std::size_t>(3 * t), 3));
  c.nbr = std::min<std::int32_t>(n, session::kMaxJointMembers);
  std::copy_n(members.begin(), c.nbr, c.braces.begin());
  c.braceEnds.fill(0.0f);
  if (manual) c.braceEnds[0] = d.braceRel[at];
  else std::copy_n(d.braceRel.begin(), d.nbr, c.braceEnds.begin());

  if (!EqualFixed(c.jdf.view(), "LOADPATH") && c.gap[5] >= 2.0f) JntAutoGap(d, brace, bname.view());
  JntMinimumGap(d.opt.gapControl.view(), d.opt.minGap, dd, c.theta[at], c.gap);
  if (manual) {
    // The check reads the angles and code of the brace at its place in the
    // member list, which starts with the brace itself.
    c.phi[0] = c.phi[at];
    c.theta[0] = c.theta[at];
    c.psi[0] = c.psi[at];
    c.codes.fill(0);
    c.codes[0] = 1;
  }
  const float tau = c.brace[1] / c.chord[1];
  if (d.norsok) return true;
  if (beta > 1.0f) {
    notika::MSGPUT("The brace");
    notika::MSGADT(1, bname.view());
    notika::MSGADT(1, "is not checked for Punch, since d/D > 1.0");
    notika::MSGUSE(2);
    return false;
  }
  if (c.gap[2] > 0.0f && tau > 1.0f) {
    notika::MSGPUT("The brace");
    notika::MSGADT(1, bname.view());
    notika::MSGADT(1, "has a wall thickness which exceeds the");
    notika::MSGADT(1, "chord wall thickness.");
    notika::MSGADT(1, "This is a code violation.");
    notika::MSGUSE(2);
  }
  return true;
}

// A brace and load case whose end forces (FORCES), or whose check's
// usage, are not finite: stored as a failure with the usage NaN.
void JntNotFinite(PunchCall& c, std::string_view brace, std::string_view lcase, bool forces) {
  notika::MSGPUT(forces ? "Joint $$$$$$$$, brace $$$$$$$$, case $$$$$$$$: forces not finite, not checked"
                        : "Joint $$$$$$$$, brace $$$$$$$$, case $$$$$$$$: stress or usage not finite");
  notika::MSGFTX(c.joint.view());
  notika::MSGFTX(brace);
  notika::MSGFTX(lcase);
  notika::MSGUSE(2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  c.uf = nan;
  c.res[0] = nan;
  c.nres = std::max(c.nres, 1);
  if (forces) {
    c.ipf[0] = 1;
    c.ipf[1] = 1;
  }
  c.msg.assign(rowstore::kNotFiniteFailure);
}

// ---- what a worker hands to the run's process -------------------------------------
// As in the member driver, every write of the database becomes an event
// of the joint's record:
//   'J' name           the joint's name, read
//   'C' ires           a load case listed (the run's first brace only)
//   'F'                the first brace's load cases ended
//   'I' ...            a punch row's record, made (JntRecordRow)
//   'R' ...            a punch row whose record is not made so
//   'B' brace          the brace's braces-used record
//   'U'                the joint's usage record

void JntCaseSeen(JntDriver& d, std::int32_t ires) {
  if (!d.firstBrace) return;
  if (WrkInWorker()) {
    WrkCurrent().Kind('C');
    WrkCurrent().Int(ires);
    return;
  }
  d.cases.Add(d.irun, ires);
}

void JntBraceCasesEnd(JntDriver& d) {
  if (WrkInWorker()) {
    WrkCurrent().Kind('F');
  } else if (d.firstBrace) {
    d.cases.Flush(d.irun);
  }
  d.firstBrace = false;
}

void JntBraceUsage(JntDriver& d, std::string_view bname, const JntBest& best) {
  if (WrkInWorker()) {
    WrkCurrent().Kind('B');
    WrkCurrent().Text(bname);
    return;
  }
  JntUsage u{true, d.jname, {}, best.lcase, best.uf, best.rec};
  u.member.assign(bname);
  d.usages.push_back(u);
}

void JntJointUsage(JntDriver& d) {
  if (WrkInWorker()) {
    WrkCurrent().Kind('U');
  } else {
    d.usages.push_back({false, d.jname, d.joint.brace, d.joint.lcase, d.joint.uf, d.joint.rec});
  }
  d.joint = JntBest{};
  if (!d.full) ++d.checked;
}

// The usage records kept over the run, written.  A usage record that the
// database cannot take, a brace's or a joint's, ends the run as a row
// would (one of usage 0 is never written), and no record after it is
// tried: each would fail the same way and say so.
void JntPutUsages(JntDriver& d) {
  for (const JntUsage& u : d.usages) {
    const bool kept =
        u.brace ? DrvUsageStored(punchRoutines.USBPUT("JOINT", u.joint.view(), u.member.view(), u.lcase.view(), u.uf,
                                                      u.rec, d.umaxRun),
                                 u.member.view(), u.lcase.view(), d.full)
                : DrvUsagePut("JOINT", u.joint.view(), u.member.view(), u.lcase.view(), u.uf, u.rec, d.umaxRun, d.full);
    if (!kept) break;
  }
  d.usages.clear();
}

// Row REC (-1: the database could not take it) of brace BNAME in load
// case LNAME, of usage UF, kept in the run; false when it was not stored.
bool JntRowKept(JntDriver& d, std::int32_t rec, float uf, std::string_view bname, const strlib::FText<8>& lname,
                JntBest& best) {
  if (rec <= 0) {
    DrvRowNotStored(bname, lname.view());
    d.full = true;
    return false;
  }
  d.rows.Add(d.irun, rec);
  if (rowstore::UsageGoverns(uf, best.uf)) best = JntBest{uf, {}, lname, rec};
  if (rowstore::UsageGoverns(uf, d.joint.uf)) {
    d.joint = JntBest{uf, {}, lname, rec};
    d.joint.brace.assign(bname);
  }
  return true;
}

// The row R of brace BNAME in load case LNAME; false when the database
// could not take it.
bool JntStoreRow(JntDriver& d, const PunchRecord& r, std::string_view bname, const strlib::FText<8>& lname,
                 JntBest& best) {
  std::int32_t rec = -1;
  punchRoutines.PCHPUT(r, rec);
  return JntRowKept(d, rec, r.call->uf, bname, lname, best);
}

// The row R in the words the run's process stores (PunchStoredRow): the
// counts, the words before the message, the message without its trailing
// words of blanks, and the rest.
void JntRecordRow(JntDriver& d, const PunchRecord& r, std::string_view bname, const strlib::FText<8>& lname) {
  using Row = PunchStoredRow;
  Row& row = d.stored;
  punchRoutines.PCHROW(r, row);
  const std::span<const std::int32_t> w(row.words);
  const auto words = [](WrkRecord& to, std::span<const std::int32_t> v) { to.Raw(v.data(), v.size() * sizeof(v[0])); };
  WrkRecord& to = WrkCurrent();
  // The record itself where the worker can make it, for the run's process
  // to put in its place: the brace, the load case, the usage and the key
  // with it.
  if (punchRoutines.PCHIMG(row, d.image)) {
    to.Kind('I');
    to.Text(bname);
    to.Raw(lname.c.data(), 8);
    words(to, w.subspan(Row::kKey, 4));
    to.Int(w[Row::kUsf]);
    WrkImagePut(to, d.image);
    return;
  }
  to.Kind('R');
  to.Text(bname);
  to.Raw(lname.c.data(), 8);
  to.Int(row.njt);
  to.Int(row.n);
  words(to, w.first(Row::kCms));
  const std::span<const std::int32_t> msg = w.subspan(Row::kCms, Row::kMessageWords);
  std::size_t k = msg.size();
  while (k > 0 && msg[k - 1] == rowstore::ChkStoredRow::kBlankWord) --k;
  const auto kept = static_cast<std::uint8_t>(k);
  to.Raw(&kept, 1);
  words(to, msg.first(k));
  words(to, w.subspan(Row::kIpf));
}

// The row of an 'R' event, stored as the one process stores it; false
// when the event does not hold a row of the joint at hand whole.
bool JntReplayRow(JntDriver& d, WrkReader& in) {
  using Row = PunchStoredRow;
  Row& row = d.stored;
  const std::string bname(in.Text());
  strlib::FText<8> lname;
  in.Raw(lname.c.data(), 8);
  row.njt = in.Int();
  row.n = in.Int();
  if (!in.ok() || row.njt < 0 || row.njt > kJntTypes || row.n < 0 || row.n > session::kMaxResults) return false;
  row.words.resize(row.Size());
  std::int32_t* w = row.words.data();
  const auto words = [&in, w](std::size_t from, std::size_t n) { in.Raw(w + from, n * sizeof(std::int32_t)); };
  words(0, Row::kCms);
  std::uint8_t kept = 0;
  in.Raw(&kept, 1);
  if (kept > Row::kMessageWords) return false;
  words(Row::kCms, kept);
  std::fill(w + Row::kCms + kept, w + Row::kIpf, rowstore::ChkStoredRow::kBlankWord);
  words(Row::kIpf, row.Size() - Row::kIpf);
  // A row of another joint cannot be this one's.
  if (!in.ok() || w[Row::kKey + 1] != d.ijnt) return false;
  std::int32_t rec = -1;
  punchRoutines.PCHSTO(row, rec);
  return JntRowKept(d, rec, std::bit_cast<float>(w[Row::kUsf]), bname, lname, d.replayBest);
}

// The record of an 'I' event stored; false when the event does not hold a
// row of the joint at hand whole.
bool JntReplayImage(JntDriver& d, WrkReader& in) {
  const std::string bname(in.Text());
  strlib::FText<8> lname;
  in.Raw(lname.c.data(), 8);
  std::array<std::int32_t, 4> key{};
  in.Raw(key.data(), sizeof key);
  const float uf = std::bit_cast<float>(in.Int());
  ds::DsImageView image;
  // A row of another joint cannot be this one's.
  if (!WrkImageTake(in, image) || key[1] != d.ijnt) return false;
  std::int32_t rec = -1;
  if (!punchRoutines.PCHIMS(image, key, rec)) return false;
  return JntRowKept(d, rec, uf, bname, lname, d.replayBest);
}

// The load cases of one brace.
void JntCheckBrace(JntDriver& d, int i, std::string_view bname) {
  PunchCall& c = d.call;
  const std::size_t at = static_cast<std::size_t>(i);
  JntBest best;
  std::array<std::int32_t, session::kMaxJointMembers> list = c.braces;
  const std::int32_t nlist = c.nbr;
  DrvEachCase(d.caseList, [&](std::int32_t ires) {
    JntCaseSeen(d, ires);
    const DrvCaseHead& head = DrvCaseHeadOf(d.heads, ires);
    const strlib::FText<6>& limsta = head.limsta;
    const strlib::FText<8>& lname = head.name;
    const float faclim = head.faclim;
    const std::int32_t icpx = head.icpx;
    std::int32_t st = 0;
    punchRoutines.JNTPHS(d.ijnt, ires, nlist, std::span<const std::int32_t>(list).first(static_cast<std::size_t>(nlist)),
                         d.firstPhs, st);
    const bool notFinite = st == kJntForcesNotFinite;
    if (st != 0 && !notFinite) return true;
    if (d.check == nullptr) {
      notika::MSGPUT("No punching check for code $$$$$$$$$$$$$$$$");
      notika::MSGFTX(d.code);
      notika::MSGSYS("JNTCHK");
    }
    c.nphase = icpx == 1 || icpx == 2 ? d.opt.nph : 1;
    c.faclim = faclim;
    c.resfac = d.opt.resfac;
    c.gapControl = d.opt.gapControl;
    c.minGap = d.opt.minGap;
    c.joint = d.jname;
    c.res.fill(0.0f);
    c.ipf.fill(0);
    c.iphase = 1;
    c.msg.assign("");
    c.nres = 0;
    c.uf = 0.0f;
    if (!notFinite) d.check(c);
    if (notFinite || !std::isfinite(c.uf)) JntNotFinite(c, bname, lname.view(), notFinite);
    const int p = std::clamp(c.iphase, 1, session::kMaxPhases);
    PunchRecord r{d.ijnt, d.braces[at], ires, d.irun, d.chords[at],
                  d.opt.phases[static_cast<std::size_t>(p - 1)], limsta.view(), &c};
    if (WrkInWorker()) {
      JntRecordRow(d, r, bname, lname);
      return true;
    }
    return JntStoreRow(d, r, bname, lname, best);
  });
  JntBraceCasesEnd(d);
  access::RESEND();
  std::int32_t st = 0;
  access::RESFST(" ", st);
  JntBraceUsage(d, bname, best);
}

void JntCheckJoint(JntDriver& d) {
  strlib::FText<8> raw;
  access::GTJNAM(d.ijnt, raw.span());
  d.jname = raw;
  if (WrkInWorker()) {
    WrkCurrent().Kind('J');
    WrkCurrent().Raw(d.jname.c.data(), 8);
  }
  d.nbr = 0;
  access::GTJBRC(d.ijnt, d.nbr, d.braces, d.braceRel, d.chords, d.chordRel);
  d.nbr = std::clamp(d.nbr, 0, session::kMaxJointMembers);
  if (d.nbr == 0) return;
  // A member of no length has no direction to classify the joint by, nor
  // forces to check it with.
  for (int i = 0; i < d.nbr; ++i)
    for (const std::int32_t m : {d.braces[static_cast<std::size_t>(i)], d.chords[static_cast<std::size_t>(i)]}) {
      if (m <= 0 || PreHasLength(m)) continue;
      strlib::FText<8> mname, j1, j2;
      access::GTMNAM(m, mname.span(), j1.span(), j2.span());
      notika::MSGPUT("Skipping joint $$$$$$$$, its member $$$$$$$$ has zero length");
      notika::MSGFTX(d.jname.view());
      notika::MSGFTX(mname.view());
      notika::MSGUSE(2);
      return;
    }
  // Nor is a joint checked with a brace or chord whose material or section
  // no structure can have.
  for (int i = 0; i < d.nbr; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (d.chords[at] <= 0 || d.chords[at] == d.braces[at]) continue;
    bool skip = false;
    CHKJPH(d.irun, d.jname.view(), d.braces[at], d.braceRel[at], skip);
    if (!skip) CHKJPH(d.irun, d.jname.view(), d.chords[at], d.chordRel[at], skip);
    if (skip) return;
  }
  std::int32_t e1 = 0, e2 = 0;
  d.ch1 = d.ch2 = -1;
  d.seg1 = d.segsum = 0.0f;
  punchRoutines.CJACRC(d.ijnt, d.ch1, e1, d.ch2, e2, d.seg1, d.segsum);
  if (d.ch1 == -1) {
    notika::MSGPUT("Skipping joint $$$$$$$$ ");
    notika::MSGFTX(d.jname.view());
    notika::MSGUSE(1);
    return;
  }
  d.joint = JntBest{};
  for (int i = 0; i < d.nbr && !d.full; ++i) {
    d.call = PunchCall{};
    strlib::FText<8> bname;
    if (!JntPrepareBrace(d, i, bname)) continue;
    JntCheckBrace(d, i, bname.view());
  }
  JntJointUsage(d);
}

// Joint IJNT of the run after its progress step; false when the run is to
// end.
bool JntCheckOne(JntDriver& d, std::int32_t ijnt, DriverRoom& room, std::int32_t total) {
  session::ProgressStep();
  d.ijnt = ijnt;
  JntCheckJoint(d);
  if (!RunHasStopped(d.full, std::array{&d.rows, &d.cases}) && !DrvRoomEnough(room, d.checked, total)) d.full = true;
  return !d.full;
}

// The selected joints over the workers of the run (see workers.h), or in
// this process when there is one worker.
void JntCheckInWorkers(JntDriver& d, DriverRoom& room, std::int32_t total) {
  const std::vector<std::int32_t> joints = WrkObjects(access::JNTNXT);
  const auto count = static_cast<std::int32_t>(joints.size());
  const std::int32_t workers = WrkWorkers(count, WrkRows::Many);
  const auto inThisProcess = [&] {
    for (const std::int32_t ijnt : joints)
      if (!JntCheckOne(d, ijnt, room, total)) return;
  };
  if (workers <= 1) return inThisProcess();
  WrkPlan plan;
  plan.objects = count;
  plan.workers = workers;
  plan.noun = "joint";
  plan.storesRows = true;
  // A joint's record holds a row for each brace and load case, 0.1 to 2 MB:
  // with runs of four joints the run's process waited for the last of a
  // run more than the neighbours' shared blocks of the results file saved.
  plan.claimMost = 2;
  plan.compute = [&](std::int32_t i) {
    d.ijnt = joints[static_cast<std::size_t>(i)];
    JntCheckJoint(d);
  };
  plan.before = [&](std::int32_t i) {
    session::ProgressStep();
    d.ijnt = joints[static_cast<std::size_t>(i)];
    d.joint = JntBest{};
    d.replayBest = JntBest{};
    return true;
  };
  const auto event = [&](char kind, WrkReader& in) {
    switch (kind) {
      case 'J':
        in.Raw(d.jname.c.data(), 8);
        return in.ok();
      case 'C': {
        const std::int32_t ires = in.Int();
        if (!in.ok()) return false;
        JntCaseSeen(d, ires);
        return true;
      }
      case 'F':
        JntBraceCasesEnd(d);
        return true;
      case 'I':
        return JntReplayImage(d, in);
      case 'R':
        return JntReplayRow(d, in);
      case 'B': {
        const std::string bname(in.Text());
        JntBraceUsage(d, bname, d.replayBest);
        d.replayBest = JntBest{};
        return in.ok();
      }
      case 'U':
        JntJointUsage(d);
        return !d.full;
      default:
        return false;
    }
  };
  plan.replay = WrkReplayTillFull(event, d.full);
  plan.after = [&](std::int32_t) {
    if (!d.full && !DrvRoomEnough(room, d.checked, total)) d.full = true;
    return !d.full;
  };
  strlib::FText<8> dead;
  plan.name = [&](std::int32_t i) {
    access::GTJNAM(joints[static_cast<std::size_t>(i)], dead.span());
    return dead.view();
  };
  const WrkEnd end = WrkRun(plan);
  if (end == WrkEnd::NotStarted) {
    inThisProcess();
  } else if (end == WrkEnd::WorkerFailed) {
    d.full = true;
    RunStopped();
  } else {
    // A worker's entry that the message list could not take may have ended
    // it; lists refused meanwhile end it too.
    RunHasStopped(d.full, std::array{&d.rows, &d.cases});
  }
}

}  // namespace

void JNTCHK(std::string_view /*chktyp*/, std::string_view code, std::int32_t irun, std::int32_t quiet) {
  runEnd = RunEnd{};
  const access::LoadCaseScope loadCases;
  // The driver's work data is large: it lives on the heap for the run.
  auto d = std::make_unique<JntDriver>();
  d->code = code;
  d->irun = irun;
  JntReadOptions(d->opt);
  std::copy(d->opt.phases.begin(), d->opt.phases.end(), stress::kvfsar.phlist.begin());
  d->norsok = EqualFixed(code, "NORSOK");
  d->api = EqualFixed(code, "API-AISC-WSD") || EqualFixed(code, "API-AISC-LRFD");
  d->check = JntRoutine(code);
  rowstore::USESRT("JOINT", "OFF");
  if (!strlib::IsTrue(quiet)) session::ProgressBeginSelection("joints", "JOINTS SO FAR");
  std::int32_t total = 0;
  setlb::DAGEIC("JOINTS SO FAR", total);
  DriverRoom room;
  DrvRoomStart(room);
  if (session::RunWorkers() > 1) {
    JntCheckInWorkers(*d, room, total);
  } else {
    for (;;) {
      std::int32_t ijnt = -1;
      access::JNTNXT(ijnt);
      if (ijnt <= 0 || !JntCheckOne(*d, ijnt, room, total)) break;
    }
  }
  session::ProgressEnd();
  JntPutUsages(*d);
  RunListsWritten(d->full, irun, std::array{&d->rows, &d->cases});
  access::JNTEND();
  access::RESEND();
  if (d->full) runEnd = RunEnd{true, d->checked, "Joints"};
  if (!strlib::IsTrue(quiet)) DrvSortingNote(d->full);
  rowstore::USESRT("JOINT", "ON");
  // A run that stopped is not kept: its punch rows, keyed, can be deleted
  // once their key is sorted again.
  if (d->full) d->rows.Discard(dbx::Resolve("PCH.NAM").tab);
  float umax = d->umaxRun;
  RUNSUM("JOINT", irun, umax, quiet);
}

}  // namespace kolvanter::runs
