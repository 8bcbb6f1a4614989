// The member summary of the member result print (table MCODRS): per
// member, one row per check position with the load case that gave its
// highest usage factor ("All Positions"), or only the worst position of
// each finite element, the highest usage factor first ("Max per Element").
//
// Mode 4 offers every position of a row to the worst-position store, mode
// 5 prints what the store holds for the member.  The store keeps, per
// position number 1 to 300, the texts and values of the row that gave the
// highest usage factor so far; equal factors keep the earlier load case.
//
// Each entry holds its own copy of its values and of the character results
// they name, so that an entry prints what its own row stored whatever the
// other rows hold at the same indices.  An entry that no row of the current
// member filled (every usage factor offered at most 0, or only long
// outcomes there) is not printed: it would show the data of an earlier
// member under this member's name.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/runs.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"

namespace kolvanter::prints {

namespace mcodrs {

namespace {

constexpr std::int32_t kNoEntry = -1001;

struct WorstEntry {
  float usage = 0.0f;
  bool offered = false;  // filled by a row of the current member
  bool excluded = false;
  std::string loadcase, condition;
  PositionTexts texts;
  std::int32_t count = 0;
  std::vector<float> values;
  std::vector<std::string> charResults;  // the text each value names, if any
};

// The worst-position store.
struct Kvpdmp {
  std::string member;
  std::int32_t count = 0;
  bool sorted = false;
  std::vector<WorstEntry> entries = std::vector<WorstEntry>(session::kMaxPositions);
  std::vector<std::int32_t> ipf = std::vector<std::int32_t>(rowstore::kMaxRowFieldIds, 0);
  std::vector<std::int32_t> order = std::vector<std::int32_t>(session::kMaxPositions, kNoEntry);
};
Kvpdmp kvpdmp;

void Reset() {
  Kvpdmp& d = kvpdmp;
  d.count = 0;
  d.sorted = false;
  for (WorstEntry& e : d.entries) {
    e.usage = 0.0f;
    e.offered = false;
    e.excluded = false;
  }
}

void Offer(const WorstOffer& o) {
  Kvpdmp& d = kvpdmp;
  if (o.position < 1 || o.position > session::kMaxPositions || o.texts == nullptr) return;
  d.count = std::max(d.count, o.position);
  if (o.position == 1) {
    std::ranges::fill(d.ipf, 0);
    std::copy_n(o.ipf.begin(), std::min(o.ipf.size(), d.ipf.size()), d.ipf.begin());
  }
  WorstEntry& e = d.entries[static_cast<std::size_t>(o.position - 1)];
  if (!(o.usage > e.usage)) return;
  d.member = std::string(o.member);
  e.usage = o.usage;
  e.offered = true;
  e.loadcase = std::string(o.loadcase);
  e.condition = std::string(o.condition);
  e.texts = *o.texts;
  e.count = std::max(o.count, 0);
  e.values.assign(static_cast<std::size_t>(e.count), 0.0f);
  e.charResults.assign(static_cast<std::size_t>(e.count), std::string());
  for (std::int32_t k = 0; k < e.count; ++k) {
    const std::int32_t at = o.start - 1 + k;
    if (at < 0 || static_cast<std::size_t>(at) >= o.values.size()) break;
    const float v = o.values[static_cast<std::size_t>(at)];
    e.values[static_cast<std::size_t>(k)] = v;
    if (o.text) e.charResults[static_cast<std::size_t>(k)] = o.text(v);
  }
}

// The worst entry of each run of entries with the same element text, then
// the kept entries by falling usage factor (equal factors in entry order).
void Reduce() {
  Kvpdmp& d = kvpdmp;
  std::int32_t group = -1;
  for (std::int32_t i = 0; i < d.count; ++i) {
    WorstEntry& e = d.entries[static_cast<std::size_t>(i)];
    e.excluded = true;
    if (!e.offered) continue;
    if (group >= 0) {
      WorstEntry& g = d.entries[static_cast<std::size_t>(group)];
      if (e.texts.element == g.texts.element) {
        if (e.usage > g.usage) {
          g.excluded = true;
          e.excluded = false;
          group = i;
        }
        continue;
      }
    }
    e.excluded = false;
    group = i;
  }
  std::vector<std::int32_t> kept;
  for (std::int32_t i = 0; i < d.count; ++i)
    if (!d.entries[static_cast<std::size_t>(i)].excluded) kept.push_back(i);
  std::ranges::stable_sort(kept, [&](std::int32_t a, std::int32_t b) {
    return d.entries[static_cast<std::size_t>(a)].usage > d.entries[static_cast<std::size_t>(b)].usage;
  });
  std::ranges::fill(d.order, kNoEntry);
  std::ranges::copy(kept, d.order.begin());
  d.sorted = true;
}

}  // namespace

void MCODWS(int mode, const WorstOffer* offer) {
  if (mode == 1) Reset();
  else if (mode == 4 && offer != nullptr) Offer(*offer);
  else if (mode == 3) Reduce();
}

void CollectRow(std::string_view priority, std::string_view range, std::span<const float> lim,
                std::string_view code, std::string_view type, std::int32_t& member,
                std::int32_t& loadcase, std::int32_t irow, int&) {
  ResultRow row;
  if (!ReadRow(priority, member, loadcase, irow, false, row)) return;
  const RowHead head = ReadHead(member, loadcase, FatigueRun(type));
  std::vector<std::int32_t> skip(static_cast<std::size_t>(std::max(row.npos, 1)), 0);
  std::int32_t keep = strlib::kTrue;
  rowstore::CHKFTX(priority, range, lim, row.npos, ds::DsTexts{row.cms, 72}, row.ufa, row.wst, skip,
               keep);
  if (!strlib::IsTrue(keep)) return;
  const bool layout = MemberLayout(code, type);
  std::int32_t offset = 0;
  for (std::int32_t k = 0; k < row.npos; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    const std::int32_t count = std::max(row.idx[i], 0);
    const PositionTexts texts = Describe(row, k, member, head, code, type);
    if (!LongOutcome(texts.outcome)) {
      WorstOffer o;
      o.member = head.member;
      o.position = k + 1;
      o.texts = &texts;
      o.loadcase = head.loadcase;
      o.condition = row.ltp;
      o.usage = row.ufa[i];
      o.count = count;
      o.start = offset + 1;
      o.values = row.rrs;
      o.text = [&row](float v) { return row.CharResult(v); };
      o.ipf = row.ipf;
      MCODWS(4, &o);
    }
    // As in the row print, the offset always moves past the position's
    // values (its element number included).
    offset += layout ? std::max(count - 1, 0) + 1 : count;
  }
}

void PrintStore(std::string_view range, std::span<const float> lim, std::string_view code,
                std::string_view type, int& status) {
  const Kvpdmp& d = kvpdmp;
  const ResultPrint& r = resultPrint;
  const int t = r.table;
  int s = 0;
  zentax::PTPCVA(t, 1, 1, d.member, s);

  const std::int32_t n = d.count;
  std::vector<float> usage(static_cast<std::size_t>(std::max(n, 1)), 0.0f);
  std::string outcomes(static_cast<std::size_t>(std::max(n, 1)) * 72, ' ');
  for (std::int32_t i = 0; i < n; ++i) {
    const WorstEntry& e = d.entries[static_cast<std::size_t>(i)];
    usage[static_cast<std::size_t>(i)] = e.usage;
    if (e.offered)
      outcomes.replace(static_cast<std::size_t>(i) * 72, 72, strlib::Padded(e.texts.outcome, 72));
  }
  std::vector<std::int32_t> skip(static_cast<std::size_t>(std::max(n, 1)), 0);
  std::int32_t keep = strlib::kTrue;
  rowstore::CHKFTX("MEL", range, lim, n, ds::DsTexts{outcomes, 72}, usage, 0, skip, keep);
  if (!strlib::IsTrue(keep)) return;

  const bool layout = MemberLayout(code, type);
  bool written = false;
  for (std::int32_t p = 0; p < n; ++p) {
    const std::int32_t at = d.sorted ? d.order[static_cast<std::size_t>(p)] : p;
    if (at == kNoEntry || at < 0 || at >= n) continue;
    const WorstEntry& e = d.entries[static_cast<std::size_t>(at)];
    if (!e.offered || e.excluded || strlib::IsTrue(skip[static_cast<std::size_t>(at)])) continue;
    zentax::PTPCVA(t, 1, 2, e.loadcase, s);
    if (ConditionShown(code, type, e.condition)) zentax::PTPCVA(t, 1, 3, e.condition, s);
    const std::int32_t m = layout ? std::max(e.count - 1, 0) : e.count;
    const auto text = [&e](float, std::int32_t k) {
      return e.charResults[static_cast<std::size_t>(k - 1)];
    };
    written = true;
    if (WritePosition(e.texts, true, code, type, d.ipf, e.values, 0, m, text, s)) {
      status = -1;
      return;
    }
  }
  if (written && restab::EndBlock(t, true, s)) status = -1;
}

}  // namespace mcodrs

void WSTUSE(int mode, int& stop) {
  stop = 0;
  mcodrs::MCODWS(mode, nullptr);
}

void PrtmcrSummary(int mode, std::string_view, std::string_view priority, std::string_view range,
                   std::span<const float> limits, std::string_view, std::string_view code,
                   std::string_view type, std::int32_t& member, std::int32_t& loadcase,
                   std::int32_t row, int& status) {
  status = 0;
  const std::array<float, 2> lim = restab::Limits(limits);
  if (mode == 4)
    mcodrs::CollectRow(priority, range, lim, code, type, member, loadcase, row, status);
  else if (mode == 5)
    mcodrs::PrintStore(range, lim, code, type, status);
  else
    status = -1;
}

namespace detail {
void ForgetWorstStore() { mcodrs::kvpdmp = mcodrs::Kvpdmp{}; }
}  // namespace detail

}  // namespace kolvanter::prints
