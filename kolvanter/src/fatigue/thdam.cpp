// The time-history fatigue of a run: the analysed steps and their times
// set up once per run, and for each member the hot-spot stress series of
// every position and direction formed from the section forces of the
// steps' result cases, counted by rainflow into damage per exposure time.
//
// The damage of a series is its Miner sum over the series' own duration,
// (NSTP - 1) DTEFF, the same duration that scales its cycles, times the
// exposure time of the run's time option.  A series of one analysed step
// has no duration: no damage and no cycles.
//
// The full variant screens out series with fewer than six changes between
// consecutive stresses (each with a message) and keeps the member's and
// the run's stress extremes; the lean one counts every series that leaves
// the stress limit.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ds/settings/setlb.h"
#include "envfat/efnum.h"
#include "envfat/sealb.h"
#include "kolvanter/src/checks/jntdata.h"
#include "kolvanter/src/dbx/dbx.h"
#include "kolvanter/src/fatigue/nonspectral.h"
#include "kolvanter/src/fatigue/runbasis.h"
#include "kolvanter/src/fatigue/stochastic.h"
#include "kolvanter/src/rowstore/rowstore.h"
#include "kolvanter/src/session/kvpara.h"
#include "kolvanter/src/stress/stress.h"
#include "kolvanter/src/session/kvunit.h"
#include "numlib/numconst.h"
#include "startup/msg/notika.h"
#include "startup/text/ftext.h"
#include "startup/text/txtfix.h"

namespace kolvanter::fatigue {

namespace {

using stress::kvfsar;
using session::kvunit;
using transfer::kvfati;

constexpr float kThDegrees = 180.0f / numlb::kPiSingle;
// The most stress values one member's series may hold.
constexpr std::size_t kThMaxValues = std::size_t{1} << 31;

struct ThFields {
  dbx::Cached dir{"DWD.DIR"}, ang{"DWD.ANG"}, memTyp{"MEM.TYP"}, memJdf{"MEM.JDF"}, memFck{"MEM.FCK"};
};
ThFields thFields;

// Row ROW of the time-series table of direction COL (1-based).
float ThPar(int row, int col) {
  return kvfati.times[static_cast<std::size_t>(col - 1)][static_cast<std::size_t>(row - 1)];
}

// LINE left in the message buffer for the run to emit: no steps to analyse.
std::int32_t ThNoSteps(std::string_view line) {
  notika::MSGPUT(line);
  return 1;
}

void ThNoMemory(std::string_view routine) {
  notika::MSGPUT(std::string("/").append(routine).append("/ ERROR IN MEMORY ALLOCATION"));
  notika::MSGPUT(" ");
  notika::MSGUSE(2);
}

// The run-wide step set-up, on the run's first member; -1 (reported) when
// the analysed steps leave the series of a direction.
std::int32_t ThRunSetUp(const DamageInput& in, std::int32_t ndir) {
  TimeHistoryTables& t = kvfati.th;
  t.nstp = 0;
  t.duration = t.step = t.limit = 0.0f;
  t.exposure = 1.0f;
  const ThStepWindow window = ThRunWindow();
  if (!window.valid) return 0;
  t.inc = window.inc;
  t.first = window.first;
  t.last = window.last;
  t.nstp = window.nstp;
  t.duration = window.duration;
  t.step = ThPar(3, 1) * static_cast<float>(t.inc);
  t.limit = ThPar(12, 1);
  t.timeOption = in.timeOption;
  t.exposure = std::max(ThExposureSeconds(in.timeOption, in.life, t.duration), 1.0f);
  if (t.nstp < 1) return 0;
  // Every step read must be a step of every direction's series.
  const std::int32_t lastStep = t.first + (t.nstp - 1) * t.inc;
  for (std::int32_t d = 1; d <= ndir; ++d) {
    const std::size_t di = static_cast<std::size_t>(d - 1);
    const std::int32_t have = di < kvfati.steps.size() && di < kvfati.times.size()
                                  ? std::min(static_cast<std::int32_t>(kvfati.steps[di].size()),
                                             static_cast<std::int32_t>(ThPar(4, d)))
                                  : 0;
    if (t.first < 1 || lastStep > have) {
      notika::MSGPUT("Time steps $$$$$$ to $$$$$$ are not all in the series of direction $$$$");
      notika::MSGFIN(t.first);
      notika::MSGFIN(lastStep);
      notika::MSGFIN(d);
      notika::MSGPUT("Time fatigue check aborted");
      notika::MSGUSE(2);
      t.nstp = 0;
      return -1;
    }
  }
  return 0;
}

// The work data of one member.
struct ThWork {
  std::size_t nstp = 0, ndir = 0, nact = 0, npos = 0;
  std::vector<std::int32_t> active;  // per position, its active hot spots
  std::vector<std::vector<std::int32_t>> hots;
  std::vector<float> stress;
  std::vector<unsigned char> below, allZero;
  std::vector<std::int32_t> changes;
  std::vector<unsigned char> perCase;
  std::size_t Flag(std::size_t a, std::size_t d, std::size_t p) const { return (p * ndir + d) * nact + a; }
  float* Series(std::size_t a, std::size_t d, std::size_t p) { return stress.data() + Flag(a, d, p) * nstp; }
};

// The member's per-position texts: the position text from its positions
// record, the joint text from its place on the member.
struct ThTexts {
  std::int32_t memberType = 0;
  bool loadPath = false;
  std::vector<strlib::FText<16>> position;
  std::vector<strlib::FText<8>> joint;
};

void ReadMemberTexts(const DamageInput& in, ThTexts& x) {
  const std::size_t np = static_cast<std::size_t>(std::max(in.npos, 0));
  x.position.assign(np, strlib::FText<16>{});
  x.joint.assign(np, strlib::FText<8>("None"));
  ThFields& f = thFields;
  // An older database without the member's positions record has no member
  // type and no load-path joints.
  if (f.memFck.get().ok()) {
    if (f.memTyp.get().ok()) x.memberType = dbx::GetInt(f.memTyp.get(), in.imem);
    if (f.memJdf.get().ok())
      for (const std::string& j : dbx::GetTexts(f.memJdf.get(), in.imem, 2, 8))
        if (LeftAdjusted(j) == "LOADPATH") x.loadPath = true;
    const std::vector<std::string> t = MemberPositionTexts(in.imem, in.npos);
    for (std::size_t i = 0; i < t.size() && i < np; ++i) x.position[i].assign(LeftAdjusted(t[i]));
  }
  for (std::size_t i = 0; i < np; ++i) x.joint[i].assign(PositionJoint(kvfsar.posrel[i], in.joint1, in.joint2));
}

bool ThChecked(const DamageInput& in, int p) { return strlib::Trimmed(TextAt(in.posText, p)) != "$NONE"; }

// The message of a series of the full variant that gets no damage.
void ZeroDamageMessage(const ThWork& w, std::size_t a, std::size_t d, std::size_t p, std::int32_t h,
                       std::string_view joint, float limit) {
  const std::size_t i = w.Flag(a, d, p);
  std::string m;
  if (w.allZero[i] != 0) {
    m = "Time series stresses are all zero:    Hotspot";
  } else if (w.changes[i] == 0) {
    m = "Time series stresses are all equal:   Hotspot";
  } else if (w.changes[i] < 6) {
    m = "Time series stresses all equal but " + strlib::IntText(w.changes[i] - 1) + ": Hotspot";
  } else {
    std::string v(10, ' ');
    int len = 0;
    strlib::TXTREA(limit, "Right", "(1PE10.3)", 0, v, 10, len);
    m = "Time series stresses below " + v + ": Hotspot";
  }
  m += (h > 9 ? " " : "  ") + strlib::IntText(h) + " Joint " + strlib::Padded(joint, 8) + " Zero damage";
  notika::MSGPUT(m);
  notika::MSGUSE(1);
}

// The extremes of the member's stresses, kept strictly.
void KeepExtremes(Kvthsx& x, float s, std::int32_t d, std::int32_t p, std::int32_t h, std::int32_t k, float time) {
  for (std::size_t e = 0; e < 2; ++e) {
    if (e == 0 ? !(s > x.stress[0]) : !(s < x.stress[1])) continue;
    x.stress[e] = s;
    x.direction[e] = d;
    x.position[e] = p;
    x.hotSpot[e] = h;
    x.step[e] = k;
    x.time[e] = time;
  }
}

// The records of the member's damage into the results file.
std::int32_t WriteRecords(const DamageInput& in, const ThTexts& x, std::vector<ThPositionRecord>& recs) {
  const TimeHistoryTables& t = kvfati.th;
  std::vector<strlib::FText<16>> joints(recs.size());
  std::int32_t st = 0;
  SIDSEL(in.imem, in.member, in.joint1, in.joint2, joints, recs, st);
  if (st != 0) return st;
  ThHeading heading{{{1, static_cast<float>(t.nstp)},
                     {2, t.step},
                     {3, kvfati.times.empty() ? 0.0f : ThPar(7, 1)},
                     {4, 0.0f},
                     {6, static_cast<float>(t.timeOption)},
                     {7, t.exposure}}};
  ThMemberData m;
  m.memberNumber = in.sequence;
  m.memberType = x.memberType;
  m.member = in.member;
  const std::int32_t ndir = in.env != nullptr ? std::max(in.env->directions, 1) : 1;
  for (std::int32_t d = 1; d <= ndir; ++d) {
    const std::size_t di = static_cast<std::size_t>(d - 1);
    if (di >= kvfati.dirlc.size()) {
      // No identifiers of another direction are passed on, and a record
      // cannot be stored under none.
      notika::MSGPUT("Time history load case $$$$ has no identifiers: no damage records written");
      notika::MSGFIN(d);
      notika::MSGUSE(1);
      continue;
    }
    m.reference = kvfati.dirlc[di][0];
    m.loadCase = kvfati.dirlc[di][1];
    heading[3].second = di < t.angle.size() ? t.angle[di] : 0.0f;
    if (const std::int32_t w = DAMWRI(m, d, heading, recs, joints); w != 0) st = w;
  }
  return st;
}

// What the full variant keeps for its report: the position texts and
// joints of the heading, the worst hot spot of each position and load case
// (positions fastest) with its accumulated damage and active index, and
// the range buffer of one series.
struct ThReportWork {
  bool on = false, ranges = false, series = false;
  std::int32_t all = 1;
  bool first = true;
  ThReportMember member;
  std::vector<strlib::FText<16>> names;
  std::vector<strlib::FText<8>> joints;
  std::vector<std::int32_t> whs;
  std::vector<double> whsDamage;
  std::vector<std::size_t> whsActive;
  std::vector<float> rangeBuf;
};

// The report's work data of the member; false without memory.
bool ThReportStart(ThReportWork& r, const DamageInput& in, const ThWork& w) {
  r.on = true;
  r.ranges = strlib::IsTrue(kvunit.ltimrg);
  r.series = r.ranges || strlib::IsTrue(kvunit.ltimst);
  setlb::DAGEIC("DUMP TIME STRESS ALL", r.all);
  r.member = ThReportMember{in.dumpName, in.member, in.joint1, in.joint2, in.imem,
                            static_cast<std::int32_t>(w.ndir), static_cast<std::int32_t>(w.nstp),
                            static_cast<std::int32_t>(w.npos), in.printDestin};
  transfer::TimeHistoryReport& t = kvfati.report;
  t.extremes[0].value = -1.0e30f;
  t.extremes[1].value = 1.0e30f;
  try {
    r.names.assign(w.npos, strlib::FText<16>{});
    r.joints.assign(w.npos, strlib::FText<8>{});
    r.whs.assign(w.npos * w.ndir, 0);
    r.whsDamage.assign(w.npos * w.ndir, 0.0);
    r.whsActive.assign(w.npos * w.ndir, 0);
    t.entries = static_cast<std::int32_t>(w.nact);
    t.belowCases = static_cast<std::int32_t>(w.ndir);
    t.below = w.below;
    t.rangeRows = t.rangeColumns = t.rangeCases = 0;
    t.ranges.clear();
    t.counts.clear();
    if (r.ranges) {
      const std::size_t cols = std::max(w.nact, w.npos);
      t.ranges.assign(w.nstp * cols * w.ndir, 0.0f);
      t.counts.assign(cols * w.ndir, 0);
      t.rangeRows = static_cast<std::int32_t>(w.nstp);
      t.rangeColumns = static_cast<std::int32_t>(cols);
      t.rangeCases = static_cast<std::int32_t>(w.ndir);
      r.rangeBuf.assign(w.nstp, 0.0f);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The N counted ranges of a series into column COL of direction D
// (1-based), largest first when the dump asks for them sorted.
void ThKeepRanges(ThReportWork& r, std::int32_t col, std::int32_t d, std::int32_t n) {
  transfer::TimeHistoryReport& t = kvfati.report;
  n = std::clamp(n, 0, std::min(t.rangeRows, static_cast<std::int32_t>(r.rangeBuf.size())));
  const auto end = r.rangeBuf.begin() + n;
  if (strlib::IsTrue(kvunit.lsort)) std::stable_sort(r.rangeBuf.begin(), end, std::greater<float>());
  t.Count(col, d) = n;
  for (std::int32_t k = 1; k <= n; ++k) t.Range(k, col, d) = r.rangeBuf[static_cast<std::size_t>(k - 1)];
}

// Column COL of the report's series of direction D (0-based) from SERIES,
// or zero without one; nothing when the series array has other extents.
void ThReportSeries(const ThWork& w, std::size_t col, std::size_t d, const float* series) {
  transfer::TimeHistoryReport& t = kvfati.report;
  if (t.extents[0] != static_cast<std::int32_t>(w.nstp) || static_cast<std::size_t>(t.extents[1]) < col ||
      static_cast<std::size_t>(t.extents[2]) <= d)
    return;
  for (std::size_t k = 0; k < w.nstp; ++k)
    t.Stress(static_cast<int>(k + 1), static_cast<int>(col), static_cast<int>(d + 1)) =
        series != nullptr ? series[k] : 0.0f;
}

}  // namespace

std::int32_t KQGTIM(FatigueEnvironment& env) {
  env = FatigueEnvironment{};
  std::int32_t nstep = 0, ndir = 0;
  setlb::DAGEIC("RAINFLOW NOF STEPS TIME", nstep);
  setlb::DAGEIC("TIME HISTORY LOAD CASES", ndir);
  ndir = std::max(ndir, 1);
  env.directions = ndir;
  env.steps = nstep;
  if (nstep <= 0) return ThNoSteps("No time steps. Time fatigue check aborted");
  const std::size_t nd = static_cast<std::size_t>(ndir);
  if (kvfati.times.size() < nd || kvfati.steps.size() < nd)
    return ThNoSteps("No time history load cases found. Time fatigue check aborted");
  dbx::DirGuard guard;
  guard.set(1);
  const dbx::Fld& key = thFields.dir.get();
  std::vector<std::int32_t> recs;
  for (std::int32_t cursor = -1, rec; key.ok() && (rec = dbx::NextRecord(key, key.tab, cursor)) > 0;)
    recs.push_back(rec);
  if (recs.size() < nd) return ThNoSteps("Fewer wave directions than time history load cases. Time fatigue check aborted");

  const std::int32_t inc = std::max(static_cast<std::int32_t>(ThPar(11, 1)), 1);
  const std::int32_t first = static_cast<std::int32_t>(ThPar(9, 1));
  std::int32_t last = static_cast<std::int32_t>(ThPar(10, 1));
  const std::int32_t nstp = (last - first) / inc + 1;
  if (nstp < 1) return ThNoSteps("No time steps. Time fatigue check aborted");
  TimeHistoryTables& t = kvfati.th;
  t.rows = t.columns = 0;
  try {
    t.time = std::vector<float>(static_cast<std::size_t>(nstp) * nd, 0.0f);
    t.series = std::vector<float>(static_cast<std::size_t>(nstp), 0.0f);
    t.angle = std::vector<float>(nd, 0.0f);
  } catch (const std::bad_alloc&) {
    ThNoMemory("KQGTIM");
    return -6;
  }
  t.rows = nstp;
  t.columns = ndir;
  last = std::min(last, nstep);
  const std::int32_t count = std::clamp((last - first + inc) / inc, 0, nstp);
  for (std::int32_t j = 1; j <= ndir; ++j) {
    const float angle = dbx::GetReal(thFields.ang.get(), recs[static_cast<std::size_t>(j - 1)]);
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::int32_t s = first + (k - 1) * inc;
      t.time[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nstp) + static_cast<std::size_t>(k - 1)] =
          ThPar(1, j) + static_cast<float>(s - 1) * ThPar(3, j);
    }
    t.angle[static_cast<std::size_t>(j - 1)] = angle * kThDegrees;
  }
  return 0;
}

std::int32_t TimeHistoryMember(ThVariant variant, const DamageInput& in, const DamageOutputs& out,
                               DirectionWorst& worst, const CaseForces& forces, std::span<std::int32_t> headings) {
  const bool full = variant == ThVariant::kFull;
  const std::int32_t ndir = in.env != nullptr ? std::max(in.env->directions, 1) : 1;
  const int npos = std::clamp(in.npos, 0, session::kMaxPositions);
  ThTexts x;
  ReadMemberTexts(in, x);
  if (in.sequence <= 1) {
    if (const std::int32_t st = ThRunSetUp(in, ndir); st != 0) return st;
  }
  TimeHistoryTables& t = kvfati.th;
  const bool toFile = strlib::IsTrue(kvunit.lthfil);
  std::vector<ThPositionRecord> recs;

  ThWork w;
  w.nstp = static_cast<std::size_t>(std::max(t.nstp, 0));
  w.ndir = static_cast<std::size_t>(ndir);
  w.npos = static_cast<std::size_t>(npos);
  std::vector<float> tcf(in.tcf.begin(), in.tcf.end());
  try {
    if (toFile) recs.assign(w.npos, ThPositionRecord{});
    w.hots.assign(w.npos, {});
    w.perCase.assign(w.npos, 0);
    for (int p = 1; p <= npos; ++p) {
      if (!ThChecked(in, p)) continue;
      const std::size_t pi = static_cast<std::size_t>(p - 1);
      kvfsar.ipos = p;
      const int nhs = std::clamp(kvfsar.nhspos[pi], 0, session::kMaxHotSpots);
      for (int h = 1; h <= nhs; ++h)
        if (kvfsar.icfl[stress::FlagAt(h, p)] != 0) w.hots[pi].push_back(h);
      w.nact = std::max(w.nact, w.hots[pi].size());
      if (x.loadPath && in.scfs != nullptr) w.perCase[pi] = SCFINF(in.imem, in.ends) ? 1 : 0;
    }
    const std::size_t flags = w.npos * w.ndir * w.nact;
    if (flags != 0 && w.nstp > kThMaxValues / flags) throw std::bad_alloc();
    w.stress.assign(flags * w.nstp, 0.0f);
    w.below.assign(flags, 1);
    if (full) {
      w.allZero.assign(flags, 1);
      w.changes.assign(flags, 0);
    }
  } catch (const std::bad_alloc&) {
    ThNoMemory("KQTIME");
    return -6;
  }

  // The series: the forces of every analysed step read once for all
  // positions.
  Kvthsx member;
  member.member.fill(strlib::FText<12>(LeftAdjusted(in.member)));
  std::vector<float> f(6 * std::max<std::size_t>(w.npos, 1));
  std::array<float, session::kMaxHotSpots> hs{};
  for (std::size_t d = 0; d < w.ndir && w.nact > 0 && w.nstp > 0; ++d) {
    const std::vector<std::int32_t>& steps = kvfati.steps[d];
    for (std::size_t k = 0; k < w.nstp; ++k) {
      const std::int32_t s = t.first + static_cast<std::int32_t>(k) * t.inc;
      const std::int32_t res = steps[static_cast<std::size_t>(s - 1)];
      for (int p = 1; p <= npos; ++p) {
        if (w.perCase[static_cast<std::size_t>(p - 1)] == 0) continue;
        kvfsar.ipos = p;
        // Data partly set up for this step would give a wrong series: the
        // member ends here (the failing step has reported).
        if (POSFAT(in.imem, res, *in.scfs, in.partDamage, tcf) != 0) return -1;
      }
      std::fill(f.begin(), f.end(), 0.0f);
      if (const std::int32_t st = forces(res, f); st != 0) {
        // Stale forces would give a wrong damage: the member ends here.
        notika::MSGPUT("Error retrieving results for direction: $$$$");
        notika::MSGFIN(static_cast<int>(d + 1));
        notika::MSGPUT("Error from KVGRES : $$$$$$");
        notika::MSGFIN(st);
        notika::MSGUSE(2);
        notika::MSGPUT("Error for fatigue check of member " + std::string(LeftAdjusted(in.member)));
        notika::MSGPUT("Error from KQTSTO : $$$$$$");
        notika::MSGFIN(-1);
        notika::MSGUSE(2);
        return -1;
      }
      for (int p = 1; p <= npos; ++p) {
        const std::size_t pi = static_cast<std::size_t>(p - 1);
        if (w.hots[pi].empty()) continue;
        std::span<float> fp(f.data() + 6 * pi, 6);
        // No turn, no work: most positions lie on the member's own axes.
        if (const float angle = pi < in.rotation.size() ? in.rotation[pi] : 0.0f; angle != 0.0f)
          checks::ROTFRC(angle, fp);
        HotSpotStresses(p, fp, hs);
        for (std::size_t a = 0; a < w.hots[pi].size(); ++a) {
          const std::int32_t h = w.hots[pi][a];
          const float sigma = hs[static_cast<std::size_t>(h - 1)];
          float* series = w.Series(a, d, pi);
          series[k] = sigma;
          const std::size_t i = w.Flag(a, d, pi);
          if (std::fabs(sigma) > t.limit) w.below[i] = 0;
          if (!full) continue;
          if (std::fabs(sigma) > 0.0f) w.allZero[i] = 0;
          if (k > 0 && w.changes[i] < 7 && sigma != series[k - 1]) ++w.changes[i];
          KeepExtremes(member, sigma, static_cast<std::int32_t>(d + 1), p, h, static_cast<std::int32_t>(k + 1),
                       t.Time(static_cast<int>(k + 1), static_cast<int>(d + 1)));
        }
      }
    }
  }

  // The damage, and with a time-history dump the report.
  ThReportWork rep;
  if (full && strlib::IsTrue(kvunit.ltimon) && !ThReportStart(rep, in, w)) {
    ThNoMemory("KQTIME");
    return -6;
  }
  std::array<std::int32_t, 2> ownHeadings{};
  if (headings.size() < 2) headings = ownHeadings;
  std::int32_t status = 0;
  worst = DirectionWorst{};
  bool started = false;
  for (int p = 1; p <= npos; ++p) {
    if (!ThChecked(in, p)) continue;
    const std::size_t pi = static_cast<std::size_t>(p - 1);
    const std::vector<std::int32_t>& hots = w.hots[pi];
    if (rep.on) {
      const std::int32_t st = KQTHDR(rep.member, headings, p, rep.first, rep.names, rep.joints);
      rep.first = false;
      if (st != 0) return st;
      if (rep.series && rep.all == 1)
        for (std::size_t a = 0; a < hots.size(); ++a)
          for (std::size_t d = 0; d < w.ndir; ++d) ThReportSeries(w, a + 1, d, w.Series(a, d, pi));
    }
    out.worstHot[pi] = 1;
    out.damage[pi] = 0.0f;
    out.cycles[pi] = 0.0f;
    if (toFile) {
      recs[pi].position = p;
      recs[pi].nact = static_cast<std::int32_t>(hots.size());
      recs[pi].table.assign(hots.size() * w.ndir, ThEntry{});
    }
    const float safety = pi < in.safety.size() ? in.safety[pi] : 0.0f;
    const float factor = in.damageFactors == 1 && safety > numlb::kEpsSingle ? safety : 1.0f;
    std::array<float, sealb::kSnParams> par{};
    std::copy_n(in.snPar.begin() + static_cast<std::ptrdiff_t>(ParAt(1, p)), kSnPar, par.begin());
    std::array<float, sealb::kSnSegments> seg{};
    std::int32_t nseg = 0;
    sealb::EFSNSG(par, seg, nseg);
    StoppedHotSpots stopped;
    for (std::size_t a = 0; a < hots.size(); ++a) {
      const std::int32_t h = hots[a];
      double dsum = in.partDamage[HotAt(h, p)], csum = 0.0;
      for (std::size_t d = 0; d < w.ndir; ++d) {
        const std::size_t i = w.Flag(a, d, pi);
        // A sample that is not a number falls below every threshold: the
        // series would count as no damage at all.
        if (rowstore::NotFiniteCount(std::span<const float>(w.Series(a, d, pi), w.nstp)) > 0) {
          stopped.Add(h);
          dsum = std::numeric_limits<double>::quiet_NaN();
          break;
        }
        float dd = 0.0f, nd = 0.0f;
        bool counted = w.below[i] == 0 && (!full || w.changes[i] >= 6);
        std::int32_t ranges = 0;
        if (!counted && full) ZeroDamageMessage(w, a, d, pi, h, x.joint[pi].view(), t.limit);
        if (counted) {
          float* series = w.Series(a, d, pi);
          if (full) {
            if (t.series.size() < w.nstp) t.series.resize(w.nstp);
            std::copy_n(series, w.nstp, t.series.begin());
            series = t.series.data();
          }
          float rate = 0.0f;
          std::int32_t nc = 0, st = 0;
          sealb::rfcdam(std::span<const float>(series, w.nstp), static_cast<std::int32_t>(w.nstp), t.step, nseg, seg,
                 pi < tcf.size() ? tcf[pi] : 1.0f, rate, nc, rep.ranges ? 1 : 0, rep.rangeBuf, st);
          counted = st == 0;
          ranges = nc;
          if (st != 0) status = st;
          if (st == 0 && t.duration > 0.0f) {
            // The rate is per sample span: back to the series' Miner sum.
            const double miner = static_cast<double>(rate) * static_cast<double>(w.nstp) * t.step;
            dd = static_cast<float>(miner / t.duration * factor * t.exposure);
            nd = static_cast<float>(static_cast<double>(nc) * t.exposure / t.duration);
          }
        }
        dsum += dd;
        csum += nd;
        if (rep.on) {
          if (strlib::IsTrue(kvunit.ltimdm)) {
            ThReportCall c;
            c.lc = static_cast<std::int32_t>(d + 1);
            c.p = p;
            c.hot = h;
            c.nhs = static_cast<std::int32_t>(hots.size());
            c.damage = dd;
            c.fdur = t.exposure;
            c.names = rep.names;
            c.joints = rep.joints;
            c.hots = hots;
            KQTPRT(rep.member, c);
          }
          // The worst hot spot of the direction: the largest damage so far,
          // the first at equal damage.
          const std::size_t wi = d * w.npos + pi;
          const bool kept = rep.all == 0 && (a == 0 || dsum > rep.whsDamage[wi]);
          if (kept) {
            rep.whs[wi] = h;
            rep.whsDamage[wi] = dsum;
            rep.whsActive[wi] = a;
          }
          if (rep.ranges && (rep.all == 1 || kept))
            ThKeepRanges(rep, static_cast<std::int32_t>(rep.all == 1 ? a + 1 : pi + 1), static_cast<std::int32_t>(d + 1),
                         counted ? ranges : 0);
        }
        if (toFile) recs[pi].table[a * w.ndir + d] = ThEntry{h, dd, static_cast<std::int32_t>(nd)};
        if (!started) {
          started = true;
          worst.position = p;
          worst.hotSpot = h;
          worst.direction = static_cast<std::int32_t>(ThPar(5, static_cast<int>(d + 1)));
          worst.posText = x.position[pi];
          worst.jointText = x.joint[pi];
        }
        if (dd > worst.damage) {
          worst.damage = dd;
          worst.cycles = nd;
          worst.position = p;
          worst.hotSpot = h;
          worst.direction = static_cast<std::int32_t>(ThPar(5, static_cast<int>(d + 1)));
          worst.posText = x.position[pi];
          worst.jointText = x.joint[pi];
        }
      }
      if (rowstore::UsageGoverns(static_cast<float>(dsum), out.damage[pi])) {
        out.worstHot[pi] = h;
        out.damage[pi] = static_cast<float>(dsum);
        out.cycles[pi] = static_cast<float>(csum);
      }
    }
    HotSpotsNotFinite(in.member, p, stopped);
    if (rep.on && (rep.ranges || (strlib::IsTrue(kvunit.ltimst) && rep.all == 1))) {
      ThReportCall c;
      c.mode = 2;
      c.p = p;
      c.nhs = static_cast<std::int32_t>(hots.size());
      c.worst = &worst;
      c.damage = worst.damage;
      c.fdur = t.exposure;
      c.names = rep.names;
      c.joints = rep.joints;
      c.hots = hots;
      KQTPRT(rep.member, c);
    }
  }
  // The member's worst-hot-spot tables, when any position was reported:
  // every position's column holds its worst hot spot's series, none for a
  // position without a check.
  if (rep.on && !rep.first) {
    if (rep.series && rep.all == 0)
      for (std::size_t pi = 0; pi < w.npos; ++pi)
        for (std::size_t d = 0; d < w.ndir; ++d) {
          const std::size_t wi = d * w.npos + pi;
          const bool has = ThChecked(in, static_cast<int>(pi + 1)) && !w.hots[pi].empty();
          ThReportSeries(w, pi + 1, d, has ? w.Series(rep.whsActive[wi], d, pi) : nullptr);
        }
    ThReportCall c;
    c.mode = 3;
    c.p = npos + 1;
    c.nhs = static_cast<std::int32_t>(w.nact);
    c.worst = &worst;
    c.whs = rep.whs;
    c.damage = worst.damage;
    c.fdur = t.exposure;
    c.names = rep.names;
    c.joints = rep.joints;
    KQTPRT(rep.member, c);
  }

  if (full) {
    for (std::size_t e = 0; e < 2; ++e) {
      if (e == 0 ? !(member.stress[0] > kvthsx.stress[0]) : !(member.stress[1] < kvthsx.stress[1])) continue;
      kvthsx.stress[e] = member.stress[e];
      kvthsx.direction[e] = member.direction[e];
      kvthsx.position[e] = member.position[e];
      kvthsx.hotSpot[e] = member.hotSpot[e];
      kvthsx.step[e] = member.step[e];
      kvthsx.time[e] = member.time[e];
      kvthsx.member[e] = member.member[e];
    }
  }
  if (toFile) {
    if (const std::int32_t st = WriteRecords(in, x, recs); st != 0) status = st;
  }
  if (full && strlib::IsTrue(kvunit.ltimst))
    FatigueStressTable("", "Max and min stress values for current member:", member);
  return status;
}

std::int32_t KQTIMN(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst) {
  return TimeHistoryMember(ThVariant::kLean, in, out, worst,
                           [&in](std::int32_t res, std::span<float> f) { return MemberForces(in, res, f); });
}

std::int32_t KQTIME(const DamageInput& in, const DamageOutputs& out, DirectionWorst& worst,
                    std::array<std::int32_t, 3>& headings) {
  return TimeHistoryMember(
      ThVariant::kFull, in, out, worst,
      [&in](std::int32_t res, std::span<float> f) { return MemberForces(in, res, f); }, headings);
}

}  // namespace kolvanter::fatigue
