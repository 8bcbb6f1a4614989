// The application value store: the one channel through which command
// callbacks read the values of dialog items, write values back and talk to
// the user-interface library through the reserved Idents.
//
// The store is the data buffer "Lorvix", with exact (case-sensitive) keys.
// Every store operation selects that buffer first, so other users of data
// buffers (the parent link) may interleave with it; they select their own
// buffer again before each of their operations.
//
// Besides the values it holds two marks per Ident: "LxUndefined_"+Ident (an
// INT 0: the Ident is known to the dialog but has no value) and
// "LxValidate_"+Ident (the validation state the application set).  An Ident
// is known when its value has at least one element or its undefined mark
// exists.
//
// Result codes: 0 done, 1 no value, -2 other type, -3 index or vector
// truncated, -4 text cut, -5 vector elements cut, -7 illegal field type,
// -10 missing argument, -11 text does not convert, -90 other, -99 memory.
//
// Two faces over the same data: the XS family takes fixed-length texts and
// reports through ISTAT (and also returns it); the LxAi family takes
// terminated strings and returns the code.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "startup/text/ftext.h"
#include "startup/text/txtconv.h"

namespace lorvix {

// Field types of the text conversions.
enum class FieldType : int { Integer = 1, Real = 2, Double = 3, Name = 4, Filename = 5,
                             Dirname = 6, Text = 7 };

// ---- application face --------------------------------------------------
// A text vector is an array of fixed-length texts of `length` characters
// laid end to end.
int XSGTXT(std::string_view ident, std::span<char> text, int& istat);
int XSGALT(std::string_view ident, std::span<char> text, int& istat);
int XSPTXT(std::string_view ident, std::string_view text, int& istat);
int XSPTXA(std::string_view ident, std::string_view text, int& istat);
int XSGINT(std::string_view ident, std::int32_t& ival, int& istat);
int XSPINT(std::string_view ident, std::int32_t ival, int& istat);
int XSGLOG(std::string_view ident, strlib::Logical& lval, int& istat);
int XSPLOG(std::string_view ident, strlib::Logical lval, int& istat);
int XSGREA(std::string_view ident, float& rval, int& istat);
int XSPREA(std::string_view ident, float rval, int& istat);
int XSGDBL(std::string_view ident, double& dval, int& istat);
int XSPDBL(std::string_view ident, double dval, int& istat);
int XSGIVC(std::string_view ident, std::span<std::int32_t> ivals, int maxval, int& nval,
           int& istat);
int XSPIVC(std::string_view ident, std::span<const std::int32_t> ivals, int nval, int& nstored,
           int& istat);
int XSGRVC(std::string_view ident, std::span<float> rvals, int maxval, int& nval, int& istat);
int XSPRVC(std::string_view ident, std::span<const float> rvals, int nval, int& nstored,
           int& istat);
int XSGTVC(std::string_view ident, std::span<char> texts, int length, int maxval, int& nval,
           int& istat);
int XSPTVC(std::string_view ident, std::string_view texts, int length, int nval, int& nstored,
           int& istat);
int XSUNDF(std::string_view ident, int& istat);
int XSVALD(std::string_view ident, std::int32_t ival, int& istat);
int XSNWTR(std::int32_t ival);
strlib::Logical XSTEST(std::string_view kind, std::string_view name);
void XSRSET();
// Which messages of store operations reach the user: 0 off, 1 errors, 2 all.
void XSPRSW(int value);

// ---- library face ------------------------------------------------------
void LxAiBegin();
int LxAiEnd();

int LxAiGetInt(strlib::TxtRef ident, std::int32_t& value);
int LxAiGetRea(strlib::TxtRef ident, float& value);
int LxAiGetDbl(strlib::TxtRef ident, double& value);
int LxAiGetTxt(strlib::TxtRef ident, std::optional<std::string>& text);
int LxAiGetBool(strlib::TxtRef ident, int& flag);
int LxAiGetIvc(strlib::TxtRef ident, std::vector<std::int32_t>& values, int& count);
int LxAiGetRvc(strlib::TxtRef ident, std::vector<float>& values, int& count);
int LxAiGetDvc(strlib::TxtRef ident, std::vector<double>& values, int& count);
int LxAiGetTvc(strlib::TxtRef ident, strlib::TxtArray& values, int& count);

int LxAiPutInt(strlib::TxtRef ident, std::int32_t value);
int LxAiPutRea(strlib::TxtRef ident, float value);
int LxAiPutDbl(strlib::TxtRef ident, double value);
int LxAiPutTxt(strlib::TxtRef ident, strlib::TxtRef text);
int LxAiPutBool(strlib::TxtRef ident, int flag);
int LxAiPutIvc(strlib::TxtRef ident, std::span<const std::int32_t> values, int count);
int LxAiPutRvc(strlib::TxtRef ident, std::span<const float> values, int count);
int LxAiPutDvc(strlib::TxtRef ident, std::span<const double> values, int count);
int LxAiPutTvc(strlib::TxtRef ident, std::span<const std::optional<std::string>> values,
               int count);

int LxAiIsKnown(strlib::TxtRef ident);
int LxAiDelete(strlib::TxtRef ident);
// "INT" ... "TVC", "UND" for an Ident with only the undefined mark, null
// for one with neither.
std::optional<std::string> LxAiGetType(strlib::TxtRef ident);
int LxAiClrUndefined(strlib::TxtRef ident);
int LxAiSetUndefined(strlib::TxtRef ident);
int LxAiSetValidate(strlib::TxtRef ident, int state);
int LxAiGetValidate(strlib::TxtRef ident);

// Pending lists of application flags and states: a name is in at most one
// list of a pair, the latest call wins.
int LxAiSetAppFlag(strlib::TxtRef name);
int LxAiClrAppFlag(strlib::TxtRef name);
int LxAiSetAppState(strlib::TxtRef name);
int LxAiClrAppState(strlib::TxtRef name);

std::optional<std::string> LxAiGetValAsText(strlib::TxtRef ident, int fieldType, int& code);
std::optional<strlib::TxtArray> LxAiGetVecAsText(strlib::TxtRef ident, int fieldType, int& count,
                                                 int& code);
int LxAiPutValFromText(strlib::TxtRef ident, int fieldType, strlib::TxtRef text);
int LxAiPutVecFromText(strlib::TxtRef ident, int fieldType, int count,
                       std::span<const std::optional<std::string>> texts);

// The store's own state.
struct ValueStoreState {
  bool exactKeysSet = false;  // the buffer was switched to exact keys
  int printSwitch = 1;
  // Dump of the value store around a dialog's transfers: 0 off, 1 after the
  // items were put into it, 2 before they are taken from it, 3 both.
  int dumpSwitch = 0;
  // Message lines the caller had collected before the store operation; they
  // are put back after it, so that the operation shows or drops only its own.
  std::vector<std::string> heldLines;
  // A watch a test may set on what the application asks of the store: called
  // for each get and each undefine of an Ident that the store does not know
  // (neither a value nor an undefined mark), with the routine's name and the
  // Ident.  Null, and never asked, in the program.
  void (*unknownIdent)(std::string_view routine, std::string_view ident) = nullptr;
  // The report of the last operation when it found no value and its report
  // was held back by the print switch; emptied by every other operation.
  std::vector<std::string> unshownLines;
  std::string unshownModule, unshownRoutine;
};
inline ValueStoreState valueStore;

// A callback that failed on its last store operation gets that operation's
// held-back report shown as an error (the Ident it could not find), so that
// the failure never goes without a word; nothing when there is none.
void LxAiShowUnshown();

// The store and its state back to the start (tests only); the data buffers
// are reset separately.
void StoreResetForTest();

}  // namespace lorvix
