// The rows of a joint check run: the punch-check result row of a brace end
// and load case and the braces-used row of a brace.
//
// PCH row: key NAM (run, joint, brace, load case), PHA the phase angle of
// the worst phase, LTP the limit-state code, CMS the message, JTP and JPR
// the joint types and their shares, IDX the number n of result values,
// RRS the n values, USF the usage factor, IPF the 2n print positions, CHO
// the chord member.  JTP, JPR, RRS and IPF are sized when the record is
// created, which writes every value and then puts the key.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/checks/punching.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"
#include "startup/util/files.h"

namespace kolvanter::checks {

namespace {

// The fields of a PCH row, resolved together: a row checks the directory
// and the schema once for all of them.
struct PchFields {
  dbx::Fld nam, pha, ltp, cms, jtp, jpr, idx, rrs, usf, ipf, cho;
  dbx::HandleStamp stamp{};
};
PchFields pchFields;
// The words of the row at hand, kept for the next.
runs::PunchStoredRow pchRow;

const PchFields& PchHandles() {
  PchFields& h = pchFields;
  if (!dbx::Renew(h.stamp)) return h;
  h.nam = dbx::Resolve("PCH.NAM"), h.pha = dbx::Resolve("PCH.PHA"), h.ltp = dbx::Resolve("PCH.LTP");
  h.cms = dbx::Resolve("PCH.CMS"), h.jtp = dbx::Resolve("PCH.JTP"), h.jpr = dbx::Resolve("PCH.JPR");
  h.idx = dbx::Resolve("PCH.IDX"), h.rrs = dbx::Resolve("PCH.RRS"), h.usf = dbx::Resolve("PCH.USF");
  h.ipf = dbx::Resolve("PCH.IPF"), h.cho = dbx::Resolve("PCH.CHO");
  return h;
}

}  // namespace

void PCHROW(const runs::PunchRecord& in, runs::PunchStoredRow& out) {
  using Row = runs::PunchStoredRow;
  const runs::PunchCall& c = *in.call;
  out.njt = std::clamp(c.ntyp, 0, runs::kJntTypes);
  out.n = std::clamp(c.nres, 0, session::kMaxResults);
  out.words.resize(out.Size());
  const std::span<std::int32_t> w(out.words);
  static_assert(sizeof(float) == sizeof(std::int32_t));
  const auto bits = [&w](std::size_t at, const auto& v, std::size_t n) { std::memcpy(&w[at], v.data(), 4 * n); };
  const auto njt = static_cast<std::size_t>(out.njt), n = static_cast<std::size_t>(out.n);
  w[Row::kKey] = in.run;
  w[Row::kKey + 1] = in.joint;
  w[Row::kKey + 2] = in.brace;
  w[Row::kKey + 3] = in.lcase;
  w[Row::kIdx] = out.n;
  w[Row::kCho] = in.chord;
  std::array<char, 3> code{};
  const std::string_view ltpCode = rowstore::LimitStateCode(in.limsta, code);
  w[Row::kLtp] = 0;
  utilka::AUXC2I(w.subspan(Row::kLtp, 1), ltpCode.substr(0, 3), 1);
  w[Row::kPha] = std::bit_cast<std::int32_t>(in.phase);
  w[Row::kUsf] = std::bit_cast<std::int32_t>(c.uf);
  // Most rows have no message: its words are then all blanks.
  const std::span<std::int32_t> cms = w.subspan(Row::kCms, Row::kMessageWords);
  const std::string_view msg(c.msg.c.data(), c.msg.c.size());
  if (msg.find_first_not_of(' ') == std::string_view::npos)
    std::fill(cms.begin(), cms.end(), rowstore::ChkStoredRow::kBlankWord);
  else
    utilka::AUXC2I(cms, msg, static_cast<int>(cms.size()));
  bits(Row::kIpf, c.ipf, 2 * n);
  bits(out.Jpr(), c.shares, njt);
  bits(out.Rrs(), c.res, n);
  for (std::size_t t = 0; t < njt; ++t) {
    w[out.Jtp() + t] = 0;
    utilka::AUXC2I(w.subspan(out.Jtp() + t, 1), std::string_view(c.types[t].c.data(), 3), 1);
  }
}

namespace {

// The record of ROW in the calls that make it: STORE(table, counts, fields,
// values, keys).  False, with nothing called, when ROW holds no row.
template <class Store>
bool PchRecord(const runs::PunchStoredRow& row, const Store& store) {
  using Row = runs::PunchStoredRow;
  const std::int32_t njt = row.njt, n = row.n;
  if (njt < 0 || njt > runs::kJntTypes || n < 0 || n > session::kMaxResults || row.words.size() != row.Size())
    return false;
  const PchFields& h = PchHandles();
  const dbx::Fld &nam = h.nam, &jtp = h.jtp, &jpr = h.jpr, &rrs = h.rrs, &ipf = h.ipf;
  const std::int32_t fields[] = {jtp.fld, jpr.fld, rrs.fld, ipf.fld};
  // The row's values in their stored words, written with the record in
  // one call; an array of no values is left out, its count unwritten.
  const auto none = [](const dbx::Fld& f, std::int32_t count) { return count > 0 ? f.fld : ds::JNONE; };
  const auto part = [&row](std::size_t from, std::int32_t count) {
    return std::span<const std::int32_t>(row.words).subspan(from, static_cast<std::size_t>(count));
  };
  // Print fields in as few words as hold them.
  std::array<std::int32_t, rowstore::kPackedPrintFieldsMost> packed{};
  const std::span<const std::int32_t> pairs = rowstore::StoredPrintFieldWords(part(Row::kIpf, 2 * n), packed);
  const auto nipf = static_cast<std::int32_t>(pairs.size());
  const std::int32_t sizes[] = {njt, njt, n, nipf};
  const ds::DsStoredValue values[] = {
      {none(ipf, nipf), nipf, pairs},
      {h.idx.fld, 1, part(Row::kIdx, 1)},
      {h.cho.fld, 1, part(Row::kCho, 1)},
      {h.ltp.fld, 3, part(Row::kLtp, 1)},
      {h.cms.fld, 72, part(Row::kCms, Row::kMessageWords)},
      {none(jpr, njt), njt, part(row.Jpr(), njt)},
      {none(rrs, n), n, part(row.Rrs(), n)},
      {h.pha.fld, 1, part(Row::kPha, 1)},
      {h.usf.fld, 1, part(Row::kUsf, 1)},
      {none(jtp, njt), njt, part(row.Jtp(), njt)},
  };
  const ds::DsStoredValue keys[] = {{nam.fld, 4, part(Row::kKey, 4)}};
  store(nam.tab, std::span<const std::int32_t>(sizes), std::span<const std::int32_t>(fields),
        std::span<const ds::DsStoredValue>(values), std::span<const ds::DsStoredValue>(keys));
  return true;
}

}  // namespace

void PCHSTO(const runs::PunchStoredRow& row, std::int32_t& rec) {
  rec = -1;
  PchRecord(row, [&rec](std::int32_t tab, auto sizes, auto fields, auto values, auto keys) {
    std::int32_t st = 0;
    ds::DsRecordStored(tab, 4, sizes, fields, values, rec, st, keys);
    if (st != 0 || rec <= 0) rec = -1;
  });
}

bool PCHIMG(const runs::PunchStoredRow& row, ds::DsRecordImage& image) {
  bool made = false;
  PchRecord(row, [&](std::int32_t tab, auto sizes, auto fields, auto values, auto) {
    made = ds::DsRecordImageMade(tab, 4, sizes, fields, values, image);
  });
  return made;
}

bool PCHIMS(const ds::DsImageView& image, std::span<const std::int32_t> key, std::int32_t& rec) {
  rec = -1;
  const PchFields& h = PchHandles();
  if (image.idtab != h.nam.tab || key.size() != 4) return false;
  const ds::DsStoredValue keys[] = {{h.nam.fld, 4, key}};
  std::int32_t st = 0;
  ds::DsRecordImageStored(image, rec, st, keys);
  if (st != 0 || rec <= 0) rec = -1;
  return true;
}

void PCHPUT(const runs::PunchRecord& in, std::int32_t& rec) {
  rec = -1;
  if (in.call == nullptr) return;
  runs::PunchStoredRow& row = pchRow;
  PCHROW(in, row);
  PCHSTO(row, rec);
}

bool USBPUT(std::string_view kind, std::string_view jnt, std::string_view brc, std::string_view lcs,
            float uf, std::int32_t rec, float& umax) {
  return rowstore::UsageRowPut("USB", kind, jnt, brc, lcs, uf, rec, umax);
}

}  // namespace kolvanter::checks
