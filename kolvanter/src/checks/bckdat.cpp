// The buckling chain of a member and the member data the buckling-length
// analysis reads: name, material, tube dimensions, the axial force at a
// position and phase, the load case's name, the characteristic capacity
// of a restraining column, and the buckling-length dump.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ds/settings/setlb.h"
#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/session/kvunit.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

// The first name of a member's name-list field KEY.
std::string FirstName(std::string_view key, std::int32_t imem) {
  // Falls back to eight blanks when the list is empty, so the caller still gets a fixed-width name
  // to look up.
  const auto names = dbx::GetTexts(dbx::Resolve(key), imem, 1, 8);
  return names.empty() ? std::string(8, ' ') : names.front();
}

}  // namespace

bool BucklingDumpOn() { return strlib::IsTrue(session::kvunit.dump1); }

void BucklingDumpLine(std::string_view text) { platform::fio::WriteLine(session::kvunit.scratch2, text); }

std::string GTMNML(std::int32_t imem) {
  std::string name = dbx::GetText(dbx::Resolve("MEM.NAM"), imem, 8);
  std::span<char> s(name);
  access::ADJLFT(s);
  return name;
}

// The values are reordered from the stored record: entries 0, 4, 2 and 1 become results 0 to 3. A
// material without a positive address leaves the zeroed buffer untouched, so the result is then
// four zeros.
std::array<float, 4> GTMMAT(std::int32_t imem) {
  std::int32_t idir = 0, iadr = -1, ires = 0, n = 0;
  access::KGCADR("MAT", FirstName("MEM.MAT", imem), idir, iadr, ires);
  std::array<float, 20> v{};
  std::string type(8, ' ');
  if (iadr > 0) access::GTSARR("MAT", iadr, idir, type, v, n);
  return {v[0], v[4], v[2], v[1]};
}

// D and T are assigned only when a GPIPE section was found. A section without a positive address
// takes the same exit as a wrong type: message, -10, and the caller's D and T unchanged.
std::int32_t GTPIPE(std::int32_t imem, float& d, float& t) {
  std::int32_t idir = 0, iadr = -1, ires = 0, n = 0;
  access::KGCADR("SEC", FirstName("MEM.SEC", imem), idir, iadr, ires);
  std::array<float, 20> v{};
  std::string type(8, ' ');
  if (iadr > 0) access::GTSARR("GEO", iadr, idir, type, v, n);
  if (iadr > 0 && strlib::EqualFixed(type, "GPIPE")) {
    d = v[1];
    t = v[2];
    return 0;
  }
  notika::MSGPUT("Buckling lengths. Member $$$$$$$$ is not a PIPE");
  notika::MSGFTX(GTMNML(imem));
  notika::MSGUSE(2);
  return -10;
}

float AXFPHS(std::int32_t imem, float p, std::int32_t ires, int iphase) {
  const std::array<float, 1> rel = {p};
  std::array<std::int32_t, 1> ielem{};
  std::array<float, 1> xi{};
  access::KVMPOS(imem, 1, rel, ielem, xi);
  std::int32_t ical = 0, kind = 0, st = 0;
  std::string name(12, ' ');
  std::array<float, 6> rf{};
  std::array<float, 12> cf{};
  access::KVGRES(1, ielem, xi, imem, ires, ical, kind, name, rf, cf, st);
  std::array<float, session::kMaxPhases> angles{};
  std::int32_t n = 0, ast = 0;
  setlb::DAGERA("PHASE ANGLES", session::kMaxPhases, 1, n, angles, ast);
  std::array<float, 6> values{}, params{};
  // Phases count from 1 while the angles count from 0, so phase 2 uses angles[1]. A phase outside
  // 1..n is evaluated at angle 0.
  params[0] = iphase >= 1 && iphase <= n ? angles[static_cast<std::size_t>(iphase - 1)] : 0.0f;
  stress::PRIALT("Onephase", kind, rf, cf, values, params);
  return values[0];
}

std::string GTRNAM(std::int32_t ires) {
  // The guard stays in scope until the text has been read, so the lookup runs with the setting 1.
  dbx::DirGuard guard;
  guard.set(1);
  return dbx::GetText(dbx::Resolve("RES.NAM"), ires, 8);
}

float CHRCAP(float e, float l, float i, float a, float fy) {
  // Euler stress of a pin-ended column, pi^2 E I / (L^2 A); the slenderness below is sqrt(fy /
  // se).
  const float se = numlb::kPiSingle * numlb::kPiSingle * e * i / (l * l * a);
  const float lam = fy > 0.0f ? std::sqrt(fy / se) : 0.0f;
  const float l2 = lam * lam;
  // Covers a yield stress of zero or less and avoids dividing by zero in chi.
  if (l2 <= 0.0f) return 0.0f;
  const float phi = 1.0f + 0.21f * (lam - 0.2f) + l2;
  const float chi = (phi - std::sqrt(phi * phi - 4.0f * l2)) / (2.0f * l2);
  // For lam = 1, phi is 2.168 and chi about 0.666. At lam = 0.2 chi is exactly 1, and below that
  // it exceeds 1, so the minimum holds the capacity at yield.
  return std::min(chi * fy, fy);
}

std::int32_t BCKDAT(std::int32_t imem, BucklingChain& chain) {
  chain = BucklingChain{};
  const dbx::Fld jnt = dbx::Resolve("MEM.JNT"), xyz = dbx::Resolve("JNT.XYZ");
  if (!jnt.ok() || !xyz.ok()) return -1;
  std::array<std::int32_t, session::kMaxSegments> ids{}, adrs{}, segs{};
  std::array<float, session::kMaxSegments + 1> lens{}, rel{};
  std::int32_t n = 0, na = 0;
  access::GTELEN(imem, "BY-ELE", n, ids, lens, rel, segs);
  // The second call reuses lens, rel and segs, so the lengths read in the loop are those of this
  // call; ids and adrs stay separate.
  access::GTELEN(imem, "BY-ADR", na, adrs, lens, rel, segs);
  n = std::clamp(n, 0, session::kMaxSegments);
  chain.n = n;
  const auto ends = dbx::GetPair(jnt, imem, 0);
  const std::int32_t first = ends[0], last = ends[1];
  float total = 0.0f;
  for (int i = 0; i < n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    std::int32_t ext = -1, st = 0;
    access::GTEEXT(std::abs(ids[u]), ext, st);
    chain.elements[u] = ext;
    chain.members[u] = i < na && adrs[u] > 0 ? adrs[u] : -1;
    chain.lengths[u] = lens[u];
    // An element without a member of its own leaves the chain's inner
    // node unknown; its ends are the member's.
    const auto ab = chain.members[u] > 0 ? dbx::GetPair(jnt, chain.members[u], 0)
                                         : std::array<std::int32_t, 2>{i == 0 ? first : 0, i == n - 1 ? last : 0};
    // Element ends may be stored in either order, so the chain is oriented from the member's first
    // joint. With first = 10 and pairs (12,10) and (15,12), the nodes become 10, 12, 15. Later
    // elements rely on the node set by the one before, so the loop must run in order.
    if (i == 0) {
      chain.nodes[0] = ab[0] == first ? ab[0] : ab[1];
      chain.nodes[1] = ab[0] == first ? ab[1] : ab[0];
    } else {
      chain.nodes[u + 1] = ab[0] == chain.nodes[u] ? ab[1] : ab[0];
    }
    total += lens[u];
    // The strict comparison keeps the first of several equally long elements. The stored index
    // counts from 1, and 0 means that no element had a positive length.
    if (lens[u] > chain.longestLength) {
      chain.longest = i + 1;
      chain.longestMember = chain.members[u];
      chain.longestLength = lens[u];
    }
  }
  const auto cos = dbx::GetReals(dbx::Resolve("MEM.COS"), imem, 12);
  const auto x = dbx::GetReals(xyz, first, 3);
  for (std::size_t k = 0; k < 3; ++k) {
    const float c = k + 6 < cos.size() ? cos[k + 6] : 0.0f;
    // The first joint moved by half the summed element lengths along entries 6 to 8 of MEM.COS.
    // From (0,0,0) with length 10 and direction (0,0,1) this gives (0,0,5). Missing entries count
    // as zero.
    chain.ref[k] = (k < x.size() ? x[k] : 0.0f) + 0.5f * total * c;
  }
  // Values the member does not hold count as not given.
  chain.stf.fill(-1.0f);
  // BUCKLF reads the blocks packed for the actual n: with n = 3 they start at 0, 4, 8 and 12. A
  // single negative among those 16 values makes it drop the given springs.
  const auto stf = dbx::GetReals(dbx::Resolve("MEM.STF"), imem, kChainStiffness);
  std::copy(stf.begin(), stf.end(), chain.stf.begin());
  return 0;
}

}  // namespace kolvanter::checks
