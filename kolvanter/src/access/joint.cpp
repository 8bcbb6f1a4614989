// Tubular joint data between braces and their chord: the common joint of
// two members, the stored joint definition and gap data of a brace end,
// the diameters, thicknesses and material values of a member at a joint,
// and the gap or overlap of two braces landing on one chord.
//
// The gap array of a brace end: 1 gap (negative: overlap), 2 weld throat
// thickness, 3 actual and 4 full circumference of the overlapping brace's
// intersection, 5 projected chord length of the overlap, 7 overlap
// indicator, 14 the chord length of the end.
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
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {


// The field handles of these routines, kept in the access layer's shared area.
auto& kept = accessCaches.joint;

// Reads the joint records at both ends of a member. A short or empty result is padded with -1, so
// callers may index both entries without testing the size.
std::array<std::int32_t, 2> Ends(std::int32_t imem) {
  auto v = dbx::GetInts(kept.memJnt.get(), imem, 2);
  v.resize(2, -1);
  return {v[0], v[1]};
}

// Direction does not matter: a member running 12 to 15 and one running 15 to 12 have the same
// ends.
bool SameEnds(const std::array<std::int32_t, 2>& a, const std::array<std::int32_t, 2>& b) {
  return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
}

// The relative position of the end of IMEM at IJNT (0.0 or 1.0); false
// when the joint is at neither end.
bool EndAt(std::int32_t imem, std::int32_t ijnt, float& rel) {
  std::int32_t end = 0, err = 0;
  GTMEND(imem, ijnt, end, rel, err);
  return err == 0;
}

}  // namespace

// Compares the two end pairs and sets jnt only when exactly one joint is shared, with status 0.
// Status 1 means both joints are shared, -3 none, and -1 that a member record is 0 or -1. Members
// 12-15 and 15-20 fail the first three tests and meet at a[1] == b[0], so jnt is 15.
void COMJNT(std::int32_t m1, std::int32_t m2, std::int32_t& jnt, std::int32_t& status) {
  status = 0;
  if (m1 == -1 || m1 == 0 || m2 == -1 || m2 == 0) return void(status = -1);
  const auto a = Ends(m1), b = Ends(m2);
  if (a[0] == b[0]) {
    if (a[1] == b[1]) return void(status = 1);
    jnt = a[0];
  } else if (a[1] == b[1]) {
    // No check for a second shared joint is needed here, since the branch above has already ruled
    // out a[0] == b[0].
    jnt = a[1];
  } else if (a[0] == b[1]) {
    if (a[1] == b[0]) return void(status = 1);
    jnt = a[0];
  } else if (a[1] == b[0]) {
    jnt = a[1];
  } else {
    status = -3;
  }
}

void CJBGAP(std::string_view /*name*/, std::int32_t brace, float rel, std::span<char> jdf,
            std::int32_t& ntyp, ds::DsTexts types, std::span<float> perc, std::span<float> gap) {
  std::fill_n(gap.begin(), std::min<std::size_t>(7, gap.size()), 0.0f);
  // Expects rel as 0.0 or 1.0. The index picks this end's entry from each two-valued brace field
  // read below.
  const std::size_t end = rel < 0.001f ? 0 : 1;
  auto methods = dbx::GetTexts(kept.memJdf.get(), brace, 2, 8);
  methods.resize(2, std::string(8, ' '));
  const std::string& m = methods[end];
  strlib::AssignPadded(jdf, m);
  std::string_view first;
  if (strlib::EqualFixed(strlib::kNulKept, m, "MANUAL")) first = "MAN";
  else if (strlib::EqualFixed(strlib::kNulKept, m, "GEOMETRY")) first = "GEO";
  else if (strlib::EqualFixed(strlib::kNulKept, m, "LOADPATH")) first = "LOA";
  else {
    notika::MSGPUT("Programming error. Sorry!");
    notika::MSGPUT("Joint definition method of the brace end is unknown:");
    notika::MSGFTX(m);
    notika::MSGUSE(0);
    notika::MSGSYS("CJBGAP");
  }
  const std::size_t len = static_cast<std::size_t>(types.len);
  // Refuses an entry that does not fit whole, which ends the copy loop below and keeps ntyp to the
  // names really stored. With 15 characters and len 3, entry 4 ends at 15 and fits, while entry 5
  // would need 18.
  auto put = [&](std::size_t i, std::string_view t) {
    if ((i + 1) * len > types.chars.size()) return false;
    strlib::AssignPadded(types.chars.subspan(i * len, len), t);
    return true;
  };
  // Default for an end without a joint type record: one entry holding the method's abbreviation,
  // such as "GEO", with perc left as the caller passed it.
  ntyp = 1;
  put(0, first);
  auto jtp = dbx::GetInts(kept.memJtp.get(), brace, 2);
  jtp.resize(2, -1);
  if (jtp[end] > 0) {
    const std::int32_t room = static_cast<std::int32_t>(types.chars.size() / std::max<std::size_t>(len, 1));
    const auto names = dbx::GetTexts(kept.jtpTyp.get(), jtp[end], room, 3);
    const auto shares = dbx::GetReals(kept.jtpPer.get(), jtp[end], static_cast<std::int32_t>(perc.size()));
    ntyp = 0;
    for (std::size_t i = 0; i < names.size() && put(i, names[i]); ++i) ntyp = static_cast<std::int32_t>(i + 1);
    for (std::size_t i = 0; i < shares.size() && i < perc.size(); ++i) perc[i] = shares[i];
  }
  const auto jgp = dbx::GetReals(kept.memJgp.get(), brace, 14);
  const std::size_t half = jgp.size() / 2;
  // The stored values are two halves, one per brace end. With 14 values half is 7, so gap[0] of
  // the second end comes from jgp[7]. Entries missing from the record keep the 0 set at the top.
  for (std::size_t i = 0; i < half && i < gap.size(); ++i) gap[i] = jgp[end == 0 ? i : half + i];
  const auto cle = dbx::GetReals(kept.memCle.get(), brace, 2);
  if (gap.size() >= 14) gap[13] = end < cle.size() ? cle[end] : 0.0f;
}

// Fills data from the member's vectors at rel and at mid-length (0.5). It writes up to index 12,
// so data needs 13 values. Entries 6 and 11 are not written, and 4 and 5 only for "CHORD", so a
// caller should clear the array first.
void JNTMDA(std::string_view /*tag*/, std::string_view kind, std::int32_t imem, float rel,
            std::span<float> data) {
  // The vectors start at zero, so a diameter that is not filled in stays 0, which BRCGEO answers
  // with -31 or -32.
  std::array<float, session::kVectorLength> geo{}, mat{}, pro{}, geo5{}, mat5{};
  auto read = [&](std::string_view code, float r, std::span<float> out) {
    std::int32_t nout = session::kVectorLength, st = 0;
    const float at[1] = {r};
    KGTMRM(code, imem, 1, at, nout, out, st);
  };
  read("GEO", rel, geo);
  read("MAT", rel, mat);
  read("GEO", 0.5f, geo5);
  read("MAT", 0.5f, mat5);
  data[0] = geo[1];
  data[1] = geo[2];
  data[2] = mat[5];
  data[3] = static_cast<float>(imem);
  data[7] = mat[6];
  data[8] = geo5[1];
  data[9] = geo5[2];
  data[10] = mat5[5];
  data[12] = mat[0];
  if (!strlib::EqualFixed(strlib::kNulKept, kind, "CHORD")) return;
  read("PRO", rel, pro);
  data[4] = pro[1];
  data[5] = pro[7];
}

// Expects a negative gap[0] and a status preset by the caller, because status is written only for
// a refusal or the shallow-angle warning 1.
void OVLGEO(float /*x*/, float d1, float d2, float th1, float th2, std::span<float> gap,
            std::int32_t& status) {
  const float g = gap[0];
  const float s1 = std::sin(th1), s2 = std::sin(th2);
  // d / sin(th) is the brace's footprint along the chord: 400 at 30 degrees covers 800, so a gap
  // of -900 is refused. The test also keeps the argument of Acos below from exceeding 1.
  if (d1 / s1 + g < 0.0f || d2 / s2 + g < 0.0f) return void(status = -1);
  // Braces within 5 degrees of each other are refused, because sin(c) below would approach zero.
  // Between 5 and 10 degrees the result is still computed, with status 1.
  if (std::fabs(th1 - th2) < numlb::kPiSingle / 36.0f) return void(status = -3);
  if (std::fabs(th1 - th2) < numlb::kPiSingle / 18.0f) status = 1;
  float a = 0.0f, b = 0.0f;
  if (th1 <= numlb::kPiSingle / 2.0f && th2 <= numlb::kPiSingle / 2.0f) {
    if (th1 > th2) {
      a = numlb::kPiSingle - th1;
      b = th2;
    } else {
      a = th1;
      b = numlb::kPiSingle - th2;
    }
  } else if (th1 >= numlb::kPiSingle / 2.0f && th2 >= numlb::kPiSingle / 2.0f) {
    if (th2 > th1) {
      a = th1;
      b = std::asin(s2);
    } else {
      a = std::asin(s1);
      b = th2;
    }
  } else {
    a = std::asin(s1);
    b = std::asin(s2);
  }
  // Every branch above makes a + b equal 180 degrees less |th1 - th2|, so c is the angle between
  // the braces. The next line gives the height of the triangle standing on the overlap: for 60 and
  // 90 degrees and a gap of -100, a is 60, b 90 and c 30, giving 173.2.
  const float c = numlb::kPiSingle - a - b;
  gap[4] = -(g * std::sin(a) * std::sin(b) / std::sin(c));
  const float f = (1.0f / s1 + 1.0f) / 2.0f;
  // The arc factor runs from pi for a vanishing overlap, the full circumference, down to 0 when
  // the overlap covers the whole footprint. At half the footprint it is pi / 2, half the
  // circumference.
  gap[2] = d1 * f * Acos(2.0f * std::fabs(g) * s1 / d1 - 1.0f);
  gap[3] = numlb::kPiSingle * d1 * f;
}

// A negative status stops the work; a positive one is a warning, and a later warning replaces an
// earlier one. The gap array needs at least 7 entries, and gap[6] is written only for an overlap.
void BRCGEO(std::int32_t brace1, std::int32_t brace2, std::int32_t chord, std::int32_t ijnt,
            std::span<float> gap, std::int32_t& status) {
  status = 0;
  std::fill_n(gap.begin(), 5, 0.0f);
  if (brace1 == -1 || brace2 == -1) return void(status = -1);
  if (chord == -1) return void(status = -2);
  if (ijnt == -1) return void(status = -3);
  const auto j1 = Ends(brace1), j2 = Ends(brace2), jc = Ends(chord);
  if (SameEnds(j1, j2)) return void(status = -4);
  if (SameEnds(j1, jc) || SameEnds(j2, jc)) return void(status = -5);
  float r1 = 0.0f, r2 = 0.0f, rc = 0.0f;
  if (!EndAt(brace1, ijnt, r1)) return void(status = -11);
  if (!EndAt(brace2, ijnt, r2)) return void(status = -12);
  if (!EndAt(chord, ijnt, rc)) return void(status = -13);
  Vec3 u1{}, u2{}, uc{}, e1{}, e2{}, ec{};
  MemberDirection(brace1, ijnt, u1, e1);
  MemberDirection(brace2, ijnt, u2, e2);
  MemberDirection(chord, ijnt, uc, ec);
  const float c1 = Dot(u1, uc), c2 = Dot(u2, uc);
  // Rounding can push the cosine of parallel unit vectors past 1. The angle 0 returned then falls
  // to the 10 degree test below instead of becoming NaN.
  auto angle = [](float c) { return c >= 1.0f || c < -1.0f ? 0.0f : std::acos(c); };
  const float th1 = angle(c1), th2 = angle(c2);
  if (th1 < numlb::kPiSingle / 18.0f || th1 > 17.0f * numlb::kPiSingle / 18.0f) return void(status = -21);
  if (th2 < numlb::kPiSingle / 18.0f || th2 > 17.0f * numlb::kPiSingle / 18.0f) return void(status = -22);
  std::array<float, 13> m1{}, m2{}, mc{};
  JNTMDA("NONE", "BRACE", brace1, r1, m1);
  JNTMDA("NONE", "BRACE", brace2, r2, m2);
  JNTMDA("NONE", "CHORD", chord, rc, mc);
  const float d1 = m1[0], t1 = m1[1], d2 = m2[0], t2 = m2[1], dc = mc[0];
  if (dc <= 0.0f) return void(status = -31);
  if (d1 <= 0.0f || d2 <= 0.0f) return void(status = -32);
  // The brace eccentricities split along the chord axis, normal to the
  // plane of brace and chord, and in that plane across the chord.
  struct Split {
    float ax, n, m;
  };
  auto split = [&](const Vec3& e, const Vec3& u) {
    const Vec3 n = Unit(Cross(uc, u));
    const Vec3 m = Unit(Cross(n, uc));
    return Split{Dot(e, uc), Dot(e, n), Dot(e, m)};
  };
  const Split s1 = split(e1, u1), s2 = split(e2, u2);
  // The brace edge may pass the chord's edge by 1% of the chord diameter before the warning: with
  // a chord of 1000 and a brace of 400 the offset limit is 510 - 200 = 310.
  if (std::fabs(s1.n) > 0.51f * dc - 0.5f * d1) status = 1;
  if (std::fabs(s2.n) > 0.51f * dc - 0.5f * d2) status = 2;
  const Vec3 w1 = Unit(Cross(uc, u1)), w2 = Unit(Cross(uc, u2));
  const float c = Dot(w1, w2);
  const float beta = c >= 1.0f ? 0.0f : (c <= -1.0f ? numlb::kPiSingle : std::acos(c));
  if (beta > numlb::kPiSingle / 4.0f) return void(status = -41);
  if (beta > numlb::kPiSingle / 12.0f) status = 3;
  // h / t is the axial shift from the eccentric brace origin to the chord wall. Near 90 degrees h
  // is set to 0, so the shift vanishes and the pole of the tangent is avoided.
  auto lean = [&](float th, float em, float& h, float& t) {
    h = dc / 2.0f - em;
    if (numlb::kPiSingle / 2.0f - 0.0001f < th && th < numlb::kPiSingle / 2.0f + 0.0001f) {
      t = 100000.0f;
      h = 0.0f;
    } else {
      t = std::tan(th);
    }
  };
  float h1 = 0.0f, h2 = 0.0f, tn1 = 0.0f, tn2 = 0.0f;
  lean(th1, s1.m, h1, tn1);
  lean(th2, s2.m, h2, tn2);
  const float q1 = d1 / 2.0f, q2 = d2 / 2.0f;
  // The larger cosine marks the brace lying further along the chord direction, so the near edges
  // are subtracted in that order. Without eccentricity, a chord of 1000 and braces of 400 at 60
  // and 120 degrees give 2 * (288.7 - 230.9), about 115.5.
  if (c1 > c2)
    gap[0] = s1.ax + h1 / tn1 - q1 / std::sin(th1) - s2.ax - h2 / tn2 - q2 / std::sin(th2);
  else
    gap[0] = -s1.ax - h1 / tn1 - q1 / std::sin(th1) + s2.ax + h2 / tn2 - q2 / std::sin(th2);
  if (!(gap[0] < 0.0f)) return;
  gap[1] = std::min(t1, t2);
  const bool tEqual = std::fabs(t1 - t2) < t1 / 10000.0f;
  const bool dEqual = std::fabs(d1 - d2) < d1 / 10000.0f;
  gap[6] = 1.0f;
  // Thickness decides first, then diameter, then the steeper angle, with equality going to 0.5.
  // Thicknesses 12 and 16 give 0.5 whatever the diameters.
  if ((!tEqual && t2 > t1) || (tEqual && !dEqual && d2 > d1) ||
      (tEqual && dEqual && std::sin(th1) >= std::sin(th2)))
    gap[6] = 0.5f;
  std::int32_t st = 0;
  OVLGEO(0.0f, d1, d2, th1, th2, gap, st);
  // The gap itself and gap[6] survive a refusal by OVLGEO; only the derived overlap values are
  // cleared.
  if (st < 0) {
    status = -51;
    std::fill_n(gap.begin() + 1, 4, 0.0f);
  } else if (st > 0) {
    status = 4;
  }
}

}  // namespace kolvanter::access
