// The joint data of the punching checks: chord members, end forces per
// phase, brace forces in their planes, the load-path split and the gap
// recomputed from the brace forces.
#include "kolvanter/src/checks/jntdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/punch.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The (brace, joint) pair of the last gap message; kept for the program.
struct GapReport {
  // Only the latest pair is remembered, so reports for brace A, brace B and brace A again give
  // three messages.
  std::int32_t brace = 0, joint = 0;
};
GapReport gapReport;

// Zero counts as positive, the same convention as BalanceSign in jbalan.cpp.
float GapSign(float q) { return q < 0.0f ? -1.0f : 1.0f; }

// The length of IMEM's element at its end END, or of the run of elements
// sharing the end section when that element is shorter than 1e-5 and the
// section turns thinner after the run.
float ChordEndLength(std::int32_t imem, std::int32_t end) {
  // The buffers hold 151 elements. The index of the last one is capped to that size below,
  // whatever count comes back.
  std::int32_t n = 0;
  std::vector<std::int32_t> elems(151), segs(151);
  std::vector<float> lens(151), rel(152);
  access::GTMELL(imem, n, elems, lens, rel, segs);
  if (n <= 0) return 0.0f;
  float len = end == 1 ? lens[0] : lens[static_cast<std::size_t>(std::min(n, 151) - 1)];
  if (len < 1e-5f) {
    std::int32_t flag = 0;
    float stretch = 0.0f;
    std::array<float, 2> d{}, t{};
    access::MEMLSG(imem, end == 1 ? 0.0f : 1.0f, flag, stretch, d, t);
    // With t = {0.05, 0.03} the length of the run replaces the short element's. With equal or
    // growing thickness the short length stays.
    if (flag != 0 && t[1] < t[0]) len = stretch;
  }
  return len;
}

// Returns members.size() for a member that is not loaded, so the caller must test the slot before
// indexing with it.
std::size_t MemberSlot(std::int32_t member) {
  const auto it = std::find(kvjntf.members.begin(), kvjntf.members.end(), member);
  return static_cast<std::size_t>(it - kvjntf.members.begin());
}

// Step 1 of JNTGEO and BRCMOM: every brace's force in its plane.
void BraceForcesInPlane(const JointBraces& b, std::int32_t phase) {
  // Needs the forces JNTPHS loaded. The array starts at zero because BRCPHF leaves it untouched
  // for a member that is not loaded; such a brace then gets zero forces, not those of the brace
  // before it.
  for (std::int32_t i = 0; i < b.nbr; ++i) {
    std::array<float, 6> f{};
    const std::size_t k = static_cast<std::size_t>(i);
    BRCPHF(b.braces[k], phase, f);
    ROTFRC(b.rot[k], f);
    kvjbal.inPlane[k] = f[4];
    kvjbal.outPlane[k] = f[5];
    kvjbal.axial[k] = f[0];
  }
}

// The gap message, once for a brace at a joint.
void ReportGap(std::int32_t brace, std::int32_t joint) {
  if (gapReport.brace == brace && gapReport.joint == joint) return;
  gapReport = GapReport{brace, joint};
  strlib::FText<8> bname, n1, n2, jname;
  access::GTMNAM(brace, bname.span(), n1.span(), n2.span());
  // The joint number starts at 0 in JNTGEO; without a positive one no joint name is looked up.
  if (joint > 0) access::GTJNAM(joint, jname.span());
  notika::MSGPUT("The gap for the brace");
  notika::MSGADT(1, bname.view());
  notika::MSGADT(1, "in joint");
  notika::MSGADT(1, jname.view());
  notika::MSGADT(1, "is set to specified minimum,");
  notika::MSGADT(1, "due to violation of");
  notika::MSGADT(1, "geometrical limitations.");
  notika::MSGPUT("Check the geometry of the joint");
  notika::MSGUSE(1);
}

// The forces here are the components normal to the chord that JNTGEO works out. A brace number of
// -1 means the joint has no brace in that role, and it is then left out of the gap.
struct GapForces {
  float qcurr = 0.0f, qnear2 = 0.0f, qnear3 = 0.0f;
  std::int32_t brace = -1, brace2 = -1, brace3 = -1;
  float theta = 0.0f;
};

// The gap from the geometry of the balancing near braces; the status of
// the common-joint search or of the geometry.
std::int32_t GapFromGeometry(GapForces q, std::int32_t chord, bool ktPresent, std::span<float> gap,
                             std::int32_t& joint) {
  // Clears entries 0 to 4 only. Entry 5, which JNTGEO reads as the switch for this calculation,
  // and entry 6 keep their values.
  std::fill_n(gap.begin(), 5, 0.0f);
  // A near brace counts when it acts against the brace under check with more than 0.5 percent of
  // its force. For qcurr = 1000 the limit is 5, so -4 is ignored and -6 counts.
  const auto balances = [&](float qn) {
    return GapSign(qn) != GapSign(q.qcurr) && std::fabs(qn) > 0.005f * std::fabs(q.qcurr);
  };
  bool use2 = q.brace2 >= 0 && balances(q.qnear2);
  bool use3 = ktPresent && q.brace3 >= 0 && balances(q.qnear3);
  // Turns the balancing forces to the sign of qcurr, so that the ratios formed below are not
  // negative. A brace that does not balance contributes 0.
  q.qnear2 = use2 ? -q.qnear2 : 0.0f;
  q.qnear3 = use3 ? -q.qnear3 : 0.0f;
  const float qsum = q.qnear2 + q.qnear3;
  std::int32_t status = 0;
  joint = 0;
  access::COMJNT(q.brace, chord, joint, status);
  if (status != 0) return status;
  // The other brace must meet both the brace under check and the chord at this same joint; a
  // shared joint at its far end does not count.
  const auto sharesJoint = [&](std::int32_t other) {
    std::int32_t j1 = 0, j2 = 0, s1 = 0, s2 = 0;
    access::COMJNT(q.brace, other, j1, s1);
    access::COMJNT(other, chord, j2, s2);
    return s1 == 0 && s2 == 0 && j1 == joint && j2 == joint;
  };
  use2 = use2 && sharesJoint(q.brace2);
  use3 = use3 && sharesJoint(q.brace3);
  std::array<float, 14> g2{}, g3{};
  if (use2 && use3) {
    std::int32_t s2 = 0, s3 = 0;
    access::BRCGEO(q.brace, q.brace2, chord, joint, g2, s2);
    access::BRCGEO(q.brace, q.brace3, chord, joint, g3, s3);
    if (s2 < 0 || s3 < 0) return std::min(s2, s3);
    // A gap of zero or less is not averaged with a positive one: if just one of the two is
    // positive, it alone is used. If neither is, the values of the brace with the smaller ratio
    // are taken whole, and a tie takes the third brace.
    if (g2[0] <= 0.0f || g3[0] <= 0.0f) {
      if (g2[0] > 0.0f) {
        gap[0] = g2[0];
      } else if (g3[0] > 0.0f) {
        gap[0] = g3[0];
      } else {
        float r2 = g2[4], r3 = g3[4];
        // The ratio of entries 2 and 3 replaces entry 4 only when both divisors are positive,
        // which keeps the two ratios comparable and avoids a division by zero.
        if (g2[3] > 0.0f && g3[3] > 0.0f) {
          r2 = g2[2] / g2[3];
          r3 = g3[2] / g3[3];
        }
        const std::array<float, 14>& from = r3 <= r2 ? g3 : g2;
        std::copy_n(from.begin(), 5, gap.begin());
        gap[6] = from[6];
      }
    } else if (std::fabs(q.qcurr) < std::fabs(qsum)) {
      // The near braces offer more than is needed, so the one with the wider gap takes its full
      // share first and the other the rest. With qcurr = 100, qnear3 = 60 and gaps 0.1 and 0.2 the
      // result is 0.2 * 0.6 + 0.1 * 0.4 = 0.16. If the wider one alone exceeds qcurr, its gap is
      // used, which also keeps qcurr = 0 out of the divisor.
      if (g2[0] <= g3[0]) {
        gap[0] = std::fabs(q.qcurr) < std::fabs(q.qnear3)
                     ? g3[0]
                     : g3[0] * q.qnear3 / q.qcurr + g2[0] * (1.0f - q.qnear3 / q.qcurr);
      } else {
        gap[0] = std::fabs(q.qcurr) < std::fabs(q.qnear2)
                     ? g2[0]
                     : g2[0] * q.qnear2 / q.qcurr + g3[0] * (1.0f - q.qnear2 / q.qcurr);
      }
    } else {
      // Otherwise the gap is the mean weighted by force: forces 30 and 10 with gaps 0.1 and 0.2
      // give 5 / 40 = 0.125. The sum cannot be zero, as both forces are nonzero and of one sign.
      gap[0] = (g2[0] * q.qnear2 + g3[0] * q.qnear3) / qsum;
    }
    return 0;
  }
  // Without a balancing brace the gap stays at the zeros set above, and this is not an error.
  if (!use2 && !use3) return 0;
  std::int32_t s = 0;
  access::BRCGEO(q.brace, use2 ? q.brace2 : q.brace3, chord, joint, g2, s);
  if (s < 0) return s;
  std::copy_n(g2.begin(), 5, gap.begin());
  // Entry 6 is written only for a gap of zero or less; for a positive gap it keeps the value it
  // came with.
  if (g2[0] <= 0.0f) gap[6] = g2[6];
  return s;
}

// The minimum-gap control of a K joint.
void MinimumGap(std::string_view gapctl, float mingap, float theta, std::span<float> gap) {
  // "ALL" lifts every gap below the minimum, "GAP" only a positive one, and other texts change
  // nothing. With a minimum of 0.05, a gap of -0.1 becomes 0.05 under "ALL" and stays under "GAP",
  // while 0.02 becomes 0.05 under both.
  const std::string_view ctl = strlib::Trimmed(gapctl);
  if (ctl == "ALL" && gap[0] < mingap) {
    if (mingap < 0.0f) {
      // A negative minimum limits the overlap, so entry 4 shrinks in proportion: from -0.2 to
      // -0.05 it keeps a quarter. The ratio needs the old gap, which is why entry 0 is replaced
      // last.
      if (gap[0] != 0.0f) gap[4] = gap[4] * mingap / gap[0];
      const float s = std::sin(theta);
      if (s <= 0.0f) {
        gap[2] = 0.0f;
      } else {
        const float f = (1.0f / s + 1.0f) / 2.0f;
        const float dp = gap[3] / (f * numlb::kPiSingle);
        // Entry 2 is recomputed for the limited overlap. As the minimum nears 0, c nears -1 and
        // the angle pi, so entry 2 nears entry 3; at c = 1 it is 0. For mingap = -0.1, s = 1 and
        // dp = 0.5, c is -0.6.
        const float c = dp > 0.0f ? -2.0f * mingap * s / dp - 1.0f : 1.0f;
        // Values outside -1 to 1 are cut off first, because acos gives NaN there.
        const float a = c >= 1.0f ? 0.0f : c <= -1.0f ? numlb::kPiSingle : std::acos(c);
        gap[2] = dp * f * a;
      }
    } else {
      // With a minimum of zero or more no overlap remains, so the values that describe it are
      // cleared with it.
      std::fill(gap.begin() + 1, gap.begin() + 5, 0.0f);
      gap[6] = 0.0f;
    }
    gap[0] = mingap;
  } else if (ctl == "GAP" && gap[0] > 0.0f && gap[0] < mingap) {
    gap[0] = mingap;
  }
}

}  // namespace

// The remembered gap pair is reset too; otherwise a later test with the same brace and joint would
// get no message.
void KvjntfResetForTest() {
  kvjntf = Kvjntf{};
  kvjbal = Kvjbal{};
  gapReport = GapReport{};
}

void CJACRC(std::int32_t jnt, std::int32_t& ch1, std::int32_t& end1, std::int32_t& ch2,
            std::int32_t& end2, float& seg1, float& segsum) {
  // These values stand for no chord found, and ch1 and ch2 keep them on every early return.
  ch1 = ch2 = -1;
  end1 = end2 = 0;
  seg1 = segsum = 0.0f;
  const dbx::Fld cho = dbx::Resolve("JNT.CHO");
  if (!cho.ok()) {
    notika::MSGPUT("Error in S/R  CJACRC");
    notika::MSGUSE(1);
    return;
  }
  const auto [c1, c2] = dbx::GetPair(cho, jnt, -1);
  const auto endAt = [&](std::int32_t imem, std::int32_t& end) {
    float rel = 0.0f;
    // The error starts at 1, so a member number of zero or less takes the same message and failure
    // path as a failed lookup.
    std::int32_t err = 1;
    if (imem > 0) access::GTMEND(imem, jnt, end, rel, err);
    if (err == 0) return true;
    notika::MSGPUT("Member end data not found");
    notika::MSGUSE(0);
    return false;
  };
  if (!endAt(c1, end1)) return;
  // The second end goes to a local first, and both lookups come before ch1 is set. If the second
  // fails, no chord number or length is given out, though end1 may already be written.
  std::int32_t e2 = 0;
  if (c2 > 0 && !endAt(c2, e2)) return;
  ch1 = c1;
  seg1 = segsum = ChordEndLength(c1, end1);
  if (c2 > 0) {
    ch2 = c2;
    end2 = e2;
    segsum += ChordEndLength(c2, e2);
  }
}

namespace {

// The end at joint JNT of IMEM, its check positions and their elements.
JntMemberPlace ReadMemberPlace(std::int32_t jnt, std::int32_t imem) {
  JntMemberPlace p;
  float rel = 0.0f;
  access::GTMEND(imem, jnt, p.end, rel, p.endErr);
  if (p.endErr != 0) return p;
  std::int32_t npos = 0;
  // Sized for the largest count because the number of positions is known only after the call; cut
  // to the real count at the end.
  p.pos.resize(session::kMaxPositions);
  access::GTMPOS(imem, npos, p.pos);
  if (npos <= 0) {
    // No check positions: the end itself.
    npos = 1;
    p.pos[0] = rel;
  }
  npos = std::min(npos, session::kMaxPositions);
  const std::size_t np = static_cast<std::size_t>(npos);
  p.ielem.resize(np);
  p.xi.resize(np);
  access::KVMPOS(imem, npos, p.pos, p.ielem, p.xi);
  p.pos.resize(np);
  return p;
}

// The place of IMEM at joint JNT, kept for the joint's later load cases
// when it was found whole (a position without an element is reported
// again at every reading, as it is read).
const JntMemberPlace& MemberPlace(std::int32_t jnt, std::int32_t imem, JntMemberPlace& scratch) {
  // The map is keyed by member alone although a place belongs to one joint, so JNTPHS must clear
  // it whenever the joint changes. The reference returned points into the map or to the caller's
  // scratch, which must outlive it.
  Kvjntf& f = kvjntf;
  if (const auto it = f.places.find(imem); it != f.places.end()) return it->second;
  scratch = ReadMemberPlace(jnt, imem);
  if (scratch.endErr != 0 || std::find(scratch.ielem.begin(), scratch.ielem.end(), 0) != scratch.ielem.end())
    return scratch;
  return f.places.emplace(imem, std::move(scratch)).first->second;
}

// The end at joint JNT of IMEM and its end forces for load case LCASE:
// the positions of the member are read whole and the end's taken.
JntMemberForces ReadMemberForces(std::int32_t jnt, std::int32_t imem, std::int32_t lcase) {
  JntMemberForces r;
  JntMemberPlace scratch;
  const JntMemberPlace& p = MemberPlace(jnt, imem, scratch);
  r.end = p.end;
  r.endErr = p.endErr;
  if (r.endErr != 0) return r;
  const std::size_t np = p.ielem.size();
  const std::int32_t npos = static_cast<std::int32_t>(np);
  // KVGRES clears the part of each buffer it is given before it fills it:
  // the rest stays untouched, so that a call costs what the member's
  // positions need and not the largest number of positions.
  std::array<float, 6 * session::kMaxPositions> rf;
  std::array<float, 12 * session::kMaxPositions> cf;
  std::int32_t ical = 0;
  strlib::FText<8> name;
  // Every position is read, for what the read tells; the end's alone are
  // worked out.
  const std::size_t at = r.end == 1 ? 0 : np - 1;
  access::KVGRES(npos, p.ielem, p.xi, imem, lcase, ical, r.icpx, name.span(), std::span<float>(rf).first(6 * np),
                 std::span<float>(cf).first(12 * np), r.read, static_cast<std::int32_t>(at + 1));
  if (r.read != 0) return r;
  // Each position takes 6 values in rf and 12 in cf, the two dynamic parts one after the other.
  // For the third position (at = 2) they start at 12, 24 and 30.
  for (std::size_t i = 0; i < 6; ++i) {
    r.stat[i] = rf[6 * at + i];
    r.dyn1[i] = cf[12 * at + i];
    r.dyn2[i] = cf[12 * at + 6 + i];
  }
  return r;
}

}  // namespace

// Fills kvjntf with the end forces of the listed members for one load case. BRCPHF, and through it
// JNTGEO and BRCMOM, work from this state, so this call comes first for each joint and load case.
void JNTPHS(std::int32_t jnt, std::int32_t lcase, std::int32_t n,
            std::span<const std::int32_t> members, bool& first, std::int32_t& status) {
  Kvjntf& f = kvjntf;
  // A true flag rereads the phase angles and drops all kept readings, then is set to false so that
  // later calls reuse them.
  if (first) {
    std::int32_t st = 0;
    f.nphase = 0;
    setlb::DAGERA("PHASE ANGLES", kJntPhases, 1, f.nphase, f.phases, st);
    f.nphase = std::clamp(f.nphase, 0, kJntPhases);
    first = false;
    f.read.Clear();
    f.places.clear();
  }
  if (jnt != f.readJoint) {
    f.read.Clear();
    f.places.clear();
    f.readJoint = jnt;
  }
  // The four lists run in parallel: MemberSlot finds an index in members that BRCPHF uses in the
  // other three, so they are always cleared and extended together.
  f.members.clear();
  f.stat.clear();
  f.dyn1.clear();
  f.dyn2.clear();
  status = 0;
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(n, 0)), members.size());
  for (std::size_t m = 0; m < count; ++m) {
    const std::int32_t imem = members[m];
    // Member in the upper half, load case in the lower. The casts to 32 bits come before the
    // widening, so a negative load case cannot spill into the member's bits.
    const std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(imem)} << 32 | static_cast<std::uint32_t>(lcase);
    bool found = false;
    JntMemberForces& r = f.read.Get(key, found);
    if (!found) r = ReadMemberForces(jnt, imem, lcase);
    status = r.endErr;
    // A member whose end was not found is left out of the lists and the loop goes on, while a
    // failed force reading ends the call.
    if (status != 0) continue;
    status = r.read;
    if (status != 0) return;
    f.members.push_back(imem);
    f.stat.push_back(r.stat);
    f.dyn1.push_back(r.dyn1);
    f.dyn2.push_back(r.dyn2);
    f.kind = r.icpx;
  }
  if (status != 0) return;
  // Forces that are not numbers are read, but the check must not use them.
  for (std::size_t k = 0; k < f.members.size(); ++k)
    for (const auto* v : {&f.stat[k], &f.dyn1[k], &f.dyn2[k]})
      if (rowstore::NotFiniteCount(*v) > 0) status = runs::kJntForcesNotFinite;
}

void BRCPHF(std::int32_t member, std::int32_t phase, std::span<float> forces) {
  const Kvjntf& f = kvjntf;
  const std::size_t k = MemberSlot(member);
  // The caller's array stays as it was for a member that is not loaded.
  if (k >= f.members.size()) return;
  // A phase outside the table gets angle 0, where the cosine is 1 and the sine 0, so only the
  // first dynamic part counts.
  const float a = phase >= 1 && phase <= kJntPhases ? f.phases[static_cast<std::size_t>(phase - 1)] : 0.0f;
  const float c = std::cos(a), s = std::sin(a);
  for (std::size_t i = 0; i < 6; ++i) {
    const float st = f.stat[k][i], re = f.dyn1[k][i], im = f.dyn2[k][i];
    // With static 10, dynamic parts 4 and 3 and an angle of pi/2, kind 1 gives -3 and kind 2 gives
    // 7. Kind 3 ignores the phase and adds the first part in the direction of the static force: 10
    // becomes 14 and -10 becomes -14.
    switch (f.kind) {
      case 0: forces[i] = st; break;
      case 1: forces[i] = re * c - im * s; break;
      case 2: forces[i] = st + re * c - im * s; break;
      case 3: forces[i] = st >= 0.0f ? st + re : st - re; break;
      default: return;
    }
  }
}

void ROTFRC(float angle, std::span<float> forces) {
  const float s = std::sin(angle), c = std::cos(angle);
  // All four values are copied before the first is overwritten, since each result needs both old
  // components. Entries 0 and 3 do not change.
  const float qy = forces[1], qz = forces[2], my = forces[4], mz = forces[5];
  forces[1] = qy * c + qz * s;
  forces[2] = -qy * s + qz * c;
  forces[4] = my * c + mz * s;
  forces[5] = -my * s + mz * c;
}

void JNTGEO(const JointBraces& b, std::int32_t chord, std::int32_t phase, std::int32_t njt,
            std::span<const JointName> jtnames, std::span<float> gap, std::string_view gapctl,
            float mingap, std::span<float> jper, bool noclass) {
  BraceForcesInPlane(b, phase);
  // The brace forces are already in kvjbal for a later BRCMOM; the shares and the gap stay as the
  // caller passed them.
  if (noclass) return;
  // The plane angle of the brace under check is found in a pass of its own, because that brace may
  // stand anywhere in the list and every projection needs it.
  float phic = 0.0f;
  for (std::int32_t i = 0; i < b.nbr; ++i)
    if (b.codes[static_cast<std::size_t>(i)] == 1) phic = b.phi[static_cast<std::size_t>(i)];
  GapForces q;
  float qfar = 0.0f;
  for (std::int32_t i = 0; i < b.nbr; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // The part of the axial force normal to the chord, seen in the plane of the brace under check.
    // An axial force of 100 at 30 degrees on the opposite side gives 100 * 0.5 * -1 = -50.
    const float qi = kvjbal.axial[k] * std::sin(b.theta[k]) * std::cos(b.phi[k] - phic);
    switch (b.codes[k]) {
      case 1: q.qcurr = qi; q.brace = b.braces[k]; q.theta = b.theta[k]; break;
      case 2: q.qnear2 = qi; q.brace2 = b.braces[k]; break;
      case 3: q.qnear3 = qi; q.brace3 = b.braces[k]; break;
      case 4: qfar += qi; break;
      default: break;
    }
  }
  JBALAN(q.qcurr, q.qnear2, q.qnear3, qfar, 0.0f, njt, jtnames, jper);
  bool kPresent = false, ktPresent = false;
  for (std::int32_t i = 0; i < njt; ++i) {
    const std::string_view n = jtnames[static_cast<std::size_t>(i)].trimmed();
    // The shares are percentages, so a K share of half a percent or less does not make this a K
    // joint, and the gap is then left alone.
    const bool big = jper[static_cast<std::size_t>(i)] > 0.5f;
    if (big && (n == "K" || n == "KTK" || n == "KTT")) kPresent = true;
    if (big && (n == "KTK" || n == "KTT")) ktPresent = true;
  }
  if (!kPresent) return;
  std::int32_t status = 0, joint = 0;
  bool geometry = false;
  // Entry 5 decides whether the gap is worked out from the geometry; below 2 the gap passed in is
  // kept and meets only the minimum control.
  if (gap[5] >= 2.0f) {
    geometry = true;
    status = GapFromGeometry(q, chord, ktPresent, gap, joint);
  }
  // Runs after a failed geometry search as well, when the gap is at zero, so the minimum can still
  // take effect.
  MinimumGap(gapctl, mingap, q.theta, gap);
  if (geometry && status < 0) ReportGap(q.brace, joint);
}

void BRCMOM(const JointBraces& b, std::span<const float> relpos, std::int32_t phase,
            std::int32_t recompute) {
  // Without recompute the forces must still be those JNTGEO left for this phase. This method
  // replaces signs by its own at the end, so a second call for the same phase needs recompute 1 to
  // see the real ones.
  if (recompute == 1) BraceForcesInPlane(b, phase);
  Kvjbal& j = kvjbal;
  const std::size_t nbr = static_cast<std::size_t>(std::clamp(b.nbr, 0, session::kMaxJointMembers));
  std::fill(j.ipFlag.begin(), j.ipFlag.end(), ' ');
  std::fill(j.opFlag.begin(), j.opFlag.end(), ' ');
  std::fill_n(j.ipFlag.begin(), nbr, 'B');
  std::fill_n(j.opFlag.begin(), nbr, 'B');
  // The value nbr stands for no brace under check; the method then returns with every flag 'B' and
  // the signs unchanged.
  std::size_t c = nbr;
  for (std::size_t i = 0; i < nbr; ++i)
    if (b.codes[i] == 1) c = i;
  if (c == nbr) return;
  j.ipFlag[c] = j.opFlag[c] = 'C';
  // Rounds the relative position to an end: 0.3 counts as end 0 and 0.7 as end 1.
  const auto endOf = [&](std::size_t i) { return std::lround(relpos[i]) == 0 ? 0 : 1; };
  for (std::size_t i = 0; i < nbr; ++i) {
    const std::int32_t code = b.codes[i];
    const bool near = code == 2 || code == 3;
    if (i == c || (!near && code != 4)) continue;
    if (near && j.inPlane[i] * j.inPlane[c] > 0.0f) j.ipFlag[i] = 'U';
    const float p = j.outPlane[c] * j.outPlane[i];
    const bool crossed = endOf(c) != endOf(i);
    if (near) {
      // When the two braces meet the joint with different ends, the comparison of out-of-plane
      // signs is reversed. Moments of 5 and -3 give p = -15, which is 'U' for different ends and
      // 'B' for equal ones.
      if ((crossed && p < 0.0f) || (!crossed && p > 0.0f)) j.opFlag[i] = 'U';
    } else {
      // For far braces the sign rule is the opposite of the near one, and a product of zero stays
      // 'U'.
      j.opFlag[i] = 'U';
      if ((crossed && p > 0.0f) || (!crossed && p < 0.0f)) j.opFlag[i] = 'B';
    }
  }
  // Signs may be dropped only here, after the loop above has compared them for the flags.
  j.inPlane[c] = std::fabs(j.inPlane[c]);
  j.outPlane[c] = std::fabs(j.outPlane[c]);
  for (std::size_t i = 0; i < nbr; ++i) {
    const std::int32_t code = b.codes[i];
    if (i == c) continue;
    if (code == 2 || code == 3) {
      // For near braces the sign now carries the flag: 7 becomes -7 for 'B' and stays 7 for 'U'.
      j.inPlane[i] = j.ipFlag[i] == 'B' ? -std::fabs(j.inPlane[i]) : std::fabs(j.inPlane[i]);
      j.outPlane[i] = j.opFlag[i] == 'B' ? -std::fabs(j.outPlane[i]) : std::fabs(j.outPlane[i]);
    } else if (code == 4) {
      // Far braces use the reverse, negative for 'U', and their in-plane moment keeps its original
      // sign.
      j.outPlane[i] = j.opFlag[i] == 'U' ? -std::fabs(j.outPlane[i]) : std::fabs(j.outPlane[i]);
    }
  }
}

}  // namespace kolvanter::checks
