// The diagram of one section force along a member: the force at points
// along the member (a point just inside each end of every element, so that
// jumps between elements show) plotted off the member axis in the
// direction of its component, with the peak and end values written beside
// it; for the envelope over the load-case selection the member is drawn
// twice, with the largest and with the smallest values, each limited by 0.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/display/dsint.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/session.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::display {
namespace {

// The diagram points of a member, as many as its check positions.
constexpr int kMaxPoints = session::kMaxPositions;
// Half the gap, in relative member length, between the two points set at an element border. With a
// border at 0.5 they lie at 0.49999 and 0.50001, so a jump in force is drawn as a nearly upright
// line and not as a slope across a whole step.
constexpr float kInside = 0.00001f;
// The signed local axis of each component's diagram, and its label slots.
constexpr std::array<int, 6> kAxis = {2, 2, -3, 2, -3, -2};
// The slots are peak, start and end of the member, in that order. Components 1 and 4 show the peak
// alone, 2 and 3 the two ends, 5 and 6 all three.
constexpr std::array<std::array<bool, 3>, 6> kSlots = {{{true, false, false},
                                                        {false, true, true},
                                                        {false, true, true},
                                                        {true, false, false},
                                                        {true, true, true},
                                                        {true, true, true}}};

dbx::Cached g_memNam("MEM.NAM");

void Fetching() {
  notika::MSGPUT("Error in DSMDIA when fetching results");
  notika::MSGUSE(1);
}

}  // namespace

// Fills PTS from the first to the second end of the member; no elements or NSPLIT below 1 leaves
// np at 0. With two elements meeting at 0.5 and NSPLIT 4 the points are 0, 0.25, 0.49999, 0.50001,
// 0.75 and 1: the step that lands on the border gives way to the pair around it.
void DiagramWalk(std::int32_t iarmem, std::int32_t nsplit, DiagramPoints& pts) {
  pts.np = 0;
  detail::Elements els;
  detail::ByElement(iarmem, els);
  const std::int32_t nel = els.n;
  const auto& ids = els.ids;
  const auto& rel = els.rel;
  if (nel == 0 || nsplit < 1) return;
  auto start = [&](int e) { return rel[static_cast<std::size_t>(e)]; };
  auto end = [&](int e) { return e + 1 == nel ? 1.0f : rel[static_cast<std::size_t>(e + 1)]; };
  auto reversed = [&](int e) { return ids[static_cast<std::size_t>(e)] < 0; };
  auto add = [&](int e, float xi, float x) {
    // A negative number marks an element that runs against the member, so its local position XI
    // changes sign while REL stays measured along the member. The number is stored with its sign.
    const auto k = static_cast<std::size_t>(pts.np);
    pts.elem[k] = ids[static_cast<std::size_t>(e)];
    pts.xi[k] = reversed(e) ? -xi : xi;
    pts.rel[k] = x;
    ++pts.np;
  };
  const float h = 1.0f / static_cast<float>(nsplit);
  int e = 0;
  add(0, -1.0f, 0.0f);
  float x = 0.0f;
  // Room is kept for the last point; a member that would need more points
  // than the list holds gets its diagram up to there and then its end.
  while (pts.np < kMaxPoints - 1) {
    x += h;
    // Stopping a little short of 1 keeps rounding in the summed steps from setting a point on top
    // of the end point, which is added separately at the bottom.
    if (x > 0.9999f) break;
    // Every element the step passed gets its two points, also when
    // elements are shorter than the step.
    bool crossed = false;
    // A pair is added just while both points fit and one place stays free for the end point. The
    // factor 0.9999 makes a step that falls on a border, give or take rounding, count as having
    // passed it.
    while (e + 1 < nel && x > 0.9999f * end(e) && pts.np + 2 <= kMaxPoints - 1) {
      add(e, 1.0f, end(e) - kInside);
      ++e;
      add(e, -1.0f, start(e) + kInside);
      crossed = true;
    }
    if (crossed) continue;
    // The border is passed but its pair did not fit. Going on would put X beyond the current
    // element, so the walk stops here.
    if (e + 1 < nel && x > 0.9999f * end(e)) break;
    const float len = end(e) - start(e);
    // T is the share of the element already covered, held within 0 and 1; an element without
    // length takes 0 and avoids the division. The next line stretches it to the range -1 to 1: T
    // 0.25 becomes -0.5.
    const float t = len > 0.0f ? std::clamp((x - start(e)) / len, 0.0f, 1.0f) : 0.0f;
    add(e, 2.0f * t - 1.0f, x);
  }
  // Elements that the last step passed still get their points.
  while (e + 1 < nel && pts.np + 3 <= kMaxPoints) {
    add(e, 1.0f, end(e) - kInside);
    ++e;
    add(e, -1.0f, start(e) + kInside);
  }
  add(nel - 1, 1.0f, 1.0f);
}

// IARRES -99 asks for the envelope, and IARRES then takes the address of each case read and leaves
// with the last one. ISTAT is -1 when the drawing failed, -2 for the member address, -3 for the
// result case and -4 for the results. A member with fewer than two points returns with 0 and
// nothing drawn. PHASE belongs to the case read last.
void DSMDIA(std::int32_t iarmem, std::int32_t& iarres, Logicals memflg, Logicals jlbflg,
            std::int32_t llabel, float labmin, std::int32_t icomp, float& scale, float& phase,
            std::int32_t& istat) {
  istat = 0;
  std::array<std::int32_t, 3> lab{};
  std::array<std::string, 3> texts = {std::string(detail::kLine, ' '), std::string(detail::kLine, ' '),
                                      std::string(detail::kLine, ' ')};
  const float tiny = std::numeric_limits<float>::min();
  std::int32_t nsplit = 50;
  setlb::DAGEIC("DIAGRAM SPLIT", nsplit);
  const bool envelope = iarres == -99;
  std::int32_t dir = 0;
  session::GETDIR(dir);
  if (icomp < 1 || icomp > 6) icomp = 1;
  const auto c = static_cast<std::size_t>(icomp - 1);
  const bool labels = (llabel & 1) != 0;
  if (iarmem == -1) {
    detail::ReportAddress("DSMDIA", "Member", "IARMEM", iarmem);
    istat = -2;
    return;
  }
  if (!envelope && iarres == -1) {
    detail::ReportAddress("DSMDIA", "Resultcase", "IARRES", iarres);
    istat = -3;
    return;
  }
  DiagramPoints pts;
  DiagramWalk(iarmem, nsplit, pts);
  const int np = pts.np;
  if (np < 2) return;
  const auto cos = detail::MemberCos(iarmem);
  const int ax = kAxis[c];
  const auto a = static_cast<std::size_t>(std::abs(ax) - 1);
  const float sign = ax < 0 ? -1.0f : 1.0f;
  // Three values of the cosines make up one local axis. For component 3 the entry is -3, so values
  // 6 to 8 are taken with their signs turned.
  const std::array<float, 3> direction = {sign * cos[3 * a], sign * cos[3 * a + 1], sign * cos[3 * a + 2]};
  std::array<std::int32_t, kMaxPoints> elems{};
  std::array<float, kMaxPoints> rpos{}, vals{}, xpos{};
  for (int i = 0; i < np; ++i) {
    const auto k = static_cast<std::size_t>(i);
    elems[k] = pts.elem[k];
    // The result call takes positions from 0 to 1 within the element. At the member start XI is -1
    // and gives 0; in a reversed element it was stored as 1 and gives 1, the element's other end.
    rpos[k] = (pts.xi[k] + 1.0f) / 2.0f;
    xpos[k] = pts.rel[k];
  }
  std::array<float, 6 * kMaxPoints> rf{};
  std::array<float, 12 * kMaxPoints> cf{};
  int imax = -1;
  float largest = 0.0f;
  phase = 0.0f;
  for (int pass = 1; pass <= (envelope ? 2 : 1); ++pass) {
    int label = 1;  // point 2
    std::int32_t lc = iarres;
    if (envelope) {
      std::int32_t st = 0;
      session::SETDIR(dir, st);
      // Both passes start from zero, which is what limits the envelope by 0. Values 5 and -3 at a
      // point give 5 in the first pass and -3 in the second; 5 and 2 give 5 and 0. Without the
      // refill the second pass would start from the maxima.
      std::fill(vals.begin(), vals.end(), 0.0f);
      access::RESFST("", st);
      if (st < 0) {
        Fetching();
        istat = -4;
        return;
      }
      // A positive status is itself the first case; on zero RESNXT is asked for it. From here on
      // each early return calls RESEND first, so that the iteration over the cases is closed.
      if (st > 0) lc = st;
      else access::RESNXT(lc);
      if (lc < 1) {
        access::RESEND();
        Fetching();
        istat = -4;
        return;
      }
    }
    for (;;) {
      if (envelope) {
        std::int32_t st = 0;
        session::SETDIR(dir, st);
        iarres = lc;
      }
      std::int32_t ical = 0, icpx = 0, st = 0;
      std::string name(8, ' ');
      dsdraw.gres(np, std::span(elems).first(static_cast<std::size_t>(np)),
                          std::span(rpos).first(static_cast<std::size_t>(np)), iarmem, lc, ical, icpx, name, rf, cf,
                          st);
      if (st != 0) {
        if (envelope) access::RESEND();
        Fetching();
        istat = -4;
        return;
      }
      if (icpx == 3) {
        if (envelope) access::RESEND();
        notika::MSGPUT("DSMDIA: Display diagram is not implemented ");
        notika::MSGPUT("for earthquake load combinations");
        notika::MSGUSE(1);
        istat = -4;
        return;
      }
      const float re0 = cf[c], im0 = cf[c + 6];
      // The phase is taken at the first point from the real part at C and the imaginary part at C
      // + 6. An amplitude that is practically zero has no meaningful angle and gives 0.
      phase = std::hypot(re0, im0) > tiny ? std::atan2(im0, re0) : 0.0f;
      for (int i = 0; i < np; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float r = rf[6 * k + c];
        const float m = std::hypot(cf[12 * k + c], cf[12 * k + 6 + c]);
        // ICPX 0 plots the real value. ICPX 2 adds the amplitude away from zero, so that the sign
        // is kept: -10 with amplitude 4 becomes -14. Otherwise the amplitude alone is plotted, as
        // 5 for the parts 3 and 4.
        const float v = icpx == 0 ? r : icpx == 2 ? (r >= 0.0f ? r + m : r - m) : m;
        if (!envelope) vals[k] = v;
        else if (pass == 1) vals[k] = std::max(vals[k], v);
        else vals[k] = std::min(vals[k], v);
        if (std::fabs(vals[k]) > largest) {
          largest = std::fabs(vals[k]);
          imax = i;
        }
      }
      if (!envelope) break;
      access::RESNXT(lc);
      if (lc < 1) {
        access::RESEND();
        break;
      }
    }
    // Finds the point nearest the middle as the default place of the peak label. LABEL follows the
    // points up to 0.5, and the first one beyond replaces it if it is closer: of 0.48 and 0.51 the
    // latter wins.
    for (int i = 0; i < np; ++i) {
      const float x = xpos[static_cast<std::size_t>(i)];
      if (x <= 0.5f) label = i;
      else {
        if (std::fabs(x - 0.5f) < std::fabs(xpos[static_cast<std::size_t>(label)] - 0.5f)) label = i;
        break;
      }
    }
    if (np > 1 && label < 1) label = 1;
    // Points 2 to NP - 2 are (1-based) strictly between 2 and NP - 2.
    if (imax >= 0 && std::fabs(vals[static_cast<std::size_t>(imax)]) > std::fabs(vals[static_cast<std::size_t>(label)]) &&
        imax + 1 > 2 && imax + 1 < np - 2)
      label = imax;
    if (labels) {
      const std::array<float, 3> v = {vals[static_cast<std::size_t>(label)], vals[0],
                                      vals[static_cast<std::size_t>(np - 1)]};
      for (std::size_t s = 0; s < 3; ++s) {
        // The threshold is compared with the magnitude, so large negative values are labelled too.
        // The -1 has its lowest bit set, which is the bit DSPMDI tests.
        lab[s] = kSlots[c][s] && std::fabs(v[s]) >= labmin ? -1 : 0;
        texts[s] = strlib::Padded(detail::Number(v[s], "Pretty", 3, 16), detail::kLine);
      }
    }
    const std::array<std::string_view, 3> tv = {texts[0], texts[1], texts[2]};
    std::int32_t drawn = 0;
    DSPMDI(iarmem, memflg, jlbflg, lab, tv, label + 1, np, std::span(xpos).first(static_cast<std::size_t>(np)),
           std::span(vals).first(static_cast<std::size_t>(np)), scale, direction, pass, drawn);
    if (drawn != 0) {
      istat = -1;
      return;
    }
  }
}

// Draws the member axis, then the diagram as one chain of lines from the first end through the
// points to the second end, and last the labels. XPOS runs from 0 to 1 along the member and DIR is
// the direction of a positive value. IPEAK counts from 1.
void DSPMDI(std::int32_t iarmem, Logicals memflg, Logicals /*jlbflg*/, std::span<const std::int32_t, 3> lab,
            Texts labtxt, std::int32_t ipeak, std::int32_t np, std::span<const float> xpos,
            std::span<const float> val, float scale, std::span<const float, 3> dir, std::int32_t ipass,
            std::int32_t& istat) {
  istat = 0;
  if (iarmem == -1) {
    detail::ReportAddress("DSPMDI", "Member", "IARMEM", iarmem);
    istat = -1;
    return;
  }
  detail::MemberAxis axis;
  std::int32_t e = 0;
  detail::StartMember("DSPMDI", iarmem, axis, e);
  if (e != 0) {
    istat = -2;
    return;
  }
  std::vector<std::string> line;
  if (detail::On(memflg, 0))
    line.push_back(strlib::Padded(detail::BlankName(dbx::GetText(g_memNam.get(), iarmem, 8)), detail::kLine));
  // The second envelope pass draws the same member again, so the stored labels are set in the
  // first pass only and slots 1 and 2 are emptied there.
  if (ipass == 1) {
    detail::StoreLabels(iarmem, 0, line);
    detail::StoreLabels(iarmem, 1, {});
    detail::StoreLabels(iarmem, 2, {});
  }
  detail::PutColour("Element-Edge", "GREEN");
  int st = 0;
  detail::DrawBeam(iarmem, axis.joints, axis.e1, axis.e2, 0.0f, st);
  const auto& p1 = axis.e1;
  const auto& a = axis.d;
  auto point = [&](float x, float v) {
    return std::array<float, 3>{p1[0] + x * a[0] + scale * v * dir[0], p1[1] + x * a[1] + scale * v * dir[1],
                                p1[2] + x * a[2] + scale * v * dir[2]};
  };
  auto colour = [](float v) { detail::PutColour("Line", v > 0.0f ? "RED" : "CYAN"); };
  // The shortest of NP and the two lists decides, so a list shorter than announced is not read
  // past its end.
  const int n = std::min<int>(np, static_cast<int>(std::min(xpos.size(), val.size())));
  std::array<float, 3> prev = p1;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto q = point(xpos[k], val[k]);
    // A line takes its colour from the value at its far end: red above zero, cyan at zero or
    // below.
    colour(val[k]);
    detail::DrawLine(prev, q, 4, st);
    prev = q;
  }
  if (n > 0) detail::DrawLine(prev, axis.e2, 4, st);
  for (std::size_t s = 0; s < 3 && n > 0; ++s) {
    if ((lab[s] & 1) == 0) continue;
    const std::size_t k = s == 0 ? static_cast<std::size_t>(std::clamp<std::int32_t>(ipeak, 1, n) - 1)
                                 : s == 1 ? 0 : static_cast<std::size_t>(n - 1);
    const float x = s == 0 ? xpos[k] : s == 1 ? 0.0f : 1.0f;
    const float v = val[k];
    // The text stands at 70 percent of the ordinate, between axis and curve: a value of 10 at
    // scale 0.1 is plotted 1.0 off the axis and labelled at 0.7. TXT2 is given no coordinates, so
    // the type 0 line to this place has to come before it.
    const std::array<float, 3> at = {p1[0] + x * a[0] + 0.7f * scale * v * dir[0],
                                     p1[1] + x * a[1] + 0.7f * scale * v * dir[1],
                                     p1[2] + x * a[2] + 0.7f * scale * v * dir[2]};
    colour(v);
    detail::DrawLine(prev, at, 0, st);
    prev = at;
    dsdraw.txt2(strlib::Trimmed(detail::Entry(labtxt, s + 1)));
  }
  detail::PutColour("Line", "Default");
}

}  // namespace kolvanter::display
