// The view of the selected display: its frame and current windows, the
// fitting of a window to a viewport, pan, zoom, frame, rotation and the
// eye position.  Nothing is redrawn here; the next drawing of the display
// shows the new view.  The transformation mode is always left at 0.
#include <algorithm>
#include <cmath>
#include <string>

#include "krux/krux.h"
#include "numlib/numconst.h"
#include "skizra/src/skizra.h"
#include "skizra/src/szdis.h"
#include "skizra/src/szint.h"
#include "startup/msg/notika.h"

namespace skizra {
namespace {

// Degrees in a radian, as the reals of the view compute it.
constexpr float kDegrees = 180.0F / numlb::kPiSingle;
// Compilation stops if the pi constant or its rounding changes, since the angles SZSPOS derives
// from an eye position are scaled by this single-precision value.
static_assert(kDegrees == 57.2957763671875F);

using Window = std::array<float, 6>;
using Point3 = std::array<float, 3>;

// Both state checks of the view changes: true when the routine may go on.
bool MayChangeView(std::string_view routine) {
  // A true answer from SZWCHK means refuse, and the second check is not made once the first has
  // refused.
  if (strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kTrue, strlib::kTrue, routine))) return false;
  return !strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kTrue, routine));
}

// Six zeros come back when SZWIND refuses, because it then leaves the array untouched; callers
// therefore pass MayChangeView first.
Window Get(std::string_view which) {
  Window w{};
  SZWIND(which, w);
  return w;
}

// The viewport of the selected display, scaled as it is handed to the kernel.
std::array<float, 4> ScaledViewport() {
  // The selected display is used without a null test, so a caller must have passed MayChangeView
  // before asking for the viewport.
  const SzDisplay& d = *internal::Selected();
  const float sx = szdis.vptscl[0], sy = szdis.vptscl[1];
  return {d.vpt[0] * sx, d.vpt[1] * sx, d.vpt[2] * sy, d.vpt[3] * sy};
}

// The result depends on the window the kernel holds at that moment: the same u and v give another
// point after WINDW3.
Point3 NdcToWindow(float u, float v) {
  Point3 w{};
  krux::NDCWIN(u, v, 0.5F, w[0], w[1], w[2]);
  return w;
}

Point3 UserToWindow(const Point3& p) {
  Point3 w{};
  krux::USRWIN(p[0], p[1], p[2], w[0], w[1], w[2]);
  return w;
}

Point3 WindowToUser(const Point3& w) {
  Point3 p{};
  krux::WINUSR(1, w[0], w[1], w[2], p[0], p[1], p[2]);
  return p;
}

Point3 Middle(const Window& w) {
  return {0.5F * (w[0] + w[1]), 0.5F * (w[2] + w[3]), 0.5F * (w[4] + w[5])};
}

// The shift is a minus b, so the target comes first and the point to be brought there second.
void Translate(const Point3& a, const Point3& b) { krux::XLAT3(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

void Window2(const Window& w) { krux::WINDW(std::span<const float, 4>(w.data(), 4)); }

}  // namespace

void SZWIND(std::string_view option, std::span<float, 6> window) {
  const bool put = strlib::Upper(option.substr(0, std::min<std::size_t>(3, option.size()))) == "PUT";
  // Only a PUT is barred during drawing; a GET still works then. The first three letters, in
  // either case, decide which it is.
  if (put && strlib::IsTrue(SZWCHK("Drawing DIS", strlib::kTrue, strlib::kTrue, "SZWIND"))) {
    notika::MSGPUT("The window of a display cannot be changed while it");
    notika::MSGADT(1, "is being drawn.");
    notika::MSGUSE(2);
    return;
  }
  if (strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kTrue, "SZWIND"))) return;
  constexpr std::array<std::string_view, 4> kOptions = {"PUTframe", "GETframe", "PUTtemp", "GETtemp"};
  SzDisplay& d = *internal::Selected();
  const int k = internal::Key(option, kOptions);
  if (k == 0) {
    notika::MSGPUT("Programming error detected in SZWIND.");
    notika::MSGPUT("Action code unknown : $$$$$$$$$$$$$$");
    notika::MSGFTX(option);
    notika::MSGUSE(2);
    return;
  }
  // Keys count from 1 in the order of kOptions: 1 and 2 mean the frame, 3 and 4 the current
  // window, and the even ones read.
  Window& held = k <= 2 ? d.frmwin : d.tmpwin;
  if (k == 2 || k == 4) {
    std::copy(held.begin(), held.end(), window.begin());
    return;
  }
  // Each pair is stored low limit first, so limits given as 5, 1 are held as 1, 5. The caller's
  // array is not changed.
  for (std::size_t a = 0; a < 3; ++a) {
    held[2 * a] = std::min(window[2 * a], window[2 * a + 1]);
    held[2 * a + 1] = std::max(window[2 * a], window[2 * a + 1]);
  }
}

// Widens the window about its middle until x and y have one scale. With a 1 by 1 viewport and a
// window of 10 by 5 by 10, rx is 0.1 and ry 0.2, so y gains 2.5 on both sides and becomes 10 long.
// The z extent is set to one over the scale, which can also shrink it. Scales within 0.001 of each
// other leave the window, z included, as it was.
void SZWSWI(std::span<const float, 4> viewport, std::span<float, 6> window) {
  const float dvx = viewport[1] - viewport[0], dvy = viewport[3] - viewport[2];
  const float dwx = window[1] - window[0], dwy = window[3] - window[2], dwz = window[5] - window[4];
  // Asking for "not all positive" also catches NaN extents, besides the zero or reversed ones that
  // would spoil the divisions below.
  if (!(dvx > 0.0F && dvy > 0.0F && dwx > 0.0F && dwy > 0.0F && dwz > 0.0F)) {
    notika::MSGPUT("SZWSWI called with illegal window or viewport");
    notika::MSGPUT("         Window       Viewport");
    constexpr std::array<std::string_view, 6> kRows = {" Xlo", " Xup", " Ylo", " Yup", " Zlo", " Zup"};
    for (std::size_t r = 0; r < 6; ++r) {
      // The z rows have a single field because a viewport has no depth; the number of MSGFRE calls
      // per row must match its fields.
      notika::MSGPUT(std::string(kRows[r]) + (r < 4 ? "   $$$$$$G$$$$  $$$$$$G$$$$" : "   $$$$$$G$$$$"));
      notika::MSGFRE(window[r]);
      if (r < 4) notika::MSGFRE(viewport[r]);
    }
    notika::MSGSYS("SZWSWI");
  }
  const float rx = dvx / dwx, ry = dvy / dwy;
  if (ry > rx + 0.001F) {
    const float ey = (dvy / rx - dwy) / 2.0F, ez = (1.0F / rx - dwz) / 2.0F;
    window[2] -= ey;
    window[3] += ey;
    window[4] -= ez;
    window[5] += ez;
  } else if (rx > ry + 0.001F) {
    const float ex = (dvx / ry - dwx) / 2.0F, ez = (1.0F / ry - dwz) / 2.0F;
    window[0] -= ex;
    window[1] += ex;
    window[4] -= ez;
    window[5] += ez;
  }
}

// The window moves against the drag so that the picture follows it. If the points map to x = 2 and
// x = 5, a window 0 to 10 becomes -3 to 7, and 2 now lies halfway, where 5 was. The z limits stay.
void SZWPAN(std::span<const float, 2> from, std::span<const float, 2> to) {
  if (!MayChangeView("SZWPAN")) return;
  Window w = Get("GETtemp");
  const Point3 w1 = NdcToWindow(from[0], from[1]), w2 = NdcToWindow(to[0], to[1]);
  w[0] -= w2[0] - w1[0];
  w[1] -= w2[0] - w1[0];
  w[2] -= w2[1] - w1[1];
  w[3] -= w2[1] - w1[1];
  SZWIND("PUTtemp", w);
}

void SZWZOM(int option, std::span<const float, 2> first, std::span<const float, 2> second) {
  if (option != 1 && option != 2) {
    notika::MSGPUT("Error detected in SZWZOM.");
    notika::MSGPUT("Unrecognized zoom option :");
    notika::MSGADI(1, option);
    notika::MSGUSE(2);
    return;
  }
  if (!MayChangeView("SZWZOM")) return;
  Window t = Get("GETtemp");
  // The kernel must hold the current window before the zoom points are converted.
  krux::WINDW3(t);
  const std::array<float, 4> v = ScaledViewport();
  const float mx = 0.5F * (first[0] + second[0]), my = 0.5F * (first[1] + second[1]);
  const float lox = std::min(first[0], second[0]), hix = std::max(first[0], second[0]);
  const float loy = std::min(first[1], second[1]), hiy = std::max(first[1], second[1]);
  const Point3 wm = NdcToWindow(mx, my), wlo = NdcToWindow(lox, loy), whi = NdcToWindow(hix, hiy);
  const float fx = (hix - lox) / (v[1] - v[0]), fy = (hiy - loy) / (v[3] - v[2]);
  // This also keeps the divisions by fx and fy for option 2 away from zero.
  if (fx < 0.001F || fy < 0.001F) {
    notika::MSGPUT("Zoom points are too close to each other.");
    notika::MSGUSE(102);
    return;
  }
  float ex = 0.0F, ey = 0.0F;
  // Option 1 takes the marked rectangle as the new extent. Option 2 enlarges the old extent so
  // that it fits inside the rectangle: a rectangle half the viewport wide doubles the x extent.
  if (option == 1) {
    ex = whi[0] - wlo[0];
    ey = whi[1] - wlo[1];
  } else {
    ex = (t[1] - t[0]) / fx;
    ey = (t[3] - t[2]) / fy;
  }
  const Point3 tc = Middle(t);
  const float e = std::max(ex, ey);
  Window n = t;
  // These limits keep wm at the marked midpoint. In a viewport 0 to 1 with mx = 0.25, e = 4 and wm
  // = 10, x runs from 9 to 13, and a quarter of the way along is 10 again.
  n[0] = wm[0] - (mx - v[0]) * e / (v[1] - v[0]);
  n[1] = wm[0] + (v[1] - mx) * e / (v[1] - v[0]);
  n[2] = wm[1] - (my - v[2]) * e / (v[3] - v[2]);
  n[3] = wm[1] + (v[3] - my) * e / (v[3] - v[2]);
  SZWSWI(v, n);
  SZWIND("PUTtemp", n);
  krux::WINDW3(n);
  krux::MODTRN(1);
  if (option == 1) {
    // The target is converted under the new window, so this must follow WINDW3(n); wm still comes
    // from the old one.
    Translate(NdcToWindow(0.5F * (v[0] + v[1]), 0.5F * (v[2] + v[3])), wm);
  } else {
    Translate(NdcToWindow(mx, my), UserToWindow(tc));
  }
  krux::MODTRN(0);
  Window2(n);
}

// Makes the frame the current window and shifts its middle to the middle of the viewport. The
// transformation is not reset, so an earlier rotation remains.
void SZWFRA() {
  if (!MayChangeView("SZWFRA")) return;
  const std::array<float, 4> v = ScaledViewport();
  Window f = Get("GETframe");
  SZWIND("PUTtemp", f);
  krux::WINDW3(f);
  const Point3 a = NdcToWindow(0.5F * (v[0] + v[1]), 0.5F * (v[2] + v[3]));
  const Point3 b = UserToWindow(Middle(f));
  krux::MODTRN(1);
  Translate(a, b);
  krux::MODTRN(0);
  Window2(f);
}

void SZWROT(int mode, float ax, float ay, float az) {
  if (!MayChangeView("SZWROT")) return;
  const Window w = Get("GETtemp");
  krux::WINDW3(w);
  const Point3 c = internal::Selected()->cen;
  // Where the centre appears is noted before the transformation changes, so that mode 1 can put it
  // back there afterwards.
  const Point3 cw = UserToWindow(c);
  if (mode == 1) {
    // The centre is first brought to the window origin, the point about which the turns are made;
    // without this the picture would swing away from its place.
    Translate(WindowToUser({0.0F, 0.0F, 0.0F}), c);
    krux::MODTRN(1);
    krux::ROTAD(-ax, 1);
    krux::ROTAD(-ay, 2);
    krux::ROTAD(-az, 3);
    krux::MODTRN(0);
    Translate(WindowToUser(cw), c);
  } else if (mode == 2) {
    // The whole transformation is dropped here, not just its rotation, and the three angles are
    // ignored.
    krux::IDEN();
    krux::MODTRN(0);
  } else {
    krux::MODTRN(0);
    // The shifts by c and -c enclose the turns, so the centre itself stays fixed.
    krux::XLAT3(c[0], c[1], c[2]);
    krux::ROTAD(ax, 1);
    krux::ROTAD(ay, 2);
    krux::ROTAD(az, 3);
    krux::XLAT3(-c[0], -c[1], -c[2]);
  }
  Window2(w);
}

// Options 1 to 3 turn with mode 0, the later ones with mode 1. SZWROT negates mode 1 angles, so
// option 4 with 10 passes -10 and reaches ROTAD as +10.
void SZSROT(int option, float angle) {
  switch (option) {
    case 1: return SZWROT(0, angle, 0.0F, 0.0F);
    case 2: return SZWROT(0, 0.0F, angle, 0.0F);
    case 3: return SZWROT(0, 0.0F, 0.0F, angle);
    case 4: return SZWROT(1, -angle, 0.0F, 0.0F);
    case 5: return SZWROT(1, angle, 0.0F, 0.0F);
    case 6: return SZWROT(1, 0.0F, -angle, 0.0F);
    case 7: return SZWROT(1, 0.0F, angle, 0.0F);
    case 8: return SZWROT(1, 0.0F, 0.0F, -angle);
    default:
      notika::MSGPUT("Error detected in SZSPOS.");
      notika::MSGPUT("Unrecognized rotation option : $$$ ");
      notika::MSGFIN(option);
      notika::MSGUSE(2);
  }
}

void SZSPOS(int option, std::span<const float, 3> values) {
  if (strlib::IsTrue(SZWCHK("Selected DIS", strlib::kFalse, strlib::kTrue, "SZSPOS"))) return;
  if (option == 1) {
    // Resetting first makes the angles absolute instead of adding them to the present rotation.
    SZWROT(2, 0.0F, 0.0F, 0.0F);
    SZWROT(1, values[0], values[1], values[2]);
    return;
  }
  if (option != 2) {
    notika::MSGPUT("Error detected in SZSPOS.");
    notika::MSGPUT("Unrecognized position option : $$$ ");
    notika::MSGFIN(option);
    notika::MSGUSE(2);
    return;
  }
  const float x = values[0], y = values[1], z = values[2];
  float zrot = 0.0F;
  // With x and y both zero there is no direction in the plane, and zrot stays 0. Otherwise (1, 0)
  // gives 90, and (0, -1) gives -90, then 270, then 360.
  if (x != 0.0F || y != 0.0F) {
    zrot = std::atan2(y, x) * kDegrees;
    if (zrot < 0.0F) zrot += 360.0F;
    zrot += 90.0F;
  }
  const float r = std::sqrt(x * x + y * y);
  // Only the direction of the vector counts, not its length: (3, 4, 5) has r = 5 and gives -45. A
  // zero vector gives 0.
  const float xrot = (z != 0.0F || r != 0.0F) ? -std::atan2(z, r) * kDegrees : 0.0F;
  SZWROT(2, 0.0F, 0.0F, 0.0F);
  // The quarter turn lays the user's z axis along the window's y axis, which is why zrot is then
  // applied about axis 2. The tilt must come last, as each step turns the result of the one
  // before.
  SZWROT(1, 90.0F, 0.0F, 0.0F);
  SZWROT(1, 0.0F, zrot, 0.0F);
  SZWROT(1, xrot, 0.0F, 0.0F);
}

}  // namespace skizra
