// The font providers of the layers: the stroke font of the kernel and the
// outline faces rendered with FreeType.
//
// Outline faces: the cell height is the face's ascent plus descent (the
// OS/2 table's Windows ascent and descent, else the font header's), so a
// text of cell 2h is as tall on screen as the same text in the faces these
// stand in for, whose metrics they share.  Glyphs are hinted and rendered
// one bit per pixel: every painted pixel is exactly the colour of the text's
// index, as on a palette screen, and nothing else of the raster changes.
// Character codes are the single-byte Windows Latin-1 set.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#ifdef KV_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>

#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/krxfnt.h"
#include "platform/sys/sys.h"

namespace krux::gfx {

namespace {

// The font turned about the cell's top left: the native point of the text
// point (u along the baseline, v up from it).
struct Turn {
  float ox = 0, oy = 0, ca = 1, sa = 0;
  Turn(int x, int top, int ascent, int escapement) {
    const float a = static_cast<float>(escapement) / 10.0f * 0.017453292f;
    ca = std::cos(a);
    sa = std::sin(a);
    // The baseline's start: the cell's top left plus the ascent, downward
    // in the turned text.
    ox = static_cast<float>(x) + static_cast<float>(ascent) * sa;
    oy = static_cast<float>(top) + static_cast<float>(ascent) * ca;
  }
  Pt at(float u, float v) const {
    return Pt{static_cast<int>(std::lround(ox + u * ca - v * sa)),
              static_cast<int>(std::lround(oy - (u * sa + v * ca)))};
  }
};

// ---- the stroke font -------------------------------------------------------

// The simple font's glyphs sit on a grid 4 wide and 6 high from the
// character's origin: the body takes 0.7 of the advance and the capitals
// half the cell, as the kernel draws the font itself.
class Strokes final : public FontProvider {
 public:
  void select(const FontKey& key) override {
    cell_ = std::clamp(key.cell, 0, kMaxCell);
    escapement_ = key.escapement;
  }
  void release() override { cell_ = 0; }
  int ascent() const override { return static_cast<int>(0.75f * static_cast<float>(cell_)); }
  int width(std::span<const unsigned char> chars) override {
    return static_cast<int>(Advance() * static_cast<float>(chars.size()));
  }
  void draw(Raster& r, int x, int top, std::span<const unsigned char> chars, Rgb c) override {
    if (cell_ < 1) return;
    const Turn turn(x, top, ascent(), escapement_);
    const float ux = 0.7f * Advance() / 4.0f, uy = 0.5f * static_cast<float>(cell_) / 6.0f;
    std::array<fnt::GlyphPoint, fnt::kMaxGlyphPoints> g{};
    std::vector<Pt> run;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const float u0 = static_cast<float>(i) * Advance();
      const int n = fnt::SimpleGlyph(chars[i], g);
      // Each point is reached from the one before it, the first from the
      // character's origin: drawn with the pen down, moved to with it up.
      Pt prev = turn.at(u0, 0);
      run.clear();
      for (int k = 0; k < n; ++k) {
        const fnt::GlyphPoint& q = g[static_cast<std::size_t>(k)];
        const Pt p = turn.at(u0 + static_cast<float>(q.x) * ux, static_cast<float>(q.y) * uy);
        if (q.pen == 0) {
          Stroke(r, run, c);
        } else if (run.empty()) {
          run.push_back(prev);
        }
        if (q.pen != 0) run.push_back(p);
        prev = p;
      }
      Stroke(r, run, c);
    }
  }

 private:
  float Advance() const { return 0.6f * static_cast<float>(cell_); }
  // A stroke paints its end point too.
  static void Stroke(Raster& r, std::vector<Pt>& run, Rgb c) {
    if (run.size() > 1) {
      PaintPolyline(r, run, c, 1, 1);
      r.set(run.back().x, run.back().y, c);
    }
    run.clear();
  }
  int cell_ = 0;
  int escapement_ = 0;
};

// ---- the outline faces -------------------------------------------------------

// Unicode of a byte of the Windows Latin-1 set; the bytes 0x80..0x9f that
// set leaves free stand for themselves.
FT_ULong Unicode(unsigned char b) {
  static constexpr std::uint16_t k80[32] = {
      0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
      0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};
  return b >= 0x80 && b < 0xa0 ? k80[b - 0x80] : b;
}

class Outlines final : public FontProvider {
 public:
  explicit Outlines(const std::array<std::string, kFaces>& files) : files_(files) {}
  Outlines(const Outlines&) = delete;
  Outlines& operator=(const Outlines&) = delete;
  ~Outlines() override {
    release();
    if (lib_ != nullptr) FT_Done_FreeType(lib_);
  }

  void select(const FontKey& key) override {
    face_ = nullptr;
    ascent_ = 0;
    escapement_ = key.escapement;
    const int cell = std::clamp(key.cell, 0, kMaxCell);
    if (cell < 1) return;
    if (lib_ == nullptr && FT_Init_FreeType(&lib_) != 0) {
      lib_ = nullptr;
      return;
    }
    const std::size_t i = static_cast<std::size_t>(FaceOfFont(key.font));
    FT_Face& f = faces_[i];
    if (f == nullptr && FT_New_Face(lib_, files_[i].c_str(), 0, &f) != 0) {
      f = nullptr;
      return;
    }
    long up = f->ascender, down = -f->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
      up = os2->usWinAscent;
      down = os2->usWinDescent;
    }
    const long full = up + down;
    if (full <= 0 || f->units_per_EM == 0) return;
    const auto em = static_cast<FT_F26Dot6>(std::lround(64.0 * cell * f->units_per_EM / static_cast<double>(full)));
    if (FT_Set_Char_Size(f, 0, em, 72, 72) != 0) return;
    ascent_ = static_cast<int>((up * cell + full / 2) / full);
    face_ = f;
  }

  void release() override {
    for (FT_Face& f : faces_) {
      if (f != nullptr) FT_Done_Face(f);
      f = nullptr;
    }
    face_ = nullptr;
    ascent_ = 0;
  }

  int ascent() const override { return ascent_; }

  int width(std::span<const unsigned char> chars) override {
    if (face_ == nullptr) return 0;
    FT_Set_Transform(face_, nullptr, nullptr);
    FT_Pos sum = 0;
    for (const unsigned char ch : chars)
      if (FT_Load_Char(face_, Unicode(ch), FT_LOAD_TARGET_MONO) == 0) sum += face_->glyph->advance.x;
    return static_cast<int>((sum + 32) >> 6);
  }

  void draw(Raster& r, int x, int top, std::span<const unsigned char> chars, Rgb c) override {
    if (face_ == nullptr) return;
    const Turn turn(x, top, ascent_, escapement_);
    const int ox = static_cast<int>(std::lround(turn.ox)), oy = static_cast<int>(std::lround(turn.oy));
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(turn.ca * 65536.0f));
    m.xy = static_cast<FT_Fixed>(std::lround(-turn.sa * 65536.0f));
    m.yx = -m.xy;
    m.yy = m.xx;
    FT_Vector pen{0, 0};
    for (const unsigned char ch : chars) {
      FT_Set_Transform(face_, &m, &pen);
      if (FT_Load_Char(face_, Unicode(ch), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot g = face_->glyph;
      Blit(r, g->bitmap, ox + g->bitmap_left, oy - g->bitmap_top, c);
      pen.x += g->advance.x;
      pen.y += g->advance.y;
    }
    FT_Set_Transform(face_, nullptr, nullptr);
  }

 private:
  static void Blit(Raster& r, const FT_Bitmap& b, int x0, int y0, Rgb c) {
    for (unsigned row = 0; row < b.rows; ++row) {
      const unsigned char* line = b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch;
      for (unsigned col = 0; col < b.width; ++col) {
        const bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col / 8] & (0x80 >> (col % 8))) != 0
                                                           : line[col] >= 128;
        if (on) r.set(x0 + static_cast<int>(col), y0 + static_cast<int>(row), c);
      }
    }
  }

  std::array<std::string, kFaces> files_;
  FT_Library lib_ = nullptr;
  std::array<FT_Face, kFaces> faces_{};
  FT_Face face_ = nullptr;
  int ascent_ = 0;
  int escapement_ = 0;
};

constexpr const char* kFamilies[3] = {"Liberation Mono", "Liberation Sans", "Liberation Serif"};
constexpr const char* kStyles[4] = {"Regular", "Bold", "Italic", "BoldItalic"};

#ifdef KV_HAVE_FONTCONFIG
// The file of a face as fontconfig knows it; empty unless the match is the
// family and style asked for (fontconfig answers its nearest face always).
std::string FontconfigFile(const char* family, bool bold, bool italic) {
  FcPattern* want = FcPatternCreate();
  if (want == nullptr) return {};
  FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(want, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, want, FcMatchPattern);
  FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = FcFontMatch(nullptr, want, &result);
  FcPatternDestroy(want);
  if (got == nullptr) return {};
  std::string file;
  FcChar8* name = nullptr;
  FcChar8* path = nullptr;
  int weight = 0, slant = 0;
  if (FcPatternGetString(got, FC_FAMILY, 0, &name) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(name)) == family &&
      FcPatternGetInteger(got, FC_WEIGHT, 0, &weight) == FcResultMatch && (weight >= FC_WEIGHT_BOLD) == bold &&
      FcPatternGetInteger(got, FC_SLANT, 0, &slant) == FcResultMatch && (slant != FC_SLANT_ROMAN) == italic &&
      FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<const char*>(path);
  FcPatternDestroy(got);
  return file;
}
#endif

}  // namespace

int TextCell(int h) { return 2 * std::clamp(h, 0, kMaxCell / 2); }

int FaceOfFont(int font) {
  if (font < 0 || font > 15) font = 0;
  static constexpr int kFamily[4] = {0, 1, 2, 2};
  const int style = (font / 4) % 2 + (font >= 8 ? 2 : 0);
  return kFamily[font % 4] * 4 + style;
}

std::array<std::string, kFaces> LiberationFaces() {
  std::array<std::string, kFaces> files;
#ifdef KV_HAVE_FONTCONFIG
  // Fontconfig's state lives only for the look-up.
  const bool fc = FcInit() == FcTrue;
#endif
  for (int fam = 0; fam < 3; ++fam) {
    for (int style = 0; style < 4; ++style) {
      std::string& file = files[static_cast<std::size_t>(fam * 4 + style)];
#ifdef KV_HAVE_FONTCONFIG
      if (fc) file = FontconfigFile(kFamilies[fam], style % 2 == 1, style >= 2);
#endif
      if (file.empty() || !platform::sys::Exists(file)) {
        // "Liberation Mono" is LiberationMono-Regular.ttf and so on.
        std::string base = kFamilies[fam];
        base.erase(std::remove(base.begin(), base.end(), ' '), base.end());
        file = "/usr/share/fonts/truetype/liberation/" + base + "-" + kStyles[style] + ".ttf";
        if (!platform::sys::Exists(file)) file.clear();
      }
    }
  }
#ifdef KV_HAVE_FONTCONFIG
  if (fc) FcFini();
#endif
  return files;
}

std::unique_ptr<FontProvider> MakeStrokeFont() { return std::make_unique<Strokes>(); }

std::unique_ptr<FontProvider> MakeFreeTypeFont(const std::array<std::string, kFaces>& faces) {
  for (const std::string& f : faces)
    if (f.empty()) return nullptr;
  return std::make_unique<Outlines>(faces);
}

TextFont::TextFont() : provider_(MakeStrokeFont()) {}

void TextFont::provide(std::unique_ptr<FontProvider> p) {
  if (p == nullptr) return;
  provider_ = std::move(p);
  keyed_ = false;
}

void TextFont::init() {
  if (preferFaces_) {
    preferFaces_ = false;
    provide(MakeFreeTypeFont(LiberationFaces()));
  }
  provider_->select(FontKey{0, 15, 0, 0});
  keyed_ = false;
}

void TextFont::release() {
  provider_->release();
  keyed_ = false;
}

FontProvider& TextFont::use(const FontKey& key) {
  if (!keyed_ || !(key == key_)) {
    key_ = key;
    keyed_ = true;
    provider_->select(key);
  }
  return *provider_;
}

void UseSystemFonts() {
  Screen().font.preferFaces();
  Printer().font.preferFaces();
}

}  // namespace krux::gfx
