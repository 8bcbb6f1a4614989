// Internal to the modelling commands: what the fatigue-data commands share.
//
// - The position record rewrite.  A member's fatigue check positions live
//   in one POS record that several members may refer to.  A command that
//   changes an SN curve, a safety factor or an SCF address never changes
//   that record: it writes a new one for the member and leaves the old one
//   to its other users.  A one-entry cache per member end number keeps
//   members that shared a record, and that come one after another, sharing
//   one new record.
// - The connections of a joint dialog: the members of the kept brace name
//   at the kept joint name that are braces there, or the one member named.
// - The SCF record and its "SCF distribution" dialog: show a record, read
//   the dialog (with the hot-spot checks) and write a new record.  SCF
//   records are written once and never changed or deleted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/modelling/modelx.h"

namespace kolvanter::modelling {

inline constexpr std::int32_t kPosText = 16, kPosCode = 4;

// The seven arrays of one position record, one element per position.
struct PositionArrays {
  std::vector<float> val, fsf;
  std::vector<std::string> txt, cod, snc;
  std::vector<std::int32_t> scf, fpd;
  std::size_t size() const { return val.size(); }
};
PositionArrays ReadPositions(std::int32_t rec);
// A new position record holding P; -1 with the database status in ST.
std::int32_t WritePositions(const PositionArrays& p, std::int32_t& st);

// For each end number (slot 0 and 1): the last record read and the one
// written in its place.
struct PositionCache {
  std::array<std::int32_t, 2> read{0, 0}, written{0, 0};
};
enum class Rewrite { Copied, Shared, Failed };
// Member M's position record copied with EDIT applied and MEM.FCK pointed
// at the copy; Shared when the record is the one last read in SLOT (M then
// takes the copy made of it, EDIT is not called).  Failed with the status
// in ST when the copy cannot be created.
Rewrite RewritePositions(std::int32_t m, PositionCache& cache, int slot,
                         const std::function<void(PositionArrays&)>& edit, std::int32_t& st);
// Every qualifying connection of NAMES rewritten with EDIT (given the
// positions and the end number), the cache cleared first; the number of
// connections, or -1 when a position record could not be created (the
// connections before it stay assigned).
std::int32_t RewriteConnections(const BraceEnds& names, PositionCache& cache,
                                const std::function<void(PositionArrays&, std::int32_t)>& edit);
// The end index (0-based) of a member of N positions at end E (1 or 2).
inline std::size_t EndIndex(std::size_t n, std::int32_t e) { return e == 1 ? 0 : n - 1; }

// Whether CURVE names a curve of the common directory's table SNC;
// "SN curve ... does not exist." and status 1 when not.
bool KnownCurve(std::string_view curve, int& status);

// A connection of a joint dialog that the fatigue-data commands work on.
inline bool Qualifies(const BracePairs& w) { return w.sta >= 2 || !strlib::IsTrue(w.memberOpen); }

// ---- SCF records and their dialog --------------------------------------------
enum class ScfCommand { Joint, Member };

struct ScfState {
  std::string descr = std::string(72, ' '), alt = "Global", rule = std::string(16, ' '),
              sym = std::string(16, ' '), option = std::string(16, ' '), dis = "Uniform";
  std::vector<std::int32_t> rows, cmp;
  std::vector<float> vals;
  std::string sectype = std::string(8, ' ');
  std::int32_t nhs = 0;
  std::array<std::int32_t, 24> ffl{};
  std::string side = "Both sides";
  bool chordSide = true, braceSide = true;
  bool global = false;  // Read gave "Global": no record, address -1
};

// The section data of member M at relative position REL kept for the
// hot-spot checks, and its label put to "SecTyp".
void ScfSection(ScfState& s, std::int32_t m, float rel);
// The dialog filled from record REC (-1 for none); VS the value-store status.
void ShowScf(ScfCommand c, ScfState& s, std::int32_t rec, int& vs);
// The dialog read into S, the hot-spot checks made; VS the value-store status.
void ReadScf(ScfCommand c, ScfState& s, int& vs);
// A new SCF record of S; -1 when it cannot be created.
std::int32_t WriteScf(const ScfState& s);

// The kept state of the fatigue-data commands back to its start.
void FatigueDataResetForTest();
void JointScfResetForTest();
void JointValueResetForTest();
void MemberValueResetForTest();
void MemberScfResetForTest();

}  // namespace kolvanter::modelling

namespace kolvanter::modelling {

// How a joint dialog of the fatigue-data commands reports a failing
// value-store call: the template (its field takes the status, or the status
// is appended when the template has no field) and the database message.
struct JointMessages {
  std::string_view lorvix, ds;
};
void LorvixError(const JointMessages& m, int vs);
// "Ass+Fat+Jnt+Upd": " Current" and "     All" put to "JntNam" and "Brace".
bool ResetJointNames(BraceEnds& ends, const JointMessages& m, int& status);
// "Ass+Fat+Jnt+Bra+Upd": " DEFAULT" put to "Brace".
void SelectBrace(BraceEnds& ends, const JointMessages& m, int& status);
// "JntNam" and "Brace" read right-justified into ENDS.
bool ReadJointNames(BraceEnds& ends, const JointMessages& m, int& status);
// The first connection of the names that qualifies, kept in ENDS (its
// member, end and joint); false when there is none.
bool FirstConnection(BraceEnds& ends, std::int32_t& joint);

}  // namespace kolvanter::modelling
