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
#include <cstdint>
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

void PCHPUT(const runs::PunchRecord& in, std::int32_t& rec) {
  rec = -1;
  if (in.call == nullptr) return;
  const runs::PunchCall& c = *in.call;
  const PchFields& h = PchHandles();
  const std::int32_t njt = std::clamp(c.ntyp, 0, runs::kJntTypes);
  const std::int32_t n = std::clamp(c.nres, 0, session::kMaxResults);
  const dbx::Fld &nam = h.nam, &jtp = h.jtp, &jpr = h.jpr, &rrs = h.rrs, &ipf = h.ipf;
  const std::int32_t fields[] = {jtp.fld, jpr.fld, rrs.fld, ipf.fld};
  const std::int32_t sizes[] = {njt, njt, n, 2 * n};
  // The row's values in their stored words, written with the record in
  // one call; an array of no values is left out, its count unwritten.
  const auto none = [](const dbx::Fld& f, std::int32_t count) { return count > 0 ? f.fld : ds::JNONE; };
  const auto words = [](const auto& v, std::int32_t count) {
    return std::span<const std::int32_t>(reinterpret_cast<const std::int32_t*>(v.data()),
                                         static_cast<std::size_t>(count));
  };
  static_assert(sizeof(float) == sizeof(std::int32_t));
  std::array<char, 3> code{};
  const std::string_view ltpCode = rowstore::LimitStateCode(in.limsta, code);
  std::int32_t ltp = 0;
  utilka::AUXC2I(std::span<std::int32_t>(&ltp, 1), ltpCode.substr(0, 3), 1);
  // Most rows have no message: its words are then all blanks.
  std::array<std::int32_t, 18> cms{};
  const std::string_view msg(c.msg.c.data(), c.msg.c.size());
  if (msg.find_first_not_of(' ') == std::string_view::npos)
    cms.fill(rowstore::ChkStoredRow::kBlankWord);
  else
    utilka::AUXC2I(cms, msg, static_cast<int>(cms.size()));
  std::array<std::int32_t, runs::kJntTypes> types{};
  for (std::size_t t = 0; t < static_cast<std::size_t>(njt); ++t)
    utilka::AUXC2I(std::span<std::int32_t>(types).subspan(t, 1), std::string_view(c.types[t].c.data(), 3), 1);
  const std::int32_t idx = n, cho = in.chord;
  const float pha = in.phase, usf = c.uf;
  const ds::DsStoredValue values[] = {
      {none(ipf, 2 * n), 2 * n, words(c.ipf, 2 * n)},
      {h.idx.fld, 1, words(std::span(&idx, 1), 1)},
      {h.cho.fld, 1, words(std::span(&cho, 1), 1)},
      {h.ltp.fld, 3, words(std::span(&ltp, 1), 1)},
      {h.cms.fld, 72, words(cms, 18)},
      {none(jpr, njt), njt, words(c.shares, njt)},
      {none(rrs, n), n, words(c.res, n)},
      {h.pha.fld, 1, words(std::span(&pha, 1), 1)},
      {h.usf.fld, 1, words(std::span(&usf, 1), 1)},
      {none(jtp, njt), njt, words(types, njt)},
  };
  const std::array<std::int32_t, 4> key = {in.run, in.joint, in.brace, in.lcase};
  const ds::DsStoredValue keys[] = {{nam.fld, 4, key}};
  std::int32_t st = 0;
  ds::DsRecordStored(nam.tab, 4, sizes, fields, values, rec, st, keys);
  if (st != 0 || rec <= 0) rec = -1;
}

void USBPUT(std::string_view kind, std::string_view jnt, std::string_view brc, std::string_view lcs,
            float uf, std::int32_t rec, float& umax) {
  rowstore::UsageRowPut("USB", kind, jnt, brc, lcs, uf, rec, umax);
}

}  // namespace kolvanter::checks
