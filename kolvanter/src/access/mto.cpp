// Material take-off data: the rows of the take-off table with density,
// area and perimeters, the chord, can, brace and stub parts of a member
// and of the members at a joint, the perimeters of a section, and the
// length of a brace end that lies inside its chord.
//
// Masses are length x area (second "SEC.PRO" value) x density (third
// "MAT.PRO" value); surfaces are length x perimeter.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/caches.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {


// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.mto;

// Read passes the same limit for lengths, materials and sections, so the three lists are asked for
// equally many rows.
constexpr std::int32_t kMaxTakeOffSegments = 300;

// One value (1-based K) of the "GEO", "PRO" or "MAT" vector of the
// section or material NAME, from either directory; 0 when it is in
// neither.  TYPE receives the section type.
float Value(std::string_view table, std::string_view code, std::string_view name, int k,
            std::span<float> all = {}, std::span<char> type = {}) {
  std::int32_t dir = 0, adr = -1, ires = 0;
  KGCADR(table, name, dir, adr, ires);
  // An unknown name leaves ALL and TYPE as they came in, so a caller must preset them, as MTOGET
  // does; a mass made from the returned 0 is 0.
  if (adr <= 0 || ires == -2) return 0.0f;
  std::array<float, session::kVectorLength> v{};
  std::string t(8, ' ');
  std::int32_t n = 0;
  GTSARR(code, adr, dir, t, v, n);
  if (!type.empty()) strlib::AssignPadded(type, t);
  // The copy is bounded by the two sizes and not by N; the return value below is the one that N
  // limits.
  std::copy_n(v.begin(), std::min(all.size(), v.size()), all.begin());
  return k >= 1 && k <= n ? v[static_cast<std::size_t>(k - 1)] : 0.0f;
}

float Mass(float len, std::string_view sec, std::string_view mat) {
  return len * Value("SEC", "PRO", sec, 2) * Value("MAT", "MAT", mat, 3);
}

void PutRow(ds::DsTexts t, std::size_t i, std::string_view v) {
  const std::size_t len = static_cast<std::size_t>(t.len);
  // A row that does not fit whole is dropped, so a short table loses rows but is not overrun. With
  // rows of 8 in 20 characters, rows 0 and 1 fit and row 2, which needs 24, is left out.
  if ((i + 1) * len <= t.chars.size()) strlib::AssignPadded(t.chars.subspan(i * len, len), v);
}

// The segments of a member from end 1 to end 2.
struct Segments {
  std::vector<std::string> mat, sec;
  std::vector<float> len;
  std::size_t n() const { return len.size(); }
  // Only the names count, not the lengths. This test is what turns a BRACE end into a STUB and a
  // CHORD end into a CAN.
  bool differ(std::size_t a, std::size_t b) const {
    return !strlib::EqualFixed(strlib::kNulKept, mat[a], mat[b]) || !strlib::EqualFixed(strlib::kNulKept, sec[a], sec[b]);
  }
};

Segments Read(std::int32_t imem) {
  Segments s;
  // The lengths fix the number of segments, and the sign of a stored length is dropped.
  for (float l : dbx::GetReals(kept.memLen.get(), imem, kMaxTakeOffSegments)) s.len.push_back(std::fabs(l));
  s.mat = dbx::GetTexts(kept.memMat.get(), imem, kMaxTakeOffSegments, 8);
  s.sec = dbx::GetTexts(kept.memSec.get(), imem, kMaxTakeOffSegments, 8);
  // Both name lists are brought to the number of lengths, with blanks for missing names, so one
  // index below n() is valid in all three lists.
  s.mat.resize(s.n(), std::string(8, ' '));
  s.sec.resize(s.n(), std::string(8, ' '));
  return s;
}

// MTOMEM and MTOJNT ask this before they write anything but the status, so an unresolved field
// gives -1 and leaves the other outputs alone.
bool FieldsResolved() {
  return kept.memNam.get().ok() && kept.memJnt.get().ok() && kept.memMat.get().ok() && kept.memSec.get().ok() &&
         kept.memLen.get().ok() && kept.jntNam.get().ok() && kept.jntMem.get().ok() && kept.jntCho.get().ok();
}

}  // namespace

// The meaning of a GEO position depends on the type, and positions beyond the end of GEO count as
// 0. Only the box and the pipe get an inner perimeter. "GBEAMG" is accepted with both perimeters
// 0; a type not listed here gives a message and status -1.
void SECPER(std::string_view sectyp, std::span<const float> geo, float& pout, float& pin,
            std::int32_t& status) {
  pout = pin = 0.0f;
  status = 0;
  auto g = [&](std::size_t k) { return k <= geo.size() ? geo[k - 1] : 0.0f; };
  auto is = [&](std::string_view t) { return strlib::EqualFixed(strlib::kNulKept, sectyp, t); };
  if (is("GBOX")) {
    const float HZ = g(1), TY = g(2), TB = g(3), TT = g(4), BY = g(5);
    pout = 2.0f * (HZ + BY);
    pin = 2.0f * ((HZ - TT - TB) + (BY - 2.0f * TY));
  } else if (is("GCHAN") || is("GCHANR")) {
    // The web thickness comes off because the flanges' inner faces start at the web. Height 200,
    // web 10 and flange width 80 give 2 x (200 + 160 - 10) = 700.
    pout = 2.0f * (g(1) + 2.0f * g(3) - g(2));
  } else if (is("GIORH") || is("GIORHR")) {
    pout = 2.0f * (g(1) + g(5) + g(3) - g(2));
  } else if (is("GLSEC") || is("GLSECR")) {
    pout = 2.0f * (g(1) + g(3));
  } else if (is("GPIPE")) {
    pout = numlb::kPiSingle * g(2);
    pin = numlb::kPiSingle * g(1);
  } else if (is("GUSYI")) {
    pout = 2.0f * (g(1) + g(6) + g(3) - g(2));
  } else if (!is("GBEAMG")) {
    notika::MSGPUT("SECPER called with illegal section type $$$$$$$");
    notika::MSGFTX(sectyp);
    notika::MSGUSE(1);
    status = -1;
  }
}

// The cut is half the chord's diameter, measured along the inclined brace. Only an unresolved
// chord field is an error; a joint without a chord, or a chord whose end is not found there, gives
// a cut of 0 with status 0.
void BRCCUT(std::int32_t brace, std::int32_t ijnt, float& lcut, std::int32_t& status) {
  lcut = 0.0f;
  status = 0;
  if (!kept.jntCho.get().ok()) return void(status = -1);
  const auto cho = dbx::GetInts(kept.jntCho.get(), ijnt, 2);
  const std::int32_t chord = cho.empty() ? -1 : cho[0];
  if (chord <= 0) return;
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  GTMEND(chord, ijnt, end, rel, err);
  if (err != 0) return;
  std::array<float, session::kVectorLength> geo{};
  std::int32_t nout = session::kVectorLength, st = 0;
  // The chord's geometry is read at the relative position GTMEND returned for this joint, since
  // its section may change along the member.
  const float at[1] = {rel};
  KGTMRM("GEO", chord, 1, at, nout, geo, st);
  float c = 1.0f;
  GTMANG(brace, chord, ijnt, c);
  // Rounding can push the cosine just past 1, where acos would return NaN; the clamp prevents
  // that.
  const float s = std::sin(std::acos(std::clamp(c, -1.0f, 1.0f)));
  // A brace along its chord has no end inside it.
  if (!(s > 0.0f)) return;
  // The second GEO value is the outer diameter of a "GPIPE". With diameter 1.0 and a brace at 60
  // degrees the cut is 1.0 / (2 x 0.866) = 0.577; at 90 degrees it is 0.5.
  lcut = geo[1] / (2.0f * s);
}

void MTOGET(std::int32_t idir, std::int32_t& i, std::span<char> mat, std::span<char> sec, float& dens,
            float& area, float& pout, float& pin, float& len, std::int32_t& status) {
  status = 0;
  std::int32_t count = 0, key = 0, idtab = 0;
  {
    dbx::DirGuard guard;
    guard.set(idir);
    const dbx::Fld sor = dbx::Resolve("MTO.SOR"), seg = dbx::Resolve("MTO.SEG");
    if (!sor.ok() || !seg.ok()) return void(status = -1);
    idtab = sor.tab;
    ds::DSNREC(idtab, count);
    if (i == 0) {
      i = count;
      return;
    }
    // A row past the end is marked by the two filled names with status 0, so a caller must test
    // the names before using the numbers.
    if (i > count) {
      strlib::AssignPadded(mat, "@@@@@@@@");
      strlib::AssignPadded(sec, "@@@@@@@@");
      return;
    }
    ds::DSADIX(idtab, sor.fld, ds::JNONE, i, key);
    if (key <= 0) return void(status = -1);
    // The sort text holds the material in its first 8 characters and the section in the next 8.
    const std::string k = dbx::GetText(sor, key, 16);
    len = dbx::GetReal(seg, key);
    strlib::AssignPadded(mat, std::string_view(k).substr(0, 8));
    strlib::AssignPadded(sec, std::string_view(k).substr(8, 8));
  }
  const std::string m(mat.data(), std::min<std::size_t>(8, mat.size()));
  const std::string s(sec.data(), std::min<std::size_t>(8, sec.size()));
  dens = Value("MAT", "MAT", m, 3);
  area = Value("SEC", "PRO", s, 2);
  std::array<float, session::kVectorLength> geo{};
  std::string type(8, ' ');
  // Called for GEO and TYPE, not for its result. An unknown section leaves TYPE blank, which
  // SECPER rejects.
  Value("SEC", "GEO", s, 1, geo, type);
  std::int32_t st = 0;
  SECPER(type, geo, pout, pin, st);
  if (st != 0) status = -1;
}

// The end segments are classified and shortened first, and the rows are written last, so lengths
// and masses are net of the chord cuts. A failure while classifying or cutting leaves NSEG set but
// no rows written.
void MTOMEM(std::int32_t imem, std::int32_t& nseg, std::span<char> memnam, ds::DsTexts jnames,
            ds::DsTexts parts, ds::DsTexts mats, ds::DsTexts secs, std::span<float> lens,
            std::span<float> mass, std::int32_t& status) {
  status = 0;
  if (!FieldsResolved()) return void(status = -1);
  if (imem == 0) return;
  strlib::AssignPadded(memnam, dbx::GetText(kept.memNam.get(), imem, 8));
  Segments s = Read(imem);
  const std::size_t n = s.n();
  nseg = static_cast<std::int32_t>(n);
  if (n == 0) return;
  auto ends = dbx::GetInts(kept.memJnt.get(), imem, 2);
  ends.resize(2, -1);
  std::array<std::string, 2> part{};
  std::array<bool, 2> brace{}, cut{};
  for (std::size_t k = 0; k < 2; ++k) {
    std::string text(8, ' ');
    std::int32_t st = 0;
    MEMSTX(imem, ends[k], text, st);
    if (st != 0) return void(status = -1);
    const std::size_t e = k == 0 ? 0 : n - 1;
    // A member of one segment has no neighbour: its end does not differ.
    const bool differs = n > 1 && s.differ(e, k == 0 ? 1 : n - 2);
    const std::string t(strlib::Trimmed(text));
    if (t == "BRACE") {
      brace[k] = true;
      part[k] = differs ? "STUB" : "BRACE";
      // A stub is its own piece of steel, so the cut comes off the end segment itself.
      if (differs) {
        float lcut = 0.0f;
        BRCCUT(imem, ends[k], lcut, st);
        if (st != 0) return void(status = -1);
        s.len[e] -= lcut;
        cut[k] = true;
      }
    } else if (t == "CHORD") {
      part[k] = differs ? "CAN" : "CHORD";
    } else {
      part[k] = t;
    }
  }
  for (std::size_t k = 0; k < 2; ++k) {
    // Brace ends that match their neighbour are still uncut here; CUT keeps a stub from being
    // shortened twice.
    if (!brace[k] || cut[k]) continue;
    float lcut = 0.0f;
    std::int32_t st = 0;
    BRCCUT(imem, ends[k], lcut, st);
    if (st != 0) return void(status = -1);
    const std::size_t e = k == 0 ? 0 : n - 1;
    // Both ends share the one segment, so both cuts come off it: length 10 with cuts of 0.5 and
    // 0.6 leaves 8.9.
    if (n == 1) {
      s.len[e] -= lcut;
      continue;
    }
    const std::size_t nb = k == 0 ? 1 : n - 2;
    // A neighbour of practically no length has nothing to give, so the end segment takes the cut.
    if (s.len[nb] < 0.00001f) {
      s.len[e] -= lcut;
      s.len[nb] = 0.0f;
    } else {
      // End and neighbour have the same material and section, so taking the cut here gives the
      // same total mass. Lengths 1, 5, 1 with a cut of 0.6 at end 1 become 1, 4.4, 1.
      s.len[nb] -= lcut;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::string jn(8, ' ');
    if (i == 0 && ends[0] > 0) jn = dbx::GetText(kept.jntNam.get(), ends[0], 8);
    if (i == n - 1 && ends[1] > 0) jn = dbx::GetText(kept.jntNam.get(), ends[1], 8);
    PutRow(jnames, i, jn);
    PutRow(parts, i, i == 0 ? part[0] : (i == n - 1 ? part[1] : "     "));
    PutRow(mats, i, s.mat[i]);
    PutRow(secs, i, s.sec[i]);
    if (i < lens.size()) lens[i] = s.len[i];
    if (i < mass.size()) mass[i] = Mass(s.len[i], s.sec[i], s.mat[i]);
  }
}

// One row for each member at the joint, describing only its end segment there. Rows are written as
// the loop goes, so a failure at a later member leaves the earlier rows filled.
void MTOJNT(std::int32_t ijnt, std::int32_t& nmem, std::span<char> jntnam, ds::DsTexts memnames,
            ds::DsTexts parts, ds::DsTexts mats, ds::DsTexts secs, std::span<float> lens,
            std::span<float> mass, std::int32_t& status) {
  status = 0;
  if (!FieldsResolved()) return void(status = -1);
  if (ijnt == 0) return;
  strlib::AssignPadded(jntnam, dbx::GetText(kept.jntNam.get(), ijnt, 8));
  std::vector<std::int32_t> members;
  for (std::int32_t m : dbx::GetInts(kept.jntMem.get(), ijnt, session::kMaxJointMembers))
    if (m != -1) members.push_back(m);
  nmem = static_cast<std::int32_t>(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::int32_t m = members[i];
    PutRow(memnames, i, dbx::GetText(kept.memNam.get(), m, 8));
    const Segments s = Read(m);
    const std::size_t n = s.n();
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    GTMEND(m, ijnt, end, rel, err);
    // Unlike in MTOMEM, a member without segments is a failure here.
    if (err != 0 || n == 0) return void(status = -1);
    std::size_t e = 0, nb = 0;
    if (end == 1) {
      // A neighbour of zero length is skipped so that the end is compared with the next real
      // segment: with lengths 1.2, 0, 6 the first is compared with the third.
      nb = n > 2 && s.len[1] < 1.0e-10f ? 2 : 1;
    } else {
      e = n - 1;
      nb = n > 2 && s.len[n - 2] < 1.0e-10f ? n - 3 : (n > 1 ? n - 2 : 0);
    }
    const bool differs = n > 1 && s.differ(e, std::min(nb, n - 1));
    std::string text(8, ' ');
    std::int32_t st = 0;
    MEMSTX(m, ijnt, text, st);
    if (st != 0) return void(status = -1);
    const std::string t(strlib::Trimmed(text));
    float l = s.len[e];
    std::string part = t;
    if (t == "BRACE") {
      part = differs ? "STUB" : "BRACE";
      float lcut = 0.0f;
      BRCCUT(m, ijnt, lcut, st);
      if (st != 0) return void(status = -1);
      // The cut comes off the end segment whether it is a stub or not, since no other segment is
      // reported.
      l -= lcut;
    } else if (t == "CHORD") {
      part = differs ? "CAN" : "CHORD";
    }
    PutRow(parts, i, part);
    PutRow(mats, i, s.mat[e]);
    PutRow(secs, i, s.sec[e]);
    if (i < lens.size()) lens[i] = l;
    if (i < mass.size()) mass[i] = Mass(l, s.sec[e], s.mat[e]);
  }
}

}  // namespace kolvanter::access
