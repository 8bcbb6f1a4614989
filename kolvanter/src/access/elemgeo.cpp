// The local axes of a beam element from the results interface file: its
// end nodes and the unit vector of its local-axis reference.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/access/resx.h"
#include "numlib/veklib.h"
#include "velkor/recdef/recdef.h"
#include "velkor/results/results.h"

namespace kolvanter::access {
namespace {


// Value K of a record: its K-th data word, the buffer's word K + 1 (word 1
// is the record's length).
float V(const std::vector<float>& b, int k) {
  // An index past the end of the record reads as 0, so a record shorter than expected acts as if
  // its trailing values were zero. Callers rely on this when they test a reference for 0.
  return k >= 1 && static_cast<std::size_t>(k) < b.size() ? b[static_cast<std::size_t>(k)] : 0.0f;
}

// Reads the record KEY of GROUP into B and cuts B to the words delivered, at most 200. The cut
// matters because V and ELMCOS take the buffer's size as the record's end. Code 7304 is accepted
// like 0; any other code gives false.
bool Get(std::string_view group, int key, std::vector<float>& b) {
  b.assign(200, 0.0f);
  int nwg = 0, ierr = 0;
  const int k[1] = {key};
  velkor::GRES73(group, nwg, k, 1, b, static_cast<int>(b.size()), ierr);
  if (ierr != 0 && ierr != 7304) return false;
  b.resize(static_cast<std::size_t>(std::clamp(nwg, 0, 200)));
  return true;
}

}  // namespace

// Status 0 means the axes were stored, -1 that a record or the axis reference could not be had,
// and 1 that the element has fewer than two nodes or MTAXES reported an error. COS is written only
// on status 0.
void ELMCOS(std::int32_t elem, std::span<float> cos, std::int32_t& status) {
  status = 0;
  float tol = 0.0001f;
  std::vector<float> el, c1, c2, ref, uv;
  if (!Get("GELMNT1", elem, el)) {
    status = -1;
    return;
  }
  int nnod = 0, ierr = 0;
  recdef::ELNNOD(Nint(V(el, 3)), nnod, ierr);
  if (ierr != 0) {
    status = -1;
    return;
  }
  if (nnod < 2) {
    status = 1;
    return;
  }
  if (!Get("GCOORD", Nint(V(el, 5)), c1) || !Get("GCOORD", Nint(V(el, 6)), c2)) {
    status = -1;
    return;
  }
  const std::array<float, 3> x1 = {V(c1, 2), V(c1, 3), V(c1, 4)}, x2 = {V(c2, 2), V(c2, 3), V(c2, 4)};
  const float len = veklib::MTDIST(3, x1, x2);
  if (!Get("GELREF1", elem, ref)) {
    status = -1;
    return;
  }
  // Value 12 is the key of the GUNIVEC record when positive, a sign of per-node references when
  // negative, and no reference when 0.
  int t = Nint(V(ref, 12));
  if (t == 0) {
    status = -1;
    return;
  }
  if (t < 0) {
    // One reference per node at the end of the record: the first positive
    // of the last four values.
    t = 0;
    // Word 0 holds the length, so the last value has index size - 1. With 21 words the loop tries
    // values 20, 19, 18 and 17.
    const int n = static_cast<int>(ref.size()) - 1;
    for (int k = n; k > n - 4 && k >= 1 && t <= 0; --k) t = Nint(V(ref, k));
    if (t <= 0) {
      status = -1;
      return;
    }
  }
  if (!Get("GUNIVEC", t, uv)) {
    status = -1;
    return;
  }
  std::array<float, 3> p3{};
  // MTAXES wants three points, so the unit vector becomes a point one element length away from the
  // first node.
  for (int k = 0; k < 3; ++k) p3[static_cast<std::size_t>(k)] = x1[static_cast<std::size_t>(k)] + len * V(uv, 2 + k);
  // Short elements get a tolerance in proportion to their length: 0.5 gives 0.00005. The floor on
  // the length keeps it above zero.
  if (len < 1.0f) tol = 0.0001f * std::max(0.0001f, len);
  std::array<float, 12> ax{};
  strlib::Logical err = strlib::kFalse;
  veklib::MTAXES(x1, x2, p3, tol, ax, err);
  if (strlib::IsTrue(err)) {
    status = 1;
    return;
  }
  // Rows of the axes: x, e2, e3; local y = -e3, local z = e2.
  std::array<float, 12> out{};
  for (int k = 0; k < 3; ++k) {
    out[static_cast<std::size_t>(k)] = ax[static_cast<std::size_t>(3 * k)];
    out[static_cast<std::size_t>(3 + k)] = -ax[static_cast<std::size_t>(3 * k + 2)];
    out[static_cast<std::size_t>(6 + k)] = ax[static_cast<std::size_t>(3 * k + 1)];
  }
  // Only the first nine values carry axes; the last three stay zero. A shorter COS receives just
  // the leading part.
  std::copy_n(out.begin(), std::min<std::size_t>(12, cos.size()), cos.begin());
}

// Status starts at -1, so every early return reports failure. With -2 the lengths, eccentricities
// and end points are already set and only the axes are missing.
void GTELGM(std::int32_t elem, std::int32_t& eltyp, std::span<float> x, float& len, float& lflex,
            float& e1, float& e2, std::span<float> axes, std::int32_t& status) {
  status = -1;
  len = -1.0f;
  e1 = e2 = 0.0f;
  std::vector<float> el, c1, c2, ref, uv;
  if (!Get("GELMNT1", elem, el)) {
    eltyp = -1;
    return;
  }
  eltyp = Nint(V(el, 3));
  if (eltyp != 15 && eltyp != 23) return;
  // Type 23 has three node entries, so its far end is value 7 rather than 6.
  const int n1 = Nint(V(el, 5)), n2 = Nint(V(el, eltyp == 15 ? 6 : 7));
  if (!Get("GCOORD", n1, c1) || !Get("GCOORD", n2, c2)) return;
  std::array<float, 3> p1 = {V(c1, 2), V(c1, 3), V(c1, 4)}, p2 = {V(c2, 2), V(c2, 3), V(c2, 4)};
  const std::array<float, 3> x1 = p1, x2 = p2;
  len = lflex = veklib::MTDIST(3, x1, x2);
  if (!Get("GELREF1", elem, ref)) return;
  const int per = eltyp == 15 ? 2 : 3;  // node entries of a per-node list
  // Per-node lists follow from value 13 on, in the order geometry,
  // fixation, eccentricity, local axes.
  auto perNode = [&](int option) {
    // Each earlier option with a negative value owns one list and pushes the start on by PER. For
    // type 23 with values 9 and 11 negative, the list of option 12 starts at 13 + 3 + 3 = 19.
    int at = 13;
    for (int k = 9; k < option; ++k)
      if (Nint(V(ref, k)) < 0) at += per;
    return at;
  };
  const int r = static_cast<int>(V(ref, 11));
  if (r != 0) {
    int r1 = r, r2 = r;
    if (r < 0) {
      const int at = perNode(11);
      // The two ends take the first and the last entry of the list; a middle node's entry is
      // passed over.
      r1 = Nint(V(ref, at));
      r2 = Nint(V(ref, at + per - 1));
    }
    std::array<float, 3> ec1{}, ec2{};
    std::vector<float> g;
    // A reference that is zero or unreadable leaves that end without offset and its e1 or e2 at 0.
    // G is reused, so ec1 must be copied before the second read.
    const bool has1 = r1 > 0 && Get("GECCEN", r1, g);
    if (has1) ec1 = {V(g, 2), V(g, 3), V(g, 4)};
    const bool has2 = r2 > 0 && Get("GECCEN", r2, g);
    if (has2) ec2 = {V(g, 2), V(g, 3), V(g, 4)};
    for (int k = 0; k < 3; ++k) {
      p1[static_cast<std::size_t>(k)] += ec1[static_cast<std::size_t>(k)];
      p2[static_cast<std::size_t>(k)] += ec2[static_cast<std::size_t>(k)];
    }
    std::array<float, 3> q{};
    float d = 0.0f, t = 0.0f;
    if (has1) {
      // The node is projected on the line between the offset ends, and e1 is the distance from
      // that foot to the end. It is positive when the node lies outside the span: with ends at 0
      // and 10, a node at -0.5 gives 0.5 and one at 0.5 gives -0.5.
      veklib::MTPRJL(x1, p1, p2, 3, q, d, t);
      e1 = veklib::MTDIST(3, q, p1);
      if (t > 0.0f) e1 = -e1;
    }
    if (has2) {
      veklib::MTPRJL(x2, p1, p2, 3, q, d, t);
      e2 = veklib::MTDIST(3, q, p2);
      if (t < 1.0f) e2 = -e2;
    }
    // From here lflex spans the offset ends, while len keeps the node-to-node distance.
    lflex = veklib::MTDIST(3, p1, p2);
  }
  for (int k = 0; k < 3; ++k) {
    if (x.size() >= 6) {
      x[static_cast<std::size_t>(k)] = p1[static_cast<std::size_t>(k)];
      x[static_cast<std::size_t>(3 + k)] = p2[static_cast<std::size_t>(k)];
    }
  }
  int tr = Nint(V(ref, 12));
  // With per-node references the first node's vector serves the whole element.
  if (tr < 0) tr = Nint(V(ref, perNode(12)));
  if (tr <= 0 || !Get("GUNIVEC", tr, uv)) {
    status = -2;
    return;
  }
  std::array<float, 3> d{}, ax{}, v{}, vin{}, y{}, yr{}, z{}, zr{};
  for (int k = 0; k < 3; ++k) {
    d[static_cast<std::size_t>(k)] = p2[static_cast<std::size_t>(k)] - p1[static_cast<std::size_t>(k)];
    vin[static_cast<std::size_t>(k)] = V(uv, 2 + k);
  }
  veklib::MTUNIT(d, 3, ax);
  veklib::MTUNIT(vin, 3, v);
  // The reference vector need not be perpendicular to the beam: y = v × x and z = x × y leave z as
  // the part of v normal to x. For x = (1,0,0) and v = (0,0,1) this gives y = (0,1,0) and z =
  // (0,0,1).
  veklib::MTCROS(v, ax, yr);
  veklib::MTUNIT(yr, 3, y);
  veklib::MTCROS(ax, y, zr);
  veklib::MTUNIT(zr, 3, z);
  // Rows x, y, z, stored by columns: axes(i, j) = axes[3 j + i].
  for (int j = 0; j < 3 && axes.size() >= 9; ++j) {
    axes[static_cast<std::size_t>(3 * j)] = ax[static_cast<std::size_t>(j)];
    axes[static_cast<std::size_t>(3 * j + 1)] = y[static_cast<std::size_t>(j)];
    axes[static_cast<std::size_t>(3 * j + 2)] = z[static_cast<std::size_t>(j)];
  }
  status = 0;
}

// Replaces B by the value at distance E from A on the straight line that reaches B at distance L.
// For a = 10, b = 4, l = 3, e = 1 the result is 8. Equal values leave B as it is, without
// dividing; otherwise L must not be zero.
void LINVAL(float a, float& b, float l, float e) {
  const float d = std::fabs(a - b);
  if (a > b)
    b = a - d * e / l;
  else if (b > a)
    b = a + d * e / l;
}

// The distance is positive only where MTPRJP reports a side above zero, and takes the opposite
// sign elsewhere.
void SGNDST(std::span<const float> p, std::span<const float> plane, float& dist) {
  dist = 0.0f;
  std::array<float, 3> foot{};
  float d = 0.0f, side = 0.0f;
  veklib::MTPRJP(p, plane, 3, foot, d, side);
  dist = side > 0.0f ? d : -d;
}

}  // namespace kolvanter::access
