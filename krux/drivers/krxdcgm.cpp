// The CGM driver: the encoders of the three encodings, the metafile header
// and defaults, pictures, and what each kernel command becomes.
#include "krux/drivers/krxdcgm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "krux/drivers/krxsys/krxsys.h"
#include "krux/krxcom.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

namespace krux {

namespace {

// Kernel commands enter through KRXDCGM, which hands Command and Control to the shared plot entry;
// both work on the one global CgmState. Drawing commands mostly update requested state, and an
// element is written when a primitive needs it, so requested attributes are compared with the w...
// fields that hold what was last written. Every element is bracketed by Begin and End, with the
// encoders Int, Real, Pt, Colour and Str between them choosing the form by encoding. Character and
// binary output gathers in buf until it passes this many bytes, while clear text goes out line by
// line. Initialise must run before any drawing, because the state starts as ended.
constexpr std::size_t kFlushAt = 288;
constexpr int kChar = 2, kBinary = 3, kClear = 4;
// 4095 points of 8 bytes make 32760, which still fits the 15 bits of a partition length and leaves
// the top bit free for the continuation flag.
constexpr int kPolygonPart = 4095;  // points in one binary partition

CgmState& S() { return cgmState; }

// ---- output -----------------------------------------------------------------

void Flush() {
  // After a flush the header of an element still being written is gone from buf, so its length can
  // no longer be patched. Code that may flush inside a binary element therefore calls SetLength
  // first.
  CgmState& s = S();
  if (s.encoding == kClear || s.buf.empty()) return;
  std::string text(s.buf.begin(), s.buf.end());
  PlotWrite(s.channel, text);
  s.buf.clear();
  s.hdrPos = s.parPos = 0;
}

void Checkpoint() {
  CgmState& s = S();
  // The defaults replacement gets its length only when it closes, so in binary its header must
  // stay in buf until then, however large the buffer grows.
  if (s.encoding == kBinary && s.inDefaults) return;
  if (s.buf.size() > kFlushAt) Flush();
}

void Byte(int b) { S().buf.push_back(static_cast<unsigned char>(b & 255)); }
void Word(int v) {
  Byte(v >> 8);
  Byte(v);
}
void Bytes(std::string_view t) {
  for (char c : t) Byte(static_cast<unsigned char>(c));
}

void Line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  platform::fio::WriteLine(S().channel, t);
}

// A number of the clear text: right-justified in w characters, or wider
// where the value needs more.
std::string Widened(std::string field, int w) {
  // A field of blanks alone gives npos here; the min turns that into erasing the whole field,
  // which is then padded back to w blanks.
  field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
  if (static_cast<int>(field.size()) < w) field.insert(0, static_cast<std::size_t>(w) - field.size(), ' ');
  return field;
}
std::string ClearInt(std::int64_t v, int w) { return Widened(platform::fio::EditI(v, 24), w); }

// Five-bit groups of the character encoding: at most `groups` groups, a
// group 0 added above a highest group of 16 or more.
std::string Groups(std::uint64_t a, bool negative, int groups) {
  // Each byte is 64 plus five bits, with 32 added on all but the last byte as the continuation
  // mark. The sign takes the 16 bit of the leading group, which is why that group may hold at most
  // 15. For 20 the single group 20 gets a 0 above it and gives 0x60 0x54; for -5 the result is the
  // one byte 0x55. Groups are collected lowest first and written highest first.
  std::vector<int> g;
  for (int i = 0; i < groups; ++i) {
    g.push_back(static_cast<int>(a & 31));
    a >>= 5;
  }
  while (g.size() > 1 && g.back() == 0) g.pop_back();
  if (g.back() >= 16) g.push_back(0);
  std::string t;
  for (std::size_t i = g.size(); i-- > 0;) {
    int b = 64 + g[i];
    if (i + 1 == g.size() && negative) b += 16;
    if (i > 0) b += 32;
    t.push_back(static_cast<char>(b));
  }
  return t;
}

// ---- the element operations -------------------------------------------------

std::string_view ClearName(int k, int e) {
  static constexpr std::string_view c0[] = {"Beg_MF", "End_MF", "BegPic", "BegPicBody", "EndPic"};
  static constexpr std::string_view c1[] = {"MF_Version", "MF_Desc", "VDC_Type", "INTEGER_Prec", "REAL_Prec",
                                            "INDEX_Prec", "ColrPrec", "ColrIndexPrec", "MaxColrIndex",
                                            "ColrValueExt", "MF_ElemList", "BegMF_Defaults ;", "FontList",
                                            "CharSetList", "CharCoding"};
  static constexpr std::string_view c2[] = {"ScaleMode", "ColrMode", "LineWidthMode", "MarkerSizeMode",
                                            "EdgeWidthMode", "VDC_Ext", "BackColr"};
  static constexpr std::string_view c3[] = {"VDC_IntegerPrec", "VDC_RealPrec", "AUX_Colr", "Transparency",
                                            "ClipRect", "Clip"};
  static constexpr std::string_view c4[] = {"Line", "DisjtLine", "Marker", "Text", "RestrText", "ApndText",
                                            "Polygon", "PolygonSet", "CellArray", "GDP", "Rect", "Circle",
                                            "Arc3pt", "Arc3ptClose", "ArcCtr", "ArcCtrClose", "Ellipse",
                                            "EllipArc", "EllipArcClose"};
  static constexpr std::string_view c5[] = {
      "LineIndex", "LineType", "LineWidth", "LineColr", "MarkerIndex", "MarkerType", "MarkerSize",
      "MarkerColr", "TextIndex", "TextFontIndex", "TextPrec", "CharExpan", "CharSpace", "TextColr",
      "CharHeight", "CharOri", "TextPath", "TextAlign", "CharSetIndex", "AltCharSetIndex", "FillIndex",
      "IntStyle", "FillColr", "HatchIndex", "PatIndex", "EdgeIndex", "EdgeType", "EdgeWidth", "EdgeColr",
      "EdgeVis", "FillRefPt", "PatTable", "PatSize", "ColrTable", "ASF"};
  static constexpr std::string_view c6[] = {"ESCAPE"};
  static constexpr std::string_view c7[] = {"Message", "ApplData"};
  // Element ids count from 1. An id outside the class's table gives an empty name instead of
  // reading past the array.
  auto pick = [&](auto& arr) -> std::string_view {
    return e >= 1 && e <= static_cast<int>(std::size(arr)) ? arr[e - 1] : std::string_view{};
  };
  switch (k) {
    case 0: return pick(c0);
    case 1: return pick(c1);
    case 2: return pick(c2);
    case 3: return pick(c3);
    case 4: return pick(c4);
    case 5: return pick(c5);
    case 6: return pick(c6);
    case 7: return pick(c7);
    default: return {};
  }
}

// Writes the opcode of an element in the character encoding. Most classes use 0x30 + class
// followed by 0x1F + id, so class 0 id 1 is 0x30 0x20. Classes 4 and 5 and the later ids of class
// 1 do not follow that pattern: class 4 ids below 12 take a single byte, and class 5 from id 9
// continues under 0x35 and then 0x36. Classes 6 and 7 share 0x37.
void CharOpcode(int k, int e) {
  CgmState& s = S();
  if (k == 4) {
    if (e < 12) {
      Byte(0x1F + e);
    } else {
      Byte(0x34);
      Byte(0x14 + e);
    }
  } else if (k == 5 && e >= 9) {
    if (e <= 20) {
      Byte(0x35);
      Byte(0x27 + e);
    } else if (e <= 33) {
      Byte(0x36);
      Byte(0x0B + e);
    } else {
      Byte(0x36);
      Byte(0x0E + e);
    }
  } else if (k == 1 && e == 12) {
    Byte(0x31);
    // Begin switches inDefaults before calling here, so true means the replacement is being opened
    // and false that it is being closed.
    Byte(s.inDefaults ? 0x2B : 0x2C);
  } else if (k == 1 && e >= 13) {
    Byte(0x31);
    Byte(0x20 + e);
  } else if (k == 6) {
    Byte(0x37);
    Byte(e < 0 ? 0x30 : 0x1F + e);
  } else if (k == 7) {
    Byte(0x37);
    Byte(0x20 + e);
  } else {
    Byte(0x30 + k);
    Byte(0x1F + e);
  }
}

// Patches the four header bytes reserved by Begin. Both forms fill exactly four bytes, so the
// parameters behind them never have to move. Class 4, id 1 with length 8 becomes 00 00 40 28; with
// length 40 it becomes 40 3F 00 28. The header must still be in buf, so call this before the first
// Checkpoint of the element.
void SetLength(int len) {
  CgmState& s = S();
  if (s.encoding != kBinary) return;
  const int header = s.lastClass * 4096 + s.lastId * 32;
  unsigned char* h = s.buf.data() + s.hdrPos;
  if (len < 31) {
    h[0] = 0;
    h[1] = 0;
    h[2] = static_cast<unsigned char>((header + len) >> 8);
    h[3] = static_cast<unsigned char>(header + len);
  } else {
    h[0] = static_cast<unsigned char>((header + 31) >> 8);
    h[1] = static_cast<unsigned char>(header + 31);
    h[2] = static_cast<unsigned char>(len >> 8);
    h[3] = static_cast<unsigned char>(len);
  }
  s.curLen = len;
  s.lenKnown = true;
}

// Opens an element and remembers its class and id for SetLength. Class 1 id 12 is a toggle: the
// first call opens the defaults replacement and has no End of its own, the elements that follow
// nest inside it, and the second call closes it and is followed by End.
void Begin(int k, int e) {
  CgmState& s = S();
  if (k == 1 && e == 12) {
    if (!s.inDefaults) {
      // The defaults replacement: one element holding the elements that
      // follow; in binary it starts the buffer and stays whole in it.
      if (s.encoding == kBinary) Flush();
      s.inDefaults = true;
      s.lastClass = k;
      s.lastId = e;
      if (s.encoding == kChar) CharOpcode(k, e);
      if (s.encoding == kClear) Line(" BegMF_Defaults ;");
      if (s.encoding == kBinary) {
        // The outer header position is kept apart from hdrPos, which each nested element
        // overwrites.
        s.defHdrPos = s.buf.size();
        Word(k * 4096 + e * 32);
        Word(0);
        s.defParPos = s.buf.size();
      }
      return;
    }
    s.inDefaults = false;
    s.lastClass = k;
    s.lastId = e;
    if (s.encoding == kChar) CharOpcode(k, e);
    // End writes this line before the terminating semicolon.
    if (s.encoding == kClear) s.line = " EndMF_Defaults";
    if (s.encoding == kBinary) {
      // Pointing back at the outer header, with the length unknown again, makes the coming End
      // measure everything since the replacement was opened and patch it there.
      s.hdrPos = s.defHdrPos;
      s.parPos = s.defParPos;
      s.lenKnown = false;
    }
    return;
  }
  // Flushing happens before the header is reserved, so the new positions refer to the buffer the
  // element really starts in.
  Checkpoint();
  s.lastClass = k;
  s.lastId = e;
  switch (s.encoding) {
    case kChar:
      CharOpcode(k, e);
      break;
    case kBinary:
      s.hdrPos = s.buf.size();
      Word(k * 4096 + e * 32);
      Word(0);
      s.parPos = s.buf.size();
      s.lenKnown = false;
      break;
    default:
      Line(" " + std::string(ClearName(k, e)));
      break;
  }
}

void End() {
  CgmState& s = S();
  switch (s.encoding) {
    case kChar:
      Byte(0x0A);
      break;
    case kBinary:
      // Measuring from parPos works only for elements that stayed whole in buf; the longer ones
      // have announced their length already.
      if (!s.lenKnown) SetLength(static_cast<int>(s.buf.size() - s.parPos));
      // The padding byte is not counted in the length. A four-character string has length 5 with
      // its count byte and is followed by one 0.
      if (s.curLen % 2 != 0) Byte(0);
      break;
    default:
      if (!s.line.empty()) {
        Line(s.line);
        s.line.clear();
      }
      Line(" ;");
      break;
  }
  Checkpoint();
}

void Int(std::int32_t v) {
  switch (S().encoding) {
    case kChar: Bytes(CgmCharInt(v)); break;
    // Binary integers are 16 bits wide; only the low two bytes of v are written.
    case kBinary: Word(v); break;
    default: Line("    " + ClearInt(v, 6)); break;
  }
}

// Two or more integers: in clear text one group of up to eight values a line.
void Ints(std::initializer_list<std::int32_t> v) {
  if (S().encoding != kClear) {
    for (std::int32_t i : v) Int(i);
    return;
  }
  std::string l = "  ";
  int n = 0;
  for (std::int32_t i : v) {
    if (n == 8) {
      Line(l);
      l.clear();
      n = 0;
    }
    l += "  " + ClearInt(i, 6);
    ++n;
  }
  Line(l);
}

// The same choice has two forms: the keyword in clear text and the number v in the other
// encodings. Both must name the same choice.
void Enum(int v, std::string_view keyword) {
  if (S().encoding == kClear) {
    Line("    " + std::string(keyword));
  } else {
    Int(v);
  }
}

std::string ClearReal(float v) { return Widened(platform::fio::EditF(v, 40, 5), 11); }

void Real(float v) {
  switch (S().encoding) {
    case kChar:
      Bytes(CgmCharReal(v));
      break;
    case kBinary: {
      // The whole part is rounded down, not towards zero, so the fraction is never negative: -1.25
      // is written as -2 and 0.75 * 65536 = 49152.
      const double f = std::floor(static_cast<double>(v));
      const double clamped = std::clamp(f, -32768.0, 32767.0);
      Word(static_cast<int>(clamped));
      // A value outside the 16-bit range is held at the nearest whole limit with fraction 0.
      const double frac = clamped == f ? (static_cast<double>(v) - f) * 65536.0 : 0.0;
      // For a tiny negative v the difference to -1 can round to a full 1, giving 65536; the limit
      // keeps that from wrapping to 0 in the word.
      Word(static_cast<int>(std::min(frac, 65535.0)));
      break;
    }
    default:
      Line("    " + ClearReal(v));
      break;
  }
}

void Pt(float x, float y) {
  if (S().encoding == kClear) {
    Line("    (" + ClearReal(x) + "," + ClearReal(y) + ")");
    return;
  }
  Real(x);
  Real(y);
}

void Colour(int r, int g, int b) {
  switch (S().encoding) {
    case kChar: Bytes(CgmCharColour(r, g, b)); break;
    case kBinary:
      Byte(r);
      Byte(g);
      Byte(b);
      break;
    default:
      Line("    " + ClearInt(r, 3) + "," + ClearInt(g, 3) + "," + ClearInt(b, 3));
      break;
  }
}

void Str(std::string_view t) {
  CgmState& s = S();
  std::string c;
  // Text is reduced to seven bits in all three encodings.
  for (char ch : t) c.push_back(static_cast<char>(ch & 127));
  switch (s.encoding) {
    case kChar:
      // The escape pairs bracket the string, so the character encoding needs no count.
      Byte(0x1B);
      Byte(0x58);
      Bytes(c);
      Byte(0x1B);
      Byte(0x5C);
      break;
    case kBinary:
      // The count is a single byte, and in CGM the count 255 announces the long string form, so
      // 254 is the longest short string.
      if (c.size() > 254) c.resize(254);
      Byte(static_cast<int>(c.size()));
      Bytes(c);
      break;
    default: {
      // A quote inside the text is doubled, so that the string stays whole.
      std::string q = "    \"";
      for (char ch : c) {
        if (ch == '"') q.push_back('"');
        q.push_back(ch);
      }
      q.push_back('"');
      Line(q);
      break;
    }
  }
}

// A point list: binary and clear text absolute, the character encoding
// the first point absolute and the rest as increments.  Binary lists above
// 4095 points go out in partitions.
void PointList(int k, int e, const std::vector<CgmPoint>& pts) {
  CgmState& s = S();
  Begin(k, e);
  const int n = static_cast<int>(pts.size());
  if (s.encoding == kBinary && n > kPolygonPart) {
    // Long form with the continuation bit in the length word.
    int done = 0;
    while (done < n) {
      // With 5000 points the parts are 4095 and 905: the first length word is 0x8000 + 32760 =
      // 0xFFF8, the last one 7240 = 0x1C48 without the flag.
      const int part = std::min(kPolygonPart, n - done);
      const int more = done + part < n ? 0x8000 : 0;
      // The first partition uses the header reserved by Begin, patched before any Checkpoint can
      // send it away. Later partitions only append their own length word.
      if (done == 0) {
        unsigned char* h = s.buf.data() + s.hdrPos;
        const int header = k * 4096 + e * 32 + 31;
        h[0] = static_cast<unsigned char>(header >> 8);
        h[1] = static_cast<unsigned char>(header);
        h[2] = static_cast<unsigned char>((more | (8 * part)) >> 8);
        h[3] = static_cast<unsigned char>(more | (8 * part));
      } else {
        Word(more | (8 * part));
      }
      for (int i = done; i < done + part; ++i) {
        // Checking before each point keeps the two coordinates of a point together in one write.
        Checkpoint();
        Pt(pts[static_cast<std::size_t>(i)].x, pts[static_cast<std::size_t>(i)].y);
      }
      done += part;
    }
    // The header is complete and may have left the buffer, so End must not measure again.
    // Partition lengths are multiples of 8, and the length 0 tells End that no padding is due.
    s.lenKnown = true;
    s.curLen = 0;
    End();
    return;
  }
  // A point takes 8 bytes, two reals of 4. The length is fixed before the loop because long lists
  // are flushed on the way.
  SetLength(8 * n);
  for (int i = 0; i < n; ++i) {
    Checkpoint();
    const CgmPoint& p = pts[static_cast<std::size_t>(i)];
    if (s.encoding == kChar && i > 0) {
      const CgmPoint& q = pts[static_cast<std::size_t>(i - 1)];
      Pt(p.x - q.x, p.y - q.y);
    } else {
      Pt(p.x, p.y);
    }
  }
  End();
}

// ---- the driver -------------------------------------------------------------

void WritePending() {
  CgmState& s = S();
  if (s.list.size() >= 2) PointList(4, 1, s.list);
  s.list.clear();
}

void Map() { S().map.Compute(S().s); }

CgmPoint Mapped(float x, float y) {
  CgmState& s = S();
  return {x * s.map.ax + s.map.bx, y * s.map.ay + s.map.by};
}

// The attributes as each picture starts them.  The colours count as not
// yet written: readers that keep their own colours until a picture selects
// one (drawing white on white) get the table's colour with the first
// primitive of each kind.
void ResetAttributes() {
  CgmState& s = S();
  s.wType = 1;
  s.wLineColour = -1;
  s.wWidth = 1.0f;
  s.wMarkerType = 3;
  s.wMarkerColour = -1;
  s.wMarkerSize = -1.0f;
  s.wFont = 1;
  // Agrees with the character set index that Header writes into the defaults, so a picture using
  // set 2 needs no element for it.
  s.wCharSet = 2;
  s.wTextColour = -1;
  // No height written by Text can be negative, so the first text with a usable height in each
  // picture writes one.
  s.wHeight = -1.0f;
  // The fill style is stored one higher than its CGM number, so 1 stands for HOLLOW.
  s.wStyle = 1;
  s.wFillColour = -1;
  s.wPattern = 1;
  s.wSpacing = 0.0f;
  s.wExpansion = 1.0f;
  s.wOrient = {0.0f, 1.0f, 1.0f, 0.0f};
  s.wPatSize = {-1, -1};
}

// Closes the open picture after sending its last polyline. Without an open picture it does
// nothing, so BeginPicture and EndMetafile can both call it unconditionally.
void EndPicture() {
  CgmState& s = S();
  if (!s.pictureOpen) return;
  WritePending();
  Begin(0, 5);
  End();
  s.pictureOpen = false;
}

void BeginPicture() {
  CgmState& s = S();
  EndPicture();
  ResetAttributes();
  ++s.pictures;
  // The remainder keeps the number to three digits: picture 1001 is numbered 1 again.
  const std::string name = "PICTURE " + platform::fio::EditI(s.pictures % 1000, 3, 3);
  Begin(0, 3);
  Str(name);
  End();
  Begin(2, 7);
  Colour(s.background[0], s.background[1], s.background[2]);
  End();
  if (s.metric) {
    Begin(2, 1);
    Enum(1, "METRIC");
    if (s.encoding == kBinary) {
      // These four bytes bypass Real, which would write fixed point. The explicit length is needed
      // because the literal contains zero bytes, at which a plain conversion would stop.
      Bytes(std::string_view("\x41\x20\x00\x00", 4));
    } else {
      Real(10.0f);
    }
    End();
  }
  Begin(0, 4);
  End();
  Flush();
  s.pictureOpen = true;
  // A new picture starts with the pen lifted, so the first segment opens its own polyline at the
  // current position.
  s.pen = 2;
  s.list.clear();
}

void ColourTable(int first, const std::vector<std::array<int, 3>>& colours) {
  CgmState& s = S();
  // Outside the defaults the table starts in an empty buffer and is sent as soon as it is
  // complete. Inside them no flush is allowed, since the enclosing header still waits for its
  // length.
  if (!s.inDefaults) Flush();
  Begin(5, 34);
  // Three bytes a colour plus two for the first index: eight colours make 26. A full table of 256
  // takes 770 bytes and is flushed in pieces, so the length has to be announced here.
  SetLength(3 * static_cast<int>(colours.size()) + 2);
  Int(first);
  if (s.encoding == kChar) Int(0);
  for (const auto& c : colours) {
    Checkpoint();
    const std::array<int, 3> ink = PlotInk(c[0], c[1], c[2]);
    Colour(ink[0], ink[1], ink[2]);
  }
  End();
  if (!s.inDefaults) Flush();
}

void Header() {
  CgmState& s = S();
  std::array<char, 40> stamp{};
  int n = 0;
  KrxFileStamp(5, stamp, n);
  std::string name = "CGM " + std::string(stamp.data(), static_cast<std::size_t>(std::clamp(n, 0, 40)));
  if (name.size() > 64) name.resize(64);
  const bool c = s.encoding == kChar, b = s.encoding == kBinary, t = s.encoding == kClear;
  Begin(0, 1);
  if (c) {
    Byte(0x1B);
    Byte(0x5C);
  }
  Str(name);
  End();
  Begin(1, 1);
  Int(1);
  End();
  Begin(1, 2);
  Str("KRUX-F: CGM driver 1994-06");
  End();
  Begin(1, 3);
  Enum(1, "REAL");
  End();
  Begin(1, 4);
  if (t) Ints({-32767, 32767}); else Int(16);
  End();
  Begin(1, 5);
  // Used twice, for the metafile's reals and again for the coordinates in the defaults. Pt writes
  // through Real, so the two declarations must stay the same.
  auto realPrec = [&] {
    if (c) Ints({16, -16, -16, 1});
    if (b) Ints({1, 16, 16});
    if (t) {
      Real(-32767.0f);
      Real(32767.0f);
      Int(5);
    }
  };
  realPrec();
  End();
  Begin(1, 6);
  if (t) Ints({-8191, 8191}); else Int(c ? 14 : 16);
  End();
  Begin(1, 7);
  Int(t ? 255 : 8);
  End();
  Begin(1, 8);
  Int(t ? 32767 : 16);
  End();
  // The colour table holds indexes 0..255; readers refuse a larger
  // maximum than the table can have.
  Begin(1, 9);
  Int(255);
  End();
  Begin(1, 10);
  Colour(0, 0, 0);
  Colour(255, 255, 255);
  End();
  Begin(1, 11);
  if (c) Str("A");
  if (b) Ints({1, -1, 1});
  if (t) Str("DRAWINGPLUS");
  End();
  Begin(1, 14);
  static constexpr char kSets[] = {0x42, 0x60, 0x47, 0x4B, 0x66, 0x41, 0x59, 0x5A, 0x4C, 0x60, 0x48};
  for (char set : kSets) {
    Enum(0, "STD94");
    // The view is built with length 1 because a single char has no terminator.
    Str(std::string_view(&set, 1));
  }
  End();
  // The defaults replacement.
  Begin(1, 12);
  Begin(3, 2);
  realPrec();
  End();
  Begin(2, 4);
  Enum(0, "ABSOLUTE");
  End();
  if (s.extent) {
    // The paper, made at least 16 wide to 9 high to the right: a reader that
    // scales the extent's width onto a page of that shape (an office
    // program's slide) then shows the whole picture, not its top part.
    Begin(2, 6);
    Pt(0.0f, 0.0f);
    // The standard metric paper of 27 by 19 gets an extent of 19 * 16 / 9 = 33.78 by 19; paper
    // already wider than 16 to 9 keeps its own width.
    Pt(std::max(s.w, s.h * 16.0f / 9.0f), s.h);
    End();
  }
  Begin(5, 11);
  Enum(2, "STROKE");
  End();
  Begin(5, 19);
  Int(2);
  End();
  ColourTable(0, {s.c01[0], s.c01[1], {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255},
                  {255, 255, 0}});
  // This second call closes the replacement, and End then gives it its total length in binary.
  Begin(1, 12);
  End();
  // BeginPicture writes this as the background, so Header has to run before the first picture.
  s.background = s.c01[0];
}

void Initialise() {
  CgmState& s = S();
  KrxControl& c = krxcom.ctl;
  // Options 1 to 8 are the control parameters 7 to 14.
  auto option = [&](int k) { return c.p(6 + k); };
  c.p(4) = 0;
  c.p(5) = 0;
  c.p(6) = 1067;
  const int variant = c.p(1) & 127;
  // The whole state starts afresh, so anything still in buf or in the polyline is discarded. The
  // parameters are kept outside it and survive.
  s = CgmState{};
  // The channel: option 1 when given, otherwise the device variant.
  s.channel = option(1) > 0 ? option(1) : std::max(variant, 1);
  s.metric = option(2) >= 1;
  s.encoding = option(3) >= 2 && option(3) <= 4 ? option(3) : kChar;
  s.cx = option(4) > 0 ? option(4) : 512;
  s.cy = option(5) > 0 ? option(5) : s.cx;
  float w = s.metric ? 27.0f : 1.42f, h = s.metric ? 19.0f : 1.0f;
  // A paper size counts only when both sides are given. Negative sides still set the size by their
  // absolute value but turn the extent element off. Without metric units they are hundredths: 142
  // and 100 give 1.42 by 1.
  if (option(6) != 0 && option(7) != 0) {
    s.extent = option(6) > 0 && option(7) > 0;
    w = static_cast<float>(std::abs(option(6)));
    h = static_cast<float>(std::abs(option(7)));
    if (!s.metric) {
      w /= 100.0f;
      h /= 100.0f;
    }
  }
  s.w = w;
  s.h = h;
  // The shorter side is the unit for marker sizes, pattern cells and cell arrays.
  s.s = std::min(w, h);
  if (option(8) == 0) {
    s.c01 = {{{0, 0, 0}, {255, 255, 255}}};
  } else {
    s.c01 = {{{255, 255, 255}, {0, 0, 0}}};
  }
  s.charSet = c.p(3) & 255;
  if (s.charSet == 0) s.charSet = 2;
  s.ended = false;
  Header();
  Map();
  BeginPicture();
}

// Closes the last picture, ends the metafile and sends what remains. From here on Command ignores
// everything until Initialise clears the ended flag.
void EndMetafile() {
  CgmState& s = S();
  EndPicture();
  Begin(0, 2);
  End();
  Flush();
  s.ended = true;
}

// An attribute element, written only when its value differs from the one
// last written.
void SetInt(int k, int e, int v, int& written) {
  if (written == v) return;
  Begin(k, e);
  Int(v);
  End();
  written = v;
}

void SetReal(int k, int e, float v, float& written) {
  if (written == v) return;
  Begin(k, e);
  Real(v);
  End();
  written = v;
}

// Adds a segment from the current position to p. Changed colour, width or type first sends the
// waiting polyline with its old attributes; that empties the list, and the test further down then
// starts a new one at the current position. The caller moves s.cur only afterwards, since it is
// the start point here.
void LineSegment(CgmPoint p) {
  CgmState& s = S();
  if (s.wLineColour != s.colour || s.wWidth != s.widthReq) {
    WritePending();
    SetInt(5, 4, s.colour, s.wLineColour);
    SetReal(5, 3, s.widthReq, s.wWidth);
  }
  // Line type 2 marks single points: each becomes a solid line of zero length, and the lifted pen
  // keeps it from joining the next segment.
  if (s.kernelType == 2) {
    WritePending();
    SetInt(5, 2, 1, s.wType);
    PointList(4, 1, {p, p});
    s.pen = 2;
    return;
  }
  if (static_cast<int>(s.list.size()) >= kCgmPolylinePoints) {
    // A full polyline is sent and the next one begins with its last point, so that the line has no
    // gap.
    const CgmPoint last = s.list.back();
    WritePending();
    s.list.push_back(last);
  }
  if (s.wType != s.mfType) {
    WritePending();
    SetInt(5, 2, s.mfType, s.wType);
  }
  // A move, a text, a marker or a flush in between means that the list does not end at the current
  // position, so a new polyline starts there.
  if (s.pen != 0 || s.list.empty()) {
    WritePending();
    s.list.push_back(s.cur);
  }
  s.list.push_back(p);
  s.pen = 0;
}

void Marker(int type) {
  CgmState& s = S();
  static constexpr int kTypes[9] = {1, -1, -2, 2, 5, -5, -6, 4, 3};
  // Kernel types outside 0 to 8 become type 1. The negative entries are private marker types in
  // CGM.
  const int mt = type >= 0 && type <= 8 ? kTypes[type] : 1;
  WritePending();
  SetInt(5, 6, mt, s.wMarkerType);
  SetInt(5, 8, s.colour, s.wMarkerColour);
  // A negative size means none has been requested, and then no size element is written.
  if (s.markerSize >= 0.0f && s.wMarkerSize != s.markerSize) {
    Begin(5, 7);
    Real(s.markerSize);
    End();
    s.wMarkerSize = s.markerSize;
  }
  Begin(4, 3);
  SetLength(8);
  Pt(s.cur.x, s.cur.y);
  End();
  s.pen = 2;
}

void Text(const KrxCommand& c, int count) {
  CgmState& s = S();
  WritePending();
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Each word holds two characters, the high byte first, beginning with the word after the
    // command.
    const std::int32_t w = c.words[static_cast<std::size_t>(1 + i / 2)];
    text.push_back(static_cast<char>(i % 2 == 0 ? (w >> 8) & 255 : w & 255));
  }
  // The current position is the text origin, p1 the end of the baseline and p2 the end of the up
  // direction; both must have been set by earlier position commands.
  const float bx = s.p1.x - s.cur.x, by = s.p1.y - s.cur.y;
  const float ux = s.p2.x - s.cur.x, uy = s.p2.y - s.cur.y;
  const float L = std::sqrt(bx * bx + by * by);
  const float U = std::sqrt(ux * ux + uy * uy);
  const float h = U * s.fy;
  const float n = static_cast<float>(std::max(count, 1));
  // With no height or no baseline the divisions below are impossible, so the text keeps the
  // attributes last written.
  if (h > 0.0f && L > 0.0f) {
    if (std::fabs(h - s.wHeight) > 0.00001f) {
      Begin(5, 15);
      Real(h);
      End();
      s.wHeight = h;
    }
    // Spacing and expansion share the advance L / n, both relative to the height, and add up to
    // it. With L = 8, four characters and h = 2 the advance is 2: fx = 0.7 gives spacing 0 and
    // expansion 1, fx = 0.35 gives 0.5 for each.
    const float spacing = ((1.0f - s.fx / 0.7f) * L / n) / h;
    const float expansion = (L / n * s.fx / 0.7f) / h;
    if (std::fabs(spacing - s.wSpacing) > 0.0001f) {
      Begin(5, 13);
      Real(spacing);
      End();
      s.wSpacing = spacing;
    }
    if (std::fabs(expansion - s.wExpansion) > 0.0001f) {
      Begin(5, 12);
      Real(expansion);
      End();
      s.wExpansion = expansion;
    }
    // Dividing by the lengths leaves two unit vectors, up and base, so a change of size alone does
    // not write a new orientation.
    const std::array<float, 4> o = {ux * s.fy / h, uy * s.fy / h, bx / L, by / L};
    bool changed = false;
    for (std::size_t i = 0; i < 4; ++i) changed = changed || std::fabs(o[i] - s.wOrient[i]) > 0.0001f;
    if (changed) {
      Begin(5, 16);
      for (float v : o) Real(v);
      End();
      s.wOrient = o;
    }
  }
  SetInt(5, 14, s.colour, s.wTextColour);
  SetInt(5, 19, s.charSet, s.wCharSet);
  SetInt(5, 10, s.font, s.wFont);
  // A clear-text line holds at most 240 characters of text.
  text.resize(std::min<std::size_t>(text.size(), s.encoding == kClear ? 240 : 254));
  if (s.encoding != kClear && s.buf.size() + 12 + text.size() > kFlushAt) Flush();
  Begin(4, 4);
  Pt(s.cur.x, s.cur.y);
  Enum(1, "FINAL");
  Str(text);
  End();
  // The position moves to the end of the baseline, and pen 1 makes a following segment start a new
  // polyline there.
  s.cur = s.p1;
  s.pen = 1;
}

void FillBegin(int c) {
  CgmState& s = S();
  WritePending();
  const int cgmStyle = c == 1 ? 1 : c == 2 ? 0 : 2;  // HOLLOW 0, SOLID 1, PAT 2
  if (c >= 3) {
    // Fill codes 3 to 10 select patterns 1 to 8; higher codes use pattern 8.
    const int index = std::min(c, 10) - 2;
    const auto& size = s.patSize[static_cast<std::size_t>(index)];
    // Columns of 0 mean that the pattern was never defined, so there is no size to write.
    if (size[0] > 0 && size != s.wPatSize) {
      Begin(5, 33);
      Real(0.0f);
      // The four reals are the height vector and the width vector of one pattern tile. With s = 19
      // and cy = 512, eight rows come to 8 * 19 / 512 = 0.297.
      Real(static_cast<float>(size[1]) * s.s / static_cast<float>(s.cy));
      Real(static_cast<float>(size[0]) * s.s / static_cast<float>(s.cx));
      Real(0.0f);
      End();
      s.wPatSize = size;
    }
    SetInt(5, 25, index, s.wPattern);
  }
  static constexpr std::string_view kStyles[] = {"HOLLOW", "SOLID", "PAT"};
  if (s.wStyle != cgmStyle + 1) {
    Begin(5, 22);
    Enum(cgmStyle, kStyles[cgmStyle]);
    End();
    s.wStyle = cgmStyle + 1;
  }
  // A pattern carries its own colour indexes, so the fill colour matters only to the solid and
  // hollow styles.
  if (c < 3 && s.wFillColour != s.colour) {
    Begin(5, 23);
    Int(s.colour);
    End();
    s.wFillColour = s.colour;
  }
  // From now on draw commands add corners to the polygon instead of line segments, until the fill
  // is ended.
  s.filling = true;
  s.polygon.clear();
}

void FillEnd() {
  CgmState& s = S();
  PointList(4, 7, s.polygon);
  s.polygon.clear();
  s.filling = false;
  s.pen = 2;
}

// A pattern definition, possibly in several pieces: one PATTERN TABLE.
void PatternData(const KrxCommand& c) {
  CgmState& s = S();
  const int number = c.words[1] % 256;
  // Bit 256 announces that another piece follows. The element then stays open between commands,
  // with patReceiving holding its number and patLeft the cells still due.
  const bool more = (c.words[1] & 256) != 0;
  int at = 4;
  if (s.patReceiving == 0) {
    if (number < 3 || number > 10 || c.words[2] <= 0 || c.words[3] <= 0) return;
    // A pattern is limited to 1024 cells: 100 columns by 50 rows is cut to 10 rows.
    const int cols = std::min(c.words[2], 1024), rows = std::min(c.words[3], 1024 / cols);
    WritePending();
    s.patSize[static_cast<std::size_t>(number - 2)] = {cols, rows};
    Begin(5, 32);
    // Four integers take 8 bytes and each cell 2, so an 8 by 8 pattern announces 136.
    SetLength(rows * cols * 2 + 8);
    Int(number - 2);
    Int(cols);
    Int(rows);
    Int(0);
    if (s.encoding == kChar) Int(0);
    s.patReceiving = number;
    s.patLeft = rows * cols;
  } else {
    // A following piece has no column and row words, so its cells begin two words earlier.
    at = 2;
  }
  std::vector<std::int32_t> cells;
  // Cells beyond the announced number are ignored.
  for (int i = at; i < c.length && s.patLeft > 0; ++i, --s.patLeft) cells.push_back(c.words[static_cast<std::size_t>(i)]);
  if (!more) {
    // Cells the definition did not deliver are filled, so that the element
    // keeps its announced length.
    for (; s.patLeft > 0; --s.patLeft) cells.push_back(1);
  }
  for (std::size_t i = 0; i < cells.size(); i += 8) {
    Checkpoint();
    if (s.encoding == kClear) {
      std::string l = "  ";
      for (std::size_t j = i; j < std::min(i + 8, cells.size()); ++j) l += "  " + ClearInt(cells[j], 6);
      Line(l);
    } else {
      for (std::size_t j = i; j < std::min(i + 8, cells.size()); ++j) Int(cells[j]);
    }
  }
  if (!more) {
    End();
    s.patReceiving = 0;
  }
}

void CellArray(const KrxCommand& c) {
  CgmState& s = S();
  const int n = std::max(c.length - 3, 0);
  if (n == 0) return;
  WritePending();
  if (s.encoding != kClear && s.buf.size() + 34 > kFlushAt) Flush();
  // One row of n cells, placed directly on the grid of cx by cy cells over the shorter side, not
  // through Mapped.
  const float csx = s.s / static_cast<float>(s.cx), csy = s.s / static_cast<float>(s.cy);
  const float x0 = static_cast<float>(c.words[1]) * csx, y0 = static_cast<float>(c.words[2]) * csy;
  const float x1 = x0 + static_cast<float>(n) * csx, y1 = y0 + csy;
  Begin(4, 9);
  // Three points of 8 bytes and four 2-byte integers make the 32; each cell adds 2.
  SetLength(2 * n + 32);
  // The first two points are opposite corners and the third lies at the top right, so the row runs
  // from left to right along the top edge.
  Pt(x0, y1);
  Pt(x1, y0);
  Pt(x1, y1);
  Int(n);
  Int(1);
  Int(0);
  if (s.encoding != kClear) Int(s.encoding == kBinary ? 1 : 0);
  for (int i = 0; i < n; i += 8) {
    Checkpoint();
    if (s.encoding == kClear) {
      std::string l = "  ";
      for (int j = i; j < std::min(i + 8, n); ++j) l += "  " + ClearInt(c.words[static_cast<std::size_t>(3 + j)], 6);
      Line(l);
    } else {
      for (int j = i; j < std::min(i + 8, n); ++j) Int(c.words[static_cast<std::size_t>(3 + j)]);
    }
  }
  End();
}

void Command() {
  CgmState& s = S();
  KrxCommand& c = krxcom.cmd;
  const std::int32_t word = c.w(1);
  // Drawing after END METAFILE and empty commands are dropped here.
  if (s.ended || word == 0) return;
  const auto [a, b, v] = PlotWord(word);
  switch (a) {
    case 4:
      if (b == 6) {
        const float t = s.metric ? 0.3f : 0.003f;
        s.markerSize = c.r(2) * s.s;
        // A size below about a third of the standard one is raised to the standard. In metric
        // units with s = 19, a request of 0.005 gives 0.095, below 0.3 / 3.1 = 0.0968, and becomes
        // 0.3.
        if (s.markerSize < t / 3.1f) s.markerSize = t;
      } else if (b == 7) {
        s.fx = c.r(2);
        s.fy = c.r(3);
      } else {
        PlotView(s.map, c, b, s.s);
      }
      break;
    case 5: {
      const CgmPoint p = Mapped(c.r(2), c.r(3));
      // A move during a fill changes only the position; it adds no corner to the polygon.
      if (b == 1) {
        s.cur = p;
        s.pen = 2;
      } else if (b == 3) {
        if (s.filling) {
          s.polygon.push_back(p);
        } else {
          LineSegment(p);
        }
        s.cur = p;
      } else if (b == 5) {
        s.p1 = p;
      } else if (b == 9) {
        s.p2 = p;
      }
      break;
    }
    case 7:
      if (b == 1) Text(c, PlotTextCount(v));
      break;
    case 8:
      switch (b) {
        case 0: Marker(v); break;
        case 1: {
          static constexpr int kTypes[7] = {0, 1, 1, 3, 2, 4, 5};
          s.kernelType = v;
          // Kernel types 0 to 6 go through the table, so 4 becomes 2; others are passed on as
          // private negative types, 9 as -9. Nothing is written until a segment needs the type.
          s.mfType = v >= 0 && v <= 6 ? kTypes[v] : -v;
          break;
        }
        case 4:
          if (v == 255) {
            EndMetafile();
          } else {
            BeginPicture();
          }
          break;
        case 11:
          if (v == 0) {
            if (s.filling) FillEnd();
          } else {
            FillBegin(v);
          }
          break;
        case 12: s.charSet = v; break;
        case 13: s.font = v + 1; break;
        default: break;
      }
      break;
    case 10:
      // A positive value puts the requested attributes back to their standard values without
      // writing anything; otherwise the waiting polyline and the buffer are sent.
      if ((word >> 4) > 0) {
        if (!s.map.valid) Map();
        s.kernelType = 1;
        s.mfType = 1;
        s.colour = 1;
        s.widthReq = 1.0f;
      } else {
        WritePending();
        Flush();
      }
      break;
    case 11:
      if (b == 0) {
        s.colour = c.w(2) > 255 || c.w(2) < 0 ? 1 : c.w(2);
      } else if (b == 1) {
        const int first = c.words[1];
        std::vector<std::array<int, 3>> colours;
        // Each colour takes three words after the command and the first index; an incomplete last
        // triple is dropped.
        for (int t = 0; t < (c.length - 2) / 3; ++t) {
          std::array<int, 3> rgb{};
          for (int k = 0; k < 3; ++k) rgb[static_cast<std::size_t>(k)] = std::clamp(c.words[static_cast<std::size_t>(2 + 3 * t + k)], 0, 255);
          colours.push_back(rgb);
        }
        if (first < 0 || first > 255) break;
        // Entries past index 255 are cut off: ten colours from index 250 leave six.
        if (static_cast<int>(colours.size()) > 256 - first) colours.resize(static_cast<std::size_t>(256 - first));
        if (colours.empty()) break;
        WritePending();
        ColourTable(first, colours);
        // The new background takes effect with the next picture, because it is written only at a
        // picture's start.
        if (first == 0) s.background = colours[0];
      } else if (b == 2) {
        PatternData(c);
      } else if (b == 6) {
        CellArray(c);
      }
      break;
    case 12:
      // Widths come in tenths, so 25 means 2.5 times the standard; 0 is raised to 0.1.
      if (b == 2) s.widthReq = std::max(static_cast<float>(v) * 0.1f, 0.1f);
      break;
    default:
      break;
  }
}

void Control() {
  CgmState& s = S();
  KrxControl& c = krxcom.ctl;
  // The remainder folds the codes into 64 to 127, so 1 and 65 ask for the same thing.
  switch (c.word % 64 + 64) {
    case 64:
      Initialise();
      break;
    case 65: {
      static constexpr std::int32_t ints[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0};
      // The paper sides are given relative to the shorter one, so 27 by 19 reports 1.42 and 1.
      const float reals[7] = {s.w / s.s, s.h / s.s, 10000.0f, s.metric ? s.s / 100.0f : s.s,
                              1.0f / (static_cast<float>(s.cx) + 0.1f), 10.0f,
                              1.0f / (static_cast<float>(s.cy) + 0.1f)};
      PlotDeviceData(c, ints, reals);
      break;
    }
    case 67:
      c.p(1) = 0;
      break;
    case 71:
      // This moves the waiting polyline into the output but leaves the buffer unsent.
      if (!s.ended) WritePending();
      break;
    default:
      break;
  }
}

}  // namespace

std::string CgmCharInt(std::int32_t v) {
  const bool negative = v < 0;
  // Widening to 64 bits before the negation lets the most negative 32-bit value be negated without
  // overflow. Three groups carry magnitudes up to 32767.
  const std::uint64_t a = negative ? 0ULL - static_cast<std::uint64_t>(static_cast<std::int64_t>(v))
                                   : static_cast<std::uint64_t>(v);
  return Groups(a, negative, 3);
}

std::string CgmCharReal(float v) {
  // The magnitude is scaled by 65536 and the sign handled apart, so rounding goes towards zero.
  // 1.5 becomes 98304, or 3 * 32768, and is written as 0x63 0x60 0x60 0x40. The limit in the next
  // statement is the largest number that seven groups can hold.
  const double a = std::floor(std::fabs(static_cast<double>(v)) * 65536.0);
  return Groups(static_cast<std::uint64_t>(std::min(a, 34359738367.0)), v < 0.0f, 7);
}

std::string CgmCharColour(int r, int g, int b) {
  std::string t;
  for (int j = 1; j <= 4; ++j) {
    // Each byte takes two bits of every component, from bits 7 and 6 down to 1 and 0. Pure red,
    // 255 0 0, gives 0x64 four times.
    const int hi = 9 - 2 * j, lo = 8 - 2 * j;
    const int byte = 64 | ((r >> hi & 1) << 5) | ((g >> hi & 1) << 4) | ((b >> hi & 1) << 3) | ((r >> lo & 1) << 2) |
                     ((g >> lo & 1) << 1) | (b >> lo & 1);
    t.push_back(static_cast<char>(byte));
  }
  return t;
}

int KRXDCGM(int& code) { return PlotEntry(code, Command, Control); }

// The fresh state counts as ended, so commands do nothing until an initialisation.
void CgmResetForTest() { cgmState = CgmState{}; }

}  // namespace krux
