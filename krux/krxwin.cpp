// Windows, viewports, the clipping switch, the conversions between user,
// window and normalised device coordinates, and the device-window
// selection.
#include <bit>
#include <cmath>

#include "krux/krxcom.h"
#include "krux/krux.h"

namespace krux {

namespace {

KrxWindow& W() { return krxcom.win; }

// The window command: widths and centres of x, y and z.
void SendWindow() {
  std::array<std::int32_t, 6> words{};
  for (std::size_t i = 0; i < 6; ++i) words[i] = std::bit_cast<std::int32_t>(W().wc[i]);
  KRXCMA(4, 11, words, 6);
}

// Checks and stores the axes in turn, each as limits and as a width and centre pair. Limits 2 and
// 6 give width 4 and centre 4.
void KRXWIN(int dim, std::span<const float> limits) {
  KrxWindow& w = W();
  w.dim = dim;
  for (int k = 1; k <= dim; ++k) {
    const auto i = static_cast<std::size_t>(2 * k - 2);
    const float low = limits[i];
    const float high = limits[i + 1];
    const float width = high - low;
    // Written as a negation so that a NaN limit is refused too. The error names the place of the
    // low limit, 3 for the y axis.
    if (!(width >= 1.0e-6f)) {
      KRXERR(152, 2 * k - 1);
      return;
    }
    w.limits[i] = low;
    w.limits[i + 1] = high;
    w.wc[i] = width;
    w.wc[i + 1] = low + width / 2.0f;
  }
  krxcom.trn.tolerance = w.wc[0] * 1.0e-6f;
  // Until CSIZES is called the character size follows the window: 80 characters fill its width and
  // 40 heights its height.
  if (!krxcom.txt.sizeSet) {
    krxcom.txt.width = 0.0125f * std::fabs(w.wc[0]);
    krxcom.txt.height = 0.025f * std::fabs(w.wc[2]);
  }
  if (krxcom.pic.open > 0) SendWindow();
}

// Keeps just width and centre; NDCWIN gets the low edge back as centre minus half the width.
void KRXVPT(int dim, std::span<const float> limits) {
  KrxWindow& w = W();
  for (int k = 1; k <= dim; ++k) {
    const auto i = static_cast<std::size_t>(2 * k - 2);
    const float width = limits[i + 1] - limits[i];
    if (!(width >= 1.0e-6f)) {
      KRXERR(152, 2 * k - 1);
      return;
    }
    w.vp[i] = width;
    w.vp[i + 1] = limits[i] + width / 2.0f;
  }
  w.vpDim = dim;
}

// The common routine of the device-window family; 0 done, 1 refused.
int KRXDWI(int routine, int window, int operation) {
  krxcom.cmd.length = 1;
  if (!KRXCHK(routine, ClassOf(routine))) return 1;
  KRXCMC(2, operation, window);
  // Cleared before the inquiry, so a nonzero value afterwards is the device's error number for the
  // command just sent.
  krxcom.ctl.p(1) = 0;
  KRXCTL(1, 67);
  const int e = krxcom.ctl.p(1);
  if (e == 0) return 0;
  krxcom.err.argument = 1;
  KRXERR(e, window);
  return 1;
}

}  // namespace

void KrxSendWindowCommand() { SendWindow(); }

void WINDW(std::span<const float, 4> limits) {
  if (!KRXCHK(20, ClassOf(20))) return;
  KRXWIN(2, limits);
}

void WINDW3(std::span<const float, 6> limits) {
  if (!KRXCHK(21, ClassOf(21))) return;
  KRXWIN(3, limits);
}

void VPORT(std::span<const float, 4> limits) {
  if (!KRXCHK(40, ClassOf(40))) return;
  KRXVPT(2, limits);
}

void DATWIN(std::span<float, 6> limits) {
  if (!KRXCHK(306, ClassOf(306))) return;
  // Copies six values even after a two-dimensional window; the z pair is then whatever was stored
  // before.
  std::copy(W().limits.begin(), W().limits.end(), limits.begin());
}

void CLICTL(int on) {
  if (!KRXCHK(22, ClassOf(22))) return;
  krxcom.err.argument = 1;
  W().clip = KRXRNG(on, 0, 1) == 1;
}

void USRWIN(float x, float y, float z, float& xw, float& yw, float& zw) {
  if (!KRXCHK(250, ClassOf(250))) return;
  // The point is transformed in place in the shared lin.work, so a step held there is overwritten.
  // With no transformation the fourth coordinate stays 1 and the division changes nothing.
  std::array<float, 4>& p = krxcom.lin.work;
  p = {x, y, z, 1.0f};
  if (krxcom.trn.on) KRXTPT();
  xw = p[0] / p[3];
  yw = p[1] / p[3];
  zw = p[2] / p[3];
}

void WINUSR(int mode, float xw, float yw, float zw, float& x, float& y, float& z) {
  if (!KRXCHK(249, ClassOf(249))) return;
  KrxTransform& t = krxcom.trn;
  krxcom.err.argument = 1;
  mode = KRXRNG(mode, 0, 1);
  // Mode 0 before any inverse computes one: an all-zero inverse would give
  // no point at all.
  if (mode == 1 || !t.inverseValid) {
    // Inverting a copy keeps the stored inverse intact when the matrix is singular; x, y and z are
    // then left as the caller had them.
    Matrix inverse = t.m;
    int status = 0;
    KRXINV(inverse, status);
    if (status != 0) {
      KRXERR(503, -1);
      return;
    }
    t.inverse = inverse;
    t.inverseValid = true;
  }
  std::array<float, 4> p = {xw, yw, zw, 1.0f};
  KRXMXV(p, t.inverse, p);
  x = p[0] / p[3];
  y = p[1] / p[3];
  z = p[2] / p[3];
}

void WINNDC(float xw, float yw, float zw, float& u, float& v, float& t) {
  if (!KRXCHK(248, ClassOf(248))) return;
  const KrxWindow& w = W();
  const float in[3] = {xw, yw, zw};
  float out[3];
  for (std::size_t k = 0; k < 3; ++k) {
    // The position within the window, as a fraction about its middle, is scaled to the viewport.
    // In a window from 0 to 10 and a viewport from 0 to 1, 2.5 gives (0.25 - 0.5) * 1 + 0.5 =
    // 0.25.
    out[k] = ((in[k] - w.limits[2 * k]) / w.wc[2 * k] - 0.5f) * w.vp[2 * k] + w.vp[2 * k + 1];
  }
  u = out[0];
  v = out[1];
  t = out[2];
}

void NDCWIN(float u, float v, float t, float& xw, float& yw, float& zw) {
  if (!KRXCHK(247, ClassOf(247))) return;
  const KrxWindow& w = W();
  const float in[3] = {u, v, t};
  float out[3];
  for (std::size_t k = 0; k < 3; ++k) {
    // The reverse of WINNDC: 0.25 gives (0.25 - 0.5 + 0.5) * 10 / 1 + 0 = 2.5. The viewport width
    // is a divisor, and KRXVPT refuses one below 1.0e-6.
    out[k] = (in[k] - w.vp[2 * k + 1] + w.vp[2 * k] / 2.0f) * w.wc[2 * k] / w.vp[2 * k] + w.limits[2 * k];
  }
  xw = out[0];
  yw = out[1];
  zw = out[2];
}

void SELDWI(int window) {
  // The selection is recorded only after the device accepted it, so a refused window leaves the
  // old one current.
  if (KRXDWI(403, window, 3) == 0) krxcom.dev.current().deviceWindow = window;
}

}  // namespace krux
