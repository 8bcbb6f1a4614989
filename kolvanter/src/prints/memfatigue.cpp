// The member fatigue data report (table MEMFD) for the members of the
// dialog field "MemNam": in mode 1 the fatigue check data of every fatigue
// position (weld side, SN curve, safety factor, design life, SCF rule and
// symmetry, and per hot spot the SCFs and the part damage with its
// origin), in mode 2 the name of every fatigue position.
//
// In mode 1 the chord and brace side of one place are shown once when
// they carry the same data: the pairing works on the report's own copy of
// the position texts and never changes the stored list.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace {

using frame::Left;

// Columns 10 to 13 are filled only for rules with values per hot spot, and which of them depends
// on the rule; DataRows makes that choice.
constexpr std::array<frame::Field, 15> kFatigueDataFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Joint/Po", "Joint name or position within the member", "A", 8, 0},
    {3, "SecTy", "Section type", "A", 4, 0},
    {4, "WeldSide", "Side of weld", "A", 11, 0},
    {5, "SNcurve", "Name of SN curve", "A", 16, 0},
    {6, "  FSF", "Fatigue Safety (Design) Factor", "F", 5, 1},
    {7, "DFLif", "Design Fatigue Life", "F", 5, 1},
    {8, "SCFrule", "Method used for SCF calculation", "A", 8, 0},
    {9, "Symmet", "Symmetry in SCF specifiation", "A", 8, 0},
    {10, "Hot", "Hotspot (stress point) name", "I", 3, 0},
    {11, "  SCFax", "SCF for axial force", "F", 7, 3},
    {12, " SCFipb", "SCF for in plane bending", "F", 7, 3},
    {13, " SCFopb", "SCF for out of plane bending", "F", 7, 3},
    {14, " OrgFPD", "Origin of Fatigue Part Damage (RUN Name or specified", "A", 9, 0},
    {15, " FPDamage", "Fatigue Part Damage in current hotspot", "E", 9, 3},
}};

// Both modes use the table name MEMFD, but column 4 is the weld side in mode 1 and the position
// name here.
constexpr std::array<frame::Field, 4> kFatiguePositionFields{{
    {1, "Member", "Name of member", "A", 8, 0},
    {2, "Joint/Po", "Joint name or position within the member", "A", 8, 0},
    {3, "SecTy", "Section type", "A", 4, 0},
    {4, "PositionName", "Name to indentify position", "A", 24, 0},
}};

// The texts of a position that no row shows.
constexpr std::string_view kNoRow = "$NONE";
// SCF values of one record read at most.
constexpr std::int32_t kMaxScfValues = 2000;
// Force components of an SCF record: axial force, in-plane and
// out-of-plane bending.
constexpr int kAxial = 1, kInPlane = 5, kOutOfPlane = 6;

// Serves two ways of storing fatigue positions. With MEM.FCK the member refers to a list whose
// values lie in the POS fields; without it, MEM.FCP, MEM.SNC and MEM.SCF hold them at the member
// itself.
struct FatigueFields {
  dbx::Cached fck{"MEM.FCK"}, fcp{"MEM.FCP"}, scf{"MEM.SCF"},
      snc{"MEM.SNC"}, posVal{"POS.VAL"}, posTxt{"POS.TXT"}, posScf{"POS.SCF"}, posSnc{"POS.SNC"},
      rul{"SCF.RUL"}, sym{"SCF.SYM"}, hsi{"SCF.HSI"}, cmp{"SCF.CMP"},
      par{"SCF.PAR"};
};
FatigueFields fatigueFields;

// The working copy of a member's fatigue positions.
struct FatiguePositions {
  std::int32_t n = 0;
  std::vector<float> rel, sf, damage;  // damage: 24 per position
  std::vector<std::string> text, snc, type;
  std::vector<std::int32_t> scf;
  float hot(std::int32_t i, std::int32_t h) const {
    const std::size_t at = static_cast<std::size_t>(i * session::kMaxHotSpots + h - 1);
    return h >= 1 && h <= session::kMaxHotSpots && at < damage.size() ? damage[at] : 0.0f;
  }
};

// Brings a list to one entry per position, dropping what is over and filling what is lacking.
template <typename T>
void Fit(std::vector<T>& v, std::int32_t n, T fill) {
  v.resize(static_cast<std::size_t>(n), fill);
}

FatiguePositions ReadFatigue(std::int32_t rec, std::int32_t run, float global) {
  FatigueFields& f = fatigueFields;
  FatiguePositions p;
  std::array<float, session::kMaxPositions> vals{};
  std::int32_t nfck = 0;
  access::GTMFCK(rec, nfck, vals);
  // The presence of the field decides the layout, not the member's content: a member whose list
  // number is 0 has no positions and gets no rows.
  if (f.fck.get().ok()) {
    const std::int32_t list = dbx::GetInt(f.fck.get(), rec);
    if (list > 0) {
      p.rel = dbx::GetReals(f.posVal.get(), list, session::kMaxPositions);
      p.text = dbx::GetTexts(f.posTxt.get(), list, session::kMaxPositions, 16);
      p.snc = dbx::GetTexts(f.posSnc.get(), list, session::kMaxPositions, 16);
      p.scf = dbx::GetInts(f.posScf.get(), list, session::kMaxPositions);
    }
  } else if (f.fcp.get().ok()) {
    // The positions come from GTMFCK in this layout; the clamp keeps the range inside the array.
    p.rel.assign(vals.begin(), vals.begin() + std::clamp(nfck, 0, session::kMaxPositions));
    p.text = dbx::GetTexts(f.fcp.get(), rec, session::kMaxPositions, 16);
    p.snc = dbx::GetTexts(f.snc.get(), rec, session::kMaxPositions, 16);
    p.scf = dbx::GetInts(f.scf.get(), rec, session::kMaxPositions);
  }
  // The relative positions set the count, and the other lists are fitted to it so that one index
  // serves them all. A position without an SCF reference gets -1, which ReadScf shows as "GLOBAL".
  p.n = static_cast<std::int32_t>(p.rel.size());
  Fit(p.text, p.n, std::string(16, ' '));
  Fit(p.snc, p.n, std::string(16, ' '));
  Fit(p.scf, p.n, -1);
  std::string types(static_cast<std::size_t>(std::max(p.n, 1)) * 8, ' ');
  std::int32_t st = 0;
  // The section types must be in place before GTMFPD below, which takes them as input.
  if (p.n > 0) access::KGTMCV("TYP", rec, p.n, p.rel, ds::DsTexts{types, 8}, st);
  for (std::int32_t i = 0; i < p.n; ++i) p.type.push_back(types.substr(static_cast<std::size_t>(i) * 8, 8));
  p.sf.assign(static_cast<std::size_t>(p.n), 1.0f);
  p.damage.assign(static_cast<std::size_t>(std::max(p.n, 1)) * session::kMaxHotSpots, 0.0f);
  if (p.n > 0) {
    access::GTMFSF(rec, p.n, p.sf, st);
    access::GTMFPD(rec, run, p.n, ds::DsTexts{types, 8}, global, p.damage, st);
  }
  return p;
}

// Positions I and I + 1 as chord and brace side of one place: their
// texts changed so that a place with one set of data is shown once.
void PairWeldSides(FatiguePositions& p, std::int32_t i) {
  const std::size_t a = static_cast<std::size_t>(i), b = a + 1;
  // Two positions count as one place when they lie less than 0.00001 apart in relative position.
  if (std::fabs(p.rel[a] - p.rel[b]) >= 1.0e-5f) return;
  // The difference is relative to the first factor; when that is practically 0 the division is
  // avoided and the factors count as equal. Factors 2.0 and 3.0 give 0.5, so both rows stay.
  const float d = std::fabs(p.sf[a]) < 1.0e-5f ? 0.0f : std::fabs(p.sf[a] - p.sf[b]) / std::fabs(p.sf[a]);
  if (d >= 0.001f) return;
  bool differ = false;
  for (std::int32_t h = 1; h <= session::kMaxHotSpots && !differ; ++h) {
    const float x = p.hot(i, h), y = p.hot(i + 1, h);
    // Relative to the damage of the first side, with a limit of 0.1 percent: 0.5000 against 0.5004
    // gives 0.0008 and passes as equal, while 0.50 against 0.51 gives 0.02 and differs.
    differ = x > 0.0f && std::fabs(x - y) / x > 0.001f;
  }
  const bool ownA = p.scf[a] > 0, ownB = p.scf[b] > 0;
  // The same SCF reference, which includes none on either side, and equal damage make one row.
  // Otherwise a side with its own SCF record hides a side without one; two different records keep
  // both rows.
  if (p.scf[a] == p.scf[b] && !differ) {
    p.text[a] = "BOTH-SIDES";
    p.text[b] = kNoRow;
  } else if (!ownA && ownB) {
    p.text[a] = kNoRow;
  } else if (ownA && !ownB) {
    p.text[b] = kNoRow;
  }
}

// An SCF record as the rows show it.
struct ScfData {
  std::string rule = "GLOBAL", sym;
  bool perHotSpot = false;
  std::vector<std::int32_t> hsi, cmp;
  std::vector<float> par;
};

// Without a record the defaults stand: rule "GLOBAL", no symmetry and a single row.
ScfData ReadScf(std::int32_t adr) {
  ScfData d;
  if (adr <= 0) return d;
  FatigueFields& f = fatigueFields;
  d.rule = std::string(strlib::Trimmed(dbx::GetText(f.rul.get(), adr, 16)));
  d.sym = std::string(strlib::Trimmed(dbx::GetText(f.sym.get(), adr, 16)));
  d.perHotSpot = d.rule == "LOCAL" || d.rule == "BUTT-WELD" || d.rule == "CONE-TRANSITION";
  // For any other rule the symmetry is blanked and the value lists stay empty, since DataRows
  // writes one row without SCFs.
  if (!d.perHotSpot) {
    d.sym.clear();
    return d;
  }
  d.hsi = dbx::GetInts(f.hsi.get(), adr, session::kMaxHotSpots);
  d.cmp = dbx::GetInts(f.cmp.get(), adr, 6);
  d.par = dbx::GetReals(f.par.get(), adr, kMaxScfValues);
  return d;
}

// Shortens the two long names to fit the 8 characters of the column. DataRows goes on comparing
// the full names in d.rule.
std::string RuleShown(const ScfData& d) {
  if (d.rule == "BUTT-WELD") return "BUTT";
  if (d.rule == "CONE-TRANSITION") return "CONICAL";
  return d.rule;
}

std::string SymmetryShown(const ScfData& d) {
  return d.sym.substr(0, std::min<std::size_t>(4, d.sym.size())) == "WITH" ? "SLOPE" : d.sym;
}

// True when the user stopped, so the row functions return the opposite.
bool WriteRow(int table, int& s) {
  zentax::PTWREC(table, s);
  return frame::Stopped();
}

// The rows of position I in mode 1; false when the user stopped.
bool DataRows(int table, const FatiguePositions& p, std::int32_t i, float life,
              std::string_view origin, int& s) {
  const std::size_t a = static_cast<std::size_t>(i);
  const ScfData d = ReadScf(p.scf[a]);
  zentax::PTPCVA(table, 1, 4, p.text[a], s);
  zentax::PTPCVA(table, 1, 5, p.snc[a], s);
  zentax::PTPRVA(table, 1, 6, p.sf[a], s);
  // The design life is multiplied by the safety factor: 20 years with a factor of 3 shows 60.
  zentax::PTPRVA(table, 1, 7, life * p.sf[a], s);
  zentax::PTPCVA(table, 1, 8, RuleShown(d), s);
  zentax::PTPCVA(table, 1, 9, SymmetryShown(d), s);
  zentax::PTPCVA(table, 1, 14, origin, s);
  // A rule without values per hot spot gives one row, with the damage of hot spot 1.
  if (!d.perHotSpot) {
    zentax::PTPRVA(table, 1, 15, p.hot(i, 1), s);
    return !WriteRow(table, s);
  }
  std::array<float, 7> scf{};  // by component 1..6
  // Runs on through all hot spots, as the values are stored hot spot by hot spot and component by
  // component within each. With components 1, 5 and 6 the second hot spot takes entries 3 to 5.
  std::size_t next = 0;
  for (std::int32_t h : d.hsi) {
    for (std::int32_t c : d.cmp) {
      const float v = next < d.par.size() ? d.par[next] : 0.0f;
      ++next;
      // A component number outside 1 to 6 is not kept, but its value has been passed over already,
      // so the following ones still match.
      if (c >= 1 && c <= 6) scf[static_cast<std::size_t>(c)] = v;
    }
    if (d.rule == "LOCAL") zentax::PTPIVA(table, 1, 10, h, s);
    zentax::PTPRVA(table, 1, 11, scf[kAxial], s);
    // The in-plane cell stays blank for a butt weld with slope; the out-of-plane cell is filled
    // for "LOCAL" alone.
    if (!(d.rule == "BUTT-WELD" && d.sym == "WITH-SLOPE")) zentax::PTPRVA(table, 1, 12, scf[kInPlane], s);
    if (d.rule == "LOCAL") zentax::PTPRVA(table, 1, 13, scf[kOutOfPlane], s);
    // The damage is looked up by hot spot number, not by the place of the hot spot in the record's
    // list.
    zentax::PTPRVA(table, 1, 15, p.hot(i, h), s);
    if (WriteRow(table, s)) return false;
  }
  return true;
}

// One member's rows; false when the user stopped.
bool FatigueRows(int table, int mode, std::int32_t rec, std::int32_t run, float life, float global,
                 std::string_view origin, int& s) {
  const frame::MemberHead m = frame::ReadMember(rec);
  FatiguePositions p = ReadFatigue(rec, run, global);
  zentax::PTRESV(table, p.n + 1, 1, s);
  if (frame::Stopped()) return false;
  zentax::PTPCVA(table, 1, 1, Left(m.name), s);
  for (std::int32_t i = 0; i < p.n; ++i) {
    const std::size_t a = static_cast<std::size_t>(i);
    if (mode == 1 && i + 1 < p.n) PairWeldSides(p, i);
    // Skips the hidden side without writing, so the member name put above waits in the record for
    // the first row shown.
    if (strlib::Trimmed(p.text[a]) == kNoRow) continue;
    zentax::PTPCVA(table, 1, 2, frame::PositionLabel(p.rel[a], m.j1, m.j2), s);
    zentax::PTPCVA(table, 1, 3, frame::SectionCode(p.type[a]), s);
    if (mode == 2) {
      std::string label(24, ' ');
      access::RLTXTL(p.text[a], p.rel[a], label);
      zentax::PTPCVA(table, 1, 4, Left(label), s);
      if (WriteRow(table, s)) return false;
      continue;
    }
    if (!DataRows(table, p, i, life, origin, s)) return false;
  }
  return !frame::Line(table, " ", s);
}

}  // namespace

// Mode 2 lists the position names; any other value gives the data table.
void PRIMFD(int mode, int& istat) {
  istat = 0;
  int s = 0;
  float life = 0.0f, global = 0.0f;
  strlib::FText<8> accumulate;
  setlb::DAGERC("FATIGUE LIFE", life);
  setlb::DAGERC("GLOBAL FPD", global);
  setlb::DAGETC("ACCUMULATE FATIGUE RUN", accumulate.span());
  std::int32_t run = -1;
  std::string origin(accumulate.view());
  const std::string_view acc = strlib::Trimmed(accumulate.view());
  // With no run selected the search is skipped, run stays -1 and the origin reads "Specif.".
  if (acc.empty() || acc == "None" || acc == "NONE" || acc == "    NONE") {
    origin = "Specif.";
  } else {
    run = dbx::FindByName(dbx::Resolve("RUN.NAM"), accumulate.view());
    // A run name that is not found does not end the report: it goes on with run -1 and shows
    // "NONE" as origin.
    if (run <= 0) {
      run = -1;
      origin = "NONE";
    }
  }

  if (!frame::OpenMembers(istat)) return;
  int table = 0;
  if (mode == 2)
    frame::DefineTable("MEMFD", "Member fatigue check positions", kFatiguePositionFields, table, s);
  else
    frame::DefineTable("MEMFD", "Member fatigue check data", kFatigueDataFields, table, s);
  zentax::PTNOMN(table, s);
  // The chain ends at the first call that reports a stop; the member loop is then skipped too.
  bool go = !frame::Stopped() && !frame::Line(table, " ", s) && !frame::Line(table, " ", s);
  if (go) {
    zentax::PTNPAG(table, 2, s);
    go = !frame::Stopped();
  }
  for (std::int32_t rec = 0; go;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    go = FatigueRows(table, mode == 2 ? 2 : 1, rec, run, life, global, origin, s);
  }
  // Reached after a stop as well, so the selection opened by OpenMembers is ended on every path
  // from there.
  access::MEMEND();
  if (s != 0) istat = 1;
}

}  // namespace kolvanter::prints
