// The extents of what is drawn into a display: every drawing routine hands
// its points here, and the end of the display turns them into the view
// centre and the frame window.
#include <algorithm>
#include <cmath>
#include <string>

#include "krux/krux.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

using Box = std::array<float, 6>;

// Does not return, and the callers rely on that: the code after their count checks takes the
// extents as started.
[[noreturn]] void Misuse(std::string_view first, std::string_view second) {
  notika::MSGPUT(first);
  notika::MSGADT(1, second);
  notika::MSGSYS("SZWCTR");
}

void Widen(Box& b, float x, float y, float z) {
  const std::array<float, 3> p{x, y, z};
  for (std::size_t a = 0; a < 3; ++a) {
    b[2 * a] = std::min(b[2 * a], p[a]);
    b[2 * a + 1] = std::max(b[2 * a + 1], p[a]);
  }
}

// The current window turned inside out: the first point widened into it
// sets it.
Box InsideOut() {
  // A window of 0 to 10 starts as 10 to 0, and a first point at 4 then makes both limits 4.
  const Box& w = szdis.curwin;
  return {w[1], w[0], w[3], w[2], w[5], w[4]};
}

}  // namespace

// N and the arrays are input for SET and ADD, output for CENTER and FRAME. For input the shortest
// array limits the points used.
void SZWCTR(std::string_view action, int& n, std::span<float> x, std::span<float> y,
            std::span<float> z) {
  SzExtents& e = szdis.extents;
  const std::string_view a = strlib::Trimmed(action);
  const auto count = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});
  if (a == "ENABLE" || a == "DISABLE") {
    e.gathering = a == "ENABLE";
  } else if (a == "RESET") {
    e.allBox = e.visibleBox = InsideOut();
    e.all = e.visible = 0;
  } else if (a == "SET") {
    if (x.empty() || y.empty() || z.empty()) return;
    e.allBox = {x[0], x[0], y[0], y[0], z[0], z[0]};
    for (std::size_t i = 1; i < count; ++i) Widen(e.allBox, x[i], y[i], z[i]);
    e.visibleBox = e.allBox;
    e.all = e.visible = n;
  } else if (a == "ADD") {
    // ADD is ignored while gathering is off, even before the check for a start; SET and RESET work
    // either way.
    if (!e.gathering) return;
    // A negative count marks extents not yet started; zero is a valid start after RESET.
    if (e.all < 0) Misuse("SZWCTR must be called with the SET or RESET", "before ADD.");
    const Box& w = szdis.curwin;
    for (std::size_t i = 0; i < count; ++i) {
      ++e.all;
      Widen(e.allBox, x[i], y[i], z[i]);
      float xw = 0.0F, yw = 0.0F, zw = 0.0F;
      krux::USRWIN(x[i], y[i], z[i], xw, yw, zw);
      // Only the window's x and y are tested, not depth. A point outside still counts in allBox,
      // which FRAME uses, but not in visibleBox, which CENTER uses.
      if (xw < w[0] || xw > w[1] || yw < w[2] || yw > w[3]) continue;
      ++e.visible;
      Widen(e.visibleBox, x[i], y[i], z[i]);
    }
  } else if (a == "CENTER") {
    if (e.visible < 0) Misuse("SZWCTR must be called with the SET or RESET", "before CENTER.");
    if (x.empty() || y.empty() || z.empty()) return;
    const Box& b = e.visibleBox;
    x[0] = 0.5F * (b[0] + b[1]);
    y[0] = 0.5F * (b[2] + b[3]);
    z[0] = 0.5F * (b[4] + b[5]);
    n = 1;
  } else if (a == "FRAME") {
    const SzDisplay* d = internal::Selected();
    const std::array<float, 4> v = d != nullptr ? d->vpt : std::array<float, 4>{0.0F, 1.0F, 0.0F, 1.0F};
    const Box& b = e.allBox;
    const float dx = b[1] - b[0], dy = b[3] - b[2], dz = b[5] - b[4];
    const float diag = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (e.all > 2 && diag > 0.0F) {
      // The frame is a cube with the box diagonal as its side, so the box fits however it is
      // turned: a box of 2 by 3 by 6 has diagonal 7, and the frame reaches 3.5 either way from its
      // middle.
      for (std::size_t k = 0; k < 3; ++k) {
        const float mid = 0.5F * (b[2 * k] + b[2 * k + 1]);
        e.frame[2 * k] = mid - 0.5F * diag;
        e.frame[2 * k + 1] = mid + 0.5F * diag;
      }
      SZWSWI(v, e.frame);
    } else {
      e.frame = szdis.curwin;
    }
    // The frame is stored by now, so a caller passing short arrays still sets it.
    if (x.size() < 2 || y.size() < 2 || z.size() < 2) return;
    x[0] = e.frame[0];
    x[1] = e.frame[1];
    y[0] = e.frame[2];
    y[1] = e.frame[3];
    z[0] = e.frame[4];
    z[1] = e.frame[5];
    n = 2;
  } else {
    Misuse("SZWCTR called with illegal OPTION:", action);
  }
}

}  // namespace skizra
