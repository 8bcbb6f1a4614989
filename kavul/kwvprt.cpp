// The prints of the vortex-shedding and combined damage runs on the run's
// print file (unit 15): column headers, table rows, the "No results!"
// message, the damage tables of one direction and of all directions, the
// lists of the 20 worst damages, the member tables of a single brace, the
// narrow-band list; and the fatigue lives records (unit 27).
//
// Lives record: 24 data bytes in one unformatted record, host byte order
// (little-endian): joint node (int32), end node (int32), side label "BRCE"
// or "CHRD", position (hot spot modulo 8, int32), the lives value
// (float32), the SCF rule code of the assigned-SCF record (4 characters).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/txtfix.h"
#include "kavul/kwvort.h"
#include "kavul/kwvprt.h"

namespace kavul {

namespace fio = platform::fio;

namespace {

std::string TrimmedRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Places TEXT in LINE from column COL (1-based), widening the line.
void PutAtColumn(std::string& line, int col, std::string_view text) {
  // COL must be at least 1, since 0 would wrap round to a huge unsigned offset.
  const std::size_t at = static_cast<std::size_t>(col - 1);
  // The line is widened first because replace throws when its start lies past the end. Text
  // already at those columns is overwritten, not pushed right.
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

}  // namespace

// Without an open unit 15 the line is dropped silently, so the callers need no check of their own.
void VortexPrint(std::string_view line) {
  if (fio::IsOpen(15)) fio::WriteLine(15, line);
}

std::string VortexE16(double v) { return fio::EditE(v, 16, 9, 0, 1); }

std::string PrintLimitText() {
  std::string t(11, ' ');
  int used = 0;
  strlib::TXTREA(kavulState.PRDLIM, "Left", "(1PE10.3)", 0, t, 11, used);
  // The clamp keeps a negative or too large count from TXTREA away from the unsigned length of
  // substr.
  return t.substr(0, static_cast<std::size_t>(std::clamp(used, 0, 11)));
}

std::string PrintLimitComma() { return PrintLimitText() + ","; }

void DamageHeader(bool end, bool combined) {
  // The headings read downwards, one letter per row: the first letters of the five strings give
  // NODE1 in column 8. The columns in kCols are where the fields of DamageRow end (8, 8, 2, 2, 2,
  // 3 and 3 wide, so 8, 16, 18, 20, 22, 25, 28). A changed width there must be followed here.
  static constexpr std::string_view kLetters[5] = {"NNPPSFF", "OOLOIII", "DDASDXX", "EENNE12", "12E  %%"};
  static constexpr int kCols[7] = {8, 16, 18, 20, 22, 25, 28};
  for (int r = 0; r < 5; ++r) {
    std::string line;
    for (int c = 0; c < 7; ++c) {
      const char ch = kLetters[r][static_cast<std::size_t>(c)];
      if (ch != ' ') PutAtColumn(line, kCols[c], std::string(1, ch));
    }
    if (r == 1) PutAtColumn(line, 70, " <==RELATIVE DAMAGES AROUND THE WELD ====>");
    if (r == 3 && end) PutAtColumn(line, 43, std::string(kWeldPoints));
    if (r == 2 && end) {
      PutAtColumn(line, 43, combined ? "| <--     Side 1: Chordside points       -->" : "| <--     Side 1: Chordside points        -->");
      PutAtColumn(line, 89, "| <--     Side 2: Braceside points        --> |");
    }
    if (r == 4) {
      // DAMAGE fills columns 33 to 38, so the first point number of the end form lands in column
      // 44. The damage field of a row ends at 39 and its first value at 45, which puts the number
      // above the decimal point.
      std::string tail = "DAMAGE";
      if (end)
        for (int s = 0; s < 2; ++s)
          for (int p = 1; p <= 8; ++p) tail += fio::EditI(p, 6);
      else
        for (int p = 1; p <= 8; ++p) tail += fio::EditI(p, 12);
      PutAtColumn(line, 33, tail);
    }
    VortexPrint(TrimmedRight(line));
  }
  VortexPrint("");
}

void DamageRow(std::span<const std::int32_t> id, int p1, int p2, float dmax, std::span<const float> rel) {
  std::string line = fio::EditI(id[0], 8) + fio::EditI(id[1], 8) + fio::EditI(id[2], 2) + fio::EditI(id[3], 2) +
                     fio::EditI(id[4], 2) + fio::EditI(p1, 3) + fio::EditI(p2, 3) + fio::EditE(dmax, 11, 4, 0, 1);
  // The number of relative damages alone selects the form. Centre values get six blanks in front,
  // which makes them 12 wide like their heading.
  const bool end = rel.size() == 16;
  for (float r : rel) line += (end ? "" : "      ") + fio::EditF(r, 6, 1, 2);
  VortexPrint(line);
}

void NoResults() {
  VortexPrint(" No results! All damages are < " + PrintLimitComma() +
              " or braces considered are not aligned with applied analysis planes, or unable to calculate");
  VortexPrint(" damages for the joint connections.");
  VortexPrint("");
}

void FixityPercent(std::span<const std::int32_t> id, int& p1, int& p2) {
  KavulVortex& v = kavulVortex;
  int nf = 0;
  // The fixity bounds are written into the shared kavulVortex, so each printed row replaces those
  // of the row before. KWFXPC then reads them with the levels in ID[5] and ID[6].
  KWVFIX(v.FIXLO, v.FIXHI, v.NFIXST, v.NVFIX, id[0], id[1], v.FX1LO, v.FX2LO, v.FX1HI, v.FX2HI, nf);
  KWFXPC(v.FX1LO, v.FX2LO, v.FX1HI, v.FX2HI, nf, id[5], id[6], p1, p2);
}

// The set keeps only addresses: the three arrays must outlive it, and a write through Max or Rel
// changes the tables themselves.
DamageSet DamageSet::Of(KArray<std::int32_t>& id, KArray<float>& dmax, KArray<float>& dam, int nv, bool end) {
  return DamageSet{&id, &dmax, &dam, nv, end};
}

std::span<const std::int32_t> DamageSet::Id(int n) const { return {&(*id)(1, n), 7}; }
float& DamageSet::Max(int n) const { return (*dmax)(n); }
std::span<float> DamageSet::Rel(int n) const {
  // The levels are clamped to the grid, so an entry with level 0 reads level 1 instead of memory
  // outside the array.
  const int j = std::clamp((*id)(6, n), 1, kFixLevels), k = std::clamp((*id)(7, n), 1, kFixLevels);
  return {&(*dam)(1, j, k, n), static_cast<std::size_t>(end ? 16 : 8)};
}
int DamageSet::Count() const {
  // An array not allocated counts as 0 entries, so the loops over the set then do nothing.
  return std::min({nv, id->allocated ? id->ext[1] : 0, dmax->allocated ? dmax->ext[0] : 0,
                   dam->allocated ? dam->ext[3] : 0});
}

void PrintRow(const DamageSet& set, int n) {
  int p1 = 0, p2 = 0;
  FixityPercent(set.Id(n), p1, p2);
  DamageRow(set.Id(n), p1, p2, set.Max(n), set.Rel(n));
}

bool DamageTable(const DamageSet& set, std::span<float> wrstrd) {
  const float limit = kavulState.PRDLIM;
  const int nv = set.Count();
  int rows = 0;
  for (int n = 1; n <= nv; ++n) {
    if (set.Max(n) > limit) {
      PrintRow(set, n);
      ++rows;
    }
    // The copy is made for entries below the print limit too, because WriteLives reads WRSTRD for
    // entries whether printed or not.
    if (!wrstrd.empty()) {
      const std::span<float> rel = set.Rel(n);
      // Entry 3 starts at offset 32; an entry whose 16 values would not fit is left out.
      const std::size_t at = static_cast<std::size_t>(16 * (n - 1));
      if (at + 16 <= wrstrd.size()) KWICPY(rel, wrstrd.subspan(at, 16), 16);
    }
  }
  if (rows == 0) NoResults();
  return rows > 0;
}

void WorstList(const DamageSet& set) {
  const float limit = kavulState.PRDLIM;
  const int nv = set.Count();
  int over = 0;
  for (int n = 1; n <= nv; ++n)
    if (set.Max(n) > limit) ++over;
  // No more rounds than entries above the limit, so with 3 of 50 above it the list ends after 3
  // rows.
  const int m = std::min({20, over, nv});
  int picked[20] = {}, rows = 0;
  for (int r = 0; r < m; ++r) {
    // The largest remaining; among equal values the last entry, picked
    // entries being negative.
    float big = 0.0f;
    int b = 0;
    for (int n = 1; n <= nv; ++n)
      if (set.Max(n) >= big) {
        big = set.Max(n);
        b = n;
      }
    if (b == 0) break;
    picked[r] = b;
    if (set.Max(b) > limit) {
      PrintRow(set, b);
      ++rows;
    }
    // The sign marks the entry as used without a second array. With 0.2, 0.7, 0.7 the rounds take
    // entries 3, 2 and 1.
    set.Max(b) = 0.0f - set.Max(b);
  }
  if (rows == 0) NoResults();
  // The signs must be turned back before returning, since the damages belong to the caller's
  // table. Unused slots of the list hold 0 and are passed over.
  for (int b : picked)
    if (b > 0) set.Max(b) = std::fabs(set.Max(b));
}

// The bound avoids a division by zero and an overflow of 1 / DMAX. R 0.5 with DMAX 0.25 gives 2; R
// 0 gives 0 even when DMAX is 0.
float LivesValue(float r, float dmax) { return r * (dmax <= 1.0e-30f ? 1.0e30f : 1.0f / dmax); }

void WriteLives(KArray<std::int32_t>& idarr, KArray<float>& dmax, int n) {
  KavulVortex& v = kavulVortex;
  // WRSTRD is only read here, so it must already hold the relative damages of these same entries
  // in the same order.
  n = std::min({n, idarr.allocated ? idarr.ext[1] : 0, dmax.allocated ? dmax.ext[0] : 0,
                v.WRSTRD.allocated ? v.WRSTRD.ext[1] : 0});
  KArray<float>& wr = v.WRSTRD;
  for (int e = 1; e <= n; ++e) {
    const int joint = idarr(1, e), end = idarr(2, e);
    if (joint == 0) break;
    const AssignedScf* tag = nullptr;
    // The first record matching both joint and end supplies the code; an entry without one writes
    // no lives record.
    for (const AssignedScf& a : v.assignedScf)
      if (a.joint == joint && a.end == end) {
        tag = &a;
        break;
      }
    if (tag == nullptr) continue;
    for (int pass = 1; pass <= 2; ++pass) {
      // The brace side, hot spots 9 to 16, is written before the chord side, 1 to 8. Two records
      // per entry result.
      const int first = pass == 1 ? 9 : 1;
      // The side's largest relative damage; with none above 0 the side's
      // first hot spot is named.
      float big = 0.0f;
      int h = first;
      for (int q = first; q < first + 8; ++q)
        if (wr(q, e) > big) {
          big = wr(q, e);
          h = q;
        }
      // Both sides share one position count: hot spot 11 gives 3, while 8 and 16 give 0, not 8.
      const std::int32_t words[3] = {joint, end, h % 8};
      const float value = LivesValue(big, dmax(e));
      std::array<std::byte, 24> rec{};
      std::memcpy(rec.data(), &words[0], 4);
      std::memcpy(rec.data() + 4, &words[1], 4);
      std::memcpy(rec.data() + 8, pass == 1 ? "BRCE" : "CHRD", 4);
      std::memcpy(rec.data() + 12, &words[2], 4);
      std::memcpy(rec.data() + 16, &value, 4);
      // Four characters are copied without a length check, so the code's view must hold at least
      // four.
      std::memcpy(rec.data() + 20, tag->code.view().data(), 4);
      if (fio::IsOpen(27)) fio::WriteRecord(27, rec);
    }
  }
}

// This and KWLIVC read the same WRSTRD, so each must run while it holds the values of its own
// table.
void KWVLIV(int n) { WriteLives(kavulVortex.IVCON, kavulVortex.VDMAX, n); }
void KWLIVC(int n) { WriteLives(kavulVortex.ICCON, kavulVortex.CDMAX, n); }

}  // namespace kavul
