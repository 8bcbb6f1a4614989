// The modal combination of an earthquake run: the result case of the run,
// then member by member (or joint by joint) the responses of the selected
// mode shapes, combined over the modes and the earthquake directions into
// peak values and stored as the case's rows.
//
// The modal amplitude of mode i in direction d is A = Gamma(i, d) S(i, d) c,
// c turning the spectral ordinate into a spectral displacement: 1 for a
// displacement spectrum, 1/omega for a velocity spectrum, 1/omega^2 for an
// acceleration spectrum.  A mode of frequency 0 has no such amplitude under
// a velocity or acceleration spectrum: it is left out of that direction
// (reported).  For joints the amplitude is multiplied by the motion factor
// of the output: 1, omega or omega^2.
//
// CQC and APIC visit every ordered pair of modes; a pair whose coefficients
// are all below 0.1 is skipped before the second mode's responses are read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "ds/src/dsdyn.h"
#include "ds/src/dsjjjj.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/quake/quake.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::quake {

// ---- correlation and methods --------------------------------------------------------

void CQCCOR(float wi, float wj, float xii, float xij, float& rho) {
  if (std::fabs(wi - wj) <= 1e-8f) {
    rho = 1.0f;
    return;
  }
  const float w = wi + wj, s = xii + xij, dw = wi - wj;
  rho = 2.0f * std::sqrt(xii * xij) * (w * w * s + (wi * wi - wj * wj) * (xii - xij)) /
        (4.0f * dw * dw + s * s * w * w);
}

ModalCombination::ModalCombination(std::string_view method, std::size_t m) : m_(m) {
  const std::string_view t = strlib::Trimmed(method);
  kind_ = t == "SRSS" ? Kind::Srss
          : t == "ABS" ? Kind::Abs
          : t == "NRL" ? Kind::Nrl
          : t == "CQC" ? Kind::Cqc
          : t == "APIC" ? Kind::Apic
                        : Kind::None;
  q_.assign(m, 0.0f);
  max_.assign(m, 0.0f);
  for (auto& d : dir_) d.assign(m, 0.0f);
}

void ModalCombination::addMode(std::span<const float, 3> amp, std::span<const float> r) {
  const std::size_t m = std::min(m_, r.size());
  for (std::size_t k = 0; k < m; ++k)
    for (std::size_t d = 0; d < 3; ++d) {
      if (amp[d] == 0.0f) continue;
      const float t = amp[d] * r[k];
      switch (kind_) {
        case Kind::Srss: q_[k] += t * t; break;
        case Kind::Abs: q_[k] += std::fabs(t); break;
        case Kind::Nrl:
          // A term equal to the largest so far goes into the sum: the
          // earlier one stays the largest.
          if (std::fabs(t) <= max_[k]) {
            q_[k] += t * t;
          } else {
            q_[k] += max_[k] * max_[k];
            max_[k] = std::fabs(t);
          }
          break;
        default: break;
      }
    }
}

void ModalCombination::addPair(std::span<const float, 3> rho, std::span<const float, 3> ampI,
                               std::span<const float, 3> ampJ, std::span<const float> ri,
                               std::span<const float> rj) {
  const std::size_t m = std::min({m_, ri.size(), rj.size()});
  for (std::size_t d = 0; d < 3; ++d) {
    if (!(rho[d] >= 0.1f)) continue;
    for (std::size_t k = 0; k < m; ++k) {
      const float t = rho[d] * ampI[d] * ampJ[d] * ri[k] * rj[k];
      if (kind_ == Kind::Cqc) q_[k] += t;
      if (kind_ == Kind::Apic) dir_[d][k] += t;
    }
  }
}

void ModalCombination::result(std::span<float> out) const {
  const std::size_t m = std::min(m_, out.size());
  for (std::size_t k = 0; k < m; ++k) {
    float v = 0.0f;
    switch (kind_) {
      case Kind::Srss: v = std::sqrt(q_[k]); break;
      case Kind::Abs: v = q_[k]; break;
      case Kind::Nrl: v = std::sqrt(std::fabs(q_[k])) + max_[k]; break;
      case Kind::Cqc: v = std::sqrt(std::fabs(q_[k])); break;
      case Kind::Apic: v = std::sqrt(std::fabs(dir_[0][k] + dir_[1][k] + dir_[2][k])); break;
      case Kind::None: break;
    }
    out[k] = v;
  }
}

namespace {

constexpr std::string_view kDirections[3] = {"X", "Y", "Z"};

// ---- the result case ----------------------------------------------------------------

struct QuakeCase {
  std::int32_t rec = -1, rif = 0, irs = 0;
};

// Creates the result case of run NAME, marks its results as kept in the
// directory current at entry and appends it to the current load set.
// STATUS -1 when a case of that name exists (reported by KVMANR).
QuakeCase CreateCase(std::string_view name, std::string_view text, std::int32_t& status) {
  QuakeCase qc;
  dbx::DirGuard guard;
  qc.rif = -guard.saved();
  guard.set(1);
  std::string txt = strlib::Padded(text, 72), lim = "QUAKE ";
  std::int32_t cpx = 0, ncase = 0;
  float factor = 1.7f;
  access::KVMANR("CREATE", strlib::Padded(name, 8), txt, cpx, lim, factor, ncase, status);
  if (status != 0) return qc;
  qc.rec = dbx::FindByName(dbx::Resolve("RES.NAM"), strlib::Padded(name, 8));
  qc.irs = -qc.rec;
  std::string casename(8, ' ');
  access::RESDAT("PUT", qc.rec, lim, factor, cpx, casename);
  dbx::PutInt(dbx::Resolve("RES.RIF"), qc.rec, qc.rif);
  dbx::PutInt(dbx::Resolve("RES.IRS"), qc.rec, qc.irs);
  dbx::PutInt(dbx::Resolve("RES.CAL"), qc.rec, 10);
  strlib::FText<16> loadset;
  setlb::DAGETC("LOADSET", loadset.span());
  const std::int32_t lst = dbx::FindByName(dbx::Resolve("LST.NAM"), loadset.view());
  if (lst > 0) {
    const dbx::Fld lrec = dbx::Resolve("LST.REC");
    std::int32_t one = 1, r = qc.rec;
    ds::DEDYIA(ds::JAPP, lrec.tab, lst, lrec.fld, 0, one, std::span<std::int32_t>(&r, 1));
  }
  return qc;
}

// The result case of a combination that failed part-way: its rows, its
// place in the load sets and its record are removed, so that no later
// check works on incomplete results and the run can be repeated.
void RemoveCase(const QuakeCase& qc, std::string_view name) {
  dbx::DirGuard guard;
  guard.set(-qc.rif);
  for (std::string_view table : {"FRC", "DIS", "VEL", "ACC"}) {
    const dbx::Fld key = dbx::Resolve(std::string(table) + ".KEY");
    if (!key.ok()) continue;
    std::vector<std::int32_t> rows;
    std::int32_t cursor = -1;
    for (std::int32_t r = dbx::NextRecord(dbx::Fld{}, key.tab, cursor); r > 0;
         r = dbx::NextRecord(dbx::Fld{}, key.tab, cursor))
      if (dbx::GetPair(key, r, 0)[0] == qc.irs) rows.push_back(r);
    for (std::int32_t r : rows) ds::DSRECD(key.tab, r);
  }
  guard.set(1);
  const dbx::Fld lrec = dbx::Resolve("LST.REC");
  std::int32_t cursor = -1;
  for (std::int32_t l = dbx::NextRecord(dbx::Fld{}, lrec.tab, cursor); l > 0;
       l = dbx::NextRecord(dbx::Fld{}, lrec.tab, cursor)) {
    std::vector<std::int32_t> recs = dbx::GetDynInts(lrec, l);
    const auto end = std::remove(recs.begin(), recs.end(), qc.rec);
    if (end == recs.end()) continue;
    recs.erase(end, recs.end());
    dbx::PutDynInts(lrec, l, recs);
  }
  ds::DERECD(dbx::Resolve("RES").tab, qc.rec);
  access::ResultsCacheReset();
  notika::MSGPUT("Loadcase $$$$$$$$ of the failed earthquake check is deleted.");
  notika::MSGFTX(strlib::Padded(name, 8));
  notika::MSGUSE(1);
}

// ---- modal amplitudes ---------------------------------------------------------------

// A(i, d) for every mode and direction, times the motion factor of MOTION
// (0 members, 1 displacement, 2 velocity, 3 acceleration).
std::vector<std::array<float, 3>> Amplitudes(const QuakeTables& t, std::int32_t motion) {
  std::vector<std::array<float, 3>> a(static_cast<std::size_t>(std::max(t.n, 0)));
  for (std::int32_t i = 1; i <= t.n; ++i) {
    const float w = t.omega(i);
    const float m = motion == 2 ? w : motion == 3 ? w * w : 1.0f;
    for (std::int32_t d = 1; d <= 3; ++d) {
      if (!t.active(d)) continue;
      const std::string_view kind = t.spcKind[static_cast<std::size_t>(d - 1)].trimmed();
      const float g = t.gamma(i, d) * t.s(i, d);
      float c = 1.0f;
      if (kind != "DISPLACEMENT") {
        if (w == 0.0f) {
          if (g != 0.0f) {
            notika::MSGPUT("Mode $$$$ has frequency 0: it contributes nothing");
            notika::MSGFIN(i);
            notika::MSGPUT("in direction $ of the earthquake check.");
            notika::MSGFTX(kDirections[d - 1]);
            notika::MSGUSE(1);
          }
          continue;
        }
        c = kind == "VELOCITY" ? 1.0f / w : 1.0f / (w * w);
      }
      a[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(d - 1)] = g * c * m;
    }
  }
  return a;
}

// ---- the mode loops -----------------------------------------------------------------

// The responses of one member or joint under one mode shape: R (M values),
// C the second array; the status of the read and the mode's name.
struct Response {
  std::vector<float> r, c;
  std::string mode = std::string(8, ' ');
};
using Reader = std::int32_t (*)(const void* ctx, std::int32_t rec, Response& out);

// Combines the responses of one object over the modes of the selection
// MODES into OUT.  A failed read closes the mode loops open and returns
// its status with the mode's name in FAILED.  LAST gets the second array
// as last read.
std::int32_t Combine(std::string_view modes, std::string_view method, const QuakeTables& t,
                     const std::vector<std::array<float, 3>>& amp, std::size_t m, Reader read,
                     const void* ctx, std::span<float> out, Response& last, bool& opened) {
  ModalCombination comb(method, m);
  std::int32_t st = 0;
  access::KSTMOD(modes, 1, st);
  opened = st != -1;
  if (!opened) return 0;
  Response ri, rj;
  std::int32_t i = 0;
  for (std::int32_t reci = -1;;) {
    access::MODSEL(reci);
    if (reci <= 0 || i >= t.n) break;
    ++i;
    if (const std::int32_t s = read(ctx, reci, ri); s != 0) {
      access::MODEND();
      last = ri;
      return s;
    }
    last.c = ri.c;
    const auto& ai = amp[static_cast<std::size_t>(i - 1)];
    if (!comb.pairs()) {
      comb.addMode(ai, ri.r);
      continue;
    }
    access::KSTMOD(modes, 2, st);
    if (st == -1) continue;
    std::int32_t j = 0;
    for (std::int32_t recj = -1;;) {
      access::MODSEL(recj);
      if (recj <= 0 || j >= t.n) break;
      ++j;
      std::array<float, 3> rho{};
      bool any = false;
      for (std::int32_t d = 1; d <= 3; ++d) {
        if (!t.active(d)) continue;
        float r = 0.0f;
        CQCCOR(t.omega(i), t.omega(j), t.xi(i, d), t.xi(j, d), r);
        rho[static_cast<std::size_t>(d - 1)] = r;
        any = any || r >= 0.1f;
      }
      if (!any) continue;
      if (const std::int32_t s = read(ctx, recj, rj); s != 0) {
        access::MODEND();
        access::MODEND();
        last = rj;
        return s;
      }
      comb.addPair(rho, ai, amp[static_cast<std::size_t>(j - 1)], ri.r, rj.r);
    }
    access::MODEND();
  }
  access::MODEND();
  comb.result(out);
  return 0;
}

// The positions of the member in hand and the reader of its forces.
struct MemberCtx {
  std::int32_t imem = 0, npos = 0;
  std::vector<std::int32_t> elems = std::vector<std::int32_t>(session::kMaxPositions, 0);
  std::vector<float> xi = std::vector<float>(session::kMaxPositions, 0.0f);
};
std::int32_t ReadForces(const void* ctx, std::int32_t rec, Response& out) {
  const MemberCtx& m = *static_cast<const MemberCtx*>(ctx);
  out.r.assign(static_cast<std::size_t>(6 * m.npos), 0.0f);
  out.c.assign(static_cast<std::size_t>(12 * m.npos), 0.0f);
  std::int32_t ical = 0, icpx = 0, st = 0;
  access::KVGRES(m.npos, m.elems, m.xi, m.imem, rec, ical, icpx, out.mode, out.r, out.c, st);
  return st;
}

struct JointCtx {
  std::int32_t node = 0;
};
std::int32_t ReadMotion(const void* ctx, std::int32_t rec, Response& out) {
  const JointCtx& j = *static_cast<const JointCtx*>(ctx);
  out.r.assign(6, 0.0f);
  out.c.assign(12, 0.0f);
  std::int32_t ical = 0, icpx = 0, st = 0;
  access::GTRES(j.node, rec, 1, ical, icpx, out.mode, out.r, out.c, st);
  return st;
}

void ReadFailure(std::string_view what, std::string_view mode, std::string_view tail) {
  notika::MSGPUT(what);
  notika::MSGPUT(tail);
  notika::MSGFTX(mode);
  notika::MSGPUT("Earthquake run check is terminated.");
  notika::MSGUSE(2);
}

// Which objects a combination walks and how it reads and stores them.
struct Walk {
  bool joints = false;
  std::int32_t motion = 0;
};

void Run(const Walk& w, std::string_view modes, std::string_view objects, std::string_view run,
         std::string_view text, std::string_view method, const QuakeTables& t,
         std::int32_t& status) {
  status = 0;
  const QuakeCase qc = CreateCase(run, text, status);
  if (status != 0) return;
  const auto amp = Amplitudes(t, w.motion);
  std::int32_t st = 0;
  access::MODSET(modes, "", 2, st);
  const std::int32_t mst = st;
  if (w.joints)
    access::JNTFST(objects, st);
  else
    access::MEMFST(objects, st);
  auto end = [&] { w.joints ? access::JNTEND() : access::MEMEND(); };
  if (mst == -1 || st == -1) return end();

  const dbx::Fld jint = dbx::Resolve("JNT.INT");
  for (;;) {
    std::int32_t rec = -1;
    w.joints ? access::JNTNXT(rec) : access::MEMNXT(rec);
    if (rec <= 0) break;
    MemberCtx mc;
    JointCtx jc;
    std::size_t m = 6;
    if (w.joints) {
      jc.node = dbx::GetInt(jint, rec);
    } else {
      mc.imem = rec;
      std::vector<float> rel(session::kMaxPositions, 0.0f);
      access::GTMPOS(rec, mc.npos, rel);
      mc.npos = std::clamp(mc.npos, 0, session::kMaxPositions);
      if (mc.npos == 0) continue;
      access::KVMPOS(rec, mc.npos, rel, mc.elems, mc.xi);
      m = static_cast<std::size_t>(6 * mc.npos);
    }
    std::vector<float> out(m, 0.0f);
    Response last;
    bool opened = false;
    const std::int32_t s =
        Combine(modes, method, t, amp, m, w.joints ? ReadMotion : ReadForces,
                w.joints ? static_cast<const void*>(&jc) : static_cast<const void*>(&mc), out,
                last, opened);
    if (!opened) return end();
    if (s != 0) {
      if (w.joints)
        ReadFailure("Error reading displacements from the Results Interface",
                    last.mode, "File for modeshape $$$$$$$$. Illegal motion type.");
      else
        ReadFailure("Error reading member forces from the Results Interface", last.mode,
                    "File for modeshape $$$$$$$$.");
      status = s;
      break;
    }
    last.c.resize(m * 2, 0.0f);
    if (w.joints)
      KVPBND(jc.node, w.motion, qc.rif, qc.irs, out, last.c, st);
    else
      KVPBLC(mc.npos, mc.elems, mc.xi, qc.rif, qc.irs, out, last.c, st);
    if (st != 0) {
      status = st;
      break;
    }
  }
  end();
  if (status != 0) RemoveCase(qc, run);
}

}  // namespace

void EQUMEM(std::string_view modes, std::string_view members, std::string_view run,
            std::string_view text, std::string_view method, std::string_view,
            const QuakeTables& t, std::int32_t& status) {
  Run(Walk{false, 0}, modes, members, run, text, method, t, status);
}

void EQUJNT(std::string_view modes, std::string_view joints, std::string_view run,
            std::string_view text, std::string_view method, std::string_view type,
            const QuakeTables& t, std::int32_t& status) {
  static constexpr std::string_view kMotions[3] = {"DISPLACEMENT", "VELOCITY", "ACCELERATION"};
  std::int32_t motion = 0;
  for (std::int32_t k = 0; k < 3; ++k)
    if (strlib::EqualFixed(type, kMotions[k])) motion = k + 1;
  if (motion == 0) {
    // The result case exists before the type is looked at, as it does
    // for every combination.
    status = 0;
    CreateCase(run, text, status);
    notika::MSGPUT("Unknown motion type $$$$$$$$$$$$$$$$$");
    notika::MSGFTX(type);
    notika::MSGUSE(3);
    notika::MSGSYS("EQUJNT");
  }
  Run(Walk{true, motion}, modes, joints, run, text, method, t, status);
}

}  // namespace kolvanter::quake
