// What the selection bodies share: the operation applied to one object
// with its redraw, the walk over the live records of a table, joint
// positions and member ends, the kept redraw colours, and the messages.
// Internal to the selection library.
#pragma once

#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>

#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::select {

// The short name by which the selection library's sources call these helpers.
namespace sel = kolvanter::select;

// The redraw colours kept between calls: six names of 20 characters for
// the member drawer; the joint drawer takes the first.
inline std::array<std::string, 6> BlankColours() {
  const std::string blank(20, ' ');
  return {blank, blank, blank, blank, blank, blank};
}
struct SelState {
  std::array<std::string, 6> memColours = BlankColours();
  std::array<std::string, 6> jntColours = BlankColours();
  // The field handles of the bodies, resolved again in another directory
  // or database.
  struct {
    dbx::Cached jntXyz{"JNT.XYZ"}, jntNam{"JNT.NAM"}, jntKey{"JNT.KEY"}, jntMem{"JNT.MEM"},
        memJnt{"MEM.JNT"}, memKey{"MEM.KEY"}, memNam{"MEM.NAM"}, memSta{"MEM.STA"},
        memSec{"MEM.SEC"}, memSe2{"MEM.SE2"}, memMat{"MEM.MAT"}, memLen{"MEM.LEN"};
  } fields;
};
inline SelState selstate;

// The operation texts, compared after blank padding.
bool IsInclude(std::string_view op);  // "Include" or "Only"
bool IsExclude(std::string_view op);

// Adds (Include, Only) or removes (Exclude) record REC of table TAB in the
// selection set, then redraws it with STATUS (joints through KSJDIS,
// members through KSMDIS).
void TakeJoint(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
               std::int32_t rec, std::int32_t& status);
void TakeMember(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                std::int32_t rec, std::int32_t& status);

// The fields of the joint and member tables the bodies read, resolved in
// the current directory.
struct Fields {
  dbx::Fld jntXyz, jntNam, jntKey, jntMem, memJnt, memKey, memNam, memSta, memSec, memSe2,
      memMat, memLen;
};
Fields F();

// Every joint (member) not deleted, in record order, that passes TEST
// (called with the record), taken by the operation and redrawn with
// STATUS; the number taken.
enum class Objects { Joints, Members };
template <class Test>
int Walk(Objects what, std::string_view op, std::int32_t iset, std::int32_t idir,
         std::int32_t idir2, std::int32_t& status, Test test) {
  const Fields f = F();
  const bool joints = what == Objects::Joints;
  const dbx::Fld& key = joints ? f.jntKey : f.memKey;
  const std::int32_t tab = joints ? f.jntNam.tab : f.memNam.tab;
  int taken = 0;
  std::int32_t cursor = -1;
  for (std::int32_t rec = dbx::NextRecord(key, tab, cursor); rec > 0;
       rec = dbx::NextRecord(key, tab, cursor)) {
    if (!test(rec)) continue;
    (joints ? TakeJoint : TakeMember)(op, iset, idir, idir2, rec, status);
    ++taken;
  }
  return taken;
}

// A joint's position ("JNT.XYZ").
std::array<float, 3> Position(std::int32_t ijnt);
// The member's two end joints; false unless both are set.
bool Ends(std::int32_t imem, std::int32_t& j1, std::int32_t& j2);
// Whether the joint or member is deleted.
bool JointDeleted(std::int32_t ijnt);
bool MemberDeleted(std::int32_t imem);

// Message TEXT with NAME in its "$" field (none when NAME is empty), or
// with the number VALUE, emitted at LEVEL.
void SayNumber(std::string_view text, int level, int value);

// A real dialog field: 0 read, else the value store's status (VALUE
// unchanged).
int ReadReal(std::string_view ident, float& value);
// A name field right-justified in 8 characters; the store's status.
int ReadName(std::string_view ident, std::string& name);
bool Blank(std::string_view s);

// ---- the Select commands' shared rules -----------------------------------------------
// The refusal of an action text that callback ROUTINE does not know: the
// line naming it, the action text on a line of its own (level 5) and
// STATUS 1.
void IllegalAction(std::string_view routine, std::string_view action, int& status);

// True, with STATUS 1, when the database holds no superelement (the
// warning given).
bool WithoutSuperelement(int& status);
// The operation of an accept text into OPERATION (12 characters): the
// alternative INCIDENT of the dialog for "+Sel+Acc" (ISTAT that read's
// status), the operation the text names ("+Include+Acc", "+Exclude+Acc",
// "+Only+Acc", "+Intersect+Acc"), else the one of the previous call.  The
// first selection made in a dialog outside the Select menu (FIRST true)
// replaces the selection: Include becomes Only.
void SelectionOperation(std::string_view action, std::string_view incIdent, bool first,
                        std::span<char> operation, int& istat);

void ObjectSelectionResetForTest();
void CaseSelectionResetForTest();
void LoadCombinationResetForTest();

}  // namespace kolvanter::select
