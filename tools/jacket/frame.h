// The linear analysis of a frame, described or generated, shared by its
// static load cases and its dynamic results: beams rigidly joined at the
// nodes (or pinned where a member's end is), their ends offset from the
// nodes where eccentric, with the axial, torsion and bending stiffness of
// slender beams (no shear deformation), the supported nodes held in the
// directions of their codes, springs to the ground.
//
// The stiffness matrix is stored by columns down to each column's first
// entry (a generated jacket's nodes are numbered level by level, a
// described frame's equations ordered by reverse Cuthill-McKee, so that
// the columns stay short) and factorised once as L D L'; every load case,
// mode shape and wave frequency is then a solve with it.  A load along a
// beam enters as the work-equivalent loads of its ends.  An element's
// section forces are its end actions in its own axes, less those loads:
// at end 1 with their sign turned, at end 2 as they stand, which is the
// sign rule of the file's forces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/jacket/internal.h"

namespace jacket::detail {

// A symmetric matrix stored by columns, each from its first entry down to
// the diagonal.
class Skyline {
 public:
  Skyline() = default;
  explicit Skyline(std::vector<int> first) : first_(std::move(first)), start_(first_.size() + 1, 0) {
    for (std::size_t j = 0; j < first_.size(); ++j)
      start_[j + 1] = start_[j] + (static_cast<std::int64_t>(j) - first_[j] + 1);
    a_.assign(static_cast<std::size_t>(start_.back()), 0.0);
  }
  double& At(int i, int j) {  // i <= j, first(j) <= i
    return a_[static_cast<std::size_t>(start_[static_cast<std::size_t>(j)] + i - first_[static_cast<std::size_t>(j)])];
  }
  const double& At(int i, int j) const {
    return a_[static_cast<std::size_t>(start_[static_cast<std::size_t>(j)] + i - first_[static_cast<std::size_t>(j)])];
  }
  int size() const { return static_cast<int>(first_.size()); }

  // K = L D L' in place: the column j holds l(j, i) above the diagonal and
  // d(j) on it.  False when a pivot is not positive (a mechanism), with
  // the column of that pivot in FAILED.
  bool Factor(int* failed = nullptr) {
    const int n = size();
    for (int j = 0; j < n; ++j) {
      const int fj = first_[static_cast<std::size_t>(j)];
      double* cj = &At(fj, j);
      // g(i) = k(i, j) - sum l(i, k) g(k), kept in column j for now.
      for (int i = fj; i < j; ++i) {
        const int fi = first_[static_cast<std::size_t>(i)];
        const int from = std::max(fi, fj);
        const double* ci = &At(fi, i);
        double s = 0;
        for (int k = from; k < i; ++k) s += ci[k - fi] * cj[k - fj];
        cj[i - fj] -= s;
      }
      double d = cj[j - fj];
      const double diagonal = d;
      for (int i = fj; i < j; ++i) {
        const double g = cj[i - fj];
        const double l = g / At(i, i);
        d -= l * g;
        cj[i - fj] = l;
      }
      if (!(d > 1e-10 * std::fabs(diagonal)) || !(d > 0)) {
        if (failed != nullptr) *failed = j;
        return false;
      }
      cj[j - fj] = d;
    }
    return true;
  }

  // Solve L D L' x = b in place.
  void Solve(std::vector<double>& b) const {
    const int n = size();
    for (int j = 0; j < n; ++j) {
      const int fj = first_[static_cast<std::size_t>(j)];
      const double* cj = &At(fj, j);
      double s = 0;
      for (int i = fj; i < j; ++i) s += cj[i - fj] * b[static_cast<std::size_t>(i)];
      b[static_cast<std::size_t>(j)] -= s;
    }
    for (int j = 0; j < n; ++j) b[static_cast<std::size_t>(j)] /= At(j, j);
    for (int j = n - 1; j >= 0; --j) {
      const int fj = first_[static_cast<std::size_t>(j)];
      const double* cj = &At(fj, j);
      const double x = b[static_cast<std::size_t>(j)];
      for (int i = fj; i < j; ++i) b[static_cast<std::size_t>(i)] -= cj[i - fj] * x;
    }
  }

 private:
  std::vector<int> first_;
  std::vector<std::int64_t> start_;
  std::vector<double> a_;
};

using Matrix12 = std::array<std::array<double, 12>, 12>;

// A beam: its local stiffness K and the matrix T that turns the twelve
// displacements of its two nodes (global axes) into those of its ends in
// its own axes (the axes x, y, z as rows, and the rigid offsets of the
// ends from the nodes).
struct Beam {
  std::array<int, 12> eq{};  // equation of each end displacement, -1 held
  std::array<Vec, 3> axes{};  // x, y, z in the global axes
  Matrix12 k{};
  Matrix12 t{};
  // The end displacements that a hinge frees, eliminated from K one after
  // another: each with the column of K it was eliminated with, divided by
  // its diagonal, by which the loads of the span are condensed alike.
  std::vector<std::pair<std::size_t, std::array<double, 12>>> freed;
};

// The assembled and factorised frame: the equation of each node's six
// displacements (-1 held), the beams, the factors of the stiffness and
// its diagonal as assembled.
struct Frame {
  std::vector<int> eqOf;  // 6 per node
  int neq = 0;
  std::vector<Beam> beams;
  Skyline K;
  std::vector<double> diagonal;
};

// The most entries of a stiffness matrix the tool makes (1.6 GB), and the
// most multiplications its factorisation may take (a minute or so).
inline constexpr std::int64_t kMaxStiffnessEntries = 200000000;
inline constexpr double kMaxFactorWork = 5e10;

// Build and factorise the frame of D.  False, with ERROR, when an element
// has no axes or the frame is a mechanism (ERROR names the node and the
// displacement that nothing holds).
bool Assemble(const Description& d, Frame& f, std::string& error);

// The loads of a beam's span held by its fixed ends, in its own axes: the
// work-equivalent end loads of the beam's member loads in one case.
using EndLoads = std::array<double, 12>;

// The section forces of every element under the displacements U (one per
// equation) into OUT[0 ... elements - 1], less the end loads SPAN of the
// elements' member loads when given (one per element).
void ElementForces(const Frame& f, const std::vector<double>& u, Forces* out, const EndLoads* span = nullptr);

// The element forces of every load case of D, case by case, under the
// loads of the case (nodal forces and moments, member loads), appended to
// OUT; of a description that asks for them also the nodal displacements
// and the reactions of every case into D.
void CaseForces(const Frame& f, Description& d, std::vector<Forces>& out);

// The lowest COUNT eigenpairs of K x = w^2 M x of the frame F with the
// mass MASS of each equation (M diagonal): the squares of the angular
// frequencies ascending, the shapes with x' M x = 1, the largest
// displacement of each positive.  False, with ERROR, when they cannot be
// found.
bool LowestModes(const Frame& f, const std::vector<double>& mass, int count, std::vector<double>& omega2,
                 std::vector<std::vector<double>>& shapes, std::string& error);

// True when DYN asks for dynamic results the tool makes, else false
// with ERROR saying which count is out of its range.
bool SoundDynamics(const Dynamics& dyn, std::string& error);

// The model of a generated jacket of MEMBERS beams and CASES static load
// cases (sizes as Generate takes them), its loads at the nodes and its
// masses those of its steel and topsides.
void GeneratedDescription(int members, int cases, Description& d);

// The number of load cases and modes that DYN adds to a generated jacket.
long long DynamicCases(const Dynamics& dyn);

// The static wind load cases that DYN asks for, appended to D's cases with
// their line loads and the nodal loads that carry them (see Dynamics).
void AddWindCases(const Dynamics& dyn, Description& d);
// The steel's mass at each node of D, half of each element at either end,
// when D holds no masses of its own.
void SteelMasses(Description& d);

// The deterministic wave cases of DYN appended to the cases of the
// generated jacket D with their loads, for the statics to solve.
void AddWaveHeightCases(const Dynamics& dyn, Description& d);

// The frequency-domain cases, the time steps and the eigen modes of DYN
// appended to D's cases, their section forces to FORCES, the modes to
// D's modes.  False, with ERROR, when the modes cannot be found.
bool AddDynamicCases(const Frame& f, const Dynamics& dyn, Description& d, std::vector<Forces>& forces,
                     std::string& error);

}  // namespace jacket::detail
