// Named data buffers: ordered collections of typed values under text keys.
//
// The program keeps a list of buffers (in creation order, names compared
// ignoring case, never deleted) and one current buffer; every value
// operation works on the current buffer.  The first operation that needs a
// current buffer when none is selected creates and selects "DEFAULT".
//
// Invariants:
//   * entries keep their insertion order; dumps, text output and the walk
//     follow it;
//   * a key is unique within its buffer under the buffer's comparison
//     (exact, or ignoring case, which every new buffer starts with);
//   * the type of an entry is fixed when it is created: a put of another
//     type is refused (-2) and leaves the entry as it was;
//   * count is 1 for a scalar, the number of values for a vector (0 for a
//     vector that holds none).
//
// Every failure is reported through BfError: one message line in the
// message buffer and the program status set (module "DATABUF", severity
// error).  The routines also return the code: 0 done, -1 no entry, -2 other
// type, -3 index, -4 text cut, -5 vector elements cut, -11 output failed,
// -99 memory exhausted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/txtconv.h"

namespace lorvix {

// Entry types as they appear in dumps, in the text form and on the wire.
enum class BfType : int { Int = 1, Ivc = 2, Rea = 3, Rvc = 4, Dbl = 5, Dvc = 6, Txt = 7, Tvc = 8 };

struct BfEntry;
struct BfBuffer;

// ---- buffers -----------------------------------------------------------
BfBuffer* BfAppendBuffer(strlib::TxtRef name);
BfBuffer* BfFindBuffer(strlib::TxtRef name);
// Make the named buffer current, appending it when it does not exist.
// Returns 0, or -99 when it could not be appended.
int BfSelectBuffer(strlib::TxtRef name);
// The name of the current buffer; null when none is current.
std::optional<std::string> BfCurrentName();
void BfClearBuffer();
void BfSetExactKeys(int flag);

// ---- entries of the current buffer -------------------------------------
BfEntry* BfAppendEntry(strlib::TxtRef key, int type);
BfEntry* BfFindEntry(strlib::TxtRef key);
void BfDelete(strlib::TxtRef key);
int BfGetNval(strlib::TxtRef key);
std::optional<std::string> BfGetType(strlib::TxtRef key);
// "INT" ... "TVC"; null for other codes.
std::optional<std::string> BfTypeName(int type);

int BfPutInt(strlib::TxtRef key, std::int32_t value);
int BfPutRea(strlib::TxtRef key, float value);
int BfPutDbl(strlib::TxtRef key, double value);
int BfPutTxt(strlib::TxtRef key, strlib::TxtRef text);
// `count` values of `values` (never more than it holds).
int BfPutIvc(strlib::TxtRef key, int count, std::span<const std::int32_t> values);
int BfPutRvc(strlib::TxtRef key, int count, std::span<const float> values);
int BfPutDvc(strlib::TxtRef key, int count, std::span<const double> values);
int BfPutTvc(strlib::TxtRef key, int count, std::span<const std::optional<std::string>> values);

int BfGetInt(strlib::TxtRef key, std::int32_t& value);
int BfGetRea(strlib::TxtRef key, float& value);
int BfGetDbl(strlib::TxtRef key, double& value);
int BfGetTxt(strlib::TxtRef key, std::optional<std::string>& text);
// From the 0-based `start`, at most `maximum` values (below 1: no maximum).
// The scalar of the same kind is fetched as a vector of one.
int BfGetIvc(strlib::TxtRef key, int maximum, int start, int& count,
             std::vector<std::int32_t>& values);
int BfGetRvc(strlib::TxtRef key, int maximum, int start, int& count, std::vector<float>& values);
int BfGetDvc(strlib::TxtRef key, int maximum, int start, int& count, std::vector<double>& values);
int BfGetTvc(strlib::TxtRef key, int maximum, int start, int& count, strlib::TxtArray& values);
// Element `index` (0-based) of a "TVC", or the text of a "TXT" at index 0.
int BfGetTv1(strlib::TxtRef key, int index, std::optional<std::string>& text);

// Walk of the current buffer.  The key is the entry's own text, valid until
// the entry is deleted; null at the end.
void BfFirstEntry(std::optional<std::string_view>& key, int& type);
void BfNextEntry(std::optional<std::string_view>& key, int& type);

// Readable dump and text form of the current buffer, to the standard output
// when no file is given.  0, or -11 when the file cannot be opened.
int BfBufDump(strlib::TxtRef file, int append);
int BfBufWrite(strlib::TxtRef file);

void BfError(std::string_view routine, int code);
void BfTrace(std::string_view routine, std::string_view text);

// ---- fixed-length face -------------------------------------------------
// Keys and texts are fixed-length texts taken without trailing blanks;
// results are copied back blank-padded.  A text vector is `count` texts of
// `length` characters laid end to end.  Vector positions (FIRST, INDEX) count
// from 1.
int BFPTXT(std::string_view key, std::string_view text);
int BFGTXT(std::string_view key, std::span<char> text);
int BFPTVC(std::string_view key, int nval, std::string_view texts, int length);
int BFGTVC(std::string_view key, int maxval, int first, int& nval, std::span<char> texts,
           int length);
int BFGTV1(std::string_view key, int index, std::span<char> text);
int BFPINT(std::string_view key, std::int32_t ival);
int BFGINT(std::string_view key, std::int32_t& ival);
int BFPIVC(std::string_view key, int nval, std::span<const std::int32_t> ivals);
int BFGIVC(std::string_view key, int maxval, int first, int& nval, std::span<std::int32_t> ivals);
int BFGNVL(std::string_view key, int& nval);
int BFPREA(std::string_view key, float rval);
int BFGREA(std::string_view key, float& rval);
int BFPRVC(std::string_view key, int nval, std::span<const float> rvals);
int BFGRVC(std::string_view key, int maxval, int first, int& nval, std::span<float> rvals);
int BFPDBL(std::string_view key, double dval);
int BFGDBL(std::string_view key, double& dval);

// Forget every buffer (tests only).
void BfResetForTest();

}  // namespace lorvix
