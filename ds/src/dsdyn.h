// Dynamic-array fields: arrays of a record that can be filled, extended and
// replaced at any time after the record exists.  The field holds a header
// of six integers; the values live in a chain of records ("chunks") of the
// table "VAR" that every directory carries.  Also the lengths of any field
// value (DSFLDL).
//
// Operation codes of DEDYIA, DEDYAR and DEDYAC: JPUT overwrites stored
// values (on a field without values it stores them, ISTART 1); JGET reads
// (ISTART 0 all values, N 0 all from ISTART; N returns the number
// delivered); 5 discards all values and appends; JAPP appends.  Misuse is
// reported by a message at severity 2 and the call does nothing more.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "ds/src/dsjjjj.h"

namespace ds {

// Header words of a dynamic-array field (from 1).
enum DynWord : int { kDynKind = 1, kDynFirst, kDynVarTab, kDynDataFld, kDynCount, kDynLast };
// Values a chunk of integers or reals holds at most.
inline constexpr std::int32_t kChunkValues = 5000;
// Operation code "discard, then append" (it has no name among the parameters).
inline constexpr std::int32_t kDynReplace = 5;

// Declare the table "VAR" with its fields in the current directory and
// clear the dynamic-kind table.  More than 576 fields end the program.
void DEDYDT(std::int32_t& istat);
// Declare a dynamic-array field of KIND (JIARD, JRARD, JDARD, JCARD) in the
// table being declared; IDFLD returns its number.
void DEDYFL(std::int32_t& idfld, std::string_view nmfld, std::int32_t kind, std::string_view txfld);
// Create a record with its dynamic fields initialised.
void DERECN(std::int32_t idtab, std::int32_t& iarec, std::int32_t& istat);
void DERECV(std::int32_t idtab, std::int32_t nvfld, std::span<const std::int32_t> aszfld,
            std::span<const std::int32_t> aidfld, std::int32_t& iarec, std::int32_t& istat);
// First dictionary record of a field of table IDTAB, -1 when none.
void DEIDFT(std::int32_t idtab, std::int32_t& iarec);
// Write the header of a field without values, of dynamic kind KIND.
void DEDYIF(std::int32_t idtab, std::int32_t idfld, std::int32_t iarec, std::int32_t kind);
void DEDYIA(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, std::span<std::int32_t> iarr);
void DEDYAR(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, std::span<float> rarr);
// Texts: one chunk per text; the elements of CARR are CARR.len characters.
void DEDYAC(std::int32_t iop, std::int32_t idtab, std::int32_t iarec, std::int32_t idfld,
            std::int32_t istart, std::int32_t& n, DsTexts carr);
// Delete every chunk of a field and leave it without values.
void DEDYCL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld);
// Number of values of a dynamic field (header word 5).
void DEDYNV(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval);
// DSFLDL, with a dynamic field's count: 0 and -1 without values.
void DEFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval1,
            std::int32_t& nval2, std::int32_t& nchr1, std::int32_t& nchr2);
// Delete a record with the chunks of its dynamic fields.
void DERECD(std::int32_t idtab, std::int32_t iarec);
// Delete every record of a table with its chunks, last first.
void DECLTB(std::int32_t idtab);
// Lengths of the value of field IDFLD in record IAREC: elements (capacity,
// count) and characters (capacity, count); JNONE where a length does not
// apply.
void DSFLDL(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& nval1,
            std::int32_t& nval2, std::int32_t& nchr1, std::int32_t& nchr2);

}  // namespace ds
