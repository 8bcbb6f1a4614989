// The recording kernel (krec.h).
#include "tests/skizra/src/krec.h"

#include <algorithm>

#include "krux/krux.h"

namespace krec {

// Assigning a fresh Recorder empties the log and puts the scripted answers, window, viewport and
// pen back to their defaults together. A test must therefore set its drivers or device data after
// this call, not before.
void Reset() { recorder = Recorder{}; }

// The matching calls are copied, so the result outlives a later Reset. A name that was never
// logged gives an empty vector.
std::vector<Call> Calls(std::string_view name) {
  std::vector<Call> v;
  for (const Call& c : recorder.log)
    if (c.name == name) v.push_back(c);
  return v;
}

std::vector<std::string> Names() {
  std::vector<std::string> v;
  for (const Call& c : recorder.log) v.push_back(c.name);
  return v;
}

namespace {

// The text is copied into a string of its own, because the caller's view may end before a test
// reads the log.
void Log(std::string name, std::vector<int> ints = {}, std::vector<float> reals = {},
         std::string_view text = {}) {
  recorder.log.push_back({std::move(name), std::move(ints), std::move(reals), std::string(text)});
}

// Stops at the shorter of n and the span, so a count larger than the array reads nothing past its
// end: n of 5 with 3 values gives 3.
template <typename T>
std::vector<float> Reals(std::span<const T> v, std::size_t n) {
  std::vector<float> r;
  for (std::size_t i = 0; i < std::min(n, v.size()); ++i) r.push_back(static_cast<float>(v[i]));
  return r;
}

// Carries v from the range a0..a1 to b0..b1. An empty source range answers b0 instead of dividing
// by zero. Values outside the range are not clamped: 12 from 0..10 to 0..1 gives 1.2.
float Map(float v, float a0, float a1, float b0, float b1) {
  return a1 == a0 ? b0 : b0 + (v - a0) * (b1 - b0) / (a1 - a0);
}

}  // namespace
}  // namespace krec

namespace krux {

using krec::Log;
using krec::recorder;

void NITDEV(int device) { Log("NITDEV", {device}); }
int RLSDEV(int device) {
  Log("RLSDEV", {device});
  return 0;
}
void SELDEV(int device) { Log("SELDEV", {device}); }
void CLRDEV(int device, int mode) { Log("CLRDEV", {device, mode}); }
// Looked up with find, so that asking about a device does not add it to the script. The answer is
// worked out before logging because the entry holds both the device and what it was told.
void INQDRV(int device, int& answer) {
  const auto it = recorder.drivers.find(device);
  answer = it == recorder.drivers.end() ? -2 : it->second;
  Log("INQDRV", {device, answer});
}
// Only the options in use are logged: a negative n counts as 0 and one beyond the span as its
// size. The count itself is not kept, so a test reads it from the number of integers.
void NITOPT(std::span<const std::int32_t> options, int n) {
  Log("NITOPT", std::vector<int>(options.begin(), options.begin() + std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), options.size())));
}
void UPDAT(int mode) { Log("UPDAT", {mode}); }
strlib::Logical KRUX() {
  Log("KRUX");
  return strlib::kTrue;
}
// The integers are ni followed by the whole span, not just its first ni values. The reals are cut
// to the size of nr without its sign, so -3 logs as many as 3.
void DEVOPT(std::span<const std::int32_t> ints, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt) {
  // Each text is followed by the bar, the last one too: two texts A and B are logged as "A|B|".
  std::string t;
  for (int i = 0; i < nt && static_cast<std::size_t>(i) < texts.size(); ++i) t += std::string(texts[static_cast<std::size_t>(i)]) + "|";
  std::vector<int> iv(ints.begin(), ints.end());
  iv.insert(iv.begin(), ni);
  Log("DEVOPT", iv, krec::Reals(reals, static_cast<std::size_t>(std::abs(nr))), t);
}
// Copies as many values as the span, nr and the scripted data all allow; a negative nr copies
// none. Reals beyond that, and all the integers, keep what the caller had in them.
void DATDEV(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  (void)ints;
  Log("DATDEV", {ni, nr});
  for (std::size_t i = 0; i < std::min({reals.size(), static_cast<std::size_t>(std::max(nr, 0)), recorder.deviceData.size()}); ++i)
    reals[i] = recorder.deviceData[i];
}
// Among these routines only LINE3 moves the pen; after LINE or LINER this still answers the last
// LINE3 point.
void DATUSR(float& x, float& y, float& z) {
  Log("DATUSR");
  x = recorder.current[0];
  y = recorder.current[1];
  z = recorder.current[2];
}
int KRXPFO(int code, std::string_view name) {
  Log("KRXPFO", {code}, {}, name);
  return recorder.fileAnswer;
}

void IDEN() { Log("IDEN"); }
void TRAN(std::span<const float, 16> matrix) { Log("TRAN", {}, krec::Reals<float>(matrix, 16)); }
void COMP(std::span<const float, 16> matrix) { Log("COMP", {}, krec::Reals<float>(matrix, 16)); }
void XLAT3(float dx, float dy, float dz) { Log("XLAT3", {}, {dx, dy, dz}); }
void SCAL(float factor, int axis) { Log("SCAL", {axis}, {factor}); }
void ROTAD(float degrees, int axis) { Log("ROTAD", {axis}, {degrees}); }
void AXON(float x, float y, float z) { Log("AXON", {}, {x, y, z}); }
void PERS(float x, float y, float z) { Log("PERS", {}, {x, y, z}); }
void MODTRN(int mode) { Log("MODTRN", {mode}); }
// Answers the identity whatever TRAN, SCAL or the others were given before. Steps of 5 reach
// elements 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix.
void SAVTRN(std::span<float, 16> matrix) {
  Log("SAVTRN");
  std::fill(matrix.begin(), matrix.end(), 0.0F);
  for (std::size_t i = 0; i < 16; i += 5) matrix[i] = 1.0F;
}
void BGNTRN() { Log("BGNTRN"); }
void ENDTRN() { Log("ENDTRN"); }

// Replaces only the x and y limits; the z limits in the last two places stay as the last WINDW3 or
// the defaults left them, and DATWIN and WINNDC go on using them.
void WINDW(std::span<const float, 4> limits) {
  Log("WINDW", {}, krec::Reals<float>(limits, 4));
  std::copy(limits.begin(), limits.end(), recorder.window.begin());
}
void WINDW3(std::span<const float, 6> limits) {
  Log("WINDW3", {}, krec::Reals<float>(limits, 6));
  std::copy(limits.begin(), limits.end(), recorder.window.begin());
}
void VPORT(std::span<const float, 4> limits) {
  Log("VPORT", {}, krec::Reals<float>(limits, 4));
  std::copy(limits.begin(), limits.end(), recorder.viewport.begin());
}
void DATWIN(std::span<float, 6> limits) {
  Log("DATWIN");
  std::copy(recorder.window.begin(), recorder.window.end(), limits.begin());
}
void CLICTL(int on) { Log("CLICTL", {on}); }
void USRWIN(float x, float y, float z, float& xw, float& yw, float& zw) {
  Log("USRWIN", {}, {x, y, z});
  xw = x;
  yw = y;
  zw = z;
}
void WINUSR(int mode, float xw, float yw, float zw, float& x, float& y, float& z) {
  Log("WINUSR", {mode}, {xw, yw, zw});
  x = xw;
  y = yw;
  z = zw;
}
// With a window of 0 to 10 and a viewport of 0.2 to 0.8 in x, xw = 5 gives u = 0.5. The viewport
// has no depth limits, so z goes to 0..1.
void WINNDC(float xw, float yw, float zw, float& u, float& v, float& t) {
  const auto& w = recorder.window;
  const auto& p = recorder.viewport;
  u = krec::Map(xw, w[0], w[1], p[0], p[1]);
  v = krec::Map(yw, w[2], w[3], p[2], p[3]);
  t = krec::Map(zw, w[4], w[5], 0.0F, 1.0F);
  Log("WINNDC", {}, {xw, yw, zw});
}
// The same mapping with source and target exchanged, so it undoes WINNDC as long as neither range
// is empty.
void NDCWIN(float u, float v, float t, float& xw, float& yw, float& zw) {
  const auto& w = recorder.window;
  const auto& p = recorder.viewport;
  xw = krec::Map(u, p[0], p[1], w[0], w[1]);
  yw = krec::Map(v, p[2], p[3], w[2], w[3]);
  zw = krec::Map(t, 0.0F, 1.0F, w[4], w[5]);
  Log("NDCWIN", {}, {u, v, t});
}
void SELDWI(int window) { Log("SELDWI", {window}); }

void LINE3(float x, float y, float z, int ltype) {
  Log("LINE3", {ltype}, {x, y, z});
  recorder.current = {x, y, z};
}
void LINE(float x, float y, int ltype) { Log("LINE", {ltype}, {x, y}); }
void LINER(float dx, float dy, int ltype) { Log("LINER", {ltype}, {dx, dy}); }
void LINWID(float width) { Log("LINWID", {}, {width}); }
// The reals hold all x values and then all y values, so two points are logged as x0, x1, y0, y1.
// The z values are left out; n is logged as given, even when negative.
void POLY3(std::span<const float> x, std::span<const float> y, std::span<const float> z, int n,
           int style) {
  (void)z;
  const auto count = static_cast<std::size_t>(std::max(n, 0));
  std::vector<float> r = krec::Reals(x, count);
  const std::vector<float> ry = krec::Reals(y, count);
  r.insert(r.end(), ry.begin(), ry.end());
  Log("POLY3", {n, style}, r);
}
// Only the x values reach the log, unlike POLY3, so a test cannot check y here.
void POLY(std::span<const float> x, std::span<const float> y, int n, int style) {
  (void)y;
  Log("POLY", {n, style}, krec::Reals(x, static_cast<std::size_t>(std::max(n, 0))));
}

void COTIND(int index) { Log("COTIND", {index}); }
// Logged as one red, green, blue triple per entry. The loop is bounded by n and the size of red
// alone, so green and blue must be at least as long as the part of red that is read.
void COTRGB(int first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, int n) {
  std::vector<float> r;
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)) && i < red.size(); ++i) {
    r.push_back(red[i]);
    r.push_back(green[i]);
    r.push_back(blue[i]);
  }
  Log("COTRGB", {first, n}, r);
}
// Triples as in COTRGB, in the order hue, lightness, saturation; here the size of hue sets the
// bound, and the other two spans must reach as far.
void COTHLS(int first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, int n) {
  std::vector<float> r;
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(n, 0)) && i < hue.size(); ++i) {
    r.push_back(hue[i]);
    r.push_back(lightness[i]);
    r.push_back(saturation[i]);
  }
  Log("COTHLS", {first, n}, r);
}
void MSIZE(float size) { Log("MSIZE", {}, {size}); }
void MARKER(int type) { Log("MARKER", {type}); }
void DATMAR(float& size) {
  Log("DATMAR");
  size = 0.0F;
}
void DATATR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  (void)ints;
  (void)reals;
  Log("DATATR", {ni, nr});
}
void DATCIR(std::int32_t& first, std::int32_t& second) {
  Log("DATCIR");
  first = second = 0;
}

void BGNPIC(int picture) { Log("BGNPIC", {picture}); }
void ENDPIC() { Log("ENDPIC"); }
void RETAIN(int on) { Log("RETAIN", {on}); }
void BGNNAM(int name) { Log("BGNNAM", {name}); }
void ENDNAM() { Log("ENDNAM"); }
void LPSPIC(int picture, int on) { Log("LPSPIC", {picture, on}); }

void CSIZES(float width, float height) { Log("CSIZES", {}, {width, height}); }
void CJUST(float horizontal, float vertical) { Log("CJUST", {}, {horizontal, vertical}); }
void CROTA(float radians) { Log("CROTA", {}, {radians}); }
void CROTAD(float degrees) { Log("CROTAD", {}, {degrees}); }
void CFONT(int font) { Log("CFONT", {font}); }
void SOFCHA(int on) { Log("SOFCHA", {on}); }
void CESCAP(std::string_view c) { Log("CESCAP", {}, {}, c); }
void CHARC(std::string_view text) { Log("CHARC", {}, {}, text); }
void DATCHR(std::span<std::int32_t> ints, int ni, std::span<float> reals, int nr) {
  (void)ints;
  (void)reals;
  Log("DATCHR", {ni, nr});
}
// Any text measures as one line of width 0, so positions computed from the answer do not depend on
// a font.
void DATCXC(std::string_view text, float& width, int& lines) {
  Log("DATCXC", {}, {}, text);
  width = 0.0F;
  lines = 1;
}

void REQLOC(int tool, float& x, float& y) {
  Log("REQLOC", {tool});
  x = recorder.locator[0];
  y = recorder.locator[1];
}
// The depth is the smallest of the scripted path, the room in the span and n: three names with n =
// 2 give a depth of 2. An empty script gives 0 and leaves the path untouched.
void SMPHIT(int tool, int n, std::span<std::int32_t> path, int& depth) {
  Log("SMPHIT", {tool, n});
  depth = static_cast<int>(std::min({recorder.hit.size(), path.size(), static_cast<std::size_t>(std::max(n, 0))}));
  for (std::size_t i = 0; i < static_cast<std::size_t>(depth); ++i) path[i] = recorder.hit[i];
}

// Logs the claimed length beside the span's real size, so a test can compare the two. The buffer
// is not written.
void NITBUF(std::span<std::int32_t> buffer, int n) {
  Log("NITBUF", {n, static_cast<int>(buffer.size())});
}
void RLSBUF(std::span<std::int32_t> buffer) {
  (void)buffer;
  Log("RLSBUF");
}

}  // namespace krux
