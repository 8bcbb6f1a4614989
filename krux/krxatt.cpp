// Attributes, markers and colour tables.  Devices with a colour table
// (capability bit 0) take colour indexes and definitions as they are;
// fixed-colour devices get a colour level through the slot's colour map of
// indexes 0..7.
#include <bit>
#include <cmath>
#include <vector>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

// Sets, applies and reports the colour and marker state in krxcom. COTRGB and COTHLS pass through
// KRXCTB, which checks each colour, scales it to 0..255 and either sends it to a device with a
// colour table or reduces it to a level kept for the current slot. Such a level reaches the device
// only when COTIND picks it. MSIZE likewise just notes the size, and the next visible MARKER sends
// it.
constexpr int kMaxIndex = 32767;
constexpr int kTriples = 39;

bool HasColourTable() { return (krxcom.dev.current().capability & 1) != 0; }

// A real inside [low, high] passes; any other is error 11 with the value
// -9999.
float KRXRRG(float value, float low, float high) {
  // Written as a negated test so that a NaN, which fails both comparisons, is refused too.
  if (!(value >= low && value <= high)) KRXERR(113, -9999);
  return value;
}

// One turn either way is enough, as KRXHLS passes hues from -120 to 480. The value climbs from m1
// to m2 over 0 to 60, stays to 180 and falls back by 240; 360 is not wrapped but yields m1, as 0
// does.
float KRXHUE(float a, float m1, float m2) {
  if (a > 360.0f) a -= 360.0f;
  if (a < 0.0f) a += 360.0f;
  if (a < 60.0f) return m1 + (m2 - m1) * a / 60.0f;
  if (a < 180.0f) return m2;
  if (a < 240.0f) return m1 + (m2 - m1) * (240.0f - a) / 60.0f;
  return m1;
}

// Replaces hue, lightness and saturation by red, green and blue in place, so the results wait in
// locals until h has been read three times. Hue 0, lightness 0.5 and saturation 1 give m2 = 1 and
// m1 = 0, hence 1, 0, 0: pure red.
void KRXHLS(float& h, float& l, float& s) {
  const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  if (s < 1.0e-8f) {
    h = l;
    s = l;
    return;
  }
  const float r = KRXHUE(h + 120.0f, m1, m2);
  const float g = KRXHUE(h, m1, m2);
  const float b = KRXHUE(h - 120.0f, m1, m2);
  h = r;
  l = g;
  s = b;
}

struct Level {
  int level, r, g, b;
};
constexpr Level kLevels[] = {{100, 0, 0, 0},     {0, 255, 255, 255}, {10, 255, 0, 255},
                             {20, 0, 0, 255},     {30, 0, 255, 0},    {40, 255, 255, 0},
                             {50, 255, 127, 0},   {60, 255, 0, 0},    {70, 0, 255, 255}};

// Green has a middle step because one listed colour needs it: 200, 100, 50 becomes 255, 127, 0 and
// level 50. The other mixes with green 127 are not in the table and get 0, the level of white.
int KRXFXC(int r, int g, int b) {
  r = r < 128 ? 0 : 255;
  b = b < 128 ? 0 : 255;
  g = g < 64 ? 0 : g < 192 ? 127 : 255;
  for (const Level& l : kLevels) {
    if (l.r == r && l.g == g && l.b == b) return l.level;
  }
  return 0;
}

void KRXCTB(int first, std::span<const float> a1, std::span<const float> a2,
            std::span<const float> a3, int n, int kind) {
  KrxCom& k = krxcom;
  k.err.argument = 1;
  first = KRXRNG(first, 0, kMaxIndex);
  k.err.argument = 5;
  n = KRXRNG(n, 1, kMaxIndex - first);
  // The arrays must hold the n entries they are said to hold.
  const std::size_t held = std::min({a1.size(), a2.size(), a3.size()});
  if (static_cast<std::size_t>(n) > held) KRXRNG(n, 1, static_cast<int>(held));
  const bool table = HasColourTable();
  std::vector<std::int32_t> args;
  for (int e = 0; e < n; ++e) {
    const auto u = static_cast<std::size_t>(e);
    k.err.argument = 3;
    float c2 = KRXRRG(a2[u], 0.0f, 1.0f);
    k.err.argument = 4;
    float c3 = KRXRRG(a3[u], 0.0f, 1.0f);
    k.err.argument = 2;
    float c1 = KRXRRG(a1[u], 0.0f, kind == 1 ? 1.0f : 360.0f);
    if (kind == 2) KRXHLS(c1, c2, c3);
    const int r = static_cast<int>(std::trunc(255.0f * c1));
    const int g = static_cast<int>(std::trunc(255.0f * c2));
    const int b = static_cast<int>(std::trunc(255.0f * c3));
    if (table) {
      // Each command opens with the index of its own first colour: 50 colours from index 10 go as
      // index 10 with 39 triples, then index 49 with 11.
      if (args.empty()) args.push_back(first + e);
      args.insert(args.end(), {r, g, b});
      if (args.size() == 1 + 3 * kTriples || e == n - 1) {
        KRXCMA(11, 1, args, static_cast<int>(args.size()));
        args.clear();
      }
    } else if (first + e <= 7) {
      k.dev.current().levels[static_cast<std::size_t>(first + e)] = KRXFXC(r, g, b);
    }
  }
}

}  // namespace

void COTIND(int index) {
  if (!KRXCHK(200, ClassOf(200))) return;
  krxcom.err.argument = 1;
  index = KRXRNG(index, 0, kMaxIndex);
  if (HasColourTable()) {
    const std::int32_t arg[1] = {index};
    KRXCMA(11, 0, arg, 1);
  } else {
    // The level map ends at index 7; a higher index counts as 1, and 1 is what DATATR then
    // reports.
    if (index > 7) index = 1;
    KRXCMC(8, 3, krxcom.dev.current().levels[static_cast<std::size_t>(index)]);
  }
  krxcom.colourIndex = index;
}

void COTRGB(int first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, int n) {
  if (!KRXCHK(201, ClassOf(201))) return;
  KRXCTB(first, red, green, blue, n, 1);
}

void COTHLS(int first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, int n) {
  if (!KRXCHK(202, ClassOf(202))) return;
  KRXCTB(first, hue, lightness, saturation, n, 2);
}

void MSIZE(float size) {
  if (!KRXCHK(198, ClassOf(198))) return;
  if (!(size >= 0.0f)) {
    krxcom.err.argument = 1;
    KRXERR(112, -1);
    return;
  }
  krxcom.att.markerSize = size;
  krxcom.att.sendSize = true;
}

void MARKER(int type) {
  if (!KRXCHK(146, ClassOf(146))) return;
  KrxCom& k = krxcom;
  k.err.argument = 1;
  type = KRXRNG(type, 0, 255);
  const std::array<float, 4>& p = k.lin.prev;
  const std::array<float, 3> point = {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
  if (k.win.clip) {
    if (k.win.dim != 2 && p[3] < 1.0e-6f) return;
    // A clipped marker returns before the size and the move are sent, so both stay pending for the
    // next one that shows.
    if (KRXOCD(point) != 0) return;
  }
  if (k.att.sendSize) {
    const std::int32_t arg[1] = {std::bit_cast<std::int32_t>(k.att.markerSize)};
    KRXCMA(4, 6, arg, 1);
    k.att.sendSize = false;
  }
  if (k.lin.moveNeeded) {
    KrxSendPoint(1, point);
    k.lin.moveNeeded = false;
  }
  KRXCMC(8, 0, type);
}

void DATMAR(float& size) {
  if (!KRXCHK(318, ClassOf(318))) return;
  size = krxcom.att.markerSize;
}

void DATATR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  if (!KRXCHK(310, ClassOf(310))) return;
  KrxCom& k = krxcom;
  k.err.argument = 2;
  ni = KRXRNG(ni, 0, 10000);
  k.err.argument = 4;
  nr = KRXRNG(nr, 0, 10000);
  const std::array<std::int32_t, 5> values = {k.att.ints[0], k.att.ints[1], k.att.ints[2],
                                              k.att.ints[3], k.colourIndex};
  // Five values exist, so asking for 8 fills at most five and leaves the rest untouched.
  const std::size_t nInts = std::min({static_cast<std::size_t>(ni), values.size(), ints.size()});
  std::copy_n(values.begin(), nInts, ints.begin());
  if (nr >= 1 && !reals.empty()) reals[0] = k.att.real;
  // The width is held in tenths: 25 comes back as 2.5.
  if (nr >= 2 && reals.size() >= 2) reals[1] = static_cast<float>(k.lin.width) / 10.0f;
}

void DATCIR(std::int32_t& first, std::int32_t& second) {
  if (!KRXCHK(311, ClassOf(311))) return;
  first = krxcom.att.cir[0];
  second = krxcom.att.cir[1];
}

}  // namespace krux
