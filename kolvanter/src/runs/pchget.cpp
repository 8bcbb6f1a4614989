// The reader of one punch-check result record (PCH), found by its key
// (run, joint, brace, load case) or read at an address already held.
//
// The number of result values comes back with the result array; a record
// that cannot be found leaves every output as it was.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/text/ftext.h"

namespace kolvanter::runs {

namespace {

struct PchFieldSet {
  dbx::Cached runNam{"RUN.NAM"}, nam{"PCH.NAM"}, pha{"PCH.PHA"}, ltp{"PCH.LTP"}, cms{"PCH.CMS"},
      jtp{"PCH.JTP"}, jpr{"PCH.JPR"}, rrs{"PCH.RRS"}, usf{"PCH.USF"}, ipf{"PCH.IPF"},
      cho{"PCH.CHO"};
};
PchFieldSet pchFields;

// The record of the key, -1 when none.
std::int32_t PchFind(std::string_view runnam, std::int32_t jnt, std::int32_t brc, std::int32_t lcs) {
  PchFieldSet& h = pchFields;
  const std::int32_t irun = dbx::FindByName(h.runNam.get(), runnam);
  if (irun <= 0) return -1;
  const dbx::Fld& nam = h.nam.get();
  if (!nam.ok()) return -1;
  const std::array<std::int32_t, 4> key = {irun, jnt, brc, lcs};
  std::int32_t ipos = 0, rec = -1;
  ds::DSKIA1(nam.tab, nam.fld, ds::JFORWD, key, 4, ipos, rec);
  return rec;
}

}  // namespace

void PCHGET(std::string_view opt, std::int32_t& jnt, std::int32_t& brc, std::int32_t& lcs,
            std::string_view runnam, PunchResult& out, std::span<char> ltype, ds::DsTexts jtypes,
            std::span<float> jperc, std::span<float> res, std::span<char> cms,
            std::span<std::int32_t> ipf, std::int32_t& istat) {
  istat = 0;
  PchFieldSet& h = pchFields;
  const dbx::Fld& nam = h.nam.get();
  std::int32_t rec = -1;
  if (strlib::EqualFixed(opt, "JEL")) {
    rec = PchFind(runnam, jnt, brc, lcs);
  } else if (jnt > 0 && nam.ok() && strlib::IsTrue(ds::DSRECX(jnt, nam.tab))) {
    rec = jnt;
  }
  if (rec <= 0) {
    istat = 1;
    return;
  }
  if (!strlib::EqualFixed(opt, "JEL")) {
    const auto key = dbx::GetInts(nam, rec, 4);
    if (key.size() < 4) {
      istat = 1;
      return;
    }
    jnt = key[1];
    brc = key[2];
    lcs = key[3];
  }
  out.phase = dbx::GetReal(h.pha.get(), rec);
  strlib::AssignPadded(ltype, dbx::GetText(h.ltp.get(), rec, 3));
  strlib::AssignPadded(cms, dbx::GetText(h.cms.get(), rec, 72));
  const std::int32_t len = std::max<std::int32_t>(jtypes.len, 1);
  const std::int32_t room = std::min<std::int32_t>(kJntTypes, static_cast<std::int32_t>(jtypes.chars.size()) / len);
  const auto types = dbx::GetTexts(h.jtp.get(), rec, room, 3);
  out.njt = static_cast<std::int32_t>(types.size());
  for (std::size_t t = 0; t < types.size(); ++t)
    strlib::AssignPadded(jtypes.chars.subspan(t * static_cast<std::size_t>(len), static_cast<std::size_t>(len)), types[t]);
  const auto perc = dbx::GetReals(h.jpr.get(), rec, std::min<std::int32_t>(kJntTypes, static_cast<std::int32_t>(jperc.size())));
  std::copy(perc.begin(), perc.end(), jperc.begin());
  const auto values =
      dbx::GetReals(h.rrs.get(), rec, std::min<std::int32_t>(session::kMaxResults, static_cast<std::int32_t>(res.size())));
  out.nres = static_cast<std::int32_t>(values.size());
  std::copy(values.begin(), values.end(), res.begin());
  out.usf = dbx::GetReal(h.usf.get(), rec);
  // All the stored words, however few the reader takes: packed pairs are
  // read whole.
  const std::size_t pairRoom = std::min<std::size_t>(2 * session::kMaxResults, ipf.size());
  rowstore::PrintFieldsRead(dbx::GetInts(h.ipf.get(), rec, 2 * session::kMaxResults), ipf.first(pairRoom));
  out.chord = dbx::GetInt(h.cho.get(), rec);
}

}  // namespace kolvanter::runs
