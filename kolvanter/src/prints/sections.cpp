// The section tables of the section print: the hot-spot coordinates of each
// section (PRIHSC, table HSCA) and the geometry parameters of each section,
// alone, replaced by its section properties or followed by them (PRISTB,
// table SEC, as the setting "PRINT SEC TBL" 1, 2 or 3 says).
//
// Both are entered by mode: 1 defines and activates the table, 2 prints
// one section, 3 removes the table.  The caller selects the directory that
// holds the section before a mode-2 call; the field handles resolve again
// in it.  Each section starts with an empty line and its title line: the
// section name, then the type code and the description in parentheses.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "velkor/recdef/recdef.h"

namespace kolvanter::prints {

// The helpers have a namespace of their own: the library is compiled in
// batches of files, whose unnamed namespaces meet.
namespace sectab {
namespace {

// The parameters a section record definition names.
constexpr std::size_t kMaxParameters = 20;
constexpr std::size_t kNameLen = 8, kDescriptionLen = 72;

// Quantity classes of the data definitions that the table leaves out:
// none and counts (integration points).
constexpr int kNoClass = 0, kCountClass = 4;

constexpr frame::Field kHotSpotFields[] = {
    {1, "Name", "Section or parameter name", "A", 8, 0},
    {2, "Hot", "Hot spot name", "A", 3, 0},
    {3, "Y-coord", "Y-coordinate in the cross section", "E", 10, 3},
    {4, "Z-coord", "Z-coordinate in the cross section", "E", 10, 3},
    {5, "CodeCheck", "Code check validation flag", "A", 12, 0},
    {6, "FatigueCheck", "Fatigue check validation flag", "A", 12, 0},
    {7, "Add", "Method no. for adding shear str. in a general sect.", "I", 3, 0},
};

constexpr frame::Field kSectionFields[] = {
    {1, "Name", "Section or parameter name", "A", 8, 0},
    {2, "Description", "Section or parameter description", "A", 55, 0},
    {3, "Value", "Parameter value", "E", 10, 3},
};

// What mode 1 keeps for the mode-2 calls that follow.
struct SectionTables {
  int hotSpotTable = 0, sectionTable = 0;
  std::int32_t choice = 1;  // "PRINT SEC TBL": 1 geometry, 2 properties, 3 both
  dbx::Cached nam{"SEC.NAM"}, typ{"SEC.TYP"}, txt{"SEC.TXT"}, geo{"SEC.GEO"}, pro{"SEC.PRO"},
      hsn{"SEC.HSN"}, hsc{"SEC.HSC"}, cfl{"SEC.CFL"}, ffl{"SEC.FFL"}, add{"SEC.ADD"};
};
SectionTables sectionTables;

// The parameters of a section type: names, descriptions and whether each
// is printed.
struct Parameters {
  std::vector<std::string> names, descriptions;
  std::vector<bool> printed;
  std::string ringTitle;  // the title of a ring stiffener type
};

Parameters Ring(std::string_view title,
                std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
  Parameters p;
  p.ringTitle = title;
  for (const auto& [name, description] : list) {
    p.names.emplace_back(name);
    p.descriptions.emplace_back(description);
    p.printed.push_back(true);
  }
  return p;
}

// The parameters of section record TYPE as its data definition gives them
// (none for a record it does not know); a parameter of no class or of
// the count class, and the inner diameter, are not printed.
Parameters Definition(std::string_view type) {
  std::array<strlib::FText<kNameLen>, kMaxParameters> names;
  std::array<strlib::FText<kDescriptionLen>, kMaxParameters> descriptions;
  std::array<std::span<char>, kMaxParameters> nameSpans, descriptionSpans;
  for (std::size_t i = 0; i < kMaxParameters; ++i) {
    nameSpans[i] = names[i].span();
    descriptionSpans[i] = descriptions[i].span();
  }
  strlib::FText<16> shortName;
  strlib::FText<72> title;
  int nf = 0, ierr = 0;
  recdef::DDSECD(type, static_cast<int>(kMaxParameters), shortName.span(), title.span(), nameSpans,
                 descriptionSpans, nf, ierr);
  Parameters p;
  if (ierr != 0) return p;
  std::array<int, kMaxParameters> classes{}, seconds{};
  int nc = 0;
  recdef::DDSECA(type, static_cast<int>(kMaxParameters), classes, seconds, nc, ierr);
  if (ierr != 0) classes.fill(kNoClass);
  const std::size_t n = static_cast<std::size_t>(std::clamp(nf, 0, static_cast<int>(kMaxParameters)));
  for (std::size_t i = 0; i < n; ++i) {
    p.names.emplace_back(names[i].trimmed());
    p.descriptions.emplace_back(descriptions[i].trimmed());
    p.printed.push_back(classes[i] != kNoClass && classes[i] != kCountClass);
  }
  return p;
}

Parameters TypeParameters(std::string_view type) {
  const std::string_view t = strlib::Trimmed(type);
  if (t == "GRINGT")
    return Ring("Ring stiffener of type T", {{"H", "Height of stiffener"},
                                             {"WT", "Thickness of web"},
                                             {"W", "Width of stiffener flange"},
                                             {"FT", "Thickness of flange"}});
  if (t == "GRINGF")
    return Ring("Ring stiffener of type flat",
                {{"H", "Height of stiffener"}, {"W", "Thickness of stiffener"}});
  return Definition(t);
}

// The title line of a section: its type code and its description in
// parentheses.
std::string TitleLine(std::string_view type, std::string_view description) {
  return frame::SectionCode(type) + " (" + std::string(strlib::Trimmed(description)) + ")";
}

// An empty line, the line of the section's NAME and TITLE and another
// empty line; true when the user stopped.
bool SectionHead(int table, std::string_view name, std::string_view title, int& s) {
  zentax::PTWREC(table, s);
  if (frame::Stopped()) return true;
  zentax::PTPCVA(table, 1, 1, frame::Left(name), s);
  zentax::PTPFTX(table, 1, 2, title, 2, s);
  zentax::PTWREC(table, s);
  if (frame::Stopped()) return true;
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// One line for each printed parameter of P that VALUES holds (the inner
// diameter left out), then an empty line; true when the user stopped.
bool ParameterLines(int table, const Parameters& p, std::span<const float> values, int& s) {
  const std::size_t n = std::min(values.size(), p.names.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!p.printed[i] || p.names[i] == "DI") continue;
    zentax::PTPCVA(table, 1, 1, p.names[i], s);
    zentax::PTPCVA(table, 1, 2, p.descriptions[i], s);
    zentax::PTPRVA(table, 1, 3, values[i], s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return true;
  }
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// The hot spots of section REC; false when the user stopped.
bool HotSpots(int table, std::int32_t rec, int& s) {
  SectionTables& t = sectionTables;
  const std::string name = dbx::GetText(t.nam.get(), rec, kNameLen);
  const std::string type = dbx::GetText(t.typ.get(), rec, kNameLen);
  const bool general = strlib::Trimmed(type) == "GBEAMG";
  const std::vector<std::string> spots = dbx::GetDynTexts(t.hsn.get(), rec, 2);
  const std::vector<float> coord = dbx::GetDynReals(t.hsc.get(), rec);
  const std::vector<std::int32_t> code = dbx::GetDynInts(t.cfl.get(), rec);
  const std::vector<std::int32_t> fatigue = dbx::GetDynInts(t.ffl.get(), rec);
  const std::vector<std::int32_t> method =
      general ? dbx::GetDynInts(t.add.get(), rec) : std::vector<std::int32_t>{};
  const std::string title = TitleLine(type, dbx::GetText(t.txt.get(), rec, kDescriptionLen));
  const int n = static_cast<int>(spots.size());
  zentax::PTRESV(table, n + 4, 1, s);
  if (frame::Stopped() || SectionHead(table, name, title, s)) return false;
  // Arrays shorter than the names leave their columns blank (coordinates 0).
  auto on = [](const std::vector<std::int32_t>& flags, std::size_t k) {
    return k < flags.size() && flags[k] == 1 ? "On" : " ";
  };
  for (std::size_t k = 0; k < spots.size(); ++k) {
    zentax::PTPCVA(table, 1, 2, spots[k], s);
    zentax::PTPRVA(table, 1, 3, 2 * k < coord.size() ? coord[2 * k] : 0.0f, s);
    zentax::PTPRVA(table, 1, 4, 2 * k + 1 < coord.size() ? coord[2 * k + 1] : 0.0f, s);
    zentax::PTPCVA(table, 1, 5, on(code, k), s);
    zentax::PTPCVA(table, 1, 6, on(fatigue, k), s);
    if (k < method.size()) zentax::PTPIVA(table, 1, 7, method[k], s);
    zentax::PTWREC(table, s);
    if (frame::Stopped()) return false;
  }
  zentax::PTWREC(table, s);
  return !frame::Stopped();
}

// The geometry, the properties or both of section REC, as the table choice
// says; false when the user stopped.
bool SectionData(int table, std::int32_t choice, std::int32_t rec, int& s) {
  SectionTables& t = sectionTables;
  const std::string name = dbx::GetText(t.nam.get(), rec, kNameLen);
  const std::string type = dbx::GetText(t.typ.get(), rec, kNameLen);
  bool general = strlib::Trimmed(type) == "GBEAMG";
  std::vector<float> values;
  if (!general) values = dbx::GetDynReals(t.geo.get(), rec);
  Parameters p = TypeParameters(type);
  const std::string ringTitle = p.ringTitle;
  if (choice == 2 || general) {
    values = dbx::GetReals(t.pro.get(), rec, kMaxParameters);
    p = Definition("GBEAMG");
    general = true;
  }
  std::string description = dbx::GetText(t.txt.get(), rec, kDescriptionLen);
  if (strlib::Trimmed(type).starts_with("GRING") && strlib::Trimmed(description) == "None")
    description = ringTitle;
  const int n = static_cast<int>(values.size());
  if (choice == 1) zentax::PTRESV(table, n + 4, 1, s);
  else if (choice == 2) zentax::PTRESV(table, 18, 1, s);
  else zentax::PTRESV(table, n + 19, 0, s);
  if (frame::Stopped() || SectionHead(table, name, TitleLine(type, description), s)) return false;
  if (ParameterLines(table, p, values, s)) return false;
  if (choice != 3 || general) return true;
  values = dbx::GetReals(t.pro.get(), rec, kMaxParameters);
  return !ParameterLines(table, Definition("GBEAMG"), values, s);
}

// Two blank lines and a page check after the nomenclature of TABLE.
void BlankLines(int table, int& s) {
  if (frame::Line(table, " ", s) || frame::Line(table, " ", s)) return;
  zentax::PTNPAG(table, 2, s);
  frame::Stopped();
}

// The modes of section table NAME: 1 OPEN, 2 SECTION (false when the user
// stopped), 3 the table removed; STATUS -1 for a stop or another mode.
template <typename Open, typename Section>
void ByMode(int mode, std::string_view name, Open open, Section section, std::int32_t& status) {
  int s = 0;
  status = 0;
  if (mode == 1) {
    open(s);
  } else if (mode == 2) {
    if (!section(s)) status = -1;
  } else if (mode == 3) {
    zentax::PTFTAB(name, s);
  } else {
    status = -1;
  }
}

}  // namespace
}  // namespace sectab

void PRIHSC(int mode, std::int32_t, std::int32_t rec, std::int32_t& status) {
  sectab::SectionTables& t = sectab::sectionTables;
  auto open = [&](int& s) {
    frame::DefineTable("HSCA", "Cross section hot spot coordinates", sectab::kHotSpotFields,
                       t.hotSpotTable, s);
    zentax::PTNOMN(t.hotSpotTable, s);
    if (!frame::Stopped()) sectab::BlankLines(t.hotSpotTable, s);
  };
  auto section = [&](int& s) { return sectab::HotSpots(t.hotSpotTable, rec, s); };
  sectab::ByMode(mode, "HSCA  ", open, section, status);
}

void PRISTB(int mode, std::int32_t, std::int32_t rec, std::int32_t& status) {
  sectab::SectionTables& t = sectab::sectionTables;
  auto open = [&](int& s) {
    setlb::DAGEIC("PRINT SEC TBL", t.choice);
    const std::string_view title = t.choice == 1   ? "Cross section geometry"
                                   : t.choice == 2 ? "Cross section property"
                                                   : "Cross section data";
    frame::DefineTable("SEC", title, sectab::kSectionFields, t.sectionTable, s);
    zentax::PTNOMN(t.sectionTable, s);
    if (frame::Stopped()) return;
    // The data print runs on without its heading at page breaks.
    if (t.choice == 3) zentax::PTRHDG(t.sectionTable, false, s);
    else sectab::BlankLines(t.sectionTable, s);
  };
  auto section = [&](int& s) {
    return sectab::SectionData(t.sectionTable, t.choice, rec, s);
  };
  sectab::ByMode(mode, "SEC   ", open, section, status);
}

}  // namespace kolvanter::prints
