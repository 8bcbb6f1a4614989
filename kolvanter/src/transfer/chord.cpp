// The chord and brace step of a superelement's transfer: at every joint
// the largest tubular member is the chord (of equal ones, of a pair that
// continues through the joint, the one that points lowest); the member
// that continues it on the other side is the aligned member, members at an
// angle to it are braces that meet it, and members lying along it lose.
// Free ends and straight joints of two members are marked, and joints
// that no beam member reached are deleted.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/transfer/transfer.h"
#include "kolvanter/src/transfer/trxtools.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"

namespace kolvanter::transfer {

namespace {

// What GTMEND reports for a member at a joint: the 1-based member end that sits there, the
// position of that end along the member, and an error code. Callers use end and rel after finding
// err zero.
struct EndOf {
  std::int32_t end = 0;
  float rel = 0.0f;
  std::int32_t err = 0;
};
EndOf End(std::int32_t m, std::int32_t j) {
  EndOf e;
  access::GTMEND(m, j, e.end, e.rel, e.err);
  return e;
}

// MEM.STA holds one code per member end, and this step writes 1 for the chord, 2 for a brace, -2
// for a member lying along the chord, -3 for a free end and 0 at a straight joint. The pair is
// read, changed at one place and stored again, so the code of the other end survives; an absent
// entry is stored as -1. An end number other than 1 or 2 is ignored.
void SetStatus(const dbx::Fld& sta, std::int32_t m, std::int32_t end, std::int32_t value) {
  if (end < 1 || end > 2) return;
  std::vector<std::int32_t> s = dbx::GetInts(sta, m, 2);
  s.resize(2, -1);
  s[static_cast<std::size_t>(end - 1)] = value;
  trx::PutInts(sta, m, s);
}

float Cosine(std::int32_t a, std::int32_t b, std::int32_t j) {
  float c = 0.0f;
  access::GTMANG(a, b, j, c);
  return c;
}

}  // namespace

// A joint takes the first route that fits: single member, straight pair, no member, then the
// choice among tubes. The order matters, because the first three end with continue and the chord
// choice relies on at least one positive member number.
void KVCCHO(std::int32_t& status) {
  status = 0;
  notika::MSGPUT("Assigning CHORD and BRACE members.... Please wait");
  notika::MSGPUT(" ");
  notika::MSGUSE(0);
  auto r = [](std::string_view n) { return dbx::Resolve(n); };
  const dbx::Fld jkey = r("JNT.KEY"), jmem = r("JNT.MEM"), jxyz = r("JNT.XYZ"), jtyp = r("JNT.TYP"),
                 jcho = r("JNT.CHO"), jch2 = r("JNT.CH2"), mjnt = r("MEM.JNT"), msta = r("MEM.STA"),
                 mcho = r("MEM.CHO");
  // This cosine is used with both signs: at or above c two members point the same way from the
  // joint, at or below -c they continue each other, and in between they meet at an angle.
  const float c = trx::BraceToleranceCosine();
  const float eps = numlb::SMCONS(4);
  // chords also counts aligned members that SETCHO accepts, so it can exceed the number of joints;
  // withChord rises once per joint that gets a chord.
  std::int32_t searched = 0, chords = 0, braces = 0, withChord = 0, deleted = 0, straight = 0;
  trx::JointWalk walk = trx::StartJointWalk(jkey);
  std::int32_t joint = 0;
  while (trx::NextJoint(walk, joint)) {
    ++searched;
    const std::vector<std::int32_t> list = dbx::GetInts(jmem, joint, session::kMaxJointMembers);
    const std::size_t n = list.size();
    if (n == 1 && list[0] > 0) {
      dbx::PutInt(jtyp, joint, 0);
      const EndOf e = End(list[0], joint);
      if (e.err == 0) SetStatus(msta, list[0], e.end, -3);
      status = e.err;
      continue;
    }
    if (n == 2 && list[0] > 0 && list[1] > 0 && Cosine(list[0], list[1], joint) <= -c) {
      dbx::PutInt(jtyp, joint, 3);
      for (std::int32_t m : list) {
        const EndOf e = End(m, joint);
        if (e.err == 0) SetStatus(msta, m, e.end, 0);
      }
      ++straight;
      continue;
    }
    // An empty list passes this test too, as does one holding just zero or negative entries.
    if (std::none_of(list.begin(), list.end(), [](std::int32_t m) { return m > 0; })) {
      // Reached by no beam member.
      ds::DSRECD(jkey.tab, joint);
      ++deleted;
      continue;
    }
    // The tubular ends and the largest of them.
    struct Cand {
      std::int32_t mem, end;
      float d, t;
    };
    std::vector<Cand> tubes;
    for (std::int32_t m : list) {
      if (m <= 0) continue;
      const EndOf e = End(m, joint);
      status = e.err;
      if (e.err != 0) continue;  // listed but not connected: no part in the choice
      // An end competes only while its stored status is 0; one that already carries another code
      // is neither chosen nor changed below.
      const auto s = dbx::GetInts(msta, m, 2);
      if (static_cast<std::size_t>(e.end) > s.size() || s[static_cast<std::size_t>(e.end - 1)] != 0)
        continue;
      std::array<float, 20> geo{};
      const std::array<float, 1> at = {e.rel};
      std::int32_t nout = 20, gst = 0;
      // The section is read at the member's own end at this joint, since it may differ along the
      // member. In the result geo[1] is the outer diameter and geo[2] the wall.
      access::KGTMRM("GEO", m, 1, at, nout, geo, gst);
      tubes.push_back({m, e.end, geo[1], geo[2]});
    }
    if (tubes.empty()) continue;
    float dmax = 0.0f, tmax = 0.0f;
    std::int32_t chord = -1;
    for (const Cand& t : tubes) {
      // Diameters within eps of each other are equal; the wall decides.
      const bool sameD = std::fabs(t.d - dmax) < eps * dmax;
      // With dmax 1.0 and an eps of 0.001, a tube of 1.0005 replaces the current one only if its
      // wall is thicker, while one of 1.002 wins whatever its wall.
      if (chord < 0 || (t.d > dmax && !sameD) || (sameD && t.t > tmax)) {
        dmax = t.d;
        tmax = t.t;
        chord = t.mem;
      }
    }
    std::vector<Cand> cands;
    for (const Cand& t : tubes)
      if (std::fabs(t.d - dmax) <= eps * dmax && std::fabs(t.t - tmax) <= eps * tmax)
        cands.push_back(t);
    if (cands.size() >= 2) {
      const std::vector<float> p0 = dbx::GetReals(jxyz, joint, 3);
      // Signed squares of the unit direction away from the joint, so lower means pointing more to
      // the negative axes. The factors rank z before y before x: straight down gives -1.02, along
      // negative x gives -1, so a vertical pair beats a horizontal one. Without a usable far
      // joint, or at zero length, the weight is 0.
      auto weight = [&](std::int32_t m) {
        const auto jj = dbx::GetInts(mjnt, m, 2);
        const std::int32_t far = jj.size() == 2 ? (jj[0] == joint ? jj[1] : jj[0]) : -1;
        const std::vector<float> p1 = far > 0 ? dbx::GetReals(jxyz, far, 3) : p0;
        std::array<float, 3> u{};
        for (std::size_t i = 0; i < 3 && i < p1.size() && i < p0.size(); ++i) u[i] = p1[i] - p0[i];
        const float len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (len > 0.0f)
          for (float& x : u) x /= len;
        return u[0] * std::fabs(u[0]) + 1.01f * u[1] * std::fabs(u[1]) + 1.02f * u[2] * std::fabs(u[2]);
      };
      bool taken = false;
      float current = 0.0f;
      for (const Cand& a : cands)
        for (const Cand& b : cands) {
          // Only two equally large tubes that continue each other can change the chord; if no such
          // pair exists, the one found by the size scan stands.
          if (a.mem == b.mem || Cosine(a.mem, b.mem, joint) > -c) continue;
          const float wa = weight(a.mem), wb = weight(b.mem);
          // A later pair must hold a strictly lower member than the best so far, so the same pair
          // met in reverse order changes nothing.
          if (taken && !(wb < current || wa < current)) continue;
          taken = true;
          chord = wb <= wa ? b.mem : a.mem;
          current = std::min(wa, wb);
        }
    }
    // The assignment.
    std::int32_t best = 0, flag = 0;
    // Declared outside the member loop and reset for each joint, so whatever SETCHO leaves here
    // for one aligned member is passed on with the next.
    float bestD = 0.0f, bestT = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::int32_t m = list[i];
      const auto it = std::find_if(tubes.begin(), tubes.end(), [&](const Cand& t) { return t.mem == m; });
      if (m <= 0 || it == tubes.end()) continue;
      if (m == chord) {
        SetStatus(msta, m, it->end, 1);
        // Only the first entry is replaced; the second keeps its stored value, or becomes -1 when
        // absent, and JNT.CH2 receives the same pair.
        std::vector<std::int32_t> jc = dbx::GetInts(jcho, joint, 2);
        jc.resize(2, -1);
        jc[0] = chord;
        trx::PutInts(jcho, joint, jc);
        trx::PutInts(jch2, joint, jc);
        ++chords;
        ++withChord;
        continue;
      }
      // Taking c as 0.99, a member at cosine 1 lies along the chord and loses, one at 0 is a
      // brace, and one at -1 is the continuation handed to SETCHO.
      const float cs = Cosine(chord, m, joint);
      if (cs >= c) {
        SetStatus(msta, m, it->end, -2);
      } else if (cs > -c) {
        SetStatus(msta, m, it->end, 2);
        // The chord is recorded at the brace's end at this joint, so a brace between two chords
        // keeps a separate chord for its other end.
        std::vector<std::int32_t> mc = dbx::GetInts(mcho, m, 2);
        mc.resize(2, -1);
        mc[static_cast<std::size_t>(it->end - 1)] = chord;
        trx::PutInts(mcho, m, mc);
        ++braces;
      } else {
        std::int32_t sst = 0;
        access::SETCHO(joint, list, static_cast<std::int32_t>(i + 1), it->end, best, bestD, bestT, sst, flag);
        if (sst == 1) ++chords;
      }
    }
  }
  if (chords == 0) {
    notika::MSGPUT("Superelement consists entirely of non-tubular");
    notika::MSGPUT("members. Chords/braces may only be assigned to");
    notika::MSGPUT("tubular connections. No assignments possible");
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
  } else {
    // The last row is the remainder, so free ends, straight joints and deleted joints count in it:
    // of 10 joints searched with 4 given a chord, it shows 6.
    const std::pair<const char*, std::int32_t> rows[] = {
        {"Number of joints searched ........... :$$$$$$$", searched},
        {"Number of joint chord assignments.... :$$$$$$$", chords},
        {"Number of joint brace assignments.... :$$$$$$$", braces},
        {"Number of joints without brace members:$$$$$$$", straight},
        {"Number of joints with no assignments. :$$$$$$$", searched - withChord},
    };
    for (const auto& [text, value] : rows) {
      notika::MSGPUT(text);
      notika::MSGFIN(value);
    }
    notika::MSGPUT(" ");
    notika::MSGUSE(0);
  }
  trx::ReportDeletedJoints(deleted);
}

}  // namespace kolvanter::transfer
