// The drawing of one member: undeformed with its stability parameters
// (DSPMST), or with names, caller texts, result values along the member,
// colour-coded pieces, z axis, joint symbols and the deformed shape of a
// load case (DSPMEM).  Both draw along the eccentric member axis.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dsint.h"
#include "startup/text/ftext.h"

namespace kolvanter::display {
namespace {

using detail::Entry;

// The label id of the texts of the model (joint names, values along the
// members): the drawing library keeps them clear of each other.
constexpr int kModelLabel = 1;
using detail::On;

dbx::Cached m_memNam("MEM.NAM"), m_memSec("MEM.SEC"), m_memMat("MEM.MAT"), m_jntNam("JNT.NAM");

// The third triple of the direction cosines, which DSPMEM also draws as the member's z axis.
std::array<float, 3> Orient(const std::array<float, 12>& cos) { return {cos[6], cos[7], cos[8]}; }

// A buckling length: the length itself for "MANUAL", else the method.
std::string BucklingLength(std::string_view method, float length) {
  // "MANUAL" must match in full, the other methods by their first four letters. An unknown method
  // gives an empty text, which still takes up a line in DSPMST.
  const std::string_view m = strlib::Trimmed(method);
  if (m == "MANUAL") return detail::Number(length, "Pretty", 0, 16);
  if (m.substr(0, std::min<std::size_t>(m.size(), 4)) == "AUTO") return "AUTO";
  if (m.substr(0, std::min<std::size_t>(m.size(), 4)) == "LENG") return "L-B-J";
  if (m.substr(0, std::min<std::size_t>(m.size(), 4)) == "LATE") return "L-S-A";
  return "";
}

// Works on its own copy, so the caller's group stays unpadded and can be refilled for the next
// element.
std::vector<std::string> Padded(std::vector<std::string> lines) {
  for (auto& l : lines) l = strlib::Padded(l, detail::kLine);
  return lines;
}

// A slot text added to GROUP: split at "(" ... ")" when the load-case
// name is split and the group is still empty.
void AddSlot(std::string_view text, std::int32_t lcname, std::vector<std::string>& group) {
  // A split needs an empty group. "0.85(LC12)" becomes "0.85" and "LC12" in an empty group, but
  // after a member name it is added whole as one line.
  const std::string_view used = strlib::Trimmed(text);
  if (lcname == 2 && group.empty() && !used.empty() && used.back() == ')') {
    const std::string_view inner = used.substr(0, used.size() - 1);
    const std::size_t open = inner.find('(');
    if (open == std::string_view::npos) {
      group.emplace_back();
      group.emplace_back(inner);
    } else {
      group.emplace_back(inner.substr(0, open));
      group.emplace_back(inner.substr(open + 1));
    }
    return;
  }
  group.emplace_back(text);
}

// The value text of the member drawing.
std::string ValueText(float v, bool smallerGoverns) {
  // Where the smaller value governs, values under 10 keep one decimal and those under 10000 none.
  // In the other case two decimals are used strictly between 1 and 10, so exactly 1 or 10 takes
  // the general format.
  if (smallerGoverns) {
    if (v < 10.0f) return detail::Number(v, "(F4.1)", 0, 8);
    if (v < 10000.0f) return detail::Number(v, "(F6.0)", 0, 8);
    return detail::Number(v, "Pretty", 2, 8);
  }
  if (v > 1.0f && v < 10.0f) return detail::Number(v, "(F4.2)", 0, 4);
  return detail::Number(v, "Pretty", 2, 8);
}

using detail::ColourCoding;

// The result values along the member and, with colour coding, its
// coloured pieces.
void DrawValues(const detail::MemberAxis& axis, ColourCoding& cc, std::int32_t ivmode, bool smaller,
                std::int32_t npos, std::span<const float> posrel, std::span<const float> posval,
                UsageLimits limits, std::int32_t& ierr) {
  const float lower = limits.lower, upper = limits.upper;
  const std::array<float, 6> ends = {axis.e1[0], axis.e1[1], axis.e1[2], axis.e2[0], axis.e2[1], axis.e2[2]};
  float angle = 0.0f;
  dsdraw.stxa(ends, 0, angle, 0.5f, -0.3f, 1);
  // The count is cut to the shorter of the two lists, so an npos that is too large reads nothing
  // beyond them.
  const int n = std::min<int>(npos, static_cast<int>(std::min(posrel.size(), posval.size())));
  float pieceStart = 0.0f;
  for (int k = 0; k < n;) {
    float v = posval[static_cast<std::size_t>(k)];
    int next = k + 1;
    // Two positions closer than 0.05 share one text, which would otherwise overprint. The
    // governing value of the pair is kept, at the first position: 0.6 and 0.9 at 0.48 and 0.52
    // give 0.9 at 0.48, or 0.6 where the smaller governs.
    if (k + 1 < n && posrel[static_cast<std::size_t>(k + 1)] - posrel[static_cast<std::size_t>(k)] < 0.05f) {
      const float w = posval[static_cast<std::size_t>(k + 1)];
      v = smaller ? std::min(v, w) : std::max(v, w);
      next = k + 2;
    }
    const std::string text = ValueText(v, smaller);
    float t = posrel[static_cast<std::size_t>(k)];
    // Texts at the member ends are moved inwards by 0.025, so 0 becomes 0.025 and 1 becomes 0.975.
    // The test on k + 1 also covers a final pair, whose first position is the one used.
    if (k == 0 && t < 0.01f) t += 0.025f;
    if (k + 1 >= n - 1 && t > 0.99f) t -= 0.025f;
    // Modes 1 and 2 compare with the lower limit alone, and mode 3 takes the closed range between
    // both. With limits 0.8 and 1.0 a value of 0.9 is written in modes 1 and 3 but not in mode 2.
    const bool write = (ivmode == 1 && v >= lower) || (ivmode == 2 && v <= lower) ||
                       (ivmode == 3 && lower <= v && v <= upper);
    if (cc.value == 1 && write) {
      const auto p = axis.at(t);
      const std::array<std::string_view, 1> l = {text};
      int st = 0;
      dsdraw.dtxl(kModelLabel, p, l, 1, st);
    }
    // Colouring does not depend on the write test, so a value outside the range still colours its
    // piece and the member has no gaps.
    if (cc.coded()) {
      // A piece reaches halfway to the next value used, and the last one reaches the member end.
      // Positions 0, 0.5 and 1 give the pieces 0 to 0.25, 0.25 to 0.75 and 0.75 to 1.
      const float end = next >= n ? 1.0f
                                  : (posrel[static_cast<std::size_t>(k)] + posrel[static_cast<std::size_t>(next)]) / 2;
      detail::UsageColour(cc, v, smaller, {}, limits, 1);
      dsdraw.linwid(cc.width);
      int st = 0;
      detail::DrawLine(axis.at(pieceStart), axis.at(end), 1, st);
      // The width is set back before the status is tested, so a failed line does not leave the
      // wide setting behind.
      dsdraw.linwid(1.0f);
      if (st == -1) {
        ierr = -3;
        return;
      }
      pieceStart = end;
    }
    k = next;
  }
  const std::array<float, 6> none{};
  angle = 0.0f;
  dsdraw.stxa(none, 1, angle, 0.0f, 0.0f, 0);
}

// The six displacements at the N natural coordinates XI of element ELEM,
// complex parts combined at the phase angle PHI, times SCALE.
bool Displace(std::int32_t elem, float elen, std::span<const float> xi, std::int32_t ires, std::string_view kind,
              const std::array<float, 12>& cos, float scale, float phi, std::vector<float>& d) {
  // The result holds six values per point, one point after the other, and the work array twelve:
  // six for one complex part and then six for the other.
  const std::size_t n = xi.size();
  d.assign(6 * n, 0.0f);
  // Without a displacement function the result is already filled with zeros. The callers then
  // report -4 but still draw, which gives the undeformed position.
  if (dsdraw.elmpos == nullptr) return false;
  std::vector<std::int32_t> el(n, elem);
  std::vector<float> len(n, elen), w(12 * n, 0.0f);
  std::int32_t ical = 0, icpx = 0, st = 0;
  std::string lcname(8, ' ');
  dsdraw.elmpos(static_cast<int>(n), el, len, xi, ires, 1, "GLOBAL", kind, cos, ical, icpx, lcname, d, w, st);
  if (icpx != 0) {
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t i = 0; i < 6; ++i)
        d[6 * p + i] += w[12 * p + i] * std::cos(phi) - w[12 * p + 6 + i] * std::sin(phi);
  }
  // Scaling comes after the phase parts are added, so both contributions are enlarged alike.
  for (float& x : d) x *= scale;
  return st >= 0;
}

// Draws the deformed axis element by element as short straight lines. A failed displacement sets
// ierr to -4 and goes on, while a failed line sets -3 and stops.
void DrawDeformedLines(std::int32_t iarmem, const detail::MemberAxis& axis, const std::array<float, 12>& cos,
                       std::string_view kind, std::int32_t ires, float scale, float phi, Texts mcolor,
                       std::int32_t& ierr) {
  detail::PutColour("Line", Entry(mcolor, 2));
  detail::Elements els;
  detail::ByElement(iarmem, els);
  const std::int32_t nel = els.n;
  const auto& ids = els.ids;
  const auto& lens = els.lens;
  const auto& rel = els.rel;
  for (std::int32_t e = 0; e < nel; ++e) {
    const auto k = static_cast<std::size_t>(e);
    const std::int32_t number = ids[k];
    // Two points are enough for a rigid shape and are also used for negative element numbers.
    // Otherwise 15 points give 14 lines per element.
    const int n = number < 0 || strlib::Trimmed(kind) == "RIGID" ? 2 : 15;
    std::vector<float> xi(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) {
      // The points are spread evenly from -1 to 1; with n = 15, p = 7 falls on 0.
      const float s = -1.0f + 2.0f * static_cast<float>(p) / static_cast<float>(n - 1);
      // An element numbered below 1 is taken as running against the member, so its natural
      // coordinates are reversed.
      xi[static_cast<std::size_t>(p)] = number < 1 ? -s : s;
    }
    std::vector<float> d;
    if (!Displace(number, lens[k], xi, ires, kind, cos, scale, phi, d)) ierr = -4;
    // The element ends where the next one begins, and the last ends at 1, the member end.
    const float r0 = rel[k], r1 = e + 1 == nel ? 1.0f : rel[k + 1];
    std::array<float, 3> prev{};
    for (int p = 0; p < n; ++p) {
      const auto pp = static_cast<std::size_t>(p);
      const float s = (xi[pp] + 1.0f) / 2.0f;
      // Undoes the reversal, so the points still advance along the member. For element -7 the
      // first point has xi = 1, s = 1 and along = 0, which is the start r0.
      const float along = number < 1 ? 1.0f - s : s;
      auto q = axis.at(r0 + along * (r1 - r0));
      // The first three of the six displacements move the point; the other three are not used for
      // the line.
      for (std::size_t i = 0; i < 3; ++i) q[i] += d[6 * pp + i];
      // The first point of an element has no predecessor, so a line is never drawn across from the
      // element before.
      if (p > 0) {
        int st = 0;
        detail::DrawLine(prev, q, 4, st);
        if (st == -1) {
          ierr = -3;
          return;
        }
      }
      prev = q;
    }
  }
}

// Draws the deformed member as bodies, one per element, with the displacements at the two element
// ends. The error codes behave as in DrawDeformedLines.
void DrawDeformedBodies(std::int32_t iarmem, const detail::MemberAxis& axis, const std::array<float, 12>& cos,
                        const std::vector<detail::MemberElement>& elems, std::string_view kind,
                        std::int32_t ires, float scale, float phi, Texts mcolor, float resol,
                        std::int32_t& ierr) {
  detail::PutColour("Polygon-Surface", Entry(mcolor, 2));
  const auto orient = Orient(cos);
  for (std::size_t i = 0; i < elems.size(); ++i) {
    const detail::MemberElement& e = elems[i];
    // A flagged member end gives its outermost element the fourth colour. A member with a single
    // element is both first and last, so either flag is enough.
    const bool end = (i == 0 && axis.endFlag[0]) || (i + 1 == elems.size() && axis.endFlag[1]);
    if (end) detail::PutColour("Polygon-Surface", Entry(mcolor, 4));
    // The coordinates are swapped for numbers below 1, so the first set of displacements still
    // belongs to the first end.
    const std::array<float, 2> xi = e.number < 1 ? std::array<float, 2>{1.0f, -1.0f}
                                                 : std::array<float, 2>{-1.0f, 1.0f};
    std::vector<float> d;
    if (!Displace(e.number, e.length, xi, ires, kind, cos, scale, phi, d)) ierr = -4;
    std::array<float, 12> dd{};
    std::copy_n(d.begin(), 12, dd.begin());
    std::array<float, 40> yp{}, zp{};
    std::array<float, 20> t{};
    int np = 0, so = 0;
    float ra = e.r, rb = e.r2;
    // With a positive value no outline is fetched and np stays 0. Otherwise the section outline is
    // read, and -1 for both ra and rb goes along with it.
    if (e.r <= 0.0f) {
      dsdraw.secout(e.type, e.geo, e.length, np, yp, zp, t, so);
      ra = rb = -1.0f;
    }
    const auto p1 = axis.at(e.t1), p2 = axis.at(e.t2);
    const std::array<float, 2> x = {p1[0], p2[0]}, y = {p1[1], p2[1]}, z = {p1[2], p2[2]};
    int st = 0;
    dsdraw.kvdbed(iarmem, x, y, z, orient, ra, rb, np, yp, zp, t, kind, xi, dd, resol, st);
    // Back to the general deformed colour before the next element, which may not be a flagged end.
    if (end) detail::PutColour("Polygon-Surface", Entry(mcolor, 2));
    if (st == -1) {
      ierr = -3;
      return;
    }
  }
}

}  // namespace

// Installs the function that Displace calls. With a null pointer deformed shapes are drawn without
// displacement and reported as -4.
void SetElementDisplacements(ElementDisplacementFn fn) { dsdraw.elmpos = fn; }

void DSPMST(std::int32_t iarmem, std::int32_t imode, Logicals bucflg, Logicals /*sltflg*/, Texts /*slttxt*/,
            Texts mcolor, std::span<const std::int32_t, 2> /*shpdat*/, std::span<const float, 2> /*shpscl*/,
            float /*resol*/, std::int32_t& ierr) {
  const detail::SavedColours saved;
  detail::MemberAxis axis;
  detail::StartMember("DSPMST", iarmem, axis, ierr);
  if (ierr != 0) return;
  std::array<float, 16> values{};
  std::string texts(15 * 21, ' ');
  access::GTMBKL(iarmem, "MEMBER", "NORSOK", values, ds::DsTexts{texts, 21});
  // Slots are counted from 1 and are 21 characters wide, so text(5) covers characters 84 to 104.
  auto text = [&](int k) { return std::string_view(texts).substr(static_cast<std::size_t>((k - 1) * 21), 21); };
  std::vector<std::string> lines;
  if (On(bucflg, 0)) lines.push_back(BucklingLength(text(5), values[5]));
  if (On(bucflg, 1)) lines.push_back(BucklingLength(text(6), values[6]));
  // The label has room for two lines, filled in flag order. With flags 0, 2 and 3 set, the lines
  // come from 0 and 2, and 3 is dropped.
  if (lines.size() < 2 && On(bucflg, 2)) lines.push_back(detail::Number(values[3], "Pretty", 0, 16));
  if (lines.size() < 2 && On(bucflg, 3)) lines.push_back(detail::Number(values[4], "Pretty", 0, 16));
  if (lines.size() < 2 && On(bucflg, 4)) lines.emplace_back(strlib::Trimmed(text(1)));
  if (lines.size() < 2 && On(bucflg, 5)) lines.emplace_back(strlib::Trimmed(text(2)));
  const auto cos = detail::MemberCos(iarmem);
  // The parameter lines belong to the line drawing; the solid drawing does not use them.
  if (imode == 2) {
    const auto orient = Orient(cos);
    detail::DrawSolids(iarmem, axis, orient, detail::ElementTable(iarmem), mcolor, ierr);
    if (ierr != 0) return;
  } else {
    detail::PutColour("Element-Edge", Entry(mcolor, 1));
    detail::StoreLabels(iarmem, 0, Padded(lines));
    // The node groups are stored empty, so the parameters stand at the centre alone.
    detail::StoreLabels(iarmem, 1, {});
    detail::StoreLabels(iarmem, 2, {});
    int st = 0;
    detail::DrawBeam(iarmem, axis.joints, axis.e1, axis.e2, 0.0f, st);
    if (st == -1) {
      ierr = -3;
      return;
    }
  }
  saved.restore();
}

void DSPMEM(std::int32_t iarmem, std::int32_t imode, Logicals memflg, Logicals jlbflg, Logicals sltflg,
            Texts slttxt, Texts mcolor, std::span<const std::int32_t, 2> shpdat, std::span<const float, 2> shpscl,
            float resol, std::int32_t& ivmode, std::int32_t npos, std::span<const float> posrel,
            std::span<const float> posval, std::int32_t zaxflg, float zaxlen, std::int32_t& ierr,
            UsageLimits limits) {
  const detail::SavedColours saved;
  detail::MemberAxis axis;
  detail::StartMember("DSPMEM", iarmem, axis, ierr);
  if (ierr != 0) return;
  std::int32_t lcname = 1;
  setlb::DAGEIC("LOADCASE NAME", lcname);
  // Code 0 draws the undeformed member, 1 the rigid and 3 the total deformed shape; 2 and 4 add
  // the undeformed member to 1 and 3. In the solid mode 2 and 4 draw the deformed bodies alone.
  const std::int32_t code = shpdat[0];
  const bool hidden = imode == 2;
  const bool deformed = code >= 1 && code <= 4;
  const bool undeformed = hidden ? code == 0 : (code == 0 || code == 2 || code == 4);
  const std::string_view kind = code == 1 || code == 2 ? "RIGID   " : "TOTAL   ";

  // The label groups of the centre and the two nodes.
  std::vector<std::string> centre, node1, node2;
  // Section and material can change along the member, so their lines are reserved here and filled
  // in per element. The index keeps their place after the name and before the slot text.
  int secLine = -1, matLine = -1;
  if (On(memflg, 0)) centre.push_back(detail::BlankName(dbx::GetText(m_memNam.get(), iarmem, 8)));
  const bool jntFlg = On(jlbflg, 0);
  if (jntFlg) {
    node1.push_back(detail::BlankName(dbx::GetText(m_jntNam.get(), axis.joints[0], 8)));
    node2.push_back(detail::BlankName(dbx::GetText(m_jntNam.get(), axis.joints[1], 8)));
  }
  if (On(memflg, 1)) {
    secLine = static_cast<int>(centre.size());
    centre.emplace_back();
  }
  if (On(memflg, 2)) {
    matLine = static_cast<int>(centre.size());
    centre.emplace_back();
  }
  // The centre text is left out when result values are asked for. A name, section or material line
  // already in the group also keeps the text from being split.
  if (On(sltflg, 0) && ivmode == 0) AddSlot(Entry(slttxt, 1), lcname, centre);
  if (On(sltflg, 1)) AddSlot(Entry(slttxt, 2), lcname, node1);
  if (On(sltflg, 2)) AddSlot(Entry(slttxt, 3), lcname, node2);
  const auto cos = detail::MemberCos(iarmem);
  std::vector<detail::MemberElement> elems;
  if (hidden) elems = detail::ElementTable(iarmem);

  if (undeformed && hidden) {
    detail::DrawSolids(iarmem, axis, Orient(cos), elems, mcolor, ierr);
    if (ierr == -3) return;
  } else if (undeformed && (secLine >= 0 || matLine >= 0)) {
    const auto table = detail::ElementTable(iarmem);
    const auto secs = dbx::GetTexts(m_memSec.get(), iarmem, detail::kMaxSegments, 8);
    const auto mats = dbx::GetTexts(m_memMat.get(), iarmem, detail::kMaxSegments, 8);
    for (std::size_t i = 0; i < table.size(); ++i) {
      const detail::MemberElement& e = table[i];
      const bool first = i == 0, last = i + 1 == table.size();
      detail::PutColour("Element-Edge", (first && axis.endFlag[0]) || (last && axis.endFlag[1]) ? Entry(mcolor, 3)
                                                                                               : Entry(mcolor, 1));
      // Segments count from 1, so segment 3 reads entry 2. Zero or less falls back to the first
      // entry, and a segment past the list gets a blank name.
      const auto s = static_cast<std::size_t>(std::max(1, e.seg) - 1);
      if (secLine >= 0) centre[static_cast<std::size_t>(secLine)] = detail::BlankName(s < secs.size() ? secs[s] : "");
      if (matLine >= 0) centre[static_cast<std::size_t>(matLine)] = detail::BlankName(s < mats.size() ? mats[s] : "");
      detail::StoreLabels(iarmem, 0, Padded(centre));
      if (first) detail::StoreLabels(iarmem, 1, Padded(node1));
      if (last) detail::StoreLabels(iarmem, 2, Padded(node2));
      int st = 0;
      // The real joints are given at the outer ends and 0 at the points between elements.
      detail::DrawBeam(iarmem, {first ? axis.joints[0] : 0, last ? axis.joints[1] : 0}, axis.at(e.t1),
                       axis.at(e.t2), 0.0f, st);
      if (st == -1) {
        ierr = -3;
        return;
      }
    }
  } else if (undeformed) {
    // Modes 4 to 6 are modes 1 to 3 with the smaller value governing, so 5 becomes 2. The
    // parameter is a reference, and the caller sees the reduced mode.
    const bool smaller = ivmode > 3;
    if (smaller) ivmode -= 3;
    ColourCoding cc = detail::ReadColourCoding();
    const bool coded = cc.coded();
    // True when both ends carry nothing but the joint name. The names are then written as model
    // texts at the joints further down instead of as node labels.
    const bool nodesAtJoints = node1.size() == 1 && node2.size() == 1 && jntFlg;
    // With colour coding and result values the coloured pieces from DrawValues take the place of
    // this beam.
    if (ivmode == 0 || !coded) {
      detail::PutColour("Element-Edge", Entry(mcolor, 1));
      if (!(coded && cc.value == 0)) {
        detail::StoreLabels(iarmem, 0, Padded(centre));
        if (!nodesAtJoints) {
          detail::StoreLabels(iarmem, 1, Padded(node1));
          detail::StoreLabels(iarmem, 2, Padded(node2));
        }
      }
      int st = 0;
      detail::DrawBeam(iarmem, axis.joints, axis.e1, axis.e2, coded ? cc.width : 0.0f, st);
      if (st == -1) {
        ierr = -3;
        return;
      }
    }
    if (ivmode != 0) {
      const std::string_view colour = strlib::Trimmed(Entry(mcolor, 1));
      // Without colour coding the member's own colour decides whether values are written: mode 1
      // takes members that are not GREEN, mode 2 the GREEN ones and mode 3 the YELLOW ones.
      const bool permitted = coded || (ivmode == 1 && colour != "GREEN") || (ivmode == 2 && colour == "GREEN") ||
                             (ivmode == 3 && colour == "YELLOW");
      if (permitted) {
        DrawValues(axis, cc, ivmode, smaller, npos, posrel, posval, limits, ierr);
        if (ierr == -3) return;
      }
    }
    if (On(jlbflg, 4)) {
      dsdraw.lbld3d(axis.joint[0]);
      dsdraw.lbld3d(axis.joint[1]);
    }
    // The lowest bit switches the axis on. It starts at a quarter of the member and is 0.075 of
    // zaxlen long if the direction has unit length, so 2.0 gives 0.15.
    if ((zaxflg & 1) != 0) {
      const auto a = axis.at(0.25f);
      const auto o = Orient(cos);
      const std::array<float, 3> b = {a[0] + o[0] * 0.075f * zaxlen, a[1] + o[1] * 0.075f * zaxlen,
                                      a[2] + o[2] * 0.075f * zaxlen};
      detail::PutColour("Line", "ANTI-BACKGROUND");
      int st = 0;
      detail::DrawLine(a, b, 1, st);
    }
    if (nodesAtJoints) {
      const std::array<float, 6> none{};
      float angle = 0.0f;
      dsdraw.stxa(none, 1, angle, 0.0f, -0.3f, 1);
      int st = 0;
      const std::array<std::string_view, 1> l1 = {node1[0]}, l2 = {node2[0]};
      dsdraw.dtxl(kModelLabel, axis.joint[0], l1, 1, st);
      // Both names carry the same label id as the values along the member, so the drawing library
      // can keep them apart.
      dsdraw.dtxl(kModelLabel, axis.joint[1], l2, 1, st);
      angle = 0.0f;
      dsdraw.stxa(none, 1, angle, 0.0f, 0.0f, 0);
    }
  }

  if (deformed) {
    // Starts from the code reached so far, so a clean deformed drawing does not wipe it out. A -4
    // is passed on to the caller but does not stop the colours from being restored.
    std::int32_t status = ierr;
    if (hidden)
      DrawDeformedBodies(iarmem, axis, cos, elems, kind, shpdat[1], shpscl[0], shpscl[1], mcolor, resol, status);
    else
      DrawDeformedLines(iarmem, axis, cos, kind, shpdat[1], shpscl[0], shpscl[1], mcolor, status);
    ierr = status;
    if (ierr == -3) return;
  }
  saved.restore();
}

}  // namespace kolvanter::display
