// Chord and brace topology at joints: which end of a member lies at a
// joint, the angle between two members there, the choice of the aligned
// chord among in-line members, the braces of a joint with their chords,
// the (joint, member) pairs a user names, the rows of the chord-and-brace
// listing, the warning for braces wider than their chord, the status of a
// member end, and the can or stub run at a member end.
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
#include "kolvanter/src/access/geomx.h"
#include "kolvanter/src/access/kvcset.h"
#include "kolvanter/src/access/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::access {
namespace {

// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.topology;

using dbx::GetPair;
using dbx::PutPair;

// The outer diameter and wall thickness (geometry values 2 and 3) of the
// section NAME, from either directory; false when it is in neither.
bool TubeSize(std::string_view name, float& d, float& t) {
  std::int32_t dir = 0, adr = -1, ires = 0;
  KGCADR("SEC", name, dir, adr, ires);
  if (adr <= 0 || ires == -2) return false;
  std::array<float, session::kVectorLength> g{};
  std::string type(8, ' ');
  std::int32_t ng = 0;
  GTSARR("GEO", adr, dir, type, g, ng);
  d = g[1];
  t = g[2];
  return true;
}

}  // namespace

// END 1 goes with REL 0 and END 2 with REL 1. With ERR 1 both keep their old values, so test ERR
// before indexing with end - 1. A member with both ends at the joint is reported at end 1.
void GTMEND(std::int32_t imem, std::int32_t ijnt, std::int32_t& end, float& rel, std::int32_t& err) {
  err = 0;
  const auto j = GetPair(kept.memJnt.get(), imem, -1);
  if (j[0] == ijnt) {
    end = 1;
    rel = 0.0f;
  } else if (j[1] == ijnt) {
    end = 2;
    rel = 1.0f;
  } else {
    err = 1;
  }
}

// GET reads; any other OP stores STA and CHO. The pair is read in both cases, so that a store at
// one end puts the other end back unchanged. If the member does not touch the joint, a message is
// issued and neither the record nor the arguments change.
void MENDST(std::string_view op, std::int32_t ijnt, std::int32_t imem, std::int32_t& sta,
            std::int32_t& cho) {
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  GTMEND(imem, ijnt, end, rel, err);
  if (err != 0) {
    notika::MSGPUT("Programming error: joint is at neither end of the member in MENDST");
    notika::MSGUSE(1);
    return;
  }
  auto s = GetPair(kept.memSta.get(), imem, 0);
  auto c = GetPair(kept.memCho.get(), imem, -1);
  const std::size_t k = static_cast<std::size_t>(end - 1);
  if (strlib::EqualFixed(strlib::kNulKept, op, "GET")) {
    sta = s[k];
    cho = c[k];
    return;
  }
  s[k] = sta;
  c[k] = cho;
  PutPair(kept.memSta.get(), imem, s);
  PutPair(kept.memCho.get(), imem, c);
}

void MEMSTA(std::string_view op, std::int32_t ijnt, std::int32_t imem, std::int32_t& sta,
            std::int32_t& cho) {
  MENDST(op, ijnt, imem, sta, cho);
}

void MEMSTX(std::int32_t imem, std::int32_t ijnt, std::span<char> text, std::int32_t& status) {
  // STATUS turns 0 only when a word has been written; an unknown code leaves TEXT alone. Codes 2
  // to 4 share BRACE here, while GTJCBL tells 3 and 4 apart as CH/BR and AL/BR.
  status = -1;
  const dbx::Fld& f = kept.memSta.get();
  if (!f.ok() || !kept.memJnt.get().ok()) return;
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  GTMEND(imem, ijnt, end, rel, err);
  if (err != 0) return;
  const auto s = GetPair(f, imem, 0);
  std::string_view t;
  switch (s[static_cast<std::size_t>(end - 1)]) {
    case -3: t = "LEG"; break;
    case -2: t = "PILE"; break;
    case -1: t = "NONE"; break;
    case 0: t = "UNDEF"; break;
    case 1: t = "CHORD"; break;
    case 2:
    case 3:
    case 4: t = "BRACE"; break;
    default: return;
  }
  strlib::AssignPadded(text, t);
  status = 0;
}

// U is the unit vector from joint J towards the member's other end, with both end offsets counted,
// and ECC the offset at J. J must be one of the member's joints, for a joint that is not end 1 is
// taken as end 2. A missing far joint counts as the origin.
void MemberDirection(std::int32_t m, std::int32_t j, Vec3& u, Vec3& ecc) {
  const auto ends = GetPair(kept.memJnt.get(), m, -1);
  const auto p0 = dbx::GetReals(kept.jntXyz.get(), j, 3);
  const bool atEnd1 = ends[0] == j;
  const std::int32_t far = atEnd1 ? ends[1] : ends[0];
  // The offset difference is taken as end 2 minus end 1 and changes sign when seen from end 2. For
  // joints at x = 0 and 10 and an offset of z = 1 at end 2, end 1 gives (10, 0, 1) and end 2 gives
  // (-10, 0, -1) before scaling to unit length.
  const float s = atEnd1 ? 1.0f : -1.0f;
  const auto pf = far > 0 ? dbx::GetReals(kept.jntXyz.get(), far, 3) : std::vector<float>(3, 0.0f);
  std::array<float, 6> e{};
  std::int32_t st = 0;
  GTMECC(m, e, st);
  std::array<float, 3> d{};
  for (std::size_t i = 0; i < 3; ++i) {
    d[i] = (pf[i] - p0[i]) + s * (e[i + 3] - e[i]);
    ecc[i] = atEnd1 ? e[i] : e[i + 3];
  }
  veklib::MTUNIT(d, 3, u);
}

namespace {
void Direction(std::int32_t m, std::int32_t j, Vec3& u, Vec3& ecc) {
  MemberDirection(m, j, u, ecc);
}
}  // namespace

void GTMANG(std::int32_t m1, std::int32_t m2, std::int32_t ijnt, float& cosine) {
  const auto a = GetPair(kept.memJnt.get(), m1, -1), b = GetPair(kept.memJnt.get(), m2, -1);
  // Members between the same two joints count as in line, cosine 1, whatever their end offsets.
  // Otherwise both directions point away from the joint, so two members running straight through
  // it give -1, not 1; BRCANG folds that sign away.
  const bool same = (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
  if (same && (a[0] == ijnt || a[1] == ijnt)) {
    cosine = 1.0f;
    return;
  }
  std::array<float, 3> u1{}, u2{}, e{};
  Direction(m1, ijnt, u1, e);
  Direction(m2, ijnt, u2, e);
  cosine = Dot(u1, u2);
}

// ---- brace footprint and angles -------------------------------------------------------

void MEMJGE(std::int32_t brace, std::int32_t chord, std::int32_t ijnt, float db, float dc,
            std::span<float> out, std::int32_t& status) {
  // STATUS is also input: 10 asks for the can values at the end of the routine, and must be read
  // before the reset. OUT holds the footprint along the chord axis or, with 10, the can length
  // beyond the footprint and a thickness ratio.
  const bool can = status == 10;
  status = 0;
  out[0] = out[1] = 0.0f;
  if (brace == -1) return void(status = -1);
  if (chord == -1) return void(status = -2);
  if (ijnt == -1) return void(status = -3);
  if (dc <= 0.0f) return void(status = -4);
  if (db <= 0.0f) return void(status = -5);
  const auto jb = GetPair(kept.memJnt.get(), brace, -1), jc = GetPair(kept.memJnt.get(), chord, -1);
  if ((jb[0] == jc[0] && jb[1] == jc[1]) || (jb[0] == jc[1] && jb[1] == jc[0])) return void(status = -6);
  std::array<float, 3> ua{}, ub{}, ea{}, eb{}, de{};
  Direction(brace, ijnt, ua, ea);
  Direction(chord, ijnt, ub, eb);
  for (std::size_t i = 0; i < 3; ++i) de[i] = ea[i] - eb[i];
  // Nearly parallel members can round the dot product past one.
  const float theta = Acos(Dot(ua, ub));
  // The brace's offset from the chord is split three ways: eax along the chord, en square to the
  // plane of the two axes, em in that plane towards the brace.
  const float eax = Dot(de, ub);
  const auto n = Unit(Cross(ub, ua));
  const float en = Dot(de, n);
  const auto m = Unit(Cross(n, ub));
  const float em = Dot(de, m);
  // Status 1 means the brace stands out sideways past the chord: with dc 1.0 and db 0.4 the limit
  // on |en| is 0.51 - 0.2 = 0.31. The calculation still goes on.
  if (std::fabs(en) > 0.51f * dc - 0.5f * db) status = 1;
  // Close to 90 degrees the tangent has no useful value, and the footprint is simply db centred on
  // eax. Within 10 degrees of the chord axis the footprint would stretch far along the chord, so
  // status -8 is set and no footprint is worked out.
  if (numlb::kPiSingle / 2.0f - 0.0001f < theta && theta < numlb::kPiSingle / 2.0f + 0.0001f) {
    out[0] = eax + db / 2.0f;
    out[1] = eax - db / 2.0f;
  } else if (theta < numlb::kPiSingle / 18.0f || theta > 17.0f * numlb::kPiSingle / 18.0f) {
    status = -8;
  } else {
    // c is where the brace axis meets the chord surface. With dc 1.0, db 0.4, eax and em 0 and an
    // angle of 45 degrees, c is 0.5 and the half width 0.2 / 0.7071 = 0.283, so OUT is 0.783 and
    // 0.217.
    const float c = eax + (dc / 2.0f - em) / std::tan(theta);
    out[0] = c + (db / 2.0f) / std::sin(theta);
    out[1] = c - (db / 2.0f) / std::sin(theta);
  }
  if (!can) return;
  const auto lens = dbx::GetReals(kept.memLen.get(), chord, session::kMaxSegments);
  auto secs = dbx::GetTexts(kept.memSec.get(), chord, session::kMaxSegments, 8);
  if (lens.empty() || secs.empty()) return;
  const std::size_t nl = lens.size(), ns = secs.size();
  std::int32_t end = 0, err = 0;
  float rel = 0.0f;
  GTMEND(chord, ijnt, end, rel, err);
  const float l = end == 1 ? lens[0] : lens[nl - 1];
  // An end segment of no length does not give the can's length, so MEMLSG measures the run of
  // equal sections instead. A run neither wider nor thicker than its neighbour gives 0 and ratio
  // 1.
  if (l < 0.00001f) {
    std::int32_t flag = 0;
    float run = 0.0f;
    std::array<float, 2> d{}, t{};
    MEMLSG(chord, end == 1 ? 0.0f : 1.0f, flag, run, d, t);
    if (flag == -1 && t[0] != 0.0f) {
      out[0] = run - out[0];
      out[1] = t[1] / t[0];
    } else {
      out[0] = 0.0f;
      out[1] = 1.0f;
    }
    return;
  }
  std::string s1 = secs[0], s2 = ns > 1 ? secs[1] : secs[0];
  if (end == 1) {
    if (nl > 1 && lens[1] < 0.00001f && ns > 2) s2 = secs[2];
  } else {
    s1 = secs[ns - 1];
    s2 = nl > 1 && lens[nl - 2] < 0.00001f && ns > 2 ? secs[ns - 3] : (ns > 1 ? secs[ns - 2] : secs[0]);
  }
  // What the end segment has left beyond the footprint, such as 1.5 - 0.783 = 0.717; negative if
  // it ends short. The ratio is neighbour over end thickness: 20 against 40 gives 0.5.
  out[0] = l - out[0];
  out[1] = 1.0f;
  if (strlib::EqualFixed(strlib::kNulKept, s1, s2)) return;
  float d1 = 0.0f, d2 = 0.0f, t1 = 0.0f, t2 = 0.0f;
  if (TubeSize(s1, d1, t1) && TubeSize(s2, d2, t2) && t1 != 0.0f) out[1] = t2 / t1;
}

void BRCPHI(std::span<const float> cosb, std::span<const float> cosc, float& theta, float& phi) {
  theta = phi = 0.0f;
  const std::array<float, 3> a = {cosb[0], cosb[1], cosb[2]}, b = {cosb[3], cosb[4], cosb[5]},
                             c = {cosc[0], cosc[1], cosc[2]};
  const float k = std::fabs(std::clamp(Dot(a, c), -1.0f, 1.0f));
  // Written as a negated test so that a cosine that is no number leaves here too. For parallel
  // axes the cross product has no direction, and both angles stay 0.
  if (!(std::fabs(k - 1.0f) > 1.0e-10f)) return;
  theta = Acos(k);
  std::array<float, 3> n = Cross(a, c);
  if (std::sqrt(Dot(n, n)) >= 1.0e-10f) n = Unit(n);
  const float q = std::clamp(Dot(n, b), -1.0f, 1.0f);
  // acos of |q| lies between 0 and 90 degrees; the signs of q and s then place it in the full
  // circle. With q = -0.5 it is 60 degrees, and phi becomes 120 for s >= 0 or 240 for s < 0.
  phi = Acos(std::fabs(q));
  const float s = Dot(a, Unit(Cross(n, b)));
  if (q >= 0.0f) {
    if (s < 0.0f) phi = 2.0f * numlb::kPiSingle - phi;
  } else {
    phi = s >= 0.0f ? numlb::kPiSingle - phi : numlb::kPiSingle + phi;
  }
}

void BRCANG(std::int32_t ijnt, std::int32_t brace, std::int32_t chord, float& phi, float& theta,
            float& psi) {
  phi = theta = 0.0f;
  psi = 0.0f;
  std::int32_t be = 0, ce = 0, err = 0;
  float rel = 0.0f;
  GTMEND(brace, ijnt, be, rel, err);
  GTMEND(chord, ijnt, ce, rel, err);
  const dbx::Fld cos = dbx::Resolve("MEM.COS");
  auto cb = dbx::GetReals(cos, brace, 12), cc = dbx::GetReals(cos, chord, 12);
  cb.resize(12, 0.0f);
  cc.resize(12, 0.0f);
  // Turns the chord's axes round when the joint is at its end 2. BRCPHI then runs on the brace's
  // axes as stored; they are turned after it, for psi alone, so the order of these steps matters.
  if (ce == 2)
    for (int k = 0; k < 9; ++k) cc[static_cast<std::size_t>(k)] = -cc[static_cast<std::size_t>(k)];
  BRCPHI(cb, cc, theta, phi);
  float c = 1.0f;
  GTMANG(brace, chord, ijnt, c);
  // Replaces the angle from BRCPHI with one from GTMANG, whose directions count the end offsets.
  // The absolute value keeps it between 0 and 90 degrees.
  theta = Acos(std::fabs(c));
  if (be == 2)
    for (int k = 0; k < 9; ++k) cb[static_cast<std::size_t>(k)] = -cb[static_cast<std::size_t>(k)];
  std::array<float, 9> ct{}, bm{}, r{};
  std::copy_n(cc.begin(), 9, ct.begin());
  std::copy_n(cb.begin(), 9, bm.begin());
  veklib::MTTRAN(ct, 3);
  veklib::MTMULT(ct, bm, r, 3, 3, 3);
  psi = std::atan2(r[2], r[1]);
}

float VECANG(std::span<const float> p0, std::span<const float> p1, std::span<const float> p2) {
  std::array<float, 3> p{}, q{};
  for (std::size_t i = 0; i < 3; ++i) {
    p[i] = p1[i] - p0[i];
    q[i] = p2[i] - p0[i];
  }
  const float lp = std::sqrt(Dot(p, p)), lq = std::sqrt(Dot(q, q));
  // A leg of almost no length has no direction and gives 0. The two tests on c keep a cosine
  // rounded past 1 out of acos. Legs (1, 0, 0) and (0, 2, 0) give c = 0 and 90 degrees.
  if (lp < 1.0e-7f || lq < 1.0e-7f) return 0.0f;
  const float c = Dot(p, q) / (lp * lq);
  if (c > 0.9999999f) return 0.0f;
  if (c < -0.9999999f) return 180.0f;
  return 180.0f / numlb::kPiSingle * std::acos(c);
}

void SETCHO(std::int32_t ijnt, std::span<const std::int32_t> members, std::int32_t i,
            std::int32_t end, std::int32_t& best, float& bestD, float& bestT, std::int32_t& status,
            std::int32_t& flag) {
  // FLAG 1 on entry limits the chord change to JNT.CHO, leaving JNT.CH2 as it is. It is cleared
  // because GTMEND reports into it below.
  const bool only = flag == 1;
  if (flag == 1) flag = 0;
  const std::int32_t cand = members[static_cast<std::size_t>(i - 1)];
  const float r[1] = {end >= 2 ? 1.0f : 0.0f};
  std::array<float, session::kVectorLength> geo{};
  std::int32_t nout = session::kVectorLength, st = 0;
  KGTMRM("GEO", cand, 1, r, nout, geo, st);
  const float d = geo[1], t = geo[2];
  status = (best < 1 || d > bestD || (d == bestD && t > bestT)) ? 1 : -2;
  auto s = GetPair(kept.memSta.get(), cand, 0);
  s[static_cast<std::size_t>(std::clamp(end, 1, 2) - 1)] = status;
  PutPair(kept.memSta.get(), cand, s);
  if (status != 1) return;
  // The former winner must lose its status 1, or the joint would have two. It gets the same -2 as
  // a candidate that loses at once.
  if (best >= 1) {
    const std::int32_t earlier = members[static_cast<std::size_t>(best - 1)];
    std::int32_t e = 0;
    float rel = 0.0f;
    GTMEND(earlier, ijnt, e, rel, flag);
    if (flag == 0) {
      auto es = GetPair(kept.memSta.get(), earlier, 0);
      es[static_cast<std::size_t>(e - 1)] = -2;
      PutPair(kept.memSta.get(), earlier, es);
    }
  }
  auto jc = GetPair(kept.jntCho.get(), ijnt, -1);
  jc[1] = cand;
  PutPair(kept.jntCho.get(), ijnt, jc);
  if (!only) PutPair(kept.jntCh2.get(), ijnt, jc);
  best = i;
  bestD = d;
  bestT = t;
}

void GTJBRC(std::int32_t ijnt, std::int32_t& count, std::span<std::int32_t> braces,
            std::span<float> braceRel, std::span<std::int32_t> chords, std::span<float> chordRel) {
  count = 0;
  const auto list = dbx::GetInts(kept.jntMem.get(), ijnt, session::kMaxJointMembers);
  std::int32_t used = 0;
  for (std::int32_t m : list) used += m > 0 ? 1 : 0;
  if (used < 2) return;
  for (std::int32_t m : list) {
    if (m <= 0) continue;
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    GTMEND(m, ijnt, end, rel, err);
    if (err != 0) continue;
    const std::int32_t s = GetPair(kept.memSta.get(), m, 0)[static_cast<std::size_t>(end - 1)];
    if (s < 2 || s > 4) continue;
    const std::size_t k = static_cast<std::size_t>(count);
    // Only the size of braces is tested, so the other three spans must be at least as long; braces
    // past that size are left out.
    if (k >= braces.size()) break;
    const std::int32_t c = GetPair(kept.memCho.get(), m, -1)[static_cast<std::size_t>(end - 1)];
    std::int32_t ce = 0, cerr = 0;
    float crel = 0.0f;
    if (c > 0) GTMEND(c, ijnt, ce, crel, cerr);
    braces[k] = m;
    braceRel[k] = rel;
    chords[k] = c;
    chordRel[k] = crel;
    ++count;
  }
}

// FLAG -1 means that the run of equal sections at the chosen end is wider or thicker than the
// section after it. D and T need two words each: run first, then neighbour. Members with three
// segments or fewer return zeros.
void MEMLSG(std::int32_t imem, float rel, std::int32_t& flag, float& len, std::span<float> d,
            std::span<float> t) {
  flag = 0;
  len = 0.0f;
  std::fill(d.begin(), d.end(), 0.0f);
  std::fill(t.begin(), t.end(), 0.0f);
  const auto lens = dbx::GetReals(kept.memLen.get(), imem, session::kMaxSegments);
  const std::int32_t n = static_cast<std::int32_t>(lens.size());
  if (n <= 3) return;
  const auto secs = dbx::GetTexts(kept.memSec.get(), imem, session::kMaxSegments, 8);
  const auto dt = TubeSize;
  const bool end1 = rel < 0.2f;
  const std::int32_t first = end1 ? 0 : n - 1, step = end1 ? 1 : -1;
  const std::string runSec = secs[static_cast<std::size_t>(first)];
  float d1 = 0.0f, t1 = 0.0f;
  if (!dt(runSec, d1, t1)) return;
  float l = std::fabs(lens[static_cast<std::size_t>(first)]);
  std::int32_t k = first + step;
  // Sections A, A, B, C with lengths 0, 1.5, 8 and 1 from end 1 give l = 1.5 and k = 2, where B is
  // the neighbour. If one section fills the whole member there is no neighbour, and nothing is
  // reported.
  while (k >= 0 && k < n && strlib::EqualFixed(strlib::kNulKept, secs[static_cast<std::size_t>(k)], runSec)) {
    l += std::fabs(lens[static_cast<std::size_t>(k)]);
    k += step;
  }
  if (k < 0 || k >= n) return;
  d[0] = d1;
  t[0] = t1;
  len = l;
  float d2 = 0.0f, t2 = 0.0f;
  if (!dt(secs[static_cast<std::size_t>(k)], d2, t2)) return;
  d[1] = d2;
  t[1] = t2;
  if (d1 > d2 || t1 > t2) flag = -1;
}

void MEMELM(std::int32_t elem, std::int32_t& imem) {
  imem = -1;
  std::int32_t st = 0;
  MEMFST("     ALL", st);
  if (st == -1) return;
  std::array<std::int32_t, session::kMaxSegments> ids{}, segs{};
  std::array<float, session::kMaxSegments> lens{};
  std::array<float, session::kMaxSegments + 1> rel{};
  for (std::int32_t m = 0;;) {
    MEMNXT(m);
    if (m <= 0) break;
    std::int32_t n = 0;
    GTELEN(m, "BY-ELE", n, ids, lens, rel, segs);
    // Element numbers are compared by absolute value, so ELEM must be given positive. The walk is
    // left by break, not return, so that MEMEND still ends it.
    for (std::int32_t k = 0; k < n && imem == -1; ++k)
      if (std::abs(ids[static_cast<std::size_t>(k)]) == elem) imem = m;
    if (imem != -1) break;
  }
  MEMEND();
}

// ---- (joint, member) pairs -----------------------------------------------------------

void GTJMPR(std::string_view memberName, std::string_view jointName, std::int32_t& member,
            strlib::Logical& memberOpen, std::int32_t& joint, strlib::Logical& jointOpen,
            std::int32_t& end, std::int32_t& status) {
  end = 0;
  status = 0;
  // The walk is kept between calls: start with JOINT -1 and repeat with the arguments unchanged,
  // one pair coming back per call, until JOINT is -1 again. The state is shared, so a second walk
  // begun meanwhile would overwrite the first. END 0 on return means no pair.
  PairWalk& w = kvcset.pairWalk;
  const bool all = IsAll(memberName);
  if (joint == -1) {
    std::int32_t st = 0;
    JNTFST(jointName, st);
    if (st == -1) {
      session::Say("Joint $$$$$$$$ does not exist.", jointName);
      return;
    }
    jointOpen = strlib::ToLogical(st == 0);
    w = PairWalk{};
    memberOpen = strlib::kFalse;
    joint = 0;
  }
  for (;;) {
    if (joint <= 0) {
      // Next joint.
      std::int32_t j = -1;
      JNTNXT(j);
      if (j <= 0) break;
      joint = j;
      w.members.clear();
      w.next = 0;
      w.allMembers = all;
      if (all) {
        w.members = dbx::GetInts(kept.jntMem.get(), joint, session::kMaxJointMembers);
        memberOpen = strlib::kTrue;
      } else {
        std::int32_t st = 0;
        MEMFST(memberName, st);
        if (st == -1) {
          session::Say("Member $$$$$$$$ does not exist.", memberName);
          return;
        }
        memberOpen = strlib::ToLogical(st == 0);
        for (std::int32_t m = 0;;) {
          MEMNXT(m);
          if (m <= 0) break;
          w.members.push_back(m);
        }
        MEMEND();
      }
    }
    if (w.next >= w.members.size()) {
      if (!all) memberOpen = strlib::kFalse;
      joint = 0;
      continue;
    }
    const std::int32_t m = w.members[w.next++];
    if (m <= 0) continue;
    std::int32_t e = 0, err = 0;
    float rel = 0.0f;
    GTMEND(m, joint, e, rel, err);
    if (err != 0) {
      // When neither walk was left open, the user is told of the mismatch and of the joints the
      // member does have; otherwise such pairs are passed over in silence.
      if (!strlib::IsTrue(jointOpen) && !strlib::IsTrue(memberOpen)) {
        const std::string jn = dbx::GetText(kept.jntNam.get(), joint, 8);
        session::Say("Member $$$$$$$$ is not connected to Joint: $$$$$$$$$$$$", dbx::GetText(kept.memNam.get(), m, 8),
            jn);
        for (std::int32_t other : GetPair(kept.memJnt.get(), m, -1)) {
          if (other <= 0) continue;
          session::Say("Member is connected to Joint: $$$$$$$$$$$$", dbx::GetText(kept.jntNam.get(), other, 8), {},
              0);
          joint = other;
        }
        return;
      }
      continue;
    }
    member = m;
    end = e;
    status = GetPair(kept.memSta.get(), m, 0)[static_cast<std::size_t>(e - 1)];
    ++w.found;
    return;
  }
  // JNTEND belongs to a walk that JNTFST left open (st 0). JOINT -1 then tells the caller that it
  // is over and makes the next call start afresh.
  if (!strlib::IsTrue(jointOpen)) {
    if (w.found == 0) session::Say("The Joint $$$$$$$$ has no Brace member assigned.", jointName);
  } else {
    JNTEND();
    if (w.found == 0) session::Say("Member $$$$$$$$ is not connected to Joint $$$$$$$$.", memberName, jointName);
  }
  jointOpen = strlib::kFalse;
  memberOpen = strlib::kFalse;
  joint = -1;
}

// ---- chord-and-brace listing -------------------------------------------------------------

void GTJCBL(std::int32_t ijnt, std::span<char> jointName, std::int32_t& count, ChordBraceRows& rows) {
  rows = ChordBraceRows{};
  strlib::AssignPadded(jointName, dbx::GetText(kept.jntNam.get(), ijnt, 8));
  const auto all = dbx::GetInts(kept.jntMem.get(), ijnt, session::kMaxJointMembers);
  std::vector<std::int32_t> list;
  for (std::int32_t m : all)
    if (m > 0) list.push_back(m);
  count = static_cast<std::int32_t>(list.size());
  if (list.empty()) return;
  auto name = [&](std::int32_t m) { return m > 0 ? dbx::GetText(kept.memNam.get(), m, 8) : std::string("NONE    "); };
  // A member alone at its joint is shown as LEG whatever its stored status, without sizes.
  if (list.size() == 1) {
    ChordBraceRow r;
    r.member = name(list[0]);
    r.type = "LEG";
    rows.push_back(r);
    return;
  }
  const auto jc = GetPair(kept.jntCho.get(), ijnt, -1);
  // Fills in the sizes in two passes. The first takes the end segment or, when MEMLSG finds a can
  // there, the section after it; the second, for a length of at least 0.0001, writes over them
  // with the can's own values.
  auto details = [&](std::int32_t m, ChordBraceRow& r) {
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    GTMEND(m, ijnt, end, rel, err);
    const auto secs = dbx::GetTexts(kept.memSec.get(), m, 152, 8);
    const auto mats = dbx::GetTexts(kept.memMat.get(), m, 152, 8);
    const auto lens = dbx::GetReals(kept.memLen.get(), m, 152);
    if (lens.empty()) return;
    const std::size_t k = rel >= 0.2f ? lens.size() - 1 : 0;
    float l = std::fabs(lens[k]);
    std::int32_t can = 0;
    float runLen = 0.0f;
    std::array<float, 2> d{}, t{};
    if (l < 1.0e-5f) {
      MEMLSG(m, rel, can, runLen, d, t);
      if (can != 0) l = runLen;
    }
    float sd = 0.0f, stk = 0.0f;
    if (TubeSize(k < secs.size() ? secs[k] : "", sd, stk)) {
      r.diameter = can != 0 ? d[1] : sd;
      r.thickness = can != 0 ? t[1] : stk;
    }
    std::int32_t dir = 0, adr = -1, ires = 0;
    KGCADR("MAT", k < mats.size() ? mats[k] : "", dir, adr, ires);
    if (adr > 0 && ires != -2) {
      std::array<float, session::kVectorLength> mv{};
      std::string type(8, ' ');
      std::int32_t nm = 0;
      GTSARR("MAT", adr, dir, type, mv, nm);
      r.yield = mv[5];
    }
    if (l >= 0.0001f) {
      std::string cn(8, ' ');
      const float p[1] = {rel};
      std::int32_t st = 0;
      KGTMCV("SEC", m, 1, p, ds::DsTexts{cn, 8}, st);
      r.can = cn;
      std::array<float, session::kVectorLength> mv{}, g{};
      std::array<float, 1> ln{};
      std::int32_t nout = session::kVectorLength;
      KGTMRM("MAT", m, 1, p, nout, mv, st);
      r.yield = mv[5];
      nout = session::kVectorLength;
      KGTMRM("GEO", m, 1, p, nout, g, st);
      nout = 1;
      KGTMRM("LEN", m, 1, p, nout, ln, st);
      r.diameter = can != 0 ? d[0] : g[1];
      r.thickness = can != 0 ? t[0] : g[2];
      r.canLength = can != 0 ? runLen : ln[0];
    } else {
      r.can = "NONE    ";
    }
  };
  auto statusAt = [&](std::int32_t m, std::int32_t& chord) {
    std::int32_t end = 0, err = 0;
    float rel = 0.0f;
    GTMEND(m, ijnt, end, rel, err);
    if (err != 0) {
      chord = -1;
      return 0;
    }
    chord = GetPair(kept.memCho.get(), m, -1)[static_cast<std::size_t>(end - 1)];
    return GetPair(kept.memSta.get(), m, 0)[static_cast<std::size_t>(end - 1)];
  };
  const bool hasChord = std::find(list.begin(), list.end(), jc[0]) != list.end();
  const bool hasAlign = std::find(list.begin(), list.end(), jc[1]) != list.end();
  // The chord and the aligned member come first; each may be a brace too.
  auto special = [&](std::int32_t m, std::int32_t dual, const char* dualType, const char* plain) {
    ChordBraceRow r;
    r.member = name(m);
    std::int32_t ch = -1;
    const bool isDual = statusAt(m, ch) == dual;
    r.type = isDual ? dualType : plain;
    r.chord = isDual ? name(ch) : "NONE    ";
    details(m, r);
    rows.push_back(r);
  };
  if (hasChord) special(jc[0], 3, "CH/BR", "CHORD");
  if (hasAlign) special(jc[1], 4, "AL/BR", "ALIGN");
  for (std::int32_t m : list) {
    if ((hasChord && m == jc[0]) || (hasAlign && m == jc[1])) continue;
    ChordBraceRow r;
    r.member = name(m);
    std::int32_t ch = -1;
    const std::int32_t s = statusAt(m, ch);
    if (s == -2 || s == -1 || s == 0) {
      r.type = s == -2 ? "PILE" : s == -1 ? "NONE" : "UNDEF";
      rows.push_back(r);
      continue;
    }
    r.type = s == 1 ? "CHORD" : s == 2 ? "BRACE" : s == 3 ? "CH/BR" : s == 4 ? "AL/BR" : "LEG";
    r.chord = name(ch);
    details(m, r);
    rows.push_back(r);
  }
}

void BCDWRN(const ChordBraceRows& rows) {
  for (const ChordBraceRow& b : rows) {
    if (b.type != "BRACE" && b.type != "CH/BR" && b.type != "AL/BR") continue;
    // The chord is looked up by name among the rows of the same listing. A chord with no diameter
    // gives no warning, which also avoids a division by zero. 600 on 500 gives 1.2 and a warning;
    // equal diameters give none.
    for (const ChordBraceRow& c : rows) {
      if (!strlib::EqualFixed(strlib::kNulKept, c.member, b.chord)) continue;
      if (c.diameter > 0.0f && b.diameter / c.diameter > 1.0f) {
        notika::MSGPUT(" ");
        notika::MSGPUT("Warning - Brace/Chord diameter for Brace $$$$$$$$ is... $$$.$$$");
        notika::MSGFTX(b.member);
        char ratio[8];
        int length = 0;
        strlib::TXTREA(b.diameter / c.diameter, "R", "(F7.3)", 0, ratio, 7, length);
        notika::MSGFTX(std::string_view(ratio, 7));
        notika::MSGPUT("          and the Brace shall be excluded from any punch checks");
        notika::MSGUSE(0);
      }
      break;
    }
  }
}

}  // namespace kolvanter::access
