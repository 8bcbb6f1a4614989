// Rasters, their files and the drawing primitives.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "krux/drivers/krxgfx/krxgfx.h"

namespace krux::gfx {

// The area common to the old and new sizes keeps its pixels, measured from the top left corner;
// new area takes colour C and what no longer fits is cut off.
Raster Raster::resized(int w, int h, Rgb c) const {
  Raster out(w, h, c);
  for (int y = 0; y < std::min(h, h_); ++y)
    for (int x = 0; x < std::min(w, w_); ++x) out.set(x, y, at(x, y));
  return out;
}

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool WritePng(std::FILE* f, const Raster& r) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so an error in the calls below ends in
  // this branch. The jump has to be set before the first of them runs.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(r.width()), static_cast<png_uint_32>(r.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(r.width()) * 3);
  for (int y = 0; y < r.height(); ++y) {
    for (int x = 0; x < r.width(); ++x) {
      const Rgb c = r.at(x, y);
      row[static_cast<std::size_t>(x) * 3] = c.r;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

// Raster R into F, as PNG when PNG or else as binary PPM; F is closed.
bool WriteAndClose(std::FILE* f, const Raster& r, bool png) {
  bool ok = true;
  if (png) {
    ok = WritePng(f, r);
  } else {
    ok = std::fprintf(f, "P6\n%d %d\n255\n", r.width(), r.height()) > 0;
    for (int y = 0; y < r.height() && ok; ++y)
      for (int x = 0; x < r.width() && ok; ++x) {
        const Rgb c = r.at(x, y);
        const unsigned char b[3] = {c.r, c.g, c.b};
        ok = std::fwrite(b, 1, 3, f) == 3;
      }
  }
  // Buffered bytes may reach the file only in fclose, so its result counts too. It stands first in
  // the test so that F is closed even after a failed write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

bool Raster::write(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  return f != nullptr && WriteAndClose(f, *this, EndsWith(path, ".png"));
}

// FD belongs to this call on success and on failure, and the caller must not use it again. When
// fdopen fails no stream owns it, so it is closed by hand.
bool Raster::writeTo(int fd, bool png) const {
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) {
    ::close(fd);
    return false;
  }
  return WriteAndClose(f, *this, png);
}

namespace {

// Dash patterns as on/off runs in pixels.
std::span<const int> Pattern(int ltype) {
  static constexpr int kDotted[] = {2, 2};
  static constexpr int kDashed[] = {6, 3};
  static constexpr int kDashDot[] = {6, 3, 2, 3};
  switch (ltype) {
    case 3: return kDotted;
    case 4: return kDashed;
    case 5: return kDashDot;
    default: return {};
  }
}

void Dot(Raster& r, int x, int y, int width, Rgb c) {
  if (width <= 1) {
    r.set(x, y, c);
    return;
  }
  const int lo = -(width / 2);
  for (int dy = lo; dy < lo + width; ++dy)
    for (int dx = lo; dx < lo + width; ++dx) r.set(x + dx, y + dy, c);
}

}  // namespace

void PaintPolyline(Raster& r, std::span<const Pt> pts, Rgb c, int ltype, int width) {
  if (ltype == 0 || pts.empty()) return;
  width = std::max(width, 1);
  if (ltype == 2) {
    // Two copies of the last point: a zero-length line.
    if (width > 1) Dot(r, pts.back().x, pts.back().y, width, c);
    return;
  }
  const std::span<const int> pattern = Pattern(ltype);
  // The pattern's state lives outside the segment loop, so dashes run on round corners: after a
  // first segment of 4 pixels, a 6-pixel dash has 2 left for the next one.
  int run = 0, left = pattern.empty() ? 0 : pattern[0];
  // Each segment leaves its end point to the next one, so the last point of the polyline stays
  // unpainted: at width 1, a solid line from (0,0) to (3,0) paints x 0, 1 and 2.
  for (std::size_t i = 1; i < pts.size(); ++i) {
    int x = pts[i - 1].x, y = pts[i - 1].y;
    const int x1 = pts[i].x, y1 = pts[i].y;
    if (x == x1 && y == y1) {
      if (width > 1) Dot(r, x, y, width, c);
      continue;
    }
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    // Every pixel of the segment but its end point.
    while (x != x1 || y != y1) {
      const bool on = pattern.empty() || run % 2 == 0;
      if (on) Dot(r, x, y, width, c);
      if (!pattern.empty() && --left == 0) {
        run = (run + 1) % static_cast<int>(pattern.size());
        left = pattern[static_cast<std::size_t>(run)];
      }
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
}

void PaintFill(Raster& r, std::span<const Pt> pts, Rgb fill, Rgb edge) {
  if (pts.empty()) return;
  int ylo = pts[0].y, yhi = pts[0].y;
  for (const Pt& p : pts) {
    ylo = std::min(ylo, p.y);
    yhi = std::max(yhi, p.y);
  }
  ylo = std::max(ylo, 0);
  yhi = std::min(yhi, r.height() - 1);
  std::vector<float> xs;
  const std::size_t n = pts.size();
  for (int y = ylo; y <= yhi; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    xs.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Pt& a = pts[i];
      const Pt& b = pts[(i + 1) % n];
      // An edge counts only when its ends lie on different sides of the row's centre line. That
      // skips horizontal edges, so the divisor below is never zero, and gives the closed outline
      // an even number of crossings.
      if ((static_cast<float>(a.y) <= yc) == (static_cast<float>(b.y) <= yc)) continue;
      const float t = (yc - static_cast<float>(a.y)) / static_cast<float>(b.y - a.y);
      xs.push_back(static_cast<float>(a.x) + t * static_cast<float>(b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Even-odd: between the first and second crossing, the third and fourth...
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel is filled when its centre lies in the span: crossings at 2.0 and 5.0 give from 2
      // and to 5, so pixels 2, 3 and 4 are set.
      const int from = static_cast<int>(std::ceil(xs[k] - 0.5f));
      const int to = static_cast<int>(std::ceil(xs[k + 1] - 0.5f));
      for (int x = std::max(from, 0); x < std::min(to, r.width()); ++x) r.set(x, y, fill);
    }
  }
  std::vector<Pt> ring(pts.begin(), pts.end());
  ring.push_back(pts[0]);
  PaintPolyline(r, ring, edge, 1, 1);
  // A single point makes a ring of two equal points, for which a line of width 1 paints nothing,
  // so its pixel is set here.
  if (n == 1) r.set(pts[0].x, pts[0].y, edge);
}

// Indexes above 256 share entry 256. Negative ones are fixed colours that set cannot change: -1 is
// black, -2 white, -3 and below grey.
Rgb ColourTable::of(int index) const {
  if (index >= 0) return table[static_cast<std::size_t>(std::min(index, 256))];
  static constexpr Rgb kFixed[3] = {kBlack, kWhite, kGrey};
  return kFixed[std::min(-(index + 1), 2)];
}

void ColourTable::set(int first, std::span<const std::int32_t> rgb, int count) {
  for (int k = 0; k < count; ++k) {
    const int i = first + k;
    const std::size_t w = static_cast<std::size_t>(3 * k);
    // A triple that is cut short or falls outside 0 to 256 is skipped and the others still apply:
    // first 255 with count 3 sets 255 and 256 and drops 257.
    if (i < 0 || i > 256 || w + 2 >= rgb.size()) continue;
    table[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(rgb[w] & 255),
                                             static_cast<std::uint8_t>(rgb[w + 1] & 255),
                                             static_cast<std::uint8_t>(rgb[w + 2] & 255)};
  }
}

std::vector<unsigned char> TextChars(std::span<const std::int32_t> words, int count) {
  std::vector<unsigned char> c;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), words.size(), std::size_t{80}});
  for (std::size_t i = 0; i < n; ++i) c.push_back(static_cast<unsigned char>(words[i] & 255));
  return c;
}

// Moves the top left corner so that the start of the baseline stays in place when text is turned.
// The angle is in tenths of a degree and whole degrees count: 905 is taken as 90, which with
// ascent 20 takes 20 from x and adds 20 to top.
void EscapementShift(int ascent, int escapement, int& x, int& top) {
  if (escapement == 0) return;
  const float r = static_cast<float>(escapement / 10) / 180.0f * 3.1415926535f;
  x -= static_cast<int>(std::trunc(static_cast<float>(ascent) * std::sin(r)));
  top += ascent - static_cast<int>(std::trunc(static_cast<float>(ascent) * std::cos(r)));
}

}  // namespace krux::gfx
