// The element-result print tables: definitions and entry writers of the
// member stress, member force, I-section stress, joint force and member
// deflection prints, and the threshold filter of the stress and force
// prints.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::prints {
namespace {

namespace pt = zentax;
using frame::Left;

// Defines the element-result tables and writes their entries. A ...TAB routine begins a
// definition, adds its fields in order, and lets Close end, activate and head the table; the
// number it returns is the activated table, which the matching ...LIN routine fills. The two
// halves are tied by field sequence numbers alone, so a field inserted in a definition shifts the
// numbers that its writer must use. Writers put values into the record and then write it, with a
// second record for phases when the result is dynamic, and they leave as soon as the user has
// stopped.
bool Stopped() { return strlib::IsTrue(pt::PTPEND()); }

// A test of the start of the text: "FULL-STATIC" is also "FULL", while a text shorter than the
// word does not match.
bool TableIs(std::string_view text, std::string_view what) { return text.substr(0, what.size()) == what; }

// Begins the definition of table NAME in MODE, releasing an earlier table
// of that name first.
int BeginTable(std::string_view name, int mode) {
  int table = 0, st = 0;
  bool exists = true;
  // The definition is begun again after each release until the name is free. Eight tries bound the
  // loop, so a release that has no effect cannot hang the print.
  for (int tries = 0; exists && tries < 8; ++tries) {
    pt::PTBTAB(name, mode, table, exists, st);
    if (exists) pt::PTFTAB(name, st);
  }
  return table;
}

// A width of 0 means that no width is set and the module's own applies; decimals then have no
// effect.
struct FieldDef {
  std::string_view name, explanation, type;
  int width = 0, decimals = 0;
};

// Field SEQ of record line 1, placed at COLUMN unless it is 0.
void Field(int table, int seq, const FieldDef& f, int column = 0) {
  int st = 0;
  pt::PTNFLD(table, 1, seq, f.name, f.explanation, f.type, st);
  if (f.width > 0) pt::PTDFLD(table, 1, seq, f.width, f.decimals, st);
  if (column > 0) pt::PTFPOS(table, 1, seq, column, st);
}

// Fields placed one after the other from column 1, each one column after
// the previous one's end; a field without a width counts as 10 wide.
struct Placer {
  // Member, Loadcase and Joint/Po, each 8 wide, land at columns 1, 10 and 19, a one-character
  // field after them at 28 and the first value field at 30. Value fields without a width then
  // follow every 11 columns: 41, 52 and so on.
  int table, seq = 0, column = 1;
  int Add(const FieldDef& f) {
    Field(table, ++seq, f, column);
    column += (f.width > 0 ? f.width : 10) + 1;
    return seq;
  }
};

// Ends the table and its record, activates it (its heading), writes its
// nomenclature (with the switches of NOMENCLATURE for that time: bit 1
// the field explanations, bit 2 the extra lines; -1 as they are), the
// text lines AFTER and two blank lines and, unless the user stopped, a
// page break of PAGEMODE.
void Close(int table, std::string_view name, int& active, int pageMode, int nomenclature = -1,
           std::span<const std::string_view> after = {}) {
  int st = 0;
  pt::PTETAB(table, st);
  pt::PTEREC(table, st);
  // The writers need the number set here in active, not the number of the definition, so callers
  // pass on their own output argument.
  pt::PTATAB(name, active, st);
  // With 2 the field explanations are off and the extra lines on, with 1 the reverse. Both are
  // switched on again after the nomenclature is written, so the choice holds for this heading
  // only.
  if (nomenclature >= 0) pt::PTNOMS(active, (nomenclature & 1) != 0, (nomenclature & 2) != 0, st);
  pt::PTNOMN(active, st);
  if (nomenclature >= 0) pt::PTNOMS(active, true, true, st);
  if (Stopped()) return;
  for (std::string_view line : after) {
    pt::PTWLIN(active, line, st);
    if (Stopped()) return;
  }
  for (int k = 0; k < 2; ++k) {
    pt::PTWLIN(active, " ", st);
    if (Stopped()) return;
  }
  pt::PTNPAG(active, pageMode, st);
  Stopped();
}

void PutText(int table, int seq, std::string_view text) {
  int st = 0;
  pt::PTPCVA(table, 1, seq, Left(text), st);
}

// The angle is not brought into one turn: 1.0 rad gives 57, 7.0 rad gives 401 and -0.01 rad gives
// -1.
int Degrees(float phase) { return static_cast<int>(std::lround(phase * 180.0f / numlb::kPiSingle)); }

// The six phases, in whole degrees centred in 10 characters, as free text
// into the fields from FIRST on.
void PutPhases(int table, int first, std::span<const float> phases) {
  // The target fields are declared for real values, so the degrees go in as text; its 10
  // characters match the width that Placer counts for such a field.
  for (int c = 0; c < 6; ++c) {
    std::array<char, 10> text{};
    int len = 0, st = 0;
    strlib::TXTINT(Degrees(phases[static_cast<std::size_t>(c)]), "Centered", text, 10, len);
    pt::PTPFTX(table, 1, first + c, std::string_view(text.data(), text.size()), 1, st);
  }
}

// The result tells whether the user let the print go on, not whether the write succeeded; callers
// use it to leave out the phase record.
bool WriteRecord(int table) {
  int st = 0;
  pt::PTWREC(table, st);
  return !Stopped();
}

// The names of the six section forces, plain and as a summary names them.
struct ForceName {
  std::string_view plain, explanation;
  std::array<std::string_view, 3> summary, summaryExplanation;  // search 1, 2, 3
};
// The order is that of the force values, component 1 (PX) to 6 (MZ), and the inner lists are
// indexed by search - 1. A change of order here would put headings over the wrong columns.
constexpr std::array<ForceName, 6> kForceNames = {{
    {"PX", "Axial force", {"|PX|max", "PXmin", "PXmax"},
     {"Axial force, absolute maximum", "Axial force, minimum", "Axial force, maximum"}},
    {"PY", "Shear force i y-direction", {"|PY|max", "PYmin", "PYmax"},
     {"Shear force i y-direction, absolute maximum", "Shear force i y-direction, minimum",
      "Shear force i y-direction,maximum"}},
    {"PZ", "Shear force i z-direction", {"|PZ|max", "PZmin", "PZmax"},
     {"Shear force i z-direction, absolute maximum", "Shear force i z-direction, minimum",
      "Shear force i z-direction, maximum"}},
    {"MX", "Torsional bending moment", {"|MX|max", "MXmin", "MXmax"},
     {"Torsional bending moment, absolute maximum", "Torsional bending moment, minimum",
      "Torsional bending moment, maximum"}},
    {"MY", "Bending moment about the y-axis", {"|MY|max", "MYmin", "MYmax"},
     {"Bending moment about the y-axis, absolute maximum", "Bending moment about the y-axis, minimum",
      "Bending moment about the y-axis, maximum"}},
    {"MZ", "Bending moment about the z-axis", {"|MZ|max", "MZmin", "MZmax"},
     {"Bending moment about the z-axis, absolute maximum", "Bending moment about the z-axis, minimum",
      "Bending moment about the z-axis, maximum"}},
}};

// The six force fields of type TYPE; SEARCH 1..3 names the field of
// COMPONENT after it (0: every field plain).
void ForceFields(Placer& p, int component, int search, std::string_view type) {
  // Component 5 with search 2 names the fifth field "MYmin" and leaves the other five plain. A
  // search outside 1..3 or a component outside 1..6 leaves all six plain.
  for (int c = 1; c <= 6; ++c) {
    const ForceName& f = kForceNames[static_cast<std::size_t>(c - 1)];
    if (c == component && search >= 1 && search <= 3)
      p.Add({f.summary[static_cast<std::size_t>(search - 1)], f.summaryExplanation[static_cast<std::size_t>(search - 1)], type});
    else
      p.Add({f.plain, f.explanation, type});
  }
}

// These four definitions are shared so that the tables agree on names and widths.
constexpr FieldDef kMemberField{"Member", "Name of member", "A", 8};
constexpr FieldDef kLoadcaseField{"Loadcase", "Name of loadcase", "A", 8};
constexpr FieldDef kPositionField{"Joint/Po", "Joint name or position within the member", "A", 8};
constexpr FieldDef kDynamicField{"D", "Ident of dynamic part, A/P: Amplitude/Phase (degrees)", "A", 1};

}  // namespace

// ---- member stresses -----------------------------------------------------------------

void STRTAB(std::string_view level, int format, std::span<char> tname, int& table, int& parlist,
            std::int32_t& status) {
  status = 0;
  strlib::AssignPadded(tname, "STRESS");
  const bool full = TableIs(level, "FULL");
  // Three layouts come from two arguments: full with a parameter list, full with component fields,
  // and the brief one, for which format has no effect on the fields.
  const bool params = full && format == 0;
  const bool fields = full && format == 1;
  const int t = BeginTable("STRESS", params ? 1 : 3);
  int st = 0;
  pt::PTTHLN(t, "Member stresses", st);
  pt::PTBREC(t, st);
  if (fields) pt::PTNLIN(t, 1, st);
  // Only the parameter-list layout fixes the first column; the other fields here get no position
  // of their own.
  Field(t, 1, kMemberField, params ? 1 : 0);
  Field(t, 2, kLoadcaseField);
  Field(t, 3, kPositionField);
  Field(t, 4, {"PT", "Stress point name for maximum normal/equivalent stress", "A", 2});
  Field(t, 5, {"Phase", "Phase angle in degrees", "I", 5});
  Field(t, 6, {"Norm/Equ", "Normal or equivalent stress component", "A", 8});
  Field(t, 7, {"N/E-value", "Value of normal or equivalent stress", "E", fields ? 10 : 0});
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kComponents = {{
      {"SigXX", "Axial stress"},
      {"TauXY", "Shear stress in local y-direction"},
      {"TauXZ", "Shear stress in local z-direction"},
      {"TauTX", "Torsional stress"},
      {"SigBYX", "Bending stress due to moment about local y-axis"},
      {"SigBZX", "Bending stress due to moment about local z-axis"},
  }};
  if (params) {
    // parlist is set in this layout alone, and STRLIN uses it only for a full line with format 0.
    pt::PTBPAR(t, " ", parlist, st);
    for (const auto& [name, explanation] : kComponents) pt::PTDPAR(parlist, name, "E", st);
    // Close switches the field explanations off for this layout, so these lines explain the fields
    // as well as the two columns of the parameter list.
    static constexpr std::string_view kExtra[] = {
        "Member       Name of member",
        "Loadcase     Name of loadcase",
        "Joint/Po     Joint name or position within the member",
        "PT           Stress point name for maximum normal/equivalent stress",
        "Phase        Phase angle in degrees",
        "Norm/Equ     Normal or equivalent stress component",
        "N/E-value    Value of normal or equivalent stress",
        "Parameter    Name of the stress components",
        "Value        Stress component values",
    };
    for (std::string_view line : kExtra) pt::PTNOMT(t, line, st);
  } else if (fields) {
    // The components take fields 8 to 13, and STRLIN writes them at 8 + c.
    int seq = 8;
    for (const auto& [name, explanation] : kComponents) Field(t, seq++, {name, explanation, "E", 10});
  }
  if (fields) Close(t, "STRESS", table, 1);
  else Close(t, "STRESS", table, 2, full ? 2 : 1);
}

void STRLIN(int orientation, std::string_view level, std::string_view, int table, int parlist,
            std::string_view member, std::string_view loadcase, std::string_view position,
            std::string_view selection, std::string_view kind, std::span<const float> nominal,
            std::span<const float> equ, std::span<const float> nor, std::span<const float> phases,
            std::string_view ptnames, int format, int ksign, std::int32_t& status) {
  status = 0;
  const bool full = TableIs(level, "FULL");
  // Needs the whole text, because the test for "FULL" above accepts "FULL-STATIC" too.
  const bool fullStatic = strlib::Trimmed(level) == "FULL-STATIC";
  const bool sta = TableIs(kind, "STA");
  // A full entry outside orientation 1 asks for seven lines and the others for three, so that an
  // entry is not split between pages.
  const int reserve = full && orientation != 1 ? 7 : 3;
  int st = 0;
  pt::PTRESV(table, reserve, 1, st);
  if (Stopped()) return;
  PutText(table, 1, member);
  PutText(table, 2, loadcase);
  PutText(table, 3, position);
  // The six components of a full line, as a parameter list or as fields.
  auto write = [&](std::span<const float> comps) {
    // A brief line has no components. With format 0 the parameter list is what gets written, so no
    // PTWREC follows; otherwise the components go into the record's own fields.
    if (!full) return WriteRecord(table);
    if (format == 0) {
      // equ and nor hold seven values, the stress itself last; first(6) keeps it out of the
      // component list.
      pt::PTWPAR(parlist, 6, comps.first(6), st);
      return !Stopped();
    }
    for (int c = 0; c < 6; ++c) pt::PTPRVA(table, 1, 8 + c, comps[static_cast<std::size_t>(c)], st);
    return WriteRecord(table);
  };
  // ksign 0 names the plain stress and other values a maximum, with 1 choosing "MxNorT" over
  // "MxNorC". The equals sign belongs to the parameter-list format, and with it the maximum labels
  // fill the field's eight characters.
  const std::string_view eqLabel = ksign == 0 ? (format == 0 ? "SigEqu =" : "SigEqu") : (format == 0 ? "MaxEqu =" : "MaxEqu");
  const std::string_view norLabel = ksign == 0    ? (format == 0 ? "SigNor =" : "SigNor")
                                    : ksign == 1 ? (format == 0 ? "MxNorT =" : "MxNorT")
                                                 : (format == 0 ? "MxNorC =" : "MxNorC");
  bool nominalShown = false;
  if (!TableIs(selection, "NOR")) {
    pt::PTPCVA(table, 1, 4, ptnames.substr(0, 2), st);
    if (!sta) pt::PTPIVA(table, 1, 5, Degrees(phases[0]), st);
    pt::PTPCVA(table, 1, 6, eqLabel, st);
    pt::PTPRVA(table, 1, 7, equ[6], st);
    // For FULL-STATIC and a static case both lines would show the same nominal components, so the
    // equivalent line shows them and the normal line then goes out without them.
    nominalShown = full && sta && fullStatic;
    if (!write(nominalShown ? nominal : equ)) return;
  }
  if (TableIs(selection, "EQU")) return;
  // With "ALL" the normal line is a second full block, so it reserves its own space.
  if (full && TableIs(selection, "ALL")) {
    pt::PTRESV(table, reserve, 1, st);
    if (Stopped()) return;
  }
  // substr throws when its start lies beyond the end, so the start is limited to the length and a
  // short ptnames gives an empty name.
  pt::PTPCVA(table, 1, 4, ptnames.substr(std::min<std::size_t>(2, ptnames.size()), 2), st);
  if (!sta) pt::PTPIVA(table, 1, 5, Degrees(phases[1]), st);
  pt::PTPCVA(table, 1, 6, norLabel, st);
  pt::PTPRVA(table, 1, 7, nor[6], st);
  if (nominalShown) {
    WriteRecord(table);
    return;
  }
  // Reached with the nominal components when the selection left out the equivalent line, for then
  // nothing has shown them yet.
  write(full && sta && fullStatic ? nominal : nor);
}

void THRCNT(int n, std::span<const std::int32_t> types, std::span<const float> limits,
            std::span<const float> values, std::int32_t& count) {
  count = 0;
  // A negative n would become a huge unsigned number, so it is raised to 0 first.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)); ++i) {
    // With limits (10, 20), a value of 10 counts for types 1, 2 and 3, 20 for types 1 and 3, and
    // 25 for type 1 only. Other types count nothing.
    const float v = values[i], lo = limits[2 * i], hi = limits[2 * i + 1];
    switch (types[i]) {
      case 1: count += v >= lo; break;
      case 2: count += v <= lo; break;
      case 3: count += lo <= v && v <= hi; break;
      default: break;
    }
  }
}

// ---- member forces ---------------------------------------------------------------------

void FRCTAB(int orientation, int summary, int component, int search, std::span<char> tname, int& table,
            std::int32_t& status) {
  status = 0;
  strlib::AssignPadded(tname, "FORCES");
  const int t = BeginTable("FORCES", 1);
  int st = 0;
  pt::PTTHLN(t, "Member forces", st);
  pt::PTBREC(t, st);
  Placer p{t};
  // Orientation 1 puts two fields in front, which is why FRCLIN shifts its numbers by 2.
  if (orientation == 1) {
    p.Add(kMemberField);
    p.Add(kLoadcaseField);
  }
  const bool on = summary >= 1;
  // Each variant adds exactly two fields before the forces, so that FRCLIN can write them at the
  // same offsets in all of them.
  if (on && search == 4) {
    p.Add({"Max/Min", "Indicating maximum and minimum", "A", 8});
    p.Add({"D", "Not in use for max / min print", "A", 1});
  } else {
    p.Add(kPositionField);
    if (on && search == 5) p.Add({"M", "Indicator for max(+) and min(-) print", "A", 1});
    else p.Add(kDynamicField);
  }
  // A summary with a search kind of 0 or below names the field as a maximum.
  ForceFields(p, component, !on ? 0 : search <= 0 ? 3 : search, "E");
  Close(t, "FORCES", table, 2);
}

void FRCLIN(int first, int orientation, std::string_view, int table, std::string_view member,
            std::string_view loadcase, std::string_view position, std::span<char> ident,
            std::span<const float> forces, std::span<const float> phases, bool newEntry, int alternative,
            std::int32_t& status) {
  status = 0;
  int st = 0, base = 1;
  // Either sign of a new entry is enough to show the names again.
  const bool starts = first == 1 || newEntry;
  if (orientation == 1) {
    // With alternative 1 the names are repeated on each line; otherwise the columns stay empty
    // until the next entry starts.
    if (starts || alternative == 1) {
      PutText(table, 1, member);
      PutText(table, 2, loadcase);
    }
    // Position, mark and forces follow at base, base + 1 and base + 2 onwards: PX is field 5 in
    // orientation 1 and field 3 otherwise.
    base = 3;
  } else if (starts) {
    pt::PTWLIN(table, " Member = " + strlib::Padded(member, 8) + "       Loadcase = " + strlib::Padded(loadcase, 8), st);
    if (Stopped()) return;
  }
  PutText(table, base, position);
  // This is a view of the caller's buffer, which is overwritten below; dynamic and the sign are
  // therefore taken from it before that happens.
  const std::string_view id(ident.data(), ident.size());
  const bool dynamic = !TableIs(id, "ST");
  if (dynamic) {
    pt::PTPCVA(table, 1, base + 1, "A", st);
  } else if (TableIs(id, "ST+") || TableIs(id, "ST-")) {
    pt::PTPCVA(table, 1, base + 1, id[2] == '+' ? "+" : "-", st);
    // The caller sees this change: a later line written with the same buffer is an ordinary static
    // one without a sign.
    strlib::AssignPadded(ident, "STA");
  }
  for (int c = 0; c < 6; ++c) pt::PTPRVA(table, 1, base + 2 + c, forces[static_cast<std::size_t>(c)], st);
  if (!WriteRecord(table) || !dynamic) return;
  pt::PTPCVA(table, 1, base + 1, "P", st);
  PutPhases(table, base + 2, phases);
  WriteRecord(table);
}

// ---- I-section stresses --------------------------------------------------------------------

void SHITAB(int orientation, std::span<char> tname, int& table, std::int32_t& status) {
  status = 0;
  strlib::AssignPadded(tname, "SHIPST");
  const int t = BeginTable("SHIPST", 3);
  int st = 0;
  pt::PTTHLN(t, "Member stresses for I-sections", st);
  pt::PTBREC(t, st);
  // Both layouts contain the web shear stress, so its definition stands apart from the two lists.
  static constexpr FieldDef kTau{"Tau", "Average shear stress in web", "F", 6, 1};
  static constexpr FieldDef kTail[] = {
      {"SigNT", "Normal stress in top flange", "F", 6, 1},
      {"SigNB", "Normal stress in bottom flange", "F", 6, 1},
      {"SigET", "Von Mises stress in top flange", "F", 6, 1},
      {"SigEB", "Von Mises stress in bottom flange", "F", 6, 1},
      {"UT", "Utilization", "A", 2, 0},
  };
  // Orientation 1 ends with 17 fields and the short layout with 11. The last is the mark, and
  // SHILIN reaches it by counting on from field 6.
  int seq = 0;
  Field(t, ++seq, kMemberField);
  Field(t, ++seq, kLoadcaseField);
  Field(t, ++seq, kPositionField);
  Field(t, ++seq, {"PT", "Stress point name", "A", 2});
  Field(t, ++seq, {"Phase", "Phase angle in degrees", "I", 5});
  if (orientation == 1) {
    static constexpr FieldDef kFull[] = {
        {"Px", "Axial force", "E", 10, 0},
        {"Pz", "Shear force", "E", 10, 0},
        {"My", "Bending moment", "E", 10, 0},
        {"SigAx", "Axial stress component", "F", 6, 1},
        kTau,
        {"SigBT", "Bending stress in top flange", "F", 6, 1},
        {"SigBB", "Bending stress in bottom flange", "F", 6, 1},
    };
    for (const FieldDef& f : kFull) Field(t, ++seq, f);
  } else {
    Field(t, ++seq, kTau);
  }
  for (const FieldDef& f : kTail) Field(t, ++seq, f);
  Close(t, "SHIPST", table, 2);
}

void SHILIN(int orientation, int table, std::string_view member, std::string_view loadcase,
            std::string_view position, std::string_view kind, std::span<const float> points6,
            std::span<const float> phases, float shearLimit, float misesLimit, float normalLimit, float divisor,
            float phase, std::span<const float> fstat, std::span<const float> fdyn, std::string_view sectyp,
            std::int32_t& status) {
  status = 0;
  int st = 0;
  pt::PTRESV(table, orientation == 1 ? 3 : 7, 1, st);
  if (Stopped()) return;
  PutText(table, 1, member);
  PutText(table, 2, loadcase);
  PutText(table, 3, position);
  pt::PTPCVA(table, 1, 4, "BT", st);
  const bool sta = TableIs(kind, "STA"), com = TableIs(kind, "COM");
  if (!sta) pt::PTPIVA(table, 1, 5, Degrees(phases[1]), st);
  // A phase that asked for the worst phase is no angle: the forces are
  // shown at the phase the line reports.
  const float at = phase < 10.0f ? phase : phases[1];
  std::array<float, 6> f{};
  for (std::size_t c = 0; c < 6; ++c) {
    // The first six entries of fdyn are real parts and the next six imaginary ones. With 3 and 4
    // the force is 3 at phase 0 and -4 at a quarter turn.
    const float dyn = fdyn[c] * std::cos(at) - fdyn[c + 6] * std::sin(at);
    // Static takes the static part, combined the sum of both, and any other kind the dynamic part
    // alone.
    f[c] = sta ? fstat[c] : com ? fstat[c] + dyn : dyn;
  }
  // A divisor of 0 counts as 1, so the stresses are then printed as computed.
  const float div = divisor != 0.0f ? divisor : 1.0f;
  auto P = [&](int component, int point) {
    // Component and point count from 1: P(5, 10) reads index 9 * 6 + 4 = 58.
    return points6[static_cast<std::size_t>((point - 1) * 6 + component - 1)] / div;
  };
  float axial = 0.0f, shear = 0.0f, top = 0.0f, bottom = 0.0f;
  // The section type decides which points stand for the web and the flanges. The general case
  // takes each flange's bending stress as the mean of two points, while "GDOBO" has one point for
  // each.
  if (strlib::Trimmed(sectyp) == "GDOBO") {
    axial = P(1, 4);
    shear = P(3, 4);
    top = P(5, 2);
    bottom = P(5, 6);
  } else {
    axial = P(1, 2);
    shear = P(3, 5);
    top = (P(5, 10) + P(5, 11)) / 2.0f;
    bottom = (P(5, 12) + P(5, 13)) / 2.0f;
  }
  const float nTop = axial + top, nBottom = axial + bottom;
  // With a normal stress of 30 and a shear stress of 40 this gives sqrt(900 + 4800), about 75.5.
  const float eTop = std::sqrt(nTop * nTop + 3.0f * shear * shear);
  const float eBottom = std::sqrt(nBottom * nBottom + 3.0f * shear * shear);
  // Shear and normal stress can be negative, so their size is compared; reaching a limit already
  // counts. The limits decide the mark only, and the line is printed either way.
  const bool marked = std::fabs(shear) >= shearLimit || eTop >= misesLimit || eBottom >= misesLimit ||
                      std::fabs(nTop) >= normalLimit || std::fabs(nBottom) >= normalLimit;
  int seq = 6;
  if (orientation == 1) {
    // The order has to follow SHITAB: eleven values for fields 6 to 16 here, five for fields 6 to
    // 10 in the short layout.
    for (float v : {f[0], f[2], f[4], axial, shear, top, bottom, nTop, nBottom, eTop, eBottom})
      pt::PTPRVA(table, 1, seq++, v, st);
  } else {
    for (float v : {shear, nTop, nBottom, eTop, eBottom}) pt::PTPRVA(table, 1, seq++, v, st);
  }
  pt::PTPCVA(table, 1, seq, marked ? "**" : "  ", st);
  WriteRecord(table);
}

// ---- joint forces ------------------------------------------------------------------------

void REATAB(int orientation, int format, int summary, int component, int search, std::string_view kind,
            std::span<char> tname, int& table, std::int32_t& status) {
  status = 0;
  strlib::AssignPadded(tname, "REACTION");
  const int t = BeginTable("REACTION", 1);
  int st = 0;
  pt::PTTHLN(t, "Joint forces", st);
  pt::PTBREC(t, st);
  Placer p{t};
  if (orientation == 1) {
    p.Add({"Joint", "Name of joint", "A", 8});
    p.Add(kLoadcaseField);
  }
  p.Add({"Member", "Member name", "A", 8});
  p.Add(kDynamicField);
  // Code 1 fixed point; the joint-force print passes 3, and any other code
  // is printed in exponent form.
  const std::string_view type = format == 1 ? "F" : "E";
  const bool force = strlib::Trimmed(kind) == "FORCE";
  if (force) {
    // The search kind is passed on only for a summary, so a leftover value does not rename a field
    // of the ordinary print.
    ForceFields(p, component, summary >= 1 ? search : 0, type);
    Close(t, "REACTION", table, 2);
    return;
  }
  // The type is left empty because it depends on the format argument; the loop below copies each
  // entry and fills it in.
  static constexpr FieldDef kReactions[] = {
      {"PX", "Force X-direction", ""},       {"PY", "Force Y-direction", ""},
      {"PZ", "Force Z-direction", ""},       {"MX", "Moment about the X-axis", ""},
      {"MY", "Moment about the Y-axis", ""}, {"MZ", "Moment about the Z-axis", ""},
  };
  for (FieldDef f : kReactions) {
    f.type = type;
    p.Add(f);
  }
  static constexpr std::string_view kNomenclature[] = {
      "Reaction forces is calculated as the force resultant when contributions from all connected elements is added.",
      "Beam elements with 2 nodes and Spring elements with 2 nodes are included.",
      "Shell, solid and membrane elements are ignored.",
      "Node loads and Ground springs are ignored.",
      "Forces in the end of each member connected to the Joint is transformed to a common coordinate system, and summed.",
      "In the Total sum, moments around the axes of the common coordinate system is accumulated from each contributing joint.",
      "Global axes means the coordinate system of the superelement.",
      "Local coordinate system is specified by the coordinates of origin, and coordinates of two points in the superelement.",
      "If all joints being fixed, or connected by Spring to ground is selected,",
      "then base shear forces, and overturning moments may be printed.",
      "If supernodes is selected, forces transferred to other superelements is printed.",
      "In other joints, node loads will appear as unbalanced forces.",
  };
  // A table holds ten nomenclature lines: the last two follow them as
  // text lines, so that the whole explanation is printed.
  constexpr std::size_t kHeld = static_cast<std::size_t>(pt::kMaxNomLines);
  for (std::size_t k = 0; k < std::size(kNomenclature) && k < kHeld; ++k) pt::PTNOMT(t, kNomenclature[k], st);
  // subspan needs kHeld to be no larger than the number of lines, twelve at present; shortening
  // the list below the module's limit would break this call.
  Close(t, "REACTION", table, 2, -1, std::span<const std::string_view>(kNomenclature).subspan(kHeld));
}

void REALIN(int line, int orientation, std::string_view kind, int summary, int repeat, std::string_view,
            int table, std::string_view joint, std::string_view loadcase, std::string_view member,
            std::string_view reskind, std::span<const float> values, std::span<const float> phases,
            std::int32_t& status) {
  status = 0;
  int st = 0, memberField = 1;
  const bool force = strlib::Trimmed(kind) == "FORCE";
  if (orientation != 1) {
    // Without joint and load case columns, the joint's first line brings a heading line instead.
    if (line == 1) {
      pt::PTWLIN(table,
                 strlib::Padded(" Joint = " + strlib::Padded(joint, 8) + "       Loadcase = " + strlib::Padded(loadcase, 8), 72),
                 st);
      if (Stopped()) return;
    } else if (force && summary >= 1) {
      // The later lines of a force summary can belong to different load cases, so each gets its
      // own load case line.
      pt::PTWLIN(table, std::string(24, ' ') + "Loadcase = " + strlib::Padded(loadcase, 8), st);
      if (Stopped()) return;
    }
  } else {
    if (line == 1) {
      PutText(table, 1, joint);
      PutText(table, 2, loadcase);
    } else if (force && repeat == 1) {
      PutText(table, 1, joint);
      PutText(table, 2, loadcase);
    } else if (force && summary > 0) {
      // Here the joint stays blank as a repeat of the line above, but the load case is shown
      // again.
      PutText(table, 2, loadcase);
    }
    // Joint and load case occupy fields 1 and 2, so the member moves to 3, the mark to 4 and the
    // values to 5 to 10.
    memberField = 3;
  }
  PutText(table, memberField, member);
  const bool dynamic = !TableIs(reskind, "STA");
  if (dynamic) pt::PTPCVA(table, 1, memberField + 1, "A", st);
  for (int c = 0; c < 6; ++c) pt::PTPRVA(table, 1, memberField + 2 + c, values[static_cast<std::size_t>(c)], st);
  if (!WriteRecord(table) || !dynamic) return;
  // The second record carries the phases in the value fields, without repeating the member.
  pt::PTPCVA(table, 1, memberField + 1, "P", st);
  PutPhases(table, memberField + 2, phases);
  WriteRecord(table);
}

// ---- member deflections ----------------------------------------------------------------------

void DFLTAB(std::span<char> tname, int& table, std::int32_t& status) {
  status = 0;
  strlib::AssignPadded(tname, "DEFLEC");
  const int t = BeginTable("DEFLEC", 1);
  int st = 0;
  pt::PTTHLN(t, "Member deflection", st);
  pt::PTBREC(t, st);
  Placer p{t};
  p.Add(kMemberField);
  p.Add(kLoadcaseField);
  p.Add(kPositionField);
  p.Add(kDynamicField);
  p.Add({"C", "Deflections are reported in Global/Local coordinate system", "A", 1});
  p.Add({"Def", "TOTal/RIGid body/RELative deflections", "A", 3});
  static constexpr FieldDef kValues[] = {
      {"X", "Displacement in X-direction", "E"}, {"Y", "Displacement in Y-direction", "E"},
      {"Z", "Displacement in Z-direction", "E"}, {"RX", "Rotation about X-axis", "E"},
      {"RY", "Rotation about Y-axis", "E"},      {"RZ", "Rotation about Z-axis", "E"},
  };
  // The six values become fields 7 to 12, the numbers DFLLIN writes to.
  for (const FieldDef& f : kValues) p.Add(f);
  Close(t, "DEFLEC", table, 2);
}

void DFLLIN(int index, std::string_view, int table, std::string_view member, std::string_view loadcase,
            std::string_view position, std::string_view kind, std::span<const float> values,
            std::span<const float> phases, std::string_view axes, std::string_view defkind,
            std::int32_t& status) {
  status = 0;
  int st = 0;
  // The names appear at a member's first point only; PRIDFL numbers the points from 1 within each
  // load case.
  if (index == 1) {
    PutText(table, 1, member);
    PutText(table, 2, loadcase);
  }
  PutText(table, 3, position);
  const bool sta = TableIs(kind, "STA");
  if (!sta) pt::PTPCVA(table, 1, 4, "A", st);
  pt::PTPCVA(table, 1, 5, TableIs(axes, "G") ? "G" : "L", st);
  // Rigid and relative share their first letter, so two letters are compared.
  pt::PTPCVA(table, 1, 6, TableIs(defkind, "TO") ? "Tot" : TableIs(defkind, "RI") ? "Rig" : "Rel", st);
  // Only the total deflection has rotations; for the other kinds the fields from 10 on get no
  // value in this record.
  const int n = TableIs(defkind, "TOT") ? 6 : 3;
  for (int c = 0; c < n; ++c) pt::PTPRVA(table, 1, 7 + c, values[static_cast<std::size_t>(c)], st);
  // A static case has no phases and is complete after one record.
  if (!WriteRecord(table) || sta) return;
  pt::PTPCVA(table, 1, 4, "P", st);
  PutPhases(table, 7, phases);
  WriteRecord(table);
}

}  // namespace kolvanter::prints
