// Set-up of the wind-field tests: the analysis fixture with the wind-field
// area back at its start, the spectrum exponents of a buffeting run, and a
// few wind-loaded nodes with their own coordinates.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwgust.h"

namespace kavultest {

class GustTest : public KavulTest {
 protected:
  void SetUp() override {
    KavulTest::SetUp();
    kavul::KavulGustResetForTest();
    kavul::KavulState& s = kavul::kavulState;
    s.ASPEC = {0.0f, 2.0f, 0.45f, -0.75f, 2.0f / 3.0f};
    s.BSPEC = {0.0f, 0.468f, 5.0f / (3.0f * 0.468f), 4.0f / 3.0f, 5.0f / 3.0f, 5.0f / 6.0f};
  }
  void TearDown() override {
    kavul::KavulGustResetForTest();
    KavulTest::TearDown();
  }

  // Wind-loaded nodes at P (metres) with COMPONENTS load components each,
  // coherence arrays for NMODE modes of FREQS and the wind SPEEDS, one
  // matrix per gust set of NCOH.
  void WindNodes(const std::vector<std::array<float, 3>>& p, const std::vector<int>& components,
                 const std::vector<float>& freqs, int nmode, const std::vector<float>& speeds, int ncoh = 1) {
    kavul::KavulState& s = kavul::kavulState;
    const int n = static_cast<int>(p.size());
    coords.allocate({3, n, 1, 1});
    s.WLNODE.allocate({n, 1, 1, 1});
    s.NWLCMP.allocate({n, 1, 1, 1});
    s.NMDOF = 0;
    for (int i = 1; i <= n; ++i) {
      for (int c = 1; c <= 3; ++c) coords(c, i) = p[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)];
      s.WLNODE(i) = i;
      s.NWLCMP(i) = components[static_cast<std::size_t>(i - 1)];
      s.NMDOF += s.NWLCMP(i);
    }
    s.COORD = coords.view();
    s.NWLDOF = n;
    eig.allocate({static_cast<int>(freqs.size()), 1, 1, 1});
    for (std::size_t m = 0; m < freqs.size(); ++m) eig(static_cast<int>(m) + 1) = freqs[m];
    s.EIGFRQ = eig.view();
    s.NMODE = nmode;
    s.NWSPD = static_cast<int>(speeds.size());
    for (std::size_t k = 0; k < speeds.size(); ++k) s.WSPEED[k + 1] = speeds[k];
    s.NCOH = ncoh;
    s.NPAIRW = s.NPAIR = n * (n + 1) / 2;
    s.NFRQ = s.NMODE * s.NWSPD;
    s.NMPAIR = s.NMODE * (s.NMODE + 1) / 2;
    s.COHMAT.allocate({s.NPAIR, s.NFRQ, s.NCOH, 1});
    s.MODPR.allocate({s.NMPAIR, s.NMODE, 1, 1});
  }

  // The run's first static wind-load case: mean speed UMEAN at ZREF, the
  // API profile of exponent HEXP (code PROFILE), base level ZBASE.
  void WindCase(float umean, float zref, float hexp, float profile, float zbase, float gustf, float tratio) {
    kavul::KavulState& s = kavul::kavulState;
    lctab.allocate({13, 1, 1, 1});
    lcnum.allocate({3, 1, 1, 1});
    lctab(5, 1) = umean;
    lctab(6, 1) = zref;
    lctab(7, 1) = hexp;
    lctab(9, 1) = profile;
    lctab(10, 1) = zbase;
    lctab(11, 1) = gustf;
    lctab(12, 1) = tratio;
    lcnum(1) = 1;
    s.LCTAB = lctab.view();
    s.LCNUM = lcnum.view();
  }

  // The node table: external node numbers with their COORD columns, in
  // ascending order.
  void NodeTable(const std::vector<std::array<int, 2>>& rows) {
    const int n = static_cast<int>(rows.size());
    nodes.allocate({n, 2, 1, 1});
    for (int i = 1; i <= n; ++i) {
      nodes(i, 1) = rows[static_cast<std::size_t>(i - 1)][0];
      nodes(i, 2) = rows[static_cast<std::size_t>(i - 1)][1];
    }
    kavul::kavulState.NODTAB = nodes.view();
    kavul::kavulState.NNODT = n;
  }

  kavul::KArray<float> coords, eig, lctab;
  kavul::KArray<std::int32_t> nodes;
  kavul::KArray<std::int32_t> lcnum;
};

}  // namespace kavultest
