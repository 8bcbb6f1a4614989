// The steps of a superelement's transfer between the sections and the
// members: eccentricity vectors into ECC, one joint per node into JNT (with
// the model extents of kvdisp), the two default check-position records of
// POS that every transferred member refers to (record 1 the code-check
// positions, record 2 the fatigue positions), and the default joint type.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

// Walks GECCEN from its start to the end-of-group code and adds one ECC record per eccentricity
// number. Status is 0 on success and -1 on a read or create failure; records added before a
// failure stay in the table.
void KVCECC(std::int32_t& status) {
  status = 0;
  notika::MSGPUT("Transferring Eccentricities.......... Please wait");
  notika::MSGUSE(0);
  const dbx::Fld num = dbx::Resolve("ECC.NUM"), vec = dbx::Resolve("ECC.VEC");
  std::int32_t count = 0;
  int e = 0;
  // A nonzero e keeps the loop from starting, so the transfer then ends with the "No Eccentricity
  // Transferred" message and status 0, not as an error.
  velkor::SPOS73("GECCEN", 0, e);
  trx::Record r;
  while (e == 0) {
    const int st = trx::NextRecord("GECCEN", r);
    if (st == velkor::kRsEndOfGroup) break;
    if (st != 0) {
      trx::CallLine("KVCECC", "GREC73", st);
      notika::MSGPUT("Please contact your QUELM representative");
      notika::MSGPUT(" ");
      notika::MSGUSE(0);
      status = -1;
      return;
    }
    const std::int32_t number = r.iat(2);
    std::int32_t ipos = 0, old = -1;
    ds::DSKEYI(num.tab, num.fld, number, ipos, old);
    // A number that ECC already holds is passed over before anything is created, so a repeated
    // number gets no second record and is not counted.
    if (old > 0) continue;
    ++count;
    const std::int32_t sizes[] = {3}, fields[] = {vec.fld};
    std::int32_t rec = -1, cst = 0;
    ds::DERECV(vec.tab, 1, sizes, fields, rec, cst);
    if (cst != 0 || rec <= 0) {
      status = -1;
      return;
    }
    dbx::PutInt(num, rec, number);
    std::array<float, 3> v = {r.at(3), r.at(4), r.at(5)};
    std::int32_t n = 3;
    ds::DSRA01(ds::JPUT, vec.tab, rec, vec.fld, v, 3, n);
  }
  if (count > 0) {
    notika::MSGPUT("Number of Eccentricities transferred..: $$$$$$");
    notika::MSGFIN(count);
  } else {
    notika::MSGPUT("No Eccentricity Transferred");
  }
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

// Makes a JNT record for each GNODE record found, then fills it from GCOORD and, where present,
// BNBCD. Status is 0 on success, 1 when no joint was found, and otherwise the code of the failing
// call, or -1 when creation gives no record and no code.
void KVCJNT(std::int32_t& status) {
  status = 0;
  // Cleared before the first TakeJoint call, so the extents cover only the joints of this run.
  session::kvdisp.ClearExtents();
  // The session number is written to JNT.KEY of every joint below, so it is raised to at least 1
  // first.
  if (session::kvunit.isess <= 0) session::kvunit.isess = 1;
  notika::MSGPUT("Transferring Joints.................. Please wait");
  notika::MSGUSE(0);
  std::int32_t cr = 0;
  setlb::DAGEIC("CONCEPT READ", cr);
  const dbx::Fld nam = dbx::Resolve("JNT.NAM"), inr = dbx::Resolve("JNT.INT"),
                 key = dbx::Resolve("JNT.KEY"), txt = dbx::Resolve("JNT.TXT"),
                 xyz = dbx::Resolve("JNT.XYZ"), cho = dbx::Resolve("JNT.CHO"),
                 ch2 = dbx::Resolve("JNT.CH2"), bco = dbx::Resolve("JNT.BCO"),
                 mem = dbx::Resolve("JNT.MEM"), me2 = dbx::Resolve("JNT.ME2");
  auto failed = [&](std::string_view callee, int st) {
    notika::MSGPUT("An error occurred during the transfer of joints");
    trx::CallLine("KVCJNT", callee, st);
    notika::MSGPUT("Please contact your QUELM representative");
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
    status = st;
  };
  std::int32_t count = 0;
  int nrec = 0, nref = 0, e = 0;
  std::array<int, 3> high{};
  velkor::GNRC73("GNODE", nrec, high, nref, e);
  // A missing GNODE table is let through: last becomes 0, the loop does not run, and the routine
  // ends with status 1 for an ignored superelement.
  if (e != 0 && e != velkor::kRsNoTable) return failed("GNRC73", e);
  // Internal node numbers run from 1 to the highest in use; numbers that
  // hold no node are passed over.
  const int last = e == 0 ? std::max(nrec, nref >= 1 ? high[0] : 0) : 0;
  trx::Record r;
  for (int k = 1; k <= last; ++k) {
    int st = trx::ReadRecord("GNODE", k, r);
    if (trx::Missing(st)) continue;
    if (st != 0) return failed("GRES73", st);
    // Both numbers are copied out now because r is reused for GCOORD and BNBCD further down.
    const std::int32_t external = r.iat(2), internal = r.iat(3);
    ++count;
    const trx::TextName tn = trx::NameFromText("TDNODE", internal, external, cr != 0);
    std::string name = tn.name;
    // A non-empty given means the text name was too long for JNT.NAM. The joint is then named from
    // its external number, and the message shows both names so the user can match them.
    if (!tn.given.empty()) {
      name = trx::LongJointName(external);
      notika::MSGPUT("Joint has name greater than 8 characters.");
      notika::MSGPUT("Name is $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$.");
      notika::MSGFTX(std::string_view(tn.given).substr(0, std::min<std::size_t>(tn.given.size(), 32)));
      notika::MSGPUT("Name $$$$$$$$ will be used");
      notika::MSGFTX(name);
      notika::MSGPUT(" ");
      notika::MSGUSE(1);
    }
    // The two member lists get their full capacity when the record is created; nothing is stored
    // in them here.
    const std::int32_t sizes[] = {session::kMaxJointMembers, session::kMaxJointMembers}, fields[] = {mem.fld, me2.fld};
    std::int32_t rec = -1, cst = 0;
    ds::DERECV(mem.tab, 2, sizes, fields, rec, cst);
    if (cst != 0 || rec <= 0) return failed("DSRECV", cst != 0 ? cst : -1);
    dbx::PutText(nam, rec, name, 8);
    dbx::PutInt(inr, rec, internal);
    dbx::PutInt(key, rec, session::kvunit.isess);
    dbx::PutText(txt, rec, "NONE", 72);
    st = trx::ReadRecord("GCOORD", k, r);
    // Unlike GNODE and BNBCD, a missing GCOORD record is an error here, since a joint needs
    // coordinates for JNT.XYZ and the extents.
    if (st != 0) return failed("GRES73", st);
    std::array<float, 3> p = {r.at(3), r.at(4), r.at(5)};
    std::int32_t n = 3;
    ds::DSRA01(ds::JPUT, xyz.tab, rec, xyz.fld, p, 3, n);
    session::kvdisp.TakeJoint(p);
    std::array<std::int32_t, 2> none = {-1, -1};
    n = 2;
    ds::DSIA01(ds::JPUT, cho.tab, rec, cho.fld, none, 2, n);
    // n is set again before each call because it is passed as a variable that the call may change.
    n = 2;
    ds::DSIA01(ds::JPUT, ch2.tab, rec, ch2.fld, none, 2, n);
    st = trx::ReadRecord("BNBCD", k, r);
    // A node without a BNBCD record keeps its joint, with JNT.BCO left unwritten. The continue
    // skips only the boundary step, so steps meant for every joint must go above it.
    if (trx::Missing(st)) continue;
    if (st != 0) return failed("GRES73", st);
    std::array<float, 6> b{};
    // The six codes sit in positions 4 to 9 of the record: i = 0 reads r.at(4) and i = 5 reads
    // r.at(9).
    for (int i = 0; i < 6; ++i) b[static_cast<std::size_t>(i)] = r.at(4 + i);
    n = 6;
    ds::DSRA01(ds::JPUT, bco.tab, rec, bco.fld, b, 6, n);
  }
  if (count == 0) {
    notika::MSGPUT("Error......................No joints found");
    notika::MSGPUT("Therefore..................Superelement ignored");
    notika::MSGUSE(0);
    status = 1;
    return;
  }
  notika::MSGPUT("Number of Joints Transferred......... : $$$$$$");
  notika::MSGFIN(count);
  notika::MSGUSE(0);
}

// Creates the code-check record first and the fatigue record second. Members refer to them by
// number, so this order must hold and POS must have no records beforehand.
void KVCPOS(std::int32_t& status) {
  status = 0;
  const dbx::Fld val = dbx::Resolve("POS.VAL"), txt = dbx::Resolve("POS.TXT"),
                 cod = dbx::Resolve("POS.COD"), snc = dbx::Resolve("POS.SNC"),
                 scf = dbx::Resolve("POS.SCF"), fpd = dbx::Resolve("POS.FPD"),
                 fsf = dbx::Resolve("POS.FSF");
  // A position table of the values alone gets records of the values alone.
  const bool full = txt.ok() && cod.ok() && snc.ok() && scf.ok() && fpd.ok() && fsf.ok();
  // Sizes and fields pair up by index, with POS.VAL first so that a field count of 1 selects the
  // values alone. The result of the creation goes straight into the caller's status.
  auto create = [&](std::int32_t nval, std::int32_t nfat, std::int32_t& rec) {
    const std::int32_t sizes[] = {nval, nval, nval, nfat, nfat, nfat, nfat};
    const std::int32_t fields[] = {val.fld, txt.fld, cod.fld, snc.fld, scf.fld, fpd.fld, fsf.fld};
    rec = -1;
    ds::DERECV(val.tab, full ? 7 : 1, sizes, fields, rec, status);
    return status == 0 && rec > 0;
  };
  std::int32_t rec = -1, n = 0;
  // Three positions and no fatigue entries: the last four fields get size 0 in this record.
  if (!create(3, 0, rec)) return;
  std::array<float, 3> v1 = {0.0f, 0.5f, 1.0f};
  n = 3;
  ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v1, 3, n);
  if (full) {
    trx::PutTexts(txt, rec, {"End 1", "Midpoint", "End 2"}, 16);
    trx::PutTexts(cod, rec, {"E1", "PO", "E2"}, 4);
  }
  if (!create(4, 4, rec)) return;
  // Each end appears twice, once per side of the weld. Values, texts and codes match by index: 0.0
  // is C1 then B1, and 1.0 is B2 then C2.
  std::array<float, 4> v2 = {0.0f, 0.0f, 1.0f, 1.0f};
  n = 4;
  ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v2, 4, n);
  if (!full) return;
  trx::PutTexts(txt, rec, {"CHORD-SIDE", "BRACE-SIDE", "BRACE-SIDE", "CHORD-SIDE"}, 16);
  trx::PutTexts(cod, rec, {"C1", "B1", "B2", "C2"}, 4);
  strlib::FText<16> curve;
  setlb::DAGETC("DEFAULT SN CURVE", curve.span());
  // The one default curve name is repeated for all four positions.
  trx::PutTexts(snc, rec, std::vector<std::string>(4, std::string(curve.view())), 16);
  std::array<std::int32_t, 4> noRecord = {-1, -1, -1, -1};
  n = 4;
  ds::DSIA01(ds::JPUT, scf.tab, rec, scf.fld, noRecord, 4, n);
  n = 4;
  ds::DSIA01(ds::JPUT, fpd.tab, rec, fpd.fld, noRecord, 4, n);
  // 1.0 stays in force if the settings call leaves sf unchanged.
  float sf = 1.0f;
  setlb::DAGERC("DEFAULT FATIGUE SF", sf);
  std::array<float, 4> f4 = {sf, sf, sf, sf};
  n = 4;
  ds::DSRA01(ds::JPUT, fsf.tab, rec, fsf.fld, f4, 4, n);
}

// Creates one joint type record with single-entry lists, type "YT" paired with the value 100.
// Status carries the result of the creation, and nothing is written if that fails.
void KVCJTP(std::int32_t& status) {
  status = 0;
  const dbx::Fld typ = dbx::Resolve("JTP.TYP"), per = dbx::Resolve("JTP.PER");
  const std::int32_t sizes[] = {1, 1}, fields[] = {typ.fld, per.fld};
  std::int32_t rec = -1;
  ds::DERECV(typ.tab, 2, sizes, fields, rec, status);
  if (status != 0 || rec <= 0) return;
  trx::PutTexts(typ, rec, {"YT"}, 3);
  std::array<float, 1> p = {100.0f};
  std::int32_t n = 1;
  ds::DSRA01(ds::JPUT, per.tab, rec, per.fld, p, 1, n);
}

}  // namespace kolvanter::transfer
