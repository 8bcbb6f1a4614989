// The code checks of generated jackets through the program itself, side by
// side with a plain loop doing the same work.
//
// For every size (members x load cases) the jacket tool (make_jacket --size
// MEMBERS CASES) writes the jacket's results file into a scratch folder in the temporary folder
// that TMPDIR names (/tmp without it), and the program runs in line mode on
// command files that open and transfer it, select every load case, member
// and joint under API-AISC-WSD, and then run one check each: RUN
// YIELD-CHECK, RUN STABILITY-CHECK, RUN MEMBER-CHECK (the WSD member check
// with its yield, stability and hydrostatic sub-checks) or RUN PUNCH-CHECK.
//
// Time: the processor time (user and system) of the program run with the
// check, less that of the same run without it (the same start-up, transfer
// and close), the median of the repeats; one core, for example
// `taskset -c 6 build/bench/bench/kolvanter/check_run_bench`.  A run must
// end with status 0 and print the table of the highest usage factors; its
// highest usage is shown.
//
// The plain loop: the same generated forces, from the jacket tool's
// generator in memory, at the program's default three check positions of every member
// (the ends and the middle, the forces linear between the ends), the
// tube's stresses, the WSD allowables and the usage factors of the check
// (the yield check; the yield and the amplified stability check for the
// member check; the punching shear of every brace end at every joint of
// two or more members, the chord the largest tube there), one row of the
// check's width per position or brace end written to a file, and the
// members or braces sorted by their highest usage.  It is the lower bound
// of what a run costs, not the program's check: the yield check's highest
// usage agrees with the program's to the three decimals printed, the
// others only in kind.
//
// The growth exponent is the slope of log(time) over log(members) at each
// number of load cases, and over log(load cases) at each size, fitted by
// least squares; 1 is linear.
//
//   check_run_bench [--members 250,500,1000,2000] [--cases 50,100,300]
//                   [--runs yield,stability,member,punch] [--repeats N]
//                   [--program PATH] [--limit SECONDS]
// --program times another build of the program on the same files; a run
// that takes longer than --limit (600 s) is stopped, and one that fails
// shown with its last lines; either is left out of the exponents.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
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
  std::string key, command;
};
const std::array<Check, 4> kChecks{{{"yield", "YIELD-CHECK"},
                                    {"stability", "STABILITY-CHECK"},
                                    {"member", "MEMBER-CHECK"},
                                    {"punch", "PUNCH-CHECK"}}};

void Journal(const fs::path& file, const std::string& command) {
  std::ofstream j(file);
  j << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
       "SELECT LOAD-SET LOADS\n"
       "SELECT LOAD-CASE ONLY ALL ;\n"
       "SELECT CODE-OF-PRACTICE API-AISC-WSD\n"
       "SELECT MEMBERS ONLY ALL ;\n"
       "SELECT JOINTS ONLY ALL ;\n";
  if (!command.empty()) j << "RUN " << command << " BENCH 'Timed run'\n";
  j << "EXIT\n";
}

// ---- the plain loop -------------------------------------------------------------------

struct Tube {
  float d = 0, t = 0, a = 0, i = 0, w = 0, e = 0, fy = 0, length = 0;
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

PlainResult PlainLoop(const Plain& p, const std::string& key, const fs::path& rows) {
  const double t0 = ProcessorSeconds();
  std::FILE* out = std::fopen(rows.c_str(), "wb");
  if (out == nullptr) Die("cannot write " + rows.string());
  std::vector<float> worst;
  const std::size_t E = static_cast<std::size_t>(p.elements);
  if (key != "punch") {
    const bool yield = key == "yield" || key == "member", stab = key == "stability" || key == "member";
    worst.assign(E, 0.0f);
    std::array<float, 24> row{};
    for (int c = 0; c < p.cases; ++c)
      for (std::size_t k = 0; k < E; ++k) {
        const Tube& t = p.tubes[k];
        const std::array<float, 12>& f = p.forces[static_cast<std::size_t>(c) * E + k];
        for (const float x : {0.0f, 0.5f, 1.0f}) {
          float at[6];
          for (int j = 0; j < 6; ++j) at[j] = f[static_cast<std::size_t>(j)] * (1 - x) + f[static_cast<std::size_t>(j + 6)] * x;
          float uf = 0;
          if (yield) uf = YieldRow(t, at, row.data());
          if (stab) uf = std::max(uf, StabilityRow(t, at, row.data() + 11));
          worst[k] = std::max(worst[k], uf);
          std::fwrite(row.data(), sizeof(float), yield && stab ? 24 : yield ? 11 : 13, out);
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
  std::fclose(out);
  std::sort(worst.begin(), worst.end(), std::greater<float>());
  PlainResult r;
  r.seconds = ProcessorSeconds() - t0;
  r.highest = worst.empty() ? 0.0f : worst.front();
  return r;
}

// ---- the figures ----------------------------------------------------------------------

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

std::string Seconds(double s) { return s == -1 ? "  stopped" : s < 0 ? "   failed" : EditF(s, 9, 2); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> members{250, 500, 1000, 2000}, cases{50, 100, 300};
  std::vector<std::string> runs{"yield", "member", "punch"};
  int repeats = 1;
  double limit = 600;
  std::string program = KOLVANTER_EXE;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = argv[k];
    if (k + 1 >= argc) Die("usage: check_run_bench [--members LIST] [--cases LIST] [--runs LIST] [--repeats N] "
                           "[--program PATH] [--limit SECONDS]");
    const std::string v = argv[++k];
    if (a == "--members") members = Numbers(v);
    else if (a == "--cases") cases = Numbers(v);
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
      Die("unknown option " + std::string(a));
    }
  }

  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "check_run_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const fs::path dir = tmpl;
  Journal(dir / "base.jnl", "");
  for (const Check& c : kChecks) Journal(dir / (c.key + ".jnl"), c.command);
  const std::vector<std::string> cmd{program, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=BENCH", "/STATUS=New"};
  // Run KEY's journal REPEATS times: the median processor time and the last
  // output; -1 when a run was stopped, -2 when it failed (its last lines
  // shown).
  const auto time = [&](const std::string& key, std::string& out) {
    std::vector<double> t;
    for (int r = 0; r < repeats; ++r) {
      fs::remove(dir / "BENCH.MOD");
      fs::remove(dir / "BENCH.JNL");
      std::vector<std::string> argv = cmd;
      argv.push_back("/COMMAND-FILE=" + key + ".jnl");
      const Outcome o = Spawn(argv, dir, dir / "out.txt", dir / "err.txt", limit);
      if (o.status < 0 && o.seconds >= limit) return -1.0;
      if (o.status != 0) {
        const std::string said = Read(dir / "out.txt");
        const std::string tail = said.substr(said.size() > 600 ? said.size() - 600 : 0);
        if (key == "base") Die("the session without a check ended with status " + Int(o.status) + ":\n" + tail);
        Say("  (the " + key + " run ended with status " + Int(o.status) + "; its last lines:)");
        std::istringstream lines(tail);
        for (std::string line; std::getline(lines, line);)
          if (line.find_first_not_of(' ') != std::string::npos) Say("  " + line);
        return -2.0;
      }
      t.push_back(o.seconds);
    }
    out = Read(dir / "out.txt");
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
  };

  struct Cell {
    double program = 0, plain = 0;
    std::string usage;
    float plainUsage = 0;
  };
  std::map<std::string, std::map<std::pair<int, int>, Cell>> cells;
  Say("program: " + program);
  Say("processor seconds of each check run (the run less the same session without it), and of the plain loop");
  for (const int m : members)
    for (const int c : cases) {
      jacket::Model model;
      std::string error;
      if (!jacket::Generate(m, c, model, error)) Die(error);
      // The file by the jacket tool's own program: the writers keep the
      // tables of the file they wrote last.
      if (Spawn({MAKE_JACKET_EXE, "--size", Int(m), Int(c), "R1"}, dir, dir / "out.txt", dir / "err.txt", limit)
              .status != 0)
        Die("make_jacket --size " + Int(m) + " " + Int(c) + ": " + Read(dir / "err.txt"));
      const Plain plain = FromModel(model);
      std::string out;
      const double base = time("base", out);
      for (const std::string& key : runs) {
        Cell cell;
        const double t = time(key, out);
        cell.program = t < 0 ? t : std::max(0.0, t - base);
        cell.usage = t < 0 ? "-" : HighestUsage(out);
        const PlainResult pr = PlainLoop(plain, key, dir / "rows.bin");
        cell.plain = pr.seconds;
        cell.plainUsage = pr.highest;
        cells[key][{m, c}] = cell;
        Say(Padded(Int(m), 6) + " members " + Padded(Int(c), 5) + " cases  " + Padded(key, 9) + Seconds(cell.program) +
            " s  plain" + EditF(cell.plain, 8, 3) + " s  ratio" +
            (cell.program > 0 && cell.plain > 0 ? EditF(cell.program / cell.plain, 8, 1) : std::string("       -")) +
            "  highest usage " + Padded(cell.usage, 6) + " / " + Stripped(EditF(cell.plainUsage, 8, 3)));
      }
      fs::remove(dir / "R1.QIN");
    }

  for (const std::string& key : runs) {
    const auto& k = cells[key];
    Say("");
    Say("RUN " + std::string(std::find_if(kChecks.begin(), kChecks.end(), [&](const Check& c) { return c.key == key; })->command) +
        ": program seconds (plain loop seconds)");
    std::string head = "| members \\ cases |";
    for (const int c : cases) head += Padded(Int(c), 19) + " |";
    Say(head + " exponent in cases |");
    std::map<int, std::vector<std::pair<double, double>>> byCases;
    for (const int m : members) {
      std::string line = "|" + Padded(Int(m), 16) + " |";
      std::vector<std::pair<double, double>> byMembers;
      for (const int c : cases) {
        const Cell& cell = k.at({m, c});
        line += Seconds(cell.program) + " (" + EditF(cell.plain, 6, 3) + ") |";
        if (cell.program >= 0) byMembers.emplace_back(c, cell.program), byCases[c].emplace_back(m, cell.program);
      }
      Say(line + Padded(Exponent(byMembers), 18) + " |");
    }
    std::string last = "| exponent in members |";
    for (const int c : cases) last += Padded(Exponent(byCases[c]), 15) + " |";
    Say(last);
  }
  fs::remove_all(dir);
  return 0;
}
