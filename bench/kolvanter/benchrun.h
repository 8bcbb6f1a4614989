// What the benchmarks that run the program itself share: the end of a
// benchmark that cannot go on, the start of a program with its output into
// files, the reading of a file the program left, the mark a session leaves
// before its run, and the sea and curves of a stochastic run on a
// generated jacket.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fio/edit.h"

namespace benchrun {

// WHY on standard error after the benchmark's NAME; exit status 1.
[[noreturn]] inline void Die(std::string_view name, const std::string& why) {
  std::fputs((std::string(name) + ": " + why + "\n").c_str(), stderr);
  std::exit(1);
}

// The whole of file P; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ARGV started in folder DIR with standard input empty and its output
// into the files OUT and ERR; its process, -1 when it could not be started.
inline pid_t Start(const std::vector<std::string>& argv, const std::filesystem::path& dir,
                   const std::filesystem::path& out, const std::filesystem::path& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = ::open("/dev/null", O_RDONLY);
  const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0) _exit(127);
  ::dup2(in, 0), ::dup2(o, 1), ::dup2(e, 2);
  ::execv(args[0], args.data());
  _exit(127);
}

// The program's command CMD on the command file KEY.jnl of folder DIR, on
// a new database BENCH: the database and journal of a run before removed.
inline std::vector<std::string> FreshSession(const std::vector<std::string>& cmd,
                                             const std::filesystem::path& dir, const std::string& key) {
  std::filesystem::remove(dir / "BENCH.MOD");
  std::filesystem::remove(dir / "BENCH.JNL");
  std::filesystem::remove(dir / "mark.txt");
  std::vector<std::string> argv = cmd;
  argv.push_back("/COMMAND-FILE=" + key + ".jnl");
  return argv;
}

// A line of a command file that marks where the session stands there: the
// program's own processor time so far (its time on a processor in
// nanoseconds, from /proc) and the wall clock (nanoseconds since the
// epoch), written to mark.txt of its folder by a shell escape.  A run's
// session marks just before its RUN, and the session without the run at
// the same place: the run then costs what its session did after the mark
// less what the other did after its mark (the end of the session alone),
// where the difference of the two whole sessions carries the spread of
// their start-up, transfer and set-up, more than a short run costs on a
// busy machine.
inline constexpr std::string_view kMark = "! cat /proc/$PPID/schedstat >mark.txt && date +%s%N >>mark.txt\n";

// What a session took: processor seconds (the program's with those of the
// processes it waited for) and wall-clock seconds, in all and after its
// mark (-1 where it left none).
struct Took {
  double cpu = 0, wall = 0, cpuAfter = -1, wallAfter = -1;
};

// What the session that ended in folder DIR at END took, CPU and WALL in
// all; its mark read from DIR.
inline Took TookOf(const std::filesystem::path& dir, double cpu, double wall,
                   std::chrono::system_clock::time_point end) {
  Took t{cpu, wall};
  std::istringstream mark(Read(dir / "mark.txt"));
  long long onCpu = 0, waited = 0, slices = 0, at = 0;
  if (mark >> onCpu >> waited >> slices >> at) {
    const long long now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count();
    t.cpuAfter = cpu - 1e-9 * static_cast<double>(onCpu);
    t.wallAfter = 1e-9 * static_cast<double>(now - at);
  }
  return t;
}

// Processor seconds of a resource use.
inline double Seconds(const struct rusage& u) {
  const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return s(u.ru_utime) + s(u.ru_stime);
}

// A session started: its process (-1 when it could not be started), folder
// and start.
struct Running {
  pid_t pid = -1;
  std::filesystem::path dir;
  std::chrono::steady_clock::time_point start;
};

// ARGV started in DIR, its output into out.txt and err.txt there.
inline Running Begin(const std::vector<std::string>& argv, const std::filesystem::path& dir) {
  Running r{-1, dir, std::chrono::steady_clock::now()};
  r.pid = Start(argv, dir, dir / "out.txt", dir / "err.txt");
  return r;
}

// What session R took once it ended (its processor seconds those of the
// processes it waited for too); its exit status in STATUS, -1 where it
// did not exit or was lost.
inline Took Finish(const Running& r, int& status) {
  int ws = 0;
  struct rusage use {};
  const bool waited = r.pid > 0 && ::wait4(r.pid, &ws, 0, &use) == r.pid;
  status = waited && WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  const auto end = std::chrono::system_clock::now();
  return TookOf(r.dir, Seconds(use),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start).count(), end);
}

// The processor (WALL false) or wall-clock seconds of a run: what its
// session RUN took after its mark less what BASE, the session without the
// run, took after its; the whole sessions' difference where either left
// no mark.
inline double RunLess(const Took& run, const Took& base, bool wall) {
  const bool marked = run.cpuAfter >= 0 && base.cpuAfter >= 0;
  if (wall) return marked ? run.wallAfter - base.wallAfter : run.wall - base.wall;
  return marked ? run.cpuAfter - base.cpuAfter : run.cpu - base.cpu;
}

// The sea of the stochastic run: fifty sea states (ten zero-crossing
// periods of 4 to 13 s, five heights of 0.5 to 4.5 m, each as likely)
// from each of twelve directions 30 degrees apart, each as likely; the
// generated jacket's wave cases come from as many directions.
inline constexpr int kSeaDirections = 12, kSeaPeriods = 10, kSeaHeights = 5;
inline float SeaPeriod(int j) { return 4.0f + static_cast<float>(j); }
inline float SeaHeight(int h) { return 0.5f + static_cast<float>(h); }

// A curve of slope 3 through 1 MPa at 1E7 cycles on every one of MEMBERS
// members (the generated jacket's stresses stay far below the curves of
// steel), and the fatigue check type TYPE.
inline std::string CurveSetUp(int members, const std::string& type) {
  std::string s = "CREATE SN-CURVE LOW USER 'Slope 3 through 1 MPa at 1E7 cycles' 3 1E6 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
  for (int m = 1; m <= members; ++m) s += "ASSIGN SN-CURVE MEMBER " + std::to_string(m) + " SAME LOW\n";
  return s + "SELECT FATIGUE-CHECK-TYPE " + type + "\n";
}

// The commands of the stochastic run before its RUN: the sea, and a
// curve of slope 3 through 1 MPa at 1E7 cycles on every one of MEMBERS
// members (the generated jacket's stresses stay far below the curves of
// steel).
inline std::string FatigueSetUp(int members) {
  const auto number = [](float v) {
    std::string t = platform::fio::EditF(v, 6, 1);
    return t.erase(0, t.find_first_not_of(' '));
  };
  std::string s = "CREATE WAVE-STATISTICS WS1 'Fifty sea states' SCATTER-DIAGRAM PROBABILITY ( ONLY";
  for (int j = 0; j < kSeaPeriods; ++j)
    for (int h = 0; h < kSeaHeights; ++h) s += " " + number(SeaHeight(h)) + " " + number(SeaPeriod(j)) + " 0.02";
  s += " )\n";
  for (int d = 0; d < kSeaDirections; ++d) {
    const std::string dir = std::to_string(30 * d);
    s += "ASSIGN WAVE-STATISTICS " + dir + " WS1\nASSIGN WAVE-DIRECTION-PROBABILITY " + dir + " 0.0833333\n";
  }
  return s + CurveSetUp(members, "STOCHASTIC");
}

// The commands of the deterministic run before its RUN: 1E8 waves on the
// log-linear line of each of DIRECTIONS directions (the generated jacket's
// wave-height cases of as many directions, 360 / DIRECTIONS degrees
// apart), and the curve of the stochastic run on every member.
inline std::string DeterministicSetUp(int members, int directions) {
  std::string s;
  for (int d = 0; d < directions; ++d) s += "ASSIGN INDIVIDUAL-WAVE " + std::to_string(360 / directions * d) + " LINEAR 1E8\n";
  return s + CurveSetUp(members, "DETERMINISTIC");
}

}  // namespace benchrun
