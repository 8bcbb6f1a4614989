// The code checks and the stochastic fatigue run of generated jackets
// through the program itself, side by side with a plain loop doing the
// same work.
//
// For every size (members x load cases) the jacket tool (make_jacket --size
// MEMBERS CASES) writes the jacket's results file into a scratch folder in
// the temporary folder that TMPDIR names (/tmp without it), and the program
// runs in line mode on command files that open and transfer it, select
// every load case, member and joint, define the hydrostatic data, assign
// the code check positions and run one check each: the WSD yield,
// stability, hydrostatic and member checks, the member checks under
// API-AISC-LRFD, NORSOK and EUROCODE-NS3472, and the WSD punching check.
// The stochastic run takes jackets of two static cases and the wave
// frequencies of twelve directions (--wave-frequencies 12 F), fifty sea
// states from each direction and one SN curve on every member; the
// time-history run jackets of two static cases and the series of four
// directions of S steps each (--time-histories 4 S) and the same curve.
//
// Time: the processor time (user and system) of the program run with the
// check from a mark just before its RUN to its end, less that of the same
// session without the check (the same start-up, transfer and set-up) from
// the same mark to its end, in the same pass (benchrun.h says why); the
// median over the repeats, which are passes over the whole grid one after
// another; one core, for example
// `taskset -c 6 build/bench/bench/kolvanter/check_run_bench`.  A run must
// end with status 0 and print the table of the highest usage factors; its
// highest usage is shown.  A run the program stops before its end (its
// rows fill the database) shows as stopped.
//
// The plain loop: the same generated forces, from the jacket tool's
// generator in memory, at the same positions (evenly over the member, the
// forces linear between the ends), the tube's stresses and usage factors
// of a plain form of the check, one row of the check's width per position
// or brace end written to a file, and the members or braces sorted by
// their highest usage.  It is the lower bound of what a run costs; where
// its check is simpler than the program's, README.md says how.
//
// The growth exponent is the slope of log(time) over log(members) at each
// number of load cases, and over log(load cases) at each size, fitted by
// least squares; 1 is linear.
//
//   check_run_bench [--members 250,500,1000,2000,4000] [--cases 50,100,300]
//                   [--frequencies 10,20,30] [--steps 360] [--positions 10]
//                   [--runs LIST] [--repeats N] [--program PATH]
//                   [--limit SECONDS]
// --positions 3 keeps the program's default positions; --frequencies are
// the wave frequencies of the stochastic run's jackets, --steps the time
// steps of each direction of the time-history run's.  --program times
// another build of the program on the same files; a run that takes longer
// than --limit (600 s) is stopped, and one that fails shown with its last
// lines; either is left out of the exponents.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <complex>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/kolvanter/benchrun.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"
#include "startup/text/ftext.h"
#include "startup/text/strlib.h"
#include "tools/jacket/jacket.h"

namespace {

namespace fs = std::filesystem;
using platform::fio::EditF;
using platform::fio::EditG;

// S without its leading and trailing blanks.
std::string Stripped(std::string_view s) {
  s = strlib::Trimmed(s);
  return std::string(s.substr(std::min(s.find_first_not_of(' '), s.size())));
}

void Say(const std::string& line) { platform::fio::WriteLine(6, line); }
std::string Int(long long n) { return strlib::TxtFromInt(static_cast<std::int32_t>(n)).value_or("?"); }
std::string Padded(std::string s, std::size_t n) {
  if (s.size() < n) s.insert(0, n - s.size(), ' ');
  return s;
}

[[noreturn]] void Die(const std::string& why) { benchrun::Die("check_run_bench", why); }
using benchrun::Read;

// ---- the program ----------------------------------------------------------------------

struct Outcome {
  int status = -1;       // exit status; -1 stopped or killed
  double seconds = 0.0;  // processor time, user and system
  benchrun::Took took;   // the same, and after the session's mark
};

// ARGV run in folder DIR with standard input empty and its output into OUT
// and ERR, stopped after LIMIT seconds of wall-clock time.
Outcome Spawn(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out, const fs::path& err,
              double limit) {
  const pid_t pid = benchrun::Start(argv, dir, out, err);
  if (pid < 0) Die("cannot start " + argv[0]);
  const auto start = std::chrono::steady_clock::now();
  Outcome r;
  for (;;) {
    int status = 0;
    rusage use{};
    const pid_t got = ::wait4(pid, &status, WNOHANG, &use);
    if (got == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      r.seconds = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                  1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
      r.took = benchrun::TookOf(dir, r.seconds, 0, std::chrono::system_clock::now());
      return r;
    }
    if (got < 0) Die("lost the program's run");
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &status, 0, &use);
      r.seconds = limit;
      return r;
    }
    ::usleep(2000);
  }
}

// The first usage factor of the table of highest usage factors of OUT, as
// printed; blank when there is none.
std::string HighestUsage(const std::string& out) {
  const std::size_t table = out.find("H I G H E S T");
  if (table == std::string::npos) return {};
  std::istringstream lines(out.substr(table));
  std::string line;
  while (std::getline(lines, line)) {
    // A row: "|  name  |  case  |  0.330  |  Pass  |"; the usage the
    // field with a point.
    std::istringstream fields(line);
    std::string f;
    while (std::getline(fields, f, '|')) {
      const std::string t = Stripped(f);
      if (t.find('.') != std::string::npos && t.find_first_not_of("0123456789.-") == std::string::npos) return t;
    }
  }
  return {};
}

struct Check {
  std::string key, code, command;
};
const std::array<Check, 10> kChecks{{{"yield", "API-AISC-WSD", "YIELD-CHECK"},
                                    {"stability", "API-AISC-WSD", "STABILITY-CHECK"},
                                    {"hydrostatic", "API-AISC-WSD", "HYDROSTATIC-CHECK"},
                                    {"member", "API-AISC-WSD", "MEMBER-CHECK"},
                                    {"lrfd", "API-AISC-LRFD", "MEMBER-CHECK"},
                                    {"norsok", "NORSOK", "MEMBER-CHECK"},
                                    {"eurocode", "EUROCODE-NS3472", "MEMBER-CHECK"},
                                    {"punch", "API-AISC-WSD", "PUNCH-CHECK"},
                                    {"stochastic", "", "FATIGUE-CHECK"},
                                    {"timehistory", "", "FATIGUE-CHECK"}}};
// The fatigue runs, whose jackets and set-up are their own.
bool IsFatigue(const std::string& key) { return key == "stochastic" || key == "timehistory"; }
// The time-history run's jackets: series of four directions.
constexpr int kSeriesDirections = 4;
const Check& Find(const std::string& key) {
  return *std::find_if(kChecks.begin(), kChecks.end(), [&](const Check& c) { return c.key == key; });
}

using benchrun::FatigueSetUp;
using benchrun::kSeaDirections;
using benchrun::kSeaHeights;
using benchrun::kSeaPeriods;
using benchrun::SeaHeight;
using benchrun::SeaPeriod;

// The command file of check C (none: the same session without its run)
// on the results file R1 of MODEL at POSITIONS code check positions of
// every member (3: the program's default); DEPTH the water depth.  FATIGUE
// names the fatigue run whose set-up the session has (empty: a check's).
void Journal(const fs::path& file, const Check* c, const std::string& fatigue, int positions, float depth,
             int members) {
  std::ofstream j(file);
  j << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
       "SELECT LOAD-SET LOADS\n";
  if (!fatigue.empty()) {
    j << (fatigue == "timehistory" ? benchrun::CurveSetUp(members, "TIME-HISTORY") : FatigueSetUp(members))
      << "SELECT MEMBERS ONLY ALL ;\n";
  } else {
    j << "SELECT LOAD-CASE ONLY ALL ;\n"
         "SELECT MEMBERS ONLY ALL ;\n"
         "SELECT JOINTS ONLY ALL ;\n"
         "DEFINE HYDROSTATIC-DATA WATER-DEPTH "
      << EditF(depth, 8, 1) << "\nDEFINE HYDROSTATIC-DATA WATER-PLANE Z-AXIS 0 UP\n";
    // End 1 and 2 and the intermediate positions at most 1 / (POSITIONS -
    // 1) apart, a little more so that the last gap is not split again.
    if (positions != 3)
      j << "ASSIGN POSITIONS ALL CODE-CHECK OPTIONS ON OFF ON OFF OFF ON 0.4 "
        << Stripped(EditF(1.008 / (positions - 1), 10, 5)) << "\n";
    j << "SELECT CODE-OF-PRACTICE " << (c != nullptr ? c->code : "API-AISC-WSD") << "\n";
  }
  j << benchrun::kMark;
  if (c != nullptr) j << "RUN " << c->command << (!fatigue.empty() ? " FAT1 'Timed run'\n" : " BENCH 'Timed run'\n");
  j << "EXIT\n";
}

// ---- the plain loop -------------------------------------------------------------------

struct Tube {
  float d = 0, t = 0, a = 0, i = 0, w = 0, e = 0, fy = 0, length = 0, z1 = 0, z2 = 0;
  int n1 = 0, n2 = 0;
  std::array<float, 3> axis{};  // from n1 to n2, unit
};

struct Plain {
  std::vector<Tube> tubes;                    // element k at [k - 1]
  std::vector<std::array<float, 12>> forces;  // (case, element) at [(c - 1) E + k - 1]
  int elements = 0, cases = 0;
};

Plain FromModel(const jacket::Model& m) {
  Plain p;
  p.elements = m.elements;
  p.cases = m.cases;
  std::vector<std::array<float, 3>> xyz(static_cast<std::size_t>(m.nodes));
  std::vector<std::array<float, 2>> mats;  // E, Fy
  std::vector<std::array<float, 2>> pipes; // D, t
  std::vector<std::array<int, 2>> refs(static_cast<std::size_t>(m.elements));
  p.tubes.resize(static_cast<std::size_t>(m.elements));
  p.forces.resize(static_cast<std::size_t>(m.elements) * static_cast<std::size_t>(m.cases));
  const auto at = [](int one) { return static_cast<std::size_t>(one - 1); };
  for (const jacket::Record& r : m.records) {
    const std::vector<float>& w = r.words;  // w[0] the length
    const auto iw = [&](std::size_t k) { return static_cast<int>(std::lround(w[k])); };
    if (r.group == "GCOORD") xyz[at(iw(1))] = {w[2], w[3], w[4]};
    if (r.group == "GELMNT1") p.tubes[at(iw(2))].n1 = iw(5), p.tubes[at(iw(2))].n2 = iw(6);
    if (r.group == "GELREF1") refs[at(iw(1))] = {iw(2), iw(9)};
    if (r.group == "MISOSEL") mats.push_back({w[2], w[8]});
    if (r.group == "GPIPE") pipes.push_back({w[3], w[4]});
    if (r.group == "RVFORCES")
      std::copy_n(w.begin() + 5, 12, p.forces[at(iw(1)) * static_cast<std::size_t>(m.elements) + at(iw(2))].begin());
  }
  for (std::size_t k = 0; k < p.tubes.size(); ++k) {
    Tube& t = p.tubes[k];
    t.e = mats[at(refs[k][0])][0];
    t.fy = mats[at(refs[k][0])][1];
    t.d = pipes[at(refs[k][1])][0];
    t.t = pipes[at(refs[k][1])][1];
    const float di = t.d - 2 * t.t, pi = std::numbers::pi_v<float>;
    t.a = pi / 4 * (t.d * t.d - di * di);
    t.i = pi / 64 * (t.d * t.d * t.d * t.d - di * di * di * di);
    t.w = t.i / (t.d / 2);
    float s = 0;
    for (int j = 0; j < 3; ++j) {
      t.axis[static_cast<std::size_t>(j)] = xyz[at(t.n2)][static_cast<std::size_t>(j)] - xyz[at(t.n1)][static_cast<std::size_t>(j)];
      s += t.axis[static_cast<std::size_t>(j)] * t.axis[static_cast<std::size_t>(j)];
    }
    t.length = std::sqrt(s);
    t.z1 = xyz[at(t.n1)][2];
    t.z2 = xyz[at(t.n2)][2];
    for (float& v : t.axis) v /= t.length;
  }
  return p;
}

// The WSD bending allowable of a tube by its D/t.
float Fb(const Tube& t) {
  const float dt = t.d / t.t, ef = t.e / t.fy;
  if (dt <= 0.049245f * ef) return 0.75f * t.fy;
  if (dt <= 0.09849f * ef) return (0.84f - 1.74f * t.fy * dt / t.e) * t.fy;
  return (0.72f - 0.58f * t.fy * dt / t.e) * t.fy;
}

// The yield row of a tube under forces F (N, Vy, Vz, T, My, Mz) into ROW
// (11 values); its usage factor.
float YieldRow(const Tube& t, const float* f, float* row) {
  const float fa = f[0] / t.a, fby = f[4] / t.w, fbz = f[5] / t.w;
  const float fv = 2.0f * std::sqrt(f[1] * f[1] + f[2] * f[2]) / t.a + std::fabs(f[3]) / (2.0f * t.w);
  const float FA = 0.6f * t.fy, FB = std::min(Fb(t), t.fy), FV = 0.4f * t.fy;
  const float un = std::fabs(fa) / FA + std::sqrt(fby * fby + fbz * fbz) / FB, us = fv / FV;
  const float r[11] = {un, us, fa, fby, fbz, fv, 0.0f, FA, FB, FB, FV};
  std::copy_n(r, 11, row);
  return std::max(un, us);
}

// The stability row (13 values) of a tube of buckling length factor 1
// under forces F; its usage factor.
float StabilityRow(const Tube& t, const float* f, float* row) {
  const float pi = std::numbers::pi_v<float>;
  const float fa = std::max(-f[0] / t.a, 0.0f), fb = std::sqrt(f[4] * f[4] + f[5] * f[5]) / t.w;
  const float slender = t.length / std::sqrt(t.i / t.a), cc = std::sqrt(2 * pi * pi * t.e / t.fy);
  float FA = 12 * pi * pi * t.e / (23 * slender * slender);
  if (slender < cc) {
    const float l = slender / cc;
    FA = t.fy * (1 - l * l / 2) / (5.0f / 3 + 3 * l / 8 - l * l * l / 8);
  }
  const float fe = 12 * pi * pi * t.e / (23 * slender * slender), FB = std::min(Fb(t), t.fy);
  const float ua = fa / FA, um = ua > 0.15f ? 0.85f * fb / ((1 - fa / fe) * FB) : fb / FB;
  const float r[13] = {ua + um, ua, -fa, f[4] / t.w, f[5] / t.w, fe, 1.0f, t.length, um, FA, FB, FB, fe};
  std::copy_n(r, 13, row);
  return ua + um;
}

// The plain loop of check KEY: its processor time and highest usage.
struct PlainResult {
  double seconds = 0;
  float highest = 0;
};

double ProcessorSeconds() {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
}

// The end of a plain loop started at processor time T0: its rows file OUT
// closed, the highest usages WORST sorted; the loop's time and highest.
PlainResult Finish(std::FILE* out, std::vector<float>& worst, double t0) {
  std::fclose(out);
  std::sort(worst.begin(), worst.end(), std::greater<float>());
  PlainResult r;
  r.seconds = ProcessorSeconds() - t0;
  r.highest = worst.empty() ? 0.0f : worst.front();
  return r;
}

// The hydrostatic row (8 values) of a tube at depth Z under forces F:
// the hoop stress of the still water's head, its elastic hoop buckling
// allowable and the axial compression with it; its usage factor.
float HydrostaticRow(const Tube& t, float z, const float* f, float* row) {
  const float head = z < 0 ? -z : 0.0f, p = 1025.0f * 9.81f * head;
  const float fh = p * t.d / (2 * t.t), fhe = 2 * 0.44f * t.e * t.t / t.d, fhc = std::min(fhe, t.fy) / 2.0f;
  const float fa = std::max(-f[0] / t.a, 0.0f) + fh / 2, uh = fh / fhc, ua = fa / (0.6f * t.fy);
  const float r[8] = {std::max(uh, ua), uh, ua, p, fh, fhe, fhc, fa};
  std::copy_n(r, 8, row);
  return std::max(uh, ua);
}

PlainResult PlainLoop(const Plain& p, const std::string& key, int positions, const fs::path& rows) {
  const double t0 = ProcessorSeconds();
  std::FILE* out = std::fopen(rows.c_str(), "wb");
  if (out == nullptr) Die("cannot write " + rows.string());
  std::vector<float> worst;
  const std::size_t E = static_cast<std::size_t>(p.elements);
  if (key != "punch") {
    // Every member check does the yield and the stability check; the WSD
    // one the hydrostatic check as well.
    const bool all = key == "member" || key == "lrfd" || key == "norsok" || key == "eurocode";
    const bool yield = key == "yield" || all, stab = key == "stability" || all;
    const bool hydro = key == "hydrostatic" || key == "member";
    const std::size_t width = (yield ? 11 : 0) + (stab ? 13 : 0) + (hydro ? 8 : 0);
    worst.assign(E, 0.0f);
    std::vector<float> at(static_cast<std::size_t>(positions));
    for (int j = 0; j < positions; ++j) at[static_cast<std::size_t>(j)] = static_cast<float>(j) / static_cast<float>(positions - 1);
    std::array<float, 32> row{};
    for (int c = 0; c < p.cases; ++c)
      for (std::size_t k = 0; k < E; ++k) {
        const Tube& t = p.tubes[k];
        const std::array<float, 12>& f = p.forces[static_cast<std::size_t>(c) * E + k];
        for (const float x : at) {
          float here[6];
          for (int j = 0; j < 6; ++j) here[j] = f[static_cast<std::size_t>(j)] * (1 - x) + f[static_cast<std::size_t>(j + 6)] * x;
          float uf = 0;
          float* next = row.data();
          if (yield) uf = YieldRow(t, here, next), next += 11;
          if (stab) uf = std::max(uf, StabilityRow(t, here, next)), next += 13;
          if (hydro) uf = std::max(uf, HydrostaticRow(t, t.z1 + (t.z2 - t.z1) * x, here, next));
          worst[k] = std::max(worst[k], uf);
          std::fwrite(row.data(), sizeof(float), width, out);
        }
      }
  } else {
    // The members at each joint; the chord the largest tube, the braces the
    // smaller ones.
    std::map<int, std::vector<std::size_t>> at;
    for (std::size_t k = 0; k < E; ++k) at[p.tubes[k].n1].push_back(k), at[p.tubes[k].n2].push_back(k);
    struct BraceEnd {
      std::size_t brace, chord;
      int end;  // 0 end 1, 6 end 2
    };
    std::vector<BraceEnd> ends;
    for (const auto& [node, ks] : at) {
      if (ks.size() < 2) continue;
      const std::size_t chord = *std::max_element(ks.begin(), ks.end(), [&](std::size_t a, std::size_t b) {
        return p.tubes[a].d < p.tubes[b].d;
      });
      for (std::size_t k : ks)
        if (p.tubes[k].d < p.tubes[chord].d) ends.push_back({k, chord, p.tubes[k].n1 == node ? 0 : 6});
    }
    worst.assign(ends.size(), 0.0f);
    std::array<float, 12> row{};
    for (int c = 0; c < p.cases; ++c)
      for (std::size_t b = 0; b < ends.size(); ++b) {
        const BraceEnd& e = ends[b];
        const Tube &br = p.tubes[e.brace], &ch = p.tubes[e.chord];
        const float* f = p.forces[static_cast<std::size_t>(c) * E + e.brace].data() + e.end;
        float cosine = 0;
        for (std::size_t j = 0; j < 3; ++j) cosine += br.axis[j] * ch.axis[j];
        const float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
        const float beta = br.d / ch.d, gamma = ch.d / (2 * ch.t), tau = br.t / ch.t;
        const float qb = beta > 0.6f ? 0.3f / (beta * (1 - 0.833f * beta)) : 1.0f, qq = (1.10f + 0.20f / beta) * qb;
        const float vpa = qq * ch.fy / (0.6f * gamma);
        const float fa = f[0] / br.a, fb = std::sqrt(f[4] * f[4] + f[5] * f[5]) / br.w;
        const float vp = tau * sine * (std::fabs(fa) + fb);
        const float uf = vp / vpa;
        row = {uf, vp, vpa, fa, fb, beta, gamma, tau, sine, qq, qb, ch.fy};
        worst[b] = std::max(worst[b], uf);
        std::fwrite(row.data(), sizeof(float), row.size(), out);
      }
  }
  return Finish(out, worst, t0);
}

// ---- the plain loop of the stochastic run ---------------------------------------------

// The wave-frequency cases of a generated jacket: for each direction its
// frequencies ascending, and for each of those the complex forces of every
// element (N Vy Vz T My Mz at end 1 then end 2, real and imaginary parts).
struct Waves {
  std::vector<float> omega;                            // ascending, the same for every direction
  int directions = 0;
  std::vector<std::array<std::complex<float>, 12>> h;  // (direction, frequency, element)
};

// V ascending, each value once.
void SortedOnce(std::vector<float>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

Waves WavesFromModel(const jacket::Model& m) {
  struct Case {
    float heading = 0, omega = 0;
  };
  std::map<int, Case> complexCases;
  const auto iw = [](const std::vector<float>& w, std::size_t k) { return static_cast<int>(std::lround(w[k])); };
  for (const jacket::Record& r : m.records)
    if (r.group == "RDRESREF" && iw(r.words, 5) == 1) {
      Case c;
      for (int a = 0; a < iw(r.words, 6); ++a) {
        const std::size_t at = 7 + 3 * static_cast<std::size_t>(a);
        if (iw(r.words, at) == 5) c.heading = r.words[at + 2];
        if (iw(r.words, at) == 7) c.omega = r.words[at + 2];
      }
      complexCases[iw(r.words, 1)] = c;
    }
  std::vector<float> headings, omegas;
  for (const auto& [n, c] : complexCases) headings.push_back(c.heading), omegas.push_back(c.omega);
  SortedOnce(headings), SortedOnce(omegas);
  Waves w;
  w.omega = omegas;
  w.directions = static_cast<int>(headings.size());
  const std::size_t E = static_cast<std::size_t>(m.elements), F = omegas.size();
  w.h.resize(headings.size() * F * E);
  for (const jacket::Record& r : m.records) {
    if (r.group != "RVFORCES") continue;
    const auto c = complexCases.find(iw(r.words, 1));
    if (c == complexCases.end()) continue;
    const std::size_t d = static_cast<std::size_t>(std::lower_bound(headings.begin(), headings.end(), c->second.heading) - headings.begin());
    const std::size_t f = static_cast<std::size_t>(std::lower_bound(omegas.begin(), omegas.end(), c->second.omega) - omegas.begin());
    auto& out = w.h[(d * F + f) * E + static_cast<std::size_t>(iw(r.words, 2) - 1)];
    for (std::size_t j = 0; j < 12; ++j) out[j] = {r.words[5 + 2 * j], r.words[6 + 2 * j]};
  }
  return w;
}

// The stochastic plain loop: at the four positions of every member (the
// chord and the brace side of each end, with the end's forces) and eight
// hot spots round the tube, the nominal stress transfer function of each
// direction, its response over each of the fifty sea states
// (Pierson-Moskowitz), the moments m0 and m2 by the trapezoidal rule over
// the wave frequencies, and the narrow-band damage of one slope (3, the
// curve's first) over 20 years; one row of damages per position written
// to a file, the members sorted by their highest damage.
// The hot spots of a plain fatigue loop started at processor time T0: at
// the four positions of every element (the chord and the brace side of
// each end) and eight hot spots 45 degrees apart round the tube, the
// damage DAMAGE(tube, element, end, cos, sin) gives (END 0 the forces of
// end 1, 6 those of end 2); one row of damages per position written to
// file ROWS, the members sorted by their highest damage.
template <class Damage>
PlainResult HotSpotLoop(const Plain& p, const fs::path& rows, double t0, const Damage& damage) {
  std::FILE* out = std::fopen(rows.c_str(), "wb");
  if (out == nullptr) Die("cannot write " + rows.string());
  const std::size_t E = static_cast<std::size_t>(p.elements);
  const float pi = std::numbers::pi_v<float>;
  std::vector<float> worst(E, 0.0f);
  std::array<float, 8> row{};
  for (std::size_t k = 0; k < E; ++k) {
    for (int position = 0; position < 4; ++position) {
      const std::size_t end = position < 2 ? 0 : 6;
      for (int spot = 0; spot < 8; ++spot) {
        const float angle = pi / 4 * static_cast<float>(spot);
        const float d = damage(p.tubes[k], k, end, std::cos(angle), std::sin(angle));
        row[static_cast<std::size_t>(spot)] = d;
        worst[k] = std::max(worst[k], d);
      }
      std::fwrite(row.data(), sizeof(float), row.size(), out);
    }
  }
  return Finish(out, worst, t0);
}

PlainResult StochasticLoop(const Plain& p, const Waves& w, const fs::path& rows) {
  const double t0 = ProcessorSeconds();
  const std::size_t E = static_cast<std::size_t>(p.elements), F = w.omega.size();
  const float pi = std::numbers::pi_v<float>, seconds = 20.0f * 365.25f * 86400.0f;
  const float a = 1.0e7f * 1.0e18f, gamma = 1.32934f;  // 1E7 x (1E6)^3, Gamma(1 + 3/2)
  // The sea states' spectra on the wave frequencies, per unit Hs^2.
  std::vector<float> spectrum(static_cast<std::size_t>(kSeaPeriods) * F), weight(F, 0.0f);
  for (int j = 0; j < kSeaPeriods; ++j)
    for (std::size_t f = 0; f < F; ++f) {
      const float wz = 2 * pi / SeaPeriod(j), x = w.omega[f];
      spectrum[static_cast<std::size_t>(j) * F + f] =
          1.0f / (4 * pi) * std::pow(wz, 4.0f) * std::pow(x, -5.0f) * std::exp(-std::pow(wz, 4.0f) / (pi * std::pow(x, 4.0f)));
    }
  for (std::size_t f = 0; f + 1 < F; ++f) weight[f] += (w.omega[f + 1] - w.omega[f]) / 2, weight[f + 1] += (w.omega[f + 1] - w.omega[f]) / 2;
  std::vector<float> response(F);
  return HotSpotLoop(p, rows, t0, [&](const Tube& t, std::size_t k, std::size_t end, float c, float s) {
    float damage = 0;
    for (int d = 0; d < w.directions; ++d) {
      for (std::size_t f = 0; f < F; ++f) {
        const auto& h = w.h[(static_cast<std::size_t>(d) * F + f) * E + k];
        response[f] = std::norm(h[end] / t.a + (h[end + 4] * s - h[end + 5] * c) / t.w);
      }
      for (int j = 0; j < kSeaPeriods; ++j) {
        float m0 = 0, m2 = 0;
        for (std::size_t f = 0; f < F; ++f) {
          const float r = response[f] * spectrum[static_cast<std::size_t>(j) * F + f] * weight[f];
          m0 += r, m2 += r * w.omega[f] * w.omega[f];
        }
        if (!(m0 > 0)) continue;
        for (int hh = 0; hh < kSeaHeights; ++hh) {
          const float hs2 = SeaHeight(hh) * SeaHeight(hh), nu = std::sqrt(m2 / m0) / (2 * pi);
          const float range = 2 * std::sqrt(2 * m0 * hs2);
          damage += 0.02f / static_cast<float>(w.directions) * seconds * nu * range * range * range * gamma / a;
        }
      }
    }
    return damage;
  });
}

// ---- the plain loop of the time-history run -------------------------------------------

// The time series of a generated jacket: for each direction its steps in
// time, and for each step the forces of every element (N Vy Vz T My Mz at
// end 1 then end 2).
struct Series {
  int directions = 0, steps = 0;
  std::vector<std::array<float, 12>> f;  // (direction, step, element)
};

Series SeriesFromModel(const jacket::Model& m) {
  // A time step's case: its direction and time.
  std::map<int, std::pair<float, float>> stepCases;
  const auto iw = [](const std::vector<float>& w, std::size_t k) { return static_cast<int>(std::lround(w[k])); };
  for (const jacket::Record& r : m.records) {
    if (r.group != "RDRESREF" || iw(r.words, 5) != 0) continue;
    std::pair<float, float> at{0, 0};
    bool timed = false;
    for (int a = 0; a < iw(r.words, 6); ++a) {
      const std::size_t k = 7 + 3 * static_cast<std::size_t>(a);
      if (iw(r.words, k) == 5) at.first = r.words[k + 2];
      if (iw(r.words, k) == 2) at.second = r.words[k + 2], timed = true;
    }
    if (timed) stepCases[iw(r.words, 1)] = at;
  }
  std::vector<float> headings, times;
  for (const auto& [n, c] : stepCases) headings.push_back(c.first), times.push_back(c.second);
  SortedOnce(headings), SortedOnce(times);
  Series s;
  s.directions = static_cast<int>(headings.size());
  s.steps = static_cast<int>(times.size());
  const std::size_t E = static_cast<std::size_t>(m.elements);
  s.f.resize(headings.size() * times.size() * E);
  for (const jacket::Record& r : m.records) {
    if (r.group != "RVFORCES") continue;
    const auto c = stepCases.find(iw(r.words, 1));
    if (c == stepCases.end()) continue;
    const auto d = static_cast<std::size_t>(std::lower_bound(headings.begin(), headings.end(), c->second.first) - headings.begin());
    const auto t = static_cast<std::size_t>(std::lower_bound(times.begin(), times.end(), c->second.second) - times.begin());
    std::copy_n(r.words.begin() + 5, 12, s.f[(d * times.size() + t) * E + static_cast<std::size_t>(iw(r.words, 2) - 1)].begin());
  }
  return s;
}

// The rainflow damage of the series X of N stresses (Pa) under a curve of
// slope 3 through 1 MPa at 1E7 cycles: the cycles of the three-point rule
// over the series' turning points, half cycles where the stack is left.
float RainflowDamage(const float* x, int n, std::vector<float>& stack) {
  const float a = 1.0e7f * 1.0e18f;
  stack.clear();
  float sum = 0;
  const auto cube = [](float r) { return r * r * r; };
  for (int i = 0; i < n; ++i) {
    // Turning points only: a point that goes on the way of the last two
    // replaces the last one.
    if (stack.size() >= 2 && (x[i] - stack.back()) * (stack.back() - stack[stack.size() - 2]) >= 0) stack.pop_back();
    if (!stack.empty() && x[i] == stack.back()) continue;
    stack.push_back(x[i]);
    while (stack.size() >= 3) {
      const std::size_t k = stack.size();
      const float last = std::fabs(stack[k - 1] - stack[k - 2]), before = std::fabs(stack[k - 2] - stack[k - 3]);
      if (last < before) break;
      if (k == 3) {
        sum += 0.5f * cube(before);
        stack.erase(stack.begin());
      } else {
        sum += cube(before);
        stack.erase(stack.end() - 3, stack.end() - 1);
      }
    }
  }
  for (std::size_t k = 1; k < stack.size(); ++k) sum += 0.5f * cube(std::fabs(stack[k] - stack[k - 1]));
  return sum / a;
}

// The time-history plain loop: at the four positions of every member (the
// chord and the brace side of each end, with the end's forces) and eight
// hot spots round the tube, the nominal stress N / A + (My sin a - Mz cos
// a) / W of every step of each direction, its rainflow damage, summed over
// the directions; one row of damages per position written to a file, the
// members sorted by their highest damage.
PlainResult TimeHistoryLoop(const Plain& p, const Series& s, const fs::path& rows) {
  const double t0 = ProcessorSeconds();
  const std::size_t E = static_cast<std::size_t>(p.elements), S = static_cast<std::size_t>(s.steps);
  std::vector<float> series(S), stack;
  return HotSpotLoop(p, rows, t0, [&](const Tube& t, std::size_t k, std::size_t end, float c, float sn) {
    float damage = 0;
    for (std::size_t d = 0; d < static_cast<std::size_t>(s.directions); ++d) {
      for (std::size_t j = 0; j < S; ++j) {
        const std::array<float, 12>& f = s.f[(d * S + j) * E + k];
        series[j] = f[end] / t.a + (f[end + 4] * sn - f[end + 5] * c) / t.w;
      }
      damage += RainflowDamage(series.data(), s.steps, stack);
    }
    return damage;
  });
}

// ---- the figures ----------------------------------------------------------------------

// The generated jacket of M members, two static cases and the wave cases
// of DYN.
jacket::Model Generated(int m, const jacket::Dynamics& dyn) {
  jacket::Model model;
  std::string error;
  if (!jacket::Generate(m, 2, dyn, model, error)) Die(error);
  return model;
}

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> v;
  std::istringstream s(list);
  std::string item;
  while (std::getline(s, item, ',')) {
    std::int32_t n = 0;
    if (strlib::TxtToInt(Stripped(item), n) == 0 || n <= 0) Die("not a count: " + item);
    v.push_back(n);
  }
  return v;
}

// The least-squares slope of log(y) over log(x); blank with fewer than two
// points or a time not above zero.
std::string Exponent(const std::vector<std::pair<double, double>>& xy) {
  if (xy.size() < 2) return "   -";
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : xy) {
    if (!(y > 0)) return "   -";
    sx += std::log(x), sy += std::log(y), sxx += std::log(x) * std::log(x), sxy += std::log(x) * std::log(y);
  }
  const double n = static_cast<double>(xy.size());
  return EditF((n * sxy - sx * sy) / (n * sxx - sx * sx), 6, 2);
}

// The median of V (not empty); of an even count the upper middle one.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A time, or what became of a run that has none.
constexpr double kLimit = -1, kFailed = -2, kStopped = -3;
std::string Seconds(double s) {
  return s == kLimit ? "    limit" : s == kStopped ? "  stopped" : s < 0 ? "   failed" : EditF(s, 9, 2);
}

// The number of check positions of member 1 in the member yield data
// print P: its row and the rows under it.
int PrintedPositions(const std::string& p) {
  const std::size_t head = p.find(" Member    Length");
  if (head == std::string::npos) return 0;
  std::istringstream lines(p.substr(head));
  std::string line;
  int n = 0;
  std::getline(lines, line), std::getline(lines, line);  // the head and its rule
  while (std::getline(lines, line)) {
    if (line.rfind(" 1 ", 0) == 0 && n == 0) ++n;
    else if (n > 0 && line.size() > 21 && line.find_first_not_of(' ') == 20) ++n;
    else break;
  }
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> members{250, 500, 1000, 2000, 4000}, cases{50, 100, 300}, frequencies{10, 20, 30}, steps{360};
  std::vector<std::string> runs;
  for (const Check& c : kChecks) runs.push_back(c.key);
  int repeats = 1, positions = 10;
  double limit = 600;
  std::string program = KOLVANTER_EXE;
  // Every run in the program's own process: the times are of one core.
  ::setenv("KOLVANTER_WORKERS", "1", 1);
  const char* usage =
      "usage: check_run_bench [--members LIST] [--cases LIST] [--frequencies LIST] [--steps LIST] [--positions N] "
      "[--runs LIST] [--repeats N] [--program PATH] [--limit SECONDS]";
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (k + 1 >= argc) Die(usage);
    const std::string v = argv[++k];
    if (a == "--members") members = Numbers(v);
    else if (a == "--cases") cases = Numbers(v);
    else if (a == "--frequencies") frequencies = Numbers(v);
    else if (a == "--steps") steps = Numbers(v);
    else if (a == "--positions") positions = Numbers(v).front();
    else if (a == "--repeats") repeats = Numbers(v).front();
    else if (a == "--limit") limit = Numbers(v).front();
    else if (a == "--program") program = v;
    else if (a == "--runs") {
      runs.clear();
      std::istringstream s(v);
      std::string item;
      while (std::getline(s, item, ','))
        if (std::none_of(kChecks.begin(), kChecks.end(), [&](const Check& c) { return c.key == item; }))
          Die("no such check: " + item);
        else
          runs.push_back(item);
    } else {
      Die(usage);
    }
  }
  if (positions < 2) Die("at least two positions, the ends");
  for (const int f : frequencies)
    if (f < 2 || f > jacket::kMaxFrequencies) Die("wave frequencies from 2 to " + Int(jacket::kMaxFrequencies));
  for (const int n : steps)
    if (n < 11 || n > jacket::kMaxSeriesSteps) Die("time steps from 11 to " + Int(jacket::kMaxSeriesSteps));
  // The generator's bound on force records, told before any jacket is made.
  if (std::find(runs.begin(), runs.end(), "timehistory") != runs.end())
    for (const int m : members)
      for (const int n : steps)
        if (static_cast<long long>(m) * (2 + kSeriesDirections * n) > jacket::kMaxForceRecords)
          Die(Int(m) + " members of " + Int(2 + kSeriesDirections * n) + " load cases are more force records than " +
              Int(jacket::kMaxForceRecords) + ": fewer --steps");

  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "check_run_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const fs::path dir = tmpl;
  const std::vector<std::string> cmd{program, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=BENCH", "/STATUS=New"};
  // Run journal KEY once: its processor time and output, what it took in
  // TOOK; kLimit when the run was stopped at the limit, kStopped when the
  // program stopped it before its end (its database full), kFailed when it
  // failed otherwise (its last lines shown).
  benchrun::Took took;
  const auto time = [&](const std::string& key, std::string& out) {
    const Outcome o = Spawn(benchrun::FreshSession(cmd, dir, key), dir, dir / "out.txt", dir / "err.txt", limit);
    took = o.took;
    if (o.status < 0 && o.seconds >= limit) return kLimit;
    if (o.status != 0) {
      const std::string said = Read(dir / "out.txt");
      const std::string tail = said.substr(said.size() > 600 ? said.size() - 600 : 0);
      if (key == "base") Die("the session without a check ended with status " + Int(o.status) + ":\n" + tail);
      Say("  (the " + key + " run ended with status " + Int(o.status) + "; its last lines:)");
      std::istringstream lines(tail);
      for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(' ') != std::string::npos) Say("  " + line);
      return said.find("stopped before its end") != std::string::npos ? kStopped : kFailed;
    }
    out = Read(dir / "out.txt");
    return o.seconds;
  };
  const auto make = [&](const std::vector<std::string>& args) {
    std::vector<std::string> argv{MAKE_JACKET_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("R1");
    if (Spawn(argv, dir, dir / "out.txt", dir / "err.txt", limit).status != 0)
      Die("make_jacket " + args[1] + " " + args[2] + ": " + Read(dir / "err.txt"));
  };

  struct Cell {
    double program = 0, plain = 0;
    std::string usage;
    float plainUsage = 0;
    // The times of the passes so far; a run that failed in one keeps its
    // failure.
    std::vector<double> programs, plains;
    // The pass's times in (RUN the run's outcome, what its session and
    // the session without it took), the cell's the medians so far.
    void Take(double run, const benchrun::Took& ran, const benchrun::Took& base, double loop) {
      if (program < 0) return;
      if (run < 0) {
        program = run;
        return;
      }
      programs.push_back(std::max(0.0, benchrun::RunLess(ran, base, false)));
      plains.push_back(loop);
      program = Median(programs);
      plain = Median(plains);
    }
  };
  std::map<std::string, std::map<std::pair<int, int>, Cell>> cells;
  const auto show = [&](int m, int c, const std::string& key, const Cell& cell, const char* what) {
    Say(Padded(Int(m), 6) + " members " + Padded(Int(c), 5) + what + Padded(key, 11) + Seconds(cell.program) + (cell.program < 0 ? "  " : " s") +
        "  plain" + EditF(cell.plain, 8, 3) + " s  ratio" +
        (cell.program > 0 && cell.plain > 0 ? EditF(cell.program / cell.plain, 8, 1) : std::string("       -")) +
        "  highest " + Padded(cell.usage, 6) + " / " + Stripped(EditG(cell.plainUsage, 10, 4)));
  };
  Say("program: " + program);
  Say("processor seconds of each run (its session after the mark before the run less the same session without it"
      " after that mark), and of the plain loop");
  const bool anyCheck = std::any_of(runs.begin(), runs.end(), [](const std::string& k) { return !IsFatigue(k); });
  bool verified = positions == 3, unmarked = false;
  // One cell of fatigue run KEY at M members and AXIS wave frequencies or
  // time steps, its jacket written by make_jacket ARGS: the session without
  // the run, the session with it and the plain loop LOOP.
  const auto fatigueCell = [&](const std::string& key, int m, int axis, const std::vector<std::string>& args,
                               const auto& loop) {
    make(args);
    Journal(dir / "base.jnl", nullptr, key, 0, 0, m);
    Journal(dir / (key + ".jnl"), &Find(key), key, 0, 0, m);
    std::string out;
    time("base", out);
    const benchrun::Took base = took;
    Cell& cell = cells[key][{m, axis}];
    const double t = time(key, out);
    if (t >= 0) cell.usage = HighestUsage(out);
    else if (cell.usage.empty()) cell.usage = "-";
    const PlainResult pr = loop();
    cell.Take(t, took, base, pr.seconds);
    cell.plainUsage = pr.highest;
    show(m, axis, key, cell, key == "stochastic" ? " freqs  " : " steps  ");
    fs::remove(dir / "R1.QIN");
  };
  // The repeats are passes over the whole grid, one after another, so that
  // a spell of a busy machine falls on one pass of several cells rather
  // than on every repeat of one; a cell's time is the median over the
  // passes of the run less the session without it, both of the same pass
  // and from their marks before the run on.
  for (int pass = 1; pass <= repeats; ++pass) {
    if (repeats > 1) Say("pass " + Int(pass) + " of " + Int(repeats) + " (the medians of the passes so far)");
    for (const int m : members)
      for (const int c : cases) {
        if (!anyCheck) break;
        jacket::Model model;
        std::string error;
        if (!jacket::Generate(m, c, model, error)) Die(error);
        // The file by the jacket tool's own program: the writers keep the
        // tables of the file they wrote last.
        make({"--size", Int(m), Int(c)});
        const Plain plain = FromModel(model);
        float depth = 0;
        for (const jacket::Record& r : model.records)
          if (r.group == "GCOORD") depth = std::max(depth, -r.words[4]);
        Journal(dir / "base.jnl", nullptr, "", positions, depth, m);
        for (const Check& k : kChecks) Journal(dir / (k.key + ".jnl"), &k, "", positions, depth, m);
        std::string out;
        if (!verified) {
          // The positions as the program prints them.
          std::ofstream(dir / "positions.jnl") << Read(dir / "base.jnl").substr(0, Read(dir / "base.jnl").rfind("EXIT"))
                                               << "SET PRINT FILE LANDSCAPE ./ POS\nPRINT MEMBER YIELD-CHECK-DATA 1\nEXIT\n";
          if (time("positions", out) < 0) Die("the positions could not be printed");
          const int n = PrintedPositions(Read(dir / "POS.LIS"));
          if (n != positions) Die("the program gives member 1 " + Int(n) + " positions, not " + Int(positions));
          Say("PRINT MEMBER YIELD-CHECK-DATA 1 shows " + Int(n) + " code check positions");
          verified = true;
        }
        time("base", out);
        const benchrun::Took base = took;
        if (base.cpuAfter < 0 && !unmarked) {
          unmarked = true;
          Say("(the session left no mark: /proc gives no processor time of a process here; whole sessions compared)");
        }
        for (const std::string& key : runs) {
          if (IsFatigue(key)) continue;
          Cell& cell = cells[key][{m, c}];
          const double t = time(key, out);
          if (t >= 0) cell.usage = HighestUsage(out);
          else if (cell.usage.empty()) cell.usage = "-";
          const PlainResult pr = PlainLoop(plain, key, positions, dir / "rows.bin");
          cell.Take(t, took, base, pr.seconds);
          cell.plainUsage = pr.highest;
          show(m, c, key, cell, " cases  ");
        }
        fs::remove(dir / "R1.QIN");
      }
    if (std::find(runs.begin(), runs.end(), "stochastic") != runs.end())
      for (const int m : members)
        for (const int f : frequencies) {
          jacket::Dynamics dyn;
          dyn.frequencyDirections = kSeaDirections;
          dyn.frequencies = f;
          const jacket::Model model = Generated(m, dyn);
          const Plain plain = FromModel(model);
          const Waves waves = WavesFromModel(model);
          fatigueCell("stochastic", m, f, {"--size", Int(m), "2", "--wave-frequencies", Int(kSeaDirections), Int(f)},
                      [&] { return StochasticLoop(plain, waves, dir / "rows.bin"); });
        }
    if (std::find(runs.begin(), runs.end(), "timehistory") != runs.end())
      for (const int m : members)
        for (const int n : steps) {
          jacket::Dynamics dyn;
          dyn.seriesDirections = kSeriesDirections;
          dyn.seriesSteps = n;
          const std::pair<Plain, Series> forces = [&] {
            const jacket::Model model = Generated(m, dyn);
            return std::pair(FromModel(model), SeriesFromModel(model));
          }();  // the model's records dropped: they take more room than the forces
          fatigueCell("timehistory", m, n, {"--size", Int(m), "2", "--time-histories", Int(kSeriesDirections), Int(n)},
                      [&] { return TimeHistoryLoop(forces.first, forces.second, dir / "rows.bin"); });
        }
  }

  for (const std::string& key : runs) {
    const auto& k = cells[key];
    const bool fatigue = IsFatigue(key), series = key == "timehistory";
    const std::vector<int>& across = series ? steps : fatigue ? frequencies : cases;
    const std::string axis = series ? "time steps" : fatigue ? "wave frequencies" : "cases";
    const Check& check = Find(key);
    Say("");
    Say("RUN " + check.command + (series ? " (time history)" : fatigue ? " (stochastic)" : " under " + check.code) +
        ": program seconds / plain loop seconds (ratio)");
    const std::string head = "| members \\ " + axis + " |";
    // The first column's width, and a label of that width.
    const std::size_t width = head.size() - 3;
    const auto label = [&](const std::string& text) { return "|" + Padded(text, width) + " |"; };
    std::string line = head;
    for (const int c : across) line += Padded(Int(c), 26) + " |";
    Say(line + " exponent in " + axis + " |");
    std::map<int, std::vector<std::pair<double, double>>> byCases, fromThousand;
    for (const int m : members) {
      line = label(Int(m));
      std::vector<std::pair<double, double>> byMembers;
      for (const int c : across) {
        const Cell& cell = k.at({m, c});
        line += Seconds(cell.program) + " / " + EditF(cell.plain, 6, 3) +
                (cell.program > 0 && cell.plain > 0 ? " (" + Padded(Int(std::llround(cell.program / cell.plain)), 5) + "x)"
                                                    : std::string("         ")) +
                " |";
        if (cell.program < 0) continue;
        byMembers.emplace_back(c, cell.program), byCases[c].emplace_back(m, cell.program);
        if (m >= 1000) fromThousand[c].emplace_back(m, cell.program);
      }
      Say(line + Padded(Exponent(byMembers), axis.size() + 13) + " |");
    }
    line = label("exponent in members");
    for (const int c : across) line += Padded(Exponent(byCases[c]), 26) + " |";
    Say(line);
    // The growth from 1,000 members on, where the smaller sizes are given.
    if (std::any_of(members.begin(), members.end(), [](int m) { return m < 1000; }) &&
        std::count_if(members.begin(), members.end(), [](int m) { return m >= 1000; }) >= 2) {
      line = label("from 1000 members");
      for (const int c : across) line += Padded(Exponent(fromThousand[c]), 26) + " |";
      Say(line);
    }
  }
  fs::remove_all(dir);
  return 0;
}
