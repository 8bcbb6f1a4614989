// The reading of one code-check result row for printing, and the choice of
// the positions of that row that a print shows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/rowstore/rowstorex.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::rowstore {

namespace {

constexpr std::string_view kTensile =
    "Member under axial tensile stress - No stability check performed";
constexpr std::string_view kAboveWater = "Member above M.W.L - No hydrostatic check performed";
constexpr std::int32_t kTrue = -1, kFalse = 0;


std::int32_t Room(std::size_t size, std::int32_t limit) {
  return std::min(limit, static_cast<std::int32_t>(size));
}

template <class T>
void Copy(const std::vector<T>& v, std::span<T> out) {
  std::copy_n(v.begin(), std::min(v.size(), out.size()), out.begin());
}

std::string_view Text(ds::DsTexts t, std::int32_t k) {
  return {t.chars.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(t.len),
          static_cast<std::size_t>(t.len)};
}

bool Explanatory(std::string_view out) {
  return strlib::EqualFixed(out, kTensile) || strlib::EqualFixed(out, kEulerFailure) ||
         strlib::EqualFixed(out, kAboveWater) || strlib::EqualFixed(out, kNotFiniteFailure) ||
         strlib::EqualFixed(out, kRefusedFailure);
}

// Blank, the short "**Fail**", or blanks in columns 9 to 15.
bool Plain(std::string_view out) {
  if (strlib::Trimmed(out).empty() || strlib::EqualFixed(out, "**Fail**")) return true;
  const std::string_view cols = out.substr(std::min<std::size_t>(8, out.size()), 7);
  return std::ranges::all_of(cols, [](char c) { return c == ' '; });
}

// Spread NOUT outcome texts read into CMS that hold those of NPOS positions
// packed (ChkStoredRow::OutcomeWidth) to one text a position.
void UnpackOutcomes(std::int32_t nout, std::int32_t npos, ds::DsTexts cms) {
  if (nout <= 0 || nout >= npos || cms.len != 72) return;
  const auto width = static_cast<std::size_t>(ChkStoredRow::OutcomeWidth(npos, nout));
  const std::size_t room = cms.chars.size() / 72;
  // From the last position back: each moves to or past where it was, and
  // past every text before it.
  for (std::size_t k = std::min(static_cast<std::size_t>(npos), room); k-- > 0;) {
    char* to = cms.chars.data() + 72 * k;
    std::memmove(to, cms.chars.data() + width * k, width);
    std::fill(to + width, to + 72, ' ');
  }
}

// Give every one of NPOS positions the first position's text in T when N,
// the texts read, is the one a row stores for them all.
void SpreadFirst(std::int32_t n, std::int32_t npos, ds::DsTexts t) {
  if (n != 1 || npos <= 1 || t.len <= 0) return;
  const auto len = static_cast<std::size_t>(t.len);
  const std::size_t room = std::min(static_cast<std::size_t>(npos), t.chars.size() / len);
  for (std::size_t k = 1; k < room; ++k) std::memcpy(t.chars.data() + len * k, t.chars.data(), len);
}

}  // namespace

void ChkRowValues(std::int32_t irow, std::int32_t npos, std::vector<std::int32_t>& counts,
                  std::vector<float>& values) {
  ChkRowFields& h = chkRowFields;
  npos = std::clamp(npos, 0, session::kMaxPositions);
  counts = dbx::GetInts(h.idx.get(), irow, session::kMaxPositions + ChkStoredRow::kMaxMaskWords);
  values = dbx::GetReals(h.rrs.get(), irow, kMaxRowValues);
  const ChkStoredRow::KeptOnce once = ChkStoredRow::KeptOnceOf(counts);
  if (once.n > 0 && npos > 1 && once.Stored(npos) == static_cast<std::int32_t>(values.size())) {
    // The slots kept once first, then each position's others.
    const auto np = static_cast<std::size_t>(npos), n = static_cast<std::size_t>(once.n);
    std::vector<float> each(np * n);
    std::size_t kept = 0, other = static_cast<std::size_t>(once.nc);
    for (std::size_t j = 0; j < n; ++j)
      if (once.Once(static_cast<std::int32_t>(j))) {
        for (std::size_t k = 0; k < np; ++k) each[k * n + j] = values[kept];
        ++kept;
      }
    for (std::size_t k = 0; k < np; ++k)
      for (std::size_t j = 0; j < n; ++j)
        if (!once.Once(static_cast<std::int32_t>(j))) each[k * n + j] = values[other++];
    values = std::move(each);
    counts.assign(np, once.n);
    return;
  }
  if (once.n > 0) counts.assign(1, once.n);
  if (counts.size() == 1 && npos > 1) counts.resize(static_cast<std::size_t>(npos), counts[0]);
}

void CHKGET(std::string_view order, std::int32_t& imem, std::int32_t& ilcs, std::int32_t irow,
            std::int32_t& npos, std::span<float> pvl, std::span<float> pha, std::span<char> ltp,
            ds::DsTexts stp, ds::DsTexts snm, std::span<std::int32_t> idx, std::span<float> rrs,
            ds::DsTexts crs, ds::DsTexts cms, std::int32_t& wst, std::span<float> ufa,
            std::span<std::int32_t> ipf, std::int32_t& status) {
  status = 0;
  ChkRowFields& h = chkRowFields;
  if (strlib::EqualFixed(order, "MWL") || strlib::EqualFixed(order, "MWS")) {
    const auto v = dbx::GetPair(h.nam.get(), irow, -1);
    imem = v[0];
    ilcs = v[1];
  }
  npos = dbx::GetInt(h.pos.get(), irow);
  // A row whose outcomes are all blank stores none of them, nor phase
  // angles that are all zero, and a row's print fields end at the last
  // that names a field: what is not stored reads as blanks and zeros.
  // Sections and value counts that are the first position's are stored
  // once, and so are the values of a slot every position holds alike.
  std::ranges::fill(cms.chars, ' ');
  std::ranges::fill(ipf, 0);
  std::ranges::fill(pha, 0.0f);
  Copy(dbx::GetReals(h.pvl.get(), irow, Room(pvl.size(), session::kMaxPositions)), pvl);
  Copy(dbx::GetReals(h.pha.get(), irow, Room(pha.size(), session::kMaxPositions)), pha);
  strlib::AssignPadded(ltp, dbx::GetText(h.ltp.get(), irow, 3));
  SpreadFirst(ReadTexts(h.stp.get(), irow, 8, stp, session::kMaxPositions), npos, stp);
  SpreadFirst(ReadTexts(h.snm.get(), irow, 8, snm, session::kMaxPositions), npos, snm);
  UnpackOutcomes(ReadTexts(h.cms.get(), irow, 72, cms, session::kMaxPositions), npos, cms);
  ReadTexts(h.crs.get(), irow, 16, crs, kMaxRowValues);
  std::vector<std::int32_t> counts;
  std::vector<float> values;
  ChkRowValues(irow, npos, counts, values);
  Copy(counts, idx.first(std::min<std::size_t>(idx.size(), session::kMaxPositions)));
  Copy(values, rrs.first(std::min<std::size_t>(rrs.size(), kMaxRowValues)));
  wst = dbx::GetInt(h.wst.get(), irow);
  Copy(dbx::GetReals(h.ufa.get(), irow, Room(ufa.size(), session::kMaxPositions)), ufa);
  // All the stored words, however few the reader takes: packed pairs are
  // read whole.
  PrintFieldsRead(dbx::GetInts(h.ipf.get(), irow, kMaxRowFieldIds),
                  ipf.first(std::min<std::size_t>(ipf.size(), kMaxRowFieldIds)));
}

void CHKFTX(std::string_view order, std::string_view range, std::span<const float> lim,
            std::int32_t n, ds::DsTexts outcomes, std::span<const float> uf, std::int32_t worst,
            std::span<std::int32_t> skip, std::int32_t& keep) {
  keep = kTrue;
  n = std::clamp(n, 0, static_cast<std::int32_t>(std::min(uf.size(), skip.size())));
  if (outcomes.len > 0)
    n = std::min(n, static_cast<std::int32_t>(outcomes.chars.size() /
                                              static_cast<std::size_t>(outcomes.len)));
  const float lim1 = lim.empty() ? 0.0f : lim[0];
  const float lim2 = lim.size() < 2 ? 0.0f : lim[1];
  const bool above = strlib::EqualFixed(range, "ABOVE");
  const bool below = strlib::EqualFixed(range, "BELOW");
  const auto at = [&](std::int32_t k) { return static_cast<std::size_t>(k); };

  for (std::int32_t k = 0; k < n; ++k) {
    skip[at(k)] = kTrue;
    if (std::fabs(uf[at(k)] + 99.0f) < 1.0e-4f && strlib::Trimmed(Text(outcomes, k)).empty())
      strlib::AssignPadded(outcomes.chars.subspan(at(k) * static_cast<std::size_t>(outcomes.len),
                                                  static_cast<std::size_t>(outcomes.len)),
                           kEulerFailure);
  }

  if (strlib::EqualFixed(order, "MEL") || strlib::EqualFixed(order, "FEL")) {
    for (std::int32_t k = 0; k < n; ++k) {
      const float u = uf[at(k)];
      bool shown;
      if (Explanatory(Text(outcomes, k)))
        shown = true;
      else if (above)
        shown = u >= lim1 || u < 0.0f;
      else if (below)
        shown = 0.0f < u && u < lim1;
      else
        shown = lim1 <= u && u < lim2;
      if (shown) skip[at(k)] = kFalse;
    }
    return;
  }

  const bool mwl = strlib::EqualFixed(order, "MWL");
  for (std::int32_t k = 0; k < n; ++k) {
    const std::string_view out = Text(outcomes, k);
    const float u = uf[at(k)];
    if (Plain(out)) {
      if (k + 1 != worst) continue;
      bool shown;
      if (above)
        shown = u >= lim1 || u < 0.0f;
      else if (below)
        shown = 0.0f <= u && u < lim1;
      else
        shown = lim1 <= u && u <= lim2;
      if (shown)
        skip[at(k)] = kFalse;
      else if (above && mwl)
        keep = kFalse;
      continue;
    }
    // A failure no usage limit can rank is shown whatever the limit.
    if (above && (strlib::EqualFixed(out, kEulerFailure) || strlib::EqualFixed(out, kNotFiniteFailure) ||
                  strlib::EqualFixed(out, kRefusedFailure))) {
      for (std::int32_t j = 0; j < n; ++j) skip[at(j)] = kTrue;
      skip[at(k)] = kFalse;
      return;
    }
  }
}

void ChkResetForTest() { chkRowFields = ChkRowFields{}; }

}  // namespace kolvanter::rowstore
