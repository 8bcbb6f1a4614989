// The member checks, the punching check and the stochastic, deterministic
// and time-history fatigue runs of a generated jacket through the program
// in line mode at several numbers of worker processes (KOLVANTER_WORKERS),
// with the speed-up over one worker.
//
// The jacket tool writes the jacket (make_jacket --size MEMBERS CASES) into
// a scratch folder in the temporary folder that TMPDIR names (/tmp without
// it); the program transfers it, selects every load case, member and
// joint, assigns POSITIONS code check positions to every member (end 1,
// the positions between 1.008 / (POSITIONS - 1) apart, end 2) and runs one
// check under API-AISC-WSD (the punching check over every joint).  The
// stochastic run has a jacket of its own (make_jacket --size MEMBERS 2
// --wave-frequencies 12 FREQUENCIES), the sea and curve of the check run
// benchmark on every member; the deterministic run too (make_jacket
// --size MEMBERS 2 --wave-heights 12 5 6), 1E8 waves from each direction
// and the same curve, and the time-history run (make_jacket --size
// MEMBERS 2 --time-histories 4 360), the same curve.
// Time: the wall-clock time of that session from a mark just before its
// RUN to its end, less that of the same session without the run, timed
// just before it, from the same mark to its end (benchrun.h says why); the
// median of the repeats' differences; the processor time likewise, the
// program's and its workers' together.  Each repeat goes through every
// count in turn (and the sessions at once below), so that the machine's
// changes of speed move the counts of a repeat alike.
// Each run must end with status 0; the output of every run at more than
// one worker, the clock lines aside, must be that of the run at one.
// Beside them, where the first count is one worker: as many one-worker
// sessions of the run as the largest count, at once, each in a folder of
// its own, timed the same way; their time each and the ceiling, that
// count times the one-worker time over it: the speed-up the machine
// itself gives that many copies of the work (its memory, caches, disk and
// the processors' clock shared), which no split of one run can pass.
// And the floor the run's database sets: the bytes it added to the
// database (its file after the run less that after the session without
// it), written into a new file of the same folder by a plain loop, then
// made durable (fsync), as the run's save does: from one process in
// positioned writes of 64 KiB, the way the run's one writer puts pages
// out; and from as many processes as the largest count at once, each
// copying its stripes of 2 MiB into a shared map of the file, the one way
// several processes can fill one file side by side (the system takes
// positioned writes to one file one at a time).  Beside each, the
// speed-up it leaves the run at most: the one-worker time over it; for
// the maps their processor seconds as well, which the workers would
// spend beside their checks.
//
//   worker_bench [--members 2000] [--cases 50] [--positions 10]
//                [--frequencies 30] [--workers 1,2,4,8]
//                [--runs yield,member,punch,stochastic,deterministic,timehistory]
//                [--repeats 3]
//                [--program PATH]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/kolvanter/benchrun.h"
#include "platform/fio/edit.h"
#include "platform/fio/fio.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Die(const std::string& why) { benchrun::Die("worker_bench", why); }

void Say(const std::string& line) { platform::fio::WriteLine(6, line); }

std::string Int(long v) { return std::to_string(v); }

std::string Stripped(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// Seconds (or a ratio) with 2 decimals in 8 columns.
std::string Fixed(double v) { return platform::fio::EditF(v, 8, 2); }

std::vector<int> Numbers(const std::string& list) {
  std::vector<int> v;
  std::istringstream s(list);
  for (std::string item; std::getline(s, item, ',');) v.push_back(std::atoi(item.c_str()));
  if (v.empty() || std::any_of(v.begin(), v.end(), [](int n) { return n < 1; })) Die("bad list: " + list);
  return v;
}

struct Check {
  std::string key, command;
};
const std::vector<Check> kChecks = {{"yield", "YIELD-CHECK"},
                                    {"member", "MEMBER-CHECK"},
                                    {"punch", "PUNCH-CHECK"},
                                    {"stochastic", "FATIGUE-CHECK"},
                                    {"deterministic", "FATIGUE-CHECK"},
                                    {"timehistory", "FATIGUE-CHECK"}};

// The deterministic run's jacket: wave-height cases of 12 directions, 5
// heights and 6 steps through each wave, as many result cases as the
// stochastic run's at 30 frequencies.
constexpr int kHeightDirections = 12, kHeights = 5, kHeightSteps = 6;
// The time-history run's jacket: series of 4 directions and 360 steps,
// four times the result cases of the other fatigue runs.
constexpr int kSeriesDirections = 4, kSeriesSteps = 360;

// The results file of fatigue run KEY and the commands before its RUN.
struct FatigueRun {
  std::string results, setUp;
};
FatigueRun FatigueRunOf(const std::string& key, int members) {
  if (key == "deterministic") return {"R3", benchrun::DeterministicSetUp(members, kHeightDirections)};
  if (key == "timehistory") return {"R4", benchrun::CurveSetUp(members, "TIME-HISTORY")};
  return {"R2", benchrun::FatigueSetUp(members)};
}

// The checks of a comma-separated LIST of their keys.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream s(list);
  for (std::string item; std::getline(s, item, ',');) {
    if (std::none_of(kChecks.begin(), kChecks.end(), [&](const Check& c) { return c.key == item; }))
      Die("no such check: " + item);
    names.push_back(item);
  }
  return names;
}

// The command file of fatigue run KEY of MEMBERS members (RUN false: the
// session without the run).
void FatigueJournal(const fs::path& file, bool run, int members, const std::string& key) {
  const FatigueRun f = FatigueRunOf(key, members);
  std::ofstream j(file);
  j << "FILE OPEN QIN-DIRECT-ACCESS ./ " << f.results << "\n"
       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
       "SELECT LOAD-SET LOADS\n"
    << f.setUp << "SELECT MEMBERS ONLY ALL ;\n" << benchrun::kMark;
  if (run) j << "RUN FATIGUE-CHECK BENCH 'Timed run'\n";
  j << "EXIT\n";
}

// The command file of check C (none: the session without a run).
void Journal(const fs::path& file, const Check* c, int positions) {
  std::ofstream j(file);
  j << "FILE OPEN QIN-DIRECT-ACCESS ./ R1\n"
       "FILE TRANSFER 1 JACKET LOADS 'Generated jacket'\n"
       "SELECT LOAD-SET LOADS\n"
       "SELECT LOAD-CASE ONLY ALL ;\n"
       "SELECT MEMBERS ONLY ALL ;\n"
       "SELECT JOINTS ONLY ALL ;\n";
  if (positions != 3) {
    j << "ASSIGN POSITIONS ALL CODE-CHECK OPTIONS ON OFF ON OFF OFF ON 0.4 "
      << Stripped(platform::fio::EditF(1.008 / (positions - 1), 10, 5)) << "\n";
  }
  j << "SELECT CODE-OF-PRACTICE API-AISC-WSD\n" << benchrun::kMark;
  if (c != nullptr) j << "RUN " << c->command << " BENCH 'Timed run'\n";
  j << "EXIT\n";
}

using benchrun::Running;

// ARGV started in DIR at WORKERS workers.
Running Begin(const std::vector<std::string>& argv, const fs::path& dir, int workers) {
  ::setenv("KOLVANTER_WORKERS", Int(workers).c_str(), 1);
  const Running r = benchrun::Begin(argv, dir);
  if (r.pid < 0) Die("cannot start " + argv[0]);
  return r;
}

using benchrun::Finish;

// What ARGV in DIR at WORKERS workers took; its exit status in STATUS.
benchrun::Took Session(const std::vector<std::string>& argv, const fs::path& dir, int workers, int& status) {
  return Finish(Begin(argv, dir, workers), status);
}

std::string WithoutClock(const std::string& text) {
  static const std::regex clock("[0-9]{2}-[A-Z]{3}-[0-9]{4}[ A-Z:]*[0-9]{2}:[0-9]{2}:[0-9]{2}");
  return std::regex_replace(text, clock, "<clock>");
}


// BYTES written into the new file FILE and made durable, by PROCESSES
// processes at once (1: positioned writes of 64 KiB; more: stripes of
// 2 MiB copied into a shared map each): the wall-clock seconds, and the
// processor seconds in CPU.
double PlainWrite(const fs::path& file, std::uintmax_t bytes, int processes, double& cpu) {
  constexpr std::size_t kBlock = 64 * 1024, kStripe = 2 * 1024 * 1024;
  const std::vector<char> block(kBlock, 'k');
  fs::remove(file);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Die("cannot make " + file.string());
  struct rusage before {};
  ::getrusage(processes > 1 ? RUSAGE_CHILDREN : RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  if (processes == 1) {
    for (std::uintmax_t at = 0; at < bytes; at += kBlock) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uintmax_t>(kBlock, bytes - at));
      if (::pwrite(fd, block.data(), n, static_cast<off_t>(at)) != static_cast<ssize_t>(n)) Die("a plain write failed");
    }
  } else {
    if (::ftruncate(fd, static_cast<off_t>(bytes)) != 0) Die("cannot lengthen " + file.string());
    std::vector<pid_t> writers;
    for (int w = 0; w < processes; ++w) {
      const pid_t pid = ::fork();
      if (pid < 0) Die("cannot start a writer");
      if (pid > 0) {
        writers.push_back(pid);
        continue;
      }
      void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (map == MAP_FAILED) _exit(1);
      char* m = static_cast<char*>(map);
      for (std::uintmax_t s = static_cast<std::uintmax_t>(w) * kStripe; s < bytes; s += processes * kStripe)
        for (std::uintmax_t at = s; at < std::min<std::uintmax_t>(s + kStripe, bytes); at += kBlock)
          std::memcpy(m + at, block.data(), static_cast<std::size_t>(std::min<std::uintmax_t>(kBlock, bytes - at)));
      _exit(::munmap(map, bytes) == 0 ? 0 : 1);
    }
    for (const pid_t pid : writers) {
      int ws = 0;
      if (::waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws) || WEXITSTATUS(ws) != 0) Die("a writer through a map failed");
    }
  }
  if (::fsync(fd) != 0) Die("cannot make " + file.string() + " durable");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  struct rusage after {};
  ::getrusage(processes > 1 ? RUSAGE_CHILDREN : RUSAGE_SELF, &after);
  cpu = benchrun::Seconds(after) - benchrun::Seconds(before);
  ::close(fd);
  fs::remove(file);
  return wall;
}

// Megabytes (10^6 bytes) of N, with no decimals.
std::string Megabytes(std::uintmax_t n) { return Int(static_cast<long>((n + 500000) / 1000000)); }

}  // namespace

int main(int argc, char** argv) {
  int members = 2000, cases = 50, positions = 10, repeats = 3, frequencies = 30;
  std::vector<int> workers{1, 2, 4, 8};
  std::vector<std::string> runs{"yield", "member", "punch", "stochastic", "deterministic", "timehistory"};
  std::string program = KOLVANTER_EXE;
  const char* usage =
      "usage: worker_bench [--members N] [--cases N] [--positions N] [--frequencies N] [--workers LIST] [--runs LIST] "
      "[--repeats N] [--program PATH]";
  // The options as (name, value) pairs.
  std::map<std::string, std::string> given;
  for (int k = 1; k + 1 < argc; k += 2) given[argv[k]] = argv[k + 1];
  if (argc % 2 == 0) Die(usage);
  for (const auto& [name, value] : given) {
    if (name == "--members") members = Numbers(value).front();
    else if (name == "--cases") cases = Numbers(value).front();
    else if (name == "--positions") positions = Numbers(value).front();
    else if (name == "--frequencies") frequencies = Numbers(value).front();
    else if (name == "--repeats") repeats = Numbers(value).front();
    else if (name == "--workers") workers = Numbers(value);
    else if (name == "--program") program = value;
    else if (name == "--runs") runs = Names(value);
    else Die(usage);
  }
  if (positions < 2) Die("at least two positions, the ends");

  std::error_code ec;
  std::string tmpl = (fs::temp_directory_path(ec) / "worker_bench_XXXXXX").string();
  if (ec || mkdtemp(tmpl.data()) == nullptr) Die("no scratch folder");
  const fs::path dir = tmpl;
  const bool stochastic = std::find(runs.begin(), runs.end(), "stochastic") != runs.end();
  const bool deterministic = std::find(runs.begin(), runs.end(), "deterministic") != runs.end();
  const bool timeHistory = std::find(runs.begin(), runs.end(), "timehistory") != runs.end();
  const auto make = [&](const std::vector<std::string>& argv) {
    int status = 0;
    Session(argv, dir, 1, status);
    if (status != 0) Die("make_jacket: " + benchrun::Read(dir / "err.txt"));
  };
  make({MAKE_JACKET_EXE, "--size", Int(members), Int(cases), "R1"});
  if (stochastic)
    make({MAKE_JACKET_EXE, "--size", Int(members), "2", "--wave-frequencies", Int(benchrun::kSeaDirections),
          Int(frequencies), "R2"});
  if (deterministic)
    make({MAKE_JACKET_EXE, "--size", Int(members), "2", "--wave-heights", Int(kHeightDirections), Int(kHeights),
          Int(kHeightSteps), "R3"});
  if (timeHistory)
    make({MAKE_JACKET_EXE, "--size", Int(members), "2", "--time-histories", Int(kSeriesDirections),
          Int(kSeriesSteps), "R4"});
  const std::vector<std::string> cmd{program, "/INTERFACE=LINE", "/PREFIX=./", "/NAME=BENCH", "/STATUS=New"};
  // One repeat of journal KEY at W workers: the wall-clock and processor
  // seconds of the run less those of the session BASE without the run,
  // timed just before it, and the base's wall-clock seconds; KEY's output
  // in OUT.
  struct Sample {
    double wall = 0, cpu = 0, baseWall = 0;
    std::uintmax_t grown = 0;  // bytes the run added to the database
  };
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  bool unmarked = false;
  const auto sample = [&](const std::string& key, const std::string& base, int w, std::string& out) {
    int status = 0;
    const auto database = [&dir] {
      std::error_code none;
      const std::uintmax_t n = fs::file_size(dir / "BENCH.MOD", none);
      return none ? std::uintmax_t{0} : n;
    };
    const benchrun::Took less = Session(benchrun::FreshSession(cmd, dir, base), dir, 1, status);
    if (status != 0) Die("the session without the " + key + " run ended with status " + Int(status));
    const std::uintmax_t without = database();
    const benchrun::Took ran = Session(benchrun::FreshSession(cmd, dir, key), dir, w, status);
    if (status != 0) Die("the " + key + " run at " + Int(w) + " workers ended with status " + Int(status));
    const std::uintmax_t with = database();
    if (less.cpuAfter < 0 && !unmarked) {
      unmarked = true;
      Say("(the session left no mark: /proc gives no processor time of a process here; whole sessions compared)");
    }
    out = WithoutClock(benchrun::Read(dir / "out.txt"));
    return Sample{benchrun::RunLess(ran, less, true), benchrun::RunLess(ran, less, false), less.wall,
                  with > without ? with - without : 0};
  };

  // The machine's own ceiling for the work of run KEY: N sessions of it at
  // one worker each, started at once, each in a folder of its own with the
  // interface files linked in; in one repeat the sessions without the run,
  // then those with it, and each folder's difference, as above.
  const int together = *std::max_element(workers.begin(), workers.end());
  for (int i = 0; together > 1 && i < together; ++i) {
    const fs::path t = dir / ("together" + Int(i));
    fs::create_directory(t);
    for (const auto& f : fs::directory_iterator(dir))
      if (f.path().extension() == ".QIN") fs::create_symlink(f.path(), t / f.path().filename());
  }
  const auto atOnce = [&](const std::string& key, const std::string& base) {
    std::vector<benchrun::Took> less, ran;
    for (const std::string& journal : {base, key}) {
      std::vector<Running> going;
      for (int i = 0; i < together; ++i) {
        const fs::path folder = dir / ("together" + Int(i));
        fs::copy_file(dir / (journal + ".jnl"), folder / (journal + ".jnl"), fs::copy_options::overwrite_existing);
        going.push_back(Begin(benchrun::FreshSession(cmd, folder, journal), folder, 1));
      }
      for (const Running& g : going) {
        int status = 0;
        (journal == key ? ran : less).push_back(Finish(g, status));
        if (status != 0) Die("a session of " + journal + " at once with others ended with status " + Int(status));
      }
    }
    std::vector<double> t;
    for (int i = 0; i < together; ++i) t.push_back(benchrun::RunLess(ran[i], less[i], true));
    // Their databases go, so that the memory they hold on a file system in
    // memory is not wanted by what is timed next.
    for (int i = 0; i < together; ++i) fs::remove(dir / ("together" + Int(i)) / "BENCH.MOD");
    return t;
  };

  Journal(dir / "base.jnl", nullptr, positions);
  // The session of each fatigue run without it.
  for (const std::string& key : runs)
    if (key == "stochastic" || key == "deterministic" || key == "timehistory")
      FatigueJournal(dir / (key + "base.jnl"), false, members, key);
  Say("program: " + program);
  Say(Int(members) + " members, " + Int(cases) + " load cases, " + Int(positions) + " positions" +
      (stochastic ? ", " + Int(frequencies) + " wave frequencies" : "") +
      "; wall-clock and processor seconds of each run from its mark on less the session without it from its mark on");
  for (const std::string& key : runs) {
    const Check& c = *std::find_if(kChecks.begin(), kChecks.end(), [&](const Check& k) { return k.key == key; });
    const bool fatigue = key == "stochastic" || key == "deterministic" || key == "timehistory";
    if (fatigue) {
      FatigueJournal(dir / (key + ".jnl"), true, members, key);
    } else {
      Journal(dir / (key + ".jnl"), &c, positions);
    }
    const std::string base = fatigue ? key + "base" : "base";
    // Each repeat times every count in turn, then the sessions at once, so
    // that a change of the machine's speed moves the counts of a repeat
    // alike; each figure is the median of its repeats.
    const bool ceiling = together > 1 && workers.front() == 1;
    std::vector<std::vector<double>> wall(workers.size()), cpu(workers.size());
    std::vector<double> baseWall, each, plain, mapped, mappedCpu;
    std::uintmax_t grown = 0;
    std::vector<bool> same(workers.size(), true);
    for (int r = 0; r < repeats; ++r) {
      std::string first;
      for (std::size_t j = 0; j < workers.size(); ++j) {
        std::string out;
        const Sample t = sample(key, base, workers[j], out);
        wall[j].push_back(t.wall);
        cpu[j].push_back(t.cpu);
        baseWall.push_back(t.baseWall);
        grown = std::max(grown, t.grown);
        if (j == 0) first = out;
        else if (out != first) same[j] = false;
      }
      if (ceiling) {
        const std::vector<double> t = atOnce(key, base);
        each.insert(each.end(), t.begin(), t.end());
      }
      if (grown > 0) {
        double c = 0;
        plain.push_back(PlainWrite(dir / "plain.bin", grown, 1, c));
        if (together > 1) {
          mapped.push_back(PlainWrite(dir / "plain.bin", grown, together, c));
          mappedCpu.push_back(c);
        }
      }
    }
    const std::string pad(14 - std::min<std::size_t>(key.size(), 13), ' ');
    const double one = median(wall.front());
    for (std::size_t j = 0; j < workers.size(); ++j) {
      const double s = median(wall[j]);
      Say("  " + key + pad + " workers " + platform::fio::EditI(workers[j], 3) + Fixed(s) + " s  processor" +
          Fixed(median(cpu[j])) + " s  speed-up" + Fixed(s > 0 ? one / s : 0.0) +
          (same[j] ? "" : "  OUTPUT DIFFERS FROM THE FIRST"));
    }
    Say("  " + key + pad + " the session without it " + Stripped(Fixed(median(baseWall))) + " s");
    if (grown > 0) {
      // The speed-up a floor leaves: the one-worker time over it.
      const auto single = std::find(workers.begin(), workers.end(), 1);
      const double alone = single == workers.end() ? 0.0 : median(wall[static_cast<std::size_t>(single - workers.begin())]);
      const auto most = [alone](double t) {
        return alone > 0 && t > 0 ? "  speed-up at most" + Fixed(alone / t) : std::string();
      };
      const double t = median(plain);
      Say("  " + key + pad + " its database " + Megabytes(grown) + " MB, written plainly by 1 process" + Fixed(t) + " s" +
          most(t));
      if (!mapped.empty()) {
        const double m = median(mapped);
        Say("  " + key + pad + " its database by " + Int(together) + " processes through maps" + Fixed(m) +
            " s  processor" + Fixed(median(mappedCpu)) + " s" + most(m));
      }
    }
    if (ceiling) {
      const double t = median(each);
      Say("  " + key + pad + " " + Int(together) + " one-worker runs at once" + Fixed(t) + " s each  ceiling" +
          Fixed(t > 0 ? together * one / t : 0.0));
    }
  }
  fs::remove_all(dir, ec);
  return 0;
}
