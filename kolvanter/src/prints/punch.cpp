// The punching-shear result print, table JCODRS: one record per stored
// punch row (one brace of one joint under one load case) with the joint,
// brace and chord, the load case, the joint types with their shares and the
// result fields that the run's code-check layout selects for the print
// level.  Mode 1 defines the table, 2 prints one row, 3 removes the table.
//
// Consecutive rows of the same brace at the same joint show the joint,
// brace and chord names on the first of them only.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/runs/punch.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {

namespace punchprint {

namespace {

constexpr std::string_view kTableName = "JCODRS";
constexpr std::int32_t kMaxTypes = 5, kMaxValues = 50;

// One stored punch row.
struct PunchRow {
  std::int32_t joint = 0, brace = 0, loadcase = 0, chord = 0;
  float phase = 0.0f, usage = 0.0f;
  std::string ltp, cms;
  std::vector<std::string> types;
  std::vector<float> shares, values;
  std::vector<std::int32_t> ipf;
};

// What the print keeps between its modes.
restab::JointPrint punchPrint;

// The punch row of priority PRIORITY: for "JEL" the row of run RUN, JOINT,
// BRACE and LOADCASE; otherwise the row at address JOINT.  False when
// there is none.
bool ReadPunchRow(std::string_view priority, std::string_view run, std::int32_t joint,
                  std::int32_t brace, std::int32_t loadcase, PunchRow& row) {
  runs::PunchResult out;
  std::array<char, 3> ltype{};
  std::array<char, 72> cms{};
  std::array<char, 3 * kMaxTypes> types{};
  std::array<float, kMaxTypes> shares{};
  std::array<float, kMaxValues> values{};
  std::array<std::int32_t, 2 * kMaxValues> ipf{};
  std::int32_t istat = 0;
  runs::PCHGET(priority, joint, brace, loadcase, run, out, ltype, ds::DsTexts{types, 3}, shares,
               values, cms, ipf, istat);
  if (istat != 0) return false;
  row.joint = joint;
  row.brace = brace;
  row.loadcase = loadcase;
  row.phase = out.phase;
  row.ltp.assign(ltype.begin(), ltype.end());
  row.cms.assign(cms.begin(), cms.end());
  const std::size_t njt = static_cast<std::size_t>(std::clamp<std::int32_t>(out.njt, 0, kMaxTypes));
  row.types.clear();
  for (std::size_t t = 0; t < njt; ++t) row.types.emplace_back(types.data() + 3 * t, 3);
  row.shares.assign(shares.begin(), shares.begin() + static_cast<std::ptrdiff_t>(njt));
  const std::size_t nres = static_cast<std::size_t>(std::clamp<std::int32_t>(out.nres, 0, kMaxValues));
  row.values.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(nres));
  row.usage = out.usf;
  row.ipf.assign(ipf.begin(), ipf.end());
  row.chord = out.chord;
  return true;
}

std::string PriorityLine(std::string_view priority) {
  const std::string_view p = strlib::Trimmed(priority);
  if (p == "JWL") return "Priority....: Worst Loadcase";
  if (p == "JWS") return "Priority....: Joint and Worst Loadcase";
  if (p == "BWS") return "Priority....: Braces and Worst Loadcase";
  if (p == "BWL") return "Priority....: Worst Loadcase for All Braces";
  if (p == "JEL") return "Priority....: Selected Joints and Loadcases";
  return {};
}

void DefineFixed(int outcome, int& s) {
  const restab::JointPrint& r = punchPrint;
  const auto cell = [&](int line, int seq, std::string_view heading, std::string_view text,
                        std::string_view type, int width) {
    restab::DefineCell(r.table, line, seq, heading, text, type, width, 0, s);
  };
  const auto blank = [&](int line, int seq, int width) { cell(line, seq, " ", " ", "A", width); };
  cell(1, 1, "Joint", "Name of joint", "A", 8);
  cell(1, 2, "Brace", "Member name of the brace", "A", 8);
  cell(1, 3, "LoadCase", "Name of loadcase", "A", 8);
  cell(1, 4, "CND", "Operational, storm or earthquake condition", "A", 3);
  cell(1, 5, "Jnt/Per", "Joint type", "A", 8);
  cell(1, 6, "Outcome", "Outcome message from the code check", "A", outcome);
  if (r.lines >= 2) {
    blank(2, 1, 8);
    cell(2, 2, "Chord", "Member name of the corresponding chord", "A", 8);
    cell(2, 3, "Phase", "Phase angle in degrees", "I", 5);
    blank(2, 4, 3);
    blank(2, 5, 8);
    blank(2, 6, 8);
  }
  if (r.lines >= 3) {
    blank(3, 1, 8);
    blank(3, 2, 8);
    blank(3, 3, 3);
    blank(3, 4, 3);
    blank(3, 5, 8);
    blank(3, 6, 8);
  }
}

// The column form of a layout field by its format.
void DefineResult(const restab::Layout& layout, std::int32_t k, const restab::Place& p, int& s) {
  const char f = p.format;
  const std::string_view type = f == 'E' ? "E" : f == 'F' ? "F" : f == 'I' ? "I" : "A";
  const int width = f == 'F' ? 7 : 9;
  const int decimals = f == 'E' ? 2 : f == 'F' ? 3 : 0;
  restab::DefineCell(punchPrint.table, p.line, p.seq, layout.Name(k), layout.Text(k), type, width,
                     decimals, s);
}

void Mode1(std::string_view level, std::string_view priority, std::string_view range,
           std::span<const float> lim, std::string_view run, int& status) {
  const restab::Layout layout = restab::ReadLayout(run, level);
  restab::DefineJointTable(punchPrint, kTableName, layout, layout.Lines(), PriorityLine(priority), range,
                           lim, [&layout](int& s) { DefineFixed(restab::OutcomeWidth(layout), s); }, DefineResult,
                           status);
}

bool InRange(std::string_view range, std::span<const float> lim, float u) {
  const std::string_view r = strlib::Trimmed(range);
  // A check whose forces were not finite failed: no range hides it.
  if (std::isnan(u)) return true;
  if (r == "ABOVE") return u >= lim[0];
  if (r == "BELOW") return u <= lim[0];
  if (r == "BETWEEN") return lim[0] <= u && u <= lim[1];
  return false;
}

// The joint classification word of a method value.
std::string Method(float v) {
  switch (restab::Nearest(v)) {
    case 1: return "MANUAL";
    case 2: return "GEOMETRY";
    case 3: return "LOADPATH";
    case 4: return "OVERLAP";
    default: return "?";
  }
}

// "K  /60": a joint type and its share, 8 characters.
std::string TypeShare(std::string_view type, std::int32_t share) {
  std::string out = strlib::Padded(type, 3) + "/";
  std::string num(4, ' ');
  int used = 0;
  strlib::TXTINT(share, "Left", num, 4, used);
  return strlib::Padded(out + std::string(strlib::Trimmed(num)), 8);
}

void PutTypes(const PunchRow& row, int& s) {
  const restab::JointPrint& r = punchPrint;
  const std::size_t n = std::min(row.types.size(), row.shares.size());
  if (n == 1) {
    zentax::PTPCVA(r.table, 1, 5, strlib::Padded(row.types[0], 3) + "/100", s);
    return;
  }
  int line = 1;
  for (std::size_t i = 0; i < n && line <= r.lines; ++i) {
    const std::int32_t share = restab::Nearest(row.shares[i]);
    // With more types than lines, a type under one percent gives way.
    if (share < 1 && static_cast<int>(n) > r.lines) continue;
    zentax::PTPCVA(r.table, line++, 5, TypeShare(row.types[i], share), s);
  }
}

void Mode2(std::string_view priority, std::string_view range, std::span<const float> lim,
           std::string_view run, std::string_view code, std::int32_t first, std::int32_t second,
           std::int32_t third, int& status) {
  restab::JointPrint& r = punchPrint;
  PunchRow row;
  if (!ReadPunchRow(priority, run, first, second, third, row)) return;
  const std::string_view p = strlib::Trimmed(priority);
  if (p == "JWL") {
    strlib::Logical inside = strlib::kFalse;
    access::JNTLST(row.joint, inside);
    if (!strlib::IsTrue(inside)) return;
  }
  if (!InRange(range, lim, row.usage)) {
    // The worst list is in falling order: the first row under the limit
    // ends the print.
    if (p == "JWL" && strlib::EqualFixed(range, "ABOVE")) status = -1;
    return;
  }
  const int t = r.table;
  int s = 0;
  if (row.brace != r.lastBrace || row.joint != r.lastJoint) {
    r.lastBrace = row.brace;
    r.lastJoint = row.joint;
    zentax::PTPCVA(t, 1, 1, restab::RecordName(r.jntNam, row.joint), s);
    zentax::PTPCVA(t, 1, 2, restab::RecordName(r.memNam, row.brace), s);
    if (r.lines >= 2) zentax::PTPCVA(t, 2, 2, restab::RecordName(r.memNam, row.chord), s);
  }
  std::string lim6(6, ' '), lcname(8, ' ');
  float factor = 0.0f;
  std::int32_t complex = 0;
  if (row.loadcase > 0) access::RESDAT("GET", row.loadcase, lim6, factor, complex, lcname);
  zentax::PTPCVA(t, 1, 3, frame::Left(lcname), s);
  if (complex != 0 && r.lines >= 2)
    zentax::PTPIVA(t, 2, 3, restab::Degrees(row.phase), s);
  if (strlib::EqualFixed(code, "API-AISC-WSD")) zentax::PTPCVA(t, 1, 4, row.ltp, s);
  PutTypes(row, s);
  if (strlib::UsedLen(row.cms) > 8) {
    zentax::PTPFTX(t, 1, restab::kFixedSeq, strlib::Trimmed(row.cms), 2, s);
  } else {
    zentax::PTPCVA(t, 1, restab::kFixedSeq, std::string_view(row.cms).substr(0, 8), s);
    restab::PutValues(t, r.places, r.perLine, row.ipf, row.values, 0,
                      static_cast<std::int32_t>(row.values.size()),
                      [](float v, std::int32_t) { return Method(v); }, s);
  }
  zentax::PTWREC(t, s);
  if (frame::Stopped() || restab::EndBlock(t, false, s)) status = -1;
}

}  // namespace

}  // namespace punchprint

void PRTJCR(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::string_view code,
            std::int32_t first, std::int32_t second, std::int32_t third, int& stop) {
  restab::JointModes(
      mode, punchprint::kTableName, limits,
      [&](std::span<const float> lim, int& st) { punchprint::Mode1(level, priority, range, lim, run, st); },
      [&](std::span<const float> lim, int& st) {
        punchprint::Mode2(priority, range, lim, run, code, first, second, third, st);
      },
      stop);
}

namespace detail {
void ForgetPunchPrint() { punchprint::punchPrint = restab::JointPrint{}; }
}  // namespace detail

}  // namespace kolvanter::prints
