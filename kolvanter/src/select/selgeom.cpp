// Selection of joints and members by geometry: picks in the graphics
// window, the visible window, a line or a plane through joints, a box.
//
// Line and plane tests work in model coordinates, so their tolerances are
// model lengths; pick and window tests work in window coordinates of the
// current view (the kernel's transformation applied to (X, Y, Z, 1), the
// first two components used).  Every tolerance and limit includes its
// bound.  A member takes part only with both end joints set, and then as
// the straight segment between them.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/select/select.h"
#include "kolvanter/src/select/selx.h"
#include "kolvanter/src/session/kvdisp.h"
#include "kolvanter/src/session/kvmsg.h"
#include "krux/krux.h"
#include "numlib/veklib.h"
#include "skizra/src/drawing.h"

namespace kolvanter::select {
namespace {

using sel::F;
using Point = std::array<float, 3>;

constexpr float kPickTolerance = 0.005f;
constexpr float kModelTolerance = 1.0f;
// The pick's vertical position is stretched by this factor; beyond 1.0
// lies the band along the top of the graphics window, which ends picking.
constexpr float kTopBand = 1.02927f;
// How far beyond its end points a member still counts as hit by a pick,
// as a fraction of its length on the screen.
constexpr float kPickMargin = 0.01f;
// The smallest sine of the angle between two edges that defines a plane.
constexpr float kPlaneSine = 0.05f;

// The view transformation applied to a model point: window X and Y.
struct View {
  std::array<float, 16> t{};
  View() { krux::SAVTRN(t); }
  std::array<float, 2> Of(const Point& p) const {
    const std::array<float, 4> in = {p[0], p[1], p[2], 1.0f};
    std::array<float, 4> out{};
    veklib::MTMULT(t, in, out, 4, 4, 1);
    return {out[0], out[1]};
  }
};

std::array<float, 2> Window(float u, float v) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  krux::NDCWIN(u, v, 0.0f, x, y, z);
  return {x, y};
}

// The member's end points when it takes part in a geometric test.
bool MemberSegment(std::int32_t imem, Point& a, Point& b) {
  std::int32_t j1 = -1, j2 = -1;
  if (!sel::Ends(imem, j1, j2)) return false;
  a = sel::Position(j1);
  b = sel::Position(j2);
  return true;
}

// ---- picks ---------------------------------------------------------------------------

// One pick in normalised device coordinates; false after "Error picking point.".
bool Pick(std::array<float, 2>& at) {
  std::array<float, 2> p{};
  int st = 0;
  skizra::SZGPCK("None", p, st);
  if (st != 0) {
    session::Say("Error picking point.", {}, {}, 1);
    return false;
  }
  at = p;
  return true;
}

void PickPrompt() {
  session::Say("Mark a point within graphic display.", {}, {}, 0);
  session::Say("Double click when completed.", {}, {}, 0);
}

float PickTolerance(std::string_view ident) {
  float tol = kPickTolerance;
  if (sel::ReadReal(ident, tol) != 0) tol = kPickTolerance;
  return tol;
}

bool SamePoint(const std::array<float, 2>& a, const std::array<float, 2>& b, float tol) {
  return std::fabs(a[0] - b[0]) < tol && std::fabs(a[1] - b[1]) < tol;
}

// ---- joints named in the dialog ------------------------------------------------------

// The position of the joint named in field IDENT; false after the message.
bool NamedJoint(std::string_view ident, Point& p) {
  std::string name;
  if (sel::ReadName(ident, name) != 0 || sel::Blank(name)) {
    session::Say("Joint name not specified.", {}, {}, 1);
    return false;
  }
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("JNT", name, idir, iadr, ires);
  if (iadr < 1) {
    session::Say("No Joint with this name: $$$$$$$$", name, {}, 1);
    return false;
  }
  p = sel::Position(iadr);
  return true;
}

// The segment between two joints widened by the tolerance.
struct Line {
  Point p1{}, p2{};
  float tol = kModelTolerance;
  float margin = 0.0f;
  bool Near(const Point& p) const {
    Point foot{};
    float d = 0.0f, t = 0.0f;
    veklib::MTPRJL(p, p1, p2, 3, foot, d, t);
    if (!(d <= tol)) return false;
    return -margin <= t && t <= 1.0f + margin;
  }
};

bool ReadLine(std::string_view start, std::string_view end, std::string_view tolIdent, Line& l) {
  if (!NamedJoint(start, l.p1) || !NamedJoint(end, l.p2)) return false;
  if (sel::ReadReal(tolIdent, l.tol) != 0) l.tol = kModelTolerance;
  const float length = veklib::MTDIST(3, l.p1, l.p2);
  // Coinciding end joints: the joints within the tolerance of that point
  // (the projection then lies at the point itself).
  l.margin = length > 0.0f ? l.tol / length : 0.0f;
  return true;
}

struct Plane {
  std::array<float, 4> plane{};
  float tol = kModelTolerance;
  bool Near(const Point& p) const {
    Point foot{};
    float d = 0.0f, side = 0.0f;
    veklib::MTPRJP(p, plane, 3, foot, d, side);
    return d <= tol;
  }
};

bool ReadPlane(std::span<const std::string_view, 3> idents, std::string_view tolIdent, Plane& pl) {
  std::array<Point, 3> p{};
  for (std::size_t i = 0; i < 3; ++i)
    if (!NamedJoint(idents[i], p[i])) return false;
  const int st = sel::ReadReal(tolIdent, pl.tol);
  if (st < 0) {
    session::Say("Tolerance not specified.", {}, {}, 1);
    return false;
  }
  if (st != 0) pl.tol = kModelTolerance;
  strlib::Logical defined = strlib::kFalse;
  veklib::MTPLAN(p[0], p[1], p[2], pl.tol, kPlaneSine, defined, pl.plane);
  if ((defined & 1) == 0) {
    session::Say("Joints does Not define a Plane.", {}, {}, 1);
    return false;
  }
  return true;
}

// ---- walks -----------------------------------------------------------------------------

// The live joints whose position passes INSIDE; the number taken.
template <class Test>
int JointsInside(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                 std::int32_t& status, Test inside) {
  return sel::Walk(sel::Objects::Joints, op, iset, idir, idir2, status,
                   [&inside](std::int32_t j) { return inside(sel::Position(j)); });
}

// The live members whose both end points pass INSIDE.
template <class Test>
void MembersInside(std::string_view op, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
                   std::int32_t& status, Test inside) {
  sel::Walk(sel::Objects::Members, op, iset, idir, idir2, status, [&inside](std::int32_t m) {
    Point a{}, b{};
    return MemberSegment(m, a, b) && inside(a) && inside(b);
  });
}

// The test of a point inside the visible window.
struct VisibleWindow {
  View view;
  std::array<float, 2> w0 = Window(0.0f, 0.0f), w1 = Window(1.0f, 1.0f);
  bool operator()(const Point& p) const {
    const auto a = view.Of(p);
    return w0[0] <= a[0] && a[0] <= w1[0] && w0[1] <= a[1] && a[1] <= w1[1];
  }
};

struct Box {
  std::array<float, 6> b{};
  bool operator()(const Point& p) const {
    return b[0] <= p[0] && p[0] <= b[1] && b[2] <= p[1] && p[1] <= b[3] && b[4] <= p[2] &&
           p[2] <= b[5];
  }
};

}  // namespace

void KSJPCK(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  const float tol = PickTolerance("GraTol");
  PickPrompt();
  // Every call starts afresh, so that a first pick at the spot where the
  // last selection was closed by a double click is not taken for one.
  std::array<float, 2> last{0.0f, 0.0f};
  const View view;
  const sel::Fields f = F();
  for (;;) {
    std::array<float, 2> at{};
    if (!Pick(at)) {
      status = 1;
      return;
    }
    if (SamePoint(at, last, tol)) return;
    last = at;
    const float y = at[1] * kTopBand;
    if (y >= 1.0f) return;
    const auto w = Window(at[0], y);
    std::int32_t hit = -1, cursor = -1;
    for (std::int32_t j = dbx::NextRecord(f.jntKey, f.jntNam.tab, cursor); j > 0;
         j = dbx::NextRecord(f.jntKey, f.jntNam.tab, cursor)) {
      const auto a = view.Of(sel::Position(j));
      if (std::fabs(a[0] - w[0]) <= tol && std::fabs(a[1] - w[1]) <= tol) {
        hit = j;
        break;
      }
    }
    if (hit < 1) {
      session::Say("No Joint located.", {}, {}, 1);
      continue;
    }
    std::int32_t drawn = 0;
    sel::TakeJoint(operation, iset, idir, idir2, hit, drawn);
    const std::string name = dbx::GetText(f.jntNam, hit, 8);
    if (sel::IsInclude(operation))
      session::Say("Joint $$$$$$$$  selected.", name, {}, 0);
    else if (sel::IsExclude(operation))
      session::Say("Joint $$$$$$$$  excluded.", name, {}, 0);
  }
}

void KSMPCK(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  std::array<float, 2> last{0.0f, 0.0f};
  if ((session::kvdisp.ldsest & 1) == 0) {
    session::Say("Graphic display must be established.", {}, {}, 1);
    status = 1;
    return;
  }
  const float tol = PickTolerance("PckTol");
  PickPrompt();
  const sel::Fields f = F();
  for (;;) {
    std::array<float, 2> at{};
    if (!Pick(at)) {
      status = 1;
      return;
    }
    if (SamePoint(at, last, tol)) {
      status = 0;
      return;
    }
    last = at;
    const float y = at[1] * kTopBand;
    if (y > 1.0f) {
      status = 0;
      return;
    }
    const auto w = Window(at[0], y);
    const View view;
    std::int32_t hit = -1, cursor = -1;
    for (std::int32_t m = dbx::NextRecord(f.memKey, f.memNam.tab, cursor); m > 0;
         m = dbx::NextRecord(f.memKey, f.memNam.tab, cursor)) {
      Point pa{}, pb{};
      if (!MemberSegment(m, pa, pb)) continue;
      const auto a = view.Of(pa), b = view.Of(pb);
      std::array<float, 2> foot{};
      float d = 0.0f, t = 0.0f;
      veklib::MTPRJL(w, a, b, 2, foot, d, t);
      if (d <= tol && -kPickMargin <= t && t <= 1.0f + kPickMargin) {
        hit = m;
        break;
      }
    }
    if (hit < 1) {
      session::Say("No Members located.", {}, {}, 1);
      continue;
    }
    sel::TakeMember(operation, iset, idir, idir2, hit, status);
    session::Say("Member $$$$$$$$  selected.", dbx::GetText(f.memNam, hit, 8), {}, 0);
  }
}

void KSJWIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  if (JointsInside(operation, iset, idir, idir2, status, VisibleWindow{}) == 0)
    session::Say("No Joints located.", {}, {}, 1);
}

void KSMWIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  MembersInside(operation, iset, idir, idir2, status, VisibleWindow{});
}

void KSJLIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  Line l;
  if (!ReadLine("StartJnt", "EndJnt", "JntTol", l)) {
    status = 1;
    return;
  }
  JointsInside(operation, iset, idir, idir2, status, [&l](const Point& p) { return l.Near(p); });
}

void KSMLIN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  Line l;
  if (!ReadLine("Start", "End", "Tolerance", l)) {
    status = 1;
    return;
  }
  MembersInside(operation, iset, idir, idir2, status, [&l](const Point& p) { return l.Near(p); });
}

void KSJPLN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  static constexpr std::array<std::string_view, 3> kJoints = {"Joint1", "Joint2", "Joint3"};
  Plane pl;
  if (!ReadPlane(kJoints, "NodTol", pl)) {
    status = 1;
    return;
  }
  JointsInside(operation, iset, idir, idir2, status, [&pl](const Point& p) { return pl.Near(p); });
}

void KSMPLN(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  static constexpr std::array<std::string_view, 3> kPoints = {"Pnt1", "Pnt2", "Pnt3"};
  Plane pl;
  if (!ReadPlane(kPoints, "PntTol", pl)) {
    status = 1;
    return;
  }
  MembersInside(operation, iset, idir, idir2, status, [&pl](const Point& p) { return pl.Near(p); });
}

void KSJBOX(std::string_view operation, std::int32_t iset, std::int32_t idir, std::int32_t idir2,
            std::int32_t& status) {
  static constexpr std::array<std::string_view, 6> kLimits = {"LX", "HX", "LY", "HY", "LZ", "HZ"};
  Box box;
  status = 0;
  for (std::size_t i = 0; i < kLimits.size(); ++i) {
    const int st = sel::ReadReal(kLimits[i], box.b[i]);
    if (st != 0 && status == 0) status = st;
  }
  if (status != 0) return;
  std::int32_t drawn = 0;
  JointsInside(operation, iset, idir, idir2, drawn, box);
}

void KSMBOX(std::string_view operation, std::span<const float, 6> box, std::int32_t iset,
            std::int32_t idir, std::int32_t idir2) {
  Box b;
  std::copy(box.begin(), box.end(), b.b.begin());
  std::int32_t drawn = 0;
  MembersInside(operation, iset, idir, idir2, drawn, b);
}

}  // namespace kolvanter::select
