// The SCF records of the model database (table SCF) and what the "SCF
// distribution" dialogs of the modelling commands and of the wind module
// share: the record written and read, the section kinds, the parametric
// rules, the value-store idents of the distributions and the fills and
// reads of those idents.
//
// Record layout, one record per distribution given:
// - SCF.TXT description (72), SCF.SCT section type (8), SCF.RUL rule (16),
//   SCF.SYM distribution (16);
// - SCF.HSI hot-spot numbers (at most 24), SCF.CMP force components (at
//   most 3), SCF.PAR values (at most 72: per hot spot the axial, in-plane
//   and out-of-plane SCF, hot spot after hot spot).
// A parametric record names its formula in SCF.RUL and has three empty
// arrays; a local one has the rule "LOCAL", the components 1, 5, 6 (axial
// force, in-plane and out-of-plane bending) and the distribution
// "UNIFORM" (hot spot 1), "CROWN-SADDLE" (hot spots 1, the saddle, and 7,
// the crown) or a hot-spot table.  Records are written once and never
// changed or deleted; "Global" has no record (the positions hold -1).
//
// Value-store idents of a distribution: "Descr", "SecTyp", "SCF", "Dis",
// "Par", "Side"; the uniform reals "SCFaxU", "SCFipU", "SCFopU"; the
// crown-saddle reals "SCFaxC", "SCFaxS", "SCFipC", "SCFopS"; and per
// hot-spot table an integer column and three real columns (ScfTable).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/session/kvpara.h"

namespace kolvanter::fatigue {

inline constexpr std::size_t kScfDescrLen = 72;
inline constexpr std::size_t kScfTextLen = 16;  // SCF.RUL and SCF.SYM
inline constexpr std::size_t kScfSecTypeLen = 8;
inline constexpr std::int32_t kScfRows = session::kMaxHotSpots;
inline constexpr std::int32_t kScfComponents = 3;
// The force components of every record but a parametric one.
inline constexpr std::array<std::int32_t, kScfComponents> kScfLocalComponents = {1, 5, 6};

// One SCF record; the texts blank-padded to their lengths.
struct ScfRecord {
  std::string descr = std::string(kScfDescrLen, ' ');
  std::string sectype = std::string(kScfSecTypeLen, ' ');
  std::string rule = std::string(kScfTextLen, ' ');
  std::string sym = std::string(kScfTextLen, ' ');
  std::vector<std::int32_t> rows, cmp;
  std::vector<float> vals;
};

// A new record of R in the current directory, the arrays cut to their
// limits (24 hot spots, 3 components, 72 values); its address, or -1 when
// it cannot be made.
std::int32_t WriteScfRecord(const ScfRecord& r);
// Record REC (above 0) of the current directory.
ScfRecord ReadScfRecord(std::int32_t rec);

// The local distributions of one hot spot row or two: "UNIFORM" (hot spot
// 1) and "CROWN-SADDLE" (hot spot 1 the saddle's axial, hot spot 7 the
// crown's; both with the crown's in-plane and the saddle's out-of-plane
// value).  Set R's distribution, hot spots and values.
void UniformScfs(ScfRecord& r, float axial, float inPlane, float outOfPlane);
void CrownSaddleScfs(ScfRecord& r, float crownAxial, float saddleAxial, float inPlane, float outOfPlane);

// Whether RULE (trimmed) names a parametric formula.
bool IsParametricRule(std::string_view rule);
// The section kind that "SecTyp" shows for section type TYPE (trimmed);
// empty for a type it does not know.
std::string_view SectionKindOf(std::string_view type);

// A hot-spot table distribution: its dialog text, its SCF.SYM text and its
// idents (hot spots, axial, in-plane, out-of-plane).
struct ScfTable {
  std::string_view dis, sym;
  std::array<std::string_view, 4> ids;
};
// The table of dialog text DIS, or of SCF.SYM text SYM; null for none.
const ScfTable* ScfTableOfDis(std::string_view dis);
const ScfTable* ScfTableOfSym(std::string_view sym);

// The section of a brace end or member position that a distribution is
// given for: its type, number of hot spots (0 to 24) and fatigue-check
// flags.
struct HotSpotSection {
  std::string sectype = std::string(kScfSecTypeLen, ' ');
  std::int32_t nhs = 0;
  std::array<std::int32_t, session::kMaxHotSpots> ffl{};
};
// The section of member M at relative position REL; its kind put to
// "SecTyp" (left as it was for a type without a kind).
HotSpotSection ShowSection(std::int32_t m, float rel);
// The hot-spot checks of a table distribution DIS ("Symmetric", "Bi
// Symmetric", "Non Symmetric") of the hot spots ROWS against section S:
// WARN(false, j) for a listed hot spot the check does not use, WARN(true,
// j) for one it uses that DIS requires (1 to 7; symmetric also 19 and
// above) and ROWS leaves out.
void CheckTableHotSpots(const HotSpotSection& s, const std::vector<std::int32_t>& rows, std::string_view dis,
                        const std::function<void(bool required, std::int32_t j)>& warn);

// Value-store calls that stop at the first failure (VS).
struct DialogValues {
  int& vs;
  void Real(std::string_view id, float v);
  void Text(std::string_view id, std::string_view t);
  void Undefined(std::string_view id);
  float GetReal(std::string_view id);
  std::string Alt(std::string_view id);        // trimmed
  std::string GetText72(std::string_view id);  // blank-padded to 72
};

// The uniform and crown-saddle reals filled from the values PAR of a
// "UNIFORM" or "CROWN-SADDLE" record (SYM trimmed); the dialog text of the
// distribution, or empty (nothing filled) for another.
std::string_view ShowLocalScfs(std::string_view sym, const std::vector<float>& par, DialogValues& v);
// The uniform and crown-saddle reals filled from the setting "GLOBAL SCF".
void ShowGlobalScfs(DialogValues& v);
// Every hot-spot table ident marked undefined.
void UndefineScfTables(DialogValues& v);
// Table T filled with the hot spots ROWS and their values PAR (three a
// row).
void ShowScfTable(const ScfTable& t, const std::vector<std::int32_t>& rows, const std::vector<float>& par,
                  DialogValues& v);
// Table T read into R: its distribution, and its hot spots and values (at
// most 24 rows) when every read succeeds.
void ReadScfTable(const ScfTable& t, ScfRecord& r, DialogValues& v);

}  // namespace kolvanter::fatigue
