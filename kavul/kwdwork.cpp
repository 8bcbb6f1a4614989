// The worker glue of the buffeting damage run: the joints of a direction
// over the worker processes, and the hand-over of what a joint's
// evaluation books or asks of the run (a connection, the connection limit,
// the life consumed in the direction) from a worker to the run's process.
//
// A worker evaluates the joints it takes from the state of the run's
// process at the start of the direction, and records for each what the one
// process would have done: the message lines and the records of every file
// (the worker module's events), and these events of its own:
//   'B' a connection evaluated: joint, other end, plane, the 16 damages;
//       the run's process books it (the connections are numbered in the
//       order of the joints);
//   'C' the limit of connections looked at, with the memories so far; the
//       run's process, whose count is the run's, ends the walk there when
//       the limit is reached;
//   kEventAppliedScf, kEventDirectionDamage: a row of the applied SCF
//       table, a total of the life consumed in the direction;
//   'S' the memories at the joint's end (see Memories);
//   'E' how the joint ended the walk (KwJointEnd, status), when not Next.
// At the head of each record stand the memories at the joint's start and
// whether the KT equations took the outer brace kept from before.  The
// once-only reports of a joint (the diagnostics of a joint without brace
// in the plane, the SCF notes and the SCFs applied in the first direction)
// depend on which joint reported last, which a worker knows only of the
// joints it worked: a record whose head says the worker started from other
// memories of the joint than the run's process has is not taken, and the
// run's process evaluates that joint itself.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kolvanter/src/session/wrkproc.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwdamage.h"
#include "kavul/kwfat.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace {

// The memories a joint's evaluation reads and leaves for the joints after
// it, and the found joints counted (NJFND).
struct Memories {
  std::int32_t lastJoint = 0, lastPlane = 0;
  std::int32_t xkJoint = 0, xkPlane = 0, xkPass = 0, ktJoint = 0, ktPlane = 0, ktPass = 0;
  std::int32_t ordJoint = 0, ordPlane = 0, bcJoint = 0, bcPlane = 0;
  std::int32_t hssPass = 0, hssJoint = 0, hssBrIdx = 0, hssPlane = 0;
  std::int32_t ktOuterC = 0, ktOuterSet = 0;
  std::int32_t njfnd = 0;
};
static_assert(std::is_trivially_copyable_v<Memories>, "memories travel as their bytes");

Memories MemoriesNow() {
  const KavulPrivate& a = kavulPrivate;
  const KavulScfPrivate& p = kavulScfPrivate;
  return {a.lastJoint, a.lastPlane, p.xkJoint, p.xkPlane, p.xkPass, p.ktJoint, p.ktPlane, p.ktPass,
          p.ordJoint,  p.ordPlane,  p.bcJoint, p.bcPlane, p.hssPass, p.hssJoint, p.hssBrIdx, p.hssPlane,
          p.ktOuterC,  p.ktOuterSet, kavulState.NJFND};
}

// What of memories M the evaluation of joint N reads: a memory of another
// joint (or of another pass) tells it only that N has not yet reported.
std::array<std::int32_t, 12> MemoriesOf(const Memories& m, int n) {
  constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
  const int pass = kavulState.NANPAS;
  std::array<std::int32_t, 12> v{};
  std::size_t k = 0;
  const auto put = [&](bool mine, std::int32_t a, std::int32_t b) {
    v[k++] = mine ? a : kNone;
    v[k++] = mine ? b : kNone;
  };
  put(m.lastJoint == n, m.lastJoint, m.lastPlane);
  put(m.xkPass == pass && m.xkJoint == n, m.xkJoint, m.xkPlane);
  put(m.ktPass == pass && m.ktJoint == n, m.ktJoint, m.ktPlane);
  put(m.ordJoint == n, m.ordJoint, m.ordPlane);
  put(m.bcJoint == n, m.bcJoint, m.bcPlane);
  put(m.hssPass == pass && m.hssJoint == n, m.hssBrIdx, m.hssPlane);
  return v;
}

// The memories a worker's joint changed from FROM to TO, into the run's.
void TakeMemories(const Memories& from, const Memories& to) {
  KavulPrivate& a = kavulPrivate;
  KavulScfPrivate& p = kavulScfPrivate;
  if (to.lastJoint != from.lastJoint || to.lastPlane != from.lastPlane) {
    a.lastJoint = to.lastJoint;
    a.lastPlane = to.lastPlane;
  }
  const auto group = [](std::initializer_list<std::pair<std::int32_t, std::int32_t>> v,
                        std::initializer_list<std::int32_t*> into) {
    bool changed = false;
    for (const auto& [was, is] : v) changed = changed || was != is;
    if (!changed) return;
    auto it = into.begin();
    for (const auto& pr : v) **it++ = pr.second;
  };
  group({{from.xkJoint, to.xkJoint}, {from.xkPlane, to.xkPlane}, {from.xkPass, to.xkPass}},
        {&p.xkJoint, &p.xkPlane, &p.xkPass});
  group({{from.ktJoint, to.ktJoint}, {from.ktPlane, to.ktPlane}, {from.ktPass, to.ktPass}},
        {&p.ktJoint, &p.ktPlane, &p.ktPass});
  group({{from.ordJoint, to.ordJoint}, {from.ordPlane, to.ordPlane}}, {&p.ordJoint, &p.ordPlane});
  group({{from.bcJoint, to.bcJoint}, {from.bcPlane, to.bcPlane}}, {&p.bcJoint, &p.bcPlane});
  group({{from.hssPass, to.hssPass}, {from.hssJoint, to.hssJoint}, {from.hssBrIdx, to.hssBrIdx},
         {from.hssPlane, to.hssPlane}},
        {&p.hssPass, &p.hssJoint, &p.hssBrIdx, &p.hssPlane});
  if (to.ktOuterSet != from.ktOuterSet) p.ktOuterC = to.ktOuterC;
  kavulState.NJFND = to.njfnd;
}

}  // namespace

// The wind states of the hot spot in hand, and the life it consumed in the
// direction booked for the summaries after it: the totals over the
// directions read what the last hot spot of each direction left, so a
// worker also hands each direction total to the run's process.
void KwHotSpotStates(int& status) {
  const std::optional<DirectionLife> life = KWDWST(status);
  if (!life) return;
  KwBookDirectionLife(*life);
  if (!kolvanter::session::WrkInWorker()) return;
  kolvanter::session::WrkRecord& w = kolvanter::session::WrkCurrent();
  w.Kind(kEventDirectionDamage);
  w.Int(life->direction);
  w.Real(life->total);
}

void KwBook(int n, int other, int plane, const std::array<float, 17>& v) {
  if (!kolvanter::session::WrkInWorker()) return KwBookConnection(n, other, plane, v);
  kolvanter::session::WrkRecord& r = kolvanter::session::WrkCurrent();
  r.Kind('B');
  r.Int(n);
  r.Int(other);
  r.Int(plane);
  r.Raw(&v[1], 16 * sizeof(float));
}

// Whether the run has evaluated as many connections as it holds (told,
// and the walk ends); a worker, which does not know the run's count, hands
// the question to the run's process.
bool KwLimitReached(KwWalk& w) {
  KavulState& s = kavulState;
  if (kolvanter::session::WrkInWorker()) {
    kolvanter::session::WrkRecord& r = kolvanter::session::WrkCurrent();
    const Memories m = MemoriesNow();
    r.Kind('C');
    r.Raw(&m, sizeof m);
    return false;
  }
  if (s.NCEVAL < w.ncon) return false;
  KwLimitLines(w.ncon);
  w.limit = true;
  w.limitDirection = s.IWDIR;
  return true;
}

KwJointEnd KwJoints(KwWalk& w) {
  namespace wrk = kolvanter::session;
  KavulState& s = kavulState;
  const int joints = std::max(1, s.NJCHK);
  const bool dumps = strlib::IsTrue(s.LPRHSS) || strlib::IsTrue(s.LPRSPC);
  const int workers = dumps ? 1 : wrk::WrkWorkersWanted(joints);
  if (workers <= 1) return KwJointsHere(w, 1);
  // The database's changed pages go to the file, as the workers' start
  // needs them there, while the other threads make the modal forms (which
  // touch no database): a run that cannot write them stays in this
  // process, the forms made ahead serving it as well.
  bool written = false;
  KwFormsAhead(workers, [&] { written = wrk::WrkChangesWritten(); });
  if (!written) return KwJointsHere(w, 1);

  // The found joints before each joint, as the one process counts them.
  std::vector<int> before(static_cast<std::size_t>(joints) + 1, 0);
  {
    const auto nodes = ModelNodeNumbers();
    int found = 0;
    for (int j = 1; j <= joints; ++j) {
      before[static_cast<std::size_t>(j)] = found;
      int p = -1;
      KWIFND(nodes, static_cast<int>(nodes.size()), KwJointNode(j), 1, p);
      if (p >= 1) ++found;
    }
  }
  KwJointEnd end = KwJointEnd::Next;
  Memories head;
  std::string name;
  // A record the run's process cannot read ends the run as an error does,
  // and is told as one whose worker died.
  const auto unreadable = [&](wrk::WrkReader& in) {
    in.Refuse();
    end = KwJointEnd::Return;
    w.status = -1;
    return false;
  };
  // A worker drops the SN curves it inherited at its first joint, and
  // keeps what it reads itself.
  bool started = false;
  wrk::WrkPlan plan;
  plan.objects = joints;
  plan.workers = workers;
  plan.noun = "joint";
  plan.files = true;
  // A worker reads few blocks of the results file: taking over the file's
  // buffers whole would cost it more than the blocks it reads.
  plan.readsResults = false;
  // Its records are booked in memory: the database's pages are not
  // written meanwhile.
  plan.writesDatabase = false;
  plan.compute = [&](std::int32_t i) {
    if (!started) {
      KwKeepSnCurves(true);
      started = true;
    }
    const int j = i + 1;
    s.NJFND = before[static_cast<std::size_t>(j)];
    wrk::WrkRecord& r = wrk::WrkCurrent();
    const Memories m = MemoriesNow();
    r.Raw(&m, sizeof m);
    const std::size_t at = r.Size();
    std::int32_t kept = 0;
    r.Raw(&kept, sizeof kept);
    const int kept0 = kavulScfPrivate.ktOuterKept;
    const KwJointEnd e = KwWalkJoint(w, j);
    kept = kavulScfPrivate.ktOuterKept != kept0 ? 1 : 0;
    r.Put(at, &kept, sizeof kept);
    const Memories now = MemoriesNow();
    r.Kind('S');
    r.Raw(&now, sizeof now);
    if (e == KwJointEnd::Next) return;
    r.Kind('E');
    r.Int(static_cast<std::int32_t>(e));
    r.Int(w.status);
  };
  plan.take = [&](std::int32_t i, wrk::WrkReader& in) {
    in.Raw(&head, sizeof head);
    std::int32_t kept = 0;
    in.Raw(&kept, sizeof kept);
    const int n = KwJointNode(i + 1);
    const Memories here = MemoriesNow();
    return in.ok() && MemoriesOf(head, n) == MemoriesOf(here, n) && (kept == 0 || head.ktOuterC == here.ktOuterC);
  };
  plan.redo = [&](std::int32_t i) {
    end = KwWalkJoint(w, i + 1);
    return end == KwJointEnd::Next && !w.limit;
  };
  plan.replay = [&](char kind, wrk::WrkReader& in) {
    switch (kind) {
      case 'B': {
        const int n = in.Int(), other = in.Int(), plane = in.Int();
        std::array<float, 17> v{};
        in.Raw(&v[1], 16 * sizeof(float));
        if (!in.ok()) return unreadable(in);
        KwBookConnection(n, other, plane, v);
        return true;
      }
      case 'C':
      case 'S': {
        Memories m;
        in.Raw(&m, sizeof m);
        if (!in.ok()) return unreadable(in);
        if (kind == 'C' && s.NCEVAL < w.ncon) return true;
        TakeMemories(head, m);
        if (kind == 'S') return true;
        KwLimitLines(w.ncon);
        w.limit = true;
        w.limitDirection = s.IWDIR;
        return false;
      }
      case kEventAppliedScf:
        return KwTakeAppliedScf(in) || unreadable(in);
      case kEventDirectionDamage: {
        const int dir = in.Int();
        const float total = in.Real();
        if (!in.ok()) return unreadable(in);
        KwBookDirectionLife({dir, total});
        return true;
      }
      case 'E': {
        end = static_cast<KwJointEnd>(in.Int());
        w.status = in.Int();
        return in.ok() || unreadable(in);
      }
      default:
        return unreadable(in);
    }
  };
  plan.name = [&](std::int32_t i) -> std::string_view {
    name = strlib::IntText(KwJointNode(i + 1));
    return name;
  };
  const wrk::WrkEnd done = wrk::WrkRun(plan);
  if (done == wrk::WrkEnd::NotStarted) return KwJointsHere(w, 1);
  if (done == wrk::WrkEnd::WorkerFailed) {
    w.status = -1;
    return KwJointEnd::Return;
  }
  return end;
}

}  // namespace kavul
