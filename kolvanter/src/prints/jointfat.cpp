// The joint fatigue result print, table JFATRS: for each brace at a joint,
// the fatigue results of the brace's check position at that joint, with the
// joint, brace and chord names and the fatigue result fields of the run's
// layout.  Mode 1 defines the table, 2 prints one brace at one joint, 3
// removes the table.  The rows are the member rows of the fatigue run.
//
// The joint name shows on the first printed row of a joint, the brace and
// chord names on the first printed row of each brace.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace jointfatigue {

namespace {

constexpr std::string_view kTableName = "JFATRS";

// What the print keeps between its modes.
restab::JointPrint jointPrint;

std::string PriorityLine(std::string_view priority) {
  const std::string_view p = strlib::Trimmed(priority);
  if (p == "JWL") return "Priority....: Worst Usage Factor";
  if (p == "FEL") return "Priority....: Selected Joints";
  return {};
}

void DefineFixed(int& s) {
  const restab::JointPrint& r = jointPrint;
  const auto cell = [&](int line, int seq, std::string_view heading, std::string_view text,
                        int width) { restab::DefineCell(r.table, line, seq, heading, text, "A", width, 0, s); };
  const auto blanks = [&](int line, bool chord) {
    cell(line, 1, " ", " ", 8);
    if (chord) cell(line, 2, "Chord", "Member name of the corresponding chord", 8);
    else cell(line, 2, " ", " ", 8);
    for (int seq = 3; seq <= 5; ++seq) cell(line, seq, " ", " ", 1);
    cell(line, 6, " ", " ", 8);
  };
  cell(1, 1, "Joint", "Name of joint", 8);
  cell(1, 2, "Brace", "Member name of the brace", 8);
  for (int seq = 3; seq <= 5; ++seq) cell(1, seq, " ", " ", 1);
  cell(1, 6, "Outcome", "Outcome message from the code check", 8);
  if (r.lines >= 2) blanks(2, true);
  if (r.lines >= 3) blanks(3, false);
}

void DefineResult(const restab::Layout& layout, std::int32_t k, const restab::Place& p, int& s) {
  const char f = p.format;
  std::string_view type = "A";
  int width = 9, decimals = 0;
  if (f == 'E') {
    type = "E";
    decimals = 2;
  } else if (f == 'F') {
    type = "F";
    width = k == 11 || k == 20 ? 8 : 6;
    decimals = 3;
  } else if (f == 'I') {
    type = "I";
  } else if (k == 9) {
    width = 16;
  }
  restab::DefineCell(jointPrint.table, p.line, p.seq, layout.Name(k), layout.Text(k), type, width,
                     decimals, s);
}

void Mode1(std::string_view level, std::string_view priority, std::string_view range,
           std::span<const float> lim, std::string_view run, int& status) {
  const restab::Layout layout = restab::ReadLayout(run, level);
  const int lines = strlib::EqualFixed(level, "SUMMARY") ? 1 : layout.Lines();
  restab::DefineJointTable(jointPrint, kTableName, layout, lines, PriorityLine(priority), range, lim,
                           DefineFixed, DefineResult, status);
}

void Mode2(std::string_view priority, std::string_view range, std::span<const float> lim,
           std::int32_t joint, std::int32_t brace, std::int32_t chord, std::int32_t irow,
           int& status) {
  restab::JointPrint& r = jointPrint;
  mcodrs::ResultRow row;
  std::int32_t member = brace, loadcase = 0;
  if (!mcodrs::ReadRow(priority, member, loadcase, irow, false, row)) return;
  if (strlib::EqualFixed(priority, "JWL")) {
    strlib::Logical inside = strlib::kFalse;
    access::JNTLST(joint, inside);
    if (!strlib::IsTrue(inside)) return;
  }
  const int t = r.table;
  int s = 0;
  const auto ends = dbx::GetPair(r.memJnt.get(), brace, -1);
  const bool newJoint = joint != r.lastJoint;
  if (newJoint) {
    r.lastJoint = joint;
    zentax::PTPCVA(t, 1, 1, restab::RecordName(r.jntNam, joint), s);
  }
  if (newJoint || brace != r.lastBrace) {
    r.lastBrace = brace;
    zentax::PTPCVA(t, 1, 2, restab::RecordName(r.memNam, brace), s);
    if (r.lines >= 2) zentax::PTPCVA(t, 2, 2, restab::RecordName(r.memNam, chord), s);
  }

  std::vector<std::int32_t> skip(static_cast<std::size_t>(std::max(row.npos, 1)), 0);
  std::int32_t keep = strlib::kTrue;
  rowstore::CHKFTX(priority, range, lim, row.npos, ds::DsTexts{row.cms, 72}, row.ufa, row.wst, skip,
               keep);
  if (!strlib::IsTrue(keep)) return;

  const auto charResult = [&row](float v, std::int32_t) { return row.CharResult(v); };
  std::int32_t offset = 0;
  bool written = false;
  for (std::int32_t k = 0; k < row.npos; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const std::int32_t count = std::max(row.idx[i], 0);
    const float rel = row.pvl[i];
    // Only the brace's position at this joint.
    const bool atJoint = (rel < 0.001f && joint == ends[0]) || (rel > 0.999f && joint == ends[1]);
    if (atJoint && !strlib::IsTrue(skip[i])) {
      const std::string_view outcome = row.text(row.cms, 72, k);
      if (mcodrs::LongOutcome(outcome)) {
        zentax::PTPFTX(t, 1, restab::kFixedSeq, strlib::Trimmed(outcome), 2, s);
      } else {
        zentax::PTPCVA(t, 1, restab::kFixedSeq, outcome.substr(0, 8), s);
        restab::PutValues(t, r.places, r.perLine, row.ipf, row.rrs, offset, count, charResult, s);
      }
      zentax::PTWREC(t, s);
      written = true;
      if (frame::Stopped()) {
        status = -1;
        return;
      }
    }
    // The offset moves past the position's values whether they were
    // printed or not, so that the next position reads its own.
    offset += count;
  }
  if (written && restab::EndBlock(t, true, s)) status = -1;
}

}  // namespace

}  // namespace jointfatigue

void PRTJFA(int mode, std::string_view level, std::string_view priority, std::string_view range,
            std::span<const float> limits, std::string_view run, std::int32_t joint,
            std::int32_t brace, std::int32_t chord, std::int32_t, std::int32_t row, int& stop) {
  restab::JointModes(
      mode, jointfatigue::kTableName, limits,
      [&](std::span<const float> lim, int& st) { jointfatigue::Mode1(level, priority, range, lim, run, st); },
      [&](std::span<const float> lim, int& st) {
        jointfatigue::Mode2(priority, range, lim, joint, brace, chord, row, st);
      },
      stop);
}

namespace detail {
void ForgetJointFatiguePrint() { jointfatigue::jointPrint = restab::JointPrint{}; }
}  // namespace detail

}  // namespace kolvanter::prints
