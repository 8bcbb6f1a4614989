// The joint motion print (PRIDVA: displacements, velocities,
// accelerations or support reactions of the selected joints, table FORCES)
// and the support reaction print with its load sums (PRIREA, table
// SUPREA).
//
// Both walk joints and load cases over the joint result reader and turn
// the stored static and complex parts into six printed values and six
// phases through the print alternatives.  A dynamic ("DYN") or static plus
// complex ("COM") load case gets the amplitude mark "A" in column D and a
// second row "P" with each phase in whole degrees, centred in ten
// characters.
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
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace {

using frame::Field;
using frame::Left;

// The single phase of an empty "PHASE ANGLES" list.
constexpr float kNoPhaseAngle = 11.0f;
constexpr int kReactionKind = 4;

// The field handles of the joint prints, resolved again when the current
// directory changes.
struct MotionFields {
  dbx::Cached nam{"JNT.NAM"}, num{"JNT.INT"}, xyz{"JNT.XYZ"};
};
MotionFields motionFields;

// The row code of a complex kind: "DYN" and "COM" are printed as
// amplitude and phase, every other kind as static values.
std::string_view RowCode(std::int32_t cpx) {
  if (cpx == 1) return "DYN";
  if (cpx == 2) return "COM";
  return "STA";
}
bool Dynamic(std::string_view code) { return code != "STA"; }

int WholeDegrees(float phase) {
  return static_cast<int>(std::lround(phase * 180.0f / numlb::kPiSingle));
}

// PHASES in whole degrees, centred in ten characters, as free text into
// fields FIRST to FIRST + COUNT - 1 of the record.
void PutPhaseCells(int table, int first, std::span<const float> phases, int& s) {
  for (std::size_t c = 0; c < phases.size(); ++c) {
    std::array<char, 10> text{};
    int used = 0;
    strlib::TXTINT(WholeDegrees(phases[c]), "Centered", text, 10, used);
    zentax::PTPFTX(table, 1, first + static_cast<int>(c), std::string_view(text.data(), text.size()),
                   1, s);
  }
}

// Writes the record; true when the user stopped.
bool WriteRow(int table, int& s) {
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// A value row: JOINT (fields 1), LOADCASE (2), the mark of CODE (3) and
// six VALUES (4 to 9); then, when the code is dynamic and PHASEROW is set,
// the phase row.  True when the user stopped.
bool ValueRows(int table, std::string_view joint, std::string_view loadcase, std::string_view code,
               std::span<const float> values, std::span<const float> phases, bool phaseRow,
               int& s) {
  zentax::PTPCVA(table, 1, 1, Left(joint), s);
  zentax::PTPCVA(table, 1, 2, Left(loadcase), s);
  if (Dynamic(code)) zentax::PTPCVA(table, 1, 3, "A", s);
  for (std::size_t c = 0; c < values.size(); ++c)
    zentax::PTPRVA(table, 1, 4 + static_cast<int>(c), values[c], s);
  if (WriteRow(table, s)) return true;
  if (!Dynamic(code) || !phaseRow) return false;
  zentax::PTPCVA(table, 1, 3, "P", s);
  PutPhaseCells(table, 4, phases, s);
  return WriteRow(table, s);
}

// ---- PRIDVA ------------------------------------------------------------------------

constexpr std::string_view kMotionTitles[4] = {"DISPLACEMENT", "VELOCITY", "ACCELERATION",
                                               "SUPPORT REACTIONS"};
constexpr std::string_view kMotionWords[4] = {"Displacement", "Velocity", "Acceleration", "Force"};
constexpr std::string_view kMotionHeadings[6] = {"X", "Y", "Z", "RX", "RY", "RZ"};
constexpr std::string_view kReactionHeadings[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
constexpr std::string_view kAxes[3] = {"X", "Y", "Z"};

// The options of one PRIDVA print after the forcing rules.
struct MotionOptions {
  int mode = 1;
  std::int32_t summary = 0, component = 1, search = 1, tablePhase = 0, alternative = 0,
               present = 0;
  std::vector<float> angles;
};

MotionOptions ReadMotionOptions(int mode) {
  MotionOptions o;
  o.mode = mode;
  setlb::DAGEIC("REACTION SUM OPTION", o.summary);
  setlb::DAGEIC("REACTION FORCE COMP", o.component);
  setlb::DAGEIC("REACTION FORCE SEARCH", o.search);
  setlb::DAGEIC("REACTION TABLE PHA", o.tablePhase);
  setlb::DAGEIC("PRINT ALTERNATIVE", o.alternative);
  setlb::DAGEIC("RESULT DISPL PRES", o.present);
  if (mode != kReactionKind) o.summary = o.tablePhase = 0;
  if (o.summary > 0) o.tablePhase = 0;
  if (mode == kReactionKind) o.present = 0;
  // The dialog offers the searches 1 to 3 and the six components; any
  // other stored value is taken as the first.
  if (o.search < 1 || o.search > 3) o.search = 1;
  if (o.component < 1 || o.component > 6) o.component = 1;
  if (mode == kReactionKind && o.tablePhase != 0) {
    std::array<float, session::kMaxPhases> a{};
    std::int32_t n = 0, st = 0;
    setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, a, st);
    n = std::clamp(n, 0, session::kMaxPhases);
    o.angles.assign(a.begin(), a.begin() + n);
    if (o.angles.empty()) o.angles.push_back(kNoPhaseAngle);
  }
  return o;
}

// The heading of the searched component of the reaction summary.
std::string SummaryHeading(std::string_view name, std::int32_t search) {
  if (search == 2) return std::string(name) + "min";
  if (search == 3) return std::string(name) + "max";
  return "|" + std::string(name) + "|max";
}

void DefineMotionTable(const MotionOptions& o, int& table, int& s) {
  const bool reaction = o.mode == kReactionKind;
  const std::string_view word = kMotionWords[o.mode - 1];
  std::vector<std::string> headings, texts;
  for (int c = 0; c < 6; ++c) {
    headings.emplace_back(reaction ? kReactionHeadings[c] : kMotionHeadings[c]);
    if (c < 3)
      texts.push_back(std::string(word) + " in " + std::string(kAxes[c]) + "-direction");
    else
      texts.push_back((reaction ? "Moment about the " : "Rotation about the ") +
                      std::string(kAxes[c - 3]) + "-axis");
  }
  if (reaction && o.summary > 0)
    headings[static_cast<std::size_t>(o.component - 1)] =
        SummaryHeading(kReactionHeadings[o.component - 1], o.search);
  std::vector<Field> fields = {
      {1, "Joint", "Name of joint", "A", 8, 0},
      {2, "Loadcase", "Name of loadcase", "A", 8, 0},
      {3, "D", "Ident of dynamic part, A/P: Amplitude/Phase (degrees)", "A", 1, 0}};
  const int values = o.present == 2 ? 3 : 6;
  for (int c = 0; c < values; ++c)
    fields.push_back({4 + c, headings[static_cast<std::size_t>(c)],
                      texts[static_cast<std::size_t>(c)], "E", 12, 5});
  if (o.present == 2) fields.push_back({7, "Tot", "Total displacement (vector)", "E", 12, 5});
  frame::DefineTable("FORCES", kMotionTitles[o.mode - 1], fields, table, s);
}

// What PRIDVA keeps per joint and per print.
struct Extreme {
  bool set = false;
  float value = 0.0f;
  std::string loadcase = std::string(8, ' ');
  std::string_view code = "STA";
  std::array<float, 6> values{}, phases{};
};
struct Largest {
  float total = 0.0f;
  std::string joint = std::string(8, ' '), loadcase = std::string(8, ' ');
  std::string_view code = "STA";
  float phase = 0.0f;
  std::array<float, 3> values{};
};

// Whether V becomes the summary's extreme instead of the one so far.
bool NewExtreme(const Extreme& e, float v, std::int32_t search) {
  if (!e.set) return true;
  if (search == 2) return v < e.value;
  if (search == 3) return v > e.value;
  return std::fabs(v) >= std::fabs(e.value);  // a tie goes to the later load case
}

// The joint row of "RESULT DISPL PRES" 2 (and the print's largest): fields
// 4 to 6 the translations, 7 the total.
bool TotalRow(int table, std::string_view first, const Largest& l, bool phaseRow, int& s) {
  zentax::PTPCVA(table, 1, 1, Left(first), s);
  zentax::PTPCVA(table, 1, 2, Left(l.loadcase), s);
  if (Dynamic(l.code)) zentax::PTPCVA(table, 1, 3, "A", s);
  for (std::size_t c = 0; c < 3; ++c)
    zentax::PTPRVA(table, 1, 4 + static_cast<int>(c), l.values[c], s);
  zentax::PTPRVA(table, 1, 7, l.total, s);
  if (WriteRow(table, s)) return true;
  if (!phaseRow || !Dynamic(l.code)) return false;
  zentax::PTPCVA(table, 1, 3, "P", s);
  const std::array<float, 1> p{l.phase};
  PutPhaseCells(table, 7, p, s);
  return WriteRow(table, s);
}

}  // namespace

void PRIDVA(int mode, int& istat) {
  istat = 0;
  if (mode < 1 || mode > 4) {
    istat = 1;
    return;
  }
  int s = 0;
  const MotionOptions o = ReadMotionOptions(mode);
  int table = 0;
  DefineMotionTable(o, table, s);
  if (frame::OpenRecordTable(table, 2, s)) return;

  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  MotionFields& f = motionFields;
  const bool reaction = mode == kReactionKind;
  const bool phaseRow = o.alternative == 0;
  Largest printLargest;
  bool stop = false, failed = false;
  for (std::int32_t jrec = 0; !stop && !failed;) {
    access::JNTNXT(jrec);
    if (jrec == -1) break;
    const std::string joint = dbx::GetText(f.nam.get(), jrec, 8);
    const std::int32_t inode = dbx::GetInt(f.num.get(), jrec);
    Extreme extreme;
    bool withResults = false;
    std::array<float, 6> kept{};
    Largest jointLargest;
    jointLargest.joint = joint;
    std::int32_t lst = 0;
    access::RESFST("        ", lst);
    if (lst == -1) {
      failed = true;
      break;
    }
    for (std::int32_t ires = 0; !stop && !failed;) {
      access::RESNXT(ires);
      if (ires == -1) break;
      std::array<float, 6> r{}, v{}, p{};
      std::array<float, 12> c{};
      std::int32_t cal = 0, cpx = 0, rs = 0;
      std::string lc(8, ' ');
      resultReaders.gtres(inode, ires, mode, cal, cpx, lc, r, c, rs);
      if (rs == 1 && (mode == 1 || mode == kReactionKind)) continue;
      if (rs != 0) {
        failed = true;
        break;
      }
      if (o.summary > 0) withResults = true;
      const std::string_view code = RowCode(cpx);
      const bool twoLines = cpx == 1 || cpx == 2;
      const int lines = o.present != 0 || o.summary > 0 ? 1 : twoLines ? 2 : 1;
      zentax::PTRESV(table, lines, 1, s);
      if (o.summary > 0) {
        if (twoLines) {
          p[0] = static_cast<float>(o.component);
          p[1] = static_cast<float>(o.search);
        }
        stress::PRIALT(twoLines ? "Summary" : "Maximum", cpx, r, c, v, p);
        const float value = v[static_cast<std::size_t>(o.component - 1)];
        if (NewExtreme(extreme, value, o.search)) {
          extreme.set = true;
          extreme.value = value;
          extreme.loadcase = lc;
          extreme.code = code;
          extreme.values = v;
          extreme.phases = p;
        }
        continue;
      }
      // The presentations of one load case: one pass, or one per phase
      // angle for a dynamic reaction printed at each angle.
      const bool perAngle = twoLines && o.present != 2 && o.tablePhase != 0;
      const std::size_t passes = perAngle ? o.angles.size() : 1;
      for (std::size_t a = 0; a < passes && !stop; ++a) {
        std::string_view alt = "Maximum";
        if (twoLines && o.present == 2) alt = "Dispmax";
        if (perAngle) {
          alt = "Onephase";
          p[0] = o.angles[a];
        }
        stress::PRIALT(alt, cpx, r, c, v, p);
        if (o.present == 0) {
          stop = ValueRows(table, joint, lc, code, v, p, phaseRow, s);
        } else if (o.present == 1) {
          for (std::size_t k = 0; k < 6; ++k)
            if (std::fabs(v[k]) > std::fabs(kept[k])) kept[k] = v[k];
        } else {
          const float total = veklib::MTNORM(3, std::span<const float>(v).first(3));
          if (total > jointLargest.total) {
            jointLargest.total = total;
            jointLargest.loadcase = lc;
            jointLargest.code = twoLines ? code : "STA";
            jointLargest.phase = p[0];
            std::copy_n(v.begin(), 3, jointLargest.values.begin());
            if (jointLargest.total > printLargest.total) printLargest = jointLargest;
          }
        }
      }
    }
    access::RESEND();
    if (stop || failed) break;
    if (o.present == 1) {
      stop = ValueRows(table, joint, "MAXCOMP", "STA", kept, kept, false, s);
    } else if (o.present == 2) {
      stop = TotalRow(table, joint, jointLargest, phaseRow, s);
    } else if (reaction && o.summary > 0 && withResults) {
      stop = ValueRows(table, joint, extreme.loadcase, extreme.code, extreme.values,
                       extreme.phases, phaseRow, s);
    }
  }
  if (!stop && !failed && o.present == 2) {
    zentax::PTPCVA(table, 1, 1, "Maximum", s);
    zentax::PTPCVA(table, 1, 2, "displ.:", s);
    if (!WriteRow(table, s)) TotalRow(table, printLargest.joint, printLargest, false, s);
  }
  access::JNTEND();
  if (failed || s != 0) istat = 1;
}

// ---- PRIREA ------------------------------------------------------------------------

namespace {

constexpr Field kReactionFields[] = {
    {1, "Joint", "Name of joint", "A", 8, 0},
    {2, "Loadcase", "Name of loadcase", "A", 8, 0},
    {3, "D", "Ident of dynamic part, A/P: Amplitude/Phase (degrees)", "A", 1, 0},
    {4, "FX", "Force in X-direction", "E", 12, 5},
    {5, "FY", "Force in Y-direction", "E", 12, 5},
    {6, "FZ", "Force in Z-direction", "E", 12, 5},
    {7, "MX", "Moment about the X-axis (wrt. origo for Loadsum)", "E", 12, 5},
    {8, "MY", "Moment about the Y-axis (wrt. origo for Loadsum)", "E", 12, 5},
    {9, "MZ", "Moment about the Z-axis (wrt. origo for Loadsum)", "E", 12, 5},
};

// Adds the reaction V of a joint at P into SUMS, the moments taken about
// the origin.
void AddReaction(std::span<const float> v, std::span<const float> p, std::array<float, 6>& sums) {
  const float x = p[0], y = p[1], z = p[2];
  sums[0] += v[0];
  sums[1] += v[1];
  sums[2] += v[2];
  sums[3] += v[3] - v[1] * z + v[2] * y;
  sums[4] += v[4] + v[0] * z - v[2] * x;
  sums[5] += v[5] - v[0] * y + v[1] * x;
}

// The name of load case IRES, as stored in the common directory.
std::string LoadCaseName(std::int32_t ires) {
  dbx::DirGuard guard;
  guard.set(1);
  return dbx::GetText(dbx::Resolve("RES.NAM"), ires, 8);
}

}  // namespace

void PRIREA(int& istat) {
  istat = 0;
  std::int32_t layout = 0;
  setlb::DAGEIC("SUPPORT REACTION PRINT", layout);
  if (layout == 1) {
    printRoutines.pridva(kReactionKind, istat);
    return;
  }
  float degrees = 0.0f;
  setlb::DAGERC("JOINT REAC PHASE", degrees);
  const float phase = degrees * numlb::kPiSingle / 180.0f;
  MotionFields& f = motionFields;

  int s = 0, table = 0;
  frame::DefineTable("SUPREA", "SUPPORT REACTIONS", kReactionFields, table, s);
  if (frame::OpenRecordTable(table, 2, s)) return;

  strlib::FText<8> name;
  int st = 0;
  access::GTTXTR("JntNam", name.span(), st);
  std::int32_t lst = 0;
  access::RESFST("        ", lst);
  if (lst == -1) {
    istat = 1;
    return;
  }
  bool failed = false, stop = false;
  // The row of the last joint printed, which the load sum follows.  A load
  // case without any joint row sums nothing and is static.
  std::string_view code = "STA";
  std::array<float, 6> phases{};
  for (std::int32_t ires = 0; !stop && !failed;) {
    access::RESNXT(ires);
    if (ires == -1) break;
    std::array<float, 6> sums{};
    std::int32_t jst = 0;
    access::JNTFST(name.view(), jst);
    if (jst == -1) {
      failed = true;
      break;
    }
    bool earthquake = false, printed = false;
    std::string lc = LoadCaseName(ires);
    for (std::int32_t jrec = 0;;) {
      access::JNTNXT(jrec);
      if (jrec == -1) break;
      const std::string joint = dbx::GetText(f.nam.get(), jrec, 8);
      const std::int32_t inode = dbx::GetInt(f.num.get(), jrec);
      const std::vector<float> xyz = dbx::GetReals(f.xyz.get(), jrec, 3);
      std::array<float, 3> at{};
      std::copy_n(xyz.begin(), std::min<std::size_t>(xyz.size(), 3), at.begin());
      std::array<float, 6> r{}, v{}, p{};
      std::array<float, 12> c{};
      std::int32_t cal = 0, cpx = 0, rs = 0;
      resultReaders.gtres(inode, ires, kReactionKind, cal, cpx, lc, r, c, rs);
      if (rs == 1 && cal == 10) {
        notika::MSGPUT("No reactions available for earthquake loadcase $$$$$$$$$$$$");
        notika::MSGFTX(lc);
        notika::MSGUSE(2);
        earthquake = true;
        break;
      }
      if (rs == 1) continue;
      if (rs != 0) {
        failed = true;
        break;
      }
      const std::string_view rowCode = RowCode(cpx);
      zentax::PTRESV(table, Dynamic(rowCode) ? 2 : 1, 1, s);
      if (Dynamic(rowCode)) p[0] = phase;
      stress::PRIALT(Dynamic(rowCode) ? "Onephase" : "Maximum", cpx, r, c, v, p);
      AddReaction(v, at, sums);
      code = rowCode;
      phases = p;
      printed = true;
      if ((stop = ValueRows(table, joint, lc, code, v, p, true, s))) break;
    }
    access::JNTEND();
    if (stop || failed) break;
    if (earthquake) continue;
    if (!printed) code = "STA";
    zentax::PTRESV(table, Dynamic(code) ? 2 : 1, 1, s);
    if (frame::Stopped()) break;
    if ((stop = ValueRows(table, "Loadsum", lc, code, sums, phases, true, s))) break;
    stop = frame::Line(table, " ", s);
  }
  access::RESEND();
  if (failed) istat = 1;
}

}  // namespace kolvanter::prints
