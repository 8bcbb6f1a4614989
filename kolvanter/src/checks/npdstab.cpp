// The NPD-NS3472 stability check of tubes: column buckling about both
// axes with moment amplification, local shell buckling of the wall under
// axial load, bending and hydrostatic pressure, and a von Mises check, in
// one row for the member.  Single precision with the constants as written.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "kolvanter/src/access/kvmpro.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/checks/npd.h"
#include "kolvanter/src/checks/tuberows.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/runs/memrun.h"
#include "kolvanter/src/stress/stress.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"

namespace kolvanter::checks {

namespace {

using access::Kvmpro;
using access::kvmpro;

constexpr std::int32_t kNpdPipeFields[19][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 6}, {2, 7}, {2, 8},
                                                {3, 2}, {3, 3}, {3, 4}, {3, 7}, {3, 8}};

// The design moment about one axis from the moments at p1, pm and p2
// (force component K); CM replaces the equivalent factor when MANUAL.
float PipeDesignMoment(const std::array<float, 6>& f1, const std::array<float, 6>& fm,
                       const std::array<float, 6>& f2, int k, bool manual, float cm) {
  const std::array<float, 3> m = {f1[static_cast<std::size_t>(k)], fm[static_cast<std::size_t>(k)],
                                  f2[static_cast<std::size_t>(k)]};
  float meq = 0.0f, mmax = 0.0f;
  EQVMOM(m, meq, mmax);
  return manual ? cm * mmax : meq;
}

}  // namespace

void SNPDPI(MemberRunContext& c) {
  c.ufmax = 0.0f;
  c.Pmsg(1).assign("");
  const NpdPositions at = NpdMemberPositions(c);
  const int pm = at.pm;
  const float e = kvmpro.smat[Kvmpro::At(1, pm)], nu = kvmpro.smat[Kvmpro::At(2, pm)],
              fy = kvmpro.smat[Kvmpro::At(6, pm)];
  const float d = kvmpro.sgeo[Kvmpro::At(2, pm)], t = kvmpro.sgeo[Kvmpro::At(3, pm)];
  const float area = kvmpro.spro[Kvmpro::At(2, pm)];
  const float iy = std::sqrt(kvmpro.spro[Kvmpro::At(4, pm)] / area);
  const float wy = kvmpro.spro[Kvmpro::At(8, pm)], wz = kvmpro.spro[Kvmpro::At(9, pm)];
  const float alphaY = NpdCurveAlpha(c.Mtxt(1).view()), alphaZ = NpdCurveAlpha(c.Mtxt(2).view());
  const float lky = c.Mdat(4) * c.Mdat(6), lkz = c.Mdat(5) * c.Mdat(7);
  const float gm = c.Mdat(15);
  const bool manual = strlib::EqualFixed(c.Mtxt(7).view(), "MANUAL");
  const float pmid = stress::kvwpre.hpres[MemberRunContext::Pos(pm)];
  float best = -1.0f, fcr = fy, gs = 1.0f;
  bool shell = false, row = false;
  std::array<float, 6> f1{}, fm{}, f2{};
  for (int j = 1; j <= c.nphase; ++j) {
    const float sa = NpdPhase(at, j, f1, fm, f2);
    float press = 0.0f;
    for (int i = 1; i <= c.npos; ++i) press = std::max(press, stress::kvwpre.hpres[MemberRunContext::Pos(i)]);
    const float sh = -press * d / (2.0f * t), tau = 1.0e-4f * fy;
    const float mzeq = PipeDesignMoment(f1, fm, f2, 5, manual, c.Mdat(9));
    const float myeq = PipeDesignMoment(f1, fm, f2, 4, manual, c.Mdat(8));
    const float sbz = std::fabs(mzeq) / wz, sby = std::fabs(myeq) / wy;
    const float sb = std::sqrt(sby * sby + sbz * sbz);
    const float sc = sa - sb;
    if (sc >= 0.0f && std::fabs(sh) < tau) {
      if (!row) TubeNote(c, 1, kTubeTension, 0.0f);
      continue;
    }
    const float dt = d / t;
    if ((pmid == 0.0f && dt > 0.1f * e / fy) || (pmid > 0.0f && dt > 0.5f * std::sqrt(e / fy))) shell = true;
    if (shell) {
      float fea = 0.0f, fem = 0.0f, feh = 0.0f;
      CYLBUC(e, fy, nu, d, t, c.Mdat(11), fea, fem, feh);
      const float sac = sa < 0.0f ? std::fabs(sa) : 0.0f;
      const float sj = std::sqrt(sc * sc - sc * sh + sh * sh);
      const float ls2 = (fy / sj) * (sac / fea + sb / fem + std::fabs(sh) / feh);
      const float fks = fy / std::sqrt(1.0f + ls2 * ls2);
      const float a = 1.0f + fy * fy / (fea * fea);
      const float b = (2.0f * fy * fy / (fea * feh) - 1.0f) * sh;
      const float cc = sh * sh + fy * fy * sh * sh / (feh * feh) - fy * fy;
      const float disc = b * b - 4.0f * a * cc;
      if (disc < 0.0f) {
        notika::MSGPUT("Pipe wall thickness to small");
        notika::MSGPUT("No results calculated for member $$$$$$$$");
        notika::MSGFTX(c.Mtxt(12).view().substr(0, 8));
        notika::MSGUSE(1);
        NpdNoResult(c, "**Fail** Pipe wall thickness to small");
        break;
      }
      const float x = (b + std::sqrt(disc)) / (2.0f * a);
      const float lam = std::sqrt((x / fea - sh / feh) * fy / std::sqrt(x * x + x * sh + sh * sh));
      gs = NpdShellFactor(lam);
      fcr = std::min(std::fabs(sh) <= tau ? fks : x, fy);
    }
    const float g = sh == 0.0f ? gm : gm * gs;
    float u = -1.0f, u1 = 0.0f, u2 = 0.0f, u3 = 0.0f, fk = 0.0f, fey = 0.0f, fez = 0.0f;
    if (sa < 0.0f) {
      const float sac = std::fabs(sa);
      const float fky = BucklingChi(alphaY, c.Mdat(12) * std::sqrt(fcr / e) / numlb::kPiSingle) * fcr;
      const float fkz = BucklingChi(alphaZ, c.Mdat(13) * std::sqrt(fcr / e) / numlb::kPiSingle) * fcr;
      fk = std::min(fky, fkz);
      fey = numlb::kPiSingle * numlb::kPiSingle * e * iy * iy / (lky * lky);
      fez = numlb::kPiSingle * numlb::kPiSingle * e * iy * iy / (lkz * lkz);
      if (sac / fey >= 1.0f || sac / fez >= 1.0f) {
        NpdNoResult(c, rowstore::kEulerFailure);
        break;
      }
      const float dy = sac * (fcr / fky - 1.0f) * (1.0f - fky / (gm * fey));
      const float dz = sac * (fcr / fkz - 1.0f) * (1.0f - fkz / (gm * fez));
      const float ay = 1.0f / (1.0f - sac / fey), az = 1.0f / (1.0f - sac / fez);
      u1 = g * sac / fcr;
      u2 = g * std::max(dy, dz) * std::max(ay, az) / fcr;
      u3 = g * std::sqrt((ay * sby) * (ay * sby) + (az * sbz) * (az * sbz)) / fcr;
      u = u1 + u2 + u3;
    }
    const float uvm = g * std::sqrt(sc * sc - sc * sh + sh * sh) / fcr;
    if (u < uvm) {
      u = uvm;
      u1 = u2 = u3 = fk = fey = fez = 0.0f;
    }
    NpdRaiseMember(c, u);
    if (!(u > best)) continue;
    best = u;
    const float slots[19] = {u,  u1, sa, std::fabs(myeq), fk, fey, c.Mdat(4), c.Mdat(6), u2, fy,
                             std::fabs(mzeq), fez, c.Mdat(5), c.Mdat(7), u3, fcr, sh, 0.0f, 0.0f};
    NpdMemberRow(c, j, slots, u, true);
    row = true;
  }
  PutTubeFields(c, kNpdPipeFields);
  c.npos = 1;
}

}  // namespace kolvanter::checks
