// Text: the text attributes, the escape language inside a string, the
// justification of a whole string, the extent inquiry and device-character
// output.  Software characters (the default) are drawn by krxtsw.cpp.
//
// The escape character (default "*") followed by an upper-case letter:
// "." ends the string, "C" returns to the start of the line, "N" starts a
// new line one character height lower, "L" lower case, "U" case kept, "P"
// nothing, "S" adds 128 to the next character; the escape character twice
// is one literal escape character.  Any other letter, and three NULs in a
// row, are error 17: what was buffered is still drawn, the rest dropped.
#include <algorithm>
#include <bit>
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

// Longer strings are handled in pieces of this size, which the callers join again on status kFull.
constexpr int kSegMax = 80;
// The share of a fixed-pitch cell left blank after the character body; KRXTEX takes it off once at
// the end of a line.
constexpr float kGap = 1.0f - 0.7f;

KrxText& T() { return krxcom.txt; }

// Segment statuses of the scanner.
enum Status : int { kFull = 1, kEnd = 2, kReturn = 3, kNewLine = 4, kError = 6 };

// Walks a string and leaves its characters, segment by segment, in the shared krxcom.txt.seg. The
// flags and the NUL count are members so that case, a pending escape or a pending shift survives a
// segment that fills up.
struct Scanner {
  std::string_view text;
  std::size_t i = 0;
  bool lower = false, escape = false, plus = false;
  int nuls = 0;

  // Restarts the shared segment and fills it until something ends it. The segment may be empty on
  // return: a string of exactly 80 plain characters gives kFull and then kEnd with segCount 0, so
  // callers test the count before using it.
  int Next() {
    KrxText& t = T();
    t.segCount = 0;
    for (;;) {
      if (i >= text.size()) return kEnd;
      int c = static_cast<unsigned char>(text[i++]);
      // The shift comes before the escape test, so a shifted "*" is 42 + 128 = 170 and is stored
      // as a character.
      if (plus) {
        c += 128;
        plus = false;
      }
      if (c == t.escape && !escape) {
        escape = true;
        continue;
      }
      if (escape) {
        escape = false;
        switch (c) {
          case '.': return kEnd;
          case 'C': return kReturn;
          case 'N': return kNewLine;
          case 'L': lower = true; continue;
          case 'U': lower = false; continue;
          case 'P': continue;
          case 'S': plus = true; continue;
          default: break;
        }
        // A doubled escape character falls through to the store below, past the case change and
        // the blanking.
        if (c != t.escape) {
          KRXERR(172, 0);
          return kError;
        }
      } else {
        if (c == 0) {
          // The first two NULs are stored as blanks and the third ends the scan: "A" and three
          // NULs leave "A" and two blanks in the segment. Another ordinary character resets the
          // count.
          if (++nuls == 3) {
            KRXERR(172, 0);
            return kError;
          }
        } else {
          nuls = 0;
        }
        // The range runs past "Z" to 93, so the three bracket and backslash codes shift as well:
        // 91 becomes 123.
        if (lower && c >= 65 && c <= 93) c += 32;
        if (c < 32) c = 32;
        // Blanks the codes that have no glyph of their own; which range that is depends on the
        // stroke font in use.
        if (t.software == 1 && t.softFont == 6) {
          if (c >= 176 && c <= 223) c = 32;
        } else if (c >= 128 && c <= 159) {
          c = 32;
        }
      }
      t.seg[static_cast<std::size_t>(t.segCount++)] = c;
      if (t.segCount == kSegMax) return kFull;
    }
  }
};

// A user-coordinate vector in normalised device units and back, through
// the conversion routines with the call bookkeeping kept as it was.
struct CallGuard {
  // Taken when the guard is built and written back by the destructor, so what the conversion
  // routines leave in these two is discarded on every return.
  KrxErrRecord err = krxcom.err;
  int calls = krxcom.life.calls;
  ~CallGuard() {
    krxcom.err = err;
    krxcom.life.calls = calls;
  }
};

std::array<float, 2> UserToNdc(std::array<float, 2> v) {
  CallGuard g;
  float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0, u0 = 0, v0 = 0, t0 = 0, u1 = 0, v1 = 0, t1 = 0;
  const float z = krxcom.lin.current[2];
  // Both the origin and the vector's end are converted and then subtracted, which cancels the
  // shifts of window and viewport. The current z is used because the transformation may depend on
  // it.
  USRWIN(0.0f, 0.0f, z, x0, y0, z0);
  USRWIN(v[0], v[1], z, x1, y1, z1);
  WINNDC(x0, y0, z0, u0, v0, t0);
  WINNDC(x1, y1, z1, u1, v1, t1);
  return {u1 - u0, v1 - v0};
}

std::array<float, 2> NdcToUser(std::array<float, 2> v) {
  CallGuard g;
  float x0 = 0, y0 = 0, z0 = 0, u0 = 0, v0 = 0, t0 = 0, o0 = 0, o1 = 0, o2 = 0;
  float xa = 0, ya = 0, za = 0, ua = 0, va = 0, ta = 0;
  const float z = krxcom.lin.current[2];
  USRWIN(0.0f, 0.0f, z, x0, y0, z0);
  WINNDC(x0, y0, z0, u0, v0, t0);
  // The vector is attached to the image of the user origin, the same anchor UserToNdc uses. If
  // WINUSR gives up without a result, both points stay zero and so does the answer.
  NDCWIN(u0 + v[0], v0 + v[1], t0, xa, ya, za);
  WINUSR(0, xa, ya, za, ua, va, ta);
  WINUSR(0, x0, y0, z0, o0, o1, o2);
  return {ua - o0, va - o1};
}

bool StrokeFont() { return T().software == 1 && T().softFont >= 1; }

// The device measures the segments: pending attributes go to it first.
bool DeviceMeasures(bool datcxc) {
  KrxCom& k = krxcom;
  // KRXTXT passes false for datcxc, so justification works with computed widths even where the
  // device could measure.
  return datcxc && k.pic.open > 0 && T().software == 0 && k.dev.slot > 0 &&
         (k.dev.current().feature & 256) != 0;
}

// Brings the device up to date before it measures, under a temporary routing that forces drawing.
void SendPendingForMeasure() {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const KrxRouting saved = k.route;
  k.route.draw = true;
  // Flag value 2 means the attribute was already sent under a routing that did not draw, so it is
  // kept from being stored a second time.
  if (t.fontPending == 2 || t.propPending == 2 || t.justPending == 2) k.route.store = false;
  if (t.fontPending != 0) KrxSendPendingFont();
  if (t.propPending != 0) KrxSendPendingProportions();
  if (t.justPending != 0) {
    const std::int32_t w[2] = {std::bit_cast<std::int32_t>(t.jh), std::bit_cast<std::int32_t>(t.jv)};
    KRXCMA(4, 4, w, 2);
  }
  k.route = saved;
  t.fontPending = t.propPending = t.justPending = 0;
}

// Hands the device the characters with baseline and up vectors in normalised units, then turns the
// vector it answers back into a user length. The control parameters are both input and output, so
// they must be filled afresh for each segment.
float MeasuredLength() {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const int n = t.segCount;
  const auto base = UserToNdc({static_cast<float>(n) * t.width * t.ex, static_cast<float>(n) * t.width * t.ey});
  const auto up = UserToNdc({(t.ex * t.slant - t.ey) * t.height, (t.ex + t.ey * t.slant) * t.height});
  // One character per word here, unlike the packed pairs of TextCommand.
  for (int i = 0; i < n; ++i) k.cmd.w(i + 1) = t.seg[static_cast<std::size_t>(i)];
  k.ctl.p(1) = -n;
  k.ctl.setPr(2, base[0]);
  k.ctl.setPr(3, base[1]);
  k.ctl.setPr(4, up[0]);
  k.ctl.setPr(5, up[1]);
  KRXCTL(5, 74);
  const auto back = NdcToUser({k.ctl.pr(2), k.ctl.pr(3)});
  return std::hypot(back[0], back[1]);
}

struct Extent {
  float longest = 0.0f;
  int lines = 1;
  bool error = false;
};

// Scans the whole string as KRXTXT does, but adds up lengths instead of drawing. It overwrites the
// shared segment, so the caller must scan again before drawing. On an error the unfinished line is
// left out of the result.
Extent KRXTEX(std::string_view text, bool datcxc) {
  KrxText& t = T();
  Extent e;
  const bool device = DeviceMeasures(datcxc);
  if (device) SendPendingForMeasure();
  Scanner sc{text};
  float line = 0.0f;
  for (;;) {
    const int status = sc.Next();
    if (status == kError) {
      e.error = true;
      break;
    }
    float len = 0.0f;
    if (t.segCount > 0) len = device ? MeasuredLength() : KRXTWD();
    // A full segment is not the end of a line, so no gap comes off yet. With width 1, 100
    // characters give 80 + 20 - 0.3 = 99.7.
    if (status == kFull) {
      line += len;
      continue;
    }
    const float gap = device || StrokeFont() ? 0.0f : kGap * t.width;
    // An empty fixed-pitch line comes out negative here, and the maximum with the initial 0
    // discards it.
    line += len - gap;
    e.longest = std::max(e.longest, line);
    line = 0.0f;
    // A return to the line start begins a new measurement on the same line, so the count stays.
    if (status == kNewLine) ++e.lines;
    if (status == kEnd) break;
  }
  e.longest = std::max(e.longest, 0.0f);
  return e;
}

// The clip code of a point near the current position: the last transformed
// point plus the transformed difference.
int KRXPCC(const std::array<float, 3>& p) {
  KrxCom& k = krxcom;
  // The fourth component is 0 because this is a difference: a translation in the matrix must not
  // be added again, as lin.prev already contains it.
  std::array<float, 4> d = {p[0] - k.lin.current[0], p[1] - k.lin.current[1], p[2] - k.lin.current[2], 0.0f};
  if (k.trn.on) KRXMXV(d, k.trn.m, d);
  std::array<float, 4> q{};
  for (std::size_t i = 0; i < 4; ++i) q[i] = k.lin.prev[i] + d[i];
  // Such a point cannot be divided by its fourth coordinate. With all six bits set it counts as
  // outside every boundary.
  if (q[3] < 1.0e-6f && k.win.dim != 2) return 63;
  if (q[3] != 1.0f) {
    for (std::size_t i = 0; i < 3; ++i) q[i] /= q[3];
  }
  return KRXOCD({q[0], q[1], q[2]});
}

// Combines the clip codes of the corners: 4 if they all lie beyond one common boundary, 0 if none
// is outside, otherwise 1. Codes 1 and 2 have no common bit but are not zero, so they give 1,
// which means a closer look is needed, not that something is visible.
int KRXBOX(std::span<const std::array<float, 3>> points) {
  if (points.empty()) return 4;
  int all = 63, any = 0;
  for (const auto& p : points) {
    const int c = KRXPCC(p);
    all &= c;
    any |= c;
  }
  if (all != 0) return 4;
  return any != 0 ? 1 : 0;
}

void PendingJustification() {
  KrxText& t = T();
  if (t.justPending == 0) return;
  const std::int32_t w[2] = {std::bit_cast<std::int32_t>(t.jh), std::bit_cast<std::int32_t>(t.jv)};
  KRXCMA(4, 4, w, 2);
  t.justPending = KrxPendingAfterSend();
}

// Packs n characters from position first, two to a word with the high byte first. Three characters
// give header 3 * 256 + 16 + 7 = 791, two text words and length 3; an odd last character is paired
// with 0.
void TextCommand(int first, int n) {
  KrxText& t = T();
  KrxCommand& c = krxcom.cmd;
  const int words = (n + 1) / 2;
  for (int k = 0; k < words; ++k) {
    const int a = t.seg[static_cast<std::size_t>(first + 2 * k)];
    const int b = 2 * k + 1 < n ? t.seg[static_cast<std::size_t>(first + 2 * k + 1)] : 0;
    c.w(2 + k) = (a & 255) * 256 + (b & 255);
  }
  c.w(1) = n * 256 + 16 + 7;
  c.length = words + 1;
  KRXOUT();
}

// Device characters: only the run of fully visible characters is drawn.
void KRXTHW() {
  KrxCom& k = krxcom;
  KrxText& t = T();
  std::array<float, 2> a{}, u{};
  // Preset 0 makes text with clipping off count as wholly visible.
  int code = KRXTBX(0, a, u);
  const bool clip = k.win.clip;
  // Visibility is decided here per character, so the steps below run unclipped; both exits restore
  // the switch.
  k.win.clip = false;
  const int n = t.segCount;
  const std::array<float, 2> step = {t.width * t.ex, t.width * t.ey};
  int first = 0, count = n;
  if (code == 1) {
    const std::array<float, 3>& p = k.lin.current;
    first = -1;
    count = 0;
    for (int i = 0; i < n; ++i) {
      const float qx = p[0] + static_cast<float>(i) * step[0], qy = p[1] + static_cast<float>(i) * step[1];
      // The tested box is 0.7 of the pitch wide and half the up vector high, starting at the
      // character's origin.
      const std::array<float, 3> corners[4] = {
          {qx, qy, p[2]},
          {qx + 0.7f * step[0], qy + 0.7f * step[1], p[2]},
          {qx + 0.5f * u[0], qy + 0.5f * u[1], p[2]},
          {qx + 0.7f * step[0] + 0.5f * u[0], qy + 0.7f * step[1] + 0.5f * u[1], p[2]}};
      const bool visible = KRXBOX(corners) == 0;
      if (visible && first < 0) first = i;
      if (first >= 0) {
        // The run ends at the first character that fails after it began; later visible ones are
        // not drawn.
        if (!visible) break;
        ++count;
      }
    }
    if (first < 0) code = 4;
  }
  if (code == 4) {
    KRXSTP(a[0], a[1]);
    k.win.clip = clip;
    return;
  }
  if (first > 0) KRXSTP(static_cast<float>(first) * step[0], static_cast<float>(first) * step[1]);
  KrxSendPendingFont();
  const std::array<float, 2> run = {static_cast<float>(count) * step[0], static_cast<float>(count) * step[1]};
  // The up vector goes as kind 3, which leaves lin.current alone, and the run as kind 2, which
  // advances it.
  KrxStepKind(u[0], u[1], 3);
  KrxStepKind(run[0], run[1], 2);
  KrxSendPendingProportions();
  PendingJustification();
  TextCommand(first, count);
  // The three parts add up to the full segment: of 10 characters with 2 skipped and 5 drawn, 3
  // remain to step over, so the position ends where unclipped text would.
  const int after = n - first - count;
  if (after > 0) KRXSTP(static_cast<float>(after) * step[0], static_cast<float>(after) * step[1]);
  k.win.clip = clip;
}

void KRXTXT(std::string_view text) {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const bool justify = std::fabs(t.jh) + std::fabs(t.jv) >= 1.0e-6f;
  KrxLine saved{};
  if (justify) {
    // Saved before measuring and shifting, because justified text is placed around the position
    // and must give it back.
    saved = k.lin;
    const Extent e = KRXTEX(text, false);
    if (e.error) return;
    // Moves back along the baseline by jh of the longest line and down the up direction by jv of
    // the height. Unrotated, with jh 0.5, longest 10, jv 0.5 and height 2, that is (-5, -1). The
    // whole block is shifted once, so its lines share a left edge.
    const float dx = t.ey * (t.jv * t.height) - t.ex * (t.jh * e.longest);
    const float dy = -t.ey * (t.jh * e.longest) - t.ex * (t.jv * t.height);
    KRXSTP(dx, dy);
  }
  Scanner sc{text};
  int previous = 0;
  for (;;) {
    // lineStart is the offset back to the start of the line. KRXTBX subtracts each segment's
    // advance from it, so it must survive a full segment: pieces of 80 and 20 characters at width
    // 1 leave -100.
    if (previous != kFull) t.lineStart = {0.0f, 0.0f};
    const int status = sc.Next();
    if (t.segCount > 0) {
      if (t.software == 1) KRXTSW();
      else KRXTHW();
    }
    if (status == kError) break;
    if (status == kNewLine) {
      // One height down, at right angles to the baseline, so new lines follow the text's rotation.
      t.lineStart[0] += t.ey * t.height;
      t.lineStart[1] += -t.ex * t.height;
    }
    if (status == kReturn || status == kNewLine) KRXSTP(t.lineStart[0], t.lineStart[1]);
    if (status == kEnd) break;
    previous = status;
  }
  if (justify) {
    // The position returns to the anchor, but the device was left elsewhere, hence the forced
    // move.
    k.lin.current = saved.current;
    k.lin.prev = saved.prev;
    k.lin.moveNeeded = true;
  }
}

void PendingMode(int& flag) { flag = KrxPendingAfterSend(); }

}  // namespace

// Pending flags are 1 when a user routine has changed the attribute, 0 when it has gone out and 2
// when it was sent while the routing did not draw, so the device still lacks it.
int KrxPendingAfterSend() {
  const KrxRouting& r = krxcom.route;
  return r.draw || r.storeDraw ? 0 : 2;
}

void KrxSendPendingFont() {
  KrxText& t = T();
  if (t.fontPending == 0) return;
  KRXCMC(8, 12, t.mode);
  KRXCMC(8, 13, t.font);
  PendingMode(t.fontPending);
}

void KrxSendPendingProportions() {
  KrxText& t = T();
  if (t.propPending == 0) return;
  const std::int32_t w[2] = {std::bit_cast<std::int32_t>(t.bodyRatio), std::bit_cast<std::int32_t>(t.capRatio)};
  KRXCMA(4, 7, w, 2);
  PendingMode(t.propPending);
}

// Computes the segment's advance and up vectors and its clip verdict. It also moves lineStart, so
// it must run exactly once for each segment drawn; with clipping off it answers preset.
int KRXTBX(int preset, std::array<float, 2>& advance, std::array<float, 2>& up) {
  KrxCom& k = krxcom;
  KrxText& t = T();
  const float len = KRXTWD();
  advance = {len * t.ex, len * t.ey};
  // The up vector is the baseline turned by a quarter plus slant times the baseline, both scaled
  // by the height.
  up = {(t.ex * t.slant - t.ey) * t.height, (t.ex + t.ey * t.slant) * t.height};
  t.lineStart[0] -= advance[0];
  t.lineStart[1] -= advance[1];
  if (!k.win.clip) return preset;
  const std::array<float, 3>& p = k.lin.current;
  const std::array<float, 3> corners[4] = {
      p,
      {p[0] + advance[0], p[1] + advance[1], p[2]},
      {p[0] + up[0], p[1] + up[1], p[2]},
      {p[0] + advance[0] + up[0], p[1] + advance[1] + up[1], p[2]}};
  return KRXBOX(corners);
}

namespace {

// Passes one relative step to the clipper through the shared line state. The line type is replaced
// for that one call and restored, so text leaves the user's line type unchanged.
void Step(float dx, float dy, int ltype, int kind) {
  KrxLine& l = krxcom.lin;
  const int savedType = l.ltype;
  l.work = {dx, dy, 0.0f, 0.0f};
  l.ltype = ltype;
  l.stepKind = kind;
  KRXCLP();
  l.ltype = savedType;
}

}  // namespace

void KRXSTV(float dx, float dy, int pen) { Step(dx, dy, pen != 0 ? 1 : 0, 1); }

// Unlike KRXSTV this also moves lin.current, which the box tests and later segments start from.
void KRXSTP(float dx, float dy) {
  krxcom.lin.current[0] += dx;
  krxcom.lin.current[1] += dy;
  Step(dx, dy, 0, 1);
}

void KrxStepKind(float dx, float dy, int kind) {
  if (kind == 2) {
    krxcom.lin.current[0] += dx;
    krxcom.lin.current[1] += dy;
  }
  Step(dx, dy, 1, kind);
}

// ---- user routines --------------------------------------------------------------

void CSIZES(float width, float height) {
  if (!KRXCHK(190, ClassOf(190))) return;
  T().width = width;
  T().height = height;
  // From now on KRXWIN no longer derives the character size from the window.
  T().sizeSet = true;
}

void CJUST(float horizontal, float vertical) {
  if (!KRXCHK(195, ClassOf(195))) return;
  T().jh = horizontal;
  T().jv = vertical;
  T().justPending = 1;
}

void CROTA(float angle) {
  if (!KRXCHK(193, ClassOf(193))) return;
  T().angle = angle;
  T().ex = std::cos(angle);
  T().ey = std::sin(angle);
}

void CROTAD(float degrees) {
  if (!KRXCHK(194, ClassOf(194))) return;
  // Degrees to radians; 90 gives about 1.5708, so ex is near 0 and ey near 1.
  const float angle = degrees * 0.017453292f;
  T().angle = angle;
  T().ex = std::cos(angle);
  T().ey = std::sin(angle);
}

void CFONT(int font) {
  if (!KRXCHK(196, ClassOf(196))) return;
  krxcom.err.argument = 1;
  font = KRXRNG(font, 0, 127);
  T().font = font;
  T().fontPending = 1;
  // Fonts 1 to 7 have stroke tables; a higher number still goes to the device but is drawn as the
  // simple font in software.
  T().softFont = font <= 7 ? font : 0;
}

void SOFCHA(int on) {
  if (!KRXCHK(90, ClassOf(90))) return;
  krxcom.err.argument = 1;
  T().software = KRXRNG(on, 0, 1);
}

void CESCAP(std::string_view c) {
  if (!KRXCHK(91, ClassOf(91))) return;
  krxcom.err.argument = 1;
  // The unsigned cast keeps a byte above 127 from turning negative; an empty string selects the
  // blank.
  const int code = c.empty() ? 32 : static_cast<unsigned char>(c[0]);
  T().escape = KRXRNG(code, 32, 127);
}

void CHARC(std::string_view text) {
  if (!KRXCHK(145, ClassOf(145))) return;
  KRXTXT(text);
}

void DATCHR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  if (!KRXCHK(313, ClassOf(313))) return;
  KrxText& t = T();
  krxcom.err.argument = 2;
  ni = KRXRNG(ni, 0, 10000);
  krxcom.err.argument = 4;
  nr = KRXRNG(nr, 0, 10000);
  // The escape character sits in the low byte under three blanks: "*" gives 0x2020202A.
  const std::array<std::int32_t, 4> iv = {t.software, 0x20202000 + t.escape, t.mode, t.font};
  const std::array<float, 10> rv = {t.width, t.height, t.bodyRatio, t.capRatio, t.ey,
                                    t.ex,    t.slant,  t.angle,     t.jh,       t.jv};
  // Copies no more than was asked for, exists or fits the caller's span.
  const int nI = std::min({ni, 4, static_cast<int>(ints.size())});
  const int nR = std::min({nr, 10, static_cast<int>(reals.size())});
  std::copy_n(iv.begin(), nI, ints.begin());
  std::copy_n(rv.begin(), nR, reals.begin());
}

void DATCXC(std::string_view text, float& width, int& lines) {
  if (!KRXCHK(316, ClassOf(316))) return;
  const Extent e = KRXTEX(text, true);
  width = e.longest;
  lines = e.lines;
}

}  // namespace krux
