// Software characters: a text segment drawn by the kernel in its stroke
// fonts, stroke by stroke through the line pipeline, so that text follows
// every size, direction and slant and is clipped like lines.  Font 0, the
// simple font, may go to a device that transforms text itself.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krxfnt.h"

namespace krux {

namespace fnt {

namespace {

// Codes outside the font's range draw glyph 1, the same one code 32 gets. The second subtraction
// closes a gap in the codes: in font 6, 175 gives 144 and 224 gives 145; elsewhere 127 gives 96
// and 160 gives 97. The scanner in krxtxt.cpp turns codes inside these gaps into blanks.
int GlyphNumber(int font, int code) {
  if (code < 32 || code > kHighest[static_cast<std::size_t>(font - 1)]) return 1;
  if (font == 6) return code < 176 ? code - 31 : code - 79;
  return code < 128 ? code - 31 : code - 63;
}

// Decodes a four-bit coordinate: 0 to 10 stand for themselves, 11 to 15 become -1 to -5.
int SimpleValue(int b) {
  const int v = b & 15;
  return v <= 10 ? v : 10 - v;
}

}  // namespace

// Interprets the font's stroke words from the glyph's start until a return at depth zero, and
// answers the number of points stored. Points beyond the span are dropped, but advance is set all
// the same; an unknown font gives no points and advance 0.
int StrokeGlyph(int font, int code, std::span<GlyphPoint> points, int& advance) {
  advance = 0;
  if (font < 1 || font > kFonts) return 0;
  const auto f = static_cast<std::size_t>(font - 1);
  const int g = GlyphNumber(font, code);
  const int entry = kGlyphBase[f] + g - 1;
  int start = kGlyphStart[entry];
  int width = kGlyphWidth[entry];
  // A negative start is a one-based position in the national table, whose rows are ordered by
  // family and then variant. The row used here is that of variant 2.
  if (start < 0 && kFamily[f] > 0) {
    const int k = -start;
    const int at = ((kFamily[f] - 1) * kVariants + 2 - 1) * kNationalPositions + k - 1;
    start = kNationalStart[at];
    width = kNationalWidth[at];
  }
  advance = width;
  const int base = kStrokeBase[f];
  std::array<int, 4> stack{};
  int depth = 0, i = start, n = 0;
  // The guard bounds the walk even if the words call each other in a circle.
  for (int guard = 0; guard < 4096; ++guard) {
    const int index = base + i;
    if (index < 0 || index >= kStrokeCount) break;
    const int w = kStrokes[index];
    const int op = w / 4096;
    if (op == 0) {
      if (depth == 0) break;
      i = stack[static_cast<std::size_t>(--depth)];
      continue;
    }
    // A call: the index after this word is stacked and the walk goes on at the low twelve bits,
    // relative to the font's base. A fifth nested call ends the glyph.
    if (op == 1) {
      if (depth == static_cast<int>(stack.size())) break;
      stack[static_cast<std::size_t>(depth++)] = i + 1;
      i = w % 4096;
      continue;
    }
    if (n < static_cast<int>(points.size())) {
      // Unpacks x from bits 6 to 11 and y from bits 0 to 5. Word 9172 has op 2, x 15 - 10 = 5 and
      // y 20 - 11 = 9, so it draws to (5, 9); a higher op moves there with the pen up.
      points[static_cast<std::size_t>(n++)] = {((w >> 6) & 63) - 10, (w & 63) - 11, op == 2 ? 1 : 0};
    }
    ++i;
  }
  return n;
}

// Two bytes share a word, the high one first. An index outside the table reads as 0, which
// SimpleGlyph takes as a return, so a stray address ends the walk.
int KRXSGB(int byte) {
  if (byte < 0 || byte >= kSimpleByteCount) return 0;
  const int w = kSimpleBytes[byte / 2];
  return byte % 2 == 0 ? (w >> 8) & 255 : w & 255;
}

// Answers the byte index where a simple glyph starts. Codes from 128 move down by 32, so 160 lands
// at 128, right after 127; the clamp then makes 255 use the last entry, 223. A negative entry
// selects a one-based national position in the variant's row.
int KRXSGI(int code, int variant) {
  if (code < 32) code = 32;
  if (code >= 128) code -= 32;
  code = std::clamp(code, 32, 223);
  const int e = kSimpleEntry[code - 32];
  if (e >= 0) return e;
  if (variant < 1 || variant > kVariants) variant = 2;
  return kSimpleNational[(variant - 1) * kNationalPositions + (-e) - 1];
}

int SimpleGlyph(int code, std::span<GlyphPoint> points) {
  int at = KRXSGI(code, 2);
  std::array<int, 4> stack{};
  // x and y live across the loop because a one-byte step changes one of them and keeps the other.
  int depth = 0, x = 0, y = 0, n = 0;
  for (int guard = 0; guard < 4096; ++guard) {
    const int b = KRXSGB(at);
    const int t = b / 32;
    if (b < 32) {
      if (depth == 0) break;
      at = stack[static_cast<std::size_t>(--depth)];
      continue;
    }
    // A call takes two bytes, a twelve-bit address with its high four bits first: 129, 32 goes to
    // 1 * 256 + 32 = 288. The return address therefore skips both.
    if (t >= 4) {
      if (depth == static_cast<int>(stack.size())) break;
      stack[static_cast<std::size_t>(depth++)] = at + 2;
      at = (b & 15) * 256 + KRXSGB(at + 1);
      continue;
    }
    // Bit 16 of the first byte is the pen in all three point forms. Byte 52 is form 1 with x = 4
    // and the pen down.
    if (t == 1) {
      x = SimpleValue(b);
      at += 1;
    } else if (t == 2) {
      y = SimpleValue(b);
      at += 1;
    } else {
      y = SimpleValue(b);
      x = SimpleValue(KRXSGB(at + 1));
      at += 2;
    }
    if (n < static_cast<int>(points.size())) points[static_cast<std::size_t>(n++)] = {x, y, (b & 16) != 0 ? 1 : 0};
  }
  return n;
}

}  // namespace fnt

namespace {

KrxText& T() { return krxcom.txt; }

// A grid offset of a glyph as a vector in user coordinates.
std::array<float, 2> Offset(float gx, float gy, float ux, float uy) {
  const KrxText& t = T();
  const float Y = gy * uy;
  // The slant shears along the baseline in proportion to height and comes before the rotation by
  // (ex, ey), so slanted text keeps its shape at any angle.
  const float X = gx * ux + t.slant * Y;
  return {t.ex * X - t.ey * Y, t.ey * X + t.ex * Y};
}

// KRXGLY: the scaled points of a stroke-font glyph and its advance.
int KRXGLY(int code, bool advanceOnly, std::span<std::array<float, 3>> pts, float& advance) {
  const KrxText& t = T();
  std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> g{};
  int width = 0;
  const int n = fnt::StrokeGlyph(t.softFont, code, g, width);
  // A glyph 21 grid units wide advances one full character width; one of 14 units advances two
  // thirds of it.
  advance = t.width * static_cast<float>(width) / 21.0f;
  if (advanceOnly) return 0;
  // Dividing by 0.7 makes a body ratio of 0.7 give the same horizontal scale as the advance.
  const float ux = t.width * t.bodyRatio / 21.0f / 0.7f, uy = t.height * t.capRatio / 21.0f;
  const int m = std::min(n, static_cast<int>(pts.size()));
  for (int i = 0; i < m; ++i) {
    const auto o = Offset(static_cast<float>(g[static_cast<std::size_t>(i)].x),
                          static_cast<float>(g[static_cast<std::size_t>(i)].y), ux, uy);
    pts[static_cast<std::size_t>(i)] = {o[0], o[1], static_cast<float>(g[static_cast<std::size_t>(i)].pen)};
  }
  return m;
}

void KRXTSF() {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const std::array<float, 3> start = k.lin.current;
  std::array<std::array<float, 3>, fnt::kMaxGlyphPoints> pts{};
  float total = 0.0f;
  for (int i = 0; i < t.segCount; ++i) {
    float a = 0.0f;
    const int n = KRXGLY(t.seg[static_cast<std::size_t>(i)], false, pts, a);
    float px = 0.0f, py = 0.0f;
    for (int j = 0; j < n; ++j) {
      const auto& p = pts[static_cast<std::size_t>(j)];
      // Glyph points are offsets from the glyph's origin, while KRXSTV wants steps, so the
      // previous point is subtracted.
      KRXSTV(p[0] - px, p[1] - py, static_cast<int>(p[2]));
      px = p[0];
      py = p[1];
    }
    // A pen-up step from the last point to the next glyph's origin; px and py can then restart at
    // zero.
    KRXSTV(a * t.ex - px, a * t.ey - py, 0);
    total += a;
  }
  // KRXSTV does not add its step to lin.current as KRXSTP does, so the position is set once here
  // from the summed advances.
  k.lin.current = {start[0] + total * t.ex, start[1] + total * t.ey, start[2]};
}

// KRXSGL: one simple-font glyph from the current point; answers the offset
// of its last point from the origin.
std::array<float, 2> KRXSGL(int code) {
  const KrxText& t = T();
  std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> g{};
  const int n = fnt::SimpleGlyph(code, g);
  // The simple font's grid counts 4 units to the body width and 6 to the capital height.
  const float ux = t.width * t.bodyRatio / 4.0f, uy = t.height * t.capRatio / 6.0f;
  std::array<float, 2> prev{0.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    const auto o = Offset(static_cast<float>(g[static_cast<std::size_t>(i)].x),
                          static_cast<float>(g[static_cast<std::size_t>(i)].y), ux, uy);
    KRXSTV(o[0] - prev[0], o[1] - prev[1], g[static_cast<std::size_t>(i)].pen);
    prev = o;
  }
  return prev;
}

void SimpleFont(const std::array<float, 2>& advance) {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const std::array<float, 3> start = k.lin.current;
  for (int i = 0; i < t.segCount; ++i) {
    const auto last = KRXSGL(t.seg[static_cast<std::size_t>(i)]);
    // A glyph without points returned (0, 0), so this becomes a step of one whole character width.
    KRXSTV(t.width * t.ex - last[0], t.width * t.ey - last[1], 0);
  }
  k.lin.current = {start[0] + advance[0], start[1] + advance[1], start[2]};
}

// Font 0 as device text under a character transformation.
void TransformedText(const std::array<float, 2>& advance, const std::array<float, 2>& up) {
  KrxCom& k = krxcom;
  KrxText& t = T();
  KrxSendPendingProportions();
  // Device text starts at the device's own position, so an outstanding move has to go out first,
  // divided by its fourth coordinate.
  if (k.lin.moveNeeded) {
    const auto& p = k.lin.prev;
    const float w = p[3] != 0.0f ? p[3] : 1.0f;
    const std::int32_t words[3] = {std::bit_cast<std::int32_t>(p[0] / w), std::bit_cast<std::int32_t>(p[1] / w),
                                   std::bit_cast<std::int32_t>(p[2] / w)};
    KRXCMA(5, 1, words, 3);
    k.lin.moveNeeded = false;
  }
  if (k.lin.deviceLtype != 1) {
    KRXCMC(8, 1, 1);
    k.lin.deviceLtype = 1;
  }
  Matrix c = kIdentity;
  // The first matrix row carries one character width along the baseline, the second the up vector
  // with height and slant. The current transformation is then combined with it.
  c[0] = t.width * t.ex;
  c[1] = t.width * t.ey;
  c[4] = up[0];
  c[5] = up[1];
  if (k.trn.on) {
    Matrix m{};
    KRXMUL(k.trn.m, c, m);
    c = m;
  }
  std::array<std::int32_t, 16> words{};
  for (std::size_t i = 0; i < 16; ++i) words[i] = std::bit_cast<std::int32_t>(c[i]);
  KRXCMA(4, 12, words, 16);
  KrxCommand& cmd = k.cmd;
  const int n = t.segCount;
  for (int j = 0; j < (n + 1) / 2; ++j) {
    const int a = t.seg[static_cast<std::size_t>(2 * j)];
    const int b = 2 * j + 1 < n ? t.seg[static_cast<std::size_t>(2 * j + 1)] : 0;
    cmd.w(2 + j) = (a & 255) * 256 + (b & 255);
  }
  // Three characters fill two words, the last low byte being 0; the header is 3 * 256 + 32 + 7 =
  // 807 and the length 3.
  cmd.w(1) = n * 256 + 2 * 16 + 7;
  cmd.length = (n + 1) / 2 + 1;
  KRXOUT();
  KRXCMC(4, 14, 0);
  // The characters went out without passing through the line pipeline, so a pen-up step carries
  // its position over the whole advance.
  KRXSTP(advance[0], advance[1]);
}

}  // namespace

// Hardware characters and font 0 have a fixed pitch; stroke fonts are proportional and need the
// advance of each glyph in the segment.
float KRXTWD() {
  const KrxText& t = T();
  if (t.software == 0 || t.softFont == 0) return static_cast<float>(t.segCount) * t.width;
  float total = 0.0f;
  std::array<std::array<float, 3>, 1> none{};
  for (int i = 0; i < t.segCount; ++i) {
    float a = 0.0f;
    KRXGLY(t.seg[static_cast<std::size_t>(i)], true, none, a);
    total += a;
  }
  return total;
}

void KRXTSW() {
  KrxCom& k = krxcom;
  KrxText& t = T();
  std::array<float, 2> advance{}, up{};
  const int code = KRXTBX(2, advance, up);
  const bool clip = k.win.clip;
  if (t.softFont >= 1) {
    // Text wholly inside needs no clipping stroke by stroke, so the switch is off while drawing
    // and restored afterwards.
    if (code == 0) k.win.clip = false;
    KRXTSF();
    k.win.clip = clip;
    return;
  }
  if (clip) {
    // Text wholly outside just moves the position. The clip switch has not been touched yet, so
    // nothing needs restoring.
    if (code == 4) {
      KRXSTP(advance[0], advance[1]);
      return;
    }
    if (code == 0) k.win.clip = false;
  }
  const bool device = (k.dev.current().feature & 2) != 0;
  // The device gets the text only if no part of it needs clipping; a segment that may cross an
  // edge is drawn in strokes. The test uses the saved clip, since the live switch may just have
  // been cleared.
  if (t.segCount > 2 && device && (code == 0 || !clip)) {
    TransformedText(advance, up);
  } else {
    SimpleFont(advance);
  }
  k.win.clip = clip;
}

}  // namespace krux
