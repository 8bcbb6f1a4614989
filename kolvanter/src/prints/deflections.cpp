// The member deflection print (PRIDFL, table DEFLEC): the displacements
// and rotations at points along the selected members for the selected
// load cases, interpolated inside each element from its nodes, in the
// global or the member's axes, as total deflection, as the rigid-body
// part (the straight line between the member's first and last point) or
// as the deflection relative to that line.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/prints/prints.h"
#include "kolvanter/src/prints/printsx.h"
#include "kolvanter/src/prints/resread.h"
#include "kolvanter/src/prints/elmprint.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "startup/msg/notika.h"
#include "startup/print/zentax.h"
#include "startup/text/ftext.h"
#include "lorvix/cbk/store.h"

namespace kolvanter::prints {

namespace {

// Prints displacement and rotation lines for points along the selected members under the selected
// load cases. PRIDFL reads the dialog, opens the DEFLEC table and steps through the members, with
// the load cases in an inner loop. ReadDeflectionMember gathers a member's elements, lengths and
// direction cosines; MemberLoadCase turns the points into element coordinates, has them
// interpolated and writes the lines. DeflectionPrint carries the table and the chosen axes and
// kind between them, with noDisplacements, which turns false at the first successful read. A false
// result from MemberLoadCase ends both loops.
constexpr std::int32_t kMaxDeflectionElements = 300;

struct DeflectionFields {
  dbx::Cached nam{"MEM.NAM"}, jnt{"MEM.JNT"}, cos{"MEM.COS"}, jntNam{"JNT.NAM"};
};
DeflectionFields deflectionFields;

// The status of the read is dropped, so callers judge the text alone: in PRIDFL a text that
// matches no tested start falls to the stored positions, global axes and total deflection.
std::string DialogAlternative(std::string_view ident) {
  strlib::FText<21> alt;
  int st = 0;
  lorvix::XSGALT(ident, alt.span(), st);
  return alt.str();
}

// A member as the print needs it.
struct DeflectionMember {
  std::string name, j1, j2;
  std::array<float, 9> cos{};
  std::int32_t nel = 0;
  std::vector<std::int32_t> elems;
  // The starts are fractions of the member length while lens are lengths; MemberLoadCase
  // multiplies a start by length before combining the two.
  std::vector<float> lens, starts;
  float length = 0.0f;
};

DeflectionMember ReadDeflectionMember(std::int32_t rec) {
  DeflectionFields& f = deflectionFields;
  DeflectionMember m;
  m.name = dbx::GetText(f.nam.get(), rec, 8);
  const auto ends = dbx::GetPair(f.jnt.get(), rec, -1);
  const auto joint = [&](std::int32_t j) {
    // A joint number of 0 or below gives eight blanks, without a lookup in the name field.
    return j > 0 ? dbx::GetText(f.jntNam.get(), j, 8) : std::string(8, ' ');
  };
  m.j1 = joint(ends[0]);
  m.j2 = joint(ends[1]);
  const std::vector<float> cos = dbx::GetReals(f.cos.get(), rec, 12);
  std::copy_n(cos.begin(), std::min<std::size_t>(cos.size(), 9), m.cos.begin());
  m.elems.resize(kMaxDeflectionElements);
  m.lens.resize(kMaxDeflectionElements);
  m.starts.resize(kMaxDeflectionElements + 1);
  std::vector<std::int32_t> segs(kMaxDeflectionElements);
  access::GTELEN(rec, "BY-ELE", m.nel, m.elems, m.lens, m.starts, segs);
  // The count indexes the buffers sized above, here and in MemberLoadCase, so it is held to
  // 0..300.
  m.nel = std::clamp(m.nel, 0, kMaxDeflectionElements);
  for (std::int32_t e = 0; e < m.nel; ++e) m.length += m.lens[static_cast<std::size_t>(e)];
  return m;
}

// What the print of one member under one load case needs besides the
// member.
struct DeflectionPrint {
  int table = 0;
  std::string tname = std::string(6, ' ');
  std::string axes, defkind;
  bool noDisplacements = true;
};

// One member under load case IRES at the points R: false when the print
// ends (STATUS 1 for a failure, 0 for a stop).
bool MemberLoadCase(DeflectionPrint& dp, const DeflectionMember& m, std::span<const float> r,
                    std::int32_t ires, int& status) {
  const std::size_t npt = r.size();
  std::vector<float> d(6 * npt), ph(6 * npt);
  std::string lc(8, ' ');
  std::int32_t icpx = 0;
  // Each point belongs to the first element whose end is at or beyond it.
  std::size_t i = 0;
  // The point index runs on across the elements and does not go back, so r must be in ascending
  // order.
  for (std::int32_t e = 0; e < m.nel && i < npt; ++e) {
    const std::size_t ei = static_cast<std::size_t>(e);
    const float start = m.starts[ei] * m.length, end = start + m.lens[ei];
    std::vector<std::int32_t> el;
    std::vector<float> len, xi;
    const std::size_t first = i;
    // The last element takes whatever points remain, so a point at 1.0 that rounding puts just
    // past the summed end still finds an element.
    for (; i < npt && (r[i] * m.length <= end || e == m.nel - 1); ++i) {
      // Maps the element to -1..1. With start 2.0, length 4.0 and a point at 3.0, x = 2 * 1.0 /
      // 4.0 - 1 = -0.5; for an element stored with a negative number the sign turns and the same
      // point gets +0.5.
      float x = 2.0f * (r[i] * m.length - start) / m.lens[ei] - 1.0f;
      if (m.elems[ei] < 0) x = -x;
      el.push_back(m.elems[ei]);
      len.push_back(m.lens[ei]);
      xi.push_back(x);
    }
    if (el.empty()) continue;
    const int n = static_cast<int>(el.size());
    std::vector<float> sd(6 * el.size()), cw(12 * el.size());
    // ELMPOS leaves its status unchanged when the node reader succeeds, so st has to start at 0
    // for each element.
    std::int32_t ical = 0, st = 0;
    resultReaders.elmpos(n, el, len, xi, ires, 1, dp.axes, dp.defkind, m.cos, ical, icpx, lc, sd,
                         cw, st);
    // Leaves the load case without a line and lets the caller go on to the next; lines are written
    // after this loop, so none is out yet.
    if (st == 2 || ical == 1) return true;
    if (st < 0) {
      status = 1;
      return false;
    }
    dp.noDisplacements = false;
    for (std::size_t k = 0; k < el.size(); ++k) {
      std::array<float, 6> v{}, p{};
      stress::PRIALT("Maximum", icpx, std::span<const float>(sd).subspan(6 * k, 6),
                     std::span<const float>(cw).subspan(12 * k, 12), v, p);
      // first + k is the point's index in the whole member, k only its index within this element.
      std::copy(v.begin(), v.end(), d.begin() + static_cast<std::ptrdiff_t>(6 * (first + k)));
      std::copy(p.begin(), p.end(), ph.begin() + static_cast<std::ptrdiff_t>(6 * (first + k)));
    }
  }
  const bool sta = icpx != 1 && icpx != 2;
  const std::string_view kind = frame::ResultKind(icpx);
  std::array<float, 3> delta{};
  for (std::size_t c = 0; c < 3; ++c) delta[c] = d[6 * (npt - 1) + c] - d[c];
  const bool rigid = dp.defkind.starts_with("RIGID"), relative = dp.defkind.starts_with("RELATIVE");
  int s = 0;
  for (std::size_t k = 0; k < npt; ++k) {
    // DFLLIN writes a dynamic point as two records, amplitude and phase, hence two lines are
    // reserved for it.
    zentax::PTRESV(dp.table, sta ? 1 : 2, 1, s);
    if (frame::Stopped()) return false;
    std::array<float, 6> v{}, p{};
    if (!rigid && !relative) {
      std::copy_n(d.begin() + static_cast<std::ptrdiff_t>(6 * k), 6, v.begin());
      std::copy_n(ph.begin() + static_cast<std::ptrdiff_t>(6 * k), 6, p.begin());
    } else {
      for (std::size_t c = 0; c < 3; ++c) {
        // With end displacements 2 and 6, delta is 4 and the line at r = 0.25 is 3; a total of 3.5
        // there gives a relative deflection of 0.5. The two end points keep an exact zero instead
        // of a rounding remainder.
        const float line = d[c] + delta[c] * r[k];
        if (rigid) v[c] = line;
        else if (k != 0 && k != npt - 1) v[c] = d[6 * k + c] - line;
      }
    }
    std::int32_t st = 0;
    prints::DFLLIN(static_cast<int>(k) + 1, dp.tname, dp.table, m.name, lc, frame::RightPositionLabel(r[k], m.j1, m.j2),
                 kind, v, p, dp.axes, dp.defkind, st);
    if (st != 0) {
      status = 1;
      return false;
    }
    if (frame::Stopped()) return false;
  }
  return !frame::Line(dp.table, " ", s);
}

}  // namespace

void PRIDFL(int& istat) {
  istat = 0;
  const bool even = DialogAlternative("Pos").starts_with("E");
  std::int32_t count = 0;
  if (even) {
    int st = 0;
    lorvix::XSGINT("Count", count, st);
    // Two points are the minimum because the spacing divides by count - 1; count starts at 0, so a
    // field that stores nothing is refused as well.
    if (count < 2 || count > session::kMaxPositions) {
      notika::MSGPUT("Number of even distributed points must be between 2 and $$$$");
      notika::MSGFIN(session::kMaxPositions);
      notika::MSGPUT("Print table terminated");
      notika::MSGUSE(1);
      return;
    }
  }
  DeflectionPrint dp;
  dp.axes = DialogAlternative("Sys").starts_with("L") ? "LOCAL " : "GLOBAL";
  const std::string def = DialogAlternative("Def").substr(0, 2);
  dp.defkind = def == "Ri" ? "RIGID   " : def == "Re" ? "RELATIVE" : "TOTAL   ";

  zentax::PTRLIN();
  std::int32_t orient = 0;
  setlb::DAGEIC("PRINT ORIENT", orient);
  std::int32_t st = 0;
  prints::DFLTAB(dp.tname, dp.table, st);
  if (frame::Stopped()) return;

  if (!frame::OpenSelections("Print of member deflections terminated", istat)) return;
  std::int32_t ls = 0;
  const std::string separator(orient == 1 ? 94 : 77, '-');
  int status = 0, s = 0;
  bool going = true;
  for (std::int32_t rec = 0; going;) {
    access::MEMNXT(rec);
    if (rec == -1) break;
    // Separates a member from what was printed before it; until a load case has been read there is
    // nothing to separate.
    if (!dp.noDisplacements && frame::Line(dp.table, separator, s)) break;
    const DeflectionMember m = ReadDeflectionMember(rec);
    std::vector<float> r;
    if (even) {
      // A count of 5 gives the fractions 0, 0.25, 0.5, 0.75 and 1.
      for (std::int32_t k = 0; k < count; ++k)
        r.push_back(static_cast<float>(k) / static_cast<float>(count - 1));
    } else {
      std::int32_t n = 0;
      std::vector<float> vals(session::kMaxPositions);
      access::GTMPOS(rec, n, vals);
      if (n <= 0) {
        notika::MSGPUT("Error detected in data stored for member $$$$$$$$");
        notika::MSGFTX(m.name);
        notika::MSGUSE(1);
        continue;
      }
      r.assign(vals.begin(), vals.begin() + std::min(n, session::kMaxPositions));
    }
    // MemberLoadCase needs at least one element to take the points, so a member without elements
    // or length is passed over.
    if (m.nel == 0 || m.length <= 0.0f) continue;
    // The load cases are opened anew for each member and closed by RESEND below; the continue
    // statements above come before this, so they leave nothing open.
    access::RESFST(" CURRENT", ls);
    if (ls == -1) {
      status = 1;
      break;
    }
    for (std::int32_t ires = 0; going;) {
      access::RESNXT(ires);
      if (ires == -1) break;
      going = MemberLoadCase(dp, m, r, ires, status);
    }
    access::RESEND();
  }
  access::MEMEND();
  // Not said after a stop or a failed line, where missing output has another cause.
  if (going && dp.noDisplacements)
    frame::Tell("No displacements found for selected members", "Print table terminated");
  if (status != 0 || s != 0) istat = 1;
}

}  // namespace kolvanter::prints
