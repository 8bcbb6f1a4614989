// Internal to the prints library: the frame of the three weight reports,
// the material take-off (table PRIMTO), the member masses (PRIMTM) and the
// joint masses (PRIMTJ).
//
// Unlike the other reports, a weight report defines its print table once
// per program run and keeps it: when a table of its name exists, the
// definition is skipped and that table is used.  The tables are of mode 3
// with reals "E" 10.3 and texts 8 wide by default, one title line, all
// fields on record line 1, one extra nomenclature line and a field group
// "Total" over the total columns.  A report activates its table, writes
// the nomenclature and a page break, prints its records and ends with a
// separator of "-", a "Grand Total:" record and a separator of "=".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kolvanter::prints::weights {

// The selection the weight reports walk: the current one.
inline constexpr std::string_view kCurrentSelection = " CURRENT";

// A field of a weight table's record line.
struct Field {
  int seq;
  std::string_view heading, text, type;
  int width;       // 0: the table's default
  bool dependent;  // logically dependent
};

// A weight table: name, title, the extra nomenclature line, the text of
// the group "Total" over the fields GROUPFIRST to GROUPLAST, the fields.
struct Layout {
  std::string_view name, title, nomenclature, groupText;
  int groupFirst, groupLast;
  std::span<const Field> fields;
};

// Defines the table of LAYOUT unless a table of that name exists; STATUS
// 0, or -1 when the last print-table call of the definition failed.
void DefineOnce(const Layout& layout, std::int32_t& status);

// Activates table NAME (TABLE its number) and writes its nomenclature and a
// page break; false when that failed (S the status).
bool Open(std::string_view name, int& table, int& s);

// The reals V put into the fields FIRST, FIRST + 1, ... of record line 1.
void PutReals(int table, int first, std::span<const float> v, int& s);

// The length of a separator line: LANDSCAPE when the setting "PRINT
// ORIENT" is 1, else PORTRAIT.
std::size_t Separator(std::size_t landscape, std::size_t portrait);

// The end of a weight report: a separator of LENGTH "-", a record with the
// free text "Grand Total:" and SUMS in the fields from FIRST on, and a
// separator of "="; true when the user stopped.
bool GrandTotal(int table, std::size_t length, int first, std::span<const float> sums, int& s);

}  // namespace kolvanter::prints::weights
