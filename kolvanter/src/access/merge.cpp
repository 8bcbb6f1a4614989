// Joint merging: one physical tubular joint that the analysis model split
// into several joints along the chord is made one again.  MRGSEL chooses
// the joints that may go into a master joint, MRGJNT moves their braces
// and basic members to the master.
//
// What must hold after a merge: a moved member's end lies where it lay
// before (master coordinates plus its new eccentricity equal the old
// joint's coordinates plus its old eccentricity); every member lists as
// its end joints only joints whose member lists hold it; no member list
// grows past its room.  The merged joints stay in the model with the
// members that still end there, their chords first.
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
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/access/selx.h"
#include "kolvanter/src/session/kvmsg.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::access {

namespace {

struct Fields {
  dbx::Fld xyz = dbx::Resolve("JNT.XYZ"), mem = dbx::Resolve("JNT.MEM"), me2 = dbx::Resolve("JNT.ME2"),
           cho = dbx::Resolve("JNT.CHO"), ch2 = dbx::Resolve("JNT.CH2"), nam = dbx::Resolve("JNT.NAM"),
           txt = dbx::Resolve("JNT.TXT"), mjnt = dbx::Resolve("MEM.JNT"), mcho = dbx::Resolve("MEM.CHO"),
           mecc = dbx::Resolve("MEM.ECC"), msec = dbx::Resolve("MEM.SEC"), enm = dbx::Resolve("ECC.NUM"),
           evec = dbx::Resolve("ECC.VEC");
};

using Vec3 = std::array<float, 3>;

Vec3 Point(const Fields& f, std::int32_t j) {
  const auto v = dbx::GetReals(f.xyz, j, 3);
  Vec3 p{};
  std::copy_n(v.begin(), std::min<std::size_t>(3, v.size()), p.begin());
  return p;
}

// A member's two ends or a joint's chord pair, -1 for any not stored.
std::array<std::int32_t, 2> Two(const dbx::Fld& f, std::int32_t rec) { return dbx::GetPair(f, rec, -1); }

// Whether member M has joint J at one of its ends.
bool EndsAt(const Fields& f, std::int32_t m, std::int32_t j) {
  const auto e = Two(f.mjnt, m);
  return e[0] == j || e[1] == j;
}
// The other end of member M from joint J; -1 when J is at neither end.
std::int32_t OtherEnd(const Fields& f, std::int32_t m, std::int32_t j) {
  const auto e = Two(f.mjnt, m);
  return e[0] == j ? e[1] : e[1] == j ? e[0] : -1;
}

// The entries of a joint's list that hold a member.
std::vector<std::int32_t> Used(const std::vector<std::int32_t>& list) {
  std::vector<std::int32_t> v;
  for (std::int32_t m : list)
    if (m > 0) v.push_back(m);
  return v;
}

// The number of values the list field of joint J has room for.
std::int32_t Room(const dbx::Fld& f, std::int32_t j) {
  std::int32_t cap = 0, n = 0, c1 = 0, c2 = 0;
  ds::DSFLDL(f.tab, j, f.fld, cap, n, c1, c2);
  return std::clamp(cap, 0, session::kMaxJointMembers);
}

// LIST with M in its first empty slot, or after its last entry.
void Enter(std::vector<std::int32_t>& list, std::int32_t m) {
  const auto slot = std::find_if(list.begin(), list.end(), [](std::int32_t x) { return x <= 0; });
  if (slot != list.end()) *slot = m;
  else list.push_back(m);
}

void PutList(const dbx::Fld& f, std::int32_t j, std::vector<std::int32_t> list) {
  if (list.empty()) list.push_back(-1);
  std::int32_t n = static_cast<std::int32_t>(list.size());
  ds::DSIA01(ds::JPUT, f.tab, j, f.fld, list, n, n);
}

// A joint's list after a merge: its pair first, then the members that still
// end at it, the rest of its slots empty.
std::vector<std::int32_t> Kept(const Fields& f, std::int32_t j, const std::vector<std::int32_t>& old,
                               std::array<std::int32_t, 2> pair) {
  std::vector<std::int32_t> keep;
  for (std::int32_t m : pair)
    if (m > 0 && std::find(old.begin(), old.end(), m) != old.end()) keep.push_back(m);
  for (std::int32_t m : old)
    if (m > 0 && std::find(keep.begin(), keep.end(), m) == keep.end() && EndsAt(f, m, j) &&
        m != pair[0] && m != pair[1])
      keep.push_back(m);
  std::vector<std::int32_t> list(std::max(old.size(), keep.size()), -1);
  std::copy(keep.begin(), keep.end(), list.begin());
  return list;
}

// A new eccentricity record for member M at its end at joint J, moved to
// MASTER: the old vector there plus the offset of J from the master, under
// the lowest number no record uses.  False when the record was refused.
bool MoveEnd(const Fields& f, std::int32_t m, std::int32_t j, std::int32_t master, const Vec3& offset) {
  auto ends = Two(f.mjnt, m);
  const std::size_t e = ends[0] == j ? 0 : 1;
  auto nums = Two(f.mecc, m);
  Vec3 v = offset;
  if (nums[e] > 0) {
    const std::int32_t rec = dbx::FindByNumber(f.enm, nums[e]);
    if (rec > 0) {
      const auto old = dbx::GetReals(f.evec, rec, 3);
      for (std::size_t k = 0; k < 3 && k < old.size(); ++k) v[k] += old[k];
    }
  }
  std::int32_t number = 1;
  while (dbx::FindByNumber(f.enm, number) > 0) ++number;
  const std::int32_t sizes[] = {3}, fields[] = {f.evec.fld};
  std::int32_t rec = -1, st = 0;
  ds::DERECV(f.evec.tab, 1, sizes, fields, rec, st);
  if (st != 0 || rec <= 0) return false;
  dbx::PutInt(f.enm, rec, number);
  std::int32_t n = 3;
  ds::DSRA01(ds::JPUT, f.evec.tab, rec, f.evec.fld, v, 3, n);
  // The member changes only once its new eccentricity exists.
  ends[e] = master;
  dbx::PutPair(f.mjnt, m, ends);
  nums[e] = number;
  dbx::PutPair(f.mecc, m, nums);
  return true;
}

}  // namespace

void MRGSEL(std::int32_t master, float maxDistance, std::span<std::int32_t> joints, std::int32_t& count) {
  count = 0;
  const Fields f;
  const Vec3 p0 = Point(f, master);
  const auto pair = Two(f.ch2, master);
  if (pair[0] <= 0) {
    notika::MSGPUT("The master joint must have at least on brace connected");
    notika::MSGUSE(1);
    return;
  }
  const std::int32_t chord = pair[0];
  const auto secs = dbx::GetTexts(f.msec, chord, session::kMaxSegments + 2, 8);
  const std::string sec = secs.empty() ? std::string(8, ' ')
                          : Two(f.mjnt, chord)[0] == master ? secs.front()
                                                            : secs.back();
  std::int32_t dir = 0, adr = -1, ires = 0;
  KGCADR("SEC", sec, dir, adr, ires);
  if (adr <= 0 || ires == -2) {
    notika::MSGPUT("Chord (Can) section not found.");
    notika::MSGUSE(2);
    return;
  }
  std::array<float, session::kVectorLength> geo{};
  std::string type(8, ' ');
  std::int32_t ng = 0;
  GTSARR("GEO", adr, dir, type, geo, ng);
  float fraction = 2.0f;
  setlb::DAGERC("MERGE FRACTION", fraction);
  const float reach = geo[1] * std::fabs(fraction);
  const std::size_t room = std::min<std::size_t>(joints.size(), session::kMaxJointMembers);
  std::vector<std::int32_t> chosen;
  const long mode = std::lround(maxDistance);
  if (mode == -99 || mode == -999) {
    // Check the caller's joints against the chord line.
    const Vec3 pf = Point(f, OtherEnd(f, chord, master) > 0 ? OtherEnd(f, chord, master) : master);
    for (std::size_t i = 0; i < room && joints[i] >= 1; ++i) {
      const std::int32_t j = joints[i];
      if (ds::DSRECX(j, f.xyz.tab) == 0) continue;
      const Vec3 pj = Point(f, j);
      const std::string name = dbx::GetText(f.nam, j, 8);
      if (veklib::MTDIST(3, pj, p0) > reach) {
        session::Say("Skipping joint $$$$$$$$. Max distance from master exceeded.", name);
        continue;
      }
      const float a = VECANG(p0, pf, pj);
      if (!(a < 5.0f || a > 175.0f)) {
        session::Say("Skipping joint $$$$$$$$. Outside chord / aligned chord.", name);
        continue;
      }
      chosen.push_back(j);
    }
  } else {
    // Walk along the chord and along the aligned member, away from the master.
    for (std::int32_t start : pair) {
      std::int32_t cur = start, from = master;
      while (cur > 0 && chosen.size() < room) {
        const std::int32_t j = OtherEnd(f, cur, from);
        // A walk that comes round to a joint it has seen ends there.
        if (j <= 0 || j == master || std::find(chosen.begin(), chosen.end(), j) != chosen.end()) break;
        const float d = veklib::MTDIST(3, Point(f, j), p0);
        if (d > maxDistance || d > reach) break;
        chosen.push_back(j);
        const auto jp = Two(f.ch2, j);
        std::array<std::int32_t, 2> next = jp;
        if (jp[0] <= 0) {
          const auto basic = Used(dbx::GetInts(f.me2, j, session::kMaxJointMembers));
          if (basic.size() > 2) break;
          next = {basic.size() > 0 ? basic[0] : -1, basic.size() > 1 ? basic[1] : -1};
        }
        const std::int32_t was = cur;
        cur = next[0] == was ? next[1] : next[1] == was ? next[0] : -1;
        if (cur == was) break;
        from = j;
      }
    }
  }
  std::fill(joints.begin(), joints.begin() + static_cast<std::ptrdiff_t>(room), -1);
  std::copy(chosen.begin(), chosen.end(), joints.begin());
  count = static_cast<std::int32_t>(chosen.size());
}

void MRGJNT(std::string_view name, std::string_view text, std::int32_t master, std::int32_t count,
            std::span<const std::int32_t> joints, std::span<std::int32_t> counts, std::int32_t& status) {
  status = 0;
  counts[0] = counts[1] = 0;
  const Fields f;
  strlib::FText<8> nm(name);
  strlib::TXTFMT(nm.span(), "Right");
  if (strlib::UsedLen(nm.view()) > 0) {
    const std::int32_t other = dbx::FindByName(f.nam, nm.view());
    if (other > 0 && other != master) {
      // Two joints of one name could no longer be told apart.
      notika::MSGPUT("Joint $$$$$$$$ already exists; the master keeps its name.");
      notika::MSGFTX(nm.view());
      notika::MSGUSE(1);
    } else {
      dbx::PutText(f.nam, master, nm.view(), 8);
    }
  }
  dbx::PutText(f.txt, master, text, 72);
  const std::int32_t masterChord = Two(f.cho, master)[0];
  const Vec3 p0 = Point(f, master);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), joints.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t j = joints[i];
    if (j <= 0 || j == master) continue;
    std::vector<std::int32_t> mlist = dbx::GetInts(f.mem, master, session::kMaxJointMembers),
                              m2 = dbx::GetInts(f.me2, master, session::kMaxJointMembers);
    const Vec3 pj = Point(f, j);
    const auto cho = Two(f.cho, j), ch2 = Two(f.ch2, j);
    const std::vector<std::int32_t> jlist = dbx::GetInts(f.mem, j, session::kMaxJointMembers),
                                    j2 = dbx::GetInts(f.me2, j, session::kMaxJointMembers);
    // What will move: the braces of J's list, and its basic members other
    // than its chord pair; a member whose other end is the master stays.
    std::vector<std::int32_t> braces, basic;
    if (cho[0] > 0) {
      for (std::int32_t m : Used(jlist))
        if (m != cho[0] && m != cho[1] && EndsAt(f, m, j) && !EndsAt(f, m, master) &&
            std::find(braces.begin(), braces.end(), m) == braces.end())
          braces.push_back(m);
      for (std::int32_t m : Used(j2))
        if (m != ch2[0] && m != ch2[1] && EndsAt(f, m, j) &&
            std::find(basic.begin(), basic.end(), m) == basic.end())
          basic.push_back(m);
    }
    std::int32_t newBasic = 0;
    for (std::int32_t m : basic) newBasic += std::find(m2.begin(), m2.end(), m) == m2.end() ? 1 : 0;
    if (static_cast<std::int32_t>(Used(mlist).size() + braces.size()) > Room(f.mem, master) ||
        static_cast<std::int32_t>(Used(m2).size()) + newBasic > Room(f.me2, master)) {
      status = -2;
      return;
    }
    ++counts[0];
    if (cho[0] <= 0) continue;  // a joint without a chord stays as it is
    const Vec3 offset = {pj[0] - p0[0], pj[1] - p0[1], pj[2] - p0[2]};
    bool refused = false;
    for (std::int32_t m : braces) {
      if (!MoveEnd(f, m, j, master, offset)) {
        refused = true;
        break;
      }
      Enter(mlist, m);
      ++counts[1];
      auto mc = Two(f.mcho, m);
      mc[Two(f.mjnt, m)[0] == master ? 0 : 1] = masterChord;
      dbx::PutPair(f.mcho, m, mc);
    }
    for (std::int32_t m : basic) {
      if (refused) break;
      // A member moved with the braces already ends at the master.
      if (!EndsAt(f, m, master) && !MoveEnd(f, m, j, master, offset)) {
        refused = true;
        break;
      }
      if (std::find(m2.begin(), m2.end(), m) == m2.end()) Enter(m2, m);
    }
    // Both joints' lists say what has moved, also when a refusal cut it short.
    PutList(f.mem, j, Kept(f, j, jlist, cho));
    PutList(f.mem, master, mlist);
    PutList(f.me2, j, Kept(f, j, j2, ch2));
    PutList(f.me2, master, m2);
    if (refused) {
      status = -3;
      return;
    }
  }
}

}  // namespace kolvanter::access
