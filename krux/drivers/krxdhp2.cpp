// The HP-GL/2 driver: job and page framing, relative polyline-encoded
// drawing, attributes, labels, fills and pen colours.
#include "krux/drivers/krxdhp2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "krux/krxcom.h"

namespace krux {

namespace {

// Turns the kernel's command words into HP-GL/2 text held in hp2State. KRXDHP2 passes Command and
// Control to PlotEntry; control 64 must have run before Command acts on a word. Attribute words
// only change the requested values, and Update writes those that differ from the written ones (the
// names in Wr) just before something is drawn. Coordinates go through Step, which leaves an
// encoded polyline open, so other instructions have to close it with EndPe first, or their letters
// would be read as coordinates.
constexpr char kEsc = 27;
constexpr char kLabelEnd = 7;
constexpr int kBufferLimit = 228;

// The row is the pen number and the columns are red, green and blue; Initialise loads them through
// ColourTable except in pen mode 2.
constexpr int kDefaultPens[8][3] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},   {0, 255, 0},
                                    {0, 0, 255},     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};

// Typeface, stroke weight, posture by font.
constexpr int kFonts[8][3] = {{48, 0, 0}, {52, 0, 0}, {5, 0, 0}, {5, 0, 1},
                              {52, 3, 0}, {101, 0, 0}, {5, 3, 0}, {3, 0, 0}};
// Symbol set by national set 0..12.
constexpr int kSymbolSets[13] = {0, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19, 0};

// Initialise and Control later declare a local float S that hides this function, so they fetch the
// state before that point.
Hp2State& S() { return hp2State; }

void Put(std::string_view t) { S().out.Put(t); }
void Put(char c) { S().out.Put(c); }
void Int(long long v) { Put(HpInt(v)); }
void Real(float v) { Put(HpReal(v)); }

void Encoded(int d) { Put(Hp2Encoded(d)); }

// The semicolon ends the encoded polyline. With none open this does nothing, so it can be called
// before an instruction without a test.
void EndPe() {
  Hp2State& s = S();
  if (!s.peOpen) return;
  Put(';');
  s.peOpen = false;
}

// The pen step to (x, y), the pen up or down.
void Step(int x, int y, bool down) {
  Hp2State& s = S();
  // A due reposition wins over the down argument: the step becomes an absolute pen-up move, and a
  // line needs a second call to be drawn.
  if (s.reposition) {
    EndPe();
    if (s.penDown) Put("PU");
    Put("PA");
    Int(x);
    Put(',');
    Int(y);
    s.reposition = false;
    s.penDown = false;
  } else {
    const long long dx = static_cast<long long>(x) - s.lastX;
    const long long dy = static_cast<long long>(y) - s.lastY;
    if (dx == 0 && dy == 0) return;
    if (!s.peOpen) {
      Put("PE7");
      s.peOpen = true;
    }
    if (!down) Put('<');
    Encoded(static_cast<int>(dx));
    Encoded(static_cast<int>(dy));
    // The < lifts the pen for one coordinate pair only, and _ is the encoded zero (0 + 95). The
    // pair of them is a zero step with the pen down, so penDown is true after either kind of step.
    if (!down) Put("__");
    s.penDown = true;
  }
  s.lastX = x;
  s.lastY = y;
}

// The pen width in millimetres the update writes: round line ends need at
// least 0.36 while dotted or short-dashed lines are asked for.
float RequestedWidth() {
  const Hp2State& s = S();
  // The units digit is the line type and the rest its length: 53 is type 3 with length 5.
  const int t = s.style % 10;
  return t == 2 || t == 3 ? std::max(s.widthNominal, 0.36f) : s.widthNominal;
}

void WriteStyle() {
  Hp2State& s = S();
  const int t = s.style % 10;
  const int tw = s.styleWr < 0 ? -1 : s.styleWr % 10;
  if (t == 2 || t == 3) {
    Put("LA1,4");
  } else if (tw == 2 || tw == 3) {
    Put("LA");
  }
  Put("LT");
  if (t > 2) {
    static constexpr int kTypes[10] = {0, 0, 0, 1, 2, 5, 3, 4, 6, 8};
    // Style 53 gives type 1 with length 5 * 0.5 = 2.5 and mode 0. Style 153 has length part 15, so
    // it writes a minus sign first and goes on with 5. Without a length part, 5 * scale is used
    // with mode 1.
    int len = s.style / 10;
    if (len >= 10) {
      Put('-');
      len -= 10;
    }
    const int type = kTypes[t];
    float length = len != 0 ? static_cast<float>(len) : 5.0f * s.scale;
    if (t == 3) length *= 0.5f;
    if (type == 6 || type == 8) length *= 2.0f;
    Int(type);
    Put(',');
    Real(length);
    Put(',');
    Put(len == 0 ? '1' : '0');
  }
  // Dotted lines are pen-up steps: the written style stays unset for them.
  s.styleWr = t == 2 ? -1 : s.style;
  s.scaleWr = s.scale;
}

// Writes pen, line style and width where they differ from the values last written. A setter must
// raise updateDue as well, or its change stays unwritten.
void Update() {
  Hp2State& s = S();
  if (!s.updateDue) return;
  s.updateDue = false;
  if (s.pen != s.penWr) {
    EndPe();
    Put("SP");
    Int(s.pen);
    s.penWr = s.pen;
  }
  if (s.style != s.styleWr || s.scale != s.scaleWr) {
    EndPe();
    WriteStyle();
  }
  // The style alone can change this width: type 3 raises 0.2 to 0.36, and a return to solid brings
  // 0.2 back.
  const float w = RequestedWidth();
  if (w != s.widthWr) {
    EndPe();
    Put("PW");
    Real(w);
    s.widthWr = w;
  }
}

// Marks pen, fill, style, width and scale as not written, so that the next page gets them again.
void Unset() {
  Hp2State& s = S();
  s.penWr = -1;
  s.fillWr = -1;
  s.styleWr = -1;
  s.widthWr = -1.0f;
  s.scaleWr = -1.0f;
  s.updateDue = true;
}

// Takes three values for a pen, starting at pen first; entries past the limit of the pen mode are
// dropped, and pen mode 2 keeps its fixed pens.
void ColourTable(int first, std::span<const std::int32_t> rgb, int count) {
  Hp2State& s = S();
  if (s.penMode == 2) return;
  const int limit = s.penMode == 0 ? s.greys : s.pens;
  if (first > limit || first < 0) return;
  for (int t = 0; t < count && first + t <= limit && first + t <= 255; ++t) {
    const auto at = static_cast<std::size_t>(3 * t);
    const auto [r, g, b] = PlotInk(std::clamp(rgb[at], 0, 255), std::clamp(rgb[at + 1], 0, 255),
                                   std::clamp(rgb[at + 2], 0, 255));
    if (s.penMode == 0) {
      // Stores blackness in percent for FillBegin: an ink of 255, 0, 0 gives 100 - 30 = 70, and
      // white gives 0.
      s.greyTable[static_cast<std::size_t>(first + t)] = 100 - (30 * r + 59 * g + 11 * b) / 255;
    } else {
      // P and C are data characters of an encoded polyline: end it first.
      EndPe();
      Put("PC");
      Int(first + t);
      Put(',');
      Int(r);
      Put(',');
      Int(g);
      Put(',');
      Int(b);
    }
  }
}

void Initialise() {
  Hp2State& s = S();
  KrxControl& c = krxcom.ctl;
  auto option = [&](int k) { return c.p(6 + k); };
  const int fd = PlotDescriptor(c);
  const int national = c.p(3) & 255;
  // Replaces the whole state, so settings that are to last must be assigned below this line.
  s = Hp2State{};
  s.out.fd = fd;
  s.out.limit = kBufferLimit;
  s.national = national;
  s.pcl = option(3) == 0;
  s.penMode = option(5) < 0 || option(5) > 3 ? 0 : option(5);
  s.rotated = option(8) > 0;
  s.source = option(2) != 0 ? 2 : 1;
  const bool eight = s.penMode == 2;
  if (option(6) > 0 && option(7) > 0) {
    // Comes to 40 units per step of the option, less 600: 300 gives (1500 - 75) * 8 = 11400 units,
    // or 285 mm.
    s.width = (option(6) * 5 - 75) * 8;
    s.height = (option(7) * 5 - 75) * 8;
  } else {
    switch (option(4)) {
      case 10: s.width = 46080; s.height = 33200; break;
      case 1: s.width = 32160; s.height = 22280; break;
      case 2: s.width = 23320; s.height = 15320; break;
      case 3:
        s.width = eight ? 15320 : 16000;
        s.height = eight ? 11440 : 11200;
        break;
      default:
        s.width = eight ? 10440 : 11200;
        s.height = 7800;
        break;
    }
  }
  c.p(4) = 0;
  c.p(5) = 0;
  c.p(6) = eight ? 1 : 1033;
  // At least 1, because coordinates and extents are divided by it and a small size option can give
  // zero or less.
  s.s = std::max(std::min(s.width, s.height), 1);
  const float S = static_cast<float>(s.s);
  s.xExtent = static_cast<float>(s.rotated ? s.height : s.width) / S;
  s.yExtent = static_cast<float>(s.rotated ? s.width : s.height) / S;
  s.initialised = true;

  if (s.pcl) {
    // Converts plotter units to decipoints, 0.709 for a unit, and adds a quarter inch: a side of
    // 11200 becomes 7941 + 180 = 8121.
    auto deci = [&](float extent) { return static_cast<long long>(std::trunc(S * extent * 0.709f + 0.5f)) + 180; };
    Put(kEsc);
    Put('E');
    Put(kEsc);
    Put("&l26a");
    Put(s.rotated ? '0' : '1');
    Put('o');
    Int(s.source);
    Put("h0E");
    Put(kEsc);
    Put("*p0x0Y");
    Put(kEsc);
    Put("*c");
    Int(deci(s.xExtent));
    Put('x');
    Int(deci(s.yExtent));
    Put("y0T");
    // Enters HP-GL/2 mode, so it has to be the last PCL sequence before IN.
    Put(kEsc);
    Put("%0B");
  }
  Put("IN");
  if (!s.pcl && s.rotated) Put("RO90;IP;");
  // pens and greys must be set before ColourTable runs below, which takes its limit from them.
  switch (s.penMode) {
    case 0:
      s.pens = 1;
      s.greys = 255;
      break;
    case 2:
      Put("NP8");
      s.pens = 7;
      break;
    default:
      Put("NP256");
      s.pens = 255;
      break;
  }
  if (!eight) Put("TR0AC");
  // DT takes the very next character as the label terminator, the one Text puts after its
  // characters.
  Put(";DT");
  Put(kLabelEnd);
  if (!eight) {
    std::int32_t rgb[24];
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 3; ++k) rgb[3 * i + k] = kDefaultPens[i][k];
    ColourTable(0, rgb, 8);
  }
  s.out.Flush();
}

// Sub-code 1 moves, 3 draws, and 5 and 9 store the two corners that Text uses. Outside a fill a
// move is only noted and written with the next draw, so of several moves in a row only the last
// reaches the plotter.
void Point(int sub, float x, float y) {
  Hp2State& s = S();
  const float mx = x * s.map.ax + s.map.bx;
  const float my = y * s.map.ay + s.map.by;
  if (sub == 5 || sub == 9) {
    (sub == 5 ? s.p1x : s.p2x) = mx;
    (sub == 5 ? s.p1y : s.p2y) = my;
    return;
  }
  if (sub != 1 && sub != 3) return;
  s.curX = static_cast<int>(std::trunc(mx));
  s.curY = static_cast<int>(std::trunc(my));
  if (sub == 3) {
    Update();
    // A dotted line is made of pen-up steps, whose closing zero step sets the pen down at the
    // point; the noted move is not needed then.
    const bool dots = s.style == 2;
    if (s.movePending != 0 && !dots) {
      Step(static_cast<int>(std::trunc(s.prevX)), static_cast<int>(std::trunc(s.prevY)), false);
    }
    Step(s.curX, s.curY, !dots);
    s.movePending = 0;
  } else if (s.fillType != 0) {
    // Inside a fill the move is written at once as an absolute one, so that the polygon opened by
    // PM starts there.
    s.reposition = true;
    Step(s.curX, s.curY, false);
    Put("PM");
    s.movePending = 0;
  } else {
    s.movePending = 2;
  }
  s.prevX = mx;
  s.prevY = my;
}

// Draws the symbol as solid strokes around the current point, then asks for the former line style
// again.
void Marker(int type) {
  Hp2State& s = S();
  if (type > 8 || type < 0) type = 0;
  const int saved = s.style;
  if (s.style != 1) {
    s.style = 1;
    s.updateDue = true;
  }
  Update();
  const int h = static_cast<int>(std::trunc(s.markerSize)) / 2;
  // With size 80, h is 40 and step 20, so stroke coordinates 0 to 4 span the point from -40 to
  // +40.
  const int ox = s.curX - h, oy = s.curY - h, step = h / 2;
  for (const MarkerStroke& m : MarkerStrokes(type)) Step(ox + step * m.x, oy + step * m.y, m.down);
  if (saved != s.style) {
    s.style = saved;
    s.updateDue = true;
  }
  // The pen is left on the last stroke; a pending move takes the next line back to the point
  // itself.
  s.movePending = 2;
}

// Writes a label from the current point, shaped by the two stored corners; the first corner then
// becomes the current point.
void Text(const KrxCommand& c, int count) {
  Hp2State& s = S();
  Update();
  EndPe();
  // Only a move is written here. After another text (1) the label goes on where the plotter ended
  // the last one.
  if (s.movePending == 2) {
    s.reposition = true;
    Step(s.curX, s.curY, false);
  }
  const int set = kSymbolSets[s.national >= 0 && s.national <= 12 ? s.national : 0];
  // The index is not tested here; Command keeps font within 0 to 7.
  const int* f = kFonts[s.font];
  const std::array<int, 4> sel = {set, f[0], f[1], f[2]};
  if (sel != s.fontWr) {
    // SD is written whole when one of the four values changes: symbol set (1), spacing (2),
    // posture (5), weight (6) and typeface (7). Font 7 alone gets fixed spacing.
    Put("SD1,");
    Int(set);
    Put(",2,");
    Put(s.font == 7 ? '0' : '1');
    Put(",5,");
    Int(f[2]);
    Put(",6,");
    Int(f[1]);
    Put(",7,");
    Int(f[0]);
    Put("SS");
    s.fontWr = sel;
  }
  const HpLabelShape l = HpLabel(s.p1x - s.prevX, s.p1y - s.prevY, s.p2x - s.prevX, s.p2y - s.prevY, count, s.fx, s.fy);
  if (l.length >= 1.0f && count > 0) {
    HpLabelSize(s.out, s.label, l.width, l.height, 0.0005f);
    HpLabelDirection(s.out, s.label, l.dx, l.dy);
    const float es = s.fx != 0.0f ? (0.7f - s.fx) / s.fx : 0.0f;
    if (std::fabs(es - s.es) > 0.0005f) {
      Put("ES");
      Real(es);
      s.es = es;
    }
    HpLabelSlant(s.out, s.label, l.slant);
    // Empties the buffer early rather than letting a label fill it: 180 characters held and a
    // label of 42 reach 42 + 180 + 6 = 228.
    if (count + s.out.Held() + 6 >= kBufferLimit) s.out.Flush();
    Put("LB");
    HpLabelChars(c, count, [](int ch) { Put(static_cast<char>(ch)); });
    Put(kLabelEnd);
  }
  s.movePending = 1;
  s.reposition = true;
  s.prevX = s.p1x;
  s.prevY = s.p1y;
  s.curX = static_cast<int>(std::trunc(s.p1x));
  s.curY = static_cast<int>(std::trunc(s.p1y));
}

// Types 0 to 2 lose their length part, so 42 becomes 2, while 153 is kept whole.
void LineStyle(int c) {
  Hp2State& s = S();
  const int t = c % 10;
  int style = t <= 2 ? t : c;
  if (t == 2) s.styleWr = -1;
  if (style != s.style) s.updateDue = true;
  if (t == 2) s.updateDue = true;
  s.style = style;
}

// Ends the page, or the job when mode is 255.
void Clear(int mode) {
  Hp2State& s = S();
  if (s.pcl) {
    Put(kEsc);
    Put("%0A");
    if (mode < 255) {
      Put('\f');
      Put(kEsc);
      Put("%0B");
    } else {
      Put(kEsc);
      Put('E');
    }
  } else {
    Step(0, 0, false);
    Put(';');
    s.peOpen = false;
    if (mode == 255) Put("SP");
    Put("PG;");
  }
  Unset();
  Put("\r\n");
  s.out.Flush();
}

// Handles fill style 1 only; for others fillType stays 0 and the outline is drawn as plain lines.
void FillBegin(int c) {
  Hp2State& s = S();
  if (s.penMode == 2 || c != 1) return;
  if (s.penMode == 0 && s.pen > 0) {
    s.fillType = 10;
    s.fillParam = s.greyTable[static_cast<std::size_t>(std::clamp(s.grey, 0, 255))];
  } else {
    s.fillType = 1;
    s.fillParam = 0;
  }
  if (s.style != 1) {
    s.style = 1;
    s.updateDue = true;
  }
  Update();
  EndPe();
  // Packs type and percentage into one number to compare: shading at 70 percent is 1070, solid is
  // 100.
  const int code = s.fillType * 100 + s.fillParam;
  if (code != s.fillWr) {
    if (s.fillType == 1) {
      Put("FT1");
    } else {
      Put("FT10,");
      Int(s.fillParam);
    }
    s.fillWr = code;
  }
}

// PM2 closes the polygon and FP fills it. The leading semicolon also ends an open polyline, so
// peOpen is cleared by hand.
void FillEnd() {
  Hp2State& s = S();
  Put(";PM2FP");
  s.peOpen = false;
  s.fillType = 0;
  s.movePending = 2;
  s.reposition = true;
}

void Control() {
  Hp2State& s = S();
  KrxControl& c = krxcom.ctl;
  // Control words 1 and 65 both arrive at case 65.
  switch (c.word % 64 + 64) {
    case 64:
      Initialise();
      break;
    case 65: {
      const int a = s.penMode == 1 ? 3 : s.penMode == 2 ? 1 : 3;
      const int b = s.penMode == 0 || s.penMode == 3 ? 1 : 0;
      const int cc = s.penMode == 2 ? 0 : 1;
      const std::int32_t ints[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 8, 1, a, b, s.pens, cc, 1, 8, 0, 0, 0};
      const float S = static_cast<float>(s.s);
      // The fourth value is the shorter side in metres, 7800 / 40000 = 0.195, and the fifth is one
      // plotter unit in normalised units.
      const float reals[6] = {static_cast<float>(s.width) / S, static_cast<float>(s.height) / S, 10000.0f,
                              S / 40000.0f, 1.0f / S, 5.0f};
      PlotDeviceData(c, ints, reals);
      break;
    }
    case 71:
      if (s.initialised) s.out.Flush();
      break;
    case 73:
      // Leaves the stream between instructions and makes the next line start from an absolute
      // position.
      if (!s.initialised) break;
      Update();
      EndPe();
      s.movePending = 2;
      s.reposition = true;
      break;
    default:
      break;
  }
}

void Command() {
  Hp2State& s = S();
  KrxCommand& c = krxcom.cmd;
  const std::int32_t word = c.w(1);
  if (!s.initialised || word == 0) return;
  const auto [a, b, v] = PlotWord(word);
  switch (a) {
    case 4:
      switch (b) {
        case 6: {
          const float size = c.r(2) * static_cast<float>(s.s);
          s.markerSize = size < 5.0f ? 80.0f : size;
          break;
        }
        case 7:
          s.fx = c.r(2);
          s.fy = c.r(3);
          break;
        default:
          PlotView(s.map, c, b, static_cast<float>(s.s));
          break;
      }
      break;
    case 5:
      Point(b, c.r(2), c.r(3));
      break;
    case 7:
      if (b == 1) Text(c, PlotTextCount(v));
      break;
    case 8:
      switch (b) {
        case 0: Marker(v); break;
        case 1: LineStyle(v); break;
        case 4: Clear(v); break;
        case 11:
          // While a fill is open this word closes it whatever its value, so fills cannot nest.
          if (s.fillType != 0) {
            FillEnd();
          } else if (v != 0) {
            FillBegin(v);
          }
          break;
        case 12: s.national = v; break;
        case 13: s.font = v >= 8 || v < 0 ? 0 : v; break;
        default: break;
      }
      break;
    case 10:
      // The bare word 10 ends the picture; 26, which is 10 + 16, begins one and resets the
      // attributes.
      if ((word >> 4) > 0) {
        if (!s.map.valid) s.map.Compute(static_cast<float>(s.s));
        s.style = 1;
        s.scale = 1.0f;
        s.pen = 1;
        s.grey = 1;
        s.widthNominal = 0.2f;
        s.updateDue = true;
        s.reposition = true;
      } else {
        EndPe();
        if (s.penDown) {
          Put("PU;");
          s.penDown = false;
        }
        s.out.Flush();
      }
      break;
    case 11:
      if (b == 0) {
        // Pen mode 0 has one pen but 255 greys: colour 5 draws with pen 1, while grey keeps 5 for
        // fills.
        const int pen = c.w(2) > s.pens ? 1 : c.w(2);
        if (pen != s.pen) s.updateDue = true;
        s.pen = pen;
        s.grey = c.w(2) > s.greys ? 1 : c.w(2);
      } else if (b == 1) {
        // Two words precede the colours, so a length of 8 carries two pens.
        const int count = std::clamp((c.length - 2) / 3, 0, (kCmdWords - 2) / 3);
        ColourTable(c.w(2), std::span<const std::int32_t>(c.words).subspan(2), count);
      }
      break;
    case 12:
      if (b == 2) {
        // The value is in tenths of 0.2 mm: 25 gives 0.5 mm, 0 gives 0.2 mm, and 5 mm is the upper
        // limit.
        const float f = static_cast<float>(v) / 10.0f;
        const float w = f == 0.0f ? 0.2f : std::min(0.2f * f, 5.0f);
        if (w != s.widthNominal) s.updateDue = true;
        s.widthNominal = w;
      }
      break;
    default:
      break;
  }
}

}  // namespace

std::string Hp2Encoded(int d) {
  std::string t;
  // For d = -20, v is 41: first 41 mod 32 + 63 = 72, then 1 + 95 = 96. The 64-bit type lets the
  // smallest int be negated.
  long long v = d >= 0 ? 2LL * d : 2LL * -static_cast<long long>(d) + 1;
  while (v >= 32) {
    t.push_back(static_cast<char>(v % 32 + 63));
    v /= 32;
  }
  t.push_back(static_cast<char>(v + 95));
  return t;
}

int KRXDHP2(int& code) { return PlotEntry(code, Command, Control); }

void Hp2ResetForTest() { hp2State = Hp2State{}; }

}  // namespace krux
