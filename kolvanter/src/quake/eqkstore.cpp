// The rows of a computed result case: the forces of a member at its result
// positions (FRC, one row per element) and the motions of a node (DIS, VEL,
// ACC), in the superelement's directory |RES.RIF|, keyed by (RES.IRS,
// element or node).  The layout is the one the result readers of the access
// layer read a computed case from.
//
// Both routines reselect the directory of entry on every path; KVPBLC
// keeps the complex flag of the last result case it was given.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/src/ds.h"
#include "ds/src/dsfield.h"
#include "ds/src/dsrec.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/quake/quake.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"

namespace kolvanter::quake {

namespace {

// The result case KVPBLC stored for last, with the database it belongs to.
struct StoreCache {
  bool known = false;
  std::int32_t irs = 0, cal = 0, cpx = 0;
  std::uint32_t forgotten = 0;
};
StoreCache storeCache;

void Refused(std::int32_t rif) {
  notika::MSGPUT("Storage of Results in Results Interface File,");
  notika::MSGPUT("is not implemented in Kolvanter.");
  notika::MSGPUT("Results File $$$$ ");
  notika::MSGFIN(rif);
  notika::MSGUSE(3);
}

void Status(std::string_view text, std::int32_t st) {
  notika::MSGPUT(text);
  notika::MSGFIN(st);
  notika::MSGUSE(3);
}

// RES.CAL and RES.CPX of the result case IRS (common directory); false when
// there is none (reported).
bool CaseOf(std::int32_t irs, std::int32_t& cal, std::int32_t& cpx, std::int32_t& status) {
  dbx::DirGuard g;
  g.set(1);
  const dbx::Fld firs = dbx::Resolve("RES.IRS"), fcal = dbx::Resolve("RES.CAL"),
                 fcpx = dbx::Resolve("RES.CPX");
  const std::int32_t rec = dbx::FindByNumber(firs, irs);
  if (rec <= 0) {
    notika::MSGPUT("Loadcase $$$$$$$$ not found. Status $$$$$$$$ ");
    notika::MSGFIN(irs);
    notika::MSGFIN(-1);
    notika::MSGUSE(3);
    status = -1;
    return false;
  }
  cal = dbx::GetInt(fcal, rec);
  cpx = dbx::GetInt(fcpx, rec);
  return true;
}

// Selects directory DIR; false with the database status (reported with
// the routine's PREFIX) when it cannot.
bool Select(std::int32_t dir, std::string_view prefix, std::int32_t& status) {
  std::int32_t st = 0;
  session::SETDIR(dir, st);
  if (st == 0 && dbx::CurrentDir() == dir) return true;
  status = st != 0 ? st : -1;
  Status(std::string(prefix) + "Error setting DS Directory, Status $$$$$$$$ ", status);
  return false;
}

std::int32_t FindRow(std::string_view keyName, std::int32_t irs, std::int32_t id) {
  const std::array<std::int32_t, 2> key = {irs, id};
  std::int32_t st = 0;
  return ds::DSKEYF(keyName, 2, key, "FORWARD", st);
}

void PutReals(const dbx::Fld& f, std::int32_t rec, std::vector<float> v) {
  std::int32_t n = static_cast<std::int32_t>(v.size());
  ds::DSRA01(ds::JPUT, f.tab, rec, f.fld, v, n, n);
}

// The element in hand of KVPBLC: its positions and values, and its row
// when one was stored before.
struct ElementRow {
  std::int32_t element = 0, row = -1;
  std::vector<float> coords, values;
};

}  // namespace

void KVPBLC(std::int32_t npos, std::span<const std::int32_t> elements,
            std::span<const float> coords, std::int32_t rif, std::int32_t irs,
            std::span<const float> values, std::span<const float> cvalues, std::int32_t& status) {
  if (rif >= 0) return Refused(rif);
  dbx::DirGuard guard;
  StoreCache& c = storeCache;
  if (!c.known || c.irs != irs || c.forgotten != dbx::dbxState.forgotten) {
    c.known = false;
    if (!CaseOf(irs, c.cal, c.cpx, status)) return;
    c.known = true;
    c.irs = irs;
    c.forgotten = dbx::dbxState.forgotten;
  }
  if (!Select(std::abs(rif), "", status)) return;
  const dbx::Fld key = dbx::Resolve("FRC.KEY"), pos = dbx::Resolve("FRC.POS"),
                 vec = dbx::Resolve("FRC.VEC");
  if (!key.ok() || !pos.ok() || !vec.ok()) {
    status = -1;
    return Status("Error getting DS Identifier, Status $$$$$$$$ ", status);
  }
  const std::size_t nv = c.cpx == 1 ? 12 : 6;
  const std::span<const float> src = c.cpx == 1 ? cvalues : values;

  ElementRow e;
  // Writes the element in hand: a new row sized to it, or the row it had.
  auto finish = [&]() -> bool {
    if (e.element == 0 || e.coords.empty()) return true;
    std::int32_t rec = e.row;
    if (rec <= 0) {
      const std::int32_t sizes[] = {static_cast<std::int32_t>(e.coords.size()),
                                    static_cast<std::int32_t>(e.values.size())};
      const std::int32_t fields[] = {pos.fld, vec.fld};
      std::int32_t st = 0;
      ds::DSRECV(key.tab, 2, sizes, fields, rec, st);
      if (st != 0 || rec <= 0) {
        status = st != 0 ? st : -1;
        Status("Status $$$$$$$$", status);
        return false;
      }
      dbx::PutPair(key, rec, {irs, e.element});
    }
    PutReals(pos, rec, e.coords);
    PutReals(vec, rec, e.values);
    return true;
  };
  // Takes ELEMENT in hand; a row stored for it before is read back so that
  // its positions are merged into it.
  auto take = [&](std::int32_t element) {
    e = ElementRow{element, FindRow("FRC.KEY", irs, element), {}, {}};
    if (e.row <= 0) return;
    notika::MSGPUT("KVPBLC Results for element already exists.");
    notika::MSGPUT("Element $$$$$$ Loadcase $$$$$$$$$.");
    notika::MSGFIN(element);
    notika::MSGFIN(irs);
    notika::MSGUSE(1);
    e.coords = dbx::GetReals(pos, e.row, session::kMaxPositions);
    e.values = dbx::GetReals(vec, e.row, kRowValues);
    e.values.resize(e.coords.size() * nv, 0.0f);
  };

  const std::int32_t n = std::clamp<std::int32_t>(
      npos, 0, static_cast<std::int32_t>(std::min(elements.size(), coords.size())));
  for (std::int32_t k = 0; k < n; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    const std::int32_t el = elements[kk];
    if (el != e.element) {
      if (!finish()) return;
      take(el);
    }
    const float x = coords[kk];
    std::size_t slot = e.coords.size();
    if (e.row > 0) {
      // The slot of the same coordinate, else a free one: a coordinate
      // outside the element, which no stored position has.
      auto at = std::find(e.coords.begin(), e.coords.end(), x);
      if (at == e.coords.end())
        at = std::find_if(e.coords.begin(), e.coords.end(), [](float s) { return s < -1.0f; });
      if (at == e.coords.end()) {
        notika::MSGPUT("KVPBLC Result point not matching.");
        notika::MSGPUT("Element $$$$$$ Position $$ coordinate $$$$$$$$$.");
        notika::MSGFIN(el);
        notika::MSGFIN(k + 1);
        notika::MSGFRE(x);
        notika::MSGUSE(1);
        continue;
      }
      slot = static_cast<std::size_t>(at - e.coords.begin());
      *at = x;
    } else {
      if (e.coords.size() + 1 > static_cast<std::size_t>(session::kMaxPositions) ||
          (e.coords.size() + 1) * nv > static_cast<std::size_t>(kRowValues)) {
        notika::MSGPUT("KVPBLC Too many result positions in element.");
        notika::MSGPUT("Element $$$$$$ Loadcase $$$$$$$$$.");
        notika::MSGFIN(el);
        notika::MSGFIN(irs);
        notika::MSGUSE(3);
        status = -1;
        return;
      }
      e.coords.push_back(x);
      e.values.resize(e.coords.size() * nv, 0.0f);
    }
    for (std::size_t v = 0; v < nv; ++v) {
      const std::size_t from = kk * nv + v;
      e.values[slot * nv + v] = from < src.size() ? src[from] : 0.0f;
    }
  }
  if (!finish()) return;
  status = 0;
}

void KVPBND(std::int32_t node, std::int32_t mtype, std::int32_t rif, std::int32_t irs,
            std::span<const float> values, std::span<const float> cvalues, std::int32_t& status) {
  if (rif >= 0) return Refused(rif);
  dbx::DirGuard guard;
  std::int32_t cal = 0, cpx = 0;
  if (!CaseOf(irs, cal, cpx, status)) return;
  const std::size_t nv = cpx == 1 ? 12 : 6;
  if (!Select(std::abs(rif), "KVPBND: ", status)) return;
  static constexpr std::string_view kTables[3] = {"DIS", "VEL", "ACC"};
  if (mtype < 1 || mtype > 3) {
    notika::MSGPUT("KVPBND: Error in input argument MTYP: $$$$ ");
    notika::MSGFIN(mtype);
    notika::MSGUSE(3);
    status = -1;
    return;
  }
  const std::string table(kTables[mtype - 1]);
  const dbx::Fld key = dbx::Resolve(table + ".KEY"), vec = dbx::Resolve(table + ".VEC");
  if (!key.ok() || !vec.ok()) {
    status = -1;
    return Status("KVPBND: Error getting DS Identifier, Status $$$$$$$$ ", status);
  }
  std::int32_t rec = FindRow(table + ".KEY", irs, node);
  if (rec > 0) {
    notika::MSGPUT("KVPBND: Results for Node already exists.");
    notika::MSGPUT("Node $$$$$$ Loadcase $$$$$$$$$.");
    notika::MSGFIN(node);
    notika::MSGFIN(irs);
    notika::MSGUSE(1);
  } else {
    const std::int32_t sizes[] = {static_cast<std::int32_t>(nv)}, fields[] = {vec.fld};
    std::int32_t st = 0;
    ds::DSRECV(key.tab, 1, sizes, fields, rec, st);
    if (st != 0 || rec <= 0) {
      status = st != 0 ? st : -1;
      notika::MSGPUT("KVPBND: Error from DS");
      return Status("Status $$$$$$$$", status);
    }
    dbx::PutPair(key, rec, {irs, node});
  }
  const std::span<const float> src = cpx == 1 ? cvalues : values;
  std::vector<float> v(nv, 0.0f);
  std::copy_n(src.begin(), std::min(nv, src.size()), v.begin());
  PutReals(vec, rec, v);
  status = 0;
}

void QuakeResetForTest() { storeCache = StoreCache{}; }

}  // namespace kolvanter::quake
