// The fatigue run: the Run command's body for fatigue checks, which refuses
// what cannot be run and creates the run record, and the member driver,
// which reads the run's settings and sets up its environment once, opens
// its files, takes each selected member through its positions, SN curves,
// SCFs, thickness factors, stress factors, damage and result rows, and
// ends with the run's lists, the summary and the closing of the files.
//
// A run that ends early (a failing SN-curve, thickness, stress-factor or
// damage step, a failing set-up or file, a row the database cannot take)
// keeps what it stored, lists it under the run, closes its files and says
// "Fatigue check aborted"; it prints no summary.
//
// A run that writes no file as its members go (a dump file, the damage
// file of a time-history run) shares its members out over the run's worker
// processes (runs/workers.h): the workers take them through their damage
// and row, this process stores the rows in member order and keeps the
// time-history run's worst damage in that order.  A worker that dies ends
// the run early, its member and those after it not stored.
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/fatigue.h"
#include "kolvanter/src/fatigue/runbasis.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/workers.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvprog.h"
#include "kolvanter/src/session/session.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/transfer/kvfati.h"
#include "kolvanter/src/transfer/transfer.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::fatigue {

namespace {

using access::kvmpro;
using stress::kvfsar;
using session::kvunit;

bool FatIs(std::string_view text, std::string_view name) { return strlib::EqualFixed(text, name); }

enum class FatKind { kStochastic, kDeterministic, kTimeHistory, kOther };

FatKind KindOf(std::string_view type) {
  if (FatIs(type, "STOCHASTIC")) return FatKind::kStochastic;
  if (FatIs(type, "DETERMINISTIC")) return FatKind::kDeterministic;
  if (FatIs(type, "TIME HISTORY")) return FatKind::kTimeHistory;
  return FatKind::kOther;
}

FatigueRunKind FilesKind(FatKind k) {
  if (k == FatKind::kDeterministic) return FatigueRunKind::kDeterministic;
  if (k == FatKind::kTimeHistory) return FatigueRunKind::kTimeHistory;
  return FatigueRunKind::kStochastic;
}

// "Cannot perform fatigue analysis since fatigue check type has been set
// to TYPE" on one line.
void UnknownFatigueType(std::string_view type) {
  notika::MSGPUT("Cannot perform fatigue analysis since fatigue check type has been set to " +
                 std::string(strlib::Trimmed(type)));
  notika::MSGUSE(1);
}

template <std::size_t N>
ds::DsTexts FatTexts(std::span<strlib::FText<N>> t) {
  return ds::DsTexts{std::span<char>(t.data()->c.data(), t.size() * N), static_cast<std::int32_t>(N)};
}

// The settings of a run, read once at its start.
struct FatSettings {
  float life = 0.0f, exposure = 0.0f, globalFpd = 0.0f;
  std::int32_t damageFactors = 0, timeOption = 0, printDestin = 0;
  strlib::FText<8> accumulate;
  std::int32_t accumulateRun = -1;  // the earlier run's record, -1 none
};

// The driver's arrays of the current member.
struct FatMember {
  std::int32_t imem = 0, npos = 0;
  strlib::FText<8> name, joint1, joint2;
  std::array<std::int32_t, 2> ends{};
  std::array<strlib::FText<8>, session::kMaxPositions> secType{}, secName{};
  std::array<char, kPosTextLen * session::kMaxPositions> posText{};
  std::array<float, kFatComponents * session::kMaxHotSpots * session::kMaxPositions> scf{};
  std::array<float, session::kMaxHotSpots * session::kMaxPositions> partDamage{};
  std::array<float, session::kMaxPositions> safety{}, tcf{}, rotation{}, damage{}, cycles{}, rowRel{}, rowPha{};
  std::array<std::int32_t, session::kMaxPositions> worstHot{};
  std::array<std::uint8_t, session::kMaxPositions> refused{};
};

// What the run keeps from member to member.
struct FatRun {
  std::string_view checkType, fatigueCheck;
  FatKind kind = FatKind::kOther;
  std::int32_t irun = 0;
  FatSettings set;
  FatigueEnvironment env;
  FatMember m;
  rowstore::MemberRunContext rows;
  // In a worker: the member's row in its stored form, and its record.
  rowstore::ChkStoredRow stored;
  rowstore::ChkImageMaker images;
  rowstore::RunList results{"RES", 10000}, members{"MEM", 1000};
  float umax = 0.0f;
  std::int32_t sequence = 0;
  std::array<std::int32_t, 3> headings{};
  float worstDamage = 0.0f;
  DirectionWorst worst;
  strlib::FText<8> worstMember;
};

// The "ACCUMULATE FATIGUE RUN" option: the earlier fatigue run whose
// damages are added, or none.  A run of that name that is not a fatigue
// run has no damages to add and counts as missing.
std::int32_t AccumulatedRun(std::string_view option) {
  const std::string_view name = strlib::Trimmed(option);
  for (std::string_view none : {"", "None", "NONE", "Userspec", "USERSPEC"})
    if (name == none) return -1;
  strlib::FText<8> run(option);
  strlib::FText<72> text;
  strlib::FText<16> code, type, loadset;
  float threshold = 0.0f;
  std::int32_t irec = -1;
  runs::GTRUN("GET", run.span(), text.span(), code.span(), type.span(), loadset.span(), threshold, irec);
  if (irec <= 0 || !FatIs(type.view(), "FATIGUE")) {
    notika::MSGPUT(" ");
    notika::MSGPUT("The Run Name:");
    notika::MSGADT(1, name);
    for (std::string_view piece : {"you have defined to be added to the", "total accumulated fatigue, does not",
                                   "exist. No previous fatigue damage will be", "added to this fatigue run."})
      notika::MSGADT(1, piece);
    notika::MSGPUT(" ");
    notika::MSGUSE(1);
    return -1;
  }
  notika::MSGPUT(" ");
  notika::MSGPUT("The Fatigue damage at the hotspot giving MAX");
  notika::MSGADT(0, "IMUM fatigue damage from the fatigue run :");
  notika::MSGADT(1, name);
  notika::MSGADT(1, "will be added for ALL hotspots to the");
  notika::MSGADT(1, "total accumulated fatigue.");
  notika::MSGPUT("Members not present in the fatigue Run :");
  notika::MSGADT(1, name);
  notika::MSGADT(1, "will not get any fatigue part damage added.");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  return irec;
}

void ReadSettings(FatSettings& s) {
  setlb::DAGERC("FATIGUE LIFE", s.life);
  FatigueScfSettings(kvflbs);
  setlb::DAGEIC("DAMAGE FACTORS OPTION", s.damageFactors);
  setlb::DAGEIC("FATIGUE TIME OPTION", s.timeOption);
  setlb::DAGETC("ACCUMULATE FATIGUE RUN", s.accumulate.span());
  s.accumulateRun = AccumulatedRun(s.accumulate.view());
  setlb::DAGERC("GLOBAL FPD", s.globalFpd);
  setlb::DAGEIC("PRINT DESTIN", s.printDestin);
}

// The environment of the run's check type; 0 or the status that ends it.
std::int32_t SetUpEnvironment(FatRun& r) {
  switch (r.kind) {
    case FatKind::kStochastic: return STOENV(r.env);
    case FatKind::kDeterministic:
      setlb::DAGERC("FATIGUE EXPOSURE", r.set.exposure);
      if (r.set.exposure <= 0.0f) r.set.exposure = r.set.life;
      return DETENV(r.env);
    case FatKind::kTimeHistory: return KQGTIM(r.env);
    case FatKind::kOther: break;
  }
  UnknownFatigueType(r.fatigueCheck);
  return -1;
}

// How a member left the driver.
enum class FatStep { kStored, kSkipped, kAborted, kEnded };

// Steps a to c: the member's names, positions and section data.
void ReadMemberData(FatRun& r) {
  FatMember& m = r.m;
  static dbx::Cached memJnt{"MEM.JNT"};
  m.ends = dbx::GetPair(memJnt.get(), m.imem, -1);
  access::GTMNAM(m.imem, m.name.span(), m.joint1.span(), m.joint2.span());
  notika::MSGPUT("Now starting to process member");
  notika::MSGADT(1, m.name.trimmed());
  notika::MSGUSE(0);

  std::int32_t n = 0;
  access::GTMFCK(m.imem, n, kvfsar.posrel);
  m.npos = std::clamp(n, 0, session::kMaxPositions);
  kvfsar.npos = m.npos;
  if (m.npos < 1) return;
  access::KVMPOS(m.imem, m.npos, kvfsar.posrel, kvfsar.ielem, kvfsar.xi);
  const std::span<const float> rel(kvfsar.posrel.data(), static_cast<std::size_t>(m.npos));
  ReadSectionVectors(m.imem, m.npos, rel);
  std::int32_t st = 0;
  access::KGTMCV("TYP", m.imem, m.npos, rel, FatTexts(std::span<strlib::FText<8>>(m.secType)), st);
  access::KGTMCV("SEC", m.imem, m.npos, rel, FatTexts(std::span<strlib::FText<8>>(m.secName)), st);
  for (int i = 0; i < m.npos; ++i)
    std::copy_n(m.secType[static_cast<std::size_t>(i)].c.begin(), kSecTypeLen,
                kvfsar.sectyp.begin() + static_cast<std::ptrdiff_t>(kSecTypeLen * i));
  access::KGTMIV("NHS", m.imem, m.npos, rel, kvfsar.nhspos);
  std::int32_t nout = 2 * session::kMaxHotSpots;
  access::KGTMRM("HSC", m.imem, m.npos, rel, nout, kvfsar.hscoor, st);
  nout = session::kMaxHotSpots;
  access::KGTMIM("FFL", m.imem, m.npos, rel, nout, kvfsar.icfl);
}

// The SCF outputs of the member's positions.
ScfOutputs MemberScfOutputs(FatMember& m) {
  return ScfOutputs{ds::DsTexts{m.posText, kPosTextLen}, ds::DsTexts{kvflbs.rule, kRuleLen},
                    ds::DsTexts{kvflbs.symmetry, kSymLen}, ds::DsTexts{kvflbs.jointType, kJointTypeLen},
                    m.rotation, kvflbs.jointPar, m.scf, kvflbs.snThickness, kvflbs.reduction};
}

// The run's worst damage after member M.NAME whose worst direction is
// WORST: the first member of the largest damage.
void TakeWorst(FatRun& r, const DirectionWorst& worst, const strlib::FText<8>& name) {
  if (!(worst.damage > r.worstDamage)) return;
  r.worstDamage = worst.damage;
  r.worst = worst;
  r.worstMember = name;
}

void RecordWorst(const FatMember& m, const DirectionWorst& worst);

// The worst direction of the time-history member: kept, or in a worker
// sent to the run's process, which keeps it in member order.
void KeepWorst(FatRun& r, const DirectionWorst& worst) {
  if (runs::WrkInWorker()) return RecordWorst(r.m, worst);
  TakeWorst(r, worst, r.m.name);
}

// The damage of the member's positions by the run's check type.
std::int32_t MemberDamage(FatRun& r) {
  FatMember& m = r.m;
  const ScfOutputs scfs = MemberScfOutputs(m);
  DamageInput in;
  in.imem = m.imem;
  in.npos = m.npos;
  in.member = m.name.view();
  in.joint1 = m.joint1.view();
  in.joint2 = m.joint2.view();
  in.ends = m.ends;
  in.env = &r.env;
  in.posText = ds::DsTexts{m.posText, kPosTextLen};
  in.life = r.set.life;
  in.lifeRatio = r.set.exposure > 0.0f ? r.set.life / r.set.exposure : 1.0f;
  in.damageFactors = r.set.damageFactors;
  in.timeOption = r.set.timeOption;
  in.dumpName = kvunit.dmpnam.view();
  in.printDestin = r.set.printDestin;
  in.snPar = kvflbs.snPar;
  in.rotation = m.rotation;
  in.tcf = m.tcf;
  in.safety = m.safety;
  in.partDamage = m.partDamage;
  in.scfs = &scfs;
  in.tcfOut = m.tcf;
  in.irun = r.irun;
  in.snName = ds::DsTexts{kvflbs.snName, kSnNameLen};
  m.refused.fill(0);
  const DamageOutputs out{m.damage, m.cycles, m.worstHot, m.refused};
  switch (r.kind) {
    case FatKind::kStochastic: return KQSTOC(in, out);
    case FatKind::kDeterministic: return DETDAM(in, out);
    case FatKind::kTimeHistory: {
      in.sequence = ++r.sequence;
      DirectionWorst worst;
      const std::int32_t st = strlib::IsTrue(kvunit.ltimon) ? KQTIME(in, out, worst, r.headings)
                                                            : KQTIMN(in, out, worst);
      KeepWorst(r, worst);
      return st;
    }
    case FatKind::kOther: break;
  }
  notika::MSGPUT("Unknown fatigue check type $$$$$$$$$$$$$$$$");
  notika::MSGFTX(r.fatigueCheck);
  notika::MSGSYS("MEMFAT");
}

// Steps m and n: the member's row in the run's context; its positions.
std::int32_t MemberRow(FatRun& r) {
  FatMember& m = r.m;
  FatRowInput in;
  in.npos = m.npos;
  in.rel = std::span<const float>(kvfsar.posrel.data(), static_cast<std::size_t>(m.npos));
  in.damage = m.damage;
  in.cycles = m.cycles;
  in.refused = m.refused;
  in.worstHot = m.worstHot;
  in.snName = ds::DsTexts{kvflbs.snName, kSnNameLen};
  in.posText = ds::DsTexts{m.posText, kPosTextLen};
  in.rule = ds::DsTexts{kvflbs.rule, kRuleLen};
  in.symmetry = ds::DsTexts{kvflbs.symmetry, kSymLen};
  in.jointType = ds::DsTexts{kvflbs.jointType, kJointTypeLen};
  in.tcf = m.tcf;
  in.reduction = kvflbs.reduction;
  in.jointPar = kvflbs.jointPar;
  in.scf = m.scf;
  in.safety = m.safety;
  in.life = r.set.life;
  FatRowOutput out{r.rows, m.rowRel, m.secType, m.secName};
  FATROW(in, out);
  return out.count;
}

// The member's CHK row of COUNT positions as the row writer takes it.
rowstore::RowInput MemberRowInput(FatRun& r, std::int32_t count) {
  FatMember& m = r.m;
  m.rowPha.fill(0.0f);
  return rowstore::RowInput{m.imem, 1, r.irun, count, m.rowRel, m.rowPha, " ", m.secType, m.secName};
}

// Step o once the member's row IROW is stored (-1: the database could not
// take it): its usage record of usage UF and the run's lists.  False when
// the row is not stored.
bool MemberRowKept(FatRun& r, std::int32_t irow, float uf) {
  const FatMember& m = r.m;
  if (irow <= 0) {
    notika::MSGPUT("The result row of member $$$$$$$$ could not be stored");
    notika::MSGFTX(m.name.view());
    notika::MSGUSE(2);
    return false;
  }
  rowstore::USENUL("MEMBER", m.joint1.view(), m.name.view(), "$NONE", uf, irow, r.umax);
  r.results.Add(r.irun, irow);
  r.members.Add(r.irun, m.imem);
  return true;
}

// Step o: the member's CHK row of COUNT positions and usage record and the
// run's lists.  False when the database could not take the row.
bool WriteMember(FatRun& r, std::int32_t count) {
  std::int32_t irow = -1;
  rowstore::CHKPUT(MemberRowInput(r, count), r.rows, irow);
  return MemberRowKept(r, irow, r.rows.ufmax);
}

// ---- what a worker hands to the run's process -------------------------------------
// A worker takes a member through steps a to n; what the run's process does
// with it comes back as events of the member's record:
//   'I' ...            the member's row's record, made by the worker
//                      (RecordImage) and stored in step o
//   'R' ...            the member's row, stored in step o (RecordRow)
//   'W' ...            the worst direction of a time-history member (RecordWorst)
//   'E' step           the member ended the run (FatStep)

// Exactly what WriteMember and the row writer read.
void RecordRow(const FatRun& r, std::int32_t count) {
  const FatMember& m = r.m;
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, session::kMaxPositions));
  runs::WrkRecord& w = runs::WrkCurrent();
  w.Kind('R');
  w.Raw(m.name.c.data(), 8);
  w.Raw(m.joint1.c.data(), 8);
  w.Int(static_cast<std::int32_t>(n));
  w.Raw(m.rowRel.data(), n * sizeof(float));
  for (std::size_t i = 0; i < n; ++i) w.Raw(m.secType[i].c.data(), 8);
  for (std::size_t i = 0; i < n; ++i) w.Raw(m.secName[i].c.data(), 8);
  w.Int(r.rows.iworst);
  w.Real(r.rows.ufmax);
  w.Raw(r.rows.ipf.data(), r.rows.ipf.size() * sizeof(std::int32_t));
  runs::WrkPutRowSlots(w, r.rows, static_cast<std::int32_t>(n));
}

// The record of the member's row of COUNT positions where the worker can
// make it, sent with the member's names and the row's usage; false, with
// nothing sent, where it cannot.  The row writer leaves a context it has
// indexed as it finds it, so that RecordRow then sends the row the one
// process stores.
bool RecordImage(FatRun& r, std::int32_t count) {
  const FatMember& m = r.m;
  rowstore::ChkRowEncode(rowstore::ChkRowOf(MemberRowInput(r, count), r.rows), r.stored);
  const ds::DsRecordImage* image = r.images.Make(r.stored);
  if (image == nullptr) return false;
  runs::WrkRecord& w = runs::WrkCurrent();
  w.Kind('I');
  w.Raw(m.name.c.data(), 8);
  w.Raw(m.joint1.c.data(), 8);
  w.Real(r.rows.ufmax);
  runs::WrkImagePut(w, *image);
  return true;
}

// The record of an 'I' event stored as the one process stores the row.
bool ReplayImage(FatRun& r, runs::WrkReader& in) {
  FatMember& m = r.m;
  in.Raw(m.name.c.data(), 8);
  in.Raw(m.joint1.c.data(), 8);
  const float uf = in.Real();
  ds::DsImageView image;
  std::int32_t irow = -1;
  if (!runs::WrkImageTake(in, image) || !rowstore::ChkImageStore(image, irow)) return false;
  return MemberRowKept(r, irow, uf);
}

// What TakeWorst reads.
void RecordWorst(const FatMember& m, const DirectionWorst& worst) {
  runs::WrkRecord& w = runs::WrkCurrent();
  w.Kind('W');
  w.Raw(m.name.c.data(), 8);
  w.Real(worst.damage);
  w.Real(worst.cycles);
  w.Int(worst.position);
  w.Int(worst.hotSpot);
  w.Int(worst.direction);
  w.Raw(worst.posText.c.data(), worst.posText.c.size());
  w.Raw(worst.jointText.c.data(), worst.jointText.c.size());
}

// The worst direction of a 'W' event, kept as the one process keeps it.
bool ReplayWorst(FatRun& r, runs::WrkReader& in) {
  strlib::FText<8> name;
  DirectionWorst worst;
  in.Raw(name.c.data(), 8);
  worst.damage = in.Real();
  worst.cycles = in.Real();
  worst.position = in.Int();
  worst.hotSpot = in.Int();
  worst.direction = in.Int();
  in.Raw(worst.posText.c.data(), worst.posText.c.size());
  in.Raw(worst.jointText.c.data(), worst.jointText.c.size());
  if (!in.ok()) return false;
  TakeWorst(r, worst, name);
  return true;
}

// The row of an 'R' event, stored as the one process stores it.
bool ReplayRow(FatRun& r, runs::WrkReader& in) {
  FatMember& m = r.m;
  in.Raw(m.name.c.data(), 8);
  in.Raw(m.joint1.c.data(), 8);
  const std::int32_t count = std::clamp(in.Int(), 0, session::kMaxPositions);
  const auto n = static_cast<std::size_t>(count);
  in.Raw(m.rowRel.data(), n * sizeof(float));
  for (std::size_t i = 0; i < n; ++i) in.Raw(m.secType[i].c.data(), 8);
  for (std::size_t i = 0; i < n; ++i) in.Raw(m.secName[i].c.data(), 8);
  r.rows.iworst = in.Int();
  r.rows.ufmax = in.Real();
  in.Raw(r.rows.ipf.data(), r.rows.ipf.size() * sizeof(std::int32_t));
  if (!runs::WrkGetRowSlots(in, r.rows, count)) return false;
  return WriteMember(r, count);
}

// Steps m to o; in a worker the row goes to the run's process.
bool StoreMember(FatRun& r) {
  const std::int32_t count = MemberRow(r);
  if (!runs::WrkInWorker()) return WriteMember(r, count);
  if (!RecordImage(r, count)) RecordRow(r, count);
  return true;
}

// Steps a to o for one member.
FatStep OneMember(FatRun& r) {
  FatMember& m = r.m;
  ReadMemberData(r);
  if (m.npos < 1) {
    notika::MSGPUT("Member $$$$$$$$ has no fatigue check positions, not checked");
    notika::MSGFTX(m.name.view());
    notika::MSGUSE(1);
    return FatStep::kSkipped;
  }
  // Material or section data that no structure can have would give a
  // damage with no meaning: the member is told, listed as not checked and
  // counted after the summary, as in the member run.
  bool invalid = false;
  runs::CHKPHY(r.irun, m.imem, m.npos, std::span<const float>(kvfsar.posrel.data(), static_cast<std::size_t>(m.npos)),
               m.name.view(), m.secType, invalid);
  if (invalid) return FatStep::kSkipped;
  const ds::DsTexts sectyp{kvfsar.sectyp, kSecTypeLen};
  std::int32_t st = 0;
  access::GTMFPD(m.imem, r.set.accumulateRun, m.npos, sectyp, r.set.globalFpd, m.partDamage, st);
  st = 0;
  access::GTMFSF(m.imem, m.npos, m.safety, st);

  std::int32_t npar = kSnPar;
  st = 0;
  SNCGET(m.imem, kvmpro.smat, npar, ds::DsTexts{kvflbs.snName, kSnNameLen}, kvflbs.snPar, kvflbs.snThi, st);
  if (st != 0) return FatStep::kEnded;

  const ScfSettings set = ScfSettingsOf(kvflbs);
  const ScfOutputs scfs = MemberScfOutputs(m);
  std::int32_t scratch = 0;
  st = GetPositionScfs(ScfMode::kNotes, 0, m.imem, m.npos, kvfsar.posrel, sectyp, -1, set, scratch,
                       m.partDamage, scfs);
  if (st != 0) {
    notika::MSGPUT(" ");
    notika::MSGPUT("An error has occured. Run has been terminated.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
    return FatStep::kAborted;
  }
  // The SCF step reads the position texts afresh: a position without a
  // curve loses its result only now.
  NoCurveNoResult(m.npos, kSnPar, kvflbs.snPar, ds::DsTexts{m.posText, kPosTextLen});

  FATTHK(m.npos, kvmpro.sgeo, sectyp, kvflbs.snThickness);
  st = ThicknessFactors(ThicknessForm::kRun, m.npos, ds::DsTexts{kvflbs.snName, kSnNameLen}, kvflbs.snThi,
                        kvflbs.snThickness, m.scf, m.tcf);
  if (st < 0) return FatStep::kEnded;

  st = 0;
  stress::FRCSTR(sectyp, kvmpro.sgeo, kvmpro.spro, m.npos, kvfsar.nhspos, kvfsar.hscoor, kvfsar.icfl, st);
  if (st != 0) {
    notika::MSGPUT("No results calculated for member $$$$$$$$");
    notika::MSGFTX(m.name.view());
    notika::MSGUSE(2);
    return FatStep::kSkipped;
  }
  st = 0;
  SCFAPL(sectyp, ds::DsTexts{kvflbs.symmetry, kSymLen}, kvflbs.bendingScf, m.scf,
         ds::DsTexts{kvflbs.snName, kSnNameLen}, m.tcf, st);
  if (st != 0) return FatStep::kEnded;

  const strlib::FText<16> number("**");
  std::fill(r.rows.rtxt.begin(), r.rows.rtxt.end(), number);
  if (MemberDamage(r) != 0) return FatStep::kEnded;
  return StoreMember(r) ? FatStep::kStored : FatStep::kEnded;
}

// Whether the run has stopped (an entry of its message list or one of its
// lists the database could not take, see runs::RunHasStopped): it ends
// then as at a row that could not be stored.
bool FatStopped(FatRun& r) {
  bool full = false;
  return runs::RunHasStopped(full, std::array{&r.results, &r.members});
}

// Member IMEM of the run after its progress step; EARLY or ABORTED set
// when it ends the run.
void OneMemberStep(FatRun& r, std::int32_t imem, bool& early, bool& aborted) {
  session::ProgressStep();
  r.m.imem = imem;
  const FatStep step = OneMember(r);
  aborted = step == FatStep::kAborted;
  early = step == FatStep::kEnded || (!aborted && FatStopped(r));
}

// Whether a run of kind K may share its members out over workers.  A
// member's damage reads only the run's environment and its own results.
// What the time-history run carries from member to member is its worst
// damage, which this process keeps in member order, and the member's
// number in the run.  The number names the member in the damage file
// (such a run stays here, see AnyDump) and makes the run's step set-up on
// its first member: a worker makes it again on the first member it takes,
// from the run's data alone, and the run's first member is the first of
// its worker, so that steps that do not fit end the run at the same
// member with the same message.
bool InWorkers(FatKind k) { return k != FatKind::kOther; }

// Whether the run of kind K writes a file as its members go (a dump file;
// of a time-history run its dumps, which also carry their headings and
// stress extremes from member to member, and its damage file of numbered
// members): such a run stays in this process.
bool AnyDump(FatKind k) {
  if (k == FatKind::kTimeHistory && (strlib::IsTrue(kvunit.ltimon) || strlib::IsTrue(kvunit.lthfil))) return true;
  return strlib::IsTrue(kvunit.ldmpon) ||
         std::any_of(kvunit.ldmp.begin(), kvunit.ldmp.end(), [](std::int32_t v) { return strlib::IsTrue(v); });
}

// The selected members over the workers of the run (see runs/workers.h),
// or in this process when there is one worker.  A worker that dies ends the
// run as a row the database could not take ends it.
void MembersInWorkers(FatRun& r, bool& early, bool& aborted) {
  const std::vector<std::int32_t> members = runs::WrkObjects(access::MEMNXT);
  const auto count = static_cast<std::int32_t>(members.size());
  const std::int32_t workers = runs::WrkWorkers(count);
  const auto inThisProcess = [&] {
    for (std::size_t i = 0; i < members.size() && !early && !aborted; ++i)
      OneMemberStep(r, members[i], early, aborted);
  };
  if (workers <= 1) return inThisProcess();
  runs::WrkPlan plan;
  plan.objects = count;
  plan.workers = workers;
  plan.noun = "member";
  plan.compute = [&](std::int32_t i) {
    r.m.imem = members[static_cast<std::size_t>(i)];
    const FatStep step = OneMember(r);
    if (step != FatStep::kAborted && step != FatStep::kEnded) return;
    runs::WrkCurrent().Kind('E');
    runs::WrkCurrent().Int(static_cast<std::int32_t>(step));
  };
  plan.before = [&](std::int32_t i) {
    session::ProgressStep();
    r.m.imem = members[static_cast<std::size_t>(i)];
    return true;
  };
  plan.replay = [&](char kind, runs::WrkReader& in) {
    if (kind == 'R' || kind == 'I' || kind == 'W') {
      if (kind == 'W' ? ReplayWorst(r, in) : kind == 'I' ? ReplayImage(r, in) : ReplayRow(r, in)) return true;
      early = true;
      return false;
    }
    if (kind != 'E') {
      in.Refuse();
      return false;
    }
    const auto step = static_cast<FatStep>(in.Int());
    aborted = step == FatStep::kAborted;
    early = step != FatStep::kAborted;
    return false;
  };
  plan.name = runs::WrkMemberNames(members);
  const runs::WrkEnd end = runs::WrkRun(plan);
  if (end == runs::WrkEnd::NotStarted) {
    inThisProcess();
  } else if (end == runs::WrkEnd::WorkerFailed || (!aborted && FatStopped(r))) {
    early = true;
  }
}

// Steps 8 and 9 after the member loop, the run's lists written;
// ABORTED after an SCF failure.
void FinishRun(FatRun& r, bool aborted) {
  notika::MSGPUT(" ");
  notika::MSGPUT(aborted ? "Fatigue check aborted" : "Fatigue check completed");
  notika::MSGADT(1, "- Sorting Results...: Please Wait");
  notika::MSGUSE(0);
  if (r.kind == FatKind::kTimeHistory) {
    WorstDamage w;
    w.member = r.worstMember.view();
    w.posText = r.worst.posText.view();
    w.jointText = r.worst.jointText.view();
    w.direction = r.worst.direction;
    w.position = r.worst.position;
    w.hotSpot = r.worst.hotSpot;
    w.damage = r.worstDamage;
    FatigueEndTables(w);
  }
  runs::RUNSUM("MEMBER", r.irun, r.umax, strlib::kFalse);
}

// Step 10 after an early end: what is stored stays listed, the files are
// closed and the damage work file is kept as it is.
void EndEarly(FatRun& r) {
  r.results.Flush(r.irun);
  r.members.Flush(r.irun);
  notika::MSGPUT("Fatigue check aborted");
  notika::MSGUSE(2);
}

void CloseFiles(FatRun& r, bool convert) {
  if (r.kind == FatKind::kTimeHistory && strlib::IsTrue(kvunit.lthfil)) FatigueFilesConvert(convert);
  FatigueFilesClose(FilesKind(r.kind), r.set.printDestin);
}

// What the common directory holds of the wave-direction derivation: a
// frequency direction with its frequencies, and a deterministic direction
// whose largest wave height is above 0.  A database opened again has the
// directions but not the flags of the transfer that made them.
struct StoredWaves {
  bool frequencies = false, heights = false;
};

StoredWaves StoredWaveDirections() {
  StoredWaves w;
  dbx::DirGuard guard;
  guard.set(1);
  const dbx::Fld fdir = dbx::Resolve("FWD.DIR"), omg = dbx::Resolve("FWD.OMG");
  for (std::int32_t cursor = -1, rec; !w.frequencies && fdir.ok() && omg.ok() &&
                                       (rec = dbx::NextRecord(fdir, fdir.tab, cursor)) > 0;)
    w.frequencies = !dbx::GetReals(omg, rec, 1).empty();
  const dbx::Fld ddir = dbx::Resolve("DWD.DIR"), hgt = dbx::Resolve("DWD.HGT"), nst = dbx::Resolve("DWD.NST");
  for (std::int32_t cursor = -1, rec; !w.heights && ddir.ok() && hgt.ok() && nst.ok() &&
                                       (rec = dbx::NextRecord(ddir, ddir.tab, cursor)) > 0;) {
    // Only a deterministic direction has the steps of its waves.
    if (dbx::GetInts(nst, rec, 1).empty()) continue;
    const std::vector<float> h = dbx::GetReals(hgt, rec, transfer::kDetWaves);
    w.heights = !h.empty() && *std::max_element(h.begin(), h.end()) > 0.0f;
  }
  return w;
}

}  // namespace

void MEMFAT(std::string_view checkType, std::string_view fatigueCheck, std::int32_t irun) {
  std::unique_ptr<FatRun> run;
  try {
    run = std::make_unique<FatRun>();
  } catch (const std::bad_alloc&) {
    notika::MSGPUT("MEMFAT: no memory for the work data of the run");
    notika::MSGPUT("Fatigue check aborted");
    notika::MSGUSE(2);
    access::MEMEND();
    lorvix::LxTtyNoteFailure(2);
    return;
  }
  FatRun& r = *run;
  // Nothing of a run before stops this one (the Run command clears it as
  // well).
  runs::runEnd = runs::RunEnd{};
  const access::LoadCaseScope loadCases;
  r.checkType = checkType;
  r.fatigueCheck = fatigueCheck;
  r.kind = KindOf(fatigueCheck);
  r.irun = irun;
  kvthsx = Kvthsx{};
  ReadSettings(r.set);

  bool early = SetUpEnvironment(r) != 0;
  if (!early)
    FatigueRunBasis(FilesKind(r.kind), {r.set.life, r.set.exposure, r.set.damageFactors, r.set.timeOption});
  bool opened = false;
  if (!early) {
    rowstore::USESRT("MEMBER", "OFF");
    if (kvunit.dmpnam.blank()) kvunit.dmpnam.assign("KOLVANTER");
    opened = true;
    early = FatigueFilesOpen(FilesKind(r.kind), r.set.printDestin) != 0;
  }
  bool aborted = false;
  if (!early) {
    session::ProgressBeginSelection("members", "MEMBERS SO FAR");
    if (InWorkers(r.kind) && session::RunWorkers() > 1 && !AnyDump(r.kind)) {
      MembersInWorkers(r, early, aborted);
    } else {
      while (!early && !aborted) {
        std::int32_t imem = -1;
        access::MEMNXT(imem);
        if (imem <= 0) break;
        OneMemberStep(r, imem, early, aborted);
      }
    }
  }
  session::ProgressEnd();
  // Lists the database could not take whole end the run early, as a row
  // it could not take does.
  bool full = false;
  if (!early && !runs::RunListsWritten(full, r.irun, std::array{&r.results, &r.members})) early = true;
  if (early) {
    EndEarly(r);
    if (opened) CloseFiles(r, false);
  } else {
    FinishRun(r, aborted);
    CloseFiles(r, true);
  }
  // A run that said it was aborted was not carried out: a run from a
  // command file ends with the status of a command that failed.
  if (early || aborted) lorvix::LxTtyNoteFailure(2);
  r.umax = 0.0f;
  access::MEMEND();
}

void RUNFAT() {
  strlib::FText<8> name;
  strlib::FText<72> text;
  strlib::FText<16> checkType, fatigue;
  float threshold = 0.0f;
  setlb::DAGETC("RUN NAME", name.span());
  setlb::DAGETC("RUN TEXT", text.span());
  setlb::DAGERC("THRESHOLD", threshold);
  setlb::DAGETC("CHECK TYPE", checkType.span());
  setlb::DAGETC("FATIGUE CHECK", fatigue.span());

  bool refused = false, iterating = false;
  if (FatIs(fatigue.view(), "NONE")) {
    notika::MSGPUT("Cannot perform fatigue analysis since");
    notika::MSGPUT("fatigue check type has been set to NONE");
    notika::MSGUSE(2);
    refused = true;
  } else {
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    std::int32_t st = 0;
    access::MEMFST(" ", st);
    iterating = true;
  }
  std::int32_t nmem = 0;
  if (!refused) {
    setlb::DAGEIC("MEMBERS SO FAR", nmem);
    if (nmem == 0) {
      notika::MSGPUT("No members have been selected to be checked");
      notika::MSGUSE(1);
      refused = true;
    }
  }
  auto giveUp = [&iterating] {
    if (iterating) access::MEMEND();
    lorvix::LxTtyNoteFailure(2);
  };
  if (refused) {
    notika::MSGPUT(" ");
    notika::MSGPUT("The RUN command you have issued is ignored. Please try again");
    notika::MSGUSE(0);
    giveUp();
    return;
  }

  notika::MSGPUT("The type of FATIGUE check you selected is...: $$$$$$$$$$$$$$");
  notika::MSGFTX(fatigue.view());
  notika::MSGUSE(0);
  const transfer::Kvfati& f = transfer::kvfati;
  const FatKind kind = KindOf(fatigue.view());
  // The transfer of this session says what it found; a database opened
  // again says it through the wave directions and load cases it holds.
  const bool needStored = (kind == FatKind::kStochastic && !f.frequenciesFound) ||
                          (kind == FatKind::kDeterministic && !f.waveHeightsFound);
  const StoredWaves stored = needStored ? StoredWaveDirections() : StoredWaves{};
  std::string_view missing;
  if (kind == FatKind::kStochastic && !f.frequenciesFound && !stored.frequencies)
    missing = "since no wave frequencies are found.";
  else if (kind == FatKind::kDeterministic && !f.waveHeightsFound && !stored.heights)
    missing = "since no wave heights are found.";
  else if (kind == FatKind::kTimeHistory && !transfer::StoredTimeHistories())
    missing = "since no time history loads are found.";
  if (!missing.empty()) {
    notika::MSGPUT("Cannot perform " + std::string(fatigue.trimmed()) + " fatigue analysis " + std::string(missing));
    notika::MSGUSE(1);
    giveUp();
    return;
  }
  if (kind == FatKind::kOther) {
    UnknownFatigueType(fatigue.view());
    giveUp();
    return;
  }

  notika::MSGPUT("The number of members to be checked is......: $$$$$$");
  notika::MSGFIN(nmem);
  notika::MSGUSE(0);
  notika::MSGPUT(" ");
  notika::MSGPUT("Performing fatigue check....................: Please Wait");
  notika::MSGUSE(0);

  strlib::FText<16> type("FATIGUE"), loadset;
  std::int32_t irec = -1;
  runs::GTRUN("PUT", name.span(), text.span(), fatigue.span(), type.span(), loadset.span(), threshold, irec);
  if (irec <= 0) {
    giveUp();
    return;
  }
  MEMFAT(type.view(), fatigue.view(), irec);
}

void InstallFatigueRun() { runs::runBodies.fatigue = RUNFAT; }

}  // namespace kolvanter::fatigue
