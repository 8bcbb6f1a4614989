// Internal to the wind module.  The member- and joint-selection pattern of
// the module's dialogs: a name field that starts as " Current", a
// selection button, the field's own event, a " Show " button, and an
// accept that applies to the name held from the last of these events.
// Also the number lists and the text lines of the module's listings.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"

namespace zephran {

enum class SelKind : int { Members = 1, Joints = 2 };

// The records of selection NAME (a name, " Current", "ALL" or a named
// set), in iterator order; empty when none answers.  TOLD, when given,
// says whether the iterator refused the name with a message of its own.
std::vector<std::int32_t> SelectionRecords(SelKind kind, std::string_view name, bool* told = nullptr);
// The same; when none answers and the iterator did not say why, the
// message "Member NAME does not exist." (joints: "Joint selection NAME
// does not exist.") at level 1.
bool SelectionOrTell(SelKind kind, std::string_view name, std::vector<std::int32_t>& recs);
// The number of member or joint record REC: its name as a whole number;
// 0 when the name is not one.
int NumberOf(SelKind kind, std::int32_t rec);
// The column of member NUMBER in the wind model's member arrays (iamtop,
// rasect, ...); 0 when the wind model has no such member.
int MemberColumn(int number);
// The numbers of the joints at the two ends of member record REC.
std::array<int, 2> EndJoints(std::int32_t rec);

// One (joint, member end) pair of the joint-member pairing of a brace
// name and a joint name: the member and joint records, the member end (1
// or 2), its status at the joint (2 or more a brace end), and whether the
// pairing walks over several members rather than one named member.
struct JointMemberPair {
  std::int32_t member = 0, joint = 0, end = 0, status = 0;
  bool several = false;
};
// Every pair of the pairing of BRACE and JOINT (right-justified names);
// the iterations are closed after.
std::vector<JointMemberPair> JointMemberPairs(std::string_view brace, std::string_view joint);
// Whether the brace name BRACE is "ALL" or "All".
bool AllBraces(std::string_view brace);
// The end position (0-based) of member end END (1 or 2) among N positions.
inline std::size_t EndPosition(std::size_t n, std::int32_t end) { return end == 1 ? 0 : n - 1; }

// The name field IDENT put or read; false when the value store refused.
bool PutNameField(std::string_view ident, std::string_view name);
bool GetNameField(std::string_view ident, strlib::FText<8>& name);

// The reals of the dialog fields IDS into VALUES; false when the value
// store refused one.
bool GetReals(std::initializer_list<const char*> ids, std::span<float> values);

// NUMBERS separated by commas, each right-aligned to the width of the
// largest, ten to a line (eight when the largest has seven or more
// digits); every line but the last ends with a comma.
std::vector<std::string> CommaLines(const std::vector<int>& numbers);
// NUMBERS ten to a line, separated by a comma and a blank.
std::vector<std::string> ListLines(const std::vector<int>& numbers);
// TEXT emitted at level 0 (an empty text as a line of one blank).
void Say0(std::string_view text);
// Each of LINES emitted as a message of its own at LEVEL.
void SayLines(const std::vector<std::string>& lines, int level);

// The width of the one text field of the module's print tables: the
// widest the print module takes.  The lines go out whole through PTWLIN,
// cut only to the device's width.
inline constexpr int kPrintFieldWidth = 72;
// LINES printed on the print device DEVICE through the print table "WIND
// FAT" of one text field, defined afresh and deleted after; the current
// print device is then the one before.  The status of the print-table
// call that failed, 0 when none.
int PrintLines(std::string_view device, const std::vector<std::string>& lines);
// Whether the print module holds a table of NAME.
bool PrintTableExists(std::string_view name);

// VALUE right-aligned in WIDTH characters (TXTINT's form).
std::string IntField(int value, int width);
// VALUE in the Fortran-style edit descriptor FORMAT, e.g. "(F5.3)".
std::string RealField(float value, std::string_view format);

}  // namespace zephran
