// Stress-point tables of the section types: the points' names and their
// (y, z) coordinates from the centroid, and which points the code checks
// and the fatigue runs use.  All arithmetic is single precision in the
// order of the formulas, so that stored tables do not change.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/session.h"
#include "numlib/numlb.h"
#include "numlib/sepro.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::access {
namespace {

// N points named 1..N, right-justified in two characters of each name.
void Name(std::int32_t& n, std::int32_t count, ds::DsTexts names) {
  // N is the full count even when NAMES has room for fewer, since the loop below stops at the
  // first slot that does not fit.
  n = count;
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::size_t at = static_cast<std::size_t>((i - 1) * names.len);
    if (at + static_cast<std::size_t>(names.len) > names.chars.size()) break;
    std::span<char> nm = names.chars.subspan(at, static_cast<std::size_t>(names.len));
    std::fill(nm.begin(), nm.end(), ' ');
    INTTXT(i, nm, std::min<int>(2, names.len));
  }
}

// Points count from 1 and take two floats each, so point 3 fills c[4] and c[5]. A point whose pair
// does not fit is dropped whole.
void Set(std::span<float> c, int point, float y, float z) {
  const std::size_t at = static_cast<std::size_t>(2 * (point - 1));
  if (at + 1 >= c.size()) return;
  c[at] = y;
  c[at + 1] = z;
}

// K counts from 1, as in the value lists of the sections; a value beyond the end reads as 0.
float G(std::span<const float> g, int k) {
  return static_cast<std::size_t>(k) <= g.size() ? g[static_cast<std::size_t>(k - 1)] : 0.0f;
}

}  // namespace

// The points run round the box from the right web at centroid height, up, across the top to the
// left, down, and back along the bottom. HSPACT picks points by these numbers, so the order must
// stay in step with it.
void HSPBOX(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 16, names);
  std::int32_t flag = 0;
  setlb::DAGEIC("EXTREME FIBRE", flag);
  const float HZ = G(geo, 1), TY = G(geo, 2), TB = G(geo, 3), TT = G(geo, 4), BY = G(geo, 5);
  const float hw = HZ - TT - TB;
  const float A = TT * BY + 2.0f * TY * hw + TB * BY;
  // Height of the centroid above the bottom face, from the area moments of top plate, two webs and
  // bottom plate. With HZ = 100, BY = 50, TY = 5 and both plates 10 thick, A = 1800 and zc = 50.
  const float zc = (TT * BY * (HZ - TT / 2.0f) + 2.0f * TY * hw * (TB + hw / 2.0f) +
                    TB * BY * (TB / 2.0f)) / A;
  // AT and AB reach from the centroid to the inner faces of the plates, DT and DB to the plates'
  // mid-thickness; in the example above 40, 40, 45 and 45.
  const float at = hw + TB - zc;
  const float ab = hw - at;
  const float db = zc - TB / 2.0f;
  const float dt = at + TT / 2.0f;
  const float w = (BY - TY) / 2.0f;
  const float wi = w - TY / 2.0f;
  // Without the setting the points lie on the plates' centre lines; with it they move out by half
  // a thickness to the outer faces. The example's corner goes from (22.5, 45) to (25, 50).
  float wo = w, zt = dt, zb = -db;
  if (flag != 0) {
    wo = w + TY / 2.0f;
    zt = dt + TT / 2.0f;
    zb = -db - TB / 2.0f;
  }
  Set(c, 1, wo, 0.0f);
  Set(c, 2, wo, at);
  Set(c, 3, wo, zt);
  Set(c, 4, wi, zt);
  Set(c, 5, 0.0f, zt);
  Set(c, 6, -wi, zt);
  Set(c, 7, -wo, zt);
  Set(c, 8, -wo, at);
  Set(c, 9, -wo, 0.0f);
  Set(c, 10, -wo, -ab);
  Set(c, 11, -wo, zb);
  Set(c, 12, -wi, zb);
  Set(c, 13, 0.0f, zb);
  Set(c, 14, wi, zb);
  Set(c, 15, wo, zb);
  Set(c, 16, wo, -ab);
}

// The points follow the centre line from the tip of the lower flange, up the web, to the tip of
// the upper one.
void HSPCHN(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 11, names);
  const int K = static_cast<int>(std::lround(G(geo, 8)));
  const float HZ = G(geo, 1), TY = G(geo, 2), BY = G(geo, 3), TZ = G(geo, 4);
  const float hw = HZ - 2.0f * TZ;
  const float A = 2.0f * TZ * BY + hw * TY;
  // Distance of the centroid from the back of the web. For HZ = 100, BY = 50 and thicknesses of 10
  // it is 58000 / 3600 = 16.11, which puts the web's centre line at y = -11.11.
  const float yc = (2.0f * TZ * BY * BY + hw * TY * TY) / (2.0f * A);
  const float a = HZ / 2.0f - TZ;
  const float e = a + TZ / 2.0f;
  const float f = yc - TY;
  const float g = BY - yc;
  const float m = f + TY / 2.0f;
  Set(c, 1, g, -e);
  Set(c, 2, 0.0f, -e);
  Set(c, 3, -f, -e);
  Set(c, 4, -m, -e);
  Set(c, 5, -m, -a);
  Set(c, 6, -m, 0.0f);
  Set(c, 7, -m, a);
  Set(c, 8, -m, e);
  Set(c, 9, -f, e);
  Set(c, 10, 0.0f, e);
  Set(c, 11, g, e);
  // A value 8 of 1 mirrors the section: the even indices hold y and change sign, z stays.
  if (K == 1)
    for (int i = 0; i < 11 && static_cast<std::size_t>(2 * i) < c.size(); ++i)
      c[static_cast<std::size_t>(2 * i)] = -c[static_cast<std::size_t>(2 * i)];
}

void HSPIOR(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 13, names);
  const float HZ = G(geo, 1), TY = G(geo, 2), BT = G(geo, 3), TT = G(geo, 4), BB = G(geo, 5),
              TB = G(geo, 6);
  const float hw = HZ - TT - TB;
  const float A = TT * BT + TY * hw + TB * BB;
  // Unequal flanges shift the centroid. With HZ = 100, BT = 40, BB = 80 and all thicknesses 10, zc
  // = 82000 / 2000 = 41, so dt = 54 and db = 36.
  const float zc =
      (TT * BT * (HZ - TT / 2.0f) + TY * hw * (TB + hw / 2.0f) + TB * BB * (TB / 2.0f)) / A;
  const float at = hw + TB - zc;
  const float ab = hw - at;
  const float db = ab + TB / 2.0f;
  const float dt = at + TT / 2.0f;
  Set(c, 1, BT / 2.0f, dt);
  Set(c, 2, 0.0f, dt);
  Set(c, 3, -BT / 2.0f, dt);
  Set(c, 4, 0.0f, at);
  Set(c, 5, 0.0f, 0.0f);
  Set(c, 6, 0.0f, -ab);
  Set(c, 7, BB / 2.0f, -db);
  Set(c, 8, 0.0f, -db);
  Set(c, 9, -BB / 2.0f, -db);
  // Points 1 to 9 lie on the centre lines; the last four are the outer corners of the flanges,
  // half a thickness further out.
  Set(c, 10, BT / 2.0f, dt + TT / 2.0f);
  Set(c, 11, -BT / 2.0f, dt + TT / 2.0f);
  Set(c, 12, BB / 2.0f, -db - TB / 2.0f);
  Set(c, 13, -BB / 2.0f, -db - TB / 2.0f);
}

// The flange lies at the bottom and the web rises from its end; the points run from the flange tip
// to the top of the web.
void HSPLSC(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 9, names);
  const int K = static_cast<int>(G(geo, 7));
  const float HZ = G(geo, 1), TY = G(geo, 2), BY = G(geo, 3), TZ = G(geo, 4);
  const float hw = HZ - TZ;
  const float A = TZ * BY + TY * hw;
  const float zc = (TY * hw * (TZ + hw / 2.0f) + TZ * BY * (TZ / 2.0f)) / A;
  const float yc = (hw * TY * TY + TZ * BY * BY) / (2.0f * A);
  const float t = hw + TZ - zc;
  const float u = hw - t;
  const float f = yc - TY;
  const float g = BY - yc;
  const float m = f + TY / 2.0f;
  const float d = zc - TZ / 2.0f;
  Set(c, 1, g, -d);
  Set(c, 2, g / 2.0f, -d);
  Set(c, 3, 0.0f, -d);
  Set(c, 4, -f, -d);
  Set(c, 5, -m, -d);
  Set(c, 6, -m, -u);
  Set(c, 7, -m, 0.0f);
  Set(c, 8, -m, (TZ + hw / 2.0f) - zc);
  Set(c, 9, -m, t);
  // Mirrors y as for the channel. Point 3 is left out because its y is zero and a change of sign
  // would only make it -0.0.
  if (K == 1)
    for (int i = 0; i < 9 && static_cast<std::size_t>(2 * i) < c.size(); ++i)
      if (i != 2) c[static_cast<std::size_t>(2 * i)] = -c[static_cast<std::size_t>(2 * i)];
}

void HSPPIP(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  static constexpr float kCos[24] = {1.0f,       0.9659258f,  0.8660254f,  0.7071068f, 0.5f,
                                     0.258819f,  0.0f,        -0.258819f,  -0.5f,      -0.7071068f,
                                     -0.8660254f, -0.9659258f, -1.0f,      -0.9659258f, -0.8660254f,
                                     -0.7071068f, -0.5f,      -0.258819f,  0.0f,        0.258819f,
                                     0.5f,       0.7071068f,  0.8660254f,  0.9659258f};
  Name(n, 24, names);
  const float r = G(geo, 2) / 2.0f;
  for (int i = 0; i < 24; ++i) {
    const float cs = kCos[i];
    // The table has steps of 15 degrees, so 18 entries on is 270 degrees, the same as 90 back. For
    // i = 6 the index wraps to 0 and the sine is 1.
    const float sn = kCos[(i + 18) % 24];  // sin(a) = cos(a - 90 degrees)
    Set(c, i + 1, r * cs, r * sn);
  }
}

void HSPUSY(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 9, names);
  float prop[20] = {};
  float g10[10] = {};
  for (int k = 1; k <= 10; ++k) g10[k - 1] = G(geo, k);
  // The span starts at prop[1], so that prop[k] is the k-th property. The centroid comes from
  // SPUSYI here, not from a formula of this routine.
  sepro::SPUSYI(g10, std::span<float>(prop + 1, 19));
  const float yc = prop[15], zc = prop[16];
  const float HZ = G(geo, 1), BT = G(geo, 3), B1 = G(geo, 4), TT = G(geo, 5), BB = G(geo, 6),
              B2 = G(geo, 7), TB = G(geo, 8);
  // The web's y position, B2 in from the right edge of the bottom flange. With BB = 80, B2 = 30
  // and yc = 45 it is 5; B1 = 20 and BT = 50 then put the top flange's edges at 25 and -25.
  const float yw = BB - B2 - yc;
  const float tm = HZ - zc - TT / 2.0f;
  const float bm = TB / 2.0f - zc;
  Set(c, 1, yw + B1, tm);
  Set(c, 2, yw, tm);
  Set(c, 3, yw + B1 - BT, tm);
  Set(c, 4, yw, tm - TT / 2.0f);
  Set(c, 5, yw, 0.0f);
  Set(c, 6, yw, TB - zc);
  Set(c, 7, BB - yc, bm);
  Set(c, 8, BB - yc - B2, bm);
  Set(c, 9, -yc, bm);
}

void HSPBAR(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 9, names);
  const float HZ = G(geo, 1), BT = G(geo, 2), BB = G(geo, 3);
  const float A = BB * HZ / 2.0f + BT * HZ / 2.0f;
  // The trapezoid is split into two triangles with centroids at one and two thirds of the height.
  // BB = 60, BT = 30 and HZ = 90 give zc = 40.
  const float zc = ((BB * HZ / 2.0f) * (HZ / 3.0f) + (BT * HZ / 2.0f) * (2.0f * HZ / 3.0f)) / A;
  // Width at centroid height, interpolated between bottom and top: 46.67 in the same example. It
  // places points 1 and 5 on the sloping sides.
  const float wn = BT * zc / HZ + BB * (HZ - zc) / HZ;
  Set(c, 1, wn / 2.0f, 0.0f);
  Set(c, 2, BT / 2.0f, HZ - zc);
  Set(c, 3, 0.0f, HZ - zc);
  Set(c, 4, -BT / 2.0f, HZ - zc);
  Set(c, 5, -wn / 2.0f, 0.0f);
  Set(c, 6, -BB / 2.0f, -zc);
  Set(c, 7, 0.0f, -zc);
  Set(c, 8, BB / 2.0f, -zc);
  Set(c, 9, 0.0f, 0.0f);
}

// Works from section properties, not dimensions: the points are the corners and mid-sides of a
// rectangle around the centroid.
void HSPGEN(std::span<const float> pro, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 8, names);
  const float eps = numlb::SMCONS(4);
  const float IY = G(pro, 4), IZ = G(pro, 5), WYMIN = G(pro, 8), WZMIN = G(pro, 9);
  // Inertia over section modulus gives the distance to the extreme fibre, 800 / 200 = 4. A modulus
  // near zero gives 0 instead of a division, and the points then fall on the axis.
  const float ey = std::fabs(WZMIN) > eps ? IZ / WZMIN : 0.0f;
  const float ez = std::fabs(WYMIN) > eps ? IY / WYMIN : 0.0f;
  Set(c, 1, ey, ez);
  Set(c, 2, -ey, ez);
  Set(c, 3, -ey, -ez);
  Set(c, 4, ey, -ez);
  Set(c, 5, 0.0f, ez);
  Set(c, 6, -ey, 0.0f);
  Set(c, 7, 0.0f, -ez);
  Set(c, 8, ey, 0.0f);
}

void HSPDOB(std::span<const float> geo, std::int32_t& n, ds::DsTexts names, std::span<float> c) {
  Name(n, 7, names);
  const float eps = numlb::SMCONS(4);
  const float HZ = G(geo, 1), TY = G(geo, 2), BY = G(geo, 3), TT = G(geo, 4), TB = G(geo, 5);
  const float hw = HZ - TT - TB;
  const float A = BY * (TT + TB) + hw * TY;
  // A section with no area to speak of gets zc = 0, which avoids dividing by zero.
  const float zc = A > eps ? (BY * TB * TB / 2.0f + BY * TT * (HZ - TT / 2.0f) +
                              hw * TY * (hw / 2.0f + TB)) / A
                           : 0.0f;
  Set(c, 1, BY / 2.0f, HZ - zc);
  Set(c, 2, 0.0f, HZ - zc);
  Set(c, 3, -BY / 2.0f, HZ - zc);
  Set(c, 4, 0.0f, 0.0f);
  Set(c, 5, BY / 2.0f, -zc);
  Set(c, 6, 0.0f, -zc);
  Set(c, 7, -BY / 2.0f, -zc);
}

// Sets one flag per stress point, 1 for used. A code check starts with every point on and a
// fatigue run with every point off; the branches on the section type then adjust this.
void HSPACT(std::string_view sectyp, std::string_view check, std::int32_t n,
            std::span<std::int32_t> flags) {
  auto set = [&](int i, std::int32_t v) {
    if (i >= 1 && static_cast<std::size_t>(i) <= flags.size())
      flags[static_cast<std::size_t>(i - 1)] = v;
  };
  auto stop = [&](std::string_view line, std::string_view value) {
    notika::MSGPUT("Programming error");
    notika::MSGPUT(line);
    notika::MSGFTX(value);
    notika::MSGPUT("Contact your QUELM representative");
    notika::MSGUSE(0);
    session::SESEND(1);
  };
  const bool code = strlib::EqualFixed(strlib::kNulKept, check, "CODECHECK");
  if (!code && !strlib::EqualFixed(strlib::kNulKept, check, "FATIGUE")) stop("Invalid check $$$$$$$$$$$$$", check);
  for (int i = 1; i <= n; ++i) set(i, code ? 1 : 0);
  // Padding to eight characters lets the type match the literals below, which carry their trailing
  // blanks.
  const std::string t = strlib::Padded(sectyp, 8);
  // Switches points on for fatigue only, so the branches can call it without asking which check is
  // running.
  auto fat = [&](std::initializer_list<int> pts) {
    if (!code)
      for (int p : pts) set(p, 1);
  };
  if (t == "GBEAMG  ") {
    // Here a code check keeps just points 1 to 4, the same ones fatigue uses.
    if (code)
      for (int i = 5; i <= n; ++i) set(i, 0);
    fat({1, 2, 3, 4});
  } else if (t == "GIORHR  " || t == "GUSYI   ") {
    fat({1, 3, 7, 9});
  } else if (t == "GCHANR  ") {
    fat({1, 3, 9, 11});
  } else if (t == "GBOX    ") {
    // In the numbering of HSPBOX these are the four corners.
    fat({3, 7, 11, 15});
  } else if (t == "GBARM   ") {
    fat({2, 4, 6, 8});
  } else if (t == "GTONP   " || t == "GLSECR  ") {
  } else if (t == "GDOBO   ") {
    fat({1, 3, 5, 7});
  } else if (t == "GPIPE   ") {
    // Takes every third point: of 24 these are 1, 4, 7 up to 22, eight points 45 degrees apart.
    if (!code)
      for (int k = 1; k <= n / 3; ++k) set(3 * k - 2, 1);
  } else {
    stop("Invalid section $$$$$$$$$", sectyp);
  }
}

}  // namespace kolvanter::access
