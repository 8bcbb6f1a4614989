// Member and element lengths, and the member check and fatigue data: end
// eccentricities, buckling and stability data with the program's defaults,
// fatigue positions, safety factors and part damages, the water plane, the
// effective-length factor of a brace from its chord's slenderness, the
// hot-spot mirror map of a symmetry option, and the external number of an
// element.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "velkor/results/results.h"

namespace kolvanter::access {
namespace {

// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.mcheck;

std::string MemberName(std::int32_t imem) {
  std::string n = dbx::GetText(kept.memNam.get(), imem, 8);
  ADJLFT(n);
  return std::string(strlib::Trimmed(n));
}

// The fatigue list of a member, or -1.
std::int32_t FatigueList(std::int32_t imem) {
  // Without the field the answer is -1, and a member without a list may give another value that is
  // not positive, so callers test for a record above 0.
  const dbx::Fld& f = kept.memFck.get();
  if (!f.ok()) return -1;
  return dbx::GetInt(f, imem);
}

}  // namespace

// ---- lengths ----------------------------------------------------------------------

void GTMLEN(std::int32_t imem, float& length) {
  // The length runs between the eccentric ends, not the joints. Joints 10 apart on one axis, with
  // eccentricities +0.5 at end 1 and -0.5 at end 2, give 10 + (-0.5 - 0.5) = 9. If either joint is
  // missing both coordinates stay zero, and just the difference of the eccentricities is left.
  const auto j = dbx::GetInts(kept.memJnt.get(), imem, 2);
  std::array<float, 6> ecc{};
  std::int32_t st = 0;
  GTMECC(imem, ecc, st);
  std::array<float, 3> x1{}, x2{};
  if (j.size() == 2 && j[0] > 0 && j[1] > 0) {
    const auto a = dbx::GetReals(kept.jntXyz.get(), j[0], 3), b = dbx::GetReals(kept.jntXyz.get(), j[1], 3);
    std::copy_n(a.begin(), std::min<std::size_t>(3, a.size()), x1.begin());
    std::copy_n(b.begin(), std::min<std::size_t>(3, b.size()), x2.begin());
  }
  float s = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float d = (x2[static_cast<std::size_t>(k)] - x1[static_cast<std::size_t>(k)]) +
                    (ecc[static_cast<std::size_t>(k + 3)] - ecc[static_cast<std::size_t>(k)]);
    s += d * d;
  }
  length = std::sqrt(s);
}

namespace {

// One row of the lists that GTMELL and GTELEN return. The segment number counts from 1 in the
// stored arrays; for an element merged from several segments it is that of the first one.
struct Entry {
  std::int32_t id;
  float length;
  std::int32_t seg;
};

void Emit(const std::vector<Entry>& list, float total, std::int32_t& n, std::span<std::int32_t> ids,
          std::span<float> lens, std::span<float> rel, std::span<std::int32_t> segs) {
  n = 0;
  float sum = 0.0f;
  for (const Entry& e : list) {
    const std::size_t k = static_cast<std::size_t>(n);
    if (k >= ids.size() || k >= lens.size() || k >= segs.size() || k >= rel.size()) break;
    ids[k] = e.id;
    lens[k] = e.length;
    segs[k] = e.seg;
    rel[k] = total > 0.0f ? sum / total : 0.0f;
    sum += e.length;
    ++n;
  }
  if (static_cast<std::size_t>(n) < rel.size()) rel[static_cast<std::size_t>(n)] = 1.0f;
}

}  // namespace

// One row for each segment of positive length. Segments without length are passed over but keep
// their number, so the segment numbers returned can have gaps.
void GTMELL(std::int32_t imem, std::int32_t& n, std::span<std::int32_t> elems, std::span<float> lens,
            std::span<float> rel, std::span<std::int32_t> segs) {
  const auto con = dbx::GetInts(kept.memCon.get(), imem, session::kMaxSegments);
  const auto len = dbx::GetReals(kept.memLen.get(), imem, session::kMaxSegments);
  std::vector<Entry> list;
  float total = 0.0f;
  for (std::size_t i = 0; i < len.size() && i < con.size(); ++i)
    if (len[i] > 0.0f) {
      list.push_back({con[i], len[i], static_cast<std::int32_t>(i) + 1});
      total += len[i];
    }
  Emit(list, total, n, elems, lens, rel, segs);
}

// BY-SEG gives one row per segment, BY-ELE one per run of neighbouring segments on the same
// element, and BY-ADR the BY-ELE rows with the element number replaced by a member record address.
// All three leave out segments without length and share the same total, so the relative positions
// agree between them.
void GTELEN(std::int32_t imem, std::string_view option, std::int32_t& n, std::span<std::int32_t> ids,
            std::span<float> lens, std::span<float> rel, std::span<std::int32_t> segs) {
  const std::string opt = strlib::Padded(option, 6);
  if (opt != "BY-SEG" && opt != "BY-ELE" && opt != "BY-ADR") {
    notika::MSGPUT("Routine GTELEN with an unknown option.");
    notika::MSGUSE(0);
    notika::MSGSYS("GTELEN");
  }
  const auto con = dbx::GetInts(kept.memCon.get(), imem, session::kMaxSegments);
  const auto len = dbx::GetReals(kept.memLen.get(), imem, session::kMaxSegments);
  std::vector<Entry> bySeg, byEle;
  float total = 0.0f;
  for (std::size_t i = 0; i < len.size() && i < con.size(); ++i) {
    if (len[i] <= 0.0f) continue;
    total += len[i];
    const Entry e{con[i], len[i], static_cast<std::int32_t>(i) + 1};
    bySeg.push_back(e);
    // Only the row just before is compared, so an element that comes back after another one gets a
    // second row. Elements 7, 7, 9 with lengths 1, 2, 3 become 7 with length 3 from segment 1, and
    // 9 with length 3 from segment 3.
    if (!byEle.empty() && byEle.back().id == e.id)
      byEle.back().length += e.length;
    else
      byEle.push_back(e);
  }
  if (opt == "BY-SEG") return Emit(bySeg, total, n, ids, lens, rel, segs);
  if (opt == "BY-ADR") {
    const dbx::Fld nam = dbx::Resolve("MEM.NAM");
    // Each row needs an external number from GTEEXT. With no ElementNumberScope open every call
    // walks the element records again, so a caller with many members should hold a scope around
    // the loop.
    for (Entry& e : byEle) {
      std::int32_t ext = -1, st = 0;
      GTEEXT(std::abs(e.id), ext, st);
      std::string num(8, ' ');
      INTTXT(ext, num, 8);
      const std::string digits(strlib::Trimmed(std::string_view(num).substr(num.find_first_not_of(' '))));
      const std::string under = "_" + digits;
      // The name with an underscore is tried first, set to the right in eight characters: number
      // 123 gives four blanks and _123. The plain number is the second try, and a row that matches
      // neither gets -1.
      const std::string uname = std::string(8 - std::min<std::size_t>(8, under.size()), ' ') +
                                under.substr(0, 8);
      std::int32_t adr = dbx::FindByName(nam, uname);
      if (adr <= 0) adr = dbx::FindByName(nam, num);
      e.id = adr > 0 ? adr : -1;
    }
  }
  Emit(byEle, total, n, ids, lens, rel, segs);
}

namespace {

// The walk over the element records of the current results file, from the
// first to the highest key in use: VISIT(internal, external) for every
// record read, until it returns true.  Status 0, or that of the count.
template <class Visit>
int WalkElements(Visit visit) {
  int nrec = 0, nref = 0, st = 0;
  std::array<int, 10> iref{};
  velkor::GNRC73("GELMNT1", nrec, iref, nref, st);
  if (st != 0) return st;
  // Internal numbers may leave gaps: the walk runs to the highest key in
  // use, passing over the empty slots.
  const int last = std::max(nrec, nref >= 1 ? iref[0] : 0);
  std::vector<float> buf(2000, 0.0f);
  for (int k = 1; k <= last; ++k) {
    int nwg = 0, ierr = 0;
    const int key[1] = {k};
    velkor::GRES73("GELMNT1", nwg, key, 1, buf, static_cast<int>(buf.size()), ierr);
    if (ierr == 7306) continue;
    // A record read with code 7304 is still used, as long as it brought the three words needed
    // below.
    if (ierr != 0 && ierr != 7304) break;
    // Word 2 the external, word 3 the internal number (word 1 the length).
    if (nwg >= 3 && visit(static_cast<std::int32_t>(std::lround(buf[2])), static_cast<std::int32_t>(std::lround(buf[1]))))
      break;
  }
  return 0;
}

// The table of a scope, made again when the readers made another file
// current since or a file was opened or closed: a switch that declared the
// file the table was made of again keeps it (a worker process's first read
// switches to the file its run had current).  False, with the count's
// STATUS, when the records cannot be counted.
bool ElementTable(std::int32_t& status) {
  ElementNumberCache& t = accessCaches.elementNumbers;
  const std::int64_t openings = velkor::ResultsFileOpenings();
  // The quick test compares two counters and does not ask for the current file. When just the
  // switch counter has moved, the file number decides, and the counter is then brought up to date
  // so that the next call passes the quick test again.
  if (t.built && t.switches == accessCaches.fileSwitches && t.openings == openings) return true;
  const int file = velkor::ResultsInputFile();
  if (t.built && file == t.file && openings == t.openings) {
    t.switches = accessCaches.fileSwitches;
    return true;
  }
  t.external.clear();
  // Cleared before the walk, so that a failed count leaves no table marked as built and the next
  // call tries again.
  t.built = false;
  const int st = WalkElements([&](std::int32_t internal, std::int32_t external) {
    t.external.emplace(internal, external);  // the first record of a number stands
    return false;
  });
  if (st != 0) {
    t.external.clear();
    status = st;
    return false;
  }
  t.built = true;
  t.switches = accessCaches.fileSwitches;
  t.file = file;
  t.openings = openings;
  return true;
}

}  // namespace

// Scopes nest by a count. Opening one builds nothing; the table is made at the first lookup or by
// ElementNumbersPrepare.
ElementNumberScope::ElementNumberScope() { ++accessCaches.elementNumbers.scopes; }

// An inner scope leaves the table to the outer ones. The last one to close resets the whole cache,
// so later lookups walk the file again.
ElementNumberScope::~ElementNumberScope() {
  ElementNumberCache& t = accessCaches.elementNumbers;
  if (--t.scopes > 0) return;
  t = ElementNumberCache{};
}

// Builds the table ahead of the first lookup, and does nothing outside a scope. The status is
// written just when the count fails, so the caller must set it beforehand.
void ElementNumbersPrepare(std::int32_t& status) {
  if (accessCaches.elementNumbers.scopes > 0) ElementTable(status);
}

// Inside a scope the number comes from the table, outside it from a walk that stops at the match.
// Both take the first record with the internal number, so the answer does not depend on the scope.
// If the records cannot be counted, status is that of the count and external is left as it was; a
// number not found gives -1 in both and a message.
void GTEEXT(std::int32_t internal, std::int32_t& external, std::int32_t& status) {
  bool found = false;
  if (accessCaches.elementNumbers.scopes > 0) {
    if (!ElementTable(status)) return;
    const auto& table = accessCaches.elementNumbers.external;
    const auto at = table.find(internal);
    if (at != table.end()) {
      external = at->second;
      found = true;
    }
  } else {
    const int st = WalkElements([&](std::int32_t in, std::int32_t ext) {
      if (in != internal) return false;
      external = ext;
      return found = true;
    });
    if (st != 0) {
      status = st;
      return;
    }
  }
  if (found) {
    status = 0;
    return;
  }
  external = -1;
  notika::MSGPUT("GTEEXT: Error from QIFTOOL:");
  notika::MSGUSE(1);
  status = -1;
}

// ---- eccentricities and buckling data -----------------------------------------------

void GTMECC(std::int32_t imem, std::span<float> ecc, std::int32_t& status) {
  // The zeros are set before any return, so callers such as GTMLEN can use the vector without
  // looking at the status. With the setting other than 1 the eccentricities count as zero and the
  // status is 0.
  status = 0;
  std::fill(ecc.begin(), ecc.end(), 0.0f);
  std::int32_t used = 1;
  setlb::DAGEIC("ECCENTRICITY USED", used);
  if (used != 1) return;
  if (imem == -1) {
    status = -1;
    return;
  }
  const auto num = dbx::GetInts(kept.memEcc.get(), imem, 2);
  // End 1 fills places 0 to 2 and end 2 places 3 to 5. An end without a number, or whose number
  // has no record, keeps its zeros and raises no error.
  for (std::size_t e = 0; e < num.size() && e < 2; ++e) {
    if (num[e] <= 0) continue;
    const std::int32_t rec = dbx::FindByNumber(kept.eccNum.get(), num[e]);
    if (rec <= 0) continue;
    const auto v = dbx::GetReals(kept.eccVec.get(), rec, 3);
    for (std::size_t k = 0; k < v.size() && 3 * e + k < ecc.size(); ++k) ecc[3 * e + k] = v[k];
  }
}

// Gathers the stored texts and numbers of a member, then replaces those the program is to work out
// itself. The order matters: the lengths and the effective-length factors must be final before the
// slenderness is formed from them. The numbers are built in v from place 1 and copied out one
// place lower at the end, as far as the caller has room.
void GTMBKL(std::int32_t imem, std::string_view checkType, std::string_view code,
            std::span<float> values, ds::DsTexts texts) {
  std::fill(values.begin(), values.end(), 0.0f);
  std::fill(texts.chars.begin(), texts.chars.end(), ' ');
  const auto stored = dbx::GetTexts(kept.memCbk.get(), imem, 10, 21);
  // Text numbers count from 1. A text that is not stored reads as blanks, so the comparisons below
  // need no test of their own.
  auto text = [&](int k) -> std::string {
    return k >= 1 && static_cast<std::size_t>(k) <= stored.size()
               ? stored[static_cast<std::size_t>(k - 1)]
               : std::string(21, ' ');
  };
  for (int k = 1; k <= 15; ++k) {
    const std::size_t at = static_cast<std::size_t>((k - 1) * texts.len);
    if (at + static_cast<std::size_t>(texts.len) > texts.chars.size()) break;
    strlib::AssignPadded(texts.chars.subspan(at, static_cast<std::size_t>(texts.len)),
                         k <= 10 ? text(k) : "");
  }
  std::array<float, 17> v{};  // 1-based
  const auto rbk = dbx::GetReals(kept.memRbk.get(), imem, 11);
  for (std::size_t k = 0; k < rbk.size(); ++k) v[k + 1] = rbk[k];
  // The eleventh stored value moves to place 16 first, because place 11 is then taken by the
  // member length.
  v[16] = v[11];
  float length = 0.0f;
  GTMLEN(imem, length);
  v[11] = length;
  auto isJoints = [](const std::string& t) { return strlib::EqualFixed(strlib::kNulKept, t, "LENGTH-BETWEEN-JOINTS"); };
  auto buckling = [&](const std::string& t) {
    return isJoints(t) || strlib::EqualFixed(strlib::kNulKept, t, "AUTOMATIC") || t.substr(0, 4) == "LATE";
  };
  // Texts 5 and 6 decide whether the member length replaces the buckling lengths in places 6 and
  // 7. Text 8 does the same for place 1, and place 2 takes the length unless text 10 is MANUAL, so
  // a blank there also means the length.
  if (buckling(text(5))) v[6] = length;
  if (buckling(text(6))) v[7] = length;
  if (isJoints(text(8))) v[1] = length;
  if (!strlib::EqualFixed(strlib::kNulKept, text(10), "MANUAL")) v[2] = length;
  const bool npd = strlib::EqualFixed(strlib::kNulKept, code, "NPD-NS3472") || strlib::EqualFixed(strlib::kNulKept, code, "NORSOK");
  // A factor below 0.001 counts as not given. Just the missing one is filled in: with 0 and 0.8
  // stored and 0.7 from the chord, the result is 0.7 and 0.8. When GTMKFC finds no factor, 1.0 is
  // used.
  if (npd && (v[4] < 0.001f || v[5] < 0.001f)) {
    float ky = 1.0f, kz = 1.0f;
    std::int32_t flag = 0;
    GTMKFC(imem, ky, kz, flag);
    if (flag != 0) ky = kz = 1.0f;
    if (v[4] < 0.001f) v[4] = ky;
    if (v[5] < 0.001f) v[5] = kz;
  }
  if (!strlib::EqualFixed(strlib::kNulKept, checkType, "CONE") && !strlib::EqualFixed(strlib::kNulKept, checkType, "FATIGUE")) {
    if (strlib::EqualFixed(strlib::kNulKept, code, "NORSOK") || strlib::EqualFixed(strlib::kNulKept, code, "NOR-EURO")) {
      float f = 1.0f;
      setlb::DAGERC("UNIT LEN FACTOR", f);
      if (v[6] * f < 0.01f) v[6] = 0.01f * f;
      if (v[7] * f < 0.01f) v[7] = 0.01f * f;
    }
    std::int32_t ipos = 0, st = 1;
    // The section at the middle of the member stands for the whole of it. If the position cannot
    // be had, places 12 to 14 stay 0, as they do for the CONE and FATIGUE checks.
    CHKPOS(imem, 0.5f, ipos, st);
    if (st != 1 && ipos >= 1 && ipos <= session::kMaxPositions) {
      const float a = kvmpro.spro[Kvmpro::At(2, ipos)];
      const float iy = kvmpro.spro[Kvmpro::At(4, ipos)], iz = kvmpro.spro[Kvmpro::At(5, ipos)];
      // A section without area or inertia has no slenderness.
      if (a > 0.0f && iy > 0.0f && iz > 0.0f) {
        // Slenderness is factor times length over the radius of gyration: factor 0.7, length 10,
        // inertia 0.04 and area 1 give 7 / 0.2 = 35. Place 14 keeps the larger of the two
        // directions.
        const float ry = std::sqrt(iy / a), rz = std::sqrt(iz / a);
        v[12] = v[4] * v[6] / ry;
        v[13] = v[5] * v[7] / rz;
        v[14] = std::max(v[12], v[13]);
      }
    }
  }
  float mf = 1.15f;
  setlb::DAGERC("MATERIAL FACTOR", mf);
  v[15] = mf;
  for (std::size_t k = 1; k <= 16 && k - 1 < values.size(); ++k) values[k - 1] = v[k];
}

// The effective-length factor of a brace from the slenderness of the chord
// or chords it meets.
void GTMKFC(std::int32_t imem, float& ky, float& kz, std::int32_t& flag) { BRKFAC(imem, ky, kz, flag); }

// Status 0 means both factors are set, and they are always equal; status 1 means no rule applied
// and ky and kz are untouched. A member with both ends in state 1, 3 or 4 gets 1.0. Otherwise the
// ends in state 2 give the factor from the chord they meet.
void BRKFAC(std::int32_t imem, float& ky, float& kz, std::int32_t& status) {
  status = 0;
  auto sta = dbx::GetInts(kept.memSta.get(), imem, 2);
  sta.resize(2, 0);
  auto inChord = [](std::int32_t s) { return s == 1 || s == 3 || s == 4; };
  if (inChord(sta[0]) && inChord(sta[1])) {
    ky = kz = 1.0f;
    return;
  }
  const auto cho = dbx::GetInts(kept.memCho.get(), imem, 2);
  const auto jnt = dbx::GetInts(kept.memJnt.get(), imem, 2);
  // Finds where the joint lies on the chord, then takes the chord data there. The ratio gamma is
  // half of the first value over the second: 1.0 and 0.02 give 25 and a factor of 0.925. The
  // factor is held at 0.7 for gamma up to 10 and at 1.0 from 30 on, where the line reaches the
  // same values. False means that this end gives no factor.
  auto factor = [&](std::size_t k, float& f) {
    if (k >= cho.size() || k >= jnt.size() || cho[k] <= 0) return false;
    std::int32_t end = 0, err = 1;
    float rel = 0.0f;
    GTMEND(cho[k], jnt[k], end, rel, err);
    if (err != 0) return false;
    std::array<float, 13> data{};
    JNTMDA("NONE", "CHORD", cho[k], rel, data);
    if (data[1] <= 0.0f) return false;
    const float gamma = (data[0] / 2.0f) / data[1];
    f = gamma >= 30.0f ? 1.0f : std::max(0.015f * gamma + 0.55f, 0.7f);
    return true;
  };
  float k1 = 0.0f, k2 = 0.0f;
  // With both ends in state 2 the larger factor counts, and both must be found. If one fails, the
  // two cases below do not apply either, and the status becomes 1.
  if (sta[0] == 2 && sta[1] == 2 && factor(0, k1) && factor(1, k2)) {
    ky = kz = std::max(k1, k2);
    return;
  }
  if (sta[0] == 2 && sta[1] != 2 && factor(0, k1)) {
    ky = kz = k1;
    return;
  }
  if (sta[1] == 2 && sta[0] != 2 && factor(1, k2)) {
    ky = kz = k2;
    return;
  }
  status = 1;
}

// ---- fatigue positions, safety factors and part damages ---------------------------------

void GTMFCK(std::int32_t imem, std::int32_t& n, std::span<float> vals) {
  // The positions come from the fatigue list of the member, or straight from the member record
  // when the list field does not exist. An existing field with no list for this member gives n = 0
  // and does not fall back. Places of vals beyond n are not written.
  n = 0;
  std::vector<float> v;
  if (kept.memFck.get().ok()) {
    const std::int32_t rec = FatigueList(imem);
    if (rec > 0) v = dbx::GetReals(kept.posVal.get(), rec, session::kMaxPositions);
  } else if (kept.memFcc.get().ok()) {
    v = dbx::GetReals(kept.memFcc.get(), imem, session::kMaxPositions);
  }
  const std::size_t m = std::min(v.size(), vals.size());
  std::copy_n(v.begin(), m, vals.begin());
  n = static_cast<std::int32_t>(m);
}

// Every position starts at 1.0, the stored factors are laid over that, and unusable ones are put
// back to 1.0. Status 1 is for a database without the fatigue field; a count that differs from n
// and factors that are reset give messages and still end with status 0.
void GTMFSF(std::int32_t imem, std::int32_t n, std::span<float> sf, std::int32_t& status) {
  dbx::DirGuard guard;
  status = 0;
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < sf.size(); ++i)
    sf[static_cast<std::size_t>(i)] = 1.0f;
  const std::string name = MemberName(imem);
  if (!kept.memFck.get().ok()) {
    notika::MSGPUT("No Fatigue Safety Factors found for member");
    notika::MSGADT(1, name);
    notika::MSGADT(1, ". Factors set to 1.0 for all positions.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  const std::int32_t rec = FatigueList(imem);
  std::vector<float> pv, fs;
  if (rec > 0) {
    pv = dbx::GetReals(kept.posVal.get(), rec, session::kMaxPositions);
    fs = dbx::GetReals(kept.posFsf.get(), rec, session::kMaxPositions);
  }
  const std::int32_t m = static_cast<std::int32_t>(fs.size());
  for (std::int32_t i = 0; i < m && i < n && static_cast<std::size_t>(i) < sf.size(); ++i)
    sf[static_cast<std::size_t>(i)] = fs[static_cast<std::size_t>(i)];
  // Three stored factors for five positions leave the last two at 1.0; with five stored for three,
  // the last two are ignored.
  if (m != n) {
    notika::MSGPUT("Fatigue Safety Factors found at");
    notika::MSGADI(1, m);
    notika::MSGADT(1, "positions for member");
    notika::MSGADT(1, name);
    if (m > n) {
      notika::MSGADT(0, ". Redundant Safety Factors ignored.");
    } else {
      notika::MSGADT(0, ". Fatigue Safety Factors for");
      notika::MSGADT(1, "remaining positions set to: 1.0.");
    }
    notika::MSGUSE(1);
  }
  for (std::int32_t i = 0; i < m && i < n && static_cast<std::size_t>(i) < sf.size(); ++i) {
    const float stored = fs[static_cast<std::size_t>(i)];
    // Zero, negative and tiny factors all fall below this limit and are replaced one by one, each
    // with its own message.
    if (stored >= 1.0e-5f) continue;
    sf[static_cast<std::size_t>(i)] = 1.0f;
    notika::MSGPUT("Illegal value of Fatigue Safety Factor in");
    notika::MSGADT(1, "neutral position");
    notika::MSGADR(1, static_cast<std::size_t>(i) < pv.size() ? pv[static_cast<std::size_t>(i)] : 0.0f,
                   "Pretty", 0);
    notika::MSGADT(1, "for member");
    notika::MSGADT(1, name);
    notika::MSGADT(1, ".");
    notika::MSGPUT("Safety Factor =");
    notika::MSGADR(1, stored, "Pretty", 0);
    notika::MSGADT(1, "reset to 1.0 for this neutral position");
    notika::MSGUSE(1);
  }
  status = 0;
}

// Each map entry names the hot spot, counted from 1, whose value is to be copied to that place; 0
// means the place keeps its own. A spot used as a source is itself never mapped, so copying in
// place gives the same result in any order. The status is written on failure alone, so the caller
// must set it to 0 first.
void MIRMAP(std::string_view sectyp, std::string_view option, std::int32_t n,
            std::span<std::int32_t> map, std::int32_t& status) {
  const std::int32_t m = std::min<std::int32_t>(n, static_cast<std::int32_t>(map.size()));
  for (std::int32_t i = 0; i < m; ++i) map[static_cast<std::size_t>(i)] = 0;
  auto set = [&](int i, std::int32_t v) {
    if (i >= 1 && static_cast<std::size_t>(i) <= map.size()) map[static_cast<std::size_t>(i - 1)] = v;
  };
  const std::string opt(strlib::Trimmed(option));
  if (opt == "UNIFORM" || opt == "WITH-SLOPE" || opt == "MANUAL" || opt == "OUTSIDE" ||
      opt == "INSIDE" || opt == "MAXIMUM") {
    for (int i = 2; i <= m; ++i) set(i, 1);
    return;
  }
  if (opt == "NON-SYMMETRIC") return;
  const bool sym = opt == "SYMMETRIC", bi = opt == "BI-SYMMETRIC" || opt == "CROWN-SADDLE";
  if (sym || bi) {
    if (!strlib::EqualFixed(strlib::kNulKept, sectyp, "GPIPE")) {
      notika::MSGPUT("Cannot mirror $$$$$$$$$$$$$$$$$ for $$$$$$$$ section ");
      notika::MSGFTX(option);
      notika::MSGFTX(sectyp);
      notika::MSGUSE(2);
      status = -2;
      return;
    }
    for (int i = 1; i <= 24; ++i) set(i, 0);
    // Spots 8 to 13 mirror 6 down to 1 for both options. SYMMETRIC then takes 14 to 18 from 24
    // down to 20 and keeps 19 to 24, while the double symmetry takes 14 to 18 from 2 to 6 and 19
    // to 24 from 7 down to 2.
    for (int i = 8; i <= 13; ++i) set(i, 14 - i);
    for (int i = 14; i <= 18; ++i) set(i, sym ? 38 - i : i - 12);
    if (bi)
      for (int i = 19; i <= 24; ++i) set(i, 26 - i);
    return;
  }
  notika::MSGPUT("Cannot mirror $$$$$$$$$$$$$$$$$ (unknown option)");
  notika::MSGFTX(option);
  notika::MSGUSE(2);
  status = -1;
}

// With irun from 0 up the damage is read from the results of that run, otherwise from the part
// damages given for the member. The output holds kMaxHotSpots values for each position in turn. It
// is zeroed first, so whatever is not found, early returns included, counts as no damage.
void GTMFPD(std::int32_t imem, std::int32_t irun, std::int32_t n, ds::DsTexts sectypes,
            float global, std::span<float> damage, std::int32_t& status) {
  // Gives null for a cell beyond the caller's room, which is why each use tests the pointer.
  auto cell = [&](std::int32_t pos, std::int32_t hs) -> float* {
    const std::size_t at = static_cast<std::size_t>(pos * session::kMaxHotSpots + hs);
    return at < damage.size() ? &damage[at] : nullptr;
  };
  for (std::int32_t i = 0; i < n * session::kMaxHotSpots && static_cast<std::size_t>(i) < damage.size(); ++i)
    damage[static_cast<std::size_t>(i)] = 0.0f;
  const std::string name = MemberName(imem);
  if (irun >= 0) {
    // The whole member list of the run.
    const auto members = dbx::GetDynInts(kept.runMem.get(), irun);
    const auto it = std::find(members.begin(), members.end(), imem);
    if (it == members.end()) return;
    const auto results = dbx::GetDynInts(kept.runRes.get(), irun);
    // The member and result lists of a run are parallel: the place of the member in one is the
    // place of its result in the other.
    const std::size_t k = static_cast<std::size_t>(it - members.begin());
    if (k >= results.size() || results[k] <= 0) return;
    const std::int32_t res = results[k];
    const auto ufa = dbx::GetReals(rowstore::chkRowFields.ufa.get(), res, session::kMaxPositions);
    const auto pvl = dbx::GetReals(rowstore::chkRowFields.pvl.get(), res, session::kMaxPositions);
    std::array<float, session::kMaxPositions> mine{};
    std::int32_t nm = 0;
    GTMFCK(imem, nm, mine);
    // The two position lists are walked together and compared exactly, and j moves on a match
    // alone, so both must be in the same order. A position repeated in the member takes the last
    // matched value again: member 0, 0, 1 against run 0, 1 uses the first value twice and then the
    // second. A position without a match stays at zero.
    std::size_t j = 1;
    const std::size_t nrun = std::min(ufa.size(), pvl.size());
    for (std::int32_t p = 0; p < std::min(nm, n); ++p) {
      const float v = mine[static_cast<std::size_t>(p)];
      float d = 0.0f;
      if (j <= nrun && pvl[j - 1] == v) {
        d = ufa[j - 1];
        ++j;
      } else if (j > 1 && pvl[j - 2] == v) {
        d = ufa[j - 2];
      } else {
        continue;
      }
      for (std::int32_t h = 0; h < session::kMaxHotSpots; ++h)
        if (float* c = cell(p, h)) *c = d;
    }
    return;
  }
  if (!kept.memFck.get().ok()) {
    notika::MSGPUT("No Fatigue Part Damages found for member");
    notika::MSGADT(1, name);
    notika::MSGADT(1, ". Damage set to 0.0 for the positions.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  const std::int32_t rec = FatigueList(imem);
  const auto fpd = rec > 0 ? dbx::GetInts(kept.posFpd.get(), rec, session::kMaxPositions) : std::vector<std::int32_t>{};
  const std::int32_t m = static_cast<std::int32_t>(fpd.size());
  if (m < n) {
    notika::MSGPUT("There are specified Fatigue Part Damages at");
    notika::MSGADI(1, m);
    notika::MSGADT(1, "positions for member");
    notika::MSGADT(1, name);
    notika::MSGPUT("whereas fatigue shall be calculated at");
    notika::MSGADI(1, n);
    notika::MSGADT(1, "positions. Remaining positions will get");
    notika::MSGPUT("zero fatigue part damage.");
    notika::MSGUSE(1);
  }
  for (std::int32_t i = 0; i < std::min(m, n); ++i) {
    const std::int32_t adr = fpd[static_cast<std::size_t>(i)];
    // No record of its own means that the position takes the global damage at all its hot spots.
    bool globalRule = adr == -1 || adr <= 0;
    const std::string mytype =
        static_cast<std::size_t>((i + 1) * sectypes.len) <= sectypes.chars.size()
            ? std::string(sectypes.chars.data() + i * sectypes.len, static_cast<std::size_t>(sectypes.len))
            : std::string(8, ' ');
    if (!globalRule) {
      const std::string rtype = dbx::GetText(kept.fpdSct.get(), adr, 8);
      const std::string rule = dbx::GetText(kept.fpdRul.get(), adr, 16);
      const std::string sym = dbx::GetText(kept.fpdSym.get(), adr, 16);
      // A differing section type gives a message, and the damage is used all the same.
      if (!strlib::EqualFixed(strlib::kNulKept, rtype, mytype)) {
        notika::MSGPUT("Member");
        notika::MSGADT(1, name);
        notika::MSGADT(1, "has section type");
        notika::MSGADT(1, mytype);
        notika::MSGADT(1, "while Fatigue Part Damage has been");
        notika::MSGPUT("created for section type");
        notika::MSGADT(1, rtype);
        notika::MSGUSE(2);
      }
      globalRule = strlib::EqualFixed(strlib::kNulKept, rule, "GLOBAL");
      if (!globalRule) {
        if (strlib::EqualFixed(strlib::kNulKept, rule, "LOCAL")) {
          const auto hsi = dbx::GetInts(kept.fpdHsi.get(), adr, session::kMaxHotSpots);
          const auto dam = dbx::GetReals(kept.fpdDam.get(), adr, session::kMaxHotSpots);
          bool outside = false;
          for (std::size_t h = 0; h < hsi.size() && h < dam.size(); ++h) {
            if (hsi[h] < 1 || hsi[h] > session::kMaxHotSpots) {
              outside = true;
              continue;
            }
            // Stored hot spot numbers count from 1, the cells from 0.
            if (float* c = cell(i, hsi[h] - 1)) *c = dam[h];
          }
          if (outside) {
            notika::MSGPUT("Hot spot numbers outside 1 to 24 ignored for member");
            notika::MSGADT(1, name);
            notika::MSGUSE(1);
          }
        }
        // The mirror map's failure is this position's alone.
        std::array<std::int32_t, session::kMaxHotSpots> map{};
        std::int32_t mst = 0;
        MIRMAP(mytype, sym, session::kMaxHotSpots, map, mst);
        // The values already set for this position stay as they are, without mirroring, and the
        // loop goes on. A later position that succeeds does not clear the status.
        if (mst != 0) {
          status = mst;
          continue;
        }
        // For a double symmetry, damage 0.3 stored at spot 2 also appears at spots 12, 14 and 24;
        // for SYMMETRIC it appears at 12 alone.
        for (std::int32_t h = 0; h < session::kMaxHotSpots; ++h)
          if (map[static_cast<std::size_t>(h)] > 0) {
            float* to = cell(i, h);
            const float* from = cell(i, map[static_cast<std::size_t>(h)] - 1);
            if (to != nullptr && from != nullptr) *to = *from;
          }
        continue;
      }
    }
    for (std::int32_t h = 0; h < session::kMaxHotSpots; ++h)
      if (float* c = cell(i, h)) *c = global;
  }
}

// GET reads the plane, and any other option stores the one passed in and makes the hydrostatic
// pressure setting active. When no plane is defined, the array is left untouched and defined is
// false, so callers must test defined before they use the plane. It is also false after storing.
void GTWPLN(std::string_view option, std::span<float> plane, strlib::Logical& defined) {
  defined = strlib::kFalse;
  if (strlib::EqualFixed(strlib::kNulKept, option, "GET")) {
    std::string how(16, ' ');
    setlb::DAGETC("WPLANE DEFINED", how);
    if (strlib::EqualFixed(strlib::kNulKept, how, "NONE")) return;
    defined = strlib::kTrue;
    std::int32_t n = 0, st = 0;
    setlb::DAGERA("WATER PLANE", 4, 1, n, plane, st);
    return;
  }
  std::int32_t st = 0;
  setlb::DACHRA("WATER PLANE", 4, plane, 1, st);
  setlb::DACHTC("HYDRO PRESSURE", "ACTIVE");
}

}  // namespace kolvanter::access
