// The buckling analysis of a member's chain: each element in three equal
// beam sub-elements with a lateral displacement and a rotation per node;
// the axial forces enter the geometric stiffness as multiples of the force
// of the most compressed element (the reference).  The largest eigenvalue
// of G x = lambda K x is 1 / P_cr.  The matrices are dense, by columns,
// in double precision; the rotation counts positive opposite to the slope
// of the displacement, which gives the signs of the element matrices.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "kolvanter/src/access/access.h"
#include "kolvanter/src/checks/bucklen.h"
#include "kolvanter/src/checks/checks.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "numlib/numconst.h"
#include "numlib/numlb.h"
#include "startup/msg/notika.h"

namespace kolvanter::checks {

namespace {

using Mat4 = std::array<double, 16>;
using Mat8 = std::array<double, 64>;

constexpr int kSubElements = 3;
constexpr int kBand = 8;

Mat4 BEAMKE(float e, float in, double l) {
  const double ei = static_cast<double>(e) * static_cast<double>(in);
  const double a = 12.0 * ei / (l * l * l), b = 6.0 * ei / (l * l), c = 4.0 * ei / l, d = 2.0 * ei / l;
  // By columns: w1, theta1, w2, theta2.
  return {a, -b, -a, -b, -b, c, b, d, -a, b, a, b, -b, d, b, c};
}

Mat4 BEAMKG(double p, double l) {
  const double c12 = static_cast<double>(1.2f), c01 = static_cast<double>(0.1f);
  const double a = c12 * p / l, b = c01 * p, c = 4.0 * p * l / 30.0, d = p * l / 30.0;
  return {a, -b, -a, -b, -b, c, b, -d, -a, b, a, b, -b, -d, b, c};
}

// The 4 by 4 matrix M added into the 8 by 8 A at rows and columns O+1..O+4.
void ADD4(Mat8& a, const Mat4& m, int o) {
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) a[static_cast<std::size_t>((o + j) * 8 + o + i)] += m[static_cast<std::size_t>(j * 4 + i)];
}

// The 8 by 8 M added into the system matrix A of leading dimension NM.
void ADD8(std::span<double> a, const Mat8& m, int o, int nm) {
  for (int j = 0; j < kBand; ++j)
    for (int i = 0; i < kBand; ++i)
      a[static_cast<std::size_t>((o + j) * nm + o + i)] += m[static_cast<std::size_t>(j * 8 + i)];
}

// Degree of freedom D (1-based) removed from the order N matrix A: the
// rows below move up, then the columns to the right move left.
void DELDOF(std::span<double> a, int nm, int n, int d) {
  const auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>((j - 1) * nm + (i - 1))]; };
  for (int j = 1; j <= n; ++j)
    for (int i = d; i < n; ++i) at(i, j) = at(i + 1, j);
  for (int j = d; j < n; ++j)
    for (int i = 1; i <= n; ++i) at(i, j) = at(i, j + 1);
}

bool Fixed(float s) { return s > 0.999f && s < 1.001f; }

// The factors of every element at member length: L_M / L_j.
void MemberLength(const BucklingChain& chain, float lm, std::span<float> k) {
  for (int j = 0; j < chain.n; ++j) k[static_cast<std::size_t>(j)] = lm / chain.lengths[static_cast<std::size_t>(j)];
}

void WarningBlock(const std::string& member, const std::string& lcase, std::string_view reason,
                  std::string_view chosen) {
  if (!BucklingDumpOn()) return;
  BucklingDumpLine("*** WARNING: PROBLEM TO CALCULATE BUCKLING FACTORS FOR MEMBER " + member + " FOR LOADCASE " +
                   lcase);
  BucklingDumpLine(std::string("***          THE PROBLEM IS DUE TO ") + std::string(reason));
  BucklingDumpLine(std::string("***          THE BUCKLING FACTORS HAVE BEEN CHOSEN") + std::string(chosen));
}

}  // namespace

std::int32_t BCKEIG(const ChainPlane& pl, std::span<float> k) {
  const int n = pl.n, order = 6 * n + 2;
  const std::size_t sq = static_cast<std::size_t>(order) * static_cast<std::size_t>(order);
  std::vector<double> kk, gg, z, w, fv1, fv2;
  try {
    kk.assign(sq, 0.0);
    gg.assign(sq, 0.0);
    w.assign(static_cast<std::size_t>(order), 0.0);
    fv1.assign(static_cast<std::size_t>(order), 0.0);
    fv2.assign(static_cast<std::size_t>(order), 0.0);
    z.assign(1, 0.0);
  } catch (const std::bad_alloc&) {
    return -6;
  }
  // The reference element: the smallest force, the first on ties.
  int ref = 0;
  for (int i = 1; i < n; ++i)
    if (pl.force[static_cast<std::size_t>(i)] < pl.force[static_cast<std::size_t>(ref)]) ref = i;
  const float nref = pl.force[static_cast<std::size_t>(ref)];
  std::vector<double> rel(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    rel[u] = static_cast<double>(pl.force[u] / nref);
    const double l = static_cast<double>(pl.len[u] / static_cast<float>(kSubElements));
    const Mat4 ke = BEAMKE(pl.e[u], pl.in[u], l), kg = BEAMKG(rel[u], l);
    Mat8 k8{}, g8{};
    for (int s = 0; s < kSubElements; ++s) {
      ADD4(k8, ke, 2 * s);
      ADD4(g8, kg, 2 * s);
    }
    k8[0] += static_cast<double>(pl.lateral[u]);
    k8[9] += static_cast<double>(pl.rotational[u]);
    ADD8(kk, k8, 6 * i, order);
    ADD8(gg, g8, 6 * i, order);
  }
  const auto diag = [&](int d) -> double& { return kk[static_cast<std::size_t>((d - 1) * order + (d - 1))]; };
  diag(6 * n + 1) += static_cast<double>(pl.lateral[static_cast<std::size_t>(n)]);
  diag(6 * n + 2) += static_cast<double>(pl.rotational[static_cast<std::size_t>(n)]);
  // The fixed nodes, from the highest degree of freedom down, so that the
  // lower numbers stay valid.
  int neq = order;
  if (Fixed(pl.lateral[static_cast<std::size_t>(n)])) {
    DELDOF(kk, order, neq, 6 * n + 1);
    DELDOF(gg, order, neq, 6 * n + 1);
    --neq;
  }
  for (int j = n; j >= 1; --j) {
    if (!Fixed(pl.lateral[static_cast<std::size_t>(j - 1)])) continue;
    DELDOF(kk, order, neq, 6 * (j - 1) + 1);
    DELDOF(gg, order, neq, 6 * (j - 1) + 1);
    --neq;
  }
  std::int32_t ierr = 0;
  numlb::RSG(order, neq, gg, kk, w, 0, z, fv1, fv2, ierr);
  if (ierr != 0) return ierr;
  const float lmax = static_cast<float>(w[static_cast<std::size_t>(neq - 1)]);
  const float iref = pl.in[static_cast<std::size_t>(ref)], lref = pl.len[static_cast<std::size_t>(ref)];
  for (int i = 0; i < n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    const float ni = static_cast<float>(rel[u]);
    k[u] = numlb::kPiSingle * std::sqrt(pl.e[u] * iref * lmax) / lref * (lref / pl.len[u]) *
           std::sqrt(std::fabs(pl.in[u] / (iref * ni)));
  }
  return 0;
}

std::int32_t CMPBCK(std::int32_t imem, std::int32_t ires, int iphase, const BucklingChain& chain,
                    const NodeSprings& s, std::span<float> ky, std::span<float> kz) {
  const int n = chain.n;
  std::array<float, session::kMaxSegments> e{}, len{}, in{}, force{};
  float lm = 0.0f;
  access::GTMLEN(imem, lm);
  const std::string member = GTMNML(imem);
  for (int i = 0; i < n; ++i) {
    const std::size_t u = static_cast<std::size_t>(i);
    const std::int32_t em = chain.members[u];
    float d = 0.0f, t = 0.0f;
    // A chain element without a member of its own cannot be read: it is
    // handled as one that is not tubular.
    const std::int32_t st = em > 0 ? GTPIPE(em, d, t) : -10;
    if (st == -10) {
      const std::string name = em > 0 ? GTMNML(em) : std::string(8, ' ');
      if (BucklingDumpOn()) {
        BucklingDumpLine("### WARNING: MEMBER " + name + " IS NOT HOLLOW ");
        BucklingDumpLine("### WARNING: PROBLEM TO CALCULATE BUCKLING FACTORS");
        BucklingDumpLine("");
        BucklingDumpLine("###          FOR MEMBER.........:" + name);
        BucklingDumpLine("###          THE PROBLEM IS CAUSED BY UNADEQUATE");
        BucklingDumpLine("###          CROSS SECTIONAL PROPERTIES.");
        BucklingDumpLine("###          THE BUCKLING FACTORS HAVE BEEN CHOSEN");
        BucklingDumpLine("###          EQUAL TO MEMBER LENGTH");
      }
      MemberLength(chain, lm, ky);
      MemberLength(chain, lm, kz);
      return -10;
    }
    e[u] = GTMMAT(em)[0];
    access::GTMLEN(em, len[u]);
    const float di = d - 2.0f * t;
    in[u] = numlb::kPiSingle / 64.0f * (d * d * d * d - di * di * di * di);
    force[u] = 1.0e37f;
    std::int32_t npos = 0;
    std::array<float, session::kMaxPositions> rel{};
    access::GTMPOS(em, npos, rel);
    for (int p = 0; p < npos; ++p) {
      const float f = AXFPHS(em, rel[static_cast<std::size_t>(p)], ires, iphase);
      if (f > -0.001f && f < 0.001f) {
        if (BucklingDumpOn()) {
          BucklingDumpLine("*** WARNING: PROBLEM TO CALCULATE BUCKLING FACTORS FOR MEMBER " + member +
                           " FOR LOADCASE " + GTRNAM(ires));
          BucklingDumpLine("***          THE PROBLEM IS DUE TO SMALL AXIAL FORCES IN ELEMENT " + GTMNML(em));
          BucklingDumpLine("***          THE BUCKLING FACTORS HAVE BEEN CHOSEN EQUAL TO MEMBER LENGTH");
        }
        MemberLength(chain, lm, ky);
        MemberLength(chain, lm, kz);
        return 0;
      }
      force[u] = std::min(force[u], f);
    }
  }
  // The size guards of the storage: an element band of 8 and the order
  // 6N + 2 within the 9N + 3 the storage is sized for.
  if (kBand > 150) {
    notika::MSGPUT("/CMPBCK/ TOO MANY ELEMENTS!!");
    notika::MSGUSE(2);
    return -8;
  }
  if (6 * n + 2 > 9 * n + 3) {
    notika::MSGPUT("/CMPBCK/ DIMENSION TOO BIG!!");
    notika::MSGUSE(2);
    return -7;
  }
  const std::size_t nn = static_cast<std::size_t>(n), nodes = nn + 1;
  ChainPlane pl{n, std::span(e).first(nn), std::span(in).first(nn), std::span(len).first(nn),
                std::span(force).first(nn), std::span(s.latIn).first(nodes), std::span(s.rotIn).first(nodes)};
  std::int32_t st = BCKEIG(pl, ky);
  for (int plane = 0; plane < 2; ++plane) {
    if (plane == 1) {
      pl.lateral = std::span(s.latOut).first(nodes);
      pl.rotational = std::span(s.rotOut).first(nodes);
      st = BCKEIG(pl, kz);
    }
    if (st == -6) {
      notika::MSGPUT("/CMPBCK/ ERROR IN MEMORY ALLOCATION");
      notika::MSGUSE(2);
      return -6;
    }
    if (st == 0) continue;
    MemberLength(chain, lm, plane == 0 ? ky : kz);
    if (BucklingDumpOn())
      BucklingDumpLine(plane == 0 ? "*** PROBLEM: BUCKLING FACTORS IN PLANE..."
                                  : "*** PROBLEM: BUCKLING FACTORS OUT OF PLANE...");
    WarningBlock(member, GTRNAM(ires), "NO CONVERGENCE IN THE EIGENVALUE ANALYSIS.", " EQUAL  TO MEMBER LENGTH");
  }
  return st;
}

}  // namespace kolvanter::checks
