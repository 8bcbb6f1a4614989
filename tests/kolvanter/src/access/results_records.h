// Records of a small results interface file written in a test: the
// tables and records of group names, and one beam element with three
// result points under result case 1.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "velkor/results/results.h"

namespace acctest {

inline constexpr std::array<float, 9> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

inline void Table(const std::string& name, std::vector<int> sizes) {
  int ierr = -1;
  velkor::PTAB73(name, sizes, 100 + static_cast<int>(sizes.size()), ierr);
  ASSERT_EQ(ierr, 0) << name;
}
inline void Put(const std::string& name, std::vector<float> r) {
  r.insert(r.begin(), static_cast<float>(r.size() + 1));
  int ierr = -1;
  const int n = static_cast<int>(r.size());
  int nrec = n;
  velkor::PRES73(name, n, r, nrec, ierr);
  ASSERT_EQ(ierr, 0) << name;
}
inline void ReadBack() {
  int in = 1, out = 1, ierr = -1;
  velkor::SRES73(in, "VELKOR", out, "VELKOR", 0, ierr);
}
// Element 7 from node 1 at the origin to node 2 at (L, 0, 0), its local
// axes from unit vector 5 = (0, 0, 1) through reference REF.
inline void Geometry(float L, std::vector<float> ref) {
  // External number, internal number, type 15, type address, nodes.
  Put("GELMNT1", {107, 7, 15, 0, 1, 2});
  Put("GCOORD", {1, 0, 0, 0});
  Put("GCOORD", {2, L, 0, 0});
  std::vector<float> g = {7, 0, 0, 0, 0, 0, 0, 0};
  g.insert(g.end(), ref.begin(), ref.end());
  Put("GELREF1", g);
  Put("GUNIVEC", {5, 0, 0, 1});
  Put("GUNIVEC", {6, 0, 1, 0});
}

// Element 7 of result case 1 with three result points at -1, 0, +1 and
// the components N, Qy, Qz, Mx, My, Mz, its points sharing one matrix
// (NTR 1) or in the element's own axes (NTR 0).
inline void Elements(int cpx = 0, int ntr = 1) {
  Table("RVFORCES", {2, 10});
  Table("RDPOINTS", {3, 10});
  Table("RDIELCOR", {3});
  Table("RDFORCES", {3});
  Table("RDRESREF", {2});
  Put("RDRESREF", {1, 0, 0, 0, static_cast<float>(cpx)});
  std::vector<float> v = {1, 7, 1, 1};
  for (int p = 1; p <= 3; ++p)
    for (int c = 1; c <= 6; ++c)
      for (int part = 0; part < (cpx != 0 ? 2 : 1); ++part)
        v.push_back(static_cast<float>(10 * p + c) * (part == 0 ? 1.0f : -1.0f));
  Put("RVFORCES", v);
  // One matrix: the element axes are the member axes.
  std::vector<float> pts = {1, 7, 1, 0, 0, 10103, static_cast<float>(ntr), 0};
  for (int k = 0; k < 12; ++k) pts.push_back(0.0f);
  for (float t : {1, 0, 0, 0, 1, 0, 0, 0, 1}) pts.push_back(t);
  Put("RDPOINTS", pts);
  Put("RDIELCOR", {1, 0, 0, 0, -1, 0, 1});
  Put("RDFORCES", {1, 6, 1, 2, 3, 10, 11, 12});
}

}  // namespace acctest
