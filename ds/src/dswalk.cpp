// Record walks and field addresses: stepping along a table's chain, the
// record at a position of a key index, a visit of every record with a
// caller's routine, and the place of a field's data in the common block.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ds/src/dsrec.h"
#include "ds/src/dsrecint.h"

namespace ds {
namespace {

DsState& S() { return dsstate; }

// Table number that the reading of its record-access words needs, at any
// check level.
void TableGuard(std::int32_t idtab) {
  std::int32_t st = 0;
  if (idtab < 1 || idtab > CurMxtab()) DSICTB(1, idtab, st);
}

}  // namespace

void DSADAD(std::int32_t idtab, std::int32_t jdirct, std::int32_t& iarec) {
  constexpr std::string_view kR = "DSADAD";
  std::int32_t st = 0;
  NeedCurrent(kR);
  const int level = S().ichck;
  if (level >= 5) DSICTB(1, idtab, st);
  TableGuard(idtab);
  // The check maps the record's area as the step would: its mapping
  // serves, counted as the step's own.
  const std::int32_t checked = level >= 2 && iarec != -1 ? DsCheckedArea(idtab, iarec) : JUNSET;
  if (jdirct != JALLNX && jdirct != JALLPV) DsFatal(DsMsg::BadJdirct, kR, {jdirct});
  if (iarec == -1) {
    iarec = Rca(idtab, jdirct == JALLNX ? kIafst : kIalst);
    return;
  }
  if (checked != JUNSET) ++S().acpag;
  const std::int32_t h = checked != JUNSET ? checked : MapArea(kR, iarec, 0);
  iarec = Wd(std::int64_t{h} + (jdirct == JALLNX ? 2 : 1));
}

void DSADIX(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t ixkey,
            std::int32_t& iarec) {
  constexpr std::string_view kR = "DSADIX";
  std::int32_t st = 0;
  NeedCurrent(kR);
  const int level = S().ichck;
  if (level >= 5) {
    DSICKY(idtab, idfld, 0, true, 0, st);
    const bool two = IsTwoIndexKind(Fld(idfld, kKdfld));
    if (two ? (jksign != JFORWD && jksign != JREVER) : jksign != JNONE)
      DsFatal(DsMsg::BadJksign, kR, {jksign});
  }
  TableGuard(idtab);
  if (idfld < 1 || idfld > CurMxfld()) DSICFL(1, idfld, st);
  if (!IsKeyKind(Fld(idfld, kKdfld))) DsFatal(DsMsg::NotKey, kR, {idfld});
  const std::int32_t norec = Rca(idtab, kNorec);
  // Below level 3 the position is the caller's to keep in range; outside it
  // the tree walk itself refuses it.
  if (level >= 3 && (ixkey < 1 || ixkey > norec))
    DsFatal(DsMsg::KeyIndexRange, kR, {ixkey, norec, idtab});
  std::int32_t first = 0, last = 0, blk = 0;
  std::int64_t base = 0;
  DSIKYB(idfld, jksign == JREVER ? JREVER : JFORWD, ixkey, first, last, base, blk);
  iarec = Wd(base + ixkey);
  PgTouch(base + first, false);
}

void DSRECW(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign, std::int32_t jdirct,
            DsRecordVisitor user, void* usrarg, std::int32_t& istat) {
  auto stop = [&] {
    istat = -1;
    user(3, idtab, -1, istat, usrarg);
    istat = -1;
  };
  istat = 0;
  user(1, idtab, -1, istat, usrarg);
  if (istat == -1) return stop();
  if (idfld == JNONE) {
    // A chain has as many links as the table has records (USER may add
    // records, which the walk then reaches); a longer one is damaged.
    std::int32_t iarec = -1;
    std::int64_t steps = 0;
    DSADAD(idtab, jdirct, iarec);
    while (iarec != -1) {
      if (++steps > Rca(idtab, kNorec))
        DsFatal(DsMsg::Addressing, "DSRECW", {iarec, Rca(idtab, kNorec)});
      istat = 0;
      user(2, idtab, iarec, istat, usrarg);
      if (istat == -1) return stop();
      DSADAD(idtab, jdirct, iarec);
    }
  } else {
    std::int32_t n = 0;
    DSNREC(idtab, n);
    const bool forward = jdirct == JALLNX;
    if (forward || jdirct == JALLPV) {
      for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t p = forward ? i + 1 : n - i;
        std::int32_t iarec = -1;
        DSADIX(idtab, idfld, jksign, p, iarec);
        istat = 0;
        user(2, idtab, iarec, istat, usrarg);
        if (istat == -1) return stop();
      }
    }
  }
  istat = 0;
  user(3, idtab, -1, istat, usrarg);
  istat = 0;
}

void DSFLDA(std::int32_t idtab, std::int32_t iarec, std::int32_t idfld, std::int32_t& ifirst,
            std::int32_t& ilast) {
  constexpr std::string_view kR = "DSFLDA";
  std::int32_t st = 0;
  NeedCurrent(kR);
  const int level = S().ichck;
  if (level >= 5) {
    DSICTB(1, idtab, st);
    DSICFL(1, idfld, st);
  }
  if (idfld < 1 || idfld > CurMxfld()) DSICFL(1, idfld, st);
  if (level >= 4 && idtab >= 1 && idtab <= CurMxtab()) Rca(idtab, kNarec) += 1;
  if (level >= 2) DSICAD(idtab, iarec, st);
  const std::int32_t kind = Fld(idfld, kKdfld);
  if (IsDynamicKind(kind)) DsFatal(DsMsg::KindNotImplemented, kR, {kind, idfld});
  if (kind < JIVAR || kind > JCKEY) DsFatal(DsMsg::Internal, kR, {});

  const std::int32_t h = MapArea(kR, iarec, 0);
  PgTouch(h, false);
  const std::int64_t iofld = Fld(idfld, kIofld);
  const std::int64_t lafld = Fld(idfld, kLafld);
  const std::int64_t tw = TextWords(Fld(idfld, kLsfld));
  const std::int64_t p = h + iofld;
  const std::int64_t d = (std::int64_t{h} - 1) / 2 + 1 + iofld;
  // Capacity and distance of a variable-length field's descriptor.
  auto desc = [&](std::int64_t& c, std::int64_t& t) {
    (void)Wd(kind == JDARV ? 2 * d + 4 : p + 2);   // the descriptor lies in the block
    if (kind == JRARV) {
      float v[3];
      std::memcpy(v, &S().cb[static_cast<std::size_t>(p - 1)], sizeof v);
      c = StoredInt(v[0]);
      t = StoredInt(v[2]);
    } else if (kind == JDARV) {
      double v[3];
      std::memcpy(v, &S().cb[static_cast<std::size_t>(2 * d - 2)], sizeof v);
      c = StoredInt(v[0]);
      t = StoredInt(v[2]);
    } else {
      c = Wd(p);
      t = Wd(p + 2);
    }
  };
  std::int64_t first = p, last = p, c = 0, t = 0;
  switch (kind) {
    case JIVAR: case JIKEY: case JAVAR: case JAKEY: case JRVAR: break;
    case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF:
      last = p + lafld - 1;
      break;
    case JIARV: case JAARV: case JRARV:
      desc(c, t);
      first = p + t;
      last = p + t + c - 1;
      break;
    case JDVAR: first = last = d; break;
    case JDARF: first = d; last = d + lafld - 1; break;
    case JDARV:
      desc(c, t);
      first = d + t;
      last = d + t + c - 1;
      break;
    case JCVAF: case JCKEY: last = p + tw - 1; break;
    case JCVAV:
      desc(c, t);
      first = p + t;
      last = c == 0 ? first : p + t + TextWords(static_cast<std::int32_t>(c)) - 1;
      break;
    case JCAFF: last = p + lafld * tw - 1; break;
    case JCAVF:
      desc(c, t);
      first = p + t;
      last = p + t + c * tw - 1;
      break;
    default: DsFatal(DsMsg::Internal, kR, {});
  }
  ifirst = static_cast<std::int32_t>(first);
  ilast = static_cast<std::int32_t>(last);
}

}  // namespace ds
