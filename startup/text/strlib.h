// Terminated strings, string arrays and text lists.
//
// A string that may be "null" is a std::optional<std::string>; inputs are
// TxtRef (null or a text).  Every function that returns a string returns a
// new one.  Results that are 1 or 0 are plain ints, as the callers test
// them.
//
// The matching rules here decide how typed commands and list selections are
// recognised everywhere in line mode and in the argument parser:
//   * abbreviation: an input may abbreviate a keyword part by part at its
//     hyphens; "EXIT" must be typed in full; an exact match wins;
//   * wildcards: "*" any sequence (also empty), "&" exactly one character;
//   * natural order: case ignored, a final run of digits compares by value
//     when the lengths differ (MEM2 before MEM10).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "startup/text/txtconv.h"

namespace strlib {

using TxtOpt = std::optional<std::string>;

// Wildcard characters: any sequence and exactly one character.
inline constexpr char kWildAny = '*';
inline constexpr char kWildOne = '&';

// ---- Strings ---------------------------------------------------------

int TxtLen(TxtRef s);
TxtOpt TxtDup(TxtRef s);                 // null for null or exhausted memory
TxtOpt TxtDupN(TxtRef s, int n);         // first n characters
int TxtIsEmpty(TxtRef s);                // 1 when null or empty
int TxtIsBlank(TxtRef s);                // 1 when empty or white space; 0 for null
TxtOpt TxtConcat(TxtRef a, TxtRef b);
void TxtAppend(TxtOpt& variable, TxtRef s);
void TxtFree(TxtOpt& variable);
void TxtAssign(TxtOpt& variable, TxtOpt s);
TxtOpt TxtTrim(TxtRef s);                // null when nothing but white space
void TxtSetCase(TxtOpt& variable, char c);
TxtOpt TxtUpperDup(TxtRef s);
TxtOpt TxtLowerDup(TxtRef s);
TxtOpt TxtQuote(TxtRef s, char q);
TxtOpt TxtQuoteIfBlank(TxtRef s, char q);
// The quoted text that begins at the 0-based position; the position moves
// behind the closing quote.
TxtOpt TxtUnquote(TxtRef s, char q, int& position);
int TxtEqual(TxtRef a, TxtRef b);
int TxtEqualN(TxtRef a, TxtRef b, int n);
int TxtEqualNoCase(TxtRef a, TxtRef b);
int TxtEqualNoCaseN(TxtRef a, TxtRef b, int n);
int TxtFind(TxtRef needle, TxtRef hay);
int TxtFindNoCase(TxtRef needle, TxtRef hay);
int TxtCompareNatural(TxtRef a, TxtRef b);
int TxtHasWildcard(TxtRef s);
int TxtWildMatch(TxtRef pattern, TxtRef text, int exact_case);
int TxtAbbrevMatch(TxtRef keyword, TxtRef input);
int TxtKeyMatch(TxtRef keyword, TxtRef input);

// ---- String arrays ---------------------------------------------------
// Arrays carry their size; n is the number of entries the caller means and
// is never taken beyond the array (or the flags) it passes.

using TxtSpan = std::span<const TxtOpt>;

std::optional<TxtArray> TxtArrayAlloc(int n);
void TxtArrayFree(int n, std::optional<TxtArray>& array);
std::optional<TxtArray> TxtArrayDup(int n, TxtSpan array);
int TxtArrayMaxLen(int n, TxtSpan array);
std::optional<TxtArray> TxtSplitColumns(TxtRef line, int n, std::span<const int> widths, int gap);
TxtOpt TxtJoinColumns(TxtSpan array, int n, std::span<const int> widths, int gap);
int TxtArrayIndex(TxtRef s, TxtSpan array, int n);
int TxtArrayIndexNoCase(TxtRef s, TxtSpan array, int n);
int TxtArrayMatch(TxtSpan array, int n, TxtRef input);
int TxtArrayWildFlags(TxtRef pattern, TxtSpan array, int n, std::span<int> flags, int exact_case);
int TxtArrayEqFloat(TxtRef s, TxtSpan array, int n, std::span<int> flags);
int TxtArrayEqReal(TxtRef s, TxtSpan array, int n, std::span<int> flags);
void TxtArraySort(int n, TxtArray& array);

// ---- Text lists ------------------------------------------------------
// A list is a chain of nodes linked both ways and is named by any of its
// nodes, normally the first.  Nodes are made and freed only here.

struct TxtNode {
  TxtNode* next = nullptr;
  TxtNode* previous = nullptr;
  TxtOpt text;
};

TxtNode* TxtNodeNew();
TxtNode* TxtNodeNewText(TxtRef s);
void TxtNodeFree(TxtNode* node);
TxtNode* TxtNodeFirst(TxtNode* node);
TxtNode* TxtNodeTail(TxtNode* node);
TxtNode* TxtNodeFind(TxtNode* list, TxtRef s, int exact);
TxtNode* TxtNodeFindSub(TxtNode* list, TxtRef s, int exact, int& offset);
TxtNode* TxtNodeInsertAfter(TxtNode* node, TxtRef s);
TxtNode* TxtNodeInsertBefore(TxtNode* node, TxtRef s);
TxtNode* TxtListAddUnique(TxtNode* list, TxtRef s, int exact, int& added);
TxtNode* TxtListRemove(TxtNode* list, TxtRef s, int exact, int& removed);
TxtOpt TxtNodeAt(const TxtNode* node, int k);
int TxtNodeCount(const TxtNode* list);
TxtNode* TxtListCopy(const TxtNode* list);
void TxtListFree(TxtNode* list);
std::optional<TxtArray> TxtListToArray(const TxtNode* list, int& count);
int TxtListMatch(const TxtNode* list, TxtRef input);
int TxtListWildFlags(TxtRef pattern, const TxtNode* list, std::span<int> flags, int exact_case);

// ---- Numbers ---------------------------------------------------------

int TxtToReal(TxtRef s, double& value);
int TxtToFloat(TxtRef s, float& value);
int TxtToInt(TxtRef s, std::int32_t& value);
TxtOpt TxtFromInt(std::int32_t n);
TxtOpt TxtFromReal(float x);
TxtOpt TxtFromDouble(double x);
void TxtSetRealFormat(TxtRef f);
void TxtSetDoubleFormat(TxtRef f);
TxtOpt TxtTrimZeros(TxtRef s);
// One number edited by a C-style number format ("%.10g", "%12.4e", ...),
// as it stands, without TxtTrimZeros.  Null for a format that does not
// parse.
TxtOpt TxtFormatNumber(TxtRef format, double x);

// The number formats of TxtFromReal and TxtFromDouble, null until set or
// computed at the first conversion.
struct TxtFormats {
  TxtOpt real;
  TxtOpt dbl;
};
inline TxtFormats txtformats;
inline void TxtFormatsResetForTest() { txtformats = TxtFormats{}; }

// Version record of the library (registered by name at start-up).
void VERSION_17(std::span<char> module, std::span<char> subtitle, std::span<char> version,
                std::span<char> update, std::span<char> fifth, std::span<char> date);

}  // namespace strlib
