// Internal to the modelling commands: the state each callback keeps between
// calls, and the helpers they share (messages with one field, the action
// text tests, and the walk that writes a name into the members of a
// selection and into the one-element members they were combined from).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::modelling {

// The section being edited, from one update to its accept.  The work
// vector holds the geometry at IGEO (NGEO values), the 15 properties at
// IPRO and the hot-spot coordinates at IHSP (Y and Z per hot spot); the
// callback owns it, so that no other command can change it in between.
struct SectionState {
  static constexpr std::int32_t kWork = 2000;
  std::string current = std::string(8, ' '), shown = std::string(8, ' ');
  std::string can = std::string(8, ' '), stub = std::string(8, ' '), member = std::string(8, ' ');
  std::string type = "GPIPE   ", text = std::string(72, ' ');
  std::int32_t dir = 0, adr = -1, key = 0;
  bool overrule = false;
  std::array<float, kWork> work{};
  std::int32_t igeo = 1, ngeo = 0, ipro = 1, npro = 15, ihsp = 16, nhsp = 0;
  std::string names = std::string(2 * session::kMaxHotSpots, ' ');
  std::int32_t rule = 1;
};
inline SectionState sectionState;

// The material of the material dialogs: the name of the dialog, the one
// whose properties were last shown (blank after defaults for a new name),
// the property array, and the names the "Properties" buttons recorded.
struct MaterialState {
  std::string name = std::string(8, ' '), shown = std::string(8, ' ');
  std::string can = std::string(8, ' '), stub = std::string(8, ' '), member = std::string(8, ' ');
  std::array<float, session::kVectorLength> pro{};
  std::string text = std::string(72, ' ');
};
inline MaterialState materialState;

// The names last shown or assigned by the two assignment dialogs.
struct AssignState {
  std::string material = std::string(8, ' '), section = std::string(8, ' ');
};
inline AssignState assignState;

// The member stiffness dialog, kept from one call to the next: the first member's node count and block
// start, the values of the list, its row labels and the single factor.
struct StiffnessState {
  static constexpr std::int32_t kMaxNodes = session::kMaxSegments + 1;
  std::string member = std::string(8, ' '), distr = "Same";
  std::int32_t nodes = 0, start = 1;
  std::array<float, kMaxNodes> list{};
  std::string labels;
  float factor = 1.0f;
};
inline StiffnessState stiffness;

// The check positions dialog: the options of the position builder (kept
// until the next "Options" or "Default"), and the count and length of the
// first member of the last show.
struct PositionState {
  access::PositionOptions options{true, true, true, true, true, true, false, false, false, false};
  float minimum = 0.4f, interval = 1.0f;
  std::int32_t shown = 0;
  float length = 0.0f;
};
inline PositionState positionState;

// The brace selection: the member set the callback owns (0 before the
// first call), the directory its member table was declared for, and the
// joint name of the last "Joint" accept.
struct BraceSelectionState {
  std::int32_t set = 0, dir = 0;
  std::string joint = std::string(8, ' ');
};
inline BraceSelectionState braceSelection;

// The brace ends of a joint dialog: the joint and brace names of its
// first dialog, and the brace end its accept found first.
struct BraceEnds {
  std::string joint = " Current", brace = "     All";
  std::int32_t member = -1, end = 0;
};
inline BraceEnds jointTypeEnds;
inline BraceEnds gapEnds;

// The ring stiffeners of the Rings dialog, from its show to its accept:
// the six values and four section records of one brace end, the number of
// rings and the distribution ("Same" or "Individual").
struct RingState {
  static constexpr std::size_t kValues = 6, kRings = 4;
  BraceEnds ends;
  std::array<float, kValues> block{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  std::array<std::int32_t, kRings> adr{-1, -1, -1, -1};
  std::int32_t count = 1;
  std::string distr = "Same";
};
inline RingState ringState;

// The chord length dialogs: their names and first brace end.
inline BraceEnds chordLengthEnds;

// The (joint, member) pairs of the kept names, one per Next; Close ends
// the iterations the walk left open.
struct BracePairs {
  const BraceEnds& names;
  std::int32_t member = -1, joint = -1, end = 0, sta = 0;
  strlib::Logical memberOpen = strlib::kFalse, jointOpen = strlib::kFalse;
  bool Next();
  void Close();
};
// What differs between the joint dialogs: the Ident of the brace name, the
// value-store failure message (its field takes the status), and whether
// any status of the brace read fails rather than only a negative one.
struct BraceDialog {
  std::string_view braceIdent, failure;
  bool strictBrace = false;
};
// "+Jnt+Upd" and "+Bra+Upd" of the first dialog; false for other actions.
bool BraceDialogUpdate(std::string_view act, const BraceDialog& d, BraceEnds& ends, int& status);
// The joint and brace names of the dialog read into ENDS; false (reported,
// STATUS the value store's) when the value store fails.
bool ReadBraceNames(const BraceDialog& d, BraceEnds& ends, int& status);
// The report of an assignment to COUNT brace ends: "DONE Joint name." for
// one, "DONE n Braces." for more (level 0); none is NoBraceAssigned.
void BraceEndsDone(std::string_view done, const BraceEnds& ends, std::int32_t count, int& status,
                   bool twoLines = false);
// "+Jnt+Acc": the names read and the first brace end (status 2 or more)
// kept; status 1 after the notice when there is none.
void CheckBraceEnds(const BraceDialog& d, BraceEnds& ends, int& status);
// "The Joint ... has no Brace member assigned." (level 1) and status 1; on
// two lines, the second "has no Brace member assigned.", when TWOLINES.
void NoBraceAssigned(const BraceEnds& ends, int& status, bool twoLines = false);
// The first brace end (status 2 or more) of the kept names; status 1
// after the notice when there is none.
void FirstBraceEnd(BraceEnds& ends, int& status);

// ---- end segments: cans and stubs ----
// The dialog fields of a new end segment and the value-store failure
// message (its field takes the status); an empty name keeps the member's
// own when EMPTYKEEPS.
struct SegmentDialog {
  std::string_view material, section, failure;
  bool emptyKeeps = false;
};
// The end segment an assignment writes, the section's record, and the
// free length and diameter fraction of the automatic length.
struct NewSegment {
  std::string material, section;
  std::int32_t sectionDir = 0, sectionAdr = -1;
  float freeLength = 0.0f, fraction = 0.0f;
};
// An end segment as the dialogs show it, or the values that remove one.
struct EndSegment {
  std::string material = std::string(8, ' '), section = std::string(8, ' ');
  float length = 0.0f;
};
// The length that merges an end segment into its neighbour.
inline constexpr float kMergeEndSegment = -2.0f;
// The three line starts of the notice that a length was cut to the
// member's length.
struct LimitTexts {
  std::string_view first, only, segment;
};

// The material and section names of the dialog, checked to exist; false
// (reported) when the call ends.
bool SegmentNames(const SegmentDialog& d, NewSegment& s, int& status);
// What the dialogs show of member M's end segment at END; false for a
// member of two segments, whose show leaves the values as they were.
bool ShownSegment(std::int32_t m, std::int32_t end, EndSegment& shown);
// The values that take member M's end segment at END away again.
EndSegment Replacement(std::int32_t m, std::int32_t end);
// The length method last given for member M's end (9 characters).
std::string LengthMethod(std::int32_t m, std::int32_t end);
void SetLengthMethod(std::int32_t m, std::int32_t end, std::string_view option);
bool Manual(std::string_view option);
// The radio text of IDENT (empty when there is none).
std::string Option(std::string_view ident);
void ReadSettings(std::string_view freeKey, std::string_view fractionKey, NewSegment& s);
// LENGTH, or 0.999 of member M's length with the notice when the member
// is shorter.
float LimitLength(std::int32_t m, float length, const LimitTexts& t, std::string_view member,
                  std::string_view joint);
// The notice that an automatic length could not be computed.
void ZeroLength(std::string_view first, std::string_view member, std::string_view joint);
std::string MemberName(std::int32_t m);
std::string JointName(std::int32_t j);
// The joint name of a notice: "selected" for a selection.
std::string_view NameOrSelected(std::string_view name);
// False, after FAILURE with the status at level 2, when a value-store
// call failed (VS negative).
bool PutOrFail(std::string_view failure, int vs, int& status);
void Undefine(std::initializer_list<std::string_view> idents);

// The can dialogs: the kept names, the joint of the last joint check
// (its iteration left open for a selection), the chord pair and the
// nominal chord diameter of the last show, and the end segment shown last.
struct CanState {
  std::string member = std::string(8, ' '), joint = std::string(8, ' ');
  std::int32_t ijnt = -1;
  bool jointOpen = false;
  std::array<std::int32_t, 2> chords{-1, -1};
  float diameter = 0.0f;
  EndSegment shown;
};
inline CanState canState;
// The stub dialogs' joint and brace names and the brace end found by the
// last brace check.
inline BraceEnds stubEnds{std::string(8, ' '), std::string(8, ' ')};

// The member name of the Stability dialogs.
struct StabilityState {
  std::string member = " Current";
};
inline StabilityState stabilityState;

// TEXT written as a line to the standard output.
void ActionLine(std::string_view text);

// TEMPLATE with its field filled with VALUE, at LEVEL (a text goes through
// session::Say).
void SayInt(std::string_view tmpl, std::int32_t value, int level);
// Status 0 at the start of a callback; false, with status 1, when no
// superelement is current (reported).
bool Superelement(int& status);
// The dialog name IDENT, right-justified; no value counts as blank.  Any
// other failure of the value store is reported with FAILURE (a template
// whose field takes the status) and ends the call with status 1.
bool OptionalName(std::string_view ident, std::string& name, std::string_view failure, int& status);
// The action text without its trailing blanks; whether it holds PART.
std::string_view Act(std::string_view action);
bool Holds(std::string_view action, std::string_view part);
bool Blank(std::string_view text);

// The list LIST filled with the names of the current directory's table
// CODE ("SEC" or "MAT") in key order, at most 1500, without those marked
// deleted.
void FillNames(std::string_view code, std::string_view list);

// The row labels of the list of reals IDENT (N of LENGTH characters).
// The value store keeps one kind of value per Ident: while the Ident holds
// the list's values the labels are not kept (ISTAT 0).
void PutRowLabels(std::string_view ident, std::string_view labels, int length, int n, int& istat);

// The name NAMES shows for the member: the only entry, or the second of
// three or more; KEPT for two entries or none.
std::string MemberName(const dbx::Fld& names, std::int32_t rec, std::string_view kept);

// The first member that MEMBER names (a member, a set, the current
// selection), the iteration closed again; -1 after "Member ... does not
// exist." when it names none.
std::int32_t FirstMember(std::string_view member);

// The member iteration opened on MEMBER and its first member, the
// iteration left open for MEMNXT; -1 after "Member ... does not exist."
// (with BLANK in the field for a blank name, when given) and the iteration
// closed.
std::int32_t OpenMembers(std::string_view member, std::string_view blank = {});

// What an assignment does to each member of the open member iteration.
struct Assignment {
  std::string_view field;    // "MEM.MAT" or "MEM.SEC"
  std::string_view name;     // the new name, right-justified in 8
  std::string_view unchanged;  // the notice for a member of two entries (its name filled in)
  bool chords = false;       // keep the chord data of a tube change (SECCHG)
};
// Writes the name into every member of the open iteration (then closed)
// and into the one-element members of its elements; the number of members
// changed.  A member of two entries has no name of its own to change: it
// is passed over with a notice and not counted.
std::int32_t AssignMembers(const Assignment& job);

// The hot-spot dialog of the section callback: its update ("+Hot+Upd",
// "+Hot+Coo+Upd"), the fills of its four lists and its accept.
// The update works on the section the caller read (FOUND false when
// there is none).
void HotSpotUpdate(std::string_view action, bool found, int& status);
void HotSpotFill(std::string_view ident, int& status);
void HotSpotAccept(int& status);
// "KCCSEC Error in Section property calculation." and status 1.
void SectionFailure(int& status);

}  // namespace kolvanter::modelling
