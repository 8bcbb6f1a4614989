// The buffeting damage run (DAMAGE) and the analysis of one run
// (AnalyseWindFatigue): the number of coherence matrices, the working
// arrays, and the walk over wind directions, analysis joints, planes and
// braces down to the hot spots, with the booking of every evaluated
// connection per direction and over all directions.
//
// The run changes IWDIR, IHSPOS, IWSIDE, NMODE, IPLANE, ISLC, NJENT and
// LLSTGC while it works; it restores all but IWDIR at the end of every
// direction and IWDIR at the end of the run.  With more than one worker
// process the joints of each direction are evaluated by the workers and
// booked by the run's process in their order (see Joints).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "kolvanter/src/session/wrkproc.h"
#include "platform/fio/fio.h"
#include "startup/msg/notika.h"
#include "startup/text/txtfix.h"
#include "kavul/kavul.h"
#include "kavul/kwfat.h"
#include "kavul/kwgust.h"
#include "kavul/kwscf.h"

namespace kavul {

namespace fio = platform::fio;
using notika::MSGADI;
using notika::MSGADR;
using notika::MSGADT;
using notika::MSGPUT;
using notika::MSGUSE;

namespace {


void Print(std::string_view line) {
  if (fio::IsOpen(15)) fio::WriteLine(15, line);
}

// The wind states of the hot spot in hand.  The totals over the directions
// read what the last hot spot of each direction left, so a worker hands
// each direction total of the summary to the run's process.
void HotSpotStates(int& status) {
  const std::optional<DirectionLife> life = KWDWST(status);
  if (!life || !kolvanter::session::WrkInWorker()) return;
  kolvanter::session::WrkRecord& w = kolvanter::session::WrkCurrent();
  w.Kind(kEventDirectionDamage);
  w.Int(life->direction);
  w.Real(life->total);
}

bool SameColumns(int a, int b) {
  const KavulState& s = kavulState;
  for (std::size_t c = 1; c <= 3; ++c)
    if (s.CGEN[c][static_cast<std::size_t>(a)] != s.CGEN[c][static_cast<std::size_t>(b)]) return false;
  return true;
}

void Set(int ncoh, std::array<int, 3> c) {
  KavulState& s = kavulState;
  s.NCOH = ncoh;
  for (std::size_t k = 0; k < 3; ++k) s.ICOHC[k + 1] = c[k];
}
void Set(int ncoh, std::array<int, 3> c, std::array<int, 3> cs) {
  Set(ncoh, c);
  for (std::size_t k = 0; k < 3; ++k) kavulState.ICOHS[k + 1] = cs[k];
}

// The largest of the 16 values V(1 ... 16), side 1 first, a later value
// replacing the current one only when strictly larger: its value, position
// and side.
void Largest(const std::array<float, 17>& v, float& big, int& position, int& side) {
  big = v[1];
  position = side = 1;
  for (int h = 2; h <= 16; ++h)
    if (v[static_cast<std::size_t>(h)] > big) {
      big = v[static_cast<std::size_t>(h)];
      position = (h - 1) % 8 + 1;
      side = (h - 1) / 8 + 1;
    }
}

// Connection E from joint N to OTHER in PLANE with hot-spot damages
// V(1 ... 16) into the table of JCON (joint, other end, plane, position and
// side of the largest damage), DAM (the largest damage) and REL (the
// damages made relative to it; zeros without a damage).
void BookRelative(KArray<std::int32_t>& jcon, KArray<float>& dam, KArray<float>& rel, int e, int n, int other,
                  int plane, const std::array<float, 17>& v) {
  jcon(1, e) = n;
  jcon(2, e) = other;
  jcon(3, e) = plane;
  float big = 0.0f;
  int hp = 1, hs = 1;
  Largest(v, big, hp, hs);
  dam(e) = big;
  if (big > 0.0f) {
    jcon(4, e) = hp;
    jcon(5, e) = hs;
    for (int h = 1; h <= 16; ++h) rel(h, e) = v[static_cast<std::size_t>(h)] / big;
  } else {
    jcon(4, e) = jcon(5, e) = 1;
    for (int h = 1; h <= 16; ++h) rel(h, e) = 0.0f;
  }
}

// Connection E (joint N, other-end node OTHER, PLANE) over all directions
// of the run: its largest summed hot-spot damage with position and side,
// and its summed damages made relative to it.
void BookOverDirections(int e, int n, int other, int plane) {
  KavulState& s = kavulState;
  if (!s.JCONA.holds(5, e) || !s.DAMHSA.holds(16, e) || !s.DAMA.holds(e)) return;
  std::array<float, 17> a{};
  for (int h = 1; h <= 16; ++h) a[static_cast<std::size_t>(h)] = s.DAMHSA(h, e);
  BookRelative(s.JCONA, s.DAMA, s.DAMHSA, e, n, other, plane, a);
}

bool Allocated(std::initializer_list<bool> ok) {
  return std::all_of(ok.begin(), ok.end(), [](bool b) { return b; });
}

void ReleaseRun() {
  KavulState& s = kavulState;
  for (KArray<float>* a : {&s.COHMAT, &s.MODCOH, &s.MODPR, &s.MODPR1, &s.DSUMJ, &s.DSTAJ, &s.DMODJ, &s.DSUM,
                           &s.DSTA, &s.DMOD})
    a->release();
}

void Progress(int n, std::initializer_list<std::string_view> pieces, int plane, int level) {
  MSGPUT("  Processing joint");
  MSGADI(1, n);
  if (plane > 0) {
    MSGADT(0, ", Analysis plane");
    MSGADI(1, plane);
  }
  bool first = true;
  for (std::string_view p : pieces) {
    MSGADT(first ? 0 : 1, p);
    first = false;
  }
  MSGUSE(level);
}

// "  Processing joint N, Analysis plane P: Brace B" and TAIL.
void BraceProgress(int n, int plane, std::string_view tail, int level) {
  MSGPUT("  Processing joint");
  MSGADI(1, n);
  MSGADT(0, ", Analysis plane");
  MSGADI(1, plane);
  MSGADT(0, ": Brace");
  MSGADI(1, kavulState.IBRACE);
  if (!tail.empty()) MSGADT(1, tail);
  MSGUSE(level);
}


// The walk of one wind direction over the analysis joints: what the
// evaluation of a joint takes from the direction and what it ends with.
struct Walk {
  int ncon = 0, jo = 0, pos = 0, side = 0;
  int& status;
  bool limit = false;
  int limitDirection = 0;
};

// How the evaluation of a joint ends: on to the next joint; the run
// returns with its status; the run returns after the release of its
// arrays (a single brace that is not in the analysis plane).
enum class JointEnd : int { Next = 0, Return = 1, Released = 2 };

// The lines of a run that has evaluated as many connections as it holds.
void LimitLines(int ncon) {
  Print(" ");
  std::string line(131, ' ');
  const std::string text = "THE LIMIT OF      JOINT CONNECTIONS OVER ALL ANALYSIS PLANES IS EXCEEDED. "
                           "REMAINING CONNECTIONS ARE NOT EVALUATED";
  line.replace(0, text.size(), text);
  std::string nc(4, ' ');
  int u = 0;
  strlib::TXTINT(ncon, "Right", nc, 4, u);
  line.replace(14, 4, nc);
  Print(line);
  Print(std::string(121, '-'));
  Print(" ");
}

// The next connection evaluated, from joint N to OTHER in PLANE with the
// damages V(1 ... 16) of its hot spots: its damages summed over the
// directions, the table of the direction and, in the last direction, the
// table over all directions.
void BookConnection(int n, int other, int plane, const std::array<float, 17>& v) {
  KavulState& s = kavulState;
  const int e = ++s.NCEVAL;
  if (s.DAMHSA.holds(16, e))
    for (int h = 1; h <= 16; ++h) s.DAMHSA(h, e) += v[static_cast<std::size_t>(h)];
  if ((s.IANCAS == 2 || s.IANCAS == 3) && s.JCONW.holds(5, e))
    BookRelative(s.JCONW, s.DAMW, s.DAMHS, e, n, other, plane, v);
  if (s.IWDIR == s.IWDIRL) BookOverDirections(e, n, other, plane);
}

// ---- the joints of a direction over worker processes ----------------------------------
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
//   'E' how the joint ended the walk (JointEnd, status), when not Next.
// At the head of each record stand the memories at the joint's start and
// whether the KT equations took the outer brace kept from before.  The
// once-only reports of a joint (the diagnostics of a joint without brace
// in the plane, the SCF notes and the SCFs applied in the first direction)
// depend on which joint reported last, which a worker knows only of the
// joints it worked: a record whose head says the worker started from other
// memories of the joint than the run's process has is not taken, and the
// run's process evaluates that joint itself.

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

// A connection evaluated: booked here, or handed by a worker to the run's
// process.
void Book(int n, int other, int plane, const std::array<float, 17>& v) {
  if (!kolvanter::session::WrkInWorker()) return BookConnection(n, other, plane, v);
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
bool LimitReached(Walk& w) {
  KavulState& s = kavulState;
  if (kolvanter::session::WrkInWorker()) {
    kolvanter::session::WrkRecord& r = kolvanter::session::WrkCurrent();
    const Memories m = MemoriesNow();
    r.Kind('C');
    r.Raw(&m, sizeof m);
    return false;
  }
  if (s.NCEVAL < w.ncon) return false;
  LimitLines(w.ncon);
  w.limit = true;
  w.limitDirection = s.IWDIR;
  return true;
}

// The node of analysis joint J (1 ... NJCHK), 0 when none.
int JointNode(int j) {
  const KavulState& s = kavulState;
  return static_cast<std::size_t>(j) < s.JNODES.size() ? s.JNODES[static_cast<std::size_t>(j)] : 0;
}

// The evaluation of analysis joint J in the walk W of a direction: its
// planes, braces and hot spots, every connection booked.
JointEnd WalkJoint(Walk& w, int j) {
  KavulState& s = kavulState;
  const int ncon = w.ncon, jo = w.jo, pos = w.pos, side = w.side;
  int& status = w.status;
  bool& limit = w.limit;
  const int n = JointNode(j);
  int p = -1;
  const auto nodes = ModelNodeNumbers();
  KWIFND(nodes, static_cast<int>(nodes.size()), n, 1, p);
  if (p < 1) {
    if (strlib::IsTrue(s.LPROGR) && s.IWDIR == s.IWDIRF) Progress(n, {": Not found in model"}, 0, 0);
    return JointEnd::Next;
  }
  ++s.NJFND;
  const int index = s.NODTAB(p, 2);
  int first = 0;
  for (int i = 1; i <= ncon && first == 0; ++i)
    if (s.JCON.holds(5, i) && s.JCON(1, i) == n) first = i;
  if (first == 0) {
    if (strlib::IsTrue(s.LPROGR)) Progress(n, {": No connections for current analysis", "planes"}, 0, 0);
    return JointEnd::Next;
  }
  std::string text(8, ' ');
  int used = 0;
  strlib::TXTINT(n, "Right", text, 8, used);
  KWPSNC(0, 0, "out", text, status);
  if (status != 0) return JointEnd::Return;
  s.ZJOINT = s.COORD(3, index) + s.ZBASE;
  s.HREL = s.ZREF != 0.0f && s.ZJOINT / s.ZREF >= 0.0f ? s.ZJOINT / s.ZREF : 0.0f;
  if (s.HREL == 0.0f) return JointEnd::Next;
  // The joint's gust spectra, kept at its place in the list of analysis
  // joints (a joint of the list that is not in the model has none).
  for (int k = 1; k <= s.NWSPD; ++k) {
    for (int r = 1; r <= 6; ++r)
      if (s.DSUMJ.holds(r, k, j)) s.DSUM(r, k) = s.DSUMJ(r, k, j);
    for (int g = 1; g <= 3; ++g) {
      for (int r = 1; r <= 7; ++r)
        if (s.DSTAJ.holds(r, k, g, j)) s.DSTA(r, k, g) = s.DSTAJ(r, k, g, j);
      for (int m = 1; m <= s.NMODE; ++m)
        if (s.DMODJ.holds(m, k, g, j)) s.DMOD(m, k, g) = s.DMODJ(m, k, g, j);
    }
  }
  for (s.IPLANE = s.IPLANF; s.IPLANE <= s.IPLANL && !limit; ++s.IPLANE) {
    const int plane = s.IPLANE;
    int found = 0;
    for (int i = 1; i <= ncon && found == 0; ++i)
      if (s.JCON.holds(5, i) && s.JCON(1, i) == n && s.JCON(4, i) == plane && (s.IANCAS != 1 || s.JCON(2, i) == jo))
        found = i;
    if (s.IANCAS == 1) {
      if (ncon < 1 || found == 0) {
        if (strlib::IsTrue(s.LPROGR)) BraceProgress(n, plane, "is not in the analysis plane", 1);
        return JointEnd::Released;
      }
      if (strlib::IsTrue(s.LPROGR)) BraceProgress(n, plane, "", 0);
    } else if (found == 0) {
      if (strlib::IsTrue(s.LPROGR)) Progress(n, {": 0 elements connected"}, plane, 0);
      continue;
    } else if (strlib::IsTrue(s.LPROGR)) {
      MSGPUT("  Processing joint");
      MSGADI(1, n);
      MSGADT(0, ", Analysis plane");
      MSGADI(1, plane);
      MSGADT(0, ":");
      MSGADI(1, s.JCON(5, found));
      MSGADT(1, "elements connected");
      MSGUSE(0);
    }
    KWFILR(s.SCFTAB.view().flat(), 288, 0.0f);
    s.JERR = 0;
    s.NHSBR = 1;
    s.PRTMOD.assign("NO_PRINT");
    s.IBRIDX = 1;
    if (!CheckJoint(n, ncon, "ERROR RETURN FROM KWJTCH:", s.JERR, status)) return JointEnd::Return;
    int ierr = 0;
    if (s.JERR >= 3) {
      for (auto& r : s.DLOC) r.fill(0.0f);
      for (auto& r : s.DLIFE) r.fill(0.0f);
      s.JERR = 0;
      continue;
    }
    bool leavePlane = false;
    for (s.IBRIDX = 1; s.IBRIDX <= s.NHSBR && !leavePlane && !limit; ++s.IBRIDX) {
      const int b = s.IBRIDX;
      const int other = s.IANCAS == 1 ? jo : s.JBREND[static_cast<std::size_t>(b)];
      s.JNODO = jo;
      s.IHSPOS = pos;
      s.IWSIDE = side;
      const int ngust = s.IGCS != 0 ? (s.IGCL + s.IGCS - s.IGCF) / s.IGCS : 0;
      auto gustCase = [&](int g) {
        s.IGUST = g + 1;
        s.IGSPK = s.IGUST < 3 ? 1 : g;
        const int entry = g + 3 * (s.IWDIR - 1);
        const int lc = s.LCNUM.holds(entry) ? s.LCNUM(entry) : 0;
        if (s.LCTAB.holds(8, lc)) s.ISLC = Nint(s.LCTAB(8, lc));
        s.IGC1 = s.IGC2 = g;
      };
      if (pos != 0) {
        s.PRTMOD.assign("PRINT");
        s.LLSTGC = 0;
        for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
          gustCase(g);
          if (jo == 0) {
            s.LALLBR = -1;
            s.PRTMOD.assign("NO_PRINT");
          } else {
            s.LALLBR = 0;
            KWGHDR(g);
          }
          KWJHSS({n, jo}, ncon, status);
          if (status != 0) return JointEnd::Return;
          if (s.JERR > 0) {
            s.JERR = s.JERR2 = 0;
            KWECHO("DAMAGE INFORMATION UNAVAILABLE FOR THESE PARAMETERS");
            leavePlane = true;
            break;
          }
          KWPDEH(n, s.IWSIDE, s.IHSPOS, s.NMODE, s.IPLANE, s.HSRNOD[static_cast<std::size_t>(b)]);
          s.PRTMOD.assign(std::string(s.PRTMOD.view().substr(0, 5)));
          KWGHDR(g + 3);
          s.NDIAGC = 0;
          const int h = s.IHSPOS + 8 * (s.IWSIDE - 1);
          s.SCFCUR = s.SCFTAB.holds(h, g, b) ? s.SCFTAB(h, g, b) : 0.0f;
          s.SCFSQ = s.SCFCUR * s.SCFCUR;
          for (int m = 1; m <= s.NMODE; ++m)
            if (s.MODSTR.holds(m, h, b)) s.MODAMP(m) = s.MODSTR(m, h, b);
          if (g == 1) KWMCOH(ierr);
          HotSpotStates(status);
          if (status != 0) return JointEnd::Return;
        }
        if (leavePlane) break;
        s.IGC1 = 0;
        s.LLSTGC = 1;
        KWGHDR(7);
        HotSpotStates(status);
        if (status != 0) return JointEnd::Return;
        continue;
      }
      if (LimitReached(w)) break;
      // All positions.
      s.PRTMOD.assign("NO_PRINT");
      for (auto& r : s.DLOC) r.fill(0.0f);
      for (auto& r : s.DLIFE) r.fill(0.0f);
      KWFILR(s.DSPD.view().flat(), 16 * s.NWSPD, 0.0f);
      KWFILR(s.DSPDM.view().flat(), static_cast<int>(s.DSPDM.view().size()), 0.0f);
      s.IGC2 = 0;
      for (int sd = 1; sd <= 2 && !leavePlane; ++sd) {
        for (int q = 1; q <= 8 && !leavePlane; ++q) {
          const int h = q + 8 * (sd - 1);
          s.LLSTGC = 0;
          s.SUMMOD = SumMode::Damage;
          for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
            gustCase(g);
            s.IHSPOS = s.IWSIDE = 0;
            s.LALLBR = jo == 0 ? -1 : 0;
            if (sd == 1 && q == 1 && b == 1) {
              KWJHSS({n, jo}, ncon, status);
              if (status != 0) return JointEnd::Return;
            }
            if (s.JERR > 0) {
              for (auto& r : s.DLOC) r.fill(0.0f);
              for (auto& r : s.DLIFE) r.fill(0.0f);
              s.JERR = s.JERR2 = 0;
              leavePlane = true;
              break;
            }
            s.NDIAGC = 0;
            s.SCFCUR = s.SCFTAB.holds(h, g, b) ? s.SCFTAB(h, g, b) : 0.0f;
            s.SCFSQ = s.SCFCUR * s.SCFCUR;
            if (g == 1) {
              for (int m = 1; m <= s.NMODE; ++m)
                if (s.MODSTR.holds(m, h, b)) s.MODAMP(m) = s.MODSTR(m, h, b);
              KWMCOH(ierr);
              if (h == 1) {
                int n1 = n, n2 = other, element = 0, est = 0;
                KWELEM(0, n1, n2, element, ncon, est);
              }
            }
            if (g == s.IGCL) {
              s.SUMMOD = SumMode::Summed;
              s.LLSTGC = 1;
            }
            s.IWSIDE = sd;
            s.IHSPOS = q;
            HotSpotStates(status);
            if (status != 0) return JointEnd::Return;
          }
        }
        s.SUMMOD = SumMode::NotSummed;
        if (sd == 1 && strlib::Trimmed(s.JTYPE.view()) == "BC") {
          s.IWSIDE = 2;
          break;
        }
      }
      if (leavePlane) break;
      if (strlib::IsTrue(s.LPRHSS) || strlib::IsTrue(s.LPRSPC)) {
        int dst = 0;
        KWDHSS(dst);
      }
      if (jo != 0) {
        KWPDEH(n, side, pos, s.NMODE, s.IPLANE, s.HSRNOD[static_cast<std::size_t>(b)]);
        KWBTBL(1);
      }
      for (int sd = 1; sd <= 2; ++sd) {
        for (int q = 1; q <= 8; ++q) {
          float sum = 0.0f;
          for (int k = 1; k <= s.NWSPD; ++k) sum += s.DSPD(k, q, sd);
          s.DLOC[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)] = sum;
        }
      }
      if (jo != 0) KWBTBL(2);
      // Booking of the connection.
      std::array<float, 17> v{};
      for (int h = 1; h <= 16; ++h)
        v[static_cast<std::size_t>(h)] = s.DLOC[static_cast<std::size_t>((h - 1) % 8 + 1)][static_cast<std::size_t>((h - 1) / 8 + 1)];
      Book(n, other, s.IPLANE, v);
      if (s.JERR > 0) {
        s.JERR = s.JERR2 = 0;
        leavePlane = true;
        break;
      }
      for (int sd = 1; sd <= 2; ++sd)
        for (int q = 1; q <= 8; ++q) {
          const float d = s.DLOC[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)];
          s.DLIFE[static_cast<std::size_t>(q)][static_cast<std::size_t>(sd)] = d >= 1e-20f ? 1.0f / d : 1e20f;
        }
      if (jo != 0) KWBTBL(3);
      s.PRTMOD.assign("PRINT");
    }
    s.IPLANE = plane;
  }
  return JointEnd::Next;
}

// The joints FROM ... NJCHK of the walk in this process.
JointEnd JointsHere(Walk& w, int from) {
  for (int j = from; j <= std::max(1, kavulState.NJCHK) && !w.limit; ++j)
    if (const JointEnd e = WalkJoint(w, j); e != JointEnd::Next) return e;
  return JointEnd::Next;
}

// The joints of the walk over the worker processes of the run, or in this
// process when there is one worker or the run dumps its hot-spot stresses
// (the dump counts its lines over the run and stops at a limit).
JointEnd Joints(Walk& w) {
  namespace wrk = kolvanter::session;
  KavulState& s = kavulState;
  const int joints = std::max(1, s.NJCHK);
  const bool dumps = strlib::IsTrue(s.LPRHSS) || strlib::IsTrue(s.LPRSPC);
  const int workers = dumps ? 1 : wrk::WrkWorkers(joints);
  if (workers <= 1) return JointsHere(w, 1);

  // The found joints before each joint, as the one process counts them.
  std::vector<int> before(static_cast<std::size_t>(joints) + 1, 0);
  {
    const auto nodes = ModelNodeNumbers();
    int found = 0;
    for (int j = 1; j <= joints; ++j) {
      before[static_cast<std::size_t>(j)] = found;
      int p = -1;
      KWIFND(nodes, static_cast<int>(nodes.size()), JointNode(j), 1, p);
      if (p >= 1) ++found;
    }
  }
  JointEnd end = JointEnd::Next;
  Memories head;
  std::string name;
  // A record the run's process cannot read ends the run as an error does.
  const auto unreadable = [&] {
    end = JointEnd::Return;
    w.status = -1;
    return false;
  };
  wrk::WrkPlan plan;
  plan.objects = joints;
  plan.workers = workers;
  plan.noun = "joint";
  plan.files = true;
  plan.compute = [&](std::int32_t i) {
    const int j = i + 1;
    s.NJFND = before[static_cast<std::size_t>(j)];
    wrk::WrkRecord& r = wrk::WrkCurrent();
    const Memories m = MemoriesNow();
    r.Raw(&m, sizeof m);
    const std::size_t at = r.Size();
    std::int32_t kept = 0;
    r.Raw(&kept, sizeof kept);
    const int kept0 = kavulScfPrivate.ktOuterKept;
    const JointEnd e = WalkJoint(w, j);
    kept = kavulScfPrivate.ktOuterKept != kept0 ? 1 : 0;
    r.Put(at, &kept, sizeof kept);
    const Memories now = MemoriesNow();
    r.Kind('S');
    r.Raw(&now, sizeof now);
    if (e == JointEnd::Next) return;
    r.Kind('E');
    r.Int(static_cast<std::int32_t>(e));
    r.Int(w.status);
  };
  plan.take = [&](std::int32_t i, wrk::WrkReader& in) {
    in.Raw(&head, sizeof head);
    std::int32_t kept = 0;
    in.Raw(&kept, sizeof kept);
    const int n = JointNode(i + 1);
    const Memories here = MemoriesNow();
    return in.ok() && MemoriesOf(head, n) == MemoriesOf(here, n) && (kept == 0 || head.ktOuterC == here.ktOuterC);
  };
  plan.redo = [&](std::int32_t i) {
    end = WalkJoint(w, i + 1);
    return end == JointEnd::Next && !w.limit;
  };
  plan.replay = [&](char kind, wrk::WrkReader& in) {
    switch (kind) {
      case 'B': {
        const int n = in.Int(), other = in.Int(), plane = in.Int();
        std::array<float, 17> v{};
        in.Raw(&v[1], 16 * sizeof(float));
        if (!in.ok()) return unreadable();
        BookConnection(n, other, plane, v);
        return true;
      }
      case 'C':
      case 'S': {
        Memories m;
        in.Raw(&m, sizeof m);
        if (!in.ok()) return unreadable();
        if (kind == 'C' && s.NCEVAL < w.ncon) return true;
        TakeMemories(head, m);
        if (kind == 'S') return true;
        LimitLines(w.ncon);
        w.limit = true;
        w.limitDirection = s.IWDIR;
        return false;
      }
      case kEventAppliedScf:
        return KwTakeAppliedScf(in) || unreadable();
      case kEventDirectionDamage: {
        const int dir = in.Int();
        const float total = in.Real();
        if (!in.ok()) return unreadable();
        kavulFat.DMGDIR[static_cast<std::size_t>(std::clamp(dir, 1, kMaxDirs))] = total;
        return true;
      }
      case 'E': {
        end = static_cast<JointEnd>(in.Int());
        w.status = in.Int();
        return in.ok() || unreadable();
      }
      default:
        return unreadable();
    }
  };
  plan.name = [&](std::int32_t i) -> std::string_view {
    name = strlib::IntText(JointNode(i + 1));
    return name;
  };
  const wrk::WrkEnd done = wrk::WrkRun(plan);
  if (done == wrk::WrkEnd::NotStarted) return JointsHere(w, 1);
  if (done == wrk::WrkEnd::WorkerFailed) {
    w.status = -1;
    return JointEnd::Return;
  }
  return end;
}

}  // namespace

void KWNCOH() {
  KavulState& s = kavulState;
  const bool lat = s.IGUSTL == 0, ver = s.IGUSTV == 0;
  switch (s.ICOHF) {
    case 0:
      if ((s.ISPEC == 1 || s.ISPEC == 3) && (lat || ver)) Set(2, {1, 2, 2});
      else Set(1, {1, 1, 1});
      break;
    case 1:
      if (s.ISPEC == 3 && (lat || ver)) Set(2, {1, 2, 2});
      else Set(1, {1, 1, 1});
      break;
    case 3:
      Set(1, {1, 1, 1});
      break;
    case 2:
      if (s.ISPEC == 3) {
        if (lat && ver) {
          if (SameColumns(2, 3)) Set(2, {1, 2, 2}, {2, 2, 2});
          else Set(3, {1, 2, 3}, {2, 2, 3});
        } else if (lat) {
          Set(2, {1, 2, 2}, {2, 2, 2});
        } else if (ver) {
          Set(2, {1, 2, 2}, {3, 3, 3});
        } else {
          Set(1, {1, 1, 1});
        }
        break;
      }
      if (s.IGUSTA != 0 && s.IGUSTA != 1) {
        Set(3, {1, 2, 3}, {1, 2, 3});
        break;
      }
      {
        const bool al = s.IGUSTA == 0;
        const bool al_ = SameColumns(1, 2), lv = SameColumns(2, 3), av = SameColumns(1, 3);
        if (al && lat && ver) {
          if (al_ && lv) Set(1, {1, 1, 1}, {1, 1, 1});
          else if (lv) Set(2, {1, 2, 2}, {1, 2, 2});
          else if (al_) Set(2, {1, 1, 2}, {1, 3, 3});
          else if (av) Set(2, {1, 2, 1}, {1, 2, 1});
          else Set(3, {1, 2, 3}, {1, 2, 3});
        } else if (al && lat) {
          if (al_) Set(1, {1, 1, 1}, {1, 1, 1});
          else Set(2, {1, 2, 2}, {1, 2, 2});
        } else if (al && ver) {
          if (av) Set(1, {1, 1, 1}, {1, 1, 1});
          else Set(2, {1, 2, 2}, {1, 3, 3});
        } else if (al) {
          Set(1, {1, 1, 1}, {1, 1, 1});
        } else if (lat && ver) {
          if (lv) Set(1, {1, 1, 1}, {2, 2, 2});
          else Set(2, {1, 1, 2}, {2, 3, 3});
        } else if (lat) {
          Set(1, {1, 1, 1}, {2, 2, 2});
        } else if (ver) {
          Set(1, {1, 1, 1}, {3, 3, 3});
        } else {
          Set(3, {1, 2, 3}, {1, 2, 3});
        }
      }
      break;
    default:
      s.NCOH = 1;
      break;
  }
  Print(" ");
  std::string line(131, ' ');
  const std::string_view head = " NUMBER OF COHERENCE MATRICES FOR THE ALONG AND LATERALS WIND DIRECTIONS :";
  line.replace(0, head.size(), head);
  std::string n(2, ' ');
  int used = 0;
  strlib::TXTINT(s.NCOH, "Left", n, 2, used);
  line.replace(75, 2, n);
  Print(line);
  Print(" Note! 1,2 or 3 coherence matrices are formed depending on the choice of");
  Print("       wind spectrum and coherence model. The execution time increases");
  Print("       with the number of coherence matrices applied in the run.");
  Print(" ");
  Print(" " + std::string(75, '*'));
}

void DAMAGE(int ncon, int& status) {
  KavulState& s = kavulState;
  status = 0;
  MSGPUT(" ");
  MSGPUT("Wind buffeting fatigue analysis started.");
  MSGUSE(0);
  const int llstgc0 = s.LLSTGC, iwdir0 = s.IWDIR, ihspos0 = s.IHSPOS, iwside0 = s.IWSIDE, nmode0 = s.NMODE,
            iplane0 = s.IPLANE, islc0 = s.ISLC;
  s.JERR = s.JERR2 = s.IGUST = 0;
  {
    std::string t(11, ' ');
    int used = 0;
    strlib::TXTREA(s.PRDLIM, "Left", "(1PE10.3)", 0, t, 11, used);
    s.PRDTXT.assign(t);
    s.PRDTXC.assign(std::string(strlib::Trimmed(t)) + ",");
  }
  s.RUNTYP.assign("BUFFET");
  kavulFatPrivate.directionEmpty = false;
  s.LNTRAT = s.TRATIO > 0.0f ? std::log(s.TRATIO) : 0.0f;
  s.ASPEC = {0.0f, 2.0f, 0.45f, -0.75f, 2.0f / 3.0f};
  s.BSPEC = {0.0f, 0.468f, 5.0f / (3.0f * 0.468f), 4.0f / 3.0f, 5.0f / 3.0f, 5.0f / 6.0f};
  s.LCOHDF = 0;
  s.KCOHAL = 4;
  KWNCOH();

  s.NPAIRM = s.NMDOF * (s.NMDOF + 1) / 2;
  s.NPAIRW = s.NWLDOF * (s.NWLDOF + 1) / 2;
  s.NMPAIR = s.NMODE * (s.NMODE + 1) / 2;
  s.NFRQ = s.NMODE * s.NWSPD;
  s.NPAIR = strlib::IsTrue(s.LCOHDF) ? s.NPAIRM : s.NPAIRW;
  s.NHSEV = s.IHSPOS < 1 ? 16 : 1;
  const int nj = s.NJCHK;
  if (!Allocated({s.COHMAT.allocate({s.NPAIR, s.NFRQ, s.NCOH, 1}), s.MODCOH.allocate({s.NFRQ, s.NCOH, 3, s.NMODE}),
                  s.MODPR.allocate({s.NMPAIR, s.NMODE, 1, 1}), s.MODPR1.allocate({s.NMPAIR, 1, 1, 1}),
                  s.DSUMJ.allocate({6, s.NWSPD, nj, 1}), s.DSTAJ.allocate({7, s.NWSPD, 3, nj}),
                  s.DMODJ.allocate({s.NMODE, s.NWSPD, 3, nj}), s.DSUM.allocate({6, s.NWSPD, 1, 1}),
                  s.DSTA.allocate({7, s.NWSPD, 3, 1}), s.DMOD.allocate({s.NMODE, s.NWSPD, 3, 1}),
                  s.SCFTAB.allocate({16, 3, 6, 1}), s.MODSTR.allocate({s.NMODE, 16, 6, 1}),
                  s.MODAMP.allocate({s.NMODE, 1, 1, 1}), s.DSPD.allocate({s.NWSPD, 8, 2, 1}),
                  s.DSPDM.allocate({s.NMODE + 1, s.NWSPD, 8, 2})})) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    ReleaseRun();
    status = -6;
    return;
  }

  auto direction = [&](std::string_view which, int d, std::string_view tail) {
    MSGPUT("ASSIGN RUN SCENARIO:");
    MSGADT(1, which);
    MSGADI(1, d);
    MSGADT(1, tail);
    MSGUSE(1);
    status = 1;
  };
  if (s.IWDIRF < 1 || s.IWDIRF > s.NWDIR) return direction("First wind direction", s.IWDIRF, "to be analysed is out of range");
  if (s.IWDIRL < 1 || s.IWDIRL > s.NWDIR) return direction("Last wind direction", s.IWDIRL, "to be analysed is out of range");
  if (s.IWDIRL < s.IWDIRF) {
    direction("Last wind direction", s.IWDIRL, "to be analysed is less than first wind");
    MSGADT(1, "direction");
    MSGADI(1, s.IWDIRF);
    MSGUSE(1);
    return;
  }
  KWLCON(ncon, status);
  if (status != 0) return;

  bool limit = false;
  int limitDirection = 0;
  for (s.IWDIR = s.IWDIRF; s.IWDIR <= s.IWDIRL && !limit; ++s.IWDIR) {
    MSGPUT("- Wind direction");
    MSGADI(1, s.IWDIR);
    MSGADT(0, ", angle =");
    MSGADR(1, s.WDIRAN[static_cast<std::size_t>(std::clamp(s.IWDIR, 0, kMaxDirs))], "Pretty", 6);
    MSGADT(1, "degrees");
    MSGUSE(0);
    if (s.ISPEC == 3 || s.ICOHF == 2 || s.ICOHF == 3 || s.IWDIR == s.IWDIRF) {
      KWBUFK(s.WDIRAN[static_cast<std::size_t>(std::clamp(s.IWDIR, 0, kMaxDirs))], status);
      if (status != 0) return;
    }
    s.NCEVAL = 0;
    kavulFat.IDIRW = s.IWDIR - s.IWDIRF + 1;
    kavulFat.RNDIR = static_cast<float>(s.IWDIRL - s.IWDIRF + 1);
    if (s.IWDIRF != s.IWDIRL) {
      READIN({1, s.IWDIR}, status);
      if (status != 0) return;
    }
    const int njent0 = s.NJENT;
    const JointEntry entry = KWRSTR();
    s.NMODE = entry.modes;
    s.IPLANF = entry.firstPlane;
    s.IPLANL = entry.lastPlane;
    KWGETR(entry, status);
    if (status != 0) return;
    const int jo = entry.otherEnd, pos = entry.position, side = entry.side;
    s.LJOALL = jo == 0 ? 1 : 0;
    s.NJFND = 0;
    const int direction_ = s.IWDIR;
    Walk walk{ncon, jo, pos, side, status};
    const JointEnd end = Joints(walk);
    if (walk.limit) {
      limit = true;
      limitDirection = walk.limitDirection;
    }
    if (end == JointEnd::Return) return;
    if (end == JointEnd::Released) {
      s.IWDIR = iwdir0;
      ReleaseRun();
      return;
    }
    s.LLSTGC = llstgc0;
    s.IHSPOS = ihspos0;
    s.IWSIDE = iwside0;
    s.NMODE = nmode0;
    s.IPLANE = iplane0;
    s.ISLC = islc0;
    s.NJENT = njent0;
    s.SUMMOD = SumMode::NotSummed;
    if (!limit && (s.IANCAS == 2 || s.IANCAS == 3)) KWDTBL();
    s.IWDIR = direction_;
  }
  // The limit ended the walk before the last direction, whose booking
  // gives the totals over the directions: every connection evaluated gets
  // its totals over the directions walked, so that the closing tables
  // neither lose nor misstate them.
  if (s.IANCAS == 2 || s.IANCAS == 3) {
    if (limit && limitDirection < s.IWDIRL)
      for (int e = 1; e <= s.NCEVAL && s.JCONW.holds(5, e); ++e)
        BookOverDirections(e, s.JCONW(1, e), s.JCONW(2, e), s.JCONW(3, e));
    KWATBL();
    if (s.LOADTY == 2) KWWLIV(ncon);
    KWWRST();
  }
  s.IWDIR = iwdir0;
  ReleaseRun();
}

int AnalyseWindFatigue() {
  KavulState& s = kavulState;
  auto direction = [&](std::string_view which, int d, std::string_view tail) {
    MSGPUT("ASSIGN RUN SCENARIO:");
    MSGADT(1, which);
    MSGADI(1, d);
    MSGADT(1, tail);
    MSGUSE(1);
    return 1;
  };
  if (s.IWDIRF < 1 || s.IWDIRF > s.NWDIR) return direction("First wind direction", s.IWDIRF, "to be analysed is out of range.");
  if (s.IWDIRL < 1 || s.IWDIRL > s.NWDIR) return direction("Last wind direction", s.IWDIRL, "to be analysed is out of range.");
  if (s.IWDIRL < s.IWDIRF) {
    MSGPUT("ASSIGN RUN SCENARIO: Last wind direction");
    MSGADI(1, s.IWDIRL);
    MSGADT(1, "to be analysed is less than first wind");
    MSGADT(1, "direction");
    MSGADI(1, s.IWDIRF);
    MSGUSE(1);
    return 1;
  }
  int status = 0;
  for (int d = s.IWDIRF; d <= s.IWDIRL; ++d) {
    const int ngust = s.IGCS != 0 ? (s.IGCL + s.IGCS - s.IGCF) / s.IGCS : 0;
    for (int c = 0, g = s.IGCF; c < ngust; ++c, g += s.IGCS) {
      READIN({g, d}, status);
      if (status != 0) return status;
    }
  }
  const JointEntry entry{s.JNODEF, s.JNODO, s.JNODEL, s.IHSPOS, s.IWSIDE, s.NMODE, s.IPLANF, s.IPLANL};
  s.NJENT = 0;
  KWCHKI(entry, status);
  if (strlib::IsTrue(status)) return 1;
  if (!KWADDJ(entry)) return 1;
  int ncon = 0;
  KWNCON(ncon, status);
  if (ncon <= 0 || status != 0) return -1;
  s.NCON = ncon;
  if (!Allocated({s.JCON.allocate({5, ncon, 1, 1}), s.JCONW.allocate({5, ncon, 1, 1}),
                  s.JCONA.allocate({5, ncon, 1, 1}), s.DAMW.allocate({ncon, 1, 1, 1}),
                  s.DAMA.allocate({ncon, 1, 1, 1}), s.DAMHS.allocate({16, ncon, 1, 1}),
                  s.DAMHSA.allocate({16, ncon, 1, 1})})) {
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return -6;
  }
  // The applied SCF table of the run, a free row for every connection:
  // each row is one joint, element end and plane.
  try {
    kavulScf.applied.assign(static_cast<std::size_t>(ncon), ScfApplied{});
  } catch (const std::bad_alloc&) {
    kavulScf.applied.clear();
    MSGPUT("/DAMAGE/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    return -6;
  }
  kavulScf.NSCFAP = 0;
  ++s.NANPAS;
  auto run = [&](std::string_view name, auto routine) {
    routine(ncon, status);
    if (status == 0) return true;
    MSGPUT("Error return from");
    MSGADT(1, name);
    MSGADT(0, ". ");
    MSGUSE(2);
    return false;
  };
  switch (s.LOADTY) {
    case 1:
      if (!run("DAMAGE", DAMAGE) || !run("VORDAM", VORDAM) || !run("COMDAM", COMDAM)) return status;
      break;
    case 2:
      if (!run("DAMAGE", DAMAGE)) return status;
      break;
    case 3:
      if (!run("VORDAM", VORDAM)) return status;
      break;
    default:
      break;
  }
  return 0;
}

void TakeRunInput(const RunInput& in) {
  KavulGust& g = kavulGust;
  g.XLU = in.XLU;
  g.ROUGH = in.ROUGH;
  g.CCOH = in.CCOH;
  g.EPSCOH = in.EPSCOH;
  g.DAMPR = in.DAMPR;
  g.SPCUT = in.SPCUT;
  g.SPCUTN = in.SPCUTN;
  g.WSCAL = in.WSCAL;
  g.UMEAN = in.UMEAN;
  g.HEXP = in.HEXP;
  g.GUSTF = in.GUSTF;
  g.WPROF = in.WPROF;

  KavulScf& c = kavulScf;
  c.SCFTYP.assign(in.SCFTYP);
  c.SCFDEF.assign(in.SCFDEF);
  c.CHDRAT = in.CHDRAT;
  // The static pass divides the forces by the mean velocity squared; a run
  // without one (the model read has warned of it) is taken unscaled.
  c.UMEAN = in.UMEAN > 0.0f ? in.UMEAN : 1.0f;
  c.WSCAL = in.WSCAL;
  c.userPairs.clear();
  for (int r = 1; r <= in.NPAIRS && in.PAIRJT.holds(2, r) && in.PAIRSC.holds(8, r) && in.PAIRRL.holds(r); ++r) {
    if (in.PAIRJT(1, r) == 0) break;
    ScfUserPair p;
    p.joint = in.PAIRJT(1, r);
    p.brace = in.PAIRJT(2, r);
    for (int k = 1; k <= 8; ++k) p.scf[static_cast<std::size_t>(k)] = in.PAIRSC(k, r);
    p.scope = in.PAIRRL(r);
    c.userPairs.push_back(p);
  }
  c.bentCanScfs.clear();
  for (int b = 1; b <= in.NBENT && in.BENTJT.holds(b); ++b) {
    if (in.BENTJT(b) == 0) break;
    BentCanScf can;
    can.joint = in.BENTJT(b);
    for (int p = 1; p <= kMaxPlanes; ++p)
      for (int k = 1; k <= 4; ++k)
        if (in.BENTSC.holds(p, b, k))
          can.scf[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)] = in.BENTSC(p, b, k);
    c.bentCanScfs.push_back(can);
  }

  // The lives file looks the brace SCF assignments up by their two joints.
  KavulFat& f = kavulFat;
  kavulVortex.assignedScf.clear();
  for (int r = 1; r <= in.NPAIRS && in.PAIRJT.holds(2, r) && in.PAIRCD.holds(r); ++r) {
    if (in.PAIRJT(1, r) == 0) break;
    kavulVortex.assignedScf.push_back({in.PAIRJT(1, r), in.PAIRJT(2, r), in.PAIRCD(r)});
  }
  f.IUWDMP = in.IUWDMP;
  f.NDMPLN = in.NDMPLN;
  f.IPWDF = in.IPWDF;
  f.IPWDL = in.IPWDL;
  f.IPJNF = in.IPJNF;
  f.IPJNL = in.IPJNL;
  f.IPPLF = in.IPPLF;
  f.IPPLL = in.IPPLL;
  f.IPHSF = in.IPHSF;
  f.IPHSL = in.IPHSL;
}

int DumpLineCount() { return kavulFat.NDMPLN; }

std::vector<AppliedScf> AppliedScfTable() {
  std::vector<AppliedScf> rows;
  KavulScf& c = kavulScf;
  for (int r = 1; r <= std::min(c.NSCFAP, c.NSCFMX()); ++r) {
    const ScfApplied& a = c.row(r);
    if (a.joint == 0) break;
    AppliedScf out;
    out.joint = a.joint;
    out.brace = a.brace;
    out.plane = a.plane;
    out.jtype = a.jtype;
    out.sncurve = a.sncurve;
    out.rule = a.rule;
    out.scf = a.scf;
    rows.push_back(out);
  }
  return rows;
}

}  // namespace kavul
