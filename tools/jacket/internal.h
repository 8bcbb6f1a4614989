// The jacket tool's own model, shared by the reader of descriptions and the
// generator of jackets of a given size: nodes, materials, pipe sections,
// axis vectors, beams and load cases as numbered 1 ... N, the loads, and
// the element forces that go into the file.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/jacket/jacket.h"

namespace jacket::detail {

inline constexpr double kGravity = 9.81;
inline constexpr double kSeaDensity = 1025.0;

using Vec = std::array<double, 3>;

inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Plus(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Scaled(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline std::optional<Vec> Unit(const Vec& a) {
  const double l = std::sqrt(Dot(a, a));
  if (!(l > 1e-9)) return std::nullopt;
  return Scaled(a, 1.0 / l);
}

struct Node {
  Vec x{};
  std::array<int, 6> codes{};
  bool supported = false;
  // Springs to the ground on the six displacements (N/m, Nm/rad), 0 none.
  std::array<double, 6> springs{};
};
struct Material {
  double E = 0, nu = 0, rho = 0, damping = 0, alpha = 0, fy = 0;
  std::string name;
};
// A cross section.  A tube (the generated jackets have no other) is its
// outer diameter DY and wall T; the other kinds keep their dimensions in G
// in the order of their records' geometry words, and DY is the width that
// the waves and the wind see.
enum class SectionKind : int { kTube = 0, kCone = 1, kIBeam = 2, kBox = 3, kChannel = 4, kBar = 5, kGeneral = 6 };
struct Pipe {
  double dy = 0, t = 0;
  std::string name;
  SectionKind kind = SectionKind::kTube;
  // I/H: height, web, top flange width and thickness, bottom flange width
  // and thickness.  Box: height, web, bottom and top flange, width.
  // Channel: height, web, flange width, flange thickness.  Bar: height,
  // width.  Cone: the diameter at end 2.  General: area, torsion
  // constant, the two second moments.
  std::array<double, 6> g{};
};
struct Element {
  int ext = 0, n1 = 0, n2 = 0, section = 0, material = 0, axis = 0;
  // Offsets of the element's ends from its nodes (global axes, m): the
  // ends are rigidly joined to the nodes.  0 when the end has none, else
  // the number of its eccentricity.
  std::array<int, 2> ecc{};
  // An end pinned to its node: no moment passes it.
  std::array<bool, 2> hinge{};
};
struct Case {
  std::string name, description;
  int kind = 0;     // 0 a load case, 1 an eigen mode
  int complex = 0;  // 1 when its results have real and imaginary parts
  std::vector<float> triplets{};  // attributes: code, identification, value
};

// An eigen mode of the frame, its shape normalised to a modal mass of 1:
// its angular frequency, its modal load factors (x, y, z, rotations about
// x, y, z) and the six displacements of every node.
struct Mode {
  int resultCase = 0;
  double omega = 0;
  std::array<double, 6> factors{};
  std::vector<std::array<double, 6>> shape;
};

struct Description {
  std::vector<Node> nodes;
  std::vector<Material> materials;
  std::vector<Pipe> pipes;
  std::vector<Vec> axes;
  std::vector<Element> elements;
  std::vector<Case> cases;
  std::map<std::pair<int, int>, Vec> loads;  // (case, node) -> force
  std::map<std::pair<int, int>, Vec> moments;  // (case, node) -> moment
  std::vector<Vec> eccentricities;             // numbered 1 ...
  // Loads along an element (1 ...) in a case (1 ...): a global intensity
  // (N/m) that runs linearly from Q1 at the element's parameter S1 to Q2
  // at S2 (0 at end 1, 1 at end 2), or forces P at the parameter S1.
  struct MemberLoad {
    int resultCase = 0, element = 0;
    double s1 = 0, s2 = 1;
    Vec q1{}, q2{};
    bool point = false;
  };
  std::vector<MemberLoad> memberLoads;
  // A described model's results carry the nodal displacements and the
  // reactions of its static cases.
  bool nodalResults = false;
  std::vector<std::vector<std::array<double, 6>>> displacements;  // by case, by node
  std::vector<std::vector<std::array<double, 6>>> reactions;      // by case, by supported or sprung node
  // Of a generated jacket: the mass of steel and topsides at each node.
  std::vector<double> mass;
  std::vector<Mode> modes;  // the eigen modes written, in the order of their cases
  // Line loads of constant global intensity Q along an element (1 ...) in
  // a result case (1 ...): the wind load records of the file.
  struct LineLoad {
    int resultCase = 0, element = 0;
    Vec q{};
  };
  std::vector<LineLoad> lineLoads;
  // The still water that the wind cases are made for: the z of the sea bed
  // and the water depth in whole metres above it.  Without it the still
  // water is at z = 0 and the wind cases carry neither.
  struct StillWater {
    double mudline = 0;
    int depth = 0;
  };
  std::optional<StillWater> stillWater;
};

// The section constants of a thin-walled round tube: area, torsion
// constant, second moment, the moduli for torsion and bending, the shear
// areas and the first moment of half the section.
// Of other sections the same by the local axes: I, W, the shear area
// and S about or along y, IZ, WZ, SHEARZ and SZ of z.
struct PipeConstants {
  double area, ix, i, wx, w, shear, s;
  double iz = 0, wz = 0, shearZ = 0, sz = 0;
};
PipeConstants Constants(const Pipe& p);

// The element's axes: x from n1 to n2, z the part of the reference vector
// normal to x, y = z x x.  False when the nodes coincide or the vector runs
// along the element.
bool Axes(const Description& d, const Element& e, Vec& x, Vec& y, Vec& z, double& length);

// The section forces of an element at its two ends (N, Vy, Vz, T, My, Mz).
struct Forces {
  std::array<double, 6> end1{}, end2{};
  std::array<double, 6> end1i{}, end2i{};  // imaginary parts of a complex case
};

// Read the description TEXT into D: its members cut into their segments,
// its cases' loads made into nodal and member loads.  False, with ERROR
// naming the line and what it should hold, when it cannot be read.
bool ParseDescription(std::string_view text, Description& d, std::string& error);

// The part of element E below the still water at z = LEVEL, as the
// parameters S0 < S1 along it; false when none of it is.
bool Submerged(const Description& d, const Element& e, double level, double& s0, double& s1);

// The records and text records of the description D with the element
// forces FORCES (case by case, element by element) into M.
void Records(const Description& d, const std::vector<Forces>& forces, Model& m);

}  // namespace jacket::detail
