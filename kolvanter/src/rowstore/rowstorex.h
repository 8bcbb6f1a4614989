// Internal to the result-row store: the fixed layouts of the code-check
// text table, one per code of practice and check type, the reading of a
// record's text fields, and the resets of the state each module keeps
// between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "kolvanter/src/dbx/dbx.h"

namespace kolvanter::rowstore {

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

void CtbResetForTest();
void ChkResetForTest();
void RowsResetForTest();

}  // namespace kolvanter::rowstore
