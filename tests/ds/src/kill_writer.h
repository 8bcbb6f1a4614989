// A writer of a database file in a forked process, stopped by SIGKILL at a
// random moment once its pool has begun to read back areas it had put out
// (so that page replacement has written over the saved file): the tests of
// what a program stopped at any moment leaves on its file.  The kill comes
// from the test's process, so that it can land inside a write as well as
// between two (a write of a page stopped part way).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "tests/ds/src/ds_fixture.h"

namespace dstest {

// The writer's side: its reports to the test over a pipe.  Each report is
// the count of what the last save held (the test says what it counts) and
// the pool's count of areas read back.  The first Tick that finds areas read
// back reports at once: the test counts the delay of the kill from that
// report, so that every trial stops after page replacement however slowly
// the machine runs.
class KilledWriter {
 public:
  explicit KilledWriter(int fd) : fd_(fd) {}

  // After each piece of work.
  void Tick() {
    if (armed_ || dsstate.flpag == 0) return;
    Report(saved_);
    armed_ = true;
  }

  // A save done that holds SAVED.
  void Report(std::int32_t saved) {
    saved_ = saved;
    const std::int32_t r[2] = {saved, dsstate.flpag};
    if (::write(fd_, r, sizeof r) != sizeof r) ::_exit(4);
  }

 private:
  int fd_;
  std::int32_t saved_ = 0;
  bool armed_ = false;
};

struct KilledRun {
  std::int32_t saved = 0;   // the last save reported
  bool readBack = false;    // the pool had read back areas before the kill
};

// Run WRITE(KilledWriter&) in a forked process, its standard output gone,
// the library forgotten first, and kill it DELAY microseconds after its
// first report of areas read back; it must be stopped by the kill (a writer
// that returns exits 0, which fails the test).  RUN gets the writer's
// reports, those written before the kill all read.
template <class F>
void RunKilledWriter(long delay, F&& write, KilledRun& run) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::fflush(stdout);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(::open("/dev/null", O_WRONLY), 1);
    DsResetForTest();
    KilledWriter writer(fds[1]);
    write(writer);
    ::_exit(0);
  }
  ::close(fds[1]);
  run = KilledRun{};
  std::int32_t report[2] = {0, 0};
  bool killed = false;
  while (::read(fds[0], report, sizeof report) == sizeof report) {
    run.saved = report[0];
    run.readBack = run.readBack || report[1] > 0;
    if (killed || report[1] == 0) continue;
    // A stop by SIGKILL: nothing of the program runs after it.
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    ::kill(pid, SIGKILL);
    killed = true;
  }
  ::close(fds[0]);
  int wstatus = 0;
  ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL)
      << "the writer " << (WIFEXITED(wstatus) ? "exited with status " : "ended by signal ")
      << (WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : WTERMSIG(wstatus));
}

}  // namespace dstest
