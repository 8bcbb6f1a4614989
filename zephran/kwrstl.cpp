// The static wind loads of the wind model from the BELOAD1 records of the
// results interface file: each member's trapezoidal line loads reduced to
// forces at its two end joints, the total force and moment of each static
// case, and the retained degrees of freedom.
//
// Per load record and local component with end intensities q1, q2 over the
// loaded length Lq = L - a - b (a, b the unloaded lengths at the ends, L the
// length between the element's offset ends):
//   R = (q1 + q2) / 2 * Lq, its first moment about end 1
//   m = Lq / 2 * (q1 * (a + Lq / 3) + q2 * (a + 2 Lq / 3)),
//   end 2 takes r R and end 1 (1 - r) R, r = (x + a) / L with x the
//   centroid from the start of the loaded part; a local y load turns about
//   +z, a local z load about -y.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "numlib/veklib.h"
#include "startup/msg/notika.h"
#include "velkor/results/results.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"
#include "zephran/kwrec.h"

namespace zephran {

using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {

using V3 = std::array<float, 3>;

// A times V, A 3 by 3 column-major.
V3 Times(const std::array<float, 9>& a, const V3& v) {
  V3 r{};
  veklib::MTMULT(a, v, r, 3, 3, 1);
  return r;
}

V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// One load record of a beam added to the end forces F1, F2, the total F
// and the first moment M1 about end 1 (local axes).
int AddRecord(const Record& r, const std::array<float, 9>& t, float L, V3& f1, V3& f2, V3& f, V3& m1) {
  if (r.i(8) / 3 != 2) return -1;
  const V3 g1 = {r[10], r[11], r[12]}, g2 = {r[13], r[14], r[15]};
  if (std::all_of(g1.begin(), g1.end(), [](float v) { return v == 0.0f; }) &&
      std::all_of(g2.begin(), g2.end(), [](float v) { return v == 0.0f; }))
    return 0;
  const V3 q1 = Times(t, g1), q2 = Times(t, g2);
  const float a = r[6], b = r[7], lq = L - a - b;
  for (std::size_t c = 0; c < 3; ++c) {
    const float p = q1[c], q = q2[c];
    if (p == 0.0f && q == 0.0f) continue;
    const float R = (p + q) / 2.0f * lq;
    const float m = lq / 2.0f * (p * (a + lq / 3.0f) + q * (a + 2.0f * lq / 3.0f));
    float end2 = 0.0f;
    if (p + q != 0.0f) {
      const float x = p == q ? lq / 2.0f : (p + 2.0f * q) / (p + q) * lq / 3.0f;
      end2 = (x + a) / L * R;
      f1[c] += (1.0f - (x + a) / L) * R;
    } else {
      // Intensities of opposite sign and equal size: no resultant, a couple.
      end2 = m / L;
      f1[c] += -end2;
    }
    f2[c] += end2;
    f[c] += R;
    if (c == 1) m1[2] += m;
    if (c == 2) m1[1] -= m;
  }
  return 0;
}

// The position in the joint list of joint number JOINT; 0 when absent.
int JointPosition(int joint) {
  const WindState& w = windState;
  int p = -1;
  KWIFND(std::span<const std::int32_t>(w.iasnod.v.data(), static_cast<std::size_t>(w.NNODE)), w.NNODE, joint, 1, p);
  return p >= 1 ? w.iasnod(p, 2) : 0;
}

}  // namespace

void KWRSTL(int& status) {
  WindState& w = windState;
  status = 0;
  int st = 0;
  const int nload = CountRecords("BELOAD1", st);
  if (st == velkor::kRsNoTable) {
    NoteNoBeload();
    w.IWLSRC = 1;
    return;
  }
  if (st != 0) {
    KWSTAT("GNRC73", "KWRSTL", "BELOAD1", st);
    status = 1;
    return;
  }
  for (RArray* a : {&w.rawsdr, &w.rawslp, &w.rawsnl, &w.rawsnm}) std::fill(a->v.begin(), a->v.end(), 0.0f);
  const int ncase = w.NSTCAS;
  if (w.NSTAT == 0) {
    MSGPUT("Error! Available wind load directions are zero.");
    MSGPUT(" ");
    MSGUSE(2);
    LGIVEN(7) = false;
    status = 1;
    return;
  }
  if (nload < ncase) {
    MSGPUT("Error! The Results Interface File includes");
    MSGADI(1, nload);
    MSGADT(1, "wind load cases, while");
    MSGADI(1, ncase);
    MSGPUT("have been specified to be processed in the input");
    MSGADT(1, "(3 load cases per wind direction)");
    MSGPUT(" ");
    MSGUSE(2);
    LGIVEN(7) = false;
    status = 1;
    return;
  }
  float loadMax = 0.0f;
  for (int i = 1; i <= ncase; ++i) {
    const int lc = static_cast<int>(std::lround(w.rawslc(1, i)));
    for (int e = 1; e <= w.NBEAM; ++e) {
      const int internal = w.iaelem(1, e);
      std::int32_t eltyp = 0, gst = 0;
      std::array<float, 6> x{};
      std::array<float, 9> t{};
      float len = 0.0f, L = 0.0f, e1 = 0.0f, e2 = 0.0f;
      kolvanter::access::GTELGM(internal, eltyp, x, len, L, e1, e2, t, gst);
      if (gst != 0) {
        status = -1;
        return;
      }
      if (L < 1.0e-6f) continue;
      std::array<float, 9> tinv{};
      std::array<float, 15> work{};
      std::array<std::int32_t, 3> ip{};
      std::int32_t ist = 0;
      veklib::MTINV(t, 3, tinv, work, ip, ist);
      // A member out of the wind (below the still water, or shielded) has
      // no load record in the case: it carries no load.
      Record r = ReadRecord("BELOAD1", {lc, internal}, kLongRecord);
      if (r.status == velkor::kRsNoRecord || r.status == velkor::kRsOutsideTable) continue;
      if (r.status != 0 && r.status != velkor::kRsMoreRecords && r.status != velkor::kRsLastRecord) {
        KWSTAT("GRES73", "KWRSTL", "BELOAD1", r.status);
        status = 1;
        return;
      }
      V3 f1{}, f2{}, f{}, m1{};
      for (;;) {
        if (AddRecord(r, t, L, f1, f2, f, m1) != 0) {
          status = -1;
          return;
        }
        if (r.status != velkor::kRsMoreRecords) break;
        r = NextRecord("BELOAD1", kLongRecord);
        if (r.status < 0) {
          status = -3;
          return;
        }
      }
      const V3 end1 = Times(t, {x[0], x[1], x[2]});
      V3 moment = Cross(end1, f);
      for (std::size_t c = 0; c < 3; ++c) moment[c] += m1[c];
      const V3 fg = Times(tinv, f), mg = Times(tinv, moment);
      for (int c = 1; c <= 3; ++c) {
        w.rawslp(c, i) += fg[static_cast<std::size_t>(c - 1)];
        w.rawslp(3 + c, i) += mg[static_cast<std::size_t>(c - 1)];
      }
      const std::array<V3, 2> ends = {Times(tinv, f1), Times(tinv, f2)};
      for (int k = 0; k < 2; ++k) {
        const int pos = JointPosition(w.iaelem(3 + k, e));
        if (pos < 1 || pos > w.NNODE) continue;
        for (int c = 1; c <= 3; ++c) {
          const float v = ends[static_cast<std::size_t>(k)][static_cast<std::size_t>(c - 1)];
          w.rawsnl(c, pos, i) += v;
          loadMax = std::max(loadMax, std::fabs(v));
        }
      }
    }
  }

  // Retained degrees of freedom.
  const float limit = w.EPSWF * loadMax;
  std::vector<std::array<int, 2>> retained;
  std::vector<std::array<int, 3>> joints;
  float largest = 0.0f;
  for (int k = 1; k <= w.NNODE; ++k) {
    const int first = static_cast<int>(retained.size()) + 1;
    for (int d = 1; d <= 3; ++d) {
      bool fixed = false;
      for (int j = 1; j <= w.NBNDST; ++j)
        if (w.iabcnd(j) == w.iainod(k) && w.iabcfx(d, j) != 0) fixed = true;
      if (fixed) continue;
      bool keep = false;
      for (int s = 1; s <= ncase; ++s) {
        const float v = std::fabs(w.rawsnl(d, k, s));
        if (v > limit) keep = true;
        if (v > limit) largest = std::max(largest, v);
      }
      if (keep) retained.push_back({k, d});
    }
    const int count = static_cast<int>(retained.size()) + 1 - first;
    if (count > 0) joints.push_back({k, count, first});
  }
  w.NWRET = static_cast<int>(retained.size());
  w.NWJRET = static_cast<int>(joints.size());
  w.WRETMX = largest;
  w.iawdof(0, 1) = w.NWRET;
  w.iawdof(0, 2) = w.NWJRET;
  for (int n = 1; n <= w.NWRET; ++n) {
    const auto [k, d] = retained[static_cast<std::size_t>(n - 1)];
    w.iawdof(n, 1) = k;
    w.iawdof(n, 2) = d;
    for (int s = 1; s <= ncase; ++s) {
      const int seq = static_cast<int>(std::lround(w.rawslc(8, s)));
      if (seq >= 1 && seq <= w.NSTAT) w.rawsdp(n, seq) = w.rawsnl(d, k, s);
    }
    for (int c = 1; c <= 3; ++c) w.rawsnd(c, n) = w.racord(c, k);
  }
  if (WAllocate(w.iawjnt, "iawjnt", {3, w.NWJRET, 1, 1})) {
    for (int j = 1; j <= w.NWJRET; ++j)
      for (int r = 1; r <= 3; ++r) w.iawjnt(r, j) = joints[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(r - 1)];
  } else {
    MSGPUT("/KWRSTL/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -99;
    return;
  }
  MSGPUT("Reading of static wind loads from Results");
  MSGADT(1, "Interface File completed.");
  MSGUSE(0);
}

}  // namespace zephran
