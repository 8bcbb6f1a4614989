// The wind fatigue run of a generated jacket through the program in line
// mode, side by side with a plain loop over the same joints, spectra and
// modes.  The jacket tool writes the jacket (make_jacket --size MEMBERS 2
// --modes MODES --wind DIRECTIONS); the program transfers it, takes the
// wind input (the speeds, equal probabilities and drag factors, one
// horizontal analysis plane through three joints of the sea bed, every
// joint of the model in a multi-brace scenario over all directions with
// USED modes) and runs.  Its times are processor times (the program's and
// its workers') and wall-clock times of three sessions: the transfer alone,
// the transfer with the wind input (whose first command reads the wind
// model), and both with the run, the last at each number of worker
// processes of WORKERS (KOLVANTER_WORKERS; the first two sessions in one
// process); a step's time is the difference of two of them, the session
// before it timed just before it in each repeat (the run's from the mark
// both sessions leave before its RUN on), the median of the repeats'
// differences.  Where the counts begin at one worker, as many one-worker
// sessions as the largest count then run at once, each in a folder of its
// own: their time each against the one-worker run's is the machine's own
// ceiling for the speed-up, what its cores give when each runs the whole
// work alone.
//
// The plain loop works on the same model in memory (the generator's
// records): the joint-element connections in the plane above the still
// water, the along-wind, lateral and vertical gust spectra of every wind
// speed with the band integrals of every pair of modes (a 32-point Gauss
// rule over each mode's band), the hot-spot stress variances of every
// connection as modal double sums, and the narrow-band damage with the
// worst connections sorted: what the buffeting run must do at least.
//
//   wind_run_bench [--members N] [--modes N] [--used N] [--directions N] [--speeds N]
//                  [--repeats N] [--workers 1,2,4] [--growth 1000,2000,4000] [--program PATH]
//
// With --growth the run is timed at one worker at each size in turn, and
// the growth exponent of its time in members is printed.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "bench/kolvanter/benchrun.h"
#include "tools/jacket/jacket.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Vec = std::array<double, 3>;

[[noreturn]] void Die(const std::string& why) { benchrun::Die("wind_run_bench", why); }

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// How a program ran: its exit status, its processor time (user and
// system, with that of the children it waited for: its workers) and its
// wall-clock time.
struct Ran {
  int status = -1;
  double cpu = 0.0, wall = 0.0;
  benchrun::Took took;  // the same, and after the session's mark
};

// ARGV in folder DIR, its output in out.txt.
Ran Spawn(const std::vector<std::string>& argv, const fs::path& dir) {
  const benchrun::Running going = benchrun::Begin(argv, dir);
  if (going.pid < 0) Die("cannot start " + argv[0]);
  Ran r;
  r.took = benchrun::Finish(going, r.status);
  r.cpu = r.took.cpu;
  r.wall = r.took.wall;
  return r;
}

// The lines of file P without those that hold the clock (the access time
// of a page head).
std::string WithoutClock(const fs::path& p) {
  std::ifstream in(p);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.find("Access time") == std::string::npos) kept += line + "\n";
  return kept;
}

// ---- the model in memory -----------------------------------------------------------------

struct Model {
  std::vector<Vec> xyz;                          // node n at n - 1
  std::vector<std::array<int, 2>> ends;          // element k at k - 1
  std::vector<double> freq;                      // Hz, mode m at m - 1
  std::vector<std::vector<Vec>> shape;           // [mode][node] translations
};

// The records of the generator as the program reads them (each record's
// first word its word count).
Model FromRecords(const jacket::Model& m) {
  Model out;
  out.xyz.resize(static_cast<std::size_t>(m.nodes));
  out.ends.resize(static_cast<std::size_t>(m.elements));
  std::map<int, double> omega;  // eigen cases: their angular frequency
  std::map<int, std::vector<Vec>> shapes;
  for (const jacket::Record& r : m.records) {
    const std::vector<float>& w = r.words;
    const auto at = [&](std::size_t i) { return static_cast<double>(w[i]); };
    if (r.group == "GCOORD") {
      out.xyz[static_cast<std::size_t>(w[1]) - 1] = {at(2), at(3), at(4)};
    } else if (r.group == "GELMNT1") {
      out.ends[static_cast<std::size_t>(w[2]) - 1] = {static_cast<int>(w[5]), static_cast<int>(w[6])};
    } else if (r.group == "RDRESREF" && w.size() >= 10 && w[7] == 1.0f) {
      omega[static_cast<int>(w[1])] = at(9);
    } else if (r.group == "RVNODDIS") {
      std::vector<Vec>& s = shapes[static_cast<int>(w[1])];
      s.resize(static_cast<std::size_t>(m.nodes));
      s[static_cast<std::size_t>(w[2]) - 1] = {at(5), at(6), at(7)};
    }
  }
  for (const auto& [c, s] : shapes) {
    if (!omega.contains(c)) Die("no frequency for eigen case " + std::to_string(c));
    out.freq.push_back(omega[c] / (2.0 * std::numbers::pi));
    out.shape.push_back(s);
  }
  return out;
}

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Three joints of the sea bed that span a plane: node 1, node 2 and the
// first node of their level off their line.
std::array<int, 3> SeaBedPlane(const Model& m) {
  const Vec& a = m.xyz[0];
  const Vec ab = Minus(m.xyz[1], a);
  for (std::size_t k = 2; k < m.xyz.size(); ++k) {
    if (m.xyz[k][2] != a[2]) break;
    const Vec c = Cross(ab, Minus(m.xyz[k], a));
    if (Dot(c, c) > 1e-6 * Dot(ab, ab)) return {1, 2, static_cast<int>(k + 1)};
  }
  Die("no three joints of the sea bed span a plane");
}

// ---- the plain loop -----------------------------------------------------------------------

struct Connection {
  int joint, far;
  Vec axis;  // unit vector from the joint to the far end
};

struct LoopTimes {
  double connections = 0, spectra = 0, variances = 0, damage = 0;
  double total() const { return connections + spectra + variances + damage; }
};

// The joint-element connections above the still water whose element lies
// within 15 degrees of the plane with unit normal NORMAL.
std::vector<Connection> Connections(const Model& m, const Vec& normal) {
  std::vector<Connection> c;
  const double tol = std::sin(15.0 * std::numbers::pi / 180.0);
  for (const auto& e : m.ends) {
    const Vec d = Minus(m.xyz[static_cast<std::size_t>(e[1] - 1)], m.xyz[static_cast<std::size_t>(e[0] - 1)]);
    const double l = std::sqrt(Dot(d, d));
    if (l == 0.0 || std::fabs(Dot(d, normal)) / l > tol) continue;
    for (int end = 0; end < 2; ++end) {
      const int j = e[static_cast<std::size_t>(end)], f = e[static_cast<std::size_t>(1 - end)];
      if (m.xyz[static_cast<std::size_t>(j - 1)][2] <= 0.0) continue;
      const double s = end == 0 ? 1.0 / l : -1.0 / l;
      c.push_back({j, f, {d[0] * s, d[1] * s, d[2] * s}});
    }
  }
  return c;
}

// Davenport's spectrum of the along-wind gust (f S(f) / (kappa U10^2) form)
// at F for the mean speed U, and the lateral and vertical spectra as its
// shares 0.5 and 0.25 (the generator's gust components).
double Spectrum(int gust, double f, double u) {
  constexpr double kappa = 0.0015, scale = 1200.0;
  const double x = f * scale / u;
  const double s = 4.0 * kappa * u * u * x * x / (f * std::pow(1.0 + x * x, 4.0 / 3.0));
  return s * (gust == 0 ? 1.0 : gust == 1 ? 0.25 : 0.0625);
}

double Loop(const Model& m, const std::array<int, 3>& plane, int used, int directions, int speeds, int& count,
            LoopTimes& t) {
  const auto t0 = Clock::now();
  const Vec a = m.xyz[static_cast<std::size_t>(plane[0] - 1)];
  Vec n = Cross(Minus(m.xyz[static_cast<std::size_t>(plane[1] - 1)], a),
                Minus(m.xyz[static_cast<std::size_t>(plane[2] - 1)], a));
  const double nn = std::sqrt(Dot(n, n));
  for (double& v : n) v /= nn;
  const std::vector<Connection> con = Connections(m, n);
  count = static_cast<int>(con.size());
  const auto t1 = Clock::now();
  t.connections += Seconds(t0, t1);

  // The 32-point Gauss rule on [-1, 1].
  std::array<double, 32> gx{}, gw{};
  for (int i = 0; i < 32; ++i) {
    double x = std::cos(std::numbers::pi * (i + 0.75) / 32.5);
    for (int it = 0; it < 100; ++it) {
      double p0 = 1, p1 = x;
      for (int k = 2; k <= 32; ++k) {
        const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      const double dp = 32 * (x * p1 - p0) / (x * x - 1);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-15) {
        gx[static_cast<std::size_t>(i)] = x;
        gw[static_cast<std::size_t>(i)] = 2 / ((1 - x * x) * dp * dp);
        break;
      }
    }
  }
  const int nm = std::min(used, static_cast<int>(m.freq.size()));
  constexpr double zeta = 0.01, slope = 3.0, years = 3.15576e7, curve = 1e12;
  std::vector<float> worst(con.size(), 0.0f);
  std::vector<double> pair(static_cast<std::size_t>(nm * nm));
  std::vector<double> amp(static_cast<std::size_t>(nm)), hot(static_cast<std::size_t>(nm));
  double sum = 0;
  for (int d = 0; d < directions; ++d)
    for (int k = 0; k < speeds; ++k) {
      const double u = 5.0 * (k + 1), probability = 1.0 / (directions * speeds);
      for (int g = 0; g < 3; ++g) {
        // Band integrals of H_a conj(H_b) S over each mode's band.
        const auto s0 = Clock::now();
        std::fill(pair.begin(), pair.end(), 0.0);
        for (int b = 0; b < nm; ++b) {
          const double fb = m.freq[static_cast<std::size_t>(b)];
          const double lo = fb * (1 - 5 * zeta), hi = fb * (1 + 5 * zeta);
          for (int i = 0; i < 32; ++i) {
            const double f = 0.5 * (hi + lo) + 0.5 * (hi - lo) * gx[static_cast<std::size_t>(i)];
            const double w = 0.5 * (hi - lo) * gw[static_cast<std::size_t>(i)] * Spectrum(g, f, u);
            for (int p = 0; p < nm; ++p) {
              const double rp = f / m.freq[static_cast<std::size_t>(p)];
              const double hp_re = 1 - rp * rp, hp_im = 2 * zeta * rp, hp = hp_re * hp_re + hp_im * hp_im;
              for (int q = p; q < nm; ++q) {
                const double rq = f / m.freq[static_cast<std::size_t>(q)];
                const double hq_re = 1 - rq * rq, hq_im = 2 * zeta * rq, hq = hq_re * hq_re + hq_im * hq_im;
                pair[static_cast<std::size_t>(p * nm + q)] += w * (hp_re * hq_re + hp_im * hq_im) / (hp * hq);
              }
            }
          }
        }
        const auto s1 = Clock::now();
        t.spectra += Seconds(s0, s1);
        // The hot-spot variances of every connection, then their damage.
        double tv = 0, td = 0;
        for (std::size_t c = 0; c < con.size(); ++c) {
          const auto v0 = Clock::now();
          const Connection& cn = con[c];
          for (int p = 0; p < nm; ++p) {
            const std::vector<Vec>& s = m.shape[static_cast<std::size_t>(p)];
            amp[static_cast<std::size_t>(p)] =
                1e8 * Dot(Minus(s[static_cast<std::size_t>(cn.far - 1)], s[static_cast<std::size_t>(cn.joint - 1)]),
                          cn.axis);
          }
          // A hot spot's modal stresses: the axial part round the weld, and
          // a bending part that grows with the mode, so that every hot spot
          // has its own double sum.
          std::array<double, 16> var{};
          for (int h = 0; h < 16; ++h) {
            const double c8 = std::cos(std::numbers::pi * (h % 8) / 4.0) * (h < 8 ? 1.0 : 0.8);
            const double s8 = std::sin(std::numbers::pi * (h % 8) / 4.0);
            for (int p = 0; p < nm; ++p)
              hot[static_cast<std::size_t>(p)] = amp[static_cast<std::size_t>(p)] * (c8 + s8 * (p + 1) / nm);
            double v = 0;
            for (int p = 0; p < nm; ++p)
              for (int q = p; q < nm; ++q)
                v += (p == q ? 1.0 : 2.0) * hot[static_cast<std::size_t>(p)] * hot[static_cast<std::size_t>(q)] *
                     pair[static_cast<std::size_t>(p * nm + q)];
            var[static_cast<std::size_t>(h)] = std::fabs(v);
          }
          const auto v1 = Clock::now();
          for (int h = 0; h < 16; ++h) {
            const double sigma = std::sqrt(var[static_cast<std::size_t>(h)]);
            const double dmg = probability * m.freq[0] * years * std::tgamma(1 + slope / 2) *
                               std::pow(2 * std::numbers::sqrt2 * sigma, slope) / curve;
            worst[c] = std::max(worst[c], static_cast<float>(dmg));
            sum += dmg;
          }
          const auto v2 = Clock::now();
          tv += Seconds(v0, v1);
          td += Seconds(v1, v2);
        }
        t.variances += tv;
        t.damage += td;
      }
    }
  const auto e0 = Clock::now();
  std::vector<float> sorted = worst;
  std::sort(sorted.begin(), sorted.end(), std::greater<float>());
  t.damage += Seconds(e0, Clock::now());
  return sum + (sorted.empty() ? 0.0 : sorted.front());
}

std::string Session(const std::array<int, 3>& plane, int used, int directions, int speeds, int step) {
  std::string s = "FILE OPEN QIN-DIRECT-ACCESS ./ JACKET\nFILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n";
  if (step >= 1) {
    std::string list;
    for (int k = 1; k <= speeds; ++k) list += " " + std::to_string(5 * k);
    // Equal probabilities over every speed of every direction: they sum
    // to 1, so the damage does not grow with the number of directions.
    char p[32];
    std::snprintf(p, sizeof p, "%.6g", 1.0 / (speeds * directions));
    s += "DEFINE WIND-FATIGUE WIND-SPEEDS (" + list + " )\n";
    s += std::string("DEFINE WIND-FATIGUE WIND-PROBABILITIES EQUAL-PROBABILITIES ") + p + "\n";
    s += "DEFINE WIND-FATIGUE DRAG-CORRECTION-FACTORS EQUAL-FACTORS 1\n";
    s += "CREATE WIND-FATIGUE ANALYSIS-PLANES ( ONLY " + std::to_string(plane[0]) + " " + std::to_string(plane[1]) +
         " " + std::to_string(plane[2]) + " )\n";
    s += "ASSIGN WIND-FATIGUE RUN-SCENARIO MULTI-BRACE-CASE 1 " + std::to_string(directions) +
         " 1 1000000 1 1 " + std::to_string(used) + " OFF\n";
    s += benchrun::kMark;
  }
  if (step >= 2) s += "RUN WIND-FATIGUE-CHECK BENCH1 'Wind fatigue benchmark'\n";
  return s + "EXIT\n";
}

// What one size of jacket gave.
struct Measured {
  int members = 0, joints = 0, booked = 0;  // booked: the joint connections of the run's print
  Ran transfer, read;
  std::vector<Ran> runs;  // at each number of workers
  std::vector<bool> same;  // each count's print that of the first
  std::vector<double> each;  // the one-worker runs at once, wall clock of each
  double madeCpu = 0.0;
  fs::path dir;
  Model model;
  std::array<int, 3> plane{};
};

struct Options {
  int modes = 20, used = 16, directions = 2, speeds = 4, repeats = 3;
  std::vector<int> counts = {1, 2, 4};
  std::string program = KOLVANTER_EXE, maker = MAKE_JACKET_EXE;
};

// Whether the session of STEP that printed OUT did what the step asks: the
// run's (step 2) reports its end.
bool StepDone(int step, const std::string& out) {
  return step != 2 || out.find("Wind fatigue analysis completed.") != std::string::npos;
}

// The joint connections that the run's print says it booked.
int Booked(const std::string& print) {
  const std::string key = "BUFFETING DAMAGE EVALUATED FOR ";
  const std::size_t at = print.find(key);
  return at == std::string::npos ? 0 : std::atoi(print.c_str() + at + key.size());
}

// The jacket of MEMBERS members written and its sessions timed: the
// transfer, the wind input and the run at each number of workers.
Measured Measure(const Options& o, int members) {
  Measured m;
  m.members = members;
  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "wind_run_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const fs::path dir = tmpl;
  m.dir = dir;
  const Ran made = Spawn({o.maker, "--size", std::to_string(members), "2", "--modes", std::to_string(o.modes),
                          "--wind", std::to_string(o.directions), "JACKET"},
                         dir);
  if (made.status != 0) Die("the jacket tool failed: " + benchrun::Read(dir / "err.txt"));
  m.madeCpu = made.cpu;

  jacket::Model records;
  std::string error;
  jacket::Dynamics dyn;
  dyn.modes = o.modes;
  dyn.windDirections = o.directions;
  if (!jacket::Generate(members, 2, dyn, records, error)) Die(error);
  m.model = FromRecords(records);
  m.joints = static_cast<int>(m.model.xyz.size());
  m.plane = SeaBedPlane(m.model);

  // The median of the repeats of the session of STEP at WORKERS workers;
  // of the run's sessions, the print of the run without its clock.
  const std::vector<std::string> cmd{o.program, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=BENCH", "/STATUS=New"};
  std::string print;
  // One session of STEP at WORKERS workers.
  const auto once = [&](int step, int workers) {
    ::setenv("KOLVANTER_WORKERS", std::to_string(workers).c_str(), 1);
    std::ofstream(dir / "wind.jnl") << Session(m.plane, o.used, o.directions, o.speeds, step);
    const Ran ran = Spawn(benchrun::FreshSession(cmd, dir, "wind"), dir);
    const std::string out = benchrun::Read(dir / "out.txt");
    if (ran.status != 0 || !StepDone(step, out))
      Die("the session of step " + std::to_string(step) + " at " + std::to_string(workers) +
          " workers ended with status " + std::to_string(ran.status) + ":\n" +
          out.substr(out.size() > 1500 ? out.size() - 1500 : 0));
    if (step == 2) print = WithoutClock(dir / "Bench1Kolvanter.lis");
    return ran;
  };
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // The median over the repeats of STEP's session at WORKERS workers less
  // the session of step LESS (at one worker) timed just before it in the
  // same repeat, LESS -1 for none: a spell of a busy machine then moves
  // one difference rather than every run against a session timed once.
  // The run's session and the session without it are compared from their
  // mark before the run on (benchrun.h), the others whole.
  const auto session = [&](int step, int workers, int less) {
    std::vector<double> cpu, wall;
    for (int r = 0; r < o.repeats; ++r) {
      const Ran before = less < 0 ? Ran{} : once(less, 1);
      const Ran ran = once(step, workers);
      cpu.push_back(less < 0 ? ran.cpu : benchrun::RunLess(ran.took, before.took, false));
      wall.push_back(less < 0 ? ran.wall : benchrun::RunLess(ran.took, before.took, true));
    }
    return Ran{0, median(cpu), median(wall), {}};
  };
  m.transfer = session(0, 1, -1);
  m.read = session(1, 1, 0);
  std::string firstPrint;
  for (const int w : o.counts) {
    m.runs.push_back(session(2, w, 1));
    if (firstPrint.empty()) firstPrint = print;
    m.same.push_back(print == firstPrint);
  }
  m.booked = Booked(firstPrint);

  // The machine's own ceiling for the run: as many one-worker sessions as
  // the largest count, started at once, each in a folder of its own with
  // the jacket linked in; in each repeat the sessions without the run,
  // then those with it, and each folder's difference from their marks.
  const int together = *std::max_element(o.counts.begin(), o.counts.end());
  if (together > 1 && o.counts.front() == 1) {
    std::vector<fs::path> folders;
    for (int i = 0; i < together; ++i) {
      folders.push_back(dir / ("together" + std::to_string(i)));
      fs::create_directory(folders.back());
      fs::create_symlink(dir / "JACKET.QIN", folders.back() / "JACKET.QIN");
    }
    ::setenv("KOLVANTER_WORKERS", "1", 1);
    for (int r = 0; r < o.repeats; ++r) {
      std::vector<benchrun::Took> less, ran;
      for (const int step : {1, 2}) {
        std::vector<benchrun::Running> going;
        for (const fs::path& f : folders) {
          std::ofstream(f / "wind.jnl") << Session(m.plane, o.used, o.directions, o.speeds, step);
          going.push_back(benchrun::Begin(benchrun::FreshSession(cmd, f, "wind"), f));
          if (going.back().pid < 0) Die("cannot start " + o.program);
        }
        for (const benchrun::Running& g : going) {
          int status = 0;
          (step == 2 ? ran : less).push_back(benchrun::Finish(g, status));
          if (status != 0 || !StepDone(step, benchrun::Read(g.dir / "out.txt")))
            Die("a session of step " + std::to_string(step) + " at once with others ended with status " +
                std::to_string(status));
        }
      }
      for (std::size_t i = 0; i < folders.size(); ++i) m.each.push_back(benchrun::RunLess(ran[i], less[i], true));
    }
    // Their databases go, so that the memory they hold on a file system in
    // memory is not wanted by what comes next.
    for (const fs::path& f : folders) fs::remove(f / "BENCH.MOD");
  }
  ::unsetenv("KOLVANTER_WORKERS");
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int members = 2000;
  std::vector<int> growth;  // sizes of the growth series, none for one size
  const char* usage =
      "usage: wind_run_bench [--members N] [--modes N] [--used N] [--directions N] [--speeds N] [--repeats N] "
      "[--workers 1,2,4] [--growth 1000,2000,4000] [--program PATH]";
  const auto list = [&](const std::string& v) {
    std::vector<int> out;
    for (std::size_t at = 0; at < v.size();) {
      const std::size_t comma = std::min(v.find(',', at), v.size());
      out.push_back(std::max(1, std::stoi(v.substr(at, comma - at))));
      at = comma + 1;
    }
    if (out.empty()) Die(usage);
    return out;
  };
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (k + 1 >= argc) Die(usage);
    const std::string v = argv[++k];
    if (a == "--program") o.program = v;
    else if (a == "--members") members = std::stoi(v);
    else if (a == "--modes") o.modes = std::stoi(v);
    else if (a == "--used") o.used = std::stoi(v);
    else if (a == "--directions") o.directions = std::stoi(v);
    else if (a == "--speeds") o.speeds = std::stoi(v);
    else if (a == "--repeats") o.repeats = std::max(1, std::stoi(v));
    else if (a == "--workers") o.counts = list(v);
    else if (a == "--growth") growth = list(v);
    else Die(usage);
  }
  if (o.used > o.modes) Die("more modes used than written");
  std::error_code ec;

  if (!growth.empty()) {
    // The run at one worker over the sizes, and its growth exponent
    // log(t2 / t1) / log(n2 / n1) in members from each size to the next
    // and from the first to the last.
    o.counts = {1};
    std::printf("wind fatigue run, growth in members: %d modes written and %d used, %d directions x %d speeds, "
                "one worker, processor time, median of %d\n",
                o.modes, o.used, o.directions, o.speeds, o.repeats);
    std::printf("%8s %7s %12s %16s %9s %18s %9s\n", "members", "joints", "connections", "wind model read", "run",
                "run per connection", "exponent");
    std::vector<Measured> all;
    for (const int n : growth) {
      all.push_back(Measure(o, n));
      const Measured& m = all.back();
      fs::remove_all(m.dir, ec);
      char exponent[32] = "";
      if (all.size() > 1) {
        const Measured& b = all[all.size() - 2];
        std::snprintf(exponent, sizeof exponent, "%.2f",
                      std::log(m.runs[0].cpu / b.runs[0].cpu) / std::log(static_cast<double>(m.members) / b.members));
      }
      std::printf("%8d %7d %12d %14.2f s %7.2f s %15.2f ms %9s\n", m.members, m.joints, m.booked, m.read.cpu,
                  m.runs[0].cpu, 1e3 * m.runs[0].cpu / std::max(1, m.booked), exponent);
      std::fflush(stdout);
    }
    if (all.size() > 1)
      std::printf("growth exponent of the run from %d to %d members: %.2f\n", all.front().members,
                  all.back().members,
                  std::log(all.back().runs[0].cpu / all.front().runs[0].cpu) /
                      std::log(static_cast<double>(all.back().members) / all.front().members));
    return 0;
  }

  const Measured m = Measure(o, members);
  const auto runCpu = [&](std::size_t k) { return m.runs[k].cpu; };
  const auto runWall = [&](std::size_t k) { return m.runs[k].wall; };
  const double run = runCpu(0);
  const Ran &transfer = m.transfer, &read = m.read;

  LoopTimes lt;
  int connections = 0;
  const double checksum = Loop(m.model, m.plane, o.used, o.directions, o.speeds, connections, lt);

  std::printf("wind fatigue run: %d members, %d joints, %d modes written and %d used, %d directions x %d speeds, "
              "plane through joints %d %d %d\n",
              members, m.joints, o.modes, o.used, o.directions, o.speeds, m.plane[0], m.plane[1], m.plane[2]);
  std::printf("program (processor time, median of %d, %d worker%s): transfer %.2f s; after it %.2f s: wind model "
              "read %.2f s (%.1f %%), run %.2f s (%.1f %%)\n",
              o.repeats, o.counts[0], o.counts[0] == 1 ? "" : "s", transfer.cpu, read.cpu + run, read.cpu,
              100 * read.cpu / std::max(read.cpu + run, 1e-9), run, 100 * run / std::max(read.cpu + run, 1e-9));
  std::printf("the run at each number of workers (median of %d; wall clock and processor time of the program "
              "and its workers, less those of the session without the run):\n",
              o.repeats);
  for (std::size_t k = 0; k < o.counts.size(); ++k) {
    // No speed-up where the run's time is within the spread of the session without it.
    char up[32] = "-";
    if (runWall(k) > 0) std::snprintf(up, sizeof up, "%.2f", runWall(0) / runWall(k));
    std::printf("  %2d worker%s: wall %.2f s, processor %.2f s, speed-up %s%s\n", o.counts[k],
                o.counts[k] == 1 ? " " : "s", runWall(k), runCpu(k), up,
                m.same[k] ? "" : "  (its print is not that of the first count)");
  }
  if (!m.each.empty()) {
    std::vector<double> each = m.each;
    std::sort(each.begin(), each.end());
    const double t = each[each.size() / 2];
    const int together = *std::max_element(o.counts.begin(), o.counts.end());
    std::printf("  %d one-worker runs at once: wall %.2f s each (median), ceiling %.2f\n", together, t,
                t > 0 ? together * runWall(0) / t : 0.0);
  }
  std::printf("plain loop (wall clock): %d connections, %.3f s: connections %.1f %%, spectra and band integrals "
              "%.1f %%, hot-spot variances %.1f %%, damage and worst list %.1f %%\n",
              connections, lt.total(), 100 * lt.connections / lt.total(), 100 * lt.spectra / lt.total(),
              100 * lt.variances / lt.total(), 100 * lt.damage / lt.total());
  std::printf("run / plain loop: %.1f\n", run / std::max(lt.total(), 1e-9));
  std::printf("(jacket written in %.1f s; checksum %g)\n", m.madeCpu, checksum);
  fs::remove_all(m.dir, ec);
  return 0;
}
