// The sample jacket model: its description read, its records built and
// written through the results-file writers.
//
// Records (W1 the length, the words after it; integers as reals):
//   IDENT     1, 1, 0, 0                         level, type, mode
//   GNODE     ext, int, 6, 123456                by the internal node (W3)
//   GCOORD    node, x, y, z
//   GELMNT1   ext, int, 15, 0, n1, n2            by the internal element (W3)
//   GELREF1   elem, mat, 0 x 6, section, 0, ecc, axis; an element whose two
//             ends have different eccentricities: ecc -1, then the
//             eccentricities of end 1 and end 2 (0 none)
//   GECCEN    ecc, ex, ey, ez
//   GUNIVEC   axis, ux, uy, uz
//   BNBCD     node, 6, six codes
//   MISOSEL   mat, E, nu, rho, damping, alpha, 1, fy
//   GBEAMG    section, 0, area, torsion, bending and shear constants
//   GPIPE     section, DI, DY, T, 1, 1, 0, 0 (a tube; a cone as the tube
//             halfway along)
//   GIORH     section, HZ, TY, BT, TT, BB, TB, 1, 1, 0, 0, 0
//   GBOX      section, HZ, TY, TB, TT, BY, 1, 1
//   GCHAN     section, HZ, TY, BY, TZ, 1, 1, 0, 0, 0
//   GBARM     section, HZ, BT, BB, 1, 1, 0, 0 (a general section has
//             its GBEAMG record alone)
//   RDRESREF  case, 0, case, kind (0 a load case, 1 an eigen mode),
//             complex (0 real, 1 complex), the number of attributes, then
//             each attribute as code, identification, value: 1 the angular
//             frequency of a mode, 2 the time of a time step, 5 the wave
//             direction (radians; its identification names a time
//             series), 6 the wave height, 7 the wave frequency; of a
//             static wind case (kind 10) 11 the first case of a wind
//             direction, 12 the mean wind speed, 13 the gust component
//             and the wind direction (radians), 14 the reference level,
//             15 the height exponent, 8 the water depth (whole metres),
//             17 the z of the sea bed
//   RDFORCES  1, 6, the codes 1 2 3 10 11 12
//   RDIELCOR  1, 0, 0, 0, -1, 1                  the two result points at the ends
//   RDPOINTS  1, elem, 1, 0, 2, 10102, 0, 0, four words per point
//   RVFORCES  case, elem, 1, 1, N Vy Vz T My Mz at end 1, the same at end 2;
//             of a complex case each value's real part, then its imaginary part
//   BELOAD1   case, 2, 0, 0, elem, 0, 0, 6, 0, the global intensity at end 1, the same at end 2
//             (a wind line load of constant intensity)
// and of the eigen modes and a described frame's static cases:
//   RDNODRES  1, 6, the codes 1 ... 6 (x, y, z, rotations about x, y, z)
//   RDMLFACT  case, 1, the six modal load factors by those codes
//   RVNODDIS  case, node, 1, 0, the six displacements of the mode shape
//             or of the case
//   RDNODREA  1, 6, the codes 1 ... 6
//   RVNODREA  case, node, 1, 0, 0 (no transformation), the reaction of a
//             supported or sprung node: the forces and moments its
//             supports put on the frame
// and the text records TDRESREF and TDLOAD (by case: name and description),
// TDSECT (by section) and TDMATER (by material), names only.
#include "tools/jacket/jacket.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>

#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "velkor/interface/qiftool.h"
#include "tools/jacket/frame.h"
#include "tools/jacket/internal.h"
#include "velkor/results/results.h"

namespace jacket {

namespace detail {

namespace {

constexpr std::size_t kNameChars = 8;
constexpr std::size_t kLineChars = 72;
constexpr int kBeam = 15;

float F(double v) { return static_cast<float>(v); }
float F(int v) { return static_cast<float>(v); }

void Add(Model& m, std::string group, std::vector<float> words) {
  words.insert(words.begin(), static_cast<float>(words.size() + 1));
  m.records.push_back({std::move(group), std::move(words)});
}

std::string Padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

}  // namespace

void Records(const Description& d, const std::vector<Forces>& forces, Model& m) {
  m = Model{};
  m.nodes = static_cast<int>(d.nodes.size());
  m.elements = static_cast<int>(d.elements.size());
  m.cases = static_cast<int>(d.cases.size());
  m.definitions = {{"RDRESREF", 1}, {"RDFORCES", 1}, {"RDIELCOR", 1}, {"RDPOINTS", 2}, {"RVFORCES", 2}};

  Add(m, "IDENT", {1, 1, 0, 0});
  for (int n = 1; n <= m.nodes; ++n) Add(m, "GNODE", {F(n), F(n), 6, 123456});
  for (int n = 1; n <= m.nodes; ++n) {
    const Vec& x = d.nodes[static_cast<std::size_t>(n - 1)].x;
    Add(m, "GCOORD", {F(n), F(x[0]), F(x[1]), F(x[2])});
  }
  for (int k = 1; k <= m.elements; ++k) {
    const Element& e = d.elements[static_cast<std::size_t>(k - 1)];
    Add(m, "GELMNT1", {F(e.ext), F(k), F(kBeam), 0, F(e.n1), F(e.n2)});
  }
  for (int k = 1; k <= m.elements; ++k) {
    const Element& e = d.elements[static_cast<std::size_t>(k - 1)];
    // One eccentricity for both ends, or (-1) a list of the two after
    // the fixed words.
    const bool same = e.ecc[0] == e.ecc[1];
    std::vector<float> w{F(k), F(e.material), 0, 0, 0, 0, 0, 0, F(e.section), 0, F(same ? e.ecc[0] : -1), F(e.axis)};
    if (!same) w.insert(w.end(), {F(e.ecc[0]), F(e.ecc[1])});
    Add(m, "GELREF1", w);
  }
  for (std::size_t k = 0; k < d.eccentricities.size(); ++k) {
    const Vec& v = d.eccentricities[k];
    Add(m, "GECCEN", {F(static_cast<int>(k + 1)), F(v[0]), F(v[1]), F(v[2])});
  }
  for (std::size_t t = 0; t < d.axes.size(); ++t) {
    const Vec& v = d.axes[t];
    Add(m, "GUNIVEC", {F(static_cast<int>(t + 1)), F(v[0]), F(v[1]), F(v[2])});
  }
  for (int n = 1; n <= m.nodes; ++n) {
    const Node& node = d.nodes[static_cast<std::size_t>(n - 1)];
    if (!node.supported) continue;
    std::vector<float> w{F(n), 6};
    for (int c : node.codes) w.push_back(F(c));
    Add(m, "BNBCD", w);
  }
  for (std::size_t k = 0; k < d.materials.size(); ++k) {
    const Material& mt = d.materials[k];
    Add(m, "MISOSEL", {F(static_cast<int>(k + 1)), F(mt.E), F(mt.nu), F(mt.rho), F(mt.damping), F(mt.alpha), 1, F(mt.fy)});
  }
  for (std::size_t g = 0; g < d.pipes.size(); ++g) {
    const PipeConstants c = Constants(d.pipes[g]);
    Add(m, "GBEAMG", {F(static_cast<int>(g + 1)), 0, F(c.area), F(c.ix), F(c.i), F(c.iz), 0, F(c.wx), F(c.w),
                      F(c.wz), F(c.shear), F(c.shearZ), 0, 0, F(c.s), F(c.sz)});
  }
  // The geometry of each section with its shear factors 1 (and no
  // subdivision for the stress points); a cone as the tube halfway along.
  for (std::size_t g = 0; g < d.pipes.size(); ++g) {
    const Pipe& p = d.pipes[g];
    const float n = F(static_cast<int>(g + 1));
    const std::array<double, 6>& v = p.g;
    switch (p.kind) {
      case SectionKind::kTube:
      case SectionKind::kCone: {
        const double dm = p.kind == SectionKind::kCone ? (p.dy + v[0]) / 2 : p.dy;
        Add(m, "GPIPE", {n, F(dm - 2 * p.t), F(dm), F(p.t), 1, 1, 0, 0});
        break;
      }
      case SectionKind::kIBeam:
        Add(m, "GIORH", {n, F(v[0]), F(v[1]), F(v[2]), F(v[3]), F(v[4]), F(v[5]), 1, 1, 0, 0, 0});
        break;
      case SectionKind::kBox:
        Add(m, "GBOX", {n, F(v[0]), F(v[1]), F(v[2]), F(v[3]), F(v[4]), 1, 1});
        break;
      case SectionKind::kChannel:
        Add(m, "GCHAN", {n, F(v[0]), F(v[1]), F(v[2]), F(v[3]), 1, 1, 0, 0, 0});
        break;
      case SectionKind::kBar:
        Add(m, "GBARM", {n, F(v[0]), F(v[1]), F(v[1]), 1, 1, 0, 0});
        break;
      case SectionKind::kGeneral:
        break;
    }
  }
  for (int c = 1; c <= m.cases; ++c) {
    const Case& lc = d.cases[static_cast<std::size_t>(c - 1)];
    std::vector<float> w{F(c), 0, F(c), F(lc.kind), F(lc.complex), F(static_cast<int>(lc.triplets.size() / 3))};
    w.insert(w.end(), lc.triplets.begin(), lc.triplets.end());
    Add(m, "RDRESREF", w);
  }
  Add(m, "RDFORCES", {1, 6, 1, 2, 3, 10, 11, 12});
  Add(m, "RDIELCOR", {1, 0, 0, 0, -1, 1});
  for (int k = 1; k <= m.elements; ++k) Add(m, "RDPOINTS", {1, F(k), 1, 0, 2, 10102, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int c = 1; c <= m.cases; ++c)
    for (int k = 1; k <= m.elements; ++k) {
      const Forces& f = forces[static_cast<std::size_t>((c - 1) * m.elements + k - 1)];
      std::vector<float> w{F(c), F(k), 1, 1};
      if (d.cases[static_cast<std::size_t>(c - 1)].complex == 1) {
        // Each component's real part, then its imaginary part.
        for (const auto& [re, im] : {std::pair{&f.end1, &f.end1i}, std::pair{&f.end2, &f.end2i}})
          for (std::size_t j = 0; j < 6; ++j) w.push_back(F((*re)[j])), w.push_back(F((*im)[j]));
      } else {
        for (const std::array<double, 6>& end : {f.end1, f.end2})
          for (double v : end) w.push_back(F(v));
      }
      Add(m, "RVFORCES", w);
    }
  // The line loads: case, the reference count, the position flag, the
  // element, no unloaded ends, a constant intensity (kind 6) at both ends.
  for (const Description::LineLoad& l : d.lineLoads)
    Add(m, "BELOAD1", {F(l.resultCase), 2, 0, 0, F(l.element), 0, 0, 6, 0, F(l.q[0]), F(l.q[1]), F(l.q[2]),
                       F(l.q[0]), F(l.q[1]), F(l.q[2])});
  if (!d.modes.empty() || !d.displacements.empty()) {
    // The six displacements of a node, and the modal load factors of
    // each mode by the same degrees of freedom.
    m.definitions.push_back({"RVNODDIS", 2});
    Add(m, "RDNODRES", {1, 6, 1, 2, 3, 4, 5, 6});
  }
  // The displacements of the static cases, and the reactions (the forces
  // and moments of the supports and springs on the frame).
  for (std::size_t c = 0; c < d.displacements.size(); ++c)
    for (std::size_t n = 0; n < d.displacements[c].size(); ++n) {
      std::vector<float> w{F(static_cast<int>(c + 1)), F(static_cast<int>(n + 1)), 1, 0};
      for (double v : d.displacements[c][n]) w.push_back(F(v));
      Add(m, "RVNODDIS", w);
    }
  if (!d.reactions.empty()) {
    m.definitions.push_back({"RVNODREA", 2});
    Add(m, "RDNODREA", {1, 6, 1, 2, 3, 4, 5, 6});
  }
  for (std::size_t c = 0; c < d.reactions.size(); ++c)
    for (std::size_t n = 0; n < d.reactions[c].size(); ++n) {
      const Node& node = d.nodes[n];
      if (!node.supported && node.springs == std::array<double, 6>{}) continue;
      std::vector<float> w{F(static_cast<int>(c + 1)), F(static_cast<int>(n + 1)), 1, 0, 0};
      for (double v : d.reactions[c][n]) w.push_back(F(v));
      Add(m, "RVNODREA", w);
    }
  if (!d.modes.empty()) {
    for (const Mode& mode : d.modes) {
      std::vector<float> w{F(mode.resultCase), 1};
      for (double g : mode.factors) w.push_back(F(g));
      Add(m, "RDMLFACT", w);
    }
    for (const Mode& mode : d.modes)
      for (int n = 1; n <= m.nodes; ++n) {
        std::vector<float> w{F(mode.resultCase), F(n), 1, 0};
        for (double v : mode.shape[static_cast<std::size_t>(n - 1)]) w.push_back(F(v));
        Add(m, "RVNODDIS", w);
      }
  }

  for (int c = 1; c <= m.cases; ++c) {
    const Case& lc = d.cases[static_cast<std::size_t>(c - 1)];
    for (const char* group : {"TDRESREF", "TDLOAD"})
      m.texts.push_back({group, c, Padded(lc.name, kNameChars), {Padded(lc.description, kLineChars)}});
  }
  for (std::size_t g = 0; g < d.pipes.size(); ++g)
    m.texts.push_back({"TDSECT", static_cast<int>(g + 1), Padded(d.pipes[g].name, kNameChars), {}});
  for (std::size_t k = 0; k < d.materials.size(); ++k)
    m.texts.push_back({"TDMATER", static_cast<int>(k + 1), Padded(d.materials[k].name, kNameChars), {}});
}

namespace {

bool Build(Description& d, const Dynamics& dyn, Model& m, std::string& error) {
  if (!SoundDynamics(dyn, error)) return false;
  // The wind module takes the wind cases of a file that carry a water
  // depth as one direction at each depth.
  if (d.stillWater && dyn.windDirections > 1) {
    error = "a description with its still water takes one wind direction";
    return false;
  }
  const long long all = static_cast<long long>(d.cases.size()) + DynamicCases(dyn);
  if (static_cast<long long>(d.elements.size()) * all > kMaxForceRecords) {
    error = "elements times load cases must be at most " + *strlib::TxtFromInt(kMaxForceRecords);
    return false;
  }
  // Every case from the one frame of the description: the static cases,
  // the waves and the wind cases asked for, then the dynamic results.
  AddWaveHeightCases(dyn, d);
  AddWindCases(dyn, d);
  SteelMasses(d);
  Frame frame;
  if (!Assemble(d, frame, error)) return false;
  std::vector<Forces> forces;
  CaseForces(frame, d, forces);
  if (!AddDynamicCases(frame, dyn, d, forces, error)) return false;
  Records(d, forces, m);
  return true;
}

}  // namespace

}  // namespace detail

bool ReadDescription(std::string_view text, Model& model, std::string& error) {
  return ReadDescription(text, Dynamics{}, model, error);
}

bool ReadDescription(std::string_view text, const Dynamics& dynamics, Model& model, std::string& error) {
  try {
    detail::Description d;
    if (!detail::ParseDescription(text, d, error)) return false;
    return detail::Build(d, dynamics, model, error);
  } catch (const std::bad_alloc&) {
    error = "not enough memory for the analysis of this description";
    return false;
  }
}

bool ReadDescriptionFile(const std::string& path, Model& model, std::string& error) {
  return ReadDescriptionFile(path, Dynamics{}, model, error);
}

bool ReadDescriptionFile(const std::string& path, const Dynamics& dynamics, Model& model, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  return ReadDescription(text, dynamics, model, error);
}

int WriteModel(const Model& model, std::string& error) {
  const auto failed = [&](std::string_view writer, const std::string& group, int status) {
    error = std::string(writer) + " of " + group + " gave status " + *strlib::TxtFromInt(status);
    return status;
  };
  // A record stands when the writer says 0, or 7305: the group's table,
  // completed early to free an array of the registry, was enlarged for it
  // (which table is completed depends on the files written before in the
  // run).  7304 (cut) and 7307 (not written) leave the file without it.
  const auto written = [](int status) { return status == 0 || status == velkor::kRsOutsideTable; };
  int ierr = 0;
  for (std::size_t k = 0; k < model.definitions.size(); ++k) {
    const Definition& def = model.definitions[k];
    // A group's table is made once, however often a caller names it.
    bool named = false;
    for (std::size_t j = 0; j < k; ++j) named = named || model.definitions[j].group == def.group;
    if (named) continue;
    const std::array<int, 3> sizes{-1, 0, 0};
    velkor::PTAB73(def.group, sizes, def.code, ierr);
    if (ierr < 0) return failed("PTAB73", def.group, ierr);
  }
  // A result definition record given twice alike (a caller adding the
  // definition of its own results to a model that has it) is written once.
  std::set<std::pair<std::string, std::vector<float>>> definitions;
  for (const Record& r : model.records) {
    if (r.group.starts_with("RD") && !definitions.insert({r.group, r.words}).second) continue;
    const int n = static_cast<int>(r.words.size());
    int nrec = n;
    velkor::PRES73(r.group, n, r.words, nrec, ierr);
    if (!written(ierr)) return failed("PRES73", r.group, ierr);
  }
  for (const TextRecord& t : model.texts) {
    const std::array<int, 1> ref{t.ref};
    std::vector<std::string_view> lines(t.lines.begin(), t.lines.end());
    velkor::PTXT73(t.group, ref, 1, t.name, 1, lines, static_cast<int>(lines.size()), ierr);
    if (!written(ierr)) return failed("PTXT73", t.group, ierr);
  }
  return 0;
}

int WriteFile(const Model& model, std::string_view name, int IOUT, std::string& error) {
  int ierr = 0;
  int ncda = 20;
  const std::array<int, 2> cdUnits{10, 11};
  const std::array<int, 1> mdUnits{-12};
  velkor::QIFTOL(IOUT, -1, ncda, cdUnits, 1, mdUnits, ierr);
  if (ierr != 0) {
    error = "the interface-file toolkit did not start: status " + *strlib::TxtFromInt(ierr);
    return ierr;
  }
  return WriteResults(model, name, error);
}

int WriteResults(const Model& model, std::string_view name, std::string& error) {
  int ierr = 0;
  strlib::FText<8> status("NEW");
  velkor::OPEN73(1, "", name, ".QIN", status.span());
  if (strlib::Trimmed(status.view()) == "ERROR") {
    error = "cannot open " + std::string(name) + ".QIN";
    return -1;
  }
  // A file that could not be finished is closed all the same, so that its
  // data-group headers do not stay behind as those of the next file.
  const auto abandon = [](int st) {
    int ignored = 0;
    velkor::CLOS73(0, ignored);
    return st;
  };
  const int st = WriteModel(model, error);
  if (st != 0) return abandon(st);
  int ref = 1;
  velkor::PSEL73(ref, ierr);
  if (ierr != 0) {
    error = "PSEL73 gave status " + *strlib::TxtFromInt(ierr);
    return abandon(ierr);
  }
  velkor::CLOS73(0, ierr);
  if (ierr != 0) {
    error = "CLOS73 gave status " + *strlib::TxtFromInt(ierr);
    return ierr;
  }
  return 0;
}

}  // namespace jacket
