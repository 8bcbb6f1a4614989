// Internal to the modelling commands: what the fatigue-data commands share.
//
// - The position record rewrite of the access layer (access/posrec.h).
// - The connections of a joint dialog: the members of the kept brace name
//   at the kept joint name that are braces there, or the one member named.
// - The SCF record and its "SCF distribution" dialog: show a record, read
//   the dialog (with the hot-spot checks) and write a new record.  SCF
//   records are written once and never changed or deleted; the record, its
//   idents and the value-store calls are the fatigue library's
//   (fatigue/scfrecord.h).
// - The part-damage record (table FPD) and its "Fatigue Part Damages"
//   dialog, kept the same way: a new record on every "Local" assignment.
// - The picks of a member dialog: the labels of the first member's
//   positions offered in "PosNam", the labels taken back as text and
//   value, and the positions of every member matched against them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/posrec.h"
#include "kolvanter/src/fatigue/scfrecord.h"
#include "kolvanter/src/modelling/modelx.h"

namespace kolvanter::modelling {

// How a dialog of the fatigue-data commands reports a failing value-store
// call: the template (its field takes the status, or the status is
// appended when the template has no field) and the database message; and
// whether the dialog's names (the brace name put or read, the member name
// put) are told failing with the value-store message rather than with the
// database message, as the SCF dialogs tell them.
struct JointMessages {
  std::string_view lorvix, ds;
  bool nameAsLorvix = false;
};

using access::kPosCode;
using access::kPosText;
using access::PositionArrays;
using access::PositionCache;
using access::ReadPositions;
using access::ReadPositionValues;
using access::Rewrite;
using access::RewritePositions;
using access::WritePositions;

// Every qualifying connection of NAMES rewritten with EDIT (given the
// positions and the end number), the cache cleared first; the number of
// connections, or -1 when a position record could not be created (the
// connections before it stay assigned).
std::int32_t RewriteConnections(const BraceEnds& names, PositionCache& cache,
                                const std::function<void(PositionArrays&, std::int32_t)>& edit);
// The end index (0-based) of a member of N positions at end E (1 or 2).
inline std::size_t EndIndex(std::size_t n, std::int32_t e) { return e == 1 ? 0 : n - 1; }
// The brace-side element (0-based) of a member of N positions at end E,
// or -1 where the end has none (one position, or two at end 2).
std::int32_t BraceSideElement(std::size_t n, std::int32_t e);
// The record addresses REFS (one per position) of the weld sides at end E
// set to VALUE: the chord side when CHORD, the brace side when BRACE; the
// only position of a one-position record whatever the side.
void SetWeldSides(std::vector<std::int32_t>& refs, std::int32_t e, bool chord, bool brace, std::int32_t value);
// What a distribution dialog shows of the weld sides at end E: "Both
// sides" when the two hold one record (or the end has one position),
// "Chord side" when the chord side holds one, else "Brace side"; and the
// record of the side shown (-1 none).
struct WeldSide {
  std::string side;
  std::int32_t rec = -1;
};
WeldSide ShownSide(const std::vector<std::int32_t>& refs, std::int32_t e);

// Whether CURVE names a curve of the common directory's table SNC;
// "SN curve ... does not exist." and status 1 when not.
bool KnownCurve(std::string_view curve, int& status);

// A connection of a joint dialog that the fatigue-data commands work on.
inline bool Qualifies(const BracePairs& w) { return w.sta >= 2 || !strlib::IsTrue(w.memberOpen); }

// The section of a brace end or member position that a distribution is
// given for: its type, number of hot spots and fatigue-check flags.
using SectionHotSpots = fatigue::HotSpotSection;
// The hot-spot checks of a matrix distribution DIS ("Symmetric", "Bi
// Symmetric", "Non Symmetric") of the hot spots ROWS: WARN(false, j) for a
// listed hot spot the check does not use, WARN(true, j) for one it uses
// that DIS requires and ROWS leaves out.
inline void CheckHotSpots(const SectionHotSpots& s, const std::vector<std::int32_t>& rows, std::string_view dis,
                          const std::function<void(bool required, std::int32_t j)>& warn) {
  fatigue::CheckTableHotSpots(s, rows, dis, warn);
}

// The first letter of the setting "INTERFACE MODE": "X" in the window
// interface, "U" in line mode.
char InterfaceMode();

// Value-store calls that stop at the first failure (VS).
using Store = fatigue::DialogValues;

// ---- SCF records and their dialog --------------------------------------------
enum class ScfCommand { Joint, Member };

struct ScfState : SectionHotSpots {
  fatigue::ScfRecord rec;  // the record shown or read (its section type that of SectionHotSpots)
  std::string alt = "Global", option = std::string(16, ' '), dis = "Uniform";
  std::string side = "Both sides";
  bool chordSide = true, braceSide = true;
  bool global = false;  // Read gave "Global": no record, address -1
};

// The section data of member M at relative position REL kept for the
// hot-spot checks, and its label put to "SecTyp".
void ScfSection(SectionHotSpots& s, std::int32_t m, float rel);
// The dialog filled from record REC (-1 for none); VS the value-store status.
void ShowScf(ScfCommand c, ScfState& s, std::int32_t rec, int& vs);
// The dialog read into S, the hot-spot checks made; VS the value-store status.
void ReadScf(ScfCommand c, ScfState& s, int& vs);
// A new SCF record of S; -1 when it cannot be created.
std::int32_t WriteScf(const ScfState& s);

// ---- part-damage records and their dialog -------------------------------------
enum class FpdCommand { Joint, Member };

struct FpdState : SectionHotSpots {
  std::string descr = std::string(72, ' '), alt = "Global", dis = "Uniform", side = "Both sides";
  std::string sym = std::string(16, ' ');
  std::vector<std::int32_t> rows;
  std::vector<float> dams;
  bool chordSide = true, braceSide = true;
  bool global = false;  // Read gave "Global": no record, address -1
};
// The dialog filled from record REC (-1 for none); VS the value-store status.
void ShowFpd(FpdCommand c, FpdState& s, std::int32_t rec, int& vs);
// The dialog read into S, the hot-spot checks made; VS the value-store status.
void ReadFpd(FpdCommand c, FpdState& s, int& vs);
// A new part-damage record of S; -1 when it cannot be created.
std::int32_t WriteFpd(const FpdState& s);

// ---- picked positions of member dialogs ------------------------------------
// How far a picked position value may lie from a member's position.
inline constexpr float kPickTolerance = 0.0001f;
// The member name of the dialog, the labels of its first member's
// positions, and the labels taken: their values and texts.
struct PositionPicks {
  std::string member = " Current";
  std::vector<std::string> labels;
  std::vector<float> picked;
  std::vector<std::string> pickedText;
};
// The member dialog's own actions: "Upd", "Sel+Upd", "Nam+Upd" and
// "Sho+Upd" (the name, and the labels listed), "Pos+Fil" and "Acc" (the
// picks taken); false for any other action.  After an update that found no
// member NOMEMBER is called.
bool MemberPickDialog(std::string_view act, PositionPicks& p, const JointMessages& m, int& status,
                      const std::function<void()>& noMember = {});
// The first position of P matching pick K (value within 0.0001, texts an
// abbreviation of each other); P.size() when none.  With MENDELEMENT a
// text "Element 12" is matched as "Element-12".
std::size_t MatchPick(const PositionPicks& picks, const PositionArrays& p, std::size_t k, bool mendElement);
// How a distribution dialog compares the records of the picked positions.
struct PickCompare {
  std::function<std::int32_t(const PositionArrays&, std::size_t)> record;  // the address at a position
  std::function<void(const PositionArrays&, std::size_t)> matched;         // each matched position, or none
  std::string_view records;                                               // "... assignments."
  std::array<std::string_view, 4> types;  // the section-type error: two lines of two pieces
};
// From member M of the open member iteration on: the hot spots of the
// first member at the first pick kept in HS, the section type of each
// member's first pick kept, the records of the matched positions compared
// (notices once each) and the last one found in REC (-1 none).  False
// after the section-type error (status 1).  The iteration is closed.
bool PickedRecord(const PositionPicks& picks, std::int32_t m, SectionHotSpots& hs, const PickCompare& c,
                  std::int32_t& rec, int& status);
// Every member of the picks' name given a rewritten position record (EDIT
// applied, members that follow one another on one record share its
// copy); the number of members and the last one's name in NAME, or -1 when
// a record could not be created (the members before it keep theirs).
std::int32_t RewritePicked(const PositionPicks& picks, PositionCache& cache,
                           const std::function<void(PositionArrays&)>& edit, std::string& name);
// The closing report of an assignment to the picks of MEMBERS members:
// HEAD + positions + ONMEMBER + name + "." for one,
// HEAD + positions + "Positions on" + members + "Members." for more, and
// "The Member ... has no Fatigue check positions." (status 1) for none.
void PicksDone(std::string_view head, std::string_view onMember, const PositionPicks& picks, std::int32_t members,
               std::string_view name, int& status);

// The kept state of the fatigue-data commands back to its start.
void FatigueDataResetForTest();
void JointScfResetForTest();
void JointValueResetForTest();
void MemberValueResetForTest();
void MemberScfResetForTest();
void JointFpdResetForTest();
void MemberFpdResetForTest();

}  // namespace kolvanter::modelling

namespace kolvanter::modelling {

void LorvixError(const JointMessages& m, int vs);
// The record that an accepted distribution dialog assigns, the dialog read
// with the value-store status VS: -1 for "Global" (GLOBAL), else the new
// record that WRITE makes.  False after the value-store error or the
// database error of M (status 1).
bool AcceptedRecord(const JointMessages& m, int vs, bool global, const std::function<std::int32_t()>& write,
                    std::int32_t& rec, int& status);
// The database message of M (level 2); with status 1 for DsFailure.
void DsError(const JointMessages& m);
void DsFailure(const JointMessages& m, int& status);
// A failing value-store call VS on one of the dialog's names, told as M
// says (nameAsLorvix), with status 1.
void StoreFailure(const JointMessages& m, int vs, int& status);
// "Ass+Fat+Jnt+Upd": " Current" and "     All" put to "JntNam" and "Brace".
bool ResetJointNames(BraceEnds& ends, const JointMessages& m, int& status);
// "Ass+Fat+Jnt+Bra+Upd": " DEFAULT" put to "Brace".
void SelectBrace(BraceEnds& ends, const JointMessages& m, int& status);
// "JntNam" and "Brace" read right-justified into ENDS.
bool ReadJointNames(BraceEnds& ends, const JointMessages& m, int& status);
// The first connection of the names that qualifies, kept in ENDS (its
// member, end and joint); false when there is none.
bool FirstConnection(BraceEnds& ends, std::int32_t& joint);
// The joint dialog's own actions: "Ass+Fat+Jnt+Upd", "Ass+Fat+Jnt+Bra+Upd"
// and "Ass+Fat+Jnt+Acc" (the names read, the first qualifying connection
// kept in ENDS and JOINT, status 1 after the notice when there is none);
// false for any other action.
bool JointDialog(std::string_view act, BraceEnds& ends, std::int32_t& joint, const JointMessages& m, int& status);
// The brace end that FirstConnection kept (JOINT its joint); false after
// "Joint ... does not exist." or "Member ... does not exist." (status 1).
bool KeptBraceEnd(const BraceEnds& ends, std::int32_t joint, int& status);

}  // namespace kolvanter::modelling
