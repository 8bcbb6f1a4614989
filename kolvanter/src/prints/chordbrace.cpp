// The chord-and-brace print (table JNTCAB): for each joint of the dialog
// field "JntNam" the members that meet there with their role at the joint,
// the diameter, thickness and yield strength of the member or of its can or
// stub, the chord a brace meets, and the can or stub with its length.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

using frame::Left;

constexpr std::array<frame::Field, 9> kCabFields{{
    {1, "Joint", "Name of joint", "A", 8, 0},
    {2, "Member", "Name of member connected", "A", 8, 0},
    {3, "Type", "Type of the member", "A", 5, 0},
    {4, "Diameter", "Diameter of the member or can if assigned", "E", 9, 3},
    {5, "Thick", "Thickness of the member or can/stub if assigned", "E", 8, 2},
    {6, "Yield", "Yield strength of the member or can/stub if assigned", "E", 8, 2},
    {7, "Chord", "Name of the chord member associated with the brace", "A", 8, 0},
    {8, "Can/Stub", "Name of the can/stub assign to the member", "A", 8, 0},
    {9, "Length", "Length of the can/stub", "E", 9, 3},
}};

// The text that stands for the data of a member of ROLE that has none
// (not a tube, a pile, a support or free end, undefined); empty for the
// roles that have data.
std::string_view NoDataText(std::string_view role) {
  if (role == "NONE") return "Non-tubular member";
  if (role == "PILE") return "The member is a pile";
  if (role == "LEG") return "Support point or free end";
  if (role == "UNDEF") return "The member is undefined ";
  return {};
}

bool MeetsChord(std::string_view role) {
  return role == "BRACE" || role == "CH/BR" || role == "AL/BR";
}

// The record of member ROW at the joint.
void MemberRecord(int table, const access::ChordBraceRow& row, int& s) {
  zentax::PTPCVA(table, 1, 2, Left(row.member), s);
  const std::string_view role = strlib::Trimmed(row.type);
  if (const std::string_view text = NoDataText(role); !text.empty()) {
    zentax::PTPFTX(table, 1, 3, text, 2, s);
    return;
  }
  zentax::PTPCVA(table, 1, 3, role, s);
  zentax::PTPRVA(table, 1, 4, row.diameter, s);
  zentax::PTPRVA(table, 1, 5, row.thickness, s);
  zentax::PTPRVA(table, 1, 6, row.yield, s);
  if (MeetsChord(role)) zentax::PTPCVA(table, 1, 7, Left(row.chord), s);
  const std::string can = Left(row.can);
  const std::string_view used = strlib::Trimmed(can);
  if (!used.empty() && used != "NONE") {
    zentax::PTPCVA(table, 1, 8, can, s);
    zentax::PTPRVA(table, 1, 9, row.canLength, s);
  }
}

// The block of joint JOINT: one record per member, then a blank line;
// false when the user stopped.
bool JointBlock(int table, std::int32_t joint, int& s) {
  std::string name(8, ' ');
  std::int32_t count = 0;
  access::ChordBraceRows rows;
  access::GTJCBL(joint, name, count, rows);
  if (count < 0) return true;
  zentax::PTRESV(table, count + 1, 1, s);
  if (frame::Stopped()) return false;
  bool first = true;
  for (const access::ChordBraceRow& row : rows) {
    if (first) zentax::PTPCVA(table, 1, 1, Left(name), s);
    first = false;
    MemberRecord(table, row, s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  return !frame::Line(table, " ", s);
}

}  // namespace

void PRICAB(int& istat) {
  istat = 0;
  if (!frame::OpenJoints()) {
    istat = 1;
    return;
  }
  int table = 0, s = 0;
  frame::DefineTable("JNTCAB", "Chord and braces", kCabFields, table, s);
  bool stop = frame::OpenRecordTable(table, 2, s);
  for (std::int32_t rec = 0; !stop;) {
    access::JNTNXT(rec);
    if (rec == -1) break;
    stop = !JointBlock(table, rec, s);
  }
  access::JNTEND();
}

}  // namespace kolvanter::prints
