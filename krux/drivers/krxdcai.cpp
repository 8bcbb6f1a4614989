// The report-format driver: pages on cairo recording surfaces, written out
// as PDF, SVG or PNG.
//
// Drawing works in dots of 1/300 inch with y upwards, as the PostScript
// driver's body does: the page's matrix puts the plot area's corner at the
// margins and scales by 0.24 points a dot.  Polylines collect in one cairo
// path until an attribute changes, text, a marker, a fill or an update
// ends it, and are stroked then.  Dash patterns restart at each polyline,
// as PostScript's do at each sub-path.
#include "krux/drivers/krxdcai.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "krux/drivers/krxdplt.h"
#include "krux/drivers/krxdps.h"
#include "krux/drivers/krxgfx/krxgfx.h"
#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kDot = 0.24;       // points a dot
constexpr int kPathLimit = 500;     // points in one path before it is stroked

// The outline faces that stand in for the PostScript fonts 0..19: family
// (0 mono, 1 sans, 2 serif, as the graphics layer numbers its faces), bold,
// italic, drawn as outlines.
struct Face {
  int family;
  bool bold;
  bool italic;
  bool outline;
};
constexpr Face kFaces[20] = {
    {0, false, false, false}, {1, false, false, false}, {2, false, false, false}, {2, false, true, false},
    {1, true, false, false},  {2, false, false, false}, {2, true, false, false},  {1, true, false, true},
    {1, false, false, false}, {2, false, false, false}, {2, false, false, false}, {2, true, false, false},
    {1, true, false, false},  {2, true, false, false},  {2, true, false, false},  {2, true, false, true},
    {1, true, false, true},   {2, false, true, false},  {1, false, false, false}, {1, false, false, false}};

// The faces opened so far, by the graphics layer's face number, and the
// FreeType library that holds them.
struct Fonts {
  FT_Library library = nullptr;
  std::array<std::string, gfx::kFaces> files;
  bool looked = false;
  std::array<cairo_font_face_t*, gfx::kFaces> faces{};
};
Fonts fonts;

const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// Give back the faces and the library's caches, so that a run ends holding
// no memory of them.
void DropFonts() {
  if (!fonts.looked) return;
  // A run that stops with a plot file open keeps what the file holds: the
  // library's caches may only go when nothing of it is left.
  const CairoState& s = cairoState;
  if (s.cr != nullptr || s.page != nullptr || !s.items.empty() || !s.pictures.empty() || s.target != nullptr) return;
  for (cairo_font_face_t*& f : fonts.faces) {
    if (f != nullptr) cairo_font_face_destroy(f);
    f = nullptr;
  }
  cairo_debug_reset_static_data();
  if (fonts.library != nullptr) FT_Done_FreeType(fonts.library);
  fonts = Fonts{};
}

// The cairo face of font f; a face whose file is missing falls back to the
// library's own sans-serif face.
cairo_font_face_t* FaceOf(int f) {
  const Face& face = kFaces[f];
  const int number = face.family * 4 + (face.bold ? 1 : 0) + (face.italic ? 2 : 0);
  cairo_font_face_t*& held = fonts.faces[static_cast<std::size_t>(number)];
  if (held != nullptr) return held;
  if (!fonts.looked) {
    // The faces stay open for the run: the library's caches are given back
    // once, at its end (giving them back after every file trips the
    // library's own checks after an SVG file).
    static const bool registered = std::atexit(DropFonts) == 0;
    (void)registered;
    fonts.files = gfx::LiberationFaces();
    fonts.looked = true;
    if (FT_Init_FreeType(&fonts.library) != 0) fonts.library = nullptr;
  }
  const std::string& file = fonts.files[static_cast<std::size_t>(number)];
  FT_Face ft = nullptr;
  if (fonts.library != nullptr && !file.empty() && FT_New_Face(fonts.library, file.c_str(), 0, &ft) == 0) {
    held = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_set_user_data(held, &kFaceKey, ft, DoneFace) != CAIRO_STATUS_SUCCESS) {
      cairo_font_face_destroy(held);
      FT_Done_Face(ft);
      held = nullptr;
    }
  }
  fonts.looked = true;
  if (held == nullptr) {
    held = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                      face.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }
  return held;
}

// ---- output -------------------------------------------------------------------

cairo_status_t WriteOut(void* closure, const unsigned char* data, unsigned int length) {
  std::string bytes(reinterpret_cast<const char*>(data), length);
  PlotWrite(*static_cast<int*>(closure), bytes);
  return CAIRO_STATUS_SUCCESS;
}

// A surface the library could not make leaves the file marked as not
// written, so that its close reports it.
void Refused() {
  CairoState& s = cairoState;
  s.failed = true;
  krxSys.writeFailed.insert(s.fd);
}

// Finishing first lets go of the copies that the writers keep of a page
// painted onto them.
void DropSurface(cairo_surface_t*& surface) {
  if (surface == nullptr) return;
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  surface = nullptr;
}

// ---- attributes -------------------------------------------------------------

// The ink of the current colour, 0..1: its colour on paper, or that
// colour's grey level.
std::array<double, 3> Ink() {
  const CairoState& s = cairoState;
  const auto& c = s.rgb[static_cast<std::size_t>(s.colourIndex)];
  const std::array<int, 3> ink = PlotInk(c[0], c[1], c[2]);
  if (s.colour) return {ink[0] / 255.0, ink[1] / 255.0, ink[2] / 255.0};
  const double grey = (30 * ink[0] + 59 * ink[1] + 11 * ink[2]) / 25500.0;
  return {grey, grey, grey};
}

void ApplyColour() {
  const std::array<double, 3> ink = Ink();
  cairo_set_source_rgb(cairoState.cr, ink[0], ink[1], ink[2]);
}

// The dash pattern of style 3..9 for line width `wid`, as the PostScript
// prologue's Ldef makes it.
std::vector<double> Dashes(int style, float scale, float wid) {
  const bool shortDash = style == 6;
  const int kind = shortDash ? 4 : style;
  const double siz = std::trunc((shortDash ? 15.0f : 30.0f) * scale + 0.5f);
  switch (kind) {
    case 3: return {wid, siz - wid};
    case 4: return {siz};
    case 5: return {siz, (siz - wid) * 0.5, static_cast<double>(wid), (siz - wid) * 0.5};
    case 7: {
      const double a = (siz - 2.0 * wid) / 3.0;
      return {siz, a, static_cast<double>(wid), a, static_cast<double>(wid), a};
    }
    case 8: return {siz * 0.5, siz * 0.25, siz * 0.5, siz * 0.75};
    default: return {siz * 1.5, siz * 0.5};
  }
}

void ApplyLine() {
  CairoState& s = cairoState;
  cairo_set_line_width(s.cr, s.width);
  cairo_set_line_cap(s.cr, s.style == 2 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  // A dash of no length would stop cairo drawing: such a pattern is solid.
  const bool usable = std::all_of(s.dashes.begin(), s.dashes.end(), [](double d) { return d >= 0.0; }) &&
                      std::any_of(s.dashes.begin(), s.dashes.end(), [](double d) { return d > 0.0; });
  if (s.style >= 3 && usable) {
    cairo_set_dash(s.cr, s.dashes.data(), static_cast<int>(s.dashes.size()), 0.0);
  } else {
    cairo_set_dash(s.cr, nullptr, 0, 0.0);
  }
}

// ---- paths ------------------------------------------------------------------

void EndPath() {
  CairoState& s = cairoState;
  if (s.cr == nullptr || !s.pathOpen) return;
  cairo_stroke(s.cr);
  s.pathOpen = false;
  s.pathPoints = 0;
  s.drawn = true;
}

void Draw(double x, double y) {
  CairoState& s = cairoState;
  if (s.pathPoints >= kPathLimit) EndPath();
  if (s.style == 2) {
    // Dotted: a round dot at every point drawn to.
    cairo_move_to(s.cr, x, y);
    cairo_line_to(s.cr, x, y);
  } else {
    const bool first = !s.pathOpen || s.pathPoints == 0;
    cairo_move_to(s.cr, s.penX, s.penY);
    if (first && s.style == 1 && std::fabs(x - s.penX) < 0.09 && std::fabs(y - s.penY) < 0.09) {
      // A point drawn with a solid line shows as a stroke as long as wide.
      cairo_rel_move_to(s.cr, -0.5 * s.width, 0);
      cairo_rel_line_to(s.cr, s.width, 0);
    } else {
      cairo_line_to(s.cr, x, y);
    }
  }
  s.pathOpen = true;
  s.pathPoints += 1;
}

// ---- pages --------------------------------------------------------------------

// A context on the PDF file, or on a new run of an SVG or PNG page, with
// the page's matrix and the attributes in force.
void NewContext() {
  CairoState& s = cairoState;
  if (s.format == kCairoPng) {
    cairo_rectangle_t extents = {0, 0, s.pageW, s.pageH};
    s.page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    s.cr = cairo_create(s.page);
  } else if (s.format == kCairoSvg) {
    const auto collect = [](void*, const unsigned char* data, unsigned int length) {
      cairoState.run.append(reinterpret_cast<const char*>(data), length);
      return CAIRO_STATUS_SUCCESS;
    };
    s.run.clear();
    s.page = cairo_svg_surface_create_for_stream(collect, nullptr, s.pageW, s.pageH);
    s.cr = cairo_create(s.page);
  } else {
    s.cr = cairo_create(s.target);
  }
  if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) Refused();
  cairo_translate(s.cr, s.marginX, s.pageH - s.marginY);
  cairo_scale(s.cr, kDot, -kDot);
  cairo_set_line_join(s.cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(s.cr, 2.613);
  ApplyColour();
  ApplyLine();
}

void BeginPage() {
  CairoState& s = cairoState;
  NewContext();
  s.pathOpen = false;
  s.pathPoints = 0;
  s.afterText = false;
  s.drawn = false;
}

std::string SvgBody(const std::string& doc, int number);

// Ends the run of drawing of an SVG or PNG page: a PNG keeps its
// recording, an SVG the run's part of the document.
void EndRun() {
  CairoState& s = cairoState;
  if (s.cr != nullptr) cairo_destroy(s.cr);
  s.cr = nullptr;
  if (s.format == kCairoSvg) {
    cairo_surface_finish(s.page);
    if (cairo_surface_status(s.page) != CAIRO_STATUS_SUCCESS) Refused();
    cairo_surface_destroy(s.page);
    s.page = nullptr;
    s.items.push_back({nullptr, SvgBody(s.run, ++s.runs)});
    s.run.clear();
    return;
  }
  s.items.push_back({s.page, {}});
  s.page = nullptr;
}

// The SVG text element `text` ends the run being drawn; the drawing after
// it goes on in a new one.
void TextItem(std::string text) {
  CairoState& s = cairoState;
  EndRun();
  s.items.push_back({nullptr, std::move(text)});
  NewContext();
}

void DropItems(std::vector<CairoItem>& items) {
  for (CairoItem& item : items) DropSurface(item.run);
  items.clear();
}

// Ends the page being drawn.  A page with nothing on it is no page: an
// update or a clear that follows the last picture adds no empty one.
void EndPage() {
  CairoState& s = cairoState;
  if (s.cr == nullptr) return;
  EndPath();
  if (s.format == kCairoPdf) {
    cairo_destroy(s.cr);
    s.cr = nullptr;
    if (s.drawn) {
      cairo_surface_show_page(s.target);
      ++s.pages;
    }
    return;
  }
  EndRun();
  if (!s.drawn) {
    DropItems(s.items);
    return;
  }
  s.pictures.push_back(std::move(s.items));
  s.items.clear();
}

void DropPictures() {
  CairoState& s = cairoState;
  DropSurface(s.page);
  DropItems(s.items);
  for (std::vector<CairoItem>& p : s.pictures) DropItems(p);
  s.pictures.clear();
}

// ---- the SVG file -------------------------------------------------------------

// A number of the file: three decimals at most.
std::string SvgNumber(double v) {
  std::string t = PsReal(static_cast<float>(v), 3);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// A text for the file, its markup characters escaped.
std::string SvgEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// The drawing of a run as the library wrote it into an SVG document of the
// page's size, without the document's own head and end: the names of its
// definitions given the run's prefix, so that those of different runs do
// not meet.
std::string SvgBody(const std::string& doc, int number) {
  const std::size_t head = doc.find("<svg");
  const std::size_t from = head == std::string::npos ? head : doc.find('>', head);
  const std::size_t to = doc.rfind("</svg>");
  if (from == std::string::npos || to == std::string::npos || to < from) return {};
  const std::string body = doc.substr(from + 1, to - from - 1);
  const std::string prefix = "r" + PlotIntText(number) + "-";
  std::string out;
  for (std::size_t at = 0; at < body.size();) {
    bool named = false;
    for (const std::string_view mark : {std::string_view("id=\""), std::string_view("href=\"#"), std::string_view("url(#")}) {
      if (body.compare(at, mark.size(), mark) != 0) continue;
      out.append(mark).append(prefix);
      at += mark.size();
      named = true;
      break;
    }
    if (!named) out.push_back(body[at++]);
  }
  return out;
}

void WriteSvg(double w, double h, int rows) {
  CairoState& s = cairoState;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                    SvgNumber(w) + "pt\" height=\"" + SvgNumber(h) + "pt\" viewBox=\"0 0 " + SvgNumber(w) + " " +
                    SvgNumber(h) + "\" version=\"1.1\">\n";
  for (std::size_t k = 0; k < s.pictures.size(); ++k) {
    const int at = static_cast<int>(k);
    out += "<g transform=\"translate(" + SvgNumber(s.pageW * (at / rows)) + " " + SvgNumber(s.pageH * (at % rows)) +
           ")\">\n";
    for (const CairoItem& item : s.pictures[k]) out += item.text;
    out += "</g>\n";
  }
  out += "</svg>\n";
  PlotWrite(s.fd, out);
}

// The pictures of an SVG or PNG file painted into it, one below the other
// in as many columns as a PNG's height needs; a file with none gets one
// empty page.
void WritePictures() {
  CairoState& s = cairoState;
  const int n = std::max(1, static_cast<int>(s.pictures.size()));
  const double scale = s.format == kCairoPng ? kCairoPngDpi / 72.0 : 1.0;
  const int pagePixels = static_cast<int>(std::lround(s.pageH * scale));
  const int rows = s.format == kCairoPng ? std::clamp(kCairoImageMax / std::max(pagePixels, 1), 1, n) : n;
  const int columns = (n + rows - 1) / rows;
  const double w = s.pageW * columns, h = s.pageH * rows;
  if (s.format == kCairoSvg) {
    WriteSvg(w, h, rows);
    return;
  }
  // Each picture on whole pixels, so that every one is drawn alike.
  const int pageWide = static_cast<int>(std::lround(s.pageW * scale));
  cairo_surface_t* file = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pageWide * columns, pagePixels * rows);
  cairo_t* cr = cairo_create(file);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (std::size_t k = 0; k < s.pictures.size(); ++k) {
    const int at = static_cast<int>(k);
    cairo_save(cr);
    cairo_translate(cr, pageWide * (at / rows), pagePixels * (at % rows));
    cairo_scale(cr, scale, scale);
    for (const CairoItem& item : s.pictures[k]) {
      if (item.run == nullptr) continue;
      cairo_set_source_surface(cr, item.run, 0, 0);
      cairo_paint(cr);
    }
    cairo_restore(cr);
  }
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) Refused();
  cairo_destroy(cr);
  if (cairo_surface_write_to_png_stream(file, WriteOut, &s.fd) != CAIRO_STATUS_SUCCESS) Refused();
  if (cairo_surface_status(file) != CAIRO_STATUS_SUCCESS) Refused();
  cairo_surface_destroy(file);
}

void EndFile() {
  CairoState& s = cairoState;
  if (s.format == kCairoPdf) {
    if (s.pages == 0) cairo_surface_show_page(s.target);
    cairo_surface_finish(s.target);
    if (cairo_surface_status(s.target) != CAIRO_STATUS_SUCCESS) Refused();
    DropSurface(s.target);
  } else {
    WritePictures();
  }
  DropPictures();
  s.initialised = false;
}

void Clear(int mode) {
  EndPage();
  if (mode == 255) {
    EndFile();
    return;
  }
  BeginPage();
}

// ---- geometry -----------------------------------------------------------------

void Map() {
  CairoState& s = cairoState;
  const float S = static_cast<float>(s.s);
  s.ax = s.vp[0] / s.win[0] * S;
  s.ay = s.vp[2] / s.win[2] * S;
  s.bx = s.vp[1] * S - s.win[1] * s.ax;
  s.by = s.vp[3] * S - s.win[3] * s.ay;
  s.mapValid = true;
}

void Point(int sub, float x, float y) {
  CairoState& s = cairoState;
  if (!s.mapValid) Map();
  const double mx = x * s.ax + s.bx;
  const double my = y * s.ay + s.by;
  switch (sub) {
    case 5:
      s.p1x = mx;
      s.p1y = my;
      return;
    case 9:
      s.p2x = mx;
      s.p2y = my;
      return;
    case 1:
      s.penX = mx;
      s.penY = my;
      s.afterText = false;
      return;
    case 3:
      if (s.fillState > 0) {
        if (s.pathPoints == 0) cairo_move_to(s.cr, mx, my);
        else cairo_line_to(s.cr, mx, my);
        ++s.pathPoints;
      } else {
        Draw(mx, my);
      }
      s.penX = mx;
      s.penY = my;
      s.afterText = false;
      return;
    default:
      return;
  }
}

// ---- markers ------------------------------------------------------------------

void Marker(int type) {
  CairoState& s = cairoState;
  EndPath();
  if (type > 8 || type < 0) type = 0;
  cairo_save(s.cr);
  cairo_set_dash(s.cr, nullptr, 0, 0.0);
  cairo_translate(s.cr, s.penX, s.penY);
  const double half = s.markerHalf / 2.0;
  cairo_scale(s.cr, half, half);
  cairo_set_line_width(s.cr, 0.2);
  cairo_new_path(s.cr);
  auto polygon = [&](std::initializer_list<std::array<double, 2>> corners) {
    bool first = true;
    for (const auto& c : corners) {
      if (first) cairo_move_to(s.cr, c[0], c[1]);
      else cairo_line_to(s.cr, c[0], c[1]);
      first = false;
    }
    cairo_close_path(s.cr);
  };
  auto line = [&](double x0, double y0, double x1, double y1) {
    cairo_move_to(s.cr, x0, y0);
    cairo_line_to(s.cr, x1, y1);
  };
  switch (type) {
    case 0:
      cairo_set_line_cap(s.cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(s.cr, 2.0);
      line(0, 0, 0, 0);
      break;
    case 1: polygon({{0, 2}, {-2, -2}, {2, -2}}); break;
    case 2: polygon({{0, -2}, {2, 2}, {-2, 2}}); break;
    case 3: line(-2, 0, 2, 0); line(0, -2, 0, 2); break;
    case 4: line(-2, -2, 2, 2); line(-2, 2, 2, -2); break;
    case 5: polygon({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}); break;
    case 6: polygon({{-2, 0}, {0, -2}, {2, 0}, {0, 2}}); break;
    case 7: polygon({{-1, -2}, {1, -2}, {2, -1}, {2, 1}, {1, 2}, {-1, 2}, {-2, 1}, {-2, -1}}); break;
    default:
      line(-2, 0, 2, 0); line(0, -2, 0, 2);
      line(-2, -2, 2, 2); line(-2, 2, 2, -2);
      break;
  }
  cairo_stroke(s.cr);
  cairo_restore(s.cr);
  s.afterText = false;
  s.drawn = true;
}

// ---- text -------------------------------------------------------------------

// A character code of the text (ISO Latin-1, national replacements made) as
// UTF-8.
void AppendChar(std::string& out, int code) {
  CairoState& s = cairoState;
  if (code < 129 && s.national >= 2 && s.national <= 11 && s.font < 18) {
    const int replaced = PsNationalCode(s.national, code);
    if (replaced > 0) code = replaced;
  }
  if (code < 32) code = '?';
  if (code < 128) {
    out.push_back(static_cast<char>(code));
  } else {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Show `chars` at the current point, `extra` dots added after each
// character, filled or as an outline of a face `em` dots high.
void Show(const std::vector<std::string>& chars, double extra, bool outline, double em) {
  CairoState& s = cairoState;
  for (const std::string& ch : chars) {
    if (outline) {
      cairo_text_path(s.cr, ch.c_str());
    } else {
      cairo_show_text(s.cr, ch.c_str());
    }
    if (extra != 0.0) cairo_rel_move_to(s.cr, extra, 0);
  }
  if (!outline) return;
  double x = 0, y = 0;
  cairo_get_current_point(s.cr, &x, &y);
  cairo_save(s.cr);
  cairo_set_dash(s.cr, nullptr, 0, 0.0);
  // The outline faces stroke their glyphs 50 thousandths of the em wide.
  cairo_set_line_width(s.cr, 0.05 * em);
  cairo_stroke(s.cr);
  cairo_restore(s.cr);
  cairo_move_to(s.cr, x, y);
}

// Move the current point past `chars` as Show would, drawing nothing.
void Advance(const std::vector<std::string>& chars, double extra) {
  CairoState& s = cairoState;
  for (const std::string& ch : chars) {
    cairo_text_extents_t e;
    cairo_text_extents(s.cr, ch.c_str(), &e);
    cairo_rel_move_to(s.cr, e.x_advance + extra, e.y_advance);
  }
}

// The SVG text element of `chars` in font f, its glyphs mapped into the
// user space by `glyphs` (their origin at the start of the text) and from
// there onto the page by the context's matrix, `extra` user units after
// each character.  The element's own units are the em of its size in
// points.
std::string SvgText(const std::vector<std::string>& chars, const cairo_matrix_t& glyphs, double extra, int f) {
  CairoState& s = cairoState;
  const Face& face = kFaces[f];
  cairo_matrix_t page, onPage, units, element;
  cairo_get_matrix(s.cr, &page);
  cairo_matrix_multiply(&onPage, &glyphs, &page);
  const double em = std::sqrt(std::fabs(onPage.xy * onPage.yx - onPage.xx * onPage.yy));
  if (!(em > 0.0)) return {};
  cairo_matrix_init_scale(&units, 1.0 / em, 1.0 / em);
  cairo_matrix_multiply(&element, &units, &onPage);
  static constexpr std::string_view kFamilies[3] = {"'Liberation Mono', monospace", "'Liberation Sans', sans-serif",
                                                    "'Liberation Serif', serif"};
  const std::array<double, 3> ink = Ink();
  std::string paint = "rgb(";
  for (std::size_t k = 0; k < 3; ++k)
    paint += PlotIntText(std::lround(ink[k] * 255.0)) + (k < 2 ? "," : ")");
  std::string style = "font-family:" + std::string(kFamilies[face.family]) + ";font-size:" + SvgNumber(em) +
                      "px;font-weight:" + (face.bold ? "bold" : "normal") +
                      ";font-style:" + (face.italic ? "italic" : "normal");
  if (extra != 0.0 && glyphs.xx != 0.0) style += ";letter-spacing:" + SvgNumber(extra * em / glyphs.xx) + "px";
  style += face.outline ? ";fill:none;stroke:" + paint + ";stroke-width:" + SvgNumber(0.05 * em) : ";fill:" + paint;
  std::string text;
  for (const std::string& ch : chars) text += ch;
  std::string out = "<text xml:space=\"preserve\" transform=\"matrix(";
  const std::array<double, 6> entries = {element.xx, element.yx, element.xy, element.yy, element.x0, element.y0};
  for (std::size_t k = 0; k < entries.size(); ++k) out += (k > 0 ? " " : "") + SvgNumber(entries[k]);
  out += ")\" style=\"" + style + ";white-space:pre\">" + SvgEscaped(text) + "</text>\n";
  return out;
}

double Width(const std::vector<std::string>& chars) {
  CairoState& s = cairoState;
  double w = 0;
  for (const std::string& ch : chars) {
    cairo_text_extents_t e;
    cairo_text_extents(s.cr, ch.c_str(), &e);
    w += e.x_advance;
  }
  return w;
}

void Text(const KrxCommand& c, int count) {
  CairoState& s = cairoState;
  EndPath();
  const int f = s.font;
  const double bx = s.p1x - s.penX, by = s.p1y - s.penY;
  const double ux = s.p2x - s.penX, uy = s.p2y - s.penY;
  const double len = std::sqrt(bx * bx + by * by);
  const double w = count > 0 ? len / count : 0.0;
  const double sx = w * s.fx;
  const double area = bx * uy - by * ux;
  const double h = len > 0.0 ? area / len * s.fy : 0.0;
  const bool wasAfterText = s.afterText;
  if (count > 0 && sx >= 1.0 && h >= 1.0) {
    const double slant = (ux * bx + uy * by) / area;
    double angle = std::atan2(by, bx) * 180.0 / kPi;
    if (angle < 0.0) angle += 360.0;
    if (angle > 359.995) angle = 0.0;
    const std::array<float, 2> scale = PsFontScale(f);
    const double wf = scale[0], af = scale[1];
    const Face& face = kFaces[f];
    cairo_save(s.cr);
    cairo_set_font_face(s.cr, FaceOf(f));
    // Glyph space has y downwards, the page's dots upwards.
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx * wf / 0.7, 0, -h * wf * slant, -h * wf, 0, 0);
    cairo_set_font_matrix(s.cr, &m);
    std::vector<std::string> chars;
    for (int i = 0; i < count; ++i) {
      const std::int32_t word = c.words[static_cast<std::size_t>(1 + i / 2)];
      std::string ch;
      AppendChar(ch, i % 2 == 0 ? (word >> 8) & 255 : word & 255);
      chars.push_back(ch);
    }
    const bool spaced = std::fabs(s.fx - 0.7f) > 0.01f;
    const double extra = spaced ? w * wf * (0.7 - s.fx) * af : 0.0;
    double x = s.penX, y = s.penY;
    if (wasAfterText) {
      x = s.nextX;
      y = s.nextY;
    } else if (s.just != 0.0f) {
      const double k = s.just * (len - w + sx) / len;
      x = s.penX + k * bx;
      y = s.penY + k * by;
    }
    cairo_translate(s.cr, x, y);
    cairo_rotate(s.cr, angle * kPi / 180.0);
    double shift = 0.0;
    if (!wasAfterText && s.just != 0.0f) shift = -(Width(chars) + extra * (count - 1)) * s.just;
    cairo_move_to(s.cr, shift, 0);
    // An SVG file gets the text as an element, but where a fill is being
    // collected, which must stay one path.
    std::string element;
    if (s.format == kCairoSvg && s.fillState == 0) {
      cairo_matrix_t glyphs = m;
      glyphs.x0 = shift;
      element = SvgText(chars, glyphs, extra, f);
    }
    if (element.empty()) Show(chars, extra, face.outline, h * wf);
    else Advance(chars, extra);
    double ex = 0, ey = 0;
    cairo_get_current_point(s.cr, &ex, &ey);
    cairo_user_to_device(s.cr, &ex, &ey);
    cairo_restore(s.cr);
    cairo_device_to_user(s.cr, &ex, &ey);
    s.nextX = ex;
    s.nextY = ey;
    s.lastAngle = static_cast<float>(angle);
    s.drawn = true;
    ApplyColour();
    if (!element.empty()) TextItem(std::move(element));
  }
  s.penX = s.p1x;
  s.penY = s.p1y;
  s.afterText = s.just == 0.0f;
}

// ---- fills and pixel rows -------------------------------------------------

// The colour of an index for pixels and patterns: the table's own, or its
// grey level.
std::array<double, 3> PixelColour(int index) {
  CairoState& s = cairoState;
  const auto& c = s.rgb[static_cast<std::size_t>(index > 255 || index < 0 ? 1 : index)];
  if (s.colour) return {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0};
  const double g = (30 * c[0] + 59 * c[1] + 11 * c[2]) / 25500.0;
  return {g, g, g};
}

// An image of nx by ny pixels of colour indexes, row 0 at the top.
cairo_surface_t* Image(std::span<const int> values, int nx, int ny) {
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nx, ny);
  cairo_surface_flush(img);
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  if (data == nullptr) return img;
  for (int j = 0; j < ny; ++j) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(j) * stride);
    for (int i = 0; i < nx; ++i) {
      const std::size_t at = static_cast<std::size_t>(j * nx + i);
      const std::array<double, 3> c = PixelColour(at < values.size() ? values[at] : 0);
      auto level = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255.0)); };
      row[i] = (level(c[0]) << 16) | (level(c[1]) << 8) | level(c[2]);
    }
  }
  cairo_surface_mark_dirty(img);
  return img;
}

void FillBegin(int c) {
  CairoState& s = cairoState;
  s.fillState = c == 1 || (c >= 3 && c <= 7) ? c : 0;
  if (s.fillState == 0) return;
  EndPath();
  cairo_new_path(s.cr);
  s.pathPoints = 0;
}

void FillEnd() {
  CairoState& s = cairoState;
  cairo_t* cr = s.cr;
  if (s.pathPoints >= 3) {
    s.drawn = true;
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (s.fillState == 1) {
      cairo_fill(cr);
    } else {
      const CairoPattern& pat = s.patterns[static_cast<std::size_t>(s.fillState - 3)];
      const int nx = std::max(pat.nx, 1), ny = std::max(pat.ny, 1);
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
      // The tiles line up on whole multiples of their size from the page's
      // corner, rows downwards from above the area, as in the PostScript
      // file.
      const double tw = nx * s.pixel, th = ny * s.pixel;
      const double ox = std::trunc(std::min(x0, x1) / tw) * tw;
      const double oy = std::trunc(std::max(y0, y1) / th + 1.0) * th;
      cairo_surface_t* img = Image(pat.values, nx, ny);
      cairo_pattern_t* p = cairo_pattern_create_for_surface(img);
      cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
      cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
      cairo_matrix_t m;
      cairo_matrix_init(&m, 1.0 / s.pixel, 0, 0, -1.0 / s.pixel, -ox / s.pixel, oy / s.pixel);
      cairo_pattern_set_matrix(p, &m);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_surface_destroy(img);
      ApplyColour();
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  cairo_new_path(cr);
  s.fillState = 0;
  s.pathPoints = 0;
}

void PatternData(const KrxCommand& c) {
  CairoState& s = cairoState;
  const int number = c.words[1] % 256;
  const bool more = (c.words[1] & 256) != 0;
  if (number < 3 || number > 7 || c.words[2] <= 0) return;
  CairoPattern& p = s.patterns[static_cast<std::size_t>(number - 3)];
  if (!p.receiving) {
    p.nx = std::min(c.words[2], kPsPatternValues);
    p.ny = std::clamp(c.words[3], 0, kPsPatternValues / p.nx);
    p.values.clear();
    p.receiving = true;
  }
  for (int i = 4; i < c.length && static_cast<int>(p.values.size()) < kPsPatternValues; ++i)
    p.values.push_back(c.words[static_cast<std::size_t>(i)]);
  if (!more) p.receiving = false;
}

void PixelRow(const KrxCommand& c) {
  CairoState& s = cairoState;
  EndPath();
  const int count = std::clamp(c.length - 3, 0, kCmdWords - 3);
  if (count == 0) return;
  const std::vector<int> pixels(c.words.begin() + 3, c.words.begin() + 3 + count);
  cairo_surface_t* img = Image(pixels, count, 1);
  cairo_save(s.cr);
  cairo_translate(s.cr, c.words[1] * s.pixel, c.words[2] * s.pixel);
  cairo_scale(s.cr, s.pixel, s.pixel);
  cairo_set_source_surface(s.cr, img, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(s.cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(s.cr, 0, 0, count, 1);
  cairo_fill(s.cr);
  cairo_restore(s.cr);
  cairo_surface_destroy(img);
  s.afterText = false;
  s.drawn = true;
}

void ColourTable(const KrxCommand& c) {
  CairoState& s = cairoState;
  const int first = c.words[1];
  if (first > 255 || first < 0) return;
  const int triples = (c.length - 2) / 3;
  for (int t = 0; t < triples && first + t <= 255; ++t) {
    const auto e = static_cast<std::size_t>(first + t);
    for (int k = 0; k < 3; ++k)
      s.rgb[e][static_cast<std::size_t>(k)] = std::clamp(c.words[static_cast<std::size_t>(2 + 3 * t + k)], 0, 255);
  }
  if (s.colourIndex >= first && s.colourIndex < first + triples) {
    EndPath();
    ApplyColour();
  }
}

// ---- control ----------------------------------------------------------------

void Release() {
  CairoState& s = cairoState;
  if (s.cr != nullptr) cairo_destroy(s.cr);
  s.cr = nullptr;
  DropPictures();
  DropSurface(s.target);
  s.initialised = false;
}

void Initialise() {
  CairoState& s = cairoState;
  KrxControl& c = krxcom.ctl;
  Release();
  const int variant = c.p(16);
  s = CairoState{};
  s.format = variant >= kCairoPdf && variant <= kCairoPng ? variant : kCairoPdf;
  const PlotPaper paper = PlotPaperOf(c);
  s.fd = paper.fd;
  s.colour = paper.colour;
  s.pixel = paper.pixel;
  s.wp = paper.wp;
  s.hp = paper.hp;
  s.s = paper.s;
  s.pageW = paper.widthMm / 25.4 * 72.0;
  s.pageH = paper.heightMm / 25.4 * 72.0;
  s.marginX = paper.rotated ? paper.m2 : paper.m1;
  s.marginY = paper.rotated ? paper.m1 : paper.m2;
  for (std::size_t i = 0; i < 16; ++i) s.rgb[i] = PsDefaultColour(static_cast<int>(i));
  c.p(4) = 0;
  c.p(5) = 0;
  c.p(6) = 683;
  if (s.format == kCairoPdf) s.target = cairo_pdf_surface_create_for_stream(WriteOut, &s.fd, s.pageW, s.pageH);
  if (s.target != nullptr && cairo_surface_status(s.target) != CAIRO_STATUS_SUCCESS) Refused();
  s.initialised = true;
  BeginPage();
}

void PictureBegin() {
  CairoState& s = cairoState;
  EndPath();
  s.style = 1;
  s.width = 1.5f;
  s.styleScale = 1.0f;
  s.colourIndex = 1;
  s.dashes.clear();
  ApplyColour();
  ApplyLine();
}

// The report driver's routine for each request of the command record.
const PlotPen kCairoPen = {
    .justify = [](float along) { cairoState.just = along; },
    .markerHalf = [](float half) { cairoState.markerHalf = half; },
    .textFactors =
        [](float fx, float fy) {
          cairoState.fx = fx;
          cairoState.fy = fy;
        },
    .view =
        [](KrxCommand& c, int sub) {
          CairoState& s = cairoState;
          if (sub == 9) {
            s.vp = {c.r(2), c.r(3), c.r(4), c.r(5)};
            s.mapValid = false;
          } else if (sub == 11) {
            s.win = {c.r(2), c.r(3), c.r(4), c.r(5)};
            Map();
          }
        },
    .point = Point,
    .text = Text,
    .marker = Marker,
    .lineStyle =
        [](int style) {
          CairoState& s = cairoState;
          EndPath();
          s.style = style;
          s.dashes = s.style >= 3 ? Dashes(s.style, s.styleScale, s.width) : std::vector<double>{};
          ApplyLine();
        },
    .clear = Clear,
    .fill =
        [](int pattern) {
          if (cairoState.fillState > 0) FillEnd();
          else if (pattern != 0) FillBegin(pattern);
        },
    .national = [](int set) { cairoState.national = set; },
    .font = [](int font) { cairoState.font = font; },
    .picture =
        [](bool begin) {
          if (begin) PictureBegin();
          else EndPath();
        },
    .colour =
        [](std::int32_t index) {
          EndPath();
          cairoState.colourIndex = index > 255 || index < 0 ? 1 : index;
          ApplyColour();
        },
    .colourTable = ColourTable,
    .pattern = PatternData,
    .pixels = PixelRow,
    .width =
        [](float scale) {
          CairoState& s = cairoState;
          EndPath();
          s.styleScale = scale;
          s.width = scale == 0.0f ? 0.01f : 1.5f * scale;
          ApplyLine();
        },
    .initialise = Initialise,
    .paper =
        [](KrxControl& c) {
          const CairoState& s = cairoState;
          PlotPaperData(c, s.colour, s.wp, s.hp, s.s, s.pixel);
        },
    .update =
        [](int) {
          if (cairoState.initialised) EndPath();
        },
};

void Command() {
  const CairoState& s = cairoState;
  if (!s.initialised || s.cr == nullptr) return;
  PlotCommand(kCairoPen, static_cast<float>(s.s), krxcom.cmd);
}

void Control() { PlotControl(kCairoPen, krxcom.ctl); }

}  // namespace

int KRXDCAI(int& code) { return PlotEntry(code, Command, Control, Release); }

void CairoResetForTest() {
  Release();
  cairoState = CairoState{};
}

}  // namespace krux
