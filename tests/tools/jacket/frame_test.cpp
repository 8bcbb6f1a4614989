// The frame analysis of described models held to hand calculations of
// beam theory: line loads, hinges, eccentricities, springs, self-weight,
// buoyancy and combinations, the constants of the sections, and the
// nodal displacements and reactions the results file carries.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/jacket/frame.h"
#include "tools/jacket/internal.h"
#include "tools/jacket/jacket.h"

namespace jacket_frame {

using jacket::detail::Description;
using jacket::detail::Forces;

constexpr double kE = 2.1e11, kNu = 0.3;
const std::string kSteel = "MATERIAL 1 2.1E11 0.3 7850 0 1.2E-5 3.55E8 S355\nAXIS 1 1 0 0\nAXIS 2 0 0 1\n";

struct Solved {
  Description d;
  std::vector<Forces> forces;  // case by case, element by element
  const Forces& At(int c, int e) const {
    return forces[static_cast<std::size_t>((c - 1)) * d.elements.size() + static_cast<std::size_t>(e - 1)];
  }
};

Solved Solve(const std::string& text) {
  Solved s;
  std::string error;
  EXPECT_TRUE(jacket::detail::ParseDescription(text, s.d, error)) << error;
  jacket::detail::Frame f;
  EXPECT_TRUE(jacket::detail::Assemble(s.d, f, error)) << error;
  jacket::detail::CaseForces(f, s.d, s.forces);
  return s;
}

double TubeI(double d, double t) { return std::numbers::pi / 64 * (std::pow(d, 4) - std::pow(d - 2 * t, 4)); }
double TubeA(double d, double t) { return std::numbers::pi / 4 * (d * d - (d - 2 * t) * (d - 2 * t)); }

// A horizontal cantilever of 10 m along x from (1, 2, 3), fixed at node 1:
// a uniform load down the whole length, and a load growing from 0 to q
// across it in its local y (global +y: the axis vector z up gives y =
// z x x); deflections and moments of the textbook.
TEST(FrameHand, CantileverUnderLineLoads) {
  const double L = 10, q = 2e3, d = 0.6, t = 0.02, EI = kE * TubeI(d, t);
  const std::string base = kSteel + "NODE 1 1 2 3\nNODE 2 11 2 3\nFIXED 1\nTUBE 1 0.6 0.02 T\nMEMBER 1 1 1 2 1 1 2\n";
  const Solved s = Solve(base +
                         "CASE 1 UNI Uniform\nCASE 2 TRI Triangular local\nCASE 3 BOTH One and two\n"
                         "LINE 1 1 GLOBAL 0 0 -2E3\nLINE 2 1 LOCAL 0 0 0 0 2E3 0\nCOMBINE 3 1 1.0 2 0.5\n");
  // Uniform: tip w = -q L^4 / (8 EI), base moment about y q L^2 / 2.
  EXPECT_NEAR(s.d.displacements[0][1][2], -q * std::pow(L, 4) / (8 * EI), 1e-9);
  EXPECT_NEAR(std::fabs(s.At(1, 1).end1[4]), q * L * L / 2, 1e-6 * q * L * L);
  EXPECT_NEAR(s.At(1, 1).end2[4], 0.0, 1e-6 * q * L * L);
  // Triangular, zero at the support: tip v = 11 q L^4 / (120 EI), base
  // shear q L / 2 and moment q L^2 / 3.
  EXPECT_NEAR(s.d.displacements[1][1][1], 11 * q * std::pow(L, 4) / (120 * EI), 1e-9);
  EXPECT_NEAR(std::fabs(s.At(2, 1).end1[1]), q * L / 2, 1e-6 * q * L);
  EXPECT_NEAR(std::fabs(s.At(2, 1).end1[5]), q * L * L / 3, 1e-6 * q * L * L);
  // The reactions balance the loads; the combination adds its parts.
  EXPECT_NEAR(s.d.reactions[0][0][2], q * L, 1e-6 * q * L);
  EXPECT_NEAR(s.d.reactions[1][0][1], -q * L / 2, 1e-6 * q * L);
  for (std::size_t j = 0; j < 6; ++j)
    EXPECT_NEAR(s.d.displacements[2][1][j], s.d.displacements[0][1][j] + 0.5 * s.d.displacements[1][1][j], 1e-12);
}

// A column of 10 m fixed at its foot, held at its top by a strut of 10 m
// pinned at both ends to a fixed node: a force P at the top shares itself
// by the column's cantilever stiffness 3 EI / h^3 and the strut's axial
// stiffness EA / L; no moment passes the pinned ends.
TEST(FrameHand, APinnedStrutTakesItsShareAxially) {
  const double P = 1e5, h = 10, Ic = TubeI(1.0, 0.02), As = TubeA(0.3, 0.01);
  const double kc = 3 * kE * Ic / (h * h * h), ks = kE * As / 10, Fs = P * ks / (ks + kc);
  const Solved s = Solve(kSteel +
                         "NODE 1 0 0 0\nNODE 2 0 0 10\nNODE 3 10 0 10\nFIXED 1\nFIXED 3\n"
                         "TUBE 1 1.0 0.02 COL\nTUBE 2 0.3 0.01 STRUT\n"
                         "MEMBER 1 1 1 2 1 1 1\nMEMBER 2 2 2 3 2 1 2\nHINGE 2 BOTH\n"
                         "CASE 1 PUSH Push at the top\nLOAD 1 2 1E5 0 0\n");
  const Forces& strut = s.At(1, 2);
  EXPECT_NEAR(strut.end1[0], -Fs, 1e-6 * P);
  EXPECT_NEAR(strut.end2[0], -Fs, 1e-6 * P);
  for (std::size_t j = 3; j < 6; ++j) {
    EXPECT_NEAR(strut.end1[j], 0.0, 1e-6 * P) << j;
    EXPECT_NEAR(strut.end2[j], 0.0, 1e-6 * P) << j;
  }
  const Forces& column = s.At(1, 1);
  EXPECT_NEAR(std::hypot(column.end1[4], column.end1[5]), (P - Fs) * h, 1e-6 * P * h);
  EXPECT_NEAR(std::hypot(column.end2[4], column.end2[5]), 0.0, 1e-6 * P * h);
  EXPECT_NEAR(s.d.displacements[0][1][0], Fs / ks, 1e-12);
}

// A cantilever whose tip end stands 0.5 m off its node across it: a
// vertical force at the node twists the beam by P e and bends it as if at
// the node; a spring under a second, free-standing column carries its
// whole load P / k.
TEST(FrameHand, OffsetEndsAndSprings) {
  const double P = 1e4, e = 0.5, L = 8, d = 0.8, t = 0.03;
  const Solved s = Solve(kSteel +
                         "NODE 1 0 0 0\nNODE 2 8 0.5 0\nNODE 3 20 0 -10\nNODE 4 20 0 0\nFIXED 1\n"
                         "SUPPORT 3 0 0 1 1 1 1\nSPRING 3 2E6 3E6 0 0 0 0\nTUBE 1 0.8 0.03 T\nECCENTRICITY 1 0 -0.5 0\n"
                         "MEMBER 1 1 1 2 1 1 2 1 0 1\nMEMBER 2 2 3 4 1 1 1\n"
                         "CASE 1 TIP Tip load\nLOAD 1 2 0 0 -1E4\nLOAD 1 4 1E3 -2E3 0\n");
  const Forces& f = s.At(1, 1);
  EXPECT_NEAR(std::fabs(f.end1[3]), P * e, 1e-6 * P);
  EXPECT_NEAR(std::fabs(f.end1[4]), P * L, 1e-6 * P * L);
  // The twist of the node: P e L / (G J), J of the tube twice its I.
  const double GJ = kE / (2 * (1 + kNu)) * 2 * TubeI(d, t);
  EXPECT_NEAR(std::fabs(s.d.displacements[0][1][3]), P * e * L / GJ, 1e-9);
  // The spring: the column rigid on it, the spring takes it all.
  EXPECT_NEAR(s.d.displacements[0][2][0], 1e3 / 2e6, 1e-12);
  EXPECT_NEAR(s.d.displacements[0][2][1], -2e3 / 3e6, 1e-12);
  EXPECT_NEAR(s.d.reactions[0][2][0], -1e3, 1e-6);
  EXPECT_NEAR(s.d.reactions[0][2][1], 2e3, 1e-6);
}

// A pile from z = -20 to z = 10 through still water at z = 2: its weight
// rho A g L and its lift rho_w g pi D^2 / 4 over the 22 m below the water.
TEST(FrameHand, WeightAndBuoyancy) {
  const double D = 1.2, t = 0.04, g = 9.81;
  const Solved s = Solve(kSteel +
                         "NODE 1 0 0 -20\nNODE 2 0 0 10\nFIXED 1\nTUBE 1 1.2 0.04 PILE\nMEMBER 1 1 1 2 1 1 1 3\n"
                         "WATER 2 22\nCASE 1 SELF Weight\nCASE 2 BUOY Buoyancy\nGRAVITY 1\nBUOYANCY 2\n");
  EXPECT_NEAR(s.d.reactions[0][0][2], 7850 * TubeA(D, t) * g * 30, 1e-6 * 7850 * g);
  EXPECT_NEAR(s.d.reactions[1][0][2], -1025 * g * std::numbers::pi / 4 * D * D * 22, 1e-6 * 1025 * g);
}

// Section constants of the kinds other than the tube, by the formulas of
// a table of sections.
TEST(FrameHand, SectionConstants) {
  using jacket::detail::Pipe;
  using jacket::detail::SectionKind;
  struct Row {
    Pipe p;
    double area, iy, iz, ix;
  };
  // I: 0.6 high, web 12 mm, flanges 0.3 x 20 mm.
  const double h = 0.6, tw = 0.012, b = 0.3, tf = 0.02, hw = h - 2 * tf;
  const double iI = b * h * h * h / 12 - (b - tw) * hw * hw * hw / 12;
  // Box 0.5 x 0.3, walls 16 mm.
  const double H = 0.5, B = 0.3, tb = 0.016;
  const double iBox = B * H * H * H / 12 - (B - 2 * tb) * std::pow(H - 2 * tb, 3) / 12;
  const double izBox = H * B * B * B / 12 - (H - 2 * tb) * std::pow(B - 2 * tb, 3) / 12;
  const double am = (B - tb) * (H - tb);
  const std::vector<Row> rows = {
      {{0.3, 0, "I", SectionKind::kIBeam, {h, tw, b, tf, b, tf}},
       2 * b * tf + hw * tw,
       iI,
       2 * tf * b * b * b / 12 + hw * tw * tw * tw / 12,
       (2 * b * tf * tf * tf + hw * tw * tw * tw) / 3},
      {{0.5, 0, "BOX", SectionKind::kBox, {H, tb, tb, tb, B, 0}},
       H * B - (H - 2 * tb) * (B - 2 * tb),
       iBox,
       izBox,
       4 * am * am / (2 * (B - tb) / tb + 2 * (H - tb) / tb)},
      {{0.2, 0, "BAR", SectionKind::kBar, {0.2, 0.1, 0, 0, 0, 0}}, 0.02, 0.1 * 0.008 / 12, 0.2 * 0.001 / 12,
       // Saint-Venant: 0.229 b^3 h for h / b = 2.
       0.229 * 0.001 * 0.2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.p.name);
    const jacket::detail::PipeConstants c = jacket::detail::Constants(r.p);
    EXPECT_NEAR(c.area, r.area, 1e-9);
    EXPECT_NEAR(c.i, r.iy, 1e-9);
    EXPECT_NEAR(c.iz, r.iz, 1e-9);
    EXPECT_NEAR(c.ix, r.ix, 0.01 * r.ix);
  }
  // A channel 0.3 x 0.1, web 10 mm, flanges 15 mm: the centroid off the
  // web's back and Iz about it.
  const Pipe ch{0.1, 0, "C", SectionKind::kChannel, {0.3, 0.01, 0.1, 0.015, 0, 0}};
  const jacket::detail::PipeConstants c = jacket::detail::Constants(ch);
  const double web = 0.27, area = 2 * 0.1 * 0.015 + web * 0.01;
  const double yc = (2 * 0.1 * 0.015 * 0.05 + web * 0.01 * 0.005) / area;
  const double iz = 2 * (0.015 * 0.001 / 12 + 0.0015 * (0.05 - yc) * (0.05 - yc)) + web * 1e-6 / 12 +
                    web * 0.01 * (0.005 - yc) * (0.005 - yc);
  EXPECT_NEAR(c.area, area, 1e-12);
  EXPECT_NEAR(c.i, 0.1 * 0.027 / 12 - 0.09 * std::pow(web, 3) / 12, 1e-12);
  EXPECT_NEAR(c.iz, iz, 1e-12);
}

// The results file of a description holds the displacements of every
// static case and the reactions of its supports and springs.
TEST(FrameHand, DisplacementsAndReactionsAreWritten) {
  jacket::Model m;
  std::string error;
  ASSERT_TRUE(jacket::ReadDescription(kSteel +
                                          "NODE 1 0 0 0\nNODE 2 0 0 10\nNODE 3 5 0 10\nFIXED 1\nSPRING 3 0 0 1E7 0 0 0\n"
                                          "TUBE 1 1.0 0.02 T\nMEMBER 1 1 1 2 1 1 1\nMEMBER 2 2 2 3 1 1 2\n"
                                          "CASE 1 A One\nCASE 2 B Two\nLOAD 1 3 0 0 -1E4\nLOAD 2 2 1E4 0 0\n",
                                      m, error))
      << error;
  int displacements = 0, reactions = 0;
  for (const jacket::Record& r : m.records) {
    if (r.group == "RVNODDIS") ++displacements;
    if (r.group == "RVNODREA") {
      ++reactions;
      // Case 1: the spring at node 3 and the support share the load.
      if (r.words[1] == 1 && r.words[2] == 3) {
        EXPECT_GT(r.words[8], 0.0f);
      }
    }
  }
  EXPECT_EQ(displacements, 2 * 3);
  EXPECT_EQ(reactions, 2 * 2);
}

// The waves of a described frame come from their heading: a pile in the
// deterministic wave from 0 degrees, at the step of the crest over it,
// is pushed towards -x, and its mudline reaction holds it towards +x.
TEST(FrameHand, AWaveFromItsHeadingPushesTheOtherWay) {
  jacket::Model m;
  std::string error;
  ASSERT_TRUE(jacket::ReadDescription(kSteel +
                                          "NODE 1 0 0 -30\nNODE 2 0 0 5\nFIXED 1\nTUBE 1 1.5 0.04 PILE\n"
                                          "MEMBER 1 1 1 2 1 1 1 10\nCASE 1 NONE Nothing\n",
                                      {.heightDirections = 1, .heights = 1, .heightSteps = 2}, m, error))
      << error;
  bool seen = false;
  for (const jacket::Record& r : m.records) {
    // Case 2, the first step of the wave, at the top node 2.
    if (r.group == "RVNODDIS" && r.words[1] == 2 && r.words[2] == 2) {
      EXPECT_LT(r.words[5], 0.0f);
      seen = true;
    }
    if (r.group == "RVNODREA" && r.words[1] == 2 && r.words[2] == 1) {
      EXPECT_GT(r.words[6], 0.0f);
    }
  }
  EXPECT_TRUE(seen);
}

}  // namespace jacket_frame
