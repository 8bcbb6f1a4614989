// Combined members: one member of the current superelement made from the
// consecutive line of beam elements that joins two joints.  The combined
// member takes over the elements' segments (an element running against it
// reversed, its numbers negated), its end data from the elements at its
// ends and their places in the joints' member lists; the absorbed elements
// get a negative session index, and a joint inside the member that no
// other member uses does too.  A combined member has type 99.
//
// The search walks from joint 1: at each joint the element most nearly
// along the line to joint 2 is taken, as long as it makes no kink with
// the element before (cosine at least 0.9962, lateral offset within 1/100
// of the joint distance).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "numlib/veklib.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "startup/text/txtfix.h"

namespace kolvanter::transfer {

namespace {

// Segment lengths below this count as zero. A zero-length entry that repeats its neighbour is a
// closing copy, and the joining in MEMCRE drops such copies between elements.
constexpr float kZeroLength = 1e-9f;

using V3 = std::array<float, 3>;

V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

struct Fields {
  dbx::Fld nam, txt, typ, jnt, con, sec, se2, len, mat, ecc, loc, cos, key, sta, cho, fck, chk, cbk,
      rbk, jdf, jtp, jgp, stf, cle, rng, rad, jmem, jxyz, jkey, jcho, jnam, stype, snam, jtpTyp;
};
// Looks up the field handles by name anew for each MEMCRE call, so no handle outlives the call
// that uses it.
Fields Resolve() {
  Fields f;
  auto r = [](std::string_view n) { return dbx::Resolve(n); };
  f.nam = r("MEM.NAM"), f.txt = r("MEM.TXT"), f.typ = r("MEM.TYP"), f.jnt = r("MEM.JNT");
  f.con = r("MEM.CON"), f.sec = r("MEM.SEC"), f.se2 = r("MEM.SE2"), f.len = r("MEM.LEN");
  f.mat = r("MEM.MAT"), f.ecc = r("MEM.ECC"), f.loc = r("MEM.LOC"), f.cos = r("MEM.COS");
  f.key = r("MEM.KEY"), f.sta = r("MEM.STA"), f.cho = r("MEM.CHO"), f.fck = r("MEM.FCK");
  f.chk = r("MEM.CHK"), f.cbk = r("MEM.CBK"), f.rbk = r("MEM.RBK"), f.jdf = r("MEM.JDF");
  f.jtp = r("MEM.JTP"), f.jgp = r("MEM.JGP"), f.stf = r("MEM.STF"), f.cle = r("MEM.CLE");
  f.rng = r("MEM.RNG"), f.rad = r("MEM.RAD"), f.jmem = r("JNT.MEM"), f.jxyz = r("JNT.XYZ");
  f.jkey = r("JNT.KEY"), f.jcho = r("JNT.CHO"), f.jnam = r("JNT.NAM"), f.stype = r("SEC.TYP");
  f.snam = r("SEC.NAM"), f.jtpTyp = r("JTP.TYP");
  return f;
}

// One element of the chain: the end at the joint the walk came from.
struct Link {
  std::int32_t mem = 0;
  int from = 1;  // 1 or 2
  // Length and direction are measured between the eccentric ends and filled in by the walk alone.
  // Links made from a given element list keep zeros, and nothing after the walk reads them.
  float length = 0.0f;
  V3 dir{};
};

// One segment entry.
struct Entry {
  std::int32_t con = 0;
  std::string sec, se2, mat;
  float len = 0.0f;
  // Tells whether two entries describe the same segment. The length is left out on purpose, since
  // a closing copy differs from its original just there; se2 isn't compared either.
  bool sameAs(const Entry& o) const { return con == o.con && sec == o.sec && mat == o.mat; }
};

// Components the record doesn't hold stay 0.
V3 Coordinates(const Fields& f, std::int32_t j) {
  const auto v = dbx::GetReals(f.jxyz, j, 3);
  V3 p{};
  for (std::size_t i = 0; i < std::min<std::size_t>(3, v.size()); ++i) p[i] = v[i];
  return p;
}

// The eccentricity of member M at end E (1 or 2).
V3 EndEccentricity(std::int32_t m, int e) {
  std::array<float, 6> ecc{};
  std::int32_t st = 0;
  access::GTMECC(m, ecc, st);
  // The six values are two vectors in a row: 0 to 2 belong to end 1, 3 to 5 to end 2.
  const std::size_t o = e == 1 ? 0 : 3;
  return {ecc[o], ecc[o + 1], ecc[o + 2]};
}

std::string Blanked(std::string_view s) { return strlib::Padded(s, 8); }

// The common refusal for a walk or a given list that yields no chain. The result is still 0 when
// MEMCRE returns through it.
void MessageA(std::string_view name, std::string_view j1, std::string_view j2) {
  notika::MSGPUT("The combined member " + std::string(name) + " between the joints " +
                 std::string(j1) + " and " + std::string(j2) + " cannot be created,");
  notika::MSGPUT("since no consecutive line of elements were found");
  notika::MSGPUT("on the line between the joints.");
  notika::MSGUSE(1);
}

void Output(const std::string& line) { platform::fio::WriteLine(6, line); }

// Reads the segment fields of member M into one list. The number of CON values decides how many
// entries there are; a shorter text field is filled up with blanks and a shorter length field with
// 0.
std::vector<Entry> Entries(const Fields& f, std::int32_t m) {
  const auto con = dbx::GetInts(f.con, m, session::kMaxSegments);
  const auto sec = dbx::GetTexts(f.sec, m, session::kMaxSegments + 2, 8);
  const auto se2 = dbx::GetTexts(f.se2, m, session::kMaxSegments + 2, 8);
  const auto mat = dbx::GetTexts(f.mat, m, session::kMaxSegments + 2, 8);
  const auto len = dbx::GetReals(f.len, m, session::kMaxSegments + 2);
  std::vector<Entry> v(con.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i].con = con[i];
    v[i].sec = i < sec.size() ? sec[i] : Blanked("");
    v[i].se2 = i < se2.size() ? se2[i] : Blanked("");
    v[i].mat = i < mat.size() ? mat[i] : Blanked("");
    v[i].len = i < len.size() ? len[i] : 0.0f;
  }
  return v;
}

}  // namespace

// Works in four stages: it collects the chain of elements, joins their segment lists in memory,
// writes the new record with its end data, and then retires the absorbed elements. The database is
// first changed when the record is created, so every refusal before that leaves the model as it
// was. Keep new checks ahead of that point, or undo what has been written, as the check-position
// failure does.
void MEMCRE(std::span<char> name, std::string_view text, std::span<char> joint1,
            std::span<char> joint2, std::int32_t startElement,
            std::span<const std::int32_t> elements, std::int32_t elementCount,
            std::int32_t& result) {
  result = 0;
  strlib::TXTFMT(name, "Upper");
  strlib::TXTFMT(joint1, "Upper");
  strlib::TXTFMT(joint2, "Upper");
  const std::string nm(name.data(), name.size()), n1(joint1.data(), joint1.size()),
      n2(joint2.data(), joint2.size());
  const Fields f = Resolve();
  const std::int32_t j1 = dbx::FindByName(f.jnam, n1), j2 = dbx::FindByName(f.jnam, n2);
  if (j1 <= 0 || j2 <= 0) {
    notika::MSGPUT("No Joint with this name: $$$$$$$$");
    notika::MSGFTX(j1 <= 0 ? n1 : n2);
    notika::MSGUSE(1);
    return;
  }
  // Looked up before the new record exists, because afterwards the same name could lead to the
  // combined member itself. It is needed at the end, to rename an absorbed element that bears this
  // name.
  const std::int32_t sameName = dbx::FindByName(f.nam, nm);
  const V3 p1 = Coordinates(f, j1), p2 = Coordinates(f, j2);
  V3 u = Sub(p2, p1);
  const float dist = veklib::MTNORM(3, u);
  // Joints at the same point leave U a zero vector. Every cosine in the walk is then 0, and the
  // first step is refused.
  if (dist > 0.0f)
    for (float& c : u) c /= dist;
  const float tolerance = dist / 100.0f;

  std::vector<Link> chain;
  if (elementCount < 1) {
    std::int32_t cur = j1, prev = -1;
    for (;;) {
      // Bounds a walk that doesn't arrive at joint 2, for example one going round a closed ring.
      // It stops with one element more than the limit, which the size check after the walk then
      // reports.
      if (static_cast<int>(chain.size()) > session::kMaxSegments) break;
      Link best;
      float bestCos = -2.0f;
      bool any = false;
      for (std::int32_t m : dbx::GetInts(f.jmem, cur, session::kMaxJointMembers)) {
        // Skipping the element just passed keeps the walk from turning straight back.
        if (m <= 0 || m == prev) continue;
        // A positive start element binds the first step only. Zero and negative values leave the
        // choice to the direction test.
        if (chain.empty() && startElement > 0 && m != startElement) continue;
        // Members with a negative key, such as elements absorbed by an earlier combination, are no
        // candidates.
        if (dbx::GetInt(f.key, m) < 0) continue;
        const auto jj = dbx::GetInts(f.jnt, m, 2);
        if (jj.size() < 2 || jj[0] <= 0 || jj[1] <= 0) continue;
        const int from = jj[0] == cur ? 1 : jj[1] == cur ? 2 : 0;
        if (from == 0) continue;
        const std::int32_t other = from == 1 ? jj[1] : jj[0];
        V3 v = Sub(Coordinates(f, other), Coordinates(f, cur));
        const V3 eFrom = EndEccentricity(m, from), eTo = EndEccentricity(m, 3 - from);
        // The direction is taken between the eccentric ends, not between the joints. With joints 5
        // apart along x, an offset of 0.2 at the near end and -0.3 at the far end, the element is
        // 5 - 0.3 - 0.2 = 4.5 long.
        for (std::size_t i = 0; i < 3; ++i) v[i] += eTo[i] - eFrom[i];
        const float len = veklib::MTNORM(3, v);
        if (len <= 0.0f) continue;
        for (float& c : v) c /= len;
        float c = 0.0f;
        veklib::MTDOT(u, v, 3, c);
        // The strict comparison lets the first of equally good members in the joint's list win.
        if (!any || c > bestCos) {
          any = true;
          bestCos = c;
          best = Link{m, from, len, v};
        }
      }
      // Even the best candidate must lie less than 60 degrees off the joint line. Two neighbours
      // in the chain are thus less than 120 degrees apart, so their cosine is above -0.5 and one
      // that passes the kink test below is positive.
      if (!any || bestCos <= 0.5f) return MessageA(nm, n1, n2);
      if (!chain.empty()) {
        float c = 0.0f;
        veklib::MTDOT(chain.back().dir, best.dir, 3, c);
        // 0.9962 is the cosine of about 5 degrees; the upper bound leaves room for rounding in the
        // unit vectors.
        if (std::fabs(c) > 1.0001f || std::fabs(c) < 0.9962f) return MessageA(nm, n1, n2);
        // The arc cosine of a value above 1 is not a number, and the offset comparison would then
        // be false whatever the geometry.
        if (std::fabs(c) > 1.0f) c = 1.0f;
        // The shorter element's sideways run at the kink angle. With joints 20 apart the tolerance
        // is 0.2; a cosine of 0.9992 is an angle of 0.04, so a shorter element of 4 gives 0.16 and
        // passes, while one of 6 gives 0.24 and is refused.
        const float offset = std::tan(std::acos(c)) * std::min(chain.back().length, best.length);
        if (offset > tolerance) return MessageA(nm, n1, n2);
      }
      chain.push_back(best);
      const auto jj = dbx::GetInts(f.jnt, best.mem, 2);
      const std::int32_t next = best.from == 1 ? jj[1] : jj[0];
      if (next == j2) break;
      prev = best.mem;
      cur = next;
    }
  } else {
    for (std::int32_t i = 0; i < elementCount && i < static_cast<std::int32_t>(elements.size()); ++i) {
      // Only member records can be combined.
      const std::int32_t m = elements[static_cast<std::size_t>(i)];
      if (m <= 0 || ds::DSRECX(m, f.con.tab) == 0) return MessageA(nm, n1, n2);
      // No geometry is tested on this path: the caller answers for the order of the elements and
      // for each running from its end 1 towards joint 2.
      chain.push_back(Link{m, 1, 0.0f, {}});
    }
  }
  if (static_cast<int>(chain.size()) > session::kMaxSegments) {
    notika::MSGPUT("There are at least $$$$$$ elements between joint " + n1 + " and " + n2 + ".");
    notika::MSGFIN(static_cast<int>(chain.size()));
    notika::MSGPUT("The combined member " + nm + " cannot be created,");
    notika::MSGPUT("since the number of sections will exceed 150, defined as the maximum limit.");
    notika::MSGUSE(1);
    return;
  }
  // Reached when a positive count comes with an empty element list. The references taken next need
  // at least one link.
  if (chain.empty()) return MessageA(nm, n1, n2);
  const Link& first = chain.front();
  const Link& last = chain.back();
  // The outer ends of the chain. The last element was entered at its end FROM, so the end at joint
  // 2 is the other one: FROM 2 gives 3 - 2 = 1.
  const int end1 = first.from, end2 = 3 - last.from;

  // The joined segment lists.
  const bool longChain = chain.size() > 147;
  std::vector<Entry> out;
  // The place in OUT where the next element's entries begin. It lies one before the end when the
  // element just added closes with a copy, so that the next element overwrites the copy.
  std::size_t start = 0;
  bool noted = false;
  const auto firstCos = dbx::GetReals(f.cos, first.mem, 12);
  for (std::size_t ie = 0; ie < chain.size(); ++ie) {
    const Link& l = chain[ie];
    std::vector<Entry> e = Entries(f, l.mem);
    if (l.from == 2) {
      std::reverse(e.begin(), e.end());
      for (Entry& x : e) x.con = -x.con;
    }
    // Reversal brings an element's closing copy to the front, where it would leave a zero-length
    // segment inside the member. Take (10, length 5), (10, 0) followed by a reversed element
    // stored as (11, 4), (11, 0). The first copy is overwritten, the second is erased here, and a
    // new closing entry is added: (10, 5), (-11, 4), (-11, 0), total length 9.
    if ((start > 0 || longChain) && e.size() >= 2 && e[0].sameAs(e[1]) && e[0].len < kZeroLength)
      e.erase(e.begin());
    out.resize(std::min(start, out.size()));
    out.insert(out.end(), e.begin(), e.end());
    const bool lastElement = ie + 1 == chain.size();
    const std::size_t p = out.size();
    const bool copy = p >= 2 && out[p - 1].sameAs(out[p - 2]) && out[p - 1].len < kZeroLength;
    if (!copy) {
      // The finished list should end with a zero-length copy of its last segment. At the limit
      // there is no room for it and the list goes without.
      if (lastElement && p < session::kMaxSegments) {
        Entry z = out.back();
        z.len = 0.0f;
        out.push_back(z);
      }
      start = out.size();
    } else if (lastElement && p > session::kMaxSegments) {
      // When the closing copy alone takes the list over the limit, it is given up rather than the
      // whole member refused.
      out.pop_back();
    } else {
      start = p - 1;
    }
    if (out.size() > session::kMaxSegments) {
      notika::MSGPUT("A combined member between joint " + n1 + " and " + n2 +
                     " cannot be created, since the");
      notika::MSGPUT("number of sections exceeds 150, defined as the maximum limit.");
      notika::MSGUSE(1);
      return;
    }
    const auto c = dbx::GetReals(f.cos, l.mem, 12);
    // Compares the third axis of each element with that of the first. A cosine below 0.999, about
    // 2.6 degrees, gives one note per call and doesn't stop the combination.
    if (!noted && c.size() >= 9 && firstCos.size() >= 9 &&
        c[6] * firstCos[6] + c[7] * firstCos[7] + c[8] * firstCos[8] < 0.999f) {
      noted = true;
      notika::MSGPUT("Note: The created member " + nm + " consists of beams with different");
      notika::MSGPUT("local z-axis definition");
      notika::MSGUSE(1);
    }
  }

  // The member record.
  const std::int32_t p = static_cast<std::int32_t>(out.size());
  const std::int32_t nel = static_cast<std::int32_t>(chain.size());
  // Field lengths, paired by position with the list that follows; a change in one needs the same
  // change in the other, and in the count of 10 passed to DERECV. The STF length of 4 * nel + 4,
  // 16 for three elements, must agree with the values written near the end.
  const std::int32_t sizes[] = {p, p, p, p, p, 12, 4 * nel + 4, 2, 12, 8};
  const std::int32_t fields[] = {f.con.fld, f.sec.fld, f.se2.fld, f.len.fld, f.mat.fld,
                                 f.cos.fld, f.stf.fld, f.cle.fld, f.rng.fld, f.rad.fld};
  std::int32_t rec = -1, st = 0;
  ds::DERECV(f.con.tab, 10, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    Output("Error from DSRECV: " + *strlib::TxtFromInt(rec) + " " + *strlib::TxtFromInt(st));
    result = -1;
    return;
  }
  dbx::PutText(f.nam, rec, nm, 8);
  dbx::PutText(f.txt, rec, text, 72);
  dbx::PutInt(f.typ, rec, 99);
  dbx::PutInt(f.key, rec, session::kvunit.isess);
  // The joints' member lists, kept to be put back should the member be
  // deleted again.
  const std::array<std::int32_t, 2> ends = {j1, j2};
  const std::array<std::int32_t, 2> endElem = {first.mem, last.mem};
  std::array<std::vector<std::int32_t>, 2> savedLists;
  for (std::size_t k = 0; k < 2; ++k) {
    std::vector<std::int32_t> list = dbx::GetInts(f.jmem, ends[k], session::kMaxJointMembers);
    // The copy must be taken before EnterMember alters the list, since it is what a failed member
    // puts back.
    savedLists[k] = list;
    if (!trx::EnterMember(list, rec, endElem[k])) {
      Output(" Too many Members connected to Joint " + n1 + " " + n2);
      continue;
    }
    trx::PutMemberList(f.jmem, ends[k], list);
  }
  trx::PutInts(f.jnt, rec, {j1, j2});
  std::vector<std::int32_t> con;
  std::vector<std::string> sec, se2, mat;
  std::vector<float> len;
  float total = 0.0f;
  for (const Entry& x : out) {
    con.push_back(x.con);
    sec.push_back(x.sec);
    se2.push_back(x.se2);
    mat.push_back(x.mat);
    len.push_back(x.len);
    total += x.len;
  }
  // A text that begins this way makes the member a pile: its first SE2 entry is marked, the CLE,
  // RNG and RAD end data keep their defaults, and both STA values become -2.
  const bool pile = text.substr(0, std::min<std::size_t>(12, text.size())) == "PILE-CONCEPT";
  if (pile && !se2.empty()) se2[0] = "PIL-CONC";
  trx::PutInts(f.con, rec, con);
  trx::PutTexts(f.sec, rec, sec, 8);
  trx::PutTexts(f.se2, rec, se2, 8);
  trx::PutTexts(f.mat, rec, mat, 8);
  trx::PutReals(f.len, rec, len);
  dbx::PutInt(f.loc, rec, dbx::GetInt(f.loc, first.mem));
  std::vector<float> cos = dbx::GetReals(f.cos, first.mem, 12);
  cos.resize(12, 0.0f);
  if (end1 == 2)
    for (std::size_t i = 0; i < 3; ++i) cos[i] = -cos[i];
  trx::PutReals(f.cos, rec, cos);
  // Defaults of the end data.
  trx::PutReals(f.cle, rec, {-1.0f, -1.0f});
  trx::PutReals(f.rng, rec, std::vector<float>(12, -1.0f));
  trx::PutInts(f.rad, rec, std::vector<std::int32_t>(8, -1));
  // The second segment's section decides whether the member gets end data, check positions and
  // buckling data. If it is blank, the defaults just written remain.
  const bool bodySection = sec.size() >= 2 && strlib::UsedLen(sec[1]) > 0;
  if (bodySection) {
    const std::int32_t srec = dbx::FindByName(f.snam, sec[1]);
    const bool tube = srec > 0 && strlib::EqualFixed(strlib::kNulKept, dbx::GetText(f.stype, srec, 8), "GPIPE");
    const std::array<int, 2> endOf = {end1, end2};
    std::vector<std::int32_t> ecc(2, 0), sta(2, 0), cho(2, -1), rad(8, -1);
    std::vector<float> cle(2, -1.0f), rng(12, -1.0f);
    for (std::size_t k = 0; k < 2; ++k) {
      const std::int32_t m = endElem[k];
      // Index of the element end that becomes end K of the member. If the last element was entered
      // at its end 2, its end 1 lies at joint 2, so RNG values 0 to 5 of the element go to 6 to 11
      // of the member, and RAD values 0 to 3 to 4 to 7.
      const std::size_t e = static_cast<std::size_t>(endOf[k] - 1);
      const auto me = dbx::GetInts(f.ecc, m, 2);
      if (e < me.size()) ecc[k] = me[e];
      const auto ms = dbx::GetInts(f.sta, m, 2);
      if (e < ms.size()) sta[k] = ms[e];
      const auto mc = dbx::GetInts(f.cho, m, 2);
      if (e < mc.size()) cho[k] = mc[e];
      if (pile) continue;
      const auto ml = dbx::GetReals(f.cle, m, 2);
      if (e < ml.size()) cle[k] = ml[e];
      const auto mr = dbx::GetReals(f.rng, m, 12);
      for (std::size_t i = 0; i < 6 && 6 * e + i < mr.size(); ++i) rng[6 * k + i] = mr[6 * e + i];
      const auto ma = dbx::GetInts(f.rad, m, 8);
      for (std::size_t i = 0; i < 4 && 4 * e + i < ma.size(); ++i) rad[4 * k + i] = ma[4 * e + i];
    }
    if (pile) sta = {-2, -2};
    trx::PutInts(f.ecc, rec, ecc);
    trx::PutInts(f.sta, rec, sta);
    trx::PutReals(f.cle, rec, cle);
    trx::PutReals(f.rng, rec, rng);
    trx::PutInts(f.rad, rec, rad);
    trx::PutInts(f.cho, rec, cho);
    // Check positions over the joined segments.
    std::int32_t pst = 0;
    // A database without this field skips the first set of positions; PST stays 0 and the second
    // set is still built.
    if (f.fck.ok()) {
      access::PositionOptions o;
      o.chord1 = o.brace1 = o.chord2 = o.brace2 = true;
      access::BLDPOS(rec, f.fck.fld, total, con, len, sec, mat, p, o, 1.0f, 1.0f, pst);
    }
    if (pst == 0) {
      access::PositionOptions o;
      o.end1 = o.end2 = o.midspan = o.elements = o.sections = o.materials = true;
      access::BLDPOS(rec, f.chk.fld, total, con, len, sec, mat, p, o, 0.4f, 1.0f, pst);
    }
    if (pst != 0) {
      notika::MSGPUT("The member $$$$$$$$ will be deleted");
      notika::MSGFTX(nm);
      notika::MSGUSE(1);
      // The joints must not keep the address of a record that is gone.
      for (std::size_t k = 0; k < 2; ++k) trx::PutInts(f.jmem, ends[k], savedLists[k]);
      ds::DERECD(f.con.tab, rec);
      return;
    }
    const std::string curve = tube ? "A" : "C";
    trx::PutTexts(f.cbk, rec,
                {curve, curve, "WELD", "MANUAL", "LENGTH-BETWEEN-JOINTS", "LENGTH-BETWEEN-JOINTS",
                 "MANUAL", "LENGTH-BETWEEN-JOINTS", "MANUAL", "LENGTH-BETWEEN-JOINTS"},
                21);
    const V3 mv = Sub(p2, p1);
    V3 vec = mv;
    const V3 ea = EndEccentricity(first.mem, end1), eb = EndEccentricity(last.mem, end2);
    // The buckling length runs between the eccentric ends: joints 10 apart with offsets of 0.3 at
    // the first end and -0.2 at the second give 9.5.
    for (std::size_t i = 0; i < 3; ++i) vec[i] += eb[i] - ea[i];
    const float L = veklib::MTNORM(3, vec);
    trx::PutReals(f.rbk, rec, {L, L, 1.0f, 1.0f, 1.0f, L, L, 1.0f, 1.0f, 0.0f, 0.0f});
    trx::PutTexts(f.jdf, rec, {"MANUAL", "MANUAL"}, 8);
    std::int32_t jtp = -1;
    ds::DSADAD(f.jtpTyp.tab, ds::JALLNX, jtp);
    trx::PutInts(f.jtp, rec, {jtp, jtp});
    trx::PutReals(f.jgp, rec, std::vector<float>(14, 0.0f));
    trx::PutReals(f.stf, rec, std::vector<float>(static_cast<std::size_t>(4 * nel + 4), -1.0f));
  }

  // The absorbed elements.
  for (const Link& l : chain) {
    for (std::int32_t j : dbx::GetInts(f.jnt, l.mem, 2)) {
      if (j <= 0) continue;
      std::vector<std::int32_t> list = dbx::GetInts(f.jmem, j, session::kMaxJointMembers);
      bool others = false;
      for (std::int32_t& m : list) {
        if (m <= 0 || m == l.mem) {
          m = -1;
          continue;
        }
        others = true;
        std::vector<std::int32_t> mc = dbx::GetInts(f.cho, m, 2);
        bool changed = false;
        // Members that named the absorbed element in their CHO field now name the combined one;
        // otherwise they would point to a retired record.
        for (std::int32_t& c : mc)
          if (c == l.mem) c = rec, changed = true;
        if (changed) trx::PutInts(f.cho, m, mc);
      }
      if (others) trx::PutMemberList(f.jmem, j, list);
      else trx::PutInts(f.jmem, j, list);
      if (others) {
        std::vector<std::int32_t> jc = dbx::GetInts(f.jcho, j, 2);
        for (std::int32_t& c : jc)
          if (c == l.mem) c = rec;
        trx::PutInts(f.jcho, j, jc);
      } else {
        // Negating the absolute value keeps a key that is already negative from turning positive
        // again.
        dbx::PutInt(f.jkey, j, -std::abs(dbx::GetInt(f.jkey, j)));
      }
    }
    if (l.mem == sameName) {
      std::string left(dbx::GetText(f.nam, l.mem, 8));
      while (!left.empty() && left.front() == ' ') left.erase(left.begin());
      // Frees the name for the combined member. At most seven characters follow the underscore so
      // that eight are not exceeded: "ABCDEFGH" becomes "_ABCDEFG".
      strlib::FText<8> renamed("_" + left.substr(0, std::min<std::size_t>(7, left.size())));
      strlib::TXTFMT(renamed.span(), "Right");
      dbx::PutText(f.nam, l.mem, renamed.view(), 8);
      dbx::PutInt(f.key, l.mem, -1);
    } else {
      dbx::PutInt(f.key, l.mem, -std::abs(dbx::GetInt(f.key, l.mem)));
    }
    // A negative start asks that the file's member sets follow: each
    // absorbed element is replaced there by the new member.
    if (startElement < 0) {
      std::int32_t ust = 0;
      KVUSET(l.mem, rec, ust);
    }
  }
  result = nel;
}

}  // namespace kolvanter::transfer
