// The frame the punching checks share: the brace in the member list, the
// per-phase forces of brace and chord, the chord stress of the chord
// factor and the result row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "kolvanter/src/checks/keptset.h"
#include "kolvanter/src/checks/punchx.h"
#include "kolvanter/src/session/kvpara.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// A section property of 0 gives a stress of 0 instead of a division by zero.
float PunchStress(float force, float prop) { return prop != 0.0f ? force / prop : 0.0f; }

}  // namespace

// The sign of l1 does not matter; a length below the tolerance counts as no overlap.
bool PunchFrame::Overlap() const { return std::fabs(l1) >= 1e-8f; }

PunchFrame PunchBegin(runs::PunchCall& c, std::string_view routine) {
  PunchFrame f;
  f.call = &c;
  // The clamp keeps the search and the spans below within the room for joint members, whatever
  // count the call holds.
  const std::size_t nbr = static_cast<std::size_t>(std::clamp(c.nbr, 0, session::kMaxJointMembers));
  const auto last = c.braces.begin() + static_cast<std::ptrdiff_t>(nbr);
  const auto it = std::find(c.braces.begin(), last, c.braceMember);
  // Must stand before the index is taken, since a failed search would leave k one past the last
  // member.
  if (c.braceMember <= 0 || it == last) notika::MSGSYS(routine);
  f.k = static_cast<std::size_t>(it - c.braces.begin());
  f.joint = JointBraces{static_cast<std::int32_t>(nbr), std::span<const std::int32_t>(c.braces).first(nbr),
                        std::span<const std::int32_t>(c.codes).first(nbr),
                        std::span<const float>(c.phi).first(nbr), std::span<const float>(c.theta).first(nbr),
                        std::span<const float>(c.psi).first(nbr)};
  // The chord members close the list; the braces are the rest.
  const auto braces = std::count_if(c.braces.begin(), last, [&](std::int32_t m) {
    return m != c.chordMember && (c.chord2 <= 0 || m != c.chord2);
  });
  // Reclassifying needs at least two braces. A list of four members with both chord members among
  // them leaves two; with one brace the call's own shares serve for all phases.
  f.loadpath = strlib::EqualFixed(c.jdf.view(), "LOADPATH") && braces > 1;
  f.njt = std::clamp(c.ntyp, 0, runs::kJntTypes);
  f.names = c.types;
  // The frame works on its own copy, so the call's shares stay unchanged until PunchEnd.
  f.shares = c.shares;
  f.g = c.gap[0];
  f.tw = c.gap[1];
  f.l1 = c.gap[2];
  f.len = c.gap[3];
  f.l2 = c.gap[4];
  // An overlap is checked with a negative gap.
  if (f.l1 > 0.0f && f.g > 0.0f) f.g = -f.g;
  // Kept from one brace end and load case to the next while the settings
  // stay as they were read.
  static constexpr std::array<KeptKey, 1> kKeys{{{"GEOMETRY VALIDITY"}}};
  std::array<std::int32_t, 1> validity{f.validity};
  ReadKeptSettings(keptSettingsArea.punch, kKeys, validity, {});
  f.validity = validity[0];
  // Clears the label of an earlier check before this one can set its own.
  PunchFlag(c, "");
  return f;
}

PunchPhase PunchForces(PunchFrame& f, std::int32_t p, float area, float z) {
  runs::PunchCall& c = *f.call;
  // Comes before the forces so that the caller finds the shares and gap of this phase in the frame
  // when it asks for the strength factors.
  if (f.loadpath) {
    JNTGEO(f.joint, c.chordMember, p, f.njt, f.names, c.gap, c.gapControl.view(), c.minGap, f.shares,
           false);
    // When this does not hold, the frame keeps the gap values it had from PunchBegin or an earlier
    // phase.
    if (c.gap[5] >= 2.0f) {
      f.g = c.gap[0];
      f.tw = c.gap[1];
      f.l1 = c.gap[2];
      f.len = c.gap[3];
      f.l2 = c.gap[4];
    }
  }
  PunchPhase ph;
  std::array<float, 6> v{};
  BRCPHF(c.braceMember, p, v);
  ROTFRC(f.Rot(), v);
  ph.n = v[0];
  ph.mip = v[4];
  ph.mop = v[5];
  // Both sides are divided by the same area and modulus, those the caller passed, and turned by
  // the angle of this brace's plane.
  const auto chordSide = [&](std::int32_t member, std::array<float, 3>& s) {
    std::array<float, 6> w{};
    BRCPHF(member, p, w);
    ROTFRC(c.psi[f.k], w);
    s = {PunchStress(w[0], area), PunchStress(w[4], z), PunchStress(w[5], z)};
  };
  chordSide(c.chordMember, ph.a);
  ph.hasB = c.chord2 > 0;
  if (ph.hasB) chordSide(c.chord2, ph.b);
  return ph;
}

float PunchChordStress(const PunchPhase& ph) {
  const auto side = [](const std::array<float, 3>& s, float& f, float& net) {
    const float bend = std::sqrt(s[1] * s[1] + s[2] * s[2]);
    f = std::sqrt(s[0] * s[0] + bend * bend);
    // Positive only when the axial tension exceeds the resultant bending stress. Axial -100 with
    // bending 50 gives f = 111.8 and a net stress of -150.
    net = s[0] - bend;
  };
  // The start value sb = 1 makes a missing second side count as in tension, so the result is then
  // 0 or the stress of side A.
  float fa = 0.0f, sa = 0.0f, fb = 0.0f, sb = 1.0f;
  side(ph.a, fa, sa);
  if (ph.hasB) side(ph.b, fb, sb);
  const bool ta = sa > 0.0f, tb = sb > 0.0f;
  if (ta && tb) return 0.0f;
  if (ta) return fb;
  if (tb) return fa;
  return std::max(fa, fb);
}

float PunchQf(float lambda, float gamma, float a) {
  // With lambda = 0.030, gamma = 20 and a = 0.5 this is 1 - 0.15 = 0.85. At a = 1.5 it would be
  // -0.35, and the small positive value returned instead keeps a capacity from turning zero or
  // negative.
  const float q = 1.0f - lambda * gamma * a * a;
  return q <= 0.0f ? 0.0001f : q;
}

float PunchModeCode(std::string_view jdf, bool overlap) {
  if (strlib::EqualFixed(jdf, "MANUAL")) return 1.0f;
  if (strlib::EqualFixed(jdf, "GEOMETRY")) return 2.0f;
  if (strlib::EqualFixed(jdf, "LOADPATH")) return 3.0f;
  if (overlap && strlib::EqualFixed(jdf, "OVERLAP")) return 4.0f;
  return 0.0f;
}

void PunchPutRow(runs::PunchCall& c, std::span<const float> v, std::span<const int> at) {
  const std::size_t n = std::min<std::size_t>(v.size(), session::kMaxResults);
  for (std::size_t i = 0; i < n; ++i) {
    c.res[i] = v[i];
    // Value 9 (i = 8) falls on 21 and value 24 (i = 23) on 38. A list that is not empty must have
    // an entry for each value stored.
    const int pos = at.empty() ? static_cast<int>((i / 8 + 1) * 10 + i % 8 + 1) : at[i];
    c.ipf[2 * i] = pos / 10;
    c.ipf[2 * i + 1] = pos % 10;
  }
  c.nres = static_cast<std::int32_t>(n);
}

void PunchFlag(runs::PunchCall& c, std::string_view flag) {
  strlib::AssignPadded(std::span<char>(c.msg.c.data(), 8), flag);
}

float PunchRatio(float num, float den) {
  // The sign of the load is kept, so callers square the ratio or take its absolute value.
  if (den > 0.0f) return num / den;
  return num > 0.0f ? 999.0f : 0.0f;
}

bool PunchKept::Take(float u1, std::int32_t p, const PunchFrame& f) {
  // Written this way round so that a usage that is not a number is refused as well; on a tie the
  // earlier phase stays.
  if (!(u1 > u)) return false;
  u = u1;
  phase = p;
  shares = f.shares;
  return true;
}

void PunchEnd(PunchFrame& f, const PunchKept& kept, float uf) {
  runs::PunchCall& c = *f.call;
  // Only the types in use are written back, and nothing when no phase was kept. The usage is
  // passed separately because a check may report more than the kept one, as the NORSOK check does
  // with its validity penalty.
  if (kept.u >= 0.0f) std::copy_n(kept.shares.begin(), f.njt, c.shares.begin());
  c.iphase = kept.phase;
  c.uf = uf;
}

}  // namespace kolvanter::checks
