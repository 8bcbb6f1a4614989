// The analysis planes of the wind fatigue run: three joints of the model
// per plane, at most ten planes, none of them co-linear.  A rejected input
// leaves no planes at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"
#include "lorvix/cbk/store.h"
#include "zephran/kwcmd.h"
#include "zephran/kwcomn.h"
#include "zephran/kwmodel.h"

namespace zephran {

namespace {

using notika::MSGADI;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

// The position in this list is also the joint index c in IPLJNT and IPLNOD, so Update and Accept
// agree only while this order is kept.
constexpr std::array<const char*, 3> kColumns = {"Nod1", "Nod2", "Nod3"};
// Far more room than kMaxPlanes, so that Accept can count surplus rows and tell the user before it
// cuts the list.
constexpr int kReadRoom = 10000;

using V3 = std::array<float, 3>;

// The coordinates of joint number JOINT; false when it is not in the model.
bool Coordinates(int joint, V3& p) {
  const WindState& w = windState;
  int pos = -1;
  // The search runs over the first NNODE cells of iasnod, which are its first column because
  // arrays are column-major. Column 2 of the row found is then the column of racord that holds the
  // coordinates.
  KWIFND(std::span<const std::int32_t>(w.iasnod.v.data(), static_cast<std::size_t>(std::max(w.NNODE, 0))), w.NNODE,
         joint, 1, pos);
  if (pos < 1) return false;
  const int k = w.iasnod(pos, 2);
  for (int c = 1; c <= 3; ++c) p[static_cast<std::size_t>(c - 1)] = w.racord(c, k);
  return true;
}

V3 Minus(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Length(const V3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Whether the three joints of plane P lie on one line (two equal joints
// included).
bool CoLinear(int p) {
  // The test compares the absolute cosine of the angle at the first joint with 1, so opposite
  // directions count as well: d1 = (1,0,0) and d2 = (-2,0,0) give dot = -2, 2 / (1 * 2) = 1 and a
  // difference of 0. A joint without coordinates also yields true, which rejects the plane.
  const auto& j = windState.IPLJNT[static_cast<std::size_t>(p)];
  V3 p1{}, p2{}, p3{};
  if (!Coordinates(j[0], p1) || !Coordinates(j[1], p2) || !Coordinates(j[2], p3)) return true;
  const V3 d1 = Minus(p2, p1), d2 = Minus(p3, p1);
  const float l1 = Length(d1), l2 = Length(d2);
  // A zero length means that the first joint equals another one; leaving here also avoids dividing
  // by zero below.
  if (l1 == 0.0f || l2 == 0.0f) return true;
  const float dot = d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2];
  return std::fabs(1.0f - std::fabs(dot) / (l1 * l2)) < 1.0e-6f;
}

// PLNRM and IPLANS are left as they are, so normals may be read only for planes 1 ... NPLAN.
void ClearPlanes() {
  WindState& w = windState;
  w.NPLAN = 0;
  for (auto& r : w.IPLJNT) r.fill(0);
  for (auto& r : w.IPLNOD) r.fill(0);
}

// With no planes stored the dialog fields are not touched. Otherwise each column is written whole,
// one value per plane.
int Update() {
  const WindState& w = windState;
  if (w.NPLAN < 1) return 0;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    std::vector<std::int32_t> joints;
    for (int p = 1; p <= w.NPLAN; ++p) {
      const auto at = static_cast<std::size_t>(p);
      int pos = -1;
      KWIFND(std::span<const std::int32_t>(w.iainod.v.data(), static_cast<std::size_t>(std::max(w.NNODE, 0))),
             w.NNODE, w.IPLNOD[at][c], 1, pos);
      // The joint number is taken afresh from the internal node, so a changed ianode shows in the
      // dialog; the stored number serves when the node is not found.
      joints.push_back(pos >= 1 ? w.ianode(pos) : w.IPLJNT[at][c]);
    }
    int nstored = 0, vs = 0;
    lorvix::XSPIVC(kColumns[c], joints, static_cast<int>(joints.size()), nstored, vs);
    if (vs != 0) return 1;
  }
  return 0;
}

int Accept() {
  WindState& w = windState;
  // The flag is raised first, so every exit that rejects the input has to lower it again.
  LGIVEN(6) = true;
  std::vector<std::int32_t> first(kReadRoom);
  int given = 0, vs = 0;
  lorvix::XSGIVC(kColumns[0], first, kReadRoom, given, vs);
  // A failure here comes before ClearPlanes, so the earlier planes stay stored though the flag is
  // down.
  if (vs != 0) {
    LGIVEN(6) = false;
    return 1;
  }
  if (given > kMaxPlanes) {
    MSGPUT(strlib::IntText(given));
    MSGADT(1, "analysis planes are defined.");
    MSGADT(1, "The number of planes can not exceed");
    MSGADI(1, kMaxPlanes);
    MSGADT(0, ".");
    MSGPUT("Only the first");
    MSGADI(1, kMaxPlanes);
    MSGPUT("defined analysis planes are being saved");
    MSGPUT(" ");
    MSGUSE(1);
  }
  ClearPlanes();
  w.NPLAN = std::min(given, kMaxPlanes);
  bool failed = false;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    // The first column was read above because its length sets the number of planes; only the
    // second and third are read here.
    std::vector<std::int32_t> column = first;
    int n = given;
    if (c > 0) {
      column.assign(kReadRoom, 0);
      lorvix::XSGIVC(kColumns[c], column, kReadRoom, n, vs);
      if (vs != 0) {
        ClearPlanes();
        LGIVEN(6) = false;
        return 1;
      }
    }
    for (int p = 1; p <= w.NPLAN; ++p) {
      // A column shorter than the first leaves its joint unknown.
      const int joint = p <= n ? column[static_cast<std::size_t>(p - 1)] : 0;
      const std::int32_t* begin = w.ianode.v.data();
      const std::int32_t* end = begin + std::max(w.NNODE, 0);
      const std::int32_t* at = std::find(begin, end, joint);
      if (at == end) {
        MSGPUT("Node");
        MSGADI(1, joint);
        MSGADT(1, "given for definition of analysis plane");
        MSGADI(1, p);
        MSGADT(1, "does not exist.");
        MSGUSE(1);
        failed = true;
        // The loop goes on after an unknown joint, so that one accept reports all of them.
        continue;
      }
      // Pointer offsets start at 0 and the arrays at 1, hence the added 1: a match in the first
      // cell gives k = 1.
      const int k = static_cast<int>(at - begin) + 1;
      w.IPLJNT[static_cast<std::size_t>(p)][c] = joint;
      w.IPLNOD[static_cast<std::size_t>(p)][c] = w.iainod(k);
    }
  }
  // Checked only when all joints were found, since an unfound one is still 0 in IPLJNT and would
  // be reported a second time as co-linear.
  if (!failed) {
    for (int p = 1; p <= w.NPLAN; ++p) {
      if (!CoLinear(p)) continue;
      const auto& j = w.IPLJNT[static_cast<std::size_t>(p)];
      MSGPUT("The nodes");
      MSGADI(1, j[0]);
      MSGADT(0, ",");
      MSGADI(1, j[1]);
      MSGADT(1, "and");
      MSGADI(1, j[2]);
      MSGADT(1, "defining analysis plane");
      MSGADI(1, p);
      MSGADT(1, "are co-linear. One of the nodes must");
      MSGADT(1, "be changed.");
      MSGUSE(1);
      failed = true;
    }
  }
  if (failed) {
    MSGPUT("-- Re-enter input. No data saved. --");
    MSGUSE(0);
    ClearPlanes();
    LGIVEN(6) = false;
    return 0;
  }
  // Back to the first plane, as an earlier choice could lie beyond the new NPLAN.
  w.IPLANS = 1;
  for (int p = 1; p <= w.NPLAN; ++p) {
    const auto& j = w.IPLJNT[static_cast<std::size_t>(p)];
    int st = 0;
    PLNORN(p, j[0], j[1], j[2], w.PLNRM[static_cast<std::size_t>(p)], st);
    if (st == 0) continue;
    MSGPUT("-- Re-enter input for the analysis planes --");
    MSGUSE(0);
    LGIVEN(6) = false;
    return 0;
  }
  return 0;
}

}  // namespace

// The normal is the cross product d1 x d2 over its length: d1 = (1,0,0) and d2 = (0,2,0) give n =
// (0,0,2), l = 2 and the normal (0,0,1). Swapping J2 and J3 turns its sign. On status 1 the normal
// is all zeros.
void PLNORN(int iplan, int j1, int j2, int j3, std::array<float, 3>& normal, int& status) {
  status = 0;
  normal.fill(0.0f);
  V3 p1{}, p2{}, p3{};
  if (!Coordinates(j1, p1) || !Coordinates(j2, p2) || !Coordinates(j3, p3)) {
    status = 1;
    return;
  }
  const V3 d1 = Minus(p2, p1), d2 = Minus(p3, p1);
  const V3 n = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
  const float l = Length(n), l1 = Length(d1), l2 = Length(d2);
  // The quotient is the sine of the angle between the vectors. The zero tests must stand first, as
  // they keep the division from running on a zero length; past this check l is above zero too.
  if (l1 == 0.0f || l2 == 0.0f || l / (l1 * l2) < 1.0e-6f) {
    MSGPUT("Error in PLNORN. The angle between the vectors from");
    MSGADI(1, j1);
    MSGADT(1, "to");
    MSGADI(1, j2);
    MSGADT(1, "and from");
    MSGADI(1, j1);
    MSGADT(1, "to");
    MSGADI(1, j3);
    MSGADT(1, "defining analysis plane");
    MSGADI(1, iplan);
    MSGADT(1, "cannot be used as vectors are nearly parallel.");
    MSGUSE(1);
    status = 1;
    return;
  }
  for (std::size_t c = 0; c < 3; ++c) normal[c] = n[c] / l;
}

// The action must match in full after trimming; any other text does nothing and leaves status 0.
void KWCPLN(std::string_view action, int& status) {
  status = 0;
  const std::string_view act = strlib::Trimmed(action);
  if (act == "Cre+Wnd+Pln+Upd") {
    status = Update();
  } else if (act == "Cre+Wnd+Pln+Acc") {
    status = Accept();
  }
}

}  // namespace zephran
