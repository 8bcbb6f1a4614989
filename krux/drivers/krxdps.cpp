// The PostScript driver: page set-up, paths, markers, attributes, text with
// its fonts, area fills with user patterns, and pixel rows.
//
// Paths: up to 100 points (each rounded to 0.1 dot) collect in the buffer
// and go out as one procedure call, the first point absolute ("KrS") and
// the rest as differences written last first.  Consecutive polylines share
// one path, joined by a relative move ("KrR"), until 501 points have been
// written since the last stroke; "end path" strokes what is buffered before
// every attribute change that writes, text, markers, fills and updates.
#include "krux/drivers/krxdps.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"

namespace krux {

namespace {

constexpr int kBufferLimit = 300;

constexpr int kDefaultRgb[16][3] = {
    {255, 255, 255}, {0, 0, 0},      {255, 0, 0},     {0, 255, 0},     {0, 0, 255},    {0, 255, 255},
    {255, 0, 255},   {255, 255, 0},  {219, 147, 112}, {35, 107, 142},  {255, 127, 0},  {219, 112, 219},
    {204, 127, 50},  {204, 50, 50},  {142, 35, 107},  {165, 42, 42}};

// The entry text goes out before the font number when a font is defined. Entries 7, 15 and 16 hold
// just a font's own name because they are made from a base font, and 18 and 19 hold names given
// straight to findfont.
struct Font {
  std::string_view entry;
  // Multiplies both the width and the height entries of the font matrix in Text.
  float wf;
  // Enters just the extra spacing per character, which Text writes when the width factor differs
  // from 0.7.
  float af;
};
constexpr Font kFonts[20] = {
    {"/Courier /GfA", 1.71526f, 0.87f},
    {"/Helvetica /GfB", 1.37174f, 0.80f},
    {"/Times-Roman /GfC", 1.51057f, 0.72f},
    {"/Times-Italic /GfD", 1.51515f, 0.72f},
    {"/Helvetica-Bold /GfE", 1.37174f, 0.80f},
    {"/Bookman-Light /GfF", 1.46843f, 0.89f},
    {"/Times-Bold /GfG", 1.46843f, 0.72f},
    {"/GfH", 1.37174f, 0.80f},
    {"/AvantGarde-Book /GfI", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Roman /GfJ", 1.38504f, 0.80f},
    {"/Palatino-Roman /GfK", 1.44092f, 0.72f},
    {"/Bookman-Demi /GfL", 1.46843f, 0.94f},
    {"/AvantGarde-Demi /GfM", 1.35318f, 0.80f},
    {"/NewCenturySchlbk-Bold /GfN", 1.38504f, 0.81f},
    {"/Palatino-Bold /GfO", 1.46413f, 0.72f},
    {"/GfP", 1.46843f, 0.94f},
    {"/GfQ", 1.35318f, 0.80f},
    {"/ZapfChancery-MediumItalic /GfR", 1.70358f, 0.63f},
    {"/Symbol", 1.48588f, 0.71f},
    {"/ZapfDingbats", 1.33511f, 1.15f},
};
// The base font of an outline font, -1 for the others.
int OutlineBase(int f) { return f == 7 ? 4 : f == 15 ? 11 : f == 16 ? 12 : -1; }

// The national replacements of the codes 35 36 64 91 92 93 94 96 123 124
// 125 126 for the sets 2..11: the octal digits of the ISO Latin-1 code, or
// nothing to keep the character.
constexpr int kNationalCodes[12] = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// The row is the set number less 2 and the column is the position in kNationalCodes, so set 4 with
// code 91 finds "304". TextChar sends these digits as they are after a backslash.
constexpr std::string_view kNational[10][12] = {
    {"", "", "", "306", "330", "305", "", "", "346", "370", "345", "257"},
    {"", "244", "", "304", "326", "305", "", "", "344", "366", "345", "257"},
    {"", "", "247", "304", "326", "334", "", "", "344", "366", "374", "337"},
    {"243", "", "340", "260", "347", "247", "", "", "351", "371", "350", "250"},
    {"243", "", "", "", "", "", "", "", "", "", "", "257"},
    {"243", "", "247", "260", "347", "351", "", "371", "340", "362", "350", "354"},
    {"243", "", "247", "241", "321", "277", "", "", "260", "361", "347", ""},
    {"", "", "247", "303", "307", "325", "", "", "343", "347", "365", "260"},
    {"247", "", "", "306", "330", "305", "", "", "346", "370", "345", ""},
    {"", "244", "311", "304", "326", "305", "334", "351", "344", "366", "345", "374"},
};

// ---- output ---------------------------------------------------------------

void Write() {
  PsState& s = psState;
  PlotWrite(s.fd, s.out);
}

// The other output helpers end up here, so column stays equal to the number of characters since
// the last line feed. Sep, BreakAfter and the break tests in PixelString and TextChar rely on
// that.
void Put(char c) {
  PsState& s = psState;
  s.out.push_back(c);
  s.column = c == '\n' ? 0 : s.column + 1;
  if (static_cast<int>(s.out.size()) >= kBufferLimit) Write();
}

void Put(std::string_view text) {
  for (char c : text) Put(c);
}

// The end of a line: a line feed unless the line is empty.
void Sep() {
  if (psState.column > 0) Put('\n');
}

// Called between operands, where PostScript takes a line feed as a plain separator, so a break
// here doesn't change the meaning.
void BreakAfter(int n) {
  if (psState.column > n) Put('\n');
}

std::string IntText(long long v) { return PlotIntText(v); }

void Digits(long long v) { Put(IntText(v)); }

void Int(long long v) {
  if (v < 0) {
    Put('-');
    v = -v;
  }
  Digits(v);
  Put(' ');
}

// Writes one character with no blank after it, unlike Int and Real; a caller that needs a
// separator adds it.
void Digit(int d) { Put(static_cast<char>('0' + std::clamp(d, 0, 9))); }

// The text from PsReal already ends in a blank, so an operator name can follow directly.
void Real(float v, int d) { Put(PsReal(v, d)); }

void Hex(int b) {
  constexpr char kHex[] = "0123456789abcdef";
  Put(kHex[(b >> 4) & 15]);
  Put(kHex[b & 15]);
}

// Works by adding half a tenth and cutting off: 12.36 becomes 124.1, then 124, then 12.4.
float Round1(float v) { return std::trunc(v * 10.0f + 0.5f) * 0.1f; }

// The extent is kept in dots. Initialise starts it inside out, with the minima large and the
// maxima 0, so Clear can tell from xmin > xmax that nothing was drawn.
void Widen(float x, float y) {
  PsState& s = psState;
  s.xmin = std::min(s.xmin, x);
  s.xmax = std::max(s.xmax, x);
  s.ymin = std::min(s.ymin, y);
  s.ymax = std::max(s.ymax, y);
}

// ---- paths ------------------------------------------------------------------

void ClosePixels() {
  PsState& s = psState;
  if (!s.pixelOpen) return;
  Put("PxE");
  Sep();
  s.pixelOpen = false;
}

// Writes the buffered points as one piece; flag 1 also strokes or fills and ends the path, 0
// leaves it open. The kind says how the piece starts: 0 at a new absolute point, 1 going on from
// the last piece, 2 after a relative move, 10 and 11 as the first and later pieces of a fill. The
// points (0,0), (10,0), (10,5) with kind 0 and flag 1 give "0 0 KrS" and "1 0 5 10 0 2 KrV".
void Flush(int flag) {
  PsState& s = psState;
  const int n = s.n;
  if (n < 1) return;
  int kind = s.kind == -1 ? 0 : s.kind;
  // A lone solid segment shorter than the line width is lengthened about its middle to about that
  // width. With width 3, a segment 1 dot long along x gets mx = -1, so each end moves out by 1.
  // Kind 1 is left out because its first point must stay on the end of the piece already written.
  if (s.styleWr == 1 && n == 2 && (kind == 0 || kind == 2)) {
    const float w = s.widthWr;
    const float dx = s.bufX[1] - s.bufX[0];
    const float dy = s.bufY[1] - s.bufY[0];
    if (std::fabs(dx) < 0.09f && std::fabs(dy) < 0.09f) {
      // With practically no length there is no direction to stretch along, so the point becomes a
      // horizontal dash: at width 3 it runs from 1.5 left of the point to 1.5 right.
      s.bufX[0] -= std::trunc(5.0f * w) * 0.1f;
      s.bufX[1] = s.bufX[0] + std::trunc(10.0f * w) * 0.1f;
      s.bufY[1] = s.bufY[0];
    } else {
      const float len = std::sqrt(dx * dx + dy * dy);
      if (len < w) {
        const float mx = std::trunc(5.0f * dx * (1.0f - w / len)) * 0.1f;
        const float my = std::trunc(5.0f * dy * (1.0f - w / len)) * 0.1f;
        s.bufX[0] += mx;
        s.bufX[1] -= mx;
        s.bufY[0] += my;
        s.bufY[1] -= my;
      }
    }
  }
  if (kind == 0 || kind == 10) {
    Real(s.bufX[0], 1);
    Real(s.bufY[0], 1);
    Put("KrS");
    Sep();
  }
  if (s.styleWr != 2) {
    Digit(flag);
    Put(' ');
  }
  // The operand stack gives back the last value first, so writing backwards leaves the first step
  // on top. The differences are between rounded points, so rounding errors don't add up along the
  // line.
  for (int i = n - 1; i >= 1; --i) {
    Real(s.bufX[static_cast<std::size_t>(i)] - s.bufX[static_cast<std::size_t>(i - 1)], 1);
    Real(s.bufY[static_cast<std::size_t>(i)] - s.bufY[static_cast<std::size_t>(i - 1)], 1);
    BreakAfter(63);
  }
  Int(n - 1);
  if (kind == 2) {
    BreakAfter(60);
    // The move is measured from the end of the previous piece, after any lengthening of either
    // segment, so the new polyline still starts where it should.
    Real(s.bufX[0] - s.endX, 1);
    Real(s.bufY[0] - s.endY, 1);
    Put("KrR");
  } else if (kind == 10 || kind == 11) {
    Put("KrP");
  } else {
    Put(s.styleWr == 2 ? "Kr2" : "KrV");
  }
  Sep();
  // Must be taken before n is cleared, since the relative move of a following piece of kind 2
  // starts from here.
  s.endX = s.bufX[static_cast<std::size_t>(n - 1)];
  s.endY = s.bufY[static_cast<std::size_t>(n - 1)];
  s.sinceStroke += n;
  s.n = 0;
  // With the path gone, neither a relative move nor a continuation has anything to refer to. State
  // 2 makes the next Draw start again from the pen.
  if (flag == 1) {
    s.kind = -1;
    s.sinceStroke = 0;
    s.pathState = 2;
  }
}

// Doesn't check for room: callers flush first when n has reached kPsPathPoints.
void Append(float x, float y) {
  PsState& s = psState;
  s.bufX[static_cast<std::size_t>(s.n)] = Round1(x);
  s.bufY[static_cast<std::size_t>(s.n)] = Round1(y);
  ++s.n;
}

// Draw returns with at least two points buffered, so a path whose earlier pieces went out
// unstroked still has a piece to carry the stroke flag. A single buffered point isn't drawn.
void EndPath() {
  if (psState.n >= 2) {
    Flush(1);
  } else {
    ClosePixels();
  }
}

// The count is tested before the current piece is added. With pieces of 100 points the sixth sees
// 500 and stays open, and the seventh sees 600 and strokes. Style 2 strokes each piece because
// "Kr2" is written without a flag.
bool Strokes() { return psState.sinceStroke >= 501 || psState.styleWr == 2; }

void Draw(float x, float y) {
  PsState& s = psState;
  // The pen was moved or something else was written since the last draw, so a new polyline begins.
  // A buffered one goes out first, and the new one is joined to it by kind 2 unless that flush
  // stroked it.
  if (s.pathState != 0) {
    if (s.n >= 2) {
      const bool stroke = Strokes();
      Flush(stroke ? 1 : 0);
      s.kind = stroke ? 0 : 2;
    } else {
      ClosePixels();
      s.kind = 0;
    }
    s.n = 0;
    Append(s.penX, s.penY);
  } else if (s.n == kPsPathPoints) {
    // The last point is repeated as the first of the next piece, which keeps the line unbroken. It
    // is already rounded, so it equals the point just written exactly.
    const float kx = s.bufX[kPsPathPoints - 1];
    const float ky = s.bufY[kPsPathPoints - 1];
    const bool stroke = Strokes();
    Flush(stroke ? 1 : 0);
    s.kind = stroke ? 0 : 1;
    s.bufX[0] = kx;
    s.bufY[0] = ky;
    s.n = 1;
  } else if (s.n == 0) {
    // A draw with nothing before it starts a path at the pen.
    s.kind = 0;
    Append(s.penX, s.penY);
  }
  Append(x, y);
  s.pathState = 0;
}

// ---- attributes -------------------------------------------------------------

void WriteColour() {
  // Callers end the path first, because a colour set before the stroke would apply to the whole
  // path. In grey the weights 30, 59 and 11 add up to 100, so the sum is divided by 100 * 255: an
  // ink of 255, 0, 0 gives 7650 / 25500 and is written as 0.3.
  PsState& s = psState;
  const auto i = static_cast<std::size_t>(s.colourReq);
  const std::array<int, 3> ink = PlotInk(s.rgb[i][0], s.rgb[i][1], s.rgb[i][2]);
  if (s.colour) {
    for (int c = 0; c < 3; ++c) Real(static_cast<float>(ink[static_cast<std::size_t>(c)]) / 255.0f, 2);
    Put("RGB");
  } else {
    Real(static_cast<float>(30 * ink[0] + 59 * ink[1] + 11 * ink[2]) / 25500.0f, 3);
    Put("Gv");
  }
  Sep();
  s.colourWr = s.colourReq;
}

// Writes just what differs between the style in force and the requested one, so styleWr must be
// true to the output. The value 999 left by a new page counts as a dashed style, which makes "Lt1"
// go out again for styles below 3.
void WriteStyle() {
  PsState& s = psState;
  const int st = s.styleReq;
  if (s.styleWr == 2) {
    Digit(0);
    Put(" SlC");
    Sep();
  } else if (st == 2) {
    Put("1 SlC");
    Sep();
  }
  if (st < 3 && s.styleWr > 2) {
    Put("Lt1");
    Sep();
  } else if (st > 2) {
    // Style 6 is pattern 4 at half the length: at scale 1 it gives "4 15 Ldef", while style 4
    // gives "4 30 Ldef".
    const bool shortDash = st == 6;
    Digit(shortDash ? 4 : st);
    Put(' ');
    Int(static_cast<long long>(std::trunc((shortDash ? 15.0f : 30.0f) * s.styleScale + 0.5f)));
    Put("Ldef");
    Sep();
  }
  s.styleWr = st;
}

// widthWr takes the request itself, not the two decimals written, so the equality tests elsewhere
// compare like with like. Flush uses it to lengthen short segments.
void WriteWidth() {
  PsState& s = psState;
  Real(s.widthReq, 2);
  Put("SlW");
  Sep();
  s.widthWr = s.widthReq;
}

// ---- pixel strings ----------------------------------------------------------

int ColourOf(int index) { return index > 255 || index < 0 ? 1 : index; }

// The run-length coded bytes of a row of colour indexes, as hex digits;
// returns the number of bytes.
int PixelString(std::span<const int> pixels) {
  // Bytes up to 127 are values, and 128 + n repeats the last value n more times. A new line inside
  // the digits does no harm, as PostScript skips white space in a hex string.
  PsState& s = psState;
  int bytes = 0;
  auto hex = [&bytes](int b) {
    ++bytes;
    Hex(b);
  };
  const std::size_t count = pixels.size();
  auto lineEnd = [] {
    if (psState.column > 70) Put('\n');
  };
  if (!s.colour) {
    int prev = -1;
    int run = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // The weighted grey reaches at most 25500, so v stays within 0 to 127 and can't be taken for
      // a repeat byte. Four white pixels give 7f, then 128 + 3, so "7f83" and a result of 2.
      const int v = s.grey[static_cast<std::size_t>(ColourOf(pixels[i]))] / 200;
      if (i > 0 && v == prev) {
        // 255 is the largest repeat byte; the run is written and counting starts over with this
        // pixel, while the value stays the same.
        if (run == 127) {
          hex(255);
          run = 0;
        }
        ++run;
      } else {
        if (run > 0) hex(128 + run);
        run = 0;
        hex(v);
        prev = v;
      }
      lineEnd();
    }
    if (run > 0) {
      hex(128 + run);
      lineEnd();
    }
    return bytes;
  }
  // Each component has its own runs, and their bytes are interleaved in the order in which they
  // fall due. Three pixels of 255, 0, 0 give "7f0000828282". The start value -1 matches no
  // component, so the first pixel is written in full.
  std::array<int, 3> prev = {-1, -1, -1};
  std::array<int, 3> pending = {0, 0, 0};
  auto comp = [&](std::size_t i, int c) {
    return s.rgb[static_cast<std::size_t>(ColourOf(pixels[i]))][static_cast<std::size_t>(c)] / 2;
  };
  for (std::size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) {
      auto& p = pending[static_cast<std::size_t>(c)];
      if (p > 0) {
        --p;
        continue;
      }
      const int v = comp(i, c);
      if (v == prev[static_cast<std::size_t>(c)]) {
        // The count includes the current pixel, so n - 1 later pixels are skipped for this
        // component.
        int n = 1;
        while (n < 127 && i + static_cast<std::size_t>(n) < count && comp(i + static_cast<std::size_t>(n), c) == v) ++n;
        hex(128 + n);
        p = n - 1;
      } else {
        hex(v);
        prev[static_cast<std::size_t>(c)] = v;
      }
    }
    lineEnd();
  }
  return bytes;
}

// Takes numbers 3 to 7, which use slots 0 to 4. The colours are turned into values here, so a
// later change of the colour table needs a new definition.
void DefinePattern(int number) {
  PsState& s = psState;
  PsPattern& pat = s.patterns[static_cast<std::size_t>(number - 3)];
  Digit(number - 3);
  Put(" <");
  PixelString(pat.values);
  Put("> ");
  Int(static_cast<long long>(pat.values.size()));
  Put("UdP");
  Sep();
  pat.defined = true;
}

// ---- commands -----------------------------------------------------------------

void Clear(int mode) {
  // Mode -1 starts the first page with no page to end, 255 ends the last page and writes the
  // trailer, and other modes end one page and begin the next.
  PsState& s = psState;
  if (mode < 0) {
    s.pages = 0;
  } else {
    // Whatever is still buffered belongs on the page being ended.
    EndPath();
    Put("PgEnd");
    Sep();
  }
  if (mode == 255) {
    Put("%%Trailer");
    Sep();
    Put("Kr$End Kr$Ps restore");
    Sep();
    long long box[4] = {0, 0, 0, 0};
    if (s.xmin <= s.xmax && s.ymin <= s.ymax) {
      // One dot is 0.24 point, as 72 / 300. The upper edges get 1 added to make up for the cut-off
      // fraction: x from 110 to 1010 with m1 = 18 gives 44 and 261. The rotated case swaps the
      // axes to match the translate and rotate in the prologue's PgSta.
      auto t = [](float v) { return static_cast<long long>(std::trunc(v * 0.24f)); };
      if (s.rotated) {
        box[0] = t(s.ymin) + s.m1;
        box[1] = s.m2 + s.wp - t(s.xmax);
        box[2] = t(s.ymax) + s.m1 + 1;
        box[3] = s.m2 + s.wp - t(s.xmin) + 1;
      } else {
        box[0] = t(s.xmin) + s.m1;
        box[1] = t(s.ymin) + s.m2;
        box[2] = t(s.xmax) + s.m1 + 1;
        box[3] = t(s.ymax) + s.m2 + 1;
      }
    }
    const std::string boxLine = "%%BoundingBox: " + IntText(box[0]) + " " + IntText(box[1]) + " " +
                                IntText(box[2]) + " " + IntText(box[3]);
    Put(boxLine);
    Sep();
    Put("%%Pages: " + IntText(s.pages));
    Sep();
    // The buffered text goes out before the header line is written over in place. A line too long
    // for the space left open would run into the next comment, so then the box stands in the
    // trailer alone.
    if (s.boxAt >= 0 && boxLine.size() <= kPsBoxWidth) {
      Write();
      KrxWriteAt(s.fd, s.boxAt, PsBoxLine(boxLine));
    }
  } else {
    ++s.pages;
    Put("%%Page: ? " + IntText(s.pages));
    Sep();
    Put("PgSta");
    Sep();
    Digit(0);
    Put(" SlC ");
    Digit(0);
    Put(" SlJ ");
    Real(2.613f, 3);
    Put("SmL");
    Sep();
    // PgEnd restores the state saved by PgSta, so attributes, fonts and patterns set on the old
    // page are gone. These values equal no request, which makes the next one write its attribute
    // again.
    s.colourWr = -1;
    s.styleWr = 999;
    s.widthWr = -1.0f;
    s.fontDefined.fill(false);
    for (PsPattern& p : s.patterns) p.defined = false;
  }
  Write();
}

void Map() { psState.map.Compute(static_cast<float>(psState.s)); }

void PictureBegin() {
  PsState& s = psState;
  if (!s.map.valid) Map();
  s.styleReq = 1;
  s.widthReq = 1.5f;
  s.styleScale = 1.0f;
  s.colourReq = 1;
  const bool colour = s.colourWr != 1;
  const bool style = s.styleWr != 1;
  const bool width = s.widthWr != s.widthReq;
  // The path is ended before any of the three writes, as Flush still needs the style and width
  // under which the points were drawn.
  if (colour || style || width) EndPath();
  if (colour) WriteColour();
  if (style) WriteStyle();
  if (width) WriteWidth();
  s.kind = -1;
  s.sinceStroke = 0;
}

// Subs 5 and 9 just store the two points that Text measures from, 1 moves the pen and 3 draws. A
// move while a fill is open changes the pen but not the outline.
void Point(int sub, float x, float y) {
  PsState& s = psState;
  const float mx = x * s.map.ax + s.map.bx;
  const float my = y * s.map.ay + s.map.by;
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
      Widen(mx, my);
      if (s.fillState == 0) s.pathState = 2;
      return;
    case 3:
      if (s.fillState > 0) {
        // A full buffer goes out unfilled and the outline continues as kind 11 from the same
        // point. FillEnd also reads that kind as a sign that pieces are already written.
        if (s.n == kPsPathPoints) {
          const float kx = s.bufX[kPsPathPoints - 1];
          const float ky = s.bufY[kPsPathPoints - 1];
          Flush(0);
          s.kind = 11;
          s.bufX[0] = kx;
          s.bufY[0] = ky;
          s.n = 1;
        }
        Append(mx, my);
        // Just the pattern fills need the box of their outline, to work out which tiles cover it.
        if (s.fillState > 1) {
          s.fxmin = std::min(s.fxmin, mx);
          s.fxmax = std::max(s.fxmax, mx);
          s.fymin = std::min(s.fymin, my);
          s.fymax = std::max(s.fymax, my);
        }
      } else {
        Draw(mx, my);
      }
      s.penX = mx;
      s.penY = my;
      Widen(mx, my);
      return;
    default:
      return;
  }
}

void Marker(int type) {
  PsState& s = psState;
  EndPath();
  Digit(type > 8 || type < 0 ? 0 : type);
  Put(' ');
  Real(s.markerHalf, 1);
  Real(s.penX, 1);
  Real(s.penY, 1);
  Put("Mark");
  Sep();
  // The next draw starts afresh at the pen, and the next text is placed by position instead of
  // continuing an earlier one.
  s.pathState = 2;
}

void ColourTable(const KrxCommand& c) {
  PsState& s = psState;
  const int first = c.words[1];
  if (first > 255 || first < 0) return;
  const int triples = (c.length - 2) / 3;
  int last = first - 1;
  // Triples past entry 255 are dropped: with first = 254 and four triples, two are stored.
  for (int t = 0; t < triples && first + t <= 255; ++t) {
    const auto e = static_cast<std::size_t>(first + t);
    for (int k = 0; k < 3; ++k)
      s.rgb[e][static_cast<std::size_t>(k)] =
          std::clamp(c.words[static_cast<std::size_t>(2 + 3 * t + k)], 0, 255);
    s.grey[e] = 30 * s.rgb[e][0] + 59 * s.rgb[e][1] + 11 * s.rgb[e][2];
    last = first + t;
  }
  // The colour in force was redefined, so it is written again at once, after the path drawn in the
  // old one. With no triples stored, last is first - 1 and the test fails.
  if (s.colourWr >= first && s.colourWr <= last) {
    s.colourWr = -1;
    EndPath();
    WriteColour();
    Write();
  }
  // The definitions hold the old colour values, so each pattern is sent again when next used.
  for (PsPattern& p : s.patterns) p.defined = false;
}

// ---- text -------------------------------------------------------------------

void TextChar(int code) {
  PsState& s = psState;
  // A backslash before a line feed continues a PostScript string without adding a character.
  // Testing before the character keeps an escape from being split.
  if (s.column > 70) Put("\\\n");
  auto octal = [](int v) {
    Put('\\');
    Put(static_cast<char>('0' + ((v >> 6) & 7)));
    Put(static_cast<char>('0' + ((v >> 3) & 7)));
    Put(static_cast<char>('0' + (v & 7)));
  };
  if (code >= 129) {
    octal(code);
    return;
  }
  // Fonts 18 and 19 have their own symbols at these codes, so the replacements don't apply to
  // them.
  if (s.national >= 2 && s.national <= 11 && s.font < 18) {
    for (int k = 0; k < 12; ++k) {
      if (kNationalCodes[k] != code) continue;
      const std::string_view r = kNational[s.national - 2][k];
      if (!r.empty()) {
        Put('\\');
        Put(r);
        return;
      }
    }
  }
  // These three would otherwise end, nest or escape within the string.
  if (code == '(' || code == ')' || code == '\\') Put('\\');
  Put(static_cast<char>(code));
}

void DefineFont(int f) {
  PsState& s = psState;
  Put(kFonts[f].entry);
  Put(' ');
  Int(f);
  Put("Cfont");
  s.fontDefined[static_cast<std::size_t>(f)] = true;
}

// The pen, p1 and p2 span the text area: pen to p1 is the base line and pen to p2 the upward side.
// From them come the cell width, the height at right angles to the base line and the slant. The
// pen ends at p1 even when nothing is written.
void Text(const KrxCommand& c, int count) {
  PsState& s = psState;
  EndPath();
  const int f = s.font;
  bool changed = f != s.lastFont;
  if (f < 18 && !s.fontDefined[static_cast<std::size_t>(f)]) {
    const int base = OutlineBase(f);
    if (base >= 0) {
      // An outline font is built from its base font, so that one must exist on this page first.
      if (!s.fontDefined[static_cast<std::size_t>(base)]) {
        DefineFont(base);
        Put(' ');
      }
      Put(kFonts[f].entry.substr(0, 4));
      Put(' ');
      Int(f);
      Int(base);
      Put("MfO");
    } else {
      DefineFont(f);
    }
    Sep();
    s.fontDefined[static_cast<std::size_t>(f)] = true;
    changed = true;
  }
  s.lastFont = f;

  const float bx = s.p1x - s.penX, by = s.p1y - s.penY;
  const float ux = s.p2x - s.penX, uy = s.p2y - s.penY;
  const float len = std::sqrt(bx * bx + by * by);
  const float w = count > 0 ? len / static_cast<float>(count) : 0.0f;
  const float sx = w * s.fx;
  const float area = bx * uy - by * ux;
  const float h = len > 0.0f ? area / len * s.fy : 0.0f;
  // Text under one dot wide or high is left out. The test also guards the divisions below, as h
  // can't reach 1 when len or area is 0.
  if (count > 0 && sx >= 1.0f && h >= 1.0f) {
    // The dot product over the cross product is the tangent of the lean. A base line (100, 0) with
    // an upward side (20, 40) gives 2000 / 4000 = 0.5.
    const float slant = (ux * bx + uy * by) / area;
    float angle = std::atan2(by, bx) * 57.29578f;
    if (angle < 0.0f) angle += 360.0f;
    // Would otherwise be written as 360 at two decimals.
    if (angle > 359.995f) angle = 0.0f;
    const Font& font = kFonts[f];
    // The comparison is with the values last written, not those of the last text, so many small
    // changes still lead to a new matrix once they add up.
    if (changed || std::fabs(sx - s.lastSx) >= 0.1f || std::fabs(h - s.lastH) >= 0.1f ||
        std::fabs(slant - s.lastSlant) >= 0.01f) {
      s.lastSx = sx;
      s.lastH = h;
      s.lastSlant = slant;
      if (f >= 18) {
        Put(font.entry);
        Put(" findfont ");
      }
      Put('[');
      Real(sx * font.wf / 0.7f, 2);
      Put("0 ");
      Real(h * font.wf * slant, 2);
      Real(h * font.wf, 2);
      Put("0 0] ");
      if (f < 18) {
        Int(f);
        Put("Sfont");
      } else {
        Put("makefont setfont");
      }
      Sep();
    }
    const bool spaced = std::fabs(s.fx - 0.7f) > 0.01f;
    // The matrix scales the glyph's own advance by fx / 0.7, so each character is given the
    // difference to the cell width. It is negative when fx is above 0.7.
    const float ax = w * font.wf * (0.7f - s.fx) * font.af;
    if (spaced) Real(ax, 2);
    BreakAfter(60 - count);
    Put('(');
    for (int i = 0; i < count; ++i) {
      // Two characters share a word, the first in the higher byte: characters 0 and 1 are in
      // words[1], 2 and 3 in words[2].
      const std::int32_t word = c.words[static_cast<std::size_t>(1 + i / 2)];
      TextChar(i % 2 == 0 ? (word >> 8) & 255 : word & 255);
    }
    Put(") ");
    BreakAfter(44);
    // State 1 means the last command was a text that ended at this pen position, so no coordinates
    // are written, just the turn from the last angle.
    if (s.pathState == 1) {
      Real(angle - s.lastAngle, 2);
      Real(s.lastAngle, 2);
      Put(spaced ? "Gax2" : "Gtx2");
    } else {
      Real(angle, 1);
      if (s.just == 0.0f) {
        Real(s.penX, 1);
        Real(s.penY, 1);
        Put(spaced ? "GaX" : "GtX");
      } else {
        if (spaced) Real(ax * static_cast<float>(count - 1), 1);
        Real(s.just, 2);
        // The last cell counts with its character width alone. Ten characters over 100 dots with
        // fx = 0.7 take 100 - 10 + 7 = 97, so just = 0.5 puts the reference point 48.5 dots along.
        const float k = s.just * (len - w + sx) / len;
        Real(s.penX + k * bx, 1);
        Real(s.penY + k * by, 1);
        Put(spaced ? "GaxJ" : "GtxJ");
      }
    }
    Sep();
    // These are three corners of the text area; the fourth, the pen, was counted when it was set.
    Widen(s.p1x, s.p1y);
    Widen(s.p2x, s.p2y);
    Widen(s.p1x + ux, s.p1y + uy);
    s.lastAngle = angle;
  }
  s.penX = s.p1x;
  s.penY = s.p1y;
  s.pathState = s.just == 0.0f ? 1 : 2;
}

// ---- fills and pixel rows -------------------------------------------------

void FillBegin(int c) {
  PsState& s = psState;
  s.fillState = c == 1 || (c >= 3 && c <= 7) ? c : 0;
  if (s.fillState == 0) return;
  // Comes before kind is set, because a stroking Flush sets kind back to -1. The pattern
  // definition must also go out before the outline starts.
  EndPath();
  s.kind = 10;
  s.n = 0;
  if (c >= 3 && !s.patterns[static_cast<std::size_t>(c - 3)].defined) DefinePattern(c);
  const float far = 10.0f * static_cast<float>(s.s);
  s.fxmin = far;
  s.fxmax = 0.0f;
  s.fymin = far;
  s.fymax = 0.0f;
}

void FillEnd() {
  PsState& s = psState;
  // Fewer than three points enclose no area and are dropped. With kind 11 earlier pieces are
  // already in the output, so the path must be finished however few points remain.
  if (s.n < 3 && s.kind != 11) {
    s.n = 0;
  } else if (s.fillState == 1) {
    Flush(1);
  } else {
    Flush(0);
    const PsPattern& pat = s.patterns[static_cast<std::size_t>(s.fillState - 3)];
    const float tw = static_cast<float>(std::max(pat.nx, 1)) * s.pixel;
    const float th = static_cast<float>(std::max(pat.ny, 1)) * s.pixel;
    // The tiles start at multiples of their own size, so neighbouring fills line up. With tiles of
    // 32 dots and x from 100 to 200, x0 is 96 and (200 - 96 + 1) / 32 gives 3 + 1 = 4 tiles.
    // Vertically y0 is the next multiple above fymax, and the rows are counted down from there.
    const float x0 = std::trunc(s.fxmin / tw) * tw;
    const float tiles = std::trunc((s.fxmax - x0 + 1.0f) / tw) + 1.0f;
    const float y0 = std::trunc(s.fymax / th + 1.0f) * th;
    const float rows = std::trunc((y0 - s.fymin) / s.pixel) + 1.0f;
    Put("ClP ");
    Int(static_cast<long long>(tiles));
    Real(x0, 1);
    Real(y0, 1);
    Int(s.fillState - 3);
    Int(pat.nx);
    Int(static_cast<long long>(rows));
    Put("Fudf");
    Sep();
  }
  s.fillState = 0;
  s.n = 0;
  s.kind = -1;
  s.pathState = 2;
}

void PatternData(const KrxCommand& c) {
  PsState& s = psState;
  // The low byte is the pattern number and bit 256 says that more records follow: 259 is pattern 3
  // with more to come.
  const int number = c.words[1] % 256;
  const bool more = (c.words[1] & 256) != 0;
  if (number < 3 || number > 7 || c.words[2] <= 0) return;
  PsPattern& p = s.patterns[static_cast<std::size_t>(number - 3)];
  // The size comes from the first record of a series, and later ones just add values. Here ny is
  // cut so that nx * ny stays within kPsPatternValues.
  if (!p.receiving) {
    p.defined = false;
    p.nx = std::min(c.words[2], kPsPatternValues);
    p.ny = std::clamp(c.words[3], 0, kPsPatternValues / p.nx);
    p.values.clear();
    p.receiving = true;
  }
  for (int i = 4; i < c.length && static_cast<int>(p.values.size()) < kPsPatternValues; ++i)
    p.values.push_back(ColourOf(c.words[static_cast<std::size_t>(i)]));
  if (!more) p.receiving = false;
}

void PixelRow(const KrxCommand& c) {
  PsState& s = psState;
  const int count = std::max(c.length - 3, 0);
  if (!s.pixelOpen) {
    EndPath();
    Put("PsS");
    Sep();
    s.pixelOpen = true;
    s.pixelBytes = 0;
  } else if (s.pixelBytes > 10000) {
    Put("PxE PsS");
    Sep();
    s.pixelBytes = 0;
  }
  const float x = static_cast<float>(c.words[1]) * s.pixel;
  const float y = static_cast<float>(c.words[2]) * s.pixel;
  Real(x, 1);
  Real(y, 1);
  Put('<');
  const std::vector<int> pixels(c.words.begin() + 3, c.words.begin() + 3 + count);
  s.pixelBytes += PixelString(pixels);
  Put("> ");
  Int(count);
  Put("PxW");
  Sep();
  s.pathState = 2;
  Widen(x, y);
  Widen(x + static_cast<float>(count) * s.pixel, y + s.pixel);
}

// ---- control ----------------------------------------------------------------

void Initialise() {
  PsState& s = psState;
  KrxControl& c = krxcom.ctl;
  const PlotPaper paper = PlotPaperOf(c);
  s.fd = paper.fd;
  s.national = c.p(3) & 255;
  c.p(4) = 0;
  c.p(5) = 0;
  c.p(6) = 683;
  s.eject = paper.eject;
  s.colour = paper.colour;
  s.pixel = paper.pixel;
  s.m1 = paper.m1;
  s.m2 = paper.m2;
  s.rotated = paper.rotated;
  s.paperW = paper.widthMm;
  s.paperH = paper.heightMm;
  for (std::size_t i = 0; i < 16; ++i) {
    for (std::size_t k = 0; k < 3; ++k) s.rgb[i][k] = kDefaultRgb[i][k];
    s.grey[i] = 30 * s.rgb[i][0] + 59 * s.rgb[i][1] + 11 * s.rgb[i][2];
  }
  s.wp = paper.wp;
  s.hp = paper.hp;
  s.s = paper.s;
  s.map.Reset();
  Map();
  // The map is computed for now but left marked as not valid, so PictureBegin computes it again.
  s.map.valid = false;
  s.n = 0;
  s.kind = -1;
  s.pathState = 0;
  s.fillState = 0;
  s.just = 0.0f;
  s.out.clear();
  s.column = 0;
  const float far = 10.0f * static_cast<float>(s.s);
  s.xmin = far;
  s.ymin = far;
  s.xmax = 0.0f;
  s.ymax = 0.0f;
  s.pixelOpen = false;
  s.initialised = true;

  // Header.
  std::array<char, 40> text{};
  int n = 0;
  auto stamp = [&](int code) {
    KrxFileStamp(code, text, n);
    return std::string(text.data(), static_cast<std::size_t>(std::clamp(n, 0, 40)));
  };
  const std::string lines[8] = {"%!PS-Adobe-2.0 EPSF-1.2",
                                "%%Title: KRUX-F PostScript file",
                                "%%Creator: " + stamp(1),
                                "%%CreationDate: " + stamp(5),
                                "%%For: " + stamp(2),
                                "%%Pages: (atend)",
                                std::string(kPsBoxAtEnd),
                                "%%EndComments"};
  s.boxAt = -1;
  for (const std::string& l : lines) {
    if (l == kPsBoxAtEnd) {
      // A file that can seek gets its bounding box in the header too, for
      // the readers that crop by the header alone: the line is held open
      // with blanks and written over at the end.
      Write();
      // Asked after the buffer has gone out, so that the text before this line is counted in the
      // offset.
      s.boxAt = KrxFileOffset(s.fd);
      Put(s.boxAt >= 0 ? PsBoxLine(l) : l);
    } else {
      Put(l);
    }
    Sep();
  }
  // Prologue.
  const int last = s.colour ? 136 : 100;
  for (int line = 9; line <= last; ++line) {
    switch (line) {
      case 11:
        Put("/PgSta{/krag save def ");
        Int(s.m1);
        // The shift is in points, as it comes before the 0.24 scale in the next line. The bounding
        // box in Clear uses the same margins and turn, so the two must change together.
        Int(s.rotated ? s.m2 + s.wp : s.m2);
        Put(s.rotated ? "translate -90 rotate" : "translate");
        break;
      case 12:
        Put(s.eject ? "0.24 dup scale}def/PgEnd{krag restore showpage}def"
                    : "0.24 dup scale}def/PgEnd{krag restore}def");
        break;
      case 61:
        Put(s.colour ? "/RGB{setrgbcolor}def" : "/Gv{setgray}def");
        break;
      case 93:
        Put("/PxR 300 ");
        Int(std::lround(300.0f / s.pixel));
        Put("div def");
        break;
      default:
        Put(kPsColourPrologue[static_cast<std::size_t>(line - 9)]);
        break;
    }
    Sep();
  }
  if (!s.colour) {
    for (std::string_view l : kPsGreyTail) {
      Put(l);
      Sep();
    }
  }
  // Opens the first page and resets the written attributes, so the first picture sends its own.
  Clear(-1);
}

// The PostScript driver's routine for each request of the command record.
const PlotPen kPsPen = {
    .justify = [](float along) { psState.just = along; },
    .markerHalf = [](float half) { psState.markerHalf = half; },
    .textFactors =
        [](float fx, float fy) {
          psState.fx = fx;
          psState.fy = fy;
        },
    .view = [](KrxCommand& c, int sub) { PlotView(psState.map, c, sub, static_cast<float>(psState.s)); },
    .point = Point,
    .text = Text,
    .marker = Marker,
    .lineStyle =
        [](int style) {
          PsState& s = psState;
          s.styleReq = style;
          if (s.styleReq == s.styleWr) return;
          EndPath();
          WriteStyle();
        },
    .clear = Clear,
    .fill =
        [](int pattern) {
          // While a fill is open any request ends it, whatever its pattern number; the next one
          // can then begin another.
          if (psState.fillState > 0) FillEnd();
          else if (pattern != 0) FillBegin(pattern);
        },
    .national = [](int set) { psState.national = set; },
    .font = [](int font) { psState.font = font; },
    .picture =
        [](bool begin) {
          if (begin) {
            PictureBegin();
            return;
          }
          EndPath();
          Write();
        },
    .colour =
        [](std::int32_t index) {
          PsState& s = psState;
          s.colourReq = ColourOf(index);
          if (s.colourReq == s.colourWr) return;
          EndPath();
          WriteColour();
        },
    .colourTable = ColourTable,
    .pattern = PatternData,
    .pixels = PixelRow,
    .width =
        [](float scale) {
          PsState& s = psState;
          s.styleScale = scale;
          // A scale of 0 asks for the thinnest line and is written as 0.01.
          s.widthReq = scale == 0.0f ? 0.01f : 1.5f * scale;
          if (s.widthReq == s.widthWr) return;
          EndPath();
          WriteWidth();
        },
    .initialise = Initialise,
    .paper = [](KrxControl& c) { PlotPaperData(c, psState.colour, psState.wp, psState.hp, psState.s, psState.pixel); },
    .update =
        [](int request) {
          if (!psState.initialised) return;
          EndPath();
          // Other requests just end the path; 71 also sends the buffer to the file and makes the
          // next draw start afresh.
          if (request != 71) return;
          psState.pathState = 2;
          Write();
        },
};

void Command() {
  // Control has no such test, since Initialise is reached through it.
  if (!psState.initialised) return;
  PlotCommand(kPsPen, static_cast<float>(psState.s), krxcom.cmd);
}

void Control() { PlotControl(kPsPen, krxcom.ctl); }

}  // namespace

// Rounds by adding half a unit of the last decimal, then cuts digits off and drops trailing zeros:
// 12.3 at two decimals is "12.3 " and 3 is "3 ". NaN counts as 0, and the limit of 1e15 keeps the
// whole part, even for infinity, within a long long.
std::string PsReal(float v, int d) {
  std::string t;
  if (std::isnan(v)) v = 0.0f;
  if (v < 0.0f) {
    t.push_back('-');
    v = -v;
  }
  d = std::clamp(d, 1, 3);
  const float half = d == 1 ? 0.05f : d == 2 ? 0.005f : 0.0005f;
  const float a = std::min(v + half, 1.0e15f);
  const float ip = std::trunc(a);
  float frac = a - ip;
  std::string digits;
  std::size_t last = 0;
  for (int i = 0; i < d; ++i) {
    frac *= 10.0f;
    const int dig = std::clamp(static_cast<int>(frac), 0, 9);
    frac -= static_cast<float>(dig);
    digits.push_back(static_cast<char>('0' + dig));
    if (dig != 0) last = digits.size();
  }
  t += IntText(static_cast<long long>(ip));
  if (last > 0) t += "." + digits.substr(0, last);
  t.push_back(' ');
  return t;
}

std::array<float, 2> PsFontScale(int f) {
  const Font& font = kFonts[std::clamp(f, 0, 19)];
  return {font.wf, font.af};
}

// Reads the octal digits as a number: set 4 with code 91 gives 3 * 64 + 0 * 8 + 4 = 196. The
// result is 0 when the character stays as it is.
int PsNationalCode(int n, int code) {
  if (n < 2 || n > 11) return 0;
  for (int k = 0; k < 12; ++k) {
    if (kNationalCodes[k] != code) continue;
    int value = 0;
    for (char d : kNational[n - 2][k]) value = value * 8 + (d - '0');
    return value;
  }
  return 0;
}

std::array<int, 3> PsDefaultColour(int i) {
  const auto& c = kDefaultRgb[std::clamp(i, 0, 15)];
  return {c[0], c[1], c[2]};
}

int KRXDPS(int& code) { return PlotEntry(code, Command, Control); }

// Text still in the buffer is dropped, not written.
void PsResetForTest() { psState = PsState{}; }

}  // namespace krux
