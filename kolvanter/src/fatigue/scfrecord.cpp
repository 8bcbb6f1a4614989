// The SCF records and the distribution idents that the SCF dialogs share.
#include "kolvanter/src/fatigue/scfrecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "lorvix/cbk/store.h"
#include "startup/text/ftext.h"

namespace kolvanter::fatigue {
namespace {

// Names are compared whole and case-sensitively, so a rule still padded with blanks does not
// match.
constexpr std::string_view kParametricRules[] = {"EFTHYMIOU", "GIBSTEIN", "KUANG", "LLOYDS", "MARSHALL", "WORDSWORTH"};

struct SectionKind {
  std::string_view type, kind;
};
constexpr SectionKind kSectionKinds[] = {
    {"GPIPE", "Pipe"},    {"GIORH", "Symmetric I"}, {"GIORHR", "Symmetric I"}, {"GUSYI", "Unsymmetric I"},
    {"GLSEC", "Angle"},   {"GLSECR", "Angle"},      {"GCHAN", "Channel"},      {"GCHANR", "Channel"},
    {"GBOX", "Box"},      {"GBARM", "Bar"},         {"GBEAMG", "General"},
};

// The order of the idents matters: ShowScfTable and ReadScfTable take the first as the integer
// column and the next three as value columns 0 to 2.
constexpr ScfTable kTables[] = {
    {"Symmetric", "SYMMETRIC", {"HotM", "SCFaxM", "SCFipM", "SCFopM"}},
    {"Bi Symmetric", "BI-SYMMETRIC", {"HotD", "SCFaxD", "SCFipD", "SCFopD"}},
    {"Non Symmetric", "NON-SYMMETRIC", {"Hot", "SCFax", "SCFipb", "SCFopb"}},
};

// A value missing from a short array reads as 0 instead of running past its end.
float At(const std::vector<float>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

template <class T>
std::vector<T> Cut(const std::vector<T>& v, std::int32_t max) {
  return {v.begin(), v.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(v.size()), max)};
}

}  // namespace

// ---- the record ---------------------------------------------------------------------

std::int32_t WriteScfRecord(const ScfRecord& r) {
  const dbx::Fld txt = dbx::Resolve("SCF.TXT"), sct = dbx::Resolve("SCF.SCT"), rul = dbx::Resolve("SCF.RUL"),
                 sym = dbx::Resolve("SCF.SYM"), hsi = dbx::Resolve("SCF.HSI"), cmp = dbx::Resolve("SCF.CMP"),
                 par = dbx::Resolve("SCF.PAR");
  // The arrays are cut before their sizes are taken, so the lengths given to DSRECV are those
  // written below.
  std::vector<std::int32_t> rows = Cut(r.rows, kScfRows), comps = Cut(r.cmp, kScfComponents);
  std::vector<float> vals = Cut(r.vals, 3 * kScfRows);
  const std::int32_t nr = static_cast<std::int32_t>(rows.size()), nc = static_cast<std::int32_t>(comps.size()),
                     nv = static_cast<std::int32_t>(vals.size());
  // The two lists go in pairs: entry i of sizes is the length of the array field in entry i of
  // fields.
  const std::int32_t sizes[] = {nr, nc, nv}, fields[] = {hsi.fld, cmp.fld, par.fld};
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(hsi.tab, 3, sizes, fields, rec, st);
  // Leaves before any text or array is put.
  if (st != 0 || rec <= 0) return -1;
  dbx::PutText(txt, rec, r.descr, kScfDescrLen);
  dbx::PutText(sct, rec, r.sectype, kScfSecTypeLen);
  dbx::PutText(rul, rec, r.rule, kScfTextLen);
  dbx::PutText(sym, rec, r.sym, kScfTextLen);
  // An empty array skips its put, so a parametric record gets its texts only. The count is set
  // afresh for each put because the call is handed the variable itself.
  std::int32_t cnt = nr;
  if (nr > 0) ds::DSIA01(ds::JPUT, hsi.tab, rec, hsi.fld, rows, nr, cnt);
  cnt = nc;
  if (nc > 0) ds::DSIA01(ds::JPUT, cmp.tab, rec, cmp.fld, comps, nc, cnt);
  cnt = nv;
  if (nv > 0) ds::DSRA01(ds::JPUT, par.tab, rec, par.fld, vals, nv, cnt);
  return rec;
}

// Reads with the same length limits that WriteScfRecord cuts to, so a full record of 24 hot spots
// and 72 values comes back whole.
ScfRecord ReadScfRecord(std::int32_t rec) {
  ScfRecord r;
  r.descr = dbx::GetText(dbx::Resolve("SCF.TXT"), rec, kScfDescrLen);
  r.sectype = dbx::GetText(dbx::Resolve("SCF.SCT"), rec, kScfSecTypeLen);
  r.rule = dbx::GetText(dbx::Resolve("SCF.RUL"), rec, kScfTextLen);
  r.sym = dbx::GetText(dbx::Resolve("SCF.SYM"), rec, kScfTextLen);
  r.rows = dbx::GetInts(dbx::Resolve("SCF.HSI"), rec, kScfRows);
  r.cmp = dbx::GetInts(dbx::Resolve("SCF.CMP"), rec, kScfComponents);
  r.vals = dbx::GetReals(dbx::Resolve("SCF.PAR"), rec, 3 * kScfRows);
  return r;
}

// Description, section type, rule and components stay as they are; the caller sets those. SCFs
// 2.0, 1.5 and 1.8 are stored as hot spot 1 with just these three values.
void UniformScfs(ScfRecord& r, float axial, float inPlane, float outOfPlane) {
  r.sym = strlib::Padded("UNIFORM", kScfTextLen);
  r.rows = {1};
  r.vals = {axial, inPlane, outOfPlane};
}

// The arguments start with the crown, the stored rows with the saddle. Crown axial 2.5, saddle
// axial 3.0, in-plane 2.0 and out-of-plane 2.8 are stored as 3.0, 2.0, 2.8, 2.5, 2.0, 2.8.
// ShowLocalScfs depends on these positions.
void CrownSaddleScfs(ScfRecord& r, float crownAxial, float saddleAxial, float inPlane, float outOfPlane) {
  r.sym = strlib::Padded("CROWN-SADDLE", kScfTextLen);
  r.rows = {1, 7};
  r.vals = {saddleAxial, inPlane, outOfPlane, crownAxial, inPlane, outOfPlane};
}

// ---- names ----------------------------------------------------------------------------

bool IsParametricRule(std::string_view rule) {
  return std::find(std::begin(kParametricRules), std::end(kParametricRules), rule) != std::end(kParametricRules);
}

std::string_view SectionKindOf(std::string_view type) {
  for (const SectionKind& s : kSectionKinds)
    if (s.type == type) return s.kind;
  return {};
}

// The pointer refers to a constant table entry, so it stays valid and the caller does not free it.
const ScfTable* ScfTableOfDis(std::string_view dis) {
  for (const ScfTable& t : kTables)
    if (t.dis == dis) return &t;
  return nullptr;
}

const ScfTable* ScfTableOfSym(std::string_view sym) {
  for (const ScfTable& t : kTables)
    if (t.sym == sym) return &t;
  return nullptr;
}

// ---- the section and its hot spots -------------------------------------------------

HotSpotSection ShowSection(std::int32_t m, float rel) {
  HotSpotSection s;
  const float pos[] = {rel};
  // Given its eight characters beforehand, since the read fills the string in place.
  std::string type(kScfSecTypeLen, ' ');
  std::int32_t st = 0;
  access::KGTMCV("TYP", m, 1, pos, ds::DsTexts{type, static_cast<std::int32_t>(kScfSecTypeLen)}, st);
  s.sectype = type;
  std::array<std::int32_t, 1> nhs{};
  access::KGTMIV("NHS", m, 1, pos, nhs);
  s.nhs = std::clamp(nhs[0], 0, kScfRows);
  // The buffer is larger than the 24 flags asked for, and only as many as ffl holds are kept.
  std::array<std::int32_t, 64> flags{};
  std::int32_t nout = kScfRows;
  access::KGTMIM("FFL", m, 1, pos, nout, flags);
  std::copy_n(flags.begin(), s.ffl.size(), s.ffl.begin());
  const std::string_view kind = SectionKindOf(strlib::Trimmed(type));
  if (!kind.empty()) {
    // This put has a status of its own, so its failure does not reach the caller through the
    // returned section.
    int vs = 0;
    lorvix::XSPTXT("SecTyp", kind, vs);
  }
  return s;
}

void CheckTableHotSpots(const HotSpotSection& s, const std::vector<std::int32_t>& rows, std::string_view dis,
                        const std::function<void(bool required, std::int32_t j)>& warn) {
  // Listed hot spots numbered above the section's count are not looked at and give no warning.
  const std::int32_t nhs = std::clamp(s.nhs, 0, kScfRows);
  for (std::int32_t j = 1; j <= nhs; ++j) {
    const bool given = std::find(rows.begin(), rows.end(), j) != rows.end();
    // Hot spots count from 1 and flags from 0, so hot spot 19 is ffl[18]. Only the flag value 1
    // means used.
    const bool used = s.ffl[static_cast<std::size_t>(j - 1)] == 1;
    if (given && !used) warn(false, j);
    if (given || !used) continue;
    // With hot spot 19 used but not listed, "Symmetric" warns and "Bi Symmetric" does not. "Non
    // Symmetric" gets no warning for a hot spot left out.
    if ((dis == "Bi Symmetric" && j <= 7) || (dis == "Symmetric" && (j <= 7 || j >= 19))) warn(true, j);
  }
}

// ---- the value store -------------------------------------------------------------------

void DialogValues::Real(std::string_view id, float v) {
  // Once vs is nonzero, every call of this struct does nothing, so callers can chain calls and
  // test vs once at the end. As vs is a reference, the caller's own status takes part.
  if (vs == 0) lorvix::XSPREA(id, v, vs);
}
void DialogValues::Text(std::string_view id, std::string_view t) {
  if (vs == 0) lorvix::XSPTXT(id, t, vs);
}
void DialogValues::Undefined(std::string_view id) {
  if (vs == 0) lorvix::XSUNDF(id, vs);
}
float DialogValues::GetReal(std::string_view id) {
  // After a failure the result is 0, which only vs tells apart from a stored zero.
  float v = 0.0f;
  if (vs == 0) lorvix::XSGREA(id, v, vs);
  return v;
}
std::string DialogValues::Alt(std::string_view id) {
  strlib::FText<72> t;
  if (vs == 0) lorvix::XSGALT(id, t.span(), vs);
  return std::string(t.trimmed());
}
std::string DialogValues::GetText72(std::string_view id) {
  strlib::FText<72> t;
  if (vs == 0) lorvix::XSGTXT(id, t.span(), vs);
  return std::string(t.view());
}

// Fills the uniform and the crown-saddle idents from either kind of record, so both sets hold
// matching values. A uniform axial 2.0 also appears as crown and as saddle axial.
std::string_view ShowLocalScfs(std::string_view sym, const std::vector<float>& par, DialogValues& v) {
  if (sym == "UNIFORM") {
    v.Real("SCFaxU", At(par, 0)), v.Real("SCFipU", At(par, 1)), v.Real("SCFopU", At(par, 2));
    v.Real("SCFaxC", At(par, 0)), v.Real("SCFaxS", At(par, 0));
    v.Real("SCFipC", At(par, 1)), v.Real("SCFopS", At(par, 2));
    return "Uniform";
  }
  if (sym == "CROWN-SADDLE") {
    v.Real("SCFaxC", At(par, 3)), v.Real("SCFaxS", At(par, 0));
    v.Real("SCFipC", At(par, 4)), v.Real("SCFopS", At(par, 2));
    // The uniform axial value comes from the saddle; a differing crown axial appears only in
    // SCFaxC.
    v.Real("SCFaxU", At(par, 0)), v.Real("SCFipU", At(par, 4)), v.Real("SCFopU", At(par, 2));
    return "Crown Saddle";
  }
  return {};
}

void ShowGlobalScfs(DialogValues& v) {
  // Starts at 1, so a value that the setting read leaves alone is shown as 1.
  std::array<float, 3> g{1.0f, 1.0f, 1.0f};
  std::int32_t n = 0, gs = 0;
  setlb::DAGERA("GLOBAL SCF", 3, 1, n, g, gs);
  v.Real("SCFaxU", g[0]), v.Real("SCFipU", g[1]), v.Real("SCFopU", g[2]);
  v.Real("SCFaxC", g[0]), v.Real("SCFaxS", g[0]), v.Real("SCFipC", g[1]), v.Real("SCFopS", g[2]);
}

void UndefineScfTables(DialogValues& v) {
  for (const ScfTable& t : kTables)
    for (std::string_view id : t.ids) v.Undefined(id);
}

void ShowScfTable(const ScfTable& t, const std::vector<std::int32_t>& rows, const std::vector<float>& par,
                  DialogValues& v) {
  const std::size_t n = rows.size();
  int stored = 0;
  if (v.vs == 0) lorvix::XSPIVC(t.ids[0], rows, static_cast<int>(n), stored, v.vs);
  for (std::size_t c = 0; c < 3 && v.vs == 0; ++c) {
    std::vector<float> column;
    // Picks one column out of the row-by-row values: the in-plane SCF (c = 1) of the second row (i
    // = 1) is par[4].
    for (std::size_t i = 0; i < n; ++i) column.push_back(At(par, 3 * i + c));
    lorvix::XSPRVC(t.ids[c + 1], column, static_cast<int>(n), stored, v.vs);
  }
}

// The distribution is set at once, but rows and values are replaced only after all four columns
// are read. After a failed read r holds the new distribution with its earlier rows and values.
void ReadScfTable(const ScfTable& t, ScfRecord& r, DialogValues& v) {
  r.sym = strlib::Padded(t.sym, kScfTextLen);
  if (v.vs != 0) return;
  std::array<std::int32_t, kScfRows> hot{};
  int n = 0;
  lorvix::XSGIVC(t.ids[0], hot, kScfRows, n, v.vs);
  if (v.vs != 0) return;
  // The hot-spot column alone decides the number of rows. The value columns start at zero, so a
  // cell that its read leaves unfilled is stored as 0.
  n = std::clamp(n, 0, kScfRows);
  std::array<std::array<float, kScfRows>, 3> col{};
  for (std::size_t c = 0; c < 3 && v.vs == 0; ++c) {
    int nv = 0;
    lorvix::XSGRVC(t.ids[c + 1], col[c], kScfRows, nv, v.vs);
  }
  if (v.vs != 0) return;
  r.rows.assign(hot.begin(), hot.begin() + n);
  r.vals.clear();
  // Turns the three columns back into the record's order, three values per hot spot, the reverse
  // of ShowScfTable.
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    for (std::size_t c = 0; c < 3; ++c) r.vals.push_back(col[c][i]);
}

}  // namespace kolvanter::fatigue
