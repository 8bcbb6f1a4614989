// The joint SCF table of the wind module: per brace and joint the SCFs the
// wind analysis takes when the SCF scheme is "READ", rebuilt from the SCFs
// the fatigue SCF rules give at the brace ends of the current joint and
// member selections, and listed.
//
// An entry is keyed by (joint number, joint number at the brace's other
// end); its eight SCFs are the axial at the crown, axial at the saddle,
// in-plane and out-of-plane bending, each on the chord side (indexes 1, 5,
// 3, 7) and on the brace side (2, 6, 4, 8).  The table is packed from entry
// 1 and ends at the first entry of joint number 0, so no entry is made for
// a joint whose name is not a whole number.  Entries are overwritten, never
// removed, and a full table drops further positions.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/posscf.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwsel.h"

namespace zephran {

namespace {

namespace dbx = kolvanter::dbx;
namespace access = kolvanter::access;
namespace fatigue = kolvanter::fatigue;

using BraceScfs = fatigue::PositionScfs;

// The real-array setting NAME (three values); false when it cannot be read.
bool Setting(std::string_view name, std::array<float, 3>& v) {
  std::int32_t n = 0, st = 0;
  setlb::DAGERA(name, 3, 1, n, v, st);
  return st == 0;
}

// The entry keyed (JOINT, OTHER), made when there is none; 0 when the table
// is full.
int Entry(int joint, int other) {
  WindState& w = windState;
  for (int e = 1; e <= w.NBRSCF; ++e)
    if (w.iabrjt(1, e) == joint && w.iabrjt(2, e) == other) return e;
  const int next = w.NBRSCF + 1;
  if (w.NBRSCF >= w.NBRAC || !w.iabrjt.holds(2, next) || !w.iabrmb.holds(next) || !w.iabrsn.holds(next) ||
      !w.cabrjt.holds(next) || !w.rabrsc.holds(8, next))
    return 0;
  const int e = ++w.NBRSCF;
  w.iabrjt(1, e) = joint;
  w.iabrjt(2, e) = other;
  return e;
}

// Position K of brace B (number BRACE) entered at JOINT, whose other end is
// OTHER; false when the table is full.
bool Enter(const BraceScfs& b, std::size_t k, int brace, int joint, int other) {
  WindState& w = windState;
  const int e = Entry(joint, other);
  if (e == 0) return false;
  w.iabrmb(e) = brace;
  w.iabrsn(e).assign(b.JointType(k));
  w.cabrjt(e).assign(b.Rule(k));
  // Axial crown, axial saddle, in-plane, out-of-plane.
  const std::array<float, 4> v = {b.Scf(1, 7, k), b.Scf(1, 1, k), b.Scf(5, 7, k), b.Scf(6, 1, k)};
  const std::string_view side = strlib::Trimmed(b.PosText(k));
  const bool chord = side == "CHORD-SIDE" || side == "BOTH-SIDES";
  const bool braceSide = side == "BRACE-SIDE" || side == "BOTH-SIDES";
  constexpr std::array<int, 4> kChord = {1, 5, 3, 7}, kBrace = {2, 6, 4, 8};
  for (std::size_t i = 0; i < 4; ++i) {
    if (chord) w.rabrsc(kChord[i], e) = v[i];
    if (braceSide) w.rabrsc(kBrace[i], e) = v[i];
  }
  return true;
}

void Rebuild(int& status) {
  const WindState& w = windState;
  bool told = false;
  const std::vector<std::int32_t> joints = SelectionRecords(SelKind::Joints, " CURRENT", &told);
  if (told) {
    status = 1;
    return;
  }
  const std::vector<std::int32_t> members = SelectionRecords(SelKind::Members, " CURRENT", &told);
  if (told) {
    status = 1;
    return;
  }
  BraceScfs b;
  int entered = 0;
  bool full = false;
  for (std::size_t jk = 0; jk < joints.size() && !full; ++jk) {
    const std::int32_t jrec = joints[jk];
    const int joint = NumberOf(SelKind::Joints, jrec);
    std::array<std::int32_t, kolvanter::session::kMaxJointMembers> braces{}, chords{};
    std::array<float, kolvanter::session::kMaxJointMembers> braceRel{}, chordRel{};
    std::int32_t count = 0;
    access::GTJBRC(jrec, count, braces, braceRel, chords, chordRel);
    count = std::clamp<std::int32_t>(count, 0, kolvanter::session::kMaxJointMembers);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count) && !full; ++i) {
      const std::int32_t m = braces[i];
      if (m <= 0 || std::find(members.begin(), members.end(), m) == members.end()) continue;
      const int brace = NumberOf(SelKind::Members, m);
      const int col = MemberColumn(brace);
      // No entry for a joint without a number, nor for a brace outside the
      // wind model.
      if (joint == 0 || brace == 0 || col == 0 || !w.iamtop.holds(5, col)) continue;
      const std::size_t npos = b.Read(m);
      const auto ends = dbx::GetPair(dbx::Resolve("MEM.JNT"), m, -1);
      const int other = w.iamtop(5, col) == joint ? w.iamtop(4, col) : w.iamtop(5, col);
      for (std::size_t k = 0; k < npos; ++k) {
        if (!b.AtJoint(k, ends, jrec) || b.RepeatsBothSides(k)) continue;
        if (!Enter(b, k, brace, joint, other)) {
          full = true;
          break;
        }
        ++entered;
      }
    }
  }
  if (entered > 0) return;
  notika::MSGPUT("Selection of braces are not connected the");
  notika::MSGADT(1, "selection of joints.");
  notika::MSGUSE(0);
  Say0("No SCFs are assigned");
}

std::string ScfLine(std::string head, const std::array<int, 4>& indexes, std::string_view side, int e) {
  const WindState& w = windState;
  for (int i : indexes) head += " " + RealField(w.rabrsc(i, e), "(F7.3)");
  return head + " " + std::string(side) + " " + std::string(w.cabrjt(e).view().substr(0, 6)) + " " +
         std::string(w.iabrsn(e).view());
}

void List(const std::array<float, 3>& global, const std::array<float, 3>& minimum) {
  if (JointScfEntries() == 0) {
    Say0(" ");
    Say0("No SCFs are assigned");
    return;
  }
  Say0(" ");
  Say0("Assigned SCFs:");
  Say0("==============");
  notika::MSGPUT("Minimum parametric Scfs (user input):");
  for (float v : minimum) notika::MSGADR(1, v, "Pretty", 0);
  notika::MSGUSE(0);
  notika::MSGPUT("Default Global Scfs     (user input):");
  for (float v : global) notika::MSGADR(1, v, "Pretty", 0);
  notika::MSGUSE(0);
  Say0(" ");
  for (const std::string& l : JointScfTable()) Say0(l);
}

}  // namespace

int JointScfEntries() {
  const WindState& w = windState;
  int n = 0;
  while (n < w.NBRAC && w.iabrjt.holds(1, n + 1) && w.iabrjt(1, n + 1) != 0) ++n;
  return n;
}

std::vector<std::string> JointScfTable() {
  const WindState& w = windState;
  std::vector<std::string> lines = {"                                            Bending",
                                    "           Can     Brace       Axial       In      OutOf Weld  SCF   Jnt",
                                    "   Brace   Joint   Joint   Crown  Saddle   Plane   Plane Side  Rule  Type",
                                    std::string(73, '-')};
  for (int e = 1; e <= w.NBRSCF; ++e) {
    const std::string numbers = " " + IntField(w.iabrmb(e), 8) + IntField(w.iabrjt(1, e), 8) + IntField(w.iabrjt(2, e), 8);
    lines.push_back(ScfLine(numbers, {1, 5, 3, 7}, "CHORD", e));
    lines.push_back(ScfLine(std::string(numbers.size(), ' '), {2, 6, 4, 8}, "BRACE", e));
  }
  return lines;
}

void KWSCFT(std::string_view action, int& status) {
  status = 0;
  WindState& w = windState;
  std::array<float, 3> global{}, minimum{};
  const bool settings = Setting("GLOBAL SCF", global) && Setting("MINIMUM SCF", minimum);
  w.NBRSCF = JointScfEntries();
  if (!settings) {
    status = 1;
    return;
  }
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Ass+Wnd+Jnt+SCF+Upd") return;
  if (act == "Ass+Wnd+Jnt+SCF+Sho+Upd") return List(global, minimum);
  Rebuild(status);
}

}  // namespace zephran
