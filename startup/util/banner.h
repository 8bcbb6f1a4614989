// Block-letter fonts of the program heading (inside the utility module).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace utilka {

// The family name in large letters: 10 rows.  `wide` draws every column
// twice (the wide layout's letters).
inline constexpr int kBannerRows = 10;
std::array<std::string, kBannerRows> FamilyBanner(bool wide);

// The 7-row glyph of a character (A-Z, 0-9, ".", blank; small letters as
// capitals); an empty view when the font has no glyph for it.
inline constexpr int kGlyphRows = 7;
const std::array<std::string_view, kGlyphRows>* Glyph(char c);

}  // namespace utilka
