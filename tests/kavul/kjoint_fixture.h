// The K joint 105 of the topology tests set up for a wind fatigue run: two
// chords and two braces in plane 1, two wind directions (30 and 120
// degrees) of two wind states, two eigenmodes, the joint 10 m above sea
// level, the multi-brace scenario over both directions with the progress
// shown, and a static axial force in brace 21 at the joint for every wind
// load case, so that the brace has a static hot-spot stress.
#pragma once

#include <cmath>

#include "tests/kavul/kavul_fixture.h"
#include "kavul/kwvort.h"

namespace kavultest {

struct KJointRun {
  kavul::KArray<float> lctab, stwlc;
  kavul::KArray<std::int32_t> lcnum;

  void SetUp(ModelTables& t) {
    kavul::KavulState& k = kavul::kavulState;
    k.ANGTOL = 1.0f;
    ModelTables::Plane(1, {0, 0, 1});
    const float c = std::cos(2.0943951f), s = std::sin(2.0943951f);
    t.Model({{105, {0, 0, 0}}, {104, {-5, 0, 0}}, {106, {5, 0, 0}}, {201, {-4 * c, 4 * s, 0}}, {202, {-3, 3, 0}}},
            {{11, 104, 105, 1.2f, 0.05f}, {12, 105, 106, 1.2f, 0.05f}, {21, 105, 201, 0.6f, 0.02f},
             {22, 202, 105, 0.6f, 0.02f}});
    ModelTables::Joints({105});
    lctab.allocate({13, 6, 1, 1});
    lcnum.allocate({6, 1, 1, 1});
    for (int i = 1; i <= 6; ++i) {
      lcnum(i) = i;
      lctab(1, i) = static_cast<float>(i + 2);
      lctab(4, i) = i <= 3 ? 30.0f : 120.0f;
      lctab(8, i) = static_cast<float>(i);
    }
    k.LCTAB = lctab.view();
    k.LCNUM = lcnum.view();
    k.NSTLC = 6;
    k.NWDIR = 2;
    k.WDIRAN = {0, 30, 120};
    k.NWSPD = 2;
    k.NEIGP1 = 3;
    k.ZBASE = 10.0f;
    k.ZREF = 10.0f;
    k.IANCAS = 2;
    k.IWDIRF = 1;
    k.IWDIRL = 2;
    k.JNODEF = 105;
    k.NMODE = 2;
    k.IPLANF = k.IPLANL = k.IPLANE = 1;
    k.LPROGR = -1;
    stwlc.allocate({12, 4, 6, 1});
    for (int i = 1; i <= 6; ++i) stwlc(1, 3, i) = 1.0f;
    k.STWLC = stwlc.view();
  }
};

// The vortex-shedding data of a run on the K joint: wind speeds 10 and 20
// m/s (probabilities 0.3 and 0.2 in both directions), narrow-band
// shedding, steel in air, one fixity of 0.5 at both ends, and the brace
// 105-201 made a 20 m tube of 0.5 m by a dimension record, so that it
// locks in at the run's speeds.
inline void LongBraceVortexData() {
  kavul::KavulState& k = kavul::kavulState;
  k.NWSPD = 2;
  k.WSPEED = {0, 10, 20};
  for (int d = 1; d <= 2; ++d) {
    k.WPROB[1][static_cast<std::size_t>(d)] = 0.3f;
    k.WPROB[2][static_cast<std::size_t>(d)] = 0.2f;
  }
  k.IBAND = 1;
  kavul::KavulVortex& v = kavul::kavulVortex;
  v.RHOAIR = 1.225f;
  v.VISCA = 1.5e-5f;
  v.CADDM = 1.0f;
  v.STROUH = 0.2f;
  v.RETRAN = 1.0f;
  v.TURBIR = 0.1f;
  v.EVORT = 2.1e11f;
  v.RHOST = 7850.0f;
  v.SCFMSP = 1.0f;
  v.HEXP = 0.1f;
  v.FIXLO = v.FIXHI = 0.5f;
  v.NFIXST = 1;
  v.NVLEN = 1;
  v.IVLNND = {{}, {0, 201, 105}};
  v.VLNDIM = {{}, {0, 20.0f, 0.5f, 0.02f}};
}

}  // namespace kavultest
