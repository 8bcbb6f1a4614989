// The worker processes of a run: the records of the objects come back in
// the order of the objects whatever the number of workers, a worker takes
// neighbouring objects in runs no longer than its run asks, the messages
// of a worker are shown whole by the run's process, a worker that dies
// ends the run after the objects before it, and a worker's fatal error
// ends the run's process through the fatal exit.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kolvanter/src/runs/workers.h"
#include "kolvanter/src/session/wrkproc.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"

namespace runstest {
namespace {

using kolvanter::runs::WrkCurrent;
using kolvanter::runs::WrkEnd;
using kolvanter::runs::WrkInWorker;
using kolvanter::runs::WrkPlan;
using kolvanter::runs::WrkReader;
using kolvanter::runs::WrkRun;

std::vector<std::string> shown;

void Capture(int level, int, std::string_view text) {
  if (level == -1) shown.emplace_back(text);
}

// The object names of a run of N objects.
std::string NameOf(std::int32_t i) { return "M" + std::to_string(i + 1); }

class Workers : public ::testing::Test {
 protected:
  void SetUp() override {
    shown.clear();
    int nstars = 2, mstars = 2;
    notika::MSGINI(6, nstars, mstars);
    notika::MsgSetOutput(Capture);
  }
  void TearDown() override { notika::MsgSetOutput(nullptr); }

  // A plan whose object I tells its name, then hands the run's process
  // the event 'V' with I * I; DIE the object at which the worker kills
  // itself.
  WrkPlan Plan(std::int32_t objects, std::int32_t workers, std::int32_t die = -1) {
    WrkPlan p;
    p.objects = objects;
    p.workers = workers;
    p.noun = "member";
    p.compute = [die](std::int32_t i) {
      if (i == die) ::raise(SIGKILL);
      notika::MSGPUT("Member $$$$$$$$ done in a worker: $$$$$$");
      notika::MSGFTX(NameOf(i));
      notika::MSGFTX(WrkInWorker() ? "yes" : "no");
      notika::MSGUSE(0);
      WrkCurrent().Kind('V');
      WrkCurrent().Int(i * i);
    };
    p.replay = [this](char kind, WrkReader& in) {
      if (kind != 'V') return false;
      const std::int32_t v = in.Int();
      if (in.ok()) values.push_back(v);
      return in.ok();
    };
    p.after = [this](std::int32_t i) {
      afters.push_back(i);
      return true;
    };
    p.name = [this](std::int32_t i) {
      dead = NameOf(i);
      return std::string_view(dead);
    };
    return p;
  }

  std::vector<std::int32_t> values, afters;
  std::string dead;
};

// The lines a run of N objects shows, in their order.
std::vector<std::string> Expected(std::int32_t n) {
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < n; ++i) {
    std::string name = NameOf(i);
    name.resize(8, ' ');
    lines.push_back("   Member " + name + " done in a worker: yes");
  }
  return lines;
}

TEST_F(Workers, RecordsComeBackInObjectOrderWhateverTheWorkers) {
  for (const std::int32_t workers : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(workers);
    shown.clear();
    values.clear();
    afters.clear();
    EXPECT_EQ(WrkRun(Plan(10, workers)), WrkEnd::Done);
    std::vector<std::int32_t> squares, order;
    for (std::int32_t i = 0; i < 10; ++i) squares.push_back(i * i), order.push_back(i);
    EXPECT_EQ(values, squares);
    EXPECT_EQ(afters, order);
    EXPECT_EQ(shown, Expected(10));
    EXPECT_FALSE(WrkInWorker());
  }
}

// Records of every length come back byte for byte: an empty one, short
// ones, and ones that fill much of a worker's pipe or more; with the run's
// process slower at times than its workers while it takes a record, so
// that they wait for room, and enough of them that what each worker sends
// goes round the memory it shares with the run's process several times
// (the longest records go over the pipe instead).  Two mixes: one of
// short records only (a twentieth of that memory at most), which a worker
// keeps to the first part of it, and one where longer records come among
// them, up to the most that memory takes, which then needs all of it.
TEST_F(Workers, RecordsOfEveryLengthComeBackWhole) {
  // The longest record is over the most a worker's shared memory takes;
  // the others go there, and each worker's share of them is a few times
  // that memory.
  constexpr std::size_t most = kolvanter::session::kWrkRingRecordMost;
  const std::vector<std::size_t> mixes[] = {
      {1000, most / 5, 64'000, 5, most / 8, most / 5},
      {0, 1000, most / 4, most + 65536, 64'000, 5, most / 2, most / 5, most},
  };
  // Record I's byte K is 'a' + (7 K + I) mod 26: the letters from 15 I
  // mod 26 on of one such text for I = 0 (7 x 15 = 1 mod 26).
  std::string letters(most + 65536 + 26, ' ');
  for (std::size_t k = 0; k < letters.size(); ++k) letters[k] = static_cast<char>('a' + k * 7 % 26);
  for (const std::vector<std::size_t>& lengths : mixes) {
    const auto bytesOf = [&](std::int32_t i) {
      const auto at = static_cast<std::size_t>(i);
      return std::string_view(letters).substr(at * 15 % 26, lengths[at % lengths.size()]);
    };
    constexpr std::int32_t objects = 240;
    for (const std::int32_t workers : {1, 3}) {
      SCOPED_TRACE(testing::Message() << lengths.size() << " lengths, " << workers << " workers");
      std::vector<std::int32_t> wrong;
      WrkPlan p = Plan(objects, workers);
      p.compute = [&](std::int32_t i) {
        WrkCurrent().Kind('B');
        WrkCurrent().Text(bytesOf(i));
      };
      std::int32_t at = 0;
      p.replay = [&](char kind, WrkReader& in) {
        if (kind != 'B') return false;
        if (at % 3 == 0) ::usleep(2000);
        if (in.Text() != bytesOf(at)) wrong.push_back(at);
        return in.ok();
      };
      p.after = [&](std::int32_t i) {
        at = i + 1;
        return true;
      };
      EXPECT_EQ(WrkRun(p), WrkEnd::Done);
      EXPECT_EQ(at, objects);
      EXPECT_EQ(wrong, std::vector<std::int32_t>{});
    }
  }
}

TEST_F(Workers, TheRunEndsWhereTheRunsProcessSaysSo) {
  WrkPlan p = Plan(12, 4);
  p.after = [this](std::int32_t i) {
    afters.push_back(i);
    return i < 4;
  };
  EXPECT_EQ(WrkRun(p), WrkEnd::Stopped);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 4, 9, 16}));
  EXPECT_EQ(shown, Expected(5));
}

// A worker takes neighbouring objects in runs no longer than the plan's
// claimMost (by default kWrkClaimMost): the worker that takes the first
// object holds it until another worker has done the object just past the
// run, so that the object after the run is always another worker's and
// every object of the run is the first one's.  A run that took more would
// hold that object itself and wait in vain (the wait gives up after ten
// seconds).  The runs shorten to one object toward the end of a run.
TEST_F(Workers, AWorkerTakesNeighboursInRunsNoLongerThanThePlanAsks) {
  namespace ks = kolvanter::session;
  struct Case {
    std::int32_t most, left, count, length;
  };
  for (const Case& c : {Case{4, 400, 2, 4}, Case{2, 400, 2, 2}, Case{1, 400, 2, 1}, Case{4, 24, 2, 1},
                        Case{4, 40, 2, 2}, Case{2, 7, 8, 1}, Case{0, 400, 2, 1}})
    EXPECT_EQ(ks::WrkClaimLength(c.left, c.count, c.most), c.length) << c.most << " " << c.left << " " << c.count;

  constexpr std::int32_t kObjects = 400;
  void* shared = ::mmap(nullptr, sizeof(std::atomic<std::int32_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                        -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* past = new (shared) std::atomic<std::int32_t>(0);
  for (const std::int32_t most : {ks::kWrkClaimMost, 2, 1}) {
    SCOPED_TRACE(most);
    past->store(0);
    WrkPlan p = Plan(kObjects, 2);
    p.claimMost = most;
    std::vector<std::int32_t> pids;
    p.compute = [&](std::int32_t i) {
      if (i == 0)
        for (int k = 0; k < 10'000 && past->load() == 0; ++k) ::usleep(1000);
      if (i == most) past->store(1);
      WrkCurrent().Kind('P');
      WrkCurrent().Int(static_cast<std::int32_t>(::getpid()));
    };
    p.replay = [&](char kind, WrkReader& in) {
      const std::int32_t pid = in.Int();
      if (kind == 'P' && in.ok()) pids.push_back(pid);
      return kind == 'P' && in.ok();
    };
    ASSERT_EQ(WrkRun(p), WrkEnd::Done);
    ASSERT_EQ(pids.size(), static_cast<std::size_t>(kObjects));
    for (std::int32_t i = 1; i < most; ++i) EXPECT_EQ(pids[static_cast<std::size_t>(i)], pids[0]) << i;
    EXPECT_NE(pids[static_cast<std::size_t>(most)], pids[0]);
  }
  ::munmap(shared, sizeof(std::atomic<std::int32_t>));
}

// A worker that dies, or a record the run's process cannot read whole (an
// event cut short, a message cut short, an event the driver refuses), ends
// the run after the objects before it, and is told.
TEST_F(Workers, ARunEndsAfterTheObjectsBeforeADeadWorkerOrARecordNotReadable) {
  struct Case {
    const char* name;
    void (*put)();  // the record of object 7 instead of its own; null: the worker dies there
    const char* told;
  };
  const Case cases[] = {
      {"a worker that dies", nullptr, "** Worker process ended by signal   9 at member M8      ,"},
      {"an event cut short", [] { WrkCurrent().Kind('V'); },
       "** Worker process record not readable at member M8      ,"},
      {"a message cut short",
       [] {
         WrkCurrent().Kind('O');
         WrkCurrent().Int(-1);
       },
       "** Worker process record not readable at member M8      ,"},
      {"an event refused", [] { WrkCurrent().Kind('X'); },
       "** Worker process record not readable at member M8      ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    values.clear();
    afters.clear();
    WrkPlan p = Plan(12, 3, c.put == nullptr ? 7 : -1);
    if (c.put != nullptr) {
      p.compute = [own = p.compute, put = c.put](std::int32_t i) {
        if (i == 7) put();
        else own(i);
      };
    }
    p.replay = [known = p.replay](char kind, WrkReader& in) {
      if (kind == 'X') in.Refuse();
      return known(kind, in);
    };
    EXPECT_EQ(WrkRun(p), WrkEnd::WorkerFailed);
    EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 4, 9, 16, 25, 36}));
    EXPECT_EQ(afters, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
    std::vector<std::string> expected = Expected(7);
    expected.push_back(c.told);
    expected.push_back("   the run is stopped");
    EXPECT_EQ(shown, expected);
  }
}

// The workers of a run that stores many rows run less favoured than the
// run's process while they crowd the processors, and the process keeps
// one processor of its own while it takes their records and has all of
// them back at the run's end, however the run ends; with a processor for
// each of the run's processes, in a run that stores few rows, or on fewer
// processors than the least where it pays, nothing changes.
TEST_F(Workers, WorkersThatCrowdTheProcessorsGiveWayToTheRunsProcess) {
  cpu_set_t had;
  CPU_ZERO(&had);
  ASSERT_EQ(::sched_getaffinity(0, sizeof had, &had), 0);
  // The test keeps to two processors (one where the machine has one).
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int c = 0; c < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++c)
    if (CPU_ISSET(c, &had)) CPU_SET(c, &two);
  ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
  const int processors = CPU_COUNT(&two);
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  ASSERT_EQ(errno, 0);

  struct Case {
    const char* name;
    std::int32_t workers;
    bool storesRows;
    int moreThanLeast;  // the processors over the least where it pays
    std::int32_t die;       // the object at which a worker dies, or -1
    std::int32_t lastKept;  // the last object the run's process keeps, or -1
    WrkEnd end;
  };
  const Case cases[] = {
      {"one worker", 1, true, 0, -1, -1, WrkEnd::Done},
      {"four workers", 4, true, 0, -1, -1, WrkEnd::Done},
      {"four workers, stopped", 4, true, 0, -1, 3, WrkEnd::Stopped},
      {"four workers, one dies", 4, true, 0, 5, -1, WrkEnd::WorkerFailed},
      {"four workers storing few rows", 4, false, 0, -1, -1, WrkEnd::Done},
      {"four workers on too few processors", 4, true, -1, -1, -1, WrkEnd::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    values.clear();
    WrkPlan p = Plan(12, c.workers, c.die);
    p.storesRows = c.storesRows;
    const int least = std::max(processors - c.moreThanLeast, 2);
    kolvanter::session::WrkOwnProcessorLeastForTest(least);
    p.compute = [die = c.die](std::int32_t i) {
      if (i == die) ::raise(SIGKILL);
      WrkCurrent().Kind('V');
      WrkCurrent().Int(::getpriority(PRIO_PROCESS, 0));
    };
    std::vector<int> keptProcessors;
    p.after = [&keptProcessors, last = c.lastKept](std::int32_t i) {
      cpu_set_t now;
      CPU_ZERO(&now);
      ::sched_getaffinity(0, sizeof now, &now);
      keptProcessors.push_back(CPU_COUNT(&now));
      return last < 0 || i < last;
    };
    EXPECT_EQ(WrkRun(p), c.end);
    kolvanter::session::WrkOwnProcessorLeastForTest(0);
    const bool crowded = c.storesRows && processors >= least && c.workers + 1 > processors;
    const std::int32_t workerNice = crowded ? std::min(nice + 10, 19) : nice;
    ASSERT_FALSE(values.empty());
    for (const std::int32_t v : values) EXPECT_EQ(v, workerNice);
    const int whileRunning = crowded ? 1 : processors;
    for (const int n : keptProcessors) EXPECT_EQ(n, whileRunning);
    cpu_set_t after;
    CPU_ZERO(&after);
    ASSERT_EQ(::sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&after, &two));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), nice);
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof had, &had), 0);
}

// A driver's events end the run only where its database is full: any
// other event that ends it refuses the record.
TEST(WorkerReplay, OnlyAFullDatabaseEndsTheRunAtAnEvent) {
  struct Case {
    bool going, full, refused;
  };
  for (const Case c : {Case{true, false, false}, Case{false, false, true}, Case{false, true, false},
                       Case{true, true, false}}) {
    bool full = false;
    const auto replay = kolvanter::runs::WrkReplayTillFull(
        [&](char, WrkReader&) {
          full = c.full;
          return c.going;
        },
        full);
    const std::array<char, 4> bytes{};
    WrkReader in(bytes);
    EXPECT_EQ(replay('V', in), c.going);
    EXPECT_EQ(in.ok(), !c.refused) << c.going << c.full;
  }
}

// The processes whose parent is this one, as the system lists them.
int Children() {
  int n = 0;
  const std::string me = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    if (!stat) continue;
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ...: the command may hold blanks, its ")" ends it.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == me) ++n;
  }
  return n;
}

// The workers of a run that ends of itself are reaped as they leave, by
// the next run at the latest: runs one after another leave no more than
// the last run's workers behind, however slowly they leave, and a run
// whose worker dies, which stops the others, leaves none.
TEST_F(Workers, TheWorkersOfARunAreReapedByTheNextAtTheLatest) {
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(WrkRun(Plan(20, 4)), WrkEnd::Done);
    EXPECT_LE(Children(), 4) << "round " << round;
  }
  EXPECT_EQ(WrkRun(Plan(12, 3, 7)), WrkEnd::WorkerFailed);
  EXPECT_EQ(Children(), 0);
  // The session's end waits for the workers still leaving.
  EXPECT_EQ(WrkRun(Plan(20, 4)), WrkEnd::Done);
  kolvanter::session::WrkReapLeft();
  EXPECT_EQ(Children(), 0);
}

// With FILES, the records a worker writes to any unit are written by the
// run's process, in the order of the objects, each whole; without, a
// worker's writes stay its own and the run's units see none of them.
TEST_F(Workers, AWorkersFileRecordsAreWrittenByTheRunsProcessInObjectOrder) {
  namespace fio = platform::fio;
  for (const bool files : {true, false}) {
    SCOPED_TRACE(files);
    fio::FioResetForTest();
    ASSERT_EQ(fio::OpenMemory(40, fio::Form::Formatted), 0);
    ASSERT_EQ(fio::OpenMemory(41, fio::Form::Unformatted), 0);
    WrkPlan p = Plan(9, 3);
    p.files = files;
    const auto compute = p.compute;
    p.compute = [compute](std::int32_t i) {
      compute(i);
      fio::WriteLine(40, NameOf(i) + " line");
      const std::array<std::byte, 2> rec = {std::byte{0x7f}, static_cast<std::byte>(i)};
      fio::WriteRecord(41, rec);
    };
    EXPECT_EQ(WrkRun(p), WrkEnd::Done);
    EXPECT_EQ(shown, Expected(9));
    std::string lines, records;
    for (std::int32_t i = 0; i < 9; ++i) {
      lines += NameOf(i) + " line\n";
      records += std::string("\x02\0\0\0\x7f", 5) + static_cast<char>(i) + std::string("\x02\0\0\0", 4);
    }
    EXPECT_EQ(fio::MemoryContents(40), files ? lines : "");
    EXPECT_EQ(fio::MemoryContents(41), files ? records : "");
    shown.clear();
  }
  fio::FioResetForTest();
}

// A record whose head the run's process refuses is not taken: the run's
// process works that object itself, in its place in the order, and
// nothing of the worker's record is shown.
TEST_F(Workers, ARecordWhoseHeadIsRefusedIsWorkedInTheRunsProcess) {
  WrkPlan p = Plan(8, 3);
  const auto compute = p.compute;
  p.compute = [compute](std::int32_t i) {
    WrkCurrent().Int(i % 3 == 1 ? 1 : 0);
    compute(i);
  };
  p.take = [](std::int32_t, WrkReader& in) { return in.Int() == 0; };
  p.redo = [this](std::int32_t i) {
    values.push_back(WrkInWorker() ? -1 : 1000 + i);
    return true;
  };
  EXPECT_EQ(WrkRun(p), WrkEnd::Done);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1001, 4, 9, 1004, 25, 36, 1007}));
  std::vector<std::string> expected;
  for (const std::int32_t i : {0, 2, 3, 5, 6}) expected.push_back(Expected(8)[static_cast<std::size_t>(i)]);
  EXPECT_EQ(shown, expected);
  // A redo that says stop ends the run there.
  values.clear();
  p.redo = [](std::int32_t) { return false; };
  EXPECT_EQ(WrkRun(p), WrkEnd::Stopped);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0}));
}

// A run's rings are unmapped by a thread of their own after the run.  A
// fork of this process at once after the run (a shell command, a process
// of a test) must not find that thread at work: the child would inherit
// whatever lock it held.  So the fork waits for it, and the child finds
// the rings unmapped.  (Counting this process's threads after the fork
// cannot tell: a thread that was waited for is still listed, holding the
// process's memory, while the system ends it, and a fork delays that.)
TEST_F(Workers, NoThreadOfTheRunOutlivesAForkAfterIt) {
  // The process's shared anonymous mappings, as its map lists them.
  const auto shared = [] {
    std::string found;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
      if (line.find("/dev/zero") != std::string::npos || line.find("anon_shmem") != std::string::npos)
        found += line.substr(0, line.find(' ')) + "\n";
    return found;
  };
  for (int round = 0; round < 5; ++round) {
    EXPECT_EQ(WrkRun(Plan(40, 4)), WrkEnd::Done);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string mine = shared();
      const bool sent = ::write(fds[1], mine.data(), mine.size()) == static_cast<ssize_t>(mine.size());
      _exit(sent ? 0 : 3);
    }
    ASSERT_GT(child, 0);
    ::close(fds[1]);
    std::string childs;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) childs.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The fork waited for the unmapping here, so none of the rings is left
    // in this process either: the child must have the mappings it has now.
    EXPECT_EQ(childs, shared()) << "round " << round << ": the child had rings still mapped";
  }
}

// The windup of the fatal exit in the run's process.
int SaidWindup() {
  std::fputs("windup of the run's process\n", stderr);
  return 0;
}

TEST_F(Workers, AFatalErrorInAWorkerEndsTheRunsProcessThroughTheWindup) {
  EXPECT_EXIT(
      {
        notika::MsgSetWindup(SaidWindup);
        WrkPlan p = Plan(8, 4);
        p.compute = [](std::int32_t i) {
          if (i != 5) return;
          notika::MSGPUT("No check routine for this member");
          notika::MSGSYS("MEMCHK");
        };
        p.replay = [](char, WrkReader&) { return true; };
        WrkRun(p);
      },
      ::testing::ExitedWithCode(1), "windup of the run's process");
}

}  // namespace
}  // namespace runstest
