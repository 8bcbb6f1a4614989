// The rows of a joint check run: the punch-check result row of a brace end
// and load case and the braces-used row of a brace.
//
// PCH row, in the order written: key NAM (run, joint, brace, load case),
// PHA the phase angle of the worst phase, LTP the limit-state code, CMS
// the message, JTP and JPR the joint types and their shares, IDX the
// number n of result values, RRS the n values, USF the usage factor, IPF
// the 2n print positions, CHO the chord member.  JTP, JPR, RRS and IPF are
// sized when the record is created.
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

namespace kolvanter::checks {

namespace {

struct PchFields {
  dbx::Cached nam{"PCH.NAM"}, pha{"PCH.PHA"}, ltp{"PCH.LTP"}, cms{"PCH.CMS"}, jtp{"PCH.JTP"},
      jpr{"PCH.JPR"}, idx{"PCH.IDX"}, rrs{"PCH.RRS"}, usf{"PCH.USF"}, ipf{"PCH.IPF"}, cho{"PCH.CHO"};
};
PchFields pchFields;

}  // namespace

void PCHPUT(const runs::PunchRecord& in, std::int32_t& rec) {
  rec = -1;
  if (in.call == nullptr) return;
  const runs::PunchCall& c = *in.call;
  PchFields& h = pchFields;
  const std::int32_t njt = std::clamp(c.ntyp, 0, runs::kJntTypes);
  const std::int32_t n = std::clamp(c.nres, 0, session::kMaxResults);
  const dbx::Fld &nam = h.nam.get(), &jtp = h.jtp.get(), &jpr = h.jpr.get(), &rrs = h.rrs.get(),
                 &ipf = h.ipf.get();
  const std::int32_t fields[] = {jtp.fld, jpr.fld, rrs.fld, ipf.fld};
  const std::int32_t sizes[] = {njt, njt, n, 2 * n};
  std::int32_t st = 0;
  ds::DSRECV(nam.tab, 4, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    rec = -1;
    return;
  }
  // The row's fields in four calls (five with joint types), grouped by
  // kind: the key with the print positions, the integers with the texts,
  // the real arrays, the real scalars; an array of no values is left out.
  const auto none = [](const dbx::Fld& f, std::int32_t count) { return count > 0 ? f.fld : ds::JNONE; };
  const auto head = [](auto& v, std::int32_t count) { return std::span(v).first(static_cast<std::size_t>(count)); };
  std::array<std::int32_t, 4> key = {in.run, in.joint, in.brace, in.lcase};
  std::array<std::int32_t, 2 * session::kMaxResults> pos = c.ipf;
  std::int32_t nkey = 4, npos = 2 * n;
  ds::DSIA02(ds::JPUT, nam.tab, rec, nam.fld, key, 4, nkey, none(ipf, 2 * n), head(pos, 2 * n), 2 * n, npos);
  std::array<char, 3> code{};
  const std::string_view ltpCode = rowstore::LimitStateCode(in.limsta, code);
  std::array<char, 3> ltpText{};
  std::copy_n(ltpCode.begin(), ltpText.size(), ltpText.begin());
  std::array<char, 72> cmsText = c.msg.c;
  std::int32_t idx = n, cho = in.chord, unused = 0, nltp = 3, ncms = 72;
  ds::DSMX52(ds::JPUT, nam.tab, rec, h.idx.get().fld, idx, h.cho.get().fld, cho, ds::JNONE, unused,
             h.ltp.get().fld, ltpText, nltp, h.cms.get().fld, cmsText, ncms);
  std::array<float, runs::kJntTypes> shares = c.shares;
  std::array<float, session::kMaxResults> res = c.res;
  std::int32_t nshares = njt, nvalues = n;
  ds::DSRA02(ds::JPUT, nam.tab, rec, none(jpr, njt), head(shares, njt), njt, nshares, none(rrs, n), head(res, n), n,
             nvalues);
  float pha = in.phase, usf = c.uf;
  ds::DSRV02(ds::JPUT, nam.tab, rec, h.pha.get().fld, pha, h.usf.get().fld, usf);
  if (njt > 0) {
    std::array<char, 3 * runs::kJntTypes> names{};
    for (std::size_t t = 0; t < static_cast<std::size_t>(njt); ++t)
      std::copy_n(c.types[t].c.begin(), 3, names.begin() + static_cast<std::ptrdiff_t>(3 * t));
    std::int32_t nchr = 3, got = njt;
    ds::DSCA01(ds::JPUT, jtp.tab, rec, jtp.fld, ds::DsTexts{head(names, 3 * njt), 3}, njt, got, nchr);
  }
}

void USBPUT(std::string_view kind, std::string_view jnt, std::string_view brc, std::string_view lcs,
            float uf, std::int32_t rec, float& umax) {
  rowstore::UsageRowPut("USB", kind, jnt, brc, lcs, uf, rec, umax);
}

}  // namespace kolvanter::checks
