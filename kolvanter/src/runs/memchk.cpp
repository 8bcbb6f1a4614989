// The member check driver: for every selected member the section,
// material, stability and stress-point data at its check positions, the
// pre-checks and the stress factors, then per load case the member forces
// and one call of the check routine that the code of practice, the check
// type and the section type at mid-length choose; each call gives one
// result row.  After the last load case the member's usage record; at the
// end of the run the pending address lists, the sorting and the summary.
//
// Member redesign: with "MEMBER REDESIGN" on, each member is checked in
// trial passes, one per candidate section, until a candidate reaches the
// target usage factor; only the final pass (that candidate, or the last
// one) stores rows.  The candidate is written into the member's section
// list for each pass; with "MEMBER RED RESTORE" 1 the member's own
// sections are written back after its final pass.
//
// The load-case iterator is opened afresh after every pass, so every pass
// sees the same load cases; the run's load-case list is written in the
// first pass that reaches the load cases.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/drvdata.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/runs/workers.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvprog.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvmred.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"
#include "lorvix/tty/tty.h"

namespace kolvanter::runs {

namespace {

using access::kvmpro;
using R = CheckRoutines;

constexpr std::array<std::string_view, 7> kMemDispatchTypes = {"GPIPE", "GIORHR", "GUSYI", "GBOX",
                                                            "GCHANR", "GBEAMG", "GBARM"};
struct MemDispatchRow {
  std::string_view code, check;  // check "" : any check type but "YIELD"
  std::array<CheckRoutine R::*, 7> routine;
};
constexpr std::array<MemDispatchRow, 12> kMemDispatch{{
    {"API-AISC-WSD", "YIELD", {&R::YAAWPI, &R::YAAWIH, &R::YAAWUI, &R::YAAWBX, &R::YAAWCH, &R::YAAWGE, &R::YAAWGE}},
    {"API-AISC-WSD", "STABILITY", {&R::SAAWPI, &R::SAAWIH, &R::SAAWUI, &R::SAAWBX, &R::SAAWCH, &R::SAAWGE, &R::SAAWGE}},
    {"API-AISC-WSD", "HYDROSTATIC", {&R::HAAWPI, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"API-AISC-WSD", "MEMBER", {&R::WSDCHK, &R::WSDCHK, &R::WSDCHK, &R::WSDCHK, &R::WSDCHK, &R::WSDCHK, &R::WSDCHK}},
    {"API-AISC-LRFD", "YIELD", {&R::YAALPI, &R::YAALIH, nullptr, &R::YAALBX, &R::YAALCH, &R::YAALGE, &R::YAALGE}},
    {"API-AISC-LRFD", "STABILITY", {&R::SAALPI, &R::SAALIH, nullptr, &R::SAALBX, &R::SAALCH, &R::SAALGE, &R::SAALGE}},
    {"API-AISC-LRFD", "HYDROSTATIC", {&R::HAALPI, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"API-AISC-LRFD", "MEMBER", {&R::LRFCHK, &R::LRFCHK, nullptr, &R::LRFCHK, &R::LRFCHK, &R::LRFCHK, &R::LRFCHK}},
    {"NPD-NS3472", "YIELD", {&R::YNPDPI, &R::YNPDGE, &R::YNPDGE, &R::YNPDGE, &R::YNPDGE, &R::YNPDGE, nullptr}},
    {"NPD-NS3472", "", {&R::SNPDPI, &R::SNPDGE, &R::SNPDGE, &R::SNPDGE, &R::SNPDGE, &R::SNPDGE, nullptr}},
    {"NORSOK", "MEMBER", {&R::NSOKPI, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"NOR-EURO", "MEMBER", {&R::EURCHK, &R::EURCHK, nullptr, &R::EURCHK, &R::EURCHK, &R::EURCHK, &R::EURCHK}},
}};

// The cell of the dispatch table; a null member pointer for "-" or a pair
// outside the table.
CheckRoutine R::* MemDispatch(std::string_view code, std::string_view check, std::string_view type) {
  for (const MemDispatchRow& row : kMemDispatch) {
    if (!strlib::EqualFixed(code, row.code)) continue;
    const bool match = row.check.empty() ? !strlib::EqualFixed(check, "YIELD")
                                         : strlib::EqualFixed(check, row.check);
    if (!match) continue;
    for (std::size_t t = 0; t < kMemDispatchTypes.size(); ++t)
      if (strlib::EqualFixed(type, kMemDispatchTypes[t])) return row.routine[t];
    return nullptr;
  }
  return nullptr;
}

[[noreturn]] void MemNoRoutine(std::string_view code, std::string_view check, std::string_view type) {
  notika::MSGPUT("No check routine for code $$$$$$$$$$$$$$$$ check $$$$$$$$$$$$$$$$ section $$$$$$$$");
  notika::MSGFTX(code);
  notika::MSGFTX(check);
  notika::MSGFTX(type);
  notika::MSGSYS("MEMCHK");
}

template <std::size_t N>
ds::DsTexts MemTexts(std::span<strlib::FText<N>> t) {
  return ds::DsTexts{std::span<char>(t.data()->c.data(), t.size() * N), static_cast<std::int32_t>(N)};
}

// The letters a run name may bring into the name of a dump file: nothing
// that could lead the file out of the working folder.
bool MemSafeFileName(std::string_view name) {
  if (name.empty()) return false;
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

struct MemDumpFiles {
  bool mcc = false, buck = false;
};

MemDumpFiles MemOpenDumps(std::string_view code, std::string_view run) {
  MemDumpFiles d;
  const auto& u = session::kvunit;
  const bool wantMcc = strlib::IsTrue(u.dump2) && strlib::EqualFixed(code, "NOR-EURO");
  const bool wantBuck = strlib::IsTrue(u.dump1) &&
                        (strlib::EqualFixed(code, "NORSOK") || code.substr(0, 3) == "API");
  if (!wantMcc && !wantBuck) return d;
  if (!MemSafeFileName(run)) {
    notika::MSGPUT("Run name $$$$$$$$ cannot name a dump file, no dump written");
    notika::MSGFTX(run);
    notika::MSGUSE(1);
    return d;
  }
  // A dump that cannot be opened is told with its file and the reason;
  // the check goes on without it, and a run from a command file ends with
  // the status of a command that failed, as for a file that cannot be
  // written.
  auto open = [](int unit, const std::string& name) {
    int st = 0;
    utilka::AUXOPP(unit, "", name, ".TMP", "UNKNOWN", st);
    if (st == 0) return true;
    notika::MSGPUT("Error when opening dump file " + name + ".TMP:");
    notika::MSGPUT(utilka::AuxIoReason(st));
    notika::MSGUSE(2);
    lorvix::LxTtyNoteFailure(2);
    return false;
  };
  if (wantMcc) d.mcc = open(u.scratch1, std::string(run) + "-MCC");
  if (wantBuck) d.buck = open(u.scratch2, std::string(run) + "BUCK");
  return d;
}

void MemCloseDumps(const MemDumpFiles& d) {
  int st = 0;
  if (d.mcc) utilka::AUXCLS(session::kvunit.scratch1, st);
  if (d.buck) utilka::AUXCLS(session::kvunit.scratch2, st);
}

// The options of the run, read once.
struct MemRunOptions : DriverRunData {
  bool redesign = false;
  std::int32_t styp = 1, restore = 1, optimize = 0;
};

// Everything the driver keeps of the current member.
struct MemMemberData {
  std::int32_t imem = -1, npos = 0, imid = 1;
  strlib::FText<8> name;
  std::array<float, session::kMaxPositions> rel{};
  std::array<strlib::FText<8>, session::kMaxPositions> types{}, names{};
  std::array<float, session::kMaxPositions> pha{};
  strlib::FText<8> initType;
  std::int32_t icand = 0;
  bool applied = false, final = false;
  float worst = 0.0f;
  strlib::FText<8> worstCase;
  std::int32_t worstRow = -1;
};

// A member's usage record, kept until MemPutUsages writes it: the member,
// its worst load case, usage and row.
struct MemUsage {
  strlib::FText<8> name, lcase;
  float uf = 0.0f;
  std::int32_t row = -1;
};
// The usage records kept at most before they are written.
constexpr std::size_t kMemUsagesKept = 16;

// The head of a load case as RESDAT gives it; read once per run, since no
// part of a run changes it.
struct MemCaseHead {
  strlib::FText<6> limsta;
  float faclim = 1.0f;
  std::int32_t icpx = 0;
  strlib::FText<8> name;
};

struct MemDriver : DriverLists {
  std::string_view chktyp, code;
  std::int32_t irun;
  MemRunOptions opt;
  rowstore::MemberRunContext& c;
  MemMemberData m;
  bool firstPass = true;
  std::unordered_map<std::int32_t, MemCaseHead> heads{};
  DrvCaseList caseList{};
  std::int32_t checked = 0;  // members checked to their last load case
  // The sections of a row of a member-level check.
  std::array<strlib::FText<8>, session::kMaxPositions> rowTypes{}, rowNames{};
  // The row being stored in its stored form: in a worker the row sent, in
  // the run's process the row of the last 'R' event, whose positions,
  // sections and print fields a worker sends only when they change within
  // a member.
  rowstore::ChkStoredRow stored{};
  // In a worker: the records of the rows, where the worker makes them.
  rowstore::ChkImageMaker images{};
  // In a worker: those parts of the member's last row sent, and its counts
  // of positions, sections and print fields, which the run's process must
  // share with a row that leaves them out.
  std::vector<std::int32_t> lastSections{}, lastIpf{};
  std::int32_t lastNpos = 0, lastNsec = 0, lastNipf = 0;
  bool rowSent = false;
  // In the run's process: the usage records of the members stored last.
  std::vector<MemUsage> usages{};
};

void MemReadOptions(MemRunOptions& o, bool& stop) {
  stop = false;
  std::int32_t redesign = 0;
  setlb::DAGEIC("MEMBER REDESIGN", redesign);
  if (redesign != 0) {
    if (session::kvmred.ncand <= 0) {
      notika::MSGPUT("List of candidate cross sections is empty,");
      notika::MSGPUT("unable to perform member redesign");
      notika::MSGPUT(" ");
      notika::MSGUSE(2);
      stop = true;
      return;
    }
    o.redesign = true;
    notika::MSGPUT("Redesign mode, target usage factor = $$$F$$$ ");
    notika::MSGFRE(session::kvmred.targuf);
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    setlb::DAGEIC("MEMBER RED STYP", o.styp);
    setlb::DAGEIC("MEMBER RED RESTORE", o.restore);
    setlb::DAGEIC("MEMBER RED OPTIMIZE", o.optimize);
  }
  DrvReadRunData(o);
}

// Steps of one member before its passes: name, positions, elements.
bool MemStartMember(MemDriver& d) {
  MemMemberData& m = d.m;
  strlib::FText<8> j1, j2;
  access::GTMNAM(m.imem, m.name.span(), j1.span(), j2.span());
  std::int32_t n = 0;
  bool skip = false;
  CHKLEN(d.irun, m.imem, m.name.view(), skip);
  if (skip) return false;
  access::GTMPOS(m.imem, n, m.rel);
  m.npos = std::clamp(n, 0, session::kMaxPositions);
  if (m.npos < 1) {
    notika::MSGPUT("Member $$$$$$$$ has no check positions, no checks performed");
    notika::MSGFTX(m.name.view());
    notika::MSGUSE(2);
    return false;
  }
  stress::kvfsar.npos = m.npos;
  std::copy_n(m.rel.begin(), m.npos, stress::kvfsar.posrel.begin());
  if (d.opt.hydro) HYDPRS(m.imem, m.npos, m.rel, d.opt.sea, d.wetdry.span());
  d.c.Mtxt(11).assign(d.wetdry.view());
  for (int i = 1; i <= m.npos; ++i) d.c.Iphase(i) = 1;
  access::KVMPOS(m.imem, m.npos, m.rel, stress::kvfsar.ielem, stress::kvfsar.xi);
  // Positions of one element share its external number.
  std::int32_t lastElem = 0, lastExt = -1;
  for (int i = 0; i < m.npos; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (stress::kvfsar.ielem[at] != lastElem) {
      std::int32_t st = 0;
      lastElem = stress::kvfsar.ielem[at];
      access::GTEEXT(lastElem, lastExt, st);
    }
    d.c.iext[at] = lastExt;
  }
  std::int32_t st = 0;
  m.imid = 1;
  access::CHKPOS(m.imem, 0.5f, m.imid, st);
  m.imid = std::clamp(m.imid, 1, m.npos);
  return true;
}

enum class MemPass { Check, MemNextCandidate, NextMember, Abort };

// Steps 14 to 20: the section data of the pass and the pre-checks.
MemPass MemPrepareSection(MemDriver& d) {
  MemMemberData& m = d.m;
  rowstore::MemberRunContext& c = d.c;
  const auto rel = std::span<const float>(m.rel).first(static_cast<std::size_t>(m.npos));
  DrvSectionData(m.imem, m.npos, rel, m.types, m.names);
  for (int i = 1; i < m.npos; ++i) {
    if (m.types[static_cast<std::size_t>(i)] == m.types[0]) continue;
    notika::MSGPUT("Member");
    notika::MSGADT(1, m.name.view());
    notika::MSGADT(1, "contains different section types,");
    notika::MSGADT(1, "no checks performed");
    notika::MSGUSE(2);
    return MemPass::NextMember;
  }
  const MemPass refused = d.opt.redesign ? MemPass::MemNextCandidate : MemPass::NextMember;
  if (d.opt.redesign && d.opt.styp == 1 && !(m.types[0] == m.initType)) return MemPass::MemNextCandidate;
  bool skip = false;
  CHKMSG(d.irun, m.npos, m.name.view(), skip);
  if (skip) return refused;
  CHKPHY(d.irun, m.imem, m.npos, rel, m.name.view(), m.types, skip);
  if (skip) return refused;
  access::GTMBKL(m.imem, d.chktyp, d.code, c.mdat,
                 ds::DsTexts{std::span<char>(c.mtxt.data()->c.data(), 15 * 21), 21});
  c.Mtxt(11).assign(d.wetdry.view());
  c.Mtxt(12).assign(m.name.view());
  c.Mtxt(14).assign(m.types[static_cast<std::size_t>(m.imid - 1)].view());
  PRECHK(d.irun, d.chktyp, d.code, c.mdat, c.mtxt, skip);
  if (skip) return refused;

  if (!DrvStressData(m.imem, m.npos, rel, m.types)) return refused;
  return MemPass::Check;
}

// Step 13: the candidate of a trial pass.
MemPass MemNextCandidate(MemDriver& d) {
  MemMemberData& m = d.m;
  if (m.icand == 0 && !m.applied) {
    const auto rel = std::span<const float>(m.rel).first(static_cast<std::size_t>(m.npos));
    std::int32_t st = 0;
    access::KGTMCV("TYP", m.imem, m.npos, rel, MemTexts(std::span<strlib::FText<8>>(m.types)), st);
    m.initType = m.types[static_cast<std::size_t>(m.imid - 1)];
  }
  if (d.opt.optimize != 0 || m.applied) {
    bool ok = false;
    REDSEC(m.imem, m.icand, ok);
    if (!ok) {
      if (m.worst >= 1.0e-12f || m.icand < 1) {
        notika::MSGPUT("Error when selecting section to apply,");
        notika::MSGPUT("unable to perform member redesign, abort");
        notika::MSGUSE(2);
        return MemPass::Abort;
      }
      notika::MSGPUT("No acceptable redesign alternative for member $$$$$$$$");
      notika::MSGFTX(m.name.view());
      notika::MSGPUT(" ");
      notika::MSGUSE(1);
      return MemPass::NextMember;
    }
  }
  m.applied = true;
  return MemPass::Check;
}

// ---- what a worker hands to the run's process -------------------------------------
// In a worker every write of the database becomes an event of the member's
// record, which the run's process turns into the same write, in the same
// order:
//   'S' imem name      the member started (its positions are known)
//   'M'                the member listed in the run
//   'C' ires           a load case listed (the run's first pass only)
//   'P'                a pass over the load cases ended
//   'I' ...            a result row's record, made by the worker
//   'R' ...            a result row (MemRecordRow)
//   'U'                the member's usage record

void MemListMember(MemDriver& d) {
  if (WrkInWorker()) return WrkCurrent().Kind('M');
  d.members.Add(d.irun, d.m.imem);
}

void MemCaseSeen(MemDriver& d, std::int32_t ires) {
  if (!d.firstPass) return;
  if (WrkInWorker()) {
    WrkCurrent().Kind('C');
    WrkCurrent().Int(ires);
    return;
  }
  d.cases.Add(d.irun, ires);
}

void MemPassEnd(MemDriver& d) {
  if (WrkInWorker()) {
    WrkCurrent().Kind('P');
  } else if (d.firstPass) {
    d.cases.Flush(d.irun);
  }
  d.firstPass = false;
}

// The usage records kept, written in the order of their members.  Written
// a few at a time, they lie together in the database rather than each
// among its member's rows, so that the run's summary, which reads, sorts
// and deletes them all, finds them on a few pages instead of one page a
// member.  A usage record the database cannot take ends the run as a row
// would.
void MemPutUsages(MemDriver& d) {
  for (const MemUsage& u : d.usages) {
    if (!DrvUsagePut("MEMBER", "NULL", u.name.view(), u.lcase.view(), u.uf, u.row, d.umax, d.full)) break;
  }
  d.usages.clear();
}

void MemMemberStored(MemDriver& d) {
  MemMemberData& m = d.m;
  if (WrkInWorker()) {
    WrkCurrent().Kind('U');
  } else {
    d.usages.push_back({m.name, m.worstCase, m.worst, m.worstRow});
    if (d.usages.size() >= kMemUsagesKept) MemPutUsages(d);
  }
  m.worst = 0.0f;
}

// Row IROW of load case LCNAME with usage UFMAX, stored, kept in the run;
// false when the database could not take it (IROW -1).
bool MemRowKept(MemDriver& d, const strlib::FText<8>& lcname, std::int32_t irow, float ufmax) {
  MemMemberData& m = d.m;
  if (irow <= 0) {
    DrvRowNotStored(m.name.view(), lcname.view());
    d.full = true;
    return false;
  }
  d.rows.Add(d.irun, irow);
  if (DrvWorstTaken(ufmax, m.worst)) {
    m.worst = ufmax;
    m.worstCase = lcname;
    m.worstRow = irow;
  }
  return true;
}

// ROW, of load case LCNAME, stored in the run; false when the database
// could not take it.
bool MemStoreRow(MemDriver& d, const strlib::FText<8>& lcname, const rowstore::ChkRowView& row) {
  std::int32_t irow = -1;
  rowstore::ChkRowStore(row, irow);
  return MemRowKept(d, lcname, irow, row.ufmax);
}

// ROW's record where the worker can make it, for the run's process to put
// in its place, with the member, the positions and the usage ('I').
// Otherwise ROW in the words the run's process stores (ChkStoredRow, 'R'):
// the counts, then the parts in their order, the positions and sections and
// the print fields only where they are not those of the member's last row
// sent so, each outcome it stores without its trailing words of blanks.
void MemRecordRow(MemDriver& d, const strlib::FText<8>& lcname, const rowstore::ChkRowView& row) {
  using Stored = rowstore::ChkStoredRow;
  Stored& st = d.stored;
  rowstore::ChkRowEncode(row, st);
  const Stored::Parts at = st.Layout();
  const std::span<const std::int32_t> w(st.words);
  const auto words = [](WrkRecord& r, std::span<const std::int32_t> v) { r.Raw(v.data(), v.size() * sizeof(v[0])); };
  WrkRecord& r = WrkCurrent();
  if (const ds::DsRecordImage* image = d.images.Make(st)) {
    r.Kind('I');
    r.Raw(lcname.c.data(), 8);
    r.Int(w[at.nam]);
    r.Int(st.npos);
    r.Int(w[at.tail + 2]);
    WrkImagePut(r, *image);
    return;
  }
  r.Kind('R');
  r.Raw(lcname.c.data(), 8);
  r.Int(st.npos);
  r.Int(st.ntot);
  r.Int(st.ntxt);
  r.Int(st.nipf);
  r.Int(st.nout);
  r.Int(st.npha);
  r.Int(st.nsec);
  r.Int(st.nidx);
  r.Int(st.nmask);
  const std::span<const std::int32_t> sections = w.subspan(at.pvl, at.ipf - at.pvl);
  const std::span<const std::int32_t> ipf = w.subspan(at.ipf, at.nam - at.ipf);
  const bool samePlaces = d.rowSent && st.npos == d.lastNpos && st.nsec == d.lastNsec;
  const bool sameSections = samePlaces && std::ranges::equal(sections, d.lastSections);
  r.Int(sameSections ? 1 : 0);
  if (!sameSections) words(r, sections);
  const bool sameIpf = samePlaces && st.nipf == d.lastNipf && std::ranges::equal(ipf, d.lastIpf);
  r.Int(sameIpf ? 1 : 0);
  if (!sameIpf) words(r, ipf);
  words(r, w.subspan(at.nam, at.cms - at.nam));
  for (std::size_t i = 0; i < static_cast<std::size_t>(st.nout); ++i) {
    const std::span<const std::int32_t> out = w.subspan(at.cms + Stored::kOutcomeWords * i, Stored::kOutcomeWords);
    std::size_t n = out.size();
    while (n > 0 && out[n - 1] == Stored::kBlankWord) --n;
    const auto k = static_cast<std::uint8_t>(n);
    r.Raw(&k, 1);
    words(r, out.first(n));
  }
  words(r, w.subspan(at.crs, at.size - at.crs));
  if (!sameSections) d.lastSections.assign(sections.begin(), sections.end());
  if (!sameIpf) d.lastIpf.assign(ipf.begin(), ipf.end());
  d.lastNpos = st.npos;
  d.lastNsec = st.nsec;
  d.lastNipf = st.nipf;
  d.rowSent = true;
}

// The row of an 'R' event, stored as the one process stores it; false
// when the event does not hold a row whole.
bool MemReplayRow(MemDriver& d, WrkReader& in) {
  using Stored = rowstore::ChkStoredRow;
  Stored& got = d.stored;
  strlib::FText<8> lcname;
  in.Raw(lcname.c.data(), 8);
  const std::int32_t npos = in.Int(), ntot = in.Int(), ntxt = in.Int(), nipf = in.Int(), nout = in.Int(),
                     npha = in.Int(), nsec = in.Int(), nidx = in.Int(), nmask = in.Int();
  if (!in.ok() || npos < 0 || npos > session::kMaxPositions || ntot < 0 ||
      ntot > session::kMaxPositions * session::kMaxResults || ntxt < 0 || ntxt > ntot || nipf < 0 ||
      nipf > rowstore::kIpfStored || !Stored::PartsKnown(npos, nout, npha, nsec, nidx, nmask))
    return false;
  // The parts a worker leaves out are those of the row before, which had
  // as many positions, stored sections and print fields.
  const bool samePlaces = got.npos == npos && got.nsec == nsec, sameIpfCount = samePlaces && got.nipf == nipf;
  got.npos = npos;
  got.ntot = ntot;
  got.ntxt = ntxt;
  got.nipf = nipf;
  got.nout = nout;
  got.npha = npha;
  got.nsec = nsec;
  got.nidx = nidx;
  got.nmask = nmask;
  const Stored::Parts at = got.Layout();
  got.words.resize(at.size);
  std::int32_t* w = got.words.data();
  const auto words = [&in, w](std::size_t from, std::size_t n) { in.Raw(w + from, n * sizeof(std::int32_t)); };
  if (in.Int() == 0) words(at.pvl, at.ipf - at.pvl);
  else if (!samePlaces) return false;
  if (in.Int() == 0) words(at.ipf, at.nam - at.ipf);
  else if (!sameIpfCount) return false;
  words(at.nam, at.cms - at.nam);
  for (std::size_t i = 0; i < static_cast<std::size_t>(nout); ++i) {
    std::uint8_t k = 0;
    in.Raw(&k, 1);
    if (k > Stored::kOutcomeWords) return false;
    std::int32_t* out = w + at.cms + Stored::kOutcomeWords * i;
    words(at.cms + Stored::kOutcomeWords * i, k);
    std::fill(out + k, out + Stored::kOutcomeWords, Stored::kBlankWord);
  }
  words(at.crs, at.size - at.crs);
  // A row of another member cannot be this one's.
  if (!in.ok() || w[at.nam] != d.m.imem) {
    got.npos = -1;
    return false;
  }
  d.m.npos = std::max(d.m.npos, npos);
  std::int32_t irow = -1;
  rowstore::ChkStoredStore(got, irow);
  return MemRowKept(d, lcname, irow, std::bit_cast<float>(w[at.tail + 2]));
}

// The record of an 'I' event stored as the one process stores its row;
// false when the event does not hold a row of the member at hand whole.
bool MemReplayImage(MemDriver& d, WrkReader& in) {
  strlib::FText<8> lcname;
  in.Raw(lcname.c.data(), 8);
  const std::int32_t imem = in.Int(), npos = in.Int();
  const float uf = std::bit_cast<float>(in.Int());
  ds::DsImageView image;
  // A row of another member cannot be this one's.
  if (!WrkImageTake(in, image) || imem != d.m.imem || npos < 0 || npos > session::kMaxPositions) return false;
  std::int32_t irow = -1;
  if (!rowstore::ChkImageStore(image, irow)) return false;
  d.m.npos = std::max(d.m.npos, npos);
  return MemRowKept(d, lcname, irow, uf);
}

// Step 22 for one load case; false when the check routine refused the
// member.
bool MemCheckLoadCase(MemDriver& d, CheckRoutine routine, std::int32_t ires, bool storing) {
  MemMemberData& m = d.m;
  rowstore::MemberRunContext& c = d.c;
  auto known = d.heads.find(ires);
  if (known == d.heads.end()) {
    MemCaseHead h;
    access::RESDAT("GET", ires, h.limsta.span(), h.faclim, h.icpx, h.name.span());
    known = d.heads.emplace(ires, h).first;
  }
  const MemCaseHead& head = known->second;
  const strlib::FText<8>& lcname = head.name;
  const std::int32_t icpx = head.icpx;
  c.limsta = head.limsta;
  c.faclim = head.faclim;
  std::int32_t ical = 0, icpx2 = 0, st = 0;
  strlib::FText<8> name2;
  access::KVGRES(m.npos, stress::kvfsar.ielem, stress::kvfsar.xi, m.imem, ires, ical, icpx2, name2.span(), stress::kvfsar.pfrc,
                 stress::kvfsar.pfrc2, st);
  if (st != 0) return true;
  MemCaseSeen(d, ires);
  c.Mtxt(13).assign(lcname.view());
  c.imem = m.imem;
  c.ires = ires;
  c.icpx = icpx;
  c.npos = m.npos;
  c.nphase = icpx == 1 || icpx == 2 ? d.opt.nph : 1;
  c.resfac = d.opt.resfac;
  c.stypm = m.types[static_cast<std::size_t>(m.imid - 1)];
  stress::kvfsar.kcomp = icpx;
  c.ResetTexts(m.npos);
  c.iworst = 0;
  c.ufmax = 0.0f;
  c.status = 0;
  // The row keeps the print fields of this check alone: a check writes
  // those of its own results, and the slots past them would otherwise hold
  // those of the check before, of another member (at several workers, of
  // whichever member the worker checked before).
  c.ipf.fill(0);
  // Forces that are not numbers give no usage an engineer could trust:
  // the check is not called and the load case is stored as a failure.
  if (const std::int32_t bad = DrvNotFiniteForces(m.npos); bad > 0) {
    DrvNotFinite(c, m.name.view(), lcname.view(), bad);
  } else {
    routine(c);
    if (c.status == -1) return false;
    if (c.status != 0) return true;
    if (!std::isfinite(c.ufmax)) DrvNotFinite(c, m.name.view(), lcname.view(), 0);
  }

  if (!storing) {
    const float uf = std::fabs(c.ufmax + 99.0f) < 1.0e-12f ? 997.0f : c.ufmax;
    if (rowstore::UsageGoverns(uf, m.worst)) m.worst = uf;
    return true;
  }
  // A member-level check hands back fewer positions than it was given: its
  // row is stored with those alone, position 1 carrying the section at
  // mid-length.
  const std::int32_t nout = std::clamp(c.npos, 1, m.npos);
  for (int i = 1; i <= nout; ++i) {
    const int p = std::clamp(c.Iphase(i), 1, session::kMaxPhases);
    m.pha[static_cast<std::size_t>(i - 1)] = d.opt.phases[static_cast<std::size_t>(p - 1)];
  }
  if (std::fabs(c.ufmax) < 1.0e-10f && c.iworst == 0 && c.Nres(1) != 0) {
    c.iworst = 1;
    c.ufmax = 1.0e-10f;
    notika::MSGPUT("Note: Member $$$$$$$$, load case $$$$$$$$, UC < 1.0E-10");
    notika::MSGFTX(m.name.view());
    notika::MSGFTX(lcname.view());
    notika::MSGUSE(2);
  }
  // The row takes the member's own sections, copied only where position 1
  // carries the one at mid-length.
  std::span<strlib::FText<8>> types(m.types), names(m.names);
  if (nout < m.npos) {
    const auto n = static_cast<std::size_t>(nout);
    std::copy_n(m.types.begin(), n, d.rowTypes.begin());
    std::copy_n(m.names.begin(), n, d.rowNames.begin());
    d.rowTypes[0] = m.types[static_cast<std::size_t>(m.imid - 1)];
    d.rowNames[0] = m.names[static_cast<std::size_t>(m.imid - 1)];
    types = d.rowTypes;
    names = d.rowNames;
  }
  // The row leaves the context as the row writer leaves it, so that a
  // worker's next load case starts from the context the one process has.
  const rowstore::RowInput in{m.imem, ires, d.irun, nout, m.rel, m.pha, c.limsta.view(), types, names};
  const rowstore::ChkRowView row = rowstore::ChkRowOf(in, c);
  c.iworst = 0;
  if (WrkInWorker()) {
    MemRecordRow(d, lcname, row);
    return true;
  }
  return MemStoreRow(d, lcname, row);
}

// The passes of one member; false when the run is to end (a redesign
// that cannot go on, or a row the database could not take).
bool MemCheckMember(MemDriver& d) {
  MemMemberData& m = d.m;
  const MemRunOptions& o = d.opt;
  CheckRoutine routine = nullptr;
  for (;;) {
    if (o.redesign && !m.final) {
      const MemPass p = MemNextCandidate(d);
      if (p == MemPass::Abort) return false;
      if (p == MemPass::NextMember) return true;
    }
    if (!m.final) {
      const MemPass p = MemPrepareSection(d);
      if (p == MemPass::NextMember) return true;
      if (p == MemPass::MemNextCandidate) continue;
      const auto cell = MemDispatch(d.code, d.chktyp, m.types[static_cast<std::size_t>(m.imid - 1)].view());
      routine = cell != nullptr ? checkRoutines.*cell : nullptr;
      if (cell == nullptr && o.redesign) continue;
      if (routine == nullptr) MemNoRoutine(d.code, d.chktyp, m.types[static_cast<std::size_t>(m.imid - 1)].view());
    }
    const bool storing = !o.redesign || m.final;
    if (storing) MemListMember(d);
    DrvEachCase(d.caseList, [&](std::int32_t ires) { return MemCheckLoadCase(d, routine, ires, storing); });
    MemPassEnd(d);
    access::RESEND();
    std::int32_t st = 0;
    access::RESFST(" ", st);

    if (storing) {
      MemMemberStored(d);
      if (o.redesign && o.restore == 1 && m.icand > 0) {
        bool ok = false;
        m.icand = 1000;
        REDSEC(m.imem, m.icand, ok);
      }
      if (!d.full) ++d.checked;
      return !d.full;
    }
    const bool another = m.worst > session::kvmred.targuf && m.icand + 1 <= session::kvmred.ncand;
    notika::MSGPUT("Member $$$$$$$$, Section $$$$$$$$: UC= $$$F$$$");
    notika::MSGFTX(m.name.view());
    notika::MSGFTX(m.names[0].view());
    notika::MSGFRE(m.worst);
    if (!another) notika::MSGPUT(" ");
    notika::MSGUSE(0);
    m.worst = 0.0f;
    if (!another) m.final = true;
  }
}

// Member IMEM of the run after its progress step; false when the run is
// to end.
bool MemCheckOne(MemDriver& d, std::int32_t imem, DriverRoom& room, std::int32_t total) {
  session::ProgressStep();
  d.m = MemMemberData{};
  d.m.imem = imem;
  const bool started = MemStartMember(d);
  if (started && !MemCheckMember(d)) return false;
  if (RunHasStopped(d.full, DrvListsOf(d))) return false;
  if (started && !DrvRoomEnough(room, d.checked, total)) {
    d.full = true;
    return false;
  }
  return true;
}

// The selected members over the workers of the run (see workers.h), or in
// this process when there is one worker.
void MemCheckInWorkers(MemDriver& d, DriverRoom& room, std::int32_t total) {
  const std::vector<std::int32_t> members = WrkObjects(access::MEMNXT);
  const auto count = static_cast<std::int32_t>(members.size());
  const std::int32_t workers = WrkWorkers(count, WrkRows::Many);
  if (workers <= 1) {
    for (const std::int32_t imem : members)
      if (!MemCheckOne(d, imem, room, total)) return;
    return;
  }
  bool started = false;
  WrkPlan plan;
  plan.objects = count;
  plan.workers = workers;
  plan.noun = "member";
  plan.storesRows = true;
  plan.compute = [&](std::int32_t i) {
    d.m = MemMemberData{};
    d.m.imem = members[static_cast<std::size_t>(i)];
    d.rowSent = false;
    if (!MemStartMember(d)) return;
    WrkRecord& r = WrkCurrent();
    r.Kind('S');
    r.Raw(d.m.name.c.data(), 8);
    MemCheckMember(d);
  };
  plan.before = [&](std::int32_t i) {
    session::ProgressStep();
    d.m = MemMemberData{};
    d.m.imem = members[static_cast<std::size_t>(i)];
    started = false;
    return true;
  };
  const auto event = [&](char kind, WrkReader& in) {
    switch (kind) {
      case 'S':
        in.Raw(d.m.name.c.data(), 8);
        started = true;
        return in.ok();
      case 'M':
        MemListMember(d);
        return true;
      case 'C': {
        const std::int32_t ires = in.Int();
        if (!in.ok()) return false;
        MemCaseSeen(d, ires);
        return true;
      }
      case 'P':
        MemPassEnd(d);
        return true;
      case 'I':
        return MemReplayImage(d, in);
      case 'R':
        return MemReplayRow(d, in);
      case 'U':
        MemMemberStored(d);
        if (!d.full) ++d.checked;
        return !d.full;
      default:
        return false;
    }
  };
  plan.replay = WrkReplayTillFull(event, d.full);
  plan.after = [&](std::int32_t) {
    if (!started || DrvRoomEnough(room, d.checked, total)) return true;
    d.full = true;
    return false;
  };
  plan.name = WrkMemberNames(members);
  // The external element numbers are read once here rather than by
  // every worker from pages it shares with this process.
  std::int32_t tableStatus = 0;
  access::ElementNumbersPrepare(tableStatus);
  const WrkEnd end = WrkRun(plan);
  if (end == WrkEnd::NotStarted) {
    for (const std::int32_t imem : members)
      if (!MemCheckOne(d, imem, room, total)) return;
  } else if (end == WrkEnd::WorkerFailed) {
    d.full = true;
    RunStopped();
  } else {
    // A worker's entry that the message list could not take may have ended
    // it; lists refused meanwhile end it too.
    RunHasStopped(d.full, DrvListsOf(d));
  }
}

}  // namespace

std::int32_t DrvNotFiniteForces(std::int32_t npos) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(npos, 0, session::kMaxPositions));
  const stress::Kvfsar& f = stress::kvfsar;
  return rowstore::NotFiniteCount(std::span<const float>(f.pfrc).first(6 * n)) +
         rowstore::NotFiniteCount(std::span<const float>(f.pfrc2).first(12 * n));
}

void DrvNotFinite(rowstore::MemberRunContext& c, std::string_view member, std::string_view lcase,
                  std::int32_t nforces) {
  if (nforces > 0) {
    notika::MSGPUT("Member $$$$$$$$, load case $$$$$$$$: $$$$$$ forces not finite, not checked");
    notika::MSGFTX(member);
    notika::MSGFTX(lcase);
    notika::MSGFIN(nforces);
  } else {
    notika::MSGPUT("Member $$$$$$$$, load case $$$$$$$$: stress or usage not finite");
    notika::MSGFTX(member);
    notika::MSGFTX(lcase);
  }
  notika::MSGUSE(2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto mark = [&c, nan](int i) {
    c.Ufpos(i) = nan;
    c.Resv(1, i) = nan;
    c.Nres(i) = std::max(c.Nres(i), 1);
    c.Pmsg(i).assign(rowstore::kNotFiniteFailure);
  };
  if (nforces > 0) {
    // The check was not called: the slots still hold the values of the
    // check call before, of another load case or member, and none of them
    // belongs in this row.
    for (int i = 1; i <= c.npos; ++i) {
      c.Nres(i) = 0;
      mark(i);
    }
    c.Ipf(1, 1) = 1;
    c.Ipf(2, 1) = 1;
    c.iworst = 1;
  } else {
    c.iworst = std::clamp(c.iworst, 1, std::max(c.npos, 1));
    for (int i = 1; i <= c.npos; ++i)
      if (i == c.iworst || !std::isfinite(c.Ufpos(i))) mark(i);
  }
  c.ufmax = nan;
}

bool DrvWorstTaken(float uf, float worst) {
  if (std::isnan(worst)) return false;
  return std::isnan(uf) || uf < 0.0f || (worst >= 0.0f && uf > worst);
}

void MEMCHK(std::string_view chktyp, std::string_view code, std::int32_t irun,
            std::string_view runnam) {
  runEnd = RunEnd{};
  const std::unique_ptr<rowstore::MemberRunContext> context = DrvNewContext("MEMCHK");
  if (!context) return;
  std::string_view left = runnam;
  while (!left.empty() && left.front() == ' ') left.remove_prefix(1);
  const std::string run(strlib::Trimmed(left));
  const MemDumpFiles dumps = MemOpenDumps(code, run);
  const access::ElementNumberScope elementNumbers;
  const access::LoadCaseScope loadCases;
  MemDriver d{{}, chktyp, code, irun, {}, *context, {}};
  bool stop = false;
  MemReadOptions(d.opt, stop);
  std::copy(d.opt.phases.begin(), d.opt.phases.end(), stress::kvfsar.phlist.begin());
  if (!stop) {
    rowstore::USESRT("MEMBER", "OFF");
    session::ProgressBeginSelection("members", "MEMBERS SO FAR");
    std::int32_t total = 0;
    setlb::DAGEIC("MEMBERS SO FAR", total);
    DriverRoom room;
    DrvRoomStart(room);
    // Trial passes write candidates into the database and dumps are
    // written as the checks go: such runs stay in this process.
    if (session::RunWorkers() > 1 && !d.opt.redesign && !dumps.mcc && !dumps.buck) {
      MemCheckInWorkers(d, room, total);
    } else {
      for (;;) {
        std::int32_t imem = -1;
        access::MEMNXT(imem);
        if (imem <= 0) break;
        if (!MemCheckOne(d, imem, room, total)) break;
      }
    }
    session::ProgressEnd();
  }
  MemPutUsages(d);
  DrvEndRun(d, irun, "Members", d.checked);
  RUNSUM("MEMBER", irun, d.umax, strlib::kFalse);
  MemCloseDumps(dumps);
}

}  // namespace kolvanter::runs
