// Internal to the prints library: the report frame that every report of
// the library shares, and the line builders of the settings prints.
//
// The frame defines a report's print table afresh on every call (a table
// of the same name left from an earlier print is freed first), with mode 3
// (fields placed one after the other, their headings above them), one
// title line and one record line, and activates it on the current print
// destination.  Every call writes the report's one status S, so that after
// the report S holds the status of the last print-table call and ISTAT is
// 1 when that is not 0.  After every output call the report asks PTPEND
// whether the user stopped; a stop ends the report quietly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kolvanter::prints::frame {

// A field of a report's record line.
struct Field {
  int seq;
  std::string_view heading;
  std::string_view text;  // shown in the nomenclature
  std::string_view type;  // "I", "F", "E", "A", "DF", "DE"
  int width;
  int decimals;           // 0 for "I" and "A"
};

// Resets the line state, defines table NAME with TITLE and FIELDS on one
// record line and activates it: TABLE its number, S the last status.
void DefineTable(std::string_view name, std::string_view title, std::span<const Field> fields,
                 int& table, int& s);
// As above with one title line for each of TITLES.
void DefineTable(std::string_view name, std::span<const std::string_view> titles,
                 std::span<const Field> fields, int& table, int& s);

// Whether the user has chosen to stop the output (asked after every output
// call).
bool Stopped();

// TEXT written as one line of the active table; true when the user
// stopped.  A blank text writes an empty line.
bool Line(int table, std::string_view text, int& s);

// The frame of a settings or listing print: table NAME carrying TITLE only
// (the two text fields are never filled), no heading repeated at page
// breaks, no nomenclature, two blank lines.  False when the user stopped.
bool OpenTextPrint(std::string_view name, std::string_view title, std::span<const Field> fields,
                   int& table, int& s);

// ---- line builders ------------------------------------------------------------------
// VALUE edited with FORMAT (an edit format such as "(F5.3)"), left-adjusted.
std::string Real(float value, std::string_view format);
// LINE blank-padded to column COL - 1, then VALUE.
std::string At(std::string line, int col, std::string_view value);
// A name or text left-adjusted in its declared length.
std::string Left(std::string_view text);

// ---- member rows --------------------------------------------------------------------
// The label of a check position REL in a member row: the name of end
// joint J1 below 0.01, that of J2 above 0.99, else REL as "(F4.2)"; the
// text left-adjusted.
std::string PositionLabel(float rel, std::string_view j1, std::string_view j2);
// As PositionLabel, REL right-aligned in eight characters.
std::string RightPositionLabel(float rel, std::string_view j1, std::string_view j2);
// The two lines FIRST and SECOND told at level 1.
void Tell(std::string_view first, std::string_view second);
// Whether the load-case and the member selections are there, the member
// iterator then open; else the missing one is told, with TERMINATED, and
// ISTAT is 1.
bool OpenSelections(std::string_view terminated, int& istat);
// The result kind text of a load case's complex kind ICPX: "DYN" for 1,
// "COM" for 2, else "STA".
std::string_view ResultKind(std::int32_t icpx);
// A section type as the member tables show it in four characters: "GENE"
// for "GBEAMG", "L" for "GLSECR", "I" for "GIORHR", else characters 2 to 5
// of the type name.
std::string SectionCode(std::string_view type);

// The member iterator opened on the dialog field "MemNam"; false, with
// ISTAT 1, when it selects nothing (the iterator said why).
bool OpenMembers(int& istat);
// A member of a member report: its name and its end joints' names as
// stored (blank for an end without a joint), and its length.
struct MemberHead {
  std::int32_t rec = -1;
  std::string name, j1, j2;
  float length = 0.0f;
};
MemberHead ReadMember(std::int32_t rec);

}  // namespace kolvanter::prints::frame

namespace kolvanter::prints::detail {
// The field handles the listing prints keep, forgotten (tests).
void ForgetListingFields();
// The table choice the section prints keep, forgotten (tests).
void ForgetSectionChoice();
// What the member result print keeps between its modes, and the run
// field handles of the result print dialogs, forgotten (tests).
void ForgetResultPrint();
void ForgetRunFields();
}  // namespace kolvanter::prints::detail
