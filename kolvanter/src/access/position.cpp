// Check positions of a member: the builder of a code-check or fatigue
// position list from the member's segments and options, the lookup of a
// member's code-check positions, and the stored check position nearest a
// relative position.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.position;

// Relative distance, as a fraction of member length, by which a position is set off a segment
// boundary so that it falls clearly in one of the two segments. It also serves as the smallest gap
// between boundaries for the "before" position: a boundary at 0.5 gives 0.49999 and 0.50001.
constexpr float kSide = 1.0e-5f;

// One collected position before it goes to the database. The value is relative to the member
// length, 0 at end 1 and 1 at end 2. Both texts must keep their fixed lengths, because BLDPOS
// strings them together without separators.
struct Position {
  float value;
  std::string code;  // 4 characters
  std::string text;  // 16 characters
};

// Words separated by single blanks, starting in column 1, in 16 characters.
std::string Normalised(std::string_view t) {
  // Leading blanks are dropped because a blank counts only once OUT has a character, and trailing
  // ones because a blank is written only ahead of the next character. "Joint   12      " becomes
  // "Joint 12", padded to 16.
  std::string out;
  bool blank = false;
  for (char ch : t) {
    if (ch == ' ') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += ch;
  }
  return strlib::Padded(out, 16);
}

// The word in characters 1-8 and a name, left-adjusted, in 9-16.
std::string Described(std::string_view word, std::string_view name) {
  std::string n = strlib::Padded(name, 8);
  ADJLFT(n);
  return strlib::Padded(word, 8) + n;
}

// Wherever INTTXT leaves the digits within the 8 characters, Normalised later closes the gap, so
// element 12 ends up as "Element 12".
std::string Numbered(std::string_view word, std::int32_t number) {
  std::string n(8, ' ');
  INTTXT(number, n, 8);
  return strlib::Padded(word, 8) + n;
}

// The sixth value of the material's record, or 0 when the material is not found or its record has
// fewer than six values. Two such materials therefore compare as equal in BLDPOS and add no
// position between them.
float Yield(std::string_view material) {
  std::int32_t dir = 0, adr = -1, ires = 0;
  KGCADR("MAT", material, dir, adr, ires);
  if (adr <= 0 || ires == -2) return 0.0f;
  std::array<float, session::kVectorLength> v{};
  std::string type(8, ' ');
  std::int32_t n = 0;
  GTSARR("MAT", adr, dir, type, v, n);
  return n >= 6 ? v[5] : 0.0f;
}

}  // namespace

// Positions are gathered in memory first, walking the segments from end 1 to end 2, and the record
// is created afterwards with its exact size. ELEMS, LENS, SECS and MATS must hold NSEG entries
// each, as they are indexed without a check, and MLEN must not be zero. MINIMUM and MAXDIST are
// fractions of the member length. STATUS is 0 when done, 1 for too many positions and -1 when no
// record could be created.
void BLDPOS(std::int32_t imem, std::int32_t idfld, float mlen, std::span<const std::int32_t> elems,
            std::span<const float> lens, std::span<const std::string> secs,
            std::span<const std::string> mats, std::int32_t nseg, const PositionOptions& opt,
            float minimum, float maxdist, std::int32_t& status) {
  status = 0;
  const auto joints = dbx::GetInts(kept.memJnt.get(), imem, 2);
  const std::int32_t j1 = joints.size() > 0 ? joints[0] : -1;
  const std::int32_t j2 = joints.size() > 1 ? joints[1] : -1;
  std::int32_t bothside = 0;
  setlb::DAGEIC("POSITION BOTHSIDE", bothside);
  std::vector<Position> pos;
  bool full = false;
  auto add = [&](float v, std::string_view code, const std::string& text) {
    if (full) return;
    // The flag is raised by the first position that does not fit, so a list of exactly
    // kMaxPositions is still accepted.
    if (static_cast<std::int32_t>(pos.size()) >= session::kMaxPositions) {
      full = true;
      return;
    }
    pos.push_back({v, strlib::Padded(code, 4), strlib::Padded(text, 16)});
  };
  auto jointText = [&](std::int32_t j, std::string_view end) {
    // A joint number of 0 or less, which includes the -1 set for a missing joint, falls back to
    // the plain end text without a name lookup.
    return j > 0 ? Described("Joint", dbx::GetText(dbx::Resolve("JNT.NAM"), j, 8))
                 : std::string(end);
  };
  if (opt.end1) add(0.0f, "E1", jointText(j1, "End 1"));
  if (opt.chord1) add(0.0f, "C1", "CHORD-SIDE");
  if (opt.brace1) add(0.0f, "B1", "BRACE-SIDE");
  const std::string member = dbx::GetText(kept.memNam.get(), imem, 8);
  auto at = [](auto span, std::int32_t k) { return span[static_cast<std::size_t>(k)]; };
  // RPOS is the relative position reached so far; LAST is the boundary that most recently got
  // positions. LAST starts at 0, so a boundary closer than kSide to end 1 gets no "before"
  // position in the element and section branches.
  float rpos = 0.0f, last = 0.0f;
  for (std::int32_t k = 0; k < nseg && !full; ++k) {
    const float el = at(lens, k);
    const bool firstOrLast = k == 0 || k == nseg - 1;
    // A first or last segment of negligible length is passed over entirely: it does not advance
    // RPOS and its boundary gets no position. A short inner segment gets no position within it,
    // but its boundary is still examined.
    if (!(firstOrLast && el <= 0.0001f)) {
      if (el > 0.0001f) {
        if (opt.midspan && el >= mlen * minimum) {
          // Half the segment's length, made relative: with MLEN 10, RPOS 0.2 and EL 4 this is 0.2
          // + 4/20 = 0.4. A result within 0.00005 of 0.5 is the middle of the whole member and is
          // labelled with the member's name instead.
          const float v = rpos + el / (2.0f * mlen);
          add(v, "M", v > 0.49995f && v < 0.50005f ? Described("Member", member) : "Midpoint");
        } else if (el > mlen * maxdist) {
          // Splits a long segment into N equal parts no longer than about MAXDIST and adds the N -
          // 1 inner division points. With MLEN 10, MAXDIST 0.25 and EL 10 the quotient is 4, less
          // 0.001 truncates to 3, so N is 4 and the points are 0.25, 0.5 and 0.75. Without the
          // 0.001 an exact multiple would get a fifth part.
          const std::int32_t n = static_cast<std::int32_t>(el / (mlen * maxdist) - 0.001f) + 1;
          for (std::int32_t j = 1; j <= n - 1; ++j)
            add(rpos + el * static_cast<float>(j) / (mlen * static_cast<float>(n)), "PO",
                "Position");
        }
      }
      rpos += el / mlen;
      if (k < nseg - 1) {
        // The branches below exclude one another, in the order element, section, material. A
        // boundary where both element and section change is thus labelled as an element change
        // when that option is on, and does not get section positions as well.
        const bool elemDiff = at(elems, k) != at(elems, k + 1);
        const bool secDiff = !strlib::EqualFixed(strlib::kNulKept, at(secs, k), at(secs, k + 1));
        const bool matDiff = !strlib::EqualFixed(strlib::kNulKept, at(mats, k), at(mats, k + 1));
        if (elemDiff && opt.elements) {
          // The side before the boundary is added when the setting asks for both sides or when
          // section or material changes too; otherwise the position after it stands for both.
          if (std::fabs(rpos - last) >= kSide && (bothside != 0 || secDiff || matDiff))
            add(rpos - kSide, "IN-", Numbered("Element", at(elems, k)));
          add(rpos + kSide, "IN+", Numbered("Element", at(elems, k + 1)));
          last = rpos;
        } else if (secDiff && opt.sections) {
          if (std::fabs(rpos - last) >= kSide)
            add(rpos - kSide, "T-", Described("Section-", at(secs, k)));
          add(rpos + kSide, "T+", Described("Section-", at(secs, k + 1)));
          last = rpos;
        } else if (matDiff && opt.materials) {
          // A material change gets one position, on the side with the lower of the two values:
          // after the boundary when FY1 is larger, before it when FY2 is larger, none when they
          // are equal.
          const float fy1 = Yield(at(mats, k)), fy2 = Yield(at(mats, k + 1));
          if (fy1 > fy2) add(rpos + kSide, "T+", Described("Material", at(mats, k + 1)));
          if (fy2 > fy1) add(rpos - kSide, "T-", Described("Material", at(mats, k)));
        } else if (kSide <= rpos && rpos <= 0.99999f && std::fabs(rpos - last) >= kSide &&
                   el > kSide && opt.sections && (nseg <= 3 || k == 0 || k == nseg - 2)) {
          add(rpos - kSide, "T-", Described("Section-", at(secs, k)));
          last = rpos;
        }
      }
    }
    // Placed outside the length test above, so the end 2 positions are added even when the last
    // segment was passed over as too short.
    if (k == nseg - 1) {
      if (opt.end2) add(rpos, "E2", jointText(j2, "End 2"));
      if (opt.brace2) add(rpos, "B2", "BRACE-SIDE");
      if (opt.chord2) add(rpos, "C2", "CHORD-SIDE");
    }
  }
  // Leaving before DSRECV means that no record is created and the member keeps the list it had.
  if (full) {
    notika::MSGPUT("Maximum Number of Code Check Positions Exceeded.");
    notika::MSGUSE(1);
    status = 1;
    return;
  }
  if (!pos.empty() && pos.back().value > 1.0f) pos.back().value = 1.0f;
  for (auto& p : pos) p.text = Normalised(p.text);

  const std::int32_t n = static_cast<std::int32_t>(pos.size());
  const dbx::Fld val = dbx::Resolve("POS.VAL"), fsf = dbx::Resolve("POS.FSF");
  const bool fatigueFields = fsf.ok();
  const bool codeList = idfld == kept.memChk.get().fld;
  const char* names[] = {"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
  std::vector<std::int32_t> sizes, fields;
  for (int f = 0; f < (fatigueFields ? 7 : 1); ++f) {
    // A code-check list gets room for values, texts and codes only; its four fatigue arrays have
    // size 0, which ReadPositions fills in when reading. If the schema has no POS.FSF, the record
    // consists of POS.VAL alone.
    sizes.push_back(codeList && f >= 3 ? 0 : n);
    fields.push_back(dbx::Resolve(names[f]).fld);
  }
  std::int32_t rec = -1, st = 0;
  ds::DSRECV(val.tab, static_cast<std::int32_t>(fields.size()), sizes, fields, rec, st);
  if (st != 0 || rec <= 0) {
    notika::MSGPUT("Error from DSRECV: $$$$$$$$  $$$$$$");
    notika::MSGFIN(rec);
    notika::MSGFIN(st);
    status = -1;
    return;
  }
  std::vector<float> v;
  std::string txt, cod;
  for (const auto& p : pos) {
    v.push_back(p.value);
    txt += p.text;
    cod += p.code;
  }
  // The count and character length go to the database calls by reference, so they are set again
  // before each one. An empty list skips the writes, yet its record exists and is still linked
  // below.
  std::int32_t cnt = n, nchr = 0;
  if (n > 0) ds::DSRA01(ds::JPUT, val.tab, rec, val.fld, v, n, cnt);
  if (fatigueFields && n > 0) {
    const dbx::Fld ft = dbx::Resolve("POS.TXT"), fc = dbx::Resolve("POS.COD");
    cnt = n;
    nchr = 16;
    ds::DSCA01(ds::JPUT, ft.tab, rec, ft.fld, ds::DsTexts{txt, 16}, n, cnt, nchr);
    cnt = n;
    nchr = 4;
    ds::DSCA01(ds::JPUT, fc.tab, rec, fc.fld, ds::DsTexts{cod, 4}, n, cnt, nchr);
    if (!codeList) {
      std::string snc(16, ' ');
      setlb::DAGETC("DEFAULT SN CURVE", snc);
      float sf = 1.0f;
      setlb::DAGERC("DEFAULT FATIGUE SF", sf);
      std::string sncs;
      for (std::int32_t i = 0; i < n; ++i) sncs += snc;
      // The value -1 marks a new position as having neither an SCF nor an FPD entry.
      std::vector<std::int32_t> none(static_cast<std::size_t>(n), -1);
      std::vector<float> sfs(static_cast<std::size_t>(n), sf);
      const dbx::Fld fs = dbx::Resolve("POS.SNC"), fa = dbx::Resolve("POS.SCF"),
                     fp = dbx::Resolve("POS.FPD");
      cnt = n;
      nchr = 16;
      ds::DSCA01(ds::JPUT, fs.tab, rec, fs.fld, ds::DsTexts{sncs, 16}, n, cnt, nchr);
      cnt = n;
      ds::DSIA01(ds::JPUT, fa.tab, rec, fa.fld, none, n, cnt);
      cnt = n;
      ds::DSIA01(ds::JPUT, fp.tab, rec, fp.fld, none, n, cnt);
      cnt = n;
      ds::DSRA01(ds::JPUT, fsf.tab, rec, fsf.fld, sfs, n, cnt);
    }
  }
  if (idfld >= 1) {
    // The member is linked last, once the arrays have been written; the error returns above leave
    // its reference unchanged. An IDFLD below 1 skips the link.
    std::int32_t r = rec;
    ds::DSIV01(ds::JPUT, kept.memChk.get().tab, imem, idfld, r);
  }
}

// Copies no more values than VALS can hold, and N tells how many. Without a position record N is 0
// and VALS is left as it was.
void GTMPOS(std::int32_t imem, std::int32_t& n, std::span<float> vals) {
  n = 0;
  const std::int32_t rec = dbx::GetInt(kept.memChk.get(), imem);
  if (rec <= 0) return;
  const auto v = dbx::GetReals(kept.posVal.get(), rec, session::kMaxPositions);
  const std::size_t m = std::min(v.size(), vals.size());
  std::copy_n(v.begin(), m, vals.begin());
  n = static_cast<std::int32_t>(m);
}

namespace {

// The element and element coordinate of each position: the first element
// whose end reaches REACH times the position's distance along the member.
void PositionsInElements(std::string_view routine, float reach, std::int32_t imem, std::int32_t npos,
                         std::span<const float> posrel, std::span<std::int32_t> ielem, std::span<float> xi) {
  if (npos < 1) {
    notika::MSGPUT("No positions given on member");
    notika::MSGUSE(0);
    notika::MSGSYS(routine);
  }
  std::int32_t n = 0;
  std::array<std::int32_t, session::kMaxSegments> ids{};
  std::array<float, session::kMaxSegments> lens{};
  std::array<float, session::kMaxSegments + 1> rel{};
  std::array<std::int32_t, session::kMaxSegments> segs{};
  GTELEN(imem, "BY-ELE", n, ids, lens, rel, segs);
  float total = 0.0f;
  // Summed in the same order as S below, so that S after the last element equals TOTAL and a
  // position of exactly 1 is found within the member.
  for (std::int32_t e = 0; e < n; ++e) total = total + lens[static_cast<std::size_t>(e)];
  for (std::size_t i = 0; i < static_cast<std::size_t>(npos); ++i) {
    const float x = total * posrel[i];
    float s = 0.0f;
    bool found = false;
    for (std::size_t e = 0; e < static_cast<std::size_t>(n) && !found; ++e) {
      const float d = x - s;
      s = s + lens[e];
      // A position on a boundary belongs to the element that ends there: with two elements of
      // length 5 and a position of 0.5, X is 5 and the first element is taken, at coordinate +1.
      if (s >= reach * x) {
        ielem[i] = std::abs(ids[e]);
        // Maps the distance into the element onto -1 to +1: 1 along a length of 4 gives -0.5. A
        // negative element number means that the element runs against the member, which turns the
        // coordinate to +0.5.
        xi[i] = 2.0f * d / lens[e] - 1.0f;
        if (ids[e] < 0) xi[i] = -xi[i];
        found = true;
      }
    }
    if (found) continue;
    // Beyond the member's end.  Round-off of a position at the end stays
    // with the last element, at its far end; a position further out is
    // reported and gets no element, so that its forces are not read from
    // the element of an earlier member.
    if (n > 0 && posrel[i] <= 1.0001f) {
      const std::int32_t last = ids[static_cast<std::size_t>(n - 1)];
      ielem[i] = std::abs(last);
      xi[i] = last < 0 ? -1.0f : 1.0f;
      continue;
    }
    // A member without elements ends here too. The remaining positions are still processed.
    ielem[i] = 0;
    xi[i] = 0.0f;
    notika::MSGPUT("Member $$$$$$$$ has a position beyond its end:");
    notika::MSGFTX(dbx::GetText(kept.memNam.get(), imem, 8));
    notika::MSGADR(1, posrel[i], "Pretty", 0);
    notika::MSGUSE(1);
  }
}

}  // namespace

// The factor just below 1 keeps a position that round-off has put slightly past an element's end
// with that element. With an end at 5 and X at 5.000004, the test value is about 4.999999 and the
// earlier element is taken.
void KVMPOS(std::int32_t imem, std::int32_t npos, std::span<const float> posrel, std::span<std::int32_t> ielem,
            std::span<float> xi) {
  PositionsInElements("KVMPOS", 0.999999f, imem, npos, posrel, ielem, xi);
}

// No tolerance here: the same X of 5.000004 goes to the next element, near its start.
void KVMPSI(std::int32_t imem, std::int32_t npos, std::span<const float> posrel, std::span<std::int32_t> ielem,
            std::span<float> xi) {
  PositionsInElements("KVMPSI", 1.0f, imem, npos, posrel, ielem, xi);
}

void CHKPOS(std::int32_t imem, float rel, std::int32_t& ipos, std::int32_t& status) {
  status = 1;
  const std::int32_t rec = dbx::GetInt(kept.memChk.get(), imem);
  if (rec <= 0) return;
  const auto pv = dbx::GetReals(kept.posVal.get(), rec, session::kMaxPositions);
  NearestPosition(pv, rel, ipos, status);
}

// PV must be in ascending order, since the search stops at the first value above REL. IPOS counts
// from 1. STATUS is 0 for a match within 0.0001, 2 for the nearest position and 1, with IPOS
// untouched, when nothing lies closer than 1. For 0, 0.5, 1 and REL 0.7, the distance falls from
// 0.7 to 0.2, 1 is no closer, and IPOS is 2.
void NearestPosition(std::span<const float> pv, float rel, std::int32_t& ipos, std::int32_t& status) {
  status = 1;
  float dmin = 1.0f;
  for (std::size_t k = 0; k < pv.size(); ++k) {
    const std::int32_t idx = static_cast<std::int32_t>(k) + 1;
    // The first value within tolerance wins, so the two sides of a boundary, 0.00002 apart, are
    // not told apart: 0.50001 finds a stored 0.49999 if that comes first.
    if (std::fabs(pv[k] - rel) < 0.0001f) {
      ipos = idx;
      status = 0;
      return;
    }
    if (pv[k] > rel) {
      // Strictly smaller, so that of two equally distant positions the earlier one stays.
      if (pv[k] - rel < dmin) {
        ipos = idx;
        status = 2;
      }
      return;
    }
    if (rel - pv[k] < dmin) {
      dmin = rel - pv[k];
      ipos = idx;
      status = 2;
    }
  }
}

}  // namespace kolvanter::access
