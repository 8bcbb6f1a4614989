// The joint force print (PRIJFR, table REACTION) in its two kinds:
//
// - "REAC": at every selected joint the end forces of its members, turned
//   into common print axes (global, or a local system of an origin and two
//   points) at the phase "JOINT REAC PHASE", with the joint's sum and, per
//   load case, the total over the selected joints with the moments taken
//   about the origin of the print axes;
// - "FORCE": the section forces of each member at its end at each selected
//   joint, in the member's axes, per load case or as one summary row (or a
//   maximum and a minimum row) per member end over the load cases.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/resread.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::prints {

namespace {


struct JointForceFields {
  dbx::Cached memNam{"MEM.NAM"}, memCos{"MEM.COS"}, jntNam{"JNT.NAM"}, jntXyz{"JNT.XYZ"};
};
JointForceFields jointForceFields;

using Vec3 = std::array<float, 3>;

float Length(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The print axes: origin and the rows x, y, z of R.
struct PrintAxes {
  Vec3 origin{};
  std::array<Vec3, 3> rows{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  Vec3 Turn(const Vec3& v) const { return {Dot(rows[0], v), Dot(rows[1], v), Dot(rows[2], v)}; }
};

float DialogReal(std::string_view ident, float fallback) {
  float v = fallback;
  int st = 0;
  lorvix::XSGREA(ident, v, st);
  return st == 0 ? v : fallback;
}

// The local print axes of the dialog: false when the points are too close
// or in line.
bool LocalAxes(PrintAxes& a) {
  const Vec3 p0 = {DialogReal("X0", 0), DialogReal("Y0", 0), DialogReal("Z0", 0)};
  const Vec3 p1 = {DialogReal("X1", 1), DialogReal("Y1", 0), DialogReal("Z1", 0)};
  const Vec3 p2 = {DialogReal("X2", 0), DialogReal("Y2", 0), DialogReal("Z2", 1)};
  const Vec3 d1 = Minus(p1, p0), d2 = Minus(p2, p0);
  const float l1 = Length(d1), l2 = Length(d2);
  const float tol = 1.0e-4f * std::max(l1, 1.0e-4f);
  if (!(l1 > tol) || !(l2 > tol)) return false;
  const Vec3 x = {d1[0] / l1, d1[1] / l1, d1[2] / l1};
  const Vec3 u2 = {d2[0] / l2, d2[1] / l2, d2[2] / l2};
  if (!(Length(Cross(x, u2)) > tol)) return false;
  const float along = Dot(d2, x);
  Vec3 z = {d2[0] - along * x[0], d2[1] - along * x[1], d2[2] - along * x[2]};
  const float lz = Length(z);
  z = {z[0] / lz, z[1] / lz, z[2] / lz};
  a.origin = p0;
  a.rows = {x, Cross(z, x), z};
  return true;
}

void TwoLines(std::string_view first, std::string_view second) {
  notika::MSGPUT(first);
  notika::MSGPUT(second);
  notika::MSGUSE(1);
}

// The options of one print.
struct JointForceOptions {
  bool reaction = false;
  std::string format;
  std::int32_t summary = 0, component = 6, search = 1, alternative = 0, orient = 0;
  float phase = 0.0f;
  std::string load = std::string(8, ' ');
};

// One member end at a joint with its forces under one load case.
struct MemberEnd {
  std::int32_t member = 0, joint = 0, end = 0;
  std::string memberName, jointName, loadcase = std::string(8, ' ');
  std::int32_t cal = 0, cpx = 0, status = 0;
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
};

// The forces of END under load case IRES.
void ReadEnd(MemberEnd& e, std::int32_t ires) {
  JointForceFields& f = jointForceFields;
  e.memberName = dbx::GetText(f.memNam.get(), e.member, 8);
  e.jointName = dbx::GetText(f.jntNam.get(), e.joint, 8);
  const std::array<float, 1> rel = {e.end == 1 ? 0.0f : 1.0f};
  std::array<std::int32_t, 1> elem{};
  std::array<float, 1> xi{};
  access::KVMPOS(e.member, 1, rel, elem, xi);
  e.rf = {};
  e.cf = {};
  resultReaders.kvgres(1, elem, xi, e.member, ires, e.cal, e.cpx, e.loadcase, e.rf, e.cf, e.status);
}

// The print state of one load case of the reaction print.
struct ReactionSums {
  std::array<float, 6> joint{}, total{};
  std::string lastJoint, lastMember;
  std::string_view kind = "STA";
  int ends = 0;
};

// The contribution of member end E to the sums, and its row in "FULL".
bool AddReactionEnd(const JointForceOptions& o, const PrintAxes& axes, int table,
                    const MemberEnd& e, ReactionSums& sums, int nlin, int& s) {
  JointForceFields& f = jointForceFields;
  const std::vector<float> cos = dbx::GetReals(f.memCos.get(), e.member, 12);
  std::array<Vec3, 3> local{};
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t r = 0; r < 3; ++r)
      local[c][r] = 3 * c + r < cos.size() ? cos[3 * c + r] : 0.0f;
  const std::array<float, 3> sign = e.end == 1 ? std::array<float, 3>{-1, 1, -1}
                                               : std::array<float, 3>{1, -1, 1};
  // The vector of components V[base..base+2] along the member's axes, in
  // the print axes.
  const auto turned = [&](std::span<const float> v, std::size_t base) {
    Vec3 g{};
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t r = 0; r < 3; ++r) g[r] += sign[k] * v[base + k] * local[k][r];
    return axes.Turn(g);
  };
  std::array<float, 6> g{}, p{}, v{};
  std::array<float, 12> gc{};
  for (std::size_t part = 0; part < 2; ++part) {
    const Vec3 force = turned(e.rf, 3 * part);
    const Vec3 cr = turned(e.cf, 3 * part), ci = turned(e.cf, 6 + 3 * part);
    for (std::size_t k = 0; k < 3; ++k) {
      g[3 * part + k] = force[k];
      gc[3 * part + k] = cr[k];
      gc[6 + 3 * part + k] = ci[k];
    }
  }
  p[0] = o.phase;
  stress::PRIALT("Onephase", e.cpx, g, gc, v, p);
  Vec3 at{};
  {
    const std::vector<float> xyz = dbx::GetReals(f.jntXyz.get(), e.joint, 3);
    for (std::size_t k = 0; k < 3 && k < xyz.size(); ++k) at[k] = xyz[k];
  }
  const Vec3 pos = axes.Turn(Minus(at, axes.origin));
  for (std::size_t k = 0; k < 6; ++k) {
    sums.joint[k] += v[k];
    sums.total[k] += v[k];
  }
  sums.total[3] += v[2] * pos[1] - v[1] * pos[2];
  sums.total[4] += v[0] * pos[2] - v[2] * pos[0];
  sums.total[5] += v[1] * pos[0] - v[0] * pos[1];
  if (o.format != "FULL") return true;
  zentax::PTRESV(table, nlin, 1, s);
  std::array<float, 6> phases{};
  phases.fill(o.phase);
  std::int32_t st = 0;
  prints::REALIN(sums.ends, o.orient, "REAC", 0, o.alternative, "", table, e.jointName, e.loadcase,
               e.memberName, frame::ResultKind(e.cpx), v, phases, st);
  if (st != 0) s = 1;
  return st == 0 && !frame::Stopped();
}

// Ends the joint whose last member end has been added: its sum row and
// separators.  False when the print ends.
bool FinishJoint(const JointForceOptions& o, int table, const std::string& lc, ReactionSums& sums,
                 int nlin, int& s) {
  const std::string separator(o.orient == 1 ? 94 : 76, '-');
  const bool several = sums.ends > 1;
  bool going = true;
  if (o.format == "FULL" && several) going = !frame::Line(table, separator, s);
  if (going && (o.format == "BRIEF" || (o.format == "FULL" && several))) {
    zentax::PTRESV(table, nlin, 1, s);
    std::array<float, 6> phases{};
    phases.fill(o.phase);
    std::int32_t st = 0;
    prints::REALIN(1, o.orient, "REAC", 0, o.alternative, "", table, sums.lastJoint, lc,
                 several ? std::string("Sum") : sums.lastMember, sums.kind, sums.joint, phases, st);
    if (st != 0) s = 1;
    going = st == 0 && !frame::Stopped();
  }
  if (going && o.format == "FULL")
    going = !frame::Line(table, separator, s) && !frame::Line(table, " ", s);
  sums.joint = {};
  sums.ends = 0;
  return going;
}

// The total of one load case of the reaction print.
bool TotalRows(const JointForceOptions& o, int table, const std::string& lc, ReactionSums& sums,
               bool firstTitle, int nlin, int& s) {
  const bool total = o.format == "TOTAL";
  zentax::PTRESV(table, nlin + (total ? 0 : 3), 1, s);
  if (frame::Stopped()) return false;
  if (o.format == "BRIEF" && frame::Line(table, " ", s)) return false;
  if (!total || firstTitle) {
    const std::string_view title =
        o.orient == 1
            ? "-------- Total sum of unbalanced forces and resulting moments in selected joints -------------"
            : "-- Total sum of unbalanced forces and resulting moments in selected joints -";
    if (frame::Line(table, title, s)) return false;
  }
  std::array<float, 6> phases{};
  phases.fill(o.phase);
  std::int32_t st = 0;
  prints::REALIN(1, o.orient, "REAC", 0, o.alternative, "", table, "Selected", lc, "Total",
               sums.kind, sums.total, phases, st);
  if (st != 0) {
    s = 1;
    return false;
  }
  if (frame::Stopped()) return false;
  if (!total && (frame::Line(table, std::string(o.orient == 1 ? 94 : 76, '='), s) ||
                 frame::Line(table, " ", s)))
    return false;
  sums.total = {};
  return true;
}

// The held row of the summary of one member end.
struct HeldRow {
  bool set = false;
  float extreme = 0.0f;
  std::string loadcase = std::string(8, ' ');
  std::string_view kind = "STA";
  std::array<float, 6> values{}, phases{}, max{}, min{}, maxPhase{}, minPhase{};
};

// The summary of the member end E over the load cases, starting with
// load case IRES (which has forces for it).  False when the print ends.
bool SummaryOfEnd(const JointForceOptions& o, int table, MemberEnd e, std::int32_t ires,
                  int nmemj, int& s) {
  const bool maxMin = o.search == 4 || o.search == 5;
  const std::size_t comp = static_cast<std::size_t>(o.component - 1);
  HeldRow h;
  for (bool first = true;; first = false) {
    if (!first) {
      access::RESNXT(ires);
      if (ires == -1) break;
      ReadEnd(e, ires);
      if (e.status < 0) {
        s = 1;
        return false;
      }
    }
    if (e.status == 2 || e.cal == 1) continue;
    const std::int32_t cpx = e.cal == 10 ? 4 : e.cpx;
    const std::string_view kind = maxMin ? "STA" : frame::ResultKind(cpx);
    std::array<float, 6> v{}, p{};
    p[0] = static_cast<float>(o.component);
    p[1] = static_cast<float>(o.search);
    stress::PRIALT(cpx == 0 ? "Maximum" : "Summary", cpx, e.rf, e.cf, v, p);
    if (maxMin) {
      for (std::size_t j = 0; j < 6; ++j) {
        std::array<float, 6> hi = v, lo = v, php{}, phl{};
        if (cpx != 0) {
          php[0] = phl[0] = static_cast<float>(j + 1);
          php[1] = 3.0f;
          phl[1] = 2.0f;
          stress::PRIALT("Summary", cpx, e.rf, e.cf, hi, php);
          stress::PRIALT("Summary", cpx, e.rf, e.cf, lo, phl);
        }
        if (!h.set || hi[j] > h.max[j]) {
          h.max[j] = hi[j];
          h.maxPhase[j] = php[j];
        }
        if (!h.set || lo[j] < h.min[j]) {
          h.min[j] = lo[j];
          h.minPhase[j] = phl[j];
        }
      }
      h.set = true;
      continue;
    }
    const float c = v[comp];
    bool take = !h.set;
    if (h.set) {
      if (o.search == 2) take = c < h.extreme;
      else if (o.search == 3) take = c > h.extreme;
      else take = std::fabs(c) >= std::fabs(h.extreme);
    }
    if (take) {
      h.set = true;
      h.extreme = c;
      h.loadcase = e.loadcase;
      h.kind = kind;
      h.values = v;
      h.phases = p;
    }
  }
  if (h.set) {
    const int lines = maxMin ? 2 * o.orient : (h.kind == "STA" ? o.orient : o.orient + 1);
    zentax::PTRESV(table, std::max(lines, 1), 1, s);
    std::int32_t st = 0;
    if (maxMin) {
      prints::REALIN(nmemj, o.orient, "FORCE", o.summary, o.alternative, "", table, e.jointName,
                   "Maximum", e.memberName, "STA", h.max, h.maxPhase, st);
      if (st == 0 && !frame::Stopped())
        prints::REALIN(2, o.orient, "FORCE", o.summary, o.alternative, "", table, "        ",
                     "Minimum", "        ", "STA", h.min, h.minPhase, st);
    } else {
      prints::REALIN(nmemj, o.orient, "FORCE", o.summary, o.alternative, "", table, e.jointName,
                   h.loadcase, e.memberName, h.kind, h.values, h.phases, st);
    }
    if (st != 0) {
      s = 1;
      return false;
    }
    if (frame::Stopped()) return false;
  }
  access::RESEND();
  return true;
}

}  // namespace

void PRIJFR(std::string_view type, std::string_view format, int& istat) {
  istat = 0;
  JointForceOptions o;
  o.reaction = strlib::Trimmed(type) == "REAC";
  o.format = std::string(strlib::Trimmed(format));
  setlb::DAGEIC("RESULT SUM OPTION", o.summary);
  setlb::DAGEIC("RESULT FORCE COMP", o.component);
  setlb::DAGEIC("RESULT FORCE SEARCH", o.search);
  setlb::DAGEIC("PRINT ALTERNATIVE", o.alternative);
  float degrees = 0.0f;
  setlb::DAGERC("JOINT REAC PHASE", degrees);
  o.phase = degrees * numlb::kPiSingle / 180.0f;
  if (o.reaction) o.summary = 0;
  // The dialog offers the six components and the five searches; any other
  // stored value is taken as the first.
  if (o.component < 1 || o.component > 6) o.component = 1;
  if (o.search < 1 || o.search > 5) o.search = 1;

  int s = 0;
  zentax::PTRLIN();
  setlb::DAGEIC("PRINT ORIENT", o.orient);
  std::string tname(8, ' ');
  int table = 0;
  std::int32_t st = 0;
  prints::REATAB(o.orient, 3, o.summary, o.component, o.search, type, tname, table, st);
  if (frame::Stopped()) return;

  int gst = 0;
  access::GTTXTR("Load", o.load, gst);
  if (gst != 0) o.load = " CURRENT";
  std::int32_t ls = 0;
  access::RESFST(o.load, ls);
  if (ls == -1) {
    TwoLines("No load cases selected.", "Print of forces terminated");
    access::RESEND();
    istat = 1;
    return;
  }
  PrintAxes axes;
  if (o.reaction) {
    TwoLines("Note that node loads applied to fixed joints",
             "are not included in sum of reaction forces.");
    strlib::FText<21> alt;
    int ast = 0;
    lorvix::XSGALT("Axes", alt.span(), ast);
    if (alt.str() == "Local" && !LocalAxes(axes)) {
      TwoLines("Local coordinate system not defined", "Print of forces terminated");
      access::RESEND();
      istat = 1;
      return;
    }
  }
  // The print is of the joints selected: without a selection of joints
  // (the iterator says why) there is nothing it could print.
  std::int32_t js = 0;
  access::JNTFST(" CURRENT", js);
  access::JNTEND();
  if (js == -1) {
    TwoLines("No joints selected.", "Print of forces terminated");
    access::RESEND();
    istat = 1;
    return;
  }

  bool going = true, contributed = false, firstTitle = true;
  const bool summary = !o.reaction && o.summary > 0;
  for (std::int32_t ires = 0; going;) {
    access::RESNXT(ires);
    if (ires == -1) break;
    ReactionSums sums;
    bool firstOfCase = true;
    int nlin = o.orient;
    std::string lc(8, ' ');
    std::int32_t joint = -1, previous = 0, member = 0, end = 0, status = 0;
    strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
    int nmemj = 0;
    for (;;) {
      access::GTJMPR("     ALL", " CURRENT", member, memberOpen, joint, jointOpen, end, status);
      const bool exhausted = joint == -1 || end == 0;
      if ((exhausted || joint != previous) && previous != 0) {
        if (o.reaction && !firstOfCase && !(going = FinishJoint(o, table, lc, sums, nlin, s))) break;
        nmemj = 0;
        sums.ends = 0;
      }
      if (exhausted) break;
      previous = joint;
      ++nmemj;
      ++sums.ends;
      MemberEnd e;
      e.member = member;
      e.joint = joint;
      e.end = end;
      ReadEnd(e, ires);
      if (e.status < 0) {
        s = 1;
        going = false;
        break;
      }
      if (e.status == 2 || e.cal == 1) continue;
      firstOfCase = false;
      lc = e.loadcase;
      const std::string_view kind = frame::ResultKind(e.cpx);
      nlin = kind == "STA" ? o.orient : o.orient + 1;
      nlin = std::max(nlin, 1);
      sums.kind = kind;
      sums.lastJoint = e.jointName;
      sums.lastMember = e.memberName;
      if (o.reaction) {
        if (!(going = AddReactionEnd(o, axes, table, e, sums, nlin, s))) break;
      } else if (summary) {
        if (!(going = SummaryOfEnd(o, table, e, ires, nmemj, s))) break;
        access::RESFST(o.load, ls);
        ires = 0;
        access::RESNXT(ires);
        if (ires == -1) break;
      } else {
        zentax::PTRESV(table, nlin, 1, s);
        std::array<float, 6> v{}, p{};
        stress::PRIALT("Maximum", e.cpx, e.rf, e.cf, v, p);
        std::int32_t rst = 0;
        prints::REALIN(nmemj, o.orient, "FORCE", 0, o.alternative, "", table, e.jointName,
                     e.loadcase, e.memberName, kind, v, p, rst);
        if (rst != 0) s = 1;
        if (!(going = rst == 0 && !frame::Stopped())) break;
      }
    }
    if (strlib::IsTrue(jointOpen) && !(joint == -1 || end == 0)) access::JNTEND();
    if (!going) break;
    if (firstOfCase) continue;
    contributed = true;
    if (summary) break;
    if (o.reaction) {
      if (!(going = TotalRows(o, table, lc, sums, firstTitle, nlin, s))) break;
      firstTitle = false;
    }
  }
  access::RESEND();
  if (going && !contributed)
    TwoLines("No forces found for selected joints", "Print table terminated");
  if (s != 0) istat = 1;
}

}  // namespace kolvanter::prints
