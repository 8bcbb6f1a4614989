// Internal to the library: what its command handlers share.  Field
// handles resolved by name in the current directory (the library's tables
// live in the common directory, which the command frame has entered), the
// look-up of a record by key, the value arrays of a record, and the
// value-store calls that the handlers make, each answering whether the call
// was done (a status other than 0 ends a handler with status 1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sealb::cmd {

// Enters the library's directory for the lifetime of the object; the
// status of the switch is not looked at.  The switch does not nest, so an
// object made while the library mode is already on leaves it on: only the
// one that entered the mode resets it.
class LibraryDirectory {
 public:
  LibraryDirectory();
  ~LibraryDirectory();
  LibraryDirectory(const LibraryDirectory&) = delete;
  LibraryDirectory& operator=(const LibraryDirectory&) = delete;

 private:
  std::int32_t status_ = 0;
  bool entered_ = false;
};

// A field of a table by its name ("FUN.NAM"); ok false when the current
// directory has no such field.
struct Fld {
  std::int32_t tab = 0, fld = 0;
  bool ok = false;
};
Fld Field(std::string_view name);

// Record whose text key equals NAME cut or padded to LEN, -1 when none.
std::int32_t FindName(const Fld& key, std::string_view name, std::size_t len);
// Record whose integer key equals KEY, -1 when none.
std::int32_t FindInt(const Fld& key, std::int32_t value);
// Number of records of the key's table.
std::int32_t Count(const Fld& key);

// One text field of a record, LEN characters.
std::string GetText(const Fld& f, std::int32_t rec, std::size_t len);
void PutText(const Fld& f, std::int32_t rec, std::string_view text, std::size_t len);
// A real array field (fixed or variable length), at most ROOM values.
std::vector<float> GetReals(const Fld& f, std::int32_t rec, std::int32_t room);
void PutReals(const Fld& f, std::int32_t rec, std::span<const float> values);
// A fixed array of texts of LEN characters.
void PutTexts(const Fld& f, std::int32_t rec, const std::vector<std::string>& texts,
              std::size_t len);
// Dynamic arrays: at most ROOM values read; a write replaces every value.
std::vector<float> GetDynReals(const Fld& f, std::int32_t rec, std::int32_t room);
void PutDynReals(const Fld& f, std::int32_t rec, std::span<const float> values);
std::vector<std::string> GetDynTexts(const Fld& f, std::int32_t rec, std::size_t len,
                                     std::int32_t room);
void PutDynTexts(const Fld& f, std::int32_t rec, const std::vector<std::string>& texts,
                 std::size_t len);
// A new record of the key's table with SIZE values in variable-length field
// VAR (none when VAR is not ok); -1 when it cannot be made.
std::int32_t NewRecord(const Fld& key, const Fld& var, std::int32_t size);

// Names of the records of FIELD's table whose type begins with PREFIX
// (blank: all), at most MAX, each LEN characters, end to end.
std::string Names(std::string_view field, std::string_view prefix, std::int32_t max,
                  std::size_t len, std::int32_t& n);

// Those names put as the text vector of IDENT.
bool PutNameList(std::string_view ident, std::string_view field, std::string_view prefix,
                 std::int32_t max, std::size_t len);

// ---- the value store -----------------------------------------------------------
bool GetTxt(std::string_view ident, std::span<char> text);
bool GetTxt(std::string_view ident, std::string& text, std::size_t len);
bool GetReal(std::string_view ident, float& value);
bool GetInt(std::string_view ident, std::int32_t& value);
// A real value read from an Ident that may be undefined: false only on a
// failure other than "no value", which gives 0.
bool GetRealOrZero(std::string_view ident, float& value);
// A vector without a value reads as no values.
bool GetRealVec(std::string_view ident, std::vector<float>& values, int room);
bool GetIntVec(std::string_view ident, std::vector<std::int32_t>& values, int room);
bool GetNames(std::string_view ident, std::vector<std::string>& names, std::size_t len,
              int room);
bool PutTxt(std::string_view ident, std::string_view text);
bool PutReal(std::string_view ident, float value);
bool PutInt(std::string_view ident, std::int32_t value);
bool PutRealVec(std::string_view ident, std::span<const float> values);
bool PutIntVec(std::string_view ident, std::span<const std::int32_t> values);
bool PutNames(std::string_view ident, std::string_view texts, std::size_t len, std::int32_t n);
bool Undefine(std::string_view ident);
// The validation state of a field marked for validation: -1 when VALID
// (the field is offered), 0 when not.
bool Validate(std::string_view ident, bool valid);
bool KnownIdent(std::string_view ident);
bool SetState(std::string_view state, bool on);
// Asks for the defined lists LISTS to be filled again when the callback is
// done (each list's Ident holding 1), so that a name just stored or deleted
// is offered, or no longer offered, by the next dialog that shows the list.
bool RefillLists(std::span<const std::string_view> lists);
// The lists that offer wave statistics and spreading functions by name.
inline constexpr std::string_view kStatisticsLists[] = {"WaveStat", "WaveScat"};
inline constexpr std::string_view kSpreadingLists[] = {"WaveSpr", "WaveSprN"};

// Keyword index (from 1) of TEXT among TABLE, 0 or less when no unique match.
int KeyIndex(std::string_view text, std::span<const std::string_view> table);

// The two lines of an unknown action text at level 5.
void Illegal(std::string_view routine, std::string_view action);
// The action text compared as a blank-padded text.
bool Is(std::string_view action, std::string_view text);

// Nearest integer, halves away from zero.
std::int32_t Nint(float x);

}  // namespace sealb::cmd

namespace sealb {

// The state the library's commands keep for the session.
struct EfCmdArea {
  // Directory switch: the library's directory (-1 not yet known), the
  // directory saved at "EF", and whether the library mode is on.
  std::int32_t libDir = -1, savedUnit = 0, savedDir = 0;
  bool libMode = false;
  // Set after an accepted deletion of wave statistics or spreading
  // functions; consumed by the next list fill that finds none.
  bool wstDeleted = false, sprDeleted = false;
  // Stochastic SN curves allowed (1) or not (0).
  std::int32_t stochastic = 1;
  // The SN curve that the last fill of an SN-curve dialog loaded.
  struct Curve {
    std::string name, text, type, opt1, opt2;
    float par[10] = {};
    float thi[3] = {};
    float sd = 0.0f, logK0 = 0.0f;
  } curve;
  // The wave statistics that the change dialog selected last: its record,
  // number of cells and input-kind text.
  std::int32_t wstRec = -1, wstCells = 0;
  std::string wstInput;
};
inline EfCmdArea efcmds;

}  // namespace sealb

namespace sealb::cmd {

// The FUN record NAME of TYPE, made with room for ROOM parameters (left
// unset) when it is missing; its record, -1 when it cannot be made.
std::int32_t EnsureFunction(std::string_view name, std::string_view type, std::int32_t room);
// "PREFIX" followed by NUMBER left-justified, 8 characters.
std::string Numbered(std::string_view prefix, std::int32_t number);

}  // namespace sealb::cmd

namespace sealb::cmd {

// The two lines of a new function name that function REC already has.
void FunctionExists(std::string_view name, std::int32_t rec);

}  // namespace sealb::cmd
