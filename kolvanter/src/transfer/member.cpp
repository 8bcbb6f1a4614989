// The member step of a superelement's transfer: one basic member per
// two-node beam element of the results file, with three segments (a
// zero-length end segment at each end around the element, the places of
// later cans and stubs), the element's material, section, eccentricities
// and result axes, the member defaults, and its place in the member lists
// of its two joints.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "velkor/results/results.h"

namespace kolvanter::transfer {

// Walks the internal element numbers, makes one MEM record per accepted beam and enters it in its
// joints. Joints must already be stored, since nodes are looked up in JNT.INT, and sections too,
// since SEC.TYP decides the tubular defaults. STATUS is 0 on success, 1 when no member was made
// and -1 on a read or record error; members made before an error stay in the database.
void KVCMEM(std::int32_t& status) {
  status = 0;
  // This raises the shared session value itself, not a copy: the same number is written to MEM.KEY
  // of each member below.
  if (session::kvunit.isess < 1) session::kvunit.isess = 1;
  auto r = [](std::string_view n) { return dbx::Resolve(n); };
  const dbx::Fld nam = r("MEM.NAM"), txt = r("MEM.TXT"), typ = r("MEM.TYP"), key = r("MEM.KEY"),
                 con = r("MEM.CON"), jnt = r("MEM.JNT"), mat = r("MEM.MAT"), sec = r("MEM.SEC"),
                 len = r("MEM.LEN"), ecc = r("MEM.ECC"), loc = r("MEM.LOC"), cos = r("MEM.COS"),
                 sta = r("MEM.STA"), cho = r("MEM.CHO"), chk = r("MEM.CHK"), fck = r("MEM.FCK"),
                 cbk = r("MEM.CBK"), rbk = r("MEM.RBK"), jdf = r("MEM.JDF"), jtpf = r("MEM.JTP"),
                 jgp = r("MEM.JGP"), lcm = r("MEM.LCM"), stf = r("MEM.STF"), cle = r("MEM.CLE"),
                 rng = r("MEM.RNG"), rad = r("MEM.RAD"), se2 = r("MEM.SE2"), jint = r("JNT.INT"),
                 jmem = r("JNT.MEM"), jme2 = r("JNT.ME2"), snam = r("SEC.NAM"), styp = r("SEC.TYP"),
                 jtpTyp = r("JTP.TYP"), posVal = r("POS.VAL");
  // Each DSADAD call steps on from the record it is given, and -1 starts at the front. JTP
  // therefore gets the first JTP record, POS1 the first POS record and POS2 the one after it,
  // which is why POS2 starts as a copy of POS1.
  std::int32_t jtp = -1, pos1 = -1, pos2 = -1;
  ds::DSADAD(jtpTyp.tab, ds::JALLNX, jtp);
  ds::DSADAD(posVal.tab, ds::JALLNX, pos1);
  pos2 = pos1;
  if (pos1 > 0) ds::DSADAD(posVal.tab, ds::JALLNX, pos2);
  notika::MSGPUT("Transferring Elements................ Please Wait");
  notika::MSGUSE(0);
  std::int32_t cr = 0;
  setlb::DAGEIC("CONCEPT READ", cr);
  const bool conceptRead = cr != 0;

  auto fileError = [&] {
    notika::MSGPUT("KVCMEM Error from QIFTOOL:");
    notika::MSGUSE(1);
    status = -1;
  };
  int nrec = 0, nref = 0, e0 = 0;
  std::array<int, 3> high{};
  velkor::GNRC73("GELMNT1", nrec, high, nref, e0);
  // Internal element numbers run to the highest in use.
  const int last = e0 == 0 ? std::max(nrec, nref >= 1 ? high[0] : 0) : 0;
  std::int32_t count = 0, failedAxes = 0;
  std::string failedName;
  bool rdpointsMissing = false;
  trx::Record g, ref, pts;
  for (int e = 1; e <= last; ++e) {
    int st = trx::ReadRecord("GELMNT1", e, g);
    if (trx::Missing(st)) continue;
    if (st != 0) return fileError();
    const std::int32_t external = trx::IWord(g, 1), type = trx::IWord(g, 3);
    if (type == 10 || type == 23) {
      notika::MSGPUT(type == 10 ? "Truss element $$$$$$$$ cannot be processed"
                                : "3 noded beam element $$$$$$$$ cannot be processed");
      notika::MSGFIN(external);
      notika::MSGUSE(1);
      continue;
    }
    // Other element types, and beams whose word 4 is not zero, are passed over without a message.
    if (type != 15 || trx::IWord(g, 4) != 0) continue;
    const trx::TextName tn = trx::NameFromText("TDELEM", e, external, conceptRead);
    // An element without a name text is acceptable; only other read errors stop the transfer.
    if (tn.status != 0 && !trx::Missing(tn.status)) return fileError();
    // Element references.  Words 9 to 12 that are negative announce
    // per-node lists of two words from word 13 on; a record that ends
    // before its lists do is damaged, and its element makes no member.
    st = trx::ReadRecord("GELREF1", e, ref);
    if (st != 0) return fileError();
    // LIST[w] is the word where the list of reference word w starts. If words 9 and 11 are
    // negative, LIST[9] is 13, LIST[11] is 15 and LISTEND is 16, so the record needs N of at least
    // 17. The test comes before DERECV, so a damaged element leaves no empty member record behind.
    std::array<int, 13> list{};
    int listEnd = 0;
    for (int w = 9, at = 13; w <= 12; ++w)
      if (trx::IWord(ref, w) < 0) list[static_cast<std::size_t>(w)] = at, listEnd = at + 1, at += 2;
    if (listEnd > ref.n - 1) {
      notika::MSGPUT("Element $$$$$$$$ has a damaged GELREF1 record");
      notika::MSGFIN(external);
      notika::MSGUSE(1);
      continue;
    }
    // Sizes and fields pair up by position, and DERECV is told there are ten. A change here must
    // be matched by the number of values written to that field further down.
    const std::int32_t sizes[] = {3, 3, 3, 3, 12, 3, 8, 2, 12, 8};
    const std::int32_t fields[] = {con.fld, sec.fld, len.fld, mat.fld, cos.fld,
                                   se2.fld, stf.fld, cle.fld, rng.fld, rad.fld};
    std::int32_t m = -1, cst = 0;
    ds::DERECV(con.tab, 10, sizes, fields, m, cst);
    if (cst != 0 || m <= 0) {
      notika::MSGPUT("KVCMEM: Error from DSRECV:");
      notika::MSGUSE(1);
      status = -1;
      return;
    }
    ++count;
    dbx::PutText(nam, m, tn.name, 8);
    dbx::PutText(txt, m, strlib::UsedLen(tn.text) > 0 ? std::string_view(tn.text) : "NONE", 72);
    dbx::PutInt(typ, m, type);
    dbx::PutInt(key, m, session::kvunit.isess);
    trx::PutInts(con, m, {e, e, e});
    // The joints of the two ends and the member in their lists.
    std::vector<std::int32_t> ends(2, -1);
    for (int k = 0; k < 2; ++k) {
      const std::int32_t node = trx::IWord(g, 5 + k);
      std::int32_t ipos = 0, j = -1;
      ds::DSKEYI(jint.tab, jint.fld, node, ipos, j);
      if (j <= 0) {
        notika::MSGPUT("Node $$$$$$$$ is not Joint.");
        notika::MSGFIN(node);
        notika::MSGUSE(0);
        continue;
      }
      // Set before the list is tried, so a member refused by a full joint still names that joint
      // as its end, although the joint does not list the member.
      ends[static_cast<std::size_t>(k)] = j;
      std::vector<std::int32_t> list = dbx::GetInts(jmem, j, session::kMaxJointMembers);
      // A fresh joint's list of empty entries ends after the member.
      if (!trx::EnterMember(list, m)) {
        platform::fio::WriteLine(6,
                                 " Too many Members connected to Joint " + *strlib::TxtFromInt(node));
        continue;
      }
      // MEMCMB takes a JNT.MEM list of length one as a free end and of length two as a possible
      // pair, so the stored length has to be the true number of members.
      trx::PutMemberList(jmem, j, list);
      trx::PutMemberList(jme2, j, list);
    }
    trx::PutInts(jnt, m, ends);
    // Material, section, length, eccentricities and transformation.
    const std::int32_t matNo = trx::IWord(ref, 2);
    // The same text lookup with the same arguments as in KVCMAT and KVCSEC, so the names given
    // here match those of the stored records.
    const std::string matName = trx::NameFromText("TDMATER", matNo, matNo, conceptRead).name;
    trx::PutTexts(mat, m, {matName, matName, matName}, 8);
    std::int32_t geoNo = trx::IWord(ref, 9);
    // Of a per-node section list only the first entry is used, and it serves all three segments.
    if (geoNo < 0) geoNo = trx::IWord(ref, list[9]);
    const std::string secName = trx::NameFromText("TDSECT", geoNo, geoNo, conceptRead).name;
    trx::PutTexts(sec, m, {secName, secName, secName}, 8);
    float L = 0.0f;
    access::GTMLEN(m, L);
    trx::PutReals(len, m, {0.0f, L, 0.0f});
    const std::int32_t eccNo = trx::IWord(ref, 11);
    // A positive number serves both ends, a negative one points to two words, one per end, and
    // zero leaves the field unwritten.
    if (eccNo > 0) trx::PutInts(ecc, m, {eccNo, eccNo});
    if (eccNo < 0) trx::PutInts(ecc, m, {trx::IWord(ref, list[11]), trx::IWord(ref, list[11] + 1)});
    const std::int32_t trNo = trx::IWord(ref, 12);
    if (trNo != 0) dbx::PutInt(loc, m, trNo > 0 ? trNo : trx::IWord(ref, list[12]));
    // Result axes: from the result points when they hold them, else from
    // the element's geometry.
    const std::array<int, 2> pref{1, e};
    // The buffer is reused from element to element; clearing it keeps the previous element's words
    // from being read as this one's.
    pts.w.fill(0.0f);
    int nwg = 0, pst = 0;
    velkor::GRES73("RDPOINTS", nwg, pref, 2, pts.w, kRecordWords, pst);
    pts.n = pst == 0 ? std::clamp(nwg, 0, kRecordWords) : 0;
    std::vector<float> axes(12, 0.0f);
    bool fromPoints = false;
    if (pst == 0 && trx::IWord(pts, 7) >= 1) {
      const int p = trx::IWord(pts, 5), packed = trx::IWord(pts, 6);
      // PACKED holds three counts in its decimal digits, which are multiplied. With P = 2 and
      // PACKED = 10203 the counts are 1, 2 and 3, so S = 6 + 6 + 9 = 21; the nine cosines are
      // words 21 to 29 and NWG must be at least 30.
      const int s = 3 * p + (packed / 10000) * ((packed % 10000) / 100) * (packed % 100) + 9;
      // Cosines past the record's words are not there: the record is
      // taken as missing.
      if (s >= 1 && s + 8 <= nwg - 1) {
        for (int i = 0; i < 9; ++i) axes[static_cast<std::size_t>(i)] = trx::Word(pts, s + i);
        fromPoints = true;
      }
    }
    if (!fromPoints) {
      if (pst != 0) rdpointsMissing = true;
      std::array<float, 12> c{};
      std::int32_t est = 0;
      // If this fails too, the member is kept with all its axes zero and is counted for the
      // warning after the loop.
      access::ELMCOS(e, c, est);
      if (est == 0) {
        std::copy(c.begin(), c.begin() + 9, axes.begin());
        if (pst != 0) rdpointsMissing = false;
      } else {
        ++failedAxes;
        failedName = tn.name;
      }
    }
    trx::PutReals(cos, m, axes);
    // The section type decides whether the member is tubular.
    const std::int32_t srec = dbx::FindByName(snam, secName);
    bool tube = false;
    if (srec > 0) {
      tube = strlib::EqualFixed(strlib::kNulKept, dbx::GetText(styp, srec, 8), "GPIPE");
    } else {
      notika::MSGPUT("Member $$$$$$$$ has no section record $$$$$$$$");
      notika::MSGFTX(tn.name);
      notika::MSGFTX(secName);
      notika::MSGUSE(1);
    }
    // MEMCMB later overwrites the entry of a free end with -3.
    trx::PutInts(sta, m, tube ? std::vector<std::int32_t>{0, 0} : std::vector<std::int32_t>{-1, -1});
    trx::PutInts(cho, m, {-1, -1});
    dbx::PutInt(fck, m, pos2);
    dbx::PutInt(chk, m, pos1);
    const std::string curve = tube ? "A" : "C";
    // The width of 21 is exactly that of "LENGTH-BETWEEN-JOINTS"; a longer keyword would need a
    // wider field.
    trx::PutTexts(cbk, m,
             {curve, curve, "WELD", "MANUAL", "LENGTH-BETWEEN-JOINTS", "LENGTH-BETWEEN-JOINTS",
              "MANUAL", "LENGTH-BETWEEN-JOINTS", "MANUAL", "LENGTH-BETWEEN-JOINTS"},
             21);
    // These are copies of the length stored in MEM.LEN, so code that changes a member's length has
    // to renew them as well.
    trx::PutReals(rbk, m, {L, L, 1.0f, 1.0f, 1.0f, L, L, 1.0f, 1.0f, 0.0f, 0.0f});
    trx::PutTexts(jdf, m, {"MANUAL", "MANUAL"}, 8);
    trx::PutInts(jtpf, m, {jtp, jtp});
    trx::PutReals(jgp, m, std::vector<float>(14, 0.0f));
    trx::PutTexts(lcm, m, {"MANUAL", "MANUAL"}, 9);
    trx::PutReals(stf, m, std::vector<float>(8, -1.0f));
    trx::PutReals(cle, m, {-1.0f, -1.0f});
    trx::PutReals(rng, m, std::vector<float>(12, -1.0f));
    trx::PutInts(rad, m, std::vector<std::int32_t>(8, -1));
  }
  if (failedAxes > 0) {
    notika::MSGPUT("Result transformation not defined for");
    // FAILEDNAME holds only the last failure, so it is shown when there was just one; otherwise
    // the number is given. Neither case changes STATUS.
    if (failedAxes == 1) {
      notika::MSGADT(1, "the member:");
      notika::MSGADT(1, failedName);
    } else {
      notika::MSGADI(1, failedAxes);
      notika::MSGADT(1, "members.");
    }
    notika::MSGPUT("Using element transformation failed.");
    notika::MSGPUT(" ");
    notika::MSGUSE(2);
  }
  if (rdpointsMissing) {
    notika::MSGPUT("KVCMEM: RDPOINTS missing on QIN-file.");
    notika::MSGPUT("Please read KOLVANTER status list.");
    notika::MSGUSE(2);
  }
  if (count == 0) {
    notika::MSGPUT("No Elements Transferred");
    notika::MSGUSE(0);
    status = 1;
    return;
  }
  notika::MSGPUT("Number of Elements Transferred........ : $$$$$$");
  notika::MSGFIN(count);
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
}

}  // namespace kolvanter::transfer
