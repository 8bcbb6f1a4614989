// The transfer of a generated jacket from a results interface file into a
// new model database, through the program's own road: the program run in
// line mode on a command file of FILE OPEN, FILE TRANSFER and EXIT.
//
// The jacket (2000 members and 300 static load cases unless other sizes are
// given) is written by the jacket tool's generator into a scratch folder in
// the temporary folder that TMPDIR names (/tmp without it).
//
// Time: the wall-clock time of the whole run, less that of a run that only
// makes the new database and exits (the same start-up, the same close of an
// empty database).  The two runs take turns, after one untimed run of each;
// each figure is the median of the repeats.  Every transfer run must end
// with status 0 and print the counts of the generated model: materials,
// sections, joints, elements and load cases, and the load set made current.
//
// Where the time goes: the program run a few times more under perf, with
// call graphs unwound from the stack (DWARF), the same number of times with
// and without the transfer.  A sample whose call chain holds the
// results-file command (KCRESF) is put in the outermost library below the
// command that it is in: the results-file readers and the MD-files under
// them ("velkor"), the model database and its settings store ("ds",
// "setlb"), or the rest (the transfer's own work, the access layer, the
// messages and texts).  The samples outside the command that the transfer
// runs have over the runs without it (the close of a larger database at
// EXIT) are put in the same classes.  The samples also give the parts of
// the command: the model (the transfer steps and the superelement
// directory), the load set (load cases and wave directions), opening and
// listing the file, whence the time per member and per load case.  Without
// perf on the machine (or with --no-perf) only the times are given.
//
//   transfer_bench [members cases [repeats]] [--no-perf]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

constexpr int kPerfRuns = 3;
constexpr int kPerfRate = 10000;  // samples a second

void Say(const std::string& line) { platform::fio::WriteLine(6, line); }
// A figure with D decimals, without leading blanks.
std::string Fixed(double v, int d) {
  std::string s = EditF(v, 16, d);
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}
std::string Int(long long n) { return strlib::TxtFromInt(static_cast<std::int32_t>(n)).value_or("?"); }
std::string Padded(std::string s, std::size_t n) {
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

[[noreturn]] void Die(const std::string& why) { benchrun::Die("transfer_bench", why); }
using benchrun::Read;

// ARGV run in folder DIR with standard input empty and its output into the
// files OUT and ERR; its exit status, -1 when it did not end by itself.
int Spawn(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out, const fs::path& err) {
  const pid_t pid = benchrun::Start(argv, dir, out, err);
  if (pid < 0) Die("cannot start " + argv[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The value printed after the colon of the line that starts with LABEL.
long long CountAfter(const std::string& out, std::string_view label) {
  const std::size_t at = out.find(label);
  if (at == std::string::npos) return -1;
  const std::size_t colon = out.find(':', at);
  const std::size_t end = out.find('\n', colon);
  std::int32_t v = -1;
  std::string field = out.substr(colon + 1, end - colon - 1);
  field.erase(0, std::min(field.find_first_not_of(' '), field.size()));
  if (strlib::TxtToInt(strlib::Trimmed(field), v) == 0) return -1;
  return v;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string FindPerf() {
  const char* path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "/usr/bin";
  for (std::size_t at = 0; at <= p.size();) {
    const std::size_t end = std::min(p.find(':', at), p.size());
    const fs::path cand = fs::path(p.substr(at, end - at)) / "perf";
    if (::access(cand.c_str(), X_OK) == 0) return cand.string();
    at = end + 1;
  }
  return {};
}

class Bench {
 public:
  Bench(fs::path dir, const jacket::Model& model, int repeats)
      : dir_(std::move(dir)), model_(model), repeats_(repeats) {
    std::ofstream(dir_ / "transfer.jnl") << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
                                            "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
                                            "EXIT\n";
    std::ofstream(dir_ / "empty.jnl") << "EXIT\n";
  }

  // The program's command line on command file JNL, with a new database.
  std::vector<std::string> Program(const std::string& jnl) const {
    return {KOLVANTER_EXE, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=BENCH", "/STATUS=New", "/COMMAND-FILE=" + jnl};
  }

  // One run, timed; a transfer run checked.  A run under a PREFIX program
  // that fails gives -1 when MAYFAIL.
  double Run(bool transfer, const std::vector<std::string>& prefix = {}, bool mayFail = false) {
    fs::remove(dir_ / "BENCH.MOD");
    fs::remove(dir_ / "BENCH.JNL");
    std::vector<std::string> argv = prefix;
    for (const std::string& a : Program(transfer ? "transfer.jnl" : "empty.jnl")) argv.push_back(a);
    const auto t0 = std::chrono::steady_clock::now();
    const int code = Spawn(argv, dir_, dir_ / "out.txt", dir_ / "err.txt");
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    if (code != 0 && mayFail) return -1;
    if (code != 0) Die("the run ended with status " + Int(code) + ": " + Read(dir_ / "err.txt").substr(0, 2000));
    if (transfer) Check(Read(dir_ / "out.txt"));
    return d.count();
  }

  void Times() {
    Run(false);
    Run(true);
    std::vector<double> with, without;
    for (int r = 0; r < repeats_; ++r) {
      // The side that goes first changes from repeat to repeat.
      if (r % 2 == 0) without.push_back(Run(false));
      with.push_back(Run(true));
      if (r % 2 != 0) without.push_back(Run(false));
    }
    withTime_ = Median(with);
    withoutTime_ = Median(without);
    transferTime_ = withTime_ - withoutTime_;
    Say("run with the transfer ........ " + EditF(withTime_ * 1e3, 9, 1) + " ms (median of " + Int(repeats_) +
        "; " + Fixed(*std::min_element(with.begin(), with.end()) * 1e3, 1) + " to " +
        Fixed(*std::max_element(with.begin(), with.end()) * 1e3, 1) + ")");
    Say("run without (new database) ... " + EditF(withoutTime_ * 1e3, 9, 1) + " ms");
    Say("the transfer ................. " + EditF(transferTime_ * 1e3, 9, 1) + " ms: " +
        Fixed(transferTime_ * 1e6 / model_.elements, 1) + " us a member, " +
        Fixed(transferTime_ * 1e6 / model_.cases, 1) + " us a load case (all of it)");
  }

  void Split(const std::string& perf) {
    Profile in, extra;
    std::map<std::string, double> outsideWith, outsideWithout;
    long long totalWith = 0, totalWithout = 0;
    for (int r = 0; r < kPerfRuns; ++r)
      for (const bool transfer : {true, false}) {
        const fs::path data = dir_ / "perf.data";
        if (Run(transfer,
                {perf, "record", "-q", "-F", Int(kPerfRate), "--call-graph", "dwarf,65528", "-o", data.string(), "--"},
                true) < 0) {
          std::string why = Read(dir_ / "err.txt").substr(0, 200);
          while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
          Say("(no split of the time: perf could not record the program: " + why + ")");
          return;
        }
        if (Spawn({perf, "script", "--no-inline", "-F", "ip,sym", "-i", data.string()}, dir_, dir_ / "script.txt",
                  dir_ / "script.err") != 0)
          Die("perf script failed: " + Read(dir_ / "script.err").substr(0, 2000));
        Samples(Read(dir_ / "script.txt"), transfer ? &in : nullptr, transfer ? outsideWith : outsideWithout,
                transfer ? totalWith : totalWithout);
        fs::remove(data);
      }
    // What the runs with the transfer spend outside the command beyond the
    // runs without it.
    for (const auto& [lib, n] : outsideWith) {
      const double more = n - outsideWithout[lib];
      if (more > 0) extra.lib[lib] += more, extra.part["closing the database at EXIT"] += more;
    }
    double all = 0;
    for (const auto& [lib, n] : in.lib) all += n;
    double extraAll = 0;
    for (const auto& [lib, n] : extra.lib) extraAll += n;
    const double total = all + extraAll;
    if (all <= 0) Die("perf gave no sample inside the results-file command");
    Say("");
    Say("where the time goes: " + Int(static_cast<long long>(all)) + " samples inside FILE OPEN and FILE TRANSFER, " +
        Int(static_cast<long long>(extraAll)) + " more at EXIT (" + Int(kPerfRuns) + " runs under perf; " +
        Int(totalWith / kPerfRuns) + " and " + Int(totalWithout / kPerfRuns) +
        " samples a run with and without the transfer)");
    const auto share = [&](double n) { return EditF(100.0 * n / total, 6, 1) + " %"; };
    const auto ms = [&](double n) { return EditF(transferTime_ * 1e3 * n / total, 8, 1) + " ms"; };
    const std::array<std::pair<const char*, const char*>, 3> libs{
        {{"results", "reading the results file"}, {"database", "the model database"}, {"rest", "the rest"}}};
    for (const auto& [key, text] : libs) {
      const double n = in.lib[key] + extra.lib[key];
      Say("  " + Padded(text, 36) + share(n) + ms(n));
    }
    Say("by part of the work:");
    for (const auto& [part, n] : in.part) Say("  " + Padded(part, 36) + share(n) + ms(n));
    for (const auto& [part, n] : extra.part) Say("  " + Padded(part, 36) + share(n) + ms(n));
    const double model = in.part["the model"], loads = in.part["the load set"];
    Say("  per member (the model) ........... " + EditF(transferTime_ * 1e6 * model / total / model_.elements, 8, 2) +
        " us");
    Say("  per load case (the load set) ..... " + EditF(transferTime_ * 1e6 * loads / total / model_.cases, 8, 2) +
        " us");
    Say("the model's steps, and in them: " + Padded("", 12) + "results   database       rest");
    for (const auto& [step, n] : in.step) {
      std::string line = "  " + Padded(step, 36) + share(n) + ms(n);
      for (const char* lib : {"results", "database", "rest"}) line += " " + share(in.stepLib[step][lib]);
      Say(line);
    }
    Top("library routines entered from the command (with what they call):", in.entry, total);
    Top("routines the samples fell in (their own time):", in.leaf, total);
  }

 private:
  struct Profile {
    std::map<std::string, double> lib, part, step, entry, leaf;
    std::map<std::string, std::map<std::string, double>> stepLib;
  };

  static void Top(const std::string& title, const std::map<std::string, double>& m, double total) {
    std::vector<std::pair<double, std::string>> v;
    for (const auto& [name, n] : m) v.emplace_back(n, name);
    std::sort(v.rbegin(), v.rend());
    Say(title);
    for (std::size_t k = 0; k < v.size() && k < 12; ++k)
      Say("  " + EditF(100.0 * v[k].first / total, 6, 1) + " %  " + v[k].second);
  }

  // The routine of a frame line of perf script: "<address> <routine>".
  static std::string Name(std::string_view frame) {
    std::size_t at = frame.find_first_not_of(" \t");
    if (at == std::string_view::npos) return {};
    frame.remove_prefix(at);
    at = frame.find(' ');  // after the address
    if (at == std::string_view::npos) return {};
    frame.remove_prefix(at + 1);
    return std::string(frame);
  }
  static bool Starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
  static bool Holds(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }
  static std::string LibraryOf(std::string_view name) {
    if (Starts(name, "velkor::")) return "results";
    if (Starts(name, "ds::") || Starts(name, "setlb::")) return "database";
    return {};
  }

  // The samples of one perf script: those inside the command into IN (when
  // given), the others counted by library into OUTSIDE.
  static void Samples(const std::string& script, Profile* in, std::map<std::string, double>& outside,
                      long long& total) {
    std::vector<std::string> frames;
    std::istringstream lines(script);
    std::string line;
    const auto sample = [&]() {
      if (frames.empty()) return;
      ++total;
      // From the root to the leaf.
      std::reverse(frames.begin(), frames.end());
      std::size_t k = 0;
      while (k < frames.size() && !Starts(frames[k], "kolvanter::KCRESF")) ++k;
      const bool inside = k < frames.size();
      std::string lib, entry, part = "the rest of the command", step;
      for (std::size_t j = inside ? k + 1 : 0; j < frames.size(); ++j) {
        const std::string& f = frames[j];
        if (lib.empty() && !(lib = LibraryOf(f)).empty()) entry = f;
        if (!inside) continue;
        if (Holds(f, "Command::TransferOne") || f == "kolvanter::KVCIMP") part = "the model";
        if (Holds(f, "Command::Loadset") || f == "kolvanter::KVCLCS" || f == "kolvanter::DIRLCS") part = "the load set";
        if (Holds(f, "Command::Open") || Holds(f, "Command::List")) part = "opening and listing the file";
        if (step.empty() && j > 0 && frames[j - 1] == "kolvanter::KVCIMP") step = f;
      }
      if (lib.empty()) lib = "rest";
      if (!inside || in == nullptr) {
        if (!inside) outside[lib] += 1;
        frames.clear();
        return;
      }
      in->lib[lib] += 1;
      in->part[part] += 1;
      if (part == "the model") {
        const std::string name = step.empty() ? "outside the steps" : step;
        in->step[name] += 1;
        in->stepLib[name][lib] += 1;
      }
      if (!entry.empty()) in->entry[entry] += 1;
      in->leaf[frames.back()] += 1;
      frames.clear();
    };
    while (std::getline(lines, line)) {
      if (line.find_first_not_of(" \t") == std::string::npos) {
        sample();
        continue;
      }
      const std::string name = Name(line);
      if (!name.empty()) frames.push_back(name);
    }
    sample();
  }

  void Check(const std::string& out) const {
    struct Want {
      std::string_view label;
      long long count;
    };
    const std::array<Want, 5> want{{{"Number of Materials Transferred", 2},
                                    {"Number of Sections Transferred", 7},
                                    {"Number of Joints Transferred", model_.nodes},
                                    {"Number of Elements Transferred", model_.elements},
                                    {"Number of Loadcases Transferred", model_.cases}}};
    for (const Want& w : want) {
      const long long got = CountAfter(out, w.label);
      if (got != w.count)
        Die(std::string(w.label) + ": " + Int(got) + " where the generated jacket has " + Int(w.count));
    }
    if (out.find("Your current loadset is.............. : LOADS") == std::string::npos)
      Die("the load set LOADS was not made current");
  }

  fs::path dir_;
  const jacket::Model& model_;
  int repeats_;
  double withTime_ = 0, withoutTime_ = 0, transferTime_ = 0;
};

bool Number(const char* text, int& v) {
  std::int32_t n = 0;
  if (strlib::TxtToInt(text, n) == 0 || n <= 0) return false;
  v = n;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int members = 2000, cases = 300, repeats = 7;
  bool perf = true;
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) {
    if (std::string_view(argv[k]) == "--no-perf")
      perf = false;
    else
      args.emplace_back(argv[k]);
  }
  if (args.size() == 1 || args.size() > 3 || (args.size() >= 2 && (!Number(args[0].c_str(), members) ||
                                                                    !Number(args[1].c_str(), cases))) ||
      (args.size() == 3 && !Number(args[2].c_str(), repeats)))
    Die("usage: transfer_bench [members cases [repeats]] [--no-perf]");

  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "transfer_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const fs::path dir = tmpl;

  jacket::Model model;
  std::string error;
  if (!jacket::Generate(members, cases, model, error)) Die(error);
  if (jacket::WriteFile(model, (dir / "R1").string(), 6, error) != 0) Die(error);
  platform::fio::CloseAll();
  Say("jacket of " + Int(model.elements) + " members and " + Int(model.nodes) + " joints, " + Int(model.cases) +
      " load cases; results file of " + Fixed(static_cast<double>(fs::file_size(dir / "R1.QIN")) / (1 << 20), 1) +
      " MiB in " + dir.string());

  Bench bench(dir, model, repeats);
  bench.Times();
  const std::string perfPath = perf ? FindPerf() : std::string();
  if (!perfPath.empty()) {
    ::unsetenv("DEBUGINFOD_URLS");  // no look-ups of debugging data from outside
    bench.Split(perfPath);
  } else {
    Say("(no split of the time: " + std::string(perf ? "perf is not on this machine" : "--no-perf") + ")");
  }
  fs::remove_all(dir);
  return 0;
}
