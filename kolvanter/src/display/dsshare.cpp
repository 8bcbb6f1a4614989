// What the joint, member and diagram drawings share: the member axis with
// its eccentricities, the element table with sections and radii, the solid
// drawing of the undeformed member, the saved colours and the messages.
#include <algorithm>
#include <array>
#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dsint.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::display::detail {
namespace {

// The position in this list is the position in SavedColours::c. Constructor and restore walk both
// with one index, so an entry moved here moves in both, and c may not be longer than the list.
const std::array<std::string_view, 3> kSavedKinds = {"Element-edge", "Polygon-Surface", "Line"};

dbx::Cached s_memJnt("MEM.JNT"), s_memLen("MEM.LEN"), s_memCos("MEM.COS"), s_memSec("MEM.SEC"),
    s_memSe2("MEM.SE2"), s_jntXyz("JNT.XYZ");

// A record with fewer than three values leaves the remaining coordinates at zero; more than three
// are ignored.
std::array<float, 3> sXyz(std::int32_t jnt) {
  std::array<float, 3> p{};
  const auto v = dbx::GetReals(s_jntXyz.get(), jnt, 3);
  for (std::size_t i = 0; i < 3 && i < v.size(); ++i) p[i] = v[i];
  return p;
}

}  // namespace

// The name is padded to kColour characters, the width in which GetColour reads, so a colour that
// was read can be put back unchanged.
void PutColour(std::string_view object, std::string_view name) {
  std::string c = strlib::Padded(name, kColour);
  dsdraw.ocol("PUT", object, 0, c);
}

std::string GetColour(std::string_view object) {
  std::string c(kColour, ' ');
  dsdraw.ocol("GET", object, 0, c);
  return c;
}

// Must be constructed before the first PutColour of a drawing: it keeps what is set at that
// moment, and DrawSolids leaves "Polygon-Surface" at its own colour when it returns.
SavedColours::SavedColours() {
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = GetColour(kSavedKinds[i]);
}

void SavedColours::restore() const {
  for (std::size_t i = 0; i < c.size(); ++i) PutColour(kSavedKinds[i], c[i]);
}

// The $ field in the second text is the place of the number given by MSGFIN, and MSGUSE ends the
// message, so the calls have to stay in this order.
void ReportAddress(std::string_view routine, std::string_view what, std::string_view name, std::int32_t value) {
  notika::MSGPUT("Error in " + std::string(routine) + ": " + std::string(what) + " address illegal");
  notika::MSGPUT(std::string(name) + "=$$$$$$$$");
  notika::MSGFIN(value);
  notika::MSGUSE(1);
}

// The three MSGFIN calls fill the $ fields from left to right: member, first joint, second joint.
void ReportJoints(std::string_view first, std::int32_t mem, std::int32_t j1, std::int32_t j2) {
  notika::MSGPUT(first);
  notika::MSGPUT("IARMEM=$$$$$$$$, IARJNT=($$$$$$$$,$$$$$$$$) ");
  notika::MSGFIN(mem);
  notika::MSGFIN(j1);
  notika::MSGFIN(j2);
  notika::MSGUSE(1);
}

// Gives exactly one leading blank and no trailing ones: "  AB  " becomes " AB", and a name of
// blanks only becomes a single blank.
std::string BlankName(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return " " + std::string(strlib::Trimmed(name));
}

float DesignLife() {
  float life = 0.0f;
  setlb::DAGERC("FATIGUE LIFE", life);
  return life;
}

// Design life over calculated life: 20 against 40 gives 0.5, and a value above 1 means the life is
// too short. The negated test also sends a NaN to kBeyond, together with zero and negative lives,
// and a tiny life is capped at the same value.
float LifeUsage(float life) {
  constexpr float kBeyond = 1.0e15f;
  if (!(life > 0.0f)) return kBeyond;
  return std::min(DesignLife() / life, kBeyond);
}

// WIDTH sizes the buffer that TXTREA fills from the left, so it must not be negative; the unused
// tail is trimmed off.
std::string Number(float value, std::string_view style, int digits, int width) {
  std::string out(static_cast<std::size_t>(width), ' ');
  int used = 0;
  strlib::TXTREA(value, "Left", style, digits, out, width, used);
  return std::string(strlib::Trimmed(out));
}

// Sets ierr to -1 for a missing member and -2 for a missing joint, each reported here. AXIS is
// then incomplete, so a caller has to test ierr before using it.
void StartMember(std::string_view routine, std::int32_t iarmem, MemberAxis& axis, std::int32_t& ierr) {
  ierr = 0;
  if (iarmem == -1) {
    ReportAddress(routine, "Member", "IARMEM", iarmem);
    ierr = -1;
    return;
  }
  axis.joints = dbx::GetPair(s_memJnt.get(), iarmem, -1);
  if (axis.joints[0] == -1 || axis.joints[1] == -1) {
    ReportJoints("Error in " + std::string(routine) + ": Joint address illegal", iarmem, axis.joints[0],
                 axis.joints[1]);
    ierr = -2;
    return;
  }
  axis.joint[0] = sXyz(axis.joints[0]);
  axis.joint[1] = sXyz(axis.joints[1]);
  axis.lengths = dbx::GetReals(s_memLen.get(), iarmem, kMaxSegments);
  // A first or last segment of practically no length does not count as an end piece. DrawSolids
  // uses these flags to give the outermost elements their own colour.
  axis.endFlag[0] = !axis.lengths.empty() && axis.lengths.front() > 1.0e-5f;
  axis.endFlag[1] = !axis.lengths.empty() && axis.lengths.back() > 1.0e-5f;
  // Three offsets for the first end, then three for the second, added to the joint coordinates: a
  // joint at x = 10 with ecc[0] = 0.5 puts e1 at x = 10.5. The vector d runs from e1 to e2, not
  // from joint to joint.
  std::array<float, 6> ecc{};
  std::int32_t st = 0;
  access::GTMECC(iarmem, ecc, st);
  for (std::size_t i = 0; i < 3; ++i) {
    axis.e1[i] = axis.joint[0][i] + ecc[i];
    axis.e2[i] = axis.joint[1][i] + ecc[i + 3];
    axis.d[i] = axis.e2[i] - axis.e1[i];
  }
}

std::array<float, 12> MemberCos(std::int32_t iarmem) {
  std::array<float, 12> c{};
  const auto v = dbx::GetReals(s_memCos.get(), iarmem, 12);
  std::copy_n(v.begin(), std::min<std::size_t>(v.size(), 12), c.begin());
  return c;
}

namespace {

// Type and geometry of the section NAME; false when it is not found.
bool Section(std::string_view name, std::string& type, std::vector<float>& geo) {
  std::int32_t idir = 0, iadr = -1, ires = 0;
  access::KGCADR("SEC", name, idir, iadr, ires);
  if (iadr < 1 || ires < 0) return false;
  std::string t(8, ' ');
  std::array<float, 20> g{};
  // Goes in as the room in g and comes back as the number of values; the clamp below keeps the end
  // iterator inside the array whatever is returned.
  std::int32_t n = 20;
  access::GTSARR("GEO", iadr, idir, t, g, n);
  type = std::string(strlib::Trimmed(t));
  geo.assign(g.begin(), g.begin() + std::clamp<std::int32_t>(n, 0, 20));
  return true;
}

}  // namespace

// Elements come from GTMELL, sections are stored by segment, and e.seg joins the two, so several
// elements can share one section.
std::vector<MemberElement> ElementTable(std::int32_t iarmem) {
  std::array<std::int32_t, kMaxSegments> el{}, seg{};
  std::array<float, kMaxSegments> len{};
  std::array<float, kMaxSegments + 1> rel{};
  std::int32_t n = 0;
  access::GTMELL(iarmem, n, el, len, rel, seg);
  n = std::clamp<std::int32_t>(n, 0, kMaxSegments);
  const auto secs = dbx::GetTexts(s_memSec.get(), iarmem, kMaxSegments, 8);
  const auto se2 = dbx::GetTexts(s_memSe2.get(), iarmem, kMaxSegments, 8);
  std::vector<MemberElement> out;
  for (std::int32_t i = 0; i < n; ++i) {
    MemberElement e;
    const auto k = static_cast<std::size_t>(i);
    e.number = el[k];
    e.length = len[k];
    e.t1 = rel[k];
    // An element ends where the next one begins, and the last ends at exactly 1. With rel = 0,
    // 0.2, 0.7 the elements span 0 to 0.2, 0.2 to 0.7 and 0.7 to 1.
    e.t2 = i + 1 == n ? 1.0f : rel[k + 1];
    e.seg = seg[k];
    // Segment numbers count from one: segment 3 reads entry 2, and a number below one is taken as
    // the first segment.
    const auto s = static_cast<std::size_t>(std::max(1, e.seg) - 1);
    // Section fills type and geo before the pipe test, so other profiles keep them for secout in
    // DrawSolids. Only a GPIPE gets a radius, half of geo[1]: 0.6 gives 0.3.
    if (s < secs.size() && Section(secs[s], e.type, e.geo) && e.type == "GPIPE" && e.geo.size() >= 2)
      e.r = e.geo[1] / 2;
    // A blank second section means that the element does not change along its length; r2 is set
    // only when the second section is a pipe too.
    if (!se2.empty() && s < se2.size() && !strlib::Trimmed(se2[s]).empty()) {
      std::string t2;
      std::vector<float> g2;
      if (Section(se2[s], t2, g2) && t2 == "GPIPE" && g2.size() >= 2) e.r2 = g2[1] / 2;
    }
    out.push_back(std::move(e));
  }
  return out;
}

void ByElement(std::int32_t iarmem, Elements& e) {
  e.n = 0;
  access::GTELEN(iarmem, "BY-ELE", e.n, e.ids, e.lens, e.rel, e.segs);
  e.n = std::clamp<std::int32_t>(e.n, 0, kMaxSegments);
}

// Each branch that changes the surface colour goes back to entry 1, so the next element can rely
// on it. ierr is written only on failure and must be cleared by the caller beforehand.
void DrawSolids(std::int32_t iarmem, const MemberAxis& axis, std::span<const float, 3> orient,
                const std::vector<MemberElement>& elems, Texts mcolor, std::int32_t& ierr) {
  PutColour("Polygon-Surface", Entry(mcolor, 1));
  for (std::size_t i = 0; i < elems.size(); ++i) {
    const MemberElement& e = elems[i];
    const auto p1 = axis.at(e.t1), p2 = axis.at(e.t2);
    const std::array<float, 2> x = {p1[0], p2[0]}, y = {p1[1], p2[1]}, z = {p1[2], p2[2]};
    int st = 0;
    // No radius means no pipe: the outline is asked from secout, and an element without an outline
    // is left out while the others are still drawn.
    if (e.r <= 0.0f) {
      std::array<float, 40> yp{}, zp{};
      std::array<float, 20> t{};
      int np = 0, so = 0;
      dsdraw.secout(e.type, e.geo, e.length, np, yp, zp, t, so);
      if (so == 0) dsdraw.dtws(iarmem, x, y, z, orient, np, yp, zp, t, st);
    } else if (e.r2 > 0.0f) {
      PutColour("Polygon-Surface", Entry(mcolor, 5));
      dsdraw.dtub(iarmem, x, y, z, e.r, e.r2, st);
      PutColour("Polygon-Surface", Entry(mcolor, 1));
    } else if ((i == 0 && axis.endFlag[0]) || (i + 1 == elems.size() && axis.endFlag[1])) {
      PutColour("Polygon-Surface", Entry(mcolor, 3));
      dsdraw.dsol(iarmem, x, y, z, e.r, st);
      PutColour("Polygon-Surface", Entry(mcolor, 1));
    } else {
      dsdraw.dsol(iarmem, x, y, z, e.r, st);
    }
    if (st == -1) {
      ierr = -3;
      return;
    }
  }
}

void DrawBeam(std::int32_t pick, std::array<std::int32_t, 2> nodes, const std::array<float, 3>& a,
              const std::array<float, 3>& b, float width, int& status) {
  std::array<float, 6> xyz = {a[0], a[1], a[2], b[0], b[1], b[2]};
  const std::array<int, 2> np = {nodes[0], nodes[1]};
  if (width > 0.0f)
    dsdraw.memd3d(pick, 2, np, xyz, kBeam, width, status);
  else
    dsdraw.dele(pick, 2, np, xyz, kBeam, status);
}

void DrawLine(const std::array<float, 3>& a, const std::array<float, 3>& b, int type, int& status) {
  const std::array<float, 2> x = {a[0], b[0]}, y = {a[1], b[1]}, z = {a[2], b[2]};
  dsdraw.dlin(0, x, y, z, type, status);
}

void StoreLabels(std::int32_t pick, int slot, const std::vector<std::string>& lines) {
  // The views point into LINES, which has to stay unchanged until selb returns.
  std::vector<std::string_view> v(lines.begin(), lines.end());
  dsdraw.selb(pick, slot, static_cast<int>(v.size()), v);
}

}  // namespace kolvanter::display::detail
