// The cone check driver: for every selected member with cone segments,
// each cylinder/cone junction that lies at one of the member's check
// positions is checked for every load case at two positions, just before
// and just after it, by the cone check of the code of practice.  One
// result row per junction and load case, one usage record per junction;
// at the end the number of junctions checked and the run summary.
//
// A junction at a member end has no cylinder beyond it: it is told and
// passed over.  The positions just outside a cone are clamped to the
// member, so that no section data are asked for beyond its ends.  A member
// with a material or section that no structure can have on either side of
// a junction is told and listed, and none of its junctions is checked.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/drvdata.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/runs/runsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvprog.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr float kConeOffset = 0.00001f;    // check positions either side of a junction
constexpr float kConeMatch = 0.00002f;     // a check position at the junction
constexpr std::size_t kConeLengths = 152;   // MEM.LEN entries read

// The member fields of the segments, resolved on the first run and kept.
struct ConeFields {
  dbx::Cached se2{"MEM.SE2"}, len{"MEM.LEN"};
};
ConeFields coneFields;

struct ConeDispatchRow {
  std::string_view code;
  ConeRoutine CheckRoutines::*routine;
};
constexpr std::array<ConeDispatchRow, 4> kConeDispatch{{
    {"API-AISC-WSD", &CheckRoutines::CAAWPI},
    {"API-AISC-LRFD", &CheckRoutines::CAALPI},
    {"NPD-NS3472", &CheckRoutines::CNPDPI},
    {"NORSOK", &CheckRoutines::CNSOPI},
}};

// The cone check of CODE; the run body lets no other pair through.
ConeRoutine ConeDispatch(std::string_view chktyp, std::string_view code) {
  ConeRoutine r = nullptr;
  if (strlib::EqualFixed(chktyp, "CONE"))
    for (const ConeDispatchRow& row : kConeDispatch)
      if (strlib::EqualFixed(code, row.code)) r = checkRoutines.*row.routine;
  if (r != nullptr) return r;
  notika::MSGPUT("No cone check for code $$$$$$$$$$$$$$$$ check $$$$$$$$$$$$$$$$");
  notika::MSGFTX(code);
  notika::MSGFTX(chktyp);
  notika::MSGSYS("CONCHK");
}

// The member of the junctions being checked.
struct ConeMember {
  std::int32_t imem = -1, ncheck = 0;
  strlib::FText<8> name;
  std::array<float, session::kMaxPositions> posrel{};
  std::vector<std::size_t> cones;  // 0-based segment numbers, in order
  std::vector<float> lens;
  float length = 0.0f;
};

// One junction: its positions, sections and governing load case.
struct ConeJunctionData {
  std::array<float, 2> rel{}, pha{};
  std::array<strlib::FText<8>, 2> types{}, names{}, left{};
  float worst = 0.0f;
  strlib::FText<8> worstCase;
  std::int32_t worstRow = -1;
};

struct ConeDriver : DriverLists {
  std::string_view chktyp, code;
  std::int32_t irun;
  ConeRoutine routine;
  rowstore::MemberRunContext& c;
  DriverRunData opt;
  bool firstJunction = true;
  std::int32_t checked = 0;
};

enum class ConeNext { Junction, Member, Run };

// The segments and check positions of member IMEM; false when it has no
// cone segment (passed over).
bool ConeStartMember(std::int32_t imem, ConeMember& m) {
  m = ConeMember{};
  m.imem = imem;
  const auto se2 = dbx::GetTexts(coneFields.se2.get(), imem, session::kMaxSegments, 8);
  for (std::size_t s = 0; s < se2.size(); ++s)
    if (!strlib::Trimmed(se2[s]).empty()) m.cones.push_back(s);
  if (m.cones.empty()) return false;
  m.lens = dbx::GetReals(coneFields.len.get(), imem, kConeLengths);
  for (float l : m.lens) m.length += l;
  strlib::FText<8> j1, j2;
  access::GTMNAM(imem, m.name.span(), j1.span(), j2.span());
  std::int32_t n = 0;
  access::GTMPOS(imem, n, m.posrel);
  m.ncheck = std::clamp(n, 0, session::kMaxPositions);
  return true;
}

// The distance along the member to the start of segment S, relative to
// its length.
float ConeStartOf(const ConeMember& m, std::size_t s) {
  float sum = 0.0f;
  for (std::size_t k = 0; k < s && k < m.lens.size(); ++k) sum += m.lens[k];
  return m.length > 0.0f ? sum / m.length : 0.0f;
}

float ConeClamp(float x) { return std::clamp(x, 0.0f, 1.0f); }

// The load cases of one junction; false when the run is to end.
ConeNext ConeLoadCases(ConeDriver& d, const ConeMember& m, ConeJunctionData& j,
                       const ConeJunction& junction) {
  rowstore::MemberRunContext& c = d.c;
  ConeNext next = ConeNext::Junction;
  for (std::int32_t ires = 0;;) {
    access::RESNXT(ires);
    if (ires <= 0) break;
    strlib::FText<8> lcname;
    std::int32_t icpx = 0;
    access::RESDAT("GET", ires, c.limsta.span(), c.faclim, icpx, lcname.span());
    std::int32_t ical = 0, icpx2 = 0, st = 0;
    strlib::FText<8> name2;
    access::KVGRES(2, stress::kvfsar.ielem, stress::kvfsar.xi, m.imem, ires, ical, icpx2, name2.span(), stress::kvfsar.pfrc,
                   stress::kvfsar.pfrc2, st);
    if (st != 0) continue;
    if (d.firstJunction) d.cases.Add(d.irun, ires);
    c.Mtxt(13).assign(lcname.view());
    c.imem = m.imem;
    c.ires = ires;
    c.icpx = icpx;
    c.npos = 2;
    c.nphase = icpx == 1 || icpx == 2 ? d.opt.nph : 1;
    c.resfac = d.opt.resfac;
    c.stypm = j.types[0];
    stress::kvfsar.kcomp = icpx;
    std::fill_n(c.rtxt.begin(), static_cast<std::size_t>(2 * session::kMaxResults), strlib::FText<16>("**"));
    // A junction whose usages all stay 0 governs nowhere, whatever the
    // previous load case left.
    c.iworst = 0;
    c.ufmax = 0.0f;
    c.status = 0;
    // Nor do the print fields of the check before belong in its row.
    c.ipf.fill(0);
    const std::int32_t bad = DrvNotFiniteForces(2);
    if (bad == 0) d.routine(c, junction);
    if (c.status == -1) {
      next = ConeNext::Member;
      break;
    }
    if (c.status != 0) continue;
    if (bad > 0 || !std::isfinite(c.ufmax)) DrvNotFinite(c, m.name.view(), lcname.view(), bad);
    for (int i = 1; i <= 2; ++i) {
      const int p = std::clamp(c.Iphase(i), 1, session::kMaxPhases);
      j.pha[static_cast<std::size_t>(i - 1)] = d.opt.phases[static_cast<std::size_t>(p - 1)];
    }
    std::int32_t irow = -1;
    const rowstore::RowInput in{m.imem, ires, d.irun, 2, j.rel, j.pha, c.limsta.view(), j.types, j.names};
    CHKPUT(in, c, irow);
    if (irow <= 0) {
      DrvRowNotStored(m.name.view(), lcname.view());
      d.full = true;
      next = ConeNext::Run;
      break;
    }
    d.rows.Add(d.irun, irow);
    // A failure mark, once taken, gives way only to another one.
    if (DrvWorstTaken(c.ufmax, j.worst)) {
      j.worst = c.ufmax;
      j.worstCase = lcname;
      j.worstRow = irow;
    }
  }
  if (d.firstJunction) d.cases.Flush(d.irun);
  access::RESEND();
  std::int32_t st = 0;
  access::RESFST(" ", st);
  d.firstJunction = false;
  return next;
}

// Whether the junction X of member M lies at one of its check positions.
bool ConeAtCheckPosition(const ConeMember& m, float x) {
  return std::any_of(m.posrel.begin(), m.posrel.begin() + m.ncheck,
                     [x](float p) { return std::fabs(x - p) < kConeMatch; });
}

// The positions just before and just after junction X; one of them is X
// itself at a member end.
std::array<float, 2> ConeSides(float x) { return {ConeClamp(x - kConeOffset), ConeClamp(x + kConeOffset)}; }
bool ConeAtEnd(const std::array<float, 2>& rel, float x) { return rel[0] == x || rel[1] == x; }

// Junction K (the first and second end of each cone, in member order) of
// member M, and its cone segment S.
float ConeJunctionAt(const ConeMember& m, std::size_t k, std::size_t& s) {
  s = m.cones[k / 2];
  return ConeStartOf(m, k % 2 == 0 ? s : s + 1);
}

// Whether member M has, on either side of a junction it is to be checked
// at, a material or section that no structure can have: it is then told,
// listed as not checked, and none of its junctions is checked.
bool ConeUnphysical(const ConeDriver& d, const ConeMember& m) {
  for (std::size_t k = 0; k < 2 * m.cones.size(); ++k) {
    std::size_t s = 0;
    const float x = ConeJunctionAt(m, k, s);
    const std::array<float, 2> rel = ConeSides(x);
    if (!ConeAtCheckPosition(m, x) || ConeAtEnd(rel, x)) continue;
    std::array<strlib::FText<8>, 2> types{}, names{};
    DrvSectionData(m.imem, 2, rel, types, names);
    bool skip = false;
    CHKPHY(d.irun, m.imem, 2, rel, m.name.view(), types, skip);
    if (skip) return true;
  }
  return false;
}

// Junction X of cone segment S of member M.
ConeNext ConeCheckJunction(ConeDriver& d, const ConeMember& m, std::size_t s, float x) {
  rowstore::MemberRunContext& c = d.c;
  if (!ConeAtCheckPosition(m, x)) return ConeNext::Junction;
  ConeJunctionData j;
  j.rel = ConeSides(x);
  if (ConeAtEnd(j.rel, x)) {
    notika::MSGPUT("Member $$$$$$$$ ends in a cone, the junction at its end is not checked");
    notika::MSGFTX(m.name.view());
    notika::MSGUSE(1);
    return ConeNext::Junction;
  }

  // The cone's angle from the diameters just outside it.
  const std::array<float, 2> outside = {ConeClamp(ConeStartOf(m, s) - kConeOffset),
                                        ConeClamp(ConeStartOf(m, s + 1) + kConeOffset)};
  std::array<float, 2 * session::kVectorLength> geo{};
  std::int32_t nout = session::kVectorLength, st = 0;
  access::KGTMRM("GEO", m.imem, 2, outside, nout, geo, st);
  ConeJunction junction;
  junction.diam1 = geo[Kvmpro::At(2, 1)];
  junction.diam2 = geo[Kvmpro::At(2, 2)];
  const float len = s < m.lens.size() ? m.lens[s] : 0.0f;
  const float rise = std::fabs((junction.diam1 - junction.diam2) * 0.5f);
  // Equal diameters have no taper, also over a cone of no length (whose
  // ratio would be no number).
  junction.alpha = rise == 0.0f ? 0.0f : std::atan(rise / len);

  stress::kvwpre.hpres[0] = stress::kvwpre.hpres[1] = 0.0f;
  if (d.opt.hydro) HYDPRS(m.imem, 2, j.rel, d.opt.sea, d.wetdry.span());
  c.Iphase(1) = c.Iphase(2) = 1;
  stress::kvfsar.npos = 2;
  std::copy(j.rel.begin(), j.rel.end(), stress::kvfsar.posrel.begin());
  access::KVMPOS(m.imem, 2, j.rel, stress::kvfsar.ielem, stress::kvfsar.xi);
  DrvSectionData(m.imem, 2, j.rel, j.types, j.names);
  for (std::size_t i = 0; i < 2; ++i) {
    std::string_view n = j.names[i].view();
    while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
    j.left[i].assign(n);
  }
  junction.secnm1 = j.left[0].view();
  junction.secnm2 = j.left[1].view();

  bool skip = false;
  CHKMSG(d.irun, 2, m.name.view(), skip);
  if (skip) return ConeNext::Member;
  access::GTMBKL(m.imem, d.chktyp, d.code, c.mdat,
                 ds::DsTexts{std::span<char>(c.mtxt.data()->c.data(), 15 * 21), 21});
  c.Mtxt(11).assign(d.wetdry.view());
  c.Mtxt(12).assign(m.name.view());
  c.Mtxt(14).assign(j.types[0].view());
  PRECHK(d.irun, d.chktyp, d.code, c.mdat, c.mtxt, skip);
  if (skip) return ConeNext::Member;

  ++d.checked;
  d.members.Add(d.irun, m.imem);
  if (!DrvStressData(m.imem, 2, j.rel, j.types)) return ConeNext::Junction;
  const ConeNext next = ConeLoadCases(d, m, j, junction);
  if (next == ConeNext::Run) {
    // The junction whose row could not be stored was not checked to its end.
    --d.checked;
    return next;
  }
  rowstore::USENUL("MEMBER", "NULL", m.name.view(), j.worstCase.view(), j.worst, j.worstRow, d.umax);
  return next;
}

}  // namespace

void CONCHK(std::int32_t, std::string_view chktyp, std::string_view code, std::int32_t irun) {
  const ConeRoutine routine = ConeDispatch(chktyp, code);
  runEnd = RunEnd{};
  const std::unique_ptr<rowstore::MemberRunContext> context = DrvNewContext("CONCHK");
  if (!context) return;
  ConeDriver d{{}, chktyp, code, irun, routine, *context, {}};
  DrvReadRunData(d.opt);
  std::copy(d.opt.phases.begin(), d.opt.phases.end(), stress::kvfsar.phlist.begin());
  rowstore::USESRT("MEMBER", "OFF");
  ConeMember m;
  session::ProgressBeginSelection("members", "MEMBERS SO FAR");
  for (bool run = true; run && !RunHasStopped(d.full, DrvListsOf(d));) {
    std::int32_t imem = -1;
    access::MEMNXT(imem);
    if (imem <= 0) break;
    session::ProgressStep();
    if (!ConeStartMember(imem, m)) continue;
    bool skip = false;
    CHKLEN(irun, imem, m.name.view(), skip);
    if (skip || ConeUnphysical(d, m)) continue;
    for (std::size_t k = 0; k < 2 * m.cones.size(); ++k) {
      std::size_t s = 0;
      const float x = ConeJunctionAt(m, k, s);
      const ConeNext next = ConeCheckJunction(d, m, s, x);
      if (next == ConeNext::Member) break;
      if (next == ConeNext::Run) {
        run = false;
        break;
      }
    }
  }
  session::ProgressEnd();
  DrvEndRun(d, irun, "Cylinder/cone transitions", d.checked);
  notika::MSGPUT("Number of cylinder/cone transitions checked : $$$$$$");
  notika::MSGFIN(d.checked);
  notika::MSGUSE(0);
  RUNSUM("MEMBER", irun, d.umax, strlib::kFalse);
  d.umax = 0.0f;
}

}  // namespace kolvanter::runs
