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
};
struct Material {
  double E = 0, nu = 0, rho = 0, damping = 0, alpha = 0, fy = 0;
  std::string name;
};
struct Pipe {
  double dy = 0, t = 0;
  std::string name;
};
struct Element {
  int ext = 0, n1 = 0, n2 = 0, section = 0, material = 0, axis = 0;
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
struct PipeConstants {
  double area, ix, i, wx, w, shear, s;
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

// The records and text records of the description D with the element
// forces FORCES (case by case, element by element) into M.
void Records(const Description& d, const std::vector<Forces>& forces, Model& m);

}  // namespace jacket::detail
