// Internal to the runs library: the fixed layouts of the code-check text
// table, one per code of practice and check type, and the resets of the
// state each module keeps between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::runs {

// The texts of array field F of record REC (LEN characters as stored) into
// OUT, each cut or padded to the receiver's length, at most LIMIT and no
// more than OUT holds; the number read.
std::int32_t ReadTexts(const dbx::Fld& f, std::int32_t rec, std::int32_t len, ds::DsTexts out,
                       std::int32_t limit);

// One result field: its name (at most 9 characters), its explanation, its
// format letter ("F", "E", "I", "A") and whether a SUMMARY print shows it.
struct CtbField {
  std::string_view name, text;
  char format;
  bool summary;
};

// A layout: CODE empty for the fatigue layout of every fatigue type, whose
// TITLE is empty too (it is built from the fatigue type).
struct CtbLayout {
  std::string_view code, check, title;
  std::int32_t mfl;
  std::span<const CtbField> fields;
};

std::span<const CtbLayout> CtbLayouts();

// VECTORS 3-vectors of V turned from global into local axes with the
// direction cosines T (3 x 3 by columns: column k local axis k).
void TurnToLocal(std::span<const float> t, std::span<float> v, int vectors);

void CtbResetForTest();
void RunResetForTest();
void ChkResetForTest();
void DeleteResetForTest();
void CommandResetForTest();
void ObjectSelectionResetForTest();
void CaseSelectionResetForTest();
void LoadCombinationResetForTest();

// The refusal of an action text that callback ROUTINE does not know: the
// line naming it, the action text on a line of its own (level 5) and
// STATUS 1.
void IllegalAction(std::string_view routine, std::string_view action, int& status);

// ---- the selection commands' shared rules -----------------------------------------------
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

}  // namespace kolvanter::runs
