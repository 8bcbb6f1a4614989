// The stroke fonts compiled into the kernel (data in krxfnt.cpp, written by
// tools/krxfontgen.py).
//
// Fonts 1 to 7: a stream of signed 16-bit stroke words per font, op = word
// / 4096: 0 end of the glyph or return from a call, 1 call the stroke list
// at (word mod 4096) of the same font, 2 draw to and 3 move to the grid
// point (x, y) = (bits 6..11, bits 0..5).  The glyph point is (x - 10,
// y - 11) in units of which capitals are 21 high.  The glyph index gives a
// start (relative to the font's stroke base) and an advance width per
// glyph; a negative entry -k is national position k (1..12), resolved in
// the national table of the font's family (fonts 1 to 4), variant 1..11.
//
// Font 0, the simple font: a byte stream, two bytes to a word (the even
// byte, counted from 0, in bits 8 to 15), and an entry per code 32..127 and
// 160..255; a negative entry -k selects entry k of a national row.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace krux::fnt {

inline constexpr int kFonts = 7;
inline constexpr int kNationalPositions = 12;
inline constexpr int kVariants = 11;
// Per font 1..7: the highest code and the national family (0 none).
inline constexpr std::array<int, kFonts> kHighest = {255, 255, 255, 255, 127, 241, 127};
inline constexpr std::array<int, kFonts> kFamily = {1, 2, 3, 4, 0, 0, 0};
inline constexpr std::array<int, kFonts> kGlyphs = {192, 192, 192, 192, 96, 162, 96};

extern const std::int32_t kStrokeBase[kFonts];
extern const std::int32_t kGlyphBase[kFonts];
extern const std::int16_t kStrokes[];
extern const std::int16_t kGlyphStart[];
extern const std::int16_t kGlyphWidth[];
// Family f (1..4), variant v (1..11), position k (1..12) at
// ((f - 1) * 11 + v - 1) * 12 + k - 1.
extern const std::int16_t kNationalStart[];
extern const std::int16_t kNationalWidth[];
extern const std::int16_t kSimpleEntry[];
// Variant v, position k at (v - 1) * 12 + k - 1.
extern const std::int16_t kSimpleNational[];
extern const std::int32_t kSimpleBytes[];
extern const int kSimpleByteCount;
extern const int kStrokeCount;

// One point of a decoded glyph in grid units from the character origin:
// pen 1 draw to it, 0 move to it.
struct GlyphPoint {
  int x = 0, y = 0, pen = 0;
};
inline constexpr int kMaxGlyphPoints = 160;

// The points of stroke-font glyph `code` of font 1..7 (national variant 2)
// and its advance in grid units (capitals 21 high).  Returns the number of
// points stored (at most points.size()).
int StrokeGlyph(int font, int code, std::span<GlyphPoint> points, int& advance);
// The points of simple-font glyph `code` (variant 2) on its 4 by 6 grid, each
// reached from the one before it (the first from the origin).  Returns the
// number of points.
int SimpleGlyph(int code, std::span<GlyphPoint> points);
// Entry of a code in the simple font with the national rows resolved
// (KRXSGI), and a byte of its stream (KRXSGB, from 0).
int KRXSGI(int code, int variant);
int KRXSGB(int byte);

}  // namespace krux::fnt
