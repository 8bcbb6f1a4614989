// Internal to the Define library: the dialog fields as data.  A dialog is a
// table of rows, each naming a field ident, the setting it shows and keeps
// and how the two convert; one routine fills a row, one gets it and one
// stores what was got, so that a dialog that must validate before it
// writes can get every row first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/kvunit.h"

namespace kolvanter::define {


// One alternative of an option menu and its code; SHOWN, when given, is
// the text a fill puts for the code (it may differ in case).
struct Alt {
  std::string_view text;
  std::int32_t code;
  std::string_view shown = {};
};

// An option menu: its alternatives, how many leading characters an
// accepted text is compared on (0: the whole text), the code of a text
// that matches no row and the text shown for a code that matches none.
struct Menu {
  std::span<const Alt> alts;
  std::int32_t compare;
  std::int32_t elseCode;
  std::string_view elseText;
};

// A menu whose last row is its "else" row both ways.
constexpr Menu LastElse(std::span<const Alt> alts, std::int32_t compare = 0) {
  const Alt& last = alts.back();
  return Menu{alts, compare, last.code, last.shown.empty() ? last.text : last.shown};
}

enum class Kind : int {
  Real,       // a real setting
  Degrees,    // a real setting in radians, shown in degrees
  Integer,    // an integer setting
  Toggle,     // an integer setting 1/0 shown as a toggle
  Option,     // an integer setting shown as an option menu
  Switch,     // a logical of kvunit, not a setting
  RealArray,  // positions 1, 2, ... of a real-array setting, one field each
  Text,       // a text setting of LENGTH characters (fill only)
};

struct Row {
  Kind kind;
  std::string_view ident, key;
  const Menu* menu = nullptr;
  std::int32_t session::Kvunit::*flag = nullptr;
  std::span<const std::string_view> idents = {};
  std::int32_t length = 0;
};

constexpr Row Real(std::string_view ident, std::string_view key) { return {Kind::Real, ident, key}; }
constexpr Row Degrees(std::string_view ident, std::string_view key) {
  return {Kind::Degrees, ident, key};
}
constexpr Row Integer(std::string_view ident, std::string_view key) {
  return {Kind::Integer, ident, key};
}
constexpr Row Toggle(std::string_view ident, std::string_view key) {
  return {Kind::Toggle, ident, key};
}
constexpr Row Option(std::string_view ident, std::string_view key, const Menu& menu) {
  return {Kind::Option, ident, key, &menu};
}
constexpr Row Switch(std::string_view ident, std::int32_t session::Kvunit::*flag) {
  return {Kind::Switch, ident, {}, nullptr, flag};
}
constexpr Row RealArray(std::string_view key, std::span<const std::string_view> idents) {
  return {Kind::RealArray, {}, key, nullptr, nullptr, idents};
}
constexpr Row Text(std::string_view ident, std::string_view key, std::int32_t length) {
  return {Kind::Text, ident, key, nullptr, nullptr, {}, length};
}

// What a get of one row found: the status of its last value-store call
// and, where the field held a value, the value to store.
struct Got {
  int status = 0;
  bool any = false;
  float real = 0.0f;
  std::int32_t integer = 0;
  std::vector<float> reals;
};

// The code of an accepted alternative, and the alternative shown for a code.
std::int32_t MenuCode(const Menu& menu, std::string_view text);
std::string_view MenuText(const Menu& menu, std::int32_t code);

// Fill: the setting of each row put under its ident(s), in order.  STATUS
// is that of the last put.
void FillRows(std::span<const Row> rows, int& status);
// One row's field(s) got; a field without a value leaves its part of the
// setting as it is.
Got GetRow(const Row& row);
// What GetRow found, stored.
void PutRow(const Row& row, const Got& got);
// Accept: each row got and stored, in order.  STATUS that of the last get;
// false (STATUS negative) when the value store failed, which ends the rows.
bool AcceptRows(std::span<const Row> rows, int& status);

// The branches of the other modules.
void FatigueConstantsFill(int& status);
void FatigueConstantsAccept(int& status);
void TimeWindow(std::string_view action, int& status);
void TimeRangeList(int& status);
void DisplayFill(int& status);
void DisplayAccept(int& status);
void RedesignOptionsFill(int& status);
void RedesignOptionsAccept(int& status);
void RedesignSectionsFill(int& status);
void RedesignSectionsAccept(int& status);

}  // namespace kolvanter::define
