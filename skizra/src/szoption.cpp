// The drawing options: node-label position factor, escape character, plot
// page size, workstation window, the initialised flag, and the character
// size of the display being drawn.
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

// 'G' get, 'P' put, ' ' and the message otherwise.
char Side(std::string_view routine, std::string_view action) {
  // Only the first letter counts, in either case, so "GET", "get" and "g" all give 'G'; an empty
  // action takes the message path.
  const char c = action.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(action[0])));
  if (c == 'G' || c == 'P') return c;
  notika::MSGPUT(std::string(routine) + " called with unimplemented option:");
  notika::MSGADT(1, action);
  notika::MSGUSE(2);
  return ' ';
}

}  // namespace

// The factor belongs to the selected display, so without one the call does nothing. A put stores
// 1.7 as 1.0 but leaves the caller's variable unchanged.
void SZOSLP(std::string_view action, float& factor) {
  const char side = Side("SZOSLP", action);
  SzDisplay* d = internal::Selected();
  if (side == ' ' || d == nullptr) return;
  if (side == 'G') factor = d->nodfac;
  else d->nodfac = std::clamp(factor, 0.0F, 1.0F);
}

void SZOESC(std::string_view action, std::span<char, 1> ch) {
  const char side = Side("SZOESC", action);
  if (side == 'G') {
    ch[0] = szdis.escape;
  } else if (side == 'P') {
    szdis.escape = ch[0];
    // The kernel is told as well, because SZDTXL builds its line breaks from the stored character
    // and the kernel has to recognise the same one.
    krux::CESCAP(std::string_view(ch.data(), 1));
  }
}

void SZOPSC(std::string_view action, int& scale) {
  const char side = Side("SZOPSC", action);
  if (side == 'G') {
    scale = szdis.pageSize;
  } else if (side == 'P') {
    if (scale < 0 || scale > 5) {
      notika::MSGPUT("SZOPSC called with illegal plot scale:");
      notika::MSGADI(1, scale);
      notika::MSGUSE(2);
      return;
    }
    // A put of 0 selects size 4, and a later get returns 4, not 0.
    szdis.pageSize = scale == 0 ? 4 : scale;
  }
}

void SZOWWS(std::string_view action, std::span<int, 4> window, int& status) {
  status = 0;
  const char side = Side("SZOWWS", action);
  if (side == 'G') {
    std::copy(szdis.wsWindow.begin(), szdis.wsWindow.end(), window.begin());
  } else if (side == 'P') {
    const int left = window[0], right = window[1], bottom = window[2], top = window[3];
    // Later checks overwrite earlier ones, so the last failure is reported: left 130 with right
    // 125 passes through -1 and -2 and ends as -5. The stored window changes only when every check
    // holds.
    if (left < 0 || left > 120) status = -1;
    if (right < 0 || right > 120) status = -2;
    if (bottom < 0 || bottom > 100) status = -3;
    if (top < 0 || top > 100) status = -4;
    if (right <= left) status = -5;
    if (top <= bottom) status = -6;
    if (status == 0) std::copy(window.begin(), window.end(), szdis.wsWindow.begin());
  }
}

void SZWINI(int mode, int& result) {
  if (mode == 1) {
    szdis.initialised = true;
    result = 0;
    return;
  }
  // Any mode other than 1 only queries the flag.
  result = szdis.initialised ? 0 : -1;
}

// 'R' scales the current size, so repeated calls multiply; 'A' works out a base size from the
// device viewport and scales that, whatever the current size.
void SZSCHS(std::string_view option, float factor) {
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kFalse, strlib::kTrue, "SZSCHS"))) return;
  SzDis& s = szdis;
  const char c = option.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(option[0])));
  float w = 0.0F, h = 0.0F;
  if (c == 'R') {
    w = s.chrwid * factor;
    h = s.chrhgt * factor;
  } else if (c == 'A') {
    internal::Selected()->chrfac = factor;
    krux::BGNTRN();
    krux::IDEN();
    // Lower left, lower right and upper right: p[1] - p[0] spans the viewport's width and p[2] -
    // p[1] its height.
    const std::array<std::array<float, 2>, 3> corners = {
        {{s.devvpt[0], s.devvpt[2]}, {s.devvpt[1], s.devvpt[2]}, {s.devvpt[1], s.devvpt[3]}}};
    std::array<std::array<float, 3>, 3> p{};
    for (std::size_t i = 0; i < 3; ++i) {
      float xw = 0.0F, yw = 0.0F, zw = 0.0F;
      krux::NDCWIN(corners[i][0], corners[i][1], 0.5F, xw, yw, zw);
      krux::WINUSR(1, xw, yw, zw, p[i][0], p[i][1], p[i][2]);
    }
    krux::ENDTRN();
    float bw = 0.0F, bh = 0.0F;
    if (s.fontMode == 1) {
      float d = 0.0F;
      if (s.hardcopy) {
        const auto& page = internal::kPageSizes[static_cast<std::size_t>(std::clamp(s.pageSize, 0, 5))];
        d = static_cast<float>(std::min(page[0], page[1]));
      } else {
        std::array<std::int32_t, 1> ints{};
        std::array<float, 4> reals{};
        krux::DATDEV(ints, 0, reals, 4);
        d = 1000.0F * reals[3];
      }
      // The character takes the share fontMm / d of the viewport width: width 400, fontMm 3 and d
      // 200 give 6, and a height of 12. An extent that is not positive gives size 0, for which
      // PlaceLabel skips its overlap test.
      bw = d > 0.0F ? (p[1][0] - p[0][0]) * s.fontMm / d : 0.0F;
      bh = 2.0F * bw;
    } else {
      auto dist = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
      };
      // With fontFactor 1, a viewport 100 by 100 gives characters 1 wide and 2 high.
      bw = 0.8F * s.fontFactor * dist(p[1], p[0]) / 80.0F;
      bh = 0.8F * s.fontFactor * dist(p[2], p[1]) / 40.0F;
    }
    w = bw * factor;
    h = bh * factor;
  } else {
    notika::MSGPUT("SZSCHS called with illegal OPTION:");
    notika::MSGADT(1, option);
    notika::MSGADT(1, "and factor:");
    notika::MSGADR(1, factor, "Pretty", 0);
    notika::MSGUSE(5);
    return;
  }
  // The stored size and the kernel's must agree, since LabelBox estimates the extent of
  // kernel-drawn text from these two fields.
  s.chrwid = w;
  s.chrhgt = h;
  krux::CSIZES(w, h);
}

}  // namespace skizra
